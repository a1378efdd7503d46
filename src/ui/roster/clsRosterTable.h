#pragma once

#include <QTableView>

class QAbstractItemModel;

// The roster's table view; shows the model it is built with.
class clsRosterTable : public QTableView
{
public:
    explicit clsRosterTable(QAbstractItemModel *model);
    ~clsRosterTable() override;
};
