// Session messages of the instructor web application and live events
// dispatched on the GUI thread: the course session emits them with the
// course-session mutex free, and the toolbar's handlers, which read the
// course session, take it.

#include "api/clsVellCourseSession.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QJsonObject>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Delivers session messages to a toolbar as JSON documents and checks that their handlers run and
// that the session's signals go out with the mutex free. Each message is an object with one key,
// the event kind, whose value is the event's data. Both tests first call CourseCreateAndConnect,
// since the course session it sets up is what emits the signals. The first test finds its evidence
// in the log, the second in a probe connected to the signals themselves.
QJsonDocument sessionMessagesEvent(const char *kind, const QJsonObject &data)
{
    return QJsonDocument(QJsonObject{{QString::fromUtf8(kind), data}});
}

// Makes the session pointer and its mutex public, so that the probe can try the very lock the
// toolbar uses.
class LockProbeToolbar : public clsMainToolbarWindow
{
public:
    LockProbeToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
    }
    using clsMainToolbarWindow::m_courseSession;
    using clsMainToolbarWindow::m_courseSessionMutex;
};

} // namespace

TEST(SessionMessagesOnGuiThread, EachReachesItsHandlerWithoutLockingTheToolbarUp)
{
    clsMainToolbarWindow toolbar(nullptr, nullptr, nullptr, nullptr, nullptr);
    toolbar.CourseCreateAndConnect(QStringLiteral("u1"), QStringLiteral("c1"), false);

    struct Case
    {
        const char *kind;
        QJsonObject data;
        const char *handler;
    };
    const Case cases[] = {
        {"sessionQuestionEndEvent", {{"sessionId", "s1"}}, "handleSessionQuestionEndEventReceived"},
        {"sessionToggleResultsEvent", {{"sessionId", "s1"}}, "handleSessionToggleResultsEventReceived"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        // A new capture for each case, so a handler name logged by the case before cannot satisfy
        // this one.
        LogCapture log;
        toolbar.processWebSocketJsonDocument(sessionMessagesEvent(c.kind, c.data));
        // The handler may run after the delivering call has returned, hence the wait instead of a
        // single look at the log.
        EXPECT_TRUE(waitUntil([&] { return log.anyContains(QString::fromUtf8(c.handler)); }));
    }
}

// A receiver called directly may reach back into the toolbar (the vote
// requests take the course-session mutex): none is called with it held.
TEST(SessionMessagesOnGuiThread, EachSignalGoesOutWithTheCourseSessionMutexFree)
{
    LockProbeToolbar toolbar;
    toolbar.CourseCreateAndConnect(QStringLiteral("u1"), QStringLiteral("c1"), false);
    clsVellCourseSession *session = toolbar.m_courseSession;
    ASSERT_TRUE(session);

    std::vector<bool> mutexFree;
    // tryLock without a timeout never waits, so a lock that cannot be had is recorded as false
    // instead of hanging the test. The probe unlocks only what it took, which leaves the mutex as
    // the emitter had it.
    const auto probe = [&] {
        const bool free = toolbar.m_courseSessionMutex.tryLock();
        if (free)
            toolbar.m_courseSessionMutex.unlock();
        mutexFree.push_back(free);
    };
    using S = clsVellCourseSession;
    // A direct connection runs the probe inside the emit, on the emitting thread, so it sees the
    // mutex as it is at that moment. A queued one would run later, when the lock could already
    // have been released.
    QObject::connect(session, &S::on_sessionQuestionEndEventReceived, session, probe, Qt::DirectConnection);
    QObject::connect(session, &S::on_classSessionJoined, session, probe, Qt::DirectConnection);
    QObject::connect(session, &S::on_submitQuiz, session, probe, Qt::DirectConnection);

    struct Case
    {
        const char *what;
        std::function<void()> deliver;
    };
    const Case cases[] = {
        {"session question end",
         [&] {
             toolbar.processWebSocketJsonDocument(
                 sessionMessagesEvent("sessionQuestionEndEvent", {{"sessionId", "s1"}}));
         }},
        {"class session joined",
         [&] {
             toolbar.processWebSocketJsonDocument(sessionMessagesEvent("classSessionJoin", {{"userId", "student-1"}}));
         }},
        {"quiz submitted",
         [&] {
             toolbar.processSubmitQuizEvent(QJsonDocument(QJsonObject{{"userId", "student-1"}, {"totalSubmitted", 1}}),
                                            true);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        mutexFree.clear();
        c.deliver();
        // Each delivery must emit its signal exactly once and before it returns, as nothing here
        // waits. The assertion also keeps front() from being called on an empty vector.
        ASSERT_EQ(mutexFree.size(), 1u);
        EXPECT_TRUE(mutexFree.front());
    }
}
