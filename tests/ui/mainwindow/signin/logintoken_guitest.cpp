// The window's login-token store and user identity: when the REST core hears
// of a token, what is persisted under which user, and a change of user.

#include "ui/mainwindow/signin/SignInFixture.h"

#include "support/LogCapture.h"
#include "support/TestToolbar.h"

#include <QDateTime>
#include <QSignalSpy>

namespace {

using VCM = clsVellConnectionManager;

using LoginTokenStore = SignInTest;

TEST_F(LoginTokenStore, SameTokenTwiceSignalsOnceAndRestartsTheAutologinWait)
{
    // With the REST core connected, the signal would start a real sign-in and change the state
    // under test.
    detachRestCore();
    QSignalSpy changed(w, &MainWindow::loginTokenChanged);
    // Begins as a wait that has ended, so the 0 below shows that it was restarted.
    w->m_autologinTokenWaitState = -1;
    LogCapture log;

    w->setLoginToken(QStringLiteral("tok-same-1"));
    w->setLoginToken(QStringLiteral("tok-same-1"));

    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), QStringLiteral("tok-same-1"));
    EXPECT_EQ(w->m_autologinTokenWaitState, 0);
    EXPECT_TRUE(log.has("Ignoring unchanged login token"));
    EXPECT_FALSE(log.anyContains(QStringLiteral("tok-same-1")));
}

TEST_F(LoginTokenStore, ReplacementIsSignalledOnlyOutsideTheSignedInStates)
{
    detachRestCore();
    struct Case
    {
        int state;
        bool signalled;
    };
    // Outside the signed-in states the new token is signalled and not yet stored. In the other
    // three it is stored for the user without a signal, so a page that renews its token does not
    // start the sign-in again.
    const Case cases[] = {
        {VCM::STATE_USERID_RECEIVED, true},
        {VCM::STATE_ERROR, true},
        {VCM::STATE_AUTOLOGIN_REPLY_RECEIVED, false},
        {VCM::STATE_ATTEMPT_USER_PROFILE, false},
        {VCM::STATE_AUTHENTICATED, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.state);
        // Each state gets its own user, so a token stored by one case cannot be read back in
        // another.
        const QString user = QStringLiteral("u-replace-%1").arg(c.state + 1);
        const QString token = QStringLiteral("tok-second-%1").arg(c.state + 1);
        // Written to the field directly, so the first token is neither signalled nor stored and
        // the call below is a true replacement.
        w->m_loginToken = QStringLiteral("tok-first");
        w->m_userId = user;
        w->m_connectionManager->changeState(c.state);
        // Created after the state change, so it counts only what setLoginToken sends.
        QSignalSpy changed(w, &MainWindow::loginTokenChanged);

        w->setLoginToken(token);

        EXPECT_EQ(w->m_loginToken, token);
        EXPECT_EQ(changed.count(), c.signalled ? 1 : 0);
        if (c.signalled) {
            EXPECT_TRUE(userValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, user).isEmpty());
        } else {
            // Persisted for the user, and not as plain text.
            EXPECT_EQ(userValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, user), token);
            EXPECT_NE(rawUserValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, user), token);
        }
    }
}

TEST_F(LoginTokenStore, SignedInRefreshPersistsTheNewerAutologinTokenAndWarnsWithoutUser)
{
    detachRestCore();
    w->m_connectionManager->changeState(VCM::STATE_AUTHENTICATED);
    w->m_loginToken = QStringLiteral("tok-web-1");
    w->m_userId = QStringLiteral("u-newer-auto");
    w->m_autologinToken = QStringLiteral("tok-auto-1");
    // A minute ahead of now, so the auto-login token counts as newer than the web token set next
    // and is the one stored: "tok-auto-1", not "tok-web-2".
    w->m_autologinTokenTime = QDateTime::currentMSecsSinceEpoch() + 60000;

    w->setLoginToken(QStringLiteral("tok-web-2"));
    EXPECT_EQ(userValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, w->m_userId), QStringLiteral("tok-auto-1"));

    // An older auto-login token: still preferred for the start address, not for the REST core.
    w->m_autologinTokenTime = 1;
    EXPECT_EQ(w->getLoginToken(), QStringLiteral("tok-web-2"));
    EXPECT_EQ(w->getPreferredLoginToken(), QStringLiteral("tok-auto-1"));
    // With no auto-login token left, the preferred token falls back to the web token.
    w->m_autologinToken.clear();
    EXPECT_EQ(w->getPreferredLoginToken(), QStringLiteral("tok-web-2"));

    LogCapture log(LogCapture::Warnings);
    // Without a user there is no key to store under. The token is still taken over in memory, and
    // the warning is the only sign that it was not saved.
    w->m_userId.clear();
    w->setLoginToken(QStringLiteral("tok-web-3"));
    EXPECT_TRUE(log.has("not saving login token, no userid"));
    EXPECT_EQ(w->m_loginToken, QStringLiteral("tok-web-3"));
}

TEST_F(LoginTokenStore, AutologinRequestIsRegisteredAndTheWaitRestarts)
{
    // Starts as accepted, since a new request must open the wait again for its reply not to be
    // ignored.
    w->m_autologinTokenWaitState = 1;
    w->setupAutologinTokenRequest();
    EXPECT_EQ(w->m_autologinTokenWaitState, 0);
    EXPECT_EQ(w->m_connectionManager->postAuthRequestUrl(),
              VCM::StdznVellAPIUrl(VCM::ACCOUNT_API_CREATE_AUTOLOGIN_TOKEN_POST, false, false));
}

using UserIdentity = SignInTest;

TEST_F(UserIdentity, SameIdRewritesTheStoredIdAndNothingElse)
{
    TestToolbar toolbar;
    w->m_mainToolbar = &toolbar;
    w->m_userId = QStringLiteral("u-same");
    // Made to differ from the window's own id, so the rewrite can be seen. The toolbar must not be
    // told, as the user has not changed.
    w->m_settings->setValue(clsSettings::ACCOUNT_USER_LOGIN_USERID, QStringLiteral("someone-else"));

    w->onReceivedUserId(QStringLiteral("u-same"));

    EXPECT_EQ(w->m_settings->getValue(clsSettings::ACCOUNT_USER_LOGIN_USERID), QStringLiteral("u-same"));
    EXPECT_EQ(toolbar.callCount(QStringLiteral("onSetUserId")), 0);
    // The toolbar is a local of this test, so the window must not keep its address.
    w->m_mainToolbar = nullptr;
}

// A different id in a signed-in state means a change of user. The old sign-in has to be reset
// first, or the toolbars would take up the new user while the core is still signed in as the old
// one.
TEST_F(UserIdentity, AnotherUserWhileSignedInLogsOutBeforeTheToolbarsHearOfIt)
{
    detachRestCore();
    TestToolbar classToolbar;
    TestToolbar eventToolbar;
    w->m_mainToolbar = &classToolbar;
    w->m_eventToolbar = &eventToolbar;
    int stateSeenByToolbar = -100;
    // Reads the state at the moment the toolbar is told. Reading it after the call would show the
    // end state but not the order.
    classToolbar.setHook(QStringLiteral("onSetUserId"),
                         [&](const TestToolbar::Call &) { stateSeenByToolbar = w->m_connectionManager->state(); });
    w->m_connectionManager->changeState(VCM::STATE_AUTHENTICATED);
    w->m_userId = QStringLiteral("u-first");
    // The new user's token is already here when the id arrives. It has to outlive the logout, as
    // it is stored under "u-second" below.
    w->m_loginToken = QStringLiteral("tok-second-user");
    w->m_rememberMe = QStringLiteral("TRUE");
    LogCapture log(LogCapture::Warnings);

    w->onReceivedUserId(QStringLiteral("u-second"));

    EXPECT_EQ(stateSeenByToolbar, VCM::STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN);
    EXPECT_TRUE(log.anyContains(QStringLiteral("logout from")));
    ASSERT_EQ(classToolbar.callCount(QStringLiteral("onSetUserId")), 1);
    EXPECT_EQ(classToolbar.callsTo(QStringLiteral("onSetUserId")).at(0).args.at(0).toString(),
              QStringLiteral("u-second"));
    EXPECT_EQ(eventToolbar.callCount(QStringLiteral("onSetUserId")), 1);
    EXPECT_EQ(w->m_settings->getValue(clsSettings::ACCOUNT_USER_LOGIN_USERID), QStringLiteral("u-second"));
    // Token and remember-me were both there: the new user is remembered.
    EXPECT_EQ(rawUserValue(clsSettings::ACCOUNT_USER_LOGIN_REMEMBER_ME, QStringLiteral("u-second")),
              QStringLiteral("TRUE"));
    EXPECT_EQ(userValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, QStringLiteral("u-second")),
              QStringLiteral("tok-second-user"));
    w->m_mainToolbar = nullptr;
    w->m_eventToolbar = nullptr;
}

// With no earlier user there is nobody to log out. A reset here would throw away the progress of
// the sign-in that has just delivered this id.
TEST_F(UserIdentity, FirstUserOfTheRunDoesNotResetTheSignIn)
{
    detachRestCore();
    w->m_connectionManager->changeState(VCM::STATE_USERID_RECEIVED);
    w->m_userId.clear();

    w->onReceivedUserId(QStringLiteral("u-first-of-run"));

    EXPECT_EQ(w->m_connectionManager->state(), VCM::STATE_USERID_RECEIVED);
    EXPECT_EQ(w->m_userId, QStringLiteral("u-first-of-run"));
}

using RememberMe = SignInTest;

TEST_F(RememberMe, ChoiceIsWrittenPerUserAndEmptyChoiceChangesNothing)
{
    struct Case
    {
        const char *reported;
        const char *rememberAfter; // what the remember-me key holds afterwards
        const char *tokenAfter;    // what the access-token key holds afterwards
    };
    // "TRUE" and "true" both count as yes and are stored as reported, together with the token.
    // "false" empties the remember-me value but leaves the stored token alone, and blanks change
    // neither.
    const Case cases[] = {
        {"TRUE", "TRUE", "tok-remember"},
        {"true", "true", "tok-remember"},
        {"false", "", "tok-before"},
        {"  ", "remember-before", "tok-before"},
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reported);
        // A fresh user per case keeps the values written by one case out of the next.
        const QString user = QStringLiteral("u-remember-%1").arg(++n);
        w->m_settings->setValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_REMEMBER_ME, user),
                                QStringLiteral("remember-before"));
        // Seeded in encrypted form, so the raw check at the end also holds for cases that leave
        // this token in place.
        w->m_settings->setValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, user),
                                QStringLiteral("tok-before"), true);
        w->m_userId = user;
        w->m_loginToken = QStringLiteral("tok-remember");
        w->m_rememberMe = QString::fromLatin1(c.reported);

        w->synchronizeRememberme();

        // The choice is stored as plain text and read raw, unlike the token.
        EXPECT_EQ(rawUserValue(clsSettings::ACCOUNT_USER_LOGIN_REMEMBER_ME, user),
                  QString::fromLatin1(c.rememberAfter));
        EXPECT_EQ(userValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, user), QString::fromLatin1(c.tokenAfter));
        EXPECT_NE(rawUserValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, user), QString::fromLatin1(c.tokenAfter));
    }
}

TEST_F(RememberMe, WithoutUserIdTheWriteIsDeferred)
{
    w->m_userId.clear();
    w->m_rememberMe = QStringLiteral("TRUE");
    w->m_loginToken = QStringLiteral("tok-deferred");
    LogCapture log(LogCapture::Warnings);

    w->synchronizeRememberme();

    EXPECT_TRUE(log.anyContains(QStringLiteral("deferring remember me changes until userid received")));
    // Looks under the key built from an empty id, where a write without a user would end up.
    EXPECT_TRUE(userValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, QString()).isEmpty());
    // The choice has to survive in memory, because it is written once the user id is received.
    EXPECT_EQ(w->m_rememberMe, QStringLiteral("TRUE"));
}

} // namespace
