/*
 * Puts the macOS back-end through starts, restarts, failures and shutdown against a recorded
 * peripheral. The advertiser makes that peripheral in its constructor; tests then answer for the
 * controller, the service, the permission prompt and the adapter. Two ordered records are
 * compared: the emitted signals in events and the peripheral's operations in calls. A start runs
 * from permission through controller and registered service to advertising, and counts as on the
 * air only when the controller confirms it. Most steps happen inside the calls, so the event loop
 * is needed mainly for the watchdogs. The synchronous availability verdict is tested apart,
 * without an advertiser.
 */
#include "ble/MacBleAdvertiser.h"

#include "BleTestPrinters.h"
#include "support/LogCapture.h"
#include "support/RecordingBlePeripheral.h"
#include "support/TestWait.h"

#include <QLowEnergyCharacteristicData>
#include <QLowEnergyDescriptorData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Written without braces, the other meeting with them; both forms parse.
const QString kMeetingText = QStringLiteral("5f1d0c3e-8a2b-4c6d-9e7f-0123456789ab");
const QString kOtherMeetingText = QStringLiteral("{0e3c1b9a-7d6f-4a5b-8c2d-fedcba987654}");

// For a permission already denied when the start begins. A refusal given at the prompt has its own
// wording, in the next constant.
const QString kTextPermissionDenied = QStringLiteral(
    "Bluetooth permission is denied. Enable Bluetooth for Quorix Duruv under System Settings -> Privacy & Security "
    "-> Bluetooth to use BLE attendance.");
const QString kTextPermissionNotGranted = QStringLiteral(
    "Bluetooth permission was not granted. Enable Bluetooth for Quorix Duruv under System Settings -> Privacy & "
    "Security -> Bluetooth, then start the class again.");
// For a radio found off at the start; kTextTurnedOff is for one switched off during a start or a
// broadcast.
const QString kTextBluetoothOff = QStringLiteral(
    "Bluetooth is turned off. Turn it on (menu bar Bluetooth icon, or System Settings -> Bluetooth) and then start "
    "the class again to broadcast attendance.");
const QString kTextNoController = QStringLiteral(
    "Could not create a Bluetooth LE peripheral controller. This Mac may lack a working BLE adapter or Bluetooth "
    "may be unavailable.");
const QString kTextAddServiceNull = QStringLiteral(
    "QLowEnergyController::addService() returned null. On macOS the advertised service UUID must be backed by a "
    "registered GATT service; this means BLE attendance cannot start.");
const QString kTextTurnedOff = QStringLiteral(
    "Bluetooth was turned off; BLE attendance broadcasting has stopped. Turn Bluetooth back on in System Settings to "
    "resume broadcasting.");
// Reported when the service has not become local before the registration timeout. The
// advertisement has its own timeout and text.
const QString kTextGattTimeout = QStringLiteral(
    "The local GATT service did not finish registering in time. BLE attendance broadcasting could not start; try "
    "ending and restarting the class meeting.");

// Records states and errors of one advertiser in the order they were emitted.
class MacBleAdvertiserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        advertiser = std::make_unique<MacBleAdvertiser>();
        QObject::connect(advertiser.get(), &MacBleAdvertiser::stateChanged,
                         [this](MacBleAdvertiser::State s) { events << QStringLiteral("state %1").arg(int(s)); });
        QObject::connect(advertiser.get(), &MacBleAdvertiser::errorOccurred,
                         [this](const QString &m) { events << QStringLiteral("error ") + m; });
    }
    // The advertiser's own peripheral (made by its constructor).
    RecordingBlePeripheral *radio() const { return platform.made.first(); }
    static QBluetoothUuid uuid(const QString &text) { return QBluetoothUuid(QUuid::fromString(text)); }
    // The four entries a failed start leaves: Starting, Aborted, Stopped, then the error. For a
    // failure on the air, callers drop the first entry with mid(1), because Starting then belongs
    // to the earlier, successful part.
    static QStringList failed(const QString &message)
    {
        return {QStringLiteral("state 1"), QStringLiteral("state 4"), QStringLiteral("state 0"),
                QStringLiteral("error ") + message};
    }
    // Leaves two entries in events, state 1 and state 2, which callers skip with mid(2). A failed
    // ASSERT here ends only this helper, not the test that called it.
    void startOnAir(const QString &text)
    {
        ASSERT_TRUE(advertiser->startAdvertising(uuid(text)));
        radio()->reportControllerState(QLowEnergyController::AdvertisingState);
        ASSERT_EQ(advertiser->state(), MacBleAdvertiser::Advertising);
    }

    // Declared before the advertiser and so destroyed after it, because the advertiser's
    // destructor still works on the radio.
    RecordingBlePeripheral::Platform platform;
    QStringList events;
    std::unique_ptr<MacBleAdvertiser> advertiser;
};

TEST_F(MacBleAdvertiserTest, AdvertisesTheMeetingUuidWithItsGattServiceAndGoesOnAir)
{
    ASSERT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    EXPECT_EQ(events, QStringList{QStringLiteral("state 1")});
    // The world's default reports the added service as local at once, so the start gets as far as
    // advertising within the one call. The service comes first because advertising waits for its
    // registration.
    EXPECT_EQ(radio()->calls, (QStringList{QStringLiteral("createController"), QStringLiteral("addService"),
                                           QStringLiteral("startAdvertising")}));

    // The meeting's 128 bits, untransformed, in the service and in the advertisement.
    const QByteArray meetingBits = QByteArray::fromHex("5f1d0c3e8a2b4c6d9e7f0123456789ab");
    ASSERT_EQ(radio()->services.size(), 1);
    const QLowEnergyServiceData &service = radio()->services.first();
    EXPECT_EQ(service.type(), QLowEnergyServiceData::ServiceTypePrimary);
    // Compared as RFC 4122 bytes, so a swapped byte order would be noticed even though both sides
    // are UUIDs of the same kind.
    EXPECT_EQ(service.uuid().toRfc4122(), meetingBits);
    EXPECT_TRUE(service.includedServices().isEmpty());
    ASSERT_EQ(service.characteristics().size(), 1);
    const QLowEnergyCharacteristicData characteristic = service.characteristics().first();
    EXPECT_EQ(characteristic.uuid().toRfc4122(), QByteArray::fromHex("8765432143214321abcdfedcba987654"));
    EXPECT_EQ(characteristic.properties(), QLowEnergyCharacteristic::PropertyTypes(QLowEnergyCharacteristic::Read));
    // A single byte of value 1, fixed and independent of the meeting.
    EXPECT_EQ(characteristic.value(), QByteArray(1, '\x01'));
    EXPECT_TRUE(characteristic.descriptors().isEmpty());
    // Empty constraints: reading the characteristic asks for neither pairing nor encryption.
    EXPECT_EQ(characteristic.readConstraints(), QBluetooth::AttAccessConstraints());

    ASSERT_EQ(radio()->advertisements.size(), 1);
    const RecordingBlePeripheral::Advertisement &ad = radio()->advertisements.first();
    EXPECT_EQ(ad.parameters.mode(), QLowEnergyAdvertisingParameters::AdvInd);
    // Both intervals are in milliseconds, so the radio may repeat the advertisement every 100 to
    // 200 ms.
    EXPECT_EQ(ad.parameters.minimumInterval(), 100);
    EXPECT_EQ(ad.parameters.maximumInterval(), 200);
    EXPECT_EQ(ad.advertisingData.discoverability(), QLowEnergyAdvertisingData::DiscoverabilityGeneral);
    EXPECT_FALSE(ad.advertisingData.includePowerLevel());
    // The advertisement carries the UUID and the scan response the name. A 128-bit UUID field
    // takes 18 bytes (length, type and 16 of value) of the 31 in a legacy advertising packet.
    ASSERT_EQ(ad.advertisingData.services().size(), 1);
    EXPECT_EQ(ad.advertisingData.services().first().toRfc4122(), meetingBits);
    EXPECT_TRUE(ad.advertisingData.localName().isEmpty());
    EXPECT_EQ(ad.advertisingData.manufacturerId(), QLowEnergyAdvertisingData::invalidManufacturerId());
    EXPECT_TRUE(ad.advertisingData.rawData().isEmpty());
    EXPECT_EQ(ad.scanResponseData.localName().toLatin1(), QByteArray("QX-BLE"));
    EXPECT_TRUE(ad.scanResponseData.services().isEmpty());
    // The scan response adds the name and repeats neither the UUID nor the discoverability.
    EXPECT_EQ(ad.scanResponseData.discoverability(), QLowEnergyAdvertisingData::DiscoverabilityNone);
    EXPECT_FALSE(ad.scanResponseData.includePowerLevel());
    EXPECT_EQ(ad.scanResponseData.manufacturerId(), QLowEnergyAdvertisingData::invalidManufacturerId());

    radio()->reportControllerState(QLowEnergyController::AdvertisingState);
    advertiser->stopAdvertising();
    EXPECT_EQ(events, (QStringList{QStringLiteral("state 1"), QStringLiteral("state 2"), QStringLiteral("state 3"),
                                   QStringLiteral("state 0")}));
    // mid(3) skips the three calls of the start. Teardown goes from the outside in: radio off,
    // controller released, then the service.
    EXPECT_EQ(radio()->calls.mid(3),
              (QStringList{QStringLiteral("stopAdvertising"), QStringLiteral("releaseController"),
                           QStringLiteral("releaseService")}));
    // Stopped: a second stop does nothing.
    advertiser->stopAdvertising();
    EXPECT_EQ(events.size(), 4);
}

// Follows one advertiser through its ways to start again. What counts is whether the meeting is
// the same and whether the radio is still on; together they decide how much is torn down.
TEST_F(MacBleAdvertiserTest, RestartRules)
{
    startOnAir(kMeetingText);
    // Three calls so far: createController, addService, startAdvertising. The later
    // mid(callsOnAir) shows only what the restart adds.
    const int callsOnAir = radio()->calls.size();

    // The same meeting again: nothing.
    EXPECT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    EXPECT_EQ(radio()->calls.size(), callsOnAir);
    EXPECT_EQ(events.size(), 2);

    // Another meeting: straight to Starting on a new controller and service.
    events.clear();
    EXPECT_TRUE(advertiser->startAdvertising(uuid(kOtherMeetingText)));
    // No Stopping or Stopped on a change of meeting; the back-end reports the new start only,
    // although the calls below show a full teardown.
    EXPECT_EQ(events, QStringList{QStringLiteral("state 1")});
    // A new meeting needs a service with its own UUID, so controller and service are replaced
    // together rather than the advertisement alone.
    EXPECT_EQ(radio()->calls.mid(callsOnAir),
              (QStringList{QStringLiteral("stopAdvertising"), QStringLiteral("releaseController"),
                           QStringLiteral("releaseService"), QStringLiteral("createController"),
                           QStringLiteral("addService"), QStringLiteral("startAdvertising")}));
    EXPECT_EQ(radio()->services.last().uuid(), uuid(kOtherMeetingText));
    EXPECT_EQ(radio()->advertisements.last().advertisingData.services(),
              QList<QBluetoothUuid>{uuid(kOtherMeetingText)});

    // The radio drops out: Stopped, no error, the controller and service stay.
    radio()->reportControllerState(QLowEnergyController::AdvertisingState);
    events.clear();
    radio()->calls.clear();
    // A drop-out reported by the controller, not a stop asked for by the caller; hence no teardown
    // calls.
    radio()->reportControllerState(QLowEnergyController::UnconnectedState);
    EXPECT_EQ(events, QStringList{QStringLiteral("state 0")});
    EXPECT_TRUE(radio()->calls.isEmpty());

    // The same meeting again advertises at once on the kept controller.
    EXPECT_TRUE(advertiser->startAdvertising(uuid(kOtherMeetingText)));
    // The kept service already bears this meeting's UUID, so a single call is enough.
    EXPECT_EQ(radio()->calls, QStringList{QStringLiteral("startAdvertising")});

    // After another drop-out a different meeting gets its own service.
    radio()->reportControllerState(QLowEnergyController::AdvertisingState);
    radio()->reportControllerState(QLowEnergyController::UnconnectedState);
    radio()->calls.clear();
    EXPECT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    // The list begins with releaseController and has no stopAdvertising, since the radio was
    // already off after the drop-out.
    EXPECT_EQ(radio()->calls, (QStringList{QStringLiteral("releaseController"), QStringLiteral("releaseService"),
                                           QStringLiteral("createController"), QStringLiteral("addService"),
                                           QStringLiteral("startAdvertising")}));
    EXPECT_EQ(radio()->services.last().uuid(), uuid(kMeetingText));
}

TEST_F(MacBleAdvertiserTest, NullUuidIsRefusedAndAbortsARunningAdvertisement)
{
    const QString nullText = QStringLiteral("Cannot start BLE advertising: service UUID is null.");
    // Nothing was running, so there is an error but no state change, and the radio is not touched.
    EXPECT_FALSE(advertiser->startAdvertising(QBluetoothUuid()));
    EXPECT_EQ(events, QStringList{QStringLiteral("error ") + nullText});
    EXPECT_TRUE(radio()->calls.isEmpty());

    events.clear();
    startOnAir(kMeetingText);
    EXPECT_FALSE(advertiser->startAdvertising(QBluetoothUuid()));
    // mid(2) skips states 1 and 2 of the successful start. The refused call still ends the running
    // broadcast, so the old meeting does not stay on the air behind a false return.
    EXPECT_EQ(events.mid(2),
              (QStringList{QStringLiteral("state 4"), QStringLiteral("state 0"), QStringLiteral("error ") + nullText}));
    EXPECT_FALSE(radio()->hasController());
}

// Failures at start-up, each reported once after Aborted and Stopped.
struct StartFailureCase
{
    const char *name;
    // Applied after the advertiser is built, so the start has to read the world afresh.
    std::function<void(RecordingBlePeripheral::World &)> arrange;
    QString message;
};

class MacBleAdvertiserStartFailure : public MacBleAdvertiserTest, public ::testing::WithParamInterface<StartFailureCase>
{};

TEST_P(MacBleAdvertiserStartFailure, ReportsOnceAndTearsDown)
{
    GetParam().arrange(*platform.world);
    // Timeouts of 1 ms make a watchdog left armed go off well within the 50 ms wait below.
    advertiser->setGattRegistrationTimeoutMs(1);
    advertiser->setAdvertisingConfirmationTimeoutMs(1);
    // Returns true although the start fails: these failures are told through the signals, and a
    // caller must not take true for being on the air.
    EXPECT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    EXPECT_EQ(events, failed(GetParam().message));
    EXPECT_FALSE(radio()->hasController());
    EXPECT_FALSE(radio()->hasService());
    // A watchdog of a start that is over never adds a second report.
    QTest::qWait(50);
    // Still the three states and one error; a late watchdog would have added to them.
    EXPECT_EQ(events.size(), 4);
}

// The cases fail at successive points of the start. In NoService the controller already exists, so
// it is the case in which teardown has something to release.
INSTANTIATE_TEST_SUITE_P(
    Situations, MacBleAdvertiserStartFailure,
    ::testing::Values(
        StartFailureCase{"PermissionDenied",
                         [](RecordingBlePeripheral::World &w) { w.permission = IBlePeripheral::Denied; },
                         kTextPermissionDenied},
        StartFailureCase{"PoweredOff",
                         [](RecordingBlePeripheral::World &w) { w.hostMode = QBluetoothLocalDevice::HostPoweredOff; },
                         kTextBluetoothOff},
        StartFailureCase{"NoController", [](RecordingBlePeripheral::World &w) { w.controllerAvailable = false; },
                         kTextNoController},
        StartFailureCase{"NoService", [](RecordingBlePeripheral::World &w) { w.serviceAvailable = false; },
                         kTextAddServiceNull}),
    [](const ::testing::TestParamInfo<StartFailureCase> &info) { return std::string(info.param.name); });

// Both adapter flags speak against a start, yet it goes on. With an invalid adapter the
// powered-off mode is not used as the reason, and the controller is left to report its own error.
// With a valid adapter the same mode gives the PoweredOff failure above.
TEST_F(MacBleAdvertiserTest, InvalidAdapterIsLeftToTheController)
{
    platform.world->adapterValid = false;
    platform.world->hostMode = QBluetoothLocalDevice::HostPoweredOff;
    EXPECT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    EXPECT_TRUE(radio()->calls.contains(QStringLiteral("createController")));
    EXPECT_EQ(events, QStringList{QStringLiteral("state 1")});
}

TEST_F(MacBleAdvertiserTest, WatchdogsBoundServiceRegistrationAndAdvertisingConfirmation)
{
    // Keeps an added service unregistered until the test reports LocalService itself, which is
    // what holds the start at its first watchdog.
    platform.world->addedServiceState = QLowEnergyService::InvalidService;
    advertiser->setGattRegistrationTimeoutMs(20);
    advertiser->setAdvertisingConfirmationTimeoutMs(30);

    // The service never registers.
    ASSERT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    // Advertising must not begin before the service is registered.
    EXPECT_FALSE(radio()->calls.contains(QStringLiteral("startAdvertising")));
    ASSERT_TRUE(waitUntil([&] { return events.size() == 4; }));
    EXPECT_EQ(events, failed(kTextGattTimeout));

    // The service registers later; the advertisement is never confirmed.
    events.clear();
    ASSERT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    // The report carries the waiting start on at once, and from here the second watchdog counts.
    radio()->reportServiceState(QLowEnergyService::LocalService);
    EXPECT_EQ(radio()->calls.last(), QStringLiteral("startAdvertising"));
    ASSERT_TRUE(waitUntil([&] { return events.size() == 4; }));
    // The message names the configured timeout, here 30 ms, so it follows the setter and not a
    // fixed number.
    EXPECT_EQ(events, failed(QStringLiteral("Bluetooth advertising was not confirmed by macOS within 30 ms. BLE "
                                            "attendance may not be on the air; the next class meeting will retry "
                                            "automatically.")));

    // Confirmed in time: the watchdog stays quiet.
    events.clear();
    ASSERT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    radio()->reportServiceState(QLowEnergyService::LocalService);
    radio()->reportControllerState(QLowEnergyController::AdvertisingState);
    // Longer than both timeouts of 20 and 30 ms, so a watchdog that confirmation had not disarmed
    // would have fired by now.
    QTest::qWait(100);
    EXPECT_EQ(events, (QStringList{QStringLiteral("state 1"), QStringLiteral("state 2")}));
}

TEST_F(MacBleAdvertiserTest, ServiceErrorAndBluetoothSwitchedOff)
{
    // With the service left unregistered, the start is still pending when the error arrives.
    platform.world->addedServiceState = QLowEnergyService::InvalidService;
    ASSERT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    radio()->reportServiceError(QLowEnergyService::DescriptorWriteError);
    // The 3 in the text is the numeric value of DescriptorWriteError.
    EXPECT_EQ(events, failed(QStringLiteral("Could not register the Bluetooth LE GATT service (error 3). BLE "
                                            "attendance broadcasting cannot start until the service is registered.")));

    // Switched off while starting, while advertising, and while stopped.
    events.clear();
    ASSERT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    // The service is still unregistered, so this catches the advertiser in Starting. The text is
    // the one for a radio turned off, not the one for a radio found off.
    platform.setHostMode(QBluetoothLocalDevice::HostPoweredOff);
    EXPECT_EQ(events, failed(kTextTurnedOff));

    // Power has to be back before the next start, which would otherwise fail at once as powered
    // off.
    platform.setHostMode(QBluetoothLocalDevice::HostConnectable);
    platform.world->addedServiceState = QLowEnergyService::LocalService;
    events.clear();
    startOnAir(kMeetingText);
    platform.setHostMode(QBluetoothLocalDevice::HostPoweredOff);
    // Left, mid(2) drops the states 1 and 2 of the start; right, mid(1) drops Starting. Both leave
    // state 4, state 0 and the error.
    EXPECT_EQ(events.mid(2), failed(kTextTurnedOff).mid(1));

    events.clear();
    // The failure above has already stopped the advertiser, so there is no broadcast left to
    // report on.
    platform.setHostMode(QBluetoothLocalDevice::HostPoweredOff);
    EXPECT_TRUE(events.isEmpty());
}

// The message composed from a controller error and the controller's own text.
struct ControllerErrorCase
{
    // What the controller gives as its own error text; it is trimmed before use and may be empty.
    QString systemText;
    QLowEnergyController::Error error;
    QString message;
};

class MacBleAdvertiserControllerError : public MacBleAdvertiserTest,
                                        public ::testing::WithParamInterface<ControllerErrorCase>
{};

TEST_P(MacBleAdvertiserControllerError, ComposesTheMessage)
{
    platform.world->controllerErrorText = GetParam().systemText;
    ASSERT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    // Sent while the start waits for confirmation, so the full failure sequence from Starting
    // onwards is expected.
    radio()->reportControllerError(GetParam().error);
    EXPECT_EQ(events, failed(GetParam().message));
}

// Shared by the cases that expect it alone or after a system text. Its first 40 characters, up to
// "Bluetooth adv", are what the advertiser looks for in the system text.
const QString kAdvertisingDescription = QStringLiteral(
    "The system could not start Bluetooth advertising. The payload may be too large, BLE may be busy, or peripheral "
    "mode may be unsupported.");

// The cases trace the rule with numbers. "Failed: The system could not start Bluetooth
// advertising. Sorry" contains the description's first 40 characters, so nothing is added. "The
// system could not start Bluetooth" has only 36 characters and cannot contain them, so the
// description follows and repeats the words. A text of spaces and a line break trims to nothing
// and counts as no text. Code 0 has a wording of its own, while 15 falls back to the bare number.
INSTANTIATE_TEST_SUITE_P(
    Messages, MacBleAdvertiserControllerError,
    ::testing::Values(
        // No controller text: the description alone, or the code without one.
        ControllerErrorCase{QString(), QLowEnergyController::AdvertisingError, kAdvertisingDescription},
        ControllerErrorCase{QStringLiteral("  \n"), QLowEnergyController::NoError,
                            QStringLiteral("Bluetooth failed (error code 0).")},
        // The enum holds values up to 15: an unknown code past them would be
        // undefined before it reached the advertiser.
        ControllerErrorCase{QString(), QLowEnergyController::Error(15), QStringLiteral("Bluetooth error code: 15.")},
        // A system text holding the description's first 40 characters stands alone.
        ControllerErrorCase{QStringLiteral("Failed: The system could not start Bluetooth advertising. Sorry"),
                            QLowEnergyController::AdvertisingError,
                            QStringLiteral("Failed: The system could not start Bluetooth advertising. Sorry")},
        // Otherwise the description follows a blank line.
        ControllerErrorCase{QStringLiteral(" Cannot find local adapter "),
                            QLowEnergyController::InvalidBluetoothAdapterError,
                            QStringLiteral("Cannot find local adapter\n\nNo Bluetooth adapter was found or the adapter "
                                           "cannot be used. Turn Bluetooth on or use hardware with BLE support.")},
        ControllerErrorCase{QStringLiteral("The system could not start Bluetooth"),
                            QLowEnergyController::AdvertisingError,
                            QStringLiteral("The system could not start Bluetooth\n\n") + kAdvertisingDescription},
        ControllerErrorCase{QStringLiteral("denied"), QLowEnergyController::Error(10),
                            QStringLiteral("denied\n\nRSSI read failed (unexpected for broadcaster).")}));

// The advertiser remembers the meeting while the prompt is open, and the answer decides whether
// the start resumes. The three parts answer with Granted, with Granted after a stop, and with
// Denied.
TEST_F(MacBleAdvertiserTest, PermissionPromptHoldsTheStart)
{
    platform.world->permission = IBlePeripheral::Undetermined;
    ASSERT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    // Starting is announced before the user has answered, and no controller is created until then.
    EXPECT_EQ(events, QStringList{QStringLiteral("state 1")});
    EXPECT_EQ(radio()->calls, QStringList{QStringLiteral("requestPermission")});

    // Granted: the start goes on.
    platform.answerPermission(IBlePeripheral::Granted);
    // mid(1) skips requestPermission; the rest of the start runs inside the answer.
    EXPECT_EQ(radio()->calls.mid(1), (QStringList{QStringLiteral("createController"), QStringLiteral("addService"),
                                                  QStringLiteral("startAdvertising")}));
    advertiser->stopAdvertising();

    // Stopped while the prompt is open: a later Granted starts nothing.
    platform.world->permission = IBlePeripheral::Undetermined;
    events.clear();
    radio()->calls.clear();
    ASSERT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    advertiser->stopAdvertising();
    // A stop during the prompt is an ordinary one: Stopping and Stopped, no Aborted and no error.
    EXPECT_EQ(events, (QStringList{QStringLiteral("state 1"), QStringLiteral("state 3"), QStringLiteral("state 0")}));
    {
        LogCapture log;
        // The late answer still reaches the advertiser. The stop has cleared the remembered UUID,
        // and this is how the callback knows that no start is left to resume.
        platform.answerPermission(IBlePeripheral::Granted);
        EXPECT_TRUE(log.anyContains(
            QStringLiteral("[MacBleAdvertiser] permission callback: m_currentUuid is null; nothing to start")));
    }
    // Only the request is recorded: no controller was created, and the stop had none to release.
    EXPECT_EQ(radio()->calls, QStringList{QStringLiteral("requestPermission")});
    EXPECT_EQ(events.size(), 3);

    // Refused: reported even when stopped meanwhile.
    platform.world->permission = IBlePeripheral::Undetermined;
    events.clear();
    ASSERT_TRUE(advertiser->startAdvertising(uuid(kMeetingText)));
    platform.answerPermission(IBlePeripheral::Denied);
    // The wording for a refusal at the prompt, not kTextPermissionDenied, which belongs to a
    // permission denied beforehand.
    EXPECT_EQ(events, failed(kTextPermissionNotGranted));
}

TEST_F(MacBleAdvertiserTest, DestroyedWhileAdvertisingStopsTheRadioSilently)
{
    startOnAir(kMeetingText);
    // Both records are cleared, so what follows belongs to the destructor alone.
    platform.world->calls.clear();
    events.clear();
    advertiser.reset();
    // The radio is taken down as in an explicit stop, but without state 3 and state 0.
    EXPECT_TRUE(events.isEmpty());
    EXPECT_EQ(platform.world->calls,
              (QStringList{QStringLiteral("stopAdvertising"), QStringLiteral("releaseController"),
                           QStringLiteral("releaseService")}));
}

// The synchronous verdict per permission and adapter state.
struct ProbeAvailabilityCase
{
    // The three inputs come first, in the order in which they take precedence in the verdict:
    // permission, adapter, host mode.
    IBlePeripheral::PermissionStatus permission;
    bool adapterValid;
    QBluetoothLocalDevice::HostMode hostMode;
    BleAdvertiser::AvailabilityStatus status;
    const char *heading;
    const char *message;
    // Technical text beside the user's heading and message. It is compared in full, so a change of
    // wording in the advertiser has to be made here too.
    const char *detail;
};

// Does not use the advertiser fixture, because the probed function is static and needs no
// instance.
class MacBleAdvertiserProbeAvailability : public ::testing::TestWithParam<ProbeAvailabilityCase>
{};

TEST_P(MacBleAdvertiserProbeAvailability, Verdict)
{
    // Has to be set up before the call: the static function is handed no peripheral and finds its
    // answers through the platform in place.
    RecordingBlePeripheral::Platform platform;
    platform.world->permission = GetParam().permission;
    platform.world->adapterValid = GetParam().adapterValid;
    platform.world->hostMode = GetParam().hostMode;
    const BleAdvertiser::Availability verdict = MacBleAdvertiser::probeAvailability();
    EXPECT_EQ(verdict.status, GetParam().status);
    EXPECT_EQ(verdict.heading, QString::fromUtf8(GetParam().heading));
    EXPECT_EQ(verdict.message, QString::fromUtf8(GetParam().message));
    EXPECT_EQ(verdict.detail, QString::fromUtf8(GetParam().detail));
}

// The rows show which blocker wins. Undetermined permission with the radio off gives Available,
// because the host mode is not consulted before the user has answered. Granted permission with an
// invalid adapter that also reads as off gives AdapterUnavailable, not BluetoothOff. Only with
// permission and a valid adapter does the host mode decide. The last row's detail prints it as a
// number: HostDiscoverable is 2.
INSTANTIATE_TEST_SUITE_P(
    Table, MacBleAdvertiserProbeAvailability,
    ::testing::Values(
        ProbeAvailabilityCase{IBlePeripheral::Undetermined, true, QBluetoothLocalDevice::HostPoweredOff,
                              BleAdvertiser::Available, "", "",
                              "MacBleAdvertiser::probeAvailability: permission = Undetermined; returning Available "
                              "without consulting hostMode (which would lie with HostPoweredOff). The async gate "
                              "wrapper fires the system prompt before invoking this probe, so the gate path will not "
                              "see this verdict in production; reaching it indicates a direct sync probe call."},
        ProbeAvailabilityCase{IBlePeripheral::Denied, true, QBluetoothLocalDevice::HostConnectable,
                              BleAdvertiser::PermissionDenied, "Quorix Duruv can't access Bluetooth.",
                              "Quorix Duruv doesn't have permission to use Bluetooth on this device.",
                              "MacBleAdvertiser::probeAvailability: QBluetoothPermission status = Denied. User must "
                              "enable Quorix Duruv under System Settings -> Privacy & Security -> Bluetooth."},
        ProbeAvailabilityCase{IBlePeripheral::Granted, false, QBluetoothLocalDevice::HostPoweredOff,
                              BleAdvertiser::AdapterUnavailable, "Bluetooth isn't available on this device.",
                              "This device doesn't have a Bluetooth adapter available.",
                              "MacBleAdvertiser::probeAvailability: QBluetoothLocalDevice::isValid() returned false; "
                              "no usable Bluetooth adapter on this machine."},
        ProbeAvailabilityCase{IBlePeripheral::Granted, true, QBluetoothLocalDevice::HostPoweredOff,
                              BleAdvertiser::BluetoothOff, "Bluetooth isn't enabled on your device.",
                              "Make sure your device's Bluetooth is turned on so students can check in.",
                              "MacBleAdvertiser::probeAvailability: QBluetoothLocalDevice::hostMode = HostPoweredOff. "
                              "Radio must be turned on via the menu-bar Bluetooth icon or System Settings -> "
                              "Bluetooth."},
        ProbeAvailabilityCase{IBlePeripheral::Granted, true, QBluetoothLocalDevice::HostDiscoverable,
                              BleAdvertiser::Available, "", "",
                              "MacBleAdvertiser::probeAvailability: hostMode = 2, permission probe = ok; no blockers "
                              "detected."}));

} // namespace
