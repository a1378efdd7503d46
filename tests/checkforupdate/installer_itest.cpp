/*
 * Tests the Mac updater's steps one by one on real files, then a full run() with the clean-up at
 * the next start, and the move to trash. The steps hand over through the disk: unzip() fills
 * Archive/newVersion, the running bundle moves to Archive/Version_8.1.0_b17 and the new one takes
 * its place in the working folder. A test that starts in the middle therefore puts there what the
 * earlier steps would have left. Outcomes are read from the version file inside a bundle and from
 * the update log, and tar is replaced by putting a script ahead of it in PATH.
 */
#include "checkforupdate/UpdaterMac.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "platforms/PMNotifier.h"

#include "support/BundleSigner.h"
#include "support/InstallerMacRig.h"
#include "support/InstallerProbe.h"
#include "support/LogCapture.h"
#include "support/RecordingAppLauncher.h"
#include "support/TestWait.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test starts with a staged new bundle but no package; tests that unpack call makePackage()
// themselves.
class InstallerMacTest : public ::testing::Test, protected InstallerMacRig
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(ready);
        stagingBundle = stageBundle(bundle);
    }

    void makePackage() { ASSERT_TRUE(packStaged(bundle)); }
    // Gives a complete log line, so tests can compare for equality. It is built from the rig's own
    // package name, not from a name set later with setPackageName().
    QString unzipLine(const QString &start) const
    {
        return "UpdaterMac::unzip()--" + start + ", unzipCmd=-xzvf " + package + " -C ./Archive/newVersion";
    }
    // Tells the two bundles apart wherever they have been moved: 8.1.0 is the running one, 8.2.0
    // the new one.
    QByteArray version(const QString &path) const
    {
        return BundleSigner::readFile(path + "/Contents/Resources/version.txt");
    }

    QString stagingBundle;
};

} // namespace

TEST_F(InstallerMacTest, UnpacksASignedPackageWithTar)
{
    makePackage();
    // Comes before unzip() because tar's -C needs a folder that already exists.
    ASSERT_TRUE(updater->prepareFolders());
    EXPECT_TRUE(updater->unzip());
    EXPECT_EQ(version(W + "/Archive/newVersion/" + bundle), "8.2.0");
    // Equality with a one-entry list also shows that a good run logs no second tar line, such as
    // one for an exit code.
    EXPECT_EQ(workspace.updateLogMatching("UpdaterMac::unzip()--tarProcess"),
              QStringList{unzipLine("tarProcess.exitStatus=true")});
    EXPECT_EQ(workspace
                  .updateLogMatching("UpdaterMac::unzip()--code signature of " + W + "/Archive/newVersion/" + bundle
                                     + " accepted")
                  .size(),
              1);
}

TEST_F(InstallerMacTest, TarThatCannotStartHangsCrashesOrFailsIsHandled)
{
    QTemporaryDir bin;
    // The scripts write to the bare name tar-args.txt; the file is looked for in W because that is
    // where the updater runs tar.
    const QString argsFile = W + "/tar-args.txt";
    // With exec, sleep takes over the shell's process, so stopping the process that was started
    // stops the sleep too. In the crash row $$ is the shell's own process id: it kills itself by
    // signal, which QProcess reports as a crash and not as an exit code.
    const struct
    {
        const char *name;
        QByteArray script; // empty: no tar at all
        QString packageName;
        bool unzipped;
        QString logLine; // empty: no tar line
        // Short only where tar is meant to overrun it; a tar that ends must
        // have all the time it needs on a loaded machine.
        int finishTimeoutMs = UpdaterMac::TAR_FINISH_TIMEOUT_MS;
    } cases[] = {
        {"no tar", {}, package, false, unzipLine("!tarProcess.waitForStarted()=true")},
        {"tar hangs", "exec /bin/sleep 60\n", package, false, unzipLine("!tarProcess.waitForFinished()=true"), 1000},
        {"tar crashes", "kill -SEGV $$\n", package, false, unzipLine("tarProcess.exitStatus=false")},
        // A whole, signed bundle does not make up for a failed tar.
        {"tar unpacks and exits with an error code",
         "printf '%s\\n' \"$@\" > tar-args.txt\n/bin/cp -R '" + stagingBundle.toUtf8()
             + "' ./Archive/newVersion/\nexit 2\n",
         package, false, unzipLine("tarProcess.exitCode=2")},
        {"package name read as an option", "printf '%s\\n' \"$@\" > tar-args.txt\n", "--to-command=sh", false, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(bin.filePath("tar"));
        // Also carries the check after the loop: the exit code row writes this file, and the next
        // row, whose package name is refused, has to begin without it.
        QFile::remove(argsFile);
        QFile::remove(W + "/logdump.txt");
        workspace.createUpdateLog();
        if (!c.script.isEmpty()) {
            BundleSigner::writeFile(bin.filePath("tar"), "#!/bin/sh\n" + c.script);
            QFile::setPermissions(bin.filePath("tar"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        ASSERT_TRUE(updater->prepareFolders());
        updater->setPackageName(c.packageName);
        // Set on every pass because one updater serves all rows; otherwise the 1000 ms of the
        // hanging row would cut short the rows after it.
        updater->setTarFinishTimeoutMs(c.finishTimeoutMs);
        // For the row without a script PATH is the empty bin folder alone, so the system's tar
        // cannot be found either.
        const InstallerPathGuard path(c.script.isEmpty() ? bin.path().toUtf8()
                                                         : bin.path().toUtf8() + ":/usr/bin:/bin");

        EXPECT_EQ(updater->unzip(), c.unzipped);

        // Two lookups, since a tar that did not start or finish is logged with a "!" in front and
        // the other outcomes without. A refused package name leaves neither.
        const QStringList tarLines = workspace.updateLogMatching("UpdaterMac::unzip()--!tar")
                                     + workspace.updateLogMatching("UpdaterMac::unzip()--tar");
        EXPECT_EQ(tarLines, c.logLine.isEmpty() ? QStringList() : QStringList{c.logLine});
    }
    // The refused package name never reached tar.
    EXPECT_FALSE(QFile::exists(argsFile));
}

TEST_F(InstallerMacTest, TarGetsExactlyTheUnpackArguments)
{
    QTemporaryDir bin;
    // Prints one argument per line, so arguments that were joined, split or quoted would change
    // the file.
    BundleSigner::writeFile(bin.filePath("tar"), "#!/bin/sh\nprintf '%s\\n' \"$@\" > tar-args.txt\n");
    QFile::setPermissions(bin.filePath("tar"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(updater->prepareFolders());
    const InstallerPathGuard path(bin.path().toUtf8() + ":/usr/bin:/bin");
    // The script ends with code 0 but unpacks nothing, so there is no bundle to accept.
    EXPECT_FALSE(updater->unzip());
    EXPECT_EQ(BundleSigner::readFile(W + "/tar-args.txt"),
              "-xzvf\n" + package.toUtf8() + "\n-C\n./Archive/newVersion\n");
}

TEST_F(InstallerMacTest, ASignedQueryInThePackageNameStaysOutOfTheLogs)
{
    // The name is the download address's last segment, query included.
    const QString signedName = package + QStringLiteral("?token=Zq7SignedTok");
    makePackage();
    // The file on disk gets the same name, query included, so the real tar can open it and the
    // first unzip() succeeds.
    ASSERT_TRUE(QFile::rename(W + "/" + package, W + "/" + signedName));
    updater->setPackageName(signedName);
    ASSERT_TRUE(updater->prepareFolders());
    LogCapture capture;
    EXPECT_TRUE(updater->unzip());
    const QStringList tarLines = workspace.updateLogMatching("UpdaterMac::unzip()--tarProcess");
    // Has to be an ASSERT: first() must not be called on an empty list.
    ASSERT_EQ(tarLines.size(), 1);
    EXPECT_FALSE(tarLines.first().contains("Zq7SignedTok")) << tarLines.first().toStdString();
    EXPECT_FALSE(capture.anyContains("Zq7SignedTok"));

    // The leading "-" makes it a name that tar could read as an option, so it is refused. The
    // refusal is logged, and that message must leave out the query as well.
    updater->setPackageName("-" + signedName);
    EXPECT_FALSE(updater->unzip());
    EXPECT_TRUE(capture.anyContains("Package name refused"));
    EXPECT_FALSE(capture.anyContains("Zq7SignedTok"));
}

TEST_F(InstallerMacTest, MovesTheBundlesAndMovesThemBack)
{
    ASSERT_TRUE(updater->prepareFolders());
    BundleSigner::makeBundle(W + "/Archive/newVersion/" + bundle, exe, "8.2.0");
    const QString oldBundle = W + "/Archive/Version_8.1.0_b17/" + bundle;

    // The old bundle has to leave first: QFile::rename() does not overwrite, so the new one needs
    // the place to be free.
    EXPECT_TRUE(updater->renameOld_quorix());
    EXPECT_EQ(version(oldBundle), "8.1.0");
    EXPECT_TRUE(workspace.updateLog().contains(
        QStringLiteral("UpdaterMac::renameOld_quorix()--QFile::rename(%1, %2)=1, errorStr=, fileError=0")
            .arg(W + "/" + bundle, oldBundle)));
    EXPECT_TRUE(updater->renameNew_quorix());
    EXPECT_EQ(version(W + "/" + bundle), "8.2.0");

    // Undone in reverse for the same reason: the new bundle goes back to Archive/newVersion before
    // the old one returns to the working folder.
    EXPECT_TRUE(updater->rollback_renameNew_quorix());
    EXPECT_TRUE(updater->rollback_renameOld_quorix());
    EXPECT_EQ(version(W + "/" + bundle), "8.1.0");
    EXPECT_EQ(version(W + "/Archive/newVersion/" + bundle), "8.2.0");

    // Nothing left to move back: both answer true.
    ASSERT_TRUE(QDir(W + "/" + bundle).removeRecursively());
    // A false answer would halt the walk back with the critical dialog, so a rollback with nothing
    // to undo has to count as success.
    EXPECT_TRUE(updater->rollback_renameNew_quorix());
    EXPECT_TRUE(updater->rollback_renameOld_quorix());
    EXPECT_TRUE(workspace.updateLog().contains(
        "UpdaterMac::rollback_renameOld_quorix()--oldVersionFolder does not exist, oldVersionFolder=" + W
        + "/Archive/Version_8.1.0_b17, bRet=1"));
    EXPECT_TRUE(workspace.updateLog().contains(
        "UpdaterMac::rollback_renameNew_quorix()--workingFolder exists, workingFolder=" + W + ", bRet=1"));
}

TEST_F(InstallerMacTest, BundlesThatCannotMoveInOneRenameMoveEntryByEntry)
{
    ASSERT_TRUE(updater->prepareFolders());
    BundleSigner::makeBundle(W + "/Archive/newVersion/" + bundle, exe, "8.2.0");
    const QString oldBundle = W + "/Archive/Version_8.1.0_b17/" + bundle;
    // A folder already at the target makes the one rename fail.
    ASSERT_TRUE(QDir().mkpath(oldBundle));

    EXPECT_TRUE(updater->renameOld_quorix());
    EXPECT_EQ(version(oldBundle), "8.1.0");
    // The link arrives as a link, not as a copy of the file it names.
    EXPECT_TRUE(QFileInfo(oldBundle + "/Contents/current.txt").isSymLink());
    EXPECT_TRUE(QDir(W + "/" + bundle + "/Contents/Resources").isEmpty());
    EXPECT_TRUE(workspace.updateLog().contains(
        "UpdaterMac::renameOld_quorix()--QFile::rename() failed, then try to rename a file in another way"));

    // The emptied tree still stands at W/B, so this one falls back too.
    EXPECT_TRUE(updater->renameNew_quorix());
    EXPECT_EQ(version(W + "/" + bundle), "8.2.0");
    EXPECT_TRUE(workspace.updateLog().contains(
        "UpdaterMac::renameNew_quorix()--QFile::rename() failed, then try to rename a file in another way"));
}

TEST_F(InstallerMacTest, EntryByEntryMoveStopsAtTheFirstEntryThatCannotMove)
{
    // With no entries to move, the target folder itself still has to be made, along with its
    // missing parent W/made.
    ASSERT_TRUE(QDir().mkpath(W + "/empty"));
    EXPECT_TRUE(UpdaterMac::renameRecursively(W + "/empty", W + "/made/empty"));
    EXPECT_TRUE(QFileInfo(W + "/made/empty").isDir());

    BundleSigner::writeFile(W + "/src/a", "new");
    // The name is already taken at the target, so this entry cannot move and the whole call
    // answers false.
    BundleSigner::writeFile(W + "/tgt/a", "taken");
    EXPECT_FALSE(UpdaterMac::renameRecursively(W + "/src", W + "/tgt"));
    // The log names the entry that got stuck, src/a, not just the two top folders.
    EXPECT_TRUE(workspace.updateLog().contains(
        QStringLiteral(
            "UpdaterMac::renameRecursively()--renameRecursively(newSrcFilePath=%1, newTgtFilePath=%2) failed")
            .arg(W + "/src/a", W + "/tgt/a")));
    EXPECT_EQ(BundleSigner::readFile(W + "/tgt/a"), "taken");
}

TEST_F(InstallerMacTest, StartsTheNewBundlesExecutableInTheWorkingFolder)
{
    const QString program = W + "/" + bundle + "/Contents/MacOS/" + exe;
    EXPECT_TRUE(updater->launchNewInstance());
    // The program runs detached, so the test can only poll for its output. Waiting for the last
    // line keeps it from reading the file when only the first has been written.
    ASSERT_TRUE(waitUntil([&] { return BundleSigner::readFile(W + "/launched.txt").endsWith("8.1.0\n"); }));
    // First the folder the program was started in, then its version, still 8.1.0 because nothing
    // has been moved in this test.
    EXPECT_EQ(BundleSigner::readFile(W + "/launched.txt"), W.toUtf8() + "\n8.1.0\n");
    EXPECT_TRUE(workspace.updateLog().contains("UpdaterMac::launchNewInstance()--QProcess::startDetached(" + program
                                               + ", )=1"));

    ASSERT_TRUE(QFile::remove(program));
    EXPECT_FALSE(updater->launchNewInstance());
    EXPECT_TRUE(workspace.updateLog().contains("UpdaterMac::launchNewInstance()--QProcess::startDetached(" + program
                                               + ", )=0"));
}

TEST_F(InstallerMacTest, FullUpdateInstallsTheNewBundleAndTheNextStartCleansUp)
{
    makePackage();
    // Has to be alive before run(), so that the launch is recorded and no real program starts.
    RecordingAppLauncher launcher;
    // Queues no answers, as a successful update asks nothing.
    InstallerDialogAnswerer answerer;
    QSignalSpy quitSpy(actions.actionList.value(ActionList::quitApplication), &QAction::triggered);

    updater->run();

    EXPECT_TRUE(answerer.shown.isEmpty());
    EXPECT_EQ(workspace.updateLogMatching("IUpdater::run()--needRollback"),
              QStringList{"IUpdater::run()--needRollback=0"});
    EXPECT_EQ(version(W + "/" + bundle), "8.2.0");
    // The old version outlives the run itself; it goes only when the next start cleans up.
    EXPECT_EQ(version(W + "/Archive/Version_8.1.0_b17/" + bundle), "8.1.0");
    ASSERT_EQ(launcher.starts.size(), 1);
    EXPECT_EQ(launcher.starts[0].program, W + "/" + bundle + "/Contents/MacOS/" + exe);
    EXPECT_EQ(launcher.starts[0].workingFolder, W);
    EXPECT_EQ(quitSpy.count(), 1);

    // The new instance's clean-up, with the real trash.
    UpdaterMac next(&actions, &variables);
    ASSERT_TRUE(workspace.enter());
    // Asked before postInstallation(), after which updateFlag is gone.
    EXPECT_TRUE(next.updating());
    next.postInstallation();
    EXPECT_FALSE(workspace.exists("Archive"));
    EXPECT_FALSE(workspace.exists("updateFlag"));
    EXPECT_FALSE(workspace.exists(package));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    // Matches by prefix because a trash may rename an item whose name it already holds. QDir sorts
    // by name, so last() is the last in that order, not necessarily the newest.
    const QStringList trashed = QDir(trash).entryList({"Archive*"}, QDir::Dirs);
    ASSERT_FALSE(trashed.isEmpty());
    EXPECT_EQ(version(trash + "/" + trashed.last() + "/Version_8.1.0_b17/" + bundle), "8.1.0");
}

TEST(InstallerTrash, AnswersFalseForAPathThatDoesNotExist)
{
    QTemporaryDir dir;
    EXPECT_FALSE(PMNotifier::getInstance()->platformMoveToTrash(dir.filePath("missing")));
    // A folder with something in it, to show that the whole tree goes to the trash and not just a
    // single file.
    BundleSigner::writeFile(dir.filePath("present/file"), "x");
    EXPECT_TRUE(PMNotifier::getInstance()->platformMoveToTrash(dir.filePath("present")));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("present")));
}
