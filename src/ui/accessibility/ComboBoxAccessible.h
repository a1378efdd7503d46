#pragma once
// Screen-reader view of the owner-drawn combo box: its name tells the current
// item, its state whether the drop-down list is open.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

class QObject;
class QWidget;
class clsVellCustomCombo;

class ComboBoxAccessible : public QAccessibleWidget
{
public:
    explicit ComboBoxAccessible(QWidget *widget);

    static QAccessibleInterface *factory(const QString &className, QObject *object);

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    clsVellCustomCombo *combo() const;
    QString getComboDescription() const;
};
