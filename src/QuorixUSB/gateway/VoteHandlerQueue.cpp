// The station's queue of an uploader and the session context each vote is
// queued under: the reader thread queues, the gateway publishes the context,
// the uploader's thread collects and holds, a batch per context.

#include "QuorixUSB/gateway/QuorixGatewayLog.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "util/qxlog.h"

#include <QMutexLocker>

#include <algorithm>
#include <cstdio>
#include <sys/types.h>

namespace {

// Where a run of votes queued under one context and question type ends.
VoteHandlerEventList::iterator voteHandlerRunEnd(VoteHandlerEventList &events)
{
    const VoteHandlerQueueNode &first = events.front();
    return std::find_if(events.begin(), events.end(), [&](const VoteHandlerQueueNode &node) {
        return node.session != first.session || node.questionType != first.questionType;
    });
}

} // namespace

template <typename Change>
void VoteHandler::changeSession(Change change)
{
    QMutexLocker lock(&m_sessionLock);
    auto next = std::make_shared<VoteHandlerSessionSnapshot>(*m_session);
    change(*next);
    m_session = std::move(next);
    m_sessionChanges.fetch_add(1);
}

VoteHandlerSessionRef VoteHandler::currentSession() const
{
    QMutexLocker lock(&m_sessionLock);
    return m_session;
}

void VoteHandler::setQuestionInfo(const char *courseIdText, const char *meetingIdText, const char *activityIdText,
                                  const char *attendanceIdText, const char *questionIdText,
                                  const QMap<int, QString> &questionMap, const char *sessionIdText,
                                  bool remoteEventsApi)
{
    changeSession([&](VoteHandlerSessionSnapshot &session) {
        session.context.courseId = QByteArray(courseIdText);
        session.context.meetingId = QByteArray(meetingIdText);
        session.context.activityId = QByteArray(activityIdText);
        session.context.attendanceId = QByteArray(attendanceIdText);
        session.context.questionId = QByteArray(questionIdText);
        session.context.quizQuestionMap = questionMap;
        session.context.sessionId = QByteArray(sessionIdText);
        session.remoteEvents = remoteEventsApi;
    });
    if (!m_adoptAllSessions)
        classRunsInCourse(QByteArray(courseIdText), QByteArray(meetingIdText));
}

void VoteHandler::setAttendanceId(const char *attendanceIdText)
{
    changeSession(
        [&](VoteHandlerSessionSnapshot &session) { session.context.attendanceId = QByteArray(attendanceIdText); });
}

void VoteHandler::setAttendanceAsked(bool asked)
{
    changeSession([&](VoteHandlerSessionSnapshot &session) {
        // An ask begun while another is open (the class asks again, or a new
        // ask replaces one that hangs) keeps the first one's start: the wait
        // is bounded however often the class asks.
        if (asked) {
            if (session.attendanceAsksOpen++ == 0)
                session.attendanceAskedAt = Clock::now();
            return;
        }
        // An end without an ask (begun before this uploader) ends nothing.
        if (session.attendanceAsksOpen > 0 && --session.attendanceAsksOpen == 0)
            session.attendanceAskedAt = Clock::time_point{};
    });
}

void VoteHandler::setSessionType(int type)
{
    changeSession([&](VoteHandlerSessionSnapshot &session) { session.context.sessionType = type; });
}

void VoteHandler::setSessionTypeAndId(int type, const char *sessionIdText)
{
    changeSession([&](VoteHandlerSessionSnapshot &session) {
        session.context.sessionType = type;
        session.context.sessionId = QByteArray(sessionIdText);
    });
}

int VoteHandler::sessionType() const
{
    return currentSession()->context.sessionType;
}

QByteArray VoteHandler::sessionId() const
{
    return currentSession()->context.sessionId;
}

void VoteHandler::queueStationEvent(const QuorixEventData &event, quint16 questionType)
{
    // The node, with the context of the moment the base handed the vote
    // over, is made before the queue lock is taken (the session lock is let
    // go first); the append itself is a splice.
    VoteHandlerEventList node;
    node.push_back(VoteHandlerQueueNode{event, questionType, currentSession()});
    std::unique_lock<std::mutex> lock(m_queueLock);
    if (m_queueClosed) {
        lock.unlock();
        const QString text =
            QStringLiteral("VoteHandler: a clicker vote came after its uploader had ended; lost (%1 so far)")
                .arg(s_lostAfterEnd.fetch_add(1) + 1);
        qCCritical(qxCategory).noquote() << text;
        logMessage(text.toUtf8().constData());
        return;
    }
    m_queue.splice(m_queue.end(), node);
    ++m_queueCount;
    s_queuedEverywhere.fetch_add(1);
    if (m_queueCount >= m_wakeThreshold)
        m_queueCondition.notify_all();
}

void VoteHandler::wakeQueue()
{
    std::unique_lock<std::mutex> lock(m_queueLock);
    m_queueWoken = true;
    m_queueCondition.notify_all();
}

int VoteHandler::queuedCount() const
{
    std::unique_lock<std::mutex> lock(m_queueLock);
    return m_queueCount;
}

bool VoteHandler::collect(VoteHandlerEventList &taken, std::chrono::milliseconds wait)
{
    std::unique_lock<std::mutex> lock(m_queueLock);
    // A wake that came before this wait is not missed.
    if (wait.count() > 0)
        m_queueCondition.wait_for(lock, wait, [this] { return m_queueCount >= m_wakeThreshold || m_queueWoken; });
    m_queueWoken = false;
    taken.swap(m_queue);
    m_queueCount = 0;
    return !taken.empty();
}

bool VoteHandler::collectAndClose(VoteHandlerEventList &taken, bool onlyWhenEmpty)
{
    std::unique_lock<std::mutex> lock(m_queueLock);
    taken.swap(m_queue);
    m_queueCount = 0;
    if (taken.empty() || !onlyWhenEmpty)
        m_queueClosed = true;
    return !taken.empty();
}

void VoteHandler::holdCollected(VoteHandlerEventList &taken)
{
    const qsizetype takenCount = qsizetype(taken.size());
    adaptInterval(int(takenCount));
    std::printf("sending %zd votes\n", ssize_t(takenCount));
    std::fflush(stdout);
    // Each run of votes goes under the context it was queued with, never
    // under the one of the moment it is collected.
    while (!taken.empty()) {
        VoteHandlerEventList run;
        run.splice(run.end(), taken, taken.begin(), voteHandlerRunEnd(taken));
        const VoteHandlerSessionRef session = std::move(run.front().session);
        ClickerUploadBody::Context context = session->context;
        context.questionType = run.front().questionType;
        context.uploadToken = ClickerUploadBody::uploadToken();
        for (VoteHandlerQueueNode &node : run)
            node.session.reset();
        if (context.sessionId.isEmpty())
            qCCritical(qxCategory).noquote() << "VoteHandler::run() - sessionId is empty";
        hold(run, context, session->remoteEvents);
    }
    // Counted as held now, so a count of what is not delivered never dips.
    s_queuedEverywhere.fetch_sub(int(takenCount));
}

int VoteHandler::lostAfterEndInAllUploaders()
{
    return s_lostAfterEnd.load();
}
