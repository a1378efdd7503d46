/*
 * Keeps the row texts and a matching grid of cell widgets, and sorts by rewriting the texts in
 * place. m_rows stays in the order of appending, m_rowOrder maps a displayed row to its index
 * there, and m_cells is indexed by displayed row. setHeaders must run before appendRow, since it
 * fixes the column count; it also drops earlier rows. Cells report activation, focus and arrow
 * keys through signals, which lead to sortByColumn, the focus fields and moveFocusByDelta.
 */
#include "ui/customcontrols/ClsDataTable.h"

#include "util/qxlog.h"

#include <QChar>
#include <QGridLayout>

#include <algorithm>
#include <iterator>
#include <numeric>

namespace {
// The leading number of a text such as "12 (40%)": digits, '-' and '.',
// holding at least one digit.
bool dataTableNumericPrefix(const QString &text, double &value)
{
    // Ends up as the length of the leading run: "12 (40%)" stops at the space and leaves "12".
    int end = 0;
    bool digit = false;
    for (; end < text.size(); ++end) {
        const QChar ch = text.at(end);
        const bool asciiDigit = ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
        const bool otherDigit = ch.unicode() > 0x7F && ch.category() == QChar::Number_DecimalDigit;
        if (asciiDigit || otherDigit)
            digit = true;
        else if (ch != QLatin1Char('-') && ch != QLatin1Char('.'))
            break;
    }
    if (!digit)
        return false;
    bool ok = false;
    // A run can pass the scan and still not be a number: "2024-05" fails to parse here, so the
    // text is treated as having no number.
    value = text.left(end).toDouble(&ok);
    return ok;
}
} // namespace

ClsDataTable::ClsDataTable(QWidget *parent)
    : QWidget(parent)
{
    m_layout = new QGridLayout(this);
    m_layout->setHorizontalSpacing(0);
    m_layout->setVerticalSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
}

// The cell is deleted at once, so the caller must then clear whichever list still holds its
// pointer.
void ClsDataTable::removeCell(ClsDataTableCell *cell)
{
    m_layout->removeWidget(cell);
    delete cell;
}

void ClsDataTable::removeDataCells()
{
    for (int r = 0; r < m_cells.size(); ++r) {
        for (ClsDataTableCell *cell : std::as_const(m_cells[r]))
            removeCell(cell);
        m_layout->setRowStretch(r + 1, 0);
    }
    m_cells.clear();
    m_rows.clear();
    m_rowOrder.clear();
}

void ClsDataTable::setHeaders(const QStringList &titles)
{
    removeDataCells();
    for (ClsDataTableCell *cell : std::as_const(m_headerCells))
        removeCell(cell);
    m_headerCells.clear();

    m_focusedRow = -1;
    m_focusedColumn = -1;
    // With no sort column the kept m_sortOrder has no effect, and the next header activated sorts
    // ascending.
    m_sortColumn = -1;
    m_headers = titles;

    for (int i = 0; i < m_headers.size(); ++i) {
        auto *cell = new ClsDataTableCell(this);
        cell->setCellRole(ClsDataTableCell::HeaderCell);
        cell->setText(m_headers.at(i));
        cell->setColumn(i);
        // Row -1 stands for the header row; moveFocusByDelta relies on it to step between headers
        // and data.
        cell->setRow(-1);
        m_headerCells.append(cell);
        wireCellSignals(cell);
        m_layout->addWidget(cell, 0, i);
        m_layout->setColumnStretch(i, 1);
    }
    // With no data yet, grid row 1 takes the spare height so that the headers keep their natural
    // one.
    m_layout->setRowStretch(1, 1);
    updateSortIndicators();
    rebuildTabOrder();
}

void ClsDataTable::appendRow(const QStringList &texts)
{
    if (m_headers.isEmpty()) {
        qCWarning(qxCategory) << Q_FUNC_INFO << "called before setHeaders()";
        return;
    }

    // Every stored row gets exactly one text per header, which lets sortsBefore index it without a
    // check. With three headers, a single text gains two empty ones and a fourth text is dropped.
    QStringList row = texts.mid(0, m_headers.size());
    while (row.size() < m_headers.size())
        row.append(QString());
    // Taken before the append, the size is the new row's index. The row is shown last even under
    // an active sort, until sortByColumn runs again.
    m_rowOrder.append(m_rows.size());
    m_rows.append(row);

    const int r = m_cells.size();
    QList<ClsDataTableCell *> cells;
    for (int i = 0; i < m_headers.size(); ++i) {
        auto *cell = new ClsDataTableCell(this);
        cell->setCellRole(ClsDataTableCell::DataCell);
        cell->setText(row.at(i));
        cell->setColumnHeaderName(m_headers.at(i));
        cell->setColumn(i);
        cell->setRow(r);
        cell->setIsAlternateRow(r % 2 == 1);
        wireCellSignals(cell);
        // Grid row 0 belongs to the headers, so data row r sits in grid row r + 1.
        m_layout->addWidget(cell, r + 1, i);
        cells.append(cell);
    }
    m_cells.append(cells);
    // Rows keep their natural height; the grid row below the last takes the rest.
    m_layout->setRowStretch(r + 1, 0);
    m_layout->setRowStretch(r + 2, 1);
    rebuildTabOrder();
}

// Headers, sort column and sort mark stay, but rows appended afterwards are not sorted until
// sortByColumn runs.
void ClsDataTable::clearData()
{
    removeDataCells();
    m_focusedRow = -1;
    m_focusedColumn = -1;
    m_layout->setRowStretch(1, 1);
}

// Takes indices into m_rows, not displayed rows. Numbers decide only when both texts begin with
// one, so "9 (2%)" sorts before "10 (5%)"; otherwise the whole texts are compared by locale.
bool ClsDataTable::sortsBefore(int a, int b, int column) const
{
    const QString &ta = m_rows.at(a).at(column);
    const QString &tb = m_rows.at(b).at(column);
    double va = 0;
    double vb = 0;
    if (dataTableNumericPrefix(ta, va) && dataTableNumericPrefix(tb, vb))
        return va < vb;
    return QString::localeAwareCompare(ta, tb) < 0;
}

void ClsDataTable::sortByColumn(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_headers.size())
        return;
    // An empty table just records the choice and shows the mark; on_sortChanged is not emitted.
    if (m_rows.isEmpty()) {
        m_sortColumn = column;
        m_sortOrder = order;
        updateSortIndicators();
        return;
    }

    // Sorting starts from the order of appending, not from the order now shown, so equal keys
    // don't depend on earlier sorts.
    QList<int> indices(m_rows.size());
    std::iota(indices.begin(), indices.end(), 0);
    // Descending is the exact reverse of ascending, equal keys included.
    std::stable_sort(indices.begin(), indices.end(),
                     [this, column](int a, int b) { return sortsBefore(a, b, column); });
    if (order == Qt::DescendingOrder)
        std::reverse(indices.begin(), indices.end());
    // Entry i names the m_rows row shown at display row i. Column values 2, 1, 1 give 1, 2, 0
    // ascending and 0, 2, 1 descending.
    m_rowOrder = indices;
    m_sortColumn = column;
    m_sortOrder = order;

    // Focus stays at its grid position while the text under it changes.
    for (int i = 0; i < m_cells.size(); ++i) {
        const QStringList &source = m_rows.at(m_rowOrder.at(i));
        for (int j = 0; j < m_cells.at(i).size(); ++j)
            m_cells.at(i).at(j)->setText(source.value(j));
    }
    updateAlternateRowStyling();
    updateSortIndicators();
    // Emitted last, so a receiver that reads the table sees the new order, texts and marks.
    emit on_sortChanged(column, order);
}

ClsDataTableCell *ClsDataTable::cellAt(int row, int column) const
{
    if (row < 0 || row >= m_cells.size() || column < 0 || column >= m_cells.at(row).size())
        return nullptr;
    return m_cells.at(row).at(column);
}

ClsDataTableCell *ClsDataTable::headerCellAt(int column) const
{
    if (column < 0 || column >= m_headerCells.size())
        return nullptr;
    return m_headerCells.at(column);
}

bool ClsDataTable::focusNextPrevChild(bool next)
{
    return QWidget::focusNextPrevChild(next);
}

void ClsDataTable::handleHeaderActivated(int column)
{
    // Activating the ascending column turns it descending; a descending column or a different one
    // becomes ascending.
    const bool flip = column == m_sortColumn && m_sortOrder == Qt::AscendingOrder;
    sortByColumn(column, flip ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// A focused header stores row -1 with a real column. Nothing resets the pair when focus leaves the
// table, so it names the cell focused last.
void ClsDataTable::handleCellFocused(int row, int column)
{
    m_focusedRow = row;
    m_focusedColumn = column;
}

void ClsDataTable::handleNavigateRequested(int row, int column, ClsDataTableCell::NavDirection dir)
{
    struct Delta
    {
        int row;
        int column;
    };
    // Row and column steps indexed by NavDirection, so the entries must keep that enum's order:
    // up, down, left, right.
    static constexpr Delta kDeltas[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const int index = static_cast<int>(dir);
    if (index < 0 || index >= static_cast<int>(std::size(kDeltas)))
        return;
    moveFocusByDelta(row, column, kDeltas[index].row, kDeltas[index].column);
}

bool ClsDataTable::moveFocusByDelta(int row, int column, int rowDelta, int columnDelta)
{
    const int targetRow = row + rowDelta;
    const int targetColumn = column + columnDelta;
    if (targetColumn < 0 || targetColumn >= columnCount())
        return false;
    // Up from data row 0 gives -1 and reaches the header. Up from a header gives -2, for which
    // cellAt returns null, so focus stays put; so does Down from a header when there are no rows.
    ClsDataTableCell *target = targetRow == -1 ? headerCellAt(targetColumn) : cellAt(targetRow, targetColumn);
    if (!target)
        return false;
    // m_focusedRow and m_focusedColumn are not set here; they follow from the target's
    // on_cellFocused.
    target->setFocus(Qt::OtherFocusReason);
    return true;
}

void ClsDataTable::wireCellSignals(ClsDataTableCell *cell)
{
    connect(cell, &ClsDataTableCell::on_headerActivated, this, &ClsDataTable::handleHeaderActivated);
    connect(cell, &ClsDataTableCell::on_cellFocused, this, &ClsDataTable::handleCellFocused);
    connect(cell, &ClsDataTableCell::on_navigateRequested, this, &ClsDataTable::handleNavigateRequested);
}

void ClsDataTable::updateSortIndicators()
{
    for (int i = 0; i < m_headerCells.size(); ++i) {
        ClsDataTableCell *cell = m_headerCells.at(i);
        if (i == m_sortColumn)
            cell->setSortIndicator(m_sortOrder);
        else
            cell->clearSortIndicator();
    }
}

// Chains the headers left to right, then the data row by row, so that Tab follows reading order.
// setTabOrder links just two widgets at a time, hence the remembered previous cell.
void ClsDataTable::rebuildTabOrder()
{
    QWidget *previous = nullptr;
    auto chain = [&previous](QWidget *cell) {
        if (previous)
            QWidget::setTabOrder(previous, cell);
        previous = cell;
    };
    for (ClsDataTableCell *cell : std::as_const(m_headerCells))
        chain(cell);
    for (const QList<ClsDataTableCell *> &row : std::as_const(m_cells)) {
        for (ClsDataTableCell *cell : row)
            chain(cell);
    }
}

void ClsDataTable::updateAlternateRowStyling()
{
    for (int r = 0; r < m_cells.size(); ++r) {
        for (ClsDataTableCell *cell : std::as_const(m_cells[r]))
            cell->setIsAlternateRow(r % 2 == 1);
    }
}
