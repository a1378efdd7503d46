// The held votes' file on a nearly full disk: a copy of what it holds no
// longer fits, a line of what changed still does. A filesystem of the
// test's own would need a mount, so this suite's binary (of its own, for
// that) puts its own write() in front of the C library's: while a SmallDisk
// lives, the files of its folder (its entries, and files open there not yet
// named) take at most so many bytes, and a write past that is cut there, the
// next one failing with ENOSPC. Every write goes straight to the system
// call: passed on to the thread sanitizer's write(), the writes of the
// libraries it is told to leave alone (GLib's, Qt's) would seem to come from
// this binary.

#include "QuorixUSB/gateway/ClickerCloudRig.h"
#include "QuorixUSB/gateway/HeldBatches.h"
#include "QuorixUSB/gateway/JournalOnDisk.h"
#include "QuorixUSB/gateway/RemoteBatchVotes.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "QuorixUSB/gateway/VoteEvents.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <list>
#include <mutex>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

std::mutex g_smallDiskLock;
std::string g_smallDiskFolder; // canonical, with a trailing slash
long long g_smallDiskCapacity = 0;
std::atomic<bool> g_smallDiskArmed{false};

std::string smallDiskPathOf(int fd)
{
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    return n < 0 ? std::string() : std::string(path, size_t(n));
}

// What the folder's files take, each counted once.
long long smallDiskBytesUsed()
{
    std::set<ino_t> seen;
    long long used = 0;
    const auto count = [&](const struct stat &st) {
        if (S_ISREG(st.st_mode) && seen.insert(st.st_ino).second)
            used += st.st_size;
    };
    if (DIR *dir = ::opendir(g_smallDiskFolder.c_str())) {
        while (const dirent *entry = ::readdir(dir)) {
            struct stat st;
            if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0)
                count(st);
        }
        ::closedir(dir);
    }
    // A file written unnamed is in no entry until it is linked in.
    if (DIR *fds = ::opendir("/proc/self/fd")) {
        while (const dirent *entry = ::readdir(fds)) {
            const int fd = std::atoi(entry->d_name);
            struct stat st;
            if (smallDiskPathOf(fd).rfind(g_smallDiskFolder, 0) == 0 && ::fstat(fd, &st) == 0)
                count(st);
        }
        ::closedir(fds);
    }
    return used;
}

// While it lives, the folder's files may take `room` bytes more than now.
class SmallDisk
{
public:
    SmallDisk(const QString &folder, long long room)
    {
        std::lock_guard<std::mutex> lock(g_smallDiskLock);
        g_smallDiskFolder = QFileInfo(folder).canonicalFilePath().toStdString() + '/';
        g_smallDiskCapacity = smallDiskBytesUsed() + room;
        g_smallDiskArmed = true;
    }
    ~SmallDisk() { g_smallDiskArmed = false; }
    SmallDisk(const SmallDisk &) = delete;
    SmallDisk &operator=(const SmallDisk &) = delete;
};

} // namespace

extern "C" ssize_t write(int fd, const void *data, size_t count)
{
    const auto next = [](int to, const void *bytes, size_t n) { return ssize_t(::syscall(SYS_write, to, bytes, n)); };
    if (!g_smallDiskArmed.load() || count == 0)
        return next(fd, data, count);
    std::lock_guard<std::mutex> lock(g_smallDiskLock);
    struct stat st;
    if (smallDiskPathOf(fd).rfind(g_smallDiskFolder, 0) != 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return next(fd, data, count);
    const off_t at = (::fcntl(fd, F_GETFL) & O_APPEND) != 0 ? st.st_size : ::lseek(fd, 0, SEEK_CUR);
    const long long growth = std::max<long long>(0, at + (long long)count - st.st_size);
    const long long room = std::max<long long>(0, g_smallDiskCapacity - smallDiskBytesUsed());
    if (growth <= room)
        return next(fd, data, count);
    const long long fits = (long long)count - (growth - room);
    if (fits <= 0) {
        errno = ENOSPC;
        return -1;
    }
    return next(fd, data, size_t(fits));
}

namespace {

using namespace voteevents;
using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;
using Held = std::list<VoteHandlerHeldEvents>;

constexpr const char *kInstructor = "instructor-A";

using heldbatches::batchOf;

std::vector<int64_t> range(int from, int to)
{
    std::vector<int64_t> stamps;
    for (int i = from; i < to; ++i)
        stamps.push_back(i);
    return stamps;
}

class NearlyFullDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/held");
        ASSERT_TRUE(QDir().mkpath(folder));
    }

    // Nobody the sign-in named is left for the next test's uploaders.
    void TearDown() override
    {
        API_setAccessToken("");
        API_setHeldVotesFolder("", "");
    }

    // The stamps the folder's file holds, after kTime.
    std::vector<int64_t> onDisk() const
    {
        std::vector<int64_t> stamps = stampsOnDisk(folder);
        for (int64_t &stamp : stamps)
            stamp -= kTime;
        return stamps;
    }

    // The warnings of a write that failed, told so far.
    QStringList toldNotWritten() const { return log.lines().filter(QStringLiteral("votes were not written")); }

    LogCapture log;
    QTemporaryDir dir;
    QString folder;
    VoteHandlerJournal::Addresses addresses{"https://cloud.example", "https://remote.example", kInstructor};
};

// 1,350 votes on disk, the disk then nearly full: the 700 of one question
// are delivered, the cloud refuses the 650 of the other alone and they are
// kept aside. A copy of them no longer fits: the change is appended, and so
// are the votes that come after.
TEST_F(NearlyFullDisk, AChangeAWholeCopyHasNoRoomForIsAppended)
{
    VoteHandlerJournal journal(folder, addresses);
    Held held{batchOf("Q-1", 0, 700), batchOf("Q-2", 700, 1350)};
    ASSERT_TRUE(journal.write(held));
    ASSERT_EQ(onDisk(), range(0, 1350));
    const qint64 copy = VoteHandlerJournal::encode(addresses, {held.back()}).size();
    SmallDisk disk(folder, copy / 2);

    VoteHandlerHeldEvents aside = batchOf("Q-2", 0, 0);
    aside.refusedAlone = true;
    aside.events.splice(aside.events.end(), held.back().events);
    held = {};
    held.push_back(std::move(aside));
    EXPECT_TRUE(journal.write(held));
    EXPECT_EQ(onDisk(), range(700, 1350)) << "the delivered votes are still in the file";
    held.push_back(batchOf("Q-2", 1350, 1355));
    EXPECT_TRUE(journal.write(held));
    EXPECT_EQ(onDisk(), range(700, 1355)) << "the new votes are not in the file";
    // Batches as (kept aside, votes).
    const auto outline = [](const Held &batches) {
        std::vector<std::pair<bool, size_t>> rows;
        for (const VoteHandlerHeldEvents &batch : batches)
            rows.emplace_back(batch.refusedAlone, batch.events.size());
        return rows;
    };
    const std::vector<JournalOnDisk> journals = journalsOnDisk(folder, QStringLiteral("held-*.json"));
    ASSERT_EQ(journals.size(), 1u);
    EXPECT_EQ(outline(journals.front().held), outline(held));
    EXPECT_TRUE(toldNotWritten().isEmpty()) << toldNotWritten().join('\n').toStdString();
}

// The disk full, with or without a file yet: the warning names the disk's
// error and the votes kept in memory only; it is told at the first failure,
// again only once those votes more than doubled, and again at a failure
// after the file caught up.
TEST_F(NearlyFullDisk, AFailedWriteIsToldWithItsErrorAndTheVotesKeptInMemory)
{
    const struct
    {
        const char *name;
        bool fileFirst;
        long long room; // a write may still take this much
    } cases[] = {
        {"a file, a line cut part way", true, 100},
        {"no file yet", false, 0},
    };
    int row = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        folder = dir.path() + QStringLiteral("/held-%1").arg(++row);
        ASSERT_TRUE(QDir().mkpath(folder));
        VoteHandlerJournal journal(folder, addresses);
        int next = c.fileFirst ? 10 : 0;
        Held held{batchOf("Q-1", 0, next)};
        if (c.fileFirst) {
            ASSERT_TRUE(journal.write(held));
        }
        const std::vector<int64_t> before = range(0, next);
        const auto castAndWrite = [&](int votes) {
            held.back().events.splice(held.back().events.end(), batchOf("Q-1", next, next + votes).events);
            next += votes;
            return journal.write(held);
        };
        const auto lastTold = [&] { return toldNotWritten().isEmpty() ? QString() : toldNotWritten().constLast(); };
        {
            SmallDisk disk(folder, c.room);
            EXPECT_FALSE(castAndWrite(5));
            ASSERT_EQ(toldNotWritten().size(), 1) << log.lines().join('\n').toStdString();
            EXPECT_TRUE(lastTold().contains(QStringLiteral("No space left on device"))) << lastTold().toStdString();
            EXPECT_TRUE(lastTold().contains(QStringLiteral(" 5 votes "))) << lastTold().toStdString();
            EXPECT_FALSE(castAndWrite(3));
            EXPECT_EQ(toldNotWritten().size(), 1) << "told again for 8 votes after 5";
            EXPECT_FALSE(castAndWrite(3));
            ASSERT_EQ(toldNotWritten().size(), 2);
            EXPECT_TRUE(lastTold().contains(QStringLiteral(" 11 votes "))) << lastTold().toStdString();
            EXPECT_EQ(onDisk(), before);
        }
        EXPECT_TRUE(castAndWrite(1));
        EXPECT_EQ(onDisk(), range(0, next));
        EXPECT_EQ(log.count(QStringLiteral("file says what is held again")), 1);
        SmallDisk full(folder, 0);
        EXPECT_FALSE(castAndWrite(2));
        ASSERT_EQ(toldNotWritten().size(), 3) << "a failure after the file caught up is not told";
        EXPECT_TRUE(lastTold().contains(QStringLiteral(" 2 votes "))) << lastTold().toStdString();
        EXPECT_TRUE(lastTold().contains(QStringLiteral("No space left on device"))) << lastTold().toStdString();
    }
}

// Through the uploader: 1,350 votes held through an outage, 700 as text
// bodies and 650 as remote batches. The disk fills up; the text bodies' way
// comes back and takes its 700, the remote batches' does not; 5 more votes
// come, and the application quits. At the next sign-in the cloud is back:
// the 650 and the 5 arrive, and none of the 700 is posted again.
TEST_F(NearlyFullDisk, VotesCastOnANearlyFullDiskReachTheCloudAfterAQuit)
{
    ClickerCloudRig rig;
    ASSERT_TRUE(rig.start()) << rig.cloud.lastError();
    const std::string text = TestCloudClicker::CLICKER_SESSION_PROCESS_POST;
    const std::string remote = TestCloudClicker::REMOTE_BATCH_POST;
    rig.cloud.setFault("POST", text, TestCloudFault::dropConnection());
    rig.cloud.setFault("POST", remote, TestCloudFault::dropConnection());
    const auto heldOnDisk = [&] { return ::stampsOnDisk(folder).size(); };

    auto *handler = new VoteHandler(2, "S-1", "other", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                                    rig.accessToken.c_str(), nullptr, "desktop", "tag", true, true);
    handler->useServices(rig.services());
    handler->keepHeldVotesIn(folder, kInstructor, false);
    handler->setRetryDelays(50, 200);
    handler->setQuitWait(300);
    handler->setWaitInterval(3600); // each set of votes is taken in one go, when woken
    const auto cast = [&](int from, int to) {
        for (int i = from; i < to; ++i)
            handler->queueStationEvent(voteString("C", kRemote + uint32_t(i), i), 4);
        handler->wakeQueue();
    };
    cast(0, 700);
    handler->start();
    ASSERT_TRUE(waitUntil([&] { return handler->heldCount() == 700 && heldOnDisk() == 700; }));
    handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", true);
    cast(700, 1350);
    ASSERT_TRUE(waitUntil([&] { return handler->heldCount() == 1350 && heldOnDisk() == 1350; }));

    {
        // Room for the changes, not for a copy of the 650 votes.
        const qint64 file = QFileInfo(QDir(folder).entryInfoList({QStringLiteral("held-*.json")}).value(0)).size();
        SmallDisk disk(folder, file * 650 / 1350 / 2);
        rig.cloud.clearScripts("POST", text);
        ASSERT_TRUE(waitUntil([&] { return uploadedStamps(rig.clicker.uploads()).size() == 700; }));
        EXPECT_TRUE(waitUntil([&] { return handler->heldCount() == 650 && heldOnDisk() == 650; }))
            << heldOnDisk() << " votes on disk once 700 of 1,350 were delivered";
        cast(1350, 1355);
        EXPECT_TRUE(waitUntil([&] { return handler->heldCount() == 655 && heldOnDisk() == 655; }))
            << heldOnDisk() << " votes on disk once 5 more were held";
        QSignalSpy destroyed(handler, &QObject::destroyed);
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
        ASSERT_TRUE(!destroyed.isEmpty() || destroyed.wait(kWaitMs));
    }
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("655 clicker votes not delivered before quitting; kept "
                                                           "for the next sign-in")));

    rig.cloud.clearScripts("POST", remote);
    API_setAccessToken("");
    API_setHeldVotesFolder(folder.toUtf8().constData(), kInstructor);
    API_replayHeldVotes(rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(), "desktop", "tag", kInstructor);
    API_setAccessToken(rig.accessToken.c_str());
    const auto remoteTaken = [&] { return votesTaken(rig.clicker.remoteBatches()); };
    EXPECT_TRUE(waitUntil([&] { return remoteTaken().size() >= 655 && VoteHandler::heldInAllUploaders() == 0; }))
        << remoteTaken().size() << " of 655 delivered after the sign-in";
    ASSERT_TRUE(waitUntil([] { return VoteHandler::liveUploaders() == 0; }));
    std::vector<CastVote> expected;
    for (int i = 700; i < 1355; ++i)
        expected.push_back({remoteText(kRemote + uint32_t(i)), ClickerUploadBody::eventTimeText(i).toStdString()});
    std::vector<CastVote> taken = remoteTaken();
    EXPECT_EQ(std::vector<CastVote>(taken.end() - std::min<size_t>(taken.size(), 5), taken.end()),
              std::vector<CastVote>(expected.end() - 5, expected.end()))
        << "the 5 votes cast on the nearly full disk";
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(uploadedStamps(rig.clicker.uploads()), range(0, 700)) << "delivered votes posted again";
}

} // namespace
