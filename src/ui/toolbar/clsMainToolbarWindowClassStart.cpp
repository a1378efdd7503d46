#include "ui/toolbar/clsMainToolbarWindow.h"

void clsMainToolbarWindow::showAndRaise()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::showAndRaiseTriggeredBySelectCaptureInAccessibilityMode()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleStartClass(QString, clsVellClassInfo *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleContinueStartClass(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleRetryDialog(clsPollingQuestionWorker *, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleFatalError(QString, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleDecidedClassResume(Decision::DECIDED_t)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleResumeReactions()
{
    QX_TOOLBAR_NOT_BUILT();
}

int clsMainToolbarWindow::onSetCourseId(QString)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

int clsMainToolbarWindow::continueOnSetCourseId(QString)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::resetCourseStartDecision()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleReceivedUserProfile(QString, QJsonDocument)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleUIRetryDialog(clsPollingQuestionWorker *, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleDisableStopButton()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleExitAction()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSessionStartStop(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleReceivedClassSessionId(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleUpdatedUserProfile(QJsonDocument)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleUpdatedCourseSettings(clsVellCourseSettings const &)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleReceivedClassStatus(QJsonDocument)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleFailedUserProfile(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleFailedCourseSettings(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleFailedClassStatus(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleFailedClassStatusDueToTimeout(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::emit_onGroupsStatusChangedToActive()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::CourseAssertExistence()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::CourseCreateAndConnect(QString, QString, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::CourseDisconnectAndDelete()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::AssertDialog(clsPollingQuestionWorker *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::DeassertDialog(clsPollingQuestionWorker *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::beginClassSession()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleExitActionConfirmed(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}
