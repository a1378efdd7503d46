#pragma once
// The course-start fixtures: signed in with the course list shown, and a
// class whose page sign-in ends during it, for the cases in which the page
// signs in again while the class holds its own.

#include "ui/mainwindow/course/CourseFixture.h"

#include "ui/dialogs/dlgErrorRetryOnTop.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <functional>
#include <string>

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

    // The page signs in as `accountUserId`: its session storage gets a new
    // bearer token of the account, then it hands a login token of the
    // account. The bearer token; `handled` is asked with it.
    QString pageSignsInAs(const std::string &accountUserId, const std::function<bool(const QString &)> &handled)
    {
        const QString bearer = QString::fromStdString(rig.cloud.auth().issueBearerToken(accountUserId));
        const QString login = QString::fromStdString(rig.cloud.auth().issueLoginToken(accountUserId));
        runInPage(QStringLiteral("sessionStorage.setItem('access_token', '%1'); 1").arg(bearer));
        const bool ok = pageGoesTo(
            QStringLiteral("#/courses?qt.app.action.login.token=%1&qt.app.action.login.rememberme=true").arg(login),
            [&] { return handled(bearer); });
        EXPECT_TRUE(ok) << "the sign-in was not handled";
        lastLoginToken = login;
        return bearer;
    }

    // The window's notice shown now, if any.
    static dlgErrorRetryOnTop *shownNotice()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<dlgErrorRetryOnTop *>(widget); dialog && dialog->isVisible())
                return dialog;
        }
        return nullptr;
    }

    QString lastLoginToken;
};
