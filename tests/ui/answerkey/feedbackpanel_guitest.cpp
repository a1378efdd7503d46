/*
 * Walks the feedback panel through its empty, editor and display views and checks the view, the
 * texts and the order of its announcements. The steps share one panel and one growing list of
 * announcements, so their order matters. Saving a changed text or deleting it announces the new
 * text first and then an update; loading, cancelling and saving an unchanged text stay silent.
 * Further tests cover focus loss, the forwarded modification flag and the separate views.
 */
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellQuizFeedbackDisplay.h"
#include "ui/customcontrols/clsVellQuizFeedbackEdit.h"
#include "ui/customcontrols/clsVellQuizFeedbackEmpty.h"
#include "ui/customcontrols/clsVellQuizWithPreAuthoredFeedback.h"

#include "../customcontrols/CustomControlsRig.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTextEdit>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Names the views that are not hidden, joined with a plus sign, so two views showing at once or
// none at all cannot match a single expected name.
QString shownFeedbackView(clsVellQuizWithPreAuthoredFeedback &panel)
{
    QStringList shown;
    if (!panel.emptyView()->isHidden())
        shown << "empty";
    if (!panel.editorView()->isHidden())
        shown << "editor";
    if (!panel.displayView()->isHidden())
        shown << "display";
    return shown.join('+');
}

// The panel's announcements in the order they came.
class FeedbackAnnouncements
{
public:
    // Both signals write to one list, which keeps their order relative to each other; two separate
    // spies would give counts but not that order. The lambdas hold this, so the object must stay
    // at its address and still exist whenever the panel emits.
    explicit FeedbackAnnouncements(clsVellQuizWithPreAuthoredFeedback &panel)
    {
        QObject::connect(&panel, &clsVellQuizFeedbackBase::on_textChanged,
                         [this](const QString &text) { seen << "text:" + text; });
        QObject::connect(&panel, &clsVellQuizFeedbackBase::on_updateNeeded, [this] { seen << "update"; });
    }
    QStringList seen;
};

// Each step compares the full list heard so far, so an extra announcement fails at the step that
// caused it.
TEST(QuizFeedbackPanel, WalksThroughItsViewsAndAnnouncesSavedText)
{
    ToolbarRig rig;
    clsVellQuizWithPreAuthoredFeedback panel(nullptr, true);
    FeedbackAnnouncements heard(panel);
    EXPECT_TRUE(panel.largeLayout());
    // Before the first load the saved text is null, not just empty. The later comparisons with ""
    // cannot tell the two apart, so it is checked here.
    EXPECT_TRUE(panel.savedFeedbackText().isNull());

    // Changes the editor's text alone; the saved text stays until Save is clicked.
    auto type = [&](const QString &text) { panel.editorView()->feedbackTextEdit()->setPlainText(text); };
    struct Step
    {
        const char *what;
        std::function<void()> act;
        QString view;
        QStringList heardSoFar;
        // Checked against the display view's plain text and against savedFeedbackText.
        QString displayed;
        // Checked against getText, which returns the editor's text even when it is not saved.
        QString inEditor;
    };
    // clang-format off
    const Step steps[] = {
        {"load", [&] { panel.setText("Good work"); }, "display", {}, "Good work", "Good work"},
        {"edit and save a change",
         [&] {
             panel.displayView()->editButton()->click();
             // Checked inside the step, because the loop sees the view only after Save has already
             // switched back to the display.
             EXPECT_EQ(shownFeedbackView(panel), "editor");
             type("Review chapter 3");
             panel.editorView()->saveButton()->click();
         },
         "display", {"text:Review chapter 3", "update"}, "Review chapter 3", "Review chapter 3"},
        {"save unchanged",
         [&] {
             panel.displayView()->editButton()->click();
             panel.editorView()->saveButton()->click();
         },
         "display", {"text:Review chapter 3", "update"}, "Review chapter 3", "Review chapter 3"},
        {"cancel an edit",
         [&] {
             panel.displayView()->editButton()->click();
             type("draft");
             // The unsaved draft is visible through getText until Cancel restores "Review chapter
             // 3".
             EXPECT_EQ(panel.getText(), "draft");
             panel.editorView()->cancelButton()->click();
         },
         "display", {"text:Review chapter 3", "update"}, "Review chapter 3", "Review chapter 3"},
        {"delete", [&] { panel.displayView()->deleteButton()->click(); }, "empty",
         {"text:Review chapter 3", "update", "text:", "update"}, "", ""},
        {"add, type, cancel",
         [&] {
             // The delete before this left no saved text, so Cancel must end in the empty view,
             // with the draft gone from the editor and nothing added to the list.
             panel.emptyView()->pushButtonAddFeedback->click();
             EXPECT_EQ(shownFeedbackView(panel), "editor");
             type("never saved");
             panel.editorView()->cancelButton()->click();
         },
         "empty", {"text:Review chapter 3", "update", "text:", "update"}, "", ""},
        {"add and save",
         [&] {
             panel.emptyView()->pushButtonAddFeedback->click();
             type("New");
             panel.editorView()->saveButton()->click();
         },
         "display", {"text:Review chapter 3", "update", "text:", "update", "text:New", "update"}, "New", "New"},
        {"load nothing", [&] { panel.setText(""); }, "empty",
         {"text:Review chapter 3", "update", "text:", "update", "text:New", "update"}, "", ""},
    };
    // clang-format on
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(shownFeedbackView(panel), step.view);
        EXPECT_EQ(heard.seen, step.heardSoFar);
        EXPECT_EQ(panel.displayView()->feedbackPlainText(), step.displayed);
        EXPECT_EQ(panel.getText(), step.inEditor);
        EXPECT_EQ(panel.savedFeedbackText(), step.displayed);
    }
}

// Three pairs of focus in and focus out must give exactly three on_lostFocus signals: gaining
// focus adds none, and no reason, not even a change of active window, is filtered out.
TEST(QuizFeedbackPanel, ReportsEachLossOfFocusAndForwardsModification)
{
    clsVellQuizWithPreAuthoredFeedback panel(nullptr, false);
    QSignalSpy lost(&panel, &clsVellQuizFeedbackBase::on_lostFocus);
    QSignalSpy modified(&panel, &clsVellQuizFeedbackBase::on_modificationChanged);
    const Qt::FocusReason reasons[] = {Qt::TabFocusReason, Qt::MouseFocusReason, Qt::ActiveWindowFocusReason};
    for (Qt::FocusReason reason : reasons) {
        sendFocus(&panel, QEvent::FocusIn, reason);
        sendFocus(&panel, QEvent::FocusOut, reason);
    }
    EXPECT_EQ(lost.count(), 3);

    // The slot is called directly, and its flag must come out unchanged as the signal's argument.
    panel.handleMoficationChanged(true);
    ASSERT_EQ(modified.count(), 1);
    EXPECT_TRUE(modified.at(0).at(0).toBool());
    // Typing announces nothing until Save.
    panel.setText("x");
    panel.editorView()->feedbackTextEdit()->setPlainText("typed");
    // Called by hand after the editor's text has changed; the saved text must still be the loaded
    // x.
    panel.handleTextChanged();
    EXPECT_EQ(panel.savedFeedbackText(), "x");
}

TEST(QuizFeedbackPanel, EmptyAndDisplayViewsShowTheirTexts)
{
    clsVellQuizFeedbackEmpty empty;
    EXPECT_EQ(empty.objectName(), "clsVellQuizFeedbackEmpty");
    EXPECT_EQ(empty.size(), QSize(540, 300));
    EXPECT_EQ(empty.labelTitle->text(), QString::fromUtf8("You haven\u2019t added feedback yet."));
    EXPECT_EQ(empty.labelDescription->text(),
              "You can provide feedback to your class. Students can see your\nfeedback as they review their answers.");
    // Without word wrap, the line break inside the text is what splits it over two lines.
    EXPECT_FALSE(empty.labelDescription->wordWrap());
    QSignalSpy add(&empty, &clsVellQuizFeedbackEmpty::addFeedbackButtonClicked);
    empty.pushButtonAddFeedback->click();
    EXPECT_EQ(add.count(), 1);

    clsVellQuizFeedbackDisplay display;
    QSignalSpy edit(&display, &clsVellQuizFeedbackDisplay::editFeedback);
    QSignalSpy del(&display, &clsVellQuizFeedbackDisplay::deleteFeedback);
    // Markup is read as rich text, so the bold tags vanish from the plain text, while a lone <
    // stays a character and a line break is kept. One display serves all three rows, so each text
    // must fully replace the one before.
    struct Case
    {
        QString text;
        QString shown;
    };
    const Case cases[] = {
        {"plain a < b", "plain a < b"},
        {"<b>bold</b> words", "bold words"},
        {"two\nlines", "two\nlines"},
    };
    for (const Case &c : cases) {
        display.setFeedbackText(c.text);
        EXPECT_EQ(display.feedbackPlainText(), c.shown);
    }
    EXPECT_TRUE(display.feedbackTextEdit()->isReadOnly());
    // On its own the display view just reports the clicks; in the panel these same buttons lead to
    // the editor and to the empty view.
    display.editButton()->click();
    display.deleteButton()->click();
    EXPECT_EQ(edit.count(), 1);
    EXPECT_EQ(del.count(), 1);
}

} // namespace
