#pragma once
// Inside of the simulated base: the protocol state, the timed queue of what
// the base sends, its pty (serial) or HID endpoint, and the worker thread.

#include "support/basesim/BaseSim.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace basesim {

// The base side of a simulated HID device: reports for the driver to read,
// and where the driver's writes go. Shared with the device objects the
// driver holds, so it outlives the sim if the driver keeps a device open.
struct SimHidEndpoint
{
    std::mutex mutex;
    std::condition_variable arrived;
    std::deque<std::vector<uint8_t>> input;
    bool lost = false;

    std::mutex sinkMutex;
    std::function<void(const std::vector<uint8_t> &report)> sink; // cleared when the sim goes

    void push(std::vector<uint8_t> report);
    void markLost();
};

struct BaseSim::Impl
{
    using Clock = std::chrono::steady_clock;

    explicit Impl(BaseKind kind);
    ~Impl();

    void start();    // worker thread
    void shutdown(); // stops the worker, hangs up, detaches the endpoint

    bool isHid() const { return kind != BaseKind::Ghz24Serial; }
    bool isGen1() const { return kind == BaseKind::Gen1Hid; }
    uint16_t productId() const;

    // Link
    bool openPtyLocked();
    void hangUpLocked(); // unplug: caller holds the mutex
    void newEndpointLocked();
    void workerLoop();
    void feedSerialLocked(const uint8_t *data, size_t length);

    // Protocol
    void onHidReport(const std::vector<uint8_t> &report); // driver's thread
    void handleGen1Locked(const std::vector<uint8_t> &report);
    void handle24Locked(const std::vector<uint8_t> &unit);
    void recordLocked(uint8_t command, std::vector<uint8_t> bytes, std::string meaning);
    // Applies the scripted reply for the command (NAK with `nak`); true when
    // the base goes on to do the command.
    bool scriptedLocked(uint8_t command, std::vector<uint8_t> nak);
    static std::vector<uint8_t> gen1Report(const std::vector<uint8_t> &afterRequestByte);
    void replyLocked(std::vector<uint8_t> unitOrReport); // after the reply delay
    void sendLocked(std::vector<uint8_t> unitOrReport, Clock::time_point due);
    std::vector<uint8_t> wireBytes(const std::vector<uint8_t> &unitOrReport) const;
    void gen1VoteReportLocked(std::vector<uint8_t> record);
    std::vector<uint8_t> gen1RecordLocked(uint8_t type, RemoteId remote, const std::vector<uint8_t> &payload);
    bool gen1VoteLocked(RemoteId remote, const std::string &answer);
    bool gen1QuizLocked(RemoteId remote, int questionNumber, const std::string &answer, int quizId);
    void ghz24VoteLocked(RemoteId remote, char letter);
    void resetBaseLocked();
    BaseState stateLocked() const;

    const BaseKind kind;
    const int serial; // number of this sim in the process
    mutable std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable hungUp;

    // Link
    std::thread worker;
    bool stopping = false;
    bool installed = false;
    bool plugged = true;
    bool unplugRequested = false;
    int masterFd = -1;
    int slaveFd = -1; // held so the master never reads EIO while the driver has the port closed
    std::string ptyPath;
    std::string hidPath;
    std::shared_ptr<SimHidEndpoint> endpoint;
    std::vector<uint8_t> serialRx;

    struct Outgoing
    {
        Clock::time_point due;
        uint64_t order;
        std::vector<uint8_t> bytes; // already framed for the wire
    };
    std::vector<Outgoing> outgoing;
    uint64_t outgoingOrder = 0;

    // Scripting
    struct Rule
    {
        Reply reply;
        int times;
    };
    std::map<uint8_t, Rule> rules;
    std::chrono::milliseconds replyDelay{0};
    bool channelBusy = false;

    // Recording
    std::vector<SimCommand> commands;

    // Base
    bool gen1Login = false;
    bool gen1Polling = false;
    uint8_t gen1ModeByte = 0x66;
    uint8_t gen1P1 = 0, gen1P2 = 0;
    uint8_t baseStateByte = 0; // 2.4 GHz
    std::string lines[2];
    std::string welcomeText = "WELCOME ";
    std::string room = "AA";
    std::string fixedRoom; // "" none
    std::optional<RemoteId> instructor;
    uint8_t firmware[4] = {1, 2, 3, 4};
    std::string answers;
    int answersFlag = 0;
    std::vector<RemoteId> answerRemotes;
    uint8_t reportSeq = 0;
    uint8_t voteSeq = 0;
};

// The process-wide list behind the driver's HID provider and serial-port
// discovery.
void registerInstalledSim(const std::shared_ptr<BaseSim::Impl> &sim);
void unregisterInstalledSim(const BaseSim::Impl *sim);

} // namespace basesim
