#pragma once
// Screen-reader view of one cell of the results data table: column headers
// read as buttons, other cells as static text; the cell keeps its own
// accessible name and description up to date.

#include <QAccessible>
#include <QString>

#include "ui/accessibility/ChildlessWidgetAccessible.h"

class QObject;
class QWidget;

class DataTableCellAccessible : public ChildlessWidgetAccessible
{
public:
    explicit DataTableCellAccessible(QWidget *widget);

    static QAccessibleInterface *factory(const QString &className, QObject *object);

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
};
