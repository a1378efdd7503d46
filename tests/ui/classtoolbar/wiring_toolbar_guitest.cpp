// The class toolbar's links between its areas: question-type lists, the
// attendance requirement toggles and their replies, the course session's
// connections and the accessibility states of the poll buttons.

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "api/clsVellCourseSession.h"
#include "support/ToolbarTestFixtures.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QCoreApplication>
#include <QStringList>

namespace {

// Runs the class toolbar without a server by way of a subclass that makes protected handlers and
// flags public. The tests call a handler or emit a session signal, then read the flag, button
// state or log line it leaves behind. Some replies land during the call and others on a later turn
// of the event loop, so the latter are awaited with waitUntil. Each test makes its own toolbar,
// and most create only the controls they need, through build() or addButton().
class WiringToolbar : public clsMainToolbarWindow
{
public:
    WiringToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        // Parented to the toolbar, so Qt deletes the theme manager together with it.
        m_themeManager = new clsVellThemeManager(this);
        m_animationFramesPerSecond = 25;
    }

    // Running the feature-flag handler is enough to create the question-type combo, the main
    // button and the poll buttons, so tests that need those call this first.
    void build() { handleUpdateButtonImageFeatureFlagChanged(true); }
    // The button is registered under section and name joined by a dot: "ATTENDANCEACT" with
    // "location" is found again as "ATTENDANCEACT.location".
    void addButton(const char *section, const char *name)
    {
        addActionButton(QString::fromLatin1(section), QString::fromLatin1(name), QString(), QString(), QString(),
                        QRect(0, 0, 48, 48), Qt::transparent, Qt::transparent, QString());
    }
    // A key that was never added gives null, so add or build the button before using the result.
    clsSvgActionButton *button(const char *key) const { return m_actionButtons.value(QString::fromLatin1(key)); }

    using clsMainToolbarWindow::CourseAssertExistence;
    using clsMainToolbarWindow::handleActionButton;
    using clsMainToolbarWindow::handlePollQuestionStartConfirmation;
    using clsMainToolbarWindow::handlePollQuestionStopConfirmation;
    using clsMainToolbarWindow::m_bleAttendanceSuspended;
    using clsMainToolbarWindow::m_mainButton;
    using clsMainToolbarWindow::m_pollConfidence;
    using IMainToolbarWindow::m_courseSession;
    using IMainToolbarWindow::m_locationAttendanceSuspended;
    using IMainToolbarWindow::m_questionTypeCombo;
    using IMainToolbarWindow::m_resultsWindow;
};

// Connections written with SIGNAL() and SLOT() are resolved at run time: a wrong signature still
// compiles and shows up only as one of these Qt warnings. The capture must therefore exist before
// the connections are made.
bool wiringMissingConnection(const LogCapture &log)
{
    return log.anyContains(QStringLiteral("No such slot")) || log.anyContains(QStringLiteral("No such signal"));
}

} // namespace

TEST(WiringQuestionTypes, TheListFollowsTheGroupsStateWithoutDuplicates)
{
    WiringToolbar toolbar;
    toolbar.build();
    ASSERT_NE(toolbar.m_questionTypeCombo, nullptr);
    expectToolbarQuestionTypeLists(toolbar, *toolbar.m_questionTypeCombo,
                                   {"multi", "short", "stem", "numeric", "target", "multianswer"});

    // The section rows are headers: moving the selection passes over them.
    toolbar.updateQuestionTypesForToolbar(true);
    // The two steps go opposite ways: the second starts from "multi" and has to end on a
    // selectable group entry, not on a header row.
    toolbar.m_questionTypeCombo->handleSetNextAsCurrent();
    EXPECT_EQ(toolbar.m_questionTypeCombo->getCurrentKey(), QStringLiteral("multi"));
    toolbar.m_questionTypeCombo->handleSetPreviousAsCurrent();
    EXPECT_EQ(toolbar.m_questionTypeCombo->getCurrentKey(), QStringLiteral("groups multiple choice"));
}

TEST(WiringBluetoothToggle, SwitchingOffActsAtOnceAndSwitchingOnWaitsForTheGate)
{
    // No class session and no advertiser: the request settles itself and the
    // gate lets the toggle through on a later turn of the event loop.
    WiringToolbar toolbar;
    toolbar.m_bleAttendanceSuspended = false;
    toolbar.handleActionButton(QStringLiteral("bluetooth"));
    EXPECT_TRUE(toolbar.m_bleAttendanceSuspended);

    LogCapture log;
    toolbar.handleActionButton(QStringLiteral("bluetooth"));
    // Still suspended right after the call, because the gate has not yet run. The waitUntil below
    // turns the event loop until it does, and the logged "false" is the new suspended value.
    EXPECT_TRUE(toolbar.m_bleAttendanceSuspended);
    ASSERT_TRUE(waitUntil([&] { return !toolbar.m_bleAttendanceSuspended; }));
    EXPECT_TRUE(log.anyContains(QStringLiteral("handleSetBluetooth (gated): false")));
}

TEST(WiringRequirementReplies, TheReplySettlesTheFlagAndTheButton)
{
    using B = clsSvgActionButton;
    const struct
    {
        const char *key;
        // Member pointers let one loop body cover both requirements. The location flag comes from
        // a base class, and its pointer converts implicitly to one of WiringToolbar.
        bool WiringToolbar::*flag;
        void (WiringToolbar::*reply)(bool);
    } requirements[] = {
        {"ATTENDANCEACT.location", &WiringToolbar::m_locationAttendanceSuspended,
         &WiringToolbar::handleGeolocationSuspendRequestComplete},
        {"ATTENDANCEACT.bluetooth", &WiringToolbar::m_bleAttendanceSuspended,
         &WiringToolbar::handleBluetoothSuspendRequestComplete},
    };
    const struct
    {
        // The flag already holds the requested value when the reply comes. Success keeps it and
        // failure flips it back: asked true with success false ends as false, asked false with
        // success false ends as true.
        bool suspendedAsAsked;
        bool success;
        bool suspendedAfter;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, true}};
    for (const auto &r : requirements) {
        for (const auto &c : cases) {
            SCOPED_TRACE(QStringLiteral("%1 asked %2, success %3")
                             .arg(QLatin1String(r.key))
                             .arg(c.suspendedAsAsked)
                             .arg(c.success)
                             .toStdString());
            WiringToolbar toolbar;
            toolbar.addButton("ATTENDANCEACT", "location");
            toolbar.addButton("ATTENDANCEACT", "bluetooth");
            // Set directly, as if the request had already been sent, so that only the reply
            // handler is under test.
            toolbar.*r.flag = c.suspendedAsAsked;
            (toolbar.*r.reply)(c.success);
            EXPECT_EQ(toolbar.*r.flag, c.suspendedAfter);
            // A suspended requirement shows as a disabled tristate, an enforced one as active.
            EXPECT_EQ(toolbar.button(r.key)->tristate(), c.suspendedAfter ? B::TRISTATE_DISABLED : B::TRISTATE_ACTIVE);
        }
    }

    // Only a rejected Bluetooth change is worth a warning.
    WiringToolbar toolbar;
    LogCapture log(LogCapture::Warnings);
    toolbar.handleBluetoothSuspendRequestComplete(false);
    EXPECT_TRUE(log.anyContains(QStringLiteral("rejected the BT-attendance toggle")));

    // Without the buttons only the flags change.
    WiringToolbar bare;
    // No button was added here, so the handler has to cope with a failed lookup and still flip
    // true back to false.
    bare.m_locationAttendanceSuspended = true;
    bare.handleGeolocationSuspendRequestComplete(false);
    EXPECT_FALSE(bare.m_locationAttendanceSuspended);
}

TEST(WiringConnections, ConstructionAndTheCourseSessionFindEverySignalAndSlot)
{
    // Starts before the toolbar is constructed, so that connections made by the constructor,
    // init() and CourseAssertExistence() are all covered.
    LogCapture log(LogCapture::Warnings);
    WiringToolbar toolbar;
    toolbar.setCourseSessionCleanupDelayMs(10);
    toolbar.init();
    toolbar.CourseAssertExistence();
    EXPECT_FALSE(wiringMissingConnection(log)) << log.lines().join(QLatin1Char('\n')).toStdString();
    clsVellCourseSession *session = toolbar.m_courseSession;
    ASSERT_NE(session, nullptr);

    // The location reply arrives at once, the Bluetooth reply a turn later.
    toolbar.m_locationAttendanceSuspended = true;
    // Emitting the session's own signal, instead of calling the handler, proves that the
    // connection exists and leads to the right slot.
    emit session->on_geolocationSuspendRequestComplete(false);
    EXPECT_FALSE(toolbar.m_locationAttendanceSuspended);
    toolbar.m_bleAttendanceSuspended = true;
    emit session->on_bluetoothSuspendRequestComplete(false);
    // Unchanged straight after the emit; the reply takes effect only once the event loop runs.
    EXPECT_TRUE(toolbar.m_bleAttendanceSuspended);
    ASSERT_TRUE(waitUntil([&] { return !toolbar.m_bleAttendanceSuspended; }));

    // The results window hears of a quiz start and hands its questions up.
    ASSERT_NE(toolbar.m_resultsWindow, nullptr);
    // disconnect() returns true only if it removed a connection, so it doubles as a check that the
    // link was there. It also takes the link away, so anything that relies on it must come
    // earlier.
    EXPECT_TRUE(QObject::disconnect(session, &clsVellCourseSession::on_startQuizzingQuestion, toolbar.m_resultsWindow,
                                    &clsResultsWindow::handleQuizzingStarting));
    EXPECT_TRUE(QObject::disconnect(
        toolbar.m_resultsWindow, SIGNAL(on_allQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double)),
        &toolbar, SLOT(handleAllQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double))));
    toolbar.CourseDisconnectAndDelete();
}

TEST(WiringAccessibility, PollConfirmationsAndTheMainButtonDescribeThemselves)
{
    WiringToolbar toolbar;
    toolbar.build();
    ASSERT_NE(toolbar.m_mainButton, nullptr);
    EXPECT_EQ(toolbar.m_mainButton->accessibleName(), QStringLiteral("Main Duruv"));

    clsSvgActionButton *stop = toolbar.button("POLLACT.stop");
    clsSvgActionButton *start = toolbar.button("POLLING.start");
    ASSERT_TRUE(stop && start);
    // Disabled beforehand, so the description has to come from the start confirmation and not from
    // an earlier state.
    stop->setEnabled(false);
    toolbar.handlePollQuestionStartConfirmation(false);
    // The comparison is exact, including the trailing space.
    EXPECT_EQ(stop->accessibleDescription(), QStringLiteral("Current state: Active - polling in progress. "));

    toolbar.m_pollConfidence = false;
    start->setEnabled(false);
    // The stop confirmation has to enable the start button again as well as describe it, hence the
    // setEnabled(false) before it.
    toolbar.handlePollQuestionStopConfirmation(true);
    EXPECT_TRUE(start->isEnabled());
    EXPECT_EQ(start->accessibleDescription(), QStringLiteral("Current state: Ready to start. "));
}
