#pragma once
// The update offer window: the new version's title, description and release
// notes, with Install (or Download) Now, Remind Me Later and Skip This Version.

#include "api/clsVellConnectionManager.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

class ActionList;
class AppSettings;
class IMainWindow;
class IUpdater;
class QCloseEvent;
class QLabel;
class QPushButton;
class QSpacerItem;
class QWebEngineProfile;
class QWebEngineView;
class QuorixVariables;
class UpdateDownloadManager;
enum class UpdateDownloadFailure;
class clsVellSplash;

class UpdaterGUI : public QWidget
{
    Q_OBJECT
public:
    static const QString TEXT_DOWNLOAD;
    static const QString TEXT_UPDATE_SOFTWARE;
    static const QString FILENAME_TEST_PERMISSION;
    static const QString UpdateBuildPrefix;
    static const QString UpdateBuildMacPostfix;
    // The folder URL of the update packages; a deployment may point it at
    // another server before the window is used. Ends with "/".
    static QString DEFAULT_TARGET_DIRECTORY;

    // The main window may be null; it records itself later (setMainWindow).
    UpdaterGUI(IMainWindow *mainWindow, clsVellSplash *splash, IUpdater *updater, UpdateDownloadManager *downloader,
               QuorixVariables *variables, ActionList *actions, AppSettings *settings, QWidget *parent = nullptr);
    ~UpdaterGUI() override;

    void setMainWindow(IMainWindow *mainWindow);

    // Shows the offer for the update the last check found. The byte array and
    // the text are not read; afterStartup is true when the running main
    // window opens the offer.
    void showUI(QByteArray data, QString releaseNotesUrl, bool afterStartup);
    void sendClosedSignal();

    // Hooks for the downloader and the installer. An attempt that ends
    // without installing (failed download, package not written, installation
    // rolled back) gives the three choices back through exitFromInstallation
    // or reStartUpdateProcess.
    void setReadyForDownload();
    void updateProgressBar(qint64 bytesReceived, qint64 bytesTotal);
    void setReadyForInstall();
    void exitFromInstallation();
    void reStartUpdateProcess();
    // A download that ended without a package: the choices come back, and
    // the offer says in words that it failed and what the user can do.
    void tellDownloadFailed(UpdateDownloadFailure failure);

signals:
    void on_closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void handleDownloadClicked(bool bClicked);
    void handleDownloadAndUpdateClicked(bool bClicked);
    void handleRemindClicked(bool bClicked);
    void handleSkipClicked(bool bClicked);

private:
    struct Form;

    bool folderIsWritable() const;
    void configureWebProfile();
    void applyOfferLayout(int resultCode);
    int lastUpdateState() const;
    void triggerQuit();
    void storeChoiceKey(const QString &keyPattern);
    void leaveOffer();
    void setChoicesEnabled(bool enabled);

    Form *ui = nullptr;
    QWebEngineProfile *m_profile = nullptr;
    // The result code read by the last showUI; stands in while no main window is set.
    int m_shownUpdateState = 0;
    IMainWindow *m_mainWindow = nullptr;
    clsVellSplash *m_splash = nullptr;
    IUpdater *m_updater = nullptr;
    UpdateDownloadManager *m_downloader = nullptr;
    QuorixVariables *m_variables = nullptr;
    ActionList *m_actions = nullptr;
    AppSettings *m_settings = nullptr;
    UpdateInfo m_updateInfo;
    QString m_target;
    QString m_targetDirectory;
    QString m_packageName;
    bool afterStartup = false;
};
