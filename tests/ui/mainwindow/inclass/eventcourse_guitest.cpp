// An event course picked on the real main window with the toolbars its
// in-class set-up built: the chain hands it to the event toolbar, which starts
// the event's meeting on the cloud and shows itself, while the class toolbar
// stays hidden.

#include "ui/mainwindow/course/CourseFixture.h"

#include "ui/mainwindow/MainWindowForm.h"

#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include "support/testcloud/TestCloudMeeting.h"
#include "support/testcloud/TestCloudWebApp.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QUrl>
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

} // namespace
