#include "platforms/IBlePeripheral.h"

#include "platforms/LinuxBlePeripheral.h"

#include <utility>

namespace {
IBlePeripheral::Factory &installedBlePeripheralFactory()
{
    static IBlePeripheral::Factory factory;
    return factory;
}
} // namespace

IBlePeripheral *IBlePeripheral::create(QObject *parent)
{
    const Factory &factory = installedBlePeripheralFactory();
    if (factory)
        return factory(parent);
    return new LinuxBlePeripheral(parent);
}

void IBlePeripheral::setFactory(Factory factory)
{
    installedBlePeripheralFactory() = std::move(factory);
}

void IBlePeripheral::releaseAll()
{
    if (hasController()) {
        if (controllerState() == QLowEnergyController::AdvertisingState)
            stopAdvertising();
        releaseController();
    }
    if (hasService())
        releaseService();
}
