/*
 * Reports each live-channel join to the toolbar on the thread that delivers it, without going
 * through the queue. The queue still gives the listener thread something to sleep on and a way to
 * be stopped, as the common parser interface expects. The toolbar has to be set before events
 * arrive, since a join without one is logged and lost.
 */
#include "api/implementations/ParticipantJoinedEventsParser.h"

#include "api/implementations/IRawDataElement.h"
#include "api/IToolbarEventSink.h"
#include "util/qxlog.h"

#include <QJsonObject>

ParticipantJoinedEventsParser::ParticipantJoinedEventsParser(IEventLoop *eventLoop, IRawData *rawData,
                                                             IBaseDataEvents *dataEvents,
                                                             IBaseManagement *baseManagement, ISettingsAPI *settings)
    : m_queue(eventLoop, rawData, dataEvents, baseManagement, settings)
{
}

void ParticipantJoinedEventsParser::listenWait()
{
    m_queue.listenWait([this] { listenLoop(); });
}

void ParticipantJoinedEventsParser::addWebSocketEventIntoQueue(QJsonDocument doc, bool isPusher, bool)
{
    qCDebug(qxCategory)
        << "virtual void ParticipantJoinedEventsParser::addWebSocketEventIntoQueue(QJsonDocument, bool, bool)";
    if (!isPusher)
        return;
    // A document that is not an object yields an empty object, and a missing or non-string field
    // yields an empty string. The toolbar is still called then, with empty ids.
    const QJsonObject event = doc.object();
    const QString participantId = event.value(QStringLiteral("participantId")).toString();
    const QString enrollmentId = event.value(QStringLiteral("enrollmentId")).toString();
    if (!m_toolbar) {
        qCCritical(qxCategory) << "incrementParticipantJoinedEventCount"
                               << "unexpected null";
        return;
    }
    // Runs synchronously, so the producer waits for the toolbar. Repeated joins are passed on each
    // time; no duplicates are filtered here.
    m_toolbar->incrementParticipantJoinedEventCount(participantId, enrollmentId);
}

void ParticipantJoinedEventsParser::initializeParser() {}

void ParticipantJoinedEventsParser::setMainToolbarWindow(IToolbarEventSink *toolbar)
{
    m_toolbar = toolbar;
}

void ParticipantJoinedEventsParser::setRosterWindow(IRosterWindow *rosterWindow)
{
    m_rosterWindow = rosterWindow;
}

void ParticipantJoinedEventsParser::stopListening()
{
    m_queue.stopListening();
}

void ParticipantJoinedEventsParser::listenLoop()
{
    // Nothing is ever appended here; whatever a future producer might append
    // is destroyed without a receiver.
    while (m_queue.takeFront()) {
    }
}
