// The second-generation quiz results window: its identity towards the panes,
// the grid without a share row, and a share box that sends nothing.

#include <QCheckBox>
#include <QNetworkReply>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "ui/quizpreauthored/QuizWindowRig.h"
#include "ui/results/clsQuizCoverScreen.h"
#include "ui/results/clsQuizV2ResultsWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsVellQuestionListView.h"

using namespace quizwindowtest;
using QuizV2Rig = QuizWindowRig<clsQuizV2ResultsWindow>;

TEST(QuizV2Window, PresentsItselfAsSecondGenerationToPanesAndCallers)
{
    // The tests in this file build the window through the rig, so the toolbars and question list
    // the window uses live in the rig and last as long as it does.
    QuizV2Rig rig;
    clsQuizV2ResultsWindow &w = *rig.window;
    expectWindowIdentity(w, true, false, QSize(472, 520), {{true, 0}});
    // The cover's view button reaches this window and uncovers the results.
    w.enableContentsView(false);
    // A precondition for the click below: if the results were already showing, the click could
    // prove nothing.
    ASSERT_FALSE(w.resultContents()->isVisible());
    w.quizCoverScreen()->viewButton()->click();
    EXPECT_TRUE(w.resultContents()->isVisible());
    EXPECT_FALSE(w.quizCoverScreen()->isShown());

    // Only the pre-authored window lays a pre-created quiz out as thumbnails.
    rig.addQuestion();
    // The list is filled first and then handed over, because the window takes its layout decision
    // when it is told of the update.
    w.handleQuestionListUpdate(&rig.list, 1);
    EXPECT_FALSE(w.questionListView()->usesThumbnailLayout());

    // Log lines name this class.
    LogCapture log;
    // The signal is emitted by hand with no real selection behind it, which is enough to make the
    // window log a warning.
    emit w.questionListView()->on_currentSelectionChanged(0);
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("clsQuizV2ResultsWindow")));
    // The classic name is not a substring of clsQuizV2ResultsWindow, so this check cannot be
    // tripped by the line expected above.
    EXPECT_FALSE(log.contains(QtWarningMsg, QStringLiteral("clsQuizResultsWindow")));
}

TEST(QuizV2Window, GridHasNoShareRow)
{
    for (bool accessible : {false, true}) {
        SCOPED_TRACE(accessible);
        // Set before the rig so that the window is built under this setting, and undone after the
        // rig is gone, as locals are destroyed in reverse order.
        AccessibilitySwitch accessibility(accessible);
        QuizV2Rig rig;
        clsQuizV2ResultsWindow &w = *rig.window;
        expectGridWithoutShareRow(w, rig.grid());
        EXPECT_EQ(rig.grid()->rowMinimumHeight(1), accessible ? 8 : 0);
        for (auto kind :
             {SizeGripperTypes::GRIPPER_RIGHT, SizeGripperTypes::GRIPPER_BOTTOM, SizeGripperTypes::GRIPPER_CORNER}) {
            if (accessible) {
                EXPECT_EQ(w.getResultsGripper(kind)->minimumSize(), QSize(8, 8));
            }
        }
    }
}

TEST(QuizV2Window, ShareBoxFollowsGradingButSendsNothing)
{
    // Declared before the rig because the rig's main window gets a plain pointer to this core,
    // which therefore has to outlive it.
    ShareCloudRig share;
    ASSERT_TRUE(share.started) << share.cloud.lastError();
    QuizV2Rig rig;
    rig.toolbars.mainWindow.m_connectionManager = share.core.get();
    clsQuizV2ResultsWindow &w = *rig.window;
    QCheckBox *box = w.shareCheckBox();

    // Enabled once every question is graded, as in the classic window.
    w.resetToInitialState();
    EXPECT_FALSE(box->isEnabled());
    w.setQuizConfigurations(QStringLiteral("session-7"), 1, QStringLiteral("Quiz"), 2, 1.0);
    // The quiz was configured with two questions, so grading question 1 leaves the box disabled
    // and grading question 2 enables it.
    emit w.resultContents()->on_questionGradedChanged(true, 1, 0);
    EXPECT_FALSE(box->isEnabled());
    emit w.resultContents()->on_questionGradedChanged(true, 2, 0);
    EXPECT_TRUE(box->isEnabled());

    QSignalSpy toggled(box, &QCheckBox::toggled);
    {
        LogCapture log;
        box->setChecked(true);
        box->setChecked(false);
        box->setChecked(true);
        EXPECT_EQ(toggled.size(), 3);
        // Unchecks the box without a toggled signal: the three setChecked calls account for all
        // three signals, and the count stays at 3.
        w.turnOffQuizShareIfOn();
        EXPECT_FALSE(box->isChecked());
        EXPECT_EQ(toggled.size(), 3);
        w.turnOffQuizShareIfOn();
        EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join(QLatin1Char('\n')).toStdString();
    }
    // Qt makes a manager's ordinary replies its children, so a request still under way would be
    // found here.
    EXPECT_TRUE(w.networkManager()->findChildren<QNetworkReply *>().isEmpty());

    share.expectOnlyClassicShareRequests();
}
