// A results window the instructor makes taller by its bottom gripper shows
// more of a short-answer, numeric or formula question's answer rows, and the
// wheel brings the last answer into view.

#include "E2eChart.h"
#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QThread>
#include <QTransform>

#include <string>
#include <vector>

namespace {

// The polling row's question-type combo and, in its open list, the types.
const QPoint kRowsTypeCombo(212, 30);
const QPoint kRowsShortAnswerItem(175, 65);
const QPoint kRowsFormulaItem(175, 98);
const QPoint kRowsNumericItem(175, 131);
// Where the answer rows lie, from the toolbar's corner: below the header
// row, down to this far above the window's bottom edge.
const int kRowsTop = 195;
const int kRowsBottomMargin = 6;
const int kRowsLeft = 45;
const int kRowsWidth = 410;
// Where a row's label lies across the window.
const int kRowsLabelLeft = 30;
const int kRowsLabelWidth = 150;
// Where the wheel turns: over the first row's label.
const QPoint kRowsWheelAt(105, 219);
// How far the instructor drags the window's bottom edge down.
const int kRowsTaller = 300;

// The answer rows' bars on screen, from the top: each is a run of a bar
// colour down the rows' area (turned, so the reader's columns are the
// screen's lines); a bar's centre is its line below the area's top.
QVector<E2eBar> barsOnScreen(const QImage &screen, const QRect &frame)
{
    const QRect area(frame.left() + kRowsLeft, frame.top() + kRowsTop, kRowsWidth,
                     frame.height() - kRowsTop - kRowsBottomMargin);
    const QImage rows = screen.copy(area).transformed(QTransform().rotate(-90));
    return e2eBars(rows, rows.rect());
}

int rowsOnScreen(const E2eDisplay &display, const QString &toolbar)
{
    const QImage screen = display.screenshot();
    const auto frame = display.geometry(toolbar);
    if (screen.isNull() || !frame)
        return -1;
    return int(barsOnScreen(screen, *frame).size());
}

// The rows on screen whose label box, above their bar, holds no dark ink:
// a label not drawn (a formula's picture not made).
int rowsWithoutLabel(const E2eDisplay &display, const QString &toolbar)
{
    const QImage screen = display.screenshot();
    const auto frame = display.geometry(toolbar);
    if (screen.isNull() || !frame)
        return -1;
    int unlabelled = 0;
    for (const E2eBar &bar : barsOnScreen(screen, *frame)) {
        const QRect label(frame->left() + kRowsLabelLeft, frame->top() + kRowsTop + bar.centreX - 45, kRowsLabelWidth,
                          38);
        int ink = 0;
        for (int y = label.top(); y <= label.bottom(); ++y) {
            for (int x = label.left(); x <= label.right(); ++x)
                ink += qGray(screen.pixel(x, y)) < 100;
        }
        unlabelled += ink < 20;
    }
    return unlabelled;
}

// The label of the top row on screen, read among `answers`, from the box
// above that row's bar.
QString topRowLabel(const E2eDisplay &display, const QString &toolbar, const std::vector<std::string> &answers)
{
    const QImage screen = display.screenshot();
    const auto frame = display.geometry(toolbar);
    if (screen.isNull() || !frame)
        return {};
    const QVector<E2eBar> bars = barsOnScreen(screen, *frame);
    if (bars.isEmpty())
        return {};
    QStringList candidates;
    for (const std::string &answer : answers)
        candidates << QString::fromStdString(answer);
    const QRect label(frame->left() + kRowsLabelLeft, frame->top() + kRowsTop + bars.front().centreX - 45,
                      kRowsLabelWidth, 38);
    return e2eBestTextMatch(screen.copy(label), candidates, kCountFamily, 600, 12, 30).text;
}

std::vector<std::string> rowsAnswers(const std::string &prefix, int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i)
        out.push_back(prefix + std::to_string(11 + i));
    return out;
}

TEST_F(E2e, ATallerResultsWindowShowsMoreAnswerRowsAndTheLastOneScrollsIntoView)
{
    const QString toolbar = startClass("01-class-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const struct
    {
        const char *name;
        QPoint item;
        const char *answerType;
        std::string prefix; // of the 20 answers, which end in 11 to 30
        bool labelIsText;   // a formula's label is a drawn picture
    } types[] = {
        {"numeric", kRowsNumericItem, "NUMERIC_ANSWER", "", true},
        {"short answer", kRowsShortAnswerItem, "SHORT_ANSWER", "w", true},
        {"formula", kRowsFormulaItem, "STEM_ANSWER", "x+", false},
    };
    const QString selected = QStringLiteral("handleComboSelection(int) bChanged= true");
    bool resultsOpen = false;
    int shot = 2;
    ASSERT_TRUE(clickIn(toolbar, classbar::kPolling) && waitForRow(toolbar, true));
    for (const auto &type : types) {
        SCOPED_TRACE(type.name);
        step(std::string("choose ") + type.name + " and start a question");
        const auto selections = app->logSinceStart().count(selected);
        ASSERT_TRUE(clickIn(toolbar, kRowsTypeCombo));
        QThread::msleep(1000); // the list drops down
        ASSERT_TRUE(clickIn(toolbar, type.item));
        ASSERT_TRUE(waitFor("the type chosen", [&] { return app->logSinceStart().count(selected) > selections; }));
        const std::size_t before = services->activities.questionIds().size();
        ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
        const std::string question = waitForQuestionAfter(before);
        ASSERT_FALSE(question.empty());
        ASSERT_EQ(services->activities.question(question)->answerType, type.answerType);
        const std::vector<std::string> answers = rowsAnswers(type.prefix, 20);
        ASSERT_TRUE(answerPoll(question, answers, {}));
        waitForCount(toolbar, 20);
        if (!resultsOpen) {
            ASSERT_TRUE(clickIn(toolbar, pollrow::kResults));
            resultsOpen = true;
        }

        step("the rows at the window's first height");
        int rows = 0;
        ASSERT_TRUE(waitFor("answer rows on screen", [&] { return (rows = rowsOnScreen(display, toolbar)) >= 2; }))
            << "rows on screen: " << rows;
        const int rowsBefore = rows;
        const auto frame = display.geometry(toolbar);
        ASSERT_TRUE(frame);
        screenshot(std::to_string(shot++) + "-" + type.answerType + "-first-height");

        step("drag the bottom edge down");
        const QPoint edge(frame->left() + frame->width() / 2, frame->bottom() - 1);
        ASSERT_TRUE(display.drag(edge, edge + QPoint(0, kRowsTaller)));
        ASSERT_TRUE(waitFor("the window taller", [&] {
            const auto now = display.geometry(toolbar);
            return now && now->height() >= frame->height() + kRowsTaller - 10;
        }));
        // Each row is at least 77 px high: 300 px more hold three more.
        const bool more = waitFor("more rows on screen", [&] {
            rows = rowsOnScreen(display, toolbar);
            return rows >= rowsBefore + 3;
        });
        int unlabelled = 0;
        const bool labelled = more && waitFor("every row on screen labelled", [&] {
                                  return (unlabelled = rowsWithoutLabel(display, toolbar)) == 0;
                              });
        screenshot(std::to_string(shot++) + "-" + type.answerType + "-taller");
        EXPECT_TRUE(more) << rowsBefore << " rows before, " << rows << " after";
        EXPECT_TRUE(labelled) << unlabelled << " rows on screen without their label";

        step("the wheel down to the last answer");
        const QPoint overList = frame->topLeft() + kRowsWheelAt;
        for (int notch = 0; notch < 25; ++notch)
            ASSERT_TRUE(display.click(overList, 5));
        // Scrolled to its end, the list shows its last row alone at the top.
        const bool lastAlone = waitFor("the last row alone", [&] { return rowsOnScreen(display, toolbar) == 1; });
        QString read;
        if (type.labelIsText && lastAlone)
            read = topRowLabel(display, toolbar, answers);
        screenshot(std::to_string(shot++) + "-" + type.answerType + "-scrolled");
        EXPECT_TRUE(lastAlone) << "rows on screen: " << rowsOnScreen(display, toolbar);
        if (type.labelIsText) {
            EXPECT_EQ(read.toStdString(), answers.back());
        }

        step("back to the top and to the first height");
        for (int notch = 0; notch < 25; ++notch)
            ASSERT_TRUE(display.click(overList, 4));
        const auto taller = display.geometry(toolbar);
        ASSERT_TRUE(taller);
        const QPoint tallEdge(taller->left() + taller->width() / 2, taller->bottom() - 1);
        ASSERT_TRUE(display.drag(tallEdge, tallEdge - QPoint(0, kRowsTaller)));
        ASSERT_TRUE(waitFor("the window back to its first height", [&] {
            const auto now = display.geometry(toolbar);
            return now && now->height() <= frame->height() + 10;
        }));
        ASSERT_TRUE(stopPoll(toolbar, question));
    }
}

} // namespace
