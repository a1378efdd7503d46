/*
 * Exercises clsTopmostCustomTooltipWindow on its own, without a button: its size and placement,
 * its painting, and the static registry of open windows. Constructing a window shows it, registers
 * it under an id and hides the one visible before. A hidden window stays registered until it is
 * destroyed, and onTooltipDismissed() only schedules that, so counts drop after
 * flushDeferredDeletes(). The geometry is checked to the exact pixel, which ties the expected
 * widths to Open Sans at 12 points.
 */
#include "platforms/PMNotifier.h"
#include "support/DeferredDeletes.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

QRect tooltipTestArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Releases every window a test leaves open, so later tests start with an
// empty registry.
class TopmostTooltipWindowTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A window already destroyed by its test reads as null and is skipped. One that was
        // dismissed but not yet deleted is dismissed a second time here, so onTooltipDismissed()
        // has to tolerate repeated calls.
        for (const QPointer<clsTopmostCustomTooltipWindow> &w : windows) {
            if (w)
                w->onTooltipDismissed();
        }
        flushDeferredDeletes();
        EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 0);
    }

    clsTopmostCustomTooltipWindow *open(QWidget *widget, QPoint point, const QString &text)
    {
        // The window never takes `widget` as its Qt parent, so no parent would delete it.
        // Recording it here is what gets it released in TearDown.
        auto *w = new clsTopmostCustomTooltipWindow(widget, point, text);
        windows.push_back(w);
        return w;
    }

    std::vector<QPointer<clsTopmostCustomTooltipWindow>> windows;
};

// The bubble colour is far below 200 in each channel, so only text pixels that are nearly white
// pass; faint antialiased edges don't count.
bool tooltipTestIsWhitish(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}

int tooltipTestWhitishPixels(const QImage &image, const QRect &area)
{
    int count = 0;
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence <=. An
    // empty rectangle gives no iterations.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += tooltipTestIsWhitish(image.pixel(x, y)) ? 1 : 0;
    }
    return count;
}

// Writes only the tooltip size, the fifth output argument, and leaves the caller's other values as
// they are.
class FontSizeToolbar : public TestToolbar
{
public:
    int tooltipSize = 12;
    int getDisplayScalingFactorAndUpdateFontSize(int &, int &, int &, int &, int &a4, int &, int &, int &, int &, int &,
                                                 int &, int &, int &) override
    {
        a4 = tooltipSize;
        return 1;
    }
};

} // namespace

TEST_F(TopmostTooltipWindowTest, SizesBubbleTextAndArrowFromTheLineCountAndLongestLine)
{
    // Starting 100 px above the centre leaves room below for the tallest case, so no window here
    // flips above its point.
    const QPoint point = tooltipTestArea().center() - QPoint(0, 100);
    // Height is 28 px plus 18 per line: 46 for one line, 64 for two, 100 for four. Width is the
    // widest line plus 12 px on either side. For the empty text the rectangle runs from x 12 to x
    // 11, which is how QRect expresses a width of 0.
    const struct
    {
        const char *text;
        QStringList lines;
        int width, height;
        QRect textRect;
    } cases[] = {
        // 16 characters are estimated at 110.4 px; in 12-point Open Sans the
        // line is 124 px, and a pixel either side makes 126.
        {"Collapse Toolbar", {"Collapse Toolbar"}, 126 + 24, 46, QRect(QPoint(12, 18), QPoint(137, 35))},
        // A trailing line feed makes a second, empty line.
        {"ab\n", {"ab", ""}, 21 + 24, 64, QRect(QPoint(12, 18), QPoint(32, 53))},
        // Nothing but the bubble and the arrow.
        {"", {""}, 24, 46, QRect(QPoint(12, 18), QPoint(11, 35))},
        {"Expand Toolbar\nsecond line\n\nx",
         {"Expand Toolbar", "second line", "", "x"},
         118 + 24,
         100,
         QRect(QPoint(12, 18), QPoint(129, 89))},
    };
    for (const auto &c : cases) {
        clsTopmostCustomTooltipWindow *w = open(nullptr, point, c.text);
        SCOPED_TRACE(c.text);
        EXPECT_EQ(w->lines(), c.lines);
        EXPECT_FALSE(w->placedAbove());
        const QRect expected(point.x() - c.width / 2, point.y(), c.width, c.height);
        EXPECT_EQ(w->windowRect(), expected);
        EXPECT_EQ(w->geometry(), expected);
        EXPECT_EQ(w->sizeHint(), expected.size());
        // bubbleRect() and windowRect() are in screen coordinates, while textRect(), arrow() and
        // the mask are relative to the window. The 8 px taken off the height are the arrow's.
        EXPECT_EQ(w->bubbleRect(), QRect(expected.topLeft(), QSize(c.width, c.height - 8)));
        EXPECT_EQ(w->textRect(), c.textRect);
        const int half = c.width / 2;
        // The tip touches the anchor at the top edge. For the 150 px window the points are (69,
        // 8), (75, 0) and (81, 8).
        EXPECT_EQ(w->arrow(), QPolygon({QPoint(half - 6, 8), QPoint(half, 0), QPoint(half + 6, 8)}));
        // Only the arrow and the bubble belong to the window.
        const QRegion mask = w->mask();
        EXPECT_TRUE(mask.contains(QPoint(half, 3)));
        EXPECT_FALSE(mask.contains(QPoint(0, 0)));
        EXPECT_FALSE(mask.contains(QPoint(c.width - 1, 7)));
        EXPECT_TRUE(mask.contains(QPoint(0, 8)));
        EXPECT_TRUE(mask.contains(QPoint(c.width - 1, c.height - 1)));
        EXPECT_FALSE(mask.contains(QPoint(c.width, c.height - 1)));
        w->onTooltipDismissed();
    }
}

TEST_F(TopmostTooltipWindowTest, IsAFramelessTopMostWindowRaisedToThePopupLevel)
{
    QWidget owner;
    // The owner only supplies the coordinate origin; the checks below show that the tooltip is a
    // window of its own without a parent.
    clsTopmostCustomTooltipWindow *w = open(&owner, QPoint(10, 10), "Expand Toolbar");
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), nullptr);
    EXPECT_TRUE(w->isWindow());
    const Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(w->testAttribute(Qt::WA_NoSystemBackground));
    EXPECT_TRUE(w->testAttribute(Qt::WA_MouseTracking));
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(w->winId()), PMNotifier::POPUP_BASE_LEVEL + 3);
    EXPECT_EQ(w->textFont().family(), "Open Sans");
    EXPECT_EQ(w->textFont().pointSize(), 12);
}

TEST_F(TopmostTooltipWindowTest, AnchorIsThePointInTheOwningWindow)
{
    QWidget owner;
    owner.move(100, 200);
    // Half the 150-wide window left of the anchor (184, 254).
    clsTopmostCustomTooltipWindow *w = open(&owner, QPoint(84, 54), "Collapse Toolbar");
    EXPECT_EQ(w->geometry(), QRect(184 - 75, 254, 150, 46));
}

TEST_F(TopmostTooltipWindowTest, NearTheBottomTheBubbleSitsAboveTheOwningWindow)
{
    const QRect area = tooltipTestArea();
    QWidget owner;
    // Both points make the 64 px window overrun the screen: 54 starts it 14 px below the bottom
    // edge, and 20 starts it 20 px above that edge.
    owner.move(area.left() + 300, area.bottom() - 40);
    const int wy = owner.y();
    // n = 2: the window is 64 high and ends just below the owner's top edge,
    // whatever the point's y.
    for (int pointY : {54, 20}) {
        SCOPED_TRACE(pointY);
        clsTopmostCustomTooltipWindow *w = open(&owner, QPoint(84, pointY), "Expand Toolbar\nmore");
        ASSERT_TRUE(w->placedAbove());
        // "Expand Toolbar" in 12-point Open Sans: 118 px of text, a window
        // 142 wide.
        const int x = owner.x() + 84 - 142 / 2;
        // Rows wy - 62 to wy + 1 are 64 inclusive, the same height as below the point. The bubble
        // takes the first 56, and the arrow the last 8.
        EXPECT_EQ(w->windowRect(), QRect(QPoint(x, wy - 36 - 26), QPoint(x + 141, wy + 1)));
        EXPECT_EQ(w->geometry(), w->windowRect());
        EXPECT_EQ(w->bubbleRect(), QRect(QPoint(x, wy - 62), QPoint(x + 141, wy - 7)));
        // The text starts at 10 instead of 18, because the 8 px for the arrow have moved from the
        // top to the bottom.
        EXPECT_EQ(w->textRect(), QRect(12, 10, 118, 36));
        EXPECT_EQ(w->arrow(), QPolygon({QPoint(65, 56), QPoint(77, 56), QPoint(71, 64)}));
        const QRegion mask = w->mask();
        EXPECT_TRUE(mask.contains(QPoint(0, 0)));
        EXPECT_TRUE(mask.contains(QPoint(141, 55)));
        EXPECT_FALSE(mask.contains(QPoint(0, 56)));
        EXPECT_TRUE(mask.contains(QPoint(71, 61)));
        w->onTooltipDismissed();
    }
    // A window just fitting above the bottom stays below.
    clsTopmostCustomTooltipWindow *fits = open(nullptr, QPoint(area.center().x(), area.bottom() - 45), "a");
    EXPECT_FALSE(fits->placedAbove());
    EXPECT_EQ(fits->geometry().bottom(), area.bottom());
}

TEST_F(TopmostTooltipWindowTest, WithoutAnOwningWindowTheBubbleAbovePointsAtThePoint)
{
    // The owner's origin would put the window above the screen's top; the
    // anchor stands in for the owner's top edge instead.
    const QRect area = tooltipTestArea();
    const QPoint point(area.center().x(), area.bottom() - 10);
    clsTopmostCustomTooltipWindow *w = open(nullptr, point, "Collapse Toolbar");
    ASSERT_TRUE(w->placedAbove());
    // 46 rows from point.y() - 44 to point.y() + 1, and 150 columns from -75 to +74 around the
    // point.
    EXPECT_EQ(w->geometry(), QRect(QPoint(point.x() - 75, point.y() - 44), QPoint(point.x() + 74, point.y() + 1)));
    EXPECT_TRUE(area.contains(w->geometry().topLeft()));
}

TEST_F(TopmostTooltipWindowTest, PaintsTheBubbleArrowAndWhiteText)
{
    const QPoint point = tooltipTestArea().center();
    const struct
    {
        const char *text;
        bool anyText;
    } cases[] = {{"Collapse Toolbar", true}, {"", false}, {"ab\n", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        clsTopmostCustomTooltipWindow *w = open(nullptr, point, c.text);
        const QImage image = w->grab().toImage();
        ASSERT_EQ(image.size(), w->size());
        const QColor bubble(0x00, 0x19, 0x42);
        EXPECT_EQ(QColor(image.pixel(4, 20)), bubble) << "bubble left of the text";
        // Row 5 lies within the 8 px arrow, at its middle column, where the arrow is present down
        // from the tip.
        EXPECT_EQ(QColor(image.pixel(w->width() / 2, 5)), bubble) << "arrow";
        EXPECT_EQ(QColor(image.pixel(w->width() - 3, w->height() - 3)), bubble) << "bubble bottom right";
        // Inside the bubble, clear of its rounded corners.
        const int white = tooltipTestWhitishPixels(image, QRect(4, 12, w->width() - 8, w->height() - 16));
        EXPECT_EQ(white > 0, c.anyText) << white;
        // The second, empty line of "ab\n" draws nothing.
        if (QLatin1String(c.text) == QLatin1String("ab\n")) {
            // The second line covers rows 36 to 53 of the window. The sampled rows 38 to 51 keep 2
            // px clear of its edges, so a descender from the first line isn't counted.
            EXPECT_EQ(tooltipTestWhitishPixels(image, QRect(4, 18 + 18 + 2, w->width() - 8, 14)), 0);
        }
        w->onTooltipDismissed();
    }
}

TEST_F(TopmostTooltipWindowTest, TextTakesTheClassToolbarsTooltipSize)
{
    FontSizeToolbar toolbar;
    toolbar.tooltipSize = 15;
    clsMainToolbarWindowStatics::g_singleton = &toolbar;
    // Serves as a scope guard: the deleter ignores its argument and clears the global pointer.
    // Declared after `toolbar`, it is destroyed first, so the pointer never outlives the toolbar,
    // even if the test returns early.
    const std::unique_ptr<void, void (*)(void *)> unpublish(
        &toolbar, [](void *) { clsMainToolbarWindowStatics::g_singleton = nullptr; });
    clsTopmostCustomTooltipWindow *w = open(nullptr, tooltipTestArea().center(), "Expand Toolbar");
    // grab() forces a paint, and the font is read afterwards so that it reflects the toolbar's
    // current size. The same is done again after the size changes to 0.
    w->grab();
    EXPECT_EQ(w->textFont().pointSize(), 15);
    EXPECT_EQ(w->textFont().family(), "Open Sans");
    // A toolbar without a usable size leaves the fixed 12 points.
    toolbar.tooltipSize = 0;
    w->grab();
    EXPECT_EQ(w->textFont().pointSize(), 12);
}

TEST_F(TopmostTooltipWindowTest, SkipsEmptyAndHiddenRepaints)
{
    clsTopmostCustomTooltipWindow *w = open(nullptr, tooltipTestArea().center(), "a");
    {
        LogCapture log;
        // Sent by hand, since Qt has no reason to deliver a paint event with nothing to paint.
        QPaintEvent empty{QRegion()};
        QCoreApplication::sendEvent(w, &empty);
        EXPECT_TRUE(log.has("null repaint"));
    }
    w->hide();
    LogCapture log;
    QPaintEvent hidden{QRegion(w->rect())};
    // For a hidden window the handler returns without even the message that an empty region
    // causes.
    QCoreApplication::sendEvent(w, &hidden);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('|').toStdString();
}

TEST_F(TopmostTooltipWindowTest, OpeningASecondWindowHidesTheFirst)
{
    const QPoint point = tooltipTestArea().center();
    clsTopmostCustomTooltipWindow *first = open(nullptr, point, "first");
    // Connected before the second window exists, because the signal is emitted from inside that
    // window's construction.
    QSignalSpy firstHidden(first, &clsTopmostCustomTooltipWindow::on_selfDestruct);
    LogCapture log;
    clsTopmostCustomTooltipWindow *second = open(nullptr, point, "second");
    EXPECT_EQ(second->registryId(), first->registryId() + 1);
    EXPECT_EQ(firstHidden.count(), 1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_TRUE(log.anyContains("addToMap hiding"));
    // The first keeps its registration until it is destroyed.
    EXPECT_EQ(clsTopmostCustomTooltipWindow::registered(first->registryId()), first);
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 2);

    // A hidden window is not hidden again by the next one.
    QSignalSpy secondHidden(second, &clsTopmostCustomTooltipWindow::on_selfDestruct);
    // Only the second window is visible at this point, so it alone is signalled; the first stays
    // at one signal.
    open(nullptr, point, "third");
    EXPECT_EQ(firstHidden.count(), 1);
    EXPECT_EQ(secondHidden.count(), 1);

    // The id is copied now because `first` dangles after the flush, while the lookup by id still
    // has to be made.
    const long firstId = first->registryId();
    first->onTooltipDismissed();
    EXPECT_EQ(clsTopmostCustomTooltipWindow::registered(firstId), first) << "until the deferred delete";
    flushDeferredDeletes();
    EXPECT_EQ(clsTopmostCustomTooltipWindow::registered(firstId), nullptr);
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 2);
}

TEST_F(TopmostTooltipWindowTest, KillAllHidesAndCountsEveryRegisteredWindow)
{
    const QPoint point = tooltipTestArea().center();
    clsTopmostCustomTooltipWindow *a = open(nullptr, point, "a");
    clsTopmostCustomTooltipWindow *b = open(nullptr, point, "b");
    clsTopmostCustomTooltipWindow *c = open(nullptr, point, "c");
    ASSERT_FALSE(a->isVisible()) << "hidden when b opened";
    QSignalSpy aGone(a, &clsTopmostCustomTooltipWindow::on_selfDestruct);
    QSignalSpy cGone(c, &clsTopmostCustomTooltipWindow::on_selfDestruct);

    // The result counts registered windows, visible or not, so the two already hidden ones are
    // included.
    EXPECT_EQ(clsTopmostCustomTooltipWindow::killAll(), 3);
    EXPECT_EQ(aGone.count(), 1) << "an already hidden window is counted and told again";
    EXPECT_EQ(cGone.count(), 1);
    for (clsTopmostCustomTooltipWindow *w : {a, b, c}) {
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(clsTopmostCustomTooltipWindow::registered(w->registryId()), w);
    }
    // The registry is not changed: a later call counts them again.
    EXPECT_EQ(clsTopmostCustomTooltipWindow::killAll(), 3);

    // An owner that dismisses at once may release the window while killAll
    // still walks the registry.
    QObject::connect(b, &clsTopmostCustomTooltipWindow::on_selfDestruct, b, [b] { delete b; });
    // b is deleted inside its own signal, so killAll() must not use a window after signalling it,
    // nor rely on an iterator to its entry. b still counts in this call and is missing from the
    // registry afterwards, leaving 2.
    EXPECT_EQ(clsTopmostCustomTooltipWindow::killAll(), 3);
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 2);
}

TEST_F(TopmostTooltipWindowTest, RegistryFailuresAreLoggedAndChangeNothing)
{
    const QPoint point = tooltipTestArea().center();
    clsTopmostCustomTooltipWindow *first = open(nullptr, point, "first");
    clsTopmostCustomTooltipWindow *second = open(nullptr, point, "second");
    const long id = first->registryId();
    {
        LogCapture log(LogCapture::Typed);
        // The id belongs to `first`, so the entry stays with it. `second` remains registered under
        // its own id, which keeps the total at 2 for the checks below.
        clsTopmostCustomTooltipWindow::addToMap(id, second);
        EXPECT_TRUE(log.contains(QtCriticalMsg, "addToMap exists: " + QString::number(id)));
        EXPECT_TRUE(log.anyContains("cannot add"));
        EXPECT_EQ(clsTopmostCustomTooltipWindow::registered(id), first);
        EXPECT_FALSE(second->isVisible()) << "the other visible windows are still hidden";
    }
    {
        // Ids go up by one per window, so this value is far beyond those handed out during a test
        // run.
        const long unknown = 900000000L;
        LogCapture log(LogCapture::Typed);
        clsTopmostCustomTooltipWindow::removeFromMap(unknown);
        EXPECT_TRUE(log.contains(QtCriticalMsg, "removeFromMap not found: 900000000"));
        EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 2);

        clsTopmostCustomTooltipWindow::addToMap(unknown, nullptr);
        EXPECT_EQ(clsTopmostCustomTooltipWindow::killAll(), 2) << "the null entry is skipped";
        EXPECT_TRUE(log.contains(QtWarningMsg, "killAll unexpected null, id 900000000"));
        // The null entry has no window whose destruction would remove it. Left in place, it would
        // make TearDown's check for an empty registry fail.
        clsTopmostCustomTooltipWindow::removeFromMap(unknown);
    }
}

TEST_F(TopmostTooltipWindowTest, DismissalClosesAndReleasesEvenWhenCloseIsRefused)
{
    // An event filter runs before the window's own handler. Ignoring the event and returning true
    // stops it there, which makes QWidget::close() return false.
    class RefuseClose : public QObject
    {
    public:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() != QEvent::Close)
                return false;
            event->ignore();
            return true;
        }
    } refuse;
    const QPoint point = tooltipTestArea().center();
    QPointer<clsTopmostCustomTooltipWindow> plain = open(nullptr, point, "plain");
    QPointer<clsTopmostCustomTooltipWindow> stubborn = open(nullptr, point + QPoint(0, 50), "stubborn");
    stubborn->installEventFilter(&refuse);

    LogCapture log(LogCapture::Typed);
    plain->onTooltipDismissed();
    EXPECT_FALSE(plain->isVisible());
    EXPECT_FALSE(log.anyContains("close failed"));
    // The refused close is only logged. Deletion is scheduled regardless, so the window is gone
    // after the flush and can't stay behind in the registry.
    stubborn->onTooltipDismissed();
    EXPECT_TRUE(log.contains(QtWarningMsg, "onTooltipDismissed close failed"));
    flushDeferredDeletes();
    EXPECT_TRUE(plain.isNull());
    EXPECT_TRUE(stubborn.isNull());
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 0);
}
