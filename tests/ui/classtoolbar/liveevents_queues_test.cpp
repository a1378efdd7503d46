// The class toolbar's live-event counters fed from several producer threads
// at once, as the live channel, the vote fetches and the gateway do.

#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QJsonObject>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

// Checks how the toolbar's answer and participant-joined counters add up, are consumed and are
// reset, and how the live channel's error flag is reported. The subclass runs init in its
// constructor, so a test can push events at once, and lets a test set the quizzing flag. Reading
// an answer count leaves the queue as it is; a separate decrement consumes one event. Outside a
// quiz every pushed answer counts, while during one a question id that is already waiting is not
// counted again.
class LiveEventsQueuesToolbar : public clsMainToolbarWindow
{
public:
    // Built as the main window builds a toolbar: init makes the queues.
    LiveEventsQueuesToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        init();
    }
    void setQuizzing(bool quizzing) { m_isQuizzing = quizzing; }
};

QJsonDocument liveEventsAnswer(const QString &questionId)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("questionId"), questionId},
                                     {QStringLiteral("answerType"), QStringLiteral("MULTIPLE_ANSWER")}});
}

} // namespace

// The answers carry only four distinct ids, q0 to q3, yet 4 * 200 = 800 events must be counted:
// outside a quiz repeats of an id are not merged.
TEST(LiveEventsQueues, SeveralProducersCountEveryPushEventWhileTheVoteThreadConsumes)
{
    LiveEventsQueuesToolbar toolbar;
    constexpr int kProducers = 4;
    constexpr int kEvents = 200;
    std::atomic<int> consumed{0};
    std::atomic<bool> producing{true};

    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p) {
        producers.emplace_back([&toolbar, p] {
            for (int i = 0; i < kEvents; ++i) {
                toolbar.addAnswerEventIntoQueue(liveEventsAnswer(QStringLiteral("q%1").arg(p)), true, false);
                toolbar.addParticipantJoinedEventIntoQueue(
                    QJsonDocument(QJsonObject{{QStringLiteral("participantId"), QString::number(i)}}), true);
            }
        });
    }
    // The vote collection's side: read, then consume one, as its rounds do.
    std::thread voteThread([&] {
        // Both conditions are needed: an empty queue does not mean the end while producers still
        // run, and after they finish there may be events left to consume.
        while (producing.load() || consumed.load() < kProducers * kEvents) {
            bool networkError = false, pusherError = false, quizzing = false;
            QString questionId;
            // This thread is the only one that decrements, so a count seen above zero cannot have
            // dropped to zero before the decrement.
            if (toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId) > 0) {
                toolbar.decrementAnswerEventCount();
                consumed.fetch_add(1);
            }
            if (!producing.load() && consumed.load() >= kProducers * kEvents)
                break;
        }
    });
    for (std::thread &t : producers)
        t.join();
    // Cleared only after every producer has been joined, so the vote thread cannot take a pause
    // between pushes for the end.
    producing = false;
    voteThread.join();

    // Each output starts at the opposite of what is expected, so the checks below fail if the call
    // leaves one unwritten.
    bool networkError = true, pusherError = true, quizzing = true;
    QString questionId = QStringLiteral("unchanged");
    EXPECT_EQ(toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId), 0);
    EXPECT_EQ(consumed.load(), kProducers * kEvents);
    EXPECT_FALSE(networkError);
    EXPECT_FALSE(pusherError);
    EXPECT_FALSE(quizzing);
    EXPECT_TRUE(questionId.isEmpty());

    QString text;
    // Nothing consumed these events, so all 4 * 200 = 800 are still counted until the clear.
    EXPECT_EQ(toolbar.getParticipantJoinedEventCount(networkError, quizzing, text), kProducers * kEvents);
    toolbar.clearParticipantJoinedEventCount();
    EXPECT_EQ(toolbar.getParticipantJoinedEventCount(networkError, quizzing, text), 0);
}

TEST(LiveEventsQueues, WhileQuizzingEachQuestionWaitsForOneFetchOnly)
{
    LiveEventsQueuesToolbar toolbar;
    toolbar.setQuizzing(true);
    std::vector<std::thread> producers;
    // The id is captured by value: the loop's reference is out of scope by the time a thread may
    // read it.
    for (const QString &id : {QStringLiteral("A"), QStringLiteral("A"), QStringLiteral("A")})
        producers.emplace_back([&toolbar, id] { toolbar.addAnswerEventIntoQueue(liveEventsAnswer(id), true, false); });
    for (std::thread &t : producers)
        t.join();
    // Pushed after the joins, so A is surely ahead of B in the queue. Three A and one B make a
    // count of 2.
    toolbar.addAnswerEventIntoQueue(liveEventsAnswer(QStringLiteral("B")), true, false);

    bool networkError = false, pusherError = false, quizzing = false;
    QString questionId;
    EXPECT_EQ(toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId), 2);
    EXPECT_TRUE(quizzing);
    EXPECT_EQ(questionId, QStringLiteral("A"));
    // Consuming one event also moves the reported id on, from A to B.
    toolbar.decrementAnswerEventCount();
    EXPECT_EQ(toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId), 1);
    EXPECT_EQ(questionId, QStringLiteral("B"));

    // The class session's reset zeroes the count but keeps the waiting ids.
    toolbar.resetAnswerEventCount();
    EXPECT_EQ(toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId), 0);
    EXPECT_EQ(questionId, QStringLiteral("B"));
}

// The flag outlives its clear by one read: set, read true, clear, read true, read false. Each read
// after the clear therefore matters, and an extra one in between would use up the last report.
TEST(LiveEventsQueues, LiveChannelErrorFlagIsReportedUntilClearedAndOnceMore)
{
    LiveEventsQueuesToolbar toolbar;
    bool networkError = true, pusherError = false, quizzing = false;
    QString questionId;
    toolbar.setPusherError();
    toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId);
    EXPECT_TRUE(pusherError);
    EXPECT_FALSE(networkError);
    toolbar.clearPusherError();
    // Once more after the clear: the fetch for what the channel missed.
    toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId);
    EXPECT_TRUE(pusherError);
    toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId);
    EXPECT_FALSE(pusherError);
}
