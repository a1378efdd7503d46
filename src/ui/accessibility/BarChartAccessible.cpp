#include "ui/accessibility/BarChartAccessible.h"

#include <QObject>
#include <QWidget>

#include "ui/accessibility/AccessibleWidgetSupport.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"
#include "util/qxlog.h"

BarChartAccessible::BarChartAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::Chart, QString())
{
    if (AccessibleWidgetSupport::isFirstLogOfClass("BarChartAccessible", widget))
        qCDebug(qxCategory) << "BarChartAccessible created for widget:"
                            << AccessibleWidgetSupport::objectNameForLog(widget);
}

QAccessibleInterface *BarChartAccessible::factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("clsVellBarChart")) {
        if (object && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            if (AccessibleWidgetSupport::isFirstLogOfClass("BarChartAccessible::factory", widget))
                qCDebug(qxCategory) << "Created custom accessible interface for clsVellBarChart, widget:"
                                    << widget->objectName();
            return new BarChartAccessible(widget);
        }
        qCDebug(qxCategory) << "Failed to cast object to QWidget for clsVellBarChart";
        return nullptr;
    }
    if (AccessibleWidgetSupport::classNameMentions(className, {"Chart", "Bar", "Vell"})
        && AccessibleWidgetSupport::isFirstLogOfClass("BarChartAccessible::factory", className, object))
        qCDebug(qxCategory) << "Chart-related class not handled:" << className;
    return nullptr;
}

clsVellBarChart *BarChartAccessible::chart() const
{
    return qobject_cast<clsVellBarChart *>(object());
}

QString BarChartAccessible::getChartDescription() const
{
    return AccessibleWidgetSupport::describeWidget(chart());
}

QString BarChartAccessible::getChartTypeDescription() const
{
    const clsVellBarChart *barChart = chart();
    if (!barChart)
        return QString();
    QString words;
    switch (static_cast<int>(barChart->displayType())) {
    case 0:
        words = QStringLiteral("Vertical bar chart");
        break;
    case 1:
        words = QStringLiteral("Horizontal bar chart");
        break;
    case 2:
        words = QStringLiteral("Horizontal bar chart without labels");
        break;
    default:
        words = QStringLiteral("Bar chart");
        break;
    }
    switch (static_cast<int>(barChart->responseType())) {
    case 0:
        words += QStringLiteral(" showing ungraded responses");
        break;
    case 1:
        words += QStringLiteral(" showing graded responses");
        break;
    case 2:
        words += QStringLiteral(" showing anonymous responses");
        break;
    case 3:
        words += QStringLiteral(" showing confidence ratings");
        break;
    default:
        break;
    }
    return words;
}

QList<QWidget *> BarChartAccessible::collectReparentedButtons() const
{
    QList<QWidget *> buttons;
    const clsVellBarChart *barChart = chart();
    if (!barChart)
        return buttons;
    const QList<QWidget *> descendants = barChart->findChildren<QWidget *>();
    for (QWidget *w : descendants) {
        if (w->isVisible() && w->focusPolicy() != Qt::NoFocus
            && QLatin1String(w->metaObject()->className()) == QLatin1String("clsSvgActionButton")
            && AccessibleWidgetSupport::isAnswerBarWidget(w->parentWidget()))
            buttons << w;
    }
    return buttons;
}

int BarChartAccessible::childCount() const
{
    return QAccessibleWidget::childCount() + static_cast<int>(collectReparentedButtons().size());
}

QAccessibleInterface *BarChartAccessible::child(int index) const
{
    const int baseCount = QAccessibleWidget::childCount();
    if (index < baseCount)
        return QAccessibleWidget::child(index);
    const QList<QWidget *> buttons = collectReparentedButtons();
    const int i = index - baseCount;
    if (i >= buttons.size())
        return nullptr;
    return QAccessible::queryAccessibleInterface(buttons.at(i));
}

int BarChartAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    const int baseIndex = QAccessibleWidget::indexOfChild(child);
    if (baseIndex >= 0)
        return baseIndex;
    if (!child)
        return -1;
    const QList<QWidget *> buttons = collectReparentedButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (QAccessible::queryAccessibleInterface(buttons.at(i)) == child)
            return QAccessibleWidget::childCount() + i;
    }
    return -1;
}

QString BarChartAccessible::text(QAccessible::Text t) const
{
    clsVellBarChart *barChart = chart();
    if (!barChart) {
        qCDebug(qxCategory) << "BarChartAccessible::text() - no chart found";
        return QString();
    }
    switch (t) {
    case QAccessible::Name: {
        const QString name = barChart->accessibleName();
        return name.isEmpty() ? getChartTypeDescription() : name;
    }
    case QAccessible::Description: {
        QString description = getChartDescription();
        if (description.isEmpty())
            description = QStringLiteral("Interactive bar chart displaying poll or quiz response data");
        return description + QStringLiteral(". Use Tab to navigate, Space or Enter to select correct answer");
    }
    case QAccessible::Value: {
        const int current = barChart->getCurrentBarIndex();
        return current >= 0 ? QStringLiteral("Bar %1 selected").arg(current + 1) : QString();
    }
    case QAccessible::Help:
        return QString();
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::Role BarChartAccessible::role() const
{
    return QAccessible::Chart;
}

QAccessible::State BarChartAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    clsVellBarChart *barChart = chart();
    if (!barChart)
        return s;
    s.focusable = true;
    s.focused = barChart->hasFocus();
    if (!barChart->isEnabled())
        s.disabled = true;
    s.selectable = true;
    return s;
}
