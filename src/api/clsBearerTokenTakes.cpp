#include "api/clsBearerTokenTakes.h"

#include <QHash>

#include <algorithm>
#include <mutex>

namespace {

// Enough for every token of a day's sign-ins; the oldest goes first.
constexpr int KEPT_TOKENS = 16;

std::mutex s_takesMutex;
QHash<QString, quint64> s_latestTakes; // guarded by s_takesMutex
quint64 s_lastMark = 0;                // guarded by s_takesMutex

} // namespace

void clsBearerTokenTakes::noteTaken(const QString &token)
{
    if (token.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(s_takesMutex);
    s_latestTakes.insert(token, ++s_lastMark);
    if (s_latestTakes.size() <= KEPT_TOKENS)
        return;
    const auto oldest = std::min_element(s_latestTakes.begin(), s_latestTakes.end());
    s_latestTakes.erase(oldest);
}

quint64 clsBearerTokenTakes::latestTake(const QString &token)
{
    std::lock_guard<std::mutex> lock(s_takesMutex);
    return s_latestTakes.value(token, 0);
}
