/*
 * Drives CocoaAppNapController and SetAppNap against a recording process activity and checks when
 * an activity begins, is held and ends. The recorder has to exist before the controller, because
 * the controller takes its version text from the recorder that is current at that moment. The held
 * activity lives in the process-wide setAppNap pointer and not in a controller, so one controller
 * can end what another began. That shared pointer is also why the fixture insists on a null
 * pointer before each test and clears it afterwards.
 */
#include "platforms/CocoaAppNapController.h"
#include "platforms/SetAppNap.h"

#include "support/LogCapture.h"
#include "support/RecordingProcessActivity.h"

#include <gtest/gtest.h>

namespace {

// The lowest set bit is bit 32, so the mask survives only in a 64-bit type; narrowed to 32 bits it
// would become 0.
constexpr quint64 kOptions = 0x1FF00000000ULL;

// Every test starts without a SetAppNap and leaves none behind.
class AppNapController : public ::testing::Test
{
protected:
    // A fatal failure here skips the test body; with an activity left over, a controller would
    // begin none and the counts would mislead.
    void SetUp() override { ASSERT_EQ(setAppNap, nullptr); }
    void TearDown() override
    {
        delete setAppNap;
        setAppNap = nullptr;
    }
};

} // namespace

TEST_F(AppNapController, VersionDecidesWhetherTheActivityBegins)
{
    const struct
    {
        const char *versionString;
        const char *osVersion;
        int major;
        int minor;
        // Doubles as the expectation for setAppNap, which is set exactly when one activity has
        // begun.
        int begins;
    } cases[] = {
        {"Version 10.15 (19H2)", "10.15", 10, 15, 1},
        {"Version 14.5 (23F79)", "14.5", 14, 5, 1},
        {"Version 10.8 (12F45)", "10.8", 10, 8, 0},
        {"Version 10.9 (13A603)", "10.9", 10, 9, 1},
        {"Version 9.12 (x)", "9.12", 9, 12, 0},
        {"Version 11.0.1 (20B29)", "11.0.1", 11, 0, 1},
        // The form the Linux service writes: distribution release, kernel.
        {"Version 12 (6.1.0-18-amd64)", "12", 12, 0, 1},
        {"", "", 0, 0, 0},
        {"Version", "", 0, 0, 0},
        {"Version abc", "abc", 0, 0, 0},
        // Split at single spaces: a double space leaves an empty second word.
        {"Version  14.5 (23F79)", "", 0, 0, 0},
        {"Version 14.x5 (23F79)", "14.x5", 14, 0, 1},
        {"Version 99999999999.1 (x)", "99999999999.1", 0, 1, 0},
    };
    // The limit is 10.9, compared part by part: 10.15 passes because 15 is above 9, while 9.12
    // fails on its major number despite the 12. A part that is no number, or too large for an int,
    // reads as 0, so 99999999999.1 becomes 0.1 and begins nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.versionString);
        RecordingProcessActivity activity(QString::fromUtf8(c.versionString));
        LogCapture log;
        {
            // The inner scope destroys the controller first, so the checks below see what outlives
            // it.
            CocoaAppNapController controller(true);
            EXPECT_EQ(controller.osVersion(), QString::fromUtf8(c.osVersion));
            EXPECT_EQ(controller.majorVersion(), c.major);
            EXPECT_EQ(controller.minorVersion(), c.minor);
        }
        EXPECT_EQ(activity.begins.size(), c.begins);
        EXPECT_EQ(setAppNap != nullptr, c.begins == 1);
        // The version text and the word read from it, as debug lines.
        EXPECT_EQ(log.lines(), QStringList({QString::fromUtf8(c.versionString), QString::fromUtf8(c.osVersion)}));
        // TearDown runs once for the whole table; without this reset the next row would find an
        // activity held and begin none.
        delete setAppNap;
        setAppNap = nullptr;
    }
}

TEST_F(AppNapController, HoldsExactlyOneActivityWithTheOptionsAndReason)
{
    RecordingProcessActivity activity(QStringLiteral("Version 10.15 (19H2)"));
    CocoaAppNapController controller(true);
    ASSERT_EQ(activity.begins.size(), 1);
    EXPECT_EQ(activity.begins[0].options, kOptions);
    EXPECT_EQ(activity.begins[0].reason, QStringLiteral("Good reason"));
    ASSERT_NE(setAppNap, nullptr);
    // value(0) yields a default token when the list is empty, where an index would be out of
    // range.
    EXPECT_EQ(setAppNap->activity(), std::optional<IProcessActivity::Token>(activity.held.value(0)));

    // Neither a later switch-off nor a second controller begins another.
    controller.preventAppNapOption();
    CocoaAppNapController second(true);
    second.suspend();
    EXPECT_EQ(activity.begins.size(), 1);
    EXPECT_TRUE(activity.ends.isEmpty());
}

TEST_F(AppNapController, ResumeEndsTheActivityAndASwitchOffBeginsANewOne)
{
    RecordingProcessActivity activity;
    CocoaAppNapController controller(true);
    // Copied now, because ending the activity takes the token out of the held list.
    const IProcessActivity::Token first = activity.held.value(0);

    controller.resume(true);
    EXPECT_EQ(activity.ends, QList<IProcessActivity::Token>{first});
    EXPECT_EQ(setAppNap, nullptr);
    controller.resume(true);
    EXPECT_EQ(activity.ends.size(), 1);

    controller.preventAppNapOption();
    ASSERT_EQ(activity.begins.size(), 2);
    ASSERT_EQ(activity.held.size(), 1);
    EXPECT_NE(activity.held[0], first);
}

TEST_F(AppNapController, ConstructionWithFalseEndsARunningActivity)
{
    RecordingProcessActivity activity;
    CocoaAppNapController on(true);
    const IProcessActivity::Token token = activity.held.value(0);

    CocoaAppNapController off(false);
    EXPECT_EQ(activity.ends, QList<IProcessActivity::Token>{token});
    EXPECT_EQ(setAppNap, nullptr);
    EXPECT_EQ(activity.begins.size(), 1);

    // With nothing held it has nothing to end.
    CocoaAppNapController again(false);
    EXPECT_EQ(activity.ends.size(), 1);
}

TEST_F(AppNapController, OldOrUnreadableSystemIsLeftAlone)
{
    RecordingProcessActivity activity;
    CocoaAppNapController on(true);
    const IProcessActivity::Token token = activity.held.value(0);

    // A controller on a system without App Nap neither ends nor begins.
    RecordingProcessActivity old(QStringLiteral("Version 10.8 (12F45)"));
    // The newer recorder now answers for the system, so this controller reads 10.8 while the
    // activity begun through the first recorder is still held.
    CocoaAppNapController off(false);
    off.resume(false);
    EXPECT_NE(setAppNap, nullptr);
    off.preventAppNapOption();
    // With the pointer gone, only the version check can stop the next call from beginning an
    // activity. Deleting the object ends nothing either: the token is still held at the end.
    delete setAppNap;
    setAppNap = nullptr;
    off.preventAppNapOption();
    EXPECT_TRUE(old.begins.isEmpty());
    EXPECT_TRUE(old.ends.isEmpty());
    EXPECT_EQ(activity.held, QList<IProcessActivity::Token>{token});
}

TEST_F(AppNapController, DestructorAndDefaultConstructorLeaveTheActivityAlone)
{
    RecordingProcessActivity activity;
    {
        CocoaAppNapController controller(true);
    }
    ASSERT_NE(setAppNap, nullptr);
    EXPECT_EQ(activity.held.size(), 1);
    EXPECT_TRUE(activity.ends.isEmpty());

    {
        // The default constructor reads the version too, but neither begins nor ends.
        CocoaAppNapController plain;
        EXPECT_EQ(plain.majorVersion(), 14);
    }
    EXPECT_EQ(activity.begins.size(), 1);
    EXPECT_TRUE(activity.ends.isEmpty());
}

TEST_F(AppNapController, ActivityTheSystemCannotHoldIsNotKept)
{
    RecordingProcessActivity activity;
    activity.available = false;
    CocoaAppNapController controller(true);
    // The attempt is recorded even though no token came back.
    EXPECT_EQ(activity.begins.size(), 1);
    EXPECT_EQ(setAppNap, nullptr);

    // Nothing pretends to be held, so a later switch-off asks again and a
    // switch-on has nothing to end.
    activity.available = true;
    controller.preventAppNapOption();
    EXPECT_EQ(activity.begins.size(), 2);
    EXPECT_EQ(activity.held.size(), 1);
    controller.resume(false);
    EXPECT_TRUE(activity.held.isEmpty());
}

TEST(SetAppNapObject, SwitchesOffAndOnThroughTheService)
{
    RecordingProcessActivity activity;
    // A local object, independent of the global pointer, so no fixture is needed.
    SetAppNap nap;
    EXPECT_EQ(nap.activity(), std::nullopt);
    EXPECT_EQ(&nap.initWithAppNapOff(), &nap);
    ASSERT_EQ(activity.held.size(), 1);
    EXPECT_EQ(nap.activity(), std::optional<IProcessActivity::Token>(activity.held[0]));
    EXPECT_EQ(activity.begins[0].options, kOptions);

    EXPECT_EQ(&nap.initWithAppNapOn(), &nap);
    EXPECT_TRUE(activity.held.isEmpty());
    EXPECT_EQ(nap.activity(), std::nullopt);
    // A token is ended once only.
    nap.turnOnAppNap();
    EXPECT_EQ(activity.ends.size(), 1);
}
