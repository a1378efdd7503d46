#include "ui/roster/clsRosterTable.h"

#include <QAbstractItemModel>

clsRosterTable::clsRosterTable(QAbstractItemModel *model)
{
    setModel(model);
}

clsRosterTable::~clsRosterTable() = default;
