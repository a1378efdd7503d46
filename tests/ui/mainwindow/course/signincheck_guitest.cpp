// The class's own instructor signs in again during the class while the
// cloud's profile answer, which says whose the sign-in is, fails or reads
// oddly: the sign-in is asked about again, the instructor is told it is
// being checked, and the class takes the sign-in as soon as an answer names
// its instructor, its user id in whatever letter case.

#include "ui/mainwindow/course/SignInDuringClassFixture.h"

#include "util/clsWebLoginAccessToken.h"

#include "support/testcloud/TestCloudSignIn.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <ostream>
#include <string>

namespace {

const QString kCheckedSignInCourse = QStringLiteral("c0ffee00-0000-4000-8000-00000000c0b2");
// Short enough for the test, long enough that a slow machine's answers come in.
constexpr int kCheckLookupTimeoutMs = 600;

// What the profile answers while the cloud is not well.
struct ProfileTrouble
{
    const char *name;
    testcloud::TestCloudFault fault;
};

void PrintTo(const ProfileTrouble &trouble, std::ostream *out)
{
    *out << trouble.name;
}

class SignInCheckedAgain : public SignInDuringClassFixture, public ::testing::WithParamInterface<ProfileTrouble>
{
protected:
    void SetUp() override
    {
        SignInDuringClassFixture::SetUp();
        if (HasFatalFailure())
            return;
        w->setClassSignInCheckRetryMs(20, 200);
        w->setClassSignInCheckTimeoutMs(kCheckLookupTimeoutMs);
        startClassAndEndThePagesSignIn(kCheckedSignInCourse);
        if (HasFatalFailure())
            return;
        // The toolbar's notice that the sign-in ended: Sign In.
        w->showForSignInDuringClass();
    }

    bool classHas(const QString &bearer) const
    {
        return gateway.accessTokens.contains(bearer) && clsWebLoginAccessToken::current() == bearer;
    }

    std::size_t profileAsks() const
    {
        return rig.cloud.requests("GET", testcloud::TestCloudSignIn::PROFILE_GET).size();
    }
};

TEST_P(SignInCheckedAgain, TheInstructorIsToldItIsCheckedAndTheClassTakesItOnceTheCloudAnswers)
{
    const std::string profileRoute = testcloud::TestCloudSignIn::PROFILE_GET;
    rig.cloud.setFault("GET", profileRoute, GetParam().fault);
    const std::size_t asksBefore = profileAsks();
    QString checkingTitle;
    const QString own = pageSignsInAs(userId.toStdString(), [&](const QString &) {
        if (dlgErrorRetryOnTop *notice = shownNotice())
            checkingTitle = notice->windowTitle();
        return !checkingTitle.isEmpty();
    });
    EXPECT_EQ(checkingTitle.toStdString(), "Checking your sign-in");
    EXPECT_FALSE(gateway.accessTokens.contains(own)) << "the token went to the class unconfirmed";
    EXPECT_TRUE(clsWebLoginAccessToken::current() != own) << "the token went to the class unconfirmed";

    // The look-up keeps asking while the cloud does not answer.
    ASSERT_TRUE(waitUntil([&] { return profileAsks() >= asksBefore + 3; })) << "the sign-in was not asked about again";
    EXPECT_FALSE(gateway.accessTokens.contains(own));

    // The cloud answers well again: the class goes on without another sign-in.
    rig.cloud.clearScripts("GET", profileRoute);
    ASSERT_TRUE(waitUntil([&] { return classHas(own); })) << "the class never took its instructor's sign-in";
    EXPECT_TRUE(waitUntil([&] { return shownNotice() == nullptr; })) << "the notice stayed";
    EXPECT_TRUE(waitUntil([&] { return !w->isVisible(); })) << "the window shown for the sign-in stayed";
    EXPECT_TRUE(w->m_loginToken == lastLoginToken) << "the sign-in was not kept for the instructor";
}

// The class ends while the look-up waits to ask again: nothing more is asked
// of the cloud, and the page's sign-in is the page's again.
TEST_F(SignInCheckedAgain, TheClassEndingDuringTheLookUpsPauseAsksNoMore)
{
    // Long enough for the class to end within it on a loaded machine.
    w->setClassSignInCheckRetryMs(3000, 3000);
    const std::string profileRoute = testcloud::TestCloudSignIn::PROFILE_GET;
    rig.cloud.setFault("GET", profileRoute, testcloud::TestCloudFault::withStatus(503, R"({"error":"down"})"));
    const std::size_t asksBefore = profileAsks();
    LogCapture log;
    pageSignsInAs(userId.toStdString(),
                  [&](const QString &) { return log.anyContains(QStringLiteral("asking again in")); });
    ASSERT_TRUE(log.anyContains(QStringLiteral("asking again in")));
    const std::size_t asksAtTheEnd = profileAsks();
    EXPECT_GT(asksAtTheEnd, asksBefore);

    classToolbar.setResult(QStringLiteral("meetingId"), QString());
    w->onCloseCourse();
    ASSERT_TRUE(waitUntil([&] {
        return log.anyContains(QStringLiteral("the class ended before its sign-in was checked"));
    })) << "the look-up's pause ran on past the class";
    EXPECT_EQ(profileAsks(), asksAtTheEnd) << "the cloud was asked whose the sign-in is after the class ended";
}

INSTANTIATE_TEST_SUITE_P(
    ProfileAnswers, SignInCheckedAgain,
    ::testing::Values(ProfileTrouble{"Unavailable", testcloud::TestCloudFault::withStatus(503, R"({"error":"down"})")},
                      ProfileTrouble{"MalformedBody", testcloud::TestCloudFault::malformedBody()},
                      ProfileTrouble{
                          "LaterThanTheLookUpsBound",
                          testcloud::TestCloudFault::delayed(std::chrono::milliseconds(kCheckLookupTimeoutMs * 4))}),
    [](const ::testing::TestParamInfo<ProfileTrouble> &info) { return std::string(info.param.name); });

// The cloud's user ids are UUIDs, which it reads in any letter case: a
// profile naming the class's instructor in upper case names the instructor.
TEST_F(SignInCheckedAgain, AProfileNamingTheInstructorInUpperCaseContinuesTheClass)
{
    QJsonObject profile;
    profile.insert(QStringLiteral("userid"), userId.toUpper());
    profile.insert(QStringLiteral("email"), QString::fromStdString(rig.cloud.auth().instructor().email));
    ASSERT_NE(userId, userId.toUpper()) << "the demo instructor's id has no letters to change";
    rig.cloud.setReply("GET", testcloud::TestCloudSignIn::PROFILE_GET,
                       testcloud::TestCloudReply::json(200, QJsonDocument(profile).toJson().toStdString()));
    LogCapture log;
    const QString own = pageSignsInAs(userId.toStdString(), [&](const QString &bearer) {
        return classHas(bearer) || log.anyContains(QStringLiteral("telling the instructor:"));
    });
    EXPECT_TRUE(classHas(own)) << "the instructor's own sign-in was not taken";
    EXPECT_FALSE(log.anyContains(QStringLiteral("telling the instructor:")))
        << "the instructor was told the sign-in is another's";
    EXPECT_TRUE(waitUntil([&] { return !w->isVisible(); }));
}

// A profile answer longer than any profile is is no answer: the sign-in is
// asked about again, and taken once the cloud answers as it should.
TEST_F(SignInCheckedAgain, AProfileAnswerPastItsBoundNamesNobody)
{
    QJsonObject profile;
    profile.insert(QStringLiteral("userid"), userId);
    profile.insert(QStringLiteral("email"), QString::fromStdString(rig.cloud.auth().instructor().email));
    profile.insert(QStringLiteral("padding"), QString(128 * 1024, QLatin1Char('x')));
    const std::string profileRoute = testcloud::TestCloudSignIn::PROFILE_GET;
    rig.cloud.setReply("GET", profileRoute,
                       testcloud::TestCloudReply::json(200, QJsonDocument(profile).toJson().toStdString()));
    LogCapture log;
    const QString own = pageSignsInAs(userId.toStdString(), [&](const QString &bearer) {
        return classHas(bearer) || log.anyContains(QStringLiteral("asking again in"));
    });
    EXPECT_FALSE(classHas(own)) << "an answer past the bound named the instructor";

    rig.cloud.clearScripts("GET", profileRoute);
    EXPECT_TRUE(waitUntil([&] { return classHas(own); })) << "the class never took its instructor's sign-in";
}

} // namespace
