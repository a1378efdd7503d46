#include "platforms/ApplicationActivation.h"
#include "platforms/CocoaAppNapController.h"
#include "platforms/PMNotifier.h"
#include "platforms/SetAppNap.h"

#include "support/LogCapture.h"
#include "support/RecordingProcessActivity.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <memory>

namespace {

// Each test starts with no App Nap controller and no windows of its own.
class PMNotifierTest : public ::testing::Test
{
protected:
    void SetUp() override { resetAppNap(); }
    void TearDown() override
    {
        m_windows.clear();
        resetAppNap();
    }

    static void resetAppNap()
    {
        delete PMNotifier::appNapController;
        PMNotifier::appNapController = nullptr;
        delete setAppNap;
        setAppNap = nullptr;
    }

    QWidget *window(Qt::WindowFlags flags = {})
    {
        m_windows.push_back(std::make_unique<QWidget>(nullptr, flags));
        QWidget *w = m_windows.back().get();
        w->resize(200, 100);
        return w;
    }

    // Shows w and, after it, a window that takes the activation and goes
    // away again, so that no window of the application is active.
    void leaveNoActiveWindow(QWidget *w)
    {
        w->show();
        QWidget *passing = window();
        showActive(passing);
        passing->hide();
        QCoreApplication::processEvents();
        ASSERT_FALSE(w->isActiveWindow());
    }

    static void showActive(QWidget *w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    std::vector<std::unique_ptr<QWidget>> m_windows;
};

} // namespace

TEST_F(PMNotifierTest, PlatformInitAppCreatesOneControllerAndActivatesTheApplication)
{
    RecordingProcessActivity activity(QStringLiteral("Version 12 (6.1.0-18-amd64)"));
    QWidget *w = window();
    leaveNoActiveWindow(w);

    PMNotifier::getInstance()->platformInitApp();
    CocoaAppNapController *const controller = PMNotifier::appNapController;
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(activity.begins.size(), 1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));

    // A second call only activates again.
    leaveNoActiveWindow(w);
    PMNotifier::getInstance()->platformInitApp();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(PMNotifier::appNapController, controller);
    EXPECT_EQ(activity.begins.size(), 1);
    EXPECT_TRUE(activity.ends.isEmpty());
}

TEST_F(PMNotifierTest, ActivationPicksTheActiveOrTheFirstShownWindow)
{
    // Nothing shown (a tooltip does not count): nothing to activate.
    QWidget *hidden = window();
    hidden->winId();
    QWidget *tip = window(Qt::ToolTip);
    tip->show();
    EXPECT_EQ(activateApplication(), nullptr);
    tip->hide();

    QWidget *first = window();
    QWidget *second = window();
    first->show();
    showActive(second);
    EXPECT_EQ(activateApplication(), second->windowHandle());

    // The hidden window stays the focus window of record; the first shown
    // one is brought forward instead.
    second->hide();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    EXPECT_EQ(activateApplication(), first->windowHandle());
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
}

TEST_F(PMNotifierTest, LevelsFollowTheLadder)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget *panel = window();
    const WId id = panel->winId();

    notifier->setBecomesKeyOnlyIfNeeded(id);
    EXPECT_EQ(notifier->showLevel(id), PMNotifier::FLOATING_LEVEL);
    notifier->raisePopupLevel(id, 2);
    EXPECT_EQ(notifier->showLevel(id), 1003);
    EXPECT_TRUE(notifier->becomesKeyOnlyIfNeeded(id));

    QWidget *toolbar = window();
    notifier->setBecomesKeyOnlyIfNeeded(toolbar->winId());
    ASSERT_EQ(notifier->showLevel(toolbar->winId()), 101);
    notifier->_orderFrontRegardless(toolbar->winId());
    EXPECT_EQ(notifier->showLevel(toolbar->winId()), 1001);

    for (const int offset : {0, 3}) {
        notifier->raisePopupLevel(id, offset);
        EXPECT_EQ(notifier->showLevel(id), 1001 + offset);
    }
}

TEST_F(PMNotifierTest, NullWindowIdChangesNothing)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    notifier->setBecomesKeyOnlyIfNeeded(0);
    notifier->raisePopupLevel(0, 2);
    notifier->_orderFrontRegardless(0);
    EXPECT_EQ(notifier->showLevel(0), PMNotifier::NORMAL_LEVEL);
    EXPECT_FALSE(notifier->becomesKeyOnlyIfNeeded(0));
}

TEST_F(PMNotifierTest, MakePanelKeyOnlyForAShownWindowThatTakesFocus)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget *main = window();
    showActive(main);

    QWidget *hidden = window();
    QWidget *noFocus = window(Qt::WindowDoesNotAcceptFocus);
    noFocus->show();
    showActive(main);

    for (const WId id : {hidden->winId(), noFocus->winId(), WId(0)}) {
        SCOPED_TRACE(id);
        // Not even asked: the window system would warn about a refused request.
        LogCapture warnings(LogCapture::Warnings);
        notifier->makePanelKeyWithoutActivating(id);
        QCoreApplication::processEvents();
        EXPECT_TRUE(main->isActiveWindow());
        EXPECT_FALSE(hidden->isVisible());
        EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('\n')).toStdString();
    }

    QWidget *panel = window();
    panel->show();
    showActive(main);
    notifier->makePanelKeyWithoutActivating(panel->winId());
    EXPECT_TRUE(QTest::qWaitForWindowActive(panel));
}
