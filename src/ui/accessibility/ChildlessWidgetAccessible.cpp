/*
 * Answers child queries with null and zero whatever the index, and takes the rectangle from a
 * shared helper, so a subclass supplies its text, role and state.
 */
#include "ui/accessibility/ChildlessWidgetAccessible.h"

#include <QWidget>

#include "ui/accessibility/AccessibleWidgetSupport.h"

ChildlessWidgetAccessible::ChildlessWidgetAccessible(QWidget *widget, QAccessible::Role role)
    : QAccessibleWidget(widget, role, QString())
{
}

QAccessibleInterface *ChildlessWidgetAccessible::child(int) const
{
    return nullptr;
}

int ChildlessWidgetAccessible::childCount() const
{
    return 0;
}

QRect ChildlessWidgetAccessible::rect() const
{
    return AccessibleWidgetSupport::globalRectWhileVisible(widget());
}
