#pragma once

#include "ble/BleAdvertiser.h"

#include <QBluetoothLocalDevice>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QObject>
#include <QTimer>
#include <QUuid>

class IBlePeripheral;

// Mac in name only: on this system it probes BlueZ through Qt Bluetooth (LinuxBlePeripheral).
// One live answer to "can attendance advertising work here?": registers a
// stub GATT service under a random UUID, tries a short stub advertisement and
// calls back exactly once. Outcomes that prove nothing count as Available, so
// a stuck Bluetooth stack never blocks a class start. Deletes itself after
// the verdict.
class MacBleAvailabilityProbe : public QObject
{
    Q_OBJECT

public:
    using Callback = BleAdvertiser::AvailabilityCallback;

    static constexpr int WATCHDOG_MS = 5000;
    static constexpr int LINGER_MS = 500;
    static const QBluetoothUuid STUB_CHARACTERISTIC_UUID;

    // The probe is made a child of the context; the callback never runs
    // before this returns, nor once the context is gone.
    static void run(QObject *context, Callback callback);

    MacBleAvailabilityProbe(QObject *parent, Callback callback);
    ~MacBleAvailabilityProbe() override;

    // Until begin() runs, tests may shorten the radio phase and the linger.
    void setWatchdogMs(int ms) { m_watchdogMs = ms; }
    void setLingerMs(int ms) { m_lingerMs = ms; }
    QUuid probeServiceUuid() const { return m_probeServiceUuid; }

private slots:
    void begin();
    void onControllerStateChanged(QLowEnergyController::ControllerState state);
    void onControllerError(QLowEnergyController::Error error);
    void onGattServiceStateChanged(QLowEnergyService::ServiceState state);
    void onGattServiceError(QLowEnergyService::ServiceError error);
    void onHostModeChanged(QBluetoothLocalDevice::HostMode mode);
    void onWatchdogExpired();
    void onLingerExpired();

private:
    bool checkPermissionAndContinue();
    void continueAfterPermissionGranted();
    void registerStubGattService();
    void emitStubAdvertisement();
    void resolveAvailable(const QString &reason);
    void resolveUnknown(const QString &reason);
    void resolveDenied(const QString &reason);
    void resolveBluetoothOff(const QString &reason);
    void resolveFromControllerError(QLowEnergyController::Error error);
    void finish(const BleAdvertiser::Availability &verdict);
    void teardown();

    Callback m_callback;
    // The adapter, the probe's own controller and its stub service.
    IBlePeripheral *m_radio = nullptr;
    QTimer m_watchdogTimer;
    QTimer m_lingerTimer;
    bool m_finished = false;
    bool m_gattReady = false;
    bool m_reachedAdvertising = false;
    QUuid m_probeServiceUuid;
    int m_watchdogMs = WATCHDOG_MS;
    int m_lingerMs = LINGER_MS;
};
