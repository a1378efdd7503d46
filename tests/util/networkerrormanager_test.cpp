/*
 * Drives a clsNetworkErrorManager through its recording, history and retry calls and checks both
 * what it keeps and what it emits. The fixture gives each test a fresh manager with a spy on each
 * of its two signals, so counts start at zero, and an event loop matters only for the delayed and
 * the queued delivery. A recorded event goes into the history and, unless its state is negative,
 * also becomes the current state and is broadcast. The last two tests leave the manager out and
 * check the event class itself: its copies and its process-wide id counter.
 */
#include "util/clsNetworkErrorManager.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStringList>

#include <cstdlib>

using NES = clsNetworkErrorEvent;

namespace {

class NetworkErrorManagerTest : public ::testing::Test
{
protected:
    // Must stay declared before the spies: their initializers connect to it, and reverse
    // destruction takes the spies down first.
    clsNetworkErrorManager m;
    QSignalSpy changes{&m, &clsNetworkErrorManager::on_stateChange};
    QSignalSpy retries{&m, &clsNetworkErrorManager::on_suggestRetry};
};

// Receives through a connection made by signature, as the windows connect.
class SignatureReceiver : public QObject
{
    Q_OBJECT
public:
    QList<int> states;
public slots:
    // The parameter type is written out in full because string-based connections compare
    // signatures as text; the NES alias here would not match the SLOT() string.
    void onRetry(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t state) { states << int(state); }
};

} // namespace

TEST_F(NetworkErrorManagerTest, ConstructorPublishesTheInstanceAndStartsNormal)
{
    // The pointer is static, so it has to name this test's manager even if earlier tests in the
    // process built others.
    EXPECT_EQ(clsNetworkErrorManager::g_singleton, &m);
    EXPECT_EQ(m.getCurrentState(), NES::NEM_STATE_NORMAL);
    EXPECT_EQ(m.getHistoryLength(), 0);
}

TEST_F(NetworkErrorManagerTest, RecordingBroadcastsEveryTimeAndKeepsHistory)
{
    // The same state and text twice on purpose: repeats are not merged, so two calls give two
    // broadcasts and two history entries.
    m.recordEvent(NES::NEM_STATE_SOCKET_DISCONNECTED, QStringLiteral("Socket disconnected"));
    m.recordEvent(NES::NEM_STATE_SOCKET_DISCONNECTED, QStringLiteral("Socket disconnected"));

    ASSERT_EQ(changes.count(), 2);
    for (const auto &args : changes) {
        EXPECT_EQ(args.at(0).value<NES::NETWORK_ERROR_STATE_t>(), NES::NEM_STATE_SOCKET_DISCONNECTED);
        EXPECT_EQ(args.at(1).toString(), QStringLiteral("Socket disconnected"));
    }
    EXPECT_EQ(m.getHistoryLength(), 2);
    EXPECT_EQ(m.getCurrentState(), NES::NEM_STATE_SOCKET_DISCONNECTED);
    // The broadcast time is the time kept in the history.
    EXPECT_EQ(changes.at(1).at(2).toDateTime(), m.getHistory(1).getTime());
    EXPECT_EQ(m.getCurrentTime(), m.getHistory(1).getTime());
    // Recording alone does not suggest a retry; that takes a retry request.
    EXPECT_EQ(retries.count(), 0);
}

TEST_F(NetworkErrorManagerTest, NegativeStateIsOnlyKeptInHistory)
{
    m.recordEvent(NES::NEM_STATE_ERROR_TITLE, QStringLiteral("Error indicated by title"));
    // Forgets the first broadcast, so the zero below speaks only of the invalid event. The
    // manager's history is untouched, which is why its length still reaches 2.
    changes.clear();
    LogCapture log(LogCapture::Typed);

    m.recordEvent(NES::NEM_STATE_INVALID, QStringLiteral("bogus"));

    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(m.getCurrentState(), NES::NEM_STATE_ERROR_TITLE);
    EXPECT_EQ(m.getCurrentDescription(), QStringLiteral("Error indicated by title"));
    ASSERT_EQ(m.getHistoryLength(), 2);
    // Index -1 is the newest entry, so history and current state now differ: the history ends with
    // the invalid event while the current state is still the title error.
    EXPECT_EQ(m.getHistory(-1).getState(), NES::NEM_STATE_INVALID);
    EXPECT_EQ(m.getHistory(-1).getDescription(), QStringLiteral("bogus"));
    EXPECT_TRUE(log.lines().contains(QStringLiteral("warning Ignoring invalid NEM state -1 but saving to history")))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST_F(NetworkErrorManagerTest, AssertNormalRecordsOnlyALeaveFromError)
{
    // Already normal, so nothing is recorded or broadcast.
    m.assertNormal();
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(m.getHistoryLength(), 0);

    m.recordEvent(NES::NEM_STATE_WEBVIEW_LOAD_FAILED, QStringLiteral("Webview load failed: https://x/"));
    m.assertNormal();
    m.assertNormal();

    // One broadcast for the load failure and one for the first assertNormal(); the second call
    // finds the state normal and adds nothing.
    ASSERT_EQ(changes.count(), 2);
    EXPECT_EQ(changes.at(1).at(0).value<NES::NETWORK_ERROR_STATE_t>(), NES::NEM_STATE_NORMAL);
    EXPECT_EQ(changes.at(1).at(1).toString(), QStringLiteral("assert return to normal state"));
    EXPECT_EQ(m.getHistoryLength(), 2);
    EXPECT_EQ(m.getCurrentState(), NES::NEM_STATE_NORMAL);
}

TEST_F(NetworkErrorManagerTest, HistoryIndexing)
{
    const struct
    {
        NES::NETWORK_ERROR_STATE_t state;
        const char *text;
    } recorded[] = {
        {NES::NEM_STATE_WEBVIEW_LOAD_FAILED, "one"},
        {NES::NEM_STATE_SOCKET_DISCONNECTED, "two"},
        {NES::NEM_STATE_NORMAL, "three"},
    };

    // Empty history first.
    const NES empty = m.getHistory(0);
    // A bad index yields an event that carries the error in its state and description, so callers
    // must check the state before using the rest.
    EXPECT_EQ(empty.getState(), NES::NEM_STATE_INVALID_INDEX);
    EXPECT_EQ(empty.getDescription(), QStringLiteral("Invalid index 0, history length 0"));

    for (const auto &r : recorded)
        m.recordEvent(r.state, QString::fromLatin1(r.text));

    // Indexes from 0 count from the oldest entry, negative ones from the end. With 3 entries, -1
    // is entry 2 and -3 is entry 0, while -4 falls before the start and 3 past the end; the two
    // failures are worded differently.
    const struct
    {
        int index;
        NES::NETWORK_ERROR_STATE_t state;
        const char *description;
    } rows[] = {
        {0, NES::NEM_STATE_WEBVIEW_LOAD_FAILED, "one"},
        {2, NES::NEM_STATE_NORMAL, "three"},
        {-1, NES::NEM_STATE_NORMAL, "three"},
        {-3, NES::NEM_STATE_WEBVIEW_LOAD_FAILED, "one"},
        {-4, NES::NEM_STATE_INVALID_INDEX, "Invalid end offset index -4, history length = 3"},
        {3, NES::NEM_STATE_INVALID_INDEX, "Invalid index 3, history length 3"},
        {1000, NES::NEM_STATE_INVALID_INDEX, "Invalid index 1000, history length 3"},
    };
    for (const auto &r : rows) {
        const NES e = m.getHistory(r.index);
        EXPECT_EQ(e.getState(), r.state) << r.index;
        EXPECT_EQ(e.getDescription(), QString::fromLatin1(r.description)) << r.index;
    }
    // Failed look-ups leave no entry behind.
    EXPECT_EQ(m.getHistoryLength(), 3);
    // Entries are copies of the recorded event, id included.
    EXPECT_EQ(m.getHistory(-1).getEventId(), m.getHistory(2).getEventId());
    // Compared relative to each other, because the counter is shared by the whole process and its
    // value here depends on what ran before.
    EXPECT_EQ(m.getHistory(1).getEventId(), m.getHistory(0).getEventId() + 1);
}

TEST_F(NetworkErrorManagerTest, RetryRequestCarriesTheCurrentState)
{
    LogCapture log(LogCapture::Typed);
    m.handleRetryRequest();
    m.recordEvent(NES::NEM_STATE_ERROR_TITLE, QStringLiteral("Error indicated by title"));
    // A negative state does not replace the current one, so the next request still carries the
    // title error.
    m.recordEvent(NES::NEM_STATE_INVALID, QStringLiteral("ignored"));
    m.handleRetryRequest();

    ASSERT_EQ(retries.count(), 2);
    EXPECT_EQ(retries.at(0).at(0).value<NES::NETWORK_ERROR_STATE_t>(), NES::NEM_STATE_NORMAL);
    EXPECT_EQ(retries.at(1).at(0).value<NES::NETWORK_ERROR_STATE_t>(), NES::NEM_STATE_ERROR_TITLE);
    EXPECT_EQ(log.lines().count(QStringLiteral("debug Suggesting retry")), 2);
}

TEST_F(NetworkErrorManagerTest, DelayedRetryFiresOnceLater)
{
    m.handleDelayedRetry(20);
    EXPECT_EQ(retries.count(), 0); // not synchronous
    // Runs an event loop until the signal arrives, at most 5000 ms, so a slow machine does not
    // fail the test.
    ASSERT_TRUE(retries.wait(5000));
    EXPECT_EQ(retries.count(), 1);
    QCoreApplication::processEvents();
    // Here the timeout is the success: no second signal within 100 ms means the delay does not
    // repeat.
    EXPECT_FALSE(retries.wait(100));
    EXPECT_EQ(retries.count(), 1);
}

TEST_F(NetworkErrorManagerTest, SignalsConnectBySignatureAndQueue)
{
    SignatureReceiver receiver;
    // A signature that does not match is found only at run time, as a failed connection, hence the
    // assertion. Queuing also needs the state type known to Qt's meta-type system, since the
    // argument is copied into the posted event.
    ASSERT_TRUE(QObject::connect(&m, SIGNAL(on_suggestRetry(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t)), &receiver,
                                 SLOT(onRetry(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t)), Qt::QueuedConnection));
    m.recordEvent(NES::NEM_STATE_SOCKET_DISCONNECTED, QStringLiteral("Socket disconnected"));
    m.handleRetryRequest();
    EXPECT_TRUE(receiver.states.isEmpty());
    // Delivers just the calls queued for this receiver, without running a whole event loop.
    QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
    // The state's number is spelled out, so renumbering the enum shows up here.
    EXPECT_EQ(receiver.states, QList<int>{3});
}

TEST(NetworkErrorEvent, CopiesKeepValuesWithTheirOwnObject)
{
    const QDateTime t = QDateTime::currentDateTime();
    QObject parent;
    NES a(NES::NEM_STATE_ERROR_TITLE, QStringLiteral("title"), t);
    a.setParent(&parent);
    NES b(a);
    // Starts with other values and an id of its own, so the assignment has to replace all of them.
    NES c(NES::NEM_STATE_NORMAL, QString(), QDateTime());
    c = a;
    for (const NES *e : {&b, &c}) {
        EXPECT_EQ(e->getState(), NES::NEM_STATE_ERROR_TITLE);
        EXPECT_EQ(e->getDescription(), QStringLiteral("title"));
        EXPECT_EQ(e->getTime(), t);
        EXPECT_EQ(e->getEventId(), a.getEventId());
        // The parent is not copied: a copy owned by the same parent would be deleted by it as well
        // as by its own scope.
        EXPECT_EQ(e->parent(), nullptr);
    }
    a.setParent(nullptr);
}

TEST(NetworkErrorEvent, IdsStartAt65536AndCountUp)
{
    // A fresh process shows the counter's first value.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test binary anew for the child, whereas a plain fork would
    // inherit a counter already advanced. The child reports through its exit code: 0 only for ids
    // 65536 and then 65537.
    EXPECT_EXIT(
        {
            const NES first(NES::NEM_STATE_NORMAL, QString(), QDateTime());
            const NES second(NES::NEM_STATE_NORMAL, QString(), QDateTime());
            std::exit(first.getEventId() == 65536 && second.getEventId() == 65537 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, "fast");

    const qint64 next = NES::g_nextEventId;
    // The factory hands out the current value and then advances: at 65540 it returns 65540 and
    // leaves 65541.
    EXPECT_EQ(NES::_eventIdFactory(), next);
    EXPECT_EQ(NES::g_nextEventId, next + 1);
}

#include "networkerrormanager_test.moc"
