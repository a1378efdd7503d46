// The main window's in-class set-up on a real window: both toolbars built and
// wired alike, the USB base objects registered with the controller, the state
// machine created and started (it opens the base connections), the native
// menus and the once-guards.

#include "ui/mainwindow/InClassConnections.h"
#include "ui/mainwindow/MainWindowRig.h"

#include "ui/events/eventSurveyModal.h"
#include "ui/statemachine/StateMachine.h"
#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "util/globalAccessibility.h"

#include "support/DeferredDeletes.h"
#include "support/LogCapture.h"
#include "support/RecordingGlobalKeyTracker.h"
#include "support/TestToolbar.h"
#include "support/basesim/BaseSim.h"

#include <QAbstractState>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QStorageInfo>

#include <functional>
#include <vector>

namespace {

void releaseInClassWindow(MainWindowRig &rig)
{
    if (rig.window) {
        rig.window->QMainWindow::hide();
        rig.window.reset();
    }
}

class InClassSetUp : public MainWindowRigTest
{
protected:
    void SetUp() override
    {
        MainWindowRigTest::SetUp();
        // The launch update check, without waiting for its fallback timer.
        rig.window->preUpdateInitContinue();
        ASSERT_TRUE(rig.waitForUpdateCheck());
        ASSERT_EQ(rig.window->m_updateState, 0) << "up to date: start-up passes the update windows";
    }

    // The window (and its machine) goes while the toolbars it was given live.
    void TearDown() override { releaseInClassWindow(rig); }

    void giveToolbars()
    {
        rig.window->m_mainToolbar = &classToolbar;
        rig.window->m_eventToolbar = &eventToolbar;
    }

    QMenu *menuTitled(const QString &title) const
    {
        const auto entries = rig.window->m_menuBar->actions();
        for (QAction *entry : entries) {
            if (entry->menu() && entry->text() == title)
                return entry->menu();
        }
        return nullptr;
    }

    bool machineIn(const char *name) const
    {
        const auto states = rig.window->m_stateMachine->engine()->configuration();
        for (QAbstractState *state : states) {
            if (state->objectName() == QLatin1String(name))
                return true;
        }
        return false;
    }

    TestToolbar classToolbar;
    TestToolbar eventToolbar;
};

TEST_F(InClassSetUp, WithBothToolbarsTheStartedMachineFollowsTheBase)
{
    basesim::BaseSim sim(basesim::BaseKind::Gen1Hid);
    giveToolbars();
    LogCapture warnings(LogCapture::Warnings);
    rig.window->postUpdateInClassActivitiesInit();
    ASSERT_NE(rig.window->m_stateMachine, nullptr);
    EXPECT_TRUE(rig.window->isInClassActivitiesInitDone());
    EXPECT_NE(rig.window->m_screenshot, nullptr) << "none was passed, so one is created";
    EXPECT_NE(rig.window->m_aboutApp, nullptr);
    EXPECT_NE(rig.window->m_eventSurveyModal, nullptr);
    EXPECT_EQ(classToolbar.callCount("handleTriggerScreenCaptureWarning"), 1);
    EXPECT_EQ(eventToolbar.callCount("handleTriggerScreenCaptureWarning"), 0);
    EXPECT_TRUE(warnings.lines().filter("lacks").isEmpty()) << warnings.lines().join('\n').toStdString();

    // Started, the machine opens the connections of the registered base.
    ASSERT_TRUE(waitUntil([&] { return machineIn("mainWinShownState"); }));
    EXPECT_EQ(rig.window->getScanStatus(), 0u);
    sim.install();
    ASSERT_TRUE(waitUntil([&] { return machineIn("idleState"); }));
    EXPECT_EQ(rig.window->getScanStatus(), 3u);
    // The controller's status signals reach the window.
    ASSERT_TRUE(waitUntil([&] { return rig.window->m_isUsbBaseConnected; }));
    EXPECT_GT(rig.window->m_usbBaseStatusChangeCount, 0);

    // Once only: a second run and a second initToolbar create nothing.
    StateMachine *machine = rig.window->m_stateMachine;
    auto *survey = rig.window->m_eventSurveyModal;
    rig.window->postUpdateInClassActivitiesInit();
    rig.window->initToolbar();
    EXPECT_EQ(rig.window->m_stateMachine, machine);
    EXPECT_EQ(rig.window->m_eventSurveyModal, survey);
    EXPECT_EQ(classToolbar.callCount("handleTriggerScreenCaptureWarning"), 1);

    sim.unplug();
    ASSERT_TRUE(waitUntil([&] { return machineIn("searchingBaseState"); }));
    EXPECT_EQ(rig.window->getScanStatus(), 0u);
}

TEST_F(InClassSetUp, BuildsBothToolbarsWiredAlikeAndTheMachineOverThem)
{
    EXPECT_TRUE(rig.controller->getBaseFirmwareVersionString().isEmpty()) << "no base interface yet";
    rig.window->m_userId = QStringLiteral("user-known-before");
    rig.window->postUpdateInClassActivitiesInit();

    QPointer<clsMainToolbarWindow> classBar = dynamic_cast<clsMainToolbarWindow *>(rig.window->m_mainToolbar);
    QPointer<EventToolbar> eventBar = dynamic_cast<EventToolbar *>(rig.window->m_eventToolbar);
    ASSERT_TRUE(classBar);
    ASSERT_TRUE(eventBar);
    ASSERT_NE(rig.window->m_stateMachine, nullptr);
    EXPECT_EQ(rig.controller->getBaseFirmwareVersionString(), "Base Not Connected");
    const QList<IMainToolbarWindow *> toolbars{classBar.data(), eventBar.data()};
    for (IMainToolbarWindow *toolbar : toolbars) {
        EXPECT_FALSE(toolbar->isVisible()) << "shown only by a course";
        EXPECT_EQ(toolbar->getUserId(), "user-known-before");
    }

    // The REST core's later user id reaches both.
    emit rig.window->m_connectionManager->gotUserId(QStringLiteral("user-signed-in-later"));
    for (IMainToolbarWindow *toolbar : toolbars)
        EXPECT_EQ(toolbar->getUserId(), "user-signed-in-later");

    // The machine follows the event toolbar's results window as the class toolbar's.
    ASSERT_TRUE(waitUntil([&] { return machineIn("chartHiddenState"); }));
    emit eventBar->on_resultsWindowShown();
    ASSERT_TRUE(waitUntil([&] { return machineIn("chartShownState"); }));
    emit classBar->on_resultsWindowHidden();
    ASSERT_TRUE(waitUntil([&] { return machineIn("chartHiddenState"); }));

    // A keyboard-only mode from the profile: both toolbars take it in place,
    // every action button reachable by Tab, and stay wired to the window.
    {
        RecordingGlobalKeyTracker tracker;
        const auto profileWithShortcuts = [](bool on) {
            return QJsonDocument(QJsonObject{{QStringLiteral("enableKeyboardShortcuts"), on}});
        };
        rig.window->handleReceivedUserProfile(profileWithShortcuts(true));
        flushDeferredDeletes();
        ASSERT_TRUE(classBar);
        ASSERT_TRUE(eventBar);
        EXPECT_EQ(rig.window->m_mainToolbar, classBar.data());
        EXPECT_EQ(rig.window->m_eventToolbar, eventBar.data());
        for (IMainToolbarWindow *toolbar : toolbars) {
            EXPECT_TRUE(toolbar->isUIBuiltForAccessibility());
            // The action buttons of its rows (its results and roster windows have their own).
            int actionButtons = 0;
            for (const clsSvgActionButton *button : toolbar->findChildren<clsSvgActionButton *>()) {
                if (button->m_groupPrefix.isEmpty())
                    continue;
                ++actionButtons;
                EXPECT_EQ(button->focusPolicy(), Qt::StrongFocus)
                    << (button->m_groupPrefix + QLatin1Char('.') + button->m_prefix).toStdString();
            }
            EXPECT_GT(actionButtons, 0);
        }
        emit rig.window->m_connectionManager->gotUserId(QStringLiteral("user-after-mode-change"));
        for (IMainToolbarWindow *toolbar : toolbars)
            EXPECT_EQ(toolbar->getUserId(), "user-after-mode-change");
        // And back: the toolbars follow the mode they were last given.
        rig.window->handleReceivedUserProfile(profileWithShortcuts(false));
        flushDeferredDeletes();
        ASSERT_TRUE(classBar);
        EXPECT_FALSE(classBar->isUIBuiltForAccessibility());
        EXPECT_FALSE(globalAccessibility);
    }

    // The window goes before the controller, which forgets the window's base.
    releaseInClassWindow(rig);
    EXPECT_TRUE(rig.controller->getBaseFirmwareVersionString().isEmpty()) << "the released base is still listed";
    rig.controller->openConnections();
}

TEST_F(InClassSetUp, MenusHoldTheActionTableEntriesInOrder)
{
    rig.window->postUpdateInClassActivitiesInit();
    auto entries = [&](const QString &title) {
        QList<QAction *> expected;
        QMenu *menu = menuTitled(title);
        return menu ? menu->actions() : expected;
    };
    auto action = [&](int index) { return rig.actions.actionList.value(index); };

    const QList<QAction *> file = entries(MainWindow::MENU_FILE);
    ASSERT_EQ(file.size(), 6);
    EXPECT_EQ(file[0], action(ActionList::newCourse));
    EXPECT_EQ(file[1], action(ActionList::archivedCourses));
    EXPECT_TRUE(file[2]->isSeparator());
    EXPECT_EQ(file[3], action(ActionList::closeMainWindow));
    EXPECT_TRUE(file[4]->isSeparator());
    EXPECT_EQ(file[5]->text(), action(ActionList::quitApplication)->text()); // with its key, see the shutdown tests
    EXPECT_EQ(entries(MainWindow::MENU_WINDOW), QList<QAction *>{action(ActionList::miniMaximizeMainWindow)});
    QList<QAction *> help;
    for (int index = ActionList::whatsNew; index <= ActionList::aboutApplication; ++index)
        help << action(index);
    EXPECT_EQ(entries(MainWindow::MENU_HELP), help);
    EXPECT_EQ(action(ActionList::checkForUpdate)->menuRole(), QAction::AboutQtRole);
}

// Every connection of the set-up, found by disconnecting it: a pair that was
// never connected (or connected to another slot) cannot be disconnected.
TEST_F(InClassSetUp, EveryConnectionOfTheSetUpIsMade)
{
    rig.window->postUpdateInClassActivitiesInit();
    expectEveryInClassConnection(rig.window.get(), rig.controller.get());
}

// The free space of the working folder is kept in the application's
// variables, in kilobytes; other processes may write meanwhile, hence the slack.
TEST_F(InClassSetUp, KeepsTheFreeSpaceOfTheWorkingFolder)
{
    ASSERT_EQ(rig.variables.FreeDiskSpace, 0);
    const qint64 before = QStorageInfo(QDir::currentPath()).bytesAvailable() / 1000;
    rig.window->postUpdateInClassActivitiesInit();
    const qint64 after = QStorageInfo(QDir::currentPath()).bytesAvailable() / 1000;
    ASSERT_GT(before, 0);
    const qint64 slackKb = 256 * 1000;
    EXPECT_GE(rig.variables.FreeDiskSpace, std::min(before, after) - slackKb);
    EXPECT_LE(rig.variables.FreeDiskSpace, std::max(before, after) + slackKb);
}

TEST_F(InClassSetUp, WebPageLoadedPropertyFollowsAGoodPageLoad)
{
    EXPECT_FALSE(rig.window->property("webPageLoaded").toBool());
    rig.window->mainWindowInit();
    ASSERT_TRUE(rig.waitForPageLoad());
    EXPECT_TRUE(waitUntil([&] { return rig.window->property("webPageLoaded").toBool(); }));
}

TEST(InClassStartUp, UnreachableUpdateServiceWaitsForTryAgainThenCompletesTheHeldBackStart)
{
    TestToolbar classToolbar;
    TestToolbar eventToolbar;
    MainWindowRig rig;
    rig.cloud.queueFault("POST", testcloud::TestCloudUpdate::CHECK_FOR_UPDATE_POST,
                         testcloud::TestCloudFault::withStatus(503));
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.window->m_mainToolbar = &classToolbar;
    rig.window->m_eventToolbar = &eventToolbar;
    // The failed check announces the window ready, which runs the in-class set-up.
    rig.window->preUpdateInitContinue();
    ASSERT_TRUE(rig.waitForUpdateCheck());
    ASSERT_EQ(rig.window->m_updateState, -1);
    ASSERT_TRUE(rig.window->isInClassActivitiesInitDone());
    ASSERT_NE(rig.window->m_stateMachine, nullptr);
    ASSERT_TRUE(waitUntil([&] { return rig.noConnection->isVisible(); }));
    EXPECT_FALSE(rig.window->m_postUpdateOutOfClassActivitiesInitDone) << "held back until the retry";

    // The update service answers again: Try Again settles the question.
    auto *tryAgain = rig.noConnection->findChild<QPushButton *>(QStringLiteral("tryAgainPushButton"));
    ASSERT_NE(tryAgain, nullptr);
    tryAgain->click();
    ASSERT_TRUE(waitUntil([&] {
        const auto states = rig.window->m_stateMachine->engine()->configuration();
        for (QAbstractState *state : states) {
            if (state->objectName() == QLatin1String("mainWinShownState"))
                return true;
        }
        return false;
    }));
    EXPECT_FALSE(rig.noConnection->isVisible());
    EXPECT_TRUE(rig.window->m_splashCloseFlags & MainWindow::SPLASH_MAIN_PAGE_UP);
    EXPECT_TRUE(rig.window->isVisible());
    EXPECT_TRUE(rig.window->m_postUpdateOutOfClassActivitiesInitDone);
    EXPECT_FALSE(rig.window->m_updateCheckFailed);
    EXPECT_FALSE(rig.controller->m_updateCheckFailed);
    EXPECT_FALSE(rig.controller->m_updatePending);
    ASSERT_TRUE(rig.waitForPageLoad());
    releaseInClassWindow(rig);
}

} // namespace
