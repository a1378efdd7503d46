// Station driver core, configuration and state: error texts, hashing, lock
// names and the lock file, the command-result table, open/close, loss, the
// state machine and configuration against small fake bases behind the HID
// seam, and serial-port discovery through a sysfs-shaped folder.

#include "QuorixUSB/station/StationFakeHid.h"
#include "QuorixUSB/station/quorix_station.h"
#include "QuorixUSB/station/quorix_station_internal.h"
#include "QuorixUSB/station/quorix_transport.h"
#include "platforms/LinuxSerialPortDiscovery.h"
#include "support/TestWait.h"
#include "support/basesim/StationEventLog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// ---------------------------------------------------------------------------
// Helpers
// ---------------------------------------------------------------------------

QuorixStationDescriptor hidDescriptor(int32_t kind, const std::string &path)
{
    QuorixStationDescriptor descriptor;
    // The zeroed struct leaves wpath and the other fields this helper does not set at a known
    // value.
    std::memset(&descriptor, 0, sizeof descriptor);
    descriptor.reserved = 1;
    descriptor.kind = kind;
    // snprintf cuts an overlong path to fit and still ends it with a null.
    std::snprintf(descriptor.path, sizeof descriptor.path, "%s", path.c_str());
    return descriptor;
}

// The serial kind carries its path in wpath, not path, so each kind of descriptor fills one of the
// two and leaves the other zero. The path has to be shorter than wpath, because the terminator is
// the zero left by the memset.
QuorixStationDescriptor serialDescriptor(const std::string &path)
{
    QuorixStationDescriptor descriptor;
    std::memset(&descriptor, 0, sizeof descriptor);
    descriptor.reserved = 1;
    descriptor.kind = QUORIX_STATION_KIND_24GHZ_SERIAL;
    // One wide character per byte. Going through unsigned char keeps a byte above 0x7F from being
    // sign-extended into a negative or huge wide character.
    for (size_t i = 0; i < path.size(); ++i)
        descriptor.wpath[i] = static_cast<wchar_t>(static_cast<unsigned char>(path[i]));
    return descriptor;
}

// Asks the driver for the path, so the tests lock and look for the same file the driver does. If
// the driver refuses the descriptor, the expectation fails and the test goes on with whatever the
// zeroed buffer holds.
std::string lockPathOf(const QuorixStationDescriptor &descriptor)
{
    char path[QUORIX_LOCK_PATH_BYTES] = {};
    EXPECT_TRUE(quorix_station_lock_path(&descriptor, path, sizeof path));
    return path;
}

// Looks without creating anything, unlike lockFreeForOtherProcess, whose child opens the file with
// O_CREAT. Any stat failure counts as absent.
bool fileExists(const std::string &path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// A child process that holds the lock file until told to let go.
class LockHolderProcess
{
public:
    // Takes the lock in a forked child, because lockf locks belong to a process and one taken here
    // would not conflict with the driver's own. The child reports 'y' or 'n' through the ready
    // pipe and then stays alive until the release pipe closes. The constructor returns only after
    // that report, so locked() is final from then on.
    explicit LockHolderProcess(const std::string &lockPath)
    {
        int ready[2];
        int release[2];
        // With no pipes there is no child: m_pid stays -1, locked() is false and letGo() does
        // nothing.
        if (::pipe(ready) != 0 || ::pipe(release) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            // O_CREAT lets the child lock a file that the driver has not made yet, so even a probe
            // leaves the file behind.
            const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT, 0664);
            // F_TLOCK fails at once instead of waiting for a holder. Length 0 from offset 0 covers
            // the whole file, however long it is.
            const char ok = fd >= 0 && ::lockf(fd, F_TLOCK, 0) == 0 ? 'y' : 'n';
            (void)!::write(ready[1], &ok, 1);
            // No byte is ever sent. The read ends with end of file when the parent closes its
            // write end, which works only because the child closed its own copy of that end above.
            // _exit then skips the exit handlers and static destructors copied from the test
            // process.
            char byte;
            (void)!::read(release[0], &byte, 1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release[0]);
        // Starting at 'n' and asking for exactly one byte means that a child that dies before
        // reporting, or a fork that failed, reads as not locked.
        char ok = 'n';
        m_locked = ::read(ready[0], &ok, 1) == 1 && ok == 'y';
        ::close(ready[0]);
        m_release = release[1];
    }
    ~LockHolderProcess() { letGo(); }
    bool locked() const { return m_locked; }
    // Returns only once the child is gone. The kernel drops the lock when the process exits, so
    // without the wait the next open could still find it held. It can be called again, as the
    // destructor does after an explicit call.
    void letGo()
    {
        if (m_pid <= 0)
            return;
        ::close(m_release);
        int status = 0;
        ::waitpid(m_pid, &status, 0);
        // Marks the child as reaped, so a second call neither closes the pipe nor waits again.
        m_pid = -1;
    }

private:
    // Stays at or below 0 while there is no child to end.
    pid_t m_pid = -1;
    int m_release = -1;
    bool m_locked = false;
};

// Whether another process could take the lock now.
bool lockFreeForOtherProcess(const std::string &lockPath)
{
    // The probe holds the lock only for the length of this function: its destructor ends the child
    // after the result is taken. The lock file exists afterwards even if it did not before.
    LockHolderProcess probe(lockPath);
    return probe.locked();
}

using basesim::StationEventLog;

// A first-generation base that acknowledges every command; the status and
// fixed-frequency reads answer with settable bytes.
struct Gen1FakeBase
{
    // Sent as the whole start of the status answer. Bytes 2 to 5 come back as the firmware
    // revision and bytes 6 and 7 as the room code, whose first letter is stored less 0x20 ('B' is
    // 0x42, sent as 0x22). A nonzero byte 9 makes the base busy.
    uint8_t statusReply[10] = {0x01, 0x15, 1, 2, 3, 4, 'B' - 0x20, 'C', 0, 0};
    // One letter in each half of the byte, so 0xAD reads as "AD"; 0 means that no fixed code is
    // set.
    uint8_t fixedFrequency = 0;

    // The responder keeps a pointer to this object, so the object has to outlive the device's
    // traffic. In return, a field changed by a test shows up in the very next answer. Commands are
    // acknowledged but never applied to the fields.
    void attach(FakeHidState &device)
    {
        device.responder = [this](const FakeReport &written) {
            // A written report starts with the report id and 0x01, so the command is the third
            // byte. Answers have no such extra byte in front, and there the command is the second.
            const uint8_t command = written[2];
            if (command == 0x13 || command == 0x14)
                return std::vector<FakeReport>{}; // display lines are not answered
            // 0xAA after the command is the acknowledgement. FailedOpenReleasesTheLock puts 0x00
            // in the same place to refuse.
            FakeReport reply = fakeReport({0x01, command, 0xAA});
            if (command == 0x15)
                std::copy(std::begin(statusReply), std::end(statusReply), reply.begin());
            // The fixed-frequency byte takes the place of the acknowledgement byte in this answer.
            if (command == 0x22)
                reply[2] = fixedFrequency;
            return std::vector<FakeReport>{reply};
        };
    }
};

// The request bytes of the written first-generation reports (report id and
// zero padding taken off, `length` bytes kept).
std::vector<uint8_t> gen1Request(const FakeReport &written, size_t length)
{
    // Bytes kept past the end of the command show up as zeros, so a comparison with a generous
    // length also proves that nothing more was sent. The length has to stay below the report size.
    return std::vector<uint8_t>(written.begin() + 1, written.begin() + 1 + static_cast<std::ptrdiff_t>(length));
}

// A 2.4 GHz base behind HID that acknowledges every command and answers the
// reads from its fields.
struct Ghz24FakeBase
{
    // 0 lets a room code be set; the configuration test uses 0x40 as a busy base.
    uint8_t baseState = 0;
    // "EE" stands for no fixed room code, which is also what the driver writes to clear one.
    char fixedRoom[2] = {'E', 'E'};
    // What the base reports, not what it was last told: a room-code command is acknowledged
    // without changing this field.
    char roomCode[2] = {'A', 'B'};

    void attach(FakeHidState &device)
    {
        device.responder = [this](const FakeReport &written) {
            const uint8_t command = written[2];
            // A unit is a code, the payload length and the payload. Unless one of the three reads
            // below replaces it, the answer is an acknowledgement with the command as its one
            // payload byte.
            std::vector<uint8_t> unit = {0xAA, 0x01, command};
            if (command == 0x11)
                unit = {0x11, 0x01, baseState};
            if (command == 0x13)
                unit = {0x13, 0x02, static_cast<uint8_t>(roomCode[0]), static_cast<uint8_t>(roomCode[1])};
            if (command == 0x18)
                unit = {0x18, 0x02, static_cast<uint8_t>(fixedRoom[0]), static_cast<uint8_t>(fixedRoom[1])};
            // Report id 0x02, then the unit, then 0x0A, with zeros up to 64 bytes. For the
            // three-byte state answer the unit fills bytes 1 to 3 and the 0x0A lands in byte 4.
            FakeReport report(64, 0);
            report[0] = 0x02;
            std::copy(unit.begin(), unit.end(), report.begin() + 1);
            report[1 + unit.size()] = 0x0A;
            return std::vector<FakeReport>{report};
        };
    }
};

// The frame units of the written 2.4 GHz HID reports (00 02 unit 0A ...).
std::vector<std::vector<uint8_t>> ghz24Units(const std::vector<FakeReport> &written)
{
    std::vector<std::vector<uint8_t>> units;
    for (const FakeReport &report : written) {
        // Byte 3 is the unit's payload length, and the two added bytes are the code and the length
        // itself. A room-code unit 12 02 'B' 'C' gives 2 + 2 = 4 bytes, taken from byte 2 on; the
        // closing 0x0A is left out.
        const size_t length = static_cast<size_t>(report[3]) + 2;
        units.emplace_back(report.begin() + 2, report.begin() + 2 + static_cast<std::ptrdiff_t>(length));
    }
    return units;
}

// Gives each test its own fake devices, bases and event log, and closes what openBase opened. The
// transport timings are process-wide, so they are saved before and put back after each test.
class StationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedPacing = quorix_transport_gen1_pacing_ms();
        m_savedWait = quorix_transport_command_wait_ms();
        // Without pacing the first-generation commands follow each other at once. The long command
        // wait keeps a slow machine from turning an expected answer into a timeout.
        quorix_transport_set_gen1_pacing_ms(0);
        quorix_transport_set_command_wait_ms(20000);
    }
    void TearDown() override
    {
        // Handles are closed before the members go away, because each was opened with a pointer to
        // m_log and its device answers through m_gen1 or m_ghz24. The test timings stay in force
        // until the last close is done.
        for (QuorixStationHandle_ *handle : m_handles)
            quorix_station_close(handle);
        quorix_transport_set_gen1_pacing_ms(m_savedPacing);
        quorix_transport_set_command_wait_ms(m_savedWait);
    }

    // Attaches a base of the kind under `path`, answering as `base` does, and
    // opens it.
    template <typename FakeBase>
    QuorixStationHandle_ *openBase(int32_t kind, FakeBase &base, const std::string &path,
                                   std::shared_ptr<FakeHidState> *deviceOut)
    {
        const uint16_t product =
            kind == QUORIX_STATION_KIND_GEN1_HID ? QUORIX_GEN1_HID_PRODUCT_ID : QUORIX_24GHZ_HID_PRODUCT_ID;
        auto device = m_provider.add(path, QUORIX_USB_VENDOR_ID, product);
        // The responder has to be in place before the open, because opening already exchanges
        // commands with the base: one that refuses them makes the open fail.
        base.attach(*device);
        QuorixStationHandle_ *handle = nullptr;
        const quorix_status status =
            quorix_station_open(StationEventLog::callback, &m_log, &handle, hidDescriptor(kind, path));
        EXPECT_EQ(status.code, 1u) << quorix_error_get_message(status.err);
        // Only a handle that exists is kept for TearDown. After a failed open the caller gets
        // null, so tests assert on the result before using it.
        if (handle)
            m_handles.push_back(handle);
        *deviceOut = device;
        return handle;
    }
    QuorixStationHandle_ *openGen1(std::shared_ptr<FakeHidState> *deviceOut, const std::string &path)
    {
        return openBase(QUORIX_STATION_KIND_GEN1_HID, m_gen1, path, deviceOut);
    }
    QuorixStationHandle_ *openGhz24Hid(std::shared_ptr<FakeHidState> *deviceOut)
    {
        return openBase(QUORIX_STATION_KIND_24GHZ_HID, m_ghz24, uniqueDevicePath("ghz24"), deviceOut);
    }

    // Takes the handle off the list before closing it, since TearDown would otherwise close it a
    // second time.
    void closeStation(QuorixStationHandle_ *handle)
    {
        m_handles.erase(std::remove(m_handles.begin(), m_handles.end(), handle), m_handles.end());
        EXPECT_EQ(quorix_station_close(handle).code, 1u);
    }

    FakeHidProvider m_provider;
    Gen1FakeBase m_gen1;
    Ghz24FakeBase m_ghz24;
    StationEventLog m_log;
    // Handles still to be closed by TearDown. A test that calls quorix_station_open itself closes
    // its own handle and does not add it here.
    std::vector<QuorixStationHandle_ *> m_handles;
    uint32_t m_savedPacing = 0;
    uint32_t m_savedWait = 0;
};

// A value state of 7 goes with an entry that has a value and 0 with one that has none;
// quorix_config_get reports the same two states back.
QuorixConfigParam configEntry(const char *name, const char *value, int32_t valueState = 7)
{
    QuorixConfigParam entry;
    std::memset(&entry, 0, sizeof entry);
    std::snprintf(entry.name, sizeof entry.name, "%s", name);
    std::snprintf(entry.value, sizeof entry.value, "%s", value);
    entry.value_state = valueState;
    return entry;
}

// The fourth byte becomes the XOR of the first three, so the id passes validation. For (1, 0x10,
// 0x20) it is 0x31; for (0x11, 0x22, 0x33) it is 0, which is a valid check byte too.
quorix_remote_id remoteId(uint8_t a, uint8_t b, uint8_t c)
{
    quorix_remote_id id{{a, b, c, 0}};
    quorix_remote_id_checksum_write(&id);
    return id;
}

} // namespace

// ---------------------------------------------------------------------------
// Tables and helpers
// ---------------------------------------------------------------------------

TEST(StationCore, ErrorTextIsTheCodesName)
{
    // The position in this list is the error's number, so the order is part of the check.
    const char *const expected[] = {
        "QUORIX_ERR_NONE",
        "QUORIX_ERR_INVALID_PARAM",
        "QUORIX_ERR_INVALID_VALUE",
        "QUORIX_ERR_INVALID_STATE_CHANGE",
        "QUORIX_ERR_TIMEOUT",
        "QUORIX_ERR_DEVICE_NOT_FOUND",
        "QUORIX_ERR_IO",
        "QUORIX_ERR_CMD_NAK",
        "QUORIX_ERR_STATE_CONFLICT",
        "QUORIX_ERR_DATA_CONFLICT",
        "QUORIX_ERR_DATA_ALLOC",
        "QUORIX_ERR_DEVICE_IN_USE",
    };
    for (uint32_t code = 0; code < 12; ++code)
        EXPECT_STREQ(quorix_error_get_message(code), expected[code]) << code;
    // 12 is the first number past the list and 0xFFFFFFFF the largest possible, so both the near
    // and the far end of the range check are covered.
    EXPECT_STREQ(quorix_error_get_message(12), "QUORIX_ERR_UNKNOWN");
    EXPECT_STREQ(quorix_error_get_message(0xFFFFFFFFu), "QUORIX_ERR_UNKNOWN");
    // The same function reached through the quorix function table.
    EXPECT_STREQ(quorix.error_get_message(6), "QUORIX_ERR_IO");
}

TEST(StationCore, CommandResultsTranslateThroughOneTable)
{
    // Several results share one error: wrong kind, not open and I/O all become QUORIX_ERR_IO. The
    // last two rows are bare numbers above and below the named results, and they fall back to the
    // I/O error as well.
    const std::map<int, uint32_t> table = {
        {QUORIX_CMD_OK, QUORIX_ERR_NONE},
        {QUORIX_CMD_WRONG_KIND, QUORIX_ERR_IO},
        {QUORIX_CMD_TIMEOUT, QUORIX_ERR_TIMEOUT},
        {QUORIX_CMD_NOT_OPEN, QUORIX_ERR_IO},
        {QUORIX_CMD_INVALID_VALUE, QUORIX_ERR_INVALID_PARAM},
        {QUORIX_CMD_NO_RESOURCE, QUORIX_ERR_DATA_ALLOC},
        {QUORIX_CMD_OPEN_FAILED, QUORIX_ERR_DEVICE_NOT_FOUND},
        {QUORIX_CMD_IO, QUORIX_ERR_IO},
        {QUORIX_CMD_NAK, QUORIX_ERR_CMD_NAK},
        {QUORIX_CMD_STATE_CONFLICT, QUORIX_ERR_STATE_CONFLICT},
        {QUORIX_CMD_DATA_CONFLICT, QUORIX_ERR_DATA_CONFLICT},
        {QUORIX_CMD_IN_USE, QUORIX_ERR_DEVICE_IN_USE},
        {12, QUORIX_ERR_IO},
        {-1, QUORIX_ERR_IO},
    };
    for (const auto &[result, error] : table) {
        EXPECT_EQ(quorix_cmd_result_to_error(result), error) << "result " << result;
        // The 3 is an arbitrary detail value. It has to come through on a failure and be dropped
        // to 0 on success.
        const quorix_status status = quorix_status_from_cmd(result, 3);
        EXPECT_EQ(status.code, error == QUORIX_ERR_NONE ? 1u : 0u);
        EXPECT_EQ(status.err, error);
        EXPECT_EQ(status.extra, error == QUORIX_ERR_NONE ? 0u : 3u);
    }
}

TEST(StationCore, FnvHashesMatchTheStandardVectors)
{
    EXPECT_EQ(quorix_hash_fnv_1a_64_init, 0xcbf29ce484222325ULL);
    // With no bytes to mix in, the result is the basis itself.
    EXPECT_EQ(quorix_hash_fnv_1a_u64_buf("", 0, quorix_hash_fnv_1a_64_init), quorix_hash_fnv_1a_64_init);
    // A negative length counts as empty: the basis 42 comes back and the buffer is not hashed.
    EXPECT_EQ(quorix_hash_fnv_1a_u64_buf("abc", -1, 42), 42u);
    EXPECT_EQ(quorix_hash_fnv_1a_u64_buf("a", 1, quorix_hash_fnv_1a_64_init), 0xaf63dc4c8601ec8cULL);
    EXPECT_EQ(quorix_hash_fnv_1a_u64_buf("foobar", 6, quorix_hash_fnv_1a_64_init), 0x85944171f73967e8ULL);
    EXPECT_EQ(quorix_hash_fnv_1a_u32_buf("", 0, quorix_hash_fnv_1a_32_init), quorix_hash_fnv_1a_32_init);
    EXPECT_EQ(quorix_hash_fnv_1a_u32_buf("a", 1, quorix_hash_fnv_1a_32_init), 0xe40c292cU);
    EXPECT_EQ(quorix_hash_fnv_1a_u32_buf("foobar", 6, quorix_hash_fnv_1a_32_init), 0xbf9cf968U);
    // Continuing from a basis is hashing the concatenation.
    const uint64_t foo = quorix_hash_fnv_1a_u64_buf("foo", 3, quorix_hash_fnv_1a_64_init);
    EXPECT_EQ(quorix_hash_fnv_1a_u64_buf("bar", 3, foo), 0x85944171f73967e8ULL);
}

TEST(StationCore, LockNamePerKind)
{
    const std::string path = "/dev/hidraw3";
    // Sixteen hex digits for 64 bits, plus the terminator.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llX",
                  static_cast<unsigned long long>(quorix_hash_fnv_1a_u64_buf(
                      path.data(), static_cast<int64_t>(path.size()), quorix_hash_fnv_1a_64_init)));
    // The serial kind hashes the 32-bit wide characters, little-endian.
    std::vector<uint8_t> wide;
    // '/' becomes 2F 00 00 00, so the 12 characters of this path are hashed as 48 bytes.
    for (char c : path)
        wide.insert(wide.end(), {static_cast<uint8_t>(c), 0, 0, 0});
    char wideHex[17];
    std::snprintf(wideHex, sizeof wideHex, "%016llX",
                  static_cast<unsigned long long>(quorix_hash_fnv_1a_u64_buf(
                      wide.data(), static_cast<int64_t>(wide.size()), quorix_hash_fnv_1a_64_init)));
    // If both hashes were equal, the table below could not tell whether the serial kind hashed the
    // right field.
    ASSERT_STRNE(hex, wideHex);

    struct Case
    {
        QuorixStationDescriptor descriptor;
        std::string expected;
    };
    const Case cases[] = {
        {hidDescriptor(QUORIX_STATION_KIND_GEN1_HID, path), std::string("quorix_2_") + hex},
        {hidDescriptor(QUORIX_STATION_KIND_24GHZ_HID, path), std::string("quorix_24ghz_hid_") + hex},
        {serialDescriptor(path), std::string("quorix_24ghz_ser_") + wideHex},
    };
    for (const Case &c : cases) {
        char name[QUORIX_LOCK_NAME_BYTES] = {};
        ASSERT_TRUE(quorix_station_lock_name(&c.descriptor, name, sizeof name));
        EXPECT_EQ(std::string(name), c.expected);
        // In the user's runtime folder, where no other user can plant one.
        EXPECT_EQ(lockPathOf(c.descriptor), qgetenv("XDG_RUNTIME_DIR").toStdString() + "/" + c.expected + ".lock");
    }
    // Kind 3 is not one of the three known kinds, so it has no lock name at all.
    QuorixStationDescriptor unknown = hidDescriptor(3, path);
    char name[QUORIX_LOCK_NAME_BYTES];
    EXPECT_FALSE(quorix_station_lock_name(&unknown, name, sizeof name));
}

TEST(StationCore, RemoteIdCheckByteAndHexText)
{
    quorix_remote_id id{{0x12, 0x34, 0x56, 0x00}};
    // The check byte is still 0 here, while the other three give 0x12 ^ 0x34 = 0x26 and 0x26 ^
    // 0x56 = 0x70.
    EXPECT_FALSE(quorix_remote_id_checksum_validate(&id));
    EXPECT_EQ(quorix_remote_id_checksum_write(&id), 0x12 ^ 0x34 ^ 0x56);
    EXPECT_TRUE(quorix_remote_id_checksum_validate(&id));

    // Seventeen bytes are one more than a row holds. The separator is expected in front of each
    // row of 16, so it appears before 00 and again before 10.
    std::vector<uint8_t> bytes(17);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i);
    char text[128];
    quorix_format_hex(text, sizeof text, "|", bytes.data(), bytes.size());
    EXPECT_STREQ(text, "|00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F|10");
    // "00 01" and its terminator fill the six bytes exactly. The third value does not fit and is
    // left out whole, without a trailing space or half a byte.
    char small[6];
    quorix_format_hex(small, sizeof small, "", bytes.data(), 3);
    EXPECT_STREQ(small, "00 01");
}

// ---------------------------------------------------------------------------
// Open, the lock file and close
// ---------------------------------------------------------------------------

TEST_F(StationTest, UnknownKindFailsBeforeAnyLockFileExists)
{
    const std::string path = uniqueDevicePath("kind3");
    // Starts as a non-null value that is never followed, so the check for null below proves that a
    // failed open clears the caller's handle.
    QuorixStationHandle_ *handle = reinterpret_cast<QuorixStationHandle_ *>(0x1);
    const quorix_status status =
        quorix_station_open(StationEventLog::callback, &m_log, &handle, hidDescriptor(3, path));
    EXPECT_EQ(status.code, 0u);
    EXPECT_EQ(status.err, QUORIX_ERR_INVALID_PARAM);
    EXPECT_EQ(handle, nullptr);
    // An unknown kind has no lock name to look for, so the names that the known kinds would give
    // this path are checked instead.
    for (int32_t kind : {QUORIX_STATION_KIND_GEN1_HID, QUORIX_STATION_KIND_24GHZ_HID})
        EXPECT_FALSE(fileExists(lockPathOf(hidDescriptor(kind, path))));
    EXPECT_FALSE(fileExists(lockPathOf(serialDescriptor(path))));
}

TEST_F(StationTest, LockHeldByAnotherProcessIsDeviceInUseAndTheDeviceIsNotTouched)
{
    const std::string path = uniqueDevicePath("inuse");
    auto device = m_provider.add(path, QUORIX_USB_VENDOR_ID, QUORIX_GEN1_HID_PRODUCT_ID);
    m_gen1.attach(*device);
    const QuorixStationDescriptor descriptor = hidDescriptor(QUORIX_STATION_KIND_GEN1_HID, path);

    LockHolderProcess holder(lockPathOf(descriptor));
    ASSERT_TRUE(holder.locked());
    QuorixStationHandle_ *handle = nullptr;
    quorix_status status = quorix_station_open(StationEventLog::callback, &m_log, &handle, descriptor);
    EXPECT_EQ(status.err, QUORIX_ERR_DEVICE_IN_USE);
    EXPECT_EQ(handle, nullptr);
    // The lock is taken before the device is opened, so a base used by another process sees no
    // traffic from here.
    EXPECT_EQ(device->openCount(), 0);

    // Once the other process lets go, the base opens; then the lock is ours.
    holder.letGo();
    status = quorix_station_open(StationEventLog::callback, &m_log, &handle, descriptor);
    ASSERT_EQ(status.code, 1u) << quorix_error_get_message(status.err);
    EXPECT_TRUE(quorix_station_is_connected(handle));
    EXPECT_FALSE(lockFreeForOtherProcess(lockPathOf(descriptor)));

    // A second open of the same base in this process is refused too, and does
    // not cost the first handle its lock.
    QuorixStationHandle_ *second = nullptr;
    EXPECT_EQ(quorix_station_open(StationEventLog::callback, &m_log, &second, descriptor).err,
              QUORIX_ERR_DEVICE_IN_USE);
    EXPECT_EQ(second, nullptr);
    // POSIX record locks do not conflict within one process, and closing any descriptor of the
    // file drops all locks the process has on it. The second open therefore has to be refused
    // without opening and closing the lock file, or the first handle would silently lose its
    // protection.
    EXPECT_FALSE(lockFreeForOtherProcess(lockPathOf(descriptor)));

    // Closed directly, because this handle came from quorix_station_open and is not on the
    // fixture's list.
    EXPECT_EQ(quorix_station_close(handle).code, 1u);
    EXPECT_TRUE(lockFreeForOtherProcess(lockPathOf(descriptor)));
    EXPECT_TRUE(fileExists(lockPathOf(descriptor))) << "the lock file stays";
    char name[QUORIX_LOCK_NAME_BYTES] = {};
    ASSERT_TRUE(quorix_station_lock_name(&descriptor, name, sizeof name));
    EXPECT_TRUE(fileExists(qgetenv("XDG_RUNTIME_DIR").toStdString() + "/" + name + ".lock"));
    EXPECT_FALSE(fileExists(std::string("/tmp/") + name + ".lock"));
    ::unlink(lockPathOf(descriptor).c_str());
}

TEST_F(StationTest, FailedOpenReleasesTheLock)
{
    struct Case
    {
        const char *name;
        QuorixStationDescriptor descriptor;
        uint32_t error;
    };
    const std::string missing = uniqueDevicePath("missing");
    const std::string silent = uniqueDevicePath("silent");
    auto silentDevice = m_provider.add(silent, QUORIX_USB_VENDOR_ID, QUORIX_GEN1_HID_PRODUCT_ID);
    // A base that never acknowledges: refusal is a NAK.
    silentDevice->responder = [](const FakeReport &w) {
        // Echoes the command with 0x00 where the acknowledgement would be.
        return std::vector<FakeReport>{fakeReport({w[1], w[2], 0x00})};
    };
    // The first two cases fail because there is no device to open; the last one opens the device
    // and fails in the exchange after it. The lock has to be given back on both ways out.
    const std::vector<Case> cases = {
        {"absent HID base", hidDescriptor(QUORIX_STATION_KIND_24GHZ_HID, missing), QUORIX_ERR_DEVICE_NOT_FOUND},
        {"absent serial port", serialDescriptor("/dev/quorix-missing-" + std::to_string(::getpid())),
         QUORIX_ERR_DEVICE_NOT_FOUND},
        {"refusing base", hidDescriptor(QUORIX_STATION_KIND_GEN1_HID, silent), QUORIX_ERR_CMD_NAK},
    };
    for (const Case &c : cases) {
        QuorixStationHandle_ *handle = nullptr;
        const quorix_status status = quorix_station_open(StationEventLog::callback, &m_log, &handle, c.descriptor);
        EXPECT_EQ(status.err, c.error) << c.name << ": " << quorix_error_get_message(status.err);
        EXPECT_EQ(handle, nullptr) << c.name;
        // Asked from another process, because in this one the lock would look free even if it had
        // been left behind. The probe creates the file if needed, so it is removed afterwards.
        EXPECT_TRUE(lockFreeForOtherProcess(lockPathOf(c.descriptor))) << c.name;
        ::unlink(lockPathOf(c.descriptor).c_str());
    }
}

TEST_F(StationTest, LostBaseSendsOneDisconnectionAndLaterOperationsFailWithIo)
{
    std::shared_ptr<FakeHidState> device;
    QuorixStationHandle_ *handle = openGen1(&device, uniqueDevicePath("lost"));
    ASSERT_NE(handle, nullptr);
    ASSERT_TRUE(quorix_station_is_connected(handle));

    device->unplug();
    // Waits for the event to reach the log instead of expecting it as soon as unplug returns.
    ASSERT_TRUE(m_log.waitForCount(1));
    ASSERT_EQ(m_log.events().size(), 1u);
    EXPECT_EQ(m_log.events()[0].event_type, QUORIX_EVENT_TYPE_BASE_STATION_DISCONNECTED);
    EXPECT_EQ(m_log.handles()[0], handle);
    // Losing the base does not free the handle. It stays valid for calls, which fail, and still
    // has to be closed.
    EXPECT_FALSE(quorix_station_is_connected(handle));

    QuorixConfigParam entries[] = {configEntry("welcome", "", 0)};
    QuorixFirmwareRevision revision;
    EXPECT_EQ(quorix_state_enter_login(handle, nullptr).err, QUORIX_ERR_IO);
    EXPECT_EQ(quorix_config_get(handle, entries, 1).err, QUORIX_ERR_IO);
    EXPECT_EQ(quorix_station_fw_rev_get(handle, &revision).err, QUORIX_ERR_IO);
    // The room letters are packed with the first in the low byte: 'A' and 'B' give 0x4241.
    EXPECT_EQ(quorix_station_check_frequency(handle, 'A' | ('B' << 8)).err, QUORIX_ERR_IO);
    closeStation(handle);
    // Closing a handle whose base is already lost must not report a second disconnection.
    EXPECT_EQ(m_log.events().size(), 1u);
}

// ---------------------------------------------------------------------------
// State (first generation)
// ---------------------------------------------------------------------------

TEST_F(StationTest, Gen1StateMachineSendsTheCommandsOfEachTransition)
{
    std::shared_ptr<FakeHidState> device;
    QuorixStationHandle_ *handle = openGen1(&device, uniqueDevicePath("gen1-state"));
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_IDLE);
    EXPECT_EQ(quorix_state_get(nullptr), -1);

    using Bytes = std::vector<uint8_t>;
    // Returns the requests written since position `from`, cut to `length` bytes. Opening the base
    // writes reports of its own, so each step first notes the current count and compares only what
    // follows.
    auto sentSince = [&](size_t from, size_t length) {
        std::vector<Bytes> requests;
        const auto written = device->written();
        for (size_t i = from; i < written.size(); ++i)
            requests.push_back(gen1Request(written[i], length));
        return requests;
    };

    // Numeric voting from idle, then back to idle.
    size_t mark = device->written().size();
    ASSERT_EQ(quorix_state_enter_voting(handle, QUORIX_VOTING_MODE_NUMERIC).code, 1u);
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_VOTING);
    // The mode goes out before the poll starts; on the way back, below, the poll is stopped before
    // the mode is reset.
    EXPECT_EQ(sentSince(mark, 5), (std::vector<Bytes>{{0x01, 0x19, 0x67, 0, 0}, {0x01, 0x11, 0, 0, 0}}));
    EXPECT_EQ(quorix_state_enter_login(handle, nullptr).err, QUORIX_ERR_STATE_CONFLICT);
    mark = device->written().size();
    ASSERT_EQ(quorix_state_exit_voting(handle, nullptr, 0, nullptr, 0).code, 1u);
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_IDLE);
    EXPECT_EQ(sentSince(mark, 5), (std::vector<Bytes>{{0x01, 0x12, 0, 0, 0}, {0x01, 0x19, 0x66, 0, 0}}));

    // Login with an instructor; a second login is a conflict.
    const quorix_remote_id instructor = remoteId(0x11, 0x22, 0x33);
    mark = device->written().size();
    ASSERT_EQ(quorix_state_enter_login(handle, &instructor).code, 1u);
    // The id's first three bytes are sent without its check byte, and before the command that
    // starts login, so the base knows the instructor by then.
    EXPECT_EQ(sentSince(mark, 5), (std::vector<Bytes>{{0x01, 0x1E, 0x11, 0x22, 0x33}, {0x01, 0x16, 0, 0, 0}}));
    EXPECT_EQ(quorix_state_enter_login(handle, &instructor).err, QUORIX_ERR_STATE_CONFLICT);

    // A quiz begun in login returns to login.
    EXPECT_EQ(quorix_state_enter_quizzing(handle, 3, 0, 10).err, QUORIX_ERR_INVALID_PARAM);
    // 100 is refused as the last argument and 256 as the one before it. The latter goes out as a
    // single byte, which ends at 255.
    EXPECT_EQ(quorix_state_enter_quizzing(handle, QUORIX_QUIZZING_MODE_NUMERIC, 0, 100).err, QUORIX_ERR_INVALID_PARAM);
    EXPECT_EQ(quorix_state_enter_quizzing(handle, QUORIX_QUIZZING_MODE_NUMERIC, 256, 10).err, QUORIX_ERR_INVALID_PARAM);
    mark = device->written().size();
    ASSERT_EQ(quorix_state_enter_quizzing(handle, QUORIX_QUIZZING_MODE_ALPHANUMERIC, 7, 12).code, 1u);
    // The last two arguments swap places on the wire: 12 is sent before 7.
    EXPECT_EQ(sentSince(mark, 5), (std::vector<Bytes>{{0x01, 0x19, 0x6A, 12, 7}, {0x01, 0x11, 0, 0, 0}}));
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_QUIZZING);
    EXPECT_EQ(quorix_state_exit_voting(handle, nullptr, 0, nullptr, 0).err, QUORIX_ERR_STATE_CONFLICT);
    mark = device->written().size();
    ASSERT_EQ(quorix_state_exit_quizzing(handle).code, 1u);
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_LOGIN);
    // Leaving the quiz sends the stop and the mode reset as from voting, and then 0x16 again,
    // because the base has to be put back into login.
    EXPECT_EQ(sentSince(mark, 2), (std::vector<Bytes>{{0x01, 0x12}, {0x01, 0x19}, {0x01, 0x16}}));

    // Leaving login stops the poll and forgets the instructor; from idle it is
    // a success with nothing sent.
    mark = device->written().size();
    ASSERT_EQ(quorix_state_exit_login(handle).code, 1u);
    EXPECT_EQ(sentSince(mark, 5), (std::vector<Bytes>{{0x01, 0x12, 0, 0, 0}, {0x01, 0x1E, 0, 0, 0}}));
    mark = device->written().size();
    EXPECT_EQ(quorix_state_exit_login(handle).code, 1u);
    // Leaving login is safe to repeat: the count of written reports does not move.
    EXPECT_EQ(device->written().size(), mark);
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_IDLE);
}

TEST_F(StationTest, Gen1ArgumentErrorsSendNothingAndKeepTheState)
{
    std::shared_ptr<FakeHidState> device;
    QuorixStationHandle_ *handle = openGen1(&device, uniqueDevicePath("gen1-args"));
    ASSERT_NE(handle, nullptr);
    const size_t mark = device->written().size();
    quorix_remote_id badInstructor{{0x11, 0x22, 0x34, 0x00}}; // check byte should be 0x07
    EXPECT_EQ(quorix_state_enter_login(handle, &badInstructor).err, QUORIX_ERR_INVALID_PARAM);
    // One value past each end of the accepted modes.
    EXPECT_EQ(quorix_state_enter_voting(handle, 3).err, QUORIX_ERR_INVALID_PARAM);
    EXPECT_EQ(quorix_state_enter_voting(handle, -1).err, QUORIX_ERR_INVALID_PARAM);
    EXPECT_EQ(quorix_state_exit_quizzing(handle).err, QUORIX_ERR_STATE_CONFLICT);
    // One count covers the four refused calls above: each has to be turned down before its first
    // write.
    EXPECT_EQ(device->written().size(), mark);
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_IDLE);
    // A missing handle is an invalid parameter, not the I/O error that a lost base gives.
    EXPECT_EQ(quorix_state_enter_login(nullptr, nullptr).err, QUORIX_ERR_INVALID_PARAM);
}

TEST_F(StationTest, Gen1FirmwareAndFrequencyCheck)
{
    std::shared_ptr<FakeHidState> device;
    QuorixStationHandle_ *handle = openGen1(&device, uniqueDevicePath("gen1-fw"));
    ASSERT_NE(handle, nullptr);
    QuorixFirmwareRevision revision;
    ASSERT_EQ(quorix.fw_rev_get(handle, &revision).code, 1u);
    EXPECT_EQ(revision.generation, 0);
    // These are bytes 2 to 5 of the fake's status answer.
    EXPECT_EQ(std::vector<uint8_t>(revision.revision, revision.revision + 4), (std::vector<uint8_t>{1, 2, 3, 4}));

    const size_t mark = device->written().size();
    ASSERT_EQ(quorix.check_frequency(handle, 'A' | ('B' << 8)).code, 1u);
    // The first letter goes out less 0x20, so 'A' is 0x21. The check byte is the XOR of the three
    // bytes before it: 0x21 ^ 0x42 ^ 5 = 0x66.
    const uint8_t f1 = 'A' - 0x20;
    EXPECT_EQ(gen1Request(device->written()[mark], 7),
              (std::vector<uint8_t>{0x01, 0x2A, f1, 'B', 5, static_cast<uint8_t>(f1 ^ 'B' ^ 5), 0}));
}

// ---------------------------------------------------------------------------
// Configuration
// ---------------------------------------------------------------------------

TEST_F(StationTest, Gen1ConfigurationValidatesFirstAndCachesWhatTheBaseCannotReport)
{
    std::shared_ptr<FakeHidState> device;
    QuorixStationHandle_ *handle = openGen1(&device, uniqueDevicePath("gen1-config"));
    ASSERT_NE(handle, nullptr);

    // Right after open nothing is cached.
    QuorixConfigParam get[] = {configEntry("welcome", "x"), configEntry("line1", "x"), configEntry("roomcode", "")};
    ASSERT_EQ(quorix_config_get(handle, get, 3).code, 1u);
    EXPECT_EQ(get[0].value_state, 0);
    EXPECT_EQ(get[1].value_state, 0);
    EXPECT_EQ(get[2].value_state, 7);
    // The status answer holds 0x22 and 'C'; adding 0x20 back to the first byte gives 'B'.
    EXPECT_STREQ(get[2].value, "BC") << "the status reply's frequency";

    // Bad entries: the index of the first failure, nothing sent.
    struct Case
    {
        const char *name;
        std::vector<QuorixConfigParam> entries;
        uint64_t extra;
    };
    // `extra` is the index of the entry at fault. For the duplicate that is 3, the second
    // "welcome", not index 1 where the name first appears. The too-long line has 17 characters.
    const std::vector<Case> cases = {
        {"room code letter", {configEntry("line1", "ok"), configEntry("roomcode", "AE")}, 1},
        {"duplicate",
         {configEntry("line1", "a"), configEntry("welcome", "b"), configEntry("line2", "c"),
          configEntry("welcome", "d")},
         3},
        {"line too long", {configEntry("line2", "12345678901234567")}, 0},
        {"welcome without value", {configEntry("roomcode", "AB"), configEntry("welcome", "HI", 0)}, 1},
        {"fixroom one letter", {configEntry("fixroom", "A")}, 0},
    };
    // Copied for each round, because quorix_config_set takes the entries through a non-const
    // pointer.
    for (Case c : cases) {
        const size_t mark = device->written().size();
        const quorix_status status = quorix_config_set(handle, c.entries.data(), static_cast<int>(c.entries.size()));
        EXPECT_EQ(status.err, QUORIX_ERR_INVALID_PARAM) << c.name;
        EXPECT_EQ(status.extra, c.extra) << c.name;
        // In the first case a valid line1 stands before the bad room code and still is not sent,
        // so the whole list is checked before the first write.
        EXPECT_EQ(device->written().size(), mark) << c.name;
    }

    // Welcome is converted to the base's alphabet; the lines are cached.
    QuorixConfigParam set[] = {configEntry("welcome", "hi 42"), configEntry("line1", "Question 1"),
                               configEntry("unknown", "ignored")};
    // An entry with an unknown name is skipped and does not fail the call.
    ASSERT_EQ(quorix_config_set(handle, set, 3).code, 1u);
    QuorixConfigParam again[] = {configEntry("line1", ""), configEntry("welcome", ""), configEntry("line2", "")};
    ASSERT_EQ(quorix_config_get(handle, again, 3).code, 1u);
    EXPECT_EQ(again[0].value_state, 7);
    EXPECT_STREQ(again[0].value, "Question 1");
    EXPECT_EQ(again[1].value_state, 7);
    // 'h' and 'i' each become a space; with the space already there that makes three before 42.
    EXPECT_STREQ(again[1].value, "   42") << "lower-case letters are not in the welcome alphabet";
    // Only what was set is cached: line1 being known says nothing about line2.
    EXPECT_EQ(again[2].value_state, 0);
}

TEST_F(StationTest, Gen1RoomCodeNeedsAnIdleBaseAndNoFixedFrequency)
{
    std::shared_ptr<FakeHidState> device;
    QuorixStationHandle_ *handle = openGen1(&device, uniqueDevicePath("gen1-room"));
    ASSERT_NE(handle, nullptr);
    QuorixConfigParam room[] = {configEntry("roomcode", "CD")};

    m_gen1.statusReply[9] = 1; // busy
    EXPECT_EQ(quorix_config_set(handle, room, 1).err, QUORIX_ERR_STATE_CONFLICT);
    m_gen1.statusReply[9] = 0;
    m_gen1.fixedFrequency = 0xAD;
    // The refusal names the roomcode entry, index 0, although the clash is with a setting that is
    // not in the list.
    const quorix_status conflict = quorix_config_set(handle, room, 1);
    EXPECT_EQ(conflict.err, QUORIX_ERR_DATA_CONFLICT);
    EXPECT_EQ(conflict.extra, 0u);

    QuorixConfigParam fixed[] = {configEntry("fixroom", "")};
    ASSERT_EQ(quorix_config_get(handle, fixed, 1).code, 1u);
    EXPECT_STREQ(fixed[0].value, "AD");

    // Room code with an empty fixed code clears the fixed frequency first.
    QuorixConfigParam both[] = {configEntry("fixroom", ""), configEntry("roomcode", "CD")};
    const size_t mark = device->written().size();
    ASSERT_EQ(quorix_config_set(handle, both, 2).code, 1u);
    const auto written = device->written();
    // Exactly three reports: the status read that shows the base is idle, the clearing of the
    // fixed code and the new room code.
    ASSERT_EQ(written.size(), mark + 3);
    EXPECT_EQ(gen1Request(written[mark], 2), (std::vector<uint8_t>{0x01, 0x15}));
    EXPECT_EQ(gen1Request(written[mark + 1], 4), (std::vector<uint8_t>{0x01, 0x21, 0, 0}));
    // 'C' less 0x20 is 0x23, and 0x23 ^ 0x44 ('D') gives the check byte 0x67.
    const uint8_t f1 = 'C' - 0x20;
    EXPECT_EQ(gen1Request(written[mark + 2], 5),
              (std::vector<uint8_t>{0x01, 0x10, f1, 'D', static_cast<uint8_t>(f1 ^ 'D')}));

    // Setting a fixed code and a room code together contradicts itself, so it is refused as a bad
    // parameter and not as a conflict with the base.
    QuorixConfigParam bothFixed[] = {configEntry("fixroom", "AB"), configEntry("roomcode", "CD")};
    const quorix_status refused = quorix_config_set(handle, bothFixed, 2);
    EXPECT_EQ(refused.err, QUORIX_ERR_INVALID_PARAM);
    EXPECT_EQ(refused.extra, 0u);
}

TEST_F(StationTest, Ghz24ConfigurationAndCorrectAnswers)
{
    std::shared_ptr<FakeHidState> device;
    QuorixStationHandle_ *handle = openGhz24Hid(&device);
    ASSERT_NE(handle, nullptr);
    using Units = std::vector<std::vector<uint8_t>>;
    auto unitsSince = [&](size_t mark) {
        const auto written = device->written();
        return ghz24Units(std::vector<FakeReport>(written.begin() + static_cast<std::ptrdiff_t>(mark), written.end()));
    };

    // Room code with an empty fixed code: "EE" first, then the room code.
    size_t mark = device->written().size();
    // The room code is listed first on purpose of the check below: the sending order comes from
    // the driver, not from the caller's list.
    QuorixConfigParam both[] = {configEntry("roomcode", "BC"), configEntry("fixroom", "")};
    ASSERT_EQ(quorix_config_set(handle, both, 2).code, 1u);
    EXPECT_EQ(unitsSince(mark), (Units{{0x11, 0x00}, {0x17, 0x02, 'E', 'E'}, {0x12, 0x02, 'B', 'C'}}));

    // Display lines do not exist on this base.
    mark = device->written().size();
    // The value is 25 characters long. The first generation refuses a long line, but here the
    // entry is ignored before its length matters.
    QuorixConfigParam line[] = {configEntry("line1", "anything at all, too long")};
    EXPECT_EQ(quorix_config_set(handle, line, 1).code, 1u);
    EXPECT_EQ(device->written().size(), mark);

    // A fixed room code blocks room-code changes; a busy base too.
    m_ghz24.fixedRoom[0] = 'A';
    m_ghz24.fixedRoom[1] = 'D';
    QuorixConfigParam room[] = {configEntry("roomcode", "CC")};
    EXPECT_EQ(quorix_config_set(handle, room, 1).err, QUORIX_ERR_DATA_CONFLICT);
    // The fixed code "AD" is still set, so both obstacles hold at once. The state conflict is the
    // one reported, which means the busy check comes first.
    m_ghz24.baseState = 0x40;
    EXPECT_EQ(quorix_config_set(handle, room, 1).err, QUORIX_ERR_STATE_CONFLICT);
    m_ghz24.baseState = 0;
    QuorixConfigParam get[] = {configEntry("fixroom", ""), configEntry("line1", ""), configEntry("roomcode", "")};
    ASSERT_EQ(quorix_config_get(handle, get, 3).code, 1u);
    EXPECT_STREQ(get[0].value, "AD");
    EXPECT_EQ(get[1].value_state, 0);
    // Still "AB" although "BC" was set above, because the value is read from the base and the fake
    // does not apply commands.
    EXPECT_STREQ(get[2].value, "AB");

    // Voting: multiple choice only.
    EXPECT_EQ(quorix_state_enter_voting(handle, QUORIX_VOTING_MODE_NUMERIC).err, QUORIX_ERR_INVALID_PARAM);
    EXPECT_EQ(quorix_state_enter_quizzing(handle, QUORIX_QUIZZING_MODE_NUMERIC, 0, 5).err, QUORIX_ERR_INVALID_PARAM);
    ASSERT_EQ(quorix_state_enter_voting(handle, QUORIX_VOTING_MODE_MULTIPLE_CHOICE).code, 1u);

    // Correct answers for all remotes, back to idle.
    char answers[2][QUORIX_ANSWER_SLOT_CHARS] = {"B", "D"};
    mark = device->written().size();
    ASSERT_EQ(quorix_state_exit_voting(handle, answers[0], 2, nullptr, -1).code, 1u);
    // The unit has room for four letters, and unused places are filled with 'X'. The last byte is
    // 0 because no remote ids follow; -1 with a null list means all remotes. The second unit
    // returns the base to idle.
    EXPECT_EQ(unitsSince(mark), (Units{{0x40, 0x05, 'B', 'D', 'X', 'X', 0}, {0x10, 0x01, 0x00}}));
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_IDLE);

    // From login, with 12 remotes: flag 1, then ids in groups of 5, 5 and 2.
    ASSERT_EQ(quorix_state_enter_login(handle, nullptr).code, 1u);
    ASSERT_EQ(quorix_state_enter_voting(handle, 0).code, 1u);
    std::vector<quorix_remote_id> ids;
    // Only the first byte differs between the ids, so it shows which id a group starts with.
    for (uint8_t i = 0; i < 12; ++i)
        ids.push_back(remoteId(i, 0x10, 0x20));
    char badAnswer[1][QUORIX_ANSWER_SLOT_CHARS] = {"BC"};
    // A slot may hold a single letter here, so "BC" is refused. Five answers exceed the unit's
    // four places, and a count of 3 without a list of ids has nothing to send.
    EXPECT_EQ(quorix_state_exit_voting(handle, badAnswer[0], 1, nullptr, -1).err, QUORIX_ERR_INVALID_PARAM);
    EXPECT_EQ(quorix_state_exit_voting(handle, answers[0], 5, nullptr, -1).err, QUORIX_ERR_INVALID_PARAM);
    EXPECT_EQ(quorix_state_exit_voting(handle, answers[0], 1, nullptr, 3).err, QUORIX_ERR_INVALID_PARAM);
    // The refused calls leave the vote running, so the valid one below can still end it.
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_VOTING);
    mark = device->written().size();
    ASSERT_EQ(quorix_state_exit_voting(handle, answers[0], 1, ids.data(), 12).code, 1u);
    const Units sent = unitsSince(mark);
    // One unit with the answers, three with ids and one that sets the next state.
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent[0], (std::vector<uint8_t>{0x40, 0x05, 'B', 'X', 'X', 'X', 1}));
    EXPECT_EQ(sent[1][0], 0x41);
    // Five ids of three bytes each, without their check bytes, after the two bytes of code and
    // length. The last group has two ids and so six bytes.
    EXPECT_EQ(sent[1].size(), 2u + 15u);
    EXPECT_EQ(sent[2].size(), 2u + 15u);
    EXPECT_EQ(sent[3].size(), 2u + 6u);
    EXPECT_EQ(sent[3][2], 10) << "the third group starts with the eleventh id";
    // 0x40 instead of the 0x00 seen above, because this vote was begun in login and returns there.
    EXPECT_EQ(sent[4], (std::vector<uint8_t>{0x10, 0x01, 0x40}));
    EXPECT_EQ(quorix_state_get(handle), QUORIX_STATE_LOGIN);
}

// ---------------------------------------------------------------------------
// Serial-port discovery
// ---------------------------------------------------------------------------

TEST(LinuxSerialPortDiscoveryTest, FindsTtysWhoseUsbParentHasTheIds)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QDir dir(root.path());
    // Creates the folders on the way and closes the file on return, so its text is on disk before
    // the discovery reads it. An ASSERT in a lambda leaves only the lambda; the test itself goes
    // on.
    auto writeFile = [&](const QString &path, const QByteArray &text) {
        ASSERT_TRUE(dir.mkpath(QFileInfo(dir.filePath(path)).path()));
        QFile file(dir.filePath(path));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    // Links to an absolute path, so the target resolves the same from any depth of the tree.
    auto link = [&](const QString &target, const QString &name) {
        ASSERT_TRUE(dir.mkpath(QFileInfo(dir.filePath(name)).path()));
        ASSERT_EQ(::symlink(dir.filePath(target).toUtf8().constData(), dir.filePath(name).toUtf8().constData()), 0);
    };
    // The base: the ids sit two levels above the tty's interface.
    writeFile("devices/usb1/1-1/idVendor", "1881\n");
    writeFile("devices/usb1/1-1/idProduct", "0800\n");
    ASSERT_TRUE(dir.mkpath("devices/usb1/1-1/1-1:1.0/ttyACM3"));
    // The link leads to the interface folder 1-1:1.0, which has no ids. The search has to climb to
    // its parent 1-1 to find them.
    link("devices/usb1/1-1/1-1:1.0", "class/tty/ttyACM3/device");
    // Another vendor's serial adapter.
    writeFile("devices/usb1/1-2/idVendor", "0403\n");
    // The same product id as the base, so only the vendor id tells the two apart.
    writeFile("devices/usb1/1-2/idProduct", "0800\n");
    ASSERT_TRUE(dir.mkpath("devices/usb1/1-2/1-2:1.0"));
    link("devices/usb1/1-2/1-2:1.0", "class/tty/ttyUSB0/device");
    // Only a vendor id at the first level that has one: not listed.
    writeFile("devices/usb2/2-1/idVendor", "1881\n");
    // The product id sits one folder above the vendor id. Taking each from the nearest folder that
    // has it would wrongly match this port.
    writeFile("devices/usb2/idProduct", "0800\n");
    ASSERT_TRUE(dir.mkpath("devices/usb2/2-1/2-1:1.0"));
    link("devices/usb2/2-1/2-1:1.0", "class/tty/ttyACM9/device");
    // A virtual terminal without a device.
    ASSERT_TRUE(dir.mkpath("class/tty/tty1"));

    LinuxSerialPortDiscovery discovery(root.path().toStdString(), "/dev");
    // The full list is compared, so neither the other vendor's adapter, the split ids nor the
    // terminal without a device may appear in it.
    EXPECT_EQ(discovery.serialPorts(0x1881, 0x0800), (std::vector<std::string>{"/dev/ttyACM3"}));
    // The adapter is found when its own ids are asked for, so it was left out above because of its
    // vendor and not because of its name or layout.
    EXPECT_EQ(discovery.serialPorts(0x0403, 0x0800), (std::vector<std::string>{"/dev/ttyUSB0"}));
    EXPECT_TRUE(discovery.serialPorts(0x1881, 0x0805).empty());
    // A folder that does not exist gives an empty list, not an error.
    LinuxSerialPortDiscovery nothing("/quorix/no/sysfs/here");
    EXPECT_TRUE(nothing.serialPorts(0x1881, 0x0800).empty());
}
