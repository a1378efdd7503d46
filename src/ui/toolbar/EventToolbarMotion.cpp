#include "ui/toolbar/EventToolbar.h"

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

bool EventToolbar::event(QEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::mousePressEvent(QMouseEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::mouseReleaseEvent(QMouseEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::mouseMoveEvent(QMouseEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::moveEvent(QMoveEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

int EventToolbar::getExpandedWidth()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::handleWorkspaceActiveSpaceDidChange()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleDeferredCleanup()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleClickSequenceCompleteQuiet()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleDestroyCompareWindow()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSelectExpandToolbar()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSelectCollapseToolbar()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleToggleToolbarExpandedState()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

QRect EventToolbar::getToolsButtonRect()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

clsMainToolbarSvgButton * EventToolbar::getMainToolsButton()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::onShowHide(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::justShowHide(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::onAnimationFrame()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::onExpandToolbar(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::onCollapseToolbar()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::onGlobalCursor(QPoint)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::onKillAllTooltips()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleApplicationStateChange(Qt::ApplicationState)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleApplicationScreenAdded(QScreen *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleApplicationScreenRemoved(QScreen *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleApplicationPrimaryScreenChange(QScreen *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleDesktopWidgetScreenCountChange(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMainButtonClicked(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleForwardedMouseMove(QMouseEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleForwardedMousePress(QMouseEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleForwardedMouseRelease(QMouseEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleNetworkOperationSuspensionCancelled()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleLowerWindowShown()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleLowerWindowHidden()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleAssertScreenPlacement()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleBackToPrevCollapsedPosition()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleToolbarExpansionEmitted()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSetToolbarExpansionDone()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleClearCodeTriggeredMove()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

bool EventToolbar::assertScreenPlacement(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::setExpansionState(bool, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

bool EventToolbar::saveRestorePosition(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::UpdateLastMouseEvent()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::ReconstructWindowMask(QSize)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::captureMouse(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::releaseMouse()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::changeResizeMode(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::clearExpandedStateFlags()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::saveExpandedState()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

bool EventToolbar::saveExpandedDisplayMode()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

bool EventToolbar::restoreExpandedState()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

bool EventToolbar::restoreExpandedDisplayMode()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::adjustNetworkNotificationBox(QPoint)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

bool EventToolbar::isPositionMovedEnough(QPoint, QPoint)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::checkScreenChange()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

bool EventToolbar::hasAttendanceLocationButton()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

bool EventToolbar::featureFlagSupportForMainTools()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

bool EventToolbar::isTimerFeatureFlagOn()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

bool EventToolbar::isReactionFeatureFlagOn()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}
