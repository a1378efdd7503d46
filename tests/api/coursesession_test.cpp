// The class session object on its own: construction, the identifier setters,
// the start option and the local stop. Nothing here reaches the network.

#include "api/clsVellCourseSession.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/RecordingToolbarSink.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>

namespace {

// The fixture publishes a fake main window, with a recording toolbar attached, as the process-wide
// singleton before a test makes its session. A session held by a local of the test body is
// destroyed before TearDown clears that pointer, so both fakes are still in place while its
// destructor runs.
class CourseSessionObject : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mainWindow.toolbar = &toolbar;
        IMainWindow::g_singleton = &mainWindow;
    }
    void TearDown() override { IMainWindow::g_singleton = nullptr; }

    std::unique_ptr<clsVellCourseSession> make()
    {
        auto session = std::make_unique<clsVellCourseSession>(&toolbar, QStringLiteral("user-1"),
                                                              QStringLiteral("course-1"), true, false);
        // The unique_ptr has to be the sole owner. A QObject parent destroyed first would delete
        // its child as well, and the pointer would then free the session a second time.
        session->setParent(nullptr);
        return session;
    }

    FakeMainWindow mainWindow;
    RecordingToolbarSink toolbar;
};

TEST_F(CourseSessionObject, ConstructionLogsTheEndSuffixesAndStartsIdle)
{
    // The capture has to exist before make(), because both expected lines are written while the
    // constructor runs.
    LogCapture log;
    auto session = make();
    EXPECT_TRUE(log.anyContains(
        QStringLiteral("m_lastPartOfEndActivityApiUrl=/end-activity, m_lastPartOfEndQuestionApiUrl=/end-question")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Starting session for course course-1")));
    EXPECT_EQ(session->sessionState(), 0);
    EXPECT_EQ(session->initStage(), clsVellCourseSession::INIT_NONE);
    EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_NONE);
    EXPECT_FALSE(session->isHeartbeatActive());
    EXPECT_EQ(session->webSocket().state(), QAbstractSocket::UnconnectedState);
}

TEST_F(CourseSessionObject, StopOfASessionThatNeverStartedOnlyResetsTheToolbarCounts)
{
    auto session = make();
    QSignalSpy startStop(session.get(), &clsVellCourseSession::on_sessionStartStop);
    // Calls recorded while the session was built are dropped here, so the list compared below, in
    // exact order, holds what _StopSession did.
    toolbar.clearCalls();
    EXPECT_FALSE(session->_StopSession());
    EXPECT_EQ(toolbar.callNames(), (QStringList{QStringLiteral("resetAnswerEventCount"),
                                                QStringLiteral("clearParticipantJoinedEventCount")}));
    EXPECT_EQ(startStop.count(), 0);
}

TEST_F(CourseSessionObject, SettersChangeOnlyOnANewValue)
{
    auto session = make();
    toolbar.clearCalls();
    session->setUserId(QStringLiteral("user-1"));
    session->setCourseId(QStringLiteral("course-1"));
    EXPECT_TRUE(toolbar.callNames().isEmpty()) << "an equal value must not stop the session";

    session->setUserId(QStringLiteral("user-2"));
    session->setCourseId(QStringLiteral("course-2"));
    EXPECT_EQ(session->userId(), QStringLiteral("user-2"));
    EXPECT_EQ(session->courseId(), QStringLiteral("course-2"));
    // Stopping an idle session records this call once and the equal values above recorded nothing,
    // so 2 means one stop for each changed identifier.
    EXPECT_EQ(toolbar.callCount(QStringLiteral("resetAnswerEventCount")), 2);
}

TEST_F(CourseSessionObject, StartOptionTakesTheMeetingIdOnlyForAResumeWithAnId)
{
    struct Case
    {
        int option;
        const char *id;
        const char *expected;
    };
    const Case cases[] = {
        {1, "meeting-9", "meeting-9"}, // resume with an id
        {1, "", "meeting-9"},          // resume without one keeps the previous id
        {0, "meeting-7", "meeting-9"}, // a new class never changes it
        {2, "meeting-7", "meeting-9"},
    };
    // One session runs through the rows in order and its meeting id carries over. The first row
    // must therefore be the resume that sets meeting-9; the other three show that an empty id,
    // option 0 and option 2 leave it alone.
    auto session = make();
    for (const Case &c : cases) {
        session->setStartClassOption(IToolbarEventSink::START_CLASS_t(c.option), QString::fromUtf8(c.id));
        EXPECT_EQ(session->meetingId(), QString::fromUtf8(c.expected)) << c.option << " " << c.id;
    }
}

TEST_F(CourseSessionObject, QuizTypeTextBecomesItsNumber)
{
    EXPECT_EQ(clsVellCourseSession::convertQuizTypeFromStringToInt(clsVellCourseSession::JSON_VALUE_QUICK_START), 0);
    EXPECT_EQ(clsVellCourseSession::convertQuizTypeFromStringToInt(clsVellCourseSession::JSON_VALUE_PRE_CREATED), 1);
}

} // namespace
