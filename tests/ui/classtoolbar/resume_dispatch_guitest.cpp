// The class toolbar's action-button dispatcher refusing keys out of their
// mode, its window mask for a size, and its screen check.

#include "support/LogCapture.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QRegion>

#include <gtest/gtest.h>

namespace {

// Checks three parts of the class toolbar without a class running: a subclass opens up the
// dispatcher, the display mode, the screen index and the window path, and the tests call the code
// and read the results back. The dispatcher is judged by the warning it logs and by the mode it
// leaves, the mask by sample points and bounding rectangles, and the screen check by its log
// lines. Every toolbar is local to its test or loop pass, so no mode, mask or index carries over.
class DispatchToolbar : public clsMainToolbarWindow
{
public:
    DispatchToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
    }
    using clsMainToolbarWindow::handleActionButton;
    using clsMainToolbarWindow::m_displayMode;
    using clsMainToolbarWindow::m_screenIndex;
    using clsMainToolbarWindow::m_windowPath;
};

TEST(ResumeDispatch, KeysOutOfTheirModeOnlyWarn)
{
    struct Case
    {
        const char *key;
        IMainToolbarWindow::MODE_t mode;
        const char *warning;
    };
    // Each key is paired with a mode that refuses it, while "Results" ends in the branch for
    // unknown keys; the warning text tells which branch ran.
    const Case cases[] = {
        {"start", IMainToolbarWindow::MODE_MAIN, "Invalid action"},
        {"stop", IMainToolbarWindow::MODE_POLLING, "Invalid action"},
        {"spinup", IMainToolbarWindow::MODE_QUIZZING, "for non-polling"},
        {"spindown", IMainToolbarWindow::MODE_MAIN, "for non-polling"},
        {"Results", IMainToolbarWindow::MODE_MAIN, "Ignoring unknown action btn"},
    };
    for (const Case &c : cases) {
        DispatchToolbar toolbar;
        toolbar.m_displayMode = c.mode;
        // Made after the toolbar, so a message logged during construction cannot satisfy the check
        // below.
        LogCapture log;
        toolbar.handleActionButton(QString::fromLatin1(c.key));
        EXPECT_TRUE(log.contains(QtWarningMsg, QString::fromLatin1(c.warning))) << c.key;
        // A refused key must leave the mode as it was, besides warning.
        EXPECT_EQ(toolbar.m_displayMode, c.mode) << c.key;
    }
}

TEST(ResumeDispatch, MaskIsTheHandleUpToSixtyAndTheStripBeyond)
{
    DispatchToolbar toolbar;
    toolbar.ReconstructWindowMask(QSize(60, 60));
    // The logo's disc in the handle, nothing of the strip.
    EXPECT_TRUE(toolbar.mask().contains(QPoint(24, 30)));
    EXPECT_FALSE(toolbar.mask().contains(QPoint(1, 1)));
    // QRect::right() is the last column inside, so at 60 wide the mask covers columns up to 44 and
    // leaves 45 to 59 out.
    EXPECT_EQ(toolbar.mask().boundingRect().right(), 44);
    EXPECT_TRUE(toolbar.m_windowPath.isEmpty());

    toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLING;
    // The outline runs to x 34 + 377 = 411, past the 400 wide window, so column 399 is still
    // inside it.
    toolbar.ReconstructWindowMask(QSize(400, 60));
    // The strip's outline, cut at the window's edge.
    EXPECT_TRUE(toolbar.mask().contains(QPoint(399, 30)));
    EXPECT_TRUE(toolbar.mask().contains(QPoint(200, 6)));
    // The strip starts at y 6 and is 48 high, so row 5 lies above it and row 58 below its end at
    // 54.
    EXPECT_FALSE(toolbar.mask().contains(QPoint(200, 5)));
    EXPECT_FALSE(toolbar.mask().contains(QPoint(1, 58)));
    // The polling outline without a lower window: 330 + 47 wide from x 34.
    EXPECT_EQ(toolbar.m_windowPath.boundingRect(), QRectF(34, 6, 377, 48));
}

TEST(ResumeDispatch, ScreenCheckActsOnceForEachNewScreen)
{
    DispatchToolbar toolbar;
    ASSERT_EQ(toolbar.m_screenIndex, -1);
    LogCapture log;
    toolbar.checkScreenChange();
    EXPECT_EQ(toolbar.m_screenIndex, 0);
    const int linesAfterFirst =
        int(log.lines().filter(QStringLiteral("after calling updateDisplayScalingFactorAndFontSize()")).size());
    EXPECT_EQ(linesAfterFirst, 1);
    toolbar.checkScreenChange();
    // The log still holds the first call's line, so a total of 1 means the second call added none.
    EXPECT_EQ(log.lines().filter(QStringLiteral("after calling updateDisplayScalingFactorAndFontSize()")).size(), 1);
}

} // namespace
