// The answer filter of both toolbars, the vote-collection counters and the
// log form of live-event documents.

#include "support/LogCapture.h"
#include "ui/toolbar/ToolbarEventPipelines.h"
#include "ui/toolbar/ToolbarLiveEventCounters.h"
#include "ui/toolbar/ToolbarLogScrub.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

using Pipelines = ToolbarEventPipelines;
using Rule = Pipelines::AnswerRule;
using Route = Pipelines::AnswerRoute;

// Checks the routing decision for answer events, the live-event counters and the log scrubbing by
// calling them directly, without starting a pipeline. Routing and scrubbing run from tables, where
// each row becomes a named test of its own. The counter tests are call sequences in which each
// step depends on the state left by the one before. LogCapture objects are created ahead of the
// calls whose log lines belong to the expected result.
struct RouteCase
{
    // Becomes the suffix of the test's name through the generator passed to the suite, so it has
    // to be unique and made of letters, digits or underscores.
    const char *name;
    Rule rule;
    // The table rows list local before pusher, while routeAnswerEvent() takes pusher before local.
    // Both are plain bools, so a swap would compile.
    bool flag, remoteOnly, quizzing, local, pusher;
    const char *document;
    Route expected;
    // Matched as a part of a line, because the document's text follows the fixed wording.
    const char *expectedWarning; // or null: no warning at all
};

// In the class rows, a course that is remote-only with the flag set splits the answers by mode.
// During a poll, local votes pass as clicker votes and cloud SINGLE_ANSWER events are dropped;
// during a quiz it is the other way round. If the flag or remote-only is off, local votes are
// dropped and cloud answers pass. The event rows follow the same pattern when either is off.
class ToolbarAnswerRoute : public ::testing::TestWithParam<RouteCase>
{};

TEST_P(ToolbarAnswerRoute, DecidesWhetherAnAnswerEventIsPassedOn)
{
    const RouteCase &c = GetParam();
    // Has to exist before the routing call, since the warning is written while the decision is
    // made.
    LogCapture warnings(LogCapture::Warnings);
    const Pipelines::AnswerContext context{c.flag, c.remoteOnly, c.quizzing};
    EXPECT_EQ(Pipelines::routeAnswerEvent(c.rule, context, c.pusher, c.local,
                                          QJsonDocument::fromJson(QByteArray(c.document))),
              c.expected);
    if (c.expectedWarning) {
        EXPECT_TRUE(warnings.anyContains(QString::fromUtf8(c.expectedWarning)));
    } else {
        // A row without an expected warning requires silence, so a new warning on an ordinary path
        // fails here.
        EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join('\n').toStdString();
    }
}

// Pushed answers carry answerType at the top level of the document.
const char *const kSingle = R"({"questionId":"q1","answerType":"SINGLE_ANSWER"})";
const char *const kNumeric = R"({"questionId":"q1","answerType":"NUMERIC_ANSWER"})";
// Fetched answers carry it inside data.questions, so the filter has to look in both places to drop
// a single answer during a poll.
const char *const kFetchedSingle = R"({"data":{"questions":[{"answerType":"SINGLE_ANSWER"}]}})";
// Without a type the answer is passed on. During a poll this also logs a warning, whose beginning
// tells pushed from fetched; during a quiz the same document passes silently.
const char *const kNoType = R"({"questionId":"q1"})";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Rules, ToolbarAnswerRoute,
    ::testing::Values(
        // class toolbar:                 flag   remote quiz   local  pusher
        RouteCase{"ClassLocalWithoutFlag", Rule::ClassToolbar, false, true, false, true, false, "{}", Route::Drop, nullptr},
        RouteCase{"ClassCloudWithoutFlag", Rule::ClassToolbar, false, true, false, false, true, kSingle, Route::PassOn, nullptr},
        RouteCase{"ClassLocalNotRemoteOnly", Rule::ClassToolbar, true, false, false, true, false, "{}", Route::Drop, nullptr},
        RouteCase{"ClassCloudNotRemoteOnly", Rule::ClassToolbar, true, false, false, false, true, kSingle, Route::PassOn, nullptr},
        RouteCase{"ClassLocalPolling", Rule::ClassToolbar, true, true, false, true, false, "{}",
                  Route::PassOnAsLocalClickerVote, nullptr},
        RouteCase{"ClassLocalQuizzing", Rule::ClassToolbar, true, true, true, true, false, "{}", Route::Drop, nullptr},
        RouteCase{"ClassPushedSinglePolling", Rule::ClassToolbar, true, true, false, false, true, kSingle, Route::Drop, nullptr},
        RouteCase{"ClassPushedSingleQuizzing", Rule::ClassToolbar, true, true, true, false, true, kSingle, Route::PassOn, nullptr},
        RouteCase{"ClassPushedNumericPolling", Rule::ClassToolbar, true, true, false, false, true, kNumeric, Route::PassOn, nullptr},
        RouteCase{"ClassFetchedSinglePolling", Rule::ClassToolbar, true, true, false, false, false, kFetchedSingle, Route::Drop, nullptr},
        RouteCase{"ClassFetchedSingleQuizzing", Rule::ClassToolbar, true, true, true, false, false, kFetchedSingle, Route::PassOn, nullptr},
        RouteCase{"ClassPushedNoTypePolling", Rule::ClassToolbar, true, true, false, false, true, kNoType, Route::PassOn,
                  "pusher - polling warning: answerType is empty - answerEvent="},
        RouteCase{"ClassFetchedNoTypePolling", Rule::ClassToolbar, true, true, false, false, false, kNoType, Route::PassOn,
                  "fetch GET API - polling warning: answerType is empty - answerEvent="},
        RouteCase{"ClassFetchedNoTypeQuizzing", Rule::ClassToolbar, true, true, true, false, false, kNoType, Route::PassOn, nullptr},
        // event toolbar: a remote-only course takes local votes only, quiz or not
        RouteCase{"EventLocalWithoutFlag", Rule::EventToolbar, false, true, false, true, false, "{}", Route::Drop, nullptr},
        RouteCase{"EventCloudWithoutFlag", Rule::EventToolbar, false, true, false, false, false, kSingle, Route::PassOn, nullptr},
        RouteCase{"EventLocalRemoteOnlyQuizzing", Rule::EventToolbar, true, true, true, true, false, "{}",
                  Route::PassOnAsLocalClickerVote, nullptr},
        RouteCase{"EventCloudRemoteOnly", Rule::EventToolbar, true, true, false, false, true, kNumeric, Route::Drop, nullptr},
        RouteCase{"EventLocalNotRemoteOnly", Rule::EventToolbar, true, false, false, true, false, "{}", Route::Drop, nullptr},
        RouteCase{"EventCloudNotRemoteOnly", Rule::EventToolbar, true, false, false, false, true, kSingle, Route::PassOn, nullptr}),
    [](const ::testing::TestParamInfo<RouteCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(ToolbarAnswerRoute, WarningLogsTheDocumentScrubbed)
{
    LogCapture warnings(LogCapture::Warnings);
    const char *doc = R"({"questionId":"q1","imageUrl2":"https://cdn.example/i.png?Signature=s3cr3t","apiKey":"k3y"})";
    // Flag set, remote-only, polling and pushed, with no answerType: the combination that logs the
    // document. The returned route is ignored because only the log text matters here.
    Pipelines::routeAnswerEvent(Rule::ClassToolbar, {true, true, false}, true, false,
                                QJsonDocument::fromJson(QByteArray(doc)));
    const QString all = warnings.lines().join('\n');
    // The address itself must remain, which proves that the document was logged and makes the two
    // absence checks below meaningful.
    EXPECT_TRUE(all.contains(QStringLiteral("https://cdn.example/i.png"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("s3cr3t"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("k3y"))) << all.toStdString();
}

// ---- counters

TEST(ToolbarLiveEventCounters, QuizzingCountsEachQuestionOnceOldestFirst)
{
    ToolbarLiveEventCounters counters;
    counters.setQuizzing(true);
    // While a question id is waiting, repeats of it do not count. Ids are compared with case, so
    // A, A, A, B, a leaves A, B and a, which makes 3.
    for (const char *id : {"A", "A", "A", "B", "a"})
        counters.incrementAnswerEventCount(QString::fromLatin1(id));
    // Each value starts as the opposite of what is expected, so an output the call failed to write
    // would be noticed.
    bool network = true, pusher = false, quizzing = false;
    QString questionId;
    EXPECT_EQ(counters.getAnswerEventCount(network, pusher, quizzing, questionId), 3);
    EXPECT_EQ(questionId, "A");
    EXPECT_TRUE(quizzing);
    EXPECT_FALSE(network);
    EXPECT_TRUE(pusher); // failed until the live channel first subscribes

    // The decrement also removes the oldest id: A goes, the count falls from 3 to 2 and B becomes
    // the next question.
    counters.decrementAnswerEventCount();
    EXPECT_EQ(counters.getAnswerEventCount(network, pusher, quizzing, questionId), 2);
    EXPECT_EQ(questionId, "B");
    // A question whose fetch was consumed counts again.
    counters.incrementAnswerEventCount(QStringLiteral("A"));
    // A is no longer waiting, so its new event raises the count from 2 to 3 again.
    EXPECT_EQ(counters.getAnswerEventCount(network, pusher, quizzing, questionId), 3);
}

TEST(ToolbarLiveEventCounters, PollingCountsEveryEventWithoutQuestionIds)
{
    // With false the live channel does not start as failed, unlike with the default constructor,
    // so the pusher output below is false from the first read.
    ToolbarLiveEventCounters counters(false);
    for (int i = 0; i < 3; ++i)
        counters.incrementAnswerEventCount(QStringLiteral("A"));
    bool network = true, pusher = true, quizzing = true;
    // A leftover text that the call has to clear, since a poll reports no question id.
    QString questionId = QStringLiteral("stale");
    EXPECT_EQ(counters.getAnswerEventCount(network, pusher, quizzing, questionId), 3);
    EXPECT_TRUE(questionId.isEmpty());
    EXPECT_FALSE(quizzing);
    EXPECT_FALSE(pusher);
    // Switching to a quiz finds no question ids from the poll.
    counters.setQuizzing(true);
    LogCapture log;
    EXPECT_EQ(counters.getAnswerEventCount(network, pusher, quizzing, questionId), 3);
    EXPECT_TRUE(questionId.isEmpty());
    EXPECT_TRUE(log.anyContains(QStringLiteral("answerEventQuestionIdQueue is empty")));
}

TEST(ToolbarLiveEventCounters, DecrementWithEmptyQuestionQueueLogsAndStillCounts)
{
    ToolbarLiveEventCounters counters;
    // Counted as a poll event, so no id is stored. After the switch to a quiz, the decrement finds
    // nothing to remove, logs it and still lowers the count from 1 to 0.
    counters.incrementAnswerEventCount(QStringLiteral("A"));
    counters.setQuizzing(true);
    LogCapture log;
    counters.decrementAnswerEventCount();
    EXPECT_TRUE(log.anyContains(QStringLiteral("answerEventQuestionIdQueue is empty")));
    bool network, pusher, quizzing;
    QString questionId;
    EXPECT_EQ(counters.getAnswerEventCount(network, pusher, quizzing, questionId), 0);
}

TEST(ToolbarLiveEventCounters, ResetKeepsQuestionIdsAndFlagsFollowTheirSetters)
{
    ToolbarLiveEventCounters counters;
    counters.setQuizzing(true);
    counters.incrementAnswerEventCount(QStringLiteral("A"));
    // Resets the number only. The id of A stays in the queue, so the next read gives 0 together
    // with "A".
    counters.resetAnswerEventCount();
    counters.clearPusherError();
    counters.setNetworkErrorDuringPolling();
    bool network = false, pusher = true, quizzing = false;
    QString questionId;
    EXPECT_EQ(counters.getAnswerEventCount(network, pusher, quizzing, questionId), 0);
    EXPECT_EQ(questionId, "A");
    EXPECT_TRUE(network);
    // The channel back asks one more fetch, for what reached the cloud
    // between the last fetch and the subscription; then none.
    EXPECT_TRUE(pusher);
    // Reading uses up the owed fetch: the first read after clearPusherError() reported true, this
    // second one reports false.
    counters.getAnswerEventCount(network, pusher, quizzing, questionId);
    EXPECT_FALSE(pusher);
    // Clearing again without a setPusherError() in between must not create another owed fetch.
    counters.clearPusherError();
    counters.getAnswerEventCount(network, pusher, quizzing, questionId);
    EXPECT_FALSE(pusher) << "a channel that never went down owes no fetch";
    // The same id is still waiting, so it is not counted again.
    counters.incrementAnswerEventCount(QStringLiteral("A"));
    // The count stays at 0 although an event came in, because A was already in the queue that the
    // reset left alone.
    EXPECT_EQ(counters.getAnswerEventCount(network, pusher, quizzing, questionId), 0);
    counters.clearNetworkErrorDuringPolling();
    counters.setPusherError();
    counters.getAnswerEventCount(network, pusher, quizzing, questionId);
    EXPECT_FALSE(network);
    EXPECT_TRUE(pusher);
}

TEST(ToolbarLiveEventCounters, ParticipantCountReadsFlagsOnlyOutsideQuizzes)
{
    ToolbarLiveEventCounters counters;
    counters.setNetworkErrorDuringPolling();
    counters.incrementParticipantJoinedEventCount();
    counters.incrementParticipantJoinedEventCount();
    bool network = false, quizzing = true;
    // A marker that shows whether the call writes the text: outside a quiz it is emptied, during a
    // quiz it stays "old".
    QString text = QStringLiteral("old");
    EXPECT_EQ(counters.getParticipantJoinedEventCount(network, quizzing, text), 2);
    EXPECT_TRUE(network);
    EXPECT_FALSE(quizzing);
    EXPECT_TRUE(text.isEmpty());

    counters.setQuizzing(true);
    counters.decrementParticipantJoinedEventCount(); // no change while quizzing
    // The network error is still set in the counters. The value staying false shows that a read
    // during a quiz does not write this output, so callers must not rely on it then.
    network = false;
    text = QStringLiteral("old");
    EXPECT_EQ(counters.getParticipantJoinedEventCount(network, quizzing, text), 2);
    EXPECT_FALSE(network);
    EXPECT_EQ(text, "old");
    // The quizzing output is written in both modes, which lets a caller tell whether the other two
    // were filled in.
    EXPECT_TRUE(quizzing);

    counters.setQuizzing(false);
    // Outside a quiz the decrement takes effect, from 2 to 1; the one made during the quiz left no
    // delayed change behind.
    counters.decrementParticipantJoinedEventCount();
    EXPECT_EQ(counters.getParticipantJoinedEventCount(network, quizzing, text), 1);
    LogCapture log;
    counters.clearParticipantJoinedEventCount();
    // The value before clearing is logged, so the line has to show 1 and not 0.
    EXPECT_TRUE(log.has("m_participantJoinedEventCount=1 before clearing"));
    EXPECT_EQ(counters.getParticipantJoinedEventCount(network, quizzing, text), 0);
}

TEST(ToolbarLiveEventCounters, CountsFromSeveralThreadsWhileTheVoteThreadConsumes)
{
    constexpr int kThreads = 4;
    constexpr int kEach = 500;
    // Stays in polling mode, where the repeated id A counts every time. In a quiz it would count
    // once for as long as it waits, and the totals below would not hold.
    ToolbarLiveEventCounters counters;
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t) {
        producers.emplace_back([&counters] {
            for (int i = 0; i < kEach; ++i) {
                counters.incrementAnswerEventCount(QStringLiteral("A"));
                counters.incrementParticipantJoinedEventCount();
            }
        });
    }
    // A plain int is enough: only the vote thread changes it, and it is read after that thread has
    // been joined.
    int consumed = 0;
    std::thread voteThread([&] {
        bool network, pusher, quizzing;
        QString id;
        for (int i = 0; i < kEach; ++i) {
            // Reading and decrementing are two separate calls. The count cannot fall between them
            // because no other thread decrements it.
            if (counters.getAnswerEventCount(network, pusher, quizzing, id) > 0) {
                counters.decrementAnswerEventCount();
                ++consumed;
            }
            // Changes the flags while the producers are counting, so both kinds of access overlap.
            counters.setNetworkErrorDuringPolling();
            counters.clearNetworkErrorDuringPolling();
        }
    });
    for (std::thread &p : producers)
        p.join();
    voteThread.join();
    bool network, pusher, quizzing;
    QString id, text;
    // The producers add 4 * 500 = 2000. If the vote thread took 480 of them, 1520 must be left; a
    // lost update would change the sum.
    EXPECT_EQ(counters.getAnswerEventCount(network, pusher, quizzing, id), kThreads * kEach - consumed);
    // Nothing consumes joined participants, so all 2000 must still be there.
    EXPECT_EQ(counters.getParticipantJoinedEventCount(network, quizzing, text), kThreads * kEach);
}

// ---- log form

struct ScrubCase
{
    const char *name;
    const char *input;
    // Where possible this spans the place of the cut, so a scrubber that removes too much of the
    // surrounding text fails as well.
    const char *kept;    // must remain
    const char *removed; // must be gone
};

class ToolbarLogScrubText : public ::testing::TestWithParam<ScrubCase>
{};

TEST_P(ToolbarLogScrubText, UrlsLoseQueriesAndCredentialsGo)
{
    const ScrubCase &c = GetParam();
    // The text and the byte forms get the same input and must meet the same expectations.
    const QString asText = ToolbarLogScrub::text(QString::fromUtf8(c.input));
    const QString asBytes = ToolbarLogScrub::bytes(QByteArray(c.input));
    for (const QString &out : {asText, asBytes}) {
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.kept))) << out.toStdString();
        EXPECT_FALSE(out.contains(QString::fromUtf8(c.removed))) << out.toStdString();
    }
}

// PlainUrl loses both query and fragment, but the word after the address stays. In
// EscapedJsonInJson the cut has to stop at the backslash, so the escaped quote survives. Token
// removes the credential and keeps the neighbouring name. NoUrl must come through with its text
// intact.
INSTANTIATE_TEST_SUITE_P(
    Forms, ToolbarLogScrubText,
    ::testing::Values(ScrubCase{"PlainUrl", "image https://cdn.example/a/b.png?Expires=9&Policy=p0l1cy#frag done",
                                "https://cdn.example/a/b.png done", "p0l1cy"},
                      ScrubCase{"UrlInJson", R"({"u":"http://h.example/x?sig=abc123","n":1})",
                                R"({"u":"http://h.example/x","n":1})", "abc123"},
                      ScrubCase{"EscapedJsonInJson", R"({"d":"{\"u\":\"https://h.example/y?Key-Pair-Id=kp9\"}"})",
                                R"(https://h.example/y\")", "kp9"},
                      ScrubCase{"Token", R"({"token":"t0k3n","name":"Ann"})", "Ann", "t0k3n"},
                      ScrubCase{"NoUrl", "questionId=q1 (5 bytes)", "questionId=q1 (5 bytes)", "?"}),
    [](const ::testing::TestParamInfo<ScrubCase> &info) { return std::string(info.param.name); });

TEST(ToolbarLogScrub, DocumentsAreScrubbedAtEveryDepth)
{
    // One address lies in an object inside an array and the password at the top level, so the
    // scrubbing has to descend into both containers.
    const QJsonDocument doc = QJsonDocument::fromJson(
        R"({"a":[{"ImageURL":"https://cdn.example/q.png?X=1","x":"https://cdn.example/r.png?sig=zz9"}],"password":"pw7"})");
    const QString out = ToolbarLogScrub::document(doc);
    EXPECT_TRUE(out.contains(QStringLiteral("https://cdn.example/r.png"))) << out.toStdString();
    // X=1 is the query of the first address and zz9 that of the second, so both must be cut
    // although their keys differ.
    for (const char *gone : {"zz9", "pw7", "X=1"})
        EXPECT_FALSE(out.contains(QString::fromUtf8(gone))) << gone << " in " << out.toStdString();
    // A null document still gives a readable word, so a log line does not end in nothing.
    EXPECT_EQ(ToolbarLogScrub::document(QJsonDocument()), "null");
}

} // namespace
