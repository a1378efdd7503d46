/*
 * Presents a clsVellCustomList to assistive technology, with the keyboard-selected row spoken
 * through the name. The factory creates the interface on an exact class name match, and each later
 * query casts the object again through list() and reads the widget's present state. Nothing is
 * stored between queries, so moving the selection changes the next Name answer without any update
 * call here.
 */
#include "ui/accessibility/CustomListAccessible.h"

#include <QObject>
#include <QWidget>

#include "ui/accessibility/AccessibleWidgetSupport.h"
#include "ui/customcontrols/clsVellCustomList.h"
#include "util/qxlog.h"

CustomListAccessible::CustomListAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::ComboBox, QString())
{
    if (AccessibleWidgetSupport::isFirstLogOfClass("CustomListAccessible", widget))
        qCDebug(qxCategory) << "CustomListAccessible created for widget:"
                            << AccessibleWidgetSupport::objectNameForLog(widget);
}

QAccessibleInterface *CustomListAccessible::factory(const QString &className, QObject *object)
{
    // The class name is compared before the object is touched, so the cast to QWidget below is
    // reached only for this class and only when the object is a widget.
    if (className == QLatin1String("clsVellCustomList")) {
        if (object && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            if (AccessibleWidgetSupport::isFirstLogOfClass("CustomListAccessible::factory", widget))
                qCDebug(qxCategory) << "Created custom accessible interface for clsVellCustomList, widget:"
                                    << widget->objectName();
            return new CustomListAccessible(widget);
        }
        qCDebug(qxCategory) << "Failed to cast object to QWidget for clsVellCustomList";
        return nullptr;
    }
    // Logging aside, this branch changes nothing: a similar class name still ends in null.
    if (AccessibleWidgetSupport::classNameMentions(className, {"Combo", "List", "Vell"})
        && AccessibleWidgetSupport::isFirstLogOfClass("CustomListAccessible::factory", className, object))
        qCDebug(qxCategory) << "CustomList-related class not handled:" << className;
    return nullptr;
}

clsVellCustomList *CustomListAccessible::list() const
{
    return qobject_cast<clsVellCustomList *>(object());
}

QString CustomListAccessible::getListDescription() const
{
    return AccessibleWidgetSupport::describeWidget(list());
}

QString CustomListAccessible::text(QAccessible::Text t) const
{
    clsVellCustomList *customList = list();
    if (!customList) {
        qCDebug(qxCategory) << "CustomListAccessible::text() - no list found";
        return QString();
    }
    switch (t) {
    case QAccessible::Name: {
        QString label = customList->getKeyboardSelectedLabel();
        // The suffix needs a non-empty label. Otherwise an empty selection would read ",
        // unavailable" and the "Dropdown" fallback below could not be reached.
        if (!label.isEmpty() && !customList->isKeyboardSelectedItemEnabled())
            label += QStringLiteral(", unavailable");
        // For a disabled row "Large" in a list named "Size" the result is "Size, Large,
        // unavailable"; without the list name it is "Large, unavailable".
        const QString name = customList->accessibleName();
        if (!name.isEmpty())
            return name + QStringLiteral(", ") + label;
        return label.isEmpty() ? QStringLiteral("Dropdown") : label;
    }
    case QAccessible::Description:
        return getListDescription();
    case QAccessible::Value:
        return QString();
    case QAccessible::Help:
        return QStringLiteral("Use Down arrow key or Up arrow key to change selection");
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::Role CustomListAccessible::role() const
{
    return QAccessible::ComboBox;
}

QAccessible::State CustomListAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    clsVellCustomList *customList = list();
    // With no list behind the interface, the base state goes out as it is, without the focus and
    // selection flags.
    if (!customList)
        return s;
    s.focusable = true;
    s.focused = customList->hasFocus();
    s.selectable = true;
    return s;
}
