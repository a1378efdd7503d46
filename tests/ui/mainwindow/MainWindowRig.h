#pragma once
// A real MainWindow with the collaborators start-up gives it (identity, action
// table, base controller, no-connection and update windows, style sheet,
// application settings, feature-flag reader, network-error manager) against a
// loopback test cloud, in the test's private folders.
//
//     MainWindowRig rig;
//     ASSERT_TRUE(rig.start()) << rig.lastError();
//     rig.window->mainWindowInit();              // web view and sign-in
//     ASSERT_TRUE(rig.waitForPageLoad());        // the stand-in page is up
//
// Or derive a fixture from MainWindowRigTest, whose SetUp starts the rig.
//
// What the rig sets up:
// - the cloud serves the sign-in routes of its demo instructor, the update
//   check (answering "up to date" for this version) and a stand-in of the
//   instructor web application at "/" (page title kStandInTitle); add routes
//   or scripts on `cloud` before start() or at any time after;
// - the REST core's services, the update check and the web application's
//   server set 0 (MainWindow::g_webUrl) all point at the cloud; the
//   feature-flag reader has no flag service, so after flagAnswerTimeoutMs
//   (1 s unless changed before start()) it continues with its stored flags
//   and runs the window's launch update check (answered "up to date");
// - every static it changes is put back by the destructor, which also puts
//   back the process's current folder (the window's constructor moves it to
//   the folder three levels above the test executable);
// - the window is destroyed first, then deferred deletes are flushed, then the
//   collaborators go.
//
// The window's constructor runs in start(), so members a test wants changed
// before construction go through the static values the rig sets, not through
// the window.

#include "api/clsVellConnectionManager.h"
#include "checkforupdate/NoConnection.h"
#include "checkforupdate/UpdaterGUI.h"
#include "config/AppSettings.h"
#include "config/QuorixVariables.h"
#include "featureflags/ReadFeatureFlags.h"
#include "implementations/ActionList.h"
#include "implementations/Controller.h"
#include "implementations/StyleSheet.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/mainwindow/MainWindowForm.h"
#include "util/clsNetworkErrorManager.h"
#include "util/clsWebLoginAccessToken.h"

#include "support/DeferredDeletes.h"
#include "support/TestWait.h"
#include "support/UpdateCheckAim.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudUpdate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QNetworkProxy>
#include <QSignalSpy>
#include <QSslConfiguration>
#include <QWebEngineView>

#include <memory>
#include <optional>
#include <string>

class MainWindowRig
{
public:
    // The desktop client id the cloud's update check knows.
    static constexpr const char *kClientId = "6b1f0e2c-3a4d-4e5f-8a9b-0c1d2e3f4a5b";
    // Title of the stand-in page served at "/".
    static constexpr const char *kStandInTitle = "Sign In";

    MainWindowRig()
        : m_previousFolder(QDir::currentPath())
        , m_mainBranch(MainWindow::BRANCH_SELECTION)
        , m_webUrl(MainWindow::g_webUrl)
        , m_gatewayUrl(clsVellConnectionManager::g_gatewayUrl)
        , m_activityServiceUrl(clsVellConnectionManager::g_activityServiceUrl)
        , m_courseServiceUrl(clsVellConnectionManager::g_courseServiceUrl)
        , m_remoteServiceUrl(clsVellConnectionManager::g_remoteServiceUrl)
        , m_flagServiceUrl(ReadFeatureFlags::g_flagServiceUrl)
        , m_ssl(QSslConfiguration::defaultConfiguration())
    {
    }

    ~MainWindowRig()
    {
        if (window) {
            window->QMainWindow::hide();
            window.reset();
        }
        flushDeferredDeletes();
        featureFlags.reset();
        updater.reset();
        noConnection.reset();
        controller.reset();
        networkErrors.reset();
        flushDeferredDeletes();
        cloud.stop();
        aim.reset();
        MainWindow::BRANCH_SELECTION = m_mainBranch;
        MainWindow::g_webUrl = m_webUrl;
        clsVellConnectionManager::g_gatewayUrl = m_gatewayUrl;
        clsVellConnectionManager::g_activityServiceUrl = m_activityServiceUrl;
        clsVellConnectionManager::g_courseServiceUrl = m_courseServiceUrl;
        clsVellConnectionManager::g_remoteServiceUrl = m_remoteServiceUrl;
        ReadFeatureFlags::g_flagServiceUrl = m_flagServiceUrl;
        QSslConfiguration::setDefaultConfiguration(m_ssl);
        globalUpdaterRunningOnRequiredUpdate = false;
        QDir::setCurrent(m_previousFolder);
        // The window publishes each token it takes; none outlives the rig.
        clsWebLoginAccessToken::clear();
    }

    MainWindowRig(const MainWindowRig &) = delete;
    MainWindowRig &operator=(const MainWindowRig &) = delete;

    // Starts the cloud, points the services at it and constructs the window.
    // False, with lastError(), when a step fails.
    bool start()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        update.install(cloud.router(), cloud.auth());
        testcloud::TestCloudUpdate::Release current;
        current.version = variables.versionString.toStdString();
        current.released = "2026-10-01";
        current.supportState = "SUPPORTED";
        current.title = "Quorix Duruv " + current.version;
        current.updateCheckTypes = {"LAUNCH", "MANUAL"};
        update.setRelease(current);
        cloud.addRoute("GET", "/", [](const testcloud::TestCloudRequest &) {
            return testcloud::TestCloudReply{200,
                                             "text/html",
                                             std::string("<html><head><title>") + kStandInTitle
                                                 + "</title></head><body><p>stand-in</p></body></html>",
                                             {}};
        });
        if (!cloud.start()) {
            m_lastError = "test cloud did not start: " + cloud.lastError();
            return false;
        }
        aim.emplace(cloud.baseUrl(), kClientId);
        const QString base = QString::fromStdString(cloud.baseUrl());
        clsVellConnectionManager::g_gatewayUrl = clsVellConnectionManager::g_activityServiceUrl =
            clsVellConnectionManager::g_courseServiceUrl = clsVellConnectionManager::g_remoteServiceUrl = base;
        MainWindow::BRANCH_SELECTION = 0;
        MainWindow::g_webUrl = base;
        ReadFeatureFlags::g_flagServiceUrl.clear();

        actions.createActions();
        networkErrors = std::make_unique<clsNetworkErrorManager>();
        controller = std::make_unique<Controller>(&actions);
        noConnection = std::make_unique<NoConnection>(nullptr, &style);
        updater = std::make_unique<UpdaterGUI>(nullptr, nullptr, nullptr, nullptr, &variables, &actions, &appSettings);
        featureFlags = std::make_unique<ReadFeatureFlags>(&variables);
        featureFlags->setAnswerTimeout(flagAnswerTimeoutMs);
        window = std::make_unique<MainWindow>(qobject_cast<QApplication *>(QCoreApplication::instance()), nullptr,
                                              controller.get(), noConnection.get(), updater.get(), nullptr, &style,
                                              &actions, &variables, &appSettings, featureFlags.get(),
                                              QStringLiteral("/rig/quorix-duruv"));
        window->m_connectionManager->setUpdateCheckTimeout(kWaitMs);
        QObject::connect(webView(), &QWebEngineView::loadFinished, webView(), [this](bool ok) {
            ++loadsFinished;
            lastLoadOk = ok;
        });
        cloud.auth().setExpectedClientTag(
            clsVellConnectionManager::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        return true;
    }

    std::string lastError() const { return m_lastError; }

    // The visible web view of the window.
    QWebEngineView *webView() const { return window->ui->webEngineView; }

    // Waits until the web view has finished `count` loads since start() (the
    // window's own load-finished handling has run for them) and shows a page
    // titled `title`.
    bool waitForPageTitle(const QString &title, int count = 1, int timeoutMs = kWaitMs) const
    {
        return waitUntil([&] { return loadsFinished >= count && webView()->title() == title; }, timeoutMs);
    }
    // The first load of the stand-in page has finished.
    bool waitForPageLoad(int timeoutMs = kWaitMs) const
    {
        return waitForPageTitle(QString::fromLatin1(kStandInTitle), 1, timeoutMs);
    }

    // The launch update check has run (the feature-flag reader or the 20 s timer started it).
    bool waitForUpdateCheck(int timeoutMs = kWaitMs) const
    {
        return waitUntil([&] { return window->m_preUpdateInitContinueDone; }, timeoutMs);
    }

    // The stand-in web application's base address ("http://127.0.0.1:<port>").
    QString baseUrl() const { return QString::fromStdString(cloud.baseUrl()); }

    testcloud::TestCloud cloud;
    testcloud::TestCloudUpdate update{kClientId};
    std::optional<UpdateCheckAim> aim;
    QuorixVariables variables;
    ActionList actions{&variables};
    StyleSheet style;
    AppSettings appSettings{QStringLiteral("QuorixTests"), QStringLiteral("mainwindow-rig")};
    std::unique_ptr<clsNetworkErrorManager> networkErrors;
    std::unique_ptr<Controller> controller;
    std::unique_ptr<NoConnection> noConnection;
    std::unique_ptr<UpdaterGUI> updater;
    std::unique_ptr<ReadFeatureFlags> featureFlags;
    std::unique_ptr<MainWindow> window;
    // How long the feature-flag reader waits for its page before it runs the
    // launch update check; set before start().
    int flagAnswerTimeoutMs = 1000;
    // Loads of the web view that finished since start(), and the last one's flag.
    int loadsFinished = 0;
    bool lastLoadOk = false;

private:
    QString m_previousFolder;
    int m_mainBranch;
    QString m_webUrl;
    QString m_gatewayUrl;
    QString m_activityServiceUrl;
    QString m_courseServiceUrl;
    QString m_remoteServiceUrl;
    QString m_flagServiceUrl;
    QSslConfiguration m_ssl;
    std::string m_lastError;
};

// A test fixture whose SetUp starts the rig.
class MainWindowRigTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(rig.start()) << rig.lastError(); }

    MainWindowRig rig;
};
