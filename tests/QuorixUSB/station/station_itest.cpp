// The station driver end to end against the simulated base: enumeration, open
// and close with the lock file, configuration, login, voting and quizzing,
// frequency checks, events on the reader thread, unplugging, refusals and
// late replies, over all three kinds of base.

#include "QuorixUSB/station/quorix_station.h"
#include "QuorixUSB/station/quorix_transport.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"
#include "support/basesim/StationEventLog.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <mutex>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char **environ;

using basesim::BaseKind;
using basesim::BaseSim;
using basesim::BaseState;
using basesim::InstructorKey;
using basesim::RemoteId;
using basesim::Reply;
using EventLog = basesim::StationEventLog;

namespace stationitest {

const RemoteId kTeacher(0x0A, 0x1B, 0x2C);
const RemoteId kStudent(0x12, 0x34, 0x56);

std::string paramKindName(const ::testing::TestParamInfo<BaseKind> &info)
{
    return basesim::kindName(info.param);
}

bool isGen1(BaseKind kind)
{
    return kind == BaseKind::Gen1Hid;
}

// Kind, reserved field and path (8-bit or wide by kind) as `want` gives them.
void expectSameBase(const QuorixStationDescriptor &got, const QuorixStationDescriptor &want)
{
    EXPECT_EQ(got.kind, want.kind);
    EXPECT_EQ(got.reserved, 1);
    if (want.kind == QUORIX_STATION_KIND_24GHZ_SERIAL)
        EXPECT_EQ(std::wstring(got.wpath), std::wstring(want.wpath));
    else
        EXPECT_STREQ(got.path, want.path);
}

std::string rightTrimmed(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

quorix_remote_id toStation(RemoteId id)
{
    return quorix_remote_id{{id.b0, id.b1, id.b2, id.check()}};
}

QuorixConfigParam configEntry(const char *name, const char *value = nullptr)
{
    QuorixConfigParam entry;
    std::memset(&entry, 0, sizeof entry);
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    if (value) {
        std::snprintf(entry.value, sizeof entry.value, "%s", value);
        entry.value_state = QUORIX_CONFIG_VALUE_STATE_SET;
    }
    return entry;
}

// ---------------------------------------------------------------------------
// A second process for the lock-file test: this program, run again with only
// the probe test selected, opens the descriptor named in its environment and
// writes the station error to a file.
// ---------------------------------------------------------------------------

const char *const kLockProbeEnv = "QX_STATION_LOCK_PROBE"; // "<kind> <result file> <path>"
// The runtime folder of the test that starts the probe: the probe is another
// instance of the same user, which shares it (each test program otherwise
// gets a private one).
const char *const kLockProbeRuntimeEnv = "QX_STATION_LOCK_PROBE_RUNTIME";

TEST(StationLockProbe, OpenFromEnvironment)
{
    const char *request = std::getenv(kLockProbeEnv);
    if (!request)
        GTEST_SKIP() << "runs only as the lock-file probe";
    std::istringstream in(request);
    int kind = -1;
    std::string resultFile, path;
    in >> kind >> resultFile;
    std::getline(in >> std::ws, path);
    QuorixStationDescriptor descriptor;
    std::memset(&descriptor, 0, sizeof descriptor);
    descriptor.reserved = 1;
    descriptor.kind = kind;
    if (kind == QUORIX_STATION_KIND_24GHZ_SERIAL)
        std::copy(path.begin(), path.end(), descriptor.wpath);
    else
        std::snprintf(descriptor.path, sizeof descriptor.path, "%s", path.c_str());
    qputenv("XDG_RUNTIME_DIR", qgetenv(kLockProbeRuntimeEnv));
    QuorixStationHandle_ *handle = nullptr;
    const quorix_status status = quorix_station_open(nullptr, nullptr, &handle, descriptor);
    if (handle)
        quorix_station_close(handle);
    std::ofstream(resultFile) << status.err;
}

// The station error another process gets opening this descriptor; -1 when
// the probe did not run.
int openInAnotherProcess(const QuorixStationDescriptor &descriptor)
{
    char resultFile[] = "/tmp/qx-lockprobe-XXXXXX";
    const int fd = ::mkstemp(resultFile);
    if (fd < 0)
        return -1;
    ::close(fd);
    std::string path;
    if (descriptor.kind == QUORIX_STATION_KIND_24GHZ_SERIAL)
        for (const wchar_t *c = descriptor.wpath; *c; ++c)
            path += char(*c);
    else
        path = descriptor.path;
    const std::string probeVar =
        std::string(kLockProbeEnv) + "=" + std::to_string(descriptor.kind) + " " + resultFile + " " + path;
    const std::string runtimeVar = std::string(kLockProbeRuntimeEnv) + "=" + qgetenv("XDG_RUNTIME_DIR").toStdString();
    std::vector<std::string> environment{probeVar, runtimeVar};
    for (char **e = environ; *e; ++e)
        if (std::strncmp(*e, kLockProbeEnv, std::strlen(kLockProbeEnv)) != 0)
            environment.push_back(*e);
    std::vector<char *> envp;
    for (auto &entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string self = "/proc/self/exe", filter = "--gtest_filter=StationLockProbe.OpenFromEnvironment";
    char *argv[] = {self.data(), filter.data(), nullptr};
    // The probe's own test output would only clutter this one's.
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = ::posix_spawn(&child, "/proc/self/exe", &quiet, nullptr, argv, envp.data());
    ::posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return -1;
    int childStatus = 0;
    ::waitpid(child, &childStatus, 0);
    int err = -1;
    std::ifstream(resultFile) >> err;
    ::unlink(resultFile);
    return err;
}

// A simulated base of the test's kind, installed, with a station open on it.
class StationOnSim : public ::testing::TestWithParam<BaseKind>
{
protected:
    void SetUp() override
    {
        sim = std::make_unique<BaseSim>(GetParam());
        sim->install();
        const quorix_status status = quorix_station_open(&EventLog::callback, &log, &handle, sim->descriptor());
        ASSERT_EQ(status.code, 1u) << quorix_error_get_message(status.err);
        ASSERT_NE(handle, nullptr);
        sim->clearReceived();
    }

    void TearDown() override
    {
        if (handle)
            quorix_station_close(handle);
        handle = nullptr;
        sim.reset();
        quorix_transport_set_command_wait_ms(QUORIX_COMMAND_WAIT_MS);
    }

    bool gen1() const { return isGen1(GetParam()); }
    // The two command bytes of what the kind sends for a firmware read and a
    // login start.
    uint8_t firmwareCommand() const { return gen1() ? 0x15 : 0x16; }
    uint8_t loginCommand() const { return gen1() ? 0x16 : 0x10; }

    void enterVoting(int32_t mode = QUORIX_VOTING_MODE_MULTIPLE_CHOICE)
    {
        const quorix_status status = quorix_state_enter_voting(handle, mode);
        ASSERT_EQ(status.code, 1u) << quorix_error_get_message(status.err);
        ASSERT_EQ(sim->state(), BaseState::Voting);
    }

    EventLog log;
    std::unique_ptr<BaseSim> sim;
    QuorixStationHandle_ *handle = nullptr;
};

INSTANTIATE_TEST_SUITE_P(AllKinds, StationOnSim,
                         ::testing::Values(BaseKind::Gen1Hid, BaseKind::Ghz24Serial, BaseKind::Ghz24Hid),
                         paramKindName);

// ---------------------------------------------------------------------------
// Enumeration
// ---------------------------------------------------------------------------

TEST(StationEnumerate, ListsFirstGenerationThenSerialThenHidInInstallOrder)
{
    // Installed out of order: the list still goes by kind.
    BaseSim hid24(BaseKind::Ghz24Hid);
    BaseSim serial24(BaseKind::Ghz24Serial);
    BaseSim gen1a(BaseKind::Gen1Hid);
    BaseSim gen1b(BaseKind::Gen1Hid);
    BaseSim unplugged(BaseKind::Ghz24Hid);
    for (BaseSim *sim : {&hid24, &serial24, &gen1a, &gen1b, &unplugged})
        sim->install();
    unplugged.unplug();

    QuorixStationInfo *list = quorix_station_enumerate();
    std::vector<QuorixStationInfo> nodes;
    for (QuorixStationInfo *node = list; node; node = node->next)
        nodes.push_back(*node);
    quorix_station_enumerate_free(list);

    ASSERT_EQ(nodes.size(), 4u);
    const BaseSim *expected[] = {&gen1a, &gen1b, &serial24, &hid24};
    for (size_t i = 0; i < nodes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(nodes[i].kind.kind, int32_t(expected[i]->kind()));
        EXPECT_EQ(nodes[i].kind.reserved, 1);
        expectSameBase(nodes[i].descriptor, expected[i]->descriptor());
    }
    // Enumeration opens nothing.
    for (const BaseSim *sim : expected)
        EXPECT_TRUE(sim->received().empty());
}

TEST(StationEnumerate, UnpluggedBasesAreNotListed)
{
    BaseSim gen1(BaseKind::Gen1Hid);
    BaseSim serial24(BaseKind::Ghz24Serial);
    gen1.install();
    serial24.install();
    gen1.unplug();
    serial24.unplug();
    EXPECT_EQ(quorix_station_enumerate(), nullptr);
}

// ---------------------------------------------------------------------------
// Open and close
// ---------------------------------------------------------------------------

TEST_P(StationOnSim, OpenRunsTheOpenSequenceAndCloseLeavesTheBaseIdle)
{
    // SetUp opened; open again from scratch to see the sequence.
    quorix_station_close(handle);
    handle = nullptr;
    sim->clearReceived();

    ASSERT_EQ(quorix_station_open(&EventLog::callback, &log, &handle, sim->descriptor()).code, 1u);
    EXPECT_TRUE(quorix_station_is_connected(handle));
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_IDLE);
    const std::vector<std::string> openSequence =
        gen1() ? std::vector<std::string>{"poll stop", "open 00 04", "instructor id clear"}
               : std::vector<std::string>{"base state idle", "open 00", "instructor id clear"};
    EXPECT_EQ(sim->meanings(), openSequence);

    ASSERT_EQ(quorix_state_enter_login(handle, nullptr).code, 1u);
    sim->clearReceived();
    EXPECT_EQ(quorix_station_close(handle).code, 1u);
    handle = nullptr;
    EXPECT_EQ(sim->meanings(), std::vector<std::string>{gen1() ? "poll stop" : "base state idle"});
    EXPECT_EQ(sim->state(), BaseState::Idle);

    // The lock went with the handle: the base opens again.
    ASSERT_EQ(quorix_station_open(&EventLog::callback, &log, &handle, sim->descriptor()).code, 1u);
}

TEST_P(StationOnSim, SecondOpenOfTheSameBaseIsRefusedInThisProcessAndFromAnother)
{
    QuorixStationHandle_ *second = reinterpret_cast<QuorixStationHandle_ *>(0x1);
    const quorix_status here = quorix_station_open(&EventLog::callback, &log, &second, sim->descriptor());
    EXPECT_EQ(here.code, 0u);
    EXPECT_EQ(here.err, QUORIX_ERR_DEVICE_IN_USE);
    EXPECT_EQ(second, nullptr);

    // Another process (this test program run again for the probe below).
    EXPECT_EQ(openInAnotherProcess(sim->descriptor()), int(QUORIX_ERR_DEVICE_IN_USE));

    // Neither attempt touched the base, and the first handle still works.
    EXPECT_TRUE(sim->received().empty());
    QuorixFirmwareRevision revision{};
    EXPECT_EQ(quorix_station_fw_rev_get(handle, &revision).code, 1u);
}

TEST_P(StationOnSim, OpenSequenceRefusedFailsWithNakAndReleasesTheLock)
{
    quorix_station_close(handle);
    handle = nullptr;
    // The second step of the open sequence is refused once.
    sim->setReply(gen1() ? 0x32 : 0x53, Reply::Nak, 1);
    const quorix_status refused = quorix_station_open(&EventLog::callback, &log, &handle, sim->descriptor());
    EXPECT_EQ(refused.code, 0u);
    EXPECT_EQ(refused.err, QUORIX_ERR_CMD_NAK);
    EXPECT_EQ(handle, nullptr);

    EXPECT_EQ(quorix_station_open(&EventLog::callback, &log, &handle, sim->descriptor()).code, 1u);
}

TEST(StationOpen, BaseMissingIsDeviceNotFoundAndLeavesNoLockBehind)
{
    for (BaseKind kind : {BaseKind::Gen1Hid, BaseKind::Ghz24Serial, BaseKind::Ghz24Hid}) {
        BaseSim sim(kind);
        sim.install();
        const QuorixStationDescriptor descriptor = sim.descriptor();
        sim.unplug();
        SCOPED_TRACE(int(kind));
        QuorixStationHandle_ *handle = nullptr;
        const quorix_status status = quorix_station_open(nullptr, nullptr, &handle, descriptor);
        EXPECT_EQ(status.code, 0u);
        EXPECT_EQ(status.err, QUORIX_ERR_DEVICE_NOT_FOUND);
        EXPECT_EQ(handle, nullptr);
        // Plugged in again (same HID path): the lock was released.
        if (kind != BaseKind::Ghz24Serial) {
            sim.plugIn();
            ASSERT_EQ(quorix_station_open(nullptr, nullptr, &handle, descriptor).code, 1u);
            quorix_station_close(handle);
        }
    }
}

TEST(StationOpen, EmptyPathOpensTheFirstFirstGenerationBaseOnly)
{
    BaseSim gen1(BaseKind::Gen1Hid);
    BaseSim hid24(BaseKind::Ghz24Hid);
    gen1.install();
    hid24.install();
    QuorixStationDescriptor descriptor = gen1.descriptor();
    descriptor.path[0] = '\0';
    QuorixStationHandle_ *handle = nullptr;
    ASSERT_EQ(quorix_station_open(nullptr, nullptr, &handle, descriptor).code, 1u);
    EXPECT_FALSE(gen1.received().empty());
    quorix_station_close(handle);

    descriptor.kind = QUORIX_STATION_KIND_24GHZ_HID;
    const quorix_status status = quorix_station_open(nullptr, nullptr, &handle, descriptor);
    EXPECT_EQ(status.err, QUORIX_ERR_DEVICE_NOT_FOUND);
    EXPECT_TRUE(hid24.received().empty());
}

// ---------------------------------------------------------------------------
// Configuration
// ---------------------------------------------------------------------------

TEST_P(StationOnSim, DisplayLinesWelcomeAndRoomCodeReachTheBaseAndReadBack)
{
    QuorixConfigParam set[] = {configEntry("line1", "Question 3"), configEntry("line2", "Votes: 12"),
                               configEntry("welcome", "HI CLASS"), configEntry("roomcode", "BC")};
    const quorix_status status = quorix_config_set(handle, set, 4);
    ASSERT_EQ(status.code, 1u) << quorix_error_get_message(status.err) << " at " << status.extra;

    EXPECT_EQ(sim->welcome(), "HI CLASS");
    EXPECT_EQ(sim->roomCode(), "BC");
    if (gen1()) {
        EXPECT_EQ(sim->displayLine(1), "Question 3      ");
        EXPECT_EQ(sim->displayLine(2), "Votes: 12       ");
        EXPECT_EQ(sim->meanings(),
                  (std::vector<std::string>{"status", "fixed frequency get", "frequency BC", "welcome HI CLASS",
                                            "line1 Question 3      ", "line2 Votes: 12       "}));
    } else {
        // The 2.4 GHz base has no display lines: nothing is sent for them.
        EXPECT_EQ(sim->displayLine(1), "");
        EXPECT_EQ(sim->meanings(), (std::vector<std::string>{"base state get", "fixed room code get", "room code BC",
                                                             "welcome HI CLASS"}));
    }

    QuorixConfigParam get[] = {configEntry("line1"), configEntry("line2"), configEntry("welcome"),
                               configEntry("roomcode"), configEntry("fixroom")};
    ASSERT_EQ(quorix_config_get(handle, get, 5).code, 1u);
    EXPECT_STREQ(get[2].value, "HI CLASS");
    EXPECT_EQ(get[2].value_state, QUORIX_CONFIG_VALUE_STATE_SET);
    EXPECT_STREQ(get[3].value, "BC");
    EXPECT_STREQ(get[4].value, "");
    EXPECT_EQ(get[4].value_state, QUORIX_CONFIG_VALUE_STATE_SET);
    if (gen1()) {
        // The text set, as cached (padding aside).
        EXPECT_EQ(rightTrimmed(get[0].value), "Question 3");
        EXPECT_EQ(get[0].value_state, QUORIX_CONFIG_VALUE_STATE_SET);
        EXPECT_EQ(rightTrimmed(get[1].value), "Votes: 12");
    } else {
        EXPECT_EQ(get[0].value_state, QUORIX_CONFIG_VALUE_STATE_NONE);
        EXPECT_EQ(get[1].value_state, QUORIX_CONFIG_VALUE_STATE_NONE);
    }
}

TEST_P(StationOnSim, WelcomeReadRightAfterOpenComesFromTheBaseOnlyOn24Ghz)
{
    sim->setWelcome("QUORIX24");
    QuorixConfigParam get[] = {configEntry("welcome")};
    ASSERT_EQ(quorix_config_get(handle, get, 1).code, 1u);
    if (gen1()) {
        // The first-generation base cannot report it; nothing was set yet.
        EXPECT_EQ(get[0].value_state, QUORIX_CONFIG_VALUE_STATE_NONE);
        EXPECT_TRUE(sim->received().empty());
    } else {
        EXPECT_EQ(get[0].value_state, QUORIX_CONFIG_VALUE_STATE_SET);
        EXPECT_STREQ(get[0].value, "QUORIX24");
    }
}

TEST_P(StationOnSim, FixedRoomCodeBlocksARoomCodeChangeUntilCleared)
{
    sim->setFixedRoomCode("AD");
    sim->setRoomCode("AD");
    QuorixConfigParam only[] = {configEntry("welcome", "X"), configEntry("roomcode", "BC")};
    const quorix_status conflict = quorix_config_set(handle, only, 2);
    EXPECT_EQ(conflict.err, QUORIX_ERR_DATA_CONFLICT);
    EXPECT_EQ(conflict.extra, 1u);
    EXPECT_EQ(sim->roomCode(), "AD");

    QuorixConfigParam readFixed[] = {configEntry("fixroom")};
    ASSERT_EQ(quorix_config_get(handle, readFixed, 1).code, 1u);
    EXPECT_STREQ(readFixed[0].value, "AD");

    // Room code with an empty fixed code: the fixed code is cleared first.
    sim->clearReceived();
    QuorixConfigParam both[] = {configEntry("roomcode", "BC"), configEntry("fixroom", "")};
    ASSERT_EQ(quorix_config_set(handle, both, 2).code, 1u);
    EXPECT_EQ(sim->fixedRoomCode(), "");
    EXPECT_EQ(sim->roomCode(), "BC");
    const auto seen = sim->meanings();
    const std::string clearFixed = gen1() ? "fixed frequency none" : "fixed room code EE";
    const std::string setRoom = gen1() ? "frequency BC" : "room code BC";
    const auto clearAt = std::find(seen.begin(), seen.end(), clearFixed);
    const auto roomAt = std::find(seen.begin(), seen.end(), setRoom);
    ASSERT_NE(clearAt, seen.end());
    ASSERT_NE(roomAt, seen.end());
    EXPECT_LT(clearAt, roomAt);
}

TEST_P(StationOnSim, RoomCodeOutsideIdleIsAStateConflictAndBadValuesSendNothing)
{
    ASSERT_EQ(quorix_state_enter_login(handle, nullptr).code, 1u);
    QuorixConfigParam room[] = {configEntry("roomcode", "CD")};
    EXPECT_EQ(quorix_config_set(handle, room, 1).err, QUORIX_ERR_STATE_CONFLICT);
    EXPECT_NE(sim->roomCode(), "CD");

    sim->clearReceived();
    QuorixConfigParam bad[] = {configEntry("welcome", "OK"), configEntry("roomcode", "AE")};
    const quorix_status status = quorix_config_set(handle, bad, 2);
    EXPECT_EQ(status.err, QUORIX_ERR_INVALID_PARAM);
    EXPECT_EQ(status.extra, 1u);
    EXPECT_TRUE(sim->received().empty());
}

// ---------------------------------------------------------------------------
// Login, voting and quizzing
// ---------------------------------------------------------------------------

TEST_P(StationOnSim, LoginRegistersTheInstructorAndExitForgetsIt)
{
    const quorix_remote_id teacher = toStation(kTeacher);
    ASSERT_EQ(quorix_state_enter_login(handle, &teacher).code, 1u);
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_LOGIN);
    EXPECT_EQ(sim->state(), BaseState::Login);
    ASSERT_TRUE(sim->instructorId().has_value());
    EXPECT_EQ(*sim->instructorId(), kTeacher);
    EXPECT_EQ(sim->meanings(), (std::vector<std::string>{"instructor id " + kTeacher.hex(),
                                                         gen1() ? "login start" : "base state login"}));

    EXPECT_EQ(quorix_state_enter_login(handle, &teacher).err, QUORIX_ERR_STATE_CONFLICT);

    ASSERT_EQ(quorix_state_exit_login(handle).code, 1u);
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_IDLE);
    EXPECT_EQ(sim->state(), BaseState::Idle);
    EXPECT_FALSE(sim->instructorId().has_value());
}

TEST_P(StationOnSim, VotesReachTheCallbackOnTheReaderThreadAndTheBaseGoesBackToLogin)
{
    ASSERT_EQ(quorix_state_enter_login(handle, nullptr).code, 1u);
    enterVoting();
    const RemoteId second(0x01, 0x02, 0x03);
    ASSERT_TRUE(sim->vote(kStudent, "B"));
    ASSERT_TRUE(sim->vote(second, "F"));
    ASSERT_TRUE(log.waitFor(QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY, 2));

    const auto votes = log.ofType(QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY);
    EXPECT_EQ(votes[0].data.student_virt_key.remote_id, kStudent.eventValue());
    EXPECT_EQ(votes[0].data.student_virt_key.virt_key, QUORIX_VIRT_KEY_B);
    EXPECT_EQ(votes[1].data.student_virt_key.remote_id, second.eventValue());
    EXPECT_EQ(votes[1].data.student_virt_key.virt_key, QUORIX_VIRT_KEY_F);
    if (gen1()) {
        EXPECT_GT(votes[0].eventGlobalCount, 0u);
        EXPECT_EQ(votes[1].eventGlobalCount, votes[0].eventGlobalCount + 1);
    } else {
        EXPECT_EQ(votes[0].eventGlobalCount, 0u);
    }
    EXPECT_GT(votes[0].timestamp, 0);
    // No loss or error events for votes in order.
    EXPECT_EQ(log.events().size(), 2u);
    const auto threads = log.threads();
    EXPECT_NE(threads[0], std::this_thread::get_id());
    EXPECT_EQ(threads[0], threads[1]);

    ASSERT_EQ(quorix_state_exit_voting(handle, nullptr, 0, nullptr, 0).code, 1u);
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_LOGIN);
    EXPECT_EQ(sim->state(), BaseState::Login);
    EXPECT_FALSE(sim->vote(kStudent, "A")); // the base takes no votes now
}

// First-generation answers of every mode, as the station reports them.
struct Gen1AnswerCase
{
    const char *name;
    bool quiz;
    int32_t mode; // voting or quizzing mode
    const char *answer;
    int32_t eventType;
    const char *text; // reported text ("" for key events)
};

class Gen1Answers : public ::testing::TestWithParam<Gen1AnswerCase>
{};

TEST_P(Gen1Answers, ReachTheCallbackAsTheModeDecodesThem)
{
    const Gen1AnswerCase &c = GetParam();
    BaseSim sim(BaseKind::Gen1Hid);
    sim.install();
    EventLog log;
    QuorixStationHandle_ *handle = nullptr;
    ASSERT_EQ(quorix_station_open(&EventLog::callback, &log, &handle, sim.descriptor()).code, 1u);

    const quorix_status entered =
        c.quiz ? quorix_state_enter_quizzing(handle, c.mode, 0, 5) : quorix_state_enter_voting(handle, c.mode);
    ASSERT_EQ(entered.code, 1u) << quorix_error_get_message(entered.err);
    const int modeByte = c.quiz ? 2 + c.mode : c.mode;
    EXPECT_EQ(sim.votingMode(), modeByte);
    EXPECT_EQ(sim.state(), c.quiz ? BaseState::Quizzing : BaseState::Voting);
    if (c.quiz) {
        EXPECT_EQ(sim.quizQuestionCount(), 5);
        ASSERT_TRUE(sim.quizAnswer(kStudent, 4, c.answer, 9));
    } else {
        ASSERT_TRUE(sim.vote(kStudent, c.answer));
    }
    ASSERT_TRUE(log.waitFor(c.eventType));
    const QuorixEventData event = log.ofType(c.eventType).front();
    switch (c.eventType) {
    case QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING:
        EXPECT_EQ(event.data.student_vote_string.remote_id, kStudent.eventValue());
        EXPECT_STREQ(event.data.student_vote_string.vote_string, c.text);
        break;
    case QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING:
        EXPECT_EQ(event.data.student_quiz_answer_string.remote_id, kStudent.eventValue());
        EXPECT_EQ(event.data.student_quiz_answer_string.quiz_id, 9u);
        EXPECT_EQ(event.data.student_quiz_answer_string.quiz_question_num, 4u);
        EXPECT_STREQ(event.data.student_quiz_answer_string.quiz_answer_string, c.text);
        break;
    default:
        ADD_FAILURE() << "unexpected case";
    }

    const quorix_status left =
        c.quiz ? quorix_state_exit_quizzing(handle) : quorix_state_exit_voting(handle, nullptr, 0, nullptr, 0);
    EXPECT_EQ(left.code, 1u);
    EXPECT_EQ(sim.state(), BaseState::Idle);
    EXPECT_EQ(sim.votingMode(), 0); // back to multiple choice
    quorix_station_close(handle);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Gen1Answers,
    ::testing::Values(Gen1AnswerCase{"Numeric", false, QUORIX_VOTING_MODE_NUMERIC, "23.45",
                                     QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING, "23.45"},
                      Gen1AnswerCase{"NumericNegative", false, QUORIX_VOTING_MODE_NUMERIC, "-7",
                                     QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING, "-7"},
                      Gen1AnswerCase{"AlnumShort", false, QUORIX_VOTING_MODE_ALPHANUMERIC, "PARIS",
                                     QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING, "PARIS"},
                      Gen1AnswerCase{"AlnumLong", false, QUORIX_VOTING_MODE_ALPHANUMERIC, "HELLO WORLD 3.14",
                                     QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING, "HELLO WORLD 3.14"},
                      Gen1AnswerCase{"QuizNumeric", true, QUORIX_QUIZZING_MODE_NUMERIC, "42",
                                     QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING, "42"},
                      Gen1AnswerCase{"QuizAlnum", true, QUORIX_QUIZZING_MODE_ALPHANUMERIC, "H2O",
                                     QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING, "H2O"},
                      Gen1AnswerCase{"QuizAlnumLong", true, QUORIX_QUIZZING_MODE_ALPHANUMERIC, "MITOCHONDRIA+ATP",
                                     QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING, "MITOCHONDRIA+ATP"}),
    [](const ::testing::TestParamInfo<Gen1AnswerCase> &info) { return std::string(info.param.name); });

TEST_P(StationOnSim, ModesTheKindDoesNotOfferAreRefusedWithoutASend)
{
    if (gen1()) {
        EXPECT_EQ(quorix_state_enter_voting(handle, 3).err, QUORIX_ERR_INVALID_PARAM);
        EXPECT_EQ(quorix_state_enter_quizzing(handle, QUORIX_QUIZZING_MODE_NUMERIC, 0, 100).err,
                  QUORIX_ERR_INVALID_PARAM);
    } else {
        EXPECT_EQ(quorix_state_enter_voting(handle, QUORIX_VOTING_MODE_NUMERIC).err, QUORIX_ERR_INVALID_PARAM);
        EXPECT_EQ(quorix_state_enter_quizzing(handle, QUORIX_QUIZZING_MODE_NUMERIC, 0, 5).err,
                  QUORIX_ERR_INVALID_PARAM);
    }
    EXPECT_TRUE(sim->received().empty());
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_IDLE);
}

TEST(Station24GhzExitVoting, CorrectAnswersAndRemoteIdsGoToTheBaseInGroupsOfFive)
{
    BaseSim sim(BaseKind::Ghz24Serial);
    sim.install();
    QuorixStationHandle_ *handle = nullptr;
    ASSERT_EQ(quorix_station_open(nullptr, nullptr, &handle, sim.descriptor()).code, 1u);
    char answers[2][QUORIX_ANSWER_SLOT_CHARS] = {"B", "D"};

    // For all remotes.
    ASSERT_EQ(quorix_state_enter_voting(handle, 0).code, 1u);
    ASSERT_EQ(quorix_state_exit_voting(handle, answers[0], 2, nullptr, -1).code, 1u);
    EXPECT_EQ(sim.correctAnswers(), "BDXX");
    EXPECT_EQ(sim.correctAnswersFlag(), 0);
    EXPECT_EQ(sim.state(), BaseState::Idle);

    // For twelve remotes: flag 1, then 5 + 5 + 2 ids in order.
    std::vector<quorix_remote_id> remotes;
    for (uint8_t i = 0; i < 12; ++i)
        remotes.push_back(toStation(RemoteId(0x40, 0x50, i)));
    ASSERT_EQ(quorix_state_enter_voting(handle, 0).code, 1u);
    sim.clearReceived();
    ASSERT_EQ(quorix_state_exit_voting(handle, answers[0], 1, remotes.data(), 12).code, 1u);
    EXPECT_EQ(sim.correctAnswers(), "BXXX");
    EXPECT_EQ(sim.correctAnswersFlag(), 1);
    const auto ids = sim.correctRemoteIds();
    ASSERT_EQ(ids.size(), 12u);
    for (uint8_t i = 0; i < 12; ++i)
        EXPECT_EQ(ids[i], RemoteId(0x40, 0x50, i));
    const auto seen = sim.meanings();
    EXPECT_EQ(
        std::count_if(seen.begin(), seen.end(), [](const std::string &m) { return m.rfind("remote ids", 0) == 0; }), 3);
    EXPECT_EQ(seen.back(), "base state idle");
    quorix_station_close(handle);
}

// ---------------------------------------------------------------------------
// Instructor keys
// ---------------------------------------------------------------------------

struct InstructorKeyCase
{
    const char *name;
    BaseKind kind;
    InstructorKey key;
    int32_t virtKey;
};

class StationInstructorKeys : public ::testing::TestWithParam<InstructorKeyCase>
{};

TEST_P(StationInstructorKeys, ReachTheCallbackAsInstructorEventsOnlyFromTheRegisteredRemote)
{
    const InstructorKeyCase &c = GetParam();
    BaseSim sim(c.kind);
    sim.install();
    EventLog log;
    QuorixStationHandle_ *handle = nullptr;
    ASSERT_EQ(quorix_station_open(&EventLog::callback, &log, &handle, sim.descriptor()).code, 1u);
    const quorix_remote_id teacher = toStation(kTeacher);
    ASSERT_EQ(quorix_state_enter_login(handle, &teacher).code, 1u);

    ASSERT_TRUE(sim.pressInstructorKey(kTeacher, c.key));
    ASSERT_TRUE(log.waitFor(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY));
    const QuorixEventData event = log.ofType(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY).front();
    EXPECT_EQ(event.data.instructor_virt_key.remote_id, kTeacher.eventValue());
    EXPECT_EQ(event.data.instructor_virt_key.virt_key, c.virtKey);

    // The same key from a remote that is not the instructor's is a student's.
    ASSERT_TRUE(sim.pressInstructorKey(kStudent, c.key));
    const int32_t studentType =
        c.virtKey <= QUORIX_VIRT_KEY_F ? QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY : QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING;
    ASSERT_TRUE(log.waitFor(studentType));
    EXPECT_EQ(log.ofType(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY).size(), 1u);

    // After logout the instructor's remote is a student's again.
    ASSERT_EQ(quorix_state_exit_login(handle).code, 1u);
    ASSERT_TRUE(sim.pressInstructorKey(kTeacher, c.key));
    ASSERT_TRUE(log.waitFor(studentType, 2));
    EXPECT_EQ(log.ofType(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY).size(), 1u);
    quorix_station_close(handle);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, StationInstructorKeys,
    ::testing::Values(
        InstructorKeyCase{"Gen1A", BaseKind::Gen1Hid, InstructorKey::A, QUORIX_VIRT_KEY_A},
        InstructorKeyCase{"Gen1F", BaseKind::Gen1Hid, InstructorKey::F, QUORIX_VIRT_KEY_F},
        InstructorKeyCase{"Gen1ArrowLeft", BaseKind::Gen1Hid, InstructorKey::ArrowLeft, QUORIX_VIRT_KEY_ARROW_LEFT},
        InstructorKeyCase{"Gen1ArrowUp", BaseKind::Gen1Hid, InstructorKey::ArrowUp, QUORIX_VIRT_KEY_ARROW_UP},
        InstructorKeyCase{"Gen1PresentationNext", BaseKind::Gen1Hid, InstructorKey::PresentationNext,
                          QUORIX_VIRT_KEY_PRESENTATION_NEXT},
        InstructorKeyCase{"SerialC", BaseKind::Ghz24Serial, InstructorKey::C, QUORIX_VIRT_KEY_C},
        InstructorKeyCase{"HidF", BaseKind::Ghz24Hid, InstructorKey::F, QUORIX_VIRT_KEY_F}),
    [](const ::testing::TestParamInfo<InstructorKeyCase> &info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// Frequency check
// ---------------------------------------------------------------------------

TEST_P(StationOnSim, FrequencyCheckReportsClearThenBusy)
{
    const uint16_t pairAB = uint16_t('A' | 'B' << 8);
    ASSERT_EQ(quorix_station_check_frequency(handle, pairAB).code, 1u);
    ASSERT_TRUE(log.waitFor(QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT));
    EXPECT_EQ(log.ofType(QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT)[0].data.freq_check_result.freq_is_clear, 1);
    EXPECT_EQ(sim->meanings().front(), gen1() ? "listen AB 5" : "listen AB");

    sim->setChannelBusy(true);
    ASSERT_EQ(quorix_station_check_frequency(handle, uint16_t('C' | 'D' << 8)).code, 1u);
    ASSERT_TRUE(log.waitFor(QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT, 2));
    EXPECT_EQ(log.ofType(QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT)[1].data.freq_check_result.freq_is_clear, 0);
    EXPECT_EQ(sim->meanings().back(), gen1() ? "listen CD 5" : "listen CD");
    // Only the two results: activity alone is not an event.
    EXPECT_EQ(log.events().size(), 2u);
}

// ---------------------------------------------------------------------------
// Failures: unplug, refusal, late replies
// ---------------------------------------------------------------------------

TEST_P(StationOnSim, UnplugDuringACommandGivesOneDisconnectionThenTimeoutThenIo)
{
    quorix_transport_set_command_wait_ms(400);
    sim->setReply(firmwareCommand(), Reply::Unplug);
    QuorixFirmwareRevision revision{};
    const quorix_status during = quorix_station_fw_rev_get(handle, &revision);
    EXPECT_EQ(during.err, QUORIX_ERR_TIMEOUT);
    ASSERT_TRUE(log.waitFor(QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED));
    EXPECT_NE(log.threads().front(), std::this_thread::get_id());
    EXPECT_FALSE(quorix_station_is_connected(handle));

    sim->clearReceived();
    EXPECT_EQ(quorix_station_fw_rev_get(handle, &revision).err, QUORIX_ERR_IO);
    EXPECT_EQ(quorix_state_enter_login(handle, nullptr).err, QUORIX_ERR_IO);
    QuorixConfigParam room[] = {configEntry("roomcode", "BB")};
    EXPECT_EQ(quorix_config_set(handle, room, 1).err, QUORIX_ERR_IO);
    EXPECT_TRUE(sim->received().empty());
    EXPECT_EQ(log.ofType(QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED).size(), 1u);
    EXPECT_EQ(log.events().size(), 1u);
    EXPECT_EQ(quorix_station_close(handle).code, 1u);
    handle = nullptr;
}

TEST_P(StationOnSim, UnplugWhileIdleIsReportedOnce)
{
    sim->unplug();
    ASSERT_TRUE(log.waitFor(QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED));
    EXPECT_FALSE(quorix_station_is_connected(handle));
    QuorixFirmwareRevision revision{};
    EXPECT_EQ(quorix_station_fw_rev_get(handle, &revision).err, QUORIX_ERR_IO);
    EXPECT_EQ(log.events().size(), 1u);
}

TEST_P(StationOnSim, BasePluggedInAgainIsFoundAndOpensAfresh)
{
    ASSERT_EQ(quorix_state_enter_login(handle, nullptr).code, 1u);
    sim->unplug();
    ASSERT_TRUE(log.waitFor(QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED));
    quorix_station_close(handle);
    handle = nullptr;

    sim->plugIn();
    EXPECT_EQ(sim->state(), BaseState::Idle);
    QuorixStationInfo *list = quorix_station_enumerate();
    ASSERT_NE(list, nullptr);
    const QuorixStationDescriptor found = list->descriptor;
    quorix_station_enumerate_free(list);
    expectSameBase(found, sim->descriptor());

    ASSERT_EQ(quorix_station_open(&EventLog::callback, &log, &handle, found).code, 1u);
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_IDLE);
    ASSERT_EQ(quorix_state_enter_voting(handle, QUORIX_VOTING_MODE_MULTIPLE_CHOICE).code, 1u);
    ASSERT_TRUE(sim->vote(kStudent, "C"));
    ASSERT_TRUE(log.waitFor(QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY));
}

TEST_P(StationOnSim, RefusedCommandIsNakAndLeavesTheStateAsItWas)
{
    sim->setReply(loginCommand(), Reply::Nak, 1);
    const quorix_status refused = quorix_state_enter_login(handle, nullptr);
    EXPECT_EQ(refused.code, 0u);
    EXPECT_EQ(refused.err, QUORIX_ERR_CMD_NAK);
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_IDLE);
    EXPECT_TRUE(quorix_station_is_connected(handle));

    // Only once: the retry goes through.
    EXPECT_EQ(quorix_state_enter_login(handle, nullptr).code, 1u);
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_LOGIN);
}

TEST_P(StationOnSim, ReplyLaterThanTheWaitTimesOutAndArrivesAsUnknownInput)
{
    quorix_transport_set_command_wait_ms(200);
    sim->setReplyDelay(std::chrono::milliseconds(600));
    QuorixFirmwareRevision revision{};
    EXPECT_EQ(quorix_station_fw_rev_get(handle, &revision).err, QUORIX_ERR_TIMEOUT);
    ASSERT_TRUE(log.waitFor(QUORIX_EVENT_TYPE_ERROR));
    const QuorixEventData late = log.ofType(QUORIX_EVENT_TYPE_ERROR).front();
    EXPECT_EQ(late.data.error.error_type, QUORIX_EVENT_DATA_ERROR_PKT_CMD_UNKNOWN);
    ASSERT_GE(late.data.error.error_data_len, 2u);
    // The late reply carries the firmware command it answered.
    EXPECT_EQ(late.data.error.error_data[gen1() ? 1 : 0], firmwareCommand());

    // A reply that comes within the wait is taken, and the base is usable.
    quorix_transport_set_command_wait_ms(QUORIX_COMMAND_WAIT_MS);
    sim->setReplyDelay(std::chrono::milliseconds(100));
    sim->setFirmware(7, 9, 1, 2);
    ASSERT_EQ(quorix_station_fw_rev_get(handle, &revision).code, 1u);
    EXPECT_EQ(revision.generation, gen1() ? 0 : 1);
    EXPECT_EQ(revision.revision[0], 7);
    EXPECT_EQ(revision.revision[1], 9);
    EXPECT_EQ(revision.revision[2], gen1() ? 1 : 0);
}

} // namespace stationitest
