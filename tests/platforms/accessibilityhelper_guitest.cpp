#include "platforms/AccessibilityHelper.h"
#include "platforms/FocusFrameManager.h"
#include "util/globalAccessibility.h"

#include "support/TestWait.h"
#include "support/ActivateWindow.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QMenu>
#include <QPushButton>
#include <QSysInfo>
#include <QtTest/QTest>

#include <memory>

namespace {

// A focusable widget that records the reason of each focus-in.
class FocusProbe : public QWidget
{
public:
    explicit FocusProbe(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        resize(40, 20);
    }
    QList<Qt::FocusReason> reasons;

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        reasons << event->reason();
        QWidget::focusInEvent(event);
    }
};

// The accessibility mode and the last-interaction flag are process-wide.
class AccessibilityHelperTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        globalAccessibility = false;
        FocusFrameManager::setLastInteractionMouse();
    }
    void TearDown() override
    {
        globalAccessibility = false;
        FocusFrameManager::setLastInteractionMouse();
    }
};

} // namespace

TEST_F(AccessibilityHelperTest, ButtonNameAndDescriptionCarryStateAndShortcut)
{
    // clang-format off
    const struct
    {
        const char *name;
        const char *accessibleName;
        const char *buttonText;
        const char *text;
        const char *state;
        QKeySequence shortcut;
        const char *expectedName;
        const char *expectedDescription;
        const char *expectedHelp;
    } cases[] = {
        {"accessible name wins", "Start", "Go", "Start the poll", "", {}, "Start", "Start the poll", "Start the poll"},
        {"button text next", "", "Go", "Start the poll", "Idle", {}, "Go",
         "Start the poll - Current state: Idle", "Start the poll - Current state: Idle"},
        {"text argument last", "", "", "Start the poll", "", QKeySequence(Qt::CTRL | Qt::Key_P), "Start the poll",
         "Start the poll - Keyboard shortcut: Ctrl+P", "Start the poll"},
        {"state and shortcut", "", "", "Timer", "Off", QKeySequence(Qt::CTRL | Qt::Key_T), "Timer",
         "Timer - Current state: Off - Keyboard shortcut: Ctrl+T", "Timer - Current state: Off"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QPushButton button(QString::fromUtf8(c.buttonText));
        button.setFocusPolicy(Qt::NoFocus);
        button.setAccessibleName(QString::fromUtf8(c.accessibleName));
        button.setShortcut(c.shortcut);

        AccessibilityHelper::setupButtonAccessibility(&button, QString::fromUtf8(c.text), QString::fromUtf8(c.state));

        EXPECT_EQ(button.accessibleName(), QString::fromUtf8(c.expectedName));
        EXPECT_EQ(button.accessibleDescription(), QString::fromUtf8(c.expectedDescription));
        EXPECT_EQ(button.property("accessibleHelp").toString(), QString::fromUtf8(c.expectedHelp));
        EXPECT_EQ(button.property("accessibleRole").toString(), QStringLiteral("button"));
        EXPECT_EQ(button.focusPolicy(), Qt::StrongFocus);
        EXPECT_TRUE(button.testAttribute(Qt::WA_KeyboardFocusChange));
    }
    AccessibilityHelper::setupButtonAccessibility(nullptr, QStringLiteral("x"), QString());
}

TEST_F(AccessibilityHelperTest, MenuCountsSeparatorsButDescribesOnlyActions)
{
    QMenu menu(QStringLiteral("Tools"));
    QAction *open = menu.addAction(QStringLiteral("Open"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    open->setStatusTip(QStringLiteral("Opens a file"));
    QAction *separator = menu.addSeparator();
    QAction *close = menu.addAction(QStringLiteral("Close"));
    QAction *tipOnly = menu.addAction(QStringLiteral("Help"));
    tipOnly->setStatusTip(QStringLiteral("Shows help"));

    AccessibilityHelper::setupMenuAccessibility(&menu);

    EXPECT_EQ(menu.accessibleName(), QStringLiteral("Tools"));
    EXPECT_EQ(menu.accessibleDescription(), QStringLiteral("Menu with 4 items"));
    EXPECT_EQ(menu.property("accessibleRole").toString(), QStringLiteral("button"));
    EXPECT_EQ(open->property("accessibleName").toString(), QStringLiteral("Open"));
    EXPECT_EQ(open->property("accessibleDescription").toString(),
              QStringLiteral("Open - Shortcut: Ctrl+O - Opens a file"));
    EXPECT_EQ(close->property("accessibleDescription").toString(), QStringLiteral("Close"));
    EXPECT_EQ(tipOnly->property("accessibleDescription").toString(), QStringLiteral("Help - Shows help"));
    EXPECT_FALSE(separator->property("accessibleName").isValid());
    EXPECT_FALSE(separator->property("accessibleDescription").isValid());
}

TEST_F(AccessibilityHelperTest, FocusPolicySetsTheKeyboardAttributeForKeyboardPoliciesOnly)
{
    const struct
    {
        Qt::FocusPolicy policy;
        bool attribute;
    } cases[] = {
        {Qt::StrongFocus, true}, {Qt::TabFocus, true}, {Qt::ClickFocus, false},
        {Qt::WheelFocus, false}, {Qt::NoFocus, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.policy));
        QWidget widget;
        AccessibilityHelper::setFocusPolicy(&widget, c.policy);
        EXPECT_EQ(widget.focusPolicy(), c.policy);
        EXPECT_EQ(widget.testAttribute(Qt::WA_KeyboardFocusChange), c.attribute);
    }
    AccessibilityHelper::setFocusPolicy(nullptr, Qt::StrongFocus);
}

TEST_F(AccessibilityHelperTest, KeyboardNavigationGivesFocusOnlyToWidgetsWithout)
{
    QWidget none;
    none.setObjectName(QStringLiteral("none"));
    QWidget click;
    click.setFocusPolicy(Qt::ClickFocus);

    LogCapture log;
    AccessibilityHelper::setupKeyboardNavigation(&none);
    AccessibilityHelper::setupKeyboardNavigation(&click);
    AccessibilityHelper::setupKeyboardNavigation(nullptr);

    EXPECT_EQ(none.focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(click.focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(none.testAttribute(Qt::WA_KeyboardFocusChange));
    EXPECT_TRUE(click.testAttribute(Qt::WA_KeyboardFocusChange));
    EXPECT_EQ(log.lines().size(), 2);
    EXPECT_EQ(log.lines().first(), QStringLiteral("Keyboard navigation setup for: \"none\""));
}

TEST_F(AccessibilityHelperTest, EmptyDescriptionsLeaveEarlierTextsAlone)
{
    QWidget widget;
    widget.setAccessibleDescription(QStringLiteral("earlier"));
    widget.setStatusTip(QStringLiteral("earlier tip"));

    AccessibilityHelper::setAccessibleText(&widget, QStringLiteral("Name"), QString());
    EXPECT_EQ(widget.accessibleName(), QStringLiteral("Name"));
    EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("earlier"));
    EXPECT_EQ(widget.statusTip(), QStringLiteral("earlier tip"));

    AccessibilityHelper::setAccessibleText(&widget, QString(), QStringLiteral("Opens the results"));
    EXPECT_EQ(widget.accessibleName(), QString());
    EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("Opens the results"));
    EXPECT_EQ(widget.whatsThis(), QStringLiteral("Opens the results"));
    EXPECT_EQ(widget.statusTip(), QStringLiteral("Opens the results"));

    QWidget control;
    AccessibilityHelper::setupCustomControlAccessibility(&control, QStringLiteral("Tray"), QString());
    EXPECT_EQ(control.accessibleName(), QStringLiteral("Tray"));
    EXPECT_FALSE(control.property("accessibleHelp").isValid());
    EXPECT_EQ(control.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(control.testAttribute(Qt::WA_KeyboardFocusChange));

    AccessibilityHelper::setAccessibleText(nullptr, QStringLiteral("x"), QStringLiteral("y"));
    AccessibilityHelper::setupAccessibility(nullptr, QStringLiteral("x"), QStringLiteral("y"));
}

TEST_F(AccessibilityHelperTest, SetupReplacesTheNameEvenWithAnEmptyOneAndLogsIt)
{
    QWidget widget;
    widget.setAccessibleName(QStringLiteral("old"));
    widget.setAccessibleDescription(QStringLiteral("kept"));

    LogCapture log;
    AccessibilityHelper::setupAccessibility(&widget, QString(), QString());
    EXPECT_EQ(widget.accessibleName(), QString());
    EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("kept"));
    EXPECT_EQ(widget.property("accessibleRole").toString(), QStringLiteral("button"));

    AccessibilityHelper::setupAccessibility(&widget, QStringLiteral("Timer"), QStringLiteral("Starts the timer"));

    const QString platform = QSysInfo::productType();
    EXPECT_EQ(log.lines(),
              QStringList(
                  {QStringLiteral("Accessibility setup for: \"\" Description: \"\" on platform: \"%1\"").arg(platform),
                   QStringLiteral("Accessibility setup for: \"Timer\" Description: \"Starts the timer\" on "
                                  "platform: \"%1\"")
                       .arg(platform)}));
    EXPECT_EQ(widget.accessibleName(), QStringLiteral("Timer"));
    EXPECT_EQ(widget.accessibleDescription(), QStringLiteral("Starts the timer"));
    EXPECT_EQ(widget.property("accessibleHelp").toString(), QStringLiteral("Starts the timer"));
}

TEST_F(AccessibilityHelperTest, AnnouncementIsLoggedAndEmptyOneDropped)
{
    LogCapture log;
    AccessibilityHelper::announceToScreenReader(QString());
    EXPECT_TRUE(log.lines().isEmpty());
    AccessibilityHelper::announceToScreenReader(QStringLiteral("Poll started"));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("Screen reader announcement: \"Poll started\"")});
}

TEST_F(AccessibilityHelperTest, MoveAccessibilityFocusMovesQtFocusWithoutAssistiveClient)
{
    ASSERT_FALSE(QAccessible::isActive());
    QWidget window;
    window.resize(100, 50);
    auto *first = new FocusProbe(&window);
    auto *second = new FocusProbe(&window);
    ASSERT_TRUE(activate(&window));
    first->setFocus();

    AccessibilityHelper::moveAccessibilityFocus(second, first);
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_EQ(second->reasons, QList<Qt::FocusReason>{Qt::OtherFocusReason});

    // Already focused: no second focus-in.
    AccessibilityHelper::moveAccessibilityFocus(second, first);
    EXPECT_EQ(second->reasons.size(), 1);
    AccessibilityHelper::moveAccessibilityFocus(nullptr, second);
    EXPECT_EQ(QApplication::focusWidget(), second);
}

TEST_F(AccessibilityHelperTest, FloatingPanelIsActivatedOnlyInAccessibilityModeAndWhenVisible)
{
    QWidget home;
    home.resize(100, 50);
    auto *homeProbe = new FocusProbe(&home);
    QWidget panel;
    panel.resize(100, 50);
    auto *target = new FocusProbe(&panel);
    target->setFocus();
    panel.show();
    ASSERT_TRUE(activate(&home));
    homeProbe->setFocus();

    const struct
    {
        const char *name;
        bool mode;
        bool panelVisible;
    } unchanged[] = {
        {"accessibility mode off", false, true},
        {"hidden panel", true, false},
    };
    for (const auto &c : unchanged) {
        SCOPED_TRACE(c.name);
        globalAccessibility = c.mode;
        panel.setVisible(c.panelVisible);
        ASSERT_TRUE(activate(&home));
        target->reasons.clear();
        AccessibilityHelper::activateFloatingPanel(target, homeProbe, Qt::ShortcutFocusReason);
        QCoreApplication::processEvents();
        EXPECT_FALSE(FocusFrameManager::wasLastInteractionKeyboard());
        EXPECT_EQ(QApplication::activeWindow(), &home);
        EXPECT_EQ(QApplication::focusWidget(), homeProbe);
        EXPECT_TRUE(target->reasons.isEmpty());
    }

    globalAccessibility = true;
    panel.show();
    ASSERT_TRUE(activate(&home));
    AccessibilityHelper::activateFloatingPanel(target, homeProbe, Qt::ShortcutFocusReason);
    EXPECT_TRUE(FocusFrameManager::wasLastInteractionKeyboard());
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &panel; }));
    EXPECT_EQ(QApplication::focusWidget(), target);
}
