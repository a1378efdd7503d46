/*
 * Builds the replies handlers return: JSON, plain text and the cloud's own error object, whose
 * reason is escaped here by hand.
 */
#include "support/testcloud/TestCloudReply.h"

namespace testcloud {

namespace {

std::string jsonEscaped(const std::string &text)
{
    static const char hex[] = "0123456789abcdef";
    std::string out;
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20) {
            out += "\\u00";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += ch;
        }
    }
    return out;
}

} // namespace

TestCloudReply TestCloudReply::json(int status, std::string body)
{
    TestCloudReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

TestCloudReply TestCloudReply::text(int status, std::string body)
{
    TestCloudReply r;
    r.status = status;
    r.contentType = "text/plain; charset=utf-8";
    r.body = std::move(body);
    return r;
}

TestCloudReply TestCloudReply::error(int status, const std::string &reason)
{
    return json(status, "{\"status\":" + std::to_string(status) + ",\"error\":\"" + jsonEscaped(reason) + "\"}");
}

} // namespace testcloud
