/*
 * Checks the sizes the toolbar takes while a lower window is open, after it closes, and when the
 * question list or the accordions change. The sizer is built from the class or event metrics and
 * holds the rules; the mode, the measured widths and the screen values come in through a state
 * struct. An open size starts from the remembered size raised to the window's minimum, then gains
 * either fixed margins or, in accessibility mode, the measured strip. The table runs through one
 * parameterised test, and the plain tests after it pin down single rules.
 */
#include "ui/toolbar/ToolbarLowerWindowSizer.h"

#include <QSize>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

using W = ToolbarLowerWindow;
using M = IMainToolbarWindow;

// The class toolbar after its layout with the screen-capture-v2 buttons: a
// 310-wide main row and the 360-wide action area.
ToolbarLowerWindowState lowerWindowState(M::MODE_t mode)
{
    ToolbarLowerWindowState s;
    s.displayMode = mode;
    // The closed width comes out 81 above these two values: 310 gives 391 in the main view and 360
    // gives 441 while polling.
    s.mainButtonsWidth = 310;
    s.actionAreaWidth = 360;
    return s;
}

// One row of the table, filled by position. The neighbouring flags for location and Bluetooth have
// the same type, so a swapped pair would compile; keep the member order in step with the rows.
struct OpenCase
{
    const char *what;
    bool eventToolbar;
    W window;
    M::MODE_t mode;
    QSize remembered;
    bool accessibility;
    // Zero stands for a strip not measured yet and adds nothing: 500 x 400 stays 500 x 400. With
    // 70, a remembered 400 x 300 is raised to 470 x 341 and becomes 470 x 411.
    int measuredStrip;
    bool location;
    bool bluetooth;
    // Zero sets no limit. The class roster in accessibility mode needs 500 + 60 = 560: on a 540
    // screen it is cut to 540 - 28 = 512, but on a 560 screen it stays 560, because the decoration
    // is subtracted only once the height exceeds the screen.
    int screenHeight;
    // The larger of mode width and window width wins: quiz results remembered at 300 x 200 become
    // 315 x 254 with the margins, and the quizzing width of 411 then replaces 315.
    QSize open;
    QSize closed;
};

// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// OpenCase; without it a failing row is printed as raw bytes, not by its name.
void PrintTo(const OpenCase &c, std::ostream *os)
{
    *os << c.what;
}

class LowerWindowSizes : public ::testing::TestWithParam<OpenCase>
{};

TEST_P(LowerWindowSizes, OpenAndClosedToolbarSize)
{
    const OpenCase &c = GetParam();
    // The same accessibility flag acts differently per toolbar: the event toolbar gives its quiz
    // results and roster the normal margins, while its poll results go by the strip as on the
    // class toolbar.
    const ToolbarLowerWindowSizer sizer(c.eventToolbar ? ToolbarLayoutMetrics::eventToolbar()
                                                       : ToolbarLayoutMetrics::classToolbar());
    ToolbarLowerWindowState s = lowerWindowState(c.mode);
    s.accessibility = c.accessibility;
    s.measuredStripHeight = c.measuredStrip;
    s.locationButton = c.location;
    s.bluetoothButton = c.bluetooth;
    s.screenAvailableHeight = c.screenHeight;
    s.decorationHeight = 28;
    EXPECT_EQ(sizer.openSize(c.window, c.remembered, s), c.open);
    EXPECT_EQ(sizer.closedSize(c.window, s), c.closed);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Windows, LowerWindowSizes, ::testing::Values(
    // Poll results: remembered size raised to 470 x 341, +15 wide, +54 high.
    OpenCase{"results small remembered, running poll", false, W::PollResults, M::MODE_POLLACT, {400, 300}, false, 0, false, false, 0, {485, 395}, {441, 60}},
    OpenCase{"results wide remembered, polling", false, W::PollResults, M::MODE_POLLING, {600, 420}, false, 0, false, false, 0, {615, 474}, {441, 60}},
    OpenCase{"results from the main view", false, W::PollResults, M::MODE_MAIN, {472, 375}, false, 0, false, false, 0, {487, 429}, {391, 60}},
    OpenCase{"results collapsed uses the main width", false, W::PollResults, M::MODE_COLLAPSED, {472, 375}, false, 0, false, false, 0, {487, 429}, {391, 60}},
    OpenCase{"results accessible, nothing measured yet", false, W::PollResults, M::MODE_POLLING, {500, 400}, true, 0, false, false, 0, {500, 400}, {441, 60}},
    OpenCase{"results accessible under a measured strip", false, W::PollResults, M::MODE_POLLING, {400, 300}, true, 70, false, false, 0, {470, 411}, {441, 60}},
    OpenCase{"event results accessible", true, W::PollResults, M::MODE_POLLACT, {400, 300}, true, 70, false, false, 0, {470, 411}, {441, 60}},
    // Quiz results: no minimum, the mode width wins over a small window.
    OpenCase{"quiz results small remembered", false, W::QuizResults, M::MODE_QUIZZING, {300, 200}, false, 0, false, false, 0, {411, 254}, {411, 60}},
    OpenCase{"quiz results wide remembered", false, W::QuizResults, M::MODE_QUIZOPEN, {472, 375}, false, 0, false, false, 0, {487, 429}, {411, 60}},
    OpenCase{"quiz results from the main view", false, W::QuizResults, M::MODE_MAIN, {300, 200}, false, 0, false, false, 0, {391, 254}, {391, 60}},
    OpenCase{"class quiz results accessible", false, W::QuizResults, M::MODE_QUIZENDED, {472, 375}, true, 60, false, false, 0, {472, 435}, {411, 60}},
    OpenCase{"event quiz results accessible as normal", true, W::QuizResults, M::MODE_QUIZENDED, {472, 375}, true, 60, false, false, 0, {487, 429}, {411, 60}},
    // Roster: the class raises it to 750 x 500, the event toolbar to 630 x 500.
    OpenCase{"class roster always at least 765 x 554", false, W::Roster, M::MODE_ATTENDANCEACT, {100, 100}, false, 0, false, false, 0, {765, 554}, {345, 60}},
    OpenCase{"class roster with location", false, W::Roster, M::MODE_ATTENDANCEACT, {800, 520}, false, 0, true, false, 0, {815, 574}, {393, 60}},
    OpenCase{"class roster with Bluetooth", false, W::Roster, M::MODE_ATTENDANCEACT, {750, 500}, false, 0, false, true, 0, {765, 554}, {401, 60}},
    OpenCase{"class roster with both buttons", false, W::Roster, M::MODE_ATTENDANCEACT, {750, 500}, false, 0, true, true, 0, {765, 554}, {401, 60}},
    OpenCase{"class roster accessible under the strip", false, W::Roster, M::MODE_ATTENDANCEACT, {750, 500}, true, 60, true, false, 0, {750, 560}, {393, 60}},
    OpenCase{"class roster accessible taller than its screen", false, W::Roster, M::MODE_ATTENDANCEACT, {750, 500}, true, 60, false, false, 540, {750, 512}, {345, 60}},
    OpenCase{"class roster accessible fitting its screen", false, W::Roster, M::MODE_ATTENDANCEACT, {750, 500}, true, 60, false, false, 560, {750, 560}, {345, 60}},
    OpenCase{"event roster with location", true, W::Roster, M::MODE_ATTENDANCEACT, {630, 500}, false, 0, true, false, 0, {645, 554}, {393, 60}},
    OpenCase{"event roster raised to 630 x 500", true, W::Roster, M::MODE_ATTENDANCEACT, {200, 200}, true, 60, false, false, 0, {645, 554}, {345, 60}},
    // Participants: mode width x 554 whatever is remembered.
    OpenCase{"participants in attendance", false, W::Participants, M::MODE_ATTENDANCEACT, {900, 900}, false, 0, true, true, 0, {345, 554}, {345, 60}},
    OpenCase{"participants from the main view", false, W::Participants, M::MODE_MAIN, {}, true, 80, false, false, 0, {391, 554}, {391, 60}}
));
// clang-format on

TEST(LowerWindowSizer, RememberedSizeIsRaisedToItsWindowsMinimum)
{
    const ToolbarLowerWindowSizer cls(ToolbarLayoutMetrics::classToolbar());
    const ToolbarLowerWindowSizer evt(ToolbarLayoutMetrics::eventToolbar());
    // Width and height are raised independently: 400 x 340 gains on both axes, 629 x 600 only in
    // width. A size one pixel above the minimum is kept as it is.
    EXPECT_EQ(cls.raisedRememberedSize(W::PollResults, {400, 340}), QSize(470, 341));
    EXPECT_EQ(cls.raisedRememberedSize(W::PollResults, {471, 342}), QSize(471, 342));
    EXPECT_EQ(cls.raisedRememberedSize(W::Roster, {749, 499}), QSize(750, 500));
    EXPECT_EQ(evt.raisedRememberedSize(W::Roster, {629, 600}), QSize(630, 600));
    EXPECT_EQ(cls.raisedRememberedSize(W::QuizResults, {300, 200}), QSize(300, 200));
}

TEST(LowerWindowSizer, AttendanceWidthFollowsTheRequirementButtons)
{
    const ToolbarLayoutMetrics m = ToolbarLayoutMetrics::classToolbar();
    EXPECT_EQ(m.attendanceWidth(false, false), 345);
    // Location adds 48 and Bluetooth 56 to the base of 345. The two do not add up: with both, the
    // larger width of 401 applies, not 449.
    EXPECT_EQ(m.attendanceWidth(true, false), 393);
    EXPECT_EQ(m.attendanceWidth(false, true), 401);
    EXPECT_EQ(m.attendanceWidth(true, true), 401);
}

TEST(LowerWindowSizer, QuestionListWidensOnlyANarrowerToolbar)
{
    const ToolbarLowerWindowSizer cls(ToolbarLayoutMetrics::classToolbar());
    const ToolbarLowerWindowSizer evt(ToolbarLayoutMetrics::eventToolbar());
    struct Case
    {
        bool visible;
        QSize frame;
        bool accessibility;
        std::optional<QSize> cls;
        std::optional<QSize> evt;
    };
    // The needed width is 666 with the list shown and 486 with it hidden. A frame at or above it
    // gives no size; a narrower one gets that width and keeps its height.
    const Case cases[] = {
        {true, {700, 500}, false, std::nullopt, std::nullopt},
        {true, {666, 500}, false, std::nullopt, std::nullopt},
        {true, {665, 500}, false, QSize(666, 500), QSize(666, 500)},
        {true, {600, 420}, false, QSize(666, 420), QSize(666, 420)},
        {false, {666, 500}, false, std::nullopt, std::nullopt},
        {false, {485, 500}, false, QSize(486, 500), QSize(486, 500)},
        {false, {486, 500}, false, std::nullopt, std::nullopt},
        // The event toolbar only sets a minimum width in accessibility mode.
        {true, {500, 450}, true, QSize(666, 450), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.visible << " " << c.frame.width() << " " << c.accessibility);
        EXPECT_EQ(cls.questionListSize(c.visible, c.frame, c.accessibility), c.cls);
        EXPECT_EQ(evt.questionListSize(c.visible, c.frame, c.accessibility), c.evt);
    }
    // Hiding the list takes back what showing it added, down to the hidden width.
    const struct
    {
        // The width after hiding is frame less widened, with 486 as the floor: 666 - 66 = 600,
        // while 666 - 300 = 366 becomes 486. Zero or negative values take nothing back, and a
        // frame already above 486 is then left alone.
        int frame, widened;
        std::optional<int> width;
    } giveBack[] = {{666, 66, 600}, {666, 180, 486}, {666, 300, 486}, {800, 0, std::nullopt}, {700, -5, std::nullopt}};
    for (const auto &c : giveBack) {
        SCOPED_TRACE(testing::Message() << c.frame << " less " << c.widened);
        const std::optional<QSize> expected =
            c.width ? std::optional<QSize>(QSize(*c.width, 500)) : std::optional<QSize>();
        EXPECT_EQ(cls.questionListSize(false, {c.frame, 500}, false, c.widened), expected);
    }
    EXPECT_EQ(evt.questionListMinimumWidth(true), 666);
    EXPECT_EQ(evt.questionListMinimumWidth(false), 486);
}

TEST(LowerWindowSizer, AccordionHeightNeverBelowItsMinimum)
{
    const ToolbarLowerWindowSizer sizer;
    // The count is ignored while the flag is false. With it set, none and one both give 495, and a
    // second accordion adds 80.
    EXPECT_EQ(sizer.accordionMinimumHeight(false, 3), 395);
    EXPECT_EQ(sizer.accordionMinimumHeight(true, 0), 495);
    EXPECT_EQ(sizer.accordionMinimumHeight(true, 1), 495);
    EXPECT_EQ(sizer.accordionMinimumHeight(true, 2), 575);

    struct Case
    {
        int frameHeight, delta, minimum, height;
    };
    const Case cases[] = {
        {450, 0, 495, 495},   // one accordion opened on a short toolbar
        {450, 0, 575, 575},   // two accordions
        {700, 0, 495, 700},   // tall enough already
        {600, 100, 395, 500}, // responses closed: the delta comes off
        {600, 300, 395, 395}, // but never below the minimum
        {400, -50, 395, 400}, // a negative delta does not grow the toolbar
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.frameHeight << " " << c.delta << " " << c.minimum);
        EXPECT_EQ(sizer.accordionHeight(c.frameHeight, c.delta, c.minimum), c.height);
    }
}

} // namespace
