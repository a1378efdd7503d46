#include "ui/toolbar/EventToolbar.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QScreen>
#include <QTimer>
#include "api/clsQuestionTypes.h"
#include "api/clsQuestionV8.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "api/clsVellCourseSettings.h"
#include "api/clsVellSocketJsonParser.h"
#include "capturecode/clsSelectCapture.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/ToolbarPollingDecisions.h"
#include "ui/toolbar/ToolbarQuestionRecordBuilder.h"
#include "util/clsNetworkErrorManager.h"

void EventToolbar::handleAllQuestoinImagesDownloadedForResumedSession()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleScreenRemoved(QScreen *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSocketDisconnectError()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSystemSleep()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSystemWake()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleAllQuestionsReceivedForResumedClass(QString, int, QJsonObject, QString, QJsonArray)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleAllQuestionsReceivedForQuizzingAfterReconnection(QString, int, QJsonObject, QString, QJsonArray)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleAllParticipantsReceivedForResumedClass(QString, int, QJsonObject, QString, QJsonArray, int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleActivityAllQuestionsReceivedForResumedClass(QString, int, QJsonObject, QString, QJsonArray, int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleActivityAllQuestionsReceivedForQuizzingAfterReconnection(QString, int, QJsonObject, QString, QJsonArray)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleActivityAllQuestionsReceivedForCommonPart(QString, int, QJsonObject, QString, QJsonArray)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleActivityAllQuestionsConfidencesReceivedForResumedClass(QString, int, QJsonObject, QString, QJsonArray)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t, QString, QDateTime)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleScreenChange()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleRestoreToolbarSavedDisplayMode()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleRestoreToolbarDefaultDisplayMode()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::resetOpenRetryDelay()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::advanceOpenRetryDelay()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::startPollingForResumedSession()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}
