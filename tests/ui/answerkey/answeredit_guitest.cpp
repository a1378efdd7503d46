/*
 * Drives the poll answer editor and the two quiz editors with simulated keys and button clicks,
 * then checks text, counter, buttons and signals. In the poll editor a text change passes a
 * character filter and a length limit, and the counter and Save button follow the result. That
 * editor also compares the text with a stored answer and holds a changed one back until
 * handleSaveConfirmed, while the quiz editors let anything be saved that is not empty. Two of the
 * three quiz tests run one body over both editors through a table of function wrappers.
 */
#include "ui/customcontrols/clsVellPollAnswerEdit.h"
#include "ui/customcontrols/clsVellQuizAnswerEdit.h"
#include "ui/customcontrols/clsVellQuizFeedbackEdit.h"
#include "ui/customcontrols/clsVellRegExpPlainTextEdit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

using QT = clsQuestionTypes;

// Keys arrive one at a time, so a refused character must not use up room under the limit. In
// "1x2E-5e.^a" the x and the a drop out, and the remaining 12E-5e.^ is exactly 8 characters, which
// leaves a counter of 0.
TEST(PollAnswerEdit, AcceptsWhatEachQuestionTypeAllows)
{
    struct Case
    {
        QT::POLL_QUESTION_TYPE type;
        QString typed;
        QString expected;
        int limit;
        bool counterShown;
        // Characters left, that is limit minus text length: "Paris, France!" has 14, so 140 - 14 =
        // 126. The label's text must be right even while it is hidden, as in the STEM row with
        // 1000 - 11 = 989.
        QString counter;
    };
    const Case cases[] = {
        {QT::POLL_QUESTION_NUMERIC, "123456789", "12345678", 8, true, "0"},
        {QT::POLL_QUESTION_NUMERIC, "1x2E-5e.^a", "12E-5e.^", 8, true, "0"},
        {QT::POLL_QUESTION_NUMERIC, "3.5", "3.5", 8, true, "5"},
        {QT::POLL_QUESTION_SA, "Paris, France!", "Paris, France!", 140, true, "126"},
        {QT::POLL_QUESTION_STEM, "\\frac{a}{b}", "\\frac{a}{b}", 1000, false, "989"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        clsVellPollAnswerEdit edit;
        edit.setQuestionType(c.type);
        EXPECT_EQ(edit.maxCharactersForAnswerText(), c.limit);
        QTest::keyClicks(edit.answerTextEdit(), c.typed);
        EXPECT_EQ(edit.getAnswerText(), c.expected);
        // isHidden reads the widget's own state. isVisible would be false for the label in either
        // case, because its parent is never shown here.
        EXPECT_EQ(edit.counterLabel()->isHidden(), !c.counterShown);
        EXPECT_EQ(edit.counterLabel()->text(), c.counter);
        // Nothing was stored in this new editor, so the typed text differs from the stored answer
        // and Save is enabled.
        EXPECT_TRUE(edit.saveButton()->isEnabled());
        EXPECT_FALSE(edit.clearButton()->isHidden());
    }
}

// The type itself changes and questionType reports it, but limit, pattern and counter visibility
// stay as the earlier type left them. Two starting types are tried because a fallback to one fixed
// set of rules could pass with a single one.
TEST(PollAnswerEdit, UnsupportedTypeKeepsTheLastLimitPatternAndCounter)
{
    struct Case
    {
        QT::POLL_QUESTION_TYPE before;
        int limit;
        bool counterShown;
    };
    const Case cases[] = {
        {QT::POLL_QUESTION_NUMERIC, 8, true},
        {QT::POLL_QUESTION_STEM, 1000, false},
    };
    for (const Case &c : cases) {
        clsVellPollAnswerEdit edit;
        edit.setQuestionType(c.before);
        const QString pattern = edit.answerTextEdit()->pattern();
        edit.setQuestionType(QT::POLL_QUESTION_MC);
        EXPECT_EQ(edit.questionType(), QT::POLL_QUESTION_MC);
        EXPECT_EQ(edit.maxCharactersForAnswerText(), c.limit);
        EXPECT_EQ(edit.answerTextEdit()->pattern(), pattern);
        EXPECT_EQ(edit.counterLabel()->isHidden(), !c.counterShown);
    }
}

// Switching the type does not trim by itself; the cut comes with the next text change. Twelve
// characters survive the move from limit 140 to 8, Backspace leaves eleven, and those are then cut
// to 12345678.
TEST(PollAnswerEdit, NewLimitCutsLongerTextAtTheNextChange)
{
    clsVellPollAnswerEdit edit;
    edit.setQuestionType(QT::POLL_QUESTION_SA);
    edit.setAnswerText("123456789012");
    edit.setQuestionType(QT::POLL_QUESTION_NUMERIC);
    EXPECT_EQ(edit.getAnswerText(), "123456789012");
    edit.answerTextEdit()->moveCursor(QTextCursor::End);
    QTest::keyClick(edit.answerTextEdit(), Qt::Key_Backspace);
    EXPECT_EQ(edit.getAnswerText(), "12345678");
    EXPECT_EQ(edit.counterLabel()->text(), "0");
}

// Pressing Save on a changed answer emits on_answerKeyChanged with the old and new text, then
// waits. handleSaveConfirmed(true) stores the text and emits answerSaved; false leaves the stored
// answer, the typed text and the enabled Save button as they were.
TEST(PollAnswerEdit, ChangedAnswerWaitsForTheOwnersConfirmation)
{
    clsVellPollAnswerEdit edit;
    edit.setQuestionType(QT::POLL_QUESTION_NUMERIC);
    QSignalSpy saved(&edit, &clsVellPollAnswerEdit::answerSaved);
    QSignalSpy changed(&edit, &clsVellPollAnswerEdit::on_answerKeyChanged);

    // setAnswerText also sets the stored answer, so 42 becomes the value that later edits are
    // compared with.
    edit.setAnswerText("42");
    EXPECT_FALSE(edit.saveButton()->isEnabled());
    edit.answerTextEdit()->moveCursor(QTextCursor::End);
    QTest::keyClick(edit.answerTextEdit(), Qt::Key_Backspace);
    // Going from 42 to 4 and back to 42 ends at the stored text, so Save must be disabled again:
    // contents decide, not whether keys were pressed.
    QTest::keyClicks(edit.answerTextEdit(), "2");
    EXPECT_EQ(edit.getAnswerText(), "42");
    EXPECT_FALSE(edit.saveButton()->isEnabled());

    QTest::keyClick(edit.answerTextEdit(), Qt::Key_Backspace);
    QTest::keyClicks(edit.answerTextEdit(), "3");
    ASSERT_TRUE(edit.saveButton()->isEnabled());
    edit.saveButton()->click();
    // ASSERT ends the test on a wrong count, because at(0) below needs a recorded signal.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).toString(), "42");
    EXPECT_EQ(changed.at(0).at(1).toString(), "43");
    EXPECT_EQ(saved.count(), 0);

    edit.handleSaveConfirmed(false);
    EXPECT_EQ(saved.count(), 0);
    EXPECT_EQ(edit.storedAnswerText(), "42");
    EXPECT_EQ(edit.getAnswerText(), "43");
    EXPECT_TRUE(edit.saveButton()->isEnabled());

    edit.handleSaveConfirmed(true);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(edit.storedAnswerText(), "43");

    // Save stays enabled; the text now equals the stored answer, so the
    // second press saves at once.
    ASSERT_TRUE(edit.saveButton()->isEnabled());
    edit.saveButton()->click();
    EXPECT_EQ(saved.count(), 2);
    EXPECT_EQ(changed.count(), 1);
}

// No question type is set, so the 140 on the counter after clearing is the limit the editor starts
// with. Cancel emits its signal and leaves the text alone.
TEST(PollAnswerEdit, ClearEmptiesAndCancelKeepsTheText)
{
    clsVellPollAnswerEdit edit;
    QSignalSpy cancelled(&edit, &clsVellPollAnswerEdit::answerEditCancelled);
    edit.setAnswerText("B");
    EXPECT_FALSE(edit.clearButton()->isHidden());
    EXPECT_EQ(edit.clearButton()->accessibleName(), "Clear Text");
    // Tab moves to the next control instead of entering a tab character; the quiz editors expect
    // the opposite.
    EXPECT_TRUE(edit.answerTextEdit()->tabChangesFocus());

    edit.cancelButton()->click();
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_EQ(edit.getAnswerText(), "B");

    edit.clearButton()->click();
    EXPECT_EQ(edit.getAnswerText(), "");
    EXPECT_TRUE(edit.clearButton()->isHidden());
    EXPECT_TRUE(edit.saveButton()->isEnabled()); // differs from the stored B
    EXPECT_EQ(edit.counterLabel()->text(), "140");
}

// The two quiz editors differ only in their limit and signals.
struct QuizEditorRig
{
    const char *name;
    int limit;
    // Builds a new editor that the caller owns. The functions below cast the widget back to its
    // concrete type without a check, so pass them a widget made by the same rig.
    std::function<std::unique_ptr<QWidget>()> make;
    std::function<QPlainTextEdit *(QWidget *)> edit;
    std::function<QPushButton *(QWidget *, int)> button; // 0 clear, 1 cancel, 2 save
    std::function<QLabel *(QWidget *)> counter;
    std::function<void(QWidget *, const QString &)> setText;
    // Text form from the SIGNAL macro, so differently named signals fit one field. QSignalSpy
    // looks the name up at run time, so a renamed signal shows up as a failing test and not as a
    // compile error.
    const char *savedSignal;
    const char *cancelledSignal;
};

// Hides the concrete editor behind QWidget. The text box getter and the setter come in as member
// pointers because their names differ between the two classes; the buttons and counter share names
// and are called directly.
template <typename Editor>
QuizEditorRig quizEditorRig(const char *name, int limit, const char *saved, const char *cancelled,
                            QPlainTextEdit *(Editor::*editOf)() const, void (Editor::*setter)(QString))
{
    // The lambdas copy the member pointers, so they stay usable after this function has returned.
    return {name,
            limit,
            [] { return std::make_unique<Editor>(); },
            [editOf](QWidget *w) { return (static_cast<Editor *>(w)->*editOf)(); },
            [](QWidget *w, int which) {
                auto *e = static_cast<Editor *>(w);
                return which == 0 ? e->clearButton() : which == 1 ? e->cancelButton() : e->saveButton();
            },
            [](QWidget *w) { return static_cast<Editor *>(w)->counterLabel(); },
            [setter](QWidget *w, const QString &t) { (static_cast<Editor *>(w)->*setter)(t); },
            saved,
            cancelled};
}

std::vector<QuizEditorRig> quizEditorRigs()
{
    return {quizEditorRig<clsVellQuizAnswerEdit>("answer", 140, SIGNAL(answerSaved()), SIGNAL(answerEditCancelled()),
                                                 &clsVellQuizAnswerEdit::answerTextEdit,
                                                 &clsVellQuizAnswerEdit::setAnswerText),
            quizEditorRig<clsVellQuizFeedbackEdit>(
                "feedback", 1000, SIGNAL(feedbackSaved()), SIGNAL(feedbackEditCancelled()),
                &clsVellQuizFeedbackEdit::feedbackTextEdit, &clsVellQuizFeedbackEdit::setFeedbackText)};
}

TEST(QuizEditors, SaveNeedsTextAndOverlongTextIsCut)
{
    for (const QuizEditorRig &rig : quizEditorRigs()) {
        SCOPED_TRACE(rig.name);
        std::unique_ptr<QWidget> editor = rig.make();
        QWidget *w = editor.get();
        EXPECT_FALSE(rig.button(w, 2)->isEnabled());
        EXPECT_TRUE(rig.button(w, 0)->isHidden());
        EXPECT_EQ(rig.counter(w)->text(), QString::number(rig.limit));
        EXPECT_FALSE(rig.edit(w)->tabChangesFocus());

        rig.setText(w, "saved");
        EXPECT_TRUE(rig.button(w, 2)->isEnabled()); // not empty is enough
        EXPECT_FALSE(rig.button(w, 0)->isHidden());

        // Pasted past the limit, with the caret at the end.
        rig.edit(w)->moveCursor(QTextCursor::End);
        // With limit 140 this gives 5 + 340 = 345 characters, cut to 140; with limit 1000 it gives
        // 5 + 1200 = 1205, cut to 1000. The front is kept and the caret must land on the new end.
        rig.edit(w)->insertPlainText(QString(rig.limit + 200, QChar('x')));
        EXPECT_EQ(rig.edit(w)->toPlainText().length(), rig.limit);
        EXPECT_TRUE(rig.edit(w)->toPlainText().startsWith("saved"));
        EXPECT_EQ(rig.edit(w)->textCursor().position(), rig.limit);
        EXPECT_EQ(rig.counter(w)->text(), "0");

        rig.button(w, 0)->click();
        EXPECT_EQ(rig.edit(w)->toPlainText(), "");
        EXPECT_FALSE(rig.button(w, 2)->isEnabled());
        EXPECT_TRUE(rig.button(w, 0)->isHidden());
    }
}

// X brings the 139 letters to 140 and still fits; Y makes 141, so one character must go. It has to
// be an old a and not the new Y, and the caret must stay behind the typed pair at 5 + 2 = 7.
TEST(QuizEditors, OneCharacterOverTheLimitIsCutWhereTheCaretStays)
{
    clsVellQuizAnswerEdit edit;
    edit.setAnswerText(QString(139, QChar('a')));
    QTextCursor cursor = edit.answerTextEdit()->textCursor();
    cursor.setPosition(5);
    edit.answerTextEdit()->setTextCursor(cursor);
    QTest::keyClicks(edit.answerTextEdit(), "XY");
    const QString text = edit.getAnswerText();
    EXPECT_EQ(text.length(), 140);
    EXPECT_EQ(text.mid(5, 2), "XY");
    EXPECT_EQ(edit.answerTextEdit()->textCursor().position(), 7);
    EXPECT_EQ(edit.counterLabel()->text(), "0");
}

// Both counts are read after each click, so a button that fires the other signal as well would be
// noticed.
TEST(QuizEditors, SaveAndCancelEmitTheirSignalsOnly)
{
    for (const QuizEditorRig &rig : quizEditorRigs()) {
        SCOPED_TRACE(rig.name);
        std::unique_ptr<QWidget> editor = rig.make();
        QWidget *w = editor.get();
        QSignalSpy saved(w, rig.savedSignal);
        QSignalSpy cancelled(w, rig.cancelledSignal);
        rig.setText(w, "text");
        rig.button(w, 1)->click();
        EXPECT_EQ(cancelled.count(), 1);
        EXPECT_EQ(saved.count(), 0);
        EXPECT_EQ(rig.edit(w)->toPlainText(), "text");
        rig.button(w, 2)->click();
        EXPECT_EQ(saved.count(), 1);
        EXPECT_EQ(cancelled.count(), 1);
    }
}

} // namespace
