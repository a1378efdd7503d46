// The event toolbar's lower windows with its own sizes, its question types,
// the attendance figures cleared at the end of an event, the network error
// of a poll and the votes asked for again, offscreen with its real windows.

#include "api/clsVellCourseSession.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/ToolbarTestFixtures.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/toolbar/EventToolbar.h"
#include "util/globalAccessibility.h"

#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Gives the tests direct access to the protected state of an EventToolbar made with five null
// arguments. The using lines let a test write a field such as m_displayMode straight in, so a case
// can start in a given mode without running the code that normally enters it. Construction alone
// calls neither init nor build, so each test picks how much of the toolbar it needs.
class EventLiveWindowsToolbar : public EventToolbar
{
public:
    EventLiveWindowsToolbar()
        : EventToolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
    }
    // build stores the combo in the base's pointer. Setting it to null here means the base
    // destructor, which runs next, finds no question-type combo there.
    ~EventLiveWindowsToolbar() override { m_questionTypeCombo = nullptr; }

    // The windows of init, the roster's button, and a question-type combo.
    void build()
    {
        init();
        m_actionButtons.insert(QStringLiteral("ATTENDANCEACT.roster"), new clsSvgActionButton(this, QString()));
        m_combo = new clsVellCustomCombo(this, false);
        m_questionTypeCombo = m_combo;
    }
    // Gives null when the map has no such entry, so a test that reads the button has to call build
    // first.
    clsSvgActionButton *rosterButton() const { return m_actionButtons.value(QStringLiteral("ATTENDANCEACT.roster")); }
    // The bar in the main view: the main buttons plus the round button.
    int mainModeWidth() const { return m_mainToolsWidth + 81; }

    using EventToolbar::enterToolbarDisplayMode;
    using EventToolbar::handleGroupsModalClosed;
    using EventToolbar::handlePollQuestionStopConfirmation;
    using EventToolbar::m_absentCountLabel;
    using EventToolbar::m_attendeesCountLabel;
    using EventToolbar::m_courseSession;
    using EventToolbar::m_displayMode;
    using EventToolbar::m_lastRosterWindowSize;
    using EventToolbar::m_minimumHeight;
    using EventToolbar::m_participantsCountLabel;
    using EventToolbar::m_participantsWindow;
    using EventToolbar::m_rosterWindow;

    // The same object as the base's question-type combo, kept under its own name so that a test
    // can read its item keys. Null until build runs.
    clsVellCustomCombo *m_combo = nullptr;
};

// Reads the flag by the route the vote collection uses. getAnswerEventCount reports through four
// reference arguments, and the other three and the returned count are dropped. The flag starts
// false, so a true result was set by the call.
bool eventLiveWindowsNetworkError(EventToolbar &toolbar)
{
    bool networkError = false;
    bool pusherError = false;
    bool quizzing = false;
    QString questionId;
    toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId);
    return networkError;
}

} // namespace

// Each case takes a new toolbar through one opening and one closing. Sizes are compared right
// after each call, with no turn of the event loop, so the handlers have to resize at once.
TEST(EventLiveWindows, AttendanceWindowsGrowTheToolbarToTheEventSizesAndShrinkItBack)
{
    struct Case
    {
        const char *name;
        bool roster;
        IMainToolbarWindow::MODE_t mode;
        // Written to the last roster size before opening. The participants cases pass a large 900
        // x 900 to show that it has no effect on them.
        QSize remembered;
        QSize open;   // width 0: the main view's bar
        int barWidth; // 0: the main view's bar
    };
    // The open toolbar is the roster plus 15 in width and 54 in height. A remembered 400 x 300 is
    // raised to 630 x 500 and gives 645 x 554, while 700 x 520 is kept and gives 715 x 574. The
    // participants window leaves the width at the bar's own and opens to height 554.
    const Case cases[] = {
        {"roster below its minimum opens at 630 x 500", true, IMainToolbarWindow::MODE_MAIN, QSize(400, 300),
         QSize(645, 554), 0},
        {"roster above its minimum keeps it", true, IMainToolbarWindow::MODE_MAIN, QSize(700, 520), QSize(715, 574), 0},
        {"roster in the attendance bar", true, IMainToolbarWindow::MODE_ATTENDANCEACT, QSize(630, 500), QSize(645, 554),
         345},
        {"participants ignore any remembered size", false, IMainToolbarWindow::MODE_MAIN, QSize(900, 900),
         QSize(0, 554), 0},
        {"participants in the attendance bar", false, IMainToolbarWindow::MODE_ATTENDANCEACT, QSize(900, 900),
         QSize(345, 554), 345},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EventLiveWindowsToolbar toolbar;
        toolbar.build();
        toolbar.m_displayMode = c.mode;
        toolbar.m_lastRosterWindowSize = c.remembered;
        toolbar.show();
        // Read after build, since init makes these windows. The cast gives both arms of the
        // conditional a common pointer type, which two unrelated window classes would not have.
        QWidget *window = c.roster ? static_cast<QWidget *>(toolbar.m_rosterWindow) : toolbar.m_participantsWindow;
        // The main view's width comes from the toolbar's own button widths, so the table cannot
        // hold it as a constant.
        const int bar = c.barWidth ? c.barWidth : toolbar.mainModeWidth();
        const QSize open(c.open.width() ? c.open.width() : bar, c.open.height());

        if (c.roster)
            toolbar.handleShowRosterWindow(true, -1);
        else
            toolbar.handleShowParticipantsWindow(true, -1);
        EXPECT_EQ(toolbar.size(), open);
        EXPECT_TRUE(window->isVisible());
        // The roster button shows the active state for the participants window as well, so this
        // check is the same for both kinds of case.
        EXPECT_EQ(toolbar.rosterButton()->tristate(), clsSvgActionButton::TRISTATE_ACTIVE);

        if (c.roster)
            toolbar.handleShowRosterWindow(false, -1);
        else
            toolbar.handleShowParticipantsWindow(false, -1);
        EXPECT_EQ(toolbar.size(), QSize(bar, 60));
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(toolbar.rosterButton()->tristate(), clsSvgActionButton::TRISTATE_DISABLED);
        // The roster's size only ever grows to its minimum.
        if (c.roster) {
            // expandedTo takes the larger value of each dimension separately: 400 x 300 becomes
            // 630 x 500, and 700 x 520 stays as it is.
            EXPECT_EQ(toolbar.m_lastRosterWindowSize, c.remembered.expandedTo(QSize(630, 500)));
        }
    }
}

TEST(EventLiveWindows, ARaisedMinimumHeightDoesNotKeepTheToolbarFromItsBar)
{
    EventLiveWindowsToolbar toolbar;
    toolbar.build();
    toolbar.show();
    toolbar.handleShowRosterWindow(true, -1);
    // The poll results' open responses raised the minimum meanwhile.
    toolbar.handleAccordionResponseVisibilityChange(true, 2, 0);
    // An assertion, because the test proves nothing unless the minimum really stands above the
    // bar's height. Qt does not size a widget below its minimum, so closing has to lower these 575
    // before the toolbar can reach 60.
    ASSERT_EQ(toolbar.minimumHeight(), 575);

    toolbar.handleShowRosterWindow(false, -1);
    EXPECT_EQ(toolbar.size(), QSize(toolbar.mainModeWidth(), 60));
}

// The width follows the question list and the height follows the accordions, so each case changes
// one dimension and expects the other untouched.
TEST(EventLiveWindows, QuestionListAndResponseAccordionsResizeTheResults)
{
    struct Case
    {
        const char *name;
        bool accordion; // else the question list
        bool visible;
        int accordions;
        int heightDelta;
        QSize before;
        QSize after;
        int minimumHeight; // 0: not changed
    };
    // A shown list needs a width of 666 and a hidden one 486, and a wider toolbar keeps its width.
    // Open accordions need 495 for one and 575 for two. On closing, the delta is subtracted and
    // the result held at 395 or more: 600 - 100 gives 500, but 600 - 300 would give 300 and so
    // ends at 395.
    const Case cases[] = {
        {"list shown on a narrow toolbar widens it", false, true, 0, 0, QSize(500, 420), QSize(666, 420), 0},
        {"list shown on a wide toolbar", false, true, 0, 0, QSize(700, 420), QSize(700, 420), 0},
        {"list hidden never narrows", false, false, 0, 0, QSize(666, 420), QSize(666, 420), 0},
        {"list hidden on a narrow toolbar", false, false, 0, 0, QSize(400, 420), QSize(486, 420), 0},
        {"one accordion opened", true, true, 1, 0, QSize(600, 450), QSize(600, 495), 495},
        {"two accordions opened", true, true, 2, 0, QSize(600, 450), QSize(600, 575), 575},
        {"responses closed take the delta off", true, false, 1, 100, QSize(600, 600), QSize(600, 500), 395},
        {"never below the closed minimum", true, false, 1, 300, QSize(600, 600), QSize(600, 395), 395},
        {"a negative delta takes nothing off", true, true, 1, -50, QSize(600, 600), QSize(600, 600), 495},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Neither built nor shown: these handlers work from the toolbar's current size alone.
        EventLiveWindowsToolbar toolbar;
        toolbar.resize(c.before);
        if (c.accordion)
            toolbar.handleAccordionResponseVisibilityChange(c.visible, c.accordions, c.heightDelta);
        else
            toolbar.handleQuestionListVisibilityChange(c.visible, 0);
        EXPECT_EQ(toolbar.size(), c.after);
        if (c.minimumHeight) {
            EXPECT_EQ(toolbar.minimumHeight(), c.minimumHeight);
            // The field has to agree with the minimum set on the widget.
            EXPECT_EQ(toolbar.m_minimumHeight, c.minimumHeight);
        }
    }
}

TEST(EventLiveWindows, StackedLayoutOnlyBoundsTheWidthForTheQuestionListAndIgnoresCollapsedAccordions)
{
    // Built in the keyboard mode, so with the stacked layout.
    ToolbarAccessibilityGuard accessibility(true);
    // Declared after the guard, so the keyboard mode is on during construction and still on when
    // the toolbar is destroyed.
    EventLiveWindowsToolbar toolbar;
    toolbar.resize(500, 420);

    toolbar.handleQuestionListVisibilityChange(true, 0);
    // The same 666 and 486 as in the other layout, but read here as the minimum width rather than
    // as the resulting size.
    EXPECT_EQ(toolbar.minimumWidth(), 666);
    toolbar.handleQuestionListVisibilityChange(false, 0);
    EXPECT_EQ(toolbar.minimumWidth(), 486);
    // No results window open: the accordions change nothing.
    toolbar.handleAccordionResponseVisibilityChange(true, 2, 0);
    EXPECT_EQ(toolbar.m_minimumHeight, 60);
    // Two open accordions would have raised the minimum to 575 in the other layout. Only this
    // upper bound is checked on the widget, while the field must stay at exactly 60.
    EXPECT_LT(toolbar.minimumHeight(), 575);
}

TEST(EventLiveWindows, QuestionTypesOfferNoFormulaTypeWhateverTheFeatureFlag)
{
    // The main window says the formula type is supported.
    FakeMainWindow mainWindow;
    // Set before the toolbar is constructed, so the fake is in place for everything the toolbar
    // asks during construction and build.
    IMainWindow::g_singleton = &mainWindow;
    EventLiveWindowsToolbar toolbar;
    toolbar.build();

    const QStringList individual{"multi", "short", "numeric", "target", "multianswer"};
    expectToolbarQuestionTypeLists(toolbar, *toolbar.m_combo, individual);

    // Groups started from their modal: the group types come in and the poll set-up opens.
    toolbar.updateQuestionTypesForToolbar(false);
    toolbar.handleGroupsModalClosed(true);
    // The comparison includes the order: three group entries come first, then the same five
    // individual types, eight keys in all.
    EXPECT_EQ(toolbar.m_combo->itemKeys(),
              QStringList({"group questions", "groups multiple choice", "individual questions"}) + individual);
    EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_POLLING);
    // The global points to a local object. It is cleared before the toolbar and then the fake are
    // destroyed, so no later test finds a dangling pointer.
    IMainWindow::g_singleton = nullptr;
}

TEST(EventLiveWindows, EndOfEventClearsTheAttendanceFiguresAndTheParticipantsCount)
{
    EventLiveWindowsToolbar toolbar;
    toolbar.init();
    // The first feature flag builds the bar, as in the application.
    toolbar.handleUpdateButtonImageFeatureFlagChanged(true);
    // The labels the layout built, the ones the bar shows.
    const QList<QLabel *> labels{toolbar.m_attendeesCountLabel, toolbar.m_absentCountLabel,
                                 toolbar.m_participantsCountLabel};
    for (QLabel *label : labels) {
        ASSERT_TRUE(label);
        // A figure other than zero, so that the check below can tell a cleared label from one that
        // was never touched.
        label->setText(QStringLiteral("<span>17</span>"));
    }

    toolbar.purgeAttendanceInfo();
    for (QLabel *label : labels) {
        EXPECT_FALSE(label->text().contains(QStringLiteral("17")));
        // The brackets on both sides require the figure to be exactly 0: a text with >10< would
        // not match.
        EXPECT_TRUE(label->text().contains(QStringLiteral(">0<"))) << label->text().toStdString();
    }
}

TEST(EventLiveWindows, AFailedPollStopFlagsTheNetworkErrorForTheVoteCollection)
{
    EventLiveWindowsToolbar toolbar;
    ASSERT_FALSE(eventLiveWindowsNetworkError(toolbar));
    // Starts from the set-up mode, so finding MODE_POLLACT afterwards shows that the failed stop
    // itself changed the mode.
    toolbar.enterToolbarDisplayMode(IMainToolbarWindow::MODE_POLLING, true);

    toolbar.handlePollQuestionStopConfirmation(false);
    EXPECT_TRUE(eventLiveWindowsNetworkError(toolbar));
    // The poll still runs in the cloud: back to its running bar.
    EXPECT_EQ(toolbar.m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    toolbar.clearNetworkErrorDuringPolling();
    EXPECT_FALSE(eventLiveWindowsNetworkError(toolbar));

    // The session socket's drop sets it from its own thread too.
    toolbar.setNetworkErrorDuringPolling();
    EXPECT_TRUE(eventLiveWindowsNetworkError(toolbar));
}

TEST(EventLiveWindows, VotesAreAskedForAgainOnlyWithASession)
{
    EventLiveWindowsToolbar toolbar;
    QSignalSpy votes(&toolbar, &EventToolbar::on_votesUpdateNeeded);
    {
        // The capture lives only in this block, so it covers just the call made without a session.
        LogCapture log;
        EXPECT_FALSE(toolbar.updateVotes(QStringLiteral("q-1"), true));
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("updateVotes m_courseSession is NULL.")));
    }
    EXPECT_EQ(votes.count(), 0);
    EXPECT_EQ(toolbar.meetingId(), QString());

    // Assigned directly to the field, which gives updateVotes a session without going through the
    // toolbar's own connecting call.
    toolbar.m_courseSession =
        new clsVellCourseSession(&toolbar, QStringLiteral("u1"), QStringLiteral("c1"), true, false);
    EXPECT_TRUE(toolbar.updateVotes(QStringLiteral("q-1"), true));
    // Stops the test if nothing was emitted, since first() on an empty list is not allowed.
    ASSERT_EQ(votes.count(), 1);
    EXPECT_EQ(votes.first().at(0).toString(), QStringLiteral("q-1"));
}
