#pragma once
// The course-start fixtures: signed in with the course list shown, and a
// class whose page sign-in ends during it, for the cases in which the page
// signs in again while the class holds its own.

#include "ui/mainwindow/course/CourseFixture.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

// Signed in, past the start-up's update check, with the course list shown.
class SignedInCourseFixture : public CourseFixture
{
protected:
    void SetUp() override
    {
        CourseFixture::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(signIn());
        // The start-up's launch update check runs once the flag reader gives
        // up, and an answer it cannot settle starts the in-class set-up, which
        // calls the class toolbar: past it, the toolbars record only the test's calls.
        ASSERT_TRUE(rig.waitForUpdateCheck());
        classToolbar.clearCalls();
        eventToolbar.clearCalls();
        w->QMainWindow::show();
    }
};

class SignInDuringClassFixture : public SignedInCourseFixture
{
protected:
    void SetUp() override
    {
        SignedInCourseFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The launch's first show hands the splash screen its values; only
        // the shows after it put the window on screen.
        w->show();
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

    // Starts the class of `courseId`, open in the cloud, and the page's
    // sign-in ends: the class keeps its own.
    void startClassAndEndThePagesSignIn(const QString &courseId)
    {
        w->onStartCourse(courseId);
        ASSERT_TRUE(classToolbar.waitForCalls(QStringLiteral("handleStartClass"), 1, kWaitMs));
        classToolbar.setResult(QStringLiteral("meetingId"), QStringLiteral("meeting-1"));
        LogCapture log;
        ASSERT_TRUE(pageGoesTo(QStringLiteral("#/signin?qt.ui.title=Quorix%20Duruv%20Sign%20In"), [&] {
            return log.anyContains(QStringLiteral("the class keeps its sign-in until it ends"));
        }));
    }
};
