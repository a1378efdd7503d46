#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

#include <atomic>
#include <mutex>

// The counts of live-channel announcements that the class session's vote
// collection reads once a round to decide when to fetch votes from the
// cloud, with its two error flags and the quiz mode they depend on.
//
// Any thread: the live channel counts, the vote-collection thread reads and
// consumes, the GUI thread sets the flags and the quiz mode. The answer count,
// the question-id queue and both flags share one mutex, the participant count
// has its own; no operation holds both. The quiz mode is atomic.
class ToolbarLiveEventCounters
{
public:
    // The live channel counts as failed until it first subscribes when
    // pusherErrorAtStart is true.
    explicit ToolbarLiveEventCounters(bool pusherErrorAtStart = true);
    ToolbarLiveEventCounters(const ToolbarLiveEventCounters &) = delete;
    ToolbarLiveEventCounters &operator=(const ToolbarLiveEventCounters &) = delete;

    void setQuizzing(bool isQuizzing);
    bool isQuizzing() const;

    // While quizzing one pending fetch per question: an id already waiting is
    // not counted again.
    void incrementAnswerEventCount(const QString &questionId);
    // Consumes one count and, while quizzing, the oldest question id.
    void decrementAnswerEventCount();
    // Zero count; the question ids stay.
    void resetAnswerEventCount();
    // The count; questionId is the oldest waiting id while quizzing, else
    // empty. pusherError also reads true once after the live channel came
    // back (cleared), for the fetch that takes what it missed meanwhile.
    int getAnswerEventCount(bool &networkErrorDuringPolling, bool &pusherError, bool &isQuizzing, QString &questionId);

    void setNetworkErrorDuringPolling();
    void clearNetworkErrorDuringPolling();
    void setPusherError();
    void clearPusherError();

    void incrementParticipantJoinedEventCount();
    // The de-duplicated form: the count is the number of participants known,
    // a later enrollment id replaces the earlier one. publishCount runs with
    // the new count while the participant mutex is still held, so counts
    // reach their receivers in the order they were reached.
    void addParticipant(const QString &participantId, const QString &enrollmentId,
                        const std::function<void(int)> &publishCount = {});
    // Merges (participant id, enrollment id) pairs into the participants known.
    void addParticipants(const QList<QPair<QString, QString>> &participants,
                         const std::function<void(int)> &publishCount = {});
    // No change while quizzing.
    void decrementParticipantJoinedEventCount();
    // Zero count and no participant known.
    void clearParticipantJoinedEventCount();
    // While quizzing only isQuizzing is written.
    int getParticipantJoinedEventCount(bool &networkErrorDuringPolling, bool &isQuizzing, QString &text);

private:
    // Both flags live under the answer mutex.
    void storeFlag(bool &flag, bool value);

    std::atomic<bool> m_isQuizzing{false};

    std::mutex m_answerEventMutex;
    int m_answerEventCount = 0;
    QStringList m_answerEventQuestionIdQueue;
    bool m_networkErrorDuringPolling = false;
    bool m_pusherError;
    // Read once as a live-channel error after the channel came back.
    bool m_fetchOwedSinceChannelBack = false;

    std::mutex m_participantJoinedEventMutex;
    int m_participantJoinedEventCount = 0;
    QMap<QString, QString> m_participantIdToEnrollmentId;
};
