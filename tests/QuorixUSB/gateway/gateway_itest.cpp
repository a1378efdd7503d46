// The gateway against the real station library over the simulated base, with
// the vote uploader posting to the loopback test cloud.

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/QuorixGatewayState.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/station/quorix_station.h"

#include "ClickerCloudRig.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudClicker.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

using basesim::BaseKind;
using basesim::BaseSim;
using basesim::BaseState;
using basesim::InstructorKey;
using basesim::RemoteId;

namespace {

// What the gateway handed to its four callbacks; they run on the station's
// reader thread as well as on the test's.
struct GatewayCallbackLog
{
    // Guards the four vectors below. Test code reads them through copy(), never directly, because
    // the reader thread may append at the same moment.
    std::mutex mutex;
    std::vector<std::string> errors;
    std::vector<int> frequencies;
    std::vector<std::pair<int, QString>> keys;
    std::vector<std::string> clickerMessages;

    void clear()
    {
        std::lock_guard<std::mutex> lock(mutex);
        errors.clear();
        frequencies.clear();
        keys.clear();
        clickerMessages.clear();
    }
    // Takes the member by reference so that the copying happens under the lock; a by-value
    // parameter would be copied by the caller before the lock is held. The return value is built
    // before the lock is released.
    template <typename T>
    T copy(const T &member)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return member;
    }
};

// Global because the registered callbacks are plain functions without a context argument.
GatewayCallbackLog g_gatewayLog;

void gatewayLogError(const char *text)
{
    std::lock_guard<std::mutex> lock(g_gatewayLog.mutex);
    g_gatewayLog.errors.emplace_back(text);
}
void gatewayLogFrequency(int code)
{
    std::lock_guard<std::mutex> lock(g_gatewayLog.mutex);
    g_gatewayLog.frequencies.push_back(code);
}
void gatewayLogKey(int code, QString name)
{
    std::lock_guard<std::mutex> lock(g_gatewayLog.mutex);
    g_gatewayLog.keys.emplace_back(code, name);
}
void gatewayLogClickerMessage(const char *text)
{
    std::lock_guard<std::mutex> lock(g_gatewayLog.mutex);
    g_gatewayLog.clickerMessages.emplace_back(text);
}

void registerGatewayLog()
{
    API_registerError(gatewayLogError);
    API_registerFrequencyCallback(gatewayLogFrequency);
    API_registerInstructorCallback(gatewayLogKey);
    API_registerClickerMessageCallback(gatewayLogClickerMessage);
}

// Returns a snapshot, so the caller can walk it or compare it while further errors arrive.
std::vector<std::string> loggedErrors()
{
    return g_gatewayLog.copy(g_gatewayLog.errors);
}
std::vector<int> loggedFrequencies()
{
    return g_gatewayLog.copy(g_gatewayLog.frequencies);
}
std::vector<std::pair<int, QString>> loggedKeys()
{
    return g_gatewayLog.copy(g_gatewayLog.keys);
}
// Matches the whole text of one report, not a part of it. Use it where other reports may be logged
// too; tests that allow no other report compare the full list instead.
bool errorLogged(const std::string &text)
{
    const auto errors = loggedErrors();
    return std::find(errors.begin(), errors.end(), text) != errors.end();
}

// True when `expected` appear in `seen` in this order (others may lie between).
bool inOrder(const std::vector<std::string> &seen, const std::vector<std::string> &expected)
{
    // The search resumes where the last match ended. With a, b, c seen, the list a, c is found but
    // c, a is not.
    auto at = seen.begin();
    for (const std::string &want : expected) {
        at = std::find(at, seen.end(), want);
        if (at == seen.end())
            return false;
        // Stepping past the match makes a text that is expected twice require two occurrences. The
        // step cannot pass the end, because the end was ruled out just above.
        ++at;
    }
    return true;
}

// Strips NUL bytes as well as blanks, for comparisons where the padding at the end of a base line
// does not matter.
std::string rtrim(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    return text;
}

// The same remote that startSession names by default, so key presses sent from it come from the
// session's own instructor.
const RemoteId kTeacher(0x12, 0x34, 0x56); // "12345670"
const RemoteId kStudent1(0x01, 0x02, 0x03);
const RemoteId kStudent2(0x0A, 0x0B, 0x0C);

// Another process holding the base's lock file, as a second copy of the
// application would.
class LockHolderProcess
{
public:
    // A real process is needed because lockf locks belong to a process: a second lock taken by the
    // test itself would not conflict with the gateway's. One pipe carries the child's result to
    // the parent, the other carries the order to let go. The constructor returns once the child
    // has reported or the wait has run out, so callers check locked() first.
    explicit LockHolderProcess(const std::string &lockPath)
    {
        if (pipe(m_ready) != 0 || pipe(m_release) != 0)
            return;
        m_child = fork();
        if (m_child == 0) {
            const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT, 0664);
            // F_TLOCK fails at once instead of waiting when the file is already locked, so the
            // child can report 'F' rather than hang.
            char c = (fd >= 0 && lockf(fd, F_TLOCK, 0) == 0) ? 'L' : 'F';
            if (write(m_ready[1], &c, 1) != 1)
                _exit(2);
            // Blocks here with the file open, which keeps the lock held until the destructor
            // writes its byte.
            if (read(m_release[0], &c, 1) < 0)
                _exit(3);
            // _exit skips the exit handlers and the flushing of stdio buffers that the child
            // inherited from the test process; a plain exit would run them a second time.
            _exit(0);
        }
        pollfd ready{m_ready[0], POLLIN, 0};
        char c = 0;
        // The poll comes first so that a silent child costs at most kWaitMs; a read on its own
        // could block forever. Only the byte 'L' counts as locked.
        m_locked = poll(&ready, 1, kWaitMs) == 1 && read(m_ready[0], &c, 1) == 1 && c == 'L';
    }
    ~LockHolderProcess()
    {
        if (m_child > 0) {
            const char c = 'x';
            // One byte wakes the child, whose exit drops the lock. If it cannot be written the
            // child is killed, since waitpid below would otherwise never return.
            if (write(m_release[1], &c, 1) != 1)
                kill(m_child, SIGKILL);
            // Besides reaping the child, this guarantees that the lock is gone when the destructor
            // returns. The test that uses the holder probes the base again straight after its
            // scope and expects it to be free.
            waitpid(m_child, nullptr, 0);
        }
        for (int fd : {m_ready[0], m_ready[1], m_release[0], m_release[1]})
            if (fd >= 0)
                close(fd);
    }
    bool locked() const { return m_locked; }

private:
    // A value of -1 marks a descriptor that was never opened, which the destructor skips.
    int m_ready[2] = {-1, -1};
    int m_release[2] = {-1, -1};
    pid_t m_child = -1;
    bool m_locked = false;
};

// Has to produce the very name the station library locks for this base; with any other name the
// holder would lock an unrelated file and the base would look free.
std::string lockFilePath(const std::string &prefix, const std::string &path)
{
    const uint64_t hash =
        quorix_hash_fnv_1a_u64_buf(path.data(), static_cast<int64_t>(path.size()), quorix_hash_fnv_1a_64_init);
    char name[100];
    // The 64-bit hash of the device path is printed as two halves of eight upper-case hex digits.
    // A hash of 0x1000000AB with the prefix quorix_2 gives quorix_2_00000001000000AB.
    snprintf(name, sizeof name, "%s_%08X%08X", prefix.c_str(), static_cast<unsigned>(hash >> 32),
             static_cast<unsigned>(hash & 0xffffffffu));
    return qgetenv("XDG_RUNTIME_DIR").toStdString() + "/" + name + ".lock";
}

// Each test gets a running test cloud and an initialised gateway, but neither a base nor a
// session: a test calls plugIn and startSession itself, in that order when the session should have
// a base. The gateway's state is global, so TearDown must bring it back to closed.
class Gateway : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed start ends SetUp here and GoogleTest skips the test body, but TearDown still
        // runs.
        ASSERT_TRUE(rig.start()) << cloud.lastError();
        // The toolbar runs the class the tests' polls belong to.
        rig.toolbar.setResult(QStringLiteral("meetingId"), QStringLiteral("meeting-1"));
        // Kept as members because startSession hands their c_str() pointers to the gateway.
        serverUrl = rig.serverUrl();
        remoteServiceUrl = rig.remoteServiceUrl();
        accessToken = rig.accessToken;
        API_init();
        API_setDisplayMode(2);
        g_gatewayLog.clear();
        registerGatewayLog();
    }

    void TearDown() override
    {
        // The gateway lets go of the base before the simulated base is destroyed; in the other
        // order it would still hold a device that no longer exists.
        API_sessionStop();
        API_cleanup();
        sim.reset();
        // A session whose base was lost leaves its uploader running until the
        // next session start replaces it; a session started and stopped
        // without a base ends it.
        if (VoteHandler::liveUploaders() != 0) {
            // The simulated base is already gone at this point, so this session starts without
            // one.
            startSession();
            API_sessionStop();
        }
        // An uploader drains after its stop; none may outlive the test's objects.
        EXPECT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
        // Unregistered last, so that whatever is reported during the stop and the drain still goes
        // to the log.
        API_registerError(nullptr);
        API_registerFrequencyCallback(nullptr);
        API_registerInstructorCallback(nullptr);
        API_registerClickerMessageCallback(nullptr);
    }

    // The new simulated base is built before the assignment destroys the old one. The returned
    // reference is valid only until the next plugIn or sim.reset(). Tests that swap bases stop the
    // session and clean up first.
    BaseSim &plugIn(BaseKind kind)
    {
        sim = std::make_unique<BaseSim>(kind);
        sim->install();
        return *sim;
    }

    // Type 2 is the session type that opens the base; types 0 and 4 are ignored, as a test below
    // shows. A null remoteId is allowed and is used to test a login without an instructor id.
    void startSession(const char *remoteId = "12345670", const char *freq = "CD")
    {
        API_sessionStart(2, "session-17", "other-17", freq, serverUrl.c_str(), remoteServiceUrl.c_str(),
                         accessToken.c_str(), remoteId, "desktop", "client-tag", true, true);
    }

    // The remoteEvents flag chooses the upload path: true posts votes as batches to the
    // remote-events service, seen in clicker.remoteBatches(), and false sends the older text body,
    // seen in clicker.uploads().
    void startPoll(unsigned short questionType, const char *questionId, bool remoteEvents)
    {
        API_pollStart("course-1", "meeting-1", "activity-1", "attendance-1", questionId, questionType, "session-17",
                      remoteEvents);
    }

    // Declared first because the three references below bind to its members. Members are destroyed
    // in reverse order, so the rig outlives the strings and the simulated base.
    ClickerCloudRig rig;
    testcloud::TestCloud &cloud = rig.cloud;
    testcloud::TestCloudClicker &clicker = rig.clicker;
    RecordingToolbarWidget &toolbar = rig.toolbar;
    std::string serverUrl;
    std::string remoteServiceUrl;
    std::string accessToken;
    std::unique_ptr<BaseSim> sim;
};

} // namespace

TEST_F(Gateway, CallbacksAreStoredAndNullUnregisters)
{
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    // Both triggers report before they return, so the counts can be checked without waiting: a
    // null display text is an error, and a one-letter frequency code is answered directly with a
    // result code.
    const struct
    {
        const char *name;
        std::function<void(bool)> registerIt;
        std::function<void()> trigger;
        std::function<size_t()> count;
    } cases[] = {
        {"error", [](bool on) { API_registerError(on ? gatewayLogError : nullptr); },
         [] { API_setDisplay(nullptr, "x"); }, [] { return loggedErrors().size(); }},
        {"frequency", [](bool on) { API_registerFrequencyCallback(on ? gatewayLogFrequency : nullptr); },
         [] { API_checkFrequency("A"); }, [] { return loggedFrequencies().size(); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        g_gatewayLog.clear();
        c.trigger();
        // The count goes 1, 1, 2: the callback from SetUp hears the first trigger, nobody hears
        // the second, and the newly registered one hears the third.
        EXPECT_EQ(c.count(), 1u);
        c.registerIt(false);
        c.trigger();
        EXPECT_EQ(c.count(), 1u);
        c.registerIt(true);
        c.trigger();
        EXPECT_EQ(c.count(), 2u);
    }
    // Closes what the frequency triggers may have left behind, so that the session below starts
    // from a closed gateway.
    API_cleanup();

    // The instructor callback runs on the reader thread; the disconnection
    // that follows the unregistered key press shows that press was routed.
    startSession();
    ASSERT_EQ(base.state(), BaseState::Login);
    g_gatewayLog.clear();
    ASSERT_TRUE(base.pressInstructorKey(kTeacher, InstructorKey::A));
    ASSERT_TRUE(waitUntil([] { return loggedKeys().size() == 1; }));
    API_registerInstructorCallback(nullptr);
    // Pressed while no callback is registered, so it must leave the key log at one entry.
    ASSERT_TRUE(base.pressInstructorKey(kTeacher, InstructorKey::B));
    base.unplug();
    ASSERT_TRUE(waitUntil([] { return loggedFrequencies() == std::vector<int>{1002}; }));
    EXPECT_EQ(loggedKeys().size(), 1u);
}

TEST_F(Gateway, ConnectedAndUsedByAnotherApplication)
{
    EXPECT_FALSE(API_isGatewayConnected());
    EXPECT_FALSE(API_isUSBBaseUsedByAnotherApplication());

    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    // Asked before any session exists: a base that is merely plugged in counts as connected.
    EXPECT_TRUE(API_isGatewayConnected());
    EXPECT_FALSE(API_isUSBBaseUsedByAnotherApplication());
    EXPECT_FALSE(base.received().empty()) << "the probe opened the base";

    {
        LockHolderProcess holder(lockFilePath("quorix_2", base.path()));
        ASSERT_TRUE(holder.locked());
        // The earlier probe did send traffic. Clearing it here makes the emptiness check below
        // speak for the locked probe alone.
        base.clearReceived();
        g_gatewayLog.clear();
        EXPECT_TRUE(API_isUSBBaseUsedByAnotherApplication());
        EXPECT_TRUE(base.received().empty()) << "a locked base is not touched";
        EXPECT_TRUE(errorLogged("GatewayStatus : openStation : code 0 err 11 extra 0"));
    }
    // The holder's destructor has waited for its process to end, so the lock is certainly free by
    // now.
    EXPECT_FALSE(API_isUSBBaseUsedByAnotherApplication());

    startSession();
    ASSERT_EQ(base.state(), BaseState::Login);
    base.clearReceived();
    // The gateway's own open session does not count as another application, and the question is
    // answered without sending anything to the base, so a running class is not disturbed.
    EXPECT_FALSE(API_isUSBBaseUsedByAnotherApplication());
    EXPECT_TRUE(base.received().empty());
    EXPECT_TRUE(API_isGatewayConnected());

    // A lost base is closed; the session ends with it.
    base.unplug();
    // The loss is noticed on the reader thread, so the test has to wait for its report before
    // asking about the connection.
    ASSERT_TRUE(waitUntil([] { return !loggedFrequencies().empty(); }));
    EXPECT_FALSE(API_isGatewayConnected());
    g_gatewayLog.clear();
    startPoll(1, "question-1", false);
    EXPECT_EQ(loggedErrors(), std::vector<std::string>{"API_pollStart : Invalid attempt to start polling"});

    // The same simulated base comes back. It is found again although the old session is over.
    base.plugIn();
    EXPECT_TRUE(API_isGatewayConnected());
}

TEST_F(Gateway, SessionStartOpensTheBaseWithRoomCodeAndLogin)
{
    // clang-format off
    const struct
    {
        BaseKind kind;
        std::vector<uint8_t> firmware;
        // Commands expected in this order during session start: room code or frequency first, then
        // the instructor id, then login. Others may come in between.
        std::vector<std::string> meanings;
        std::string firmwareLine;
        // The generation 1 base has two version pairs and reports the second: 1, 2, 3, 4 gives usb
        // 1.02 and baseband 3.04, and 3.04 is returned. The 2.4 GHz bases have one pair, so 3, 5
        // gives 3.05. The minor number is printed with two digits.
        std::string firmwareVersion;
    } cases[] = {
        {BaseKind::Gen1Hid, {1, 2, 3, 4}, {"frequency CD", "instructor id 12345670", "login start"},
         "Quorix Firmware <900MHZ> : usb [1.02] baseband [3.04]", "3.04"},
        {BaseKind::Ghz24Hid, {3, 5}, {"room code CD", "instructor id 12345670", "base state login"},
         "Quorix Firmware <2.4GHZ> : [3.05]", "3.05"},
        {BaseKind::Ghz24Serial, {3, 5}, {"room code CD", "instructor id 12345670", "base state login"},
         "Quorix Firmware <2.4GHZ> : [3.05]", "3.05"},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        g_gatewayLog.clear();
        BaseSim &base = plugIn(c.kind);
        // Rows with a single version pair pass zeros for the second one.
        base.setFirmware(c.firmware[0], c.firmware[1], c.firmware.size() > 2 ? c.firmware[2] : 0,
                         c.firmware.size() > 3 ? c.firmware[3] : 0);
        // The sentinel text shows that the call really wrote to the buffer.
        char version[32] = "unchanged";
        API_getFirmwareVersion(version, sizeof version);
        EXPECT_STREQ(version, c.firmwareVersion.c_str());
        // Reading the version talks to the base, so that traffic is dropped before the session's
        // own commands are checked.
        base.clearReceived();

        startSession();
        EXPECT_TRUE(inOrder(base.meanings(), c.meanings)) << testing::PrintToString(base.meanings());
        EXPECT_EQ(base.state(), BaseState::Login);
        EXPECT_EQ(base.roomCode(), "CD");
        ASSERT_TRUE(base.instructorId().has_value());
        EXPECT_EQ(base.instructorId()->hex(), "12345670");
        EXPECT_TRUE(errorLogged(c.firmwareLine)) << testing::PrintToString(loggedErrors());

        // A second start during the session changes nothing.
        base.clearReceived();
        // Uses a different room code, so a restart that was wrongly accepted would show up as
        // traffic.
        startSession("12345670", "AB");
        EXPECT_TRUE(base.received().empty());

        // The next row's plugIn destroys this base, so the gateway must have closed it by then.
        API_sessionStop();
        API_cleanup();
    }

    char version[32] = "unchanged";
    // With no base the buffer still gets a text, which callers must not take for a version number.
    sim.reset();
    API_getFirmwareVersion(version, sizeof version);
    EXPECT_STREQ(version, "Base Not Connected");
}

TEST_F(Gateway, InstructorIdTextAtLogin)
{
    // An unreadable id does not stop the login: the base is told to clear its id and students can
    // still log in. Only a well-formed id with a wrong check byte is passed on and refused, which
    // leaves the base idle and one status text in the log.
    const struct
    {
        const char *remoteId;
        const char *meaning; // of the id command before the login
        BaseState state;
        const char *status;
    } cases[] = {
        {"12345670", "instructor id 12345670", BaseState::Login, nullptr},
        // Not four hex pairs: four zero bytes, which the base takes as no id.
        {"1234", "instructor id clear", BaseState::Login, nullptr},
        {"zz345670", "instructor id clear", BaseState::Login, nullptr},
        {"", "instructor id clear", BaseState::Login, nullptr},
        {nullptr, "instructor id clear", BaseState::Login, nullptr},
        // Four pairs with a wrong check byte: the station refuses the login.
        {"12345678", nullptr, BaseState::Idle, "GatewayStatus : enableLogin : code 0 err 1 extra 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.remoteId ? c.remoteId : "null");
        // A fresh base per row, so that neither the id nor the login state of the row before can
        // satisfy this one.
        BaseSim &base = plugIn(BaseKind::Gen1Hid);
        g_gatewayLog.clear();
        startSession(c.remoteId);
        // The refused row has no meaning text, and its commands are not checked.
        if (c.meaning) {
            EXPECT_TRUE(inOrder(base.meanings(), {"frequency CD", c.meaning, "login start"}))
                << testing::PrintToString(base.meanings());
        }
        EXPECT_EQ(base.state(), c.state);
        if (c.status) {
            EXPECT_TRUE(errorLogged(c.status)) << testing::PrintToString(loggedErrors());
        }
        API_sessionStop();
        API_cleanup();
    }
}

TEST_F(Gateway, SessionStartIgnoresOtherTypesAndStartsAnUploaderWithoutBase)
{
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    // The base is plugged in, so the empty traffic shows that these types are turned away before
    // the base is opened.
    for (int type : {0, 4}) {
        API_sessionStart(type, "s", "o", "CD", serverUrl.c_str(), "", "", "", "", "", true, true);
        EXPECT_TRUE(base.received().empty());
    }
    startPoll(1, "question-1", false);
    // The exact list also shows that the ignored session starts reported nothing themselves.
    EXPECT_EQ(loggedErrors(), std::vector<std::string>{"API_pollStart : Invalid attempt to start polling"});

    sim.reset();
    g_gatewayLog.clear();
    startSession();
    startPoll(1, "question-1", false);
    // Starting a session without a base is not reported as an error; only the poll is refused. The
    // uploader started here is ended by TearDown.
    EXPECT_EQ(loggedErrors(), std::vector<std::string>{"API_pollStart : Invalid attempt to start polling"});
}

TEST_F(Gateway, PollStartSetsTheBaseModeByQuestionType)
{
    // Question types 0 and 1 use voting mode 0, type 2 uses mode 1, and types 3 and 4 use mode 2.
    // Types 5 to 9 take no votes, so the base stays in login. On the 2.4 GHz base type 2 is
    // refused by the station, which leaves the base in login and logs a status.
    const struct
    {
        BaseKind kind;
        unsigned short questionType;
        BaseState state;
        // A value of -1 means that the base is not voting and the mode is not checked.
        int votingMode;
        const char *status;
    } cases[] = {
        {BaseKind::Gen1Hid, 0, BaseState::Voting, 0, nullptr},
        {BaseKind::Gen1Hid, 1, BaseState::Voting, 0, nullptr},
        {BaseKind::Gen1Hid, 2, BaseState::Voting, 1, nullptr},
        {BaseKind::Gen1Hid, 3, BaseState::Voting, 2, nullptr},
        {BaseKind::Gen1Hid, 4, BaseState::Voting, 2, nullptr},
        {BaseKind::Gen1Hid, 5, BaseState::Login, -1, nullptr},
        {BaseKind::Gen1Hid, 6, BaseState::Login, -1, nullptr},
        {BaseKind::Gen1Hid, 7, BaseState::Login, -1, nullptr},
        {BaseKind::Gen1Hid, 8, BaseState::Login, -1, nullptr},
        {BaseKind::Gen1Hid, 9, BaseState::Login, -1, nullptr},
        {BaseKind::Ghz24Hid, 1, BaseState::Voting, 0, nullptr},
        {BaseKind::Ghz24Hid, 2, BaseState::Login, -1, "GatewayStatus : enableVoting : code 0 err 1 extra 0"},
    };
    BaseKind current = BaseKind::Ghz24Serial;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.kind) << " type " << c.questionType);
        // Neighbouring rows of the same base kind share one session, so each poll also has to work
        // after the one before it. A new session is opened only when the kind changes or no base
        // exists yet.
        if (!sim || current != c.kind) {
            API_sessionStop();
            API_cleanup(); // forget the other base
            plugIn(c.kind);
            current = c.kind;
            startSession();
        }
        g_gatewayLog.clear();
        startPoll(c.questionType, "question-1", false);
        EXPECT_EQ(sim->state(), c.state);
        if (c.votingMode >= 0) {
            EXPECT_EQ(sim->votingMode(), c.votingMode);
        }
        EXPECT_EQ(loggedErrors(), c.status ? std::vector<std::string>{c.status} : std::vector<std::string>{});

        API_pollStop();
        // Stopping returns the base to login, and also leaves it there when the question type
        // never started a vote.
        EXPECT_EQ(sim->state(), BaseState::Login);
    }

    // Target and formula polls leave a running vote.
    startPoll(1, "question-1", false);
    ASSERT_EQ(sim->state(), BaseState::Voting);
    // Started without stopping the vote first: a type that takes no votes must itself end the
    // running one, or students could go on voting on the old question.
    startPoll(5, "question-2", false);
    EXPECT_EQ(sim->state(), BaseState::Login);
}

TEST_F(Gateway, StudentAnswersReachTheCloudTaggedWithTheQuestion)
{
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    startSession();

    // Multiple choice through the remote-events service.
    startPoll(1, "question-1", true);
    ASSERT_EQ(base.state(), BaseState::Voting);
    ASSERT_TRUE(base.vote(kStudent1, "B"));
    ASSERT_TRUE(waitUntil([&] { return !clicker.remoteBatches().empty(); }));
    {
        // The first batch is this vote's, since nothing has been posted before it in this test.
        const auto batch = QJsonDocument::fromJson(QByteArray::fromStdString(clicker.remoteBatches().front().body));
        EXPECT_EQ(batch["courseId"].toString(), "course-1");
        EXPECT_EQ(batch["attendanceId"].toString(), "attendance-1");
        const QJsonArray events = batch["remoteEvents"].toArray();
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events[0]["questionId"].toString(), "question-1");
        EXPECT_EQ(events[0]["remoteIdentifier"].toString(), QString::fromStdString(kStudent1.hex()));
        EXPECT_EQ(events[0]["value"].toString(), "B");
    }
    // A multiple-choice batch also reaches the toolbar as local clicker votes.
    EXPECT_TRUE(toolbar.waitForCalls("addAnswerEventIntoQueue", 1, kWaitMs));
    API_pollStop();

    // A numeric poll through the older text body: the answer carries the
    // question type it was queued under.
    startPoll(2, "question-2", false);
    ASSERT_EQ(base.state(), BaseState::Voting);
    ASSERT_TRUE(base.vote(kStudent2, "12.5"));
    // This poll was started with the flag off, so its answer shows up among the uploads and not
    // among the batches.
    ASSERT_TRUE(waitUntil([&] { return !clicker.uploads().empty(); }));
    const std::string body = clicker.uploads().front().body;
    EXPECT_NE(body.find("\"sessionId\": \"session-17\""), std::string::npos) << body;
    // The vote itself carries no question; its id and type come from the poll that was running
    // when it was queued.
    EXPECT_NE(body.find("\"questionId\": \"question-2\", \"questionTypeId\": \"2\""), std::string::npos) << body;
    EXPECT_NE(body.find("{\"label\":\"student_vote_string.vote_string\",\"value\":\"12.5\"}"), std::string::npos)
        << body;
    EXPECT_NE(body.find(kStudent2.hex()), std::string::npos) << body;
    API_pollStop();

    // A quiz answer gets the question id of its number from the quiz map.
    QMap<int, QString> quizMap{{1, "quiz-q-1"}, {2, "quiz-q-2"}};
    // Drops the batch of the first poll, so that front() below is the quiz answer.
    clicker.clear();
    API_quizStart(0, "course-1", "meeting-1", "activity-1", "attendance-1", 3, 2, "session-17", &quizMap, true);
    ASSERT_EQ(base.state(), BaseState::Quizzing);
    EXPECT_EQ(base.quizQuestionCount(), 2);
    // Answers question number 2, which the quiz map turns into quiz-q-2.
    ASSERT_TRUE(base.quizAnswer(kStudent1, 2, "C"));
    ASSERT_TRUE(waitUntil([&] { return !clicker.remoteBatches().empty(); }));
    const auto quizBatch = QJsonDocument::fromJson(QByteArray::fromStdString(clicker.remoteBatches().front().body));
    const QJsonArray quizEvents = quizBatch["remoteEvents"].toArray();
    ASSERT_EQ(quizEvents.size(), 1);
    EXPECT_EQ(quizEvents[0]["questionId"].toString(), "quiz-q-2");
    EXPECT_EQ(quizEvents[0]["value"].toString(), "C");
    API_quizStop();
    EXPECT_EQ(base.state(), BaseState::Login);
}

// The class learns its attendance after the question started (the live
// channel came up late, say): votes cast before, still waiting in an outage,
// and votes cast after carry it.
TEST_F(Gateway, VotesOfAQuestionStartedBeforeTheAttendanceWasKnownCarryItOnceKnown)
{
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    startSession();
    const std::string batchPath = testcloud::TestCloudClicker::REMOTE_BATCH_POST;
    // The refused post makes the uploader keep the vote and try again, which is what lets a later
    // attendance still reach it.
    cloud.setFault("POST", batchPath, testcloud::TestCloudFault::withStatus(503));
    // A post the cloud turned away that carries `value` and `attendance`.
    const auto triedWith = [&](const char *value, const char *attendance) {
        // Looks at the raw requests because refused posts do not show up among the accepted
        // batches. The waiting time is four times the usual one to leave room for retries.
        return waitUntil(
            [&] {
                for (const auto &request : cloud.requests("POST", batchPath)) {
                    const auto body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body));
                    for (const QJsonValue &e : body["remoteEvents"].toArray()) {
                        if (e["value"].toString() == QLatin1String(value)
                            && body["attendanceId"].toString() == QLatin1String(attendance))
                            return true;
                    }
                }
                return false;
            },
            4 * kWaitMs);
    };
    API_pollStart("course-1", "meeting-1", "activity-1", "", "question-1", 1, "session-17", true);
    ASSERT_EQ(base.state(), BaseState::Voting);
    ASSERT_TRUE(base.vote(kStudent1, "B"));
    // Proves that the vote was already tried with an empty attendance, so the later id has to
    // replace a value and not just fill in a vote that was never sent.
    ASSERT_TRUE(triedWith("B", ""));

    API_setAttendanceId("attendance-late");
    ASSERT_TRUE(base.vote(kStudent2, "C"));
    ASSERT_TRUE(triedWith("B", "attendance-late")) << "the held vote is not posted with the attendance";
    // From here on the cloud accepts the posts, and the held count falls to zero once both votes
    // are delivered.
    cloud.clearScripts("POST", batchPath);
    ASSERT_TRUE(waitUntil([&] { return API_heldVoteCount() == 0; }, 4 * kWaitMs));

    // Keyed by vote value, so the result is the same whether the two votes arrive in one batch or
    // in two, and in either order.
    std::map<std::string, std::string> attendanceOf; // value -> attendance
    for (const auto &batch : clicker.remoteBatches()) {
        const auto body = QJsonDocument::fromJson(QByteArray::fromStdString(batch.body));
        for (const QJsonValue &e : body["remoteEvents"].toArray())
            attendanceOf[e["value"].toString().toStdString()] = body["attendanceId"].toString().toStdString();
    }
    EXPECT_EQ(attendanceOf, (std::map<std::string, std::string>{{"B", "attendance-late"}, {"C", "attendance-late"}}));
}

// The class asks the cloud for its attendance as the question starts: a
// vote cast meanwhile waits for the answer and goes with what it gave; it
// goes at once when the session stops, and an answer that never comes holds
// it for a bound only.
TEST_F(Gateway, AVoteCastWhileTheAttendanceIsAskedForGoesWithTheAnswer)
{
    // One entry per accepted batch. Comparing the list with a single id also checks that the vote
    // was not posted twice.
    const auto uploadedAttendances = [&] {
        std::vector<std::string> ids;
        for (const auto &batch : clicker.remoteBatches())
            ids.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(batch.body))["attendanceId"]
                              .toString()
                              .toStdString());
        return ids;
    };
    const struct
    {
        const char *name;
        std::function<void()> answer; // null: none comes
        const char *attendance;
    } cases[] = {
        {"the attendance given",
         [] {
             // The id is set before the asking ends. The other way round the waiting vote could
             // leave between the two calls with an empty attendance.
             API_setAttendanceId("attendance-asked");
             API_setAttendanceAsked(false);
         },
         "attendance-asked"},
        {"no attendance open", [] { API_setAttendanceAsked(false); }, ""},
        {"the session stopped", [] { API_sessionStop(); }, ""},
        {"no answer", nullptr, ""},
    };
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clicker.clear();
        startSession();
        API_pollStart("course-1", "meeting-1", "activity-1", "", "question-1", 1, "session-17", true);
        // Must come before the vote is cast; a vote taken while nothing is being asked would be
        // posted right away without an attendance.
        API_setAttendanceAsked(true);
        ASSERT_TRUE(base.vote(kStudent1, "B"));
        // Taken from the station's queue by the uploader, which keeps it.
        ASSERT_TRUE(waitUntil([] { return VoteHandler::heldInAllUploaders() == 1; }));
        if (c.answer)
            c.answer();
        // With an answer, sooner than the bound would let it go.
        ASSERT_TRUE(waitUntil([&] { return !clicker.remoteBatches().empty(); },
                              c.answer ? VoteHandler::ATTENDANCE_WAIT_MS / 2 : 4 * kWaitMs));
        EXPECT_EQ(uploadedAttendances(), std::vector<std::string>{c.attendance});
        // In the row where the session is stopped as the answer, this is a second stop, which must
        // do no harm.
        API_sessionStop();
    }
}

// The answer comes while the uploader posts a batch ahead of the vote in the
// same round (a vote of the class's earlier meeting, held through an
// outage): the vote goes with that answer, never without one.
TEST_F(Gateway, AnAttendanceAnsweredWhileABatchAheadIsPostedGoesWithTheVoteBehindIt)
{
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    startSession();
    const std::string batchPath = testcloud::TestCloudClicker::REMOTE_BATCH_POST;
    cloud.setFault("POST", batchPath, testcloud::TestCloudFault::withStatus(503));
    // A different meeting from the one below, with an empty attendance, so its vote is posted in a
    // batch of its own.
    API_pollStart("course-1", "meeting-0", "activity-0", "", "question-0", 1, "session-17", true);
    ASSERT_TRUE(base.vote(kStudent1, "A"));
    // Waits for the first refused post, which makes sure that vote A is held by the uploader
    // before the next poll starts.
    ASSERT_TRUE(waitUntil([&] { return !cloud.requests("POST", batchPath).empty(); }));

    API_pollStart("course-1", "meeting-1", "activity-1", "", "question-1", 1, "session-17", true);
    API_setAttendanceAsked(true);
    ASSERT_TRUE(base.vote(kStudent2, "B"));
    // Collected behind the vote the cloud turns away.
    ASSERT_TRUE(waitUntil([] { return VoteHandler::heldInAllUploaders() == 2; }, 4 * kWaitMs));

    // The cloud takes the vote ahead and answers once the attendance is given.
    // Shared with the cloud's thread, which still asks it for the posts of
    // the tear-down, after this body has returned.
    const auto answered = std::make_shared<std::atomic<bool>>(false);
    // Replaces the 503: the post is now accepted, but its reply is held back until the flag is
    // set, which stops the uploader in the middle of its round.
    cloud.setFault("POST", batchPath, testcloud::TestCloudFault().until([answered] { return answered->load(); }));
    // The batch is recorded although its reply is still outstanding, so the uploader is now
    // waiting on the post of A.
    ASSERT_TRUE(waitUntil([&] { return !clicker.remoteBatches().empty(); }, 4 * kWaitMs));
    // The attendance is given while that post is still open, and the reply is released only
    // afterwards. B therefore follows in a round that began before the answer was known, which is
    // the case under test.
    API_setAttendanceId("attendance-asked");
    API_setAttendanceAsked(false);
    answered->store(true);
    ASSERT_TRUE(waitUntil([] { return API_heldVoteCount() == 0; }));

    std::vector<std::pair<std::string, std::string>> posted; // value, attendance
    for (const auto &batch : clicker.remoteBatches()) {
        const auto body = QJsonDocument::fromJson(QByteArray::fromStdString(batch.body));
        for (const QJsonValue &e : body["remoteEvents"].toArray())
            posted.emplace_back(e["value"].toString().toStdString(), body["attendanceId"].toString().toStdString());
    }
    // The list keeps the order of posting. A belongs to the earlier meeting and keeps its empty
    // attendance; the id given for the later meeting must not leak into it.
    EXPECT_EQ(posted, (std::vector<std::pair<std::string, std::string>>{{"A", ""}, {"B", "attendance-asked"}}));
}

TEST_F(Gateway, SessionAfterAFrequencyCheckGetsTheAnswers)
{
    // The check leaves the station open without an uploader behind it.
    BaseSim &base = plugIn(BaseKind::Ghz24Hid);
    API_checkFrequency("CD");
    ASSERT_TRUE(waitUntil([] { return !loggedFrequencies().empty(); }));
    // A result of 1000 means a clear channel. The check must have finished before the session
    // starts.
    ASSERT_EQ(loggedFrequencies(), std::vector<int>{1000});

    startSession();
    startPoll(1, "question-1", true);
    ASSERT_EQ(base.state(), BaseState::Voting);
    ASSERT_TRUE(base.vote(kStudent1, "A"));
    // The vote arrives only if the session start connected its uploader to the station that the
    // check had already opened.
    ASSERT_TRUE(waitUntil([&] { return !clicker.remoteBatches().empty(); }));
    const auto batch = QJsonDocument::fromJson(QByteArray::fromStdString(clicker.remoteBatches().front().body));
    ASSERT_EQ(batch["remoteEvents"].toArray().size(), 1);
    EXPECT_EQ(batch["remoteEvents"][0]["value"].toString(), "A");
}

TEST_F(Gateway, InstructorKeysReachTheInstructorCallbackWithTheirNames)
{
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    startSession();
    const struct
    {
        // Codes are not in key order, so each is spelled out: A is 0 and B is 11. Key F has no
        // name and is dropped; its code of 0 is never compared.
        InstructorKey key;
        int code;
        const char *name; // null: dropped
    } cases[] = {
        {InstructorKey::A, 0, "A"},
        {InstructorKey::B, 11, "B"},
        {InstructorKey::C, 8, "C"},
        {InstructorKey::D, 2, "D"},
        {InstructorKey::E, 14, "E"},
        {InstructorKey::F, 0, nullptr},
        {InstructorKey::ArrowLeft, 123, "ARROW_LEFT"},
        {InstructorKey::ArrowRight, 124, "ARROW_RIGHT"},
        {InstructorKey::ArrowUp, 126, "ARROW_UP"},
        {InstructorKey::ArrowDown, 125, "ARROW_DOWN"},
        {InstructorKey::PresentationPrev, 121, "PRESENTATION_PREV"},
        {InstructorKey::PresentationNext, 116, "PRESENTATION_NEXT"},
    };
    std::vector<std::pair<int, QString>> expected;
    for (const auto &c : cases) {
        ASSERT_TRUE(base.pressInstructorKey(kTeacher, c.key));
        if (c.name)
            expected.emplace_back(c.code, QString::fromLatin1(c.name));
    }
    // Waits for at least the expected number, and the comparison then rejects extras. F is pressed
    // between E and the arrow keys, so a report for it would appear in the middle of the list.
    ASSERT_TRUE(waitUntil([&] { return loggedKeys().size() >= expected.size(); }));
    EXPECT_EQ(loggedKeys(), expected);
}

TEST_F(Gateway, FrequencyCheckResults)
{
    // Results: 1000 clear, 1001 busy, 1002 no usable check (a code of one letter or no base), 1003
    // base not idle because a session is open, 1004 refused by the base. Only the refusal also
    // logs a status text.
    const struct
    {
        const char *name;
        bool base;
        // Runs after the base is plugged in. It is null in the row without a base, where it is not
        // called.
        std::function<void(BaseSim &)> script;
        const char *code;
        int result;
        const char *status;
    } cases[] = {
        {"clear", true, [](BaseSim &) {}, "AB", 1000, nullptr},
        {"busy", true, [](BaseSim &b) { b.setChannelBusy(true); }, "AB", 1001, nullptr},
        {"one letter", true, [](BaseSim &) {}, "A", 1002, nullptr},
        {"no base", false, nullptr, "AB", 1002, nullptr},
        {"not idle", true, [this](BaseSim &) { startSession(); }, "BC", 1003, nullptr},
        {"refused", true, [](BaseSim &b) { b.setReply(0x2A, basesim::Reply::Nak); }, "AB", 1004,
         "GatewayStatus : API_checkFrequency : code 0 err 7 extra 0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the base of the previous row, so that the row without a base really has none.
        sim.reset();
        if (c.base)
            c.script(plugIn(BaseKind::Gen1Hid));
        g_gatewayLog.clear();
        API_checkFrequency(c.code);
        // A real check is answered later from the station's reader thread, so even the immediate
        // results are waited for in the same way.
        ASSERT_TRUE(waitUntil([] { return !loggedFrequencies().empty(); }));
        EXPECT_EQ(loggedFrequencies(), std::vector<int>{c.result});
        if (c.status) {
            EXPECT_TRUE(errorLogged(c.status)) << testing::PrintToString(loggedErrors());
        }
        // Only in these two results did the base carry out the listening; the command check uses
        // the code AB that both rows pass.
        if (c.result == 1000 || c.result == 1001) {
            EXPECT_TRUE(inOrder(sim->meanings(), {"listen AB 5"})) << testing::PrintToString(sim->meanings());
        }
        // Also ends the session that the "not idle" row opened in its script.
        API_sessionStop();
        API_cleanup();
    }

    // The 2.4 GHz base over its serial port.
    BaseSim &base = plugIn(BaseKind::Ghz24Serial);
    base.setChannelBusy(true);
    g_gatewayLog.clear();
    API_checkFrequency("DA");
    ASSERT_TRUE(waitUntil([] { return !loggedFrequencies().empty(); }));
    EXPECT_EQ(loggedFrequencies(), std::vector<int>{1001});
    EXPECT_TRUE(inOrder(base.meanings(), {"listen DA"}));
}

TEST_F(Gateway, UnplugDuringSessionSends1002)
{
    BaseSim &base = plugIn(BaseKind::Ghz24Hid);
    startSession();
    startPoll(1, "question-1", false);
    ASSERT_EQ(base.state(), BaseState::Voting);
    // Clears the log after voting has begun, so the single 1002 below can only come from the
    // unplugging.
    g_gatewayLog.clear();
    base.unplug();
    ASSERT_TRUE(waitUntil([] { return !loggedFrequencies().empty(); }));
    EXPECT_EQ(loggedFrequencies(), std::vector<int>{1002});
}

TEST_F(Gateway, DisplayLinesOnTheBase)
{
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    startSession();
    startPoll(1, "question-1", false);

    // The same numbers as in the display text test, here followed through to the base itself.
    API_pollingUpdateDisplayMultipleChoice(7, "01:05", 5, 42, 0, 120, 99);
    EXPECT_EQ(base.displayLine(1), "7      NUM 01:05");
    EXPECT_EQ(rtrim(base.displayLine(2)), "  5 42  0+99 99");

    API_pollStop();
    EXPECT_EQ(base.displayLine(1), "7      NUM --:--");
    char shown[64] = "";
    API_getDisplay(shown, sizeof shown);
    const std::string display(shown);
    // API_getDisplay returns both lines in one text with a newline between them.
    ASSERT_NE(display.find('\n'), std::string::npos) << display;
    EXPECT_EQ(display.substr(0, display.find('\n')), "7      NUM --:--");
    EXPECT_EQ(rtrim(display.substr(display.find('\n') + 1)), "  5 42  0+99 99");

    QMap<int, QString> quizMap{{1, "quiz-q-1"}};
    // The same display call gives "Ready to Start" before the quiz is started and "In Progress"
    // after, so the text follows the gateway's state and not the arguments.
    API_quizzingUpdateDisplay(0, 0, "00:00");
    EXPECT_EQ(base.displayLine(1), " Ready to Start ");
    API_quizStart(0, "course-1", "meeting-1", "activity-1", "attendance-1", 3, 5, "session-17", &quizMap, true);
    API_quizzingUpdateDisplay(0, 0, "00:01");
    EXPECT_EQ(rtrim(base.displayLine(1)), "  In Progress");
    API_quizStop();
    EXPECT_EQ(base.displayLine(1), " Session Ended  ");

    API_setWelcomeMessage("HELLO");
    EXPECT_EQ(rtrim(base.welcome()), "HELLO");

    // Session stop: idle lines, then the base is closed.
    API_sessionStop();
    // The idle lines can be read only because they are written before the base is closed; after
    // closing, nothing could reach it any more.
    EXPECT_EQ(base.displayLine(1), "QuorixBox System");
    EXPECT_EQ(base.displayLine(2), "    USB Base    ");
    EXPECT_EQ(base.meanings().back(), "poll stop");
    g_gatewayLog.clear();
    startPoll(1, "question-1", false);
    // The stop has ended the session, so a poll is refused just as if none had been started.
    EXPECT_EQ(loggedErrors(), std::vector<std::string>{"API_pollStart : Invalid attempt to start polling"});
}

TEST_F(Gateway, SetFrequencyLeavesLoginAndWritesTheRoomCode)
{
    BaseSim &base = plugIn(BaseKind::Ghz24Hid);
    startSession();
    ASSERT_EQ(base.state(), BaseState::Login);
    g_gatewayLog.clear();
    // The base must leave login before the new room code can be written. A caller who wants
    // students to log in again has to start login separately.
    API_setFrequency("BA");
    EXPECT_EQ(base.roomCode(), "BA");
    EXPECT_EQ(base.state(), BaseState::Idle) << "login is not re-entered";

    char code[8] = "";
    API_getFrequency(code, sizeof code);
    EXPECT_STREQ(code, "BA");
    // Room for one character and the terminator: the code is cut to "B" and still ends properly.
    char cut[2] = "";
    API_getFrequency(cut, sizeof cut);
    EXPECT_STREQ(cut, "B");

    // Codes that are not two letters long are ignored without a report, unlike a null code, which
    // is reported as an invalid parameter.
    API_setFrequency("ABC");
    API_setFrequency("A");
    EXPECT_EQ(base.roomCode(), "BA");
    EXPECT_TRUE(loggedErrors().empty()) << testing::PrintToString(loggedErrors());
}

TEST_F(Gateway, InvalidParametersAreReportedAsTexts)
{
    // No session is running here. The null question id and the zero question count still get their
    // own texts, so parameters are checked before the session state is.
    const struct
    {
        std::function<void()> call;
        const char *text;
    } cases[] = {
        {[&] { API_sessionStart(2, nullptr, "o", "CD", "u", "", "", "", "", "", true, true); },
         "API_sessionStart : Invalid Parameter"},
        {[&] { API_sessionStart(2, "s", nullptr, "CD", "u", "", "", "", "", "", true, true); },
         "API_sessionStart : Invalid Parameter"},
        {[&] { API_sessionStart(2, "s", "o", nullptr, "u", "", "", "", "", "", true, true); },
         "API_sessionStart : Invalid Parameter"},
        {[&] { API_sessionStart(2, "s", "o", "CD", nullptr, "", "", "", "", "", true, true); },
         "API_sessionStart : Invalid Parameter"},
        {[] { API_pollStart("c", "m", "a", "t", nullptr, 1, "s", false); }, "API_pollStart : Invalid Parameter"},
        {[] { API_pollStart("c", "m", "a", "t", "q", 1, "s", false); },
         "API_pollStart : Invalid attempt to start polling"},
        {[] { API_quizStart(0, "c", "m", "a", "t", 1, 0, "s", nullptr, false); },
         "API_quizStart : Invalid Parameter - numQuestions"},
        {[] { API_quizStart(0, "c", "m", "a", "t", 1, 3, "s", nullptr, false); },
         "API_quizStart : Invalid attempt to start quizzing"},
        {[] { API_setFrequency(nullptr); }, "API_setFrequency : Invalid Parameter"},
        {[] { API_getFrequency(nullptr, 8); }, "API_getFrequency : Invalid Parameter"},
        {[] { API_checkFrequency(nullptr); }, "API_checkFrequency : Invalid Parameter"},
        {[] { API_setDisplay(nullptr, "x"); }, "API_setDisplay : Invalid Parameter"},
        {[] { API_setDisplay("x", nullptr); }, "API_setDisplay : Invalid Parameter"},
        {[] { API_getDisplay(nullptr, 8); }, "API_getDisplay : Invalid Parameter"},
        {[] { API_setWelcomeMessage(nullptr); }, "API_setWelcomeMessage : Invalid Parameter"},
        {[] { API_getFirmwareVersion(nullptr, 8); }, "API_getFirmwareVersion : Invalid Parameter"},
    };
    // Plugged in on purpose: only with a base present does the empty traffic below prove that the
    // refused calls never reached it.
    BaseSim &base = plugIn(BaseKind::Gen1Hid);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        g_gatewayLog.clear();
        c.call();
        // Exactly one report per call, so a call that went on after its check and failed again
        // would be noticed.
        EXPECT_EQ(loggedErrors(), std::vector<std::string>{c.text});
    }
    EXPECT_TRUE(base.received().empty());
    // A null frequency code is only reported as text, while a one-letter code is answered with the
    // result 1002.
    EXPECT_TRUE(loggedFrequencies().empty());
}

// ---- The station callback on its own -----------------------------------------

namespace {

// Takes a plain integer so that tests can pass types the station does not define, such as 77. The
// braces zero the whole record, so fields a test does not set read as zero.
QuorixEventData gatewayTestEvent(int32_t type)
{
    QuorixEventData event{};
    event.event_type = type;
    event.timestamp = 1700000000000;
    return event;
}

} // namespace

TEST_F(Gateway, StationCallbackRoutesStudentEventsByMode)
{
    // Built directly and handed to the callback as its context, without a session or a base. It is
    // destroyed when the body ends, before TearDown waits for the uploaders to finish.
    VoteHandler uploader(2, "s", "o", serverUrl.c_str(), remoteServiceUrl.c_str(), "", nullptr, "", "", true, true);
    const struct
    {
        // Single key presses are dropped only while a mode is active with question type 2 or 3,
        // where the finished answer arrives as a vote string. With type 1 the key is the vote, and
        // with no mode active it belongs to the login, so both are queued.
        bool modeActive;
        uint16_t questionType;
        int32_t eventType;
        bool queued;
    } cases[] = {
        {true, 2, QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY, false},
        {true, 2, QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING, true},
        {true, 3, QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY, false},
        {true, 1, QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY, true},
        {true, 1, QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING, true},
        {false, 2, QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY, true}, // login key presses
        {false, 0, QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING, true},
        {true, 1, QUORIX_EVENT_TYPE_PACKET_LOSS_DETECTED, false},
        {true, 1, QUORIX_EVENT_TYPE_VOTE_LOSS_DETECTED, false},
        {true, 1, QUORIX_EVENT_TYPE_NULL, false},
        {true, 1, 77, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.modeActive << " " << c.questionType << " " << c.eventType);
        // Set directly because no poll is started here; the callback reads these two globals to
        // decide.
        g_modeActive = c.modeActive;
        g_questionType = c.questionType;
        const int before = uploader.queuedCount();
        const QuorixEventData event = gatewayTestEvent(c.eventType);
        stationCallback(&uploader, nullptr, &event);
        stationCallback(nullptr, nullptr, &event); // no session: dropped
        // Compares with the count taken just before, so each row stands alone. The call without an
        // uploader must add nothing.
        EXPECT_EQ(uploader.queuedCount(), before + (c.queued ? 1 : 0));
    }
    // A null event is ignored too, even with an uploader present.
    stationCallback(&uploader, nullptr, nullptr);
    // These globals outlive the test and would change how later tests route their events.
    g_modeActive = false;
    g_questionType = 0;
    // Loss, null and unknown events are dropped silently: they are neither queued nor reported.
    EXPECT_TRUE(loggedErrors().empty());
    EXPECT_TRUE(loggedFrequencies().empty());
}

TEST_F(Gateway, StationCallbackErrorTextsFrequencyCodesAndKeys)
{
    const struct
    {
        int32_t errorType;
        std::vector<uint8_t> data;
        uint32_t length;
        // The text is a name followed by the data in base64: the bytes of "hi" give aGk=, and FF
        // FE FD gives //79. Type 0 has no name, so its text is the base64 alone, and unknown types
        // are shown with their number.
        std::string text;
    } errors[] = {
        {0, {}, 0, ""},
        {1, {'h', 'i'}, 2, "QUORIX_EVENT_DATA_ERROR_PKT_CMD_UNKNOWN: aGk="},
        {2, {0x01}, 1, "QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_DUPLICATE(do nothing (drop the packet)): AQ=="},
        {3, {}, 0, "QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_MALFORMED: "},
        {4, {}, 0, "QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_TIMEOUT: "},
        {5, {}, 0, "QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_OVERFLOW: "},
        {6, {0xFF, 0xFE, 0xFD}, 3, "QUORIX_EVENT_DATA_ERROR_PKT_FRAMING_MALFORMED: //79"},
        {9, {0x01, 0xFF}, 2, "QUORIX_EVENT_DATA_ERROR_UNKNOWN: '9': Af8="},
        {-1, {}, 0, "QUORIX_EVENT_DATA_ERROR_UNKNOWN: '-1': "},
    };
    std::vector<std::string> expected;
    for (const auto &e : errors) {
        QuorixEventData event = gatewayTestEvent(QUORIX_EVENT_TYPE_ERROR);
        event.data.error.error_type = e.errorType;
        std::copy(e.data.begin(), e.data.end(), event.data.error.error_data);
        event.data.error.error_data_len = e.length;
        // Errors, frequency results and instructor keys need no uploader, so a null context must
        // not stop them from being reported.
        stationCallback(nullptr, nullptr, &event);
        expected.push_back(e.text);
    }
    // A length beyond the record reads no further than the record.
    QuorixEventData oversized = gatewayTestEvent(QUORIX_EVENT_TYPE_ERROR);
    oversized.data.error.error_type = 0;
    // Far more than the record holds. The expected text is the base64 of exactly
    // QUORIX_EVENT_ERROR_DATA_BYTES zeros, so the length is capped at the size of the array.
    oversized.data.error.error_data_len = 100000;
    stationCallback(nullptr, nullptr, &oversized);
    expected.push_back(QByteArray(QUORIX_EVENT_ERROR_DATA_BYTES, '\0').toBase64().toStdString());
    EXPECT_EQ(loggedErrors(), expected);

    QuorixEventData clear = gatewayTestEvent(QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT);
    clear.data.freq_check_result.freq_is_clear = 1;
    // Left at zero, freq_is_clear means busy, which gives 1001.
    QuorixEventData busy = gatewayTestEvent(QUORIX_EVENT_TYPE_FREQ_CHECK_RESULT);
    const QuorixEventData lost = gatewayTestEvent(QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED);
    for (const QuorixEventData *event : std::vector<const QuorixEventData *>{&clear, &busy, &lost})
        stationCallback(nullptr, nullptr, event);
    EXPECT_EQ(loggedFrequencies(), (std::vector<int>{1000, 1001, 1002}));

    // Of these five key numbers just one is reported, as C with code 8; the others are dropped
    // without an error.
    for (int32_t key : {0, 6, 128, 135, 3}) {
        QuorixEventData event = gatewayTestEvent(QUORIX_EVENT_TYPE_INSTRUCTOR_VIRT_KEY);
        event.data.instructor_virt_key.virt_key = key;
        stationCallback(nullptr, nullptr, &event);
    }
    EXPECT_EQ(loggedKeys(), (std::vector<std::pair<int, QString>>{{8, "C"}}));
}
