// The held votes' file follows what is held by writing what changed: a vote
// more costs a line, not the whole again, and the file always reads back as
// exactly what was held last (votes gone, votes added, batches kept aside in
// front of the batch they came from, a batch's labels changed), in order.
// A last line cut off by a crash leaves the state of the line before.

#include "JournalOnDisk.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "VoteEvents.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <iterator>
#include <list>
#include <string>
#include <vector>

namespace {

using Held = std::list<VoteHandlerHeldEvents>;

VoteHandlerHeldEvents batchOf(const char *question, int from, int to)
{
    VoteHandlerHeldEvents batch;
    batch.context.sessionId = "S-1";
    batch.context.questionId = question;
    batch.remoteEvents = true;
    for (int i = from; i < to; ++i)
        batch.events.push_back(
            VoteHandlerQueueNode{voteevents::voteString("A", 0x20000000u + uint32_t(i), voteevents::kTime + i), 4, {}});
    return batch;
}

// Batches as (question, kept aside, stamps), to compare what is held with
// what the file says.
std::vector<std::string> shape(const Held &held)
{
    std::vector<std::string> rows;
    for (const VoteHandlerHeldEvents &batch : held) {
        std::string row = batch.context.questionId.toStdString() + (batch.refusedAlone ? " aside:" : ":")
                          + std::to_string(batch.refusedSinceMs);
        for (const VoteHandlerQueueNode &node : batch.events)
            row += ' ' + std::to_string(node.event.timestamp - voteevents::kTime);
        rows.push_back(row);
    }
    return rows;
}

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

} // namespace
