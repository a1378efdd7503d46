#pragma once

#include <QBluetoothUuid>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class MacBleAdvertiser;

// The front of Bluetooth LE attendance: advertises the class meeting's UUID
// through the radio back-end, mirrors the back-end's states, passes its errors
// on, and answers whether advertising can work before a class starts.
// Everything runs on the GUI thread.
class BleAdvertiser : public QObject
{
    Q_OBJECT

public:
    // Numbered like the back-end's states, whose values are copied across.
    enum State { Stopped = 0, Starting = 1, Advertising = 2, Stopping = 3, Aborted = 4 };
    Q_ENUM(State)

    enum AvailabilityStatus {
        Available = 0,
        BluetoothOff = 1,
        PermissionDenied = 2,
        AdapterUnavailable = 3,
        PeripheralRoleUnsupported = 4,
        Unknown = 5
    };
    Q_ENUM(AvailabilityStatus)

    // One verdict of an availability check.
    struct Availability
    {
        AvailabilityStatus status = Available;
        // One line for the user, and the explanation shown under it.
        QString heading;
        QString message;
        // For the log.
        QString detail;
    };
    using AvailabilityCallback = std::function<void(const Availability &)>;

    explicit BleAdvertiser(QObject *parent = nullptr);
    ~BleAdvertiser() override;

    bool startAdvertising(const QBluetoothUuid &serviceUuid);
    void stopAdvertising();
    bool isAdvertising() const { return m_state == Advertising; }
    State state() const { return m_state; }

    // The back-end's synchronous verdict: no prompt, no test advertisement.
    Availability checkAvailability() const;
    // One verdict, always after this call has returned and never once this
    // advertiser is gone. Prompts for the permission when it is undetermined
    // and tries a short test advertisement before answering Available.
    void checkAvailabilityAsync(AvailabilityCallback callback);

signals:
    void stateChanged(BleAdvertiser::State state);
    void errorOccurred(const QString &message);

private slots:
    void onMacStateChanged(int state);
    void onMacErrorOccurred(const QString &message);

private:
    void setState(State state);
    void resolveAvailability(AvailabilityCallback callback);

    QPointer<MacBleAdvertiser> m_mac;
    QBluetoothUuid m_currentUuid;
    State m_state = Stopped;
};
