/*
 * Drives a clsSvgActionButton through synthetic Qt events and direct calls, then checks what it
 * paints, emits, logs and opens. Every image is an SVG of one solid colour, so a single pixel of
 * an off-screen render tells which image the button chose. Table-driven tests build and delete a
 * button for each row, so no state carries over; the other tests leave their last button to
 * TearDown. The main window is published through a global pointer before a button is made, because
 * tooltip placement goes through it. That pointer, the accessibility flag, the override cursor and
 * the tooltip registry are shared by the whole process, so a test has to leave them clear for the
 * next one.
 */
#include "SvgSwatches.h"
#include "support/DeferredDeletes.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "support/WidgetEvents.h"
#include "ui/animation/clsAnimationDataSonar.h"
#include "ui/animation/clsAnimationRenderSonar.h"
#include "ui/animation/clsAnimator.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "util/globalAccessibility.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The five colours differ pairwise and none is black. QColor::rgb() ignores alpha, so an empty
// render compares as black and can't be taken for one of the images.
const QColor kNormal(0xff, 0x00, 0x00);
const QColor kHover(0x00, 0xff, 0x00);
const QColor kDisabled(0x80, 0x80, 0x80);
const QColor kActive(0x00, 0x00, 0xff);
const QColor kAnimation(0xff, 0x00, 0xff);
// The offset is not zero, so a tooltip anchor that forgets the button's place in the toolbar comes
// out wrong. The 40 x 30 size puts the centre at (20, 15), the pixel shown() reads.
const QRect kButtonRect(10, 20, 40, 30);

// Delivers the event straight to the widget without a hit test, so a point outside its rectangle
// still reaches it, as it does during a real drag with the button held. `held` is the button state
// after the event: the left button for a press or a move, none for a release. sendEvent() is
// synchronous, so the handler has run on return.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint at, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Handling one event can post another, for instance an update that leads to a paint, so one pass
// isn't enough. Five passes are a fixed bound; there is no waiting for timers that are due later.
void settleEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

class SvgActionButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The toolbar sits away from the screen origin, so local and global coordinates can't be
        // confused in the tooltip tests.
        mainWindow.toolbar = &toolbar;
        IMainWindow::g_singleton = &mainWindow;
        toolbar.move(100, 200);
        toolbar.resize(300, 100);
    }
    void TearDown() override
    {
        // The pointer is cleared while mainWindow still exists, since the fixture's members are
        // destroyed only after TearDown. The button goes before the flush, so that objects it
        // hands to deferred deletion on its way out are released in this test as well. After
        // drop() the pointer is null and the delete does nothing.
        IMainWindow::g_singleton = nullptr;
        delete button;
        flushDeferredDeletes();
        globalAccessibility = false;
    }

    // A button with all four images, placed like the toolbars place theirs.
    clsSvgActionButton *make(bool allImages = true)
    {
        // The toolbar becomes the parent. Call drop() before a second make() in the same test: the
        // member holds just one button, and an earlier one would live on as a child of the
        // toolbar. Without images the source path is empty and no other source is set.
        button = new clsSvgActionButton(&toolbar, allImages ? normalPath : QString());
        if (allImages) {
            button->setHoverSource(hoverPath);
            button->setDisabledSource(disabledPath);
            button->setActiveSource(activePath);
        }
        button->setRect(kButtonRect);
        // setRect() moves the button and sets its paint area but not the widget's size, so the
        // size is given separately; shown() takes its image size from it.
        button->resize(kButtonRect.size());
        // This name pair is one of the two that bring up the wait cursor on a disabled button, and
        // "start" is the text on_buttonPressed carries.
        button->m_groupPrefix = "POLLING";
        button->m_prefix = "start";
        return button;
    }

    // One row of an image table. `setup` runs on a fresh button with all four images; it is a
    // std::function so that a row can capture the fixture and reach its image paths.
    struct ImageCase
    {
        const char *state;
        std::function<void(clsSvgActionButton *)> setup;
        QColor expected;
    };
    // Taking the array by reference lets the compiler deduce N, so a row can be added without
    // touching a count. A failing row is reported by its `state` text and the remaining rows still
    // run.
    template <size_t N>
    void expectImages(const ImageCase (&cases)[N])
    {
        for (const ImageCase &c : cases) {
            make();
            c.setup(button);
            EXPECT_EQ(shown().rgb(), c.expected.rgb()) << c.state;
            drop();
        }
    }
    // Resetting the pointer keeps TearDown from deleting the same button twice.
    void drop()
    {
        delete button;
        button = nullptr;
    }

    // The colour in the middle of what the button paints, over nothing.
    QColor shown() const
    {
        // DrawChildren alone leaves out the window background, so pixels the button doesn't paint
        // stay transparent. An alpha of 0 therefore means that nothing was drawn at the centre.
        QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image.pixelColor(20, 15);
    }

    // The paths below are initialised by calls on `svg`, and members are initialised in
    // declaration order, so `svg` has to stay above them.
    SvgSwatches svg;
    const QString normalPath = svg.solid("normal", kNormal);
    const QString hoverPath = svg.solid("hover", kHover);
    const QString disabledPath = svg.solid("disabled", kDisabled);
    const QString activePath = svg.solid("active", kActive);
    TestToolbar toolbar;
    FakeMainWindow mainWindow;
    clsSvgActionButton *button = nullptr;
};

// ---------------------------------------------------------------------------
// Images per state

TEST_F(SvgActionButtonTest, PlainModeImageFollowsTheButtonState)
{
    const ImageCase cases[] = {
        {"normal", [](clsSvgActionButton *) {}, kNormal},
        {"hovered", [](clsSvgActionButton *b) { sendHoverEvent(b, QEvent::HoverEnter); }, kHover},
        {"hovered after an empty hover path",
         [](clsSvgActionButton *b) {
             // An empty path leaves the hover image as it was; emptyHoverSource(), used in the
             // next row, is the call that removes it.
             b->setHoverSource(QString());
             sendHoverEvent(b, QEvent::HoverEnter);
         },
         kHover},
        {"hovered without hover image",
         [](clsSvgActionButton *b) {
             // With the hover image gone, hovering falls back to the normal image instead of
             // drawing nothing.
             b->emptyHoverSource();
             sendHoverEvent(b, QEvent::HoverEnter);
         },
         kNormal},
        {"hovered, then left",
         [](clsSvgActionButton *b) {
             sendHoverEvent(b, QEvent::HoverEnter);
             sendHoverEvent(b, QEvent::HoverLeave);
         },
         kNormal},
        {"disabled", [](clsSvgActionButton *b) { b->setEnabled(false); }, kDisabled},
        {"disabled and hovered",
         [](clsSvgActionButton *b) {
             // In plain mode the disabled image takes precedence over hover, and the active image
             // does so too in a later row.
             b->setEnabled(false);
             sendHoverEvent(b, QEvent::HoverEnter);
         },
         kDisabled},
        {"active", [](clsSvgActionButton *b) { b->setActive(true); }, kActive},
        {"active and hovered",
         [](clsSvgActionButton *b) {
             b->setActive(true);
             sendHoverEvent(b, QEvent::HoverEnter);
         },
         kActive},
        {"toggled on", [](clsSvgActionButton *b) { b->toggleActive(); }, kActive},
        {"toggled twice",
         [](clsSvgActionButton *b) {
             // The second toggle clears the active flag again, so the button ends on its normal
             // image.
             b->toggleActive();
             b->toggleActive();
         },
         kNormal},
    };
    expectImages(cases);
}

TEST_F(SvgActionButtonTest, StateValueModesPickTheImageByValue)
{
    using T = clsSvgActionButton;
    const ImageCase cases[] = {
        {"tristate -1", [](T *b) { b->setTristate(T::TRISTATE_NORMAL); }, kNormal},
        {"tristate 0", [](T *b) { b->setTristate(T::TRISTATE_DISABLED); }, kDisabled},
        {"tristate 1", [](T *b) { b->setTristate(T::TRISTATE_ACTIVE); }, kActive},
        {"tristate 0 hovered",
         [](T *b) {
             // TRISTATE_DISABLED is only a value that selects an image. The widget itself stays
             // enabled, so unlike a button turned off with setEnabled(false) it shows the hover
             // image.
             b->setTristate(T::TRISTATE_DISABLED);
             sendHoverEvent(b, QEvent::HoverEnter);
         },
         kHover},
        {"tristate -1 while the button is active",
         [](T *b) {
             // Once a tristate value is set it decides the image: -1 gives the normal image
             // although the active flag is on.
             b->setActive(true);
             b->setTristate(T::TRISTATE_NORMAL);
         },
         kNormal},
        {"duplexstate 0", [](T *b) { b->setDuplexstate(T::DUPLEXSTATE_DISABLED); }, kDisabled},
        {"duplexstate 1", [](T *b) { b->setDuplexstate(T::DUPLEXSTATE_ACTIVE); }, kActive},
        {"both modes: tristate rules",
         [](T *b) {
             // With both modes on, the tristate value decides. Duplexstate 1 alone would give
             // blue, tristate -1 gives red, and red is expected.
             b->setDuplexstate(T::DUPLEXSTATE_ACTIVE);
             b->setTristate(T::TRISTATE_NORMAL);
         },
         kNormal},
        {"tristate sources",
         [this](T *b) {
             // A source given for one value replaces the image that value would otherwise use, so
             // -1 now draws the active swatch instead of the normal one.
             b->setTristateSource(T::TRISTATE_NORMAL, activePath);
             b->setTristate(T::TRISTATE_NORMAL);
         },
         kActive},
        {"duplexstate sources",
         [this](T *b) {
             b->setDuplexstateSource(T::DUPLEXSTATE_DISABLED, hoverPath);
             b->setDuplexstate(T::DUPLEXSTATE_DISABLED);
         },
         kHover},
    };
    expectImages(cases);
}

TEST_F(SvgActionButtonTest, OutOfRangeStateValuesDrawNothingAndLoadNothing)
{
    make();
    {
        LogCapture log(LogCapture::Typed);
        // The cast gets a value past the enum, whose valid values are -1, 0 and 1. Drawing comes
        // before the log check because the message comes from getStateRender(), which picks the
        // image.
        button->setTristate(static_cast<clsSvgActionButton::TRISTATE_t>(2));
        EXPECT_EQ(shown().alpha(), 0);
        EXPECT_TRUE(log.has("critical getStateRender unexpected value 2")) << log.lines().join('\n').toStdString();
    }
    // A bad value does no lasting harm: the next valid one draws normally again.
    button->setTristate(clsSvgActionButton::TRISTATE_NORMAL);
    EXPECT_EQ(shown().rgb(), kNormal.rgb());

    LogCapture log(LogCapture::Typed);
    // The source setters check the value themselves and ignore the path. -1 is valid for a
    // tristate but not for a duplexstate, which has only 0 and 1. Comparing the full list also
    // shows that nothing else was logged, such as a load of hoverPath.
    button->setTristateSource(static_cast<clsSvgActionButton::TRISTATE_t>(3), hoverPath);
    button->setDuplexstateSource(static_cast<clsSvgActionButton::DUPLEXSTATE_t>(-1), hoverPath);
    EXPECT_EQ(log.lines(), (QStringList{"critical setTristateSource unexpected value 3 ignoring " + hoverPath,
                                        "critical setDuplexstateSource unexpected value -1 ignoring " + hoverPath}));
    EXPECT_EQ(shown().rgb(), kNormal.rgb());

    // Neither mode on.
    drop();
    make();
    LogCapture plain(LogCapture::Typed);
    // getStateRender() serves the two value modes only. On a plain button it returns null and
    // logs, so plain painting has to pick its image another way.
    EXPECT_EQ(button->getStateRender(), nullptr);
    EXPECT_EQ(plain.lines(), QStringList{"critical getStateRender not a tristate! and not a duplexstate"});
}

TEST_F(SvgActionButtonTest, ButtonWithoutImagesPaintsNothing)
{
    make(false);
    // Hover and disabled each ask for an image that was never set, and the normal image that would
    // stand in for them is missing too.
    sendHoverEvent(button, QEvent::HoverEnter);
    button->setEnabled(false);
    EXPECT_EQ(shown().alpha(), 0);
}

TEST_F(SvgActionButtonTest, ActivationNeedsAnActiveImageAndEnablesTheButton)
{
    make(false);
    {
        LogCapture log;
        // Without an active image the request is refused: the flag stays off, and toggleActive()
        // returns false, the state the button is left in.
        button->setActive(true);
        EXPECT_FALSE(button->toggleActive());
        EXPECT_FALSE(button->isActive());
        EXPECT_EQ(log.lines(), (QStringList{"setActive(): no active image", "toggleActive(): no active image"}));
    }
    drop();

    make();
    button->setEnabled(false);
    LogCapture log(LogCapture::Warnings);
    // Activating a disabled button enables it as a side effect and warns about it, ending the
    // message with m_prefix. Callers can't count on a button staying disabled across
    // setActive(true).
    button->setActive(true);
    EXPECT_EQ(log.lines(), QStringList{"setActive setting disabled active: start"});
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(button->isActive());
    EXPECT_EQ(shown().rgb(), kActive.rgb());

    // An invalid active image is reported and kept.
    LogCapture failed(LogCapture::Warnings);
    const QString broken = svg.broken("broken-active");
    // The button is still active here. Its unreadable image replaces the good one, and there is no
    // fallback to the normal image, hence the empty render below.
    button->setActiveSource(broken);
    EXPECT_TRUE(failed.has(QStringLiteral("Failed to load %1").arg(broken).toUtf8().constData()));
    EXPECT_EQ(shown().alpha(), 0) << "an active button with an unreadable image draws nothing";
}

TEST_F(SvgActionButtonTest, RepaintsOnlyWhenActivationChangesSomething)
{
    // Qt sends paint events only to visible widgets, so both the toolbar and the button have to be
    // shown before any are counted.
    toolbar.show();
    make();
    button->show();
    EventCounter counter(button, QEvent::Paint);
    button->setActive(true);
    ASSERT_TRUE(waitUntil([&] { return counter.count > 0; }));
    // Paints still queued from showing and activating are drained first; otherwise they would be
    // counted against the next step.
    settleEvents();

    counter.count = 0;
    button->setActive(true); // already active and enabled
    settleEvents();
    EXPECT_EQ(counter.count, 0);

    button->setActive(false);
    EXPECT_TRUE(waitUntil([&] { return counter.count > 0; }));
    EXPECT_FALSE(button->isActive());

    button->setEnabled(false);
    // Disabling a widget repaints it by itself, so that paint is let through before the counter is
    // reset.
    settleEvents();
    counter.count = 0;
    button->setActive(false); // inactive and disabled: nothing to do
    settleEvents();
    EXPECT_EQ(counter.count, 0);
    toolbar.hide();
}

// ---------------------------------------------------------------------------
// Tooltip

TEST_F(SvgActionButtonTest, OnlyTheCollapseAndExpandTextsAreKept)
{
    make();
    // The text has to match exactly: a different case or a trailing space is enough to drop it,
    // and a dropped text leaves the tooltip empty.
    const struct
    {
        QString given;
        QString kept;
    } cases[] = {{"Open Roster", ""},
                 {clsSvgActionButton::TT_COLLAPSE_MAIN, "Collapse Toolbar"},
                 {clsSvgActionButton::TT_EXPAND_MAIN, "Expand Toolbar"},
                 {"expand toolbar", ""},
                 {"Expand Toolbar ", ""},
                 {"", ""}};
    for (const auto &c : cases) {
        button->setCustomTooltip(c.given);
        EXPECT_EQ(button->customTooltip(), c.kept) << c.given.toStdString();
    }
}

TEST_F(SvgActionButtonTest, HoverShowsTheTooltipCentredUnderTheButtonAfterTheDelay)
{
    make();
    EXPECT_EQ(button->tooltipDelay(), 800);
    // The default of 800 ms is checked first, then shortened to keep the test quick.
    button->setTooltipDelay(20);
    button->setCustomTooltip(clsSvgActionButton::TT_EXPAND_MAIN);

    sendHoverEvent(button, QEvent::HoverEnter);
    EXPECT_TRUE(button->isTooltipTimerActive());
    // No event has been processed since the hover, so the timer can't have fired yet, however slow
    // the machine is.
    EXPECT_EQ(button->tooltipWindow(), nullptr) << "not before the delay";
    ASSERT_TRUE(waitUntil([&] { return button->tooltipWindow() != nullptr; }));
    clsTopmostCustomTooltipWindow *window = button->tooltipWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(window->lines(), QStringList{"Expand Toolbar"});
    // The middle of the lower edge, mapped through the active toolbar.
    const QPoint anchor =
        toolbar.pos() + QPoint(kButtonRect.left() + kButtonRect.width() / 2, kButtonRect.bottom() + 1);
    // With the toolbar at (100, 200) the anchor is x = 100 + 10 + 20 = 130 and y = 200 + 49 + 1 =
    // 250, since QRect::bottom() is the last row inside, 49. One pixel of slack in x covers the
    // integer halving of an odd window width.
    EXPECT_LE(qAbs(window->x() + window->width() / 2 - anchor.x()), 1) << window->x() << " w " << window->width();
    EXPECT_EQ(window->y(), anchor.y());

    {
        LogCapture log(LogCapture::Warnings);
        // Asking again while a window is up keeps that same window and only warns.
        button->handleShowTooltip();
        EXPECT_EQ(log.lines(), QStringList{"clsSvgActionButton::handleShowTooltip() - ignoring, already visible"});
        EXPECT_EQ(button->tooltipWindow(), window);
    }

    sendHoverEvent(button, QEvent::HoverLeave);
    EXPECT_EQ(button->tooltipWindow(), nullptr);
    // The button forgets its window as soon as the pointer leaves, but the window object goes by
    // deferred deletion, so the registry is empty only after the flush.
    flushDeferredDeletes();
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 0);
}

TEST_F(SvgActionButtonTest, DroppedTooltipTextShowsNoWindow)
{
    make();
    button->setTooltipDelay(1);
    button->setCustomTooltip("Open Roster");
    sendHoverEvent(button, QEvent::HoverEnter);
    // Waiting for the timer to stop shows that the delay really ran out, so the missing window
    // below is due to the dropped text and not to checking too early.
    ASSERT_TRUE(waitUntil([&] { return !button->isTooltipTimerActive(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(button->tooltipWindow(), nullptr);

    // The platform's own tooltip request is consumed without a window too.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(QCoreApplication::sendEvent(button, &help));
    EXPECT_EQ(button->tooltipWindow(), nullptr);
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 0);
}

TEST_F(SvgActionButtonTest, TooltipRequestAndKillAllGoThroughTheButton)
{
    make();
    button->setCustomTooltip(clsSvgActionButton::TT_COLLAPSE_MAIN);
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    // A tooltip event from the platform skips the button's own delay, so the window exists as soon
    // as sendEvent() returns.
    QCoreApplication::sendEvent(button, &help);
    ASSERT_NE(button->tooltipWindow(), nullptr) << "shown at once on the platform's request";
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 1);

    LogCapture log;
    // killAll() only hides and signals. The button's handleSelfDestruct reacts by letting go of
    // its window, which then needs the flush to leave the registry.
    clsTopmostCustomTooltipWindow::killAll();
    EXPECT_TRUE(log.has("handleSelfDestruct"));
    EXPECT_EQ(button->tooltipWindow(), nullptr);
    flushDeferredDeletes();
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 0);
    EXPECT_FALSE(button->handleKillTooltip()) << "nothing left to dismiss";
}

TEST_F(SvgActionButtonTest, NoTooltipForAnActiveMenuButtonThatSaysSo)
{
    make();
    // With this flag off, an active button doesn't even start the tooltip timer on hover.
    button->m_tooltipWhenActive = false;
    button->setCustomTooltip(clsSvgActionButton::TT_EXPAND_MAIN);
    button->setActive(true);
    sendHoverEvent(button, QEvent::HoverEnter);
    EXPECT_FALSE(button->isTooltipTimerActive());
    sendHoverEvent(button, QEvent::HoverLeave);

    button->setActive(false);
    // Inactive again, the button may show its tooltip; calling the handler directly skips the
    // delay.
    button->handleShowTooltip();
    ASSERT_NE(button->tooltipWindow(), nullptr);
    button->setActive(true);
    EXPECT_EQ(button->tooltipWindow(), nullptr) << "activation closes the tooltip";
}

TEST_F(SvgActionButtonTest, WithoutAToolbarTheTooltipStillFindsTheScreen)
{
    IMainWindow::g_singleton = nullptr;
    make();
    button->setCustomTooltip(clsSvgActionButton::TT_EXPAND_MAIN);
    button->handleShowTooltip();
    ASSERT_NE(button->tooltipWindow(), nullptr);
    // With no main window to ask, the position comes from the button's parent. The row just below
    // the button is 50 in toolbar coordinates, mapped to the screen by the toolbar.
    EXPECT_EQ(button->tooltipWindow()->y(), toolbar.mapToGlobal(QPoint(0, kButtonRect.bottom() + 1)).y());
}

// ---------------------------------------------------------------------------
// Wait cursor

TEST_F(SvgActionButtonTest, WaitCursorOnlyOverTheDisabledPollStartAndStop)
{
    // Group, prefix and disabled state must all match. The last two rows swap the prefixes between
    // the groups to show that neither name is enough alone.
    const struct
    {
        const char *group;
        const char *prefix;
        bool enabled;
        bool waits;
    } cases[] = {{"POLLING", "start", false, true},
                 {"POLLACT", "stop", false, true},
                 {"POLLING", "start", true, false},
                 {"POLLING", "stop", false, false},
                 {"POLLACT", "start", false, false}};
    for (const auto &c : cases) {
        make();
        button->m_groupPrefix = c.group;
        button->m_prefix = c.prefix;
        button->setEnabled(c.enabled);
        sendHoverEvent(button, QEvent::HoverEnter);
        // Qt keeps override cursors on a stack. If the second enter pushed another one, the single
        // leave below would pop only one and a wait cursor would remain.
        sendHoverEvent(button, QEvent::HoverEnter);
        const QCursor *cursor = QApplication::overrideCursor();
        if (c.waits) {
            ASSERT_NE(cursor, nullptr) << c.group << "." << c.prefix;
            EXPECT_EQ(cursor->shape(), Qt::WaitCursor);
        } else {
            EXPECT_EQ(cursor, nullptr) << c.group << "." << c.prefix;
        }
        sendHoverEvent(button, QEvent::HoverLeave);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "one set, one restore";
        drop();
    }

    make();
    button->setEnabled(false);
    sendHoverEvent(button, QEvent::HoverEnter);
    // The cursor is restored while the pointer is still over the button, and waitCursorSet() is
    // cleared along with it.
    button->restoreOverrideCursorIfSet(); // the poll start was confirmed
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(button->waitCursorSet());
}

// ---------------------------------------------------------------------------
// Mouse and keyboard

TEST_F(SvgActionButtonTest, ReleaseEmitsTheNameOnceWhenEnabledAndNamed)
{
    const QPoint inside(5, 5);
    const QPoint outside(200, 200);
    const struct
    {
        const char *what;
        QString prefix;
        bool enabled;
        bool dragOff;
        // The expected number of on_buttonPressed signals. A release after dragging off still
        // counts as a press here, which differs from Qt's own clicked(). A nameless button stays
        // silent although it is enabled.
        int presses;
    } cases[] = {{"click", "start", true, false, 1},
                 {"drag off, release outside", "start", true, true, 1},
                 {"no name", "", true, false, 0},
                 {"disabled", "start", false, false, 0}};
    for (const auto &c : cases) {
        make();
        button->m_prefix = c.prefix;
        button->setEnabled(c.enabled);
        QSignalSpy pressed(button, &clsSvgActionButton::on_buttonPressed);
        sendMouse(button, QEvent::MouseButtonPress, inside, Qt::LeftButton);
        if (c.dragOff)
            sendMouse(button, QEvent::MouseMove, outside, Qt::LeftButton);
        sendMouse(button, QEvent::MouseButtonRelease, c.dragOff ? outside : inside, Qt::NoButton);
        // This has to be an ASSERT: first() below must not be called on an empty spy.
        ASSERT_EQ(pressed.count(), c.presses) << c.what;
        if (c.presses) {
            EXPECT_EQ(pressed.first().first().toString(), "start");
        }
        drop();
    }
}

TEST_F(SvgActionButtonTest, ForwardedMouseEventsGoToTheCreatorInstead)
{
    make();
    button->m_forwardMouseEvents = true;
    button->setCustomTooltip(clsSvgActionButton::TT_COLLAPSE_MAIN);
    // A tooltip is opened up front so that the press has something to dismiss.
    button->handleShowTooltip();
    QSignalSpy pressed(button, &clsSvgActionButton::on_buttonPressed);
    QSignalSpy press(button, &clsSvgActionButton::on_mousePressEvent);
    QSignalSpy move(button, &clsSvgActionButton::on_mouseMoveEvent);
    QSignalSpy release(button, &clsSvgActionButton::on_mouseReleaseEvent);

    sendMouse(button, QEvent::MouseButtonPress, QPoint(5, 5), Qt::LeftButton);
    EXPECT_EQ(button->tooltipWindow(), nullptr) << "a forwarded press dismisses the tooltip";
    sendMouse(button, QEvent::MouseMove, QPoint(7, 7), Qt::LeftButton);
    sendMouse(button, QEvent::MouseButtonRelease, QPoint(7, 7), Qt::NoButton);
    EXPECT_EQ(press.count(), 1);
    EXPECT_EQ(move.count(), 1);
    EXPECT_EQ(release.count(), 1);
    // Forwarding replaces the button's own handling: it emits no press by name and never enters
    // the pressed-down state.
    EXPECT_EQ(pressed.count(), 0);
    EXPECT_FALSE(button->isDown());
}

TEST_F(SvgActionButtonTest, ReturnClicksOnlyInAccessibilityMode)
{
    for (bool accessibility : {true, false}) {
        globalAccessibility = accessibility;
        make();
        // Qt passes a key press that a widget doesn't accept on to its parent, so counting on the
        // toolbar tells whether the button took the key.
        EventCounter parentKeys(&toolbar, QEvent::KeyPress);
        QSignalSpy pressed(button, &clsSvgActionButton::on_buttonPressed);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(button, &key);
        if (accessibility) {
            EXPECT_EQ(parentKeys.count, 0) << "taken by the button";
            // wait() succeeds only for a signal emitted after it starts, so this also shows that
            // the click arrives later and not inside sendEvent(). Settling afterwards gives a
            // second, unwanted click the chance to show up in the count.
            EXPECT_TRUE(pressed.wait(kWaitMs));
            settleEvents();
            EXPECT_EQ(pressed.count(), 1);
            EXPECT_EQ(pressed.first().first().toString(), "start");
        } else {
            EXPECT_EQ(parentKeys.count, 1) << "passed on to the parent";
            settleEvents();
            EXPECT_EQ(pressed.count(), 0);
        }
        drop();
    }
}

// ---------------------------------------------------------------------------
// Animation overlay

TEST_F(SvgActionButtonTest, AnimationOverridesEveryImageWhileItRuns)
{
    clsAnimator animator(nullptr, 25.0f, 2.0f, svg.solid("animation", kAnimation), QSize(48, 48));
    clsAnimationDataSonar data(18.0f, 27.6f, {0.0f, 0.8f});
    clsAnimationRenderSonar render(Qt::white, 1.75);
    // The frames are rendered before the button sees the animator; handleStartAnimation() is then
    // given just a pointer to it.
    ASSERT_EQ(animator.renderFrames(&data, &render), 100);

    make();
    button->handleAnimationFrame();
    EXPECT_EQ(button->animationFrame(), 0) << "no animator, no frame advance";

    button->handleStartAnimation(&animator);
    EXPECT_EQ(shown().rgb(), kAnimation.rgb());
    // Hover and activation are still recorded under the overlay: when the animation stops, the
    // active image appears without another call.
    sendHoverEvent(button, QEvent::HoverEnter);
    button->setActive(true);
    EXPECT_EQ(shown().rgb(), kAnimation.rgb()) << "hover and activation do not show";
    for (int i = 0; i < 3; ++i)
        button->handleAnimationFrame();
    EXPECT_EQ(button->animationFrame(), 3);

    button->handleStopAnimation();
    EXPECT_EQ(button->animator(), nullptr);
    EXPECT_EQ(shown().rgb(), kActive.rgb());
    button->handleStartAnimation(&animator);
    EXPECT_EQ(button->animationFrame(), 0) << "a new animation starts at frame 0";
    // The animator lives on this test's stack while the button lasts until TearDown, so the button
    // has to let go of it before the test returns, and before the frames are released.
    button->handleStopAnimation();
    animator.releaseFrames();
}

// ---------------------------------------------------------------------------
// Geometry and visibility

TEST_F(SvgActionButtonTest, RectMovesTheButtonAndSizesItsPaintArea)
{
    make();
    EXPECT_EQ(button->pos(), kButtonRect.topLeft());
    EXPECT_EQ(button->paintRect(), QRect(0, 0, 40, 30));
    EXPECT_EQ(button->sizeHint(), QSize(40, 30));

    button->setRect(QRect(5, 6, 20, 10));
    EXPECT_EQ(button->size(), kButtonRect.size()) << "setRect does not resize";
    EXPECT_EQ(button->sizeHint(), QSize(20, 10));

    EXPECT_FALSE(button->isHidden());
    button->setVisibility(false);
    EXPECT_TRUE(button->isHidden()) << "a button never shown is hidden on purpose";
    // isHidden() reports the button's own state, while isVisible() also needs a visible parent.
    // The toolbar therefore has to be shown before visibility can be checked.
    toolbar.show();
    button->setVisibility(true);
    EXPECT_TRUE(button->isVisible());
    button->setVisibility(false);
    EXPECT_FALSE(button->isVisible());
    toolbar.hide();
}
