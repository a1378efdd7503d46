// State classes of the application state machine on their own, each in a
// small machine of the test's making.

#include "config/QuorixVariables.h"
#include "ui/statemachine/StateEKeyAddSecondsToTimer.h"
#include "ui/statemachine/StateStandby.h"
#include "ui/statemachine/StateToolBarShown.h"
#include "ui/statemachine/StateUpdater.h"

#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QSignalTransition>
#include <QStateMachine>
#include <QTimer>

namespace {

// Each mode gets a machine and a state of its own, so both signal counts start at zero.
TEST(StateStandbyEntry, OnlyModeOneTakesTheAutomaticTransition)
{
    for (const unsigned int mode : {0u, 1u, 2u}) {
        SCOPED_TRACE(mode);
        QStateMachine machine;
        auto *standby = new StateStandby;
        standby->setMode(mode);
        // The machine takes ownership of the added state, so the bare new needs no matching
        // delete.
        machine.addState(standby);
        machine.setInitialState(standby);
        QSignalSpy automatic(standby, &StateStandby::autoTransition);
        QSignalSpy normal(standby, &StateStandby::normalTransition);
        machine.start();
        // Waiting for either signal lets a wrong choice end the wait and show up in the counts
        // below instead of as a time-out.
        ASSERT_TRUE(waitUntil([&] { return automatic.count() + normal.count() > 0; }));
        // One more pass through the event loop lets a second, unwanted signal arrive before the
        // exact counts are compared.
        QCoreApplication::processEvents();
        EXPECT_EQ(automatic.count(), mode == 1 ? 1 : 0);
        EXPECT_EQ(normal.count(), mode == 1 ? 0 : 1);
    }
}

TEST(StateEKeyAddSecondsTransitions, PropertiesAddAndRemoveTheRegisteredTransitionsOnce)
{
    // The timers are never started; they only serve as the senders that the signal transitions
    // need. Being declared before the state, they also outlive it.
    QTimer pollingStopped;
    QTimer chartShown;
    StateEKeyAddSecondsToTimer state(nullptr, nullptr);
    LogCapture log;

    // Nothing registered yet: no effect, the flag stays false.
    state.setProperty("transitionOnChartShownAdded", true);
    EXPECT_FALSE(state.isOnChartShownTransitionSet());
    EXPECT_TRUE(state.transitions().isEmpty());

    auto *onStopped = new QSignalTransition(&pollingStopped, &QTimer::timeout);
    auto *onShown = new QSignalTransition(&chartShown, &QTimer::timeout);
    state.registerSpecificTransition(onStopped, onShown);
    state.setProperty("transitionOnChartShownAdded", true);
    state.setProperty("transitionOnChartShownAdded", true);
    // Registering alone adds nothing: onStopped is registered too, yet the list holds only
    // onShown. Setting the property to true twice still leaves one entry.
    EXPECT_EQ(state.transitions(), QList<QAbstractTransition *>{onShown});
    state.setProperty("transitionOnPollingVotesStoppedAdded", true);
    EXPECT_EQ(state.transitions().size(), 2);

    state.setOnChartShownTransition(false);
    EXPECT_EQ(state.transitions(), QList<QAbstractTransition *>{onStopped});
    EXPECT_FALSE(state.property("transitionOnChartShownAdded").toBool());
    // The exact list also shows that neither the attempt before registration nor the repeated true
    // logged another "Adding" line.
    EXPECT_EQ(log.lines().filter("connectEkeyToSelectAnswerOnChartShownTransition"),
              QStringList({"Adding connectEkeyToSelectAnswerOnChartShownTransition",
                           "Removing connectEkeyToSelectAnswerOnChartShownTransition"}));
    // Removed, the transition is no longer the state's child.
    EXPECT_EQ(onShown->parent(), nullptr);
    // Removing a transition hands its ownership back to the caller. onStopped is still in the
    // state and is deleted with it.
    delete onShown;
}

TEST(StateToolBarShownExit, EachExitAsksOnceForTheChartToClose)
{
    QStateMachine machine;
    QTimer toggle;
    auto *toolbar = new StateToolBarShown(nullptr, nullptr, nullptr);
    auto *other = new QState;
    machine.addState(toolbar);
    machine.addState(other);
    machine.setInitialState(toolbar);
    toolbar->addTransition(&toggle, &QTimer::timeout, other);
    other->addTransition(&toggle, &QTimer::timeout, toolbar);
    QSignalSpy closeChart(toolbar, &StateToolBarShown::closeChartRequest);
    QSignalSpy entered(toolbar, &QState::entered);
    machine.start();
    // The toggle transition is live only once the toolbar state has been entered; an emission
    // before that would be lost.
    ASSERT_TRUE(waitUntil([&] { return entered.count() == 1; }));

    for (int round = 1; round <= 2; ++round) {
        // The signal's parameter has a private type that cannot be named here, so the braces
        // construct it.
        emit toggle.timeout({});
        ASSERT_TRUE(waitUntil([&] { return machine.configuration().contains(other); }));
        EXPECT_EQ(closeChart.count(), round);
        emit toggle.timeout({});
        ASSERT_TRUE(waitUntil([&] { return entered.count() == round + 1; }));
        // Re-entering the toolbar state must not ask again, so over the two rounds the count reads
        // 1, 1, 2, 2.
        EXPECT_EQ(closeChart.count(), round);
    }
}

TEST(StateUpdaterDescriptor, WithoutAHostTheLoggedAddressHasOnlyPathFileAndQuery)
{
    QuorixVariables variables;
    // The capture is in place before the state is built, so the line is caught whether the
    // constructor or descriptorUrl() logs it.
    LogCapture log;
    StateUpdater state(nullptr, nullptr, nullptr, &variables, nullptr, nullptr);
    EXPECT_EQ(state.descriptorUrl(), "/quorix/PROD/quorix-cloud-PROD-17.xml?OS=mac");
    EXPECT_TRUE(log.has("Will query for /quorix/PROD/quorix-cloud-PROD-17.xml?OS=mac"))
        << log.lines().join('\n').toStdString();
}

} // namespace
