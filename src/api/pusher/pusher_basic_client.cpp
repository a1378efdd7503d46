/*
 * Builds the address of a Pusher connection, keeps its timeouts and routes incoming frames to
 * handlers. dispatch_message parses a frame and fires m_all_events, whose slots include a filter
 * by channel and a filter by event name; channel_dispatcher adds a second filter by name beneath a
 * single channel. connect_dispatchers must have run for the filters to receive anything. The three
 * configurable timeouts are process-wide atomics shared by all clients, while the activity timeout
 * announced by the server belongs to one client.
 */
#include "api/pusher/pusher_client.h"
#include "config/clsLiveChannelSettings.h"

#include "util/qxlog.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string_view>

namespace pusher {

namespace {

const char TARGET_PREFIX[] = "/app/";
const char TARGET_QUERY[] = "?client=pusher++&version=0.01&protocol=7";

std::atomic<std::int64_t> g_handshake_timeout_ms{HANDSHAKE_TIMEOUT.count()};
std::atomic<std::int64_t> g_activity_timeout_ms{ACTIVITY_TIMEOUT.count()};
std::atomic<std::int64_t> g_pong_timeout_ms{PONG_TIMEOUT.count()};

// The "activity_timeout" (whole seconds) of a connection's announcement; zero
// when it has none that is usable.
std::chrono::milliseconds announced_activity_timeout(const std::string &data)
{
    rapidjson::Document document;
    document.Parse(data.data(), data.size());
    if (document.HasParseError() || !document.IsObject())
        return std::chrono::milliseconds(0);
    const auto it = document.FindMember("activity_timeout");
    // Text such as "120" in quotes is not a number and counts as unusable, as does anything below
    // one second.
    if (it == document.MemberEnd() || !it->value.IsNumber() || it->value.GetDouble() < 1)
        return std::chrono::milliseconds(0);
    // A day at most: anything longer would only overflow.
    const double seconds = std::min(it->value.GetDouble(), 86400.0);
    // Converts to milliseconds after the cap: 120 gives 120000, 1.5 gives 1500 and 100000 gives
    // 86400000.
    return std::chrono::milliseconds(static_cast<std::int64_t>(seconds * 1000));
}
} // namespace

// The domain setting is read once, here; a later change does not affect the host of an existing
// client.
basic_client::basic_client(const std::string &app_key, const std::string &cluster)
    : basic_client(app_key, cluster, clsLiveChannelSettings::values().domain.toStdString())
{
}

basic_client::basic_client(const std::string &app_key, const std::string &cluster, const std::string &domain)
    : m_host("ws-" + cluster + "." + domain)
    , m_target(TARGET_PREFIX + app_key + TARGET_QUERY)
    , m_channel_filter(&detail::client::by_channel)
    , m_event_filter(&detail::client::by_name)
{
}

basic_client::~basic_client() = default;

void basic_client::set_handshake_timeout(std::chrono::milliseconds timeout)
{
    g_handshake_timeout_ms = timeout.count();
}

std::chrono::milliseconds basic_client::handshake_timeout()
{
    return std::chrono::milliseconds(g_handshake_timeout_ms.load());
}

void basic_client::set_activity_timeout(std::chrono::milliseconds timeout)
{
    g_activity_timeout_ms = timeout.count();
}

std::chrono::milliseconds basic_client::activity_timeout()
{
    return std::chrono::milliseconds(g_activity_timeout_ms.load());
}

void basic_client::set_pong_timeout(std::chrono::milliseconds timeout)
{
    g_pong_timeout_ms = timeout.count();
}

std::chrono::milliseconds basic_client::pong_timeout()
{
    return std::chrono::milliseconds(g_pong_timeout_ms.load());
}

// The server can shorten the configured timeout but not lengthen it: 30 s announced against 120 s
// configured gives 30 s, and the reverse also gives 30 s. Zero means no usable announcement.
std::chrono::milliseconds basic_client::activity_deadline() const
{
    const std::chrono::milliseconds own = activity_timeout();
    if (m_server_activity_timeout.count() > 0 && m_server_activity_timeout < own)
        return m_server_activity_timeout;
    return own;
}

boost::signals2::connection basic_client::bind_all(const handler &h)
{
    // Discarding the returned connection leaves the handler attached; disconnecting takes an
    // explicit call on it.
    return m_all_events.connect(h);
}

void basic_client::connect_dispatchers()
{
    // The channel dispatcher and the name dispatcher become the first two
    // slots of all_events, ahead of every bind_all handler.
    if (m_dispatchers_connected)
        return;
    // Without this guard a second call would connect both filters again and deliver each event to
    // their handlers twice.
    m_dispatchers_connected = true;
    m_channel_filter.connect_source(m_all_events);
    m_event_filter.connect_source(m_all_events);
}

void basic_client::dispatch_message(const char *data, std::size_t size)
{
    if (!parse_frame(std::string_view(data, size), m_event)) {
        qCDebug(qxCategory).noquote() << "Pusher: dispatch_message: dropped a frame that is not an event," << size
                                      << "bytes";
        return;
    }
    // The channel must be empty, so an event of the same name on a channel cannot change the
    // timeout. An unusable announcement keeps the previous value.
    if (m_event.channel.empty() && m_event.name == "pusher:connection_established") {
        const std::chrono::milliseconds announced = announced_activity_timeout(m_event.data);
        if (announced.count() > 0)
            m_server_activity_timeout = announced;
    }
    // The timeout is updated first, so handlers of the connection event already see the new
    // deadline. m_event is reused and overwritten by the next frame.
    m_all_events(m_event);
}

// Finds or creates the filter by name for one channel and tells the caller through inserted
// whether the channel's entry is new.
detail::client::signal_filter &basic_client::channel_dispatcher(const std::string &channel, bool &inserted)
{
    event_signal &channel_signal = m_channel_filter.entry(channel, &inserted);
    auto it = m_channel_event_filters.find(channel);
    if (it == m_channel_event_filters.end())
        it = m_channel_event_filters
                 .emplace(channel, std::make_unique<detail::client::signal_filter>(&detail::client::by_name))
                 .first;
    // Connects just for a new channel entry, since connecting an existing one again would deliver
    // its events twice.
    if (inserted)
        it->second->connect_source(channel_signal);
    // The filter is held by unique_ptr, so this reference stays valid when other channels are
    // added to the map.
    return *it->second;
}

} // namespace pusher
