// Boost first: Qt's keyword macros must not reach the Asio and Beast headers.
#include <boost/asio/bind_executor.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>

#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudSignIn.h"
#include "support/testcloud/TestCloudWait.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <deque>
#include <condition_variable>
#include <future>
#include <limits>
#include <map>
#include <set>
#include <functional>
#include <mutex>
#include <utility>
#include <thread>

#ifndef QX_TESTCLOUD_CA_CERT
// The build can set each of these paths; the definitions here apply where it does not. The server
// pair is the default of tlsFiles, which setTlsFiles() can replace before start().
#define QX_TESTCLOUD_CA_CERT ""
#endif
#ifndef QX_TESTCLOUD_SERVER_CERT
#define QX_TESTCLOUD_SERVER_CERT ""
#endif
#ifndef QX_TESTCLOUD_SERVER_KEY
#define QX_TESTCLOUD_SERVER_KEY ""
#endif

namespace testcloud {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

// Both limits go into the parser of each request. A request over either one ends as a read error,
// so its connection is closed and nothing is recorded.
constexpr std::uint64_t BODY_LIMIT = 64u * 1024 * 1024; // question images go up as request bodies
constexpr std::uint32_t HEADER_LIMIT = 64u * 1024;

// What goes out on the wire for one request.
struct Outcome
{
    // Reply sends a whole response, Stall announces a body and sends half of it, Drop cuts the
    // connection with no answer, and Stream writes head and body by hand.
    enum class Action { Reply, Stall, Drop, Stream };
    Action action = Action::Reply;
    // Stream: the reply's body, then `streamFiller` without end when `endless`,
    // else spaces up to `streamBytes` in all; with `endlessHeaders`, header
    // lines of `streamFiller` without end, `streamPieceBytes` every `streamPace`.
    bool endless = false;
    bool endlessHeaders = false;
    // One header line that goes on with no line break, in place of many short lines.
    bool endlessHeaderLine = false;
    std::string streamFiller;
    // With endlessHeaders this is the size at which the head is completed after all; 0 there lets
    // the header lines run on until the client leaves.
    std::size_t streamBytes = 0;
    std::size_t streamPieceBytes = 0;
    std::chrono::milliseconds streamPace{0};
    // Passes before heldUntil is first asked, and so before serveLate runs.
    std::chrono::milliseconds delay{0};
    TestCloudReply reply;
    // A request that reaches the cloud late: served (and recorded) after the delay.
    std::function<TestCloudReply()> serveLate;
    // What goes out waits until this holds.
    std::function<bool()> heldUntil;
};

// Shared by process() and processUpgrade(). No handler runs for this fault: the status comes from
// the fault and the head itself is what the client has to cope with.
void endlessHeaders(const TestCloudFault &fault, Outcome &out)
{
    out.reply = TestCloudReply{fault.status, "", "", {}};
    out.action = Outcome::Action::Stream;
    out.endlessHeaders = true;
    out.endlessHeaderLine = fault.oneLine;
    out.streamFiller = fault.filler;
    out.streamPieceBytes = fault.pieceBytes;
    out.streamPace = fault.pace;
    out.streamBytes = fault.bodyBytes;
}

std::string corrupted(const std::string &body)
{
    // Half a document followed by text no JSON value can end with.
    if (body.empty())
        return "{\"malformed\": ";
    // Cuts at half the length: the seven characters {"a":1} become {"a followed by the marker.
    return body.substr(0, body.size() / 2) + "<<malformed";
}

http::response<http::string_body> toResponse(const TestCloudReply &reply, unsigned version, bool keepAlive)
{
    http::response<http::string_body> res;
    res.version(version);
    // Set as a number, so a test can send a status Beast has no name for. Without a reason of its
    // own the reply gets Beast's standard phrase.
    res.result(static_cast<unsigned>(reply.status));
    if (!reply.reason.empty())
        res.reason(reply.reason);
    if (!reply.contentType.empty())
        res.set(http::field::content_type, reply.contentType);
    for (const auto &h : reply.headers)
        res.set(h.first, h.second);
    res.body() = reply.body;
    res.keep_alive(keepAlive);
    // Must come after the body is set, because it derives Content-Length from it.
    res.prepare_payload();
    return res;
}

// Lets CloudServer keep plain, TLS and websocket connections in one map and cut them without
// knowing the stream type.
class SessionBase
{
public:
    virtual ~SessionBase() = default;
    virtual void abort() = 0;
};

int literalSegments(const std::string &pattern)
{
    int count = 0;
    std::size_t start = 0;
    while (start <= pattern.size()) {
        const std::size_t end = std::min(pattern.find('/', start), pattern.size());
        const std::string segment = pattern.substr(start, end - start);
        if (!segment.empty() && segment[0] != ':' && segment != "*")
            ++count;
        // When no '/' is left, `end` is the pattern's size and this step ends the loop.
        start = end + 1;
    }
    return count;
}

} // namespace

namespace detail {

// The state behind TestCloud. One thread runs the io_context, so the handlers of all connections
// take turns and the session maps need no lock. What test threads touch as well is atomic or has a
// mutex of its own.
struct CloudServer
{
    TestCloudRouter router;
    TestCloudAuth auth;

    // start() and stop() take this lock; nothing on the server thread does.
    std::mutex lifeMutex;
    TestCloud::TlsFiles tlsFiles = TestCloud::defaultTlsFiles();
    std::unique_ptr<asio::io_context> ioc;
    std::unique_ptr<ssl::context> sslContext;
    std::unique_ptr<tcp::acceptor> plainAcceptor;
    std::unique_ptr<tcp::acceptor> tlsAcceptor;
    // Keeps io_context::run() from returning while nothing is pending; stop() releases it so that
    // the thread can end.
    std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;
    std::string lastError;

    std::atomic<bool> running{false};
    std::atomic<std::uint16_t> port{0};
    std::atomic<std::uint16_t> tlsPort{0};
    // Counted by the session objects themselves. During an upgrade the old HTTP session and the
    // new websocket session both count for a moment.
    std::atomic<std::size_t> openConnections{0};
    // The cloud is away: connections are closed as soon as they are taken.
    std::atomic<bool> away{false};
    // Connections closed because the cloud was away. The count runs on through stop() and start().
    std::atomic<std::size_t> refused{0};
    // The fault on every request, ahead of the routes' own.
    mutable std::mutex everyRequestMutex;
    std::optional<TestCloudFault> everyRequestFault;
    // The fault on every request when it applies now.
    std::optional<TestCloudFault> faultOnEveryRequest() const;

    // Server thread only (and the stopping thread once the server thread has ended).
    bool stopping = false;
    // Numbers HTTP connections and websocket keys alike, so the two never clash in `sessions`. It
    // is not reset by a restart.
    std::uint64_t nextConnectionId = 1;
    // Weak, because a session is owned by its pending handlers (and a websocket by webSockets
    // too). An HTTP session removes its entry in its destructor.
    std::map<std::uint64_t, std::weak_ptr<SessionBase>> sessions;

    mutable std::mutex recordMutex;
    // Notified both when a request is recorded and when a service ticket ends, since
    // waitForRequest() waits for the first and settle() for the second.
    mutable std::condition_variable recorded;
    std::vector<TestCloudRequest> records;
    std::uint64_t nextSequence = 1;
    // Requests being served, by the order their service began: a handler's
    // change is seen before its request is recorded, so a read of the record
    // first waits for those begun before it.
    std::set<std::uint64_t> inService;
    std::uint64_t nextServiceTicket = 1;
    std::atomic<std::thread::id> serverThreadId;
    class ServiceTicket;
    // Waits until every request whose service began before the call is
    // recorded; at once on the server thread, whose handlers read the record.
    void settle() const;

    // Websocket services, by path pattern.
    struct WebSocketRoute
    {
        std::string pattern;
        int literals = 0;
        std::shared_ptr<TestCloudWebSocketHandler> handler;
    };
    // Routes are added on test threads and looked up on the server thread.
    mutable std::mutex webSocketRouteMutex;
    std::vector<WebSocketRoute> webSocketRoutes;
    // Open websocket connections; server thread only (and the stopping thread
    // once the server thread has ended).
    std::map<std::uint64_t, std::shared_ptr<SessionBase>> webSockets;

    void doAccept(tcp::acceptor &acceptor, bool tls);
    void closeEverything();
    void abortSessions();
    Outcome process(TestCloudRequest &request);
    // The websocket service whose pattern the path matches, or null.
    std::shared_ptr<TestCloudWebSocketHandler> webSocketRouteFor(const std::string &path, std::string &pattern) const;
    // A handshake to a websocket service: scripts and faults of "GET pattern",
    // then the service's own checks. A reply of status 101 takes it.
    Outcome processUpgrade(TestCloudRequest &request, const std::string &pattern, TestCloudWebSocketHandler &handler);
    TestCloudReply serve(TestCloudRequest &request, const TestCloudRouter::Match &match);
    void record(const TestCloudRequest &request);
};

} // namespace detail

using detail::CloudServer;

struct TestCloud::Impl : CloudServer
{};

namespace {

// One HTTP connection. Control goes round from readRequest() to onRead(), which lets the cloud
// decide an Outcome, then to act(), which writes it and reads the next request. Each asynchronous
// handler holds `self`, so the session lives while something is pending and is destroyed when a
// step starts nothing new.
template <class Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>>
{
public:
    static constexpr bool IS_TLS = !std::is_same_v<Stream, beast::tcp_stream>;

    template <class... StreamArgs>
    Session(CloudServer &cloud, std::uint64_t id, StreamArgs &&...streamArgs)
        : m_cloud(cloud)
        , m_id(id)
        , m_stream(std::forward<StreamArgs>(streamArgs)...)
        , m_timer(m_stream.get_executor())
    {
        ++m_cloud.openConnections;
    }

    ~Session() override
    {
        // Runs on the server thread, or in stop() after that thread was joined, so the map needs
        // no lock here.
        m_cloud.sessions.erase(m_id);
        --m_cloud.openConnections;
    }

    void run()
    {
        if constexpr (IS_TLS) {
            // A TLS connection reads its first request after the handshake. If the handshake fails
            // the connection goes, with no request recorded.
            m_stream.async_handshake(ssl::stream_base::server, [self = this->shared_from_this()](beast::error_code ec) {
                if (ec || self->m_cloud.stopping)
                    return self->abort();
                self->readRequest();
            });
        } else {
            readRequest();
        }
    }

    void abort() override
    {
        // Cancelling makes a delayed answer wake with an error and give up. Closing the socket
        // does the same for a pending read or write, and the session is released with the last of
        // them.
        m_timer.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(m_stream).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(m_stream).close();
    }

private:
    void readRequest()
    {
        // A Beast parser handles one message, so each request gets a new one, with its limits set
        // before reading starts. m_buffer stays, as it may already hold the start of the next
        // request.
        m_parser.emplace();
        m_parser->body_limit(BODY_LIMIT);
        m_parser->header_limit(HEADER_LIMIT);
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->onRead(ec); });
    }

    void onRead(beast::error_code ec)
    {
        if (m_cloud.stopping)
            return;
        if (ec)
            return closeGracefully(); // the peer closed, or sent something that is not HTTP

        const auto &req = m_parser->get();
        TestCloudRequest request;
        request.connectionId = m_id;
        request.tls = IS_TLS;
        request.method = std::string(req.method_string());
        request.target = std::string(req.target());
        // "/list?page=2" gives path "/list" and query "page=2". Without a '?' the path is the
        // whole target, since substr() accepts npos.
        const auto q = request.target.find('?');
        request.path = request.target.substr(0, q);
        if (q != std::string::npos)
            request.query = request.target.substr(q + 1);
        for (const auto &field : req)
            request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        request.body = req.body();
        request.receivedAt = std::chrono::system_clock::now();
        request.receivedSteady = std::chrono::steady_clock::now();
        // Kept for the reply, which answers in the client's HTTP version and closes the connection
        // afterwards if the client asked for that.
        m_version = req.version();
        m_keepAlive = req.keep_alive();

        std::string pattern;
        // An upgrade request to a path without a websocket service goes on as an ordinary request
        // through process().
        if (beast::websocket::is_upgrade(req))
            m_upgradeHandler = m_cloud.webSocketRouteFor(request.path, pattern);
        if (m_upgradeHandler) {
            m_outcome = m_cloud.processUpgrade(request, pattern, *m_upgradeHandler);
            // Copied after processUpgrade(), which fills in the route, parameters and reply status
            // that the websocket session hands to its service.
            m_upgradeRequest = request;
        } else {
            m_outcome = m_cloud.process(request);
        }
        if (m_outcome.delay.count() > 0)
            actAfter(m_outcome.delay);
        else
            actOnceFree();
    }

    void actAfter(std::chrono::milliseconds wait)
    {
        // A timer instead of a sleep, so other connections are served while this one waits.
        m_timer.expires_after(wait);
        m_timer.async_wait([self = this->shared_from_this()](beast::error_code ec) {
            if (ec || self->m_cloud.stopping)
                return;
            self->actOnceFree();
        });
    }

    void actOnceFree()
    {
        // Asked again every 5 ms on the server thread, so the condition must not block. Nothing of
        // the answer goes out, and a late request is not served, until it holds.
        if (m_outcome.heldUntil && !m_outcome.heldUntil())
            return actAfter(std::chrono::milliseconds(5));
        m_outcome.heldUntil = nullptr;
        act();
    }

    void act()
    {
        // Taken out before it is called, so a late request is served once and the copy of the
        // request it carries is released.
        if (m_outcome.serveLate)
            m_outcome.reply = std::exchange(m_outcome.serveLate, {})();
        switch (m_outcome.action) {
        case Outcome::Action::Drop:
            return abort();
        case Outcome::Action::Stall:
            return stall();
        case Outcome::Action::Stream:
            return streamBody();
        case Outcome::Action::Reply:
            break;
        }
        // Both are needed: a refused handshake has a handler but another status, and is sent below
        // as a plain HTTP reply.
        if (m_upgradeHandler && m_outcome.reply.status == 101)
            return upgrade();
        m_upgradeHandler.reset(); // a refused handshake; the connection goes on as HTTP
        // Held in a member because async_write refers to it until its handler runs; the handler
        // then frees it.
        m_response =
            std::make_unique<http::response<http::string_body>>(toResponse(m_outcome.reply, m_version, m_keepAlive));
        http::async_write(m_stream, *m_response, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
            if (ec || self->m_cloud.stopping)
                return self->abort();
            self->m_response.reset();
            if (!self->m_keepAlive)
                return self->closeGracefully();
            self->readRequest();
        });
    }

    // Headers announce the whole body, half of it goes out, the rest never does.
    void stall()
    {
        TestCloudReply reply = m_outcome.reply;
        // A body shorter than two bytes has no half to send. The replacement has 16 bytes, so
        // Content-Length says 16 and 8 go out.
        if (reply.body.size() < 2)
            reply.body = "{\"stalled\":true}";
        m_stalledPart = reply.body.substr(0, reply.body.size() / 2);
        m_response = std::make_unique<http::response<http::string_body>>(toResponse(reply, m_version, true));
        // Sends the header alone, with the length of the whole body in it; the first half then
        // follows as raw bytes.
        m_serializer = std::make_unique<http::response_serializer<http::string_body>>(*m_response);
        http::async_write_header(m_stream, *m_serializer,
                                 [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                     if (ec || self->m_cloud.stopping)
                                         return self->abort();
                                     asio::async_write(self->m_stream, asio::buffer(self->m_stalledPart),
                                                       [self](beast::error_code ec, std::size_t) {
                                                           if (ec || self->m_cloud.stopping)
                                                               return self->abort();
                                                           self->waitForPeerToLeave();
                                                       });
                                 });
    }

    // Status line and headers by hand: Beast's serializer would want the
    // whole body, which here is endless or larger than worth holding.
    void streamBody()
    {
        const TestCloudReply &reply = m_outcome.reply;
        const auto status = static_cast<http::status>(reply.status);
        std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + std::string(http::obsolete_reason(status))
                           + "\r\nServer: quorix-testcloud\r\n";
        if (!reply.contentType.empty())
            head += "Content-Type: " + reply.contentType + "\r\n";
        for (const auto &h : reply.headers)
            head += h.first + ": " + h.second + "\r\n";
        if (m_outcome.endlessHeaders && m_outcome.streamBytes > 0) {
            // Adds whole lines until the head has at least streamBytes, then finishes it with a
            // two-byte JSON body. A client that accepts such a head gets a valid reply, and the
            // connection goes on to the next request.
            const std::string line = "X-Filler: " + m_outcome.streamFiller + "\r\n";
            while (head.size() < m_outcome.streamBytes)
                head += line;
            m_streamHead = std::move(head) + "Content-Type: application/json\r\nContent-Length: 2\r\n\r\n{}";
            return asio::async_write(m_stream, asio::buffer(m_streamHead),
                                     [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                         if (ec || self->m_cloud.stopping)
                                             return self->abort();
                                         self->readRequest();
                                     });
        }
        if (m_outcome.endlessHeaders) {
            // No blank line ever ends the head: every piece is more of it.
            m_streamPiece = "X-Filler: " + m_outcome.streamFiller + "\r\n";
            // For a single line the field name goes out once with the head, and the repeated piece
            // is bare filler with no line end.
            if (m_outcome.endlessHeaderLine) {
                head += "X-Filler: ";
                m_streamPiece = m_outcome.streamFiller;
            }
            m_streamPieceAt = 0;
            // The largest value stands for "no end".
            m_streamLeft = std::numeric_limits<std::size_t>::max();
        } else if (m_outcome.endless) {
            head += "Transfer-Encoding: chunked\r\n\r\n";
            // The reply's own body is the first chunk, so the client sees a believable start
            // before the filler.
            head += chunk(reply.body);
            std::string piece;
            // Repeats the filler to at least 64 KiB and frames it once; the same chunk is then
            // sent over and over.
            while (piece.size() < STREAM_PIECE_BYTES)
                piece += m_outcome.streamFiller;
            m_streamPiece = chunk(piece);
            m_streamLeft = std::numeric_limits<std::size_t>::max();
        } else {
            // The body is not cut when it is longer than streamBytes. With a 100-byte body and
            // 1000000 asked for, 999900 spaces follow: 15 full pieces and one of 16860.
            const std::size_t total = std::max(m_outcome.streamBytes, reply.body.size());
            head += "Content-Length: " + std::to_string(total) + "\r\n\r\n";
            head += reply.body;
            m_streamPiece.assign(STREAM_PIECE_BYTES, ' ');
            m_streamLeft = total - reply.body.size();
        }
        m_streamHead = std::move(head);
        asio::async_write(m_stream, asio::buffer(m_streamHead),
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec || self->m_cloud.stopping)
                                  return self->abort();
                              self->streamNextPiece();
                          });
    }

    void streamNextPiece()
    {
        if (m_outcome.endlessHeaders)
            return streamNextHeaderPiece();
        // The announced length is out, so the reply is complete and the connection can take
        // another request.
        if (m_streamLeft == 0)
            return readRequest();
        // An endless body keeps the marker value; it is not counted down, so the zero check above
        // cannot end it.
        const bool endless = m_streamLeft == std::numeric_limits<std::size_t>::max();
        const std::size_t size = endless ? m_streamPiece.size() : std::min(m_streamLeft, m_streamPiece.size());
        if (!endless)
            m_streamLeft -= size;
        asio::async_write(m_stream, asio::buffer(m_streamPiece.data(), size),
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec || self->m_cloud.stopping)
                                  return self->abort();
                              self->streamNextPiece();
                          });
    }

    // The next piece of the header lines, taken round from where the last
    // piece ended, after the pace.
    void streamNextHeaderPiece()
    {
        const std::size_t size = m_outcome.streamPieceBytes > 0 ? m_outcome.streamPieceBytes : STREAM_PIECE_BYTES;
        // Reuses the head's buffer, which is free because the write before this one has finished.
        m_streamHead.clear();
        // With a 10-byte line and pieces of 4 bytes, the pieces cover bytes 0-3, 4-7, then 8-9 and
        // 0-1, and the next starts at 2. A piece may therefore end in the middle of a line.
        while (m_streamHead.size() < size) {
            const std::size_t take = std::min(size - m_streamHead.size(), m_streamPiece.size() - m_streamPieceAt);
            m_streamHead.append(m_streamPiece, m_streamPieceAt, take);
            m_streamPieceAt = (m_streamPieceAt + take) % m_streamPiece.size();
        }
        asio::async_write(m_stream, asio::buffer(m_streamHead),
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec || self->m_cloud.stopping)
                                  return self->abort();
                              // Without a pace the next piece follows at once; otherwise the timer
                              // spaces them out.
                              if (self->m_outcome.streamPace.count() <= 0)
                                  return self->streamNextHeaderPiece();
                              self->m_timer.expires_after(self->m_outcome.streamPace);
                              self->m_timer.async_wait([self](beast::error_code ec) {
                                  if (ec || self->m_cloud.stopping)
                                      return self->abort();
                                  self->streamNextHeaderPiece();
                              });
                          });
    }

    static std::string chunk(const std::string &data)
    {
        // A chunk of length zero would end the body, so empty data gives no chunk at all. "abc"
        // becomes the size line "3", the text and a line end.
        if (data.empty())
            return {};
        char size[20];
        std::snprintf(size, sizeof size, "%zx\r\n", data.size());
        return size + data + "\r\n";
    }

    // Reads and throws away what the client sends, so the stalled connection stays open until the
    // client closes it or the cloud cuts it.
    void waitForPeerToLeave()
    {
        m_stream.async_read_some(asio::buffer(m_sink),
                                 [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                     if (ec || self->m_cloud.stopping)
                                         return self->abort();
                                     self->waitForPeerToLeave();
                                 });
    }

    void closeGracefully()
    {
        if constexpr (IS_TLS) {
            // A TLS shutdown waits for the peer's part. The limit keeps a silent client from
            // holding the session for longer than five seconds; abort() then closes the socket in
            // either case.
            beast::get_lowest_layer(m_stream).expires_after(std::chrono::seconds(5));
            m_stream.async_shutdown([self = this->shared_from_this()](beast::error_code) { self->abort(); });
        } else {
            abort();
        }
    }

    void upgrade();

    CloudServer &m_cloud;
    const std::uint64_t m_id;
    Stream m_stream;
    asio::steady_timer m_timer;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    unsigned m_version = 11;
    bool m_keepAlive = true;
    Outcome m_outcome;
    // These are members because the asynchronous writes refer to them after the function that
    // started the write has returned.
    std::unique_ptr<http::response<http::string_body>> m_response;
    std::unique_ptr<http::response_serializer<http::string_body>> m_serializer;
    std::string m_stalledPart;
    static constexpr std::size_t STREAM_PIECE_BYTES = 64 * 1024;
    // The head of a streamed reply, then the buffer for each later piece of endless header lines.
    std::string m_streamHead;
    std::string m_streamPiece;
    std::size_t m_streamPieceAt = 0;
    std::size_t m_streamLeft = 0;
    char m_sink[512];
    std::shared_ptr<TestCloudWebSocketHandler> m_upgradeHandler;
    TestCloudRequest m_upgradeRequest;
};

// One websocket connection after its handshake. Beast makes the handshake;
// the frames are read and written here, on the stream below, so that pings
// can be counted and their pongs held or delayed while reading goes on.
template <class Stream>
class WebSocketSession : public SessionBase,
                         public TestCloudWebSocket,
                         public std::enable_shared_from_this<WebSocketSession<Stream>>
{
public:
    static constexpr bool IS_TLS = !std::is_same_v<Stream, beast::tcp_stream>;
    // Largest payload of one frame, 16 MiB. It is not applied to the sum of a fragmented message.
    static constexpr std::size_t FRAME_LIMIT = 16u * 1024 * 1024;

    WebSocketSession(CloudServer &cloud, std::uint64_t key, std::shared_ptr<TestCloudWebSocketHandler> handler,
                     TestCloudRequest request, Stream &&stream)
        : m_cloud(cloud)
        , m_key(key)
        , m_handler(std::move(handler))
        , m_request(std::move(request))
        , m_ws(std::move(stream))
        , m_pongTimer(m_ws.get_executor())
        , m_closeTimer(m_ws.get_executor())
    {
        ++m_cloud.openConnections;
    }

    ~WebSocketSession() override
    {
        // finish() has already taken the connection off the count; this covers one destroyed
        // without it, as when the cloud stops.
        if (!m_finished)
            --m_cloud.openConnections;
    }

    // Server thread.
    void run(http::request<http::string_body> &&req)
    {
        m_ws.set_option(beast::websocket::stream_base::decorator(
            [](http::response_header<> &res) { res.set(http::field::server, "quorix-testcloud"); }));
        // A websocket may be idle for a long time, so no timeout on the lower stream may cut it.
        beast::get_lowest_layer(m_ws).expires_never();
        // Stored in a member so that it outlives the asynchronous handshake that reads it.
        m_acceptRequest = std::move(req);
        m_ws.async_accept(m_acceptRequest, [self = this->shared_from_this()](beast::error_code ec) {
            if (ec || self->m_cloud.stopping)
                return self->finish();
            self->accepted();
        });
    }

    // Cuts the connection without telling the service. finish() is the way out that also removes
    // it from the maps and reports it closed.
    void abort() override
    {
        m_pongTimer.cancel();
        m_closeTimer.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(m_ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(m_ws).close();
    }

    // ---- TestCloudWebSocket, from any thread.
    std::uint64_t connectionId() const override { return m_request.connectionId; }
    bool tls() const override { return IS_TLS; }
    bool isOpen() const override { return m_open; }

    // The sending calls return before anything is written: the frame is built and queued on the
    // server thread. Opcode 0x2 marks binary data and 0x1 text.
    void sendBinary(std::string bytes) override
    {
        post([bytes = std::move(bytes)](WebSocketSession &s) { s.queueFrame(0x2, bytes); });
    }
    void sendText(std::string text) override
    {
        post([text = std::move(text)](WebSocketSession &s) { s.queueFrame(0x1, text); });
    }

    void close(std::uint16_t code, std::string reason) override
    {
        post([code, reason = std::move(reason)](WebSocketSession &s) { s.sendClose(code, reason); });
    }

    void drop() override
    {
        // No close frame is sent, so the client sees the connection break off.
        post([](WebSocketSession &s) { s.finish(); });
    }

    void setReadMode(ReadMode mode, std::chrono::milliseconds delay) override
    {
        post([mode, delay](WebSocketSession &s) { s.takeReadMode(mode, delay); });
    }

private:
    // Server thread: the handshake is done.
    void accepted()
    {
        // Set before opened() runs, so the service finds the connection open. Reading starts after
        // it, so no message can come before the service knows the connection.
        m_open = true;
        if (m_handler->opened)
            m_handler->opened(this->shared_from_this(), m_request);
        readMore();
    }

    // Server thread.
    void takeReadMode(ReadMode mode, std::chrono::milliseconds delay)
    {
        m_mode = mode;
        m_delay = delay;
    }

    template <class Work>
    void post(Work work)
    {
        if (!m_cloud.running)
            return;
        asio::post(m_ws.get_executor(), [self = this->shared_from_this(), work = std::move(work)] {
            // The connection may have ended between the call and its turn on this thread; the work
            // is then dropped without notice.
            if (!self->m_finished && !self->m_cloud.stopping)
                work(*self);
        });
    }

    void readMore()
    {
        // Reads below Beast's websocket stream, so the bytes arrive as raw frames and Beast
        // answers no ping by itself.
        m_ws.next_layer().async_read_some(asio::buffer(m_chunk),
                                          [self = this->shared_from_this()](beast::error_code ec, std::size_t n) {
                                              if (self->m_finished || self->m_cloud.stopping)
                                                  return;
                                              if (ec)
                                                  return self->finish();
                                              self->m_input.append(self->m_chunk.data(), n);
                                              if (!self->takeFrames())
                                                  return self->finish();
                                              if (!self->m_finished)
                                                  self->readMore();
                                          });
    }

    // Handles every whole frame in the input; false on a frame no client may send.
    bool takeFrames()
    {
        for (;;) {
            const std::size_t size = m_input.size();
            // An incomplete frame is no error: its bytes stay in m_input and are looked at again
            // when more have come.
            if (size < 2)
                return true;
            // Goes through unsigned char, since a plain char may be negative and would spoil the
            // shifts and masks below.
            const auto byte = [this](std::size_t i) { return static_cast<unsigned char>(m_input[i]); };
            const bool fin = byte(0) & 0x80;
            const unsigned opcode = byte(0) & 0x0f;
            if (!(byte(1) & 0x80))
                return false; // client frames are masked
            // Up to 125 the length stands in this byte; 126 means two more bytes hold it and 127
            // means eight, highest first. The bytes 126, 1, 0 after the mask bit is removed give
            // 256.
            std::uint64_t length = byte(1) & 0x7f;
            std::size_t offset = 2;
            if (length == 126) {
                if (size < 4)
                    return true;
                length = (std::uint64_t(byte(2)) << 8) | byte(3);
                offset = 4;
            } else if (length == 127) {
                if (size < 10)
                    return true;
                length = 0;
                for (std::size_t i = 2; i < 10; ++i)
                    length = (length << 8) | byte(i);
                offset = 10;
            }
            // Tested before waiting for the payload, so an announced length over the limit ends
            // the connection at once and is not collected in memory first.
            if (length > FRAME_LIMIT)
                return false;
            if (size < offset + 4 + length)
                return true;
            const std::size_t maskAt = offset;
            std::string payload = m_input.substr(offset + 4, std::size_t(length));
            // The four mask bytes repeat over the payload: payload byte 5 is combined with mask
            // byte 1.
            for (std::size_t i = 0; i < payload.size(); ++i)
                payload[i] = char(static_cast<unsigned char>(payload[i]) ^ byte(maskAt + i % 4));
            // Must come after the unmasking, because byte() reads the mask from this same buffer.
            m_input.erase(0, offset + 4 + std::size_t(length));
            if (!takeFrame(fin, opcode, std::move(payload)))
                return false;
            // A close frame can have finished the connection; bytes after it are left alone.
            if (m_finished)
                return true;
        }
    }

    // Acts on one unmasked frame. False means the client broke the protocol, and the read loop
    // then drops the connection.
    bool takeFrame(bool fin, unsigned opcode, std::string payload)
    {
        switch (opcode) {
        case 0x0: // continuation
            if (!m_fragmentOpcode)
                return false;
            m_fragments += payload;
            if (fin) {
                const bool binary = m_fragmentOpcode == 0x2;
                m_fragmentOpcode = 0;
                // Exchanging leaves the buffer empty for the next message, and the opcode is
                // already cleared by then.
                deliver(std::exchange(m_fragments, std::string()), binary);
            }
            return true;
        case 0x1:
        case 0x2:
            // A new message may not begin inside a fragmented one. Control frames may come between
            // fragments, so they leave the fragment state untouched.
            if (m_fragmentOpcode)
                return false;
            if (fin) {
                deliver(std::move(payload), opcode == 0x2);
            } else {
                m_fragmentOpcode = opcode;
                m_fragments = std::move(payload);
            }
            return true;
        case 0x8: // close: answer it (unless ours went first), then the TCP connection goes
            m_open = false;
            if (m_handler->closeReceived) {
                // The first two bytes are the code, highest first: 03 E8 is 1000. A frame too
                // short for one reports 1005, the protocol's value for "no code given".
                const std::uint16_t code = payload.size() >= 2
                                               ? std::uint16_t((static_cast<unsigned char>(payload[0]) << 8)
                                                               | static_cast<unsigned char>(payload[1]))
                                               : std::uint16_t(1005);
                m_handler->closeReceived(*this, code, payload.size() > 2 ? payload.substr(2) : std::string());
            }
            if (!m_closeSent) {
                // Echoes the code without the reason. m_closeSent is set first so that no further
                // frame is queued behind the echo; frames queued earlier still go out before it.
                std::string echo = payload.substr(0, std::min<std::size_t>(payload.size(), 2));
                m_closeSent = true;
                queueRaw(frame(0x8, echo), true);
            } else {
                // The client has answered our close frame, so nothing more is expected.
                finish();
            }
            return true;
        case 0x9:
            if (!fin)
                return false;
            answerPing(std::move(payload));
            return true;
        case 0xA:
            // Pongs need no action; one marked as a fragment is refused.
            return fin;
        default:
            return false;
        }
    }

    void deliver(std::string payload, bool binary)
    {
        if (m_handler->message)
            m_handler->message(*this, payload, binary);
    }

    void answerPing(std::string payload)
    {
        std::optional<PongRule> serviceRule;
        if (m_handler->ping)
            serviceRule = m_handler->ping(*this, payload);
        // The service's answer for this ping comes before the mode set with setReadMode().
        const PongRule rule = serviceRule.value_or(PongRule{m_mode, m_delay});
        switch (rule.mode) {
        case ReadMode::Hold:
            return; // withheld
        case ReadMode::Read:
            return queueFrame(0xA, payload);
        case ReadMode::Delay:
            break;
        }
        // Pongs keep their order: each waits its delay after the one before.
        m_delayedPongs.push_back({std::move(payload), rule.delay});
        // The front entry stays queued while its timer runs, so a size of one means no timer is
        // running yet. Two pings that arrive together with a delay of 100 ms are answered after
        // about 100 and 200 ms.
        if (m_delayedPongs.size() == 1)
            armPongTimer();
    }

    void armPongTimer()
    {
        m_pongTimer.expires_after(m_delayedPongs.front().second);
        m_pongTimer.async_wait([self = this->shared_from_this()](beast::error_code ec) {
            if (ec || self->m_finished || self->m_cloud.stopping)
                return;
            self->queueFrame(0xA, self->m_delayedPongs.front().first);
            self->m_delayedPongs.pop_front();
            if (!self->m_delayedPongs.empty())
                self->armPongTimer();
        });
    }

    // Builds one complete frame, unmasked as frames from a server must be. Up to 125 bytes the
    // length takes one byte; 300 is written as 126, 1, 44, and from 65536 on eight length bytes
    // follow the marker 127.
    static std::string frame(unsigned opcode, const std::string &payload)
    {
        std::string out;
        out.push_back(char(0x80 | opcode));
        const std::uint64_t length = payload.size();
        if (length < 126) {
            out.push_back(char(length));
        } else if (length <= 0xffff) {
            out.push_back(char(126));
            out.push_back(char((length >> 8) & 0xff));
            out.push_back(char(length & 0xff));
        } else {
            out.push_back(char(127));
            for (int shift = 56; shift >= 0; shift -= 8)
                out.push_back(char((length >> shift) & 0xff));
        }
        return out + payload;
    }

    void queueFrame(unsigned opcode, const std::string &payload)
    {
        if (m_closeSent)
            return; // nothing follows a close frame
        queueRaw(frame(opcode, payload), false);
    }

    void sendClose(std::uint16_t code, const std::string &reason)
    {
        // The first close wins: a repeated call, or one after the client's close was answered,
        // does nothing.
        if (m_closeSent)
            return;
        m_closeSent = true;
        m_open = false;
        std::string payload;
        payload.push_back(char(code >> 8));
        payload.push_back(char(code & 0xff));
        // A control frame may carry 125 bytes and the code takes two of them.
        payload += reason.substr(0, 123);
        // Not marked as last: the connection stays so that the client's answering close frame can
        // be read.
        queueRaw(frame(0x8, payload), false);
        // A client that never answers the close frame loses the connection.
        m_closeTimer.expires_after(std::chrono::seconds(5));
        m_closeTimer.async_wait([self = this->shared_from_this()](beast::error_code ec) {
            if (!ec)
                self->finish();
        });
    }

    // `last`: the connection goes once this is written.
    void queueRaw(std::string bytes, bool last)
    {
        // One write runs at a time, because overlapping writes on a stream could mix their bytes.
        // Adding to a deque's end leaves its front in place, so the buffer being written stays
        // valid.
        m_outbox.push_back({std::move(bytes), last});
        if (!m_writing)
            writeNext();
    }

    void writeNext()
    {
        if (m_outbox.empty() || m_finished) {
            m_writing = false;
            return;
        }
        m_writing = true;
        asio::async_write(m_ws.next_layer(), asio::buffer(m_outbox.front().first),
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (self->m_finished || self->m_cloud.stopping)
                                  return;
                              if (ec)
                                  return self->finish();
                              // Read before the entry is removed.
                              const bool last = self->m_outbox.front().second;
                              self->m_outbox.pop_front();
                              if (last)
                                  return self->finish();
                              self->writeNext();
                          });
    }

    // The one-time end of the connection, reached from read and write errors, a bad frame, drop(),
    // a finished close exchange or the close timer.
    void finish()
    {
        if (m_finished)
            return;
        // Set first, so that handlers woken by abort() and any second call return at once.
        m_finished = true;
        m_open = false;
        abort();
        --m_cloud.openConnections;
        // The last handler holding this may be the map's entry: keep it alive
        // to the end of this call.
        auto keep = this->shared_from_this();
        m_cloud.sessions.erase(m_key);
        m_cloud.webSockets.erase(m_key);
        // Comes last, when the connection is off the count and out of the maps, so the service
        // sees the final state.
        if (m_handler->closed)
            m_handler->closed(*this);
    }

    CloudServer &m_cloud;
    // The entry in both maps. connectionId() instead gives the number of the HTTP connection the
    // handshake came on.
    const std::uint64_t m_key;
    std::shared_ptr<TestCloudWebSocketHandler> m_handler;
    TestCloudRequest m_request;
    // No permessage-deflate, which the cloud never offers: without it the
    // stream's compression code is not compiled in, about an eighth of this
    // file's compile.
    beast::websocket::stream<Stream, false> m_ws;
    http::request<http::string_body> m_acceptRequest;
    asio::steady_timer m_pongTimer;
    asio::steady_timer m_closeTimer;
    std::array<char, 4096> m_chunk{};
    std::string m_input;
    // Opcode of the fragmented message being collected; 0 when there is none.
    unsigned m_fragmentOpcode = 0;
    std::string m_fragments;
    // Frames waiting to be written, each with a flag for "close the connection after this one".
    std::deque<std::pair<std::string, bool>> m_outbox;
    std::deque<std::pair<std::string, std::chrono::milliseconds>> m_delayedPongs; // payload, delay
    bool m_writing = false;
    bool m_closeSent = false;
    bool m_finished = false;
    // Atomic because isOpen() may be called from any thread; it turns false as soon as a close
    // frame is sent or received.
    std::atomic<bool> m_open{false};
    ReadMode m_mode = ReadMode::Read;
    std::chrono::milliseconds m_delay{0};
};

// Hands the stream, the request and the service to a new WebSocketSession. The old session starts
// nothing more and is destroyed once its current handler returns.
template <class Stream>
void Session<Stream>::upgrade()
{
    auto handler = std::move(m_upgradeHandler);
    // A new key is needed because the old session's destructor erases its own id from `sessions`;
    // under a shared id it would remove the new entry.
    const std::uint64_t key = m_cloud.nextConnectionId++;
    auto ws = std::make_shared<WebSocketSession<Stream>>(m_cloud, key, std::move(handler), std::move(m_upgradeRequest),
                                                         std::move(m_stream));
    m_cloud.sessions[key] = ws;
    // This map owns the connection until finish() removes it, while `sessions` holds it weakly so
    // that abortSessions() can cut it.
    m_cloud.webSockets[key] = ws;
    ws->run(m_parser->release());
}

using PlainSession = Session<beast::tcp_stream>;
using TlsSession = Session<beast::ssl_stream<beast::tcp_stream>>;

} // namespace

// Keeps one accept pending on each listener: a handler starts the next one itself, unless the
// cloud is stopping or the accept was aborted.
void CloudServer::doAccept(tcp::acceptor &acceptor, bool tls)
{
    acceptor.async_accept([this, &acceptor, tls](beast::error_code ec, tcp::socket socket) {
        if (stopping)
            return;
        if (ec) {
            if (ec != asio::error::operation_aborted)
                doAccept(acceptor, tls);
            return;
        }
        // The connection is accepted before it is closed, so the client sees a lost connection and
        // not a closed port.
        if (away) {
            ++refused;
            socket.close(ec);
            doAccept(acceptor, tls);
            return;
        }
        // Small writes go out at once, which matters for replies sent in pieces at a set pace.
        socket.set_option(tcp::no_delay(true), ec);
        const std::uint64_t id = nextConnectionId++;
        std::shared_ptr<SessionBase> session;
        if (tls) {
            auto s = std::make_shared<TlsSession>(*this, id, std::move(socket), *sslContext);
            s->run();
            session = s;
        } else {
            auto s = std::make_shared<PlainSession>(*this, id, std::move(socket));
            s->run();
            session = s;
        }
        // The map takes a weak reference; what keeps the session alive is the read or handshake
        // that run() has started.
        sessions[id] = session;
        doAccept(acceptor, tls);
    });
}

void CloudServer::closeEverything()
{
    // Set before anything is closed, so handlers woken by the closing return without starting new
    // work.
    stopping = true;
    beast::error_code ignored;
    plainAcceptor->close(ignored);
    tlsAcceptor->close(ignored);
    abortSessions();
}

void CloudServer::abortSessions()
{
    // Strong references are collected first, so no session can be destroyed, and erase itself from
    // the map, while the map is being walked.
    std::vector<std::shared_ptr<SessionBase>> open;
    for (auto &entry : sessions) {
        if (auto s = entry.second.lock())
            open.push_back(std::move(s));
    }
    for (auto &s : open)
        s->abort();
}

// Held from before a request's handler runs until after its record.
class CloudServer::ServiceTicket
{
public:
    explicit ServiceTicket(CloudServer &server)
        : m_server(server)
    {
        std::lock_guard lock(m_server.recordMutex);
        // Numbers rise in the order service begins, which lets settle() tell earlier requests from
        // later ones.
        m_ticket = m_server.nextServiceTicket++;
        m_server.inService.insert(m_ticket);
    }
    ~ServiceTicket()
    {
        {
            std::lock_guard lock(m_server.recordMutex);
            m_server.inService.erase(m_ticket);
        }
        // The lock is released first, so a woken waiter can take it straight away.
        m_server.recorded.notify_all();
    }
    ServiceTicket(const ServiceTicket &) = delete;
    ServiceTicket &operator=(const ServiceTicket &) = delete;

private:
    CloudServer &m_server;
    std::uint64_t m_ticket = 0;
};

void CloudServer::settle() const
{
    // A handler that reads the record holds a ticket itself and would wait for its own end.
    if (std::this_thread::get_id() == serverThreadId.load())
        return;
    std::unique_lock lock(recordMutex);
    // The set is ordered, so its first entry is the oldest request. With 5 as the next number and
    // 3 and 6 in service, the wait ends when 3 is done; 6 began later and does not count.
    const std::uint64_t begun = nextServiceTicket;
    // Handlers do not block; the bound only keeps a lost ticket from hanging a test.
    recorded.wait_for(lock, TestCloud::DEFAULT_WAIT, [&] { return inService.empty() || *inService.begin() >= begun; });
}

// Decides what one HTTP request gets and records it. The fault chooses whether the route is served
// at all and in what shape its reply goes out; Session::act() does the sending.
Outcome CloudServer::process(TestCloudRequest &request)
{
    const ServiceTicket ticket(*this);
    const TestCloudRouter::Match match = router.take(request.method, request.path);
    request.route = match.routeKey;
    request.params = match.params;
    TestCloudFault fault = match.fault.value_or(TestCloudFault());
    // A fault whose condition does not hold now counts as no fault.
    if (fault.onlyWhile && !fault.onlyWhile())
        fault = TestCloudFault();
    // Replaces the route's own fault as a whole, its delay and hold included.
    if (std::optional<TestCloudFault> every = faultOnEveryRequest())
        fault = *every;

    Outcome out;
    out.delay = fault.delay;
    out.heldUntil = fault.heldUntil;
    switch (fault.kind) {
    case TestCloudFault::Kind::ArrivesLate:
        // The request and match are copied, since the originals are gone when the delay has
        // passed. The request is recorded when it is served, under a ticket of its own, so until
        // then it is not in the record.
        out.serveLate = [this, request, match]() mutable {
            const ServiceTicket ticket(*this);
            TestCloudReply reply = serve(request, match);
            request.replyStatus = reply.status;
            record(request);
            return reply;
        };
        return out;
    case TestCloudFault::Kind::DropConnection:
        out.action = Outcome::Action::Drop;
        break;
    case TestCloudFault::Kind::EndlessBody:
        // The route is not served: status and opening body come from the fault.
        out.reply = TestCloudReply::json(fault.status, fault.body);
        out.action = Outcome::Action::Stream;
        out.endless = true;
        out.streamFiller = fault.filler;
        break;
    case TestCloudFault::Kind::OversizedBody:
        out.reply = serve(request, match);
        out.action = Outcome::Action::Stream;
        out.streamBytes = fault.bodyBytes;
        break;
    case TestCloudFault::Kind::Redirect:
        out.reply = TestCloudReply{fault.status, "", "", {{"Location", fault.location}}};
        break;
    case TestCloudFault::Kind::EndlessHeaders:
        endlessHeaders(fault, out);
        break;
    case TestCloudFault::Kind::LostAfterActing:
        // The handler's changes stay in force but its reply is thrown away, so the client sees a
        // failure for something that was done.
        serve(request, match);
        [[fallthrough]];
    case TestCloudFault::Kind::Status:
        out.reply = fault.body.empty() ? TestCloudReply::error(fault.status, "injected fault")
                                       : TestCloudReply::json(fault.status, fault.body);
        break;
    case TestCloudFault::Kind::None:
    case TestCloudFault::Kind::StalledBody:
    case TestCloudFault::Kind::MalformedBody:
    case TestCloudFault::Kind::EmptyBody:
    case TestCloudFault::Kind::TruncatedBody:
        out.reply = serve(request, match);
        // The body is cut before the response is built, so Content-Length agrees with the
        // shortened text and the client receives a complete reply with half a document.
        if (fault.kind == TestCloudFault::Kind::TruncatedBody)
            out.reply.body.resize(out.reply.body.size() / 2);
        if (fault.kind == TestCloudFault::Kind::MalformedBody)
            out.reply.body = fault.body.empty() ? corrupted(out.reply.body) : fault.body;
        else if (fault.kind == TestCloudFault::Kind::EmptyBody)
            out.reply.body.clear();
        else if (fault.kind == TestCloudFault::Kind::StalledBody)
            out.action = Outcome::Action::Stall;
        break;
    }
    // Status 0 in the record means the client got no answer.
    request.replyStatus = out.action == Outcome::Action::Drop ? 0 : out.reply.status;
    record(request);
    return out;
}

std::shared_ptr<TestCloudWebSocketHandler> CloudServer::webSocketRouteFor(const std::string &path,
                                                                          std::string &pattern) const
{
    std::lock_guard lock(webSocketRouteMutex);
    const WebSocketRoute *best = nullptr;
    for (const WebSocketRoute &route : webSocketRoutes) {
        // The pattern with more literal segments wins: for "/rooms/main", "/rooms/main" beats
        // "/rooms/:id". On a tie the one added first stays.
        if (TestCloudRouter::matches(route.pattern, path) && (!best || route.literals > best->literals))
            best = &route;
    }
    if (!best)
        return nullptr;
    pattern = best->pattern;
    return best->handler;
}

// Decides a websocket handshake in a fixed order: a fault, then a scripted reply, then the
// service's own check. With none of them objecting the status is 101 and Session::act() upgrades
// the connection.
Outcome CloudServer::processUpgrade(TestCloudRequest &request, const std::string &pattern,
                                    TestCloudWebSocketHandler &handler)
{
    const ServiceTicket ticket(*this);
    request.route = TestCloudRouter::routeKey(request.method, pattern);
    TestCloudRouter::matches(pattern, request.path, &request.params);

    std::optional<TestCloudFault> fault;
    std::optional<TestCloudReply> scripted;
    if (router.hasRoute(request.method, pattern)) {
        TestCloudRouter::Match match = router.take(request.method, request.path);
        // The router may have picked another pattern for this path; its scripts and faults are
        // then not applied to this service.
        if (match.routeKey == request.route) {
            fault = match.fault;
            scripted = match.scripted;
        }
    }
    if (std::optional<TestCloudFault> every = faultOnEveryRequest())
        fault = every;

    Outcome out;
    bool decided = false;
    // Delay and hold apply with every kind of fault. Of the kinds, the three below decide the
    // answer; any other leaves it to the script or the service.
    if (fault) {
        out.delay = fault->delay;
        out.heldUntil = fault->heldUntil;
        if (fault->kind == TestCloudFault::Kind::DropConnection) {
            out.action = Outcome::Action::Drop;
            decided = true;
        } else if (fault->kind == TestCloudFault::Kind::Status) {
            out.reply = fault->body.empty() ? TestCloudReply::error(fault->status, "injected fault")
                                            : TestCloudReply::json(fault->status, fault->body);
            decided = true;
        } else if (fault->kind == TestCloudFault::Kind::EndlessHeaders) {
            endlessHeaders(*fault, out);
            decided = true;
        }
    }
    if (!decided && scripted) {
        out.reply = *scripted;
        decided = true;
    }
    if (!decided) {
        std::optional<TestCloudReply> refusal;
        try {
            // An empty result means the service accepts the handshake.
            if (handler.handshake)
                refusal = handler.handshake(request);
        } catch (const std::exception &e) {
            refusal = TestCloudReply::error(500, std::string("handshake check failed: ") + e.what());
        }
        if (refusal)
            out.reply = *refusal;
        else
            out.reply.status = 101;
    }
    request.replyStatus = out.action == Outcome::Action::Drop ? 0 : out.reply.status;
    record(request);
    return out;
}

// Makes the reply a route gives without faults. The credentials are checked ahead of the script
// and the handler, so a scripted reply also needs a request that passes the route's policy.
TestCloudReply CloudServer::serve(TestCloudRequest &request, const TestCloudRouter::Match &match)
{
    if (!match.found)
        return TestCloudReply::error(404, "no route for " + request.method + " " + request.path);
    const TestCloudAuth::Verdict verdict = auth.check(request, match.policy);
    if (!verdict.ok())
        return TestCloudReply::error(verdict.status, verdict.reason);
    request.authUserId = verdict.userId;
    if (match.scripted)
        return *match.scripted;
    if (!match.handler)
        return TestCloudReply::error(404, "nothing scripted for " + match.routeKey);
    try {
        // An exception from the handler becomes a 500 with its message, so the test client sees it
        // and the request is still recorded.
        return match.handler(request);
    } catch (const std::exception &e) {
        return TestCloudReply::error(500, std::string("handler failed: ") + e.what());
    }
}

void CloudServer::record(const TestCloudRequest &request)
{
    {
        std::lock_guard lock(recordMutex);
        records.push_back(request);
        // Numbered under the lock, so sequence numbers follow the order of the record.
        records.back().sequence = nextSequence++;
    }
    recorded.notify_all();
}

TestCloud::TestCloud()
    : d(std::make_unique<Impl>())
{
    // The sign-in routes are in place before a test can add its own.
    TestCloudSignIn::install(d->router, d->auth);
}

namespace {

// Leaves what this cloud issued, and the credentials clients sent it, where the
// end-of-suite scan looks for them in the logs the tests wrote.
void writeSecretsEvidence(const std::vector<std::string> &issued, const std::vector<TestCloudRequest> &requests)
{
    const QByteArray dir = qgetenv("QX_TEST_EVIDENCE_DIR");
    if (dir.isEmpty())
        return;
    // The process id and this counter give each cloud its own file, even with several clouds or
    // test processes writing to one directory.
    static std::atomic<int> counter{0};
    const std::string path = dir.toStdString() + "/secrets-" + std::to_string(QCoreApplication::applicationPid()) + "-"
                             + std::to_string(counter++) + ".txt";
    std::vector<std::string> lines;
    for (const std::string &secret : issued)
        lines.push_back(secret);
    for (const TestCloudRequest &request : requests) {
        std::string credential = request.header("Authorization");
        // "<scheme> <credential>": a signature form keeps the signature after the last ':'.
        const auto blank = credential.find(' ');
        // "Scheme abc:def" leaves "abc:def", and below "def" is added as a line of its own. A
        // header without a blank is kept whole.
        if (blank != std::string::npos)
            credential.erase(0, blank + 1);
        lines.push_back(credential);
        const auto colon = credential.rfind(':');
        if (colon != std::string::npos)
            lines.push_back(credential.substr(colon + 1));
    }
    FILE *out = std::fopen(path.c_str(), "w");
    if (!out)
        return;
    for (const std::string &line : lines) {
        // Short values (ids, empty headers) would match by chance; secrets are long.
        if (line.size() >= 12 && line.find('\n') == std::string::npos)
            std::fprintf(out, "%s\n", line.c_str());
    }
    std::fclose(out);
}

} // namespace

TestCloud::~TestCloud()
{
    // Stopping first means no request can still be added, so the copy taken for the evidence is
    // complete.
    stop();
    writeSecretsEvidence(auth().issuedSecrets(), requests());
}

std::string TestCloud::caCertificatePath()
{
    return QX_TESTCLOUD_CA_CERT;
}

TestCloud::TlsFiles TestCloud::defaultTlsFiles()
{
    return {QX_TESTCLOUD_SERVER_CERT, QX_TESTCLOUD_SERVER_KEY};
}

void TestCloud::setTlsFiles(const TlsFiles &files)
{
    // A running server keeps the certificate it has; the new files are read by the next start().
    std::lock_guard lock(d->lifeMutex);
    d->tlsFiles = files;
}

// Builds everything in local objects and moves them into the server once both listeners are bound.
// A start that fails therefore changes nothing but lastError. On a running cloud it returns true
// and ignores the ports.
bool TestCloud::start(std::uint16_t port, std::uint16_t tlsPort)
{
    std::lock_guard lock(d->lifeMutex);
    if (d->running)
        return true;

    // Declared before the acceptors, so on an early return they are destroyed ahead of the context
    // they use.
    auto ioc = std::make_unique<asio::io_context>(1);
    auto sslContext = std::make_unique<ssl::context>(ssl::context::tls_server);
    beast::error_code ec;
    sslContext->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3
                                | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1,
                            ec);
    if (d->tlsFiles.certificateChain.empty() || d->tlsFiles.privateKey.empty()) {
        d->lastError = "no TLS certificate configured";
        return false;
    }
    sslContext->use_certificate_chain_file(d->tlsFiles.certificateChain, ec);
    if (!ec)
        sslContext->use_private_key_file(d->tlsFiles.privateKey, ssl::context::pem, ec);
    if (ec) {
        d->lastError = "cannot load the TLS certificate: " + ec.message();
        return false;
    }

    // Binds to the loopback address and returns the actual port. Asking for port 0 lets the system
    // choose one; a result of 0 means failure, because a bound port is not 0.
    auto listen = [&](std::uint16_t wanted, std::unique_ptr<tcp::acceptor> &acceptor) {
        acceptor = std::make_unique<tcp::acceptor>(*ioc);
        const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), wanted);
        acceptor->open(endpoint.protocol(), ec);
        if (!ec)
            acceptor->set_option(tcp::acceptor::reuse_address(true), ec);
        if (!ec)
            acceptor->bind(endpoint, ec);
        if (!ec)
            acceptor->listen(asio::socket_base::max_listen_connections, ec);
        if (ec) {
            d->lastError = "cannot listen on 127.0.0.1:" + std::to_string(wanted) + ": " + ec.message();
            return std::uint16_t(0);
        }
        return acceptor->local_endpoint().port();
    };
    std::unique_ptr<tcp::acceptor> plain;
    std::unique_ptr<tcp::acceptor> tls;
    const std::uint16_t plainPort = listen(port, plain);
    if (!plainPort)
        return false;
    const std::uint16_t securePort = listen(tlsPort, tls);
    if (!securePort)
        return false;

    d->ioc = std::move(ioc);
    d->sslContext = std::move(sslContext);
    d->plainAcceptor = std::move(plain);
    d->tlsAcceptor = std::move(tls);
    d->stopping = false;
    d->lastError.clear();
    d->port = plainPort;
    d->tlsPort = securePort;
    // The first accepts are started before the thread exists, so they cannot race with its
    // handlers.
    d->doAccept(*d->plainAcceptor, false);
    d->doAccept(*d->tlsAcceptor, true);
    d->work = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(d->ioc->get_executor());
    asio::io_context *context = d->ioc.get();
    d->thread = std::thread([context, server = d.get()] {
        server->serverThreadId = std::this_thread::get_id();
        // An exception from a handler leaves run(), which may then be called again. A normal
        // return means that no work is left, and the thread ends.
        for (;;) {
            try {
                context->run();
                return;
            } catch (const std::exception &) {
                // A failed handler must not take the server down; go on serving.
            }
        }
    });
    d->running = true;
    return true;
}

// Ends the server in a fixed order: close everything on the server thread, release the work guard,
// join, and then destroy what is left on this thread, where nothing runs beside it any more.
void TestCloud::stop()
{
    std::lock_guard lock(d->lifeMutex);
    if (!d->running)
        return;
    Impl *impl = d.get();
    // Posted because the sessions and acceptors belong to the server thread.
    asio::post(*d->ioc, [impl] { impl->closeEverything(); });
    d->work.reset();
    d->thread.join();
    // Websocket connections hold sockets of the context: they go first.
    d->webSockets.clear();
    // Handlers left behind (and the sessions they hold) go with the context.
    d->plainAcceptor.reset();
    d->tlsAcceptor.reset();
    // Destroys the handlers still queued and with them their sessions, whose destructors erase
    // from `sessions`. That map must therefore still be intact and is cleared afterwards.
    d->ioc.reset();
    d->sslContext.reset();
    d->sessions.clear();
    d->port = 0;
    d->tlsPort = 0;
    d->running = false;
}

std::optional<TestCloudFault> CloudServer::faultOnEveryRequest() const
{
    std::optional<TestCloudFault> fault;
    {
        std::lock_guard lock(everyRequestMutex);
        fault = everyRequestFault;
    }
    // Asked on the copy, after the lock is released, so the condition may itself change the fault.
    if (fault && fault->onlyWhile && !fault->onlyWhile())
        return std::nullopt;
    return fault;
}

void TestCloud::setFaultOnEveryRequest(std::optional<TestCloudFault> fault)
{
    std::lock_guard lock(d->everyRequestMutex);
    d->everyRequestFault = std::move(fault);
}

void TestCloud::setAway(bool away)
{
    std::lock_guard lock(d->lifeMutex);
    // Set before the existing sessions are cut, so a client that reconnects at once is already
    // turned away.
    d->away = away;
    if (!away || !d->running)
        return;
    std::promise<void> done;
    Impl *impl = d.get();
    asio::post(*d->ioc, [impl, &done] {
        impl->abortSessions();
        done.set_value();
    });
    // On return the connections open at that point have been cut. The wait is for the server
    // thread, so a handler must not make this call, and it keeps `done` alive for the posted work.
    done.get_future().wait();
}

bool TestCloud::isAway() const
{
    return d->away;
}

std::size_t TestCloud::refusedConnections() const
{
    return d->refused;
}

bool TestCloud::isRunning() const
{
    return d->running;
}

std::string TestCloud::lastError() const
{
    std::lock_guard lock(d->lifeMutex);
    return d->lastError;
}

std::uint16_t TestCloud::port() const
{
    return d->port;
}

std::uint16_t TestCloud::tlsPort() const
{
    return d->tlsPort;
}

std::string TestCloud::baseUrl() const
{
    return "http://127.0.0.1:" + std::to_string(port());
}

std::string TestCloud::tlsBaseUrl() const
{
    return "https://127.0.0.1:" + std::to_string(tlsPort());
}

TestCloudRouter &TestCloud::router()
{
    return d->router;
}

TestCloudAuth &TestCloud::auth()
{
    return d->auth;
}

void TestCloud::addRoute(const std::string &method, const std::string &pattern, TestCloudRouter::Handler handler,
                         TestCloudAuth::Policy policy)
{
    d->router.addRoute(method, pattern, std::move(handler), std::move(policy));
}

void TestCloud::addWebSocketRoute(const std::string &pattern, TestCloudWebSocketHandler handler)
{
    auto shared = std::make_shared<TestCloudWebSocketHandler>(std::move(handler));
    std::lock_guard lock(d->webSocketRouteMutex);
    // Adding a pattern again replaces its service. Connections already open keep the old one,
    // which they own a share of.
    for (auto &route : d->webSocketRoutes) {
        if (route.pattern == pattern) {
            route.handler = std::move(shared);
            return;
        }
    }
    d->webSocketRoutes.push_back({pattern, literalSegments(pattern), std::move(shared)});
}

void TestCloud::setReply(const std::string &method, const std::string &pattern, TestCloudReply reply)
{
    d->router.setReply(method, pattern, std::move(reply));
}

void TestCloud::queueReply(const std::string &method, const std::string &pattern, TestCloudReply reply)
{
    d->router.queueReply(method, pattern, std::move(reply));
}

void TestCloud::setFault(const std::string &method, const std::string &pattern, TestCloudFault fault)
{
    d->router.setFault(method, pattern, std::move(fault));
}

void TestCloud::queueFault(const std::string &method, const std::string &pattern, TestCloudFault fault)
{
    d->router.queueFault(method, pattern, std::move(fault));
}

void TestCloud::clearScripts(const std::string &method, const std::string &pattern)
{
    d->router.clearScripts(method, pattern);
}

// Returns a copy, taken after the requests already in service have been recorded, so a test does
// not see a handler's effect without its request.
std::vector<TestCloudRequest> TestCloud::requests() const
{
    d->settle();
    std::lock_guard lock(d->recordMutex);
    return d->records;
}

std::vector<TestCloudRequest> TestCloud::requests(const std::string &method, const std::string &pattern) const
{
    const std::string key = TestCloudRouter::routeKey(method, pattern);
    d->settle();
    std::lock_guard lock(d->recordMutex);
    std::vector<TestCloudRequest> out;
    for (const auto &r : d->records) {
        if (r.route == key)
            out.push_back(r);
    }
    return out;
}

std::size_t TestCloud::requestCount() const
{
    d->settle();
    std::lock_guard lock(d->recordMutex);
    return d->records.size();
}

void TestCloud::clearRequests()
{
    std::lock_guard lock(d->recordMutex);
    // Sequence numbers continue from where they were.
    d->records.clear();
}

// Looks at requests already recorded first, then at new ones as they come, and returns the first
// that satisfies the predicate, or nothing at the deadline.
std::optional<TestCloudRequest>
TestCloud::waitForRequest(const std::function<bool(const TestCloudRequest &)> &predicate,
                          std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    const bool pumpEvents = waitPumpsEvents();
    // Number of records already tried, so each round hands just the new ones to the predicate.
    std::size_t scanned = 0;
    for (;;) {
        // The predicate runs without the lock: it may call back into the cloud.
        std::vector<TestCloudRequest> fresh;
        {
            std::lock_guard lock(d->recordMutex);
            if (scanned > d->records.size())
                scanned = 0; // cleared meanwhile
            fresh.assign(d->records.begin() + std::ptrdiff_t(scanned), d->records.end());
            scanned = d->records.size();
        }
        for (const TestCloudRequest &r : fresh) {
            if (predicate(r))
                return r;
        }
        const auto now = std::chrono::steady_clock::now();
        // Tested after the scan, so even a timeout of zero checks the record once.
        if (now >= deadline)
            return std::nullopt;
        // Qt events are run between waits, because the client under test may need this thread's
        // event loop to send its request at all.
        if (pumpEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::unique_lock lock(d->recordMutex);
        // When events are pumped the wait is cut into short slices; otherwise it can sleep until
        // the deadline.
        const auto until = pumpEvents ? std::min(deadline, now + PUMP_SLICE) : deadline;
        // Compares for any difference, so clearing the record wakes the wait as well as a new
        // request does.
        d->recorded.wait_until(lock, until, [&] { return d->records.size() != scanned; });
    }
}

std::optional<TestCloudRequest> TestCloud::waitForRequest(const std::string &method, const std::string &pattern,
                                                          std::chrono::milliseconds timeout) const
{
    const std::string key = TestCloudRouter::routeKey(method, pattern);
    // Compares the route the cloud assigned, so the pattern must be given as it was registered,
    // not as a concrete path.
    return waitForRequest([&](const TestCloudRequest &r) { return r.route == key; }, timeout);
}

std::size_t TestCloud::openConnections() const
{
    // A momentary value: sessions end on the server thread, so it can lag a little behind a
    // client's disconnect.
    return d->openConnections;
}

} // namespace testcloud
