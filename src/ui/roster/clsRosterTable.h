#pragma once

#include <QTableView>

class QAbstractItemModel;

// The roster's table view; shows the model it is built with. Its columns are
// COLUMN_WIDTH wide where the view has room for all of them, and share the
// view's width where it has not, so none runs past the view.
class clsRosterTable : public QTableView
{
public:
    static constexpr int COLUMN_WIDTH = 194;

    explicit clsRosterTable(QAbstractItemModel *model);
    ~clsRosterTable() override;

protected:
    void updateGeometries() override;

private:
    void fitColumns();
};
