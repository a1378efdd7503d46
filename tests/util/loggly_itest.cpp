/*
 * Drives clsLoggerLoggly end to end against a log collection served on the local machine. The
 * fixture starts the server and writes its address, token and subdomain to the settings, which
 * must happen before a shipper is built. Messages then go into the static debugHandler, and the
 * waiting helpers run this thread's event loop so that the shipper can post and take in replies.
 * The tests look at the result from two sides: the requests the server received, and the shipper's
 * local copy, which holds records, replies and addresses. The handler, the token and the subdomain
 * are static, so instances share them.
 */
#include "config/QuorixVariables.h"
#include "support/LogCapture.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudLogCollection.h"
#include "util/IMainWindow.h"
#include "util/clsLoggerLoggly.h"
#include "util/qxlog.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimeZone>

#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using testcloud::TestCloud;
using testcloud::TestCloudFault;
using testcloud::TestCloudLogCollection;
using testcloud::TestCloudRequest;

namespace {

// Hex groups of 8, 4, 4, 4 and 12 digits; IncompleteConfigurationSendsNothingAtAll bends this
// shape in several ways and expects each to be refused.
const QString kToken = QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9");
const QString kSubdomain = QStringLiteral("quorixlab");
const QByteArray kReplyBody = QByteArray(TestCloudLogCollection::ACCEPTED_REPLY);
// An upper bound only: the waits return as soon as their condition holds.
constexpr int kShipWaitMs = 60000;

// A null value leaves its key out of the settings, which is how a test gets a missing entry.
void writeCollectionSettings(const QString &host, const QString &token, const QString &subdomain)
{
    const QuorixVariables identity;
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, identity.OrganizationIdentifier,
                       identity.ApplicationFolderName);
    // Removes the whole group, so that no value of an earlier test or row fills in for a key left
    // out now.
    settings.remove(QStringLiteral("logCollection"));
    const struct
    {
        const char *key;
        const QString &value;
    } entries[] = {
        {"logCollection/host", host}, {"logCollection/token", token}, {"logCollection/subdomain", subdomain}};
    for (const auto &e : entries) {
        if (!e.value.isNull())
            settings.setValue(QLatin1String(e.key), e.value);
    }
    // Writes the values out before a shipper, with its own QSettings, can look for them.
    settings.sync();
}

// Calls the handler directly instead of logging through Qt, because qFatal would end the process
// after the handler returned. The context is fixed, so a test can look for exactly this file, line
// and function in the record.
void sendCritical(const QString &text, QtMsgType type = QtCriticalMsg)
{
    const QMessageLogContext context("shipper_probe.cpp", 77, "void probe()", "qxCategory");
    clsLoggerLoggly::debugHandler(type, context, text);
}

// A body that is not a JSON object gives an empty object, so the checks on its values fail rather
// than crash.
QJsonObject bodyOf(const TestCloudRequest &request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

// Members are destroyed in reverse order, after the test's own shipper: the folder first, then the
// cloud, then the collection installed into its router, and the capture last.
class LogShipping : public ::testing::Test
{
protected:
    // The port goes into the settings, so the cloud has to be started before they are written. A
    // failed assertion here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_collection.setCustomer(kToken.toStdString(), kSubdomain.toStdString());
        m_collection.install(m_cloud.router(), m_cloud.auth());
        ASSERT_TRUE(m_cloud.start()) << m_cloud.lastError();
        writeCollectionSettings(hostAndPort(), kToken, kSubdomain);
    }

    // A configured shipper aimed at the local server with its local copy open.
    std::unique_ptr<clsLoggerLoggly> makeShipper(const QString &copyName = QStringLiteral("copy.txt"))
    {
        // EXPECT is used because ASSERT cannot return from a function that has a result. Tests
        // with several shippers pass different copy names to keep their files apart.
        auto shipper = std::make_unique<clsLoggerLoggly>();
        EXPECT_TRUE(shipper->setEndpointScheme(QStringLiteral("http")));
        EXPECT_TRUE(shipper->openLocalCopy(m_dir.filePath(copyName)));
        return shipper;
    }

    QStringList localCopyLines(const QString &copyName = QStringLiteral("copy.txt")) const
    {
        QFile file(m_dir.filePath(copyName));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        // The last line end leaves an empty entry behind it, dropped here: "a\r\nb\r\n" splits
        // into a, b and an empty string. An empty file thus gives no lines at all.
        QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QStringLiteral("\r\n"));
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // Tells record lines from the replies and addresses in the same file by the opening brace and
    // the "message" key.
    static int countRecords(const QStringList &lines)
    {
        int n = 0;
        for (const QString &line : lines)
            n += line.startsWith(QLatin1Char('{')) && line.contains(QLatin1String("\"message\"")) ? 1 : 0;
        return n;
    }

    // Counts only lines that equal the accepted reply as a whole, so an error reply is not
    // included.
    static int countReplies(const QStringList &lines) { return lines.count(QString::fromUtf8(kReplyBody)); }

    // The cloud's plain port: the shipper is switched to http.
    QString hostAndPort() const { return QStringLiteral("127.0.0.1:%1").arg(m_cloud.port()); }
    std::vector<TestCloudRequest> shipped() const
    {
        return m_cloud.requests("POST", TestCloudLogCollection::INPUT_POST);
    }
    int shippedCount() const { return int(shipped().size()); }

    // Waits for at least n, so one request too many does not run into the timeout; the tests check
    // the exact number afterwards.
    bool waitForRequests(int n)
    {
        return QTest::qWaitFor([&] { return shippedCount() >= n; }, kShipWaitMs);
    }

    // A reply in the local copy means the round trip is over, which is later than what
    // waitForRequests sees. Tests that go on to read the copy need this one.
    bool waitForReplies(int n, const QString &copyName = QStringLiteral("copy.txt"))
    {
        return QTest::qWaitFor([&] { return countReplies(localCopyLines(copyName)) >= n; }, kShipWaitMs);
    }

    LogCapture m_capture;
    TestCloudLogCollection m_collection;
    TestCloud m_cloud;
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(LogShipping, RecordShapeAndHeadersOnTheWire)
{
    auto shipper = makeShipper();
    clsLoggerLoggly::setUserId(QStringLiteral("user-7"));

    // One message goes through Qt's real logging macro, so that file, line, function and category
    // come from the call itself. The former handler is put back at once, so that later messages
    // reach the capture again.
    const QtMessageHandler previous = qInstallMessageHandler(&clsLoggerLoggly::debugHandler);
    // The logging statement must stay on the very next line, with not even a comment between, or
    // the expected number is wrong.
    const int line = __LINE__ + 1;
    qCCritical(qxCategory) << "base station lost";
    qInstallMessageHandler(previous);
    sendCritical(QStringLiteral("fatal path"), QtFatalMsg);

    ASSERT_TRUE(waitForRequests(2));
    ASSERT_TRUE(waitForReplies(2));
    ASSERT_EQ(shippedCount(), 2);

    for (const TestCloudRequest &request : shipped()) {
        EXPECT_EQ(request.replyStatus, 200) << request.body;
        EXPECT_EQ(request.target, "/inputs/" + kToken.toStdString() + "/tag/tier_dev/product_duruv/");
        EXPECT_EQ(request.header("Content-Type"), "application/json");
        EXPECT_EQ(request.header("Content-Length"), std::to_string(request.body.size()));
        EXPECT_EQ(request.header("Accept"), "*/*");
        EXPECT_EQ(request.header("User-Agent"), "node-loggly 2.0.2");
        EXPECT_EQ(request.body.find('\n'), std::string::npos) << "compact form";

        const QJsonObject record = bodyOf(request);
        // QJsonObject returns its keys sorted, so this list has to be alphabetical. Comparing all
        // of them also catches a key too many.
        const QStringList keys{"context",  "file",      "function", "json", "line", "message",
                               "severity", "subdomain", "tags",     "time", "token"};
        EXPECT_EQ(record.keys(), keys);
        EXPECT_EQ(record.value("token").toString(), kToken);
        EXPECT_EQ(record.value("subdomain").toString(), kSubdomain);
        EXPECT_EQ(record.value("json"), QJsonValue(true));
        EXPECT_EQ(record.value("tags").toArray(), QJsonArray({"tier_dev", "product_duruv", "qt-MAC_OS", "user-7"}));
        EXPECT_TRUE(record.value("time").isString());
        // Checks the JSON type as well, since toInt further down would give 0 for a number sent as
        // a string.
        EXPECT_TRUE(record.value("line").isDouble());
        EXPECT_TRUE(record.value("severity").isDouble());
    }

    // Both may arrive in either order.
    QMap<QString, QJsonObject> byMessage;
    for (const TestCloudRequest &request : shipped())
        byMessage.insert(bodyOf(request).value("message").toString(), bodyOf(request));
    const QJsonObject critical = byMessage.value(QStringLiteral("base station lost"));
    // The severities are the numeric values of QtMsgType: 2 for QtCriticalMsg and 3 for
    // QtFatalMsg.
    EXPECT_EQ(critical.value("severity").toInt(), 2);
    EXPECT_EQ(critical.value("context").toString(), QStringLiteral("qxCategory"));
    // Only the end is compared, as the compiler may put folders before the name. Renaming the
    // source file means changing this too.
    EXPECT_TRUE(critical.value("file").toString().endsWith(QLatin1String("loggly_itest.cpp")));
    EXPECT_TRUE(critical.value("function").toString().contains(QLatin1String("RecordShapeAndHeadersOnTheWire")));
    EXPECT_EQ(critical.value("line").toInt(), line);
    const QJsonObject fatal = byMessage.value(QStringLiteral("fatal path"));
    EXPECT_EQ(fatal.value("severity").toInt(), 3);
    EXPECT_EQ(fatal.value("file").toString(), QStringLiteral("shipper_probe.cpp"));
    EXPECT_EQ(fatal.value("function").toString(), QStringLiteral("void probe()"));
    EXPECT_EQ(fatal.value("line").toInt(), 77);

    // The local copy: records without the token, the replies, the address without the token.
    const QStringList copy = localCopyLines();
    EXPECT_EQ(countRecords(copy), 2);
    for (const QString &l : copy) {
        EXPECT_FALSE(l.contains(kToken)) << qPrintable(l);
        // Only record lines are parsed; replies and addresses are just searched for the token.
        if (countRecords({l}) == 1) {
            const QJsonObject record = QJsonDocument::fromJson(l.toUtf8()).object();
            EXPECT_FALSE(record.contains("token"));
            EXPECT_EQ(record.value("subdomain").toString(), kSubdomain);
        }
    }
    // The same address as the request target above, with the token's part of the path left out.
    EXPECT_TRUE(copy.contains(QStringLiteral("http://%1/inputs/tag/tier_dev/product_duruv/").arg(hostAndPort())));

    for (const QString &l : m_capture.lines())
        EXPECT_FALSE(l.contains(kToken)) << qPrintable(l);
}

TEST_F(LogShipping, LocalCopyIsNamedAfterTheWorkingFolderAndTime)
{
    // openLocalCopy is not called here, so the name is only computed and no file may appear.
    const clsLoggerLoggly shipper;
    const QString name = shipper.localCopyFileName();
    EXPECT_TRUE(name.startsWith(IMainWindow::getWorkingFolderPath() + QStringLiteral("/loggly-"))) << qPrintable(name);
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("/loggly-\\d{4}-\\d\\d-\\d\\d_\\d{4}\\.txt\\z")).match(name).hasMatch())
        << qPrintable(name);
    EXPECT_FALSE(QFile::exists(name)) << "the system never opens the local copy";
}

TEST_F(LogShipping, RecordTimeIsUtcEvenInAnotherZone)
{
    const QByteArray savedTz = qgetenv("TZ");
    // Kept apart from the value, because an unset TZ and an empty one both read as an empty array
    // but must be restored differently.
    const bool hadTz = qEnvironmentVariableIsSet("TZ");
    qputenv("TZ", "Asia/Kathmandu"); // +05:45: a local stamp cannot pass for UTC
    tzset();

    auto shipper = makeShipper();
    // The window closes right after the message is sent, so the stamp has to be taken in the
    // handler and not when the post goes out. It is one millisecond wider at each end.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    sendCritical(QStringLiteral("clock"));
    const QDateTime after = QDateTime::currentDateTimeUtc().addMSecs(1);

    // The zone is restored before the first ASSERT, which could otherwise leave the test early and
    // pass Kathmandu time on to the next ones.
    if (hadTz)
        qputenv("TZ", savedTz);
    else
        qunsetenv("TZ");
    tzset();

    ASSERT_TRUE(waitForRequests(1));
    const QString time = bodyOf(shipped().front()).value("time").toString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("\\A\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3} UTC\\z"))
                    .match(time)
                    .hasMatch())
        << qPrintable(time);
    // The first 23 characters are the date, a space and the time with milliseconds, without "
    // UTC". The parsed value counts as local time; setTimeZone then relabels it without moving the
    // clock reading.
    QDateTime stamp = QDateTime::fromString(time.left(23), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    stamp.setTimeZone(QTimeZone::utc());
    EXPECT_LE(before, stamp) << qPrintable(time);
    EXPECT_GE(after, stamp) << qPrintable(time);
}

TEST_F(LogShipping, OnlyCriticalAndFatalAreShippedAndCounted)
{
    auto shipper = makeShipper();
    for (QtMsgType type : {QtDebugMsg, QtWarningMsg, QtInfoMsg})
        sendCritical(QStringLiteral("quiet %1").arg(int(type)), type);
    EXPECT_EQ(shipper->messageCount(), 0);
    EXPECT_EQ(countRecords(localCopyLines()), 0);

    // That nothing was sent cannot be waited for, so a message that must ship is sent last, and
    // its reply marks the point at which to count.
    sendCritical(QStringLiteral("sentinel"));
    EXPECT_EQ(shipper->messageCount(), 1);
    ASSERT_TRUE(waitForReplies(1));
    ASSERT_EQ(shippedCount(), 1);
    EXPECT_EQ(bodyOf(shipped().front()).value("message").toString(), QStringLiteral("sentinel"));
}

TEST_F(LogShipping, OnlyTheFirst500MessagesOfARunAreShipped)
{
    auto shipper = makeShipper();
    const int cap = clsLoggerLoggly::MAX_MESSAGES;
    for (int i = 0; i < cap + 2; ++i)
        sendCritical(QStringLiteral("m%1").arg(i));

    // Messages beyond the cap still count, but each leaves a notice in the copy instead of a
    // record. The copy is read before any wait, so on the owning thread it is written within the
    // handler call.
    EXPECT_EQ(shipper->messageCount(), cap + 2);
    const QStringList copy = localCopyLines();
    EXPECT_EQ(countRecords(copy), cap);
    EXPECT_EQ(copy.count(QStringLiteral("Maximum messages exceeded")), 2);

    ASSERT_TRUE(waitForReplies(cap));
    ASSERT_EQ(shippedCount(), cap);
    QSet<QString> messages;
    for (const TestCloudRequest &request : shipped())
        messages.insert(bodyOf(request).value("message").toString());
    // As many different texts as requests means none was sent twice. Numbering starts at 0, so
    // m(cap - 1) is the last one shipped and m(cap) the first held back.
    EXPECT_EQ(messages.size(), cap);
    EXPECT_TRUE(messages.contains(QStringLiteral("m%1").arg(cap - 1)));
    EXPECT_FALSE(messages.contains(QStringLiteral("m%1").arg(cap)));
}

TEST_F(LogShipping, UserIdsOnlyGrowTheTagsOfALiveInstance)
{
    // With no instance alive the id is dropped, not kept for the next shipper; it must be absent
    // from the tags below.
    clsLoggerLoggly::setUserId(QStringLiteral("too-early"));
    auto shipper = makeShipper();
    // Null and empty ids add no tag, while a repeated id is added again, which is why u1 is
    // expected twice.
    clsLoggerLoggly::setUserId(QString());
    clsLoggerLoggly::setUserId(QStringLiteral("u1"));
    clsLoggerLoggly::setUserId(QStringLiteral("u1"));
    shipper->_setUserIdPrivate(QStringLiteral(""));
    shipper->_setUserIdPrivate(QStringLiteral("u2"));
    sendCritical(QStringLiteral("tagged"));

    ASSERT_TRUE(waitForRequests(1));
    EXPECT_EQ(bodyOf(shipped().front()).value("tags").toArray(),
              QJsonArray({"tier_dev", "product_duruv", "qt-MAC_OS", "u1", "u1", "u2"}));

    shipper.reset();
    EXPECT_EQ(clsLoggerLoggly::g_singleton, nullptr);
    clsLoggerLoggly::setUserId(QStringLiteral("after")); // no instance: nothing to touch
    // The handler has to cope with a missing instance as well; getting past this call is the
    // check.
    sendCritical(QStringLiteral("after"));
}

TEST_F(LogShipping, IncompleteConfigurationSendsNothingAtAll)
{
    const QString host = hostAndPort();
    const QString none; // null: key absent
    const struct
    {
        const char *name;
        QString host;
        QString token;
        QString subdomain;
    } rows[] = {
        {"no host", none, kToken, kSubdomain},
        {"no token", host, none, kSubdomain},
        {"no subdomain", host, kToken, none},
        {"short token", host, QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f"), kSubdomain},
        {"token not hex", host, QStringLiteral("0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8fz"), kSubdomain},
        {"token grouped wrong", host, QStringLiteral("0a1b2c3d4-e5f-6071-8293-a4b5c6d7e8f9"), kSubdomain},
        {"token with extra", host, kToken + QStringLiteral("0"), kSubdomain},
        {"host with path", host + QStringLiteral("/x"), kToken, kSubdomain},
        {"subdomain two words", host, kToken, QStringLiteral("quorix lab")},
    };
    // Keeps the refused shippers alive to the end, so that a post still pending in one of them
    // would reach the server and spoil the final count.
    std::vector<std::unique_ptr<clsLoggerLoggly>> inert;
    int index = 0;
    for (const auto &r : rows) {
        writeCollectionSettings(r.host, r.token, r.subdomain);
        // Empties the capture for each row, so that the single notice expected below belongs to
        // this shipper.
        m_capture.clear();
        const QString copyName = QStringLiteral("inert%1.txt").arg(index++);
        inert.push_back(makeShipper(copyName));
        clsLoggerLoggly &shipper = *inert.back();

        EXPECT_FALSE(shipper.isShipping()) << r.name;
        // Both values must be cleared even when only one is bad.
        EXPECT_TRUE(clsLoggerLoggly::VELL_TOKEN.isEmpty()) << r.name;
        EXPECT_TRUE(clsLoggerLoggly::VELL_SUBDOMAIN.isEmpty()) << r.name;
        const QStringList said = m_capture.lines().filter(QStringLiteral("remote log shipping off"));
        EXPECT_EQ(said.size(), 1) << r.name;

        sendCritical(QStringLiteral("must stay here"));
        sendCritical(QStringLiteral("must stay here too"));
        // Counted towards the cap all the same; only the sending is off.
        EXPECT_EQ(shipper.messageCount(), 2) << r.name;
        EXPECT_EQ(countRecords(localCopyLines(copyName)), 0) << r.name;
        // The notice comes once, when the shipper is set up, and is not repeated for each message.
        EXPECT_EQ(m_capture.lines().filter(QStringLiteral("remote log shipping off")).size(), 1) << r.name;
        // The search is for a piece found in the malformed tokens too; looking for the full token
        // would miss the shortened one.
        for (const QString &l : m_capture.lines())
            EXPECT_FALSE(l.contains(QStringLiteral("a4b5c6d7e8f"))) << r.name << qPrintable(l);
    }

    // A configured shipper, posted after all the inert ones, is the only one heard.
    writeCollectionSettings(host, kToken, kSubdomain);
    auto live = makeShipper();
    sendCritical(QStringLiteral("sentinel"));
    ASSERT_TRUE(waitForReplies(1));
    ASSERT_EQ(shippedCount(), 1);
    EXPECT_EQ(bodyOf(shipped().front()).value("message").toString(), QStringLiteral("sentinel"));
}

TEST_F(LogShipping, WorkerThreadMessagesArePostedByTheOwningThread)
{
    auto shipper = makeShipper();
    constexpr int kThreads = 2;
    constexpr int kPerThread = 20;
    std::vector<std::unique_ptr<QThread>> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back(QThread::create([t] {
            for (int i = 0; i < kPerThread; ++i)
                sendCritical(QStringLiteral("worker %1 #%2").arg(t).arg(i));
        }));
    }
    // A third thread adds user ids while the other two log, so the tags change during the logging.
    workers.emplace_back(QThread::create([] {
        for (int i = 0; i < kPerThread; ++i)
            clsLoggerLoggly::setUserId(QStringLiteral("user"));
    }));
    for (auto &w : workers)
        w->start();
    // Waiting for a thread does not run this thread's event loop, so whatever the workers queued
    // is still pending afterwards.
    for (auto &w : workers)
        w->wait();

    // Nothing was posted from the workers: the posts wait for this thread's loop.
    EXPECT_EQ(shipper->messageCount(), kThreads * kPerThread);
    EXPECT_EQ(countRecords(localCopyLines()), 0);
    EXPECT_EQ(shippedCount(), 0);

    ASSERT_TRUE(waitForReplies(kThreads * kPerThread));
    EXPECT_EQ(countRecords(localCopyLines()), kThreads * kPerThread);
    ASSERT_EQ(shippedCount(), kThreads * kPerThread);
    const QJsonArray lastTags = bodyOf(shipped().back()).value("tags").toArray();
    // How many ids were set before this record was built is left to chance: three fixed tags plus
    // 0 to 20 ids, so 3 to 23.
    EXPECT_GE(lastTags.size(), 3);
    EXPECT_LE(lastTags.size(), 3 + kPerThread);
}

TEST_F(LogShipping, ErrorRepliesReachTheLocalCopyWithoutTheToken)
{
    // Set before the message is sent, so that its post is answered with status 500.
    m_cloud.setFault("POST", TestCloudLogCollection::INPUT_POST, TestCloudFault::withStatus(500));
    auto shipper = makeShipper();
    sendCritical(QStringLiteral("rejected"));
    ASSERT_TRUE(waitForRequests(1));
    // Waits for the error text itself, as the request is seen by the server before its reply
    // reaches the copy. Qt's network error text usually quotes the full address, token included,
    // hence the searches below.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !localCopyLines().filter(QStringLiteral("Internal Server Error")).isEmpty(); }, kShipWaitMs));
    const QStringList copy = localCopyLines();
    EXPECT_EQ(countReplies(copy), 0);
    for (const QString &l : copy)
        EXPECT_FALSE(l.contains(kToken)) << qPrintable(l);
    for (const QString &l : m_capture.lines())
        EXPECT_FALSE(l.contains(kToken)) << qPrintable(l);
}
