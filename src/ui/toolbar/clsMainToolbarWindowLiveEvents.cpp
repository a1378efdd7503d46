#include "ui/toolbar/clsMainToolbarWindow.h"

void clsMainToolbarWindow::addWebSocketBinaryMessageIntoQueue(QByteArray)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::addAnswerEventIntoQueue(QJsonDocument, bool, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processConfidenceEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processSubmitQuizEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processGroupAnswerEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processGroupsStateUpdatedEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::addParticipantJoinedEventIntoQueue(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processParticipantJoinedEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processMeetingStartedEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processMeetingEndedEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processAttendanceStartedEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processAttendanceEndedEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processCourseChannelSubscriptionSucceededEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processReactionsChannelSubscriptionSucceededEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processQuestionStartEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processQuestionEndEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processQuestionUpdateEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processQuestionGradeEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processQuizStartEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processQuizEndEvent(QJsonDocument, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::addAttendanceEventIntoQueue(QJsonDocument)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::addPusherEventIntoQueue(QString, QJsonDocument)
{
    QX_TOOLBAR_NOT_BUILT();
}

QString clsMainToolbarWindow::meetingId()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::processWebSocketBinaryMessage(QByteArray)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processWebSocketJsonDocument(QJsonDocument)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processAnswerEvent(QJsonDocument)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::processAnswerEventOnQuiz(QJsonDocument)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::incrementAnswerEventCount(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::decrementAnswerEventCount()
{
    QX_TOOLBAR_NOT_BUILT();
}

int clsMainToolbarWindow::getAnswerEventCount(bool &, bool &, bool &, QString &)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::clearNetworkErrorDuringPolling()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::clearPusherError()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::setPusherError()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::incrementParticipantJoinedEventCount(QString, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::decrementParticipantJoinedEventCount()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::clearParticipantJoinedEventCount()
{
    QX_TOOLBAR_NOT_BUILT();
}

int clsMainToolbarWindow::getParticipantJoinedEventCount(bool &, bool &, QString &)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::updateParticipantCount(QJsonDocument)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::updateQuestionTypesForToolbar(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleShowRosterWindow(bool, int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleShowParticipantsWindow(bool, int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSetLocation(bool, int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleQuestionListVisibilityChange(bool, int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleAccordionResponseVisibilityChange(bool, int, int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSessionQuestionEventReceived(QString, int, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSessionQuestionEndEventReceived(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSessionSlideEventReceived(QString, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSessionToggleResultsEventReceived(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSessionEndInstructorEventReceived(QString, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleAttendanceCountsReceived(int, int, bool, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleAttendanceSessionGeolocationSuspendChanged(QString, QString, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleParticipantsCountsReceived(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::stopWebSocketBinaryMessageParser()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::launchWebSocketBinaryMessageParser()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::stopAnswerEventsThread()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::launchAnswerEventsParser()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::stopParticipantJoinedEventsThread()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::launchParticipantJoinedEventsParser()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::stopAttendanceEventsThread()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::launchAttendanceEventsParser()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::purgeAttendanceInfo()
{
    QX_TOOLBAR_NOT_BUILT();
}
