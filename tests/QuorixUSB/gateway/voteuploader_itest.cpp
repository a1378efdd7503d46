// The vote uploader against the loopback cloud: what reaches the two clicker
// services on the wire, how queued events are batched, that a shutdown still
// posts what is held, how failed posts are reported and held through an
// outage (or dropped when refused), and which batches reach the toolbar as
// local clicker votes. No secret reaches the log.

#include "AtNextRound.h"
#include "ClickerCloudRig.h"
#include "JournalOnDisk.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "QuorixUSB/gateway/VoteRefusalSplit.h"
#include "VoteEvents.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudJson.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTimer>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <numeric>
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

void clearUploadErrors()
{
    QMutexLocker lock(&g_uploadErrorsMutex);
    g_uploadErrors.clear();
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
        // The toolbar runs the class the tests' questions belong to.
        toolbar.setResult(QStringLiteral("meetingId"), QStringLiteral("M-1"));
        accessToken = rig.accessToken;
        clearUploadErrors();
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
        auto *handler = new VoteHandler(2, "S-1", "other", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                                        token.c_str(), nullptr, "desktop", "tag", true, true);
        handler->useServices(rig.services());
        return handler;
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
        EXPECT_FALSE(all.contains(QString::fromLatin1(testcloud::TestCloudClicker::DEFAULT_UPLOAD_TOKEN)))
            << "upload token logged";
        EXPECT_FALSE(all.contains(q(accessToken))) << "access token logged";
        EXPECT_FALSE(all.contains(QLatin1String("Bearer"))) << "authorization logged";
    }

    LogCapture log;
    ClickerCloudRig rig;
    TestCloud &cloud = rig.cloud;
    TestCloudClicker &clicker = rig.clicker;
    RecordingToolbarWidget &toolbar = rig.toolbar;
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
    EXPECT_EQ(
        upload.body,
        std::string(R"({"sessionId": "S-1", "sessionOther": "other", "sessionType": "2", "authToken": ")")
            + TestCloudClicker::DEFAULT_UPLOAD_TOKEN
            + R"(", "gatewayEvents": [{"eventType":"130","eventTimestamp":"1700000000123","eventDataMessages":[{"label":"student_virt_key.remote_id","value":"12345670"},{"label":"student_virt_key.virt_key","value":"128"}]},{"eventType":"129","eventTimestamp":"1700000000124","eventDataMessages":[{"label":"student_vote_string.remote_id","value":"01020304"},{"label":"student_vote_string.vote_string","value":"7"}]}]})");
    EXPECT_TRUE(clicker.remoteBatches().empty());
    EXPECT_EQ(toolbar.callCount("addAnswerEventIntoQueue"), 0);
    // The post was logged by its counts: no line pairs a remote with its
    // answer, at any level.
    EXPECT_TRUE(log.anyContains(QStringLiteral("SendJsonMessage - 2 events, ")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("01020304"))) << "a vote's remote logged";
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

    const RecordingToolbarSink::Call handOver = toolbar.callsTo("addAnswerEventIntoQueue").front();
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
    EXPECT_EQ(
        bodyObject(clicker.remoteBatches().back()).value("remoteEvents").toArray().at(0).toObject().value("value"),
        QJsonValue(QStringLiteral("3.5")));
}

// A stopped class's uploader still retrying its held votes hands them to no
// toolbar once the next class runs: they count in their own class only.
TEST_F(VoteUploader, HeldVotesOfAStoppedClassNeverCountInTheNextClass)
{
    const std::string route = TestCloudClicker::REMOTE_BATCH_POST;
    cloud.setFault("POST", route, TestCloudFault::withStatus(500));
    VoteHandler *handler = newHandler(accessToken);
    handler->setRetryDelays(50, 200);
    handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", true);
    handler->queueStationEvent(keyPress(1), 1);
    handler->start();
    ASSERT_TRUE(waitUntil([] { return uploadErrors().size() >= 3; }));

    // The class ends and the next one starts on the same toolbar before the
    // cloud takes the held batch.
    toolbar.setResult(QStringLiteral("meetingId"), QStringLiteral("M-2"));
    cloud.clearScripts("POST", route);
    ASSERT_TRUE(waitUntil([&] { return clicker.remoteBatches().size() == 1; }));
    EXPECT_EQ(bodyObject(clicker.remoteBatches().front()).value("meetingId"), QJsonValue(QStringLiteral("M-1")));

    // The next class's own votes still reach it.
    handler->setQuestionInfo("C-1", "M-2", "A-2", "T-2", "Q-2", {}, "S-1", true);
    handler->queueStationEvent(keyPress(2, 0x04030201u), 1);
    handler->wakeQueue();
    ASSERT_TRUE(toolbar.waitForCalls("addAnswerEventIntoQueue", 1, kWaitMs));
    ASSERT_TRUE(shutDown(handler));
    const QList<RecordingToolbarSink::Call> handOvers = toolbar.callsTo("addAnswerEventIntoQueue");
    ASSERT_EQ(handOvers.size(), 1);
    EXPECT_EQ(handOvers.front().args.at(0).value<QJsonDocument>().object().value("meetingId"),
              QJsonValue(QStringLiteral("M-2")));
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

// A vote the station hands to an uploader whose thread has ended (the
// object not deleted yet) is not freed unnoticed with it: it is reported
// lost, in the log and to the error callback, and counted.
TEST_F(VoteUploader, AVoteQueuedAfterTheUploaderEndedIsReportedLost)
{
    VoteHandler *handler = newHandler(accessToken);
    handler->queueStationEvent(voteString("A", kRemote, 1), 0);
    handler->start();
    QSignalSpy destroyed(handler, &QObject::destroyed);
    handler->shutdown();
    // Its thread has ended; the deferred delete waits for this thread's events.
    ASSERT_TRUE(handler->wait(kWaitMs));
    const int lostBefore = VoteHandler::lostAfterEndInAllUploaders();
    handler->queueStationEvent(voteString("B", kRemote + 1, 2), 0);
    EXPECT_EQ(VoteHandler::lostAfterEndInAllUploaders(), lostBefore + 1);
    EXPECT_EQ(handler->queuedCount(), 0);
    const QString text =
        QStringLiteral("VoteHandler: a clicker vote came after its uploader had ended; lost (%1 so far)")
            .arg(lostBefore + 1);
    EXPECT_TRUE(log.lines().join(QLatin1Char('\n')).contains(text))
        << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(uploadErrors().contains(text));
    ASSERT_TRUE(destroyed.wait(kWaitMs));
    EXPECT_EQ(uploadedTimestamps(clicker.uploads()), std::vector<int64_t>{1});
    EXPECT_EQ(VoteHandler::undeliveredInAllUploaders(), 0);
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

// After three failed attempts a batch the cloud could not take is held and
// sent again, with the events queued behind it, once the cloud is back.
// Every failed attempt reaches the gateway's error callback.
TEST_F(VoteUploader, FailedBatchIsHeld)
{
    struct Case
    {
        const char *name;
        bool remoteEvents;
        std::string token;
        std::optional<TestCloudFault> fault;
        const char *errorPart; // after "<path> "
        std::vector<int64_t> delivered;
        bool lateCopies; // a timed-out post may still have been taken by the cloud
        int requestTimeoutMs;
    };
    // Only the time-out row bounds requests tightly: a loaded machine must not
    // turn the other rows' scripted answers into time-outs.
    const int answered = 30000;
    const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    // clang-format off
    const Case cases[] = {
        {"server error", false, accessToken, TestCloudFault::withStatus(500), "500 ", {1, 2}, false, answered},
        {"time-out", false, accessToken, TestCloudFault::delayed(std::chrono::milliseconds(5000)),
         "701 Network connection timed out", {1, 2}, true, 300},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearUploadErrors();
        clicker.clear();
        const std::string route = c.remoteEvents ? TestCloudClicker::REMOTE_BATCH_POST : path;
        if (c.fault)
            cloud.setFault("POST", route, *c.fault);

        VoteHandler *handler = newHandler(c.token);
        handler->setRequestTimeout(c.requestTimeoutMs);
        handler->setRetryDelays(50, 200);
        handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", c.remoteEvents);
        handler->queueStationEvent(voteString("first", kRemote, 1), 3);
        handler->start();
        ASSERT_TRUE(waitUntil([] { return uploadErrors().size() >= 3; }));

        if (c.remoteEvents)
            handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", false);
        handler->queueStationEvent(voteString("second", kRemote, 2), 3);
        handler->wakeQueue();
        const bool held = c.delivered.size() == 2;
        if (held) { // a later round fails too, and the batch is still kept
            ASSERT_TRUE(waitUntil([] { return uploadErrors().size() >= 6; }));
        }
        cloud.clearScripts("POST", route);
        ASSERT_TRUE(shutDown(handler));

        const std::vector<TestCloudRequest> uploads = clicker.uploads();
        int deliveries = 0;
        for (const TestCloudRequest &upload : uploads) {
            const std::vector<int64_t> stamps = uploadedTimestamps({upload});
            if (stamps == c.delivered)
                ++deliveries;
            else
                EXPECT_TRUE(c.lateCopies && stamps == std::vector<int64_t>{1}) << "sent again: " << upload.body;
        }
        if (c.lateCopies) // timed-out rounds after the second vote joined carry both
            EXPECT_GE(deliveries, 1);
        else
            EXPECT_EQ(deliveries, 1);
        QStringList errors = uploadErrors();
        const qsizetype droppedReports =
            errors.removeIf([](const QString &error) { return error.contains(QLatin1String("only it is dropped")); });
        EXPECT_EQ(droppedReports, held ? 0 : 1);
        if (held)
            EXPECT_EQ(errors.size() % 3, 0) << "every attempt of every round is reported";
        else
            EXPECT_EQ(errors.size(), 3);
        for (const QString &error : errors) {
            EXPECT_TRUE(error.startsWith(q(path) + QLatin1Char(' ') + QLatin1String(c.errorPart)))
                << error.toStdString();
            EXPECT_FALSE(error.contains(q(c.token)));
        }
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("errMsg=")));
    }
}

// The remote identifiers of the remote batches' events, in arrival order.
std::vector<std::string> remoteBatchRemotes(const std::vector<TestCloudRequest> &batches)
{
    std::vector<std::string> remotes;
    for (const TestCloudRequest &batch : batches) {
        for (const QJsonValue &e : bodyObject(batch).value("remoteEvents").toArray())
            remotes.push_back(e.toObject().value("remoteIdentifier").toString().toStdString());
    }
    return remotes;
}

QMutex g_credentialsMutex;
std::vector<int> g_credentialReports;

void recordCredentials(int status)
{
    QMutexLocker lock(&g_credentialsMutex);
    g_credentialReports.push_back(status);
}

std::vector<int> credentialReports()
{
    QMutexLocker lock(&g_credentialsMutex);
    return g_credentialReports;
}

// Refused credentials (the token revoked or forbidden mid-poll) hold the
// votes; the token the application publishes next is sent at once, and every
// vote reaches the cloud once. The application hears of the refusal and of
// the delivery after it.
TEST_F(VoteUploader, RefusedCredentialsHoldTheVotesForTheNextToken)
{
    const std::string route = TestCloudClicker::REMOTE_BATCH_POST;
    struct Case
    {
        const char *name;
        int status;
        std::function<void(const std::string &oldToken)> refuse;
    };
    const Case cases[] = {
        {"token revoked", 401, [&](const std::string &oldToken) { cloud.auth().revokeBearerToken(oldToken); }},
        {"token forbidden", 403,
         [&](const std::string &) { cloud.setFault("POST", route, TestCloudFault::withStatus(403)); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearUploadErrors();
        clicker.clear();
        {
            QMutexLocker lock(&g_credentialsMutex);
            g_credentialReports.clear();
        }
        API_registerUploadCredentialsCallback(&recordCredentials);
        const std::string oldToken = cloud.auth().issueBearerToken(cloud.auth().instructor().userId);
        auto published =
            std::make_shared<VoteHandler::AccessToken>(VoteHandlerCredentials{QByteArray::fromStdString(oldToken), {}});
        VoteHandler *handler = newHandler(oldToken);
        handler->followAccessToken(published);
        handler->setRetryDelays(600000, 600000); // only a new token tries again
        handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", true);
        handler->start();
        std::vector<std::string> cast;
        const auto castVotes = [&](int count) {
            for (int i = 0; i < count; ++i) {
                const uint32_t remote = 0x10000000u + uint32_t(cast.size());
                handler->queueStationEvent(keyPress(1, remote, kTime + int64_t(cast.size())), 1);
                cast.push_back(ClickerUploadBody::remoteIdentifierText(remote).toStdString());
            }
        };

        castVotes(3);
        ASSERT_TRUE(waitUntil([&] { return remoteBatchRemotes(clicker.remoteBatches()).size() == 3; }));
        c.refuse(oldToken);
        castVotes(4);
        ASSERT_TRUE(waitUntil([&] { return !credentialReports().empty(); }));
        EXPECT_EQ(credentialReports().front(), c.status);
        EXPECT_EQ(handler->heldCount(), 4);
        castVotes(2); // behind the held ones

        cloud.clearScripts("POST", route);
        const std::string newToken = cloud.auth().issueBearerToken(cloud.auth().instructor().userId);
        published->publish(VoteHandlerCredentials{QByteArray::fromStdString(newToken), {}});
        ASSERT_TRUE(waitUntil([&] { return remoteBatchRemotes(clicker.remoteBatches()).size() == cast.size(); }));
        ASSERT_TRUE(shutDown(handler));
        API_registerUploadCredentialsCallback(nullptr);

        const std::vector<TestCloudRequest> batches = clicker.remoteBatches();
        EXPECT_EQ(remoteBatchRemotes(batches), cast);
        EXPECT_EQ(batches.back().header("Authorization"), "Bearer " + newToken);
        const std::vector<int> reports = credentialReports();
        EXPECT_EQ(reports.back(), 0);
        EXPECT_EQ(std::count(reports.begin(), reports.end(), 0), 1);
        EXPECT_EQ(toolbar.callCount("addAnswerEventIntoQueue"), int(batches.size()));
        // Each refusal names the address posted to and the cloud's status.
        for (const QString &error : uploadErrors())
            EXPECT_TRUE(error.startsWith(q(route) + QLatin1Char(' ') + QString::number(c.status) + QLatin1Char(' ')))
                << error.toStdString();
        const QString all = (log.lines() + uploadErrors()).join(QLatin1Char('\n'));
        EXPECT_FALSE(all.contains(q(oldToken)));
        EXPECT_FALSE(all.contains(q(newToken)));
        toolbar.clearCalls();
    }
}

// The cloud refuses any batch that carries a vote of some remotes: the
// uploader splits it, the first half resolved before the second goes, and
// keeps only those votes aside, aloud and without their answers; every other
// vote reaches the cloud once, in the order it was cast, and finding each
// refused one costs at most two posts per halving level of the batch. None
// is dropped: once the class ends they are set aside, and told.
TEST_F(VoteUploader, OnlyVotesRefusedAloneAreKeptBackAndTheRestArriveInOrder)
{
    const struct
    {
        const char *name;
        int votes;
        std::vector<int> refused; // places in the batch
    } cases[] = {
        {"four votes, the first and the third refused", 4, {0, 2}},
        {"2000 votes, one refused", 2000, {1234}},
        {"2000 votes, one refused in each half", 2000, {10, 1500}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearUploadErrors();
        clicker.clear();
        cloud.clearRequests();
        const qsizetype logBefore = log.lines().size();
        VoteHandler *handler = newHandler(accessToken);
        handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", true);
        handler->setRefusedKeptAfterStop(100);
        std::vector<std::string> refused;
        std::vector<std::string> expected;
        for (int i = 0; i < c.votes; ++i) {
            const uint32_t remote = 0x20000000u + uint32_t(i);
            const std::string remoteText = ClickerUploadBody::remoteIdentifierText(remote).toStdString();
            handler->queueStationEvent(voteString("42", remote, kTime + i), 4);
            const bool refuse = std::find(c.refused.begin(), c.refused.end(), i) != c.refused.end();
            (refuse ? refused : expected).push_back(remoteText);
        }
        clicker.setRefusedRemotes(refused);
        handler->start();
        ASSERT_TRUE(waitUntil([&] { return remoteBatchRemotes(clicker.remoteBatches()).size() == expected.size(); }));
        const size_t posts = cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST).size();
        ASSERT_TRUE(shutDown(handler));
        clicker.setRefusedRemotes({});

        EXPECT_EQ(remoteBatchRemotes(clicker.remoteBatches()), expected);
        int levels = 0;
        while ((1 << levels) < c.votes)
            ++levels;
        EXPECT_LE(posts, size_t(1 + 2 * levels * int(refused.size())));
        std::cout << "[ posts    ] " << c.name << ": " << posts << std::endl;

        const QStringList lines = log.lines().mid(logBefore);
        EXPECT_TRUE(lines.filter(QStringLiteral("only it is dropped")).isEmpty());
        const QString setAside =
            QStringLiteral("the cloud refused %1 clicker votes until their class had ended").arg(refused.size());
        EXPECT_EQ(lines.filter(setAside).size(), 1);
        EXPECT_EQ(uploadErrors().filter(setAside).size(), 1);
        EXPECT_TRUE(lines.filter(QStringLiteral("the cloud took none")).isEmpty())
            << "a batch was taken as refused whole";
        for (const std::string &remote : refused)
            EXPECT_TRUE(lines.filter(q(remote)).isEmpty()) << "a refused vote's remote logged";
    }
}

// A batch the cloud refuses whole (an activity closed elsewhere, a refusal of
// everything) is never taken for its votes' fault: it is held on disk with a
// back-off of its own, each round after its first costs a probe, and the
// next activity's votes, behind it, still arrive. Refused for long, it is set
// aside in a file of its own, aloud, and never deleted.
TEST_F(VoteUploader, ABatchRefusedWholeIsHeldOnDiskWhileTheNextActivityGoesOn)
{
    const struct
    {
        const char *name;
        qint64 setAsideAfterMs;
    } cases[] = {
        {"until the cloud takes it", 10 * 60 * 1000},
        {"set aside once refused for long", 0},
    };
    const auto postsOf = [&](const QString &activity) {
        int posts = 0;
        for (const TestCloudRequest &request : cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST))
            posts += bodyObject(request).value("activityId").toString() == activity ? 1 : 0;
        return posts;
    };
    // Each round's first post carries the whole batch; the rounds it refused.
    const auto refusedRounds = [&](std::size_t votes) {
        int rounds = 0;
        for (const TestCloudRequest &request : cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST))
            rounds += request.replyStatus != 200 && remoteBatchRemotes({request}).size() == votes ? 1 : 0;
        return rounds;
    };
    // The cloud takes the batch again from the first post of a round, never
    // part way through one's probe.
    AtNextRound atNextRound(cloud);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString folder = dir.path() + QStringLiteral("/held-clicker-votes");
        const auto votesIn = [&](const QString &pattern) { return int(votesOnDisk(folder, pattern).size()); };
        clicker.clear();
        cloud.clearRequests();
        clicker.setRefusedActivity("A-closed");
        VoteHandler *handler = newHandler(accessToken);
        handler->keepHeldVotesIn(folder, QStringLiteral("instructor-A"), false);
        handler->setRetryDelays(50, 200);
        handler->setRefusedSetAsideAfter(c.setAsideAfterMs);
        handler->setQuestionInfo("C-1", "M-1", "A-closed", "T-1", "Q-1", {}, "S-1", true);
        std::vector<std::string> closed;
        for (int i = 0; i < 64; ++i) {
            const uint32_t remote = 0x30000000u + uint32_t(i);
            handler->queueStationEvent(voteString("7", remote, kTime + i), 4);
            closed.push_back(ClickerUploadBody::remoteIdentifierText(remote).toStdString());
        }
        handler->start();
        ASSERT_TRUE(waitUntil([&] { return postsOf(QStringLiteral("A-closed")) >= 1; }));
        handler->setQuestionInfo("C-1", "M-1", "A-2", "T-1", "Q-2", {}, "S-1", true);
        std::vector<std::string> later;
        for (int i = 0; i < 5; ++i) {
            const uint32_t remote = 0x40000000u + uint32_t(i);
            handler->queueStationEvent(voteString("8", remote, kTime + 100 + i), 4);
            later.push_back(ClickerUploadBody::remoteIdentifierText(remote).toStdString());
        }
        handler->wakeQueue();
        ASSERT_TRUE(waitUntil([&] { return remoteBatchRemotes(clicker.remoteBatches()) == later; }));
        if (c.setAsideAfterMs > 0) {
            ASSERT_TRUE(waitUntil([&] { return votesIn(QStringLiteral("held-*.json")) == 64; }))
                << "the refused batch is not on disk";
            // Two rounds at least; 4xx answers are not tried again.
            ASSERT_TRUE(waitUntil([&] { return refusedRounds(closed.size()) >= 2; }));
            atNextRound.run(closed.size(), [&] { clicker.setRefusedActivity(""); });
            ASSERT_TRUE(waitUntil([&] { return remoteBatchRemotes(clicker.remoteBatches()).size() == 69u; }));
            std::vector<std::string> all = later;
            all.insert(all.end(), closed.begin(), closed.end());
            EXPECT_EQ(remoteBatchRemotes(clicker.remoteBatches()), all);
            // The first round splits all 64 (2n - 1 posts); each later one of
            // the unchanged batch costs its own post and a probe of two posts
            // a halving level; the last is taken whole.
            const int rounds = refusedRounds(closed.size());
            const int probe = 1 + VoteRefusalSplit::PROBE_POSTS_PER_LEVEL * 6;
            EXPECT_LE(postsOf(QStringLiteral("A-closed")), (2 * 64 - 1) + (rounds - 1) * probe + 1);
            // Told once, not at each round that found it as before.
            EXPECT_EQ(log.lines().filter(QStringLiteral("the cloud took none of 64")).size(), 1);
            ASSERT_TRUE(shutDown(handler));
            EXPECT_EQ(votesIn(QStringLiteral("*.json")), 0);
        } else {
            ASSERT_TRUE(shutDown(handler));
            clicker.setRefusedActivity("");
            EXPECT_EQ(votesIn(QStringLiteral("refused-*.json")), 64);
            EXPECT_EQ(votesIn(QStringLiteral("held-*.json")), 0);
            EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("the cloud has refused 64 clicker votes since")));
            EXPECT_EQ(remoteBatchRemotes(clicker.remoteBatches()), later);
        }
        EXPECT_TRUE(log.lines().filter(QStringLiteral("only it is dropped")).isEmpty());
    }
}

// Votes cast before, during and after an outage reach the cloud once each, in
// the order they were cast; the uploader backs off with a doubling delay.
TEST_F(VoteUploader, OutageLosesNoVote)
{
    const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    struct Case
    {
        const char *name;
        std::function<void()> begin;
        std::function<void()> end;
    };
    const uint16_t port = cloud.port();
    const uint16_t tlsPort = cloud.tlsPort();
    const Case cases[] = {
        {"connections dropped", [&] { cloud.setFault("POST", path, TestCloudFault::dropConnection()); },
         [&] { cloud.clearScripts("POST", path); }},
        {"connections refused", [&] { cloud.stop(); },
         [&] { ASSERT_TRUE(cloud.start(port, tlsPort)) << cloud.lastError(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        clearUploadErrors();
        clicker.clear();
        const int logStart = int(log.lines().size());
        VoteHandler *handler = newHandler(accessToken);
        handler->setWaitInterval(0.02);
        handler->setRequestTimeout(kWaitMs);
        handler->setRetryDelays(50, 200);
        handler->start();
        int64_t cast = 0;
        const auto castVotes = [&](int count) {
            for (int i = 0; i < count; ++i, ++cast)
                handler->queueStationEvent(voteString("A", kRemote + uint32_t(cast), cast), 0);
        };

        castVotes(10);
        ASSERT_TRUE(waitUntil([&] { return uploadedTimestamps(clicker.uploads()).size() == 10; }));
        c.begin();
        castVotes(10);
        ASSERT_TRUE(waitUntil([] { return uploadErrors().size() >= 3; }));
        castVotes(10); // behind the held batch
        ASSERT_TRUE(waitUntil([] { return uploadErrors().size() >= 15; }));
        c.end();
        castVotes(10);
        ASSERT_TRUE(shutDown(handler));

        std::vector<int64_t> expected(40);
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(uploadedTimestamps(clicker.uploads()), expected);

        // Each round of three failed attempts is followed by a pause that
        // doubles up to its bound; the callback heard every attempt.
        std::vector<int> pauses;
        const QStringList lines = log.lines().mid(logStart);
        const QRegularExpression pauseLine(QStringLiteral("clicker votes held, next try in (\\d+) ms"));
        for (const QString &line : lines) {
            const QRegularExpressionMatch match = pauseLine.match(line);
            if (match.hasMatch())
                pauses.push_back(match.captured(1).toInt());
        }
        ASSERT_GE(pauses.size(), 5u);
        for (size_t i = 0; i < pauses.size(); ++i)
            EXPECT_EQ(pauses[i], std::min(50 << std::min<size_t>(i, 8), 200)) << "pause " << i;
        const QStringList errors = uploadErrors();
        EXPECT_EQ(size_t(errors.size()), 3 * pauses.size());
        for (const QString &error : errors)
            EXPECT_TRUE(error.startsWith(q(path) + QLatin1Char(' '))) << error.toStdString();
    }
}

// Past its bound the uploader lets the oldest votes go, and says so in the log
// and through the error callback; the newest are delivered.
TEST_F(VoteUploader, HeldVotesBeyondTheBoundDropTheOldestAloud)
{
    const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    cloud.setFault("POST", path, TestCloudFault::dropConnection());
    VoteHandler *handler = newHandler(accessToken);
    handler->setRetryDelays(50, 200);
    handler->setMaxHeldEvents(10);
    for (int i = 0; i < 25; ++i)
        handler->queueStationEvent(voteString("A", kRemote + uint32_t(i), i), 0);
    handler->start();
    ASSERT_TRUE(waitUntil([] { return uploadErrors().size() >= 4; }));
    EXPECT_EQ(handler->heldCount(), 10);
    cloud.clearScripts("POST", path);
    ASSERT_TRUE(shutDown(handler));

    std::vector<int64_t> expected(10);
    std::iota(expected.begin(), expected.end(), 15);
    EXPECT_EQ(uploadedTimestamps(clicker.uploads()), expected);
    const QString dropped = QStringLiteral("15 clicker votes dropped, more than 10 held");
    EXPECT_TRUE(log.contains(QtWarningMsg, dropped));
    EXPECT_EQ(uploadErrors().filter(dropped).size(), 1);
}

// Quitting while votes are held gives them one last round: delivered when the
// cloud is back, else reported lost; the quit does not wait out a pause, and
// no attempt of that round outlasts the quit's wait.
TEST_F(VoteUploader, QuittingWithHeldVotes)
{
    const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    const struct
    {
        const char *name;
        std::optional<TestCloudFault> atQuit; // the cloud during the quit's round
        int quitWaitMs;
        bool delivered;
        int errors; // heard by the error callback, the lost report included
    } cases[] = {
        {"cloud back", std::nullopt, kWaitMs, true, 3},
        {"cloud still away", TestCloudFault::dropConnection(), kWaitMs, false, 7},
        // The one attempt the quit leaves time for never hears back.
        {"cloud takes the batch and never answers", TestCloudFault::stalledBody(), 300, false, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        clearUploadErrors();
        clicker.clear();
        cloud.setFault("POST", path, TestCloudFault::dropConnection());
        VoteHandler *handler = newHandler(accessToken);
        handler->setRetryDelays(600000, 600000);  // only the quit tries again
        handler->setRequestTimeout(10 * kWaitMs); // only the quit's wait cuts an attempt short
        handler->setQuitWait(c.quitWaitMs);
        for (int i = 0; i < 5; ++i)
            handler->queueStationEvent(voteString("C", kRemote + uint32_t(i), i), 0);
        handler->start();
        ASSERT_TRUE(waitUntil([&] { return handler->heldCount() == 5 && uploadErrors().size() == 3; }));
        cloud.clearScripts("POST", path);
        if (c.atQuit)
            cloud.setFault("POST", path, *c.atQuit);
        QSignalSpy destroyed(handler, &QObject::destroyed);

        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        // The quit waited for the uploader's thread, so the cloud has recorded
        // whatever it took; the deletion may already have happened.
        ASSERT_TRUE(!destroyed.isEmpty() || destroyed.wait(kWaitMs));

        const QString lost = QStringLiteral("VoteHandler: 5 clicker votes not delivered before quitting");
        const QStringList errors = uploadErrors();
        EXPECT_EQ(errors.size(), c.errors) << errors.join(QLatin1Char('\n')).toStdString();
        if (c.delivered) {
            EXPECT_EQ(uploadedTimestamps(clicker.uploads()), (std::vector<int64_t>{0, 1, 2, 3, 4}));
            EXPECT_FALSE(errors.contains(lost));
        } else {
            if (c.atQuit->kind == TestCloudFault::Kind::DropConnection) {
                EXPECT_TRUE(clicker.uploads().empty());
            }
            EXPECT_EQ(errors.value(errors.size() - 1), lost);
            EXPECT_TRUE(log.contains(QtCriticalMsg, lost));
        }
        cloud.clearScripts("POST", path);
    }
}

// What the quit prompt counts: every vote not yet delivered, those of the
// post in flight and those the station queued while it waits included.
TEST_F(VoteUploader, TheQuitCountsEveryVoteNotYetDelivered)
{
    const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    cloud.setFault("POST", path, TestCloudFault::withStatus(503).after(std::chrono::milliseconds(20 * kWaitMs)));
    VoteHandler *handler = newHandler(accessToken);
    handler->setRequestTimeout(20 * kWaitMs); // only the quit cuts the post short
    handler->setQuitWait(300);
    for (int i = 0; i < 3; ++i)
        handler->queueStationEvent(voteString("C", kRemote + uint32_t(i), i), 0);
    handler->start();
    ASSERT_TRUE(waitUntil([&] { return cloud.requests("POST", path).size() == 1u; }));
    for (int i = 3; i < 5; ++i)
        handler->queueStationEvent(voteString("D", kRemote + uint32_t(i), i), 0);
    EXPECT_EQ(API_heldVoteCount(), 5);

    QSignalSpy destroyed(handler, &QObject::destroyed);
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    ASSERT_TRUE(!destroyed.isEmpty() || destroyed.wait(kWaitMs));
    cloud.clearScripts("POST", path);
    EXPECT_TRUE(
        log.contains(QtCriticalMsg, QStringLiteral("VoteHandler: 5 clicker votes not delivered before quitting")));
    EXPECT_EQ(API_heldVoteCount(), 0);
}

} // namespace
