// The held votes' file follows what is held by writing what changed: a vote
// more costs a line, not the whole again, and the file always reads back as
// exactly what was held last (votes gone, votes added, batches kept aside in
// front of the batch they came from, a batch's labels changed), in order.
// A last line cut off by a crash leaves the state of the line before; a
// write that fails (a full disk) leaves what the file held before it.

#include "FileSizeLimit.h"
#include "HeldBatches.h"
#include "JournalOnDisk.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "VoteEvents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cerrno>
#include <dlfcn.h>
#include <iterator>
#include <list>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace {

// Set: cutting a file back fails, as a second failure after a write cut
// part way.
std::atomic<bool> g_journalTruncateFails{false};

int journalTestTruncate(const char *name, int fd, off_t length)
{
    if (g_journalTruncateFails.load()) {
        errno = EIO;
        return -1;
    }
    const auto next = reinterpret_cast<int (*)(int, off_t)>(dlsym(RTLD_NEXT, name));
    return next(fd, length);
}

} // namespace

extern "C" int ftruncate(int fd, off_t length) noexcept
{
    return journalTestTruncate("ftruncate", fd, length);
}

extern "C" int ftruncate64(int fd, off_t length) noexcept
{
    return journalTestTruncate("ftruncate64", fd, length);
}

namespace {

using Held = std::list<VoteHandlerHeldEvents>;

using heldbatches::batchOf;
using heldbatches::shape;

class Journal : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/held");
    }

    std::vector<std::string> onDisk() const
    {
        const std::vector<JournalOnDisk> journals = journalsOnDisk(folder, QStringLiteral("held-*.json"));
        return journals.size() == 1 ? shape(journals.front().held) : std::vector<std::string>{"no single file"};
    }

    // The uploader's own file; empty when there is not exactly one.
    QString heldFile() const
    {
        const QStringList files = QDir(folder).entryList({QStringLiteral("held-*.json")}, QDir::Files);
        return files.size() == 1 ? folder + QLatin1Char('/') + files.front() : QString();
    }

    QByteArray heldBytes() const
    {
        QFile file(heldFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString folder;
    VoteHandlerJournal::Addresses addresses{"https://cloud.example", "https://remote.example", "instructor-A"};
};

TEST_F(Journal, EachChangeCostsWhatChangedAndReadsBackAsWhatIsHeld)
{
    VoteHandlerJournal journal(folder, addresses);
    Held held{batchOf("Q-1", 0, 2000)};
    journal.write(held);
    ASSERT_TRUE(journal.written());
    const qint64 whole = journal.bytesWritten();
    EXPECT_EQ(onDisk(), shape(held));

    // One vote more, as the station hands it over during a refusal.
    held.back().events.splice(held.back().events.end(), batchOf("Q-1", 2000, 2001).events);
    journal.write(held);
    const qint64 oneMore = journal.bytesWritten() - whole;
    EXPECT_LT(oneMore * 100, whole) << "a vote more wrote " << oneMore << " bytes of " << whole;
    EXPECT_EQ(onDisk(), shape(held));

    // The cloud took the first 500; three it refused alone go aside, ahead
    // of their batch; the batch is refused whole; another question's join.
    Held::iterator batch = held.begin();
    batch->events.erase(batch->events.begin(), std::next(batch->events.begin(), 500));
    VoteHandlerHeldEvents aside = batchOf("Q-1", 0, 0);
    aside.refusedAlone = true;
    for (int i = 0; i < 3; ++i)
        aside.events.splice(aside.events.end(), batch->events, std::next(batch->events.begin(), 10 * i));
    held.insert(batch, std::move(aside));
    batch->refusedSinceMs = 1234;
    held.push_back(batchOf("Q-2", 3000, 3005));
    const qint64 before = journal.bytesWritten();
    journal.write(held);
    EXPECT_LT((journal.bytesWritten() - before) * 10, whole);
    EXPECT_EQ(onDisk(), shape(held));

    // All of one batch taken: it goes from the file too.
    held.pop_back();
    journal.write(held);
    EXPECT_EQ(onDisk(), shape(held));

    // A crash cutting off the next line leaves the state before it.
    const std::vector<std::string> lastWritten = onDisk();
    const QStringList files = QDir(folder).entryList({QStringLiteral("held-*.json")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(folder + QLatin1Char('/') + files.front());
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write(R"({"gone":[1,2,3],"batches":[],"vo)");
    file.close();
    EXPECT_EQ(onDisk(), lastWritten);

    // Nothing held: the file goes.
    journal.write({});
    EXPECT_FALSE(journal.written());
    EXPECT_TRUE(QDir(folder).entryList({QStringLiteral("held-*.json")}, QDir::Files).isEmpty());
}

// Changes outgrowing the whole are folded into a new whole: the file stays
// about the size of what is held, however long the class.
TEST_F(Journal, ManyChangesAreFoldedIntoANewWhole)
{
    VoteHandlerJournal journal(folder, addresses);
    Held held{batchOf("Q-1", 0, 100)};
    journal.write(held);
    for (int i = 100; i < 5000; ++i) {
        held.back().events.splice(held.back().events.end(), batchOf("Q-1", i, i + 1).events);
        held.back().events.pop_front();
        journal.write(held);
    }
    EXPECT_EQ(onDisk(), shape(held));
    const QStringList files = QDir(folder).entryList({QStringLiteral("held-*.json")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    EXPECT_LT(QFileInfo(folder + QLatin1Char('/') + files.front()).size(), qint64(4) << 20);
}

// The disk fills while votes come: a write fails, once or twice, part way
// or before its first byte, and may not even be cut back. What the file held
// before reads back meanwhile (a kill then loses only what came since), and
// the first write with room again brings the file in line with all held.
TEST_F(Journal, AFailedWriteLeavesWhatTheFileHeldAndTheNextOneCatchesUp)
{
    const struct
    {
        const char *name;
        qint64 room;       // the file may grow by this much
        int failedWrites;  // while it may not grow more
        bool cutBackFails; // what part of a line got in stays
    } rows[] = {
        {"no byte fits", 0, 1, false},
        {"the append is cut part way", 40, 1, false},
        {"cut part way, then a second write fails", 40, 2, false},
        {"cut part way and not cut back off", 40, 1, true},
        {"cut part way and not cut back off, twice", 40, 2, true},
    };
    int row = 0;
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        folder = dir.path() + QStringLiteral("/held-%1").arg(++row);
        VoteHandlerJournal journal(folder, addresses);
        Held held{batchOf("Q-1", 0, 50)};
        journal.write(held);
        const std::vector<std::string> before = shape(held);
        ASSERT_EQ(onDisk(), before);
        int next = 50;
        {
            FileSizeLimit full(rlim_t(QFileInfo(heldFile()).size() + r.room));
            ASSERT_TRUE(full.set());
            g_journalTruncateFails = r.cutBackFails;
            for (int i = 0; i < r.failedWrites; ++i) {
                held.back().events.splice(held.back().events.end(), batchOf("Q-1", next, next + 50).events);
                next += 50;
                journal.write(held);
            }
            g_journalTruncateFails = false;
        }
        EXPECT_EQ(onDisk(), before) << "what the file held before the full disk is lost";
        EXPECT_TRUE(journal.written());

        held.back().events.splice(held.back().events.end(), batchOf("Q-1", next, next + 10).events);
        held.back().events.erase(held.back().events.begin(), std::next(held.back().events.begin(), 5));
        journal.write(held);
        EXPECT_EQ(onDisk(), shape(held)) << "the write with room again did not catch up";
        // And the file goes on from there.
        held.back().events.pop_front();
        journal.write(held);
        EXPECT_EQ(onDisk(), shape(held));
    }
}

// A file read back takes each whole line: cut at any byte of its last lines
// it says what its last whole line said, and a line an earlier version cut
// and then wrote more after (no line break between) costs that line only.
TEST_F(Journal, ACutLineCostsOnlyItself)
{
    VoteHandlerJournal journal(folder, addresses);
    Held held{batchOf("Q-1", 0, 20)};
    journal.write(held);
    std::vector<std::vector<std::string>> states{shape(held)};
    std::vector<qsizetype> ends{heldBytes().size()};
    for (int i = 0; i < 3; ++i) {
        held.front().events.pop_front();
        held.push_back(batchOf(i % 2 ? "Q-2" : "Q-3", 100 + i, 101 + i));
        journal.write(held);
        states.push_back(shape(held));
        ends.push_back(heldBytes().size());
    }
    const QByteArray bytes = heldBytes();
    ASSERT_EQ(bytes.size(), ends.back()) << "not written as appended lines";
    const auto read = [](const QByteArray &file) {
        VoteHandlerJournal::Addresses readAddresses;
        Held readHeld;
        return VoteHandlerJournal::decode(file, readAddresses, readHeld) ? shape(readHeld)
                                                                         : std::vector<std::string>{"not read"};
    };
    for (qsizetype cut = ends[1] - 1; cut <= bytes.size(); ++cut) {
        size_t whole = 0;
        while (whole + 1 < ends.size() && ends[whole + 1] <= cut)
            ++whole;
        ASSERT_EQ(read(bytes.left(cut)), states[whole]) << "cut at byte " << cut << " of " << bytes.size();
    }

    // Part of the second line, then the third and fourth whole, as an
    // earlier version left a write that failed part way.
    const QByteArray second = bytes.mid(ends[1], ends[2] - ends[1]);
    const QByteArray third = bytes.mid(ends[2], ends[3] - ends[2]);
    const QByteArray fourth = bytes.mid(ends[3]);
    const std::vector<std::string> withoutSecond = read(bytes.left(ends[1]) + third + fourth);
    ASSERT_NE(withoutSecond, std::vector<std::string>{"not read"});
    EXPECT_EQ(read(bytes.left(ends[1]) + second.left(second.size() / 2) + third + fourth), withoutSecond);
    // A line that does not read at all is skipped, and the lines after it read.
    EXPECT_EQ(read(bytes.left(ends[2]) + "{\"gone\":[1,\n" + third + fourth), states.back());
}

// Votes delivered leave the file, and the file shrinks with them: one vote
// held after 20,000 went out is a small file, read back as that one vote.
TEST_F(Journal, TheFileShrinksAsItsVotesGo)
{
    VoteHandlerJournal journal(folder, addresses);
    Held held;
    for (int first = 0; first < 20000; first += 2000)
        held.push_back(batchOf("Q-1", first, first + 2000));
    held.push_back(batchOf("Q-2", 20000, 20001));
    journal.write(held);
    const qint64 full = QFileInfo(heldFile()).size();
    while (held.size() > 1) {
        held.pop_front();
        journal.write(held);
    }
    EXPECT_EQ(onDisk(), shape(held));
    const qint64 left = QFileInfo(heldFile()).size();
    const qint64 whole = VoteHandlerJournal::encode(addresses, held).size();
    EXPECT_LT(left, 2 * whole + (qint64(64) << 10)) << left << " bytes left of " << full << " for one vote";
}

// A refused batch carries its back-off's delay only once it is past the
// first, which every refused batch has reached: a vote kept aside at the
// first delay costs the file no more than one never refused. Files that
// carry the first delay too (as written before) read back the same.
TEST_F(Journal, ARefusedBatchCarriesItsDelayOnlyPastTheFirstAndReadsBackEitherForm)
{
    constexpr int kFirstMs = 1000;
    const struct
    {
        const char *name;
        bool keptAside;
        qint64 refusedSinceMs;
        int delayMs;
        bool labelled;
        int readBackMs;
    } rows[] = {
        {"kept aside at the first delay", true, 0, kFirstMs, false, kFirstMs},
        {"kept aside at a later delay", true, 0, 4 * kFirstMs, true, 4 * kFirstMs},
        {"refused whole at the first delay", false, 1700000000000, kFirstMs, false, kFirstMs},
        {"refused whole at the longest delay", false, 1700000000000, 30000, true, 30000},
        {"never refused", false, 0, 0, false, 0},
    };
    int row = 0;
    for (const auto &r : rows) {
        for (const bool earlierForm : {false, true}) {
            SCOPED_TRACE(std::string(r.name) + (earlierForm ? ", every delay written" : ""));
            Held held{batchOf("Q-1", 0, 1)};
            held.front().refusedAlone = r.keptAside;
            held.front().refusedSinceMs = r.refusedSinceMs;
            held.front().refusalDelayMs = r.delayMs;
            const QByteArray bytes = VoteHandlerJournal::encode(addresses, held, earlierForm ? 0 : kFirstMs);
            if (!earlierForm) {
                EXPECT_EQ(bytes.contains("refusalDelayMs"), r.labelled);
                held.front().refusalDelayMs = 0;
                EXPECT_EQ(bytes.size() - VoteHandlerJournal::encode(addresses, held, kFirstMs).size(),
                          r.labelled ? QByteArray(",\"refusalDelayMs\":").size() + QByteArray::number(r.delayMs).size()
                                     : 0);
            }
            const QString rowFolder = folder + QStringLiteral("/") + QString::number(++row);
            ASSERT_TRUE(QDir().mkpath(rowFolder));
            QFile file(rowFolder + QStringLiteral("/held-left-by-an-earlier-run.json"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            ASSERT_EQ(file.write(bytes), bytes.size());
            file.close();
            VoteHandlerJournal reader(rowFolder, addresses);
            reader.setFirstRefusalDelay(kFirstMs);
            const Held adopted = reader.adopt(QByteArray());
            ASSERT_EQ(adopted.size(), 1u);
            EXPECT_EQ(adopted.front().refusalDelayMs, r.readBackMs);
            EXPECT_EQ(adopted.front().refusedAlone, r.keptAside);
        }
    }
}

} // namespace
