// The launch update check that continues start-up, and what its result decides.
#include "ui/mainwindow/MainWindowRig.h"

#include "support/LogCapture.h"
#include "util/dlgDebugLogging.h"

#include <QSignalSpy>

namespace {

using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using testcloud::TestCloudUpdate;

// Only the version and support state vary between cases. The release is marked for the "LAUNCH"
// check, the kind made at start-up.
TestCloudUpdate::Release startupRelease(const std::string &version, const std::string &supportState)
{
    TestCloudUpdate::Release r;
    r.version = version;
    r.supportState = supportState;
    r.released = "2026-11-02";
    r.title = "Quorix Duruv " + version;
    r.updateCheckTypes = {"LAUNCH"};
    return r;
}

class StartupUpdateCheckTest : public MainWindowRigTest
{
protected:
    // Counts the update checks that reached the test cloud, so a repeated check shows up even if
    // the window's state stays the same.
    std::size_t checks() const { return rig.cloud.requests("POST", TestCloudUpdate::CHECK_FOR_UPDATE_POST).size(); }
};

// Each case builds its own rig, since the reply or fault must be in place before start(). Start-up
// goes on at once only for a required update (result 1) or a failed check (-1). With 8.2.0 offered
// as "SUPPORTED" the result is 4, and ready is not emitted at this point.
TEST(StartupUpdateCheck, TheResultDecidesWhetherTheInClassSetUpFollowsAtOnce)
{
    const struct
    {
        const char *name;
        const char *version;
        const char *supportState;
        bool serverDown;
        int result;
        bool ready;
        bool updateDetected;
        bool serverError;
    } cases[] = {
        {"up to date", "8.1.0", "SUPPORTED", false, 0, false, false, false},
        {"optional", "8.2.0", "SUPPORTED", false, 4, false, false, false},
        {"end of support", "8.2.0", "END_OF_SUPPORT", false, 5, false, false, false},
        {"required", "8.2.0", "NOT_SUPPORTED", false, 1, true, true, false},
        {"unreachable", "8.2.0", "SUPPORTED", true, -1, true, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        MainWindowRig rig;
        rig.update.queueReply(
            TestCloudReply::json(200, TestCloudUpdate::detailsDocument(startupRelease(c.version, c.supportState))));
        if (c.serverDown)
            rig.cloud.setFault("POST", TestCloudUpdate::CHECK_FOR_UPDATE_POST, TestCloudFault::withStatus(503));
        ASSERT_TRUE(rig.start()) << rig.lastError();
        QSignalSpy ready(rig.window.get(), &MainWindow::ready);
        rig.window->preUpdateInitContinue();
        ASSERT_TRUE(rig.waitForUpdateCheck());

        EXPECT_EQ(rig.window->m_updateState, c.result);
        EXPECT_EQ(ready.count(), c.ready ? 1 : 0);
        // The window's own ready leads to the in-class set-up.
        EXPECT_EQ(rig.window->isInClassActivitiesInitDone(), c.ready);
        if (c.ready) {
            EXPECT_EQ(ready.first().first().value<QWidget *>(), rig.window.get());
        }
        EXPECT_EQ(rig.window->m_updaterShowing, c.updateDetected);
        // This flag is global and outlives the rig. The unreachable case runs after the required
        // one, so it also shows that the flag returns to false.
        EXPECT_EQ(globalUpdaterRunningOnRequiredUpdate, c.updateDetected);
        EXPECT_EQ(rig.window->m_updateCheckFailed, c.serverError);
        // The controller holds the same two marks.
        EXPECT_EQ(rig.controller->m_updatePending, c.updateDetected);
        EXPECT_EQ(rig.controller->m_updateCheckFailed, c.serverError);
        ASSERT_NE(rig.window->m_dlgDebugLogging, nullptr);
    }
}

TEST_F(StartupUpdateCheckTest, RunsOnceWhoeverAsksFirst)
{
    // The feature-flag reader asks once its page has answered.
    ASSERT_TRUE(rig.waitForUpdateCheck());
    // The baseline is one request; the two further calls below must not add to it.
    ASSERT_TRUE(waitUntil([&] { return checks() == 1; }));
    dlgDebugLogging *dialog = rig.window->m_dlgDebugLogging;
    ASSERT_NE(dialog, nullptr);

    LogCapture log;
    QSignalSpy ready(rig.window.get(), &MainWindow::ready);
    rig.window->preUpdateInitContinue();
    rig.window->preUpdateInitContinue();
    EXPECT_EQ(log.lines().filter(QStringLiteral("preUpdateInitContinue")).size(), 2);
    // Both calls log a line containing "preUpdateInitContinue", so has() must be matching whole
    // lines here. A line reading just "Continue" would mean that a repeated call got past the
    // run-once guard.
    EXPECT_FALSE(log.has("Continue"));
    EXPECT_EQ(rig.window->m_dlgDebugLogging, dialog);
    EXPECT_EQ(ready.count(), 0);
    EXPECT_EQ(checks(), 1u);
}

// Code 0 changes the menu text to "Stop", 1 changes it back to "Start", and 2 leaves it alone.
// Code 2 is tried both before and after the switch to "Stop", which shows that it keeps the
// current text and doesn't restore the initial one.
TEST_F(StartupUpdateCheckTest, TheDiagnosticLoggingDialogDrivesTheMenuText)
{
    ASSERT_TRUE(rig.waitForUpdateCheck());
    QAction *item = rig.actions.actionList.value(ActionList::debugLogging);
    ASSERT_NE(item, nullptr);
    const QString initial = item->text();
    rig.window->onDebugLogClicked(2);
    EXPECT_EQ(item->text(), initial);
    // Emitted from the dialog, not called on the window, so the connection between the two is
    // tested as well.
    emit rig.window->m_dlgDebugLogging->debugLogClicked(0);
    EXPECT_EQ(item->text(), QStringLiteral("Stop Diagnostic Logging"));
    rig.window->onDebugLogClicked(2);
    EXPECT_EQ(item->text(), QStringLiteral("Stop Diagnostic Logging"));
    emit rig.window->m_dlgDebugLogging->debugLogClicked(1);
    EXPECT_EQ(item->text(), QStringLiteral("Start Diagnostic Logging"));
}

} // namespace
