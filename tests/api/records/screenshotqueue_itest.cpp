/*
 * Runs the screenshot queue under real threads, once with two readers racing for a single entry
 * and once with a writer and a reader working side by side. Results are collected by the threads
 * and read by the test after both have been joined, so they need no lock of their own.
 */
#include <gtest/gtest.h>

#include <QPixmap>
#include <QSemaphore>
#include <QThread>

#include "support/TestThread.h"
#include "util/clsScreenShotQueue.h"

#include <memory>

namespace {

// Two readers released together on a queue of one entry: exactly one gets it.
TEST(ScreenShotQueueThreads, TwoReadersTakeOneEntryOnce)
{
    // Repeated because a race depends on timing and a single round could pass by luck.
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        clsScreenShotQueue queue;
        queue.enQueue(clsUPixmap(QPixmap(3, 3), QStringLiteral("only")));

        QSemaphore ready;
        QSemaphore go;
        clsUPixmap results[2];
        std::unique_ptr<TestThread> readers[2];
        for (int i = 0; i < 2; ++i) {
            // The index is captured by value, since the loop changes it while the thread may still
            // be starting. Each reader writes to its own slot.
            readers[i] = std::make_unique<TestThread>([&, i] {
                ready.release();
                go.acquire();
                results[i] = queue.deQueue();
            });
            readers[i]->start();
        }
        // Waits until both readers have reported in, so that neither has finished before the other
        // is running.
        ASSERT_TRUE(ready.tryAcquire(2, 20000));
        go.release(2);
        for (auto &t : readers)
            ASSERT_TRUE(t->join(20000));

        // Two would mean the entry was handed out twice, zero that it was lost.
        const int taken = int(!results[0].isNull()) + int(!results[1].isNull());
        EXPECT_EQ(taken, 1);
        const clsUPixmap &winner = results[0].isNull() ? results[1] : results[0];
        const clsUPixmap &loser = results[0].isNull() ? results[0] : results[1];
        EXPECT_EQ(winner.m_id, QStringLiteral("only"));
        EXPECT_TRUE(loser.m_id.isEmpty());
        EXPECT_TRUE(queue.m_queue.isEmpty());
    }
}

// A producer and a consumer at once: nothing lost, nothing doubled, order kept.
TEST(ScreenShotQueueThreads, ProducerAndConsumerKeepOrder)
{
    clsScreenShotQueue queue;
    const QPixmap pixels(2, 2);
    constexpr int kCount = 2000;
    TestThread producer([&] {
        for (int i = 0; i < kCount; ++i)
            queue.enQueue(clsUPixmap(pixels, QString::number(i)));
    });
    QStringList taken;
    TestThread consumer([&] {
        // A lost entry keeps this loop from ending, which shows up as a failed join below. An
        // empty queue yields a null entry, so the loop simply tries again.
        while (taken.size() < kCount) {
            const clsUPixmap got = queue.deQueue();
            if (!got.isNull())
                taken << got.m_id;
            else
                QThread::yieldCurrentThread();
        }
    });
    producer.start();
    consumer.start();
    ASSERT_TRUE(producer.join(20000));
    ASSERT_TRUE(consumer.join(20000));
    ASSERT_EQ(taken.size(), kCount);
    // Ids were queued as "0", "1", "2" and so on; a doubled or swapped entry shifts the sequence
    // and fails at its position.
    for (int i = 0; i < kCount; ++i)
        ASSERT_EQ(taken.at(i), QString::number(i));
    EXPECT_TRUE(queue.m_queue.isEmpty());
}

} // namespace
