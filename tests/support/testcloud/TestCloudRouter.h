#pragma once
// The loopback cloud's route table: routes by method and path pattern, each
// with its handler, its checks, scripted replies and injected faults.
//
// A pattern is a path whose segments are literal, ":name" (any one segment,
// its value passed to the handler) or a final "*" (the rest of the path). When
// several routes match, the one with more literal segments wins, then the one
// added first. Thread-safe; handlers run on the server thread without the
// table's lock held, so they may script the table themselves.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudReply.h"
#include "support/testcloud/TestCloudRequest.h"

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudRouter
{
public:
    using Handler = std::function<TestCloudReply(const TestCloudRequest &request)>;

    // What the table decided for one request; one-shot scripts are used up by it.
    struct Match
    {
        bool found = false;
        std::string routeKey; // "METHOD pattern"
        std::map<std::string, std::string> params;
        Handler handler;
        TestCloudAuth::Policy policy;
        std::optional<TestCloudReply> scripted;
        std::optional<TestCloudFault> fault;
    };

    // Adds the route, or replaces the handler and checks of an existing one
    // (its scripts stay).
    void addRoute(const std::string &method, const std::string &pattern, Handler handler,
                  TestCloudAuth::Policy policy = {});
    bool hasRoute(const std::string &method, const std::string &pattern) const;

    // Scripting a pattern that has no route yet adds one without a handler or checks.
    void setReply(const std::string &method, const std::string &pattern, TestCloudReply reply);
    void queueReply(const std::string &method, const std::string &pattern, TestCloudReply reply);
    void setFault(const std::string &method, const std::string &pattern, TestCloudFault fault);
    void queueFault(const std::string &method, const std::string &pattern, TestCloudFault fault);
    void clearScripts(const std::string &method, const std::string &pattern);
    void clearAllScripts();

    Match take(const std::string &method, const std::string &path);

    static bool matches(const std::string &pattern, const std::string &path,
                        std::map<std::string, std::string> *params = nullptr);
    static std::string routeKey(const std::string &method, const std::string &pattern);

private:
    struct Route
    {
        std::string method;
        std::string pattern;
        int literals = 0;
        Handler handler;
        TestCloudAuth::Policy policy;
        std::optional<TestCloudReply> reply;      // every time
        std::deque<TestCloudReply> queuedReplies; // one each time, before `reply`
        std::optional<TestCloudFault> fault;      // every time
        std::deque<TestCloudFault> queuedFaults;  // one each time, before `fault`
    };

    Route &routeFor(const std::string &method, const std::string &pattern); // caller holds m_mutex

    mutable std::mutex m_mutex;
    std::vector<Route> m_routes;
};

} // namespace testcloud
