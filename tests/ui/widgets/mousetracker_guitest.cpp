/*
 * Checks a thread object that paces the polling of the pointer, while the position itself is read
 * and reported on the GUI thread, and that goes away through stopAndDeleteLater(). The tests
 * shorten the pace where they need several ticks, count what arrives, then stop the tracker. The
 * waits have to let the event loop run, since the reports are delivered on the test's own thread.
 * A QPointer tells when the tracker is gone, as the raw pointer must not be used after that.
 */
#include "ui/toolbar/clsMouseTracker.h"
#include "support/DeferredDeletes.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <atomic>

namespace {

TEST(MouseTracker, ReportsThePointerOnTheReceiversThreadUntilStopped)
{
    QCursor::setPos(QPoint(123, 45));
    // Confirms that the platform really moves the pointer; without that the comparisons below
    // would mean nothing.
    ASSERT_EQ(QCursor::pos(), QPoint(123, 45));

    auto *tracker = new clsMouseTracker;
    tracker->setPollInterval(20);
    QObject receiver;
    QList<QPoint> positions;
    QList<QThread *> threads;
    QObject::connect(tracker, &clsMouseTracker::emitCursorUpdate, &receiver, [&](QPoint p) {
        positions << p;
        threads << QThread::currentThread();
    });
    std::atomic<bool> finished{false};
    // QThread emits finished() from the ending thread, and a direct connection runs the lambda
    // there, which is why the flag is atomic.
    QObject::connect(
        tracker, &QThread::finished, tracker, [&] { finished = true; }, Qt::DirectConnection);
    QPointer<clsMouseTracker> alive(tracker);

    tracker->start(QThread::InheritPriority);
    ASSERT_TRUE(waitUntil([&] { return positions.size() >= 3; }));
    for (int i = 0; i < positions.size(); ++i) {
        EXPECT_EQ(positions.at(i), QPoint(123, 45));
        EXPECT_EQ(threads.at(i), QThread::currentThread());
    }

    QCursor::setPos(QPoint(7, 8));
    ASSERT_TRUE(waitUntil([&] { return positions.last() == QPoint(7, 8); }));

    tracker->stopAndDeleteLater();
    ASSERT_TRUE(waitUntil([&] { return alive.isNull(); }));
    EXPECT_TRUE(finished);
}

// The screens and the pointer are the GUI thread's: the position is read,
// and the report emitted, there and not on the pacing thread.
TEST(MouseTracker, ThePointerIsReadOnTheGuiThread)
{
    auto *tracker = new clsMouseTracker;
    tracker->setPollInterval(20);
    std::atomic<int> reports{0};
    std::atomic<int> offGuiThread{0};
    QThread *const gui = QThread::currentThread();
    // The direct connection runs the lambda on whichever thread emits, so it exposes that thread;
    // a queued one would land on the GUI thread and hide a wrong emission.
    QObject::connect(
        tracker, &clsMouseTracker::emitCursorUpdate, tracker,
        [&, gui](QPoint) {
            if (QThread::currentThread() != gui)
                ++offGuiThread;
            ++reports;
        },
        Qt::DirectConnection);
    QPointer<clsMouseTracker> alive(tracker);
    tracker->start();
    ASSERT_TRUE(waitUntil([&] { return reports >= 3; }));
    tracker->stopAndDeleteLater();
    ASSERT_TRUE(waitUntil([&] { return alive.isNull(); }));
    EXPECT_EQ(offGuiThread.load(), 0) << "of " << reports.load() << " reports";
}

// The owner that has no use for the position is asked, on the GUI thread, at
// each tick, and no position is read or reported until it wants one.
TEST(MouseTracker, ReadsThePointerOnlyWhileItsOwnerWantsIt)
{
    auto *tracker = new clsMouseTracker;
    tracker->setPollInterval(20);
    bool wanted = false;
    int asked = 0;
    int askedOffGuiThread = 0;
    QThread *const gui = QThread::currentThread();
    tracker->setPositionWanted([&, gui] {
        ++asked;
        if (QThread::currentThread() != gui)
            ++askedOffGuiThread;
        return wanted;
    });
    int reports = 0;
    QObject receiver;
    QObject::connect(tracker, &clsMouseTracker::emitCursorUpdate, &receiver, [&](QPoint) { ++reports; });
    QPointer<clsMouseTracker> alive(tracker);

    tracker->start();
    ASSERT_TRUE(waitUntil([&] { return asked >= 3; }));
    // Three questions without a report show that the ticks go on while the position is unwanted.
    EXPECT_EQ(reports, 0);
    wanted = true;
    // Not an ASSERT, so that a missing report still lets the tracker be stopped below.
    EXPECT_TRUE(waitUntil([&] { return reports >= 1; }));
    tracker->stopAndDeleteLater();
    ASSERT_TRUE(waitUntil([&] { return alive.isNull(); }));
    EXPECT_EQ(askedOffGuiThread, 0);
}

TEST(MouseTracker, StopWhileSleepingEndsTheThreadBeforeTheTrackerGoes)
{
    auto *tracker = new clsMouseTracker; // the real pace: stopped during its first pause
    std::atomic<int> reports{0};
    QObject::connect(
        tracker, &clsMouseTracker::emitCursorUpdate, tracker, [&] { ++reports; }, Qt::DirectConnection);
    std::atomic<bool> finished{false};
    bool finishedBeforeDeletion = false;
    QObject::connect(
        tracker, &QThread::finished, tracker, [&] { finished = true; }, Qt::DirectConnection);
    // Copies the flag at the moment of destruction, so the order is checked, not just that both
    // events took place.
    QObject::connect(tracker, &QObject::destroyed, [&] { finishedBeforeDeletion = finished; });
    QPointer<clsMouseTracker> alive(tracker);

    tracker->start();
    ASSERT_TRUE(waitUntil([&] { return reports >= 1; }));
    tracker->stopAndDeleteLater();
    ASSERT_TRUE(waitUntil([&] { return alive.isNull(); }));
    EXPECT_TRUE(finishedBeforeDeletion);
}

TEST(MouseTracker, ATrackerNeverStartedIsStillDeleted)
{
    QPointer<clsMouseTracker> alive(new clsMouseTracker);
    // No finished() will come from a thread that never ran, so the deletion cannot wait for it.
    alive->stopAndDeleteLater();
    flushDeferredDeletes();
    EXPECT_TRUE(alive.isNull());
}

} // namespace
