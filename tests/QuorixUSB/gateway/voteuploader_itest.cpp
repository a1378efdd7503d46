// The vote uploader against the loopback cloud: what reaches the two clicker
// services on the wire, how queued events are batched, that a shutdown still
// posts what is held, how failed posts are reported and dropped, and which
// batches reach the toolbar as local clicker votes. No secret reaches the log.

#include "ClickerCloudRig.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "VoteEvents.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudJson.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSignalSpy>
#include <QTimer>
#include <QStringList>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace voteevents;
using VCM = clsVellConnectionManager; // for the client tag
using testcloud::TestCloud;
using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;
using testcloud::TestCloudRequest;
using testcloud::q;

QMutex g_uploadErrorsMutex;
QStringList g_uploadErrors;

void recordUploadError(const char *text)
{
    QMutexLocker lock(&g_uploadErrorsMutex);
    g_uploadErrors << QString::fromUtf8(text);
}

QStringList uploadErrors()
{
    QMutexLocker lock(&g_uploadErrorsMutex);
    return g_uploadErrors;
}

QJsonObject bodyObject(const TestCloudRequest &request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

// Timestamps of the gateway events of the text bodies, in arrival order.
std::vector<int64_t> uploadedTimestamps(const std::vector<TestCloudRequest> &uploads)
{
    std::vector<int64_t> stamps;
    for (const TestCloudRequest &upload : uploads) {
        for (const QJsonValue &e : bodyObject(upload).value("gatewayEvents").toArray())
            stamps.push_back(e.toObject().value("eventTimestamp").toString().toLongLong());
    }
    return stamps;
}

class VoteUploader : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.cloud.lastError();
        accessToken = rig.accessToken;
        {
            QMutexLocker lock(&g_uploadErrorsMutex);
            g_uploadErrors.clear();
        }
        API_registerError(&recordUploadError);
    }

    void TearDown() override
    {
        API_registerError(nullptr);
        expectNoSecretIn(log.lines() + uploadErrors());
    }

    // With the session of a class start; the caller queues and sets what the
    // test needs before or after starting it.
    VoteHandler *newHandler(const std::string &token)
    {
        return new VoteHandler(2, "S-1", "other", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                               token.c_str(), nullptr, "desktop", "tag", true, true);
    }

    // Asks the uploader to stop and waits until it has deleted itself.
    static bool shutDown(VoteHandler *handler)
    {
        QSignalSpy destroyed(handler, &QObject::destroyed);
        handler->shutdown();
        return destroyed.wait(kWaitMs);
    }

    void expectNoSecretIn(const QStringList &lines)
    {
        const QString all = lines.join(QLatin1Char('\n'));
        EXPECT_FALSE(all.contains(QString::fromLatin1(testcloud::TestCloudClicker::DEFAULT_UPLOAD_TOKEN))) << "upload token logged";
        EXPECT_FALSE(all.contains(q(accessToken))) << "access token logged";
        EXPECT_FALSE(all.contains(QLatin1String("Bearer"))) << "authorization logged";
    }

    LogCapture log;
    ClickerCloudRig rig;
    TestCloud &cloud = rig.cloud;
    TestCloudClicker &clicker = rig.clicker;
    TestToolbar &toolbar = rig.toolbar;
    std::string accessToken;
};

TEST_F(VoteUploader, TextBodyGoesToTheClickerSessionEndpoint)
{
    VoteHandler *handler = newHandler(accessToken);
    // Login-time presses: no poll yet, so no question and the older body.
    handler->queueStationEvent(keyPress(128), 0);
    handler->queueStationEvent(voteString("7", 0x04030201u, kTime + 1), 0);
    handler->start();
    ASSERT_TRUE(waitUntil([&] { return !clicker.uploads().empty(); }));
    ASSERT_TRUE(shutDown(handler));

    ASSERT_EQ(clicker.uploads().size(), 1u);
    const TestCloudRequest upload = clicker.uploads().front();
    EXPECT_EQ(upload.method, "POST");
    EXPECT_EQ(upload.target, TestCloudClicker::CLICKER_SESSION_PROCESS_POST);
    EXPECT_EQ(upload.header("Content-Type"), "application/json");
    EXPECT_EQ(upload.header("Content-Length"), std::to_string(upload.body.size()));
    EXPECT_FALSE(upload.hasHeader("Authorization"));
    EXPECT_EQ(upload.body,
              std::string(R"({"sessionId": "S-1", "sessionOther": "other", "sessionType": "2", "authToken": ")")
                  + TestCloudClicker::DEFAULT_UPLOAD_TOKEN
                  + R"(", "gatewayEvents": [{"eventType":"130","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"student_virt_key.remote_id","value":"12345670"},{"label":"student_virt_key.virt_key","value":"128"}]},{"eventType":"129","eventTimestamp":"1700000000124","eventDataMessages":[{"label":"student_vote_string.remote_id","value":"01020304"},{"label":"student_vote_string.vote_string","value":"7"}]}]})");
    EXPECT_TRUE(clicker.remoteBatches().empty());
    EXPECT_EQ(toolbar.callCount("addAnswerEventIntoQueue"), 0);
    // The post was logged, with the token cut out.
    EXPECT_TRUE(log.anyContains(QStringLiteral("SendJsonMessage - {\"sessionId\": \"S-1\"")));
}

TEST_F(VoteUploader, PollBatchesGoAsRemoteEventsAndMultipleChoiceReachesTheToolbar)
{
    VoteHandler *handler = newHandler(accessToken);
    handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-2", true);
    handler->queueStationEvent(keyPress(1), 1);
    handler->queueStationEvent(keyPress(5, 0x04030201u), 1);
    handler->start();
    ASSERT_TRUE(toolbar.waitForCalls("addAnswerEventIntoQueue", 1, kWaitMs));

    ASSERT_EQ(clicker.remoteBatches().size(), 1u);
    const TestCloudRequest batch = clicker.remoteBatches().front();
    EXPECT_EQ(batch.target, TestCloudClicker::REMOTE_BATCH_POST);
    EXPECT_EQ(batch.header("Authorization"), "Bearer " + accessToken);
    EXPECT_EQ(q(batch.header("Client-Tag")), VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER);
    EXPECT_EQ(batch.header("Content-Type"), "application/json");
    EXPECT_EQ(batch.header("Content-Length"), std::to_string(batch.body.size()));
    const QJsonObject expected = QJsonDocument::fromJson(R"({"courseId":"C-1","meetingId":"M-1","activityId":"A-1",
        "attendanceId":"T-1","remoteEvents":[
        {"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-1","remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"12345670","value":"A"},
        {"eventTime":"2023-11-14T22:13:20.123Z","questionId":"Q-1","remoteEventType":"BUTTON_INPUT_EVENT","remoteIdentifier":"01020304","value":"E"}]})")
                                     .object();
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(batch.body, QJsonDocument(expected).toJson(QJsonDocument::Indented).toStdString());
    EXPECT_TRUE(clicker.uploads().empty());

    const TestToolbar::Call handOver = toolbar.callsTo("addAnswerEventIntoQueue").front();
    ASSERT_EQ(handOver.args.size(), 3);
    EXPECT_EQ(handOver.args.at(0).value<QJsonDocument>().object(), expected);
    EXPECT_EQ(handOver.args.at(1).toBool(), false); // not from the push channel
    EXPECT_EQ(handOver.args.at(2).toBool(), true);  // a local clicker vote

    // A numeric poll's batch is posted but not handed over.
    handler->queueStationEvent(voteString("3.5"), 2);
    handler->wakeQueue();
    ASSERT_TRUE(waitUntil([&] { return clicker.remoteBatches().size() == 2; }));
    ASSERT_TRUE(shutDown(handler));
    EXPECT_EQ(toolbar.callCount("addAnswerEventIntoQueue"), 1);
    EXPECT_EQ(bodyObject(clicker.remoteBatches().back()).value("remoteEvents").toArray().at(0).toObject().value("value"),
              QJsonValue(QStringLiteral("3.5")));
}

// A backlog beyond the wake threshold is taken at once and posted in parts of
// at most 2000; the shutdown that follows at once still lets both go out.
TEST_F(VoteUploader, BacklogGoesOutIn2000And500)
{
    VoteHandler *handler = newHandler(accessToken);
    for (int i = 0; i < 2500; ++i)
        handler->queueStationEvent(keyPress(1 + i % 5, kRemote, i), 0);
    handler->start();
    ASSERT_TRUE(shutDown(handler));

    const std::vector<TestCloudRequest> uploads = clicker.uploads();
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(bodyObject(uploads[0]).value("gatewayEvents").toArray().size(), 2000);
    EXPECT_EQ(bodyObject(uploads[1]).value("gatewayEvents").toArray().size(), 500);
    const std::vector<int64_t> stamps = uploadedTimestamps(uploads);
    ASSERT_EQ(stamps.size(), 2500u);
    for (int i = 0; i < 2500; ++i)
        ASSERT_EQ(stamps[size_t(i)], i);
}

// Events the reader thread queues while the uploader waits are all posted, in
// order, once the uploader is asked to stop; nothing waits for the interval.
TEST_F(VoteUploader, ShutdownPostsWhatTheReaderThreadQueued)
{
    VoteHandler *handler = newHandler(accessToken);
    handler->setWaitInterval(600.0); // only the stop wakes it
    handler->start();
    std::thread reader([handler] {
        for (int i = 0; i < 40; ++i)
            handler->queueStationEvent(voteString("B", kRemote + uint32_t(i), i), 0);
    });
    reader.join();
    ASSERT_TRUE(shutDown(handler));

    const std::vector<int64_t> stamps = uploadedTimestamps(clicker.uploads());
    ASSERT_EQ(stamps.size(), 40u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(stamps[size_t(i)], i);
}

// Quitting the application while an uploader still holds votes: they are
// sent before the application's event loop hands back, not lost with the
// process.
TEST_F(VoteUploader, QuittingTheApplicationSendsWhatIsHeld)
{
    VoteHandler *handler = newHandler(accessToken);
    handler->setWaitInterval(600.0); // only the quit wakes it
    handler->setQuitWait(kWaitMs);
    handler->start();
    for (int i = 0; i < 5; ++i)
        handler->queueStationEvent(voteString("C", kRemote + uint32_t(i), i), 0);
    QSignalSpy destroyed(handler, &QObject::destroyed);

    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();

    EXPECT_EQ(uploadedTimestamps(clicker.uploads()).size(), 5u); // sent before exec returned
    ASSERT_TRUE(destroyed.wait(kWaitMs));
}

// A batch whose three attempts fail is reported three times through the
// gateway's error callback and dropped; the next batch goes out normally.
TEST_F(VoteUploader, FailedBatchIsReportedThriceAndDropped)
{
    struct Case
    {
        const char *name;
        bool remoteEvents;
        std::string token;
        std::optional<TestCloudFault> fault;
        const char *errorPart; // after "<path> "
        size_t maxUploads;     // a timed-out post may still have been taken by the cloud
    };
    const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    const std::string unknownToken = "not-issued-by-the-cloud-0000";
    const Case cases[] = {
        {"server error", false, accessToken, TestCloudFault::withStatus(500), "401 ", 1},
        {"bearer refused", true, unknownToken, std::nullopt, "204 ", 1},
        {"time-out", false, accessToken, TestCloudFault::delayed(std::chrono::milliseconds(5000)),
         "701 Network connection timed out", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            QMutexLocker lock(&g_uploadErrorsMutex);
            g_uploadErrors.clear();
        }
        clicker.clear();
        const std::string route = c.remoteEvents ? TestCloudClicker::REMOTE_BATCH_POST : path;
        if (c.fault)
            cloud.setFault("POST", route, *c.fault);

        VoteHandler *handler = newHandler(c.token);
        handler->setRequestTimeout(300);
        handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", c.remoteEvents);
        handler->queueStationEvent(voteString("lost", kRemote, 1), 3);
        handler->start();
        ASSERT_TRUE(waitUntil([] { return uploadErrors().size() == 3; }));

        cloud.clearScripts("POST", route);
        if (c.remoteEvents)
            handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", false);
        handler->queueStationEvent(voteString("kept", kRemote, 2), 3);
        ASSERT_TRUE(shutDown(handler));

        // The dropped batch is not sent again after its three attempts.
        const std::vector<TestCloudRequest> uploads = clicker.uploads();
        ASSERT_FALSE(uploads.empty());
        EXPECT_EQ(uploadedTimestamps({uploads.back()}), std::vector<int64_t>{2});
        EXPECT_EQ(uploadedTimestamps(uploads).size(), uploads.size());
        EXPECT_LE(uploads.size(), c.maxUploads);
        const QStringList errors = uploadErrors();
        ASSERT_EQ(errors.size(), 3);
        for (const QString &error : errors) {
            EXPECT_TRUE(error.startsWith(q(path) + QLatin1Char(' ') + QLatin1String(c.errorPart))) << error.toStdString();
            EXPECT_FALSE(error.contains(q(c.token)));
        }
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("errMsg=")));
        EXPECT_FALSE(log.lines().join(QLatin1Char('\n')).contains(q(unknownToken)));
    }
}

} // namespace
