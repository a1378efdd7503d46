/*
 * Simulates a voting base station, reached through a pseudo-terminal or an in-memory HID endpoint.
 * Incoming bytes are cut into commands, recorded with a readable meaning, checked against scripted
 * rules, applied to the base's state and answered through a queue of timed output. A worker thread
 * delivers that queue and reads the pseudo-terminal, while HID reports are handled on the thread
 * that writes them. One mutex guards the shared state, and methods whose names end in Locked
 * expect the caller to hold it. The worker does its input and output with the mutex released.
 */
#include "support/basesim/BaseSim.h"

#include "support/TestWait.h"
#include "support/basesim/BaseSimImpl.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace basesim {

namespace {

// Numbers the sims of this process from 1; atomic because tests may build sims on several threads.
std::atomic<int> g_basesimSerialCounter{0};

constexpr uint8_t kGen1Request = 0x01;
constexpr uint8_t kGen1Unsolicited = 0x02;
constexpr uint8_t kGen1Ack = 0xAA;
constexpr uint8_t kGhzAck = 0xAA;
constexpr uint8_t kGhzNak = 0xBB;
// The size of a HID report in both directions; shorter data is filled up with zeros.
constexpr size_t kBaseSimReportBytes = 64;
// The worker's longest sleep while it waits for input or a due reply.
constexpr int kBaseSimPollMs = 10;

// Request lengths of the first-generation commands ("01 cmd ...").
const std::map<uint8_t, size_t> &gen1RequestLengths()
{
    // Lengths count the leading 01 and the command byte: 0x10 has 5, for 01, 10, two room bytes
    // and a check byte. They only trim the recorded bytes, as the report itself is 64 long.
    static const std::map<uint8_t, size_t> lengths = {
        {0x10, 5}, {0x11, 2}, {0x12, 2}, {0x13, 18}, {0x14, 18}, {0x15, 2}, {0x16, 2}, {0x19, 5},
        {0x1E, 5}, {0x20, 2}, {0x21, 4}, {0x22, 2},  {0x29, 11}, {0x2A, 6}, {0x32, 4},
    };
    return lengths;
}

bool isRoomLetter(char c)
{
    return c >= 'A' && c <= 'D';
}

std::string hexByte(uint8_t b)
{
    // Room for "0x", two digits and the closing zero.
    char text[5];
    std::snprintf(text, sizeof text, "0x%02X", b);
    return text;
}

// The eight-character text a first-generation base sends for a key that isn't a letter. Other keys
// give null, so pressInstructorKey handles the letters before it asks here.
const char *instructorKeyText(InstructorKey key)
{
    switch (key) {
    case InstructorKey::ArrowLeft:
        return "--118811";
    case InstructorKey::ArrowRight:
        return "--228822";
    case InstructorKey::ArrowUp:
        return "--  88  ";
    case InstructorKey::ArrowDown:
        return "--008800";
    case InstructorKey::PresentationPrev:
        return "--338833";
    case InstructorKey::PresentationNext:
        return "--448844";
    default:
        return nullptr;
    }
}

} // namespace

const char *kindName(BaseKind kind)
{
    switch (kind) {
    case BaseKind::Gen1Hid:
        return "Gen1Hid";
    case BaseKind::Ghz24Serial:
        return "Ghz24Serial";
    case BaseKind::Ghz24Hid:
        return "Ghz24Hid";
    }
    return "Unknown";
}

void PrintTo(BaseKind kind, std::ostream *out)
{
    *out << kindName(kind);
}

// ---------------------------------------------------------------------------
// HID endpoint
// ---------------------------------------------------------------------------

void SimHidEndpoint::push(std::vector<uint8_t> report)
{
    // Longer reports are cut to 64 bytes and shorter ones filled with zeros, so a reader can count
    // on the size.
    report.resize(kBaseSimReportBytes, 0);
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Nothing may follow the loss, or a reader could take data from a device that is gone.
        if (lost)
            return;
        input.push_back(std::move(report));
    }
    // Notified after the lock is released, so a woken reader doesn't run straight into the held
    // mutex.
    arrived.notify_all();
}

// Final for this endpoint: unread reports are thrown away, waiting readers wake up, and the flag
// is not taken back. plugIn() makes a new endpoint instead.
void SimHidEndpoint::markLost()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        lost = true;
        input.clear();
    }
    arrived.notify_all();
}

// ---------------------------------------------------------------------------
// Link and worker
// ---------------------------------------------------------------------------

BaseSim::Impl::Impl(BaseKind k)
    : kind(k)
    , serial(++g_basesimSerialCounter)
{
    // The worker doesn't run yet; the lock is taken because the Locked helpers below expect it.
    std::lock_guard<std::mutex> lock(mutex);
    // Process id and serial keep paths apart: the second sim of process 4321 gets
    // "basesim-hid-4321-2".
    hidPath = "basesim-hid-" + std::to_string(::getpid()) + "-" + std::to_string(serial);
    if (isHid())
        newEndpointLocked();
    else
        openPtyLocked();
}

BaseSim::Impl::~Impl()
{
    shutdown();
}

uint16_t BaseSim::Impl::productId() const
{
    switch (kind) {
    case BaseKind::Gen1Hid:
        return QUORIX_GEN1_HID_PRODUCT_ID;
    case BaseKind::Ghz24Serial:
        return QUORIX_24GHZ_SERIAL_PRODUCT_ID;
    case BaseKind::Ghz24Hid:
        return QUORIX_24GHZ_HID_PRODUCT_ID;
    }
    return 0;
}

// Kept out of the constructor so that the worker starts only when all members exist. Call it once.
void BaseSim::Impl::start()
{
    worker = std::thread([this] { workerLoop(); });
}

// Runs its work once: BaseSim's destructor calls it and Impl's destructor calls it again, when the
// stopping flag makes it return at once.
void BaseSim::Impl::shutdown()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (stopping)
            return;
        stopping = true;
    }
    wake.notify_all();
    // Joined without the mutex, because the worker needs it to notice the flag and leave its loop.
    if (worker.joinable())
        worker.join();
    std::shared_ptr<SimHidEndpoint> last;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // The worker has ended, so closing the descriptors on this thread can't pull them from
        // under a read.
        hangUpLocked();
        last = endpoint;
    }
    // A driver may hold the endpoint longer than the sim lives, and the sink points at the sim.
    // Taking the sink lock waits for a write in progress; the sim's mutex is not held, because
    // such a write takes the sink lock first and the mutex second.
    if (last) {
        std::lock_guard<std::mutex> sinkLock(last->sinkMutex);
        last->sink = nullptr;
    }
}

bool BaseSim::Impl::openPtyLocked()
{
    // The terminal must not become the test process's controlling terminal, nor leak into child
    // processes, which would keep the line open after an unplug.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0)
        return false;
    char name[128];
    if (::grantpt(master) != 0 || ::unlockpt(master) != 0 || ::ptsname_r(master, name, sizeof name) != 0) {
        ::close(master);
        return false;
    }
    // Raw from the start: nothing the base sends is echoed or edited.
    termios settings{};
    if (::tcgetattr(master, &settings) == 0) {
        ::cfmakeraw(&settings);
        ::tcsetattr(master, TCSANOW, &settings);
    }
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
    // The sim keeps the slave side open itself. Otherwise a driver closing its end would hang up
    // the master, and poll would return at once on every round.
    const int slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        ::close(master);
        return false;
    }
    // Members change only after every step has worked, so a failure leaves no half-open line. The
    // path can differ after each plugIn().
    masterFd = master;
    slaveFd = slave;
    ptyPath = name;
    // Half a frame left from before an unplug must not be joined to the first bytes of the new
    // line.
    serialRx.clear();
    return true;
}

void BaseSim::Impl::newEndpointLocked()
{
    // A fresh object rather than a reset one: whoever still holds the old endpoint goes on seeing
    // it as lost.
    auto fresh = std::make_shared<SimHidEndpoint>();
    // The sink reaches the sim through the endpoint; shutdown clears it.
    fresh->sink = [this](const std::vector<uint8_t> &report) { onHidReport(report); };
    endpoint = std::move(fresh);
}

// Cuts the link and drops replies not yet delivered. On a pty it must run on the worker, or after
// the worker has ended, because the worker uses the descriptor with the mutex released.
void BaseSim::Impl::hangUpLocked()
{
    outgoing.clear();
    if (masterFd >= 0) {
        ::close(masterFd);
        masterFd = -1;
    }
    if (slaveFd >= 0) {
        ::close(slaveFd);
        slaveFd = -1;
    }
    if (endpoint)
        endpoint->markLost();
    plugged = false;
    unplugRequested = false;
    // Releases an unplug() that waits for the worker to close the line.
    hungUp.notify_all();
}

// Adds the 2.4 GHz framing: the unit AA 01 10 goes out as 02 AA 01 10 0A. First-generation reports
// pass unchanged.
std::vector<uint8_t> BaseSim::Impl::wireBytes(const std::vector<uint8_t> &unitOrReport) const
{
    if (isGen1())
        return unitOrReport; // whole reports
    std::vector<uint8_t> frame;
    frame.reserve(unitOrReport.size() + 2);
    frame.push_back(0x02);
    frame.insert(frame.end(), unitOrReport.begin(), unitOrReport.end());
    frame.push_back(0x0A);
    return frame;
}

// Queues output for the worker. While unplugged it is dropped, so nothing stale turns up after the
// next plugIn().
void BaseSim::Impl::sendLocked(std::vector<uint8_t> unitOrReport, Clock::time_point due)
{
    if (!plugged)
        return;
    // The running number keeps entries with the same due time in the order they were sent, which
    // std::sort alone doesn't promise.
    outgoing.push_back({due, outgoingOrder++, wireBytes(unitOrReport)});
    wake.notify_all();
}

// The delay is applied when the reply is queued, so a later setReplyDelay() doesn't move it.
void BaseSim::Impl::replyLocked(std::vector<uint8_t> unitOrReport)
{
    sendLocked(std::move(unitOrReport), Clock::now() + replyDelay);
}

// Each round handles a requested unplug, takes the due entries off the queue, then releases the
// mutex to deliver them and to wait for input. State is touched again only after relocking.
void BaseSim::Impl::workerLoop()
{
    std::unique_lock<std::mutex> lock(mutex);
    while (!stopping) {
        if (unplugRequested)
            hangUpLocked();

        // Hand out what is due, in order.
        const auto now = Clock::now();
        // Due time comes first, so a vote queued for now overtakes a reply still held back by a 50
        // ms delay.
        std::sort(outgoing.begin(), outgoing.end(), [](const Outgoing &a, const Outgoing &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        std::vector<std::vector<uint8_t>> due;
        while (!outgoing.empty() && outgoing.front().due <= now) {
            due.push_back(std::move(outgoing.front().bytes));
            outgoing.erase(outgoing.begin());
        }
        // Sleeps until the next entry is due, but at most 10 ms. Notifying the condition variable
        // doesn't interrupt poll(), so on a pty this cap bounds how long new output or a stop
        // request goes unnoticed.
        auto next = now + std::chrono::milliseconds(kBaseSimPollMs);
        if (!outgoing.empty())
            next = std::min(next, outgoing.front().due);
        // Copies for the unlocked part; the shared pointer keeps the endpoint alive even if
        // plugIn() replaces it meanwhile.
        const int fd = masterFd;
        const std::shared_ptr<SimHidEndpoint> target = endpoint;
        lock.unlock();

        for (auto &bytes : due) {
            if (isHid()) {
                if (target)
                    target->push(std::move(bytes));
            } else if (fd >= 0) {
                // A full port (nobody reading) drops the rest, as a line would.
                size_t written = 0;
                // The master is non-blocking, so a full port returns an error here instead of
                // stalling the worker. Only an interrupted write is tried again.
                while (written < bytes.size()) {
                    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
                    if (n > 0)
                        written += size_t(n);
                    else if (n == 0 || errno != EINTR)
                        break;
                }
            }
        }

        if (fd >= 0) {
            // The writes above may have used up the time. The result is clamped to 0 below, since
            // a negative timeout would make poll() wait without end.
            const auto waitMs = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
            pollfd pfd{fd, POLLIN, 0};
            const int ready = ::poll(&pfd, 1, int(std::max<long long>(0, waitMs)));
            uint8_t buffer[512];
            ssize_t n = 0;
            if (ready > 0 && (pfd.revents & POLLIN))
                n = ::read(fd, buffer, sizeof buffer);
            lock.lock();
            // The fd is only ever closed on this thread, so it is still ours.
            if (n > 0)
                feedSerialLocked(buffer, size_t(n));
        } else {
            lock.lock();
            // Checked again under the lock: a stop or unplug signalled while it was released would
            // not wake a wait that starts afterwards.
            if (!stopping && !unplugRequested)
                wake.wait_until(lock, next);
        }
    }
}

// ---------------------------------------------------------------------------
// Receiving commands
// ---------------------------------------------------------------------------

void BaseSim::Impl::feedSerialLocked(const uint8_t *data, size_t length)
{
    // Input can come in pieces, so an unfinished frame stays in the buffer until later bytes
    // complete it.
    serialRx.insert(serialRx.end(), data, data + length);
    for (;;) {
        // Skip to a start byte.
        auto start = std::find(serialRx.begin(), serialRx.end(), uint8_t(0x02));
        // Drops everything ahead of the first 02, or the whole buffer if there is none.
        serialRx.erase(serialRx.begin(), start);
        if (serialRx.size() < 3)
            return;
        const size_t payload = serialRx[2];
        // A frame is 02, command, length, payload, 0A, which is payload + 4 bytes. For 02 12 02 41
        // 42 0A the length is 2, all 6 bytes are needed, and the unit is 12 02 41 42.
        if (serialRx.size() < payload + 4)
            return;
        std::vector<uint8_t> unit(serialRx.begin() + 1, serialRx.begin() + 3 + long(payload));
        const bool ended = serialRx[3 + payload] == 0x0A;
        if (ended) {
            serialRx.erase(serialRx.begin(), serialRx.begin() + 4 + long(payload));
            handle24Locked(unit);
        } else {
            recordLocked(unit[0], unit, "bad " + hexBytes(unit));
            // Only the start byte goes, not the supposed frame: with a wrong length the real next
            // frame may begin inside it, and the search finds it there.
            serialRx.erase(serialRx.begin());
        }
        // The command may have been scripted to unplug the base; what follows it on the line is
        // then ignored.
        if (!plugged)
            return;
    }
}

// Runs on the thread that writes the report, through the endpoint's sink, and so takes the mutex
// itself.
void BaseSim::Impl::onHidReport(const std::vector<uint8_t> &written)
{
    // Output reports arrive with their report id first.
    std::vector<uint8_t> report(written.begin() + (written.empty() ? 0 : 1), written.end());
    report.resize(kBaseSimReportBytes, 0);
    std::lock_guard<std::mutex> lock(mutex);
    if (!plugged || stopping)
        return;
    if (isGen1()) {
        handleGen1Locked(report);
        return;
    }
    const size_t payload = report[2];
    // The order of the tests matters: with the payload held to 60, the end byte is read at index
    // 63 at most, the last one in the report.
    if (report[0] != 0x02 || payload > 60 || report[3 + payload] != 0x0A) {
        recordLocked(report[1], report, "bad " + hexBytes(report));
        return;
    }
    handle24Locked(std::vector<uint8_t>(report.begin() + 1, report.begin() + 3 + long(payload)));
}

// Malformed and unknown commands are recorded too, with a meaning that starts with "bad" or
// "unknown". The list grows until clearReceived().
void BaseSim::Impl::recordLocked(uint8_t command, std::vector<uint8_t> bytes, std::string meaning)
{
    commands.push_back({command, std::move(bytes), std::move(meaning)});
}

// Applies a rule from setReply(). True means the caller should carry the command out as usual;
// false means the rule has dealt with it and the base's state must stay as it is.
bool BaseSim::Impl::scriptedLocked(uint8_t command, std::vector<uint8_t> nak)
{
    auto it = rules.find(command);
    if (it == rules.end())
        return true;
    const Reply reply = it->second.reply;
    // A positive count runs down and the rule goes at 0: with times 2 it serves two commands. A
    // negative count is never lowered, so that rule stays. The reply was copied first because
    // erasing ends the iterator.
    if (it->second.times > 0 && --it->second.times == 0)
        rules.erase(it);
    switch (reply) {
    case Reply::Normal:
        return true;
    case Reply::Nak:
        replyLocked(std::move(nak));
        break;
    case Reply::Silent:
        break;
    case Reply::Unplug:
        // Fine for a pty as well, because its commands are handled on the worker thread.
        hangUpLocked();
        break;
    }
    return false;
}

// ---------------------------------------------------------------------------
// First generation
// ---------------------------------------------------------------------------

// A reply report: "01", the bytes, zeros up to 64.
std::vector<uint8_t> BaseSim::Impl::gen1Report(const std::vector<uint8_t> &afterRequestByte)
{
    std::vector<uint8_t> report{kGen1Request};
    report.insert(report.end(), afterRequestByte.begin(), afterRequestByte.end());
    report.resize(kBaseSimReportBytes, 0);
    return report;
}

// Works in a fixed order: cut out the command, decode and check it, record it, apply any scripted
// rule, and only then change state and reply.
void BaseSim::Impl::handleGen1Locked(const std::vector<uint8_t> &report)
{
    const uint8_t cmd = report[1];
    const auto lengthIt = gen1RequestLengths().find(cmd);
    // An unknown command has no length, so its whole report is kept for the record.
    std::vector<uint8_t> bytes(report.begin(),
                               report.begin()
                                   + long(lengthIt == gen1RequestLengths().end() ? report.size() : lengthIt->second));
    auto reply = [&](std::vector<uint8_t> tail) {
        tail.insert(tail.begin(), cmd);
        replyLocked(gen1Report(tail));
    };
    // Refusing records the command and answers 00 where a success has AA. It comes before the
    // rules, so a malformed command uses up no scripted reply.
    auto refuse = [&](const std::string &meaning) {
        recordLocked(cmd, bytes, meaning);
        reply({0x00});
    };
    if (report[0] != kGen1Request || lengthIt == gen1RequestLengths().end()) {
        refuse(std::string(report[0] != kGen1Request ? "bad " : "unknown ") + hexBytes(bytes));
        return;
    }

    // Decode the meaning; a malformed command is refused before any rule.
    std::string meaning;
    switch (cmd) {
    case 0x10: {
        // The first letter travels 0x20 lower and the check byte is the XOR of both: room AB is
        // sent as 21 42 with check 63.
        const char l1 = char(report[2] + 0x20), l2 = char(report[3]);
        if (uint8_t(report[2] ^ report[3]) != report[4] || !isRoomLetter(l1) || !isRoomLetter(l2))
            return refuse("bad " + hexBytes(bytes));
        meaning = std::string("frequency ") + l1 + l2;
        break;
    }
    case 0x11:
        meaning = "poll start";
        break;
    case 0x12:
        meaning = "poll stop";
        break;
    case 0x13:
    case 0x14:
        meaning = std::string(cmd == 0x13 ? "line1 " : "line2 ") + std::string(report.begin() + 2, report.begin() + 18);
        break;
    case 0x15:
        meaning = "status";
        break;
    case 0x16:
        meaning = "login start";
        break;
    case 0x19:
        // Five modes are accepted; votingMode() reports 0x66 to 0x6A as 0 to 4.
        if (report[2] < 0x66 || report[2] > 0x6A)
            return refuse("bad " + hexBytes(bytes));
        meaning =
            "voting mode " + hexByte(report[2]) + " " + std::to_string(report[3]) + " " + std::to_string(report[4]);
        break;
    case 0x1E: {
        const RemoteId id(report[2], report[3], report[4]);
        meaning = id == RemoteId() ? "instructor id clear" : "instructor id " + id.hex();
        break;
    }
    case 0x20:
        meaning = "instructor id get";
        break;
    case 0x21: {
        // Packs both letters into one byte as distances from 0x37: A is 0x0A and B is 0x0B, so AB
        // is 0xAB. The byte is sent twice as a check, and 0 means no fixed room.
        const uint8_t b = report[2];
        const char l1 = char((b >> 4) + 0x37), l2 = char((b & 0x0F) + 0x37);
        if (report[3] != b || (b != 0 && (!isRoomLetter(l1) || !isRoomLetter(l2))))
            return refuse("bad " + hexBytes(bytes));
        meaning = b == 0 ? std::string("fixed frequency none") : std::string("fixed frequency ") + l1 + l2;
        break;
    }
    case 0x22:
        meaning = "fixed frequency get";
        break;
    case 0x29: {
        // The eight packed text bytes must XOR to the byte after them and must also decode to
        // text.
        uint8_t check = 0;
        for (int i = 2; i < 10; ++i)
            check ^= report[size_t(i)];
        const auto text = decodeGen1Welcome(report.data() + 2, 8);
        if (check != report[10] || !text)
            return refuse("bad " + hexBytes(bytes));
        meaning = "welcome " + *text;
        break;
    }
    case 0x2A: {
        // As for the room command, but the number is part of the check: AB with 5 gives 21 ^ 42 ^
        // 05 = 66.
        const char l1 = char(report[2] + 0x20), l2 = char(report[3]);
        const uint8_t n = report[4];
        if (uint8_t(report[2] ^ report[3] ^ n) != report[5] || !isRoomLetter(l1) || !isRoomLetter(l2) || n < 1
            || n > 30)
            return refuse("bad " + hexBytes(bytes));
        meaning = std::string("listen ") + l1 + l2 + " " + std::to_string(n);
        break;
    }
    case 0x32:
        if (report[2] != 0x00 || report[3] != 0x04)
            return refuse("bad " + hexBytes(bytes));
        meaning = "open 00 04";
        break;
    }
    // Recorded before the rule applies, so a test still sees a command that the base is scripted
    // to ignore or to unplug on.
    recordLocked(cmd, bytes, meaning);
    if (!scriptedLocked(cmd, gen1Report({cmd, 0x00})))
        return;

    switch (cmd) {
    case 0x10:
        room = {char(report[2] + 0x20), char(report[3])};
        break;
    case 0x11:
        gen1Polling = true;
        break;
    case 0x12:
        // Stopping ends the login as well, which takes the base back to idle.
        gen1Polling = gen1Login = false;
        break;
    case 0x13:
    case 0x14:
        lines[cmd - 0x13] = std::string(report.begin() + 2, report.begin() + 18);
        return; // no reply to display lines
    case 0x15:
        // Firmware, then the room in the same shifted form as command 0x10 uses, a zero, and a
        // last byte that is 0 only when the base is idle.
        reply({firmware[0], firmware[1], firmware[2], firmware[3], uint8_t(room[0] - 0x20), uint8_t(room[1]), 0x00,
               uint8_t(stateLocked() == BaseState::Idle ? 0 : 1)});
        return;
    case 0x16:
        gen1Login = true;
        break;
    case 0x19:
        gen1ModeByte = report[2];
        gen1P1 = report[3];
        gen1P2 = report[4];
        break;
    case 0x1E: {
        const RemoteId id(report[2], report[3], report[4]);
        instructor = id == RemoteId() ? std::nullopt : std::optional<RemoteId>(id);
        break;
    }
    case 0x20:
        // Without an instructor the reply is a 0 flag and a zero id.
        reply({uint8_t(instructor ? 1 : 0), instructor ? instructor->b0 : uint8_t(0),
               instructor ? instructor->b1 : uint8_t(0), instructor ? instructor->b2 : uint8_t(0)});
        return;
    case 0x21:
        fixedRoom = report[2] == 0 ? std::string()
                                   : std::string{char((report[2] >> 4) + 0x37), char((report[2] & 0x0F) + 0x37)};
        break;
    case 0x22: {
        // Packs the letters the way command 0x21 brought them, so "AB" goes back as 0xAB, and an
        // empty code as 0.
        const uint8_t b = fixedRoom.empty() ? 0 : uint8_t((fixedRoom[0] - 0x37) << 4 | (fixedRoom[1] - 0x37));
        reply({b});
        return;
    }
    case 0x29:
        // Cuts off the eight characters of "welcome " and keeps the text decoded above.
        welcomeText = meaning.substr(8);
        break;
    case 0x2A: {
        reply({kGen1Ack});
        // Taken after the acknowledgement was queued, so the acknowledgement goes out first, then
        // 2B if the channel is busy, then 2C.
        const auto due = Clock::now() + replyDelay;
        if (channelBusy)
            sendLocked({kGen1Unsolicited, 0x2B}, due);
        sendLocked({kGen1Unsolicited, 0x2C}, due);
        return;
    }
    default:
        break;
    }
    reply({kGen1Ack});
}

// Builds type, remote id, payload and a sequence byte that goes up with each record and wraps from
// 255 to 0.
std::vector<uint8_t> BaseSim::Impl::gen1RecordLocked(uint8_t type, RemoteId remote, const std::vector<uint8_t> &payload)
{
    std::vector<uint8_t> record{type, remote.b0, remote.b1, remote.b2};
    record.insert(record.end(), payload.begin(), payload.end());
    record.push_back(voteSeq++);
    return record;
}

// Wraps a record in 02 30, a report number and the record's length. A first vote of A from a fresh
// base is 02 30 00 05, then 81, three id bytes and 00. It is due at once, whatever the reply
// delay.
void BaseSim::Impl::gen1VoteReportLocked(std::vector<uint8_t> record)
{
    std::vector<uint8_t> report{kGen1Unsolicited, 0x30, reportSeq++, uint8_t(record.size())};
    report.insert(report.end(), record.begin(), record.end());
    report.resize(kBaseSimReportBytes, 0);
    sendLocked(std::move(report), Clock::now());
}

// ---------------------------------------------------------------------------
// 2.4 GHz
// ---------------------------------------------------------------------------

void BaseSim::Impl::handle24Locked(const std::vector<uint8_t> &unit)
{
    // The unit is command, length, payload. Both callers have checked that the payload is as long
    // as the length says, so the reads below stay inside it.
    const uint8_t cmd = unit[0];
    const size_t length = unit[1];
    const uint8_t *p = unit.data() + 2;
    auto ack = [&] { replyLocked({kGhzAck, 0x01, cmd}); };
    // Like the first-generation refusal, this records the command and skips the scripted rules.
    auto refuse = [&](const std::string &meaning) {
        recordLocked(cmd, unit, meaning);
        replyLocked({kGhzNak, 0x01, cmd});
    };
    static const std::map<uint8_t, size_t> kLengths = {
        {0x10, 1}, {0x11, 0}, {0x12, 2}, {0x13, 0}, {0x14, 3}, {0x15, 0}, {0x16, 0},
        {0x17, 2}, {0x18, 0}, {0x30, 8}, {0x31, 0}, {0x40, 5}, {0x50, 2}, {0x53, 1},
    };
    const auto lengthIt = kLengths.find(cmd);
    // The one command here with a variable length: up to five ids of three bytes, and an empty
    // list is accepted.
    if (cmd == 0x41) {
        if (length % 3 != 0 || length > 15)
            return refuse("bad " + hexBytes(unit));
    } else if (lengthIt == kLengths.end()) {
        return refuse("unknown " + hexBytes(unit));
    } else if (lengthIt->second != length) {
        return refuse("bad " + hexBytes(unit));
    }

    std::string meaning;
    switch (cmd) {
    case 0x10:
        if (p[0] == 0x00)
            meaning = "base state idle";
        else if (p[0] == 0x40)
            meaning = "base state login";
        else if (p[0] == 0x80)
            meaning = "base state voting";
        else
            return refuse("bad " + hexBytes(unit));
        break;
    case 0x11:
        meaning = "base state get";
        break;
    case 0x12:
        if (!isRoomLetter(char(p[0])) || !isRoomLetter(char(p[1])))
            return refuse("bad " + hexBytes(unit));
        meaning = std::string("room code ") + char(p[0]) + char(p[1]);
        break;
    case 0x13:
        meaning = "room code get";
        break;
    case 0x14: {
        const bool clear = p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF;
        meaning = clear ? "instructor id clear" : "instructor id " + RemoteId(p[0], p[1], p[2]).hex();
        break;
    }
    case 0x15:
        meaning = "instructor id get";
        break;
    case 0x16:
        meaning = "firmware get";
        break;
    case 0x17: {
        // "EE" stands for no fixed room and would fail the letter test, so it is let through
        // first.
        const bool none = p[0] == 'E' && p[1] == 'E';
        if (!none && (!isRoomLetter(char(p[0])) || !isRoomLetter(char(p[1]))))
            return refuse("bad " + hexBytes(unit));
        meaning = std::string("fixed room code ") + char(p[0]) + char(p[1]);
        break;
    }
    case 0x18:
        meaning = "fixed room code get";
        break;
    case 0x30:
        meaning = "welcome " + std::string(p, p + 8);
        break;
    case 0x31:
        meaning = "welcome get";
        break;
    case 0x40: {
        // Four answers, each A to E or X.
        std::string letters(p, p + 4);
        for (char c : letters)
            if (!((c >= 'A' && c <= 'E') || c == 'X'))
                return refuse("bad " + hexBytes(unit));
        if (p[4] > 1)
            return refuse("bad " + hexBytes(unit));
        meaning = "correct answers " + letters + " flag " + std::to_string(p[4]);
        break;
    }
    case 0x41:
        meaning = "remote ids";
        for (size_t i = 0; i < length; i += 3)
            meaning += " " + RemoteId(p[i], p[i + 1], p[i + 2]).hex();
        break;
    case 0x50:
        if (!isRoomLetter(char(p[0])) || !isRoomLetter(char(p[1])))
            return refuse("bad " + hexBytes(unit));
        meaning = std::string("listen ") + char(p[0]) + char(p[1]);
        break;
    case 0x53:
        if (p[0] != 0x00)
            return refuse("bad " + hexBytes(unit));
        meaning = "open 00";
        break;
    }
    recordLocked(cmd, unit, meaning);
    if (!scriptedLocked(cmd, {kGhzNak, 0x01, cmd}))
        return;

    switch (cmd) {
    case 0x10:
        baseStateByte = p[0];
        break;
    case 0x11:
        replyLocked({0x11, 0x01, baseStateByte});
        return;
    case 0x12:
        room = {char(p[0]), char(p[1])};
        break;
    case 0x13:
        replyLocked({0x13, 0x02, uint8_t(room[0]), uint8_t(room[1])});
        return;
    case 0x14:
        if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF)
            instructor.reset();
        else
            instructor = RemoteId(p[0], p[1], p[2]);
        break;
    case 0x15:
        if (instructor)
            replyLocked({0x15, 0x03, instructor->b0, instructor->b1, instructor->b2});
        else
            replyLocked({0x15, 0x03, 0xFF, 0xFF, 0xFF});
        return;
    case 0x16:
        // This reply has room for only the first two firmware bytes, after three zeros.
        replyLocked({0x16, 0x05, 0, 0, 0, firmware[0], firmware[1]});
        return;
    case 0x17:
        fixedRoom = p[0] == 'E' && p[1] == 'E' ? std::string() : std::string{char(p[0]), char(p[1])};
        break;
    case 0x18: {
        const std::string code = fixedRoom.empty() ? std::string("EE") : fixedRoom;
        replyLocked({0x18, 0x02, uint8_t(code[0]), uint8_t(code[1])});
        return;
    }
    case 0x30:
        welcomeText.assign(p, p + 8);
        break;
    case 0x31: {
        std::vector<uint8_t> out{0x31, 0x08};
        std::string text = welcomeText;
        // The reply is always eight characters: a shorter text from setWelcome() is filled with
        // spaces, a longer one cut.
        text.resize(8, ' ');
        out.insert(out.end(), text.begin(), text.end());
        replyLocked(out);
        return;
    }
    case 0x40:
        answers.assign(p, p + 4);
        answersFlag = p[4];
        // New answers discard the old id list, so the ids must be sent after the answers they
        // belong to.
        answerRemotes.clear();
        break;
    case 0x41:
        // Ids are appended, so a list of more than five can be spread over several commands.
        for (size_t i = 0; i < length; i += 3)
            answerRemotes.push_back(RemoteId(p[i], p[i + 1], p[i + 2]));
        break;
    case 0x50: {
        ack();
        // Same order as in the first generation: acknowledgement, the busy notice if set, then the
        // closing 52.
        const auto due = Clock::now() + replyDelay;
        if (channelBusy)
            sendLocked({0x51, 0x03, 0x00, 0x00, 0x00}, due);
        sendLocked({0x52, 0x01, 0x00}, due);
        return;
    }
    default:
        break;
    }
    ack();
}

void BaseSim::Impl::ghz24VoteLocked(RemoteId remote, char letter)
{
    // The unit carries the letter's character code, the remote id and a wrapping sequence number,
    // and is due at once.
    sendLocked({0x20, 0x05, uint8_t(letter), remote.b0, remote.b1, remote.b2, voteSeq++}, Clock::now());
}

// ---------------------------------------------------------------------------
// Base state
// ---------------------------------------------------------------------------

void BaseSim::Impl::resetBaseLocked()
{
    // What the base forgets when it is plugged in again. Room codes, welcome text, firmware,
    // recorded commands and scripted rules are left alone and survive a replug.
    gen1Login = gen1Polling = false;
    gen1ModeByte = 0x66;
    gen1P1 = gen1P2 = 0;
    baseStateByte = 0;
    lines[0].clear();
    lines[1].clear();
    instructor.reset();
    answers.clear();
    answersFlag = 0;
    answerRemotes.clear();
    reportSeq = 0;
    voteSeq = 0;
}

BaseState BaseSim::Impl::stateLocked() const
{
    // Polling outranks login, and modes 0x69 and 0x6A count as quizzes. A 2.4 GHz base has no quiz
    // state; its state byte decides alone.
    if (isGen1()) {
        if (gen1Polling)
            return gen1ModeByte >= 0x69 ? BaseState::Quizzing : BaseState::Voting;
        return gen1Login ? BaseState::Login : BaseState::Idle;
    }
    if (baseStateByte == 0x80)
        return BaseState::Voting;
    return baseStateByte == 0x40 ? BaseState::Login : BaseState::Idle;
}

// ---------------------------------------------------------------------------
// BaseSim
// ---------------------------------------------------------------------------

BaseSim::BaseSim(BaseKind kind)
    : d(std::make_shared<Impl>(kind))
{
    d->start();
}

BaseSim::~BaseSim()
{
    // Taken out of the registry before the link goes down.
    uninstall();
    d->shutdown();
}

BaseKind BaseSim::kind() const
{
    return d->kind;
}

void BaseSim::install()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        // The flag makes a repeated call do nothing. The registry is called after the mutex is
        // released; uninstall() does the same.
        if (d->installed)
            return;
        d->installed = true;
    }
    registerInstalledSim(d);
}

void BaseSim::uninstall()
{
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (!d->installed)
            return;
        d->installed = false;
    }
    unregisterInstalledSim(d.get());
}

// A serial sim can get another path with each plugIn(), so ask again after a replug; a HID sim
// keeps its path.
std::string BaseSim::path() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->isHid() ? d->hidPath : d->ptyPath;
}

QuorixStationDescriptor BaseSim::descriptor() const
{
    QuorixStationDescriptor descriptor;
    std::memset(&descriptor, 0, sizeof descriptor);
    descriptor.reserved = 1;
    // The enum's number is passed on as it is, so renumbering BaseKind changes what the descriptor
    // says.
    descriptor.kind = int32_t(d->kind);
    const std::string where = path();
    if (d->isHid()) {
        std::snprintf(descriptor.path, QUORIX_HID_PATH_MAX_CHARS + 1, "%s", where.c_str());
    } else {
        // The cleared structure supplies the terminator. Going through uint8_t keeps a byte above
        // 0x7F from turning into a negative wide character.
        for (size_t i = 0; i < where.size() && i < QUORIX_SERIAL_PATH_MAX_CHARS; ++i)
            descriptor.wpath[i] = wchar_t(uint8_t(where[i]));
    }
    return descriptor;
}

// Sends one quiz answer in the form the current mode asks for. Numbers that don't fit a byte, or
// an answer that can't be encoded, return false and send nothing.
bool BaseSim::Impl::gen1QuizLocked(RemoteId remote, int questionNumber, const std::string &answer, int quizId)
{
    if (questionNumber < 0 || questionNumber > 255 || quizId < 0 || quizId > 255)
        return false;
    const uint8_t tail[2] = {uint8_t(questionNumber), uint8_t(quizId)};
    if (gen1ModeByte == 0x69) {
        auto numeric = encodeGen1Numeric(answer);
        if (!numeric)
            return false;
        numeric->insert(numeric->end(), tail, tail + 2);
        gen1VoteReportLocked(gen1RecordLocked(0x89, remote, *numeric));
        return true;
    }
    auto alnum = encodeGen1Alnum(answer);
    if (!alnum || alnum->empty() || alnum->size() > 16)
        return false;
    // Up to 8 encoded bytes are padded to 8 and sent as 0x8A; 9 to 16 are padded to 16 and sent as
    // 0x8C. Question number and quiz id follow the padding.
    const bool shortText = alnum->size() <= 8;
    alnum->resize(shortText ? 8 : 16, 0);
    alnum->insert(alnum->end(), tail, tail + 2);
    gen1VoteReportLocked(gen1RecordLocked(shortText ? 0x8A : 0x8C, remote, *alnum));
    return true;
}

bool BaseSim::Impl::gen1VoteLocked(RemoteId remote, const std::string &answer)
{
    // Checked up front but needed in mode 0x66 only, where the letter itself becomes the record
    // type: C is 0x83.
    const bool letter = answer.size() == 1 && answer[0] >= 'A' && answer[0] <= 'F';
    switch (gen1ModeByte) {
    case 0x66:
        if (!letter)
            return false;
        gen1VoteReportLocked(gen1RecordLocked(uint8_t(0x81 + (answer[0] - 'A')), remote, {}));
        return true;
    case 0x67: {
        const auto numeric = encodeGen1Numeric(answer);
        if (!numeric)
            return false;
        gen1VoteReportLocked(gen1RecordLocked(0x87, remote, *numeric));
        return true;
    }
    // Mode 0x68, as quiz modes go through gen1QuizLocked instead. The 8 or 16 byte choice is the
    // same, with types 0x88 and 0x8B.
    default: {
        auto alnum = encodeGen1Alnum(answer);
        if (!alnum || alnum->empty() || alnum->size() > 16)
            return false;
        const bool shortText = alnum->size() <= 8;
        alnum->resize(shortText ? 8 : 16, 0);
        gen1VoteReportLocked(gen1RecordLocked(shortText ? 0x88 : 0x8B, remote, *alnum));
        return true;
    }
    }
}

// True means the vote was queued. It is false when the base is unplugged, idle or in login, or
// when the answer doesn't suit the mode.
bool BaseSim::vote(RemoteId remote, const std::string &answer)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->plugged)
        return false;
    switch (d->stateLocked()) {
    case BaseState::Quizzing:
        // A plain vote during a quiz counts as question 1 of quiz 1; use quizAnswer() for others.
        return d->gen1QuizLocked(remote, 1, answer, 1);
    case BaseState::Voting:
        if (d->isGen1())
            return d->gen1VoteLocked(remote, answer);
        if (answer.size() != 1 || answer[0] < 'A' || answer[0] > 'F')
            return false;
        d->ghz24VoteLocked(remote, answer[0]);
        return true;
    default:
        return false;
    }
}

bool BaseSim::quizAnswer(RemoteId remote, int questionNumber, const std::string &answer, int quizId)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->plugged || d->stateLocked() != BaseState::Quizzing)
        return false;
    return d->gen1QuizLocked(remote, questionNumber, answer, quizId);
}

// Unlike a vote this doesn't depend on the base's state, only on being plugged in. A 2.4 GHz base
// can send the letter keys only.
bool BaseSim::pressInstructorKey(RemoteId instructor, InstructorKey key)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->plugged)
        return false;
    // Relies on the enum listing A to F in a row and ahead of the other keys.
    const int letterIndex = int(key) - int(InstructorKey::A);
    const bool letter = key <= InstructorKey::F;
    if (!d->isGen1()) {
        if (!letter)
            return false;
        d->ghz24VoteLocked(instructor, char('A' + letterIndex));
        return true;
    }
    if (letter) {
        d->gen1VoteReportLocked(d->gen1RecordLocked(uint8_t(0x81 + letterIndex), instructor, {}));
        return true;
    }
    auto text = encodeGen1Alnum(instructorKeyText(key));
    text->resize(8, 0);
    d->gen1VoteReportLocked(d->gen1RecordLocked(0x88, instructor, *text));
    return true;
}

// For output the normal path wouldn't produce: no framing is added, so a serial caller supplies
// the 02 and 0A itself. HID data is still brought to 64 bytes.
void BaseSim::sendRaw(const std::vector<uint8_t> &bytes)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (!d->plugged)
        return;
    std::vector<uint8_t> out = bytes;
    if (d->isHid())
        out.resize(kBaseSimReportBytes, 0);
    // Raw bytes skip the framing: queue them as they are.
    d->outgoing.push_back({Impl::Clock::now(), d->outgoingOrder++, std::move(out)});
    d->wake.notify_all();
}

void BaseSim::setChannelBusy(bool busy)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->channelBusy = busy;
}

// Sets the rule for one command byte and replaces an earlier one. Reply::Normal or a count of 0
// removes it, and a negative count keeps it in force until then.
void BaseSim::setReply(uint8_t command, Reply reply, int times)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (reply == Reply::Normal || times == 0)
        d->rules.erase(command);
    else
        d->rules[command] = {reply, times};
}

void BaseSim::setReplyDelay(std::chrono::milliseconds delay)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->replyDelay = delay;
}

void BaseSim::unplug()
{
    std::unique_lock<std::mutex> lock(d->mutex);
    if (!d->plugged)
        return;
    // A HID sim has no descriptor the worker could be reading, and the worker itself must not wait
    // for its own answer, so both cut the link right here.
    if (d->isHid() || std::this_thread::get_id() == d->worker.get_id()) {
        d->hangUpLocked();
        return;
    }
    // The pty is closed on the worker, which may be reading it.
    d->unplugRequested = true;
    d->wake.notify_all();
    // Returns once the link is really down. The stopping test is needed because a worker that is
    // ending may leave its loop without serving the request.
    d->hungUp.wait(lock, [&] { return !d->plugged || d->stopping; });
}

// Brings the base back with its session state reset and a new line or endpoint. Nothing happens if
// it is already plugged in or shutting down.
void BaseSim::plugIn()
{
    std::shared_ptr<SimHidEndpoint> previous;
    {
        std::lock_guard<std::mutex> lock(d->mutex);
        if (d->plugged || d->stopping)
            return;
        d->resetBaseLocked();
        if (d->isHid()) {
            previous = d->endpoint;
            d->newEndpointLocked();
        } else if (!d->openPtyLocked()) {
            // No new line could be opened, so the base stays unplugged.
            return;
        }
        d->plugged = true;
        d->wake.notify_all();
    }
    // A device the driver still holds on the old endpoint stays dead. Its
    // writes take the sink lock before the sim's, so this runs unlocked.
    if (previous) {
        std::lock_guard<std::mutex> sinkLock(previous->sinkMutex);
        previous->sink = nullptr;
    }
}

bool BaseSim::plugged() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->plugged;
}

// Stored without a check. Replies read the first two characters, so pass two letters.
void BaseSim::setRoomCode(const std::string &letters)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->room = letters;
}

// An empty string means no fixed room.
void BaseSim::setFixedRoomCode(const std::string &letters)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->fixedRoom = letters;
}

void BaseSim::setWelcome(const std::string &text)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->welcomeText = text;
}

// A first-generation status reply carries all four bytes, the 2.4 GHz firmware reply only b0 and
// b1.
void BaseSim::setFirmware(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->firmware[0] = b0;
    d->firmware[1] = b1;
    d->firmware[2] = b2;
    d->firmware[3] = b3;
}

// A copy taken under the lock, so the caller can walk through it while more commands arrive.
std::vector<SimCommand> BaseSim::received() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->commands;
}

std::vector<std::string> BaseSim::meanings() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    std::vector<std::string> out;
    for (const auto &command : d->commands)
        out.push_back(command.meaning);
    return out;
}

void BaseSim::clearReceived()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->commands.clear();
}

// The text must match exactly, and commands recorded before the call count too; call
// clearReceived() first to wait for a new one.
bool BaseSim::waitForMeaning(const std::string &meaning, int timeoutMs) const
{
    return waitUntil(
        [&] {
            const auto seen = meanings();
            return std::find(seen.begin(), seen.end(), meaning) != seen.end();
        },
        timeoutMs);
}

BaseState BaseSim::state() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->stateLocked();
}

int BaseSim::votingMode() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // The mode byte as a distance from 0x66, so 0x69 gives 3; a 2.4 GHz base reports 0.
    return d->isGen1() ? d->gen1ModeByte - 0x66 : 0;
}

int BaseSim::quizQuestionCount() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // The first parameter of the last voting mode command, set back to 0 by plugIn().
    return d->gen1P1;
}

std::string BaseSim::displayLine(int line) const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    // Lines are numbered from 1; other numbers give an empty string instead of reading past the
    // array.
    return line == 1 || line == 2 ? d->lines[line - 1] : std::string();
}

std::string BaseSim::welcome() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->welcomeText;
}

std::string BaseSim::roomCode() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->room;
}

std::string BaseSim::fixedRoomCode() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->fixedRoom;
}

std::optional<RemoteId> BaseSim::instructorId() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->instructor;
}

std::string BaseSim::correctAnswers() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->answers;
}

int BaseSim::correctAnswersFlag() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->answersFlag;
}

// The ids gathered since the last correct answers command, in the order they came, repeats
// included.
std::vector<RemoteId> BaseSim::correctRemoteIds() const
{
    std::lock_guard<std::mutex> lock(d->mutex);
    return d->answerRemotes;
}

} // namespace basesim
