#include "platforms/PMNotifier.h"

#include "platforms/ApplicationActivation.h"
#include "platforms/CocoaAppNapController.h"
#include "platforms/LogindSleepWatcher.h"
#include "platforms/X11Connection.h"
#include "platforms/X11DesktopWatcher.h"

#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDebug>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QAbstractItemView>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QTimer>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QMutexLocker>
#include <QQuickItem>
#include <QQuickWidget>
#include <QThread>
#include <QWebEngineView>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>
#include <optional>

CocoaAppNapController *PMNotifier::appNapController = nullptr;

PMNotifier *PMNotifier::getInstance()
{
    static PMNotifier instance;
    return &instance;
}

PMNotifier::PMNotifier()
{
    // The watchers read their sockets in the GUI thread's event loop; before
    // the application object exists there is none.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return;
    watchSleepOn(QDBusConnection::systemBus());
    watchDesktopsOn(qgetenv("DISPLAY"));
    // This object outlives the application: its sockets go with the
    // application's event loop.
    connect(app, &QObject::destroyed, this, [this] { stopWatching(); });
}

void PMNotifier::watchSleepOn(const QDBusConnection &bus)
{
    delete m_sleepWatcher;
    m_sleepWatcher = new LogindSleepWatcher(bus, this);
    connect(m_sleepWatcher, &LogindSleepWatcher::goingToSleep, this, &PMNotifier::systemSleep);
    connect(m_sleepWatcher, &LogindSleepWatcher::wokeUp, this, &PMNotifier::systemWake);
}

bool PMNotifier::watchDesktopsOn(const QByteArray &displayName)
{
    if (!m_desktopWatcher) {
        m_desktopWatcher = new X11DesktopWatcher(this);
        connect(m_desktopWatcher, &X11DesktopWatcher::currentDesktopChanged, this,
                &PMNotifier::on_activeSpaceDidChange);
    }
    return m_desktopWatcher->start(displayName);
}

void PMNotifier::stopWatching()
{
    delete m_sleepWatcher;
    m_sleepWatcher = nullptr;
    delete m_desktopWatcher;
    m_desktopWatcher = nullptr;
}

void PMNotifier::raisePopupLevel(WId windowId, int offset)
{
    setWindowLevel(windowId, POPUP_BASE_LEVEL + offset);
}

void PMNotifier::setWindowLevel(WId windowId, int level)
{
    // A null id names no window: nothing to change, nothing for showLevel.
    if (windowId == 0)
        return;
    {
        QMutexLocker lock(&m_levelsMutex);
        m_levels.insert(windowId, level);
    }
    if (QThread::currentThread() == thread())
        applyLevel(windowId, level);
    else
        QMetaObject::invokeMethod(
            this, [this, windowId, level] { applyLevel(windowId, level); }, Qt::QueuedConnection);
}

int PMNotifier::showLevel(WId windowId) const
{
    QMutexLocker lock(&m_levelsMutex);
    return m_levels.value(windowId, NORMAL_LEVEL);
}

namespace {

QWidget *pmNotifierWindowOf(WId windowId)
{
    QWidget *view = windowId ? QWidget::find(windowId) : nullptr;
    return view ? view->window() : nullptr;
}

} // namespace

void PMNotifier::applyLevel(WId windowId, int level)
{
    QWidget *window = pmNotifierWindowOf(windowId);
    if (!window)
        return;
    followNativeWindow(window);
    const bool onTop = level > NORMAL_LEVEL;
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    setWindowFlagsInPlace(window, window->windowFlags().setFlag(Qt::WindowStaysOnTopHint, onTop));
}

unsigned PMNotifier::styleMask(WId windowId) const
{
    const QWidget *window = pmNotifierWindowOf(windowId);
    if (!window)
        return 0;
    const Qt::WindowFlags flags = window->windowFlags();
    unsigned mask = 0;
    if (flags.testFlag(Qt::FramelessWindowHint)) {
        QMutexLocker lock(&m_levelsMutex);
        mask |= m_untitledButtons.value(window->internalWinId(), 0);
    } else {
        if (flags.testFlag(Qt::WindowTitleHint))
            mask |= STYLE_TITLED;
        if (flags.testFlag(Qt::WindowCloseButtonHint))
            mask |= STYLE_CLOSABLE;
        if (flags.testFlag(Qt::WindowMinimizeButtonHint))
            mask |= STYLE_MINIATURIZABLE;
    }
    if (window->minimumSize() != window->maximumSize())
        mask |= STYLE_RESIZABLE;
    if ((flags & Qt::WindowType_Mask) == Qt::Tool)
        mask |= STYLE_UTILITY;
    if (window->testAttribute(Qt::WA_ShowWithoutActivating))
        mask |= STYLE_NONACTIVATING;
    return mask;
}

void PMNotifier::setStyleMask(WId windowId, unsigned mask)
{
    QWidget *window = pmNotifierWindowOf(windowId);
    if (!window)
        return;

    Qt::WindowFlags flags = window->windowFlags();
    Qt::WindowType type = Qt::WindowType(int(flags & Qt::WindowType_Mask));
    if (mask & STYLE_UTILITY)
        type = Qt::Tool;
    else if (type == Qt::Tool)
        type = Qt::Window;
    const Qt::WindowFlags buttons = Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                                    | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint;
    // With the customize hint Qt keeps exactly the buttons asked for
    // instead of adding its default ones.
    flags &=
        ~(Qt::WindowType_Mask | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | buttons);
    flags |= type | Qt::CustomizeWindowHint;
    const unsigned buttonBits = mask & (STYLE_CLOSABLE | STYLE_MINIATURIZABLE);
    if (mask & STYLE_TITLED) {
        flags |= Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (mask & STYLE_CLOSABLE)
            flags |= Qt::WindowCloseButtonHint;
        if (mask & STYLE_MINIATURIZABLE)
            flags |= Qt::WindowMinimizeButtonHint;
        if (mask & STYLE_RESIZABLE)
            flags |= Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint;
    } else {
        // Any button brings a title bar back in Qt, and a window without
        // one shows no buttons: they are kept here until it gets one again.
        flags |= Qt::FramelessWindowHint;
    }
    setWindowFlagsInPlace(window, flags);
    const WId id = window->winId();
    {
        QMutexLocker lock(&m_levelsMutex);
        if ((mask & STYLE_TITLED) || buttonBits == 0)
            m_untitledButtons.remove(id);
        else
            m_untitledButtons.insert(id, buttonBits);
    }
    followNativeWindow(window);

    // X11 window managers offer resizing unless the minimum and maximum
    // sizes are equal.
    const bool resizable = window->minimumSize() != window->maximumSize();
    if ((mask & STYLE_RESIZABLE) && !resizable) {
        window->setMinimumSize(0, 0);
        window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else if (!(mask & STYLE_RESIZABLE) && resizable) {
        window->setFixedSize(window->size());
    }

    window->setAttribute(Qt::WA_ShowWithoutActivating, (mask & STYLE_NONACTIVATING) != 0);
}

void PMNotifier::setWindowFlagsInPlace(QWidget *window, Qt::WindowFlags flags)
{
    if (!window || flags == window->windowFlags())
        return;
    const WId before = window->internalWinId();
    // Qt hides a window whose flags change and lets go of its native one
    // until asked again.
    const bool shown = window->isVisible();
    window->setWindowFlags(flags);
    const WId after = window->winId();
    if (shown)
        window->show();
    moveNativeWindowState(before, after);
}

void PMNotifier::moveNativeWindowState(WId before, WId after)
{
    if (before == 0 || after == 0 || before == after)
        return;
    QMutexLocker lock(&m_levelsMutex);
    if (m_levels.contains(before))
        m_levels.insert(after, m_levels.take(before));
    if (m_keyOnlyIfNeeded.remove(before))
        m_keyOnlyIfNeeded.insert(after);
    if (m_untitledButtons.contains(before))
        m_untitledButtons.insert(after, m_untitledButtons.take(before));
}

namespace {

// Set on windows that platformInitToolbar put on every desktop.
const char *const kPmAllDesktopsProperty = "_qx_allDesktops";
// The native window a window's level, key request and buttons are kept under.
const char *const kPmNativeWindowProperty = "_qx_nativeWindow";

// Whether Qt Quick hands the item a press: an item that takes no mouse
// button (a shape, a text, a layer's drop shadow over its card) lets it
// through to what lies below.
bool pmQuickItemTakesPress(const QQuickItem *item)
{
    return item->acceptedMouseButtons() != Qt::NoButton || item->flags().testFlag(QQuickItem::ItemAcceptsInputMethod);
}

// The top-most visible item under the point of the scene that takes the
// press, as Qt Quick delivers it: children before their parent, whatever
// the parent's own size, unless the parent clips them.
QQuickItem *pmQuickItemAt(QQuickItem *item, QPointF scenePoint)
{
    if (!item->isVisible())
        return nullptr;
    const bool inside = item->contains(item->mapFromScene(scenePoint));
    if (item->clip() && !inside)
        return nullptr;
    const QList<QQuickItem *> children = item->childItems();
    for (auto child = children.crbegin(); child != children.crend(); ++child) {
        if (QQuickItem *hit = pmQuickItemAt(*child, scenePoint))
            return hit;
    }
    return inside && pmQuickItemTakesPress(item) ? item : nullptr;
}

bool pmQuickItemTakesTypedInput(const QQuickItem *item)
{
    for (; item; item = item->parentItem()) {
        if (item->isEnabled() && item->flags().testFlag(QQuickItem::ItemAcceptsInputMethod))
            return true;
    }
    return false;
}

// Whether the control takes typed input: a text field or editor, a web page
// (its fields cannot be told apart from here), or in a QML view the item at
// the point, else the item with the focus.
bool pmTakesTypedInput(QWidget *control, std::optional<QPoint> at = std::nullopt)
{
    for (QWidget *w = control; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (qobject_cast<QWebEngineView *>(w))
            return w->isEnabled();
    }
    for (QWidget *w = control; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!w->isEnabled())
            return false;
        if (auto *quick = qobject_cast<QQuickWidget *>(w)) {
            QQuickWindow *scene = quick->quickWindow();
            if (!scene)
                return false;
            if (at)
                return pmQuickItemTakesTypedInput(pmQuickItemAt(scene->contentItem(), quick->mapFrom(control, *at)));
            return pmQuickItemTakesTypedInput(scene->activeFocusItem());
        }
        if (w->testAttribute(Qt::WA_InputMethodEnabled))
            return true;
    }
    return false;
}

// Whether a click on the control asks for the keyboard: a control that
// takes typed input, or a list or table whose rows the keys move through
// (one that selects nothing has nothing for them to move). A view takes
// typed input only while its current item is editable.
bool pmTakesKeys(QWidget *control, std::optional<QPoint> at = std::nullopt)
{
    if (pmTakesTypedInput(control, at))
        return true;
    for (QWidget *w = control; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (auto *view = qobject_cast<QAbstractItemView *>(w))
            return view->isEnabled() && view->selectionMode() != QAbstractItemView::NoSelection
                   && (view->focusPolicy() & Qt::ClickFocus);
    }
    return false;
}

constexpr quint32 kPmAllDesktops = 0xFFFFFFFF;
constexpr quint32 kPmNetWmStateAdd = 1;
// The request comes from an application, not a pager.
constexpr quint32 kPmSourceApplication = 1;

void pmSendToWindowManager(xcb_connection_t *connection, xcb_window_t root, xcb_window_t window, xcb_atom_t type,
                           std::initializer_list<quint32> data)
{
    xcb_client_message_event_t message;
    std::memset(&message, 0, sizeof(message));
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    int i = 0;
    for (const quint32 value : data)
        message.data.data32[i++] = value;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
}

} // namespace

void PMNotifier::setBecomesKeyOnlyIfNeeded(WId windowId)
{
    QWidget *window = pmNotifierWindowOf(windowId);
    if (!window)
        return;
    setWindowLevel(windowId, FLOATING_LEVEL);
    // The window keeps its type: a utility type would change how the window
    // manager frames and stacks it, and not taking the keyboard needs none.
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    markBecomesKeyOnlyIfNeeded(window->winId());
    followNativeWindow(window);
    applyFocusAcceptance(window);
}

void PMNotifier::watchApplication()
{
    if (m_watchingPresses)
        return;
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        app->installEventFilter(this);
        connect(app, &QApplication::focusChanged, this, &PMNotifier::handleFocusChanged);
        connect(app, &QObject::destroyed, this, [this] { m_watchingPresses = false; });
        m_watchingPresses = true;
    }
}

void PMNotifier::followNativeWindow(QWidget *window)
{
    window->setProperty(kPmNativeWindowProperty, QVariant::fromValue<quint64>(window->internalWinId()));
    watchApplication();
}

void PMNotifier::clearBecomesKeyOnlyIfNeeded(WId windowId)
{
    QWidget *window = pmNotifierWindowOf(windowId);
    if (!window)
        return;
    setWindowLevel(windowId, FLOATING_LEVEL);
    {
        QMutexLocker lock(&m_levelsMutex);
        m_keyOnlyIfNeeded.remove(window->internalWinId());
    }
    window->setAttribute(Qt::WA_ShowWithoutActivating, false);
    setWindowFlagsInPlace(window, window->windowFlags().setFlag(Qt::WindowDoesNotAcceptFocus, false));
}

void PMNotifier::applyFocusAcceptance(QWidget *window)
{
    setRefusesKeyboard(window, !globalAccessibility);
}

void PMNotifier::setRefusesKeyboard(QWidget *window, bool refuse)
{
    if (window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus) == refuse)
        return;
    // Only the input hint changes: the native window stays as it is.
    const Qt::WindowFlags flags = window->windowFlags().setFlag(Qt::WindowDoesNotAcceptFocus, refuse);
    window->overrideWindowFlags(flags);
    if (QWindow *handle = window->windowHandle())
        handle->setFlags(flags);
}

void PMNotifier::handlePanelPress(QWidget *pressed, QPoint at)
{
    QWidget *window = pressed->window();
    if (globalAccessibility || !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)
        || !becomesKeyOnlyIfNeeded(window->internalWinId()))
        return;
    if (pmTakesKeys(pressed, at)) {
        takeKeyboardForTyping(window);
        return;
    }
    // An editor the click opens for typing takes the keys once the click
    // has been handled, as the field itself would.
    m_pressedPanel = window;
    m_focusAtPress = window->focusWidget();
}

void PMNotifier::handlePanelRelease()
{
    QPointer<QWidget> window = m_pressedPanel;
    QPointer<QWidget> before = m_focusAtPress;
    m_pressedPanel = nullptr;
    m_focusAtPress = nullptr;
    if (!window)
        return;
    QTimer::singleShot(0, this, [this, window, before] {
        if (!window || globalAccessibility || !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
            return;
        QWidget *focus = window->focusWidget();
        if (focus && focus != before && focus->isVisible() && pmTakesTypedInput(focus))
            takeKeyboardForTyping(window);
    });
}

void PMNotifier::takeKeyboardForTyping(QWidget *window)
{
    setRefusesKeyboard(window, false);
    window->activateWindow();
}

void PMNotifier::handleFocusChanged(QWidget *old, QWidget *now)
{
    if (!old || globalAccessibility)
        return;
    QWidget *window = old->window();
    if (window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)
        || !becomesKeyOnlyIfNeeded(window->internalWinId()))
        return;
    if (now && now->window() == window && pmTakesKeys(now))
        return;
    setRefusesKeyboard(window, true);
}

void PMNotifier::joinAllDesktops(QWidget *window)
{
    // A property set before Qt maps the window is seen by the window manager at the map.
    xcb_connection_t *connection = X11Connection::qtConnection();
    const WId id = window->internalWinId();
    if (!connection || id == 0)
        return;
    const xcb_window_t native = xcb_window_t(id);
    if (m_desktopAtoms.connection != connection || m_desktopAtoms.desktop == XCB_ATOM_NONE
        || m_desktopAtoms.state == XCB_ATOM_NONE || m_desktopAtoms.sticky == XCB_ATOM_NONE) {
        m_desktopAtoms.connection = connection;
        m_desktopAtoms.desktop = X11Connection::atom(connection, "_NET_WM_DESKTOP");
        m_desktopAtoms.state = X11Connection::atom(connection, "_NET_WM_STATE");
        m_desktopAtoms.sticky = X11Connection::atom(connection, "_NET_WM_STATE_STICKY");
    }
    const xcb_atom_t desktop = m_desktopAtoms.desktop;
    const xcb_atom_t state = m_desktopAtoms.state;
    const xcb_atom_t sticky = m_desktopAtoms.sticky;
    if (desktop == XCB_ATOM_NONE || state == XCB_ATOM_NONE || sticky == XCB_ATOM_NONE)
        return;
    // Qt maps the native window when it makes its window visible, after the
    // widget's show event.
    if (window->windowHandle() && window->windowHandle()->isVisible()) {
        // A managed window is moved by asking the window manager.
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        pmSendToWindowManager(connection, root, native, desktop, {kPmAllDesktops, kPmSourceApplication});
        pmSendToWindowManager(connection, root, native, state, {kPmNetWmStateAdd, sticky, 0, kPmSourceApplication});
    } else {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, desktop, XCB_ATOM_CARDINAL, 32, 1,
                            &kPmAllDesktops);
        X11Connection::Reply<xcb_get_property_reply_t> current(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, native, state, XCB_ATOM_ATOM, 0, 1024), nullptr));
        QList<xcb_atom_t> atoms;
        if (current && current->format == 32 && current->type == XCB_ATOM_ATOM) {
            const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(current.get()));
            for (uint32_t i = 0; i < current->value_len; ++i)
                atoms.append(values[i]);
        }
        if (!atoms.contains(sticky))
            atoms.append(sticky);
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, native, state, XCB_ATOM_ATOM, 32, uint32_t(atoms.size()),
                            atoms.constData());
    }
    xcb_flush(connection);
}

bool PMNotifier::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Qt gives a window a new native window when its first texture-drawn
    // child (a web page, a QML view) needs another kind of surface; what is
    // kept for the window goes over to the new one.
    if (type == QEvent::WinIdChange && watched->isWidgetType()) {
        auto *window = static_cast<QWidget *>(watched);
        const QVariant kept = window->property(kPmNativeWindowProperty);
        const WId now = window->internalWinId();
        if (window->isWindow() && kept.isValid() && now != 0 && WId(kept.value<quint64>()) != now) {
            moveNativeWindowState(WId(kept.value<quint64>()), now);
            window->setProperty(kPmNativeWindowProperty, QVariant::fromValue<quint64>(quint64(now)));
        }
    }
    if (type == QEvent::MouseButtonPress && event->spontaneous() && watched->isWidgetType())
        handlePanelPress(static_cast<QWidget *>(watched), static_cast<QMouseEvent *>(event)->position().toPoint());
    if (type == QEvent::MouseButtonRelease && event->spontaneous() && m_pressedPanel)
        handlePanelRelease();
    // The show event comes before Qt maps the native window.
    if (type == QEvent::Show) {
        auto *window = qobject_cast<QWidget *>(watched);
        if (window && window->isWindow()) {
            if (becomesKeyOnlyIfNeeded(window->internalWinId()))
                applyFocusAcceptance(window);
            if (window->property(kPmAllDesktopsProperty).toBool())
                joinAllDesktops(window);
        }
    }
    return QObject::eventFilter(watched, event);
}

void PMNotifier::markBecomesKeyOnlyIfNeeded(WId windowId)
{
    if (windowId == 0)
        return;
    QMutexLocker lock(&m_levelsMutex);
    m_keyOnlyIfNeeded.insert(windowId);
}

bool PMNotifier::becomesKeyOnlyIfNeeded(WId windowId) const
{
    QMutexLocker lock(&m_levelsMutex);
    return m_keyOnlyIfNeeded.contains(windowId);
}

PMNotifier::~PMNotifier()
{
    delete appNapController;
    appNapController = nullptr;
}

void PMNotifier::platformInitApp()
{
    activateApplication();
    if (!appNapController)
        appNapController = new CocoaAppNapController(true);
}

void PMNotifier::switchToBackground() {}

void PMNotifier::switchToForeground() {}

void PMNotifier::platformInitMainWindow(WId windowId)
{
    qDebug() << "platformInitMainWindow"
             << "mask:" << styleMask(windowId);
}

void PMNotifier::platformInitToolbar(WId windowId)
{
    QWidget *window = pmNotifierWindowOf(windowId);
    if (!window)
        return;
    setBecomesKeyOnlyIfNeeded(window->winId());
    window->setProperty(kPmAllDesktopsProperty, true);
    joinAllDesktops(window);
}

void PMNotifier::platformInitCustomSettingsList(WId windowId)
{
    const QWidget *window = pmNotifierWindowOf(windowId);
    const bool canBecomeKey = window && !window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus);
    qCDebug(qxCategory).noquote() << "platformInitCustomSettingsList"
                                  << "class=" << (window ? window->metaObject()->className() : "none")
                                  << "styleMask=" << styleMask(windowId) << "level=" << showLevel(windowId)
                                  << "canBecomeKey=" << (canBecomeKey ? "true" : "false")
                                  << "becomesKeyOnlyIfNeeded=" << (becomesKeyOnlyIfNeeded(windowId) ? "true" : "false");
}

void PMNotifier::_becomeMainWindow(WId windowId)
{
    QWidget *view = windowId ? QWidget::find(windowId) : nullptr;
    if (!view)
        return;
    QWidget *window = view->window();
    if (!window->isVisible())
        return;
    window->raise();
    window->activateWindow();
}

void PMNotifier::_orderFrontRegardless(WId windowId)
{
    raisePopupLevel(windowId, 0);
    if (QWidget *view = QWidget::find(windowId))
        view->window()->raise();
}

void PMNotifier::makePanelKeyWithoutActivating(WId windowId)
{
    if (windowId == 0)
        return;
    QWidget *view = QWidget::find(windowId);
    if (!view)
        return;
    // A Linux window system gives the keyboard only to an active window, so
    // the window is activated; the guards keep it from taking focus it could
    // not take on its own.
    QWidget *window = view->window();
    if (!window->isVisible() || window->isActiveWindow())
        return;
    if (window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus)) {
        // A panel that takes the keyboard only when needed can still be
        // made key; another window that refuses the keyboard cannot.
        if (becomesKeyOnlyIfNeeded(window->internalWinId()))
            takeKeyboardForTyping(window);
        return;
    }
    window->activateWindow();
}

void PMNotifier::deliverNotificationsOn(const QDBusConnection &bus)
{
    m_notificationBus = std::make_unique<QDBusConnection>(bus);
}

void PMNotifier::showUserNotificationWindow(QString title, QString text)
{
    if (!m_notificationBus)
        m_notificationBus = std::make_unique<QDBusConnection>(QDBusConnection::sessionBus());
    QDBusMessage notify = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // Application name, no notification to replace, no icon, summary, body,
    // no actions, no hints, the server's own time-out.
    notify << QCoreApplication::applicationName() << uint(0) << QString() << title << text << QStringList()
           << QVariantMap() << int(-1);
    if (!m_notificationBus->isConnected() || !m_notificationBus->send(notify))
        qCWarning(qxCategory).noquote() << "showUserNotificationWindow: no session bus for the notification" << title;
}

bool PMNotifier::platformMoveToTrash(QString path)
{
    const QFileInfo source(path);
    if (path.isEmpty() || (!source.exists() && !source.isSymLink()))
        return false;
    QString pathInTrash;
    if (!QFile::moveToTrash(path, &pathInTrash))
        return false;
    const QFileInfo trashed(pathInTrash);
    return !pathInTrash.isEmpty() && (trashed.exists() || trashed.isSymLink());
}
