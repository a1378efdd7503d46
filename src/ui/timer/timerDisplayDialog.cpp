/*
 * Hosts the QML countdown in a frameless window and connects it to the saved state, the toolbar
 * and the end prompt. The view calls this object's handlers through a context property, and they
 * write what it reports to the settings; callView carries calls the other way. On session resume
 * the saved values and the elapsed time are handed to the view, which runs the countdown. Mouse
 * events over the view pass through an event filter that drives dragging and clicks on the anchor.
 * After drags and screen changes the window is moved or resized again to stay usable.
 */
#include "ui/timer/timerDisplayDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QQmlContext>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <limits>

#include "implementations/clsFontStyles.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "ui/customcontrols/TranslucentWindowShape.h"
#include "ui/customcontrols/clsCustomFocusFrame.h"
#include "ui/timer/DesktopTimerSettingState.h"
#include "ui/timer/DlgEndActiveTimerPrompt.h"
#include "ui/timer/TimerPanel.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

const QString timerDisplayDialog::QML_SOURCE = QStringLiteral("qrc:/ui/timer/timerWindow.qml");
// Static, so it is shared by all timer windows: a move over the view sets it and a press on the
// anchor clears it.
bool timerDisplayDialog::s_moved = false;

timerDisplayDialog::timerDisplayDialog(QDialog *parent, clsSettings *settings, QString userId, QApplication *app)
    : QDialog(parent)
    , m_app(app)
{
    // Layout and saved state.
    m_layout = new QVBoxLayout(this);
    // The state object is a child of this window, so it is deleted with it, and its default
    // placements are worked out for this window.
    m_settingState = new DesktopTimerSettingState(this, settings, std::move(userId));
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "timer display dialog const";

    // Window shape.
    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    // Attributes and flags come before makeFloatingPanel, which creates the native window through
    // winId().
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    setAttribute(Qt::WA_MouseTracking);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);

    // The views. They reach the window only from their handlers, so the
    // context property may follow the load.
    m_quickWidget = new QQuickWidget();
    // Both the widget's background and the scene's clear colour have to be transparent, or a
    // filled rectangle would show around the view's outline.
    m_quickWidget->setStyleSheet(QStringLiteral("background: transparent;"));
    m_quickWidget->setClearColor(Qt::transparent);
    m_quickWidget->setSource(QUrl(QML_SOURCE));
    // A failed load is only logged. The root object then stays null and callView returns false.
    if (m_quickWidget->status() != QQuickWidget::Ready) {
        for (const QQmlError &error : m_quickWidget->errors())
            qCWarning(qxCategory).noquote() << Q_FUNC_INFO << error.toString();
    }
    m_quickWidget->rootContext()->setContextProperty(QStringLiteral("timerDisplayDialog"), this);
    // The widget takes the size of the QML root object, which is the size the window is fixed to
    // below; the source must be loaded by then.
    m_quickWidget->setResizeMode(QQuickWidget::SizeViewToRootObject);
    // Lets eventFilter see the mouse events that go to the view and not to this window.
    m_quickWidget->installEventFilter(this);
    m_layout->addWidget(m_quickWidget);
    m_quickWidget->show();
    setFixedSize(m_quickWidget->size());
    // Without a compositor the window takes the outline the view draws (its
    // card, or the collapsed anchor) as its shape.
    TranslucentWindowShape::follow(this, [this] { return m_quickWidget->grabFramebuffer(); });

    // A non-activating floating panel at the popup level.
    TimerPanel::makeFloatingPanel(this, Q_FUNC_INFO);

    // Workspace spaces.
    connect(PMNotifier::getInstance(), &PMNotifier::on_activeSpaceDidChange, this,
            &timerDisplayDialog::handleWorkspaceActiveSpaceDidChange);

    // The end-timer prompt.
    createEndTimerPrompt();

    // Screens.
    connect(this, &timerDisplayDialog::on_screenChanged, this, &timerDisplayDialog::handleScreenChanged);
    // Without an application object, removed screens and focus changes are not followed.
    if (m_app)
        connect(m_app, &QGuiApplication::screenRemoved, this, &timerDisplayDialog::handleScreenRemoved);

    // Keyboard focus frame.
    if (globalAccessibility && m_app)
        connect(m_app, &QApplication::focusChanged, this, &timerDisplayDialog::updateTimerFocusFrame);

    // Window cycling.
    FocusFrameManager::instance()->registerWindow(this);
}

timerDisplayDialog::~timerDisplayDialog()
{
    FocusFrameManager::releaseWindow(this, m_focusFrame);
    // The prompt has no parent, so it has to be disposed of here.
    if (m_endTimerPrompt) {
        m_endTimerPrompt->close();
        m_endTimerPrompt->deleteLater();
        m_endTimerPrompt = nullptr;
    }
}

void timerDisplayDialog::createEndTimerPrompt()
{
    m_endTimerPrompt = new DlgEndActiveTimerPrompt(nullptr);
    // Queued, so the handlers run from the event loop after the prompt's button slot has finished
    // and the prompt has closed.
    connect(m_endTimerPrompt, &DlgEndActiveTimerPrompt::on_continueEnd, this,
            &timerDisplayDialog::handleEndActionConfirmed, Qt::QueuedConnection);
    connect(m_endTimerPrompt, &DlgEndActiveTimerPrompt::on_endCancelled, this,
            &timerDisplayDialog::handleEndActionCancelled, Qt::QueuedConnection);
}

// Applies to timers started from now on; those already running keep their old delay.
void timerDisplayDialog::setScreenHandlingDelays(int reapplyDelayMs, int checkDelayMs)
{
    m_reapplyDelayMs = reapplyDelayMs;
    m_checkDelayMs = checkDelayMs;
}

// Calls a function of the QML root object by name. True means only that a root object was there;
// whether the function exists or succeeded is not reported.
bool timerDisplayDialog::callView(const char *function, const QVariantList &args)
{
    QQuickItem *root = m_quickWidget ? m_quickWidget->rootObject() : nullptr;
    if (!root)
        return false;
    // Ten is also the number of arguments that the resume call in
    // restoreTimerSettingsFromSavedState passes. Further ones would be dropped, so raise this
    // limit and extend the call below together.
    constexpr int maxArgs = 10;
    QGenericArgument generic[maxArgs];
    for (int i = 0; i < args.size() && i < maxArgs; ++i)
        generic[i] = Q_ARG(QVariant, args.at(i));
    // The generic arguments point into args, so the call must be direct: it finishes before the
    // list goes away. Unused entries stay empty and end the argument list.
    QMetaObject::invokeMethod(root, function, Qt::DirectConnection, generic[0], generic[1], generic[2], generic[3],
                              generic[4], generic[5], generic[6], generic[7], generic[8], generic[9]);
    return true;
}

IMainToolbarWindow *timerDisplayDialog::toolbar() const
{
    // Looked up anew for each use, and callers test the result for null.
    return IMainToolbarWindow::active();
}

// ---- Showing and closing

void timerDisplayDialog::display()
{
    // The view is switched to its setup page before the window appears.
    callView("showTimerSetupUI");
    showAndRaise();
    m_settingState->setShowState(true);
}

void timerDisplayDialog::showAndRaise()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "m_ifSessionResume --  " << (m_ifSessionResume ? "true" : "false");
    // A fresh start overwrites the stored choices with the defaults, while a resumed session keeps
    // them. This must precede getWindowPos, which uses the stored expand state to size the
    // rectangle it checks.
    if (!m_ifSessionResume) {
        m_settingState->setExpandState(true);
        m_settingState->setSoundSetting(true);
        m_settingState->setTimeSetting(QStringLiteral("00:02:00"));
    }
    const QPoint pos = m_settingState->getWindowPos();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "pos in show & raise is  " << pos;
    // Stores the position that is really used, so a default or an adjusted place becomes the saved
    // one.
    m_settingState->setWindowPos(pos);
    move(pos);
    show();
    // Making the panel the platform's main window has no counterpart here.
    raise();
    if (globalAccessibility)
        updateTimerFocusFrame();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "level=" << PMNotifier::getInstance()->showLevel(winId());
    // The resume flag holds for one showing; the next one starts from the defaults again.
    m_ifSessionResume = false;
}

void timerDisplayDialog::stopDisplay(bool closeNow)
{
    // If the view has no root object, nothing was closed, so the stored show state is left alone.
    if (!callView(closeNow ? "closeTimerUI" : "handleXClicked")) {
        qCWarning(qxCategory).noquote() << Q_FUNC_INFO << "m_quickWidget->rootObject() returned null";
        return;
    }
    m_settingState->setShowState(false);
}

// ---- Confirmation

void timerDisplayDialog::showConfirmation()
{
    // Each question gets a new prompt. The old one is deleted only later, so its confirm signal is
    // disconnected first.
    if (m_endTimerPrompt) {
        m_endTimerPrompt->close();
        disconnect(m_endTimerPrompt, &DlgEndActiveTimerPrompt::on_continueEnd, this,
                   &timerDisplayDialog::handleEndActionConfirmed);
        m_endTimerPrompt->deleteLater();
        m_endTimerPrompt = nullptr;
    }
    createEndTimerPrompt();
    m_endTimerPrompt->showAndRaise();
    if (IMainToolbarWindow *bar = toolbar()) {
        bar->hideToolsMenu();
        bar->hide();
        // Remembered before the compare window is hidden, so that either answer can bring it back.
        m_compareWindowWasVisible = bar->isCompareWindowVisible();
        if (m_compareWindowWasVisible)
            bar->showCompareWindow(false);
    }
    // The timer window is out of sight while the question is open; a cancel shows it again.
    hide();
}

void timerDisplayDialog::handleEndActionConfirmed(bool)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (IMainToolbarWindow *bar = toolbar()) {
        bar->show();
        if (m_compareWindowWasVisible)
            bar->showCompareWindow(true);
    }
    // m_closeOnConfirm comes from the request that opened the prompt; without it the view is not
    // told to close.
    if (m_closeOnConfirm)
        callView("closeTimerUI");
}

void timerDisplayDialog::handleEndActionCancelled()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    show();
    // stopDisplay may have stored false while the question was being opened. This handler is
    // queued and runs after that, so the stored state ends up true again.
    m_settingState->setShowState(true);
    if (IMainToolbarWindow *bar = toolbar()) {
        bar->show();
        bar->changeToolsMenuTimerSettingToShow();
        if (m_compareWindowWasVisible)
            bar->showCompareWindow(true);
    }
}

// ---- The views' reports

void timerDisplayDialog::handleCloseButtonOnAnchorClicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    hide();
    if (IMainToolbarWindow *bar = toolbar())
        bar->changeToolsMenuTimerSettingToHide();
}

// The size is always fixed to one of two shapes, and m_expanded records which, so that
// reapplyExpandedSize can return to it.
void timerDisplayDialog::applyExpandedSize(bool expanded)
{
    m_expanded = expanded;
    if (expanded)
        setFixedSize(EXPANDED_WIDTH, EXPANDED_HEIGHT);
    else
        setFixedSize(COLLAPSED_EDGE, COLLAPSED_EDGE);
}

// Resizes and stores the state. The restore path calls applyExpandedSize directly instead, as it
// has just read the state from the store.
void timerDisplayDialog::handleExpandedStateChanged(bool isExpanded)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "isExpanded=" << isExpanded;
    applyExpandedSize(isExpanded);
    m_settingState->setExpandState(isExpanded);
}

void timerDisplayDialog::handleEndActiveTimerRequested(bool isClose)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "isClose=" << isClose;
    // Set before the prompt opens, because the answer is handled later and reads it then.
    m_closeOnConfirm = isClose;
    showConfirmation();
}

void timerDisplayDialog::handleTimerFinished(bool playSound)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "playSound=" << playSound;
    if (playSound)
        QApplication::beep();
    // A finished countdown is stored as neither running nor paused.
    handleTimerRunStateChanged(false);
}

void timerDisplayDialog::handleTimerRunStateChanged(bool running)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "running=" << running;
    m_settingState->setRunState(running);
    // Any change of the run state clears the pause, so a pause has to be reported after it to be
    // kept.
    m_settingState->setPauseState(false);
}

void timerDisplayDialog::handleTimeSettingChanged(QString timeSetting)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "timeSetting=" << timeSetting;
    m_settingState->setTimeSetting(timeSetting);
}

void timerDisplayDialog::handleSoundSettingChanged(bool soundSetting)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "soundSetting=" << soundSetting;
    m_settingState->setSoundSetting(soundSetting);
}

// At the start of a countdown the original and the current start values are equal. The time stamp
// is the moment from which a restore counts elapsed time.
void timerDisplayDialog::saveOriginalTimerValue(int timerValue, QDateTime startTimeStamp)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "timerValue=" << timerValue << " startTimeStamp=" << startTimeStamp;
    m_settingState->setOriginalTimerStartValue(timerValue);
    m_settingState->setCurrentTimerStartValue(timerValue);
    m_settingState->setStartTimeStamp(startTimeStamp);
}

void timerDisplayDialog::saveCurrentTimerValue(int timerValue, QDateTime startTimeStamp)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "timerValue=" << timerValue << " startTimeStamp=" << startTimeStamp;
    // A new start value set during a pause must win over the time left at the pause; the flag
    // tells handleTimerResumedFromPause not to replace it. The original value is not touched.
    if (m_settingState->getPauseState())
        m_pivotMovedWhilePaused = true;
    m_settingState->setCurrentTimerStartValue(timerValue);
    m_settingState->setStartTimeStamp(startTimeStamp);
}

void timerDisplayDialog::handleTimerPaused(int remainingTime, double progressOnCircularLoader)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "remainingTime: " << remainingTime
                                  << "progressOnCircularLoader: " << progressOnCircularLoader;
    // Each pause begins with no adjustment made, so a flag left from an earlier one can't affect
    // it.
    m_pivotMovedWhilePaused = false;
    m_settingState->setPauseState(true);
    m_settingState->setRemainingTimeWhenPaused(remainingTime);
    m_settingState->setCircualrLoaderProgressWhenPaused(progressOnCircularLoader);
}

void timerDisplayDialog::handleTimerResumedFromPause()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // A plain play continues from the time left at the pause: that becomes
    // the new start value, as of now, so time spent paused never counts as
    // elapsed when a resumed session restores the countdown.
    if (m_settingState->getPauseState() && !m_pivotMovedWhilePaused) {
        // With 45000 left at the pause, 45000 becomes the current start value, stamped now. A
        // restore five seconds later then passes 45000 with 5000 elapsed, however long the pause
        // was. Had saveCurrentTimerValue stored 60000 during the pause, this branch would be
        // skipped and 60000 kept.
        m_settingState->setCurrentTimerStartValue(m_settingState->getRemainingTimeWhenPaused());
        m_settingState->setStartTimeStamp(QDateTime::currentDateTime());
    }
    m_pivotMovedWhilePaused = false;
    // Cleared last, because the test above still needs the stored pause state.
    m_settingState->setPauseState(false);
}

// ---- Session resume

void timerDisplayDialog::restoreDimensionsOnResumeSession()
{
    const bool expanded = m_settingState->getExpandState();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "state in regedit is " << (expanded ? "true" : "false");
    // Only the window is resized; the view learns the expand state from
    // restoreTimerSettingsFromSavedState.
    applyExpandedSize(expanded);
}

void timerDisplayDialog::restoreTimerSettingsFromSavedState()
{
    const int originalValue = m_settingState->getOriginalTimerStartValue();
    const int currentValue = m_settingState->getCurrentTimerStartValue();
    const QDateTime pivot = m_settingState->getStartTimeStamp();
    // With no valid stamp nothing counts as elapsed. The value is in milliseconds and turns
    // negative if the clock now stands before the stamp.
    qint64 elapsed = pivot.isValid() ? pivot.msecsTo(QDateTime::currentDateTime()) : 0;
    // The view gets an int, which holds about 24.8 days of milliseconds. A longer absence is held
    // at that limit instead of wrapping around in the cast below.
    elapsed = qBound(qint64(std::numeric_limits<int>::min()), elapsed, qint64(std::numeric_limits<int>::max()));

    callView("handleTimeDisplayOnSessionResume", {m_settingState->getTimeSetting()});

    // Play re-pivots the saved start value, so no paused time is left to add.
    const int totalPausedTime = 0;
    // Arguments are matched by position, so their order has to agree with the parameters of the
    // QML function.
    callView("handleResumeTimerForResumeSession",
             {m_settingState->getExpandState(), m_settingState->getSoundSetting(), m_settingState->getRunState(),
              m_settingState->getPauseState(), originalValue, currentValue, int(elapsed),
              m_settingState->getRemainingTimeWhenPaused(), totalPausedTime,
              m_settingState->getCircualrLoaderProgressWhenPaused()});
}

// ---- Focus frame

void timerDisplayDialog::updateTimerFocusFrame()
{
    if (!globalAccessibility)
        return;
    if (isVisible()) {
        if (!m_focusFrame) {
            // Created on first need and without a parent; the destructor hands it to
            // FocusFrameManager::releaseWindow.
            m_focusFrame = new clsCustomFocusFrame(nullptr);
            m_focusFrame->setAnimationEnabled(false);
        }
        QWidget *focus = QApplication::focusWidget();
        // The frame surrounds the whole window whenever the focus is on it or on a widget inside
        // it, not just the focused widget.
        if (focus && (focus == this || isAncestorOf(focus))) {
            m_focusFrame->setWidget(this);
            m_focusFrame->showFrame();
            return;
        }
    }
    // Reached when the window is hidden or the focus is elsewhere.
    if (m_focusFrame)
        m_focusFrame->hideFrame();
}

// ---- Keys, sizes, close

void timerDisplayDialog::keyPressEvent(QKeyEvent *event)
{
    // The dialog's own handling (Escape rejects, Return presses the default
    // button) is deliberately not run.
    TimerPanel::handleKeyPress(event, Q_FUNC_INFO);
}

void timerDisplayDialog::resizeEvent(QResizeEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "timer display dialog "
                                  << "resizeEvent" << event->size();
    QDialog::resizeEvent(event);
    // Whatever size arrives becomes the fixed size. It is the size the window already has, so this
    // does not set off another resize.
    setFixedSize(event->size());
}

void timerDisplayDialog::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "entered";
    QDialog::closeEvent(event);
}

// ---- Pointer: dragging by the anchor and clicks on it

bool timerDisplayDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_quickWidget)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        // The event still goes on to the view; the flag only affects how the next release is
        // treated.
        s_moved = true;
        break;
    case QEvent::MouseButtonPress: {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "m_quickWidget - QEvent::MouseButtonPress";
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        // Tested before the anchor, so a press on the close button goes to the view and does not
        // start a drag.
        if (m_closeButtonRect.contains(at))
            return false;
        if (!m_anchorRect.contains(at))
            break;
        // A press on the anchor starts a new gesture. It is consumed here, so the view does not
        // see it.
        s_moved = false;
        mousePressEvent(mouse);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "m_quickWidget - QEvent::MouseButtonRelease";
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint at = mouse->position().toPoint();
        if (m_closeButtonRect.contains(at))
            return false;
        // Runs for each release outside the close button, since a drag may end away from the
        // anchor.
        mouseReleaseEvent(mouse);
        // After a move, or away from the anchor, the view gets the release as well. A still click
        // on the anchor stops here, because mouseReleaseEvent has already dealt with it.
        if (s_moved || !m_anchorRect.contains(at))
            break;
        return true;
    }
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void timerDisplayDialog::mousePressEvent(QMouseEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Mouse Pressed and pos()=" << pos();
    if (event->button() == Qt::LeftButton) {
        // Global coordinates are kept because positions relative to the window would shift as the
        // window follows the pointer.
        m_pressGlobalPos = event->globalPosition().toPoint();
        m_pressWindowPos = pos();
    }
}

void timerDisplayDialog::mouseMoveEvent(QMouseEvent *event)
{
    // Pressed at (500, 300) with the window at (400, 200), a pointer at (530, 310) moves the
    // window to (430, 210). The offset is always taken from the press, so rounding does not add
    // up. Holding a second button stops the movement.
    if (event->buttons() == Qt::LeftButton)
        move(m_pressWindowPos + (event->globalPosition().toPoint() - m_pressGlobalPos));
}

void timerDisplayDialog::mouseReleaseEvent(QMouseEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Mouse Released";
    // Store a real move.
    const int travel = (event->globalPosition().toPoint() - m_pressGlobalPos).manhattanLength();
    if (travel > DRAG_SAVE_TRAVEL && x() != m_lastReleaseX && y() != m_lastReleaseY)
        m_settingState->setWindowPos(pos());
    m_lastReleaseX = x();
    m_lastReleaseY = y();
    // A click on the anchor expands or collapses the timer.
    if (event->button() == Qt::LeftButton) {
        // Travel is the sum of both distances, so moving by (3, -4) counts as 7. A small tremble
        // of the hand still passes as a click.
        if (travel <= CLICK_MAX_TRAVEL && m_anchorRect.contains(event->position().toPoint()))
            callView("handleClicked");
        m_pressGlobalPos = QPoint(0, 0);
        m_pressWindowPos = QPoint(0, 0);
    }
    // Back onto a screen.
    if (event->buttons() == Qt::NoButton) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Qt::NoButton and will call repositionTimerScreen()";
        // Waits until the last button is up, so the window is not pulled away in the middle of a
        // drag. The current width and height are used, which include any resize made during
        // handleClicked.
        repositionTimerScreen(width(), height());
    }
}

// ---- Keeping the window on a screen

bool timerDisplayDialog::repositionTimerScreen(int width, int height)
{
    // Finds the screen holding the window's corners and, if the window would not fit into that
    // screen's available area, moves it inside and stores the new place. True means it was moved.
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return false;
    // The corner tests use the client geometry, while new positions start from the frame, which is
    // what move() places.
    const QRect g = geometry();
    const QRect f = frameGeometry();
    const int m = TIMER_UI_MARGIN_WITH_SCREEN_EDGE;

    // Which screens hold the window's left and right corners.
    int leftIndex = -1;
    // A screen that holds a left corner is counted as the left one even if it holds right corners
    // too. So rightIndex is set only by a screen holding right corners alone, as when the window
    // straddles two screens or hangs over a left edge.
    int rightIndex = -1;
    for (int i = 0; i < screens.size(); ++i) {
        const QRect full = screens.at(i)->geometry();
        if (full.contains(g.topLeft()) || full.contains(g.bottomLeft()))
            leftIndex = i;
        else if (full.contains(g.bottomRight()) || full.contains(g.topRight()))
            rightIndex = i;
        else
            qCWarning(qxCategory).noquote() << Q_FUNC_INFO << "No hit for" << g << "in" << full;
    }
    // On no screen at all: leave it.
    if (leftIndex < 0 && rightIndex < 0)
        return false;

    // Placed by its left side.
    if (leftIndex >= 0) {
        // The full geometry chose the screen, but the fit is judged on the available area, which
        // leaves out task bars and docks.
        const QRect a = screens.at(leftIndex)->availableGeometry();
        const bool fits = a.contains(QPoint(g.left() + width, g.top() + height)) && a.contains(g.topLeft());
        if (!fits) {
            // On an area spanning x from 0 to 1919, a window 300 wide at 1800 would reach 2100, so
            // it moves to 1919 - 300 - m = 1619 - m.
            int x = f.left() + width <= a.right() ? f.left() : a.right() - width - m;
            // Below the bottom edge the window is pulled up, above the top edge it is pushed down,
            // each time leaving the margin; in between, its height on the screen is kept.
            int y = 0;
            if (f.top() + height > a.bottom())
                y = a.bottom() - height - m;
            else if (f.top() >= a.top())
                y = f.top();
            else
                y = a.top() + m;
            // The window and its margin are wider than the area, so it is narrowed to the area's
            // width and set at the left edge.
            if (x < a.left()) {
                setFixedSize(a.width(), this->height());
                x = a.left();
            }
            // For a window taller than the area the calculation can end above the screen. The top
            // edge wins, so the upper part stays reachable.
            const QPoint to(x, qMax(y, a.top()));
            move(to);
            m_settingState->setWindowPos(to);
            return true;
        }
    }

    // Placed by its right side.
    if (rightIndex < 0)
        return false;
    const QRect a = screens.at(rightIndex)->availableGeometry();
    // The top-left point is derived from the right and bottom edges; if it lies in the available
    // area, nothing moves.
    if (a.contains(QPoint(g.right() - width, g.bottom() - height)))
        return false;
    // With the right edge at 100, a width of 300 and an area starting at 0, the left edge would be
    // at -200, so x becomes 0 + m.
    const int x = f.right() - width >= a.left() ? f.right() - width : a.left() + m;
    int y = 0;
    if (f.bottom() - height < a.top())
        y = a.top() + m;
    else if (a.bottom() < f.bottom())
        y = a.bottom() - height - m;
    else
        y = f.bottom() - height;
    const QPoint to(x, qMax(y, a.top()));
    move(to);
    m_settingState->setWindowPos(to);
    return true;
}

// ---- Screen changes and workspace spaces

bool timerDisplayDialog::event(QEvent *event)
{
    // Qt sends this event when the window's screen changes. The signal goes out before the base
    // class handles it, and the real work waits on timers.
    if (event->type() == QEvent::ScreenChangeInternal) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "QEvent::ScreenChangeInternal";
        emit on_screenChanged();
    }
    return QDialog::event(event);
}

void timerDisplayDialog::handleScreenChanged()
{
    // A burst of screen events starts one reapply timer, while each event still gets its own
    // check, which ends early if the screen index is unchanged. Passing this as the context drops
    // pending calls if the window is destroyed.
    if (!m_togglePending) {
        m_togglePending = true;
        QTimer::singleShot(m_reapplyDelayMs, this, &timerDisplayDialog::handleToggleExpandedStateAgain);
    }
    QTimer::singleShot(m_checkDelayMs, this, &timerDisplayDialog::checkScreenChange);
}

void timerDisplayDialog::reapplyExpandedSize()
{
    // Copied first, because the first call overwrites m_expanded. Setting the same fixed size
    // again would change nothing, so switching to the other shape and back forces a real resize.
    // The stored expand state ends as m_expanded was.
    const bool expanded = m_expanded;
    handleExpandedStateChanged(!expanded);
    handleExpandedStateChanged(expanded);
}

void timerDisplayDialog::checkScreenChange()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *current = screen();
    int index = screens.indexOf(current);
    QString name;
    // A screen missing from the list counts as the first one, with an empty name in the log.
    if (index < 0)
        index = 0;
    else
        name = current->name();
    if (index == m_lastScreenIndex)
        return;
    qCDebug(qxCategory).noquote()
        << Q_FUNC_INFO
        << QStringLiteral("the timerDisplayDialog is on screenNumber=%1, screenName=%2").arg(index).arg(name);
    // Recorded before the resize below, so later checks on the same screen return early. A second
    // pass follows after the delay.
    m_lastScreenIndex = index;
    reapplyExpandedSize();
    QTimer::singleShot(m_checkDelayMs, this, &timerDisplayDialog::handleToggleExpandedStateAgain);
}

void timerDisplayDialog::handleToggleExpandedStateAgain()
{
    // Cleared so that the next screen change can start a new reapply timer.
    m_togglePending = false;
    reapplyExpandedSize();
}

void timerDisplayDialog::handleScreenRemoved(QScreen *screen)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << ", screen removed: screen->name()=" << (screen ? screen->name() : QString());
    // The check is put off, so it works with the screen list and window position as they stand
    // after the delay, not in the middle of the removal.
    QTimer::singleShot(m_checkDelayMs, this, &timerDisplayDialog::handleCheckPosition);
}

void timerDisplayDialog::handleCheckPosition()
{
    // Applies the same rule as after a drag. If no corner of the window lies on a screen, it stays
    // where it is.
    repositionTimerScreen(width(), height());
}

void timerDisplayDialog::handleWorkspaceActiveSpaceDidChange()
{
    TimerPanel::orderFrontOnSpaceChange(this, "timerDisplayDialog", Q_FUNC_INFO);
}
