// The answer tally records, their defaults and registration, the parser's
// own copies of them, and its key table.
#include "ReaderTestSupport.h"

#include <QCoreApplication>
#include <QMetaType>
#include <QSignalSpy>
#include <QTest>

#include <iterator>

using P = clsVellSocketJsonParser;

namespace {

// Fills every field of the record with a value other than its default, so that a field forgotten
// by clearing, copying or comparing can make a test fail. The two bucket maps hold different
// labels, "A" and "AB", so mixing them up would show as well. Each call builds a new value, which
// the tests use as an untouched reference.
AnswerBody fullBody()
{
    AnswerBody b;
    b.questionId = QStringLiteral("q1");
    b.userAnswers = {UserAnswer{"u1", 2, true}};
    b.count = 5;
    b.questionAnswerBuckets = sameLabelBuckets({{"A", 3}});
    b.answerBuckets = sameLabelBuckets({{"AB", 1}});
    b.targetGradedAnswers = {targetEntry(true, {location(1, 0.5, 0.5, true)}, "a1", "u1")};
    return b;
}

// Ties the defaults to the readers: an empty object, an empty array and a parser that has read
// nothing must all give the same record as a plain `AnswerBody`. The field checks come first,
// because equality with `fresh` would not reveal a wrong default shared by both sides.
TEST(TallyRecords, DefaultsEqualWhatAReaderGivesForNoQuestion)
{
    const AnswerBody fresh;
    EXPECT_EQ(fresh.count, 0);
    EXPECT_TRUE(fresh.questionId.isEmpty());
    EXPECT_TRUE(fresh.userAnswers.isEmpty());
    EXPECT_TRUE(fresh.questionAnswerBuckets.isEmpty());
    EXPECT_TRUE(fresh.answerBuckets.isEmpty());
    EXPECT_TRUE(fresh.targetGradedAnswers.isEmpty());

    Answers answers;
    EXPECT_EQ(P::answerBody(QJsonObject(), 1, answers), fresh);
    EXPECT_EQ(P::answerBody(QJsonArray(), 5, answers), fresh);
    clsVellSocketJsonParser parser;
    EXPECT_EQ(parser.currentAnswerBody, fresh);
    EXPECT_EQ(parser.currentConfidenceSummary, ConfidenceRatingSummaryBody());
    // This overload takes no JSON, and on a parser that has read nothing it must give the default
    // record too.
    EXPECT_EQ(parser.answerBody(1, answers), fresh);

    const UserAnswer user;
    EXPECT_EQ(user.userAnswerCount, 0);
    EXPECT_FALSE(user.isClicker);
    const TargetAnswerLocation point;
    EXPECT_FALSE(point.answerCorrect);
    EXPECT_EQ(point.index, 0);
    EXPECT_EQ(point.x, 0.0);
    EXPECT_EQ(point.y, 0.0);
    EXPECT_FALSE(TargetGradedAnswerData().answerGraded);
    EXPECT_EQ(QuestionAnswerBucket().countValue, 0);
}

// The two records are cleared by separate calls. Both are filled first, so that each call can be
// shown to reset its own record.
TEST(TallyRecords, ClearingResetsEveryField)
{
    clsVellSocketJsonParser parser;
    parser.currentAnswerBody = fullBody();
    // Set before the first clear, so that the check for 12 afterwards proves `clearAnswerBody`
    // left this record alone.
    parser.currentConfidenceSummary.questionId = QStringLiteral("q1");
    parser.currentConfidenceSummary.totalCount = 12;
    parser.currentConfidenceSummary.confidenceRatings = {{"Confident", 12}};

    parser.clearAnswerBody();
    EXPECT_EQ(parser.currentAnswerBody, AnswerBody());
    EXPECT_EQ(parser.currentConfidenceSummary.totalCount, 12u); // only the record asked for

    parser.clearConfidenceRatingSummaryBody();
    EXPECT_EQ(parser.currentConfidenceSummary, ConfidenceRatingSummaryBody());
    EXPECT_EQ(parser.currentConfidenceSummary.totalCount, 0u);
}

// Qt containers share their data until one copy is written to, so this test writes through the
// copy at several depths: a value inside a map, a new map entry, and a point in a list within a
// list. A write at any of these must not reach the original.
TEST(TallyRecords, CopiesAreIndependentValues)
{
    const AnswerBody first = fullBody();
    AnswerBody copy = first;
    copy.questionAnswerBuckets[QStringLiteral("A")].countValue = 99;
    copy.questionAnswerBuckets.insert(QStringLiteral("B"), QuestionAnswerBucket{QStringLiteral("B"), 1});
    copy.targetGradedAnswers[0].answerLocations[0].x = 7;
    // Compares with a newly built record rather than with `copy`, as the new one cannot share data
    // with either of them.
    EXPECT_EQ(first, fullBody());
    EXPECT_NE(copy, first);

    // A reader's result does not change when the parser's own record does.
    clsVellSocketJsonParser parser;
    Answers answers;
    Answers answersSecond;
    QString questionId;
    bool found = false;
    int responseCount = 0;
    int second = 0;
    StringToStringMap resultIdMap;
    QString answerType;
    QJsonObject questionsObj;
    const AnswerBody read =
        parser.answerBody(1, answers, answersSecond, questionId, found, responseCount, second, resultIdMap, answerType,
                          questionsObj, jsonDoc(R"({"questions":[{"questionId":"q"}]})"));
    // Writes to the parser's record after the call. If the returned value were tied to that
    // record, the result held by the caller would change along with it.
    parser.currentAnswerBody.questionId = QStringLiteral("changed");
    EXPECT_EQ(read.questionId, QStringLiteral("q"));
}

} // namespace

// Receives a tally set the way the class session's answers-received signal
// delivers it: through a queued connection, by meta-type names.
class TallyReceiver : public QObject
{
    Q_OBJECT
public:
    // Each slot stores the id in a field of its own, so the second delivery cannot overwrite the
    // id of the first before the test compares them.
    QString answersQuestionId;
    QString questionId;
    AnswerBody body;
    Answers answers;
    Answers answersSecond;
    StringToStringMap resultIdMap;
    ConfidenceRatingSummaryBody summary;
    ConfidenceRatings ratings;

public slots:
    // Parameters are taken by value and written with the bare type names. `invokeMethod` finds the
    // slot by comparing these names with those given in Q_ARG, so renaming a type in one place
    // only would make the call fail.
    void onAnswers(QString id, AnswerBody b, Answers a, Answers a2, StringToStringMap r)
    {
        answersQuestionId = id;
        body = b;
        answers = a;
        answersSecond = a2;
        resultIdMap = r;
        // Emitted last, so that once the signal has been counted, all fields of this delivery are
        // already in place.
        emit received();
    }
    void onConfidence(QString id, ConfidenceRatingSummaryBody s, ConfidenceRatings c)
    {
        questionId = id;
        summary = s;
        ratings = c;
        emit received();
    }

signals:
    void received();
};

namespace {

TEST(TallyRecords, RegisteredNamesCrossQueuedConnections)
{
    // Comes before everything else here, since both the lookups by name and the queued calls below
    // depend on the registered names.
    registerAnswerTallyMetaTypes();
    registerAnswerTallyMetaTypes(); // repeatable
    for (const char *name :
         {"AnswerBody", "ConfidenceRatingSummaryBody", "Answers", "StringToStringMap", "ConfidenceRatings"})
        EXPECT_TRUE(QMetaType::fromName(name).isValid()) << name;
    // A valid lookup only shows that some type is known under the name. These comparisons show
    // that it is the intended one.
    EXPECT_EQ(QMetaType::fromName("AnswerBody"), QMetaType::fromType<AnswerBody>());
    EXPECT_EQ(QMetaType::fromName("Answers"), QMetaType::fromType<Answers>());
    EXPECT_EQ(QMetaType::fromName("ConfidenceRatings"), QMetaType::fromType<ConfidenceRatings>());

    // Queued delivery copies the arguments by their registered names.
    TallyReceiver receiver;
    // Created before the calls are posted so that no signal can be missed. It counts deliveries
    // from both slots together.
    QSignalSpy spy(&receiver, &TallyReceiver::received);

    const AnswerBody sent = fullBody();
    // The two tallies have the same type, so swapping them would compile. Their different contents
    // make such a mix-up fail the comparison.
    const Answers answers{{"a", 3}};
    const Answers answersSecond{{"ab", 1}};
    const StringToStringMap resultIds{{"a", "r1"}};
    // With a queued connection the arguments are copied and an event is posted, so true means that
    // the slot was found and the call was queued, not that it has run. Asserting this avoids a
    // long wait for a signal that would never come.
    ASSERT_TRUE(QMetaObject::invokeMethod(&receiver, "onAnswers", Qt::QueuedConnection, Q_ARG(QString, "q1"),
                                          Q_ARG(AnswerBody, sent), Q_ARG(Answers, answers),
                                          Q_ARG(Answers, answersSecond), Q_ARG(StringToStringMap, resultIds)));
    ConfidenceRatingSummaryBody summary;
    summary.questionId = QStringLiteral("q2");
    summary.totalCount = 4;
    summary.confidenceRatings = {{"Confident", 4}};
    const ConfidenceRatings ratings{{"CONFIDENT", 4}};
    ASSERT_TRUE(QMetaObject::invokeMethod(&receiver, "onConfidence", Qt::QueuedConnection, Q_ARG(QString, "q2"),
                                          Q_ARG(ConfidenceRatingSummaryBody, summary),
                                          Q_ARG(ConfidenceRatings, ratings)));
    EXPECT_EQ(spy.count(), 0); // nothing delivered before the event loop runs
    // Runs the event loop until both slots have emitted and returns as soon as the count is 2; the
    // 20000 ms are only an upper limit. It asserts because the fields below mean nothing before
    // delivery.
    ASSERT_TRUE(QTest::qWaitFor([&] { return spy.count() == 2; }, 20000));

    EXPECT_EQ(receiver.answersQuestionId, QStringLiteral("q1"));
    EXPECT_EQ(receiver.body, sent);
    EXPECT_EQ(receiver.answers, answers);
    EXPECT_EQ(receiver.answersSecond, answersSecond);
    EXPECT_EQ(receiver.resultIdMap, resultIds);
    EXPECT_EQ(receiver.questionId, QStringLiteral("q2"));
    EXPECT_EQ(receiver.summary, summary);
    EXPECT_EQ(receiver.ratings, ratings);
}

// Key table -------------------------------------------------------------------

TEST(ParserKeyTable, EveryMemberHoldsItsText)
{
    // Each row pairs the address of a parser key with its literal text, so removing or renaming a
    // member breaks the build and changing its text breaks the test. Several members may share one
    // text: `CountKey`, `JSON_KEY_COUNT` and `JSON_KEY_CONFIDENCE_COUNT` are all "count".
    const std::pair<const QString *, const char *> rows[] = {
        {&P::QuestionIdKey, "questionId"},
        {&P::CountKey, "count"},
        {&P::UserAnswersKey, "userAnswers"},
        {&P::UserIdKey, "userId"},
        {&P::UserAnswerCountKey, "userAnswerCount"},
        {&P::IsClickerKey, "isClicker"},
        {&P::QuestionAnswerBuckets, "questionAnswerBuckets"},
        {&P::BucketLabelKey, "bucketLabel"},
        {&P::CountValueKey, "countValue"},
        {&P::TARGET_GRADED_ANSWERS_KEY, "targetGradedAnswers"},
        {&P::ANSWER_ID_KEY, "answerId"},
        {&P::USER_ID_KEY, "userId"},
        {&P::ANSWER_GRADED_KEY, "answerGraded"},
        {&P::ANSWER_LOCATIONS_KEY, "answerLocations"},
        {&P::ANSWER_LOCATION_INDEX_KEY, "index"},
        {&P::ANSWER_LOCATION_X_KEY, "x"},
        {&P::ANSWER_LOCATION_Y_KEY, "y"},
        {&P::ANSWER_LOCATION_ANSWER_CORRECT_KEY, "answerCorrect"},
        {&P::JSON_KEY_DATA, "data"},
        {&P::JSON_KEY_QUESTIONS, "questions"},
        {&P::JSON_KEY_TOTAL_RESPONSES, "totalResponses"},
        {&P::JSON_KEY_RESPONSE_COUNT, "responseCount"},
        {&P::JSON_KEY_ANSWER_OVERVIEW, "answerOverview"},
        {&P::JSON_KEY_ANSWER_TYPE, "answerType"},
        {&P::JSON_KEY_ANSWER, "answer"},
        {&P::JSON_KEY_ANSWERS, "answers"},
        {&P::JSON_KEY_COUNT, "count"},
        {&P::JSON_KEY_CORRECT, "correct"},
        {&P::JSON_KEY_INSTRUCTOR_ANSWER, "instructorAnswer"},
        {&P::JSON_KEY_ANSWER_BUCKETS, "answerBuckets"},
        {&P::JSON_KEY_RESULTS, "results"},
        {&P::JSON_KEY_REGION, "region"},
        {&P::JSON_KEY_GRADED, "graded"},
        {&P::JSON_KEY_BEST, "best"},
        {&P::JSON_KEY_CORDINATES, "coordinates"},
        {&P::JSON_KEY_USER_SUBMITTED_COORDINATES, "user_submitted_coordinates"},
        {&P::JSON_KEY_ALL_ANSWERS, "allAnswers"},
        {&P::JSON_KEY_CORRECT_ANSWERS, "correctAnswers"},
        {&P::JSON_KEY_INCORRECT_ANSWERS, "incorrectAnswers"},
        {&P::JSON_KEY_PARTIALLY_CORRECT_ANSWERS, "partiallyCorrectAnswers"},
        {&P::JSON_KEY_IMAGE_URL, "ImageURL"},
        {&P::JSON_KEY_SMALL_THUMBNAIL_IMAGE_URL, "SmallThumbnailImageURL"},
        {&P::JSON_KEY_LARGE_THUMBNAIL_IMAGE_URL, "LargeThumbnailImageURL"},
        {&P::JSON_KEY_STDZN_IMAGE_URL, "imageUrl"},
        {&P::JSON_KEY_STDZN_SMALL_THUMBNAIL_IMAGE_URL, "smallThumbnailImageUrl"},
        {&P::JSON_KEY_STDZN_LARGE_THUMBNAIL_IMAGE_URL, "largeThumbnailImageUrl"},
        {&P::JSON_KEY_ANONYMOUS, "anonymous"},
        {&P::JSON_KEY_CONFIDENCE, "confidence"},
        {&P::JSON_KEY_ENDED, "ended"},
        {&P::JSON_KEY_FEEDBACK, "feedback"},
        {&P::JSON_KEY_CONFIDENCE_SUMMARY, "confidenceSummary"},
        {&P::JSON_KEY_CONFIDENCE_RATING, "confidenceRating"},
        {&P::JSON_KEY_CONFIDENCE_COUNT, "count"},
        {&P::JSON_KEY_CONFIDENCE_RATING_NOT_CONFIDENT, "NOT_CONFIDENT"},
        {&P::JSON_KEY_CONFIDENCE_RATING_SOMEWHAT_CONFIDENT, "SOMEWHAT_CONFIDENT"},
        {&P::JSON_KEY_CONFIDENCE_RATING_CONFIDENT, "CONFIDENT"},
        {&P::JSON_KEY_CONFIDENCE_RATING_VERY_CONFIDENT, "VERY_CONFIDENT"},
        {&P::JSON_KEY_ENABLE_GROUPS, "enableGroups"},
    };
    // Catches a row dropped by accident. It counts the rows of this table, not the members of the
    // parser, so a new key needs both a row above and a higher number here.
    EXPECT_EQ(std::size(rows), 58u);
    for (const auto &row : rows)
        EXPECT_EQ(*row.first, QString::fromUtf8(row.second));
}

// Both spellings of the image keys occur as separate members, and QJsonObject looks keys up with
// their case. "ImageURL" and "imageUrl" therefore never stand in for each other, and a reader that
// handles both forms has to ask for both.
TEST(ParserKeyTable, ImageUrlFormsAreDifferentKeys)
{
    const QJsonObject older{{"ImageURL", "u1"}, {"SmallThumbnailImageURL", "u2"}, {"LargeThumbnailImageURL", "u3"}};
    const QJsonObject standard{{"imageUrl", "s1"}, {"smallThumbnailImageUrl", "s2"}, {"largeThumbnailImageUrl", "s3"}};
    const std::pair<const QString *, const QString *> pairs[] = {
        {&P::JSON_KEY_IMAGE_URL, &P::JSON_KEY_STDZN_IMAGE_URL},
        {&P::JSON_KEY_SMALL_THUMBNAIL_IMAGE_URL, &P::JSON_KEY_STDZN_SMALL_THUMBNAIL_IMAGE_URL},
        {&P::JSON_KEY_LARGE_THUMBNAIL_IMAGE_URL, &P::JSON_KEY_STDZN_LARGE_THUMBNAIL_IMAGE_URL},
    };
    // Checks each pair in both directions: a key has to be found in the object of its own form and
    // be absent from the other. Testing presence alone would also pass if both members held the
    // same text and the objects contained it.
    for (const auto &pair : pairs) {
        EXPECT_TRUE(older.contains(*pair.first));
        EXPECT_FALSE(older.contains(*pair.second));
        EXPECT_TRUE(standard.contains(*pair.second));
        EXPECT_FALSE(standard.contains(*pair.first));
    }
}

} // namespace

#include "tallyrecords_test.moc"
