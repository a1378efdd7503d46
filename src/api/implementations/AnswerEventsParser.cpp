#include "api/implementations/AnswerEventsParser.h"

#include "api/AnswerEventTally.h"
#include "api/implementations/IRawDataElement.h"
#include "api/IToolbarEventSink.h"
#include "util/qxlog.h"

#include <QJsonObject>
#include <QList>

namespace {
// Answers handed to the toolbar in one turn of its event loop: few enough
// that the turn stays short, enough to spare most of the hand-overs.
constexpr int kAnswerEventsPerHandover = 16;
} // namespace

AnswerEventsParser::AnswerEventsParser(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *dataEvents,
                                       IBaseManagement *baseManagement, ISettingsAPI *settings)
    : m_queue(eventLoop, rawData, dataEvents, baseManagement, settings)
    , m_enqueueTrace([](const QString &line) { qCDebug(qxCategory).noquote() << line; })
{
}

void AnswerEventsParser::listenWait()
{
    m_queue.listenWait([this] { listenLoop(); });
}

void AnswerEventsParser::addWebSocketEventIntoQueue(QJsonDocument doc, bool isPusher, bool isLocalClickerVote)
{
    m_enqueueTrace.write(
        QStringLiteral("virtual void AnswerEventsParser::addWebSocketEventIntoQueue(QJsonDocument, bool, bool) "
                       "isPusher= %1 isLocalClickerVote= %2")
            .arg(isPusher ? QLatin1String("true") : QLatin1String("false"),
                 isLocalClickerVote ? QLatin1String("true") : QLatin1String("false")));
    if (!isPusher) {
        m_queue.append(QByteArray(), doc);
        return;
    }
    // Live-channel answers are counted at once on the caller's thread.
    const QString questionId = doc.object().value(QStringLiteral("questionId")).toString();
    if (!m_toolbar) {
        qCCritical(qxCategory) << "incrementAnswerEventCount"
                               << "unexpected null";
        return;
    }
    m_toolbar->incrementAnswerEventCount(questionId);
}

void AnswerEventsParser::initializeParser() {}

void AnswerEventsParser::setMainToolbarWindow(IToolbarEventSink *toolbar)
{
    m_toolbar = toolbar;
    m_toolbarContext = dynamic_cast<QObject *>(toolbar);
}

void AnswerEventsParser::setRosterWindow(IRosterWindow *rosterWindow)
{
    m_rosterWindow = rosterWindow;
}

void AnswerEventsParser::stopListening()
{
    m_queue.stopListening();
    m_enqueueTrace.flush();
}

void AnswerEventsParser::listenLoop()
{
    // A stop leaves what is still queued: each would wait for the receiver.
    while (!m_queue.isStopRequested()) {
        QList<QJsonDocument> docs;
        while (docs.size() < kAnswerEventsPerHandover) {
            std::unique_ptr<IRawDataElement> element = m_queue.takeFront();
            if (!element)
                break;
            docs.append(element->getWebSocketEvent());
        }
        if (docs.isEmpty())
            return;
        // Read here, so that the GUI thread is handed what it shows: a
        // lecture's tally takes as long to read as to show.
        QList<AnswerEventTally> tallies;
        tallies.reserve(docs.size());
        for (const QJsonDocument &doc : std::as_const(docs))
            tallies.append(AnswerEventTally::read(doc));
        IToolbarEventSink *toolbar = m_toolbar;
        if (!m_queue.postToReceiverAndWait(m_toolbarContext, [toolbar, docs, tallies] {
                for (qsizetype i = 0; i < docs.size(); ++i)
                    toolbar->processReadAnswerEvent(docs.at(i), tallies.at(i));
            }))
            qCCritical(qxCategory) << "processAnswerEvent"
                                   << "unexpected null";
    }
}
