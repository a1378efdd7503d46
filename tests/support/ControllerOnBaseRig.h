#pragma once
// The application's base wiring for tests against the simulated base: the
// controller with the real base interface over the USB stack's facade, and
// the controller's base signals in the order they came. Made after the base
// and the settings it should find are set up.
//
//     ControllerOnBaseRig wiring;
//     wiring.controller.openConnections();
//     ASSERT_TRUE(waitUntil([&] { return wiring.seen.contains("connected"); }));

#include "QuorixUSB/Implementations/quorixapi.h"
#include "QuorixUSB/Implementations/settingsapi.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "implementations/BaseManagementEventsQt.h"
#include "implementations/Controller.h"
#include "implementations/QuorixHID.h"
#include "support/RecordingGlobalKeyTracker.h"

#include <QObject>
#include <QStringList>

#include <memory>

class ControllerOnBaseRig
{
public:
    ControllerOnBaseRig()
    {
        controller.addBaseInterface(base.get());
        QObject::connect(&controller, &Controller::oneBaseFound, [this] { seen << "found"; });
        QObject::connect(&controller, &Controller::oneBaseConnected, [this] { seen << "connected"; });
        QObject::connect(&controller, &Controller::oneBaseDisconnected, [this] { seen << "disconnected"; });
    }
    // The base interface goes before the stack, whose end stops its threads
    // and cleans the gateway up.
    ~ControllerOnBaseRig()
    {
        base.reset();
        api.reset();
    }
    ControllerOnBaseRig(const ControllerOnBaseRig &) = delete;
    ControllerOnBaseRig &operator=(const ControllerOnBaseRig &) = delete;

    // "found", "connected" and "disconnected", as the controller reported
    // them; it outlives the controller.
    QStringList seen;
    QuorixVariables variables;
    ActionList actions{&variables};
    RecordingGlobalKeyTracker tracker;
    Controller controller{&actions};
    SettingsAPI settings;
    BaseManagementEventsQt adapter;
    std::unique_ptr<QuorixAPI> api = std::make_unique<QuorixAPI>(&adapter, &settings);
    std::unique_ptr<QuorixHID> base = std::make_unique<QuorixHID>(api.get(), &adapter, &adapter, nullptr);
};
