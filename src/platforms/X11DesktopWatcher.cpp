#include "platforms/X11DesktopWatcher.h"

#include "platforms/X11Connection.h"
#include "util/qxlog.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstring>

namespace {

constexpr char kCurrentDesktopProperty[] = "_NET_CURRENT_DESKTOP";

} // namespace

X11DesktopWatcher::X11DesktopWatcher(QObject *parent)
    : QObject(parent)
{
}

X11DesktopWatcher::~X11DesktopWatcher()
{
    stop();
}

bool X11DesktopWatcher::start(const QByteArray &displayName)
{
    stop();
    m_connection = X11Connection::connectToRoot(displayName, m_root);
    if (!m_connection)
        return false;

    m_currentDesktopAtom = X11Connection::atom(m_connection, kCurrentDesktopProperty);
    if (m_currentDesktopAtom == XCB_ATOM_NONE) {
        stop();
        return false;
    }

    // The event mask is this connection's own: no other client's is touched.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    m_desktop = readCurrentDesktop();
    // Changes before that read are in the value read.
    while (X11Connection::Reply<xcb_generic_event_t> stale{xcb_poll_for_queued_event(m_connection)}) {
    }

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11DesktopWatcher::readEvents);
    return true;
}

void X11DesktopWatcher::stop()
{
    delete m_notifier;
    m_notifier = nullptr;
    if (m_connection) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    m_desktop.reset();
}

std::optional<quint32> X11DesktopWatcher::readCurrentDesktop()
{
    X11Connection::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, 0, m_root, m_currentDesktopAtom, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < int(sizeof(quint32)))
        return std::nullopt;
    quint32 value = 0;
    std::memcpy(&value, xcb_get_property_value(reply.get()), sizeof(value));
    return value;
}

void X11DesktopWatcher::readEvents()
{
    while (m_connection) {
        if (xcb_connection_has_error(m_connection)) {
            qCWarning(qxCategory) << "Desktop changes are no longer followed: the X display connection was lost";
            stop();
            return;
        }
        X11Connection::Reply<xcb_generic_event_t> event(xcb_poll_for_event(m_connection));
        if (!event)
            return;
        if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
            continue;
        const auto *notify = reinterpret_cast<const xcb_property_notify_event_t *>(event.get());
        if (notify->window != m_root || notify->atom != m_currentDesktopAtom)
            continue;
        // A deleted property (the window manager went) leaves the last
        // desktop known, so its return to the same desktop is no switch.
        if (notify->state != XCB_PROPERTY_NEW_VALUE)
            continue;
        const std::optional<quint32> desktop = readCurrentDesktop();
        if (!desktop)
            continue;
        const bool switched = m_desktop && *m_desktop != *desktop;
        m_desktop = desktop;
        if (switched)
            emit currentDesktopChanged();
    }
}
