// The real base interface: each operation reaches the USB stack's facade with
// its arguments, the session counter, and the frequency shortcut through the
// manager it creates over the event interface.

#include "implementations/QuorixHID.h"

#include "QuorixUSB/Interfaces/IQuorixAPI.h"
#include "implementations/BaseManagementEventsQt.h"
#include "support/BaseTestDoubles.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QUuid>

#include <functional>
#include <string>
#include <vector>

namespace {

// Records every call as one line and answers with a set result.
class RecordingQuorixAPI : public IQuorixAPI
{
public:
    // Calls in order of arrival. The tests compare the whole vector, so a repeated or extra facade
    // call fails them just as a missing one does.
    std::vector<std::string> calls;
    bool result = true;
    // Answer of getBaseFirmwareVersion, kept apart from result because that operation returns text
    // and not a bool.
    QString firmware = "5.21";

    // Reduces the pointer to null or not null, so the expected lines hold no addresses. A row
    // therefore shows that a session pointer arrived, not which one.
    static std::string ptr(const void *p) { return p ? "session" : "null"; }

    void reInit() override { calls.push_back("reInit"); }
    void run() override { calls.push_back("run"); }
    void stop() override { calls.push_back("stop"); }
    bool startVotes(IVoteSessionMutators *m, const BaseIdx &i) override
    {
        return record("startVotes " + ptr(m) + " " + std::to_string(i));
    }
    bool sendScreenshot(IVoteSessionMutators *m, const BaseIdx &i) override
    {
        return record("sendScreenshot " + ptr(m) + " " + std::to_string(i));
    }
    bool stopVotes(IVoteSessionMutators *m, const BaseIdx &i) override
    {
        return record("stopVotes " + ptr(m) + " " + std::to_string(i));
    }
    bool startCaptureBaseCode(IVoteSessionMutators *m, const BaseIdx &i) override
    {
        return record("startCaptureBaseCode " + ptr(m) + " " + std::to_string(i));
    }
    bool stopCaptureBaseCode() override { return record("stopCaptureBaseCode"); }
    void printToScreenDevice(std::string text, const int &line) override
    {
        // The brackets mark where the text starts and ends, so a lost or added space at either end
        // would show in the comparison.
        calls.push_back("printToScreenDevice [" + text + "] " + std::to_string(line));
    }
    bool setInstructorRemoteId(std::string id) override { return record("setInstructorRemoteId " + id); }
    bool setWelcomeMessage(std::string text) override { return record("setWelcomeMessage " + text); }
    bool changeFrequencies(unsigned char a, unsigned char b, std::string id) override
    {
        // The bytes are written as characters, so 'B' and 'D' with id 0A1B2C3D give
        // "changeFrequencies BD 0A1B2C3D". The std::string in front is needed: adding a char to a
        // bare literal would move the pointer instead of appending.
        return record(std::string("changeFrequencies ") + char(a) + char(b) + " " + id);
    }
    void soundFrequencies(unsigned int duration, unsigned char a, unsigned char b) override
    {
        calls.push_back("soundFrequencies " + std::to_string(duration) + " " + char(a) + char(b));
    }
    void startLogin(ClickerID id) override { calls.push_back("startLogin " + id); }
    void stopRFActivity() override { calls.push_back("stopRFActivity"); }
    QString getBaseFirmwareVersion() override
    {
        calls.push_back("getBaseFirmwareVersion");
        return firmware;
    }

private:
    // Common end of the operations that return a bool. It logs before it answers, so a call that
    // is told false still appears in calls.
    bool record(const std::string &line)
    {
        calls.push_back(line);
        return result;
    }
};

class QuorixHIDTest : public ::testing::Test
{
protected:
    // The recorder and the adapter are declared before base, so they exist when its constructor
    // receives their addresses and are destroyed after it.
    RecordingQuorixAPI api;
    BaseManagementEventsQt adapter;
    // The adapter fills both event roles here: the one handed back by getBaseManagementEvents and
    // the one the manager reports to. The wiring test below uses two objects to tell these roles
    // apart.
    QuorixHID base{&api, &adapter, &adapter, nullptr};
    FixedVoteSession session;
    SessionsParameters parameters;
};

struct HidForwardRow
{
    const char *name;
    // Calls the operation; returns its result as text ("-" for none).
    std::function<std::string(QuorixInterface &, IVoteSessionMutators *, SessionsParameters *)> call;
    // The one line the recorder must hold after the call, in the format its methods write.
    std::string expectedCall;
};

std::string hidBoolText(bool b)
{
    return b ? "true" : "false";
}

// The base indexes differ from row to row (3, 4, 5, 6), so a value carried to the wrong operation
// shows. Several names change on the way: reStart becomes reInit, login becomes run, logout
// becomes stopRFActivity and setInstructorId becomes setInstructorRemoteId. The session parameters
// are passed in but have no place in the facade's signatures.
std::vector<HidForwardRow> hidForwardRows()
{
    // clang-format off
    return {
        {"reStart", [](QuorixInterface &b, auto, auto) { b.reStart(); return std::string("-"); }, "reInit"},
        {"startVotes", [](QuorixInterface &b, auto m, auto p) { return hidBoolText(b.startVotes(m, 3, p)); },
         "startVotes session 3"},
        {"sendScreenshot", [](QuorixInterface &b, auto m, auto p) { return hidBoolText(b.sendScreenshot(m, 4, p)); },
         "sendScreenshot session 4"},
        {"stopVotes", [](QuorixInterface &b, auto m, auto p) { return hidBoolText(b.stopVotes(m, 5, p)); },
         "stopVotes session 5"},
        {"startCaptureBaseCode",
         [](QuorixInterface &b, auto m, auto p) { return hidBoolText(b.startCaptureBaseCode(m, 6, p)); },
         "startCaptureBaseCode session 6"},
        {"stopCaptureBaseCode", [](QuorixInterface &b, auto, auto) { return hidBoolText(b.stopCaptureBaseCode()); },
         "stopCaptureBaseCode"},
        {"printToScreenDevice",
         [](QuorixInterface &b, auto, auto) {
             // The facade takes a std::string and the expected line holds UTF-8 bytes. A
             // conversion through Latin-1 would fail here, since it has no Ω.
             b.printToScreenDevice(QString::fromUtf8("Grüße, Ω"), 2);
             return std::string("-");
         },
         "printToScreenDevice [Grüße, Ω] 2"},
        {"setInstructorId", [](QuorixInterface &b, auto, auto) { return hidBoolText(b.setInstructorId("0A1B2C3D")); },
         "setInstructorRemoteId 0A1B2C3D"},
        {"setWelcomeMessage", [](QuorixInterface &b, auto, auto) { return hidBoolText(b.setWelcomeMessage("HELLO")); },
         "setWelcomeMessage HELLO"},
        {"changeFrequencies",
         [](QuorixInterface &b, auto, auto) { return hidBoolText(b.changeFrequencies('B', 'D', "0A1B2C3D")); },
         "changeFrequencies BD 0A1B2C3D"},
        {"soundFrequencies scan",
         [](QuorixInterface &b, auto, auto) {
             // With both flags true the request goes to the facade. The flag pairs false, false
             // and true, false are answered without a facade call or reported free at once in the
             // tests further down.
             b.soundFrequencies(7, 'C', 'A', true, true);
             return std::string("-");
         },
         "soundFrequencies 7 CA"},
        {"login", [](QuorixInterface &b, auto, auto) { b.login(); return std::string("-"); }, "run"},
        {"logout", [](QuorixInterface &b, auto, auto) { b.logout(); return std::string("-"); }, "stopRFActivity"},
        {"getBaseFirmwareVersion",
         [](QuorixInterface &b, auto, auto) { return b.getBaseFirmwareVersion().toStdString(); },
         "getBaseFirmwareVersion"},
    };
    // clang-format on
}

} // namespace

TEST_F(QuorixHIDTest, EachOperationReachesTheFacadeOnceAndReturnsItsAnswer)
{
    EXPECT_EQ(base.getType(), QuorixInterface::REAL_BASE_TYPE);
    EXPECT_EQ(base.getId(), -1);
    EXPECT_EQ(base.getBaseManagementEvents(), &adapter);

    // Both answers are tried because an operation that returned a constant would pass one of the
    // two rounds.
    for (const bool answer : {true, false}) {
        api.result = answer;
        // The version text changes with the round, so a base that kept the first text it read
        // would fail the second round.
        api.firmware = answer ? "5.21" : "Base Not Connected";
        for (const HidForwardRow &row : hidForwardRows()) {
            SCOPED_TRACE(std::string(row.name) + (answer ? " true" : " false"));
            // Emptied for each row, so that the exact comparison below covers this one operation.
            api.calls.clear();
            const std::string got = row.call(base, &session, &parameters);
            EXPECT_EQ(api.calls, std::vector<std::string>{row.expectedCall});
            // The version row returns free text, neither "-" nor a bool word, so it has to be told
            // apart before the general check.
            if (std::string(row.name) == "getBaseFirmwareVersion") {
                EXPECT_EQ(got, api.firmware.toStdString());
            } else if (got != "-") {
                EXPECT_EQ(got, hidBoolText(answer));
            }
        }
    }
}

TEST_F(QuorixHIDTest, SessionsAreCountedWhateverTheArgumentsAndClosingDoesNothing)
{
    ErrResp resp;
    // Ids are the decimal text of a counter that starts at 0 for each new base.
    EXPECT_EQ(base.openSession("course-1", "first", QUuid::createUuid(), resp), "0");
    EXPECT_EQ(base.openSession(QString(), QString(), QUuid(), resp), "1");
    // A value set by hand, so that a write to the response by closeSession or the next openSession
    // would be seen. The id after closing is "2", which shows that closing does not turn the
    // counter back.
    resp.code = 42;
    base.closeSession(resp);
    EXPECT_EQ(base.openSession("course-1", "first", QUuid(), resp), "2");
    EXPECT_EQ(resp.code, 42);
    EXPECT_FALSE(resp.failure);
    EXPECT_TRUE(api.calls.empty());
}

// Without a scan the frequencies are reported free at once by the manager the
// base made over its event interface; with one nothing is reported yet.
TEST_F(QuorixHIDTest, FrequenciesWithoutAScanAreFreeAtOnceThroughTheAdapter)
{
    QSignalSpy free(&adapter, &BaseManagementQtSignals::frequenciesAreFreeSignal);
    QSignalSpy occupied(&adapter, &BaseManagementQtSignals::frequenciesAreOccupiedSignal);

    // The request is passed on and the recorder never reports back, so neither signal can follow
    // from it.
    base.soundFrequencies(3, 'A', 'B', true, true);
    EXPECT_EQ(free.count(), 0);
    EXPECT_EQ(api.calls, std::vector<std::string>{"soundFrequencies 3 AB"});

    // Without this the line of the scan request would still be there and the last check would
    // fail.
    api.calls.clear();
    base.soundFrequencies(3, 'A', 'B', false, false);
    EXPECT_EQ(free.count(), 1);
    EXPECT_EQ(occupied.count(), 0);
    EXPECT_TRUE(api.calls.empty());
}

// The manager is bound to the event interface given, not to the adapter
// returned to the controller.
TEST(QuorixHIDWiring, ManagerReportsToTheEventInterfaceGiven)
{
    RecordingQuorixAPI api;
    BaseManagementEventsQt returned;
    BaseManagementEventsQt receiving;
    QSignalSpy returnedFree(&returned, &BaseManagementQtSignals::frequenciesAreFreeSignal);
    QSignalSpy receivingFree(&receiving, &BaseManagementQtSignals::frequenciesAreFreeSignal);
    QuorixHID base(&api, &returned, &receiving, nullptr);

    // One true flag is not enough for a scan: with true and false the frequencies are reported
    // free during the call itself.
    base.soundFrequencies(1, 'A', 'A', true, false);
    EXPECT_EQ(returnedFree.count(), 0);
    EXPECT_EQ(receivingFree.count(), 1);
    EXPECT_EQ(base.getBaseManagementEvents(), &returned);
}

// The bare form has an empty facade and no manager: its operations report
// failure instead of reaching a base.
TEST(QuorixHIDBare, OperationsReportFailureWithoutAStack)
{
    QuorixHID bare;
    EXPECT_EQ(bare.getBaseManagementEvents(), nullptr);
    EXPECT_FALSE(bare.changeFrequencies('A', 'B', "0A1B2C3D"));
    EXPECT_FALSE(bare.setWelcomeMessage("HELLO"));
    EXPECT_FALSE(bare.stopVotes(nullptr, 0, nullptr));
    EXPECT_TRUE(bare.getBaseFirmwareVersion().isEmpty());
    // From here on the operations return nothing, so the check is that each of them comes back
    // although there is no facade or manager behind it.
    bare.soundFrequencies(3, 'A', 'B', false, false);
    bare.login();
    bare.logout();
    bare.reStart();
}
