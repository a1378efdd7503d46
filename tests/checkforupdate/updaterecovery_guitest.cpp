// The update windows after an attempt that went wrong: the offer gives its
// choices back once a download fails or an installation is rolled back, and
// the no-connection window ignores a check that answers after it was closed.

#include "api/clsVellConnectionManager.h"
#include "checkforupdate/NoConnection.h"
#include "checkforupdate/UpdateDownloadManager.h"
#include "checkforupdate/UpdaterGUI.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "support/DeferredDeletes.h"
#include "support/FakeMainWindow.h"
#include "support/InstallerProbe.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/UpdateCheckAim.h"
#include "support/UpdateOfferRecorders.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudUpdate.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace {

using testcloud::TestCloud;
using testcloud::TestCloudReply;
using testcloud::TestCloudUpdate;

const char *const kRecoveryButtons[] = {"skipButton", "remindButton", "downloadButton"};

QPushButton *recoveryButton(QWidget &window, const char *name)
{
    return window.findChild<QPushButton *>(QString::fromLatin1(name));
}

// The three choices as "<name>=<enabled> ...", so a failure names the button.
std::string recoveryChoices(QWidget &window)
{
    QStringList out;
    for (const char *name : kRecoveryButtons) {
        QPushButton *b = recoveryButton(window, name);
        out << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(b ? int(b->isEnabled()) : -1);
    }
    return out.join(QLatin1Char(' ')).toStdString();
}

std::string recoveryChoicesAll(bool enabled)
{
    QStringList out;
    for (const char *name : kRecoveryButtons)
        out << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(int(enabled));
    return out.join(QLatin1Char(' ')).toStdString();
}

// ------------------------------------------------------- failed download

const std::string kRecoveryFolderPath = "/artifactory/app-downloads/";
const std::string kRecoveryPackagePath = kRecoveryFolderPath + "update-quorix-cloud-5-latest-mac.tar.gz";

class UpdateRecoveryDownload : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousFolder = QDir::currentPath();
        previousTargetDirectory = UpdaterGUI::DEFAULT_TARGET_DIRECTORY;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        // No direct package URL in the offer: the package folder is the default
        // one, over TLS as every package.
        UpdaterGUI::DEFAULT_TARGET_DIRECTORY = QString::fromStdString(cloud.tlsBaseUrl() + kRecoveryFolderPath);
        QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
        trusting.addCaCertificates(QSslCertificate::fromPath(QString::fromStdString(TestCloud::caCertificatePath())));
        QSslConfiguration::setDefaultConfiguration(trusting);
        actions.createActions();
        mainWindow.m_updateState = 4;
        updater = std::make_unique<UpdateOfferRecordingUpdater>(&actions, &variables);
        downloader = std::make_unique<UpdateDownloadManager>(updater.get(), &variables);
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        window = std::make_unique<UpdaterGUI>(&mainWindow, nullptr, updater.get(), downloader.get(), &variables,
                                              &actions, nullptr);
    }

    void TearDown() override
    {
        QSslConfiguration::setDefaultConfiguration(previousSsl);
        window.reset();
        downloader.reset();
        updater.reset();
        flushDeferredDeletes();
        cloud.stop();
        UpdaterGUI::DEFAULT_TARGET_DIRECTORY = previousTargetDirectory;
        QDir::setCurrent(previousFolder);
    }

    size_t gets() const { return cloud.requests("GET", kRecoveryPackagePath).size(); }

    QString previousFolder;
    QString previousTargetDirectory;
    QSslConfiguration previousSsl = QSslConfiguration::defaultConfiguration();
    QTemporaryDir folder;
    TestCloud cloud;
    QuorixVariables variables;
    ActionList actions{&variables};
    FakeMainWindow mainWindow;
    std::unique_ptr<UpdateOfferRecordingUpdater> updater;
    std::unique_ptr<UpdateDownloadManager> downloader;
    std::unique_ptr<UpdaterGUI> window;
};

TEST_F(UpdateRecoveryDownload, FailedDownloadGivesTheChoicesBackAndInstallTriesAgain)
{
    QPushButton *install = recoveryButton(*window, "downloadButton");
    ASSERT_NE(install, nullptr);
    ASSERT_EQ(install->text(), QStringLiteral("Install and Restart"));

    const struct
    {
        const char *name;
        TestCloudReply reply;
        bool folderGone; // the package file cannot be created
    } rows[] = {
        {"http 404", TestCloudReply::text(404, "no such package"), false},
        {"package cannot be created", TestCloudReply{200, "application/octet-stream", "package", {}}, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        cloud.clearRequests();
        cloud.setReply("GET", kRecoveryPackagePath, row.reply);
        if (row.folderGone) {
            ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("gone")));
            ASSERT_TRUE(QDir::setCurrent(folder.filePath(QStringLiteral("gone"))));
            ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("gone")));
        }
        updater->cleanups = 0;
        LogCapture log;
        const auto failedTimes = [&] {
            return row.folderGone ? int(log.lines().filter(QStringLiteral("cannot create")).size()) : updater->cleanups;
        };

        install->click();
        EXPECT_EQ(recoveryChoices(*window), recoveryChoicesAll(false));
        ASSERT_TRUE(waitUntil([&] { return failedTimes() == 1; }));
        EXPECT_EQ(recoveryChoices(*window), recoveryChoicesAll(true));

        // Install and Restart asks for the package again.
        install->click();
        ASSERT_TRUE(waitUntil([&] { return failedTimes() == 2; }));
        EXPECT_EQ(gets(), 2u);
        EXPECT_EQ(updater->runs, 0);
        EXPECT_EQ(recoveryChoices(*window), recoveryChoicesAll(true));
        flushDeferredDeletes();
    }
}

TEST_F(UpdateRecoveryDownload, AFailedDownloadSaysWhatFailedAndWhatTheInstructorCanDo)
{
    const QString network = QStringLiteral("The update could not be downloaded. Check your internet connection, then "
                                           "choose Install and Restart to try again");
    const QString notSaved = QStringLiteral("The update could not be saved in the folder that holds Quorix Duruv. "
                                            "Make sure that folder can be written and the disk has room, then "
                                            "choose Install and Restart to try again");
    const QString noPackage = QStringLiteral("The update server did not send a package that can be installed. "
                                             "Choose Install and Restart to try again later");
    const QString remind = QStringLiteral(", or Remind Me Later to go on with this version.");
    const QString quit = QStringLiteral(", or Quit.");
    const TestCloudReply package{200, "application/octet-stream", "package", {}};
    const struct
    {
        const char *name;
        int updateState; // 1 required, 4 optional
        std::optional<testcloud::TestCloudFault> fault;
        TestCloudReply reply;
        bool folderGone; // the package file cannot be created
        qint64 maxPackageBytes;
        QString told;
    } rows[] = {
        {"http 404", 4, {}, TestCloudReply::text(404, "no such package"), false, 0, network + remind},
        {"http 503 of a required update", 1, {}, TestCloudReply::text(503, "busy"), false, 0, network + quit},
        {"dropped connection", 4, testcloud::TestCloudFault::dropConnection(), package, false, 0, network + remind},
        {"package cannot be created", 4, {}, package, true, 0, notSaved + remind},
        {"package larger than the limit", 1, {}, package, false, 3, noPackage + quit},
    };
    QPushButton *install = recoveryButton(*window, "downloadButton");
    QPushButton *remindButton = recoveryButton(*window, "remindButton");
    ASSERT_TRUE(install && remindButton);
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        mainWindow.m_updateState = row.updateState;
        window->showUI(QByteArray(), QString(), false);
        QLabel *told = window->findChild<QLabel *>(QStringLiteral("downloadFailure"));
        ASSERT_NE(told, nullptr);
        EXPECT_FALSE(told->isVisible()) << "told before anything failed";
        cloud.clearScripts("GET", kRecoveryPackagePath);
        cloud.setReply("GET", kRecoveryPackagePath, row.reply);
        if (row.fault)
            cloud.setFault("GET", kRecoveryPackagePath, *row.fault);
        if (row.folderGone) {
            ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("gone")));
            ASSERT_TRUE(QDir::setCurrent(folder.filePath(QStringLiteral("gone"))));
            ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("gone")));
        }
        downloader->setMaxPackageBytes(row.maxPackageBytes > 0 ? row.maxPackageBytes
                                                               : UpdateDownloadManager::MAX_PACKAGE_BYTES);

        install->click();
        ASSERT_TRUE(waitUntil([&] { return install->isEnabled(); }));
        EXPECT_TRUE(told->isVisible());
        EXPECT_EQ(told->text(), row.told);
        EXPECT_TRUE(told->text().contains(remindButton->text())) << "names a choice the offer does not show";
        EXPECT_EQ(recoveryChoices(*window), recoveryChoicesAll(true));
        EXPECT_EQ(updater->runs, 0);

        // A new attempt clears what the last one said.
        install->click();
        EXPECT_FALSE(told->isVisible());
        ASSERT_TRUE(waitUntil([&] { return install->isEnabled(); }));
        EXPECT_EQ(told->text(), row.told);
        flushDeferredDeletes();
    }
    downloader->setMaxPackageBytes(UpdateDownloadManager::MAX_PACKAGE_BYTES);
}

// ------------------------------------------------ rolled-back installation

TEST(UpdateRecoveryInstall, RolledBackInstallationGivesTheChoicesBack)
{
    const QString warning = QStringLiteral("UpdateFailWarning");
    const QString critical = QStringLiteral("UpdateFailCritical");
    const struct
    {
        const char *name;
        QSet<QString> failing; // the refused package fails the unpacking step
        QList<bool> answers;
        QStringList dialogs;
    } rows[] = {
        {"package refused, user tries again", {"unzip"}, {true}, {warning}},
        {"package refused, user cancels", {"unzip"}, {false}, {warning}},
        {"restore fails, user gives up", {"unzip", "rollback_prepareFolders"}, {false}, {critical}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        InstallerWorkspace workspace;
        QuorixVariables variables;
        ActionList actions(&variables);
        actions.createActions();
        FakeMainWindow mainWindow;
        mainWindow.m_updateState = 4;
        InstallerProbe updater(&actions, &variables, nullptr);
        UpdateOfferRecordingDownloader downloader(&updater, &variables);
        ASSERT_TRUE(workspace.enter());
        UpdaterGUI window(&mainWindow, nullptr, &updater, &downloader, &variables, &actions, nullptr);
        QPushButton *install = recoveryButton(window, "downloadButton");
        ASSERT_NE(install, nullptr);
        ASSERT_EQ(install->text(), QStringLiteral("Install and Restart"));
        QSignalSpy quitSpy(actions.actionList.value(ActionList::quitApplication), &QAction::triggered);
        updater.failing = row.failing;

        install->click();
        ASSERT_EQ(downloader.starts, 1);
        EXPECT_EQ(recoveryChoices(window), recoveryChoicesAll(false));
        {
            // What the downloader does once the package is written.
            InstallerDialogAnswerer answerer(row.answers);
            updater.run();
            EXPECT_EQ(answerer.shown, row.dialogs);
        }
        EXPECT_EQ(recoveryChoices(window), recoveryChoicesAll(true));
        EXPECT_EQ(quitSpy.count(), 0);

        install->click();
        EXPECT_EQ(downloader.starts, 2);
    }
}

// ------------------------------------------- no-connection late answer

const std::string kRecoveryClientId = "0f6c2a9d-3b1e-4d7a-8c5f-6e2b9a1d4c70";

// Holds the update service's answer until the test opens it, so the window
// can be closed while the check is certainly still waiting.
struct RecoveryCheckGate
{
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false;
    bool open = false;

    void arriveAndWait()
    {
        std::unique_lock lock(mutex);
        arrived = true;
        changed.wait_for(lock, std::chrono::milliseconds(kWaitMs), [this] { return open; });
    }
    void release()
    {
        {
            std::lock_guard lock(mutex);
            open = true;
        }
        changed.notify_all();
    }
    bool hasArrived()
    {
        std::lock_guard lock(mutex);
        return arrived;
    }
};

class NoConnectionLateAnswer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestCloudUpdate::Release release;
        release.version = "8.1.0";
        release.supportState = "SUPPORTED";
        release.updateCheckTypes = {"LAUNCH"};
        const std::string body = TestCloudUpdate::detailsDocument(release);
        std::shared_ptr<RecoveryCheckGate> held = gate;
        cloud.addRoute("POST", TestCloudUpdate::CHECK_FOR_UPDATE_POST,
                       [held, body](const testcloud::TestCloudRequest &) {
                           held->arriveAndWait();
                           return TestCloudReply::json(200, body);
                       });
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        aim.emplace(cloud.baseUrl(), kRecoveryClientId);
        manager = std::make_unique<clsVellConnectionManager>(&variables);
        manager->setUpdateCheckTimeout(kWaitMs);
        mainWindow.m_connectionManager = manager.get();
        mainWindow.m_updateState = -1;
    }

    void TearDown() override
    {
        gate->release();
        manager.reset();
        cloud.stop();
        aim.reset();
    }

    std::shared_ptr<RecoveryCheckGate> gate = std::make_shared<RecoveryCheckGate>();
    TestCloud cloud;
    QuorixVariables variables;
    std::unique_ptr<clsVellConnectionManager> manager;
    FakeMainWindow mainWindow;
    std::optional<UpdateCheckAim> aim;
};

TEST_F(NoConnectionLateAnswer, AnswerAfterTheWindowClosedChangesNothing)
{
    const struct
    {
        const char *name;
        bool close;
        bool destroy;
    } rows[] = {
        {"window still open", false, false},
        {"window closed", true, false},
        {"window closed and deleted", true, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        {
            std::lock_guard lock(gate->mutex);
            gate->arrived = false;
            gate->open = false;
        }
        mainWindow.calls.clear();
        mainWindow.m_updateState = -1;
        auto window = std::make_unique<NoConnection>(nullptr, nullptr);
        window->showUI(&mainWindow, &variables, nullptr, true, false);
        QPushButton *tryAgain = recoveryButton(*window, "tryAgainPushButton");
        ASSERT_NE(tryAgain, nullptr);
        int closedSignals = 0;
        QObject::connect(window.get(), &NoConnection::on_closed, [&closedSignals] { ++closedSignals; });
        QSignalSpy answered(manager.get(), &clsVellConnectionManager::on_updateResponseReceived);

        // While the check waits for its answer, the user closes the window.
        QTimer watcher;
        watcher.setInterval(5);
        QObject::connect(&watcher, &QTimer::timeout, [&] {
            if (!gate->hasArrived())
                return;
            watcher.stop();
            if (row.close)
                window->close();
            if (row.destroy)
                window.reset();
            gate->release();
        });
        watcher.start();
        tryAgain->click();
        watcher.stop();

        ASSERT_TRUE(gate->hasArrived());
        EXPECT_EQ(answered.count(), 1);
        if (!row.close) {
            EXPECT_NE(mainWindow.m_updateState, -1);
            EXPECT_EQ(closedSignals, 1);
            EXPECT_FALSE(window->isVisible());
            EXPECT_TRUE(mainWindow.calls.isEmpty()) << mainWindow.calls.join(", ").toStdString();
            continue;
        }
        EXPECT_EQ(mainWindow.m_updateState, -1);
        EXPECT_EQ(closedSignals, 0);
        EXPECT_EQ(mainWindow.calls, QStringList{QStringLiteral("handleCloseApplication")});
        if (window) {
            EXPECT_FALSE(window->isVisible());
        }
    }
}

} // namespace
