// The application's base wiring end to end: the controller with the real
// base interface over the USB stack's facade, against the simulated base.

#include "implementations/Controller.h"

#include "QuorixUSB/Implementations/quorixapi.h"
#include "QuorixUSB/Implementations/settingsapi.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "implementations/BaseManagementEventsQt.h"
#include "implementations/QuorixHID.h"
#include "support/RecordingGlobalKeyTracker.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

using basesim::BaseKind;
using basesim::BaseSim;

TEST(ControllerWithHidBase, OpeningConnectionsReportsTheBaseFoundThenConnectedThenGone)
{
    BaseSim sim(BaseKind::Gen1Hid);
    QuorixVariables variables;
    ActionList actions{&variables};
    RecordingGlobalKeyTracker tracker;
    Controller controller{&actions};

    SettingsAPI settings;
    BaseManagementEventsQt adapter;
    auto api = std::make_unique<QuorixAPI>(&adapter, &settings);
    auto base = std::make_unique<QuorixHID>(api.get(), &adapter, &adapter, nullptr);
    controller.addBaseInterface(base.get());
    EXPECT_EQ(base->getId(), 0);

    QStringList signalsSeen;
    QObject::connect(&controller, &Controller::oneBaseFound, [&] { signalsSeen << "found"; });
    QObject::connect(&controller, &Controller::oneBaseConnected, [&] { signalsSeen << "connected"; });
    QObject::connect(&controller, &Controller::oneBaseDisconnected, [&] { signalsSeen << "disconnected"; });

    controller.openConnections();
    sim.setFirmware(1, 2, 3, 4);
    sim.install();
    ASSERT_TRUE(waitUntil([&] { return signalsSeen.size() >= 3; })) << signalsSeen.join(' ').toStdString();
    EXPECT_EQ(signalsSeen, QStringList({"found", "found", "connected"}));
    EXPECT_EQ(controller.m_baseConnectionState, 2);
    EXPECT_EQ(controller.getBaseFirmwareVersionString(), "3.04");

    sim.unplug();
    ASSERT_TRUE(waitUntil([&] { return signalsSeen.size() >= 4; })) << signalsSeen.join(' ').toStdString();
    EXPECT_EQ(signalsSeen.last(), "disconnected");
    EXPECT_EQ(controller.m_baseConnectionState, 0);

    base.reset();
    api.reset(); // ends the stack's threads and cleans the gateway up
}
