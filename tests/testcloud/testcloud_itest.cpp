#include "support/testcloud/TestCloud.h"
#include "testcloud_testutil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>
#include <QTest>

using testcloud::TestCloud;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using namespace testcloudtest;

namespace {

constexpr int IO_WAIT_MS = 30000; // only a guard against a hang

class TestCloudEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cloud.addRoute("GET", "/probe/:id", [](const testcloud::TestCloudRequest &r) {
            return TestCloudReply::json(200, "{\"id\":\"" + r.params.at("id") + "\",\"ok\":true}");
        });
        cloud.addRoute("POST", "/probe/:id",
                       [](const testcloud::TestCloudRequest &r) { return TestCloudReply::json(200, r.body); });
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        noProxy(nam);
    }

    QUrl url(const QString &pathAndQuery) const { return QUrl(QString::fromStdString(cloud.baseUrl()) + pathAndQuery); }

    HttpResult get(const QString &path, int transferTimeoutMs = 0)
    {
        QNetworkRequest request(url(path));
        request.setTransferTimeout(transferTimeoutMs);
        return send(nam, request, "GET");
    }

    TestCloud cloud;
    QNetworkAccessManager nam;
};

TEST_F(TestCloudEngine, RecordsEveryPartOfARequest)
{
    const auto before = std::chrono::system_clock::now();
    QNetworkRequest request(url(QStringLiteral("/probe/42?x=1&y=two")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("X-Probe", "abc");
    const HttpResult result = send(nam, request, "POST", R"({"a":1})");
    const auto after = std::chrono::system_clock::now();
    ASSERT_TRUE(result.finished);
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, R"({"a":1})");

    const auto all = cloud.requests();
    ASSERT_EQ(all.size(), 1u);
    const auto &r = all.front();
    EXPECT_EQ(r.sequence, 1u);
    EXPECT_FALSE(r.tls);
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/probe/42?x=1&y=two");
    EXPECT_EQ(r.path, "/probe/42");
    EXPECT_EQ(r.query, "x=1&y=two");
    EXPECT_EQ(r.queryItem("y"), "two");
    EXPECT_EQ(r.header("x-probe"), "abc");
    EXPECT_EQ(r.header("Content-Type"), "application/json");
    EXPECT_EQ(r.header("Content-Length"), "7");
    EXPECT_EQ(r.body, R"({"a":1})");
    EXPECT_EQ(r.route, "POST /probe/:id");
    EXPECT_EQ(r.params.at("id"), "42");
    EXPECT_EQ(r.replyStatus, 200);
    EXPECT_LE(before, r.receivedAt);
    EXPECT_LE(r.receivedAt, after);
    EXPECT_EQ(cloud.requests("POST", "/probe/:id").size(), 1u);
    EXPECT_TRUE(cloud.requests("GET", "/probe/:id").empty());
}

TEST_F(TestCloudEngine, UnknownPathsAreAnswered404AndStillRecorded)
{
    const HttpResult result = get(QStringLiteral("/nowhere"));
    EXPECT_EQ(result.status, 404);
    const auto all = cloud.requests();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().path, "/nowhere");
    EXPECT_TRUE(all.front().route.empty());
    EXPECT_EQ(all.front().replyStatus, 404);
}

TEST_F(TestCloudEngine, ScriptedRepliesGoOutInTheirOrderWithTheirHeaders)
{
    TestCloudReply first = TestCloudReply::json(201, "{\"n\":1}");
    first.headers.emplace_back("X-Scripted", "yes");
    cloud.queueReply("GET", "/probe/:id", first);
    cloud.setReply("GET", "/probe/:id", TestCloudReply::text(202, "always"));

    const HttpResult r1 = get(QStringLiteral("/probe/1"));
    const HttpResult r2 = get(QStringLiteral("/probe/2"));
    cloud.clearScripts("GET", "/probe/:id");
    const HttpResult r3 = get(QStringLiteral("/probe/3"));

    EXPECT_EQ(r1.status, 201);
    EXPECT_EQ(r1.body, "{\"n\":1}");
    EXPECT_EQ(r1.headers.value("x-scripted"), "yes");
    EXPECT_EQ(r1.headers.value("content-type"), "application/json");
    EXPECT_EQ(r2.status, 202);
    EXPECT_EQ(r2.body, "always");
    EXPECT_EQ(r2.headers.value("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(r3.status, 200);
    EXPECT_EQ(r3.body, "{\"id\":\"3\",\"ok\":true}");
}

TEST_F(TestCloudEngine, KeepsTheConnectionAliveBetweenRequests)
{
    get(QStringLiteral("/probe/1"));
    get(QStringLiteral("/probe/2"));
    const auto all = cloud.requests();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].connectionId, all[1].connectionId);
    EXPECT_EQ(all[1].sequence, 2u);
}

// Each fault as a plain Qt client sees it. Faults that never complete are cut
// short by the client's transfer time-out.
TEST_F(TestCloudEngine, EachFaultKindIsSeenByAQtClient)
{
    constexpr int CLIENT_TIMEOUT_MS = 300;
    const struct
    {
        const char *name;
        TestCloudFault fault;
        int clientTimeoutMs;
        bool expectError;
        int expectStatus;   // 0: no status line arrived
        int recordedStatus; // what the cloud decided to answer; 0 for a drop
        std::function<void(const HttpResult &)> checkBody;
    } cases[] = {
        {"status", TestCloudFault::withStatus(503), 0, true, 503, 503,
         [](const HttpResult &r) { EXPECT_TRUE(r.body.contains("injected fault")); }},
        {"status with body", TestCloudFault::withStatus(409, "{\"code\":\"busy\"}"), 0, true, 409, 409,
         [](const HttpResult &r) { EXPECT_EQ(r.body, "{\"code\":\"busy\"}"); }},
        {"delay past the client's time-out", TestCloudFault::delayed(std::chrono::minutes(10)), CLIENT_TIMEOUT_MS, true,
         0, 200, [](const HttpResult &r) { EXPECT_TRUE(r.body.isEmpty()); }},
        {"stalled body", TestCloudFault::stalledBody(), CLIENT_TIMEOUT_MS, true, 200, 200,
         [](const HttpResult &r) { EXPECT_LT(r.body.size(), r.headers.value("content-length").toInt()); }},
        {"dropped connection", TestCloudFault::dropConnection(), 0, true, 0, 0,
         [](const HttpResult &r) { EXPECT_TRUE(r.body.isEmpty()); }},
        {"malformed body", TestCloudFault::malformedBody(), 0, false, 200, 200,
         [](const HttpResult &r) {
             QJsonParseError error;
             QJsonDocument::fromJson(r.body, &error);
             EXPECT_NE(error.error, QJsonParseError::NoError) << r.body.constData();
             EXPECT_FALSE(r.body.isEmpty());
         }},
        {"given malformed text", TestCloudFault::malformedBody("<html>"), 0, false, 200, 200,
         [](const HttpResult &r) { EXPECT_EQ(r.body, "<html>"); }},
        {"empty body", TestCloudFault::emptyBody(), 0, false, 200, 200,
         [](const HttpResult &r) {
             EXPECT_TRUE(r.body.isEmpty());
             EXPECT_EQ(r.headers.value("content-length"), "0");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        cloud.clearRequests();
        // Persistent: Qt sends a request again when its connection closes
        // before any byte of a reply, so a one-shot drop would go unseen.
        cloud.setFault("GET", "/probe/:id", c.fault);
        const HttpResult faulted = get(QStringLiteral("/probe/7"), c.clientTimeoutMs);
        ASSERT_TRUE(faulted.finished);
        EXPECT_EQ(faulted.error != QNetworkReply::NoError, c.expectError) << faulted.error;
        EXPECT_EQ(faulted.status, c.expectStatus);
        c.checkBody(faulted);
        const auto seen = cloud.requests();
        ASSERT_FALSE(seen.empty()) << "the faulted request is recorded";
        for (const auto &r : seen)
            EXPECT_EQ(r.replyStatus, c.recordedStatus);

        cloud.clearScripts("GET", "/probe/:id");
        EXPECT_EQ(get(QStringLiteral("/probe/8")).status, 200);
    }
}

TEST_F(TestCloudEngine, AOneShotFaultHitsOneRequestOnly)
{
    cloud.queueFault("GET", "/probe/:id", TestCloudFault::withStatus(502));
    EXPECT_EQ(get(QStringLiteral("/probe/1")).status, 502);
    EXPECT_EQ(get(QStringLiteral("/probe/2")).status, 200);
}

TEST_F(TestCloudEngine, AnAnswerLostAfterActingRunsTheRouteAndSendsTheGivenStatus)
{
    // Counted on the cloud's thread, whose route outlives this body.
    const auto acted = std::make_shared<std::atomic<int>>(0);
    cloud.addRoute("POST", "/made/:id", [acted](const testcloud::TestCloudRequest &) {
        ++*acted;
        return TestCloudReply::json(200, "{\"made\":true}");
    });
    cloud.queueFault("POST", "/made/:id", TestCloudFault::lostAfterActing());
    QNetworkRequest request(url(QStringLiteral("/made/1")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    const HttpResult lost = send(nam, request, "POST", "{}");
    EXPECT_EQ(lost.status, 504);
    EXPECT_FALSE(lost.body.contains("made"));
    EXPECT_EQ(acted->load(), 1) << "the cloud acted although its answer was lost";
    EXPECT_EQ(send(nam, request, "POST", "{}").body, "{\"made\":true}");
    EXPECT_EQ(acted->load(), 2);
}

// A handler's change shows before its request is recorded: a test that saw
// the change and then reads the record finds the request there. A handler
// reading the record meanwhile is not held up by its own request.
TEST_F(TestCloudEngine, ARequestWhoseChangeWasSeenIsInTheRecordRead)
{
    // Shared with the cloud's thread, whose route outlives this body.
    struct Seen
    {
        std::atomic<bool> changed{false};
        std::atomic<std::size_t> recordedBeforeIt{99};
    };
    const auto seen = std::make_shared<Seen>();
    cloud.addRoute("POST", "/change/:id", [this, seen](const testcloud::TestCloudRequest &) {
        seen->recordedBeforeIt = cloud.requests("POST", "/change/:id").size();
        seen->changed = true;
        // The rest of a slow handler's work, after its change is visible.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return TestCloudReply::json(200, "{}");
    });
    QNetworkRequest request(url(QStringLiteral("/change/1")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    QNetworkReply *reply = nam.post(request, QByteArray("{}"));
    QSignalSpy done(reply, &QNetworkReply::finished);
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen->changed.load(); }, IO_WAIT_MS));
    EXPECT_EQ(cloud.requests("POST", "/change/:id").size(), 1u) << "the change was seen before its request";
    EXPECT_EQ(seen->recordedBeforeIt.load(), 0u);
    ASSERT_TRUE(done.count() > 0 || done.wait(IO_WAIT_MS));
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    delete reply;
}

TEST_F(TestCloudEngine, ADelayWithinTheTimeOutOnlyMakesTheReplyLate)
{
    const auto delay = std::chrono::milliseconds(150);
    cloud.queueFault("GET", "/probe/:id", TestCloudFault::delayed(delay));
    const auto start = std::chrono::steady_clock::now();
    const HttpResult result = get(QStringLiteral("/probe/5"));
    EXPECT_EQ(result.status, 200);
    EXPECT_EQ(result.body, "{\"id\":\"5\",\"ok\":true}");
    EXPECT_GE(std::chrono::steady_clock::now() - start, delay);
}

TEST_F(TestCloudEngine, ADelayedFaultStatusComesLate)
{
    const auto delay = std::chrono::milliseconds(100);
    cloud.queueFault("GET", "/probe/:id", TestCloudFault::withStatus(500).after(delay));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(get(QStringLiteral("/probe/5")).status, 500);
    EXPECT_GE(std::chrono::steady_clock::now() - start, delay);
}

TEST_F(TestCloudEngine, AHeldReplyGoesOutOnlyOnceItsConditionHolds)
{
    auto released = std::make_shared<std::atomic<bool>>(false);
    cloud.queueFault("GET", "/probe/:id",
                     TestCloudFault::withStatus(500).until([released] { return released->load(); }));
    QNetworkReply *held = nam.get(QNetworkRequest(url(QStringLiteral("/probe/1"))));
    QSignalSpy heldDone(held, &QNetworkReply::finished);
    ASSERT_TRUE(cloud.waitForRequest([](const auto &r) { return r.path == "/probe/1"; }).has_value());
    // Others are answered meanwhile.
    EXPECT_EQ(get(QStringLiteral("/probe/2")).status, 200);
    EXPECT_EQ(heldDone.count(), 0) << "the held reply went out before its condition held";
    released->store(true);
    ASSERT_TRUE(heldDone.count() > 0 || heldDone.wait(IO_WAIT_MS));
    EXPECT_EQ(held->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 500);
    delete held;
}

QByteArray readHead(QTcpSocket &socket)
{
    QByteArray data;
    while (!data.contains("\r\n\r\n") && socket.waitForReadyRead(IO_WAIT_MS))
        data += socket.readAll();
    return data;
}

TEST_F(TestCloudEngine, StalledBodyOnARawSocketNeverCompletes)
{
    cloud.setFault("GET", "/probe/:id", TestCloudFault::stalledBody());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, cloud.port());
    ASSERT_TRUE(socket.waitForConnected(IO_WAIT_MS));
    socket.write("GET /probe/1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray data = readHead(socket);
    ASSERT_TRUE(data.startsWith("HTTP/1.1 200 OK\r\n")) << data.constData();
    const int headEnd = data.indexOf("\r\n\r\n") + 4;
    const QRegularExpression lengthLine(QStringLiteral("(?i)\r\ncontent-length: *([0-9]+)\r\n"));
    const auto m = lengthLine.match(QString::fromLatin1(data.left(headEnd)));
    ASSERT_TRUE(m.hasMatch());
    const int announced = m.captured(1).toInt();

    // Take in the part of the body the server sends before it stalls; a close
    // on stop() may reset the connection and drop what was not yet read.
    while (data.size() <= headEnd && socket.waitForReadyRead(IO_WAIT_MS))
        data += socket.readAll();
    ASSERT_EQ(cloud.openConnections(), 1u);
    cloud.stop();
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(IO_WAIT_MS))
        data += socket.readAll();
    data += socket.readAll();
    const int bodyBytes = data.size() - headEnd;
    EXPECT_GT(bodyBytes, 0);
    EXPECT_LT(bodyBytes, announced);
    EXPECT_EQ(cloud.openConnections(), 0u);
}

TEST_F(TestCloudEngine, DroppedConnectionOnARawSocketCarriesNoByte)
{
    cloud.queueFault("GET", "/probe/:id", TestCloudFault::dropConnection());
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, cloud.port());
    ASSERT_TRUE(socket.waitForConnected(IO_WAIT_MS));
    socket.write("GET /probe/1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray data;
    while (socket.waitForReadyRead(IO_WAIT_MS))
        data += socket.readAll();
    data += socket.readAll();
    EXPECT_TRUE(data.isEmpty()) << data.constData();
    EXPECT_NE(socket.state(), QAbstractSocket::ConnectedState);
    ASSERT_TRUE(cloud.waitForRequest("GET", "/probe/:id").has_value());
    EXPECT_EQ(cloud.requests().front().replyStatus, 0);
}

// An outage of the whole cloud: the open connection goes, a new one is
// closed before the request is read, and the same port serves again after.
TEST_F(TestCloudEngine, AwayClosesEveryConnectionUntilBack)
{
    QTcpSocket open;
    open.connectToHost(QHostAddress::LocalHost, cloud.port());
    ASSERT_TRUE(open.waitForConnected(IO_WAIT_MS));
    open.write("GET /probe/1 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    ASSERT_TRUE(readHead(open).startsWith("HTTP/1.1 200 OK\r\n"));
    ASSERT_EQ(cloud.openConnections(), 1u);

    cloud.setAway(true);
    EXPECT_TRUE(cloud.isAway());
    EXPECT_TRUE(open.state() == QAbstractSocket::UnconnectedState || open.waitForDisconnected(IO_WAIT_MS));

    QTcpSocket refused;
    refused.connectToHost(QHostAddress::LocalHost, cloud.port());
    refused.write("GET /probe/2 HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    QByteArray data;
    while (refused.state() != QAbstractSocket::UnconnectedState && refused.waitForReadyRead(IO_WAIT_MS))
        data += refused.readAll();
    data += refused.readAll();
    EXPECT_TRUE(data.isEmpty()) << data.constData();
    EXPECT_NE(refused.state(), QAbstractSocket::ConnectedState);
    EXPECT_GE(cloud.refusedConnections(), 1u);
    const HttpResult during = get(QStringLiteral("/probe/3"), IO_WAIT_MS);
    EXPECT_NE(during.status, 200);
    EXPECT_EQ(cloud.requests("GET", "/probe/:id").size(), 1u);
    EXPECT_EQ(cloud.openConnections(), 0u);

    cloud.setAway(false);
    EXPECT_EQ(get(QStringLiteral("/probe/4")).status, 200);
    EXPECT_EQ(cloud.requests("GET", "/probe/:id").size(), 2u);
}

TEST_F(TestCloudEngine, StopEndsStalledAndDelayedExchangesAndCanStartAgain)
{
    cloud.queueFault("GET", "/probe/:id", TestCloudFault::stalledBody());
    cloud.queueFault("GET", "/probe/:id", TestCloudFault::delayed(std::chrono::hours(1)));
    QNetworkReply *stalled = nam.get(QNetworkRequest(url(QStringLiteral("/probe/1"))));
    QNetworkReply *delayed = nam.get(QNetworkRequest(url(QStringLiteral("/probe/2"))));
    QSignalSpy stalledDone(stalled, &QNetworkReply::finished);
    QSignalSpy delayedDone(delayed, &QNetworkReply::finished);
    QSignalSpy stalledHeaders(stalled, &QNetworkReply::metaDataChanged);
    QSignalSpy delayedHeaders(delayed, &QNetworkReply::metaDataChanged);
    ASSERT_TRUE(cloud.waitForRequest([](const auto &r) { return r.sequence == 2; }).has_value());
    // The stall is in its body (whichever request drew it) before the stop;
    // a stop before any byte would let the client re-send the request.
    ASSERT_TRUE(QTest::qWaitFor([&] { return stalledHeaders.count() + delayedHeaders.count() > 0; }, IO_WAIT_MS));

    cloud.stop();
    EXPECT_FALSE(cloud.isRunning());
    EXPECT_EQ(cloud.openConnections(), 0u);
    EXPECT_TRUE(stalledDone.count() > 0 || stalledDone.wait(IO_WAIT_MS));
    EXPECT_TRUE(delayedDone.count() > 0 || delayedDone.wait(IO_WAIT_MS));
    // Qt sometimes ends a reply whose connection closed inside the announced
    // body without an error; it is still cut short.
    const auto endedIncomplete = [](QNetworkReply *reply) {
        const QByteArray body = reply->readAll();
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        return reply->error() != QNetworkReply::NoError
               || (announced.isValid() && body.size() < announced.toLongLong());
    };
    EXPECT_TRUE(endedIncomplete(stalled));
    EXPECT_TRUE(endedIncomplete(delayed));
    delete stalled;
    delete delayed;

    ASSERT_TRUE(cloud.start()) << cloud.lastError();
    EXPECT_EQ(get(QStringLiteral("/probe/3")).status, 200);
}

TEST_F(TestCloudEngine, ServesRequestsFromManyThreadsAtOnce)
{
    constexpr int THREADS = 4;
    constexpr int PER_THREAD = 10;
    std::vector<std::thread> clients;
    std::atomic<int> good{0};
    for (int t = 0; t < THREADS; ++t) {
        clients.emplace_back([&, t] {
            for (int i = 0; i < PER_THREAD; ++i) {
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, cloud.port());
                if (!socket.waitForConnected(IO_WAIT_MS))
                    continue;
                const QByteArray id = QByteArray::number(t * 100 + i);
                socket.write("GET /probe/" + id + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
                QByteArray data;
                while (socket.waitForReadyRead(IO_WAIT_MS))
                    data += socket.readAll();
                if (data.startsWith("HTTP/1.1 200") && data.endsWith("{\"id\":\"" + id + "\",\"ok\":true}"))
                    ++good;
            }
        });
    }
    // Meanwhile this thread scripts and reads the cloud.
    for (int i = 0; i < THREADS * PER_THREAD; ++i) {
        cloud.requests();
        cloud.setFault("GET", "/other", TestCloudFault::emptyBody());
    }
    for (auto &c : clients)
        c.join();
    EXPECT_EQ(good.load(), THREADS * PER_THREAD);
    EXPECT_EQ(cloud.requestCount(), std::size_t(THREADS * PER_THREAD));
}

} // namespace
