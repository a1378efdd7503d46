// Closing the main window and quitting: the way back from settings, create
// and create-account pages, the postponed quit after a class end, the Quit
// action and the File menu's Quit entry, the once-only clean-up, the
// window's release on destruction and the swallowed move events.
#include "ui/mainwindow/MainWindowRig.h"

#include "QuorixUSB/gateway/VoteHandler.h"
#include "config/clsSettings.h"
#include "support/EndPromptAnswerer.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "ui/about/AboutApp.h"
#include "ui/events/eventSurveyModal.h"
#include "util/clsAppEventFilter.h"
#include "util/clsTerminationSignal.h"
#include "util/dlgDebugLogging.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QDateTime>
#include <QMoveEvent>
#include <QPointer>
#include <QTest>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {

// The fixture makes a quit observable: a spy counts the triggers of the Quit action, the global
// flags and the pass counter are set back, and toolbars and update window are held where the test
// can watch them. The tests give the window a last page title, then close it or call one of its
// exit handlers.
class MainWindowShutdown : public MainWindowRigTest
{
protected:
    void SetUp() override
    {
        MainWindowRigTest::SetUp();
        window = rig.window.get();
        // The counter is static and outlives the window. It has to start at 0 because a later pass
        // leaves the saved geometry alone, so a count left by an earlier test would change the
        // result.
        MainWindow::g_closeWindowPasses = 0;
        globalApplicationQuit = false;
        globalAppQuitEventReceived = false;
        // The clean-up releases the update window itself.
        updater = rig.updater.release();
        quit = rig.actions.actionList.value(ActionList::quitApplication);
        // The spy needs the action, which is known only now, so it sits in an optional and is
        // built here.
        quits.emplace(quit, &QAction::triggered);
        window->QMainWindow::show();
    }
    void TearDown() override
    {
        // The destruction test sets this pointer to null, and then there is no window left to
        // detach anything from.
        if (window) {
            // The toolbars are members of this fixture and are destroyed before the rig in the
            // base class. A window that survives the test must not keep pointers to them.
            if (window->m_mainToolbar == &classToolbar)
                window->m_mainToolbar = nullptr;
            if (window->m_eventToolbar == &eventToolbar)
                window->m_eventToolbar = nullptr;
            if (window->m_updaterGui == updater)
                window->m_updaterGui = nullptr;
        }
        // The guarded pointer is null if the clean-up has already deleted the update window, and
        // deleting null does nothing. If a deferred delete is still waiting, this delete takes its
        // place.
        delete updater.data();
        globalApplicationQuit = false;
        globalAppQuitEventReceived = false;
    }

    // A page address carrying every bridge item and two login tokens.
    QUrl pageWithBridgeItems(const QString &route) const
    {
        // Of these items keep=1 alone may survive the way back, so /courses has to come out as
        // /#/courses?keep=1. The login token stands first and last, which tests the removal at
        // both ends and of a name that occurs twice.
        return QUrl(rig.baseUrl() + QStringLiteral("/#") + route
                    + QStringLiteral("?qt.app.action.login.token=tok-1&qt.app.session.courseid=c1&keep=1"
                                     "&qt.app.base.connected=1&qt.app.frequency1=A&qt.app.frequency2=B"
                                     "&qt.app.checkfrequency=1&qt.app.event.joinUrl=j"
                                     "&qt.display.resolution.width=5&qt.display.resolution.height=6"
                                     "&qt.app.action.login.rememberme=1&qt.app.action.login.token=tok-2"));
    }
    // Closing chooses its way by the last page title, so setting it here does the work of loading
    // that page.
    void onPage(const QString &title) { window->m_lastPageTitle = title; }

    // An uploader holding `count` clicker votes, whose cloud does not
    // answer: nothing listens on its port.
    static VoteHandler *holdClickerVotes(int count)
    {
        auto *uploader = new VoteHandler(2, "S-1", "other", "http://127.0.0.1:1", "http://127.0.0.1:1/v1/remote-batch",
                                         "token", nullptr, "desktop", "tag", true, true);
        // The long retry delays keep a further sending attempt out of the test, and the short quit
        // wait keeps the uploader's end from holding it up.
        uploader->setRetryDelays(600000, 600000);
        uploader->setQuitWait(100);
        for (int i = 0; i < count; ++i) {
            QuorixEventData vote;
            // The event is a plain C structure, so the fields not set below would otherwise hold
            // whatever was on the stack.
            std::memset(&vote, 0, sizeof vote);
            vote.event_type = QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING;
            // Gives the votes different times: a count of 3 yields 0, 1 and 2.
            vote.timestamp = i;
            uploader->queueStationEvent(vote, 0);
        }
        // Started after the votes are queued. The caller owns the returned uploader and has to
        // delete it.
        uploader->start();
        return uploader;
    }

    MainWindow *window = nullptr;
    // A guarded pointer, so that a test can see when the clean-up has really deleted the window.
    QPointer<UpdaterGUI> updater;
    QAction *quit = nullptr;
    std::optional<QSignalSpy> quits;
    TestToolbar classToolbar;
    TestToolbar eventToolbar;
};

TEST_F(MainWindowShutdown, SettingsAndCreatePagesGoBackToTheCourseListWithoutBridgeItems)
{
    // The third and fourth titles show that the create pages are recognised inside a longer title
    // and whatever the case of the letters.
    const struct
    {
        const char *title;
        bool coursesAndEvents;
        const char *route;
    } cases[] = {
        {"Quorix Duruv Course Settings", true, "/courses-and-events"},
        {"Quorix Duruv Event Settings", false, "/courses"},
        {"Now: create course for term 2", false, "/courses"},
        {"CREATE EVENT", true, "/courses-and-events"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        window->m_urlByPageTitle.clear();
        // The course list is known in all four cases. Where the courses-and-events page is known
        // too, it is preferred, as the expected routes show.
        window->m_urlByPageTitle.insert(MainWindow::PAGE_TITLE_COURSES,
                                        pageWithBridgeItems(QStringLiteral("/courses")));
        if (c.coursesAndEvents)
            window->m_urlByPageTitle.insert(MainWindow::PAGE_TITLE_COURSES_AND_EVENTS,
                                            pageWithBridgeItems(QStringLiteral("/courses-and-events")));
        onPage(QString::fromLatin1(c.title));
        LogCapture log;

        // close() returns false when the window refuses the close event, which is how the way back
        // keeps the application running.
        EXPECT_FALSE(window->close());

        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(rig.webView()->url(),
                  QUrl(rig.baseUrl() + QStringLiteral("/#") + QLatin1String(c.route) + QStringLiteral("?keep=1")));
        EXPECT_TRUE(log.anyContains(QStringLiteral("Navigating back to courses, url set:")));
        // Both tokens in the stored address begin with tok-, so this one search covers the two.
        EXPECT_FALSE(log.anyContains(QStringLiteral("tok-")));
    }
    // Going back must leave no trace of a quit. A closing flag set here would make a later, real
    // quit skip its clean-up.
    EXPECT_FALSE(window->m_closing);
    EXPECT_FALSE(globalApplicationQuit);
    EXPECT_EQ(quits->count(), 0);
}

TEST_F(MainWindowShutdown, CreateAccountGoesBackToSignInWhenItsPageIsKnown)
{
    // The way back exists only while this title is in the map. Without it the same page quits, as
    // the next test shows.
    window->m_urlByPageTitle.insert(MainWindow::PAGE_TITLE_SIGNIN, QUrl(rig.baseUrl() + QStringLiteral("/#/signin")));
    onPage(MainWindow::PAGE_TITLE_CREATE_ACCOUNT);
    LogCapture log;

    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(log.anyContains(QStringLiteral("Navigating back to Quorix Duruv Sign In, url set:")));
    EXPECT_FALSE(window->m_closing);
    EXPECT_EQ(quits->count(), 0);
}

TEST_F(MainWindowShutdown, UnknownWayBackQuits)
{
    const struct
    {
        const char *title;
        const char *warning;
    } cases[] = {
        {"Create Event", "Did not find Courses in map:"},
        {"Quorix Duruv Create Account", "Did not find Quorix Duruv Sign In in map:"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // The first case ends with the clean-up done and the window hidden. Flag and window are
        // set back so that the second case runs a full quit of its own.
        window->m_closing = false;
        window->QMainWindow::show();
        window->m_urlByPageTitle.clear();
        // An entry that is no way back. The warning lists the titles that are known, so this one
        // must turn up in the log.
        window->m_urlByPageTitle.insert(QStringLiteral("Somewhere"), QUrl(rig.baseUrl()));
        onPage(QString::fromLatin1(c.title));
        LogCapture log(LogCapture::Typed);

        EXPECT_TRUE(window->close());

        EXPECT_TRUE(log.contains(QtWarningMsg, QLatin1String(c.warning)));
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Somewhere")));
        EXPECT_TRUE(window->m_closing);
        EXPECT_TRUE(globalApplicationQuit);
    }
    EXPECT_GE(quits->count(), 2);
    // One pass for each case, possible because the closing flag was set back by hand between them.
    EXPECT_EQ(MainWindow::g_closeWindowPasses, 2);
}

TEST_F(MainWindowShutdown, AQuitRightAfterAClassEndIsPostponed)
{
    window->m_mainToolbar = &classToolbar;
    // A short delay, so that the postponed quit comes within the time the test waits.
    window->setQuitDelayAfterClassEnd(50);
    onPage(MainWindow::PAGE_TITLE_COURSES);
    // Two seconds after the class end is still too early to quit. Three seconds is enough in a
    // later test, so the limit lies above 2000 ms and is no more than 3000 ms.
    classToolbar.setClassEndedTime(QDateTime::currentMSecsSinceEpoch() - 2000);
    LogCapture log;

    EXPECT_FALSE(window->close());
    EXPECT_TRUE(log.has("DELAY_QUIT_APP_SINCE_LAST_END_CLASS_SESSION"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(globalApplicationQuit);
    EXPECT_EQ(quits->count(), 0);

    // The application then quits by itself.
    ASSERT_TRUE(waitUntil([&] { return window->m_closing; }));
    EXPECT_TRUE(globalApplicationQuit);
    EXPECT_GE(quits->count(), 1);
    EXPECT_EQ(MainWindow::g_closeWindowPasses, 1);
}

// A logout's SIGTERM right after a class end ends the application as File →
// Quit does: the class end's requests get their time, then the state
// machine's Quit, the window's position and the debug window's log.
TEST_F(MainWindowShutdown, SigtermRightAfterAClassEndQuitsAsFileQuitDoes)
{
    // The handler must be in place before the signal is sent. SIGTERM's default action would end
    // the test program itself.
    clsTerminationSignal termination;
    ASSERT_TRUE(termination.isInstalled());
    QObject::connect(&termination, &clsTerminationSignal::requested, window, &MainWindow::handleSessionEnd);
    window->m_mainToolbar = &classToolbar;
    window->setQuitDelayAfterClassEnd(50);
    onPage(MainWindow::PAGE_TITLE_COURSES);
    window->preUpdateInitContinue();
    ASSERT_NE(window->m_dlgDebugLogging, nullptr);
    window->m_dlgDebugLogging->setLoggingMode(dlgDebugLogging::LOGGING_STARTED);
    window->resize(640, 480);
    // Taken after the resize and before the quit, because this is the value the clean-up has to
    // store.
    const QByteArray geometry = window->saveGeometry();
    classToolbar.setClassEndedTime(QDateTime::currentMSecsSinceEpoch() - 2000);
    int exits = 0;
    // Replaces the real end of the process by a counter, so the test lives on and can see that the
    // exit came once and after the delay.
    window->setSessionEndExit([&] { ++exits; });
    LogCapture log;

    // The signal goes to the test's own process. The window hears of it through the event loop,
    // hence the wait for the log line.
    ASSERT_EQ(::kill(::getpid(), SIGTERM), 0);
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("the session ends the application")); }));
    EXPECT_TRUE(log.has("DELAY_QUIT_APP_SINCE_LAST_END_CLASS_SESSION"));
    // At this point the quit is postponed but not begun: no trigger of the Quit action, no
    // clean-up and no exit.
    EXPECT_EQ(quits->count(), 0) << "the class end's requests were cut short";
    EXPECT_FALSE(window->m_closing);
    EXPECT_EQ(exits, 0);

    ASSERT_TRUE(waitUntil([&] { return window->m_closing; }));
    EXPECT_EQ(quits->count(), 1) << "the state machine was not stopped";
    EXPECT_EQ(window->m_settings->getDirectValue(clsSettings::UI_MAINWINDOW_POSITION).toByteArray(), geometry);
    EXPECT_EQ(window->m_dlgDebugLogging->loggingMode(), dlgDebugLogging::LOGGING_STOPPED);
    EXPECT_EQ(MainWindow::g_closeWindowPasses, 1);
    EXPECT_TRUE(globalApplicationQuit);
    // Waited for separately, because the exit may follow the closing flag by a turn of the event
    // loop.
    EXPECT_TRUE(waitUntil([&] { return exits == 1; })) << "the application did not end";
}

TEST_F(MainWindowShutdown, AQuitThreeSecondsAfterAClassEndGoesAheadAtOnce)
{
    window->m_mainToolbar = &classToolbar;
    onPage(MainWindow::PAGE_TITLE_COURSES);
    // Time passes between this line and close(), so the elapsed time is 3000 ms or slightly more,
    // and the quit is no longer held back.
    classToolbar.setClassEndedTime(QDateTime::currentMSecsSinceEpoch() - 3000);

    EXPECT_TRUE(window->close());
    EXPECT_TRUE(window->m_closing);
    EXPECT_EQ(quits->count(), 1);
}

// Quitting while clicker votes wait for the cloud asks first: Wait keeps the
// application, Quit goes ahead.
TEST_F(MainWindowShutdown, QuittingWithClickerVotesHeldAsksQuitOrWait)
{
    onPage(MainWindow::PAGE_TITLE_COURSES);
    VoteHandler *uploader = holdClickerVotes(3);
    // The prompt names the number of held votes, so the uploader must have taken in all three
    // before the window is closed.
    ASSERT_TRUE(waitUntil([&] { return uploader->heldCount() == 3; }));

    {
        // The answerer has to exist before close(), because the call does not return until the
        // prompt is answered. The braces end it before the second prompt needs a different answer.
        EndPromptAnswerer wait(QStringLiteral("Wait"));
        EXPECT_FALSE(window->close());
        EXPECT_TRUE(wait.answered());
        EXPECT_TRUE(wait.shownTexts().contains(QStringLiteral("3 clicker votes are not sent yet")))
            << wait.shownTexts().join(QLatin1Char('|')).toStdString();
        // Wait has to leave the window as it was, with no clean-up begun and the state machine not
        // told to stop. The same window can then be closed again below.
        EXPECT_FALSE(window->m_closing);
        EXPECT_EQ(quits->count(), 0);
    }
    {
        EndPromptAnswerer quitAnyway(QStringLiteral("Quit"));
        EXPECT_TRUE(window->close());
        EXPECT_TRUE(quitAnyway.answered());
        EXPECT_TRUE(window->m_closing);
        EXPECT_EQ(quits->count(), 1);
    }
    delete uploader; // its last round fails, and it goes
}

// Quit ends the File menu, with the platform's Quit key (Ctrl+Q on an X
// display, where the end-to-end cases press it). The entry quits as the
// close button does: held clicker votes are asked about before anything
// stops, and Wait leaves everything running.
TEST_F(MainWindowShutdown, TheFileMenusQuitQuitsAsTheCloseButtonDoes)
{
    // Builds the menus in the bar, where the loop below finds the File menu by its title.
    window->initAppMenu();
    QMenu *file = nullptr;
    for (QAction *title : window->m_menuBar->actions()) {
        if (title->menu() && title->text() == MainWindow::MENU_FILE)
            file = title->menu();
    }
    ASSERT_NE(file, nullptr);
    const QList<QAction *> entries = file->actions();
    // The entry before the last is read further down, so the menu needs at least two.
    ASSERT_GE(entries.size(), 2);
    QAction *entry = entries.last();
    EXPECT_EQ(entry->text(), QStringLiteral("&Quit"));
    // Compared with Qt's standard key for quitting, not with a fixed one, because that key depends
    // on the platform.
    EXPECT_EQ(entry->shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_EQ(entry->menuRole(), QAction::QuitRole);
    EXPECT_TRUE(entries.at(entries.size() - 2)->isSeparator());

    onPage(MainWindow::PAGE_TITLE_COURSES);
    VoteHandler *uploader = holdClickerVotes(2);
    ASSERT_TRUE(waitUntil([&] { return uploader->heldCount() == 2; }));
    // Chooses the entry by a real click in the open menu. The menu has to be on screen first,
    // since the entry's place in it is known only after the layout.
    const auto chooseQuit = [&] {
        file->popup(QPoint(0, 0));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
        QTest::mouseClick(file, Qt::LeftButton, Qt::NoModifier, file->actionGeometry(entry).center());
    };
    {
        EndPromptAnswerer wait(QStringLiteral("Wait"));
        chooseQuit();
        // The click may return before the prompt has been dealt with, so the answer is waited for.
        ASSERT_TRUE(waitUntil([&] { return wait.answered(); })) << "Quit did not ask about the held votes";
        EXPECT_TRUE(wait.shownTexts().contains(QStringLiteral("2 clicker votes are not sent yet")))
            << wait.shownTexts().join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(window->m_closing);
        EXPECT_EQ(quits->count(), 0) << "the state machine was told to stop although the instructor waits";
        EXPECT_TRUE(window->isVisible());
    }
    {
        EndPromptAnswerer quitAnyway(QStringLiteral("Quit"));
        chooseQuit();
        ASSERT_TRUE(waitUntil([&] { return quitAnyway.answered(); }));
        EXPECT_TRUE(window->m_closing);
        EXPECT_TRUE(globalApplicationQuit);
        // Still one trigger after two choices of Quit: the first, answered with Wait, did not
        // reach the state machine.
        EXPECT_EQ(quits->count(), 1);
        EXPECT_EQ(MainWindow::g_closeWindowPasses, 1);
    }
    delete uploader;
}

TEST_F(MainWindowShutdown, AfterThePlatformsQuitEventTheCleanUpRunsWithoutAnotherQuit)
{
    // Stands for a quit that the platform has already announced. The clean-up still has to run,
    // but the Quit action must not be triggered a second time.
    globalAppQuitEventReceived = true;
    onPage(MainWindow::PAGE_TITLE_COURSES);

    EXPECT_TRUE(window->close());
    EXPECT_EQ(quits->count(), 0);
    EXPECT_TRUE(window->m_closing);
    EXPECT_TRUE(globalApplicationQuit);
    EXPECT_EQ(MainWindow::g_closeWindowPasses, 1);
}

TEST_F(MainWindowShutdown, TheCleanUpRunsOnceWhateverPathAsksAgain)
{
    window->handleExitApplication();
    EXPECT_EQ(MainWindow::g_closeWindowPasses, 1);
    // The closing flag set by the first call turns this one into a no-op, so the pass count stays
    // at 1.
    window->handleExitApplication();
    // The postponed quit always asks the state machine to stop.
    const int quitsBefore = quits->count();
    window->handleCloseApplication();
    // The trigger and the clean-up are separate steps: this handler triggers Quit again although
    // the clean-up behind it is already done.
    EXPECT_EQ(quits->count(), quitsBefore + 1);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(MainWindow::g_closeWindowPasses, 1);

    // Without the form only the quit flag is set.
    globalApplicationQuit = false;
    // Set back so that the early return below is due to the missing form and not to a clean-up
    // already done.
    window->m_closing = false;
    MainWindowForm *form = window->ui;
    window->ui = nullptr;
    window->handleExitApplication();
    // The form is put back at once, because the window still needs it after this call.
    window->ui = form;
    EXPECT_TRUE(globalApplicationQuit);
    EXPECT_FALSE(window->m_closing);
}

TEST_F(MainWindowShutdown, CleanUpSavesTheGeometryAndReleasesTheWindowsItHolds)
{
    window->m_mainToolbar = &classToolbar;
    window->m_eventToolbar = &eventToolbar;
    // No class has ended lately.
    classToolbar.setClassEndedTime(0);
    // The about box and the survey window are handed over to the main window, so the test does not
    // delete them. Guarded pointers are kept because the clean-up sets the window's own pointers
    // to null.
    window->m_aboutApp = new AboutApp(&rig.style, &rig.variables);
    window->m_aboutApp->show();
    QPointer<AboutApp> about = window->m_aboutApp;
    window->m_eventSurveyModal = new eventSurveyModal();
    QPointer<eventSurveyModal> survey = window->m_eventSurveyModal;
    QPointer<QWebEnginePage> page = window->m_webEnginePage;
    QPointer<QWebEngineProfile> profile = window->m_webEngineProfile;
    // The page and profile must exist now, otherwise the null checks at the end would pass without
    // anything having been released.
    ASSERT_TRUE(page && profile);
    window->preUpdateInitContinue();
    ASSERT_NE(window->m_dlgDebugLogging, nullptr);
    window->m_dlgDebugLogging->setLoggingMode(dlgDebugLogging::LOGGING_STARTED);
    window->resize(700, 500);
    const QByteArray geometry = window->saveGeometry();
    LogCapture log;

    window->handleExitApplication();

    EXPECT_EQ(window->m_settings->getDirectValue(clsSettings::UI_MAINWINDOW_POSITION).toByteArray(), geometry);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(about->isVisible());
    // Among the calls a toolbar recorded, those with cleanUp in their name must be these two, in
    // this order, for the class and the event toolbar alike.
    for (TestToolbar *toolbar : {&classToolbar, &eventToolbar})
        EXPECT_EQ(toolbar->callNames().filter(QStringLiteral("cleanUp")),
                  (QStringList{QStringLiteral("cleanUpGroups"), QStringLiteral("cleanUpEventsQr")}));
    EXPECT_EQ(window->m_dlgDebugLogging->loggingMode(), dlgDebugLogging::LOGGING_STOPPED);
    // The window drops its pointers during the clean-up, while the objects themselves may wait for
    // a deferred delete. That is why these checks stand before the flush and the guarded pointers
    // are checked after it.
    EXPECT_EQ(window->m_updaterGui, nullptr);
    EXPECT_EQ(window->m_aboutApp, nullptr);
    EXPECT_EQ(window->m_eventSurveyModal, nullptr);
    EXPECT_EQ(window->m_webEnginePage, nullptr);
    EXPECT_EQ(window->m_webEngineProfile, nullptr);

    flushDeferredDeletes();
    EXPECT_TRUE(updater.isNull());
    EXPECT_TRUE(about.isNull());
    EXPECT_TRUE(survey.isNull());
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(profile.isNull());
    // Each page went before its profile.
    EXPECT_FALSE(log.anyContains(QStringLiteral("Release of profile requested")));
}

TEST_F(MainWindowShutdown, ALaterCleanUpInTheProcessLeavesTheSavedGeometry)
{
    // Pretends that one clean-up has already run in this process. The next is pass 2, which must
    // not write the geometry.
    MainWindow::g_closeWindowPasses = 1;
    // A marker that is no real geometry, so any write by the clean-up would show.
    window->m_settings->setDirectValue(clsSettings::UI_MAINWINDOW_POSITION, QByteArray("earlier"));

    window->handleCloseApplication();

    EXPECT_EQ(MainWindow::g_closeWindowPasses, 2);
    EXPECT_EQ(window->m_settings->getDirectValue(clsSettings::UI_MAINWINDOW_POSITION).toByteArray(),
              QByteArray("earlier"));
}

TEST_F(MainWindowShutdown, DestructionReleasesTheRestCoreAndTheWebObjectsPageFirst)
{
    // The header of this type is not included here, so the cast goes by address. It relies on the
    // QObject part standing at the start of the object.
    QPointer<QObject> restCore = reinterpret_cast<QObject *>(window->m_connectionManager);
    QPointer<QWebEnginePage> page = window->m_webEnginePage;
    QPointer<QWebEngineProfile> profile = window->m_webEngineProfile;
    ASSERT_TRUE(restCore && page && profile);
    LogCapture log;

    // Cleared before the window is destroyed, so that TearDown does not reach into it.
    window = nullptr;
    rig.window.reset();
    // Carries out deletions that the destructor only scheduled. Without it the guarded pointers
    // could still be set.
    flushDeferredDeletes();

    EXPECT_TRUE(restCore.isNull());
    EXPECT_TRUE(page.isNull());
    EXPECT_TRUE(profile.isNull());
    EXPECT_FALSE(log.anyContains(QStringLiteral("Release of profile requested")));
    EXPECT_TRUE(log.has("~MainWindow begin"));
    EXPECT_TRUE(log.has("~MainWindow ended"));
}

TEST_F(MainWindowShutdown, MovesTheProgramMakesAreNotedAndTheIgnoredOneIsSwallowed)
{
    window->m_windowPositionSet = false;
    // One move is to be ignored. The first event uses it up, bringing the count from 1 to 0, and
    // still notes that the position has been set.
    window->m_ignoreMoveEventCount = 1;

    QMoveEvent swallowed(QPoint(40, 40), QPoint(10, 10));
    QCoreApplication::sendEvent(window, &swallowed);
    // Events start out accepted, so a cleared flag shows that the window refused this one.
    EXPECT_FALSE(swallowed.isAccepted());
    EXPECT_EQ(window->m_ignoreMoveEventCount, 0);
    EXPECT_TRUE(window->m_windowPositionSet);

    QMoveEvent passed(QPoint(50, 50), QPoint(40, 40));
    QCoreApplication::sendEvent(window, &passed);
    EXPECT_TRUE(passed.isAccepted());
    // With nothing left to ignore the count stays at 0 and does not go below it, and the move is
    // handled normally.
    EXPECT_EQ(window->m_ignoreMoveEventCount, 0);

    // Cleared again so that the flag found afterwards was set by the resize, which counts as
    // placing the window just as a move does.
    window->m_windowPositionSet = false;
    QResizeEvent resized(QSize(600, 400), QSize(500, 300));
    QCoreApplication::sendEvent(window, &resized);
    EXPECT_TRUE(window->m_windowPositionSet);
}

} // namespace
