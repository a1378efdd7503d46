/*
 * Declares the table widget that holds both the row texts and the cells showing them. Callers set
 * headers first and then append rows; sorts from code and from header activation both end in
 * sortByColumn. Row numbers in the public methods are displayed positions, which after a sort need
 * not match the order of appending.
 */
#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "ui/customcontrols/ClsDataTableCell.h"

class QGridLayout;

// A small sortable table for keyboard and screen-reader users: every header
// and value is its own focusable ClsDataTableCell in a grid. Sorting rewrites
// the cells' texts; cells never move between grid positions.
class ClsDataTable : public QWidget
{
    Q_OBJECT

public:
    explicit ClsDataTable(QWidget *parent = nullptr);

    void setHeaders(const QStringList &titles);
    void appendRow(const QStringList &texts);
    void clearData();
    void sortByColumn(int column, Qt::SortOrder order);

    // Returns null for a position outside the data; headers are reached through headerCellAt.
    ClsDataTableCell *cellAt(int row, int column) const;
    ClsDataTableCell *headerCellAt(int column) const;

    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    int columnCount() const { return m_headers.size(); }
    int rowCount() const { return m_cells.size(); }
    int focusedRow() const { return m_focusedRow; }
    int focusedColumn() const { return m_focusedColumn; }

signals:
    void on_sortChanged(int column, Qt::SortOrder order);

protected:
    bool focusNextPrevChild(bool next) override;

private slots:
    void handleHeaderActivated(int column);
    void handleCellFocused(int row, int column);
    void handleNavigateRequested(int row, int column, ClsDataTableCell::NavDirection dir);

private:
    void wireCellSignals(ClsDataTableCell *cell);
    void updateSortIndicators();
    void rebuildTabOrder();
    void updateAlternateRowStyling();
    bool moveFocusByDelta(int row, int column, int rowDelta, int columnDelta);
    void removeCell(ClsDataTableCell *cell);
    void removeDataCells();
    bool sortsBefore(int a, int b, int column) const;

    QGridLayout *m_layout = nullptr;
    QStringList m_headers;
    // Texts in the order of appending, padded or cut to the header count; sorting leaves them
    // alone.
    QList<QStringList> m_rows;
    // For each displayed row, its index in m_rows.
    QList<int> m_rowOrder;
    QList<ClsDataTableCell *> m_headerCells;
    QList<QList<ClsDataTableCell *>> m_cells;
    // -1 while no column has been chosen for sorting.
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    // -1 both for a header and before any cell had focus; m_focusedColumn tells the two apart.
    int m_focusedRow = -1;
    int m_focusedColumn = -1;
};
