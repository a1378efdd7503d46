/*
 * Checks a toolbar overlay that pulses a line of text while the connection is down, and the
 * separate notice window that goes with it. The fixture puts known colours in a theme, hands that
 * theme to a fake toolbar and builds the overlay on it, so painted pixels can be compared exactly.
 * The tests then call the overlay's handlers directly and look at visibility, pulse frame,
 * position and rendered images, running the event loop where a timer has to fire.
 */
#include "platforms/PMNotifier.h"
#include "support/DeferredDeletes.h"
#include "support/FakeMainWindow.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsNotificationBox.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTimer>

#include <memory>

namespace {

const QColor kOverlayFill(10, 200, 30);
const QColor kBoxFill(40, 0, 90);

QImage renderedImage(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    // The ground starts transparent and the render flags leave out the window background, so a
    // pixel the widget does not paint keeps alpha 0. The rounded-corner check depends on that.
    image.fill(Qt::transparent);
    widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// Rows within the columns of area where anything but the fill was drawn.
QList<int> inkedRows(const QImage &image, const QColor &fill, const QRect &area)
{
    QList<int> rows;
    // y runs over the whole image height, whatever the top and bottom of area, so ink above or
    // below an expected band shows up too. The break lists a row once, in ascending order: first()
    // is the topmost ink and last() the lowest.
    for (int y = 0; y < image.height(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != fill) {
                rows << y;
                break;
            }
        }
    }
    return rows;
}

// The text column of the notice box.
const QRect kBoxTextColumn(40, 0, 400, 160);

// Runs the event loop until a timer started now with twice the interval
// has fired, so any timer armed before with the interval has had its turn.
void runPast(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    QSignalSpy spy(&timer, &QTimer::timeout);
    timer.start(2 * ms);
    // A failed ASSERT returns from this helper alone; the calling test goes on. 2 * ms has to stay
    // below kWaitMs: runPast(50) waits for a 100 ms timer.
    ASSERT_TRUE(spy.wait(kWaitMs));
}

class ErrorMaskTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        themes = std::make_unique<clsVellThemeManager>();
        themes->getCurrent()->setColor(QStringLiteral("network/error/background"), kOverlayFill);
        themes->getCurrent()->setColor(QStringLiteral("network/notification/background"), kBoxFill);
        toolbar = std::make_unique<TestToolbar>();
        // The toolbar hands out the raw address of themes, so the theme manager has to outlive it;
        // TearDown drops the toolbar first.
        toolbar->setResult(QStringLiteral("getThemeManager"), TestToolbar::address(themes.get()));
        toolbar->resize(376, 72);
        mainWindow.toolbar = toolbar.get();
        IMainWindow::g_singleton = &mainWindow;
        clsMainToolbarWindowStatics::g_singleton = toolbar.get();

        mask = new clsErrorMask(toolbar.get());
        mask->setGeometry(0, 0, 376, 72);
        toolbar->show();
    }
    void TearDown() override
    {
        delete mask;
        toolbar.reset();
        flushDeferredDeletes();
        IMainWindow::g_singleton = nullptr;
        clsMainToolbarWindowStatics::g_singleton = nullptr;
    }

    clsNotificationBox *box() const { return mask->noticeBox(); }

    std::unique_ptr<clsVellThemeManager> themes;
    std::unique_ptr<TestToolbar> toolbar;
    FakeMainWindow mainWindow;
    clsErrorMask *mask = nullptr;
};

TEST_F(ErrorMaskTest, ShowPulsesFromFrameZeroWithTheErrorNotice)
{
    EXPECT_FALSE(mask->isVisible());
    EXPECT_FALSE(box()->isVisible());
    EXPECT_EQ(mask->noticeBoxSize(), QSize(480, 160));

    mask->setPulseInterval(5);
    mask->handleShow();
    EXPECT_TRUE(mask->isVisible());
    EXPECT_TRUE(mask->isPulsing());
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(box()->message(), QStringLiteral("Your internet connection is down.\nWe are attempting to reconnect."));
    ASSERT_TRUE(waitUntil([&] { return mask->frame() >= 3; }));

    // A second show while already pulsing restarts the cycle. The frame is read back without
    // running the event loop, so no timer tick can move it on from 0.
    mask->handleShow();
    EXPECT_EQ(mask->frame(), 0);
    EXPECT_TRUE(mask->isPulsing());

    mask->handleHide();
    EXPECT_FALSE(mask->isVisible());
    EXPECT_FALSE(mask->isPulsing());
    EXPECT_FALSE(box()->isVisible());
}

TEST_F(ErrorMaskTest, PulseTableAndTextPlace)
{
    // The 24 entries rise from 40 at frame 0 to 255 at frame 12 and mirror back, so entry 23
    // equals entry 1 (68). Frame 24 wraps to entry 0, hence 40 again.
    const QList<int> expected = {40,  68,  95,  122, 147, 170, 192, 210, 226, 238, 247, 253,
                                 255, 253, 247, 238, 226, 210, 192, 170, 147, 122, 95,  68};
    EXPECT_EQ(mask->alphaTable(), expected);
    EXPECT_EQ(mask->textAlpha(0), 40);
    EXPECT_EQ(mask->textAlpha(12), 255);
    EXPECT_EQ(mask->textAlpha(24), 40);

    // The expected x fits (width - 248) / 2 + 32: 376 gives 64 + 32 = 96. A half rounds up, 311
    // giving 63.5 and so 64, the same as 312. A width below the text's gives a negative x (100:
    // -74 + 32 = -42), with no clamping at 0.
    const struct
    {
        int width;
        int x;
    } cases[] = {{376, 96}, {311, 64}, {312, 64}, {100, -42}};
    for (const auto &c : cases) {
        mask->resize(c.width, 72);
        EXPECT_EQ(mask->notificationTextRect(), QRect(c.x, 14, 248, 40)) << "width " << c.width;
    }

    // The fill is the active toolbar's theme colour.
    mask->resize(376, 72);
    mask->handleShow();
    const QImage image = renderedImage(mask);
    EXPECT_EQ(image.pixelColor(2, 2), kOverlayFill);
    EXPECT_EQ(image.pixelColor(370, 70), kOverlayFill);
    // The pulsing line lies within its rectangle, and only there.
    const QRect line = mask->notificationTextRect();
    // Columns 96 to 343 are scanned over the full height, so the limits 14 and 53 catch text drawn
    // above or below the rectangle. QRect::right() is left + width - 1, so the strip to its right
    // starts at 344 and is 32 wide.
    const QList<int> rows = inkedRows(image, kOverlayFill, line);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_GE(rows.first(), line.top());
    EXPECT_LE(rows.last(), line.bottom());
    EXPECT_TRUE(inkedRows(image, kOverlayFill, QRect(0, 0, line.left(), 72)).isEmpty());
    EXPECT_TRUE(inkedRows(image, kOverlayFill, QRect(line.right() + 1, 0, 376 - line.right() - 1, 72)).isEmpty());
}

TEST_F(ErrorMaskTest, ClosingTheNoticeCancelsTheSuspensionAndHidesBoth)
{
    QSignalSpy cancelled(mask, &clsErrorMask::on_suspensionCancelled);
    mask->handleShow();
    box()->closeButton()->click();
    // Exactly one signal: hiding the box as part of the close must not report a second
    // cancellation.
    EXPECT_EQ(cancelled.size(), 1);
    EXPECT_FALSE(mask->isVisible());
    EXPECT_FALSE(mask->isPulsing());
    EXPECT_FALSE(box()->isVisible());
}

TEST_F(ErrorMaskTest, ReconnectedHidesTheOverlayNowAndTheNoticeLater)
{
    mask->setReconnectedNoticeDuration(50);
    mask->handleShow();
    mask->handleReconnected();
    EXPECT_FALSE(mask->isVisible());
    EXPECT_FALSE(mask->isPulsing());
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(box()->message(), QStringLiteral("Your internet connection is now back up!"));
    ASSERT_TRUE(waitUntil([&] { return !box()->isVisible(); }));

    // Called while the box is hidden, it does not show it.
    mask->handleReconnected();
    EXPECT_FALSE(box()->isVisible());
}

TEST_F(ErrorMaskTest, ANewLossCancelsThePendingHideOfTheNotice)
{
    mask->setReconnectedNoticeDuration(50);
    mask->handleShow();
    mask->handleReconnected();
    mask->handleShow();
    EXPECT_FALSE(mask->isNoticeBoxHidePending());
    // The hide armed by handleReconnected() would have fired after 50 ms; waiting 100 ms shows
    // that it was really dropped.
    runPast(50);
    EXPECT_TRUE(box()->isVisible());
    EXPECT_EQ(box()->message(), clsErrorMask::NOTICEBOX_ERROR_TEXT);
}

TEST_F(ErrorMaskTest, NoticeBoxFollowsTheToolbarsPlacement)
{
    mask->handleMoveNoticeBox(150, 210);
    EXPECT_EQ(box()->pos(), QPoint(150, 210));

    // Qt sends a visible widget its move event at once but holds it back for a hidden one, so the
    // overlay is shown before it is moved.
    mask->handleShow();
    mask->move(30, 40);
    EXPECT_EQ(box()->pos(), QPoint(30, 40));
    mask->move(0, 0);
    EXPECT_EQ(box()->pos(), QPoint(30, 40)) << "the origin is where the toolbars keep the overlay";
}

TEST_F(ErrorMaskTest, NoticeBoxIsATopMostWindowWithItsCloseButtonInTheCorner)
{
    clsNotificationBox *notice = box();
    EXPECT_EQ(notice->parentWidget(), nullptr);
    EXPECT_TRUE(notice->isWindow());
    const Qt::WindowFlags flags = notice->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Compared through the type mask because Qt::Tool contains the bits of Qt::Dialog, so
    // testFlag() would accept a tool window too.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_EQ(notice->closeButton()->geometry(), QRect(444, 12, 24, 24));
    EXPECT_EQ(notice->closeButton()->buttonRect(), QRect(444, 12, 24, 24));

    notice->show();
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(notice->winId()), 1004);
}

TEST_F(ErrorMaskTest, NoticeBoxDrawsOneOrTwoCentredLines)
{
    clsNotificationBox *notice = box();
    const QImage empty = renderedImage(notice);
    // x 20 lies left of the text column, so it is fill whatever the message.
    EXPECT_EQ(empty.pixelColor(20, 80), kBoxFill);
    EXPECT_LT(empty.pixelColor(0, 0).alpha(), 255) << "rounded corner";

    notice->setMessage(QStringLiteral("Single line"));
    const QList<int> one = inkedRows(renderedImage(notice), kBoxFill, kBoxTextColumn);
    notice->setMessage(QStringLiteral("First line\n\nSecond line"));
    const QImage twoImage = renderedImage(notice);
    const QList<int> two = inkedRows(twoImage, kBoxFill, kBoxTextColumn);
    notice->setMessage(QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(renderedImage(notice), twoImage) << "empty parts are left out";

    ASSERT_FALSE(one.isEmpty());
    ASSERT_FALSE(two.isEmpty());
    // One line centred on y 65 (40 + 50 / 2); the second line centred on y 97.
    EXPECT_LT(one.first(), 65);
    EXPECT_GT(one.last(), 65);
    EXPECT_LT(one.last(), 85);
    EXPECT_GT(two.last(), 97);
    EXPECT_LT(two.first(), 65);
}

} // namespace
