#pragma once
// The facilitator's session web socket of a running class: the desktop client
// opens it with the signed handshake of its REST core (no token: the
// signature form, "Date" and "Client-Tag"; over TLS also "VELL-WS-ACK" =
// "false" and "VELL-WS-VER" = "4") and keeps it alive with pings. A handshake
// that fails a check is refused with 401. The cloud pushes binary session
// messages (leader JSON, blank line, body) down the socket.
//
//     testcloud::TestCloudSessionSocket sessionSocket;
//     sessionSocket.install(cloud);
//     ... the client connects ...
//     sessionSocket.pushBinary(TestCloudSessionSocket::message({"sessionJoin"}, R"({"userId":"u1"})"));
//     sessionSocket.withholdPongs();
//
// Copies share one state, and the installed route holds it too. Thread-safe.

#include "support/testcloud/TestCloud.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudSessionSocket
{
public:
    static const char *const JOIN_PATH; // "/pelvar/v1/facilitator/session/join/:courseid:"

    TestCloudSessionSocket();

    void install(TestCloud &cloud) const;

    // How pings are answered, on open connections and on later ones: in
    // force for every ping the cloud reads after the call returns.
    void answerPings();                               // at once (the default)
    void withholdPongs();                             // never
    void delayPongs(std::chrono::milliseconds delay); // each pong that long after its ping

    // Every connected client: a close frame with the code, or the TCP
    // connection dropped without one. Returns the clients it reached.
    std::size_t closeClients(std::uint16_t code = 1000, const std::string &reason = {});
    std::size_t dropClients();
    // Sends the bytes, unchanged, as one binary frame to every connected client.
    std::size_t pushBinary(const std::string &bytes);

    // Every later handshake is refused with 401 (as for a client the cloud
    // no longer takes), until told otherwise; open connections stay.
    void refuseHandshakes(bool refuse);
    std::size_t handshakesRefused() const; // since install or clearCounts

    std::size_t connectedClients() const;
    std::size_t connectionsTaken() const; // handshakes taken since install
    std::size_t pingCount() const;
    std::size_t pongsWithheld() const;                 // pings left unanswered by the hold
    std::vector<std::string> pingPayloads() const;     // in arrival order
    std::vector<std::string> messagesReceived() const; // data frames the clients sent
    void clearCounts();

    // A binary session message: the leader {"content-type":"text/json",
    // "Content-Length":<body bytes>,"Content-MD5":<32 lower-case hex digits>,
    // "resource":[...]}, a blank line, then the body bytes.
    static std::string message(const std::vector<std::string> &resources, const std::string &body);
    static std::string md5Hex(const std::string &bytes);

    // The instructor web application's remote control of the class, as the
    // cloud relays it down the session socket. Each names the web
    // application's own session in "sessionId" (not the desktop's class
    // session or meeting); the question-end and results messages also carry
    // the instructor's "userId" when one is given.
    static std::string sessionQuestionEvent(const std::string &sessionId, int questionType, bool isAnonymous);
    static std::string sessionQuestionEndEvent(const std::string &sessionId, const std::string &userId = {});
    static std::string sessionSlideEvent(const std::string &sessionId, const std::string &slideType);
    static std::string sessionToggleResultsEvent(const std::string &sessionId, const std::string &userId = {});
    static std::string sessionEndInstructorEvent(const std::string &sessionId, bool createExitPoll);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
