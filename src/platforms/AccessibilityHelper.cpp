#include "platforms/AccessibilityHelper.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDebug>
#include <QKeySequence>
#include <QMenu>
#include <QSysInfo>
#include <QWidget>

#include "platforms/AccessibilityBridge.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

namespace {

void postAccessibleEvent(QWidget *widget, QAccessible::Event type)
{
    QAccessibleEvent event(widget, type);
    QAccessible::updateAccessibility(&event);
}

void postTextChanges(QWidget *widget, const QString &description)
{
    if (!QAccessible::isActive())
        return;
    postAccessibleEvent(widget, QAccessible::NameChanged);
    if (!description.isEmpty())
        postAccessibleEvent(widget, QAccessible::DescriptionChanged);
}

} // namespace

AccessibilityHelper::AccessibilityHelper(QObject *parent)
    : QObject(parent)
{
}

void AccessibilityHelper::setupAccessibility(QWidget *widget, const QString &name, const QString &description)
{
    if (!widget)
        return;
    widget->setFocusPolicy(Qt::StrongFocus);
    widget->setAttribute(Qt::WA_KeyboardFocusChange);
    widget->setAccessibleName(name);
    if (!description.isEmpty()) {
        widget->setAccessibleDescription(description);
        widget->setProperty("accessibleHelp", description);
    }
    widget->setProperty("accessibleRole", QStringLiteral("button"));
    postTextChanges(widget, description);
    qDebug() << "Accessibility setup for:" << name << "Description:" << description
             << "on platform:" << QSysInfo::productType();
}

void AccessibilityHelper::setAccessibleText(QWidget *widget, const QString &name, const QString &description)
{
    if (!widget)
        return;
    widget->setAccessibleName(name);
    if (!description.isEmpty()) {
        widget->setAccessibleDescription(description);
        widget->setWhatsThis(description);
        widget->setStatusTip(description);
    }
    postTextChanges(widget, description);
}

void AccessibilityHelper::announceToScreenReader(const QString &text)
{
    if (text.isEmpty())
        return;
    QWidget *speaker = QApplication::focusWidget();
    if (!speaker) {
        const QWidgetList topLevels = QApplication::topLevelWidgets();
        if (!topLevels.isEmpty())
            speaker = topLevels.first();
    }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (speaker && QAccessible::isActive()) {
        QAccessibleAnnouncementEvent event(speaker, text);
        QAccessible::updateAccessibility(&event);
    }
#else
    // Qt before 6.8 has no announcement event: the bridge sends it on the
    // accessibility bus itself.
    if (speaker && QAccessible::isActive())
        quorix_mac_post_announcement(speaker, text.toUtf8().constData());
#endif
    qCDebug(qxCategory) << "Screen reader announcement:" << text;
}

void AccessibilityHelper::setupKeyboardNavigation(QWidget *widget)
{
    if (!widget)
        return;
    if (widget->focusPolicy() == Qt::NoFocus)
        widget->setFocusPolicy(Qt::StrongFocus);
    widget->setAttribute(Qt::WA_KeyboardFocusChange);
    qDebug() << "Keyboard navigation setup for:" << widget->objectName();
}

void AccessibilityHelper::setFocusPolicy(QWidget *widget, Qt::FocusPolicy policy)
{
    if (!widget)
        return;
    widget->setFocusPolicy(policy);
    if (policy == Qt::StrongFocus || policy == Qt::TabFocus)
        widget->setAttribute(Qt::WA_KeyboardFocusChange);
}

void AccessibilityHelper::setupButtonAccessibility(QAbstractButton *button, const QString &text, const QString &state)
{
    if (!button)
        return;
    QString name = button->accessibleName();
    if (name.isEmpty())
        name = button->text();
    if (name.isEmpty())
        name = text;

    QString description = text;
    if (!state.isEmpty())
        description += QStringLiteral(" - Current state: %1").arg(state);

    setupAccessibility(button, name, description);

    // The spoken description names the shortcut; "accessibleHelp" keeps the
    // plain one.
    const QKeySequence shortcut = button->shortcut();
    if (!shortcut.isEmpty()) {
        button->setAccessibleDescription(
            description + QStringLiteral(" - Keyboard shortcut: %1").arg(shortcut.toString(QKeySequence::NativeText)));
    }
    setupKeyboardNavigation(button);
}

void AccessibilityHelper::setupMenuAccessibility(QMenu *menu)
{
    if (!menu)
        return;
    const QList<QAction *> actions = menu->actions();
    setupAccessibility(menu, menu->title(), QStringLiteral("Menu with %1 items").arg(actions.size()));
    for (QAction *action : actions) {
        if (action->isSeparator())
            continue;
        QString description = action->text();
        if (!action->shortcut().isEmpty())
            description += QStringLiteral(" - Shortcut: %1").arg(action->shortcut().toString(QKeySequence::NativeText));
        if (!action->statusTip().isEmpty())
            description += QStringLiteral(" - %1").arg(action->statusTip());
        action->setProperty("accessibleName", action->text());
        action->setProperty("accessibleDescription", description);
    }
}

void AccessibilityHelper::setupCustomControlAccessibility(QWidget *widget, const QString &name,
                                                          const QString &description)
{
    setupAccessibility(widget, name, description);
}

void AccessibilityHelper::moveAccessibilityFocus(QWidget *target, QWidget *previous)
{
    if (!target)
        return;
    if (target != QApplication::focusWidget())
        target->setFocus(Qt::OtherFocusReason);
    if (!QAccessible::isActive())
        return;
    postAccessibleEvent(target, QAccessible::Focus);
    quorix_mac_sync_voiceover_focus(previous, target);
}

void AccessibilityHelper::activateFloatingPanel(QWidget *target, QWidget *previous, Qt::FocusReason reason)
{
    if (!target || !globalAccessibility)
        return;
    QWidget *panel = target->window();
    if (!panel->isVisible())
        return;

    FocusFrameManager::setLastInteractionKeyboard();

    panel->raise();
    PMNotifier *notifier = PMNotifier::getInstance();
    const WId panelId = panel->winId();
    notifier->_orderFrontRegardless(panelId);
    notifier->makePanelKeyWithoutActivating(panelId);

    if (target != QApplication::focusWidget())
        target->setFocus(reason);
    if (QAccessible::isActive())
        postAccessibleEvent(target, QAccessible::Focus);
    quorix_mac_sync_voiceover_focus(previous, target);
}
