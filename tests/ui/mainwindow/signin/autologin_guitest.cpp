// Automatic sign-in in the window: the secret key and auto-login token kept
// per user, what the auto-login reply loads (or the launch course it starts),
// the single-sign-on cookies, and the splash completion mask.

#include "ui/mainwindow/signin/SignInFixture.h"

#include "support/LogCapture.h"
#include "support/TestToolbar.h"

#include <QJsonObject>
#include <QNetworkCookie>
#include <QSignalSpy>
#include <QTest>

namespace {

// Wraps the value unchanged in a one-member document, so a test can send a number or an empty text
// as easily as a usable token: tokenReply(42) gives {"token":42}, which counts as no token.
QJsonDocument tokenReply(const QJsonValue &token)
{
    QJsonObject object;
    object.insert(QStringLiteral("token"), token);
    return QJsonDocument(object);
}

class AutoLogin : public SignInTest
{
protected:
    // The base set-up goes first because it assigns w. A failed ASSERT there returns only from the
    // base function, so the check stops this one before it uses a w that may still be null. Once
    // the :token: slot is filled, the address holds "qtlaunch/" and the token, the text the tests
    // wait for.
    void SetUp() override
    {
        SignInTest::SetUp();
        if (HasFatalFailure())
            return;
        // The start address as the sign-in start builds it, with its token slot.
        w->m_startUrl = rig.baseUrl() + QStringLiteral("/#/qtlaunch/:token:");
    }

    QString viewUrl() const { return rig.webView()->url().toString(); }
    // Pages load asynchronously, so the address is read afresh on every poll. A false result means
    // the text had not shown up when the wait gave up.
    bool waitForViewUrlHolding(const QString &text) const
    {
        return waitUntil([&] { return viewUrl().contains(text); });
    }
};

TEST_F(AutoLogin, SecretKeyIsStoredEncryptedForTheKnownUserOnly)
{
    struct Case
    {
        const char *userId;
        const char *key;
        bool stored;
        const char *warning;
    };
    // The order matters: the second case uses the user of the first, so reading back an empty key
    // proves that "seckey-value-1" was replaced and not merely absent.
    const Case cases[] = {
        {"u-key-1", "seckey-value-1", true, nullptr},
        {"u-key-1", "", true, "Secret key is empty"}, // an empty key replaces the stored one
        {"", "seckey-value-2", false, "Cannot save secret key"},
    };
    // Spans all the cases, while the inner capture starts anew in each one so that a warning is
    // matched to its own case.
    LogCapture all;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        w->m_userId = QString::fromLatin1(c.userId);
        LogCapture warnings(LogCapture::Warnings);

        w->onReceivedSecretKey(QString::fromLatin1(c.key));

        if (c.stored) {
            EXPECT_EQ(userValue(clsSettings::ACCOUNT_USER_LOGIN_SECRETKEY, w->m_userId), QString::fromLatin1(c.key));
            // An empty key is left out of the raw comparison; it only has to read back as empty.
            if (*c.key) {
                EXPECT_NE(rawUserValue(clsSettings::ACCOUNT_USER_LOGIN_SECRETKEY, w->m_userId),
                          QString::fromLatin1(c.key));
            }
        } else {
            // The user id is empty here, so this looks under the key built without a user, where a
            // careless save would have landed.
            EXPECT_TRUE(userValue(clsSettings::ACCOUNT_USER_LOGIN_SECRETKEY, w->m_userId).isEmpty());
        }
        if (c.warning)
            EXPECT_TRUE(warnings.anyContains(QString::fromLatin1(c.warning)));
        else
            EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join('\n').toStdString();
    }
    // The shared beginning of both test keys is searched for, so one check covers the stored key
    // and the refused one.
    EXPECT_FALSE(all.anyContains(QStringLiteral("seckey-value")));
}

// An unusable reply must end the wait just as a time-out does: state -1, no auto-login token, and
// the start address loaded with the login token the window already holds.
TEST_F(AutoLogin, RepliesTheWindowCannotUseFallBackToTheStartAddress)
{
    struct Case
    {
        const char *name;
        QJsonDocument reply;
        const char *warning;
    };
    QJsonObject noToken;
    noToken.insert(QStringLiteral("other"), QStringLiteral("x"));
    const Case cases[] = {
        {"empty document", QJsonDocument(), "Invalid or empty JSON document"},
        {"no token member", QJsonDocument(noToken), "No token value in JSON doc"},
        {"token not a text", tokenReply(42), "No token value in JSON doc"},
        {"empty token", tokenReply(QString()), "No token value in JSON doc"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case leaves the state at -1, so without this reset the later ones would be handled
        // as replies that came after the wait.
        w->m_autologinTokenWaitState = 0;
        w->m_autologinToken.clear();
        w->m_loginToken = QStringLiteral("tok-web-fallback");
        LogCapture warnings(LogCapture::Warnings);

        w->onReceivedAutologinToken(c.reply);

        EXPECT_TRUE(warnings.anyContains(QString::fromLatin1(c.warning)));
        EXPECT_EQ(w->m_autologinTokenWaitState, -1);
        EXPECT_TRUE(w->m_autologinToken.isEmpty());
        // Never reset in the loop, so no case may raise it. A counted bad reply would make a later
        // good token look like the second of the run, which is stored but not loaded.
        EXPECT_EQ(w->m_loginTokenCount, 0);
        // Loaded with the older token.
        EXPECT_TRUE(waitForViewUrlHolding(QStringLiteral("qtlaunch/tok-web-fallback"))) << viewUrl().toStdString();
        // All the cases load the same fallback address. Without a blank page in between, the next
        // wait would be met by the address left from the case before.
        rig.webView()->setUrl(QUrl(QStringLiteral("about:blank")));
    }
}

TEST_F(AutoLogin, FirstTokenIsStoredAndLoadedLaterRepliesAndTimeOutsChangeNothing)
{
    w->m_userId = QStringLiteral("u-auto-first");
    LogCapture log;

    w->onReceivedAutologinToken(tokenReply(QStringLiteral("alt-first")));

    // The wait state is 0 while waiting, 1 once a token is accepted and -1 after falling back.
    EXPECT_EQ(w->m_autologinTokenWaitState, 1);
    EXPECT_EQ(w->m_loginTokenCount, 1);
    EXPECT_EQ(w->m_autologinToken, QStringLiteral("alt-first"));
    EXPECT_EQ(userValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, w->m_userId), QStringLiteral("alt-first"));
    EXPECT_NE(rawUserValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, w->m_userId), QStringLiteral("alt-first"));
    ASSERT_TRUE(waitForViewUrlHolding(QStringLiteral("qtlaunch/alt-first"))) << viewUrl().toStdString();

    // A second reply in the same wait, and the 4-second wait running out after acceptance.
    w->onReceivedAutologinToken(tokenReply(QStringLiteral("alt-second")));
    // Called directly, so the test need not sit out the timer. In state 1 it must not fall back to
    // -1 or load the page again.
    w->onTimeoutAutologinTokenWait();
    EXPECT_EQ(w->m_autologinTokenWaitState, 1);
    EXPECT_EQ(w->m_autologinToken, QStringLiteral("alt-first"));
    EXPECT_EQ(userValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, w->m_userId), QStringLiteral("alt-first"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("(ignoring)")));

    // The ignored token is as secret as the accepted one, so neither may reach the log.
    EXPECT_FALSE(log.anyContains(QStringLiteral("alt-first")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("alt-second")));
}

TEST_F(AutoLogin, LateTokenReloadsOnlyAsFirstTokenOfTheRunBeforeTheCourseList)
{
    struct Case
    {
        const char *name;
        int tokensBefore;
        int courseListShown;
        const char *pageTitle;
        bool reloads;
        const char *line;
    };
    // A reload needs both no earlier token and no course list. The last two cases show that either
    // the count or the page title is enough to tell that the user has moved on, for a reload then
    // would throw away the page in use.
    const Case cases[] = {
        {"first token, page not past sign-in", 0, 0, "Quorix Duruv Sign In", true, nullptr},
        {"a token came before", 1, 0, "Quorix Duruv Sign In", false, "saved, state:"},
        {"user signed in on the page", 0, 1, "Courses", false, "manual login, cdc:"},
        // The page named its course list; the refresh that counts it is yet to come.
        {"the course list shows, not counted yet", 0, 0, "Courses", false, "manual login, cdc:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        w->m_userId = QStringLiteral("u-late");
        w->m_loginToken = QStringLiteral("tok-web-late");
        // The start address prefers an auto-login token, so one left from the case before would be
        // loaded by the time-out in place of "tok-web-late".
        w->m_autologinToken.clear();
        w->m_autologinTokenWaitState = 0;
        w->m_loginTokenCount = c.tokensBefore;
        w->m_coursesDisplayedCount = c.courseListShown;
        w->m_lastPageTitle = QString::fromLatin1(c.pageTitle);
        // Running the time-out first makes the next reply a late one: the state is -1 and the view
        // already holds the fallback address, against which a reload can be told.
        w->onTimeoutAutologinTokenWait();
        ASSERT_EQ(w->m_autologinTokenWaitState, -1);
        ASSERT_TRUE(waitForViewUrlHolding(QStringLiteral("qtlaunch/tok-web-late")));
        // Opened after the time-out, so the lines searched below come from the late reply alone.
        LogCapture log;

        w->onReceivedAutologinToken(tokenReply(QStringLiteral("alt-late")));

        // Stored in every case.
        EXPECT_EQ(w->m_autologinTokenWaitState, 1);
        EXPECT_EQ(userValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, w->m_userId), QStringLiteral("alt-late"));
        if (c.reloads) {
            EXPECT_TRUE(waitForViewUrlHolding(QStringLiteral("qtlaunch/alt-late"))) << viewUrl().toStdString();
        } else {
            EXPECT_TRUE(log.anyContains(QString::fromLatin1(c.line)));
            QTest::qWait(200); // a wrongly started load would show in the view's address by now
            EXPECT_TRUE(viewUrl().contains(QStringLiteral("qtlaunch/tok-web-late"))) << viewUrl().toStdString();
        }
    }
}

// With a launch by address, a directive and a course id all set, an accepted token starts the
// course at once. The start address gets its token too but is kept in m_deferredInitialUrl and not
// loaded.
TEST_F(AutoLogin, LaunchDirectiveStartsTheCourseAndHoldsTheStartAddressBack)
{
    TestToolbar classToolbar;
    TestToolbar eventToolbar;
    QStringList directiveOrder;
    // Both hooks append to one list, which shows the order between the toolbars; separate call
    // counts could not.
    classToolbar.setHook(QStringLiteral("setLaunchDirective"), [&](const TestToolbar::Call &call) {
        directiveOrder << "class " + call.args.at(0).toString();
    });
    eventToolbar.setHook(QStringLiteral("setLaunchDirective"), [&](const TestToolbar::Call &call) {
        directiveOrder << "event " + call.args.at(0).toString();
    });
    w->m_mainToolbar = &classToolbar;
    w->m_eventToolbar = &eventToolbar;
    // The recording toolbars stand in for the ones the in-class set-up builds.
    w->m_initToolbarDone = true;
    w->m_userId = QStringLiteral("u-launch");
    w->m_launchedByUrl = true;
    w->m_launchDirective = QStringLiteral("startclass");
    w->m_launchCourseId = QStringLiteral("course-launch-1");
    const QUrl before = rig.webView()->url();
    QSignalSpy ready(w, &MainWindow::ready);

    w->onReceivedAutologinToken(tokenReply(QStringLiteral("alt-launch")));

    EXPECT_EQ(directiveOrder, (QStringList{"class startclass", "event startclass"}));
    EXPECT_TRUE(w->m_deferredInitialUrl.contains(QStringLiteral("qtlaunch/alt-launch")));
    // Only bits 1 and 2 are compared, the pair that completes the splash. Bit 4, the page load,
    // may be set or not: 7 & 3 is 3 as well.
    EXPECT_EQ(w->m_splashCloseFlags & 3u, 3u);
    EXPECT_TRUE(w->m_splashDone);
    // More than one signal is accepted, but the first must exist before its argument is read.
    ASSERT_GE(ready.count(), 1);
    EXPECT_EQ(ready.at(0).at(0).value<QWidget *>(), static_cast<QWidget *>(w));
    EXPECT_TRUE(w->isInClassActivitiesInitDone());
    EXPECT_EQ(w->m_courseId, QStringLiteral("course-launch-1"));
    EXPECT_EQ(rig.webView()->url(), before);
    // The toolbars are locals of this test and the window outlives them, so its pointers are
    // cleared before they would dangle.
    w->m_mainToolbar = nullptr;
    w->m_eventToolbar = nullptr;
}

// The match is case-sensitive and not tied to the start of the name: "_shibsession_..." and
// "shibstate" are kept, "SHIBSESSION" and "JSESSIONID" are not.
TEST_F(AutoLogin, OnlyCookiesNamedShibInLowerCaseAreKeptAndNoValueIsLogged)
{
    LogCapture log;
    const char *names[] = {"_shibsession_64656661756c74", "SHIBSESSION", "JSESSIONID", "shibstate"};
    int n = 0;
    for (const char *name : names)
        w->handleCookieAdded(QNetworkCookie(name, QByteArray("cookie-value-") + QByteArray::number(++n)));

    // Must hold before the list is indexed. The kept cookies stay in order of arrival.
    ASSERT_EQ(w->m_ssoCookies.size(), 2);
    EXPECT_EQ(w->m_ssoCookies.at(0).name(), QByteArray("_shibsession_64656661756c74"));
    EXPECT_EQ(w->m_ssoCookies.at(1).name(), QByteArray("shibstate"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("cookie added with name:")));
    // The name of a cookie that is not kept is still logged; only values must stay out.
    EXPECT_TRUE(log.anyContains(QStringLiteral("SHIBSESSION")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("cookie-value-")));
}

using Splash = SignInTest;

// The mask grows 1, then 3 when the minimum time sets bit 2, and 3 completes it. A later 4 makes
// it 7 but must not announce completion again.
TEST_F(Splash, DoneOnceWhenMainPageAndMinimumTimeAreIn)
{
    LogCapture log;
    w->closeSplash(1);
    EXPECT_FALSE(w->m_splashDone);
    EXPECT_EQ(log.lines().filter(QStringLiteral("Splash not done")).size(), 1);

    w->onMinimumSplashElapsed();
    EXPECT_TRUE(w->m_splashDone);
    EXPECT_EQ(log.lines().filter(QStringLiteral("Splash done")).size(), 1);

    w->closeSplash(4);
    EXPECT_EQ(w->m_splashCloseFlags, 7u);
    EXPECT_EQ(log.lines().filter(QStringLiteral("Splash done")).size(), 1);
    EXPECT_EQ(log.lines().filter(QStringLiteral("Splash not done")).size(), 1);
}

TEST_F(Splash, PageLoadAloneCompletesOnlyWhenTheStartAddressWasLoadedAtOnce)
{
    for (const bool loadedAtOnce : {false, true}) {
        SCOPED_TRACE(loadedAtOnce);
        // Both fields are reset on each pass, so the outcome depends only on bit 4 and
        // m_startUrlLoaded.
        w->m_splashCloseFlags = 0;
        w->m_splashDone = false;
        w->m_startUrlLoaded = loadedAtOnce;
        w->closeSplash(4);
        EXPECT_EQ(w->m_splashDone, loadedAtOnce);
    }
}

} // namespace
