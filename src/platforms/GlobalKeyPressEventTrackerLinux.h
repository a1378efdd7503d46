#pragma once
// Global key combinations on an X display: while the keyboard shortcuts are
// enabled, Ctrl+Shift+Alt with Y, B, C, D, E, K, L, N or [ is grabbed on the
// root window, whatever window has the focus, and each press calls the
// matching handle slot. Caps Lock and Num Lock do not matter. Without a
// display, or where another program holds a combination, that combination is
// reported unavailable and never fires.

#include "platforms/IGlobalKeyPressEventTracker.h"

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include <array>

struct xcb_connection_t;
class QSocketNotifier;

class GlobalKeyPressEventTrackerLinux : public IGlobalKeyPressEventTracker
{
    Q_OBJECT
public:
    // The rows of the combination table, in the order of the signals.
    enum Combo { ComboY, ComboB, ComboC, ComboD, ComboE, ComboK, ComboL, ComboN, ComboOpenSquareBrace, ComboCount };

    // X modifier bits (the core protocol's key-button mask).
    static constexpr quint16 SHIFT_MASK = 0x0001;
    static constexpr quint16 LOCK_MASK = 0x0002;
    static constexpr quint16 CONTROL_MASK = 0x0004;
    static constexpr quint16 MOD1_MASK = 0x0008; // Alt
    static constexpr quint16 MOD2_MASK = 0x0010; // usually Num Lock
    static constexpr quint16 COMBO_MODIFIERS = CONTROL_MASK | SHIFT_MASK | MOD1_MASK;

    // The key symbol of a row (X keysym of the unshifted key).
    static quint32 comboKeysym(Combo combo);
    // The row a key press stands for, or -1: the keysym of the unshifted key
    // and the modifier state, with the lock modifiers in ignoredModifiers
    // left out of the comparison.
    static int comboForKey(quint32 keysym, quint16 state, quint16 ignoredModifiers = LOCK_MASK | MOD2_MASK);
    // The key codes whose first two symbols include keysym, from a keyboard
    // mapping of keysymsPerKeycode symbols per code starting at minKeycode.
    static QList<quint8> keycodesForKeysym(const QList<quint32> &mapping, int keysymsPerKeycode, quint8 minKeycode,
                                           quint32 keysym);

    // displayName as in $DISPLAY; empty: no display.
    explicit GlobalKeyPressEventTrackerLinux(QByteArray displayName = qgetenv("DISPLAY"), QObject *parent = nullptr);
    ~GlobalKeyPressEventTrackerLinux() override;
    GlobalKeyPressEventTrackerLinux(const GlobalKeyPressEventTrackerLinux &) = delete;
    GlobalKeyPressEventTrackerLinux &operator=(const GlobalKeyPressEventTrackerLinux &) = delete;

    // Grabs the combinations when enabled, releases them when not.
    void enableKeyboardShotcuts(bool enabled) override;

    // An X display is connected.
    bool globalKeyCombinationsAvailable() const;
    // The combination is grabbed and will fire.
    bool isComboGrabbed(Combo combo) const;

    // Calls the handle slot of a row.
    void triggerCombo(int combo);

public slots:
    void handleKeyCombinationForYKey() override;
    void handleKeyCombinationForBKey() override;
    void handleKeyCombinationForCKey() override;
    void handleKeyCombinationForDKey() override;
    void handleKeyCombinationForEKey() override;
    void handleKeyCombinationForKKey() override;
    void handleKeyCombinationForLKey() override;
    void handleKeyCombinationForNKey() override;
    void handleKeyCombinationForOpenSquareBraceKey() override;

private:
    bool connectDisplay();
    void disconnectDisplay();
    void readKeyboardMapping();
    QList<quint16> lockVariants() const;
    void grabCombos();
    void ungrabCombos();
    void readEvents();
    void handleKeyPress(quint8 keycode, quint16 state);

    QByteArray m_displayName;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    QSocketNotifier *m_notifier = nullptr;
    QList<quint32> m_mapping;
    int m_keysymsPerKeycode = 0;
    quint8 m_minKeycode = 0;
    quint16 m_numLockMask = MOD2_MASK;
    // Per row, the key codes grabbed for it.
    std::array<QList<quint8>, ComboCount> m_grabbed;
};
