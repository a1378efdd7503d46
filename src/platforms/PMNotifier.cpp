#include "platforms/PMNotifier.h"

#include "platforms/ApplicationActivation.h"
#include "platforms/CocoaAppNapController.h"
#include "platforms/LogindSleepWatcher.h"
#include "platforms/X11DesktopWatcher.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QThread>
#include <QWidget>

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
        QMetaObject::invokeMethod(this, [this, windowId, level] { applyLevel(windowId, level); }, Qt::QueuedConnection);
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
    flags &= ~(Qt::WindowType_Mask | Qt::FramelessWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | buttons);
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
    if (before == 0 || before == after)
        return;
    QMutexLocker lock(&m_levelsMutex);
    if (m_levels.contains(before))
        m_levels.insert(after, m_levels.take(before));
    if (m_keyOnlyIfNeeded.remove(before))
        m_keyOnlyIfNeeded.insert(after);
    if (m_untitledButtons.contains(before))
        m_untitledButtons.insert(after, m_untitledButtons.take(before));
}

void PMNotifier::setBecomesKeyOnlyIfNeeded(WId windowId)
{
    setWindowLevel(windowId, FLOATING_LEVEL);
    markBecomesKeyOnlyIfNeeded(windowId);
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
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    setBecomesKeyOnlyIfNeeded(window->winId());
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
    if (!window->isVisible() || window->isActiveWindow()
        || window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return;
    window->activateWindow();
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
