#pragma once
// The installer: thirteen numbered steps that put a downloaded package in
// place of the running application, each paired with the step that undoes
// it, and the clean-up the next instance runs. The platform subclass supplies
// the steps that touch the application bundle.

#include <QDir>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class ActionList;
class QAction;
class QuorixVariables;
class UpdaterGUI;

class IUpdater : public QObject
{
    Q_OBJECT
public:
    using Step = bool (IUpdater::*)();

    // Every package file name the program downloads contains it; the
    // clean-up deletes no other package file.
    static const QString UPDATE_QUORIX_DURUV_ZIP_FILENAME_KEY_PART;

    IUpdater(ActionList *actionList, QuorixVariables *variables, QObject *parent = nullptr);
    ~IUpdater() override;

    virtual void setView(UpdaterGUI *view);
    // Moves a file or folder to the desktop's trash.
    virtual bool moveToTrash(QString path) = 0;
    // An update is under way or its clean-up is pending ("updateFlag" exists).
    virtual bool updating();
    // Runs the steps in order; rolls back from the first that fails.
    virtual void run();
    // Undoes the steps from the given index down to 0.
    virtual void rollback(unsigned int &stepIndex);

    virtual bool prepareFolders();
    virtual bool rollback_prepareFolders();
    virtual bool unzip();
    virtual bool rollback_unzip();
    virtual bool renameOld_Libs();
    virtual bool rollback_renameOld_Libs();
    virtual bool renameOld_quorix();
    virtual bool rollback_renameOld_quorix();
    virtual bool renameOld_ResourcesContents();
    virtual bool rollback_renameOld_ResourcesContents();
    virtual bool renameNew_Libs();
    virtual bool rollback_renameNew_Libs();
    virtual bool renameNew_quorix();
    virtual bool rollback_renameNew_quorix();
    virtual bool renameNew_ResourcesContents();
    virtual bool rollback_renameNew_ResourcesContents();
    virtual bool renameOld_mainFolderContents();
    virtual bool rollback_renameOld_mainFolderContents();
    virtual bool renameNew_mainFolderContents();
    virtual bool rollback_renameNew_mainFolderContents();
    virtual bool additionalWork();
    virtual bool rollback_additionalWork();
    virtual bool launchNewInstance();
    virtual bool rollback_launchNewInstance();
    virtual bool closeInstance();
    virtual bool rollback_closeInstance();

    // Archive operations for subclasses; nothing calls them.
    virtual bool zipLibsFolder(QString source, QString target);
    virtual bool unzip(QString source, QString target);

    void setPackageName(const QString &name);
    QString getPackageName() const;
    // The action triggered at the end of the clean-up (may be null).
    void registerCallbackPostInstall(QAction *action);
    void setArchive(bool archive);
    bool launchNewInstanceWithElevatedPrivilegeAndCloseRunningInstance();

    // Deletes what the folder holds and keeps the folder.
    static bool emptyDir(QDir &dir);

    QString currentPath(const QString &name) const;
    QString archivePath(const QString &name) const;
    QString oldVersionPath(const QString &name) const;
    QString newVersionPath(const QString &name) const;

public slots:
    // Clean-up after an update (and after a failed download).
    virtual void postInstallation();

protected:
    // workingFolder resolved against the process's current folder now (a
    // QDir keeps the absolute path it resolved first).
    QDir workingDir() const;

    QList<Step> steps;
    QList<Step> rollbacks;
    QuorixVariables *variables = nullptr;
    bool archive = true;
    QDir workingFolder;
    QString packageName;
    QString archiveFolderName;
    QString oldVersionFolderName;
    QString newVersionFolderName;
    QString updateFlagFileName;
    QString deleteAfterFileName;
    ActionList *actionList = nullptr;
    UpdaterGUI *view = nullptr;
    QAction *postInstallAction = nullptr;
    QStringList mainFolderContents;
};

// Adds one line to the update log "logdump.txt" in the current folder, only
// when that file already exists. Called directly, never installed.
void myMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message);
