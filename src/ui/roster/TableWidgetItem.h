#pragma once

#include <QStandardItem>
#include <QString>

// Cell item of the roster and participants tables; sorts like a plain item.
class TableWidgetItem : public QStandardItem
{
public:
    TableWidgetItem();
    explicit TableWidgetItem(const QString &text);
    TableWidgetItem(const TableWidgetItem &other);

    bool operator<(const QStandardItem &other) const override;
};
