#include "platforms/FocusFrameManager.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaEnum>

#include "platforms/AccessibilityBridge.h"
#include "platforms/AccessibilityHelper.h"
#include "platforms/IFocusFrameOwner.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

FocusFrameManager *FocusFrameManager::s_instance = nullptr;
QHash<const QWidget *, Qt::FocusReason> FocusFrameManager::s_focusReasons;
bool FocusFrameManager::s_lastInteractionWasKeyboard = false;

namespace {

void cycleForward()
{
    FocusFrameManager::instance()->cycleToNextRegisteredWindow(false);
}

void cycleBackward()
{
    FocusFrameManager::instance()->cycleToNextRegisteredWindow(true);
}

// Tab, Backtab, active window, popup and shortcut.
bool isKeyboardReason(Qt::FocusReason reason)
{
    return reason >= Qt::TabFocusReason && reason <= Qt::ShortcutFocusReason;
}

const char *reasonName(Qt::FocusReason reason)
{
    const char *name = QMetaEnum::fromType<Qt::FocusReason>().valueToKey(reason);
    return name ? name : "unknown";
}

} // namespace

FocusFrameManager::FocusFrameManager(QObject *parent)
    : QObject(parent)
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        m_focusChangedConnection = connect(app, &QApplication::focusChanged, this, &FocusFrameManager::onFocusChanged);
        app->installEventFilter(this);
    }
    quorix_mac_install_cycle_key_monitor(&cycleForward, &cycleBackward);
    qCDebug(qxCategory)
        << "FocusFrameManager initialized with QApplication::focusChanged signal and global event filter";
}

FocusFrameManager::~FocusFrameManager()
{
    quorix_mac_uninstall_cycle_key_monitor();
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    disconnect(m_focusChangedConnection);
    qCDebug(qxCategory) << "FocusFrameManager destroyed";
    m_savedFocusWidget.clear();
    m_registeredWindows.clear();
    if (s_instance == this)
        s_instance = nullptr;
}

FocusFrameManager *FocusFrameManager::instance()
{
    if (!s_instance)
        s_instance = new FocusFrameManager();
    return s_instance;
}

void FocusFrameManager::initialize()
{
    instance();
    qCDebug(qxCategory) << "FocusFrameManager initialized";
}

void FocusFrameManager::cleanup()
{
    if (!s_instance)
        return;
    delete s_instance;
    s_instance = nullptr;
    qCDebug(qxCategory) << "FocusFrameManager cleaned up";
}

bool FocusFrameManager::isOurAppActive()
{
    return QApplication::activeWindow() && QApplication::focusWidget();
}

void FocusFrameManager::registerWindow(QWidget *window)
{
    if (!window || m_registeredWindows.contains(window))
        return;
    m_registeredWindows.removeAll(QPointer<QWidget>());
    m_registeredWindows.append(window);
    qCDebug(qxCategory) << "Window registered for focus frame management:" << window->objectName();
}

void FocusFrameManager::unregisterWindow(QWidget *window)
{
    if (!window)
        return;
    m_registeredWindows.removeAll(window);
    m_registeredWindows.removeAll(QPointer<QWidget>());
    qCDebug(qxCategory) << "Window unregistered from focus frame management:" << window->objectName();
}

QList<QWidget *> FocusFrameManager::liveWindows() const
{
    QList<QWidget *> windows;
    for (const QPointer<QWidget> &window : m_registeredWindows) {
        if (window)
            windows.append(window.data());
    }
    return windows;
}

QWidget *FocusFrameManager::focusTargetForWindow(QWidget *window) const
{
    if (!window)
        return nullptr;
    QWidget *focus = window->focusWidget();
    if (focus && focus != window && focus->isVisible() && focus->isEnabled())
        return focus;
    return window;
}

QWidget *FocusFrameManager::findParentWindow(QWidget *widget) const
{
    for (QWidget *w = widget; w; w = w->parentWidget()) {
        if (m_registeredWindows.contains(w))
            return w;
    }
    return nullptr;
}

void FocusFrameManager::cycleToNextRegisteredWindow(bool reverse)
{
    if (!globalAccessibility)
        return;

    QList<QWidget *> visible;
    for (QWidget *window : liveWindows()) {
        if (window->isVisible())
            visible.append(window);
    }
    if (visible.isEmpty())
        return;

    QWidget *previousFocus = QApplication::focusWidget();
    QWidget *current = previousFocus ? previousFocus->window() : nullptr;
    if (!current)
        current = QApplication::activeWindow();
    if (!current)
        current = quorix_mac_key_window_widget();

    const int n = visible.size();
    const int i = current ? visible.indexOf(current) : -1;
    QWidget *target = nullptr;
    if (i >= 0) {
        if (n == 1)
            return;
        target = visible.at(reverse ? (i + n - 1) % n : (i + 1) % n);
    } else {
        target = visible.first();
    }
    if (target == current)
        return;

    QWidget *focusTarget = focusTargetForWindow(target);
    qCDebug(qxCategory) << "FocusFrameManager::cycleToNextRegisteredWindow:"
                        << "reverse=" << reverse
                        << "from=" << (current ? current->objectName() : QStringLiteral("<none>"))
                        << "to=" << target->objectName() << "target=" << focusTarget->objectName();
    AccessibilityHelper::activateFloatingPanel(focusTarget, previousFocus, Qt::ShortcutFocusReason);
}

Qt::FocusReason FocusFrameManager::getLastFocusReason(QWidget *widget)
{
    if (!widget)
        return Qt::OtherFocusReason;
    return s_focusReasons.value(widget, Qt::OtherFocusReason);
}

bool FocusFrameManager::wasLastInteractionKeyboard()
{
    return s_lastInteractionWasKeyboard;
}

bool FocusFrameManager::shouldShowFocusFrame(QWidget *widget, Qt::FocusReason reason)
{
    const bool keyboardReason = isKeyboardReason(reason);
    const bool show = s_lastInteractionWasKeyboard && keyboardReason;
    qCDebug(qxCategory) << "FocusFrameManager::shouldShowFocusFrame - reason:" << reasonName(reason)
                        << "isKeyboardReason:" << keyboardReason
                        << "s_lastInteractionWasKeyboard:" << s_lastInteractionWasKeyboard << "shouldShow:" << show
                        << "widget:" << (widget ? widget->objectName() : QStringLiteral("null"));
    return show;
}

void FocusFrameManager::setLastFocusReason(QWidget *widget, Qt::FocusReason reason)
{
    if (!widget)
        return;
    s_focusReasons.insert(widget, reason);
}

void FocusFrameManager::setLastInteractionMouse()
{
    s_lastInteractionWasKeyboard = false;
}

void FocusFrameManager::setLastInteractionKeyboard()
{
    s_lastInteractionWasKeyboard = true;
}

void FocusFrameManager::saveCurrentFocus()
{
    QWidget *focus = QApplication::focusWidget();
    m_savedFocusWidget = (focus && focus->isVisible()) ? focus : nullptr;
}

bool FocusFrameManager::restoreSavedFocus()
{
    QWidget *saved = m_savedFocusWidget.data();
    if (!saved)
        return false;
    m_savedFocusWidget.clear();
    if (!saved->isVisible() || !saved->isEnabled())
        return false;
    saved->setFocus(Qt::OtherFocusReason);
    return true;
}

void FocusFrameManager::hideAllFocusFrames()
{
    for (QWidget *window : liveWindows()) {
        if (auto *toolbar = dynamic_cast<IFocusFrameOwner *>(window))
            toolbar->hideFocusFrame();
    }
}

void FocusFrameManager::onFocusChanged(QWidget *old, QWidget *now)
{
    if (!now || !globalAccessibility)
        return;

    if (QAccessible::isActive()) {
        // Window activation and popups move the screen reader by themselves.
        const Qt::FocusReason reason = getLastFocusReason(now);
        const bool byKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                                || reason == Qt::ShortcutFocusReason
                                || (reason == Qt::OtherFocusReason && s_lastInteractionWasKeyboard);
        if (byKeyboard)
            AccessibilityHelper::moveAccessibilityFocus(now, old);
    }

    for (QWidget *window : liveWindows()) {
        if (auto *toolbar = dynamic_cast<IFocusFrameOwner *>(window))
            toolbar->updateFocusFrame();
    }
}

bool FocusFrameManager::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        s_lastInteractionWasKeyboard = false;
        break;
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            s_lastInteractionWasKeyboard = true;
        break;
    }
    case QEvent::FocusIn:
        if (watched->isWidgetType())
            setLastFocusReason(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::FocusOut:
        // A window deactivation keeps the record for when the window returns.
        if (watched->isWidgetType() && static_cast<QFocusEvent *>(event)->reason() != Qt::ActiveWindowFocusReason)
            s_focusReasons.remove(static_cast<QWidget *>(watched));
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
