// An event course picked on the real main window with the toolbars its
// in-class set-up built: the chain hands it to the event toolbar, which starts
// the event's meeting on the cloud and shows itself, while the class toolbar
// stays hidden. An event or a class course picked again after its end starts
// again on class information the main window still holds.

#include "ui/mainwindow/course/CourseFixture.h"

#include "config/clsDeploymentSettings.h"
#include "featureflags/ReadFeatureFlags.h"

#include "ui/events/eventSurveyModal.h"
#include "ui/mainwindow/MainWindowForm.h"

#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/MainToolbarBase.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudFlags.h"
#include "support/testcloud/TestCloudMeeting.h"
#include "support/testcloud/TestCloudSignIn.h"
#include "support/testcloud/TestCloudWebApp.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <chrono>
#include <functional>

namespace {

using testcloud::TestCloudMeeting;
using testcloud::TestCloudWebApp;

class EventCourseOnBuiltToolbars : public CourseFixture
{
protected:
    void SetUp() override
    {
        meetings.install(rig.cloud.router(), rig.cloud.auth());
        flags.install(rig.cloud.router(), rig.cloud.auth());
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
        // Emptied first, so the wait ends with this read's answer, not before it.
        w->m_webLoginAccessToken.clear();
        w->getWebLoginAccessToken();
        return waitUntil([&] { return w->m_webLoginAccessToken == bearerToken; });
    }

    // Picks the course on the page, ends it with `end`, and picks it again;
    // each pick shows the course's toolbar on the current class information
    // and starts one meeting.
    void pickEndAndPickAgain(QPointer<MainToolbarBase> bar, const char *courseIdText, const std::function<void()> &end)
    {
        ASSERT_TRUE(bar);
        webApp.install(rig.cloud);
        // A query of its own: the fixture's page is at "/", and a new fragment
        // alone would not load the web application in its place.
        ASSERT_TRUE(loadStandInPage(QStringLiteral("?webapp#/courses")));
        const QString courseId = QLatin1String(courseIdText);
        const QString pickScript =
            QStringLiteral("(function () { var b = document.querySelector('[data-course-id=\"%1\"]');"
                           " if (!b || b.offsetParent === null) return false; b.click(); return true; })()")
                .arg(courseId);
        const QString listedScript =
            QStringLiteral("!!document.querySelector('[data-course-id=\"%1\"]')").arg(courseId);
        ASSERT_TRUE(waitUntil([&] { return runInPage(listedScript).toBool(); }, kWaitMs)) << "no course list";
        // From here the page's address reaches the window, as its web view set-up wires it.
        QObject::connect(rig.webView(), SIGNAL(urlChanged(QUrl)), w, SLOT(onUrlChanged(QUrl)));

        const auto meetingsStarted = [&] {
            return rig.cloud.requests("POST", TestCloudMeeting::START_MEETING_POST).size();
        };
        // The window's rewrite of the address may load a new document, during
        // the class or after it: a click on the old one goes with it, so the
        // pick waits for the document the view is going to.
        const auto settled = [&] {
            QWebEnginePage *page = rig.webView()->page();
            return !page->isLoading() && QUrl(runInPage(QStringLiteral("location.href")).toString()) == page->url();
        };
        const auto pickStarts = [&](size_t meetings) {
            ASSERT_TRUE(waitUntil([&] { return settled() && runInPage(pickScript).toBool(); }, kWaitMs))
                << "no course list";
            ASSERT_TRUE(waitUntil([&] { return bar && bar->isVisible(); }, kWaitMs));
            EXPECT_EQ(bar->getCourseId(), courseId);
            EXPECT_EQ(bar->classInfo(), w->m_classInfo) << "the toolbar runs on released class information";
            EXPECT_TRUE(waitUntil([&] { return meetingsStarted() >= meetings; }, kWaitMs));
            EXPECT_EQ(meetingsStarted(), meetings);
        };
        pickStarts(1);
        if (HasFatalFailure())
            return;

        end();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(waitUntil([&] { return bar && !bar->isVisible() && w->isVisible(); }, kWaitMs));
        EXPECT_TRUE(bar->getCourseId().isEmpty());

        pickStarts(2);
    }

    // From now on the flag service takes the evaluations and never answers
    // them: a course start's flags come only when the test hands them over.
    void flagsNeverAnswer()
    {
        const char *key = "5d0e4c1a-7b2f-4e3d-9a8c-1f2e3d4c5b6a";
        flags.setFlags(key, {{"v1BLE", false}});
        clsDeploymentSettings::setValues({{clsDeploymentSettings::KEY_ROLLOUT_KEY_DEV, QString::fromLatin1(key)}});
        ReadFeatureFlags::g_flagServiceUrl = rig.baseUrl() + QLatin1String(testcloud::TestCloudFlags::SERVICE_PATH);
        rig.cloud.setFault("POST", testcloud::TestCloudFlags::FLAGS_POST, testcloud::TestCloudFault::stalledBody());
        rig.featureFlags->initRollout();
    }

    ~EventCourseOnBuiltToolbars() override { clsDeploymentSettings::clear(); }

    TestCloudWebApp webApp;
    testcloud::TestCloudFlags flags;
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

// The page names the course again after the toolbar took the first start's
// class information, and the first start's flag hand-over comes late: the
// released object is not used, the new start runs on the new one, and the
// class status is fetched once.
TEST_F(EventCourseOnBuiltToolbars, ASecondStartReleasesTheClassInformationTheToolbarTookAndRunsOnTheNewOne)
{
    QPointer<EventToolbar> eventBar = dynamic_cast<EventToolbar *>(w->m_eventToolbar);
    ASSERT_TRUE(eventBar);
    // The flag hand-overs come only when the test gives them.
    rig.featureFlags->setAnswerTimeout(10 * kWaitMs);
    flagsNeverAnswer();
    const QString eventId = QLatin1String(TestCloudWebApp::DEMO_EVENT_ID);
    const auto taken = [&] { return w->m_classInfo && eventBar->classInfo() == w->m_classInfo; };
    const auto statusRequests = [&] {
        return rig.cloud.requests("GET", testcloud::TestCloudCourse::MEETINGS_GET).size();
    };

    w->onStartCourse(eventId);
    ASSERT_TRUE(waitUntil(taken, kWaitMs));
    QPointer<clsVellClassInfo> first = w->m_classInfo;

    // The new start's profile comes late, so the first start's hand-over can
    // come once the new configuration is in and before the toolbar has the
    // new object.
    const std::string profile = testcloud::TestCloudSignIn::PROFILE_GET;
    rig.cloud.setFault("GET", profile, testcloud::TestCloudFault::delayed(std::chrono::milliseconds(1000)));
    w->onStartCourse(eventId);
    ASSERT_TRUE(waitUntil([&] { return first.isNull() && clsVellClassInfo::isCourseTypeEventStatic; }, kWaitMs))
        << "the first object was not released";
    ASSERT_TRUE(eventBar->classInfo().isNull());
    EXPECT_TRUE(w->continueStartCourseAfterGettingFeatueFlags());
    EXPECT_EQ(statusRequests(), 0u);
    rig.cloud.clearScripts("GET", profile);

    ASSERT_TRUE(waitUntil(taken, kWaitMs));
    EXPECT_TRUE(w->continueStartCourseAfterGettingFeatueFlags());
    ASSERT_TRUE(waitUntil([&] { return eventBar->isVisible(); }, kWaitMs));
    EXPECT_EQ(eventBar->getCourseId(), eventId);
    // A hand-over that comes late again fetches nothing more.
    EXPECT_TRUE(w->continueStartCourseAfterGettingFeatueFlags());
    QCoreApplication::processEvents();
    EXPECT_EQ(statusRequests(), 1u);
    EXPECT_EQ(rig.cloud.requests("POST", TestCloudMeeting::START_MEETING_POST).size(), 1u);
}

// Picked on the stand-in web application, as the instructor does: ending the
// course brings the course list back, and the same pick starts it again. The
// window rewrites the page's address after each report and the address still
// names the picked course, so one pick may start the course more than once:
// the main window then releases class information a toolbar already took.
TEST_F(EventCourseOnBuiltToolbars, TheDemoEventPickedAgainOnThePageAfterEndEventStartsAgain)
{
    QPointer<EventToolbar> eventBar = dynamic_cast<EventToolbar *>(w->m_eventToolbar);
    w->setEventEndShowDelay(0);
    pickEndAndPickAgain(eventBar.data(), TestCloudWebApp::DEMO_EVENT_ID, [&] {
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
    });
}

// The cloud refuses the event's end: the instructor is told the event could
// not be ended, and no survey follows an end the cloud did not take; the
// course list comes back.
TEST_F(EventCourseOnBuiltToolbars, AnEventEndTheCloudRefusesIsToldAsTheEventsAndBringsNoSurvey)
{
    QPointer<EventToolbar> eventBar = dynamic_cast<EventToolbar *>(w->m_eventToolbar);
    ASSERT_TRUE(eventBar);
    w->setEventEndShowDelay(0);
    w->onStartCourse(QLatin1String(TestCloudWebApp::DEMO_EVENT_ID));
    ASSERT_TRUE(
        waitUntil([&] { return eventBar && eventBar->isVisible() && !eventBar->meetingId().isEmpty(); }, kWaitMs));
    rig.cloud.setFault("POST", TestCloudMeeting::END_MEETING_POST, testcloud::TestCloudFault::withStatus(500, "{}"));

    // End Event, as its prompt confirms it.
    ASSERT_TRUE(QMetaObject::invokeMethod(eventBar, "handleExitActionConfirmed", Q_ARG(bool, false)));
    const auto notice = [] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible())
                continue;
            for (const QLabel *label : window->findChildren<QLabel *>()) {
                if (label->text() == QStringLiteral("The event could not be ended."))
                    return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return notice() && w->isVisible(); }, kWaitMs))
        << "notice: " << notice() << ", window shown: " << w->isVisible();
    EXPECT_FALSE(w->m_eventSurveyModal && w->m_eventSurveyModal->isVisible()) << "a survey of an event not ended";
    EXPECT_FALSE(rig.cloud.requests("POST", TestCloudMeeting::END_MEETING_POST).empty());
}

TEST_F(EventCourseOnBuiltToolbars, TheDemoClassPickedAgainOnThePageAfterEndClassStartsAgain)
{
    QPointer<clsMainToolbarWindow> classBar = dynamic_cast<clsMainToolbarWindow *>(w->m_mainToolbar);
    pickEndAndPickAgain(classBar.data(), TestCloudWebApp::DEMO_COURSE_ID, [&] {
        // End Class, as its prompt confirms it, without the exit poll.
        ASSERT_TRUE(QMetaObject::invokeMethod(classBar, "handleExitActionConfirmed", Q_ARG(bool, false)));
    });
}

} // namespace
