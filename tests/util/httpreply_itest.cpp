// The reply the bounded manager makes for http: and https: requests, against
// the loopback cloud (plain and TLS) and a scripted peer of this file: a head
// without end is cut at its bound or its deadline with memory flat; answers
// read as Qt's own reply reads them (errors, texts, signals, redirects,
// bodies chunked or compressed); connections are kept for the next request.

#include "support/LongAnswerCases.h"
#include "support/QtText.h"
#include "support/testcloud/TestCloud.h"
#include "util/BoundedNetworkAccessManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

#include <zlib.h>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <string>

// A namespace of its own: the suite's sources are compiled merged.
namespace httpreplytest {
namespace {

// The thread sanitizer keeps shadow memory for every byte the process
// touches: an answer held up to its bound costs it about four times its
// size, where the bound of the other builds allows three.
#if defined(__SANITIZE_THREAD__)
constexpr qint64 kTouchedBytesCost = 2;
#else
constexpr qint64 kTouchedBytesCost = 1;
#endif

using testcloud::TestCloud;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using Cut = BoundedNetworkAccessManager::Cut;
using namespace std::chrono_literals;

// A guard against a hang only: a reply that takes it has failed.
constexpr int kGuardMs = 30000;
const char kPath[] = "/answers/a";
// The head's bound and the socket's and reply's pieces, with room to spare.
constexpr qint64 kHeadGrowthBoundBytes = 32 * 1024 * 1024;

QSslConfiguration trustingTheTestCa()
{
    QFile ca(q(TestCloud::caCertificatePath()));
    EXPECT_TRUE(ca.open(QIODevice::ReadOnly));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.addCaCertificates(QSslCertificate::fromData(ca.readAll(), QSsl::Pem));
    return tls;
}

QByteArray compressed(const QByteArray &plain, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY);
    QByteArray out(int(deflateBound(&stream, uLong(plain.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}
QByteArray gzipped(const QByteArray &plain)
{
    return compressed(plain, 16 + MAX_WBITS);
}

// What a caller sees of one request, its signals in order with repeats
// run together (Qt's own reply tells readyRead and progress as often as
// bytes come, which no caller may count on).
struct Seen
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    QString errorText;
    Cut cut = Cut::None;
    int status = 0;
    QString reason;
    QByteArray body;
    QStringList signalsInOrder;
    QList<QUrl> redirects;
    bool finished = false;
};

Seen fetch(QNetworkAccessManager &through, const QNetworkRequest &request, const QByteArray &verb = "GET",
           const QByteArray &body = {})
{
    std::unique_ptr<QNetworkReply> reply(body.isNull() ? through.sendCustomRequest(request, verb)
                                                       : through.sendCustomRequest(request, verb, body));
    Seen seen;
    auto note = [&seen](const char *name) {
        if (seen.signalsInOrder.isEmpty() || seen.signalsInOrder.last() != QLatin1String(name))
            seen.signalsInOrder << QLatin1String(name);
    };
    QNetworkReply *r = reply.get();
    QObject::connect(r, &QNetworkReply::metaDataChanged, r, [note] { note("metaDataChanged"); });
    QObject::connect(r, &QNetworkReply::readyRead, r, [note, &seen, r] {
        note("readyRead");
        seen.body += r->readAll();
    });
    QObject::connect(r, &QNetworkReply::errorOccurred, r, [note] { note("errorOccurred"); });
    QObject::connect(r, &QNetworkReply::readChannelFinished, r, [note] { note("readChannelFinished"); });
    QObject::connect(r, &QNetworkReply::redirected, r, [&seen](const QUrl &to) { seen.redirects << to; });
    QObject::connect(r, &QNetworkReply::finished, r, [note] { note("finished"); });
    if (!reply->isFinished())
        QSignalSpy(r, &QNetworkReply::finished).wait(kGuardMs);
    seen.finished = reply->isFinished();
    seen.error = reply->error();
    seen.errorText = reply->errorString();
    seen.cut = BoundedNetworkAccessManager::cutOf(r);
    seen.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    seen.reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    if (reply->isOpen())
        seen.body += reply->readAll();
    if (!seen.finished) // the request is dropped so that no thread goes on reading it
        reply->abort();
    return seen;
}

// A peer that speaks HTTP/1.1 as a script says, plain or over TLS with the
// test cloud's certificate: it records each request with the connection it
// came on, and answers with `answer`'s bytes, in pieces of `pieceBytes` when
// set. It runs on the test's thread, which the replies share.
class ScriptedPeer : public QObject
{
public:
    struct Request
    {
        int connection = 0;
        QByteArray head;
        QByteArray body;
        QByteArray header(const QByteArray &name) const
        {
            for (const QByteArray &line : head.split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                    return line.mid(colon + 1).trimmed();
            }
            return {};
        }
        QList<QByteArray> headerNames() const
        {
            QList<QByteArray> names;
            for (const QByteArray &line : head.split('\n').mid(1)) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0)
                    names << line.left(colon).trimmed().toLower();
            }
            std::sort(names.begin(), names.end());
            return names;
        }
    };
    struct Answer
    {
        QByteArray bytes;
        bool closeAfter = false;
    };

    explicit ScriptedPeer(bool tls)
        : m_tls(tls)
    {
        if (tls) {
            auto *server = new QSslServer(this);
            QFile chain(q(TestCloud::defaultTlsFiles().certificateChain));
            QFile key(q(TestCloud::defaultTlsFiles().privateKey));
            EXPECT_TRUE(chain.open(QIODevice::ReadOnly) && key.open(QIODevice::ReadOnly));
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificateChain(QSslCertificate::fromData(chain.readAll(), QSsl::Pem));
            config.setPrivateKey(QSslKey(key.readAll(), QSsl::Ec, QSsl::Pem));
            server->setSslConfiguration(config);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        QObject::connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                take(socket, ++m_connections);
        });
        EXPECT_TRUE(m_server->listen(QHostAddress::LocalHost));
    }

    QUrl url(const QString &path = QString::fromLatin1(kPath)) const
    {
        return QUrl(QStringLiteral("%1://127.0.0.1:%2%3")
                        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
                        .arg(m_server->serverPort())
                        .arg(path));
    }

    std::function<Answer(const Request &)> answer;
    int pieceBytes = 0;
    const std::vector<Request> &requests() const { return m_requests; }
    int connections() const { return m_connections; }
    // Closes every connection the peer holds, as a server ending idle ones.
    void closeAll()
    {
        for (const QPointer<QTcpSocket> &socket : std::as_const(m_sockets))
            if (socket)
                socket->disconnectFromHost();
    }

private:
    void take(QTcpSocket *socket, int connection)
    {
        m_sockets << socket;
        auto buffer = std::make_shared<QByteArray>();
        QObject::connect(socket, &QIODevice::readyRead, socket, [this, socket, connection, buffer] {
            *buffer += socket->readAll();
            for (;;) {
                const qsizetype headEnd = buffer->indexOf("\r\n\r\n");
                if (headEnd < 0)
                    return;
                Request request;
                request.connection = connection;
                request.head = buffer->left(headEnd);
                const qint64 length = request.header("Content-Length").toLongLong();
                if (buffer->size() < headEnd + 4 + length)
                    return;
                request.body = buffer->mid(headEnd + 4, qsizetype(length));
                buffer->remove(0, headEnd + 4 + qsizetype(length));
                m_requests.push_back(request);
                send(socket, answer ? answer(request) : Answer{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}"});
            }
        });
        QObject::connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    }

    void send(QTcpSocket *socket, const Answer &answer)
    {
        if (pieceBytes <= 0) {
            socket->write(answer.bytes);
            if (answer.closeAfter)
                socket->disconnectFromHost();
            return;
        }
        auto left = std::make_shared<QByteArray>(answer.bytes);
        auto *pace = new QTimer(socket);
        QObject::connect(pace, &QTimer::timeout, socket, [this, socket, left, pace, answer] {
            socket->write(left->left(pieceBytes));
            socket->flush();
            left->remove(0, std::min<qsizetype>(pieceBytes, left->size()));
            if (!left->isEmpty())
                return;
            pace->deleteLater();
            if (answer.closeAfter)
                socket->disconnectFromHost();
        });
        pace->start(1);
    }

    bool m_tls;
    QTcpServer *m_server = nullptr;
    int m_connections = 0;
    std::vector<Request> m_requests;
    QList<QPointer<QTcpSocket>> m_sockets;
};

class HttpReplyOverCloud : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setReplies();
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
    }

    QNetworkRequest requestTo(bool tls, const std::string &path = kPath) const
    {
        QNetworkRequest request(QUrl(q((tls ? cloud.tlsBaseUrl() : cloud.baseUrl()) + path)));
        if (tls)
            request.setSslConfiguration(trustingTheTestCa());
        return request;
    }

    void setReplies()
    {
        cloud.setReply("GET", kPath, TestCloudReply::json(200, "{\"ok\":true}"));
        cloud.setReply("POST", kPath, TestCloudReply::json(200, "{\"posted\":true}"));
    }
    void clearScripts()
    {
        cloud.clearScripts("GET", kPath);
        cloud.clearScripts("POST", kPath);
        setReplies();
    }

    TestCloud cloud;
    BoundedNetworkAccessManager manager;
};

// A head without end, fast or trickled, one line or many, plain or TLS: cut
// at the header bound or the deadline while memory stays where it was, and
// the next request on the same manager goes on.
TEST_F(HttpReplyOverCloud, AHeadWithoutEndIsCutAtItsBoundOrDeadlineWithMemoryFlat)
{
    const struct
    {
        const char *name;
        bool tls;
        TestCloudFault fault;
        int deadlineMs; // 0: the guard's
        Cut cut;
    } rows[] = {
        {"many lines, plain", false, TestCloudFault::endlessHeaders(), 0, Cut::TooLarge},
        {"one line, plain", false, TestCloudFault::endlessHeaderLine(), 0, Cut::TooLarge},
        {"many lines, TLS", true, TestCloudFault::endlessHeaders(), 0, Cut::TooLarge},
        {"one line, TLS", true, TestCloudFault::endlessHeaderLine(), 0, Cut::TooLarge},
        {"a trickle of lines, plain", false, TestCloudFault::endlessHeaders(16, 10ms), 1500, Cut::Deadline},
        {"a trickle of one line, TLS", true, TestCloudFault::endlessHeaderLine(16, 10ms), 1500, Cut::Deadline},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        cloud.queueFault("GET", kPath, row.fault);
        const auto memory = watchMemoryDroppingConnectionsOf(cloud);
        QNetworkRequest request = requestTo(row.tls);
        BoundedNetworkAccessManager::setAnswerDeadline(request, row.deadlineMs > 0 ? row.deadlineMs : kGuardMs * 2);
        const Seen cut = fetch(manager, request);
        if (!cut.finished) {
            // Qt's reader goes on while bytes come: they stop here.
            cloud.setAway(true);
            cloud.setAway(false);
        }
        EXPECT_TRUE(cut.finished) << "the head was still being read after " << kGuardMs << " ms";
        EXPECT_EQ(cut.error, QNetworkReply::OperationCanceledError);
        EXPECT_EQ(int(cut.cut), int(row.cut));
        EXPECT_LT(memory->peakGrowthBytes(), kHeadGrowthBoundBytes);
        std::printf("[ figure ] %s: peak growth %lld KB\n", row.name, memory->peakGrowthBytes() / 1024);

        const Seen next = fetch(manager, requestTo(row.tls));
        EXPECT_EQ(next.error, QNetworkReply::NoError) << next.errorText.toStdString();
        EXPECT_EQ(next.body, QByteArray("{\"ok\":true}"));
    }
}

// The same answers through Qt's own manager and ours: the caller sees the
// same error, text, status, reason, body, redirects and signals.
TEST_F(HttpReplyOverCloud, AnswersReadAsQtsOwnReplyReadsThem)
{
    const QByteArray document = QByteArray("{\"n\":") + QByteArray(5000, '7') + "}";
    TestCloudReply gzip = TestCloudReply::json(200, gzipped(document).toStdString());
    gzip.headers = {{"Content-Encoding", "gzip"}};
    TestCloudReply deflate = TestCloudReply::json(200, compressed(document, MAX_WBITS).toStdString());
    deflate.headers = {{"Content-Encoding", "deflate"}};
    TestCloudReply challenged = TestCloudReply::error(401, "expired");
    challenged.headers = {{"WWW-Authenticate", "Bearer realm=\"cloud\""}};
    TestCloudReply named = TestCloudReply::error(503, "later");
    named.reason = "Come Back Later";
    const std::string here = cloud.baseUrl() + kPath;
    const struct
    {
        const char *name;
        std::function<void()> script;
        const char *verb;
        QByteArray body;
        int transferTimeoutMs = 0;
    } rows[] = {
        {"200", [] {}, "GET", {}},
        {"201 empty", [&] { cloud.queueFault("POST", kPath, TestCloudFault::withStatus(201)); }, "POST", "{}"},
        {"204", [&] { cloud.queueFault("GET", kPath, TestCloudFault::withStatus(204)); }, "GET", {}},
        {"gzip", [&] { cloud.queueReply("GET", kPath, gzip); }, "GET", {}},
        {"deflate", [&] { cloud.queueReply("GET", kPath, deflate); }, "GET", {}},
        {"401", [&] { cloud.queueFault("GET", kPath, TestCloudFault::withStatus(401, "{\"e\":1}")); }, "GET", {}},
        {"401 with a challenge", [&] { cloud.queueReply("GET", kPath, challenged); }, "GET", {}},
        {"503 with a reason of its own", [&] { cloud.queueReply("GET", kPath, named); }, "GET", {}},
        {"a redirect", [&] { cloud.queueFault("GET", kPath, TestCloudFault::redirectTo(here)); }, "GET", {}},
        {"a 303 after a POST", [&] { cloud.queueFault("POST", kPath, TestCloudFault::redirectTo(here, 303)); }, "POST",
         "{\"a\":1}"},
        {"a redirect elsewhere",
         [&] { cloud.queueFault("GET", kPath, TestCloudFault::redirectTo(cloud.tlsBaseUrl() + kPath)); },
         "GET",
         {}},
        {"dropped once", [&] { cloud.queueFault("GET", kPath, TestCloudFault::dropConnection()); }, "GET", {}},
        {"dropped at every try", [&] { cloud.setFault("GET", kPath, TestCloudFault::dropConnection()); }, "GET", {}},
        {"a POST dropped at every try", [&] { cloud.setFault("POST", kPath, TestCloudFault::dropConnection()); },
         "POST", "{}"},
        {"a POST dropped once", [&] { cloud.queueFault("POST", kPath, TestCloudFault::dropConnection()); }, "POST",
         "{}"},
        {"a body stalled past the transfer time-out",
         [&] { cloud.queueFault("GET", kPath, TestCloudFault::stalledBody()); },
         "GET",
         {},
         300},
        {"a late answer past the transfer time-out",
         [&] { cloud.queueFault("GET", kPath, TestCloudFault::delayed(2s)); },
         "GET",
         {},
         300},
    };
    const int statuses[] = {400, 403, 404, 405, 409, 410, 418, 422, 429, 500, 501, 502, 503, 504};
    QNetworkAccessManager qts;
    qts.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    auto compare = [&](const std::string &name, const std::function<void()> &script, const QByteArray &verb,
                       const QByteArray &body, int transferTimeoutMs) {
        SCOPED_TRACE(name);
        QNetworkRequest request = requestTo(false);
        request.setTransferTimeout(transferTimeoutMs);
        request.setMaximumRedirectsAllowed(BoundedNetworkAccessManager::REDIRECT_LIMIT);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        script();
        std::size_t before = cloud.requestCount();
        const Seen expected = fetch(qts, request, verb, body);
        const std::size_t expectedRequests = cloud.requestCount() - before;
        clearScripts();
        script();
        before = cloud.requestCount();
        const Seen ours = fetch(manager, request, verb, body);
        // No more than Qt's: on a busy core Qt's own reader sometimes sends a
        // request twice, so its count is a ceiling, not a figure.
        EXPECT_LE(cloud.requestCount() - before, expectedRequests) << "requests the cloud got";
        clearScripts();
        EXPECT_EQ(ours.error, expected.error);
        EXPECT_EQ(s(ours.errorText), s(expected.errorText));
        EXPECT_EQ(ours.status, expected.status);
        EXPECT_EQ(s(ours.reason), s(expected.reason));
        EXPECT_EQ(ours.body.toStdString(), expected.body.toStdString());
        EXPECT_EQ(ours.redirects, expected.redirects);
        // Each signal's first time, in order: on a busy core Qt's reader may
        // tell a redirect's head as well as the last one's.
        const auto firsts = [](QStringList names) {
            names.removeDuplicates();
            return s(names.join(' '));
        };
        EXPECT_EQ(firsts(ours.signalsInOrder), firsts(expected.signalsInOrder));
    };
    for (const auto &row : rows)
        compare(row.name, row.script, row.verb, row.body, row.transferTimeoutMs);
    for (int status : statuses)
        compare(
            std::to_string(status),
            [&, status] { cloud.queueFault("GET", kPath, TestCloudFault::withStatus(status, "{\"e\":2}")); }, "GET", {},
            0);

    // A redirect loop is held to its own figure, not Qt's: on a busy core Qt's
    // reader counts its redirects loosely (seen following eight).
    for (int i = 0; i < 8; ++i)
        cloud.queueFault("GET", kPath, TestCloudFault::redirectTo(here, 307));
    QNetworkRequest looped = requestTo(false);
    looped.setMaximumRedirectsAllowed(BoundedNetworkAccessManager::REDIRECT_LIMIT);
    const std::size_t before = cloud.requestCount();
    const Seen loop = fetch(manager, looped);
    EXPECT_EQ(cloud.requestCount() - before, std::size_t(1 + BoundedNetworkAccessManager::REDIRECT_LIMIT));
    EXPECT_EQ(loop.error, QNetworkReply::TooManyRedirectsError);
    EXPECT_EQ(loop.redirects.size(), BoundedNetworkAccessManager::REDIRECT_LIMIT);
    clearScripts();
}

// A small answer that unpacks to far more than the bound is cut a piece
// past it, memory flat.
TEST_F(HttpReplyOverCloud, ACompressedAnswerIsCutAtTheBoundOfWhatItUnpacksTo)
{
    TestCloudReply bomb = TestCloudReply::json(200, gzipped(QByteArray(256 * 1024 * 1024, ' ')).toStdString());
    bomb.headers = {{"Content-Encoding", "gzip"}};
    cloud.queueReply("GET", kPath, bomb);
    const auto memory = watchMemoryDroppingConnectionsOf(cloud);
    const Seen cut = fetch(manager, requestTo(true));
    EXPECT_EQ(cut.cut, Cut::TooLarge);
    EXPECT_LT(memory->peakGrowthBytes(),
              kTouchedBytesCost * 3 * BoundedNetworkAccessManager::DEFAULT_ANSWER_LIMIT_BYTES);
    std::printf("[ figure ] a compressed answer: peak growth %lld KB\n", memory->peakGrowthBytes() / 1024);
}

class HttpReplyOverScriptedPeer : public ::testing::TestWithParam<bool>
{
protected:
    QNetworkRequest requestTo(const QUrl &url) const
    {
        QNetworkRequest request(url);
        request.setSslConfiguration(trustingTheTestCa());
        return request;
    }

    ScriptedPeer peer{GetParam()};
    BoundedNetworkAccessManager manager;
};

INSTANTIATE_TEST_SUITE_P(PlainAndTls, HttpReplyOverScriptedPeer, ::testing::Values(false, true),
                         [](const auto &info) { return info.param ? "Tls" : "Plain"; });

// Bodies framed every way a server frames them, whole or a few bytes at a
// time, are read to the byte.
TEST_P(HttpReplyOverScriptedPeer, BodiesOfEveryFramingAreReadWhole)
{
    const QByteArray text = "hello, world of many chunks";
    const QByteArray packed = gzipped(text);
    const struct
    {
        const char *name;
        QByteArray answer;
        bool closeAfter;
    } rows[] = {
        {"length", "HTTP/1.1 200 OK\r\nContent-Length: 27\r\n\r\n" + text, false},
        {"chunked with an extension and a trailer",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n7;note=1\r\nhello, \r\n14\r\nworld of many chunks\r\n"
         "0\r\nX-Sum: 27\r\n\r\n",
         false},
        {"chunked gzip",
         "HTTP/1.1 200 OK\r\nContent-Encoding: gzip\r\nTransfer-Encoding: chunked\r\n\r\n"
             + QByteArray::number(packed.size(), 16) + "\r\n" + packed + "\r\n0\r\n\r\n",
         false},
        {"raw deflate",
         "HTTP/1.1 200 OK\r\nContent-Encoding: deflate\r\nContent-Length: "
             + QByteArray::number(compressed(text, -MAX_WBITS).size()) + "\r\n\r\n" + compressed(text, -MAX_WBITS),
         false},
        {"until the close", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + text, true},
        {"after a 100 Continue", "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nContent-Length: 27\r\n\r\n" + text,
         false},
    };
    for (int pieceBytes : {0, 3}) {
        for (const auto &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (pieceBytes ? ", a few bytes at a time" : ""));
            peer.pieceBytes = pieceBytes;
            peer.answer = [&row](const ScriptedPeer::Request &) {
                return ScriptedPeer::Answer{row.answer, row.closeAfter};
            };
            const Seen seen = fetch(manager, requestTo(peer.url()));
            EXPECT_EQ(seen.error, QNetworkReply::NoError) << seen.errorText.toStdString();
            EXPECT_EQ(seen.status, 200);
            EXPECT_EQ(seen.body, text);
        }
    }
}

// Requests one after another share one connection, kept while the server
// keeps it: a TLS handshake once, not at every ask of the tally. A server
// that closes it, on its answer or later while idle, costs a new one and
// no failed request.
TEST_P(HttpReplyOverScriptedPeer, AConnectionIsKeptForTheNextRequestWhileTheServerKeepsIt)
{
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fetch(manager, requestTo(peer.url())).body, QByteArray("{}"));
    EXPECT_EQ(peer.connections(), 1);

    peer.closeAll();
    QTest::qWait(50);
    EXPECT_EQ(fetch(manager, requestTo(peer.url())).error, QNetworkReply::NoError);
    EXPECT_EQ(peer.connections(), 2);

    peer.answer = [](const ScriptedPeer::Request &) {
        return ScriptedPeer::Answer{"HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 2\r\n\r\n{}", false};
    };
    // The first goes on the kept connection, which its answer closes.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(fetch(manager, requestTo(peer.url())).error, QNetworkReply::NoError);
    EXPECT_EQ(peer.connections(), 4);
}

// The request the server gets is the one Qt's own reply sends: its line,
// the caller's headers and Qt's own (names and values), and the body of a
// POST, a PUT and a GET that carries one.
TEST_P(HttpReplyOverScriptedPeer, TheRequestIsSentAsQtsOwnReplySendsIt)
{
    QNetworkAccessManager qts;
    for (const QByteArray verb : {"POST", "PUT", "GET", "DELETE"}) {
        SCOPED_TRACE(verb.toStdString());
        QNetworkRequest request = requestTo(peer.url(QStringLiteral("/answers/a?x=1&y=%20")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("Authorization", "Bearer t0ken");
        const QByteArray body = verb == "DELETE" ? QByteArray() : QByteArray("{\"answer\":\"") + verb + "\"}";
        fetch(qts, request, verb, body);
        fetch(manager, request, verb, body);
        ASSERT_EQ(peer.requests().size() % 2, 0u);
        const ScriptedPeer::Request &expected = peer.requests()[peer.requests().size() - 2];
        const ScriptedPeer::Request &ours = peer.requests().back();
        EXPECT_EQ(ours.head.left(ours.head.indexOf('\r')), expected.head.left(expected.head.indexOf('\r')));
        EXPECT_EQ(ours.headerNames(), expected.headerNames()) << ours.head.toStdString();
        // Accept-Encoding names only what this reply unpacks (Qt's adds
        // encodings of libraries the application does not carry).
        for (const QByteArray name :
             {"Host", "Content-Type", "Content-Length", "Authorization", "Accept-Language", "User-Agent", "Connection"})
            EXPECT_EQ(ours.header(name), expected.header(name)) << name.toStdString();
        EXPECT_EQ(ours.body, expected.body);
    }
}

} // namespace
} // namespace httpreplytest
