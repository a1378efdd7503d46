// The course pick against a flag service whose answer cannot be read: the
// course start goes on at once with the flags the reader holds, not after
// the reader's wait for an answer.

#include "ui/mainwindow/course/CourseFixture.h"

#include "config/clsDeploymentSettings.h"
#include "featureflags/ReadFeatureFlags.h"

#include "support/LogCapture.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudFlags.h"
#include "support/testcloud/TestCloudSignIn.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

namespace {

using testcloud::TestCloudFlags;

const QString kFlagsCourse = QStringLiteral("c0ffee00-0000-4000-8000-00000000f1a6");
constexpr const char *kFlagsDevKey = "5d0e4c1a-7b2f-4e3d-9a8c-1f2e3d4c5b6a";
// Far longer than any test may run: only an answer can continue.
constexpr int kFlagsNeverMs = 3600000;

class CourseStartFlags : public CourseFixture
{
protected:
    void SetUp() override
    {
        flags.install(rig.cloud.router(), rig.cloud.auth());
        flags.setFlags(kFlagsDevKey, {{"v1LateAttendance", true}, {"v1RosterAccess", true}, {"v1BLE", true}});
        clsDeploymentSettings::setValues(
            {{clsDeploymentSettings::KEY_ROLLOUT_KEY_DEV, QString::fromLatin1(kFlagsDevKey)}});
        CourseFixture::SetUp();
        if (HasFatalFailure())
            return;
        // Read when the page has loaded, which has not happened yet.
        ReadFeatureFlags::g_flagServiceUrl = rig.baseUrl() + QLatin1String(TestCloudFlags::SERVICE_PATH);
        ASSERT_TRUE(signIn());
        ASSERT_TRUE(rig.waitForUpdateCheck());
        // The launch evaluation stored the service's flags.
        ASSERT_TRUE(waitUntil([&] { return rig.featureFlags->isInitRolloutDone(); }, kWaitMs));
        ASSERT_TRUE(w->getBLEFeatureFlag() && w->getRosterAccessFeatureFlag() && w->getLateAttendanceFeatureFlag());
        const QJsonObject profile{{QStringLiteral("userid"), userId}};
        rig.cloud.setReply("GET", testcloud::TestCloudSignIn::PROFILE_GET,
                           testcloud::TestCloudReply::json(200, QJsonDocument(profile).toJson().toStdString()));
        classToolbar.clearCalls();
        w->QMainWindow::show();
    }

    ~CourseStartFlags() override { clsDeploymentSettings::clear(); }

    TestCloudFlags flags;
};

TEST_F(CourseStartFlags, AnUnreadableFlagAnswerLetsTheStartGoOnAtOnceWithTheStoredFlags)
{
    rig.featureFlags->setAnswerTimeout(kFlagsNeverMs);
    // What the service would answer now is never read: its answer comes cut short.
    flags.setFlags(kFlagsDevKey, {{"v1LateAttendance", false}, {"v1RosterAccess", false}, {"v1BLE", false}});
    rig.cloud.setFault("POST", TestCloudFlags::FLAGS_POST, testcloud::TestCloudFault::truncatedBody());
    rig.cloud.clearRequests();
    LogCapture log;

    w->onStartCourse(kFlagsCourse);
    ASSERT_TRUE(classToolbar.waitForCalls(QStringLiteral("handleStartClass"), 1, kWaitMs));
    // The class's profile reaches the window as the class toolbar passes it
    // on, and with it the flag reader's course-start evaluation.
    w->handleUpdatedUserProfile(QJsonDocument(QJsonObject{{QStringLiteral("userid"), userId}}));
    ASSERT_TRUE(classToolbar.waitForCalls(QStringLiteral("handleContinueStartClass"), 1, kWaitMs))
        << "the course start waited for the flag answer\n"
        << log.lines().join(QLatin1Char('\n')).toStdString();

    const auto asked = rig.cloud.requests("POST", TestCloudFlags::FLAGS_POST);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked.front().replyStatus, 200);
    EXPECT_FALSE(log.anyContains(QStringLiteral("no feature flag answer within")));
    EXPECT_EQ(classToolbar.callsTo(QStringLiteral("handleContinueStartClass")).front().args,
              QVariantList{kFlagsCourse});
    // The start went on with the flags stored before.
    EXPECT_TRUE(w->getBLEFeatureFlag());
    EXPECT_TRUE(w->getRosterAccessFeatureFlag());
    EXPECT_TRUE(w->getLateAttendanceFeatureFlag());
}

} // namespace
