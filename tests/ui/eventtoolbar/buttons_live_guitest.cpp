// The event toolbar's live counts, countdown time-out and action buttons,
// run through a toolbar whose layout the shared layout build made: the count
// labels, the countdown widgets and the action buttons are the ones the
// toolbar shows.

#include "ui/toolbar/EventToolbar.h"

#include "api/clsQuestionTypes.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

// An event toolbar that runs with null for all its constructor arguments. It builds its layout in
// its constructor, records stop requests instead of carrying them out, and makes the inherited
// slots, flags and widgets the tests need public through the using declarations. Tests set state
// through those members, call a slot or emit a widget's signal, and read the result back from the
// same members.
class EventButtonsLiveToolbar : public EventToolbar
{
public:
    EventButtonsLiveToolbar()
        : EventToolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        // Set before the layout call below, so the build finds a theme manager, a frame rate and a
        // size. The toolbar is the theme manager's parent and deletes it.
        m_themeManager = new clsVellThemeManager(this);
        m_animationFramesPerSecond = 25;
        resize(370, 60);
        // Called from this constructor's body, where virtual calls already reach this class's
        // overrides; during the base constructor, featureFlagSupportForMainTools below would not
        // be used.
        handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(true);
    }

    // With the tools button, so the row has all four main buttons.
    bool featureFlagSupportForMainTools() override { return true; }
    // Takes the place of the real stop: the delay is recorded and nothing else happens.
    void handleStopSession(int stopDelay) override { stops << stopDelay; }

    // Keys are the mode group and the button name joined by a dot, such as POLLING.start. An
    // unknown key gives null and adds no entry.
    clsSvgActionButton *button(const QString &key) const { return m_actionButtons.value(key, nullptr); }

    QList<int> stops;

    using EventToolbar::handleActionButton;
    using EventToolbar::handlePollQuestionStartConfirmation;
    using EventToolbar::m_actionButtons;
    using EventToolbar::m_displayMode;
    using EventToolbar::m_isButtonTriggeredStop;
    using EventToolbar::m_isCountdownTimerTriggeredStop;
    using EventToolbar::m_largeFontSize;
    using EventToolbar::m_mainButton;
    using EventToolbar::m_pollCountdownWidget;
    using EventToolbar::m_pollStartConfirmed;
    using EventToolbar::m_quizCountdownWidget;
    using EventToolbar::m_respondentCountLabel;
    using EventToolbar::m_submitQuizMap;
    using EventToolbar::m_submittedCountLabel;
    using EventToolbar::m_submittedQuizCount;
    using EventToolbar::m_svgButtonEvent;
    using EventToolbar::m_svgButtonWindow;
};

// deleteLater takes effect when its event is delivered, and the tests do not return to an event
// loop between steps. A null receiver delivers the pending deletions of every object, not just the
// toolbar's.
void eventButtonsLiveFlushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Follows the focus chain past widgets that do not take focus by Tab, judging by focus policy
// alone and not by whether they are visible or enabled. The chain is a ring, so when there is no
// other tab stop the walk ends at the widget it began with.
QWidget *eventButtonsLiveNextTabStop(QWidget *widget)
{
    QWidget *next = widget->nextInFocusChain();
    while (next && next != widget && !(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

class EventButtonsLive : public ::testing::Test
{
protected:
    // The accessibility flag is global to the process and one test turns it on, so it is cleared
    // before the toolbar is built as well as afterwards. A failed assert here keeps the test body
    // from running with a null label or countdown.
    void SetUp() override
    {
        globalAccessibility = false;
        toolbar = std::make_unique<EventButtonsLiveToolbar>();
        ASSERT_NE(toolbar->m_respondentCountLabel, nullptr);
        ASSERT_NE(toolbar->m_submittedCountLabel, nullptr);
        ASSERT_NE(toolbar->m_pollCountdownWidget, nullptr);
    }
    void TearDown() override
    {
        globalAccessibility = false;
        // Destroyed before the flush, so deletions posted by the destructor are carried out too
        // and do not reach the next test.
        toolbar.reset();
        eventButtonsLiveFlushDeletes();
    }

    // The text a count label shows for a value, at the toolbar's font size.
    QString countText(const QString &value) const
    {
        // Gives just the end of the label's rich text, from the font size on, so callers compare
        // with endsWith and leave the markup before it open.
        return QStringLiteral("font-size:%1pt;'>%2</span>").arg(toolbar->m_largeFontSize).arg(value);
    }

    std::unique_ptr<EventButtonsLiveToolbar> toolbar;
};

// ---- Live counts

TEST_F(EventButtonsLive, CountsReachTheirLabels)
{
    using QT = clsQuestionTypes;
    EventButtonsLiveToolbar *t = toolbar.get();
    const QMap<QString, int> noAnswers;
    // clang-format off
    const struct
    {
        const char *name;
        std::function<void()> act;
        QLabel *label;
        const char *shown; // null: the label keeps what it showed
    } cases[] = {
        {"respondents", [&] { t->handleRespondentCountChanged(12, QT::POLL_QUESTION_MC, {}, noAnswers, noAnswers); },
         t->m_respondentCountLabel, "12"},
        // Without a course session no group is present.
        {"group respondents", [&] { t->handleRespondentCountChanged(5, QT::POLL_QUESTION_GROUP_MC, {}, noAnswers, noAnswers); },
         t->m_respondentCountLabel, "5/0"},
        {"reset", [&] { t->handleRespondentCountReset(QT::POLL_QUESTION_MC); }, t->m_respondentCountLabel, "0"},
        {"groups present", [&] { t->handlePresentGroupsCountChanged(7, 3, QT::POLL_QUESTION_GROUP_MC); },
         t->m_respondentCountLabel, "3/7"},
        {"groups for a plain question", [&] { t->handlePresentGroupsCountChanged(9, 4, QT::POLL_QUESTION_MC); },
         t->m_respondentCountLabel, nullptr},
        {"respondent changed", [&] { t->handleRespondentChanged(8, QT::POLL_QUESTION_MC, {}, noAnswers, noAnswers); },
         t->m_respondentCountLabel, nullptr},
        {"submitted map", [&] { t->handleSubmitQuizMap({{"s1", "done"}, {"s2", "done"}}, 2); }, t->m_submittedCountLabel,
         "2"},
        {"submitted map below one", [&] { t->handleSubmitQuizMap({{"s3", "done"}}, -1); }, t->m_submittedCountLabel,
         "0"},
        {"submitted count", [&] { t->handleSubmitQuizCount(4); }, t->m_submittedCountLabel, "4"},
        {"submitted count zero", [&] { t->handleSubmitQuizCount(0); }, t->m_submittedCountLabel, "0"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one toolbar and run in order, so a null row must keep what the previous
        // row left: once "groups present" shows 3/7, the two rows after it must still show 3/7.
        const QString before = c.label->text();
        c.act();
        if (c.shown)
            EXPECT_TRUE(c.label->text().endsWith(countText(QLatin1String(c.shown)))) << c.label->text().toStdString();
        else
            EXPECT_EQ(c.label->text(), before);
    }
    // The map is kept even when its total shows as 0; the count only by its own slot.
    EXPECT_EQ(t->m_submitQuizMap, (QMap<QString, QString>{{"s3", "done"}}));
    EXPECT_EQ(t->m_submittedQuizCount, 0);
}

TEST_F(EventButtonsLive, CountsWithoutTheirLabelsAreDroppedWithAWarning)
{
    // Deleting a child takes it out of its parent, so the toolbar will not delete it again, but
    // the plain member pointer keeps the old address. It has to be nulled for the slots to see
    // that the label is gone.
    delete toolbar->m_respondentCountLabel;
    toolbar->m_respondentCountLabel = nullptr;
    delete toolbar->m_submittedCountLabel;
    toolbar->m_submittedCountLabel = nullptr;
    LogCapture log;
    toolbar->handleRespondentCountReset(clsQuestionTypes::POLL_QUESTION_MC);
    toolbar->handleSubmitQuizMap({{"s1", "done"}}, 1);
    toolbar->handleSubmitQuizCount(3);
    EXPECT_TRUE(log.anyContains(QStringLiteral("null label, ignoring")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("null label, ignoring submitted count")));
    // The whole update is dropped: without a label neither the map nor the count of 3 is stored.
    EXPECT_TRUE(toolbar->m_submitQuizMap.isEmpty());
    EXPECT_EQ(toolbar->m_submittedQuizCount, 0);
}

// ---- Countdown

TEST_F(EventButtonsLive, TheCountdownTimeoutStopsOnlyAConfirmedPollTheButtonHasNotStopped)
{
    // A time-out stops the poll when the start is confirmed and the stop button has not acted,
    // which holds for the first row alone. The second row fails on the button flag, the last two
    // on the confirmation; the last one also sends its signal from the quiz countdown.
    const struct
    {
        const char *name;
        bool quizCountdown;
        bool buttonStopped;
        bool confirmed;
        bool stops;
    } cases[] = {
        {"confirmed poll", false, false, true, true},
        {"stopped by the button", false, true, true, false},
        {"start not confirmed", false, false, false, false},
        {"quiz countdown without a poll", true, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // One toolbar serves all rows, and the first row leaves a recorded stop, a set flag and a
        // disabled start button, so each is put back here.
        toolbar->stops.clear();
        toolbar->m_isCountdownTimerTriggeredStop = false;
        toolbar->m_isButtonTriggeredStop = c.buttonStopped;
        toolbar->m_pollStartConfirmed = c.confirmed;
        clsSvgActionButton *start = toolbar->button(QStringLiteral("POLLING.start"));
        ASSERT_NE(start, nullptr);
        start->setEnabled(true);
        clsVellCountdownWidget *poll = toolbar->m_pollCountdownWidget;
        poll->setCountdown(true, 60);
        // Ticking first, so that the pause caused by an ignored time-out can be seen.
        poll->startTimer();
        ASSERT_TRUE(poll->isTicking());

        clsVellCountdownWidget *source = c.quizCountdown ? toolbar->m_quizCountdownWidget : poll;
        ASSERT_NE(source, nullptr);
        // Sends the time-out signal directly instead of waiting out the 60 seconds.
        emit source->on_countdownTimeout();

        EXPECT_EQ(toolbar->stops, c.stops ? QList<int>{3000} : QList<int>{});
        EXPECT_EQ(toolbar->m_isCountdownTimerTriggeredStop, c.stops);
        EXPECT_EQ(start->isEnabled(), !c.stops);
        // Ignored time-outs pause the poll countdown.
        EXPECT_EQ(poll->isTicking(), c.stops);
        // An accepted time-out leaves the countdown ticking here, so it is paused before the next
        // row.
        poll->pauseTimer();
    }
}

// The start confirmation the cloud sends is what lets either stop act.
TEST_F(EventButtonsLive, AfterTheCloudConfirmsThePollTheStopButtonOrTheCountdownEndsIt)
{
    toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLACT;
    toolbar->handlePollQuestionStartConfirmation(true);
    QSignalSpy stopRequests(toolbar.get(), &IMainToolbarWindow::on_StopPolling);
    toolbar->handleActionButton(QStringLiteral("stop"));
    EXPECT_EQ(stopRequests.count(), 1);
    // While set, this flag makes a time-out be ignored, so it is cleared below before the second
    // poll.
    EXPECT_TRUE(toolbar->m_isButtonTriggeredStop);

    // A fresh poll, this time timed out.
    toolbar->m_isButtonTriggeredStop = false;
    toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLACT;
    toolbar->handlePollQuestionStartConfirmation(true);
    emit toolbar->m_pollCountdownWidget->on_countdownTimeout();
    EXPECT_EQ(toolbar->stops, QList<int>{3000});
    EXPECT_TRUE(toolbar->m_isCountdownTimerTriggeredStop);
    toolbar->m_pollCountdownWidget->pauseTimer();
}

TEST_F(EventButtonsLive, SpinButtonsShowOnlyWhileARunningPollCountsDown)
{
    using M = IMainToolbarWindow::MODE_t;
    // The spin buttons need both a running poll and a countdown; each of the other rows takes one
    // of the two away. The group is the first part of the button key, giving POLLACT.spinup or
    // QUIZOPEN.spinup.
    const struct
    {
        M mode;
        bool countdown;
        const char *group;
        bool shown;
    } cases[] = {
        {M::MODE_POLLACT, true, "POLLACT", true},
        {M::MODE_POLLACT, false, "POLLACT", false},
        {M::MODE_QUIZOPEN, true, "QUIZOPEN", false},
    };
    // A button hides only on a toolbar that shows.
    toolbar->show();
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.group << " countdown " << c.countdown);
        toolbar->m_pollCountdownWidget->setCountdown(c.countdown, 60);
        toolbar->m_displayMode = c.mode;
        for (const char *name : {"spinup", "spindown"}) {
            clsSvgActionButton *spin =
                toolbar->button(QStringLiteral("%1.%2").arg(QLatin1String(c.group), QLatin1String(name)));
            ASSERT_NE(spin, nullptr);
            // Starts from the opposite visibility and disabled, so a setSpinnerVisibility that
            // does nothing fails: the shown row has to show and enable the buttons, the others
            // have to hide them and leave them disabled.
            spin->setVisible(!c.shown);
            spin->setEnabled(false);
        }
        toolbar->setSpinnerVisibility();
        for (const char *name : {"spinup", "spindown"}) {
            clsSvgActionButton *spin =
                toolbar->button(QStringLiteral("%1.%2").arg(QLatin1String(c.group), QLatin1String(name)));
            EXPECT_EQ(spin->isVisible(), c.shown) << name;
            EXPECT_EQ(spin->isEnabled(), c.shown) << name;
        }
    }
}

TEST_F(EventButtonsLive, TheSpinButtonsMoveARunningCountdownOnly)
{
    toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLACT;
    clsVellCountdownWidget *poll = toolbar->m_pollCountdownWidget;
    // A clock that stands still: the end time moves by the spin alone.
    constexpr qint64 kNow = 1700000000000;
    // Set before startTimer, so the end time is worked out from this clock. Times are in
    // milliseconds, so 60 seconds put the end at kNow + 60000.
    poll->setClock([] { return kNow; });
    poll->setCountdown(true, 60);
    poll->startTimer();
    poll->pauseTimer();
    toolbar->handleActionButton(QStringLiteral("spinup"));
    // One spin is 30 seconds: 60000 + 30000 gives 90000, and the spin down takes it back to 60000.
    EXPECT_EQ(poll->endTime(), kNow + 90000);
    toolbar->handleActionButton(QStringLiteral("spindown"));
    EXPECT_EQ(poll->endTime(), kNow + 60000);
    poll->pauseTimer();

    // Counting up, or in a quiz, the spin changes nothing.
    poll->setCountdown(false, 60);
    LogCapture countingUp;
    toolbar->handleActionButton(QStringLiteral("spinup"));
    EXPECT_TRUE(countingUp.anyContains(QStringLiteral("adjustCountdownRemaining: not in countdown mode")));

    // Set up anew after the counting-up part, so the end time is again kNow + 60000 and an
    // unwanted spin up would show as 90000.
    poll->setCountdown(true, 60);
    poll->startTimer();
    poll->pauseTimer();
    toolbar->m_displayMode = IMainToolbarWindow::MODE_QUIZOPEN;
    LogCapture quiz;
    toolbar->handleActionButton(QStringLiteral("spinup"));
    EXPECT_EQ(poll->endTime(), kNow + 60000);
    EXPECT_TRUE(quiz.anyContains(QStringLiteral("adjustCountdownRemaining: cannot apply")));
}

// ---- Action buttons

TEST_F(EventButtonsLive, AnAddedButtonIsHiddenPlacedAndWiredToTheDispatchAndGoesWhenDeleted)
{
    for (bool accessible : {false, true}) {
        SCOPED_TRACE(accessible ? "accessibility on" : "accessibility off");
        globalAccessibility = accessible;
        // With accessibility on, added buttons get this window as their parent. It is made here if
        // the build, which ran with accessibility off, left it null, and the toolbar owns it.
        if (accessible && !toolbar->m_svgButtonWindow)
            toolbar->m_svgButtonWindow = new clsVellSvgButtonToolbar(toolbar.get());
        const QString key = QStringLiteral("EXTRA.probe");
        const int registered = toolbar->m_actionButtons.size();
        toolbar->addActionButton(QStringLiteral("EXTRA"), QStringLiteral("probe"), QString(), QString(), QString(),
                                 QRect(200, 6, 44, 48), Qt::transparent, Qt::transparent, QString());
        // A QPointer turns null when the button is destroyed, which is how the replacement and the
        // deletion are seen below.
        QPointer<clsSvgActionButton> first = toolbar->button(key);
        ASSERT_FALSE(first.isNull());
        EXPECT_EQ(toolbar->m_actionButtons.size(), registered + 1);
        // isHidden tells of the button's own state; isVisible would be false in any case, since
        // this test does not show the toolbar.
        EXPECT_TRUE(first->isHidden());
        EXPECT_EQ(first->geometry(), QRect(200, 6, 44, 48));
        QWidget *expectedParent = accessible ? static_cast<QWidget *>(toolbar->m_svgButtonWindow) : toolbar.get();
        EXPECT_EQ(first->parentWidget(), expectedParent);

        // Its press reaches the toolbar's dispatch, which knows no "probe".
        first->show();
        LogCapture log;
        emit first->on_buttonPressed(QStringLiteral("probe"));
        EXPECT_TRUE(log.anyContains(QStringLiteral("Ignoring unknown action btn")));

        // Adding under the same key replaces the button.
        toolbar->addActionButton(QStringLiteral("EXTRA"), QStringLiteral("probe"), QString(), QString(), QString(),
                                 QRect(250, 6, 44, 48), Qt::transparent, Qt::transparent, QString());
        eventButtonsLiveFlushDeletes();
        EXPECT_TRUE(first.isNull());
        QPointer<clsSvgActionButton> second = toolbar->button(key);
        ASSERT_FALSE(second.isNull());
        EXPECT_EQ(second->geometry(), QRect(250, 6, 44, 48));
        // Same total as after the first add: the key was reused, not added twice.
        EXPECT_EQ(toolbar->m_actionButtons.size(), registered + 1);

        toolbar->deleteActionButton(QStringLiteral("EXTRA"), QStringLiteral("missing"));
        EXPECT_EQ(toolbar->m_actionButtons.size(), registered + 1);
        toolbar->deleteActionButton(QStringLiteral("EXTRA"), QStringLiteral("probe"));
        eventButtonsLiveFlushDeletes();
        EXPECT_TRUE(second.isNull());
        EXPECT_FALSE(toolbar->m_actionButtons.contains(key));
    }
}

TEST_F(EventButtonsLive, OneButtonIsShownEnabledOrHiddenByKey)
{
    toolbar->show();
    clsSvgActionButton *results = toolbar->button(QStringLiteral("POLLING.results"));
    ASSERT_NE(results, nullptr);
    // Disabled first, because showing a button by key must enable it as well.
    results->setEnabled(false);
    toolbar->setButtonVisibility(QStringLiteral("POLLING.results"), true);
    EXPECT_TRUE(results->isVisible());
    EXPECT_TRUE(results->isEnabled());
    toolbar->setButtonVisibility(QStringLiteral("POLLING.results"), false);
    EXPECT_FALSE(results->isVisible());

    LogCapture log;
    toolbar->setButtonVisibility(QStringLiteral("POLLING.nothing"), true);
    EXPECT_TRUE(log.anyContains(QStringLiteral("setButtonVisibility not found:")));
    // The lookup must not insert a null entry for an unknown key, as a non-const operator[] would.
    EXPECT_FALSE(toolbar->m_actionButtons.contains(QStringLiteral("POLLING.nothing")));
}

TEST_F(EventButtonsLive, AllButtonsAreEnabledAndDisabledTogether)
{
    // Disabling comes first, so the enable round starts with all these buttons disabled and has a
    // change to make.
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled ? "enable" : "disable");
        toolbar->setEnabledAllButtons(enabled);
        for (int i = 0; i < EventToolbar::EVENT_BUTTON_COUNT; ++i) {
            ASSERT_NE(toolbar->m_svgButtonEvent[i], nullptr);
            EXPECT_EQ(toolbar->m_svgButtonEvent[i]->isButtonEnabled(), enabled) << i;
        }
        // An empty table would let the loop below pass without checking anything.
        ASSERT_FALSE(toolbar->m_actionButtons.isEmpty());
        for (auto it = toolbar->m_actionButtons.cbegin(); it != toolbar->m_actionButtons.cend(); ++it)
            EXPECT_EQ(it.value()->isEnabled(), enabled) << it.key().toStdString();
    }
}

// ---- The main buttons as the layout build leaves them

TEST_F(EventButtonsLive, TheLayoutBuildAnnouncesTheMainButtonsAndChainsThemForTab)
{
    // The rows are in tab order, from the round button on: each button must be the next tab stop
    // after the one in the row above. Where Tab goes from the last row is not checked.
    const struct
    {
        int index; // -1: the round main button
        const char *name;
        const char *description;
    } cases[] = {
        {-1, "Main Duruv", "Expand or collapse the toolbar"},
        {0, "Join QR", "Show Join QR code"},
        {1, "Poll", "Enter polling mode"},
        {2, "Tools", "Access additional tools"},
        {3, "End Class", "End the class session"},
    };
    QWidget *previous = nullptr;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *button = c.index < 0 ? static_cast<QWidget *>(toolbar->m_mainButton)
                                      : static_cast<QWidget *>(toolbar->m_svgButtonEvent[c.index]);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->accessibleName(), QString::fromUtf8(c.name));
        EXPECT_EQ(button->accessibleDescription(), QString::fromUtf8(c.description));
        if (previous) {
            EXPECT_EQ(eventButtonsLiveNextTabStop(previous), button);
        }
        previous = button;
    }
}

} // namespace
