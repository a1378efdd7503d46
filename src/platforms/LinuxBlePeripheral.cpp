#include "platforms/LinuxBlePeripheral.h"

#include "util/qxlog.h"

#include <QBluetoothLocalDevice>
#include <QMetaObject>

LinuxBlePeripheral::LinuxBlePeripheral(QObject *parent)
    : IBlePeripheral(parent)
    , m_localDevice(new QBluetoothLocalDevice(this))
{
    connect(m_localDevice, &QBluetoothLocalDevice::hostModeStateChanged, this, &IBlePeripheral::hostModeStateChanged);
}

LinuxBlePeripheral::~LinuxBlePeripheral() = default;

IBlePeripheral::PermissionStatus LinuxBlePeripheral::checkPermission() const
{
    return Granted;
}

void LinuxBlePeripheral::requestPermission(QObject *context, PermissionAnswer answer)
{
    // Nothing to ask; the answer still comes later, as a prompt's would.
    QMetaObject::invokeMethod(
        context, [answer = std::move(answer)]() { answer(Granted); }, Qt::QueuedConnection);
}

bool LinuxBlePeripheral::isAdapterValid() const
{
    return m_localDevice->isValid();
}

QBluetoothLocalDevice::HostMode LinuxBlePeripheral::hostMode() const
{
    return m_localDevice->hostMode();
}

bool LinuxBlePeripheral::createController()
{
    QLowEnergyController *controller = QLowEnergyController::createPeripheral(this);
    if (!controller)
        return false;
    connect(controller, &QLowEnergyController::stateChanged, this, &IBlePeripheral::controllerStateChanged);
    connect(controller, &QLowEnergyController::errorOccurred, this, &IBlePeripheral::controllerErrorOccurred);
    m_controller = controller;
    // BlueZ's backend finds out about a missing adapter while it is being
    // built, before anyone listens: hand the error on as a later report.
    m_adapterMissing = controller->error() == QLowEnergyController::InvalidBluetoothAdapterError;
    if (m_adapterMissing) {
        qCWarning(qxCategory).noquote() << Q_FUNC_INFO << "no usable adapter:" << controller->errorString();
        QPointer<QLowEnergyController> guard(controller);
        QMetaObject::invokeMethod(
            this,
            [this, guard]() {
                if (guard && guard == m_controller)
                    emit controllerErrorOccurred(QLowEnergyController::InvalidBluetoothAdapterError);
            },
            Qt::QueuedConnection);
    }
    return true;
}

bool LinuxBlePeripheral::hasController() const
{
    return !m_controller.isNull();
}

QLowEnergyController::ControllerState LinuxBlePeripheral::controllerState() const
{
    return m_controller ? m_controller->state() : QLowEnergyController::UnconnectedState;
}

QString LinuxBlePeripheral::controllerErrorString() const
{
    return m_controller ? m_controller->errorString() : QString();
}

QBluetoothAddress LinuxBlePeripheral::localAddress() const
{
    return m_controller ? m_controller->localAddress() : QBluetoothAddress();
}

bool LinuxBlePeripheral::addService(const QLowEnergyServiceData &service)
{
    if (!m_controller)
        return false;
    QLowEnergyService *added = m_controller->addService(service, m_controller);
    if (!added)
        return false;
    connect(added, &QLowEnergyService::stateChanged, this, &IBlePeripheral::serviceStateChanged);
    connect(added, &QLowEnergyService::errorOccurred, this, &IBlePeripheral::serviceErrorOccurred);
    m_service = added;
    return true;
}

bool LinuxBlePeripheral::hasService() const
{
    return !m_service.isNull();
}

QLowEnergyService::ServiceState LinuxBlePeripheral::serviceState() const
{
    return m_service ? m_service->state() : QLowEnergyService::InvalidService;
}

void LinuxBlePeripheral::startAdvertising(const QLowEnergyAdvertisingParameters &parameters,
                                          const QLowEnergyAdvertisingData &advertisingData,
                                          const QLowEnergyAdvertisingData &scanResponseData)
{
    // Without an adapter BlueZ's backend would report the advertising state
    // for a moment before failing; the adapter error is on its way instead.
    if (!m_controller || m_adapterMissing)
        return;
    m_controller->startAdvertising(parameters, advertisingData, scanResponseData);
}

void LinuxBlePeripheral::stopAdvertising()
{
    if (m_controller && !m_adapterMissing)
        m_controller->stopAdvertising();
}

void LinuxBlePeripheral::releaseController()
{
    if (!m_controller)
        return;
    disconnect(m_controller, nullptr, this, nullptr);
    m_controller->deleteLater();
    m_controller = nullptr;
    m_adapterMissing = false;
}

void LinuxBlePeripheral::releaseService()
{
    if (!m_service)
        return;
    disconnect(m_service, nullptr, this, nullptr);
    m_service->deleteLater();
    m_service = nullptr;
}
