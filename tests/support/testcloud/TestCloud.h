#pragma once
// The loopback test cloud: an HTTP/1.1 server on 127.0.0.1, plain on one port
// and TLS (certificate of the build's test CA) on another, run on a thread of
// its own. It serves the routes of its route table with the checks a real
// cloud makes, records every request, and lets a test script replies and
// inject faults per route.
//
//     testcloud::TestCloud cloud;
//     ASSERT_TRUE(cloud.start());
//     cloud.queueFault("GET", "/pelvar/v4/profile", testcloud::TestCloudFault::dropConnection());
//     ... point the client at cloud.baseUrl() ...
//     auto seen = cloud.waitForRequest("GET", "/pelvar/v4/profile");
//
// Every member may be called from any thread. Route handlers run on the
// server's thread and must not block.
//
// Websocket services are routed by path pattern as well (addWebSocketRoute),
// on both ports. An opening handshake is recorded like any other request
// (method "GET", its path, the status it was answered with: 101 when taken).

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudReply.h"
#include "support/testcloud/TestCloudRequest.h"
#include "support/testcloud/TestCloudRouter.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testcloud {

// One websocket connection the cloud took, as its service sees it. Every
// member may be called from any thread; the work is done on the server thread.
class TestCloudWebSocket
{
public:
    // How the connection answers the client's pings; the other frames are
    // read and handed on in every mode.
    enum class ReadMode {
        Read,  // each ping answered at once
        Hold,  // no pong until the mode changes
        Delay, // each pong the delay after its ping (after the pong before it)
    };
    struct PongRule
    {
        ReadMode mode = ReadMode::Read;
        std::chrono::milliseconds delay{0};
    };

    virtual ~TestCloudWebSocket() = default;
    virtual std::uint64_t connectionId() const = 0; // as recorded with the handshake
    virtual bool tls() const = 0;
    virtual bool isOpen() const = 0;
    virtual void sendBinary(std::string bytes) = 0;
    virtual void sendText(std::string text) = 0;
    // A close frame with the code (1000: normal), then the closing handshake.
    virtual void close(std::uint16_t code = 1000, std::string reason = {}) = 0;
    // The TCP connection goes without a close frame.
    virtual void drop() = 0;
    virtual void setReadMode(ReadMode mode, std::chrono::milliseconds delay = std::chrono::milliseconds(0)) = 0;
};

// A websocket service: decides the handshake and hears what happens on the
// connections it took. Callbacks run on the server thread and must not block.
struct TestCloudWebSocketHandler
{
    // Refuses the handshake with the reply it returns, or takes it (nullopt).
    // May set request.authUserId; the request is recorded after it returns.
    std::function<std::optional<TestCloudReply>(TestCloudRequest &request)> handshake;
    // The connection is open; reads start after this returns.
    std::function<void(const std::shared_ptr<TestCloudWebSocket> &socket, const TestCloudRequest &request)> opened;
    // Hears a ping. A service that rules how every connection of its own
    // answers, the open ones and those still to come, returns the rule in
    // force as the ping arrives; nullopt leaves it to the connection's mode.
    std::function<std::optional<TestCloudWebSocket::PongRule>(TestCloudWebSocket &socket, const std::string &payload)>
        ping;
    std::function<void(TestCloudWebSocket &socket, const std::string &payload, bool binary)> message;
    // A close frame the client sent: its status code (1005 when it carried
    // none) and reason. `closed` follows when the connection goes.
    std::function<void(TestCloudWebSocket &socket, std::uint16_t code, const std::string &reason)> closeReceived;
    std::function<void(TestCloudWebSocket &socket)> closed;
};

class TestCloud
{
public:
    struct TlsFiles
    {
        std::string certificateChain; // PEM: server certificate (then intermediates)
        std::string privateKey;       // PEM
    };

    static constexpr std::chrono::milliseconds DEFAULT_WAIT{10000};

    // Adds the sign-in routes of the demo instructor (TestCloudSignIn).
    TestCloud();
    ~TestCloud(); // stops
    TestCloud(const TestCloud &) = delete;
    TestCloud &operator=(const TestCloud &) = delete;

    // Binds 127.0.0.1 (port 0: any free port) and starts serving. False, with
    // lastError(), when a port cannot be bound or the TLS files cannot be read.
    bool start(std::uint16_t port = 0, std::uint16_t tlsPort = 0);
    // Closes every connection, stalled and delayed ones included, and joins the thread.
    void stop();
    bool isRunning() const;
    // An outage: while away, every connection is closed as soon as it is
    // taken, before a byte is read; going away closes the open ones,
    // websockets included, without a reply or a close frame. The listening
    // ports stay, so the same addresses work again once the cloud is back.
    void setAway(bool away);
    bool isAway() const;
    std::size_t refusedConnections() const; // closed on arrival while away, since construction
    std::string lastError() const;

    std::uint16_t port() const;
    std::uint16_t tlsPort() const;
    std::string baseUrl() const;    // "http://127.0.0.1:<port>"
    std::string tlsBaseUrl() const; // "https://127.0.0.1:<tlsPort>"

    // Files made by the build: the test CA that a client trusts, and the
    // server certificate for 127.0.0.1 and localhost that it signed.
    static std::string caCertificatePath();
    static TlsFiles defaultTlsFiles();
    void setTlsFiles(const TlsFiles &files); // takes effect at the next start()

    TestCloudRouter &router();
    TestCloudAuth &auth();

    void addRoute(const std::string &method, const std::string &pattern, TestCloudRouter::Handler handler,
                  TestCloudAuth::Policy policy = {});
    void setReply(const std::string &method, const std::string &pattern, TestCloudReply reply);
    void queueReply(const std::string &method, const std::string &pattern, TestCloudReply reply);
    void setFault(const std::string &method, const std::string &pattern, TestCloudFault fault);
    void queueFault(const std::string &method, const std::string &pattern, TestCloudFault fault);
    void clearScripts(const std::string &method, const std::string &pattern);
    // A fault on every request, websocket handshakes included, ahead of the
    // routes' own (as from a gateway in front of the cloud); nullopt clears
    // it. With onlyWhile it applies while that holds.
    void setFaultOnEveryRequest(std::optional<TestCloudFault> fault);

    // A websocket service on the path pattern (the router's pattern form);
    // replaces one on the same pattern. Scripts and faults set on "GET pattern"
    // are applied to handshakes before the service sees them.
    void addWebSocketRoute(const std::string &pattern, TestCloudWebSocketHandler handler);

    // A handler changes the cloud's state before its request is recorded: the
    // reads of the record first wait for the requests being served, so what
    // a test saw a handler change has its request in what they return.
    std::vector<TestCloudRequest> requests() const;
    // Requests that the route "method pattern" took.
    std::vector<TestCloudRequest> requests(const std::string &method, const std::string &pattern) const;
    std::size_t requestCount() const;
    void clearRequests();

    // The first recorded request (earlier ones included) that satisfies the
    // predicate, waiting for it up to `timeout`. On the thread of a running Qt
    // application the wait keeps that thread's events flowing, so a network
    // access manager living there can send.
    std::optional<TestCloudRequest> waitForRequest(const std::function<bool(const TestCloudRequest &)> &predicate,
                                                   std::chrono::milliseconds timeout = DEFAULT_WAIT) const;
    std::optional<TestCloudRequest> waitForRequest(const std::string &method, const std::string &pattern,
                                                   std::chrono::milliseconds timeout = DEFAULT_WAIT) const;

    // Connections the server holds open right now (stalled ones included).
    std::size_t openConnections() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace testcloud
