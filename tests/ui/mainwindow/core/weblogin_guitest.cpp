// The start-up sign-in decision: which address the web view loads, when, and
// with which token.
#include "ui/mainwindow/MainWindowRig.h"

#include "config/clsSettings.h"
#include "support/LogCapture.h"
#include "support/testcloud/TestCloudSignIn.h"

namespace {

using VCM = clsVellConnectionManager;

const QString kWebLoginRoute = QStringLiteral("/#/qtlaunch/:token:");

// What the user settings hold for the last user when the window starts.
struct WebLoginSaved
{
    bool user = true;
    const char *rememberMe = "true";
    const char *accessToken = "SavedTok41";
    bool secretKey = true;
};

void webLoginStore(const WebLoginSaved &saved, const QString &uid, const QString &secret)
{
    clsSettings store;
    store.setValue(clsSettings::ACCOUNT_USER_LOGIN_USERID, saved.user ? uid : QString());
    store.setValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_REMEMBER_ME, uid),
                   QString::fromLatin1(saved.rememberMe));
    store.setValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, uid),
                   QString::fromLatin1(saved.accessToken), true);
    store.setValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_SECRETKEY, uid),
                   saved.secretKey ? secret : QString(), true);
}

TEST(MainWindowWebLogin, ThePathFollowsOverrideLaunchRememberMeSecretKeyAndToken)
{
    enum Path { Immediate, DeferredWithSecret, DeferredWithToken };
    const struct
    {
        const char *name;
        WebLoginSaved saved;
        bool overrideFile;
        const char *launchToken;
        Path path;
        const char *loginToken;
    } cases[] = {
        {"override file wins over saved values", {}, true, nullptr, Immediate, ""},
        {"remembered with secret key", {}, false, nullptr, DeferredWithSecret, "SavedTok41"},
        {"remembered without secret key",
         {true, "TRUE", "SavedTok41", false},
         false,
         nullptr,
         DeferredWithToken,
         "SavedTok41"},
        {"not remembered", {true, "false", "SavedTok41", true}, false, nullptr, Immediate, ""},
        {"remembered, nothing saved", {true, " True ", "", false}, false, nullptr, Immediate, ""},
        {"launch token wins", {}, false, "LaunchTok77", DeferredWithToken, "LaunchTok77"},
        {"no user", {false, "true", "SavedTok41", true}, false, nullptr, Immediate, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        const auto ada = rig.cloud.auth().instructor();
        const QString uid = QString::fromStdString(ada.userId);
        const QString secret = QString::fromStdString(ada.secretKey);
        webLoginStore(c.saved, uid, secret);
        MainWindow *w = rig.window.get();
        const QString overrideUrl = rig.baseUrl() + QStringLiteral("/?from=override");
        if (c.overrideFile)
            w->m_urlAdd = QStringLiteral("  ") + overrideUrl + QStringLiteral(" ");
        if (c.launchToken) {
            w->handleUrlOpen(QUrl(QStringLiteral("vell2://login/%1/none/none").arg(QLatin1String(c.launchToken))));
            w->m_launchDirective.clear();
            w->m_launchCourseId.clear();
        }

        LogCapture log;
        w->initWebLogin();

        const bool immediate = c.path == Immediate;
        EXPECT_EQ(w->m_startUrlLoaded, immediate);
        EXPECT_EQ(w->getLoginToken(), QString::fromLatin1(c.loginToken));
        if (c.overrideFile)
            EXPECT_EQ(w->m_startUrl, overrideUrl);
        else if (immediate)
            EXPECT_EQ(w->m_startUrl, rig.baseUrl());
        else
            EXPECT_EQ(w->m_startUrl, rig.baseUrl() + kWebLoginRoute);
        // A known user is announced whatever the path.
        EXPECT_EQ(w->m_userId, c.saved.user ? uid : QString());
        EXPECT_EQ(log.anyContains(QStringLiteral("Deferring start URL, using secret: true")),
                  c.path == DeferredWithSecret);
        EXPECT_EQ(log.anyContains(QStringLiteral("Deferring start URL, using secret: false")),
                  c.path == DeferredWithToken && !c.launchToken);
        EXPECT_EQ(log.anyContains(QStringLiteral("Immediately starting web engine:")), immediate);
        const QUrl autologin = VCM::StdznVellAPIUrl(VCM::ACCOUNT_API_CREATE_AUTOLOGIN_TOKEN_POST, false, false);
        if (c.path == DeferredWithToken) {
            EXPECT_EQ(w->m_connectionManager->postAuthRequestUrl(), autologin);
        }

        if (immediate) {
            ASSERT_TRUE(rig.waitForPageLoad());
        } else if (c.path == DeferredWithSecret) {
            // The REST core signs in with the saved key and asks for an
            // auto-login token at once; its answer opens the web application.
            ASSERT_TRUE(waitUntil([&] {
                return !rig.cloud.requests("POST", testcloud::TestCloudSignIn::CREATE_AUTOLOGIN_TOKEN_POST).empty();
            }));
            ASSERT_TRUE(rig.waitForPageLoad());
            EXPECT_FALSE(w->m_autologinToken.isEmpty());
            EXPECT_TRUE(w->ui->webEngineView->url().toString().contains(QStringLiteral("/qtlaunch/")));
        }
        const QString text = log.lines().join(QLatin1Char('\n'));
        for (const QString &secretText : {QStringLiteral("SavedTok41"), QStringLiteral("LaunchTok77"), secret})
            EXPECT_FALSE(text.contains(secretText)) << qPrintable(secretText);
    }
}

TEST(MainWindowWebLogin, WithoutAnAutoLoginAnswerTheWaitLoadsTheStartAddressAnyway)
{
    MainWindowRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    const auto ada = rig.cloud.auth().instructor();
    webLoginStore({true, "TRUE", "SavedTok41", false}, QString::fromStdString(ada.userId), QString());
    rig.window->setAutologinTokenWaitMs(300);
    rig.window->initWebLogin();
    EXPECT_FALSE(rig.window->m_startUrlLoaded);
    // The token is refused by the cloud, so only the wait's end loads the page.
    ASSERT_TRUE(rig.waitForPageLoad());
    EXPECT_TRUE(rig.window->ui->webEngineView->url().toString().contains(QStringLiteral("/qtlaunch/")));
}

TEST(MainWindowWebLogin, TheInitialAddressCarriesThePreferredToken)
{
    MainWindowRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    MainWindow *w = rig.window.get();
    w->m_startUrl = QStringLiteral("https://app.quorix.example");
    EXPECT_EQ(w->getInitialWebEngineUrl(), QStringLiteral("https://app.quorix.example"));
    w->m_startUrl += kWebLoginRoute;
    w->m_loginToken = QStringLiteral("newer");
    w->m_loginTokenTime = 2000;
    w->m_autologinToken = QStringLiteral("older");
    w->m_autologinTokenTime = 1000;
    // The auto-login token signs the page in even when it is the older one.
    EXPECT_EQ(w->getInitialWebEngineUrl(), QStringLiteral("https://app.quorix.example/#/qtlaunch/older"));
    w->m_autologinToken.clear();
    EXPECT_EQ(w->getInitialWebEngineUrl(), QStringLiteral("https://app.quorix.example/#/qtlaunch/newer"));
}

TEST(MainWindowWebLogin, TheDeferredAddressLoadsOnce)
{
    MainWindowRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    MainWindow *w = rig.window.get();
    w->initWebEngineView();
    w->webViewSetInitialUrl();
    EXPECT_TRUE(w->ui->webEngineView->url().isEmpty());

    w->m_deferredInitialUrl = rig.baseUrl() + QStringLiteral("/#/qtlaunch/DeferTok9");
    LogCapture log;
    w->webViewSetInitialUrl();
    EXPECT_TRUE(w->m_deferredInitialUrl.isEmpty());
    ASSERT_TRUE(rig.waitForPageLoad());
    w->webViewSetInitialUrl();
    EXPECT_EQ(rig.cloud.requests("GET", "/").size(), 1u);
    EXPECT_TRUE(log.anyContains(QStringLiteral("Loading return url")));
    EXPECT_FALSE(log.lines().join(QLatin1Char('\n')).contains(QStringLiteral("DeferTok9")));
}

} // namespace

// The window publishes the token it takes for the senders' threads; the rig
// of every window fixture forgets it, so the next test starts without it.
TEST(MainWindowWebLogin, AWindowRigLeavesNoTokenForTheNextTest)
{
    {
        MainWindowRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.window->m_webLoginAccessToken = QStringLiteral("PageTok19");
        rig.window->publishWebLoginAccessToken();
        ASSERT_EQ(clsWebLoginAccessToken::current(), QStringLiteral("PageTok19"));
    }
    EXPECT_EQ(clsWebLoginAccessToken::current(), QString());
}
