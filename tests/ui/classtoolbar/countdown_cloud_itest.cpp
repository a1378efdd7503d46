// The class toolbar's countdown against the loopback cloud: a course whose
// poll timer counts down starts every poll and quiz counting down from the
// course's seconds, and the poll stops itself in the cloud at 0; the poll
// settings menu's Timer Count row switches it either way; a resumed poll
// counts down too.

#include "ToolbarCountdownCloud.h"

#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsNotificationBox.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/dialogs/dlgConfirmResumeClassSession.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"
#include "util/clsNetworkErrorManager.h"

#include "support/QtText.h"
#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace {

class CountdownClassToolbar : public CloudClassToolbar
{
public:
    using CloudClassToolbar::CloudClassToolbar;

    using clsMainToolbarWindow::activityMainButton;
    using clsMainToolbarWindow::m_actionButtons;
    using clsMainToolbarWindow::m_displayMode;
    using clsMainToolbarWindow::m_pollCountdownWidget;
    using clsMainToolbarWindow::m_pollStartConfirmed;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_quizCountdownWidget;
    using clsMainToolbarWindow::m_settingsMenu;
    using clsMainToolbarWindow::MENU_REOPEN_GUARD_MS;

    QWidget *shownResumePrompt() const { return m_confirmResumeDialog; }
};

class ClassCountdown : public ToolbarCountdownCloud<CountdownClassToolbar>
{
protected:
    std::string courseInformation() const override { return testcloud::TestCloudCourse::demoCourseInformation(); }
};

TEST_F(ClassCountdown, ACourseThatCountsDownEndsEachPollItselfAtZero)
{
    ASSERT_TRUE(startClass("COUNT_DOWN"));

    for (int poll = 1; poll <= 2; ++poll) {
        SCOPED_TRACE(poll);
        const std::string questionId = startPoll();
        ASSERT_FALSE(questionId.empty());
        expectPollRunsOut(questionId);
        EXPECT_TRUE(waitUntil([&] { return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLING; }));
        EXPECT_TRUE(waitUntil([&] { return !toolbar->m_pollStartConfirmed; }));
    }
}

TEST_F(ClassCountdown, TheMenusTimerCountRowSwitchesTheCountdownOnAndOff)
{
    ASSERT_TRUE(startClass("COUNT_UP"));

    ASSERT_TRUE(openPollSettingsMenu());
    EXPECT_EQ(clickTimerCountRow(), QStringLiteral("DOWN"));
    std::string questionId = startPoll();
    ASSERT_FALSE(questionId.empty());
    expectPollRunsOut(questionId);
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLING; }));

    // Back to counting up: the poll counts on past the course's seconds.
    ASSERT_TRUE(clickPollSettingsMenuButton());
    EXPECT_EQ(clickTimerCountRow(), QStringLiteral("UP"));
    questionId = startPoll();
    ASSERT_FALSE(questionId.empty());
    const QStringList times = watchPoll(questionId);
    const QList<int> seconds = secondsShown(times);
    ASSERT_FALSE(seconds.isEmpty()) << s(times.join(QLatin1Char(' ')));
    // The label starts at the cloud's confirmation and the watch a moment
    // later: on a loaded machine the first time read may be past 0.
    EXPECT_TRUE(std::is_sorted(seconds.begin(), seconds.end())) << s(times.join(QLatin1Char(' ')));
    EXPECT_GT(seconds.last(), kCountdownSeconds) << s(times.join(QLatin1Char(' ')));
    EXPECT_FALSE(questionEnded(questionId));
}

TEST_F(ClassCountdown, AResumedPollOfACountdownCourseCountsDownAndEndsItself)
{
    const std::string questionId = resumeClassRunningAPoll("COUNT_DOWN");
    ASSERT_FALSE(questionId.empty());
    expectPollRunsOut(questionId);
}

TEST_F(ClassCountdown, AQuickStartQuizOfACountdownCourseCountsDownFromTheCoursesSeconds)
{
    ASSERT_TRUE(startClass("COUNT_DOWN"));

    // What the quick-start screen's Start Quiz hands the class session.
    emit toolbar->on_CreateQuiz(1, QStringLiteral("Countdown quiz"), 2, 1.0, 1.0, false);
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_displayMode == IMainToolbarWindow::MODE_QUIZOPEN; }))
        << "the quiz did not open";
    QStringList times;
    watchTimes(toolbar->m_quizCountdownWidget, times, [&] {
        const QList<int> seconds = secondsShown(times);
        return seconds.size() > 1 && (seconds.last() == 0 || seconds.last() > kCountdownSeconds + 1);
    });
    EXPECT_TRUE(countedDown(times)) << s(times.join(QLatin1Char(' ')));
    EXPECT_EQ(secondsShown(times).value(secondsShown(times).size() - 1, -1), 0) << s(times.join(QLatin1Char(' ')));

    // The quiz started in the cloud and runs on at 0: only polls stop themselves.
    std::string quizId;
    EXPECT_TRUE(waitUntil([&] {
        for (const std::string &id : rig.base.activities.activityIds()) {
            const auto quiz = rig.base.activities.activity(id);
            if (quiz && quiz->activityType == "QUIZ" && quiz->quizStarted)
                quizId = id;
        }
        return !quizId.empty();
    })) << "no quiz started in the cloud";
    if (!quizId.empty()) {
        EXPECT_FALSE(rig.base.activities.activity(quizId)->ended);
    }
    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_QUIZOPEN);
}

// The connection lost as the network-error manager reports it, mid-poll.
class ClassCountdownOutage : public ClassCountdown
{
protected:
    // Made before the toolbar, whose set-up listens to it.
    clsNetworkErrorManager networkErrors;

    void reportOutage()
    {
        networkErrors.recordEvent(clsNetworkErrorEvent::NEM_STATE_SOCKET_DISCONNECTED,
                                  QStringLiteral("Socket disconnected"));
    }
};

// Closing the overlay's notice hands the toolbar back: the countdown held
// for the outage runs out and ends the poll, and the same outage reported
// again leaves the toolbar uncovered; after the connection came back, a new
// loss covers it again.
TEST_F(ClassCountdownOutage, ClosingTheOutageNoticeHandsBackTheToolbarWithItsCountdownRunning)
{
    ASSERT_TRUE(startClass("COUNT_DOWN"));
    const std::string questionId = startPoll();
    ASSERT_FALSE(questionId.empty());
    auto *overlay = toolbar->findChild<clsErrorMask *>();
    ASSERT_TRUE(overlay);

    reportOutage();
    ASSERT_TRUE(overlay->isVisible());
    ASSERT_TRUE(overlay->noticeBox()->isVisible());
    overlay->noticeBox()->closeButton()->click();
    EXPECT_FALSE(overlay->isVisible());
    expectPollRunsOut(questionId);

    reportOutage();
    EXPECT_FALSE(overlay->isVisible()) << "the same outage covered the toolbar again";

    networkErrors.assertNormal();
    reportOutage();
    EXPECT_TRUE(overlay->isVisible()) << "a new loss of the connection was not shown";
}

// The poll's question cannot be created ("Create question failed" up) when
// the connection goes, and it comes back: the countdown, which never
// started, stays still, and the notice, moved clear of the overlay's notice
// box, goes back beside the toolbar once the box has gone. Retry then starts
// the poll, which counts down and ends itself.
TEST_F(ClassCountdownOutage, AFailedCreationKeepsItsCountdownStillAndItsNoticeComesBackAfterAnOutage)
{
    ASSERT_TRUE(startClass("COUNT_DOWN"));
    auto *overlay = toolbar->findChild<clsErrorMask *>();
    ASSERT_TRUE(overlay);
    overlay->setReconnectedNoticeDuration(50);
    rig.base.cloud.queueFault("POST", testcloud::TestCloudActivities::CREATE_QUESTION_POST,
                              testcloud::TestCloudFault::withStatus(500));
    clsMainToolbarSvgButton *polling = toolbar->activityMainButton(true);
    ASSERT_TRUE(polling);
    polling->click();
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLING; }));
    ASSERT_TRUE(clickAction(QStringLiteral("POLLING.start")));
    dlgErrorRetryOnTopStartPoll *notice = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<dlgErrorRetryOnTopStartPoll *>(window);
            if (dialog && dialog->isVisible() && dialog->windowTitle() == QStringLiteral("Create question failed"))
                notice = dialog;
        }
        return notice != nullptr;
    })) << "no \"Create question failed\"";
    clsVellCountdownWidget *countdown = toolbar->m_pollCountdownWidget;
    ASSERT_TRUE(countdown);
    EXPECT_FALSE(countdown->isTicking()) << "the countdown of a poll not created runs";
    // The class toolbar's strip at the top of the screen, the notice beside it.
    toolbar->setGeometry(QRect(300, 0, 420, 62));
    const QPoint placed = notice->pos();

    reportOutage();
    ASSERT_TRUE(overlay->noticeBox()->isVisible());
    EXPECT_FALSE(notice->frameGeometry().intersects(overlay->noticeBox()->frameGeometry()))
        << "the notice lies over the overlay's notice";
    EXPECT_NE(notice->pos(), placed) << "the notice was not moved clear of the overlay's notice";
    networkErrors.assertNormal();
    EXPECT_FALSE(countdown->isTicking()) << "the reconnection started the countdown of a poll not created";
    EXPECT_EQ(shownTime(countdown).remove(QLatin1Char(' ')), QStringLiteral("--:--"));
    ASSERT_TRUE(waitUntil([&] { return !overlay->noticeBox()->isVisible(); }));
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->pos(), placed) << "the notice stays where the overlay's notice pushed it";
    EXPECT_FALSE(countdown->isTicking());

    auto *retry = notice->findChild<QPushButton *>(QStringLiteral("btnRetryWait"));
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(waitUntil([&] {
        return toolbar->m_pollStartConfirmed && !toolbar->m_questions.isEmpty()
               && !toolbar->m_questions.last()->m_questionUuid.isEmpty();
    })) << "Retry did not start the poll";
    expectPollRunsOut(toolbar->m_questions.last()->m_questionUuid.toStdString());
}

} // namespace
