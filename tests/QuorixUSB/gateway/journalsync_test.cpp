// The journal's renames and removals are durable only once its folder's
// entries are on disk: each change is followed by a sync of the folder
// itself. A power loss cannot be staged here, so the suite's binary puts its
// own fsync and rename in front of the C library's and keeps what they were
// asked, in order.

#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "VoteEvents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <dlfcn.h>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::mutex g_callsMutex;
std::vector<std::string> g_calls; // "fsync <path>", "place <path>"

void noteCall(std::string call)
{
    std::lock_guard<std::mutex> lock(g_callsMutex);
    g_calls.push_back(std::move(call));
}

std::string pathOfFd(int fd)
{
    char path[4096];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = ::readlink(link.c_str(), path, sizeof path - 1);
    return n < 0 ? std::string() : std::string(path, size_t(n));
}

} // namespace

extern "C" int fsync(int fd)
{
    static const auto next = reinterpret_cast<int (*)(int)>(dlsym(RTLD_NEXT, "fsync"));
    noteCall("fsync " + pathOfFd(fd));
    return next(fd);
}

// A file comes into place by a rename or, for a file written unnamed, by a
// link of it; both are kept as "place <path>".
extern "C" int rename(const char *from, const char *to)
{
    static const auto next = reinterpret_cast<int (*)(const char *, const char *)>(dlsym(RTLD_NEXT, "rename"));
    const int rc = next(from, to);
    if (rc == 0)
        noteCall(std::string("place ") + to);
    return rc;
}

extern "C" int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static const auto next =
        reinterpret_cast<int (*)(int, const char *, int, const char *)>(dlsym(RTLD_NEXT, "renameat"));
    const int rc = next(fromDir, from, toDir, to);
    if (rc == 0)
        noteCall(std::string("place ") + to);
    return rc;
}

extern "C" int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned int flags)
{
    static const auto next =
        reinterpret_cast<int (*)(int, const char *, int, const char *, unsigned int)>(dlsym(RTLD_NEXT, "renameat2"));
    const int rc = next(fromDir, from, toDir, to, flags);
    if (rc == 0)
        noteCall(std::string("place ") + to);
    return rc;
}

extern "C" int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    static const auto next =
        reinterpret_cast<int (*)(int, const char *, int, const char *, int)>(dlsym(RTLD_NEXT, "linkat"));
    const int rc = next(fromDir, from, toDir, to, flags);
    if (rc == 0)
        noteCall(std::string("place ") + to);
    return rc;
}

namespace {

class JournalSync : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = QFileInfo(dir.path()).canonicalFilePath() + QStringLiteral("/held");
        ASSERT_TRUE(QDir().mkpath(folder));
        std::lock_guard<std::mutex> lock(g_callsMutex);
        g_calls.clear();
    }

    static std::vector<std::string> calls()
    {
        std::lock_guard<std::mutex> lock(g_callsMutex);
        return g_calls;
    }

    static std::list<VoteHandlerHeldEvents> oneVote()
    {
        VoteHandlerHeldEvents batch;
        batch.context.sessionId = "S-1";
        batch.remoteEvents = true;
        batch.events.push_back(VoteHandlerQueueNode{voteevents::voteString("A"), 1, {}});
        return {batch};
    }

    // Whether the folder is synced after the last file put in place whose
    // path holds `name`, or after the first `from` calls when `name` is empty.
    bool folderSyncedAfter(const std::string &name, size_t from = 0) const
    {
        const std::vector<std::string> seen = calls();
        size_t after = from;
        if (!name.empty()) {
            bool renamed = false;
            for (size_t i = from; i < seen.size(); ++i) {
                if (seen[i].rfind("place ", 0) == 0 && seen[i].find(name) != std::string::npos) {
                    after = i + 1;
                    renamed = true;
                }
            }
            if (!renamed)
                return false;
        }
        for (size_t i = after; i < seen.size(); ++i) {
            if (seen[i] == "fsync " + folder.toStdString())
                return true;
        }
        return false;
    }

    // Whether a file whose path holds `name` is synced after the first `from`
    // calls.
    bool fileSyncedAfter(const std::string &name, size_t from) const
    {
        const std::vector<std::string> seen = calls();
        for (size_t i = from; i < seen.size(); ++i) {
            if (seen[i].rfind("fsync ", 0) == 0 && seen[i].find(name) != std::string::npos)
                return true;
        }
        return false;
    }

    QTemporaryDir dir;
    QString folder;
    VoteHandlerJournal::Addresses addresses{"https://cloud.example", "https://remote.example", "instructor-A"};
};

TEST_F(JournalSync, EachChangeOfTheFolderIsFollowedByASyncOfTheFolder)
{
    VoteHandlerJournal journal(folder, addresses);
    journal.write(oneVote());
    ASSERT_TRUE(journal.written());
    EXPECT_TRUE(folderSyncedAfter("/held-")) << "the file put in place, the folder not synced";

    // A change is appended to the file and the file synced; the folder's
    // entries stay as they were.
    size_t before = calls().size();
    std::list<VoteHandlerHeldEvents> two = oneVote();
    two.front().events.push_back(two.front().events.front());
    journal.write(two);
    EXPECT_TRUE(fileSyncedAfter("/held-", before)) << "the change appended, the file not synced";

    before = calls().size();
    journal.write({});
    ASSERT_FALSE(journal.written());
    EXPECT_TRUE(folderSyncedAfter({}, before)) << "the file removed, the folder not synced";

    const QString aside = journal.setAside(oneVote().front());
    ASSERT_FALSE(aside.isEmpty());
    EXPECT_TRUE(folderSyncedAfter("/" + aside.toStdString())) << "the refused votes set aside, the folder not synced";
}

// What an uploader that ended left is claimed by a rename, written into the
// new uploader's own file, and only then removed: the folder is synced once
// the new file is in place, before the claimed file's removal counts.
TEST_F(JournalSync, AnAdoptedFileIsSyncedIntoItsNewPlace)
{
    {
        VoteHandlerJournal earlier(folder, addresses);
        earlier.write(oneVote());
        ASSERT_TRUE(earlier.written());
    }
    VoteHandlerJournal later(folder, addresses);
    const auto adopted = later.adopt(QByteArray());
    ASSERT_EQ(adopted.size(), 1u);
    const size_t beforeWrite = calls().size();
    later.write(adopted);
    EXPECT_TRUE(folderSyncedAfter("/held-", beforeWrite));
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("claimed-*")}, QDir::Files), QStringList());
}

} // namespace
