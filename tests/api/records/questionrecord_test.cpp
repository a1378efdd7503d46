/*
 * Checks how a question record names its type, builds its JSON bodies and logs while doing so.
 * Several tests walk a table: a row sets fields on a fresh record, a builder or name lookup runs,
 * and the result is compared with literals from the row. The larger body tests compare the exact
 * key set as well as the values, so an extra key fails just like a missing one. Where log output
 * matters, a capture is opened before the calls and its lines are read after them. Timestamps go
 * through one shared helper that needs clock readings from both sides of the build.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QDateTime>
#include <QVariant>
#include <QJsonObject>
#include <QRegularExpression>

#include "api/clsQuestionTypes.h"
#include "api/clsQuestionV8.h"
#include "support/LogCapture.h"

namespace {

using Q = clsQuestionV8;

// "started" is now in UTC, ISO 8601 with milliseconds and Z; checked by shape
// and by lying between the times taken around the build.
void expectStarted(const QJsonValue &value, const QDateTime &before, const QDateTime &after)
{
    // A fatal assertion in a void helper leaves just the helper, so the calling test goes on with
    // its remaining checks.
    ASSERT_TRUE(value.isString());
    const QString text = value.toString();
    // The pattern is anchored at both ends and wants exactly three fraction digits and a literal
    // Z. A text such as 2024-01-02T03:04:05Z, or one ending in +00:00, would still parse as a date
    // but fails here.
    static const QRegularExpression shape(QStringLiteral(R"(^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$)"));
    EXPECT_TRUE(shape.match(text).hasMatch()) << text.toStdString();
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    ASSERT_TRUE(parsed.isValid());
    EXPECT_EQ(parsed.timeSpec(), Qt::UTC);
    // Both bounds are inclusive because the three readings may fall in the same millisecond.
    // QDateTime itself counts in milliseconds, so writing three digits loses nothing and the
    // parsed time cannot slip below the earlier reading.
    EXPECT_LE(before, parsed);
    EXPECT_LE(parsed, after);
}

// Sorted so that it can be compared directly with a keyList() result; the comparison is then about
// which keys exist and not about their order.
QStringList sortedKeys(const QJsonObject &obj)
{
    QStringList keys = obj.keys();
    keys.sort();
    return keys;
}

// Sorts its result, so callers may name the keys in whatever order reads best. A key appended to
// the list afterwards breaks that order, and the caller must sort again before comparing.
QStringList keyList(std::initializer_list<const char *> keys)
{
    QStringList out;
    for (const char *k : keys)
        out << QString::fromUtf8(k);
    out.sort();
    return out;
}

TEST(QuestionRecord, NewRecordDefaults)
{
    Q q;
    EXPECT_EQ(q.parent(), nullptr);
    EXPECT_EQ(q.m_shortAnswerLengthLimit, 140);
    EXPECT_EQ(q.m_numericAnswerLengthLimit, 8);
    EXPECT_TRUE(q.m_questionId.isNull());
    EXPECT_TRUE(q.m_sessionId.isNull());
    EXPECT_TRUE(q.m_activityId.isNull());
    EXPECT_TRUE(q.m_classSessionId.isNull());
    EXPECT_TRUE(q.m_questionName.isEmpty());
    // A fresh name is empty but not null, unlike the four ids above, which start out null. QString
    // treats both as empty, so isNull() is needed to tell the two states apart.
    EXPECT_FALSE(q.m_questionName.isNull());
    EXPECT_EQ(q.m_questionNumber, 0);
    EXPECT_EQ(q.m_questionType, 0);
    EXPECT_FALSE(q.m_hasQuestionName || q.m_anonymous || q.m_enableConfidenceRating);
    // Pins both limits at two bytes when the test is compiled, so widening either field stops the
    // build instead of failing at run time.
    static_assert(sizeof(q.m_shortAnswerLengthLimit) == 2 && sizeof(q.m_numericAnswerLengthLimit) == 2);
    EXPECT_EQ(Q::QUESTION_SHORT_ANSWER_LENGTH_LIMIT_UNKNOWN, 16);
    EXPECT_EQ(Q::QUESTION_SHORT_ANSWER_LENGTH_LIMIT_QUORIX, 16);
    EXPECT_EQ(Q::QUESTION_ANSWER_MAX_SIGNIFICANT, 8);
}

TEST(QuestionRecord, PointerTravelsAsMetaType)
{
    Q q;
    const QVariant v = QVariant::fromValue(&q);
    // The variant carries the bare address: what comes out is the same object and not a copy, so
    // the record has to outlive the variant.
    EXPECT_EQ(v.value<Q *>(), &q);
    EXPECT_TRUE(QMetaType::fromName("clsQuestionV8*").isValid());
}

// One type number with the three names it must produce. The names come from separate lookups and
// need not agree: type 7 has an answer type and a display name, yet its alpha name is the
// fallback.
struct NameRow
{
    int type;
    const char *answerType;
    const char *alpha;
    const char *display;
};

// "UNKNOWN" / "Unknown" are the fallbacks that come with a warning.
const NameRow kNames[] = {
    {0, "UNKNOWN", "UNKNOWN", "Unknown"},
    {1, "SINGLE_ANSWER", "MULTIPLE_CHOICE", "Multiple Choice"},
    {2, "NUMERIC_ANSWER", "NUMERIC", "Numeric"},
    {3, "SHORT_ANSWER", "SHORT_TEXT", "Short Answer"},
    {4, "UNKNOWN", "UNKNOWN", "Unknown"},
    {5, "TARGET_ANSWER", "TARGET", "Target"},
    {6, "MULTIPLE_ANSWER", "MULTIPLE_ANSWER", "Multiple Answer"},
    {7, "SINGLE_ANSWER", "UNKNOWN", "Group Multiple Choice"},
    {8, "STEM_ANSWER", "STEM", "Formula/Symbol"},
    {9, "UNKNOWN", "UNKNOWN", "Unknown"},
};

TEST(QuestionRecord, TypeNamesWithWarningsForUnknown)
{
    for (const NameRow &row : kNames) {
        SCOPED_TRACE(row.type);
        Q q;
        q.m_questionType = row.type;
        // Opened after the record is set up and renewed for each row, so the lines compared below
        // belong to this row's three lookups alone.
        LogCapture log(LogCapture::Warnings);
        EXPECT_EQ(q.getQuestionAnswerTypeString(), QString::fromUtf8(row.answerType));
        EXPECT_EQ(q.getQuestionTypeAlpha(), QString::fromUtf8(row.alpha));
        EXPECT_EQ(Q::getQuestionTypeDisplay(row.type), QString::fromUtf8(row.display));
        // The expected warnings are derived from the row and listed in the order of the calls
        // above, since the lists are compared element by element. Type 4 falls back three times
        // and expects three lines, type 7 expects the single getQuestionTypeAlpha line, and type 1
        // expects an empty list.
        QStringList expected;
        const QString n = QString::number(row.type);
        if (qstrcmp(row.answerType, "UNKNOWN") == 0)
            expected << QStringLiteral("getQuestionAnswerTypeString unknown question type: ") + n;
        if (qstrcmp(row.alpha, "UNKNOWN") == 0)
            expected << QStringLiteral("getQuestionTypeAlpha unknown question type: ") + n;
        if (qstrcmp(row.display, "Unknown") == 0)
            expected << QStringLiteral("getQuestionTypeDisplay unknown question type: ") + n;
        EXPECT_EQ(log.lines(), expected);
    }
}

// Case matters for some names and not for others. Both spellings of "multiple_choice" and
// "numeric" and the mixed "Multiple_Answer" are accepted, while "stem", "short_text" and "Target"
// are refused because those names must be in capitals. Making the matching uniform would break
// rows here.
TEST(QuestionRecord, SetTypeFromOneWordName)
{
    // clang-format off
    const struct {
        const char *alpha;
        int type;
    } rows[] = {
        {"MULTIPLE_CHOICE", 1}, {"multiple_choice", 1}, {"Multiple_Answer", 6}, {"numeric", 2},
        {"NUMERIC", 2},         {"SHORT_TEXT", 3},      {"TARGET", 5},          {"STEM", 8},
        {"stem", 0},            {"short_text", 0},      {"Target", 0},          {"", 0},
    };
    // clang-format on
    for (const auto &row : rows) {
        SCOPED_TRACE(row.alpha);
        Q q;
        // Starts from 4, a number that no row expects, so a setter that left the field alone would
        // be noticed. An unrecognized name must reset the type to 0 and not keep the earlier
        // value.
        q.m_questionType = 4;
        LogCapture log(LogCapture::Warnings);
        q.setQuestionTypeAlpha(QString::fromUtf8(row.alpha));
        EXPECT_EQ(q.m_questionType, row.type);
        QStringList expected;
        // The warning quotes the text as it was passed in, so the empty name shows up as a pair of
        // quotes with nothing between them.
        if (row.type == 0)
            expected << QStringLiteral("setQuestionTypeAlpha unrecognized question type str \"%1\"")
                            .arg(QString::fromUtf8(row.alpha));
        EXPECT_EQ(log.lines(), expected);
    }
}

TEST(QuestionRecord, PollActivityBodies)
{
    Q q;
    // The flag decides under which key the second argument is sent: "s1" becomes meetingId when it
    // is true and classSectionId when it is false. The other keys are the same in both bodies.
    for (bool standardized : {true, false}) {
        SCOPED_TRACE(standardized);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const QJsonObject obj =
            q.toStdznActivitiesPollActivityJsonDoc(QStringLiteral("c1"), QStringLiteral("s1"), 5, 1.5, standardized)
                .object();
        const QDateTime after = QDateTime::currentDateTimeUtc();
        EXPECT_EQ(sortedKeys(obj), keyList({"courseId", "activityType", standardized ? "meetingId" : "classSectionId",
                                            "started", "answerPoints", "correctAnswerPoints"}));
        EXPECT_EQ(obj.value(QStringLiteral("courseId")), QJsonValue(QStringLiteral("c1")));
        EXPECT_EQ(obj.value(QStringLiteral("activityType")), QJsonValue(QStringLiteral("POLL")));
        EXPECT_EQ(obj.value(standardized ? QStringLiteral("meetingId") : QStringLiteral("classSectionId")),
                  QJsonValue(QStringLiteral("s1")));
        // The points arguments arrive as 5 and then 1.5, the correct-answer points first. Two
        // different values make a swap of the arguments visible.
        EXPECT_EQ(obj.value(QStringLiteral("correctAnswerPoints")), QJsonValue(5.0));
        EXPECT_EQ(obj.value(QStringLiteral("answerPoints")), QJsonValue(1.5));
        expectStarted(obj.value(QStringLiteral("started")), before, after);
    }

    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QJsonObject older = q.toActivitiesPollActivityJsonDoc(QStringLiteral("c2"), QStringLiteral("s2")).object();
    const QDateTime after = QDateTime::currentDateTimeUtc();
    // The older body takes no points, so neither points key may appear, and the section is sent as
    // classSectionId.
    EXPECT_EQ(sortedKeys(older), keyList({"courseId", "activityType", "started", "classSectionId"}));
    EXPECT_EQ(older.value(QStringLiteral("courseId")).toString(), QStringLiteral("c2"));
    EXPECT_EQ(older.value(QStringLiteral("classSectionId")).toString(), QStringLiteral("s2"));
    EXPECT_EQ(older.value(QStringLiteral("activityType")).toString(), QStringLiteral("POLL"));
    expectStarted(older.value(QStringLiteral("started")), before, after);
}

TEST(QuestionRecord, WholePointsAreWrittenWithoutFraction)
{
    Q q;
    // Looks at the serialized text, because comparing parsed numbers would not show whether 2 had
    // been written as 2.0.
    const QByteArray json = q.toStdznActivitiesPollActivityJsonDoc(QStringLiteral("c"), QStringLiteral("s"), 2, 1, true)
                                .toJson(QJsonDocument::Compact);
    // The character after the digit is part of the match, so "2.0" and "25" are both refused. A
    // comma or a closing brace is accepted, which leaves the position of the key in the object
    // open.
    EXPECT_TRUE(json.contains("\"correctAnswerPoints\":2,") || json.contains("\"correctAnswerPoints\":2}"));
    EXPECT_TRUE(json.contains("\"answerPoints\":1,") || json.contains("\"answerPoints\":1}"));
}

// Selects the builder call in QuestionBodies and the shape expected from it. Standardized and
// Wrapped are the same builder with its flag true or false. Wrapped and Older nest the fields
// under "question", while Standardized and Group keep them at the top level and add "graded".
enum class Form { Standardized, Wrapped, Group, Older };

struct QuestionBodyRow
{
    const char *name;
    int type;
    Form form;
    const char *answerType;
    // Not compared for Form::Older, whose body has no enableGroups key, so the false in the "group
    // older" row says nothing about type 7.
    bool enableGroups;
};

// Type 4 has no answer-type name, but a body is still built for it: it carries "UNKNOWN" and logs
// one warning. Of the types listed, 7 is the one that turns enableGroups on.
const QuestionBodyRow kBodies[] = {
    {"mc standardized", 1, Form::Standardized, "SINGLE_ANSWER", false},
    {"group standardized", 7, Form::Standardized, "SINGLE_ANSWER", true},
    {"group wrapped", 7, Form::Wrapped, "SINGLE_ANSWER", true},
    {"group body", 7, Form::Group, "SINGLE_ANSWER", true},
    {"target wrapped", 5, Form::Wrapped, "TARGET_ANSWER", false},
    {"stem older", 8, Form::Older, "STEM_ANSWER", false},
    {"group older", 7, Form::Older, "SINGLE_ANSWER", false},
    {"long standardized", 4, Form::Standardized, "UNKNOWN", false},
    {"long group body", 4, Form::Group, "UNKNOWN", false},
    {"long older", 4, Form::Older, "UNKNOWN", false},
};

TEST(QuestionRecord, QuestionBodies)
{
    // The length is given explicitly: four binary bytes plus thirteen characters of text make 17.
    const QByteArray image("\xff\xd8\xff\xe0 jpeg bytes?>", 17);
    const QString base64 = QString::fromLatin1(image.toBase64());
    // Makes sure the sample can tell standard base64 from the URL variant, which replaces these
    // two characters. The first three bytes, ff d8 ff, encode to "/9j/", so the condition holds.
    ASSERT_TRUE(base64.contains(QLatin1Char('/')) || base64.contains(QLatin1Char('+')));
    for (const QuestionBodyRow &row : kBodies) {
        SCOPED_TRACE(row.name);
        Q q;
        q.m_questionType = row.type;
        q.m_anonymous = true;
        q.m_enableConfidenceRating = false;
        q.m_activityId = QStringLiteral("act-9");

        // This mode puts the message kind in front of the text, which lets debug and warning lines
        // be told apart further down. It has to be open before the builder runs, or the flush line
        // would be missed.
        LogCapture log(LogCapture::Typed);
        const QDateTime before = QDateTime::currentDateTimeUtc();
        QJsonDocument doc;
        switch (row.form) {
        case Form::Standardized:
            doc = q.toStdznActivitiesQuestionJsonDoc(image, true);
            break;
        case Form::Wrapped:
            doc = q.toStdznActivitiesQuestionJsonDoc(image, false);
            break;
        case Form::Group:
            doc = q.toActivitiesGroupQuestionJsonDoc(image);
            break;
        case Form::Older:
            doc = q.toActivitiesQuestionJsonDoc(image);
            break;
        }
        const QDateTime after = QDateTime::currentDateTimeUtc();

        const QJsonObject top = doc.object();
        // For the flat forms the question is the top-level object itself; the nested forms replace
        // it below with the object found under "question".
        QJsonObject question = top;
        QStringList topKeys;
        QStringList questionKeys =
            keyList({"answerType", "anonymous", "enableConfidenceRating", "started", "attachment"});
        if (row.form != Form::Older)
            questionKeys =
                keyList({"answerType", "enableGroups", "anonymous", "enableConfidenceRating", "started", "attachment"});
        if (row.form == Form::Wrapped || row.form == Form::Older) {
            // "question" must be the sole top-level key, so "graded" and "activityId" may not
            // appear beside it in the nested forms.
            EXPECT_EQ(sortedKeys(top), QStringList{QStringLiteral("question")});
            question = top.value(QStringLiteral("question")).toObject();
        } else {
            questionKeys << QStringLiteral("graded");
            if (row.form == Form::Group)
                questionKeys << QStringLiteral("activityId");
            // The keys were appended behind a sorted list, so the order has to be restored before
            // the comparison with sortedKeys().
            questionKeys.sort();
            // Compared as a QJsonValue and not through toBool(), which would also return false for
            // a missing key or a value of another kind.
            EXPECT_EQ(top.value(QStringLiteral("graded")), QJsonValue(false));
        }
        EXPECT_EQ(sortedKeys(question), questionKeys);
        EXPECT_EQ(question.value(QStringLiteral("answerType")).toString(), QString::fromUtf8(row.answerType));
        if (row.form != Form::Older) {
            EXPECT_EQ(question.value(QStringLiteral("enableGroups")), QJsonValue(row.enableGroups));
        }
        EXPECT_EQ(question.value(QStringLiteral("anonymous")), QJsonValue(true));
        EXPECT_EQ(question.value(QStringLiteral("enableConfidenceRating")), QJsonValue(false));
        EXPECT_EQ(question.value(QStringLiteral("attachment")).toString(), base64);
        if (row.form == Form::Group) {
            EXPECT_EQ(question.value(QStringLiteral("activityId")).toString(), QStringLiteral("act-9"));
        }
        expectStarted(question.value(QStringLiteral("started")), before, after);

        // The flush command comes before the encoding; one warning per body for a
        // type without an answer-type name.
        const QStringList lines = log.lines();
        // Fatal, because first() on an empty list is not allowed.
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QStringLiteral("debug .flush"));
        EXPECT_EQ(lines.count(QStringLiteral("debug .flush")), 1);
        const int warnings = int(std::count_if(
            lines.cbegin(), lines.cend(), [](const QString &l) { return l.startsWith(QLatin1String("warning ")); }));
        // Type 4 expects exactly one warning even though the name is needed for the body; a second
        // lookup of the name during the same build would make the count 2.
        EXPECT_EQ(warnings, qstrcmp(row.answerType, "UNKNOWN") == 0 ? 1 : 0);
    }
}

// An activity id that was never set is still sent, as an empty string and not as JSON null or a
// missing key. toJsonDoc() treats an empty questionId differently and leaves the key out. No image
// bytes give an empty attachment.
TEST(QuestionRecord, GroupBodyCarriesEmptyActivityIdAndEmptyImage)
{
    Q q;
    q.m_questionType = 7;
    const QJsonObject obj = q.toActivitiesGroupQuestionJsonDoc(QByteArray()).object();
    ASSERT_TRUE(obj.contains(QStringLiteral("activityId")));
    EXPECT_EQ(obj.value(QStringLiteral("activityId")), QJsonValue(QString()));
    EXPECT_EQ(obj.value(QStringLiteral("graded")), QJsonValue(false));
    EXPECT_EQ(obj.value(QStringLiteral("attachment")), QJsonValue(QString()));
}

TEST(QuestionRecord, SummaryInOlderFormat)
{
    const struct
    {
        const char *name;
        int type;
        const char *questionId;
        bool anonymous;
        bool confidence;
        // The type number as sent, which can differ from the one in the record: a group question
        // of type 7 goes out as 1 with enableGroups "true", while type 2 stays 2 with "false".
        int sentType;
        // This format sends its flags as the texts "true" and "false". A JSON boolean would not
        // compare equal, so the kind of value is checked along with its meaning.
        const char *groups;
    } rows[] = {
        {"group", 7, "q-1", true, false, 1, "true"},
        {"numeric", 2, "q-2", false, true, 2, "false"},
        {"no id yet", 1, "", false, false, 1, "false"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        Q q;
        q.m_questionType = row.type;
        q.m_questionId = QString::fromUtf8(row.questionId);
        q.m_classSessionId = QStringLiteral("cs-1");
        q.m_anonymous = row.anonymous;
        q.m_enableConfidenceRating = row.confidence;
        const QJsonObject obj = q.toJsonDoc().object();
        QStringList keys = keyList({"classSessionId", "enableGroups", "type", "anonymous", "enableConfidenceRating"});
        // Tests the first character, which is the terminating zero for the "no id yet" row. The
        // key is then left out of the expected list, so a body that sent an empty questionId would
        // fail.
        if (*row.questionId) {
            keys << QStringLiteral("questionId");
            keys.sort();
            EXPECT_EQ(obj.value(QStringLiteral("questionId")).toString(), QString::fromUtf8(row.questionId));
        }
        EXPECT_EQ(sortedKeys(obj), keys);
        EXPECT_EQ(obj.value(QStringLiteral("classSessionId")), QJsonValue(QStringLiteral("cs-1")));
        EXPECT_EQ(obj.value(QStringLiteral("type")), QJsonValue(row.sentType));
        EXPECT_EQ(obj.value(QStringLiteral("enableGroups")), QJsonValue(QString::fromUtf8(row.groups)));
        EXPECT_EQ(obj.value(QStringLiteral("anonymous")),
                  QJsonValue(row.anonymous ? QStringLiteral("true") : QStringLiteral("false")));
        EXPECT_EQ(obj.value(QStringLiteral("enableConfidenceRating")),
                  QJsonValue(row.confidence ? QStringLiteral("true") : QStringLiteral("false")));
    }
}

// Spells the key texts out as literals, so a changed constant is caught here even when the code
// that writes a key and the code that reads it both use that constant. Two constants,
// JSON_QUESTION_NAME and JSON_KEY_NAME, share the text "name".
TEST(QuestionRecord, JsonKeyTexts)
{
    const struct
    {
        const QString *key;
        const char *text;
    } rows[] = {
        {&Q::JSON_CLASS_SESSION_ID, "classSessionId"},
        {&Q::JSON_TYPE, "type"},
        {&Q::JSON_ANONYMOUS, "anonymous"},
        {&Q::JSON_ENABLE_CONFIDENCE_RATING, "enableConfidenceRating"},
        {&Q::JSON_ENABLE_GROUPS, "enableGroups"},
        {&Q::JSON_ACTIVITY_ID, "activityId"},
        {&Q::JSON_QUESTION_ID, "questionId"},
        {&Q::JSON_QUESTION_NAME, "name"},
        {&Q::JSON_KEY_DATA, "data"},
        {&Q::JSON_KEY_COURSE_ID, "courseId"},
        {&Q::JSON_KEY_ACTIVITY_TYPE, "activityType"},
        {&Q::JSON_KEY_NAME, "name"},
        {&Q::JSON_KEY_ANSWER_POINTS, "answerPoints"},
        {&Q::JSON_KEY_CORRECT_ANSWER_POINTS, "correctAnswerPoints"},
        {&Q::JSON_KEY_SHARE_RESULTS, "shareResults"},
        {&Q::JSON_KEY_NUMBER_OF_QUESTIONS, "numberOfQuestions"},
        {&Q::JSON_KEY_QUIZ_SETTINGS, "quizSettings"},
        {&Q::JSON_KEY_QUIZ_TYPE, "quizType"},
        {&Q::JSON_KEY_QUESTION, "question"},
        {&Q::JSON_KEY_ANSWER_TYPE, "answerType"},
        {&Q::JSON_KEY_ATTACHMENT, "attachment"},
        {&Q::JSON_KEY_STARTED, "started"},
        {&Q::JSON_KEY_GRADED, "graded"},
        {&Q::JSON_KEY_CLASS_SECTION_ID, "classSectionId"},
        {&Q::JSON_KEY_MEETING_ID, "meetingId"},
        {&Q::JSON_KEY_RESULT_ID, "resultId"},
        {&Q::JSON_KEY_ANSWER, "answer"},
        {&Q::JSON_KEY_ANSWERS, "answers"},
        {&Q::JSON_KEY_REGION, "region"},
        {&Q::JSON_KEY_COORDINATES, "coordinates"},
        {&Q::JSON_KEY_RADIUS, "radius"},
        {&Q::JSON_KEY_CORRECT, "correct"},
        {&Q::JSON_KEY_BEST, "best"},
        {&Q::JSON_KEY_INSTRUCTOR_ANSWER, "instructorAnswer"},
        {&Q::JSON_KEY_RESULTS, "results"},
        {&Q::JSON_KEY_PERFORMANCE_POINTS, "performancePoints"},
        {&Q::JSON_KEY_INSTRUCTOR_FEEDBACK, "feedback"},
    };
    // Guards against a row being dropped unnoticed; adding or removing a key means changing this
    // number too.
    EXPECT_EQ(std::size(rows), 37u);
    for (const auto &row : rows)
        EXPECT_EQ(*row.key, QString::fromUtf8(row.text));
}

} // namespace
