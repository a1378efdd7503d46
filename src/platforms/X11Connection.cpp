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
