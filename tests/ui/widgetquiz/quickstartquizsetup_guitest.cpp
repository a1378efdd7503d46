// The widget quick-start quiz window: its first state, when Start Quiz is
// enabled, the over-limit total, the long-quiz confirmation, the values a
// start hands over, and that Cancel and close keep the entries and signal.

#include "ui/quiz/QuickStartQuizSetup.h"
#include "api/clsVellCourseSettings.h"
#include "support/FakeMainWindow.h"
#include "support/TestToolbar.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// The window is rebuilt for each test, after the locale and the main window are in place, as its
// first texts are checked as soon as it exists.
class QuickStartSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Numbers are compared as text such as "1000.50", so the decimal separator must be a point
        // whatever the machine's language.
        QLocale::setDefault(QLocale::c());
        IMainWindow::g_singleton = &mainWindow;
        clsVellCourseSettings::g_lastQuizPointsPerQuestion = 0;
        clsVellCourseSettings::g_lastQuizPointsForCorrectResp = 0;
        clsVellCourseSettings::g_lastQuizResultsSharing = false;
        window = std::make_unique<QuickStartQuizSetup>(&toolbar);
    }
    void TearDown() override
    {
        // Destroyed while the main window singleton is still set, in the reverse order of SetUp().
        window.reset();
        IMainWindow::g_singleton = nullptr;
        QLocale::setDefault(QLocale::system());
    }

    // Types into a field as the instructor would, then leaves it.
    static void type(QLineEdit *field, const QString &text)
    {
        // Selecting and deleting empties the field first, so the keys do not add to the old text.
        field->selectAll();
        field->del();
        // Real key events, so the field's validator sees each character; setText() would bypass
        // it.
        QTest::keyClicks(field, text);
        // Emitted by hand, since focus does not really leave the field here. This also skips the
        // check by which QLineEdit holds the signal back for text that its validator does not
        // accept.
        emit field->editingFinished();
    }

    FakeMainWindow mainWindow;
    TestToolbar toolbar;
    std::unique_ptr<QuickStartQuizSetup> window;
};

TEST_F(QuickStartSetupTest, FirstStateAndStartEnabledOnlyWithNameAndValidNumber)
{
    EXPECT_EQ(window->objectName(), QStringLiteral("QuickStartQuizSetup"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quorix Duruv - Select Quiz"));
    EXPECT_EQ(window->quizNameField()->text(), QStringLiteral("Class 1 - Quiz 1"));
    EXPECT_TRUE(window->numberField()->text().isEmpty());
    EXPECT_EQ(window->pointsForCorrectRespField()->text(), QStringLiteral("1.00"));
    EXPECT_EQ(window->pointsPerQField()->text(), QStringLiteral("0.00"));
    // The sum of the two fields above: 1.00 for a correct response plus 0.00 per question.
    EXPECT_EQ(window->totalLabel()->text(), QStringLiteral("1.00"));
    EXPECT_TRUE(window->dontShareRadioButton()->isChecked());
    EXPECT_EQ(window->dontShareRadioButton()->text(), QStringLiteral("Don\u2019t share results with students"));
    // isHidden() and not isVisible(), because the window itself is not shown yet and isVisible()
    // would be false for every child.
    EXPECT_TRUE(window->warningLabel()->isHidden());
    EXPECT_FALSE(window->startButton()->isEnabled());

    window->display();
    ASSERT_TRUE(window->isVisible());
    struct Case
    {
        const char *name;
        const char *number;
        bool enabled;
    };
    // 1 and 200 are the ends of the allowed range. A name made only of blanks counts as empty.
    for (const Case &c : {Case{"Quiz", "0", false}, Case{"Quiz", "1", true}, Case{"Quiz", "200", true},
                          Case{"   ", "5", false}, Case{"", "5", false}, Case{"Quiz", "", false}}) {
        type(window->quizNameField(), QString::fromUtf8(c.name));
        type(window->numberField(), QString::fromUtf8(c.number));
        EXPECT_EQ(window->startButton()->isEnabled(), c.enabled) << "'" << c.name << "' " << c.number;
    }
    // The number field refuses what its validator does not admit.
    type(window->numberField(), QStringLiteral("201"));
    // Checks only that 201 did not get in, not what the field holds instead.
    EXPECT_NE(window->numberField()->text(), QStringLiteral("201"));
}

TEST_F(QuickStartSetupTest, TotalAboveLimitWarnsAndDisablesStart)
{
    window->display();
    type(window->numberField(), QStringLiteral("10"));
    ASSERT_TRUE(window->startButton()->isEnabled());

    // The total is the sum of the two point fields and is not multiplied by the 10 questions:
    // 999.5 plus the initial 1.00 gives 1000.50, just over the limit of 1000.
    type(window->pointsPerQField(), QStringLiteral("999.5"));
    EXPECT_EQ(window->totalLabel()->text(), QStringLiteral("1000.50"));
    EXPECT_EQ(window->totalLabel()->styleSheet(), QStringLiteral("color: red"));
    EXPECT_FALSE(window->warningLabel()->isHidden());
    EXPECT_EQ(window->warningLabel()->text(), QuickStartQuizSetup::TOTAL_MAX_POINTS_WARNING);
    EXPECT_FALSE(window->startButton()->isEnabled());

    // Exactly the limit is allowed.
    type(window->pointsPerQField(), QStringLiteral("999"));
    EXPECT_EQ(window->totalLabel()->text(), QStringLiteral("1000.00"));
    EXPECT_EQ(window->totalLabel()->styleSheet(), QStringLiteral("color: #000000"));
    EXPECT_TRUE(window->warningLabel()->isHidden());
    // The button comes back by itself once the total fits again; the name and number were valid
    // all along.
    EXPECT_TRUE(window->startButton()->isEnabled());
}

TEST_F(QuickStartSetupTest, StartHandsValuesOverAndAsksFirstForLongQuizWithClickers)
{
    struct Case
    {
        bool usbBase;
        bool mobileOnly;
        const char *number;
        bool asks;
    };
    // The question is asked only for a long quiz with the USB base connected and a course that is
    // not mobile only: 150 asks in the first case, while 99, no base, or mobile only each start at
    // once.
    for (const Case &c : {Case{true, false, "150", true}, Case{true, false, "99", false},
                          Case{false, false, "150", false}, Case{true, true, "150", false}}) {
        const std::string label = std::string(c.number) + (c.usbBase ? " usb" : "") + (c.mobileOnly ? " mobile" : "");
        mainWindow.m_isUsbBaseConnected = c.usbBase;
        toolbar.setResult("isMobileOnly", c.mobileOnly);
        // The toolbar is shared by all passes, so old calls must go before the count of
        // handleCreateQuiz is compared with 1.
        toolbar.clearCalls();
        QList<int> asked;
        std::function<void()> confirm;
        // Set anew on each pass because the lambda holds references to that pass's asked and
        // confirm.
        window->setLongQuizConfirmation([&](int n, QWidget *parent, std::function<void()> onConfirmed) {
            EXPECT_EQ(parent, window.get());
            asked.append(n);
            // The callback is stored instead of being called, so the state between the question
            // and the answer can be checked.
            confirm = std::move(onConfirmed);
        });
        // The start in the previous pass hid this same window, so it has to be shown again.
        window->display();
        type(window->quizNameField(), QStringLiteral("Biology"));
        type(window->numberField(), QString::fromUtf8(c.number));
        type(window->pointsForCorrectRespField(), QStringLiteral("3"));
        type(window->pointsPerQField(), QStringLiteral("1.5"));
        window->shareRadioButton()->click();
        ASSERT_TRUE(window->startButton()->isEnabled()) << label;
        window->startButton()->click();

        EXPECT_EQ(asked, c.asks ? QList<int>{QString::fromUtf8(c.number).toInt()} : QList<int>{}) << label;
        if (c.asks) {
            // Cancelling the confirmation is not calling back: the window stays.
            EXPECT_TRUE(window->isVisible()) << label;
            EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 0) << label;
            // Stands for the user's agreement: only now does the window hide and the toolbar
            // create the quiz.
            confirm();
        }
        EXPECT_FALSE(window->isVisible()) << label;
        EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 1) << label;
        // The number is read from the window after it has hidden, so hiding must not clear the
        // field.
        EXPECT_EQ(window->getNumberOfQuestions(), QString::fromUtf8(c.number).toInt()) << label;
        EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizPointsForCorrectResp, 3.0);
        EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizPointsPerQuestion, 1.5);
        EXPECT_TRUE(clsVellCourseSettings::g_lastQuizResultsSharing);
        // Leaving the field rewrites what was typed with two decimals, "1.5" to "1.50".
        EXPECT_EQ(window->pointsPerQField()->text(), QStringLiteral("1.50"));
    }
}

TEST_F(QuickStartSetupTest, CancelAndCloseSignalAndKeepTheEntries)
{
    QSignalSpy cancelled(window.get(), &QuickStartQuizSetup::on_CancelClicked);
    window->display();
    type(window->quizNameField(), QStringLiteral("Kept"));
    type(window->numberField(), QStringLiteral("12"));
    window->cancelButton()->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(cancelled.count(), 1);

    window->display();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->quizNameField()->text(), QStringLiteral("Kept"));
    EXPECT_EQ(window->numberField()->text(), QStringLiteral("12"));
    // Follows from the kept entries: a name and the number 12 are enough for a start.
    EXPECT_TRUE(window->startButton()->isEnabled());

    window->close();
    // One signal from the Cancel button and one from the close; the spy is not cleared in between.
    EXPECT_EQ(cancelled.count(), 2);
    EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 0);
}

} // namespace
