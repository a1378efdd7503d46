#include "ui/roster/clsRosterTable.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>

#include <algorithm>

clsRosterTable::clsRosterTable(QAbstractItemModel *model)
{
    setModel(model);
}

clsRosterTable::~clsRosterTable() = default;

void clsRosterTable::updateGeometries()
{
    holdHeaderMeasuringFont();
    fitColumns();
    QTableView::updateGeometries();
}

QModelIndex clsRosterTable::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex moved = QTableView::moveCursor(action, modifiers);
    if (!moved.isValid() || !(modifiers & Qt::ControlModifier) || (action != MoveHome && action != MoveEnd))
        return moved;
    const QModelIndex current = currentIndex();
    return moved.sibling(moved.row(), current.isValid() ? current.column() : 0);
}

void clsRosterTable::holdHeaderMeasuringFont()
{
    const QHeaderView *header = horizontalHeader();
    if (!header)
        return;
    QFont bold = header->font();
    bold.setBold(true);
    // The copy held from the start is no bold one: it never matches.
    if (bold == m_headerMeasuringFont)
        return;
    m_headerMeasuringFont = bold;
    // Measuring loads the engine the copy keeps.
    QFontMetrics(m_headerMeasuringFont).height();
}

void clsRosterTable::fitColumns()
{
    QHeaderView *header = horizontalHeader();
    const int columns = header ? header->count() : 0;
    if (columns == 0 || viewport()->width() <= 0)
        return;
    const int room = viewport()->width();
    const bool roomForAll = room >= COLUMN_WIDTH * (columns - 1) + LAST_COLUMN_MIN_WIDTH;
    const int width = roomForAll ? int(COLUMN_WIDTH) : std::min(int(COLUMN_WIDTH), room / columns);
    if (width <= 0)
        return;
    if (header->defaultSectionSize() != width)
        header->setDefaultSectionSize(width);
    // Sections made before the view knew its width keep their size through a
    // new default, and the stretched last one the width it last stretched to.
    for (int c = 0; c < columns; ++c) {
        const int size = c < columns - 1 ? width : std::max(width, room - width * (columns - 1));
        if (header->sectionSize(c) != size)
            header->resizeSection(c, size);
    }
}
