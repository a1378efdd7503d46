/*
 * Grows and shrinks the toolbar between a collapsed square and its full row, either at once or
 * over animation ticks. onExpandToolbar() and onCollapseToolbar() prepare m_expansionStepper and
 * set m_animationState to 1 or 2; onAnimationFrame() then carries the change on through
 * stepExpansion() and stepCollapse(). A collapse closes attached windows one by one and records
 * them, with the display mode, through expandedState(), from which the next expansion brings them
 * back. Queued events run between those window steps, so ticks can arrive in the middle of a
 * change.
 */
#include "ui/toolbar/MainToolbarMotion.h"

#include <QCoreApplication>
#include <QTimer>

#include "api/clsVellCourseSession.h"
#include "capturecode/clsSelectCapture.h"
#include "platforms/AccessibilityHelper.h"
#include "platforms/FocusFrameManager.h"
#include "ui/animation/clsAnimator.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/MainToolbarMotionStates.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

// Expanding and collapsing: the target widths, the animation's steps with
// the attendance pulse, and the attached windows' state kept over a collapse.

namespace {

constexpr int kMotionQuizWidth = 411;
// The attendance widths come in pairs 48 px apart, the room of one trailing button: 393 - 48 = 345
// is computed in expansionTargetWidth(), while 397 and 349 are both written out here.
constexpr int kMotionAttendanceWidth = 393;
constexpr int kMotionAttendanceButtonPx = 48;
constexpr int kMotionAttendanceModeWidth = 397;
constexpr int kMotionAttendanceModeNarrowWidth = 349;

bool motionWindowVisible(const QWidget *w)
{
    return w && w->isVisible();
}

} // namespace

const QString MainToolbarMotion::ANNOUNCE_TOOLBAR_COLLAPSED = QStringLiteral("Toolbar Collapsed, button");
const QString MainToolbarMotion::ANNOUNCE_TOOLBAR_EXPANDED = QStringLiteral("Toolbar Expanded, button");

int MainToolbarMotion::getExpandedWidth()
{
    return m_expandedWidth;
}

// A poll counts as running only when the session reports the poll activity and a nonzero question
// type; without a session the answer is false. The pulses started and stopped below depend on this
// test.
bool MainToolbarMotion::motionPollRuns() const
{
    return m_courseSession && m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_POLL
           && m_courseSession->inProgressQuestionType() != 0;
}

bool MainToolbarMotion::motionQuizRuns() const
{
    return m_courseSession && m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_QUIZ
           && m_courseSession->inProgressQuestionType() != 0;
}

bool MainToolbarMotion::hasAttendanceLocationButton()
{
    return m_courseAttendanceRequireLocation && m_courseAttendanceEnabled && !m_courseAttendanceGeolocation.isEmpty();
}

// A call with the state already held does nothing, so the signal goes out only on a real change. A
// change made with emitSignal false stays silent for good: repeating it with emitSignal true
// returns at the first check.
void MainToolbarMotion::setExpansionState(bool expanded, bool emitSignal)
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

// Calls step until it returns false or maxCalls is reached, running queued events after each true
// result so that a window just opened or closed can settle. A step that answers true, true, false
// is called three times with two rounds of events. The bound ends the loop when a step keeps
// answering true.
void MainToolbarMotion::repeatWhileTrueProcessingEvents(const std::function<bool()> &step, int maxCalls)
{
    for (int calls = 0; calls < maxCalls && step(); ++calls)
        QCoreApplication::processEvents();
}

// Gives the width an animated expansion aims at, chosen by the mode saved at the last collapse.
// With a 300 px button row and nothing saved (0) it is 361; with 'P', 'A' or 'G' it is the polling
// row's width plus 81.
int MainToolbarMotion::expansionTargetWidth()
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
        // Without the trailing button the target is 393 - 48 = 345; with it, the 393 grows by
        // whatever motionAttendanceExtraPx() returns, which is 0 in the implementation below.
        if (!hasAttendanceTrailingButton())
            target -= kMotionAttendanceButtonPx;
        else
            target += motionAttendanceExtraPx();
        break;
    default:
        // An unknown saved mode is logged and keeps the plain row width set at the top, so the
        // toolbar still expands.
        qCCritical(qxCategory) << "Critical error: Invalid expanded state saved " << int(m_savedDisplayMode);
        break;
    }
    // The current mode outranks the saved one: in MODE_ATTENDANCEACT the target is replaced
    // whatever the switch chose.
    if (m_displayMode == MODE_ATTENDANCEACT) {
        if (hasAttendanceTrailingButton())
            target = kMotionAttendanceModeWidth + motionAttendanceExtraPx();
        else
            target = kMotionAttendanceModeNarrowWidth;
    }
    return target;
}

// Expands at once or only sets up the animation, which later ticks carry out. isCloseEvent forces
// the immediate path in the accessible layout alone; elsewhere m_useAnimation decides by itself.
// On the animated path m_expanded is still false on return and emitToolbarExpanded() waits for
// stepExpansion().
void MainToolbarMotion::onExpandToolbar(bool isCloseEvent)
{
    const QSize defaultSize(motionButtonRowWidth() + 60, kMotionToolbarHeight);
    bool animate = false;
    if (accessibleLayout()) {
        qCDebug(qxCategory).noquote() << QStringLiteral("accessibility mode - m_useAnimation is %1, isCloseEvent is %2")
                                             .arg(int(m_useAnimation))
                                             .arg(int(isCloseEvent));
        if (isCloseEvent || !m_useAnimation) {
            // The flag changes and the signal goes out before the resize, so a directly connected
            // slot still sees the old size.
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
        // Restored after the display mode: each pass reopens at most one recorded window and lets
        // its events run before the next one is taken.
        repeatWhileTrueProcessingEvents([this] { return restoreExpandedState(); });
    } else {
        animate = true;
    }

    if (animate) {
        // The state is about to become 1, after which runAnimationState() no longer advances the
        // main button's pulse, so the pulse is stopped here.
        if (m_animationState == kMotionPulseCollapsed && m_mainButton)
            m_mainButton->handleStopAnimation();
        // The stepper holds the real progress; target, step and factor are copied into members,
        // and stepCollapse() reads the target copy. State 1 is set last, when everything the next
        // tick needs is in place.
        m_expansionStepper.startExpansion(expansionTargetWidth());
        m_animationFrame = 0;
        m_animationTargetWidth = m_expansionStepper.targetWidth();
        m_animationStep = m_expansionStepper.step();
        m_animationStepFactor = m_expansionStepper.stepFactor();
        m_animationState = 1;
    }

    // The instructor's later drags are measured from where the expansion began.
    m_moveReferencePosition = pos();
    // m_expandedWidth is the width kept by the last collapse, raised here to at least the plain
    // row. With a 300 px row, a kept 250 becomes 360 and a kept 411 stays. The screen check then
    // uses the full width before the animation has grown to it.
    if (m_expandedWidth < motionButtonRowWidth() + 60)
        m_expandedWidth = motionButtonRowWidth() + 60;
    assertScreenPlacement(m_expandedWidth);
    setFocusPolicyOnMainToolbarButtons();
    if (isVisible())
        AccessibilityHelper::announceToScreenReader(ANNOUNCE_TOOLBAR_EXPANDED);
}

// Collapses at once or sets up the animation. m_expanded turns false immediately in both cases,
// unlike in an animated expansion, and is written directly, so emitToolbarCollapsed() is not sent
// from here.
void MainToolbarMotion::onCollapseToolbar()
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
    m_prevCollapsedPositionSettled = false;
    // Must be read before anything resizes the toolbar, since the next expansion uses it for its
    // screen check.
    m_expandedWidth = width();
    if (accessibleLayout()) {
        // The window's size and the toolbar's height above it can only be taken while the window
        // is still open. A 400 px toolbar with a 340 px chart gives a m_heightAboveLowerWindow of
        // 60. If both charts are visible, the quiz values are the ones that stay.
        if (m_resultsVisible && motionWindowVisible(m_resultsWindow)) {
            m_lastResultsWindowSize = m_resultsWindow->size();
            m_heightAboveLowerWindow = height() - m_resultsWindow->height();
        }
        if (m_quizResultsVisible && motionWindowVisible(m_quizResultsWindow)) {
            m_lastQuizResultsWindowSize = m_quizResultsWindow->size();
            m_heightAboveLowerWindow = height() - m_quizResultsWindow->height();
        }
    }
    if (motionPollRuns() && motionPollingMainButton())
        motionPollingMainButton()->handleStopAnimation();
    if (motionQuizRuns() && motionQuizzingMainButton())
        motionQuizzingMainButton()->handleStopAnimation();
    hideAllMenus();
    m_expanded = false;
    // While this count is above zero, moveEvent() stops after placing the notice box.
    // handleSetToolbarExpansionDone() takes it down by one per call.
    ++m_toolbarExpansionDoneCount;
    // Old records are cleared before the windows open now are saved; otherwise the next expansion
    // could bring back windows from an earlier collapse.
    clearExpandedStateFlags();

    if (m_useAnimation) {
        m_expansionStepper.startCollapse();
        m_animationFrame = 0;
        m_animationTargetWidth = m_expansionStepper.targetWidth();
        m_animationStep = m_expansionStepper.step();
        m_animationStepFactor = m_expansionStepper.stepFactor();
        m_animationState = 2;
    } else {
        // Closes and records the open windows one per pass, at most MAX_LOWER_WINDOWS_CLOSED of
        // them, before the toolbar shrinks. The animated path does the same in stepCollapse().
        repeatWhileTrueProcessingEvents([this] { return saveOneExpandedWindow(); }, MAX_LOWER_WINDOWS_CLOSED);
        // Action handlers and queued events have run since the flag was first cleared, so it is
        // cleared again before the placement, which behaves differently for an expanded toolbar.
        m_expanded = false;
        assertScreenPlacement(COLLAPSED_SIDE_PX);
        const QSize collapsed(COLLAPSED_SIDE_PX, COLLAPSED_SIDE_PX);
        if (accessibleLayout()) {
            qCDebug(qxCategory) << "calls resize()";
            saveNewSize(collapsed);
            resize(collapsed);
        } else {
            ReconstructWindowMask(collapsed);
        }
    }

    m_expanded = false;
    // The move back is delayed, and the toolbar may be expanded again by then; the handler checks
    // m_expanded itself and also sets m_prevCollapsedPositionSettled again.
    QTimer::singleShot(m_returnToPositionDelayMs, this, &MainToolbarMotion::handleBackToPrevCollapsedPosition);
    removeFocusPolicyOnMainToolbarButton();
    if (isVisible())
        AccessibilityHelper::announceToScreenReader(ANNOUNCE_TOOLBAR_COLLAPSED);
}

// Runs on each tick of the accessible layout, where the attached windows add to the toolbar's own
// height. Expanded, it keeps the height at or above the minimum of the first window flagged
// visible, in the order poll results, quiz results, roster. Collapsed, it removes leftover height
// once no attached window is showing.
void MainToolbarMotion::keepEmbeddedWindowSizes()
{
    const auto keepLowerWindowHeight =
        [this](const char *belowMin, const char *setMin, int minHeight, QWidget *window) {
            if (motionWindowVisible(window) && height() < minHeight)
                qCDebug(qxCategory) << belowMin;
            // The minimum is written into m_expandedSize itself, so it lasts beyond this tick: a
            // stored height of 200 with a minimum of 300 stays 300 afterwards. A larger stored
            // height is left alone.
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
                                  clsResultsWindow::RESULTS_WINDOW_MIN_HEIGHT, m_resultsWindow);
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
    // These checks look at the windows themselves and not at the m_...Visible flags, so the
    // toolbar keeps its height while a window is still on screen, even if its flag is already
    // false.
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

// Corrects a size that has drifted from what the state calls for. m_expanded stays false while an
// animated expansion grows, so the main mode's exact size is not forced on the toolbar halfway; a
// collapsed or still growing toolbar is only kept from falling below COLLAPSED_SIDE_PX on either
// side.
void MainToolbarMotion::keepSizeForState(QSize defaultSize)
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
    if (!accessibleLayout())
        return;
    // In the accessible layout these two modes are only ever enlarged to m_expandedSize: an active
    // poll when too narrow, an ended quiz when too low with its results showing.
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

// Does one tick of the expansion and returns whether to repaint. A Grow step only widens the
// toolbar; the last step marks it expanded, chooses a pulse, resizes, checks the placement and
// then reopens the recorded windows. An idle stepper or one already at its target finishes without
// a resize and leaves state 0.
bool MainToolbarMotion::stepExpansion()
{
    // The step goes from the width the tick began with: re-entering the saved
    // mode on the first tick resizes to the mode's full width at once.
    const int startWidth = m_expansionStepper.widthToStepFrom(width());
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

    // The state falls to 0 first and is raised again only if something is to pulse. The checks run
    // poll, quiz, attendance, and a later match overwrites an earlier one, so attendance wins when
    // its pulse starts.
    setExpansionState(true, true);
    m_animationState = 0;
    if (m_mainButton)
        m_mainButton->handleStopAnimation();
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
    // The windows come back last, when the toolbar has its final width and place, so they are
    // opened against settled geometry.
    repeatWhileTrueProcessingEvents([this] { return restoreExpandedState(); });
    return true;
}

// Does one tick of the collapse: closes and records the open windows, then shrinks by one step.
// The display mode is saved only on the final tick, because saving it also triggers the "collapse"
// action.
bool MainToolbarMotion::stepCollapse()
{
    if (width() <= m_animationTargetWidth)
        return false;
    repeatWhileTrueProcessingEvents(
        [this] {
            if (!saveOneExpandedWindow())
                return false;
            // Ticks that run while the window closes must not end the collapse.
            if (m_animationState < 2 || m_animationState > 9)
                m_animationState = 2;
            return true;
        },
        MAX_LOWER_WINDOWS_CLOSED);
    const ToolbarExpansionStepper::Step step = m_expansionStepper.advance(width());
    m_animationStep = m_expansionStepper.step();
    m_animationStepFactor = m_expansionStepper.stepFactor();
    // Grow here means an intermediate step, although the width goes down; the stepper uses the
    // same kind in both directions.
    if (step.kind == ToolbarExpansionStepper::Step::Grow) {
        const QSize next(step.width, height());
        qCDebug(qxCategory) << "g: calls resize() newSize=" << next;
        saveNewSize(next);
        resize(next);
        return true;
    }
    saveExpandedDisplayMode();
    // Only the width collapses here. In the accessible layout keepEmbeddedWindowSizes() lowers the
    // height on a later tick, when the attached windows are gone.
    const QSize collapsed(m_animationTargetWidth, height());
    qCDebug(qxCategory) << "f: calls resize() newSize=" << collapsed;
    saveNewSize(collapsed);
    resize(collapsed);
    m_expansionStepper.stop();
    m_animationState = 0;
    // With a poll or quiz still running, the main button takes over the pulse, as the row's own
    // buttons were stopped when the collapse began.
    if (m_courseSession && (motionPollRuns() || motionQuizRuns())) {
        m_animationState = kMotionPulseCollapsed;
        if (m_mainButton)
            m_mainButton->handleStartAnimation(m_mainButtonAnimator);
    }
    assertScreenPlacement(COLLAPSED_SIDE_PX);
    // The collapsed strip is painted see-through; stepExpansion() loads the theme's colour again
    // as soon as the toolbar grows.
    m_mainBackgroundColor = QColor(Qt::transparent);
    return true;
}

// Runs the one activity the state stands for. The poll and quiz pulses ask for a repaint on each
// tick, while the collapsed and attendance pulses leave repaint as it was.
void MainToolbarMotion::runAnimationState(bool &repaint)
{
    switch (m_animationState) {
    case 1: {
        const bool wasExpanding = m_animationState == 1;
        repaint = stepExpansion();
        // The finished expansion of accessibility mode repaints as well.
        if (wasExpanding && m_animationState != 1 && accessibleLayout())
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

// The tick that drives everything above. Sizes are corrected first, even with animation off, and
// only then does the animation take its step.
void MainToolbarMotion::onAnimationFrame()
{
    if (!m_uiElementsCreated)
        return;
    const QSize defaultSize(motionButtonRowWidth() + 60, kMotionToolbarHeight);
    checkScreenChange();
    if (accessibleLayout())
        keepEmbeddedWindowSizes();
    keepSizeForState(defaultSize);

    bool repaint = false;
    if (m_useAnimation && m_animationFramesPerSecond > 0)
        runAnimationState(repaint);

    // While the application is inactive the toolbar is painted directly once per cycle, when the
    // counter is 0, and not through a queued update().
    if (m_animationFrame == 0 && isVisible() && m_applicationActive == 0)
        this->repaint();
    if (repaint)
        update();
    // The counter wraps at the frame rate: at 20 frames it runs 0 to 19 and returns to 0. The
    // check for a positive rate also prevents a modulo by zero.
    m_animationFrame = m_animationFramesPerSecond > 0 ? (m_animationFrame + 1) % m_animationFramesPerSecond : 0;
}

void MainToolbarMotion::handleToolbarExpansionEmitted()
{
    handleSetToolbarExpansionDone();
}

void MainToolbarMotion::handleSetToolbarExpansionDone()
{
    if (m_toolbarExpansionDoneCount <= 0)
        return;
    --m_toolbarExpansionDoneCount;
    qCDebug(qxCategory) << "after --, m_toolbarExpansionDoneCount=" << m_toolbarExpansionDoneCount;
}

void MainToolbarMotion::clearExpandedStateFlags()
{
    expandedState().clear();
}

// Handles one window per call. A window counts as open only if its flag is set and its pointer
// exists; expandedState() picks one, records it and names the action that is then triggered. False
// means there was nothing to save, which ends the callers' loops.
bool MainToolbarMotion::saveOneExpandedWindow()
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

void MainToolbarMotion::saveExpandedState()
{
    saveOneExpandedWindow();
}

bool MainToolbarMotion::saveExpandedDisplayMode()
{
    if (!expandedState().saveDisplayMode(m_displayMode))
        return false;
    handleActionButton(QStringLiteral("collapse"));
    return true;
}

bool MainToolbarMotion::restoreExpandedState()
{
    const std::optional<QString> action = expandedState().restoreWindow();
    if (!action)
        return false;
    // An empty action means a record was dealt with but has no button to trigger. It still returns
    // true, so the loop goes on to the next record; only a missing action ends it.
    if (!action->isEmpty())
        handleActionButton(*action);
    return true;
}

// Re-enters the saved mode by a main button click or directly. False means only that nothing was
// saved; an unexpected record triggers no action yet returns true.
bool MainToolbarMotion::restoreExpandedDisplayMode()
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

// Collapses only when that would not disturb the work at hand: a running selection, target mode,
// or a window belonging to the current mode keeps the toolbar open. A window of another mode does
// not, so an open roster does not block a collapse in polling mode.
void MainToolbarMotion::handleSelectCollapseToolbar()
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

void MainToolbarMotion::handleSelectExpandToolbar()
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

void MainToolbarMotion::handleToggleToolbarExpandedState()
{
    if (m_selectCapture && m_selectCapture->selectionRunning())
        return;
    if (m_expanded)
        handleSelectCollapseToolbar();
    else
        handleSelectExpandToolbar();
}

// Callers have to expect a null rectangle when there is no tools button on the row.
QRect MainToolbarMotion::getToolsButtonRect()
{
    clsMainToolbarSvgButton *tools = getMainToolsButton();
    // Without the tools features the slot holds a parentless placeholder,
    // whose geometry is a top-level window's default, not a place on the row.
    if (!tools || !tools->parentWidget()) {
        qCWarning(qxCategory) << "Main tools button not found" << motionToolbarLogName();
        return QRect();
    }
    return tools->geometry();
}

bool MainToolbarMotion::featureFlagSupportForMainTools()
{
    return m_mainWindow && (isTimerFeatureFlagOn() || isReactionFeatureFlagOn());
}

// ---- Hooks with the class toolbar's answers

clsMainToolbarSvgButton *MainToolbarMotion::motionPollingMainButton() const
{
    // With no button here, a running poll still enters its pulse state and repaints, but no button
    // is animated; a running quiz does not enter its state at all.
    return nullptr;
}

clsMainToolbarSvgButton *MainToolbarMotion::motionQuizzingMainButton() const
{
    return nullptr;
}

bool MainToolbarMotion::hasAttendanceTrailingButton()
{
    return hasAttendanceLocationButton();
}

int MainToolbarMotion::motionAttendanceExtraPx()
{
    return 0;
}

// The result tells whether to enter the attendance state and depends only on the stored
// geolocation. It is true even if the button is missing or suspended;
// motionAdvanceAttendancePulse() checks both again on each frame.
bool MainToolbarMotion::motionStartAttendancePulse()
{
    if (m_courseAttendanceGeolocation.isEmpty())
        return false;
    clsSvgActionButton *location = m_actionButtons.value(ToolbarButtonKeys::attendanceLocation());
    if (location && !m_locationAttendanceSuspended)
        location->handleStartAnimation(m_locationButtonAnimator);
    return true;
}

bool MainToolbarMotion::motionAdvanceAttendancePulse()
{
    clsSvgActionButton *location = m_actionButtons.value(ToolbarButtonKeys::attendanceLocation());
    if (!location || m_locationAttendanceSuspended || m_courseAttendanceGeolocation.isEmpty())
        return false;
    location->handleAnimationFrame();
    return true;
}

// Created on first use, and motionSavedDisplayModes() is asked only then. Saving, restoring and
// clearing go through this one object, so they work on the same records.
ToolbarExpandedState &MainToolbarMotion::expandedState()
{
    if (!m_expandedState)
        m_expandedState =
            std::make_unique<ToolbarExpandedState>(m_expandedStateFlags, m_savedDisplayMode, motionSavedDisplayModes());
    return *m_expandedState;
}
