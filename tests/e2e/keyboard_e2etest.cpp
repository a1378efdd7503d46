// The class toolbar and its compare window float over the presentation
// without taking its keyboard: a click on either leaves the keyboard with the
// presentation, and only a click on a text field of the toolbar's results
// gives the toolbar the keyboard, so that what the instructor types lands in
// that field.

#include "E2eClassSteps.h"
#include "E2ePresentation.h"

#include "support/testcloud/TestCloudQuestionEdits.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The quiz results, from the toolbar's corner: the quiz row's results
// button, the cover's view button, the results' own caption (a plain label),
// the feedback button of the question's header, and in the feedback panel
// its add button, its text field and its save button.
namespace feedbackpane {
const QPoint kQuizResults(375, 30);
const QPoint kViewAnswersAndResults(246, 269);
const QPoint kResultsCaption(70, 70);
const QPoint kFeedbackButton(423, 114);
const QPoint kAddFeedback(90, 367);
const QPoint kFeedbackField(240, 275);
const QPoint kSaveFeedback(409, 381);
const char kFeedback[] = "Well done";
// A letter of it, as the slides would hear it.
constexpr xcb_keysym_t kLetterE = 0x65;
} // namespace feedbackpane

namespace comparepane {
// The poll results' compare button, from the toolbar's corner, and a plain
// spot of the compare window's results caption, from its corner.
const QPoint kCompareButton(344, 70);
const QPoint kCompareCaption(70, 70);
const QString kCompareTitle = QStringLiteral("^Compare Question$");
} // namespace comparepane

TEST_F(E2e, TheToolbarTakesTheKeyboardOnlyForItsTextFields)
{
    using namespace feedbackpane;
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    step("a quick-start quiz of one question, its results open");
    const auto setup = openQuickStart(toolbar, 1);
    ASSERT_TRUE(setup);
    ASSERT_TRUE(clickIn(*setup, quizrow::kStartQuiz));
    const std::string activityId = waitForStartedQuiz(1);
    ASSERT_FALSE(activityId.empty());
    const std::string questionId = services->activities.questionIds(activityId).front();
    ASSERT_TRUE(clickIn(toolbar, kQuizResults));
    ASSERT_TRUE(
        waitFor("the quiz results below the toolbar", [&] { return display.geometry(toolbar)->height() > 300; }));
    ASSERT_TRUE(clickIn(toolbar, kViewAnswersAndResults));
    screenshot("02-results");

    step("the instructor presents, the slides have the keyboard");
    E2ePresentation slides;
    ASSERT_TRUE(slides.openInFront(display, WAIT_MS)) << "the slides did not come up with the keyboard";
    slides.forgetKeys();
    const auto slidesGot = [&](xcb_keysym_t key, const char *what) {
        return waitFor(what, [&] { return slides.wasPressed(key); });
    };

    step("a click on the toolbar leaves the keyboard with the slides");
    ASSERT_TRUE(clickIn(toolbar, kResultsCaption));
    ASSERT_TRUE(clickIn(toolbar, kFeedbackButton));
    screenshot("03-feedback-panel");
    ASSERT_TRUE(clickIn(toolbar, kAddFeedback));
    screenshot("04-feedback-editor");
    EXPECT_EQ(display.activeWindow().toStdString(), slides.windowId().toStdString());
    ASSERT_TRUE(display.keys({QStringLiteral("Next")}));
    EXPECT_TRUE(slidesGot(E2ePresentation::PAGE_DOWN, "the next slide (Page Down) in the slides"))
        << "active window " << display.activeWindow().toStdString();

    step("a click on the feedback field gives the toolbar the keyboard");
    slides.forgetKeys();
    ASSERT_TRUE(clickIn(toolbar, kFeedbackField));
    EXPECT_TRUE(waitFor("the toolbar active", [&] { return display.activeWindow() == toolbar; }))
        << "active window " << display.activeWindow().toStdString();
    ASSERT_TRUE(display.type(QString::fromLatin1(kFeedback)));
    screenshot("05-typed");
    ASSERT_TRUE(clickIn(toolbar, kSaveFeedback));
    EXPECT_TRUE(waitFor(
        "the feedback in the cloud",
        [&] { return services->questionEdits.feedbackOf(questionId) == std::optional<std::string>(kFeedback); }))
        << "the cloud holds " << services->questionEdits.feedbackOf(questionId).value_or("nothing");
    EXPECT_FALSE(slides.wasPressed(kLetterE)) << "the typing reached the slides too";
    slides.forgetKeys();
    screenshot("06-saved");

    step("a click on the slides gives them the keyboard again, and the toolbar's clicks leave it there");
    ASSERT_TRUE(clickIn(slides.windowId(), QPoint(450, 300)));
    ASSERT_TRUE(waitFor("the slides active", [&] { return display.activeWindow() == slides.windowId(); }));
    ASSERT_TRUE(clickIn(toolbar, kResultsCaption));
    ASSERT_TRUE(display.keys({QStringLiteral("Prior")}));
    EXPECT_TRUE(slidesGot(E2ePresentation::PAGE_UP, "the previous slide (Page Up) in the slides"));
    EXPECT_EQ(display.activeWindow().toStdString(), slides.windowId().toStdString());
}

TEST_F(E2e, TheCompareWindowLeavesThePresentationItsKeyboard)
{
    using namespace comparepane;
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    step("a poll answered, its results open");
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"B", "A"}, {"B"}));
    waitForCount(toolbar, 3);
    ASSERT_TRUE(clickIn(toolbar, pollrow::kResults));
    ASSERT_TRUE(waitForBars(toolbar, {{'A', 1}, {'B', 2}}, "bars of 1 and 2 answers"));

    step("the instructor presents, the slides have the keyboard");
    // Opened once the poll runs: a window to capture beside the screen
    // would have the poll's start ask which to capture.
    E2ePresentation slides;
    ASSERT_TRUE(slides.openInFront(display, WAIT_MS)) << "the slides did not come up with the keyboard";
    slides.forgetKeys();

    step("the compare window opened and clicked leaves the keyboard with the slides");
    ASSERT_TRUE(clickIn(toolbar, kCompareButton));
    const auto compare = waitForWindow(kCompareTitle);
    ASSERT_TRUE(compare) << "no compare window";
    ASSERT_TRUE(clickIn(*compare, kCompareCaption));
    screenshot("02-compare");
    ASSERT_TRUE(display.keys({QStringLiteral("Next")}));
    EXPECT_TRUE(waitFor("the next slide (Page Down) in the slides",
                        [&] { return slides.wasPressed(E2ePresentation::PAGE_DOWN); }))
        << "active window " << display.activeWindow().toStdString();
    EXPECT_EQ(display.activeWindow().toStdString(), slides.windowId().toStdString());
}

} // namespace
