#pragma once
// A connection to an X display for the driver's own requests, closed when it
// goes out of scope, and the replies xcb hands over, freed the same way.

#include <QString>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

struct E2eXcbDisconnect
{
    void operator()(xcb_connection_t *x) const { xcb_disconnect(x); }
};
using E2eXcbConnection = std::unique_ptr<xcb_connection_t, E2eXcbDisconnect>;

struct E2eXcbFree
{
    void operator()(void *reply) const { std::free(reply); }
};
template <class Reply>
using E2eXcbReply = std::unique_ptr<Reply, E2eXcbFree>;

// `display` as ":<n>"; null when it cannot be opened.
inline E2eXcbConnection e2eConnectXcb(const QString &display)
{
    E2eXcbConnection x(xcb_connect(display.toLocal8Bit().constData(), nullptr));
    if (x && xcb_connection_has_error(x.get()))
        x.reset();
    return x;
}
