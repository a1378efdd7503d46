// Global key combinations grabbed on a private Xvfb, pressed through the
// server's XTEST extension.
#include "platforms/GlobalKeyComboSignals.h"
#include "platforms/GlobalKeyPressEventTrackerLinux.h"
#include "platforms/X11KeyEventPoster.h"

#include "support/LogCapture.h"
#include "support/WindowListDisplay.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using Tracker = GlobalKeyPressEventTrackerLinux;

// X keysyms, which name a symbol and not a key; keycode() turns them into the server's key
// numbers, which is what the fake events carry.
constexpr quint32 KEYTEST_CONTROL_L = 0xffe3;
constexpr quint32 KEYTEST_SHIFT_L = 0xffe1;
constexpr quint32 KEYTEST_ALT_L = 0xffe9;
constexpr quint32 KEYTEST_CAPS_LOCK = 0xffe5;
constexpr int KEYTEST_WAIT_MS = 20000;

// A second client of the display that presses keys as if typed.
class KeyTestTypist
{
public:
    explicit KeyTestTypist(const QByteArray &display)
        : m_connection(xcb_connect(display.constData(), nullptr))
    {
    }
    ~KeyTestTypist() { xcb_disconnect(m_connection); }
    KeyTestTypist(const KeyTestTypist &) = delete;
    KeyTestTypist &operator=(const KeyTestTypist &) = delete;

    bool hasXTest() { return X11KeyEventPoster::hasXTest(m_connection); }
    xcb_connection_t *connection() const { return m_connection; }

    // Asks the server for its whole key table at each call and takes the first key that carries
    // the keysym. Gives 0 when no key does or no reply came; X keycodes start at 8, so 0 cannot be
    // a real one.
    quint8 keycode(quint32 keysym)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_connection);
        // Both ends of the keycode range are included, hence the + 1: codes 8 to 255 make 248.
        auto *reply = xcb_get_keyboard_mapping_reply(
            m_connection,
            xcb_get_keyboard_mapping(m_connection, setup->min_keycode,
                                     quint8(setup->max_keycode - setup->min_keycode + 1)),
            nullptr);
        QList<quint32> mapping;
        int perCode = 0;
        if (reply) {
            perCode = reply->keysyms_per_keycode;
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
            // The symbols lie inside the reply, so they are copied before it is freed.
            for (int i = 0; i < xcb_get_keyboard_mapping_keysyms_length(reply); ++i)
                mapping.append(syms[i]);
            std::free(reply);
        }
        const QList<quint8> codes = Tracker::keycodesForKeysym(mapping, perCode, setup->min_keycode, keysym);
        return codes.isEmpty() ? 0 : codes.first();
    }

    // A key pressed and released; waits until the server took it.
    void tap(quint32 keysym)
    {
        fake(XCB_KEY_PRESS, keycode(keysym));
        fake(XCB_KEY_RELEASE, keycode(keysym));
        // The focus is of no interest. The server handles the requests of one connection in order,
        // so this reply shows that the fake events before it were taken.
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    // Ctrl+Shift+Alt+key, pressed and released; waits until the server took it.
    void typeCombo(quint32 keysym)
    {
        const quint8 modifiers[] = {keycode(KEYTEST_CONTROL_L), keycode(KEYTEST_SHIFT_L), keycode(KEYTEST_ALT_L)};
        // The modifiers go down before the key, because a key event carries the modifier state
        // from just before it, and come up after it, so that none is still held for the next
        // combination.
        for (const quint8 m : modifiers)
            fake(XCB_KEY_PRESS, m);
        fake(XCB_KEY_PRESS, keycode(keysym));
        fake(XCB_KEY_RELEASE, keycode(keysym));
        for (const quint8 m : modifiers)
            fake(XCB_KEY_RELEASE, m);
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

private:
    void fake(uint8_t type, quint8 keycode)
    {
        X11KeyEventPoster::sendFakeKeyEvent(m_connection, keycode, type == XCB_KEY_PRESS);
    }

    xcb_connection_t *m_connection;
};

class GlobalKeyTrackerItest : public ::testing::Test
{
protected:
    // A missing Xvfb or XTEST extension skips the test, while an Xvfb that is installed but does
    // not start fails it. In each of these cases the test body does not run.
    void SetUp() override
    {
        if (!WindowListDisplay::xvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(display.start()) << "Xvfb did not start";
        typist = std::make_unique<KeyTestTypist>(display.name());
        if (!typist->hasXTest())
            GTEST_SKIP() << "the X server has no XTEST extension";
    }

    // Declared before typist and so destroyed after it: the client disconnects before its display
    // goes.
    WindowListDisplay display;
    std::unique_ptr<KeyTestTypist> typist;
};

} // namespace

TEST_F(GlobalKeyTrackerItest, EachTypedCombinationReachesItsSignal)
{
    Tracker tracker(display.name());
    ASSERT_TRUE(tracker.globalKeyCombinationsAvailable());
    tracker.enableKeyboardShotcuts(true);

    const auto spies = spyOnGlobalKeyCombos(&tracker);

    for (int r = 0; r < Tracker::ComboCount; ++r) {
        SCOPED_TRACE(r);
        ASSERT_TRUE(tracker.isComboGrabbed(kGlobalKeyComboSignals[r].combo));
        typist->typeCombo(Tracker::comboKeysym(kGlobalKeyComboSignals[r].combo));
        // wait() counts only signals that come after it starts, so one already delivered is looked
        // for first.
        ASSERT_TRUE(spies[r]->count() == 1 || spies[r]->wait(KEYTEST_WAIT_MS));
        // The counts add up over the rows: after row 2, signals 0 to 2 stand at one and the rest
        // at zero, so a repeated or stray signal shows.
        for (int s = 0; s < Tracker::ComboCount; ++s)
            EXPECT_EQ(spies[s]->count(), s <= r ? 1 : 0) << "signal " << s;
    }
}

TEST_F(GlobalKeyTrackerItest, NothingIsGrabbedWhileShortcutsAreOff)
{
    Tracker tracker(display.name());
    QSignalSpy y(&tracker, &IGlobalKeyPressEventTracker::keyComboForYkeyPressed);
    QSignalSpy b(&tracker, &IGlobalKeyPressEventTracker::keyComboForBkeyPressed);

    // Off from the start, and again after having been on.
    typist->typeCombo('y');
    tracker.enableKeyboardShotcuts(true);
    tracker.enableKeyboardShotcuts(false);
    EXPECT_FALSE(tracker.isComboGrabbed(Tracker::ComboY));
    typist->typeCombo('y');

    // Events arrive in order: once B is in, a Y would have been too.
    tracker.enableKeyboardShotcuts(true);
    typist->typeCombo('b');
    ASSERT_TRUE(b.wait(KEYTEST_WAIT_MS));
    EXPECT_EQ(y.count(), 0);
}

TEST_F(GlobalKeyTrackerItest, CombinationHeldByAnotherProgramIsReportedUnavailable)
{
    // Another client holds Ctrl+Shift+Alt+N.
    xcb_connection_t *other = typist->connection();
    const quint8 n = typist->keycode('n');
    // In a grab, keycode 0 stands for any key, so a failed lookup would take far more than N.
    ASSERT_NE(n, 0);
    // The checked request waits for the server's answer, so the grab is in place before the
    // tracker asks for the same key.
    xcb_generic_error_t *error =
        xcb_request_check(other, xcb_grab_key_checked(other, 1, display.root(), Tracker::COMBO_MODIFIERS, n,
                                                      XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    ASSERT_EQ(error, nullptr);

    LogCapture log(LogCapture::Warnings);
    Tracker tracker(display.name());
    tracker.enableKeyboardShotcuts(true);
    EXPECT_FALSE(tracker.isComboGrabbed(Tracker::ComboN));
    EXPECT_TRUE(tracker.isComboGrabbed(Tracker::ComboL));
    EXPECT_TRUE(log.has("Global key combination unavailable: Ctrl+Shift+Alt+N held by another program"))
        << log.lines().join('\n').toStdString();

    // The others still work.
    QSignalSpy l(&tracker, &IGlobalKeyPressEventTracker::keyComboForLkeyPressed);
    typist->typeCombo('l');
    EXPECT_TRUE(l.wait(KEYTEST_WAIT_MS));
}

TEST_F(GlobalKeyTrackerItest, CapsLockDoesNotStopACombination)
{
    Tracker tracker(display.name());
    tracker.enableKeyboardShotcuts(true);
    QSignalSpy e(&tracker, &IGlobalKeyPressEventTracker::keyComboForEkeyPressed);
    // Caps Lock stays on after the tap, so its bit is in the state of the keys that follow. An X
    // grab matches modifiers exactly, so one for the three modifiers alone would not fire here.
    typist->tap(KEYTEST_CAPS_LOCK);
    typist->typeCombo('e');
    ASSERT_TRUE(e.wait(KEYTEST_WAIT_MS));
    EXPECT_EQ(e.count(), 1);
}
