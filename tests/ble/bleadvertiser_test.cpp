/*
 * Drives the BleAdvertiser front against a recorded peripheral and checks what reaches its
 * listeners. The fixture writes signals as strings into one list, so state changes and errors are
 * compared as a single sequence, while asynchronous verdicts go into a second list. A test
 * arranges the platform's world, calls the front, then plays the radio's part by reporting
 * controller states or errors on the back-end's peripheral. That peripheral can be fetched only
 * after a start or a probe has given it a controller. Two parameterized suites reuse the fixture
 * for blocked verdicts and for a front destroyed with a check pending.
 */
#include "ble/BleAdvertiser.h"

#include "ble/MacBleAdvertiser.h"
#include "ble/MacBleAvailabilityProbe.h"
#include "BleTestPrinters.h"
#include "support/LogCapture.h"
#include "support/RecordingBlePeripheral.h"
#include "support/TestWait.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Braces are optional: QUuid::fromString reads both spellings to the same value, which lets a test
// pass one meeting in two forms.
QBluetoothUuid meetingUuid(const char *text)
{
    return QBluetoothUuid(QUuid::fromString(QLatin1String(text)));
}

// A front with its signals recorded in order.
class BleAdvertiserTest : public ::testing::Test
{
protected:
    // The lambdas are connected without a context object, so they run inside the emitting call and
    // events is complete as soon as a front method returns. States are stored as numbers: 0
    // Stopped, 1 Starting, 2 Advertising, 3 Stopping, 4 Aborted.
    void SetUp() override
    {
        advertiser = std::make_unique<BleAdvertiser>();
        QObject::connect(advertiser.get(), &BleAdvertiser::stateChanged,
                         [this](BleAdvertiser::State s) { events << QStringLiteral("state %1").arg(int(s)); });
        QObject::connect(advertiser.get(), &BleAdvertiser::errorOccurred,
                         [this](const QString &m) { events << QStringLiteral("error ") + m; });
    }
    // The back-end's peripheral: the one with a controller.
    RecordingBlePeripheral *backendRadio() const { return platform.withController(); }
    // The callback captures the fixture, not the front, so a verdict delivered after the front is
    // gone would still be recorded. It appends, so a second delivery shows up as a second entry.
    void checkAsync()
    {
        advertiser->checkAvailabilityAsync([this](const BleAdvertiser::Availability &v) { verdicts << v; });
    }

    // Has to be in place before SetUp creates the front. Tests edit its world afterwards, before
    // the start or check that is to see the change.
    RecordingBlePeripheral::Platform platform;
    QStringList events;
    QList<BleAdvertiser::Availability> verdicts;
    // Goes first: its destructor still reports.
    std::unique_ptr<BleAdvertiser> advertiser;
};

TEST_F(BleAdvertiserTest, MirrorsTheBackendThroughStartRestartAndStop)
{
    {
        LogCapture log;
        // A front that never started has nothing to stop, so not even the log line may appear.
        advertiser->stopAdvertising();
        EXPECT_FALSE(log.anyContains(QStringLiteral("stopAdvertising")));
    }
    ASSERT_TRUE(advertiser->startAdvertising(meetingUuid("{11111111-2222-4333-8444-555555555555}")));
    EXPECT_EQ(events, QStringList{QStringLiteral("state 1")});
    // Starting is not yet on the air: isAdvertising turns true only with the controller's own
    // AdvertisingState report on the next line.
    EXPECT_FALSE(advertiser->isAdvertising());
    backendRadio()->reportControllerState(QLowEnergyController::AdvertisingState);
    EXPECT_TRUE(advertiser->isAdvertising());

    // The same meeting again: true, nothing emitted.
    EXPECT_TRUE(advertiser->startAdvertising(meetingUuid("11111111-2222-4333-8444-555555555555")));
    // The two entries are state 1 and state 2 from the first start; the repeated start added none.
    EXPECT_EQ(events.size(), 2);

    // Another meeting while advertising: Stopping, Stopped, Starting, in order.
    events.clear();
    ASSERT_TRUE(advertiser->startAdvertising(meetingUuid("{99999999-2222-4333-8444-555555555555}")));
    // The back-end goes straight to Starting when it changes meetings, so Stopping and Stopped
    // reach these listeners through the front.
    EXPECT_EQ(events, (QStringList{QStringLiteral("state 3"), QStringLiteral("state 0"), QStringLiteral("state 1")}));
    EXPECT_EQ(backendRadio()->advertisements.last().advertisingData.services(),
              QList<QBluetoothUuid>{meetingUuid("{99999999-2222-4333-8444-555555555555}")});

    events.clear();
    {
        LogCapture log;
        advertiser->stopAdvertising();
        EXPECT_TRUE(log.has("[BleAdvertiser] stopAdvertising; UUID was {99999999-2222-4333-8444-555555555555}"));
    }
    // The scope above ends the log capture; the stop itself has already emitted both states
    // synchronously.
    EXPECT_EQ(events, (QStringList{QStringLiteral("state 3"), QStringLiteral("state 0")}));
    // One back-end serves every start.
    EXPECT_EQ(advertiser->findChildren<MacBleAdvertiser *>().size(), 1);
}

TEST_F(BleAdvertiserTest, NullUuidIsRefusedWithoutABackend)
{
    LogCapture log;
    // Text that is no UUID parses to a null one. The front refuses it before it creates a
    // peripheral, so platform.made stays empty, which also shows that constructing the front
    // creates none.
    EXPECT_FALSE(advertiser->startAdvertising(QBluetoothUuid(QUuid::fromString(QStringLiteral("not-a-uuid")))));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("ignored: null UUID")));
    EXPECT_TRUE(events.isEmpty());
    EXPECT_TRUE(platform.made.isEmpty());
}

// The error comes last, after state 4 and state 0, so a listener that reacts to it finds the
// advertiser already stopped. The second half checks that the failed meeting is not taken for one
// still running.
TEST_F(BleAdvertiserTest, BackendErrorArrivesAfterAbortedAndStoppedAndTheSameMeetingStartsAgain)
{
    platform.world->controllerErrorText = QStringLiteral("Error occurred trying to start advertising");
    ASSERT_TRUE(advertiser->startAdvertising(meetingUuid("{11111111-2222-4333-8444-555555555555}")));
    RecordingBlePeripheral *radio = backendRadio();
    LogCapture log;
    radio->reportControllerError(QLowEnergyController::AdvertisingError);
    const QString message = QStringLiteral(
        "Error occurred trying to start advertising\n\nThe system could not start Bluetooth advertising. The payload "
        "may be too large, BLE may be busy, or peripheral mode may be unsupported.");
    EXPECT_EQ(events, (QStringList{QStringLiteral("state 1"), QStringLiteral("state 4"), QStringLiteral("state 0"),
                                   QStringLiteral("error ") + message}));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("[BleAdvertiser] error from macOS backend: ") + message));

    events.clear();
    ASSERT_TRUE(advertiser->startAdvertising(meetingUuid("{11111111-2222-4333-8444-555555555555}")));
    EXPECT_EQ(events, QStringList{QStringLiteral("state 1")});
    // One call per start, both on the same peripheral, so the back-end outlives its own failure.
    EXPECT_EQ(radio->calls.count(QStringLiteral("startAdvertising")), 2);
}

TEST_F(BleAdvertiserTest, DestroyedWhileAdvertisingStopsTheRadio)
{
    ASSERT_TRUE(advertiser->startAdvertising(meetingUuid("{11111111-2222-4333-8444-555555555555}")));
    backendRadio()->reportControllerState(QLowEnergyController::AdvertisingState);
    platform.world->calls.clear();
    advertiser.reset();
    // Read from the shared world, since the peripheral itself need not outlive the front. The
    // radio is stopped before its controller and service are released.
    EXPECT_EQ(platform.world->calls,
              (QStringList{QStringLiteral("stopAdvertising"), QStringLiteral("releaseController"),
                           QStringLiteral("releaseService")}));
}

// The asynchronous check per platform state: blocked verdicts come without a
// probe, and never before the call has returned.
struct AsyncVerdictCase
{
    const char *name;
    // Changes the world after SetUp and before the check.
    std::function<void(RecordingBlePeripheral::World &)> arrange;
    BleAdvertiser::AvailabilityStatus status;
    const char *heading;
};

// Inherits the whole fixture, so each case gets a fresh front and platform.
class BleAdvertiserAsyncVerdict : public BleAdvertiserTest, public ::testing::WithParamInterface<AsyncVerdictCase>
{};

TEST_P(BleAdvertiserAsyncVerdict, DeliveredLaterWithoutProbing)
{
    GetParam().arrange(*platform.world);
    checkAsync();
    // Empty right after the call: even a verdict known at once is delivered from the event loop,
    // so a caller is never re-entered.
    EXPECT_TRUE(verdicts.isEmpty());
    EXPECT_EQ(advertiser->findChild<MacBleAvailabilityProbe *>(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !verdicts.isEmpty(); }));
    EXPECT_EQ(verdicts.first().status, GetParam().status);
    EXPECT_EQ(verdicts.first().heading, QString::fromUtf8(GetParam().heading));
    // The asynchronous path hands on the same detail as the synchronous check of the same world.
    EXPECT_EQ(verdicts.first().detail, advertiser->checkAvailability().detail);
    // Keeps the event loop running a little longer, so that a duplicate delivery would be counted
    // below.
    QTest::qWait(30);
    EXPECT_EQ(verdicts.size(), 1);
}

// The last argument names each instance after its case; GoogleTest needs these names to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Blocked, BleAdvertiserAsyncVerdict,
    ::testing::Values(
        AsyncVerdictCase{"BluetoothOff",
                         [](RecordingBlePeripheral::World &w) { w.hostMode = QBluetoothLocalDevice::HostPoweredOff; },
                         BleAdvertiser::BluetoothOff, "Bluetooth isn't enabled on your device."},
        AsyncVerdictCase{"NoAdapter", [](RecordingBlePeripheral::World &w) { w.adapterValid = false; },
                         BleAdvertiser::AdapterUnavailable, "Bluetooth isn't available on this device."},
        AsyncVerdictCase{"Denied", [](RecordingBlePeripheral::World &w) { w.permission = IBlePeripheral::Denied; },
                         BleAdvertiser::PermissionDenied, "Quorix Duruv can't access Bluetooth."}),
    [](const ::testing::TestParamInfo<AsyncVerdictCase> &info) { return std::string(info.param.name); });

TEST_F(BleAdvertiserTest, AvailableIsConfirmedByAProbe)
{
    checkAsync();
    auto *probe = advertiser->findChild<MacBleAvailabilityProbe *>();
    ASSERT_NE(probe, nullptr);
    // Shortened before the radio confirms, so the verdict need not wait out the default linger
    // time.
    probe->setLingerMs(10);
    // The probe may not have reached the radio yet. The pointer is tested first because no
    // peripheral has a controller until then.
    ASSERT_TRUE(
        waitUntil([&] { return platform.withController() && !platform.withController()->advertisements.isEmpty(); }));
    platform.withController()->reportControllerState(QLowEnergyController::AdvertisingState);
    ASSERT_TRUE(waitUntil([&] { return !verdicts.isEmpty(); }));
    EXPECT_EQ(verdicts.first().status, BleAdvertiser::Available);
    // The prefix shows that the verdict comes from the probe and not from the synchronous check.
    EXPECT_TRUE(verdicts.first().detail.startsWith(QStringLiteral("MacBleAvailabilityProbe -> Available: ")));
    EXPECT_TRUE(verdicts.first().heading.isEmpty());
}

TEST_F(BleAdvertiserTest, UndeterminedPermissionWaitsForTheUsersAnswer)
{
    platform.world->permission = IBlePeripheral::Undetermined;
    checkAsync();
    // The prompt opens within the call; the wait that follows shows that no verdict is given while
    // it is unanswered.
    EXPECT_EQ(platform.openPrompts(), 1);
    QTest::qWait(30);
    EXPECT_TRUE(verdicts.isEmpty());

    platform.answerPermission(IBlePeripheral::Denied);
    // The answer does not run the callback on the spot either; the verdict is queued like a
    // blocked one.
    EXPECT_TRUE(verdicts.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !verdicts.isEmpty(); }));
    EXPECT_EQ(verdicts.first().status, BleAdvertiser::PermissionDenied);
    EXPECT_EQ(verdicts.first().message,
              QStringLiteral("Quorix Duruv doesn't have permission to use Bluetooth on this device."));

    // Granted: the probe runs.
    verdicts.clear();
    platform.world->permission = IBlePeripheral::Undetermined;
    checkAsync();
    platform.answerPermission(IBlePeripheral::Granted);
    // Here the probe exists as soon as the answer has been given, without a turn of the event
    // loop.
    EXPECT_NE(advertiser->findChild<MacBleAvailabilityProbe *>(), nullptr);
}

TEST_F(BleAdvertiserTest, EmptyCallbackIsRefused)
{
    LogCapture log;
    advertiser->checkAvailabilityAsync({});
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("ignored: null callback")));
    EXPECT_TRUE(platform.made.isEmpty());
}

// Whatever is pending when the front goes, the callback never runs.
struct PendingCase
{
    const char *name;
    std::function<void(RecordingBlePeripheral::World &)> arrange;
};

class BleAdvertiserGoneWhilePending : public BleAdvertiserTest, public ::testing::WithParamInterface<PendingCase>
{};

// After the front is destroyed, the test sets off what could still lead to the callback: the
// prompt is granted, surviving peripherals report being on the air, and the event loop runs for
// 100 ms.
TEST_P(BleAdvertiserGoneWhilePending, NoCallback)
{
    GetParam().arrange(*platform.world);
    checkAsync();
    advertiser.reset();
    platform.answerPermission(IBlePeripheral::Granted);
    // The entries are QPointers and read as null once their peripheral is destroyed, hence the
    // check.
    for (const QPointer<RecordingBlePeripheral> &p : platform.made) {
        if (p)
            p->reportControllerState(QLowEnergyController::AdvertisingState);
    }
    QTest::qWait(100);
    EXPECT_TRUE(verdicts.isEmpty());
}

// The cases stop the check at different stages: prompt open, verdict queued, probe running. The
// last leaves the world as it is, since by default nothing blocks a probe.
INSTANTIATE_TEST_SUITE_P(
    Pending, BleAdvertiserGoneWhilePending,
    ::testing::Values(
        PendingCase{"Prompt", [](RecordingBlePeripheral::World &w) { w.permission = IBlePeripheral::Undetermined; }},
        PendingCase{"QueuedVerdict", [](RecordingBlePeripheral::World &w) { w.adapterValid = false; }},
        PendingCase{"Probe", [](RecordingBlePeripheral::World &) {}}),
    [](const ::testing::TestParamInfo<PendingCase> &info) { return std::string(info.param.name); });

} // namespace
