// The main window's native menus and their entries: adding menus, the
// in-class and out-of-class states, hiding and minimising, the site pages,
// the manual update check, diagnostic logging, the about box, the two course
// entries through the launch route, and the platform hooks.
#include "RecordingApplicationHider.h"
#include "ui/mainwindow/MainWindowRig.h"

#include "capturecode/AppWindowInfo.h"
#include "capturecode/CaptureController.h"
#include "checkforupdate/UpToDate.h"
#include "platforms/PMNotifier.h"
#include "support/LogCapture.h"
#include "support/UpdateOfferRecorders.h"
#include "support/WindowListRecorder.h"
#include "ui/about/AboutApp.h"
#include "util/dlgDebugLogging.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTemporaryDir>
#include <QWebEnginePage>

namespace {

// Counts the show events of one widget.
class MenusShowCounter : public QObject
{
public:
    // The counter keeps no pointer to the widget and counts from this moment on, so a widget that
    // is already on screen starts with zero shows.
    explicit MenusShowCounter(QWidget *watched) { watched->installEventFilter(this); }
    int shows = 0;
    int hides = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        else if (event->type() == QEvent::Hide)
            ++hides;
        // False lets the event go on to the widget. True would swallow it, and the counter would
        // change what it measures.
        return false;
    }
};

// The fixture borrows the window from the rig, reaches menu entries by their position in the
// action list and catches pages meant for the browser. The tests call the window's slots directly
// and then read its members, the three entries' enabled states or the recorded addresses.
class MainWindowMenus : public MainWindowRigTest
{
protected:
    void SetUp() override
    {
        MainWindowRigTest::SetUp();
        window = rig.window.get();
        // From here on QDesktopServices::openUrl calls the recorder's openUrl slot for both
        // schemes, so no real browser starts and the addresses collect in opened.
        for (const char *scheme : {"http", "https"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "openUrl");
    }
    void TearDown() override
    {
        // URL handlers are registered for the whole process, so they are taken out here and do not
        // carry over into the next test.
        for (const char *scheme : {"http", "https"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }

    // value() gives a null pointer for an index outside the list, and the callers dereference the
    // result at once, so the index must exist.
    QAction *action(int index) const { return rig.actions.actionList.value(index); }
    // Enabled states of "&Close Window", "&Minimize" and "Check for Updates...".
    QList<bool> courseStateActions() const
    {
        // The expected lists in the tests follow this order: {true, true, false} means that the
        // update check alone is off.
        return {action(ActionList::closeMainWindow)->isEnabled(),
                action(ActionList::miniMaximizeMainWindow)->isEnabled(),
                action(ActionList::checkForUpdate)->isEnabled()};
    }
    // Gives the three entries one known state before a call, so that a later difference comes from
    // the window. With true beforehand, {false, false, false} proves that all three were switched
    // off.
    void setCourseStateActions(bool enabled)
    {
        for (int index : {ActionList::closeMainWindow, ActionList::miniMaximizeMainWindow, ActionList::checkForUpdate})
            action(index)->setEnabled(enabled);
    }

    MainWindow *window = nullptr;
    QStringList opened;
    // The recorder writes into opened, which is declared before it and therefore outlives it.
    UpdateOfferUrlRecorder browser{&opened};
};

// ---- Native menus

TEST_F(MainWindowMenus, AddedMenusGoToTheMenuBarInOrder)
{
    // Both menus are locals without a parent. Destroying them at the end of the test also takes
    // their actions out of the menu bar.
    QMenu file(MainWindow::MENU_FILE);
    QMenu help(MainWindow::MENU_HELP);
    EXPECT_EQ(window->addToCommonTopLevelMenu(&file), &file);
    EXPECT_EQ(window->addToCommonTopLevelMenu(&help), &help);

    const QList<QAction *> menus = window->m_menuBar->actions();
    // The bar may already hold other menus, so the test looks at the last two. The size is checked
    // first because a bar with one menu would make the index below -1.
    ASSERT_GE(menus.size(), 2);
    EXPECT_EQ(menus.at(menus.size() - 2), file.menuAction());
    EXPECT_EQ(menus.last(), help.menuAction());
    // Adding a menu does not put the window on screen.
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowMenus, SwitchMenuTakesTheCourseStatesByTheNameCoursesOnly)
{
    // A row gives the state before the call, the two names passed and the state expected after it.
    // In the first row the window is signed in and goes from courses to session: close and
    // minimise turn on, the update check goes from on to off, and the course menu stays disabled.
    // When both names are the courses name, the third row, the out-of-class state wins.
    struct Case
    {
        const char *name;
        bool loggedIn;
        bool checkForUpdateBefore;
        QString from;
        QString to;
        bool courseMenuEnabled;
        // Compared with courseStateActions(), so the 31 in the case names is the update check.
        // Before sign-in that entry keeps the value it had, whichever way the switch goes.
        QList<bool> actions; // 22, 23, 31
    };
    const QString courses = MainWindow::MENU_COURSES;
    const QString session = MainWindow::MENU_SESSION;
    const Case cases[] = {
        {"course starts, signed in", true, true, courses, session, false, {true, true, false}},
        {"course ends, signed in", true, false, session, courses, true, {true, true, true}},
        {"both states, ends out of class", true, false, courses, courses, true, {true, true, true}},
        {"before sign-in 31 keeps off", false, false, session, courses, true, {true, true, false}},
        {"before sign-in 31 keeps on", false, true, courses, session, false, {true, true, true}},
        {"other names change nothing", true, false, session, QStringLiteral("Other"), false, {false, false, false}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The common reset comes first and the row's own value for the update check second. The
        // other way round the reset would overwrite it.
        setCourseStateActions(false);
        action(ActionList::checkForUpdate)->setEnabled(c.checkForUpdateBefore);
        window->m_courseMenuEnabled = false;
        window->m_isUserLoggedIn = c.loggedIn;

        window->switchMenu(c.from, c.to);

        EXPECT_EQ(window->m_courseMenuEnabled, c.courseMenuEnabled);
        EXPECT_EQ(courseStateActions(), c.actions);
    }
}

// ---- Window entries

TEST_F(MainWindowMenus, CloseWindowHidesTheWholeApplicationByItsExecutableName)
{
    // The recorder is not handed to the window. That it exists is enough for the hide request to
    // land in its list instead of hiding the test program.
    RecordingApplicationHider hider;
    window->closeMainWindow();
    EXPECT_EQ(hider.requests, QStringList{QFileInfo(QCoreApplication::applicationFilePath()).fileName()});

    // The capture starts after the successful hide, so the warning found below belongs to the
    // second, refused request.
    LogCapture log(LogCapture::Warnings);
    hider.canHide = false;
    window->closeMainWindow();
    EXPECT_TRUE(log.anyContains(QStringLiteral("could not be hidden")));
}

TEST_F(MainWindowMenus, MinimiseTakesTheUpdateWindowFirstAndRestoreEnablesTheEntries)
{
    // The qualified call runs the base class's show() and passes by any show of the main window's
    // own.
    window->QMainWindow::show();
    rig.updater->show();
    setCourseStateActions(true);

    // The update window goes, the main window stays; again: minimised again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // While the update window is up, the toggle acts on it alone. The second round shows that
        // an update window already minimised is not restored, unlike the main window further down.
        window->toggleMiniMaximizeMainWindow();
        EXPECT_TRUE(rig.updater->isMinimized());
        EXPECT_FALSE(window->isMinimized());
        EXPECT_EQ(courseStateActions(), (QList<bool>{false, false, false}));
    }

    // Qt still counts a minimised window as visible, so the update window has to be hidden before
    // the toggle turns to the main window.
    rig.updater->hide();
    window->toggleMiniMaximizeMainWindow();
    EXPECT_TRUE(window->isMinimized());
    EXPECT_EQ(courseStateActions(), (QList<bool>{false, false, false}));

    // The main window is minimised now, so the same call restores it and turns the three entries
    // on again.
    window->toggleMiniMaximizeMainWindow();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(courseStateActions(), (QList<bool>{true, true, true}));
}

// ---- Help entries

TEST_F(MainWindowMenus, SitePagesOpenInTheBrowser)
{
    const struct
    {
        void (MainWindow::*slot)();
        const QString &page;
    } entries[] = {
        {&MainWindow::whatsNew, MainWindow::URL_WHATS_NEW},
        {&MainWindow::QuorixHelp, MainWindow::URL_QUORIX_HELP},
        {&MainWindow::visitQuorixDotCom, MainWindow::URL_VISIT_QUORIX_DOTCOM},
        {&MainWindow::sendQuorixFeedback, MainWindow::URL_SEND_QUORIX_FEEDBACK},
    };
    QStringList expected;
    for (const auto &entry : entries) {
        // With an empty address the list comparison could pass without a page having been asked
        // for, so this is ruled out first.
        ASSERT_FALSE(entry.page.isEmpty());
        (window->*entry.slot)();
        // The recorder notes a page P as "open P". Passing the address through QUrl gives it the
        // same spelling as a URL that was really opened.
        expected << QStringLiteral("open ") + QUrl(entry.page).toString();
    }
    // The whole list is compared after the four calls, which checks the order and also that no
    // slot opened a second page.
    EXPECT_EQ(opened, expected);
}

TEST_F(MainWindowMenus, UpdateCheckShowsTheUpToDateWindowOnceCreated)
{
    window->checkForUpdate();
    ASSERT_NE(window->m_upToDateWindow, nullptr);
    // The tests here meet three results: 0 shows the up-to-date window, 4 offers a release in the
    // update window, and -1 is a failed check.
    EXPECT_EQ(window->m_updateState, 0);
    EXPECT_TRUE(window->m_upToDateWindow->isVisible());
    // Kept to show that a second check brings back this same window instead of building another.
    UpToDate *first = window->m_upToDateWindow;

    first->hide();
    window->checkForUpdate();
    EXPECT_EQ(window->m_upToDateWindow, first);
    EXPECT_TRUE(first->isVisible());
    // Both asked as checks of the menu's type.
    QStringList checkTypes;
    // The server records other requests too, so those for other paths are skipped. Two checks must
    // leave exactly two entries, one request for each.
    for (const auto &request : rig.cloud.requests()) {
        if (request.path.find("/check-for-update") == std::string::npos)
            continue;
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        checkTypes << body.value(QLatin1String("updateCheckType")).toString();
    }
    EXPECT_EQ(checkTypes, (QStringList{QStringLiteral("MANUAL"), QStringLiteral("MANUAL")}));
}

TEST_F(MainWindowMenus, UpdateCheckOffersANewerVersionInTheUpdateWindow)
{
    testcloud::TestCloudUpdate::Release newer;
    newer.version = "8.2.0";
    newer.released = "2026-11-01";
    newer.supportState = "SUPPORTED";
    newer.title = "Quorix Duruv 8.2.0";
    // The notes address points at the rig's own server, so the offer does not lead outside the
    // test.
    newer.releaseNotesUrl = rig.baseUrl().toStdString() + "/notes";
    // The menu's check asks as MANUAL, which is one of the types this release is offered for.
    newer.updateCheckTypes = {"LAUNCH", "MANUAL"};
    rig.update.setRelease(newer);

    window->checkForUpdate();

    EXPECT_EQ(window->m_updateState, 4);
    EXPECT_TRUE(window->m_updaterShowing);
    EXPECT_TRUE(rig.updater->isVisible());
    // The up-to-date window is built when it is first needed, so a null pointer proves that this
    // check did not take that way.
    EXPECT_EQ(window->m_upToDateWindow, nullptr);
}

TEST_F(MainWindowMenus, UpdateCheckWithoutAnswerOnlyLogsAndWithoutUpdateWindowDoesNotAsk)
{
    testcloud::TestCloudUpdate::Release broken;
    broken.version = "8.2.0";
    broken.supportState = "";
    rig.update.setRelease(broken);
    {
        LogCapture log;
        window->checkForUpdate();
        EXPECT_EQ(window->m_updateState, -1);
        EXPECT_TRUE(window->m_updateCheckFailed);
        EXPECT_TRUE(log.has("There is connection error with software update server"));
        EXPECT_FALSE(rig.updater->isVisible());
        EXPECT_EQ(window->m_upToDateWindow, nullptr);
    }

    // The number of requests so far, counted after the failed check. If it is unchanged at the
    // end, the second call stopped before asking the server.
    const std::size_t asked = rig.cloud.requests().size();
    // The rig still owns the update window, so clearing the main window's pointer loses nothing.
    window->m_updaterGui = nullptr;
    LogCapture log(LogCapture::Typed);
    window->checkForUpdate();
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("m_updaterWindow: unexpected null")));
    EXPECT_EQ(rig.cloud.requests().size(), asked);
}

TEST_F(MainWindowMenus, DiagnosticLoggingFollowsTheEntryText)
{
    // This step of the start gives the window its logging dialog. Without it the pointer checked
    // below would be null.
    window->preUpdateInitContinue();
    dlgDebugLogging *dialog = window->m_dlgDebugLogging;
    ASSERT_NE(dialog, nullptr);
    QAction entry;
    // The slot has no parameter, so the entry's text can reach it only through the sender of the
    // signal. The direct call below has no sender and therefore changes nothing.
    QObject::connect(&entry, &QAction::triggered, window, &MainWindow::debugLogging);

    // Not from a menu entry: nothing.
    window->debugLogging();
    EXPECT_EQ(dialog->loggingMode(), dlgDebugLogging::LOGGING_STOPPED);
    EXPECT_FALSE(dialog->isVisible());

    // The rows build on each other: the mode after one row is the mode before the next, so they
    // cannot be reordered. The first row shows that the text is matched with its capitals, the
    // third that a text with neither Start nor Stop leaves the mode alone.
    const struct
    {
        const char *text;
        int modeBefore;
        int modeAfter;
        bool shown;
    } cases[] = {
        {"start diagnostic logging", dlgDebugLogging::LOGGING_STOPPED, dlgDebugLogging::LOGGING_STOPPED, false},
        {"Start Diagnostic Logging", dlgDebugLogging::LOGGING_STOPPED, dlgDebugLogging::LOGGING_STARTED, true},
        {"Diagnostic Logging", dlgDebugLogging::LOGGING_STARTED, dlgDebugLogging::LOGGING_STARTED, false},
        {"Stop Diagnostic Logging", dlgDebugLogging::LOGGING_STARTED, dlgDebugLogging::LOGGING_STOPPED, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(dialog->loggingMode(), c.modeBefore);
        // Hidden before the trigger, so that a visible dialog afterwards was shown by this row.
        dialog->hide();
        entry.setText(QString::fromLatin1(c.text));
        entry.trigger();
        EXPECT_EQ(dialog->loggingMode(), c.modeAfter);
        EXPECT_EQ(dialog->isVisible(), c.shown);
    }
    dialog->hide();
}

TEST_F(MainWindowMenus, AboutBoxIsShownByTheEntryAndToggledOncePerRun)
{
    // There is no about box yet. The call does nothing and does not use up the run's one toggle.
    window->toggleAboutUIShowState();
    EXPECT_FALSE(window->m_aboutToggled);

    auto *about = new AboutApp(&rig.style, &rig.variables);
    window->m_aboutApp = about;
    // The first toggle shows and hides the box, one event of each kind. The second must add none,
    // so both counts stay at 1.
    MenusShowCounter counter(about);

    window->toggleAboutUIShowState();
    window->toggleAboutUIShowState();
    EXPECT_EQ(counter.shows, 1);
    EXPECT_EQ(counter.hides, 1);
    EXPECT_FALSE(about->isVisible());
    EXPECT_TRUE(window->m_aboutToggled);

    // The spent toggle does not block the menu entry, which still shows the box.
    window->aboutApplication();
    EXPECT_TRUE(about->isVisible());
    about->hide();
    // The test owns the box, so the window's pointer is cleared before the delete and is not left
    // dangling.
    window->m_aboutApp = nullptr;
    delete about;
}

// On a slow start the once-a-run toggle can come after the instructor chose
// About: the box they opened stays.
TEST_F(MainWindowMenus, AnAboutBoxOpenedBeforeTheToggleStaysOpen)
{
    auto *about = new AboutApp(&rig.style, &rig.variables);
    window->m_aboutApp = about;
    window->aboutApplication();
    ASSERT_TRUE(about->isVisible());
    // Installed after the box was opened, so a hide counted here can only come from the toggle
    // below.
    MenusShowCounter counter(about);

    // The timeout handler is the path that reaches the toggle in this test. It finds the box open,
    // leaves it alone and still marks the toggle as used.
    window->onTimeoutMainWindowNotShown();
    EXPECT_TRUE(about->isVisible());
    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(window->m_aboutToggled) << "the toggle is spent";
    about->hide();
    window->m_aboutApp = nullptr;
    delete about;
}

// ---- Course entries

TEST_F(MainWindowMenus, CourseEntriesLaunchTheScreenWithThePagesAccessToken)
{
    window->mainWindowInit();
    // Session storage belongs to the loaded page's origin, so the page has to be there before the
    // token is stored.
    ASSERT_TRUE(rig.waitForPageLoad());
    bool stored = false;
    // The script runs in the page's own process and its callback arrives through the event loop,
    // so the test has to wait for the flag before it chooses an entry.
    rig.webView()->page()->runJavaScript(QStringLiteral("window.sessionStorage.setItem('access_token', 'tok-42'); 1"),
                                         [&](const QVariant &) { stored = true; });
    ASSERT_TRUE(waitUntil([&] { return stored; }));

    const struct
    {
        void (MainWindow::*slot)();
        const char *state;
        const char *logLine;
    } entries[] = {
        {&MainWindow::newCourse, "newCourse", "new course url: "},
        {&MainWindow::archivedCourses, "archived", "archived courses url: "},
    };
    for (const auto &entry : entries) {
        SCOPED_TRACE(entry.state);
        LogCapture log;
        // The token is a path part and the state a query, both behind the #. For newCourse the end
        // of the address is /#/qtlaunch/tok-42?state=newCourse.
        const QUrl expected(rig.baseUrl() + QStringLiteral("/#/qtlaunch/tok-42?state=") + QLatin1String(entry.state));
        (window->*entry.slot)();
        ASSERT_TRUE(waitUntil([&] { return rig.webView()->url() == expected; }))
            << rig.webView()->url().toString().toStdString();
        EXPECT_TRUE(log.anyContains(QLatin1String(entry.logLine)));
        // The token is part of the launch address, so the logged address has to carry the
        // placeholder in its place.
        EXPECT_FALSE(log.anyContains(QStringLiteral("tok-42")));
        EXPECT_TRUE(log.anyContains(QStringLiteral("/qtlaunch/<LOGIN_TOKEN>")));
        // The next entry takes its token from the page again, so the page must have finished
        // loading before the loop goes on.
        ASSERT_TRUE(rig.waitForPageLoad());
    }
}

TEST_F(MainWindowMenus, NewCourseOnTheProductionSetLoadsTheProductionLaunchAddress)
{
    // With this value the launch address starts with the production constant instead of the rig's
    // server.
    MainWindow::BRANCH_SELECTION = 4;
    const QString production = MainWindow::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_PROD;
    ASSERT_FALSE(production.isEmpty());

    // Calling the second half of the entry directly hands in the token, so no page has to supply
    // one. The view's address is compared right after the call, without waiting for a load.
    window->continueNewCourseAfterReceivingLoginAccessToken(QStringLiteral("tok-7"));
    EXPECT_EQ(rig.webView()->url(), QUrl(production + QStringLiteral("/#/qtlaunch/tok-7?state=newCourse")));

    // An empty token still launches; the web application then asks for a sign-in.
    window->continueArchivedCoursesAfterReceivingLoginAccessToken(QString());
    EXPECT_EQ(rig.webView()->url(), QUrl(production + QStringLiteral("/#/qtlaunch/?state=archived")));
}

// ---- Platform hooks

TEST_F(MainWindowMenus, BecomingTheActiveApplicationLeavesTheWindowOffScreen)
{
    window->makeItselfAsActiveApp();
    EXPECT_FALSE(window->isVisible());
    window->makeItselfAsActiveAppForAddingMenu();
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowMenus, SleepAndWakeOfThePlatformReachTheWindowOnce)
{
    // QSignalSpy takes signals, so these two members are signals of the window although their
    // names read like slots.
    QSignalSpy sleeps(window, &MainWindow::on_systemSleep);
    QSignalSpy wakes(window, &MainWindow::on_systemWake);
    window->platformInit();
    // The second call must not connect again. With two connections one sleep of the platform would
    // reach the window twice and the count would be 2.
    window->platformInit();

    emit PMNotifier::getInstance()->systemSleep();
    emit PMNotifier::getInstance()->systemWake();
    EXPECT_EQ(sleeps.count(), 1);
    EXPECT_EQ(wakes.count(), 1);
}

TEST_F(MainWindowMenus, WindowListForwardsToTheCaptureController)
{
    // Without a capture controller the list is empty and the update call does nothing, so both may
    // be called before one exists.
    EXPECT_TRUE(window->getAppWindowInfoList().isEmpty());
    window->updateApplicationWindowList();

    WindowListRecorder windows;
    windows.addWindow(QStringLiteral("Slides"), 11, QSize(400, 300));
    windows.addWindow(QStringLiteral("Notes"), 12, QSize(300, 200));
    QTemporaryDir folder;
    // Declared after the window recorder and the folder, so the controller is destroyed before the
    // two things it works with.
    CaptureController capture(window, folder.path());
    window->m_captureController = &capture;

    window->updateApplicationWindowList();
    const QList<AppWindowInfo> list = window->getAppWindowInfoList();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).applicationName, QStringLiteral("Slides"));
    EXPECT_EQ(list.at(1).windowId, 12u);
    // The controller is a local and ends with this test while the window lives on, so the window
    // has to let go of it first.
    window->m_captureController = nullptr;
}

} // namespace
