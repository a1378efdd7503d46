#include "ui/toolbar/MainToolbarMotion.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QTimer>

#include "platforms/FocusFrameManager.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/VellDebugOutput.h"
#include "util/qxlog.h"

// The mouse on the toolbar: presses, drags and resizing of the attached
// windows, and the tooltips a press or the cursor's leaving dismisses.

namespace {

qint64 motionNowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// The button keeps its tooltip dismissal a slot of its own.
void motionKillTooltip(clsMainToolbarSvgButton *button)
{
    QMetaObject::invokeMethod(button, "handleKillTooltip", Qt::DirectConnection);
}

} // namespace

bool MainToolbarMotion::pressOnResizablePanel(int mode, const QRegion &h, const QRegion &v, const QRegion &d,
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

void MainToolbarMotion::mousePressEvent(QMouseEvent *event)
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
                           &MainToolbarMotion::handleClickSequenceCompleteQuiet);
        break;
    case ToolbarDragClassifier::Press::Gesture:
        break;
    case ToolbarDragClassifier::Press::Drag:
        qCDebug(qxCategory) << "mousePressEvent"
                            << "not excluding" << local;
        captureMouse(1);
        break;
    case ToolbarDragClassifier::Press::NoDrag:
        qCDebug(qxCategory) << "mousePressEvent"
                            << "excluding" << local;
        break;
    }
    event->accept();
}

void MainToolbarMotion::resizeEmbeddedPanel(QMouseEvent *event)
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

void MainToolbarMotion::mouseMoveEvent(QMouseEvent *event)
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
        for (clsMainToolbarSvgButton *button : mainToolbarButtons()) {
            if (button)
                button->onMouseMoveEvent(event);
        }
    }
}

void MainToolbarMotion::mouseReleaseEvent(QMouseEvent *event)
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
    // A later button that holds the point wins over an earlier one.
    const QList<clsMainToolbarSvgButton *> buttons = mainToolbarButtons();
    for (int i = int(buttons.size()) - 1; i >= 0; --i) {
        clsMainToolbarSvgButton *button = buttons.at(i);
        if (!button || !button->contains(local))
            continue;
        if (button->isButtonEnabled())
            motionMainButtonReleased(i, button);
        return;
    }
}

void MainToolbarMotion::handleForwardedMouseMove(QMouseEvent *moveEvent)
{
    mouseMoveEvent(moveEvent);
}

void MainToolbarMotion::handleForwardedMousePress(QMouseEvent *pressEvent)
{
    mousePressEvent(pressEvent);
}

void MainToolbarMotion::handleForwardedMouseRelease(QMouseEvent *releaseEvent)
{
    mouseReleaseEvent(releaseEvent);
}

void MainToolbarMotion::UpdateLastMouseEvent()
{
    m_lastMouseEventTime = motionNowMs();
}

void MainToolbarMotion::captureMouse(int type)
{
    m_mouseCaptured = true;
    m_mouseCaptureType = type;
}

void MainToolbarMotion::releaseMouse()
{
    m_mouseCaptured = false;
    m_mouseCaptureType = 0;
}

bool MainToolbarMotion::isPositionMovedEnough(QPoint newPos, QPoint origPos)
{
    if (!m_dragClassifier.isMovedEnough(newPos, origPos))
        return false;
    qCDebug(qxCategory).nospace() << "newX=" << newPos.x() << ", origX=" << origPos.x();
    qCDebug(qxCategory).nospace() << "newY=" << newPos.y() << ", origY=" << origPos.y();
    m_movedSinceCollapse = true;
    m_movedSincePrevPosition = true;
    return true;
}

void MainToolbarMotion::changeResizeMode(int mode)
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

void MainToolbarMotion::handleClickSequenceCompleteQuiet()
{
    if (!m_dragClassifier.isGestureComplete(m_debugClickCount)) {
        qCWarning(qxCategory) << "handleClickSequenceCompleteQuiet"
                              << "mismatch: expected" << m_dragClassifier.config().gestureArmCount << "got"
                              << m_debugClickCount;
        return;
    }
    qCDebug(qxCategory) << "handleClickSequenceCompleteQuiet"
                        << "showing debug options";
    if (!VellDebugOutput::g_s)
        VellDebugOutput::CreateGlobalInstance();
    if (VellDebugOutput::g_s)
        VellDebugOutput::g_s->show();
}

bool MainToolbarMotion::wantsGlobalCursor() const
{
    return m_mouseMoved && motionNowMs() - m_lastMouseEventTime > m_tooltipIdleMs;
}

void MainToolbarMotion::onGlobalCursor(QPoint pVarCursorPos)
{
    if (!wantsGlobalCursor() || geometry().contains(pVarCursorPos))
        return;
    // The cursor poll must never wait on the GUI thread's own lock holder.
    if (!m_globalCursorMutex.tryLock())
        return;
    m_mouseMoved = false;
    QTimer::singleShot(0, this, &MainToolbarMotion::onKillAllTooltips);
    m_globalCursorMutex.unlock();
}

void MainToolbarMotion::onKillAllTooltips()
{
    for (clsMainToolbarSvgButton *button : mainToolbarButtons()) {
        if (button)
            motionKillTooltip(button);
    }
    clsTopmostCustomTooltipWindow::killAll();
}

void MainToolbarMotion::setGestureSettleMs(int ms)
{
    ToolbarDragClassifier::Config config = m_dragClassifier.config();
    config.gestureSettleMs = ms;
    m_dragClassifier = ToolbarDragClassifier(config);
}

void MainToolbarMotion::motionMainButtonReleased(int index, clsMainToolbarSvgButton *button)
{
    motionKillTooltip(button);
    emit emitButtonClicked(index);
}
