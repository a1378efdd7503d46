#include "ui/roster/clsRosterTable.h"

#include <QAbstractItemModel>
#include <QHeaderView>

#include <algorithm>

clsRosterTable::clsRosterTable(QAbstractItemModel *model)
{
    setModel(model);
}

clsRosterTable::~clsRosterTable() = default;

void clsRosterTable::updateGeometries()
{
    fitColumns();
    QTableView::updateGeometries();
}

void clsRosterTable::fitColumns()
{
    QHeaderView *header = horizontalHeader();
    const int columns = header ? header->count() : 0;
    if (columns == 0 || viewport()->width() <= 0)
        return;
    const int width = std::min(int(COLUMN_WIDTH), viewport()->width() / columns);
    if (width > 0 && header->defaultSectionSize() != width)
        header->setDefaultSectionSize(width);
}
