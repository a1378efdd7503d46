// The compare window as the instructor meets it: opened from the results of
// a class with two polls, collapsed to its bar, the bar waits hidden while
// the capture chooser or the quiz set-up replaces the toolbar and its
// results, comes back with them and goes when they close, and lies clear of
// those results; the bar's own button closes it. Expanded, it opens beside
// the results it compares.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QThread>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace comparecase {

const QString kCompareTitle = QStringLiteral("^Compare Question$");
const QString kCompareChooserTitle = QStringLiteral("^Select Screen or Window to Capture$");
// The results window's compare button, right of its caption, from the
// toolbar's top-right corner (x counted back from the right edge).
const QPoint kCompareFromTopRight(125, 74);
// The results button while the results are open, from the toolbar's
// top-right corner, and a spot of the results' caption that does nothing.
const QPoint kOpenResultsFromTopRight(64, 30);
const QPoint kResultsCaption(60, 74);
// In the compare window: its results' collapse button, and the collapsed
// bar's close button, from its top-right corner (the bar's buttons sit at
// its right end, however wide the window manager left it).
const QPoint kCollapseFromTopRight(125, 20);
const QPoint kBarCloseFromTopRight(43, 21);
const int kCollapsedHeight = 42;
// The chooser's Cancel, from its top-left corner.
const QPoint kCompareChooserCancel(508, 547);
// The screen plugged in, so that a poll start asks for the capture source.
const QRect kCompareSecondScreen(960, 0, 960, 1080);
const QString kCompareQuickStartTitle = quizrow::kQuickStartTitle;
// Of the bar's pixels, this share the same on screen means the bar is shown.
const double kBarSeenShare = 0.9;

// The share of the pixels of `expected` that the screen shows alike at `at`.
double shareAlike(const QImage &screen, const QImage &expected, QPoint at)
{
    if (screen.isNull() || expected.isNull())
        return 0.0;
    int alike = 0;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            const QPoint p = at + QPoint(x, y);
            if (!screen.rect().contains(p))
                continue;
            const QRgb a = screen.pixel(p);
            const QRgb b = expected.pixel(x, y);
            if (std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b)) < 30)
                ++alike;
        }
    }
    return double(alike) / double(expected.width() * expected.height());
}

// A point given from a window's top-right corner, from its top-left.
std::optional<QPoint> fromTopRight(const E2eDisplay &display, const QString &window, QPoint offset)
{
    const auto frame = display.geometry(window);
    if (!frame)
        return std::nullopt;
    return QPoint(frame->width() - offset.x(), offset.y());
}

TEST_F(E2e, TheCollapsedCompareBarGoesWithItsResultsLeavesThemClearAndClosesFromItsButton)
{
    // A poll from the polling row's start button, answered by `phones`,
    // counted and stopped; its id, empty on failure.
    const auto runPollFromPollingRow = [&](const QString &toolbar, const std::vector<std::string> &phones) {
        step("start another poll");
        const std::size_t before = services->activities.questionIds().size();
        if (!clickIn(toolbar, pollrow::kStartStop))
            return std::string();
        const std::string questionId = waitForQuestionAfter(before);
        if (questionId.empty() || !answerPoll(questionId, phones, {}) || !waitForCount(toolbar, int(phones.size()))
            || !stopPoll(toolbar, questionId))
            return std::string();
        return questionId;
    };

    // Opens the compare window from the open results and collapses it; the
    // window, nullopt on failure. The bar's place and look are kept.
    QPoint barPlace;
    QImage bar;
    const auto openAndCollapseCompare = [&](const QString &toolbar, const std::string &shot) -> std::optional<QString> {
        const auto compareButton = fromTopRight(display, toolbar, kCompareFromTopRight);
        if (!compareButton || !clickIn(toolbar, *compareButton))
            return std::nullopt;
        const auto compare = waitForWindow(kCompareTitle);
        if (!compare)
            return std::nullopt;
        screenshot(shot + "-expanded");
        // It opens beside the results it compares, not over them.
        std::optional<QRect> opened, results;
        EXPECT_TRUE(waitFor("the compare window beside the results",
                            [&] {
                                opened = display.geometry(*compare);
                                results = display.geometry(toolbar);
                                return opened && results && !opened->intersects(*results);
                            }))
            << "the compare window at " << (opened ? opened->x() : -1) << "," << (opened ? opened->y() : -1)
            << " lies over the results at " << (results ? results->x() : -1) << "," << (results ? results->y() : -1)
            << " " << (results ? results->width() : -1) << "x" << (results ? results->height() : -1);
        const auto collapse = fromTopRight(display, *compare, kCollapseFromTopRight);
        if (!collapse || !clickIn(*compare, *collapse))
            return std::nullopt;
        if (!waitFor("the compare window collapsed to its bar", [&] {
                const auto frame = display.geometry(*compare);
                return frame && frame->height() == kCollapsedHeight;
            }))
            return std::nullopt;
        QThread::msleep(500); // the bar is drawn
        const auto frame = display.geometry(*compare);
        if (!frame)
            return std::nullopt;
        barPlace = frame->topLeft();
        bar = screenshot(shot + "-collapsed").copy(*frame);
        return compare;
    };
    // Whether the screen shows the collapsed bar where it was.
    const auto barShown = [&] { return shareAlike(display.screenshot(), bar, barPlace) >= kBarSeenShare; };
    const auto waitForBar = [&](bool shown, const std::string &what) {
        return waitFor(what, [&] { return barShown() == shown; });
    };

    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string first = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(answerPoll(first, {"A"}, {}));
    ASSERT_TRUE(waitForCount(toolbar, 1));
    ASSERT_TRUE(stopPoll(toolbar, first));
    ASSERT_FALSE(runPollFromPollingRow(toolbar, {"B", "B"}).empty());

    step("open the results and compare, and collapse it");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kResults));
    ASSERT_TRUE(waitForBars(toolbar, {{'B', 2}}, "the second question's bars"));
    auto compare = openAndCollapseCompare(toolbar, "02-compare");
    ASSERT_TRUE(compare);
    ASSERT_TRUE(barShown());

    step("the bar leaves its results clear, and stays whole once they are clicked");
    const auto toolbarFrame = display.geometry(toolbar);
    ASSERT_TRUE(toolbarFrame);
    EXPECT_FALSE(QRect(barPlace, bar.size()).intersects(*toolbarFrame))
        << "the collapsed bar lies over the toolbar's results";
    ASSERT_TRUE(clickIn(toolbar, kResultsCaption));
    QThread::msleep(1000);
    screenshot("02-compare-results-clicked");
    EXPECT_TRUE(barShown()) << "the results clicked cover the collapsed bar";

    step("the quiz set-up: the bar waits hidden while it is up");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kBack));
    ASSERT_TRUE(waitForRow(toolbar, false));
    EXPECT_TRUE(waitForNoWindow(kCompareTitle)) << "the bar stayed when the results closed with the polling row";
    const auto setup = openQuickStart(toolbar, 2);
    ASSERT_TRUE(setup);
    QThread::msleep(500);
    screenshot("03-quiz-setup");
    EXPECT_FALSE(barShown()) << "the collapsed bar floats over the quiz set-up";
    ASSERT_TRUE(display.keys({QStringLiteral("Escape")}));
    if (!display.visibleWindows(kCompareQuickStartTitle).isEmpty()) {
        ASSERT_TRUE(display.activate(*setup) && display.keys({QStringLiteral("Escape")}));
    }
    ASSERT_TRUE(waitForNoWindow(kCompareQuickStartTitle));
    ASSERT_FALSE(classToolbar().isEmpty());
    screenshot("04-after-quiz-setup");
    EXPECT_FALSE(barShown()) << "the bar came back without its results";

    step("back to the results: the bar comes back with them");
    ASSERT_TRUE(clickIn(toolbar, classbar::kPolling));
    ASSERT_TRUE(waitForRow(toolbar, true));
    ASSERT_TRUE(clickIn(toolbar, pollrow::kResults));
    ASSERT_TRUE(waitForBars(toolbar, {{'B', 2}}, "the second question's bars again"));
    EXPECT_TRUE(waitForBar(true, "the bar back with its results"));
    screenshot("05-results-again");

    step("the capture chooser: the bar waits hidden while it is up");
    ASSERT_TRUE(display.addMonitor(QStringLiteral("second"), kCompareSecondScreen));
    ASSERT_TRUE(waitForLog(QStringLiteral("Screen added:")));
    ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
    const auto chooser = waitForWindow(kCompareChooserTitle);
    ASSERT_TRUE(chooser);
    QThread::msleep(500);
    screenshot("06-chooser");
    EXPECT_FALSE(barShown()) << "the collapsed bar floats over the capture chooser";
    ASSERT_TRUE(clickIn(*chooser, kCompareChooserCancel));
    ASSERT_TRUE(waitForNoWindow(kCompareChooserTitle));
    ASSERT_FALSE(classToolbar().isEmpty());
    EXPECT_TRUE(waitForBar(true, "the bar back with its results after the chooser"));
    screenshot("07-after-chooser");

    step("the results close: the bar goes with them");
    const auto resultsButton = fromTopRight(display, toolbar, kOpenResultsFromTopRight);
    ASSERT_TRUE(resultsButton);
    ASSERT_TRUE(clickIn(toolbar, *resultsButton));
    EXPECT_TRUE(waitForNoWindow(kCompareTitle)) << "the bar stayed after its results were closed";
    screenshot("08-results-closed");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kResults));
    EXPECT_TRUE(waitForBar(true, "the bar back with its results once more"));

    step("the bar's close button closes the compare window");
    const auto barClose = fromTopRight(display, *compare, kBarCloseFromTopRight);
    ASSERT_TRUE(barClose);
    ASSERT_TRUE(clickIn(*compare, *barClose));
    EXPECT_TRUE(waitForNoWindow(kCompareTitle));
    screenshot("09-bar-closed");
}

} // namespace comparecase
