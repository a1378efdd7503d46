// The class toolbar in the real main window: rebuilt in place for the
// keyboard mode and back, then a class run on it against the loopback cloud
// and ended. The rebuilds keep the toolbar and leave no thread behind, and a
// quit right after the class end is held back until the end-of-class
// requests had their moment.

#include "ui/mainwindow/MainWindowRig.h"

#include "api/clsVellCourseSession.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/clsAppEventFilter.h"
#include "util/globalAccessibility.h"
#include "ui/about/AboutApp.h"

#include "support/DeferredDeletes.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudMeeting.h"

#include <QDir>
#include <QPointer>
#include <QFile>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QTest>

#include <iterator>
#include <string>

namespace {

// The application's own threads, each known by its id and start time (an id
// is handed out again once its thread ended). Every unnamed thread (a
// std::thread, the toolbar's event listeners among them) carries the
// process's name and is ours; a QThread carries its class or object name (the
// mouse tracker, a QML engine's loader). A name that other threads had when
// the watch began, the process's own aside, belongs to a pool that grows and
// shrinks with its own work whatever the toolbars do (Qt's pooled workers,
// the web engine's), and is left out.
class WholeOwnThreads
{
public:
    using Running = QMap<QString, QByteArray>; // "tid@start" -> name

    WholeOwnThreads()
    {
        const QByteArray processName = readFile(QStringLiteral("/proc/self/comm")).trimmed();
        m_poolNames.insert(QByteArrayLiteral("Thread (pooled)"));
        for (const QByteArray &name : all())
            if (name != processName)
                m_poolNames.insert(name);
    }

    Running running() const
    {
        Running own = all();
        for (auto it = own.begin(); it != own.end();)
            it = m_poolNames.contains(it.value()) ? own.erase(it) : std::next(it);
        return own;
    }

    // Own threads running now that `known` does not hold.
    Running startedSince(const Running &known) const
    {
        Running started = running();
        for (const QString &key : known.keys())
            started.remove(key);
        return started;
    }

    // Those of `threads` still running.
    Running stillRunning(const Running &threads) const
    {
        Running left;
        const Running now = running();
        for (auto it = threads.cbegin(); it != threads.cend(); ++it)
            if (now.contains(it.key()))
                left.insert(it.key(), it.value());
        return left;
    }

    static std::string describe(const Running &threads)
    {
        QStringList text;
        for (auto it = threads.cbegin(); it != threads.cend(); ++it)
            text << it.key() + QLatin1Char('=') + QString::fromUtf8(it.value());
        return text.join(QLatin1Char(' ')).toStdString();
    }

private:
    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Every thread of the process; one that ended while the folder was read
    // has no status left and is skipped.
    static Running all()
    {
        Running threads;
        const QDir tasks(QStringLiteral("/proc/self/task"));
        for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            const QByteArray stat = readFile(tasks.filePath(task + QStringLiteral("/stat")));
            const int open = stat.indexOf('(');
            const int close = stat.lastIndexOf(')');
            if (open < 0 || close < open)
                continue;
            // The fields after the name start with the state; the start time is the 20th of them.
            const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
            if (fields.size() < 20)
                continue;
            threads.insert(task + QLatin1Char('@') + QString::fromLatin1(fields.at(19)),
                           stat.mid(open + 1, close - open - 1));
        }
        return threads;
    }

    QSet<QByteArray> m_poolNames;
};

// Reaches the protected state the test looks at.
class WholeReplaceToolbar : public clsMainToolbarWindow
{
public:
    using clsMainToolbarWindow::CourseAssertExistence;
    using clsMainToolbarWindow::handleExitActionConfirmed;
    using clsMainToolbarWindow::m_courseId;
    using clsMainToolbarWindow::m_courseSession;
    using clsMainToolbarWindow::m_userId;
};

class WholeReplace : public MainWindowRigTest
{
protected:
    void SetUp() override
    {
        meetings.install(rig.cloud.router(), rig.cloud.auth());
        MainWindowRigTest::SetUp();
        if (HasFatalFailure())
            return;
        w = rig.window.get();
        w->setQuitDelayAfterClassEnd(50);
        // The window's clean-up at quit releases the update window itself.
        updater = rig.updater.release();
    }

    void TearDown() override
    {
        if (w && w->m_updaterGui == updater)
            w->m_updaterGui = nullptr;
        delete updater.data();
        globalApplicationQuit = false;
        globalAppQuitEventReceived = false;
        flushDeferredDeletes();
    }

    // The toolbar the window holds now, once its deferred work has run.
    clsMainToolbarWindow *currentToolbar()
    {
        flushDeferredDeletes();
        return qobject_cast<clsMainToolbarWindow *>(w->getToolbar());
    }

    // The REST core signed in as the cloud's instructor, with a bearer token
    // the cloud issued, as the web sign-in leaves them.
    bool signIn()
    {
        const auto instructor = rig.cloud.auth().instructor();
        userId = QString::fromStdString(instructor.userId);
        w->m_webLoginAccessToken = QString::fromStdString(rig.cloud.auth().issueBearerToken(instructor.userId));
        w->publishWebLoginAccessToken();
        w->m_connectionManager->advanceToAuthState(userId, QString::fromStdString(instructor.secretKey));
        return waitUntil(
            [&] { return w->m_connectionManager->state() == clsVellConnectionManager::STATE_AUTHENTICATED; });
    }

    MainWindow *w = nullptr;
    QPointer<UpdaterGUI> updater;
    testcloud::TestCloudMeeting meetings;
    QString userId;
    const QString courseId = QStringLiteral("c0ffee00-0000-4000-8000-0000000c1a55");
};

TEST_F(WholeReplace, RebuildsInPlaceLeaveNoThreadAndTheClassEndHoldsBackTheQuit)
{
    const WholeOwnThreads threads;
    WholeOwnThreads::Running known = threads.running();
    w->initToolbar();
    QPointer<clsMainToolbarWindow> built = currentToolbar();
    ASSERT_TRUE(built);
    // The toolbar runs threads of its own, so a rebuild's extra ones would show.
    WholeOwnThreads::Running ofToolbar;
    ASSERT_TRUE(waitUntil([&] { return !(ofToolbar = threads.startedSince(known)).isEmpty(); }));
    known.insert(ofToolbar);

    // The keyboard mode switched on and off again, as profile answers do.
    const bool mode = globalAccessibility;
    for (const bool on : {!mode, mode}) {
        globalAccessibility = on;
        w->reInitializeInClassUIs();
        EXPECT_EQ(currentToolbar(), built.data()) << "the toolbar was replaced";
        EXPECT_EQ(built->isUIBuiltForAccessibility(), on);
    }
    ASSERT_TRUE(built);
    // The web engine starts its memory watcher when it pleases: not ours.
    WholeOwnThreads::Running added = threads.startedSince(known);
    for (auto it = added.begin(); it != added.end();)
        it = it.value() == QByteArrayLiteral("MemoryInfra") ? added.erase(it) : std::next(it);
    EXPECT_TRUE(added.isEmpty()) << "threads the rebuilds left running: " << WholeOwnThreads::describe(added);

    // A class on the toolbar left standing, then its end.
    ASSERT_TRUE(signIn());
    auto *toolbar = static_cast<WholeReplaceToolbar *>(built.data());
    toolbar->onSetUserId(userId);
    toolbar->m_courseId = courseId;
    toolbar->CourseAssertExistence();
    QPointer<clsVellCourseSession> session = toolbar->m_courseSession;
    ASSERT_TRUE(session);
    session->setHeartbeatInterval(600000);
    toolbar->setCourseSessionCleanupDelayMs(50);
    emit toolbar->on_startingCourseSession();
    ASSERT_TRUE(waitUntil([&] { return !meetings.meetings().empty() && !session->meetingId().isEmpty(); }))
        << "the class did not start";
    const std::string meetingId = meetings.meetings().front().meetingId;

    // Long enough after the toolbar was made that only a class end holds a quit.
    QTest::qWait(int(MainWindow::QUIT_GUARD_AFTER_CLASS_END_MS) + 100);
    const qint64 beforeEnd = QDateTime::currentMSecsSinceEpoch();
    toolbar->handleExitActionConfirmed(false);
    const auto endRequest = rig.cloud.waitForRequest([&](const testcloud::TestCloudRequest &request) {
        return request.method == "POST" && request.path == "/v1/meetings/" + meetingId + "/end-meeting";
    });
    ASSERT_TRUE(endRequest) << "no end-meeting request reached the cloud";
    EXPECT_NE(endRequest->query.find("createExitPoll=false"), std::string::npos) << endRequest->target;
    EXPECT_GE(w->getToolbar()->getClassEndedTime(), beforeEnd);

    LogCapture log;
    EXPECT_FALSE(w->close()) << "the quit went ahead at once after a class end";
    EXPECT_TRUE(log.has("DELAY_QUIT_APP_SINCE_LAST_END_CLASS_SESSION"));
    EXPECT_FALSE(w->m_closing);
    ASSERT_TRUE(waitUntil([&] { return w->m_closing; })) << "the held-back quit never came";
}

} // namespace
