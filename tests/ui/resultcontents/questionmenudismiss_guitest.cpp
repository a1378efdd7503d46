// Dismissing the result pane's question menu without a window manager: a
// click beside the open menu closes it and goes no further (the chart column
// under the pointer is not graded), and Escape closes it. Clicks and keys go
// in through the window system, as the user's do.

#include <gtest/gtest.h>

#include "ResultContentsRig.h"
#include "support/TestWait.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellBarChartVerticalBar.h"
#include "ui/customcontrols/clsVellChartView.h"

#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace resultcontentstest;
using Q = clsQuestionTypes;
using chartviewtest::LocalOnlyActivityService;

namespace {

// A press and release at a point of the widget, delivered to its window as
// the window system delivers them, after the pointer moved there.
void clickThroughWindow(QWidget *widget, QPoint at)
{
    QWidget *top = widget->window();
    QWindow *window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint p = widget->mapTo(top, at);
    QTest::mouseMove(window, p);
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, p);
}

void clickThroughWindow(QWidget *widget)
{
    clickThroughWindow(widget, widget->rect().center());
}

class QuestionMenuDismiss : public ::testing::Test
{
protected:
    void SetUp() override
    {
        question = chartviewtest::record(Q::POLL_QUESTION_MC, {{"A", 3}, {"B", 5}});
        rig.pane->handleQuestionData(question.get(), 0, false);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&rig.window));
        menuButton = rig.child<clsSvgActionButton>(QStringLiteral("Question Menu"));
        ASSERT_NE(menuButton, nullptr);
        const auto &bars = rig.pane->chartView()->barChart()->verticalBars();
        for (clsVellBarChartVerticalBar *bar : bars) {
            if (bar->isVisible() && bar->data() && bar->data()->getLabel() == QLatin1String("B"))
                barB = bar;
        }
        ASSERT_NE(barB, nullptr);
    }

    void TearDown() override
    {
        if (rig.pane->contentMenu()->isVisible())
            rig.pane->contentMenu()->hide();
        rig.pane->setQuestionResultsToNull(question.get());
    }

    void openMenu()
    {
        clickThroughWindow(menuButton);
        ASSERT_TRUE(waitUntil([&] { return rig.pane->contentMenu()->isVisible(); }))
            << "the menu button's click did not open the menu";
    }

    QStringList correctAnswers() const { return question->m_pollingResults->m_grade.m_correctAnswerData; }

    LocalOnlyActivityService service;
    ResultContentsRig rig;
    std::unique_ptr<clsQuestionResults> question;
    clsSvgActionButton *menuButton = nullptr;
    clsVellBarChartVerticalBar *barB = nullptr;
};

TEST_F(QuestionMenuDismiss, AClickOnTheChartClosesTheMenuAndGradesNothing)
{
    openMenu();
    clickThroughWindow(barB);
    EXPECT_TRUE(waitUntil([&] { return !rig.pane->contentMenu()->isVisible(); }))
        << "the click beside the menu left it open";
    QTest::qWait(200);
    EXPECT_TRUE(correctAnswers().isEmpty()) << correctAnswers().join(QLatin1Char(',')).toStdString();

    // The same click with the menu closed grades the column.
    clickThroughWindow(barB);
    EXPECT_TRUE(waitUntil([&] { return correctAnswers() == QStringList{QStringLiteral("B")}; }))
        << correctAnswers().join(QLatin1Char(',')).toStdString();
}

TEST_F(QuestionMenuDismiss, AClickOnItsButtonClosesTheMenuAndLeavesItClosed)
{
    openMenu();
    clickThroughWindow(menuButton);
    EXPECT_TRUE(waitUntil([&] { return !rig.pane->contentMenu()->isVisible(); }));
    QTest::qWait(200);
    EXPECT_FALSE(rig.pane->contentMenu()->isVisible());
}

TEST_F(QuestionMenuDismiss, AWindowTheApplicationOpensClosesTheMenuAndTakesItsOwnClicks)
{
    // As the timer window does when the tools menu opens it.
    openMenu();
    QDialog opened;
    QPushButton start(QStringLiteral("Start"), &opened);
    opened.resize(200, 100);
    start.setGeometry(20, 20, 120, 40);
    QSignalSpy started(&start, &QPushButton::clicked);
    opened.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&opened));
    EXPECT_TRUE(waitUntil([&] { return !rig.pane->contentMenu()->isVisible(); }))
        << "the menu stayed open over the new window";
    clickThroughWindow(&start);
    EXPECT_TRUE(waitUntil([&] { return started.count() == 1; })) << "the new window's first click went unanswered";
}

TEST_F(QuestionMenuDismiss, EscapeClosesTheMenu)
{
    openMenu();
    // To the window that holds the keyboard, as a key the user types; on a
    // display without a window manager no window may hold it, and the key
    // goes to the window under the pointer.
    QWindow *keyboard = QGuiApplication::focusWindow();
    if (!keyboard)
        keyboard = rig.window.windowHandle();
    QTest::keyClick(keyboard, Qt::Key_Escape);
    EXPECT_TRUE(waitUntil([&] { return !rig.pane->contentMenu()->isVisible(); })) << "Escape left the menu open";
}

} // namespace
