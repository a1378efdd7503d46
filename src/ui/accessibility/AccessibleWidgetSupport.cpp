#include "ui/accessibility/AccessibleWidgetSupport.h"

#include <QLatin1String>
#include <QPoint>
#include <QWidget>

namespace AccessibleWidgetSupport {

QString describeWidget(const QWidget *widget)
{
    if (!widget)
        return QString();
    for (const QString &text :
         {widget->accessibleDescription(), widget->whatsThis(), widget->statusTip(), widget->toolTip()}) {
        if (!text.isEmpty())
            return text;
    }
    return QString();
}

QRect globalRectWhileVisible(const QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return QRect();
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

bool classNameMentions(const QString &className, std::initializer_list<const char *> words)
{
    for (const char *word : words) {
        if (className.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool isAnswerBarWidget(const QWidget *widget)
{
    if (!widget)
        return false;
    const QLatin1String name(widget->metaObject()->className());
    return name == QLatin1String("clsVellBarChartVerticalBar") || name == QLatin1String("clsVellBarChartHorizontalBar");
}

QString objectNameForLog(const QWidget *widget)
{
    return widget ? widget->objectName() : QStringLiteral("null");
}

} // namespace AccessibleWidgetSupport
