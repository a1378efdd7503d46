#pragma once

#include <QSortFilterProxyModel>

class QModelIndex;
class QObject;

// Orders the participants table: the display texts read "last, first"; rows
// compare by the lower-cased last name, then by the lower-cased first name,
// both with the locale's collation.
class TableSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit TableSortFilterProxyModel(QObject *parent);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};
