#pragma once
// The application the instructor presents: a plain window of the test's own
// on the case's display, titled "Slides", that records the keys it is given
// (the slide keys the application posts reach whichever window has the
// keyboard, so they show who has it).

#include "E2eDisplay.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>
#include <QThread>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

class E2ePresentation
{
public:
    static constexpr xcb_keysym_t PAGE_DOWN = 0xff56; // XK_Next
    static constexpr xcb_keysym_t PAGE_UP = 0xff55;   // XK_Prior

    E2ePresentation() = default;
    ~E2ePresentation()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    E2ePresentation(const E2ePresentation &) = delete;
    E2ePresentation &operator=(const E2ePresentation &) = delete;

    // Opens the window on the display, mapped; false when the display cannot
    // be reached.
    bool open(const QString &displayName)
    {
        m_connection = xcb_connect(displayName.toLocal8Bit().constData(), nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_KEY_PRESS};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 300, 250, 900, 600, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                          values);
        const QByteArray title = QByteArrayLiteral("Slides");
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(title.size()), title.constData());
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
        return true;
    }

    // Opens the window and gives it the keyboard, as the instructor does
    // before presenting; false when it did not come up in front in time.
    bool openInFront(const E2eDisplay &display, int timeoutMs)
    {
        if (!open(display.name()))
            return false;
        const QDeadlineTimer deadline(timeoutMs);
        while (!display.visibleWindows(QStringLiteral("^Slides$")).contains(windowId())) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(100);
        }
        while (!display.activate(windowId()) || display.activeWindow() != windowId()) {
            if (deadline.hasExpired())
                return false;
            QThread::msleep(100);
        }
        return true;
    }

    // The id as the display's tools name it.
    QString windowId() const { return QString::number(m_window); }

    // The keysyms of the keys pressed in the window since the last call.
    std::vector<xcb_keysym_t> keysPressed()
    {
        std::vector<xcb_keysym_t> keys;
        if (!m_connection)
            return keys;
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS)
                keys.push_back(keysym(reinterpret_cast<xcb_key_press_event_t *>(event)->detail));
            std::free(event);
        }
        return keys;
    }

    // Whether the key was pressed in the window since the last forgetKeys().
    bool wasPressed(xcb_keysym_t key)
    {
        const auto pressed = keysPressed();
        m_seen.insert(m_seen.end(), pressed.begin(), pressed.end());
        return std::find(m_seen.begin(), m_seen.end(), key) != m_seen.end();
    }
    void forgetKeys()
    {
        keysPressed();
        m_seen.clear();
    }

private:
    xcb_keysym_t keysym(xcb_keycode_t keycode)
    {
        xcb_get_keyboard_mapping_reply_t *reply =
            xcb_get_keyboard_mapping_reply(m_connection, xcb_get_keyboard_mapping(m_connection, keycode, 1), nullptr);
        xcb_keysym_t sym = 0;
        if (reply && xcb_get_keyboard_mapping_keysyms_length(reply) > 0)
            sym = xcb_get_keyboard_mapping_keysyms(reply)[0];
        std::free(reply);
        return sym;
    }

    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_window = 0;
    std::vector<xcb_keysym_t> m_seen;
};
