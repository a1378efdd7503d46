// The cloud refuses the class's token and the instructor takes the "Signed
// out" notice's Sign In: the page shows its course list while the class
// runs. A pick there never starts the running class a second time: its own
// course gives the class its toolbar back, another course asks to end the
// class first.

#include "ui/mainwindow/course/SignInDuringClassFixture.h"

#include "util/clsWebLoginAccessToken.h"

#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudWebApp.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QtTest/QTest>

namespace {

const QString kRunningCourse = QStringLiteral("c0ffee00-0000-4000-8000-00000000c0c3");
const QString kCourseBesideTheClass = QStringLiteral("c0ffee00-0000-4000-8000-00000000c0c4");

class CoursePickedDuringClass : public SignInDuringClassFixture
{
protected:
    // The course whose class runs, and the toolbar it runs on.
    virtual QString runningCourse() const { return kRunningCourse; }
    virtual TestToolbar &runningToolbar() { return classToolbar; }

    void SetUp() override
    {
        SignInDuringClassFixture::SetUp();
        if (HasFatalFailure())
            return;
        w->onStartCourse(runningCourse());
        ASSERT_TRUE(runningToolbar().waitForCalls(QStringLiteral("handleStartClass"), 1, kWaitMs));
        runningToolbar().setResult(QStringLiteral("meetingId"), QStringLiteral("meeting-1"));
        runningToolbar().setResult(QStringLiteral("getCourseId"), runningCourse());
        // The cloud refuses the class's token to the clicker uploads, and the
        // instructor takes the notice's Sign In: the page is back, on its
        // course list, and still holds the token the cloud refuses.
        w->handleUploadCredentialsChanged(401);
        w->showForSignInDuringClass();
        ASSERT_TRUE(waitUntil([&] { return w->isVisible(); }));
    }

    // The instructor picks `courseId` on the page's course list; true once
    // the window has handled it (or started the course again).
    bool pageCourseIsPicked(const QString &courseId)
    {
        // The course list without a pick first: a course the address still
        // carries is not picked again.
        const QString list = QStringLiteral("#/courses?list=%1").arg(++m_picks);
        if (!pageGoesTo(list, [&] { return w->m_lastUrl.toString().contains(list); }))
            return false;
        LogCapture log;
        const int startsBefore = runningToolbar().callCount(QStringLiteral("handleStartClass"));
        return pageGoesTo(QStringLiteral("#/courses?qt.app.session.courseid=%1").arg(courseId), [&] {
            return log.anyContains(QStringLiteral("was picked"))
                   || runningToolbar().callCount(QStringLiteral("handleStartClass")) > startsBefore;
        });
    }

    std::size_t courseInformationAsks() const
    {
        return rig.cloud.requests("GET", testcloud::TestCloudCourse::COURSE_GET).size();
    }

private:
    int m_picks = 0;
};

TEST_F(CoursePickedDuringClass, TheRunningCoursesPickGoesBackToItsToolbarWithoutASecondStart)
{
    const int raisedBefore = classToolbar.callCount(QStringLiteral("showAndRaise"));
    const std::size_t asksBefore = courseInformationAsks();
    ASSERT_TRUE(pageCourseIsPicked(kRunningCourse));
    EXPECT_EQ(classToolbar.callCount(QStringLiteral("handleStartClass")), 1) << "the running class was started again";
    EXPECT_EQ(courseInformationAsks(), asksBefore) << "the running course's start was asked of the cloud again";
    EXPECT_TRUE(waitUntil([&] { return !w->isVisible(); })) << "the course list stayed beside the toolbar";
    EXPECT_GT(classToolbar.callCount(QStringLiteral("showAndRaise")), raisedBefore) << "the toolbar was not given back";
    EXPECT_EQ(shownNotice(), nullptr);
    EXPECT_TRUE(clsWebLoginAccessToken::current() == bearerToken) << "the class lost its own token";

    // The page renews its sign-in of the class's instructor and the course
    // is picked again: the class goes on with the renewed token.
    w->showForSignInDuringClass();
    ASSERT_TRUE(waitUntil([&] { return w->isVisible(); }));
    const QString renewed = QString::fromStdString(rig.cloud.auth().issueBearerToken(userId.toStdString()));
    runInPage(QStringLiteral("sessionStorage.setItem('access_token', '%1'); 1").arg(renewed));
    ASSERT_TRUE(pageCourseIsPicked(kRunningCourse));
    EXPECT_TRUE(waitUntil([&] { return gateway.accessTokens.contains(renewed); }))
        << "the renewed sign-in did not reach the class";
    EXPECT_TRUE(clsWebLoginAccessToken::current() == renewed);
    EXPECT_EQ(classToolbar.callCount(QStringLiteral("handleStartClass")), 1);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(CoursePickedDuringClass, AnotherCoursesPickAsksToEndTheRunningClassFirst)
{
    ASSERT_TRUE(pageCourseIsPicked(kCourseBesideTheClass));
    EXPECT_EQ(classToolbar.callCount(QStringLiteral("handleStartClass")), 1) << "another course started over the class";
    ASSERT_TRUE(waitUntil([&] { return shownNotice() != nullptr; })) << "the instructor was not asked";
    dlgErrorRetryOnTop *notice = shownNotice();
    EXPECT_EQ(notice->windowTitle().toStdString(), "A class is running");
    QStringList texts;
    for (QLabel *label : notice->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.join(QLatin1Char(' ')).contains(QStringLiteral("End that class")))
        << texts.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(w->isVisible()) << "the course list went before the instructor chose";

    // Back to Class: the running class's toolbar, the window gone.
    const int raisedBefore = classToolbar.callCount(QStringLiteral("showAndRaise"));
    auto *back = notice->findChild<QPushButton *>(QStringLiteral("btnRetryWait"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text().toStdString(), "Back to Class");
    QTest::mouseClick(back, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !w->isVisible(); }));
    EXPECT_GT(classToolbar.callCount(QStringLiteral("showAndRaise")), raisedBefore);

    // Once the class has ended, a pick starts its course.
    classToolbar.setResult(QStringLiteral("meetingId"), QString());
    w->onCloseCourse();
    ASSERT_TRUE(pageCourseIsPicked(kCourseBesideTheClass));
    EXPECT_TRUE(classToolbar.waitForCalls(QStringLiteral("handleStartClass"), 2, kWaitMs));
}

// The event of an event course runs: the notice speaks of the event.
class CoursePickedDuringEvent : public CoursePickedDuringClass
{
protected:
    QString runningCourse() const override { return QString::fromLatin1(testcloud::TestCloudWebApp::DEMO_EVENT_ID); }
    TestToolbar &runningToolbar() override { return eventToolbar; }
};

TEST_F(CoursePickedDuringEvent, AnotherCoursesPickAsksToEndTheRunningEventFirst)
{
    ASSERT_TRUE(pageCourseIsPicked(kCourseBesideTheClass));
    EXPECT_EQ(classToolbar.callCount(QStringLiteral("handleStartClass")), 0) << "another course started over the event";
    ASSERT_TRUE(waitUntil([&] { return shownNotice() != nullptr; })) << "the instructor was not asked";
    dlgErrorRetryOnTop *notice = shownNotice();
    EXPECT_EQ(notice->windowTitle().toStdString(), "An event is running");
    QStringList texts;
    for (QLabel *label : notice->findChildren<QLabel *>())
        texts << label->text();
    const QString shown = texts.join(QLatin1Char(' '));
    EXPECT_TRUE(shown.contains(QStringLiteral("End that event"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("class"))) << shown.toStdString();
    auto *back = notice->findChild<QPushButton *>(QStringLiteral("btnRetryWait"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text().toStdString(), "Back to Event");
    EXPECT_EQ(back->toolTip().toStdString(), "Show the running event's toolbar");
}

} // namespace
