// The two clicker upload bodies byte for byte: each event kind's text
// fragment and remote event, the wrapping of a batch, the quiz question map,
// and vote strings that would break the text body if written raw.

#include "QuorixUSB/gateway/ClickerUploadBody.h"
#include "config/clsDeploymentSettings.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "support/LogCapture.h"
#include "VoteEvents.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>

#include <cstring>
#include <string>

namespace {

using namespace voteevents;

QString compactJson(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

const QString kQuestionId = QStringLiteral("Q-9");
const QMap<int, QString> kQuizMap{{3, QStringLiteral("QQ-3")}};

QuorixEventData withPayload(int32_t type, void (*fill)(QuorixEventData &))
{
    QuorixEventData e = event(type);
    fill(e);
    return e;
}

struct EventRow
{
    const char *name;
    QuorixEventData event;
    const char *fragment;
    const char *remoteEvent;
};

const EventRow kEventRows[] = {
    {"null", event(QUORIX_EVENT_TYPE_NULL),
     R"("eventType":"0","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"null_message","value":"true"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-9","remoteEventNumber":0,"remoteEventType":"OTHER_EVENT","remoteIdentifier":"","value":"true"})"},
    {"disconnected", event(QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED),
     R"("eventType":"1","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"base_station_disconnected","value":"true"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-9","remoteEventNumber":1,"remoteEventType":"OTHER_EVENT","remoteIdentifier":"","value":"true"})"},
    {"packet loss",
     withPayload(QUORIX_EVENT_TYPE_PACKET_LOSS_DETECTED,
                 [](QuorixEventData &e) {
                     e.data.packet_loss_detected.current_seqnum = 7;
                     e.data.packet_loss_detected.previous_seqnum = 5;
                 }),
     R"("eventType":"2","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"packet_loss_detected.current_seqnum","value":"7"},{"label":"packet_loss_detected.previous_seqnum","value":"5"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-9","remoteEventNumber":2,"remoteEventType":"OTHER_EVENT","remoteIdentifier":"","value":"7"})"},
    {"vote loss",
     withPayload(QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED,
                 [](QuorixEventData &e) {
                     e.data.vote_loss_detected.current_seqnum = 255;
                     e.data.vote_loss_detected.previous_seqnum = 8;
                 }),
     R"("eventType":"3","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"vote_loss_detected.current_seqnum","value":"255"},{"label":"vote_loss_detected.previous_seqnum","value":"8"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-9","remoteEventNumber":3,"remoteEventType":"OTHER_EVENT","remoteIdentifier":"","value":"255"})"},
    {"frequency check",
     withPayload(QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT,
                 [](QuorixEventData &e) { e.data.freq_check_result.freq_is_clear = 1; }),
     R"("eventType":"4","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"freq_check_result.freq_is_clear","value":"1"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-9","remoteEventNumber":4,"remoteEventType":"OTHER_EVENT","remoteIdentifier":"","value":"1"})"},
    {"error",
     withPayload(QUORIX_EVENT_TYPE_ERROR,
                 [](QuorixEventData &e) {
                     e.data.error.error_type = 3;
                     e.data.error.error_data[0] = 0xAB;
                     e.data.error.error_data[1] = 0x01;
                     e.data.error.error_data_len = 2;
                 }),
     R"("eventType":"5","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"error.error_type","value":"3"},{"label":"error.error_data","value":"    AB 01\n"},{"label":"error.error_data_len","value":"2"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-9","remoteEventNumber":5,"remoteEventType":"OTHER_EVENT","remoteIdentifier":"","value":"3"})"},
    {"instructor key",
     withPayload(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY,
                 [](QuorixEventData &e) {
                     e.data.instructor_virt_key.remote_id = kRemote;
                     e.data.instructor_virt_key.virt_key = 133;
                 }),
     R"("eventType":"128","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"instructor_virt_key.remote_id","value":"12345670"},{"label":"instructor_virt_key.virt_key","value":"133"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-9","remoteEventNumber":128,"remoteEventType":"OTHER_EVENT","remoteIdentifier":"12345670","value":"133"})"},
    {"vote string", voteString("42"),
     R"("eventType":"129","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"student_vote_string.remote_id","value":"12345670"},{"label":"student_vote_string.vote_string","value":"42"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-9","remoteEventType":"TEXT_INPUT_EVENT","remoteIdentifier":"12345670","value":"42"})"},
    {"key B", keyPress(2),
     R"("eventType":"130","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"student_virt_key.remote_id","value":"12345670"},{"label":"student_virt_key.virt_key","value":"2"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-9","remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"12345670","value":"B"})"},
    {"login key F", keyPress(128, 0x00000001u),
     R"("eventType":"130","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"student_virt_key.remote_id","value":"01000000"},{"label":"student_virt_key.virt_key","value":"128"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","remoteEventType":"LOGIN_EVENT","remoteIdentifier":"01000000","value":"128"})"},
    {"unrecognised key", keyPress(0),
     R"("eventType":"130","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"student_virt_key.remote_id","value":"12345670"},{"label":"student_virt_key.virt_key","value":"0"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-9","remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"12345670","value":"0"})"},
    {"quiz answer, mapped", quizAnswer(11, 3, "C"),
     R"("eventType":"131","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"student_quiz_answer_string.remote_id","value":"12345670"},{"label":"student_quiz_answer_string.quiz_id","value":"11"},{"label":"student_quiz_answer_string.quiz_question_num","value":"3"},{"label":"student_quiz_answer_string.quiz_answer_string","value":"C"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","questionId":"QQ-3","remoteEventType":"TEXT_INPUT_EVENT","remoteIdentifier":"12345670","value":"C"})"},
    {"quiz answer, not in the map", quizAnswer(11, 4, "D"),
     R"("eventType":"131","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"student_quiz_answer_string.remote_id","value":"12345670"},{"label":"student_quiz_answer_string.quiz_id","value":"11"},{"label":"student_quiz_answer_string.quiz_question_num","value":"4"},{"label":"student_quiz_answer_string.quiz_answer_string","value":"D"}])",
     R"({"eventTime":"2023-11-14T22:13:20.123Z","questionId":"","remoteEventType":"TEXT_INPUT_EVENT","remoteIdentifier":"12345670","value":"D"})"},
    {"unknown type", event(77), R"("eventType":"77","eventTimestamp":"1700000000123","eventDataMessages":[{}])", "{}"},
};

TEST(UploadBody, EachEventKindGivesItsFragmentAndRemoteEvent)
{
    for (const EventRow &row : kEventRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(VoteHandler::toJSON(row.event, kQuestionId), QString::fromUtf8(row.fragment));
        EXPECT_EQ(compactJson(VoteHandler::toRemoteEventJson(row.event, kQuestionId, kQuizMap)),
                  QString::fromUtf8(row.remoteEvent));
    }
}

TEST(UploadBody, OtherEventsAreLoggedCriticallyByType)
{
    LogCapture log(LogCapture::Typed);
    VoteHandler::toRemoteEventJson(event(QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT), kQuestionId);
    VoteHandler::toRemoteEventJson(keyPress(2), kQuestionId);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("event_type=QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("event_type=QUORIX_EVENT_TYPE_NULL")));
}

const char kBatchUploadToken[] = "Tk15LettersAnd9";

ClickerUploadBody::Context batchContext(const char *questionId)
{
    ClickerUploadBody::Context context;
    context.sessionId = "S-1";
    context.sessionOther = "other";
    context.sessionType = 3;
    context.courseId = "C-1";
    context.meetingId = "M-1";
    context.activityId = "A-1";
    context.attendanceId = "T-1";
    context.questionId = questionId;
    context.questionType = 1;
    context.quizQuestionMap = kQuizMap;
    context.uploadToken = kBatchUploadToken;
    return context;
}

VoteHandlerEventList pendingOf(std::initializer_list<QuorixEventData> events)
{
    VoteHandlerEventList pending;
    for (const QuorixEventData &e : events)
        pending.push_back(VoteHandlerQueueNode{e, 1});
    return pending;
}

TEST(UploadBody, BatchWrapsTheFirstEventsAndTakesThemOff)
{
    VoteHandlerEventList pending = pendingOf({keyPress(2), voteString("AB"), keyPress(5)});
    const ClickerUploadBody bodies = VoteHandler::takeUploadBodies(pending, 2, batchContext("Q-9"));

    const QString token = QString::fromLatin1(kBatchUploadToken);
    EXPECT_EQ(
        bodies.textBody,
        QStringLiteral(R"({"sessionId": "S-1", "sessionOther": "other", "sessionType": "3", "authToken": ")") + token
            + QStringLiteral(
                R"(", "questionId": "Q-9", "questionTypeId": "1", "gatewayEvents": [{"eventType":"130","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"student_virt_key.remote_id","value":"12345670"},{"label":"student_virt_key.virt_key","value":"2"}]},{"eventType":"129","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"student_vote_string.remote_id","value":"12345670"},{"label":"student_vote_string.vote_string","value":"AB"}]}]})"));
    EXPECT_EQ(
        compactJson(bodies.jsonBody),
        QStringLiteral(
            R"({"activityId":"A-1","attendanceId":"T-1","courseId":"C-1","meetingId":"M-1","remoteEvents":[{"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-9","remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"12345670","value":"B"},{"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-9","remoteEventType":"TEXT_INPUT_EVENT","remoteIdentifier":"12345670","value":"AB"}]})"));

    ASSERT_EQ(pending.size(), 1u);
    EXPECT_EQ(pending.front().event.data.student_virt_key.virt_key, 5);
}

TEST(UploadBody, WithoutQuestionIdTheTextBodyHasNoQuestionMembers)
{
    VoteHandlerEventList pending = pendingOf({keyPress(128)});
    const ClickerUploadBody bodies = VoteHandler::takeUploadBodies(pending, 2000, batchContext(""));
    EXPECT_EQ(
        bodies.textBody,
        QStringLiteral(R"({"sessionId": "S-1", "sessionOther": "other", "sessionType": "3", "authToken": ")")
            + QString::fromLatin1(kBatchUploadToken)
            + QStringLiteral(
                R"(", "gatewayEvents": [{"eventType":"130","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"student_virt_key.remote_id","value":"12345670"},{"label":"student_virt_key.virt_key","value":"128"}]}]})"));
    EXPECT_TRUE(pending.empty());
}

// The token is a deployment setting, never a literal of the product: a
// malformed value is dropped and reads as empty.
TEST(UploadBody, UploadTokenComesFromTheDeploymentSettings)
{
    const QString key = clsDeploymentSettings::KEY_CLICKER_UPLOAD_TOKEN;
    const struct
    {
        const char *value;
        bool wellFormed;
    } cases[] = {{"Tk15LettersAnd9", true},
                 {"Tk14LettersAn9", false},
                 {"Tk16LettersAnd99", false},
                 {"Tk15Letters-nd9", false},
                 {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(clsDeploymentSettings::isWellFormed(key, QString::fromLatin1(c.value)), c.wellFormed) << c.value;

    clsDeploymentSettings::setValues({{key, QStringLiteral("Tk15LettersAnd9")}});
    EXPECT_EQ(ClickerUploadBody::uploadToken(), QByteArray("Tk15LettersAnd9"));
    EXPECT_EQ(ClickerUploadBody::Context().uploadToken, QByteArray("Tk15LettersAnd9"));
    clsDeploymentSettings::clear();
    EXPECT_TRUE(ClickerUploadBody::uploadToken().isEmpty());
}

// Votes are typed on the clicker: quotes, backslashes, line breaks, percent
// signs and non-ASCII letters must reach the cloud as typed and leave both
// bodies well-formed JSON.
TEST(UploadBody, AwkwardVoteStringsStayIntactAndTheBodiesStayJson)
{
    const char *const votes[] = {
        "say \"hi\"", "back\\slash", "line\nbreak\ttab", "%1 %2 %n", "caf\xC3\xA9", "ctl\x01", "{\"x\":1}, ]",
    };
    for (const char *vote : votes) {
        SCOPED_TRACE(vote);
        VoteHandlerEventList pending = pendingOf({voteString(vote)});
        const ClickerUploadBody bodies = VoteHandler::takeUploadBodies(pending, 1, batchContext("Q-9"));

        QJsonParseError error;
        const QJsonDocument text = QJsonDocument::fromJson(bodies.textBody.toUtf8(), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << bodies.textBody.toStdString();
        const QJsonObject fragment = text.object().value("gatewayEvents").toArray().at(0).toObject();
        EXPECT_EQ(fragment.value("eventDataMessages").toArray().at(1).toObject().value("value").toString(),
                  QString::fromUtf8(vote));
        EXPECT_EQ(bodies.jsonBody.value("remoteEvents").toArray().at(0).toObject().value("value").toString(),
                  QString::fromUtf8(vote));
    }

    EXPECT_EQ(
        VoteHandler::toJSON(voteString("say \"hi\""), kQuestionId),
        QStringLiteral(
            R"("eventType":"129","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"student_vote_string.remote_id","value":"12345670"},{"label":"student_vote_string.vote_string","value":"say \"hi\""}])"));
}

TEST(UploadBody, VoteStringWithoutTerminatorEndsAtItsBuffer)
{
    QuorixEventData e = voteString("");
    std::memset(e.data.student_vote_string.vote_string, 'x', QUORIX_EVENT_STRING_CHARS);
    const QJsonObject remote = VoteHandler::toRemoteEventJson(e, kQuestionId);
    EXPECT_EQ(remote.value("value").toString(), QString(int(QUORIX_EVENT_STRING_CHARS), QLatin1Char('x')));
}

TEST(UploadBody, EventTimeIsUtcWithMilliseconds)
{
    EXPECT_EQ(ClickerUploadBody::eventTimeText(0), QStringLiteral("1970-01-01T00:00:00.000Z"));
    EXPECT_EQ(ClickerUploadBody::eventTimeText(kTime), QStringLiteral("2023-11-14T22:13:20.123Z"));
}

TEST(UploadBody, ErrorDataDumpsSixteenBytesALine)
{
    uint8_t data[QUORIX_EVENT_ERROR_DATA_BYTES];
    for (size_t i = 0; i < sizeof data; ++i)
        data[i] = uint8_t(i);
    EXPECT_EQ(ClickerUploadBody::errorDataDump(data, 0), QStringLiteral("<none>"));
    EXPECT_EQ(ClickerUploadBody::errorDataDump(data, 20),
              QStringLiteral("    00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n10 11 12 13\n"));
    EXPECT_EQ(ClickerUploadBody::errorDataDump(data, 16),
              QStringLiteral("    00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F\n"));

    // A length beyond the record's buffer dumps the buffer only.
    QuorixEventData e = event(QUORIX_EVENT_TYPE_ERROR);
    std::memcpy(e.data.error.error_data, data, sizeof data);
    e.data.error.error_data_len = 300;
    const QString fragment = VoteHandler::toJSON(e, kQuestionId);
    EXPECT_EQ(fragment.count(QStringLiteral("\\n")), 8);
    EXPECT_TRUE(fragment.contains(QStringLiteral(R"(7E 7F\n"},{"label":"error.error_data_len","value":"300"})")));
}

TEST(UploadBody, KeysBecomeLettersAndOthersAreReported)
{
    const std::pair<const char *, const char *> rows[] = {
        {"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}, {"5", "E"}, {"0", "0"}, {"6", "6"}, {"128", "128"},
    };
    for (const auto &[key, letter] : rows) {
        SCOPED_TRACE(key);
        LogCapture log(LogCapture::Typed);
        EXPECT_EQ(VoteHandler::convertVoteOnButtonInputEvent(QString::fromLatin1(key)), QString::fromLatin1(letter));
        const bool unexpected = std::strcmp(key, letter) == 0;
        EXPECT_EQ(log.contains(QtCriticalMsg,
                               QStringLiteral("VoteHandler::convertVoteOnButtonInputEvent() - unexpected value=")
                                   + QString::fromLatin1(key)),
                  unexpected);
    }
}

TEST(UploadBody, UploadUrlGetsSchemeOnlyWhenTheServerHasNone)
{
    const std::pair<const char *, const char *> rows[] = {
        {"api.quorix.test", "https://api.quorix.test/pelvar/v1/clicker/session/process"},
        {"http://127.0.0.1:8080", "http://127.0.0.1:8080/pelvar/v1/clicker/session/process"},
        {"https://api.quorix.test", "https://api.quorix.test/pelvar/v1/clicker/session/process"},
        {"localhost:9000", "localhost:9000/pelvar/v1/clicker/session/process"},
    };
    for (const auto &[server, url] : rows) {
        SCOPED_TRACE(server);
        VoteHandler handler(2, "S-1", "", server, "", "", nullptr, "", "", true, true);
        EXPECT_EQ(handler.uploadUrl().toString(), QString::fromLatin1(url));
    }
}

TEST(UploadBody, GatewayWritesIntegersInDecimal)
{
    EXPECT_EQ(gatewayDecimalText(0), QStringLiteral("0"));
    EXPECT_EQ(gatewayDecimalText(-12), QStringLiteral("-12"));
    EXPECT_EQ(gatewayDecimalText(65535), QStringLiteral("65535"));
}

} // namespace
