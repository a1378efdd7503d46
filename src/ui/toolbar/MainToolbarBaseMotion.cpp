/*
 * Handles the toolbar's pointer input, its moves and placement on the screens, and the change
 * between the expanded strip and the collapsed square. A left press stores the grab point and may
 * capture the mouse for a move (1) or a panel resize (2); mouse moves act on that capture, and the
 * release ends it and tells a drag from a click. onExpandToolbar and onCollapseToolbar either
 * finish at once or arm m_expansionStepper and m_animationState, which onAnimationFrame then
 * advances tick by tick. Open windows and the display mode are saved through expandedState() on
 * the way down and replayed on the way up. Moves made by code are counted in
 * m_codeTriggerMoveCount and counted down again by timers, so that moveEvent can tell them from
 * the user's drags.
 */
#include "ui/toolbar/MainToolbarBase.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDateTime>
#include <QEvent>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>

#include "api/clsVellCourseSession.h"
#include "capturecode/clsSelectCapture.h"
#include "config/clsSettings.h"
#include "platforms/AccessibilityHelper.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "ui/animation/clsAnimator.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/VellDebugOutput.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

namespace {

const char kMotionPlacementContext[] = "virtual bool MainToolbarBase::assertScreenPlacement(int)";
// Names the caller in the log: saveRestorePosition prints it before its move() and also hands it
// to ToolbarScreenPlacement.
const char kMotionPositionContext[] = "virtual bool MainToolbarBase::saveRestorePosition(bool)";

// Height of the strip with no window below it. The default expanded size uses it, and
// handleLowerWindowHidden brings a raised minimum height back down to it.
constexpr int kMotionToolbarHeight = 60;
constexpr int kMotionQuizWidth = 411;
// Target width when attendance mode was saved and a trailing button is shown. Without that button
// expansionTargetWidth takes off kMotionAttendanceButtonPx: 393 - 48 = 345.
constexpr int kMotionAttendanceWidth = 393;
constexpr int kMotionAttendanceButtonPx = 48;
// Used in place of the saved mode's width when the toolbar is already in MODE_ATTENDANCEACT. The
// narrow width below is the same strip less one button: 397 - 48 = 349.
constexpr int kMotionAttendanceModeWidth = 397;
constexpr int kMotionAttendanceModeNarrowWidth = 349;
// Measured from the toolbar's top edge, so the notice box starts 12 pixels below the 60-pixel
// strip.
constexpr int kMotionNoticeBoxOffsetY = 72;

// Animation states besides expanding (1) and collapsing (2).
constexpr int kMotionPulseCollapsed = 10;
// States from 10 up belong to a toolbar at rest with a button pulsing. moveEvent relies on that
// order with its >= kMotionPulseCollapsed test, and stepCollapse takes 2 to 9 as a running
// collapse, so a new pulse state has to stay at 10 or above.
constexpr int kMotionPulsePoll = 11;
constexpr int kMotionPulseAttendance = 12;
constexpr int kMotionPulseQuiz = 13;

const QString kMotionLocationButton = QStringLiteral("ATTENDANCEACT.location");

// Wall-clock milliseconds, so a change of the system clock also shifts the idle time in
// onGlobalCursor and the click times given to the drag classifier.
qint64 motionNowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// A null window counts as not visible, which lets callers pass lower windows that may not have
// been created. isVisible() also needs the window's parents to be shown.
bool motionWindowVisible(const QWidget *w)
{
    return w && w->isVisible();
}

// The button keeps its tooltip dismissal a slot of its own.
void motionKillTooltip(clsMainToolbarSvgButton *button)
{
    // The slot is found by its name at run time, so renaming it would compile and then fail here
    // with just a runtime warning. The direct connection runs it before this call returns.
    QMetaObject::invokeMethod(button, "handleKillTooltip", Qt::DirectConnection);
}

} // namespace

int MainToolbarBase::s_justShowHideCount = 0;

const QString MainToolbarBase::ANNOUNCE_TOOLBAR_COLLAPSED = QStringLiteral("Toolbar Collapsed, button");
// Spoken at the end of onExpandToolbar, and just when the toolbar is visible.
const QString MainToolbarBase::ANNOUNCE_TOOLBAR_EXPANDED = QStringLiteral("Toolbar Expanded, button");

// Called at the end of onExpandToolbar: StrongFocus lets the buttons take the focus by Tab as well
// as by click. removeFocusPolicyOnMainToolbarButton undoes it on collapse, so that Tab does not
// stop at buttons of a collapsed strip.
void MainToolbarBase::setFocusPolicyOnMainToolbarButtons()
{
    qCDebug(qxCategory).noquote() << "Setting focus policy to Qt::StrongFocus for all toolbar buttons";
    const QList<clsMainToolbarSvgButton *> buttons = mainToolbarButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        // A null entry is skipped but still uses up its index, so the number in the log is the
        // button's place in mainToolbarButtons().
        if (!buttons.at(i))
            continue;
        buttons.at(i)->setFocusPolicy(Qt::StrongFocus);
        qCDebug(qxCategory).noquote() << "Set focus policy on button[" << i << "]";
    }
}

void MainToolbarBase::removeFocusPolicyOnMainToolbarButton()
{
    qCDebug(qxCategory).noquote() << "Removing focus policy (setting to Qt::NoFocus) for all toolbar buttons";
    const QList<clsMainToolbarSvgButton *> buttons = mainToolbarButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (!buttons.at(i))
            continue;
        buttons.at(i)->setFocusPolicy(Qt::NoFocus);
        qCDebug(qxCategory).noquote() << "Removed focus policy on m_svgButton[" << i << "]";
    }
}

// Observes a few events and then hands every one to QWidget::event; nothing is swallowed here, so
// the usual mouse and move handlers still get theirs.
bool MainToolbarBase::event(QEvent *e)
{
    switch (int(e->type())) {
    case QEvent::WindowActivate:
        qCDebug(qxCategory) << motionToolbarLogName() << "activate";
        break;
    case QEvent::WindowDeactivate:
        qCDebug(qxCategory) << motionToolbarLogName() << "deactivate";
        break;
    // Qt's internal notice that the widget's screen changed. Listeners learn of it through the
    // signal, while checkScreenChange finds screen changes on its own by comparing indexes on
    // animation ticks.
    case QEvent::ScreenChangeInternal:
        qCDebug(qxCategory) << "QEvent::ScreenChangeInternal";
        emit on_toolbarScreenChanged();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// The result says whether the press is used up, not whether a resize began. RESIZE_NONE returns
// false, and the press goes on to the drag classifier. With another mode the answer is true even
// if the point misses the grip or the mode is unknown, so such a press starts no toolbar drag. The
// regions and the point are in toolbar coordinates.
bool MainToolbarBase::pressOnResizablePanel(int mode, const QRegion &h, const QRegion &v, const QRegion &d,
                                                 QPoint local)
{
    if (mode == ToolbarDragClassifier::RESIZE_NONE)
        return false;
    const QRegion *grip = nullptr;
    switch (mode) {
    case ToolbarDragClassifier::RESIZE_HORIZONTAL:
        grip = &h;
        break;
    case ToolbarDragClassifier::RESIZE_VERTICAL:
        grip = &v;
        break;
    case ToolbarDragClassifier::RESIZE_DIAGONAL:
        grip = &d;
        break;
    default:
        qCWarning(qxCategory) << "Unknown results window resize mode:" << mode;
        return true;
    }
    if (grip->contains(local)) {
        // Type 2 sends the following mouse moves to resizeEmbeddedPanel.
        captureMouse(2);
    } else if (mode == ToolbarDragClassifier::RESIZE_HORIZONTAL) {
        qCWarning(qxCategory) << "Ignoring resize start H:" << *grip << "does not contain" << local;
    } else if (mode == ToolbarDragClassifier::RESIZE_VERTICAL) {
        qCWarning(qxCategory) << "Ignoring resize start V" << *grip << "does not contain" << local;
    } else {
        qCWarning(qxCategory) << "ignoring resize start D" << *grip << "does not contain" << local;
    }
    return true;
}

// The checks run in a fixed order: excluded region, open menus, grips of the results panels, then
// the classifier. The grips come before the classifier because a press it takes as Drag would
// capture the mouse for moving the toolbar instead.
void MainToolbarBase::mousePressEvent(QMouseEvent *event)
{
    UpdateLastMouseEvent();
    if (event->button() != Qt::LeftButton)
        return;
    onKillAllTooltips();
    // Stored before the early returns below, because the release compares against it to tell a
    // click from a drag, and resizeEmbeddedPanel measures its delta from it.
    m_dragStartGlobal = ToolbarDragClassifier::roundedPosition(event->globalPosition());
    // Distance from the frame's corner to the grabbed point. With the frame at (450, 280), a press
    // at (500, 300) gives (50, 20); when the pointer reaches (520, 310) the toolbar moves to (470,
    // 290), and the same point stays under the pointer.
    m_dragOffset = m_dragStartGlobal - frameGeometry().topLeft();
    const QPoint local = ToolbarDragClassifier::roundedPosition(event->position());
    // A press here captures nothing and leaves open menus alone. The grab point is already stored,
    // so the release can still count as a click.
    if (!m_dragExcludedRegion.isEmpty() && m_dragExcludedRegion.contains(local)) {
        qCDebug(qxCategory) << "drag excluded";
        event->accept();
        return;
    }

    // Closing a list or menu does not use up the press: the same press can go on to start a resize
    // or a drag.
    if (m_questionTypeCombo && m_questionTypeCombo->m_listShown) {
        qCDebug(qxCategory) << "Cancelling list";
        m_questionTypeCombo->cancelList();
    }
    if (m_settingsMenu && m_settingsMenu->isVisible()) {
        qCDebug(qxCategory) << "Cancelling menu";
        m_settingsMenu->hide();
    }
    if (m_toolsMenu && m_toolsMenu->isVisible()) {
        qCDebug(qxCategory) << "Cancelling Main Tools menu";
        m_toolsMenu->hide();
    }
    if (m_mainMoreMenu && m_mainMoreMenu->isVisible()) {
        qCDebug(qxCategory) << "Cancelling main more menu";
        m_mainMoreMenu->hide();
    }

    // The visible flag is tested first, so a resize mode kept from a closed panel has no effect.
    if (m_resultsVisible
        && pressOnResizablePanel(m_resultsResizeMode, m_resultsResizeRegionH, m_resultsResizeRegionV,
                                 m_resultsResizeRegionD, local)) {
        event->accept();
        return;
    }
    if (m_quizResultsVisible
        && pressOnResizablePanel(m_quizResultsResizeMode, m_quizResultsResizeRegionH, m_quizResultsResizeRegionV,
                                 m_quizResultsResizeRegionD, local)) {
        event->accept();
        return;
    }

    // GestureArmed does not act at once: m_debugClickCount is compared with the needed count
    // gestureSettleMs later, in handleClickSequenceCompleteQuiet.
    switch (m_dragClassifier.classifyPress(local, motionNowMs(), m_lastDebugClickTime, m_debugClickCount)) {
    case ToolbarDragClassifier::Press::GestureArmed:
        QTimer::singleShot(m_dragClassifier.config().gestureSettleMs, this,
                           &MainToolbarBase::handleClickSequenceCompleteQuiet);
        break;
    // Gesture and NoDrag take no capture. mouseMoveEvent then ignores moves with the button held,
    // and the release can still be a click.
    case ToolbarDragClassifier::Press::Gesture:
        break;
    case ToolbarDragClassifier::Press::Drag:
        qCDebug(qxCategory) << "mousePressEvent" << "not excluding" << local;
        captureMouse(1);
        break;
    case ToolbarDragClassifier::Press::NoDrag:
        qCDebug(qxCategory) << "mousePressEvent" << "excluding" << local;
        break;
    }
    event->accept();
}

// Resizes the toolbar's own frame, which holds the results panel, rather than the panel itself.
// m_quizResultsVisible decides whose resize mode and whose minimum apply.
void MainToolbarBase::resizeEmbeddedPanel(QMouseEvent *event)
{
    const QPoint global = ToolbarDragClassifier::roundedPosition(event->globalPosition());
    const QPoint delta = global - m_dragStartGlobal;
    const QSize frame = frameGeometry().size();
    const bool quiz = m_quizResultsVisible;
    const int mode = quiz ? m_quizResultsResizeMode : m_resultsResizeMode;
    if (!ToolbarDragClassifier::isKnownResizeMode(mode)) {
        qCWarning(qxCategory) << "Ignoring unsupported resizing mode" << mode;
        return;
    }
    // The minimum is worked out anew on each move, since it depends on whether the question list
    // is shown and, for poll results, on how many bars the expanded accordions hold.
    QSize minimum;
    if (quiz) {
        const bool list = m_quizResultsWindow && m_quizResultsWindow->isQuestionListVisible();
        minimum = m_dragClassifier.resizeMinimum(list, 0);
    } else {
        const bool list = m_resultsWindow && m_resultsWindow->isQuestionListVisible();
        const int bars = m_resultsWindow ? m_resultsWindow->numOfBarsIfAccordionExpanded() : 0;
        minimum = m_dragClassifier.resizeMinimum(list, bars);
    }
    const QSize size = ToolbarDragClassifier::resizedFrame(mode, frame, delta, minimum);
    // The start point is left alone when the size does not change, so pointer travel without
    // effect still counts in the next delta.
    if (size == frame)
        return;
    // The frame is read afresh on each move, so the delta has to start from the last applied
    // point. From x = 100, a move to 110 adds 10; the start then becomes 110, and a move to 115
    // adds 5. Keeping 100 would add 15 on top of the first 10.
    m_dragStartGlobal = global;
    qCDebug(qxCategory) << "calls resize()";
    saveNewSize(size);
    resize(size);
}

// Three cases: a captured left drag moves or resizes, a held button without capture does nothing,
// and a move with no button down is passed to the main buttons as hover.
void MainToolbarBase::mouseMoveEvent(QMouseEvent *event)
{
    UpdateLastMouseEvent();
    // Arms onGlobalCursor, which dismisses the tooltips after the pointer has left and clears this
    // flag again.
    m_mouseMoved = true;
    if ((event->buttons() & Qt::LeftButton) && m_mouseCaptured) {
        switch (m_mouseCaptureType) {
        case 1:
            qCDebug(qxCategory) << "calls move()";
            // move() places the frame's corner, and m_dragOffset was measured from the same
            // corner, so no frame margin creeps in.
            move(ToolbarDragClassifier::roundedPosition(event->globalPosition()) - m_dragOffset);
            break;
        case 2:
            resizeEmbeddedPanel(event);
            break;
        default:
            qCWarning(qxCategory) << "Ignoring unsupported capture type" << m_mouseCaptureType;
            break;
        }
        event->accept();
        return;
    }
    if (event->buttons() != Qt::NoButton)
        return;
    // The main buttons react just in these two modes and without the error mask over them;
    // mouseReleaseEvent applies the same test to clicks.
    const bool mainMode = m_displayMode == MODE_MAIN || m_displayMode == MODE_COLLAPSED;
    if (mainMode && !(m_errorMask && m_errorMask->isVisible())) {
        for (clsMainToolbarSvgButton *button : mainToolbarButtons()) {
            if (button)
                button->onMouseMoveEvent(event);
        }
    }
}

// Ends the capture, then sorts the release by its distance from the stored press point: a far one
// was a drag and clicks nothing, a near one goes to the main button or to a button of the row.
void MainToolbarBase::mouseReleaseEvent(QMouseEvent *event)
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
    UpdateLastMouseEvent();
    // buttons() holds what is still down after this release, so the capture lasts until the last
    // button is up.
    if (event->buttons() != Qt::NoButton)
        return;
    if (int(event->type()) != m_lastReleaseEventType) {
        m_lastReleaseEventType = int(event->type());
        qCDebug(qxCategory) << "Release event type:" << event->type();
    }
    releaseMouse();
    const QPoint global = ToolbarDragClassifier::roundedPosition(event->globalPosition());
    if (!m_dragClassifier.isClick(m_dragStartGlobal, global)) {
        // A drag may leave the toolbar partly off the screens, so the placement is checked at its
        // end and not on each move.
        assertScreenPlacement(width());
        event->accept();
        return;
    }
    const QPoint local = ToolbarDragClassifier::roundedPosition(event->position());
    event->accept();
    // Tested ahead of the mode and the error mask, so the main button keeps working in the other
    // display modes and while the mask is up.
    if (m_mainButtonRegion.contains(local)) {
        handleMainDuruvButtonClick(true, false);
        return;
    }
    const bool mainMode = m_displayMode == MODE_MAIN || m_displayMode == MODE_COLLAPSED;
    if (!mainMode || (m_errorMask && m_errorMask->isVisible()))
        return;
    // A later button that holds the point wins over an earlier one.
    const QList<clsMainToolbarSvgButton *> buttons = mainToolbarButtons();
    for (int i = int(buttons.size()) - 1; i >= 0; --i) {
        clsMainToolbarSvgButton *button = buttons.at(i);
        if (!button || !button->contains(local))
            continue;
        // A disabled button still ends the search, so the click does not fall through to an
        // earlier button that also holds the point.
        if (button->isButtonEnabled())
            motionMainButtonReleased(i, button);
        return;
    }
}

// The three forwarding methods call the handlers directly, past QWidget::event. The event's local
// position must already be in toolbar coordinates, because the handlers test it against the
// toolbar's regions and buttons.
void MainToolbarBase::handleForwardedMouseMove(QMouseEvent *moveEvent)
{
    mouseMoveEvent(moveEvent);
}

void MainToolbarBase::handleForwardedMousePress(QMouseEvent *pressEvent)
{
    mousePressEvent(pressEvent);
}

void MainToolbarBase::handleForwardedMouseRelease(QMouseEvent *releaseEvent)
{
    mouseReleaseEvent(releaseEvent);
}

// Restarts the idle time that onGlobalCursor waits for before it dismisses tooltips.
void MainToolbarBase::UpdateLastMouseEvent()
{
    m_lastMouseEventTime = motionNowMs();
}

// Marks what the following moves mean: 1 moves the toolbar, 2 resizes the embedded panel. These
// are plain flags, not a mouse grab by the window system.
void MainToolbarBase::captureMouse(int type)
{
    m_mouseCaptured = true;
    m_mouseCaptureType = type;
}

// Hides QWidget::releaseMouse() within this class: it resets the two flags and gives back no
// widget grab.
void MainToolbarBase::releaseMouse()
{
    m_mouseCaptured = false;
    m_mouseCaptureType = 0;
}

// More than a query: a true result also marks the toolbar as moved by the user. The two flags keep
// handleBackToPrevCollapsedPosition and handleLowerWindowHidden from putting it back where it was,
// so call this just for moves that are the user's.
bool MainToolbarBase::isPositionMovedEnough(QPoint newPos, QPoint origPos)
{
    if (!m_dragClassifier.isMovedEnough(newPos, origPos))
        return false;
    qCDebug(qxCategory).nospace() << "newX=" << newPos.x() << ", origX=" << origPos.x();
    qCDebug(qxCategory).nospace() << "newY=" << newPos.y() << ", origY=" << origPos.y();
    m_movedSinceCollapse = true;
    m_movedSincePrevPosition = true;
    return true;
}

void MainToolbarBase::changeResizeMode(int mode)
{
    // Leaves early so that the cursor is not set again while the pointer stays over the same grip.
    if (mode == m_resizeMode)
        return;
    m_resizeMode = mode;
    switch (mode) {
    case 1:
        setCursor(Qt::SizeHorCursor);
        break;
    case 2:
        setCursor(Qt::SizeVerCursor);
        break;
    case 3:
        setCursor(Qt::SizeFDiagCursor);
        break;
    // Modes outside 1 to 3 give the cursor back to the inherited one.
    default:
        unsetCursor();
        break;
    }
}

// Runs once the settle delay armed in mousePressEvent is over. A count that does not match the
// configured one ends here with a warning.
void MainToolbarBase::handleClickSequenceCompleteQuiet()
{
    if (!m_dragClassifier.isGestureComplete(m_debugClickCount)) {
        qCWarning(qxCategory) << "handleClickSequenceCompleteQuiet" << "mismatch: expected"
                              << m_dragClassifier.config().gestureArmCount << "got" << m_debugClickCount;
        return;
    }
    qCDebug(qxCategory) << "handleClickSequenceCompleteQuiet" << "showing debug options";
    if (!VellDebugOutput::g_s)
        VellDebugOutput::CreateGlobalInstance();
    // Tested again because the pointer may have been null until the call above.
    if (VellDebugOutput::g_s)
        VellDebugOutput::g_s->show();
}

// Does two jobs for an expanded toolbar: it takes the notice box along, and it finds out whether
// the user has dragged the toolbar away from m_moveReferencePosition. Moves while collapsed are
// ignored.
void MainToolbarBase::moveEvent(QMoveEvent *event)
{
    qCDebug(qxCategory) << "moveEvent" << event->oldPos() << "->" << event->pos();
    if (!m_expanded)
        return;
    // True at rest (0) and while a button pulses (10 and up). During the expansion (1) and the
    // collapse (2) the notice box is left where it is.
    if (m_animationState == 0 || m_animationState >= kMotionPulseCollapsed) {
        adjustNetworkNotificationBox(event->pos());
        // Read again in case moving the notice box changed the state.
        if (!m_expanded)
            return;
    }
    // onCollapseToolbar raises the count and handleSetToolbarExpansionDone lowers it. Until it is
    // back at zero, or when m_collapsedByMainButton is not set, a move is not taken as the user's.
    if (m_toolbarExpansionDoneCount != 0 || !m_collapsedByMainButton)
        return;
    // The window's own moves must not set the moved flags, or the later return to the earlier
    // position would be skipped.
    if (m_codeTriggerMoveCount > 0) {
        qCDebug(qxCategory) << "moveEvent() m_codeTriggeredMoveCount=" << m_codeTriggerMoveCount;
        return;
    }
    const bool moved = isPositionMovedEnough(pos(), m_moveReferencePosition);
    qCDebug(qxCategory).nospace() << "moveEvent() isMovedEnough=" << moved
                                  << ", m_toolbarExpansionDoneCount=" << m_toolbarExpansionDoneCount;
}

// Centres the box under the toolbar. At x = 100 with a width of 600 and a box 200 wide, its left
// edge is 100 + 300 - 100 = 300. Does nothing without an error mask.
void MainToolbarBase::adjustNetworkNotificationBox(QPoint position)
{
    if (!m_errorMask)
        return;
    const int x = position.x() + width() / 2 - m_errorMask->noticeBoxSize().width() / 2;
    m_errorMask->handleMoveNoticeBox(x, position.y() + kMotionNoticeBoxOffsetY);
}

void MainToolbarBase::handleLowerWindowShown()
{
    m_lowerWindowShown = true;
    // Also set before the placement, since a move made there can reach moveEvent, which compares
    // against this point.
    m_moveReferencePosition = pos();
    assertScreenPlacement(width());
    // The placement correction is not a move of the instructor's.
    m_moveReferencePosition = pos();
}

// Puts the toolbar back at m_prevPosition, which handleShowResultsWindow stores before it opens a
// window.
void MainToolbarBase::handleLowerWindowHidden()
{
    m_lowerWindowShown = false;
    // The results' response accordions raise the minimum height; left
    // standing it would keep the toolbar from shrinking back to its strip.
    if (minimumHeight() > kMotionToolbarHeight)
        setMinimumHeight(kMotionToolbarHeight);
    // A drag by the user wins: the toolbar then stays where it was dropped.
    if (m_movedSincePrevPosition)
        return;
    // Raised before move(), because moveEvent can run inside that call. A collapsed toolbar needs
    // no count, as moveEvent returns at once for it.
    if (m_expanded)
        ++m_codeTriggerMoveCount;
    qCDebug(qxCategory) << "virtual void MainToolbarBase::handleLowerWindowHidden()" << "calls move()";
    move(m_prevPosition);
    if (m_expanded)
        QTimer::singleShot(m_codeTriggeredMoveResetMs, this, &MainToolbarBase::handleClearCodeTriggeredMove);
}

void MainToolbarBase::handleAssertScreenPlacement()
{
    assertScreenPlacement(width());
}

// Dismisses tooltips when the cursor has left the toolbar without a leave being noticed here. It
// needs all three: no mouse event for longer than m_tooltipIdleMs, a mouse move since the last
// dismissal, and a cursor outside the toolbar's geometry.
void MainToolbarBase::onGlobalCursor(QPoint pVarCursorPos)
{
    if (motionNowMs() - m_lastMouseEventTime <= m_tooltipIdleMs || !m_mouseMoved
        || geometry().contains(pVarCursorPos))
        return;
    // The cursor poll must never wait on the GUI thread's own lock holder.
    if (!m_globalCursorMutex.tryLock())
        return;
    // Cleared so that the following polls do nothing until the pointer moves over the toolbar
    // again.
    m_mouseMoved = false;
    // Posted to the event loop rather than called, so the dismissal does not run while the mutex
    // is held.
    QTimer::singleShot(0, this, &MainToolbarBase::onKillAllTooltips);
    m_globalCursorMutex.unlock();
}

// Tooltips come from two places, the buttons' own and the topmost windows, and both have to go.
void MainToolbarBase::onKillAllTooltips()
{
    for (clsMainToolbarSvgButton *button : mainToolbarButtons()) {
        if (button)
            motionKillTooltip(button);
    }
    clsTopmostCustomTooltipWindow::killAll();
}

void MainToolbarBase::handleNetworkOperationSuspensionCancelled()
{
    qCCritical(qxCategory) << "handleNetworkOperationSuspensionCancelled";
}

// The position is saved first, before the window is hidden. The course is not dropped here but in
// handleDeferredCleanup, after m_deferredCleanupDelayMs.
void MainToolbarBase::hideWithBookkeeping()
{
    saveRestorePosition(true);
    handleDestroyCompareWindow();
    // Created once and owned by the toolbar; later hides use it again, so the timeout is connected
    // a single time.
    if (!m_deferredCleanupTimer) {
        m_deferredCleanupTimer = new QTimer(this);
        m_deferredCleanupTimer->setSingleShot(true);
        connect(m_deferredCleanupTimer, &QTimer::timeout, this, &MainToolbarBase::handleDeferredCleanup);
    }
    // Starting a running timer restarts it: two hides in a row lead to one cleanup, counted from
    // the later hide.
    m_deferredCleanupTimer->start(m_deferredCleanupDelayMs);
    hide();
    m_classSessionStarted = false;
}

// The counter belongs to the caller and is raised on each show. show() has to come first, because
// handleWorkspaceActiveSpaceDidChange does nothing for a hidden toolbar.
void MainToolbarBase::showWithBookkeeping(int &showCount, const char *who)
{
    show();
    m_classSessionStarted = true;
    qCDebug(qxCategory) << "calls saveRestorePosition(false)";
    saveRestorePosition(false);
    // Just the first show counted by this counter asks for the window to be ordered to the front.
    if (showCount == 0)
        handleWorkspaceActiveSpaceDidChange();
    qCDebug(qxCategory) << "clsMainToolbarWindow" << who << pos();
    ++showCount;
}

void MainToolbarBase::justShowHide(bool bShow)
{
    if (!bShow) {
        hideWithBookkeeping();
        return;
    }
    // In accessibility mode the button strip is a widget of its own and may have been hidden by
    // itself, in which case showing the toolbar would not bring it back. The cast gives null if
    // the object is gone or is no widget.
    if (globalAccessibility) {
        QWidget *strip = qobject_cast<QWidget *>(m_svgButtonWindow.object());
        if (strip && strip->isHidden())
            strip->show();
    }
    showWithBookkeeping(motionJustShowHideCount(), "justShowHide");
}

// Orders the toolbar to the front by its native window id, and just for a visible toolbar outside
// accessibility mode.
void MainToolbarBase::handleWorkspaceActiveSpaceDidChange()
{
    if (globalAccessibility)
        return;
    if (!isVisible()) {
        qDebug() << Q_FUNC_INFO << "toolbar not visible";
        return;
    }
    qDebug() << Q_FUNC_INFO << "toolbar visible";
    qDebug() << Q_FUNC_INFO << "Order front:" << winId();
    if (PMNotifier *notifier = PMNotifier::getInstance())
        notifier->_orderFrontRegardless(winId());
}

// The course may have been deleted before the delay ran out, which is logged and not an error. The
// focus frame registration is dropped in both cases.
void MainToolbarBase::handleDeferredCleanup()
{
    qCDebug(qxCategory) << "handleDeferredCleanup";
    if (m_courseSession)
        CourseDisconnectAndDelete();
    else
        qCWarning(qxCategory) << "handleDeferredCleanup" << "course already deleted";
    if (FocusFrameManager *frames = FocusFrameManager::instance())
        frames->unregisterWindow(this);
}

// Takes the width to plan for, which need not be the current one: the expansion passes the width
// it will reach, and the collapse passes COLLAPSED_SIDE_PX.
bool MainToolbarBase::assertScreenPlacement(int width)
{
    return assertScreenPlacementOn(width, ToolbarScreenPlacement::currentScreens());
}

bool MainToolbarBase::assertScreenPlacementOn(int width, const QList<ToolbarScreenArea> &screens)
{
    // A window takes part when its visible flag is set; its height is added to the stack, so that
    // the toolbar is placed with room for the window below it.
    QWidget *lower = ToolbarScreenPlacement::shownLowerWindow({{m_resultsVisible, m_resultsWindow},
                                                                {m_quizResultsVisible, m_quizResultsWindow},
                                                                {m_rosterVisible, m_rosterWindow},
                                                                {m_participantsVisible, m_participantsWindow}});
    const ToolbarScreenPlacement::Plan plan =
        ToolbarScreenPlacement::plan(geometry(), width, ToolbarScreenPlacement::stackHeight(lower), screens);
    // False means that the toolbar already fits and nothing was touched.
    if (!plan.move)
        return false;
    // Counted before apply() moves the window, so that moveEvent finds the count raised. When
    // collapsed, moveEvent ignores moves anyway.
    if (m_expanded)
        countCodeTriggeredMove();
    return ToolbarScreenPlacement::apply(plan, this, lower, [this](QSize s) { saveNewSize(s); },
                                         kMotionPlacementContext);
}

// Each counted move has a timer of its own. With two moves 100 ms apart the count goes 1, 2, then
// 1, and reaches 0 when the second timer fires, so the later move is covered for its full time.
void MainToolbarBase::countCodeTriggeredMove()
{
    ++m_codeTriggerMoveCount;
    QTimer::singleShot(m_codeTriggeredMoveResetMs, this, &MainToolbarBase::handleClearCodeTriggeredMove);
}

// The result depends on the direction: saving returns what savePosition reports, restoring returns
// whether a user id was found with the stored position. The frame's corner is saved, and move()
// takes a frame corner, so the two match.
bool MainToolbarBase::saveRestorePosition(bool bSave)
{
    // The store is null while there is no main window; it is passed on as it is.
    clsSettings *store = MainWindow::g_singleton ? MainWindow::g_singleton->m_settings : nullptr;
    if (bSave)
        return ToolbarScreenPlacement::savePosition(store, m_userId, frameGeometry().topLeft(), kMotionPositionContext);
    bool hadUserId = false;
    // The checked rectangle runs from the saved corner to the corner
    // the button row's width further, both included.
    const QPoint p = ToolbarScreenPlacement::restoredPosition(store, this, m_userId, motionButtonRowWidth(),
                                                              motionButtonRowWidth(), globalAccessibility,
                                                              kMotionPositionContext, &hadUserId);
    qCDebug(qxCategory).noquote() << kMotionPositionContext << "calls move()";
    move(p);
    return hadUserId;
}

// Records a transition just when the flag really flips, so a repeated notice of the same state
// adds none. States other than active and inactive are logged and leave the flag as it was.
// onAnimationFrame reads the flag for its forced repaint.
void MainToolbarBase::handleApplicationStateChange(Qt::ApplicationState newState)
{
    switch (newState) {
    case Qt::ApplicationInactive:
        if (m_applicationActive == 1) {
            m_applicationActive = 0;
            recordTransitionTime();
        }
        break;
    case Qt::ApplicationActive:
        if (m_applicationActive == 0) {
            m_applicationActive = 1;
            recordTransitionTime();
        }
        break;
    default:
        qCDebug(qxCategory) << "Application state:"
                            << QMetaEnum::fromType<Qt::ApplicationState>().valueToKey(newState);
        break;
    }
}

void MainToolbarBase::handleApplicationScreenAdded(QScreen *screen)
{
    if (screen)
        qCDebug(qxCategory) << "Screen added:" << screen->availableVirtualGeometry() << screen->name();
}

void MainToolbarBase::handleApplicationScreenRemoved(QScreen *screen)
{
    if (screen && qxCategory().isDebugEnabled())
        qCDebug(qxCategory) << "virtual void MainToolbarBase::handleApplicationScreenRemoved(QScreen *)"
                            << "Screen removed:" << screen->availableVirtualGeometry() << screen->name();
}

void MainToolbarBase::handleApplicationPrimaryScreenChange(QScreen *primaryScreen)
{
    if (primaryScreen)
        qCDebug(qxCategory) << "Change primary screen:" << primaryScreen->availableVirtualGeometry()
                            << primaryScreen->name();
}

void MainToolbarBase::handleDesktopWidgetScreenCountChange(int screenCount)
{
    qCDebug(qxCategory) << "New screen count:" << screenCount;
}

// The width at the last collapse, raised by onExpandToolbar to at least the button row plus 60.
int MainToolbarBase::getExpandedWidth()
{
    return m_expandedWidth;
}

// Copies the current configuration, so the other settings carry over into the new classifier.
void MainToolbarBase::setGestureSettleMs(int ms)
{
    ToolbarDragClassifier::Config config = m_dragClassifier.config();
    config.gestureSettleMs = ms;
    m_dragClassifier = ToolbarDragClassifier(config);
}

// A session in poll mode is not enough: the question type has to be set as well. The quiz test
// below follows the same rule, and since inProgress() has one value, the two do not hold together.
bool MainToolbarBase::motionPollRuns() const
{
    return m_courseSession && m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_POLL
        && m_courseSession->inProgressQuestionType() != 0;
}

bool MainToolbarBase::motionQuizRuns() const
{
    return m_courseSession && m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_QUIZ
        && m_courseSession->inProgressQuestionType() != 0;
}

// Needs all three: location required, attendance enabled and a geolocation present. The answer
// also decides the attendance widths in expansionTargetWidth.
bool MainToolbarBase::hasAttendanceLocationButton()
{
    return m_courseAttendanceRequireLocation && m_courseAttendanceEnabled && !m_courseAttendanceGeolocation.isEmpty();
}

// Signals go out on a real change, so calling it again at the end of an expansion emits nothing
// more. The flag is set first, and slots already see the new state.
void MainToolbarBase::setExpansionState(bool expanded, bool emitSignal)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    if (!emitSignal)
        return;
    if (expanded)
        emit emitToolbarExpanded();
    else
        emit emitToolbarCollapsed();
}

// Calls step until it returns false or maxCalls is reached, and lets the event loop run after each
// successful call. Timers, animation ticks and input can therefore run in between, so callers must
// not count on members staying as they were.
void MainToolbarBase::repeatWhileTrueProcessingEvents(const std::function<bool()> &step, int maxCalls)
{
    for (int calls = 0; calls < maxCalls && step(); ++calls)
        QCoreApplication::processEvents();
}

// Picks the width from the display mode saved by the last collapse; 0 stands for no saved mode and
// keeps the width of the main button row. For a row of 540 that is 601, one more than the default
// width of 600.
int MainToolbarBase::expansionTargetWidth()
{
    int target = motionButtonRowWidth() + 61;
    switch (m_savedDisplayMode) {
    case 0:
        break;
    case 'P':
    case 'A':
    case 'G':
        target = motionPollingRowWidth() + 81;
        break;
    case 'Q':
    case 'U':
    case 'I':
        target = kMotionQuizWidth;
        break;
    case 'E':
        target = kMotionAttendanceWidth;
        // Without the trailing button the target is 393 - 48 = 345; with it, 393 plus the extra
        // pixels.
        if (!hasAttendanceTrailingButton())
            target -= kMotionAttendanceButtonPx;
        else
            target += motionAttendanceExtraPx();
        break;
    default:
        qCCritical(qxCategory) << "Critical error: Invalid expanded state saved " << int(m_savedDisplayMode);
        break;
    }
    // Comes last because the mode the toolbar is in now overrides the saved one.
    if (m_displayMode == MODE_ATTENDANCEACT) {
        if (hasAttendanceTrailingButton())
            target = kMotionAttendanceModeWidth + motionAttendanceExtraPx();
        else
            target = kMotionAttendanceModeNarrowWidth;
    }
    return target;
}

// Without animation the toolbar is expanded before this returns: accessibility mode resizes the
// window, the normal mode rebuilds its mask. With animation it just arms state 1, and
// stepExpansion does the work. isCloseEvent matters in accessibility mode alone, where it skips
// the animation.
void MainToolbarBase::onExpandToolbar(bool isCloseEvent)
{
    const QSize defaultSize(motionButtonRowWidth() + 60, kMotionToolbarHeight);
    bool animate = false;
    if (globalAccessibility) {
        qCDebug(qxCategory).noquote() << QStringLiteral("accessibility mode - m_useAnimation is %1, isCloseEvent is %2")
                                             .arg(int(m_useAnimation))
                                             .arg(int(isCloseEvent));
        if (isCloseEvent || !m_useAnimation) {
            setExpansionState(true, true);
            qCDebug(qxCategory) << "calls resize()";
            saveNewSize(defaultSize);
            resize(defaultSize);
            restoreExpandedDisplayMode();
        } else {
            animate = true;
        }
    } else if (!m_useAnimation) {
        setExpansionState(true, true);
        ReconstructWindowMask(defaultSize);
        restoreExpandedDisplayMode();
        // Reopens the saved windows one at a time, with the event loop running in between, until
        // none is left.
        repeatWhileTrueProcessingEvents([this] { return restoreExpandedState(); });
    } else {
        animate = true;
    }

    if (animate) {
        // State 1 is about to replace the pulse state, after which no more pulse frames would be
        // sent to the main button, so its animation is stopped first.
        if (m_animationState == kMotionPulseCollapsed && m_mainButton)
            m_mainButton->handleStopAnimation();
        // Has to come before the members below, which copy the stepper's new target, step and
        // factor.
        m_expansionStepper.startExpansion(expansionTargetWidth());
        m_animationFrame = 0;
        m_animationTargetWidth = m_expansionStepper.targetWidth();
        m_animationStep = m_expansionStepper.step();
        m_animationStepFactor = m_expansionStepper.stepFactor();
        m_animationState = 1;
    }

    // The instructor's later drags are measured from where the expansion began.
    m_moveReferencePosition = pos();
    // The stored width can come from a narrower strip. With a row of 540, a stored 411 is raised
    // to 600 before the placement is checked.
    if (m_expandedWidth < motionButtonRowWidth() + 60)
        m_expandedWidth = motionButtonRowWidth() + 60;
    // Checked for the full width before an animated strip has grown, so that the room is made at
    // the start.
    assertScreenPlacement(m_expandedWidth);
    setFocusPolicyOnMainToolbarButtons();
    if (isVisible())
        AccessibilityHelper::announceToScreenReader(ANNOUNCE_TOOLBAR_EXPANDED);
}

// Saves and closes the open windows and shrinks the toolbar to its square, at once or through
// stepCollapse. The sizes are read before anything closes, since they could not be recovered
// afterwards.
void MainToolbarBase::onCollapseToolbar()
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
    // Stays false until handleBackToPrevCollapsedPosition has run.
    m_prevCollapsedPositionSettled = false;
    m_expandedWidth = width();
    // The windows are part of the toolbar's height here: a toolbar of 460 with results of 400
    // leaves 60 above them.
    if (globalAccessibility) {
        if (m_resultsVisible && motionWindowVisible(m_resultsWindow)) {
            m_lastResultsWindowSize = m_resultsWindow->size();
            m_heightAboveLowerWindow = height() - m_resultsWindow->height();
        }
        if (m_quizResultsVisible && motionWindowVisible(m_quizResultsWindow)) {
            m_lastQuizResultsWindowSize = m_quizResultsWindow->size();
            m_heightAboveLowerWindow = height() - m_quizResultsWindow->height();
        }
    }
    // The pulses have to stop here, because the state that drives their frames is replaced below.
    if (motionPollRuns() && motionPollingMainButton())
        motionPollingMainButton()->handleStopAnimation();
    if (motionQuizRuns() && motionQuizzingMainButton())
        motionQuizzingMainButton()->handleStopAnimation();
    hideAllMenus();
    m_expanded = false;
    ++m_toolbarExpansionDoneCount;
    // Drops what an earlier collapse saved, so the next expansion reopens just the windows saved
    // from here on.
    clearExpandedStateFlags();

    if (m_useAnimation) {
        m_expansionStepper.startCollapse();
        m_animationFrame = 0;
        m_animationTargetWidth = m_expansionStepper.targetWidth();
        m_animationStep = m_expansionStepper.step();
        m_animationStepFactor = m_expansionStepper.stepFactor();
        m_animationState = 2;
    } else {
        // Closes one window per call, and the cap ends the loop even if a window keeps reporting
        // itself as open.
        repeatWhileTrueProcessingEvents([this] { return saveOneExpandedWindow(); }, MAX_LOWER_WINDOWS_CLOSED);
        // Set again in case an action or event that ran in the loop changed it. The placement
        // below then does not count its move as one of an expanded toolbar.
        m_expanded = false;
        assertScreenPlacement(COLLAPSED_SIDE_PX);
        const QSize collapsed(COLLAPSED_SIDE_PX, COLLAPSED_SIDE_PX);
        if (globalAccessibility) {
            qCDebug(qxCategory) << "calls resize()";
            saveNewSize(collapsed);
            resize(collapsed);
        } else {
            ReconstructWindowMask(collapsed);
        }
    }

    m_expanded = false;
    // The return to the earlier position waits for a delay, and by then the toolbar may have been
    // expanded or dragged; the handler checks both.
    QTimer::singleShot(m_returnToPositionDelayMs, this, &MainToolbarBase::handleBackToPrevCollapsedPosition);
    removeFocusPolicyOnMainToolbarButton();
    if (isVisible())
        AccessibilityHelper::announceToScreenReader(ANNOUNCE_TOOLBAR_COLLAPSED);
}

// Runs on each tick in accessibility mode and undoes size changes from elsewhere. An expanded
// toolbar goes back to m_expandedSize, a collapsed one to m_collapsedSize.
void MainToolbarBase::keepEmbeddedWindowSizes()
{
    const auto keepLowerWindowHeight = [this](const char *belowMin, const char *setMin, int minHeight,
                                              QWidget *window) {
        if (motionWindowVisible(window) && height() < minHeight)
            qCDebug(qxCategory) << belowMin;
        // Raises the remembered size itself, so later ticks keep the window's minimum height too.
        if (m_expandedSize.height() < minHeight) {
            qCDebug(qxCategory) << setMin;
            m_expandedSize.setHeight(minHeight);
        }
        qCDebug(qxCategory).noquote()
            << QStringLiteral("calls resize() to be back to expandedSize, currentHeight=%1, expandedHeight=%2")
                   .arg(height())
                   .arg(m_expandedSize.height());
        resize(m_expandedSize);
    };

    if (m_expanded) {
        if (m_resultsVisible) {
            keepLowerWindowHeight("Poll results chart is visible, but currentHeight < RESULTS_WINDOW_MIN_HEIGHT",
                                  "Poll results chart is visible, set height to RESULTS_WINDOW_MIN_HEIGHT",
                                  RESULTS_WINDOW_MIN_HEIGHT, m_resultsWindow);
        } else if (m_quizResultsVisible) {
            keepLowerWindowHeight("Quiz results chart is visible, but currentHeight < RESULTS_QUIZ_WINDOW_MIN_HEIGHT",
                                  "Quiz results chart is visible, set height to RESULTS_QUIZ_WINDOW_MIN_HEIGHT",
                                  RESULTS_QUIZ_WINDOW_MIN_HEIGHT, m_quizResultsWindow);
        } else if (m_rosterVisible) {
            keepLowerWindowHeight("Roster window is visible, but currentHeight < ROSTER_WINDOW_MIN_HEIGHT",
                                  "Roster window is visible, set height to ROSTER_WINDOW_MIN_HEIGHT",
                                  ROSTER_WINDOW_MIN_HEIGHT, m_rosterWindow);
        } else if (height() > kMotionToolbarHeight) {
            qCDebug(qxCategory).noquote()
                << QStringLiteral("calls resize() to be back to expandedSize, currentHeight=%1, expandedHeight=%2")
                       .arg(height())
                       .arg(kMotionToolbarHeight);
            // With none of these windows open the strip keeps its width and drops to a height of
            // 60.
            resize(m_expandedSize.width(), kMotionToolbarHeight);
        }
        return;
    }
    if (height() <= m_collapsedSize.height())
        return;
    // A lower window that is still visible puts the shrink off to a later tick; shrinking now
    // would cut it off.
    if (motionWindowVisible(m_resultsWindow)) {
        qCDebug(qxCategory) << "Poll results chart is still visible";
    } else if (motionWindowVisible(m_quizResultsWindow)) {
        qCDebug(qxCategory) << "Quiz results chart is still visible";
    } else if (motionWindowVisible(m_rosterWindow)) {
        qCDebug(qxCategory) << "Roster window is still visible";
    } else if (motionWindowVisible(m_participantsWindow)) {
        qCDebug(qxCategory) << "Participants window is still visible";
    } else {
        qCDebug(qxCategory).noquote()
            << QStringLiteral("calls resize() to be back to collapsedSize, currentHeight=%1, collapsedHeight=%2")
                   .arg(height())
                   .arg(m_collapsedSize.height());
        saveNewSize(m_collapsedSize);
        resize(m_collapsedSize);
    }
}

// Guards the size on each tick. A collapsed toolbar is held to a lower limit and main mode to an
// exact size; the other modes are just enlarged, and that in accessibility mode alone.
void MainToolbarBase::keepSizeForState(QSize defaultSize)
{
    if (!m_expanded) {
        // Larger sizes are left alone, because a running collapse has m_expanded false while the
        // strip is still wide.
        if (width() < COLLAPSED_SIDE_PX || height() < COLLAPSED_SIDE_PX) {
            qCDebug(qxCategory).noquote()
                << QStringLiteral("c: calls resize(%1, %2)").arg(COLLAPSED_SIDE_PX).arg(COLLAPSED_SIDE_PX);
            const QSize collapsed(COLLAPSED_SIDE_PX, COLLAPSED_SIDE_PX);
            saveNewSize(collapsed);
            resize(collapsed);
        }
        return;
    }
    if (m_displayMode == MODE_MAIN) {
        if (size() == defaultSize)
            return;
        // Chooses the log text; the resize follows for a larger size as well.
        const bool smaller = width() < defaultSize.width() || height() < defaultSize.height();
        qCDebug(qxCategory) << (smaller ? "a: calls resize() defaultDisplayModeSize="
                                        : "b: calls resize() defaultDisplayModeSize=")
                            << defaultSize;
        saveNewSize(defaultSize);
        resize(defaultSize);
        return;
    }
    if (!globalAccessibility)
        return;
    if (m_displayMode == MODE_POLLACT && width() < m_expandedSize.width()) {
        qCDebug(qxCategory).noquote()
            << QStringLiteral("width()=%1, m_expandedSize.width()=%2").arg(width()).arg(m_expandedSize.width());
        qCDebug(qxCategory) << "b2: calls resize() m_expandedSize=" << m_expandedSize;
        resize(m_expandedSize);
    } else if (m_displayMode == MODE_QUIZENDED && motionWindowVisible(m_quizResultsWindow)
               && height() < m_expandedSize.height()) {
        qCDebug(qxCategory).noquote()
            << QStringLiteral("height()=%1, m_expandedSize.height()=%2").arg(height()).arg(m_expandedSize.height());
        qCDebug(qxCategory) << "b3: calls resize() m_expandedSize=" << m_expandedSize;
        resize(m_expandedSize);
    }
}

// One tick of the expansion. The result asks for a repaint and does not say whether the animation
// goes on; that is told by m_animationState.
bool MainToolbarBase::stepExpansion()
{
    // The step goes from the width the tick began with: re-entering the saved
    // mode on the first tick resizes to the mode's full width at once.
    const int startWidth = m_expansionStepper.widthToStepFrom(width());
    restoreExpandedDisplayMode();
    const ToolbarExpansionStepper::Step step = m_expansionStepper.advance(startWidth);
    m_animationStep = m_expansionStepper.step();
    m_animationStepFactor = m_expansionStepper.stepFactor();
    // Nothing is left to grow, so the windows are restored and the animation ends without another
    // resize.
    if (step.kind == ToolbarExpansionStepper::Step::Idle || step.kind == ToolbarExpansionStepper::Step::AtTarget) {
        repeatWhileTrueProcessingEvents([this] { return restoreExpandedState(); });
        setExpansionState(true, true);
        m_expansionStepper.stop();
        m_animationState = 0;
        return false;
    }
    const QSize next(step.width, height());
    if (step.kind == ToolbarExpansionStepper::Step::Grow) {
        qCDebug(qxCategory) << "e:calls resize() newSize=" << next;
        saveNewSize(next);
        resize(next);
        // The finished collapse left the strip see-through.
        if (clsVellTheme *theme = m_themeManager ? m_themeManager->getCurrent() : nullptr)
            m_mainBackgroundColor = theme->getColor(QStringLiteral("toolbar/main/background"));
        return true;
    }

    // From here on the step reaches the target. The expanded flag is set before the last resize
    // and placement, so a correcting move is counted as made by code.
    setExpansionState(true, true);
    m_animationState = 0;
    if (m_mainButton)
        m_mainButton->handleStopAnimation();
    // The running activity picks the pulse to follow the expansion. Attendance is tested last and
    // so replaces a poll or quiz state.
    if (m_courseSession) {
        if (motionPollRuns()) {
            m_animationState = kMotionPulsePoll;
            if (clsMainToolbarSvgButton *polling = motionPollingMainButton())
                polling->handleStartAnimation(m_pollingButtonAnimator);
        }
        // Only a toolbar with a quizzing main button pulses it.
        if (motionQuizRuns() && motionQuizzingMainButton()) {
            m_animationState = kMotionPulseQuiz;
            motionQuizzingMainButton()->handleStartAnimation(m_quizzingButtonAnimator);
        }
        if (motionStartAttendancePulse())
            m_animationState = kMotionPulseAttendance;
    }
    qCDebug(qxCategory) << "d: calls resize() newSize=" << next;
    saveNewSize(next);
    resize(next);
    assertScreenPlacement(next.width());
    // The windows come back after the strip has its full width and its place.
    repeatWhileTrueProcessingEvents([this] { return restoreExpandedState(); });
    return true;
}

// One tick of the collapse. Open windows are closed and saved first, and the strip narrows
// afterwards.
bool MainToolbarBase::stepCollapse()
{
    if (width() <= m_animationTargetWidth)
        return false;
    repeatWhileTrueProcessingEvents([this] {
        if (!saveOneExpandedWindow())
            return false;
        // Ticks that run while the window closes must not end the collapse.
        if (m_animationState < 2 || m_animationState > 9)
            m_animationState = 2;
        return true;
    }, MAX_LOWER_WINDOWS_CLOSED);
    const ToolbarExpansionStepper::Step step = m_expansionStepper.advance(width());
    m_animationStep = m_expansionStepper.step();
    m_animationStepFactor = m_expansionStepper.stepFactor();
    // Grow is the kind for a step short of the target in this direction too; step.width is then
    // the next width on the way to the square.
    if (step.kind == ToolbarExpansionStepper::Step::Grow) {
        const QSize next(step.width, height());
        qCDebug(qxCategory) << "g: calls resize() newSize=" << next;
        saveNewSize(next);
        resize(next);
        return true;
    }
    // The display mode is saved on the last step, after the windows have been closed from the mode
    // they belong to.
    saveExpandedDisplayMode();
    const QSize collapsed(m_animationTargetWidth, height());
    qCDebug(qxCategory) << "f: calls resize() newSize=" << collapsed;
    saveNewSize(collapsed);
    resize(collapsed);
    m_expansionStepper.stop();
    m_animationState = 0;
    // A poll or quiz that goes on while the toolbar is collapsed is shown by the pulsing main
    // button.
    if (m_courseSession && (motionPollRuns() || motionQuizRuns())) {
        m_animationState = kMotionPulseCollapsed;
        if (m_mainButton)
            m_mainButton->handleStartAnimation(m_mainButtonAnimator);
    }
    assertScreenPlacement(COLLAPSED_SIDE_PX);
    // stepExpansion takes the theme's background back while the strip grows.
    m_mainBackgroundColor = QColor(Qt::transparent);
    return true;
}

// Sends the tick to the handler of the current state. repaint is left as it was by the states that
// do not ask for one, such as the pulses of the main button and of attendance.
void MainToolbarBase::runAnimationState(bool &repaint)
{
    switch (m_animationState) {
    case 1: {
        const bool wasExpanding = m_animationState == 1;
        repaint = stepExpansion();
        // The finished expansion of accessibility mode repaints as well.
        if (wasExpanding && m_animationState != 1 && globalAccessibility)
            repaint = true;
        break;
    }
    case 2:
        repaint = stepCollapse();
        break;
    case kMotionPulseCollapsed:
        if (m_mainButton)
            m_mainButton->handleAnimationFrame();
        break;
    case kMotionPulsePoll:
        if (clsMainToolbarSvgButton *polling = motionPollingMainButton())
            polling->handleAnimationFrame();
        repaint = true;
        break;
    case kMotionPulseAttendance:
        motionAdvanceAttendancePulse();
        break;
    case kMotionPulseQuiz:
        if (clsMainToolbarSvgButton *quizzing = motionQuizzingMainButton())
            quizzing->handleAnimationFrame();
        repaint = true;
        break;
    default:
        break;
    }
}

// Does nothing until the interface is built. Screen and size are checked before the animation
// step, and they are checked even when animation is off.
void MainToolbarBase::onAnimationFrame()
{
    if (!m_uiElementsCreated)
        return;
    const QSize defaultSize(motionButtonRowWidth() + 60, kMotionToolbarHeight);
    checkScreenChange();
    if (globalAccessibility)
        keepEmbeddedWindowSizes();
    keepSizeForState(defaultSize);

    bool repaint = false;
    if (m_useAnimation && m_animationFramesPerSecond > 0)
        runAnimationState(repaint);

    // An inactive application is repainted at once, not through update(), when the frame counter
    // is at 0.
    if (m_animationFrame == 0 && isVisible() && m_applicationActive == 0)
        this->repaint();
    if (repaint)
        update();
    // At 30 frames per second the counter runs from 0 to 29, so the forced repaint comes once in
    // 30 ticks. With a rate of 0 it stays at 0, and the forced repaint is considered on each tick.
    m_animationFrame = m_animationFramesPerSecond > 0 ? (m_animationFrame + 1) % m_animationFramesPerSecond : 0;
}

// Puts an undragged, collapsed toolbar back: to the last collapsed position if there is a valid
// one, otherwise to the position from before the lower window, if that window is still shown. An
// expanded toolbar is not moved, but the position counts as settled in all cases.
void MainToolbarBase::handleBackToPrevCollapsedPosition()
{
    if (!m_expanded) {
        if (!m_movedSinceCollapse && m_prevCollapsedPositionValid) {
            qCDebug(qxCategory) << "calls move()";
            move(m_prevCollapsedPosition);
            qCDebug(qxCategory) << "move to (1)m_prevCollapsedPosition=" << m_prevCollapsedPosition;
        } else if (!m_movedSincePrevPosition && m_lowerWindowShown) {
            qCDebug(qxCategory) << "calls move()";
            move(m_prevPosition);
            qCDebug(qxCategory) << "move to m_prevPosition=" << m_prevPosition;
        }
    }
    m_prevCollapsedPositionSettled = true;
}

void MainToolbarBase::handleToolbarExpansionEmitted()
{
    handleSetToolbarExpansionDone();
}

// Takes back one count raised by onCollapseToolbar. It stops at zero, since a negative count would
// block the drag test in moveEvent.
void MainToolbarBase::handleSetToolbarExpansionDone()
{
    if (m_toolbarExpansionDoneCount <= 0)
        return;
    --m_toolbarExpansionDoneCount;
    qCDebug(qxCategory) << "after --, m_toolbarExpansionDoneCount=" << m_toolbarExpansionDoneCount;
}

// Timer end of a counted move. The guard keeps an extra call from taking the count below zero.
void MainToolbarBase::handleClearCodeTriggeredMove()
{
    if (m_codeTriggerMoveCount <= 0)
        return;
    --m_codeTriggerMoveCount;
    qCDebug(qxCategory) << "after --, m_codeTriggerMoveCount=" << m_codeTriggerMoveCount;
}

void MainToolbarBase::clearExpandedStateFlags()
{
    expandedState().clear();
}

// Handles one window per call: saveWindow records it and names the action, which is then run as if
// its button had been pressed. True means call again, false that there is nothing to save. A
// window needs both its flag and its pointer to count as open.
bool MainToolbarBase::saveOneExpandedWindow()
{
    ToolbarExpandedState::OpenWindows open;
    open.pollResults = m_resultsVisible && m_resultsWindow;
    open.quizResults = m_quizResultsVisible && m_quizResultsWindow;
    open.roster = m_rosterVisible && m_rosterWindow;
    open.participants = m_participantsVisible && m_participantsWindow;
    const std::optional<QString> action = expandedState().saveWindow(open);
    if (!action)
        return false;
    handleActionButton(*action);
    return true;
}

void MainToolbarBase::saveExpandedState()
{
    saveOneExpandedWindow();
}

// Runs the collapse action just when saveDisplayMode reports that it saved the mode; otherwise it
// returns false and does nothing.
bool MainToolbarBase::saveExpandedDisplayMode()
{
    if (!expandedState().saveDisplayMode(m_displayMode))
        return false;
    handleActionButton(QStringLiteral("collapse"));
    return true;
}

// Counterpart of saveOneExpandedWindow, made to be called until it returns false. No value means
// that nothing is left to restore.
bool MainToolbarBase::restoreExpandedState()
{
    const std::optional<QString> action = expandedState().restoreWindow();
    if (!action)
        return false;
    // A step without an action to run still returns true, so the loop goes on to the next window.
    if (!action->isEmpty())
        handleActionButton(*action);
    return true;
}

// Either clicks the main button of the saved mode or enters the mode directly. False is returned
// for Nothing alone; Unexpected changes nothing but still gives true.
bool MainToolbarBase::restoreExpandedDisplayMode()
{
    const ToolbarExpandedState::DisplayModeRestore r = expandedState().restoreDisplayMode();
    switch (r.kind) {
    case ToolbarExpandedState::DisplayModeRestore::Nothing:
        return false;
    case ToolbarExpandedState::DisplayModeRestore::ClickMainButton:
        handleMainButtonClicked(r.mainButtonIndex);
        break;
    case ToolbarExpandedState::DisplayModeRestore::EnterMode:
        enterToolbarDisplayMode(r.mode, false);
        break;
    case ToolbarExpandedState::DisplayModeRestore::Unexpected:
        break;
    }
    return true;
}

// Collapses for a screen selection, unless one is already running or a window that belongs to the
// current mode is open. MODE_TARGET is not collapsed at all.
void MainToolbarBase::handleSelectCollapseToolbar()
{
    if ((m_selectCapture && m_selectCapture->selectionRunning()) || !m_expanded)
        return;
    const bool resultsOpen = m_resultsVisible && m_resultsWindow;
    const bool quizResultsOpen = m_quizResultsVisible && m_quizResultsWindow;
    switch (m_displayMode) {
    case MODE_POLLING:
    case MODE_POLLACT:
        if (resultsOpen)
            return;
        break;
    case MODE_QUIZZING:
    case MODE_QUIZOPEN:
    case MODE_QUIZENDED:
        if (quizResultsOpen)
            return;
        break;
    case MODE_ATTENDANCEACT:
        if (m_rosterVisible || m_participantsVisible)
            return;
        break;
    case MODE_TARGET:
        return;
    default:
        break;
    }
    qCDebug(qxCategory) << "handleSelectCollapseToolbar()";
    handleMainDuruvButtonClick(false, false);
}

// Counterpart of handleSelectCollapseToolbar with a shorter list of refusals: open quiz results in
// the quiz modes and open poll results in MODE_POLLING. Both go through the handler that also
// serves the main button.
void MainToolbarBase::handleSelectExpandToolbar()
{
    if ((m_selectCapture && m_selectCapture->selectionRunning()) || m_expanded)
        return;
    const bool quizMode =
        m_displayMode == MODE_QUIZZING || m_displayMode == MODE_QUIZOPEN || m_displayMode == MODE_QUIZENDED;
    if (quizMode && m_quizResultsVisible && m_quizResultsWindow)
        return;
    if (m_displayMode == MODE_POLLING && m_resultsVisible && m_resultsWindow)
        return;
    qCDebug(qxCategory) << "handleSelectExpandToolbar()";
    handleMainDuruvButtonClick(false, false);
}

void MainToolbarBase::handleToggleToolbarExpandedState()
{
    if (m_selectCapture && m_selectCapture->selectionRunning())
        return;
    if (m_expanded)
        handleSelectCollapseToolbar();
    else
        handleSelectExpandToolbar();
}

QRect MainToolbarBase::getToolsButtonRect()
{
    clsMainToolbarSvgButton *tools = getMainToolsButton();
    // Without the tools features the slot holds a parentless placeholder,
    // whose geometry is a top-level window's default, not a place on the row.
    if (!tools || !tools->parentWidget()) {
        qCWarning(qxCategory) << "Main tools button not found" << motionToolbarLogName();
        // Callers have to test for this null rectangle before they place anything by it.
        return QRect();
    }
    return tools->geometry();
}

bool MainToolbarBase::featureFlagSupportForMainTools()
{
    return m_mainWindow && (isTimerFeatureFlagOn() || isReactionFeatureFlagOn());
}

// Polls for a change of screen on each tick and, on a change, rescales the toolbar and brings it
// back to its default mode.
void MainToolbarBase::checkScreenChange()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *current = screen();
    const qsizetype found = screens.indexOf(current);
    // A screen that is not in the list counts as index 0.
    const int index = found < 0 ? 0 : int(found);
    // Every animation tick comes here: the name is only for the log line.
    if (index == m_screenIndex)
        return;
    const QString name = found < 0 || !current ? QString() : current->name();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << QString("the toolbar is on screenNumber=%1, screenName=%2").arg(index).arg(name);
    updateDisplayScalingFactorAndFontSize();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << QString("after calling updateDisplayScalingFactorAndFontSize() - the toolbar is "
                                             "on screenNumber=%1, screenName=%2")
                                         .arg(index)
                                         .arg(name);
    // Stored before the calls below, so a tick that comes in while they run finds the index
    // unchanged and returns.
    m_screenIndex = index;
    handleRestoreToolbarDefaultDisplayMode();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "handleSelectCollapseToolbar()";
    // Collapsing and expanding lays the strip out anew. If the collapse is refused, the toolbar is
    // still expanded and the second call returns at once.
    handleSelectCollapseToolbar();
    handleSelectExpandToolbar();
}

// ---- Hooks with the class toolbar's answers

clsMainToolbarSvgButton *MainToolbarBase::motionPollingMainButton() const
{
    // Callers test for null. A running poll then still sets kMotionPulsePoll, but no button is
    // animated.
    return nullptr;
}

// Null also keeps stepExpansion from entering kMotionPulseQuiz.
clsMainToolbarSvgButton *MainToolbarBase::motionQuizzingMainButton() const
{
    return nullptr;
}

// The index is the button's place in mainToolbarButtons(). The tooltip goes first, so it is not
// left standing over what the click opens.
void MainToolbarBase::motionMainButtonReleased(int index, clsMainToolbarSvgButton *button)
{
    motionKillTooltip(button);
    emit emitButtonClicked(index);
}

bool MainToolbarBase::hasAttendanceTrailingButton()
{
    return hasAttendanceLocationButton();
}

// With 0 the attendance widths stay at 393 for the saved mode and 397 for the current one.
int MainToolbarBase::motionAttendanceExtraPx()
{
    return 0;
}

// True means that a geolocation is set and the attendance state applies, even if the button does
// not exist or attendance is suspended; stepExpansion sets kMotionPulseAttendance on it.
bool MainToolbarBase::motionStartAttendancePulse()
{
    if (m_courseAttendanceGeolocation.isEmpty())
        return false;
    clsSvgActionButton *location = m_actionButtons.value(kMotionLocationButton);
    if (location && !m_locationAttendanceSuspended)
        location->handleStartAnimation(m_locationButtonAnimator);
    return true;
}

// Checks suspension and geolocation on each frame, so the pulse stands still while attendance is
// suspended and the state can stay as it is.
bool MainToolbarBase::motionAdvanceAttendancePulse()
{
    clsSvgActionButton *location = m_actionButtons.value(kMotionLocationButton);
    if (!location || m_locationAttendanceSuspended || m_courseAttendanceGeolocation.isEmpty())
        return false;
    location->handleAnimationFrame();
    return true;
}

void MainToolbarBase::recordTransitionTime()
{
}

// Created on first use and kept, so that saving and restoring work on the same object.
// motionSavedDisplayModes() is read just at that moment.
ToolbarExpandedState &MainToolbarBase::expandedState()
{
    if (!m_expandedState)
        m_expandedState = std::make_unique<ToolbarExpandedState>(m_expandedStateFlags, m_savedDisplayMode,
                                                                 motionSavedDisplayModes());
    return *m_expandedState;
}

// ---- The window mask and the compare window

void MainToolbarBase::ReconstructWindowMask(QSize size)
{
    applyWindowShape(size, false);
}

void MainToolbarBase::handleDestroyCompareWindow()
{
    dropCompareWindow(true);
}
