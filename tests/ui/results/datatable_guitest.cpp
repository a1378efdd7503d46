/*
 * Drives a ClsDataTable through its public calls and through synthetic key and mouse events, then
 * reads back cell texts, accessible names, focus and painted pixels. The sorting and row tests
 * work on a table that is never shown and need no window. The focus and painting tests share a
 * fixture that puts a table of two columns and two rows into an activated window, because keyboard
 * focus depends on one. Headers have to be set before rows are appended, since an earlier row is
 * dropped with a warning. Sort signals are counted with a QSignalSpy, which sees only what happens
 * after it is created.
 */
#include "support/ActivateWindow.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/customcontrols/ClsDataTable.h"
#include "ui/customcontrols/ClsDataTableCell.h"

#include <QApplication>
#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QStringList>
#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Texts of one column, top to bottom as displayed.
QStringList columnTexts(const ClsDataTable &table, int column)
{
    QStringList out;
    for (int r = 0; r < table.rowCount(); ++r)
        out << table.cellAt(r, column)->text();
    return out;
}

// Delivers the press straight to the cell and returns once it is handled, so it works on cells
// that are neither shown nor focused. No release follows, so whatever a test expects has to happen
// on the press itself.
void pressKey(QWidget *cell, int key)
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(cell, &event);
}

// Column 0 holds the key, column 1 the order of appending.
std::unique_ptr<ClsDataTable> keyedTable(const QStringList &keys)
{
    auto table = std::make_unique<ClsDataTable>();
    table->setHeaders({QStringLiteral("Answer"), QStringLiteral("Seq")});
    // The appended position goes in as text, so a test can still tell which source row landed
    // where when the keys alone would not show it.
    for (int i = 0; i < keys.size(); ++i)
        table->appendRow({keys.at(i), QString::number(i)});
    return table;
}

TEST(DataTableSort, NumericPrefixesThenLocaleOrderAndDescendingIsTheExactReverse)
{
    // The keys get Seq 0 to 4 in this order. Ascending puts the empty key (4) first, then 9 (1)
    // and 9 (45%) (2) ahead of 10 (0), although plain text order would put 10 before 9, and abc
    // (3) last.
    auto table = keyedTable({"10", "9", "9 (45%)", "abc", ""});
    QSignalSpy sorted(table.get(), &ClsDataTable::on_sortChanged);

    table->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(columnTexts(*table, 0), QStringList({"", "9", "9 (45%)", "10", "abc"}));
    EXPECT_EQ(columnTexts(*table, 1), QStringList({"4", "1", "2", "0", "3"}));

    table->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_EQ(columnTexts(*table, 0), QStringList({"abc", "10", "9 (45%)", "9", ""}));
    EXPECT_EQ(columnTexts(*table, 1), QStringList({"3", "0", "2", "1", "4"}));

    // An assertion that stops the test, because at(1) below would be out of range on a shorter
    // list.
    ASSERT_EQ(sorted.size(), 2);
    EXPECT_EQ(sorted.at(1).at(0).toInt(), 0);
    EXPECT_EQ(sorted.at(1).at(1).value<Qt::SortOrder>(), Qt::DescendingOrder);
    // Odd display rows are shaded whatever the source row.
    for (int r = 0; r < table->rowCount(); ++r)
        EXPECT_EQ(table->cellAt(r, 0)->isAlternateRow(), r % 2 == 1) << r;
}

TEST(DataTableSort, EachSortStartsFromAppendedOrderAndBadColumnsAreIgnored)
{
    auto table = std::make_unique<ClsDataTable>();
    table->setHeaders({"Answer", "Count"});
    // Two rows share the key x, so their order after a sort by Answer reveals which order the sort
    // started from.
    table->appendRow({"x", "1"});
    table->appendRow({"y", "2"});
    table->appendRow({"x", "0"});
    QSignalSpy sorted(table.get(), &ClsDataTable::on_sortChanged);

    table->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(columnTexts(*table, 1), QStringList({"0", "1", "2"}));
    // The display now reads 0, 1, 2 in Count. Sorting on from that order would leave the x rows as
    // 0, 1; the expected 1, 0 is their appended order, so an earlier sort must not influence a
    // later one.
    table->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(columnTexts(*table, 1), QStringList({"1", "0", "2"}));

    // One below the first column and one past the last of two. Both calls must leave column 0
    // ascending in place and emit nothing, which is why the spy still holds two entries
    // afterwards.
    for (int bad : {-1, 2}) {
        table->sortByColumn(bad, Qt::DescendingOrder);
        EXPECT_EQ(table->sortColumn(), 0) << bad;
        EXPECT_EQ(table->sortOrder(), Qt::AscendingOrder) << bad;
    }
    EXPECT_EQ(sorted.size(), 2);
}

TEST(DataTableSort, HeaderActivationWithoutRowsFlipsTheMarkSilently)
{
    // With no rows, activating a header still changes the sort column, the order and the
    // accessible names, but on_sortChanged must stay quiet.
    ClsDataTable table;
    table.setHeaders({"Answer", "Count"});
    QSignalSpy sorted(&table, &ClsDataTable::on_sortChanged);
    ClsDataTableCell *answer = table.headerCellAt(0);
    ClsDataTableCell *count = table.headerCellAt(1);

    EXPECT_EQ(answer->accessibleName(), "Answer column header, press Enter to sort");
    EXPECT_EQ(answer->accessibleDescription(), "Press Enter or Space to sort the table by this column.");

    struct Step
    {
        ClsDataTableCell *cell;
        int key;
        int column;
        Qt::SortOrder order;
        // Expected name of the Answer header after the step, even when the key went to the other
        // header.
        const char *answerName;
    };
    // The steps build on each other, so their order matters. A first activation sorts ascending,
    // each repeat on the same header flips the order, and moving to Count starts ascending again
    // while Answer gets its unsorted name back.
    const Step steps[] = {
        {answer, Qt::Key_Space, 0, Qt::AscendingOrder, "Answer column header, sorted ascending"},
        {answer, Qt::Key_Return, 0, Qt::DescendingOrder, "Answer column header, sorted descending"},
        {answer, Qt::Key_Enter, 0, Qt::AscendingOrder, "Answer column header, sorted ascending"},
        {count, Qt::Key_Space, 1, Qt::AscendingOrder, "Answer column header, press Enter to sort"},
    };
    for (const Step &s : steps) {
        pressKey(s.cell, s.key);
        EXPECT_EQ(table.sortColumn(), s.column);
        EXPECT_EQ(table.sortOrder(), s.order);
        EXPECT_EQ(answer->accessibleName(), QString::fromUtf8(s.answerName));
    }
    EXPECT_TRUE(count->hasSortIndicator());
    EXPECT_FALSE(answer->hasSortIndicator());
    EXPECT_EQ(sorted.size(), 0);
}

TEST(DataTableRows, RowsArePaddedOrCutAndCellsNameTheirColumn)
{
    ClsDataTable table;
    {
        LogCapture log(LogCapture::Warnings);
        table.appendRow({"early"});
        EXPECT_TRUE(log.anyContains("called before setHeaders()"));
    }
    // The early row is not kept for later either: after the headers arrive, two appended rows give
    // a count of exactly 2.
    EXPECT_EQ(table.rowCount(), 0);

    table.setHeaders({"Answer", "Count"});
    table.appendRow({"a"});
    // The short row gets an empty second text, while the third text here has no column and is
    // dropped. Asking for that cell, or for a row or header past the end, gives null.
    table.appendRow({"b", "2", "surplus"});

    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(table.cellAt(0, 1)->text(), "");
    EXPECT_EQ(table.cellAt(1, 1)->text(), "2");
    EXPECT_EQ(table.cellAt(1, 2), nullptr);
    EXPECT_EQ(table.cellAt(2, 0), nullptr);
    EXPECT_EQ(table.headerCellAt(2), nullptr);

    EXPECT_EQ(table.cellAt(0, 1)->accessibleName(), "empty, column Count");
    EXPECT_EQ(table.cellAt(1, 0)->accessibleName(), "b, column Answer");
    EXPECT_EQ(table.cellAt(1, 0)->cellRole(), ClsDataTableCell::DataCell);
    EXPECT_EQ(table.headerCellAt(0)->cellRole(), ClsDataTableCell::HeaderCell);
    EXPECT_EQ(table.cellAt(1, 0)->row(), 1);
    EXPECT_TRUE(table.cellAt(1, 0)->isAlternateRow());

    // New headers drop every row and the sort.
    table.sortByColumn(1, Qt::AscendingOrder);
    table.setHeaders({"Only"});
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.sortColumn(), -1);
    // Counts real child widgets. Of two headers and four data cells only the one new header may
    // remain by the time setHeaders returns; old cells that were still children awaiting deletion
    // would be counted here.
    EXPECT_EQ(table.findChildren<ClsDataTableCell *>().size(), 1);
}

TEST(DataTableRows, RefillKeepsTheSortStateAndLateRowsWaitForTheNextSort)
{
    auto table = keyedTable({"b", "a"});
    table->sortByColumn(0, Qt::DescendingOrder);
    QList<ClsDataTableCell *> before = table->findChildren<ClsDataTableCell *>();

    // In descending order c belongs on top, yet it stays at the bottom until the next sort, while
    // the header keeps showing its indicator.
    table->appendRow({"c", "2"});
    EXPECT_EQ(columnTexts(*table, 0), QStringList({"b", "a", "c"}));
    EXPECT_TRUE(table->headerCellAt(0)->hasSortIndicator());

    table->clearData();
    EXPECT_EQ(table->rowCount(), 0);
    // Only the two header cells are left; the data cells must already be gone as children,
    // although the sort column and order survive.
    EXPECT_EQ(table->findChildren<ClsDataTableCell *>().size(), 2);
    EXPECT_EQ(table->sortColumn(), 0);
    EXPECT_EQ(table->sortOrder(), Qt::DescendingOrder);

    for (const char *key : {"m", "z", "k"})
        table->appendRow({key, "0"});
    QSignalSpy sorted(table.get(), &ClsDataTable::on_sortChanged);
    // Repeating the current column and order is not a no-op: it sorts the new rows m, z, k into z,
    // m, k and emits once.
    table->sortByColumn(table->sortColumn(), table->sortOrder());
    EXPECT_EQ(columnTexts(*table, 0), QStringList({"z", "m", "k"}));
    EXPECT_EQ(table->headerCellAt(0)->accessibleName(), "Answer column header, sorted descending");
    EXPECT_EQ(sorted.size(), 1);
}

class DataTableFocus : public ::testing::Test
{
protected:
    // A fatal failure in here keeps the test body from running, so no test goes on without an
    // active window.
    void SetUp() override
    {
        window.resize(400, 300);
        // The window is the parent and deletes the table, so the raw pointer needs no cleanup.
        table = new ClsDataTable(&window);
        table->setHeaders({"Answer", "Count"});
        table->appendRow({"a", "1"});
        table->appendRow({"b", "2"});
        table->resize(400, 300);
        ASSERT_TRUE(activate(&window));
    }

    // Row -1 stands for the header row, the same numbering that focusedRow() reports.
    ClsDataTableCell *at(int row, int column) const
    {
        return row < 0 ? table->headerCellAt(column) : table->cellAt(row, column);
    }

    QWidget window;
    ClsDataTable *table = nullptr;
};

TEST_F(DataTableFocus, ArrowKeysMoveWithinTheGridWithoutWrapping)
{
    struct Case
    {
        int row, column, key, toRow, toColumn;
    };
    // Each case sets its own starting cell, so the order is free. Edge cases expect the focus to
    // stay put: Right in the last column does not jump to the next row, and Up in the header row
    // stays at -1.
    const Case cases[] = {
        {-1, 0, Qt::Key_Down, 0, 0}, {0, 0, Qt::Key_Up, -1, 0},   {-1, 1, Qt::Key_Up, -1, 1},
        {0, 0, Qt::Key_Left, 0, 0},  {0, 0, Qt::Key_Right, 0, 1}, {1, 1, Qt::Key_Right, 1, 1},
        {1, 1, Qt::Key_Down, 1, 1},  {1, 1, Qt::Key_Up, 0, 1},    {-1, 1, Qt::Key_Left, -1, 0},
    };
    for (const Case &c : cases) {
        ClsDataTableCell *from = at(c.row, c.column);
        from->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(from->hasFocus());
        EXPECT_EQ(table->focusedRow(), c.row);
        EXPECT_EQ(table->focusedColumn(), c.column);
        pressKey(from, c.key);
        EXPECT_TRUE(at(c.toRow, c.toColumn)->hasFocus()) << "from " << c.row << "," << c.column << " key " << c.key;
        EXPECT_EQ(table->focusedRow(), c.toRow);
        EXPECT_EQ(table->focusedColumn(), c.toColumn);
    }
    // Only the cells are Tab stops. If the table took Tab focus too, it would add a stop of its
    // own to the chain.
    EXPECT_FALSE(table->focusPolicy() & Qt::TabFocus);
}

TEST_F(DataTableFocus, TabWalksHeadersThenRowsAndClickingAHeaderSorts)
{
    const QList<ClsDataTableCell *> order = {at(-1, 0), at(-1, 1), at(0, 0), at(0, 1), at(1, 0), at(1, 1)};
    order.first()->setFocus(Qt::OtherFocusReason);
    for (int i = 1; i < order.size(); ++i) {
        // Each Tab goes to whatever holds the focus at that moment, so one wrong stop also shifts
        // the expectations after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order.at(i)) << i;
    }

    // Space on a data cell has no meaning in the table.
    QSignalSpy sorted(table, &ClsDataTable::on_sortChanged);
    pressKey(at(0, 0), Qt::Key_Space);
    EXPECT_EQ(sorted.size(), 0);

    ClsDataTableCell *countHeader = at(-1, 1);
    QTest::mouseClick(countHeader, Qt::LeftButton);
    EXPECT_TRUE(countHeader->hasFocus());
    ASSERT_EQ(sorted.size(), 1);
    EXPECT_EQ(table->sortColumn(), 1);
    // The first click took a column that was not sorted and made it ascending; this second one
    // flips it, so Count reads 2, 1.
    QTest::mouseClick(countHeader, Qt::LeftButton);
    EXPECT_EQ(table->sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(columnTexts(*table, 1), QStringList({"2", "1"}));

    // A focused cell's texts change under it; it is the same widget.
    ClsDataTableCell *first = at(0, 0);
    first->setFocus(Qt::OtherFocusReason);
    // Row 0 shows b before this call because Count is descending. Afterwards the same widget shows
    // a and must still hold the focus.
    table->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_TRUE(first->hasFocus());
    EXPECT_EQ(first->text(), "a");

    // Rows added to a shown table show up and join the tab chain.
    table->appendRow({"c", "3"});
    ClsDataTableCell *added = at(2, 0);
    // Waiting lets pending events run until the cell is visible; Tab passes over hidden widgets,
    // so the step below depends on it.
    EXPECT_TRUE(waitUntil([added] { return added->isVisible(); }));
    at(1, 1)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(at(1, 1), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), added);
}

TEST_F(DataTableFocus, CellsPaintTheirRoleFocusShadingAndSortMark)
{
    table->sortByColumn(0, Qt::AscendingOrder);
    at(0, 1)->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(at(0, 1)->hasFocus());
    struct Case
    {
        int row, column;
        QRgb fill;
    };
    // Plain header, plain row, shaded odd row and focused cell. The header sampled is Count, which
    // carries no sort mark, and the focused cell lies in row 0, which is otherwise white.
    const Case cases[] = {
        {-1, 1, 0xD9DEE5},
        {0, 0, 0xFFFFFF},
        {1, 0, 0xF2F4F7},
        {0, 1, 0xD6E4FF},
    };
    for (const Case &c : cases) {
        const QImage image = at(c.row, c.column)->grab().toImage();
        // rgb() carries the alpha in its top byte, so 0xFFD9DEE5 has to be masked down to 0xD9DEE5
        // before the comparison.
        EXPECT_EQ(image.pixelColor(4, 4).rgb() & 0xFFFFFF, c.fill) << c.row << "," << c.column;
    }

    // The mark is wide at the bottom for ascending and at the top for descending.
    ClsDataTableCell *header = at(-1, 0);
    // Samples one pixel 15 columns left of the last one and dy rows from the vertical middle. Each
    // call grabs the header again, so it sees the current sort. An ascending mark covers this
    // column at +2 but not at -2.
    auto markAt = [header](int dy) {
        const QImage image = header->grab().toImage();
        return image.pixelColor(header->width() - 1 - 15, (header->height() - 1) / 2 + dy) == QColor(Qt::black);
    };
    EXPECT_TRUE(markAt(2));
    EXPECT_FALSE(markAt(-2));
    table->sortByColumn(0, Qt::DescendingOrder);
    EXPECT_TRUE(markAt(-2));
    EXPECT_FALSE(markAt(2));
}

} // namespace
