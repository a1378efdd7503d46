// The Linux peripheral on this machine, against what Qt Bluetooth itself says
// about the local adapter: without one, every road ends in "unavailable" and
// nothing claims to be on the air.
#include "ble/BleAdvertiser.h"
#include "ble/MacBleAdvertiser.h"
#include "platforms/LinuxBlePeripheral.h"

#include "BleTestPrinters.h"
#include "support/TestWait.h"

#include <QBluetoothLocalDevice>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Has to be a non-null UUID: a null one is refused before the adapter plays any part.
const QBluetoothUuid kLinuxTestMeeting(QUuid(QStringLiteral("{5f1d0c3e-8a2b-4c6d-9e7f-0123456789ab}")));

// A default-constructed QBluetoothLocalDevice stands for the machine's default adapter and is
// invalid when there is none.
bool adapterPresent()
{
    return QBluetoothLocalDevice().isValid();
}

// Takes one of two roads depending on the machine. With an adapter only the reported values and
// the verdict are compared, and the test returns before anything is advertised.
TEST(LinuxBlePeripheral, ReportsTheAdapterAsQtBluetoothSeesIt)
{
    const QBluetoothLocalDevice device;
    LinuxBlePeripheral peripheral;
    EXPECT_EQ(peripheral.isAdapterValid(), device.isValid());
    EXPECT_EQ(peripheral.hostMode(), device.hostMode());
    // No per-application permission exists here.
    EXPECT_EQ(peripheral.checkPermission(), IBlePeripheral::Granted);

    if (device.isValid()) {
        // Permission is granted and the adapter valid at this point, so the host mode alone
        // decides between the two verdicts.
        const BleAdvertiser::Availability verdict = MacBleAdvertiser::probeAvailability();
        EXPECT_EQ(verdict.status, device.hostMode() == QBluetoothLocalDevice::HostPoweredOff
                                      ? BleAdvertiser::BluetoothOff
                                      : BleAdvertiser::Available);
        return;
    }

    // No adapter: the controller says so, and advertising is never reported.
    QSignalSpy errors(&peripheral, &IBlePeripheral::controllerErrorOccurred);
    // Both spies are attached before the controller is created, so nothing it emits from then on
    // is missed.
    QSignalSpy states(&peripheral, &IBlePeripheral::controllerStateChanged);
    ASSERT_TRUE(peripheral.createController());
    ASSERT_TRUE(peripheral.addService(
        MacBleAdvertiser::attendanceServiceData(kLinuxTestMeeting, MacBleAdvertiser::CHARACTERISTIC_UUID)));
    peripheral.startAdvertising(MacBleAdvertiser::attendanceAdvertisingParameters(),
                                MacBleAdvertiser::attendanceAdvertisingData(kLinuxTestMeeting),
                                QLowEnergyAdvertisingData());
    // The error may already have come during startAdvertising. Waiting alone would then look for a
    // second signal and time out, so the spy is checked first.
    ASSERT_TRUE(!errors.isEmpty() || errors.wait(kWaitMs));
    EXPECT_EQ(errors.first().first().value<QLowEnergyController::Error>(),
              QLowEnergyController::InvalidBluetoothAdapterError);
    // Goes through the whole history, because a brief AdvertisingState would not show in the final
    // state checked below.
    for (const QList<QVariant> &state : states)
        EXPECT_NE(state.first().value<QLowEnergyController::ControllerState>(), QLowEnergyController::AdvertisingState);
    EXPECT_NE(peripheral.controllerState(), QLowEnergyController::AdvertisingState);
}

TEST(LinuxBlePeripheral, AttendanceWithoutAnAdapterIsReportedUnavailable)
{
    // Skipped rather than failed, since the expected verdict holds only without an adapter.
    if (adapterPresent())
        GTEST_SKIP() << "this machine has a Bluetooth adapter";

    BleAdvertiser advertiser;
    EXPECT_EQ(advertiser.checkAvailability().status, BleAdvertiser::AdapterUnavailable);

    QList<BleAdvertiser::Availability> verdicts;
    advertiser.checkAvailabilityAsync([&](const BleAdvertiser::Availability &v) { verdicts << v; });
    EXPECT_TRUE(verdicts.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !verdicts.isEmpty(); }));
    EXPECT_EQ(verdicts.first().status, BleAdvertiser::AdapterUnavailable);
    EXPECT_EQ(verdicts.first().heading, QStringLiteral("Bluetooth isn't available on this device."));

    // A start anyway fails through the controller's adapter error.
    QStringList events;
    QObject::connect(&advertiser, &BleAdvertiser::stateChanged,
                     [&](BleAdvertiser::State s) { events << QStringLiteral("state %1").arg(int(s)); });
    // Errors are stored without a prefix, so the fourth entry is the bare message.
    QObject::connect(&advertiser, &BleAdvertiser::errorOccurred, [&](const QString &m) { events << m; });
    ASSERT_TRUE(advertiser.startAdvertising(kLinuxTestMeeting));
    // Three states and one error make four entries; the start itself returns true and fails later.
    ASSERT_TRUE(waitUntil([&] { return events.size() == 4; }));
    EXPECT_EQ(events.mid(0, 3),
              (QStringList{QStringLiteral("state 1"), QStringLiteral("state 4"), QStringLiteral("state 0")}));
    // Only the ending is compared, because the controller's own text may stand before the
    // description.
    EXPECT_TRUE(events[3].endsWith(
        MacBleAdvertiser::advertisingErrorDescription(QLowEnergyController::InvalidBluetoothAdapterError)))
        << events[3].toStdString();
    EXPECT_FALSE(advertiser.isAdvertising());
}

} // namespace
