#pragma once

#include <QFont>
#include <QTableView>

class QAbstractItemModel;

// The roster's table view; shows the model it is built with. Its columns are
// COLUMN_WIDTH wide, the last taking the rest, where that rest is at least
// LAST_COLUMN_MIN_WIDTH; in a narrower view they share its width, so none
// runs past the view.
class clsRosterTable : public QTableView
{
public:
    static constexpr int COLUMN_WIDTH = 194;
    // Enough for the widest access badge, "Upgrade Required".
    static constexpr int LAST_COLUMN_MIN_WIDTH = 120;

    explicit clsRosterTable(QAbstractItemModel *model);
    ~clsRosterTable() override;

protected:
    void updateGeometries() override;
    // Ctrl+Home and Ctrl+End reach the first and last row in the column the
    // cursor is in: the roster selects rows, and a jump to the last column
    // scrolled the names out of view.
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    void fitColumns();
    void holdHeaderMeasuringFont();

    // The header measures its titles in a bold copy of its font, made anew
    // at each measure: once the font cache had let that copy's engine go,
    // each class's end looked it up through fontconfig again (about 2 ms).
    // Held here, the engine stays loaded.
    QFont m_headerMeasuringFont;
};
