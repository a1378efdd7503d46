#pragma once

#include <QBluetoothAddress>
#include <QBluetoothLocalDevice>
#include <QLowEnergyAdvertisingData>
#include <QLowEnergyAdvertisingParameters>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QLowEnergyServiceData>
#include <QObject>
#include <QString>

#include <functional>

// What the attendance advertiser and its availability probe ask of the
// platform's Bluetooth LE stack: the application's Bluetooth permission, the
// local adapter, and one peripheral-role controller with at most one local
// GATT service. Each user holds its own instance (several may exist at once).
// One maker is selected for the whole process; tests install a recording one.
class IBlePeripheral : public QObject
{
    Q_OBJECT

public:
    // Numbered as the callers log them.
    enum PermissionStatus { Undetermined = 0, Granted = 1, Denied = 2 };
    using PermissionAnswer = std::function<void(PermissionStatus)>;
    using Factory = std::function<IBlePeripheral *(QObject *parent)>;

    explicit IBlePeripheral(QObject *parent = nullptr)
        : QObject(parent)
    {
    }
    ~IBlePeripheral() override = default;

    // The application's Bluetooth access permission, without prompting.
    virtual PermissionStatus checkPermission() const = 0;
    // Asks the user; the answer runs later on the context's thread, and never
    // once the context is gone.
    virtual void requestPermission(QObject *context, PermissionAnswer answer) = 0;

    virtual bool isAdapterValid() const = 0;
    virtual QBluetoothLocalDevice::HostMode hostMode() const = 0;

    // Makes the peripheral-role controller; false when none could be made.
    virtual bool createController() = 0;
    virtual bool hasController() const = 0;
    virtual QLowEnergyController::ControllerState controllerState() const = 0;
    // The controller's own text for its last error; empty without one.
    virtual QString controllerErrorString() const = 0;
    virtual QBluetoothAddress localAddress() const = 0;
    // Registers the GATT service on the controller; false when the controller
    // gave no service back.
    virtual bool addService(const QLowEnergyServiceData &service) = 0;
    virtual bool hasService() const = 0;
    virtual QLowEnergyService::ServiceState serviceState() const = 0;
    virtual void startAdvertising(const QLowEnergyAdvertisingParameters &parameters,
                                  const QLowEnergyAdvertisingData &advertisingData,
                                  const QLowEnergyAdvertisingData &scanResponseData) = 0;
    virtual void stopAdvertising() = 0;
    // Let go of the controller (with its service) or the service alone: they
    // are deleted later and none of their signals arrives any more.
    virtual void releaseController() = 0;
    virtual void releaseService() = 0;
    // Takes the radio off the air if it is on, then lets go of the controller
    // and the service.
    void releaseAll();

    // A new peripheral from the installed maker, else the Linux one.
    static IBlePeripheral *create(QObject *parent);
    // Installs a maker; an empty one goes back to the Linux peripheral.
    static void setFactory(Factory factory);

signals:
    void hostModeStateChanged(QBluetoothLocalDevice::HostMode mode);
    void controllerStateChanged(QLowEnergyController::ControllerState state);
    void controllerErrorOccurred(QLowEnergyController::Error error);
    void serviceStateChanged(QLowEnergyService::ServiceState state);
    void serviceErrorOccurred(QLowEnergyService::ServiceError error);
};
