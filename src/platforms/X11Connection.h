#pragma once
// What this layer's X display clients share: a connection of their own to a
// display with the root window of its screen, and xcb's replies and errors,
// which it hands out from malloc, owned until freed.

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QtGlobal>

#include <cstdlib>
#include <memory>

struct xcb_connection_t;

class X11Connection
{
public:
    struct Free
    {
        void operator()(void *p) const { std::free(p); }
    };
    template <typename T>
    using Reply = std::unique_ptr<T, Free>;

    // Connects to displayName (as in $DISPLAY) and sets root to the root
    // window of the screen it names, or of the last screen where it names
    // one past them; null, with nothing left open, for an empty name or a
    // display that cannot be reached.
    static xcb_connection_t *connectToRoot(const QByteArray &displayName, quint32 &root);
    // The atom of that name on the connection's display, made if need be;
    // 0 (XCB_ATOM_NONE) when the server does not answer.
    static quint32 atom(xcb_connection_t *connection, const char *name);
    // Qt's own connection to the X display the application's windows are
    // on, so that what is sent on it reaches the server in order with Qt's
    // requests for the same windows. Null on another platform; owned by Qt.
    static xcb_connection_t *qtConnection();
    // A window manager runs on the display: its check window is named on the
    // root window and names itself (how window managers announce themselves).
    // False for a display that cannot be reached.
    static bool windowManagerRunning(const QByteArray &displayName);
    // A compositing manager runs on the display's screen: it owns the
    // screen's compositing selection (_NET_WM_CM_S<n>). Without one the
    // server draws a window's transparent pixels black. False for a display
    // that cannot be reached.
    static bool compositorRunning(const QByteArray &displayName);
    // The pixels of `area` of the root window (the whole display, in its own
    // coordinates), read over a connection of its own, so any thread can
    // grab; every pixel opaque. Null when the display cannot be reached, the
    // area does not lie inside the root window, or the server keeps its
    // pixels in any layout but 32-bit little-endian 8-8-8 true colour (the
    // caller then grabs through the window system's own connection).
    static QImage grabArea(const QByteArray &displayName, const QRect &area);

    X11Connection() = delete;
};
