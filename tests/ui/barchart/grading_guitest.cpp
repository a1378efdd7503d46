/*
 * Checks what a click on a bar does to the grades of the whole chart and what the chart reports
 * about it. Clicks go in through emitOnClick or a bar's own signals, the chart regrades its
 * records, and GradingSpy holds the change it announced. The helpers at the top turn the grades
 * into a string of digits and compare it, with the reported change, to a table row. Spies are made
 * after the chart is filled, and often after a preparing click, so that they count only the step
 * under test. Other tests cover best answers, typed answers, quiz keys, anonymous charts and
 * accordion headers.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QSignalSpy>

#include "support/LogCapture.h"
#include "ui/barchart/ChartRig.h"

namespace {

const QString kOther; // label of an undefined other row

// The grades of the chart's bars in order, one digit each.
QString gradesOf(const clsVellBarChart &chart)
{
    // In the cases below 1 is a correct bar, 2 an incorrect one and 0 an ungraded one, so "21222"
    // means that only the second of five bars is correct. Charts that are not vertical are read
    // through the horizontal list.
    QString out;
    if (chart.displayType() == VellChartKinds::DISPLAY_VERTICAL) {
        for (auto *bar : chart.verticalBars())
            out += QString::number(bar->data()->m_selection);
    } else {
        for (auto *bar : chart.horizontalBars())
            out += QString::number(bar->data()->m_selection);
    }
    return out;
}

// Calls the bar's click method directly, so neither the mouse position nor the layout plays a
// part. The index must be valid.
void clickVertical(ChartRig &rig, int i)
{
    rig.chart->verticalBars()[i]->emitOnClick();
}

void clickRow(ChartRig &rig, int i)
{
    rig.chart->horizontalBars()[i]->emitOnClick();
}

// A short-answer poll chart: Paris, London, Rome and an undefined other row.
void fillPoll(ChartRig &rig)
{
    // The question type is set before the rows are added. The tests rely on the order: Paris is
    // row 0, London 1, Rome 2 and the other row 3.
    rig.chart->m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
    rig.add(QStringLiteral("Paris"), 3);
    rig.add(QStringLiteral("London"), 1);
    rig.add(QStringLiteral("Rome"), 1);
    rig.add(kOther, 0, true);
}

// What the last click left: grades and the change it reported.
struct ClickOutcome
{
    QString grades;
    // The clicked bar comes first, followed in chart order by the bars that are not correct. After
    // B and then D this is D, A, C, E, without B, which stays correct.
    QStringList barsAffected;
    int correctBars;
    // Labels reported as changed, paired by position with the flags in triggerCorrect. For
    // multiple answer a label is a whole combination such as AC.
    QStringList triggers;
    QList<bool> triggerCorrect;
};

// Checks the last change and that there was exactly one per click. It returns void because the
// ASSERT macros of GoogleTest need that.
void expectOutcome(const clsVellBarChart &chart, const GradingSpy &spy, int clicks, const ClickOutcome &o)
{
    ASSERT_EQ(spy.count(), clicks);
    const GradingRecord r = spy.last();
    EXPECT_EQ(gradesOf(chart), o.grades);
    EXPECT_EQ(r.barsAffected, o.barsAffected);
    EXPECT_EQ(r.correctBars, o.correctBars);
    EXPECT_EQ(r.triggers, o.triggers);
    EXPECT_EQ(r.triggerCorrect, o.triggerCorrect);
    EXPECT_FALSE(r.isRevert || r.isDelete);
}

TEST(BarChartGrading, VerticalClicksToggleAndNormalise)
{
    struct Case
    {
        const char *name;
        int questionType;
        QList<int> clicks;
        ClickOutcome outcome;
        // Response type after the last click: 1 while some bar is correct, 0 once the last mark is
        // taken away.
        int responseType;
    };
    const QStringList abcde{"A", "B", "C", "D", "E"};
    // Marking one bar makes the unmarked ones incorrect, and un-marking the only correct one
    // returns all to ungraded, "00000". Type 6 reports combinations: with A marked, clicking C
    // ends A as false and starts AC as true. Clicking A again ends AC and starts C. A first mark
    // has no earlier combination to end, so only E is sent.
    const Case cases[] = {
        {"mark B", 1, {1}, {"21222", {"B", "A", "C", "D", "E"}, 1, {"B"}, {true}}, 1},
        {"mark B then D", 1, {1, 3}, {"21212", {"D", "A", "C", "E"}, 2, {"D"}, {true}}, 1},
        {"un-mark the only correct", 1, {1, 1}, {"00000", {"B", "A", "C", "D", "E"}, 0, {"B"}, {false}}, 0},
        {"un-mark one of two", 1, {1, 3, 1}, {"22212", {"B", "A", "C", "E"}, 1, {"B"}, {false}}, 1},
        {"multiple answer: A then C", 6, {0, 2}, {"12122", {"C", "B", "D", "E"}, 2, {"A", "AC"}, {false, true}}, 1},
        {"multiple answer: A, C, then A",
         6,
         {0, 2, 0},
         {"22122", {"A", "B", "D", "E"}, 1, {"AC", "C"}, {false, true}},
         1},
        {"multiple answer: first mark", 6, {4}, {"22221", {"E", "A", "B", "C", "D"}, 1, {"E"}, {true}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartRig rig(VellChartKinds::DISPLAY_VERTICAL);
        rig.chart->m_questionType = c.questionType;
        for (const QString &l : abcde)
            rig.add(l, 1);
        // Made after the bars were added, so the number of changes has to equal the number of
        // clicks.
        GradingSpy spy(rig.chart.get());
        for (int i : c.clicks)
            clickVertical(rig, i);
        expectOutcome(*rig.chart, spy, static_cast<int>(c.clicks.size()), c.outcome);
        const GradingRecord r = spy.last();
        EXPECT_EQ(r.totalBars, 5);
        EXPECT_TRUE(r.otherAnswer.isEmpty());
        EXPECT_FALSE(r.isOtherCorrect || r.isOther);
        EXPECT_EQ(rig.chart->responseType(), c.responseType);
    }
}

TEST(BarChartGrading, HorizontalPollClicks)
{
    struct Case
    {
        const char *name;
        QList<int> clicks;
        ClickOutcome outcome;
        // How often the chart reports that several answers are correct and none is the best.
        int notSetSignals;
    };
    // The signal for a missing best answer comes only when London joins Paris as a second correct
    // answer. Marking the undefined other row makes the three answers incorrect but sends no
    // trigger, as the row has no answer to report.
    const Case cases[] = {
        {"mark Paris", {0}, {"1222", {"Paris", "London", "Rome", kOther}, 1, {"Paris"}, {true}}, 0},
        {"un-mark Paris", {0, 0}, {"0000", {"Paris", "London", "Rome", kOther}, 0, {"Paris"}, {false}}, 0},
        {"two correct without a best answer", {0, 1}, {"1122", {"London", "Rome", kOther}, 2, {"London"}, {true}}, 1},
        {"mark the undefined other row", {3}, {"2221", {kOther, "Paris", "London", "Rome"}, 1, {}, {}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartRig rig;
        fillPoll(rig);
        GradingSpy spy(rig.chart.get());
        QSignalSpy notSet(rig.chart.get(), &clsVellBarChart::on_preferredCorrectNotSet);
        for (int i : c.clicks)
            clickRow(rig, i);
        expectOutcome(*rig.chart, spy, static_cast<int>(c.clicks.size()), c.outcome);
        EXPECT_EQ(notSet.count(), c.notSetSignals);
    }
    // The undefined other row is never among the bars counted.
    ChartRig rig;
    fillPoll(rig);
    GradingSpy spy(rig.chart.get());
    clickRow(rig, 1);
    // Three answers are reported although the chart has four rows; getBarCount(true) does include
    // the other row.
    EXPECT_EQ(spy.last().totalBars, 3);
    EXPECT_EQ(rig.chart->getBarCount(true), 4);
}

TEST(BarChartGrading, BestAnswerFollowsTheClicks)
{
    ChartRig rig;
    fillPoll(rig);
    clsVellBarData *paris = rig.chart->horizontalBars()[0]->data();
    clsVellBarData *london = rig.chart->horizontalBars()[1]->data();
    clickRow(rig, 0);
    // Set on the record itself, before the spies, so Paris is already the best answer when London
    // is marked.
    paris->setPreferred(clsVellBarData::PREFERRED_YES);

    GradingSpy spy(rig.chart.get());
    QSignalSpy preferred(rig.chart.get(), &clsVellBarChart::on_preferredChanged);
    QSignalSpy notSet(rig.chart.get(), &clsVellBarChart::on_preferredCorrectNotSet);
    // London becomes the second correct answer. As Paris is the best one, London is set to "not
    // preferred", and no signal for a missing best answer is sent.
    clickRow(rig, 1);
    EXPECT_EQ(london->getPreferred(), clsVellBarData::PREFERRED_NOT);
    ASSERT_EQ(preferred.count(), 1);
    EXPECT_EQ(preferred.at(0).at(0).value<clsVellBarData *>(), london);
    // The second argument is the record that lost the star. It is null here because Paris keeps
    // it.
    EXPECT_EQ(preferred.at(0).at(1).value<clsVellBarData *>(), nullptr);
    EXPECT_EQ(notSet.count(), 0);

    // The best answer moves with the star; it cannot be taken away.
    preferred.clear();
    // Emits the signal of the row's star. London gains the star and Paris loses it, reported in
    // one change with the new record first and the old one second.
    emit rig.chart->horizontalBars()[1]->on_toggleBest(rig.chart->horizontalBars()[1]);
    EXPECT_EQ(london->getPreferred(), clsVellBarData::PREFERRED_YES);
    EXPECT_EQ(paris->getPreferred(), clsVellBarData::PREFERRED_NOT);
    ASSERT_EQ(preferred.count(), 1);
    EXPECT_EQ(preferred.at(0).at(0).value<clsVellBarData *>(), london);
    EXPECT_EQ(preferred.at(0).at(1).value<clsVellBarData *>(), paris);
    {
        // Toggling the current best answer again is refused with a warning. The star stays and no
        // further change is sent, so the count remains 1.
        LogCapture log(LogCapture::Warnings);
        emit rig.chart->horizontalBars()[1]->on_toggleBest(rig.chart->horizontalBars()[1]);
        EXPECT_TRUE(log.anyContains(QStringLiteral("cannot unselect preferred")));
    }
    EXPECT_EQ(london->getPreferred(), clsVellBarData::PREFERRED_YES);
    EXPECT_EQ(preferred.count(), 1);

    // Un-marking the other correct answer sends the best one again and clears its star.
    clickRow(rig, 0);
    // Two triggers come from one click: Paris as no longer correct, then London as correct once
    // more. With one correct answer left there is nothing to prefer, so London goes back to the
    // neutral state.
    const GradingRecord r = spy.last();
    EXPECT_EQ(r.correctBars, 1);
    EXPECT_EQ(r.triggers, (QStringList{"Paris", "London"}));
    EXPECT_EQ(r.triggerCorrect, (QList<bool>{false, true}));
    EXPECT_EQ(london->getPreferred(), clsVellBarData::PREFERRED_NA);
}

TEST(BarChartGrading, InstructorAnswerTypedOnTheOtherRow)
{
    struct Case
    {
        const char *name;
        QString typed;
        bool caseSensitive;
        int correctBars;
        QString otherAnswer;
    };
    // Paris is already marked. Typing "paris" adds nothing when case is ignored, so one answer is
    // correct; with case it is a different answer, making two. Berlin matches no row and also
    // makes two.
    const Case cases[] = {
        {"same answer in other case counts once", "paris", false, 1, "paris"},
        {"case-sensitive short answer counts both", "paris", true, 2, "paris"},
        {"an answer nobody gave stays correct", "Berlin", false, 2, "Berlin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartRig rig;
        fillPoll(rig);
        rig.chart->setCaseSensitive(c.caseSensitive);
        // Marks Paris before the spies exist, so the single change expected below comes from the
        // typed text.
        clickRow(rig, 0);
        clsVellBarChartHorizontalBar *otherRow = rig.chart->horizontalBars()[3];
        clsVellBarData *other = otherRow->data();
        GradingSpy spy(rig.chart.get());
        QSignalSpy edited(rig.chart.get(), &clsVellBarChart::on_editTextChanged);
        // Stands in for typing: the record gets its label first, then the row announces the edit,
        // because the chart reads the answer from the record.
        other->m_label = c.typed;
        emit otherRow->on_editTextChanged(other);
        EXPECT_EQ(edited.count(), 1);
        ASSERT_EQ(spy.count(), 1);
        const GradingRecord r = spy.last();
        EXPECT_TRUE(other->isCorrect());
        EXPECT_EQ(r.correctBars, c.correctBars);
        // With a label the other row counts as an answer, so the total is 4 and not the 3 reported
        // while it was undefined.
        EXPECT_EQ(r.totalBars, 4);
        EXPECT_EQ(r.otherAnswer, c.otherAnswer);
        EXPECT_TRUE(r.isOther && r.isOtherCorrect);
        // The typed label has to be found in the map and lead to the other record.
        EXPECT_EQ(rig.chart->getBarData(c.typed), other);
    }
}

TEST(BarChartGrading, QuizKeyRowUnmarkedByTheInstructor)
{
    struct Case
    {
        const char *name;
        // How many gave the key answer Lyon. With 0 its row exists only because of the key.
        int count;
        int rowsLeft;
    };
    for (const Case &c : {Case{"nobody gave the key: row removed", 0, 1}, Case{"answered key stays", 3, 2}}) {
        SCOPED_TRACE(c.name);
        ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 500), true);
        rig.chart->m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
        rig.add(QStringLiteral("Paris"), 2, false, true);
        if (c.count > 0)
            rig.add(QStringLiteral("Lyon"), c.count, false, true);
        // Without a Lyon row the key gets a new one; with Lyon already there that row becomes the
        // key. Either way there are two rows, and the second is both other and correct.
        rig.chart->addNewAnswerKeyForQuiz(QStringLiteral("Lyon"));
        ASSERT_EQ(rig.chart->horizontalBars().size(), 2);
        // Guarded, because un-marking the key may delete the row that is being clicked.
        QPointer<clsVellBarChartHorizontalBar> keyRow = rig.chart->horizontalBars()[1];
        clsVellBarData *key = keyRow->data();
        ASSERT_TRUE(key->isOther() && key->isCorrect());

        GradingSpy spy(rig.chart.get());
        QSignalSpy quizOther(rig.chart.get(), &clsVellBarChart::on_quizOtherBarClicked);
        keyRow->emitOnClick();
        EXPECT_EQ(quizOther.count(), 1);
        ASSERT_EQ(spy.count(), 1);
        // The change still names the answer, Lyon, and the flag says that it is no longer correct.
        EXPECT_EQ(spy.last().otherAnswer, QStringLiteral("Lyon"));
        EXPECT_FALSE(spy.last().isOtherCorrect);
        EXPECT_EQ(rig.chart->horizontalBars().size(), c.rowsLeft);
        // The row leaves the list at once but is deleted later, so the deletion has to be carried
        // out before the pointer is checked.
        flushDeferredDeletes();
        EXPECT_EQ(keyRow.isNull(), c.count == 0);
        // The record is looked at only where its row stays. There it turns from a key into an
        // ordinary ungraded answer.
        if (c.count > 0) {
            EXPECT_FALSE(key->isOther());
            EXPECT_EQ(key->m_selection, clsVellBarData::SELECTION_UNGRADED);
        }
    }
}

TEST(BarChartGrading, AnonymousChartIgnoresClicks)
{
    for (int display : {0, 1}) {
        SCOPED_TRACE(display);
        ChartRig rig(display);
        fillPoll(rig);
        // Once the chart is anonymous a click leaves a warning in the log and nothing else: no
        // change is reported and all four grades stay 0.
        rig.chart->setResponseType(clsVellBarChart::RESPONSE_ANONYMOUS);
        GradingSpy spy(rig.chart.get());
        LogCapture log(LogCapture::Warnings);
        if (display == 0)
            clickVertical(rig, 0);
        else
            clickRow(rig, 0);
        EXPECT_EQ(spy.count(), 0);
        EXPECT_EQ(gradesOf(*rig.chart), QStringLiteral("0000"));
        EXPECT_TRUE(log.anyContains(QStringLiteral("ignoring click, anon")));
    }
}

// The offscreen platform has no assistive technology: nothing is announced.
TEST(BarChartGrading, NoAnnouncementWithoutScreenReader)
{
    // The rest of the test means something only while no assistive technology is active, so this
    // is checked first.
    ASSERT_FALSE(QAccessible::isActive());
    ChartRig rig;
    fillPoll(rig);
    LogCapture log;
    clickRow(rig, 0);
    // Calls the announcement directly as well, since the click alone would not show that this
    // method stays silent by itself.
    rig.chart->announceGradingChange(rig.chart.get(), true, 1);
    EXPECT_FALSE(log.anyContains(QStringLiteral("Announcing:")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("Screen reader announcement:")));
}

TEST(BarChartGrading, MultipleAnswerHeaderCharts)
{
    ChartRig rig;
    rig.chart->m_questionType = clsQuestionTypes::POLL_QUESTION_MA;
    // On a multiple-answer chart this label makes the row a header: clicks open and close its
    // accordion and do not grade.
    clsVellBarData *header = rig.add(QStringLiteral("Partially Correct"), 2);
    GradingSpy spy(rig.chart.get());
    QSignalSpy opened(rig.chart.get(), &clsVellBarChart::on_accordionOpen);
    QSignalSpy closed(rig.chart.get(), &clsVellBarChart::on_accordionClosed);
    clickRow(rig, 0);
    EXPECT_EQ(opened.count(), 1);
    EXPECT_EQ(closed.count(), 0);
    clickRow(rig, 0);
    EXPECT_EQ(closed.count(), 1);
    clickRow(rig, 0);
    // The third click opened the accordion again. Closing the one of the incorrect bar must leave
    // this header open; only the call for the partially correct bar closes it.
    rig.chart->closeAccordionOnIncorrectBar();
    EXPECT_FALSE(header->m_accordionClosed);
    rig.chart->closeAccordionOnPartiallyCorrectBar();
    EXPECT_TRUE(header->m_accordionClosed);
    EXPECT_EQ(opened.count(), 2);
    // Three clicks and not one grading change, so the header is still ungraded.
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(header->m_selection, clsVellBarData::SELECTION_UNGRADED);

    struct Case
    {
        QStringList list;
        const char *label;
    };
    ChartRig correct;
    correct.chart->m_questionType = clsQuestionTypes::POLL_QUESTION_MA;
    clsVellBarData *correctHeader = correct.add(QStringLiteral("Correct (A)"), 1);
    // The header text is rebuilt from the list, in capitals and joined with commas: b and d give
    // "Correct (B, D)", an empty list gives "Correct ()". The stored list keeps the letters as
    // they were passed.
    for (const Case &c : {Case{{"b", "d"}, "Correct (B, D)"}, Case{{}, "Correct ()"}}) {
        correct.chart->setCorrectAnswerList(c.list);
        EXPECT_EQ(correctHeader->getLabel(), QString::fromLatin1(c.label));
        EXPECT_EQ(correct.chart->correctAnswerList(), c.list);
    }
    QSignalSpy correctOpened(correct.chart.get(), &clsVellBarChart::on_accordionOpen);
    correct.chart->horizontalBars()[0]->emitOnClick();
    // Unlike the partially correct header, the correct one does not open an accordion when
    // clicked.
    EXPECT_EQ(correctOpened.count(), 0);
}

} // namespace
