#pragma once
// One log site's lines with their repeats counted: a line written again
// within the gap since its last writing is counted, not written, and the
// count follows when its burst ends, so a class of ten thousand answers writes
// a site's line once per burst, not once per answer. A burst ends when the
// line has not come for the gap (told at the site's next line or at flush()),
// and a long burst tells its count so far every report span. Lines that take
// turns at a site (an event of two channels) keep a burst each. Any thread;
// the sink is called with no lock held.

#include <QMutex>
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

class LogRepeats
{
public:
    // How long a line may be away and still be a repeat of its burst.
    static constexpr std::chrono::milliseconds BURST_GAP{2000};
    // How often a burst that goes on tells its count.
    static constexpr std::chrono::milliseconds REPORT_SPAN{10000};
    // Bursts a site keeps open at once; a new line past them ends the oldest.
    static constexpr int MAX_OPEN_BURSTS = 16;

    // Writes one line where the site logs (its own file, line and function).
    using Sink = std::function<void(const QString &)>;
    // Milliseconds of a steady clock.
    using Clock = std::function<qint64()>;

    explicit LogRepeats(Sink sink, std::chrono::milliseconds gap = BURST_GAP,
                        std::chrono::milliseconds reportSpan = REPORT_SPAN, Clock clock = steadyMs);
    LogRepeats(const LogRepeats &) = delete;
    LogRepeats &operator=(const LogRepeats &) = delete;

    // Writes the line unless it repeats an open burst; tells the bursts that ended.
    void write(const QString &line);
    // Tells every open burst's count; the owner calls it where its lines end
    // (a connection closed, a queue stopped).
    void flush();

    static qint64 steadyMs();

private:
    struct Burst
    {
        QString line;
        qint64 firstAt = 0;
        qint64 lastAt = 0;
        qint64 repeats = 0; // not written since the burst's line or last count
    };

    static QString countLine(const Burst &burst);
    // The counts to write for bursts that ended by `now`; the caller holds m_mutex.
    void takeEnded(qint64 now, std::vector<QString> &out);

    const Sink m_sink;
    const qint64 m_gapMs;
    const qint64 m_reportSpanMs;
    const Clock m_clock;
    QMutex m_mutex;
    std::vector<Burst> m_open; // oldest first, so counts come in the order of their lines
};
