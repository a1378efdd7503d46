// A quick-start quiz in a class: set up from the toolbar to share its results
// with the students, started in the cloud, answered and submitted by phones
// (the toolbar counts the submissions), its results opened from the toolbar
// and uncovered, ended through the end-quiz prompt, and graded question by
// question in the results.
//
// Clickers take no part: the 2.4 GHz base the cases run has no quiz mode
// (the station refuses to enter quizzing), so only the first-generation base
// could collect quiz answers, and that one is reachable over HID only.
//
// The results are shared through the quiz's settings at its creation: the
// quiz results window the toolbars use has no sharing box of its own.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The sharing choice at the far end of the set-up's scrolling area: the
// radios' centres once it is scrolled to its end, and a point to scroll at.
const QPoint kSetupScrollPoint(270, 400);
const QPoint kDontShareRadio(96, 414);
const QPoint kShareRadio(96, 488);
const QRgb kRadioChecked = qRgb(0x15, 0x65, 0xC0);
// The quiz results, from the toolbar's corner: the results button of the quiz
// row while they are closed, the cover's view button, and the next-question
// button of the results' own bar. The chart stands where the poll's does.
const QPoint kQuizResults(375, 30);
const QPoint kViewAnswersAndResults(246, 269);
const QPoint kNextQuestion(446, 75);

const std::vector<std::vector<std::string>> kPhoneAnswers = {{"A", "B"}, {"A", "C"}, {"B", "C"}};
// Each question's tally by choice, and the answer the instructor marks correct.
const std::vector<std::map<char, int>> kTallies = {{{'A', 2}, {'B', 1}}, {{'B', 1}, {'C', 2}}};
const char kCorrect[] = {'A', 'C'};

// Pixels of the checked radio's ring around a radio's centre: most of its
// box when checked, none when not (the unchecked ring is grey).
int checkedRingPixels(const QImage &screen, QPoint centre)
{
    int count = 0;
    for (int y = centre.y() - 5; y <= centre.y() + 5; ++y) {
        for (int x = centre.x() - 5; x <= centre.x() + 5; ++x) {
            if (!screen.valid(x, y))
                continue;
            const QRgb pixel = screen.pixel(x, y);
            count += std::abs(qRed(pixel) - qRed(kRadioChecked)) <= 6
                     && std::abs(qGreen(pixel) - qGreen(kRadioChecked)) <= 6
                     && std::abs(qBlue(pixel) - qBlue(kRadioChecked)) <= 6;
        }
    }
    return count;
}

// Whether the radio at the set-up window's offset shows checked.
bool radioChecked(const E2eDisplay &display, const QString &setup, QPoint radio)
{
    const auto frame = display.geometry(setup);
    return frame && checkedRingPixels(display.screenshot(), frame->topLeft() + radio) >= 60;
}

TEST_F(E2e, AQuiz)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    step("set up a quick-start quiz of two questions that shares its results");
    const auto setup = openQuickStart(toolbar, 2);
    ASSERT_TRUE(setup);
    screenshot("02-setup");
    ASSERT_TRUE(scrollDownUntil(*setup, kSetupScrollPoint, "the sharing choice",
                                [&] { return radioChecked(display, *setup, kDontShareRadio); }));
    ASSERT_TRUE(clickUntil(*setup, kShareRadio, "the sharing of the results", [&] {
        return radioChecked(display, *setup, kShareRadio) && !radioChecked(display, *setup, kDontShareRadio);
    }));
    screenshot("03-share-results");
    ASSERT_TRUE(clickIn(*setup, quizrow::kStartQuiz));

    step("the quiz starts in the cloud");
    const std::string activityId = waitForStartedQuiz(2);
    ASSERT_FALSE(activityId.empty());
    const auto quiz = services->activities.activity(activityId);
    EXPECT_EQ(quiz->numberOfQuestions, 2);
    EXPECT_EQ(quiz->quizType, "QUICK_START");
    EXPECT_FALSE(quiz->ended);
    EXPECT_TRUE(quiz->shareResults);
    const QJsonObject created = QJsonDocument::fromJson(QByteArray::fromStdString(quiz->body)).object();
    EXPECT_EQ(created.value(QStringLiteral("quizSettings")).toObject(),
              (QJsonObject{{QStringLiteral("shareResults"), true}}))
        << quiz->body;

    step("phones answer and submit the quiz");
    const std::vector<std::string> questions = services->activities.questionIds(activityId);
    for (std::size_t s = 0; s < kPhoneAnswers.size(); ++s) {
        const std::string student = "phone-student-" + std::to_string(s + 1);
        for (std::size_t q = 0; q < questions.size(); ++q)
            phoneAnswer(questions[q], student, kPhoneAnswers[s][q]);
        const int submitted = services->activities.submitQuiz(activityId, student);
        EXPECT_EQ(submitted, int(s + 1));
        EXPECT_GT(testcloud::TestCloudServices::announceQuizSubmission(services->pusher, student, submitted), 0u)
            << "no live channel heard the submission of " << student;
    }
    step("the toolbar counts the submissions");
    waitForSubmittedCount(toolbar, int(kPhoneAnswers.size()));
    screenshot("04-submitted-3");

    step("the quiz results open covered and show the first question's answers");
    const int closedWidth = display.geometry(toolbar)->width();
    ASSERT_TRUE(clickIn(toolbar, kQuizResults));
    ASSERT_TRUE(
        waitFor("the quiz results below the toolbar", [&] { return display.geometry(toolbar)->height() > 300; }));
    screenshot("05-results-covered");
    ASSERT_TRUE(clickUntil(toolbar, kViewAnswersAndResults, "the first question's chart",
                           [&] { return barsMatch(chartBars(display.screenshot(), toolbar), kTallies[0]); }));
    EXPECT_GT(display.geometry(toolbar)->width(), closedWidth) << "the toolbar widens to its results";
    screenshot("06-results-question-1");

    step("end the quiz");
    ASSERT_TRUE(endQuiz(toolbar, "07-end-quiz"));
    ASSERT_TRUE(
        waitFor("the quiz ended in the cloud", [&] { return services->activities.activity(activityId)->ended; }));
    EXPECT_TRUE(waitForNoWindow(quizrow::kEndQuizTitle));
    EXPECT_EQ(services->activities.quizSubmissions(activityId).size(), kPhoneAnswers.size());
    // The questions close with the quiz; the chart then takes grades.
    ASSERT_TRUE(waitForLog(QStringLiteral("handleQuizQuestionStopRequested quizId=")));

    for (std::size_t q = 0; q < questions.size(); ++q) {
        const std::string number = std::to_string(q + 1);
        step("mark the correct answer of question " + number);
        if (q > 0) {
            ASSERT_TRUE(clickIn(toolbar, kNextQuestion));
        }
        ASSERT_TRUE(waitForBars(toolbar, kTallies[q], "question " + number + "'s chart"));
        const auto grade = markCorrect(toolbar, kCorrect[q]);
        ASSERT_TRUE(grade);
        EXPECT_EQ(grade->params.at("activityid"), activityId);
        EXPECT_EQ(grade->params.at("questionid"), questions[q]);
        const auto result = services->results.result(grade->params.at("resultid"));
        EXPECT_TRUE(result && result->questionId == questions[q]) << "the result is of another question";
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(grade->body)).object(),
                  (QJsonObject{{QStringLiteral("correct"), true},
                               {QStringLiteral("best"), false},
                               {QStringLiteral("instructorAnswer"), false}}))
            << grade->body;
        screenshot("0" + std::to_string(8 + q) + "-graded-question-" + number);
    }
    const auto graded = requestsTo("PATCH", testcloud::TestCloudResults::UPDATE_RESULT_PATCH);
    EXPECT_EQ(graded.size(), questions.size()) << "one grade per question";
    EXPECT_TRUE(requestsTo("POST", testcloud::TestCloudResults::CREATE_RESULT_POST).empty())
        << "a marked answer had no result of its own";
    EXPECT_TRUE(requestsTo("POST", testcloud::TestCloudQuizShare::OPTIONS_POST).empty())
        << "the sharing was changed after the quiz's creation";

    step("end the class");
    ASSERT_TRUE(endCourse(toolbar, classbar::kExit, kEndClassTitle, kEndClassButton, {}));
    EXPECT_TRUE(waitForWindow(kCoursesTitle));
    screenshot("10-courses-again");
}

} // namespace
