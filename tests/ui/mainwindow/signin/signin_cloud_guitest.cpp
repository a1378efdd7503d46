// The whole sign-in through the real REST core against the loopback cloud:
// the web sign-in's token goes in, the user id, the secret key and a fresh
// auto-login token come back and are kept per user, encrypted, and the web
// application is loaded with the fresh token. No credential reaches the log.

#include "ui/mainwindow/signin/SignInFixture.h"

#include "support/LogCapture.h"

#include <QAction>

namespace {

using VCM = clsVellConnectionManager;

class SignInAgainstCloud : public SignInTest
{
protected:
    void SetUp() override
    {
        SignInTest::SetUp();
        if (HasFatalFailure())
            return;
        w->m_startUrl = rig.baseUrl() + QStringLiteral("/#/qtlaunch/:token:");
        account = rig.cloud.auth().instructor();
    }

    QStringList cloudSecrets()
    {
        QStringList secrets;
        for (const std::string &secret : rig.cloud.auth().issuedSecrets())
            secrets << QString::fromStdString(secret);
        secrets << QString::fromStdString(account.loginToken) << QString::fromStdString(account.secretKey);
        return secrets;
    }

    testcloud::TestCloudAuth::Account account;
};

TEST_F(SignInAgainstCloud, WebSignInKeepsEncryptedCredentialsAndLoadsWithTheFreshToken)
{
    LogCapture log;
    const QString userId = QString::fromStdString(account.userId);

    w->setupAutologinTokenRequest();
    w->setLoginToken(QString::fromStdString(account.loginToken));

    ASSERT_TRUE(waitUntil([&] { return w->m_autologinTokenWaitState == 1; }))
        << "state " << w->m_connectionManager->state() << " wait " << w->m_autologinTokenWaitState;
    EXPECT_EQ(w->m_connectionManager->state(), VCM::STATE_AUTHENTICATED);
    EXPECT_EQ(w->m_userId, userId);
    EXPECT_TRUE(w->m_isUserLoggedIn);
    EXPECT_TRUE(rig.actions.actionList.value(ActionList::checkForUpdate)->isEnabled());

    // Kept for the next start: the id in plain, key and token encrypted.
    EXPECT_EQ(w->m_settings->getValue(clsSettings::ACCOUNT_USER_LOGIN_USERID), userId);
    EXPECT_EQ(userValue(clsSettings::ACCOUNT_USER_LOGIN_SECRETKEY, userId), QString::fromStdString(account.secretKey));
    EXPECT_NE(rawUserValue(clsSettings::ACCOUNT_USER_LOGIN_SECRETKEY, userId),
              QString::fromStdString(account.secretKey));
    const std::vector<std::string> issued = rig.cloud.auth().autologinTokens();
    ASSERT_EQ(issued.size(), 1u);
    const QString freshToken = QString::fromStdString(issued.front());
    EXPECT_EQ(w->m_autologinToken, freshToken);
    EXPECT_EQ(userValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, userId), freshToken);
    EXPECT_NE(rawUserValue(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, userId), freshToken);

    EXPECT_TRUE(waitUntil([&] { return rig.webView()->url().toString().contains("qtlaunch/" + freshToken); }))
        << rig.webView()->url().toString().toStdString();

    const QStringList leaks = linesWithSecrets(log.lines(), cloudSecrets());
    EXPECT_TRUE(leaks.isEmpty()) << leaks.join('\n').toStdString();
}

TEST_F(SignInAgainstCloud, SavedCredentialsFetchAFreshTokenWithoutThePage)
{
    // What the next start does with a remembered user: the user id is not
    // known to the window yet, so the fresh token stays in memory only.
    LogCapture log;

    w->m_connectionManager->advanceToAuthState(
        QString::fromStdString(account.userId), QString::fromStdString(account.secretKey),
        VCM::StdznVellAPIUrl(VCM::ACCOUNT_API_CREATE_AUTOLOGIN_TOKEN_POST, false, false), QStringLiteral("POST"));

    ASSERT_TRUE(waitUntil([&] { return w->m_autologinTokenWaitState == 1; }))
        << "state " << w->m_connectionManager->state();
    ASSERT_EQ(rig.cloud.auth().autologinTokens().size(), 1u);
    const QString freshToken = QString::fromStdString(rig.cloud.auth().autologinTokens().front());
    EXPECT_EQ(w->m_autologinToken, freshToken);
    EXPECT_EQ(w->m_loginTokenCount, 1);
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("failing to save access token, no userid")));
    EXPECT_TRUE(waitUntil([&] { return rig.webView()->url().toString().contains("qtlaunch/" + freshToken); }));

    const QStringList leaks = linesWithSecrets(log.lines(), cloudSecrets());
    EXPECT_TRUE(leaks.isEmpty()) << leaks.join('\n').toStdString();
}

} // namespace
