#include "api/implementations/AttendanceEventsParser.h"

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "api/implementations/IRawDataElement.h"
#include "api/implementations/IRosterWindow.h"
#include "util/qxlog.h"

AttendanceEventsParser::AttendanceEventsParser(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *dataEvents,
                                               IBaseManagement *baseManagement, ISettingsAPI *settings)
    : m_queue(eventLoop, rawData, dataEvents, baseManagement, settings)
{
}

void AttendanceEventsParser::listenWait()
{
    m_queue.listenWait([this] { listenLoop(); });
}

void AttendanceEventsParser::addAttendanceEventIntoQueue(QJsonDocument doc)
{
    qCDebug(qxCategory) << "addAttendanceEventIntoQueue";
    m_queue.append(QByteArray(), doc);
}

void AttendanceEventsParser::initializeParser() {}

void AttendanceEventsParser::setRosterWindow(IRosterWindow *rosterWindow)
{
    m_rosterWindow = rosterWindow;
    m_rosterContext = dynamic_cast<QObject *>(rosterWindow);
}

void AttendanceEventsParser::stopListening()
{
    m_queue.stopListening();
}

void AttendanceEventsParser::listenLoop()
{
    while (std::unique_ptr<IRawDataElement> element = m_queue.takeFront()) {
        const QJsonDocument doc = element->getWebSocketEvent();
        // Its attendance and shape only: a check-in names its student.
        qCDebug(qxCategory).noquote() << "attendanceEvent="
                                      << loggedOutsideText(
                                             doc.object().value(QStringLiteral("attendanceId")).toString())
                                      << jsonShape(doc.object());
        IRosterWindow *rosterWindow = m_rosterWindow;
        if (!InboundEventQueue::postToReceiver(
                m_rosterContext, [rosterWindow, doc] { rosterWindow->processAttendanceSessionCheckedIn(doc); })) {
            qCCritical(qxCategory) << "processAttendanceSessionCheckedIn"
                                   << "unexpected null";
        }
    }
}
