#include "ui/toolbar/clsMainToolbarWindow.h"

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

#include <cstdlib>

#include "api/clsVellCourseSession.h"
#include "capturecode/clsSelectCapture.h"
#include "config/clsSettings.h"
#include "platforms/AccessibilityHelper.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "ui/clsAnimator.h"
#include "ui/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsCustomFocusFrame.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/dlgEndQuizSessionPrompt.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/toolbar/ToolbarStartDecision.h"
#include "ui/toolbar/ToolbarWindowShape.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/VellDebugOutput.h"
#include "util/globalAccessibility.h"

int clsMainToolbarWindow::s_onShowHideCount = 0;
int clsMainToolbarWindow::s_justShowHideCount = 0;

namespace {

const char kMotionPlacementContext[] = "virtual bool clsMainToolbarWindow::assertScreenPlacement(int)";
const char kMotionPositionContext[] = "virtual bool clsMainToolbarWindow::saveRestorePosition(bool)";

constexpr int kMotionToolbarHeight = 60;
constexpr int kMotionQuizWidth = 411;
constexpr int kMotionAttendanceWidth = 393;
constexpr int kMotionAttendanceButtonPx = 48;
constexpr int kMotionBluetoothExtraPx = 8;
constexpr int kMotionAttendanceModeWidth = 397;
constexpr int kMotionAttendanceModeNarrowWidth = 349;
constexpr int kMotionNoticeBoxOffsetY = 72;

// Animation states besides expanding (1) and collapsing (2).
constexpr int kMotionPulseCollapsed = 10;
constexpr int kMotionPulsePoll = 11;
constexpr int kMotionPulseAttendance = 12;
constexpr int kMotionPulseQuiz = 13;

const QString kMotionLocationButton = QStringLiteral("ATTENDANCEACT.location");
const QString kMotionBluetoothButton = QStringLiteral("ATTENDANCEACT.bluetooth");

qint64 motionNowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

bool motionWindowVisible(const QWidget *w)
{
    return w && w->isVisible();
}

// The button keeps its tooltip dismissal a slot of its own.
void motionKillTooltip(clsMainToolbarSvgButton *button)
{
    QMetaObject::invokeMethod(button, "handleKillTooltip", Qt::DirectConnection);
}

} // namespace

// ---- Mouse

bool clsMainToolbarWindow::event(QEvent *e)
{
    switch (int(e->type())) {
    case QEvent::WindowActivate:
        qCDebug(qxCategory) << "clsMainToolbar activate";
        break;
    case QEvent::WindowDeactivate:
        qCDebug(qxCategory) << "clsMainToolbar deactivate";
        break;
    case QEvent::ScreenChangeInternal:
        qCDebug(qxCategory) << "QEvent::ScreenChangeInternal";
        emit on_toolbarScreenChanged();
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

bool clsMainToolbarWindow::pressOnResizablePanel(int mode, const QRegion &h, const QRegion &v, const QRegion &d,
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

void clsMainToolbarWindow::mousePressEvent(QMouseEvent *event)
{
    UpdateLastMouseEvent();
    if (event->button() != Qt::LeftButton)
        return;
    onKillAllTooltips();
    m_dragStartGlobal = ToolbarDragClassifier::roundedPosition(event->globalPosition());
    m_dragOffset = m_dragStartGlobal - frameGeometry().topLeft();
    const QPoint local = ToolbarDragClassifier::roundedPosition(event->position());
    if (!m_dragExcludedRegion.isEmpty() && m_dragExcludedRegion.contains(local)) {
        qCDebug(qxCategory) << "drag excluded";
        event->accept();
        return;
    }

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

    switch (m_dragClassifier.classifyPress(local, motionNowMs(), m_lastDebugClickTime, m_debugClickCount)) {
    case ToolbarDragClassifier::Press::GestureArmed:
        QTimer::singleShot(m_dragClassifier.config().gestureSettleMs, this,
                           &clsMainToolbarWindow::handleClickSequenceCompleteQuiet);
        break;
    case ToolbarDragClassifier::Press::Gesture:
        break;
    case ToolbarDragClassifier::Press::Drag:
        qCDebug(qxCategory) << "mousePressEvent" << "clsMainToolbarWindow::- not excluding" << local;
        captureMouse(1);
        break;
    case ToolbarDragClassifier::Press::NoDrag:
        qCDebug(qxCategory) << "mousePressEvent" << "clsMainToolbarWindow::- excluding" << local;
        break;
    }
    event->accept();
}

void clsMainToolbarWindow::resizeEmbeddedPanel(QMouseEvent *event)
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
    if (size == frame)
        return;
    m_dragStartGlobal = global;
    qCDebug(qxCategory) << "calls resize()";
    saveNewSize(size);
    resize(size);
}

void clsMainToolbarWindow::mouseMoveEvent(QMouseEvent *event)
{
    UpdateLastMouseEvent();
    m_mouseMoved = true;
    if ((event->buttons() & Qt::LeftButton) && m_mouseCaptured) {
        switch (m_mouseCaptureType) {
        case 1:
            qCDebug(qxCategory) << "calls move()";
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
    const bool mainMode = m_displayMode == MODE_MAIN || m_displayMode == MODE_COLLAPSED;
    if (mainMode && !(m_errorMask && m_errorMask->isVisible())) {
        for (clsMainToolbarSvgButton *button : m_svgButton) {
            if (button)
                button->onMouseMoveEvent(event);
        }
    }
}

void clsMainToolbarWindow::mouseReleaseEvent(QMouseEvent *event)
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
    UpdateLastMouseEvent();
    if (event->buttons() != Qt::NoButton)
        return;
    if (int(event->type()) != m_lastReleaseEventType) {
        m_lastReleaseEventType = int(event->type());
        qCDebug(qxCategory) << "Release event type:" << event->type();
    }
    releaseMouse();
    const QPoint global = ToolbarDragClassifier::roundedPosition(event->globalPosition());
    if (!m_dragClassifier.isClick(m_dragStartGlobal, global)) {
        assertScreenPlacement(width());
        event->accept();
        return;
    }
    const QPoint local = ToolbarDragClassifier::roundedPosition(event->position());
    event->accept();
    if (m_mainButtonRegion.contains(local)) {
        handleMainDuruvButtonClick(true, false);
        return;
    }
    const bool mainMode = m_displayMode == MODE_MAIN || m_displayMode == MODE_COLLAPSED;
    if (!mainMode || (m_errorMask && m_errorMask->isVisible()))
        return;
    for (int i = MAIN_BUTTON_COUNT - 1; i >= 0; --i) {
        clsMainToolbarSvgButton *button = m_svgButton[i];
        if (!button || !button->contains(local))
            continue;
        if (!button->isButtonEnabled())
            return;
        // The tools, more and exit buttons open something that takes the
        // tooltip's place by itself.
        if (i <= 3)
            motionKillTooltip(button);
        emit emitButtonClicked(i);
        return;
    }
}

void clsMainToolbarWindow::handleForwardedMouseMove(QMouseEvent *moveEvent)
{
    mouseMoveEvent(moveEvent);
}

void clsMainToolbarWindow::handleForwardedMousePress(QMouseEvent *pressEvent)
{
    mousePressEvent(pressEvent);
}

void clsMainToolbarWindow::handleForwardedMouseRelease(QMouseEvent *releaseEvent)
{
    mouseReleaseEvent(releaseEvent);
}

void clsMainToolbarWindow::UpdateLastMouseEvent()
{
    m_lastMouseEventTime = motionNowMs();
}

void clsMainToolbarWindow::captureMouse(int type)
{
    m_mouseCaptured = true;
    m_mouseCaptureType = type;
}

void clsMainToolbarWindow::releaseMouse()
{
    m_mouseCaptured = false;
    m_mouseCaptureType = 0;
}

bool clsMainToolbarWindow::isPositionMovedEnough(QPoint newPos, QPoint origPos)
{
    if (!m_dragClassifier.isMovedEnough(newPos, origPos))
        return false;
    qCDebug(qxCategory).nospace() << "newX=" << newPos.x() << ", origX=" << origPos.x();
    qCDebug(qxCategory).nospace() << "newY=" << newPos.y() << ", origY=" << origPos.y();
    m_movedSinceCollapse = true;
    m_movedSincePrevPosition = true;
    return true;
}

void clsMainToolbarWindow::changeResizeMode(int mode)
{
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
    default:
        unsetCursor();
        break;
    }
}

void clsMainToolbarWindow::handleClickSequenceCompleteQuiet()
{
    if (!m_dragClassifier.isGestureComplete(m_debugClickCount)) {
        qCWarning(qxCategory) << "handleClickSequenceCompleteQuiet" << "mismatch: expected"
                              << m_dragClassifier.config().gestureArmCount << "got" << m_debugClickCount;
        return;
    }
    qCDebug(qxCategory) << "handleClickSequenceCompleteQuiet" << "showing debug options";
    if (!VellDebugOutput::g_s)
        VellDebugOutput::CreateGlobalInstance();
    if (VellDebugOutput::g_s)
        VellDebugOutput::g_s->show();
}

// ---- Moving, lower windows and tooltips

void clsMainToolbarWindow::moveEvent(QMoveEvent *event)
{
    qCDebug(qxCategory) << "moveEvent" << event->oldPos() << "->" << event->pos();
    if (!m_expanded)
        return;
    if (m_animationState == 0 || m_animationState >= kMotionPulseCollapsed) {
        adjustNetworkNotificationBox(event->pos());
        if (!m_expanded)
            return;
    }
    if (m_toolbarExpansionDoneCount != 0 || !m_collapsedByMainButton)
        return;
    if (m_codeTriggerMoveCount > 0) {
        qCDebug(qxCategory) << "moveEvent() m_codeTriggeredMoveCount=" << m_codeTriggerMoveCount;
        return;
    }
    const bool moved = isPositionMovedEnough(pos(), m_moveReferencePosition);
    qCDebug(qxCategory).nospace() << "moveEvent() isMovedEnough=" << moved
                                  << ", m_toolbarExpansionDoneCount=" << m_toolbarExpansionDoneCount;
}

void clsMainToolbarWindow::adjustNetworkNotificationBox(QPoint position)
{
    if (!m_errorMask)
        return;
    const int x = position.x() + width() / 2 - m_errorMask->noticeBoxSize().width() / 2;
    m_errorMask->handleMoveNoticeBox(x, position.y() + kMotionNoticeBoxOffsetY);
}

void clsMainToolbarWindow::handleLowerWindowShown()
{
    m_lowerWindowShown = true;
    m_moveReferencePosition = pos();
    assertScreenPlacement(width());
    // The placement correction is not a move of the instructor's.
    m_moveReferencePosition = pos();
}

void clsMainToolbarWindow::handleLowerWindowHidden()
{
    m_lowerWindowShown = false;
    if (m_movedSincePrevPosition)
        return;
    if (m_expanded)
        ++m_codeTriggerMoveCount;
    qCDebug(qxCategory) << "virtual void clsMainToolbarWindow::handleLowerWindowHidden()" << "calls move()";
    move(m_prevPosition);
    if (m_expanded)
        QTimer::singleShot(m_codeTriggeredMoveResetMs, this, &clsMainToolbarWindow::handleClearCodeTriggeredMove);
}

void clsMainToolbarWindow::handleAssertScreenPlacement()
{
    assertScreenPlacement(width());
}

void clsMainToolbarWindow::onGlobalCursor(QPoint pVarCursorPos)
{
    if (motionNowMs() - m_lastMouseEventTime <= m_tooltipIdleMs || !m_mouseMoved
        || geometry().contains(pVarCursorPos))
        return;
    // The cursor poll must never wait on the GUI thread's own lock holder.
    if (!m_globalCursorMutex.tryLock())
        return;
    m_mouseMoved = false;
    QTimer::singleShot(0, this, &clsMainToolbarWindow::onKillAllTooltips);
    m_globalCursorMutex.unlock();
}

void clsMainToolbarWindow::onKillAllTooltips()
{
    for (clsMainToolbarSvgButton *button : m_svgButton) {
        if (button)
            motionKillTooltip(button);
    }
    clsTopmostCustomTooltipWindow::killAll();
}

void clsMainToolbarWindow::handleNetworkOperationSuspensionCancelled()
{
    qCCritical(qxCategory) << "handleNetworkOperationSuspensionCancelled";
}

// ---- Showing and hiding

void clsMainToolbarWindow::hideWithBookkeeping()
{
    saveRestorePosition(true);
    handleDestroyCompareWindow();
    QTimer::singleShot(m_deferredCleanupDelayMs, this, &clsMainToolbarWindow::handleDeferredCleanup);
    hide();
    m_toolbarShown = false;
}

void clsMainToolbarWindow::showWithBookkeeping(int &showCount, const char *who)
{
    show();
    m_toolbarShown = true;
    qCDebug(qxCategory) << "calls saveRestorePosition(false)";
    saveRestorePosition(false);
    if (showCount == 0)
        handleWorkspaceActiveSpaceDidChange();
    qCDebug(qxCategory) << "clsMainToolbarWindow" << who << pos();
    ++showCount;
}

void clsMainToolbarWindow::onShowHide(bool pVarShow)
{
    if (!pVarShow) {
        hideWithBookkeeping();
        if (m_focusFrame)
            m_focusFrame->hide();
        // A running availability probe's answer is stale from now on.
        ++m_bleProbeGeneration;
        m_bleProbeInFlight = false;
        m_bleAdvertiseRequested = false;
        m_bleAdvertiseRequestSource = None;
        m_bleFallbackInFlight = false;
        if (m_bleUnavailableDialog) {
            disconnect(m_bleUnavailableDialog, &QDialog::finished, this, nullptr);
            m_bleUnavailableDialog->close();
        }
        return;
    }
    showWithBookkeeping(s_onShowHideCount, "onShowHide");
    m_courseStartDecision = 0;
    m_startClassOption = START_CLASS_NONE;
    if (m_launchDirective.isEmpty()) {
        qCDebug(qxCategory) << "onShowHide" << "course start decision" << m_courseStartDecision;
        return;
    }
    qCDebug(qxCategory) << "onShowHide" << "processing launch directive" << m_launchDirective;
    switch (ToolbarStartDecision::readLaunchDirective(m_launchDirective)) {
    case ToolbarStartDecision::LaunchDirective::StartClass:
        m_courseStartDecision = 1;
        break;
    case ToolbarStartDecision::LaunchDirective::StartPoll:
        enterToolbarDisplayMode(MODE_POLLING, false);
        m_courseStartDecision = 1;
        break;
    case ToolbarStartDecision::LaunchDirective::StartQuiz:
        showQuizzingSetup();
        m_courseStartDecision = 1;
        break;
    case ToolbarStartDecision::LaunchDirective::None:
    case ToolbarStartDecision::LaunchDirective::Unrecognized:
        qCCritical(qxCategory) << "unrecognized directive" << m_launchDirective;
        break;
    }
    m_launchDirective.clear();
}

void clsMainToolbarWindow::justShowHide(bool bShow)
{
    if (!bShow) {
        hideWithBookkeeping();
        return;
    }
    if (globalAccessibility) {
        QWidget *strip = qobject_cast<QWidget *>(m_svgButtonWindow.object());
        if (strip && strip->isHidden())
            strip->show();
    }
    showWithBookkeeping(s_justShowHideCount, "justShowHide");
}

void clsMainToolbarWindow::handleWorkspaceActiveSpaceDidChange()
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

void clsMainToolbarWindow::handleDeferredCleanup()
{
    qCDebug(qxCategory) << "handleDeferredCleanup";
    if (m_courseSession)
        CourseDisconnectAndDelete();
    else
        qCWarning(qxCategory) << "handleDeferredCleanup" << "course already deleted";
    if (FocusFrameManager *frames = FocusFrameManager::instance())
        frames->unregisterWindow(this);
}

void clsMainToolbarWindow::handleDestroyCompareWindow()
{
    dropCompareWindow(true);
}

// ---- Screen placement and the saved position

bool clsMainToolbarWindow::assertScreenPlacement(int width)
{
    return assertScreenPlacementOn(width, ToolbarScreenPlacement::currentScreens());
}

bool clsMainToolbarWindow::assertScreenPlacementOn(int width, const QList<ToolbarScreenArea> &screens)
{
    QWidget *lower = ToolbarScreenPlacement::shownLowerWindow({{m_resultsVisible, m_resultsWindow},
                                                                {m_quizResultsVisible, m_quizResultsWindow},
                                                                {m_rosterVisible, m_rosterWindow},
                                                                {m_participantsVisible, m_participantsWindow}});
    const ToolbarScreenPlacement::Plan plan =
        ToolbarScreenPlacement::plan(geometry(), width, ToolbarScreenPlacement::stackHeight(lower), screens);
    if (!plan.move)
        return false;
    if (m_expanded)
        countCodeTriggeredMove();
    return ToolbarScreenPlacement::apply(plan, this, lower, [this](QSize s) { saveNewSize(s); },
                                         kMotionPlacementContext);
}

void clsMainToolbarWindow::countCodeTriggeredMove()
{
    ++m_codeTriggerMoveCount;
    QTimer::singleShot(m_codeTriggeredMoveResetMs, this, &clsMainToolbarWindow::handleClearCodeTriggeredMove);
}

bool clsMainToolbarWindow::saveRestorePosition(bool bSave)
{
    clsSettings *store = MainWindow::g_singleton ? MainWindow::g_singleton->m_settings : nullptr;
    if (bSave)
        return ToolbarScreenPlacement::savePosition(store, m_userId, frameGeometry().topLeft(), kMotionPositionContext);
    bool hadUserId = false;
    // The checked rectangle runs from the saved corner to the corner
    // m_mainToolsWidth further, both included.
    const QPoint p = ToolbarScreenPlacement::restoredPosition(store, this, m_userId, m_mainToolsWidth,
                                                              m_mainToolsWidth, globalAccessibility,
                                                              kMotionPositionContext, &hadUserId);
    qCDebug(qxCategory).noquote() << kMotionPositionContext << "calls move()";
    move(p);
    return hadUserId;
}

void clsMainToolbarWindow::handleApplicationStateChange(Qt::ApplicationState newState)
{
    switch (newState) {
    case Qt::ApplicationInactive:
        if (m_applicationActive == 1)
            m_applicationActive = 0;
        break;
    case Qt::ApplicationActive:
        if (m_applicationActive == 0)
            m_applicationActive = 1;
        break;
    default:
        qCDebug(qxCategory) << "Application state:"
                            << QMetaEnum::fromType<Qt::ApplicationState>().valueToKey(newState);
        break;
    }
}

void clsMainToolbarWindow::handleApplicationScreenAdded(QScreen *screen)
{
    if (screen)
        qCDebug(qxCategory) << "Screen added:" << screen->availableVirtualGeometry() << screen->name();
}

void clsMainToolbarWindow::handleApplicationScreenRemoved(QScreen *screen)
{
    if (screen && qxCategory().isDebugEnabled())
        qCDebug(qxCategory) << "virtual void clsMainToolbarWindow::handleApplicationScreenRemoved(QScreen *)"
                            << "Screen removed:" << screen->availableVirtualGeometry() << screen->name();
}

void clsMainToolbarWindow::handleApplicationPrimaryScreenChange(QScreen *primaryScreen)
{
    if (primaryScreen)
        qCDebug(qxCategory) << "Change primary screen:" << primaryScreen->availableVirtualGeometry()
                            << primaryScreen->name();
}

void clsMainToolbarWindow::handleDesktopWidgetScreenCountChange(int screenCount)
{
    qCDebug(qxCategory) << "New screen count:" << screenCount;
}

// ---- Expansion and collapse

int clsMainToolbarWindow::getExpandedWidth()
{
    return m_expandedWidth;
}

bool clsMainToolbarWindow::motionPollRuns() const
{
    return m_courseSession && m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_POLL
        && m_courseSession->inProgressQuestionType() != 0;
}

bool clsMainToolbarWindow::motionQuizRuns() const
{
    return m_courseSession && m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_QUIZ
        && m_courseSession->inProgressQuestionType() != 0;
}

bool clsMainToolbarWindow::hasAttendanceBluetoothButton()
{
    return MainWindow::g_singleton && MainWindow::g_singleton->getBLEFeatureFlag() && m_courseAttendanceEnabled
        && m_courseBleAttendanceEnabled;
}

bool clsMainToolbarWindow::hasAttendanceTrailingButton()
{
    return hasAttendanceLocationButton() || hasAttendanceBluetoothButton();
}

bool clsMainToolbarWindow::hasAttendanceLocationButton()
{
    return m_courseAttendanceRequireLocation && m_courseAttendanceEnabled && !m_courseAttendanceGeolocation.isEmpty();
}

void clsMainToolbarWindow::setExpansionState(bool expanded, bool emitSignal)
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

void clsMainToolbarWindow::repeatWhileTrueProcessingEvents(const std::function<bool()> &step, int maxCalls)
{
    for (int calls = 0; calls < maxCalls && step(); ++calls)
        QCoreApplication::processEvents();
}

int clsMainToolbarWindow::expansionTargetWidth()
{
    int target = m_mainToolsWidth + 61;
    switch (m_savedDisplayMode) {
    case 0:
        break;
    case 'P':
    case 'A':
    case 'G':
        target = m_pollingToolsWidth + 81;
        break;
    case 'Q':
    case 'U':
    case 'I':
        target = kMotionQuizWidth;
        break;
    case 'E':
        target = kMotionAttendanceWidth;
        if (!hasAttendanceTrailingButton())
            target -= kMotionAttendanceButtonPx;
        else if (hasAttendanceBluetoothButton())
            target += kMotionBluetoothExtraPx;
        break;
    default:
        qCCritical(qxCategory) << "Critical error: Invalid expanded state saved " << int(m_savedDisplayMode);
        break;
    }
    if (m_displayMode == MODE_ATTENDANCEACT) {
        if (hasAttendanceTrailingButton())
            target = kMotionAttendanceModeWidth + (hasAttendanceBluetoothButton() ? kMotionBluetoothExtraPx : 0);
        else
            target = kMotionAttendanceModeNarrowWidth;
    }
    return target;
}

void clsMainToolbarWindow::onExpandToolbar(bool isCloseEvent)
{
    const QSize defaultSize(m_mainToolsWidth + 60, kMotionToolbarHeight);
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
        repeatWhileTrueProcessingEvents([this] { return restoreExpandedState(); });
    } else {
        animate = true;
    }

    if (animate) {
        if (m_animationState == kMotionPulseCollapsed && m_mainButton)
            m_mainButton->handleStopAnimation();
        m_expansionStepper.startExpansion(expansionTargetWidth());
        m_animationFrame = 0;
        m_animationTargetWidth = m_expansionStepper.targetWidth();
        m_animationStep = m_expansionStepper.step();
        m_animationStepFactor = m_expansionStepper.stepFactor();
        m_animationState = 1;
    }

    // The instructor's later drags are measured from where the expansion began.
    m_moveReferencePosition = pos();
    if (m_expandedWidth < m_mainToolsWidth + 60)
        m_expandedWidth = m_mainToolsWidth + 60;
    assertScreenPlacement(m_expandedWidth);
    setFocusPolicyOnMainToolbarButtons();
    if (isVisible())
        AccessibilityHelper::announceToScreenReader(ANNOUNCE_TOOLBAR_EXPANDED);
}

void clsMainToolbarWindow::onCollapseToolbar()
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
    m_prevCollapsedPositionSettled = false;
    m_expandedWidth = width();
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
    if (motionPollRuns() && m_svgButton[0])
        m_svgButton[0]->handleStopAnimation();
    if (motionQuizRuns() && m_svgButton[1])
        m_svgButton[1]->handleStopAnimation();
    hideAllMenus();
    m_expanded = false;
    ++m_toolbarExpansionDoneCount;
    clearExpandedStateFlags();

    if (m_useAnimation) {
        m_expansionStepper.startCollapse();
        m_animationFrame = 0;
        m_animationTargetWidth = m_expansionStepper.targetWidth();
        m_animationStep = m_expansionStepper.step();
        m_animationStepFactor = m_expansionStepper.stepFactor();
        m_animationState = 2;
    } else {
        repeatWhileTrueProcessingEvents([this] { return saveOneExpandedWindow(); }, MAX_LOWER_WINDOWS_CLOSED);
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
    QTimer::singleShot(m_returnToPositionDelayMs, this, &clsMainToolbarWindow::handleBackToPrevCollapsedPosition);
    removeFocusPolicyOnMainToolbarButton();
    if (isVisible())
        AccessibilityHelper::announceToScreenReader(ANNOUNCE_TOOLBAR_COLLAPSED);
}

void clsMainToolbarWindow::keepEmbeddedWindowSizes()
{
    const auto keepLowerWindowHeight = [this](const char *belowMin, const char *setMin, int minHeight,
                                              QWidget *window) {
        if (motionWindowVisible(window) && height() < minHeight)
            qCDebug(qxCategory) << belowMin;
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
            resize(m_expandedSize.width(), kMotionToolbarHeight);
        }
        return;
    }
    if (height() <= m_collapsedSize.height())
        return;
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

void clsMainToolbarWindow::keepSizeForState(QSize defaultSize)
{
    if (!m_expanded) {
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

bool clsMainToolbarWindow::stepExpansion()
{
    // The step goes from the width the tick began with: re-entering the saved
    // mode on the first tick resizes to the mode's full width at once.
    const int startWidth = width();
    restoreExpandedDisplayMode();
    const ToolbarExpansionStepper::Step step = m_expansionStepper.advance(startWidth);
    m_animationStep = m_expansionStepper.step();
    m_animationStepFactor = m_expansionStepper.stepFactor();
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

    setExpansionState(true, true);
    m_animationState = 0;
    if (m_mainButton)
        m_mainButton->handleStopAnimation();
    if (m_courseSession) {
        if (motionPollRuns()) {
            m_animationState = kMotionPulsePoll;
            if (m_svgButton[0])
                m_svgButton[0]->handleStartAnimation(m_pollingButtonAnimator);
        }
        if (motionQuizRuns()) {
            m_animationState = kMotionPulseQuiz;
            if (m_svgButton[1])
                m_svgButton[1]->handleStartAnimation(m_quizzingButtonAnimator);
        }
        if (!m_courseAttendanceGeolocation.isEmpty()) {
            m_animationState = kMotionPulseAttendance;
            clsSvgActionButton *location = m_actionButtons.value(kMotionLocationButton);
            if (location && !m_locationAttendanceSuspended)
                location->handleStartAnimation(m_locationButtonAnimator);
        }
        if (m_courseBleAttendanceEnabled) {
            m_animationState = kMotionPulseAttendance;
            clsSvgActionButton *bluetooth = m_actionButtons.value(kMotionBluetoothButton);
            if (bluetooth && !m_bleAttendanceSuspended)
                bluetooth->handleStartAnimation(m_bluetoothButtonAnimator);
        }
    }
    qCDebug(qxCategory) << "d: calls resize() newSize=" << next;
    saveNewSize(next);
    resize(next);
    assertScreenPlacement(next.width());
    repeatWhileTrueProcessingEvents([this] { return restoreExpandedState(); });
    return true;
}

bool clsMainToolbarWindow::stepCollapse()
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
    if (step.kind == ToolbarExpansionStepper::Step::Grow) {
        const QSize next(step.width, height());
        qCDebug(qxCategory) << "g: calls resize() newSize=" << next;
        saveNewSize(next);
        resize(next);
        return true;
    }
    saveExpandedDisplayMode();
    const QSize collapsed(m_animationTargetWidth, height());
    qCDebug(qxCategory) << "f: calls resize() newSize=" << collapsed;
    saveNewSize(collapsed);
    resize(collapsed);
    m_expansionStepper.stop();
    m_animationState = 0;
    if (m_courseSession && (motionPollRuns() || motionQuizRuns())) {
        m_animationState = kMotionPulseCollapsed;
        if (m_mainButton)
            m_mainButton->handleStartAnimation(m_mainButtonAnimator);
    }
    assertScreenPlacement(COLLAPSED_SIDE_PX);
    m_mainBackgroundColor = QColor(Qt::transparent);
    return true;
}

void clsMainToolbarWindow::runAnimationState(bool &repaint)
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
        if (m_svgButton[0])
            m_svgButton[0]->handleAnimationFrame();
        repaint = true;
        break;
    case kMotionPulseAttendance: {
        clsSvgActionButton *location = m_actionButtons.value(kMotionLocationButton);
        clsSvgActionButton *bluetooth = m_actionButtons.value(kMotionBluetoothButton);
        if (location && !m_locationAttendanceSuspended)
            location->handleAnimationFrame();
        else if (bluetooth && !m_bleAttendanceSuspended)
            bluetooth->handleAnimationFrame();
        break;
    }
    case kMotionPulseQuiz:
        if (m_svgButton[1])
            m_svgButton[1]->handleAnimationFrame();
        repaint = true;
        break;
    default:
        break;
    }
}

void clsMainToolbarWindow::onAnimationFrame()
{
    if (!m_uiElementsCreated)
        return;
    const QSize defaultSize(m_mainToolsWidth + 60, kMotionToolbarHeight);
    checkScreenChange();
    if (globalAccessibility)
        keepEmbeddedWindowSizes();
    keepSizeForState(defaultSize);

    bool repaint = false;
    if (m_useAnimation && m_animationFramesPerSecond > 0)
        runAnimationState(repaint);

    if (m_animationFrame == 0 && isVisible() && m_applicationActive == 0)
        this->repaint();
    if (repaint)
        update();
    m_animationFrame = m_animationFramesPerSecond > 0 ? (m_animationFrame + 1) % m_animationFramesPerSecond : 0;
}

void clsMainToolbarWindow::handleBackToPrevCollapsedPosition()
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

void clsMainToolbarWindow::handleToolbarExpansionEmitted()
{
    handleSetToolbarExpansionDone();
}

void clsMainToolbarWindow::handleSetToolbarExpansionDone()
{
    if (m_toolbarExpansionDoneCount <= 0)
        return;
    --m_toolbarExpansionDoneCount;
    qCDebug(qxCategory) << "after --, m_toolbarExpansionDoneCount=" << m_toolbarExpansionDoneCount;
}

void clsMainToolbarWindow::handleClearCodeTriggeredMove()
{
    if (m_codeTriggerMoveCount <= 0)
        return;
    --m_codeTriggerMoveCount;
    qCDebug(qxCategory) << "after --, m_codeTriggerMoveCount=" << m_codeTriggerMoveCount;
}

// ---- Expanded state

void clsMainToolbarWindow::clearExpandedStateFlags()
{
    m_expandedState.clear();
}

bool clsMainToolbarWindow::saveOneExpandedWindow()
{
    ToolbarExpandedState::OpenWindows open;
    open.pollResults = m_resultsVisible && m_resultsWindow;
    open.quizResults = m_quizResultsVisible && m_quizResultsWindow;
    open.roster = m_rosterVisible && m_rosterWindow;
    open.participants = m_participantsVisible && m_participantsWindow;
    const std::optional<QString> action = m_expandedState.saveWindow(open);
    if (!action)
        return false;
    handleActionButton(*action);
    return true;
}

void clsMainToolbarWindow::saveExpandedState()
{
    saveOneExpandedWindow();
}

bool clsMainToolbarWindow::saveExpandedDisplayMode()
{
    if (!m_expandedState.saveDisplayMode(m_displayMode))
        return false;
    handleActionButton(QStringLiteral("collapse"));
    return true;
}

bool clsMainToolbarWindow::restoreExpandedState()
{
    const std::optional<QString> action = m_expandedState.restoreWindow();
    if (!action)
        return false;
    if (!action->isEmpty())
        handleActionButton(*action);
    return true;
}

bool clsMainToolbarWindow::restoreExpandedDisplayMode()
{
    const ToolbarExpandedState::DisplayModeRestore r = m_expandedState.restoreDisplayMode();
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

void clsMainToolbarWindow::handleSelectCollapseToolbar()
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

void clsMainToolbarWindow::handleSelectExpandToolbar()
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

void clsMainToolbarWindow::handleToggleToolbarExpandedState()
{
    if (m_selectCapture && m_selectCapture->selectionRunning())
        return;
    if (m_expanded)
        handleSelectCollapseToolbar();
    else
        handleSelectExpandToolbar();
}

// ---- Accessors and main-button dispatch

QRect clsMainToolbarWindow::getToolsButtonRect()
{
    if (!m_svgButton[4]) {
        qCWarning(qxCategory) << "virtual QRect clsMainToolbarWindow::getToolsButtonRect()"
                              << "Main tools button not found";
        return QRect();
    }
    return m_svgButton[4]->geometry();
}

clsMainToolbarSvgButton *clsMainToolbarWindow::getMainToolsButton()
{
    return m_svgButton[4];
}

bool clsMainToolbarWindow::featureFlagSupportForMainTools()
{
    return m_mainWindow && (m_timerFeatureFlag || m_reactionsFeatureFlag);
}

bool clsMainToolbarWindow::isTimerFeatureFlagOn()
{
    return m_timerFeatureFlag;
}

bool clsMainToolbarWindow::isReactionFeatureFlagOn()
{
    return m_reactionsFeatureFlag;
}

void clsMainToolbarWindow::handleMainButtonClicked(int pVarToolbarButton)
{
    const bool pollOpen = motionPollRuns();
    const bool quizOpen = motionQuizRuns();
    const bool quizInProgress =
        m_courseSession && m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_QUIZ;
    emit on_cancelChildActions();
    switch (pVarToolbarButton) {
    case 0:
        enterToolbarDisplayMode(pollOpen ? MODE_POLLACT : MODE_POLLING, false);
        break;
    case 1:
        if (quizOpen)
            enterToolbarDisplayMode(MODE_QUIZOPEN, false);
        else if (quizInProgress)
            enterToolbarDisplayMode(MODE_QUIZZING, false);
        else
            showQuizzingSetup();
        break;
    case 2:
        enterToolbarDisplayMode(MODE_ATTENDANCEACT, false);
        break;
    case 3:
        showGroupsWindow();
        break;
    case 4:
        showToolsMenu();
        break;
    case 5:
        showMainMoreMenu();
        break;
    case 6:
        handleExitAction();
        break;
    default:
        break;
    }
}

void clsMainToolbarWindow::handleActionButton(QString buttonPrefix)
{
    const QString &key = buttonPrefix;
    qCDebug(qxCategory) << Q_FUNC_INFO << key << " button pressed";
    onKillAllTooltips();
    const QString section = m_displayMode == MODE_POLLING ? QStringLiteral("POLLING.")
        : m_displayMode == MODE_POLLACT                   ? QStringLiteral("POLLACT.")
                                                          : QString();
    emit on_cancelChildActions();
    if (key != QLatin1String("menu"))
        handleMenuLostFocus();
    if (key != QLatin1String("tools"))
        handleToolsMenuLostFocus();

    if (key == QLatin1String("close") || key == QLatin1String("collapse"))
        actionBackOut(key == QLatin1String("close") ? MODE_MAIN : MODE_COLLAPSED, section);
    else if (key == QLatin1String("start"))
        actionStart(key);
    else if (key == QLatin1String("stop"))
        actionStop(key);
    else if (key == QLatin1String("spinup") || key == QLatin1String("spindown")) {
        if (m_displayMode == MODE_POLLACT || m_displayMode == MODE_QUIZOPEN)
            adjustCountdownRemaining(key == QLatin1String("spinup") ? 30 : -30);
        else
            qCWarning(qxCategory) << "Invalid action" << key << "for non-polling";
    } else if (key == QLatin1String("menu"))
        actionToggleSettingsMenu(section);
    else if (key == QLatin1String("main"))
        handleMainDuruvButtonClick(true, false);
    else if (!actionMainButton(key))
        actionLowerWindowOrAttendance(key);
}

bool clsMainToolbarWindow::actionMainButton(const QString &key)
{
    using Handler = void (clsMainToolbarWindow::*)();
    struct Entry
    {
        const char *key;
        Handler handler;
        bool reassertPlacement;
    };
    static const Entry entries[] = {
        {"polling", &clsMainToolbarWindow::handleMainPollingButtonClick, true},
        {"quizzing", &clsMainToolbarWindow::handleMainQuizzingButtonClick, true},
        {"attendees", &clsMainToolbarWindow::handleMainAttendeesButtonClick, true},
        {"exit", &clsMainToolbarWindow::handleMainExitButtonClick, false},
        {"groups", &clsMainToolbarWindow::handleMainGroupsButtonClick, false},
        {"tools", &clsMainToolbarWindow::handleMainToolsButtonClick, false},
        {"more", &clsMainToolbarWindow::handleMainMoreButtonClick, false},
    };
    for (const Entry &entry : entries) {
        if (key != QLatin1String(entry.key))
            continue;
        (this->*entry.handler)();
        if (entry.reassertPlacement)
            assertScreenPlacement(width());
        return true;
    }
    return false;
}

void clsMainToolbarWindow::actionLowerWindowOrAttendance(const QString &key)
{
    const auto dismissTooltips = [this](std::initializer_list<const char *> keys) {
        for (const char *tooltipKey : keys)
            if (clsSvgActionButton *button = m_actionButtons.value(QLatin1String(tooltipKey)))
                button->handleKillTooltip();
    };
    if (key == QLatin1String("results")) {
        if (isQuizDisplayMode()) {
            dismissTooltips({"QUIZZING.results", "QUIZOPEN.results", "QUIZENDED.results"});
            qCDebug(qxCategory) << "handleShowResults:" << !m_quizResultsVisible;
            handleShowResultsWindow(!m_quizResultsVisible, -1, true);
        } else {
            dismissTooltips({"POLLING.results", "POLLACT.results"});
            qCDebug(qxCategory) << "handleShowResults:" << !m_resultsVisible;
            handleShowResultsWindow(!m_resultsVisible, -1, false);
        }
    } else if (key == QLatin1String("roster")) {
        dismissTooltips({"ATTENDANCEACT.roster"});
        if (m_courseAttendanceEnabled) {
            qCDebug(qxCategory) << "handleShowRoster:" << !m_rosterVisible;
            handleShowRosterWindow(!m_rosterVisible, -1);
        } else {
            qCDebug(qxCategory) << "handleShowParticipantsWindow:" << !m_participantsVisible;
            handleShowParticipantsWindow(!m_participantsVisible, -1);
        }
    } else if (key == QLatin1String("location")) {
        if (!m_courseAttendanceGeolocation.isEmpty()) {
            qCDebug(qxCategory) << "handleSetLocation:" << !m_locationAttendanceSuspended;
            handleSetLocation(!m_locationAttendanceSuspended, -1);
        }
    } else if (key == QLatin1String("bluetooth")) {
        qCDebug(qxCategory) << "handleSetBluetooth:" << !m_bleAttendanceSuspended;
        if (!m_bleAttendanceSuspended) {
            handleSetBluetooth(true, -1);
        } else {
            // Turning the requirement back on waits for Bluetooth to be usable.
            QPointer<clsMainToolbarWindow> self(this);
            gateBluetoothToggleOnAvailabilityAsync([self](bool available) {
                if (!self || !available)
                    return;
                qCDebug(qxCategory) << "handleSetBluetooth (gated):" << false;
                self->handleSetBluetooth(false, -1);
            });
        }
    } else {
        qCWarning(qxCategory) << "Ignoring unknown action btn" << key;
    }
}

void clsMainToolbarWindow::actionBackOut(MODE_t newMode, const QString &section)
{
    if (m_displayMode == MODE_POLLING || m_displayMode == MODE_POLLACT) {
        if (clsSvgActionButton *menu = m_actionButtons.value(section + QLatin1String("menu")))
            menu->setActive(false);
    } else if (m_displayMode == MODE_ATTENDANCEACT) {
        clsSvgActionButton *location = m_actionButtons.value(QStringLiteral("ATTENDANCEACT.location"));
        if (hasAttendanceLocationButton() && location)
            location->handleStopAnimation();
        clsSvgActionButton *bluetooth = m_actionButtons.value(QStringLiteral("ATTENDANCEACT.bluetooth"));
        if (hasAttendanceBluetoothButton() && bluetooth)
            bluetooth->handleStopAnimation();
    }
    enterToolbarDisplayMode(newMode, false);

    // The main buttons pulse while an activity left behind still runs.
    if (motionQuizRuns()) {
        if (m_svgButton[1])
            m_svgButton[1]->handleStartAnimation(m_quizzingButtonAnimator);
        m_animationState = 13;
    } else if (motionPollRuns()) {
        if (m_svgButton[0])
            m_svgButton[0]->handleStartAnimation(m_pollingButtonAnimator);
        m_animationState = 11;
    } else {
        for (int index : {0, 1})
            if (m_svgButton[index])
                m_svgButton[index]->handleStopAnimation();
        m_animationState = 0;
        if (m_courseSession)
            qCDebug(qxCategory) << "Not finishing course session, polling:"
                                << (m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_POLL);
    }
}

void clsMainToolbarWindow::actionStart(const QString &key)
{
    if (m_displayMode == MODE_QUIZZING) {
        handleStartQuizzingQuestions(false);
        qCDebug(qxCategory) << key + " button pressed for mode MODE_QUIZZING";
        return;
    }
    if (m_displayMode != MODE_POLLING) {
        qCWarning(qxCategory) << "Invalid action" << key << " button pressed for mode" << m_displayMode;
        return;
    }
    qCDebug(qxCategory) << "start button pressed";
    if (clsSvgActionButton *menu = m_actionButtons.value(QStringLiteral("POLLING.menu")))
        menu->setActive(false);
    makePreviousQuestionInCloseState();
    if (MainWindow::g_singleton && MainWindow::g_singleton->getSelectCaptureScreenFeatureFlag()) {
        if (isSelectedAppWindowClosed())
            resetScreenShotSelections();
        if (m_showScreenShotSelectionDialogPollStart) {
            if (multipleOptionsAvailableForScreenShot()) {
                showScreenShotSelectionDlg();
                // Closed without a choice, or the chosen window went meanwhile.
                if (!m_selectedCaptureScreen && m_selectedCaptureWindowId == 0)
                    return;
                if (isSelectedAppWindowClosed()) {
                    resetScreenShotSelections();
                    return;
                }
            } else if (!QGuiApplication::screens().isEmpty()) {
                m_selectedCaptureScreen = QGuiApplication::screens().first();
            }
        }
    }
    if (clsSvgActionButton *stop = m_actionButtons.value(QStringLiteral("POLLACT.stop")))
        if (stop->isEnabled())
            stop->setEnabled(false);
    handleStartSession();
    qCDebug(qxCategory) << key + " button pressed for mode MODE_POLLING";
}

void clsMainToolbarWindow::actionStop(const QString &key)
{
    if (m_displayMode == MODE_QUIZOPEN) {
        auto *prompt = new dlgEndQuizSessionPrompt(nullptr);
        prompt->setModal(true);
        qCDebug(qxCategory) << "Created a dlgEndQuizSessionPrompt";
        hideAllWindowsOnDialogOpen();
        prompt->exec();
        restoreAllWindowsOnDialogClose();
        const bool confirmed = prompt->m_endConfirmed;
        delete prompt;
        if (confirmed) {
            handleStopQuizzingQuestions();
            handleDeferredReturnToPolling();
        }
        return;
    }
    if (m_displayMode != MODE_POLLACT) {
        qCWarning(qxCategory) << "Invalid action" << key << "for mode" << m_displayMode;
        return;
    }
    // Stopped once: by the countdown or by this button, and only a poll the
    // cloud confirmed.
    if (m_isCountdownTimerTriggeredStop || !m_isPolling)
        return;
    m_isButtonTriggeredStop = true;
    if (clsSvgActionButton *start = m_actionButtons.value(QStringLiteral("POLLING.start")))
        if (start->isEnabled())
            start->setEnabled(false);
    handleEndPolling();
    handleDeferredReturnToPolling();
}

void clsMainToolbarWindow::actionToggleSettingsMenu(const QString &section)
{
    if (!m_settingsMenu)
        return;
    clsSvgActionButton *menuButton = m_actionButtons.value(section + QLatin1String("menu"));
    if (!m_settingsMenu->isVisible()) {
        // The click that took the focus from the open menu hid it; it must
        // not open it again.
        if (m_settingsMenu->getElapsedSinceLastStateChange() < SETTINGS_MENU_BLUR_WINDOW_MS) {
            if (menuButton && menuButton->isActive()) {
                qCDebug(qxCategory) << "menu hidden via blur, forcing inactive";
                menuButton->setActive(false);
            } else {
                qCDebug(qxCategory) << "menu hidden via blur";
            }
            return;
        }
        if (menuButton) {
            QRect anchor = menuButton->frameGeometry().translated(frameGeometry().topLeft());
            auto *buttonWindow = qobject_cast<QWidget *>(m_svgButtonWindow.object());
            if (globalAccessibility && buttonWindow) {
                anchor.translate(buttonWindow->frameGeometry().topLeft());
                qCDebug(qxCategory) << "globalAccessibility as ON - menu btn:" << menuButton->frameGeometry()
                                    << anchor;
            }
            m_settingsMenu->placeOverlapped(anchor);
        }
    }
    const bool shown = m_settingsMenu->toggleShowState();
    if (menuButton)
        menuButton->setActive(shown);
    qCDebug(qxCategory) << "menu showing:" << shown;
}

void clsMainToolbarWindow::ReconstructWindowMask(QSize size)
{
    applyWindowShape(size, false);
}

void clsMainToolbarWindow::checkScreenChange()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    QScreen *current = screen();
    const qsizetype found = screens.indexOf(current);
    const int index = found < 0 ? 0 : int(found);
    const QString name = found < 0 || !current ? QString() : current->name();
    if (index == m_screenIndex)
        return;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << QString("the toolbar is on screenNumber=%1, screenName=%2").arg(index).arg(name);
    updateDisplayScalingFactorAndFontSize();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << QString("after calling updateDisplayScalingFactorAndFontSize() - the toolbar is "
                                             "on screenNumber=%1, screenName=%2")
                                         .arg(index)
                                         .arg(name);
    m_screenIndex = index;
    handleRestoreToolbarDefaultDisplayMode();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "handleSelectCollapseToolbar()";
    handleSelectCollapseToolbar();
    handleSelectExpandToolbar();
}
