// The grade synchronizer without the network: construction, its dialog and
// its static rules.

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionGrade.h"
#include "data/clsQuestionGradeSynchronizer.h"
#include "data/clsQuestionResults.h"
#include "support/FakeMainWindow.h"
#include "support/RecordingToolbarSink.h"
#include "ui/dialogs/clsRetryDialogForm.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Builds synchronizers directly and inspects them without ever starting one, so each check is
// about construction or release. The fixture puts a fake main window behind the global IMainWindow
// pointer and installs the real retry dialog factory, and both must be in place before a test
// builds a synchronizer whose dialog it looks at. The dialog then gets the fixture's toolbar as
// its parent. TearDown undoes both global settings so they don't reach later tests.
class GradeSyncUnitTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsQuestionGradeSynchronizer::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
        mainWindow.toolbar = &toolbar;
        m_previous = IMainWindow::g_singleton;
        IMainWindow::g_singleton = &mainWindow;
    }
    void TearDown() override
    {
        // The fake window is a member and dies with the fixture, so the global pointer would
        // dangle if it were left in place.
        IMainWindow::g_singleton = m_previous;
        clsQuestionGradeSynchronizer::setRetryDialogFactory({});
    }

    FakeMainWindow mainWindow;
    RecordingToolbarWidget toolbar;
    // Declared before the grade, which takes its address: members are built in this order and
    // destroyed in reverse, so the list outlives its user.
    QList<clsVellTargetGradingArea *> areas;
    clsQuestionGrade grade{nullptr, nullptr, nullptr, &areas};

private:
    IMainWindow *m_previous = nullptr;
};

TEST(GradeSyncStatics, BestFlagTypes)
{
    for (int type = 0; type <= 9; ++type) {
        // The expected value is worked out for every number from 0 to 9, so a type wrongly
        // accepted fails just like one wrongly refused.
        const bool expected = type == clsQuestionTypes::POLL_QUESTION_NUMERIC
                              || type == clsQuestionTypes::POLL_QUESTION_SA
                              || type == clsQuestionTypes::POLL_QUESTION_STEM;
        EXPECT_EQ(clsQuestionGradeSynchronizer::isQuestionTypeSupportBestFlag(type), expected) << type;
    }
}

TEST_F(GradeSyncUnitTest, ConstructionFillsMembersAndDialog)
{
    clsQuestionResults question(clsUPixmap(), 1, false, QStringLiteral("Q"));
    clsQuestionGradeSynchronizer first(&grade, 3, &question, {"A", "B"}, {true, false}, QStringLiteral("x"), true, true,
                                       true, true, true);
    // Built straight after the first so that the serial numbers are consecutive. The counter is
    // static and other tests advance it, so only differences are checked: if the first gets 7, the
    // second gets 8 and the counter stands at 9.
    clsQuestionGradeSynchronizer second(&grade, 4, nullptr, {}, {}, {}, false, false, false, false, false);

    EXPECT_EQ(first.m_grade, &grade);
    EXPECT_EQ(first.m_questionResults, &question);
    EXPECT_EQ(first.m_referenceIndex, 3);
    EXPECT_EQ(first.m_triggerAnswerList, QStringList({"A", "B"}));
    EXPECT_EQ(first.m_isTriggerCorrectList, QList<bool>({true, false}));
    EXPECT_EQ(first.m_otherAnswer, "x");
    EXPECT_TRUE(first.m_isOtherCorrect && first.m_isOther && first.m_isTargetCorrect && first.m_isQuiz
                && first.m_isInstructorAnswerDeleteUsingDeleteButton);
    EXPECT_EQ(first.m_status, clsQuestionGradeSynchronizer::SYNC_STATUS_NONE);
    EXPECT_TRUE(first.m_payload.isEmpty());
    EXPECT_EQ(first.m_startedElapsedMs, 0);
    EXPECT_FALSE(first.isStarted());
    EXPECT_EQ(second.m_serialNumber, first.m_serialNumber + 1);
    EXPECT_EQ(clsQuestionGradeSynchronizer::g_nextSerialNumber, second.m_serialNumber + 1);

    QDialog *dialog = first.retryDialog();
    ASSERT_NE(dialog, nullptr);
    // Qt deletes children with their parent, so the dialog can't outlive the toolbar.
    EXPECT_EQ(dialog->parentWidget(), &toolbar);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->windowTitle(), "Unable to Save Your Grading Changes");
    QStringList texts;
    for (const QLabel *label : dialog->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains("Unable to Save Your Grading Changes")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("You can try again, or grade this question after class."))
        << texts.join('|').toStdString();
    EXPECT_NE(second.retryDialog(), dialog);
}

// A flag list shorter than the answer list counts the missing flags as
// incorrect instead of reading past its end.
TEST_F(GradeSyncUnitTest, ShortFlagListIsPadded)
{
    // Three answers with one flag: A keeps its true, B and C are filled up with false.
    clsQuestionGradeSynchronizer sync(&grade, 0, nullptr, {"A", "B", "C"}, {true}, {}, false, false, false, false,
                                      false);
    EXPECT_EQ(sync.m_isTriggerCorrectList, QList<bool>({true, false, false}));
}

// stop() and a release before start: nothing is sent, the synchronizer goes.
TEST_F(GradeSyncUnitTest, ReleasedBeforeStartGoes)
{
    // Must be on the heap because the synchronizer deletes itself; the QPointers turn null when
    // that happens.
    QPointer<clsQuestionGradeSynchronizer> sync =
        new clsQuestionGradeSynchronizer(&grade, 0, nullptr, {}, {}, {}, false, false, false, false, false);
    QPointer<QDialog> dialog = sync->retryDialog();
    sync->releaseWhenDone();
    // No event loop runs here, so the pending deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sync.isNull());
    EXPECT_TRUE(dialog.isNull());
}

} // namespace
