/*
 * Declares the cell widget, which its owner configures through setters and listens to through
 * signals. Row and column are given by the owner and merely sent back in the signals, so they must
 * be set again if the cell is ever placed elsewhere.
 */
#pragma once

#include <QString>
#include <QWidget>

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;

// One header or data cell of ClsDataTable: a focusable painted widget whose
// accessible name says where it is, so keyboard and screen-reader users can
// walk the table cell by cell.
class ClsDataTableCell : public QWidget
{
    Q_OBJECT

public:
    enum CellRole : int {
        DataCell = 0,
        HeaderCell = 1,
    };
    Q_ENUM(CellRole)

    enum NavDirection : int {
        // These values index the step table in ClsDataTable::handleNavigateRequested, so the two
        // must change together.
        NavUp = 0,
        NavDown = 1,
        NavLeft = 2,
        NavRight = 3,
    };
    Q_ENUM(NavDirection)

    explicit ClsDataTableCell(QWidget *parent = nullptr);

    void setCellRole(CellRole role);
    void setText(const QString &text);
    // Used in the accessible name of data cells only.
    void setColumnHeaderName(const QString &name);
    void setRow(int row);
    void setColumn(int column);
    void setIsAlternateRow(bool alternate);
    void setSortIndicator(Qt::SortOrder order);
    void clearSortIndicator();

    CellRole cellRole() const { return m_role; }
    const QString &text() const { return m_text; }
    const QString &columnHeaderName() const { return m_columnHeaderName; }
    int row() const { return m_row; }
    int column() const { return m_column; }
    bool isAlternateRow() const { return m_isAlternateRow; }
    bool hasSortIndicator() const { return m_hasSortIndicator; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Comes from header cells alone, on a left press, Space, Return or Enter.
    void on_headerActivated(int column);
    void on_cellFocused(int row, int column);
    // Sent without checking that a neighbour exists; the receiver decides.
    void on_navigateRequested(int row, int column, ClsDataTableCell::NavDirection dir);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildAccessibleName();
    QFont paintFont() const;

    QString m_text;
    QString m_columnHeaderName;
    CellRole m_role = DataCell;
    // -1 until set, and also the row the table gives its headers.
    int m_row = -1;
    int m_column = -1;
    bool m_isAlternateRow = false;
    bool m_hasSortIndicator = false;
    // Has meaning only while m_hasSortIndicator is true.
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
