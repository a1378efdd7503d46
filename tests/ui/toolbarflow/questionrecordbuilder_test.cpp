/*
 * Checks how JSON descriptions of poll questions become clsQuestionResults records, by three
 * routes: the questions of an activity, those of a class session, and a single question-start
 * event. The tests parse literal JSON, pass it to the builder with an Origin that carries the ids
 * and the parent for temporary target areas, and read the record fields back. The list routes hand
 * out raw pointers, so the lists go into an owner that deletes them when the test leaves its
 * scope. Further tests call the builder's helpers for types, rectangles, URLs and quiz settings
 * directly.
 */
#include "ui/toolbar/ToolbarQuestionRecordBuilder.h"

#include "support/LogCapture.h"
#include "data/clsPollingResults.h"
#include "data/clsQuestionResults.h"
#include "data/clsVellTargetGradingArea.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QSet>
#include <QWidget>

#include <memory>

namespace {

using RecordBuilder = ToolbarQuestionRecordBuilder;

// Owns the records a builder call hands out.
class QuestionRecordBuilderRecords
{
public:
    explicit QuestionRecordBuilderRecords(QList<clsQuestionResults *> records)
        : m_records(std::move(records))
    {
    }
    // Runs also when a failed ASSERT leaves the test early. Pointers and grade references taken
    // from the records must not be used after this object is gone.
    ~QuestionRecordBuilderRecords() { qDeleteAll(m_records); }
    // A copy would hold the same pointers and delete each record a second time.
    QuestionRecordBuilderRecords(const QuestionRecordBuilderRecords &) = delete;
    QuestionRecordBuilderRecords &operator=(const QuestionRecordBuilderRecords &) = delete;

    int size() const { return int(m_records.size()); }
    clsQuestionResults *operator[](int i) const { return m_records.at(i); }

private:
    QList<clsQuestionResults *> m_records;
};

// Text that does not parse, or whose top level is no array, gives an empty array without an error,
// so a typo in a literal shows up as a wrong record count.
QJsonArray QuestionRecordBuilder_array(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

QJsonObject QuestionRecordBuilder_object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Sets the ids that the tests expect back on the records. Tests with target questions pass
// targetParent, under which the builder makes its temporary areas; isQuiz is left for the test to
// set.
RecordBuilder::Origin QuestionRecordBuilder_origin(QWidget *targetParent = nullptr)
{
    RecordBuilder::Origin origin;
    origin.activityId = QStringLiteral("act-1");
    origin.sessionId = QStringLiteral("class-1");
    origin.targetAreaParent = targetParent;
    return origin;
}

// Whether the record's target areas hold exactly these server rectangles,
// judged by their corners (inside) and points just past them (outside).
void QuestionRecordBuilder_expectAreas(clsQuestionResults *record, const QList<QRectF> &rects)
{
    // Stops at a wrong count before an index is used that the record does not have. It ends only
    // this helper; the calling test goes on.
    ASSERT_EQ(record->getTargetAreaCount(), rects.size());
    for (int i = 0; i < rects.size(); ++i) {
        clsVellTargetGradingArea *area = record->getTargetArea(i);
        const QRectF r = rects.at(i);
        // The border counts as inside. QRectF(10, 20, 80, 40) has the corners (10, 20) and (90,
        // 60), which must both be contained, while (91, 60) and (90, 61) must not. A rectangle of
        // zero size therefore still contains its one point.
        EXPECT_TRUE(area->apiContains(r.topLeft())) << i;
        EXPECT_TRUE(area->apiContains(r.bottomRight())) << i;
        EXPECT_FALSE(area->apiContains(r.bottomRight() + QPointF(1, 0))) << i;
        EXPECT_FALSE(area->apiContains(r.bottomRight() + QPointF(0, 1))) << i;
        // A QObject parent deletes its children, so an area still parented to the grader would die
        // with it while the record keeps its pointer.
        EXPECT_FALSE(area->parent()) << "the record's copy belongs to no widget";
    }
}

} // namespace

TEST(ToolbarQuestionRecordBuilderTest, ActivityQuestionsAreNumberedInArrayOrderWithTheirFields)
{
    // Each element leaves out or distorts more than the one before, down to a bare number, and
    // each must still give a record so that positions and numbers stay in step.
    const QJsonArray questions = QuestionRecordBuilder_array(R"([
        {"name":"Q3","questionId":"q-3","answerType":"NUMERIC_ANSWER","imageUrl":"https://img/3.png?Signature=s3",
         "smallThumbnailImageUrl":"https://img/3s.png","largeThumbnailImageUrl":"https://img/3l.png",
         "anonymous":true,"enableConfidenceRating":true,"feedback":"well done","ended":"2024-03-05T14:00:00Z"},
        {"name":"Q1","questionId":"q-1","ended":null},
        {"questionId":"q-2","anonymous":"yes","ended":false},
        7
    ])");
    LogCapture log;
    RecordBuilder::Origin origin = QuestionRecordBuilder_origin();
    origin.isQuiz = true;
    QuestionRecordBuilderRecords records(RecordBuilder::fromActivityQuestions(questions, origin));
    ASSERT_EQ(records.size(), 4);

    struct Row
    {
        int number;
        const char *caption;
        const char *questionId;
        int type;
        int state;
        bool anonymous;
    };
    // The number is the array position plus one, so Q3 gets 1, and an element without a name takes
    // its caption from the number. No answerType means POLL_QUESTION_MC. The state follows the
    // ended key: a time string and even false mean closed, null or no key means running. The
    // string "yes" is no JSON true, so anonymous stays false.
    const Row rows[] = {
        {1, "Q3", "q-3", clsQuestionTypes::POLL_QUESTION_NUMERIC, clsQuestionResults::STATE_CLOSED, true},
        {2, "Q1", "q-1", clsQuestionTypes::POLL_QUESTION_MC, clsQuestionResults::STATE_RUNNING, false},
        {3, "Question 3", "q-2", clsQuestionTypes::POLL_QUESTION_MC, clsQuestionResults::STATE_CLOSED, false},
        {4, "Question 4", "", clsQuestionTypes::POLL_QUESTION_MC, clsQuestionResults::STATE_RUNNING, false},
    };
    QSet<QString> imageIds;
    for (int i = 0; i < records.size(); ++i) {
        const clsQuestionResults *r = records[i];
        const Row &row = rows[i];
        EXPECT_EQ(r->m_questionIndex, row.number) << i;
        EXPECT_EQ(r->m_caption, QString::fromUtf8(row.caption)) << i;
        EXPECT_EQ(r->m_questionUuid, QString::fromUtf8(row.questionId)) << i;
        EXPECT_EQ(r->getQuestionType(), row.type) << i;
        EXPECT_EQ(r->m_questionState, row.state) << i;
        EXPECT_EQ(r->m_isAnonymous, row.anonymous) << i;
        EXPECT_TRUE(r->m_isQuiz) << i;
        EXPECT_EQ(r->m_activityId, QStringLiteral("act-1")) << i;
        EXPECT_EQ(r->m_sessionId, QStringLiteral("class-1")) << i;
        EXPECT_FALSE(r->m_imageId.isEmpty()) << i;
        imageIds.insert(r->m_imageId);
    }
    EXPECT_EQ(imageIds.size(), 4) << "every record gets its own image id";

    const clsQuestionResults *first = records[0];
    EXPECT_EQ(first->m_imageUrl, QStringLiteral("https://img/3.png?Signature=s3"));
    EXPECT_EQ(first->m_smallThumbnailImageUrl, QStringLiteral("https://img/3s.png"));
    EXPECT_EQ(first->m_largeThumbnailImageUrl, QStringLiteral("https://img/3l.png"));
    EXPECT_EQ(first->m_quizFeedback, QStringLiteral("well done"));
    EXPECT_TRUE(first->m_isConfidenceRatingEnabled);
    // The URL up to its query must be in the log; otherwise the next check would also pass on a
    // log that holds nothing.
    EXPECT_TRUE(log.anyContains(QStringLiteral("https://img/3.png")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("Signature"))) << "a signed URL's query never reaches the log";
}

TEST(ToolbarQuestionRecordBuilderTest, EmptyListBuildsNothing)
{
    EXPECT_TRUE(RecordBuilder::fromActivityQuestions(QJsonArray(), QuestionRecordBuilder_origin()).isEmpty());
    EXPECT_TRUE(RecordBuilder::fromSessionQuestions(QJsonArray(), QuestionRecordBuilder_origin()).isEmpty());
}

TEST(ToolbarQuestionRecordBuilderTest, QuestionTypeFromAnswerTypeAndGroups)
{
    struct Row
    {
        const char *json;
        int type;
    };
    // enableGroups moves SINGLE_ANSWER from 1 to 7 only as the JSON value true; the string "true"
    // and null leave it at 1. MULTIPLE_ANSWER and NUMERIC_ANSWER give 6 and 2 with the flag set.
    // An unknown answer type, a number in its place or no key counts as SINGLE_ANSWER, so
    // enableGroups alone gives 7.
    const Row rows[] = {
        {R"({"answerType":"SINGLE_ANSWER"})", 1},
        {R"({"answerType":"SINGLE_ANSWER","enableGroups":true})", 7},
        {R"({"answerType":"SINGLE_ANSWER","enableGroups":"true"})", 1},
        {R"({"answerType":"SINGLE_ANSWER","enableGroups":null})", 1},
        {R"({"answerType":"MULTIPLE_ANSWER","enableGroups":true})", 6},
        {R"({"answerType":"NUMERIC_ANSWER","enableGroups":true})", 2},
        {R"({"answerType":"SHORT_ANSWER"})", 3},
        {R"({"answerType":"TARGET_ANSWER"})", 5},
        {R"({"answerType":"STEM_ANSWER"})", 8},
        {R"({"answerType":"ESSAY"})", 1},
        {R"({"answerType":6})", 1},
        {R"({})", 1},
        {R"({"enableGroups":true})", 7},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RecordBuilder::questionTypeOf(QuestionRecordBuilder_object(row.json)), row.type) << row.json;
}

TEST(ToolbarQuestionRecordBuilderTest, ActivityResultsGiveTalliesAndGrades)
{
    const QJsonArray questions = QuestionRecordBuilder_array(R"([
        {"questionId":"q-1","answerType":"SINGLE_ANSWER","responseCount":3,
         "results":[{"answer":"A","correct":true,"instructorAnswer":true,"resultId":"r-a"},
                    {"answer":"B","correct":false,"resultId":"r-b"}]},
        {"questionId":"q-2","answerType":"MULTIPLE_ANSWER",
         "results":[{"answer":"A","correct":true,"instructorAnswer":true,"resultId":"r-a"},
                    {"answer":"C","correct":true,"instructorAnswer":true,"resultId":"r-c"}]},
        {"questionId":"q-3","answerType":"SHORT_ANSWER",
         "results":[{"answer":"Paris","correct":true,"instructorAnswer":true,"resultId":"r-p"}]}
    ])");
    QuestionRecordBuilderRecords records(
        RecordBuilder::fromActivityQuestions(questions, QuestionRecordBuilder_origin()));
    ASSERT_EQ(records.size(), 3);

    const clsQuestionGrade &single = records[0]->m_pollingResults->m_grade;
    EXPECT_EQ(single.m_correctAnswerData, QStringList({"A"}));
    EXPECT_FALSE(single.m_correctAnswerOther);
    EXPECT_EQ(records[0]->getResultIdOnAnswer(QStringLiteral("B")), QStringLiteral("r-b"));
    // The count comes from responseCount, not from the length of results: 3 here, with two results
    // listed.
    EXPECT_EQ(records[0]->getAnswerBody().count, 3);
    EXPECT_TRUE(records[0]->m_correctAnswerLabels.isEmpty()) << "only a multiple-answer record keeps choice labels";

    EXPECT_EQ(records[1]->m_correctAnswerLabels, QStringList({"A", "C"}));
    EXPECT_EQ(records[1]->m_pollingResults->m_grade.m_correctAnswerData, QStringList({"A", "C"}));

    const clsQuestionGrade &shortAnswer = records[2]->m_pollingResults->m_grade;
    EXPECT_TRUE(shortAnswer.m_correctAnswerOther);
    EXPECT_EQ(shortAnswer.m_correctAnswerOtherResponse, QStringList({"Paris"}));
}

TEST(ToolbarQuestionRecordBuilderTest, TargetAreasFromCorrectRegions)
{
    struct Row
    {
        const char *name;
        const char *json;
        QList<QRectF> rects;
    };
    // In the first row points 0 and 2 of the correct region are (10, 20) and (90, 60), which makes
    // 80 by 40. The region with correct false leaves no area, and a question without correct
    // regions still gives a record.
    const Row rows[] = {
        {"one correct region, one wrong one",
         R"([{"questionId":"q","answerType":"TARGET_ANSWER","results":[
             {"correct":true,"region":{"coordinates":[{"x":10,"y":20},{"x":90,"y":20},{"x":90,"y":60},{"x":10,"y":60}]}},
             {"correct":false,"region":{"coordinates":[{"x":0,"y":0},{"x":5,"y":0},{"x":5,"y":5}]}}]}])",
         {QRectF(10, 20, 80, 40)}},
        {"two correct regions in order",
         R"([{"questionId":"q","answerType":"TARGET_ANSWER","results":[
             {"correct":true,"region":{"coordinates":[{"x":1,"y":2},{"x":3,"y":2},{"x":3,"y":4}]}},
             {"correct":true,"region":{"coordinates":[{"x":50,"y":50},{"x":70,"y":50},{"x":70,"y":80}]}}]}])",
         {QRectF(1, 2, 2, 2), QRectF(50, 50, 20, 30)}},
        {"no correct region", R"([{"questionId":"q","answerType":"TARGET_ANSWER","results":[]}])", {}},
    };
    QWidget grader;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QuestionRecordBuilderRecords records(RecordBuilder::fromActivityQuestions(
            QuestionRecordBuilder_array(row.json), QuestionRecordBuilder_origin(&grader)));
        ASSERT_EQ(records.size(), 1);
        QuestionRecordBuilder_expectAreas(records[0], row.rects);
        // The test runs no event loop before this check, so an area left to deleteLater would
        // still be a child here and fail it.
        EXPECT_TRUE(grader.findChildren<clsVellTargetGradingArea *>().isEmpty()) << "temporary areas are gone";
    }
}

TEST(ToolbarQuestionRecordBuilderTest, AreaRectUsesCornerPointsZeroAndTwo)
{
    struct Row
    {
        const char *json;
        QRectF rect;
    };
    // Points 0 and 2 are opposite corners, and the others do not count: (10, 20) and (110, 70)
    // give 100 by 50. With only two points the size is zero, at the position of point 0. A string,
    // null or absent coordinate reads as 0, and so does a point that is no object, so the last row
    // spans (0, 0) to (4, 6).
    const Row rows[] = {
        {R"([{"x":10,"y":20},{"x":110,"y":20},{"x":110,"y":70},{"x":10,"y":70}])", QRectF(10, 20, 100, 50)},
        {R"([{"x":10,"y":20},{"x":110,"y":20}])", QRectF(10, 20, 0, 0)},
        {R"([{"x":0.25,"y":0.5},{},{"x":0.75,"y":1}])", QRectF(0.25, 0.5, 0.5, 0.5)},
        {R"([{"x":"10","y":null},{},{"x":4,"y":6}])", QRectF(0, 0, 4, 6)},
        {R"([])", QRectF(0, 0, 0, 0)},
        {R"([5,5,{"x":4,"y":6}])", QRectF(0, 0, 4, 6)},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RecordBuilder::areaRect(QuestionRecordBuilder_array(row.json)), row.rect) << row.json;
}

TEST(ToolbarQuestionRecordBuilderTest, SessionQuestionNumbersFollowTheServer)
{
    struct Row
    {
        const char *json;
        QList<int> numbers;
    };
    // The server's number is used if it is above the last one given out; otherwise the record gets
    // the last one plus one. So 1, 2, 5 keeps its gap, 3, 3 becomes 3, 4 and 4, 2 becomes 4, 5. A
    // string or a fraction is not usable as a number, so "9" and 2.5 give 1 and 2.
    const Row rows[] = {
        {R"([{"questionNumber":1},{"questionNumber":2},{"questionNumber":5}])", {1, 2, 5}},
        {R"([{"questionNumber":3},{"questionNumber":3}])", {3, 4}},
        {R"([{},{},{}])", {1, 2, 3}},
        {R"([{"questionNumber":4},{"questionNumber":2}])", {4, 5}},
        {R"([{"questionNumber":"9"},{"questionNumber":2.5}])", {1, 2}},
    };
    for (const Row &row : rows) {
        QuestionRecordBuilderRecords records(
            RecordBuilder::fromSessionQuestions(QuestionRecordBuilder_array(row.json), QuestionRecordBuilder_origin()));
        QList<int> numbers;
        for (int i = 0; i < records.size(); ++i)
            numbers << records[i]->m_questionIndex;
        EXPECT_EQ(numbers, row.numbers) << row.json;
    }
}

TEST(ToolbarQuestionRecordBuilderTest, SessionQuestionFieldsAndGrades)
{
    const QJsonArray questions = QuestionRecordBuilder_array(R"([
        {"id":"q-1","sessionId":"s-1","questionNumber":4,"questionType":1,"enableGroups":true,
         "imageURL":"https://img/1.png","thumbSmallURL":"https://img/1s.png","thumbLargeURL":"https://img/1l.png",
         "instructorFeedback":"fb","anonymous":true,"enableConfidenceRating":true,"endDate":"2024-01-01",
         "correctAnswerOther":true,"correctAnswerData":["a",5,"c"]},
        {"id":"q-2","questionType":6,"enableGroups":true,"endDate":null,"imageUrl":"https://ignored"}
    ])");
    QuestionRecordBuilderRecords records(
        RecordBuilder::fromSessionQuestions(questions, QuestionRecordBuilder_origin()));
    ASSERT_EQ(records.size(), 2);

    const clsQuestionResults *first = records[0];
    EXPECT_EQ(first->m_caption, QStringLiteral("Question 4"));
    EXPECT_EQ(first->m_questionUuid, QStringLiteral("q-1"));
    // The question names no activity, so that id comes from the origin. Its own sessionId s-1 wins
    // over the origin's class-1 and fills both session fields.
    EXPECT_EQ(first->m_activityId, QStringLiteral("act-1"));
    EXPECT_EQ(first->m_sessionId, QStringLiteral("s-1"));
    EXPECT_EQ(first->m_classSessionId, QStringLiteral("s-1"));
    // questionType 1 with enableGroups true becomes the group type; the second question has the
    // same flag, but its type 6 stays POLL_QUESTION_MA.
    EXPECT_EQ(first->getQuestionType(), clsQuestionTypes::POLL_QUESTION_GROUP_MC);
    EXPECT_EQ(first->m_imageUrl, QStringLiteral("https://img/1.png"));
    EXPECT_EQ(first->m_smallThumbnailImageUrl, QStringLiteral("https://img/1s.png"));
    EXPECT_EQ(first->m_largeThumbnailImageUrl, QStringLiteral("https://img/1l.png"));
    EXPECT_EQ(first->m_quizFeedback, QStringLiteral("fb"));
    EXPECT_TRUE(first->m_isAnonymous);
    EXPECT_TRUE(first->m_isConfidenceRatingEnabled);
    EXPECT_EQ(first->m_questionState, clsQuestionResults::STATE_CLOSED);
    const clsQuestionGrade &grade = first->m_pollingResults->m_grade;
    EXPECT_TRUE(grade.m_correctAnswerOther);
    // The number 5 is no string and becomes an empty entry instead of dropping out, so "c" keeps
    // its index 2.
    EXPECT_EQ(grade.m_correctAnswerData, QStringList({"a", "", "c"}));
    EXPECT_TRUE(grade.m_correctAnswerOtherResponse.isEmpty());

    const clsQuestionResults *second = records[1];
    EXPECT_EQ(second->m_questionIndex, 5);
    EXPECT_EQ(second->getQuestionType(), clsQuestionTypes::POLL_QUESTION_MA);
    EXPECT_EQ(second->m_questionState, clsQuestionResults::STATE_RUNNING);
    EXPECT_TRUE(second->m_imageUrl.isEmpty()) << "the session form names its image \"imageURL\"";
    // Without a sessionId in the question the field stays empty; the origin's class-1 is not
    // filled in.
    EXPECT_TRUE(second->m_sessionId.isEmpty());
}

TEST(ToolbarQuestionRecordBuilderTest, SessionTargetAreasFromCorrectLocations)
{
    const QJsonArray questions = QuestionRecordBuilder_array(R"([
        {"id":"q-1","questionType":5,"targetData":{
            "correctLocations":[
                {"geometry":{"coordinates":[{"x":10,"y":20},{"x":110,"y":20},{"x":110,"y":70},{"x":10,"y":70}]}},
                {"geometry":{"coordinates":[{"x":10,"y":20},{"x":110,"y":20}]}}],
            "gradedAnswers":[]}},
        {"id":"q-2","questionType":5}
    ])");
    QWidget grader;
    QuestionRecordBuilderRecords records(
        RecordBuilder::fromSessionQuestions(questions, QuestionRecordBuilder_origin(&grader)));
    ASSERT_EQ(records.size(), 2);
    ASSERT_EQ(records[0]->getTargetAreaCount(), 2);
    // The second location has only two points, so it shrinks to the point (10, 20), but it still
    // counts as an area.
    QuestionRecordBuilder_expectAreas(records[0], {QRectF(10, 20, 100, 50), QRectF(10, 20, 0, 0)});
    EXPECT_EQ(records[1]->getTargetAreaCount(), 0);
}

TEST(ToolbarQuestionRecordBuilderTest, QuestionStartedElsewhereBecomesARunningPoll)
{
    const QJsonObject event = QuestionRecordBuilder_object(R"({
        "questionId":"q-9","name":"Their question","activityId":"act-9","answerType":"SINGLE_ANSWER",
        "enableGroups":true,"ImageURL":"https://img/9.png?X-Sig=abc","SmallThumbnailImageURL":"file:///etc/passwd",
        "LargeThumbnailImageURL":"ftp://img/9l.png","anonymous":true,"enableConfidenceRating":true,"feedback":"fb"
    })");
    LogCapture log(LogCapture::Typed);
    std::unique_ptr<clsQuestionResults> record(
        RecordBuilder::fromQuestionStartEvent(event, 4, QStringLiteral("session-1")));

    EXPECT_EQ(record->m_questionIndex, 4);
    // The event's name goes to m_questionName while the caption is made from the number; in the
    // activity form the name itself becomes the caption.
    EXPECT_EQ(record->m_questionName, QStringLiteral("Their question"));
    EXPECT_EQ(record->m_caption, QStringLiteral("Question 4"));
    EXPECT_FALSE(record->m_isQuiz);
    EXPECT_EQ(record->m_questionUuid, QStringLiteral("q-9"));
    EXPECT_EQ(record->m_activityId, QStringLiteral("act-9"));
    EXPECT_EQ(record->m_sessionId, QStringLiteral("session-1"));
    EXPECT_EQ(record->getQuestionType(), clsQuestionTypes::POLL_QUESTION_GROUP_MC);
    EXPECT_EQ(record->m_questionState, clsQuestionResults::STATE_RUNNING);
    EXPECT_TRUE(record->m_isAnonymous);
    EXPECT_TRUE(record->m_isConfidenceRatingEnabled);
    EXPECT_EQ(record->m_quizFeedback, QStringLiteral("fb"));
    EXPECT_FALSE(record->m_imageId.isEmpty());

    // The record keeps the whole URL, since a signed image cannot be fetched without its query;
    // only the log leaves the query out.
    EXPECT_EQ(record->m_imageUrl, QStringLiteral("https://img/9.png?X-Sig=abc"));
    EXPECT_TRUE(record->m_smallThumbnailImageUrl.isEmpty()) << "a file URL is never fetched";
    EXPECT_TRUE(record->m_largeThumbnailImageUrl.isEmpty()) << "nor an ftp one";
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("file:///etc/passwd")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("X-Sig")));
}

TEST(ToolbarQuestionRecordBuilderTest, QuestionStartEventWithoutOptionalKeys)
{
    std::unique_ptr<clsQuestionResults> record(
        RecordBuilder::fromQuestionStartEvent(QuestionRecordBuilder_object(R"({"questionId":"q"})"), 1, QString()));
    EXPECT_EQ(record->getQuestionType(), clsQuestionTypes::POLL_QUESTION_MC);
    EXPECT_EQ(record->m_caption, QStringLiteral("Question 1"));
    EXPECT_FALSE(record->m_isAnonymous);
    EXPECT_FALSE(record->m_isConfidenceRatingEnabled);
    EXPECT_TRUE(record->m_imageUrl.isEmpty());
    EXPECT_TRUE(record->m_quizFeedback.isEmpty());
}

TEST(ToolbarQuestionRecordBuilderTest, OnlyHttpAndHttpsImagesAreFetchable)
{
    struct Row
    {
        const char *url;
        bool fetchable;
    };
    const Row rows[] = {
        {"http://img.example/q.png", true},
        {"https://img.example/q.png?Signature=x&Expires=1", true},
        {"HTTPS://IMG.EXAMPLE/q.png", true},
        {"file:///etc/passwd", false},
        {"ftp://img.example/q.png", false},
        {"qrc:/images/q.png", false},
        {"data:image/png;base64,AAAA", false},
        {"javascript:alert(1)", false},
        {"//img.example/q.png", false},
        {"/q.png", false},
        {"http:///q.png", false},
        {"https://", false},
        {"", false},
        {"https://img example/q.png", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RecordBuilder::isFetchableImageUrl(QString::fromUtf8(row.url)), row.fetchable) << row.url;

    EXPECT_EQ(RecordBuilder::loggableUrl(QStringLiteral("https://user:pw@img.example/q.png?Signature=x#frag")),
              QStringLiteral("https://img.example/q.png"));
}

TEST(ToolbarQuestionRecordBuilderTest, QuizConfigurationFromActivityStatus)
{
    using Fallback = RecordBuilder::QuestionCountFallback;
    struct Row
    {
        const char *json;
        Fallback fallback;
        const char *name;
        int count;
        int type;
        double points;
    };
    // The loop passes 5 as the record count. With RecordCount it replaces a question count that is
    // absent or 0, with None the count stays 0, and a count such as 8 is kept. Values of the wrong
    // JSON type read as empty or 0: the string "8" gives 0, and a defaultQuestionType of "6" gives
    // 0 where an absent key gives 1.
    const Row rows[] = {
        {"{}", Fallback::RecordCount, "", 5, 1, 0.0},
        {"{}", Fallback::None, "", 0, 1, 0.0},
        {R"({"numberOfQuestions":0})", Fallback::RecordCount, "", 5, 1, 0.0},
        {R"({"numberOfQuestions":0})", Fallback::None, "", 0, 1, 0.0},
        {R"({"sessionName":"Quiz 2","numberOfQuestions":8,"defaultQuestionType":6,"defaultPointsPerQuestion":2.5})",
         Fallback::RecordCount, "Quiz 2", 8, 6, 2.5},
        {R"({"sessionName":3,"numberOfQuestions":"8","defaultQuestionType":"6","defaultPointsPerQuestion":"2"})",
         Fallback::None, "", 0, 0, 0.0},
    };
    for (const Row &row : rows) {
        const RecordBuilder::QuizConfiguration config =
            RecordBuilder::readQuizConfiguration(QuestionRecordBuilder_object(row.json), 5, row.fallback);
        EXPECT_EQ(config.sessionName, QString::fromUtf8(row.name)) << row.json;
        EXPECT_EQ(config.numberOfQuestions, row.count) << row.json;
        EXPECT_EQ(config.defaultQuestionType, row.type) << row.json;
        EXPECT_DOUBLE_EQ(config.defaultPointsPerQuestion, row.points) << row.json;
    }
}
