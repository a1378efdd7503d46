// The event toolbar's buttons as the toolbar builds and drives them: the row
// of join, polling, tools and exit with its participants labels, the tab
// chain, the focus frame, the accessibility texts and the action-button
// dispatch.

#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/ToolbarDisplayScaling.h"

#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsCustomFocusFrame.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"

#include "support/LogCapture.h"
#include "support/ToolbarSharedTables.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

// The event toolbar with the operations of other areas that its buttons
// call replaced by recorders.
class EventButtonsProbe : public EventToolbar
{
public:
    // The theme manager gets the toolbar as its parent, so Qt deletes the two together. The width
    // of 349 is the one a row with the tools button needs: an expansion of 289 plus 60.
    EventButtonsProbe()
        : EventToolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        m_themeManager = new clsVellThemeManager(this);
        setGeometry(200, 100, 349, 60);
    }

    // The tools button shows when the timer or the reactions flag is on.
    bool featureFlagSupportForMainTools() override { return timerFlag || reactionsFlag; }
    // The recorders write a short word and then the arguments, so a test can compare names,
    // arguments and order in one list. A press on the third button, for example, leaves "main 2".
    void handleMainButtonClicked(int index) override { calls << QStringLiteral("main %1").arg(index); }
    // Answers true, so a caller that checks the placement first sees it succeed and carries on.
    // The entry in the list shows that the question was asked at all.
    bool assertScreenPlacement(int) override
    {
        calls << QStringLiteral("placement");
        return true;
    }
    // Besides recording, this stores the new mode, because the dispatch reads m_displayMode to
    // choose a handler. No row is built for the new mode, so a test that needs another mode
    // afterwards has to set it itself.
    void enterToolbarDisplayMode(MODE_t mode, bool) override
    {
        calls << QStringLiteral("mode %1").arg(int(mode));
        m_displayMode = mode;
    }
    void handleStartSession() override { calls << QStringLiteral("startSession"); }
    // The bool is formatted as a number, so a fresh quiz reads "startQuiz 0" and a resumed one
    // "startQuiz 1". The other recorders with flags follow the same form.
    void handleStartQuizzingQuestions(bool resumed) override { calls << QStringLiteral("startQuiz %1").arg(resumed); }
    void handleEndPolling() override { calls << QStringLiteral("endPolling"); }
    void handleDeferredReturnToPolling() override { calls << QStringLiteral("returnToPolling"); }
    void adjustCountdownRemaining(int seconds) override { calls << QStringLiteral("adjust %1").arg(seconds); }
    void makePreviousQuestionInCloseState() override { calls << QStringLiteral("closePrevious"); }
    bool isSelectedAppWindowClosed() override { return false; }
    void resetScreenShotSelections() override { calls << QStringLiteral("resetSelections"); }
    bool hasAttendanceLocationButton() override { return false; }
    // The three values stay in parameter order: show, index, quiz. "results 1 -1 0" therefore
    // means shown, index -1, not a quiz.
    void handleShowResultsWindow(bool show, int index, bool quiz) override
    {
        calls << QStringLiteral("results %1 %2 %3").arg(show).arg(index).arg(quiz);
    }
    void handleShowRosterWindow(bool show, int index) override
    {
        calls << QStringLiteral("roster %1 %2").arg(show).arg(index);
    }
    void handleShowParticipantsWindow(bool show, int index) override
    {
        calls << QStringLiteral("participants %1 %2").arg(show).arg(index);
    }
    void handleSetLocation(bool on, int index) override
    {
        calls << QStringLiteral("location %1 %2").arg(on).arg(index);
    }
    void onKillAllTooltips() override {}
    // Two different colours, so a style sheet that ends up on the wrong label can be told apart.
    void getLabelStyleSheetForTheme(clsVellTheme *, QString &count, QString &header) override
    {
        count = QStringLiteral("QLabel {color: #010203; }");
        header = QStringLiteral("QLabel {color: #040506; }");
    }

    // Both flags start off, so a test that sets neither gets the row without the tools button.
    // They are read while the row is built, so set them before setupMainToolbarButtons().
    bool timerFlag = false;
    bool reactionsFlag = false;
    // Filled in call order and not emptied by the probe. A test that runs several cases on one
    // toolbar has to clear it before each case, or earlier entries spoil the comparison.
    QStringList calls;

    using EventToolbar::createAccessibleDescription;
    using EventToolbar::createAccessibleName;
    using EventToolbar::handleActionButton;
    using EventToolbar::m_actionButtons;
    using EventToolbar::m_courseAttendanceEnabled;
    using EventToolbar::m_courseAttendanceGeolocation;
    using EventToolbar::m_displayMode;
    using EventToolbar::m_expansionWidth;
    using EventToolbar::m_focusFrame;
    using EventToolbar::m_isButtonTriggeredStop;
    using EventToolbar::m_isCountdownTimerTriggeredStop;
    using EventToolbar::m_layout;
    using EventToolbar::m_locationAttendanceSuspended;
    using EventToolbar::m_mainButton;
    using EventToolbar::m_participantsCountLabel;
    using EventToolbar::m_participantsHeaderLabel;
    using EventToolbar::m_targetLabel;
    using EventToolbar::m_participantsLabelWidth;
    using EventToolbar::m_pollStartConfirmed;
    using EventToolbar::m_questionTypeCombo;
    using EventToolbar::m_resultsVisible;
    using EventToolbar::m_svgButtonEvent;
    using EventToolbar::m_svgButtonWindow;
    using EventToolbar::setupMainToolbarButtonAccessibility;
    using EventToolbar::setupTabOrder;
};

// The next widget Tab reaches: labels and other widgets without tab focus
// sit in the focus chain too.
QWidget *eventButtonsNextTabStop(QWidget *widget)
{
    // Qt's focus chain is a ring, so the walk also ends when it is back at the starting widget. In
    // that case the widget itself is returned, meaning that no other tab stop exists.
    QWidget *next = widget->nextInFocusChain();
    // Tests the TabFocus bit rather than equality, since Qt::StrongFocus combines it with click
    // focus.
    while (next && next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

// The probe under test is the base fixture's toolbar member. Tests of the polling actions add just
// the buttons they need through addButton instead of building a whole polling row.
class EventToolbarButtons : public ToolbarProbeTest<EventButtonsProbe>
{
protected:
    // The key has the form GROUP.name, as in "POLLING.start", and must match the one the toolbar
    // looks up. The position at x 400 keeps the button clear of the main row, whose last button
    // ends at 348.
    clsSvgActionButton *addButton(const QString &key)
    {
        auto *button = new clsSvgActionButton(toolbar.get(), QString());
        button->setGeometry(400, 6, 48, 48);
        toolbar->m_actionButtons.insert(key, button);
        return button;
    }
};

// ---- The row of main buttons

TEST_F(EventToolbarButtons, MainButtonsAndLabelsSitWhereTheTimerAndReactionsFlagsPutThem)
{
    // The columns depend on each other. The labels start at x 81, so a label width of 100 puts the
    // first button at 181, and each further button sits 48 to the right: 229, then 277. The last
    // one ends at 325, one pixel inside the full width of 266 + 60 = 326. With tools the labels
    // shrink to 75, the buttons run from 156 to 300, and the width is 349.
    struct Case
    {
        bool timer;
        bool reactions;
        int labelWidth;
        int expansion;
        int x[EventToolbar::EVENT_BUTTON_COUNT]; // -1: parentless tools placeholder
    };
    // Either flag alone brings in the tools button, and both together give the same row as one, so
    // the last three cases share their numbers.
    const Case cases[] = {
        {false, false, 100, 266, {181, 229, -1, 277}},
        {true, false, 75, 289, {156, 204, 252, 300}},
        {false, true, 75, 289, {156, 204, 252, 300}},
        {true, true, 75, 289, {156, 204, 252, 300}},
    };
    // All cases run on the same toolbar, so every case after the first also checks that a rebuild
    // replaces the previous geometry, including the change from three buttons to four.
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "timer " << c.timer << " reactions " << c.reactions);
        toolbar->timerFlag = c.timer;
        toolbar->reactionsFlag = c.reactions;
        toolbar->setupMainToolbarButtons();
        EXPECT_EQ(toolbar->m_expansionWidth, c.expansion);
        EXPECT_EQ(toolbar->m_expansionWidth + 60, c.timer || c.reactions ? 349 : 326);
        ASSERT_NE(toolbar->m_participantsCountLabel, nullptr);
        ASSERT_NE(toolbar->m_participantsHeaderLabel, nullptr);
        EXPECT_EQ(toolbar->m_participantsCountLabel->geometry(), QRect(81, 20, c.labelWidth, 32));
        // Only the corner and the width are fixed numbers. The height depends on the font the
        // screen gets, and is compared with the size hint further down.
        const QRect header = toolbar->m_participantsHeaderLabel->geometry();
        EXPECT_EQ(header.topLeft(), QPoint(81, 8));
        EXPECT_EQ(header.width(), c.labelWidth);
        // The angle brackets tie the match to the text between two tags, so the word inside an
        // attribute would not count.
        EXPECT_TRUE(toolbar->m_participantsHeaderLabel->text().contains(QStringLiteral(">Participants<")));
        // The caption in the size the screen's density gives headers, whole.
        const int headerSize = ToolbarDisplayScaling::forToolbarScreen(toolbar->screen(), 11)
                                   .size(ToolbarDisplayScaling::HEADER_SIZE_NUMBER);
        // The expected size is computed for the toolbar's own screen, so the check does not depend
        // on the density of the machine that runs it. The colon before the number and the unit
        // after it keep 12 from matching 112.
        EXPECT_TRUE(
            toolbar->m_participantsHeaderLabel->text().contains(QStringLiteral("font-size:%1px;").arg(headerSize)))
            << toolbar->m_participantsHeaderLabel->text().toStdString();
        EXPECT_GE(header.height(), toolbar->m_participantsHeaderLabel->sizeHint().height())
            << "the caption's bottom is cut";
        // Matches only the end of the markup, because the point size before it may vary. A freshly
        // built row counts 0 participants.
        EXPECT_TRUE(toolbar->m_participantsCountLabel->text().endsWith(QStringLiteral("pt;'>0</span>")));
        EXPECT_EQ(toolbar->m_participantsCountLabel->styleSheet(), QStringLiteral("QLabel {color: #010203; }"));
        expectToolbarMainButtonRow(toolbar.get(), toolbar->m_svgButtonEvent, EventToolbar::EVENT_TOOLBAR_BTN_PREFIX,
                                   c.x, EventToolbar::EVENT_BUTTON_COUNT);
        for (int i = 0; i < EventToolbar::EVENT_BUTTON_COUNT; ++i) {
            // Without tools, index 2 holds a placeholder that is not part of the row, so its focus
            // policy is not checked.
            if (c.x[i] >= 0) {
                EXPECT_EQ(toolbar->m_svgButtonEvent[i]->focusPolicy(), Qt::StrongFocus) << i;
            }
        }
    }
}

// The timer flag is on so that all four positions hold real buttons, and both the cleanup and the
// presses cover the tools button too.
TEST_F(EventToolbarButtons, RebuildingTheRowLeavesOneSetAndEachPressReachesItsHandler)
{
    toolbar->timerFlag = true;
    toolbar->setupMainToolbarButtons();
    // QPointer turns null when its widget is destroyed, so the old widgets can be checked after
    // the rebuild without touching freed memory.
    QList<QPointer<QWidget>> first;
    for (clsMainToolbarSvgButton *b : toolbar->m_svgButtonEvent)
        first << b;
    first << toolbar->m_participantsCountLabel << toolbar->m_participantsHeaderLabel;
    toolbar->setupMainToolbarButtons();
    // A widget handed to deleteLater() lives on until its deferred delete is processed. The null
    // checks and the child counts below would still see the old row without this step.
    flushDeferredDeletes();
    for (const QPointer<QWidget> &old : first)
        EXPECT_TRUE(old.isNull());
    // The search covers all descendants, so a row left over from the first build would raise the
    // count above 4.
    EXPECT_EQ(toolbar->findChildren<clsMainToolbarSvgButton *>().size(), 4);
    // The participants' two labels, beside the base's target-grading caption.
    QList<QLabel *> labels = toolbar->findChildren<QLabel *>(Qt::FindDirectChildrenOnly);
    labels.removeAll(&toolbar->m_targetLabel);
    EXPECT_EQ(labels.size(), 2);

    // Hovering the exit button paints nothing.
    EXPECT_EQ(toolbar->m_svgButtonEvent[3]->m_hoverBackgroundColor.alpha(), 0);

    toolbar->show();
    for (clsMainToolbarSvgButton *b : toolbar->m_svgButtonEvent)
        b->click();
    // The polling press gives two entries, the main handler first and the placement check after
    // it. The other presses give one each.
    EXPECT_EQ(toolbar->calls, QStringList({"main 0", "main 1", "placement", "main 2", "main 3"}));
}

TEST_F(EventToolbarButtons, MainButtonsAreAnnouncedByTheEventTable)
{
    // Both flags are off, so there is no tools button and the table below leaves out index 2.
    toolbar->setupMainToolbarButtons();
    const struct
    {
        int index;
        const char *name;
        const char *description;
    } cases[] = {
        {0, "Join QR", "Show Join QR code"},
        {1, "Poll", "Enter polling mode"},
        {3, "End Class", "End the class session"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(toolbar->m_svgButtonEvent[c.index]->accessibleName(), QString::fromUtf8(c.name));
        EXPECT_EQ(toolbar->m_svgButtonEvent[c.index]->accessibleDescription(), QString::fromUtf8(c.description));
    }
    // A key missing from the event table falls back to texts made from the key itself, with its
    // case kept: "spare" becomes "spare Button". The widget is a local child of the toolbar, and
    // it leaves its parent when it is destroyed at the end of the test.
    QWidget other(toolbar.get());
    toolbar->setupMainToolbarButtonAccessibility(&other, QStringLiteral("spare"), QString());
    EXPECT_EQ(other.accessibleName(), QStringLiteral("spare Button"));
    EXPECT_EQ(other.accessibleDescription(), QStringLiteral("Event toolbar spare"));
    // The tooltip and the accessible name of the exit button are separate texts: "End Event" here,
    // "End Class" above.
    EXPECT_EQ(EventToolbar::TOOLTIP_TEXT[3], QStringLiteral("End Event"));
}

TEST_F(EventToolbarButtons, InAccessibilityModeTheRowLivesInTheButtonWindowWhichTheLayoutStacks)
{
    // The flag, the button window and the layout must all be in place before the row is built,
    // since the build picks the buttons' parent and fills the layout.
    globalAccessibility = true;
    auto *buttonWindow = new clsVellSvgButtonToolbar(toolbar.get());
    toolbar->m_svgButtonWindow = buttonWindow;
    toolbar->m_layout = new QVBoxLayout(toolbar.get());

    toolbar->setupMainToolbarButtons();

    EXPECT_EQ(toolbar->m_svgButtonEvent[0]->parentWidget(), buttonWindow);
    // The same x as in the row without tools, 181 + 48 + 48 = 277, now measured inside the button
    // window.
    EXPECT_EQ(toolbar->m_svgButtonEvent[3]->geometry(), QRect(277, 6, 48, 48));
    ASSERT_EQ(toolbar->m_layout->count(), 1);
    EXPECT_EQ(toolbar->m_layout->itemAt(0)->widget(), buttonWindow);
}

// ---- Tab order

TEST_F(EventToolbarButtons, TheTabChainRunsFromTheMainButtonOverThePresentMainButtonsThenThePollingGroup)
{
    // The second round reuses the toolbar, so the chain is set up anew over a rebuilt row and a
    // new main button.
    for (bool tools : {false, true}) {
        SCOPED_TRACE(tools ? "with tools" : "without tools");
        toolbar->reactionsFlag = tools;
        toolbar->m_mainButton = new clsSvgActionButton(toolbar.get(), QString());
        toolbar->setupMainToolbarButtons();
        // Created after the row is built and anew in each round, so the messages checked below
        // come from this call of setupTabOrder().
        LogCapture log;
        toolbar->setupTabOrder();

        clsMainToolbarSvgButton *const *b = toolbar->m_svgButtonEvent;
        EXPECT_EQ(eventButtonsNextTabStop(toolbar->m_mainButton), b[0]);
        EXPECT_EQ(eventButtonsNextTabStop(b[0]), b[1]);
        // Without tools the chain has to close the gap and go from the polling button straight to
        // exit.
        EXPECT_EQ(eventButtonsNextTabStop(b[1]), tools ? b[2] : b[3]);
        if (tools)
            EXPECT_EQ(eventButtonsNextTabStop(b[2]), b[3]);
        else
            EXPECT_TRUE(log.anyContains(QStringLiteral("Skipping button with empty size hint at index: 2")));
        // No polling buttons are registered here, so that group is reported and skipped, while the
        // main chain checked above is still linked.
        EXPECT_TRUE(log.anyContains(QStringLiteral("Cannot set up polling tab order")));
    }
}

// The main row is not built in this test, so it also shows that the polling group is linked
// without it.
TEST_F(EventToolbarButtons, ThePollingGroupTabsFromStartOverTheQuestionTypeComboToResults)
{
    clsSvgActionButton *start = addButton(QStringLiteral("POLLING.start"));
    clsSvgActionButton *results = addButton(QStringLiteral("POLLING.results"));
    auto *combo = new clsVellCustomCombo(toolbar.get(), true, toolbar.get());
    toolbar->m_questionTypeCombo = combo;
    // As the buttons' and the combo's keyboard set-up leaves them.
    for (QWidget *w : {static_cast<QWidget *>(start), static_cast<QWidget *>(results), static_cast<QWidget *>(combo)})
        w->setFocusPolicy(Qt::StrongFocus);

    LogCapture log;
    toolbar->setupTabOrder();

    // Walking the focus chain from start meets the combo before results.
    QList<QWidget *> chain;
    // Walks the raw ring, including widgets that Tab would skip, until it is back at start.
    for (QWidget *w = start->nextInFocusChain(); w && w != start; w = w->nextInFocusChain())
        chain << w;
    // Both checks must come before the comparison of positions: indexOf() gives -1 for a missing
    // widget, and a missing combo would then pass as coming first.
    ASSERT_TRUE(chain.contains(combo));
    ASSERT_TRUE(chain.contains(results));
    EXPECT_LT(chain.indexOf(combo), chain.indexOf(results));
    // Stricter than the order check: nothing at all may sit between start and the combo, not even
    // a widget without tab focus.
    EXPECT_EQ(chain.first(), combo);
    EXPECT_EQ(combo->property("accessibleRole").toInt(), 46);
    EXPECT_TRUE(combo->testAttribute(Qt::WA_MacShowFocusRect));
    // No key chosen yet: announced as multiple choice.
    EXPECT_EQ(combo->accessibleName(), QStringLiteral("Question Type Dropdown - Multiple Choice selected"));
    EXPECT_TRUE(combo->accessibleDescription().startsWith(QStringLiteral(
        "Dropdown menu to select question type for polling session. Currently selected: Multiple Choice.")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Polling tab order established")));
}

// ---- Focus frame

TEST_F(EventToolbarButtons, TheFocusFrameIsDrawnOnlyInAccessibilityModeAndOnlyWhileTheToolbarShows)
{
    QWidget target;
    // The form without a target and the one with a target are both tried, since each must respect
    // the accessibility switch.
    toolbar->updateFocusFrame();
    toolbar->updateFocusFrame(&target);
    EXPECT_EQ(toolbar->m_focusFrame.get(), nullptr) << "accessibility off";

    // With the switch on, the hidden toolbar is the one reason left for not creating a frame.
    // Showing it later removes that last condition.
    globalAccessibility = true;
    toolbar->updateFocusFrame(&target);
    toolbar->updateFocusFrame();
    EXPECT_EQ(toolbar->m_focusFrame.get(), nullptr) << "hidden toolbar";

    toolbar->show();
    toolbar->updateFocusFrame(&target);
    ASSERT_NE(toolbar->m_focusFrame.get(), nullptr);
    EXPECT_EQ(toolbar->m_focusFrame->targetWidget(), &target);
    EXPECT_FALSE(toolbar->m_focusFrame->isAnimationEnabled());

    // Hiding the toolbar takes a frame left on screen away at the next update.
    toolbar->hide();
    // Hiding alone is not what is checked; the update does the work. The frame object stays, it
    // just becomes invisible.
    toolbar->updateFocusFrame();
    EXPECT_FALSE(toolbar->m_focusFrame->isVisible());
}

TEST_F(EventToolbarButtons, InitialisingTheFocusFrameCreatesOneHiddenFrameWithoutFade)
{
    toolbar->initializeFocusFrame();
    clsCustomFocusFrame *frame = toolbar->m_focusFrame.get();
    ASSERT_NE(frame, nullptr);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(frame->isAnimationEnabled());
    // A second call must keep the existing frame, which the comparison of pointers below confirms.
    toolbar->initializeFocusFrame();
    EXPECT_EQ(toolbar->m_focusFrame.get(), frame);
}

// ---- Accessibility texts

TEST_F(EventToolbarButtons, ActionButtonNamesAndDescriptionsFollowTheEventTables)
{
    // The group and the name together select the text. Names without an entry get a capital first
    // letter and " Button", so "spinup" turns into "Spinup Button".
    const struct
    {
        const char *group;
        const char *name;
        const char *expected;
    } names[] = {
        {"POLLACT", "results", "Live Results"},
        {"POLLACT", "spinup", "Spinup Button"},
        {"ATTENDANCEACT", "location", "Toggle Location"},
        {"POLLING", "Start", "Start Button"},
    };
    for (const auto &c : names)
        EXPECT_EQ(EventButtonsProbe::createAccessibleName(QLatin1String(c.group), QLatin1String(c.name)),
                  QString::fromUtf8(c.expected));

    // A real tooltip is added to the table's description after a dash.
    EXPECT_EQ(EventButtonsProbe::createAccessibleDescription("POLLING", "close", "tip"),
              QStringLiteral("Return to the main toolbar - tip"));
    // The TOOLTIP_EMPTY marker counts as no tooltip, so nothing is added. The made-up description
    // names the polling session for the POLLING group, while POLLACT below gets the bare sentence.
    EXPECT_EQ(EventButtonsProbe::createAccessibleDescription("POLLING", "spinup", "TOOLTIP_EMPTY"),
              QStringLiteral("Activate spinup function for the polling session"));
    EXPECT_EQ(EventButtonsProbe::createAccessibleDescription("POLLACT", "spinup", QString()),
              QStringLiteral("Activate spinup function"));
}

// ---- Action-button dispatch

TEST_F(EventToolbarButtons, StopEndsOnlyAConfirmedPollThatTheCountdownHasNotStopped)
{
    // The first case meets all the conditions, and each of the others breaks exactly one: the
    // countdown has stopped the poll already, the start is not confirmed, or the mode is wrong.
    const struct
    {
        IMainToolbarWindow::MODE_t mode;
        bool countdownStopped;
        bool confirmed;
        bool stops;
    } cases[] = {
        {IMainToolbarWindow::MODE_POLLACT, false, true, true},
        {IMainToolbarWindow::MODE_POLLACT, true, true, false},
        {IMainToolbarWindow::MODE_POLLACT, false, false, false},
        {IMainToolbarWindow::MODE_POLLING, false, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " countdown " << c.countdownStopped << " confirmed "
                                        << c.confirmed);
        toolbar->calls.clear();
        toolbar->m_displayMode = c.mode;
        toolbar->m_isCountdownTimerTriggeredStop = c.countdownStopped;
        // Reset in every round because a successful stop sets it, and the first case would
        // otherwise leak into the rest.
        toolbar->m_isButtonTriggeredStop = false;
        toolbar->m_pollStartConfirmed = c.confirmed;
        // A new, enabled start button for every case, so that a disabled one afterwards is the
        // work of this stop.
        clsSvgActionButton *start = addButton(QStringLiteral("POLLING.start"));
        start->setEnabled(true);
        LogCapture log;

        toolbar->handleActionButton(QStringLiteral("stop"));

        EXPECT_EQ(toolbar->m_isButtonTriggeredStop, c.stops);
        EXPECT_EQ(start->isEnabled(), !c.stops);
        // The row changes once the cloud has stopped the question.
        EXPECT_EQ(toolbar->calls, c.stops ? QStringList({"endPolling"}) : QStringList());
        // Only the wrong mode is reported as an invalid action. A stop turned down for the
        // countdown or the missing confirmation does not log that message.
        EXPECT_EQ(log.anyContains(QStringLiteral("Invalid action")), c.mode == IMainToolbarWindow::MODE_POLLING);
    }
}

// The capture chooser's answers at a poll start are the capturechoice
// suite's, which has two screens to choose from.
TEST_F(EventToolbarButtons, StartBeginsAPollOrAQuizByMode)
{
    toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLING;
    clsSvgActionButton *stop = addButton(QStringLiteral("POLLACT.stop"));
    // Enabled first, so the check below proves that starting a poll disables the stop button.
    stop->setEnabled(true);

    toolbar->handleActionButton(QStringLiteral("start"));
    // The order matters: the previous question is closed before the new session starts.
    EXPECT_EQ(toolbar->calls, QStringList({"closePrevious", "startSession"}));
    EXPECT_FALSE(stop->isEnabled());

    toolbar->calls.clear();
    toolbar->m_displayMode = IMainToolbarWindow::MODE_QUIZZING;
    toolbar->handleActionButton(QStringLiteral("start"));
    // The quiz branch starts a quiz that is not resumed, and does not close a previous question as
    // the poll branch does.
    EXPECT_EQ(toolbar->calls, QStringList({"startQuiz 0"}));

    toolbar->calls.clear();
    toolbar->m_displayMode = IMainToolbarWindow::MODE_MAIN;
    LogCapture log;
    toolbar->handleActionButton(QStringLiteral("start"));
    EXPECT_TRUE(toolbar->calls.isEmpty());
    EXPECT_TRUE(log.anyContains(QStringLiteral("Invalid action")));
}

TEST_F(EventToolbarButtons, ActionNamesReachTheirHandlersByMode)
{
    using M = IMainToolbarWindow::MODE_t;
    // The same action can lead elsewhere by mode. "results" passes quiz 0 in polling and 1 in an
    // open quiz, and "spinup" adds 30 seconds in a running poll but does nothing in polling mode.
    // An empty list means that no recorder was reached.
    const struct
    {
        M mode;
        const char *action;
        QStringList expected;
    } cases[] = {
        {M::MODE_POLLACT, "spinup", {"adjust 30"}},
        {M::MODE_QUIZOPEN, "spindown", {"adjust -30"}},
        {M::MODE_POLLING, "spinup", {}},
        {M::MODE_POLLING, "close", {"mode 0"}},
        {M::MODE_POLLACT, "collapse", {"mode 8"}},
        {M::MODE_MAIN, "join", {"main 0"}},
        {M::MODE_MAIN, "polling", {"main 1", "placement"}},
        {M::MODE_MAIN, "tools", {"main 2"}},
        {M::MODE_MAIN, "exit", {"main 3"}},
        {M::MODE_MAIN, "quizzing", {"placement"}},
        {M::MODE_MAIN, "more", {}},
        {M::MODE_POLLING, "results", {"results 1 -1 0"}},
        {M::MODE_QUIZOPEN, "results", {"results 1 -1 1"}},
        {M::MODE_ATTENDANCEACT, "roster", {"participants 1 -1"}},
        {M::MODE_ATTENDANCEACT, "location", {}},
        {M::MODE_MAIN, "bogus", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.action);
        toolbar->calls.clear();
        // Set in every round, because "close" and "collapse" change the mode through the recorder
        // and the next case must not inherit it.
        toolbar->m_displayMode = c.mode;
        toolbar->handleActionButton(QLatin1String(c.action));
        EXPECT_EQ(toolbar->calls, c.expected);
    }
}

TEST_F(EventToolbarButtons, RosterAndLocationFollowTheCourseAttendanceSettings)
{
    // With course attendance on, "roster" opens the roster window. In the table above, where it is
    // left unset, the same action opens the participants window.
    toolbar->m_courseAttendanceEnabled = true;
    toolbar->handleActionButton(QStringLiteral("roster"));
    // The coordinates are filled in before "location" is sent; the table above sends it without
    // them and without course attendance, and nothing is called.
    toolbar->m_courseAttendanceGeolocation.insert(QStringLiteral("lat"), 1.0);
    // Suspended gives "location 0 -1", and lifting the suspension gives "location 1 -1". Both
    // directions are tried so that a fixed value could not pass.
    toolbar->m_locationAttendanceSuspended = true;
    toolbar->handleActionButton(QStringLiteral("location"));
    toolbar->m_locationAttendanceSuspended = false;
    toolbar->handleActionButton(QStringLiteral("location"));
    // The requirement is passed on as the negation of its suspension.
    EXPECT_EQ(toolbar->calls, QStringList({"roster 1 -1", "location 0 -1", "location 1 -1"}));
}

} // namespace
