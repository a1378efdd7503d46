#pragma once
// Screen-reader view of the owner-drawn popup list: a combo box whose name is
// the highlighted row.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

class QObject;
class QWidget;
class clsVellCustomList;

class CustomListAccessible : public QAccessibleWidget
{
public:
    explicit CustomListAccessible(QWidget *widget);

    static QAccessibleInterface *factory(const QString &className, QObject *object);

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    clsVellCustomList *list() const;
    QString getListDescription() const;
};
