// The "other" row of closed short-answer and numeric polls that nobody
// answered, through the sort clicks that refill the chart.

#include <gtest/gtest.h>

#include "ChartViewRig.h"

using namespace chartviewtest;

TEST(ChartViewOtherRow, SortClicksOnAnUnansweredPollKeepOneOtherRow)
{
    const struct
    {
        const char *name;
        int type;
    } cases[] = {
        {"short answer", clsQuestionTypes::POLL_QUESTION_SA},
        {"numeric", clsQuestionTypes::POLL_QUESTION_NUMERIC},
    };
    const clsQuestionGrade::SORT_t clicks[] = {clsQuestionGrade::SORT_COUNT_DESCENDING,
                                               clsQuestionGrade::SORT_ARRIVAL_DESCENDING,
                                               clsQuestionGrade::SORT_COUNT_DESCENDING};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ChartViewRig rig;
        auto q = record(c.type, {});
        rig.view->handleQuestionData(q.get(), 0, false);
        clsVellBarChart *chart = rig.view->barChart();
        ASSERT_EQ(chart->getBarCount(true), 1);
        ASSERT_TRUE(chart->getBarData(0)->isOther());

        // What the chart's sort control sends on each click.
        for (const auto order : clicks)
            emit chart->on_sortOrderChanged(order);
        EXPECT_EQ(chart->getBarCount(true), 1);
        EXPECT_TRUE(chart->getBarData(0)->isOther());
    }
}
