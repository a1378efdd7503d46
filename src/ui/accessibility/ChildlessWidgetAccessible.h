#pragma once
// Base of the interfaces of painted widgets that stand alone in the tree: no
// children, and a global rectangle only while the widget is shown.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QString>

class QWidget;

class ChildlessWidgetAccessible : public QAccessibleWidget
{
public:
    ChildlessWidgetAccessible(QWidget *widget, QAccessible::Role role);

    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    QRect rect() const override;
};
