#include "ui/toolbar/EventToolbar.h"

#include "api/clsQuestionTypes.h"
#include "api/clsQuestionV8.h"
#include "api/clsVellCourseSession.h"
#include "api/clsVellSocketJsonParser.h"
#include "data/clsQuestionResults.h"
#include "implementations/Controller.h"
#include "ui/clsAnimator.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarDisplayModes.h"
#include "ui/toolbar/ToolbarLiveEventDispatch.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/ToolbarQuestionRecordBuilder.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/clsUPixmap.h"
#include "util/clsUuid.h"
#include <QDateTime>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMetaObject>
#include <QMutexLocker>
#include <QScreen>
#include <QUuid>
#include <QWindow>

void EventToolbar::addWebSocketBinaryMessageIntoQueue(QByteArray)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::addAnswerEventIntoQueue(QJsonDocument, bool, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processConfidenceEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processSubmitQuizEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processGroupAnswerEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processGroupsStateUpdatedEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::addParticipantJoinedEventIntoQueue(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processParticipantJoinedEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processMeetingStartedEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processMeetingEndedEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processAttendanceStartedEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processAttendanceEndedEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processCourseChannelSubscriptionSucceededEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processReactionsChannelSubscriptionSucceededEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processQuestionStartEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processQuestionEndEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processQuestionUpdateEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processQuestionGradeEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processQuizStartEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processQuizEndEvent(QJsonDocument, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::addAttendanceEventIntoQueue(QJsonDocument)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::addPusherEventIntoQueue(QString, QJsonDocument)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

QString EventToolbar::meetingId()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::processWebSocketBinaryMessage(QByteArray)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processWebSocketJsonDocument(QJsonDocument)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processAnswerEvent(QJsonDocument)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::processAnswerEventOnQuiz(QJsonDocument)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::incrementAnswerEventCount(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::decrementAnswerEventCount()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

int EventToolbar::getAnswerEventCount(bool &, bool &, bool &, QString &)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::clearNetworkErrorDuringPolling()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::clearPusherError()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::setPusherError()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::incrementParticipantJoinedEventCount(QString, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::decrementParticipantJoinedEventCount()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::clearParticipantJoinedEventCount()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

int EventToolbar::getParticipantJoinedEventCount(bool &, bool &, QString &)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::updateParticipantCount(QJsonDocument)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::updateQuestionTypesForToolbar(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleShowRosterWindow(bool, int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleShowParticipantsWindow(bool, int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSetLocation(bool, int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleQuestionListVisibilityChange(bool, int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleAccordionResponseVisibilityChange(bool, int, int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleAttendanceCountsReceived(int, int, bool, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleAttendanceSessionGeolocationSuspendChanged(QString, QString, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleParticipantsCountsReceived(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::stopWebSocketBinaryMessageParser()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::launchWebSocketBinaryMessageParser()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::stopAnswerEventsThread()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::launchAnswerEventsParser()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::stopParticipantJoinedEventsThread()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::launchParticipantJoinedEventsParser()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::stopAttendanceEventsThread()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::launchAttendanceEventsParser()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::purgeAttendanceInfo()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}
