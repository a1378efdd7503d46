#include "ui/toolbar/EventToolbar.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "api/clsVellCourseSettings.h"
#include "api/reactions/clsVellReactions.h"
#include "capturecode/clsSelectCapture.h"
#include "util/clsNetworkErrorManager.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/IGlobalKeyPressEventTracker.h"
#include "platforms/PMNotifier.h"
#include "ui/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/dlgBleAttendanceUnavailable.h"
#include "ui/dlgBleAttendanceUnavailableInMeeting.h"
#include "ui/dlgConfirmResumeClassSession.h"
#include "ui/dlgEndClassSessionPrompt.h"
#include "ui/dlgFatalError.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"
#include <QApplication>
#include <QBluetoothUuid>
#include <QCursor>
#include <QJsonObject>
#include <QMutexLocker>
#include <QUuid>

void EventToolbar::showAndRaise()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::showAndRaiseTriggeredBySelectCaptureInAccessibilityMode()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleStartClass(QString, clsVellClassInfo *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleContinueStartClass(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleRetryDialog(clsPollingQuestionWorker *, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleFatalError(QString, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleDecidedClassResume(Decision::DECIDED_t)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleResumeReactions()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

int EventToolbar::onSetCourseId(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

int EventToolbar::continueOnSetCourseId(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::resetCourseStartDecision()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleReceivedUserProfile(QString, QJsonDocument)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleUIRetryDialog(clsPollingQuestionWorker *, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleDisableStopButton()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleExitAction()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleReceivedClassSessionId(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleUpdatedUserProfile(QJsonDocument)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleUpdatedCourseSettings(clsVellCourseSettings const &)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleReceivedClassStatus(QJsonDocument)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleFailedUserProfile(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleFailedCourseSettings(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleFailedClassStatus(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleFailedClassStatusDueToTimeout(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::emit_onGroupsStatusChangedToActive()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::CourseAssertExistence()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::CourseCreateAndConnect(QString, QString, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::CourseDisconnectAndDelete()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::AssertDialog(clsPollingQuestionWorker *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::DeassertDialog(clsPollingQuestionWorker *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::beginClassSession()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleExitActionConfirmed(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}
