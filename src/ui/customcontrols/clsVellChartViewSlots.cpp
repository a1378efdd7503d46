// The word cloud's cache and filter, the multiple-answer accordions, target
// grading, re-sorting and the slots passed on to the main chart.

#include "ui/customcontrols/clsVellChartView.h"

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsVellEmptyResponsesView.h"
#include "ui/customcontrols/clsVellTargetViewer.h"
#include "ui/customcontrols/clsVellWordDuruv.h"
#include "util/qxlog.h"

// ---- Word cloud

void clsVellChartView::handleExcludedWordMapUpdated(const clsExcludedWordMap *excludedWordMap)
{
    qCDebug(qxCategory) << "handleExcludedWordMapUpdated";
    if (!m_wordDuruv)
        return;
    // Opens the gate that handleSelectionAboutToChange closed, so that handleWordListRebuilt and
    // handleSvgUpdated accept what this rebuild delivers. It has to happen before the rebuild
    // starts.
    m_ignoreWordDuruvUpdates = false;
    // The word map goes in before the rebuild, which would otherwise work with the previous
    // exclusions.
    m_wordDuruv->handleExcludedWordMapUpdate(excludedWordMap);
    const int unique = m_wordDuruv->handleRebuildWords(m_question);
    qCDebug(qxCategory) << "unique words:" << unique;
}

void clsVellChartView::handleEnableWordDuruvRefresh(bool showButton)
{
    if (!m_question) {
        qCCritical(qxCategory) << "handleEnableWordDuruvRefresh"
                               << "unexpected null";
        return;
    }
    if (m_question->m_questionType == clsQuestionTypes::POLL_QUESTION_SA && m_wordDuruv)
        m_wordDuruv->enableRefresh(showButton);
}

bool clsVellChartView::isWordDuruvFiltered() const
{
    if (!m_question) {
        qCCritical(qxCategory) << "isWordDuruvFiltered"
                               << "unexpected null";
        return false;
    }
    return m_question->m_questionType == clsQuestionTypes::POLL_QUESTION_SA && m_wordDuruv && m_wordDuruv->m_filter;
}

// Returns the new filter state. False also comes back when the word cloud or the question is
// missing and nothing was switched, so the caller cannot tell that case from a filter just turned
// off.
bool clsVellChartView::toggleWordDuruvFilter()
{
    if (!m_wordDuruv || !m_question) {
        qCWarning(qxCategory) << "toggleWordDuruvFilter"
                              << "null wordcloud and/or question";
        return false;
    }
    // Read into a local first, because handleSetFilter may change m_filter and the return value
    // needs the former state.
    const bool wasFiltered = m_wordDuruv->m_filter;
    qCDebug(qxCategory) << "toggleWordDuruvFilter"
                        << "was filtered:" << wasFiltered << "question" << m_question->m_wordDuruvWithFilter;
    m_ignoreWordDuruvUpdates = false;
    m_wordDuruv->handleSetFilter(!wasFiltered, m_question);
    return !wasFiltered;
}

// Results of a rebuild are stored in the current question. While the ignore flag is set they are
// dropped, as they could belong to the question being left and would land in the next one.
void clsVellChartView::handleWordListRebuilt(clsWordDuruvInput wordList, bool withFilter)
{
    if (m_ignoreWordDuruvUpdates || !m_question)
        return;
    m_question->handleWordListRebuilt(wordList, withFilter);
}

void clsVellChartView::handleSvgUpdated(QByteArray svgData, int numberOfWordsDropped)
{
    if (m_ignoreWordDuruvUpdates || !m_question)
        return;
    m_question->handleSvgUpdated(svgData, numberOfWordsDropped);
}

// Ends an edit in the main chart while the old selection still holds, then blocks word cloud
// results. toggleWordDuruvFilter and handleExcludedWordMapUpdated lift the block again.
void clsVellChartView::handleSelectionAboutToChange()
{
    if (m_barChart)
        m_barChart->finishEditing();
    m_ignoreWordDuruvUpdates = true;
}

// ---- Multiple-answer accordions

void clsVellChartView::showMAResponsesBody(clsVellBarChart *body, bool &stale, clsVellBarChart *otherBody,
                                           clsVellBarChart *otherHeader, bool partiallyCorrect)
{
    // stale refers to the member flag of this body. Clearing it means the scroll bar flag is
    // worked out once after updateMAGradedHeaderHorizontalBars has refilled the bodies, and not on
    // each opening.
    if (stale) {
        stale = false;
        const QStringList correctAnswers = m_maCorrectHeaderChart->correctAnswerList();
        if (partiallyCorrect)
            updateMAGradedPartiallyCorrectResponseHorizontalBars(correctAnswers);
        else
            updateMAGradedIncorrectResponseHorizontalBars(correctAnswers);
    }
    // Opening one body closes the other. The other is hidden directly instead of through
    // closeMAResponsesBody, so no closing signal goes out and its header's accordion has to be
    // closed separately. When the partially correct body opens, the other header is the incorrect
    // one, which is why the branches look crossed.
    if (!otherBody->isHidden()) {
        otherBody->hide();
        otherBody->updateGeometry();
        otherBody->update();
        if (partiallyCorrect)
            otherHeader->closeAccordionOnIncorrectBar();
        else
            otherHeader->closeAccordionOnPartiallyCorrectBar();
    }
    m_maAccordionOpen = true;
    // The signal carries the number of bars to make room for and goes out before show(). Closing
    // is the reverse: no bars, and the height given back.
    emit on_changedAccordionResponseVisibility(true, body->getBarCount(true), 0);
    body->show();
    body->updateGeometry();
    body->update();
}

void clsVellChartView::handleShowMAPartiallyCorrectResponses()
{
    showMAResponsesBody(m_maPartiallyCorrectResponsesChart, m_maPartiallyCorrectResponsesStale,
                        m_maIncorrectResponsesChart, m_maIncorrectHeaderChart, true);
}

void clsVellChartView::handleShowMAIncorrectResponses()
{
    showMAResponsesBody(m_maIncorrectResponsesChart, m_maIncorrectResponsesStale, m_maPartiallyCorrectResponsesChart,
                        m_maPartiallyCorrectHeaderChart, false);
}

void clsVellChartView::handleHideMAPartiallyCorrectResponses()
{
    closeMAResponsesBody(m_maPartiallyCorrectResponsesChart);
}

void clsVellChartView::handleHideMAIncorrectResponses()
{
    closeMAResponsesBody(m_maIncorrectResponsesChart);
}

void clsVellChartView::hideMAResponsesCharts()
{
    m_maCorrectHeaderChart->hide();
    m_maPartiallyCorrectHeaderChart->hide();
    // closeMAResponsesBody emits a signal, so a body that is closed anyway is just hidden. With
    // the partially correct body open, its close clears m_maAccordionOpen and the incorrect one
    // takes the plain branch. With the incorrect body open, the flag sends the first body through
    // with height 0, and the second still gets its own close because it is not hidden.
    if (!m_maPartiallyCorrectResponsesChart->isHidden() || m_maAccordionOpen)
        closeMAResponsesBody(m_maPartiallyCorrectResponsesChart);
    else
        m_maPartiallyCorrectResponsesChart->hide();
    m_maIncorrectHeaderChart->hide();
    if (!m_maIncorrectResponsesChart->isHidden() || m_maAccordionOpen)
        closeMAResponsesBody(m_maIncorrectResponsesChart);
    else
        m_maIncorrectResponsesChart->hide();
    m_maResponsesChart->hide();
}

// Gives the bar count of the open body, or 0 when both are closed or the question is of another
// type. Testing the partially correct body first makes no difference while showMAResponsesBody
// keeps one open at a time.
int clsVellChartView::numOfBarsIfAccordionExpanded() const
{
    if (!m_question || m_question->m_questionType != clsQuestionTypes::POLL_QUESTION_MA)
        return 0;
    if (!m_maPartiallyCorrectResponsesChart->isHidden())
        return m_maPartiallyCorrectResponsesChart->getBarCount(true);
    if (!m_maIncorrectResponsesChart->isHidden())
        return m_maIncorrectResponsesChart->getBarCount(true);
    return 0;
}

void clsVellChartView::handleResultsOverviewClicked(bool checked)
{
    emit on_resultsOverviewClicked(checked);
}

// ---- Target questions

void clsVellChartView::handleTargetClicked()
{
    if (m_question)
        emit on_targetQuestionStart(m_question);
}

void clsVellChartView::handleTargetGradingChanged()
{
    if (!m_question) {
        qCCritical(qxCategory) << "handleTargetGradingChanged"
                               << "unexpected null";
        return;
    }
    const int responses = m_question->getResponseCount();
    const int correct = m_question->getCorrectAnswerCount();
    const bool graded = m_question->hasGrading();
    // The areas are reset whatever the grading state and copied again only for a graded question,
    // so without grading the viewer is left with the reset areas.
    if (m_targetViewer)
        m_targetViewer->resetTargetAreas();
    // Target grading is done in the main results window only.
    emitTargetCounts(graded, m_question->m_questionIndex, 0, responses, correct);
    if (graded && m_targetViewer)
        m_targetViewer->copyTargetAreas();
}

// ---- Sorting

void clsVellChartView::handleSortOrderChanged(clsQuestionGrade::SORT_t newSortOrder)
{
    if (!m_question) {
        qCCritical(qxCategory) << "handleSortOrderChanged"
                               << "unexpected null";
        return;
    }
    // The parameter is just logged. updateChartMAResponses takes the order from the chart's
    // sortOrder(), so the chart must hold the new order before this slot runs.
    qCDebug(qxCategory) << "handleSortOrderChanged"
                        << "new sort:" << newSortOrder;
    clsVellBarChart *refilled = nullptr;
    switch (m_question->m_questionType) {
    case clsQuestionTypes::POLL_QUESTION_NUMERIC:
    case clsQuestionTypes::POLL_QUESTION_SA:
    case clsQuestionTypes::POLL_QUESTION_STEM:
        refilled = m_barChart;
        break;
    case clsQuestionTypes::POLL_QUESTION_MA:
        refilled = m_maResponsesChart;
        break;
    default:
        qCDebug(qxCategory) << "handleSortOrderChanged"
                            << "no update, sort not supported";
        return;
    }
    updateChart(0, MA_RESPONSE_ALL);
    if (refilled)
        refilled->update();
}

void clsVellChartView::handleSortOrderChangedOnMAPartiallyCorrectResponseChart(clsQuestionGrade::SORT_t newSortOrder)
{
    if (!m_question) {
        qCCritical(qxCategory) << "handleSortOrderChangedOnMAPartiallyCorrectResponseChart"
                               << "unexpected null";
        return;
    }
    qCDebug(qxCategory) << "handleSortOrderChangedOnMAPartiallyCorrectResponseChart"
                        << "new sort:" << newSortOrder;
    if (m_question->m_questionType != clsQuestionTypes::POLL_QUESTION_MA) {
        qCDebug(qxCategory) << "no update, sort not supported";
        return;
    }
    // Asks for the partially correct group alone. updateChartMAGradedBody sorts by the order held
    // in the body's own chart, so the two bodies can be sorted differently.
    updateChart(0, MA_RESPONSE_PARTIALLY_CORRECT);
    m_maPartiallyCorrectResponsesChart->update();
}

void clsVellChartView::handleSortOrderChangedOnMAIncorrectResponseChart(clsQuestionGrade::SORT_t newSortOrder)
{
    if (!m_question) {
        qCCritical(qxCategory) << "handleSortOrderChangedOnMAIncorrectResponseChart"
                               << "unexpected null";
        return;
    }
    qCDebug(qxCategory) << "handleSortOrderChangedOnMAIncorrectResponseChart"
                        << "new sort:" << newSortOrder;
    if (m_question->m_questionType != clsQuestionTypes::POLL_QUESTION_MA) {
        qCDebug(qxCategory) << "no update, sort not supported";
        return;
    }
    updateChart(0, MA_RESPONSE_INCORRECT);
    m_maIncorrectResponsesChart->update();
}

// ---- Passed on to the main chart

void clsVellChartView::handleHilightNextResponseOnResultsChart()
{
    if (m_barChart)
        m_barChart->handleHilightNextResponseOnResultsChart();
}

void clsVellChartView::handleHilightPreviousResponseOnResultsChart()
{
    if (m_barChart)
        m_barChart->handleHilightPreviousResponseOnResultsChart();
}

void clsVellChartView::handleSelectNextCorrectAnswer()
{
    if (m_barChart)
        m_barChart->handleSelectNextCorrectAnswer();
}

void clsVellChartView::updateCaseSensitivity(bool isCaseSensitivityOn)
{
    if (m_barChart)
        m_barChart->setCaseSensitive(isCaseSensitivityOn);
}

// Swaps the main chart and the empty view: a count of 0 shows the empty view, and the first bar
// brings the chart back. This applies to quiz questions of two types shown as a bar chart; in
// other cases the early returns leave the visibility of both views alone.
void clsVellChartView::handleBarCountUpdated(int barCount)
{
    if (!m_question || !m_question->m_isQuiz || m_question->m_chartType != PREF_BAR_CHART)
        return;
    const int type = m_question->m_questionType;
    if (type != clsQuestionTypes::POLL_QUESTION_NUMERIC && type != clsQuestionTypes::POLL_QUESTION_SA)
        return;
    if (barCount > 0) {
        m_barChart->show();
        m_emptyView->hide();
    } else {
        m_barChart->hide();
        m_emptyView->show();
    }
}
