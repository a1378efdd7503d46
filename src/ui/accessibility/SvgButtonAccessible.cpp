/*
 * Presents two kinds of SVG button as accessible buttons and lets code announce a change on them.
 * The factory accepts either class name, and later queries cast to QAbstractButton, so both kinds
 * share the same text and state logic. notifyAccessibilityUpdate() posts its events through one
 * output object shared by all instances, which setScreenReaderOutput() can replace.
 */
#include "ui/accessibility/SvgButtonAccessible.h"

#include <QAbstractButton>
#include <QObject>
#include <QWidget>

#include <utility>

#include "ui/accessibility/AccessibleWidgetSupport.h"
#include "util/qxlog.h"

SvgButtonAccessible::SvgButtonAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::Button, QString())
{
    if (AccessibleWidgetSupport::isFirstLogOfClass("SvgButtonAccessible", widget))
        qCDebug(qxCategory) << "SvgButtonAccessible created for widget:"
                            << AccessibleWidgetSupport::objectNameForLog(widget);
}

QAccessibleInterface *SvgButtonAccessible::factory(const QString &className, QObject *object)
{
    // Either name yields the same interface type; the branches differ only in the message logged
    // when the object is null or not a widget.
    if (className == QLatin1String("clsSvgActionButton")) {
        if (object && object->isWidgetType())
            return new SvgButtonAccessible(static_cast<QWidget *>(object));
        qCDebug(qxCategory) << "Failed to cast object to QWidget for clsSvgActionButton";
        return nullptr;
    }
    if (className == QLatin1String("clsMainToolbarSvgButton")) {
        if (object && object->isWidgetType())
            return new SvgButtonAccessible(static_cast<QWidget *>(object));
        qCDebug(qxCategory) << "clsMainToolbarSvgButton object is not a QWidget - may inherit from QObject";
        return nullptr;
    }
    if (AccessibleWidgetSupport::classNameMentions(className, {"Button", "Svg", "toolbar"})
        && AccessibleWidgetSupport::isFirstLogOfClass("SvgButtonAccessible::factory", className, object))
        qCDebug(qxCategory) << "Button-related class not handled:" << className;
    return nullptr;
}

QAbstractButton *SvgButtonAccessible::button() const
{
    return qobject_cast<QAbstractButton *>(object());
}

QString SvgButtonAccessible::getButtonDescription() const
{
    return AccessibleWidgetSupport::describeWidget(button());
}

QAccessibleInterface *SvgButtonAccessible::parent() const
{
    QAbstractButton *svgButton = button();
    QWidget *bar = svgButton ? svgButton->parentWidget() : nullptr;
    // A button inside an answer bar reports the bar's parent and skips the bar. The chart's
    // interface lists such buttons as its own children, so the walk up has to agree with the walk
    // down.
    if (AccessibleWidgetSupport::isAnswerBarWidget(bar) && bar->parent())
        return QAccessible::queryAccessibleInterface(bar->parent());
    return QAccessibleWidget::parent();
}

QString SvgButtonAccessible::text(QAccessible::Text t) const
{
    QAbstractButton *svgButton = button();
    if (!svgButton) {
        qCDebug(qxCategory) << "SvgButtonAccessible::text() - no button found";
        return QString();
    }
    switch (t) {
    // The accessible name wins over the button text, and the description is appended. Text
    // "Export" with description "Saves the chart" reads "Export. Saves the chart"; if one part is
    // empty the other stands alone, without the separator.
    case QAccessible::Name: {
        QString name = svgButton->accessibleName();
        if (name.isEmpty())
            name = svgButton->text();
        const QString description = getButtonDescription();
        if (description.isEmpty())
            return name;
        return name.isEmpty() ? description : name + QStringLiteral(". ") + description;
    }
    case QAccessible::Description:
    case QAccessible::Help:
        return getButtonDescription();
    case QAccessible::Value:
        // A plain button has no value; answering "unchecked" would present it as a toggle.
        if (!svgButton->isCheckable())
            return QString();
        return svgButton->isChecked() ? QStringLiteral("checked") : QStringLiteral("unchecked");
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::Role SvgButtonAccessible::role() const
{
    return QAccessible::Button;
}

QAccessible::State SvgButtonAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    QAbstractButton *svgButton = button();
    if (!svgButton)
        return s;
    // These flags are only switched on, never cleared, so whatever the base class has already
    // reported remains.
    if (svgButton->isCheckable()) {
        s.checkable = true;
        if (svgButton->isChecked())
            s.checked = true;
    }
    if (svgButton->isDown())
        s.pressed = true;
    if (svgButton->hasFocus())
        s.focused = true;
    return s;
}

void SvgButtonAccessible::notifyAccessibilityUpdate()
{
    qCDebug(qxCategory) << "SvgButtonAccessible::notifyAccessibilityUpdate called";
    QAbstractButton *svgButton = button();
    if (!svgButton)
        return;
    // Posted whether or not a client listens, so the screen reader reads the
    // button again as soon as it does.
    const std::shared_ptr<clsVellCustomListBase::ScreenReaderOutput> output = screenReaderOutput();
    // The local shared pointer keeps the output alive through both posts, even if it is replaced
    // in between. The name change goes first, so it precedes the focus event that follows.
    output->postEvent(svgButton, QAccessible::NameChanged, -1);
    output->postEvent(svgButton, QAccessible::Focus, -1);
    qCDebug(qxCategory) << "Sent NameChanged and Focus events to VoiceOver";
}

std::shared_ptr<clsVellCustomListBase::ScreenReaderOutput> &SvgButtonAccessible::screenReaderOutput()
{
    // Created on the first call and kept for the rest of the program. It is returned by reference
    // so that the setter can assign to it.
    static std::shared_ptr<clsVellCustomListBase::ScreenReaderOutput> output =
        clsVellCustomListBase::defaultScreenReaderOutput();
    return output;
}

void SvgButtonAccessible::setScreenReaderOutput(std::shared_ptr<clsVellCustomListBase::ScreenReaderOutput> output)
{
    // Passing null restores the default output and does not clear the pointer, which matters
    // because notifyAccessibilityUpdate() uses it without a null check.
    screenReaderOutput() = output ? std::move(output) : clsVellCustomListBase::defaultScreenReaderOutput();
}
