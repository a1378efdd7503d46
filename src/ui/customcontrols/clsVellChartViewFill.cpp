// Filling the charts of a question from its tallies, per question type.

#include "ui/customcontrols/clsVellChartView.h"

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsVellTargetViewer.h"
#include "ui/customcontrols/clsVellWordDuruv.h"
#include "util/AnswerBody.h"
#include "util/ConfidenceRatingSummaryBody.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QChar>

namespace {

// The bar letter "A".."E" of a multiple-choice bucket label; a null QChar
// when the label does not begin with a letter a-e.
QChar chartViewOptionLetter(const QString &label)
{
    // QString::at needs a valid index, so an empty label has to leave before the first character
    // is read.
    if (label.isEmpty())
        return QChar();
    // Only the first character counts and case does not: "b", "B" and "Bread" all lead to bar B,
    // while "F" or "3" gives the null QChar.
    const QChar first = label.at(0).toLower();
    if (first.unicode() > 0xFF || first < QLatin1Char('a') || first > QLatin1Char('e'))
        return QChar();
    return first.toUpper();
}

} // namespace

void clsVellChartView::updateChart(int instance, MA_RESPONSE_t request)
{
    if (!m_question) {
        qCCritical(qxCategory) << "updateChart"
                               << "unexpected null";
        return;
    }
    // Held as a plain int so that a value outside the known types still reaches the default branch
    // and can be logged as a number.
    const int type = m_question->m_questionType;
    // In every supported branch the display type goes out before the fill. The confidence chart
    // comes after the main chart and has its own quiz check, so it need not be repeated here.
    switch (type) {
    case clsQuestionTypes::POLL_QUESTION_MC:
        emit on_chartTypeDisplayed(VellChartKinds::DISPLAY_VERTICAL);
        updateChartMC(instance);
        updateChartConfidence(instance);
        break;
    case clsQuestionTypes::POLL_QUESTION_NUMERIC:
        emit on_chartTypeDisplayed(VellChartKinds::DISPLAY_HORIZONTAL);
        updateChartNumeric(instance);
        updateChartConfidence(instance);
        break;
    case clsQuestionTypes::POLL_QUESTION_SA:
        emit on_chartTypeDisplayed(VellChartKinds::DISPLAY_HORIZONTAL);
        updateChartShortAnswer(instance);
        updateChartConfidence(instance);
        break;
    case clsQuestionTypes::POLL_QUESTION_TARGET:
        emit on_chartTypeDisplayed(VellChartKinds::DISPLAY_TARGET);
        updateChartTarget(instance);
        updateChartConfidence(instance);
        break;
    case clsQuestionTypes::POLL_QUESTION_MA:
        // The request matters in this branch alone. The two body requests refill a single chart,
        // which lets one body be refreshed without rebuilding the overview above it.
        switch (request) {
        case MA_RESPONSE_GRADED_OVERVIEW:
            emit on_chartTypeDisplayed(VellChartKinds::DISPLAY_HORIZONTAL);
            updateChartMAOverview(instance);
            if (globalAccessibility)
                updateChartMAResponses(instance);
            // Comes after the fills, so the charts are put on show with the new values already in
            // them.
            showMAResponsesCharts(true, m_question->canBeGraded());
            break;
        case MA_RESPONSE_INCORRECT:
            emit on_chartTypeDisplayed(VellChartKinds::DISPLAY_HORIZONTAL);
            updateChartMAIncorrectResponses(instance);
            break;
        case MA_RESPONSE_PARTIALLY_CORRECT:
            emit on_chartTypeDisplayed(VellChartKinds::DISPLAY_HORIZONTAL);
            updateChartMAPartiallyCorrectResponses(instance);
            break;
        default:
            emit on_chartTypeDisplayed(VellChartKinds::DISPLAY_VERTICAL);
            updateChartMAOverview(instance);
            updateChartMAResponses(instance);
            updateChartConfidence(instance);
            break;
        }
        break;
    // Uses the same A to E fill as ordinary multiple choice but has no confidence step.
    case clsQuestionTypes::POLL_QUESTION_GROUP_MC:
        emit on_chartTypeDisplayed(VellChartKinds::DISPLAY_VERTICAL);
        updateChartMC(instance);
        break;
    case clsQuestionTypes::POLL_QUESTION_STEM:
        emit on_chartTypeDisplayed(VellChartKinds::DISPLAY_HORIZONTAL);
        updateChartStem(instance);
        updateChartConfidence(instance);
        break;
    // Nothing is emitted or cleared here, so the charts go on holding the results of the previous
    // fill.
    default:
        qCWarning(qxCategory) << "updateChart"
                              << "Unsupported question type" << type << "for" << m_question->m_questionUuid;
        break;
    }
}

void clsVellChartView::setGradingByQuestion(clsVellBarChart *chart)
{
    // No question counts as not gradable. The fills call this after their rows are in place and
    // before recalc, so the recalculation runs with the new grading state.
    if (m_question && m_question->canBeGraded())
        chart->enableGrading();
    else
        chart->disableGrading();
}

void clsVellChartView::logAnswerBody() const
{
    // The fills call this before they test the answer body themselves, so a missing body must be
    // tolerated here. The question itself must be set.
    const AnswerBody *body = m_question->getAnswerBodyPtr();
    if (body)
        qCDebug(qxCategory) << "answer body" << body->questionId << "responses:" << body->count
                            << "buckets:" << body->questionAnswerBuckets.size();
}

// The instructor's own answer is offered on quiz charts that do not show it
// yet (unless anonymous) and on every poll chart that can be graded.
bool clsVellChartView::isOtherBarWanted() const
{
    if (m_question->m_isQuiz)
        return !m_barChart->hasOther() && !m_isAnonymous;
    // Unlike the quiz branch, this does not ask whether the chart already has such a row. The
    // fills reset the chart beforehand; the Empty variants keep their rows and so test hasOther()
    // themselves.
    return m_question->canBeGraded();
}

clsVellBarData *clsVellChartView::newOtherBar(clsVellBarData::DATATYPE_t type, int questionType, bool quizFlag)
{
    auto *other = new clsVellBarData(true, this);
    other->setDatatype(type);
    other->setQuestionType(static_cast<clsQuestionTypes::POLL_QUESTION_TYPE>(questionType));
    other->m_isQuiz = quizFlag;
    // Nothing above gives the record a text or a grade, yet callers read getLabel() and
    // isCorrect() as soon as they get it. The question's data is therefore applied last, when type
    // and quiz flag are already set.
    m_question->updateBarData(other);
    return other;
}

// One bar per answer bucket, in order; an existing bar of the same label
// takes the count instead. Returns how many of them are correct.
int clsVellChartView::addTextAnswerBars(const QList<QuestionAnswerBucket> &buckets, clsVellBarData::DATATYPE_t type,
                                        int questionType, bool quizFlag, bool formula)
{
    int correct = 0;
    for (const QuestionAnswerBucket &bucket : buckets) {
        // An answer still given keeps its row and record where they are.
        clsVellBarData *bar = m_barChart->takeBackRow(bucket.bucketLabel, formula);
        // Three cases follow. A row taken back from before the reset is updated in place, a label
        // already in the chart just gets its value set, and anything else becomes a new row. The
        // callers must have run resetBars first, or there is nothing to take back.
        const bool kept = bar != nullptr;
        if (!kept && m_barChart->hasBar(bucket.bucketLabel)) {
            m_barChart->setBarValue(bucket.bucketLabel, bucket.countValue);
            bar = m_barChart->getBarData(bucket.bucketLabel);
        } else {
            if (!kept)
                bar = new clsVellBarData(false, this, formula);
            // A new record is of its kind from the start: there is no switch to log, row by row.
            bar->m_datatype = type;
            bar->m_questionType = static_cast<clsQuestionTypes::POLL_QUESTION_TYPE>(questionType);
            bar->m_isQuiz = quizFlag;
            // The label has to be set before updateBarData, because this record is all the
            // question is given to tell which answer is meant.
            bar->m_label = bucket.bucketLabel;
            bar->setCount(bucket.countValue);
            // Kept rows go through this too, so a grade changed since the last fill reaches them
            // as well.
            m_question->updateBarData(bar);
            // A kept row already has its place in the chart; adding it again would list the answer
            // twice.
            if (!kept)
                m_barChart->addBar(bar);
        }
        // Read after updateBarData so that the current grade counts. It counts rows, not students:
        // "4" given 12 times and marked correct plus "5" given 3 times makes 1.
        if (bar && bar->m_selection == clsVellBarData::SELECTION_CORRECT)
            ++correct;
    }
    return correct;
}

void clsVellChartView::updateChartShortAnswer(int instance)
{
    if (!m_question || !m_barChart) {
        qCCritical(qxCategory) << "updateChartShortAnswer"
                               << "unexpected null";
        return;
    }
    // Done ahead of the test for answers, so the grade info is up to date for the Empty variant
    // too.
    m_question->updateGradeInfoFromQuestion();
    logAnswerBody();
    const AnswerBody *body = m_question->getAnswerBodyPtr();
    if (!body || !m_question->hasAnswers()) {
        updateChartShortAnswerEmpty(instance);
        return;
    }
    // Used twice: for grouping the answers into buckets, and below for deciding whether the
    // instructor's answer already has a row.
    const bool caseSensitive = m_question->isCaseSensitiveShortAnswerPollQuestion();
    const QList<QuestionAnswerBucket> buckets =
        m_question->getSortedAnswerBuckets(m_barChart->sortOrder(), caseSensitive);
    const int n = body->count;
    const bool quizFlag = m_quizFeedback != nullptr;
    // Clears the chart for the refill while leaving rows that takeBackRow can find again. It must
    // stay ahead of addTextAnswerBars.
    m_barChart->resetBars();
    int correct = 0;
    if (n >= 1)
        correct = addTextAnswerBars(buckets, clsVellBarData::DATATYPE_TEXT, clsQuestionTypes::POLL_QUESTION_SA,
                                    quizFlag, false);

    if (isOtherBarWanted()) {
        clsVellBarData *other =
            newOtherBar(clsVellBarData::DATATYPE_TEXT, clsQuestionTypes::POLL_QUESTION_SA, quizFlag);
        const QString text = other->getLabel();
        bool dropped = false;
        // A quiz shows no second row for the answer key. Without a key text there is nothing to
        // show; with one, a matching student row is flagged in its place. The match ignores case
        // even if the question does not: key "Paris" flags the row "paris".
        if (m_question->m_isQuiz) {
            if (text.isEmpty()) {
                dropped = true;
            } else if (clsVellBarData *student = m_barChart->getBarDataAnyCase(text)) {
                // The student bar that matches the answer key shows it.
                student->m_isOther = true;
                dropped = true;
            }
        }
        if (dropped) {
            // The chart has not been given this record, so it must be deleted here.
            delete other;
        } else {
            // Must be worked out before addBar, since afterwards the text would be found in any
            // case. It keeps one answer from counting twice: if a student row "Paris" is already
            // correct, the instructor's "Paris" adds nothing. In a case-sensitive question a
            // student's "paris" does not stand in for it, and the instructor's row is counted.
            const bool shown = caseSensitive ? m_barChart->hasBar(text) : m_barChart->hasBarAnyCase(text);
            if (other->isCorrect() && !shown)
                ++correct;
            m_barChart->addBar(other);
        }
    }
    setGradingByQuestion(m_barChart);
    emit on_gradedChange(correct > 0, m_question->m_questionIndex, instance, true);
    emit on_gradingChanged(n, correct);
    // Cleared before the rebuild starts, so updates that arrive while it runs find the flag
    // already down.
    m_ignoreWordDuruvUpdates = false;
    rebuildWordsWhenShown();
    m_barChart->recalc(true, 0);
}

// A lecture's tally comes every second, and its word list runs through
// every answer: a hidden word cloud neither rebuilds nor asks the service
// for an image until it is shown.
void clsVellChartView::rebuildWordsWhenShown()
{
    if (!m_wordDuruv)
        return;
    // isHidden() asks about the word cloud itself, not about its parents. A cloud that is due to
    // show inside a window not yet on screen is therefore rebuilt now. Writing the flag on both
    // paths also clears an older "behind" state once the list is rebuilt.
    m_wordListBehind = m_wordDuruv->isHidden();
    if (!m_wordListBehind)
        m_wordDuruv->handleRebuildWords(m_question);
}

void clsVellChartView::updateChartNumeric(int instance)
{
    if (!m_question || !m_barChart) {
        qCCritical(qxCategory) << "updateChartNumeric"
                               << "unexpected null";
        return;
    }
    m_question->updateGradeInfoFromQuestion();
    logAnswerBody();
    const AnswerBody *body = m_question->getAnswerBodyPtr();
    if (!body || !m_question->hasAnswers()) {
        updateChartNumericEmpty(instance);
        return;
    }
    // Numbers are grouped without regard to case, unlike formulas.
    const QList<QuestionAnswerBucket> buckets = m_question->getSortedAnswerBuckets(m_barChart->sortOrder(), false);
    const int n = body->count;
    m_barChart->resetBars();
    int correct = 0;
    if (n >= 1)
        correct = addTextAnswerBars(buckets, clsVellBarData::DATATYPE_FLOAT, clsQuestionTypes::POLL_QUESTION_NUMERIC,
                                    false, false);

    if (isOtherBarWanted()) {
        clsVellBarData *other = newOtherBar(clsVellBarData::DATATYPE_FLOAT, clsQuestionTypes::POLL_QUESTION_NUMERIC,
                                            m_quizFeedback != nullptr);
        const QString text = other->getLabel();
        // The instructor's number gets no row of its own if it is quiz-flagged and has no text, or
        // if a quiz question already has a row with that text. As in the short-answer fill, a
        // dropped record has to be deleted here.
        const bool dropped =
            (other->m_isQuiz && text.isEmpty()) || (m_question->m_isQuiz && m_barChart->hasBarAnyCase(text));
        if (dropped) {
            delete other;
        } else {
            // The lookup comes before addBar for the same reason as with short answers: a correct
            // number that already has a student row must not raise the count again.
            if (other->isCorrect() && !m_barChart->hasBarAnyCase(text))
                ++correct;
            m_barChart->addBar(other);
        }
    }
    setGradingByQuestion(m_barChart);
    emit on_gradedChange(correct > 0, m_question->m_questionIndex, instance, true);
    emit on_gradingChanged(n, correct);
    m_barChart->recalc(true, 0);
}

void clsVellChartView::updateChartStem(int instance)
{
    if (!m_question || !m_barChart) {
        qCCritical(qxCategory) << "updateChartStem"
                               << "unexpected null";
        return;
    }
    m_question->updateGradeInfoFromQuestion();
    logAnswerBody();
    const AnswerBody *body = m_question->getAnswerBodyPtr();
    if (!body || !m_question->hasAnswers()) {
        updateChartStemEmpty(instance);
        return;
    }
    // Formula answers are grouped with case respected, so "x" and "X" stay separate rows.
    const QList<QuestionAnswerBucket> buckets = m_question->getSortedAnswerBuckets(m_barChart->sortOrder(), true);
    const int n = body->count;
    m_barChart->resetBars();
    int correct = 0;
    // The final true marks the rows as formulas, both when an old row is taken back and when a new
    // one is made. No row for the instructor's own answer is added here.
    if (n >= 1)
        correct = addTextAnswerBars(buckets, clsVellBarData::DATATYPE_TEXT, clsQuestionTypes::POLL_QUESTION_STEM,
                                    m_quizFeedback != nullptr, true);
    setGradingByQuestion(m_barChart);
    emit on_gradedChange(correct > 0, m_question->m_questionIndex, instance, true);
    emit on_gradingChanged(n, correct);
    // The flag is cleared as for short answers, but no word list is rebuilt from formulas.
    m_ignoreWordDuruvUpdates = false;
    m_barChart->recalc(true, 0);
}

void clsVellChartView::updateChartMC(int instance)
{
    fillOptionBars("updateChartMC", instance, false);
}

// The five option bars A-E of a multiple-choice question or of the
// multiple-answer overview, set from the answer buckets. The overview's
// percentages are shares of the students who answered.
void clsVellChartView::fillOptionBars(const char *name, int instance, bool multipleAnswer)
{
    // The name is that of the calling member, so a log line shows which of the two questions types
    // was being filled.
    if (!m_question || !m_barChart) {
        qCCritical(qxCategory) << name << "unexpected null";
        return;
    }
    m_question->updateGradeInfoFromQuestion();
    const AnswerBody *body = m_question->getAnswerBodyPtr();
    if (!body || !m_question->hasAnswers()) {
        if (multipleAnswer)
            updateChartMAOverviewEmpty(instance);
        else
            updateChartMCEmpty(instance);
        return;
    }
    // The sort order does not decide where a bar stands, because values are set by letter on bars
    // that already exist.
    const QStringList keys = m_question->getSortedAnswerKeys(clsQuestionGrade::SORT_ARRIVAL_DESCENDING, false);
    // Resets values and keeps the bars, so an option nobody chose still has its place in the row A
    // to E.
    m_barChart->resetBarValues();
    if (body->count > 0) {
        for (const QString &key : keys) {
            const QuestionAnswerBucket bucket = body->questionAnswerBuckets.value(key);
            const QChar letter = chartViewOptionLetter(bucket.bucketLabel);
            // One unusable label does not stop the fill; the other buckets are still entered. The
            // log takes the first character only, and tests for an empty label before reading it.
            if (letter.isNull()) {
                qCWarning(qxCategory) << name << "ignoring"
                                      << (bucket.bucketLabel.isEmpty() ? QChar() : bucket.bucketLabel.at(0));
                continue;
            }
            m_barChart->setBarValue(QString(letter), bucket.countValue);
        }
    }
    setGradingByQuestion(m_barChart);
    // Students can tick several options, so the overview needs the number of students as its base:
    // with 10 students, 8 ticks on A and 6 on B are 80% and 60%. Multiple choice passes 0 and so
    // gives no base of its own.
    m_barChart->recalc(true, multipleAnswer ? body->count : 0);
}

void clsVellChartView::updateChartTarget(int instance)
{
    if (!m_question || !m_targetViewer) {
        qCCritical(qxCategory) << "updateChartTarget"
                               << "unexpected null";
        return;
    }
    m_question->updateGradeInfoFromQuestion();
    const AnswerBody *body = m_question->getAnswerBodyPtr();
    if (!body || !m_question->hasAnswers()) {
        updateChartTargetEmpty(instance);
        return;
    }
    // This loop only writes to the log; the viewer is not given its data here.
    for (const TargetGradedAnswerData &answer : body->targetGradedAnswers)
        qCDebug(qxCategory) << "target answer" << answer.answerId << "graded:" << answer.answerGraded
                            << "locations:" << answer.answerLocations.size();
    // For a target question the second part holds only if getInstance() is 0, that is, when the
    // view sits in no results pane. Inside a pane hover therefore stays off even if the question
    // can be graded.
    const bool hover = m_question->canBeGraded()
                       && (getInstance() == 0 || m_question->m_questionType != clsQuestionTypes::POLL_QUESTION_TARGET);
    m_targetViewer->enableHover(hover);
    // A hidden widget needs no repaint request, as Qt paints it when it is shown.
    if (m_targetViewer->isVisible())
        m_targetViewer->update();
    emitTargetCounts(m_question->hasGrading(), m_question->m_questionIndex, instance, m_question->getResponseCount(),
                     m_question->getCorrectAnswerCount());
}

// The two counters of a target question: correct and incorrect once graded,
// responses and correct before.
void clsVellChartView::emitTargetCounts(bool graded, int number, int instance, int responses, int correct)
{
    // The graded state goes out first because it decides how the two counts are read. With 20
    // responses, 5 of them correct, a graded question sends 5 and 15, an ungraded one 20 and 5.
    emit on_gradedChange(graded, number, instance, false);
    if (graded)
        emit on_updatedCounts(correct, responses - correct);
    else
        emit on_updatedCounts(responses, correct);
}

void clsVellChartView::updateChartConfidence(int)
{
    if (!m_question || !m_confidenceChart) {
        qCCritical(qxCategory) << "updateChartConfidence"
                               << "unexpected null";
        return;
    }
    if (m_question->m_isQuiz) {
        qCDebug(qxCategory) << "skip confidence update for quiz";
        return;
    }
    // Without a summary the chart keeps its earlier bars, because the reset comes only after this
    // test.
    const ConfidenceRatingSummaryBody *summary = m_question->getConfidenceRatingSummaryBodyPtr();
    if (!summary)
        return;
    const QStringList keys = m_question->getSortedConfidenceRatingKeys(m_confidenceChart->sortOrder());
    const int total = static_cast<int>(summary->totalCount);
    // The standard bars are put back straight after the reset, so each of them is present even if
    // nobody chose that rating or the total is 0.
    m_confidenceChart->resetBars();
    populateConfidenceBars();
    if (total > 0) {
        for (const QString &key : keys) {
            const int count = static_cast<int>(summary->confidenceRatings.value(key, 0));
            // A standard rating sets the bar that is already there. Any other key gets a new bar
            // behind those, with the question's data applied before it is added.
            if (m_confidenceLabels.contains(key)) {
                m_confidenceChart->setBarValue(key, count);
                continue;
            }
            auto *bar = new clsVellBarData(false, this);
            bar->setDatatype(clsVellBarData::DATATYPE_TEXT);
            bar->m_label = key;
            bar->setCount(count);
            m_question->updateBarData(bar);
            m_confidenceChart->addBar(bar);
        }
    }
    // Taken after the last bar has been added, since the extra ratings can push the number of bars
    // over the limit.
    m_confidenceChart->m_scrollBarEnabled =
        m_confidenceChart->getBarCount(true) >= clsVellBarChart::MIN_HORIZONTAL_BARS_TO_SHOW_SCROLLBAR;
    m_confidenceChart->disableGrading();
    // The summary's own total is passed as the base, not the sum of the bars.
    m_confidenceChart->recalc(true, total);
}

// ---- Empty variants

void clsVellChartView::updateChartMCEmpty(int)
{
    if (!m_question || !m_barChart) {
        qCCritical(qxCategory) << "updateChartMCEmpty"
                               << "unexpected null";
        return;
    }
    // The option bars stay and only their values are reset, so a question without answers still
    // shows its choices.
    m_barChart->resetBarValues();
    setGradingByQuestion(m_barChart);
    m_barChart->recalc(true, 0);
}

void clsVellChartView::updateChartNumericEmpty(int)
{
    if (!m_question || !m_barChart) {
        qCCritical(qxCategory) << "updateChartNumericEmpty"
                               << "unexpected null";
        return;
    }
    m_barChart->resetBarValues();
    // The rows survive resetBarValues, so without the hasOther() test each further call on a
    // gradable poll would add another instructor row.
    if (isOtherBarWanted() && !m_barChart->hasOther())
        m_barChart->addBar(newOtherBar(clsVellBarData::DATATYPE_FLOAT, clsQuestionTypes::POLL_QUESTION_NUMERIC, false));
    setGradingByQuestion(m_barChart);
    m_barChart->recalc(true, 0);
}

void clsVellChartView::updateChartShortAnswerEmpty(int)
{
    if (!m_question || !m_barChart) {
        qCCritical(qxCategory) << "updateChartShortAnswerEmpty"
                               << "unexpected null";
        return;
    }
    // In a quiz pane without an answer key this leaves before anything is reset: rows, word cloud
    // and grading state remain as they were.
    if (m_quizFeedback && !m_question->hasOtherAnswer()) {
        qCDebug(qxCategory) << "not adding empty other bar for Short Answer quizzing question";
        return;
    }
    // The word cloud is emptied along with the chart, so it does not go on showing words of
    // answers that are no longer there.
    if (m_wordDuruv)
        m_wordDuruv->resetResults(true);
    m_barChart->resetBarValues();
    // The bars stay across refills (a sort click refills): one "other" row.
    if (isOtherBarWanted() && !m_barChart->hasOther())
        m_barChart->addBar(
            newOtherBar(clsVellBarData::DATATYPE_TEXT, clsQuestionTypes::POLL_QUESTION_SA, m_quizFeedback != nullptr));
    setGradingByQuestion(m_barChart);
    m_barChart->recalc(true, 0);
}

void clsVellChartView::updateChartStemEmpty(int)
{
    if (!m_question || !m_barChart) {
        qCCritical(qxCategory) << "updateChartStemEmpty"
                               << "unexpected null";
        return;
    }
    if (m_quizFeedback && !m_question->hasOtherAnswer()) {
        qCDebug(qxCategory) << "not clearing the formula chart of a quizzing question without an answer key";
        return;
    }
    if (m_wordDuruv)
        m_wordDuruv->resetResults(true);
    // Only values are reset here. Unlike the number and short-answer variants, no instructor row
    // follows.
    m_barChart->resetBarValues();
    setGradingByQuestion(m_barChart);
    m_barChart->recalc(true, 0);
}

void clsVellChartView::updateChartTargetEmpty(int instance)
{
    // The viewer is not tested because this variant does not touch it; it only emits signals.
    if (!m_question) {
        qCCritical(qxCategory) << "updateChartTargetEmpty"
                               << "unexpected null";
        return;
    }
    // Grading can exist before the first response, so the real state is sent even though both
    // counts are 0.
    emit on_gradedChange(m_question->hasGrading(), m_question->m_questionIndex, instance, false);
    emit on_updatedCounts(0, 0);
}
