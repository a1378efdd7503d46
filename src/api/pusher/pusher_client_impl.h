#pragma once
// The client over one stream type. Instantiated in pusher_client.cpp for the
// TLS stream and for plain TCP; everything else goes through basic_client.

#include "api/pusher/pusher_client.h"
#include "config/clsLiveChannelSettings.h"

#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/context.hpp>
#include <boost/asio/ssl/error.hpp>
#include <boost/asio/ssl/host_name_verification.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/ssl/ssl_stream.hpp>
#include <boost/beast/websocket/stream.hpp>
#include <boost/system/system_error.hpp>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace pusher {

typedef boost::beast::ssl_stream<boost::beast::tcp_stream> tls_stream;
typedef boost::beast::tcp_stream plain_stream;

// Largest message the read loop takes; a bigger one ends the loop like any
// read error (the buffer has no limit of its own).
constexpr std::size_t MAX_MESSAGE_SIZE = 4 * 1024 * 1024;

template <class Stream>
class client final : public basic_client
{
public:
    static constexpr bool USES_TLS = std::is_same<Stream, tls_stream>::value;

    client(boost::asio::io_context &ios, const std::string &app_key, const std::string &cluster);
    client(boost::asio::io_context &ios, const std::string &app_key, const std::string &cluster,
           const clsLiveChannelSettings::Values &settings);
    ~client() override;

    void connect() override;
    detail::client::signal_filter &subscribe(const std::string &channel, const std::string &auth) override;
    void ping() override;
    void disconnect() override;

private:
    // Deflate support is compiled out: no extension is ever offered.
    typedef boost::beast::websocket::stream<Stream, false> websocket_stream;
    typedef boost::asio::ip::tcp tcp;

    // Starts one asynchronous step through start(handler) and runs the I/O
    // service until it completes; throws with what as prefix on its error,
    // on the deadline (after cancel()) or on a stop of the I/O service.
    template <class Start, class Cancel>
    void run_step(const char *what, Start start, Cancel cancel);

    std::vector<tcp::endpoint> resolve_endpoints();
    void connect_tcp(const std::vector<tcp::endpoint> &endpoints);
    void handshake_tls();
    void handshake_websocket();
    void read_impl();
    void on_read(const boost::system::error_code &ec);
    void write_text(const std::string &text);
    // The activity watch: something came, so the silence is measured anew.
    void note_activity();
    void arm_activity_timer(std::chrono::milliseconds wait);
    void on_activity_deadline();
    void stop_activity_timer();
    void close_for_silence();

    boost::asio::io_context &m_ios;
    std::optional<boost::asio::ssl::context> m_tls_context; // outlives the stream
    std::unique_ptr<websocket_stream> m_stream;
    tcp::resolver m_resolver;
    boost::beast::flat_buffer m_buffer;
    boost::asio::steady_timer m_activity_timer;
    std::uint64_t m_activity_arm = 0; // a wait of an older arming finds it changed
    bool m_awaiting_pong = false;
    std::uint16_t m_port;
    std::string m_connect_address;
    // Read completions that arrive after the client is gone find this expired.
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

} // namespace pusher
