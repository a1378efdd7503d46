#include "ble/BleAdvertiser.h"

#include "ble/MacBleAdvertiser.h"
#include "ble/MacBleAvailabilityProbe.h"
#include "platforms/IBlePeripheral.h"
#include "util/qxlog.h"

#include <QMetaObject>

#include <utility>

BleAdvertiser::BleAdvertiser(QObject *parent)
    : QObject(parent)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
}

BleAdvertiser::~BleAdvertiser()
{
    stopAdvertising();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
}

void BleAdvertiser::setState(State state)
{
    if (state == m_state)
        return;
    m_state = state;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << int(state);
    emit stateChanged(state);
}

bool BleAdvertiser::startAdvertising(const QBluetoothUuid &serviceUuid)
{
    if (serviceUuid.isNull()) {
        qCWarning(qxCategory).noquote() << Q_FUNC_INFO << "ignored: null UUID";
        return false;
    }
    if (serviceUuid == m_currentUuid && (m_state == Starting || m_state == Advertising)) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "no-op; already advertising" << serviceUuid.toString();
        return true;
    }
    if (m_state != Stopped)
        stopAdvertising();

    m_currentUuid = serviceUuid;
    qCInfo(qxCategory).noquote() << "[BleAdvertiser] startAdvertising:" << serviceUuid.toString();

    if (!m_mac) {
        m_mac = new MacBleAdvertiser(this);
        connect(m_mac, &MacBleAdvertiser::stateChanged, this, &BleAdvertiser::onMacStateChanged);
        connect(m_mac, &MacBleAdvertiser::errorOccurred, this, &BleAdvertiser::onMacErrorOccurred);
    }

    setState(Starting);
    if (m_mac->startAdvertising(serviceUuid))
        return true;
    setState(Stopped);
    m_currentUuid = QBluetoothUuid();
    return false;
}

void BleAdvertiser::stopAdvertising()
{
    if (m_state == Stopped)
        return;
    qCInfo(qxCategory).noquote() << "[BleAdvertiser] stopAdvertising; UUID was"
                                 << (m_currentUuid.isNull() ? QStringLiteral("(none)") : m_currentUuid.toString());
    if (m_mac)
        m_mac->stopAdvertising();
    else
        setState(Stopped);
    m_currentUuid = QBluetoothUuid();
}

BleAdvertiser::Availability BleAdvertiser::checkAvailability() const
{
    return MacBleAdvertiser::probeAvailability();
}

void BleAdvertiser::checkAvailabilityAsync(AvailabilityCallback callback)
{
    if (!callback) {
        qCWarning(qxCategory).noquote() << Q_FUNC_INFO << "ignored: null callback";
        return;
    }
    // The permission is the platform's; a peripheral of our own reads it and,
    // when undetermined, carries the prompt until it is answered.
    IBlePeripheral *radio = IBlePeripheral::create(this);
    const IBlePeripheral::PermissionStatus status = radio->checkPermission();
    qCDebug(qxCategory).noquote() << "[BleAdvertiser] checkAvailabilityAsync: preliminary checkPermission ="
                                  << int(status) << "(0=Undetermined 1=Granted 2=Denied)";
    if (status != IBlePeripheral::Undetermined) {
        delete radio;
        resolveAvailability(std::move(callback));
        return;
    }
    qCInfo(qxCategory).noquote()
        << "[BleAdvertiser] checkAvailabilityAsync: permission is Undetermined -- firing system prompt before "
           "resolving verdict (gate will block on user's Allow/Don't-Allow decision rather than letting the "
           "start flow race the popup).";
    QPointer<BleAdvertiser> guard(this);
    QPointer<IBlePeripheral> radioGuard(radio);
    radio->requestPermission(
        this, [guard, radioGuard, callback = std::move(callback)](IBlePeripheral::PermissionStatus answer) {
            if (!guard)
                return;
            if (radioGuard)
                radioGuard->deleteLater();
            qCInfo(qxCategory).noquote()
                << "[BleAdvertiser] checkAvailabilityAsync: permission prompt resolved -- status =" << int(answer)
                << "(continuing to sync probe; Denied will be reflected as PermissionDenied, Granted as Available "
                   "unless hostMode says otherwise).";
            guard->resolveAvailability(callback);
        });
}

void BleAdvertiser::resolveAvailability(AvailabilityCallback callback)
{
    const Availability verdict = checkAvailability();
    if (verdict.status != Available) {
        QPointer<BleAdvertiser> guard(this);
        QMetaObject::invokeMethod(
            this,
            [guard, verdict, callback = std::move(callback)]() {
                if (guard)
                    callback(verdict);
            },
            Qt::QueuedConnection);
        return;
    }
    // Available is only what the settings say; a short test advertisement
    // gives the live answer.
    MacBleAvailabilityProbe::run(this, std::move(callback));
}

void BleAdvertiser::onMacStateChanged(int state)
{
    setState(State(state));
}

void BleAdvertiser::onMacErrorOccurred(const QString &message)
{
    qCWarning(qxCategory).noquote() << "[BleAdvertiser] error from macOS backend:" << message;
    emit errorOccurred(message);
}
