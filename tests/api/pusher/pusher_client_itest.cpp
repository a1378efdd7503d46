// The live channel's wire client against the loopback cloud's websocket, plain
// and TLS: the opening handshake, frames sent byte for byte, dispatch of
// received frames, the read loop's end, close and failures of each connect step.

#include "api/pusher/pusher_client.h"
#include "api/pusher/pusher_client_impl.h"
#include "config/clsLiveChannelSettings.h"
#include "support/LogCapture.h"
#include "support/testcloud/TestCloud.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/read.hpp>
#include <boost/beast/websocket/stream.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using testcloud::TestCloud;
using testcloud::TestCloudRequest;
using testcloud::TestCloudWebSocket;

constexpr std::chrono::seconds kHangBound{20}; // only bounds a hang
const char kKey[] = "qx-live-key";
const char kCluster[] = "qx1";
const char kDomain[] = "pusher.localhost";
const char kAppRoute[] = "/app/:key";
const std::string kHost = "ws-qx1.pusher.localhost";

// The cloud's end: every connection taken on "/app/:key" and what the
// clients sent on them.
class Peer
{
public:
    Peer()
    {
        testcloud::TestCloudWebSocketHandler handler;
        handler.opened = [this](const std::shared_ptr<TestCloudWebSocket> &socket, const TestCloudRequest &) {
            change([&] { m_sockets.push_back(socket); });
        };
        handler.message = [this](TestCloudWebSocket &, const std::string &payload, bool binary) {
            change([&] { m_frames.push_back(binary ? "binary:" + payload : payload); });
        };
        handler.closeReceived = [this](TestCloudWebSocket &, std::uint16_t code, const std::string &reason) {
            change([&] { m_closes.emplace_back(code, reason); });
        };
        handler.closed = [this](TestCloudWebSocket &) { change([&] { ++m_gone; }); };
        cloud.addWebSocketRoute(kAppRoute, handler);
    }

    clsLiveChannelSettings::Values settings(bool tls, const std::string &domain = kDomain) const
    {
        clsLiveChannelSettings::Values values;
        values.domain = QString::fromStdString(domain);
        values.port = tls ? cloud.tlsPort() : cloud.port();
        values.tls = tls;
        values.connectAddress = QStringLiteral("127.0.0.1");
        values.caFile = QString::fromStdString(TestCloud::caCertificatePath());
        return values;
    }

    bool waitFor(const std::function<bool()> &done)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kHangBound, done);
    }
    bool waitForFrames(std::size_t count)
    {
        return waitFor([&] { return m_frames.size() >= count; });
    }
    std::shared_ptr<TestCloudWebSocket> socket()
    {
        return waitFor([&] { return !m_sockets.empty(); }) ? m_sockets.front().lock() : nullptr;
    }
    std::vector<std::string> frames()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }
    std::vector<std::pair<std::uint16_t, std::string>> closes()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_closes;
    }
    bool waitForGone()
    {
        return waitFor([&] { return m_gone > 0; });
    }

private:
    template <class F>
    void change(F f)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            f();
        }
        m_changed.notify_all();
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    // Weak: a session must not outlive the cloud's I/O service.
    std::vector<std::weak_ptr<TestCloudWebSocket>> m_sockets;
    std::vector<std::string> m_frames;
    std::vector<std::pair<std::uint16_t, std::string>> m_closes;
    int m_gone = 0;

public:
    TestCloud cloud; // stops first: its callbacks use the members above
};

// One client on an I/O service that a thread of its own runs once connected,
// as the live-channel thread does. Handlers record what they see.
class ClientRun
{
public:
    explicit ClientRun(const clsLiveChannelSettings::Values &settings, const std::string &key = kKey)
    {
        clsLiveChannelSettings::setValues(settings);
        client = pusher::make_client(ios, key, kCluster);
        clsLiveChannelSettings::reset();
    }
    ~ClientRun()
    {
        ios.stop();
        if (m_ran.valid())
            m_ran.wait();
        client.reset();
    }

    // connect and bind_all on this thread, then the I/O thread takes over.
    void connectAndRun()
    {
        client->connect();
        client->bind_all([this](const pusher::event &e) {
            record("all " + e.channel + "|" + e.name + "|" + e.data);
            if (onAll)
                onAll(e);
        });
        m_ran = std::async(std::launch::async, [this] { ios.run(); });
    }

    // Runs f on the I/O thread and waits for it; its exception comes back here.
    void onIo(const std::function<void()> &f)
    {
        auto task = std::make_shared<std::packaged_task<void()>>(f);
        std::future<void> done = task->get_future();
        boost::asio::post(ios, [task] { (*task)(); });
        ASSERT_EQ(done.wait_for(kHangBound), std::future_status::ready);
        done.get();
    }

    pusher::detail::client::signal_filter &subscribe(const std::string &channel, const std::string &auth)
    {
        pusher::detail::client::signal_filter *dispatcher = nullptr;
        onIo([&] { dispatcher = &client->subscribe(channel, auth); });
        return *dispatcher;
    }

    void bindName(pusher::detail::client::signal_filter &dispatcher, const std::string &name, const std::string &tag)
    {
        onIo([&] {
            dispatcher.bind(name,
                            [this, tag](const pusher::event &e) { record(tag + " " + e.channel + "|" + e.name); });
        });
    }

    bool loopEnded() { return m_ran.valid() && m_ran.wait_for(kHangBound) == std::future_status::ready; }

    void record(const std::string &line)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_calls.push_back(line);
        }
        m_changed.notify_all();
    }
    bool waitForCall(const std::string &line)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, kHangBound, [&] {
            for (const std::string &call : m_calls) {
                if (call == line)
                    return true;
            }
            return false;
        });
    }
    std::vector<std::string> calls()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }

    boost::asio::io_context ios;
    std::unique_ptr<pusher::basic_client> client;
    std::function<void(const pusher::event &)> onAll; // runs on the I/O thread after the record

private:
    std::future<void> m_ran;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_calls;
};

class PusherClient : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(peer.cloud.start()) << peer.cloud.lastError(); }

    Peer peer;
};

TEST_F(PusherClient, HandshakeTargetHostAndNoExtension)
{
    ClientRun run(peer.settings(false));
    run.connectAndRun();

    const auto handshake = peer.cloud.waitForRequest("GET", kAppRoute);
    ASSERT_TRUE(handshake);
    EXPECT_EQ(handshake->target, "/app/qx-live-key?client=pusher++&version=0.01&protocol=7");
    EXPECT_EQ(handshake->replyStatus, 101);
    EXPECT_EQ(handshake->header("Host"), kHost);
    EXPECT_FALSE(handshake->hasHeader("Sec-WebSocket-Extensions"));
    EXPECT_FALSE(handshake->hasHeader("Sec-WebSocket-Protocol"));
    std::vector<std::string> names;
    for (const auto &header : handshake->headers)
        names.push_back(header.first);
    EXPECT_EQ(names.size(), 5u) << "Host, Upgrade, Connection, Sec-WebSocket-Key, Sec-WebSocket-Version only";
}

TEST_F(PusherClient, DispatchesByChannelThenNameThenAll)
{
    LogCapture log;
    ClientRun run(peer.settings(false));
    pusher::detail::client::signal_filter *course = nullptr;
    // As the application does: subscribe from a handler once the connection
    // is established; the subscription serves the events after that one.
    run.onAll = [&](const pusher::event &e) {
        if (e.name != "pusher:connection_established")
            return;
        course = &run.client->subscribe("private-c1", "qx-live-key:5ec7e7");
        course->bind("answer", [&](const pusher::event &a) { run.record("answer1 " + a.channel + "|" + a.data); });
        course->bind("answer", [&](const pusher::event &a) { run.record("answer2 " + a.channel); });
    };
    run.connectAndRun();
    const auto socket = peer.socket();
    ASSERT_TRUE(socket);

    for (const std::string frame : {
             R"({"event":"answer","channel":"private-c1","data":"early"})",
             R"({"event":"pusher:connection_established","data":"{\"socket_id\":\"1.2\"}"})",
             "\xEF\xBB\xBF{\"event\":\"answer\",\"channel\":\"private-c1\",\"data\":{\"q\" : [1, true]}}",
             R"({"event":"quiz","channel":"private-c1"})",
             R"({"event":"Answer","channel":"private-c1"})",
             R"({"event":"answer","channel":"private-c2"})",
             R"({"event":"answer","channel":"PRIVATE-C1"})",
             "not json",
             R"({"event":5,"channel":"private-c1"})",
             R"({"event":"answer","channel":"private-c1","data":null})",
             R"({"event":"end"})",
         })
        socket->sendText(frame);

    ASSERT_TRUE(run.waitForCall("all |end|"));
    EXPECT_EQ(run.calls(), (std::vector<std::string>{
                               "all private-c1|answer|early",
                               R"(all |pusher:connection_established|{"socket_id":"1.2"})",
                               R"(answer1 private-c1|{"q":[1,true]})",
                               "answer2 private-c1",
                               R"(all private-c1|answer|{"q":[1,true]})",
                               "all private-c1|quiz|",
                               "all private-c1|Answer|",
                               "all private-c2|answer|",
                               "all PRIVATE-C1|answer|",
                               "answer1 private-c1|null",
                               "answer2 private-c1",
                               "all private-c1|answer|null",
                               "all |end|",
                           }));
    ASSERT_TRUE(peer.waitForFrames(1));
    EXPECT_EQ(peer.frames(),
              (std::vector<std::string>{
                  R"({"event":"pusher:subscribe","data":{"channel":"private-c1","auth":"qx-live-key:5ec7e7"}})"}));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Pusher: dispatch_message:")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("5ec7e7"))) << "a channel auth reached the log";
    EXPECT_FALSE(log.anyContains(QStringLiteral("qx-live-key"))) << "the app key reached the log";
}

TEST_F(PusherClient, ResubscribeSendsNoFrameAndKeepsHandlers)
{
    ClientRun run(peer.settings(false));
    run.connectAndRun();
    auto &first = run.subscribe("private-c1", "k:1");
    run.bindName(first, "answer", "h1");
    auto &again = run.subscribe("private-c1", "k:2");
    EXPECT_EQ(&again, &first);
    run.bindName(again, "answer", "h2");
    auto &other = run.subscribe("public-c2\"\\", "");
    EXPECT_NE(&other, &first);
    run.onIo([&] { run.client->ping(); });

    ASSERT_TRUE(peer.waitForFrames(3));
    EXPECT_EQ(peer.frames(), (std::vector<std::string>{
                                 R"({"event":"pusher:subscribe","data":{"channel":"private-c1","auth":"k:1"}})",
                                 R"({"event":"pusher:subscribe","data":{"channel":"public-c2\"\\","auth":""}})",
                                 R"({"event":"pusher:ping","data":{}})",
                             }));

    peer.socket()->sendText(R"({"event":"answer","channel":"private-c1"})");
    ASSERT_TRUE(run.waitForCall("all private-c1|answer|"));
    EXPECT_EQ(run.calls(),
              (std::vector<std::string>{"h1 private-c1|answer", "h2 private-c1|answer", "all private-c1|answer|"}));
}

TEST_F(PusherClient, BackToBackMessagesInOrderWithTheBufferEmptied)
{
    ClientRun run(peer.settings(false));
    run.onAll = [&](const pusher::event &e) {
        if (e.name == "first")
            run.record("first done");
    };
    run.connectAndRun();
    const auto socket = peer.socket();
    ASSERT_TRUE(socket);
    socket->sendText(R"({"event":"first","data":")" + std::string(5000, 'x') + R"("})");
    socket->sendText(R"({"event":"second","data":"y"})");
    ASSERT_TRUE(run.waitForCall("all |second|y"));
    const auto calls = run.calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0], "all |first|" + std::string(5000, 'x'));
    EXPECT_EQ(calls[1], "first done");
    EXPECT_EQ(calls[2], "all |second|y");
}

TEST_F(PusherClient, MessageOverTheLimitEndsTheReadLoop)
{
    ClientRun run(peer.settings(false));
    run.connectAndRun();
    const auto socket = peer.socket();
    ASSERT_TRUE(socket);
    // {"event":"<name>","data":"xx...x"} of exactly `size` bytes
    const auto dataFor = [](const std::string &name, std::size_t size) {
        return std::string(size - std::string(R"({"event":"","data":""})").size() - name.size(), 'x');
    };
    const auto frame = [](const std::string &name, const std::string &data) {
        return R"({"event":")" + name + R"(","data":")" + data + R"("})";
    };
    const std::string atLimit = dataFor("at-limit", pusher::MAX_MESSAGE_SIZE);
    ASSERT_EQ(frame("at-limit", atLimit).size(), pusher::MAX_MESSAGE_SIZE);
    socket->sendText(frame("at-limit", atLimit));
    socket->sendText(frame("over-limit", dataFor("over-limit", pusher::MAX_MESSAGE_SIZE + 1)));
    socket->sendText(frame("after", ""));

    EXPECT_TRUE(run.loopEnded());
    EXPECT_EQ(run.calls(), (std::vector<std::string>{"all |at-limit|" + atLimit}));
}

TEST_F(PusherClient, LoopEndsQuietlyWhenTheServiceCloses)
{
    for (const bool drop : {false, true}) {
        Peer other;
        ASSERT_TRUE(other.cloud.start());
        ClientRun run(other.settings(false));
        run.connectAndRun();
        const auto socket = other.socket();
        ASSERT_TRUE(socket);
        if (drop)
            socket->drop();
        else
            socket->close(4200, "over capacity");
        EXPECT_TRUE(run.loopEnded()) << "drop=" << drop;
        EXPECT_TRUE(run.calls().empty());
        EXPECT_THROW(run.client->disconnect(), boost::system::system_error) << "the connection is gone";
    }
}

// A peer that announces the connection and then sends nothing: the client
// pings after the activity time-out, the smaller of the server's announced
// one and its own; with nothing after the ping within the pong time-out it
// closes the connection itself, without a close handshake nobody would answer.
class PusherClientSilence : public PusherClient
{
protected:
    void TearDown() override
    {
        pusher::basic_client::set_activity_timeout(pusher::ACTIVITY_TIMEOUT);
        pusher::basic_client::set_pong_timeout(pusher::PONG_TIMEOUT);
    }

    static std::string established(int activityTimeoutSeconds)
    {
        return R"({"event":"pusher:connection_established","data":"{\"socket_id\":\"1.2\",\"activity_timeout\":)"
               + std::to_string(activityTimeoutSeconds) + R"(}"})";
    }
};

TEST_F(PusherClientSilence, ASilentPeerIsPingedAfterTheActivityTimeoutAndLeftAfterThePongTimeout)
{
    using namespace std::chrono_literals;
    struct Case
    {
        const char *name;
        int serverSeconds;
        std::chrono::milliseconds own;
    };
    // Either time-out left alone would outlast the hang bound.
    const Case cases[] = {
        {"the client's own time-out is the smaller", 120, 300ms},
        {"the server's announced time-out is the smaller", 1, pusher::ACTIVITY_TIMEOUT},
    };
    pusher::basic_client::set_pong_timeout(300ms);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        pusher::basic_client::set_activity_timeout(c.own);
        Peer silent;
        ASSERT_TRUE(silent.cloud.start());
        ClientRun run(silent.settings(false));
        std::atomic<int> silences{0};
        run.client->set_silence_handler([&silences] { ++silences; });
        run.connectAndRun();
        const auto socket = silent.socket();
        ASSERT_TRUE(socket);
        socket->sendText(established(c.serverSeconds));

        ASSERT_TRUE(silent.waitForFrames(1)) << "no ping";
        EXPECT_EQ(silent.frames(), std::vector<std::string>{pusher::PING_FRAME});
        EXPECT_TRUE(run.loopEnded()) << "the silent connection was kept";
        EXPECT_TRUE(run.client->closed_for_silence());
        EXPECT_EQ(silences.load(), 1);
        EXPECT_NO_THROW(run.client->disconnect());
        EXPECT_TRUE(silent.waitForGone());
        EXPECT_TRUE(silent.closes().empty()) << "a close frame went to a peer that answers nothing";
    }
}

TEST_F(PusherClientSilence, AnyMessageAfterThePingKeepsTheConnection)
{
    using namespace std::chrono_literals;
    pusher::basic_client::set_activity_timeout(200ms);
    pusher::basic_client::set_pong_timeout(2s);
    ClientRun run(peer.settings(false));
    run.connectAndRun();
    const auto socket = peer.socket();
    ASSERT_TRUE(socket);
    socket->sendText(established(120));
    ASSERT_TRUE(peer.waitForFrames(1));
    // An application event answers as well as a pong does.
    socket->sendText(R"({"event":"answer","channel":"private-c1","data":"{}"})");
    ASSERT_TRUE(peer.waitForFrames(2)) << "no ping after the next silence";
    socket->sendText(R"({"event":"pusher:pong","data":{}})");
    ASSERT_TRUE(peer.waitForFrames(3)) << "no ping after the next silence";
    run.onIo([&] { EXPECT_FALSE(run.client->closed_for_silence()); });
    EXPECT_EQ(peer.frames(), std::vector<std::string>(3, pusher::PING_FRAME));
    EXPECT_TRUE(run.waitForCall("all private-c1|answer|{}"));
}

TEST_F(PusherClient, DisconnectSendsNormalCloseWithoutReasonAndDestructionSendsNothing)
{
    {
        ClientRun run(peer.settings(false));
        run.connectAndRun();
        ASSERT_TRUE(peer.socket());
        run.onIo([&] { run.client->disconnect(); });
        EXPECT_TRUE(run.loopEnded());
        EXPECT_EQ(peer.closes(), (std::vector<std::pair<std::uint16_t, std::string>>{{1000, ""}}));
    }
    Peer dropped;
    ASSERT_TRUE(dropped.cloud.start());
    {
        ClientRun run(dropped.settings(false));
        run.connectAndRun();
        ASSERT_TRUE(dropped.socket());
    }
    EXPECT_TRUE(dropped.waitForGone());
    EXPECT_TRUE(dropped.closes().empty());
}

TEST_F(PusherClient, ConnectFailuresNameTheirStep)
{
    std::uint16_t closedPort = 0;
    {
        boost::asio::io_context ios;
        boost::asio::ip::tcp::acceptor acceptor(ios, {boost::asio::ip::make_address("127.0.0.1"), 0});
        closedPort = acceptor.local_endpoint().port();
    }
    peer.cloud.queueReply("GET", kAppRoute, testcloud::TestCloudReply::error(403, "refused"));

    struct Case
    {
        const char *label;
        std::function<void(clsLiveChannelSettings::Values &)> adjust;
        std::string prefix;
    };
    const std::vector<Case> cases = {
        {"unknown host",
         [](auto &v) {
             v.connectAddress.clear();
             v.domain = QStringLiteral("invalid");
         },
         "resolve"},
        {"bad address", [](auto &v) { v.connectAddress = QStringLiteral("not-an-address"); }, "resolve"},
        {"refused port", [&](auto &v) { v.port = closedPort; }, "connect"},
        {"upgrade refused", [](auto &) {}, "websocket handshake"},
        {"certificate for another host", [](auto &v) { v.domain = QStringLiteral("wrong.example"); }, "tls handshake"},
        {"untrusted certificate", [](auto &v) { v.caFile.clear(); }, "tls handshake"},
    };
    for (const Case &c : cases) {
        const bool tls = c.prefix == "tls handshake";
        clsLiveChannelSettings::Values values = peer.settings(tls);
        c.adjust(values);
        ClientRun run(values);
        try {
            run.client->connect();
            ADD_FAILURE() << c.label << ": connected";
        } catch (const boost::system::system_error &error) {
            EXPECT_EQ(std::string(error.what()).rfind(c.prefix + ": ", 0), 0u) << c.label << ": " << error.what();
        }
    }
}

TEST_F(PusherClient, TlsWithTheTestAuthority)
{
    ClientRun run(peer.settings(true));
    run.connectAndRun();
    const auto socket = peer.socket();
    ASSERT_TRUE(socket);
    EXPECT_TRUE(socket->tls());
    auto &course = run.subscribe("private-c1", "k:1");
    run.bindName(course, "answer", "h1");
    ASSERT_TRUE(peer.waitForFrames(1));
    socket->sendText(R"({"event":"answer","channel":"private-c1","data":"{}"})");
    ASSERT_TRUE(run.waitForCall("all private-c1|answer|{}"));
    EXPECT_EQ(run.calls().front(), "h1 private-c1|answer");
    run.onIo([&] { run.client->disconnect(); });
    EXPECT_TRUE(run.loopEnded());
    EXPECT_EQ(peer.closes(), (std::vector<std::pair<std::uint16_t, std::string>>{{1000, ""}}));
}

// A peer that stalls: it listens on loopback (the kernel completes TCP
// connects without any accept) and never sends a byte unless told to.
class SilentPeer
{
public:
    SilentPeer()
        : acceptor(m_ios, {boost::asio::ip::make_address("127.0.0.1"), 0})
    {
    }
    ~SilentPeer()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_release = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable())
            m_thread.join();
    }

    clsLiveChannelSettings::Values settings(bool tls) const
    {
        clsLiveChannelSettings::Values values;
        values.domain = QString::fromStdString(kDomain);
        values.port = acceptor.local_endpoint().port();
        values.tls = tls;
        values.connectAddress = QStringLiteral("127.0.0.1");
        values.caFile = QString::fromStdString(TestCloud::caCertificatePath());
        return values;
    }

    // On a thread of its own: accepts one connection, runs f on it, then
    // holds the connection open until the peer is destroyed.
    void serveOne(std::function<void(boost::asio::ip::tcp::socket &)> f)
    {
        m_thread = std::thread([this, f] {
            boost::asio::ip::tcp::socket socket(m_ios);
            boost::system::error_code ec;
            acceptor.accept(socket, ec);
            if (!ec && f)
                f(socket);
            std::unique_lock<std::mutex> lock(m_mutex);
            m_changed.wait(lock, [this] { return m_release; });
        });
    }

private:
    boost::asio::io_context m_ios;

public:
    boost::asio::ip::tcp::acceptor acceptor;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_release = false;
    std::thread m_thread;
};

class PusherClientTimeout : public ::testing::Test
{
protected:
    void TearDown() override { pusher::basic_client::set_handshake_timeout(pusher::HANDSHAKE_TIMEOUT); }

    // Runs f on a thread of its own, bounded only against a hang; its
    // system_error (if any) comes back as "what|code".
    static std::string failureOf(const std::function<void()> &f)
    {
        auto ran = std::async(std::launch::async, [f]() -> std::string {
            try {
                f();
            } catch (const boost::system::system_error &error) {
                return std::string(error.what()) + "|" + std::to_string(error.code().value());
            }
            return "no failure";
        });
        if (ran.wait_for(kHangBound) != std::future_status::ready) {
            ADD_FAILURE() << "still blocked";
            std::abort(); // the blocked call would hang the whole run
        }
        return ran.get();
    }
    static bool startsWith(const std::string &text, const std::string &prefix) { return text.rfind(prefix, 0) == 0; }
};

TEST_F(PusherClientTimeout, DefaultIsTheNetworkTimeout)
{
    EXPECT_EQ(pusher::HANDSHAKE_TIMEOUT, std::chrono::seconds(30));
    EXPECT_EQ(pusher::basic_client::handshake_timeout(), pusher::HANDSHAKE_TIMEOUT);
}

TEST_F(PusherClientTimeout, SilentServerFailsTheStalledHandshakeStep)
{
    pusher::basic_client::set_handshake_timeout(std::chrono::milliseconds(300));
    const std::string timedOut = "|" + std::to_string(static_cast<int>(boost::asio::error::timed_out));
    for (const bool tls : {false, true}) {
        SilentPeer silent;
        ClientRun run(silent.settings(tls));
        const std::string failure = failureOf([&] { run.client->connect(); });
        const std::string step = tls ? "tls handshake: " : "websocket handshake: ";
        EXPECT_TRUE(startsWith(failure, step)) << failure;
        EXPECT_EQ(failure.substr(failure.rfind('|')), timedOut) << failure;
    }
}

TEST_F(PusherClientTimeout, WebsocketHandshakeAnsweredLateFailsAfterTls)
{
    // TLS completes at once; the upgrade's answer comes after the deadline.
    Peer late;
    ASSERT_TRUE(late.cloud.start());
    late.cloud.setFault("GET", kAppRoute, testcloud::TestCloudFault::delayed(std::chrono::seconds(5)));
    pusher::basic_client::set_handshake_timeout(std::chrono::milliseconds(300));
    ClientRun run(late.settings(true));
    const std::string failure = failureOf([&] { run.client->connect(); });
    EXPECT_TRUE(startsWith(failure, "websocket handshake: ")) << failure;
    EXPECT_EQ(failure.substr(failure.rfind('|')),
              "|" + std::to_string(static_cast<int>(boost::asio::error::timed_out)));
}

TEST_F(PusherClientTimeout, UnansweredCloseFailsTheDisconnect)
{
    SilentPeer silent;
    // The peer completes the upgrade and then never reads again.
    silent.serveOne([](boost::asio::ip::tcp::socket &socket) {
        boost::beast::websocket::stream<boost::asio::ip::tcp::socket &> server(socket);
        boost::system::error_code ec;
        server.accept(ec);
    });
    ClientRun run(silent.settings(false));
    ASSERT_EQ(failureOf([&] { run.client->connect(); }), "no failure");
    pusher::basic_client::set_handshake_timeout(std::chrono::milliseconds(300));
    const std::string failure = failureOf([&] { run.client->disconnect(); });
    EXPECT_TRUE(startsWith(failure, "disconnect: ")) << failure;
    EXPECT_EQ(failure.substr(failure.rfind('|')),
              "|" + std::to_string(static_cast<int>(boost::asio::error::timed_out)));
}

TEST_F(PusherClientTimeout, StopFromAnotherThreadEndsAStalledConnect)
{
    // Far beyond the hang bound: only the stop can end the connect in time.
    pusher::basic_client::set_handshake_timeout(std::chrono::minutes(10));
    const std::string aborted = "|" + std::to_string(static_cast<int>(boost::asio::error::operation_aborted));
    for (const bool tls : {false, true}) {
        SilentPeer silent;
        ClientRun run(silent.settings(tls));
        // Stops once the client's first handshake bytes arrive, i.e. while it
        // waits for the answer (accept alone can beat the client's own connect
        // completion).
        silent.serveOne([&](boost::asio::ip::tcp::socket &socket) {
            char first = 0;
            boost::system::error_code ec;
            boost::asio::read(socket, boost::asio::buffer(&first, 1), ec);
            run.ios.stop();
        });
        const std::string failure = failureOf([&] { run.client->connect(); });
        EXPECT_TRUE(startsWith(failure, tls ? "tls handshake: " : "websocket handshake: ")) << failure;
        EXPECT_EQ(failure.substr(failure.rfind('|')), aborted) << failure;
    }
}

TEST_F(PusherClientTimeout, StoppedServiceRefusesToConnect)
{
    SilentPeer silent;
    ClientRun run(silent.settings(false));
    run.ios.stop();
    const std::string failure = failureOf([&] { run.client->connect(); });
    EXPECT_TRUE(startsWith(failure, "connect: ")) << failure;
    EXPECT_EQ(failure.substr(failure.rfind('|')),
              "|" + std::to_string(static_cast<int>(boost::asio::error::operation_aborted)));
}

} // namespace
