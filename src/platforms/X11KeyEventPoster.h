#pragma once
// Key presses posted on an X display through the server's XTEST extension,
// as if typed on the keyboard: they reach the window that has the focus.
// Without a display, or on a server without XTEST, every post reports
// failure and nothing is sent.

#include "platforms/IKeyEventPoster.h"

#include <QByteArray>
#include <QtGlobal>

struct xcb_connection_t;

class X11KeyEventPoster : public IKeyEventPoster
{
public:
    // The X keysym of a virtual key code; 0 for a key this poster cannot post.
    static quint32 keysymForKeyCode(int keyCode);
    // Sends the XTEST request that presses (down) or releases the key with
    // that X key code on the connection's display, and flushes it; false
    // when the connection failed.
    static bool sendFakeKeyEvent(xcb_connection_t *connection, quint8 keycode, bool down);
    // The connection's display offers XTEST.
    static bool hasXTest(xcb_connection_t *connection);

    // displayName as in $DISPLAY; empty: no display.
    explicit X11KeyEventPoster(QByteArray displayName = qgetenv("DISPLAY"));
    ~X11KeyEventPoster() override;
    X11KeyEventPoster(const X11KeyEventPoster &) = delete;
    X11KeyEventPoster &operator=(const X11KeyEventPoster &) = delete;

    bool postKeyEvent(int keyCode, bool down) override;

    // A display with XTEST is connected (connecting first when needed).
    bool keyPostingAvailable();

private:
    bool ensureConnected();
    void disconnectDisplay();
    quint8 keycodeForKeysym(quint32 keysym);

    QByteArray m_displayName;
    xcb_connection_t *m_connection = nullptr;
};
