// The global key tracker without an X display: the singleton, the switch, the
// handle slots and the decoding of key presses.
#include "platforms/GlobalKeyComboSignals.h"
#include "platforms/GlobalKeyPressEventTrackerLinux.h"

#include "support/LogCapture.h"
#include "support/RecordingGlobalKeyTracker.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

using Tracker = GlobalKeyPressEventTrackerLinux;

} // namespace

// The recording tracker takes the singleton's place when constructed and hands it back when it
// goes out of scope. The switch checked here belongs to a process-wide object, so a test that left
// it on would make this one fail.
TEST(GlobalKeyTracker, SingletonIsOneObjectAndAnInstalledTrackerReplacesIt)
{
    IGlobalKeyPressEventTracker *platform = IGlobalKeyPressEventTracker::getSingleton();
    ASSERT_NE(platform, nullptr);
    EXPECT_EQ(IGlobalKeyPressEventTracker::getSingleton(), platform);
    EXPECT_NE(qobject_cast<GlobalKeyPressEventTrackerLinux *>(platform), nullptr);
    EXPECT_EQ(platform->parent(), nullptr);
    EXPECT_FALSE(platform->keyboardShortcutsEnabled());
    {
        RecordingGlobalKeyTracker recording;
        EXPECT_EQ(IGlobalKeyPressEventTracker::getSingleton(), &recording);
    }
    EXPECT_EQ(IGlobalKeyPressEventTracker::getSingleton(), platform);
}

TEST(GlobalKeyTracker, EachHandleSlotEmitsOnlyItsSignalWhateverTheSwitch)
{
    Tracker tracker{QByteArray()};
    for (const bool enabled : {false, true}) {
        tracker.enableKeyboardShotcuts(enabled);
        for (int r = 0; r < Tracker::ComboCount; ++r) {
            SCOPED_TRACE(testing::Message() << "row " << r << " enabled " << enabled);
            auto spies = spyOnGlobalKeyCombos(&tracker);
            tracker.triggerCombo(kGlobalKeyComboSignals[r].combo);
            for (int s = 0; s < Tracker::ComboCount; ++s)
                EXPECT_EQ(spies[s]->count(), s == r ? 1 : 0) << "signal " << s;
        }
    }
    // Out of the table: nothing.
    auto spies = spyOnGlobalKeyCombos(&tracker);
    // The two nearest values outside the valid range of 0 to ComboCount - 1.
    tracker.triggerCombo(-1);
    tracker.triggerCombo(Tracker::ComboCount);
    for (const auto &spy : spies)
        EXPECT_EQ(spy->count(), 0);
}

TEST(GlobalKeyTracker, SlotsAreReachableByName)
{
    // Connections made by signature strings find the slots and signals.
    Tracker tracker{QByteArray()};
    QSignalSpy spy(&tracker, SIGNAL(keyComboForOpenSquareBracekeyPressed()));
    // The names are looked up at run time: with a renamed slot this would still compile, and the
    // call would return false. On the tracker's own thread the slot runs at once, so the count can
    // be read on the next line.
    ASSERT_TRUE(QMetaObject::invokeMethod(&tracker, "handleKeyCombinationForOpenSquareBraceKey"));
    EXPECT_EQ(spy.count(), 1);
}

TEST(GlobalKeyTracker, WithoutDisplaySwitchIsKeptButNothingIsGrabbed)
{
    // Captured from before the tracker exists, so the message is found whether the constructor or
    // the switch writes it.
    LogCapture log;
    Tracker tracker{QByteArray()};
    EXPECT_FALSE(tracker.globalKeyCombinationsAvailable());
    EXPECT_FALSE(tracker.keyboardShortcutsEnabled());
    // The switch keeps what was asked for, not what was achieved: it reads true while
    // isComboGrabbed() is false for each row.
    tracker.enableKeyboardShotcuts(true);
    EXPECT_TRUE(tracker.keyboardShortcutsEnabled());
    for (int r = 0; r < Tracker::ComboCount; ++r)
        EXPECT_FALSE(tracker.isComboGrabbed(Tracker::Combo(r))) << r;
    EXPECT_TRUE(log.has("Global key combinations are unavailable: no X display"))
        << log.lines().join('\n').toStdString();
    tracker.enableKeyboardShotcuts(false);
    EXPECT_FALSE(tracker.keyboardShortcutsEnabled());
}

TEST(GlobalKeyTracker, RecordingTrackerRecordsSwitchesAndEmits)
{
    RecordingGlobalKeyTracker tracker;
    // Goes through the singleton, which is the recording tracker while that lives; the calls land
    // in switches in their order.
    IGlobalKeyPressEventTracker::getSingleton()->enableKeyboardShotcuts(true);
    IGlobalKeyPressEventTracker::getSingleton()->enableKeyboardShotcuts(false);
    EXPECT_EQ(tracker.switches, QList<bool>({true, false}));
    EXPECT_FALSE(tracker.keyboardShortcutsEnabled());
    QSignalSpy spy(&tracker, &IGlobalKeyPressEventTracker::keyComboForNkeyPressed);
    tracker.handleKeyCombinationForNKey();
    EXPECT_EQ(spy.count(), 1);
}

TEST(GlobalKeyTracker, KeyPressDecoding)
{
    constexpr quint16 combo = Tracker::COMBO_MODIFIERS;
    constexpr quint16 mod4 = 0x0040;
    constexpr quint16 button1 = 0x0100;
    // An entry gives the keysym and state of one key press and the expected table row, -1 meaning
    // none. The state holds mouse buttons as well as modifiers: button1 is passed over, while mod4
    // on top of the three modifiers turns 'y' into -1.
    const struct
    {
        quint32 keysym;
        quint16 state;
        int row;
    } cases[] = {
        {'y', combo, Tracker::ComboY},
        {'b', combo, Tracker::ComboB},
        {'c', combo, Tracker::ComboC},
        {'d', combo, Tracker::ComboD},
        {'e', combo, Tracker::ComboE},
        {'k', combo, Tracker::ComboK},
        {'l', combo, Tracker::ComboL},
        {'n', combo, Tracker::ComboN},
        {0x5b, combo, Tracker::ComboOpenSquareBrace},
        // Shifted letters as some layouts report them.
        {'Y', combo, Tracker::ComboY},
        // Caps Lock, Num Lock and a held mouse button do not matter.
        {'y', combo | Tracker::LOCK_MASK, Tracker::ComboY},
        {'l', combo | Tracker::MOD2_MASK, Tracker::ComboL},
        {0x5b, combo | Tracker::LOCK_MASK | Tracker::MOD2_MASK, Tracker::ComboOpenSquareBrace},
        {'n', combo | button1, Tracker::ComboN},
        // Every one of the three modifiers, and no other.
        {'y', Tracker::CONTROL_MASK | Tracker::MOD1_MASK, -1},
        {'y', Tracker::CONTROL_MASK | Tracker::SHIFT_MASK, -1},
        {'y', Tracker::SHIFT_MASK | Tracker::MOD1_MASK, -1},
        {'y', combo | mod4, -1},
        {'y', 0, -1},
        // Keys outside the table.
        {'a', combo, -1},
        {0x5d, combo, -1},
        {0x7b, combo, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "keysym 0x" << std::hex << c.keysym << " state 0x" << c.state);
        EXPECT_EQ(Tracker::comboForKey(c.keysym, c.state), c.row);
    }
    // A Num Lock on another modifier: Mod2 then counts.
    EXPECT_EQ(Tracker::comboForKey('y', combo | Tracker::MOD2_MASK, Tracker::LOCK_MASK | 0x0080), -1);
    // The third argument is the set of modifiers to ignore. With Lock and 0x0080 in it, 0x0080 no
    // longer spoils the match, but Mod2, ignored by default, does.
    EXPECT_EQ(Tracker::comboForKey('y', combo | 0x0080, Tracker::LOCK_MASK | 0x0080), Tracker::ComboY);
}

// Keycodes are one byte. In the last check the second 'y' would be code 256, which does not fit
// and would wrap to 0, so the list ends at 255.
TEST(GlobalKeyTracker, KeycodesAreFoundInTheFirstTwoSymbolsOfTheMapping)
{
    // Three symbols per code from code 8: code 8 "y Y", 9 "[ {", 10 "z Z y",
    // 11 "Y y" (a layout with the capital first), 12 nothing.
    const QList<quint32> mapping{'y', 'Y', 0, 0x5b, 0x7b, 0, 'z', 'Z', 'y', 'Y', 'y', 0, 0, 0, 0};
    // A keycode is the first code plus the symbol's index divided by the symbols per code: 'y' at
    // index 0 gives 8, at index 10 it gives 8 + 3 = 11. The 'y' at index 8 is the third symbol of
    // code 10 and does not count.
    EXPECT_EQ(Tracker::keycodesForKeysym(mapping, 3, 8, 'y'), QList<quint8>({8, 11}));
    EXPECT_EQ(Tracker::keycodesForKeysym(mapping, 3, 8, 0x5b), QList<quint8>({9}));
    EXPECT_EQ(Tracker::keycodesForKeysym(mapping, 3, 8, 'n'), QList<quint8>());
    EXPECT_EQ(Tracker::keycodesForKeysym(mapping, 0, 8, 'y'), QList<quint8>());
    // One symbol per code: only that one.
    EXPECT_EQ(Tracker::keycodesForKeysym({'y', 'n'}, 1, 20, 'n'), QList<quint8>({21}));
    // A keysym table never yields codes above 255.
    EXPECT_EQ(Tracker::keycodesForKeysym({'y', 'y'}, 1, 255, 'y'), QList<quint8>({255}));
}

TEST(GlobalKeyTracker, RowKeysymsMatchTheDecoding)
{
    for (int r = 0; r < Tracker::ComboCount; ++r) {
        // comboKeysym() and comboForKey() have to agree: the keysym the one gives for a row must
        // decode to that same row in the other.
        const quint32 keysym = Tracker::comboKeysym(Tracker::Combo(r));
        EXPECT_EQ(Tracker::comboForKey(keysym, Tracker::COMBO_MODIFIERS), r) << r;
    }
}
