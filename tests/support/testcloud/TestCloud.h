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
