/*
 * Drives the real timer window with its QML views through a fake main window and toolbar, and
 * checks three things against each other: the widget, the root properties of the views and the
 * saved settings. Input goes in as mouse and key events, as direct calls of the handlers, or as
 * emitted signals. Tests that need a shown window call display() first, and because that call
 * resets saved values unless a session resume is flagged, the order of preparing state and
 * displaying matters. Effects that may arrive later are awaited with waitUntil, while the others
 * are checked straight after the call.
 */
#include "config/clsSettings.h"
#include "platforms/PMNotifier.h"
#include "ui/timer/DesktopTimerSettingState.h"
#include "ui/timer/DlgEndActiveTimerPrompt.h"
#include "ui/timer/timerDisplayDialog.h"

#include "support/NonActivatingPanel.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScreen>
#include <QUuid>
#include <QtTest/QTest>

#include <memory>

namespace {

// Gives a test its own settings object, user id and window. A test may call makeWindow() again to
// start afresh: the window is replaced, while the settings, the user id and the toolbar with its
// recorded calls stay.
class TimerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The toolbar is attached and the main window registered before the timer window is built,
        // so both can already be reached during its construction.
        mainWindow.toolbar = &toolbar;
        IMainWindow::g_singleton = &mainWindow;
        makeWindow();
    }
    void TearDown() override
    {
        // The window goes first, while the main window is still registered; in the other order its
        // destructor would run with a null singleton.
        dialog.reset();
        IMainWindow::g_singleton = nullptr;
    }
    void makeWindow()
    {
        // Without this reset the old window would live until the assignment below, so two windows
        // on the same settings and user id would exist for a moment.
        dialog.reset();
        dialog = std::make_unique<timerDisplayDialog>(nullptr, &settings, userId,
                                                      static_cast<QApplication *>(QCoreApplication::instance()));
        // A missing root object means that the QML did not load. The fatal assertion leaves just
        // this function: when it fails under SetUp the test body is skipped, but a test that calls
        // makeWindow() itself carries on after the failure.
        ASSERT_NE(dialog->quickWidget()->rootObject(), nullptr);
    }

    // Looked up anew on each call, because makeWindow() replaces the view and a kept pointer would
    // dangle.
    QQuickItem *root() const { return dialog->quickWidget()->rootObject(); }
    // Searches by objectName through the whole object tree and gives nullptr when nothing matches,
    // so a renamed item in the QML shows up here as a null pointer.
    QQuickItem *viewItem(const char *name) const { return root()->findChild<QQuickItem *>(name); }
    bool countdownActive() const { return root()->property("countdownActive").toBool(); }
    DesktopTimerSettingState &saved() const { return *dialog->settingState(); }
    // Reads the settings directly rather than through the window's state object, which shows that
    // a position really was written under the key for this user.
    QPoint storedPos() { return settings.getDirectValue(clsSettings::DESKTOPTIMER_WINODW_POSITION + userId).toPoint(); }
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    void startCountdown()
    {
        // Triggers the set-up view's start by name, without a click, so it works wherever the
        // button is drawn. If the name does not resolve, the assertion after it reports that no
        // countdown runs.
        QMetaObject::invokeMethod(viewItem("timerSettingsWindow"), "startClicked");
        ASSERT_TRUE(countdownActive());
    }

    // A pointer event on the view host, as the window system delivers it.
    void sendMouse(QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        // The local point is given apart from the global one because a dragged window travels with
        // the pointer: the global position changes while the local one can stay the same.
        QMouseEvent event(type, QPointF(local), QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(dialog->quickWidget(), &event);
    }

    TestToolbar toolbar;
    FakeMainWindow mainWindow;
    clsSettings settings;
    // A new id for each test keeps its stored keys apart from those of other tests and earlier
    // runs.
    const QString userId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // Declared last and therefore destroyed first, ahead of the settings object whose address it
    // was given.
    std::unique_ptr<timerDisplayDialog> dialog;
};

TEST_F(TimerWindow, IsAFloatingPanelHostingTheViews)
{
    EXPECT_EQ(dialog->size(), QSize(271, 308));
    EXPECT_TRUE(dialog->isExpanded());
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize());
    const Qt::WindowFlags flags = dialog->windowFlags();
    // Window types share bits: Qt::Dialog is 0x2 combined with Qt::Window, 0x1. Testing the flag
    // alone would also succeed for a plain window, so the type is masked out and compared as a
    // whole.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(dialog->winId()), 1001);
    // The minutes are typed into its settings once their field is clicked.
    expectNonActivatingPanel(dialog.get());
    // The QML reaches the window by this context property name, so renaming it on one side breaks
    // the calls from the views.
    EXPECT_EQ(dialog->quickWidget()->rootContext()->contextProperty("timerDisplayDialog").value<QObject *>(),
              dialog.get());
    EXPECT_EQ(dialog->quickWidget()->source(), QUrl("qrc:/ui/timer/timerWindow.qml"));
    EXPECT_EQ(dialog->settingState()->parent(), dialog.get());
    EXPECT_FALSE(dialog->isVisible());
}

// The window refuses the keyboard until a field asks for it: a click on
// the minutes, drawn inside the card's shadow, tells the window system the
// timer now takes keys; a click on a shortcut button beside it does not.
TEST_F(TimerWindow, AClickOnTheMinutesTellsTheWindowSystemTheTimerTakesKeys)
{
    dialog->display();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    ASSERT_NE(dialog->windowHandle(), nullptr);
    // Reads the flag from the native window, since that is what the window system acts on, and
    // reads it again on each call so that a change after a click is seen.
    const auto takesKeys = [&] { return !dialog->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus); };
    const auto centreOf = [&](const char *name) {
        QQuickItem *item = viewItem(name);
        // A fatal assertion cannot be used in a lambda that returns a value, so a missing item is
        // recorded here and the null point is returned instead of dereferencing it.
        EXPECT_NE(item, nullptr) << name;
        return item ? item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint() : QPoint();
    };
    ASSERT_FALSE(takesKeys()) << "shown";

    // The shortcut is clicked first: once the minutes have asked for the keyboard, the flag could
    // no longer show whether a shortcut button had asked for it too.
    QTest::mouseClick(dialog->quickWidget(), Qt::LeftButton, {}, centreOf("shortcut5"));
    QCoreApplication::processEvents();
    EXPECT_FALSE(takesKeys()) << "a shortcut button asked for the keyboard";

    QTest::mouseClick(dialog->quickWidget(), Qt::LeftButton, {}, centreOf("minutesInput"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(takesKeys()) << "the minutes did not ask for the keyboard";
}

// Tab and Shift+Tab move between the hours, minutes and seconds of the
// set-up, and what is typed then lands in the field reached.
TEST_F(TimerWindow, TabMovesBetweenTheTimesFields)
{
    dialog->display();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QQuickItem *minutes = viewItem("minutesInput");
    ASSERT_NE(minutes, nullptr);
    QTest::mouseClick(dialog->quickWidget(), Qt::LeftButton, {},
                      minutes->mapToScene(QPointF(minutes->width() / 2, minutes->height() / 2)).toPoint());
    // The table below counts its steps from the minutes, so the focus has to be there before the
    // first key is sent.
    ASSERT_TRUE(waitUntil([&] { return minutes->hasActiveFocus(); }));

    // The presses run in sequence, each from the field the last one reached: minutes to seconds,
    // round to hours, then back round to seconds and to minutes. Reordering the rows changes what
    // they should reach.
    const struct
    {
        Qt::KeyboardModifiers modifiers;
        const char *reached;
    } presses[] = {
        {Qt::NoModifier, "secondsInput"},
        {Qt::NoModifier, "hoursInput"},
        {Qt::ShiftModifier, "secondsInput"},
        {Qt::ShiftModifier, "minutesInput"},
    };
    for (const auto &press : presses) {
        SCOPED_TRACE(press.reached);
        // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so sending Key_Tab with
        // Shift would not match a real key press.
        QTest::keyClick(dialog->quickWidget(), press.modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab,
                        press.modifiers);
        ASSERT_TRUE(waitUntil([&] { return viewItem(press.reached)->hasActiveFocus(); }));
    }
    QTest::keyClick(dialog->quickWidget(), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([&] { return viewItem("secondsInput")->hasActiveFocus(); }));
    QTest::keyClicks(dialog->quickWidget(), "45");
    EXPECT_EQ(viewItem("secondsInput")->property("text").toString(), "45");
    // The minutes still hold their default, which shows that the digits went to the seconds alone.
    EXPECT_EQ(minutes->property("text").toString(), "02");
}

TEST_F(TimerWindow, DisplayResetsTheSavedDefaultsUnlessResuming)
{
    for (bool resuming : {false, true}) {
        SCOPED_TRACE(resuming);
        // These three values differ from the defaults, so a reset by display() can be told from
        // values left as they were.
        saved().setExpandState(false);
        saved().setSoundSetting(false);
        saved().setTimeSetting("0:10:00");
        dialog->m_ifSessionResume = resuming;
        dialog->display();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(saved().getShowState());
        EXPECT_EQ(saved().getExpandState(), !resuming);
        EXPECT_EQ(saved().getSoundSetting(), !resuming);
        EXPECT_EQ(saved().getTimeSetting(), resuming ? "0:10:00" : "00:02:00");
        // The flag serves one display: it is cleared even when it was set, so the next display
        // resets to the defaults again unless the flag is set anew.
        EXPECT_FALSE(dialog->m_ifSessionResume);
        EXPECT_TRUE(root()->property("timerSetupUIActive").toBool());
        dialog->hide();
    }
    // Nothing saved: the window stands in the middle of its screen, and that
    // place is stored.
    const QRect a = area();
    // The division drops the half pixel: an area of 1920 by 1040 at 0,0 gives x = 1649 / 2 = 824
    // and y = 732 / 2 = 366.
    EXPECT_EQ(dialog->pos(), QPoint(a.left() + (a.width() - 271) / 2, a.top() + (a.height() - 308) / 2));
    EXPECT_EQ(storedPos(), dialog->pos());
}

// Closing with a running countdown asks first; the toolbar (and its compare
// window) give way to the prompt and come back with either answer.
TEST_F(TimerWindow, ClosingAnActiveCountdownAsks)
{
    const struct
    {
        const char *choice;
        bool compareWasVisible;
    } rows[] = {{"End Timer", true}, {"Do Not End", false}, {"Do Not End", true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.choice) + (row.compareWasVisible ? " with compare" : ""));
        // The rows leave the countdown either ended or running, so each one starts with a new
        // window; the toolbar is shared, which is why its recorded calls are cleared next.
        makeWindow();
        toolbar.clearCalls();
        toolbar.setResult("isCompareWindowVisible", row.compareWasVisible);
        // The tools menu's change to "HIDE" comes back to the window as the
        // main window does it; a menu that reads "HIDE" already stays quiet.
        auto menuReadsHide = std::make_shared<bool>(false);
        // Plays the main window's part by calling back into stopDisplay() while a close is still
        // under way. The flag is set before that call, because the call can change the menu again
        // and re-enter this hook. It is shared with the hook so that it lives as long as the hook
        // does.
        toolbar.setHook("changeToolsMenuTimerSettingToHide", [this, menuReadsHide](const TestToolbar::Call &) {
            if (*menuReadsHide)
                return;
            *menuReadsHide = true;
            dialog->stopDisplay(false);
        });
        toolbar.show();
        dialog->display();
        startCountdown();

        dialog->stopDisplay(false);
        // stopDisplay() returns while the question is still open, which lets the test look at the
        // prompt and then click it.
        DlgEndActiveTimerPrompt *prompt = dialog->endTimerPrompt();
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(prompt->isVisible());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(toolbar.isVisible());
        EXPECT_EQ(toolbar.callCount("hideToolsMenu"), 1);
        // One call so far, made when the prompt appeared; the answer adds a second one with true.
        // When the compare window was not visible to begin with, neither call is made.
        EXPECT_EQ(toolbar.callCount("showCompareWindow"), row.compareWasVisible ? 1 : 0);
        EXPECT_TRUE(countdownActive());

        const bool end = QString(row.choice) == "End Timer";
        QTest::mouseClick(end ? prompt->form().btnYes : prompt->form().btnNo, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return toolbar.isVisible(); }));
        EXPECT_FALSE(prompt->isVisible());
        const auto compareCalls = toolbar.callsTo("showCompareWindow");
        // The size is asserted, not just expected, because last() below needs a non-empty list.
        ASSERT_EQ(compareCalls.size(), row.compareWasVisible ? 2 : 0);
        if (row.compareWasVisible) {
            EXPECT_EQ(compareCalls.last().args.value(0).toBool(), true);
        }
        if (end) {
            EXPECT_FALSE(countdownActive());
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_FALSE(saved().getRunState());
            EXPECT_FALSE(saved().getShowState());
            // At least one rather than exactly one, since the hook closes the window a second time
            // from inside the first close and may cause a further call.
            EXPECT_GE(toolbar.callCount("changeToolsMenuTimerSettingToHide"), 1);
            EXPECT_EQ(toolbar.callCount("changeToolsMenuTimerSettingToShow"), 0);
        } else {
            EXPECT_TRUE(countdownActive());
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_TRUE(saved().getRunState());
            EXPECT_TRUE(saved().getShowState());
            EXPECT_EQ(toolbar.callCount("changeToolsMenuTimerSettingToShow"), 1);
        }
        // The hook goes through the dialog member, which is null while makeWindow() destroys the
        // old window, so it is removed before the next row.
        toolbar.setHook("changeToolsMenuTimerSettingToHide", nullptr);
        toolbar.hide();
    }
}

TEST_F(TimerWindow, ClosingAtOnceNeedsNoAnswer)
{
    dialog->display();
    startCountdown();
    // With true the running countdown is ended without the prompt. No hook is installed here, so
    // the menu is changed exactly once.
    dialog->stopDisplay(true);
    EXPECT_FALSE(dialog->endTimerPrompt()->isVisible());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(countdownActive());
    EXPECT_FALSE(saved().getRunState());
    EXPECT_FALSE(saved().getShowState());
    EXPECT_EQ(toolbar.callCount("changeToolsMenuTimerSettingToHide"), 1);
}

TEST_F(TimerWindow, EscapeDoesNotClose)
{
    dialog->display();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    // Escape is sent to the view host as well, because a key that the views do not accept is
    // passed on to the parent window, where a QDialog closes on Escape by default.
    QTest::keyClick(dialog->quickWidget(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(saved().getShowState());
}

// A click on the anchor toggles the size; a drag moves the window and, past
// five pixels on both axes, stores its place; exactly five does neither.
TEST_F(TimerWindow, AnchorClicksAndDrags)
{
    // The window follows the pointer in every row, but 2,2 adds up to four pixels and still counts
    // as a click, while 3,2 adds up to five and does not. The row 10,0 moves the window yet leaves
    // the stored place alone, because it does not travel on the vertical axis.
    const struct
    {
        int dx, dy;
        bool toggles;
        bool stores;
    } rows[] = {
        {0, 0, true, false}, {2, 2, true, false}, {3, 2, false, false}, {10, 10, false, true}, {10, 0, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(QString("travel %1,%2").arg(row.dx).arg(row.dy).toStdString());
        makeWindow();
        // Well inside the area, so that a drag of ten pixels stays on the screen and no edge
        // correction disturbs the expected position.
        saved().setWindowPos(area().topLeft() + QPoint(100, 100));
        dialog->display();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        const QPoint start = dialog->pos();
        // The middle of the 76 by 76 collapsed window, away from the close button that sits nearer
        // the corner.
        const QPoint local(38, 38);
        // A right click first records where the window was last released.
        sendMouse(QEvent::MouseButtonPress, local, start + local, Qt::RightButton, Qt::RightButton);
        sendMouse(QEvent::MouseButtonRelease, local, start + local, Qt::RightButton, Qt::NoButton);

        sendMouse(QEvent::MouseButtonPress, local, start + local, Qt::LeftButton, Qt::LeftButton);
        const QPoint to = start + local + QPoint(row.dx, row.dy);
        if (row.dx || row.dy)
            sendMouse(QEvent::MouseMove, local, to, Qt::NoButton, Qt::LeftButton);
        // Checked before the release, so this shows that the window moves during the drag and not
        // just at its end.
        EXPECT_EQ(dialog->pos(), start + QPoint(row.dx, row.dy));
        sendMouse(QEvent::MouseButtonRelease, local, to, Qt::LeftButton, Qt::NoButton);

        EXPECT_EQ(dialog->isExpanded(), !row.toggles);
        EXPECT_EQ(dialog->size(), row.toggles ? QSize(76, 76) : QSize(271, 308));
        EXPECT_EQ(saved().getExpandState(), !row.toggles);
        EXPECT_EQ(root()->property("expanded").toBool(), !row.toggles);
        EXPECT_EQ(storedPos(), row.stores ? start + QPoint(row.dx, row.dy) : start);
    }
}

// The anchor's close button belongs to the views: it never starts a drag.
TEST_F(TimerWindow, CloseButtonReachesTheViews)
{
    dialog->display();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    // Still expanded afterwards: the click closed the window without also being taken as a toggle
    // of the size.
    QTest::mouseClick(dialog->quickWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(15, 15));
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(dialog->isExpanded());
    EXPECT_EQ(toolbar.callCount("changeToolsMenuTimerSettingToHide"), 1);
}

// Kept on the single screen: corrected positions are stored, a window with a
// free pixel right and below stays, one on no screen is left alone.
TEST_F(TimerWindow, RepositionKeepsTheWindowOnTheScreen)
{
    const QRect a = area();
    const int w = 271, h = 308;
    // With a right edge at 1919, x = 1648 ends at 1918 and stays. One pixel further, x = 1649 ends
    // on 1919 and is moved to 1647, so a corrected window lands a pixel further in than the limit
    // that is accepted.
    const struct
    {
        const char *what;
        QPoint at;
        bool moves;
        QPoint expected;
    } rows[] = {
        {"inside", a.topLeft() + QPoint(100, 100), false, a.topLeft() + QPoint(100, 100)},
        {"a free pixel right", QPoint(a.right() - w, a.top() + 50), false, QPoint(a.right() - w, a.top() + 50)},
        {"touching the right edge", QPoint(a.right() - w + 1, a.top() + 50), true,
         QPoint(a.right() - w - 1, a.top() + 50)},
        {"past the bottom", QPoint(a.left() + 20, a.bottom() - 100), true, QPoint(a.left() + 20, a.bottom() - h - 1)},
        {"left of the screen", QPoint(a.left() - 100, a.top() + 100), true, QPoint(a.left() + 1, a.top() + 99)},
        {"on no screen", QPoint(a.right() + 500, a.bottom() + 500), false, QPoint(a.right() + 500, a.bottom() + 500)},
    };
    dialog->display();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // A marker that none of the rows expects as a corrected place: if it is still stored
        // afterwards, neither move() nor the check has written a position.
        saved().setWindowPos(QPoint(1, 1));
        dialog->move(row.at);
        EXPECT_EQ(dialog->repositionTimerScreen(dialog->width(), dialog->height()), row.moves);
        EXPECT_EQ(dialog->pos(), row.expected);
        EXPECT_EQ(storedPos(), row.moves ? row.expected : QPoint(1, 1));
    }
}

TEST_F(TimerWindow, SessionResumeRestoresSizeAndCountdown)
{
    // Both rows save a countdown of 120000 ms. After 600000 ms it is long over; after 30000 ms
    // about 90000 ms are left.
    const struct
    {
        const char *what;
        bool expanded;
        int elapsedMs;
        const char *view;
    } rows[] = {
        {"ended while away, collapsed", false, 600000, "up"},
        {"still running, expanded", true, 30000, "active"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        makeWindow();
        saved().setExpandState(row.expanded);
        saved().setRunState(true);
        saved().setPauseState(false);
        saved().setTimeSetting("0:02:00");
        saved().setOriginalTimerStartValue(120000);
        saved().setCurrentTimerStartValue(120000);
        saved().setStartTimeStamp(QDateTime::currentDateTime().addMSecs(-row.elapsedMs));

        // Set before display(), which would otherwise replace the saved size and time with the
        // defaults before the two restore calls read them.
        dialog->m_ifSessionResume = true;
        dialog->display();
        dialog->restoreDimensionsOnResumeSession();
        dialog->restoreTimerSettingsFromSavedState();
        EXPECT_EQ(dialog->size(), row.expanded ? QSize(271, 308) : QSize(76, 76));
        EXPECT_EQ(root()->property("expanded").toBool(), row.expanded);
        // The finished view is asked first and the set-up is what remains when neither property is
        // true, so a failure names the view that was found.
        const QString view = root()->property("timerUpUIActive").toBool()       ? "up"
                             : root()->property("timerActiveUIActive").toBool() ? "active"
                                                                                : "setup";
        EXPECT_EQ(view, row.view);
        if (QString(row.view) == "up") {
            EXPECT_FALSE(saved().getRunState());
        } else {
            const int remaining = root()->property("remainingDuration").toInt();
            // Time goes on passing after the start stamp is written, so the rest cannot exceed
            // 90000; the lower bound leaves a slow machine 30 seconds.
            EXPECT_LE(remaining, 90000);
            EXPECT_GT(remaining, 60000);
            EXPECT_TRUE(saved().getRunState());
        }
    }
}

// Play continues from the time left at the pause, so a later session resume
// does not count the pause as elapsed; a restart or added time while paused
// already set the new start and is kept.
TEST_F(TimerWindow, PlayAfterPauseMovesTheStartPoint)
{
    // Ten minutes back, longer than the countdown of two minutes: if play left this start in
    // place, a later resume would take the countdown for finished.
    const QDateTime started = QDateTime::currentDateTime().addSecs(-600);
    dialog->saveOriginalTimerValue(120000, started);
    dialog->handleTimerRunStateChanged(true);
    dialog->handleTimerPaused(50000, 0.4);
    EXPECT_TRUE(saved().getPauseState());
    EXPECT_EQ(saved().getRemainingTimeWhenPaused(), 50000);
    EXPECT_NEAR(saved().getCircualrLoaderProgressWhenPaused(), 0.4, 1e-9);

    // One millisecond earlier, so that a start stamp taken within the same millisecond still
    // passes the comparison.
    const QDateTime beforePlay = QDateTime::currentDateTime().addMSecs(-1);
    dialog->handleTimerResumedFromPause();
    EXPECT_FALSE(saved().getPauseState());
    EXPECT_EQ(saved().getCurrentTimerStartValue(), 50000);
    EXPECT_GE(saved().getStartTimeStamp(), beforePlay);
    // The original length is kept apart from the current one, so play after a pause shortens what
    // is left without losing the 120000 the timer was set to.
    EXPECT_EQ(saved().getOriginalTimerStartValue(), 120000);

    dialog->handleTimerPaused(40000, 0.3);
    const QDateTime restartedAt = QDateTime::currentDateTime().addSecs(-5);
    // A new start saved during the pause wins: play must keep 120000 and this stamp instead of
    // going back to the 40000 left at the pause.
    dialog->saveCurrentTimerValue(120000, restartedAt);
    dialog->handleTimerResumedFromPause();
    EXPECT_EQ(saved().getCurrentTimerStartValue(), 120000);
    EXPECT_EQ(saved().getStartTimeStamp().toString(Qt::ISODateWithMs), restartedAt.toString(Qt::ISODateWithMs));
}

TEST_F(TimerWindow, ViewReportsReachTheSavedState)
{
    dialog->handleTimeSettingChanged("0:07:30");
    dialog->handleSoundSettingChanged(false);
    dialog->handleExpandedStateChanged(false);
    EXPECT_EQ(saved().getTimeSetting(), "0:07:30");
    EXPECT_FALSE(saved().getSoundSetting());
    EXPECT_FALSE(saved().getExpandState());
    EXPECT_EQ(dialog->size(), QSize(76, 76));
    // Running and paused are both set first, so that the two checks at the end prove that
    // finishing clears them.
    dialog->handleTimerRunStateChanged(true);
    dialog->handleTimerPaused(1000, 0.5);
    dialog->handleTimerFinished(false);
    EXPECT_FALSE(saved().getRunState());
    EXPECT_FALSE(saved().getPauseState());
}

// A screen change re-applies the size after the screen check, again after
// it, and by the pending re-application; a later change on the same screen
// gets only the pending one. The collapsed size survives all of it.
TEST_F(TimerWindow, ScreenChangeReappliesTheSize)
{
    // Short delays keep the test quick; the wait of 300 ms near the end is far longer than both,
    // so a late extra re-application would still be counted.
    dialog->setScreenHandlingDelays(60, 20);
    dialog->handleExpandedStateChanged(false);
    // Created after the collapse above, so the lines logged by that call are not counted.
    LogCapture log;
    auto reapplied = [&] {
        int n = 0;
        for (const QString &line : log.lines())
            n += line.contains("set expand state ") ? 1 : 0;
        return n;
    };
    emit dialog->on_screenChanged();
    // The counts fit two log lines for one re-application: three of them make 6, and the single
    // pending one after the second change brings the total to 8. Waiting for 6 before the second
    // signal keeps the two changes from overlapping.
    ASSERT_TRUE(waitUntil([&] { return reapplied() == 6; }));
    emit dialog->on_screenChanged();
    ASSERT_TRUE(waitUntil([&] { return reapplied() == 8; }));
    QTest::qWait(300);
    EXPECT_EQ(reapplied(), 8);
    EXPECT_EQ(dialog->size(), QSize(76, 76));
    EXPECT_FALSE(saved().getExpandState());
}

TEST_F(TimerWindow, SpaceChangeBringsAVisibleTimerToTheFront)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    for (bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        if (visible)
            dialog->display();
        // Level 7 merely differs from 1001. It is set after display(), so that a later 1001 must
        // come from the space change and not from showing the window; a hidden timer has to keep
        // the 7.
        notifier->setWindowLevel(dialog->winId(), 7);
        emit notifier->on_activeSpaceDidChange();
        EXPECT_EQ(notifier->showLevel(dialog->winId()), visible ? 1001 : 7);
    }
}

} // namespace
