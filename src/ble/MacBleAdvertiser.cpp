#include "ble/MacBleAdvertiser.h"

#include "platforms/IBlePeripheral.h"
#include "util/qxlog.h"

#include <QLowEnergyCharacteristic>
#include <QLowEnergyCharacteristicData>
#include <QPointer>
#include <QUuid>

#include <memory>

namespace {
const char *bleBoolText(bool value)
{
    return value ? "true" : "false";
}

// The controller errors and their texts.
struct BleControllerErrorText
{
    QLowEnergyController::Error error;
    const char *text;
};
const BleControllerErrorText CONTROLLER_ERROR_TEXTS[] = {
    {QLowEnergyController::NoError, ""},
    {QLowEnergyController::UnknownError, "An unknown Bluetooth error occurred."},
    {QLowEnergyController::UnknownRemoteDeviceError, "Remote Bluetooth device error (unexpected for broadcaster)."},
    {QLowEnergyController::NetworkError, "A network or Bluetooth subsystem error occurred."},
    {QLowEnergyController::InvalidBluetoothAdapterError,
     "No Bluetooth adapter was found or the adapter cannot be used. Turn Bluetooth on or use hardware with BLE "
     "support."},
    {QLowEnergyController::ConnectionError, "Connection error (unexpected for broadcaster)."},
    {QLowEnergyController::AdvertisingError,
     "The system could not start Bluetooth advertising. The payload may be too large, BLE may be busy, or "
     "peripheral mode may be unsupported."},
    {QLowEnergyController::RemoteHostClosedError,
     "The remote peer closed the connection (unexpected for broadcaster)."},
    {QLowEnergyController::AuthorizationError,
     "Bluetooth use is not authorized. Allow this app under Privacy / Bluetooth settings."},
    {QLowEnergyController::MissingPermissionsError,
     "Required Bluetooth permission is missing. Grant Bluetooth access when prompted, or enable it in System "
     "Settings."},
    // Newer Qt releases name it RssiReadError.
    {QLowEnergyController::Error(10), "RSSI read failed (unexpected for broadcaster)."},
};

const char *const BLE_ADV_TEXT_NULL_UUID = "Cannot start BLE advertising: service UUID is null.";
const char *const BLE_ADV_TEXT_PERMISSION_DENIED =
    "Bluetooth permission is denied. Enable Bluetooth for Quorix Duruv under System Settings -> Privacy & "
    "Security -> Bluetooth to use BLE attendance.";
const char *const BLE_ADV_TEXT_PERMISSION_NOT_GRANTED =
    "Bluetooth permission was not granted. Enable Bluetooth for Quorix Duruv under System Settings -> Privacy & "
    "Security -> Bluetooth, then start the class again.";
const char *const BLE_ADV_TEXT_BLUETOOTH_OFF =
    "Bluetooth is turned off. Turn it on (menu bar Bluetooth icon, or System Settings -> Bluetooth) and then start "
    "the class again to broadcast attendance.";
const char *const BLE_ADV_TEXT_NO_CONTROLLER =
    "Could not create a Bluetooth LE peripheral controller. This Mac may lack a working BLE adapter or Bluetooth "
    "may be unavailable.";
const char *const BLE_ADV_TEXT_ADD_SERVICE_NULL =
    "QLowEnergyController::addService() returned null. On macOS the advertised service UUID must be backed by a "
    "registered GATT service; this means BLE attendance cannot start.";
const char *const BLE_ADV_TEXT_GATT_SERVICE_ERROR =
    "Could not register the Bluetooth LE GATT service (error %1). BLE attendance broadcasting cannot start until "
    "the service is registered.";
const char *const BLE_ADV_TEXT_BLUETOOTH_TURNED_OFF =
    "Bluetooth was turned off; BLE attendance broadcasting has stopped. Turn Bluetooth back on in System Settings "
    "to resume broadcasting.";
const char *const BLE_ADV_TEXT_GATT_TIMEOUT =
    "The local GATT service did not finish registering in time. BLE attendance broadcasting could not start; try "
    "ending and restarting the class meeting.";
const char *const BLE_ADV_TEXT_ADVERTISING_NOT_CONFIRMED =
    "Bluetooth advertising was not confirmed by macOS within %1 ms. BLE attendance may not be on the air; the next "
    "class meeting will retry automatically.";
const char *const BLE_ADV_TEXT_CONTROLLER_ERROR_CODE = "Bluetooth failed (error code %1).";
// How much of the description a system text must hold to make it redundant.
constexpr int BLE_ADV_DESCRIPTION_PREFIX_LENGTH = 40;

// What the user is told for each blocking verdict.
struct BleVerdictText
{
    BleAdvertiser::AvailabilityStatus status;
    const char *heading;
    const char *message;
};
const BleVerdictText VERDICT_TEXTS[] = {
    {BleAdvertiser::PermissionDenied, "Quorix Duruv can't access Bluetooth.",
     "Quorix Duruv doesn't have permission to use Bluetooth on this device."},
    {BleAdvertiser::AdapterUnavailable, "Bluetooth isn't available on this device.",
     "This device doesn't have a Bluetooth adapter available."},
    {BleAdvertiser::BluetoothOff, "Bluetooth isn't enabled on your device.",
     "Make sure your device's Bluetooth is turned on so students can check in."},
};
} // namespace

const QBluetoothUuid
    MacBleAdvertiser::CHARACTERISTIC_UUID(QUuid(QStringLiteral("{87654321-4321-4321-abcd-fedcba987654}")));
const QByteArray MacBleAdvertiser::LOCAL_NAME = QByteArrayLiteral("QX-BLE");

MacBleAdvertiser::MacBleAdvertiser(QObject *parent)
    : QObject(parent)
    , m_radio(IBlePeripheral::create(this))
{
    m_watchdog.setSingleShot(true);
    connect(&m_watchdog, &QTimer::timeout, this, &MacBleAdvertiser::onBroadcastStartWatchdog);
    connect(m_radio, &IBlePeripheral::hostModeStateChanged, this, &MacBleAdvertiser::onHostModeChanged);
    connect(m_radio, &IBlePeripheral::controllerStateChanged, this, &MacBleAdvertiser::onControllerStateChanged);
    connect(m_radio, &IBlePeripheral::controllerErrorOccurred, this, &MacBleAdvertiser::onControllerError);
    connect(m_radio, &IBlePeripheral::serviceStateChanged, this, &MacBleAdvertiser::onGattServiceStateChanged);
    connect(m_radio, &IBlePeripheral::serviceErrorOccurred, this, &MacBleAdvertiser::onGattServiceError);
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] ctor; adapter valid=" << bleBoolText(m_radio->isAdapterValid())
                                  << "hostMode=" << int(m_radio->hostMode());
}

MacBleAdvertiser::~MacBleAdvertiser()
{
    // Torn down quietly: no state change reaches anyone from here.
    if (m_state != Stopped)
        teardownRadio();
}

QLowEnergyServiceData MacBleAdvertiser::attendanceServiceData(const QBluetoothUuid &serviceUuid,
                                                              const QBluetoothUuid &characteristicUuid)
{
    QLowEnergyCharacteristicData characteristic;
    characteristic.setUuid(characteristicUuid);
    characteristic.setProperties(QLowEnergyCharacteristic::Read);
    characteristic.setValue(QByteArray(1, '\x01'));

    QLowEnergyServiceData service;
    service.setType(QLowEnergyServiceData::ServiceTypePrimary);
    service.setUuid(serviceUuid);
    service.addCharacteristic(characteristic);
    return service;
}

QLowEnergyAdvertisingData MacBleAdvertiser::attendanceAdvertisingData(const QBluetoothUuid &serviceUuid)
{
    QLowEnergyAdvertisingData data;
    data.setDiscoverability(QLowEnergyAdvertisingData::DiscoverabilityGeneral);
    data.setIncludePowerLevel(false);
    data.setServices({serviceUuid});
    return data;
}

QLowEnergyAdvertisingParameters MacBleAdvertiser::attendanceAdvertisingParameters()
{
    QLowEnergyAdvertisingParameters parameters;
    parameters.setMode(QLowEnergyAdvertisingParameters::AdvInd);
    parameters.setInterval(ADVERTISING_INTERVAL_MIN_MS, ADVERTISING_INTERVAL_MAX_MS);
    return parameters;
}

// ---- Start and stop

bool MacBleAdvertiser::startAdvertising(const QBluetoothUuid &serviceUuid)
{
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] startAdvertising" << serviceUuid.toString()
                                  << "state=" << int(m_state);
    if (serviceUuid.isNull()) {
        reportError(QString::fromLatin1(BLE_ADV_TEXT_NULL_UUID));
        return false;
    }
    if (serviceUuid == m_currentUuid && (m_state == Starting || m_state == Advertising))
        return true;
    // A controller kept after the radio dropped out carries the service of
    // its meeting: another meeting gets a radio of its own.
    if (m_state != Stopped || (m_radio->hasController() && serviceUuid != m_currentUuid))
        teardownRadio();
    m_currentUuid = serviceUuid;
    beginStartFlow();
    return true;
}

void MacBleAdvertiser::stopAdvertising()
{
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] stopAdvertising state=" << int(m_state);
    if (m_state == Stopped)
        return;
    setState(Stopping);
    teardownRadio();
    setState(Stopped);
    m_currentUuid = QBluetoothUuid();
}

void MacBleAdvertiser::beginStartFlow()
{
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] beginStartFlow" << m_currentUuid.toString();
    setState(Starting);
    if (ensurePermissionThenContinue()) {
        continueAfterPermissionGranted();
        return;
    }
    if (m_state == Stopped)
        qCWarning(qxCategory).noquote() << "[MacBleAdvertiser] beginStartFlow: aborted by permission gate (Denied)";
}

bool MacBleAdvertiser::ensurePermissionThenContinue()
{
    const IBlePeripheral::PermissionStatus status = m_radio->checkPermission();
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] ensurePermissionThenContinue: permission =" << int(status);
    switch (status) {
    case IBlePeripheral::Granted:
        return true;
    case IBlePeripheral::Denied:
        reportError(QString::fromLatin1(BLE_ADV_TEXT_PERMISSION_DENIED));
        return false;
    case IBlePeripheral::Undetermined:
        break;
    }
    QPointer<MacBleAdvertiser> guard(this);
    m_radio->requestPermission(this, [guard](IBlePeripheral::PermissionStatus answer) {
        if (!guard)
            return;
        qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] permission callback: status =" << int(answer);
        if (answer != IBlePeripheral::Granted) {
            guard->reportError(QString::fromLatin1(BLE_ADV_TEXT_PERMISSION_NOT_GRANTED));
            return;
        }
        if (guard->m_currentUuid.isNull()) {
            qCWarning(qxCategory).noquote()
                << "[MacBleAdvertiser] permission callback: m_currentUuid is null; nothing to start";
            return;
        }
        guard->continueAfterPermissionGranted();
    });
    return false;
}

void MacBleAdvertiser::continueAfterPermissionGranted()
{
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] continueAfterPermissionGranted" << m_currentUuid.toString();
    if (m_radio->isAdapterValid() && m_radio->hostMode() == QBluetoothLocalDevice::HostPoweredOff) {
        reportError(QString::fromLatin1(BLE_ADV_TEXT_BLUETOOTH_OFF));
        return;
    }
    if (!ensurePeripheralController())
        return;
    // Registering the service may already have failed and been reported:
    // no watchdog for a start that is over.
    if (m_state != Starting)
        return;
    if (m_gattReady) {
        emitAdvertisingPackets();
        return;
    }
    m_advertiseWhenGattReady = true;
    m_waitingForBroadcastStart = true;
    m_watchdog.start(m_gattRegistrationTimeoutMs);
}

bool MacBleAdvertiser::ensurePeripheralController()
{
    if (m_radio->hasController())
        return true;
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] ensurePeripheralController: creating peripheral";
    if (!m_radio->createController()) {
        reportError(QString::fromLatin1(BLE_ADV_TEXT_NO_CONTROLLER));
        return false;
    }
    registerGattService();
    return true;
}

void MacBleAdvertiser::registerGattService()
{
    if (!m_radio->hasController() || m_radio->hasService())
        return;
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] registerGattService" << m_currentUuid.toString();
    if (!m_radio->addService(attendanceServiceData(m_currentUuid, CHARACTERISTIC_UUID))) {
        reportError(QString::fromLatin1(BLE_ADV_TEXT_ADD_SERVICE_NULL));
        return;
    }
    if (m_radio->serviceState() == QLowEnergyService::LocalService)
        onGattServiceStateChanged(QLowEnergyService::LocalService);
}

void MacBleAdvertiser::emitAdvertisingPackets()
{
    if (!m_radio->hasController() || !m_gattReady)
        return;
    cancelWatchdog();
    m_waitingForBroadcastStart = true;
    QLowEnergyAdvertisingData scanResponse;
    scanResponse.setLocalName(QString::fromLatin1(LOCAL_NAME));
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] startAdvertising: UUID=" << m_currentUuid.toString();
    m_radio->startAdvertising(attendanceAdvertisingParameters(), attendanceAdvertisingData(m_currentUuid),
                              scanResponse);
    m_watchdog.start(m_advertisingConfirmationTimeoutMs);
}

// ---- Reports of the radio

void MacBleAdvertiser::onGattServiceStateChanged(QLowEnergyService::ServiceState state)
{
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] onGattServiceStateChanged" << int(state)
                                  << "advertiseWhenGattReady=" << bleBoolText(m_advertiseWhenGattReady);
    if (state != QLowEnergyService::LocalService)
        return;
    m_gattReady = true;
    if (m_advertiseWhenGattReady) {
        m_advertiseWhenGattReady = false;
        emitAdvertisingPackets();
    }
}

void MacBleAdvertiser::onGattServiceError(QLowEnergyService::ServiceError error)
{
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] onGattServiceError" << int(error);
    m_advertiseWhenGattReady = false;
    cancelWatchdog();
    reportError(QString::fromLatin1(BLE_ADV_TEXT_GATT_SERVICE_ERROR).arg(int(error)));
}

void MacBleAdvertiser::onControllerStateChanged(QLowEnergyController::ControllerState state)
{
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] onControllerStateChanged" << int(state)
                                  << "state=" << int(m_state);
    if (state == QLowEnergyController::AdvertisingState) {
        cancelWatchdog();
        setState(Advertising);
        qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] ON-AIR; local BLE address="
                                      << m_radio->localAddress().toString();
        return;
    }
    if (m_state == Advertising) {
        // The controller and its service stay for the next start.
        qCWarning(qxCategory).noquote() << "[MacBleAdvertiser] radio dropped out of AdvertisingState";
        setState(Stopped);
    }
}

void MacBleAdvertiser::onControllerError(QLowEnergyController::Error error)
{
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] onControllerError" << int(error);
    cancelWatchdog();
    m_advertiseWhenGattReady = false;
    const QString systemText = m_radio->hasController() ? m_radio->controllerErrorString().trimmed() : QString();
    const QString description = advertisingErrorDescription(error);
    QString message;
    if (systemText.isEmpty()) {
        message = description.isEmpty() ? QString::fromLatin1(BLE_ADV_TEXT_CONTROLLER_ERROR_CODE).arg(int(error))
                                        : description;
    } else {
        message = systemText;
        if (!description.isEmpty() && !systemText.contains(description.left(BLE_ADV_DESCRIPTION_PREFIX_LENGTH)))
            message += QStringLiteral("\n\n") + description;
    }
    reportError(message);
}

void MacBleAdvertiser::onHostModeChanged(QBluetoothLocalDevice::HostMode mode)
{
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] onHostModeChanged" << int(mode) << "state=" << int(m_state);
    if (mode != QBluetoothLocalDevice::HostPoweredOff || m_state == Stopped)
        return;
    cancelWatchdog();
    m_advertiseWhenGattReady = false;
    reportError(QString::fromLatin1(BLE_ADV_TEXT_BLUETOOTH_TURNED_OFF));
}

void MacBleAdvertiser::onBroadcastStartWatchdog()
{
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] onBroadcastStartWatchdog waiting="
                                  << bleBoolText(m_waitingForBroadcastStart)
                                  << "gattReady=" << bleBoolText(m_gattReady);
    if (!m_waitingForBroadcastStart)
        return;
    cancelWatchdog();
    m_advertiseWhenGattReady = false;
    if (m_state == Advertising)
        return;
    if (m_gattReady)
        reportError(
            QString::fromLatin1(BLE_ADV_TEXT_ADVERTISING_NOT_CONFIRMED).arg(m_advertisingConfirmationTimeoutMs));
    else
        reportError(QString::fromLatin1(BLE_ADV_TEXT_GATT_TIMEOUT));
}

// ---- Helpers

void MacBleAdvertiser::setState(State state)
{
    if (state == m_state)
        return;
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] setState:" << int(m_state) << "->" << int(state);
    m_state = state;
    emit stateChanged(state);
}

void MacBleAdvertiser::reportError(const QString &message)
{
    qCWarning(qxCategory).noquote() << "[MacBleAdvertiser] reportError:" << message;
    if (m_state != Stopped) {
        setState(Aborted);
        teardownRadio();
        setState(Stopped);
    }
    m_currentUuid = QBluetoothUuid();
    emit errorOccurred(message);
}

void MacBleAdvertiser::cancelWatchdog()
{
    m_watchdog.stop();
    m_waitingForBroadcastStart = false;
}

void MacBleAdvertiser::teardownRadio()
{
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] teardownRadio controller="
                                  << bleBoolText(m_radio->hasController())
                                  << "service=" << bleBoolText(m_radio->hasService());
    cancelWatchdog();
    m_advertiseWhenGattReady = false;
    m_waitingForBroadcastStart = false;
    m_gattReady = false;
    m_radio->releaseAll();
}

// ---- Availability

BleAdvertiser::Availability MacBleAdvertiser::probeAvailability()
{
    BleAdvertiser::Availability verdict;
    const std::unique_ptr<IBlePeripheral> radio(IBlePeripheral::create(nullptr));
    const IBlePeripheral::PermissionStatus permission = radio->checkPermission();
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] probeAvailability: permission =" << int(permission)
                                  << "(0=Undetermined 1=Granted 2=Denied)";
    if (permission == IBlePeripheral::Undetermined) {
        verdict.detail = QStringLiteral(
            "MacBleAdvertiser::probeAvailability: permission = Undetermined; returning Available without "
            "consulting hostMode (which would lie with HostPoweredOff). The async gate wrapper fires the system "
            "prompt before invoking this probe, so the gate path will not see this verdict in production; reaching "
            "it indicates a direct sync probe call.");
        return verdict;
    }
    if (permission == IBlePeripheral::Denied) {
        return availabilityVerdict(
            BleAdvertiser::PermissionDenied,
            QStringLiteral("MacBleAdvertiser::probeAvailability: QBluetoothPermission status = Denied. User must "
                           "enable Quorix Duruv under System Settings -> Privacy & Security -> Bluetooth."));
    }
    if (!radio->isAdapterValid()) {
        return availabilityVerdict(
            BleAdvertiser::AdapterUnavailable,
            QStringLiteral("MacBleAdvertiser::probeAvailability: QBluetoothLocalDevice::isValid() returned false; no "
                           "usable Bluetooth adapter on this machine."));
    }
    const QBluetoothLocalDevice::HostMode mode = radio->hostMode();
    qCDebug(qxCategory).noquote() << "[MacBleAdvertiser] probeAvailability: hostMode =" << int(mode);
    if (mode == QBluetoothLocalDevice::HostPoweredOff) {
        return availabilityVerdict(
            BleAdvertiser::BluetoothOff,
            QStringLiteral("MacBleAdvertiser::probeAvailability: QBluetoothLocalDevice::hostMode = HostPoweredOff. "
                           "Radio must be turned on via the menu-bar Bluetooth icon or System Settings -> "
                           "Bluetooth."));
    }
    verdict.detail = QStringLiteral("MacBleAdvertiser::probeAvailability: hostMode = %1, permission probe = ok; no "
                                    "blockers detected.")
                         .arg(int(mode));
    return verdict;
}

BleAdvertiser::Availability MacBleAdvertiser::availabilityVerdict(BleAdvertiser::AvailabilityStatus status,
                                                                  const QString &detail)
{
    BleAdvertiser::Availability verdict;
    verdict.status = status;
    verdict.detail = detail;
    for (const BleVerdictText &entry : VERDICT_TEXTS) {
        if (entry.status == status) {
            verdict.heading = QString::fromLatin1(entry.heading);
            verdict.message = QString::fromLatin1(entry.message);
        }
    }
    return verdict;
}

QString MacBleAdvertiser::advertisingErrorDescription(QLowEnergyController::Error error)
{
    for (const BleControllerErrorText &entry : CONTROLLER_ERROR_TEXTS) {
        if (entry.error == error)
            return QString::fromLatin1(entry.text);
    }
    return QStringLiteral("Bluetooth error code: %1.").arg(int(error));
}
