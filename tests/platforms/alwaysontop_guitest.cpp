// The always-on-top helper offscreen: the shape each constructor mode gives a
// window (level, style mask read back from the Qt window, key request, stay-
// on-top flag), how a mask maps to Qt window flags, which window the
// operations act on, and the modal loop.
#include "platforms/CocoaAlwaysOnTop.h"
#include "platforms/PMNotifier.h"

#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QtTest/QTest>

#include <memory>
#include <vector>

namespace {

constexpr unsigned kTitled = PMNotifier::STYLE_TITLED;
constexpr unsigned kClosable = PMNotifier::STYLE_CLOSABLE;
constexpr unsigned kMini = PMNotifier::STYLE_MINIATURIZABLE;
constexpr unsigned kResizable = PMNotifier::STYLE_RESIZABLE;
constexpr unsigned kUtility = PMNotifier::STYLE_UTILITY;
constexpr unsigned kNonActivating = PMNotifier::STYLE_NONACTIVATING;
constexpr unsigned kPlainWindow = kTitled | kClosable | kMini | kResizable;

class AlwaysOnTopTest : public ::testing::Test
{
protected:
    void TearDown() override { m_windows.clear(); }

    // A hidden window with its native window and the given style mask.
    QWidget *window(unsigned mask)
    {
        m_windows.push_back(std::make_unique<QWidget>());
        QWidget *w = m_windows.back().get();
        w->resize(200, 100);
        PMNotifier::getInstance()->setStyleMask(w->winId(), mask);
        return w;
    }

    std::vector<std::unique_ptr<QWidget>> m_windows;
};

struct ModeCase
{
    int mode;
    unsigned maskBefore;
    int level;
    unsigned maskAfter;
    bool keyOnlyIfNeeded;
};

} // namespace

TEST_F(AlwaysOnTopTest, EachModeGivesItsShape)
{
    const int floating = PMNotifier::FLOATING_LEVEL;
    const int normal = PMNotifier::NORMAL_LEVEL;
    const ModeCase cases[] = {
        {0, kPlainWindow, floating, kPlainWindow, false},
        {1, kPlainWindow, normal, kPlainWindow | kNonActivating, false},
        {2, kPlainWindow | kUtility | kNonActivating, floating, 0, false},
        // Title, close and resize go; miniaturize and utility stay as they were.
        {3, kPlainWindow, floating, kMini | kNonActivating, true},
        {3, kPlainWindow | kUtility, floating, kMini | kUtility | kNonActivating, true},
        {3, kTitled | kNonActivating, floating, kNonActivating, true},
        {4, kPlainWindow | kUtility, floating, kMini | kUtility | kNonActivating, false},
        {5, kTitled, floating, kTitled | kUtility | kNonActivating, true},
        {6, kPlainWindow, floating, kTitled | kClosable | kUtility | kNonActivating, true},
        {8, kPlainWindow, normal, kPlainWindow, false},
        {9, kPlainWindow | kUtility, floating, kTitled | kClosable | kMini | kNonActivating, false},
        {10, kPlainWindow, normal, kPlainWindow, true},
        {11, kPlainWindow, normal, kPlainWindow, false}, // hidden: cannot become key
        {12, kPlainWindow, normal, kPlainWindow, false},
        {13, kPlainWindow, normal, kPlainWindow, false},
        {14, kPlainWindow, normal, kPlainWindow, false},
        {-1, kPlainWindow, normal, kPlainWindow, false},
    };
    PMNotifier *notifier = PMNotifier::getInstance();
    for (const ModeCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " from 0x" << std::hex << c.maskBefore);
        QWidget *w = window(c.maskBefore);
        const WId id = w->winId();
        ASSERT_EQ(notifier->styleMask(id), c.maskBefore);
        LogCapture log;

        CocoaAlwaysOnTop(w, c.mode);

        EXPECT_EQ(notifier->styleMask(id), c.maskAfter);
        EXPECT_EQ(notifier->showLevel(id), c.level);
        EXPECT_EQ(w->windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.level == floating);
        EXPECT_EQ(notifier->becomesKeyOnlyIfNeeded(id), c.keyOnlyIfNeeded);
        EXPECT_EQ(log.has("setMeNoTitleBar"), c.mode == 2);
        EXPECT_EQ(w->winId(), id);
        EXPECT_FALSE(w->isVisible());
    }
}

TEST_F(AlwaysOnTopTest, StyleMaskIsTheQtWindowShape)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget *w = window(kPlainWindow);
    // A plain top-level window reads as titled, closable, miniaturizable
    // and resizable from its own default flags as well.
    QWidget plain;
    EXPECT_EQ(notifier->styleMask(plain.winId()), kPlainWindow);

    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    const WId id = w->winId();

    notifier->setStyleMask(id, 0);
    Qt::WindowFlags flags = w->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Window);
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->size(), QSize(200, 100));
    EXPECT_FALSE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    // Still the same native window, still shown.
    EXPECT_EQ(w->winId(), id);
    EXPECT_TRUE(w->isVisible());

    notifier->setStyleMask(id, kPlainWindow | kUtility | kNonActivating);
    flags = w->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Tool);
    EXPECT_NE(w->minimumSize(), w->maximumSize());
    EXPECT_TRUE(w->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(w->isVisible());

    // Leaving the utility shape makes it a normal window again.
    notifier->setStyleMask(id, kTitled);
    EXPECT_EQ(w->windowFlags() & Qt::WindowType_Mask, Qt::Window);
    EXPECT_EQ(notifier->styleMask(id), kTitled);
}

TEST_F(AlwaysOnTopTest, OperationsActOnTheGivenWidgetsWindow)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget *stored = window(kPlainWindow);
    QWidget *other = window(kPlainWindow);
    auto *child = new QWidget(other);

    {
        CocoaAlwaysOnTop onTop(stored, 99);
        onTop.setMeAlwaysOnTopAndNonactivatingAndNoTitleBar(child);
        EXPECT_EQ(onTop.getMeLevel(child), PMNotifier::FLOATING_LEVEL);
        EXPECT_EQ(onTop.getMeStyleMask(other), kMini | kNonActivating);
        EXPECT_EQ(onTop.getMeLevelAndStyleMask(child), std::make_pair(101, kMini | kNonActivating));
        // The child stays a plain child: the top-level window took the shape.
        EXPECT_FALSE(child->testAttribute(Qt::WA_NativeWindow));

        // No widget, no window: nothing happens and the reads give 0.
        onTop.setMeAlwaysOnTopOnly(nullptr);
        onTop.setMeNoTitleBarAndOnTop(nullptr);
        onTop.setMeRunModal(nullptr);
        EXPECT_EQ(onTop.getMeLevelAndStyleMask(nullptr), std::make_pair(0, 0u));
    }
    // The stored widget was not touched, and the end of the helper undid
    // nothing on the other.
    EXPECT_EQ(notifier->styleMask(stored->winId()), kPlainWindow);
    EXPECT_EQ(notifier->showLevel(stored->winId()), PMNotifier::NORMAL_LEVEL);
    EXPECT_EQ(notifier->styleMask(other->winId()), kMini | kNonActivating);
    EXPECT_TRUE(other->windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // A shown window that is not active becomes the key window.
    other->show();
    stored->show();
    stored->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(stored));
    CocoaAlwaysOnTop(other, 11);
    EXPECT_TRUE(QTest::qWaitForWindowActive(other));
}

TEST_F(AlwaysOnTopTest, RunModalBlocksUntilStopped)
{
    QWidget *dialog = window(kPlainWindow);
    bool modalWhileRunning = false;
    QTimer::singleShot(0, dialog, [&] {
        modalWhileRunning = QApplication::activeModalWidget() == dialog && dialog->isVisible();
        CocoaAlwaysOnTop(nullptr, 8);
    });

    CocoaAlwaysOnTop(dialog, 7);

    EXPECT_TRUE(modalWhileRunning);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // A second loop after the first: the stop reaches the running one.
    CocoaAlwaysOnTop onTop(dialog, 99);
    bool stopped = false;
    QTimer::singleShot(0, dialog, [&] {
        stopped = true;
        onTop.setMeStopModal(nullptr);
    });
    onTop.setMeRunModal(dialog);
    EXPECT_TRUE(stopped);
}
