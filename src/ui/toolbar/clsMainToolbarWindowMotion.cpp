#include "ui/toolbar/clsMainToolbarWindow.h"

bool clsMainToolbarWindow::event(QEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::mousePressEvent(QMouseEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::mouseReleaseEvent(QMouseEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::mouseMoveEvent(QMouseEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::moveEvent(QMoveEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
}

int clsMainToolbarWindow::getExpandedWidth()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::handleWorkspaceActiveSpaceDidChange()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleDeferredCleanup()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleClickSequenceCompleteQuiet()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleDestroyCompareWindow()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSelectExpandToolbar()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSelectCollapseToolbar()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleToggleToolbarExpandedState()
{
    QX_TOOLBAR_NOT_BUILT();
}

QRect clsMainToolbarWindow::getToolsButtonRect()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

clsMainToolbarSvgButton * clsMainToolbarWindow::getMainToolsButton()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::onShowHide(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::justShowHide(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::onAnimationFrame()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::onExpandToolbar(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::onCollapseToolbar()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::onGlobalCursor(QPoint)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::onKillAllTooltips()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleActionButton(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleApplicationStateChange(Qt::ApplicationState)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleApplicationScreenAdded(QScreen *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleApplicationScreenRemoved(QScreen *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleApplicationPrimaryScreenChange(QScreen *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleDesktopWidgetScreenCountChange(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMainButtonClicked(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleForwardedMouseMove(QMouseEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleForwardedMousePress(QMouseEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleForwardedMouseRelease(QMouseEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleNetworkOperationSuspensionCancelled()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleLowerWindowShown()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleLowerWindowHidden()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleAssertScreenPlacement()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleBackToPrevCollapsedPosition()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleToolbarExpansionEmitted()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSetToolbarExpansionDone()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleClearCodeTriggeredMove()
{
    QX_TOOLBAR_NOT_BUILT();
}

bool clsMainToolbarWindow::assertScreenPlacement(int)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::setExpansionState(bool, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

bool clsMainToolbarWindow::saveRestorePosition(bool)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::UpdateLastMouseEvent()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::ReconstructWindowMask(QSize)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::captureMouse(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::releaseMouse()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::changeResizeMode(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::clearExpandedStateFlags()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::saveExpandedState()
{
    QX_TOOLBAR_NOT_BUILT();
}

bool clsMainToolbarWindow::saveExpandedDisplayMode()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

bool clsMainToolbarWindow::restoreExpandedState()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

bool clsMainToolbarWindow::restoreExpandedDisplayMode()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::adjustNetworkNotificationBox(QPoint)
{
    QX_TOOLBAR_NOT_BUILT();
}

bool clsMainToolbarWindow::isPositionMovedEnough(QPoint, QPoint)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::checkScreenChange()
{
    QX_TOOLBAR_NOT_BUILT();
}

bool clsMainToolbarWindow::hasAttendanceLocationButton()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

bool clsMainToolbarWindow::featureFlagSupportForMainTools()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

bool clsMainToolbarWindow::isTimerFeatureFlagOn()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

bool clsMainToolbarWindow::isReactionFeatureFlagOn()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}
