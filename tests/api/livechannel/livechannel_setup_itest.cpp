// A live channel the cloud will not set up (no key and cluster, an
// authorisation refused or unusable, a subscription refused): the toolbar
// counts from fetched tallies meanwhile, the set-up is tried again on a new
// connection after a growing pause, and the instructor is told when the
// refusals go on, and told again once the channel is up. A set-up refused
// for the instructor's token is the ended sign-in's: it waits for a new one.
#include "config/clsLiveChannelSettings.h"
#include "support/LiveChannelRig.h"
#include "support/LogCapture.h"
#include "support/testcloud/TestCloudActivities.h"
#include "util/clsWebLoginAccessToken.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QHostAddress>
#include <QSignalSpy>
#include <QTcpServer>

#include <atomic>
#include <memory>

namespace {

using testcloud::TestCloudFault;
using testcloud::TestCloudPusher;
using testcloud::TestCloudReply;
using namespace std::chrono_literals;

// The live-channel error flag as the toolbar last had it: set, cleared, or
// never touched.
QString lastPusherErrorCall(RecordingToolbarWidget &toolbar)
{
    QString last;
    for (const RecordingToolbarSink::Call &call : toolbar.calls()) {
        if (call.name == QLatin1String("setPusherError") || call.name == QLatin1String("clearPusherError"))
            last = call.name;
    }
    return last;
}

bool anEmptyAuthWasSent(const LiveChannelRig &rig)
{
    for (const std::string &frame : rig.pusher.framesReceived()) {
        if (frame.find("\"pusher:subscribe\"") != std::string::npos && frame.find("\"auth\":\"\"") != std::string::npos)
            return true;
    }
    return false;
}

// The pauses the thread announced after each refusal, in order.
QList<int> announcedPauses(const LogCapture &log)
{
    static const QRegularExpression pause(QStringLiteral("next attempt in (\\d+) ms"));
    QList<int> pauses;
    for (const QString &line : log.lines()) {
        const QRegularExpressionMatch match = pause.match(line);
        if (match.hasMatch())
            pauses << match.captured(1).toInt();
    }
    return pauses;
}

// A fault's condition that holds for the second request only.
std::function<bool()> onlyTheSecond()
{
    auto seen = std::make_shared<std::atomic_int>(0);
    return [seen] { return seen->fetch_add(1) == 1; };
}

// A case of a table: what the cloud does to the set-up.
struct SetUpCase
{
    const char *name;
    std::function<void(LiveChannelRig &)> script;
};

TEST(LiveChannelSetup, ARefusedSetUpIsMadeAgainOnANewConnectionAndTheToolbarFetchesMeanwhile)
{
    const SetUpCase cases[] = {
        {"the course channel's authorisation refused",
         [](LiveChannelRig &rig) {
             rig.base.cloud.queueFault("POST", TestCloudPusher::MEETING_AUTH_PATH, TestCloudFault::withStatus(503));
         }},
        {"its auth a number",
         [](LiveChannelRig &rig) {
             rig.base.cloud.queueReply("POST", TestCloudPusher::MEETING_AUTH_PATH,
                                       TestCloudReply::json(200, R"({"auth":42})"));
         }},
        {"its auth empty",
         [](LiveChannelRig &rig) {
             rig.base.cloud.queueReply("POST", TestCloudPusher::MEETING_AUTH_PATH,
                                       TestCloudReply::json(200, R"({"auth":""})"));
         }},
        {"its body not JSON",
         [](LiveChannelRig &rig) {
             rig.base.cloud.queueReply("POST", TestCloudPusher::MEETING_AUTH_PATH, TestCloudReply::text(200, "a=b"));
         }},
        {"an auth the live channel refuses",
         [](LiveChannelRig &rig) {
             rig.base.cloud.queueReply("POST", TestCloudPusher::MEETING_AUTH_PATH,
                                       TestCloudReply::json(200, R"({"auth":"key:forged"})"));
         }},
        {"the instructor's channel's authorisation refused",
         [](LiveChannelRig &rig) {
             rig.base.cloud.setFault("POST", TestCloudPusher::MEETING_AUTH_PATH,
                                     TestCloudFault::withStatus(503).whileTrue(onlyTheSecond()));
         }},
        {"the key and cluster refused, with no defaults to fall back on",
         [](LiveChannelRig &rig) {
             rig.base.mainWindow.pusherKey.clear();
             rig.base.mainWindow.pusherCluster.clear();
             rig.base.cloud.queueFault("GET", TestCloudPusher::CLUSTER_PATH, TestCloudFault::withStatus(500));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LiveChannelRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        c.script(rig);
        LogCapture log;

        rig.classInfo->handleConnectPusher(false, false, QString());
        ASSERT_TRUE(LiveChannelRig::waitUntil([&] {
            return rig.isSubscribed(rig.courseChannel()) && rig.isSubscribed(rig.userChannel())
                   && lastPusherErrorCall(rig.toolbar()) == QLatin1String("clearPusherError");
        }));
        EXPECT_GE(rig.toolbar().callCount(QStringLiteral("setPusherError")), 1)
            << "the toolbar did not fetch while the channel was down";
        EXPECT_EQ(announcedPauses(log), QList<int>{100});
        EXPECT_FALSE(anEmptyAuthWasSent(rig));
        const bool refusedBeforeConnecting = QString::fromLatin1(c.name).startsWith(QLatin1String("the key"));
        EXPECT_EQ(rig.pusher.connectionsTaken(), refusedBeforeConnecting ? 1u : 2u);
    }
}

TEST(LiveChannelSetup, RefusalsInARowWaitLongerEachTimeAndTellTheInstructorOnceUntilTheChannelIsUp)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    // Asked on the cloud's thread, which runs until the rig goes after this body's locals.
    const auto refusing = std::make_shared<std::atomic_bool>(true);
    rig.base.cloud.setFault("POST", TestCloudPusher::MEETING_AUTH_PATH,
                            TestCloudFault::withStatus(503).whileTrue([refusing] { return refusing->load(); }));
    QSignalSpy told(rig.classInfo.get(), &clsVellClassInfo::on_liveChannelDown);
    LogCapture log;

    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return announcedPauses(log).size() >= 5; }));
    *refusing = false;
    ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return told.size() == 2; }));
    EXPECT_TRUE(rig.isSubscribed(rig.courseChannel()));
    EXPECT_EQ(announcedPauses(log).mid(0, 5), (QList<int>{100, 200, 400, 400, 400}));
    EXPECT_TRUE(told.at(0).at(0).toBool()) << "down, told once";
    EXPECT_FALSE(told.at(1).at(0).toBool()) << "up again";
    // The notice came with the third refusal in a row.
    int refusalsBeforeNotice = 0;
    for (const QString &line : log.lines()) {
        if (line.contains(QLatin1String("the instructor is told")))
            break;
        refusalsBeforeNotice += line.contains(QLatin1String("next attempt in")) ? 1 : 0;
    }
    EXPECT_EQ(refusalsBeforeNotice, clsVellClassInfo::SETUP_FAILURES_BEFORE_NOTICE);
}

// A set-up refused for the instructor's token (401) would be refused again
// with it: nothing is sent until the instructor signs in again, the toolbar
// fetches meanwhile, and the channel tells no notice of its own (the ended
// sign-in is the class's to tell); the new token sets it up.
TEST(LiveChannelSetup, ASetUpRefusedForTheTokenWaitsForANewSignInAndTellsNothing)
{
    const SetUpCase cases[] = {
        {"the token revoked: the key and cluster and the course channel refused",
         [](LiveChannelRig &rig) { rig.base.cloud.auth().revokeBearerToken(rig.base.bearerToken.toStdString()); }},
        {"the token revoked, with no key and cluster to fall back on",
         [](LiveChannelRig &rig) {
             rig.base.mainWindow.pusherKey.clear();
             rig.base.mainWindow.pusherCluster.clear();
             rig.base.cloud.auth().revokeBearerToken(rig.base.bearerToken.toStdString());
         }},
        {"the instructor's channel's authorisation refused for the token",
         [](LiveChannelRig &rig) {
             rig.base.cloud.setFault("POST", TestCloudPusher::MEETING_AUTH_PATH,
                                     TestCloudFault::withStatus(401).whileTrue(onlyTheSecond()));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LiveChannelRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        c.script(rig);
        QSignalSpy told(rig.classInfo.get(), &clsVellClassInfo::on_liveChannelDown);
        LogCapture log;
        const auto refused = [&](const char *method, const char *path) {
            std::size_t n = 0;
            for (const auto &r : rig.base.cloud.requests(method, path))
                n += r.replyStatus == 401;
            return n;
        };
        // The set-up's requests (key and cluster, authorisations) sent with token.
        const auto sentWith = [&](const QString &token) {
            std::size_t n = 0;
            for (const auto &path : {TestCloudPusher::CLUSTER_PATH, TestCloudPusher::MEETING_AUTH_PATH}) {
                for (const auto &r :
                     rig.base.cloud.requests(path == TestCloudPusher::CLUSTER_PATH ? "GET" : "POST", path))
                    n += r.header("Authorization") == "Bearer " + token.toStdString();
            }
            return n;
        };

        rig.classInfo->handleConnectPusher(false, false, QString());
        ASSERT_TRUE(LiveChannelRig::waitUntil(
            [&] { return log.count(QStringLiteral("the live channel waits for a new sign-in")) == 1; }));
        EXPECT_EQ(lastPusherErrorCall(rig.toolbar()), QLatin1String("setPusherError"))
            << "the toolbar stopped fetching";
        const std::size_t sentBefore = sentWith(rig.base.bearerToken);
        const std::size_t connectionsBefore = rig.pusher.connectionsTaken();
        EXPECT_LE(refused("GET", TestCloudPusher::CLUSTER_PATH), 1u);
        EXPECT_LE(refused("POST", TestCloudPusher::MEETING_AUTH_PATH), 1u);

        // The instructor signs in again.
        const QString newToken =
            QString::fromStdString(rig.base.cloud.auth().issueBearerToken(rig.base.userId.toStdString()));
        rig.base.mainWindow.m_webLoginAccessToken = newToken;
        clsWebLoginAccessToken::publish(newToken);
        ASSERT_TRUE(LiveChannelRig::waitUntil([&] {
            return rig.isSubscribed(rig.courseChannel()) && rig.isSubscribed(rig.userChannel())
                   && lastPusherErrorCall(rig.toolbar()) == QLatin1String("clearPusherError");
        }));
        EXPECT_EQ(sentWith(rig.base.bearerToken), sentBefore) << "sent again under the refused token";
        EXPECT_GE(sentWith(newToken), 2u) << "the set-up did not take the new token";
        EXPECT_EQ(rig.pusher.connectionsTaken(), connectionsBefore + 1);
        EXPECT_TRUE(announcedPauses(log).isEmpty()) << "counted as a refused set-up";
        EXPECT_TRUE(told.isEmpty()) << "the ended sign-in was told by the live channel";
        rig.endLiveChannel();
    }
}

// The channel's authorisation refused for the instructor's token while the
// cloud goes on taking that token elsewhere: a tally of the running poll, or
// a sign-in again that hands back the same token. The refusal was the
// channel's own: it is tried again at the back-off with that token, and the
// class's live events come back; refused three times, the instructor is told.
TEST(LiveChannelSetup, AChannelRefusedForATokenTheCloudTakesElsewhereComesBackWithThatToken)
{
    const struct
    {
        const char *name;
        int refusals;
        bool tallyRuns;
        QList<int> pauses;
        QList<bool> told; // the live channel's notices: down, then up again
    } cases[] = {
        {"a tally passes with the token", 1, true, {100}, {false}},
        {"the first three refused while tallies pass", 3, true, {100, 200, 400}, {true, false}},
        {"a sign-in again hands back the same token", 1, false, {100}, {false}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        LiveChannelRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        const auto seen = std::make_shared<std::atomic_int>(0);
        const int refusals = c.refusals;
        rig.base.cloud.setFault(
            "POST", TestCloudPusher::MEETING_AUTH_PATH,
            TestCloudFault::withStatus(401).whileTrue([seen, refusals] { return seen->fetch_add(1) < refusals; }));
        clsVellCourseSession *session = rig.base.createSession(false, false);
        if (c.tallyRuns) {
            // A poll whose answers keep coming: a tally fetch at every pass.
            testcloud::TestCloudActivities::Activity activity;
            activity.activityType = "POLL";
            activity.courseId = rig.base.courseId.toStdString();
            testcloud::TestCloudActivities::Question question;
            question.activityId = rig.base.activities.addActivity(activity);
            question.answerType = "SINGLE_ANSWER";
            const std::string questionId = rig.base.activities.addQuestion(question);
            rig.toolbar().setResult(QStringLiteral("getAnswerEventCount"), 1);
            session->setVoteCollectionPassInterval(50);
            session->handlePollStartedOnPusherEvent(QString(), QString::fromStdString(question.activityId), 1, 1,
                                                    QString::fromStdString(questionId));
        }
        QSignalSpy told(rig.classInfo.get(), &clsVellClassInfo::on_liveChannelDown);
        LogCapture log;

        rig.classInfo->handleConnectPusher(false, false, QString());
        ASSERT_TRUE(LiveChannelRig::waitUntil(
            [&] { return log.count(QStringLiteral("the live channel waits for a new sign-in")) >= 1; }));
        if (!c.tallyRuns) {
            EXPECT_EQ(rig.pusher.connectionsTaken(), 1u);
            // The page's look-up of its sign-in answered with the class's token.
            session->reportTakenForToken(rig.base.bearerToken);
        }
        // Set up once, on the connection after the refused ones.
        ASSERT_TRUE(rig.waitForChannels(1)) << "the live channel stayed down while the cloud took its token";
        EXPECT_EQ(rig.pusher.connectionsTaken(), std::size_t(c.refusals) + 1);
        ASSERT_TRUE(rig.passMarker()) << "no live event reached the toolbar";
        for (const auto &r : rig.base.cloud.requests("POST", TestCloudPusher::MEETING_AUTH_PATH))
            EXPECT_EQ(r.header("Authorization"), "Bearer " + rig.base.bearerToken.toStdString());
        EXPECT_EQ(log.count(QStringLiteral("the live channel waits for a new sign-in")), c.refusals);
        EXPECT_EQ(announcedPauses(log), c.pauses);
        QList<bool> notices;
        for (const QList<QVariant> &notice : told)
            notices << notice.at(0).toBool();
        EXPECT_EQ(notices, c.told);
        if (c.tallyRuns)
            session->onHandleStopPolling();
        rig.endLiveChannel();
    }
}

// A live channel whose port nothing listens on is told as a refused set-up
// is: the pauses grow, the instructor is told once, after the same count,
// and told again once the channel is up.
TEST(LiveChannelSetup, AChannelWhosePortCannotBeReachedIsToldAsARefusedSetUpIs)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
        closedPort = probe.serverPort();
    }
    clsLiveChannelSettings::Values values;
    values.domain = QString::fromLatin1(TestCloudPusher::DOMAIN);
    values.port = closedPort;
    values.tls = false;
    values.connectAddress = QStringLiteral("127.0.0.1");
    clsLiveChannelSettings::setValues(values);
    QSignalSpy told(rig.classInfo.get(), &clsVellClassInfo::on_liveChannelDown);
    LogCapture log;

    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return announcedPauses(log).size() >= 4 && told.size() >= 1; }))
        << "no notice for a channel that cannot be reached:\n"
        << log.lines().filter(QStringLiteral("Pusher")).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(announcedPauses(log).mid(0, 4), (QList<int>{100, 200, 400, 400}));
    EXPECT_EQ(told.size(), 1);
    EXPECT_TRUE(told.at(0).at(0).toBool());
    EXPECT_EQ(lastPusherErrorCall(rig.toolbar()), QLatin1String("setPusherError")) << "the toolbar stopped fetching";
    int refusalsBeforeNotice = 0;
    for (const QString &line : log.lines()) {
        if (line.contains(QLatin1String("the instructor is told")))
            break;
        refusalsBeforeNotice += line.contains(QLatin1String("next attempt in")) ? 1 : 0;
    }
    EXPECT_EQ(refusalsBeforeNotice, clsVellClassInfo::SETUP_FAILURES_BEFORE_NOTICE);

    // The port is reached again: the channel is set up and the notice goes.
    values.port = rig.base.cloud.port();
    clsLiveChannelSettings::setValues(values);
    ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return told.size() == 2; }));
    EXPECT_FALSE(told.at(1).at(0).toBool());
    EXPECT_TRUE(rig.isSubscribed(rig.courseChannel()));
    rig.endLiveChannel();
}

// No answer at all is the network's, told by the class session's own
// notice: the key and cluster asked again at the usual pace, nothing told.
TEST(LiveChannelSetup, AClusterRequestWithoutAnswerIsAskedAgainAtTheUsualPace)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.base.mainWindow.pusherKey.clear();
    rig.base.mainWindow.pusherCluster.clear();
    rig.base.cloud.setFault("GET", TestCloudPusher::CLUSTER_PATH, TestCloudFault::dropConnection());
    QSignalSpy told(rig.classInfo.get(), &clsVellClassInfo::on_liveChannelDown);
    LogCapture log;

    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(LiveChannelRig::waitUntil(
        [&] { return rig.base.cloud.requests("GET", TestCloudPusher::CLUSTER_PATH).size() >= 4; }));
    EXPECT_TRUE(announcedPauses(log).isEmpty());
    EXPECT_TRUE(told.isEmpty());
    rig.endLiveChannel();
}

} // namespace
