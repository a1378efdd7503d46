#pragma once
// Screen-reader view of one answer bar of the bar chart: a graphic without
// children of its own, with a hint when its correctness can be changed.

#include <QAccessible>
#include <QString>

#include "ui/accessibility/ChildlessWidgetAccessible.h"

class QObject;
class QWidget;

class AnswerBarAccessible : public ChildlessWidgetAccessible
{
public:
    explicit AnswerBarAccessible(QWidget *widget);

    static QAccessibleInterface *factory(const QString &className, QObject *object);

    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QString correctnessHint() const;
};
