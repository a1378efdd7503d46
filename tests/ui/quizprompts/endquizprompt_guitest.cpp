/*
 * Exercises the end-quiz confirmation dialog on its own: its look, the ways to leave it, and what
 * it reports to its owner. Layout, texts and styles go through shared prompt helpers, while the
 * answers are given with simulated mouse clicks and key presses. The state to follow is
 * m_endConfirmed, which the buttons set and which the signals only accompany. One test opens the
 * dialog with show() and compares flag, signals and visibility for a table of exits. Another runs
 * exec(), whose result is Rejected for both buttons and so cannot tell ending from staying.
 */
#include "ui/dialogs/dlgEndQuizSessionPrompt.h"

#include "implementations/clsFontStyles.h"
#include "ui/quizprompts/QuizPromptChecks.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

namespace {

TEST(EndQuizPrompt, FormTextsWindowAndStyles)
{
    dlgEndQuizSessionPrompt dialog;
    expectPromptWindow(dialog, QSize(519, 186), Qt::FramelessWindowHint, true, false, false);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgEndQuizSessionPrompt"));
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Confirm End Quiz"));
    EXPECT_EQ(dialog.styleSheet(), clsFontStyles::DLG_STYLESHEET);
    // A new dialog starts unconfirmed, so leaving it without an answer reads as a decision not to
    // end the quiz.
    EXPECT_FALSE(dialog.m_endConfirmed);

    const Qt::Alignment topLeft = Qt::AlignLeft | Qt::AlignTop;
    expectQuizPromptLabels(
        dialog, {
                    {"lblHeading", QRect(20, 20, 479, 20), QStringLiteral("Are you sure you want to end this quiz?"),
                     topLeft, true, clsFontStyles::QLABEL_HEADING_STYLESHEET},
                    {"lblDetails", QRect(20, 50, 479, 51),
                     QStringLiteral("All responses are saved (even if students did not complete the quiz). You "
                                    "cannot resume this quiz once ended."),
                     topLeft, true, clsFontStyles::QLABEL_DETAILS_STYLESHEET},
                });
    expectQuizPromptButtons(
        dialog,
        {
            {"btnYes", QRect(404, 130, 95, 36), QStringLiteral("End Quiz"),
             clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET
                 + QStringLiteral("QPushButton:focus { border:2px solid #0565C0; border-radius: 6px; padding: 1px;}"),
             true, true},
            {"btnNo", QRect(322, 130, 65, 36), QStringLiteral("Don't End"),
             clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET
                 + QStringLiteral("QPushButton {min-width:75px;}QPushButton:focus { background-color: #FFFFFF; "
                                  "border: 2px solid #0565C0; padding: 1px;}"),
             true, false},
        });
}

// Each way out: the flag the toolbar reads and the one signal (if any).
struct EndQuizAnswerRow
{
    const char *how;
    const char *button; // clicked, or the target of the key
    Qt::Key key;        // Qt::Key_unknown: a mouse click
    bool endConfirmed;
    // Expected emission counts of on_continueExit and on_exitRequestCancelled. Both are 0 for
    // Escape, which closes the dialog without announcing an answer.
    int continued;
    int cancelled;
};

// A null button sends the key to the dialog itself, so Return there must act as End Quiz. With
// btnNo as the target the same key must act as Don't End.
const EndQuizAnswerRow endQuizAnswerRows[] = {
    {"click End Quiz", "btnYes", Qt::Key_unknown, true, 1, 0},
    {"click Don't End", "btnNo", Qt::Key_unknown, false, 0, 1},
    {"Return, nothing focused", nullptr, Qt::Key_Return, true, 1, 0},
    {"Return on Don't End", "btnNo", Qt::Key_Return, false, 0, 1},
    {"Escape", nullptr, Qt::Key_Escape, false, 0, 0},
};

TEST(EndQuizPrompt, EachAnswerSetsFlagEmitsItsSignalAndCloses)
{
    for (const EndQuizAnswerRow &row : endQuizAnswerRows) {
        SCOPED_TRACE(row.how);
        dlgEndQuizSessionPrompt dialog;
        QSignalSpy continued(&dialog, &dlgEndQuizSessionPrompt::on_continueExit);
        QSignalSpy cancelled(&dialog, &dlgEndQuizSessionPrompt::on_exitRequestCancelled);
        // Starts as the opposite of the expected answer, so a slot that never ran cannot pass the
        // check below. For End Quiz it starts false and has to become true.
        bool flagAtSignal = !row.endConfirmed;
        // The slot copies the flag during the emission. This pins the order: the dialog must set
        // m_endConfirmed before it emits, because an owner may read it straight from its slot.
        QObject::connect(&dialog, &dlgEndQuizSessionPrompt::on_continueExit, &dialog,
                         [&] { flagAtSignal = dialog.m_endConfirmed; });
        QObject::connect(&dialog, &dlgEndQuizSessionPrompt::on_exitRequestCancelled, &dialog,
                         [&] { flagAtSignal = dialog.m_endConfirmed; });
        // A stale flag must not survive Don't End.
        dialog.m_endConfirmed = row.button && QLatin1String(row.button) == QLatin1String("btnNo");
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

        QWidget *target = row.button ? static_cast<QWidget *>(promptButton(dialog, row.button)) : &dialog;
        if (row.key == Qt::Key_unknown)
            QTest::mouseClick(target, Qt::LeftButton);
        else
            QTest::keyClick(target, row.key);

        EXPECT_EQ(dialog.m_endConfirmed, row.endConfirmed);
        ASSERT_EQ(continued.count(), row.continued);
        // at(0).at(0) is the first argument of the first emission, so it may only be read when the
        // row expects one.
        if (row.continued) {
            EXPECT_FALSE(continued.at(0).at(0).toBool());
        }
        EXPECT_EQ(cancelled.count(), row.cancelled);
        // Escape emits nothing and leaves flagAtSignal at its inverted start value, so that row
        // must skip this comparison.
        if (row.continued + row.cancelled) {
            EXPECT_EQ(flagAtSignal, row.endConfirmed);
        }
        EXPECT_FALSE(dialog.isVisible());
    }
}

// As the toolbars run it: exec() ends the same way for both answers, the flag
// carries the decision.
TEST(EndQuizPrompt, ModalRunLeavesTheDecisionInTheFlag)
{
    for (const char *name : {"btnYes", "btnNo"}) {
        SCOPED_TRACE(name);
        dlgEndQuizSessionPrompt dialog;
        // exec() blocks, so the click is queued first. The zero timer cannot fire until an event
        // loop runs, which is the one inside exec(), when the dialog is already open.
        QTimer::singleShot(0, &dialog, [&] { QTest::mouseClick(promptButton(dialog, name), Qt::LeftButton); });
        EXPECT_EQ(dialog.exec(), int(QDialog::Rejected));
        EXPECT_EQ(dialog.m_endConfirmed, QLatin1String(name) == QLatin1String("btnYes"));
    }
}

} // namespace
