#include "ui/accessibility/AccessibleWidgetSupport.h"

#include <QLatin1String>
#include <QMutex>
#include <QMutexLocker>
#include <QPoint>
#include <QSet>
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

bool isFirstLogOfClass(const char *site, const QString &className)
{
    static QMutex mutex;
    static QSet<QString> logged;
    const QString key = QLatin1String(site) + QLatin1Char('/') + className;
    QMutexLocker lock(&mutex);
    if (logged.contains(key))
        return false;
    logged.insert(key);
    return true;
}

bool isFirstLogOfClass(const char *site, const QWidget *widget)
{
    return isFirstLogOfClass(site, widget ? QLatin1String(widget->metaObject()->className()) : QLatin1String("null"));
}

QString objectNameForLog(const QWidget *widget)
{
    return widget ? widget->objectName() : QStringLiteral("null");
}

} // namespace AccessibleWidgetSupport
