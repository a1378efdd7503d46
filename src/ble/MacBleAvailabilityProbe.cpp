#include "ble/MacBleAvailabilityProbe.h"

#include "ble/MacBleAdvertiser.h"
#include "platforms/IBlePeripheral.h"
#include "util/qxlog.h"

#include <QLowEnergyAdvertisingData>
#include <QMetaObject>
#include <QPointer>

#include <utility>

namespace {
const char *bleProbeBoolText(bool value)
{
    return value ? "true" : "false";
}

// Which controller errors settle the verdict; every other one proves nothing.
struct ProbeControllerVerdict
{
    QLowEnergyController::Error error;
    BleAdvertiser::AvailabilityStatus status;
    const char *reason;
};
const ProbeControllerVerdict PROBE_CONTROLLER_VERDICTS[] = {
    {QLowEnergyController::InvalidBluetoothAdapterError, BleAdvertiser::AdapterUnavailable, nullptr},
    {QLowEnergyController::AdvertisingError, BleAdvertiser::Available,
     "QLowEnergyController::AdvertisingError during probe (ambiguous -- not classifying as "
     "PeripheralRoleUnsupported because every BLE-capable Mac supports peripheral role); treating as inconclusive."},
    {QLowEnergyController::AuthorizationError, BleAdvertiser::PermissionDenied,
     "QLowEnergyController::AuthorizationError -- the system rejected the advertisement attempt as unauthorised."},
    {QLowEnergyController::MissingPermissionsError, BleAdvertiser::PermissionDenied,
     "QLowEnergyController::MissingPermissionsError -- TCC verdict is denied (live, not from the cached permission "
     "status)."},
};
} // namespace

const QBluetoothUuid
    MacBleAvailabilityProbe::STUB_CHARACTERISTIC_UUID(QUuid(QStringLiteral("{a1b2c3d4-e5f6-4789-9abc-def012345678}")));

void MacBleAvailabilityProbe::run(QObject *context, Callback callback)
{
    if (!callback) {
        qCWarning(qxCategory).noquote() << Q_FUNC_INFO << "ignored: null callback";
        return;
    }
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] run: scheduling probe begin";
    auto *probe = new MacBleAvailabilityProbe(context, std::move(callback));
    QMetaObject::invokeMethod(probe, &MacBleAvailabilityProbe::begin, Qt::QueuedConnection);
}

MacBleAvailabilityProbe::MacBleAvailabilityProbe(QObject *parent, Callback callback)
    : QObject(parent)
    , m_callback(std::move(callback))
    , m_radio(IBlePeripheral::create(this))
    , m_probeServiceUuid(QUuid::createUuid())
{
    m_watchdogTimer.setSingleShot(true);
    m_lingerTimer.setSingleShot(true);
    connect(&m_watchdogTimer, &QTimer::timeout, this, &MacBleAvailabilityProbe::onWatchdogExpired);
    connect(&m_lingerTimer, &QTimer::timeout, this, &MacBleAvailabilityProbe::onLingerExpired);
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] ctor; probeServiceUuid="
                                  << m_probeServiceUuid.toString();
    connect(m_radio, &IBlePeripheral::hostModeStateChanged, this, &MacBleAvailabilityProbe::onHostModeChanged);
    connect(m_radio, &IBlePeripheral::controllerStateChanged, this, &MacBleAvailabilityProbe::onControllerStateChanged);
    connect(m_radio, &IBlePeripheral::controllerErrorOccurred, this, &MacBleAvailabilityProbe::onControllerError);
    connect(m_radio, &IBlePeripheral::serviceStateChanged, this, &MacBleAvailabilityProbe::onGattServiceStateChanged);
    connect(m_radio, &IBlePeripheral::serviceErrorOccurred, this, &MacBleAvailabilityProbe::onGattServiceError);
}

MacBleAvailabilityProbe::~MacBleAvailabilityProbe()
{
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] dtor; finished=" << bleProbeBoolText(m_finished);
}

// ---- Steps

void MacBleAvailabilityProbe::begin()
{
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] begin; finished=" << bleProbeBoolText(m_finished);
    if (m_finished)
        return;
    if (checkPermissionAndContinue())
        continueAfterPermissionGranted();
}

bool MacBleAvailabilityProbe::checkPermissionAndContinue()
{
    const IBlePeripheral::PermissionStatus status = m_radio->checkPermission();
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] checkPermissionAndContinue: status=" << int(status);
    if (status == IBlePeripheral::Granted)
        return true;
    if (status == IBlePeripheral::Denied) {
        resolveDenied(QStringLiteral("QBluetoothPermission::checkPermission() returned Denied."));
        return false;
    }
    QPointer<MacBleAvailabilityProbe> guard(this);
    m_radio->requestPermission(this, [guard](IBlePeripheral::PermissionStatus answer) {
        if (!guard || guard->m_finished)
            return;
        qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] permission answer=" << int(answer);
        if (answer == IBlePeripheral::Granted)
            guard->continueAfterPermissionGranted();
        else
            guard->resolveDenied(
                QStringLiteral("Permission request callback returned status %1 (not Granted).").arg(int(answer)));
    });
    return false;
}

void MacBleAvailabilityProbe::continueAfterPermissionGranted()
{
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] continueAfterPermissionGranted; finished="
                                  << bleProbeBoolText(m_finished);
    if (m_finished)
        return;
    m_watchdogTimer.start(m_watchdogMs);
    if (m_radio->isAdapterValid() && m_radio->hostMode() == QBluetoothLocalDevice::HostPoweredOff) {
        resolveBluetoothOff(QStringLiteral(
            "QBluetoothLocalDevice::hostMode() returned HostPoweredOff after permission resolved Granted."));
        return;
    }
    if (!m_radio->createController()) {
        resolveUnknown(QStringLiteral("QLowEnergyController::createPeripheral() returned null."));
        return;
    }
    registerStubGattService();
}

void MacBleAvailabilityProbe::registerStubGattService()
{
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] registerStubGattService"
                                  << m_probeServiceUuid.toString();
    if (m_finished || !m_radio->hasController())
        return;
    if (!m_radio->addService(
            MacBleAdvertiser::attendanceServiceData(QBluetoothUuid(m_probeServiceUuid), STUB_CHARACTERISTIC_UUID))) {
        resolveUnknown(QStringLiteral("QLowEnergyController::addService() returned null for probe stub service."));
        return;
    }
    if (m_radio->serviceState() == QLowEnergyService::LocalService)
        onGattServiceStateChanged(QLowEnergyService::LocalService);
}

void MacBleAvailabilityProbe::emitStubAdvertisement()
{
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] emitStubAdvertisement; gattReady="
                                  << bleProbeBoolText(m_gattReady);
    if (m_finished || !m_radio->hasController() || !m_gattReady)
        return;
    // No scan response: the probe carries no local name.
    m_radio->startAdvertising(MacBleAdvertiser::attendanceAdvertisingParameters(),
                              MacBleAdvertiser::attendanceAdvertisingData(QBluetoothUuid(m_probeServiceUuid)),
                              QLowEnergyAdvertisingData());
}

// ---- Reports of the radio and the timers

void MacBleAvailabilityProbe::onGattServiceStateChanged(QLowEnergyService::ServiceState state)
{
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] onGattServiceStateChanged" << int(state);
    if (state != QLowEnergyService::LocalService || m_finished)
        return;
    m_gattReady = true;
    emitStubAdvertisement();
}

void MacBleAvailabilityProbe::onControllerStateChanged(QLowEnergyController::ControllerState state)
{
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] onControllerStateChanged" << int(state);
    if (state != QLowEnergyController::AdvertisingState || m_finished || m_reachedAdvertising)
        return;
    m_reachedAdvertising = true;
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] reached AdvertisingState; starting linger of"
                                  << m_lingerMs << "ms before resolving";
    m_lingerTimer.start(m_lingerMs);
}

void MacBleAvailabilityProbe::onLingerExpired()
{
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] onLingerExpired; finished="
                                  << bleProbeBoolText(m_finished);
    if (m_finished)
        return;
    if (m_radio->hasController() && m_radio->controllerState() == QLowEnergyController::AdvertisingState)
        resolveAvailable(QStringLiteral("QLowEnergyController stayed in AdvertisingState for the full %1 ms linger "
                                        "window; live authorization verdict is Granted and the radio is "
                                        "broadcast-capable.")
                             .arg(m_lingerMs));
    else
        resolveUnknown(QStringLiteral("QLowEnergyController left AdvertisingState during the %1 ms linger window "
                                      "without an accompanying errorOccurred; treating as inconclusive.")
                           .arg(m_lingerMs));
}

void MacBleAvailabilityProbe::onWatchdogExpired()
{
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] onWatchdogExpired; finished="
                                  << bleProbeBoolText(m_finished);
    if (m_finished)
        return;
    resolveUnknown(QStringLiteral("Probe radio watchdog (%1 ms) expired before a definitive state or error callback "
                                  "arrived. Treating as inconclusive so the class start is not blocked on a wedged "
                                  "Bluetooth stack.")
                       .arg(m_watchdogMs));
}

void MacBleAvailabilityProbe::onControllerError(QLowEnergyController::Error error)
{
    qCWarning(qxCategory).noquote() << "[MacBleAvailabilityProbe] onControllerError" << int(error);
    if (!m_finished)
        resolveFromControllerError(error);
}

void MacBleAvailabilityProbe::onGattServiceError(QLowEnergyService::ServiceError error)
{
    qCWarning(qxCategory).noquote() << "[MacBleAvailabilityProbe] onGattServiceError" << int(error);
    if (!m_finished)
        resolveUnknown(QStringLiteral("QLowEnergyService::errorOccurred(%1) during probe stub GATT registration; "
                                      "treating as inconclusive.")
                           .arg(int(error)));
}

void MacBleAvailabilityProbe::onHostModeChanged(QBluetoothLocalDevice::HostMode mode)
{
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] onHostModeChanged" << int(mode);
    if (mode == QBluetoothLocalDevice::HostPoweredOff && !m_finished)
        resolveBluetoothOff(
            QStringLiteral("QBluetoothLocalDevice::hostModeStateChanged delivered HostPoweredOff during the probe."));
}

// ---- Verdicts

void MacBleAvailabilityProbe::resolveFromControllerError(QLowEnergyController::Error error)
{
    for (const ProbeControllerVerdict &entry : PROBE_CONTROLLER_VERDICTS) {
        if (entry.error != error)
            continue;
        if (entry.status == BleAdvertiser::AdapterUnavailable) {
            finish(MacBleAdvertiser::availabilityVerdict(
                BleAdvertiser::AdapterUnavailable,
                QStringLiteral("MacBleAvailabilityProbe -> AdapterUnavailable: "
                               "QLowEnergyController::InvalidBluetoothAdapterError during probe.")));
        } else if (entry.status == BleAdvertiser::PermissionDenied) {
            resolveDenied(QString::fromLatin1(entry.reason));
        } else {
            resolveUnknown(QString::fromLatin1(entry.reason));
        }
        return;
    }
    resolveUnknown(
        QStringLiteral("QLowEnergyController error code %1 during probe; treating as inconclusive.").arg(int(error)));
}

void MacBleAvailabilityProbe::resolveAvailable(const QString &reason)
{
    finish(MacBleAdvertiser::availabilityVerdict(BleAdvertiser::Available,
                                                 QStringLiteral("MacBleAvailabilityProbe -> Available: ") + reason));
}

void MacBleAvailabilityProbe::resolveUnknown(const QString &reason)
{
    finish(MacBleAdvertiser::availabilityVerdict(
        BleAdvertiser::Available,
        QStringLiteral("MacBleAvailabilityProbe -> Unknown (treated as Available so the gate doesn't block): ")
            + reason));
}

void MacBleAvailabilityProbe::resolveDenied(const QString &reason)
{
    qCWarning(qxCategory).noquote() << "[MacBleAvailabilityProbe] resolveDenied:" << reason;
    finish(MacBleAdvertiser::availabilityVerdict(BleAdvertiser::PermissionDenied,
                                                 QStringLiteral("MacBleAvailabilityProbe -> Denied: ") + reason));
}

void MacBleAvailabilityProbe::resolveBluetoothOff(const QString &reason)
{
    qCWarning(qxCategory).noquote() << "[MacBleAvailabilityProbe] resolveBluetoothOff:" << reason;
    finish(MacBleAdvertiser::availabilityVerdict(BleAdvertiser::BluetoothOff,
                                                 QStringLiteral("MacBleAvailabilityProbe -> BluetoothOff: ") + reason));
}

void MacBleAvailabilityProbe::finish(const BleAdvertiser::Availability &verdict)
{
    if (m_finished)
        return;
    m_finished = true;
    qCInfo(qxCategory).noquote() << "[MacBleAvailabilityProbe] finish: status=" << int(verdict.status)
                                 << "detail=" << verdict.detail;
    teardown();
    const Callback callback = std::move(m_callback);
    m_callback = nullptr;
    callback(verdict);
    deleteLater();
}

void MacBleAvailabilityProbe::teardown()
{
    qCDebug(qxCategory).noquote() << "[MacBleAvailabilityProbe] teardown";
    m_watchdogTimer.stop();
    m_lingerTimer.stop();
    m_gattReady = false;
    m_reachedAdvertising = false;
    m_radio->releaseAll();
}
