/*
 * Runs whole updates through run() and checks the way back when a step fails: which rollbacks are
 * called and in what order, which dialogs appear, what the log says and what is left on disk. The
 * first group drives a probe whose steps fail on command, with one table row per failure. The
 * second works on staged packages, with the system's tar or a scripted one and a launcher that
 * records its starts. Dialog answers have to be queued before run(), which asks for them on its
 * way. The size cap rows share one updater, so its calls and log are reset between runs.
 */
#include "checkforupdate/IUpdater.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"

#include "support/BundleSigner.h"
#include "support/InstallerMacRig.h"
#include "support/InstallerProbe.h"
#include "support/RecordingAppLauncher.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps order and duplicates, so a walk back that is started again shows the same names twice.
// Forward steps drop out: {"unzip", "rollback_unzip"} gives {"rollback_unzip"}.
QStringList installerGuiRollbacks(const QStringList &calls)
{
    QStringList out;
    for (const QString &call : calls) {
        if (call.startsWith(QLatin1String("rollback_")))
            out << call;
    }
    return out;
}

struct InstallerRollbackCase
{
    const char *name;
    QString failingStep;
    // These go to failingOnce: the row that uses it expects rollback_unzip twice, stuck on the
    // first walk and passing on the second.
    QSet<QString> rollbacksFailingOnce;
    QSet<QString> rollbacksFailing;
    // One answer for each expected dialog, in the order they appear.
    QList<bool> answers;
    QStringList rollbacks;
    QStringList dialogs;
    // Zero-based number of the step that fails; 3 means four step lines in the log.
    int lastStepLogged;
};

} // namespace

TEST(InstallerRollbackGui, WalksBackFromTheFailedStepAndAsksTheUser)
{
    const QString warning = QStringLiteral("UpdateFailWarning");
    const QString critical = QStringLiteral("UpdateFailCritical");
    // The walk begins with the failed step's own rollback and goes down to step 0, so a failure in
    // step 3 calls for four rollbacks: 3, 2, 1, 0.
    const QStringList from3{"rollback_renameOld_quorix", "rollback_renameOld_Libs", "rollback_unzip",
                            "rollback_prepareFolders"};
    // A walk that reaches step 0 ends in the warning; one that gets stuck on a rollback shows the
    // critical dialog. Answering that with true starts again from the failed step, not from the
    // rollback that got stuck, hence 3 + 4 = 7 calls in the fourth row. Answering false leaves
    // rollback_prepareFolders uncalled.
    const InstallerRollbackCase cases[] = {
        {"step 3 fails, user leaves", "renameOld_quorix", {}, {}, {false}, from3, {warning}, 3},
        {"step 3 fails, user tries again", "renameOld_quorix", {}, {}, {true}, from3, {warning}, 3},
        {"step 0 fails", "prepareFolders", {}, {}, {false}, {"rollback_prepareFolders"}, {warning}, 0},
        {"rollback 1 fails, user retries the restore",
         "renameOld_quorix",
         {"rollback_unzip"},
         {},
         {true, false},
         {"rollback_renameOld_quorix", "rollback_renameOld_Libs", "rollback_unzip", "rollback_renameOld_quorix",
          "rollback_renameOld_Libs", "rollback_unzip", "rollback_prepareFolders"},
         {critical, warning},
         3},
        {"rollback 1 fails, user gives up",
         "renameOld_quorix",
         {},
         {"rollback_unzip"},
         {false},
         {"rollback_renameOld_quorix", "rollback_renameOld_Libs", "rollback_unzip"},
         {critical},
         3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        InstallerWorkspace workspace;
        QuorixVariables variables;
        ActionList actions(&variables);
        InstallerProbe updater(&actions, &variables, nullptr);
        ASSERT_TRUE(workspace.enter());
        workspace.createUpdateLog();
        updater.failing = {c.failingStep};
        // Rollbacks that fail on every walk join the failing step in one set; those that fail once
        // are kept apart, so that a second walk can get past them.
        updater.failing += c.rollbacksFailing;
        updater.failingOnce = c.rollbacksFailingOnce;
        // Has to exist before run(): a spy does not see signals sent earlier.
        QSignalSpy quitSpy(actions.actionList.value(ActionList::quitApplication), &QAction::triggered);
        InstallerDialogAnswerer answerer(c.answers);

        updater.run();

        QStringList expectedLog;
        // With lastStepLogged 3, steps 0 to 2 are expected with returnValue=1 and step 3 with 0;
        // with 0 there is a single line, returnValue=0.
        for (int i = 0; i <= c.lastStepLogged; ++i) {
            expectedLog << QStringLiteral("IUpdater::run()--stepNumber=%1, returnValue=%2")
                               .arg(i)
                               .arg(i == c.lastStepLogged ? 0 : 1);
        }
        expectedLog << "IUpdater::run()--needRollback=1";
        // Compares the whole list, so a step run after the failed one, or run again after a
        // retried restore, would show up as an extra line.
        EXPECT_EQ(workspace.updateLogMatching("IUpdater::run()"), expectedLog);
        EXPECT_EQ(installerGuiRollbacks(updater.calls), c.rollbacks);
        EXPECT_EQ(answerer.shown, c.dialogs);
        // Holds for rows answered with false too: a failed update does not trigger
        // quitApplication.
        EXPECT_EQ(quitSpy.count(), 0);
    }
}

namespace {

class InstallerMacRollbackGui : public ::testing::Test, protected InstallerMacRig
{
protected:
    // A fatal failure in SetUp() makes googletest skip the test body, so no test runs on a rig
    // that is not ready.
    void SetUp() override { ASSERT_TRUE(ready); }
    void makePackage(const QString &name)
    {
        // The ASSERT below returns from this helper only; the calling test is marked as failed but
        // carries on.
        stageBundle(name);
        ASSERT_TRUE(packStaged(name));
    }

    // Is never handed to the updater; a launcher that is alive is enough for starts to be
    // recorded.
    RecordingAppLauncher launcher;
};

} // namespace

TEST_F(InstallerMacRollbackGui, LauncherThatCannotStartRollsEverythingBack)
{
    makePackage("Quorix Duruv.app");
    launcher.canStart = false;
    InstallerDialogAnswerer answerer({false});

    updater->run();

    // The launch comes late in the update, so twelve rollbacks follow, against two when unzip()
    // fails.
    EXPECT_EQ(installerGuiRollbacks(updater->calls).size(), 12);
    EXPECT_EQ(answerer.shown, QStringList{"UpdateFailWarning"});
    EXPECT_EQ(BundleSigner::readFile(W + "/Quorix Duruv.app/Contents/Resources/version.txt"), "8.1.0");
    EXPECT_FALSE(workspace.exists("Archive"));
    // The attempt is recorded even though it could not start.
    EXPECT_EQ(launcher.starts.size(), 1);
}

TEST_F(InstallerMacRollbackGui, PackageWithoutTheBundleFailsAtTheSignatureCheck)
{
    // tar unpacks this package without complaint; only the bundle name the updater looks for is
    // absent.
    makePackage("Other.app");
    InstallerDialogAnswerer answerer({false});

    updater->run();

    EXPECT_EQ(installerGuiRollbacks(updater->calls), (QStringList{"rollback_unzip", "rollback_prepareFolders"}));
    EXPECT_EQ(answerer.shown, QStringList{"UpdateFailWarning"});
    EXPECT_TRUE(workspace.updateLog().contains("UpdaterMac::unzip()--tarProcess.exitStatus=true, unzipCmd=-xzvf "
                                               + package + " -C ./Archive/newVersion"));
    EXPECT_EQ(workspace
                  .updateLogMatching("UpdaterMac::unzip()--code signature of " + W
                                     + "/Archive/newVersion/Quorix Duruv.app refused: no bundle at")
                  .size(),
              1);
    EXPECT_FALSE(workspace.exists("Archive"));
    EXPECT_TRUE(workspace.exists("Quorix Duruv.app/Contents/Resources/version.txt"));
    EXPECT_TRUE(launcher.starts.isEmpty());
}

TEST_F(InstallerMacRollbackGui, APackagePastTheUnpackedSizeCapIsRefusedAndWhatItUnpackedGoes)
{
    // 262144 bytes. The zeros alone are 1048576, four times as much, while the packed file stays
    // below the cap, so a refusal can only come from the unpacked size.
    constexpr qint64 cap = 256 * 1024;
    // 1 MiB of zeros packs to about a kilobyte.
    const QByteArray oneMiB = "/usr/bin/head -c 1048576 /dev/zero > ./Archive/newVersion/zeros.bin\n";
    const QString capText = QString::number(cap);
    const QString unzipCmd = "unzipCmd=-xzvf " + package + " -C ./Archive/newVersion";
    const struct
    {
        const char *name;
        bool zerosInPackage; // otherwise a tar of our own writes them
        QByteArray tarScript;
        // At 20 ms the size is measured while tar still runs; 600000 ms is ten minutes, far longer
        // than the script needs, which leaves the measurement at the end.
        int checkIntervalMs;
        QString capLine; // the whole line; "#" stands for the bytes counted, a MiB or more
    } cases[] = {
        {"the package declares past the cap",
         true,
         {},
         20,
         "UpdaterMac::unzip()--declared unpacked size over the cap of " + capText
             + " bytes (# bytes or more), not unpacked, " + unzipCmd},
        // Declared small, written large: tar is stopped long before it ends.
        {"tar writes past the cap and goes on", false, oneMiB + "exec /bin/sleep 60\n", 20,
         "UpdaterMac::unzip()--unpacked size # bytes over the cap of " + capText + " bytes, tar stopped, " + unzipCmd},
        // Measured once more when tar ends, however soon.
        {"tar writes past the cap and ends", false, oneMiB, 600000,
         "UpdaterMac::unzip()--unpacked size # bytes over the cap of " + capText + " bytes, refused, " + unzipCmd},
    };
    stageBundle(bundle);
    BundleSigner::writeFile(staging.filePath("zeros.bin"), QByteArray(1024 * 1024, '\0'));
    QTemporaryDir bin;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList packed{bundle};
        if (c.zerosInPackage)
            packed << "zeros.bin";
        // Packs before the guard below changes PATH, so the script the previous row left in bin is
        // not picked up here.
        ASSERT_EQ(QProcess::execute("tar", QStringList{"-czf", W + "/" + package, "-C", staging.path()} + packed), 0);
        ASSERT_LT(QFileInfo(W + "/" + package).size(), cap);
        QFile::remove(bin.filePath("tar"));
        if (!c.tarScript.isEmpty()) {
            BundleSigner::writeFile(bin.filePath("tar"), "#!/bin/sh\n" + c.tarScript);
            QFile::setPermissions(bin.filePath("tar"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // bin comes first, so a script there hides the system's tar; the row without a script
        // falls through to the real one.
        const InstallerPathGuard path(bin.path().toUtf8() + ":/usr/bin:/bin");
        QFile::remove(W + "/logdump.txt");
        workspace.createUpdateLog();
        updater->calls.clear();
        updater->setUnpackedSizeCapBytes(cap);
        updater->setUnpackedSizeCheckIntervalMs(c.checkIntervalMs);
        InstallerDialogAnswerer answerer({false});

        updater->run();

        const QStringList capLines = workspace.updateLogMatching("UpdaterMac::unzip()--declared")
                                     + workspace.updateLogMatching("UpdaterMac::unzip()--unpacked");
        ASSERT_EQ(capLines.size(), 1) << workspace.updateLog().join('\n').toStdString();
        // escape() turns "#" into "\#", which is why the escaped form is replaced by the digit
        // group. Anchoring makes the pattern cover the whole line.
        const QRegularExpression capLine(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(c.capLine).replace("\\#", "(\\d+)")));
        const QRegularExpressionMatch match = capLine.match(capLines.first());
        ASSERT_TRUE(match.hasMatch()) << capLines.first().toStdString();
        // Only a lower bound, since the bundle's own files may add to the zeros.
        EXPECT_GE(match.captured(1).toLongLong(), 1024 * 1024);
        EXPECT_TRUE(workspace.updateLogMatching("UpdaterMac::unzip()--tarProcess").isEmpty());
        EXPECT_TRUE(workspace.updateLogMatching("UpdaterMac::unzip()--!tarProcess").isEmpty());
        // The update's own failure road: walked back, the user told, the
        // running version in place and nothing of the package left.
        EXPECT_EQ(installerGuiRollbacks(updater->calls), (QStringList{"rollback_unzip", "rollback_prepareFolders"}));
        EXPECT_EQ(answerer.shown, QStringList{"UpdateFailWarning"});
        EXPECT_EQ(BundleSigner::readFile(W + "/" + bundle + "/Contents/Resources/version.txt"), "8.1.0");
        EXPECT_FALSE(workspace.exists("Archive"));
        EXPECT_TRUE(launcher.starts.isEmpty());
    }
}
