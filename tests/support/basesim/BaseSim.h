#pragma once
// A simulated USB base station. It speaks the first-generation protocol
// (HID 0x1881:0x0150) or the 2.4 GHz protocol over HID (0x1881:0x0805) or over
// a serial port (USB 0x1881:0x0800, here a pseudo-terminal), so the station
// driver's real code runs against it unchanged.
//
//     basesim::BaseSim sim(basesim::BaseKind::Gen1Hid);
//     sim.install();                          // enumeration lists it now
//     basesim::StationEventLog log;           // StationEventLog.h
//     quorix_station_open(&basesim::StationEventLog::callback, &log, &handle, sim.descriptor());
//     ... quorix_state_enter_voting(handle, 0) ...
//     const basesim::RemoteId clicker(0x12, 0x34, 0x56);
//     sim.vote(clicker, "B");                 // votes only while a poll runs
//     sim.pressInstructorKey(teacher, basesim::InstructorKey::ArrowRight);
//     sim.setChannelBusy(true);               // next frequency checks hear activity
//     sim.setReply(0x16, basesim::Reply::Nak); // refuse login starts
//     sim.setReplyDelay(std::chrono::milliseconds(300));
//     sim.unplug();                           // the driver loses the device
//     EXPECT_EQ(sim.meanings().back(), "poll start");
//     EXPECT_EQ(sim.displayLine(1), "Question 1      ");
//
// What the base received is recorded with a decoded meaning (see
// meanings() for the texts). Installing registers the sim in a process-wide
// list behind the driver's HID device provider and serial-port discovery; the
// list is in place while at least one sim is installed, and then hides real
// bases. Every member may be called from any thread.

#include "support/basesim/BaseSimCodec.h"

#include "QuorixUSB/station/quorix_station.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <vector>

namespace basesim {

// The station kinds (same values as the driver's).
enum class BaseKind { Gen1Hid = 0, Ghz24Serial = 1, Ghz24Hid = 2 };
// "Gen1Hid", "Ghz24Serial", "Ghz24Hid": for test names and messages
// (GoogleTest prints parameters through PrintTo).
const char *kindName(BaseKind kind);
void PrintTo(BaseKind kind, std::ostream *out);

// What the base is doing, as its own commands left it.
enum class BaseState { Idle, Login, Voting, Quizzing };

// How the base answers a command.
enum class Reply {
    Normal, // do it and acknowledge / answer
    Nak,    // refuse: first generation "01 cmd 00", 2.4 GHz "BB 01 cmd"; nothing changes
    Silent, // no reply at all (the driver's wait runs out)
    Unplug, // the base is unplugged as the command arrives (no reply)
};

// Keys of the instructor's remote. The 2.4 GHz remote has A-F only.
enum class InstructorKey {
    A,
    B,
    C,
    D,
    E,
    F,
    ArrowLeft,
    ArrowRight,
    ArrowUp,
    ArrowDown,
    PresentationPrev,
    PresentationNext
};

// One command as the base received it.
struct SimCommand
{
    uint8_t command = 0;        // the command byte
    std::vector<uint8_t> bytes; // first generation: "01 cmd ..." cut to the command's length;
                                // 2.4 GHz: the frame unit [cmd, L, payload]
    std::string meaning;        // see BaseSim::meanings()
};

class BaseSim
{
public:
    explicit BaseSim(BaseKind kind);
    ~BaseSim(); // uninstalls
    BaseSim(const BaseSim &) = delete;
    BaseSim &operator=(const BaseSim &) = delete;

    BaseKind kind() const;

    // Makes the base visible to enumeration and open; uninstall hides it (an
    // open driver keeps its device until it closes it).
    void install();
    void uninstall();

    // The device path: "basesim-hid-<pid>-<n>" for HID, the pty's slave path
    // (/dev/pts/N) for serial. Changes when a serial base is plugged in again.
    std::string path() const;
    // What enumeration reports for this base.
    QuorixStationDescriptor descriptor() const;

    // ---- Clickers ---------------------------------------------------------
    // A student's answer; false (nothing sent) when no poll runs or the answer
    // cannot be keyed in the base's current mode. First generation: multiple
    // choice "A".."F", numeric ("12.5", "-3"), alphanumeric ("HELLO", "3.14");
    // in a quiz mode it is the answer to question 1 (see quizAnswer). 2.4 GHz:
    // "A".."F" only.
    bool vote(RemoteId remote, const std::string &answer);
    // A quiz answer (first generation, quiz modes only).
    bool quizAnswer(RemoteId remote, int questionNumber, const std::string &answer, int quizId = 1);
    // A key of the instructor's remote (sent in any state; the driver decides
    // by the instructor id it registered). False when the kind has no such key.
    bool pressInstructorKey(RemoteId instructor, InstructorKey key);
    // Raw input: a first-generation or 2.4 GHz HID report (zero-padded to 64
    // bytes), or bytes written to the serial port as they are.
    void sendRaw(const std::vector<uint8_t> &bytes);

    // ---- Scripting ----------------------------------------------------------
    // Whether frequency checks hear activity (busy) or not (clear). The result
    // follows the check's acknowledgement.
    void setChannelBusy(bool busy);
    // Answer `command` this way the next `times` times (-1: until changed).
    void setReply(uint8_t command, Reply reply, int times = -1);
    // Every reply (not the unsolicited input) waits this long before it goes.
    void setReplyDelay(std::chrono::milliseconds delay);
    // The base disappears: HID reads fail, the serial port hangs up, and
    // enumeration no longer lists it.
    void unplug();
    // Plugged in again as a freshly powered base (state idle, sequence numbers
    // restarted). A serial base gets a new pty path.
    void plugIn();
    bool plugged() const;

    // Base settings as stored in the base (set before or between commands).
    void setRoomCode(const std::string &letters);
    void setFixedRoomCode(const std::string &letters); // "" for none
    void setWelcome(const std::string &text);
    void setFirmware(uint8_t b0, uint8_t b1, uint8_t b2 = 0, uint8_t b3 = 0);

    // ---- Recorded state ---------------------------------------------------
    std::vector<SimCommand> received() const;
    // The meanings of received(), in order. First generation: "frequency AB",
    // "poll start", "poll stop", "line1 <16 chars>", "line2 <16 chars>",
    // "status", "login start", "voting mode 0x67 0 0" (mode byte, p1, p2),
    // "instructor id 01020300" / "instructor id clear", "instructor id get",
    // "fixed frequency AB" / "fixed frequency none", "fixed frequency get",
    // "welcome <8 chars>", "listen AB 5", "open 00 04". 2.4 GHz: "base state
    // idle|login|voting", "base state get", "room code BC", "room code get",
    // "instructor id 01020300" / "instructor id clear", "instructor id get",
    // "firmware get", "fixed room code AD" ("EE" clears), "fixed room code
    // get", "welcome <8 chars>", "welcome get", "correct answers BDXX flag 0",
    // "remote ids 01020300 040506..." (8 hex digits each), "listen AB",
    // "open 00". A malformed command gets "bad <hex bytes>" and a NAK; an
    // unknown one "unknown <hex bytes>" and a NAK.
    std::vector<std::string> meanings() const;
    void clearReceived();
    // Runs this thread's Qt events until a command with this meaning arrived
    // (counting those already received); false when the time ran out.
    bool waitForMeaning(const std::string &meaning, int timeoutMs = 20000) const;

    BaseState state() const;
    // First generation: the voting mode byte minus 0x66 (0..4) and p1, p2 of
    // the last voting-mode command; 2.4 GHz: 0.
    int votingMode() const;
    int quizQuestionCount() const;
    std::string displayLine(int line) const; // 1 or 2; 16 characters once set, else ""
    std::string welcome() const;             // 8 characters
    std::string roomCode() const;
    std::string fixedRoomCode() const; // "" for none
    std::optional<RemoteId> instructorId() const;
    // 2.4 GHz: the last correct answers (4 letters, 'X' padded), their flag
    // and the remote ids sent after them (all groups since the answers).
    std::string correctAnswers() const;
    int correctAnswersFlag() const;
    std::vector<RemoteId> correctRemoteIds() const;

    struct Impl;

private:
    std::shared_ptr<Impl> d;
};

} // namespace basesim
