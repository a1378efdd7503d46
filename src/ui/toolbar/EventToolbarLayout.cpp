#include "ui/toolbar/EventToolbar.h"

#include <QPixmap>
#include "api/clsQuestionTypes.h"
#include "capturecode/clsSelectCapture.h"
#include "ui/clsAnimationDataSonar.h"
#include "ui/clsAnimationRenderSonar.h"
#include "ui/clsAnimator.h"
#include "ui/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/ToolbarActionButtonLayout.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarDisplayModes.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"

void EventToolbar::reInitializeUIs()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleShowResultsWindow(bool, int, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleUpdateButtonImageFeatureFlagChanged(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::updateMultiControllerFeatureFlag()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleUpdateRosterAccessColumn()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleQuestionTypeComboSelectionChanged(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::reInitializeCustomCombos()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::applyToActionButtons(QString, QChar)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::setupUIElementsForToolbar()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::setupUIElementsForToolbarWithNewImage()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::updateUIElementsForToolbarOnImageChange()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::updateUIElementsForToolbarOnGroupsFlagChange()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::updateUIElementsForToolbarOnScreenCaptureFlagChange()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::addAttendanceLocationButton()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::deleteAttendanceLocationButton()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::setCountdownMode(bool, int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::setCountdownModeForQuizzing(bool, int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::hideMainFourRightButtons()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::showMainFourRightButtons()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::enterToolbarDisplayMode(IMainToolbarWindow::MODE_t, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}
