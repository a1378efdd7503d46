// The toolbar's capture source: the check the start-poll button makes, the
// chooser run with the remote's actions bound to it, a chosen window that
// closes, the reset, a removed screen, and the chooser itself keeping no
// pointer to a screen that was unplugged while it was open.
#include "ui/toolbar/ToolbarCaptureSource.h"

#include "../../capturecode/screenshot_childprocess.h"
#include "capturecode/IApplicationWindowList.h"
#include "capturecode/clsSelectCapture.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "implementations/screenshot/IScreenshot.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

class CaptureSourceScreenshots : public IScreenshot
{
public:
    bool takeScreenshot(QWidget *, QPixmap &) override { return true; }
    void takeScreenshotOnStartFromStoredData(QWidget *) override {}
    bool takeScreenShotOfScreen(QScreen *screen, QPixmap &picture) override
    {
        if (!screen)
            return false;
        picture = QPixmap(64, 40);
        picture.fill(Qt::darkGreen);
        return true;
    }
};

// A window list with scripted windows; onUpdate runs at every refresh.
class CaptureSourceWindows : public IApplicationWindowList
{
public:
    void updateApplicationWindowList() override
    {
        ++updates;
        if (onUpdate)
            onUpdate();
    }
    QList<AppWindowInfo> getAppWindowInfoList() override { return list; }
    void add(const QString &name, quint32 id)
    {
        AppWindowInfo info;
        info.applicationName = name;
        info.windowId = id;
        info.image = QPixmap(120, 80);
        info.image.fill(Qt::darkCyan);
        list << info;
    }
    QList<AppWindowInfo> list;
    std::function<void()> onUpdate;
    int updates = 0;
};

class CaptureSourceTest : public ::testing::Test
{
protected:
    CaptureSourceTest()
        : actions(&variables)
        , chooser(nullptr, &screenshots, &windows)
        , source(&chooser, &actions, &windows, [this] { ++hides; })
    {
    }

    // Runs action on the chooser once it waits, then lets the check run.
    bool settleWith(const std::function<void()> &action)
    {
        QTimer::singleShot(0, &chooser, [&] {
            opened = chooser.isVisible() && chooser.m_isExecuting;
            action();
        });
        return source.settleBeforePoll();
    }
    QAction *action(int index) { return actions.actionList.value(index); }
    // Checks the chooser's item of the window with that name.
    void checkItem(const QString &text)
    {
        for (QAbstractButton *b : chooser.findChild<QButtonGroup *>()->buttons()) {
            if (b->text() == text)
                b->setChecked(true);
        }
    }

    QuorixVariables variables;
    ActionList actions;
    CaptureSourceScreenshots screenshots;
    CaptureSourceWindows windows;
    clsSelectCapture chooser;
    ToolbarCaptureSource source;
    int hides = 0;
    bool opened = false;
};

TEST_F(CaptureSourceTest, WithOnlyOneScreenTheFirstScreenIsTakenWithoutAsking)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 1);
    source.setAskAtPollStart(true);
    EXPECT_TRUE(source.settleBeforePoll());
    EXPECT_EQ(source.selectedScreen(), QGuiApplication::screens().first());
    EXPECT_EQ(hides, 0);
    EXPECT_FALSE(source.justShown());

    // Not asking: nothing changes.
    source.setSelectedScreen(nullptr);
    source.setAskAtPollStart(false);
    windows.add("Editor", 11);
    EXPECT_TRUE(source.settleBeforePoll());
    EXPECT_EQ(source.selectedScreen(), nullptr);
}

TEST_F(CaptureSourceTest, ConfirmedChoiceIsTakenOverAndCancelStartsNoPollAndKeepsTheChoice)
{
    windows.add("Editor", 11);
    windows.add("Viewer", 12);
    source.setAskAtPollStart(true);
    source.setShowIndicator(false);

    EXPECT_TRUE(settleWith([&] {
        checkItem("Viewer");
        chooser.findChild<QCheckBox *>("thumbnailCheckBox")->setChecked(true);
        action(ActionList::startStopPolling)->trigger(); // the remote's start key selects
    }));
    EXPECT_TRUE(opened);
    EXPECT_EQ(hides, 1) << "the toolbar and its menu hide while the chooser is open";
    EXPECT_EQ(source.selectedWindowId(), 12u);
    EXPECT_EQ(source.selectedScreen(), nullptr);
    EXPECT_EQ(source.selectedWindowName(), "Viewer");
    EXPECT_TRUE(source.showIndicator());
    EXPECT_FALSE(source.askAtPollStart());
    EXPECT_TRUE(source.justShown());
    EXPECT_FALSE(chooser.m_isExecuting);

    // Asked again and cancelled with "select next answer": no poll, the
    // earlier choice stays, and the chooser will be offered again.
    source.setAskAtPollStart(true);
    EXPECT_FALSE(settleWith([&] {
        checkItem(QGuiApplication::primaryScreen()->name().isEmpty() ? "Desktop 1"
                                                                     : QGuiApplication::primaryScreen()->name());
        action(ActionList::selectNextAnswer)->trigger();
    }));
    EXPECT_EQ(source.selectedWindowId(), 12u);
    EXPECT_TRUE(source.askAtPollStart());

    // Closed, the actions no longer reach the chooser.
    auto *box = chooser.findChild<QCheckBox *>("thumbnailCheckBox");
    const bool checked = box->isChecked();
    action(ActionList::showHideChart)->trigger();
    EXPECT_EQ(box->isChecked(), checked);
}

TEST_F(CaptureSourceTest, ActionsMoveAndToggleInsideTheChooser)
{
    windows.add("Editor", 11);
    source.setAskAtPollStart(true);
    source.setShowIndicator(true);
    EXPECT_TRUE(settleWith([&] {
        action(ActionList::showHideChart)->trigger();
        action(ActionList::rightArrow)->trigger(); // from the screen to the window
        action(ActionList::startStopPolling)->trigger();
    }));
    EXPECT_EQ(source.selectedWindowId(), 11u);
    EXPECT_FALSE(source.showIndicator()) << "toggled off by the show & hide action";
}

TEST_F(CaptureSourceTest, AChosenWindowThatClosedResetsTheChoice)
{
    windows.add("Editor", 11);
    windows.add("Viewer", 12);
    source.setAskAtPollStart(false);
    source.setSelectedWindowId(12);
    source.setShowIndicator(false);
    EXPECT_FALSE(source.isSelectedWindowClosed());

    // Closed between polls: the choice is reset and the chooser offered.
    windows.list.removeLast();
    EXPECT_TRUE(source.isSelectedWindowClosed());
    EXPECT_TRUE(settleWith([&] { action(ActionList::startStopPolling)->trigger(); }));
    EXPECT_TRUE(opened);
    EXPECT_TRUE(source.showIndicator()) << "the reset turns the thumbnail back on";

    // Closed while the chooser is open: no poll, and reset again.
    source.setAskAtPollStart(true);
    EXPECT_FALSE(settleWith([&] {
        checkItem("Editor");
        windows.onUpdate = [&] { windows.list.clear(); };
        action(ActionList::startStopPolling)->trigger();
    }));
    EXPECT_EQ(source.selectedWindowId(), 0u);
    EXPECT_EQ(source.selectedScreen(), nullptr);
    EXPECT_TRUE(source.askAtPollStart());
}

TEST_F(CaptureSourceTest, OnlyTheRemovalOfTheChosenScreenAsksAgain)
{
    QScreen *primary = QGuiApplication::primaryScreen();
    source.setAskAtPollStart(false);
    source.setSelectedScreen(primary);

    source.screenRemoved(nullptr);
    EXPECT_EQ(source.selectedScreen(), primary);
    EXPECT_FALSE(source.askAtPollStart());

    source.screenRemoved(primary);
    EXPECT_EQ(source.selectedScreen(), nullptr);
    EXPECT_TRUE(source.askAtPollStart());
    EXPECT_EQ(chooser.getSelectedScreenForScreenShot(), nullptr);

    // Nothing chosen: a removal changes nothing.
    source.setAskAtPollStart(false);
    source.screenRemoved(primary);
    EXPECT_FALSE(source.askAtPollStart());
}

TEST_F(CaptureSourceTest, MultipleOptionsCountsScreensAndWindows)
{
    EXPECT_FALSE(source.multipleOptionsAvailable());
    windows.add("Editor", 11);
    EXPECT_TRUE(source.multipleOptionsAvailable());
    EXPECT_GE(windows.updates, 2) << "the list is refreshed each time";
}

// Two offscreen screens in a child process: the second is unplugged while
// the chooser is open with it checked, and after a choice of it was kept.
TEST(CaptureSourceScreensGuiTest, ChooserForgetsAScreenUnpluggedWhileOpen)
{
    const ChildTestRun run =
        runChildTestsOnScreens("DISABLED_CaptureSourceScreensChild.*",
                               {{"Left", QRect(0, 0, 1280, 800)}, {"Right", QRect(1280, 0, 1280, 800)}});
    EXPECT_TRUE(run.passed) << qPrintable(run.output);
}

TEST(DISABLED_CaptureSourceScreensChild, UnpluggedScreenIsNeitherListedNorKept)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 2);
    QScreen *left = screens.at(0)->name() == "Left" ? screens.at(0) : screens.at(1);
    QScreen *right = left == screens.at(0) ? screens.at(1) : screens.at(0);
    CaptureSourceScreenshots screenshots;
    clsSelectCapture chooser(nullptr, &screenshots, nullptr);
    chooser.updateImages();
    auto *group = chooser.findChild<QButtonGroup *>();
    ASSERT_NE(group->button(int(screens.indexOf(right))), nullptr);

    // A kept choice of the screen is dropped when it goes.
    group->button(int(screens.indexOf(right)))->setChecked(true);
    chooser.handleSelectButtonPressed();
    ASSERT_EQ(chooser.getSelectedScreenForScreenShot(), right);
    emit qApp->screenRemoved(right);
    EXPECT_EQ(chooser.getSelectedScreenForScreenShot(), nullptr);

    // Open with it checked: its item can no longer be chosen, and Select
    // takes a screen that is still there.
    chooser.updateImages();
    QAbstractButton *item = group->button(int(screens.indexOf(right)));
    item->setChecked(true);
    QTimer::singleShot(0, &chooser, [&] {
        emit qApp->screenRemoved(right);
        chooser.handleSelectButtonClicked();
    });
    chooser.showExec();
    EXPECT_TRUE(chooser.m_selectionAccepted);
    EXPECT_FALSE(item->isEnabled());
    EXPECT_NE(chooser.getSelectedScreenForScreenShot(), right);
    EXPECT_NE(chooser.getSelectedScreenForScreenShot(), nullptr);
}

} // namespace
