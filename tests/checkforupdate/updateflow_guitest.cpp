// The whole update as start-up wires it: the offer window, the downloader
// fetching a real package from the loopback cloud, the installer unpacking it
// with tar, checking its signature, moving the bundles and starting the new
// one, then the new instance's clean-up.

#include "api/clsVellConnectionManager.h"
#include "checkforupdate/UpdateDownloadManager.h"
#include "checkforupdate/UpdaterGUI.h"
#include "checkforupdate/UpdaterMac.h"
#include "config/AppSettings.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "platforms/IAppLauncher.h"
#include "platforms/ICodeSignature.h"
#include "platforms/LinuxAppLauncher.h"
#include "platforms/LinuxCodeSignature.h"
#include "ui/mainwindow/clsVellSplash.h"

#include "support/UpdateCheckAim.h"
#include "support/BundleSigner.h"
#include "support/DeferredDeletes.h"
#include "support/FakeController.h"
#include "support/FakeMainWindow.h"
#include "support/InstallerProbe.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudUpdate.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace {

using UpdateFlowVCM = clsVellConnectionManager;

const std::string kUpdateFlowClientId = "3c9e2b71-5d4a-4f0e-8b6c-1a7d9e2f4b05";
const std::string kUpdateFlowPackagePath = "/artifactory/app-downloads/update-quorix-cloud-8.2.0-mac.tar.gz";
// The whole flow runs tar, a TLS download and a started process.
constexpr int kUpdateFlowWaitMs = 60000;

// The system's signature check, noting who could reach into the folder the
// bundle was unpacked into while it was being checked.
class UnpackFolderNotingSignature : public ICodeSignature
{
public:
    Verdict checkBundle(const QString &bundlePath, const QString &runningBundlePath) override
    {
        folderPermissions = QFileInfo(QFileInfo(bundlePath).absolutePath()).permissions();
        ++checks;
        return system.checkBundle(bundlePath, runningBundlePath);
    }

    LinuxCodeSignature system;
    QFileDevice::Permissions folderPermissions;
    int checks = 0;
};

class UpdateFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ICodeSignature::setInstance(nullptr);
        IAppLauncher::setInstance(nullptr);
        ASSERT_NE(dynamic_cast<LinuxCodeSignature *>(ICodeSignature::instance()), nullptr);
        ASSERT_NE(dynamic_cast<LinuxAppLauncher *>(IAppLauncher::instance()), nullptr);
        ASSERT_TRUE(staging.isValid());

        update.install(cloud.router(), cloud.auth());
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        aim.emplace(cloud.baseUrl(), kUpdateFlowClientId);
        connection = std::make_unique<UpdateFlowVCM>(&variables);
        connection->setUpdateCheckTimeout(20000);
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificates(
            QSslCertificate::fromPath(QString::fromStdString(testcloud::TestCloud::caCertificatePath())));
        QSslConfiguration::setDefaultConfiguration(trusting);

        actions.createActions();
        settings.clear();
        mainWindow.m_connectionManager = connection.get();
        mainWindow.m_controller = &controller;

        updater = std::make_unique<UpdaterMac>(&actions, &variables);
        downloader = std::make_unique<UpdateDownloadManager>(updater.get(), &variables);
        // Both moved the current folder above the test executable.
        ASSERT_TRUE(workspace.enter());
        W = workspace.path();
        workspace.createUpdateLog();
        exe = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        BundleSigner::makeBundle(W + "/" + bundle, exe, "8.1.0");
        team.signBundle(W + "/" + bundle);
    }

    void TearDown() override
    {
        window.reset();
        downloader.reset();
        updater.reset();
        flushDeferredDeletes();
        connection.reset();
        cloud.stop();
        QSslConfiguration::setDefaultConfiguration(previousSsl);
        aim.reset();
        settings.clear();
    }

    // The cloud serves a package, made with tar, of a bundle of that version
    // that the signer signed, without its last cutBytes; addToBundle adds to
    // the bundle before it is signed.
    void servePackageSignedBy(const BundleSigner &signer, const QByteArray &bundleVersion = "8.2.0", int cutBytes = 0,
                              const std::function<void(const QString &)> &addToBundle = {})
    {
        const QString newBundle = staging.filePath(bundle);
        BundleSigner::makeBundle(newBundle, exe, bundleVersion);
        if (addToBundle)
            addToBundle(newBundle);
        signer.signBundle(newBundle);
        newExecutable = BundleSigner::readFile(newBundle + "/Contents/MacOS/" + exe);
        ASSERT_EQ(QProcess::execute("tar", {"-czf", staging.filePath(package), "-C", staging.path(), bundle}), 0);
        const QByteArray bytes = BundleSigner::readFile(staging.filePath(package)).chopped(cutBytes);
        ASSERT_FALSE(bytes.isEmpty());
        cloud.setReply("GET", kUpdateFlowPackagePath,
                       testcloud::TestCloudReply{200, "application/octet-stream", bytes.toStdString(), {}});
    }

    // The launch check finds 8.2.0 (optional) with the package's URL (and
    // the query a signed download carries); the offer shows it and Install
    // and Restart is clicked.
    void offerAndInstall(const std::string &query = std::string())
    {
        testcloud::TestCloudUpdate::Release release;
        release.version = "8.2.0";
        release.released = "2026-11-02";
        release.supportState = "SUPPORTED";
        release.title = "Quorix Duruv 8.2.0";
        release.description = "Faster polls";
        release.releaseNotesUrl = "https://notes.example/8.2.0";
        release.macDownloadUrl = cloud.tlsBaseUrl() + kUpdateFlowPackagePath + query;
        release.webDownloadUrl = "https://www.quorix.example/download";
        release.updateCheckTypes = {"LAUNCH"};
        update.setRelease(release);
        QString caption;
        QString description;
        mainWindow.m_updateState =
            connection->handleRequestUpdateInfo(&variables, &settings, false, false, {}, caption, description);
        ASSERT_EQ(mainWindow.m_updateState, 4);

        window = std::make_unique<UpdaterGUI>(&mainWindow, &splash, updater.get(), downloader.get(), &variables,
                                              &actions, &settings);
        window->showUI(QByteArray(), connection->updateInfo().notesURL, false);
        auto *install = window->findChild<QPushButton *>("downloadButton");
        ASSERT_NE(install, nullptr);
        ASSERT_EQ(install->text(), QStringLiteral("Install and Restart"));
        install->click();
    }

    // Install and Restart with the package served: the unpacking step
    // refuses it with the update-log line given (the warning is answered
    // Cancel inside the installer's run), everything is rolled back, the
    // running bundle is the old one and nothing was started.
    void installIsRefused(const QString &refusal)
    {
        const QByteArray oldExecutable = executableOf(W + "/" + bundle);
        QSignalSpy quitSpy(quitAction(), &QAction::triggered);
        InstallerDialogAnswerer answerer({false});

        offerAndInstall();
        ASSERT_TRUE(waitUntil([&] { return !answerer.shown.isEmpty(); }, kUpdateFlowWaitMs));

        EXPECT_EQ(answerer.shown, QStringList{"UpdateFailWarning"});
        EXPECT_EQ(cloud.requests("GET", kUpdateFlowPackagePath).size(), 1u);
        EXPECT_EQ(workspace.updateLogMatching("IUpdater::run()--"),
                  QStringList({"IUpdater::run()--stepNumber=0, returnValue=1",
                               "IUpdater::run()--stepNumber=1, returnValue=0", "IUpdater::run()--needRollback=1"}));
        EXPECT_EQ(workspace.updateLogMatching(refusal).size(), 1) << workspace.updateLog().join("\n").toStdString();
        EXPECT_EQ(executableOf(W + "/" + bundle), oldExecutable);
        EXPECT_EQ(version(W + "/" + bundle), "8.1.0");
        EXPECT_FALSE(workspace.exists("Archive/newVersion"));
        EXPECT_FALSE(workspace.exists("Archive"));
        EXPECT_TRUE(workspace.updateLogMatching("UpdaterMac::launchNewInstance").isEmpty());
        EXPECT_FALSE(workspace.exists("launched.txt"));
        EXPECT_EQ(quitSpy.count(), 0);
    }

    QByteArray version(const QString &bundlePath) const
    {
        return BundleSigner::readFile(bundlePath + "/Contents/Resources/version.txt");
    }
    QByteArray executableOf(const QString &bundlePath) const
    {
        return BundleSigner::readFile(bundlePath + "/Contents/MacOS/" + exe);
    }
    QAction *quitAction() { return actions.actionList.value(ActionList::quitApplication); }

    // First member: the process's current folder comes back last.
    InstallerWorkspace workspace;
    QTemporaryDir staging;
    QSslConfiguration previousSsl = QSslConfiguration::defaultConfiguration();
    testcloud::TestCloud cloud;
    std::optional<UpdateCheckAim> aim;
    testcloud::TestCloudUpdate update{kUpdateFlowClientId};
    QuorixVariables variables;
    std::unique_ptr<UpdateFlowVCM> connection;
    ActionList actions{&variables};
    AppSettings settings{QStringLiteral("QuorixTests"), QStringLiteral("updateflow")};
    clsVellSplash splash{&variables, QPixmap(40, 40), 'T'};
    FakeMainWindow mainWindow;
    FakeController controller;
    BundleSigner team;
    std::unique_ptr<UpdaterMac> updater;
    std::unique_ptr<UpdateDownloadManager> downloader;
    std::unique_ptr<UpdaterGUI> window;
    const QString bundle = QStringLiteral("Quorix Duruv.app");
    const QString package = QStringLiteral("update-quorix-cloud-8.2.0-mac.tar.gz");
    QString W;
    QString exe;
    QByteArray newExecutable;
};

TEST_F(UpdateFlow, InstallAndRestartReplacesTheBundleStartsItAndTheNewInstanceCleansUp)
{
    servePackageSignedBy(team);
    const QByteArray oldExecutable = executableOf(W + "/" + bundle);
    ASSERT_NE(oldExecutable, newExecutable);
    QSignalSpy quitSpy(quitAction(), &QAction::triggered);
    InstallerDialogAnswerer answerer;

    offerAndInstall();
    ASSERT_TRUE(waitUntil([&] { return quitSpy.count() > 0; }, kUpdateFlowWaitMs));

    const auto gets = cloud.requests("GET", kUpdateFlowPackagePath);
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].header("User-Agent"), "Quorix Duruv 8.1.0");
    EXPECT_TRUE(answerer.shown.isEmpty()) << answerer.shown.join(", ").toStdString();
    EXPECT_EQ(executableOf(W + "/" + bundle), newExecutable);
    EXPECT_EQ(version(W + "/" + bundle), "8.2.0");
    const QString oldBundle = W + "/Archive/Version_8.1.0_b17/" + bundle;
    EXPECT_EQ(executableOf(oldBundle), oldExecutable);
    EXPECT_EQ(version(oldBundle), "8.1.0");
    EXPECT_TRUE(workspace.exists("updateFlag"));
    EXPECT_TRUE(workspace.exists(package));

    // The new bundle's program runs on its own, in the working folder. It
    // writes its two lines one after the other: both are waited for.
    const QString marker = W + "/launched.txt";
    ASSERT_TRUE(waitUntil([&] { return BundleSigner::readFile(marker).count('\n') >= 2; }, kUpdateFlowWaitMs));
    EXPECT_EQ(BundleSigner::readFile(marker), W.toUtf8() + "\n8.2.0\n");

    QStringList expectedRun;
    for (int step = 0; step <= 12; ++step)
        expectedRun << QStringLiteral("IUpdater::run()--stepNumber=%1, returnValue=1").arg(step);
    expectedRun << "IUpdater::run()--needRollback=0";
    EXPECT_EQ(workspace.updateLogMatching("IUpdater::run()--"), expectedRun);
    EXPECT_EQ(quitSpy.count(), 1);

    // The new instance finds the update under way and cleans up after it.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/Trash/files";
    const QStringList trashBefore = QDir(trash).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    UpdaterMac next(&actions, &variables);
    ASSERT_TRUE(workspace.enter());
    ASSERT_TRUE(next.updating());
    next.postInstallation();
    EXPECT_FALSE(workspace.exists("updateFlag"));
    EXPECT_FALSE(workspace.exists(package));
    EXPECT_FALSE(workspace.exists("Archive"));
    EXPECT_FALSE(next.updating());
    EXPECT_EQ(version(W + "/" + bundle), "8.2.0");
    QStringList trashedNow = QDir(trash).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &old : trashBefore)
        trashedNow.removeAll(old);
    ASSERT_EQ(trashedNow.size(), 1);
    EXPECT_EQ(version(trash + "/" + trashedNow.first() + "/Version_8.1.0_b17/" + bundle), "8.1.0");
}

TEST_F(UpdateFlow, ASignedDownloadIsSavedUnderItsPathsFileNameAlone)
{
    BundleSigner otherTeam;
    servePackageSignedBy(otherTeam);
    InstallerDialogAnswerer answerer({false});

    offerAndInstall("?X-Amz-Credential=cred-Oscar-2291&X-Amz-Signature=sig-Papa-7746");
    // The package is saved, unpacked and refused; the warning is answered.
    ASSERT_TRUE(waitUntil([&] { return !answerer.shown.isEmpty(); }, kUpdateFlowWaitMs));

    const auto gets = cloud.requests("GET", kUpdateFlowPackagePath);
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].query, "X-Amz-Credential=cred-Oscar-2291&X-Amz-Signature=sig-Papa-7746")
        << "the download itself keeps its signature";
    EXPECT_TRUE(workspace.exists(package));
    const QStringList saved = QDir(W).entryList(QDir::Files);
    EXPECT_TRUE(saved.filter(QStringLiteral("sig-Papa-7746")).isEmpty()) << saved.join(", ").toStdString();
    EXPECT_TRUE(saved.filter(QStringLiteral("?")).isEmpty()) << saved.join(", ").toStdString();
}

TEST_F(UpdateFlow, APackageIsUnpackedWhereOnlyTheUserCanReachUntilItsSignatureIsChecked)
{
    BundleSigner otherTeam;
    servePackageSignedBy(otherTeam);
    UnpackFolderNotingSignature signature;
    ICodeSignature::setInstance(&signature);
    // The usual mask, under which a plain new folder is open to everyone.
    const mode_t previousMask = ::umask(022);
    InstallerDialogAnswerer answerer({false});

    offerAndInstall();
    const bool answered = waitUntil([&] { return !answerer.shown.isEmpty(); }, kUpdateFlowWaitMs);
    ::umask(previousMask);
    ICodeSignature::setInstance(nullptr);
    ASSERT_TRUE(answered);

    ASSERT_EQ(signature.checks, 1);
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    EXPECT_EQ(signature.folderPermissions & others, QFileDevice::Permissions())
        << std::hex << int(signature.folderPermissions);
    EXPECT_TRUE(signature.folderPermissions.testFlag(QFileDevice::ExeOwner));
    EXPECT_FALSE(workspace.exists("Archive/newVersion")) << "the refused bundle stayed";
}

TEST_F(UpdateFlow, PackageOfAnotherTeamIsRefusedRolledBackAndNothingStarts)
{
    BundleSigner otherTeam;
    servePackageSignedBy(otherTeam);
    installIsRefused("UpdaterMac::unzip()--code signature of " + W + "/Archive/newVersion/" + bundle + " refused");
}

// The team's own signature does not make a link that leads out of the
// bundle safe: b names its own folder, so esc climbs above the bundle.
TEST_F(UpdateFlow, SignedPackageWithALinkChainLeadingOutOfTheBundleIsRefused)
{
    servePackageSignedBy(team, "8.2.0", 0, [](const QString &newBundle) {
        ASSERT_TRUE(QFile::link(".", newBundle + "/Contents/b"));
        ASSERT_TRUE(QFile::link("b/b/b/../../../..", newBundle + "/Contents/esc"));
    });
    installIsRefused("UpdaterMac::unzip()--code signature of " + W + "/Archive/newVersion/" + bundle
                     + " refused: link does not resolve inside the bundle: Contents/esc");
}

// Packages the team signed that still must not replace the running 8.1.0.
TEST_F(UpdateFlow, SignedPackageThatTarCannotFinishOrThatIsOlderIsRefused)
{
    const struct
    {
        const char *name;
        QByteArray bundleVersion;
        int cutBytes;
        QString refusal;
    } rows[] = {
        // The gzip trailer is gone: tar unpacks the whole bundle, then fails.
        {"package cut short", "8.2.0", 8, "UpdaterMac::unzip()--tarProcess.exitCode=2, unzipCmd="},
        {"older version", "8.0.9", 0, "UpdaterMac::unzip()--version of the new bundle 8.0.9, running 8.1.0: refused"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(workspace.enter());
        workspace.createUpdateLog();
        cloud.clearRequests();
        servePackageSignedBy(team, row.bundleVersion, row.cutBytes);
        installIsRefused(row.refusal);
        window.reset();
        flushDeferredDeletes();
    }
}

} // namespace
