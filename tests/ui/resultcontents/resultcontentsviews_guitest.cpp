// The result contents pane's view buttons, its relays between chart view and
// window, answer-key editing and the confidence rows.

#include <gtest/gtest.h>

#include "ResultContentsRig.h"
#include "api/clsVellClassInfo.h"
#include "config/clsSettings.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellPairedCounter.h"
#include "ui/customcontrols/clsVellQuizAnswerKey.h"

#include <QImage>
#include <QSignalSpy>

using namespace resultcontentstest;
using Q = clsQuestionTypes;
namespace K = VellChartKinds;

namespace {

clsSvgActionButton *button(const ResultContentsRig &rig, const char *name)
{
    return rig.child<clsSvgActionButton>(QString::fromLatin1(name));
}

QWidget *caseRow(const ResultContentsRig &rig)
{
    return rig.child<clsVellCustomCombo>(QStringLiteral("Case Sensitivity Selector"))->parentWidget();
}

QString labelText(const ResultContentsRig &rig, const QString &prefix)
{
    for (QLabel *label : rig.pane->findChildren<QLabel *>()) {
        if (label->isVisibleTo(rig.pane) && label->text().startsWith(prefix))
            return label->text();
    }
    return QString();
}

} // namespace

TEST(ResultContentsViews, WordCloudAndBarGraphClicksOnClosedShortAnswer)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}, {"rome", 1}});
    rate(*q, 1, 1);
    rig.pane->handleQuestionData(q.get(), 0, false);
    clsSvgActionButton *barGraph = button(rig, "Responses");
    clsSvgActionButton *wordCloud = button(rig, "Word Duruv");
    ASSERT_TRUE(barGraph->isActive());
    ASSERT_FALSE(wordCloud->isActive());
    ASSERT_TRUE(caseRow(rig)->isVisibleTo(rig.pane));

    wordCloud->click();
    EXPECT_EQ(rig.pane->chartView()->chartDisplayed(), K::CHART_WORD_CLOUD);
    EXPECT_TRUE(wordCloud->isActive());
    EXPECT_FALSE(barGraph->isActive());
    EXPECT_FALSE(caseRow(rig)->isVisibleTo(rig.pane));
    EXPECT_FALSE(button(rig, "Confidence Details")->isVisibleTo(rig.pane));

    {
        LogCapture log;
        wordCloud->click();
        EXPECT_TRUE(log.anyContains("ignoring, already active"));
        EXPECT_TRUE(wordCloud->isActive());
    }

    barGraph->click();
    EXPECT_EQ(rig.pane->chartView()->chartDisplayed(), K::CHART_BAR);
    EXPECT_TRUE(barGraph->isActive());
    EXPECT_FALSE(wordCloud->isActive());
    EXPECT_TRUE(caseRow(rig)->isVisibleTo(rig.pane));
    EXPECT_TRUE(rig.child<clsVellCustomCombo>("Case Sensitivity Selector")->isEnabled());
    EXPECT_TRUE(button(rig, "Confidence Details")->isVisibleTo(rig.pane));
    // Shown within its details row, which stays hidden.
    EXPECT_FALSE(button(rig, "Confidence Question")->isHidden());
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsViews, ViewSwitchIconsKeepTheirSquareShape)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
    rig.pane->handleQuestionData(q.get(), 0, false);
    // The shown bar graph button draws its active picture, a blue square,
    // centred in its wider button: the ends stay clear of it.
    clsSvgActionButton *barGraph = button(rig, "Responses");
    ASSERT_TRUE(barGraph->isActive());
    const QImage image = barGraph->grab().toImage();
    ASSERT_GT(image.width(), 2 * image.height());
    const auto blue = [&](int x) {
        const QColor c = image.pixelColor(x, image.height() / 2);
        return c.alpha() > 128 && c.blue() > 150 && c.red() < 100;
    };
    EXPECT_TRUE(blue(image.width() / 2 - image.height() / 2 + 2));
    EXPECT_FALSE(blue(2));
    EXPECT_FALSE(blue(image.width() - 3));
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsViews, CaseSensitivityBoxLooksDisabledUntilTheQuestionCloses)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
    q->setQuestionState(clsQuestionResults::STATE_RUNNING);
    rig.pane->handleQuestionData(q.get(), 0, false);
    auto *box = rig.child<clsVellCustomCombo>("Case Sensitivity Selector");
    ASSERT_TRUE(box->isVisibleTo(rig.pane));
    const auto hasInk = [box] {
        const QImage image = box->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 110)
                    return true;
        return false;
    };
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(hasInk()) << "its text and chevron are drawn as if it could be used";

    q->setQuestionState(clsQuestionResults::STATE_CLOSED);
    rig.pane->handleQuestionData(q.get(), 0, false);
    EXPECT_TRUE(box->isEnabled());
    EXPECT_TRUE(hasInk());
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsViews, MultipleAnswerTabsRefillShownDataTable)
{
    AccessibilitySwitch accessibility(true);
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_MA, {{"A", 2}, {"B", 1}}, 3, {{"AB", 2}, {"B", 1}});
    rig.pane->handleQuestionData(q.get(), 0, false);
    clsSvgActionButton *overview = button(rig, "Overview");
    clsSvgActionButton *individual = button(rig, "Individual Responses");
    ASSERT_TRUE(overview->isVisibleTo(rig.pane));
    ASSERT_TRUE(overview->isActive());

    // The table of the overview lists the option bars.
    QMetaObject::invokeMethod(rig.pane, "handleViewDataTableToggle");
    ASSERT_TRUE(rig.pane->isShowingDataTable());
    const int overviewRows = rig.pane->dataTable()->rowCount();

    individual->click();
    EXPECT_TRUE(individual->isActive());
    EXPECT_FALSE(overview->isActive());
    EXPECT_EQ(rig.pane->chartView()->chartDisplayed(), K::CHART_MULTIPLE_ANSWER);
    const clsVellBarChart *responses = rig.pane->chartView()->maResponsesChart();
    ASSERT_EQ(rig.pane->dataTable()->rowCount(), responses->getBarCount(false));
    EXPECT_NE(rig.pane->dataTable()->rowCount(), overviewRows);

    overview->click();
    EXPECT_TRUE(overview->isActive());
    EXPECT_EQ(rig.pane->dataTable()->rowCount(), overviewRows);
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsViews, PreAuthoredQuizButtonsAndAnswerKey)
{
    ResultContentsRig rig(PaneKind::PreAuthoredQuiz);
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}});
    q->m_isQuiz = true;
    rig.pane->handleQuestionData(q.get(), 0, false);
    // The chart view's word-cloud report is ignored here.
    emit rig.pane->chartView()->on_wordDuruvEnabled(true, true, false);
    EXPECT_FALSE(button(rig, "Responses")->isVisibleTo(rig.pane));
    EXPECT_FALSE(button(rig, "Word Duruv")->isVisibleTo(rig.pane));

    clsSvgActionButton *feedback = button(rig, "Quiz Feedback");
    clsSvgActionButton *answerKey = button(rig, "Quiz Answer Key");
    clsSvgActionButton *responses = button(rig, "Quiz Responses");
    feedback->click();
    EXPECT_EQ(rig.pane->chartView()->chartDisplayed(), K::CHART_QUIZ_FEEDBACK);
    EXPECT_TRUE(feedback->isActive());
    EXPECT_FALSE(answerKey->isActive());
    EXPECT_FALSE(responses->isActive());
    answerKey->click();
    EXPECT_EQ(rig.pane->chartView()->chartDisplayed(), K::CHART_QUIZ_ANSWER_KEY);
    EXPECT_TRUE(answerKey->isActive());
    EXPECT_FALSE(feedback->isActive());

    // Marking "other" correct on the chart clears the typed answer key.
    rig.pane->quizAnswerKey()->setCorrectAnswerText(QStringLiteral("paris"));
    emit rig.pane->chartView()->on_quizOtherCorrectBarClicked();
    EXPECT_TRUE(rig.pane->quizAnswerKey()->getCorrectAnswerText().isEmpty());

    // Unmarking the last correct bar of a quiz question switches sharing off.
    const int before = rig.window.shareTurnedOff;
    emit rig.pane->chartView()->on_gradingChanged(2, 1);
    EXPECT_EQ(rig.window.shareTurnedOff, before);
    emit rig.pane->chartView()->on_gradingChanged(2, 0);
    EXPECT_EQ(rig.window.shareTurnedOff, before + 1);
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsViews, PollAnswerEditorButtonsAndConfirmations)
{
    ResultContentsRig rig;
    RecordingPollAnswerEdit editor;
    rig.pane->setCorrectAnswerEditorViewForPoll(&editor);
    QSignalSpy added(rig.pane, &clsResultContents::on_addCorrectAnswerButtonClickedOnPollResults);
    QSignalSpy edited(rig.pane, &clsResultContents::on_editCorrectAnswerButtonClickedOnPollResults);
    QSignalSpy deleted(rig.pane, &clsResultContents::on_deleteCorrectAnswerButtonClickedOnPollResults);

    editor.setAnswerText(QStringLiteral("old"));
    emit rig.pane->chartView()->on_addCorrectAnswerButtonClickedOnPollResults();
    EXPECT_EQ(editor.loaded.last(), QString());
    EXPECT_EQ(added.count(), 1);
    QString answer = QStringLiteral("42");
    emit rig.pane->chartView()->on_editCorrectAnswerButtonClickedOnPollResults(answer);
    EXPECT_EQ(editor.loaded.last(), "42");
    EXPECT_EQ(edited.count(), 1);
    emit rig.pane->chartView()->on_deleteCorrectAnswerButtonClickedOnPollResults();
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_EQ(editor.loaded.last(), "42");

    // Only a grading upload the cloud accepted (status 4) finishes the save.
    QSignalSpy saved(&editor, &clsVellPollAnswerEdit::answerSaved);
    emit rig.pane->chartView()->on_gradingApiReqConfirmed(3);
    EXPECT_EQ(saved.count(), 0);
    emit rig.pane->chartView()->on_gradingApiReqConfirmed(4);
    EXPECT_EQ(saved.count(), 1);

    // Quiz panes leave the editor alone.
    ResultContentsRig quiz(PaneKind::ClassicQuiz);
    quiz.pane->setCorrectAnswerEditorViewForPoll(&editor);
    emit quiz.pane->chartView()->on_gradingApiReqConfirmed(4);
    EXPECT_EQ(saved.count(), 1);
}

TEST(ResultContentsViews, RelaysToTheWindow)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_TARGET, {});
    QList<clsQuestionResults *> target;
    QObject::connect(rig.pane, &clsResultContents::on_targetQuestionStart,
                     [&target](clsQuestionResults *question) { target << question; });
    QSignalSpy accordion(rig.pane, &clsResultContents::on_changedAccordionResponseVisibility);
    emit rig.pane->chartView()->on_targetQuestionStart(q.get());
    emit rig.pane->chartView()->on_changedAccordionResponseVisibility(true, 3, 40);
    EXPECT_EQ(target, (QList<clsQuestionResults *>{q.get()}));
    ASSERT_EQ(accordion.count(), 1);
    EXPECT_EQ(accordion.at(0), (QList<QVariant>{true, 3, 40}));
    EXPECT_EQ(rig.pane->getInstance(), 0);
    EXPECT_EQ(rig.pane->chartView()->getInstance(), 0);

    ResultContentsRig compare(PaneKind::Results, 2);
    EXPECT_EQ(compare.pane->chartView()->getInstance(), 2);
}

TEST(ResultContentsViews, TargetCountersFollowGrading)
{
    ResultContentsRig rig;
    auto q = chartviewtest::targetRecord();
    QSignalSpy graded(rig.pane, &clsResultContents::on_questionGradedChanged);
    rig.pane->handleQuestionData(q.get(), 0, false);
    auto counters = rig.pane->findChildren<clsVellPairedCounter *>();
    ASSERT_EQ(counters.size(), 2);
    EXPECT_TRUE(counters[0]->isVisibleTo(rig.pane));
    EXPECT_FALSE(counters[1]->isVisibleTo(rig.pane));
    EXPECT_EQ(counters[0]->getResponseType(), Q::POLL_RESPONSE_UNGRADED);
    ASSERT_GE(graded.count(), 1);
    EXPECT_EQ(graded.last().at(0).toBool(), false);

    emit rig.pane->chartView()->on_gradedChange(true, 3, 0, false);
    EXPECT_TRUE(counters[1]->isVisibleTo(rig.pane));
    EXPECT_EQ(counters[0]->getResponseType(), Q::POLL_RESPONSE_CORRECT);
    EXPECT_EQ(graded.last(), (QList<QVariant>{true, 3, 0}));
    emit rig.pane->chartView()->on_updatedCounts(4, 2);
    EXPECT_EQ(counters[0]->getCount(), 4);
    EXPECT_EQ(counters[1]->getCount(), 2);

    q->m_isAnonymous = true;
    emit rig.pane->chartView()->on_gradedChange(false, 3, 0, false);
    EXPECT_FALSE(counters[1]->isVisibleTo(rig.pane));
    EXPECT_EQ(counters[0]->getResponseType(), Q::POLL_RESPONSE_ANONYMOUS);
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsConfidence, RowsFollowQuestionState)
{
    ResultContentsRig rig;
    struct Case
    {
        int state;
        int confident;
        int notConfident;
        QString value;
    };
    const QList<Case> cases{
        {clsQuestionResults::STATE_CLOSED, 2, 1, "67%"},  {clsQuestionResults::STATE_CLOSED, 1, 7, "13%"},
        {clsQuestionResults::STATE_CLOSED, 1, 1, "50%"},  {clsQuestionResults::STATE_CLOSED, 0, 0, "0%"},
        {clsQuestionResults::STATE_RUNNING, 2, 1, "3/4"},
    };
    for (const Case &c : cases) {
        auto q = record(Q::POLL_QUESTION_MC, {{"A", 4}});
        rate(*q, c.confident, c.notConfident);
        q->setQuestionState(c.state);
        rig.pane->handleQuestionData(q.get(), 0, true);
        EXPECT_FALSE(labelText(rig, c.value).isEmpty()) << c.value.toStdString();
        rig.pane->setQuestionResultsToNull(q.get());
    }

    // Running without respondents reads 0/0 whatever was rated.
    auto running = record(Q::POLL_QUESTION_MC, {});
    rate(*running, 2, 0);
    running->m_pollingResults->m_answerBody.count = 0;
    running->setQuestionState(clsQuestionResults::STATE_RUNNING);
    rig.pane->handleQuestionData(running.get(), 0, true);
    EXPECT_EQ(labelText(rig, "0/0"), "0/0");
    EXPECT_EQ(labelText(rig, " responses"), " responses include confidence rating");

    // The grace period shows the question's seconds left.
    running->setQuestionState(clsQuestionResults::STATE_STOP_REQUESTED);
    running->m_confidenceCountdown = 3;
    rig.pane->handleQuestionData(running.get(), 0, true);
    EXPECT_EQ(labelText(rig, "Confidence results"), "Confidence results in 3s ...");
    EXPECT_TRUE(labelText(rig, "0/0").isEmpty());

    // Deleted: neither row.
    running->setQuestionState(clsQuestionResults::STATE_DELETED);
    rig.pane->handleQuestionData(running.get(), 0, true);
    EXPECT_TRUE(labelText(rig, "Confidence results").isEmpty());
    EXPECT_FALSE(button(rig, "Confidence Details")->isVisibleTo(rig.pane));
    rig.pane->setQuestionResultsToNull(running.get());
}

TEST(ResultContentsConfidence, DetailsViewAndBack)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_MC, {{"A", 10}});
    rate(*q, 6, 2);
    rig.pane->handleQuestionData(q.get(), 0, false);
    ASSERT_EQ(labelText(rig, "75%"), "75%");

    button(rig, "Confidence Details")->click();
    EXPECT_EQ(rig.pane->chartView()->chartDisplayed(), K::CHART_CONFIDENCE);
    EXPECT_EQ(labelText(rig, "2 "), "2 students did not answer");
    EXPECT_TRUE(button(rig, "Confidence Question")->isVisibleTo(rig.pane));
    EXPECT_FALSE(button(rig, "Confidence Details")->isVisibleTo(rig.pane));
    EXPECT_FALSE(caseRow(rig)->isVisibleTo(rig.pane));

    button(rig, "Confidence Question")->click();
    EXPECT_EQ(rig.pane->chartView()->chartDisplayed(), K::CHART_BAR);
    EXPECT_EQ(labelText(rig, "75%"), "75%");
    EXPECT_EQ(labelText(rig, " are"), " are confident or very confident");
    EXPECT_TRUE(labelText(rig, "2 ").isEmpty());
    EXPECT_TRUE(button(rig, "Confidence Details")->isVisibleTo(rig.pane));
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsConfidence, EventCourseWordsAndTargetReturn)
{
    struct EventCourse
    {
        EventCourse() { clsVellClassInfo::isCourseTypeEventStatic = true; }
        ~EventCourse() { clsVellClassInfo::isCourseTypeEventStatic = saved; }
        bool saved = clsVellClassInfo::isCourseTypeEventStatic;
        clsVellClassInfo classInfo;
    } eventCourse;
    ResultContentsRig rig;

    auto q = chartviewtest::targetRecord();
    q->m_pollingResults->m_answerBody.count = 4;
    rate(*q, 2, 1);
    rig.pane->handleQuestionData(q.get(), 0, false);
    button(rig, "Confidence Details")->click();
    EXPECT_EQ(labelText(rig, "1 "), "1 participant did not answer");
    button(rig, "Confidence Question")->click();
    EXPECT_EQ(rig.pane->chartView()->chartDisplayed(), K::CHART_TARGET);
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsConfidence, WordCloudViewHidesDetailsButton)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_SA, {{"paris", 2}, {"rome", 1}});
    rate(*q, 2, 1);
    rig.pane->handleQuestionData(q.get(), 0, false);
    ASSERT_TRUE(button(rig, "Confidence Details")->isVisibleTo(rig.pane));

    button(rig, "Word Duruv")->click();
    rig.pane->handleCurrentQuestionData();
    EXPECT_EQ(labelText(rig, "67%"), "67%");
    EXPECT_FALSE(button(rig, "Confidence Details")->isVisibleTo(rig.pane));

    button(rig, "Responses")->click();
    rig.pane->handleCurrentQuestionData();
    EXPECT_TRUE(button(rig, "Confidence Details")->isVisibleTo(rig.pane));
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsViews, MultipleAnswerTooltipOncePerUserFromTheMainWindow)
{
    const QString key = clsResultContents::SETTING_RESPONSES_TOOLTIP_SHOWN;
    clsSettings settings;
    settings.setDirectValue(key, false);

    ResultContentsRig compare(PaneKind::Results, 1);
    auto other = record(Q::POLL_QUESTION_MA, {{"A", 1}}, 1, {{"A", 1}}, 6);
    compare.pane->handleQuestionData(other.get(), 1, false);
    emit compare.pane->chartView()->on_gradedChange(true, 6, 1, false);
    EXPECT_EQ(button(compare, "Individual Responses")->tooltipWindow(), nullptr);
    EXPECT_FALSE(settings.getDirectValue(key, false).toBool());
    compare.pane->setQuestionResultsToNull(other.get());

    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_MA, {{"A", 1}}, 1, {{"A", 1}});
    rig.pane->handleQuestionData(q.get(), 0, false);
    clsSvgActionButton *individual = button(rig, "Individual Responses");
    // A grading change begun in a compare window offers nothing.
    emit rig.pane->chartView()->on_gradedChange(true, 3, 1, false);
    EXPECT_EQ(individual->tooltipWindow(), nullptr);

    emit rig.pane->chartView()->on_gradedChange(true, 3, 0, false);
    EXPECT_NE(individual->tooltipWindow(), nullptr);
    EXPECT_TRUE(individual->customTooltip().isEmpty());
    EXPECT_TRUE(settings.getDirectValue(key, false).toBool());
    individual->handleKillTooltip();

    emit rig.pane->chartView()->on_gradedChange(true, 3, 0, false);
    EXPECT_EQ(individual->tooltipWindow(), nullptr);
    rig.pane->setQuestionResultsToNull(q.get());
}

TEST(ResultContentsConfidence, OwnCountdownStepsDownToZero)
{
    ResultContentsRig rig;
    auto q = record(Q::POLL_QUESTION_MC, {{"A", 3}});
    rate(*q, 2, 1);
    rig.pane->handleQuestionData(q.get(), 0, false);
    ASSERT_EQ(rig.pane->confidenceCountdown(), 5);
    rig.pane->setConfidenceCountdownInterval(1);
    QMetaObject::invokeMethod(rig.pane, "handleConfidenceCountdownTimedout");
    EXPECT_EQ(labelText(rig, "Confidence results"), "Confidence results in 5s ...");
    EXPECT_FALSE(button(rig, "Confidence Details")->isVisibleTo(rig.pane));
    ASSERT_TRUE(waitUntil([&] { return rig.pane->confidenceCountdown() == 0; }));
    // The call at 0 ends the run and leaves the last text.
    QCoreApplication::processEvents();
    EXPECT_EQ(labelText(rig, "Confidence results"), "Confidence results in 1s ...");
    EXPECT_EQ(rig.pane->confidenceCountdown(), 0);
    rig.pane->setQuestionResultsToNull(q.get());
}
