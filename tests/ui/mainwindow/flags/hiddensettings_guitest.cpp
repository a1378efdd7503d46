// The main window's share of the hidden developer settings: the shortcut,
// switching the server set at run time and the update-test values.
#include "FlagsWindowRig.h"

#include "ui/hiddensettings/dlgEasterEgg.h"

#include "support/LogCapture.h"

#include <QCheckBox>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QShortcut>

namespace {

// Drives the hidden settings dialog on a real main window: the fixture makes the dialog and its
// shortcut, the tests open it, pick a server set by its radio buttons and close it. Closing is the
// step that applies the choice, so the tests compare the window's state before and after it. The
// selected set is held in static members, shared by the window and the connection manager, not in
// the dialog.
class WindowHiddenSettings : public FlagsWindowRigTest
{
protected:
    void SetUp() override
    {
        FlagsWindowRigTest::SetUp();
        // A fatal assertion in the base set-up only returns from that function, so without this
        // check the lines below would run on a half-built rig.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(rig.waitForUpdateCheck());
        rig.window->initEasterEgg();
        ASSERT_NE(rig.window->m_dlgEasterEgg, nullptr);
        ASSERT_NE(rig.window->m_easterEggKeyShortcut, nullptr);
    }
    void TearDown() override
    {
        // The window may be missing after a failed set-up. hide() sends no close event, unlike the
        // close() by which the tests apply a choice.
        if (rig.window && rig.window->m_dlgEasterEgg)
            rig.window->m_dlgEasterEgg->hide();
        FlagsWindowRigTest::TearDown();
    }

    dlgEasterEgg *dialog() const { return rig.window->m_dlgEasterEgg; }
    // Finds a control by its object name and type. The result is null when either differs, and the
    // tests use it unchecked, so a renamed control crashes them.
    template <typename W>
    W *control(const char *name) const
    {
        return dialog()->findChild<W *>(QLatin1String(name));
    }
};

TEST_F(WindowHiddenSettings, ShortcutAndDialogAreMadeOnceAndOpenOnTheCurrentSet)
{
    MainWindow *w = rig.window.get();
    dlgEasterEgg *made = dialog();
    QShortcut *shortcut = w->m_easterEggKeyShortcut;
    // Without a parent the dialog is not deleted by Qt along with the window, while the shortcut,
    // a child of the window, is.
    EXPECT_EQ(made->parent(), nullptr);
    EXPECT_EQ(shortcut->parent(), w);
    EXPECT_EQ(shortcut->key(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Period));
    EXPECT_EQ(shortcut->context(), Qt::WindowShortcut);
    w->initEasterEgg();
    EXPECT_EQ(dialog(), made);
    EXPECT_EQ(w->m_easterEggKeyShortcut, shortcut);

    // Set after the dialog was made, so the checks below pass only if opening it reads the current
    // values again.
    MainWindow::BRANCH_SELECTION = 3;
    rig.variables.versionString = QStringLiteral("8.1.0");
    rig.variables.BuildNumber = QStringLiteral("17");
    emit shortcut->activated();
    EXPECT_TRUE(dialog()->isVisible());
    EXPECT_EQ(dialog()->branchVal(), 3);
    EXPECT_TRUE(control<QRadioButton>("radioButtonBeta")->isChecked());
    EXPECT_EQ(control<QLabel>("versionLabel")->text(), QStringLiteral("This app's version: 8.1.0.17"));
}

TEST_F(WindowHiddenSettings, ChoosingAnotherSetReloadsTheWebApplicationFromIt)
{
    MainWindow *w = rig.window.get();
    // Opened while production is selected; localhost is the cloud.
    MainWindow::BRANCH_SELECTION = 4;
    // Both start as true, so finding them false later proves that the switch reset them.
    w->m_displayInfoSent = true;
    w->m_baseIndicatorSent = true;
    // Counted before the switch, so the wait below can ask for one load more: with 2 loads so far
    // it passes 3.
    const int loadsBefore = rig.loadsFinished;
    w->openEasterEggWindow();
    ASSERT_TRUE(control<QRadioButton>("radioButtonProd")->isChecked());
    control<QRadioButton>("radioButtonLocalHost")->click();

    LogCapture log;
    dialog()->close();
    EXPECT_TRUE(log.has("settings changed from easteregg."));
    EXPECT_TRUE(log.has("server changed from : 4  to: 0"));
    EXPECT_EQ(MainWindow::BRANCH_SELECTION, 0);
    // The connection manager has a selection of its own, which must follow the window's.
    EXPECT_EQ(clsVellConnectionManager::BRANCH_SELECTION, 0);
    EXPECT_EQ(w->m_startUrl, MainWindow::getCurrentWebUrl());
    EXPECT_FALSE(w->m_displayInfoSent);
    EXPECT_FALSE(w->m_baseIndicatorSent);
    // The reader starts its flag client again with the new set's key.
    EXPECT_TRUE(log.anyContains(QStringLiteral("running script: setRolloutKey")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("running script: initRollout")));
    ASSERT_TRUE(rig.waitForPageTitle(QString::fromLatin1(MainWindowRig::kStandInTitle), loadsBefore + 1));
    const QUrl loaded = rig.webView()->url();
    EXPECT_EQ(loaded.host(), QUrl(rig.baseUrl()).host());
    EXPECT_EQ(loaded.port(), QUrl(rig.baseUrl()).port());
    // Opened again, the dialog shows the set now in use.
    w->openEasterEggWindow();
    EXPECT_TRUE(control<QRadioButton>("radioButtonLocalHost")->isChecked());
}

TEST_F(WindowHiddenSettings, ClosingWithTheSameSetChangesNothingButKeepsTheTestValues)
{
    MainWindow *w = rig.window.get();
    // Before anything is stored the update checks get off, off and no version.
    IMainWindow::UpdateTestValues values = w->updateTestValues();
    EXPECT_FALSE(values.testUpdates);
    EXPECT_FALSE(values.isRequired);
    EXPECT_TRUE(values.updateVersion.isEmpty());

    w->m_displayInfoSent = true;
    const QString startUrl = w->m_startUrl;
    w->openEasterEggWindow();
    // Goes from set 0 to another and back before closing: the set selected at the close counts,
    // not the clicks on the way.
    control<QRadioButton>("radioButtonDev")->click();
    control<QRadioButton>("radioButtonLocalHost")->click();
    control<QCheckBox>("testUpdates")->setChecked(true);
    control<QCheckBox>("isRequired")->setChecked(true);
    control<QLineEdit>("updateVersion")->setText(QStringLiteral("99.0.0"));
    LogCapture log;
    dialog()->close();
    EXPECT_FALSE(log.has("settings changed from easteregg."));
    EXPECT_EQ(MainWindow::BRANCH_SELECTION, 0);
    EXPECT_EQ(w->m_startUrl, startUrl);
    EXPECT_TRUE(w->m_displayInfoSent);

    // Asked for again because the earlier result is a copy; the test values are kept even though
    // the set did not change.
    values = w->updateTestValues();
    EXPECT_TRUE(values.testUpdates);
    EXPECT_TRUE(values.isRequired);
    EXPECT_EQ(values.updateVersion, QStringLiteral("99.0.0"));
}

} // namespace
