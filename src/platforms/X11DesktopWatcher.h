#pragma once
// Watches the X display's current virtual desktop (the root window's
// _NET_CURRENT_DESKTOP, kept by the window manager) on a connection of its
// own, so it works whatever platform Qt draws with. Lives on the GUI thread.
// Without a display or a window manager that keeps the property, nothing is
// emitted.

#include <QByteArray>
#include <QObject>

#include <optional>

struct xcb_connection_t;
class QSocketNotifier;

class X11DesktopWatcher : public QObject
{
    Q_OBJECT

public:
    explicit X11DesktopWatcher(QObject *parent = nullptr);
    ~X11DesktopWatcher() override;

    // Connects to the display and starts watching; false (and no watching)
    // when the display cannot be reached. A second start drops the first
    // connection.
    bool start(const QByteArray &displayName);
    void stop();
    bool isWatching() const { return m_connection != nullptr; }

signals:
    // The window manager switched to another desktop than the one it showed
    // before; the property appearing for the first time is no switch.
    void currentDesktopChanged();

private:
    void readEvents();
    std::optional<quint32> readCurrentDesktop();

    xcb_connection_t *m_connection = nullptr;
    QSocketNotifier *m_notifier = nullptr;
    quint32 m_root = 0;
    quint32 m_currentDesktopAtom = 0;
    std::optional<quint32> m_desktop;
};
