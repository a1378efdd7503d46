// Vote collection by polling against the loopback cloud: answer events turned
// into tally fetches one per pass, the final passes after the activity ends,
// the error flags, quiz mode, fetch time-outs, a replaced loop, and the
// object's destruction during a stalled fetch.

#include "PollSessionFixture.h"
#include "support/LogCapture.h"
#include "support/LongAnswerCases.h"
#include "util/BoundedNetworkAccessManager.h"

#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>

#include <atomic>
#include <vector>

namespace {

using namespace pollsession;
using testcloud::TestCloudActivities;
using testcloud::TestCloudFault;
using testcloud::TestCloudRequest;

const std::string kViewRoute = TestCloudActivities::QUESTIONS_VIEW_GET;

// Types whose repeated tallies are dropped.
bool isCounted(int questionType)
{
    return questionType == 1 || questionType == 2 || questionType == 3 || questionType == 7 || questionType == 8;
}

int countLines(const LogCapture &log, const QString &text)
{
    int count = 0;
    for (const QString &line : log.lines())
        count += line.contains(text) ? 1 : 0;
    return count;
}

class PollSessionVotes : public PollSessionTest
{
protected:
    std::vector<TestCloudRequest> fetches() const { return rig.cloud.requests("GET", kViewRoute); }

    std::vector<std::string> fetchedQuestionIds() const
    {
        std::vector<std::string> ids;
        for (const TestCloudRequest &r : fetches())
            ids.push_back(r.queryItem("questionId"));
        return ids;
    }

    // The loop's calls of the answer-event counters and the tally queue, in order.
    QStringList loopTrace() const
    {
        QStringList trace;
        for (const QString &name : rig.toolbar->callNames()) {
            if (name == QLatin1String("getAnswerEventCount"))
                trace << QStringLiteral("pass");
            else if (name == QLatin1String("decrementAnswerEventCount"))
                trace << QStringLiteral("consume");
            else if (name == QLatin1String("addAnswerEventIntoQueue"))
                trace << QStringLiteral("tally");
        }
        return trace;
    }

    // The activity ends (as onHandleStopPolling) right after the loop has
    // read the counters of its pass `pass`: the loop then makes exactly its
    // final passes, whatever the machine's speed.
    void stopActivityAtPass(clsVellCourseSession *session, int pass)
    {
        auto seen = std::make_shared<std::atomic_int>(0);
        rig.toolbar->setHook(QStringLiteral("getAnswerEventCount"),
                             [session, pass, seen](const RecordingToolbarSink::Call &) {
                                 if (seen->fetch_add(1) + 1 == pass)
                                     session->onHandleStopPolling();
                             });
    }
};

TEST_F(PollSessionVotes, ThreeAnswerEventsGiveThreeFetchesOnePerPass)
{
    const Poll poll = addPollInCloud();
    rig.activities.addAnswer(s(poll.questionId), "student-1", "A");
    clsVellCourseSession *session = newSession();
    rig.toolbar->addAnswerEvents(3);
    stopActivityAtPass(session, 6);

    adopt(session, poll);
    ASSERT_TRUE(waitForLoopEnd(session));
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("getAnswerEventCount")), 8) << "two passes after the end";

    // Three passes, each consuming one event and fetching once; then passes
    // with nothing pending fetch nothing, the two final ones included.
    const QStringList expected{"pass",    "consume", "tally", "pass", "consume", "tally", "pass",
                               "consume", "tally",   "pass",  "pass", "pass",    "pass",  "pass"};
    EXPECT_EQ(loopTrace(), expected);
    EXPECT_EQ(rig.toolbar->pendingAnswerEvents(), 0);

    const auto seen = fetches();
    ASSERT_EQ(seen.size(), 3u);
    for (const TestCloudRequest &fetch : seen) {
        EXPECT_EQ(fetch.path,
                  "/v2/reporting/courses/" + s(rig.courseId) + "/activities/" + s(poll.activityId) + "/questions/view");
        EXPECT_EQ(fetch.queryItem("questionId"), s(poll.questionId));
        EXPECT_EQ(fetch.replyStatus, 200);
        EXPECT_EQ(fetch.authUserId, s(rig.userId));
    }
    // Each fetched document goes to the toolbar's answer queue as the cloud sent it.
    const QJsonDocument cloudView = QJsonDocument::fromJson(
        QByteArray::fromStdString(rig.activities.questionsViewDocument(s(poll.activityId), s(poll.questionId))));
    ASSERT_FALSE(cloudView.isNull());
    for (const RecordingToolbarSink::Call &call : rig.toolbar->callsTo(QStringLiteral("addAnswerEventIntoQueue"))) {
        EXPECT_EQ(call.args.at(0).value<QJsonDocument>(), cloudView);
        EXPECT_FALSE(call.args.at(1).toBool()) << "not a live event";
        EXPECT_FALSE(call.args.at(2).toBool()) << "not a local clicker vote";
        EXPECT_NE(call.thread, QThread::currentThread()) << "queued from the loop's own thread";
    }
}

// The cloud refuses the fetch's token, the sign-in having ended: the
// instructor is told so, once, and the poll's collection goes on. Once the
// main window holds the page's new token, the fetches carry it.
TEST_F(PollSessionVotes, AFetchRefusedForItsTokenTellsThatTheSignInEndedAndTheNextCarriesTheNewToken)
{
    int signInsOffered = 0;
    clsVellCourseSession::setSignInAgainHandler([&] { ++signInsOffered; });
    const Poll poll = addPollInCloud();
    clsVellCourseSession *session = newSession();
    rig.cloud.auth().revokeBearerToken(s(rig.bearerToken));
    rig.toolbar->addAnswerEvents(2);

    adopt(session, poll);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return session->signInEndedDialog() && session->signInEndedDialog()->isVisible(); }, kWaitMs));
    // Passes go on, but nothing more goes out under the refused token.
    const int passesAfterTheNotice = rig.toolbar->callCount(QStringLiteral("getAnswerEventCount"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rig.toolbar->callCount(QStringLiteral("getAnswerEventCount")) >= passesAfterTheNotice + 3; },
        kWaitMs));
    ASSERT_EQ(fetches().size(), 1u) << "a request refused for the sign-in went again under the same token";
    EXPECT_EQ(fetches().front().replyStatus, 401);
    EXPECT_EQ(rig.toolbar->pendingAnswerEvents(), 1) << "the answer waiting for the sign-in was used up";
    EXPECT_TRUE(session->isCollectingVotes());
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("addAnswerEventIntoQueue")), 0) << "a refusal is no tally";
    auto *signIn = session->signInEndedDialog()->findChild<QPushButton *>(QStringLiteral("btnRetryWait"));
    ASSERT_TRUE(signIn);
    signIn->click();
    EXPECT_EQ(signInsOffered, 1);

    // The page's new sign-in, as the main window publishes it.
    const std::string renewed = rig.cloud.auth().issueBearerToken(s(rig.userId));
    rig.mainWindow.m_webLoginAccessToken = q(renewed);
    rig.toolbar->addAnswerEvents(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fetches().back().replyStatus == 200; }, kWaitMs));
    EXPECT_EQ(fetches().back().header("Authorization"), "Bearer " + renewed);
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.toolbar->callCount(QStringLiteral("addAnswerEventIntoQueue")) > 0; },
                                kWaitMs));
    EXPECT_FALSE(session->signInEndedDialog()->isVisible()) << "told once, not at every refused fetch";
    clsVellCourseSession::setSignInAgainHandler({});
}

// Every answer came while the sign-in had ended, so the refused fetches used
// up the answer events: once the page has signed in again the tally is
// fetched with the new token, with no further answer to ask for it.
TEST_F(PollSessionVotes, ARefusedFetchIsMadeAgainWithTheNextSignInsTokenWithoutAFurtherAnswer)
{
    clsVellCourseSession::setSignInAgainHandler([] {});
    const Poll poll = addPollInCloud();
    rig.activities.addAnswer(s(poll.questionId), "student-1", "A");
    clsVellCourseSession *session = newSession();
    rig.cloud.auth().revokeBearerToken(s(rig.bearerToken));
    rig.toolbar->addAnswerEvents(2);

    adopt(session, poll);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return fetches().size() == 1 && fetches().front().replyStatus == 401; }, kWaitMs));
    const std::string renewed = rig.cloud.auth().issueBearerToken(s(rig.userId));
    rig.mainWindow.m_webLoginAccessToken = q(renewed);

    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.toolbar->callCount(QStringLiteral("addAnswerEventIntoQueue")) == 1; },
                                kWaitMs));
    EXPECT_EQ(fetches().back().replyStatus, 200);
    EXPECT_EQ(fetches().back().header("Authorization"), "Bearer " + renewed);
    EXPECT_EQ(rig.toolbar->pendingAnswerEvents(), 0);
    clsVellCourseSession::setSignInAgainHandler({});
}

// The cloud refuses one tally fetch for its token and takes that very token
// again afterwards (the page still holds it): once the cloud has taken it
// (the main window's look-up of the sign-in), the tally is fetched with it
// and the notice goes, though no new token came.
TEST_F(PollSessionVotes, ATallyRefusedOnceComesBackOnceTheCloudTakesTheSameTokenAgain)
{
    clsVellCourseSession::setSignInAgainHandler([] {});
    const Poll poll = addPollInCloud();
    rig.activities.addAnswer(s(poll.questionId), "student-1", "A");
    clsVellCourseSession *session = newSession();
    rig.cloud.queueFault("GET", kViewRoute, TestCloudFault::withStatus(401, R"({"message":"Unauthorized"})"));
    rig.toolbar->addAnswerEvents(1);

    adopt(session, poll);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return session->signInEndedDialog() && session->signInEndedDialog()->isVisible(); }, kWaitMs));
    ASSERT_EQ(fetches().size(), 1u);
    EXPECT_EQ(fetches().front().replyStatus, 401);

    session->reportTakenForToken(rig.bearerToken);
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.toolbar->callCount(QStringLiteral("addAnswerEventIntoQueue")) == 1; },
                                kWaitMs))
        << "the count stayed frozen once the cloud took the token again";
    EXPECT_EQ(fetches().back().replyStatus, 200);
    EXPECT_EQ(fetches().back().header("Authorization"), "Bearer " + s(rig.bearerToken));
    EXPECT_FALSE(session->signInEndedDialog()->isVisible()) << "the notice still says the sign-in ended";
    clsVellCourseSession::setSignInAgainHandler({});
}

// After the activity ends the loop makes exactly two more passes; only a
// group multiple-choice question fetches in them without a pending event.
TEST_F(PollSessionVotes, FinalPassesAfterTheActivityEnds)
{
    struct Case
    {
        const char *name;
        int questionType;
        std::size_t finalFetches;
    };
    const std::vector<Case> cases{{"multiple choice", 1, 0}, {"group multiple choice", 7, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        rig.toolbar->clearCalls();
        const Poll poll = addPollInCloud();
        clsVellCourseSession *session = newSession();
        stopActivityAtPass(session, 3);

        adopt(session, poll, c.questionType);
        ASSERT_TRUE(waitForLoopEnd(session));
        EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("getAnswerEventCount")), 5);
        EXPECT_EQ(fetches().size(), c.finalFetches);
        EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("addAnswerEventIntoQueue")), int(c.finalFetches));
        delete session;
    }
}

// A fetch that failed, or brought no tally of the question, queues nothing;
// once the activity has ended the loop fetches that question once more.
TEST_F(PollSessionVotes, AFailedFetchIsMadeOnceMoreInTheFinalPasses)
{
    const std::string noCounts = R"({"questions":[{"questionId":null,"responseCount":null}]})";
    const struct
    {
        const char *name;
        TestCloudFault fault;
        int failures; // fetches the fault answers
    } cases[] = {
        {"server error", TestCloudFault::withStatus(503), 1},
        {"no counts", TestCloudFault::malformedBody(noCounts), 1},
        {"cut short", TestCloudFault::truncatedBody(), 1},
        {"the second fetch fails too", TestCloudFault::withStatus(503), 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        rig.toolbar->clearCalls();
        for (int i = 0; i < c.failures; ++i)
            rig.cloud.queueFault("GET", kViewRoute, c.fault);
        const Poll poll = addPollInCloud();
        rig.activities.addAnswer(s(poll.questionId), "student-1", "A");
        clsVellCourseSession *session = newSession();
        rig.toolbar->addAnswerEvents(1);
        stopActivityAtPass(session, 2);

        adopt(session, poll);
        ASSERT_TRUE(waitForLoopEnd(session));
        const bool recovered = c.failures == 1;
        // The event's pass, the one that ends the activity, then the two
        // final passes, the first of which fetches again.
        const QStringList expected = recovered ? QStringList{"pass", "consume", "pass", "pass", "tally", "pass"}
                                               : QStringList{"pass", "consume", "pass", "pass", "pass"};
        EXPECT_EQ(loopTrace(), expected);
        const auto seen = fetches();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen.back().queryItem("questionId"), s(poll.questionId));
        EXPECT_EQ(seen.back().replyStatus, recovered ? 200 : 503);
        delete session;
    }
}

// The toolbar's error flags: the network-error flag asks for one fetch and
// is cleared after it succeeds; a failed fetch keeps it; the live-channel
// error flag fetches on every pass and is never cleared.
TEST_F(PollSessionVotes, ErrorFlagsDriveFetchesAndConfidenceRefresh)
{
    struct Case
    {
        const char *name;
        bool networkError;
        bool pusherError;
        bool fetchFails;
        std::size_t fetches;
        int confidenceRefreshes;
        int clears;
        bool networkErrorAfter;
    };
    // The activity ends at pass 3: five passes in all.
    const std::vector<Case> cases{
        {"network error, fetch succeeds", true, false, false, 1, 1, 1, false},
        // Fetches at passes 1, 2 and 4: after two failures the next waits a pass.
        {"network error, fetch fails", true, false, true, 3, 0, 0, true},
        {"live-channel error", false, true, false, 5, 5, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearRequests();
        rig.cloud.clearScripts("GET", kViewRoute);
        rig.toolbar->clearCalls();
        if (c.fetchFails)
            rig.cloud.setFault("GET", kViewRoute, TestCloudFault::withStatus(500, R"({"message":"down"})"));
        const Poll poll = addPollInCloud();
        clsVellCourseSession *session = newSession();
        rig.toolbar->setPollingErrorFlags(c.networkError, c.pusherError);
        stopActivityAtPass(session, 3);

        adopt(session, poll);
        ASSERT_TRUE(waitForLoopEnd(session));
        EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("getAnswerEventCount")), 5);
        EXPECT_EQ(fetches().size(), c.fetches);
        EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("updateConfidenceRatingSummary")), c.confidenceRefreshes);
        for (const RecordingToolbarSink::Call &call :
             rig.toolbar->callsTo(QStringLiteral("updateConfidenceRatingSummary")))
            EXPECT_EQ(call.args.at(0).toString(), poll.questionId);
        EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("clearNetworkErrorDuringPolling")), c.clears);
        EXPECT_EQ(rig.toolbar->networkErrorDuringPollingFlag(), c.networkErrorAfter);
        EXPECT_EQ(rig.toolbar->pusherErrorFlag(), c.pusherError);
        EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("addAnswerEventIntoQueue")), c.fetchFails ? 0 : int(c.fetches));
        delete session;
        rig.toolbar->setPollingErrorFlags(false, false);
    }
}

// A tally that redirects to itself without end, while the live channel is
// down (the loop wants a tally every pass): each try follows a few redirects
// and fails, and the tries come further and further apart (passes 1, 2, 4, 8
// and the final one), instead of fifty-one requests every pass.
TEST_F(PollSessionVotes, ARedirectLoopOnTheTallyEndsEachTryAfterAFewRedirectsAndTheTriesBackOff)
{
    const Poll poll = addPollInCloud();
    const std::string path =
        "/v2/reporting/courses/" + s(rig.courseId) + "/activities/" + s(poll.activityId) + "/questions/view";
    rig.cloud.setFault("GET", kViewRoute, TestCloudFault::redirectTo(rig.cloud.baseUrl() + path));
    clsVellCourseSession *session = newSession();
    rig.toolbar->setPollingErrorFlags(false, true);
    stopActivityAtPass(session, 12);

    adopt(session, poll);
    ASSERT_TRUE(waitForLoopEnd(session));
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("getAnswerEventCount")), 14);
    const std::size_t perTry = 1 + BoundedNetworkAccessManager::REDIRECT_LIMIT;
    EXPECT_EQ(fetches().size(), 5 * perTry) << "tries of " << perTry << " requests";
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("addAnswerEventIntoQueue")), 0);
    rig.toolbar->setPollingErrorFlags(false, false);
}

// In quiz mode the loop fetches the question at the head of the toolbar's
// queue of answered questions; two answers to one question are one fetch.
TEST_F(PollSessionVotes, QuizModeFetchesTheAnsweredQuestion)
{
    const Poll running = addPollInCloud();
    const Poll answered = addPollInCloud();
    rig.toolbar->setQuizMode(true);
    rig.toolbar->incrementAnswerEventCount(answered.questionId);
    rig.toolbar->incrementAnswerEventCount(answered.questionId);
    ASSERT_EQ(rig.toolbar->pendingAnswerEvents(), 1);

    clsVellCourseSession *session = newSession();
    stopActivityAtPass(session, 3);
    adopt(session, {answered.activityId, running.questionId});
    ASSERT_TRUE(waitForLoopEnd(session));
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("getAnswerEventCount")), 5);

    EXPECT_EQ(fetchedQuestionIds(), std::vector<std::string>{s(answered.questionId)});
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("decrementAnswerEventCount")), 1);
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("addAnswerEventIntoQueue")), 1);
    rig.toolbar->setQuizMode(false);
}

// Identifiers reach the URL percent-encoded: an id never addresses another
// resource.
TEST_F(PollSessionVotes, QuestionIdIsPercentEncodedInTheFetch)
{
    const Poll poll = addPollInCloud("SINGLE_ANSWER", "q 1/&x=2");
    clsVellCourseSession *session = newSession();
    rig.toolbar->addAnswerEvents(1);
    adopt(session, poll);
    const auto fetch = rig.cloud.waitForRequest("GET", kViewRoute);
    ASSERT_TRUE(fetch);
    // One query item, the id's reserved characters encoded.
    EXPECT_EQ(fetch->query.rfind("questionId=", 0), 0u);
    EXPECT_EQ(fetch->query.find_first_of(" &/", 0), std::string::npos) << fetch->query;
    EXPECT_EQ(fetch->queryItem("questionId"), "q%201%2F%26x%3D2");
    EXPECT_EQ(testcloud::percentDecoded(fetch->queryItem("questionId"), false), "q 1/&x=2");
    EXPECT_EQ(fetch->replyStatus, 200);
}

// A fetch that times out is dropped and the next pending event is fetched
// anew; only the answered fetch reaches the toolbar.
TEST_F(PollSessionVotes, TimedOutFetchIsDroppedAndTheNextOneCounts)
{
    const Poll poll = addPollInCloud();
    clsVellCourseSession *session = newSession();
    session->setVoteFetchTimeout(200);
    rig.cloud.queueFault("GET", kViewRoute, TestCloudFault::stalledBody());
    rig.toolbar->addAnswerEvents(2);
    stopActivityAtPass(session, 4);

    adopt(session, poll);
    ASSERT_TRUE(waitForLoopEnd(session));
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("getAnswerEventCount")), 6);
    EXPECT_EQ(fetches().size(), 2u);
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("decrementAnswerEventCount")), 2)
        << "the event of the failed fetch is consumed all the same";
    EXPECT_EQ(loopTrace().mid(0, 6), (QStringList{"pass", "consume", "pass", "consume", "tally", "pass"}));
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("addAnswerEventIntoQueue")), 1);
}

// A tally answer that never ends, or one past a JSON document's bound (its
// padding keeps it the question's tally), is cut: the fetch fails as a failed
// fetch does, memory stays within tens of megabytes of where it was, and the
// next tally counts. Only the answer's bound can end the first fetch here.
TEST_F(PollSessionVotes, AnEndlessOrOversizedTallyIsCutAndTheNextOneCounts)
{
    for (const LongAnswerCase &row : longAnswerCases()) {
        SCOPED_TRACE(row.name);
        rig.cloud.clearRequests();
        rig.toolbar->clearCalls();
        const Poll poll = addPollInCloud();
        rig.activities.addAnswer(s(poll.questionId), "student-1", "A");
        clsVellCourseSession *session = newSession();
        session->setVoteFetchTimeout(600000);
        rig.cloud.queueFault("GET", kViewRoute, row.fault);
        rig.toolbar->addAnswerEvents(2);
        stopActivityAtPass(session, 4);
        const auto memory = watchMemoryDroppingConnectionsOf(rig.cloud);

        adopt(session, poll);
        ASSERT_TRUE(waitForLoopEnd(session));
        EXPECT_LT(reportGrowth("tally", row, *memory), LONG_ANSWER_GROWTH_BOUND_BYTES);
        EXPECT_EQ(fetches().size(), 2u);
        const auto queued = rig.toolbar->callsTo(QStringLiteral("addAnswerEventIntoQueue"));
        ASSERT_EQ(queued.size(), 1) << "only the next tally counts";
        const QJsonDocument cloudView = QJsonDocument::fromJson(
            QByteArray::fromStdString(rig.activities.questionsViewDocument(s(poll.activityId), s(poll.questionId))));
        EXPECT_EQ(queued.front().args.at(0).value<QJsonDocument>(), cloudView);
        delete session;
    }
}

// A question created while the previous loop waits on a stalled fetch: the
// old loop ends at once and the new one fetches the new question.
TEST_F(PollSessionVotes, NewQuestionReplacesTheLoopStuckInAFetch)
{
    const Poll first = addPollInCloud();
    const Poll second = addPollInCloud();
    clsVellCourseSession *session = newSession();
    session->setVoteFetchTimeout(600000); // the old loop's wait never ends on its own
    rig.cloud.queueFault("GET", kViewRoute, TestCloudFault::stalledBody());
    rig.toolbar->addAnswerEvents(1);
    adopt(session, first);
    ASSERT_TRUE(rig.cloud.waitForRequest("GET", kViewRoute));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.toolbar->pendingAnswerEvents() == 0; }, kWaitMs));

    rig.toolbar->addAnswerEvents(1);
    adopt(session, second, 1, 2);
    ASSERT_TRUE(rig.toolbar->waitForCalls(QStringLiteral("addAnswerEventIntoQueue"), 1, kWaitMs));
    EXPECT_EQ(fetchedQuestionIds(), (std::vector<std::string>{s(first.questionId), s(second.questionId)}));
    const auto queued = rig.toolbar->callsTo(QStringLiteral("addAnswerEventIntoQueue"));
    ASSERT_EQ(queued.size(), 1);
    EXPECT_TRUE(queued.front().args.at(0).value<QJsonDocument>().toJson().contains(second.questionId.toUtf8()));
}

// Deleting the object while its loop waits on a stalled fetch stops and joins
// the loop: the fetch is aborted and no thread is left behind.
TEST_F(PollSessionVotes, DeletingTheSessionDuringAStalledFetchEndsTheLoop)
{
    const Poll poll = addPollInCloud();
    clsVellCourseSession *session = newSession();
    session->setVoteFetchTimeout(600000);
    rig.cloud.setFault("GET", kViewRoute, TestCloudFault::stalledBody());
    rig.toolbar->addAnswerEvents(1);
    // Kept-alive connections of the signed-in REST core stay open throughout.
    const std::size_t idleConnections = rig.cloud.openConnections();
    adopt(session, poll);
    ASSERT_TRUE(rig.cloud.waitForRequest("GET", kViewRoute));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.cloud.openConnections() > idleConnections; }, kWaitMs));
    ASSERT_TRUE(session->isCollectingVotes());

    QSignalSpy destroyed(session, &QObject::destroyed);
    delete session;
    EXPECT_EQ(destroyed.count(), 1);
    // The stalled request was abandoned by the client, not left open.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.cloud.openConnections() <= idleConnections; }, kWaitMs))
        << "open: " << rig.cloud.openConnections() << " idle before: " << idleConnections;
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("addAnswerEventIntoQueue")), 0);
}

// ---------------------------------------------------------------------------
// Tallies on demand and the emitters

TEST_F(PollSessionVotes, OnDemandTallyKeepsOnlyTheNewestReply)
{
    const Poll poll = addPollInCloud();
    rig.activities.addAnswer(s(poll.questionId), "student-1", "B");
    clsVellCourseSession *session = newSession();
    session->handlePollStartedOnPusherEvent(QString(), poll.activityId, 1, 1, poll.questionId);
    session->onHandleStopPolling(); // the loop ends by itself; only the requests below fetch
    ASSERT_TRUE(waitForLoopEnd(session));
    LogCapture log;

    // The first reply would come later than the second.
    rig.cloud.queueFault("GET", kViewRoute, TestCloudFault::delayed(std::chrono::milliseconds(300)));
    session->sendVotesRequest(poll.questionId);
    session->sendVotesRequest(poll.questionId);
    ASSERT_TRUE(rig.toolbar->waitForCalls(QStringLiteral("addAnswerEventIntoQueue"), 1, kWaitMs));
    // Bounded look for a stray delivery of the dropped reply.
    QTest::qWait(600);
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("addAnswerEventIntoQueue")), 1);
    EXPECT_EQ(countLines(log, QStringLiteral("handleVotesRequestFinished")), 1);
    const auto call = rig.toolbar->callsTo(QStringLiteral("addAnswerEventIntoQueue")).front();
    EXPECT_EQ(call.thread, QThread::currentThread());
    EXPECT_TRUE(call.args.at(0).value<QJsonDocument>().toJson().contains(poll.questionId.toUtf8()));
    const auto seen = fetches();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().queryItem("questionId"), s(poll.questionId));
    EXPECT_EQ(seen.back().authUserId, s(rig.userId));
}

TEST_F(PollSessionVotes, ConfidenceSummaryIsEmittedAndKeptUnderTheRunningQuestion)
{
    const Poll running = addPollInCloud();
    const Poll other = addPollInCloud();
    rig.activities.setConfidence(s(other.questionId), "CONFIDENT", 3);
    rig.activities.setConfidence(s(other.questionId), "NOT_CONFIDENT", 1);
    clsVellCourseSession *session = newSession();
    adopt(session, {other.activityId, running.questionId});
    session->onHandleStopPolling();
    QSignalSpy summaries(session, &clsVellCourseSession::on_confidenceRatingSummaryReceived);

    // As the toolbar's signal asks it, once the toolbar has wired itself to the session.
    session->sendConfidenceRatingSummaryRequest(other.questionId);
    ASSERT_TRUE(summaries.wait(kWaitMs));
    const auto confidence = rig.cloud.requests("GET", TestCloudActivities::CONFIDENCES_GET);
    ASSERT_EQ(confidence.size(), 1u);
    EXPECT_EQ(confidence.front().queryItem("questionId"), s(other.questionId));

    EXPECT_EQ(summaries.at(0).at(0).toString(), other.questionId);
    const ConfidenceRatings expected{{QStringLiteral("CONFIDENT"), 3u}, {QStringLiteral("NOT_CONFIDENT"), 1u}};
    EXPECT_EQ(summaries.at(0).at(2).value<ConfidenceRatings>(), expected);
    const auto body = summaries.at(0).at(1).value<ConfidenceRatingSummaryBody>();
    EXPECT_EQ(body.totalCount, 4u);
    EXPECT_EQ(session->confidenceRatingsByQuestion(),
              (QMap<QString, ConfidenceRatings>{{running.questionId, expected}}));
}

TEST_F(PollSessionVotes, ConfidenceReplyWithoutSummaryEmitsNothing)
{
    const struct
    {
        const char *name;
        int status;
        const char *body;
    } cases[] = {
        {"object, not an array", 200, R"({"questionId":"x","confidenceSummary":[]})"},
        {"no confidenceSummary", 200, R"([{"questionId":"x"}])"},
        {"error status", 500,
         R"([{"questionId":"x","confidenceSummary":[{"confidenceRating":"CONFIDENT","count":1}]}])"},
    };
    const Poll poll = addPollInCloud();
    clsVellCourseSession *session = newSession();
    adopt(session, poll);
    session->onHandleStopPolling();
    QSignalSpy summaries(session, &clsVellCourseSession::on_confidenceRatingSummaryReceived);
    LogCapture log;
    int handled = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.queueReply("GET", TestCloudActivities::CONFIDENCES_GET,
                             testcloud::TestCloudReply::json(c.status, c.body));
        session->sendConfidenceRatingSummaryRequest(poll.questionId);
        ++handled;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return countLines(log, QStringLiteral("handleConfidenceRatingSummaryRequestFinished")) >= handled; },
            kWaitMs));
        EXPECT_EQ(summaries.count(), 0);
        EXPECT_TRUE(session->confidenceRatingsByQuestion().isEmpty());
    }
}

TEST_F(PollSessionVotes, RepeatedTalliesOfCountedTypesAreDropped)
{
    struct Case
    {
        const char *name;
        int questionType;
        bool refresh;
        int emissions; // of: first, same counts with another result map, changed counts
    };
    const std::vector<Case> cases{
        {"multiple choice", 1, false, 2},         {"numeric", 2, false, 2},     {"short answer", 3, false, 2},
        {"group multiple choice", 7, false, 2},   {"STEM", 8, false, 2},        {"target", 5, false, 3},
        {"multiple answer", 6, false, 3},         {"long answer", 4, false, 3}, {"short answer, refresh", 3, true, 3},
        {"multiple choice, refresh", 1, true, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clsVellCourseSession *session = newSession();
        session->handlePollStartedForResumedSession(QStringLiteral("s"), c.questionType, 1, QStringLiteral("q1"));
        session->onHandleStopPolling();
        QSignalSpy tallies(session, &clsVellCourseSession::on_answersReceived);

        AnswerBody body;
        body.questionId = QStringLiteral("q1");
        body.count = 2;
        const Answers answers{{QStringLiteral("A"), 2}};
        session->emit_on_answersReceived(QStringLiteral("q1"), body, answers, Answers(), {{"A", "r1"}});
        if (c.refresh)
            session->setAnswersRefreshRequested(true);
        body.count = 3; // the record takes no part in the comparison
        session->emit_on_answersReceived(QStringLiteral("q1"), body, answers, Answers(), {{"A", "r2"}});
        session->emit_on_answersReceived(QStringLiteral("q1"), body, {{QStringLiteral("A"), 3}}, Answers(), {});
        EXPECT_EQ(tallies.count(), c.emissions);
        // A refresh is used up by one short-answer tally.
        session->emit_on_answersReceived(QStringLiteral("q1"), body, {{QStringLiteral("A"), 3}}, Answers(), {});
        EXPECT_EQ(tallies.count(), c.emissions + (isCounted(c.questionType) ? 0 : 1));
        // Another question with equal counts is a new tally.
        session->emit_on_answersReceived(QStringLiteral("q2"), body, {{QStringLiteral("A"), 3}}, Answers(), {});
        EXPECT_EQ(tallies.count(), c.emissions + (isCounted(c.questionType) ? 1 : 2));
        delete session;
    }
}

} // namespace
