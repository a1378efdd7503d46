/*
 * Turns repeated lines into counts: write() looks a line up among the open bursts in m_open and
 * either counts it there or opens a burst and passes it on. write() and flush() change m_open
 * under m_mutex, gather their output in a local list and call the sink after unlocking. No timer
 * runs here, so a pending count waits for the next write() or flush().
 */
#include "util/LogRepeats.h"

#include <QMutexLocker>

#include <algorithm>
#include <utility>

LogRepeats::LogRepeats(Sink sink, std::chrono::milliseconds gap, std::chrono::milliseconds reportSpan, Clock clock)
    : m_sink(std::move(sink))
    , m_gapMs(gap.count())
    , m_reportSpanMs(reportSpan.count())
    , m_clock(std::move(clock))
{
}

qint64 LogRepeats::steadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

QString LogRepeats::countLine(const Burst &burst)
{
    // The arguments fill the suffix alone, so a %1 inside the line stays as it is. A line at 0 ms
    // repeated at 100 and 250 reads 2 more times in 250 ms.
    return burst.line
           + QStringLiteral(" [repeated %1 more times in %2 ms]").arg(burst.repeats).arg(burst.lastAt - burst.firstAt);
}

void LogRepeats::takeEnded(qint64 now, std::vector<QString> &out)
{
    const auto ended = [&](const Burst &burst) { return now - burst.lastAt > m_gapMs; };
    for (const Burst &burst : m_open) {
        if (ended(burst) && burst.repeats > 0)
            out.push_back(countLine(burst));
    }
    m_open.erase(std::remove_if(m_open.begin(), m_open.end(), ended), m_open.end());
}

void LogRepeats::write(const QString &line)
{
    std::vector<QString> out;
    {
        const qint64 now = m_clock();
        QMutexLocker lock(&m_mutex);
        // Done before the lookup, so a line back after the gap has its old count told and is then
        // written in full as a new burst.
        takeEnded(now, out);
        const auto open =
            std::find_if(m_open.begin(), m_open.end(), [&](const Burst &burst) { return burst.line == line; });
        if (open != m_open.end()) {
            ++open->repeats;
            open->lastAt = now;
            if (now - open->firstAt >= m_reportSpanMs) {
                out.push_back(countLine(*open));
                open->repeats = 0;
                open->firstAt = now;
            }
        } else {
            // The burst quiet for longest goes, which need not be the first in m_open.
            if (m_open.size() >= std::size_t(MAX_OPEN_BURSTS)) {
                const auto oldest = std::min_element(
                    m_open.begin(), m_open.end(), [](const Burst &a, const Burst &b) { return a.lastAt < b.lastAt; });
                if (oldest->repeats > 0)
                    out.push_back(countLine(*oldest));
                m_open.erase(oldest);
            }
            m_open.push_back(Burst{line, now, now, 0});
            out.push_back(line);
        }
    }
    for (const QString &text : out)
        m_sink(text);
}

void LogRepeats::flush()
{
    std::vector<QString> out;
    {
        QMutexLocker lock(&m_mutex);
        for (const Burst &burst : m_open) {
            if (burst.repeats > 0)
                out.push_back(countLine(burst));
        }
        m_open.clear();
    }
    for (const QString &text : out)
        m_sink(text);
}
