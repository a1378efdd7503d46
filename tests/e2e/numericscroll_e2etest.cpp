// A numeric result scrolled down in the results window, then the next
// numeric question started with the results still open: its list opens at
// its top answer.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QThread>

#include <string>
#include <vector>

namespace {

// In the polling row's open type list, Numeric (fourth).
const QPoint kScrollNumericItem(175, 125);
// Where the results window shows its first answer's label, from the toolbar's corner.
const QRect kScrollTopAnswerLabel(30, 200, 150, 38);

// Counts up from first by step, so with a positive step the first entry is the smallest: (11, 1,
// 20) gives "11" to "30", and (500, 11, 20) gives "500" to "709". A count of zero gives an empty
// list.
std::vector<std::string> scrollAnswers(int first, int step, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(std::to_string(first + i * step));
    return out;
}

// Turns the answers into the texts a screen reading is matched against, so a reading can name
// whichever answer is at the top, not just the expected one.
QStringList scrollCandidates(const std::vector<std::string> &answers)
{
    QStringList out;
    for (const std::string &answer : answers)
        out << QString::fromStdString(answer);
    return out;
}

TEST_F(E2e, TheNextNumericQuestionOpensItsAnswersAtTheTop)
{
    const QString toolbar = startClass("01-class-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    const std::string first = startQuestionOfType(toolbar, classbar::kPolling, kScrollNumericItem, "NUMERIC_ANSWER");
    ASSERT_FALSE(first.empty());
    const std::vector<std::string> firstAnswers = scrollAnswers(11, 1, 20);
    ASSERT_TRUE(answerPoll(first, firstAnswers, {}));
    waitForCount(toolbar, 20);

    step("open the results and scroll the answers down");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kResults));
    // Grabs the screen and asks for the toolbar's place on each call, so it can be polled while
    // the list moves. A missing grab or frame gives a default match, leaving the wait to try
    // again.
    const auto topLabel = [&](const QStringList &texts) {
        const QImage screen = display.screenshot();
        const auto frame = display.geometry(toolbar);
        if (screen.isNull() || !frame)
            return E2eTextMatch();
        return e2eBestTextMatch(screen.copy(kScrollTopAnswerLabel.translated(frame->topLeft())), texts, kCountFamily,
                                600, 12, 30);
    };
    // Kept outside the waits so that a failure message can show the last reading.
    E2eTextMatch read;
    ASSERT_TRUE(waitFor("the first answer at the top of the list",
                        [&] {
                            read = topLabel(scrollCandidates(firstAnswers));
                            return read.text == QStringLiteral("11");
                        }))
        << "the top reads " << read.text.toStdString();
    screenshot("03-first-results");
    const auto frame = display.geometry(toolbar);
    ASSERT_TRUE(frame);
    const QPoint overList = frame->topLeft() + kScrollTopAnswerLabel.center();
    // Button 5 is the wheel turned down under X11, so these are ten notches over the top label.
    for (int notch = 0; notch < 10; ++notch)
        ASSERT_TRUE(display.click(overList, 5));
    ASSERT_TRUE(waitFor("the list scrolled down",
                        [&] {
                            read = topLabel(scrollCandidates(firstAnswers));
                            // An empty reading must not count as scrolled, since it also differs
                            // from "11".
                            return !read.text.isEmpty() && read.text != QStringLiteral("11");
                        }))
        << "the top still reads " << read.text.toStdString();
    screenshot("04-scrolled");
    ASSERT_TRUE(stopPoll(toolbar, first));

    step("start the next numeric question with the results open");
    // Taken before the click, so that the wait below can tell the new question from the first.
    const std::size_t before = services->activities.questionIds().size();
    ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
    const std::string next = waitForQuestionAfter(before);
    ASSERT_FALSE(next.empty());
    // No type is picked this time; the start has to keep Numeric from the first question.
    ASSERT_EQ(services->activities.question(next)->answerType, "NUMERIC_ANSWER");
    const std::vector<std::string> nextAnswers = scrollAnswers(500, 11, 20);
    ASSERT_TRUE(answerPoll(next, nextAnswers, {}));
    waitForCount(toolbar, 20);
    // The outcome is held until after the screenshot, so a failure leaves a picture too.
    const bool atTop = waitFor("the next question's top answer on screen", [&] {
        read = topLabel(scrollCandidates(nextAnswers));
        return read.text == QStringLiteral("500");
    });
    screenshot("05-next-results");
    EXPECT_TRUE(atTop) << "the top of the list reads " << read.text.toStdString();
}

} // namespace
