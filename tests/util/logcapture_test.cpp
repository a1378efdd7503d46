// The tests' log capture under threads that log at once: it takes no lock on
// the logging side, so these check that no line is lost or reordered there,
// and that a reader sees what was logged before the line it waited for.

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QTest>

#include <atomic>
#include <thread>
#include <vector>

namespace {

constexpr int kThreads = 4;
constexpr int kEach = 300;

// Starts the threads together and joins them; each logs kEach pairs of a
// debug line and a warning, "t<thread> <index>".
void logFromThreadsAtOnce()
{
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&go, t] {
            while (!go.load(std::memory_order_relaxed))
                std::this_thread::yield();
            for (int i = 0; i < kEach; ++i) {
                qDebug("t%d %d", t, i);
                qWarning("t%d %d", t, i);
            }
        });
    }
    go.store(true, std::memory_order_relaxed);
    for (std::thread &thread : threads)
        thread.join();
}

TEST(LogCaptureThreads, EveryLineOfEveryThreadIsKeptInThatThreadsOrder)
{
    struct Case
    {
        const char *name;
        LogCapture::Form form;
        QStringList perPair; // what one pair of a thread leaves, %1 its text
    };
    const Case cases[] = {
        {"plain", LogCapture::Plain, {QStringLiteral("%1"), QStringLiteral("%1")}},
        {"typed", LogCapture::Typed, {QStringLiteral("debug %1"), QStringLiteral("warning %1")}},
        {"warnings", LogCapture::Warnings, {QStringLiteral("%1")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(c.form);
        logFromThreadsAtOnce();
        const QStringList lines = log.lines();
        ASSERT_EQ(lines.size(), kThreads * kEach * c.perPair.size());
        for (int t = 0; t < kThreads; ++t) {
            QStringList expected;
            for (int i = 0; i < kEach; ++i) {
                for (const QString &form : c.perPair)
                    expected << form.arg(QStringLiteral("t%1 %2").arg(t).arg(i));
            }
            const QString thread = QStringLiteral("t%1").arg(t);
            QStringList own;
            for (const QString &line : lines) {
                const QStringList words = line.split(QLatin1Char(' '));
                if (words.size() >= 2 && words.at(words.size() - 2) == thread)
                    own << line;
            }
            EXPECT_EQ(own, expected) << "thread " << t;
        }
    }
}

TEST(LogCaptureThreads, ALineLoggedBeforeTheLineWaitedForIsReadBeforeIt)
{
    LogCapture log;
    std::atomic<bool> handedOver{false};
    std::thread first([&] {
        qDebug("first");
        handedOver.store(true, std::memory_order_release);
    });
    std::thread second([&] {
        while (!handedOver.load(std::memory_order_acquire))
            std::this_thread::yield();
        qDebug("second");
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.has("second"); }, 60000));
    const QStringList lines = log.lines();
    EXPECT_EQ(lines, (QStringList{QStringLiteral("first"), QStringLiteral("second")}));
    first.join();
    second.join();
}

} // namespace
