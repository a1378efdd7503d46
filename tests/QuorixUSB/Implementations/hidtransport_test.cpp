// The HID transport object without a station: raw reports through the HID
// device seam, the station operations' missing-station branch and the event
// queue.

#include "QuorixUSB/Implementations/deviceidhid.h"
#include "QuorixUSB/Implementations/hidhidapi.h"
#include "QuorixUSB/station/StationFakeHid.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

QuorixEventData hidTestEvent(int32_t type, uint32_t remoteId)
{
    QuorixEventData event{};
    event.event_type = type;
    event.data.student_vote_string.remote_id = remoteId;
    return event;
}

} // namespace

TEST(HidTransport, StationOperationsWithoutAStation)
{
    HIDHIDAPI hid;
    unsigned char id[4] = {1, 2, 3, 0};
    std::string text = "unchanged";
    std::string line2 = "unchanged";
    unsigned int version = 77;
    QuorixEventData event{};
    bool got = true;
    const struct
    {
        const char *name;
        std::function<bool()> call;
        bool result;
    } cases[] = {
        {"isConnected", [&] { return hid.quorixBaseIsConnected(); }, false},
        {"close", [&] { return hid.quorixBaseClose(); }, false},
        {"enterLogin", [&] { return hid.quorixBaseEnterLogin(id); }, false},
        {"exitLogin", [&] { return hid.quorixBaseExitLogin(); }, false},
        {"startVotes", [&] { return hid.quorixBaseStartVotes(IVoteConstants::MC, 0, 0); }, false},
        {"startQuiz", [&] { return hid.quorixBaseStartVotes(IVoteConstants::AN_QUIZ, 5, 1); }, false},
        {"stopVotes", [&] { return hid.quorixBaseStopVotes(IVoteConstants::NU, 0, 0); }, false},
        {"setFrequencies", [&] { return hid.quorixBaseSetFrequencies('A', 'B', true); }, false},
        {"soundFrequencies", [&] { return hid.quorixBaseSoundFrequencies('A', 'B', 5); }, false},
        {"getWelcome", [&] { return hid.quorixBaseGetWelcomeMessageForRemote(text); }, false},
        {"frontDisplayLine", [&] { return hid.quorixBaseSetFrontDisplay(std::string("x"), 1u); }, false},
        {"frontDisplayLines", [&] { return hid.quorixBaseSetFrontDisplay(std::string("x"), std::string("y")); }, false},
        {"getFrontDisplay", [&] { return hid.quorixBaseGetFrontDisplay(text, line2); }, false},
        {"firmware", [&] { return hid.quorixBaseFirmwareVersion(version); }, false},
        {"inputReportTimeOut", [&] { return hid.getInputReportTimeOut(nullptr, 64, &event, &got, 10); }, false},
        {"setWelcome", [&] { return hid.quorixBaseSetWelcomeMessageForRemote("HELLO"); }, true},
        {"setInstructorId", [&] { return hid.quorixBaseSetInstructorRemoteId("123456", 6); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.call(), c.result);
    }
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(version, 0u) << "the version is cleared before anything else";
    EXPECT_EQ(hid.lastStatus().code, 0u) << "no driver call was made";
    EXPECT_EQ(hid.getBaseKind(), 0);
    EXPECT_EQ(hid.maxReportBufferPageSize(), 8192u);
}

TEST(HidTransport, VoteModesForTheStation)
{
    EXPECT_EQ(HIDHIDAPI::convertVoteMode(IVoteConstants::AN), 2);
    EXPECT_EQ(HIDHIDAPI::convertVoteMode(IVoteConstants::NU), 1);
    EXPECT_EQ(HIDHIDAPI::convertVoteMode(IVoteConstants::MC), 0);
    EXPECT_EQ(HIDHIDAPI::convertVoteMode(IVoteConstants::LA), 0);
    EXPECT_EQ(HIDHIDAPI::convertVoteMode(IVoteConstants::AN_QUIZ), 0);
}

TEST(HidTransport, RawReportsThroughTheDeviceSeam)
{
    FakeHidProvider provider;
    std::shared_ptr<FakeHidState> device = provider.add(uniqueDevicePath("hidtransport"), 0x1881, 0x0150);
    provider.add(uniqueDevicePath("other"), 0x1881, 0x0805);

    HIDHIDAPI withoutIdentity;
    EXPECT_FALSE(withoutIdentity.init());

    DeviceIDHID wrongIdentity(0x1881, 0x0151);
    HIDHIDAPI wrong(&wrongIdentity);
    EXPECT_FALSE(wrong.init());
    EXPECT_FALSE(wrong.deviceIsReady());

    DeviceIDHID identity(0x1881, 0x0150);
    HIDHIDAPI hid(&identity);
    ReportByte report[64] = {};
    EXPECT_FALSE(hid.sendOutputReport(report)) << "not open yet";
    EXPECT_FALSE(hid.setNonBlocking());
    ASSERT_TRUE(hid.init());
    EXPECT_TRUE(hid.deviceIsReady());
    EXPECT_EQ(device->openCount(), 1);

    // Output: 64 bytes, report id first.
    report[1] = 0x01;
    report[2] = 0x12;
    ASSERT_TRUE(hid.sendOutputReport(report));
    ASSERT_TRUE(device->waitForWritten(1));
    EXPECT_EQ(device->written().front(), fakeReport({0x00, 0x01, 0x12}));

    // Input: a blocking read waits for the report.
    std::thread later([device] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        device->push(fakeReport({0x01, 0x15, 0x02}));
    });
    ReportByte input[64] = {};
    EXPECT_TRUE(hid.getInputReport(input));
    later.join();
    EXPECT_EQ(std::vector<ReportByte>(input, input + 3), (std::vector<ReportByte>{0x01, 0x15, 0x02}));

    // Non-blocking: nothing queued is no error.
    ASSERT_TRUE(hid.setNonBlocking());
    ReportByte none[64] = {};
    EXPECT_TRUE(hid.getInputReport(none));
    EXPECT_EQ(none[1], 0);

    // The input queue depth.
    EXPECT_TRUE(hid.setReportBufferPageSize(100));
    unsigned long depth = 0;
    unsigned long *place = &depth;
    EXPECT_TRUE(hid.getReportBufferPageSize(&place));
    EXPECT_EQ(depth, 100u);
    EXPECT_FALSE(hid.getReportBufferPageSize(nullptr));

    // A failing device.
    device->failWrites = true;
    EXPECT_FALSE(hid.sendOutputReport(report));
    device->failWrites = false;

    ASSERT_TRUE(hid.close());
    EXPECT_FALSE(hid.deviceIsReady());
    EXPECT_FALSE(hid.sendOutputReport(report));
    EXPECT_FALSE(hid.getInputReport(input));
    EXPECT_FALSE(hid.setReportBufferPageSize(50)) << "no device to take the depth";
    EXPECT_FALSE(hid.getReportBufferPageSize(&place));
}

TEST(HidTransport, EventQueueIsFirstInFirstOut)
{
    HIDHIDAPI::HID_QUEUE queue;
    HIDHIDAPI::hid_queue_create(&queue);
    EXPECT_EQ(HIDHIDAPI::hid_queue_get(&queue, 0), nullptr);
    EXPECT_EQ(HIDHIDAPI::hid_queue_get(&queue, 50), nullptr) << "nothing arrives before the deadline";

    for (uint32_t remote : {11u, 12u, 13u}) {
        const QuorixEventData event = hidTestEvent(QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING, remote);
        HIDHIDAPI::hidUsbBaseCallback(&queue, nullptr, &event);
    }
    for (uint32_t remote : {11u, 12u}) {
        HIDHIDAPI::HID_NODE_STRUCT *node = HIDHIDAPI::hid_queue_get(&queue, 0);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->event.data.student_vote_string.remote_id, remote);
        EXPECT_EQ(node->next, nullptr);
        delete node;
    }

    // One left; destroying the queue frees it. A waiting consumer gets a node
    // put later.
    HIDHIDAPI::HID_QUEUE waiting;
    HIDHIDAPI::hid_queue_create(&waiting);
    std::thread producer([&waiting] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const QuorixEventData event = hidTestEvent(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY, 99);
        HIDHIDAPI::hidUsbBaseCallback(&waiting, nullptr, &event);
    });
    HIDHIDAPI::HID_NODE_STRUCT *node = HIDHIDAPI::hid_queue_get(&waiting, HIDHIDAPI::kWaitForever);
    producer.join();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->event.event_type, QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY);
    delete node;

    HIDHIDAPI::hid_queue_destroy(&waiting);
    HIDHIDAPI::hid_queue_destroy(&queue);
    EXPECT_EQ(queue.head, nullptr);
}
