// The HID transport object driving a simulated base through the station
// driver: enumeration, the station operations and the station event queue.

#include "QuorixUSB/Implementations/hidhidapi.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using basesim::BaseKind;
using basesim::BaseSim;
using basesim::BaseState;
using basesim::RemoteId;

namespace {

size_t hidTransportQueued(HIDHIDAPI::HID_QUEUE *queue)
{
    std::lock_guard<std::mutex> guard(queue->mutex);
    size_t count = 0;
    for (HIDHIDAPI::HID_NODE_STRUCT *node = queue->head; node; node = node->next)
        ++count;
    return count;
}

std::string hidTransportTrimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

class HidTransportStation : public ::testing::Test
{
protected:
    // Opens the base with the transport's own event queue and hands the
    // station to the transport.
    void openStation(BaseKind kind)
    {
        sim = std::make_unique<BaseSim>(kind);
        sim->install();
        const quorix_status status =
            quorix_station_open(&HIDHIDAPI::hidUsbBaseCallback, hid->eventQueue(), &station, sim->descriptor());
        ASSERT_EQ(status.code, 1u) << "err " << status.err;
        hid->setStation(station);
    }

    void TearDown() override
    {
        hid->quorixBaseClose();
        hid.reset();
        sim.reset();
    }

    std::unique_ptr<HIDHIDAPI> hid = std::make_unique<HIDHIDAPI>();
    std::unique_ptr<BaseSim> sim;
    QuorixStationHandle_ *station = nullptr;
};

} // namespace

TEST(HidTransportEnumeration, KeepsTheFirstBaseFoundAndItsKind)
{
    HIDHIDAPI hid;
    bool found = true;
    EXPECT_TRUE(hid.isDeviceConnected(found));
    EXPECT_FALSE(found);
    EXPECT_EQ(hid.getBaseKind(), 0);

    BaseSim base(BaseKind::Ghz24Hid);
    base.install();
    EXPECT_TRUE(hid.isDeviceConnected(found));
    EXPECT_TRUE(found);
    EXPECT_EQ(hid.getBaseKind(), 2);
    EXPECT_EQ(hid.stationDescriptor().kind, 2);
    EXPECT_EQ(std::string(hid.stationDescriptor().path), base.path());
}

TEST_F(HidTransportStation, LoginVotingAndQuizzing)
{
    openStation(BaseKind::Gen1Hid);
    const RemoteId teacher(0x01, 0x02, 0x03);
    const unsigned char id[4] = {teacher.b0, teacher.b1, teacher.b2, teacher.check()};
    ASSERT_TRUE(hid->quorixBaseEnterLogin(id));
    EXPECT_EQ(sim->state(), BaseState::Login);
    ASSERT_TRUE(sim->instructorId().has_value());
    EXPECT_EQ(sim->instructorId()->hex(), teacher.hex());
    ASSERT_TRUE(hid->quorixBaseExitLogin());
    EXPECT_EQ(sim->state(), BaseState::Idle);

    ASSERT_TRUE(hid->quorixBaseStartVotes(IVoteConstants::NU, 0, 0));
    EXPECT_EQ(sim->state(), BaseState::Voting);
    EXPECT_FALSE(hid->quorixBaseStartVotes(IVoteConstants::MC, 0, 0)) << "already voting";
    EXPECT_EQ(hid->lastStatus().err, static_cast<uint32_t>(QUORIX_ERR_STATE_CONFLICT));
    ASSERT_TRUE(hid->quorixBaseStopVotes(IVoteConstants::NU, 0, 0));
    EXPECT_EQ(sim->state(), BaseState::Idle);

    // Quiz: a is the question count.
    ASSERT_TRUE(hid->quorixBaseStartVotes(IVoteConstants::AN_QUIZ, 7, 0));
    EXPECT_EQ(sim->state(), BaseState::Quizzing);
    EXPECT_EQ(sim->quizQuestionCount(), 7);
    ASSERT_TRUE(hid->quorixBaseStopVotes(IVoteConstants::AN_QUIZ, 0, 0));
    EXPECT_EQ(sim->state(), BaseState::Idle);
}

TEST_F(HidTransportStation, FrequenciesDisplayAndTexts)
{
    openStation(BaseKind::Gen1Hid);
    ASSERT_TRUE(hid->quorixBaseSetFrequencies('B', 'C', false));
    EXPECT_EQ(sim->roomCode(), "BC");

    // The frequency word is second letter * 256 + first letter.
    sim->clearReceived();
    ASSERT_TRUE(hid->quorixBaseSoundFrequencies('B', 'C', 9));
    ASSERT_FALSE(sim->meanings().empty());
    EXPECT_EQ(sim->meanings().back().rfind("listen BC", 0), 0u) << sim->meanings().back();

    ASSERT_TRUE(hid->quorixBaseSetFrontDisplay(std::string("Question 1"), std::string("Go")));
    EXPECT_EQ(hidTransportTrimmed(sim->displayLine(1)), "Question 1");
    EXPECT_EQ(hidTransportTrimmed(sim->displayLine(2)), "Go");
    ASSERT_TRUE(hid->quorixBaseSetFrontDisplay(std::string("Second"), 2u));
    EXPECT_EQ(hidTransportTrimmed(sim->displayLine(2)), "Second");
    std::string line1, line2;
    ASSERT_TRUE(hid->quorixBaseGetFrontDisplay(line1, line2));
    EXPECT_EQ(hidTransportTrimmed(line1), "Question 1");
    EXPECT_EQ(hidTransportTrimmed(line2), "Second");

    sim->clearReceived();
    EXPECT_FALSE(hid->quorixBaseSetFrontDisplay(std::string("Third"), 3u));
    EXPECT_TRUE(sim->received().empty()) << "no driver call for line 3";

    EXPECT_TRUE(hid->quorixBaseSetWelcomeMessageForRemote("HELLO"));
    EXPECT_EQ(hidTransportTrimmed(sim->welcome()), "HELLO");
    std::string welcome;
    ASSERT_TRUE(hid->quorixBaseGetWelcomeMessageForRemote(welcome));
    EXPECT_EQ(hidTransportTrimmed(welcome), "HELLO");
    // The instructor id text goes where the welcome text goes, cut to length.
    EXPECT_TRUE(hid->quorixBaseSetInstructorRemoteId("ABCDEF", 3));
    EXPECT_EQ(hidTransportTrimmed(sim->welcome()), "ABC");
}

TEST_F(HidTransportStation, FirmwareVersionByBaseGeneration)
{
    openStation(BaseKind::Gen1Hid);
    sim->setFirmware(0x05, 0x21, 0x07, 0x08);
    unsigned int version = 0;
    ASSERT_TRUE(hid->quorixBaseFirmwareVersion(version));
    EXPECT_EQ(version, 0x0521u);
    hid->quorixBaseClose();

    openStation(BaseKind::Ghz24Hid);
    sim->setFirmware(0x02, 0x03);
    ASSERT_TRUE(hid->quorixBaseFirmwareVersion(version));
    EXPECT_EQ(version, 0x0505u);
}

TEST_F(HidTransportStation, EventsAreTakenOneAtATime)
{
    openStation(BaseKind::Gen1Hid);
    ASSERT_TRUE(hid->quorixBaseIsConnected());
    ASSERT_TRUE(hid->quorixBaseStartVotes(IVoteConstants::MC, 0, 0));
    const RemoteId first(0x12, 0x34, 0x56);
    const RemoteId second(0x22, 0x33, 0x44);
    ASSERT_TRUE(sim->vote(first, "B"));
    ASSERT_TRUE(sim->vote(second, "D"));
    ASSERT_TRUE(waitUntil([this] { return hidTransportQueued(hid->eventQueue()) >= 2; }));

    QuorixEventData event{};
    bool got = false;
    ASSERT_TRUE(hid->getInputReportTimeOut(nullptr, 0, &event, &got, 0));
    EXPECT_TRUE(got);
    EXPECT_EQ(event.event_type, QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY);
    EXPECT_EQ(event.data.student_virt_key.remote_id, first.eventValue());
    EXPECT_EQ(event.data.student_virt_key.virt_key, QUORIX_VIRT_KEY_B);
    EXPECT_EQ(hidTransportQueued(hid->eventQueue()), 1u) << "the second stays queued";

    int count = 0;
    got = false;
    EXPECT_EQ(hid->hidProcessQueue(nullptr, hid->eventQueue(), 0, &count, &event, &got), -1) << "no station";
    EXPECT_EQ(hidTransportQueued(hid->eventQueue()), 1u);

    // The step counts student answers.
    EXPECT_EQ(hid->hidProcessQueue(station, hid->eventQueue(), 0, &count, &event, &got), 0);
    EXPECT_TRUE(got);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(event.data.student_virt_key.remote_id, second.eventValue());
    EXPECT_EQ(event.data.student_virt_key.virt_key, QUORIX_VIRT_KEY_D);
    got = false;
    EXPECT_EQ(hid->hidProcessQueue(station, hid->eventQueue(), 20, &count, &event, &got), 0);
    EXPECT_FALSE(got) << "nothing left before the time-out";
    EXPECT_EQ(count, 1);

    ASSERT_TRUE(hid->quorixBaseClose());
    EXPECT_FALSE(hid->quorixBaseIsConnected());
    EXPECT_FALSE(hid->getInputReportTimeOut(nullptr, 0, &event, &got, 0)) << "the station is gone";
}

TEST_F(HidTransportStation, AnUnpluggedBaseEndsTheQueueStep)
{
    openStation(BaseKind::Gen1Hid);
    sim->unplug();
    ASSERT_TRUE(waitUntil([this] { return !hid->quorixBaseIsConnected(); }));
    QuorixEventData event{};
    bool got = false;
    EXPECT_FALSE(hid->getInputReportTimeOut(nullptr, 0, &event, &got, 0));
    EXPECT_FALSE(got);
}
