// The toolbars' session-message dispatch: both roads (session frames and
// named live-channel events) through the one table of message kinds.

#include "RecordingLiveEventTarget.h"
#include "support/LogCapture.h"
#include "support/testcloud/TestCloudSessionSocket.h"
#include "ui/toolbar/ToolbarLiveEventDispatch.h"
#include "util/OutsideText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QByteArray dispatchTestFrame(const QStringList &resources, const char *body)
{
    std::vector<std::string> names;
    for (const QString &r : resources)
        names.push_back(r.toStdString());
    return QByteArray::fromStdString(testcloud::TestCloudSessionSocket::message(names, body));
}

QJsonDocument dispatchTestJson(const char *text)
{
    return QJsonDocument::fromJson(QByteArray(text));
}

struct FrameCase
{
    const char *name;
    QStringList resources;
    const char *body;
    QStringList expectedCalls;
    const char *expectedLog; // a line that must have been written, or null
};

class ToolbarLiveDispatchFrames : public ::testing::TestWithParam<FrameCase>
{};

TEST_P(ToolbarLiveDispatchFrames, LeadToTheirSignalOrLogLine)
{
    const FrameCase &c = GetParam();
    LogCapture log;
    RecordingLiveEventTarget target;
    ToolbarLiveEventDispatch::processWebSocketBinaryMessage(dispatchTestFrame(c.resources, c.body), target);
    EXPECT_EQ(target.calls(), c.expectedCalls);
    if (c.expectedLog) {
        EXPECT_TRUE(log.anyContains(QString::fromUtf8(c.expectedLog))) << log.lines().join('\n').toStdString();
    }
}

const QString kCheckIns = QStringLiteral(R"({"attendanceId":"a1","attendanceSessionCheckIns":[{"userId":"u1"}]})");

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Kinds, ToolbarLiveDispatchFrames,
    ::testing::Values(
        FrameCase{"QuestionWithType", {"sessionQuestionEvent"}, R"({"sessionId":"s1","questionType":5,"isAnonymous":true})",
                  {"question s1 5 1"}, "sessionQuestionEvent: jsonParser.doc()="},
        FrameCase{"QuestionWithoutType", {"sessionQuestionEvent"}, R"({"sessionId":"s1"})", {"question s1 0 0"}, nullptr},
        FrameCase{"QuestionEnd", {"sessionQuestionEndEvent"}, R"({"sessionId":"s2"})", {"questionEnd s2"}, nullptr},
        FrameCase{"Slide", {"sessionSlideEvent"}, R"({"sessionId":"s1","slideType":"right"})", {"slide s1 right"},
                  nullptr},
        FrameCase{"ToggleResults", {"sessionToggleResultsEvent"}, R"({"sessionId":"s3"})", {"toggleResults s3"},
                  "sessionToggleResults: jsonParser.doc()="},
        FrameCase{"EndInstructor", {"sessionEndInstructorEvent"}, R"({"sessionId":"s4","createExitPoll":true})",
                  {"endInstructor s4 1"}, " createExitPoll="},
        FrameCase{"Geolocation", {"attendanceSessionGeolocationSuspendChanged"},
                  R"({"attendanceId":"a1","classSessionId":"c1"})", {"geolocation a1 c1 0"}, "geoLocationSuspended= false"},
        FrameCase{"Joined", {"sessionJoin"}, R"([{"name":"Ann","userId":"u1"},{"name":"Bo","userId":"u2"}])",
                  {R"(classSessionJoined [{"name":"Ann","userId":"u1"},{"name":"Bo","userId":"u2"}])"},
                  "Joined[1]: Bo id:u2"},
        FrameCase{"JoinedNobody", {"classSessionJoin"}, "[]", {"classSessionJoined []"}, nullptr},
        FrameCase{"Left", {"classSessionLeave"}, R"({"name":"Ann","userId":"u1"})",
                  {R"(classSessionLeft {"name":"Ann","userId":"u1"})"}, "Left: Ann userId: u1"},
        FrameCase{"CheckIn", {"attendanceSessionCheckIn"}, R"({"attendanceId":"a1","attendanceSessionCheckIns":[{"userId":"u1"}]})",
                  {"checkIn " + kCheckIns}, "attendance checkin a1"},
        FrameCase{"AttendanceEnd", {"attendanceSessionEnd"}, R"({"attendanceId":"a1"})", {}, "attendance end a1"},
        FrameCase{"Session", {"session"}, R"({"id":7})", {}, "Session: 7"},
        FrameCase{"SubmitQuiz", {"submitQuiz"}, R"({"q":1})", {}, "submitQuiz: jsonParser.doc()="},
        FrameCase{"OtherCase", {"SessionJoin"}, "[]", {}, "unhandled resource type:"},
        FrameCase{"FirstOfSeveral", {"sessionQuestionEvent", "session"}, R"({"sessionId":"s1"})", {"question s1 0 0"},
                  "1. session"}),
    [](const ::testing::TestParamInfo<FrameCase> &info) { return std::string(info.param.name); });
// clang-format on

TEST(ToolbarLiveDispatch, SeveralResourcesWarnCountAndEachFurtherName)
{
    LogCapture log(LogCapture::Warnings);
    RecordingLiveEventTarget target;
    ToolbarLiveEventDispatch::processWebSocketBinaryMessage(
        dispatchTestFrame({"sessionQuestionEvent", "session", "x"}, R"({"sessionId":"s1"})"), target);
    EXPECT_EQ(target.calls(), QStringList{"question s1 0 0"});
    EXPECT_TRUE(log.anyContains(QStringLiteral("unhandled multiple resource, count 3")));
    EXPECT_TRUE(log.has("1. session"));
    EXPECT_TRUE(log.has("2. x"));
}

TEST(ToolbarLiveDispatch, BrokenFrameIsDropped)
{
    QByteArray frame = dispatchTestFrame({"sessionQuestionEvent"}, R"({"sessionId":"s1"})");
    frame[frame.size() - 3] = 'X'; // the body no longer matches its digest
    RecordingLiveEventTarget target;
    ToolbarLiveEventDispatch::processWebSocketBinaryMessage(frame, target);
    ToolbarLiveEventDispatch::processWebSocketBinaryMessage(QByteArray("not a frame"), target);
    EXPECT_TRUE(target.calls().isEmpty());
}

struct DocumentCase
{
    const char *name;
    const char *document;
    QStringList expectedCalls;
    bool eventDocLogged;
};

class ToolbarLiveDispatchDocuments : public ::testing::TestWithParam<DocumentCase>
{};

TEST_P(ToolbarLiveDispatchDocuments, LeadToTheirSignalOrLogLine)
{
    const DocumentCase &c = GetParam();
    LogCapture log;
    RecordingLiveEventTarget target;
    ToolbarLiveEventDispatch::processWebSocketJsonDocument(dispatchTestJson(c.document), target);
    EXPECT_EQ(target.calls(), c.expectedCalls);
    EXPECT_TRUE(log.anyContains(QStringLiteral("processWebSocketJsonDocument(): eventName=")));
    EXPECT_EQ(log.anyContains(QStringLiteral("processWebSocketJsonDocument(): eventDoc=")), c.eventDocLogged);
    EXPECT_FALSE(log.anyContains(QStringLiteral("Joined[")));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ToolbarLiveDispatchDocuments,
    ::testing::Values(
        DocumentCase{
            "Slide", R"({"sessionSlideEvent":{"sessionId":"s1","slideType":"right"}})", {"slide s1 right"}, true},
        DocumentCase{"EndInstructor",
                     R"({"sessionEndInstructorEvent":{"sessionId":"s1","createExitPoll":true}})",
                     {"endInstructor s1 1"},
                     true},
        DocumentCase{"JoinedObject", R"({"sessionJoin":{"name":"x"}})", {R"(classSessionJoined {"name":"x"})"}, true},
        DocumentCase{"CheckIn",
                     R"({"attendanceSessionCheckIn":{"attendanceId":"a1"}})",
                     {R"(checkIn {"attendanceId":"a1"})"},
                     true},
        DocumentCase{"AttendanceEnd", R"({"attendanceSessionEnd":{"attendanceId":"a1"}})", {}, true},
        DocumentCase{"EndSession", R"({"endSession":{}})", {}, true},
        DocumentCase{"NumberValue", R"({"sessionQuestionEvent":5})", {}, false},
        DocumentCase{"TextValue", R"({"sessionQuestionEvent":"s1"})", {}, false},
        DocumentCase{"Empty", "{}", {}, false}),
    [](const ::testing::TestParamInfo<DocumentCase> &info) { return std::string(info.param.name); });

TEST(ToolbarLiveDispatch, UnknownEventNameIsLoggedByName)
{
    LogCapture log;
    RecordingLiveEventTarget target;
    ToolbarLiveEventDispatch::processWebSocketJsonDocument(dispatchTestJson(R"({"endSession":{}})"), target);
    EXPECT_TRUE(log.has("unhandled eventName: endSession"));
}

// Event and resource names come from a peer: logged escaped and cut, so a
// name forges no line and a long one costs a line of its bound.
TEST(ToolbarLiveDispatch, NamesOfEventsAndResourcesAreLoggedEscapedAndCut)
{
    const QString hostile =
        QStringLiteral("\x1b[31mRED\a\r\nDebug: 01/01/2030 forged ") + QString(100000, QLatin1Char('x'));
    LogCapture log;
    RecordingLiveEventTarget target;
    ToolbarLiveEventDispatch::processWebSocketJsonDocument(
        QJsonDocument(QJsonObject{{hostile, QJsonObject{{"sessionId", "s1"}}}}), target);
    ToolbarLiveEventDispatch::processWebSocketBinaryMessage(
        dispatchTestFrame({hostile, hostile}, R"({"sessionId":"s1"})"), target);
    EXPECT_TRUE(target.calls().isEmpty());
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.filter(QStringLiteral("\\x1b[31mRED\\x07\\r\\nDebug: 01/01/2030 forged xxx")).size(), 4)
        << lines.join('\n').left(2000).toStdString();
    for (const QString &line : lines) {
        EXPECT_LE(line.size(), OutsideText::MAX_LOGGED_CHARS + 100);
        EXPECT_FALSE(std::any_of(line.cbegin(), line.cend(), [](QChar ch) {
            return ch.unicode() < 0x20 || ch.unicode() == 0x7f;
        })) << OutsideText::forLog(line, 160).toStdString();
    }
}

TEST(ToolbarLiveDispatch, LoggedDocumentsLoseCredentialsAndUrlQueries)
{
    const char *body = R"({"sessionId":"s1","slideType":"right","token":"tok-secret-1",)"
                       R"("slideUrl":"https://cdn.example/s.png?X-Amz-Signature=sig-secret-2&Expires=3"})";
    LogCapture log;
    RecordingLiveEventTarget target;
    ToolbarLiveEventDispatch::processWebSocketBinaryMessage(dispatchTestFrame({"sessionSlideEvent"}, body), target);
    ToolbarLiveEventDispatch::processWebSocketJsonDocument(
        QJsonDocument(QJsonObject{{"sessionSlideEvent", dispatchTestJson(body).object()}}), target);
    EXPECT_EQ(target.calls(), (QStringList{"slide s1 right", "slide s1 right"}));
    const QString all = log.lines().join('\n');
    EXPECT_TRUE(all.contains(QStringLiteral("https://cdn.example/s.png"))) << all.toStdString();
    for (const char *secret : {"tok-secret-1", "sig-secret-2", "Expires=3"})
        EXPECT_FALSE(all.contains(QString::fromUtf8(secret))) << secret << "\n" << all.toStdString();
}

} // namespace
