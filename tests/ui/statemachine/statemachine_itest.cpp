// The application state machine following a real base: the controller with
// the USB stack's base interface over the simulated base station.

#include "StateMachineRig.h"

#include "QuorixUSB/Implementations/quorixapi.h"
#include "QuorixUSB/Implementations/settingsapi.h"
#include "implementations/QuorixHID.h"

#include "support/basesim/BaseSim.h"

#include <QGuiApplication>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using StateMachineOnBase = StateMachineRig;

TEST_F(StateMachineOnBase, FollowsTheBaseFromPlugInThroughAFrequencyScanToUnplug)
{
    basesim::BaseSim sim(basesim::BaseKind::Gen1Hid);
    SettingsAPI settings;
    BaseManagementEventsQt baseEvents;
    auto api = std::make_unique<QuorixAPI>(&baseEvents, &settings);
    auto base = std::make_unique<QuorixHID>(api.get(), &baseEvents, &baseEvents, nullptr);
    controller.addBaseInterface(base.get());

    // As the main window wires it: the base is logged in once the machine runs.
    build();
    QObject::connect(machine->engine(), &QStateMachine::started, &controller, &Controller::openConnections,
                     Qt::QueuedConnection);
    ASSERT_TRUE(becomes("searchingBaseState"));
    sim.setFirmware(1, 2, 3, 4);
    sim.install();
    ASSERT_TRUE(becomes("idleState"));
    EXPECT_EQ(window.scanStatuses, (QList<unsigned int>{0, 1, 3}));

    controller.updateFrequencySettings('A', 'B');
    emit window.scanNeededSignal();
    ASSERT_TRUE(waitUntil([&] { return window.scanStatuses.size() == 6; }));
    EXPECT_EQ(window.scanStatuses, (QList<unsigned int>{0, 1, 3, 2, 4, 3}));
    EXPECT_TRUE(active("idleState"));
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    const std::vector<std::string> meanings = sim.meanings();
    EXPECT_TRUE(std::any_of(meanings.begin(), meanings.end(), [](const std::string &m) {
        return m.rfind("listen AB", 0) == 0;
    })) << testing::PrintToString(meanings);

    sim.unplug();
    ASSERT_TRUE(becomes("searchingBaseState"));
    EXPECT_EQ(window.scanStatuses.last(), 0u);

    machine.reset();
    base.reset();
    api.reset(); // ends the stack's threads and cleans the gateway up
}

} // namespace

#include "moc_StateMachineTestWindow.cpp"
