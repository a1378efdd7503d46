// The application's base wiring end to end: the controller with the real
// base interface over the USB stack's facade, against the simulated base.

#include "implementations/Controller.h"

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "support/ControllerOnBaseRig.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"

#include <gtest/gtest.h>

#include <QStringList>

using basesim::BaseKind;
using basesim::BaseSim;

TEST(ControllerWithHidBase, OpeningConnectionsReportsTheBaseFoundThenConnectedThenGone)
{
    // The simulated base is created here but installed after openConnections(), so the controller
    // is already waiting when the device appears.
    BaseSim sim(BaseKind::Gen1Hid);
    ControllerOnBaseRig wiring;
    Controller &controller = wiring.controller;
    const QStringList &signalsSeen = wiring.seen;
    EXPECT_EQ(wiring.base->getId(), 0);

    controller.openConnections();
    sim.setFirmware(1, 2, 3, 4);
    sim.install();
    ASSERT_TRUE(waitUntil([&] { return signalsSeen.size() >= 3; })) << signalsSeen.join(' ').toStdString();
    // "found" comes twice: once when the base starts to open, and again because the open report
    // repeats it before "connected".
    EXPECT_EQ(signalsSeen, QStringList({"found", "found", "connected"}));
    EXPECT_EQ(controller.m_baseConnectionState, 2);
    // Of the four numbers given to setFirmware(), the text shows the last two, the final one
    // padded: 3 and 4 give "3.04".
    EXPECT_EQ(controller.getBaseFirmwareVersionString(), "3.04");

    // Unplugging adds one entry, and the state falls from 2 to 0.
    sim.unplug();
    ASSERT_TRUE(waitUntil([&] { return signalsSeen.size() >= 4; })) << signalsSeen.join(' ').toStdString();
    EXPECT_EQ(signalsSeen.last(), "disconnected");
    EXPECT_EQ(controller.m_baseConnectionState, 0);
}
