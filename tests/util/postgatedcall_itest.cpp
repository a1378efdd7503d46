// Hand-overs between threads without a lock of their own: a call posted to
// the GUI thread sees what its poster wrote before the post, a call whose
// receiver went first is dropped unrun with its captures let go there, and a
// thread's last writes reach the owner that joined it. Run under the thread
// sanitizer too, where a hand-over it cannot see fails the suite.

#include "util/clsThreadHandOff.h"
#include "util/postGatedCall.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

TEST(PostGatedCall, EachCallSeesWhatItsPosterWroteBeforeThePost)
{
    constexpr int kPosters = 4;
    constexpr int kEach = 50;
    QObject receiver;
    // Plain fields: only the hand-over orders the poster's write before the read.
    std::vector<int> written(kPosters * kEach, 0);
    std::vector<int> seen(kPosters * kEach, -1);
    std::atomic<int> ran{0};
    std::vector<std::thread> posters;
    for (int p = 0; p < kPosters; ++p) {
        posters.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i) {
                const int slot = p * kEach + i;
                written[slot] = slot + 1;
                EXPECT_TRUE(postGatedCall(&receiver, [&, slot] {
                    seen[slot] = written[slot];
                    ++ran;
                }));
            }
        });
    }
    for (std::thread &poster : posters)
        poster.join();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ran.load() == kPosters * kEach; }, 60000));
    for (int slot = 0; slot < kPosters * kEach; ++slot)
        EXPECT_EQ(seen[slot], slot + 1) << slot;
}

TEST(PostGatedCall, ACallWhoseReceiverWentFirstIsDroppedAndItsCapturesLetGo)
{
    auto receiver = std::make_unique<QObject>();
    auto capture = std::make_shared<int>(0);
    std::weak_ptr<int> watch = capture;
    bool ran = false;
    std::thread poster([&, capture]() mutable {
        *capture = 7; // written here, let go on the GUI thread
        EXPECT_TRUE(postGatedCall(receiver.get(), [&ran, capture] { ran = *capture == 7; }));
        capture.reset();
    });
    poster.join();
    capture.reset();
    receiver.reset();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(postGatedCall(nullptr, [] {}));
}

class HandOffThread : public QThread
{
public:
    ~HandOffThread() override
    {
        m_end.joinAndTake(this);
        lastWritten = written; // read after the join only
    }
    void run() override
    {
        for (int i = 1; i <= 100; ++i)
            written = i;
        m_end.publishWhenFinished(this);
    }
    int written = 0;
    static int lastWritten;

private:
    clsThreadHandOff m_end;
};
int HandOffThread::lastWritten = 0;

TEST(ThreadHandOff, AJoinedThreadsLastWritesReachItsOwner)
{
    auto *thread = new HandOffThread;
    thread->start();
    delete thread;
    EXPECT_EQ(HandOffThread::lastWritten, 100);
}

} // namespace
