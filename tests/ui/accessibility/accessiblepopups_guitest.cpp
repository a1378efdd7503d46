#include <gtest/gtest.h>

#include <QAccessible>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "AccessibleRig.h"
#include "support/ActivateWindow.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/accessibility/ComboBoxAccessible.h"
#include "ui/accessibility/CustomListAccessible.h"
#include "ui/accessibility/CustomSettingsListAccessible.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomList.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"

namespace {

class AccessiblePopups : public ::testing::Test
{
protected:
    InstalledAccessibilityFactory factory;
    ToolbarRig rig;
    std::shared_ptr<RecordingScreenReader> reader = std::make_shared<RecordingScreenReader>(false);
};

// Rows Alpha (enabled) and Beta (disabled); the keyboard is on row `row`
// (-1: the list never had the focus, so no row is highlighted).
struct ListNameCase
{
    const char *accessibleName;
    int row;
    const char *expected;
};

TEST_F(AccessiblePopups, CustomListIsNamedByItsHighlightedRow)
{
    const ListNameCase cases[] = {
        {"Question Type", 1, "Question Type, Beta, unavailable"},
        {"", 1, "Beta, unavailable"},
        {"", -1, "Dropdown"},
        {"Question Type", 0, "Question Type, Alpha"},
    };
    for (const ListNameCase &c : cases) {
        QWidget owner;
        clsVellCustomList list(&owner, nullptr);
        list.setScreenReaderOutput(reader);
        list.setAccessibleName(QString::fromUtf8(c.accessibleName));
        list.addItem(QStringLiteral("a"), QStringLiteral("Alpha"), false, QString());
        list.addItem(QStringLiteral("b"), QStringLiteral("Beta"), false, QString());
        list.setItemEnabled(QStringLiteral("b"), false);
        if (c.row >= 0)
            sendFocus(&list, QEvent::FocusIn, Qt::TabFocusReason);
        if (c.row == 1)
            list.handleKeyDown();

        QAccessibleInterface *iface = accessibleOf(&list);
        ASSERT_NE(dynamic_cast<CustomListAccessible *>(iface), nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.expected)) << c.expected;
        EXPECT_EQ(iface->role(), QAccessible::ComboBox);
        EXPECT_EQ(iface->text(QAccessible::Value), QString());
        EXPECT_EQ(iface->text(QAccessible::Help),
                  QStringLiteral("Use Down arrow key or Up arrow key to change selection"));
        EXPECT_TRUE(iface->state().focusable);
        EXPECT_TRUE(iface->state().selectable);
    }
}

TEST_F(AccessiblePopups, InterfaceOverAnotherClassAnswersEmptyAndKeepsTheBaseState)
{
    QWidget plain;
    plain.setAccessibleName(QStringLiteral("Plain"));
    auto *iface = new CustomListAccessible(&plain);
    const QAccessible::Id id = QAccessible::registerAccessibleInterface(iface);
    LogCapture log;
    EXPECT_EQ(iface->list(), nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), QString());
    EXPECT_TRUE(log.anyContains(QStringLiteral("CustomListAccessible::text() - no list found")));
    EXPECT_EQ(iface->state(), iface->QAccessibleWidget::state());
    EXPECT_FALSE(iface->state().selectable);
    QAccessible::deleteAccessibleInterface(id);
}

struct ComboNameCase
{
    const char *accessibleName;
    bool withItem;
    const char *expected;
};

TEST_F(AccessiblePopups, ComboIsNamedByItsCurrentItemAndShowsWhetherTheListIsOpen)
{
    const ComboNameCase cases[] = {
        {"", false, "Dropdown"},
        {"Question type", true, "Question type, Multiple choice selected"},
        {"", true, "Multiple choice selected"},
    };
    for (const ComboNameCase &c : cases) {
        QWidget container;
        clsVellCustomCombo combo(&rig.toolbar, false, &container);
        combo.setScreenReaderOutput(reader);
        combo.setAccessibleName(QString::fromUtf8(c.accessibleName));
        if (c.withItem) {
            combo.handleAddItem(QStringLiteral("mc"), QStringLiteral("Multiple choice"));
            combo.handleSetCurrent(0);
        }
        QAccessibleInterface *iface = accessibleOf(&combo);
        ASSERT_NE(dynamic_cast<ComboBoxAccessible *>(iface), nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.expected));
        EXPECT_EQ(iface->role(), QAccessible::ComboBox);
        EXPECT_EQ(iface->text(QAccessible::Help), QStringLiteral("Use Space or Enter to open dropdown"));

        combo.m_listShown = true;
        EXPECT_TRUE(iface->state().expanded);
        EXPECT_FALSE(iface->state().collapsed);
        combo.m_listShown = false;
        EXPECT_FALSE(iface->state().expanded);
        EXPECT_TRUE(iface->state().collapsed);
    }
}

class AccessibleSettingsList : public AccessiblePopups
{
protected:
    AccessibleSettingsList()
    {
        list = std::make_unique<clsVellCustomSettingsList>(nullptr);
        list->setScreenReaderOutput(reader);
    }

    CustomSettingsListAccessible *listIface()
    {
        return dynamic_cast<CustomSettingsListAccessible *>(accessibleOf(list.get()));
    }

    std::unique_ptr<clsVellCustomSettingsList> list;
};

TEST_F(AccessibleSettingsList, RowsAreNamedFromLabelValueAndEnabledFlag)
{
    list->addItem(QStringLiteral("both"), QStringLiteral("Sound"), {QStringLiteral("On"), QStringLiteral("Off")});
    list->addItem(QStringLiteral("label"), QStringLiteral("Timer"), {});
    list->addItem(QStringLiteral("value"), QString(), {QStringLiteral("End poll")});
    list->addItem(QStringLiteral("none"), QString(), {});
    list->addItem(QStringLiteral("off"), QStringLiteral("Size"), {QStringLiteral("Large")});
    list->setItemEnabled(QStringLiteral("none"), false);
    list->setItemEnabled(QStringLiteral("off"), false);

    CustomSettingsListAccessible *iface = listIface();
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Settings Menu"));
    EXPECT_EQ(iface->role(), QAccessible::PopupMenu);
    EXPECT_EQ(iface->parent(), nullptr);
    ASSERT_EQ(iface->childCount(), 5);

    const QStringList unnamed = {QStringLiteral("Sound On"), QStringLiteral("Timer"), QStringLiteral("End poll"),
                                 QString(), QStringLiteral("Size Large, unavailable")};
    for (int row = 0; row < 5; ++row) {
        QAccessibleInterface *item = iface->child(row);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text(QAccessible::Name), unnamed.at(row)) << row;
        EXPECT_EQ(item->text(QAccessible::Value), QString());
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_EQ(iface->indexOfChild(item), row);
        EXPECT_EQ(item->parent(), iface);
    }

    list->setAccessibleName(QStringLiteral("Poll settings"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Poll settings"));
    EXPECT_EQ(iface->child(0)->text(QAccessible::Name), QStringLiteral("Poll settings, Sound On"));
    EXPECT_EQ(iface->child(3)->text(QAccessible::Name), QString());
    EXPECT_EQ(iface->child(4)->text(QAccessible::Name), QStringLiteral("Poll settings, Size Large, unavailable"));
    EXPECT_EQ(iface->indexOfChild(nullptr), -1);
    EXPECT_EQ(iface->indexOfChild(iface), -1);
}

TEST_F(AccessibleSettingsList, RowStateRectAndFocusFollowTheList)
{
    list->addItem(QStringLiteral("a"), QStringLiteral("Sound"), {QStringLiteral("On")});
    list->addItem(QStringLiteral("b"), QStringLiteral("Size"), {QStringLiteral("Large")});
    list->setItemEnabled(QStringLiteral("b"), false);
    list->placeAndSize(QRect(40, 60, 120, 30), 240, false);
    ASSERT_TRUE(activate(list.get()));
    list->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return list->hasFocus(); }));
    ASSERT_EQ(list->keyboardIndex(), 0);

    CustomSettingsListAccessible *iface = listIface();
    ASSERT_NE(iface, nullptr);
    QAccessibleInterface *first = iface->child(0);
    QAccessibleInterface *second = iface->child(1);
    EXPECT_EQ(iface->focusChild(), first);

    const QAccessible::State a = first->state();
    EXPECT_TRUE(a.focusable && a.selectable && a.focused && a.selected);
    EXPECT_FALSE(a.disabled || a.invisible);
    const QAccessible::State b = second->state();
    EXPECT_TRUE(b.disabled);
    EXPECT_FALSE(b.focusable || b.selectable || b.focused || b.selected);

    const QRect local = list->menuItemRect(1);
    ASSERT_FALSE(local.isNull());
    EXPECT_EQ(second->rect(), QRect(list->mapToGlobal(local.topLeft()), local.size()));

    EXPECT_EQ(iface->getCurrentItemAnnouncement(), QStringLiteral("Sound On"));

    list->hide();
    EXPECT_TRUE(first->state().invisible);
    EXPECT_TRUE(iface->state().invisible);
    EXPECT_EQ(iface->focusChild(), nullptr);
}

TEST_F(AccessibleSettingsList, RowCacheKeepsRowsAndDropsThoseBeyondTheCount)
{
    for (const char *key : {"a", "b", "c"})
        list->addItem(QString::fromLatin1(key), QString::fromLatin1(key).toUpper(), {QStringLiteral("1")});
    CustomSettingsListAccessible *iface = listIface();
    ASSERT_NE(iface, nullptr);
    QAccessibleInterface *first = iface->child(0);
    QAccessibleInterface *third = iface->child(2);
    const QAccessible::Id thirdId = QAccessible::uniqueId(third);

    EXPECT_EQ(iface->child(3), nullptr);
    EXPECT_EQ(iface->child(-1), nullptr);
    EXPECT_EQ(iface->child(0), first);
    EXPECT_EQ(iface->child(2), third);
    EXPECT_TRUE(accessibleAlive(thirdId));

    list->clearList();
    list->addItem(QStringLiteral("a"), QStringLiteral("A"), {QStringLiteral("1")});
    // Until the next valid child call the old row interface only reports invalid.
    EXPECT_FALSE(third->isValid());
    EXPECT_EQ(third->text(QAccessible::Name), QString());
    EXPECT_EQ(third->rect(), QRect());
    EXPECT_EQ(third->state(), QAccessible::State());
    EXPECT_EQ(iface->child(0), first);
    EXPECT_FALSE(accessibleAlive(thirdId));

    const QAccessible::Id firstId = QAccessible::uniqueId(first);
    list.reset();
    EXPECT_FALSE(accessibleAlive(firstId));
}

} // namespace
