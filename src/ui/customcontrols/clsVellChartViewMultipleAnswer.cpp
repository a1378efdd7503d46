// The charts of a multiple-answer question: the option overview, the list of
// submitted combinations and the graded overview with its accordion bodies.

#include "ui/customcontrols/clsVellChartView.h"

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsVellWordDuruv.h"
#include "util/AnswerBody.h"
#include "util/qxlog.h"

#include <QChar>
#include <QStringList>

// Splits the text into single characters, so "ACD" becomes "A, C, D" and an empty response stays
// empty. Bars in the responses chart carry this spaced form while the answer buckets keep the
// unspaced one, so a comparison needs the key form that fits its source.
QString clsVellChartView::maConvertToCommaSeparateResponse(QString response)
{
    QStringList letters;
    for (const QChar c : response)
        letters << QString(c);
    return letters.join(QStringLiteral(", "));
}

// True as soon as one correct answer occurs in the response; wrong letters beside it do not count
// against it. With A and C correct, "AB" passes on A and "BD" fails. The exactly correct "AC"
// passes as well, so callers must take it out first. The response must arrive in upper case, since
// just the correct answers are converted here. An empty list gives false.
bool clsVellChartView::isPartallyCorrectOnMA(QString response, QStringList correctAnswers)
{
    for (const QString &correct : correctAnswers) {
        if (response.contains(correct.toUpper(), Qt::CaseSensitive))
            return true;
    }
    return false;
}

bool clsVellChartView::isPartallyCorrectOnMA(QStringList answers, QStringList correctAnswers)
{
    return isPartallyCorrectOnMA(answers.join(QString()), correctAnswers);
}

// Confidence rating lowers the threshold by one bar, so the scroll bar comes in one bar sooner.
// The result depends on the bars the chart holds now, so call it after they have been added.
bool clsVellChartView::maScrollBarWanted(const clsVellBarChart *chart) const
{
    const int threshold = clsVellBarChart::MIN_HORIZONTAL_BARS_TO_SHOW_SCROLLBAR
                          - ((m_question && m_question->m_isConfidenceRatingEnabled) ? 1 : 0);
    return chart->getBarCount(true) >= threshold;
}

void clsVellChartView::updateChartMAOverview(int instance)
{
    fillOptionBars("updateChartMAOverview", instance, true);
}

void clsVellChartView::updateChartMAResponses(int instance)
{
    if (!m_question || !m_maResponsesChart) {
        qCCritical(qxCategory) << "updateChartMAResponses"
                               << "unexpected null";
        return;
    }
    const AnswerBody *body = m_question->getAnswerBodyPtr();
    if (!body || !m_question->hasAnswers()) {
        updateChartMAResponsesEmpty(instance);
        return;
    }
    // The order comes from the chart and not from a parameter, so a new sort order must be stored
    // in the chart before this refill.
    const QStringList keys = m_question->getSortedAnswerKeysSecond(m_maResponsesChart->sortOrder());
    const int n = body->count;
    m_maResponsesChart->resetBars();
    if (n > 0) {
        for (const QString &key : keys) {
            const QuestionAnswerBucket bucket = body->answerBuckets.value(key);
            const QString label = maConvertToCommaSeparateResponse(bucket.bucketLabel);
            // A label that the chart already has gets its value set on the present bar, so no
            // second bar is added for it.
            if (m_maResponsesChart->hasBar(label)) {
                m_maResponsesChart->setBarValue(label, bucket.countValue);
                continue;
            }
            auto *bar = new clsVellBarData(false, this);
            bar->setDatatype(clsVellBarData::DATATYPE_TEXT);
            bar->setQuestionType(clsQuestionTypes::POLL_QUESTION_MA);
            bar->m_label = label.toUpper();
            bar->setCount(bucket.countValue);
            m_question->updateBarData(bar);
            // Combinations are shown, never graded one by one.
            bar->setSelection(clsVellBarData::SELECTION_NEUTRAL, clsVellBarData::PREFERRED_NA);
            m_maResponsesChart->addBar(bar);
        }
    }
    m_maResponsesChart->m_scrollBarEnabled = maScrollBarWanted(m_maResponsesChart);
    m_maResponsesChart->disableGrading();
    m_maResponsesChart->recalc(true, n);
}

void clsVellChartView::updateChartMAPartiallyCorrectResponses(int)
{
    updateChartMAGradedBody("m_maPartiallyCorrectResponsesChart", m_maPartiallyCorrectResponsesChart, true);
}

void clsVellChartView::updateChartMAIncorrectResponses(int)
{
    updateChartMAGradedBody("m_maIncorrectResponsesChart", m_maIncorrectResponsesChart, false);
}

// Refills one accordion body from the answer data: the combinations that are
// partially correct, or incorrect, leaving out the exactly correct one.
void clsVellChartView::updateChartMAGradedBody(const char *name, clsVellBarChart *chart, bool partiallyCorrect)
{
    // The correct header chart is needed because it holds the list of correct answers;
    // updateMAGradedHeaderHorizontalBars stores it there and must have run before the groups can
    // be told apart.
    if (!m_question || !chart || !m_maCorrectHeaderChart) {
        qCCritical(qxCategory) << name << "unexpected null";
        return;
    }
    const AnswerBody *body = m_question->getAnswerBodyPtr();
    if (!body || !m_question->hasAnswers())
        return;
    const QStringList keys = m_question->getSortedAnswerKeysSecond(chart->sortOrder());
    const int n = body->count;
    chart->resetBars();
    if (n > 0) {
        const QStringList correctAnswers = m_maCorrectHeaderChart->correctAnswerList();
        // Joined without a separator, because the raw bucket labels are compared here: A and C
        // give "AC". The comparison depends on order, so both sides must name the letters in the
        // same sequence.
        const QString correctKey = correctAnswers.join(QString()).toUpper();
        for (const QString &key : keys) {
            const QuestionAnswerBucket bucket = body->answerBuckets.value(key);
            const QString upper = bucket.bucketLabel.toUpper();
            // This skip has to come before the partial test, which the exact match would pass as
            // well.
            if (upper == correctKey)
                continue;
            // One loop serves both bodies. With "AC" correct, "AB" tests true and is kept for the
            // partially correct body, while "BD" tests false and is kept for the incorrect one.
            if (isPartallyCorrectOnMA(upper, correctAnswers) != partiallyCorrect)
                continue;
            const QString label = maConvertToCommaSeparateResponse(bucket.bucketLabel);
            if (chart->hasBar(label)) {
                chart->setBarValue(label, bucket.countValue);
                continue;
            }
            auto *bar = new clsVellBarData(false, this);
            bar->setDatatype(clsVellBarData::DATATYPE_COUNT);
            bar->setQuestionType(clsQuestionTypes::POLL_QUESTION_MA);
            bar->m_label = label;
            bar->setCount(bucket.countValue);
            bar->setSelection(partiallyCorrect ? clsVellBarData::SELECTION_PARTIALLY_CORRECT
                                               : clsVellBarData::SELECTION_INCORRECT,
                              clsVellBarData::PREFERRED_NA);
            chart->addBar(bar);
        }
    }
    chart->disableGrading();
    chart->recalc(true, n);
}

void clsVellChartView::updateChartMAOverviewEmpty(int)
{
    if (!m_question || !m_barChart) {
        qCCritical(qxCategory) << "updateChartMAOverviewEmpty"
                               << "unexpected null";
        return;
    }
    m_barChart->resetBarValues();
    setGradingByQuestion(m_barChart);
    m_barChart->recalc(true, 0);
}

// updateChartMAResponses hands over to this method when the question has no answers. The word
// cloud is optional and is reset only if there is one.
void clsVellChartView::updateChartMAResponsesEmpty(int)
{
    if (!m_question || !m_barChart || !m_maResponsesChart) {
        qCCritical(qxCategory) << "updateChartMAResponsesEmpty"
                               << "unexpected null";
        return;
    }
    if (m_wordDuruv)
        m_wordDuruv->resetResults(true);
    m_maResponsesChart->resetBarValues();
    m_maResponsesChart->m_scrollBarEnabled = false;
    setGradingByQuestion(m_maResponsesChart);
    m_maResponsesChart->recalc(true, 0);
}

// Sorts the bars of the responses chart into three groups, fills the two accordion bodies and
// gives the headers their totals. The responses chart is the source, so it must have been filled
// beforehand. With A and C correct and bars "A, C" 5, "A, B" 3 and "B, D" 2, the headers get 5, 3
// and 2, and the value sum is 10.
void clsVellChartView::updateMAGradedHeaderHorizontalBars(QStringList correctAnswers)
{
    if (!m_maCorrectHeaderChart || !m_maPartiallyCorrectHeaderChart || !m_maIncorrectHeaderChart) {
        qCCritical(qxCategory) << "updateMAGradedHeaderHorizontalBars"
                               << "unexpected null";
        return;
    }
    // Joined with a comma and a space, to match the bar labels rather than the raw bucket labels
    // that updateChartMAGradedBody compares.
    const QString correctKey = correctAnswers.join(QStringLiteral(", ")).toUpper();
    // Both bodies are about to get new bars, which puts their scroll bar flags out of date;
    // showMAResponsesBody works them out again on the next opening.
    m_maPartiallyCorrectResponsesStale = true;
    m_maIncorrectResponsesStale = true;
    // The responses chart is left out of this list, because the loop below still reads its bars.
    for (clsVellBarChart *chart : {m_maCorrectHeaderChart, m_maPartiallyCorrectHeaderChart, m_maIncorrectHeaderChart,
                                   m_maPartiallyCorrectResponsesChart, m_maIncorrectResponsesChart})
        chart->clearHorizontalBars();

    int correct = 0;
    int partial = 0;
    int incorrect = 0;
    for (int i = 0; i < m_maResponsesChart->getBarCount(true); ++i) {
        const clsVellBarData *source = m_maResponsesChart->getBarData(i);
        if (!source)
            continue;
        const int c = source->m_count;
        const QString upper = source->getLabel().toUpper();
        if (upper == correctKey) {
            correct += c;
            continue;
        }
        auto *copy = new clsVellBarData(false, this);
        copy->setDatatype(clsVellBarData::DATATYPE_COUNT);
        copy->setQuestionType(clsQuestionTypes::POLL_QUESTION_MA);
        copy->m_label = source->getLabel();
        copy->setCount(c);
        copy->m_isQuiz = source->m_isQuiz;
        // The label is split back into letters and the list overload joins them without a
        // separator, so "A, B" is tested as "AB".
        if (isPartallyCorrectOnMA(upper.split(QStringLiteral(", ")), correctAnswers)) {
            copy->setSelection(clsVellBarData::SELECTION_PARTIALLY_CORRECT, clsVellBarData::PREFERRED_NA);
            m_maPartiallyCorrectResponsesChart->addBar(copy);
            partial += c;
        } else {
            copy->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
            m_maIncorrectResponsesChart->addBar(copy);
            incorrect += c;
        }
    }
    // Both bodies get the total of the three groups, not the sum of their own bars. It must be set
    // before the addMAHeaderBar calls, which pass m_valueSum on to the headers.
    m_valueSum = correct + partial + incorrect;
    for (clsVellBarChart *body : {m_maPartiallyCorrectResponsesChart, m_maIncorrectResponsesChart}) {
        body->disableGrading();
        body->setBarValueSum(m_valueSum);
    }

    m_maCorrectHeaderChart->m_showCorrectBadge = false;
    addMAHeaderBar(m_maCorrectHeaderChart, m_maHeaderLabels.value(0), clsVellBarData::SELECTION_CORRECT, correct,
                   false);
    m_maCorrectHeaderChart->disableGrading();
    // Kept in the header chart for later: updateChartMAGradedBody and showMAResponsesBody read the
    // list from there.
    m_maCorrectHeaderChart->setCorrectAnswerList(correctAnswers);
    addMAHeaderBar(m_maPartiallyCorrectHeaderChart, m_maHeaderLabels.value(1),
                   clsVellBarData::SELECTION_PARTIALLY_CORRECT, partial, true);
    addMAHeaderBar(m_maIncorrectHeaderChart, m_maHeaderLabels.value(2), clsVellBarData::SELECTION_INCORRECT, incorrect,
                   true);
}

// One header bar; an accordion header can be opened only when it has responses.
void clsVellChartView::addMAHeaderBar(clsVellBarChart *chart, const QString &label,
                                      clsVellBarData::GRADESELECTION_t grade, int count, bool accordion)
{
    auto *bar = new clsVellBarData(false, this);
    bar->setDatatype(clsVellBarData::DATATYPE_COUNT);
    bar->setQuestionType(clsQuestionTypes::POLL_QUESTION_MA);
    bar->m_label = label;
    bar->setCount(count);
    bar->setSelection(grade, clsVellBarData::PREFERRED_NA);
    if (accordion)
        chart->m_showAccordion = true;
    chart->addBar(bar);
    chart->setBarValueSum(m_valueSum);
    chart->m_questionType = clsQuestionTypes::POLL_QUESTION_MA;
    if (!accordion)
        return;
    if (count != 0)
        chart->enableGrading();
    else
        chart->disableGrading();
}

// The list is not used. The bars were already added by updateMAGradedHeaderHorizontalBars, so just
// the scroll bar flag is worked out here.
void clsVellChartView::updateMAGradedPartiallyCorrectResponseHorizontalBars(QStringList)
{
    if (!m_maCorrectHeaderChart || !m_maPartiallyCorrectHeaderChart || !m_maIncorrectHeaderChart
        || !m_maPartiallyCorrectResponsesChart) {
        qCCritical(qxCategory) << "m_maPartiallyCorrectResponsesChart"
                               << "unexpected null";
        return;
    }
    m_maPartiallyCorrectResponsesChart->m_scrollBarEnabled = maScrollBarWanted(m_maPartiallyCorrectResponsesChart);
}

void clsVellChartView::updateMAGradedIncorrectResponseHorizontalBars(QStringList)
{
    if (!m_maCorrectHeaderChart || !m_maPartiallyCorrectHeaderChart || !m_maIncorrectHeaderChart
        || !m_maIncorrectResponsesChart) {
        qCCritical(qxCategory) << "m_maIncorrectResponsesChart"
                               << "unexpected null";
        return;
    }
    m_maIncorrectResponsesChart->m_scrollBarEnabled = maScrollBarWanted(m_maIncorrectResponsesChart);
}

// Switches between two views of the same responses: the three graded headers with both accordions
// closed, or the plain list of combinations. The headers, the bodies and the responses chart must
// exist before the call. canBeGraded matters only for the plain list.
void clsVellChartView::showMAResponsesCharts(bool graded, bool canBeGraded)
{
    if (graded) {
        m_maCorrectHeaderChart->show();
        m_maCorrectHeaderChart->update();
        m_maPartiallyCorrectHeaderChart->closeAccordionOnPartiallyCorrectBar();
        m_maPartiallyCorrectHeaderChart->show();
        closeMAResponsesBody(m_maPartiallyCorrectResponsesChart);
        m_maIncorrectHeaderChart->closeAccordionOnIncorrectBar();
        m_maIncorrectHeaderChart->show();
        closeMAResponsesBody(m_maIncorrectResponsesChart);
        m_maResponsesChart->hideToMakeCorrectHeader();
        m_maResponsesChart->hide();
    } else {
        m_maCorrectHeaderChart->hide();
        m_maPartiallyCorrectHeaderChart->hide();
        m_maIncorrectHeaderChart->hide();
        closeMAResponsesBody(m_maPartiallyCorrectResponsesChart);
        closeMAResponsesBody(m_maIncorrectResponsesChart);
        if (canBeGraded)
            m_maResponsesChart->showToMakeCorrectHeader();
        m_maResponsesChart->m_scrollBarEnabled = maScrollBarWanted(m_maResponsesChart);
        m_maResponsesChart->show();
    }
    m_maResponsesChart->updateGeometry();
    m_maResponsesChart->update();
}

// Hides an accordion body and tells the pane the height it gives back: none
// for a body that was not shown, whose frame is only a stale size.
void clsVellChartView::closeMAResponsesBody(clsVellBarChart *body)
{
    // Measured before hide(), since isVisible() is false afterwards and the height would come out
    // as 0. A visible body 240 pixels high reports 240, a closed one 0.
    const int height = body->isVisible() ? body->frameGeometry().height() : 0;
    body->hide();
    body->updateGeometry();
    body->update();
    // One flag serves both bodies, so closing either of them clears it.
    m_maAccordionOpen = false;
    emit on_changedAccordionResponseVisibility(false, 0, height);
}
