/*
 * Presents a clsVellCustomCombo to assistive technology as a combo box. The factory creates the
 * interface on an exact class name match; after that text() and state() call combo(), which casts
 * the object afresh each time, so the answers follow the live widget and nothing is cached here.
 * If the cast gives null, text() returns an empty string and state() returns the base widget's
 * state unchanged.
 */
#include "ui/accessibility/ComboBoxAccessible.h"

#include <QObject>
#include <QWidget>

#include "ui/accessibility/AccessibleWidgetSupport.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "util/qxlog.h"

ComboBoxAccessible::ComboBoxAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::ComboBox, QString())
{
    if (AccessibleWidgetSupport::isFirstLogOfClass("ComboBoxAccessible", widget))
        qCDebug(qxCategory) << "ComboBoxAccessible created for widget:"
                            << AccessibleWidgetSupport::objectNameForLog(widget);
}

QAccessibleInterface *ComboBoxAccessible::factory(const QString &className, QObject *object)
{
    // Only this exact class name gets an interface. A null result tells Qt's accessibility lookup
    // that this factory does not handle the object, so another factory can be asked.
    if (className == QLatin1String("clsVellCustomCombo")) {
        if (object && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            if (AccessibleWidgetSupport::isFirstLogOfClass("ComboBoxAccessible::factory", widget))
                qCDebug(qxCategory) << "Created custom accessible interface for clsVellCustomCombo, widget:"
                                    << widget->objectName();
            return new ComboBoxAccessible(widget);
        }
        qCDebug(qxCategory) << "Failed to cast object to QWidget for clsVellCustomCombo";
        return nullptr;
    }
    // Names that merely resemble a combo are logged at most; they still get null below.
    if (AccessibleWidgetSupport::classNameMentions(className, {"Combo", "List", "Vell"})
        && AccessibleWidgetSupport::isFirstLogOfClass("ComboBoxAccessible::factory", className, object))
        qCDebug(qxCategory) << "Combo-related class not handled:" << className;
    return nullptr;
}

clsVellCustomCombo *ComboBoxAccessible::combo() const
{
    return qobject_cast<clsVellCustomCombo *>(object());
}

QString ComboBoxAccessible::getComboDescription() const
{
    return AccessibleWidgetSupport::describeWidget(combo());
}

QString ComboBoxAccessible::text(QAccessible::Text t) const
{
    clsVellCustomCombo *customCombo = combo();
    if (!customCombo) {
        qCDebug(qxCategory) << "ComboBoxAccessible::text() - no combo found";
        return QString();
    }
    switch (t) {
    // The current item is spoken as part of the name. With accessible name "Filter" and current
    // label "Weekly" this gives "Filter, Weekly selected"; without the accessible name, "Weekly
    // selected"; with neither, "Dropdown".
    case QAccessible::Name: {
        const QString label = customCombo->getCurrent().second.label;
        const QString name = customCombo->accessibleName();
        if (!name.isEmpty())
            return name + QStringLiteral(", ") + label + QStringLiteral(" selected");
        return label.isEmpty() ? QStringLiteral("Dropdown") : label + QStringLiteral(" selected");
    }
    case QAccessible::Description:
        return getComboDescription();
    case QAccessible::Value:
        return QString();
    case QAccessible::Help:
        return QStringLiteral("Use Space or Enter to open dropdown");
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::Role ComboBoxAccessible::role() const
{
    return QAccessible::ComboBox;
}

QAccessible::State ComboBoxAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    clsVellCustomCombo *customCombo = combo();
    if (!customCombo)
        return s;
    s.focusable = true;
    s.focused = customCombo->hasFocus();
    // Both flags come from the same member, so exactly one of them is set and a client can tell a
    // closed list from a widget that cannot open.
    s.expanded = customCombo->m_listShown;
    s.collapsed = !customCombo->m_listShown;
    s.selectable = true;
    return s;
}
