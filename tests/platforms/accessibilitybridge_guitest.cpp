#include "platforms/AccessibilityBridge.h"
#include "util/globalAccessibility.h"

#include "support/KeyProbe.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QtTest/QTest>

#include <memory>

namespace {

int g_forward = 0;
int g_backward = 0;
int g_otherForward = 0;
void countForward()
{
    ++g_forward;
}
void countBackward()
{
    ++g_backward;
}
void countOtherForward()
{
    ++g_otherForward;
}

class CycleKeyMonitorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_forward = g_backward = g_otherForward = 0;
        globalAccessibility = true;
        window = std::make_unique<QWidget>();
        window->resize(120, 60);
        probe = new KeyProbe(QString(), window.get());
        probe->resize(60, 30);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        probe->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), probe);
        quorix_mac_install_cycle_key_monitor(&countForward, &countBackward);
    }
    void TearDown() override
    {
        quorix_mac_uninstall_cycle_key_monitor();
        globalAccessibility = false;
    }

    std::unique_ptr<QWidget> window;
    KeyProbe *probe = nullptr;
};

} // namespace

TEST_F(CycleKeyMonitorTest, ControlWithTheGraveKeyCyclesAndIsConsumedOtherKeysPass)
{
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int forward;
        int backward;
    } cases[] = {
        {"ctrl+grave", Qt::Key_QuoteLeft, ctrl, 1, 0},
        {"ctrl+shift+grave", Qt::Key_QuoteLeft, ctrl | Qt::ShiftModifier, 0, 1},
        {"ctrl+shift+tilde", Qt::Key_AsciiTilde, ctrl | Qt::ShiftModifier, 0, 1},
        {"ctrl+tilde without shift", Qt::Key_AsciiTilde, ctrl, 1, 0},
        {"ctrl+section", Qt::Key_section, ctrl, 1, 0},
        {"keypad flag ignored", Qt::Key_QuoteLeft, ctrl | Qt::KeypadModifier, 1, 0},
        {"ctrl+alt+grave passes", Qt::Key_QuoteLeft, ctrl | Qt::AltModifier, 0, 0},
        {"ctrl+meta+grave passes", Qt::Key_QuoteLeft, ctrl | Qt::MetaModifier, 0, 0},
        {"alt+grave passes", Qt::Key_QuoteLeft, Qt::AltModifier, 0, 0},
        {"plain grave passes", Qt::Key_QuoteLeft, Qt::NoModifier, 0, 0},
        {"ctrl+1 passes", Qt::Key_1, ctrl, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        g_forward = g_backward = 0;
        probe->keys.clear();
        QTest::keyClick(probe, c.key, c.modifiers);
        EXPECT_EQ(g_forward, c.forward);
        EXPECT_EQ(g_backward, c.backward);
        const bool consumed = c.forward + c.backward > 0;
        EXPECT_EQ(probe->keys, consumed ? QList<int>{} : QList<int>{int(c.key)});
    }
}

TEST_F(CycleKeyMonitorTest, WithAccessibilityModeOffTheKeyPasses)
{
    globalAccessibility = false;
    QTest::keyClick(probe, Qt::Key_QuoteLeft, Qt::ControlModifier);
    EXPECT_EQ(g_forward, 0);
    EXPECT_EQ(probe->keys, QList<int>{Qt::Key_QuoteLeft});

    // The monitor stays installed and follows the switch at each press.
    globalAccessibility = true;
    QTest::keyClick(probe, Qt::Key_QuoteLeft, Qt::ControlModifier);
    EXPECT_EQ(g_forward, 1);
    EXPECT_EQ(probe->keys, QList<int>{Qt::Key_QuoteLeft});
}

TEST_F(CycleKeyMonitorTest, ShortcutOnTheSameKeyFiresOnlyWhenTheMonitorLetsTheKeyPass)
{
    int triggered = 0;
    auto *action = new QAction(window.get());
    action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_QuoteLeft));
    window->addAction(action);
    QObject::connect(action, &QAction::triggered, [&triggered] { ++triggered; });

    QTest::keyClick(probe, Qt::Key_QuoteLeft, Qt::ControlModifier);
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(g_forward, 1);

    globalAccessibility = false;
    QTest::keyClick(probe, Qt::Key_QuoteLeft, Qt::ControlModifier);
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(g_forward, 1);
}

TEST_F(CycleKeyMonitorTest, SecondInstallReplacesTheCallbacksAndKeepsOneMonitor)
{
    quorix_mac_install_cycle_key_monitor(&countOtherForward, nullptr);
    QTest::keyClick(probe, Qt::Key_QuoteLeft, Qt::ControlModifier);
    EXPECT_EQ(g_forward, 0);
    EXPECT_EQ(g_otherForward, 1);

    // A null callback is skipped; the key press is still taken.
    QTest::keyClick(probe, Qt::Key_QuoteLeft, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(g_backward, 0);
    EXPECT_TRUE(probe->keys.isEmpty());

    // One uninstall removes the one monitor: the key reaches the widget.
    quorix_mac_uninstall_cycle_key_monitor();
    QTest::keyClick(probe, Qt::Key_QuoteLeft, Qt::ControlModifier);
    EXPECT_EQ(g_otherForward, 1);
    EXPECT_EQ(probe->keys, QList<int>{Qt::Key_QuoteLeft});

    // Uninstalling again without a monitor is harmless.
    quorix_mac_uninstall_cycle_key_monitor();
}

TEST_F(CycleKeyMonitorTest, ReinstallAfterUninstallUsesOnlyTheNewCallbacks)
{
    quorix_mac_uninstall_cycle_key_monitor();
    quorix_mac_install_cycle_key_monitor(nullptr, &countBackward);
    QTest::keyClick(probe, Qt::Key_QuoteLeft, Qt::ControlModifier);
    QTest::keyClick(probe, Qt::Key_QuoteLeft, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(g_forward, 0);
    EXPECT_EQ(g_backward, 1);
    EXPECT_TRUE(probe->keys.isEmpty());
}

TEST_F(CycleKeyMonitorTest, KeyWindowWidgetIsTheActiveTopLevel)
{
    EXPECT_EQ(quorix_mac_key_window_widget(), window.get());

    QWidget other;
    other.resize(50, 50);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(quorix_mac_key_window_widget(), &other);
}
