/*
 * Gives the event toolbar its own show and hide steps, its raise on application activation and the
 * meaning of its main buttons. Activation times go into a ring that recordTransitionTime() writes
 * and assertTopmost() reads to decide whether the window may be raised. The motion and getter
 * overrides answer from m_svgButtonEvent and the event feature flags. A released button either
 * acts at once or goes out through emitButtonClicked, while handleMainButtonClicked() turns an
 * index into its action.
 */
#include "ui/toolbar/EventToolbar.h"

#include <QApplication>
#include <QDateTime>
#include <QTimer>

#include "ui/customcontrols/clsCustomFocusFrame.h"
#include "ui/events/eventsQrModal.h"
#include "ui/toolbar/ToolbarExpandedState.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"

int EventToolbar::s_onShowHideCount = 0;
int EventToolbar::s_justShowHideCount = 0;

namespace {

// Two activation changes this close together, the newer one this recent,
// mean the application is flipping: raising would only add to it.
constexpr qint64 kEventMotionRecentTransitionMs = 2000;
constexpr qint64 kEventMotionFlipWindowMs = 4000;

void eventMotionKillTooltip(clsMainToolbarSvgButton *button)
{
    QMetaObject::invokeMethod(button, "handleKillTooltip", Qt::DirectConnection);
}

} // namespace

// ---- Showing and hiding

void EventToolbar::onShowHide(bool pVarShow)
{
    if (!pVarShow) {
        hideWithBookkeeping();
        if (m_focusFrame)
            m_focusFrame->hide();
        return;
    }
    // Read before the call below, which is handed the counter and may change it; the focus frame
    // is built on the first show only.
    const bool firstShow = s_onShowHideCount == 0;
    showWithBookkeeping(s_onShowHideCount, "onShowHide");
    if (firstShow)
        initializeFocusFrame();
    // Showing only notes "startquiz"; the class start opens the quiz set-up.
    processLaunchDirective("onShowHide", false);
}

// ---- Application activation

void EventToolbar::recordTransitionTime()
{
    m_transitionTimes[m_transitionIndex] = QDateTime::currentMSecsSinceEpoch();
    m_transitionIndex = (m_transitionIndex + 1) % TRANSITION_RING_SIZE;
}

bool EventToolbar::assertTopmost(bool force)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // m_transitionIndex is the next slot to write, so the newest time is one slot back; adding the
    // ring size first keeps the index from going negative at 0.
    const qint64 newest = m_transitionTimes[(m_transitionIndex + TRANSITION_RING_SIZE - 1) % TRANSITION_RING_SIZE];
    const qint64 previous = m_transitionTimes[(m_transitionIndex + TRANSITION_RING_SIZE - 2) % TRANSITION_RING_SIZE];
    // With now at 10000, times 8500 and 6500 count as flipping and this attempt is recorded too;
    // 8500 and 5000 do not, and the next test refuses without recording.
    if (!force && newest >= now - kEventMotionRecentTransitionMs && previous >= now - kEventMotionFlipWindowMs) {
        recordTransitionTime();
        return false;
    }
    if (now - newest < kEventMotionRecentTransitionMs)
        return false;
    raise();
    QApplication::setActiveWindow(this);
    return true;
}

// ---- The base's motion with this toolbar's buttons

clsMainToolbarSvgButton *EventToolbar::motionPollingMainButton() const
{
    return m_svgButtonEvent[1];
}

void EventToolbar::motionMainButtonReleased(int index, clsMainToolbarSvgButton *button)
{
    switch (index) {
    case 1:
        eventMotionKillTooltip(button);
        emit emitButtonClicked(index);
        break;
    case 2:
        showToolsMenu();
        break;
    default:
        emit emitButtonClicked(index);
        break;
    }
}

QList<ToolbarSavedDisplayMode> EventToolbar::motionSavedDisplayModes() const
{
    return ToolbarExpandedState::eventToolbarModes();
}

clsMainToolbarSvgButton *EventToolbar::getMainToolsButton()
{
    return m_svgButtonEvent[2];
}

bool EventToolbar::isTimerFeatureFlagOn()
{
    return m_eventTimerFeatureFlag;
}

bool EventToolbar::isReactionFeatureFlagOn()
{
    return m_eventReactionsFeatureFlag;
}

// ---- Main buttons

void EventToolbar::handleMainButtonClicked(int pVarToolbarButton)
{
    // Taken before the signal, because its slots may change the poll state that the mode choice
    // below depends on.
    const bool pollOpen = motionPollRuns();
    emit on_cancelChildActions();
    switch (pVarToolbarButton) {
    case 0:
        if (auto *joinQr = qobject_cast<eventsQrModal *>(m_eventsQrModal))
            joinQr->display();
        break;
    case 1:
        enterToolbarDisplayMode(pollOpen ? MODE_POLLACT : MODE_POLLING, false);
        break;
    case 2:
        showToolsMenu();
        break;
    case 3:
        handleExitAction();
        break;
    default:
        break;
    }
}
