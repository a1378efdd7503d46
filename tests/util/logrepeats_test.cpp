// A log site's repeats: the first line of a burst is written, its repeats are
// counted, and the count follows when the burst ends.
#include "util/LogRepeats.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <cstddef>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Each step: advance the clock, then write the line.
using Steps = std::vector<std::pair<qint64, const char *>>;

// `line` written `times` times, `every` ms apart.
Steps burst(const char *line, int times, qint64 every)
{
    Steps steps{{0, line}};
    steps.insert(steps.end(), std::size_t(times - 1), {every, line});
    return steps;
}

// A log site with a clock that moves only when a step says so, which makes the expected times
// exact. The callbacks capture this, so a Site must not be copied or moved.
struct Site
{
    qint64 now = 1000;
    QStringList written;
    // A pause longer than 100 ms ends a burst; one that lasts 1000 ms or more reports its count
    // while still running.
    LogRepeats repeats{[this](const QString &line) { written << line; }, 100ms, 1000ms, [this] { return now; }};

    void run(const Steps &steps)
    {
        for (const auto &[advance, line] : steps) {
            now += advance;
            repeats.write(QString::fromLatin1(line));
        }
    }
};

// In the long burst the 11th repeat comes at 990 ms, short of the span, and the 12th at 1080 ms,
// so 12 are told then. The 13th, 90 ms later, is left for the flush.
TEST(LogRepeats, WritesABurstsFirstLineAndItsCountOnceItEnds)
{
    const struct
    {
        const char *name;
        Steps steps;
        // Ends the bursts still open after the last step; without it their counts would not be in
        // the list.
        bool flush;
        QStringList written;
    } cases[] = {
        {"each repeat within the gap is counted, the count told at the next line past the gap",
         {{0, "a"}, {10, "a"}, {10, "a"}, {200, "b"}},
         false,
         {"a", "a [repeated 2 more times in 20 ms]", "b"}},
        {"a line past the gap starts a burst of its own", {{0, "a"}, {150, "a"}, {150, "a"}}, false, {"a", "a", "a"}},
        {"lines taking turns keep a burst each",
         {{0, "a"}, {1, "b"}, {1, "a"}, {1, "b"}, {1, "a"}},
         true,
         {"a", "b", "a [repeated 2 more times in 4 ms]", "b [repeated 1 more times in 2 ms]"}},
        {"a burst with no repeat writes no count", {{0, "a"}, {1, "b"}}, true, {"a", "b"}},
        {"a long burst tells its count every report span",
         burst("a", 14, 90),
         true,
         {"a", "a [repeated 12 more times in 1080 ms]", "a [repeated 1 more times in 90 ms]"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Site site;
        site.run(c.steps);
        if (c.flush)
            site.repeats.flush();
        EXPECT_EQ(site.written, c.written) << site.written.join(QLatin1Char('|')).toStdString();
    }
}

TEST(LogRepeats, FlushTellsWhatIsOpenOnceAndALaterLineStartsAfresh)
{
    Site site;
    site.run({{0, "a"}, {1, "a"}, {1, "a"}});
    site.repeats.flush();
    site.repeats.flush();
    // Only 1 ms after the last "a", well within the gap, yet written in full because the flush
    // closed the burst.
    site.run({{1, "a"}});
    EXPECT_EQ(site.written, (QStringList{"a", "a [repeated 2 more times in 2 ms]", "a"}));
}

TEST(LogRepeats, ASiteKeepsABoundedNumberOfBurstsAndEndsTheOldestFirst)
{
    Site site;
    site.run({{0, "old"}, {1, "old"}});
    // Starts at 1 because "old" already takes one place. The clock stands still from here on, so
    // only the number of bursts can end one.
    for (int i = 1; i < LogRepeats::MAX_OPEN_BURSTS; ++i)
        site.repeats.write(QStringLiteral("line %1").arg(i));
    ASSERT_EQ(site.written.size(), LogRepeats::MAX_OPEN_BURSTS);
    // One burst too many: "old" is ended, its count is written, and then the new line follows.
    site.repeats.write(QStringLiteral("one more"));
    EXPECT_EQ(site.written.mid(LogRepeats::MAX_OPEN_BURSTS),
              (QStringList{"old [repeated 1 more times in 1 ms]", "one more"}));
}

} // namespace
