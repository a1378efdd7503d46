// The test cloud's Pusher side, seen from a client of our own (QWebSocket and
// plain HTTP): what the app's live-channel client does not already exercise.

#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudPusher.h"
#include "support/testcloud/TestCloudServices.h"
#include "testcloud_testutil.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTest>
#include <QWebSocket>

#include <functional>
#include <memory>

using testcloud::TestCloud;
using testcloud::TestCloudPusher;
using namespace testcloudtest;

namespace {

constexpr int WAIT_MS = 20000; // bounds a hang only

// A websocket client that keeps every text frame it is sent.
class Client
{
public:
    explicit Client(const QUrl &url)
    {
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString &text) {
            frames.append(QJsonDocument::fromJson(text.toUtf8()).object());
        });
        QSignalSpy connected(&socket, &QWebSocket::connected);
        // Made before the handshake: a refused client may be closed while it is awaited.
        disconnected = std::make_unique<QSignalSpy>(&socket, &QWebSocket::disconnected);
        socket.open(url);
        open = connected.wait(WAIT_MS);
    }

    // The next frame whose event is `event`, waiting for it.
    QJsonObject waitFor(const QString &event)
    {
        for (int i = 0;; ++i) {
            for (qsizetype f = seen; f < frames.size(); ++f) {
                if (frames[f].value(QStringLiteral("event")).toString() == event) {
                    seen = f + 1;
                    return frames[f];
                }
            }
            if (i * 10 > WAIT_MS || socket.state() == QAbstractSocket::UnconnectedState)
                return {};
            QTest::qWait(10);
        }
    }

    bool waitForDisconnect() { return disconnected->count() > 0 || disconnected->wait(WAIT_MS); }

    QString socketId()
    {
        const QJsonObject established = waitFor(QStringLiteral("pusher:connection_established"));
        return QJsonDocument::fromJson(established.value(QStringLiteral("data")).toString().toUtf8())
            .object()
            .value(QStringLiteral("socket_id"))
            .toString();
    }

    void send(const QJsonObject &frame)
    {
        socket.sendTextMessage(QString::fromUtf8(QJsonDocument(frame).toJson(QJsonDocument::Compact)));
    }

    void subscribe(const QString &channel, const QString &auth)
    {
        send({{"event", "pusher:subscribe"}, {"data", QJsonObject{{"channel", channel}, {"auth", auth}}}});
    }

    QWebSocket socket;
    std::unique_ptr<QSignalSpy> disconnected;
    QList<QJsonObject> frames;
    qsizetype seen = 0;
    bool open = false;
};

QString hmacHex(const QByteArray &secret, const QByteArray &text)
{
    return QString::fromLatin1(QMessageAuthenticationCode::hash(text, secret, QCryptographicHash::Sha256).toHex());
}

class PusherServer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        pusher.install(cloud);
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        noProxy(nam);
        token = QString::fromStdString(cloud.auth().issueBearerToken(cloud.auth().instructor().userId));
    }

    QUrl appUrl(const QString &key, const QString &protocol = QStringLiteral("7")) const
    {
        return QUrl(QStringLiteral("ws://127.0.0.1:%1/app/%2?client=qt&version=1.0&protocol=%3")
                        .arg(cloud.port())
                        .arg(key, protocol));
    }

    std::unique_ptr<Client> connect()
    {
        auto client = std::make_unique<Client>(appUrl(key()));
        EXPECT_TRUE(client->open);
        return client;
    }

    QString key() const { return QString::fromStdString(pusher.options().key); }
    QByteArray secret() const { return QByteArray::fromStdString(pusher.options().secret); }

    HttpResult post(const QString &path, const QByteArray &body, const QList<QPair<QByteArray, QByteArray>> &headers)
    {
        QNetworkRequest request(QUrl(QString::fromStdString(cloud.baseUrl()) + path));
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        return send(nam, request, "POST", body);
    }

    // The trigger API's signed query for the body, as the protocol's REST API defines it.
    QString signedTriggerPath(const QByteArray &body, const QByteArray &signingSecret, qint64 timestamp,
                              const QString &appId = QStringLiteral("4242"))
    {
        const QString path = QStringLiteral("/apps/%1/events").arg(appId);
        const QString query =
            QStringLiteral("auth_key=%1&auth_timestamp=%2&auth_version=1.0&body_md5=%3")
                .arg(key())
                .arg(timestamp)
                .arg(QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex()));
        const QString signature = hmacHex(signingSecret, ("POST\n" + path + "\n" + query).toUtf8());
        return path + "?" + query + "&auth_signature=" + signature;
    }

    TestCloud cloud;
    TestCloudPusher pusher;
    QNetworkAccessManager nam;
    QString token;
};

TEST_F(PusherServer, ConnectionIsEstablishedWithSocketIdAndActivityTimeout)
{
    auto client = connect();
    const QJsonObject established = client->waitFor(QStringLiteral("pusher:connection_established"));
    // The protocol sends the data as a JSON string holding an object.
    ASSERT_TRUE(established.value(QStringLiteral("data")).isString());
    const QJsonObject data =
        QJsonDocument::fromJson(established.value(QStringLiteral("data")).toString().toUtf8()).object();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+\\.[0-9]+$"))
                    .match(data.value(QStringLiteral("socket_id")).toString())
                    .hasMatch());
    EXPECT_EQ(data.value(QStringLiteral("activity_timeout")).toInt(), 120);
    ASSERT_TRUE(pusher.waitForConnections(1));
    EXPECT_EQ(pusher.socketIds(),
              std::vector<std::string>{data.value(QStringLiteral("socket_id")).toString().toStdString()});
}

TEST_F(PusherServer, UnknownKeyOrProtocolIsRefusedWithErrorAndCloseCode)
{
    const struct
    {
        const char *key;
        const char *protocol;
        int code;
    } cases[] = {
        {"qx-live-key", "6", 4007},
        {"qx-live-key", "", 4007},
        {"another-key", "7", 4001},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " protocol " + c.protocol);
        Client client(appUrl(QString::fromLatin1(c.key), QString::fromLatin1(c.protocol)));
        ASSERT_TRUE(client.open);
        const QJsonObject error = client.waitFor(QStringLiteral("pusher:error"));
        EXPECT_EQ(error.value(QStringLiteral("data")).toObject().value(QStringLiteral("code")).toInt(), c.code);
        ASSERT_TRUE(client.waitForDisconnect());
        EXPECT_EQ(int(client.socket.closeCode()), c.code);
        for (const QJsonObject &frame : client.frames)
            EXPECT_NE(frame.value(QStringLiteral("event")).toString(), QStringLiteral("pusher:connection_established"));
    }
}

TEST_F(PusherServer, PrivateChannelsNeedTheSignatureOfTheirSocketId)
{
    auto client = connect();
    const QString socketId = client->socketId();
    ASSERT_FALSE(socketId.isEmpty());
    const auto authOf = [&](const QString &sid, const QString &channel, const QByteArray &withSecret) {
        return key() + ":" + hmacHex(withSecret, (sid + ":" + channel).toUtf8());
    };

    const struct
    {
        QString channel;
        QString auth;
        bool accepted;
    } cases[] = {
        {"private-c1", authOf(socketId, "private-c1", secret()), true},
        {"private-c2", authOf(socketId, "private-c2", "not-the-secret"), false},
        {"private-c3", authOf("1.2", "private-c3", secret()), false},
        {"private-c4", authOf(socketId, "private-c1", secret()), false}, // another channel's
        {"private-c5", QString(), false},
        {"public-c6", QString(), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.channel.toStdString());
        client->subscribe(c.channel, c.auth);
        const QJsonObject answer = client->waitFor(c.accepted ? QStringLiteral("pusher_internal:subscription_succeeded")
                                                              : QStringLiteral("pusher:subscription_error"));
        EXPECT_EQ(answer.value(QStringLiteral("channel")).toString(), c.channel);
        if (!c.accepted) {
            EXPECT_EQ(answer.value(QStringLiteral("data")).toObject().value(QStringLiteral("status")).toInt(), 401);
        }
    }
    EXPECT_EQ(pusher.subscribedChannels(), (std::vector<std::string>{"private-c1", "public-c6"}));
    EXPECT_EQ(pusher.authFor(socketId.toStdString(), "private-c1"),
              authOf(socketId, "private-c1", secret()).toStdString());

    // Events reach the subscribers of their channel only, data as a JSON string.
    EXPECT_EQ(pusher.trigger("private-c2", "answer", "{}"), 0u);
    EXPECT_EQ(pusher.trigger("private-c1", "answer", R"({"questionId":"q\"1"})"), 1u);
    const QJsonObject event = client->waitFor(QStringLiteral("answer"));
    EXPECT_EQ(event.value(QStringLiteral("channel")).toString(), QStringLiteral("private-c1"));
    EXPECT_EQ(event.value(QStringLiteral("data")).toString(), QStringLiteral(R"({"questionId":"q\"1"})"));
}

// What the cloud tells a class's live channels of its students: an answer to
// a question, a submitted quiz with the number of submitters so far.
TEST_F(PusherServer, StudentAnnouncementsReachEverySubscribedChannel)
{
    using testcloud::TestCloudServices;
    EXPECT_EQ(TestCloudServices::announceQuizSubmission(pusher, "u1", 1), 0u); // nobody listens yet

    auto client = connect();
    ASSERT_FALSE(client->socketId().isEmpty());
    const QStringList channels = {QStringLiteral("course-a"), QStringLiteral("course-b")};
    for (const QString &channel : channels) {
        client->send({{"event", "pusher:subscribe"}, {"data", QJsonObject{{"channel", channel}}}});
        ASSERT_FALSE(client->waitFor(QStringLiteral("pusher_internal:subscription_succeeded")).isEmpty());
    }

    const struct
    {
        std::function<std::size_t()> announce;
        QString event;
        QJsonObject data;
    } cases[] = {
        {[&] { return TestCloudServices::announceAnswer(pusher, "q1"); }, "answer", {{"questionId", "q1"}}},
        {[&] { return TestCloudServices::announceQuizSubmission(pusher, "u\"2", 3); },
         "submitQuiz",
         {{"userId", "u\"2"}, {"totalSubmitted", 3}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.event.toStdString());
        EXPECT_EQ(c.announce(), 2u);
        for (const QString &channel : channels) {
            const QJsonObject event = client->waitFor(c.event);
            EXPECT_EQ(event.value(QStringLiteral("channel")).toString(), channel);
            EXPECT_EQ(QJsonDocument::fromJson(event.value(QStringLiteral("data")).toString().toUtf8()).object(),
                      c.data);
        }
    }
}

TEST_F(PusherServer, PingIsAnsweredUnlessPongsAreWithheld)
{
    auto client = connect();
    ASSERT_FALSE(client->socketId().isEmpty());
    const QJsonObject ping{{"event", "pusher:ping"}, {"data", QJsonObject()}};
    client->send(ping);
    EXPECT_FALSE(client->waitFor(QStringLiteral("pusher:pong")).isEmpty());

    pusher.withholdPongs(true);
    client->send(ping);
    // A marker behind the ping: once its answer is in, a pong would have been too.
    client->send({{"event", "pusher:subscribe"}, {"data", QJsonObject{{"channel", "marker"}}}});
    ASSERT_FALSE(client->waitFor(QStringLiteral("pusher_internal:subscription_succeeded")).isEmpty());
    client->seen = 0;
    int pongs = 0;
    for (const QJsonObject &frame : client->frames)
        pongs += frame.value(QStringLiteral("event")).toString() == QStringLiteral("pusher:pong");
    EXPECT_EQ(pongs, 1);
    EXPECT_EQ(pusher.pusherPingsReceived(), 2u);
}

TEST_F(PusherServer, CloseCodesOfClientsAndServerAreKept)
{
    for (const int code : {1000, 4321}) {
        auto client = connect();
        ASSERT_FALSE(client->socketId().isEmpty());
        client->socket.close(QWebSocketProtocol::CloseCode(code));
        ASSERT_TRUE(client->waitForDisconnect());
    }
    const auto seen = [&] { return pusher.closeCodesReceived().size() == 2; };
    for (int i = 0; i * 10 < WAIT_MS && !seen(); ++i)
        QTest::qWait(10);
    EXPECT_EQ(pusher.closeCodesReceived(), (std::vector<std::uint16_t>{1000, 4321}));

    auto client = connect();
    ASSERT_FALSE(client->socketId().isEmpty());
    EXPECT_EQ(pusher.closeClients(4200, "reconnect"), 1u);
    ASSERT_TRUE(client->waitForDisconnect());
    EXPECT_EQ(int(client->socket.closeCode()), 4200);
}

TEST_F(PusherServer, AuthorisationEndpointsSignForTheBearerOfAnIssuedToken)
{
    const QByteArray bearer = "Bearer " + token.toUtf8();
    const QByteArray form = "application/x-www-form-urlencoded";
    const QString expected = key() + ":" + hmacHex(secret(), "123.456:private-c1@u 1");
    // clang-format off
    const struct
    {
        const char *name;
        const char *path;
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers;
        int status;
    } cases[] = {
        {"meeting service", TestCloudPusher::MEETING_AUTH_PATH, "socket_id=123.456&channel_name=private-c1@u 1",
         {{"Authorization", bearer}, {"Accept", "application/json"}, {"Content-Type", form}, {"Client-Tag", CLIENT_TAG}}, 200},
        {"auth proxy, percent-encoded", TestCloudPusher::PROXY_AUTH_PATH,
         "channel_name=private-c1%40u+1&socket_id=123.456",
         {{"Content-Type", form}, {"Authorization", bearer}, {"Client-Tag", CLIENT_TAG}}, 200},
        {"no bearer", TestCloudPusher::MEETING_AUTH_PATH, "socket_id=123.456&channel_name=private-c1",
         {{"Content-Type", form}, {"Client-Tag", CLIENT_TAG}}, 401},
        {"unknown bearer", TestCloudPusher::MEETING_AUTH_PATH, "socket_id=123.456&channel_name=private-c1",
         {{"Authorization", "Bearer made-up"}, {"Content-Type", form}, {"Client-Tag", CLIENT_TAG}}, 401},
        {"no channel", TestCloudPusher::MEETING_AUTH_PATH, "socket_id=123.456",
         {{"Authorization", bearer}, {"Content-Type", form}, {"Client-Tag", CLIENT_TAG}}, 400},
        {"malformed socket id", TestCloudPusher::MEETING_AUTH_PATH, "socket_id=12x&channel_name=private-c1",
         {{"Authorization", bearer}, {"Content-Type", form}, {"Client-Tag", CLIENT_TAG}}, 400},
        {"JSON body", TestCloudPusher::MEETING_AUTH_PATH, R"({"socket_id":"1.2"})",
         {{"Authorization", bearer}, {"Content-Type", "application/json"}, {"Client-Tag", CLIENT_TAG}}, 415},
    };
    // clang-format on
    std::size_t sent = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const HttpResult result = post(QString::fromLatin1(c.path), c.body, c.headers);
        ++sent;
        ASSERT_TRUE(result.finished);
        EXPECT_EQ(result.status, c.status);
        const QJsonObject reply = QJsonDocument::fromJson(result.body).object();
        if (c.status == 200)
            EXPECT_EQ(reply.value(QStringLiteral("auth")).toString(), expected);
        else
            EXPECT_FALSE(reply.contains(QStringLiteral("auth")));
    }

    // Refusals on request: the next ones only, then signing again.
    pusher.refuseAuth(1);
    const QList<QPair<QByteArray, QByteArray>> good = cases[0].headers;
    const HttpResult refused = post(TestCloudPusher::MEETING_AUTH_PATH, cases[0].body, good);
    const HttpResult after = post(TestCloudPusher::MEETING_AUTH_PATH, cases[0].body, good);
    sent += 2;
    EXPECT_EQ(refused.status, 403);
    EXPECT_FALSE(QJsonDocument::fromJson(refused.body).object().contains(QStringLiteral("auth")));
    EXPECT_EQ(after.status, 200);
    EXPECT_EQ(pusher.authRequests(), sent);
}

TEST_F(PusherServer, ClusterEndpointAnswersKeyAndClusterOrQueuedBodies)
{
    QNetworkRequest request(QUrl(QString::fromStdString(cloud.baseUrl()) + TestCloudPusher::CLUSTER_PATH));
    request.setRawHeader("Accept", "application/json");
    request.setRawHeader("Client-Tag", CLIENT_TAG);
    EXPECT_EQ(send(nam, request, "GET").status, 401);

    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    pusher.queueClusterBody(R"({"key":""})");
    EXPECT_EQ(send(nam, request, "GET").body, QByteArray(R"({"key":""})"));
    const QJsonObject reply = QJsonDocument::fromJson(send(nam, request, "GET").body).object();
    EXPECT_EQ(reply, (QJsonObject{{"key", "qx-live-key"}, {"cluster", "qx1"}}));
}

TEST_F(PusherServer, TriggerApiChecksTheSignatureThenDeliversToEachChannel)
{
    auto client = connect();
    const QString socketId = client->socketId();
    for (const QString &channel : {QStringLiteral("private-a"), QStringLiteral("private-b")}) {
        client->subscribe(channel,
                          QString::fromStdString(pusher.authFor(socketId.toStdString(), channel.toStdString())));
        ASSERT_TRUE(pusher.waitForSubscription(channel.toStdString()));
    }
    const QByteArray body = R"({"name":"question","channels":["private-a","private-b"],"data":"{\"n\":1}"})";
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    const QList<QPair<QByteArray, QByteArray>> json{{"Content-Type", "application/json"}};

    const struct
    {
        const char *name;
        QString path;
        QByteArray body;
        int status;
    } refusals[] = {
        {"wrong secret", signedTriggerPath(body, "not-the-secret", now), body, 401},
        {"stale timestamp", signedTriggerPath(body, secret(), now - 3600), body, 401},
        {"body changed after signing", signedTriggerPath(body, secret(), now),
         R"({"name":"x","channel":"private-a","data":"{}"})", 401},
        {"unsigned", QStringLiteral("/apps/4242/events"), body, 401},
        {"unknown app", signedTriggerPath(body, secret(), now, QStringLiteral("99")), body, 404},
    };
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(post(c.path, c.body, json).status, c.status);
    }

    const HttpResult accepted = post(signedTriggerPath(body, secret(), now), body, json);
    EXPECT_EQ(accepted.status, 200);
    EXPECT_EQ(accepted.body, QByteArray("{}"));
    QStringList channels;
    for (int i = 0; i < 2; ++i) {
        const QJsonObject event = client->waitFor(QStringLiteral("question"));
        EXPECT_EQ(event.value(QStringLiteral("data")).toString(), QStringLiteral(R"({"n":1})"));
        channels << event.value(QStringLiteral("channel")).toString();
    }
    EXPECT_EQ(channels, (QStringList{QStringLiteral("private-a"), QStringLiteral("private-b")}));
    // Only the accepted request delivered anything.
    int events = 0;
    for (const QJsonObject &frame : client->frames)
        events += frame.value(QStringLiteral("event")).toString() == QStringLiteral("question");
    EXPECT_EQ(events, 2);
}

// The live channel's host name is covered by the server certificate.
TEST_F(PusherServer, TlsCertificateCoversTheLiveChannelHosts)
{
    const auto ca = QSslCertificate::fromPath(QString::fromStdString(TestCloud::caCertificatePath()));
    ASSERT_EQ(ca.size(), 1);
    const struct
    {
        const char *peerName;
        bool ok;
    } cases[] = {
        {"ws-qx1.pusher.localhost", true},
        {"ws-eu.pusher.localhost", true},
        {"pusher.localhost.example", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.peerName);
        QSslSocket socket;
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(ca);
        socket.setSslConfiguration(tls);
        QList<QSslError> errors;
        QObject::connect(&socket, &QSslSocket::sslErrors, [&](const QList<QSslError> &e) { errors += e; });
        socket.connectToHostEncrypted(QStringLiteral("127.0.0.1"), cloud.tlsPort(), QString::fromLatin1(c.peerName));
        const bool encrypted = socket.waitForEncrypted(WAIT_MS);
        EXPECT_EQ(encrypted, c.ok);
        EXPECT_EQ(errors.isEmpty(), c.ok);
    }
}

} // namespace
