#include "platforms/X11Connection.h"

#include <xcb/xcb.h>

#include <cstring>

xcb_connection_t *X11Connection::connectToRoot(const QByteArray &displayName, quint32 &root)
{
    if (displayName.isEmpty())
        return nullptr;
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(displayName.constData(), &screen);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screen && it.rem > 1; ++i)
        xcb_screen_next(&it);
    root = it.data->root;
    return connection;
}

quint32 X11Connection::atom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : quint32(XCB_ATOM_NONE);
}

namespace {

// The window that the property of that name on `window` names; 0 without one.
xcb_window_t x11NamedWindow(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    const X11Connection::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32
        || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

} // namespace

bool X11Connection::windowManagerRunning(const QByteArray &displayName)
{
    quint32 root = 0;
    xcb_connection_t *connection = connectToRoot(displayName, root);
    if (!connection)
        return false;
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    bool running = false;
    if (check != XCB_ATOM_NONE) {
        const xcb_window_t child = x11NamedWindow(connection, root, check);
        // A manager that died leaves the root's property naming a window gone.
        running = child != XCB_WINDOW_NONE && x11NamedWindow(connection, child, check) == child;
    }
    xcb_disconnect(connection);
    return running;
}

bool X11Connection::compositorRunning(const QByteArray &displayName)
{
    quint32 root = 0;
    xcb_connection_t *connection = connectToRoot(displayName, root);
    if (!connection)
        return false;
    int screen = 0;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
         it.rem && it.data->root != root; xcb_screen_next(&it))
        ++screen;
    const xcb_atom_t selection = atom(connection, ("_NET_WM_CM_S" + QByteArray::number(screen)).constData());
    bool running = false;
    if (selection != XCB_ATOM_NONE) {
        const Reply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
        running = owner && owner->owner != XCB_WINDOW_NONE;
    }
    xcb_disconnect(connection);
    return running;
}
