// A target (image-click) question in the demo event: chosen in the event
// toolbar's question-type list, answered by phones with clicks on the image,
// shown as the target view in the results window, graded by drawing the
// correct region on the grader and saved from the toolbar's target row; the
// cloud takes the region as the question's correct result.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudResults.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRectF>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using testcloud::TestCloudResults;
using testcloud::TestCloudServices;

namespace {

// From the event toolbar's top-left corner.
namespace targetrow {
const QPoint kTypeCombo(212, 30);     // the polling row's question-type combo
const QPoint kTargetItem(175, 125);   // "Target", fourth in its list
const QPoint kTargetView(290, 274);   // the results window's target view
const QPoint kTypeList(140, 125);     // inside the open list, beside the item's text
const QRect kImage(0, 150, 487, 260); // where the view and the grader show the image
const QRect kSave(444, 17, 30, 28);   // the target row's Save, right of its text
} // namespace targetrow

// Phones' clicks, in the image's units: two on the region the instructor
// marks, one far from it.
const std::vector<std::pair<double, double>> kClicksOnTheRegion = {{0.12, 0.10}, {0.22, 0.16}};
const std::pair<double, double> kClickElsewhere = {0.85, 0.45};

// The click markers the view and the grader draw (ungraded: violet).
bool isUngradedMarker(QRgb pixel)
{
    const QColor c(pixel);
    return c.red() > 120 && c.blue() > 160 && c.green() < 110;
}

bool isCorrectMarker(QRgb pixel)
{
    const QColor c(pixel);
    return c.green() > 150 && c.red() < 120 && c.blue() < 150;
}

bool isIncorrectMarker(QRgb pixel)
{
    const QColor c(pixel);
    return c.red() > 170 && c.green() < 70 && c.blue() < 70;
}

bool isSaveBlue(QRgb pixel)
{
    const QColor c(pixel);
    return c.blue() > 150 && c.red() < 90 && c.green() < 140;
}

// Centres of the connected patches of marker pixels inside `area`, left to right.
std::vector<QPoint> markerCentres(const QImage &screen, const QRect &area, bool (*isMarker)(QRgb))
{
    const QRect box = area.intersected(screen.rect());
    std::vector<bool> seen(std::size_t(box.width() * box.height()), false);
    const auto index = [&](int x, int y) { return std::size_t((y - box.top()) * box.width() + (x - box.left())); };
    std::vector<QPoint> centres;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (seen[index(x, y)] || !isMarker(screen.pixel(x, y)))
                continue;
            std::vector<QPoint> todo{QPoint(x, y)};
            seen[index(x, y)] = true;
            long sumX = 0, sumY = 0, count = 0;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                sumX += p.x();
                sumY += p.y();
                ++count;
                for (const QPoint d : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = p + d;
                    if (box.contains(n) && !seen[index(n.x(), n.y())] && isMarker(screen.pixel(n))) {
                        seen[index(n.x(), n.y())] = true;
                        todo.push_back(n);
                    }
                }
            }
            if (count >= 40) // a marker, not a stray pixel of the picture
                centres.emplace_back(int(sumX / count), int(sumY / count));
        }
    }
    std::sort(centres.begin(), centres.end(), [](QPoint a, QPoint b) { return a.x() < b.x(); });
    return centres;
}

int countPixels(const QImage &screen, const QRect &area, bool (*matches)(QRgb))
{
    int count = 0;
    const QRect box = area.intersected(screen.rect());
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x)
            count += matches(screen.pixel(x, y));
    }
    return count;
}

// The region's rectangle from its four corners (top-left, top-right,
// bottom-right, bottom-left); a null rectangle when they are not one.
QRectF regionRect(const QJsonObject &region)
{
    const QJsonObject geometry = region.value(QStringLiteral("geometry")).toObject();
    if (geometry.value(QStringLiteral("shape")).toString() != QStringLiteral("RECTANGLE"))
        return {};
    const QJsonArray corners = geometry.value(QStringLiteral("coordinates")).toArray();
    if (corners.size() != 4)
        return {};
    std::vector<QPointF> p;
    for (const QJsonValue &corner : corners) {
        const QJsonObject c = corner.toObject();
        if (c.value(QStringLiteral("index")).toInt(-1) != 0)
            return {};
        p.emplace_back(c.value(QStringLiteral("x")).toDouble(), c.value(QStringLiteral("y")).toDouble());
    }
    const bool rectangle = p[0].y() == p[1].y() && p[1].x() == p[2].x() && p[2].y() == p[3].y() && p[3].x() == p[0].x()
                           && p[0].x() < p[2].x() && p[0].y() < p[2].y();
    return rectangle ? QRectF(p[0], p[2]) : QRectF();
}

TEST_F(E2e, ATargetQuestionGradedInTheEventToolbarAndSaved)
{
    const QString toolbar = startCourse(1, TestCloudWebApp::DEMO_EVENT_ID, "01-event-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    step("choose Target in the polling row's question types");
    ASSERT_TRUE(clickIn(toolbar, eventbar::kPolling));
    ASSERT_TRUE(waitForRow(toolbar, true));
    ASSERT_TRUE(clickIn(toolbar, targetrow::kTypeCombo));
    ASSERT_TRUE(waitFor("the question-type list", [&] {
        const auto frame = display.geometry(toolbar);
        return frame && QColor(display.screenshot().pixel(frame->topLeft() + targetrow::kTypeList)).lightness() > 200;
    }));
    screenshot("02-type-list");
    ASSERT_TRUE(clickIn(toolbar, targetrow::kTargetItem));
    ASSERT_TRUE(waitForLog(QStringLiteral("handleComboSelection(int) bChanged= true")));

    step("start the target question");
    const std::size_t questionsBefore = services->activities.questionIds().size();
    ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
    std::string questionId;
    ASSERT_TRUE(waitFor("the question in the cloud", [&] {
        const auto ids = services->activities.questionIds();
        questionId = ids.size() > questionsBefore ? ids.back() : std::string();
        return !questionId.empty();
    }));
    const auto question = services->activities.question(questionId);
    ASSERT_TRUE(question);
    EXPECT_EQ(question->answerType, "TARGET_ANSWER");
    EXPECT_TRUE(question->imageReceived) << "the question came without the picture the students click on";

    step("phones click on the image");
    int student = 0;
    for (const auto &click : kClicksOnTheRegion)
        services->activities.addTargetAnswer(questionId, "phone-student-" + std::to_string(++student), {click});
    services->activities.addTargetAnswer(questionId, "phone-student-" + std::to_string(++student), {kClickElsewhere});
    EXPECT_GT(TestCloudServices::announceAnswer(services->pusher, questionId), 0u);
    waitForCount(toolbar, 3);

    step("the results window shows the clicks on the target view");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kResults));
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    const auto imageOnScreen = [&] {
        const auto frame = display.geometry(toolbar);
        return frame ? targetrow::kImage.translated(frame->topLeft()) : QRect();
    };
    // The three clicks, ungraded, where the image is shown; true once on screen.
    std::vector<QPoint> markers;
    const auto threeUngradedClicks = [&](const std::string &where) {
        const bool shown = waitFor("three clicks on " + where, [&] {
            markers = markerCentres(display.screenshot(), imageOnScreen(), isUngradedMarker);
            return markers.size() == 3;
        });
        EXPECT_TRUE(shown) << markers.size() << " markers";
        return shown;
    };
    // Whether more than `bluePixels` of the target row's Save show its blue.
    const auto saveShown = [&](int bluePixels) {
        const auto frame = display.geometry(toolbar);
        return frame
               && countPixels(display.screenshot(), targetrow::kSave.translated(frame->topLeft()), isSaveBlue)
                      > bluePixels;
    };
    threeUngradedClicks("the target view");
    screenshot("03-target-view");

    step("start grading from the target view");
    // The view takes a click once it shows the ended question.
    ASSERT_TRUE(waitForLogAfter(QStringLiteral("handleStopPollingQuestion"), QStringLiteral("refreshed at")));
    ASSERT_TRUE(clickUntil(toolbar, targetrow::kTargetView, "the target row", [&] { return saveShown(300); }));
    ASSERT_TRUE(threeUngradedClicks("the grader"));
    screenshot("04-grader-and-target-row");

    step("mark the region of the two left clicks");
    // The grader's area runs from the press to 15 px past the release.
    const QPoint left = markers[0], right = markers[1];
    const QPoint from(left.x() - 20, std::min(left.y(), right.y()) - 20);
    const QPoint to(right.x() + 5, std::max(left.y(), right.y()) + 5);
    ASSERT_LT(to.x() + 40, markers[2].x()) << "the clicks lie too close for one region";
    ASSERT_TRUE(display.drag(from, to));
    screenshot("05-region-drawn");

    step("Save in the target row");
    const std::string pattern = TestCloudResults::CREATE_RESULT_POST;
    const auto createsOfQuestion = [&] {
        std::vector<TestCloudRequest> creates;
        for (const TestCloudRequest &r : requestsTo("POST", pattern)) {
            if (r.params.count("questionid") && r.params.at("questionid") == questionId)
                creates.push_back(r);
        }
        return creates;
    };
    EXPECT_TRUE(createsOfQuestion().empty()) << "a grade went out before Save";
    {
        const auto frame = display.geometry(toolbar);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(display.click(frame->topLeft() + targetrow::kSave.center()));
    }
    std::vector<TestCloudRequest> creates;
    ASSERT_TRUE(waitFor("the region in the cloud", [&] {
        creates = createsOfQuestion();
        return !creates.empty();
    }));

    step("the target row is gone and the view shows the graded clicks");
    EXPECT_TRUE(waitFor("the target row gone", [&] { return !saveShown(50); }));
    // The two clicks on the region are shown correct, the other incorrect.
    std::vector<QPoint> correct, incorrect;
    EXPECT_TRUE(waitFor("the clicks shown graded",
                        [&] {
                            const QImage screen = display.screenshot();
                            correct = markerCentres(screen, imageOnScreen(), isCorrectMarker);
                            incorrect = markerCentres(screen, imageOnScreen(), isIncorrectMarker);
                            return correct.size() == 2 && incorrect.size() == 1
                                   && markerCentres(screen, imageOnScreen(), isUngradedMarker).empty();
                        }))
        << correct.size() << " correct, " << incorrect.size() << " incorrect";
    if (correct.size() == 2 && incorrect.size() == 1) {
        EXPECT_LT(correct.back().x(), incorrect.front().x()) << "the far click is the one shown incorrect";
    }
    screenshot("06-saved");

    step("the cloud holds the region as the question's correct result");
    ASSERT_EQ(creates.size(), 1u);
    const TestCloudRequest &created = creates.front();
    EXPECT_EQ(created.replyStatus, 200) << created.body;
    EXPECT_EQ(created.params.at("activityid"), question->activityId);
    const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(created.body)).object();
    EXPECT_EQ(body.value(QStringLiteral("activityId")).toString().toStdString(), question->activityId);
    EXPECT_EQ(body.value(QStringLiteral("questionId")).toString().toStdString(), questionId);
    EXPECT_EQ(body.value(QStringLiteral("correct")), QJsonValue(true)) << created.body;
    EXPECT_EQ(body.value(QStringLiteral("instructorAnswer")), QJsonValue(false)) << created.body;
    EXPECT_FALSE(body.contains(QStringLiteral("answer")) || body.contains(QStringLiteral("best"))) << created.body;
    const QRectF region = regionRect(body.value(QStringLiteral("region")).toObject());
    ASSERT_FALSE(region.isNull()) << created.body;
    for (const auto &click : kClicksOnTheRegion)
        EXPECT_TRUE(region.contains(click.first, click.second))
            << click.first << "," << click.second << " " << created.body;
    EXPECT_FALSE(region.contains(kClickElsewhere.first, kClickElsewhere.second)) << created.body;
    const auto results = services->results.resultIds();
    ASSERT_FALSE(results.empty());
    const auto stored = services->results.result(results.back());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->questionId, questionId);
    EXPECT_TRUE(stored->correct);
    EXPECT_FALSE(stored->region.empty());
}

} // namespace
