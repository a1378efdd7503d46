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
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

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
    QSet<QString> rollbacksFailingOnce;
    QSet<QString> rollbacksFailing;
    QList<bool> answers;
    QStringList rollbacks;
    QStringList dialogs;
    int lastStepLogged;
};

} // namespace

TEST(InstallerRollbackGui, WalksBackFromTheFailedStepAndAsksTheUser)
{
    const QString warning = QStringLiteral("UpdateFailWarning");
    const QString critical = QStringLiteral("UpdateFailCritical");
    const QStringList from3{"rollback_renameOld_quorix", "rollback_renameOld_Libs", "rollback_unzip",
                            "rollback_prepareFolders"};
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
        updater.failing += c.rollbacksFailing;
        updater.failingOnce = c.rollbacksFailingOnce;
        QSignalSpy quitSpy(actions.actionList.value(ActionList::quitApplication), &QAction::triggered);
        InstallerDialogAnswerer answerer(c.answers);

        updater.run();

        QStringList expectedLog;
        for (int i = 0; i <= c.lastStepLogged; ++i) {
            expectedLog << QStringLiteral("IUpdater::run()--stepNumber=%1, returnValue=%2")
                               .arg(i)
                               .arg(i == c.lastStepLogged ? 0 : 1);
        }
        expectedLog << "IUpdater::run()--needRollback=1";
        EXPECT_EQ(workspace.updateLogMatching("IUpdater::run()"), expectedLog);
        EXPECT_EQ(installerGuiRollbacks(updater.calls), c.rollbacks);
        EXPECT_EQ(answerer.shown, c.dialogs);
        EXPECT_EQ(quitSpy.count(), 0);
    }
}

namespace {

class InstallerMacRollbackGui : public ::testing::Test, protected InstallerMacRig
{
protected:
    void SetUp() override { ASSERT_TRUE(ready); }
    void makePackage(const QString &name)
    {
        stageBundle(name);
        ASSERT_TRUE(packStaged(name));
    }

    RecordingAppLauncher launcher;
};

} // namespace

TEST_F(InstallerMacRollbackGui, LauncherThatCannotStartRollsEverythingBack)
{
    makePackage("Quorix Duruv.app");
    launcher.canStart = false;
    InstallerDialogAnswerer answerer({false});

    updater->run();

    EXPECT_EQ(installerGuiRollbacks(updater->calls).size(), 12);
    EXPECT_EQ(answerer.shown, QStringList{"UpdateFailWarning"});
    EXPECT_EQ(BundleSigner::readFile(W + "/Quorix Duruv.app/Contents/Resources/version.txt"), "8.1.0");
    EXPECT_FALSE(workspace.exists("Archive"));
    EXPECT_EQ(launcher.starts.size(), 1);
}

TEST_F(InstallerMacRollbackGui, PackageWithoutTheBundleFailsAtTheSignatureCheck)
{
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
