// The polling results store: what it keeps of each save, when each answer
// bucket first arrived, the confidence totals, and the correct areas of a
// target question with the answer locations they make correct.

#include "data/clsPollingResults.h"
#include "data/clsQuestionResults.h"
#include "data/clsVellTargetGradingArea.h"
#include "support/DeferredDeletes.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

// A body with the given bucket keys (each labelled with its key in brackets).
AnswerBody bodyWithBuckets(const QStringList &keys)
{
    AnswerBody body;
    // Each bucket counts one answer, so the body's count equals the number of keys: P and Q give
    // labels [P] and [Q] and a count of 2. The brackets let a test tell a label from its key.
    for (const QString &key : keys)
        body.questionAnswerBuckets.insert(key, QuestionAnswerBucket{QLatin1Char('[') + key + QLatin1Char(']'), 1});
    body.count = int(keys.size());
    return body;
}

// Passing true for the last argument gives a location that is already marked before any area is
// applied.
TargetAnswerLocation location(double x, double y, bool correct = false)
{
    TargetAnswerLocation l;
    l.x = x;
    l.y = y;
    l.answerCorrect = correct;
    return l;
}

class PollingResultsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        store = std::make_unique<clsPollingResults>(false, nullptr);
        // The lambda reads the member on each call, so a test sets the time simply by assigning to
        // it before a save.
        store->setArrivalClock([this] { return now; });
    }
    void TearDown() override
    {
        store.reset();
        // The store hands its area copies to deferred deletion, so they are freed here and not
        // during a later test.
        flushDeferredDeletes();
    }

    std::unique_ptr<clsPollingResults> store;
    qint64 now = 0;
};

TEST_F(PollingResultsTest, ASaveKeepsTheTalliesAndTheCountMaps)
{
    AnswerBody body = bodyWithBuckets({QStringLiteral("A"), QStringLiteral("B")});
    body.questionId = QStringLiteral("q1");
    body.userAnswers.append(UserAnswer{QStringLiteral("u1"), 1, true});
    body.answerBuckets.insert(QStringLiteral("A"), QuestionAnswerBucket{QStringLiteral("A"), 2});
    TargetGradedAnswerData graded;
    graded.answerId = QStringLiteral("ans1");
    body.targetGradedAnswers.append(graded);
    const Answers first{{QStringLiteral("A"), 2}};
    // The two maps differ in key and count, so storing them the wrong way round would fail the
    // checks below.
    const Answers second{{QStringLiteral("B"), 5}};

    EXPECT_FALSE(store->m_hasAnswers);
    store->saveAnswers(body, first, second);
    EXPECT_TRUE(store->m_hasAnswers);
    EXPECT_EQ(store->m_answerBody, body);
    EXPECT_EQ(store->m_answers, first);
    EXPECT_EQ(store->m_answersSecond, second);
    // Saving answers must not make the store claim ratings; only saveConfidenceRatings() sets this
    // flag.
    EXPECT_FALSE(store->m_hasConfidenceRatings);

    // The grade reads the store's records in place.
    EXPECT_EQ(store->m_grade.m_answerBodyPtr, &store->m_answerBody);
    // These are addresses of the store's own members. A later save is therefore visible to the
    // grade without another call, and the grade must not be used once the store has gone.
    EXPECT_EQ(store->m_grade.m_confidenceSummaryPtr, &store->m_confidenceRatingSummaryBody);
    EXPECT_EQ(store->m_grade.m_pollingStore, store.get());
    EXPECT_EQ(store->m_grade.m_targetAreasPtr, &store->m_targetAreas);

    clsPollingResults quizStore(true, nullptr);
    EXPECT_TRUE(quizStore.m_grade.m_isQuiz) << "the grade copies the quiz flag";
    EXPECT_FALSE(store->m_grade.m_isQuiz);
}

TEST_F(PollingResultsTest, FirstArrivalTimesStickToTheSaveThatFirstBroughtAKey)
{
    // 3600000 is what the store returns for any key that has no bucket in its current body,
    // whether or not the key was seen before.
    EXPECT_EQ(store->getBucketArrivalTime(QStringLiteral("P")), 3600000) << "nothing saved yet";

    now = 100;
    store->saveAnswers(bodyWithBuckets({QStringLiteral("P"), QStringLiteral("Q")}), Answers(), Answers());
    now = 400;
    // P was already recorded at 100 and keeps that time, R is new and gets 400, and Q drops out of
    // the body while its recorded time stays in the map.
    store->saveAnswers(bodyWithBuckets({QStringLiteral("P"), QStringLiteral("R")}), Answers(), Answers());

    EXPECT_EQ(store->getBucketArrivalTime(QStringLiteral("P")), 100);
    EXPECT_EQ(store->getBucketArrivalTime(QStringLiteral("R")), 400);
    EXPECT_EQ(store->getBucketArrivalTime(QStringLiteral("Q")), 3600000) << "not in the body now";
    EXPECT_EQ(store->m_bucketArrivalTimes.value(QStringLiteral("Q")), 100) << "but remembered";
    EXPECT_EQ(store->getBucketArrivalTime(QStringLiteral("never")), 3600000);

    now = 900;
    // Both keys are known by now, so neither takes the time 900. Q becomes visible again with 100
    // because dropping out of the body never erased its entry.
    store->saveAnswers(bodyWithBuckets({QStringLiteral("Q"), QStringLiteral("R")}), Answers(), Answers());
    EXPECT_EQ(store->getBucketArrivalTime(QStringLiteral("Q")), 100) << "back with its first time";
    EXPECT_EQ(store->getBucketArrivalTime(QStringLiteral("R")), 400);
}

TEST_F(PollingResultsTest, KeysDifferingInCaseAreSeparateBuckets)
{
    now = 10;
    store->saveAnswers(bodyWithBuckets({QStringLiteral("paris")}), Answers(), Answers());
    now = 20;
    // If keys were folded to one case, Paris would inherit the 10 of paris. It gets its own time,
    // 20, and its own label, while PARIS, never saved, matches neither.
    store->saveAnswers(bodyWithBuckets({QStringLiteral("paris"), QStringLiteral("Paris")}), Answers(), Answers());
    EXPECT_EQ(store->getBucketArrivalTime(QStringLiteral("paris")), 10);
    EXPECT_EQ(store->getBucketArrivalTime(QStringLiteral("Paris")), 20);
    EXPECT_EQ(store->getBucketArrivalTime(QStringLiteral("PARIS")), 3600000);
    EXPECT_EQ(store->getAnswerLabel(QStringLiteral("Paris")), QStringLiteral("[Paris]"));
    EXPECT_EQ(store->getAnswerLabel(QStringLiteral("paris")), QStringLiteral("[paris]"));
}

TEST(PollingResults, TheRealClockGivesArrivalTimesSinceTheStoreWasMade)
{
    // Made without the fixture, which would replace the clock with its fixed number.
    clsPollingResults store(false, nullptr);
    EXPECT_TRUE(store.m_arrivalTimer.isValid());
    store.saveAnswers(bodyWithBuckets({QStringLiteral("A")}), Answers(), Answers());
    const qint64 arrived = store.getBucketArrivalTime(QStringLiteral("A"));
    EXPECT_GE(arrived, 0);
    // The timer is read again after the save, so its value is an upper bound for the arrival time
    // however slow the machine is.
    EXPECT_LE(arrived, store.m_arrivalTimer.elapsed());
}

TEST_F(PollingResultsTest, AnUnknownLabelKeyWarnsAndGivesANullString)
{
    // The capture must exist before the lookup, or the warning would be missed.
    LogCapture log(LogCapture::Typed);
    // A null string, not merely an empty one, so a caller can tell a missing bucket from a bucket
    // with an empty label.
    EXPECT_TRUE(store->getAnswerLabel(QStringLiteral("A")).isNull());
    EXPECT_TRUE(log.has("warning getAnswerLabel failed lookup answer bucket key A"));
}

TEST_F(PollingResultsTest, ConfidenceTotalsCountTheCloudsLevelNames)
{
    // Both totals must work before any ratings were saved and give zero.
    EXPECT_EQ(store->getTotalConfidenceRatingCount(), 0);
    EXPECT_EQ(store->getTotalConfidenceRatingCountForConfidentOrVeryConfident(), 0);

    ConfidenceRatingSummaryBody summary;
    summary.questionId = QStringLiteral("q1");
    // Equals the sum of the ratings below, 2 + 3 + 4 + 5. The next save passes the same summary
    // with a larger map and the total follows the map, so the totals don't come from this field.
    summary.totalCount = 14;
    summary.confidenceRatings.insert(QStringLiteral("Confident"), 4);
    const ConfidenceRatings ratings{{QStringLiteral("NOT_CONFIDENT"), 2},
                                    {QStringLiteral("SOMEWHAT_CONFIDENT"), 3},
                                    {QStringLiteral("CONFIDENT"), 4},
                                    {QStringLiteral("VERY_CONFIDENT"), 5}};
    store->saveConfidenceRatings(summary, ratings);
    EXPECT_TRUE(store->m_hasConfidenceRatings);
    EXPECT_EQ(store->m_confidenceRatingSummaryBody, summary);
    EXPECT_EQ(store->getTotalConfidenceRatingCount(), 14);
    // CONFIDENT and VERY_CONFIDENT only: 4 + 5.
    EXPECT_EQ(store->getTotalConfidenceRatingCountForConfidentOrVeryConfident(), 9);

    // Display labels and other spellings count only in the total.
    ConfidenceRatings labelled = ratings;
    labelled.insert(QStringLiteral("Confident"), 10);
    labelled.insert(QStringLiteral("very_confident"), 100);
    store->saveConfidenceRatings(summary, labelled);
    // 14 from the four known names, plus 10 and 100 for the two other spellings. The match is
    // exact, case included, so the narrower total below stays at 9.
    EXPECT_EQ(store->getTotalConfidenceRatingCount(), 124);
    EXPECT_EQ(store->getTotalConfidenceRatingCountForConfidentOrVeryConfident(), 9);

    // A new save replaces the counts.
    store->saveConfidenceRatings(summary, ConfidenceRatings{{QStringLiteral("VERY_CONFIDENT"), 1}});
    // With the old entries merged in, this would be more than 1.
    EXPECT_EQ(store->getTotalConfidenceRatingCount(), 1);
    EXPECT_EQ(store->getTotalConfidenceRatingCountForConfidentOrVeryConfident(), 1);
}

// ---- Target areas -------------------------------------------------------------

class TargetAreasTest : public PollingResultsTest
{
protected:
    void SetUp() override
    {
        // The base creates the store that this method fills, so it has to run first.
        PollingResultsTest::SetUp();
        grader = std::make_unique<QWidget>();
        area = new clsVellTargetGradingArea(grader.get(), QRect(10, 10, 40, 40));
        area->setAPIRect(QRectF(0.25, 0.25, 0.5, 0.25)); // x 0.25..0.75, y 0.25..0.5

        AnswerBody body;
        TargetGradedAnswerData first;
        first.answerId = QStringLiteral("a1");
        // Against the area above: (0.5, 0.3) is inside, (0.9, 0.9) outside, and (0.75, 0.5)
        // exactly on the lower right corner.
        first.answerLocations = {location(0.5, 0.3), location(0.9, 0.9), location(0.75, 0.5)};
        TargetGradedAnswerData second;
        second.answerId = QStringLiteral("a2");
        // The first point is outside the area but already marked; the second is exactly on the
        // upper left corner.
        second.answerLocations = {location(0.1, 0.1, true), location(0.25, 0.25)};
        body.targetGradedAnswers = {first, second};
        // Saved before any area is added, because the marks are written into the locations of the
        // stored body.
        store->saveAnswers(body, Answers(), Answers());
    }
    void TearDown() override
    {
        // The grader takes the original area with it while the store still exists, which is
        // harmless because the store holds only detached copies.
        grader.reset();
        PollingResultsTest::TearDown();
    }

    QList<bool> correctFlags() const
    {
        // Flattened in stored order, the three locations of a1 and then the two of a2. Before any
        // area is applied this reads false, false, false, true, false.
        QList<bool> flags;
        for (const TargetGradedAnswerData &answer : store->m_answerBody.targetGradedAnswers) {
            for (const TargetAnswerLocation &l : answer.answerLocations)
                flags << l.answerCorrect;
        }
        return flags;
    }

    std::unique_ptr<QWidget> grader;
    clsVellTargetGradingArea *area = nullptr;
};

TEST_F(TargetAreasTest, AnAddedAreaIsADetachedHiddenCopyThatMarksLocationsInsideOrOnTheEdge)
{
    // The null question lets the area be added and the marks be set without starting an upload.
    store->updateTargetGradeInfo(area, nullptr, false);
    ASSERT_EQ(store->m_targetAreas.size(), 1);
    clsVellTargetGradingArea *copy = store->m_targetAreas.first();
    EXPECT_NE(copy, area);
    EXPECT_EQ(copy->parent(), nullptr);
    EXPECT_TRUE(copy->isHidden());
    EXPECT_EQ(copy->m_apiRect, area->m_apiRect);
    EXPECT_EQ(copy->geometry(), area->geometry());
    EXPECT_TRUE(store->m_grade.m_synchronizers.isEmpty()) << "no question, no upload";

    // Inside, outside, on the corner edge; a flag already set stays.
    EXPECT_EQ(correctFlags(), (QList<bool>{true, false, true, true, true}));

    // The grader going away leaves the store's copy alone.
    QPointer<clsVellTargetGradingArea> guard(copy);
    // The original area goes here too, so the test must not touch it from this point on; only the
    // copy is used.
    grader.reset();
    flushDeferredDeletes();
    ASSERT_FALSE(guard.isNull());
    // Still the same object, not a fresh copy made on request.
    EXPECT_EQ(store->getTargetArea(0), copy);

    // The store releases its copies when it goes.
    store.reset();
    // The copies are released by deferred deletion, so the guard turns null only once that has
    // been delivered.
    flushDeferredDeletes();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(TargetAreasTest, ResettingClearsTheMarksSetsGradedAndFreesTheAreas)
{
    store->updateTargetGradeInfo(area, nullptr, false);
    QPointer<clsVellTargetGradingArea> copy(store->m_targetAreas.first());
    // The argument becomes the graded flag of every answer. All marks are cleared, including the
    // one on (0.1, 0.1) that was there before any area was added.
    store->resetTargetGradeInfo(false);
    EXPECT_TRUE(store->m_targetAreas.isEmpty());
    EXPECT_EQ(correctFlags(), (QList<bool>{false, false, false, false, false}));
    for (const TargetGradedAnswerData &answer : store->m_answerBody.targetGradedAnswers)
        EXPECT_FALSE(answer.answerGraded);
    // The list is empty as soon as the reset returns, but the copy itself lives until the deferred
    // deletion runs.
    flushDeferredDeletes();
    EXPECT_TRUE(copy.isNull());

    // Without areas a reset still sets the graded flags, here from false to true.
    store->resetTargetGradeInfo(true);
    for (const TargetGradedAnswerData &answer : store->m_answerBody.targetGradedAnswers)
        EXPECT_TRUE(answer.answerGraded);
}

TEST_F(TargetAreasTest, NoAreaAddsAndMarksNothing)
{
    store->updateTargetGradeInfo(nullptr, nullptr, true);
    // The true wins over the area passed along with it: nothing is copied, and the flags keep
    // their starting values, with only the preset mark true.
    store->updateTargetGradeInfo(area, nullptr, true);
    EXPECT_TRUE(store->m_targetAreas.isEmpty());
    EXPECT_EQ(correctFlags(), (QList<bool>{false, false, false, true, false}));
}

TEST_F(TargetAreasTest, AMissingAreaIsLoggedAndSkippedOnEveryPath)
{
    // A real target question is used so that the missing upload is due to the missing area and not
    // to a missing question.
    auto question = std::make_unique<clsQuestionResults>(clsUPixmap(), 1, false, QString(), nullptr);
    question->m_questionType = clsQuestionTypes::POLL_QUESTION_TARGET;
    LogCapture log(LogCapture::Typed);

    // With false as the last argument a null area is an error and gets logged, unlike the
    // deliberate "no area" call, which passes true.
    store->updateTargetGradeInfo(nullptr, question.get(), false);
    store->updateTargetGradeInfoForResumedClass(nullptr, question.get());
    store->updateTargetGradeInfoFromPusherEvent(nullptr, nullptr);

    EXPECT_TRUE(store->m_targetAreas.isEmpty());
    EXPECT_EQ(correctFlags(), (QList<bool>{false, false, false, true, false}));
    // Nothing was added, so nothing is uploaded.
    EXPECT_TRUE(store->m_grade.m_synchronizers.isEmpty());
    EXPECT_TRUE(log.has("critical updateTargetGradeInfo unexpected null area"));
    EXPECT_TRUE(log.has("critical updateTargetGradeInfoForResumedClass unexpected null area"));
    EXPECT_TRUE(log.has("critical updateTargetGradeInfoFromPusherEvent unexpected null area"));

    // Through the record as well.
    question->updateTargetGradeInfo(nullptr, false);
    // These calls go to the record's own store, not the fixture's, so the checks below look at the
    // record.
    question->updateTargetGradeInfoForResumedClass(nullptr);
    question->updateTargetGradeInfoFromPusherEvent(nullptr);
    EXPECT_EQ(question->getTargetAreaCount(), 0);
    EXPECT_TRUE(question->m_pollingResults->m_grade.m_synchronizers.isEmpty());
}

TEST_F(TargetAreasTest, ResumedAndLiveAreasAreAddedWithoutAnUpload)
{
    auto question = std::make_unique<clsQuestionResults>(clsUPixmap(), 1, false, QString(), nullptr);
    clsVellTargetGradingArea other(grader.get(), QRect(0, 0, 16, 16));
    // Spans 0.85 to 0.95 on both axes, so of the five locations it covers only (0.9, 0.9), the one
    // the first area misses.
    other.setAPIRect(QRectF(0.85, 0.85, 0.1, 0.1));

    store->updateTargetGradeInfoForResumedClass(area, question.get());
    store->updateTargetGradeInfoFromPusherEvent(&other, question.get());
    ASSERT_EQ(store->m_targetAreas.size(), 2);
    EXPECT_EQ(store->m_targetAreas.at(0)->m_apiRect, area->m_apiRect);
    EXPECT_EQ(store->m_targetAreas.at(1)->m_apiRect, other.m_apiRect);
    // Marks add up over areas: the first leaves true, false, true, true, true, and the second
    // fills the gap without clearing the others.
    EXPECT_EQ(correctFlags(), (QList<bool>{true, true, true, true, true}));
    EXPECT_TRUE(store->m_grade.m_synchronizers.isEmpty());
}

TEST_F(TargetAreasTest, AreaIndexOutsideTheListIsLoggedAndNull)
{
    store->updateTargetGradeInfo(area, nullptr, false);
    LogCapture log(LogCapture::Typed);
    EXPECT_EQ(store->getTargetArea(0), store->m_targetAreas.first());
    EXPECT_EQ(store->getTargetArea(-1), nullptr);
    // With one area stored, 1 equals the size and is the first index past the end.
    EXPECT_EQ(store->getTargetArea(1), nullptr);
    EXPECT_TRUE(log.has("critical getTargetArea invalid index -1"));
    EXPECT_TRUE(log.has("critical getTargetArea invalid index 1"));
}

} // namespace
