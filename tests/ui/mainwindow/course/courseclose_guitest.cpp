// The end of a course and the course-settings request on the real main
// window: what the window, the menus, the two displays and the page address
// show afterwards, with the event survey and the shortened event delay.

#include "ui/mainwindow/course/CourseFixture.h"

#include "api/clsFragmentPackedUrl.h"
#include "ui/events/eventSurveyModal.h"
#include "ui/reactions/MovingReactionDialog.h"
#include "ui/timer/timerDisplayDialog.h"

#include "support/LogCapture.h"
#include "util/clsWebLoginAccessToken.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

namespace {

class CourseClose : public CourseFixture
{
protected:
    void SetUp() override
    {
        CourseFixture::SetUp();
        if (HasFatalFailure())
            return;
        w->setEventEndShowDelay(50);
    }

    // The page's address unpacked: route and items.
    static QString routeOf(const QUrl &url) { return clsFragmentPackedUrl(url).path(); }
    static QUrlQuery itemsOf(const QUrl &url) { return clsFragmentPackedUrl(url).m_query; }

    QUrl pageUrl() const { return rig.webView()->url(); }

    // Both displays exist and are up, as during a class.
    void showBothDisplays()
    {
        w->handleResumeDesktopTimer();
        w->m_reactionsWindow = new MovingReactionDialog(w->m_settings);
        w->showTimerWindowDuringCapture();
        w->showReactionsWindowDuringCapture();
        ASSERT_TRUE(w->checkIfTimerVisible());
        ASSERT_TRUE(w->checkIfReactionsVisible());
    }

    // The window as a course start leaves it: hidden, menus in class state.
    void asDuringAClass()
    {
        w->switchMenu(MainWindow::MENU_COURSES, MainWindow::MENU_SESSION);
        w->QMainWindow::hide();
        ASSERT_FALSE(w->m_courseMenuEnabled);
    }
};

TEST_F(CourseClose, AClassCourseBringsTheWindowBackAtOnceAndLoadsAHeldBackAddressOnce)
{
    ASSERT_TRUE(loadStandInPage(QStringLiteral("#/courses?keep=1")));
    showBothDisplays();
    asDuringAClass();
    const QUrl during = pageUrl();
    const QString deferred = rig.baseUrl() + QStringLiteral("/#/deferred?from=launch");
    w->m_deferredInitialUrl = deferred;
    classToolbar.m_courseId = QStringLiteral("C-1");

    LogCapture log;
    w->onCloseCourse();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->m_courseMenuEnabled);
    EXPECT_FALSE(w->checkIfTimerVisible());
    EXPECT_FALSE(w->checkIfReactionsVisible());
    EXPECT_FALSE(w->getTimerUIShowState());
    EXPECT_NE(w->m_timerDisplayDlg, nullptr) << "stopped displays are kept for the next course";
    EXPECT_TRUE(log.anyContains(QStringLiteral("Done with course C-1")));
    EXPECT_TRUE(w->m_deferredInitialUrl.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return routeOf(pageUrl()) == QStringLiteral("/deferred"); }));
    EXPECT_EQ(routeOf(during), QStringLiteral("/courses"));

    // The next course end leaves the page where it is.
    ASSERT_TRUE(loadStandInPage(QStringLiteral("#/courses?keep=2")));
    // The deferred page's own navigations (the stand-in app sends an unknown
    // route on to its course list) may still report after this one: wait for
    // this very address, in the view and in the page.
    const auto atKeep2 = [&] {
        return routeOf(pageUrl()) == QStringLiteral("/courses")
               && itemsOf(pageUrl()).queryItemValue(QStringLiteral("keep")) == QStringLiteral("2");
    };
    ASSERT_TRUE(waitUntil(atKeep2)) << pageUrl().toString().toStdString();
    ASSERT_TRUE(runInPage(QStringLiteral("window.location.hash")).toString().contains(QStringLiteral("keep=2")));
    ASSERT_TRUE(atKeep2()) << pageUrl().toString().toStdString();
    asDuringAClass();
    w->onCloseCourse();
    EXPECT_TRUE(w->isVisible());
    QCoreApplication::processEvents();
    EXPECT_EQ(routeOf(pageUrl()), QStringLiteral("/courses"));
    EXPECT_EQ(itemsOf(pageUrl()).queryItemValue(QStringLiteral("keep")), QStringLiteral("2"));
}

TEST_F(CourseClose, AnEventEndWaitsForTheSurveyThenTellsThePageTheEventEnded)
{
    w->initToolbar(); // creates the survey and connects its end
    ASSERT_NE(w->m_eventSurveyModal, nullptr);
    ASSERT_TRUE(
        loadStandInPage(QStringLiteral("#/events?qt.app.session.courseid=E-1&keep=1&qt.app.session.courseid=E-1")));
    w->m_classInfo = new clsVellClassInfo(w);
    w->m_classInfo->handleRequestCourseConfigurations(QStringLiteral("E-1"));
    clsVellClassInfo::isCourseTypeEventStatic = true;
    eventToolbar.setResult(QStringLiteral("meetingId"), QStringLiteral("M-7"));
    eventToolbar.m_userId = QStringLiteral("U-7");
    asDuringAClass();

    LogCapture log;
    w->onCloseCourse();
    EXPECT_TRUE(
        log.anyContains(QStringLiteral("is course type event= true , courseId= E-1 , meetingId= M-7 , userId= U-7")));
    EXPECT_TRUE(w->m_eventSurveyModal->isVisible());
    // The cloud takes the event's end: the survey stays.
    w->handleClassEndAnswered(true);
    EXPECT_TRUE(w->m_eventSurveyModal->isVisible());
    // Nothing more until the survey ends.
    waitUntil([] { return false; }, 300);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(itemsOf(pageUrl()).queryItemValue(QStringLiteral("lastAction")), QString());

    // The survey page's Skip closes it; the course list comes back at once,
    // without the wait an event ended without the survey has.
    w->m_eventSurveyModal->onUrlChanged(
        QUrl(QStringLiteral("http://127.0.0.1:1/#/survey?qt.app.event.action=closeSurveyModal")));
    ASSERT_FALSE(w->m_eventSurveyModal->isVisible());
    ASSERT_TRUE(w->isVisible());
    const QUrlQuery items = itemsOf(pageUrl());
    EXPECT_EQ(routeOf(pageUrl()), QStringLiteral("/events"));
    EXPECT_EQ(items.allQueryItemValues(QStringLiteral("lastAction")), QStringList{QStringLiteral("eventEnd")});
    EXPECT_FALSE(items.hasQueryItem(QStringLiteral("qt.app.session.courseid")));
    EXPECT_EQ(items.queryItemValue(QStringLiteral("keep")), QStringLiteral("1"));
    EXPECT_TRUE(w->m_courseMenuEnabled);
}

TEST_F(CourseClose, AnEventWhoseEndTheCloudRefusedShowsItsSurveyOnceARetryIsTaken)
{
    w->initToolbar();
    ASSERT_TRUE(loadStandInPage(QStringLiteral("#/events?qt.app.session.courseid=E-3")));
    w->m_classInfo = new clsVellClassInfo(w);
    w->m_classInfo->handleRequestCourseConfigurations(QStringLiteral("E-3"));
    clsVellClassInfo::isCourseTypeEventStatic = true;
    asDuringAClass();
    w->onCloseCourse();
    ASSERT_TRUE(w->m_eventSurveyModal->isVisible());
    w->handleClassEndAnswered(false);
    EXPECT_FALSE(w->m_eventSurveyModal->isVisible());
    EXPECT_TRUE(w->isVisible()) << "the course list waits for a delay";
    const QUrlQuery items = itemsOf(pageUrl());
    EXPECT_EQ(items.allQueryItemValues(QStringLiteral("lastAction")), QStringList{QStringLiteral("eventEnd")});
    // The cloud takes a retry of the end: the survey comes back, for the
    // event that ended, and only once.
    w->handleClassEndAnswered(true);
    EXPECT_TRUE(w->m_eventSurveyModal->isVisible());
    EXPECT_TRUE(w->m_eventSurveyModal->webView()->url().toString().contains(QStringLiteral("courseId=E-3")));
    w->m_eventSurveyModal->hide();
    w->handleClassEndAnswered(true);
    EXPECT_FALSE(w->m_eventSurveyModal->isVisible());
}

TEST_F(CourseClose, AnEventThatFailedOrWasCancelledSkipsTheSurvey)
{
    w->initToolbar();
    clsVellClassInfo::isCourseTypeEventStatic = true;
    for (const char *flag : {"hadFatalError", "wasClassStartCancelled"}) {
        SCOPED_TRACE(flag);
        eventToolbar.clearResult(QStringLiteral("hadFatalError"));
        eventToolbar.clearResult(QStringLiteral("wasClassStartCancelled"));
        eventToolbar.setResult(QString::fromLatin1(flag), true);
        ASSERT_TRUE(loadStandInPage(QStringLiteral("#/events?qt.app.session.courseid=E-2")));
        asDuringAClass();
        w->onCloseEventTypeCourse(QStringLiteral("E-2"), QStringLiteral("M-2"), QStringLiteral("U-2"));
        EXPECT_FALSE(w->m_eventSurveyModal->isVisible());
        ASSERT_TRUE(waitUntil([&] { return w->isVisible(); }));
        EXPECT_EQ(itemsOf(pageUrl()).queryItemValue(QStringLiteral("lastAction")), QStringLiteral("eventEnd"));
        EXPECT_FALSE(itemsOf(pageUrl()).hasQueryItem(QStringLiteral("qt.app.session.courseid")));
    }
}

TEST_F(CourseClose, CourseSettingsOpenWithTheTokenStoredIntactAndOnlyTheirItemsReplaced)
{
    ASSERT_TRUE(loadStandInPage(QStringLiteral(
        "#/courses?keep=1&active_tab=roster&qt.ui.width=10&qt.app.session.courseid=C-4&active_tab=grades")));
    const QString token = QStringLiteral("tok'en\\with\"odd'\\chars");
    w->m_startCourseAccessToken = token;

    LogCapture log;
    w->handleRequestOpenCourseSettings(QStringLiteral("C-5"));
    ASSERT_TRUE(waitUntil([&] { return routeOf(pageUrl()) == QStringLiteral("/courses/edit/C-5"); }));
    const QUrlQuery items = itemsOf(pageUrl());
    EXPECT_EQ(items.queryItemValue(QStringLiteral("keep")), QStringLiteral("1"));
    EXPECT_EQ(items.allQueryItemValues(QStringLiteral("active_tab")),
              QStringList{QStringLiteral("attendance_details")});
    EXPECT_EQ(items.allQueryItemValues(QStringLiteral("qt.ui.width")), QStringList{QStringLiteral("620")});
    EXPECT_EQ(items.allQueryItemValues(QStringLiteral("qt.ui.height")), QStringList{QStringLiteral("800")});
    EXPECT_EQ(items.queryItemValue(QStringLiteral("qt.ui.title"), QUrl::FullyDecoded),
              QStringLiteral("Quorix Duruv Course Settings"));
    EXPECT_EQ(items.queryItemValue(QStringLiteral("qt.ui.animated")), QStringLiteral("1"));
    EXPECT_FALSE(items.hasQueryItem(QStringLiteral("qt.app.session.courseid")));
    EXPECT_EQ(QUrl(pageUrl()).host(), QUrl(rig.baseUrl()).host());
    ASSERT_TRUE(rig.waitForPageLoad());
    EXPECT_EQ(runInPage(QStringLiteral("sessionStorage.getItem('access_token')")).toString(), token);
    EXPECT_FALSE(log.anyContains(token));
    EXPECT_TRUE(
        log.anyContains(QStringLiteral("handleRequestOpenCourseSettings cb: sessionStorage.setItem result = ok")));
}

TEST_F(CourseClose, CourseSettingsRefuseWithoutCourseOrTokenAndIntoAnotherHostsPage)
{
    ASSERT_TRUE(loadStandInPage(QStringLiteral("#/courses?keep=1")));
    const QUrl before = pageUrl();
    const struct
    {
        QString courseId;
        QString token;
        const char *warning;
    } refusals[] = {
        {QString(), QStringLiteral("tok"), "handleRequestOpenCourseSettings empty courseId; skip"},
        {QStringLiteral("C-6"), QString(),
         "handleRequestOpenCourseSettings empty access token; aborting Review Settings nav"},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.warning);
        w->m_startCourseAccessToken = r.token;
        LogCapture log(LogCapture::Warnings);
        w->handleRequestOpenCourseSettings(r.courseId);
        waitUntil([] { return false; }, 200);
        EXPECT_TRUE(log.has(r.warning)) << log.lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(pageUrl(), before);
    }

    // A page of another host (the loopback host under another name): no token
    // goes into it and the view stays where it is.
    const QUrl elsewhere(QStringLiteral("http://sso.localhost:%1/").arg(rig.cloud.port()));
    const int loadsBefore = rig.loadsFinished;
    rig.webView()->setUrl(elsewhere);
    ASSERT_TRUE(waitUntil([&] {
        return rig.loadsFinished > loadsBefore && rig.webView()->url() == elsewhere
               && rig.webView()->title() == QLatin1String(MainWindowRig::kStandInTitle);
    }));
    w->m_startCourseAccessToken = QStringLiteral("tok-7");
    LogCapture log(LogCapture::Warnings);
    w->handleRequestOpenCourseSettings(QStringLiteral("C-7"));
    ASSERT_TRUE(waitUntil([&] {
        return log.has("handleRequestOpenCourseSettings cb: the page shown is not the web application's; skip");
    })) << log.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(pageUrl(), elsewhere);
    EXPECT_TRUE(runInPage(QStringLiteral("sessionStorage.getItem('access_token')")).isNull());
}

// The class's token renewed after the cloud refused the start's (the class
// session asks the window for the page's newer one): the course settings get
// that one, on the configured web address.
TEST_F(CourseClose, CourseSettingsGetTheTokenTheClassRunsWith)
{
    w->initWebEngineView(); // the page's items reach the window
    ASSERT_TRUE(loadStandInPage(QStringLiteral("#/courses?keep=1")));
    runInPage(QStringLiteral("sessionStorage.setItem('access_token', 'tok-Start'); 1"));
    runInPage(QStringLiteral("history.replaceState(null, '', '#/courses?qt.app.session.courseid=C-8'); 1"));
    ASSERT_TRUE(waitUntil([&] { return clsWebLoginAccessToken::current() == QLatin1String("tok-Start"); }));

    runInPage(QStringLiteral("sessionStorage.setItem('access_token', 'tok-Renewed'); 1"));
    bool renewed = false;
    w->renewWebLoginAccessToken(w, [&] { renewed = true; });
    ASSERT_TRUE(waitUntil([&] { return renewed; }));
    runInPage(QStringLiteral("sessionStorage.removeItem('access_token'); 1"));

    w->handleRequestOpenCourseSettings(QStringLiteral("C-8"));
    ASSERT_TRUE(waitUntil([&] { return routeOf(pageUrl()) == QStringLiteral("/courses/edit/C-8"); }));
    EXPECT_EQ(pageUrl().host(), QUrl(rig.baseUrl()).host());
    EXPECT_EQ(pageUrl().port(), QUrl(rig.baseUrl()).port());
    ASSERT_TRUE(waitUntil([&] {
        return runInPage(QStringLiteral("sessionStorage.getItem('access_token')")).toString()
               == QLatin1String("tok-Renewed");
    }));
}

} // namespace
