#pragma once
// A reply the loopback cloud sends: from a route's handler, or scripted by a test.

#include <string>
#include <utility>
#include <vector>

namespace testcloud {

struct TestCloudReply
{
    int status = 200;
    std::string contentType = "application/json"; // no Content-Type header when empty
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers; // extra headers
    std::string reason = {}; // the status line's reason phrase; the status's usual one when empty

    static TestCloudReply json(int status, std::string body);
    static TestCloudReply text(int status, std::string body);
    // The cloud's refusal: {"status":N,"error":"reason"}.
    static TestCloudReply error(int status, const std::string &reason);
};

} // namespace testcloud
