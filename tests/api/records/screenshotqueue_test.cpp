/*
 * Checks a queue of id-tagged pixmaps: entries leave in the order they came, with their ids and
 * pixels, and an empty queue answers with a null picture instead of failing. The tests go through
 * enQueue, deQueue and clearQueue and look into m_queue to confirm what is held. Each test builds
 * its own queue, so no state passes between them.
 */
#include <gtest/gtest.h>

#include <QPixmap>

#include "util/clsScreenShotQueue.h"

namespace {

clsUPixmap shot(const QString &id, int width)
{
    // QPixmap leaves the pixels of a new picture undefined, so tests may compare width, id or
    // cacheKey, but not colours.
    return clsUPixmap(QPixmap(width, 2), id);
}

TEST(ScreenShotQueue, EmptyQueueGivesNullPicture)
{
    clsScreenShotQueue queue;
    EXPECT_EQ(queue.parent(), nullptr);
    const clsUPixmap got = queue.deQueue();
    EXPECT_TRUE(got.isNull());
    EXPECT_TRUE(got.m_id.isEmpty());
    EXPECT_TRUE(queue.m_queue.isEmpty());
}

TEST(ScreenShotQueue, FirstInFirstOutWithIds)
{
    clsScreenShotQueue queue;
    EXPECT_TRUE(queue.enQueue(shot(QStringLiteral("a"), 1)));
    EXPECT_TRUE(queue.enQueue(shot(QStringLiteral("b"), 2)));
    EXPECT_TRUE(queue.enQueue(shot(QStringLiteral("c"), 3)));
    EXPECT_EQ(queue.m_queue.size(), 3);
    for (const auto &[id, width] : {std::pair{"a", 1}, std::pair{"b", 2}, std::pair{"c", 3}}) {
        const clsUPixmap got = queue.deQueue();
        EXPECT_EQ(got.m_id, QString::fromLatin1(id));
        EXPECT_EQ(got.width(), width);
    }
    EXPECT_TRUE(queue.deQueue().isNull());
}

TEST(ScreenShotQueue, EntriesShareThePixels)
{
    clsScreenShotQueue queue;
    const clsUPixmap in = shot(QStringLiteral("x"), 4);
    queue.enQueue(in);
    // Equal keys mean both pixmaps refer to the same data; a deep copy on the way in or out would
    // fail here.
    EXPECT_EQ(queue.deQueue().cacheKey(), in.cacheKey());
}

TEST(ScreenShotQueue, Clear)
{
    clsScreenShotQueue queue;
    queue.clearQueue();
    EXPECT_TRUE(queue.m_queue.isEmpty());

    queue.enQueue(shot(QStringLiteral("1"), 1));
    queue.enQueue(shot(QStringLiteral("2"), 1));
    queue.clearQueue();
    EXPECT_TRUE(queue.m_queue.isEmpty());
    EXPECT_TRUE(queue.deQueue().isNull());

    // Still usable after clearing.
    queue.enQueue(shot(QStringLiteral("3"), 1));
    EXPECT_EQ(queue.deQueue().m_id, QStringLiteral("3"));
}

TEST(ScreenShotQueue, EmptyPictureWithIdIsAnEntry)
{
    // The quiz image queue holds empty pictures tagged with an id.
    clsScreenShotQueue queue;
    clsUPixmap tag;
    tag.m_id = QStringLiteral("quiz-1");
    EXPECT_TRUE(queue.enQueue(tag));
    EXPECT_EQ(queue.m_queue.size(), 1);
    // The id alone tells this entry from the answer of an empty queue, as both pictures are null.
    EXPECT_EQ(queue.deQueue().m_id, QStringLiteral("quiz-1"));
    EXPECT_TRUE(queue.m_queue.isEmpty());
}

} // namespace
