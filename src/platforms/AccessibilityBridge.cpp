#include "platforms/AccessibilityBridge.h"

#include "platforms/AtSpiEventSender.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

#include "util/globalAccessibility.h"

namespace {

QuorixCycleKeyCallback s_forwardCallback = nullptr;
QuorixCycleKeyCallback s_backwardCallback = nullptr;

// Control with the grave-accent key (also as "~" or the ISO section key),
// Alt and Meta not held; Shift and the keypad flag do not matter.
bool isCycleKey(const QKeyEvent *event)
{
    const Qt::KeyboardModifiers held = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held != Qt::ControlModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
    case Qt::Key_section:
        return true;
    default:
        return false;
    }
}

// Watches every key press of the application from its event filter. The
// shortcut-override query that precedes a key press is accepted and stopped
// too, so no shortcut bound to the same key fires; the callback runs only on
// the key press itself, which is stopped at its first receiver (the window
// before the focus widget), so it runs once per press.
class CycleKeyMonitor : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride)
            return QObject::eventFilter(watched, event);
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (!isCycleKey(keyEvent) || !globalAccessibility)
            return QObject::eventFilter(watched, event);

        event->accept();
        if (type == QEvent::KeyPress) {
            const QuorixCycleKeyCallback callback =
                keyEvent->modifiers().testFlag(Qt::ShiftModifier) ? s_backwardCallback : s_forwardCallback;
            // The callback may uninstall (delete) this monitor: nothing of it
            // is touched afterwards.
            if (callback)
                callback();
        }
        return true;
    }
};

QPointer<CycleKeyMonitor> s_monitor;

} // namespace

namespace {

// A floating panel takes the keyboard without becoming the active window, so
// the screen reader hears of no window change from Qt: the focus moved into
// a window it does not follow.
void accessibilityBridgeActivateWindowOf(QWidget *widget)
{
    if (!widget || widget->window() == QApplication::activeWindow())
        return;
    AtSpiEventSender::instance().sendWindowActivate(widget);
}

} // namespace

// Qt's bridge tells the screen reader of the focus change itself, from the
// QAccessible::Focus event the helper posts before this.
void quorix_mac_sync_voiceover_focus(QWidget *previous, QWidget *current)
{
    if (!current || (previous && previous->window() == current->window()))
        return;
    accessibilityBridgeActivateWindowOf(current);
}

void quorix_mac_post_focus_changed_for_widget(QWidget *widget)
{
    accessibilityBridgeActivateWindowOf(widget);
}

void quorix_mac_post_announcement(QWidget *widget, const char *utf8Text)
{
    if (!utf8Text || !*utf8Text)
        return;
    const QString text = QString::fromUtf8(utf8Text);
    if (text.isEmpty())
        return;
    AtSpiEventSender::instance().sendAnnouncement(widget ? widget->window() : nullptr, text);
}

QWidget *quorix_mac_key_window_widget()
{
    return QApplication::activeWindow();
}

void quorix_mac_install_cycle_key_monitor(QuorixCycleKeyCallback forward, QuorixCycleKeyCallback backward)
{
    s_forwardCallback = forward;
    s_backwardCallback = backward;
    if (s_monitor)
        return;
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return; // no events to watch before the application object exists
    s_monitor = new CycleKeyMonitor(app);
    app->installEventFilter(s_monitor);
}

void quorix_mac_uninstall_cycle_key_monitor()
{
    if (CycleKeyMonitor *monitor = s_monitor.data()) {
        if (QCoreApplication *app = QCoreApplication::instance())
            app->removeEventFilter(monitor);
        delete monitor;
    }
    s_monitor = nullptr;
    s_forwardCallback = nullptr;
    s_backwardCallback = nullptr;
}

// Linux windows carry no accessibility element or role of their own: the
// screen reader sees the widgets' accessible interfaces only.
void hideFromVoiceOver(WId viewId)
{
    Q_UNUSED(viewId);
}

void overrideAccessibilityRoleForSettingsList(WId viewId)
{
    Q_UNUSED(viewId);
}

void overrideAccessibilityRoleForCustomList(WId viewId)
{
    Q_UNUSED(viewId);
}
