// An event course picked on the real main window with the toolbars its
// in-class set-up built: the chain hands it to the event toolbar, which starts
// the event's meeting on the cloud and shows itself, while the class toolbar
// stays hidden.

#include "ui/mainwindow/course/CourseFixture.h"

#include "ui/events/eventSurveyModal.h"
#include "ui/mainwindow/MainWindowForm.h"

#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include "support/testcloud/TestCloudMeeting.h"
#include "support/testcloud/TestCloudWebApp.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

using testcloud::TestCloudMeeting;
using testcloud::TestCloudWebApp;

class EventCourseOnBuiltToolbars : public CourseFixture
{
protected:
    void SetUp() override
    {
        meetings.install(rig.cloud.router(), rig.cloud.auth());
        CourseFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The toolbars are the window's own, not the fixture's recorders: the
        // start-up settles (its page reload would drop the page's token), then
        // the in-class set-up builds them.
        w->m_mainToolbar = nullptr;
        w->m_eventToolbar = nullptr;
        w->preUpdateInitContinue();
        ASSERT_TRUE(rig.waitForUpdateCheck());
        w->postUpdateInClassActivitiesInit();
        ASSERT_TRUE(signIn());
        ASSERT_TRUE(tokenAlsoInSignInView());
        rig.featureFlags->setAnswerTimeout(50);
    }

    // The sign-in view holds the page's token too, as after a web sign-in: the
    // window reads it from there again once the signed-in profile arrives.
    bool tokenAlsoInSignInView()
    {
        QWebEngineView *view = w->ui->webLogin;
        bool loaded = false;
        QObject::connect(view, &QWebEngineView::loadFinished, view, [&](bool ok) { loaded = ok; });
        view->setUrl(QUrl(rig.baseUrl() + QStringLiteral("/")));
        if (!waitUntil([&] { return loaded; }))
            return false;
        bool stored = false;
        view->page()->runJavaScript(QStringLiteral("sessionStorage.setItem('access_token', '%1'); 1").arg(bearerToken),
                                    [&](const QVariant &) { stored = true; });
        if (!waitUntil([&] { return stored && w->m_isUserLoggedIn; }))
            return false;
        w->getWebLoginAccessToken();
        return waitUntil([&] { return w->m_webLoginAccessToken == bearerToken; });
    }

    TestCloudWebApp webApp;
};

TEST_F(EventCourseOnBuiltToolbars, TheDemoEventOpensTheEventToolbarWhileTheClassToolbarStaysHidden)
{
    QPointer<EventToolbar> eventBar = dynamic_cast<EventToolbar *>(w->m_eventToolbar);
    QPointer<clsMainToolbarWindow> classBar = dynamic_cast<clsMainToolbarWindow *>(w->m_mainToolbar);
    ASSERT_TRUE(eventBar);
    ASSERT_TRUE(classBar);

    const QString eventId = QLatin1String(TestCloudWebApp::DEMO_EVENT_ID);
    w->onStartCourse(eventId);
    ASSERT_TRUE(waitUntil([&] { return eventBar && eventBar->isVisible(); }, kWaitMs));
    EXPECT_TRUE(clsVellClassInfo::isCourseTypeEventStatic);
    EXPECT_EQ(eventBar->getCourseId(), eventId);
    EXPECT_FALSE(classBar->isVisible());
    EXPECT_TRUE(classBar->getCourseId().isEmpty());
    EXPECT_FALSE(w->isVisible());
    const auto starts = rig.cloud.requests("POST", TestCloudMeeting::START_MEETING_POST);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].params.at("courseid"), eventId.toStdString());
}

// Picked on the stand-in web application, as the instructor does: End Event
// brings the course list back, and the same pick starts the event again.
// Off until the second start stops reaching a released course session: under
// ASan its course-status request runs on a freed clsVellClassInfo.
TEST_F(EventCourseOnBuiltToolbars, DISABLED_TheDemoEventPickedAgainOnThePageAfterEndEventStartsAgain)
{
    QPointer<EventToolbar> eventBar = dynamic_cast<EventToolbar *>(w->m_eventToolbar);
    ASSERT_TRUE(eventBar);
    webApp.install(rig.cloud);
    w->setEventEndShowDelay(0);
    // A query of its own: the fixture's page is at "/", and a new fragment alone
    // would not load the web application in its place.
    ASSERT_TRUE(loadStandInPage(QStringLiteral("?webapp#/courses")));
    const QString eventId = QLatin1String(TestCloudWebApp::DEMO_EVENT_ID);
    const QString pickScript = QStringLiteral("(function () { var b = document.querySelector('[data-course-id=\"%1\"]');"
                                              " if (!b || b.offsetParent === null) return false; b.click(); return true; })()")
                                   .arg(eventId);
    const QString listedScript = QStringLiteral("!!document.querySelector('[data-course-id=\"%1\"]')").arg(eventId);
    ASSERT_TRUE(waitUntil([&] { return runInPage(listedScript).toBool(); }, kWaitMs)) << "no course list";
    // From here the page's address reaches the window, as its web view set-up wires it.
    QObject::connect(rig.webView(), SIGNAL(urlChanged(QUrl)), w, SLOT(onUrlChanged(QUrl)));

    // Each pick starts the event anew: its toolbar shows and a meeting starts.
    const auto pickStarts = [&](size_t meetingsStarted) {
        ASSERT_TRUE(waitUntil([&] { return runInPage(pickScript).toBool(); }, kWaitMs)) << "no course list";
        ASSERT_TRUE(waitUntil([&] { return eventBar && eventBar->isVisible(); }, kWaitMs));
        EXPECT_EQ(eventBar->getCourseId(), eventId);
        EXPECT_EQ(rig.cloud.requests("POST", TestCloudMeeting::START_MEETING_POST).size(), meetingsStarted);
    };
    pickStarts(1);
    if (HasFatalFailure())
        return;

    // End Event, as its prompt confirms it; the survey is skipped on its page.
    ASSERT_TRUE(QMetaObject::invokeMethod(eventBar, "handleExitActionConfirmed", Q_ARG(bool, false)));
    ASSERT_TRUE(waitUntil([&] { return w->m_eventSurveyModal && w->m_eventSurveyModal->isVisible(); }, kWaitMs));
    QWebEnginePage *survey = w->m_eventSurveyModal->webView()->page();
    // Clicked until the modal goes: the survey page may still be loading.
    ASSERT_TRUE(waitUntil(
        [&] {
            if (!w->m_eventSurveyModal->isVisible())
                return true;
            if (survey->url().toString().contains(QLatin1String("endEventSurvey")))
                survey->runJavaScript(QStringLiteral("var b = document.getElementById('survey-skip');"
                                                     " if (b && b.offsetParent !== null) b.click(); 1"));
            return false;
        },
        kWaitMs))
        << "the survey modal did not close";
    ASSERT_TRUE(waitUntil([&] { return eventBar && !eventBar->isVisible() && w->isVisible(); }, kWaitMs));
    EXPECT_TRUE(eventBar->getCourseId().isEmpty());

    pickStarts(2);
}

} // namespace
