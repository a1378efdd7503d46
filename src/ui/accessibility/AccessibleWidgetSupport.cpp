#include "ui/accessibility/AccessibleWidgetSupport.h"

#include <QLatin1String>
#include <QHash>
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

bool isFirstLogOfClass(const char *site, const QString &className, const QObject *object)
{
    // Keyed by window: the window's address is dropped with the window, so a
    // new window at the same address starts afresh.
    static QHash<const QObject *, QSet<QString>> loggedByWindow;
    const QObject *window = object && object->isWidgetType() ? static_cast<const QWidget *>(object)->window() : nullptr;
    const auto known = loggedByWindow.find(window);
    if (known == loggedByWindow.end() && window)
        QObject::connect(window, &QObject::destroyed, [window] { loggedByWindow.remove(window); });
    QSet<QString> &logged = loggedByWindow[window];
    const QString key = QLatin1String(site) + QLatin1Char('/') + className;
    if (logged.contains(key))
        return false;
    logged.insert(key);
    return true;
}

bool isFirstLogOfClass(const char *site, const QWidget *widget)
{
    return isFirstLogOfClass(site, widget ? QLatin1String(widget->metaObject()->className()) : QLatin1String("null"),
                             widget);
}

QString objectNameForLog(const QWidget *widget)
{
    return widget ? widget->objectName() : QStringLiteral("null");
}

} // namespace AccessibleWidgetSupport
