// The data table that stands in for the chart for screen-reader users.

#include "ui/results/clsResultContents.h"

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/ClsDataTable.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "util/AnswerBody.h"
#include "util/qxlog.h"

#include <QStringList>

#include <cmath>

namespace {

// Exact, case-sensitive match on the label. populateDataTable uses it to find a response's grade
// by looking for its bar in the partial and incorrect charts. A null chart counts as having no
// such label.
bool resultContentsChartHasLabel(const clsVellBarChart *chart, const QString &label)
{
    if (!chart)
        return false;
    for (int i = 0; i < chart->getBarCount(false); ++i) {
        const clsVellBarData *bar = chart->getBarData(i);
        if (bar && bar->getLabel() == label)
            return true;
    }
    return false;
}

} // namespace

// Rounds to whole percent, halves away from zero: 1 of 8 is 12.5 and gives "13%". Rows are rounded
// one by one, so three rows of 1 of 3 show 33% each and add up to 99. A whole below 1 gives "0%"
// and avoids the division by zero.
QString clsResultContents::percentText(int part, int whole)
{
    if (whole < 1)
        return QStringLiteral("0%");
    const long rounded = std::lround(static_cast<double>(part) * 100.0 / whole);
    return QString::asprintf("%ld%%", rounded);
}

void clsResultContents::populateDataTable()
{
    qCDebug(qxCategory) << "populateDataTable";
    if (!m_questionData || !m_dataTable || !m_chartView) {
        qCWarning(qxCategory) << "populateDataTable"
                              << "NULL pointer";
        return;
    }
    // Read before the table is cleared, so that the refilled rows can be put back in the order the
    // user chose.
    int sortColumn = m_dataTable->sortColumn();
    Qt::SortOrder sortOrder = m_dataTable->sortOrder();
    // A column outside the table, such as -1, falls back to the first column, ascending.
    if (sortColumn < 0 || sortColumn >= m_dataTable->columnCount()) {
        sortColumn = 0;
        sortOrder = Qt::AscendingOrder;
    }
    // Cleared before the remaining checks, so each early return below leaves an empty table and
    // not the rows of an earlier fill.
    m_dataTable->clearData();

    const AnswerBody *answerBody = m_questionData->getAnswerBodyPtr();
    if (!answerBody) {
        qCWarning(qxCategory) << "populateDataTable"
                              << "answerBody is NULL";
        m_dataTable->sortByColumn(sortColumn, sortOrder);
        return;
    }
    const int responseCount = answerBody->count;
    const bool graded = m_questionData->hasGrading();

    // The individual-responses tab of a multiple-answer question has its own chart.
    const bool maResponses = m_questionData->getQuestionType() == clsQuestionTypes::POLL_QUESTION_MA && m_btnOverview
                             && m_btnIndividualResponses && !isButtonActive(m_btnOverview);
    clsVellBarChart *chart = nullptr;
    if (maResponses) {
        qCDebug(qxCategory) << "populateDataTable"
                            << "MA Responses tab: Using m_maResponseChart";
        chart = m_chartView->maResponsesChart();
    } else {
        qCDebug(qxCategory) << "populateDataTable"
                            << "Using main chart";
        chart = m_chartView->barChart();
    }
    if (!chart) {
        qCWarning(qxCategory) << "populateDataTable"
                              << "chart is NULL";
        m_dataTable->sortByColumn(sortColumn, sortOrder);
        return;
    }
    const int barCount = chart->getBarCount(false);
    if (barCount < 1) {
        qCDebug(qxCategory) << "populateDataTable"
                            << "No bars in chart to display";
        m_dataTable->sortByColumn(sortColumn, sortOrder);
        return;
    }

    int rows = 0;
    for (int i = 0; i < barCount; ++i) {
        const clsVellBarData *bar = chart->getBarData(i);
        // A missing bar costs only its own row; the rows counter then ends below barCount.
        if (!bar) {
            qCWarning(qxCategory) << "populateDataTable"
                                  << "NULL barData at index" << i;
            continue;
        }
        // Stays empty for an ungraded question, yet is still appended, so each row has four cells.
        QString correct;
        if (graded) {
            if (!maResponses) {
                correct = bar->m_selection == clsVellBarData::SELECTION_CORRECT ? QStringLiteral("Yes")
                                                                                : QStringLiteral("No");
            } else if (resultContentsChartHasLabel(m_chartView->maPartiallyCorrectResponsesChart(), bar->getLabel())) {
                correct = QStringLiteral("Partial");
            } else if (resultContentsChartHasLabel(m_chartView->maIncorrectResponsesChart(), bar->getLabel())) {
                correct = QStringLiteral("No");
            } else {
                // Reached when the label is in neither the partial nor the incorrect chart, which
                // includes the case that both charts are null.
                correct = QStringLiteral("Yes");
            }
        }
        // With 12 responses, a bar with count 3 gives its label, "3", "25%" and the grade text.
        m_dataTable->appendRow(
            {bar->getLabel(), QString::number(bar->m_count), percentText(bar->m_count, responseCount), correct});
        ++rows;
    }
    // Sorted once after the last row, not per row.
    m_dataTable->sortByColumn(sortColumn, sortOrder);
    qCDebug(qxCategory) << "populateDataTable"
                        << "Populated" << rows << "rows";
}
