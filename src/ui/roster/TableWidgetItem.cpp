#include "ui/roster/TableWidgetItem.h"

TableWidgetItem::TableWidgetItem() = default;

TableWidgetItem::TableWidgetItem(const QString &text)
    : QStandardItem(text)
{
}

TableWidgetItem::TableWidgetItem(const TableWidgetItem &other)
    : QStandardItem(other)
{
}

bool TableWidgetItem::operator<(const QStandardItem &other) const
{
    return QStandardItem::operator<(other);
}
