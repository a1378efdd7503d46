#pragma once
// The live channel's wire client: the Pusher protocol (version 7) over a
// websocket. It owns no thread: every operation and every handler runs on the
// thread that runs its I/O service. Failures are reported by exceptions
// (boost::system::system_error carrying the system error).

#include "api/pusher/pusher_event.h"

#include <boost/asio/io_context.hpp>
#include <boost/signals2/connection.hpp>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace pusher {

// Longest wait for each step of connect (resolution, TCP connect, TLS and
// websocket handshakes) and for the close handshake of disconnect, as the
// system's network time-out.
constexpr std::chrono::milliseconds HANDSHAKE_TIMEOUT = std::chrono::seconds(30);
// Silence the client allows before it pings; the server's activity_timeout,
// when it announces a smaller one, is used instead.
constexpr std::chrono::milliseconds ACTIVITY_TIMEOUT = std::chrono::seconds(120);
// Wait for any message after that ping before the connection counts as dead.
constexpr std::chrono::milliseconds PONG_TIMEOUT = std::chrono::seconds(30);

namespace detail {
namespace client {

// Dispatches the events of one source signal by a key taken from each event.
class signal_filter
{
public:
    typedef const std::string &(*key_function)(const event &);

    explicit signal_filter(key_function key);
    signal_filter(const signal_filter &) = delete;
    signal_filter &operator=(const signal_filter &) = delete;

    // Connects this filter's dispatch as the next slot of source.
    void connect_source(event_signal &source);
    // Adds a handler for key, creating the key's entry when absent.
    boost::signals2::connection bind(const std::string &key, const handler &h);
    // The key's signal, created when absent (subscribe uses it).
    event_signal &entry(const std::string &key, bool *inserted = nullptr);
    bool contains(const std::string &key) const;

    // Dispatch: an empty key stops; a present entry's signal is emitted.
    void operator()(const event &e) const;

private:
    key_function m_key;
    event_signal *m_source = nullptr;
    std::map<std::string, std::unique_ptr<event_signal>> m_table;
};

const std::string &by_channel(const event &e);
const std::string &by_name(const event &e);

} // namespace client
} // namespace detail

// The operations of one connection, whatever stream carries it.
class basic_client
{
public:
    virtual ~basic_client();

    // Resolves, connects, performs the TLS (when used) and websocket
    // handshakes and starts the read loop; throws on the first failing step.
    // It runs the I/O service on the calling thread until done; a step that
    // outlasts handshake_timeout() fails with timed_out, and a stop of the
    // I/O service from another thread makes it fail with operation_aborted.
    virtual void connect() = 0;
    // Sends the subscribe frame the first time a channel is subscribed and
    // returns the channel's event-name dispatcher; throws on a write failure.
    virtual detail::client::signal_filter &subscribe(const std::string &channel, const std::string &auth) = 0;
    // Sends {"event":"pusher:ping","data":{}}; throws on a write failure.
    virtual void ping() = 0;
    // Cancels a pending resolution and closes with status 1000; throws on failure.
    // A close the peer leaves unanswered fails with timed_out after
    // handshake_timeout().
    virtual void disconnect() = 0;

    // The wait each connect step and disconnect allow before they fail with
    // a time-out; shared by every client (tests shorten it).
    static void set_handshake_timeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds handshake_timeout();
    // The client's own activity time-out and the pong time-out; shared by
    // every client (tests shorten them).
    static void set_activity_timeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds activity_timeout();
    static void set_pong_timeout(std::chrono::milliseconds timeout);
    static std::chrono::milliseconds pong_timeout();

    // Called on the I/O thread when the activity time-out passes with
    // nothing received, just before the ping goes.
    void set_silence_handler(std::function<void()> handler) { m_silence_handler = std::move(handler); }
    // The read loop ended because nothing came within the pong time-out
    // after a ping: the client closed the connection itself, and disconnect
    // has nothing left to close.
    bool closed_for_silence() const { return m_closed_for_silence; }

    // Adds a handler that receives every event after both dispatchers.
    boost::signals2::connection bind_all(const handler &h);

    const std::string &host() const { return m_host; }
    const std::string &target() const { return m_target; }

protected:
    // The host's domain comes from the live-channel settings.
    basic_client(const std::string &app_key, const std::string &cluster);
    basic_client(const std::string &app_key, const std::string &cluster, const std::string &domain);

    // Parses one received message and hands the event to every handler;
    // a frame that is not a valid event is dropped (logged).
    void dispatch_message(const char *data, std::size_t size);
    // The channel's dispatcher; inserted tells whether the channel is new.
    detail::client::signal_filter &channel_dispatcher(const std::string &channel, bool &inserted);
    void connect_dispatchers();
    // The silence allowed before a ping: the smaller of the client's own
    // activity time-out and the one the server announced.
    std::chrono::milliseconds activity_deadline() const;

    std::string m_host;
    std::string m_target;
    event_signal m_all_events;
    detail::client::signal_filter m_channel_filter;
    std::map<std::string, std::unique_ptr<detail::client::signal_filter>> m_channel_event_filters;
    detail::client::signal_filter m_event_filter;
    std::function<void()> m_silence_handler;
    bool m_closed_for_silence = false;

private:
    // From "pusher:connection_established"; zero until announced.
    std::chrono::milliseconds m_server_activity_timeout{0};
    event m_event; // reused for every message: handlers get it by reference
    bool m_dispatchers_connected = false;
};

// A client over the stream the live-channel settings choose: TLS (the
// default) or plain TCP.
std::unique_ptr<basic_client> make_client(boost::asio::io_context &ios, const std::string &app_key,
                                          const std::string &cluster);

} // namespace pusher
