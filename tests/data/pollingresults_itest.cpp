// Target-area grading saved through the question record reaches the cloud as
// an upload whose target-correct flag says whether an area was added; bar
// grading never carries that flag.

#include "data/clsPollingResults.h"
#include "data/clsQuestionGradeSynchronizer.h"
#include "data/clsQuestionResults.h"
#include "data/clsVellTargetGradingArea.h"
#include "support/CourseSessionRig.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <algorithm>
#include <memory>

namespace {

using Kind = testcloud::TestCloudResults::Kind;

// Drives a question record of the target type against a running course session rig and looks at
// both ends of a save: the synchronizer the grade creates and the request the test cloud receives.
// SetUp leaves the record closed, with a prepared area and no pacing between uploads. Each test
// saves through the record, checks the synchronizer list at once, and may then wait for the
// request. TearDown closes the record and waits until its uploads have deleted themselves, while
// the rig is still up.
class TargetUploadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here skips the test body but TearDown still runs, which is why it checks
        // the question before using it.
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.mainWindow.m_mainToolbar = rig.toolbar.get();
        question = std::make_unique<clsQuestionResults>(clsUPixmap(), 1, false, QStringLiteral("Question 1"));
        question->m_activityId = QStringLiteral("act-1");
        question->m_questionUuid = QStringLiteral("q-1");
        question->m_questionType = clsQuestionTypes::POLL_QUESTION_TARGET;
        question->m_questionState = clsQuestionResults::STATE_CLOSED;
        // Comes after the question type is set; the bar grading test has to repeat it when it
        // changes the type.
        question->updateGradeInfoFromQuestion();
        grade().setSyncStartPacing(0, 0, 0);
        area = new clsVellTargetGradingArea(&grader, QRect(10, 10, 40, 40));
        area->setAPIRect(QRectF(0.25, 0.125, 0.5, 0.25));
    }

    void TearDown() override
    {
        // The uploads outlive the record's store until their requests are done.
        QList<QPointer<clsQuestionGradeSynchronizer>> uploads;
        // The list goes with the record, so guarded pointers are copied out before the reset;
        // afterwards there would be nothing left to wait on.
        if (question && question->m_pollingResults) {
            for (clsQuestionGradeSynchronizer *upload : grade().m_synchronizers)
                uploads.append(upload);
        }
        question.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return std::all_of(uploads.begin(), uploads.end(), [](const auto &u) { return u.isNull(); }); },
            kWaitMs));
        rig.mainWindow.m_mainToolbar = nullptr;
    }

    // The reference is valid only while the question and its store exist.
    clsQuestionGrade &grade() { return question->m_pollingResults->m_grade; }

    bool waitForReceived(std::size_t count)
    {
        return QTest::qWaitFor([&] { return rig.results.received().size() >= count; }, kWaitMs);
    }

    CourseSessionRig rig;
    std::unique_ptr<clsQuestionResults> question;
    QWidget grader;
    clsVellTargetGradingArea *area = nullptr;
};

TEST_F(TargetUploadTest, AnAddedAreaIsUploadedAsTargetCorrect)
{
    // The reset comes first because it empties the area list; after the update it would drop the
    // new area.
    question->resetTargetGradeInfo(true);
    question->updateTargetGradeInfo(area, false);
    ASSERT_EQ(grade().m_synchronizers.size(), 1);
    const clsQuestionGradeSynchronizer *upload = grade().m_synchronizers.first();
    EXPECT_TRUE(upload->m_isTargetCorrect);
    EXPECT_FALSE(upload->m_isOther);
    EXPECT_EQ(upload->m_questionResults, question.get());
    EXPECT_EQ(question->getTargetAreaCount(), 1);
    EXPECT_TRUE(question->hasGrading());

    ASSERT_TRUE(waitForReceived(1));
    const auto received = rig.results.received();
    EXPECT_EQ(received.front().questionId, "q-1");
    // 0.375 is the area's lower edge, 0.125 + 0.25. Neither the rectangle's own four numbers nor
    // its right edge, 0.75, contain it, so finding it shows the edge was computed and sent.
    EXPECT_NE(received.front().body.find("0.375"), std::string::npos) << received.front().body;
}

TEST_F(TargetUploadTest, SavingNoAreaUploadsWithoutTheFlag)
{
    question->resetTargetGradeInfo(false);
    // The true says that having no area is intended, so an upload is still made, only without the
    // flag.
    question->updateTargetGradeInfo(nullptr, true);
    ASSERT_EQ(grade().m_synchronizers.size(), 1);
    EXPECT_FALSE(grade().m_synchronizers.first()->m_isTargetCorrect);
    EXPECT_EQ(question->getTargetAreaCount(), 0);
    EXPECT_FALSE(question->hasGrading());
}

TEST_F(TargetUploadTest, BarGradingNeverCarriesTheTargetFlag)
{
    question->m_questionType = clsQuestionTypes::POLL_QUESTION_MC;
    question->updateGradeInfoFromQuestion();
    // One of the plain flags is true, and it must not turn up as the target flag.
    question->syncGradeInfo({QStringLiteral("A")}, {true}, QString(), false, false, true, false);
    ASSERT_EQ(grade().m_synchronizers.size(), 1);
    const clsQuestionGradeSynchronizer *upload = grade().m_synchronizers.first();
    EXPECT_FALSE(upload->m_isTargetCorrect);
    EXPECT_EQ(upload->m_triggerAnswerList.size(), 1);
    EXPECT_EQ(upload->m_isTriggerCorrectList, QList<bool>{true});
    ASSERT_TRUE(waitForReceived(1));
}

} // namespace
