/*
 * Walks the quiz answer panel through its empty, editor and display views and checks which view
 * shows, which texts it holds and which changes it announces. One panel lives through a table of
 * steps, so each step starts where the previous one ended and moving one alters what the next ones
 * expect. Saving a different answer or deleting it emits on_answerKeyChanged, while loading or
 * clearing from code does not. The second test builds the views on their own and checks their
 * fixed texts and sizes.
 */
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellQuizAnswerDisplay.h"
#include "ui/customcontrols/clsVellQuizAnswerEdit.h"
#include "ui/customcontrols/clsVellQuizAnswerEmpty.h"
#include "ui/customcontrols/clsVellQuizAnswerKey.h"

#include "../customcontrols/CustomControlsRig.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Joins the names of the views that are not hidden. One view should show at a time, so a wrong
// state reads as "editor+display" or as an empty string and fails the comparison.
QString shownAnswerView(clsVellQuizAnswerKey &key)
{
    QStringList shown;
    if (!key.emptyView()->isHidden())
        shown << "empty";
    if (!key.editorView()->isHidden())
        shown << "editor";
    if (!key.displayView()->isHidden())
        shown << "display";
    return shown.join('+');
}

// Turns the spy's whole record into old->new strings: saving B over nothing gives "->B", deleting
// it gives "B->". The record is not reset between steps, so the expected lists grow.
QStringList answerKeyChanges(const QSignalSpy &spy)
{
    QStringList out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toString() + "->" + args.at(1).toString();
    return out;
}

// Replaces the whole text in one go, and only in the editor; the saved answer waits for Save.
void typeAnswer(clsVellQuizAnswerKey &key, const QString &text)
{
    key.editorView()->answerTextEdit()->setPlainText(text);
}

TEST(QuizAnswerKey, WalksThroughItsViewsAndAnnouncesOnlySavedChanges)
{
    // Declared before the panel, so it is destroyed after it.
    ToolbarRig rig;
    clsVellQuizAnswerKey key;
    QSignalSpy changed(&key, &clsVellQuizAnswerKey::on_answerKeyChanged);
    EXPECT_EQ(shownAnswerView(key), "empty");
    EXPECT_EQ(key.getCorrectAnswerText(), "");

    struct Step
    {
        const char *what;
        std::function<void()> act;
        QString view;
        QStringList signalsSoFar;
        // Expected from both the display view and savedAnswerText.
        QString displayed;
        // Expected from getCorrectAnswerText, which follows the editor's text whether saved or
        // not.
        QString inEditor;
    };
    // clang-format off
    const Step steps[] = {
        {"add", [&] { key.emptyView()->pushButtonAddAnswer->click(); }, "editor", {}, "", ""},
        {"type B and save",
         [&] {
             typeAnswer(key, "B");
             key.editorView()->saveButton()->click();
         },
         "display", {"->B"}, "B", "B"},
        {"edit", [&] { key.displayView()->editButton()->click(); }, "editor", {"->B"}, "B", "B"},
        {"change to D and cancel",
         [&] {
             typeAnswer(key, "D");
             // The getter returns the unsaved D at this point. Cancel must then put B back into
             // the editor, which is why the step expects B in both texts.
             EXPECT_EQ(key.getCorrectAnswerText(), "D");
             key.editorView()->cancelButton()->click();
         },
         "display", {"->B"}, "B", "B"},
        {"save unchanged",
         [&] {
             // Saving B over B returns to the display view but must not add "B->B" to the record.
             key.displayView()->editButton()->click();
             key.editorView()->saveButton()->click();
         },
         "display", {"->B"}, "B", "B"},
        {"delete", [&] { key.displayView()->deleteButton()->click(); }, "empty", {"->B", "B->"}, "", ""},
        {"add and cancel",
         [&] {
             key.emptyView()->pushButtonAddAnswer->click();
             typeAnswer(key, "C");
             // With no saved answer, Cancel leads back to the empty view, not to the display view.
             key.editorView()->cancelButton()->click();
         },
         "empty", {"->B", "B->"}, "", ""},
        {"load A while editing",
         [&] {
             key.emptyView()->pushButtonAddAnswer->click();
             typeAnswer(key, "Z");
             // Loading ends the edit: Z is dropped and A counts as saved, without a signal. The
             // next step confirms this, as its signal reads "A->E".
             key.setCorrectAnswerText("A");
         },
         "display", {"->B", "B->"}, "A", "A"},
        {"change A to E", [&] {
             key.displayView()->editButton()->click();
             typeAnswer(key, "E");
             key.editorView()->saveButton()->click();
         },
         "display", {"->B", "B->", "A->E"}, "E", "E"},
        {"clear", [&] { key.clearAnswerKey(); }, "empty", {"->B", "B->", "A->E"}, "", ""},
        {"load nothing", [&] { key.setCorrectAnswerText(""); }, "empty", {"->B", "B->", "A->E"}, "", ""},
    };
    // clang-format on
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(shownAnswerView(key), step.view);
        EXPECT_EQ(answerKeyChanges(changed), step.signalsSoFar);
        EXPECT_EQ(key.displayView()->answerText(), step.displayed);
        EXPECT_EQ(key.getCorrectAnswerText(), step.inEditor);
        EXPECT_EQ(key.savedAnswerText(), step.displayed);
    }
}

// Wording and line breaks are compared exactly. The display and edit views must share one details
// text without a break, while the empty view has the same sentences with a fixed break.
TEST(QuizAnswerKey, EmptyAndDisplayViewsShowTheirTexts)
{
    clsVellQuizAnswerEmpty empty;
    EXPECT_EQ(empty.objectName(), "clsVellQuizAnswerEmpty");
    EXPECT_EQ(empty.size(), QSize(617, 300));
    EXPECT_EQ(empty.labelTitle->text(), QString::fromUtf8("You haven\u2019t added a correct \nanswer yet."));
    EXPECT_EQ(empty.labelDescription->text(),
              "We'll grade this question based on the answer you enter. You \ncan also select student responses "
              "to mark them correct.");
    EXPECT_EQ(empty.labelTitle->height(), 60);
    EXPECT_TRUE(empty.labelDescription->wordWrap());
    EXPECT_EQ(empty.pushButtonAddAnswer->objectName(), "pushButtonAddAnswer");
    QSignalSpy add(&empty, &clsVellQuizAnswerEmpty::addAnswerButtonClicked);
    empty.pushButtonAddAnswer->click();
    EXPECT_EQ(add.count(), 1);

    clsVellQuizAnswerDisplay display;
    display.setAnswerText("42 m/s");
    EXPECT_EQ(display.answerLabel()->text(), "42 m/s");
    EXPECT_EQ(display.detailsLabel()->text(),
              "We'll grade this question based on the answer you enter. You can also select student responses to "
              "mark them correct.");
    EXPECT_EQ(display.editButton()->buttonRect(), QRect(0, 0, 20, 25));

    clsVellQuizAnswerEdit edit;
    EXPECT_EQ(edit.detailsLabel()->text(), display.detailsLabel()->text());
}

} // namespace
