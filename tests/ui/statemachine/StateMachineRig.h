#pragma once
// The application state machine with everything it reaches: a real action
// table, controller, base event adapter, no-connection and update windows, two
// recording toolbars, and the main window stand-in of StateMachineTestWindow.h.
// A test file that includes it ends with #include "moc_StateMachineTestWindow.cpp".

#include "checkforupdate/NoConnection.h"
#include "checkforupdate/UpdaterGUI.h"
#include "config/AppSettings.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "implementations/BaseManagementEventsQt.h"
#include "implementations/Controller.h"
#include "implementations/ISendKeys.h"
#include "ui/statemachine/StateMachine.h"

#include "StateMachineTestWindow.h"

#include "support/FakeController.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QAbstractState>
#include <QAction>
#include <QStateMachine>
#include <QStringList>

#include <memory>

// Counts the slide keys the machine's states post.
class StateMachineRecordingKeys : public ISendKeys
{
public:
    void sendPageUp() override { ++pageUp; }
    void sendPageDown() override { ++pageDown; }
    int pageUp = 0;
    int pageDown = 0;
};

class StateMachineRig : public ::testing::Test
{
protected:
    void TearDown() override
    {
        machine.reset();
        // Widgets shown by the states go before the objects they point at.
        noConnection.hide();
        updater.hide();
    }

    // Builds and starts the machine; with toolbars unless told otherwise.
    void build(bool withToolbars = true)
    {
        if (withToolbars) {
            window.m_mainToolbar = &classToolbar;
            window.m_eventToolbar = &eventToolbar;
        }
        window.m_controller = &fakeController;
        machine = std::make_unique<StateMachine>(&quitRecorder, &actions, &controller, &adapter, nullptr, &noConnection,
                                                 &updater, &window, &keys, nullptr, &variables, &appSettings);
    }

    // Builds, starts and waits for the ordinary start to settle.
    void buildAndSettle()
    {
        build();
        ASSERT_TRUE(waitUntil([&] { return active("mainWinShownState"); }));
    }

    bool active(const char *name) const
    {
        const auto states = machine->engine()->configuration();
        for (QAbstractState *state : states) {
            if (state->objectName() == QLatin1String(name))
                return true;
        }
        return false;
    }
    bool becomes(const char *name)
    {
        return waitUntil([&] { return active(name); });
    }

    QAction *action(int index) { return actions.actionList.value(index); }

    // Base found and connected; the machine rests in idle.
    void connectBase()
    {
        emit controller.oneBaseFound();
        ASSERT_TRUE(becomes("connectingBaseState"));
        emit controller.oneBaseConnected();
        ASSERT_TRUE(becomes("idleState"));
    }

    QuorixVariables variables;
    ActionList actions{&variables};
    Controller controller{&actions};
    FakeController fakeController;
    BaseManagementEventsQt adapter;
    StateMachineRecordingKeys keys;
    AppSettings appSettings{QStringLiteral("quorix"), QStringLiteral("statemachine-test")};
    StateMachineTestWindow window;
    NoConnection noConnection{nullptr, nullptr};
    UpdaterGUI updater{&window, nullptr, nullptr, nullptr, &variables, &actions, &appSettings};
    TestToolbar classToolbar;
    TestToolbar eventToolbar;
    StateMachineQuitRecorder quitRecorder;
    std::unique_ptr<StateMachine> machine;
};
