#include "platforms/X11KeyEventPoster.h"

#include "platforms/GlobalKeyPressEventTrackerLinux.h"
#include "util/qxlog.h"

#include <QList>

#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <sys/uio.h>

#include <cstdlib>
#include <memory>

namespace {

struct KeyPosterRow
{
    int keyCode;
    quint32 keysym;
};

const KeyPosterRow keyPosterRows[] = {
    {IKeyEventPoster::KEY_LEFT_ARROW, 0xff51},  // Left
    {IKeyEventPoster::KEY_RIGHT_ARROW, 0xff53}, // Right
    {IKeyEventPoster::KEY_PAGE_UP, 0xff55},     // Prior
    {IKeyEventPoster::KEY_PAGE_DOWN, 0xff56},   // Next
};

// The XTEST extension's FakeInput request, written out here because the
// extension's client library is not linked.
xcb_extension_t keyPosterXTest = {"XTEST", 0};
constexpr uint8_t KEY_POSTER_FAKE_INPUT = 2;

struct KeyPosterFakeInput
{
    uint8_t majorOpcode;
    uint8_t minorOpcode;
    uint16_t length;
    uint8_t type;
    uint8_t detail;
    uint8_t pad0[2];
    uint32_t time;
    uint32_t root;
    uint8_t pad1[8];
    int16_t rootX;
    int16_t rootY;
    uint8_t pad2[7];
    uint8_t deviceid;
};
static_assert(sizeof(KeyPosterFakeInput) == 36);

} // namespace

quint32 X11KeyEventPoster::keysymForKeyCode(int keyCode)
{
    for (const KeyPosterRow &row : keyPosterRows) {
        if (row.keyCode == keyCode)
            return row.keysym;
    }
    return 0;
}

bool X11KeyEventPoster::hasXTest(xcb_connection_t *connection)
{
    if (xcb_connection_has_error(connection))
        return false;
    const xcb_query_extension_reply_t *xtest = xcb_get_extension_data(connection, &keyPosterXTest);
    return xtest && xtest->present;
}

bool X11KeyEventPoster::sendFakeKeyEvent(xcb_connection_t *connection, quint8 keycode, bool down)
{
    KeyPosterFakeInput request{};
    request.type = down ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    request.detail = keycode;
    // xcb needs two free vectors before the request for its own header.
    struct iovec parts[3];
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    const xcb_protocol_request_t protocol = {1, &keyPosterXTest, KEY_POSTER_FAKE_INPUT, 1};
    xcb_send_request(connection, 0, parts + 2, &protocol);
    return xcb_flush(connection) > 0 && !xcb_connection_has_error(connection);
}

X11KeyEventPoster::X11KeyEventPoster(QByteArray displayName)
    : m_displayName(std::move(displayName))
{
}

X11KeyEventPoster::~X11KeyEventPoster()
{
    disconnectDisplay();
}

bool X11KeyEventPoster::ensureConnected()
{
    if (m_connection && !xcb_connection_has_error(m_connection))
        return true;
    disconnectDisplay();
    if (m_displayName.isEmpty()) {
        qCDebug(qxCategory) << "Key posting is unavailable: no X display";
        return false;
    }
    m_connection = xcb_connect(m_displayName.constData(), nullptr);
    if (xcb_connection_has_error(m_connection)) {
        qCDebug(qxCategory) << "Key posting is unavailable: the X display cannot be reached";
        disconnectDisplay();
        return false;
    }
    if (!hasXTest(m_connection)) {
        qCDebug(qxCategory) << "Key posting is unavailable: the X server has no XTEST extension";
        disconnectDisplay();
        return false;
    }
    return true;
}

void X11KeyEventPoster::disconnectDisplay()
{
    if (m_connection) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
}

bool X11KeyEventPoster::keyPostingAvailable()
{
    return ensureConnected();
}

quint8 X11KeyEventPoster::keycodeForKeysym(quint32 keysym)
{
    // Read each time: the keyboard layout may have changed since the last key.
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    // xcb hands out replies from malloc.
    const std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(m_connection,
                                       xcb_get_keyboard_mapping(m_connection, setup->min_keycode,
                                                                quint8(setup->max_keycode - setup->min_keycode + 1)),
                                       nullptr),
        &std::free);
    if (!reply)
        return 0;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply.get());
    QList<quint32> mapping;
    mapping.reserve(length);
    for (int i = 0; i < length; ++i)
        mapping.append(keysyms[i]);
    const QList<quint8> keycodes = GlobalKeyPressEventTrackerLinux::keycodesForKeysym(
        mapping, reply->keysyms_per_keycode, setup->min_keycode, keysym);
    return keycodes.isEmpty() ? 0 : keycodes.first();
}

bool X11KeyEventPoster::postKeyEvent(int keyCode, bool down)
{
    const quint32 keysym = keysymForKeyCode(keyCode);
    if (!keysym) {
        qCDebug(qxCategory) << "Key posting is unavailable for key code" << keyCode;
        return false;
    }
    if (!ensureConnected())
        return false;
    const quint8 keycode = keycodeForKeysym(keysym);
    if (!keycode) {
        qCDebug(qxCategory) << "Key posting is unavailable: no key on the keyboard for key code" << keyCode;
        return false;
    }

    return sendFakeKeyEvent(m_connection, keycode, down);
}
