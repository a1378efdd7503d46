/*
 * Feeds a table of windows, modes and remembered content sizes to one event sizer and compares the
 * open size that comes back. A single state object serves every row, with its mode and location
 * flag overwritten before the two size calls. A class sizer is built at the end to set its roster
 * minimum beside the event one.
 */
#include "ui/toolbar/ToolbarLowerWindowSizer.h"

#include <gtest/gtest.h>

namespace {

// The event toolbar's lower-window sizes through the shared sizer with its
// metrics: the roster's minimum is 630 wide here (750 for the class toolbar).
TEST(EventMotionLowerWindowSizes, OpenAndClosedSizesPerWindowAndMode)
{
    const ToolbarLowerWindowSizer event(ToolbarLayoutMetrics::eventToolbar());
    ToolbarLowerWindowState state;
    state.mainButtonsWidth = 266;
    state.actionAreaWidth = 360;
    const struct
    {
        const char *name;
        ToolbarLowerWindow window;
        IMainToolbarWindow::MODE_t mode;
        bool location;
        QSize remembered;
        // The frame adds 15 x 54 to the content: 630 x 500 opens at 645 x 554. The quiz row's 300
        // x 200 gives the height 254, but its width is 411, not 315.
        QSize open;
    } cases[] = {
        {"results raised to 470 x 341", ToolbarLowerWindow::PollResults, IMainToolbarWindow::MODE_POLLACT, false,
         QSize(400, 300), QSize(485, 395)},
        {"quiz results without minimum", ToolbarLowerWindow::QuizResults, IMainToolbarWindow::MODE_QUIZZING, false,
         QSize(300, 200), QSize(411, 254)},
        {"roster with location button", ToolbarLowerWindow::Roster, IMainToolbarWindow::MODE_ATTENDANCEACT, true,
         QSize(630, 500), QSize(645, 554)},
        {"roster raised to 630", ToolbarLowerWindow::Roster, IMainToolbarWindow::MODE_ATTENDANCEACT, false,
         QSize(500, 400), QSize(645, 554)},
        {"participants fixed", ToolbarLowerWindow::Participants, IMainToolbarWindow::MODE_ATTENDANCEACT, false,
         QSize(900, 900), QSize(345, 554)},
    };
    for (const auto &c : cases) {
        state.displayMode = c.mode;
        state.locationButton = c.location;
        EXPECT_EQ(event.openSize(c.window, c.remembered, state), c.open) << c.name;
        EXPECT_EQ(event.closedSize(c.window, state).height(), 60) << c.name;
    }
    const ToolbarLowerWindowSizer cls(ToolbarLayoutMetrics::classToolbar());
    EXPECT_EQ(cls.raisedRememberedSize(ToolbarLowerWindow::Roster, QSize(630, 500)), QSize(750, 500));
    // One pixel short on both sides is raised on both.
    EXPECT_EQ(event.raisedRememberedSize(ToolbarLowerWindow::Roster, QSize(629, 499)), QSize(630, 500));
}

} // namespace
