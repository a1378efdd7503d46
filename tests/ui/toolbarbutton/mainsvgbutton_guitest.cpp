/*
 * Drives one real clsMainToolbarSvgButton on a test toolbar and checks what it paints, emits, logs
 * and shows. The fixture builds the button, and the tests feed it synthetic events either through
 * Qt's event delivery or by calling its handlers directly, then read back its state, signals or
 * rendered pixels. Two hover sources run side by side: Qt's hover events on the button, and mouse
 * moves forwarded in the owning window's coordinates. Tooltip windows are destroyed through
 * deferred deletion, so a test flushes the pending deletes before it expects the open window count
 * to drop. The accessibility flag is global and has to be put back after each test.
 */
#include "support/DeferredDeletes.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "support/WidgetEvents.h"
#include "ui/accessibility/SvgButtonAccessible.h"
#include "ui/accessibility/customAccessibilityFactory.h"
#include "ui/actionbutton/SvgSwatches.h"
#include "ui/animation/clsAnimationDataSonar.h"
#include "ui/animation/clsAnimationRenderSonar.h"
#include "ui/animation/clsAnimator.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"

#include <QAccessible>
#include <QApplication>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QToolTip>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test image is filled with one of these colours, so a single sampled pixel tells which image
// was drawn. They must stay distinct.
const QColor kEnabledColour(0xff, 0x00, 0x00);
const QColor kDisabledColour(0x80, 0x80, 0x80);
const QColor kRolloverColour(0x00, 0xff, 0x00);
const QColor kOtherColour(0x00, 0x00, 0xff);
const QColor kAnimationColour(0xff, 0x00, 0xff);
// A main-strip button: 48 x 48 at y = 6, region equal to the rectangle.
const QRect kStripRect(60, 6, 48, 48);

// Calls the handler directly instead of sending an event, so Qt's own hover state is not involved.
// The position is in the owning window's coordinates, not the button's: (84, 30) is the centre of
// kStripRect.
void forwardMove(clsMainToolbarSvgButton *button, QPointF windowPos)
{
    QMouseEvent move(QEvent::MouseMove, windowPos, windowPos, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    button->onMouseMoveEvent(&move);
}

// "held" is the button state after the event, as Qt defines it: LeftButton for a press, NoButton
// for the release that ends it.
void sendMouseTo(QWidget *widget, QEvent::Type type, Qt::MouseButtons held)
{
    const QPointF at(10, 10);
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Sends both halves of the keystroke, because a Qt button goes down on the Space press and clicks
// only on its release.
void sendKeyTo(QWidget *widget, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

// Counts matching lines, so a test can show that a message was logged exactly once or not at all,
// which a plain "was it logged" check cannot do.
int linesContaining(const LogCapture &log, const QString &text)
{
    int n = 0;
    for (const QString &line : log.lines())
        n += line.contains(text) ? 1 : 0;
    return n;
}

} // namespace

// Owns the toolbar by value and the button by raw pointer. The button is also a Qt child of its
// owner, so it has to be deleted before the toolbar or the pointer would dangle.
class MainSvgButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Placed away from the screen origin so that mixing up window and global coordinates
        // changes the result.
        toolbar.move(100, 200);
        toolbar.resize(400, 100);
    }
    void TearDown() override
    {
        // The button goes first, because its destructor dismisses an open tooltip. The flush then
        // destroys that window, so the open window count starts at zero for the next test.
        delete button;
        button = nullptr;
        toolbar.hide();
        flushDeferredDeletes();
        // Also covers tests that leave early through a failed ASSERT while the flag is set.
        globalAccessibility = false;
    }

    // Built the way the class toolbar builds its main buttons.
    clsMainToolbarSvgButton *make(const QString &tooltip = QString(), const QString &disabled = QString("default"))
    {
        // Lets a test call make() repeatedly, for instance once per table row, and get a button
        // with no leftover state. Deleting null on the first call is harmless.
        delete button;
        // The text "default" stands for the fixture's disabled image. Any other value is passed on
        // as it is, so an empty string builds a button with no disabled image.
        button = new clsMainToolbarSvgButton(&toolbar, enabledPath, disabled == "default" ? disabledPath : disabled,
                                             kStripRect, QRegion(kStripRect), tooltip);
        button->m_groupPrefix = "MAIN";
        // This is the key that on_buttonPressed carries. With an empty key a click emits nothing.
        button->m_prefix = "polling";
        button->setRect(kStripRect);
        // Most tests never show the toolbar, so the sizing done on first show does not happen and
        // the size has to be set here before rendering.
        button->resize(button->sizeHint());
        return button;
    }

    // Renders without the DrawWindowBackground flag onto a transparent image, so a pixel the
    // button did not paint keeps alpha 0. The tests rely on this to tell "drew nothing" from "drew
    // a colour".
    QImage grab() const
    {
        QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        return image;
    }
    QColor middle() const { return grab().pixelColor(24, 24); }

    // Must be declared before the paths below: members are initialised in declaration order, and
    // the path initialisers call svg.
    SvgSwatches svg;
    const QString enabledPath = svg.solid("enabled", kEnabledColour);
    const QString disabledPath = svg.solid("disabled", kDisabledColour);
    const QString rolloverPath = svg.solid("rollover", kRolloverColour);
    TestToolbar toolbar;
    clsMainToolbarSvgButton *button = nullptr;
};

// ---------------------------------------------------------------------------
// Geometry and hit region

TEST_F(MainSvgButtonTest, RectAndRegionAreInTheOwningWindowsCoordinates)
{
    make();
    EXPECT_EQ(button->parentWidget(), &toolbar);
    EXPECT_EQ(button->toolbar(), &toolbar);
    EXPECT_EQ(button->pos(), kStripRect.topLeft());
    EXPECT_EQ(button->buttonRect(), QRect(0, 0, 48, 48));
    EXPECT_EQ(button->sizeHint(), QSize(48, 48));

    // The right and bottom edges are exclusive: x runs from 60 to 107 and y from 6 to 53, so
    // 107,53 is inside while 108 and 54 are outside. The point 10,10 would be inside only if
    // contains() took button coordinates.
    const struct
    {
        QPoint p;
        bool inside;
    } cases[] = {{{60, 6}, true},    {{107, 53}, true}, {{84, 30}, true},  {{59, 30}, false},
                 {{108, 30}, false}, {{84, 5}, false},  {{84, 54}, false}, {{10, 10}, false}};
    for (const auto &c : cases)
        EXPECT_EQ(button->contains(c.p), c.inside) << c.p.x() << "," << c.p.y();

    // Without an explicit size the first show sizes the button from its hint.
    delete button;
    button = new clsMainToolbarSvgButton(&toolbar, enabledPath, disabledPath, kStripRect, QRegion(kStripRect), "");
    button->setRect(kStripRect);
    toolbar.show();
    EXPECT_EQ(button->geometry(), kStripRect);
}

TEST_F(MainSvgButtonTest, ScreenReadersFindTheButtonByItsClassName)
{
    make();
    // Calls the factory directly with the class name the meta-object reports, so a renamed class
    // that the factory does not know fails here.
    QAccessibleInterface *iface = customAccessibilityFactory(button->metaObject()->className(), button);
    auto *accessible = dynamic_cast<SvgButtonAccessible *>(iface);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->button(), button);
    EXPECT_EQ(accessible->role(), QAccessible::Button);
    // Qt deletes accessible interfaces by id, and registering is what gives this one an id.
    QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(iface));
}

// ---------------------------------------------------------------------------
// Images

TEST_F(MainSvgButtonTest, ImageFollowsEnabledDisabledAndHover)
{
    // Each row prepares a fresh button and names the image that must win. The own flag takes
    // priority over hover, and hover matters only while a rollover image is set.
    const struct
    {
        const char *state;
        std::function<void(clsMainToolbarSvgButton *)> setup;
        QColor expected;
    } cases[] = {
        {"enabled", [](clsMainToolbarSvgButton *) {}, kEnabledColour},
        {"Qt hover with rollover",
         [&](clsMainToolbarSvgButton *b) {
             b->setRolloverCustomImage(rolloverPath);
             sendHoverEvent(b, QEvent::HoverEnter);
         },
         kRolloverColour},
        {"forwarded hover with rollover",
         [&](clsMainToolbarSvgButton *b) {
             b->setRolloverCustomImage(rolloverPath);
             forwardMove(b, QPointF(84, 30));
         },
         kRolloverColour},
        {"hover without rollover", [](clsMainToolbarSvgButton *b) { sendHoverEvent(b, QEvent::HoverEnter); },
         kEnabledColour},
        {"rollover removed by an empty path",
         [&](clsMainToolbarSvgButton *b) {
             b->setRolloverCustomImage(rolloverPath);
             // An empty path takes the rollover image away again, so hovering falls back to the
             // enabled image.
             b->setRolloverCustomImage(QString());
             sendHoverEvent(b, QEvent::HoverEnter);
         },
         kEnabledColour},
        {"own flag cleared, hovered",
         [&](clsMainToolbarSvgButton *b) {
             b->setRolloverCustomImage(rolloverPath);
             sendHoverEvent(b, QEvent::HoverEnter);
             // The button is hovered and has a rollover image, yet the disabled image is drawn.
             b->setEnabled(false);
         },
         kDisabledColour},
        {"own flag set again",
         [](clsMainToolbarSvgButton *b) {
             b->setEnabled(false);
             b->setEnabled(true);
         },
         kEnabledColour},
        {"enabled image replaced",
         [&](clsMainToolbarSvgButton *b) { b->setEnabledImageSource(svg.solid("other", kOtherColour)); }, kOtherColour},
        {"disabled image replaced",
         [&](clsMainToolbarSvgButton *b) {
             b->setDisabledImageSource(svg.solid("other", kOtherColour));
             b->setEnabled(false);
         },
         kOtherColour},
    };
    for (const auto &c : cases) {
        make();
        c.setup(button);
        // The button's setEnabled changes a flag of its own and leaves QWidget's untouched. Qt
        // would withhold mouse and key input from a widget that is disabled in its own sense.
        EXPECT_TRUE(button->isEnabled()) << "Qt's flag stays set: " << c.state;
        EXPECT_EQ(middle().rgba(), c.expected.rgba()) << c.state;
    }
}

TEST_F(MainSvgButtonTest, MissingOrUnreadableImagesDrawNothing)
{
    // The first row has a valid enabled image, which shows that a disabled button without a
    // disabled image stays blank and does not fall back to the enabled one.
    const struct
    {
        const char *what;
        QString enabled;
        QString disabled;
        bool ownFlag;
    } cases[] = {{"disabled without a disabled image", enabledPath, "", false},
                 {"unreadable enabled image", svg.broken("broken"), "", true},
                 {"empty enabled path", "", "", true}};
    for (const auto &c : cases) {
        // Built by hand because make() always passes the fixture's enabled image.
        delete button;
        button = new clsMainToolbarSvgButton(&toolbar, c.enabled, c.disabled, kStripRect, QRegion(kStripRect), "");
        button->setRect(kStripRect);
        button->resize(48, 48);
        button->setEnabled(c.ownFlag);
        EXPECT_EQ(middle().alpha(), 0) << c.what;
    }
}

TEST_F(MainSvgButtonTest, HoverBackgroundIsFilledOnlyWhenItHasAValue)
{
    // This image leaves the corner at 2,2 uncovered, so that pixel shows the background alone.
    const QString centred = svg.centre("centred", kEnabledColour);
    // QColor::value() is the largest of red, green and blue. Black gives 0 whether opaque or
    // transparent and so means no background, while 0xe8 grey gives 232 and is filled.
    for (const QColor &background : {QColor(0, 0, 0, 0), QColor(0, 0, 0), QColor(0xe8, 0xe8, 0xe8)}) {
        delete button;
        button = new clsMainToolbarSvgButton(&toolbar, centred, "", kStripRect, QRegion(kStripRect), "");
        button->setRect(kStripRect);
        button->resize(48, 48);
        button->m_hoverBackgroundColor = background;
        EXPECT_EQ(grab().pixelColor(2, 2).alpha(), 0) << "not hovered";
        sendHoverEvent(button, QEvent::HoverEnter);
        const QColor corner = grab().pixelColor(2, 2);
        if (background.value() != 0) {
            EXPECT_EQ(corner.rgba(), background.rgba()) << background.name().toStdString();
        } else {
            EXPECT_EQ(corner.alpha(), 0) << background.name().toStdString();
        }
        // The image is painted over the background, so the centre keeps the image's colour in each
        // case.
        EXPECT_EQ(middle().rgba(), kEnabledColour.rgba());
    }
}

// ---------------------------------------------------------------------------
// Forwarded mouse moves

TEST_F(MainSvgButtonTest, ForwardedMovesFollowTheRegionAndForceReleaseOnce)
{
    make("Polls");
    LogCapture log;
    forwardMove(button, QPointF(59.4, 30)); // rounds to 59: outside
    EXPECT_FALSE(button->isHoverInside());
    forwardMove(button, QPointF(59.5, 30)); // halves round away from zero: 60, inside
    EXPECT_TRUE(button->isHoverInside());
    EXPECT_TRUE(button->hasForwardedEntry());
    forwardMove(button, QPointF(84, 30));
    EXPECT_TRUE(button->isHoverInside());

    // Leaving takes two outside moves. The first clears the hover but keeps the forwarded entry;
    // the second finds the entry still set, clears it and logs the forced release with the tooltip
    // text.
    forwardMove(button, QPointF(200, 30));
    EXPECT_FALSE(button->isHoverInside());
    EXPECT_TRUE(button->hasForwardedEntry()) << "the first move out clears only the hover";
    EXPECT_EQ(linesContaining(log, "Force mouse release:"), 0);
    forwardMove(button, QPointF(200, 31));
    EXPECT_FALSE(button->hasForwardedEntry());
    EXPECT_TRUE(log.has("Force mouse release: Polls"));
    // With the entry already cleared, further outside moves do nothing, so the count stays at one.
    forwardMove(button, QPointF(200, 32));
    forwardMove(button, QPointF(-3, -3));
    EXPECT_EQ(linesContaining(log, "Force mouse release:"), 1);
    EXPECT_FALSE(button->isHovered()) << "forwarded moves leave Qt's hover flag alone";

    // The owner hiding its buttons drops the forwarded state.
    forwardMove(button, QPointF(84, 30));
    // Clears hover and entry together, without waiting for the two outside moves.
    button->hiding();
    EXPECT_FALSE(button->isHoverInside());
    EXPECT_FALSE(button->hasForwardedEntry());
}

// ---------------------------------------------------------------------------
// Click and keyboard

TEST_F(MainSvgButtonTest, MouseReleaseEmitsTheKeyOnlyWhenNamedAndEnabled)
{
    // With the own flag cleared, Qt's released signal still fires because the widget stays enabled
    // for Qt. Only on_buttonPressed is held back.
    const struct
    {
        const char *what;
        QString prefix;
        bool ownFlag;
        int presses;
    } cases[] = {{"click", "polling", true, 1}, {"own flag cleared", "polling", false, 0}, {"no key", "", true, 0}};
    for (const auto &c : cases) {
        make();
        button->m_prefix = c.prefix;
        button->setEnabled(c.ownFlag);
        QSignalSpy released(button, &QAbstractButton::released);
        QSignalSpy pressed(button, &clsMainToolbarSvgButton::on_buttonPressed);
        sendMouseTo(button, QEvent::MouseButtonPress, Qt::LeftButton);
        sendMouseTo(button, QEvent::MouseButtonRelease, Qt::NoButton);
        EXPECT_EQ(released.count(), 1) << "the release still arrives: " << c.what;
        // An ASSERT rather than an EXPECT, because first() on an empty spy is invalid.
        ASSERT_EQ(pressed.count(), c.presses) << c.what;
        if (c.presses) {
            EXPECT_EQ(pressed.first().first().toString(), "polling");
        }
    }
}

TEST_F(MainSvgButtonTest, KeysClickByModeAndOwnFlag)
{
    // The last column tells whether the key press reached the toolbar, which happens when the
    // button ignores it. Only Return in plain mode is passed on; with the own flag cleared the
    // keys are still consumed but start no click.
    const struct
    {
        const char *what;
        bool accessibility;
        int key;
        bool ownFlag;
        int presses;
        int keysSeenByOwner;
    } cases[] = {{"Return, accessibility", true, Qt::Key_Return, true, 1, 0},
                 {"Enter, accessibility", true, Qt::Key_Enter, true, 1, 0},
                 {"Return, accessibility, own flag cleared", true, Qt::Key_Return, false, 0, 0},
                 {"Return, plain mode", false, Qt::Key_Return, true, 0, 1},
                 {"Space", false, Qt::Key_Space, true, 1, 0},
                 {"Space, own flag cleared", false, Qt::Key_Space, false, 0, 0}};
    for (const auto &c : cases) {
        // Set before the button is built, so the mode is the same during construction and key
        // handling.
        globalAccessibility = c.accessibility;
        make();
        button->setEnabled(c.ownFlag);
        EventCounter ownerKeys(&toolbar, QEvent::KeyPress);
        QSignalSpy pressed(button, &clsMainToolbarSvgButton::on_buttonPressed);
        sendKeyTo(button, c.key);
        EXPECT_EQ(ownerKeys.count, c.keysSeenByOwner) << c.what;
        if (c.presses) {
            // Waits instead of checking at once, since the click may complete only after the key
            // events have returned.
            ASSERT_TRUE(waitUntil([&] { return pressed.count() == 1; })) << c.what;
            EXPECT_EQ(pressed.first().first().toString(), "polling");
        } else {
            EXPECT_FALSE(button->isDown()) << "no click started: " << c.what;
            QCoreApplication::processEvents();
            EXPECT_EQ(pressed.count(), 0) << c.what;
        }
        // The button may stay down for a moment after the signal. Waiting here keeps the next pass
        // from deleting it in the middle of a click.
        ASSERT_TRUE(waitUntil([&] { return !button->isDown(); }));
        globalAccessibility = false;
    }
}

// ---------------------------------------------------------------------------
// Focus

TEST_F(MainSvgButtonTest, KeyboardFocusFlagFollowsTheFocusReason)
{
    make();
    // One button goes through all the steps, so order matters. Tab, Backtab and Shortcut set the
    // flag; Mouse, Other and Popup clear it; ActiveWindow keeps the previous value, which is why
    // it expects true after Tab but false after the mouse step.
    const struct
    {
        QEvent::Type type;
        Qt::FocusReason reason;
        bool keyboard;
    } steps[] = {
        {QEvent::FocusIn, Qt::MouseFocusReason, false},       {QEvent::FocusIn, Qt::TabFocusReason, true},
        {QEvent::FocusIn, Qt::ActiveWindowFocusReason, true}, {QEvent::FocusOut, Qt::ActiveWindowFocusReason, true},
        {QEvent::FocusOut, Qt::MouseFocusReason, false},      {QEvent::FocusIn, Qt::ActiveWindowFocusReason, false},
        {QEvent::FocusIn, Qt::BacktabFocusReason, true},      {QEvent::FocusIn, Qt::OtherFocusReason, false},
        {QEvent::FocusIn, Qt::ShortcutFocusReason, true},     {QEvent::FocusIn, Qt::PopupFocusReason, false}};
    int i = 0;
    for (const auto &s : steps) {
        // Sent straight to the button, so the test needs neither an active window nor a real
        // change of focus.
        QFocusEvent event(s.type, s.reason);
        QCoreApplication::sendEvent(button, &event);
        EXPECT_EQ(button->isKeyboardFocused(), s.keyboard) << "step " << i++;
    }
    {
        // Puts the flag in a known true state before the capture starts, so the logged value is
        // the one carried through the activation.
        QFocusEvent tab(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(button, &tab);
        LogCapture log;
        QFocusEvent activated(QEvent::FocusIn, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(button, &activated);
        EXPECT_TRUE(log.has("m_keyboardFocused when app activated: true"));
    }
    // The flag is still true from the Tab focus above, so this shows that the press itself clears
    // it.
    sendMouseTo(button, QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_FALSE(button->isKeyboardFocused()) << "a press is a mouse interaction";
    sendMouseTo(button, QEvent::MouseButtonRelease, Qt::NoButton);
}

TEST_F(MainSvgButtonTest, FocusChangesAreAnnouncedToTheOwner)
{
    globalAccessibility = true;
    make();
    toolbar.show();
    toolbar.activateWindow();
    QApplication::setActiveWindow(&toolbar);
    // setFocus gives a widget real focus only while its window is active, so the test cannot go on
    // without this.
    ASSERT_TRUE(waitUntil([&] { return toolbar.isActiveWindow(); }));
    // Announcements reach the owner as posted QEvent::User events. They are counted only once
    // sendPostedEvents delivers them, and the count adds up over the whole test: 0, then 1, then
    // 2.
    EventCounter announced(&toolbar, QEvent::User);

    button->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(button->hasFocus());
    QCoreApplication::sendPostedEvents(&toolbar, QEvent::User);
    EXPECT_EQ(announced.count, 0) << "mouse focus is not announced";

    button->clearFocus();
    QCoreApplication::sendPostedEvents(&toolbar, QEvent::User);
    EXPECT_EQ(announced.count, 1) << "focus out is announced whatever the source";

    button->setFocus(Qt::TabFocusReason);
    QCoreApplication::sendPostedEvents(&toolbar, QEvent::User);
    EXPECT_EQ(announced.count, 2);
    EXPECT_TRUE(button->isKeyboardFocused());
}

// ---------------------------------------------------------------------------
// Tooltip

TEST_F(MainSvgButtonTest, HoverOpensTheTooltipUnderTheStripAfterTheDelay)
{
    make("Start a poll");
    EXPECT_EQ(button->tooltipDelay(), 800);
    // Shortens the default delay of 800 so the test does not have to sit through it.
    button->setTooltipDelay(20);

    sendHoverEvent(button, QEvent::HoverEnter);
    EXPECT_TRUE(button->isHovered());
    EXPECT_TRUE(button->isTooltipTimerActive());
    ASSERT_TRUE(waitUntil([&] { return button->tooltipWindow() != nullptr; }));
    clsTopmostCustomTooltipWindow *window = button->tooltipWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->lines(), QStringList{"Start a poll"});
    // Middle of the region, 6 below its height: y 54 just under the strip.
    const QPoint anchor = toolbar.mapToGlobal(QPoint(60 + 24, 54));
    // Halving an odd width loses half a pixel, so the centre may be off by one.
    EXPECT_LE(qAbs(window->x() + window->width() / 2 - anchor.x()), 1);
    EXPECT_EQ(window->y(), anchor.y());

    {
        LogCapture log;
        // A second request while a window exists is dropped: same window, and still only one open.
        button->handleShowTooltip();
        EXPECT_TRUE(log.has("Ignoring onShowTooltip (existing)"));
        EXPECT_EQ(button->tooltipWindow(), window);
        EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 1);
    }

    // Sets the forwarded hover too, so the leave event below is shown to clear both hover sources.
    forwardMove(button, QPointF(84, 30));
    sendHoverEvent(button, QEvent::HoverLeave);
    EXPECT_FALSE(button->isHovered());
    EXPECT_FALSE(button->isHoverInside());
    EXPECT_FALSE(button->isTooltipTimerActive());
    EXPECT_EQ(button->tooltipWindow(), nullptr);
    // The button drops its pointer at once, but the window itself is destroyed later by a deferred
    // delete. Without the flush the count would still include it.
    flushDeferredDeletes();
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 0);

    // Leaving before the delay opens nothing.
    sendHoverEvent(button, QEvent::HoverEnter);
    sendHoverEvent(button, QEvent::HoverLeave);
    EXPECT_FALSE(button->isTooltipTimerActive());
}

TEST_F(MainSvgButtonTest, TooltipRequestsAndTheTextSetters)
{
    make("Start a poll");
    // A platform tooltip request skips the hover delay, so the window exists as soon as sendEvent
    // returns.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(QCoreApplication::sendEvent(button, &help));
    ASSERT_NE(button->tooltipWindow(), nullptr) << "opened at once on the platform's request";

    // Both setters keep the empty text; setToolTip also closes the window.
    button->setCustomTooltip("Anything");
    EXPECT_TRUE(button->tooltipText().isEmpty());
    EXPECT_NE(button->tooltipWindow(), nullptr);
    button->setToolTip("Anything");
    EXPECT_TRUE(button->tooltipText().isEmpty());
    EXPECT_EQ(button->tooltipWindow(), nullptr);
    // Asks the base class by name. Text stored there would let Qt show its own tooltip beside the
    // custom window.
    EXPECT_TRUE(button->QWidget::toolTip().isEmpty()) << "Qt's own tooltip text is never set";

    // With the empty text a request is taken and shows nothing at all.
    QHelpEvent again(QEvent::ToolTip, QPoint(5, 5), button->mapToGlobal(QPoint(5, 5)));
    EXPECT_TRUE(QCoreApplication::sendEvent(button, &again));
    // Accepting matters even with nothing to show, because Qt passes an ignored tooltip request on
    // to the parent widget.
    EXPECT_TRUE(again.isAccepted());
    EXPECT_EQ(button->tooltipWindow(), nullptr);
    EXPECT_FALSE(QToolTip::isVisible());
    // and the hover delay shows nothing either.
    button->setTooltipDelay(1);
    sendHoverEvent(button, QEvent::HoverEnter);
    // The timer turning inactive means the delay has run out. The processEvents call then runs
    // anything it queued, so a late window would be noticed.
    ASSERT_TRUE(waitUntil([&] { return !button->isTooltipTimerActive(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(button->tooltipWindow(), nullptr);
    flushDeferredDeletes();
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 0);
}

TEST_F(MainSvgButtonTest, WindowHiddenByKillAllIsKeptUntilReleased)
{
    make("Start a poll");
    button->handleShowTooltip();
    ASSERT_NE(button->tooltipWindow(), nullptr);
    // Hides the window without deleting it or telling the button. The pointer left behind blocks
    // new tooltips until the button dismisses the window itself.
    clsTopmostCustomTooltipWindow::killAll();
    EXPECT_NE(button->tooltipWindow(), nullptr) << "the button keeps its pointer";
    {
        LogCapture log;
        button->handleShowTooltip();
        EXPECT_TRUE(log.has("Ignoring onShowTooltip (existing)"));
    }
    // The hidden window stays until the button's own next dismissal.
    flushDeferredDeletes();
    ASSERT_NE(button->tooltipWindow(), nullptr);
    EXPECT_FALSE(button->tooltipWindow()->isVisible());
    // The count covers windows that exist, visible or not.
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 1);
    // Releases the hidden window and clears the pointer, which is what allows the next request to
    // open a new one.
    button->hiding();
    EXPECT_EQ(button->tooltipWindow(), nullptr);
    flushDeferredDeletes();
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 0);
    button->handleShowTooltip();
    ASSERT_NE(button->tooltipWindow(), nullptr) << "a new window opens";
    EXPECT_TRUE(button->tooltipWindow()->isVisible());

    // Destruction dismisses the open window.
    delete button;
    // Keeps TearDown from deleting the button a second time.
    button = nullptr;
    flushDeferredDeletes();
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 0);
}

TEST_F(MainSvgButtonTest, ContainerOwnedButtonPlacesItsTooltipThroughTheContainer)
{
    // Parented to the toolbar, which frees it. The button inside is deleted earlier by TearDown.
    auto *container = new clsVellSvgButtonToolbar(&toolbar);
    container->setGeometry(10, 20, 300, 60);
    const QRect rect(0, 0, 48, 48);
    button = new clsMainToolbarSvgButton(container, enabledPath, disabledPath, rect, QRegion(rect), "Polls");
    EXPECT_EQ(button->parentWidget(), container);
    EXPECT_EQ(button->svgButtonToolbar(), container);
    // The button reports either a toolbar or a container as its owner. With toolbar() null, the
    // tooltip position has to be mapped through the container.
    EXPECT_EQ(button->toolbar(), nullptr);
    button->handleShowTooltip();
    ASSERT_NE(button->tooltipWindow(), nullptr);
    // The offset is the region's height plus 6, whatever the region's top: 48 + 6 = 54. Here the
    // region starts at y 0, so the tooltip sits 6 below it, while in the strip, which starts at y
    // 6, the same 54 touches its lower edge.
    const QPoint anchor = container->mapToGlobal(QPoint(24, 54));
    EXPECT_LE(qAbs(button->tooltipWindow()->x() + button->tooltipWindow()->width() / 2 - anchor.x()), 1);
    EXPECT_EQ(button->tooltipWindow()->y(), anchor.y());
}

// ---------------------------------------------------------------------------
// Separator and animation overlay, painted by the owner

TEST_F(MainSvgButtonTest, OwnerPaintsTheSeparatorAndTheCurrentAnimationFrame)
{
    make();
    // Stands in for the owner's paint event. The button draws into a painter that uses the owner's
    // coordinates, so the image has to reach past 108,54, the far corner of kStripRect. The
    // separator takes the painter's current pen.
    const auto paintOwner = [&] {
        QImage image(200, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setPen(QColor(0, 0, 0xff));
        button->paintSeparatorAndAnimator(painter);
        return image;
    };
    QImage owner = paintOwner();
    // The separator is one column left of the region, at x 60 - 1 = 59, and runs from y 7 to y 53.
    EXPECT_EQ(owner.pixelColor(59, 7).rgba(), QColor(0, 0, 0xff).rgba());
    EXPECT_EQ(owner.pixelColor(59, 53).rgba(), QColor(0, 0, 0xff).rgba());
    EXPECT_EQ(owner.pixelColor(59, 6).alpha(), 0) << "the line starts one below the top";
    EXPECT_EQ(owner.pixelColor(59, 54).alpha(), 0);
    EXPECT_EQ(owner.pixelColor(84, 30).alpha(), 0) << "no animation attached";

    clsAnimator animator(nullptr, 25.0f, 2.0f, svg.solid("animation", kAnimationColour), QSize(48, 48));
    clsAnimationDataSonar data(18.0f, 27.6f, {0.0f, 0.8f});
    clsAnimationRenderSonar render(Qt::white, 1.75);
    // The frames are rendered up front; the button only steps through them.
    ASSERT_EQ(animator.renderFrames(&data, &render), 100);

    button->handleAnimationFrame();
    EXPECT_EQ(button->animationFrameCount(), 0) << "nothing attached, nothing advances";
    button->handleStartAnimation(&animator);
    for (int i = 0; i < 3; ++i)
        button->handleAnimationFrame();
    EXPECT_EQ(button->animationFrameCount(), 3);
    owner = paintOwner();
    // The point 62,8 lies two pixels in from the region's corner at 60,6. Comparing rgb() leaves
    // out alpha, so a partly transparent frame still matches.
    EXPECT_EQ(owner.pixelColor(62, 8).rgb(), kAnimationColour.rgb()) << "frame drawn at the region's corner";
    EXPECT_EQ(owner.pixelColor(57, 8).alpha(), 0);
    EXPECT_EQ(middle().rgba(), kEnabledColour.rgba()) << "the button itself paints its image";

    button->handleStartAnimation(&animator);
    EXPECT_EQ(button->animationFrameCount(), 0) << "a new animation starts at frame 0";
    // The animator is a local that dies before TearDown deletes the button, so the button has to
    // let go of it here, before the frames are released.
    button->handleStopAnimation();
    EXPECT_EQ(button->animator(), nullptr);
    EXPECT_EQ(paintOwner().pixelColor(62, 8).alpha(), 0);
    animator.releaseFrames();
}
