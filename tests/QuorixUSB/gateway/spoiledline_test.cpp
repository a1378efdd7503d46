// A line of the held votes' file spoiled by another hand, between lines that
// read, costs only what it said: the votes later lines add to a batch it
// brought in are read back with that batch.

#include "HeldBatches.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <list>
#include <string>
#include <vector>

namespace spoiledline {

using Held = std::list<VoteHandlerHeldEvents>;

using heldbatches::batchOf;
using heldbatches::shape;

TEST(SpoiledLine, ASpoiledMiddleLineCostsOnlyWhatItSaid)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.path() + QStringLiteral("/held");
    VoteHandlerJournal journal(folder, {"https://cloud.example", "https://remote.example", "instructor-A"});
    // The first line, then a line each: Q-2 comes with vote 100; 101 and
    // 102 join it; 103 joins it and vote 0 goes; 10 joins Q-1.
    Held held{batchOf("Q-1", 0, 10)};
    ASSERT_TRUE(journal.write(held));
    held.push_back(batchOf("Q-2", 100, 101));
    ASSERT_TRUE(journal.write(held));
    held.back().events.splice(held.back().events.end(), batchOf("Q-2", 101, 103).events);
    ASSERT_TRUE(journal.write(held));
    held.back().events.splice(held.back().events.end(), batchOf("Q-2", 103, 104).events);
    held.front().events.pop_front();
    ASSERT_TRUE(journal.write(held));
    held.front().events.splice(held.front().events.end(), batchOf("Q-1", 10, 11).events);
    ASSERT_TRUE(journal.write(held));

    const QStringList files = QDir(folder).entryList({QStringLiteral("held-*.json")}, QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(folder + QLatin1Char('/') + files.front());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_EQ(lines.size(), 6) << "not a first line and four changes";
    ASSERT_TRUE(lines.back().isEmpty());

    const struct
    {
        int line;
        std::vector<std::string> read;
    } cases[] = {
        {1, {"Q-1:0 1 2 3 4 5 6 7 8 9 10", "Q-2:0 101 102 103"}},
        {2, {"Q-1:0 1 2 3 4 5 6 7 8 9 10", "Q-2:0 100 103"}},
        {3, {"Q-1:0 0 1 2 3 4 5 6 7 8 9 10", "Q-2:0 100 101 102"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + " spoiled");
        QList<QByteArray> spoiled = lines;
        QByteArray &line = spoiled[c.line];
        const qsizetype third = line.size() / 3;
        line.replace(third, third, QByteArray(third, '"'));
        VoteHandlerJournal::Addresses addresses;
        Held read;
        int skipped = 0;
        ASSERT_TRUE(VoteHandlerJournal::decode(spoiled.join('\n'), addresses, read, &skipped));
        EXPECT_EQ(shape(read), c.read);
        EXPECT_EQ(skipped, 1);
    }
}

} // namespace spoiledline
