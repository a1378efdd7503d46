// The page's sign-in ends while a class runs and the instructor signs in
// again on it: the window shown for the sign-in gives the toolbar back once
// the page holds its new token, and stays hidden until the class ends, when
// it shows the screen the page is on.

#include "ui/mainwindow/course/CourseFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kClassCourse = QStringLiteral("c0ffee00-0000-4000-8000-00000000c001");

class SignInDuringClass : public CourseFixture
{
protected:
    void SetUp() override
    {
        CourseFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn());
        ASSERT_TRUE(rig.waitForUpdateCheck());
        classToolbar.clearCalls();
        // The launch's first show hands the splash screen its values; only
        // the shows after it put the window on screen.
        w->show();
        w->QMainWindow::show();
        // The page's address reaches the window, as its web view set-up wires it.
        QObject::connect(rig.webView(), SIGNAL(urlChanged(QUrl)), w, SLOT(onUrlChanged(QUrl)));
    }

    // The page's own same-document move to `address`, once the window has
    // handled what `handled` waits for.
    bool pageGoesTo(const QString &address, const std::function<bool()> &handled)
    {
        runInPage(QStringLiteral("location.replace('%1'); 1").arg(address));
        return waitUntil(handled);
    }
};

// The page's title "Courses" after its new sign-in may reach the window after
// it has hidden again; it must not bring the window back over the toolbar.
TEST_F(SignInDuringClass, TheWindowGivesTheToolbarBackAndThePagesNextTitleLeavesItHidden)
{
    w->onStartCourse(kClassCourse);
    ASSERT_TRUE(classToolbar.waitForCalls(QStringLiteral("handleStartClass"), 1, kWaitMs));
    ASSERT_FALSE(w->isVisible());
    // The class is open in the cloud.
    classToolbar.setResult(QStringLiteral("meetingId"), QStringLiteral("meeting-1"));
    LogCapture log;

    ASSERT_TRUE(pageGoesTo(QStringLiteral("#/signin?qt.ui.title=Quorix%20Duruv%20Sign%20In"), [&] {
        return log.anyContains(QStringLiteral("the class keeps its sign-in until it ends"));
    }));
    EXPECT_FALSE(w->isVisible()) << "the sign-in page alone showed the window during the class";

    // The toolbar's notice: Sign In.
    w->showForSignInDuringClass();
    ASSERT_TRUE(waitUntil([&] { return w->isVisible(); }));

    // The page signs in: its new token is stored, then it hands its login
    // token, and its title comes only after.
    const QString renewed = QString::fromStdString(rig.cloud.auth().issueBearerToken(userId.toStdString()));
    runInPage(QStringLiteral("sessionStorage.setItem('access_token', '%1'); 1").arg(renewed));
    const int raisedBefore = classToolbar.callCount(QStringLiteral("showAndRaise"));
    ASSERT_TRUE(pageGoesTo(QStringLiteral("#/courses?qt.app.action.login.token=login-2"),
                           [&] { return !w->isVisible() && w->m_webLoginAccessToken == renewed; }));
    EXPECT_GT(classToolbar.callCount(QStringLiteral("showAndRaise")), raisedBefore) << "the toolbar was not given back";

    ASSERT_TRUE(pageGoesTo(QStringLiteral("#/courses?qt.ui.title=Courses&qt.ui.width=800&qt.ui.height=600"),
                           [&] { return w->m_lastPageTitle == QStringLiteral("Courses"); }));
    EXPECT_FALSE(w->isVisible()) << "the page's title showed the window again over the toolbar";

    // The class ends, as the toolbar announces it: the window comes back with
    // the screen the page named meanwhile.
    classToolbar.setResult(QStringLiteral("meetingId"), QString());
    w->onCloseCourse();
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), "Courses");
}

} // namespace
