#pragma once
// What the signed services read from a request and check in it first.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudRequest.h"

#include <QByteArray>

#include <optional>
#include <string>

namespace testcloud {

// Ids reach the path percent-encoded.
inline std::string decoded(const std::string &text)
{
    return QByteArray::fromPercentEncoding(QByteArray::fromStdString(text)).toStdString();
}

// A ":name" segment of the route, decoded; empty when the route has none.
inline std::string param(const TestCloudRequest &request, const char *name)
{
    const auto found = request.params.find(name);
    return found == request.params.end() ? std::string() : decoded(found->second);
}

// A signed request carries the date it was signed at.
inline std::optional<TestCloudReply> checkDate(const TestCloudRequest &request)
{
    if (!request.hasHeader("Date") || !TestCloudAuth::parseDate(request.header("Date")))
        return refuse(400, "BAD_DATE", "Date missing or malformed");
    return std::nullopt;
}

} // namespace testcloud
