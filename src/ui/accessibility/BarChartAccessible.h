#pragma once
// Screen-reader view of the results bar chart. The buttons inside its answer
// bars are listed as the chart's own children after its direct ones.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QString>

class QObject;
class QWidget;
class clsVellBarChart;

class BarChartAccessible : public QAccessibleWidget
{
public:
    explicit BarChartAccessible(QWidget *widget);

    static QAccessibleInterface *factory(const QString &className, QObject *object);

    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    clsVellBarChart *chart() const;
    QString getChartDescription() const;
    QString getChartTypeDescription() const;
    // The visible, focusable SVG buttons that sit inside the chart's answer
    // bars, in the order of a recursive child search.
    QList<QWidget *> collectReparentedButtons() const;
};
