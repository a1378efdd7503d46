// Clicker votes held through an outage survive the application: a quit keeps
// them in the working folder's file (owner-only, replaced whole), a later
// uploader of the same class session or the replay after the next sign-in
// sends them, once, and the file goes when the cloud has taken them.

#include "ClickerCloudRig.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "VoteEvents.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace voteevents;
using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;
using testcloud::TestCloudRequest;

// Timestamps of the text bodies' events, in arrival order.
std::vector<int64_t> uploadedStamps(const std::vector<TestCloudRequest> &uploads)
{
    std::vector<int64_t> stamps;
    for (const TestCloudRequest &upload : uploads) {
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(upload.body)).object();
        for (const QJsonValue &e : body.value("gatewayEvents").toArray())
            stamps.push_back(e.toObject().value("eventTimestamp").toString().toLongLong());
    }
    return stamps;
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

    VoteHandler *newHandler(const char *sessionId, bool allSessions)
    {
        auto *handler = new VoteHandler(2, sessionId, "other", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                                        rig.accessToken.c_str(), nullptr, "desktop", "tag", true, true);
        handler->keepHeldVotesIn(folder, allSessions);
        return handler;
    }

    static bool shutDown(VoteHandler *handler)
    {
        QSignalSpy destroyed(handler, &QObject::destroyed);
        handler->shutdown();
        return destroyed.wait(kWaitMs);
    }

    QStringList files() const { return QDir(folder).entryList(QDir::Files); }

    // The votes the folder's files hold, by timestamp.
    std::vector<int64_t> stampsOnDisk() const
    {
        std::vector<int64_t> stamps;
        for (const QString &name : files()) {
            QFile file(folder + QLatin1Char('/') + name);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            VoteHandlerJournal::Addresses addresses;
            std::list<VoteHandlerHeldEvents> held;
            if (!VoteHandlerJournal::decode(file.readAll(), addresses, held))
                continue;
            for (const VoteHandlerHeldEvents &batch : held) {
                for (const VoteHandlerQueueNode &node : batch.events)
                    stamps.push_back(node.event.timestamp);
            }
        }
        return stamps;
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

    LogCapture log;
    ClickerCloudRig rig;
    QTemporaryDir dir;
    QString folder;
};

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
             API_setHeldVotesFolder(folder.toUtf8().constData());
             API_replayHeldVotes(rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(), "desktop", "tag");
             API_setHeldVotesFolder("");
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
// through an outage takes nothing of that one's file: the holder sends its
// votes itself, so each reaches the cloud once. Both are started as the
// application starts them: the replay after sign-in beside the running
// class's uploader, and the resumed class's uploader beside the replay.
TEST_F(HeldVotes, AnUploaderStartedBesideALiveOneTakesNothingOfItsFile)
{
    const std::string path = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    // The replay after sign-in; true once it took up the five votes the quit
    // left, and only those.
    const auto replay = [&] {
        const auto adopted = [&] { return log.lines().filter(QStringLiteral("held before are sent again")); };
        const qsizetype before = adopted().size();
        API_setHeldVotesFolder(folder.toUtf8().constData());
        API_replayHeldVotes(rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(), "desktop", "tag");
        API_setHeldVotesFolder("");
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
             // Its own vote on disk tells that it is past taking up files.
             VoteHandler *resumed = newHandler("S-1", false);
             resumed->setRetryDelays(100, 200);
             resumed->queueStationEvent(voteString("E", kRemote + 200u, 20), 0);
             resumed->start();
             EXPECT_TRUE(waitUntil([&] { return resumed->heldCount() == 1 && files().size() == 2; }));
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
    EXPECT_TRUE(files().isEmpty());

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

// A file that is not one (cut off, another program's) is dropped aloud, and
// what else waits is still sent.
TEST_F(HeldVotes, AnUnreadableFileIsDroppedAndTheRestSent)
{
    quitInAnOutage();
    if (HasFatalFailure())
        return;
    QFile bad(folder + QStringLiteral("/held-0000-bad.json"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("{\"version\":1,\"serverURL\":\"x\",\"batches\":[{\"ev");
    bad.close();
    VoteHandler *resumed = newHandler("S-1", false);
    resumed->start();
    ASSERT_TRUE(shutDown(resumed));
    EXPECT_EQ(uploadedStamps(rig.clicker.uploads()), (std::vector<int64_t>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(files().isEmpty());
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("a held clicker votes' file could not be read")));
}

} // namespace
