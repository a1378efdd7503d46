// The event toolbar's quiz records, tallies, question look-ups, deletion and
// target grading, on the toolbar base it shares with the class toolbar.

#include "api/clsVellCourseSession.h"
#include "data/clsQuestionResults.h"
#include "support/LogCapture.h"
#include "support/ToolbarTestFixtures.h"
#include "ui/toolbar/EventToolbar.h"
#include "util/clsUPixmap.h"

#include <QCoreApplication>
#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class QuizzingEventToolbar : public ToolbarRecordsProbe<EventToolbar>
{
public:
    // A record with the given ids, appended to the poll or the quiz list.
    clsQuestionResults *add(bool quiz, const QString &imageId, const QString &questionId)
    {
        clsUPixmap pixmap;
        pixmap.m_id = imageId;
        auto *record = new clsQuestionResults(pixmap, 1, quiz, QString(), nullptr);
        record->m_questionUuid = questionId;
        (quiz ? m_quizQuestions : m_questions).append(record);
        return record;
    }

    void setQuizNumberOfQuestions(int count) { m_quizNumberOfQuestions = count; }

    using EventToolbar::handleAllQuestionsReceived;
    using EventToolbar::handleAllQuestionsStarted;
    using EventToolbar::handleAnswersReceived;
    using EventToolbar::handleEnterLeaveTargetGrading;
    using EventToolbar::handleQuestionDeletionCompleted;
    using EventToolbar::m_pollConfidence;
    using EventToolbar::m_pollQuestionType;
    using EventToolbar::m_questions;
    using EventToolbar::m_quizQuestionIdByNumber;
    using EventToolbar::m_quizQuestions;
    using EventToolbar::m_resumedClassQuestions;
    using EventToolbar::m_targetGradingLabel;
};

QJsonArray quizzingEventJson(const char *json)
{
    return QJsonDocument::fromJson(json).array();
}

} // namespace

TEST(EventQuizzingLookups, FirstExactMatchWinsAndAMissLeavesTheIndex)
{
    QuizzingEventToolbar toolbar;
    clsQuestionResults *a = toolbar.add(false, "img-a", "q-a");
    clsQuestionResults *empty = toolbar.add(false, "img-b", "");
    toolbar.add(false, "img-c", "q-a");
    clsQuestionResults *quiz = toolbar.add(true, "img-q", "q-q");

    int index = -1;
    EXPECT_EQ(toolbar.findQuestionByQuestionId("q-a", &index), a);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(toolbar.findQuestionByQuestionId("", &index), empty);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(toolbar.findQuizQuestionByImageId("img-q", &index), quiz);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(toolbar.findQuizQuestionByQuestionId("q-q", nullptr), quiz);

    LogCapture log;
    index = -1;
    EXPECT_EQ(toolbar.findQuestionByQuestionId("Q-A", &index), nullptr);
    EXPECT_EQ(toolbar.findQuizQuestionByImageId("img-a", &index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(log.anyContains(QStringLiteral("out of:")));
}

// Answers of a question that is only in the quiz list go to the quiz record.
TEST(EventQuizzingTallies, AnswersFallBackToTheQuizListAndAreAnnounced)
{
    QuizzingEventToolbar toolbar;
    toolbar.add(false, "img-p", "poll");
    clsQuestionResults *quiz = toolbar.add(true, "img-q", "quiz");
    QList<clsQuestionResults *> changed;
    QObject::connect(&toolbar, &IMainToolbarWindow::on_changedQuestionData,
                     [&changed](clsQuestionResults *record) { changed << record; });

    toolbar.handleAnswersReceived("quiz", AnswerBody(), {{"a", 3}}, {}, {});
    EXPECT_EQ(changed, (QList<clsQuestionResults *>{quiz}));
    EXPECT_EQ(quiz->getAnswers().value("a"), 3);

    toolbar.handleAnswersReceived("nowhere", AnswerBody(), {{"a", 1}}, {}, {});
    EXPECT_EQ(changed.size(), 1);
}

// A started quiz's record k is built from element k but takes the id of the
// element numbered k; inner "question" objects count as the question.
TEST(EventQuizzingLists, StartedQuizNumbersByPositionAndTakesIdsByNumber)
{
    QuizzingEventToolbar toolbar;
    toolbar.handleAllQuestionsStarted(
        1, true, "quiz-1", quizzingEventJson(R"([{"question":{"questionNumber":2,"questionId":"two","name":"first"}},
                              {"questionNumber":1,"questionId":"one","name":"second","answerType":"NUMERIC_ANSWER"},
                              {"questionId":"three"}])"),
        {}, 1, "Quiz", 0, 1.0);
    ASSERT_EQ(toolbar.m_quizQuestions.size(), 3);
    EXPECT_EQ(toolbar.m_quizQuestions.at(0)->m_questionUuid, QStringLiteral("one"));
    EXPECT_EQ(toolbar.m_quizQuestions.at(0)->m_questionName, QStringLiteral("first"));
    EXPECT_EQ(toolbar.m_quizQuestions.at(1)->m_questionUuid, QStringLiteral("two"));
    EXPECT_EQ(toolbar.m_quizQuestions.at(1)->m_questionType, 2);
    EXPECT_EQ(toolbar.m_quizQuestions.at(2)->m_questionUuid, QStringLiteral("three"));
    EXPECT_EQ(toolbar.m_quizQuestions.at(2)->m_questionIndex, 3);
    EXPECT_EQ(toolbar.m_quizQuestions.at(0)->m_activityId, QStringLiteral("quiz-1"));

    // Not quizzing: nothing changes, not even the numbering.
    toolbar.handleAllQuestionsStarted(0, false, "quiz-2", quizzingEventJson(R"([{"questionId":"x"}])"), {}, 1, "", 0,
                                      0.0);
    toolbar.handleAllQuestionsReceived(false, "quiz-2", quizzingEventJson(R"([{"id":"x","questionNumber":1}])"), 1, "",
                                       0, 0.0);
    EXPECT_EQ(toolbar.m_quizQuestions.size(), 3);
    EXPECT_EQ(toolbar.m_quizQuestionIdByNumber.value(1), QStringLiteral("one"));
}

TEST(EventQuizzingLists, QuizQuestionListTakesTheQuizTypeAndIdsByNumber)
{
    QuizzingEventToolbar toolbar;
    toolbar.handleAllQuestionsReceived(
        true, "quiz-1", quizzingEventJson(R"([{"id":"b","questionNumber":2,"sessionId":"s1","correctAnswerData":["A"]},
                              {"id":"a","questionNumber":1,"name":"N"}])"),
        6, "Quiz", 10, 2.0);
    ASSERT_EQ(toolbar.m_quizQuestions.size(), 2);
    const clsQuestionResults *first = toolbar.m_quizQuestions.at(0);
    EXPECT_EQ(first->m_questionUuid, QStringLiteral("a"));
    EXPECT_EQ(first->m_questionType, 6);
    EXPECT_EQ(first->m_questionState, 0);
    EXPECT_EQ(first->m_sessionId, QStringLiteral("s1"));
    EXPECT_EQ(first->m_classSessionId, QStringLiteral("s1"));
    EXPECT_TRUE(first->m_isQuiz);
    EXPECT_EQ(toolbar.m_quizQuestions.at(1)->m_questionUuid, QStringLiteral("b"));
}

TEST(EventQuizzingDeletion, DeletedQuestionLeavesTheListInOrderAndIsReleased)
{
    QuizzingEventToolbar toolbar;
    clsQuestionResults *first = toolbar.add(false, "i1", "q1");
    QPointer<clsQuestionResults> second = toolbar.add(false, "i2", "q2");
    clsQuestionResults *third = toolbar.add(false, "i3", "q3");
    toolbar.m_resumedClassQuestions = toolbar.m_questions;

    toolbar.handleQuestionDeletionCompleted(second, false);
    EXPECT_EQ(toolbar.m_questions.size(), 3);

    toolbar.handleQuestionDeletionCompleted(second, true);
    EXPECT_EQ(toolbar.m_questions, (QList<clsQuestionResults *>{first, third}));
    EXPECT_FALSE(toolbar.m_resumedClassQuestions.contains(second.data()));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
}

TEST(EventQuizzingTargetGrading, EnteringShowsTheQuestionCaption)
{
    QuizzingEventToolbar toolbar;
    toolbar.handleEnterLeaveTargetGrading(true, nullptr);
    EXPECT_EQ(toolbar.m_targetGradingLabel.text(), QStringLiteral("Question ?"));
}

// The vote thread's count requests: only for a group question, only with
// confidence on, and never without a class session.
TEST(EventQuizzingCounts, CountRequestsNeedTheirQuestionKindAndASession)
{
    QuizzingEventToolbar toolbar;
    QSignalSpy groups(&toolbar, &IMainToolbarWindow::on_presentGroupsCountUpdateNeeded);
    QSignalSpy confidence(&toolbar, &IMainToolbarWindow::on_confidenceRatingSummaryUpdateNeeded);

    toolbar.m_pollQuestionType = 1;
    EXPECT_FALSE(toolbar.isGroupsQuestion());
    EXPECT_FALSE(toolbar.updatePresentGroupsCount());
    toolbar.m_pollQuestionType = 7;
    EXPECT_TRUE(toolbar.isGroupsQuestion());
    LogCapture log;
    EXPECT_FALSE(toolbar.updatePresentGroupsCount());
    EXPECT_TRUE(log.anyContains(QStringLiteral("m_courseSession is NULL")));

    toolbar.m_pollConfidence = false;
    EXPECT_FALSE(toolbar.updateConfidenceRatingSummary("q"));
    toolbar.m_pollConfidence = true;
    EXPECT_FALSE(toolbar.updateConfidenceRatingSummary("q"));
    EXPECT_EQ(groups.count(), 0);
    EXPECT_EQ(confidence.count(), 0);
}

// Each quiz question begun announces the number of questions the quiz was
// set up with, never anonymous and
// never with confidence ratings; no class info means no countdown.
TEST(EventQuizzingBegin, QuizQuestionStartsCarryTheSetUpQuestionCount)
{
    QuizzingEventToolbar toolbar;
    toolbar.setQuizNumberOfQuestions(4);
    QSignalSpy plain(&toolbar, &IMainToolbarWindow::on_StartQuizzing);
    QSignalSpy preAuthored(&toolbar, &IMainToolbarWindow::on_StartPreAuthoredQuizzing);

    toolbar.handleBeginQuizzingByType(2, false);
    toolbar.handleBeginPreAuthoredQuizzingByType(1, true, QStringLiteral("quiz-9"));
    ASSERT_EQ(plain.count(), 1);
    ASSERT_EQ(preAuthored.count(), 1);
    const QList<QVariant> first = plain.at(0);
    EXPECT_EQ(first.at(0).toInt(), 2);
    EXPECT_FALSE(first.at(1).toBool());
    EXPECT_EQ(first.at(2).toInt(), 0);
    EXPECT_FALSE(first.at(3).toBool());
    EXPECT_FALSE(first.at(4).toBool());
    EXPECT_EQ(first.at(5).toInt(), 1);
    EXPECT_EQ(first.at(7).toInt(), 4);
    EXPECT_FALSE(first.at(8).toBool());
    const QList<QVariant> second = preAuthored.at(0);
    // The quiz capture renumbers from the quiz records it prepares: none here.
    EXPECT_EQ(second.at(5).toInt(), 1);
    EXPECT_EQ(second.at(7).toInt(), 4);
    EXPECT_TRUE(second.at(8).toBool());
}
