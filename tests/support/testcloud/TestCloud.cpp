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

#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudSignIn.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <cstdio>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#ifndef QX_TESTCLOUD_CA_CERT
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

constexpr std::uint64_t BODY_LIMIT = 64u * 1024 * 1024; // question images go up as request bodies
constexpr std::uint32_t HEADER_LIMIT = 64u * 1024;
constexpr std::chrono::milliseconds PUMP_SLICE{5};

// What goes out on the wire for one request.
struct Outcome
{
    enum class Action { Reply, Stall, Drop };
    Action action = Action::Reply;
    std::chrono::milliseconds delay{0};
    TestCloudReply reply;
};

std::string corrupted(const std::string &body)
{
    // Half a document followed by text no JSON value can end with.
    if (body.empty())
        return "{\"malformed\": ";
    return body.substr(0, body.size() / 2) + "<<malformed";
}

http::response<http::string_body> toResponse(const TestCloudReply &reply, unsigned version, bool keepAlive)
{
    http::response<http::string_body> res;
    res.version(version);
    res.result(static_cast<unsigned>(reply.status));
    if (!reply.contentType.empty())
        res.set(http::field::content_type, reply.contentType);
    for (const auto &h : reply.headers)
        res.set(h.first, h.second);
    res.body() = reply.body;
    res.keep_alive(keepAlive);
    res.prepare_payload();
    return res;
}

class SessionBase
{
public:
    virtual ~SessionBase() = default;
    virtual void abort() = 0;
};

} // namespace

namespace detail {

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
    std::unique_ptr<asio::executor_work_guard<asio::io_context::executor_type>> work;
    std::thread thread;
    std::string lastError;

    std::atomic<bool> running{false};
    std::atomic<std::uint16_t> port{0};
    std::atomic<std::uint16_t> tlsPort{0};
    std::atomic<std::size_t> openConnections{0};

    // Server thread only (and the stopping thread once the server thread has ended).
    bool stopping = false;
    std::uint64_t nextConnectionId = 1;
    std::map<std::uint64_t, std::weak_ptr<SessionBase>> sessions;

    mutable std::mutex recordMutex;
    mutable std::condition_variable recorded;
    std::vector<TestCloudRequest> records;
    std::uint64_t nextSequence = 1;

    void doAccept(tcp::acceptor &acceptor, bool tls);
    void closeEverything();
    Outcome process(TestCloudRequest &request);
    TestCloudReply serve(TestCloudRequest &request, const TestCloudRouter::Match &match);
    void record(const TestCloudRequest &request);
};

} // namespace detail

using detail::CloudServer;

struct TestCloud::Impl : CloudServer
{
};

namespace {

template<class Stream>
class Session : public SessionBase, public std::enable_shared_from_this<Session<Stream>>
{
public:
    static constexpr bool IS_TLS = !std::is_same_v<Stream, beast::tcp_stream>;

    template<class... StreamArgs>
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
        m_cloud.sessions.erase(m_id);
        --m_cloud.openConnections;
    }

    void run()
    {
        if constexpr (IS_TLS) {
            m_stream.async_handshake(ssl::stream_base::server,
                                     [self = this->shared_from_this()](beast::error_code ec) {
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
        m_timer.cancel();
        beast::error_code ignored;
        beast::get_lowest_layer(m_stream).socket().shutdown(tcp::socket::shutdown_both, ignored);
        beast::get_lowest_layer(m_stream).close();
    }

private:
    void readRequest()
    {
        m_parser.emplace();
        m_parser->body_limit(BODY_LIMIT);
        m_parser->header_limit(HEADER_LIMIT);
        http::async_read(m_stream, m_buffer, *m_parser,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                             self->onRead(ec);
                         });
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
        const auto q = request.target.find('?');
        request.path = request.target.substr(0, q);
        if (q != std::string::npos)
            request.query = request.target.substr(q + 1);
        for (const auto &field : req)
            request.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        request.body = req.body();
        request.receivedAt = std::chrono::system_clock::now();
        request.receivedSteady = std::chrono::steady_clock::now();
        m_version = req.version();
        m_keepAlive = req.keep_alive();

        m_outcome = m_cloud.process(request);
        if (m_outcome.delay.count() > 0) {
            m_timer.expires_after(m_outcome.delay);
            m_timer.async_wait([self = this->shared_from_this()](beast::error_code ec) {
                if (ec || self->m_cloud.stopping)
                    return;
                self->act();
            });
        } else {
            act();
        }
    }

    void act()
    {
        switch (m_outcome.action) {
        case Outcome::Action::Drop:
            return abort();
        case Outcome::Action::Stall:
            return stall();
        case Outcome::Action::Reply:
            break;
        }
        m_response = std::make_unique<http::response<http::string_body>>(
            toResponse(m_outcome.reply, m_version, m_keepAlive));
        http::async_write(m_stream, *m_response,
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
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
        if (reply.body.size() < 2)
            reply.body = "{\"stalled\":true}";
        m_stalledPart = reply.body.substr(0, reply.body.size() / 2);
        m_response = std::make_unique<http::response<http::string_body>>(toResponse(reply, m_version, true));
        m_serializer = std::make_unique<http::response_serializer<http::string_body>>(*m_response);
        http::async_write_header(
            m_stream, *m_serializer, [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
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

    void waitForPeerToLeave()
    {
        m_stream.async_read_some(asio::buffer(m_sink), [self = this->shared_from_this()](beast::error_code ec,
                                                                                          std::size_t) {
            if (ec || self->m_cloud.stopping)
                return self->abort();
            self->waitForPeerToLeave();
        });
    }

    void closeGracefully()
    {
        if constexpr (IS_TLS) {
            beast::get_lowest_layer(m_stream).expires_after(std::chrono::seconds(5));
            m_stream.async_shutdown([self = this->shared_from_this()](beast::error_code) { self->abort(); });
        } else {
            abort();
        }
    }

    CloudServer &m_cloud;
    const std::uint64_t m_id;
    Stream m_stream;
    asio::steady_timer m_timer;
    beast::flat_buffer m_buffer;
    std::optional<http::request_parser<http::string_body>> m_parser;
    unsigned m_version = 11;
    bool m_keepAlive = true;
    Outcome m_outcome;
    std::unique_ptr<http::response<http::string_body>> m_response;
    std::unique_ptr<http::response_serializer<http::string_body>> m_serializer;
    std::string m_stalledPart;
    char m_sink[512];
};

using PlainSession = Session<beast::tcp_stream>;
using TlsSession = Session<beast::ssl_stream<beast::tcp_stream>>;

} // namespace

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
        sessions[id] = session;
        doAccept(acceptor, tls);
    });
}

void CloudServer::closeEverything()
{
    stopping = true;
    beast::error_code ignored;
    plainAcceptor->close(ignored);
    tlsAcceptor->close(ignored);
    std::vector<std::shared_ptr<SessionBase>> open;
    for (auto &entry : sessions) {
        if (auto s = entry.second.lock())
            open.push_back(std::move(s));
    }
    for (auto &s : open)
        s->abort();
}

Outcome CloudServer::process(TestCloudRequest &request)
{
    const TestCloudRouter::Match match = router.take(request.method, request.path);
    request.route = match.routeKey;
    request.params = match.params;
    const TestCloudFault fault = match.fault.value_or(TestCloudFault());

    Outcome out;
    out.delay = fault.delay;
    switch (fault.kind) {
    case TestCloudFault::Kind::DropConnection:
        out.action = Outcome::Action::Drop;
        break;
    case TestCloudFault::Kind::Status:
        out.reply = fault.body.empty() ? TestCloudReply::error(fault.status, "injected fault")
                                       : TestCloudReply::json(fault.status, fault.body);
        break;
    case TestCloudFault::Kind::None:
    case TestCloudFault::Kind::StalledBody:
    case TestCloudFault::Kind::MalformedBody:
    case TestCloudFault::Kind::EmptyBody:
        out.reply = serve(request, match);
        if (fault.kind == TestCloudFault::Kind::MalformedBody)
            out.reply.body = fault.body.empty() ? corrupted(out.reply.body) : fault.body;
        else if (fault.kind == TestCloudFault::Kind::EmptyBody)
            out.reply.body.clear();
        else if (fault.kind == TestCloudFault::Kind::StalledBody)
            out.action = Outcome::Action::Stall;
        break;
    }
    request.replyStatus = out.action == Outcome::Action::Drop ? 0 : out.reply.status;
    record(request);
    return out;
}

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
        records.back().sequence = nextSequence++;
    }
    recorded.notify_all();
}

TestCloud::TestCloud()
    : d(std::make_unique<Impl>())
{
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
    static std::atomic<int> counter{0};
    const std::string path = dir.toStdString() + "/secrets-" + std::to_string(QCoreApplication::applicationPid())
                             + "-" + std::to_string(counter++) + ".txt";
    std::vector<std::string> lines;
    for (const std::string &secret : issued)
        lines.push_back(secret);
    for (const TestCloudRequest &request : requests) {
        std::string credential = request.header("Authorization");
        // "<scheme> <credential>": a signature form keeps the signature after the last ':'.
        const auto blank = credential.find(' ');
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
    std::lock_guard lock(d->lifeMutex);
    d->tlsFiles = files;
}

bool TestCloud::start(std::uint16_t port, std::uint16_t tlsPort)
{
    std::lock_guard lock(d->lifeMutex);
    if (d->running)
        return true;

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
    d->doAccept(*d->plainAcceptor, false);
    d->doAccept(*d->tlsAcceptor, true);
    d->work = std::make_unique<asio::executor_work_guard<asio::io_context::executor_type>>(d->ioc->get_executor());
    asio::io_context *context = d->ioc.get();
    d->thread = std::thread([context] {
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

void TestCloud::stop()
{
    std::lock_guard lock(d->lifeMutex);
    if (!d->running)
        return;
    Impl *impl = d.get();
    asio::post(*d->ioc, [impl] { impl->closeEverything(); });
    d->work.reset();
    d->thread.join();
    // Handlers left behind (and the sessions they hold) go with the context.
    d->plainAcceptor.reset();
    d->tlsAcceptor.reset();
    d->ioc.reset();
    d->sslContext.reset();
    d->sessions.clear();
    d->port = 0;
    d->tlsPort = 0;
    d->running = false;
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

std::vector<TestCloudRequest> TestCloud::requests() const
{
    std::lock_guard lock(d->recordMutex);
    return d->records;
}

std::vector<TestCloudRequest> TestCloud::requests(const std::string &method, const std::string &pattern) const
{
    const std::string key = TestCloudRouter::routeKey(method, pattern);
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
    std::lock_guard lock(d->recordMutex);
    return d->records.size();
}

void TestCloud::clearRequests()
{
    std::lock_guard lock(d->recordMutex);
    d->records.clear();
}

std::optional<TestCloudRequest>
TestCloud::waitForRequest(const std::function<bool(const TestCloudRequest &)> &predicate,
                          std::chrono::milliseconds timeout) const
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    QCoreApplication *app = QCoreApplication::instance();
    const bool pumpEvents = app && QThread::currentThread() == app->thread();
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
        if (now >= deadline)
            return std::nullopt;
        if (pumpEvents)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        std::unique_lock lock(d->recordMutex);
        const auto until = pumpEvents ? std::min(deadline, now + PUMP_SLICE) : deadline;
        d->recorded.wait_until(lock, until, [&] { return d->records.size() != scanned; });
    }
}

std::optional<TestCloudRequest> TestCloud::waitForRequest(const std::string &method, const std::string &pattern,
                                                          std::chrono::milliseconds timeout) const
{
    const std::string key = TestCloudRouter::routeKey(method, pattern);
    return waitForRequest([&](const TestCloudRequest &r) { return r.route == key; }, timeout);
}

std::size_t TestCloud::openConnections() const
{
    return d->openConnections;
}

} // namespace testcloud
