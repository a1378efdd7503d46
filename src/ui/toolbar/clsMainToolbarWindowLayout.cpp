#include "ui/toolbar/clsMainToolbarWindow.h"

void clsMainToolbarWindow::reInitializeUIs()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleShowResultsWindow(bool, int, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleUpdateButtonImageFeatureFlagChanged(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::updateMultiControllerFeatureFlag()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleUpdateRosterAccessColumn()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleQuestionTypeComboSelectionChanged(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::reInitializeCustomCombos()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::applyToActionButtons(QString, QChar)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::setupUIElementsForToolbar()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::setupUIElementsForToolbarWithNewImage()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::updateUIElementsForToolbarOnImageChange()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::updateUIElementsForToolbarOnGroupsFlagChange()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::updateUIElementsForToolbarOnScreenCaptureFlagChange()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::addAttendanceLocationButton()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::deleteAttendanceLocationButton()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::setCountdownMode(bool, int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::setCountdownModeForQuizzing(bool, int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::hideMainFourRightButtons()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::showMainFourRightButtons()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::enterToolbarDisplayMode(IMainToolbarWindow::MODE_t, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}
