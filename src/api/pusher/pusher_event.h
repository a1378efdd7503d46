#pragma once

#include <boost/signals2/dummy_mutex.hpp>
#include <boost/signals2/signal_type.hpp>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace pusher {

// One inbound message. Texts are UTF-8 byte strings.
struct event
{
    std::string channel; // empty for connection-level events
    std::string name;
    std::string data; // a string value as its characters, anything else as compact JSON
    std::chrono::system_clock::time_point time;
};

typedef std::function<void(const event &)> handler;

// Signals without internal locking: the client lives on one thread.
typedef boost::signals2::signal_type<
    void(const event &), boost::signals2::keywords::mutex_type<boost::signals2::dummy_mutex>>::type event_signal;

// Reads one frame (a JSON object; a leading UTF-8 BOM is skipped) into e,
// with e.time = now. False when the frame is not an object whose "event" and,
// when present, "channel" are strings; e then holds nothing of use.
bool parse_frame(std::string_view frame, event &e);

// {"event":"pusher:subscribe","data":{"channel":...,"auth":...}}, compact.
std::string subscribe_frame(const std::string &channel, const std::string &auth);

// The 33-byte ping frame.
extern const std::string PING_FRAME;

} // namespace pusher
