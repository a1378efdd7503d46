// The quit with clicker votes held, through real uploaders and the loopback
// cloud: the uploaders' last rounds run together under one deadline, what
// they hold is on disk before their last posts go, and a post the deadline
// stops before its first attempt is judged as not answered.

#include "ClickerCloudRig.h"
#include "JournalOnDisk.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "RemoteBatchVotes.h"
#include "VoteEvents.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <vector>

namespace {

using namespace voteevents;
using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;
using testcloud::TestCloudRequest;

class VotesAtTheQuit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.cloud.lastError();
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/held-clicker-votes");
    }

    VoteHandler *newHandler(const char *session)
    {
        auto *handler = new VoteHandler(2, session, "other", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                                        rig.accessToken.c_str(), nullptr, "desktop", "tag", true, true);
        handler->useServices(rig.services());
        handler->keepHeldVotesIn(folder, QStringLiteral("instructor-A"), false);
        handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, session, true);
        return handler;
    }

    // Quits the application: every uploader's last round runs before it
    // returns.
    static void quit()
    {
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    std::vector<TestCloudRequest> posts() const
    {
        return rig.cloud.requests("POST", TestCloudClicker::REMOTE_BATCH_POST);
    }

    LogCapture log;
    ClickerCloudRig rig;
    QTemporaryDir dir;
    QString folder;
};

// Three uploaders (the class's and two still draining earlier classes) hold
// votes the cloud could not take; at the quit it takes their posts and never
// answers. One quit ends them all: each posts once, ends, and keeps its vote
// on disk. (What the quit costs in time is measured in bench/.)
TEST_F(VotesAtTheQuit, OneQuitEndsEveryUploaderWithItsVotesOnDisk)
{
    rig.cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST, TestCloudFault::dropConnection());
    const char *sessions[] = {"S-1", "S-2", "S-3"};
    std::vector<VoteHandler *> handlers;
    auto ended = std::make_shared<std::atomic<int>>(0);
    for (int i = 0; i < 3; ++i) {
        VoteHandler *handler = newHandler(sessions[i]);
        handler->setRetryDelays(600000, 600000); // only the quit tries again
        handler->setRequestTimeout(10 * kWaitMs);
        handler->setQuitWait(1500);
        QObject::connect(
            handler, &QThread::finished, handler, [ended] { ++*ended; }, Qt::DirectConnection);
        handler->queueStationEvent(voteString("42", kRemote + uint32_t(i), kTime + i), 4);
        handler->start();
        handlers.push_back(handler);
    }
    ASSERT_TRUE(waitUntil([&] {
        return std::all_of(handlers.begin(), handlers.end(), [](VoteHandler *h) { return h->heldCount() == 1; })
               && posts().size() >= 9; // three failed attempts each
    }));
    const size_t before = posts().size();
    // The stall takes the drop's place in one step: with the route cleared
    // first, an attempt still on its way could land in between and be taken.
    rig.cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST, TestCloudFault::stalledBody());

    quit();
    const std::vector<TestCloudRequest> all = posts();
    rig.cloud.clearScripts("POST", TestCloudClicker::REMOTE_BATCH_POST);
    EXPECT_EQ(ended->load(), 3) << "an uploader outlived the quit";
    // The posts the stalled cloud took: an attempt of the round before that
    // was still on its way when `before` was read met the dropped connection
    // and carries no status.
    const auto lastRounds = std::count_if(all.begin() + std::ptrdiff_t(std::min(before, all.size())), all.end(),
                                          [](const TestCloudRequest &post) { return post.replyStatus != 0; });
    EXPECT_EQ(lastRounds, 3) << "each last round posts once";
    // What each uploader said of its end and of its file, should one lack
    // its vote.
    const QStringList told = log.lines().filter(
        QRegularExpression(QStringLiteral("not delivered before quitting|were not written|not sent before quitting|"
                                          "handed to the uploader|could not be")));
    const std::string toldText = told.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(votesOnDisk(folder).size(), 3u)
        << QDir(folder).entryList(QDir::Files).join(QLatin1Char(',')).toStdString() << "\n"
        << toldText;
    EXPECT_EQ(log.count(QStringLiteral("1 clicker votes not delivered before quitting; kept for the next sign-in")), 3)
        << toldText;
}

// Votes queued and never posted before the quit: when the quit's post
// reaches the cloud, they are already on disk, so a kill while it waits
// loses none of them.
TEST_F(VotesAtTheQuit, WhatTheQuitHoldsIsOnDiskBeforeItsPostGoes)
{
    constexpr int kVotes = 17;
    auto onDiskAtPost = std::make_shared<std::vector<size_t>>();
    auto onDiskLock = std::make_shared<std::mutex>();
    const testcloud::TestCloudRouter::Match service =
        rig.cloud.router().take("POST", TestCloudClicker::REMOTE_BATCH_POST);
    const QString journals = folder;
    rig.cloud.addRoute(
        "POST", TestCloudClicker::REMOTE_BATCH_POST,
        [=, answer = service.handler](const TestCloudRequest &request) {
            {
                std::lock_guard<std::mutex> lock(*onDiskLock);
                onDiskAtPost->push_back(votesOnDisk(journals, QStringLiteral("held-*.json")).size());
            }
            return answer(request);
        },
        service.policy);
    VoteHandler *handler = newHandler("S-1");
    handler->setWaitInterval(600.0);  // only the quit wakes it
    handler->setJournalAfter(600000); // no post waits long enough to be put on disk
    handler->setQuitWait(kWaitMs);
    handler->start();
    for (int i = 0; i < kVotes; ++i)
        handler->queueStationEvent(voteString("42", kRemote + uint32_t(i), kTime + i), 4);
    QSignalSpy destroyed(handler, &QObject::destroyed);

    quit();
    ASSERT_TRUE(!destroyed.isEmpty() || destroyed.wait(kWaitMs));
    std::lock_guard<std::mutex> lock(*onDiskLock);
    EXPECT_EQ(*onDiskAtPost, std::vector<size_t>{size_t(kVotes)});
    EXPECT_EQ(votesTaken(rig.clicker.remoteBatches()).size(), size_t(kVotes));
    EXPECT_TRUE(votesOnDisk(folder).empty()) << "delivered votes left on disk";
}

// A post the quit's deadline stops before its first attempt was not answered:
// the answer to the post before it (refused credentials, a refusal) is not
// taken for its own. Nothing is reported refused at the quit, nothing split.
TEST_F(VotesAtTheQuit, APostTheDeadlineStopsBeforeItsFirstAttemptIsNotJudgedByTheOneBefore)
{
    const struct
    {
        const char *name;
        bool credentials; // 401; otherwise 400 for the one remote
        const char *refusal;
    } cases[] = {
        {"refused credentials", true, "the cloud refused the credentials of 1 clicker votes"},
        {"a refused vote", false, "the cloud refused a batch of 1 clicker votes"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype logBefore = log.lines().size();
        if (c.credentials)
            rig.clicker.setRefusedBearerToken(rig.accessToken);
        else
            rig.clicker.setRefusedRemotes({ClickerUploadBody::remoteIdentifierText(kRemote).toStdString()});
        VoteHandler *handler = newHandler("S-1");
        handler->setRetryDelays(600000, 600000); // only the quit tries again
        handler->setQuitWait(0);                 // the deadline is there before the quit's post
        handler->queueStationEvent(voteString("42", kRemote, kTime), 4);
        handler->start();
        ASSERT_TRUE(waitUntil([&] { return log.lines().mid(logBefore).filter(c.refusal).size() == 1; }));
        QSignalSpy destroyed(handler, &QObject::destroyed);

        quit();
        ASSERT_TRUE(!destroyed.isEmpty() || destroyed.wait(kWaitMs));
        const QStringList lines = log.lines().mid(logBefore);
        EXPECT_EQ(lines.filter(c.refusal).size(), 1) << "the quit judged its post by the answer before it";
        EXPECT_EQ(lines.filter(QStringLiteral("1 clicker votes not delivered before quitting")).size(), 1);
        EXPECT_EQ(votesOnDisk(folder).size(), 1u);
        rig.clicker.setRefusedBearerToken({});
        rig.clicker.setRefusedRemotes({});
        QDir(folder).removeRecursively();
    }
}

} // namespace
