/*
 * Carries out the macOS side of installing a downloaded package. unzip unpacks it with tar under
 * size and time limits and accepts the new bundle only after its signature and then its version
 * pass. renameOld_quorix then moves the installed bundle aside, renameNew_quorix puts the new one
 * in its place, and launchNewInstance starts it. The two rollback methods undo the moves, the new
 * bundle's first. The overrides start with the IUpdater step of the same name and stop when that
 * fails, moveToTrash excepted.
 */
#include "checkforupdate/UpdaterMac.h"

#include "api/clsVellLogScrubber.h"

#include "config/BundleVersion.h"
#include "config/QuorixVariables.h"
#include "platforms/IAppLauncher.h"
#include "platforms/ICodeSignature.h"
#include "platforms/PMNotifier.h"
#include "util/TarPackageSize.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>

#include <algorithm>
#include <optional>

namespace {

// Calls the message handler directly, so logging category rules cannot filter these lines out as
// they can the qCDebug ones.
void macUpdateLog(const QString &line)
{
    myMessageHandler(QtDebugMsg, QMessageLogContext(), line);
}

// The package name goes to tar as an argument of its own: it must name a file
// in the working folder and must not read as an option.
bool isPlainPackageName(const QString &name)
{
    // Accepts update-quorix-cloud-5-latest-mac.tar.gz; refuses an empty name, -x.tar.gz,
    // a/b.tar.gz and the two dot names.
    return !name.isEmpty() && !name.startsWith(QLatin1Char('-')) && !name.contains(QLatin1Char('/'))
           && name != QLatin1String(".") && name != QLatin1String("..");
}

} // namespace

// One rename moves the bundle; where it cannot, the bundle moves entry by
// entry into a folder made for it.
bool UpdaterMac::macMoveBundle(const QString &step, const QString &source, const QString &target)
{
    // This succeeds only when the target does not exist yet, because QFile::rename does not
    // overwrite.
    if (QFile::rename(source, target))
        return true;
    macUpdateLog(
        QStringLiteral("UpdaterMac::%1()--QFile::rename() failed, then try to rename a file in another way").arg(step));
    // The result is only logged; the recursive move makes the folder itself if needed, and its
    // return value decides.
    const bool made = QDir().mkpath(target);
    macUpdateLog(QStringLiteral("UpdaterMac::%1()--dir.mkpath::(%2)=%3").arg(step, target, QString::number(int(made))));
    return renameRecursively(source, target);
}

// With null variables the bundle name stays empty, and the paths built from it name no bundle.
UpdaterMac::UpdaterMac(ActionList *actionList, QuorixVariables *variables)
    : IUpdater(actionList, variables, nullptr)
{
    if (variables)
        m_bundleName = variables->ApplicationBundleName;
}

bool UpdaterMac::moveToTrash(QString path)
{
    qDebug() << "Running OSX platform move to trash";
    return PMNotifier::getInstance()->platformMoveToTrash(path);
}

// Runs the checks from cheap to costly: the name, the size the package declares, the size tar
// writes while it runs, tar's exit, then the signature and version. On false, whatever tar has
// already written stays in the new version folder.
bool UpdaterMac::unzip()
{
    if (!IUpdater::unzip())
        return false;
    qCDebug(qxCategory) << "Unzip package: Mac specifics";
    // Package name and target are both relative. tar resolves them against the current directory
    // it inherits from this process, as no other is set for it.
    const QString target = QStringLiteral("./") + archiveFolderName + QLatin1Char('/') + newVersionFolderName;
    const QStringList arguments{QStringLiteral("-xzvf"), packageName, QStringLiteral("-C"), target};
    // The name comes from the download address, which may carry a signed query.
    const QString unzipCmd = clsVellLogScrubber::FilterOutSecurityInfo(arguments.join(QLatin1Char(' ')));
    if (!isPlainPackageName(packageName)) {
        qCDebug(qxCategory).noquote() << "Package name refused, not unpacked:"
                                      << clsVellLogScrubber::FilterOutSecurityInfo(packageName);
        return false;
    }

    if (!declaredSizeWithinCap(unzipCmd))
        return false;

    // The arguments go to tar as a list with no shell between, so spaces or special characters in
    // the name are not interpreted.
    QProcess tarProcess;
    tarProcess.start(QStringLiteral("tar"), arguments);
    if (!tarProcess.waitForStarted(m_tarStartTimeoutMs)) {
        macUpdateLog(
            QStringLiteral("UpdaterMac::unzip()--!tarProcess.waitForStarted()=true, unzipCmd=%1").arg(unzipCmd));
        return false;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool finished = waitForTarWithinCap(tarProcess, unzipCmd);
    // Override cursors stack up, so this one is restored straight after the wait, ahead of the
    // early returns below; otherwise the wait cursor would stay.
    QGuiApplication::restoreOverrideCursor();
    if (!finished) {
        // tar may still be writing after a timeout or a passed limit. It is killed, and the second
        // wait, itself limited, lets it end before the process object goes.
        tarProcess.kill();
        tarProcess.waitForFinished(m_tarStartTimeoutMs);
        return false;
    }
    // What tar wrote in its last moments.
    if (!writtenSizeWithinCap(unzipCmd, QStringLiteral("refused")))
        return false;
    qCDebug(qxCategory).noquote() << "Output tar:" << QString::fromLocal8Bit(tarProcess.readAllStandardOutput());
    // Tested before the exit code, which has a meaning only when the process ended normally.
    if (tarProcess.exitStatus() == QProcess::CrashExit) {
        qCDebug(qxCategory) << "Crash Exit";
        macUpdateLog(QStringLiteral("UpdaterMac::unzip()--tarProcess.exitStatus=false, unzipCmd=%1").arg(unzipCmd));
        return false;
    }
    // tar leaves what it could unpack when it fails (a package cut short
    // still yields its first files), so only a clean exit counts.
    if (tarProcess.exitCode() != 0) {
        qCDebug(qxCategory) << "Exit code" << tarProcess.exitCode();
        macUpdateLog(QStringLiteral("UpdaterMac::unzip()--tarProcess.exitCode=%1, unzipCmd=%2")
                         .arg(QString::number(tarProcess.exitCode()), unzipCmd));
        return false;
    }
    qCDebug(qxCategory) << "Normal exit";
    macUpdateLog(QStringLiteral("UpdaterMac::unzip()--tarProcess.exitStatus=true, unzipCmd=%1").arg(unzipCmd));
    // The order is needed: && leaves the version unread when the signature is refused.
    return checkNewBundleSignature() && checkNewBundleVersion();
}

// False only when the package itself declares more than the cap, so such a package is turned away
// before anything is written. With a cap of 1000 bytes, one declaring 1200 stops here, while one
// whose size cannot be read goes on to tar and is caught by the measuring during unpacking.
bool UpdaterMac::declaredSizeWithinCap(const QString &unzipCmd)
{
    QFile package(currentPath(packageName));
    // A package that cannot be opened or followed is tar's to refuse; what
    // it writes is measured all the same.
    if (!package.open(QIODevice::ReadOnly)) {
        qCDebug(qxCategory) << "Package not opened for its declared size";
        return true;
    }
    const TarPackageSize::Reading reading = TarPackageSize::declared(package, m_unpackedSizeCapBytes);
    if (reading.verdict == TarPackageSize::Verdict::Unreadable) {
        qCDebug(qxCategory) << "Declared size of the package not read, after" << reading.declaredBytes << "bytes";
        return true;
    }
    if (reading.verdict == TarPackageSize::Verdict::WithinCap) {
        qCDebug(qxCategory) << "Package declares" << reading.declaredBytes << "bytes unpacked";
        return true;
    }
    const QString line =
        QStringLiteral("UpdaterMac::unzip()--declared unpacked size over the cap of %1 bytes "
                       "(%2 bytes or more), not unpacked, unzipCmd=%3")
            .arg(QString::number(m_unpackedSizeCapBytes), QString::number(reading.declaredBytes), unzipCmd);
    qCWarning(qxCategory).noquote() << line;
    macUpdateLog(line);
    return false;
}

// Waits in short slices so that the size on disk can be checked between them. True says only that
// tar has ended, not that it succeeded; false means it may still be running and the caller must
// kill it.
bool UpdaterMac::waitForTarWithinCap(QProcess &tar, const QString &unzipCmd)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Leaving the loop at zero or below also keeps the clamp valid, since its upper bound must
        // not be less than 1.
        const qint64 left = m_tarFinishTimeoutMs - waited.elapsed();
        if (left <= 0)
            break;
        // With a check interval of 500 ms and 200 ms left, this waits 200 ms, so the total limit
        // is not overrun by a full slice; an interval of 0 becomes 1.
        if (tar.waitForFinished(int(std::clamp<qint64>(m_unpackedSizeCheckIntervalMs, 1, left))))
            return true;
        // waitForFinished also returns false for a process that has already ended, so the state is
        // asked before this counts as still running.
        if (tar.state() == QProcess::NotRunning)
            return true;
        if (!writtenSizeWithinCap(unzipCmd, QStringLiteral("tar stopped")))
            return false;
    }
    macUpdateLog(QStringLiteral("UpdaterMac::unzip()--!tarProcess.waitForFinished()=true, unzipCmd=%1").arg(unzipCmd));
    return false;
}

// Measures what lies in the new version folder, whatever the package declared. A total equal to
// the cap passes: with 1000 bytes allowed, 1000 is accepted and 1001 refused. afterwards only
// words the log line.
bool UpdaterMac::writtenSizeWithinCap(const QString &unzipCmd, const QString &afterwards)
{
    const qint64 written = TarPackageSize::writtenBytes(
        workingDir().absoluteFilePath(archiveFolderName + QLatin1Char('/') + newVersionFolderName));
    if (written <= m_unpackedSizeCapBytes)
        return true;
    const QString line =
        QStringLiteral("UpdaterMac::unzip()--unpacked size %1 bytes over the cap of %2 bytes, %3, unzipCmd=%4")
            .arg(QString::number(written), QString::number(m_unpackedSizeCapBytes), afterwards, unzipCmd);
    qCWarning(qxCategory).noquote() << line;
    macUpdateLog(line);
    return false;
}

bool UpdaterMac::checkNewBundleVersion()
{
    // Read only once the signature passed, so the text is the signer's.
    const QString newVersion = BundleVersion::ofBundle(newVersionPath(m_bundleName));
    const QString runningVersion = variables ? variables->VersionNumber : QString();
    // An empty result means that no order could be established, and it is refused like a negative
    // one. Zero is accepted, so a bundle that compares equal to the running version can be
    // installed.
    const std::optional<int> order = BundleVersion::compare(newVersion, runningVersion);
    const bool accepted = order && *order >= 0;
    const QString line = QStringLiteral("UpdaterMac::unzip()--version of the new bundle %1, running %2: %3")
                             .arg(newVersion.isEmpty() ? QStringLiteral("(none)") : newVersion, runningVersion,
                                  accepted ? QStringLiteral("accepted") : QStringLiteral("refused"));
    qCDebug(qxCategory).noquote() << line;
    macUpdateLog(line);
    return accepted;
}

// The installed bundle's path is passed along with the new one, so this has to run while that
// bundle is still in place, before renameOld_quorix moves it away.
bool UpdaterMac::checkNewBundleSignature()
{
    const QString newBundle = newVersionPath(m_bundleName);
    const ICodeSignature::Verdict verdict =
        ICodeSignature::instance()->checkBundle(newBundle, currentPath(m_bundleName));
    const QString line =
        QStringLiteral("UpdaterMac::unzip()--code signature of %1 %2: %3")
            .arg(newBundle, verdict.passed ? QStringLiteral("accepted") : QStringLiteral("refused"), verdict.reason);
    qCDebug(qxCategory).noquote() << line;
    macUpdateLog(line);
    return verdict.passed;
}

// Frees the current path for the new bundle and keeps the old one in the archive folder, where the
// rollback looks for it.
bool UpdaterMac::renameOld_quorix()
{
    if (!IUpdater::renameOld_quorix())
        return false;
    const QString currentAppPath = currentPath(m_bundleName);
    const QString movedAppPath = oldVersionPath(m_bundleName);
    qCDebug(qxCategory) << "Rename quorix app: Mac specifics";
    qCDebug(qxCategory).noquote() << "currentAppPath=" << currentAppPath;
    qCDebug(qxCategory).noquote() << "movedAppPath=" << movedAppPath;
    const bool ok = macMoveBundle(QStringLiteral("renameOld_quorix"), currentAppPath, movedAppPath);
    macUpdateLog(QStringLiteral("UpdaterMac::renameOld_quorix()--QFile::rename(%1, %2)=%3, errorStr=%4, fileError=%5")
                     .arg(currentAppPath, movedAppPath, QString::number(int(ok)), QString(), QStringLiteral("0")));
    return ok;
}

// Puts the old bundle back. The current path must be free by then, since rename does not
// overwrite, so rollback_renameNew_quorix has to come first.
bool UpdaterMac::rollback_renameOld_quorix()
{
    if (!IUpdater::rollback_renameOld_quorix())
        return false;
    qCDebug(qxCategory) << "ROLLBACK: Rename quorix app: Mac specifics";
    const QDir oldVersionFolder(archivePath(oldVersionFolderName));
    // No bundle in the old version folder is taken to mean that there is nothing to undo, which
    // counts as success.
    if (oldVersionFolder.exists(m_bundleName)) {
        const bool ok = QFile::rename(oldVersionPath(m_bundleName), currentPath(m_bundleName));
        macUpdateLog(QStringLiteral("UpdaterMac::rollback_renameOld_quorix()--QFile::rename(%1, %2)=%3")
                         .arg(oldVersionPath(m_bundleName), currentPath(m_bundleName), QString::number(int(ok))));
        return ok;
    }
    macUpdateLog(
        QStringLiteral(
            "UpdaterMac::rollback_renameOld_quorix()--oldVersionFolder does not exist, oldVersionFolder=%1, bRet=%2")
            .arg(oldVersionFolder.absolutePath(), QStringLiteral("1")));
    return true;
}

// Needs renameOld_quorix to have run. With a bundle still at the current path the single rename
// would fail, and the fallback would start moving entries into the folder that is there.
bool UpdaterMac::renameNew_quorix()
{
    if (!IUpdater::renameNew_quorix())
        return false;
    qCDebug(qxCategory) << "Rename new quorix app: Mac specifics";
    const QString newAppPath = newVersionPath(m_bundleName);
    const QString currentAppPath = currentPath(m_bundleName);
    const bool ok = macMoveBundle(QStringLiteral("renameNew_quorix"), newAppPath, currentAppPath);
    macUpdateLog(QStringLiteral("UpdaterMac::renameNew_quorix()--QFile::rename(%1, %2)=%3")
                     .arg(newAppPath, currentAppPath, QString::number(int(ok))));
    return ok;
}

// Takes the new bundle back to the new version folder and so clears the current path for the old
// one. If no bundle is there, it returns true without moving anything.
bool UpdaterMac::rollback_renameNew_quorix()
{
    if (!IUpdater::rollback_renameNew_quorix())
        return false;
    qCDebug(qxCategory) << "ROLLBACK: Rename new quorix app: Mac specifics";
    if (workingDir().exists(m_bundleName)) {
        const bool ok = QFile::rename(currentPath(m_bundleName), newVersionPath(m_bundleName));
        macUpdateLog(QStringLiteral("UpdaterMac::rollback_renameNew_quorix()--QFile::rename(%1, %2)=%3")
                         .arg(currentPath(m_bundleName), newVersionPath(m_bundleName), QString::number(int(ok))));
        return ok;
    }
    macUpdateLog(
        QStringLiteral("UpdaterMac::rollback_renameNew_quorix()--workingFolder exists, workingFolder=%1, bRet=%2")
            .arg(workingDir().absolutePath(), QStringLiteral("1")));
    return true;
}

// Moves a tree by making each folder at the target and renaming the files and links one at a time.
// It stops at the first failure, and entries moved before that stay at the target. The emptied
// source folders are not removed.
bool UpdaterMac::renameRecursively(QString srcFilePath, QString tgtFilePath)
{
    const QFileInfo source(srcFilePath);
    // A link is moved as a link, whatever it points to.
    if (!source.isDir() || source.isSymLink()) {
        if (QFile::rename(srcFilePath, tgtFilePath))
            return true;
        macUpdateLog(
            QStringLiteral("UpdaterMac::renameRecursively()--QFile::rename(srcFilePath=%1, tgtFilePath=%2) failed")
                .arg(srcFilePath, tgtFilePath));
        return false;
    }
    macUpdateLog(
        QStringLiteral("UpdaterMac::renameRecursively()-- this is directory: QFileInfo(srcFilePath).fileName()=%1")
            .arg(source.fileName()));
    const QFileInfo target(tgtFilePath);
    QDir targetDir(target.absolutePath());
    // mkpath also succeeds for a folder that exists, as the top one does when macMoveBundle has
    // just made it.
    if (!targetDir.mkpath(target.fileName())) {
        macUpdateLog(
            QStringLiteral("UpdaterMac::renameRecursively()--!targetDir.mkpath(QFileInfo(tgtFilePath).fileName()=%1")
                .arg(target.fileName()));
        return false;
    }
    // Hidden and System are needed so that dot files and broken links are moved too. The list is
    // complete before the first move, so the moves cannot disturb the loop.
    const QStringList entries =
        QDir(srcFilePath)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QString &entry : entries) {
        const QString newSrcFilePath = srcFilePath + QLatin1Char('/') + entry;
        const QString newTgtFilePath = tgtFilePath + QLatin1Char('/') + entry;
        const bool moved = renameRecursively(newSrcFilePath, newTgtFilePath);
        macUpdateLog(
            QStringLiteral(
                "UpdaterMac::renameRecursively()--renameRecursively(newSrcFilePath=%1, newTgtFilePath=%2) %3")
                .arg(newSrcFilePath, newTgtFilePath, moved ? QStringLiteral("succeeded") : QStringLiteral("failed")));
        if (!moved)
            return false;
    }
    return true;
}

// Starts the program at the current path, so the new bundle must already have been moved there.
// The file name is taken from the running program: one called Quorix is looked for as
// Contents/MacOS/Quorix inside the bundle, and a new bundle that names it differently would not
// start.
bool UpdaterMac::launchNewInstance()
{
    if (!IUpdater::launchNewInstance())
        return false;
    qCDebug(qxCategory) << "launchNewInstance: Mac specifics";
    // The new bundle's copy of the program that is running now.
    const QString program = currentPath(m_bundleName) + QStringLiteral("/Contents/MacOS/")
                            + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QStringList arguments;
    // The new process is started detached, so it goes on running after this one ends. The result
    // tells whether it could be started, not whether it came up properly.
    const bool started = IAppLauncher::instance()->startDetached(program, arguments, workingDir().absolutePath());
    macUpdateLog(QStringLiteral("UpdaterMac::launchNewInstance()--QProcess::startDetached(%1, %2)=%3")
                     .arg(program, arguments.join(QLatin1Char(' ')), QString::number(int(started))));
    return started;
}
