#pragma once
// One request as the loopback cloud received it, kept for the test to inspect.

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testcloud {

struct TestCloudRequest
{
    std::uint64_t sequence = 0;     // 1 for the first request a cloud receives
    std::uint64_t connectionId = 0; // equal for requests on one kept-alive connection
    bool tls = false;
    std::string method;
    std::string target;                                       // as written on the request line
    std::string path;                                         // target up to '?', not decoded
    std::string query;                                        // target after '?', not decoded; empty without one
    std::vector<std::pair<std::string, std::string>> headers; // in arrival order
    std::string body;
    std::chrono::system_clock::time_point receivedAt;
    std::chrono::steady_clock::time_point receivedSteady;

    // Filled in by the cloud after routing.
    std::string route;                         // "METHOD pattern" of the route that took it; empty when none
    std::map<std::string, std::string> params; // values of the route's ":name" segments
    std::string authUserId;                    // account whose signature or bearer token the request carried
    int replyStatus = 0;                       // status the cloud answered with; 0 when no status line went out

    // Header names compare without regard to case; the first occurrence wins.
    bool hasHeader(std::string_view name) const;
    std::string header(std::string_view name) const;
    // The first value of a query item, not decoded; empty when absent.
    std::string queryItem(std::string_view name) const;
};

// 0-15 for a hexadecimal digit of either case, -1 for anything else.
int hexDigitValue(char c);

// Percent-decoding of a path segment, query or form value; with plusIsBlank
// ('+' in forms and queries) a '+' becomes a blank. A malformed escape is
// kept as it stands.
std::string percentDecoded(const std::string &text, bool plusIsBlank);

} // namespace testcloud
