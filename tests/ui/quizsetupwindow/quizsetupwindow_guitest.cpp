// The widget quiz set-up windows without the cloud: construction, showing
// with the remembered values, start with the long-quiz confirmation, cancel
// and close, and compacting for short screens.

#include "ui/quiz/QuizSetup.h"
#include "ui/quiz/QuizWithPreAuthoredConfig.h"
#include "ui/quiz/QuizWithPreAuthoredSetup.h"

#include "implementations/IDesignStyle.h"
#include "support/TestWait.h"
#include "ui/dialogs/dlgConfirmQuizStart.h"
#include "ui/quizsetupwindow/QuizSetupWindowRig.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>

namespace {

// Gives the style a sheet with content, so comparing it with the window's sheet is not a match of
// two empty strings.
struct SheetStyle : IDesignStyle
{
    SheetStyle() { m_quizzingV2SetupStyleSheet = QStringLiteral("#QuizSetup { background: white; }"); }
};

// Holds one QuizSetup on a local style, toolbar and main window. The window gets plain pointers to
// the first two, so it is declared last and reset first.
class QuizSetupWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The panel's numbers are written in the default locale, so it is fixed before the window
        // exists.
        QLocale::setDefault(QLocale::c());
        IMainWindow::g_singleton = &mainWindow;
        window = std::make_unique<QuizSetup>(&style, &toolbar);
    }
    void TearDown() override
    {
        // The window goes while the main window singleton is still set, so its destruction does
        // not run with a null one.
        window.reset();
        IMainWindow::g_singleton = nullptr;
        QLocale::setDefault(QLocale::system());
    }

    // Without a course no request goes out: the window shows at once.
    void showWithoutCourse()
    {
        // Hidden first, so that the visibility check proves this call showed the window.
        window->hide();
        // False means that no request was sent.
        EXPECT_FALSE(window->handleRequestCourseQuizDefaultSettings(QString()));
        ASSERT_TRUE(window->isVisible());
    }
    void startWith(const char *questions)
    {
        window->quizConfig()->setNumberQString(QString::fromLatin1(questions));
        // A click on a disabled button does nothing, so a panel that fails validation is reported
        // here and not as a missing start.
        ASSERT_TRUE(quizSetupStart(window.get())->isEnabled());
        QTest::mouseClick(quizSetupStart(window.get()), Qt::LeftButton);
    }
    // Looks among the window's children, so it gives null when nothing was asked and again once
    // the dialog has been deleted.
    dlgConfirmQuizStart *confirmation() const { return window->findChild<dlgConfirmQuizStart *>(); }

    QuizScoringStatics statics;
    SheetStyle style;
    ActivatingMainWindow mainWindow;
    TestToolbar toolbar;
    std::unique_ptr<QuizSetup> window;
};

TEST_F(QuizSetupWindow, BothVariantsEmbedTheirPanelUnderTheirOwnName)
{
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->objectName(), QStringLiteral("QuizSetup"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorix Duruv Quiz Setup"));
    EXPECT_EQ(window->size(), QSize(540, 671));
    // Equal limits fix the size. The pre-authored variant below opens at the same size but has
    // different limits.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_EQ(window->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(window->styleSheet(), style.getQuizzingV2SetupStyleSheet());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    auto *scroll = quizSetupChild<QScrollArea>(window.get(), "scrollArea");
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->widget(), window->quizConfig());
    // The plain window must hold the base panel; the cast succeeds only for the pre-authored one.
    EXPECT_EQ(qobject_cast<QuizWithPreAuthoredConfig *>(window->quizConfig()), nullptr);
    EXPECT_EQ(quizSetupChild<QLabel>(window.get(), "quizzingTitle")->text(), QStringLiteral("Quiz Setup"));
    EXPECT_EQ(quizSetupStart(window.get())->text(), QStringLiteral("Start Quiz"));
    EXPECT_EQ(quizSetupChild<QPushButton>(window.get(), "cancel")->text(), QStringLiteral("Cancel"));

    QuizWithPreAuthoredSetup preAuthored(&style, &toolbar);
    EXPECT_EQ(preAuthored.objectName(), QStringLiteral("QuizWithPreAuthoredSetup"));
    EXPECT_EQ(preAuthored.windowTitle(), QStringLiteral("Quorix Duruv Quiz Setup(pre-authored)"));
    EXPECT_EQ(preAuthored.size(), QSize(540, 671));
    EXPECT_NE(preAuthored.minimumSize(), preAuthored.maximumSize());
    EXPECT_NE(qobject_cast<QuizWithPreAuthoredConfig *>(preAuthored.quizConfig()), nullptr);
    // The panel reports its validation to the window that hosts it.
    preAuthored.quizConfig()->setQuizName(QStringLiteral("Check"));
    preAuthored.quizConfig()->setPointsForCorrectRespString(QStringLiteral("1.00"));
    preAuthored.quizConfig()->setPointsPerQString(QStringLiteral("0.00"));
    // With name, points and a positive count in place, Start is enabled; emptying the count alone
    // disables it again.
    preAuthored.quizConfig()->setNumberQString(QStringLiteral("5"));
    EXPECT_TRUE(quizSetupStart(&preAuthored)->isEnabled());
    preAuthored.quizConfig()->setNumberQString(QString());
    EXPECT_FALSE(quizSetupStart(&preAuthored)->isEnabled());
}

// The fallback name takes the next number on every showing; the points and
// sharing come from the published course defaults.
TEST_F(QuizSetupWindow, ShowingFillsThePanelFromTheRememberedValuesAndCourseDefaults)
{
    clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp = 2.5;
    clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion = 0.5;
    clsVellCourseSettings::g_lastQuizDefaultResultsSharing = true;
    window->m_pointsForCorrectResp = 9; // remembered, but not what is shown

    showWithoutCourse();
    // No name is remembered, so the first showing uses the fallback with number 2.
    EXPECT_EQ(quizSetupField(window.get(), "quizName"), fallbackQuizName(2));
    EXPECT_EQ(quizSetupField(window.get(), "numberQ"), QString());
    EXPECT_EQ(quizSetupField(window.get(), "pointsForCorrectResp"), QStringLiteral("2.50"));
    EXPECT_EQ(quizSetupField(window.get(), "pointsPerQ"), QStringLiteral("0.50"));
    EXPECT_TRUE(quizSetupChild<QRadioButton>(window.get(), "shareRadioButton")->isChecked());
    EXPECT_FALSE(quizSetupStart(window.get())->isEnabled());
    // One showing activates the main window once.
    EXPECT_EQ(mainWindow.activations, 1);

    showWithoutCourse();
    EXPECT_EQ(quizSetupField(window.get(), "quizName"), fallbackQuizName(3));
    // The fallback name is only displayed, not remembered; otherwise the next showing would repeat
    // it instead of counting on.
    EXPECT_TRUE(window->m_quizName.isEmpty());

    window->m_quizName = QStringLiteral("Unit 2");
    window->m_numberOfQuestions = 12;
    toolbar.m_courseId = QStringLiteral("course-1"); // but no connection manager
    window->hide();
    window->display();
    // Visible straight after display, without waiting, because no request went out.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(quizSetupField(window.get(), "quizName"), QStringLiteral("Unit 2"));
    EXPECT_EQ(quizSetupField(window.get(), "numberQ"), QStringLiteral("12"));
    EXPECT_TRUE(quizSetupStart(window.get())->isEnabled());
    // The counter moved on for this showing too, although the remembered name was used: 2, 3, 4.
    EXPECT_EQ(window->m_quizCount, 4);
}

// One start attempt: the count typed in, the two conditions around it, and whether the question
// must appear.
struct SetupStartRow
{
    const char *name;
    const char *questions;
    bool usbBase;
    bool mobileOnly;
    bool confirmationAsked;
};

// The limit is 100: 99 starts at once and 100 asks. The two rows with 200 show that the count
// alone is not enough, since a missing base or a mobile-only course each suppresses the question.
const SetupStartRow kSetupStartRows[] = {
    {"99 with a base", "99", true, false, false},
    {"100 with a base", "100", true, false, true},
    {"200 without a base", "200", false, false, false},
    {"200 on a mobile-only course", "200", true, true, false},
};

TEST_F(QuizSetupWindow, LongQuizzesAskFirstOnlyWhenRemotesCanTakePart)
{
    for (const SetupStartRow &row : kSetupStartRows) {
        SCOPED_TRACE(row.name);
        showWithoutCourse();
        // Forgets the calls of earlier rows, so the counts below belong to this row alone.
        toolbar.clearCalls();
        mainWindow.m_isUsbBaseConnected = row.usbBase;
        toolbar.setResult("isMobileOnly", row.mobileOnly);
        // Zeroed after the showing, so a value found later can only come from this start.
        window->m_numberOfQuestions = 0;

        startWith(row.questions);
        // The click returns with the question still open: the dialog is modal but does not hold up
        // the caller.
        dlgConfirmQuizStart *asked = confirmation();
        if (row.confirmationAsked) {
            ASSERT_NE(asked, nullptr);
            EXPECT_TRUE(asked->isModal());
            EXPECT_TRUE(window->isVisible());
            // Nothing is recorded and no quiz is created while the question is unanswered.
            EXPECT_EQ(window->m_numberOfQuestions, 0);
            EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 0);
            // Deleted by hand, so that the next row's lookup does not find it.
            delete asked;
        } else {
            EXPECT_EQ(asked, nullptr);
            EXPECT_FALSE(window->isVisible());
            EXPECT_EQ(window->m_numberOfQuestions, QString::fromLatin1(row.questions).toInt());
            EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 1);
        }
    }
}

TEST_F(QuizSetupWindow, ConfirmedStartRecordsTheEntriesAndCancelledOneNothing)
{
    mainWindow.m_isUsbBaseConnected = true;
    showWithoutCourse();
    QuizConfig *form = window->quizConfig();
    form->setQuizName(QStringLiteral("Long one"));
    form->setPointsForCorrectRespString(QStringLiteral("2.00"));
    form->setPointsPerQString(QStringLiteral("0.50"));
    form->setShareResults(true);
    startWith("150");
    ASSERT_NE(confirmation(), nullptr);
    // Declining must leave the window open and its entries in the panel, with nothing recorded.
    QTest::mouseClick(confirmation()->findChild<QPushButton *>(QStringLiteral("btnNo")), Qt::LeftButton);
    // The dialog goes away through the event loop. It must be gone before the second start, or the
    // lookup could return the old one.
    ASSERT_TRUE(waitUntil([&] { return confirmation() == nullptr; }));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->m_quizName.isEmpty());
    EXPECT_EQ(quizSetupField(window.get(), "numberQ"), QStringLiteral("150"));
    EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizPointsForCorrectResp, 0.0);
    EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 0);

    // Nothing is typed again: the declined entries, 150 questions included, are still in the
    // panel.
    QTest::mouseClick(quizSetupStart(window.get()), Qt::LeftButton);
    ASSERT_NE(confirmation(), nullptr);
    QTest::mouseClick(confirmation()->findChild<QPushButton *>(QStringLiteral("btnYes")), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 1);
    EXPECT_EQ(window->m_quizName, QStringLiteral("Long one"));
    EXPECT_EQ(window->m_numberOfQuestions, 150);
    EXPECT_DOUBLE_EQ(window->m_pointsForCorrectResp, 2.0);
    EXPECT_DOUBLE_EQ(window->m_pointsPerQuestion, 0.5);
    EXPECT_TRUE(window->m_isShareResults);
    // These last-used values are separate from the g_lastQuizDefault ones, which are what a
    // showing puts into the points fields.
    EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizPointsForCorrectResp, 2.0);
    EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizPointsPerQuestion, 0.5);
    EXPECT_TRUE(clsVellCourseSettings::g_lastQuizResultsSharing);

    // The next showing, without a reply, proposes what was started.
    showWithoutCourse();
    // Name and count come from what the window remembered when the quiz was started.
    EXPECT_EQ(quizSetupField(window.get(), "quizName"), QStringLiteral("Long one"));
    EXPECT_EQ(quizSetupField(window.get(), "numberQ"), QStringLiteral("150"));
}

TEST_F(QuizSetupWindow, CancelAndCloseEachReportOneCancel)
{
    // One spy over both ways out, so the count must go to 1 and then to 2.
    QSignalSpy cancelled(window.get(), &QuizSetup::on_CancelClicked);
    showWithoutCourse();
    QTest::mouseClick(quizSetupChild<QPushButton>(window.get(), "cancel"), Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(cancelled.count(), 1);

    showWithoutCourse();
    EXPECT_TRUE(window->close());
    EXPECT_FALSE(window->isVisible());
    // Closing adds exactly one report; hiding through the button and closing must not both signal
    // for a single exit.
    EXPECT_EQ(cancelled.count(), 2);
    EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 0);
}

TEST_F(QuizSetupWindow, ShortScreensCompactTheWindow)
{
    // The available area is passed in, so no short screen is needed. A height of 670 still leaves
    // the window at 671, and 669 is the first to compact it.
    window->adjustSizeIfNeeded(QRect(0, 0, 1280, 670));
    EXPECT_EQ(window->height(), 671);

    window->adjustSizeIfNeeded(QRect(0, 0, 1280, 669));
    EXPECT_EQ(window->height(), 500);
    // The upper limit shrinks along with the height, so the window cannot be stretched back to
    // 671.
    EXPECT_EQ(window->maximumHeight(), 500);
    EXPECT_EQ(quizSetupChild<QScrollArea>(window.get(), "scrollArea")->geometry(), QRect(0, 56, 540, 376));
    EXPECT_EQ(quizSetupChild<QFrame>(window.get(), "line_5")->y(), 426);
    EXPECT_EQ(quizSetupChild<QPushButton>(window.get(), "cancel")->pos(), QPoint(320, 453));
    // Start stays in one row with Cancel, both at 453, which lies inside the new height of 500.
    EXPECT_EQ(quizSetupStart(window.get())->pos(), QPoint(414, 453));
}

} // namespace
