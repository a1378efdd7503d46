/*
 * Parses the window id before opening a connection of its own, then sends one client message to
 * the first screen's root window and waits for the server's verdict.
 */
#include "E2eWindowManagerClose.h"

#include "E2eXcb.h"

#include <cstring>

bool e2eCloseThroughWindowManager(const QString &display, const QString &windowId)
{
    bool isNumber = false;
    // Base 0 lets the prefix choose the base: "0x1f" gives 31, as does "31".
    const xcb_window_t window = windowId.toUInt(&isNumber, 0);
    if (!isNumber)
        return false;
    const E2eXcbConnection connection = e2eConnectXcb(display);
    if (!connection)
        return false;
    xcb_connection_t *x = connection.get();
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(x)).data;
    const char name[] = "_NET_CLOSE_WINDOW";
    const E2eXcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, std::strlen(name), name), nullptr));
    bool sent = false;
    if (screen && atom) {
        xcb_client_message_event_t event = {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = window;
        event.type = atom->atom;
        event.data.data32[0] = XCB_CURRENT_TIME;
        event.data.data32[1] = 2; // from a pager: the user's own request
        const xcb_void_cookie_t cookie = xcb_send_event_checked(
            x, 0, screen->root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&event));
        // The check waits for the server, so the event is handled before the connection closes. No
        // error gives true, even when no window manager runs or the window stays open.
        sent = !E2eXcbReply<xcb_generic_error_t>(xcb_request_check(x, cookie));
    }
    return sent;
}
