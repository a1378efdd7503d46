// The toolbar base on its own (no main window): the tools menu as it is
// built, reset at a course start and opened from its button; the popup
// menus' closing and keyboard navigation; the button-window colour; the size
// kept per expansion state.

#include "ui/toolbarbase/ToolbarBaseProbe.h"

#include "api/clsVellClassInfo.h"
#include "api/reactions/clsVellReactions.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/theme/clsVellTheme.h"

#include "ui/customcontrols/CustomControlsRig.h"

#include "support/ActivateWindow.h"
#include "support/LiveChannelRig.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudMeeting.h"

#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>

#include <memory>

namespace {

using namespace toolbarbasetest;

class ToolbarBaseMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        toolbar = std::make_unique<ToolbarBaseProbe>();
        toolbar->addMainToolbarToolsActionButton();
        toolbar->addToolsMenuOnMainToolbar();
        ASSERT_NE(toolbar->toolsMenu(), nullptr);
    }
    void TearDown() override
    {
        delete toolbar->m_reactions;
        toolbar->m_reactions = nullptr;
        toolbar.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A class start leaves the busy cursor up until its session shows.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    // A Reactions selection the program makes, as a resumed class does.
    void setReactionsRowQuietly(const QString &value)
    {
        toolbar->toolsMenu()->blockSignals(true);
        toolbar->toolsMenu()->selectItem(kReactions, value);
        toolbar->toolsMenu()->blockSignals(false);
    }

    // Waits until a click on the tools button is no longer taken for the
    // click that closed the menu.
    void waitPastReopenGuard()
    {
        ASSERT_TRUE(waitUntil([&] {
            return toolbar->toolsMenu()->getElapsedSinceLastStateChange()
                   >= MainToolbarBase::TOOLS_MENU_REOPEN_GUARD_MS;
        }));
    }

    std::unique_ptr<ToolbarBaseProbe> toolbar;
};

TEST_F(ToolbarBaseMenus, TheToolsButtonAndMenuAreBuiltHiddenWithTheirTwoRowsInTheirFirstValues)
{
    clsSvgActionButton *tools = toolbar->actionButton(QStringLiteral("MAIN.tools"));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->buttonRect(), ToolbarBaseProbe::kToolsRect);
    EXPECT_EQ(toolbar->addedImages.value(0),
              toolbar->m_themeManager->getCurrent()->getResource(QStringLiteral("images/enabled/toolbar-tools")));

    clsVellCustomSettingsList *menu = toolbar->toolsMenu();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(menu->accessibleName(), QStringLiteral("Tools"));
    EXPECT_EQ(menu->menuItemCount(), 2);
    EXPECT_EQ(menu->menuItemLabel(0), kTimer);
    EXPECT_EQ(menu->menuItemLabel(1), kReactions);
    EXPECT_EQ(toolbar->rowValue(kTimer), kShow);
    EXPECT_EQ(toolbar->rowValue(kReactions), kOff);
    EXPECT_EQ(menu->width(), MainToolbarBase::TOOLS_MENU_WIDTH);
}

// Each case a class of its own course, whose settings the class information
// fetches from the cloud first, as the course pick does.
TEST_F(ToolbarBaseMenus, ACourseStartPutsBothRowsBackAndEnablesThemByTheFlagsAndCourseKind)
{
    struct Case
    {
        const char *name;
        bool timerFlag;
        bool reactionsFlag;
        bool remoteOnly;
        bool timerEnabled;
        bool reactionsEnabled;
    };
    const Case cases[] = {
        {"both flags on", true, true, false, true, true},
        {"both flags off", false, false, false, false, false},
        {"timer only", true, false, false, true, false},
        {"remote-only course", true, true, true, true, false},
    };
    LiveChannelRig cloud;
    testcloud::TestCloudMeeting meetings;
    testcloud::TestCloudCourse courses{meetings};
    courses.install(cloud.base.cloud.router(), cloud.base.cloud.auth());
    ASSERT_TRUE(cloud.start()) << cloud.lastError();
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString courseId = QStringLiteral("course-tools-%1").arg(++n);
        courses.setCourseInformation(courseId.toStdString(),
                                     c.remoteOnly ? R"({"deviceSettings": {"deviceTypes": "REMOTES_ONLY"}})" : "{}");
        QSignalSpy settings(cloud.classInfo.get(), &clsVellClassInfo::on_receivedSettingsPriorClass);
        ASSERT_TRUE(cloud.classInfo->handleRequestCourseConfigurations(courseId));
        ASSERT_TRUE(waitUntil([&] { return !settings.isEmpty(); })) << "no course settings";
        ASSERT_EQ(cloud.classInfo->courseSettings().isRemoteOnly(), c.remoteOnly);

        setReactionsRowQuietly(kOn);
        toolbar->toolsMenu()->selectItem(kTimer, kShow);
        toolbar->timerFlag = c.timerFlag;
        toolbar->reactionsFlag = c.reactionsFlag;
        toolbar->startClass(courseId, cloud.classInfo.get());
        EXPECT_EQ(toolbar->rowValue(kTimer), kHide);
        EXPECT_EQ(toolbar->rowValue(kReactions), kOff);
        EXPECT_EQ(toolbar->toolsMenu()->getItemEnabled(kTimer), c.timerEnabled);
        EXPECT_EQ(toolbar->toolsMenu()->getItemEnabled(kReactions), c.reactionsEnabled);
        EXPECT_EQ(toolbar->m_reactions, nullptr) << "a reset never switches reactions";
    }

    // Without tools support the rows keep what they show.
    setReactionsRowQuietly(kOn);
    toolbar->toolsSupported = false;
    toolbar->startClass(QStringLiteral("course-tools-unsupported"), cloud.classInfo.get());
    EXPECT_EQ(toolbar->rowValue(kReactions), kOn);
}

TEST_F(ToolbarBaseMenus, ARebuiltMenuReplacesTheOldOneAndComesBackReset)
{
    QPointer<clsVellCustomSettingsList> old = toolbar->toolsMenu();
    setReactionsRowQuietly(kOn);
    {
        AccessibilitySwitch accessibility(true);
        toolbar->reInitializeToolsMenuOnMainToolbar();
        EXPECT_TRUE(toolbar->isUIBuiltForAccessibility());
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());
    ASSERT_NE(toolbar->toolsMenu(), nullptr);
    EXPECT_EQ(toolbar->rowValue(kTimer), kHide);
    EXPECT_EQ(toolbar->rowValue(kReactions), kOff);

    // Only the new menu reaches the toolbar: a change on it is handled once.
    LogCapture log;
    toolbar->toolsMenu()->selectItem(kTimer, kShow);
    EXPECT_EQ(log.lines().filter(QStringLiteral("settingKey: ")).size(), 1);
}

TEST_F(ToolbarBaseMenus, TheFeatureFlagChangeRebuildsTheButtonsThenResetsTheRows)
{
    toolbar->toolsMenu()->selectItem(kTimer, kShow);
    toolbar->addedImages.clear();
    toolbar->updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange();
    EXPECT_EQ(toolbar->setupMainButtonsCalls, 1);
    EXPECT_EQ(toolbar->addedImages.size(), 1);
    EXPECT_EQ(toolbar->rowValue(kTimer), kHide);
}

TEST_F(ToolbarBaseMenus, TheToolsButtonTogglesTheMenuAndAClickThatJustClosedItKeepsItClosed)
{
    clsSvgActionButton *tools = toolbar->actionButton(QStringLiteral("MAIN.tools"));
    clsVellCustomSettingsList *menu = toolbar->toolsMenu();
    toolbar->show();
    waitPastReopenGuard();

    toolbar->showToolsMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(tools->isActive());

    // Focus lost: the menu closes; the click that took the focus away arrives
    // right after and must not open it again.
    toolbar->handleToolsMenuLostFocus();
    EXPECT_FALSE(menu->isVisible());
    LogCapture log;
    toolbar->showToolsMenu();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(tools->isActive());
    EXPECT_TRUE(log.has("Tools menu hidden via blur, forcing inactive"));

    // A lost focus on a closed menu changes nothing, so the guard still holds.
    const qint64 before = menu->getElapsedSinceLastStateChange();
    toolbar->handleToolsMenuLostFocus();
    EXPECT_GE(menu->getElapsedSinceLastStateChange(), before);

    waitPastReopenGuard();
    toolbar->showToolsMenu();
    EXPECT_TRUE(menu->isVisible());
    toolbar->showToolsMenu();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(tools->isActive());
}

TEST_F(ToolbarBaseMenus, TheMenuOpensBelowTheToolsButtonWithTheGapOfTheMode)
{
    struct Case
    {
        bool accessibility;
        int gap;
    };
    for (const Case c : {Case{false, IMainToolbarWindow::GAP_BETWEEN_MAIN_TOOLS_BUTTONS_AND_TOOLS_MENU},
                         Case{true, IMainToolbarWindow::GAP_BETWEEN_MAIN_TOOLS_BUTTONS_AND_TOOLS_MENU_WITH_TITLEBAR}}) {
        SCOPED_TRACE(c.accessibility);
        AccessibilitySwitch accessibility(c.accessibility);
        toolbar->show();
        waitPastReopenGuard();
        LogCapture log;
        toolbar->showToolsMenu();
        ASSERT_TRUE(toolbar->toolsMenu()->isVisible());
        EXPECT_TRUE(log.anyContains(c.accessibility ? QStringLiteral("globalAccessibility as ON = tools btn:")
                                                    : QStringLiteral("tools btn:")));
        QRect anchor = toolbar->toolsButton->frameGeometry().translated(toolbar->frameGeometry().topLeft());
        if (c.accessibility)
            anchor.translate(toolbar->getSvgButtonWindow()->frameGeometry().topLeft());
        EXPECT_GE(toolbar->toolsMenu()->geometry().top(), anchor.bottom()) << "the menu covers its button";
        toolbar->hideToolsMenu();
        EXPECT_FALSE(toolbar->toolsMenu()->isVisible());
    }
}

TEST_F(ToolbarBaseMenus, HideAllMenusClosesEachMenuAndNamesTheMissingOnes)
{
    LogCapture log(LogCapture::Warnings);
    toolbar->hideAllMenus();
    EXPECT_TRUE(log.has("m_settingsMenu is NULL."));
    EXPECT_TRUE(log.has("m_mainMoreMenu is NULL."));

    clsVellCustomSettingsList settings(toolbar.get());
    clsVellCustomSettingsList more(toolbar.get());
    toolbar->m_settingsMenu = &settings;
    toolbar->m_mainMoreMenu = &more;
    // One popup is open at a time: a list shown closes the one open before.
    const std::function<void()> opens[] = {[&] { settings.setShowState(true); }, [&] { more.setShowState(true); },
                                           [&] {
                                               waitPastReopenGuard();
                                               toolbar->showToolsMenu();
                                           }};
    const QWidget *menus[] = {&settings, &more, toolbar->toolsMenu()};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        opens[i]();
        ASSERT_TRUE(menus[i]->isVisible());
        toolbar->hideAllMenus();
        EXPECT_FALSE(menus[i]->isVisible());
    }
    toolbar->m_settingsMenu = nullptr;
    toolbar->m_mainMoreMenu = nullptr;
}

TEST_F(ToolbarBaseMenus, RowReadersAndSettersWithoutAMenuWarnAndAnswerOff)
{
    toolbar->reInitializeToolsMenuOnMainToolbar();
    ToolbarBaseProbe bare;
    LogCapture log(LogCapture::Warnings);
    QString meeting = QStringLiteral("kept?");
    EXPECT_FALSE(bare.isToolsMenuReactionSettingOn(meeting));
    EXPECT_TRUE(meeting.isEmpty());
    bare.changeToolsMenuReactionSettingToOn();
    bare.changeToolsMenuTimerSettingToShow();
    bare.hideToolsMenu();
    EXPECT_EQ(log.lines().filter(QStringLiteral("m_toolsMenu is NULL.")).size(), 4);
    bare.updateSvgButtonWindowIfNeeded(QColor(1, 2, 3));

    // With the menu: the resumed meeting id is handed out only while the row is on.
    toolbar->m_resumedMeetingId = QStringLiteral("M-9");
    meeting = QStringLiteral("unchanged");
    EXPECT_FALSE(toolbar->isToolsMenuReactionSettingOn(meeting));
    EXPECT_EQ(meeting, QStringLiteral("unchanged"));
    setReactionsRowQuietly(kOn);
    EXPECT_TRUE(toolbar->isToolsMenuReactionSettingOn(meeting));
    EXPECT_EQ(meeting, QStringLiteral("M-9"));
}

TEST_F(ToolbarBaseMenus, TheToolsIconFollowsTheMenuAndAMissingButtonIsNamed)
{
    toolbar->show();
    waitPastReopenGuard();
    LogCapture log;
    toolbar->showToolsMenu();
    EXPECT_TRUE(log.anyContains(QStringLiteral("handleToolsMenuShown")));
    toolbar->hideToolsMenu();
    EXPECT_TRUE(log.anyContains(QStringLiteral("handleToolsMenuHidden")));

    toolbar->toolsButton = nullptr;
    LogCapture warnings(LogCapture::Warnings);
    toolbar->updateMainToolbarToolsIcon(true);
    EXPECT_TRUE(warnings.has("Main tools buttonis NULL"));
}

TEST_F(ToolbarBaseMenus, TheButtonWindowColourIsAppliedOnlyWhenItChanges)
{
    QWidget *buttons = toolbar->getSvgButtonWindow();
    struct Case
    {
        const char *name;
        bool accessibility;
        QColor colour;
        QString buttonSheet;
        QString toolbarSheet;
    };
    const QColor themeColour = toolbar->m_themeManager->getTheme(QStringLiteral("default"))
                                   ->getColor(QStringLiteral("toolbar/polling/background"));
    const Case cases[] = {
        {"plain", false, QColor(10, 20, 30, 40), QStringLiteral("background-color: rgba(10, 20, 30, 40);"), QString()},
        {"accessibility", true, QColor(1, 2, 3, 255), QStringLiteral("background-color: rgba(1, 2, 3, 255);"),
         QStringLiteral("#toolbarProbe { background-color: rgba(1, 2, 3, 255); }")},
        {"accessibility, transparent", true, QColor(9, 9, 9, 0), QStringLiteral("background-color: rgba(9, 9, 9, 0);"),
         QStringLiteral("#toolbarProbe { background-color: rgb(%1, %2, %3); }")
             .arg(themeColour.red())
             .arg(themeColour.green())
             .arg(themeColour.blue())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AccessibilitySwitch accessibility(c.accessibility);
        toolbar->setStyleSheet(QString());
        toolbar->updateSvgButtonWindowIfNeeded(c.colour);
        EXPECT_EQ(buttons->styleSheet(), c.buttonSheet);
        EXPECT_EQ(toolbar->styleSheet(), c.toolbarSheet);
        EXPECT_EQ(toolbar->m_pollingBackgroundColor, c.colour);
    }

    // The stored colour again: nothing is restyled.
    buttons->setStyleSheet(QStringLiteral("untouched"));
    toolbar->updateSvgButtonWindowIfNeeded(cases[2].colour);
    EXPECT_EQ(buttons->styleSheet(), QStringLiteral("untouched"));
}

TEST_F(ToolbarBaseMenus, SaveNewSizeWritesTheSizeOfTheCurrentExpansionStateOnly)
{
    const QSize expanded(411, 60);
    const QSize collapsed(60, 60);
    toolbar->m_expanded = true;
    toolbar->saveNewSize(expanded);
    toolbar->m_expanded = false;
    toolbar->saveNewSize(collapsed);
    EXPECT_EQ(toolbar->m_expandedSize, expanded);
    EXPECT_EQ(toolbar->m_collapsedSize, collapsed);
    toolbar->saveNewSize(QSize(70, 60));
    EXPECT_EQ(toolbar->m_expandedSize, expanded) << "collapsed sizes never touch the expanded one";
}

// ---- Keyboard navigation out of the menus

class ToolbarBaseKeyboard : public ToolbarBaseMenus
{
protected:
    void SetUp() override
    {
        ToolbarBaseMenus::SetUp();
        // A tab chain around the poll menu button: before, menu button, after.
        before = new QPushButton(QStringLiteral("before"), toolbar.get());
        toolbar->addActionButton(QStringLiteral("POLLING"), QStringLiteral("menu"), QString(), QString(), QString(),
                                 QRect(60, 6, 40, 40), Qt::transparent, Qt::transparent, QString());
        menuButton = toolbar->actionButton(QStringLiteral("POLLING.menu"));
        menuButton->setFocusPolicy(Qt::StrongFocus);
        after = new QPushButton(QStringLiteral("after"), toolbar.get());
        elsewhere = new QPushButton(QStringLiteral("elsewhere"), toolbar.get());
        QWidget::setTabOrder(before, menuButton);
        QWidget::setTabOrder(menuButton, after);
        QWidget::setTabOrder(after, elsewhere);
        ASSERT_TRUE(activate(toolbar.get()));
        settingsMenu = new clsVellCustomSettingsList(toolbar.get());
        toolbar->m_settingsMenu = settingsMenu;
    }
    void TearDown() override
    {
        toolbar->m_settingsMenu = nullptr;
        ToolbarBaseMenus::TearDown();
    }

    QPushButton *before = nullptr;
    QPushButton *after = nullptr;
    QPushButton *elsewhere = nullptr;
    clsSvgActionButton *menuButton = nullptr;
    clsVellCustomSettingsList *settingsMenu = nullptr;
};

TEST_F(ToolbarBaseKeyboard, TabOutOfThePollMenuMovesAlongTheTabChainInAccessibilityModeOnly)
{
    struct Case
    {
        const char *name;
        bool accessibility;
        bool backtab;
        bool buttonUsable;
        bool menuClosed;
        const char *focusOn; // "before", "after" or "unchanged"
    };
    const Case cases[] = {
        {"tab", true, false, true, true, "after"},
        {"backtab", true, true, true, true, "before"},
        {"disabled button", true, true, false, true, "unchanged"},
        {"normal mode", false, false, true, false, "unchanged"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AccessibilitySwitch accessibility(c.accessibility);
        settingsMenu->setShowState(true);
        menuButton->setEnabled(c.buttonUsable);
        toolbar->activateWindow();
        elsewhere->setFocus();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == elsewhere; }));

        toolbar->handleMenuTabPressed(c.backtab);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(!settingsMenu->isVisible(), c.menuClosed);
        const QString expected = QString::fromLatin1(c.focusOn);
        QWidget *want = expected == QStringLiteral("before")  ? before
                        : expected == QStringLiteral("after") ? after
                                                              : elsewhere;
        EXPECT_EQ(QApplication::focusWidget(), want);
    }
}

TEST_F(ToolbarBaseKeyboard, EscapeInTheLowerWindowsFocusesTheMainButtonInAccessibilityModeOnly)
{
    toolbar->m_mainButton = menuButton;
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        AccessibilitySwitch accessibility(on);
        before->setFocus();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == before; }));
        toolbar->escapeOnRoster();
        EXPECT_EQ(QApplication::focusWidget(), on ? static_cast<QWidget *>(menuButton) : before);
        before->setFocus();
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == before; }));
        toolbar->escapeOnParticipants();
        EXPECT_EQ(QApplication::focusWidget(), on ? static_cast<QWidget *>(menuButton) : before);
    }
    toolbar->m_mainButton = nullptr;
}

} // namespace
