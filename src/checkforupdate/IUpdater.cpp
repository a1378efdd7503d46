#include "checkforupdate/IUpdater.h"

#include "checkforupdate/UpdateFailCritical.h"
#include "checkforupdate/UpdateFailWarning.h"
#include "checkforupdate/UpdaterGUI.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"
#include "util/qxloghandler.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

const QString IUpdater::UPDATE_QUORIX_DURUV_ZIP_FILENAME_KEY_PART = QStringLiteral("update-quorix-cloud");

namespace {

const QLatin1String kIUpdaterLogFileName("logdump.txt");
const QLatin1String kIUpdaterFlagLine("flag update file");
const QLatin1String kIUpdaterDeleteAfterLine("flag delete folder");
const QLatin1String kIUpdaterDsStoreName(".DS_Store");

struct IUpdaterLogPrefix
{
    QtMsgType type;
    QLatin1String format;
};

const IUpdaterLogPrefix kIUpdaterLogPrefixes[] = {
    {QtDebugMsg, QLatin1String("Debug: %1")},     {QtInfoMsg, QLatin1String("Info: %1")},
    {QtWarningMsg, QLatin1String("Warning: %1")}, {QtCriticalMsg, QLatin1String("Critical: %1")},
    {QtFatalMsg, QLatin1String("Fatal: %1")},
};

void iupdaterLog(const QString &line)
{
    myMessageHandler(QtDebugMsg, QMessageLogContext(), line);
}

// A step or rollback with no work of its own here.
bool iupdaterPassStep(const char *diagnostic, const QString &logLine)
{
    qCDebug(qxCategory) << diagnostic;
    iupdaterLog(logLine);
    return true;
}

bool iupdaterPassRollback(const char *diagnostic)
{
    qCDebug(qxCategory) << diagnostic;
    return true;
}

// Flag and marker files are written over their start, never truncated.
void iupdaterWriteMarker(const QString &path, const QString &line)
{
    QFile file(path);
    if (file.open(QIODevice::ReadWrite)) {
        file.write(line.toUtf8() + '\n');
        file.close();
    }
}

} // namespace

void myMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    Q_UNUSED(context)
    // The log exists only where someone created it on purpose.
    QFile file(kIUpdaterLogFileName);
    if (file.exists()) {
        QString line;
        for (const auto &prefix : kIUpdaterLogPrefixes) {
            if (prefix.type == type)
                line = QString(prefix.format).arg(message);
        }
        if (qxOpenLogFile(file, QIODevice::WriteOnly | QIODevice::Append)) {
            file.write(line.toUtf8() + '\n');
            file.close();
        }
    }
    if (type == QtFatalMsg)
        std::abort();
}

IUpdater::IUpdater(ActionList *actionList, QuorixVariables *variables, QObject *parent)
    : QObject(parent)
    , variables(variables)
    , archive(true)
    , workingFolder(QStringLiteral("."))
    , archiveFolderName(QStringLiteral("Archive"))
    , newVersionFolderName(QStringLiteral("newVersion"))
    , updateFlagFileName(QStringLiteral("updateFlag"))
    , deleteAfterFileName(QStringLiteral("deleteAfter"))
    , actionList(actionList)
{
    if (variables) {
        oldVersionFolderName =
            QStringLiteral("Version_") + variables->VersionNumber + QStringLiteral("_b") + variables->BuildNumber;
    }

    const QString workingFolderPath = workingFolderFromAppDir(QCoreApplication::applicationDirPath());
    const bool changed = QDir::setCurrent(workingFolderPath);
    iupdaterLog(QStringLiteral("IUpdater::IUpdater()--workingFolderPath=%1, workingFolder.setCurrent(%1)=%2")
                    .arg(workingFolderPath, QString::number(int(changed))));
    iupdaterLog(QStringLiteral("IUpdater::IUpdater()--workingFolder=%1").arg(workingDir().absolutePath()));
    qCDebug(qxCategory).noquote() << "working folder:" << workingDir().absolutePath();

    mainFolderContents.clear();
    const struct
    {
        Step step;
        Step rollback;
    } table[] = {
        {&IUpdater::prepareFolders, &IUpdater::rollback_prepareFolders},
        {&IUpdater::unzip, &IUpdater::rollback_unzip},
        {&IUpdater::renameOld_Libs, &IUpdater::rollback_renameOld_Libs},
        {&IUpdater::renameOld_quorix, &IUpdater::rollback_renameOld_quorix},
        {&IUpdater::renameOld_ResourcesContents, &IUpdater::rollback_renameOld_ResourcesContents},
        {&IUpdater::renameOld_mainFolderContents, &IUpdater::rollback_renameOld_mainFolderContents},
        {&IUpdater::renameNew_Libs, &IUpdater::rollback_renameNew_Libs},
        {&IUpdater::renameNew_quorix, &IUpdater::rollback_renameNew_quorix},
        {&IUpdater::renameNew_ResourcesContents, &IUpdater::rollback_renameNew_ResourcesContents},
        {&IUpdater::renameNew_mainFolderContents, &IUpdater::rollback_renameNew_mainFolderContents},
        {&IUpdater::additionalWork, &IUpdater::rollback_additionalWork},
        {&IUpdater::launchNewInstance, &IUpdater::rollback_launchNewInstance},
        {&IUpdater::closeInstance, &IUpdater::rollback_closeInstance},
    };
    for (const auto &pair : table) {
        steps.append(pair.step);
        rollbacks.append(pair.rollback);
    }
}

IUpdater::~IUpdater() = default;

void IUpdater::setView(UpdaterGUI *view)
{
    this->view = view;
}

bool IUpdater::updating()
{
    return workingDir().exists(updateFlagFileName);
}

void IUpdater::run()
{
    qCDebug(qxCategory) << "Going to run (IUpdater)";
    unsigned int stepIndex = 0;
    bool returnValue = true;
    while (stepIndex < unsigned(steps.size())) {
        qCDebug(qxCategory) << "steps #" << stepIndex;
        returnValue = (this->*steps.at(int(stepIndex)))();
        qCDebug(qxCategory) << "returned" << returnValue;
        iupdaterLog(QStringLiteral("IUpdater::run()--stepNumber=%1, returnValue=%2")
                        .arg(QString::number(stepIndex), QString::number(int(returnValue))));
        if (!returnValue)
            break;
        ++stepIndex;
    }
    const bool needRollback = !steps.isEmpty() && !returnValue;
    iupdaterLog(QStringLiteral("IUpdater::run()--needRollback=%1").arg(QString::number(int(needRollback))));
    if (needRollback)
        rollback(stepIndex);
}

void IUpdater::rollback(unsigned int &stepIndex)
{
    qCDebug(qxCategory) << "step #" << stepIndex << "in rollback";
    if (rollbacks.isEmpty())
        return;
    // An index past the table starts at its last entry.
    const int first = stepIndex < unsigned(rollbacks.size()) ? int(stepIndex) : int(rollbacks.size()) - 1;
    for (int i = first; i >= 0; --i) {
        const bool ok = (this->*rollbacks.at(i))();
        qCDebug(qxCategory) << "returned" << ok;
        if (!ok) {
            UpdateFailCritical critical(variables, nullptr);
            if (critical.exec() == QDialog::Accepted)
                rollback(stepIndex);
            if (view)
                view->exitFromInstallation();
            return;
        }
    }
    UpdateFailWarning warning(variables, nullptr);
    const bool tryAgain = warning.exec() == QDialog::Accepted;
    if (!view)
        return;
    if (tryAgain)
        view->reStartUpdateProcess();
    else
        view->exitFromInstallation();
}

bool IUpdater::prepareFolders()
{
    qCDebug(qxCategory) << "Prepare folder structure IUpdater";
    const bool ok1 = workingDir().exists(archiveFolderName) || workingDir().mkdir(archiveFolderName);
    QDir archiveDir(workingDir().absoluteFilePath(archiveFolderName));
    if (archiveDir.exists(oldVersionFolderName))
        emptyDir(archiveDir);
    const bool ok2 = archiveDir.mkdir(oldVersionFolderName);
    if (!archive)
        iupdaterWriteMarker(oldVersionPath(deleteAfterFileName), kIUpdaterDeleteAfterLine);
    if (archiveDir.exists() && archiveDir.exists(newVersionFolderName)) {
        QDir newVersionDir(archiveDir.absoluteFilePath(newVersionFolderName));
        const bool bEmpty = emptyDir(newVersionDir);
        const bool bRmDir = archiveDir.rmdir(newVersionFolderName);
        qCDebug(qxCategory).noquote() << QStringLiteral(
                                             "IUpdater::prepareFolders()--newVersionFolder=%1, bEmpty=%2, bRmDir=%3")
                                             .arg(newVersionDir.absolutePath(), QString::number(int(bEmpty)),
                                                  QString::number(int(bRmDir)));
    }
    // The package is unpacked here before its signature is checked: only the
    // user may reach into the folder until the checked bundle moves out.
    const bool ok3 = archiveDir.mkdir(newVersionFolderName, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile flag(currentPath(updateFlagFileName));
    if (flag.open(QIODevice::ReadWrite)) {
        qCDebug(qxCategory) << "flagfile";
        flag.write(QByteArray(kIUpdaterFlagLine.data(), kIUpdaterFlagLine.size()) + '\n');
    }
    flag.close();
    iupdaterWriteMarker(newVersionPath(deleteAfterFileName), kIUpdaterDeleteAfterLine);
    qCDebug(qxCategory).noquote() << QStringLiteral("IUpdater::prepareFolders()--ok1=%1, ok2=%2, ok3=%3")
                                         .arg(QString::number(int(ok1)), QString::number(int(ok2)),
                                              QString::number(int(ok3)));
    return ok1 && ok2 && ok3;
}

// The update flag stays: the next start's clean-up then removes the
// downloaded package with it.
bool IUpdater::rollback_prepareFolders()
{
    qCDebug(qxCategory) << "ROLLBACK: Prepare folder structure IUpdater";
    bool ok1 = true;
    bool ok2 = true;
    bool ok3 = true;
    QDir archiveDir(workingDir().absoluteFilePath(archiveFolderName));
    if (archiveDir.exists()) {
        if (archiveDir.exists(newVersionFolderName)) {
            QDir newVersionDir(archiveDir.absoluteFilePath(newVersionFolderName));
            emptyDir(newVersionDir);
            ok3 = archiveDir.rmdir(newVersionFolderName);
        }
        if (archiveDir.exists(oldVersionFolderName))
            ok2 = archiveDir.rmdir(oldVersionFolderName);
        if (archiveDir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty())
            ok1 = workingDir().rmdir(archiveFolderName);
    }
    return ok1 && ok2 && ok3;
}

bool IUpdater::unzip()
{
    return iupdaterPassStep("unzip IUpdater", QStringLiteral("IUpdater::unzip()--return=true"));
}

bool IUpdater::rollback_unzip()
{
    qCDebug(qxCategory) << "ROLLBACK: unzip IUpdater";
    QDir archiveDir(workingDir().absoluteFilePath(archiveFolderName));
    if (archiveDir.exists() && archiveDir.exists(newVersionFolderName)) {
        qCDebug(qxCategory) << "update folder exists";
        QDir newVersionDir(archiveDir.absoluteFilePath(newVersionFolderName));
        return emptyDir(newVersionDir);
    }
    return false;
}

bool IUpdater::renameOld_Libs()
{
    return iupdaterPassStep("renameOld_Libs IUpdater", QStringLiteral("IUpdater::renameOld_Libs()--return=true"));
}

bool IUpdater::rollback_renameOld_Libs()
{
    return iupdaterPassRollback("ROLLBACK: renameOld_Libs IUpdater");
}

bool IUpdater::renameOld_quorix()
{
    return iupdaterPassStep("renameOld_quorix IUpdater", QStringLiteral("IUpdater::renameOld_quorix()--return=true"));
}

bool IUpdater::rollback_renameOld_quorix()
{
    return iupdaterPassRollback("ROLLBACK: renameOld_quorix IUpdater");
}

bool IUpdater::renameOld_ResourcesContents()
{
    return iupdaterPassStep(
        "renameOld_Resources_Help IUpdater",
        QStringLiteral("IUpdater::renameOld_ResourcesContents()--return=%1").arg(QStringLiteral("1")));
}

bool IUpdater::rollback_renameOld_ResourcesContents()
{
    return iupdaterPassRollback("ROLLBACK: renameOld_Resources_Help IUpdater");
}

bool IUpdater::renameNew_Libs()
{
    return iupdaterPassStep("renameNew_Libs IUpdater", QStringLiteral("IUpdater::renameNew_Libs()--return=true"));
}

bool IUpdater::rollback_renameNew_Libs()
{
    return iupdaterPassRollback("ROLLBACK: renameNew_Libs IUpdater");
}

bool IUpdater::renameNew_quorix()
{
    return iupdaterPassStep("renameNew_quorix IUpdater", QStringLiteral("IUpdater::renameNew_quorix()--return=true"));
}

bool IUpdater::rollback_renameNew_quorix()
{
    return iupdaterPassRollback("ROLLBACK: renameNew_quorix IUpdater");
}

bool IUpdater::renameNew_ResourcesContents()
{
    return iupdaterPassStep(
        "renameNew_Resources_Help IUpdater",
        QStringLiteral("IUpdater::renameNew_ResourcesContents()--return=%1").arg(QStringLiteral("1")));
}

bool IUpdater::rollback_renameNew_ResourcesContents()
{
    return iupdaterPassRollback("ROLLBACK: renameNew_Resources_Help IUpdater");
}

bool IUpdater::renameOld_mainFolderContents()
{
    qCDebug(qxCategory) << "renameOld_mainFolderContents IUpdater";
    bool ok = true;
    for (const QString &name : qAsConst(mainFolderContents)) {
        const QString line =
            QStringLiteral("IUpdater::renameOld_mainFolderContents()--currentPath=%1, oldVersionPath=%2")
                .arg(currentPath(name), oldVersionPath(name));
        iupdaterLog(line);
        if (!QFileInfo::exists(currentPath(name))) {
            iupdaterLog(QStringLiteral("IUpdater::renameOld_mainFolderContents()--currentPath=%1 does not exist")
                            .arg(currentPath(name)));
            continue;
        }
        if (!QFile::rename(currentPath(name), oldVersionPath(name))) {
            iupdaterLog(line);
            ok = false;
            break;
        }
    }
    iupdaterLog(QStringLiteral("IUpdater::renameOld_mainFolderContents()--return=%1").arg(QString::number(int(ok))));
    return ok;
}

bool IUpdater::rollback_renameOld_mainFolderContents()
{
    qCDebug(qxCategory) << "ROLLBACK: renameOld_mainFolderContents IUpdater";
    const QDir oldVersionDir(archivePath(oldVersionFolderName));
    for (const QString &name : qAsConst(mainFolderContents)) {
        if (oldVersionDir.exists(name))
            QFile::rename(oldVersionPath(name), currentPath(name));
    }
    return true;
}

bool IUpdater::renameNew_mainFolderContents()
{
    qCDebug(qxCategory) << "renameNew_mainFolderContents IUpdater";
    bool ok = true;
    for (const QString &name : qAsConst(mainFolderContents)) {
        const QString line =
            QStringLiteral("IUpdater::renameNew_mainFolderContents()--newVersionPath=%1, currentPath=%2")
                .arg(newVersionPath(name), currentPath(name));
        iupdaterLog(line);
        if (!QFile::rename(newVersionPath(name), currentPath(name))) {
            iupdaterLog(line);
            ok = false;
            break;
        }
    }
    iupdaterLog(QStringLiteral("IUpdater::renameNew_mainFolderContents()--return=%1").arg(QString::number(int(ok))));
    return ok;
}

bool IUpdater::rollback_renameNew_mainFolderContents()
{
    qCDebug(qxCategory) << "ROLLBACK: renameNew_mainFolderContents IUpdater";
    for (const QString &name : qAsConst(mainFolderContents)) {
        if (workingDir().exists(name))
            QFile::rename(currentPath(name), newVersionPath(name));
    }
    return true;
}

bool IUpdater::additionalWork()
{
    return iupdaterPassStep("additional work IUpdater", QStringLiteral("IUpdater::additionalWork()--return=true"));
}

bool IUpdater::rollback_additionalWork()
{
    return iupdaterPassRollback("ROLLBACK: additional work IUpdater");
}

bool IUpdater::launchNewInstance()
{
    return iupdaterPassStep("launchNewInstance IUpdater", QStringLiteral("IUpdater::launchNewInstance()--return=true"));
}

bool IUpdater::rollback_launchNewInstance()
{
    return iupdaterPassRollback("ROLLBACK: launchNewInstance IUpdater");
}

bool IUpdater::closeInstance()
{
    qCDebug(qxCategory) << "closeInstance IUpdater";
    if (actionList) {
        if (QAction *quit = actionList->actionList.value(ActionList::quitApplication))
            quit->activate(QAction::Trigger);
    }
    iupdaterLog(QStringLiteral("IUpdater::closeInstance()--return=true"));
    return true;
}

bool IUpdater::rollback_closeInstance()
{
    return iupdaterPassRollback("ROLLBACK: closeInstance IUpdater");
}

bool IUpdater::zipLibsFolder(QString source, QString target)
{
    Q_UNUSED(source)
    Q_UNUSED(target)
    return true;
}

bool IUpdater::unzip(QString source, QString target)
{
    Q_UNUSED(source)
    Q_UNUSED(target)
    return true;
}

void IUpdater::setPackageName(const QString &name)
{
    packageName = name;
}

QString IUpdater::getPackageName() const
{
    return packageName;
}

void IUpdater::registerCallbackPostInstall(QAction *action)
{
    postInstallAction = action;
}

void IUpdater::setArchive(bool archive)
{
    this->archive = archive;
}

bool IUpdater::launchNewInstanceWithElevatedPrivilegeAndCloseRunningInstance()
{
    const bool launched = launchNewInstance();
    const bool closed = closeInstance();
    return launched && closed;
}

bool IUpdater::emptyDir(QDir &dir)
{
    qCDebug(qxCategory).noquote() << "Going to empty folder" << dir.absolutePath();
    const QStringList subDirs = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : subDirs) {
        const QString path = dir.absoluteFilePath(name);
        // A link is removed as a link; what it points to is not ours.
        if (QFileInfo(path).isSymLink()) {
            if (!QFile::remove(path))
                return false;
            continue;
        }
        qCDebug(qxCategory).noquote() << "going to empty dir " << path;
        QDir subDir(path);
        if (!emptyDir(subDir))
            return false;
        qCDebug(qxCategory).noquote() << "going to remove dir " << name;
        qCDebug(qxCategory).noquote() << "dir=" << dir.absolutePath();
        qCDebug(qxCategory).noquote() << "(*i)=" << name;
        if (!dir.rmdir(name))
            return false;
    }
    // System entries include links whose target is gone.
    const QStringList files =
        dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : files) {
        qCDebug(qxCategory).noquote() << "Going to remove file" << name;
        if (!dir.remove(name))
            return false;
    }
    const QString dsStore = dir.absoluteFilePath(kIUpdaterDsStoreName);
    if (QFileInfo(dsStore).isFile()) {
        const bool removed = QFile::remove(dsStore);
        iupdaterLog(QStringLiteral("IUpdater::emptyDir() %1.remove()=%2").arg(dsStore, QString::number(int(removed))));
    }
    return true;
}

QDir IUpdater::workingDir() const
{
    return QDir(workingFolder.path());
}

QString IUpdater::currentPath(const QString &name) const
{
    return workingDir().absolutePath() + QLatin1Char('/') + name;
}

QString IUpdater::archivePath(const QString &name) const
{
    return currentPath(archiveFolderName + QLatin1Char('/') + name);
}

QString IUpdater::oldVersionPath(const QString &name) const
{
    return archivePath(oldVersionFolderName + QLatin1Char('/') + name);
}

QString IUpdater::newVersionPath(const QString &name) const
{
    return archivePath(newVersionFolderName + QLatin1Char('/') + name);
}

void IUpdater::postInstallation()
{
    qCDebug(qxCategory) << "IUpdater::postInstallation() entered";
    qCDebug(qxCategory) << "parentDir.exists(archiveFolderName)=" << workingDir().exists(archiveFolderName);
    if (workingDir().exists(archiveFolderName)) {
        QDir archiveDir(workingDir().absoluteFilePath(archiveFolderName));
        // A link is no folder of ours: emptying through it would delete what
        // it points to. It goes to the trash with the archive, as a link.
        const QStringList subDirs = archiveDir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
        for (const QString &name : subDirs) {
            QDir subDir(archiveDir.absoluteFilePath(name));
            if (!subDir.exists(deleteAfterFileName))
                continue;
            const bool bEmptyDir = emptyDir(subDir);
            const bool bRmDir = archiveDir.rmdir(name);
            qCDebug(qxCategory).noquote()
                << QStringLiteral("IUpdater::postInstallation()--subDir=%1, (*i)=%2, bEmptyDir=%3, bRmDir=%4")
                       .arg(subDir.absolutePath(), name, QString::number(int(bEmptyDir)), QString::number(int(bRmDir)));
        }
    }
    const QStringList packages = workingDir().entryList({QStringLiteral("*.tar.gz"), QStringLiteral("*.zip")},
                                                        QDir::Files | QDir::CaseSensitive);
    for (const QString &name : packages) {
        qCDebug(qxCategory).noquote() << "item name" << name;
        if (name.contains(UPDATE_QUORIX_DURUV_ZIP_FILENAME_KEY_PART, Qt::CaseSensitive))
            workingDir().remove(name);
    }
    if (workingDir().exists(updateFlagFileName))
        workingDir().remove(updateFlagFileName);
    if (workingDir().exists(archiveFolderName)) {
        const QString path = workingDir().absoluteFilePath(archiveFolderName);
        const bool trashed = moveToTrash(path);
        qCDebug(qxCategory).noquote() << QStringLiteral("moveToTrash(%1)=").arg(path) << trashed;
    }
    if (postInstallAction)
        postInstallAction->trigger();
    qCDebug(qxCategory) << "IUpdater::postInstallation() done";
}
