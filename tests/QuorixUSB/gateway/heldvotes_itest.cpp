// Clicker votes held through an outage survive the application: a quit keeps
// them in the working folder's file (owner-only, replaced whole), a later
// uploader of the same class session or the replay after the next sign-in
// sends them, once, and the file goes when the cloud has taken them.

#include "ClickerCloudRig.h"
#include "FileSizeLimit.h"
#include "JournalOnDisk.h"
#include "RemoteBatchVotes.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "VoteEvents.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/basesim/BaseSim.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace {

using namespace voteevents;
using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;
using testcloud::TestCloudRequest;

// The instructor signed in when the votes were held.
constexpr const char *kInstructor = "instructor-A";

// Set in the environment of a second copy of this test program, which then
// runs the uploader of another copy of the application on the same folder:
// "folder|server URL|session id|first timestamp|count".
constexpr const char *kOtherCopyEnv = "QX_HELD_VOTES_OTHER_COPY";
// How long the other copy waits for the cloud to take what it holds.
constexpr int kOtherCopyWaitMs = 4 * kWaitMs;
// Set in the environment of a copy of this test program that holds a class's
// remote-events votes until it is killed: "folder|server URL|bearer token".
constexpr const char *kKilledCopyEnv = "QX_HELD_VOTES_KILLED_COPY";
// Remote X answers, remote Y answers, X answers again: one second apart.
const uint32_t kRemoteX = 0x30000001u;
const uint32_t kRemoteY = 0x30000002u;

// Times an uploader asked for its signed-in instructor's token.
std::atomic<int> g_heldVotesTokenWanted{0};

void heldVotesRecordCredentials(int status)
{
    if (status == API_UPLOAD_TOKEN_WANTED)
        g_heldVotesTokenWanted.fetch_add(1);
}

class HeldVotes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.cloud.lastError();
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/held-clicker-votes");
    }

    // Whoever a case signed in is signed out: the next test's uploaders
    // start from nobody known.
    void TearDown() override
    {
        API_setAccessToken("");
        API_setHeldVotesFolder("", "");
    }

    VoteHandler *newHandler(const char *sessionId, bool allSessions)
    {
        auto *handler = new VoteHandler(2, sessionId, "other", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                                        rig.accessToken.c_str(), nullptr, "desktop", "tag", true, true);
        handler->keepHeldVotesIn(folder, kInstructor, allSessions);
        return handler;
    }

    static bool shutDown(VoteHandler *handler)
    {
        QSignalSpy destroyed(handler, &QObject::destroyed);
        handler->shutdown();
        return destroyed.wait(kWaitMs);
    }

    // The folder's vote files (the uploaders' locks beside them aside).
    QStringList files() const { return QDir(folder).entryList({QStringLiteral("*.json")}, QDir::Files); }

    // The votes the folder's files hold, by timestamp.
    std::vector<int64_t> stampsOnDisk() const { return ::stampsOnDisk(folder); }

    // The instructors the folder's files keep votes for, a file each.
    QByteArrayList instructorsOnDisk() const
    {
        QByteArrayList instructors;
        for (const JournalOnDisk &journal : journalsOnDisk(folder))
            instructors << journal.addresses.instructor;
        return instructors;
    }

    // Five votes of session "S-1" held through an outage, and the application
    // quit with them: they are on disk, owner-only, and nowhere else.
    void quitInAnOutage()
    {
        const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
        rig.cloud.setFault("POST", path, TestCloudFault::dropConnection());
        VoteHandler *handler = newHandler("S-1", false);
        handler->setRetryDelays(600000, 600000); // only the quit tries again
        handler->setQuitWait(300);
        for (int i = 0; i < 5; ++i)
            handler->queueStationEvent(voteString("C", kRemote + uint32_t(i), i), 0);
        handler->start();
        ASSERT_TRUE(waitUntil([&] { return handler->heldCount() == 5 && stampsOnDisk().size() == 5; }))
            << "the held votes are not on disk while the outage lasts";
        EXPECT_EQ(VoteHandler::heldInAllUploaders(), 5);
        QSignalSpy destroyed(handler, &QObject::destroyed);
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        ASSERT_TRUE(!destroyed.isEmpty() || destroyed.wait(kWaitMs));
        rig.cloud.clearScripts("POST", path);

        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("5 clicker votes not delivered before quitting; kept "
                                                               "for the next sign-in")));
        EXPECT_EQ(stampsOnDisk(), (std::vector<int64_t>{0, 1, 2, 3, 4}));
        // Owner-only: nobody else on the machine reads whose votes they are.
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                | QFileDevice::ExeOther;
        EXPECT_EQ(QFileInfo(folder).permissions() & others, QFileDevice::Permissions());
        for (const QString &name : files()) {
            const QFileDevice::Permissions mode = QFileInfo(folder + QLatin1Char('/') + name).permissions();
            EXPECT_EQ(mode & others, QFileDevice::Permissions()) << name.toStdString();
            EXPECT_TRUE(mode.testFlag(QFileDevice::ReadOwner) && mode.testFlag(QFileDevice::WriteOwner));
        }
        EXPECT_TRUE(rig.clicker.uploads().empty());
        EXPECT_EQ(VoteHandler::heldInAllUploaders(), 0);
    }

    // Another copy of the application, on the same folder: its uploader
    // holds `count` text-body votes from `firstStamp` on while the cloud
    // cannot take them, and ends once the cloud has.
    std::unique_ptr<QProcess> startOtherCopy(const char *sessionId, int firstStamp, int count)
    {
        auto copy = std::make_unique<QProcess>();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(kOtherCopyEnv),
                           QStringList{folder, QString::fromStdString(rig.serverUrl()), QString::fromLatin1(sessionId),
                                       QString::number(firstStamp), QString::number(count)}
                               .join(QLatin1Char('|')));
        copy->setProcessEnvironment(environment);
        copy->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        copy->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=HeldVotesOtherCopy.*")});
        EXPECT_TRUE(copy->waitForStarted(kWaitMs));
        return copy;
    }

    // `instructor` signs in as the main window has the gateway learn it: the
    // sign-in page signs whoever was signed in out, the sign-in names the
    // instructor and replays what waits for them, then the page's token
    // comes. The folder stays set while `keepFolder`.
    void signIn(const char *instructor, const std::string &token = {}, bool keepFolder = false)
    {
        API_setAccessToken("");
        API_setHeldVotesFolder(folder.toUtf8().constData(), instructor);
        API_replayHeldVotes(rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(), "desktop", "tag", instructor);
        if (!token.empty())
            API_setAccessToken(token.c_str());
        if (!keepFolder)
            API_setHeldVotesFolder("", "");
    }

    LogCapture log;
    ClickerCloudRig rig;
    QTemporaryDir dir;
    QString folder;
};

// A second copy of the application (one started while the first finishes an
// update, say) signs in while the first holds votes through an outage: it
// takes nothing of the live copy's file, and each vote reaches the cloud once,
// from the copy that held it.
TEST_F(HeldVotes, ASecondCopyTakesNothingOfALiveCopysFile)
{
    const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    rig.cloud.setFault("POST", path, TestCloudFault::dropConnection());
    std::unique_ptr<QProcess> first = startOtherCopy("S-2", 10, 3);
    ASSERT_TRUE(waitUntil([&] { return stampsOnDisk().size() == 3; })) << "the first copy holds nothing on disk";

    signIn(kInstructor);
    const auto adopted = [&] { return log.contains(QtInfoMsg, QStringLiteral("held before are sent again")); };
    ASSERT_TRUE(waitUntil([&] { return VoteHandler::liveUploaders() == 0 || adopted(); }));
    rig.cloud.clearScripts("POST", path);
    ASSERT_TRUE(first->waitForFinished(kOtherCopyWaitMs));
    EXPECT_EQ(first->exitCode(), 0);
    ASSERT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));

    EXPECT_FALSE(adopted()) << "the second copy took the live copy's votes";
    std::vector<int64_t> delivered = uploadedStamps(rig.clicker.uploads());
    std::sort(delivered.begin(), delivered.end());
    EXPECT_EQ(delivered, (std::vector<int64_t>{10, 11, 12}));
    EXPECT_TRUE(files().isEmpty()) << files().join(QLatin1Char(',')).toStdString();
}

// A copy killed mid-round, once the cloud took the first of the two batches
// it held and before the second was answered: the next run sends only what
// the cloud had not taken.
TEST_F(HeldVotes, AKillMidRoundSendsNoDeliveredBatchAgain)
{
    const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    const int held = VoteHandler::BATCH_LIMIT + 3;
    rig.cloud.setFault("POST", path, TestCloudFault::dropConnection());
    std::unique_ptr<QProcess> killed = startOtherCopy("S-1", 0, held);
    ASSERT_TRUE(waitUntil([&] { return stampsOnDisk().size() == size_t(held); }, kOtherCopyWaitMs));
    // The next round: the first batch is taken, the second never answered.
    rig.cloud.queueFault("POST", path, TestCloudFault{});
    rig.cloud.queueFault("POST", path, TestCloudFault::withStatus(503).after(std::chrono::milliseconds(kWaitMs)));
    const auto secondBatchPosted = [&] {
        for (const TestCloudRequest &request : rig.cloud.requests("POST", path)) {
            if (uploadedStamps({request}).size() == 3u)
                return true;
        }
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return rig.clicker.uploads().size() == 1u && secondBatchPosted(); }));
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(kWaitMs));
    rig.cloud.clearScripts("POST", path);

    VoteHandler *resumed = newHandler("S-1", false);
    resumed->start();
    ASSERT_TRUE(shutDown(resumed));
    std::vector<int64_t> delivered = uploadedStamps(rig.clicker.uploads());
    std::sort(delivered.begin(), delivered.end());
    std::vector<int64_t> expected(static_cast<size_t>(held));
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(delivered.size(), expected.size()) << "batches sent again after the kill";
    EXPECT_EQ(delivered, expected);
    EXPECT_TRUE(files().isEmpty());
}

// Votes held for one instructor go out only after that instructor's sign-in:
// another instructor signing in on the same computer sends none of them,
// under any token, and leaves them for their owner.
TEST_F(HeldVotes, HeldVotesGoOnlyUnderTheirInstructorsSignIn)
{
    const std::string path = TestCloudClicker::REMOTE_BATCH_POST;
    rig.cloud.setFault("POST", path, TestCloudFault::dropConnection());
    VoteHandler *handler = newHandler("S-1", false);
    handler->useServices(rig.services());
    handler->setRetryDelays(600000, 600000); // only the quit tries again
    handler->setQuitWait(300);
    handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", true);
    for (int i = 0; i < 3; ++i)
        handler->queueStationEvent(voteString("4", kRemote + uint32_t(i), i), 4);
    handler->start();
    ASSERT_TRUE(waitUntil([&] { return stampsOnDisk().size() == 3; }));
    QSignalSpy destroyed(handler, &QObject::destroyed);
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    ASSERT_TRUE(!destroyed.isEmpty() || destroyed.wait(kWaitMs));
    rig.cloud.clearScripts("POST", path);

    const std::string otherToken = rig.cloud.auth().issueBearerToken("instructor-B");
    signIn("instructor-B", otherToken);
    ASSERT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
    EXPECT_TRUE(rig.clicker.remoteBatches().empty()) << "another instructor's sign-in sent them";
    EXPECT_EQ(stampsOnDisk().size(), 3u);

    // Signed in, the page's token not handed on yet: the replay asks for it,
    // and sends once it comes.
    g_heldVotesTokenWanted = 0;
    API_registerUploadCredentialsCallback(&heldVotesRecordCredentials);
    signIn(kInstructor);
    ASSERT_TRUE(waitUntil([] { return g_heldVotesTokenWanted.load() > 0; })) << "the replay did not ask for a token";
    API_registerUploadCredentialsCallback(nullptr);
    EXPECT_TRUE(rig.clicker.remoteBatches().empty());
    API_setAccessToken(rig.accessToken.c_str());
    ASSERT_TRUE(waitUntil([&] { return rig.clicker.remoteBatches().size() == 1u && files().isEmpty(); }));
    ASSERT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
    const TestCloudRequest batch = rig.clicker.remoteBatches().front();
    EXPECT_EQ(
        QJsonDocument::fromJson(QByteArray::fromStdString(batch.body)).object().value("remoteEvents").toArray().size(),
        3);
    EXPECT_TRUE(batch.header("Authorization") == "Bearer " + rig.accessToken) << "sent under another token";
}

// A class of instructor A with a base whose clickers vote, the gateway driven
// as the main window drives it across sign-ins.
class HeldVotesOfAClass : public HeldVotes
{
protected:
    void SetUp() override
    {
        HeldVotes::SetUp();
        if (HasFatalFailure())
            return;
        base = std::make_unique<basesim::BaseSim>(basesim::BaseKind::Gen1Hid);
        base->install();
        API_init();
    }

    void TearDown() override
    {
        API_sessionStop();
        API_cleanup();
        base.reset();
        HeldVotes::TearDown();
        EXPECT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
    }

    // A signs in and starts a class with a multiple-choice poll.
    void startClass()
    {
        signIn(kInstructor, rig.accessToken, true);
        API_sessionStart(2, "S-1", "other", "CD", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                         rig.accessToken.c_str(), "12345670", "desktop", "tag", true, true);
        API_pollStart("C-1", "M-1", "A-1", "T-1", "Q-1", 1, "S-1", true);
    }

    std::string newTokenOfA() { return rig.cloud.auth().issueBearerToken(rig.cloud.auth().instructor().userId); }

    // The remotes of the votes the cloud took, in the order it took them.
    std::vector<std::string> deliveredRemotes() const
    {
        std::vector<std::string> remotes;
        for (const TestCloudRequest &batch : rig.clicker.remoteBatches()) {
            const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(batch.body)).object();
            for (const QJsonValue &e : body.value("remoteEvents").toArray())
                remotes.push_back(e.toObject().value("remoteIdentifier").toString().toStdString());
        }
        return remotes;
    }

    // The bearer of every post to the remote-events service, taken or not.
    std::vector<std::string> postedBearers() const
    {
        std::vector<std::string> bearers;
        for (const TestCloudRequest &post : rig.cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST))
            bearers.push_back(post.header("Authorization"));
        return bearers;
    }

    const basesim::RemoteId studentA{0x01, 0x02, 0x03};
    const basesim::RemoteId studentB{0x0A, 0x0B, 0x0C};
    std::unique_ptr<basesim::BaseSim> base;
};

// A's class ends while the cloud is away and A signs out; B signs in on the
// same computer: nothing of A's is posted under B's token, nor under none,
// and the uploader leaves A's votes in its file as A's and ends. A's next
// sign-in sends them, once, under A's new token.
TEST_F(HeldVotesOfAClass, AnotherInstructorsSignInSendsNothingOfAnEndedClass)
{
    const std::string path = TestCloudClicker::REMOTE_BATCH_POST;
    startClass();
    rig.cloud.setFault("POST", path, TestCloudFault::dropConnection());
    ASSERT_TRUE(base->vote(studentA, "B"));
    ASSERT_TRUE(base->vote(studentB, "C"));
    ASSERT_TRUE(waitUntil([&] { return stampsOnDisk().size() == 2; })) << "the votes are not on disk in the outage";
    API_pollStop();
    API_sessionStop();

    // The class's end tries its votes once at once, still under A's token:
    // the cloud stays away until B has signed in.
    signIn("instructor-B", rig.cloud.auth().issueBearerToken("instructor-B"), true);
    ASSERT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; })) << "A's uploader did not end";
    rig.cloud.clearScripts("POST", path);
    EXPECT_TRUE(rig.clicker.remoteBatches().empty()) << "A's votes went under B's token";
    for (const std::string &bearer : postedBearers())
        EXPECT_EQ(bearer, "Bearer " + rig.accessToken);
    EXPECT_EQ(stampsOnDisk().size(), 2u);
    EXPECT_EQ(instructorsOnDisk(), QByteArrayList{kInstructor});
    EXPECT_TRUE(
        log.contains(QtInfoMsg, QStringLiteral("2 clicker votes kept for their own instructor's next sign-in")));

    const std::string renewed = newTokenOfA();
    signIn(kInstructor, renewed, true);
    ASSERT_TRUE(waitUntil([&] { return deliveredRemotes().size() >= 2 && files().isEmpty(); }));
    ASSERT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
    EXPECT_EQ(deliveredRemotes(), (std::vector<std::string>{studentA.hex(), studentB.hex()}));
    for (const TestCloudRequest &batch : rig.clicker.remoteBatches())
        EXPECT_EQ(batch.header("Authorization"), "Bearer " + renewed);
}

// A class runs on through sign-ins: while nobody is signed in, or another
// instructor is, its votes wait on disk and nothing is posted; A's renewed
// token lets it go on, under that token, in the order the votes were cast.
TEST_F(HeldVotesOfAClass, ARunningClassGoesOnUnderItsInstructorsRenewedToken)
{
    startClass();
    ASSERT_TRUE(base->vote(studentA, "A"));
    ASSERT_TRUE(waitUntil([&] { return deliveredRemotes().size() == 1; }));
    std::vector<std::string> cast{studentA.hex()};
    std::vector<std::string> tokensOfA{"Bearer " + rig.accessToken};
    const struct
    {
        const char *name;
        std::function<void()> signedOut;
    } cases[] = {
        {"nobody signed in", [] { API_setAccessToken(""); }},
        {"another instructor signed in",
         [&] { signIn("instructor-B", rig.cloud.auth().issueBearerToken("instructor-B"), true); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.signedOut();
        const basesim::RemoteId &voter = cast.size() % 2 ? studentB : studentA;
        ASSERT_TRUE(base->vote(voter, "C"));
        cast.push_back(voter.hex());
        ASSERT_TRUE(waitUntil([&] { return stampsOnDisk().size() == 1; })) << "the vote is not on disk";
        EXPECT_EQ(deliveredRemotes().size(), cast.size() - 1);
        EXPECT_EQ(instructorsOnDisk(), QByteArrayList{kInstructor});

        const std::string renewed = newTokenOfA();
        tokensOfA.push_back("Bearer " + renewed);
        signIn(kInstructor, renewed, true);
        ASSERT_TRUE(waitUntil([&] { return deliveredRemotes().size() == cast.size() && files().isEmpty(); }));
        EXPECT_EQ(rig.clicker.remoteBatches().back().header("Authorization"), tokensOfA.back());
    }
    EXPECT_EQ(deliveredRemotes(), cast);
    for (const std::string &bearer : postedBearers())
        EXPECT_NE(std::find(tokensOfA.begin(), tokensOfA.end(), bearer), tokensOfA.end()) << "posted with " << bearer;
}

// A file written before files named their instructor is nobody's known: no
// sign-in sends it, and it stays.
TEST_F(HeldVotes, AFileThatNamesNoInstructorIsSentForNobody)
{
    VoteHandlerJournal::Addresses addresses{QByteArray::fromStdString(rig.serverUrl()),
                                            QByteArray::fromStdString(rig.remoteServiceUrl()), QByteArray()};
    VoteHandlerHeldEvents batch;
    batch.context.sessionId = "S-1";
    batch.context.sessionOther = "other";
    batch.context.sessionType = 2;
    batch.events.push_back(VoteHandlerQueueNode{voteString("C", kRemote, 7), 0});
    QJsonObject root = QJsonDocument::fromJson(VoteHandlerJournal::encode(addresses, {batch})).object();
    root.remove(QStringLiteral("instructor"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile old(folder + QStringLiteral("/held-0000-old.json"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QJsonDocument(root).toJson(QJsonDocument::Compact));
    old.close();
    ASSERT_EQ(stampsOnDisk(), std::vector<int64_t>{7}) << "no longer readable";

    signIn(kInstructor);
    ASSERT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
    EXPECT_TRUE(rig.clicker.uploads().empty());
    EXPECT_EQ(stampsOnDisk(), std::vector<int64_t>{7});
}

// The uploader of another copy of the application, run by the second-copy
// cases above in a process of its own.
TEST(HeldVotesOtherCopy, HoldsItsVotesUntilTheCloudTakesThem)
{
    const QStringList spec = qEnvironmentVariable(kOtherCopyEnv).split(QLatin1Char('|'));
    if (spec.size() != 5)
        GTEST_SKIP() << "runs only as another copy, started by HeldVotes";
    const QByteArray server = spec.at(1).toUtf8();
    const QByteArray remote = server + TestCloudClicker::REMOTE_BATCH_POST;
    const QByteArray sessionId = spec.at(2).toUtf8();
    const int firstStamp = spec.at(3).toInt();
    const int count = spec.at(4).toInt();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    clsDeploymentSettings::setValues({{clsDeploymentSettings::KEY_CLICKER_UPLOAD_TOKEN,
                                       QString::fromLatin1(TestCloudClicker::DEFAULT_UPLOAD_TOKEN)}});
    auto *handler = new VoteHandler(2, sessionId.constData(), "other", server.constData(), remote.constData(), "",
                                    nullptr, "desktop", "tag", true, true);
    handler->keepHeldVotesIn(spec.at(0), QString::fromLatin1(kInstructor), false);
    handler->setRetryDelays(100, 200);
    for (int i = 0; i < count; ++i)
        handler->queueStationEvent(voteString("C", kRemote + uint32_t(i), firstStamp + i), 0);
    handler->start();
    EXPECT_TRUE(waitUntil([&] { return handler->heldCount() == count; }, kOtherCopyWaitMs));
    EXPECT_TRUE(waitUntil([&] { return handler->heldCount() == 0; }, kOtherCopyWaitMs));
    QSignalSpy destroyed(handler, &QObject::destroyed);
    handler->shutdown();
    EXPECT_TRUE(destroyed.wait(kWaitMs));
    clsDeploymentSettings::clear();
}

// A class's uploader in a copy of the application that is killed: the cloud
// refuses its batch, then remote X's first answer alone, then takes Y's and
// X's second (the script is the cloud's, in the case below).
TEST(HeldVotesKilledCopy, HoldsAClassUntilItIsKilled)
{
    const QStringList spec = qEnvironmentVariable(kKilledCopyEnv).split(QLatin1Char('|'));
    if (spec.size() != 3)
        GTEST_SKIP() << "runs only as a copy to be killed, started by HeldVotes";
    const QByteArray server = spec.at(1).toUtf8();
    const QByteArray remote = server + TestCloudClicker::REMOTE_BATCH_POST;
    const QByteArray token = spec.at(2).toUtf8();
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QuorixVariables variables;
    clsVellConnectionManager core(&variables);
    auto *handler = new VoteHandler(2, "S-1", "other", server.constData(), remote.constData(), token.constData(),
                                    nullptr, "desktop", "tag", true, true);
    handler->useServices(quorixApplicationUploaderServices(&core));
    handler->keepHeldVotesIn(spec.at(0), QString::fromLatin1(kInstructor), false);
    handler->setRetryDelays(600000, 600000); // nothing is tried again before the kill
    handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", true);
    const uint32_t remotes[] = {kRemoteX, kRemoteY, kRemoteX};
    for (int i = 0; i < 3; ++i)
        handler->queueStationEvent(voteString("42", remotes[i], kTime + i * 1000), 4);
    handler->start();
    waitUntil([] { return false; }, kOtherCopyWaitMs); // the kill ends it
}

// After the quit, the next run sends them once: the uploader of the class
// session resumed, or the replay after sign-in; an uploader of another class
// session leaves them alone.
TEST_F(HeldVotes, QuitInAnOutageKeepsThemForTheNextRun)
{
    const struct
    {
        const char *name;
        std::function<void()> nextRun;
    } cases[] = {
        {"the class session resumed",
         [&] {
             VoteHandler *other = newHandler("S-2", false);
             other->start();
             ASSERT_TRUE(shutDown(other));
             EXPECT_EQ(stampsOnDisk().size(), 5u) << "another session's uploader took them";
             VoteHandler *resumed = newHandler("S-1", false);
             resumed->start();
             ASSERT_TRUE(shutDown(resumed));
         }},
        {"the replay after sign-in",
         [&] {
             API_setHeldVotesFolder(folder.toUtf8().constData(), kInstructor);
             API_replayHeldVotes(rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(), "desktop", "tag",
                                 kInstructor);
             API_setHeldVotesFolder("", "");
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rig.clicker.clear();
        quitInAnOutage();
        if (HasFatalFailure())
            return;
        c.nextRun();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([&] { return uploadedStamps(rig.clicker.uploads()).size() >= 5 && files().isEmpty(); }));
        EXPECT_EQ(uploadedStamps(rig.clicker.uploads()), (std::vector<int64_t>{0, 1, 2, 3, 4}));
        const QJsonObject body =
            QJsonDocument::fromJson(QByteArray::fromStdString(rig.clicker.uploads().front().body)).object();
        EXPECT_EQ(body.value("sessionId").toString(), QStringLiteral("S-1"));
        EXPECT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
    }
}

// An uploader that starts while another of the same process holds votes
// through an outage takes nothing of that one's file, so each vote reaches
// the cloud once: the replay after sign-in leaves the running class's
// uploader its votes, and hands what it took up of a class that is resumed
// to that class's uploader, which sends them with its own.
TEST_F(HeldVotes, AnUploaderStartedBesideALiveOneTakesNothingOfItsFile)
{
    const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    // The replay after sign-in; true once it took up the five votes the quit
    // left, and only those.
    const auto replay = [&] {
        const auto adopted = [&] { return log.lines().filter(QStringLiteral("held before are sent again")); };
        const qsizetype before = adopted().size();
        API_setHeldVotesFolder(folder.toUtf8().constData(), kInstructor);
        API_replayHeldVotes(rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(), "desktop", "tag", kInstructor);
        API_setHeldVotesFolder("", "");
        return waitUntil([&] { return adopted().size() > before; })
               && adopted().constLast().contains(QStringLiteral("VoteHandler: 5 clicker votes held before"));
    };
    // A session uploader holding `count` votes from `firstStamp` on disk.
    const auto holding = [&](const char *sessionId, int firstStamp, int count) {
        VoteHandler *handler = newHandler(sessionId, false);
        handler->setRetryDelays(100, 200);
        for (int i = 0; i < count; ++i)
            handler->queueStationEvent(voteString("D", kRemote + 100u + uint32_t(i), firstStamp + i), 0);
        handler->start();
        EXPECT_TRUE(waitUntil([&] { return handler->heldCount() == count && stampsOnDisk().size() == 5u + count; }))
            << "the live uploader's votes are not on disk";
        return handler;
    };
    const struct
    {
        const char *name;
        // Starts the live one, then the one beside it; the session uploader
        // started, for the shutdown.
        std::function<VoteHandler *()> startBoth;
        std::vector<int64_t> delivered;
    } cases[] = {
        {"the replay after sign-in beside the class's uploader",
         [&] {
             VoteHandler *live = holding("S-2", 10, 3);
             EXPECT_TRUE(replay()) << "the replay did not take just the file the quit left";
             return live;
         },
         {0, 1, 2, 3, 4, 10, 11, 12}},
        {"the resumed class's uploader beside the replay",
         [&] {
             EXPECT_TRUE(replay()) << "the replay did not take just the file the quit left";
             EXPECT_TRUE(waitUntil([&] { return files().size() == 1; }));
             VoteHandler *resumed = newHandler("S-1", false);
             resumed->setRetryDelays(100, 200);
             resumed->queueStationEvent(voteString("E", kRemote + 200u, 20), 0);
             resumed->start();
             EXPECT_TRUE(waitUntil([&] { return resumed->heldCount() == 6 && stampsOnDisk().size() == 6; }))
                 << "the replay kept the resumed class's votes";
             return resumed;
         },
         {0, 1, 2, 3, 4, 20}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        rig.clicker.clear();
        quitInAnOutage();
        if (HasFatalFailure())
            return;
        rig.cloud.setFault("POST", path, TestCloudFault::dropConnection());
        VoteHandler *session = c.startBoth();
        rig.cloud.clearScripts("POST", path);
        ASSERT_TRUE(waitUntil([&] { return session->heldCount() == 0 && VoteHandler::heldInAllUploaders() == 0; }));
        ASSERT_TRUE(shutDown(session));
        ASSERT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
        std::vector<int64_t> delivered = uploadedStamps(rig.clicker.uploads());
        std::sort(delivered.begin(), delivered.end());
        EXPECT_EQ(delivered, c.delivered);
        EXPECT_TRUE(waitUntil([&] { return files().isEmpty(); })) << files().join(QLatin1Char(',')).toStdString();
    }
}

// Once the cloud takes what an outage held, the file goes; an uploader that
// never held anything through an outage writes none.
TEST_F(HeldVotes, TheFileGoesOnceTheCloudHasTakenThem)
{
    const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    VoteHandler *handler = newHandler("S-1", false);
    handler->setRetryDelays(50, 200);
    handler->queueStationEvent(voteString("A", kRemote, 0), 0);
    handler->start();
    ASSERT_TRUE(waitUntil([&] { return uploadedStamps(rig.clicker.uploads()).size() == 1; }));
    // A post that waited past a second for its answer writes the file; the
    // answer removes it.
    EXPECT_TRUE(waitUntil([&] { return files().isEmpty(); }));

    rig.cloud.setFault("POST", path, TestCloudFault::dropConnection());
    for (int i = 1; i < 4; ++i)
        handler->queueStationEvent(voteString("B", kRemote + uint32_t(i), i), 0);
    handler->wakeQueue();
    ASSERT_TRUE(waitUntil([&] { return stampsOnDisk().size() == 3; }));
    handler->queueStationEvent(voteString("C", kRemote + 4u, 4), 0); // joins the file while the outage lasts
    handler->wakeQueue();
    ASSERT_TRUE(waitUntil([&] { return stampsOnDisk().size() == 4; }));
    rig.cloud.clearScripts("POST", path);
    ASSERT_TRUE(waitUntil([&] { return uploadedStamps(rig.clicker.uploads()).size() == 5; }));
    EXPECT_TRUE(waitUntil([&] { return files().isEmpty(); }));
    ASSERT_TRUE(shutDown(handler));
    EXPECT_EQ(uploadedStamps(rig.clicker.uploads()), (std::vector<int64_t>{0, 1, 2, 3, 4}));
}

// A file that is not one (cut off, another program's) is set aside aloud,
// its bytes kept under a name nobody adopts, and what else waits is still
// sent.
TEST_F(HeldVotes, AnUnreadableFileIsDroppedAndTheRestSent)
{
    quitInAnOutage();
    if (HasFatalFailure())
        return;
    QFile bad(folder + QStringLiteral("/held-0000-bad.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    const QByteArray cutOff("{\"version\":1,\"serverURL\":\"x\",\"batches\":[{\"ev");
    bad.write(cutOff);
    bad.close();
    VoteHandler *resumed = newHandler("S-1", false);
    resumed->start();
    ASSERT_TRUE(shutDown(resumed));
    EXPECT_EQ(uploadedStamps(rig.clicker.uploads()), (std::vector<int64_t>{0, 1, 2, 3, 4}));
    ASSERT_EQ(files().size(), 1) << files().join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(files().constFirst().startsWith(QLatin1String("unreadable-")));
    QFile aside(folder + QLatin1Char('/') + files().constFirst());
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), cutOff);
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("a held clicker votes' file could not be read; kept as")));
    // Set aside once: a later uploader leaves it where it is.
    VoteHandler *later = newHandler("S-1", false);
    later->start();
    ASSERT_TRUE(shutDown(later));
    EXPECT_EQ(files().size(), 1);
}

// The disk fills during an outage: 50 votes are on disk, 100 more cannot be
// written (the write is cut part way), then 10 more come with room again.
// Quit, and sign in with the cloud back: all 160 arrive, none set aside.
TEST_F(HeldVotes, AFullDiskCostsNoHeldVote)
{
    const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    rig.cloud.setFault("POST", path, TestCloudFault::dropConnection());
    VoteHandler *handler = newHandler("S-1", false);
    handler->setRetryDelays(600000, 600000); // only the quit tries again
    handler->setQuitWait(300);
    handler->setWaitInterval(3600); // each set of votes is taken in one go, when woken
    int cast = 0;
    const auto castVotes = [&](int count) {
        for (int i = 0; i < count; ++i, ++cast)
            handler->queueStationEvent(voteString("C", kRemote + uint32_t(cast), cast), 0);
        handler->wakeQueue();
    };
    castVotes(50);
    handler->start();
    ASSERT_TRUE(waitUntil([&] { return handler->heldCount() == 50 && stampsOnDisk().size() == 50; }));
    const QStringList held = QDir(folder).entryList({QStringLiteral("held-*.json")}, QDir::Files);
    ASSERT_EQ(held.size(), 1);
    {
        FileSizeLimit full(rlim_t(QFileInfo(folder + QLatin1Char('/') + held.front()).size() + 40));
        ASSERT_TRUE(full.set());
        castVotes(100);
        ASSERT_TRUE(waitUntil([&] {
            return handler->heldCount() == 150
                   && log.count(QStringLiteral("the held clicker votes were not written")) > 0;
        }));
        // Read while the disk is still full: once there is room, the votes
        // kept in memory are written at the next change.
        std::vector<int64_t> firstFifty(50);
        std::iota(firstFifty.begin(), firstFifty.end(), 0);
        EXPECT_EQ(stampsOnDisk(), firstFifty) << "what was on disk before the disk filled";
    }

    castVotes(10);
    ASSERT_TRUE(waitUntil([&] { return handler->heldCount() == 160; }));
    QSignalSpy destroyed(handler, &QObject::destroyed);
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    ASSERT_TRUE(!destroyed.isEmpty() || destroyed.wait(kWaitMs));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("160 clicker votes not delivered before quitting; kept "
                                                           "for the next sign-in")));

    rig.cloud.clearScripts("POST", path);
    signIn(kInstructor);
    ASSERT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
    std::vector<int64_t> delivered = uploadedStamps(rig.clicker.uploads());
    std::sort(delivered.begin(), delivered.end());
    std::vector<int64_t> all(160);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(delivered, all) << delivered.size() << " of 160 delivered";
    EXPECT_TRUE(files().isEmpty()) << files().join(QLatin1Char(',')).toStdString();
}

// Remote X answers, Y answers, X answers again. The cloud refuses the batch,
// then X's first answer alone, then takes Y's and X's second; the copy is
// killed then. The next run never posts X's first answer: the cloud keeps
// each student's last.
TEST_F(HeldVotes, AnAnswerReplacedBeforeAKillIsNeverPostedAfterIt)
{
    const std::string path = TestCloudClicker::REMOTE_BATCH_POST;
    rig.clicker.setAnswerScript([](std::size_t post) { return post < 2; });
    auto killed = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(
        QString::fromLatin1(kKilledCopyEnv),
        QStringList{folder, QString::fromStdString(rig.serverUrl()), QString::fromStdString(rig.accessToken)}.join(
            QLatin1Char('|')));
    killed->setProcessEnvironment(environment);
    killed->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    killed->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=HeldVotesKilledCopy.*")});
    ASSERT_TRUE(killed->waitForStarted(kWaitMs));

    const CastVote firstOfX{remoteText(kRemoteX), ClickerUploadBody::eventTimeText(kTime).toStdString()};
    const CastVote lastOfX{remoteText(kRemoteX), ClickerUploadBody::eventTimeText(kTime + 2000).toStdString()};
    const auto taken = [&](const CastVote &vote) {
        const std::vector<CastVote> votes = votesTaken(rig.clicker.remoteBatches());
        return std::find(votes.begin(), votes.end(), vote) != votes.end();
    };
    // X's second answer taken, and the file past it: only what the cloud
    // has not taken is on disk.
    ASSERT_TRUE(waitUntil(
        [&] {
            const std::vector<int64_t> onDisk = stampsOnDisk();
            return taken(lastOfX)
                   && std::all_of(onDisk.begin(), onDisk.end(), [](int64_t stamp) { return stamp == kTime; });
        },
        kOtherCopyWaitMs));
    killed->kill();
    ASSERT_TRUE(killed->waitForFinished(kWaitMs));
    ASSERT_FALSE(taken(firstOfX));
    rig.clicker.setAnswerScript({});
    const size_t postsBefore = rig.cloud.requests("POST", path).size();

    VoteHandler *resumed = newHandler("S-1", false);
    resumed->useServices(rig.services());
    resumed->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", true);
    resumed->start();
    ASSERT_TRUE(shutDown(resumed));
    const std::vector<TestCloudRequest> posts = rig.cloud.requests("POST", path);
    for (size_t i = postsBefore; i < posts.size(); ++i) {
        const std::vector<CastVote> carried = votesTaken({posts[i]});
        EXPECT_FALSE(std::count(carried.begin(), carried.end(), firstOfX)) << "X's first answer posted after the kill";
    }
    CastVote lastKept{};
    for (const CastVote &vote : votesTaken(rig.clicker.remoteBatches())) {
        if (vote.remote == firstOfX.remote)
            lastKept = vote;
    }
    EXPECT_EQ(lastKept, lastOfX) << "the cloud keeps an older answer of X";
    EXPECT_TRUE(files().isEmpty()) << files().join(QLatin1Char(',')).toStdString();
}

} // namespace
