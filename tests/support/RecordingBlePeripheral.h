/*
 * Stands in for the Bluetooth LE peripheral, so that a test decides what the platform answers and
 * reads back what was asked of it. Platform registers a factory, and the peripherals it makes
 * share one World that the test edits to script results. Calls from the code under test are
 * recorded and change only simple flags and states; signals come when the test calls a report
 * method or setHostMode(). Permission requests wait in a queue until answerPermission() runs them.
 */
#pragma once
// A Bluetooth LE peripheral that records what it is asked and lets the test
// play the platform: permission answers, adapter switches, controller and
// service reports. RecordingBlePeripheral::Platform installs itself as the
// process's maker while it lives; every peripheral it makes reads the same
// platform state and is kept in made.

#include "platforms/IBlePeripheral.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

class RecordingBlePeripheral : public IBlePeripheral
{
public:
    // What the platform is like, shared by every peripheral of one Platform.
    struct World
    {
        // The defaults let every step succeed; a test changes just the field whose failure it
        // wants to see.
        PermissionStatus permission = Granted;
        bool adapterValid = true;
        QBluetoothLocalDevice::HostMode hostMode = QBluetoothLocalDevice::HostConnectable;
        // False makes createController() fail, though the call is still recorded.
        bool controllerAvailable = true;
        bool serviceAvailable = true;
        // The state a service has as soon as it is added.
        QLowEnergyService::ServiceState addedServiceState = QLowEnergyService::LocalService;
        // Returned only while a peripheral holds a controller; otherwise the error text is empty.
        QString controllerErrorText;
        // Every call to any peripheral, kept past the peripherals' lifetime.
        QStringList calls;
    };

    // Keep it alive while code under test may create peripherals: the factory captures this
    // object.
    class Platform
    {
    public:
        Platform()
            : world(std::make_shared<World>())
        {
            IBlePeripheral::setFactory([this](QObject *parent) {
                auto *peripheral = new RecordingBlePeripheral(world, parent);
                made.append(peripheral);
                return peripheral;
            });
        }
        // Clears the factory, which would otherwise be left with a dangling pointer to this
        // object.
        ~Platform() { IBlePeripheral::setFactory({}); }
        Platform(const Platform &) = delete;
        Platform &operator=(const Platform &) = delete;

        // The user answers every open prompt.
        void answerPermission(PermissionStatus answer)
        {
            // Set before the callbacks run, so one that calls checkPermission() again, or a
            // peripheral made meanwhile, sees the new answer.
            world->permission = answer;
            // An answer may make new peripherals.
            const auto snapshot = made;
            // A callback may also delete peripherals; their QPointer in the copy turns null and is
            // skipped.
            for (const QPointer<RecordingBlePeripheral> &peripheral : snapshot) {
                if (peripheral)
                    peripheral->answerPermission(answer);
            }
        }
        // The adapter is switched on or off.
        void setHostMode(QBluetoothLocalDevice::HostMode mode)
        {
            // Stored first, so a slot that asks hostMode() during the signal gets the same mode
            // the signal carries.
            world->hostMode = mode;
            const auto snapshot = made;
            for (const QPointer<RecordingBlePeripheral> &peripheral : snapshot) {
                if (peripheral)
                    emit peripheral->hostModeStateChanged(mode);
            }
        }
        // The newest peripheral that has a controller (the one on the air).
        RecordingBlePeripheral *withController() const
        {
            // Searches from the newest back: with three made and only the first two holding
            // controllers, it returns the second.
            for (int i = made.size() - 1; i >= 0; --i) {
                if (made[i] && made[i]->hasController())
                    return made[i];
            }
            return nullptr;
        }
        int openPrompts() const
        {
            // Counts requests, not peripherals: two live ones with 1 and 2 unanswered requests
            // give 3, and deleted ones add nothing.
            int n = 0;
            for (const QPointer<RecordingBlePeripheral> &peripheral : made)
                n += peripheral ? int(peripheral->m_pendingAnswers.size()) : 0;
            return n;
        }

        // Shared ownership lets a peripheral that outlives the Platform go on reading its state
        // and recording calls.
        std::shared_ptr<World> world;
        // In order of creation. Entries of deleted peripherals stay as null pointers, so check
        // each before use.
        QList<QPointer<RecordingBlePeripheral>> made;
    };

    // The arguments of one startAdvertising() call, kept for the test to inspect.
    struct Advertisement
    {
        QLowEnergyAdvertisingParameters parameters;
        QLowEnergyAdvertisingData advertisingData;
        QLowEnergyAdvertisingData scanResponseData;
    };

    RecordingBlePeripheral(std::shared_ptr<World> world, QObject *parent)
        : IBlePeripheral(parent)
        , m_world(std::move(world))
    {
    }

    PermissionStatus checkPermission() const override { return m_world->permission; }
    void requestPermission(QObject *context, PermissionAnswer answer) override
    {
        record(QStringLiteral("requestPermission"));
        // Nothing is answered here, even when the permission is already Granted; the request stays
        // open until the test answers it.
        m_pendingAnswers.append({QPointer<QObject>(context), std::move(answer)});
    }
    bool isAdapterValid() const override { return m_world->adapterValid; }
    QBluetoothLocalDevice::HostMode hostMode() const override { return m_world->hostMode; }
    bool createController() override
    {
        record(QStringLiteral("createController"));
        if (!m_world->controllerAvailable)
            return false;
        // The new controller starts unconnected and no signal is sent; later states come from
        // reportControllerState().
        m_hasController = true;
        m_controllerState = QLowEnergyController::UnconnectedState;
        return true;
    }
    bool hasController() const override { return m_hasController; }
    QLowEnergyController::ControllerState controllerState() const override { return m_controllerState; }
    QString controllerErrorString() const override
    {
        return m_hasController ? m_world->controllerErrorText : QString();
    }
    QBluetoothAddress localAddress() const override { return QBluetoothAddress(QStringLiteral("00:11:22:33:44:55")); }
    bool addService(const QLowEnergyServiceData &service) override
    {
        record(QStringLiteral("addService"));
        // Kept before the checks, so services also holds the ones that were refused. Without a
        // controller the add fails whatever serviceAvailable says.
        services << service;
        if (!m_hasController || !m_world->serviceAvailable)
            return false;
        m_hasService = true;
        // Taken over silently: the caller reads it through serviceState(), as no
        // serviceStateChanged is emitted for it.
        m_serviceState = m_world->addedServiceState;
        return true;
    }
    bool hasService() const override { return m_hasService; }
    QLowEnergyService::ServiceState serviceState() const override { return m_serviceState; }
    void startAdvertising(const QLowEnergyAdvertisingParameters &parameters,
                          const QLowEnergyAdvertisingData &advertisingData,
                          const QLowEnergyAdvertisingData &scanResponseData) override
    {
        record(QStringLiteral("startAdvertising"));
        advertisements.append({parameters, advertisingData, scanResponseData});
    }
    void stopAdvertising() override { record(QStringLiteral("stopAdvertising")); }
    void releaseController() override
    {
        record(QStringLiteral("releaseController"));
        // Leaves the service flag alone, so hasService() can still be true until releaseService()
        // is called.
        m_hasController = false;
        m_controllerState = QLowEnergyController::UnconnectedState;
    }
    void releaseService() override
    {
        record(QStringLiteral("releaseService"));
        // Only the flag drops; serviceState() goes on returning the last state.
        m_hasService = false;
    }

    // The platform's reports; a released controller or service reports nothing.
    void reportControllerState(QLowEnergyController::ControllerState state)
    {
        if (!m_hasController)
            return;
        // Updated before the signal, so a slot that calls controllerState() reads the state being
        // reported.
        m_controllerState = state;
        emit controllerStateChanged(state);
    }
    void reportControllerError(QLowEnergyController::Error error)
    {
        // An error leaves the controller state as it is; a test that wants a disconnect as well
        // reports it separately.
        if (m_hasController)
            emit controllerErrorOccurred(error);
    }
    void reportServiceState(QLowEnergyService::ServiceState state)
    {
        if (!m_hasService)
            return;
        m_serviceState = state;
        emit serviceStateChanged(state);
    }
    void reportServiceError(QLowEnergyService::ServiceError error)
    {
        if (m_hasService)
            emit serviceErrorOccurred(error);
    }
    void answerPermission(PermissionStatus answer)
    {
        // The queue is emptied before any callback runs, so a request made from inside one waits
        // for the next answer instead of being answered in this loop.
        const auto pending = std::exchange(m_pendingAnswers, {});
        for (const PendingAnswer &p : pending) {
            // A request whose context object has been deleted is dropped without calling its
            // answer, which may refer to that object.
            if (p.context)
                p.answer(answer);
        }
    }

    // The calls of this peripheral alone; the World's list mixes those of all peripherals in the
    // order they came.
    QStringList calls;
    QList<QLowEnergyServiceData> services;
    QList<Advertisement> advertisements;

private:
    // Writes to both lists. Plain queries such as hasController() are not recorded, so tests can
    // compare exact call sequences.
    void record(const QString &call)
    {
        calls << call;
        m_world->calls << call;
    }

    struct PendingAnswer
    {
        // Watches the requester without owning it and turns null when it is deleted.
        QPointer<QObject> context;
        PermissionAnswer answer;
    };

    std::shared_ptr<World> m_world;
    bool m_hasController = false;
    bool m_hasService = false;
    QLowEnergyController::ControllerState m_controllerState = QLowEnergyController::UnconnectedState;
    // InvalidService until the first successful addService().
    QLowEnergyService::ServiceState m_serviceState = QLowEnergyService::InvalidService;
    QList<PendingAnswer> m_pendingAnswers;
};
