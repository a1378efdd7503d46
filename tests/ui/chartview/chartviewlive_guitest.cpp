// Answer lists that follow a live tally: each new tally changes the rows that
// changed, keeps where the instructor scrolled, logs no line per answer, and
// a new question opens at the top of its answers.

#include <gtest/gtest.h>

#include "ChartViewRig.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"

#include <algorithm>
#include <QApplication>
#include <QMap>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

using namespace chartviewtest;
using Q = clsQuestionTypes;

namespace {

// The question's tally as the next fetch brings it.
void retally(clsQuestionResults &question, const Buckets &buckets)
{
    AnswerBody body;
    body.questionAnswerBuckets = bucketMap(buckets, QStringLiteral("k"));
    for (const auto &bucket : buckets)
        body.count += bucket.second;
    question.saveAnswers(body, Answers(), Answers(), StringToStringMap());
}

QMap<QString, QPointer<clsVellBarChartHorizontalBar>> rowsByLabel(const clsVellBarChart *chart)
{
    QMap<QString, QPointer<clsVellBarChartHorizontalBar>> rows;
    for (clsVellBarChartHorizontalBar *row : chart->horizontalBars()) {
        const clsVellBarData *data = row->data();
        rows.insert(data->isOther() ? QStringLiteral("<other>") : data->getLabel(), row);
    }
    return rows;
}

void deleteReleased()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Buckets manyAnswers(int n, int first = 1)
{
    Buckets buckets;
    for (int i = 0; i < n; ++i)
        buckets.emplace_back(QString::number(first + i), 1);
    return buckets;
}

void wheelDown(QWidget *widget, int notches)
{
    for (int i = 0; i < notches; ++i) {
        const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
        QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(widget, &wheel);
    }
}

// The lines logged as an open list of the type follows a tally of that many
// distinct answers with a new count each.
int linesOfATally(int type, int answers)
{
    ChartViewRig rig;
    auto q = record(type, manyAnswers(answers));
    rig.view->handleQuestionData(q.get(), 0, false);
    Buckets next = manyAnswers(answers);
    for (auto &bucket : next)
        bucket.second = 2;
    retally(*q, next);
    LogCapture logged;
    rig.view->handleQuestionData(q.get(), 0, false);
    EXPECT_GE(rig.view->barChart()->horizontalBars().size(), answers);
    return int(logged.lines().size());
}

// Counts the hide and show events a widget gets.
class VisibilityEvents : public QObject
{
public:
    explicit VisibilityEvents(QWidget *widget) { widget->installEventFilter(this); }
    int hidden = 0;
    int shown = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            ++hidden;
        else if (event->type() == QEvent::Show)
            ++shown;
        return false;
    }
};

} // namespace

// A lecture's tally comes every second: a line per answer would hold the GUI
// thread and fill the log.
TEST(ChartViewLive, ATallyOfAThousandAnswersLogsNoMoreThanOneOfTen)
{
    for (const int type : {int(Q::POLL_QUESTION_NUMERIC), int(Q::POLL_QUESTION_SA), int(Q::POLL_QUESTION_STEM)}) {
        SCOPED_TRACE(type);
        const int few = linesOfATally(type, 10);
        const int many = linesOfATally(type, 1000);
        EXPECT_EQ(many, few) << "the lines logged grow with the answers";
    }
}

TEST(ChartViewLive, ATallyKeepsTheRowsOfAnswersStillThereAndDropsTheOthers)
{
    for (const int type : {int(Q::POLL_QUESTION_NUMERIC), int(Q::POLL_QUESTION_SA), int(Q::POLL_QUESTION_STEM)}) {
        SCOPED_TRACE(type);
        ChartViewRig rig;
        auto q = record(type, {{"12", 2}, {"7", 1}, {"30", 1}});
        rig.view->handleQuestionData(q.get(), 0, false);
        clsVellBarChart *chart = rig.view->barChart();
        const auto before = rowsByLabel(chart);
        ASSERT_TRUE(before.contains(QStringLiteral("12")) && before.contains(QStringLiteral("30")));
        QMap<QString, QPointer<clsVellBarData>> recordsBefore;
        for (const QString &label : {QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("30")})
            recordsBefore.insert(label, chart->getBarData(label));

        retally(*q, {{"12", 3}, {"7", 1}, {"5", 2}});
        rig.view->handleQuestionData(q.get(), 0, false);
        deleteReleased();
        const auto after = rowsByLabel(chart);
        EXPECT_EQ(barsOf(chart).mid(0, 3), (QStringList{"12:3", "7:1", "5:2"}));
        for (const QString &kept : {QStringLiteral("12"), QStringLiteral("7"), QStringLiteral("<other>")}) {
            if (before.contains(kept)) {
                EXPECT_EQ(after.value(kept), before.value(kept))
                    << "the row of " << kept.toStdString() << " was made again";
            }
        }
        EXPECT_TRUE(before.value(QStringLiteral("30")).isNull()) << "the row of an answer no longer given stays";
        // A record that goes is looked for among every row and record of the
        // chart: an answer still there keeps its own.
        for (const QString &kept : {QStringLiteral("12"), QStringLiteral("7")}) {
            EXPECT_EQ(chart->getBarData(kept), recordsBefore.value(kept).data())
                << "the record of " << kept.toStdString() << " was made again";
            EXPECT_EQ(chart->getBarData(kept)->parent(), chart);
        }
        EXPECT_TRUE(recordsBefore.value(QStringLiteral("30")).isNull())
            << "the record of an answer no longer given stays";
        ASSERT_TRUE(after.contains(QStringLiteral("5")));
        EXPECT_TRUE(after.value(QStringLiteral("12"))->isVisible()) << "the top answer's row is not shown";
        EXPECT_EQ(after.value(QStringLiteral("12"))->data()->m_count, 3);

        // What the view made goes with it.
        delete rig.view;
        rig.view = nullptr;
        deleteReleased();
        for (const auto &row : after)
            EXPECT_TRUE(row.isNull()) << "a row outlived its view";
    }
}

TEST(ChartViewLive, ScrolledAnswersStayThroughATallyAndTheNextQuestionOpensAtItsTop)
{
    ChartViewRig rig;
    auto first = record(Q::POLL_QUESTION_NUMERIC, manyAnswers(30), -1, {}, 3);
    rig.view->handleQuestionData(first.get(), 0, false);
    clsVellBarChart *chart = rig.view->barChart();
    QCoreApplication::processEvents();
    ASSERT_FALSE(chart->scrollBar()->isHidden()) << "thirty answers do not fit the window";
    wheelDown(chart, 10);
    ASSERT_EQ(chart->scrollBar()->value(), 10);

    retally(*first, manyAnswers(31));
    rig.view->handleQuestionData(first.get(), 0, false);
    deleteReleased();
    EXPECT_EQ(chart->scrollBar()->value(), 10) << "a new tally moved the list the instructor scrolled";
    EXPECT_EQ(chart->firstBarShown(), 10);

    auto next = record(Q::POLL_QUESTION_NUMERIC, manyAnswers(30, 100), -1, {}, 4);
    rig.view->handleQuestionData(next.get(), 0, false);
    deleteReleased();
    chart->repaint();
    EXPECT_EQ(chart->scrollBar()->value(), 0);
    EXPECT_EQ(chart->firstBarShown(), 0);
    const auto rows = rowsByLabel(chart);
    ASSERT_TRUE(rows.contains(QStringLiteral("100")));
    clsVellBarChartHorizontalBar *top = rows.value(QStringLiteral("100"));
    EXPECT_TRUE(top->isVisible()) << "the next question's top answer is not on screen";
    EXPECT_GE(top->y(), 0);
    EXPECT_LT(top->geometry().bottom(), chart->height());
}

// Each tally of a lecture changes what changed: an answer's row on screen
// stays there, neither hidden nor shown again (every row of the list went
// through both at each tally), while a row whose answer is gone leaves.
TEST(ChartViewLive, ATallyLeavesTheRowsOnScreenItKeepsAsTheyWere)
{
    for (const int type : {int(Q::POLL_QUESTION_NUMERIC), int(Q::POLL_QUESTION_SA), int(Q::POLL_QUESTION_STEM)}) {
        SCOPED_TRACE(type);
        ChartViewRig rig;
        auto q = record(type, {{"12", 3}, {"30", 1}});
        rig.view->handleQuestionData(q.get(), 0, false);
        clsVellBarChart *chart = rig.view->barChart();
        const auto before = rowsByLabel(chart);
        ASSERT_TRUE(before.value(QStringLiteral("12")) && before.value(QStringLiteral("12"))->isVisible());
        ASSERT_TRUE(before.value(QStringLiteral("30")) && before.value(QStringLiteral("30"))->isVisible());
        VisibilityEvents kept(before.value(QStringLiteral("12")));
        VisibilityEvents gone(before.value(QStringLiteral("30")));

        for (int count = 4; count <= 6; ++count) {
            retally(*q, {{"12", count}, {"5", 1}});
            rig.view->handleQuestionData(q.get(), 0, false);
        }
        EXPECT_EQ(kept.hidden, 0) << "a kept row on screen was hidden";
        EXPECT_EQ(kept.shown, 0) << "a kept row on screen was shown again";
        const auto after = rowsByLabel(chart);
        EXPECT_EQ(after.value(QStringLiteral("12")), before.value(QStringLiteral("12")));
        EXPECT_TRUE(after.value(QStringLiteral("12"))->isVisible());
        EXPECT_EQ(after.value(QStringLiteral("12"))->data()->m_count, 6);
        EXPECT_FALSE(after.contains(QStringLiteral("30")));
        ASSERT_TRUE(before.value(QStringLiteral("30")));
        EXPECT_EQ(gone.hidden, 1) << "the row of an answer no longer given stays on screen";
        EXPECT_FALSE(before.value(QStringLiteral("30"))->isVisible());
        // The kept row still hears the chart.
        chart->enableGrading();
        EXPECT_TRUE(after.value(QStringLiteral("12"))->isHoverVisible());
        chart->disableGrading();
        EXPECT_FALSE(after.value(QStringLiteral("12"))->isHoverVisible());
    }
}

// The label maps are kept from tally to tally and amended: after each, the
// list and its maps are those a view filled afresh from that tally has,
// whether every row came back, a row moved, an answer went or came back, or
// a quiz's own answer shared a student's row or had one of its own.
TEST(ChartViewLive, EachTallyLeavesTheListAndItsLabelMapsAsAFreshFillDoes)
{
    const struct
    {
        const char *name;
        bool quiz;
        std::vector<Buckets> tallies;
    } cases[] = {
        {"poll",
         false,
         {{{"12", 1}, {"7", 1}, {"30", 1}},
          {{"12", 1}, {"7", 1}, {"30", 1}, {"5", 1}},
          {{"30", 2}, {"12", 2}, {"5", 1}},
          {{"30", 2}, {"12", 2}, {"5", 1}, {"7", 1}},
          {{"5", 1}}}},
        {"quiz whose key is a student's answer",
         true,
         {{{"Paris", 2}, {"Lyon", 1}}, {{"Nice", 1}}, {{"Lyon", 1}, {"Paris", 1}}, {{"Lyon", 1}}, {{"Paris", 3}}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ChartViewRig rig(0, c.quiz);
        auto q = record(Q::POLL_QUESTION_SA, c.tallies.front(), -1, {}, 3);
        if (c.quiz) {
            q->m_isQuiz = true;
            q->updateGradeInfoFromServerForResumedClass(true, {}, {QStringLiteral("Paris")});
        }
        clsVellBarChart *chart = rig.view->barChart();
        for (std::size_t t = 0; t < c.tallies.size(); ++t) {
            SCOPED_TRACE(t);
            if (t > 0)
                retally(*q, c.tallies[t]);
            rig.view->handleQuestionData(q.get(), 0, false);
            deleteReleased();
            ChartViewRig fresh(0, c.quiz);
            fresh.view->handleQuestionData(q.get(), 0, false);
            const clsVellBarChart *expected = fresh.view->barChart();
            EXPECT_EQ(barsOf(chart), barsOf(expected));
            EXPECT_EQ(chart->barIndexMap(), expected->barIndexMap());
            for (auto it = expected->barIndexMap().cbegin(); it != expected->barIndexMap().cend(); ++it) {
                ASSERT_LT(it.value(), chart->horizontalBars().size());
                EXPECT_EQ(chart->getBarData(it.key()), chart->horizontalBars()[it.value()]->data())
                    << it.key().toStdString();
            }
            for (const QString &label : {QStringLiteral("7"), QStringLiteral("Lyon"), QStringLiteral("Paris")}) {
                EXPECT_EQ(chart->hasBar(label), expected->hasBar(label)) << label.toStdString();
                EXPECT_EQ(chart->hasBarAnyCase(label.toLower()), expected->hasBarAnyCase(label.toLower()))
                    << label.toStdString();
            }
        }
    }
}

// A new question drops the last one's rows a slice at a time, each slice
// after a pause counted from the last one's end, in which the event loop
// waits: a lecture's list gone back to back held the GUI thread as the next
// poll started.
TEST(ChartViewLive, DroppedRowsGoASliceAtATimeAPauseApart)
{
    ChartViewRig rig;
    auto first = record(Q::POLL_QUESTION_NUMERIC, manyAnswers(250), -1, {}, 3);
    rig.view->handleQuestionData(first.get(), 0, false);
    clsVellBarChart *chart = rig.view->barChart();
    QList<QPointer<clsVellBarChartHorizontalBar>> rows;
    for (clsVellBarChartHorizontalBar *row : chart->horizontalBars()) {
        if (!row->data()->isOther())
            rows << row;
    }
    ASSERT_EQ(rows.size(), 250);
    const auto gone = [&] { return std::count_if(rows.cbegin(), rows.cend(), [](auto &row) { return row.isNull(); }); };

    // A pause no wait in this test reaches: only the first slice goes.
    chart->setReleasePause(10 * kWaitMs);
    auto next = record(Q::POLL_QUESTION_NUMERIC, manyAnswers(3, 5000), -1, {}, 4);
    rig.view->handleQuestionData(next.get(), 0, false);
    deleteReleased();
    for (int pass = 0; pass < 5; ++pass)
        QCoreApplication::processEvents();
    deleteReleased();
    EXPECT_EQ(gone(), clsVellBarChart::RELEASED_PER_TURN) << "the dropped rows went all at once or not at all";

    // With a short pause the rest follow, slice by slice.
    ChartViewRig other;
    other.view->barChart()->setReleasePause(1);
    other.view->handleQuestionData(first.get(), 0, false);
    QList<QPointer<clsVellBarChartHorizontalBar>> more;
    for (clsVellBarChartHorizontalBar *row : other.view->barChart()->horizontalBars())
        more << row;
    other.view->handleQuestionData(next.get(), 0, false);
    EXPECT_TRUE(waitUntil([&] {
        deleteReleased();
        return std::all_of(more.cbegin(), more.cend(), [](auto &row) { return row.isNull(); });
    })) << "the rows after the first slice stayed";
}
