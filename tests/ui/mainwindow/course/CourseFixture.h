#pragma once
// The real main window of MainWindowRig with what a course needs around it:
// two recording toolbars in place of the class and event toolbars (unless the
// fixture is made with Toolbars::BuiltBySetUp: the in-class set-up then builds
// the real ones), a recording base-station gateway behind the rig's controller, the REST core
// signed in as the cloud's demo instructor with a bearer token for the class
// information, and the course service on the cloud. Course-kind and
// accessibility statics are put back afterwards.

#include "ui/mainwindow/MainWindowRig.h"

#include "api/clsVellClassInfo.h"
#include "implementations/IQuorixGateway.h"
#include "ui/mainwindow/course/RecordingGateway.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/globalAccessibility.h"

#include "support/DeferredDeletes.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudMeeting.h"

#include <gtest/gtest.h>

#include <QString>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <string>

class CourseFixture : public MainWindowRigTest
{
protected:
    // Whose toolbars the window starts courses on.
    enum class Toolbars { Recording, BuiltBySetUp };

    explicit CourseFixture(Toolbars toolbars = Toolbars::Recording)
        : m_toolbars(toolbars)
    {
    }

    void SetUp() override
    {
        clsVellClassInfo::isCourseTypeEventStatic = false;
        globalAccessibility = false;
        course.install(rig.cloud.router(), rig.cloud.auth());
        MainWindowRigTest::SetUp();
        if (HasFatalFailure())
            return;
        w = rig.window.get();
        // The signed-in user the per-user timer state is kept for.
        userId = QString::fromStdString(rig.cloud.auth().instructor().userId);
        w->m_userId = userId;
        if (m_toolbars == Toolbars::Recording) {
            w->m_mainToolbar = &classToolbar;
            w->m_eventToolbar = &eventToolbar;
        }
        rig.controller->setGateway(&gateway);
    }

    void TearDown() override
    {
        // The set-up's own toolbars go with the window.
        if (w && m_toolbars == Toolbars::Recording) {
            w->m_mainToolbar = nullptr;
            w->m_eventToolbar = nullptr;
        }
        if (clsMainToolbarWindowStatics::g_singleton == &classToolbar)
            clsMainToolbarWindowStatics::g_singleton = nullptr;
        if (rig.controller)
            rig.controller->setGateway(nullptr);
        clsVellClassInfo::isCourseTypeEventStatic = false;
        globalAccessibility = false;
    }

    // The REST core signed in as the demo instructor. The stand-in page holds
    // a bearer token the cloud issued as the web application's access token,
    // so the sign-in and the course start read it from the page as they would
    // the real one.
    bool signIn()
    {
        const auto instructor = rig.cloud.auth().instructor();
        userId = QString::fromStdString(instructor.userId);
        bearerToken = QString::fromStdString(rig.cloud.auth().issueBearerToken(instructor.userId));
        if (!loadStandInPage())
            return false;
        runInPage(QStringLiteral("sessionStorage.setItem('access_token', '%1'); 'set'").arg(bearerToken));
        // The sign-in also reads the token from the web-login view, which
        // holds none; its answer comes whenever that view runs the script and
        // would empty the token, so the token is set once it has come.
        LogCapture signInLog;
        w->m_connectionManager->advanceToAuthState(userId, QString::fromStdString(instructor.secretKey));
        if (!waitUntil([&] {
                return w->m_connectionManager->state() == clsVellConnectionManager::STATE_AUTHENTICATED
                       && signInLog.anyContains(QStringLiteral("getWebLoginAccessToken() - runJavaScript()"));
            }))
            return false;
        w->m_webLoginAccessToken = bearerToken;
        // As the window does after each change of it, for the senders off its thread.
        w->publishWebLoginAccessToken();
        return true;
    }

    // The stand-in page in the window's web view, so page scripts have a
    // session storage; `fragment` is appended to the base address.
    bool loadStandInPage(const QString &fragment = QString())
    {
        rig.webView()->setUrl(QUrl(rig.baseUrl() + QStringLiteral("/") + fragment));
        return rig.waitForPageLoad();
    }

    // Runs a script in the web view's page and waits for its result.
    QVariant runInPage(const QString &script)
    {
        QVariant result;
        bool done = false;
        rig.webView()->page()->runJavaScript(script, [&](const QVariant &value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(waitUntil([&] { return done; })) << script.toStdString();
        return result;
    }

    // A course whose course information is the demo's with another kind.
    void setCourseKind(const QString &courseId, const char *courseType)
    {
        std::string json = testcloud::TestCloudCourse::demoCourseInformation();
        const std::string from = "\"FULL_COURSE\"";
        const std::size_t at = json.find(from);
        ASSERT_NE(at, std::string::npos);
        json.replace(at, from.size(), std::string("\"") + courseType + "\"");
        course.setCourseInformation(courseId.toStdString(), json);
    }

    MainWindow *w = nullptr;
    TestToolbar classToolbar;
    TestToolbar eventToolbar;
    RecordingGateway gateway;
    testcloud::TestCloudMeeting meetings;
    testcloud::TestCloudCourse course{meetings};
    QString userId;
    QString bearerToken;

private:
    const Toolbars m_toolbars;
};
