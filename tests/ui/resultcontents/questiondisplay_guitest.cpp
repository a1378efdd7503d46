// Putting a question into the result contents pane: which header widgets each
// pane kind shows per question type, when a same-question update redraws,
// the target counters, the answer panels' texts and the graded badge.

#include <gtest/gtest.h>

#include "ResultContentsRig.h"
#include "data/clsVellTargetGradingArea.h"
#include "support/LogCapture.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellPairedCounter.h"
#include "ui/customcontrols/clsVellQuizAnswerKey.h"
#include "ui/customcontrols/clsVellQuizFeedbackBase.h"
#include "ui/customcontrols/clsVellSeparator.h"

#include <QSignalSpy>

#include <functional>

using namespace resultcontentstest;
using Q = clsQuestionTypes;
using S = clsQuestionResults;

namespace {

// Log text that the tests take as proof of a full redraw. The space after the equals sign is part
// of the match, so a change to the logged wording breaks these checks.
const char *const kFullRedraw = "skipTitleUpdate= false";

// Trace names of the pane kinds, in enum order.
const char *const kPaneKindNames[] = {"results", "quiz", "pre-authored"};

// Looks the button up by accessible name, not object name, and gives null if the pane has none.
clsSvgActionButton *namedButton(const ResultContentsRig &rig, const char *name)
{
    return rig.child<clsSvgActionButton>(QString::fromLatin1(name));
}

// The visible view buttons, separators ("sepA" after the answer key, "sepB"
// before the word cloud) and target counters, in header order.
QStringList visibleHeader(const ResultContentsRig &rig)
{
    QStringList names;
    // Only direct children count, which keeps out widgets nested deeper in the pane. They come in
    // child order, so the index alone tells separator A from B and the first counter from the
    // second.
    const auto separators = rig.pane->findChildren<clsVellSeparator *>(QString(), Qt::FindDirectChildrenOnly);
    const auto counters = rig.pane->findChildren<clsVellPairedCounter *>(QString(), Qt::FindDirectChildrenOnly);
    // isVisibleTo() asks about visibility relative to the pane, so the answer does not depend on
    // the window being on screen. The null test covers names that have no button.
    const auto shown = [&](QWidget *w) { return w && w->isVisibleTo(rig.pane); };
    const auto add = [&](const char *name) {
        if (shown(namedButton(rig, name)))
            names << QString::fromLatin1(name);
    };
    add("Responses");
    add("Overview");
    add("Quiz Answer Key");
    // The size check guards the index and also drops both separator names if the pane does not
    // have exactly two, which makes the expectations that list one fail.
    if (separators.size() == 2 && shown(separators[0]))
        names << QStringLiteral("sepA");
    add("Quiz Responses");
    if (separators.size() == 2 && shown(separators[1]))
        names << QStringLiteral("sepB");
    add("Word Duruv");
    add("Individual Responses");
    add("Quiz Feedback");
    // Counters are numbered from 1, so the widget at index 0 is reported as counter1.
    for (int i = 0; i < counters.size(); ++i) {
        if (shown(counters[i]))
            names << QStringLiteral("counter%1").arg(i + 1);
    }
    return names;
}

// Every legend label of the pane that is visible but belongs to no visible counter.
int strayLegends(const ResultContentsRig &rig)
{
    int visibleCounters = 0;
    for (auto *counter : rig.pane->findChildren<clsVellPairedCounter *>(QString(), Qt::FindDirectChildrenOnly))
        visibleCounters += counter->isVisibleTo(rig.pane) ? 1 : 0;
    // Legends carry no name, so they are recognised by being aligned to exactly the right and
    // bottom. Another direct child label with that alignment would be counted as well.
    int visibleLegends = 0;
    for (QLabel *label : rig.pane->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->alignment() == (Qt::AlignRight | Qt::AlignBottom) && label->isVisibleTo(rig.pane))
            ++visibleLegends;
    }
    // Zero means one visible legend for each visible counter. A positive result is a legend left
    // behind, a negative one a counter without its legend; with one of each too many the two would
    // cancel out.
    return visibleLegends - visibleCounters;
}

// Relies on the title being the first label among the pane's direct children. Inserting a label
// ahead of it changes what is read here, and first() needs at least one label.
QLabel *titleLabel(const ResultContentsRig &rig)
{
    return rig.pane->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly).first();
}

// The subtitle is picked out by its maximum width, so no earlier label may share that limit. Gives
// null when none has it.
QLabel *subtitleLabel(const ResultContentsRig &rig)
{
    for (QLabel *label : rig.pane->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->maximumWidth() == clsResultContents::LABEL_CAPTION_MAXWIDTH)
            return label;
    }
    return nullptr;
}

// Replaces the whole list of other correct answers with this one text. The answer key and the poll
// answer editor are expected to show it.
void setOtherAnswer(clsQuestionResults &question, const QString &text)
{
    question.m_pollingResults->m_grade.m_correctAnswerOtherResponse = QStringList{text};
}

} // namespace

TEST(QuestionDisplay, HeaderWidgetsByPaneKindAndType)
{
    // The expected names must stand in the order in which visibleHeader() adds them, because both
    // lists are joined and compared as text.
    struct Case
    {
        PaneKind kind;
        int type;
        QStringList shown;
    };
    const QList<Case> cases{
        {PaneKind::Results, Q::POLL_QUESTION_MC, {}},
        {PaneKind::Results, Q::POLL_QUESTION_NUMERIC, {}},
        {PaneKind::Results, Q::POLL_QUESTION_SA, {"Responses", "sepB", "Word Duruv"}},
        {PaneKind::Results, Q::POLL_QUESTION_LA, {}},
        {PaneKind::Results, Q::POLL_QUESTION_TARGET, {"counter1"}},
        {PaneKind::Results, Q::POLL_QUESTION_MA, {"Overview", "sepB", "Individual Responses"}},
        {PaneKind::Results, Q::POLL_QUESTION_GROUP_MC, {}},
        {PaneKind::Results, Q::POLL_QUESTION_STEM, {}},
        // A classic quiz pane shows what a results pane shows.
        {PaneKind::ClassicQuiz, Q::POLL_QUESTION_SA, {"Responses", "sepB", "Word Duruv"}},
        {PaneKind::ClassicQuiz, Q::POLL_QUESTION_MA, {"Overview", "sepB", "Individual Responses"}},
        {PaneKind::ClassicQuiz, Q::POLL_QUESTION_TARGET, {"counter1"}},
        {PaneKind::ClassicQuiz, Q::POLL_QUESTION_NUMERIC, {}},
        // Pre-authored: quiz buttons always, the answer key for typed answers.
        {PaneKind::PreAuthoredQuiz, Q::POLL_QUESTION_MC, {"Quiz Responses", "sepB", "Quiz Feedback"}},
        // Numeric and target charts report the word-cloud and individual-responses
        // groups hidden with their separator, which takes separator B away here too.
        {PaneKind::PreAuthoredQuiz,
         Q::POLL_QUESTION_NUMERIC,
         {"Quiz Answer Key", "sepA", "Quiz Responses", "Quiz Feedback"}},
        {PaneKind::PreAuthoredQuiz,
         Q::POLL_QUESTION_SA,
         {"Quiz Answer Key", "sepA", "Quiz Responses", "sepB", "Quiz Feedback"}},
        {PaneKind::PreAuthoredQuiz, Q::POLL_QUESTION_LA, {"Quiz Responses", "sepB", "Quiz Feedback"}},
        {PaneKind::PreAuthoredQuiz, Q::POLL_QUESTION_TARGET, {"Quiz Responses", "Quiz Feedback", "counter1"}},
        {PaneKind::PreAuthoredQuiz,
         Q::POLL_QUESTION_MA,
         {"Overview", "Quiz Responses", "sepB", "Individual Responses", "Quiz Feedback"}},
    };
    // Every case gets its own rig, so no widget state passes from one case to the next.
    for (const Case &c : cases) {
        const QString trace =
            QStringLiteral("%1 pane, type %2").arg(kPaneKindNames[static_cast<int>(c.kind)]).arg(c.type);
        SCOPED_TRACE(trace.toStdString());
        ResultContentsRig rig(c.kind);
        auto q = record(c.type, {{"A", 2}});
        // The record's quiz flag is set to agree with the pane kind; both quiz kinds count as
        // quiz.
        q->m_isQuiz = c.kind != PaneKind::Results;
        rig.pane->handleQuestionData(q.get(), 0, false);
        EXPECT_EQ(visibleHeader(rig).join(", "), c.shown.join(", "));
        // A hidden counter must take its legend with it, which the header list alone would not
        // show.
        EXPECT_EQ(strayLegends(rig), 0);

        // A following question of another type takes the widgets of the first away.
        auto mc = record(Q::POLL_QUESTION_MC, {{"B", 1}}, -1, {}, 4);
        mc->m_isQuiz = q->m_isQuiz;
        rig.pane->handleQuestionData(mc.get(), 0, false);
        // Only the pre-authored pane keeps its quiz buttons for multiple choice. The other two
        // must end with an empty header, whatever the first question had shown.
        const QStringList mcShown = c.kind == PaneKind::PreAuthoredQuiz
                                        ? QStringList{"Quiz Responses", "sepB", "Quiz Feedback"}
                                        : QStringList{};
        EXPECT_EQ(visibleHeader(rig).join(", "), mcShown.join(", "));
        EXPECT_EQ(strayLegends(rig), 0);
        // The records are declared after the rig and so destroyed before it. Without this call the
        // pane would still point to a deleted question when it is torn down.
        rig.pane->setQuestionResultsToNull(mc.get());
    }
}

TEST(QuestionDisplay, SameQuestionRedrawsOnlyOnADifference)
{
    struct Case
    {
        const char *name;
        PaneKind kind;
        int type;
        // Prepares the question before it is first shown.
        std::function<void(clsQuestionResults &)> prepare;
        // Makes the one difference after it was shown.
        std::function<void(ResultContentsRig &, clsQuestionResults &)> change;
        // Whether the pane redraws, and the line that says why.
        bool redraws;
        // A part of the expected log line. When it is empty only the redraw itself is checked, not
        // its stated reason.
        QString reason;
        // Looks at the widgets afterwards, because a logged redraw does not prove that they took
        // the right content.
        std::function<void(ResultContentsRig &, clsQuestionResults &)> check;
    };
    const auto nothing = [](clsQuestionResults &) {};
    // Some cases change the question and others tamper with a widget while the question stays the
    // same. The pane must therefore compare the question with what its widgets show at that
    // moment. In the first case the feedback text does change, but a results pane does not show
    // it, so no redraw may follow.
    const QList<Case> cases{
        {"nothing changed", PaneKind::Results, Q::POLL_QUESTION_MC, nothing,
         [](ResultContentsRig &, clsQuestionResults &q) { q.m_quizFeedback = QStringLiteral("not shown here"); }, false,
         "no change", [](ResultContentsRig &rig, clsQuestionResults &) { EXPECT_EQ(titleLabel(rig)->text(), "q"); }},
        {"quiz feedback panel", PaneKind::ClassicQuiz, Q::POLL_QUESTION_MC,
         [](clsQuestionResults &q) { q.m_quizFeedback = QStringLiteral("Well done"); },
         [](ResultContentsRig &rig, clsQuestionResults &) { rig.pane->quizFeedback()->setText("stale"); }, true,
         QString(),
         [](ResultContentsRig &rig, clsQuestionResults &) {
             // The text typed over the panel must give way to the question's own feedback.
             EXPECT_EQ(rig.pane->quizFeedback()->getText(), "Well done");
         }},
        {"quiz answer key", PaneKind::PreAuthoredQuiz, Q::POLL_QUESTION_SA,
         [](clsQuestionResults &q) { setOtherAnswer(q, QStringLiteral("paris")); },
         [](ResultContentsRig &rig, clsQuestionResults &) { rig.pane->quizAnswerKey()->setCorrectAnswerText("x"); },
         true, QString(),
         [](ResultContentsRig &rig, clsQuestionResults &) {
             // The stored answer must replace the x that was put into the key from outside.
             EXPECT_EQ(rig.pane->quizAnswerKey()->getCorrectAnswerText(), "paris");
         }},
        {"title", PaneKind::Results, Q::POLL_QUESTION_MC, nothing,
         [](ResultContentsRig &, clsQuestionResults &q) { q.m_caption = QStringLiteral("Renamed"); }, true,
         "content change, delete enable true state 4",
         [](ResultContentsRig &rig, clsQuestionResults &) { EXPECT_EQ(titleLabel(rig)->text(), "Renamed"); }},
        {"subtitle", PaneKind::Results, Q::POLL_QUESTION_MC, nothing,
         [](ResultContentsRig &, clsQuestionResults &q) { q.m_isAnonymous = true; }, true,
         "content change, delete enable",
         [](ResultContentsRig &rig, clsQuestionResults &) {
             // One flag affects two places, the badge and the subtitle; the expected log line
             // gives the content change as the reason.
             EXPECT_TRUE(namedButton(rig, "Anonymous")->isVisibleTo(rig.pane));
             // The two leading spaces belong to the subtitle text and are part of the match.
             EXPECT_TRUE(subtitleLabel(rig)->text().startsWith("  Anonymous, "));
         }},
        {"delete item", PaneKind::Results, Q::POLL_QUESTION_MC,
         [](clsQuestionResults &q) { q.setQuestionState(S::STATE_STOP_REQUESTED); },
         [](ResultContentsRig &, clsQuestionResults &q) { q.setQuestionState(S::STATE_CLOSED); }, true,
         "delete enable false new true",
         [](ResultContentsRig &rig, clsQuestionResults &) {
             // Closing the question is the only change here, and it must be enough to enable the
             // delete item.
             EXPECT_TRUE(rig.menuEnabled(clsResultContents::MENU_DELETE_QUESTION_KEY));
         }},
        {"anonymous badge", PaneKind::Results, Q::POLL_QUESTION_MC,
         [](clsQuestionResults &q) { q.m_isAnonymous = true; },
         [](ResultContentsRig &rig, clsQuestionResults &) { namedButton(rig, "Anonymous")->hide(); }, true,
         "anon changed false new true",
         [](ResultContentsRig &rig, clsQuestionResults &) {
             // The question was anonymous from the start and only the badge was hidden, so the
             // pane has to notice the badge's own state.
             EXPECT_TRUE(namedButton(rig, "Anonymous")->isVisibleTo(rig.pane));
         }},
        {"group badge", PaneKind::Results, Q::POLL_QUESTION_GROUP_MC, nothing,
         [](ResultContentsRig &rig, clsQuestionResults &) { namedButton(rig, "Group")->hide(); }, true,
         "group flag changed. Old false new  true",
         [](ResultContentsRig &rig, clsQuestionResults &) {
             // As with the anonymous badge, the hidden widget is the only difference; the question
             // itself was not touched.
             EXPECT_TRUE(namedButton(rig, "Group")->isVisibleTo(rig.pane));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ResultContentsRig rig(c.kind);
        auto q = record(c.type, {{"paris", 2}});
        q->m_isQuiz = c.kind != PaneKind::Results;
        // Must run before the first showing, so that its settings are already on display and
        // cannot count as the later difference.
        c.prepare(*q);
        rig.pane->handleQuestionData(q.get(), 0, false);
        // A waiting answer update could cause a redraw of its own and hide whether the tested
        // difference did.
        ASSERT_EQ(q->getAnswerUpdateCount(), 0);

        c.change(rig, *q);
        // Capture starts only after the first showing and the change, so log lines from those
        // steps cannot satisfy the checks.
        LogCapture log;
        rig.pane->handleQuestionData(q.get(), 0, false);
        EXPECT_EQ(log.anyContains(kFullRedraw), c.redraws);
        // Exactly one of the two paths must have been logged: either the full redraw or the line
        // saying that nothing changed.
        EXPECT_EQ(log.anyContains(QStringLiteral("no change")), !c.redraws);
        if (!c.reason.isEmpty()) {
            // On failure the captured lines are printed, which shows the reason the pane did give.
            EXPECT_TRUE(log.anyContains(c.reason)) << log.lines().join('\n').toStdString();
        }
        c.check(rig, *q);
        // The menu is rebuilt on every path.
        EXPECT_EQ(rig.menuKeys().value(0), clsResultContents::MENU_DELETE_QUESTION_KEY);
        // Detaches the question before the record is destroyed ahead of the rig.
        rig.pane->setQuestionResultsToNull(q.get());
    }
}

TEST(QuestionDisplay, SwitchLineNamesBothQuestionsAndForcingRedraws)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_MC, {{"A", 1}});
    {
        LogCapture log;
        rig.pane->handleQuestionData(q.get(), 0, false);
        // The cast to unsigned long long fits the %llx format on every platform, whatever the
        // width of quintptr.
        const auto address = static_cast<unsigned long long>(reinterpret_cast<quintptr>(q.get()));
        // The previous question is null and appears as six zeros, while the new address is
        // lower-case hex without padding.
        const QString expected = QString::asprintf("m_questionData 0x000000 = questionData 0x%llx", address);
        EXPECT_TRUE(log.anyContains(expected)) << log.lines().join('\n').toStdString();
    }
    LogCapture log;
    // The same question again, but forced: the redraw must happen although nothing differs, and no
    // switch line may be logged because the question did not change.
    rig.pane->handleQuestionData(q.get(), 5, true);
    EXPECT_TRUE(log.anyContains(kFullRedraw));
    EXPECT_FALSE(log.anyContains(QStringLiteral("m_questionData 0x")));
    rig.pane->setQuestionResultsToNull(q.get());

    // A null question changes nothing.
    rig.pane->handleQuestionData(nullptr, 0, true);
    // The pane was emptied before the null call, so it must still hold no question even though the
    // call was forced.
    EXPECT_EQ(rig.pane->questionData(), nullptr);
}

TEST(QuestionDisplay, TargetCountersOnTheQuietPathCarryTheTriggerInstance)
{
    ResultContentsRig rig;
    auto q = chartviewtest::targetRecord();
    // Attached before the first showing. The checks read only the last report, so earlier ones do
    // no harm.
    QSignalSpy graded(rig.pane, &clsResultContents::on_questionGradedChanged);
    rig.pane->handleQuestionData(q.get(), 0, false);
    const auto counters = rig.pane->findChildren<clsVellPairedCounter *>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(counters.size(), 2);
    // Before grading only the first counter is visible; the second appears once there are graded
    // clicks to split.
    ASSERT_FALSE(counters[1]->isVisibleTo(rig.pane));
    ASSERT_EQ(q->getAnswerUpdateCount(), 0);

    // Grading begun in compare window 2: nothing else changed, so the quiet
    // path alone applies the graded counters.
    clsVellTargetGradingArea area(&rig.window, QRect(0, 0, 10, 10));
    area.setAPIRect(QRectF(500, 500, 1, 1));
    q->updateTargetGradeInfoForResumedClass(&area);
    ASSERT_TRUE(q->hasGrading());
    // Both update counts are cleared so that a pending update cannot send the pane down the full
    // redraw path. The test is about the quiet one.
    q->m_answerUpdateCount = 0;
    q->m_confidenceRatingUpdateCount = 0;
    {
        LogCapture log;
        rig.pane->handleQuestionData(q.get(), 2, false);
        // An assertion, because the checks that follow say nothing about the quiet path if the
        // pane did not take it.
        ASSERT_TRUE(log.anyContains(QStringLiteral("no change")));
        EXPECT_FALSE(log.anyContains(kFullRedraw));
    }
    // The last value is the instance passed with the question just above, 2, and not the rig's own
    // instance number 0.
    EXPECT_EQ(graded.last(), (QList<QVariant>{true, 3, 2}));
    EXPECT_TRUE(namedButton(rig, "Graded")->isVisibleTo(rig.pane));
    EXPECT_TRUE(counters[1]->isVisibleTo(rig.pane));
    // Once graded, the first counter changes its meaning to correct clicks and the second takes
    // the remainder.
    EXPECT_EQ(counters[0]->getResponseType(), Q::POLL_RESPONSE_CORRECT);
    EXPECT_EQ(counters[0]->getCount(), 1) << "correct clicks";
    EXPECT_EQ(counters[1]->getCount(), 2) << "the other clicks";

    // Forcing always passes instance 0.
    rig.pane->handleCurrentQuestionData();
    // The 2 from the earlier call must not linger: this call takes no instance, and the report
    // carries 0.
    EXPECT_EQ(graded.last(), (QList<QVariant>{true, 3, 0}));

    // Anonymous: the first counter takes the anonymous legend.
    q->m_isAnonymous = true;
    rig.pane->handleQuestionData(q.get(), 0, true);
    // The question is still graded, so this also shows that the anonymous legend takes precedence
    // over the correct one.
    EXPECT_EQ(counters[0]->getResponseType(), Q::POLL_RESPONSE_ANONYMOUS);
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(QuestionDisplay, AnswerPanelsTakeTheShownQuestionsTexts)
{
    auto first = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
    first->m_quizFeedback = QStringLiteral("Nice");
    setOtherAnswer(*first, QStringLiteral("42"));
    // Has neither feedback nor another correct answer, so showing it after the first question
    // reveals texts that were not cleared.
    auto second = record(Q::POLL_QUESTION_SA, {{"rome", 1}}, -1, {}, 4);
    {
        // Results pane: the poll answer editor follows the shown question.
        ResultContentsRig rig;
        RecordingPollAnswerEdit editor;
        rig.pane->setCorrectAnswerEditorViewForPoll(&editor);
        rig.pane->handleQuestionData(first.get(), 0, false);
        EXPECT_EQ(editor.loaded, QStringList{"42"});
        rig.pane->handleQuestionData(second.get(), 0, false);
        // The second entry is an empty text that was actually loaded. Skipping the call for a
        // question without an answer would leave 42 in the editor.
        EXPECT_EQ(editor.loaded, (QStringList{"42", ""}));
        rig.pane->setQuestionResultsToNull(second.get());
    }
    {
        // Quiz panes leave an attached poll editor alone.
        ResultContentsRig rig(PaneKind::ClassicQuiz);
        RecordingPollAnswerEdit editor;
        rig.pane->setCorrectAnswerEditorViewForPoll(&editor);
        rig.pane->handleQuestionData(first.get(), 0, false);
        // Nothing may be loaded, not even an empty text; the recording editor would list that too.
        EXPECT_TRUE(editor.loaded.isEmpty());
        EXPECT_EQ(rig.pane->quizFeedback()->getText(), "Nice");
        rig.pane->setQuestionResultsToNull(first.get());
    }
    {
        ResultContentsRig rig(PaneKind::PreAuthoredQuiz);
        // The records are shared with the blocks above, where they were plain questions, so both
        // are marked as quiz questions before this pane shows them.
        first->m_isQuiz = second->m_isQuiz = true;
        rig.pane->handleQuestionData(first.get(), 0, false);
        EXPECT_EQ(rig.pane->quizFeedback()->getText(), "Nice");
        EXPECT_EQ(rig.pane->quizAnswerKey()->getCorrectAnswerText(), "42");
        rig.pane->handleQuestionData(second.get(), 0, false);
        // Switching must empty both panels, since the second question has nothing to put in place
        // of the old texts.
        EXPECT_TRUE(rig.pane->quizFeedback()->getText().isEmpty());
        EXPECT_TRUE(rig.pane->quizAnswerKey()->getCorrectAnswerText().isEmpty());
        rig.pane->setQuestionResultsToNull(second.get());
    }
}

TEST(QuestionDisplay, DeleteItemOnlyForClosedQuestions)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_MC, {});
    // The closed state comes last, so the item has to go from disabled to enabled while the same
    // question stays on show.
    const QList<QPair<int, bool>> cases{{S::STATE_LISTED, false},
                                        {S::STATE_RUNNING, false},
                                        {S::STATE_DELETED, false},
                                        {S::STATE_STOP_REQUESTED, false},
                                        {S::STATE_CLOSED, true}};
    for (const auto &c : cases) {
        q->setQuestionState(c.first);
        // Not forced: after the first pass the question is already shown, and the pane itself must
        // notice when a new state affects the delete item.
        rig.pane->handleQuestionData(q.get(), 0, false);
        EXPECT_EQ(rig.menuEnabled(clsResultContents::MENU_DELETE_QUESTION_KEY), c.second) << "state " << c.first;
    }
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(QuestionDisplay, GradedBadgeFollowsTheQuestionAndTheChartsReports)
{
    ResultContentsRig rig;
    QSignalSpy graded(rig.pane, &clsResultContents::on_questionGradedChanged);
    // Reported also while no question is shown.
    emit rig.pane->chartView()->on_gradedChange(true, 7, 1, true);
    ASSERT_EQ(graded.count(), 1);
    // Four values go into the chart's signal and three come out; the fourth is not passed on.
    EXPECT_EQ(graded.last(), (QList<QVariant>{true, 7, 1}));

    auto gradedMc = record(Q::POLL_QUESTION_MC, {{"A", 4}, {"B", 1}});
    gradedMc->updateGradeInfoFromServerForResumedClass(false, {QStringLiteral("A")}, {});
    // Makes sure that the record really is graded, as otherwise the badge checks would test
    // nothing.
    ASSERT_TRUE(gradedMc->hasGrading());
    auto plain = record(Q::POLL_QUESTION_MC, {{"C", 2}}, -1, {}, 4);
    // The badge is one widget that is shown and hidden throughout, so the pointer stays valid
    // across the question changes.
    clsSvgActionButton *badge = namedButton(rig, "Graded");

    rig.pane->handleQuestionData(gradedMc.get(), 0, false);
    EXPECT_TRUE(badge->isVisibleTo(rig.pane));
    rig.pane->handleQuestionData(plain.get(), 0, false);
    // The badge left by the graded question must disappear with the switch, without a report
    // emitted by the test.
    EXPECT_FALSE(badge->isVisibleTo(rig.pane));
    // The shown question has no grading of its own, so from here the chart's report alone turns
    // the badge on and then off.
    emit rig.pane->chartView()->on_gradedChange(true, 4, 0, false);
    EXPECT_TRUE(badge->isVisibleTo(rig.pane));
    emit rig.pane->chartView()->on_gradedChange(false, 4, 0, false);
    EXPECT_FALSE(badge->isVisibleTo(rig.pane));
    rig.pane->setQuestionResultsToNull(plain.get());
}

TEST(QuestionDisplay, SwitchingQuestionsResetsTheTableSortOnlyInAccessibilityMode)
{
    for (bool accessible : {true, false}) {
        SCOPED_TRACE(accessible ? "accessible" : "plain");
        // Created before the rig, so the pane is built in the chosen mode and is destroyed before
        // the switch is.
        AccessibilitySwitch accessibility(accessible);
        ResultContentsRig rig;
        auto first = record(Q::POLL_QUESTION_MC, {{"A", 4}, {"B", 1}});
        auto second = record(Q::POLL_QUESTION_MC, {{"C", 2}}, -1, {}, 4);
        rig.pane->handleQuestionData(first.get(), 0, false);
        // Column 2 descending differs in both respects from the reset state, column 0 ascending,
        // so a reset cannot go unnoticed.
        rig.pane->dataTable()->sortByColumn(2, Qt::DescendingOrder);

        // Same question: the sort stays.
        rig.pane->handleQuestionData(first.get(), 0, true);
        // Even a forced redraw keeps the sort, in both modes; only a change of question may reset
        // it.
        EXPECT_EQ(rig.pane->dataTable()->sortColumn(), 2);

        rig.pane->handleQuestionData(second.get(), 0, false);
        // In accessibility mode the second question starts from column 0 ascending. In plain mode
        // the user's choice of column 2 descending carries over.
        EXPECT_EQ(rig.pane->dataTable()->sortColumn(), accessible ? 0 : 2);
        EXPECT_EQ(rig.pane->dataTable()->sortOrder(), accessible ? Qt::AscendingOrder : Qt::DescendingOrder);
        rig.pane->setQuestionResultsToNull(second.get());
    }
}
