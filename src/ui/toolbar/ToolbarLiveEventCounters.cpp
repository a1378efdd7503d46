/*
 * Adds up announcements from the live channel and hands them to a polling reader under two
 * separate mutexes. Outside a quiz the answer side is a plain counter; in a quiz it is paired with
 * a queue of distinct question ids, which the reader peeks at with getAnswerEventCount() and
 * shortens with decrementAnswerEventCount(). The participant side counts either bare joins or the
 * entries of a map keyed by participant id. Methods that depend on the quiz mode sample it once,
 * before locking, so a call keeps to one mode even if the mode changes meanwhile.
 */
#include "ui/toolbar/ToolbarLiveEventCounters.h"

#include <utility>

#include "util/qxlog.h"

ToolbarLiveEventCounters::ToolbarLiveEventCounters(bool pusherErrorAtStart)
    : m_pusherError(pusherErrorAtStart)
{
}

void ToolbarLiveEventCounters::setQuizzing(bool isQuizzing)
{
    m_isQuizzing.store(isQuizzing);
}

bool ToolbarLiveEventCounters::isQuizzing() const
{
    return m_isQuizzing.load();
}

void ToolbarLiveEventCounters::incrementAnswerEventCount(const QString &questionId)
{
    const bool quizzing = isQuizzing();
    std::lock_guard<std::mutex> lock(m_answerEventMutex);
    if (!quizzing) {
        ++m_answerEventCount;
        return;
    }
    // The ids A, B, A leave a count of 2 and the queue A, B. Once A has been consumed, a further A
    // is counted again.
    if (m_answerEventQuestionIdQueue.contains(questionId, Qt::CaseSensitive))
        return;
    ++m_answerEventCount;
    m_answerEventQuestionIdQueue.append(questionId);
}

void ToolbarLiveEventCounters::decrementAnswerEventCount()
{
    const bool quizzing = isQuizzing();
    std::lock_guard<std::mutex> lock(m_answerEventMutex);
    // The count has no floor, so call this once for each count that getAnswerEventCount()
    // reported.
    --m_answerEventCount;
    if (!quizzing)
        return;
    // Announcements counted outside a quiz add no id, so after a switch to quiz mode the count can
    // exceed the queue. removeFirst() needs a non-empty list, hence the test.
    if (m_answerEventQuestionIdQueue.isEmpty())
        qCCritical(qxCategory) << "answerEventQuestionIdQueue is empty";
    else
        m_answerEventQuestionIdQueue.removeFirst();
}

void ToolbarLiveEventCounters::resetAnswerEventCount()
{
    std::lock_guard<std::mutex> lock(m_answerEventMutex);
    m_answerEventCount = 0;
}

int ToolbarLiveEventCounters::getAnswerEventCount(bool &networkErrorDuringPolling, bool &pusherError, bool &isQuizzing,
                                                  QString &questionId)
{
    const bool quizzing = this->isQuizzing();
    std::lock_guard<std::mutex> lock(m_answerEventMutex);
    networkErrorDuringPolling = m_networkErrorDuringPolling;
    // The exchange runs only when m_pusherError is false. While the channel is down the owed fetch
    // is therefore kept, and the first read after the channel is back uses it up.
    pusherError = m_pusherError || std::exchange(m_fetchOwedSinceChannelBack, false);
    isQuizzing = quizzing;
    questionId.clear();
    if (quizzing) {
        // The id is only looked at here: repeated reads return the same one until
        // decrementAnswerEventCount() removes it.
        if (!m_answerEventQuestionIdQueue.isEmpty())
            questionId = m_answerEventQuestionIdQueue.first();
        else if (m_answerEventCount > 0)
            qCCritical(qxCategory) << "answerEventQuestionIdQueue is empty";
    }
    return m_answerEventCount;
}

void ToolbarLiveEventCounters::storeFlag(bool &flag, bool value)
{
    // The flag is passed by reference and written only under the lock, so it must be one of the
    // members this mutex guards.
    std::lock_guard<std::mutex> lock(m_answerEventMutex);
    flag = value;
}

void ToolbarLiveEventCounters::setNetworkErrorDuringPolling()
{
    storeFlag(m_networkErrorDuringPolling, true);
}

void ToolbarLiveEventCounters::clearNetworkErrorDuringPolling()
{
    storeFlag(m_networkErrorDuringPolling, false);
}

void ToolbarLiveEventCounters::setPusherError()
{
    storeFlag(m_pusherError, true);
}

void ToolbarLiveEventCounters::clearPusherError()
{
    // After a set and a clear, the next read still reports the error and the one after it does
    // not. Clearing a flag that was not set owes nothing, and a second clear does not cancel a
    // fetch still owed.
    std::lock_guard<std::mutex> lock(m_answerEventMutex);
    // An answer that reached the cloud after the last fetch and before the
    // channel was subscribed again is announced to nobody: one more fetch
    // takes it.
    m_fetchOwedSinceChannelBack = m_fetchOwedSinceChannelBack || m_pusherError;
    m_pusherError = false;
}

void ToolbarLiveEventCounters::incrementParticipantJoinedEventCount()
{
    std::lock_guard<std::mutex> lock(m_participantJoinedEventMutex);
    // No id is recorded here, so the next non-empty addParticipants() replaces this count with the
    // size of the map.
    ++m_participantJoinedEventCount;
}

void ToolbarLiveEventCounters::addParticipant(const QString &participantId, const QString &enrollmentId,
                                              const std::function<void(int)> &publishCount)
{
    addParticipants({qMakePair(participantId, enrollmentId)}, publishCount);
}

void ToolbarLiveEventCounters::addParticipants(const QList<QPair<QString, QString>> &participants,
                                               const std::function<void(int)> &publishCount)
{
    std::lock_guard<std::mutex> lock(m_participantJoinedEventMutex);
    for (const auto &participant : participants) {
        // Inserting under a known id overwrites its value: (p1, e1), (p2, e2), (p1, e3) gives a
        // count of 2, with p1 mapped to e3.
        m_participantIdToEnrollmentId.insert(participant.first, participant.second);
        m_participantJoinedEventCount = m_participantIdToEnrollmentId.size();
    }
    // An empty list still publishes the current count. The callback must not call this object's
    // participant methods, because std::mutex is not recursive and the thread would lock it twice.
    if (publishCount)
        publishCount(m_participantJoinedEventCount);
}

void ToolbarLiveEventCounters::decrementParticipantJoinedEventCount()
{
    if (isQuizzing())
        return;
    std::lock_guard<std::mutex> lock(m_participantJoinedEventMutex);
    --m_participantJoinedEventCount;
}

void ToolbarLiveEventCounters::clearParticipantJoinedEventCount()
{
    std::lock_guard<std::mutex> lock(m_participantJoinedEventMutex);
    qCDebug(qxCategory).noquote()
        << QStringLiteral("m_participantJoinedEventCount=%1 before clearing").arg(m_participantJoinedEventCount);
    m_participantJoinedEventCount = 0;
    m_participantIdToEnrollmentId.clear();
}

int ToolbarLiveEventCounters::getParticipantJoinedEventCount(bool &networkErrorDuringPolling, bool &isQuizzing,
                                                             QString &text)
{
    const bool quizzing = this->isQuizzing();
    isQuizzing = quizzing;
    if (!quizzing) {
        // The network flag lives under the answer mutex; read it before
        // taking the participant mutex so the two are never held together.
        {
            std::lock_guard<std::mutex> lock(m_answerEventMutex);
            networkErrorDuringPolling = m_networkErrorDuringPolling;
        }
        text.clear();
    }
    std::lock_guard<std::mutex> lock(m_participantJoinedEventMutex);
    return m_participantJoinedEventCount;
}
