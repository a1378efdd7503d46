#pragma once

#include "platforms/IBlePeripheral.h"

#include <QPointer>

class QBluetoothLocalDevice;

// The peripheral role of the Qt Bluetooth stack on BlueZ. Linux desktops have
// no per-application Bluetooth permission (access is the system bus's and the
// kernel's business), so the permission reads Granted and the adapter and the
// controller decide: without an adapter the controller reports
// InvalidBluetoothAdapterError and nothing is ever put on the air.
class LinuxBlePeripheral : public IBlePeripheral
{
    Q_OBJECT

public:
    explicit LinuxBlePeripheral(QObject *parent = nullptr);
    ~LinuxBlePeripheral() override;

    PermissionStatus checkPermission() const override;
    void requestPermission(QObject *context, PermissionAnswer answer) override;
    bool isAdapterValid() const override;
    QBluetoothLocalDevice::HostMode hostMode() const override;
    bool createController() override;
    bool hasController() const override;
    QLowEnergyController::ControllerState controllerState() const override;
    QString controllerErrorString() const override;
    QBluetoothAddress localAddress() const override;
    bool addService(const QLowEnergyServiceData &service) override;
    bool hasService() const override;
    QLowEnergyService::ServiceState serviceState() const override;
    void startAdvertising(const QLowEnergyAdvertisingParameters &parameters,
                          const QLowEnergyAdvertisingData &advertisingData,
                          const QLowEnergyAdvertisingData &scanResponseData) override;
    void stopAdvertising() override;
    void releaseController() override;
    void releaseService() override;

private:
    QBluetoothLocalDevice *m_localDevice = nullptr;
    QPointer<QLowEnergyController> m_controller;
    QPointer<QLowEnergyService> m_service;
    // The controller was made without a usable adapter.
    bool m_adapterMissing = false;
};
