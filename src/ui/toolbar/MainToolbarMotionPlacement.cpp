/*
 * Keeps the toolbar on a screen and remembers where it stood. Placement requests go through
 * assertScreenPlacementOn(), which plans a position for the toolbar together with its attached
 * window and applies it only if a move is needed. Moves made by the code while expanded are
 * counted for a short time, so that moveEvent() can tell them from the user's drags. A change of
 * screen is noticed by checkScreenChange(), which the animation tick calls; the application's
 * screen handlers only write log lines.
 */
#include "ui/toolbar/MainToolbarMotion.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QMoveEvent>
#include <QScreen>
#include <QTimer>

#include "config/clsSettings.h"
#include "platforms/FocusFrameManager.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/toolbar/MainToolbarMotionStates.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

// Where the toolbar stands: screen placement, the saved position, moves,
// and the application's screen and state events.

namespace {

const char kMotionPlacementContext[] = "virtual bool MainToolbarMotion::assertScreenPlacement(int)";
const char kMotionPositionContext[] = "virtual bool MainToolbarMotion::saveRestorePosition(bool)";

constexpr int kMotionNoticeBoxOffsetY = 72;

} // namespace

// Only observes: each event, handled here or not, still goes on to QWidget::event(), so Qt's own
// handling is kept.
bool MainToolbarMotion::event(QEvent *e)
{
    switch (int(e->type())) {
    case QEvent::WindowActivate:
        qCDebug(qxCategory) << motionToolbarLogName() << "activate";
        break;
    case QEvent::WindowDeactivate:
        qCDebug(qxCategory) << motionToolbarLogName() << "deactivate";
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

void MainToolbarMotion::moveEvent(QMoveEvent *event)
{
    qCDebug(qxCategory) << "moveEvent" << event->oldPos() << "->" << event->pos();
    if (!m_expanded)
        return;
    // The notice box follows only while the width is at rest or a button is pulsing, not during
    // the expanding and collapsing states 1 and 2.
    if (m_animationState == 0 || m_animationState >= kMotionPulseCollapsed) {
        adjustNetworkNotificationBox(event->pos());
        // Moving the box calls into other code, so the flag is read again before going on.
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

void MainToolbarMotion::adjustNetworkNotificationBox(QPoint position)
{
    if (!m_errorMask)
        return;
    // Centres the box on the toolbar. With the toolbar at x 100 and 400 px wide, a 200 px box goes
    // to 100 + 200 - 100 = 200; its top lies 72 px below the toolbar's top.
    const int x = position.x() + width() / 2 - m_errorMask->noticeBoxSize().width() / 2;
    m_errorMask->handleMoveNoticeBox(x, position.y() + kMotionNoticeBoxOffsetY);
}

void MainToolbarMotion::handleAssertScreenPlacement()
{
    assertScreenPlacement(width());
}

bool MainToolbarMotion::assertScreenPlacement(int width)
{
    return assertScreenPlacementOn(width, ToolbarScreenPlacement::currentScreens());
}

// The width is the one to check for, not necessarily the present one: an expansion passes its full
// width before growing. The first step finds the attached window that is showing, since its height
// counts towards the space needed and it is handed to apply() with the toolbar. Returns false when
// the toolbar can stay where it is.
bool MainToolbarMotion::assertScreenPlacementOn(int width, const QList<ToolbarScreenArea> &screens)
{
    QWidget *lower = ToolbarScreenPlacement::shownLowerWindow({{m_resultsVisible, m_resultsWindow},
                                                               {m_quizResultsVisible, m_quizResultsWindow},
                                                               {m_rosterVisible, m_rosterWindow},
                                                               {m_participantsVisible, m_participantsWindow}});
    const ToolbarScreenPlacement::Plan plan =
        ToolbarScreenPlacement::plan(geometry(), width, ToolbarScreenPlacement::stackHeight(lower), screens);
    if (!plan.move)
        return false;
    // Counted before apply(), so that a move event arriving during the move already finds the
    // count raised.
    if (m_expanded)
        countCodeTriggeredMove();
    return ToolbarScreenPlacement::apply(
        plan, this, lower, [this](QSize s) { saveNewSize(s); }, kMotionPlacementContext);
}

// Each move starts its own timer, and each timer takes away one. Two moves in quick succession
// make the count 2, and it reaches 0 only after the second timer, so the first cannot end the
// waiting too early.
void MainToolbarMotion::countCodeTriggeredMove()
{
    ++m_codeTriggerMoveCount;
    QTimer::singleShot(m_codeTriggeredMoveResetMs, this, &MainToolbarMotion::handleClearCodeTriggeredMove);
}

// Saves or restores, and the result differs: saving returns what savePosition() reports, restoring
// returns whether a user id was found. The store is null when there is no main window.
bool MainToolbarMotion::saveRestorePosition(bool bSave)
{
    clsSettings *store = MainWindow::g_singleton ? MainWindow::g_singleton->m_settings : nullptr;
    // The frame's corner is saved because move() also places the frame; saving the corner of
    // geometry() would shift a framed window by its border on each round.
    if (bSave)
        return ToolbarScreenPlacement::savePosition(store, m_userId, frameGeometry().topLeft(), kMotionPositionContext);
    bool hadUserId = false;
    // The checked rectangle runs from the saved corner to the corner
    // the button row's width further, both included.
    const QPoint p =
        ToolbarScreenPlacement::restoredPosition(store, this, m_userId, motionButtonRowWidth(), motionButtonRowWidth(),
                                                 accessibleLayout(), kMotionPositionContext, &hadUserId);
    qCDebug(qxCategory).noquote() << kMotionPositionContext << "calls move()";
    move(p);
    return hadUserId;
}

// Acts only on a real switch between 0 and 1, so a repeated state is not recorded twice. Other
// states are logged and leave m_applicationActive as it is; onAnimationFrame() uses the value 0
// for its direct repaint.
void MainToolbarMotion::handleApplicationStateChange(Qt::ApplicationState newState)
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
        qCDebug(qxCategory) << "Application state:" << QMetaEnum::fromType<Qt::ApplicationState>().valueToKey(newState);
        break;
    }
}

void MainToolbarMotion::handleApplicationScreenAdded(QScreen *screen)
{
    if (screen)
        qCDebug(qxCategory) << "Screen added:" << screen->availableVirtualGeometry() << screen->name();
}

void MainToolbarMotion::handleApplicationScreenRemoved(QScreen *screen)
{
    if (screen && qxCategory().isDebugEnabled())
        qCDebug(qxCategory) << "virtual void MainToolbarMotion::handleApplicationScreenRemoved(QScreen *)"
                            << "Screen removed:" << screen->availableVirtualGeometry() << screen->name();
}

void MainToolbarMotion::handleApplicationPrimaryScreenChange(QScreen *primaryScreen)
{
    if (primaryScreen)
        qCDebug(qxCategory) << "Change primary screen:" << primaryScreen->availableVirtualGeometry()
                            << primaryScreen->name();
}

void MainToolbarMotion::handleDesktopWidgetScreenCountChange(int screenCount)
{
    qCDebug(qxCategory) << "New screen count:" << screenCount;
}

// Runs some time after a collapse, so it moves nothing if the toolbar has been expanded since. The
// collapsed position comes first and is used unless the toolbar was moved after the collapse;
// m_prevPosition serves only as second choice, with a lower window shown. The position counts as
// settled in any case.
void MainToolbarMotion::handleBackToPrevCollapsedPosition()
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

void MainToolbarMotion::handleClearCodeTriggeredMove()
{
    // The count stops at zero, so an extra call cannot make it negative and hide a later move by
    // the code.
    if (m_codeTriggerMoveCount <= 0)
        return;
    --m_codeTriggerMoveCount;
    qCDebug(qxCategory) << "after --, m_codeTriggerMoveCount=" << m_codeTriggerMoveCount;
}

void MainToolbarMotion::checkScreenChange()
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
    // Stored before the calls below, which can run queued events: a tick arriving meanwhile finds
    // the index up to date and does not start the same work again.
    m_screenIndex = index;
    handleRestoreToolbarDefaultDisplayMode();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "handleSelectCollapseToolbar()";
    // The two calls are requests that check m_expanded and may decline, for example while a
    // selection is running.
    handleSelectCollapseToolbar();
    handleSelectExpandToolbar();
}

// Does nothing here; handleApplicationStateChange() calls it once per switch between active and
// inactive.
void MainToolbarMotion::recordTransitionTime() {}
