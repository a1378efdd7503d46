// The page signs in as another instructor while a class runs: the class's
// senders and uploaders never get that sign-in's token and it is not kept
// for the class's instructor; the instructor is told, and the class's own
// instructor signing in again gives the class its toolbar and new token.

#include "ui/mainwindow/course/SignInDuringClassFixture.h"

#include "api/clsVellClassInfo.h"
#include "config/clsSettings.h"
#include "ui/dialogs/dlgErrorRetryOnTop.h"
#include "util/clsWebLoginAccessToken.h"

#include "support/LogCapture.h"
#include "support/testcloud/TestCloudSignIn.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

#include <functional>

namespace {

const QString kHeldSignInCourse = QStringLiteral("c0ffee00-0000-4000-8000-00000000c0a1");

class OtherInstructorDuringClass : public SignInDuringClassFixture
{
protected:
    void SetUp() override
    {
        SignInDuringClassFixture::SetUp();
        if (HasFatalFailure())
            return;
        startClassAndEndThePagesSignIn(kHeldSignInCourse);
        if (HasFatalFailure())
            return;
        // The toolbar's notice that the sign-in ended: Sign In.
        w->showForSignInDuringClass();
        other = rig.cloud.auth().addAccount("grace.other@quorix-test.invalid", "Grace", "Other");
    }

    dlgErrorRetryOnTop *notice() const { return shownNotice(); }

    QString rememberedSignIn() const
    {
        return w->m_settings->getValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_REMEMBER_ME, userId));
    }

    QString savedSignIn() const
    {
        return w->m_settings->getValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, userId),
                                       true);
    }

    testcloud::TestCloudAuth::Account other;
};

TEST_F(OtherInstructorDuringClass, ItsTokenReachesNothingOfTheClassAndTheInstructorsOwnSignInContinuesIt)
{
    LogCapture log;
    // Handled once it is refused, or once it went out.
    const QString foreign = pageSignsInAs(other.userId, [&](const QString &bearer) {
        return log.anyContains(QStringLiteral("the page signed in as another instructor during the class"))
               || gateway.accessTokens.contains(bearer);
    });
    const QString foreignLogin = lastLoginToken;
    EXPECT_FALSE(gateway.accessTokens.contains(foreign)) << "the uploaders got the other instructor's token";
    EXPECT_TRUE(clsWebLoginAccessToken::current() != foreign) << "the class's senders got the other instructor's token";
    EXPECT_TRUE(savedSignIn() != foreignLogin) << "the other instructor's sign-in was kept for the class's instructor";
    EXPECT_TRUE(rememberedSignIn().isEmpty()) << "the other instructor's Remember me was kept for this one";
    ASSERT_TRUE(waitUntil([&] { return notice() != nullptr; }));
    dlgErrorRetryOnTop *shown = notice();
    EXPECT_EQ(shown->windowTitle().toStdString(), "Another instructor");
    QStringList texts;
    for (QLabel *label : shown->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.join(QLatin1Char(' ')).contains(QStringLiteral("This class belongs to another instructor.")))
        << texts.join(QLatin1Char('|')).toStdString();

    // The other instructor's page renews its token, and an uploader whose
    // token the cloud refuses asks the page again: the renewed token stays
    // away from it too.
    const QString renewed = QString::fromStdString(rig.cloud.auth().issueBearerToken(other.userId));
    runInPage(QStringLiteral("sessionStorage.setItem('access_token', '%1'); 1").arg(renewed));
    w->handleUploadCredentialsChanged(401);
    ASSERT_TRUE(waitUntil([&] {
        return log.anyContains(QStringLiteral("the page's access token waits until the class's instructor signs in"));
    }));
    for (const QString &token : {foreign, renewed}) {
        EXPECT_FALSE(gateway.accessTokens.contains(token)) << "the uploaders got the other instructor's token";
        EXPECT_TRUE(clsWebLoginAccessToken::current() != token)
            << "the class's senders got the other instructor's token";
    }
    EXPECT_TRUE(clsWebLoginAccessToken::current() == bearerToken) << "the class lost its own token";
    EXPECT_TRUE(savedSignIn() != foreignLogin) << "the other instructor's sign-in was kept for the class's instructor";
    EXPECT_TRUE(w->isVisible());
    // Only the lookup itself went with that token.
    for (const auto &request : rig.cloud.requests()) {
        const std::string authorization = request.header("Authorization");
        if (authorization == "Bearer " + foreign.toStdString() || authorization == "Bearer " + renewed.toStdString()) {
            EXPECT_EQ(request.path, testcloud::TestCloudSignIn::PROFILE_GET) << request.method << " " << request.path;
        }
    }

    // The class's instructor signs in again: the class takes that token.
    const int raisedBefore = classToolbar.callCount(QStringLiteral("showAndRaise"));
    const QString own = pageSignsInAs(userId.toStdString(), [&](const QString &bearer) {
        return gateway.accessTokens.contains(bearer) && clsWebLoginAccessToken::current() == bearer;
    });
    EXPECT_FALSE(gateway.accessTokens.contains(foreign));
    EXPECT_FALSE(gateway.accessTokens.contains(renewed));
    EXPECT_TRUE(savedSignIn() != foreignLogin);
    EXPECT_EQ(rememberedSignIn().toStdString(), "true") << "the instructor's own Remember me was not kept";
    EXPECT_EQ(notice(), nullptr) << "the notice stayed after the instructor's own sign-in";
    EXPECT_GT(classToolbar.callCount(QStringLiteral("showAndRaise")), raisedBefore) << "the toolbar was not given back";
    EXPECT_TRUE(waitUntil([&] { return !w->isVisible(); }));
    EXPECT_TRUE(own != foreign);
}

// During an event the notice speaks of the event, and its button goes back
// to the event.
TEST_F(OtherInstructorDuringClass, DuringAnEventTheNoticeSpeaksOfTheEvent)
{
    clsVellClassInfo::isCourseTypeEventStatic = true;
    LogCapture log;
    pageSignsInAs(other.userId, [&](const QString &) {
        return log.anyContains(QStringLiteral("the page signed in as another instructor during the class"));
    });
    ASSERT_TRUE(waitUntil([&] { return notice() != nullptr; }));
    QStringList texts;
    for (QLabel *label : notice()->findChildren<QLabel *>())
        texts << label->text();
    const QString shown = texts.join(QLatin1Char(' '));
    EXPECT_TRUE(shown.contains(QStringLiteral("This event belongs to another instructor."))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("to go on with the event."))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("class"))) << shown.toStdString();
    auto *back = notice()->findChild<QPushButton *>(QStringLiteral("btnRetryWait"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text().toStdString(), "Back to Event");
}

// A sign-in whose token the cloud refuses to name a user for is held as
// another's, and not asked again.
TEST_F(OtherInstructorDuringClass, ASignInWhoseTokenTheCloudRefusesIsHeldAndTold)
{
    rig.cloud.setReply("GET", testcloud::TestCloudSignIn::PROFILE_GET,
                       testcloud::TestCloudReply::error(401, "token refused"));
    // An answer asked again would come at once.
    w->setClassSignInCheckRetryMs(1, 1);
    const std::size_t profilesAsked = rig.cloud.requests("GET", testcloud::TestCloudSignIn::PROFILE_GET).size();
    LogCapture log;
    const QString own = pageSignsInAs(userId.toStdString(), [&](const QString &) {
        return log.anyContains(QStringLiteral("whose the page's sign-in is is not known"));
    });
    ASSERT_TRUE(waitUntil([&] { return notice() != nullptr; }));
    EXPECT_EQ(notice()->windowTitle().toStdString(), "Sign-in not confirmed");
    EXPECT_FALSE(gateway.accessTokens.contains(own));
    EXPECT_TRUE(clsWebLoginAccessToken::current() != own);

    // Back to the class: the window goes and the toolbar comes on top.
    const int raisedBefore = classToolbar.callCount(QStringLiteral("showAndRaise"));
    auto *back = notice()->findChild<QPushButton *>(QStringLiteral("btnRetryWait"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text().toStdString(), "Back to Class");
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !w->isVisible(); }));
    EXPECT_GT(classToolbar.callCount(QStringLiteral("showAndRaise")), raisedBefore);
    EXPECT_FALSE(gateway.accessTokens.contains(own));
    EXPECT_EQ(rig.cloud.requests("GET", testcloud::TestCloudSignIn::PROFILE_GET).size(), profilesAsked + 1)
        << "a refused token was asked about again";
}

} // namespace
