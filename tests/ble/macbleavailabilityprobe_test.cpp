#include "ble/MacBleAvailabilityProbe.h"

#include "BleTestPrinters.h"
#include "support/LogCapture.h"
#include "support/RecordingBlePeripheral.h"
#include "support/TestWait.h"

#include <QLowEnergyCharacteristicData>
#include <QLowEnergyDescriptorData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const QString kUnknownPrefix =
    QStringLiteral("MacBleAvailabilityProbe -> Unknown (treated as Available so the gate doesn't block): ");
const QString kDeniedPrefix = QStringLiteral("MacBleAvailabilityProbe -> Denied: ");

// Runs one probe under a context object and collects its verdicts.
class MacBleAvailabilityProbeTest : public ::testing::Test
{
protected:
    // Starts a probe; the radio phase is bounded by watchdogMs.
    MacBleAvailabilityProbe *runProbe(int watchdogMs = kWaitMs, int lingerMs = 10)
    {
        MacBleAvailabilityProbe::run(context.get(), [this](const BleAdvertiser::Availability &verdict) {
            verdicts.append(verdict);
            radioHeldAtVerdict = platform.made.last() && platform.made.last()->hasController();
        });
        auto *probe = context->findChild<MacBleAvailabilityProbe *>();
        if (probe) {
            probe->setWatchdogMs(watchdogMs);
            probe->setLingerMs(lingerMs);
        }
        return probe;
    }
    RecordingBlePeripheral *radio() const { return platform.made.last(); }
    bool verdictArrived()
    {
        return waitUntil([this] { return !verdicts.isEmpty(); });
    }

    RecordingBlePeripheral::Platform platform;
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    QList<BleAdvertiser::Availability> verdicts;
    bool radioHeldAtVerdict = false;
};

TEST_F(MacBleAvailabilityProbeTest, RunNeverCallsBackBeforeReturningAndRefusesAnEmptyCallback)
{
    {
        LogCapture log;
        MacBleAvailabilityProbe::run(context.get(), {});
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("ignored: null callback")));
    }
    EXPECT_EQ(context->findChild<MacBleAvailabilityProbe *>(), nullptr);

    platform.world->permission = IBlePeripheral::Denied;
    MacBleAvailabilityProbe *probe = runProbe();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(verdicts.isEmpty());
    QPointer<MacBleAvailabilityProbe> guard(probe);
    ASSERT_TRUE(verdictArrived());
    // Gone after its verdict, having touched no radio.
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return guard.isNull();
    }));
    EXPECT_EQ(verdicts.first().status, BleAdvertiser::PermissionDenied);
    EXPECT_EQ(verdicts.first().detail,
              kDeniedPrefix + QStringLiteral("QBluetoothPermission::checkPermission() returned Denied."));
    EXPECT_EQ(verdicts.first().heading, QStringLiteral("Quorix Duruv can't access Bluetooth."));
    EXPECT_EQ(verdicts.first().message,
              QStringLiteral("Quorix Duruv doesn't have permission to use Bluetooth on this device."));
    EXPECT_TRUE(platform.world->calls.isEmpty());
}

// One course of a probe after begin: what the platform does and the verdict.
struct ProbeScenario
{
    const char *name;
    std::function<void(RecordingBlePeripheral::World &)> arrange;
    // Runs once the probe asked for its stub advertisement (or failed before).
    std::function<void(RecordingBlePeripheral::Platform &, RecordingBlePeripheral *)> act;
    BleAdvertiser::AvailabilityStatus status;
    QString detail;
    int watchdogMs = kWaitMs;
    int lingerMs = 10;
};

class MacBleAvailabilityProbeScenario : public MacBleAvailabilityProbeTest,
                                        public ::testing::WithParamInterface<ProbeScenario>
{};

TEST_P(MacBleAvailabilityProbeScenario, Verdict)
{
    const ProbeScenario &scenario = GetParam();
    if (scenario.arrange)
        scenario.arrange(*platform.world);
    ASSERT_NE(runProbe(scenario.watchdogMs, scenario.lingerMs), nullptr);
    QCoreApplication::sendPostedEvents(context.get()->findChild<MacBleAvailabilityProbe *>(), QEvent::MetaCall);
    const QPointer<RecordingBlePeripheral> peripheral = radio();
    if (scenario.act)
        scenario.act(platform, peripheral);
    ASSERT_TRUE(verdictArrived());
    EXPECT_EQ(verdicts.first().status, scenario.status);
    EXPECT_EQ(verdicts.first().detail, scenario.detail);
    // Torn down before the callback; later reports change nothing.
    EXPECT_FALSE(radioHeldAtVerdict);
    if (peripheral)
        peripheral->reportControllerError(QLowEnergyController::AuthorizationError);
    platform.setHostMode(QBluetoothLocalDevice::HostPoweredOff);
    QTest::qWait(30);
    EXPECT_EQ(verdicts.size(), 1);
}

const auto onAir = [](RecordingBlePeripheral::Platform &, RecordingBlePeripheral *radio) {
    radio->reportControllerState(QLowEnergyController::AdvertisingState);
};
auto controllerError(QLowEnergyController::Error error)
{
    return [error](RecordingBlePeripheral::Platform &, RecordingBlePeripheral *radio) {
        radio->reportControllerError(error);
    };
}

INSTANTIATE_TEST_SUITE_P(
    Outcomes, MacBleAvailabilityProbeScenario,
    ::testing::Values(
        ProbeScenario{"StaysAdvertising",
                      {},
                      onAir,
                      BleAdvertiser::Available,
                      QStringLiteral("MacBleAvailabilityProbe -> Available: QLowEnergyController stayed in "
                                     "AdvertisingState for the full 10 ms linger window; live authorization verdict "
                                     "is Granted and the radio is broadcast-capable.")},
        ProbeScenario{"LeavesAdvertising",
                      {},
                      [](RecordingBlePeripheral::Platform &, RecordingBlePeripheral *radio) {
                          radio->reportControllerState(QLowEnergyController::AdvertisingState);
                          radio->reportControllerState(QLowEnergyController::UnconnectedState);
                      },
                      BleAdvertiser::Available,
                      kUnknownPrefix
                          + QStringLiteral("QLowEnergyController left AdvertisingState during the 10 ms "
                                           "linger window without an accompanying errorOccurred; treating "
                                           "as inconclusive.")},
        ProbeScenario{"PoweredOffAtStart",
                      [](RecordingBlePeripheral::World &w) { w.hostMode = QBluetoothLocalDevice::HostPoweredOff; },
                      {},
                      BleAdvertiser::BluetoothOff,
                      QStringLiteral("MacBleAvailabilityProbe -> BluetoothOff: QBluetoothLocalDevice::hostMode() "
                                     "returned HostPoweredOff after permission resolved Granted.")},
        ProbeScenario{"SwitchedOffDuringProbe",
                      {},
                      [](RecordingBlePeripheral::Platform &platform, RecordingBlePeripheral *) {
                          platform.setHostMode(QBluetoothLocalDevice::HostPoweredOff);
                      },
                      BleAdvertiser::BluetoothOff,
                      QStringLiteral("MacBleAvailabilityProbe -> BluetoothOff: QBluetoothLocalDevice::"
                                     "hostModeStateChanged delivered HostPoweredOff during the probe.")},
        ProbeScenario{"NoController",
                      [](RecordingBlePeripheral::World &w) { w.controllerAvailable = false; },
                      {},
                      BleAdvertiser::Available,
                      kUnknownPrefix + QStringLiteral("QLowEnergyController::createPeripheral() returned null.")},
        ProbeScenario{"NoService",
                      [](RecordingBlePeripheral::World &w) { w.serviceAvailable = false; },
                      {},
                      BleAdvertiser::Available,
                      kUnknownPrefix
                          + QStringLiteral("QLowEnergyController::addService() returned null for probe stub service.")},
        ProbeScenario{"ServiceError",
                      [](RecordingBlePeripheral::World &w) { w.addedServiceState = QLowEnergyService::InvalidService; },
                      [](RecordingBlePeripheral::Platform &, RecordingBlePeripheral *radio) {
                          radio->reportServiceError(QLowEnergyService::OperationError);
                      },
                      BleAdvertiser::Available,
                      kUnknownPrefix
                          + QStringLiteral("QLowEnergyService::errorOccurred(1) during probe stub GATT "
                                           "registration; treating as inconclusive.")},
        ProbeScenario{"InvalidAdapter",
                      {},
                      controllerError(QLowEnergyController::InvalidBluetoothAdapterError),
                      BleAdvertiser::AdapterUnavailable,
                      QStringLiteral("MacBleAvailabilityProbe -> AdapterUnavailable: "
                                     "QLowEnergyController::InvalidBluetoothAdapterError during probe.")},
        ProbeScenario{"AdvertisingError",
                      {},
                      controllerError(QLowEnergyController::AdvertisingError),
                      BleAdvertiser::Available,
                      kUnknownPrefix
                          + QStringLiteral("QLowEnergyController::AdvertisingError during probe (ambiguous "
                                           "-- not classifying as PeripheralRoleUnsupported because every "
                                           "BLE-capable Mac supports peripheral role); treating as "
                                           "inconclusive.")},
        ProbeScenario{"AuthorizationError",
                      {},
                      controllerError(QLowEnergyController::AuthorizationError),
                      BleAdvertiser::PermissionDenied,
                      kDeniedPrefix
                          + QStringLiteral("QLowEnergyController::AuthorizationError -- the system rejected "
                                           "the advertisement attempt as unauthorised.")},
        ProbeScenario{"MissingPermissionsError",
                      {},
                      controllerError(QLowEnergyController::MissingPermissionsError),
                      BleAdvertiser::PermissionDenied,
                      kDeniedPrefix
                          + QStringLiteral("QLowEnergyController::MissingPermissionsError -- TCC verdict is "
                                           "denied (live, not from the cached permission status).")},
        ProbeScenario{
            "ConnectionError",
            {},
            controllerError(QLowEnergyController::ConnectionError),
            BleAdvertiser::Available,
            kUnknownPrefix
                + QStringLiteral("QLowEnergyController error code 5 during probe; treating as inconclusive.")},
        ProbeScenario{"Silence",
                      {},
                      {},
                      BleAdvertiser::Available,
                      kUnknownPrefix
                          + QStringLiteral("Probe radio watchdog (40 ms) expired before a definitive state "
                                           "or error callback arrived. Treating as inconclusive so the "
                                           "class start is not blocked on a wedged Bluetooth stack."),
                      40},
        ProbeScenario{"WatchdogDuringLinger",
                      {},
                      onAir,
                      BleAdvertiser::Available,
                      kUnknownPrefix
                          + QStringLiteral("Probe radio watchdog (40 ms) expired before a definitive state "
                                           "or error callback arrived. Treating as inconclusive so the "
                                           "class start is not blocked on a wedged Bluetooth stack."),
                      40,
                      kWaitMs}),
    [](const ::testing::TestParamInfo<ProbeScenario> &info) { return std::string(info.param.name); });

TEST_F(MacBleAvailabilityProbeTest, UndeterminedPermissionPromptsBeforeAnyRadioWork)
{
    platform.world->permission = IBlePeripheral::Undetermined;
    ASSERT_NE(runProbe(40), nullptr);
    ASSERT_TRUE(waitUntil([&] { return platform.openPrompts() == 1; }));
    // No watchdog runs while the prompt is open.
    QTest::qWait(100);
    EXPECT_TRUE(verdicts.isEmpty());
    EXPECT_EQ(radio()->calls, QStringList{QStringLiteral("requestPermission")});
    platform.answerPermission(IBlePeripheral::Denied);
    ASSERT_EQ(verdicts.size(), 1);
    EXPECT_EQ(verdicts.first().status, BleAdvertiser::PermissionDenied);
    EXPECT_EQ(verdicts.first().detail,
              kDeniedPrefix + QStringLiteral("Permission request callback returned status 2 (not Granted)."));
}

TEST_F(MacBleAvailabilityProbeTest, EachProbeAdvertisesItsOwnStubWithoutAName)
{
    runProbe();
    runProbe();
    ASSERT_TRUE(waitUntil([&] {
        return platform.made.size() == 2 && platform.made[0] && platform.made[1]
               && !platform.made[0]->advertisements.isEmpty() && !platform.made[1]->advertisements.isEmpty();
    }));
    QList<QBluetoothUuid> advertised;
    for (const QPointer<RecordingBlePeripheral> &peripheral : platform.made) {
        const RecordingBlePeripheral::Advertisement &ad = peripheral->advertisements.first();
        ASSERT_EQ(ad.advertisingData.services().size(), 1);
        advertised << ad.advertisingData.services().first();
        EXPECT_EQ(ad.advertisingData.discoverability(), QLowEnergyAdvertisingData::DiscoverabilityGeneral);
        EXPECT_FALSE(ad.advertisingData.includePowerLevel());
        EXPECT_TRUE(ad.advertisingData.localName().isEmpty());
        EXPECT_TRUE(ad.scanResponseData.localName().isEmpty());
        EXPECT_TRUE(ad.scanResponseData.services().isEmpty());
        EXPECT_EQ(ad.parameters.mode(), QLowEnergyAdvertisingParameters::AdvInd);
        EXPECT_EQ(ad.parameters.minimumInterval(), 100);
        EXPECT_EQ(ad.parameters.maximumInterval(), 200);
        const QLowEnergyServiceData &service = peripheral->services.first();
        EXPECT_EQ(service.uuid(), ad.advertisingData.services().first());
        EXPECT_EQ(service.type(), QLowEnergyServiceData::ServiceTypePrimary);
        ASSERT_EQ(service.characteristics().size(), 1);
        EXPECT_EQ(service.characteristics().first().uuid().toRfc4122(),
                  QByteArray::fromHex("a1b2c3d4e5f647899abcdef012345678"));
        EXPECT_EQ(service.characteristics().first().value(), QByteArray(1, '\x01'));
        EXPECT_EQ(service.characteristics().first().properties(),
                  QLowEnergyCharacteristic::PropertyTypes(QLowEnergyCharacteristic::Read));
        EXPECT_EQ(QUuid(advertised.last()).version(), QUuid::Random);
    }
    EXPECT_NE(advertised[0], advertised[1]);
}

TEST_F(MacBleAvailabilityProbeTest, ContextGoneFirstMeansNoCallback)
{
    ASSERT_NE(runProbe(), nullptr);
    QCoreApplication::sendPostedEvents(context->findChild<MacBleAvailabilityProbe *>(), QEvent::MetaCall);
    RecordingBlePeripheral *peripheral = radio();
    ASSERT_TRUE(peripheral->hasController());
    context.reset();
    QTest::qWait(30);
    EXPECT_TRUE(verdicts.isEmpty());
    EXPECT_TRUE(platform.made.last().isNull());
}

} // namespace
