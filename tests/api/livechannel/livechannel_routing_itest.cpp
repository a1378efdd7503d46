// Live channel against the test cloud's Pusher side: channel authorisation on
// a new socket id, subscriptions, and the routing of each class event to its
// toolbar operation.
#include "support/TestWait.h"
#include "support/LiveChannelRig.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QDateTime>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

namespace {

using testcloud::TestCloudPusher;

// Frames are compared as text, so the order of the keys and the lack of spaces are part of what is
// expected.
std::string subscribeFrame(const std::string &channel, const std::string &auth)
{
    return R"({"event":"pusher:subscribe","data":{"channel":")" + channel + R"(","auth":")" + auth + R"("}})";
}

std::string formEncoded(const std::string &value)
{
    return QUrl::toPercentEncoding(QString::fromStdString(value)).toStdString();
}

// Looks at both authorisation paths, since the failover flag decides which one the course channel
// uses. The order of arrival is kept, and the tests rely on it when they use an index.
std::vector<testcloud::TestCloudRequest> authRequests(const LiveChannelRig &rig)
{
    std::vector<testcloud::TestCloudRequest> found;
    for (const auto &request : rig.base.cloud.requests()) {
        if (request.method == "POST"
            && (request.path == TestCloudPusher::MEETING_AUTH_PATH || request.path == TestCloudPusher::PROXY_AUTH_PATH))
            found.push_back(request);
    }
    return found;
}

// Parsed documents are compared by content, so spacing and the order of keys in the JSON text do
// not matter.
QJsonDocument document(const std::string &json)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(json));
}

// The live channel connected, both class channels subscribed and the
// course channel's subscription reported to the toolbar.
void subscribeClassChannels(LiveChannelRig &rig)
{
    // A failed ASSERT leaves only this helper, so callers check HasFatalFailure() afterwards. The
    // last wait matters to tests that clear the recorded calls and then expect exactly one: a late
    // subscription report would otherwise be counted among theirs.
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(rig.waitForChannels());
    ASSERT_TRUE(rig.toolbar().waitForCalls(QStringLiteral("processCourseChannelSubscriptionSucceededEvent"), 1,
                                           LiveChannelRig::kWaitMs));
}

// ---- Authorisation and subscription

struct AuthPathCase
{
    bool failover;
    const char *coursePath;
    // The two paths get the same two form fields in a different order, and the bodies are compared
    // as exact text.
    bool socketIdFirst;
};

class LiveChannelAuthPath : public ::testing::TestWithParam<AuthPathCase>
{};

TEST_P(LiveChannelAuthPath, AuthorisesBothChannelsForTheSocketIdAndSubscribesWithTheIssuedAuths)
{
    const AuthPathCase c = GetParam();
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    // Must be set before the connect below, as the course channel's path is chosen while the
    // channels are set up.
    rig.base.mainWindow.pusherFailover = c.failover;

    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(rig.waitForChannels());

    const std::string socketId = rig.pusher.socketIds().at(0);
    const std::string course = rig.courseChannel();
    const std::string user = rig.userChannel();
    const auto requests = authRequests(rig);
    // One request per channel, the course channel first; the indexes below depend on that.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, c.coursePath);
    EXPECT_EQ(requests[0].body, c.socketIdFirst ? "socket_id=" + socketId + "&channel_name=" + formEncoded(course)
                                                : "channel_name=" + formEncoded(course) + "&socket_id=" + socketId);
    // The instructor's channel goes to this path with socket_id first in both cases, whatever the
    // failover flag says.
    EXPECT_EQ(requests[1].path, TestCloudPusher::MEETING_AUTH_PATH);
    EXPECT_EQ(requests[1].body, "socket_id=" + socketId + "&channel_name=" + formEncoded(user));
    for (const auto &request : requests) {
        EXPECT_EQ(request.header("Authorization"), "Bearer " + rig.base.bearerToken.toStdString());
        EXPECT_EQ(request.header("Content-Type"), "application/x-www-form-urlencoded");
    }

    // Comparing with a list of one checks two things: the channel is subscribed just once, and
    // with the auth issued for this socket id and this channel.
    EXPECT_EQ(rig.subscribeFramesFor(course),
              std::vector<std::string>{subscribeFrame(course, rig.pusher.authFor(socketId, course))});
    EXPECT_EQ(rig.subscribeFramesFor(user),
              std::vector<std::string>{subscribeFrame(user, rig.pusher.authFor(socketId, user))});

    // The error flags: polling error set on the live-channel thread, then the
    // live-channel error cleared on the toolbar's thread. The connect itself
    // may clear it first, before the thread has set anything.
    const auto calls = rig.toolbar().calls();
    // Finds the first "set" and then the first "clear" after it. With the calls clear, set, clear,
    // the first is passed over because setAt is still -1, and the result is setAt=1 and clearAt=2.
    int setAt = -1;
    int clearAt = -1;
    for (int i = 0; i < calls.size() && clearAt < 0; ++i) {
        if (calls[i].name == QLatin1String("setNetworkErrorDuringPolling") && setAt < 0)
            setAt = i;
        if (calls[i].name == QLatin1String("clearPusherError") && setAt >= 0)
            clearAt = i;
    }
    ASSERT_GE(setAt, 0);
    ASSERT_GT(clearAt, setAt);
    // The flag is set directly on the live channel's thread, while the clearing is handed over to
    // the thread that runs this test.
    EXPECT_NE(calls[setAt].thread, QThread::currentThread());
    EXPECT_EQ(calls[clearAt].thread, QThread::currentThread());
}

// With failover the course channel uses the meeting path and sends socket_id first; without it,
// the proxy path and channel_name first.
INSTANTIATE_TEST_SUITE_P(FailoverFlag, LiveChannelAuthPath,
                         ::testing::Values(AuthPathCase{true, TestCloudPusher::MEETING_AUTH_PATH, true},
                                           AuthPathCase{false, TestCloudPusher::PROXY_AUTH_PATH, false}));

// Frames that carry a socket id without being the connection's announcement:
// a member's relayed client event, a class event, the announcement's name on
// a channel, and a second announcement of the same connection.
TEST(LiveChannelAuthorisation, OnlyTheConnectionsOwnAnnouncementSetsItUpAndOnlyOnce)
{
    LiveChannelRig rig;
    subscribeClassChannels(rig);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(rig.pusher.authRequests(), 2u);

    // A socket id that the cloud did not issue. Taking it over would show as a further
    // authorisation request.
    const std::string forged = R"({"socket_id":"1.2"})";
    const std::string course = rig.courseChannel();
    for (int i = 0; i < 5; ++i) {
        // Client events, a class event and the announcement's name on a channel all carry the
        // forged id. The raw frame further down names no channel and has its data as a JSON
        // string, so only the fact that the connection is already set up tells it from a real
        // announcement.
        ASSERT_EQ(rig.pusher.trigger(course, "client-answer", forged), 1u);
        ASSERT_EQ(rig.pusher.trigger(course, "update", forged), 1u);
        ASSERT_EQ(rig.pusher.trigger(course, "pusher:connection_established", forged), 1u);
        ASSERT_EQ(rig.pusher.trigger(rig.userChannel(), "client-grade", forged), 1u);
        ASSERT_EQ(rig.pusher.sendRaw(R"({"event":"pusher:connection_established","data":"{\"socket_id\":\"1.2\"}"})"),
                  1u);
    }
    // Waits until the 25 frames have been handled; before that, an unchanged count would prove
    // nothing.
    ASSERT_TRUE(rig.passMarker());
    EXPECT_EQ(rig.pusher.authRequests(), 2u) << "a frame other than the announcement asked for authorisations";
    EXPECT_EQ(rig.subscribeFramesFor(course).size(), 1u);
    EXPECT_EQ(rig.subscribeFramesFor(rig.userChannel()).size(), 1u);

    // Each class event still reaches its handler once, on this connection and
    // on the next one, which is set up whole from its own announcement.
    const auto answersOnce = [&](int connection) {
        SCOPED_TRACE("connection " + std::to_string(connection));
        // The calls stay recorded: the next connection's set-up is told by them.
        const QString answer = QStringLiteral("addAnswerEventIntoQueue");
        const QString marker = QStringLiteral("processMeetingStartedEvent");
        // Recorded calls are not cleared here, so the check uses differences from these counts.
        const int answersBefore = rig.toolbar().callCount(answer);
        const int markersBefore = rig.toolbar().callCount(marker);
        ASSERT_EQ(rig.pusher.trigger(course, "answer", R"({"questionId":"q1"})"), 1u);
        ASSERT_TRUE(rig.passMarker());
        EXPECT_EQ(rig.toolbar().callCount(answer) - answersBefore, 1);
        // passMarker() itself causes this one call. A second one would mean that the handlers are
        // bound twice.
        EXPECT_EQ(rig.toolbar().callCount(marker) - markersBefore, 1);
    };
    answersOnce(1);
    ASSERT_EQ(rig.pusher.dropClients(), 1u);
    ASSERT_TRUE(rig.waitForChannels(2));
    // Two for each connection: the new socket id needs its own authorisations, as those of the
    // first cannot be used again.
    EXPECT_EQ(rig.pusher.authRequests(), 4u);
    const std::string secondId = rig.pusher.socketIds().at(1);
    const auto frames = rig.subscribeFramesFor(course);
    ASSERT_EQ(frames.size(), 2u);
    // The second frame must carry the auth issued for the new socket id.
    EXPECT_EQ(frames[1], subscribeFrame(course, rig.pusher.authFor(secondId, course)));
    answersOnce(2);
}

// ---- Routing

struct RouteCase
{
    // The channel is part of the route: the same event name can have an operation on one channel
    // and none on the other. The operation stays null in the table of events without a route.
    bool onUserChannel;
    const char *event;
    const char *operation;
};

TEST(LiveChannelRouting, EachClassEventReachesItsToolbarOperationAsALiveEvent)
{
    // PARTICIPANT_JOINED appears twice because both channels lead to the same operation.
    // endSession is the one row that ends in the general event queue, which is given the event's
    // name as well.
    const RouteCase routes[] = {
        {false, "answer", "addAnswerEventIntoQueue"},
        {false, "confidenceSummary", "processConfidenceEvent"},
        {false, "submitQuiz", "processSubmitQuizEvent"},
        {false, "GROUPS_STATE_UPDATED", "processGroupsStateUpdatedEvent"},
        {false, "PARTICIPANT_JOINED", "addParticipantJoinedEventIntoQueue"},
        {false, "MEETING_STARTED", "processMeetingStartedEvent"},
        {false, "MEETING_ENDED", "processMeetingEndedEvent"},
        {false, "ATTENDANCE_STARTED", "processAttendanceStartedEvent"},
        {false, "ATTENDANCE_ENDED", "processAttendanceEndedEvent"},
        {false, "question", "processQuestionStartEvent"},
        {false, "endQuestion", "processQuestionEndEvent"},
        {false, "startQuiz", "processQuizStartEvent"},
        {false, "endQuiz", "processQuizEndEvent"},
        {false, "endSession", "addPusherEventIntoQueue"},
        {true, "PARTICIPANT_JOINED", "addParticipantJoinedEventIntoQueue"},
        {true, "grade", "processQuestionGradeEvent"},
    };
    LiveChannelRig rig;
    subscribeClassChannels(rig);
    ASSERT_FALSE(HasFatalFailure());

    int n = 0;
    for (const RouteCase &route : routes) {
        SCOPED_TRACE(std::string(route.onUserChannel ? "user " : "course ") + route.event);
        // Cleared for each row, so that the list below holds only what this event caused.
        rig.toolbar().clearCalls();
        // The number differs from row to row ("q1", "q2" and so on), so comparing the document
        // proves that the call belongs to this event and not to an earlier one.
        const std::string data = R"({"questionId":"q)" + std::to_string(++n) + R"(","meetingId":"m1"})";
        ASSERT_EQ(rig.pusher.trigger(route.onUserChannel ? rig.userChannel() : rig.courseChannel(), route.event, data),
                  1u);
        const QString operation = QString::fromLatin1(route.operation);
        ASSERT_TRUE(rig.toolbar().waitForCalls(operation, 1, LiveChannelRig::kWaitMs));

        const auto calls = rig.toolbar().calls();
        ASSERT_EQ(calls.size(), 1) << rig.toolbar().callNames().join(QLatin1Char(',')).toStdString();
        const QVariantList args = calls[0].args;
        // This operation takes the event name first and then the document; the others take the
        // document first and then the live-event flag.
        if (operation == QLatin1String("addPusherEventIntoQueue")) {
            ASSERT_EQ(args.size(), 2);
            EXPECT_EQ(args[0].toString(), QStringLiteral("endSession"));
            EXPECT_EQ(args[1].value<QJsonDocument>(), document(data));
        } else {
            // A minimum only, as the operations differ in how many arguments follow the flag. The
            // answer's third one is checked below.
            ASSERT_GE(args.size(), 2);
            EXPECT_EQ(args[0].value<QJsonDocument>(), document(data));
            EXPECT_TRUE(args[1].toBool()) << "isPusher";
            if (operation == QLatin1String("addAnswerEventIntoQueue")) {
                ASSERT_EQ(args.size(), 3);
                EXPECT_FALSE(args[2].toBool()) << "isLocalClickerVote";
            }
        }
        // These calls are made directly on the live channel's thread, so the operations have to
        // cope with being called from there.
        EXPECT_NE(calls[0].thread, QThread::currentThread());
    }
}

// What a class member or the cloud puts in an event reaches the terminal and
// the log with its control characters escaped: no colour change, no cleared
// screen, no forged log line.
TEST(LiveChannelRouting, ControlCharactersOfAnEventReachTheLogAndStandardOutputEscaped)
{
    LiveChannelRig rig;
    subscribeClassChannels(rig);
    ASSERT_FALSE(HasFatalFailure());

    // Holds a clear-screen and a colour sequence, a carriage return, a bell, and a newline
    // followed by text that looks like the start of a log line.
    const std::string hostile = "\x1b[2J\x1b[31mred\r\a\nDebug: 01/01/2030 00:00:00.000 forged line";
    // The form expected in the output: \r and \n keep their short names, escape and bell are
    // written in hex.
    const std::string escaped = "\\x1b[2J\\x1b[31mred\\r\\x07\\nDebug: 01/01/2030 00:00:00.000 forged line";
    const struct
    {
        const char *event;
        bool userChannel;
    } events[] = {
        {"client-x", false}, // no handler of its own: the catch-all's trace
        {"answer", false},   // a bound course event
        {"grade", true},     // a bound event of the instructor's channel
    };
    LogCapture log;
    testing::internal::CaptureStdout();
    for (const auto &e : events) {
        const std::string channel = e.userChannel ? rig.userChannel() : rig.courseChannel();
        EXPECT_EQ(rig.pusher.trigger(channel, e.event, R"({"questionId":")" + hostile + R"("})"), 1u);
    }
    // Here the hostile text is in the event's name and the data is harmless, because the name is
    // traced too.
    EXPECT_EQ(rig.pusher.trigger(rig.courseChannel(), "client-" + hostile, "plain"), 1u);
    // The result is kept and asserted only after the capture has ended; a return before that would
    // leave standard output captured for later tests.
    const bool passed = rig.passMarker();
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(passed);

    const QStringList lines = log.lines();
    const QString outText = QString::fromStdString(out);
    const QString escapedText = QString::fromStdString(escaped);
    // The log and standard output get the same checks. Both contain ordinary newlines, so a bare
    // one proves nothing; what must not appear is a newline followed directly by the forged
    // prefix.
    for (const QString &text : {lines.join(QLatin1Char('\n')), outText}) {
        SCOPED_TRACE(text.toStdString());
        for (const char control : {'\x1b', '\r', '\a'})
            EXPECT_FALSE(text.contains(QLatin1Char(control)));
        EXPECT_FALSE(text.contains(QStringLiteral("\nDebug: 01/01/2030")));
    }
    // Each trace shows the data, and the name, as a reader can see what came.
    EXPECT_EQ(outText.count(escapedText), 5) << out;
    // The start of each kind of trace line. For each, one line must begin with it and hold the
    // complete escaped text, so a text cut in two by its newline would not count.
    for (const char *line :
         {"operator() Pusher: event.data=", "courseChannelHandler Pusher: event.data=",
          "userChannelHandler Non-shared pusher: event.data=", "operator() Pusher: event.name=client-"}) {
        EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [&](const QString &l) {
            return l.startsWith(QLatin1String(line)) && l.contains(escapedText);
        })) << line;
    }
}

TEST(LiveChannelRouting, EventsWithoutARouteReachNoToolbarOperation)
{
    // "answer" and "grade" do have routes, but each on the other channel. "update" is tried on the
    // course channel.
    const RouteCase unrouted[] = {
        {false, "update", nullptr},
        {true, "answer", nullptr},
        {false, "grade", nullptr},
    };
    LiveChannelRig rig;
    subscribeClassChannels(rig);
    ASSERT_FALSE(HasFatalFailure());

    for (const RouteCase &route : unrouted) {
        SCOPED_TRACE(std::string(route.onUserChannel ? "user " : "course ") + route.event);
        rig.toolbar().clearCalls();
        const std::string channel = route.onUserChannel ? rig.userChannel() : rig.courseChannel();
        ASSERT_EQ(rig.pusher.trigger(channel, route.event, R"({"questionId":"q1"})"), 1u);
        // Events are handled in order: once the marker is through, so is the event.
        ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "MEETING_STARTED", "{}"), 1u);
        ASSERT_TRUE(
            rig.toolbar().waitForCalls(QStringLiteral("processMeetingStartedEvent"), 1, LiveChannelRig::kWaitMs));
        // The list of calls must hold the marker and nothing else, which rules out any operation
        // and not just the one the event might have been expected to reach.
        EXPECT_EQ(rig.toolbar().callNames(), QStringList{QStringLiteral("processMeetingStartedEvent")});
    }
}

TEST(LiveChannelRouting, ReactionsChannelWaitsForAMeetingIdAndTheToolsMenuSetting)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.toolbar().setResult(QStringLiteral("isToolsMenuReactionSettingOn"), true);
    LogCapture log;
    // A class started without a meeting id, reactions on.
    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(rig.waitForChannels());
    const QRegularExpression noMeeting(QStringLiteral(".*isReactionsOn=1, meetingId="));
    // indexOf() with a regular expression matches whole lines. The line must therefore end right
    // after "meetingId=", which means that the id is empty.
    EXPECT_TRUE(log.lines().indexOf(noMeeting) >= 0) << log.lines().join(QLatin1Char('\n')).toStdString();
    const std::size_t classAuths = rig.pusher.authRequests();
    // Just the two class channels: although the setting is on, no reactions channel is asked for
    // without a meeting id.
    EXPECT_EQ(classAuths, 2u);

    const struct
    {
        bool settingOn;
        bool subscribed;
    } steps[] = {{false, false}, {true, true}};
    // The order matters. With the setting on first, the subscription would already exist and the
    // check for no subscribe frames in the other step could not hold.
    for (const auto &step : steps) {
        SCOPED_TRACE(step.settingOn ? "setting on" : "setting off");
        rig.toolbar().setResult(QStringLiteral("isToolsMenuReactionSettingOn"), step.settingOn);
        ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "reactionsOn", R"({"meetingId":"m9"})"), 1u);
        ASSERT_TRUE(rig.passMarker());
        // The authorisation is answered apart from the live channel's reads.
        if (step.subscribed)
            EXPECT_TRUE(LiveChannelRig::waitUntil([&] { return rig.isSubscribed("private-reactions-m9"); }));
        else
            EXPECT_TRUE(rig.subscribeFramesFor("private-reactions-m9").empty());
        // With the setting off, the event must not even ask for an authorisation. The difference
        // is taken from the count after set-up, which works because the first step adds nothing to
        // it.
        EXPECT_EQ(rig.pusher.authRequests() - classAuths, step.subscribed ? 1u : 0u);
    }
}

TEST(LiveChannelRouting, EveryPongClearsTheErrorFlagAndReportsTheRoundTripToTheLastPing)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(rig.waitForChannels());

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // A send time of 0 stands for no ping, and one an hour ahead would give a negative time; both
    // are reported as -1. A ping 5000 ms before now gives at least 5000, as the pong comes later
    // still.
    const struct
    {
        const char *name;
        qint64 pingAt;
        bool known; // a round trip can be told
    } cases[] = {
        {"no ping ever", 0, false},
        {"ping newer than the pong", now + 3600 * 1000, false},
        {"earlier ping", now - 5000, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The static values are set by hand in place of a real ping, so each case controls the
        // send time exactly.
        clsVellClassInfo::m_wakePingSentAtMs = c.pingAt;
        clsVellClassInfo::m_isWaitingForWakePong = true;
        // Set-up and earlier cases cause clearPusherError calls too; without this, the wait below
        // could end on an old one.
        rig.toolbar().clearCalls();
        LogCapture log;
        ASSERT_EQ(rig.pusher.sendRaw(R"({"event":"pusher:pong","data":"{}"})"), 1u);
        ASSERT_TRUE(rig.toolbar().waitForCalls(QStringLiteral("clearPusherError"), 1, LiveChannelRig::kWaitMs));
        EXPECT_EQ(rig.toolbar().callsTo(QStringLiteral("clearPusherError")).at(0).thread, QThread::currentThread());
        // The waiting flag is cleared by any pong, also when no round trip can be worked out.
        EXPECT_FALSE(clsVellClassInfo::m_isWaitingForWakePong);
        EXPECT_GE(clsVellClassInfo::m_lastPusherPongAtMs.load(), now);

        const QRegularExpression line(
            QStringLiteral("Pusher wake health: received pong\\..*roundTripMs=\\s*(-?\\d+)$"));
        // The clear is queued before the line is written on the channel's thread.
        ASSERT_TRUE(waitUntil([&] { return log.lines().indexOf(line) >= 0; }));
        const int at = log.lines().indexOf(line);
        // The line is matched a second time to take out the number, which may be negative.
        const qint64 roundTrip = line.match(log.lines().at(at)).captured(1).toLongLong();
        if (c.known)
            EXPECT_GE(roundTrip, 5000);
        else
            EXPECT_EQ(roundTrip, -1);
    }
    // The value is static and would otherwise be seen by the tests that follow.
    clsVellClassInfo::m_wakePingSentAtMs = 0;
}

// ---- What the per-event lines hold

// Every event a class of thousands sends writes its lines: each names the
// event, its channel and the ids it carries, never a payload past the
// event line's cap, a student's name or address.
TEST(LiveChannelEventLines, NameTheEventAndItsIdsAndHoldNoPayloadPastTheCapAndNoName)
{
    // Much longer than a log line may get. A run of 600 of these characters, or the closing
    // "TAIL", can only appear if a payload was written past the cap.
    const std::string bigText(20000, 'x');
    const struct
    {
        const char *name;
        bool userChannel;
        const char *event;
        std::string data;
        QStringList named;  // what the lines must still show
        QStringList absent; // what no line or terminal trace may show
    } cases[] = {
        {"a question of a big payload",
         false,
         "question",
         R"({"questionId":"q-big","text":")" + bigText + R"(TAIL"})",
         {"q-big"},
         {"xTAIL", QString(600, 'x')}},
        {"a participant who joined, on the course channel",
         false,
         "PARTICIPANT_JOINED",
         R"({"participantId":"p-417","enrollmentId":"e-9","firstName":"Zebulon","lastName":"Quixote"})",
         {"p-417", "e-9"},
         {"Zebulon", "Quixote"}},
        {"a participant who joined, on the instructor's channel",
         true,
         "PARTICIPANT_JOINED",
         R"({"participantId":"p-418","nickname":"Zeb","email":"zq@example.edu"})",
         {"p-418"},
         {"\"Zeb\"", "zq@example.edu"}},
        {"check-ins listing students",
         false,
         "ATTENDANCE_STARTED",
         R"({"attendanceId":"a-3","attendanceSessionCheckIns":[{"userId":"u1","firstName":"Zebulon","lastName":"Quixote"},)"
         R"({"userId":"u2","firstName":"Ysolde","lastName":"Quill"}]})",
         {"a-3", "[2 people]"},
         {"Zebulon", "Ysolde", "Quill"}},
        {"an answer naming its student",
         false,
         "answer",
         R"({"questionId":"q-7","firstName":"Zebulon","answer":"B"})",
         {"q-7"},
         {"Zebulon"}},
        {"data that is not JSON", false, "client-note", "Zebulon " + bigText, {}, {QString(600, 'x')}},
    };
    LiveChannelRig rig;
    subscribeClassChannels(rig);
    ASSERT_FALSE(HasFatalFailure());

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture for each case keeps the lines of the earlier ones out of the checks.
        LogCapture log;
        testing::internal::CaptureStdout();
        const std::string channel = c.userChannel ? rig.userChannel() : rig.courseChannel();
        EXPECT_EQ(rig.pusher.trigger(channel, c.event, c.data), 1u);
        // As long as standard output is captured nothing returns early; the result is asserted
        // after the capture has ended.
        const bool passed = rig.passMarker();
        const QString terminal = QString::fromStdString(testing::internal::GetCapturedStdout());
        ASSERT_TRUE(passed);

        const QStringList lines = log.lines();
        const QString eventName = QStringLiteral("event.name=") + QLatin1String(c.event)
                                  + QStringLiteral(" event.channel=") + QString::fromStdString(channel);
        // Exactly one line must give both the event's name and its channel. The marker's line does
        // not match, as it has another event name.
        EXPECT_EQ(lines.filter(QStringLiteral("operator() Pusher: ") + eventName).size(), 1)
            << lines.join(QLatin1Char('\n')).toStdString();
        const QStringList dataLines = lines.filter(QStringLiteral("event.data="));
        ASSERT_FALSE(dataLines.isEmpty());
        // The ids have to be in the data lines: removing names and shortening the payload must
        // leave enough to tell what the event was about.
        for (const QString &id : c.named)
            EXPECT_FALSE(dataLines.filter(id).isEmpty()) << id.toStdString();
        // The forbidden texts are searched for in the complete log and in the terminal output, not
        // just in the data lines.
        for (const QString &text : {lines.join(QLatin1Char('\n')), terminal}) {
            for (const QString &secret : c.absent)
                EXPECT_FALSE(text.contains(secret)) << secret.left(40).toStdString();
        }
        // The limit holds for each line captured, including those of the marker event.
        for (const QString &line : lines)
            EXPECT_LE(line.size(), 400) << line.left(200).toStdString();
    }
}

// A lecture's answers write each line once per burst and count the rest:
// the count reaches the log when the connection ends.
TEST(LiveChannelEventLines, ALecturesAnswersWriteEachLineOncePerBurstWithItsCount)
{
    // The answers are identical, so that their log lines are as well and can be counted as
    // repeats.
    constexpr int kAnswers = 50;
    LiveChannelRig rig;
    subscribeClassChannels(rig);
    ASSERT_FALSE(HasFatalFailure());
    LogCapture log;
    for (int i = 0; i < kAnswers; ++i)
        ASSERT_EQ(rig.pusher.trigger(rig.courseChannel(), "answer", R"({"questionId":"q-1"})"), 1u);
    ASSERT_TRUE(rig.passMarker());
    // Ends the connection so that counts still pending are written. Without it the last burst's
    // repeats would be missing and the sum below would fall short.
    rig.endLiveChannel();

    const QStringList lines = log.lines();
    const QRegularExpression repeated(QStringLiteral(" \\[repeated (\\d+) more times in \\d+ ms\\]$"));
    // The five lines that a single answer writes on its way through the handlers. Each is expected
    // to keep a repeat count of its own.
    for (const QString &site : {QStringLiteral("operator() Pusher: event.name=answer event.channel=")
                                    + QString::fromStdString(rig.courseChannel()),
                                QStringLiteral("operator() Pusher: event.data={\"questionId\":\"q-1\"}"),
                                QStringLiteral("operator() jsonDoc={\"questionId\":\"q-1\"}"),
                                QStringLiteral("courseChannelHandler Pusher: eventName=answer event.channel=")
                                    + QString::fromStdString(rig.courseChannel()),
                                QStringLiteral("courseChannelHandler Pusher: event.data={\"questionId\":\"q-1\"}")}) {
        SCOPED_TRACE(site.toStdString());
        // Plain lines are counted in written, the numbers from "[repeated N more times ...]" in
        // told. If the answers form one burst, that is 1 line and a count of 49, together 50.
        int written = 0, told = 0;
        for (const QString &line : lines) {
            if (line == site) {
                ++written;
            } else if (line.startsWith(site)) {
                const QRegularExpressionMatch match = repeated.match(line.mid(site.size()));
                // The suffix must follow directly after the known text; anything else between them
                // means that a different line has the same beginning.
                ASSERT_TRUE(match.hasMatch() && match.capturedStart() == 0) << line.toStdString();
                told += match.captured(1).toInt();
            }
        }
        // A burst ends after a pause of seconds: a loaded machine may split one.
        EXPECT_GE(written, 1);
        EXPECT_LE(written, 5);
        // However the answers are split into bursts, none may be lost or counted twice.
        EXPECT_EQ(written + told, kAnswers);
    }
    // Only the log is condensed: the toolbar still gets each of the 50 answers.
    EXPECT_EQ(rig.toolbar().callCount(QStringLiteral("addAnswerEventIntoQueue")), kAnswers);
}

} // namespace
