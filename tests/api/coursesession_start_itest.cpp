// Starting and resuming a class against the loopback cloud: the exact requests
// of the start-up chain in their order, the signals the dispatcher emits with
// their arguments, the restore steps of a resumed class, the fatal start
// failures (bad replies and the time-out, with a late reply that must not
// carry the chain on), the refusal of a second start while a start-up reply
// is awaited, and a new start after the class ran or ended.

#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "support/CourseSessionRig.h"
#include "api/IToolbarEventSink.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudMeeting.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

// Readable failure output for Qt strings (internal: other files of this suite may have their own).
static void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
// Items are joined without quotes, so an item that itself holds a comma reads like two in a
// failure message.
static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

using testcloud::TestCloudFault;
using testcloud::TestCloudMeeting;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;

// The same limit as kWaitMs in chrono form: the cloud's waits take a duration, the Qt and toolbar
// waits take plain milliseconds.
constexpr std::chrono::milliseconds kWait{kWaitMs};
// After a step that must lead nowhere, this long is given to anything that
// would wrongly follow it (a queued step, its request).
constexpr int kSettleMs = 400;

// Compared word for word with the first and second argument of handleFatalError, so a change of
// the dialog's text has to be made here too.
const char kFatalHeader[] = "Fatal Error";
const char kFatalBody[] = "Unexpected response from server attempting to start class. Returning to course list";

// Comparing parsed arrays makes the checks independent of white space and member order. Text that
// does not parse gives an empty array, so a typing error in a literal shows up as a mismatch with
// the received items, not as a parse error.
QJsonArray arrayOf(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

// Signals of the session, in emission order, each with the start-up stage
// at the moment it was emitted ("name(args)@stage").
struct SignalLog
{
    // One flat list for all signals, so a single comparison checks names, arguments, stages and
    // order together, and an additional signal fails it as well.
    QStringList events;
    // One record shape serves three signals. The records are filled from brace lists in member
    // order, so a member that is moved or inserted here silently shifts the values in attach().
    struct Resumed
    {
        QString activityId;
        int sessionType = -1;
        QJsonObject activity;
        QString classSessionId;
        QJsonArray items;
        // Stays -1 for the confidences signal, which has no such argument; the other two overwrite
        // it with their last argument.
        int extra = -1; // quiz type, or submitted count
    };
    QList<Resumed> questions, confidences, participants;

    // Must run before the session is started, because the first event is already emitted at stage
    // 0. The lambdas keep a pointer to this log, so the log has to stay at its address for as long
    // as the session can emit.
    void attach(clsVellCourseSession *session)
    {
        // The stage is read when the slot runs. The session is its own context object, so signals
        // emitted in its thread call the slot directly and the stage is that of the emission; a
        // queued connection would record whatever stage the chain had reached later.
        auto at = [session](const QString &event) {
            return event + QLatin1Char('@') + QString::number(session->initStage());
        };
        QObject::connect(session, &clsVellCourseSession::on_respondentCountReset, session, [this, at](int type) {
            events << at(QStringLiteral("on_respondentCountReset(%1)").arg(type));
        });
        QObject::connect(session, &clsVellCourseSession::on_gotClassSessionId, session,
                         [this, at](QString id) { events << at(QStringLiteral("on_gotClassSessionId(%1)").arg(id)); });
        QObject::connect(session, &clsVellCourseSession::on_pollQuestionConfirm, session, [this, at](bool ok) {
            events << at(QStringLiteral("on_pollQuestionConfirm(%1)").arg(ok ? "true" : "false"));
        });
        // The items and the submitted count go into a Resumed record, not into the event text,
        // which holds the name and stage only. Tests therefore check the order in events and the
        // arguments in participants.
        QObject::connect(session, &clsVellCourseSession::on_allParticipantsReceivedForResumedClass, session,
                         [this, at](QString id, int type, QJsonObject activity, QString classSessionId,
                                    QJsonArray items, int submitted) {
                             events << at(QStringLiteral("on_allParticipantsReceivedForResumedClass"));
                             participants.append({id, type, activity, classSessionId, items, submitted});
                         });
        // The last integer is the quiz type here, while in the participants signal it is the
        // submitted count. Both land in Resumed::extra, so its meaning depends on the list it is
        // read from.
        QObject::connect(session, &clsVellCourseSession::on_activityAllQuestionsReceivedForResumedClass, session,
                         [this, at](QString id, int type, QJsonObject activity, QString classSessionId,
                                    QJsonArray items, int quizType) {
                             events << at(QStringLiteral("on_activityAllQuestionsReceivedForResumedClass"));
                             questions.append({id, type, activity, classSessionId, items, quizType});
                         });
        QObject::connect(
            session, &clsVellCourseSession::on_activityAllQuestionsConfidencesReceivedForResumedClass, session,
            [this, at](QString id, int type, QJsonObject activity, QString classSessionId, QJsonArray items) {
                events << at(QStringLiteral("on_activityAllQuestionsConfidencesReceivedForResumedClass"));
                confidences.append({id, type, activity, classSessionId, items, -1});
            });
    }
};

// Shared fixture of the cloud tests. A test prepares the meeting in the cloud, creates the session
// with newSession(), starts it and then compares the requests the cloud recorded with the signals
// in the log.
class CourseSessionStart : public ::testing::Test
{
protected:
    // A failed assertion here keeps the test body from running. The request and call lists are
    // cleared last, so whatever the rig did while starting is gone and tests can compare complete
    // lists and exact counts.
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.lastError();
        meetings.install(rig.cloud.router(), rig.cloud.auth());
        rig.cloud.clearRequests();
        rig.toolbar->clearCalls();
    }

    // Returns a session that is configured but not started. The caller can still change time-outs
    // or retry pauses, and calls handleStartCourseSession() itself.
    clsVellCourseSession *newSession(IToolbarEventSink::START_CLASS_t option, const QString &meetingId = {})
    {
        clsVellCourseSession *session = rig.createSession();
        session->setStartClassOption(option, meetingId);
        session->setResumeRestoreDelay(20);
        // Attached before the caller can start the session, otherwise on_respondentCountReset at
        // stage 0 would be missing from the log.
        log.attach(session);
        return session;
    }

    // Turns a route pattern into the concrete path. The course placeholder gets the rig's course
    // id and the others get id; a pattern such as "/a/:courseid/b/:activityid" with id "x" becomes
    // "/a/<course id>/b/x". With the default id, a meeting or activity placeholder is simply
    // removed.
    std::string path(const char *pattern, const std::string &id = {}) const
    {
        std::string p = pattern;
        const std::string course = s(rig.courseId);
        // The search is case-sensitive, so both spellings of the meeting placeholder are listed.
        // Each name is replaced once, at its first occurrence.
        for (const char *name : {":courseid", ":meetingId", ":meetingid", ":activityid"}) {
            const auto at = p.find(name);
            if (at == std::string::npos)
                continue;
            const bool isCourse = std::string(name) == ":courseid";
            p.replace(at, std::string(name).size(), isCourse ? course : id);
        }
        return p;
    }

    std::string joinPath() const { return "/pelvar/v1/facilitator/session/join/" + s(rig.courseId); }

    // The chain ends where the session's web socket opens: its handshake reaches the cloud.
    std::optional<TestCloudRequest> waitForSocketHandshake() const
    {
        // The handshake is recognised by its path alone, so a query string would not matter. If
        // none arrives within kWait the result is empty, and callers must test it before using its
        // sequence.
        const std::string join = joinPath();
        return rig.cloud.waitForRequest([join](const TestCloudRequest &r) { return r.path == join; }, kWait);
    }

    // "METHOD target" of every request the cloud saw, up to and including `last`.
    std::vector<std::string> requestsUpTo(std::uint64_t lastSequence) const
    {
        // Cutting at a sequence number leaves out what the session sends once its socket is open,
        // such as the roster request, so the start-up chain can be compared as an exact list. The
        // target is used and not the path, because the query is part of what is checked.
        std::vector<std::string> out;
        for (const TestCloudRequest &r : rig.cloud.requests()) {
            if (r.sequence <= lastSequence)
                out.push_back(r.method + " " + r.target);
        }
        return out;
    }
    // No sequence number exceeds UINT64_MAX, so nothing is cut off.
    std::vector<std::string> allRequests() const { return requestsUpTo(UINT64_MAX); }

    // Returns as soon as the first call is there and so cannot show that there is no second one.
    // Tests wait kSettleMs afterwards and then call expectFatalErrorShownOnce().
    bool waitForFatalError() const { return rig.toolbar->waitForCalls(QStringLiteral("handleFatalError"), 1, kWaitMs); }

    void expectFatalErrorShownOnce() const
    {
        const auto calls = rig.toolbar->callsTo(QStringLiteral("handleFatalError"));
        // Guards the access to calls[0]. A failed assertion leaves this helper only; the calling
        // test goes on.
        ASSERT_EQ(calls.size(), 1);
        EXPECT_EQ(calls[0].args.value(0).toString(), QLatin1String(kFatalHeader));
        EXPECT_EQ(calls[0].args.value(1).toString(), QLatin1String(kFatalBody));
    }

    // Both header forms carry the token the cloud issued and the client tag.
    // The bearer form (meeting service) accepts JSON and is not signed; the
    // signed form (activity service) carries its date.
    void expectHeaders(const TestCloudRequest &r, bool signedForm) const
    {
        // The checks assume an answered request of the rig's user: reply status 200 and the rig's
        // own bearer token. Requests that were refused, failed by a fault or sent with another
        // token must not be passed in.
        EXPECT_EQ(r.header("Authorization"), "Bearer " + s(rig.bearerToken)) << r.target;
        EXPECT_EQ(r.header("Client-Tag"), s(clsVellConnectionManager::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
        EXPECT_EQ(r.authUserId, s(rig.userId));
        EXPECT_EQ(r.replyStatus, 200) << r.target;
        if (signedForm) {
            EXPECT_TRUE(r.hasHeader("Date")) << r.target;
        } else {
            EXPECT_EQ(r.header("Accept"), "application/json") << r.target;
            EXPECT_FALSE(r.hasHeader("Date")) << r.target;
        }
        // This holds for the POST that starts a meeting as well: it has no body and therefore no
        // Content-Type.
        EXPECT_TRUE(r.body.empty()) << r.target;
        EXPECT_FALSE(r.hasHeader("Content-Type")) << r.target;
    }

    // Searches everything captured so far for each secret the cloud has issued, so it belongs at
    // the end of a test, after the traffic it is meant to cover.
    void expectNoCredentialIn(const LogCapture &capture)
    {
        const QString all = capture.lines().join(QLatin1Char('\n'));
        // Only the number of secrets found is reported. Comparing the strings themselves would
        // print the credentials into the test output.
        int leaked = 0;
        for (const std::string &secret : rig.cloud.auth().issuedSecrets())
            leaked += all.contains(q(secret)) ? 1 : 0;
        EXPECT_EQ(leaked, 0) << "credentials found in the log";
    }

    // The rig must be declared before meetings, whose initialiser reads rig.courseId; members are
    // initialised in declaration order.
    CourseSessionRig rig;
    TestCloudMeeting meetings{s(rig.courseId)};
    SignalLog log;
};

// ---- A new class

TEST_F(CourseSessionStart, NewClassStartsMeetingThenOpensTheSocket)
{
    // A fixed meeting id lets the test follow one value from the cloud's reply through the signal
    // into both id getters.
    TestCloudMeeting::Meeting next;
    next.meetingId = "7d5c2a40-1111-4abc-8def-00000000a001";
    next.meetingType = "CLASS";
    next.name = "Tuesday lecture";
    // Groups are active on purpose: with a resumed poll, active groups refresh the toolbar's
    // count, and the zero expected further down shows that a new class does not do so.
    next.groupsState = "ACTIVE";
    meetings.setNextMeeting(next);

    LogCapture capture;
    clsVellCourseSession *session = newSession(IToolbarEventSink::START_CLASS_NEW);
    session->handleStartCourseSession();

    const auto start = rig.cloud.waitForRequest("POST", TestCloudMeeting::START_MEETING_POST, kWait);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->target, path(TestCloudMeeting::START_MEETING_POST)); // the course id in the path only
    expectHeaders(*start, false);                                         // no body, no Content-Type, not signed

    // The cloud records the request before the session has handled the reply, so the events need a
    // wait of their own.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.events.size() >= 2; }, kWaitMs));
    // The reset comes before any request, while the stage is still 0. The id is announced with the
    // stage still at 1, that is, before the chain moves on.
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("on_respondentCountReset(0)@0"),
                                       QStringLiteral("on_gotClassSessionId(%1)@1").arg(q(next.meetingId))}));
    // For a new class the meeting id from the reply serves as the class session id too.
    EXPECT_EQ(session->meetingId(), q(next.meetingId));
    EXPECT_EQ(session->classSessionId(), q(next.meetingId));
    EXPECT_EQ(session->groupsState(), QStringLiteral("ACTIVE"));
    // A new class restores nothing of a previous one.
    EXPECT_EQ(rig.mainWindow.count(QStringLiteral("handleResumeDesktopTimer")), 0);
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("updatePresentGroupsCount")), 0);

    const auto handshake = waitForSocketHandshake();
    ASSERT_TRUE(handshake) << "the socket was not opened";
    // The list is exact: between the start of a new meeting and the socket there is no attendance,
    // section or activity request.
    EXPECT_EQ(requestsUpTo(handshake->sequence),
              (std::vector<std::string>{"POST " + path(TestCloudMeeting::START_MEETING_POST), "GET " + joinPath()}));
    expectNoCredentialIn(capture);
}

// Runs without the fixture, since the conversion is a static function and needs no cloud. Unknown
// words give 0, the same value as QUICK_START, so the warning is the only sign that a word was not
// recognised.
TEST(CourseSessionQuizType, ExactWordsOnly)
{
    const struct
    {
        const char *text;
        int quizType;
        bool warned;
    } cases[] = {{"PRE_CREATED", 1, false},
                 {"QUICK_START", 0, false},
                 {"quick_start", 0, true},
                 {"pre_created", 0, true},
                 {"", 0, true},
                 {"POLL", 0, true}};
    for (const auto &c : cases) {
        // Created anew for each case, so a warning from an earlier word cannot satisfy or spoil
        // the checks of the next one.
        LogCapture warnings(LogCapture::Warnings);
        EXPECT_EQ(clsVellCourseSession::convertQuizTypeFromStringToInt(QString::fromLatin1(c.text)), c.quizType)
            << c.text;
        EXPECT_EQ(warnings.anyContains(QStringLiteral("Unsupported quiz type ") + QString::fromLatin1(c.text)),
                  c.warned)
            << c.text;
        // Exactly one line for an unknown word and none for a known one; this also catches a
        // warning with a different text.
        EXPECT_EQ(warnings.lines().size(), c.warned ? 1 : 0) << c.text;
    }
}

// ---- A resumed class

struct ResumeCase
{
    // Becomes the test's name suffix in the instantiation below, where gtest accepts only ASCII
    // letters, digits and underscores and requires each name to be unique.
    const char *name;
    enum { None, Poll, Quiz } activity;
    int openAttendances;
};

// gtest finds this through argument-dependent lookup, so it must stay in the namespace of
// ResumeCase. Without it a failing parameter is printed as raw bytes.
void PrintTo(const ResumeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Adds the parameter to the existing fixture through WithParamInterface. TestWithParam would bring
// in a second ::testing::Test base, because CourseSessionStart already has one.
class CourseSessionResume : public CourseSessionStart, public ::testing::WithParamInterface<ResumeCase>
{};

TEST_P(CourseSessionResume, ReloadsTheRunningClassThenOpensTheSocket)
{
    const ResumeCase &c = GetParam();
    const char *questions = R"([{"questionId":"q-1","questionType":1},{"questionId":"q-2","questionType":2}])";
    const char *confidences = R"([{"questionId":"q-1","confidence":{"high":2,"low":1}}])";

    // The class must already be running in the cloud before the session exists, as a resume only
    // reads state and starts no meeting.
    const std::string meetingId = meetings.startMeeting(s(rig.courseId));
    const std::vector<std::string> attendances = meetings.setOpenAttendances(meetingId, c.openAttendances);
    std::string activityId;
    if (c.activity != ResumeCase::None) {
        TestCloudMeeting::Activity activity;
        activity.questionsJson = questions;
        activity.confidencesJson = confidences;
        if (c.activity == ResumeCase::Poll) {
            activity.activityType = "POLL";
            activity.groupsState = "ACTIVE";
        } else {
            activity.activityType = "QUIZ";
            activity.groupsState = "INACTIVE";
            activity.quizType = "PRE_CREATED";
            activity.numberOfQuestions = 2;
            // The 3 is the submitted count, expected back as the last argument of the participants
            // signal.
            activity.aggregates = TestCloudMeeting::Aggregates{3, 2};
        }
        activityId = meetings.setRunningActivity(s(rig.courseId), activity);
    }

    clsVellCourseSession *session = newSession(IToolbarEventSink::START_CLASS_RESUME, q(meetingId));
    session->handleStartCourseSession();

    const auto handshake = waitForSocketHandshake();
    // What the chain did before the socket is checked even when the socket never opened.
    std::vector<std::string> expected{"GET " + path(TestCloudMeeting::ATTENDANCES_GET, meetingId) + "?ended=null",
                                      "GET " + path(TestCloudMeeting::CLASS_SECTIONS_GET)
                                          + "?expandChild=activities&active=1"};
    // Without a running activity the sections answer ends the search, and the chain goes straight
    // from there to the socket.
    if (c.activity != ResumeCase::None) {
        expected.push_back("GET " + path(TestCloudMeeting::ACTIVITIES_GET) + "?active=1&sort=-started");
        expected.push_back("GET " + path(TestCloudMeeting::QUESTIONS_VIEW_GET, activityId));
    }
    // Confidences are asked for a poll only. A quiz goes from its questions directly to the
    // socket.
    if (c.activity == ResumeCase::Poll)
        expected.push_back("GET " + path(TestCloudMeeting::CONFIDENCES_GET, activityId));
    expected.push_back("GET " + joinPath());
    // Without a handshake the limit is UINT64_MAX, so the whole request list is compared and the
    // failure shows how far the chain got.
    EXPECT_EQ(requestsUpTo(handshake ? handshake->sequence : UINT64_MAX), expected);

    // Headers: the meeting service in the bearer form, the activity service signed with the token.
    for (const TestCloudRequest &r : rig.cloud.requests()) {
        // The handshake and everything after it are left out, because expectHeaders() describes
        // the plain start-up requests only.
        if (handshake && r.sequence >= handshake->sequence)
            break;
        // rfind(..., 0) == 0 tests for a prefix. Paths that begin with /v2/ belong to the activity
        // service and must have the signed form.
        expectHeaders(r, r.path.rfind("/v2/", 0) == 0);
    }

    const QString meeting = q(meetingId);
    // A resumed class announces its id at stage 2, where a new class does so at stage 1: the
    // resume begins with the attendances and never passes through the meeting start.
    QStringList events{QStringLiteral("on_respondentCountReset(0)@0"),
                       QStringLiteral("on_gotClassSessionId(%1)@2").arg(meeting)};
    // For a quiz the participants are announced one stage before the questions, so a receiver
    // cannot count on having the questions by then.
    if (c.activity == ResumeCase::Quiz)
        events << QStringLiteral("on_allParticipantsReceivedForResumedClass@4");
    if (c.activity != ResumeCase::None)
        events << QStringLiteral("on_activityAllQuestionsReceivedForResumedClass@5");
    if (c.activity == ResumeCase::Poll)
        events << QStringLiteral("on_activityAllQuestionsConfidencesReceivedForResumedClass@6");
    EXPECT_EQ(log.events, events);

    EXPECT_EQ(session->meetingId(), meeting);
    EXPECT_EQ(session->classSessionId(), meeting);
    // One open attendance is taken; two leave the id as it was.
    EXPECT_EQ(session->attendanceId(), c.openAttendances == 1 ? q(attendances.at(0)) : QString());
    EXPECT_EQ(session->activityId(), q(activityId));
    // A quiz has the same id as its activity; after a poll or without an activity the quiz id
    // stays empty.
    EXPECT_EQ(session->quizId(), c.activity == ResumeCase::Quiz ? q(activityId) : QString());

    // A resumed quiz is reported as session type 3 and a resumed poll as 2. Without an activity
    // the value is not used.
    const int sessionType = c.activity == ResumeCase::Quiz ? 3 : 2;
    if (c.activity != ResumeCase::None) {
        ASSERT_EQ(log.questions.size(), 1);
        const auto &got = log.questions[0];
        EXPECT_EQ(got.activityId, q(activityId));
        EXPECT_EQ(got.sessionType, sessionType);
        EXPECT_EQ(got.activity.value("activityId").toString(), q(activityId)); // the stage-4 activity
        EXPECT_EQ(got.classSessionId, meeting);
        EXPECT_EQ(got.items, arrayOf(questions));
        // The quiz type went through the conversion tested above: PRE_CREATED gives 1. A poll
        // reports 0.
        EXPECT_EQ(got.extra, c.activity == ResumeCase::Quiz ? 1 : 0); // PRE_CREATED
    }
    if (c.activity == ResumeCase::Poll) {
        ASSERT_EQ(log.confidences.size(), 1);
        EXPECT_EQ(log.confidences[0].activityId, q(activityId));
        EXPECT_EQ(log.confidences[0].sessionType, 2);
        EXPECT_EQ(log.confidences[0].classSessionId, meeting);
        EXPECT_EQ(log.confidences[0].items, arrayOf(confidences));
    }
    if (c.activity == ResumeCase::Quiz) {
        ASSERT_EQ(log.participants.size(), 1);
        EXPECT_EQ(log.participants[0].activityId, q(activityId));
        EXPECT_EQ(log.participants[0].sessionType, 3);
        // The signal comes without participants at this point; only the submitted count is filled
        // in.
        EXPECT_TRUE(log.participants[0].items.isEmpty());
        EXPECT_EQ(log.participants[0].extra, 3); // totalSubmitted
    }

    // The desktop timer and the reactions come back in every case.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.mainWindow.count(QStringLiteral("handleResumeDesktopTimer")) == 1; },
                                kWaitMs));
    EXPECT_TRUE(rig.toolbar->waitForCalls(QStringLiteral("handleResumeReactions"), 1, kWaitMs));
    // Active groups refresh the toolbar's count once.
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("updatePresentGroupsCount")),
              c.activity == ResumeCase::Poll ? 1 : 0);
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("handleFatalError")), 0);

    ASSERT_TRUE(handshake) << "the socket was not opened";
}

// The four cases cover the ways through the chain: the short one without an activity, the full one
// for a poll, the one without confidences for a quiz, and the attendance answer that is ambiguous.
INSTANTIATE_TEST_SUITE_P(Cases, CourseSessionResume,
                         ::testing::Values(ResumeCase{"NoActivity", ResumeCase::None, 1},
                                           ResumeCase{"RunningPoll", ResumeCase::Poll, 1},
                                           ResumeCase{"RunningQuiz", ResumeCase::Quiz, 1},
                                           ResumeCase{"TwoOpenAttendances", ResumeCase::None, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// A resume answer that failed, came too late or is not what its stage asked
// for is no "nothing running": the stage asks again, and the running poll
// with its questions and confidences is still loaded before the socket opens.
TEST_F(CourseSessionStart, AFailedResumeAnswerIsAskedAgainAndThePollStillLoads)
{
    const char *questions = R"([{"questionId":"q-1","questionType":1}])";
    const char *confidences = R"([{"questionId":"q-1","confidence":{"high":1}}])";
    const std::string error = TestCloudMeeting::errorDocument("SERVER_ERROR", "the activity service failed");
    struct Case
    {
        const char *name;
        const char *route;
        TestCloudFault fault;
    };
    // Each entry breaks one answer of the resume chain. Besides error statuses there are answers
    // with status 200 that are still unusable: an object where a list is expected, or text that is
    // not JSON. Taken at face value, those could pass for "nothing running".
    const std::vector<Case> cases = {
        {"sections 500", TestCloudMeeting::CLASS_SECTIONS_GET, TestCloudFault::withStatus(500, error)},
        {"sections not a list", TestCloudMeeting::CLASS_SECTIONS_GET,
         TestCloudFault::withStatus(200, R"({"sections":[{"activities":[{"_id":"a"}]}]})")},
        {"sections past the time-out", TestCloudMeeting::CLASS_SECTIONS_GET,
         TestCloudFault::delayed(std::chrono::milliseconds(2000))},
        {"activities 503", TestCloudMeeting::ACTIVITIES_GET, TestCloudFault::withStatus(503)},
        {"questions view 500", TestCloudMeeting::QUESTIONS_VIEW_GET, TestCloudFault::withStatus(500, error)},
        {"questions view a page", TestCloudMeeting::QUESTIONS_VIEW_GET, TestCloudFault::malformedBody("<html>")},
        {"confidences 500 with an error", TestCloudMeeting::CONFIDENCES_GET, TestCloudFault::withStatus(500, error)},
        {"confidences an object with members", TestCloudMeeting::CONFIDENCES_GET,
         TestCloudFault::withStatus(200, R"({"confidences":[{"questionId":"q-1"}]})")},
        {"confidences not JSON", TestCloudMeeting::CONFIDENCES_GET, TestCloudFault::malformedBody("not json")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one cloud, toolbar and main window, so what the previous case left
        // behind is removed before the new one is set up.
        rig.cloud.clearRequests();
        rig.mainWindow.calls.clear();
        rig.toolbar->clearCalls();
        // Assigning empties the log but keeps its address, which is what the lambdas of attach()
        // hold.
        log = SignalLog();
        const std::string meetingId = meetings.startMeeting(s(rig.courseId));
        meetings.setOpenAttendances(meetingId, 1);
        TestCloudMeeting::Activity poll;
        poll.activityType = "POLL";
        poll.questionsJson = questions;
        poll.confidencesJson = confidences;
        const std::string activityId = meetings.setRunningActivity(s(rig.courseId), poll);
        // A queued fault is used up by one request, so the repeated request gets the ordinary
        // answer. setFault(), used in the next test, stays in force.
        rig.cloud.queueFault("GET", c.route, c.fault);

        // Deleted at the end of each round, so that an old session can neither send requests nor
        // write to the log while the next case runs.
        std::unique_ptr<clsVellCourseSession> session(newSession(IToolbarEventSink::START_CLASS_RESUME, q(meetingId)));
        // Shorter than the 2000 ms of the delayed sections answer, so that request is given up and
        // asked again after about half a second, well before its reply would arrive.
        session->setTransferTimeout(500);
        session->setResumeStageRetryPause(20);
        session->handleStartCourseSession();
        const auto handshake = waitForSocketHandshake();
        ASSERT_TRUE(handshake) << "the socket was not opened";

        std::vector<std::string> expected{"GET " + path(TestCloudMeeting::ATTENDANCES_GET, meetingId) + "?ended=null",
                                          "GET " + path(TestCloudMeeting::CLASS_SECTIONS_GET)
                                              + "?expandChild=activities&active=1",
                                          "GET " + path(TestCloudMeeting::ACTIVITIES_GET) + "?active=1&sort=-started",
                                          "GET " + path(TestCloudMeeting::QUESTIONS_VIEW_GET, activityId),
                                          "GET " + path(TestCloudMeeting::CONFIDENCES_GET, activityId)};
        // Rebuilds the path of the request that fails, without its query. The == compares
        // addresses and not text, so a route in the table has to be the TestCloudMeeting constant
        // itself. Sections and activities need no id; the other two routes take the activity's.
        const std::string failed = "GET "
                                   + path(c.route, c.route == TestCloudMeeting::CLASS_SECTIONS_GET
                                                           || c.route == TestCloudMeeting::ACTIVITIES_GET
                                                       ? std::string()
                                                       : activityId);
        // Matched by prefix, because the expected entries may carry a query that the rebuilt path
        // does not have.
        const auto again = std::find_if(expected.begin(), expected.end(),
                                        [&](const std::string &r) { return r.rfind(failed, 0) == 0; });
        ASSERT_NE(again, expected.end());
        // Puts a copy directly in front of the original. For a failing sections request the list
        // becomes attendances, sections, sections, activities, questions, confidences: the stage
        // repeats its own request and nothing before it. The iterator is invalid afterwards.
        expected.insert(again, *again);
        expected.push_back("GET " + joinPath());
        EXPECT_EQ(requestsUpTo(handshake->sequence), expected);

        ASSERT_EQ(log.questions.size(), 1);
        EXPECT_EQ(log.questions[0].activityId, q(activityId));
        // The questions arrive once and complete, although one of the stages had to be asked
        // twice.
        EXPECT_EQ(log.questions[0].items, arrayOf(questions));
        ASSERT_EQ(log.confidences.size(), 1);
        EXPECT_EQ(log.confidences[0].items, arrayOf(confidences));
        EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("handleFatalError")), 0);
        // The roster request follows the socket; it must not land among the
        // next case's requests.
        EXPECT_TRUE(waitUntil([&] {
            for (const std::string &request : allRequests()) {
                if (request.find("/attendance/info/") != std::string::npos)
                    return true;
            }
            return false;
        })) << "no roster request";
    }
}

// A resume stage that keeps failing is asked again twice, then left to the
// instructor: without a dialog to ask with, the start fails as a failed
// start does, and the chain goes no further.
TEST_F(CourseSessionStart, AResumeStageThatKeepsFailingEndsAsAFailedStart)
{
    const std::string meetingId = meetings.startMeeting(s(rig.courseId));
    meetings.setOpenAttendances(meetingId, 1);
    TestCloudMeeting::Activity poll;
    meetings.setRunningActivity(s(rig.courseId), poll);
    // Applies to each request for this route, so the retries fail in the same way as the first
    // attempt.
    rig.cloud.setFault("GET", TestCloudMeeting::QUESTIONS_VIEW_GET, TestCloudFault::withStatus(500));

    clsVellCourseSession *session = newSession(IToolbarEventSink::START_CLASS_RESUME, q(meetingId));
    session->setResumeStageRetryPause(20);
    session->handleStartCourseSession();
    ASSERT_TRUE(waitForFatalError());
    // Gives a chain that wrongly continues after the error the time to send its next request or to
    // show a second dialog.
    QTest::qWait(kSettleMs);
    expectFatalErrorShownOnce();
    // The first request plus the quiet retries. Fewer would mean that the stage gave up early,
    // more that the fatal error did not stop it.
    EXPECT_EQ(rig.cloud.requests("GET", TestCloudMeeting::QUESTIONS_VIEW_GET).size(),
              std::size_t(1 + clsVellCourseSession::RESUME_STAGE_QUIET_RETRIES));
    EXPECT_TRUE(rig.cloud.requests("GET", TestCloudMeeting::CONFIDENCES_GET).empty());
    EXPECT_TRUE(log.questions.isEmpty());
    for (const TestCloudRequest &r : rig.cloud.requests())
        EXPECT_NE(r.path, joinPath()) << "the socket was opened";
}

// A start-up request sent again while its reply is pending drops that reply:
// arriving late, it would be read by whatever stage the chain has reached.
TEST_F(CourseSessionStart, RepeatedStageRequestDropsThePendingReply)
{
    const std::string meetingId = meetings.startMeeting(s(rig.courseId));
    meetings.setOpenAttendances(meetingId, 1);
    TestCloudMeeting::Activity poll;
    const std::string activityId = meetings.setRunningActivity(s(rig.courseId), poll);
    // Only the first sections request is delayed. The repeated one is answered at once and
    // overtakes it, which creates the late reply this test is about.
    rig.cloud.queueFault("GET", TestCloudMeeting::CLASS_SECTIONS_GET,
                         TestCloudFault::delayed(std::chrono::milliseconds(1000)));

    clsVellCourseSession *session = newSession(IToolbarEventSink::START_CLASS_RESUME, q(meetingId));
    session->handleStartCourseSession();
    // The first request must have reached the cloud before it is repeated; otherwise no reply
    // would be pending that could be dropped.
    ASSERT_TRUE(rig.cloud.waitForRequest("GET", TestCloudMeeting::CLASS_SECTIONS_GET, kWait));
    // Calls the step of stage 3 directly, not a second start, which would be refused while the
    // reply is awaited.
    session->handleSendClassActivityStatusRequest();

    const auto handshake = waitForSocketHandshake();
    // Well past the moment the first, delayed reply has been answered.
    QTest::qWait(2000);
    const std::string sections =
        "GET " + path(TestCloudMeeting::CLASS_SECTIONS_GET) + "?expandChild=activities&active=1";
    ASSERT_TRUE(handshake) << "the socket was not opened";
    // Sections appear twice because the step was called twice; each later request appears once, so
    // one reply alone carried the chain on.
    EXPECT_EQ(
        requestsUpTo(handshake->sequence),
        (std::vector<std::string>{"GET " + path(TestCloudMeeting::ATTENDANCES_GET, meetingId) + "?ended=null", sections,
                                  sections, "GET " + path(TestCloudMeeting::ACTIVITIES_GET) + "?active=1&sort=-started",
                                  "GET " + path(TestCloudMeeting::QUESTIONS_VIEW_GET, activityId),
                                  "GET " + path(TestCloudMeeting::CONFIDENCES_GET, activityId), "GET " + joinPath()}));
    // Nothing of the chain after the socket (what the socket itself sends is its own).
    EXPECT_EQ(rig.cloud.requests("GET", TestCloudMeeting::CLASS_SECTIONS_GET).size(), 2u);
    for (const char *route :
         {TestCloudMeeting::ACTIVITIES_GET, TestCloudMeeting::QUESTIONS_VIEW_GET, TestCloudMeeting::CONFIDENCES_GET})
        EXPECT_EQ(rig.cloud.requests("GET", route).size(), 1u) << route;
    EXPECT_EQ(log.events.count(QStringLiteral("on_activityAllQuestionsConfidencesReceivedForResumedClass@6")), 1);
    // A second pass through the end of the chain would bring the timer back twice.
    EXPECT_EQ(rig.mainWindow.count(QStringLiteral("handleResumeDesktopTimer")), 1);
}

// ---- Fatal start failures

struct FailureCase
{
    // The flag resume selects the first request of the chain that is to fail: the attendances for
    // a resumed class, the meeting start for a new one. The reply selects how it fails.
    const char *name;
    bool resume;
    enum { EmptyBody, ErrorObject200, ErrorObject500, NoMeeting200, Page200 } reply;
};

void PrintTo(const FailureCase &c, std::ostream *os)
{
    *os << c.name;
}

class CourseSessionStartFailure : public CourseSessionStart, public ::testing::WithParamInterface<FailureCase>
{};

TEST_P(CourseSessionStartFailure, ShowsTheFatalErrorAndGoesNoFurther)
{
    const FailureCase &c = GetParam();
    const std::string meetingId = meetings.startMeeting(s(rig.courseId));
    meetings.setOpenAttendances(meetingId, 1);
    // In both variants the fault hits the very first request, which is why exactly one request is
    // expected at the end.
    const char *method = c.resume ? "GET" : "POST";
    const char *route = c.resume ? TestCloudMeeting::ATTENDANCES_GET : TestCloudMeeting::START_MEETING_POST;
    const std::string error = TestCloudMeeting::errorDocument("MEETING_FAILED", "the meeting service failed");
    switch (c.reply) {
    case FailureCase::EmptyBody:
        rig.cloud.queueFault(method, route, TestCloudFault::emptyBody());
        break;
    case FailureCase::ErrorObject200:
        rig.cloud.queueReply(method, route, TestCloudReply::json(200, error));
        break;
    case FailureCase::ErrorObject500:
        rig.cloud.queueFault(method, route, TestCloudFault::withStatus(500, error));
        break;
    case FailureCase::NoMeeting200:
        rig.cloud.queueReply(method, route, TestCloudReply::json(200, "{}"));
        break;
    case FailureCase::Page200:
        rig.cloud.queueReply(method, route, TestCloudReply::text(200, "<html><body>Service Unavailable</body></html>"));
        break;
    }

    clsVellCourseSession *session =
        newSession(c.resume ? IToolbarEventSink::START_CLASS_RESUME : IToolbarEventSink::START_CLASS_NEW, q(meetingId));
    session->handleStartCourseSession();

    ASSERT_TRUE(waitForFatalError());
    QTest::qWait(kSettleMs);
    expectFatalErrorShownOnce();
    // The stage stays at that of the failed request: 2 for the attendances, 1 for the meeting
    // start. It does not go back to 0, and that is what blocks the second start below.
    const int stage = c.resume ? 2 : 1;
    // One "started successfully: false" in every case: from the error object, or for the empty reply.
    EXPECT_EQ(log.events, (QStringList{QStringLiteral("on_respondentCountReset(0)@0"),
                                       QStringLiteral("on_pollQuestionConfirm(false)@%1").arg(stage)}));
    EXPECT_EQ(session->initStage(), stage);
    EXPECT_EQ(session->classSessionId(), QString());
    // No next request and no socket.
    ASSERT_EQ(allRequests().size(), 1u);
    EXPECT_EQ(rig.cloud.requests()[0].route, std::string(method) + " " + route);

    // The stage stays: a second start is refused.
    session->handleStartCourseSession();
    QTest::qWait(kSettleMs);
    EXPECT_EQ(allRequests().size(), 1u);
    // Still two events: the refused start returns before even the respondent count is reset.
    EXPECT_EQ(log.events.size(), 2);
}

// The answer without a meeting and the HTML page are run for a new start only; the other three
// replies are run for both.
INSTANTIATE_TEST_SUITE_P(Cases, CourseSessionStartFailure,
                         ::testing::Values(FailureCase{"StartEmpty200", false, FailureCase::EmptyBody},
                                           FailureCase{"StartErrorObject200", false, FailureCase::ErrorObject200},
                                           FailureCase{"StartErrorObject500", false, FailureCase::ErrorObject500},
                                           // A start answer without a meeting is no started class.
                                           FailureCase{"StartNoMeeting200", false, FailureCase::NoMeeting200},
                                           FailureCase{"StartPage200", false, FailureCase::Page200},
                                           FailureCase{"ResumeEmpty200", true, FailureCase::EmptyBody},
                                           FailureCase{"ResumeErrorObject200", true, FailureCase::ErrorObject200},
                                           FailureCase{"ResumeErrorObject500", true, FailureCase::ErrorObject500}),
                         [](const auto &info) { return std::string(info.param.name); });

// The parameter is true for a resumed class and false for a new one.
class CourseSessionStartTimeout : public CourseSessionStart, public ::testing::WithParamInterface<bool>
{};

TEST_P(CourseSessionStartTimeout, LateReplyAfterTheFatalTimeoutDoesNothing)
{
    const bool resume = GetParam();
    const std::string meetingId = meetings.startMeeting(s(rig.courseId));
    meetings.setOpenAttendances(meetingId, 1);
    const char *method = resume ? "GET" : "POST";
    const char *route = resume ? TestCloudMeeting::ATTENDANCES_GET : TestCloudMeeting::START_MEETING_POST;
    // The ordinary reply, well after the shortened time-out.
    rig.cloud.queueFault(method, route, TestCloudFault::delayed(std::chrono::milliseconds(1500)));

    LogCapture capture(LogCapture::Typed);
    clsVellCourseSession *session =
        newSession(resume ? IToolbarEventSink::START_CLASS_RESUME : IToolbarEventSink::START_CLASS_NEW, q(meetingId));
    // The time-out of 100 ms runs out long before the reply at 1500 ms. The request itself has to
    // stay open beyond it, because the test needs the late reply to arrive.
    session->setNetworkRequestTimeout(100);
    session->handleStartCourseSession();

    ASSERT_TRUE(waitForFatalError());
    expectFatalErrorShownOnce();
    EXPECT_TRUE(capture.anyContains(QStringLiteral("Critical error: timed out, class not started")));

    // The late reply arrives: it is dropped with a log line, or it wrongly carries the chain on.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Ends the wait on the right outcome or on a sign of the wrong one, a further event or
            // request. A chain that wrongly goes on is thus noticed at once, and the checks that
            // follow tell the two apart.
            return capture.anyContains(QStringLiteral("late reply after the start timed out")) || log.events.size() > 1
                   || allRequests().size() > 1;
        },
        kWaitMs));
    QTest::qWait(kSettleMs);
    EXPECT_TRUE(capture.anyContains(QStringLiteral("late reply after the start timed out")));
    expectFatalErrorShownOnce();
    // A time-out leaves only the reset in the log. Unlike a bad reply it emits no
    // on_pollQuestionConfirm(false), not even when the late reply comes in.
    EXPECT_EQ(log.events, QStringList{QStringLiteral("on_respondentCountReset(0)@0")});
    EXPECT_EQ(session->classSessionId(), QString());
    // In the resume variant the late reply holds one open attendance, which would have been taken
    // over had the reply been read.
    EXPECT_EQ(session->attendanceId(), QString());
    ASSERT_EQ(allRequests().size(), 1u) << "a request followed the late reply";
    EXPECT_EQ(rig.cloud.requests()[0].route, std::string(method) + " " + route);
    expectNoCredentialIn(capture);
}

INSTANTIATE_TEST_SUITE_P(Cases, CourseSessionStartTimeout, ::testing::Values(false, true),
                         [](const auto &info) { return std::string(info.param ? "Resume" : "Start"); });

// ---- The page's token

// The start goes out only with a token, and a start the cloud refuses for its
// token goes out once more with the one the page holds by then.
struct TokenCase
{
    // The values in the instantiation are positional: two flags for resume and for the held token,
    // then the page's token, the expected number of starts and the outcome.
    const char *name;
    bool resume;
    bool heldTokenRevoked; // else no token held at all
    enum { Fresh, SameAsHeld, None } pageToken;
    int starts;       // start requests the cloud sees
    bool classStarts; // else the fatal error
};

void PrintTo(const TokenCase &c, std::ostream *os)
{
    *os << c.name;
}

class CourseSessionStartToken : public CourseSessionStart, public ::testing::WithParamInterface<TokenCase>
{};

// The held token is what the session starts with and the page token is what a renewal can offer.
// Five cases combine them: a refused token replaced by a newer one, for a new and a resumed class,
// the same refused token offered again, no token until the page has one, and none at all.
TEST_P(CourseSessionStartToken, GoesOutOnlyWithAPageTokenAndOnceMoreAfterARefusal)
{
    const TokenCase &c = GetParam();
    const std::string meetingId = meetings.startMeeting(s(rig.courseId));
    meetings.setOpenAttendances(meetingId, 1);
    const char *method = c.resume ? "GET" : "POST";
    const char *route = c.resume ? TestCloudMeeting::ATTENDANCES_GET : TestCloudMeeting::START_MEETING_POST;
    const QString fresh = q(rig.cloud.auth().issueBearerToken(s(rig.userId)));
    QString held;
    if (c.heldTokenRevoked) {
        held = q(rig.cloud.auth().issueBearerToken(s(rig.userId)));
        // Issued and then revoked, so the token is well formed and the cloud still answers it with
        // 401.
        rig.cloud.auth().revokeBearerToken(s(held));
    }
    rig.mainWindow.m_webLoginAccessToken = held;
    rig.mainWindow.pageToken =
        c.pageToken == TokenCase::Fresh ? fresh : (c.pageToken == TokenCase::SameAsHeld ? held : QString());

    clsVellCourseSession *session =
        newSession(c.resume ? IToolbarEventSink::START_CLASS_RESUME : IToolbarEventSink::START_CLASS_NEW, q(meetingId));
    session->handleStartCourseSession();

    if (c.classStarts) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !session->classSessionId().isEmpty(); }, kWaitMs));
    } else {
        ASSERT_TRUE(waitForFatalError());
    }
    // Leaves time for a surplus start request, so that a third attempt in the refused cases would
    // be counted.
    QTest::qWait(kSettleMs);
    const auto starts = rig.cloud.requests(method, route);
    ASSERT_EQ(int(starts.size()), c.starts);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const bool last = i + 1 == starts.size();
        // All starts but the last must have been refused, and the last is accepted only if the
        // class starts. The newer page token gives 401 then 200, the same token twice gives 401
        // and 401, and with no token at all the loop has nothing to check.
        EXPECT_EQ(starts[i].replyStatus, last && c.classStarts ? 200 : 401) << i;
        if (last && c.classStarts) {
            // Written as a plain condition, so a failure prints the message and not the two
            // tokens.
            EXPECT_TRUE(starts[i].header("Authorization") == "Bearer " + s(fresh)) << "not the page's token";
        }
    }
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("handleFatalError")), c.classStarts ? 0 : 1);
    // One renewal in each case, also when the first start was refused: the repeated start does not
    // ask the page a second time.
    EXPECT_EQ(rig.mainWindow.count(QStringLiteral("renewWebLoginAccessToken")), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CourseSessionStartToken,
    ::testing::Values(TokenCase{"RefusedThenThePagesNewer", false, true, TokenCase::Fresh, 2, true},
                      TokenCase{"ResumeRefusedThenThePagesNewer", true, true, TokenCase::Fresh, 2, true},
                      TokenCase{"RefusedTwice", false, true, TokenCase::SameAsHeld, 2, false},
                      TokenCase{"NoneUntilThePageHasOne", false, false, TokenCase::Fresh, 1, true},
                      TokenCase{"NoneAtAll", false, false, TokenCase::None, 0, false}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- A second start while a start-up reply is awaited

struct AwaitedCase
{
    // Ties a start-up stage to the request whose reply it awaits. The instantiation below is thus
    // also the map of the chain: stage 1 for a new class, stages 2 to 6 for a resumed one.
    const char *name;
    int stage;
    const char *method;
    const char *route;
};

void PrintTo(const AwaitedCase &c, std::ostream *os)
{
    *os << c.name;
}

class CourseSessionStartRefused : public CourseSessionStart, public ::testing::WithParamInterface<AwaitedCase>
{};

TEST_P(CourseSessionStartRefused, SendsNothingWhileAReplyIsAwaited)
{
    const AwaitedCase &c = GetParam();
    const std::string meetingId = meetings.startMeeting(s(rig.courseId));
    meetings.setOpenAttendances(meetingId, 1);
    // A running poll is needed because only a poll passes through all the resume stages; a quiz
    // would never get to stage 6.
    TestCloudMeeting::Activity poll;
    poll.activityType = "POLL";
    meetings.setRunningActivity(s(rig.courseId), poll);
    // The awaited reply never completes.
    rig.cloud.setFault(c.method, c.route, TestCloudFault::stalledBody());

    // Stage 1 exists only for a new class; all later stages are reached by a resume.
    clsVellCourseSession *session = newSession(
        c.stage == 1 ? IToolbarEventSink::START_CLASS_NEW : IToolbarEventSink::START_CLASS_RESUME, q(meetingId));
    session->handleStartCourseSession();
    ASSERT_TRUE(rig.cloud.waitForRequest(c.method, c.route, kWait));
    // The request has gone out and its reply is pending, so the stage must already be that of the
    // awaited reply.
    ASSERT_EQ(session->initStage(), c.stage);
    // Taken as a baseline, since the number of requests and events before the second start differs
    // from stage to stage.
    const std::size_t sent = allRequests().size();
    const QStringList events = log.events;

    // Begins after the first start, so the expected log line can only come from the second one.
    LogCapture capture(LogCapture::Typed);
    session->handleStartCourseSession();
    QTest::qWait(kSettleMs);
    EXPECT_EQ(allRequests().size(), sent);
    EXPECT_EQ(log.events, events); // no reset, no class session id
    EXPECT_EQ(session->initStage(), c.stage);
    EXPECT_TRUE(capture.anyContains(QStringLiteral("waiting for reply, stage: %1").arg(c.stage)));
}

INSTANTIATE_TEST_SUITE_P(Cases, CourseSessionStartRefused,
                         ::testing::Values(AwaitedCase{"Stage1", 1, "POST", TestCloudMeeting::START_MEETING_POST},
                                           AwaitedCase{"Stage2", 2, "GET", TestCloudMeeting::ATTENDANCES_GET},
                                           AwaitedCase{"Stage3", 3, "GET", TestCloudMeeting::CLASS_SECTIONS_GET},
                                           AwaitedCase{"Stage4", 4, "GET", TestCloudMeeting::ACTIVITIES_GET},
                                           AwaitedCase{"Stage5", 5, "GET", TestCloudMeeting::QUESTIONS_VIEW_GET},
                                           AwaitedCase{"Stage6", 6, "GET", TestCloudMeeting::CONFIDENCES_GET}),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- A new start once the class ran (stage 9) or was ended (stage 10)

class CourseSessionRestart : public CourseSessionStart, public ::testing::WithParamInterface<int>
{};

TEST_P(CourseSessionRestart, StartsANewMeeting)
{
    const int stage = GetParam();
    clsVellCourseSession *session = newSession(IToolbarEventSink::START_CLASS_NEW);
    session->handleStartCourseSession();
    ASSERT_TRUE(waitForSocketHandshake()) << "the socket was not opened";
    const QString first = session->meetingId();
    ASSERT_FALSE(first.isEmpty());
    // The handshake reaches the cloud before the session knows that it is connected. Closing
    // earlier would test a different stage from the one intended.
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->initStage() == clsVellCourseSession::INIT_COMPLETED; }, kWaitMs))
        << "the socket did not connect";

    if (stage == clsVellCourseSession::INIT_COMPLETED) {
        // The class stops locally.
        session->onHandleCloseCourseSession();
    } else {
        // Ended from the resume decision: its reply tells the toolbar to start anew,
        // which is when a new start may go out (a reply is read by the stage it finds).
        session->onHandleCloseCourseSession();
        // Called after the local close, with the id kept in first. The session is at stage 10 once
        // the cloud has answered.
        session->handleEndClassUnifiedSession(false, true, first);
        ASSERT_TRUE(rig.cloud.waitForRequest("POST", TestCloudMeeting::END_MEETING_POST, kWait));
        ASSERT_TRUE(rig.toolbar->waitForCalls(QStringLiteral("handleDecidedClassResume"), 1, kWaitMs));
        EXPECT_TRUE(meetings.meeting(s(first))->ended);
    }
    // Closing leaves the stage at 9 and ending sets it to 10, with session state 0 in both. From
    // here on the new start is the same for either case.
    ASSERT_EQ(session->initStage(), stage);
    ASSERT_EQ(session->sessionState(), 0);

    session->handleStartCourseSession();
    // The cloud now knows two meetings, so the restart did create a new one and did not pick up
    // the first.
    ASSERT_TRUE(QTest::qWaitFor([&] { return meetings.meetings().size() == 2; }, kWaitMs));
    const QString second = q(meetings.meetings().back().meetingId);
    ASSERT_TRUE(QTest::qWaitFor([&] { return session->classSessionId() == second; }, kWaitMs));
    EXPECT_NE(second, first);
    // The log covers both runs. The first reset was recorded at stage 0, so the one at stage 9 or
    // 10 belongs to the restart, which begins without returning to 0 first.
    EXPECT_EQ(log.events.count(QStringLiteral("on_respondentCountReset(0)@%1").arg(stage)), 1);
    EXPECT_EQ(log.events.last(), QStringLiteral("on_gotClassSessionId(%1)@1").arg(second));
}

// The enumerators are cast to int because the fixture's parameter is an int.
INSTANTIATE_TEST_SUITE_P(Stages, CourseSessionRestart,
                         ::testing::Values(int(clsVellCourseSession::INIT_COMPLETED),
                                           int(clsVellCourseSession::INIT_END_CLASS)),
                         [](const auto &info) {
                             // The 9 has to match INIT_COMPLETED. If that value changed, both
                             // cases could get the same name, which gtest rejects.
                             return info.param == 9 ? std::string("AfterSocketConnected")
                                                    : std::string("AfterClassEnded");
                         });

} // namespace
