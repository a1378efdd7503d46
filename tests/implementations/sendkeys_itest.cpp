// Slide keys posted on a private Xvfb reach the focused window of another
// client as a press and a release of the right key.
#include "implementations/SendKeysMacOSX.h"
#include "platforms/X11KeyEventPoster.h"

#include "support/WindowListDisplay.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QList>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <utility>

namespace {

// Limit for one whole waitForKeys call, not for each key. A run in which every event arrives ends
// as soon as the count is reached.
constexpr int SLIDEKEY_WAIT_MS = 20000;

// A client with a focused window that records the keys it receives.
class SlideKeyReceiver
{
public:
    // xcb_connect returns an object even when it fails, so the error is looked for in open() and
    // the destructor can disconnect in either case.
    explicit SlideKeyReceiver(const QByteArray &display)
        : m_connection(xcb_connect(display.constData(), nullptr))
    {
    }
    ~SlideKeyReceiver() { xcb_disconnect(m_connection); }
    // A copy would share the connection and disconnect it a second time.
    SlideKeyReceiver(const SlideKeyReceiver &) = delete;
    SlideKeyReceiver &operator=(const SlideKeyReceiver &) = delete;

    bool open()
    {
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        // The server delivers key events to a client that selected them; without this mask the
        // window would have focus and still receive nothing.
        const uint32_t mask[] = {XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE};
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 10, 10, 200, 100, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, mask);
        xcb_map_window(m_connection, m_window);
        // The window is mapped first, because the server refuses the focus to a window that is not
        // viewable.
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_POINTER_ROOT, m_window, XCB_CURRENT_TIME);
        // A round trip: waiting for this reply sends the buffered requests and returns after the
        // server has handled them, so the focus is in place before the first key is posted.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
        return !xcb_connection_has_error(m_connection);
    }

    // (keysym of the key, pressed) of the key events received, until count
    // of them arrived or the wait ran out.
    QList<std::pair<quint32, bool>> waitForKeys(int count)
    {
        QList<std::pair<quint32, bool>> keys;
        const QDeadlineTimer deadline(SLIDEKEY_WAIT_MS);
        while (keys.size() < count && !deadline.hasExpired()) {
            xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
            if (!event) {
                QThread::msleep(10);
                continue;
            }
            // The top bit marks events sent by another client with SendEvent and is removed before
            // the type is compared.
            const uint8_t type = event->response_type & 0x7f;
            if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE) {
                // Press and release events have the same layout, so one cast serves both.
                const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
                keys.append({keysymOf(key->detail), type == XCB_KEY_PRESS});
            }
            std::free(event);
        }
        return keys;
    }

private:
    // Asks for the mapping of a single keycode and takes its first entry, the symbol without
    // modifiers. Returns 0 when there is no reply or no symbol.
    quint32 keysymOf(quint8 keycode)
    {
        auto *reply =
            xcb_get_keyboard_mapping_reply(m_connection, xcb_get_keyboard_mapping(m_connection, keycode, 1), nullptr);
        quint32 keysym = 0;
        if (reply && xcb_get_keyboard_mapping_keysyms_length(reply) > 0)
            keysym = xcb_get_keyboard_mapping_keysyms(reply)[0];
        std::free(reply);
        return keysym;
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_window = 0;
};

} // namespace

TEST(SendKeysItest, SlideKeysReachTheFocusedWindow)
{
    if (!WindowListDisplay::xvfbInstalled())
        GTEST_SKIP() << "Xvfb is not installed";
    WindowListDisplay display;
    ASSERT_TRUE(display.start()) << "Xvfb did not start";
    SlideKeyReceiver receiver(display.name());
    ASSERT_TRUE(receiver.open());

    X11KeyEventPoster poster(display.name());
    if (!poster.keyPostingAvailable())
        GTEST_SKIP() << "the X server has no XTEST extension";
    SendKeysMacOSX sender(nullptr, &poster);

    sender.sendPageDown();
    sender.sendPageUp();
    sender.sendRight();
    sender.sendLeft();
    // In the order of the four calls above: page down, page up, right, left, each pressed and then
    // released.
    const QList<std::pair<quint32, bool>> expected = {
        {0xff56, true}, {0xff56, false}, {0xff55, true}, {0xff55, false},
        {0xff53, true}, {0xff53, false}, {0xff51, true}, {0xff51, false},
    };
    // If an event is missing, the wait runs to its limit and the shorter list fails the
    // comparison.
    EXPECT_EQ(receiver.waitForKeys(int(expected.size())), expected);
}
