/*
 * Runs the installer sequence of IUpdater against real files in a scratch workspace folder, from
 * preparing the archive through rollback to the clean-up after an update. The fixture drives it
 * through an InstallerProbe, which lists the steps called, can be told to fail a step and notes
 * what was to be trashed. Updater paths follow the process's current folder, so the workspace is
 * entered after the updater is built and before files are touched. Results are read back from
 * disk, the update log and action signals.
 */
#include "checkforupdate/IUpdater.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "util/IMainWindow.h"

#include "support/InstallerProbe.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes missing parent folders first, since QFile does not, so one call for W + "/a/.DS_Store"
// also creates the folder a. A file already there is overwritten.
void installerTouch(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

// A file that cannot be opened reads as empty, so a match with non-empty text also proves that the
// file exists.
QByteArray installerRead(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

class InstallerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        workspace = std::make_unique<InstallerWorkspace>();
        updater = std::make_unique<InstallerProbe>(&actions, &variables, nullptr);
        // Comes after the updater's construction, which itself changes the current folder; entered
        // earlier, the workspace would be left again and relative paths would miss it.
        ASSERT_TRUE(workspace->enter());
        W = workspace->path();
    }
    void TearDown() override
    {
        updater.reset();
        workspace.reset();
    }

    QuorixVariables variables;
    ActionList actions{&variables};
    std::unique_ptr<InstallerWorkspace> workspace;
    std::unique_ptr<InstallerProbe> updater;
    QString W;
};

} // namespace

TEST(InstallerConstruction, MovesToTheFolderHoldingTheBundleAndNamesTheVersionFolders)
{
    InstallerWorkspace workspace;
    QuorixVariables variables;
    ActionList actions(&variables);
    InstallerProbe updater(&actions, &variables, nullptr);
    EXPECT_EQ(QDir::currentPath(), workingFolderFromAppDir(QCoreApplication::applicationDirPath()));
    ASSERT_TRUE(workspace.enter());
    const QString W = workspace.path();
    // The updater was built before the workspace was entered, yet its paths start with W: they
    // follow the folder that is current at the time of the call.
    EXPECT_EQ(updater.oldVersionPath("Quorix Duruv.app"), W + "/Archive/Version_8.1.0_b17/Quorix Duruv.app");
    EXPECT_EQ(updater.newVersionPath("x"), W + "/Archive/newVersion/x");
    EXPECT_EQ(IUpdater::UPDATE_QUORIX_DURUV_ZIP_FILENAME_KEY_PART, QStringLiteral("update-quorix-cloud"));
}

TEST_F(InstallerTest, UpdateLogIsWrittenOnlyWhenItExists)
{
    myMessageHandler(QtDebugMsg, QMessageLogContext(), "lost");
    EXPECT_FALSE(workspace->exists("logdump.txt"));

    workspace->createUpdateLog();
    const struct
    {
        QtMsgType type;
        const char *line;
    } cases[] = {
        {QtDebugMsg, "Debug: a"},       {QtInfoMsg, "Info: a"}, {QtWarningMsg, "Warning: a"},
        {QtCriticalMsg, "Critical: a"}, {QtMsgType(7), ""}, // no such type, yet within the enum's range
    };
    QByteArray expected;
    for (const auto &c : cases) {
        myMessageHandler(c.type, QMessageLogContext(), "a");
        // Messages are appended, each with a newline. The unknown type 7 loses its text but still
        // adds an empty line, so the file ends in "Critical: a\n\n".
        expected += QByteArray(c.line) + '\n';
    }
    EXPECT_EQ(installerRead(W + "/logdump.txt"), expected);
}

TEST_F(InstallerTest, EmptyDirRemovesDsStoreButStopsAtOtherHiddenEntries)
{
    workspace->createUpdateLog();
    installerTouch(W + "/a/.DS_Store");
    QDir onlyDsStore(W + "/a");
    EXPECT_TRUE(IUpdater::emptyDir(onlyDsStore));
    EXPECT_FALSE(workspace->exists("a/.DS_Store"));
    EXPECT_TRUE(workspace->exists("a"));
    EXPECT_EQ(workspace->updateLog(), QStringList{"IUpdater::emptyDir() " + W + "/a/.DS_Store.remove()=1"});

    installerTouch(W + "/b/sub/.hidden");
    QDir withHidden(W + "/b");
    // The hidden file sits one level down, so the failure in sub has to reach the result for b.
    EXPECT_FALSE(IUpdater::emptyDir(withHidden));
    EXPECT_TRUE(workspace->exists("b/sub/.hidden"));
}

TEST_F(InstallerTest, EmptyDirEmptiesNestedFoldersAndRemovesLinksWithoutFollowingThem)
{
    installerTouch(W + "/outside/keep.txt");
    installerTouch(W + "/c/Zeta/deep/file");
    installerTouch(W + "/c/alpha.txt");
    // Following this link while emptying c would delete keep.txt.
    ASSERT_TRUE(QFile::link(W + "/outside", W + "/c/linkToOutside"));
    // The target does not exist, so QFile::exists() answers false for this link although there is
    // an entry to remove.
    ASSERT_TRUE(QFile::link(W + "/gone", W + "/c/brokenLink"));
    QDir dir(W + "/c");
    EXPECT_TRUE(IUpdater::emptyDir(dir));
    // QDir::System makes the listing include broken links; without it a leftover brokenLink would
    // go unnoticed.
    EXPECT_TRUE(
        QDir(W + "/c").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_TRUE(workspace->exists("outside/keep.txt"));
}

TEST_F(InstallerTest, PrepareFoldersBuildsTheArchiveAndTheFlag)
{
    EXPECT_FALSE(updater->updating());
    // Leftovers that prepareFolders() has to clear: afterwards newVersion holds its marker alone
    // and the old-version folder nothing.
    installerTouch(W + "/Archive/Version_8.1.0_b17/leftover/file");
    installerTouch(W + "/Archive/newVersion/old-unpacked");

    EXPECT_TRUE(updater->prepareFolders());
    EXPECT_TRUE(updater->updating());
    EXPECT_EQ(installerRead(W + "/updateFlag"), "flag update file\n");
    EXPECT_EQ(installerRead(W + "/Archive/newVersion/deleteAfter"), "flag delete folder\n");
    EXPECT_EQ(QDir(W + "/Archive/newVersion").entryList(QDir::Files), QStringList{"deleteAfter"});
    EXPECT_TRUE(QDir(W + "/Archive/Version_8.1.0_b17").isEmpty());

    // Without archiving, the old-version folder gets the deleteAfter marker too, the one by which
    // postInstallation() picks folders to delete.
    updater->setArchive(false);
    EXPECT_TRUE(updater->prepareFolders());
    EXPECT_EQ(installerRead(W + "/Archive/Version_8.1.0_b17/deleteAfter"), "flag delete folder\n");
}

TEST_F(InstallerTest, PrepareFoldersReportsAFolderItCannotMakeButStillWritesTheFlag)
{
    // A plain file of that name keeps the folder from being created. The flag lies directly in W,
    // so it can still be written.
    installerTouch(W + "/Archive", "a file where the folder belongs");
    EXPECT_FALSE(updater->prepareFolders());
    EXPECT_TRUE(updater->updating());
}

TEST_F(InstallerTest, RollbackPrepareFoldersRemovesThisUpdatesFoldersOnly)
{
    ASSERT_TRUE(updater->prepareFolders());
    EXPECT_TRUE(updater->rollback_prepareFolders());
    EXPECT_FALSE(workspace->exists("Archive"));
    // Kept, so the next start's clean-up removes the downloaded package.
    EXPECT_TRUE(workspace->exists("updateFlag"));

    installerTouch(W + "/Archive/Version_8.0.0_b3/Quorix Duruv.app/x");
    ASSERT_TRUE(updater->prepareFolders());
    EXPECT_TRUE(updater->rollback_prepareFolders());
    EXPECT_EQ(QDir(W + "/Archive").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Version_8.0.0_b3"});

    // The old-version folder still holds the application: it cannot go.
    ASSERT_TRUE(updater->prepareFolders());
    // Added after prepareFolders(), which would have emptied this folder.
    installerTouch(W + "/Archive/Version_8.1.0_b17/Quorix Duruv.app/y");
    EXPECT_FALSE(updater->rollback_prepareFolders());
    // Failing on the old-version folder does not keep newVersion from being removed.
    EXPECT_FALSE(workspace->exists("Archive/newVersion"));
}

TEST_F(InstallerTest, RollbackUnzipEmptiesTheNewVersionFolderAndKeepsIt)
{
    EXPECT_FALSE(updater->rollback_unzip());
    ASSERT_TRUE(updater->prepareFolders());
    installerTouch(W + "/Archive/newVersion/Quorix Duruv.app/Contents/Info.plist");
    EXPECT_TRUE(updater->rollback_unzip());
    // The deleteAfter marker written by prepareFolders() is gone too.
    EXPECT_TRUE(QDir(W + "/Archive/newVersion").isEmpty());
}

TEST_F(InstallerTest, PostInstallationCleansUpAndTrashesTheArchive)
{
    installerTouch(W + "/Archive/Version_8.1.0_b17/Quorix Duruv.app/x");
    installerTouch(W + "/Archive/Version_8.0.0_b3/deleteAfter");
    installerTouch(W + "/Archive/newVersion/deleteAfter");
    installerTouch(W + "/Archive/newVersion/Quorix Duruv.app/y");
    // A marked folder reached through a link is not the archive's to delete.
    installerTouch(W + "/outside/deleteAfter");
    installerTouch(W + "/outside/keep.txt");
    ASSERT_TRUE(QFile::link(W + "/outside", W + "/Archive/linked"));
    // Removal needs both the prefix update-quorix-cloud and a package ending, which the first name
    // and the -6.zip have. Update-Quorix-Duruv.zip and notes.zip lack the prefix, and -7.txt has
    // the wrong ending.
    const QStringList packages{"update-quorix-cloud-5-latest-mac.tar.gz", "Update-Quorix-Duruv.zip", "notes.zip",
                               "update-quorix-cloud-6.zip", "update-quorix-cloud-7.txt"};
    for (const QString &name : packages)
        installerTouch(W + "/" + name);
    installerTouch(W + "/updateFlag");
    QAction done;
    QSignalSpy doneSpy(&done, &QAction::triggered);
    updater->registerCallbackPostInstall(&done);

    updater->postInstallation();

    // The probe only notes the trashed path, so Archive is still on disk to list. Sorting by name
    // puts upper case first, hence Version before linked.
    EXPECT_EQ(QDir(W + "/Archive").entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Version_8.1.0_b17", "linked"}));
    EXPECT_TRUE(workspace->exists("outside/keep.txt"));
    EXPECT_EQ(updater->trashed, QStringList{W + "/Archive"});
    EXPECT_EQ(QDir(W).entryList(QDir::Files, QDir::Name).join(" "),
              "Update-Quorix-Duruv.zip notes.zip update-quorix-cloud-7.txt");
    EXPECT_EQ(doneSpy.count(), 1);
}

TEST_F(InstallerTest, PostInstallationWithoutArchiveTrashesNothing)
{
    updater->postInstallation();
    EXPECT_TRUE(updater->trashed.isEmpty());
}

TEST_F(InstallerTest, RunWithEveryStepPassingLogsThirteenStepsAndQuits)
{
    workspace->createUpdateLog();
    QSignalSpy quitSpy(actions.actionList.value(ActionList::quitApplication), &QAction::triggered);
    InstallerDialogAnswerer answerer;

    updater->run();

    EXPECT_TRUE(answerer.shown.isEmpty());
    QStringList expected;
    // Steps count from 0, so 0 to 12 gives thirteen lines, one for each name in calls below.
    for (int i = 0; i <= 12; ++i)
        expected << QStringLiteral("IUpdater::run()--stepNumber=%1, returnValue=1").arg(i);
    expected << "IUpdater::run()--needRollback=0";
    EXPECT_EQ(workspace->updateLogMatching("IUpdater::run()"), expected);
    // The order matters: the four renameOld steps finish before the first renameNew one, and the
    // new instance is launched before this one closes.
    EXPECT_EQ(updater->calls,
              (QStringList{"prepareFolders", "unzip", "renameOld_Libs", "renameOld_quorix",
                           "renameOld_ResourcesContents", "renameOld_mainFolderContents", "renameNew_Libs",
                           "renameNew_quorix", "renameNew_ResourcesContents", "renameNew_mainFolderContents",
                           "additionalWork", "launchNewInstance", "closeInstance"}));
    EXPECT_TRUE(workspace->updateLog().contains("IUpdater::renameOld_mainFolderContents()--return=1"));
    EXPECT_TRUE(workspace->updateLog().contains("IUpdater::closeInstance()--return=true"));
    EXPECT_EQ(quitSpy.count(), 1);
}

TEST_F(InstallerTest, LaunchAndCloseAlwaysClosesAndAnswersBoth)
{
    QSignalSpy quitSpy(actions.actionList.value(ActionList::quitApplication), &QAction::triggered);
    updater->failing = {"launchNewInstance"};
    EXPECT_FALSE(updater->launchNewInstanceWithElevatedPrivilegeAndCloseRunningInstance());
    // The close step runs even though the launch failed. The joint result needs both to succeed,
    // so a failed launch and a good close give false.
    EXPECT_EQ(updater->calls, (QStringList{"launchNewInstance", "closeInstance"}));
    EXPECT_EQ(quitSpy.count(), 1);

    updater->failing.clear();
    EXPECT_TRUE(updater->launchNewInstanceWithElevatedPrivilegeAndCloseRunningInstance());
}
