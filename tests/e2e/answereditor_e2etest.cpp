// The answer editor of a stopped numeric poll, as an instructor meets it on
// the toolbar, which never takes the keyboard from the application being
// presented by itself: the click on "Add correct answer" opens the editor
// for typing, so the keys reach it without a second click into it.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QThread>

#include <string>

namespace {

// In the polling row's open type list, Numeric (fourth).
const QPoint kEditorNumericItem(175, 125);
// From the toolbar's corner, with the results open: a point over the
// answers, "Add correct answer" at the list's end and the editor's Save.
const QPoint kEditorOverList(200, 300);
const QPoint kEditorAddAnswer(131, 237);
const QPoint kEditorSave(424, 236);

TEST_F(E2e, TheAnswerEditorAClickOpensTakesTheKeys)
{
    const QString toolbar = startClass("01-class-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    step("a numeric question answered and stopped with its results open");
    const std::string question = startQuestionOfType(toolbar, classbar::kPolling, kEditorNumericItem, "NUMERIC_ANSWER");
    ASSERT_FALSE(question.empty());
    ASSERT_TRUE(answerPoll(question, {"7", "12", "42"}, {}));
    waitForCount(toolbar, 3);
    ASSERT_TRUE(clickIn(toolbar, pollrow::kResults));
    ASSERT_TRUE(stopPoll(toolbar, question));
    ASSERT_TRUE(waitForLogAfter(QStringLiteral("handleStopPollingQuestion"), QStringLiteral("refreshed at")));

    step("scroll to the list's end and add a correct answer");
    for (int notch = 0; notch < 10; ++notch)
        ASSERT_TRUE(clickIn(toolbar, kEditorOverList, 5));
    QThread::msleep(500); // the list settles at its end
    screenshot("02-list-end");
    ASSERT_TRUE(clickUntil(toolbar, kEditorAddAnswer, "the answer editor", [&] {
        return app->logSinceStart().contains(QStringLiteral("clsResultsWindow::showCorrectAnswerEditorViewForPoll"));
    }));

    step("type 42 and save");
    // The display hands the keys and the click after them over in order.
    ASSERT_TRUE(display.type(QStringLiteral("42")));
    screenshot("03-typed");
    ASSERT_TRUE(clickIn(toolbar, kEditorSave));
    const QString savedAs = QStringLiteral("m_answerTextEdit->toPlainText(): ");
    ASSERT_TRUE(waitForLog(savedAs));
    const QString log = app->logSinceStart();
    const QString saved = log.mid(log.lastIndexOf(savedAs) + savedAs.size()).section(QLatin1String(" ("), 0, 0);
    EXPECT_EQ(saved.trimmed(), QStringLiteral("42")) << "the editor saved what the keys typed";
}

} // namespace
