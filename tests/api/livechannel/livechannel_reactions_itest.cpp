// The reactions channel against the test cloud: authorisation retries, the
// subscription of a resumed class, held-back count events, what reaches the
// log, and form values that cannot change what is authorised.
#include "support/LiveChannelRig.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QJsonDocument>
#include <QUrl>

#include <atomic>
#include <memory>

namespace {

using testcloud::TestCloudPusher;

// The toolbar query whose answer the tests preset with setResult(); while it is true, a
// reactionsOn event leads to a subscription.
const QString kReactionSetting = QStringLiteral("isToolsMenuReactionSettingOn");
// The toolbar operation in which a reactionsCount event ends, so its call count tells how many
// counts got through.
const QString kReactionsEvent = QStringLiteral("processReactionsEvent");
const QString kReactionsSubscribed = QStringLiteral("processReactionsChannelSubscriptionSucceededEvent");
// The log line of a reactions authorisation the cloud answered without one.
const QString kReactionsAuthFailed = QStringLiteral("reactionsPusherChannelAuthRequest request failed");

// Gives the raw channel name, "private-reactions-m1" for meeting "m1". Subscribe frames carry it
// like this; in an authorisation body it is form-encoded.
std::string reactionsChannel(const std::string &meetingId)
{
    return "private-reactions-" + meetingId;
}

// Frames the client sent before this call have reached the cloud once the
// ping sent now has.
bool flushClientFrames(LiveChannelRig &rig)
{
    // Read before the ping goes out, so that an earlier ping cannot satisfy the wait.
    // restartPusherAfterWake() is called here just for the ping it sends.
    const std::size_t before = rig.pusher.pusherPingsReceived();
    rig.classInfo->restartPusherAfterWake();
    return LiveChannelRig::waitUntil([&] { return rig.pusher.pusherPingsReceived() > before; });
}

// Bodies in the order of arrival. The instructor's own channel is authorised on the same path, so
// callers compare with an earlier size or search for a channel name.
std::vector<std::string> authBodies(const LiveChannelRig &rig)
{
    std::vector<std::string> bodies;
    for (const auto &request : rig.base.cloud.requests("POST", TestCloudPusher::MEETING_AUTH_PATH))
        bodies.push_back(request.body);
    return bodies;
}

TEST(LiveChannelReactions, AuthorisationIsRetriedThreeTimesBeforeTheChannelIsGivenUp)
{
    // One refusal takes two requests and ends in a subscription. Four refusals use up the first
    // request and its three retries, and no fifth one follows.
    const struct
    {
        int refusals;
        std::size_t requests;
        bool subscribed;
    } cases[] = {{1, 2, true}, {4, 4, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.refusals);
        LiveChannelRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.toolbar().setResult(kReactionSetting, true);
        rig.classInfo->handleConnectPusher(false, false, QString());
        ASSERT_TRUE(rig.waitForChannels());
        // The class channels have been authorised by now, so the checks below work with
        // differences from these two counts.
        const std::size_t before = rig.pusher.authRequests();
        const std::size_t bodiesBefore = authBodies(rig).size();

        LogCapture log;
        // Set only after the class channels are up; otherwise their authorisations would meet the
        // refusals meant for the reactions channel.
        rig.pusher.refuseAuth(c.refusals);
        ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "reactionsOn", R"({"meetingId":"m1"})"), 1u);
        // The authorisations are answered apart from the live channel's reads:
        // until the channel is subscribed, or every refusal is answered.
        if (c.subscribed) {
            ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return rig.isSubscribed(reactionsChannel("m1")); }));
        } else {
            // Giving up sends no frame that could be waited for, so the end is told by one failure
            // line per refused request.
            ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return log.count(kReactionsAuthFailed) == int(c.requests); }));
        }
        ASSERT_TRUE(rig.passMarker());
        // After this, a subscribe frame that is not there was never sent, rather than still being
        // on its way. The expected count of 0 below depends on it.
        ASSERT_TRUE(flushClientFrames(rig));

        EXPECT_EQ(rig.pusher.authRequests() - before, c.requests);
        const auto bodies = authBodies(rig);
        ASSERT_EQ(bodies.size() - bodiesBefore, c.requests);
        const std::string socketId = rig.pusher.socketIds().at(0);
        // A retry must repeat the request unchanged, with the same socket id and channel.
        for (std::size_t i = bodiesBefore; i < bodies.size(); ++i)
            EXPECT_EQ(bodies[i], "socket_id=" + socketId + "&channel_name=private-reactions-m1");
        QStringList retries;
        // Keeps each line from the counter's name to its end, so the comparison also fails when
        // something follows the number.
        for (const QString &line : log.lines()) {
            const int at = line.indexOf(QStringLiteral("m_reactionsChannelAuthRetryTimes="));
            if (at >= 0)
                retries << line.mid(at);
        }
        QStringList expected;
        // The counter is logged before it is raised: four requests give the values 0, 1 and 2, two
        // requests give only 0.
        for (std::size_t i = 0; i + 1 < c.requests; ++i)
            expected << QStringLiteral("m_reactionsChannelAuthRetryTimes=%1").arg(i);
        EXPECT_EQ(retries, expected);
        EXPECT_EQ(rig.subscribeFramesFor(reactionsChannel("m1")).size(), c.subscribed ? 1u : 0u);
        // The counter is static and outlives the rig. It must be back at zero after success as
        // well as after giving up, or the next channel would get fewer retries.
        EXPECT_EQ(clsVellClassInfo::m_reactionsChannelAuthRetryTimes, 0);
    }
}

// The authorisation requests of one reactions channel that reached the cloud.
std::size_t reactionsAuthRequests(const LiveChannelRig &rig, const std::string &meetingId)
{
    // Each match adds 1. The search is for a substring, so "m1" would also count the requests of a
    // meeting "m10"; ids used within one test must not be prefixes of each other.
    std::size_t n = 0;
    for (const std::string &body : authBodies(rig))
        n += body.find("channel_name=" + reactionsChannel(meetingId)) != std::string::npos;
    return n;
}

// The class channels set up, with the tools-menu reactions setting on.
void startWithReactionsOn(LiveChannelRig &rig)
{
    // A failed ASSERT leaves only this helper, not the test. Callers therefore check
    // HasFatalFailure() right after the call.
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.toolbar().setResult(kReactionSetting, true);
    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(rig.waitForChannels());
}

TEST(LiveChannelReactions, AHundredReactionsOnForOneMeetingAskOneAuthorisationAndBindItsEventsOnce)
{
    LiveChannelRig rig;
    startWithReactionsOn(rig);
    ASSERT_FALSE(HasFatalFailure());

    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "reactionsOn", R"({"meetingId":"m1"})"), 1u);
    // Events are handled in order, so once the marker is through, the hundred before it have been
    // handled too.
    ASSERT_TRUE(rig.passMarker());
    ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return rig.isSubscribed(reactionsChannel("m1")); }));
    // Another reactionsOn once the channel is subscribed asks nothing either.
    ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "reactionsOn", R"({"meetingId":"m1"})"), 1u);
    ASSERT_TRUE(rig.passMarker());
    ASSERT_TRUE(flushClientFrames(rig));
    EXPECT_EQ(reactionsAuthRequests(rig, "m1"), 1u);
    EXPECT_EQ(rig.subscribeFramesFor(reactionsChannel("m1")).size(), 1u);

    // One count is sent and one toolbar call is expected; events bound twice would turn it into
    // two calls.
    ASSERT_EQ(rig.pusher.trigger(reactionsChannel("m1"), "reactionsCount", R"({"emojiCounts":{"like":1}})"), 1u);
    ASSERT_TRUE(rig.toolbar().waitForCalls(kReactionsEvent, 1, LiveChannelRig::kWaitMs));
    // waitForCalls() returns at the first call. The marker gives a second one the time to arrive
    // before the calls are counted.
    ASSERT_TRUE(rig.passMarker());
    EXPECT_EQ(rig.toolbar().callCount(kReactionsEvent), 1) << "the count reached the toolbar more than once";
}

// While the cloud leaves the reactions channel's authorisation unanswered,
// the class's other live events go on reaching the toolbar; refused, the
// channel is asked for again only by a reactionsOn that comes after the
// refusals were answered.
TEST(LiveChannelReactions, AnUnansweredAuthorisationHoldsNoLiveEventAndARefusedOneIsAskedAgainOnlyLater)
{
    LiveChannelRig rig;
    startWithReactionsOn(rig);
    ASSERT_FALSE(HasFatalFailure());

    // Asked on the cloud's thread, which runs until the rig goes after this body's locals.
    const auto released = std::make_shared<std::atomic_bool>(false);
    // Requests to this path stay unanswered until the flag is set and get a 401 from then on. The
    // fault stays in place for the retries, until clearScripts() removes it.
    rig.base.cloud.setFault("POST", TestCloudPusher::MEETING_AUTH_PATH,
                            testcloud::TestCloudFault::withStatus(401).until([released] { return released->load(); }));
    LogCapture log;
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "reactionsOn", R"({"meetingId":"m1"})"), 1u);
    ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "answer", R"({"questionId":"q1"})"), 1u);
    ASSERT_TRUE(rig.toolbar().waitForCalls(QStringLiteral("addAnswerEventIntoQueue"), 1, LiveChannelRig::kWaitMs))
        << "the answer event waited behind the reactions channel's authorisation";
    ASSERT_TRUE(rig.passMarker());
    // The hundred events have been handled, yet only the first one asked; the others found its
    // request still pending.
    EXPECT_EQ(reactionsAuthRequests(rig, "m1"), 1u);
    EXPECT_EQ(log.count(kReactionsAuthFailed), 0) << "answered while held";

    *released = true;
    // The first request plus its retries.
    const std::size_t attempts = 1 + clsVellClassInfo::MAX_REACTIONS_CHANNEL_AUTH_RETRY;
    ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return log.count(kReactionsAuthFailed) == int(attempts); }));
    ASSERT_TRUE(rig.passMarker());
    ASSERT_TRUE(flushClientFrames(rig));
    // The 99 events that came while the request was pending must not be made up for after the
    // refusals, so the total stays at one round of attempts.
    EXPECT_EQ(reactionsAuthRequests(rig, "m1"), attempts);
    EXPECT_TRUE(rig.subscribeFramesFor(reactionsChannel("m1")).empty());

    // Without this, the next request would be refused as well.
    rig.base.cloud.clearScripts("POST", TestCloudPusher::MEETING_AUTH_PATH);
    ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "reactionsOn", R"({"meetingId":"m1"})"), 1u);
    ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return rig.isSubscribed(reactionsChannel("m1")); }));
    // Exactly one more request: the new reactionsOn starts afresh after the channel was given up,
    // and is granted at once.
    EXPECT_EQ(reactionsAuthRequests(rig, "m1"), attempts + 1);
}

// An authorisation the cloud never answers is cut at the wait limit of the
// channels' authorisations, as a refused one is: retried, then given up.
TEST(LiveChannelReactions, AnAuthorisationNeverAnsweredIsCutAtItsLimitAndRetried)
{
    LiveChannelRig rig;
    startWithReactionsOn(rig);
    ASSERT_FALSE(HasFatalFailure());
    // Shortened only after the class channels are set up, so that their own authorisations do not
    // run under the 200 ms limit.
    clsVellClassInfo::setChannelAuthTimeout(200);
    // Asked on the cloud's thread, which runs until the rig goes after this body's locals.
    const auto released = std::make_shared<std::atomic_bool>(false);
    // The held answer would be a success. What ends each attempt is therefore the client's own
    // limit and not a refusal.
    rig.base.cloud.setFault("POST", TestCloudPusher::MEETING_AUTH_PATH,
                            testcloud::TestCloudFault::withStatus(200, R"({"auth":"late"})").until([released] {
                                return released->load();
                            }));
    LogCapture log;

    ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "reactionsOn", R"({"meetingId":"m1"})"), 1u);
    const int attempts = 1 + clsVellClassInfo::MAX_REACTIONS_CHANNEL_AUTH_RETRY;
    // An attempt cut off writes two lines, the abort and the failed authorisation. Both must
    // appear once per attempt, which shows that the cut goes through the same retry path as a
    // refusal.
    ASSERT_TRUE(LiveChannelRig::waitUntil(
        [&] { return log.count(QStringLiteral("no reply within 200 ms; request aborted")) == attempts; }));
    ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return log.count(kReactionsAuthFailed) == attempts; }));
    ASSERT_TRUE(rig.passMarker());
    ASSERT_TRUE(flushClientFrames(rig));
    EXPECT_EQ(reactionsAuthRequests(rig, "m1"), std::size_t(attempts));
    // Checked while the answers are still held, so a late success plays no part in the result.
    EXPECT_TRUE(rig.subscribeFramesFor(reactionsChannel("m1")).empty());
    *released = true;
}

TEST(LiveChannelReactions, HeldBackCountEventsReplayOnlyTheLastOnResumeAndNoneAfterAReset)
{
    for (const bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "reset before resume" : "resume");
        LiveChannelRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.toolbar().setResult(kReactionSetting, true);
        // The meeting id is known at the connect, so the reactions channel is subscribed during
        // set-up without a reactionsOn event.
        rig.classInfo->handleConnectPusher(false, false, QStringLiteral("m1"));
        ASSERT_TRUE(rig.waitForChannels());
        ASSERT_TRUE(rig.toolbar().waitForCalls(kReactionsSubscribed, 1, LiveChannelRig::kWaitMs));

        clsVellClassInfo::pauseReactionsCountEventProcessing();
        // The counts 1, 2 and 3 make the events distinguishable: a replay with "like":3 can only
        // be the last one.
        for (int i = 1; i <= 3; ++i) {
            ASSERT_EQ(rig.pusher.trigger(reactionsChannel("m1"), "reactionsCount",
                                         R"({"emojiCounts":{"like":)" + std::to_string(i) + "}}"),
                      1u);
        }
        // With the marker through, zero calls means that the events were held back, not that they
        // are still under way.
        ASSERT_TRUE(rig.passMarker());
        EXPECT_EQ(rig.toolbar().callCount(kReactionsEvent), 0);

        if (reset)
            clsVellClassInfo::resetPausedReactionsState();
        clsVellClassInfo::resumeReactionsCountEventProcessing();

        // Read without waiting: the replay has to be finished when the resume call returns. After
        // a reset there is nothing left to replay.
        const auto calls = rig.toolbar().callsTo(kReactionsEvent);
        if (reset) {
            EXPECT_TRUE(calls.isEmpty());
        } else {
            ASSERT_EQ(calls.size(), 1);
            EXPECT_EQ(calls[0].args.at(0).value<QJsonDocument>(),
                      QJsonDocument::fromJson(R"({"emojiCounts":{"like":3}})"));
            EXPECT_TRUE(calls[0].args.at(1).toBool());
        }
    }
}

TEST(LiveChannelReactions, AResumedClassSubscribesOnceAndTheSuccessClearsTheResumeFlags)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    // The tools-menu setting stays off: only the resume asks for the channel.
    rig.classInfo->handleConnectPusher(true, true, QStringLiteral("m7"));
    ASSERT_TRUE(rig.waitForChannels());
    ASSERT_TRUE(rig.toolbar().waitForCalls(kReactionsSubscribed, 1, LiveChannelRig::kWaitMs));
    EXPECT_TRUE(rig.isSubscribed(reactionsChannel("m7")));
    // Both flags are static. The subscription's success clears them, so they are read only after
    // the toolbar has been told of it.
    EXPECT_FALSE(clsVellClassInfo::m_isSubscribeToReactionsChannel);
    EXPECT_FALSE(clsVellClassInfo::m_isResumeClass);
    // The operation runs on the test's own thread, not on the live channel's.
    EXPECT_EQ(rig.toolbar().callsTo(kReactionsSubscribed).at(0).thread, QThread::currentThread());

    // A reconnect no longer subscribes it.
    rig.pusher.closeClients();
    ASSERT_TRUE(rig.waitForChannels(2));
    // Gives a second subscribe frame the chance to arrive before the frames are counted.
    ASSERT_TRUE(flushClientFrames(rig));
    EXPECT_EQ(rig.subscribeFramesFor(reactionsChannel("m7")).size(), 1u);
    EXPECT_EQ(rig.toolbar().callCount(kReactionsSubscribed), 1);
}

TEST(LiveChannelReactions, AMeetingIdWithFormCharactersAuthorisesExactlyItsOwnChannel)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.toolbar().setResult(kReactionSetting, true);
    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(rig.waitForChannels());

    // Sent unencoded, this id would end the channel_name field at the ampersand and add a second
    // field that names another channel.
    const std::string meetingId = "m&channel_name=private-other=1";
    ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "reactionsOn", R"({"meetingId":")" + meetingId + R"("})"), 1u);
    ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return rig.isSubscribed(reactionsChannel(meetingId)); }));

    const std::string encoded =
        QUrl::toPercentEncoding(QString::fromStdString(reactionsChannel(meetingId))).toStdString();
    // Spelled out as literal text, so that the expectation does not rest on the encoding function
    // alone.
    EXPECT_EQ(encoded, "private-reactions-m%26channel_name%3Dprivate-other%3D1");
    // The class channels were authorised earlier, so the last body belongs to the reactions
    // channel.
    EXPECT_EQ(authBodies(rig).back(), "socket_id=" + rig.pusher.socketIds().at(0) + "&channel_name=" + encoded);
}

// The reactions channel of meeting m1 subscribed, then a count event with
// the data delivered to the toolbar; what standard output got meanwhile.
void deliverCountEvent(LiveChannelRig &rig, const std::string &data, std::string &out)
{
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.toolbar().setResult(kReactionSetting, true);
    rig.classInfo->handleConnectPusher(false, false, QStringLiteral("m1"));
    ASSERT_TRUE(rig.waitForChannels());
    ASSERT_TRUE(rig.toolbar().waitForCalls(kReactionsSubscribed, 1, LiveChannelRig::kWaitMs));

    // Capturing starts after the set-up, so the text holds only what is printed from the event on.
    testing::internal::CaptureStdout();
    const bool sent = rig.pusher.trigger(reactionsChannel("m1"), "reactionsCount", data) == 1u;
    const bool delivered = sent && rig.toolbar().waitForCalls(kReactionsEvent, 1, LiveChannelRig::kWaitMs);
    out = testing::internal::GetCapturedStdout();
    // The results are checked only now: an ASSERT that returned earlier would leave standard
    // output captured for the tests that follow.
    ASSERT_TRUE(sent);
    ASSERT_TRUE(delivered);
}

TEST(LiveChannelReactions, CountPayloadsReachLogAndStandardOutputScrubbed)
{
    LiveChannelRig rig;
    // Created before the set-up, so the token is searched for in the set-up's log lines as well.
    LogCapture log;
    std::string out;
    deliverCountEvent(rig, R"({"emojiCounts":{"like":2},"token":"tok-SECRET-77"})", out);
    ASSERT_FALSE(HasFatalFailure());

    EXPECT_NE(out.find("Reactions event.name=reactionsCount, "), std::string::npos) << out;
    // The harmless part of the payload must stay readable; dropping the whole payload would also
    // hide the token but fail here.
    EXPECT_NE(out.find("like"), std::string::npos) << out;
    EXPECT_EQ(out.find("tok-SECRET-77"), std::string::npos) << out;
    EXPECT_TRUE(log.anyContains(QStringLiteral("Reactions pusher: ")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("tok-SECRET-77")));
}

TEST(LiveChannelReactions, ControlCharactersOfAReactionsEventReachLogAndStandardOutputEscaped)
{
    LiveChannelRig rig;
    LogCapture log;
    std::string out;
    // The string holds raw control bytes: escape, carriage return, bell and newline. If the
    // newline got through, "Debug: forged" would stand on a line of its own.
    deliverCountEvent(rig, "{\"emojiCounts\":{\"like\":2},\"x\":\"\x1b[2J\r\a\nDebug: forged\"}", out);
    ASSERT_FALSE(HasFatalFailure());

    // A raw string, so the backslashes are literal: the carriage return and newline appear as \r
    // and \n, the other two in hex.
    const std::string escaped = R"(\x1b[2J\r\x07\nDebug: forged)";
    EXPECT_NE(out.find("Reactions event.name=reactionsCount, "), std::string::npos) << out;
    EXPECT_NE(out.find(escaped), std::string::npos) << out;
    // Newline is missing from this set because ordinary output lines end with one.
    EXPECT_EQ(out.find_first_of("\x1b\r\a"), std::string::npos) << out;
    const QStringList lines = log.lines();
    // One single line has to contain the complete escaped text, which also shows that the newline
    // did not split it.
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &line) {
        return line.startsWith(QLatin1String("Reactions pusher:")) && line.contains(QLatin1String("event.data="))
               && line.contains(QString::fromStdString(escaped));
    }));
    EXPECT_FALSE(log.anyContains(QStringLiteral("\x1b")));
}

} // namespace
