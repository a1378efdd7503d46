// The per-event conversions of VoteHandler into the two upload bodies.

#include "QuorixUSB/gateway/VoteHandler.h"

#include "util/qxlog.h"

#include <QJsonDocument>

#include <algorithm>
#include <climits>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

namespace {

using Body = ClickerUploadBody;
using EventValue = std::function<QString(const QuorixEventData &)>;

// Reads a fixed-size character field of an event. strnlen stops at the first NUL or after
// QUORIX_EVENT_STRING_CHARS bytes, so a field filled to its last byte without a terminator is
// still read within its bounds. The field passed in must therefore hold at least that many bytes.
QString voteUploadEventString(const char *text)
{
    return QString::fromUtf8(text, qsizetype(strnlen(text, QUORIX_EVENT_STRING_CHARS)));
}

// One label of the text body's "eventDataMessages".
struct VoteUploadLabel
{
    // Points to a string literal, so it outlives the static table. toJSON() writes it between
    // quotes without passing it through textBodyValue(), so a new label must not hold a quote or a
    // backslash.
    const char *label;
    EventValue value;
};

// The labels of one event type, written in the order they stand here. toJSON() does not stop at
// the first match, so two rows with the same type would both add their labels.
struct VoteUploadTextRow
{
    int32_t eventType;
    std::vector<VoteUploadLabel> labels;
};

// Built once, on the first call, and only read afterwards; C++ guarantees that the initialization
// of a local static runs once even when threads race for it. A row's lambdas must read the member
// of event.data that belongs to the row's own event type, because toJSON() calls them on nothing
// but the type comparison.
const std::vector<VoteUploadTextRow> &voteUploadTextTable()
{
    static const std::vector<VoteUploadTextRow> table{
        {QUORIX_EVENT_TYPE_NULL, {{"null_message", [](const QuorixEventData &) { return QStringLiteral("true"); }}}},
        {QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED,
         {{"base_station_disconnected", [](const QuorixEventData &) { return QStringLiteral("true"); }}}},
        {QUORIX_EVENT_TYPE_PACKET_LOSS_DETECTED,
         {{"packet_loss_detected.current_seqnum",
           [](const QuorixEventData &e) { return QString::number(e.data.packet_loss_detected.current_seqnum); }},
          {"packet_loss_detected.previous_seqnum",
           [](const QuorixEventData &e) { return QString::number(e.data.packet_loss_detected.previous_seqnum); }}}},
        {QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED,
         {{"vote_loss_detected.current_seqnum",
           [](const QuorixEventData &e) { return QString::number(e.data.vote_loss_detected.current_seqnum); }},
          {"vote_loss_detected.previous_seqnum",
           [](const QuorixEventData &e) { return QString::number(e.data.vote_loss_detected.previous_seqnum); }}}},
        {QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT,
         {{"freq_check_result.freq_is_clear",
           [](const QuorixEventData &e) { return QString::number(e.data.freq_check_result.freq_is_clear); }}}},
        {QUORIX_EVENT_TYPE_ERROR,
         {{"error.error_type", [](const QuorixEventData &e) { return QString::number(e.data.error.error_type); }},
          {"error.error_data",
           [](const QuorixEventData &e) {
               // The event states its own length, so it is capped at the size of the array before
               // the dump reads it. The error_data_len label below still shows the number as the
               // event gave it, which can be larger than what was dumped.
               const uint32_t length =
                   std::min<uint32_t>(e.data.error.error_data_len, uint32_t(QUORIX_EVENT_ERROR_DATA_BYTES));
               return Body::errorDataDump(e.data.error.error_data, length);
           }},
          {"error.error_data_len",
           [](const QuorixEventData &e) { return QString::number(e.data.error.error_data_len); }}}},
        {QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY,
         {{"instructor_virt_key.remote_id",
           [](const QuorixEventData &e) { return Body::remoteIdentifierText(e.data.instructor_virt_key.remote_id); }},
          {"instructor_virt_key.virt_key",
           [](const QuorixEventData &e) { return QString::number(e.data.instructor_virt_key.virt_key); }}}},
        {QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING,
         {{"student_vote_string.remote_id",
           [](const QuorixEventData &e) { return Body::remoteIdentifierText(e.data.student_vote_string.remote_id); }},
          {"student_vote_string.vote_string",
           [](const QuorixEventData &e) { return voteUploadEventString(e.data.student_vote_string.vote_string); }}}},
        {QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY,
         {{"student_virt_key.remote_id",
           [](const QuorixEventData &e) { return Body::remoteIdentifierText(e.data.student_virt_key.remote_id); }},
          {"student_virt_key.virt_key",
           [](const QuorixEventData &e) { return QString::number(e.data.student_virt_key.virt_key); }}}},
        {QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING,
         {{"student_quiz_answer_string.remote_id",
           [](const QuorixEventData &e) {
               return Body::remoteIdentifierText(e.data.student_quiz_answer_string.remote_id);
           }},
          {"student_quiz_answer_string.quiz_id",
           [](const QuorixEventData &e) { return QString::number(e.data.student_quiz_answer_string.quiz_id); }},
          {"student_quiz_answer_string.quiz_question_num",
           [](const QuorixEventData &e) {
               return QString::number(e.data.student_quiz_answer_string.quiz_question_num);
           }},
          {"student_quiz_answer_string.quiz_answer_string",
           [](const QuorixEventData &e) {
               return voteUploadEventString(e.data.student_quiz_answer_string.quiz_answer_string);
           }}}},
    };
    return table;
}

// Events that travel as "OTHER_EVENT": the critical line, whether they carry
// a remote, and their value.
struct VoteUploadOtherRow
{
    // Must not be one of the three student types: voteUploadRemoteEvent() runs this table after
    // the student conversion, and a matching row replaces the student object.
    int32_t eventType;
    const char *logLine;
    // True only for the instructor key. The conversion reads the remote from
    // event.data.instructor_virt_key by name, so setting this on a row of another type would need
    // a change there as well.
    bool hasRemote;
    // The single value that travels for the event. Where the text body has several labels, only
    // one of them is taken here: a packet loss with current 12 and previous 9 sends "12".
    EventValue value;
};

// Covers the event types that voteUploadStudentEvent() answers with an empty object. A new event
// type needs a row here or a case there to get any content in the JSON body, and a row in the text
// table to get labels in the text body.
const std::vector<VoteUploadOtherRow> &voteUploadOtherTable()
{
    static const std::vector<VoteUploadOtherRow> table{
        {QUORIX_EVENT_TYPE_NULL, "event_type=QUORIX_EVENT_TYPE_NULL", false,
         [](const QuorixEventData &) { return QStringLiteral("true"); }},
        {QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED, "event_type=QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED", false,
         [](const QuorixEventData &) { return QStringLiteral("true"); }},
        {QUORIX_EVENT_TYPE_PACKET_LOSS_DETECTED, "event_type=QUORIX_EVENT_TYPE_PACKET_LOSS_DETECTED", false,
         [](const QuorixEventData &e) { return QString::number(e.data.packet_loss_detected.current_seqnum); }},
        {QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED, "event_type=QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED", false,
         [](const QuorixEventData &e) { return QString::number(e.data.vote_loss_detected.current_seqnum); }},
        {QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT, "event_type=QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT", false,
         [](const QuorixEventData &e) { return QString::number(e.data.freq_check_result.freq_is_clear); }},
        {QUORIX_EVENT_TYPE_ERROR, "event_type=QUORIX_EVENT_TYPE_ERROR", false,
         [](const QuorixEventData &e) { return QString::number(e.data.error.error_type); }},
        {QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY, "event_type=QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY", true,
         [](const QuorixEventData &e) { return QString::number(e.data.instructor_virt_key.virt_key); }},
    };
    return table;
}

// Builds the object for a student event. A null questionId leaves the question key out altogether,
// while a pointer to an empty string writes the key with an empty value; the login event uses the
// first, an unmapped quiz question the second. The overload further down, which takes the whole
// conversion, differs from this one only by its parameters.
QJsonObject voteUploadRemoteEvent(const QString &kind, const QuorixEventData &event, const QString *questionId,
                                  uint32_t remoteId, const QString &value)
{
    QJsonObject object;
    object.insert(Body::KEY_REMOTE_EVENT_TYPE, kind);
    object.insert(Body::KEY_EVENT_TIME, Body::eventTimeText(event.timestamp));
    if (questionId)
        object.insert(Body::KEY_QUESTION_ID, *questionId);
    object.insert(Body::KEY_REMOTE_IDENTIFIER, Body::remoteIdentifierText(remoteId));
    object.insert(Body::KEY_VALUE, value);
    return object;
}

// Chooses the kind by event type and, for a key press, by the key itself. The question comes from
// the context for votes and buttons, but from the quiz map for quiz answers, since one quiz holds
// several questions.
QJsonObject voteUploadStudentEvent(const QuorixEventData &event, const QString &questionId,
                                   const QMap<int, QString> &quizQuestionMap)
{
    switch (event.event_type) {
    case QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING:
        return voteUploadRemoteEvent(Body::TEXT_INPUT_EVENT, event, &questionId,
                                     event.data.student_vote_string.remote_id,
                                     voteUploadEventString(event.data.student_vote_string.vote_string));
    case QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY: {
        const auto &key = event.data.student_virt_key;
        // The F key is a login and belongs to no question, so no question id is written and the
        // value stays the key's number. The test must come before the button conversion, which
        // knows only the keys "1" to "5" and would log F as unexpected.
        if (key.virt_key == QUORIX_VIRT_KEY_F)
            return voteUploadRemoteEvent(Body::LOGIN_EVENT, event, nullptr, key.remote_id,
                                         QString::number(key.virt_key));
        // The key goes through its decimal text: virt_key 2 becomes "2" and then "B".
        return voteUploadRemoteEvent(Body::BUTTON_INPUT_EVENT, event, &questionId, key.remote_id,
                                     VoteHandler::convertVoteOnButtonInputEvent(QString::number(key.virt_key)));
    }
    case QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING: {
        const auto &answer = event.data.student_quiz_answer_string;
        // Question numbers beyond int never name a question of the map.
        const QString mapped = answer.quiz_question_num <= uint32_t(INT_MAX)
                                   ? quizQuestionMap.value(int(answer.quiz_question_num))
                                   : QString();
        // The address of mapped is never null, so the question key is written even when the number
        // has no entry in the map; QMap::value() then gives an empty string.
        return voteUploadRemoteEvent(Body::TEXT_INPUT_EVENT, event, &mapped, answer.remote_id,
                                     voteUploadEventString(answer.quiz_answer_string));
    }
    // Not a student event: the empty object tells nothing by itself, and the caller fills it from
    // the other table when a row matches.
    default:
        return {};
    }
}

} // namespace

// Returns a fragment, not a JSON object: there are no braces around the three members, and
// uploadBodies() hands the fragments to textBodyFor() to be assembled. The second parameter is not
// used; the question does not appear in the fragment.
QString VoteHandler::toJSON(const QuorixEventData &event, const QString &)
{
    QStringList labels;
    for (const VoteUploadTextRow &row : voteUploadTextTable()) {
        if (row.eventType != event.event_type)
            continue;
        for (const VoteUploadLabel &label : row.labels) {
            // Both replacements go through one arg() call. Chained calls would search the text
            // already inserted, so a vote string holding "%2" would be taken for a placeholder.
            labels << QStringLiteral("{\"label\":\"%1\",\"value\":\"%2\"}")
                          .arg(QLatin1String(label.label), Body::textBodyValue(label.value(event)));
        }
    }
    // An event type without a row still gives a well-formed array, [{}]. Two labels give two
    // objects parted by a comma, and the brackets are added in the next statement.
    const QString messages = labels.isEmpty() ? QStringLiteral("{}") : labels.join(QLatin1Char(','));
    return QStringLiteral("\"eventType\":\"%1\",\"eventTimestamp\":\"%2\",\"eventDataMessages\":[%3]")
        .arg(QString::number(event.event_type), QString::number(event.timestamp), messages);
}

namespace {

// One event of the remote-events body; `logged` false leaves its conversion
// out of the log.
QJsonObject voteUploadRemoteEvent(const QuorixEventData &event, const QString &questionId,
                                  const QMap<int, QString> &quizQuestionMap, bool logged)
{
    // Student events are finished here. For the types of the other table this is an empty object
    // that the loop below replaces.
    QJsonObject object = voteUploadStudentEvent(event, questionId, quizQuestionMap);
    for (const VoteUploadOtherRow &row : voteUploadOtherTable()) {
        if (row.eventType != event.event_type)
            continue;
        if (logged)
            qCCritical(qxCategory).noquote() << row.logLine;
        // Rows without a remote pass a null string, which ends up in the object as an empty value,
        // not as a missing key.
        const QString remote =
            row.hasRemote ? Body::remoteIdentifierText(event.data.instructor_virt_key.remote_id) : QString();
        object = VoteHandler::convertToOtherEvent(event.event_type, Body::eventTimeText(event.timestamp), questionId,
                                                  remote, row.value(event));
    }
    // The kind and the base's count name the event; its remote and answer
    // stay out of the log.
    if (logged)
        qCDebug(qxCategory).noquote() << "remoteEventJson=" << object.value(Body::KEY_REMOTE_EVENT_TYPE).toString()
                                      << ", eventGlobalCount=" << event.eventGlobalCount;
    return object;
}

} // namespace

// Converts a single event with logging on. uploadBodies() calls the helper directly instead, so
// that its caller can switch the log lines off.
QJsonObject VoteHandler::toRemoteEventJson(const QuorixEventData &event, const QString &questionId,
                                           const QMap<int, QString> &quizQuestionMap)
{
    return voteUploadRemoteEvent(event, questionId, quizQuestionMap, true);
}

// Writes all six keys whatever the arguments are, so an empty question or remote shows as an empty
// string. The event number is stored as a JSON number, while time and value stay text; it is what
// tells these events apart, as they share one kind.
QJsonObject VoteHandler::convertToOtherEvent(int eventNumber, const QString &eventTime, const QString &questionId,
                                             const QString &remoteIdentifier, const QString &value)
{
    QJsonObject object;
    object.insert(Body::KEY_REMOTE_EVENT_TYPE, Body::OTHER_EVENT);
    object.insert(Body::KEY_REMOTE_EVENT_NUMBER, eventNumber);
    object.insert(Body::KEY_EVENT_TIME, eventTime);
    object.insert(Body::KEY_QUESTION_ID, questionId);
    object.insert(Body::KEY_REMOTE_IDENTIFIER, remoteIdentifier);
    object.insert(Body::KEY_VALUE, value);
    return object;
}

// Maps "1" to "A" and so on up to "5" to "E". Other text is logged and returned unchanged, so the
// vote still travels with its raw key number instead of being lost.
QString VoteHandler::convertVoteOnButtonInputEvent(const QString &keyText)
{
    static const QMap<QString, QString> letters{
        {QStringLiteral("1"), QStringLiteral("A")}, {QStringLiteral("2"), QStringLiteral("B")},
        {QStringLiteral("3"), QStringLiteral("C")}, {QStringLiteral("4"), QStringLiteral("D")},
        {QStringLiteral("5"), QStringLiteral("E")},
    };
    const auto found = letters.constFind(keyText);
    if (found != letters.constEnd())
        return found.value();
    qCCritical(qxCategory).noquote() << "VoteHandler::convertVoteOnButtonInputEvent() - unexpected value=" + keyText;
    return keyText;
}

// Moves up to count events from the front of pending into a batch of its own and converts them.
// What is behind them stays in pending in the same order. The batch ends with this call, so
// afterwards the events taken exist only in the returned bodies.
ClickerUploadBody VoteHandler::takeUploadBodies(VoteHandlerEventList &pending, int count,
                                                const ClickerUploadBody::Context &context)
{
    VoteHandlerEventList batch;
    // Keeps the iterator below inside the list: a count of 50 with 8 pending takes 8, and a count
    // of -3 takes none. The negative case must be removed before the cast, which would turn it
    // into a huge size_t.
    const size_t taken = std::min(pending.size(), size_t(std::max(count, 0)));
    // splice relinks the nodes without copying the events.
    batch.splice(batch.end(), pending, pending.begin(), std::next(pending.begin(), std::ptrdiff_t(taken)));
    return uploadBodies(batch, context);
}

// Converts the batch in one pass and leaves it unchanged, so the same batch can be converted
// again. Both bodies get one entry per event in the same order, which means entry n of the text
// body and entry n of the JSON body describe the same event. The logged flag affects only the JSON
// side; toJSON() writes no log.
ClickerUploadBody VoteHandler::uploadBodies(const VoteHandlerEventList &batch,
                                            const ClickerUploadBody::Context &context, bool logged)
{
    const QString questionId = QString::fromUtf8(context.questionId);
    QStringList fragments;
    QJsonArray remoteEvents;
    for (const VoteHandlerQueueNode &node : batch) {
        fragments << toJSON(node.event, questionId);
        remoteEvents.append(voteUploadRemoteEvent(node.event, questionId, context.quizQuestionMap, logged));
    }
    ClickerUploadBody body;
    body.textBody = ClickerUploadBody::textBodyFor(context, fragments);
    body.jsonBody = ClickerUploadBody::jsonBodyFor(context, remoteEvents);
    return body;
}
