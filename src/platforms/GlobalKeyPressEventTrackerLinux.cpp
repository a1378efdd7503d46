#include "platforms/GlobalKeyPressEventTrackerLinux.h"

#include "platforms/X11Connection.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <iterator>
#include <memory>

namespace {

struct KeyTrackerRow
{
    quint32 keysym;
    void (GlobalKeyPressEventTrackerLinux::*handle)();
    const char *name;
};

// In the order of GlobalKeyPressEventTrackerLinux::Combo.
const KeyTrackerRow keyTrackerRows[] = {
    {0x0079, &GlobalKeyPressEventTrackerLinux::handleKeyCombinationForYKey, "Y"},
    {0x0062, &GlobalKeyPressEventTrackerLinux::handleKeyCombinationForBKey, "B"},
    {0x0063, &GlobalKeyPressEventTrackerLinux::handleKeyCombinationForCKey, "C"},
    {0x0064, &GlobalKeyPressEventTrackerLinux::handleKeyCombinationForDKey, "D"},
    {0x0065, &GlobalKeyPressEventTrackerLinux::handleKeyCombinationForEKey, "E"},
    {0x006b, &GlobalKeyPressEventTrackerLinux::handleKeyCombinationForKKey, "K"},
    {0x006c, &GlobalKeyPressEventTrackerLinux::handleKeyCombinationForLKey, "L"},
    {0x006e, &GlobalKeyPressEventTrackerLinux::handleKeyCombinationForNKey, "N"},
    {0x005b, &GlobalKeyPressEventTrackerLinux::handleKeyCombinationForOpenSquareBraceKey, "["},
};
static_assert(std::size(keyTrackerRows) == GlobalKeyPressEventTrackerLinux::ComboCount);

constexpr quint32 KEY_TRACKER_NUM_LOCK_KEYSYM = 0xff7f;
// Modifier bits of a key event's state; the rest are pointer buttons.
constexpr quint16 KEY_TRACKER_MODIFIER_BITS = 0x00ff;
constexpr quint8 KEY_TRACKER_MAPPING_MODIFIER = 0;
constexpr quint8 KEY_TRACKER_MAPPING_KEYBOARD = 1;

} // namespace

quint32 GlobalKeyPressEventTrackerLinux::comboKeysym(Combo combo)
{
    return combo >= 0 && combo < ComboCount ? keyTrackerRows[combo].keysym : 0;
}

int GlobalKeyPressEventTrackerLinux::comboForKey(quint32 keysym, quint16 state, quint16 ignoredModifiers)
{
    if ((state & KEY_TRACKER_MODIFIER_BITS & ~ignoredModifiers) != COMBO_MODIFIERS)
        return -1;
    if (keysym >= 'A' && keysym <= 'Z')
        keysym += 'a' - 'A';
    for (int row = 0; row < ComboCount; ++row) {
        if (keyTrackerRows[row].keysym == keysym)
            return row;
    }
    return -1;
}

QList<quint8> GlobalKeyPressEventTrackerLinux::keycodesForKeysym(const QList<quint32> &mapping, int keysymsPerKeycode,
                                                                 quint8 minKeycode, quint32 keysym)
{
    QList<quint8> keycodes;
    if (keysymsPerKeycode <= 0)
        return keycodes;
    const int columns = qMin(keysymsPerKeycode, 2);
    const int count = int(mapping.size()) / keysymsPerKeycode;
    for (int i = 0; i < count && minKeycode + i <= 255; ++i) {
        for (int column = 0; column < columns; ++column) {
            if (mapping.at(i * keysymsPerKeycode + column) == keysym) {
                keycodes.append(quint8(minKeycode + i));
                break;
            }
        }
    }
    return keycodes;
}

GlobalKeyPressEventTrackerLinux::GlobalKeyPressEventTrackerLinux(QByteArray displayName, QObject *parent)
    : IGlobalKeyPressEventTracker(parent)
    , m_displayName(std::move(displayName))
{
    if (!connectDisplay())
        qCDebug(qxCategory) << "Global key combinations are unavailable: no X display";
    // A process-wide tracker outlives the application object; its socket
    // notifier must go while the event loop still exists.
    if (QCoreApplication *app = QCoreApplication::instance())
        connect(app, &QObject::destroyed, this, [this] { disconnectDisplay(); });
}

GlobalKeyPressEventTrackerLinux::~GlobalKeyPressEventTrackerLinux()
{
    disconnectDisplay();
}

bool GlobalKeyPressEventTrackerLinux::connectDisplay()
{
    m_connection = X11Connection::connectToRoot(m_displayName, m_root);
    if (!m_connection)
        return false;
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &GlobalKeyPressEventTrackerLinux::readEvents);
    return true;
}

void GlobalKeyPressEventTrackerLinux::disconnectDisplay()
{
    delete m_notifier;
    m_notifier = nullptr;
    for (auto &keycodes : m_grabbed)
        keycodes.clear();
    if (m_connection) {
        // Closing the connection releases its grabs.
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
}

bool GlobalKeyPressEventTrackerLinux::globalKeyCombinationsAvailable() const
{
    return m_connection != nullptr;
}

bool GlobalKeyPressEventTrackerLinux::isComboGrabbed(Combo combo) const
{
    return combo >= 0 && combo < ComboCount && !m_grabbed[combo].isEmpty();
}

void GlobalKeyPressEventTrackerLinux::enableKeyboardShotcuts(bool enabled)
{
    const bool wasEnabled = keyboardShortcutsEnabled();
    IGlobalKeyPressEventTracker::enableKeyboardShotcuts(enabled);
    if (!m_connection) {
        if (enabled)
            qCDebug(qxCategory) << "Global key combinations are unavailable: no X display";
        return;
    }
    if (enabled && !wasEnabled)
        grabCombos();
    else if (!enabled && wasEnabled)
        ungrabCombos();
}

void GlobalKeyPressEventTrackerLinux::readKeyboardMapping()
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    m_minKeycode = setup->min_keycode;
    m_mapping.clear();
    m_keysymsPerKeycode = 0;
    X11Connection::Reply<xcb_get_keyboard_mapping_reply_t> keyboard(xcb_get_keyboard_mapping_reply(
        m_connection,
        xcb_get_keyboard_mapping(m_connection, setup->min_keycode, quint8(setup->max_keycode - setup->min_keycode + 1)),
        nullptr));
    if (keyboard) {
        m_keysymsPerKeycode = keyboard->keysyms_per_keycode;
        const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(keyboard.get());
        const int length = xcb_get_keyboard_mapping_keysyms_length(keyboard.get());
        m_mapping.reserve(length);
        for (int i = 0; i < length; ++i)
            m_mapping.append(keysyms[i]);
    }

    // The modifier that Num Lock sets, if any, is ignored like Caps Lock.
    m_numLockMask = 0;
    const QList<quint8> numLockKeys =
        keycodesForKeysym(m_mapping, m_keysymsPerKeycode, m_minKeycode, KEY_TRACKER_NUM_LOCK_KEYSYM);
    X11Connection::Reply<xcb_get_modifier_mapping_reply_t> modifiers(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (modifiers && !numLockKeys.isEmpty()) {
        const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(modifiers.get());
        const int perModifier = modifiers->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int k = 0; k < perModifier; ++k) {
                if (numLockKeys.contains(keycodes[modifier * perModifier + k]))
                    m_numLockMask = quint16(1u << modifier);
            }
        }
    }
}

QList<quint16> GlobalKeyPressEventTrackerLinux::lockVariants() const
{
    // A grab matches exact modifiers: one per state of the lock keys.
    QList<quint16> variants{0, LOCK_MASK};
    if (m_numLockMask && m_numLockMask != LOCK_MASK)
        variants << m_numLockMask << quint16(LOCK_MASK | m_numLockMask);
    return variants;
}

void GlobalKeyPressEventTrackerLinux::grabCombos()
{
    readKeyboardMapping();
    const QList<quint16> variants = lockVariants();

    for (int row = 0; row < ComboCount; ++row) {
        const QList<quint8> keycodes =
            keycodesForKeysym(m_mapping, m_keysymsPerKeycode, m_minKeycode, keyTrackerRows[row].keysym);
        QList<xcb_void_cookie_t> cookies;
        for (const quint8 keycode : keycodes) {
            for (const quint16 variant : variants)
                cookies << xcb_grab_key_checked(m_connection, 1, m_root, quint16(COMBO_MODIFIERS | variant), keycode,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        }
        bool refused = false;
        for (const xcb_void_cookie_t cookie : cookies) {
            X11Connection::Reply<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
            refused = refused || error;
        }
        if (keycodes.isEmpty() || refused) {
            for (const quint8 keycode : keycodes) {
                for (const quint16 variant : variants)
                    xcb_ungrab_key(m_connection, keycode, m_root, quint16(COMBO_MODIFIERS | variant));
            }
            qCWarning(qxCategory).noquote()
                << "Global key combination unavailable:"
                << QStringLiteral("Ctrl+Shift+Alt+%1").arg(QLatin1String(keyTrackerRows[row].name))
                << (keycodes.isEmpty() ? "no such key on the keyboard" : "held by another program");
            continue;
        }
        m_grabbed[row] = keycodes;
    }
    xcb_flush(m_connection);
    // Waiting for the replies above may have queued events the notifier
    // will not announce.
    QMetaObject::invokeMethod(this, &GlobalKeyPressEventTrackerLinux::readEvents, Qt::QueuedConnection);
}

void GlobalKeyPressEventTrackerLinux::ungrabCombos()
{
    const QList<quint16> variants = lockVariants();
    for (auto &keycodes : m_grabbed) {
        for (const quint8 keycode : keycodes) {
            for (const quint16 variant : variants)
                xcb_ungrab_key(m_connection, keycode, m_root, quint16(COMBO_MODIFIERS | variant));
        }
        keycodes.clear();
    }
    // Released on the server before this returns.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
}

void GlobalKeyPressEventTrackerLinux::readEvents()
{
    while (m_connection) {
        if (xcb_connection_has_error(m_connection)) {
            qCWarning(qxCategory) << "Global key combinations are unavailable: the X display connection was lost";
            disconnectDisplay();
            return;
        }
        X11Connection::Reply<xcb_generic_event_t> event(xcb_poll_for_event(m_connection));
        if (!event)
            return;
        switch (event->response_type & 0x7f) {
        case XCB_KEY_PRESS: {
            const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event.get());
            handleKeyPress(press->detail, press->state);
            break;
        }
        case XCB_MAPPING_NOTIFY: {
            // Another layout may put the keys elsewhere.
            const auto *mapping = reinterpret_cast<const xcb_mapping_notify_event_t *>(event.get());
            if ((mapping->request == KEY_TRACKER_MAPPING_KEYBOARD || mapping->request == KEY_TRACKER_MAPPING_MODIFIER)
                && keyboardShortcutsEnabled()) {
                ungrabCombos();
                grabCombos();
            }
            break;
        }
        default:
            break;
        }
    }
}

void GlobalKeyPressEventTrackerLinux::handleKeyPress(quint8 keycode, quint16 state)
{
    if (!keyboardShortcutsEnabled())
        return;
    const quint16 ignored = quint16(LOCK_MASK | m_numLockMask);
    for (int row = 0; row < ComboCount; ++row) {
        if (m_grabbed[row].contains(keycode) && comboForKey(keyTrackerRows[row].keysym, state, ignored) == row) {
            qCDebug(qxCategory).noquote()
                << "Global key combination pressed: Ctrl+Shift+Alt+" + QLatin1String(keyTrackerRows[row].name);
            triggerCombo(row);
            return;
        }
    }
}

void GlobalKeyPressEventTrackerLinux::triggerCombo(int combo)
{
    if (combo >= 0 && combo < ComboCount)
        (this->*keyTrackerRows[combo].handle)();
}

void GlobalKeyPressEventTrackerLinux::handleKeyCombinationForYKey()
{
    emit keyComboForYkeyPressed();
}

void GlobalKeyPressEventTrackerLinux::handleKeyCombinationForBKey()
{
    emit keyComboForBkeyPressed();
}

void GlobalKeyPressEventTrackerLinux::handleKeyCombinationForCKey()
{
    emit keyComboForCkeyPressed();
}

void GlobalKeyPressEventTrackerLinux::handleKeyCombinationForDKey()
{
    emit keyComboForDkeyPressed();
}

void GlobalKeyPressEventTrackerLinux::handleKeyCombinationForEKey()
{
    emit keyComboForEkeyPressed();
}

void GlobalKeyPressEventTrackerLinux::handleKeyCombinationForKKey()
{
    emit keyComboForKkeyPressed();
}

void GlobalKeyPressEventTrackerLinux::handleKeyCombinationForLKey()
{
    emit keyComboForLkeyPressed();
}

void GlobalKeyPressEventTrackerLinux::handleKeyCombinationForNKey()
{
    emit keyComboForNkeyPressed();
}

void GlobalKeyPressEventTrackerLinux::handleKeyCombinationForOpenSquareBraceKey()
{
    emit keyComboForOpenSquareBracekeyPressed();
}
