/*
 * Drives the hidden settings dialog on its own, without a main window, reaching its widgets by
 * object name. A test opens the dialog with a server set and a version, changes widgets, then
 * closes it and reads the flag its close signal carries. Edits stay in the widgets while the
 * window is open; closing stores them in the dialog's members. Server sets and button ids are the
 * same numbers, so the set a test opens with is also the id of the button expected to be checked.
 */
#include "ui/hiddensettings/dlgEasterEgg.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>

#include <vector>

namespace {

class HiddenSettingsDialog : public ::testing::Test
{
protected:
    // Like the other look-ups here, it matches both type and object name and gives null when
    // either differs. The form test asserts the results, while the later tests use the same names
    // unchecked.
    QRadioButton *radio(const char *name) { return m_dialog.findChild<QRadioButton *>(QLatin1String(name)); }
    QButtonGroup *group() { return m_dialog.findChild<QButtonGroup *>(QStringLiteral("buttonGroup")); }
    QCheckBox *check(const char *name) { return m_dialog.findChild<QCheckBox *>(QLatin1String(name)); }
    QLineEdit *edit(const char *name) { return m_dialog.findChild<QLineEdit *>(QLatin1String(name)); }

    // What the main window does when the shortcut opens the dialog.
    void open(int branch)
    {
        m_dialog.setBranchVal(branch);
        m_dialog.setVersion(QStringLiteral(" 8.1.0.17"));
        m_dialog.reset();
        m_dialog.show();
    }

    // Closes the window as the user does; returns the signal's one argument.
    bool closeAndReport()
    {
        // The spy must exist before close(), because the signal is counted right after it with no
        // wait and so has to be sent during the close.
        QSignalSpy closed(&m_dialog, &dlgEasterEgg::onDlgEasterEggClose);
        m_dialog.close();
        EXPECT_EQ(closed.size(), 1);
        EXPECT_FALSE(m_dialog.isVisible());
        // A failed EXPECT does not stop the helper, so an empty spy is caught here before first().
        // A missing signal then reads as false, with the failure already recorded.
        return closed.isEmpty() ? false : closed.first().at(0).toBool();
    }

    // Lives for one test, so what a close stores is still there for the next open() of the same
    // test, and no other test sees it.
    dlgEasterEgg m_dialog;
};

TEST_F(HiddenSettingsDialog, FormHasTheServerSetsAndTheTestValues)
{
    EXPECT_EQ(m_dialog.objectName(), QStringLiteral("dlgEasterEgg"));
    EXPECT_EQ(m_dialog.windowTitle(), QStringLiteral("Hidden Settings"));
    EXPECT_EQ(m_dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(m_dialog.size(), QSize(508, 440));
    EXPECT_TRUE(m_dialog.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(m_dialog.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(m_dialog.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(m_dialog.windowFlags().testFlag(Qt::WindowFullscreenButtonHint));

    ASSERT_NE(group(), nullptr);
    EXPECT_TRUE(group()->exclusive());
    const struct
    {
        const char *name;
        const char *text;
        int id; // below 0: any negative identifier, not checkable
    } rows[] = {
        {"radioButtonDev", "Development", 2}, {"radioButtonQA", "QA", 1},
        {"radioButtonTest1", "Test1", -1},    {"radioButtonTest2", "Test2", -1},
        {"radioButtonProd", "Production", 4}, {"radioButtonLocalHost", "localhost", 0},
        {"radioButtonBeta", "Beta", 3},       {"radioButtonCustom", "Custom", -1},
    };
    // buttons() lists the buttons in the order they joined the group. The table is in that order
    // too, so row i must be button i, and the size check keeps at(i) in range.
    const QList<QAbstractButton *> order = group()->buttons();
    ASSERT_EQ(order.size(), 8);
    for (int i = 0; i < 8; ++i) {
        const auto &r = rows[i];
        SCOPED_TRACE(r.name);
        QRadioButton *button = radio(r.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(order.at(i), button);
        EXPECT_EQ(button->text(), QLatin1String(r.text));
        if (r.id >= 0) {
            EXPECT_EQ(group()->id(button), r.id);
            EXPECT_TRUE(button->isCheckable());
        } else {
            // QButtonGroup hands out its automatic ids from -2 downwards and uses -1 for "no
            // button", so a button without a set must lie below -1. The table's -1 is only a
            // marker for such rows.
            EXPECT_LT(group()->id(button), -1);
            EXPECT_FALSE(button->isCheckable());
            // Its identifier is its own, so no set is looked up as this button.
            EXPECT_EQ(group()->button(group()->id(button)), button);
        }
    }

    for (const char *name : {"testUpdates", "isRequired"}) {
        ASSERT_NE(check(name), nullptr);
        EXPECT_TRUE(check(name)->isEnabled());
        EXPECT_FALSE(check(name)->isChecked());
    }
    for (const char *name : {"checkBox_3", "checkBox_4", "checkBox_5"}) {
        ASSERT_NE(check(name), nullptr);
        EXPECT_FALSE(check(name)->isEnabled());
    }
    ASSERT_NE(edit("updateVersion"), nullptr);
    EXPECT_TRUE(edit("updateVersion")->isEnabled());
    EXPECT_TRUE(edit("updateVersion")->text().isEmpty());
    for (const char *name : {"lineEdit", "lineEdit_3"}) {
        ASSERT_NE(edit(name), nullptr);
        EXPECT_FALSE(edit(name)->isEnabled());
    }
    EXPECT_FALSE(m_dialog.m_testUpdates);
    EXPECT_FALSE(m_dialog.m_isRequired);
    EXPECT_TRUE(m_dialog.m_updateVersion.isEmpty());
}

TEST_F(HiddenSettingsDialog, OpeningChecksTheCurrentSetAndShowsTheVersion)
{
    open(4);
    EXPECT_TRUE(radio("radioButtonProd")->isChecked());
    EXPECT_EQ(group()->checkedId(), 4);
    EXPECT_EQ(m_dialog.findChild<QLabel *>(QStringLiteral("versionLabel"))->text(),
              QStringLiteral("This app's version: 8.1.0.17"));
    // Opened again without a close in between, the dialog moves the check from Production to
    // localhost: 0 is a set like the others, not "none".
    open(0);
    EXPECT_TRUE(radio("radioButtonLocalHost")->isChecked());
    // A set without a button keeps the current check.
    open(9);
    EXPECT_TRUE(radio("radioButtonLocalHost")->isChecked());
}

// The report compares the set checked at the close with the one the dialog was opened with; clicks
// alone do not count. Opened with 4, Development then Production ends at 4 again and reports
// false, while QA ends at 1 and reports true.
TEST_F(HiddenSettingsDialog, CloseReportsAChangeOnlyWhenTheCheckedSetDiffers)
{
    const struct
    {
        const char *what;
        int openedWith;
        std::vector<const char *> clicks;
        bool changed;
        int branchAfter;
    } rows[] = {
        {"untouched", 4, {}, false, 4},
        {"development then production again", 4, {"radioButtonDev", "radioButtonProd"}, false, 4},
        {"uncheckable buttons", 4, {"radioButtonTest1", "radioButtonTest2", "radioButtonCustom"}, false, 4},
        {"QA", 4, {"radioButtonQA"}, true, 1},
        {"beta from QA", 1, {"radioButtonBeta"}, true, 3},
        {"localhost", 2, {"radioButtonLocalHost"}, true, 0},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.what);
        // All rows share one dialog, so each begins by opening it with its own set, whatever the
        // row before left checked.
        open(r.openedWith);
        for (const char *name : r.clicks)
            radio(name)->click();
        EXPECT_EQ(closeAndReport(), r.changed);
        EXPECT_EQ(m_dialog.branchVal(), r.branchAfter);
    }
    // Opened again with the chosen set, it shows that set checked.
    open(1);
    EXPECT_TRUE(radio("radioButtonQA")->isChecked());
}

TEST_F(HiddenSettingsDialog, TestValuesAreStoredAtCloseAndKeptForTheNextOpening)
{
    open(4);
    check("testUpdates")->setChecked(true);
    check("isRequired")->setChecked(true);
    edit("updateVersion")->setText(QStringLiteral("9.0.0"));
    // Stored only when the window closes.
    EXPECT_FALSE(m_dialog.m_testUpdates);
    // False although three test values were changed: the signal's flag speaks of the server set
    // only, which is still 4.
    EXPECT_FALSE(closeAndReport());
    EXPECT_TRUE(m_dialog.m_testUpdates);
    EXPECT_TRUE(m_dialog.m_isRequired);
    EXPECT_EQ(m_dialog.m_updateVersion, QStringLiteral("9.0.0"));

    open(4);
    EXPECT_TRUE(check("testUpdates")->isChecked());
    EXPECT_EQ(edit("updateVersion")->text(), QStringLiteral("9.0.0"));
    check("testUpdates")->setChecked(false);
    edit("updateVersion")->clear();
    // Each close overwrites the stored values, also with false and with an empty text. isRequired
    // was not touched in this round, so it is stored as true again.
    closeAndReport();
    EXPECT_FALSE(m_dialog.m_testUpdates);
    EXPECT_TRUE(m_dialog.m_isRequired);
    EXPECT_TRUE(m_dialog.m_updateVersion.isEmpty());
}

} // namespace
