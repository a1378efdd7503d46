/*
 * Keeps a mutex-guarded list of routes and decides which one answers a given method and path.
 * Registering a handler and scripting a reply or fault share one find-or-create helper, so they
 * may come in either order for the same method and pattern. A lookup splits pattern and path into
 * segments, picks the match with the most literals and returns its handler, checks and scripts by
 * value, so the caller needs no lock to use them.
 */
#include "support/testcloud/TestCloudRouter.h"

#include <algorithm>

namespace testcloud {

namespace {

// The result is never empty: "" and "/" both give one empty segment. A trailing slash counts, as
// "/a/" gives "a" and "", so it does not match the pattern "/a".
std::vector<std::string> segments(const std::string &path)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    if (!path.empty() && path.front() == '/')
        start = 1;
    while (start <= path.size()) {
        const auto slash = path.find('/', start);
        out.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return out;
}

int literalCount(const std::string &pattern)
{
    const auto parts = segments(pattern);
    return int(std::count_if(parts.begin(), parts.end(),
                             [](const std::string &s) { return s != "*" && (s.empty() || s.front() != ':'); }));
}

} // namespace

std::string TestCloudRouter::routeKey(const std::string &method, const std::string &pattern)
{
    return method + ' ' + pattern;
}

bool TestCloudRouter::matches(const std::string &pattern, const std::string &path,
                              std::map<std::string, std::string> *params)
{
    const auto want = segments(pattern);
    const auto have = segments(path);
    std::map<std::string, std::string> found;
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i] == "*" && i + 1 == want.size())
            break;
        if (i >= have.size())
            return false;
        if (want[i].size() > 1 && want[i].front() == ':') {
            // A parameter needs a value: "/a/:id" refuses "/a/".
            if (have[i].empty())
                return false;
            found[want[i].substr(1)] = have[i];
        } else if (want[i] != have[i]) {
            return false;
        }
        // Without a final "*" the lengths must agree, or "/a" would match "/a/b".
        if (i + 1 == want.size() && have.size() != want.size())
            return false;
    }
    // Written only on success; after a failed match the caller's map is untouched.
    if (params)
        *params = std::move(found);
    return true;
}

// The reference lasts only until the next route is added, since growing the vector can move its
// elements.
TestCloudRouter::Route &TestCloudRouter::routeFor(const std::string &method, const std::string &pattern)
{
    for (Route &r : m_routes) {
        if (r.method == method && r.pattern == pattern)
            return r;
    }
    Route r;
    r.method = method;
    r.pattern = pattern;
    r.literals = literalCount(pattern);
    m_routes.push_back(std::move(r));
    return m_routes.back();
}

void TestCloudRouter::addRoute(const std::string &method, const std::string &pattern, Handler handler,
                               TestCloudAuth::Policy policy)
{
    std::lock_guard lock(m_mutex);
    Route &r = routeFor(method, pattern);
    r.handler = std::move(handler);
    r.policy = std::move(policy);
}

// Also true for a route that only scripting has created.
bool TestCloudRouter::hasRoute(const std::string &method, const std::string &pattern) const
{
    std::lock_guard lock(m_mutex);
    return std::any_of(m_routes.begin(), m_routes.end(),
                       [&](const Route &r) { return r.method == method && r.pattern == pattern; });
}

void TestCloudRouter::setReply(const std::string &method, const std::string &pattern, TestCloudReply reply)
{
    std::lock_guard lock(m_mutex);
    routeFor(method, pattern).reply = std::move(reply);
}

void TestCloudRouter::queueReply(const std::string &method, const std::string &pattern, TestCloudReply reply)
{
    std::lock_guard lock(m_mutex);
    routeFor(method, pattern).queuedReplies.push_back(std::move(reply));
}

void TestCloudRouter::setFault(const std::string &method, const std::string &pattern, TestCloudFault fault)
{
    std::lock_guard lock(m_mutex);
    routeFor(method, pattern).fault = std::move(fault);
}

void TestCloudRouter::queueFault(const std::string &method, const std::string &pattern, TestCloudFault fault)
{
    std::lock_guard lock(m_mutex);
    routeFor(method, pattern).queuedFaults.push_back(std::move(fault));
}

void TestCloudRouter::clearScripts(const std::string &method, const std::string &pattern)
{
    std::lock_guard lock(m_mutex);
    // Searches directly instead of through routeFor(), so clearing an unknown pattern adds no
    // route.
    for (Route &r : m_routes) {
        if (r.method == method && r.pattern == pattern) {
            r.reply.reset();
            r.queuedReplies.clear();
            r.fault.reset();
            r.queuedFaults.clear();
        }
    }
}

void TestCloudRouter::clearAllScripts()
{
    std::lock_guard lock(m_mutex);
    for (Route &r : m_routes) {
        r.reply.reset();
        r.queuedReplies.clear();
        r.fault.reset();
        r.queuedFaults.clear();
    }
}

TestCloudRouter::Match TestCloudRouter::take(const std::string &method, const std::string &path)
{
    std::lock_guard lock(m_mutex);
    Route *best = nullptr;
    std::map<std::string, std::string> bestParams;
    for (Route &r : m_routes) {
        std::map<std::string, std::string> params;
        if (r.method != method || !matches(r.pattern, path, &params))
            continue;
        // Strictly greater, so a tie keeps the earlier route. For ".../results/batch" the batch
        // pattern has 5 literals against 4 for ".../results/:resultid" and wins in either order.
        if (!best || r.literals > best->literals) {
            best = &r;
            bestParams = std::move(params);
        }
    }
    Match m;
    if (!best)
        return m;
    m.found = true;
    m.routeKey = routeKey(best->method, best->pattern);
    m.params = std::move(bestParams);
    m.handler = best->handler;
    m.policy = best->policy;
    // Replies and faults are drawn independently, so one request can use up one of each.
    if (!best->queuedReplies.empty()) {
        m.scripted = std::move(best->queuedReplies.front());
        best->queuedReplies.pop_front();
    } else {
        // Copied, not moved, so the standing reply remains for later requests.
        m.scripted = best->reply;
    }
    if (!best->queuedFaults.empty()) {
        m.fault = std::move(best->queuedFaults.front());
        best->queuedFaults.pop_front();
    } else {
        m.fault = best->fault;
    }
    return m;
}

} // namespace testcloud
