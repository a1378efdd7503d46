// The class toolbar's class start, resume decision and course session
// hand-over, through the real toolbar without a cloud.

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "support/ToolbarTestFixtures.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/Decision.h"

#include <QApplication>
#include <QCursor>
#include <QJsonDocument>
#include <QPointer>

namespace {

class ClassStartToolbar : public clsMainToolbarWindow
{
public:
    ClassStartToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
    }

    using clsMainToolbarWindow::continueOnSetCourseId;
    using clsMainToolbarWindow::handleFailedClassStatus;
    using clsMainToolbarWindow::handleReceivedClassStatus;
    using clsMainToolbarWindow::handleReceivedUserProfile;
    using clsMainToolbarWindow::onSetCourseId;
    using clsMainToolbarWindow::onShowHide;
    using clsMainToolbarWindow::resetCourseStartDecision;
    using IMainToolbarWindow::m_courseId;
    using IMainToolbarWindow::m_courseSession;
    using IMainToolbarWindow::m_courseStartDecision;
    using IMainToolbarWindow::m_launchDirective;
    using IMainToolbarWindow::m_overrideCursorSet;
    using IMainToolbarWindow::m_startClassOption;
    using IMainToolbarWindow::m_userId;

    using clsMainToolbarWindow::m_instructorRemoteId;
    // Stands in for the status reply of `courseId`'s class.
    void receiveStatus(const char *json)
    {
        handleReceivedClassStatus(QJsonDocument::fromJson(json));
        QCoreApplication::processEvents();
    }
};

int ClassStart_overrideCursorDepth()
{
    int depth = 0;
    while (QApplication::overrideCursor()) {
        QApplication::restoreOverrideCursor();
        ++depth;
    }
    return depth;
}

} // namespace

TEST(ClassStartFlow, StartClassResultsDecideWhetherTheToolbarShows)
{
    struct Case
    {
        const char *name;
        bool withClassInfo;
        const char *courseId;
        bool invalidLogged;
        int shows;
    };
    const Case cases[] = {
        {"no class info", false, "c1", true, 1},
        {"empty course id", true, "", false, 1},
        {"new course waits hidden", true, "c1", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClassStartToolbar toolbar;
        clsVellClassInfo classInfo;
        LogCapture log;
        toolbar.handleStartClass(QString::fromLatin1(c.courseId), c.withClassInfo ? &classInfo : nullptr);
        EXPECT_EQ(log.anyContains(QStringLiteral("Critical error: Invalid course id")), c.invalidLogged);
        // Only a start that waits for its replies keeps the busy cursor.
        EXPECT_EQ(toolbar.m_overrideCursorSet, c.shows == 0);
        toolbar.showAndRaise();
        EXPECT_FALSE(toolbar.m_overrideCursorSet);
        EXPECT_EQ(ClassStart_overrideCursorDepth(), 0);
    }
}

TEST(ClassStartFlow, SecondStartOfTheSameCourseOnlyResetsAndRunsTheDirective)
{
    ClassStartToolbar toolbar;
    clsVellClassInfo classInfo;
    toolbar.handleStartClass(QStringLiteral("c1"), &classInfo);
    toolbar.showAndRaise();

    toolbar.m_launchDirective = QStringLiteral("StartClass");
    LogCapture log;
    toolbar.handleStartClass(QStringLiteral("c1"), &classInfo);
    EXPECT_TRUE(log.anyContains(QStringLiteral("No change to course id:")));
    EXPECT_FALSE(toolbar.m_overrideCursorSet);
    EXPECT_EQ(toolbar.m_courseStartDecision, 1);
    EXPECT_TRUE(toolbar.m_launchDirective.isEmpty());
    EXPECT_EQ(toolbar.continueOnSetCourseId(QStringLiteral("c2")), 2);
}

TEST(ClassStartFlow, LaunchDirectivesActOnceAndOnlyKnownOnesDecide)
{
    struct Case
    {
        const char *directive;
        int decision;
        bool unrecognized;
    };
    const Case cases[] = {
        {"startclass", 1, false}, {"STARTPOLL", 1, false}, {"startQuiz", 1, false}, {"startlater", 0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.directive);
        ClassStartToolbar toolbar;
        toolbar.m_launchDirective = QString::fromLatin1(c.directive);
        LogCapture log;
        toolbar.resetCourseStartDecision();
        EXPECT_EQ(toolbar.m_courseStartDecision, c.decision);
        EXPECT_EQ(log.anyContains(QStringLiteral("unrecognized directive")), c.unrecognized);
        EXPECT_TRUE(toolbar.m_launchDirective.isEmpty());
        toolbar.resetCourseStartDecision();
        EXPECT_EQ(toolbar.m_courseStartDecision, 0);
    }
}

// Showing the class toolbar acts on every known directive, "startquiz" too.
TEST(ClassStartFlow, ADirectiveTheShowActedOnResumesTheOpenClassUnasked)
{
    expectShownDirectiveDecidesTheResume<ClassStartToolbar>("startclass", false);
    expectShownDirectiveDecidesTheResume<ClassStartToolbar>("startquiz", false);
}

TEST(ClassStartFlow, OnlyTheSignedInUsersProfileNamesTheInstructorRemote)
{
    expectInstructorRemoteFromOwnProfileOnly<ClassStartToolbar>();
}

TEST(ClassStartFlow, NoOpenClassBeginsANewClassSession)
{
    ClassStartToolbar toolbar;
    toolbar.setCourseSessionCleanupDelayMs(10);
    toolbar.m_courseId = QStringLiteral("c1");
    toolbar.receiveStatus("[]");
    ASSERT_TRUE(waitUntil([&] { return toolbar.m_courseStartDecision == 7; }));
    EXPECT_EQ(toolbar.m_startClassOption, IMainToolbarWindow::START_CLASS_NEW);
    ASSERT_NE(toolbar.m_courseSession, nullptr);
    EXPECT_EQ(toolbar.m_courseSession->courseId(), QStringLiteral("c1"));

    // A later status changes nothing once the class has begun.
    clsVellCourseSession *session = toolbar.m_courseSession;
    toolbar.receiveStatus(R"([{"meetingId":"m1"}])");
    EXPECT_EQ(toolbar.m_courseStartDecision, 7);
    EXPECT_EQ(toolbar.m_courseSession, session);
}

TEST(ClassStartFlow, TheClassStatusIsLoggedWithoutItsCredentials)
{
    ClassStartToolbar toolbar;
    toolbar.setCourseSessionCleanupDelayMs(10);
    clsVellClassInfo classInfo;
    toolbar.handleStartClass(QStringLiteral("c1"), &classInfo);
    LogCapture log;
    // The reply as the class info hands it over.
    emit classInfo.on_receivedClassSessionStatus(
        QJsonDocument::fromJson(R"([{"meetingId":"m1","accessToken":"tok-Kilo-5521",)"
                                R"("joinUrl":"https://join.example/m1?X-Amz-Signature=sig-Lima-8830"}])"));
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("classStatusDoc=")); }));
    EXPECT_TRUE(log.anyContains(QStringLiteral("\"meetingId\":\"m1\""))) << log.lines().join('\n').toStdString();
    EXPECT_FALSE(log.anyContains(QStringLiteral("tok-Kilo-5521")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("sig-Lima-8830")));
}

TEST(ClassStartFlow, AFailedStatusEndsOnlyAClassThisCoursesStatusNamed)
{
    struct Case
    {
        const char *name;
        bool switchCourse;
        bool endRequested;
    };
    const Case cases[] = {
        {"same course's open class", false, true},
        {"open class of the previous course", true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClassStartToolbar toolbar;
        toolbar.setCourseSessionCleanupDelayMs(10);
        clsVellClassInfo classInfo;
        toolbar.handleStartClass(QStringLiteral("c1"), &classInfo);
        toolbar.receiveStatus(R"([{"meetingId":"m1","started":"2024-01-01T10:00:00.000Z"}])");
        ASSERT_TRUE(waitUntil([&] { return toolbar.m_courseStartDecision == 3; }));
        if (c.switchCourse) {
            toolbar.handleStartClass(QStringLiteral("c2"), &classInfo);
            toolbar.showAndRaise();
        }
        LogCapture log;
        const QString endLine = QStringLiteral("ending an existing meeting");
        // The end request's reply (a failure here, without a cloud) may come
        // back at once, and its call-back rightly begins the new class: what
        // must not happen is a class begun before the end was requested.
        bool begunBeforeEnd = false;
        QObject::connect(&toolbar, &IMainToolbarWindow::on_startingCourseSession, &toolbar,
                         [&] { begunBeforeEnd = begunBeforeEnd || !log.anyContains(endLine); });
        toolbar.handleFailedClassStatus(QStringLiteral("503"));
        if (c.endRequested) {
            ASSERT_TRUE(waitUntil([&] { return log.anyContains(endLine); }));
            EXPECT_FALSE(begunBeforeEnd);
        } else {
            ASSERT_TRUE(waitUntil([&] { return toolbar.m_courseStartDecision == 7; }));
            EXPECT_FALSE(log.anyContains(endLine));
            EXPECT_EQ(toolbar.m_startClassOption, IMainToolbarWindow::START_CLASS_NEW);
        }
    }
}

TEST(ClassStartFlow, ALetGoSessionIsUnwiredAndDeletedAfterItsDelay)
{
    ClassStartToolbar toolbar;
    toolbar.setCourseSessionCleanupDelayMs(10);
    toolbar.CourseAssertExistence();
    QPointer<clsVellCourseSession> session = toolbar.m_courseSession;
    ASSERT_TRUE(session);
    LogCapture log;
    toolbar.CourseAssertExistence();
    EXPECT_TRUE(log.anyContains(QStringLiteral("already created")));
    EXPECT_EQ(toolbar.m_courseSession, session.data());

    toolbar.CourseDisconnectAndDelete();
    EXPECT_EQ(toolbar.m_courseSession, nullptr);
    // Nothing of the toolbar reaches the old session any more.
    EXPECT_FALSE(QObject::disconnect(&toolbar, &IMainToolbarWindow::on_StopPolling, session.data(),
                                     &clsVellCourseSession::handleStopPollingQuestion));
    EXPECT_FALSE(QObject::disconnect(session.data(), &clsVellCourseSession::on_gotClassSessionId, &toolbar, nullptr));
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return session.isNull();
    }));
}
