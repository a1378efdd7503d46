#pragma once

#include "ble/BleAdvertiser.h"

#include <QBluetoothLocalDevice>
#include <QBluetoothUuid>
#include <QByteArray>
#include <QLowEnergyAdvertisingData>
#include <QLowEnergyAdvertisingParameters>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QLowEnergyServiceData>
#include <QObject>
#include <QString>
#include <QTimer>

class IBlePeripheral;

// Mac in name only: on this system the radio is BlueZ through Qt Bluetooth (LinuxBlePeripheral).
// The radio behind Bluetooth LE attendance: a peripheral that backs the
// meeting UUID with a GATT service and advertises it, guarding each
// asynchronous step with a watchdog. Every failure tears the radio down and
// ends in one readable message.
class MacBleAdvertiser : public QObject
{
    Q_OBJECT

public:
    enum State { Stopped = 0, Starting = 1, Advertising = 2, Stopping = 3, Aborted = 4 };
    Q_ENUM(State)

    static constexpr int GATT_REGISTRATION_TIMEOUT_MS = 15000;
    static constexpr int ADVERTISING_CONFIRMATION_TIMEOUT_MS = 8000;
    // The one characteristic of every attendance service.
    static const QBluetoothUuid CHARACTERISTIC_UUID;
    // The scan response's local name (Latin-1).
    static const QByteArray LOCAL_NAME;
    static constexpr int ADVERTISING_INTERVAL_MIN_MS = 100;
    static constexpr int ADVERTISING_INTERVAL_MAX_MS = 200;

    explicit MacBleAdvertiser(QObject *parent = nullptr);
    ~MacBleAdvertiser() override;

    bool startAdvertising(const QBluetoothUuid &serviceUuid);
    void stopAdvertising();
    State state() const { return m_state; }

    static BleAdvertiser::Availability probeAvailability();
    static QString advertisingErrorDescription(QLowEnergyController::Error error);
    // A verdict with the user's heading and message of its status (none for
    // Available).
    static BleAdvertiser::Availability availabilityVerdict(BleAdvertiser::AvailabilityStatus status,
                                                           const QString &detail);

    // The attendance format, shared with the availability probe: a primary
    // service with one readable one-byte characteristic, and an advertisement
    // that lists the service UUID alone.
    static QLowEnergyServiceData attendanceServiceData(const QBluetoothUuid &serviceUuid,
                                                       const QBluetoothUuid &characteristicUuid);
    static QLowEnergyAdvertisingData attendanceAdvertisingData(const QBluetoothUuid &serviceUuid);
    static QLowEnergyAdvertisingParameters attendanceAdvertisingParameters();

    void setGattRegistrationTimeoutMs(int ms) { m_gattRegistrationTimeoutMs = ms; }
    void setAdvertisingConfirmationTimeoutMs(int ms) { m_advertisingConfirmationTimeoutMs = ms; }

signals:
    void stateChanged(MacBleAdvertiser::State state);
    void errorOccurred(const QString &message);

private slots:
    void onControllerStateChanged(QLowEnergyController::ControllerState state);
    void onControllerError(QLowEnergyController::Error error);
    void onGattServiceStateChanged(QLowEnergyService::ServiceState state);
    void onGattServiceError(QLowEnergyService::ServiceError error);
    void onHostModeChanged(QBluetoothLocalDevice::HostMode mode);
    void onBroadcastStartWatchdog();

private:
    void beginStartFlow();
    bool ensurePermissionThenContinue();
    void continueAfterPermissionGranted();
    bool ensurePeripheralController();
    void registerGattService();
    void emitAdvertisingPackets();
    void setState(State state);
    void reportError(const QString &message);
    void cancelWatchdog();
    void teardownRadio();

    // The adapter, the peripheral controller and its GATT service.
    IBlePeripheral *m_radio = nullptr;
    QTimer m_watchdog;
    QBluetoothUuid m_currentUuid;
    State m_state = Stopped;
    bool m_waitingForBroadcastStart = false;
    bool m_gattReady = false;
    bool m_advertiseWhenGattReady = false;
    int m_gattRegistrationTimeoutMs = GATT_REGISTRATION_TIMEOUT_MS;
    int m_advertisingConfirmationTimeoutMs = ADVERTISING_CONFIRMATION_TIMEOUT_MS;
};
