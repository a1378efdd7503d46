#include "api/pusher/pusher_client_impl.h"

#include "util/qxlog.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <sys/socket.h>
#include <unistd.h>

#include <QString>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace pusher {

namespace {

QString qs(const std::string &s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// Completion of one asynchronous connect step; shared with its handler so a
// handler that runs after the step gave up touches nothing freed.
struct step_state
{
    bool done = false;
    boost::system::error_code ec;
};

// The synchronous close has no time limit of its own: past the deadline this
// shuts the socket down, which ends the close's blocking reads and writes.
// It works on a duplicate descriptor: the close may release the original one,
// whose number could then name another file.
class close_watchdog
{
public:
    close_watchdog(int fd, std::chrono::milliseconds timeout)
        : m_fd(::dup(fd))
        , m_thread([this, timeout] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_changed.wait_for(lock, timeout, [this] { return m_finished; })) {
                m_fired = true;
                if (m_fd >= 0)
                    ::shutdown(m_fd, SHUT_RDWR);
            }
        })
    {
    }
    ~close_watchdog() { finish(); }
    close_watchdog(const close_watchdog &) = delete;
    close_watchdog &operator=(const close_watchdog &) = delete;

    // Ends the watch; true when the deadline had passed.
    bool finish()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        return m_fired;
    }

private:
    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_finished = false;
    bool m_fired = false;
    std::thread m_thread; // last: starts once the members above exist
};

} // namespace

// ---- client<Stream>

template <class Stream>
client<Stream>::client(boost::asio::io_context &ios, const std::string &app_key, const std::string &cluster)
    : client(ios, app_key, cluster, clsLiveChannelSettings::values())
{
}

template <class Stream>
client<Stream>::client(boost::asio::io_context &ios, const std::string &app_key, const std::string &cluster,
                       const clsLiveChannelSettings::Values &settings)
    : basic_client(app_key, cluster, settings.domain.toStdString())
    , m_ios(ios)
    , m_resolver(ios)
    , m_activity_timer(ios)
    , m_port(settings.port)
    , m_connect_address(settings.connectAddress.toStdString())
{
    namespace ssl = boost::asio::ssl;
    if constexpr (USES_TLS) {
        m_tls_context.emplace(ssl::context::tls_client);
        m_tls_context->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3
                                   | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        m_tls_context->set_verify_mode(ssl::verify_peer);
        boost::system::error_code ec;
        m_tls_context->set_default_verify_paths(ec);
        if (ec)
            qCWarning(qxCategory).noquote() << "Pusher: client: system trust store unavailable:" << qs(ec.message());
        if (!settings.caFile.isEmpty()) {
            // A file that cannot be read adds nothing; the handshake then fails
            // for a server only it would vouch for.
            m_tls_context->load_verify_file(settings.caFile.toStdString(), ec);
            if (ec)
                qCWarning(qxCategory).noquote()
                    << "Pusher: client: cannot read CA file" << settings.caFile << ":" << qs(ec.message());
        }
        m_stream = std::make_unique<websocket_stream>(ios, *m_tls_context);
    } else {
        m_stream = std::make_unique<websocket_stream>(ios);
    }
}

template <class Stream>
client<Stream>::~client() = default;

template <class Stream>
void client<Stream>::connect()
{
    qCDebug(qxCategory).noquote() << "Pusher: connect: host=" + qs(m_host) << "port=" + QString::number(m_port)
                                  << (USES_TLS ? "tls" : "plain")
                                  << (m_connect_address.empty() ? QString() : "address=" + qs(m_connect_address));
    connect_dispatchers();
    // Without work of its own between steps the service would stop itself,
    // and a stop must mean only a stop asked for by another thread.
    const auto work = boost::asio::make_work_guard(m_ios);
    connect_tcp(resolve_endpoints());
    if constexpr (USES_TLS)
        handshake_tls();
    handshake_websocket();
    qCDebug(qxCategory).noquote() << "Pusher: connect: connected to" << qs(m_host);
    note_activity();
    read_impl();
}

template <class Stream>
template <class Start, class Cancel>
void client<Stream>::run_step(const char *what, Start start, Cancel cancel)
{
    namespace error = boost::asio::error;
    // A stopped service means a stop was asked for: the live channel makes a
    // fresh service for every connection.
    if (m_ios.stopped())
        throw boost::system::system_error(error::operation_aborted, what);
    auto state = std::make_shared<step_state>();
    start([state](const boost::system::error_code &ec, auto &&...) {
        state->done = true;
        state->ec = ec;
    });
    const auto deadline = std::chrono::steady_clock::now() + handshake_timeout();
    while (!state->done && !m_ios.stopped()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            break;
        m_ios.run_one_for(deadline - now);
    }
    if (state->done) {
        if (state->ec)
            throw boost::system::system_error(state->ec, what);
        return;
    }
    cancel();
    if (m_ios.stopped())
        throw boost::system::system_error(error::operation_aborted, what);
    // Let the cancelled operation finish so none of it stays queued.
    const auto drain_deadline = std::chrono::steady_clock::now() + handshake_timeout();
    while (!state->done && !m_ios.stopped()) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= drain_deadline)
            break;
        m_ios.run_one_for(drain_deadline - now);
    }
    throw boost::system::system_error(error::timed_out, what);
}

template <class Stream>
std::vector<boost::asio::ip::tcp::endpoint> client<Stream>::resolve_endpoints()
{
    boost::system::error_code ec;
    std::vector<tcp::endpoint> endpoints;
    if (!m_connect_address.empty()) {
        // A fixed address stands in for the name lookup; the host name still
        // names the server for SNI and certificate checks.
        const auto address = boost::asio::ip::make_address(m_connect_address, ec);
        if (ec)
            throw boost::system::system_error(ec, "resolve");
        endpoints.emplace_back(address, m_port);
        return endpoints;
    }
    // The results land in a shared list: a lookup given up on may finish later.
    auto found = std::make_shared<std::vector<tcp::endpoint>>();
    run_step(
        "resolve",
        [&](auto done) {
            m_resolver.async_resolve(
                m_host, std::to_string(m_port), tcp::resolver::numeric_service | tcp::resolver::address_configured,
                [found, done](const boost::system::error_code &ec, const tcp::resolver::results_type &results) mutable {
                    for (const auto &entry : results)
                        found->push_back(entry.endpoint());
                    done(ec);
                });
        },
        [this] { m_resolver.cancel(); });
    return *found;
}

template <class Stream>
void client<Stream>::connect_tcp(const std::vector<tcp::endpoint> &endpoints)
{
    auto &tcp_layer = boost::beast::get_lowest_layer(*m_stream);
    run_step(
        "connect", [&](auto done) { tcp_layer.async_connect(endpoints, std::move(done)); },
        [&tcp_layer] { tcp_layer.close(); });
}

template <class Stream>
void client<Stream>::handshake_tls()
{
    if constexpr (USES_TLS) {
        auto &tls = m_stream->next_layer();
        if (!SSL_set_tlsext_host_name(tls.native_handle(), m_host.c_str())) {
            const boost::system::error_code ec(static_cast<int>(::ERR_get_error()),
                                               boost::asio::error::get_ssl_category());
            throw boost::system::system_error(ec, "tls handshake");
        }
        tls.set_verify_mode(boost::asio::ssl::verify_peer);
        tls.set_verify_callback(boost::asio::ssl::host_name_verification(m_host));
        run_step(
            "tls handshake",
            [&](auto done) { tls.async_handshake(boost::asio::ssl::stream_base::client, std::move(done)); },
            [this] { boost::beast::get_lowest_layer(*m_stream).close(); });
    }
}

template <class Stream>
void client<Stream>::handshake_websocket()
{
    m_stream->read_message_max(MAX_MESSAGE_SIZE);
    m_stream->auto_fragment(false);
    run_step(
        "websocket handshake", [&](auto done) { m_stream->async_handshake(m_host, m_target, std::move(done)); },
        [this] { boost::beast::get_lowest_layer(*m_stream).close(); });
    m_stream->text(true);
}

template <class Stream>
void client<Stream>::read_impl()
{
    std::weak_ptr<char> alive = m_alive;
    m_stream->async_read(m_buffer, [this, alive](const boost::system::error_code &ec, std::size_t) {
        if (!alive.expired())
            on_read(ec);
    });
}

template <class Stream>
void client<Stream>::on_read(const boost::system::error_code &ec)
{
    // A read error or the peer's close (any code) ends the loop.
    if (ec) {
        stop_activity_timer();
        return;
    }
    const auto bytes = m_buffer.cdata();
    dispatch_message(static_cast<const char *>(bytes.data()), bytes.size());
    m_buffer.consume(m_buffer.size());
    // Measured from here: time the handlers took is no silence of the peer.
    note_activity();
    read_impl();
}

template <class Stream>
void client<Stream>::note_activity()
{
    m_awaiting_pong = false;
    arm_activity_timer(activity_deadline());
}

template <class Stream>
void client<Stream>::arm_activity_timer(std::chrono::milliseconds wait)
{
    const std::uint64_t arm = ++m_activity_arm;
    m_activity_timer.expires_after(wait);
    std::weak_ptr<char> alive = m_alive;
    m_activity_timer.async_wait([this, alive, arm](const boost::system::error_code &ec) {
        if (!ec && !alive.expired() && arm == m_activity_arm)
            on_activity_deadline();
    });
}

template <class Stream>
void client<Stream>::stop_activity_timer()
{
    ++m_activity_arm;
    m_activity_timer.cancel();
}

// A path that died without a word passes no bytes either way: the protocol's
// ping finds it, and a connection that stays silent after it is given up.
template <class Stream>
void client<Stream>::on_activity_deadline()
{
    if (m_awaiting_pong) {
        qCWarning(qxCategory).noquote() << "Pusher: nothing came within" << pong_timeout().count()
                                        << "ms of the ping; closing the connection to" << qs(m_host);
        close_for_silence();
        return;
    }
    qCDebug(qxCategory).noquote() << "Pusher: nothing received for" << activity_deadline().count()
                                  << "ms; sending a ping";
    m_awaiting_pong = true;
    arm_activity_timer(pong_timeout());
    if (m_silence_handler)
        m_silence_handler();
    try {
        ping();
    } catch (const boost::system::system_error &e) {
        qCWarning(qxCategory).noquote() << "Pusher: the ping failed:" << qs(e.code().message())
                                        << "; closing the connection";
        close_for_silence();
    }
}

// No close handshake: a peer that answers nothing would only hold it up.
// Closing the socket ends the pending read, and with it the read loop.
template <class Stream>
void client<Stream>::close_for_silence()
{
    m_closed_for_silence = true;
    stop_activity_timer();
    auto &socket = boost::beast::get_lowest_layer(*m_stream).socket();
    boost::system::error_code ec;
    socket.shutdown(tcp::socket::shutdown_both, ec);
    boost::beast::get_lowest_layer(*m_stream).close();
}

template <class Stream>
void client<Stream>::write_text(const std::string &text)
{
    boost::system::error_code ec;
    m_stream->write(boost::asio::buffer(text), ec);
    if (ec)
        throw boost::system::system_error(ec, "write");
}

template <class Stream>
detail::client::signal_filter &client<Stream>::subscribe(const std::string &channel, const std::string &auth)
{
    bool inserted = false;
    detail::client::signal_filter &dispatcher = channel_dispatcher(channel, inserted);
    if (inserted) {
        qCDebug(qxCategory).noquote() << "Pusher: subscribe: channel=" + qs(channel)
                                      << (auth.empty() ? "without auth" : "with auth");
        write_text(subscribe_frame(channel, auth));
    }
    return dispatcher;
}

template <class Stream>
void client<Stream>::ping()
{
    write_text(PING_FRAME);
}

template <class Stream>
void client<Stream>::disconnect()
{
    qCDebug(qxCategory).noquote() << "Pusher: disconnect: host=" + qs(m_host);
    m_resolver.cancel();
    stop_activity_timer();
    if (m_closed_for_silence)
        return;
    boost::system::error_code ec;
    auto &socket = boost::beast::get_lowest_layer(*m_stream).socket();
    std::optional<close_watchdog> watchdog;
    if (socket.is_open())
        watchdog.emplace(socket.native_handle(), handshake_timeout());
    m_stream->close(boost::beast::websocket::close_reason(boost::beast::websocket::close_code::normal), ec);
    if (watchdog && watchdog->finish())
        throw boost::system::system_error(boost::asio::error::timed_out, "disconnect");
    // A peer that answered our close frame and then dropped TCP without a
    // TLS close_notify has still closed the connection properly.
    if (ec == boost::asio::ssl::error::stream_truncated
        && m_stream->reason().code != boost::beast::websocket::close_code::none)
        ec = {};
    if (ec)
        throw boost::system::system_error(ec, "disconnect");
}

template class client<tls_stream>;
template class client<plain_stream>;

std::unique_ptr<basic_client> make_client(boost::asio::io_context &ios, const std::string &app_key,
                                          const std::string &cluster)
{
    const clsLiveChannelSettings::Values settings = clsLiveChannelSettings::values();
    if (settings.tls)
        return std::make_unique<client<tls_stream>>(ios, app_key, cluster, settings);
    return std::make_unique<client<plain_stream>>(ios, app_key, cluster, settings);
}

} // namespace pusher
