// The connection lost mid-poll, as the instructor sees it on the class
// toolbar: the overlay that dims it while the connection is down, and the
// notice under it, whose close hands the toolbar back.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <optional>

namespace {

// Where the toolbar's Back arrow is drawn, from its window's corner; the
// overlay's pulsing line keeps clear of it.
const QRect kBackArrow(pollrow::kBack - QPoint(12, 12), QSize(24, 24));

// The darkest grey of a region of the screen; -1 when the region is off it.
int darkest(const QImage &screen, const QRect &region)
{
    const QRect area = region.intersected(screen.rect());
    if (area.isEmpty())
        return -1;
    int least = 255;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            least = std::min(least, qGray(screen.pixel(x, y)));
    }
    return least;
}

// The darkest grey of a region of a toolbar as the screen shows it now.
int darkestOnToolbar(const E2eDisplay &display, const QString &toolbar, const QRect &region)
{
    const auto frame = display.geometry(toolbar);
    return frame ? darkest(display.screenshot(), region.translated(frame->topLeft())) : -1;
}

// The overlay's pulsing line across the toolbar's width: its middle rows,
// where the letters are.
QRect pulsingLine(int toolbarWidth)
{
    return QRect((toolbarWidth - 312) / 2 + 64, 26, 248, 16);
}

// The notice box under the toolbar: the one window of its size.
std::optional<QRect> noticeBox(const E2eDisplay &display)
{
    for (const QString &id : display.visibleWindows(QStringLiteral(".*"))) {
        const auto frame = display.geometry(id);
        if (frame && frame->size() == QSize(480, 160))
            return frame;
    }
    return std::nullopt;
}

// While the cloud is away the overlay dims the whole toolbar, its line
// pulsing, the poll's time running under it; closing the notice gives the
// toolbar back for the rest of the outage: Back and End Class answer, and the
// class ends in the cloud once it is back.
TEST_F(E2e, TheOverlayDimsTheToolbarAndClosingItsNoticeHandsTheToolbarBack)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A", "B"}, {}));
    waitForCount(toolbar, 2);
    const int liveBack = darkestOnToolbar(display, toolbar, kBackArrow);
    ASSERT_GE(liveBack, 0);
    ASSERT_LT(liveBack, 100) << "the Back arrow is not where the case looks";

    step("the cloud goes away");
    cloud.setAway(true);
    ASSERT_TRUE(waitForLog(QStringLiteral("showing \"Socket disconnected\"")))
        << "the toolbar did not show the connection's loss";
    EXPECT_TRUE(waitFor("the toolbar dimmed under the overlay", [&] {
        return darkestOnToolbar(display, toolbar, kBackArrow) > 150;
    })) << "the toolbar still looks live under the overlay";
    screenshot("02-overlay");
    // Each frame of the pulse is drawn: the line is seen both faint and full.
    const auto frame = display.geometry(toolbar);
    ASSERT_TRUE(frame.has_value());
    const QRect line = pulsingLine(frame->width());
    int faintest = -1, fullest = 256;
    EXPECT_TRUE(waitFor("the line pulsing",
                        [&] {
                            const int least = darkestOnToolbar(display, toolbar, line);
                            faintest = std::max(faintest, least);
                            if (least >= 0)
                                fullest = std::min(fullest, least);
                            return faintest > 115 && fullest < 80;
                        }))
        << "the line's darkest grey stayed between " << fullest << " and " << faintest;

    step("the notice closed");
    const auto box = noticeBox(display);
    ASSERT_TRUE(box.has_value()) << "no notice under the toolbar";
    ASSERT_TRUE(display.click(box->topLeft() + QPoint(456, 24)));
    ASSERT_TRUE(
        waitFor("the toolbar live again", [&] { return darkestOnToolbar(display, toolbar, kBackArrow) < 100; }));
    screenshot("03-notice-closed");
    // The next failed attempt of the same outage reports it again; the
    // toolbar stays the instructor's.
    ASSERT_TRUE(waitForLogAfter(QStringLiteral("handleNoticeBoxClosed"), QStringLiteral("handleNetworkStateChange")));
    EXPECT_LT(darkestOnToolbar(display, toolbar, kBackArrow), 100) << "the overlay came back over the toolbar";

    step("Back and End Class while the cloud is still away");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kBack));
    ASSERT_TRUE(waitForRow(toolbar, false)) << "Back did nothing after the notice's close";
    ASSERT_TRUE(clickIn(toolbar, classbar::kExit));
    const auto confirm = waitForWindow(kEndClassTitle);
    ASSERT_TRUE(confirm.has_value()) << "End Class did nothing after the notice's close";
    screenshot("04-end-class-asked");

    step("the cloud is back; the class ends");
    cloud.setAway(false);
    ASSERT_TRUE(clickIn(*confirm, kEndClassButton));
    EXPECT_TRUE(waitForRequest("POST", testcloud::TestCloudMeeting::END_MEETING_POST).has_value());
    EXPECT_TRUE(waitForWindow(kCoursesTitle) && waitForNoWindow(kClassToolbarTitle));
}

} // namespace
