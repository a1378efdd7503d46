// Grading through the chart view: grade record, uploads, best answers,
// answer keys and the relays of the main chart.

#include <gtest/gtest.h>

#include "ChartViewRig.h"
#include "data/clsPollingResults.h"
#include "data/clsQuestionGradeSynchronizer.h"
#include "support/LogCapture.h"

using namespace chartviewtest;
using Q = clsQuestionTypes;
namespace K = VellChartKinds;

namespace {

// ChartViewRig with shortcuts to the main chart, its bars and the question's grade. uploads and
// correctData return references into the question's own polling results, so a later call sees what
// the view has changed since, and neither reference may be used after the question is gone.
struct GradingRig : ChartViewRig
{
    explicit GradingRig(int instance = 0, bool quiz = false)
        : ChartViewRig(instance, quiz)
    {
    }
    clsVellBarChart *chart() const { return view->barChart(); }
    clsVellBarData *bar(const char *label) const { return chart()->getBarData(QString::fromUtf8(label)); }
    static const QList<clsQuestionGradeSynchronizer *> &uploads(clsQuestionResults &q)
    {
        return q.m_pollingResults->m_grade.m_synchronizers;
    }
    static const QStringList &correctData(clsQuestionResults &q)
    {
        return q.m_pollingResults->m_grade.m_correctAnswerData;
    }

    // As a member of the derived struct it is constructed after the ChartViewRig base and
    // destroyed before it.
    LocalOnlyActivityService service;
};

// What the main chart reports after one click made label correct.
void reportClick(clsVellBarChart *chart, const QString &label, int total, int correct)
{
    // Emits the chart's own signal in place of a real mouse click. The emission itself marks no
    // bar, so a test that needs label correct on the chart calls setCorrect on its bar first. The
    // one true in the fifth argument belongs to the one label in the fourth.
    emit chart->on_gradingChanged({label}, total, correct, {label}, {true}, QString(), false, false, false, false);
}

} // namespace

// A report whose label lists are both empty names no changed answer. The view still passes the
// totals on, but it must not treat the report as grading: no graded change, no upload and no mark
// that the grade came from the UI.
TEST(ChartViewGrading, SpuriousChangeOnlyReportsTheCounts)
{
    GradingRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
    rig.view->handleQuestionData(q.get(), 0, false);
    QSignalSpy counts(rig.view, &clsVellChartView::on_gradingChanged);
    QSignalSpy graded(rig.view, &clsVellChartView::on_gradedChange);
    LogCapture log(LogCapture::Typed);
    // 4 and 1 fit nothing in this question, which has a single answer given twice. Getting them
    // back unchanged shows that the view forwards the chart's numbers and does not count again.
    emit rig.chart()->on_gradingChanged({}, 4, 1, {}, {}, QString(), false, false, false, false);
    ASSERT_EQ(counts.count(), 1);
    EXPECT_EQ(counts.at(0), (QList<QVariant>{4, 1}));
    EXPECT_EQ(graded.count(), 0);
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("spurious call")));
    EXPECT_FALSE(q->isGradingFromUI());
    EXPECT_TRUE(GradingRig::uploads(*q).isEmpty());
}

// The record is rebuilt from the state of the bars, not from the label in the report, which is why
// paris is marked before the click is reported. One report queues exactly one upload, and that
// upload names the answer that triggered it.
TEST(ChartViewGrading, ClickRebuildsTheGradeRecordAndQueuesOneUpload)
{
    // Instance 2 differs both from the rig's default 0 and from the correct count 1, so a mixed-up
    // argument in the graded signal would show.
    GradingRig rig(2);
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}, {"rome", 1}});
    rig.view->handleQuestionData(q.get(), 2, false);
    ASSERT_NE(rig.bar("paris"), nullptr);
    rig.bar("paris")->setCorrect();
    QSignalSpy counts(rig.view, &clsVellChartView::on_gradingChanged);
    QSignalSpy graded(rig.view, &clsVellChartView::on_gradedChange);
    reportClick(rig.chart(), QStringLiteral("paris"), 3, 1);

    EXPECT_EQ(GradingRig::correctData(*q), QStringList{"paris"});
    EXPECT_TRUE(q->isGradingFromUI());
    ASSERT_EQ(GradingRig::uploads(*q).size(), 1);
    EXPECT_EQ(GradingRig::uploads(*q).at(0)->m_triggerAnswerList, QStringList{"paris"});
    ASSERT_EQ(counts.count(), 1);
    EXPECT_EQ(counts.at(0), (QList<QVariant>{3, 1}));
    ASSERT_EQ(graded.count(), 1);
    EXPECT_EQ(graded.at(0), (QList<QVariant>{true, 3, 2, true})) << "carries the pane's instance";
}

// Every change of the same question in one view passes the cloud's answer on
// through one relay.
TEST(ChartViewGrading, ConfirmationRelayIsConnectedOncePerQuestion)
{
    GradingRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}, {"rome", 1}});
    rig.view->handleQuestionData(q.get(), 0, false);
    rig.bar("paris")->setCorrect();
    // Capturing starts before the first report, so an insert by either of the two changes is
    // counted.
    LogCapture log;
    reportClick(rig.chart(), QStringLiteral("paris"), 3, 1);
    rig.bar("rome")->setCorrect();
    reportClick(rig.chart(), QStringLiteral("rome"), 3, 2);
    int inserts = 0;
    for (const QString &line : log.lines())
        inserts += line.contains(QStringLiteral("insert to m_questionMap")) ? 1 : 0;
    // Two changes, one insert: the second change finds the question already known. A second
    // connection would make each confirmation reach the view's listeners twice.
    EXPECT_EQ(inserts, 1);

    QSignalSpy relayed(rig.view, &clsVellChartView::on_gradingApiReqConfirmed);
    // Stands in for the cloud's answer. One call has to give one relayed signal, carrying the same
    // 4.
    q->handleGradingApiReqConfirmed(4);
    ASSERT_EQ(relayed.count(), 1);
    EXPECT_EQ(relayed.at(0).at(0).toInt(), 4);
}

// The relay depends on the question's id, the upload does not. Without an id the upload is still
// queued, but the confirmation stops at the question and never reaches the view's signal.
TEST(ChartViewGrading, QuestionWithoutIdIsUploadedWithoutARelay)
{
    GradingRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
    // Cleared before the view gets the question, so that no relay can be set up under the old id.
    q->m_questionUuid.clear();
    rig.view->handleQuestionData(q.get(), 0, false);
    rig.bar("paris")->setCorrect();
    reportClick(rig.chart(), QStringLiteral("paris"), 2, 1);
    EXPECT_EQ(GradingRig::uploads(*q).size(), 1);
    QSignalSpy relayed(rig.view, &clsVellChartView::on_gradingApiReqConfirmed);
    q->handleGradingApiReqConfirmed(4);
    EXPECT_EQ(relayed.count(), 0);
}

TEST(ChartViewGrading, ChartWithoutBarsClearsTheRecordWithoutUpload)
{
    GradingRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}}, 0);
    q->setQuestionState(clsQuestionResults::STATE_RUNNING);
    // Gives the record a correct answer beforehand, so that the empty list asserted below shows it
    // was cleared and not merely never filled.
    q->updateGradeInfoFromServerForResumedClass(false, {QStringLiteral("paris")}, {});
    rig.view->handleQuestionData(q.get(), 0, false);
    ASSERT_EQ(rig.chart()->getBarCount(true), 0);
    QSignalSpy graded(rig.view, &clsVellChartView::on_gradedChange);
    // The report claims that paris is correct, but the chart has no bar to confirm it. The bars
    // decide: the record ends empty, nothing is uploaded, and the graded signal carries false
    // first.
    reportClick(rig.chart(), QStringLiteral("paris"), 0, 0);
    EXPECT_TRUE(GradingRig::correctData(*q).isEmpty());
    EXPECT_TRUE(GradingRig::uploads(*q).isEmpty());
    ASSERT_EQ(graded.count(), 1);
    EXPECT_FALSE(graded.at(0).at(0).toBool());
}

TEST(ChartViewGrading, MultipleAnswerGradingRebuildsTheGradedOverview)
{
    GradingRig rig;
    // The letter counts follow from the four combinations: A is in AC twice and AB once, so 3; B
    // is in B and AB, so 2; C is in AC twice, so 2.
    auto q = record(Q::POLL_QUESTION_MA, {{"A", 3}, {"B", 2}, {"C", 2}}, 4, {{"AC", 2}, {"B", 1}, {"AB", 1}});
    rig.view->handleQuestionData(q.get(), 0, false);
    // The overview is filled; the list is refilled on the switch below.
    rig.view->handleSwitchChart(K::CHART_MULTIPLE_ANSWER, 0);
    // Before any grading the overview has one bar for each distinct combination: AC, B and AB.
    ASSERT_EQ(rig.view->maResponsesChart()->getBarCount(true), 3);
    rig.bar("A")->setCorrect();
    rig.bar("C")->setCorrect();
    // Only C is reported, yet both A and C must reach the label list, because the view reads every
    // marked bar. With the key A and C, the two AC answers are correct, AB is partially correct
    // for its A, and B alone is incorrect.
    emit rig.chart()->on_gradingChanged({QStringLiteral("C")}, 5, 2, {QStringLiteral("C")}, {true}, QString(), false,
                                        false, false, false);
    EXPECT_EQ(q->m_correctAnswerLabels, (QStringList{"A", "C"}));
    EXPECT_EQ(rig.view->maCorrectHeaderChart()->getBarData(0)->m_count, 2);
    EXPECT_EQ(barsOf(rig.view->maPartiallyCorrectHeaderChart()), QStringList{"Partially Correct:1"});
    EXPECT_EQ(barsOf(rig.view->maIncorrectHeaderChart()), QStringList{"Incorrect:1"});

    rig.bar("A")->setIncorrect(true);
    rig.bar("C")->setIncorrect(true);
    // Again one label stands for two changed bars: only A is reported, and C has to leave the list
    // as well.
    emit rig.chart()->on_gradingChanged({QStringLiteral("A")}, 5, 0, {QStringLiteral("A")}, {false}, QString(), false,
                                        false, false, false);
    EXPECT_TRUE(q->m_correctAnswerLabels.isEmpty());
}

// The best answer goes by frequency, not by position: blue is given first, but red has 3 responses
// against 1. Both become correct, and only red gets the mark.
TEST(ChartViewGrading, MarkAllCorrectMakesTheMostFrequentAnswerTheBest)
{
    GradingRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"blue", 1}, {"red", 3}});
    rig.view->handleQuestionData(q.get(), 0, false);
    QSignalSpy counts(rig.view, &clsVellChartView::on_gradingChanged);
    rig.view->handleChangeAllGrades(clsVellBarData::SELECTION_CORRECT);
    EXPECT_EQ(rig.bar("red")->getPreferred(), clsVellBarData::PREFERRED_YES);
    EXPECT_EQ(rig.bar("blue")->getPreferred(), clsVellBarData::PREFERRED_NOT);
    EXPECT_TRUE(rig.bar("blue")->isCorrect());
    EXPECT_EQ(rig.chart()->responseType(), clsVellBarChart::RESPONSE_GRADED);
    ASSERT_EQ(counts.count(), 1);
    // The totals count distinct answers, not responses: two answers, both correct, although four
    // responses came in. The instructor's empty row is not among them.
    EXPECT_EQ(counts.at(0), (QList<QVariant>{2, 2}));
    ASSERT_EQ(GradingRig::uploads(*q).size(), 1);
    EXPECT_EQ(GradingRig::uploads(*q).at(0)->m_triggerAnswerList, (QStringList{"red", "blue"}));
    EXPECT_FALSE(GradingRig::uploads(*q).at(0)->m_isOther) << "the empty instructor row is not uploaded";
}

// With a single correct answer there is nothing to choose between, so the mark is PREFERRED_NA and
// not PREFERRED_YES.
TEST(ChartViewGrading, MarkAllCorrectWithOneAnswerLeavesNoBestMark)
{
    GradingRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"red", 3}});
    rig.view->handleQuestionData(q.get(), 0, false);
    rig.view->handleChangeAllGrades(clsVellBarData::SELECTION_CORRECT);
    EXPECT_TRUE(rig.bar("red")->isCorrect());
    EXPECT_EQ(rig.bar("red")->getPreferred(), clsVellBarData::PREFERRED_NA);
}

TEST(ChartViewGrading, MarkAllCorrectOnMultipleChoiceMissesOnlyTheOtherKey)
{
    GradingRig rig;
    auto q = record(Q::POLL_QUESTION_MC, {{"A", 3}, {"C", 1}});
    rig.view->handleQuestionData(q.get(), 0, false);
    LogCapture log(LogCapture::Typed);
    rig.view->handleChangeAllGrades(clsVellBarData::SELECTION_CORRECT);
    EXPECT_TRUE(rig.bar("A")->isCorrect());
    EXPECT_TRUE(rig.bar("C")->isCorrect());
    // B has a bar although nobody chose it. Marking everything correct covers the answers that
    // were given, so B stays unmarked.
    EXPECT_FALSE(rig.bar("B")->isCorrect());
    int noMatch = 0;
    for (const QString &line : log.lines())
        noMatch += line.contains(QStringLiteral("no match:")) ? 1 : 0;
    // Counted, not just searched for: a second such line would mean that one more key than
    // expected found no bar.
    EXPECT_EQ(noMatch, 1);
}

// Being anonymous and still running are each enough to refuse the change. Each pass sets only one
// of them on a fresh rig, so neither can hide behind the other.
TEST(ChartViewGrading, MarkAllCorrectIsRefusedWhileGradingIsNotAllowed)
{
    for (bool anonymous : {true, false}) {
        SCOPED_TRACE(anonymous);
        GradingRig rig;
        auto q = record(Q::POLL_QUESTION_SA, {{"red", 3}, {"blue", 1}});
        if (anonymous)
            q->m_isAnonymous = true;
        else
            q->setQuestionState(clsQuestionResults::STATE_RUNNING);
        rig.view->handleQuestionData(q.get(), 0, false);
        LogCapture log(LogCapture::Typed);
        QSignalSpy counts(rig.view, &clsVellChartView::on_gradingChanged);
        rig.view->handleChangeAllGrades(clsVellBarData::SELECTION_CORRECT);
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("grading disabled")));
        EXPECT_FALSE(rig.bar("red")->isCorrect());
        EXPECT_EQ(counts.count(), 0);
        EXPECT_TRUE(GradingRig::uploads(*q).isEmpty());
    }
}

// This default differs from the one of marking all correct: time decides, not frequency. Blue wins
// with 1000 against 2000, although red has more responses.
TEST(ChartViewGrading, DefaultBestAnswerIsTheEarliestMarkedCorrect)
{
    GradingRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"red", 3}, {"blue", 1}});
    rig.view->handleQuestionData(q.get(), 0, false);
    rig.bar("red")->setSelection(clsVellBarData::SELECTION_CORRECT, clsVellBarData::PREFERRED_NOT);
    // Fixed times written after the selection keep the order independent of how fast the test
    // runs.
    rig.bar("red")->m_timeMarkedCorrect = 2000;
    rig.bar("blue")->setSelection(clsVellBarData::SELECTION_CORRECT, clsVellBarData::PREFERRED_NOT);
    rig.bar("blue")->m_timeMarkedCorrect = 1000;
    EXPECT_EQ(rig.view->getCorrectAnswersSortedByTimeMarkedCorrect(), (QStringList{"blue", "red"}));

    QSignalSpy counts(rig.view, &clsVellChartView::on_gradingChanged);
    emit rig.chart()->on_preferredCorrectNotSet();
    EXPECT_EQ(rig.bar("blue")->getPreferred(), clsVellBarData::PREFERRED_YES);
    EXPECT_EQ(rig.bar("red")->getPreferred(), clsVellBarData::PREFERRED_NOT);
    ASSERT_EQ(counts.count(), 1);
    EXPECT_EQ(counts.at(0), (QList<QVariant>{2, 2}));
    // Choosing a default reports the counts at once but queues no upload of its own.
    EXPECT_TRUE(GradingRig::uploads(*q).isEmpty()) << "the states travel with the next change";
}

// The instructor's answer "Paris" equals the student answer "Paris".
class ChartViewBestAnswer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        q = record(Q::POLL_QUESTION_SA, {{"Paris", 2}, {"Rome", 1}});
        q->m_shortAnswerCaseSensitivity = 1;
        // Paris is passed both as a correct answer and as the instructor's own answer, which gives
        // the chart two rows with the same text.
        q->updateGradeInfoFromServerForResumedClass(true, {QStringLiteral("Paris")}, {QStringLiteral("Paris")});
        rig.view->handleQuestionData(q.get(), 0, false);
        other = rig.chart()->getOtherBarData();
        student = rig.bar("Paris");
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests may use both
        // pointers unchecked.
        ASSERT_NE(other, nullptr);
        ASSERT_NE(student, nullptr);
        // Looking up the label must find the student's row. If it gave the instructor's row, each
        // test would compare a bar with itself.
        ASSERT_NE(other, student);
    }

    // Declared before q, so the question is destroyed first and the rig last, the same order as in
    // the plain tests, where q follows rig.
    GradingRig rig;
    std::unique_ptr<clsQuestionResults> q;
    // Both pointers refer to bars held by the chart. The fixture does not own them and must not
    // delete them.
    clsVellBarData *other = nullptr;
    clsVellBarData *student = nullptr;
};

TEST_F(ChartViewBestAnswer, InstructorAnswerKeepsTheMarkOverAnIdenticalStudentAnswer)
{
    other->setSelection(clsVellBarData::SELECTION_CORRECT, clsVellBarData::PREFERRED_NOT);
    student->setSelection(clsVellBarData::SELECTION_CORRECT, clsVellBarData::PREFERRED_YES);
    QSignalSpy counts(rig.view, &clsVellChartView::on_gradingChanged);
    // This test and the next differ in the second argument. With the instructor's bar named here,
    // the mark goes back to it without counts or an upload; with nullptr the same end state queues
    // one.
    emit rig.chart()->on_preferredChanged(student, other);
    EXPECT_EQ(other->getPreferred(), clsVellBarData::PREFERRED_YES);
    EXPECT_EQ(student->getPreferred(), clsVellBarData::PREFERRED_NOT);
    EXPECT_EQ(counts.count(), 0);
    EXPECT_TRUE(GradingRig::uploads(*q).isEmpty());
}

TEST_F(ChartViewBestAnswer, IdenticalStudentAnswerHandsTheMarkToTheInstructorAnswer)
{
    other->setSelection(clsVellBarData::SELECTION_CORRECT, clsVellBarData::PREFERRED_NOT);
    student->setSelection(clsVellBarData::SELECTION_CORRECT, clsVellBarData::PREFERRED_YES);
    emit rig.chart()->on_preferredChanged(student, nullptr);
    EXPECT_EQ(other->getPreferred(), clsVellBarData::PREFERRED_YES);
    EXPECT_EQ(student->getPreferred(), clsVellBarData::PREFERRED_NOT);
    ASSERT_EQ(GradingRig::uploads(*q).size(), 1);
    const clsQuestionGradeSynchronizer *upload = GradingRig::uploads(*q).at(0);
    EXPECT_TRUE(upload->m_isOther);
    EXPECT_TRUE(upload->m_isOtherCorrect);
    EXPECT_EQ(upload->m_otherAnswer, QStringLiteral("Paris"));
    // The student's row lost the mark, so its Paris is not listed as a trigger. The upload carries
    // the instructor's answer alone.
    EXPECT_TRUE(upload->m_triggerAnswerList.isEmpty());
}

TEST(ChartViewGrading, InstructorAnswerTypedOnTheOtherRowIsUploaded)
{
    GradingRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
    rig.view->handleQuestionData(q.get(), 0, false);
    clsVellBarData *other = rig.chart()->getOtherBarData();
    ASSERT_NE(other, nullptr);
    // The signal carries the bar and not the text, so the label has to be in place before it is
    // emitted.
    other->m_label = QStringLiteral("lyon");
    emit rig.chart()->on_editTextChanged(other);
    ASSERT_EQ(GradingRig::uploads(*q).size(), 1);
    EXPECT_EQ(GradingRig::uploads(*q).at(0)->m_otherAnswer, QStringLiteral("lyon"));
    EXPECT_TRUE(GradingRig::uploads(*q).at(0)->m_isOther);
}

// Grading stays off only when both conditions meet, a target question and an instance other than
// 0. The other two cases change one condition each and must end enabled.
TEST(ChartViewGrading, PollStopEnablesGradingExceptForTargetsInOtherWindows)
{
    struct Case
    {
        int instance;
        int type;
        bool enabled;
    };
    for (const Case &c : {Case{0, Q::POLL_QUESTION_TARGET, true}, Case{1, Q::POLL_QUESTION_TARGET, false},
                          Case{1, Q::POLL_QUESTION_SA, true}}) {
        // Names the failing case by one number: instance 1 shows as 10 plus the question type.
        SCOPED_TRACE(c.instance * 10 + c.type);
        GradingRig rig(c.instance);
        auto q = record(c.type, {{"x", 1}});
        q->setQuestionState(clsQuestionResults::STATE_RUNNING);
        rig.view->handleQuestionData(q.get(), c.instance, false);
        // Grading has to be off while the poll runs, or the enabled cases would pass without the
        // stop doing anything.
        ASSERT_FALSE(rig.chart()->isGradingEnabled());
        // A running question refuses grading, so its state is closed before the view hears of the
        // stop.
        q->setQuestionState(clsQuestionResults::STATE_CLOSED);
        rig.view->handlePollQuestionStop(q->m_questionUuid);
        EXPECT_EQ(rig.chart()->isGradingEnabled(), c.enabled);
    }
}

TEST(ChartViewGrading, QuizAnswerKeyOnAVerticalChartIsWarnedAndApplied)
{
    // The rig and the question are both set up as a quiz, each through its own flag.
    GradingRig rig(0, true);
    auto q = record(Q::POLL_QUESTION_MC, {{"A", 1}});
    q->m_isQuiz = true;
    rig.view->handleQuestionData(q.get(), 0, false);
    LogCapture log(LogCapture::Typed);
    rig.view->handleAnswerKeyChangedForQuiz(QString(), QStringLiteral("B"));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("unsupported chart type")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("newAnswerKey")));
}

TEST(ChartViewGrading, RelaysOfTheMainChart)
{
    GradingRig rig;
    QSignalSpy add(rig.view, &clsVellChartView::on_addCorrectAnswerButtonClickedOnPollResults);
    QSignalSpy del(rig.view, &clsVellChartView::on_deleteCorrectAnswerButtonClickedOnPollResults);
    QSignalSpy quizOther(rig.view, &clsVellChartView::on_quizOtherCorrectBarClicked);
    QString seen;
    // A lambda and not a spy, because the receiver has to write its reply into the argument. It
    // keeps the incoming text first, so both directions can be checked.
    QObject::connect(rig.view, &clsVellChartView::on_editCorrectAnswerButtonClickedOnPollResults,
                     [&seen](QString &answer) {
                         seen = answer;
                         answer = QStringLiteral("edited");
                     });
    emit rig.chart()->on_addCorrectAnswerButtonClickedOnPollResults();
    emit rig.chart()->on_deleteCorrectAnswerButtonClickedOnPollResults();
    emit rig.chart()->on_quizOtherBarClicked();
    QString answer = QStringLiteral("paris");
    // The connections run directly, so the reply is in answer as soon as the emit returns. A copy
    // made anywhere along the relay would leave it at paris.
    emit rig.chart()->on_editCorrectAnswerButtonClickedOnPollResults(answer);
    EXPECT_EQ(add.count(), 1);
    EXPECT_EQ(del.count(), 1);
    EXPECT_EQ(quizOther.count(), 1);
    EXPECT_EQ(seen, QStringLiteral("paris"));
    EXPECT_EQ(answer, QStringLiteral("edited")) << "passed on by reference";
}
