/*
 * Reads a ClsDataTableCell's name, description, focus and enabled state straight from the widget
 * at each query. Text kinds other than name and description come back empty, and children and
 * rectangle are left to the base class.
 */
#include "ui/accessibility/DataTableCellAccessible.h"

#include <QObject>
#include <QWidget>

#include "ui/customcontrols/ClsDataTableCell.h"

DataTableCellAccessible::DataTableCellAccessible(QWidget *widget)
    : ChildlessWidgetAccessible(widget, QAccessible::StaticText)
{
}

QAccessibleInterface *DataTableCellAccessible::factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("ClsDataTableCell") && object && object->isWidgetType())
        return new DataTableCellAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

QString DataTableCellAccessible::text(QAccessible::Text t) const
{
    const QWidget *cell = widget();
    if (!cell)
        return QString();
    switch (t) {
    case QAccessible::Name:
        return cell->accessibleName();
    case QAccessible::Description:
        return cell->accessibleDescription();
    default:
        return QString();
    }
}

QAccessible::Role DataTableCellAccessible::role() const
{
    // The constructor passes StaticText for each cell, so this override is what makes headers
    // buttons. A failed cast also falls back to StaticText.
    const auto *cell = qobject_cast<const ClsDataTableCell *>(widget());
    return cell && cell->cellRole() == ClsDataTableCell::HeaderCell ? QAccessible::Button : QAccessible::StaticText;
}

QAccessible::State DataTableCellAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const QWidget *cell = widget();
    if (!cell)
        return s;
    s.focusable = cell->focusPolicy() != Qt::NoFocus;
    s.focused = cell->hasFocus();
    // Only ever sets the flag; for an enabled cell the base class's answer stands.
    if (!cell->isEnabled())
        s.disabled = true;
    return s;
}
