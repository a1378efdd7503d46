// The dispatch target the toolbars use: course-session signals under the
// course-session mutex, check-ins to the active toolbar's attendance queue.

#include "api/clsVellCourseSession.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "ui/toolbar/ToolbarCourseSessionSignals.h"

#include <QJsonObject>
#include <QMutex>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace {

class ToolbarCourseSessionSignalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        toolbar = std::make_unique<TestToolbar>();
        session = new clsVellCourseSession(toolbar.get(), QStringLiteral("u1"), QStringLiteral("c1"), false, false);
    }
    void TearDown() override
    {
        IMainWindow::g_singleton = nullptr;
        toolbar.reset(); // deletes the session, its child
    }

    // Every target operation once, with recognisable values.
    static void callAll(ToolbarCourseSessionSignals &target)
    {
        const QJsonDocument doc(QJsonObject{{"name", "Ann"}});
        target.classSessionJoined(doc);
        target.classSessionLeft(doc);
        target.attendanceSessionGeolocationSuspendChanged("a1", "c1", true);
        target.sessionQuestionEventReceived("s1", 5, true);
        target.sessionQuestionEndEventReceived("s2");
        target.sessionSlideEventReceived("s3", "right");
        target.sessionToggleResultsEventReceived("s4");
        target.sessionEndInstructorEventReceived("s5", true);
    }

    std::unique_ptr<TestToolbar> toolbar;
    clsVellCourseSession *session = nullptr;
    QMutex courseSessionMutex;
    clsVellCourseSession *courseSession = nullptr;
};

TEST_F(ToolbarCourseSessionSignalsTest, EmitsOnTheRunningSessionOnlyWithItsMutexFree)
{
    ToolbarCourseSessionSignals target(courseSessionMutex, courseSession);
    QSignalSpy joined(session, &clsVellCourseSession::on_classSessionJoined);
    QSignalSpy left(session, &clsVellCourseSession::on_classSessionLeft);
    QSignalSpy geolocation(session, &clsVellCourseSession::on_attendanceSessionGeolocationSuspendChanged);
    QSignalSpy question(session, &clsVellCourseSession::on_sessionQuestionEventReceived);
    QSignalSpy questionEnd(session, &clsVellCourseSession::on_sessionQuestionEndEventReceived);
    QSignalSpy slide(session, &clsVellCourseSession::on_sessionSlideEventReceived);
    QSignalSpy toggle(session, &clsVellCourseSession::on_sessionToggleResultsEventReceived);
    QSignalSpy endInstructor(session, &clsVellCourseSession::on_sessionEndInstructorEventReceived);
    const QList<QSignalSpy *> spies{&joined,      &left,  &geolocation, &question,
                                    &questionEnd, &slide, &toggle,      &endInstructor};

    callAll(target); // no class running
    for (QSignalSpy *spy : spies)
        EXPECT_EQ(spy->count(), 0);

    // A receiver may take the mutex itself (or end the class): nothing is
    // emitted while it is held.
    bool lockedWhileEmitting = true;
    QObject::connect(session, &clsVellCourseSession::on_sessionQuestionEndEventReceived, session, [&] {
        lockedWhileEmitting = !courseSessionMutex.tryLock();
        if (!lockedWhileEmitting)
            courseSessionMutex.unlock();
    });
    courseSession = session;
    callAll(target);
    for (QSignalSpy *spy : spies)
        EXPECT_EQ(spy->count(), 1);
    EXPECT_FALSE(lockedWhileEmitting);
    EXPECT_EQ(joined.at(0).at(0).value<QJsonDocument>().object().value("name").toString(), "Ann");
    EXPECT_EQ(geolocation.at(0), (QVariantList{"a1", "c1", true}));
    EXPECT_EQ(question.at(0), (QVariantList{"s1", 5, true}));
    EXPECT_EQ(questionEnd.at(0), QVariantList{"s2"});
    EXPECT_EQ(slide.at(0), (QVariantList{"s3", "right"}));
    EXPECT_EQ(toggle.at(0), QVariantList{"s4"});
    EXPECT_EQ(endInstructor.at(0), (QVariantList{"s5", true}));
}

TEST_F(ToolbarCourseSessionSignalsTest, CheckInsGoToTheActiveToolbarWithOrWithoutASession)
{
    ToolbarCourseSessionSignals target(courseSessionMutex, courseSession);
    const QJsonDocument checkIn(QJsonObject{{"attendanceId", "a1"}});
    {
        LogCapture log;
        target.attendanceCheckInReceived(checkIn); // no main window yet
        EXPECT_TRUE(log.anyContains(QStringLiteral("unexpected null")));
    }
    TestToolbar active;
    FakeMainWindow mainWindow;
    mainWindow.toolbar = &active;
    IMainWindow::g_singleton = &mainWindow;
    target.attendanceCheckInReceived(checkIn);
    const QList<TestToolbar::Call> queued = active.callsTo("addAttendanceEventIntoQueue");
    ASSERT_EQ(queued.size(), 1);
    EXPECT_EQ(queued[0].args.value(0).value<QJsonDocument>(), checkIn);
}

} // namespace
