// A class run from the real class toolbar against the loopback cloud and its
// live channel: students' answers pushed while a poll runs reach the count
// label and the results window, and a class resumed with a running poll comes
// back polling on its question, with the question's image fetched.

#include "ClassToolbarActivitiesCloud.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellCourseSession.h"
#include "data/clsVellBarData.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/dialogs/clsRetryDialogForm.h"
#include "ui/dialogs/dlgConfirmResumeClassSession.h"
#include "ui/dialogs/dlgFatalError.h"
#include "ui/groups/groupsModal.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsWindow.h"

#include "support/JpegBytes.h"
#include "support/LabelText.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/ShowCounter.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudAttendance.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudQuestionImages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QSize>
#include <QTextDocumentFragment>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

class ClassRunToolbar : public CloudClassToolbar
{
public:
    using CloudClassToolbar::CloudClassToolbar;

    using clsMainToolbarWindow::COURSE_SESSION_CLEANUP_DELAY_MS;
    using clsMainToolbarWindow::handleNetworkStateChange;
    using clsMainToolbarWindow::m_actionButtons;
    using clsMainToolbarWindow::m_groupsModal;
    using clsMainToolbarWindow::handlePollingStop;
    using clsMainToolbarWindow::handleShowResultsWindow;
    using clsMainToolbarWindow::handleStartPreAuthoredQuizCompleted;
    using clsMainToolbarWindow::m_displayMode;
    using clsMainToolbarWindow::m_fatalErrorDialog;
    using clsMainToolbarWindow::m_isPolling;
    using clsMainToolbarWindow::m_pollCountdownWidget;
    using clsMainToolbarWindow::m_pollQuestionType;
    using clsMainToolbarWindow::m_pollStartConfirmed;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_quizQuestions;
    using clsMainToolbarWindow::m_quizResultsWindow;
    using clsMainToolbarWindow::m_quizStartConfirmed;
    using clsMainToolbarWindow::m_respondentCountLabel;
    using clsMainToolbarWindow::pollingCreateQuiz;
    using clsMainToolbarWindow::m_resultsWindow;
    using clsMainToolbarWindow::setReconnectQuizRefetchDelayMs;
};

// Each bar's label and count of a chart.
QMap<QString, int> classRunBars(const clsVellBarChart *chart)
{
    QMap<QString, int> bars;
    if (!chart)
        return bars;
    for (int i = 0; i < chart->getBarCount(false); ++i) {
        if (const clsVellBarData *bar = chart->getBarData(i))
            bars.insert(bar->getLabel(), bar->m_count);
    }
    return bars;
}

// The bars of the pane's chart that hold answers.
QMap<QString, int> classRunAnsweredBars(clsResultContents *pane)
{
    QMap<QString, int> bars = classRunBars(pane->chartView() ? pane->chartView()->barChart() : nullptr);
    for (auto it = bars.begin(); it != bars.end();)
        it = it.value() > 0 ? std::next(it) : bars.erase(it);
    return bars;
}

class ClassRunCloud : public ClassToolbarActivitiesCloud<ClassRunToolbar>
{
protected:
    ClassRunCloud()
        : ClassToolbarActivitiesCloud(Qt::darkBlue)
    {
    }

    void SetUp() override
    {
        images.install(rig.base.cloud);
        ClassToolbarActivitiesCloud::SetUp();
    }

    // The class session once it exists, made quick to collect votes.
    clsVellCourseSession *waitForSession()
    {
        if (!waitUntil([&] { return classShown(); }))
            return nullptr;
        toolbar->m_courseSession->setHeartbeatInterval(600000);
        toolbar->m_courseSession->setVoteCollectionPassInterval(50);
        return toolbar->m_courseSession;
    }

    // A student answers in the cloud, and the live channel says so.
    void answer(const std::string &questionId, const std::string &student, const std::string &choice)
    {
        rig.base.activities.addAnswer(questionId, student, choice);
        EXPECT_EQ(rig.pusher.trigger(rig.courseChannel(), "answer", R"({"questionId":")" + questionId + R"("})"), 1u);
    }

    // A group poll as the instructor starts one: the groups page closes with
    // its groups ready, and the poll starts with the group question type it
    // leaves chosen. The question's id; empty, with a failure, when it did
    // not start.
    std::string startGroupPoll()
    {
        auto *groups = qobject_cast<groupsModal *>(toolbar->m_groupsModal);
        if (!groups) {
            ADD_FAILURE() << "no groups page";
            return {};
        }
        emit groups->on_closed(true);
        clsSvgActionButton *start = toolbar->m_actionButtons.value(QStringLiteral("POLLING.start"));
        if (!start || !waitUntil([&] { return start->isVisible() && start->isEnabled(); })) {
            ADD_FAILURE() << "no poll start button";
            return {};
        }
        start->click();
        if (!waitForPollStart()) {
            ADD_FAILURE() << "the poll start was not confirmed";
            return {};
        }
        EXPECT_EQ(toolbar->m_pollQuestionType, clsQuestionTypes::POLL_QUESTION_GROUP_MC);
        return s(toolbar->m_questions.last()->m_questionUuid);
    }

    // The class's meeting, ended in the cloud.
    bool waitForMeetingEnd(const std::string &meetingId)
    {
        return waitUntil([&] {
            const auto meeting = meetings.meeting(meetingId);
            return meeting && meeting->ended;
        });
    }

    testcloud::TestCloudQuestionImages images;
};

TEST_F(ClassRunCloud, PushedAnswersReachTheCountLabelAndTheResultsWindowOncePerStudent)
{
    startClass();
    ASSERT_TRUE(waitForSession()) << "no class session with a meeting";
    ASSERT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
        << "the live channel was not connected";

    toolbar->handlePollingStartMC();
    ASSERT_TRUE(waitForPollStart()) << "the poll start was not confirmed";
    clsQuestionResults *record = toolbar->m_questions.last();
    const std::string questionId = s(record->m_questionUuid);
    ASSERT_TRUE(rig.base.activities.question(questionId)) << "the record's id is not the cloud's question";
    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);

    // The third student changes their mind: the cloud keeps one answer each.
    answer(questionId, "student-1", "A");
    answer(questionId, "student-2", "B");
    answer(questionId, "student-3", "B");
    answer(questionId, "student-1", "C");
    ASSERT_EQ(rig.base.activities.answers(questionId).size(), 3u);

    EXPECT_TRUE(waitUntil([&] { return labelPlainText(toolbar->m_respondentCountLabel) == QStringLiteral("3"); }))
        << "count label: " << s(labelPlainText(toolbar->m_respondentCountLabel));
    EXPECT_EQ(record->getResponseCount(), 3);

    // The results window lists the running question and charts its answers.
    clsResultsWindow *results = toolbar->m_resultsWindow;
    ASSERT_TRUE(results);
    EXPECT_EQ(results->handleGetQuestionCount(false), 1);
    results->handleSelectLastQuestion();
    clsResultContents *pane = results->resultContents();
    ASSERT_TRUE(pane);
    EXPECT_TRUE(waitUntil([&] { return pane->questionData() == record; })) << "the pane shows another question";
    const auto chartTally = [&] { return classRunAnsweredBars(pane); };
    const QMap<QString, int> tally{{QStringLiteral("B"), 2}, {QStringLiteral("C"), 1}};
    EXPECT_TRUE(waitUntil([&] { return chartTally() == tally; }))
        << "chart: " << s(QStringList(chartTally().keys()).join(QLatin1Char(',')));

    // A later answer moves both on.
    answer(questionId, "student-4", "A");
    EXPECT_TRUE(waitUntil([&] { return labelPlainText(toolbar->m_respondentCountLabel) == QStringLiteral("4"); }))
        << "count label: " << s(labelPlainText(toolbar->m_respondentCountLabel));
    EXPECT_TRUE(waitUntil([&] { return chartTally().value(QStringLiteral("A")) == 1; }));
}

// End Class lets go of the class's questions and their answers: the results
// list none, and no record of them outlives the class.
TEST_F(ClassRunCloud, EndClassLetsGoOfTheClassesQuestionsAndTheirAnswers)
{
    startClass();
    ASSERT_TRUE(waitForSession()) << "no class session with a meeting";
    ASSERT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
        << "the live channel was not connected";
    toolbar->handlePollingStartMC();
    ASSERT_TRUE(waitForPollStart()) << "the poll start was not confirmed";
    QPointer<clsQuestionResults> record = toolbar->m_questions.last();
    const std::string questionId = s(record->m_questionUuid);
    answer(questionId, "student-1", "A");
    answer(questionId, "student-2", "B");
    ASSERT_TRUE(waitUntil([&] { return record && record->getResponseCount() == 2; }));
    clsResultsWindow *results = toolbar->m_resultsWindow;
    ASSERT_TRUE(results);
    ASSERT_EQ(results->handleGetQuestionCount(false), 1);

    toolbar->handleExitActionConfirmed(false);
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return record.isNull();
    })) << "the ended class's question record is still alive";
    EXPECT_EQ(results->handleGetQuestionCount(false), 0);
}

// A clicker's vote in a remote-only course, as the base station's vote
// handler hands it to the toolbar.
QJsonDocument classRunClickerVote(const QString &questionId, const QString &clicker, const QString &choice)
{
    const QJsonObject event{{QStringLiteral("remoteEventType"), QStringLiteral("BUTTON_INPUT_EVENT")},
                            {QStringLiteral("remoteIdentifier"), clicker},
                            {QStringLiteral("value"), choice},
                            {QStringLiteral("questionId"), questionId}};
    return QJsonDocument(QJsonObject{{QStringLiteral("remoteEvents"), QJsonArray{event}}});
}

// The toolbar wires its own requests to the class it runs: the groups count
// of the course through its class information, the present groups of the
// meeting through its course session.
// End Class while a poll runs ends the question first: once its activity has
// ended the cloud refuses to end it. The question's answer comes late, and
// neither the activity's end nor the meeting's goes out before it.
TEST_F(ClassRunCloud, EndClassDuringAPollEndsTheQuestionBeforeItsActivityAndMeeting)
{
    using testcloud::TestCloudActivities;
    // The class session lives on after the class as long as it does in the
    // application, longer than the question's answer takes.
    toolbar->setCourseSessionCleanupDelayMs(ClassRunToolbar::COURSE_SESSION_CLEANUP_DELAY_MS);
    startClass();
    ASSERT_TRUE(waitForSession()) << "no class session with a meeting";
    const std::string meetingId = s(toolbar->m_courseSession->meetingId());
    toolbar->handlePollingStartMC();
    ASSERT_TRUE(waitForPollStart()) << "the poll start was not confirmed";
    const std::string questionId = s(toolbar->m_questions.last()->m_questionUuid);
    const std::string activityId = rig.base.activities.question(questionId)->activityId;
    const auto lateAnswer = std::chrono::milliseconds(1500);
    rig.base.cloud.setFault("POST", TestCloudActivities::END_QUESTION_POST,
                            testcloud::TestCloudFault::delayed(lateAnswer));

    toolbar->handleExitActionConfirmed(false);
    ASSERT_TRUE(waitUntil([&] {
        const auto meeting = meetings.meeting(meetingId);
        const auto activity = rig.base.activities.activity(activityId);
        return meeting && meeting->ended && activity && activity->ended;
    })) << "the class did not end";
    const auto questionEnds = rig.base.cloud.requests("POST", TestCloudActivities::END_QUESTION_POST);
    const auto activityEnds = rig.base.cloud.requests("POST", TestCloudActivities::END_ACTIVITY_POST);
    const auto meetingEnds = rig.base.cloud.requests("POST", testcloud::TestCloudMeeting::END_MEETING_POST);
    ASSERT_EQ(questionEnds.size(), 1u);
    ASSERT_EQ(activityEnds.size(), 1u);
    ASSERT_EQ(meetingEnds.size(), 1u);
    EXPECT_EQ(questionEnds[0].replyStatus, 200);
    EXPECT_GE(activityEnds[0].receivedSteady - questionEnds[0].receivedSteady, lateAnswer)
        << "the activity's end went out before the question's end was answered";
    EXPECT_GE(meetingEnds[0].receivedSteady - questionEnds[0].receivedSteady, lateAnswer)
        << "the meeting's end went out before the question's end was answered";
}

TEST_F(ClassRunCloud, TheToolbarsGroupsRequestsReachTheCloudThroughItsClass)
{
    startClass();
    clsVellCourseSession *session = waitForSession();
    ASSERT_TRUE(session) << "no class session with a meeting";
    auto &cloud = rig.base.cloud;
    cloud.clearRequests();

    emit toolbar->on_groupsStateUpdateToActive(QString::fromStdString(courseId()));
    const auto groups = cloud.waitForRequest("GET", testcloud::TestCloudCourse::GROUPS_COUNT_GET);
    ASSERT_TRUE(groups);
    EXPECT_EQ(groups->params.at("courseid"), courseId());

    emit toolbar->on_presentGroupsCountUpdateNeeded();
    const std::string presentPath =
        "/v1/meetings/" + session->meetingId().toStdString() + "/views/present-groups-count";
    ASSERT_TRUE(cloud.waitForRequest([&](const testcloud::TestCloudRequest &r) { return r.path == presentPath; }));
    EXPECT_EQ(cloud.requests("GET", testcloud::TestCloudCourse::GROUPS_COUNT_GET).size(), 1u);
}

// A group poll while the cloud could not tell the groups present at first:
// once it answers, the count label reads the groups as a run without the
// fault does, never "0" groups.
TEST_F(ClassRunCloud, AGroupPollCountsTheGroupsPresentOnceTheCloudTellsThem)
{
    testcloud::TestCloudAttendance attendance;
    attendance.install(rig.base.cloud.router(), rig.base.cloud.auth());
    rig.base.cloud.queueFault("GET", testcloud::TestCloudAttendance::PRESENT_GROUPS_COUNT_GET,
                              testcloud::TestCloudFault::withStatus(500));
    startClass();
    clsVellCourseSession *session = waitForSession();
    ASSERT_TRUE(session) << "no class session with a meeting";
    attendance.setPresentGroupsCount(s(session->meetingId()), 1);
    ASSERT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
        << "the live channel was not connected";

    const std::string questionId = startGroupPoll();
    ASSERT_FALSE(questionId.empty());

    for (const char *student : {"student-1", "student-2", "student-3", "student-4", "student-5"})
        answer(questionId, student, "A");
    EXPECT_TRUE(rig.base.cloud.waitForRequest("GET", testcloud::TestCloudAttendance::PRESENT_GROUPS_COUNT_GET));
    EXPECT_TRUE(waitUntil([&] { return labelPlainText(toolbar->m_respondentCountLabel) == QStringLiteral("5/1"); }))
        << "count label: " << s(labelPlainText(toolbar->m_respondentCountLabel));
}

// A group poll while the cloud never tells the groups present: the count
// label reads the groups as unknown, never as 0 groups, and once the class
// has ended nothing more is asked of the cloud, while its session lives on
// as long as it does in the application.
TEST_F(ClassRunCloud, AGroupsCountThatKeepsFailingReadsUnknownAndIsNotAskedAfterTheClassEnded)
{
    using testcloud::TestCloudAttendance;
    TestCloudAttendance attendance;
    attendance.install(rig.base.cloud.router(), rig.base.cloud.auth());
    rig.base.cloud.setFault("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET,
                            testcloud::TestCloudFault::withStatus(500));
    toolbar->setCourseSessionCleanupDelayMs(3000);
    startClass();
    clsVellCourseSession *session = waitForSession();
    ASSERT_TRUE(session) << "no class session with a meeting";
    session->setFetchRetryDelays(50, 100);
    const std::string meetingId = s(session->meetingId());
    ASSERT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
        << "the live channel was not connected";

    const std::string questionId = startGroupPoll();
    ASSERT_FALSE(questionId.empty());

    QStringList shown;
    const auto label = [&] {
        const QString text = labelPlainText(toolbar->m_respondentCountLabel);
        if (shown.isEmpty() || shown.last() != text)
            shown << text;
        return text;
    };
    for (const char *student : {"student-1", "student-2", "student-3", "student-4", "student-5"})
        answer(questionId, student, "A");
    EXPECT_TRUE(waitUntil([&] { return label() == QStringLiteral("5/\u2013"); })) << "count label: " << s(label());
    EXPECT_TRUE(shown.filter(QStringLiteral("/0")).isEmpty()) << "shown: " << s(shown.join(QLatin1Char(' ')));
    EXPECT_TRUE(waitUntil([&] {
        return rig.base.cloud.requests("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET).size() >= 2;
    })) << "the failed count was not asked again";
    EXPECT_EQ(label(), QStringLiteral("5/\u2013")) << "a failed retry changed the count";

    QPointer<clsVellCourseSession> ended(session);
    toolbar->handleExitActionConfirmed(false);
    ASSERT_TRUE(waitForMeetingEnd(meetingId)) << "the class did not end";
    ASSERT_TRUE(waitUntil([&] { return ended.isNull(); })) << "the ended class's session stayed";
    const auto meetingEnds = rig.base.cloud.requests("POST", testcloud::TestCloudMeeting::END_MEETING_POST);
    ASSERT_EQ(meetingEnds.size(), 1u);
    std::vector<long long> askedAfterEndMs;
    for (const auto &request : rig.base.cloud.requests("GET", TestCloudAttendance::PRESENT_GROUPS_COUNT_GET)) {
        if (request.receivedSteady >= meetingEnds[0].receivedSteady)
            askedAfterEndMs.push_back(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          request.receivedSteady - meetingEnds[0].receivedSteady)
                                          .count());
    }
    EXPECT_TRUE(askedAfterEndMs.empty()) << "the groups count was asked " << askedAfterEndMs.size()
                                         << " times after the class ended, the first "
                                         << (askedAfterEndMs.empty() ? 0 : askedAfterEndMs.front()) << " ms after";
}

// A class whose session can offer its retry dialogs (a question's stop, a
// resume's stage).
class ClassRunStopRetry : public ClassRunCloud
{
protected:
    void SetUp() override
    {
        clsVellCourseSession::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
        ClassRunCloud::SetUp();
    }
    void TearDown() override
    {
        ClassRunCloud::TearDown();
        clsVellCourseSession::setRetryDialogFactory({});
    }

    // A class whose session, once the class has ended, lives on as long as it
    // does in the application; its meeting's id, empty when it did not start.
    std::string startClassToEnd()
    {
        toolbar->setCourseSessionCleanupDelayMs(ClassRunToolbar::COURSE_SESSION_CLEANUP_DELAY_MS);
        startClass();
        const clsVellCourseSession *session = waitForSession();
        return session ? s(session->meetingId()) : std::string();
    }
};

// End Class during a poll while the cloud fails the question's end: the
// class ends, and no notice asks the instructor to stop a question of the
// ended class again, a retry that can no longer be made.
TEST_F(ClassRunStopRetry, AQuestionEndFailingAsTheClassEndsOffersNoRetryAfterTheEnd)
{
    const std::string meetingId = startClassToEnd();
    ASSERT_FALSE(meetingId.empty()) << "no class session with a meeting";
    const QPointer<QDialog> retry = toolbar->m_courseSession->stopPollRetryDialog();
    ASSERT_TRUE(retry) << "the class has no stop retry dialog";
    ShowCounter shown(retry);
    toolbar->handlePollingStartMC();
    ASSERT_TRUE(waitForPollStart()) << "the poll start was not confirmed";
    rig.base.cloud.setFault("POST", testcloud::TestCloudActivities::END_QUESTION_POST,
                            testcloud::TestCloudFault::withStatus(500).after(std::chrono::milliseconds(300)));

    LogCapture log;
    toolbar->handleExitActionConfirmed(false);
    ASSERT_TRUE(waitForMeetingEnd(meetingId)) << "the class did not end";
    // The class's own ends send the failed question end again, with no
    // dialog (an end-to-end case follows that retry to the cloud).
    ASSERT_GE(rig.base.cloud.requests("POST", testcloud::TestCloudActivities::END_QUESTION_POST).size(), 1u);
    // The failed end is taken up once its answer came: by the dialog, or by
    // the log line that says no retry is offered.
    EXPECT_TRUE(waitUntil([&] { return shown.shows > 0 || log.anyContains(QStringLiteral("offered again")); }));
    EXPECT_EQ(shown.shows, 0) << "the ended class's question asked for a retry";
    // A retry shown all the same is answered, so that its wait ends before the class goes.
    if (retry && retry->isVisible()) {
        auto *cancel = retry->findChild<QPushButton *>(QStringLiteral("btnCancel"));
        ASSERT_TRUE(cancel);
        cancel->click();
    }
}

// End Class while the quiz's stop is on its way and the cloud fails it, its
// answer coming after the end or before it: the class ends, and no notice
// asks the instructor to stop the ended class's quiz again.
TEST_F(ClassRunStopRetry, AQuizStopFailingAsTheClassEndsOffersNoRetryAfterTheEnd)
{
    using testcloud::TestCloudActivities;
    struct Case
    {
        const char *name;
        bool answeredBeforeTheEnd;
    };
    for (const Case &c :
         {Case{"the failure answered after End Class", false}, Case{"the failure answered before End Class", true}}) {
        SCOPED_TRACE(c.name);
        const std::string meetingId = startClassToEnd();
        ASSERT_FALSE(meetingId.empty()) << "no class session with a meeting";
        const QPointer<QDialog> retry = toolbar->m_courseSession->stopQuizRetryDialog();
        ASSERT_TRUE(retry) << "the class has no quiz stop retry dialog";
        ShowCounter shown(retry);
        const std::string quizId = addQuiz({"Quiz one"});
        toolbar->handleStartPreAuthoredQuizCompleted(false, q(quizId));
        ASSERT_TRUE(waitUntil([&] { return toolbar->m_quizStartConfirmed; })) << "the quiz did not start";
        rig.base.cloud.clearRequests();
        // Only the quiz's stop fails; the class end's own end of the activity comes later.
        auto failure = testcloud::TestCloudFault::withStatus(500);
        if (!c.answeredBeforeTheEnd)
            failure = failure.after(std::chrono::milliseconds(1000));
        rig.base.cloud.queueFault("POST", TestCloudActivities::END_ACTIVITY_POST, failure);

        LogCapture log;
        // The instructor confirmed the quiz's end.
        toolbar->handleStopQuizzingQuestions();
        ASSERT_TRUE(rig.base.cloud.waitForRequest("POST", TestCloudActivities::END_ACTIVITY_POST))
            << "the quiz's stop did not reach the cloud";
        if (c.answeredBeforeTheEnd) {
            ASSERT_TRUE(waitUntil([&] { return retry && retry->isVisible(); })) << "the failed stop offered no retry";
        }
        toolbar->handleExitActionConfirmed(false);
        ASSERT_TRUE(waitForMeetingEnd(meetingId)) << "the class did not end";
        // The failed stop is taken up once its answer came: by the dialog, or
        // by the log line that says no retry is offered.
        EXPECT_TRUE(waitUntil(
            [&] { return (retry && retry->isVisible()) || log.anyContains(QStringLiteral("offered again")); }));
        EXPECT_FALSE(retry && retry->isVisible()) << "the ended class's quiz asks for a retry";
        EXPECT_EQ(shown.shows, c.answeredBeforeTheEnd ? 1 : 0);
        // A retry left up all the same is cancelled, so that the next class starts clear.
        if (retry && retry->isVisible()) {
            auto *cancel = retry->findChild<QPushButton *>(QStringLiteral("btnCancel"));
            ASSERT_TRUE(cancel);
            cancel->click();
        }
    }
}

// End Class while a quick-start quiz's creation is on its way and the cloud
// fails it after the end: no prompt asks the instructor to create the ended
// class's quiz again, whether the class session's socket opened before the
// end or only after it.
class ClassRunQuizCreationEnd : public ClassRunStopRetry, public ::testing::WithParamInterface<bool>
{};

TEST_P(ClassRunQuizCreationEnd, AQuizCreationFailingAfterTheClassEndedOffersNoRetry)
{
    using testcloud::TestCloudActivities;
    using testcloud::TestCloudFault;
    const bool socketOpensAfterTheEnd = GetParam();
    // What the cloud holds back goes out only once the meeting's end has
    // reached it (asked on the cloud's thread, of the cloud, which outlives
    // the ask).
    testcloud::TestCloud &cloud = rig.base.cloud;
    const auto endSeen = [&cloud] {
        return !cloud.requests("POST", testcloud::TestCloudMeeting::END_MEETING_POST).empty();
    };
    if (socketOpensAfterTheEnd)
        cloud.queueFault("GET", testcloud::TestCloudSessionSocket::JOIN_PATH, TestCloudFault().until(endSeen));
    const std::string meetingId = startClassToEnd();
    ASSERT_FALSE(meetingId.empty()) << "no class session with a meeting";
    cloud.clearRequests();
    // Whichever form the session sends.
    for (const char *route :
         {TestCloudActivities::CREATE_ACTIVITY_STDZN_POST, TestCloudActivities::CREATE_ACTIVITY_POST})
        cloud.queueFault("POST", route, TestCloudFault::withStatus(500).until(endSeen));
    const auto creations = [&] {
        return cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST).size()
               + cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_POST).size();
    };

    // Each "Create quiz failed" prompt is counted and answered with Cancel.
    ClassToolbarRetryPromptAnswerer prompts(QStringLiteral("btnCancel"));
    LogCapture log;
    // The quick start's Start, with the values its dialog holds.
    toolbar->pollingCreateQuiz(clsQuestionTypes::POLL_QUESTION_MC, QStringLiteral("Week 3"), 5, 1.0, 1.0, false);
    ASSERT_TRUE(waitUntil([&] { return creations() == 1; })) << "the quiz's creation did not reach the cloud";
    toolbar->handleExitActionConfirmed(false);
    ASSERT_TRUE(waitForMeetingEnd(meetingId)) << "the class did not end";
    EXPECT_TRUE(waitUntil([&] { return prompts.shows > 0 || log.anyContains(QStringLiteral("offered again")); }));
    EXPECT_EQ(prompts.shows, 0) << "the ended class's quiz creation asked for a retry";
    EXPECT_EQ(creations(), 1u) << "the quiz was created again after the class ended";
}

INSTANTIATE_TEST_SUITE_P(SocketOpensAfterTheEnd, ClassRunQuizCreationEnd, ::testing::Bool());

TEST_F(ClassRunCloud, ARemoteOnlyCourseCountsOnlyTheClickersOfTheClassRunning)
{
    course.setCourseInformation(courseId(), R"({"deviceSettings":{"baseStationFrequency1":"A",)"
                                            R"("baseStationFrequency2":"B","deviceTypes":"REMOTES_ONLY"}})");
    // The clickers' votes are kept by question id; the cloud gives the one
    // question id to a poll of each class.
    const QString questionId = QStringLiteral("q-remote");
    // The main window reads the course's configuration before each start.
    const auto startRemoteOnlyClass = [&] {
        ASSERT_TRUE(rig.classInfo->handleRequestCourseConfigurations(rig.base.courseId));
        ASSERT_TRUE(waitUntil([&] { return rig.classInfo->courseSettings().isRemoteOnly(); }))
            << "the course is not remote-only";
        startClass();
    };
    std::string endedMeeting;
    const auto runPoll = [&](const QString &clicker) {
        // A class session of a new meeting, ready for a poll.
        ASSERT_TRUE(waitUntil([&] {
            const clsVellCourseSession *session = toolbar->m_courseSession;
            return session && !session->meetingId().isEmpty() && s(session->meetingId()) != endedMeeting
                   && session->initStage() == clsVellCourseSession::INIT_COMPLETED;
        })) << "no class session of a new meeting";
        ASSERT_TRUE(waitForSession());
        rig.base.activities.setNextQuestionId(s(questionId));
        toolbar->handlePollingStartMC();
        ASSERT_TRUE(waitUntil([&] {
            return toolbar->m_pollStartConfirmed && !toolbar->m_questions.isEmpty()
                   && toolbar->m_questions.last()->m_questionUuid == questionId;
        })) << "the poll start was not confirmed";
        ASSERT_TRUE(waitUntil([&] { return labelPlainText(toolbar->m_respondentCountLabel) == QStringLiteral("0"); }));
        toolbar->addAnswerEventIntoQueue(classRunClickerVote(questionId, clicker, QStringLiteral("A")), false, true);
        EXPECT_TRUE(waitUntil([&] { return labelPlainText(toolbar->m_respondentCountLabel) == QStringLiteral("1"); }))
            << "count label: " << s(labelPlainText(toolbar->m_respondentCountLabel));
    };

    startRemoteOnlyClass();
    runPoll(QStringLiteral("0A0B0C01"));
    endedMeeting = s(toolbar->m_courseSession->meetingId());
    toolbar->handleExitActionConfirmed(true);
    ASSERT_TRUE(waitUntil([&] {
        const auto meeting = meetings.meeting(endedMeeting);
        return meeting && meeting->ended && toolbar->getCourseId().isEmpty() && !toolbar->m_courseSession;
    })) << "the first class did not end";

    // The next class counts its own clicker only.
    startRemoteOnlyClass();
    runPoll(QStringLiteral("0A0B0C02"));
}

TEST_F(ClassRunCloud, AResumedClassComesBackPollingOnItsRunningQuestionAndFetchesItsImages)
{
    const std::string meetingId = meetings.startMeeting(courseId());
    const std::string base = s(rig.base.serviceBaseUrl());
    images.setImage("first.jpg", jpegBytes(40, 30));
    images.setImage("second.jpg", jpegBytes(64, 48));
    testcloud::TestCloudMeeting::Activity poll;
    poll.activityType = "POLL";
    poll.questionsJson = R"([{"questionId":"q-first","name":"Question 1","answerType":"NUMERIC_ANSWER",)"
                         R"("ended":"2024-01-01T10:00:00.000Z","imageUrl":")"
                         + base + testcloud::TestCloudQuestionImages::path("first.jpg") + R"("},)"
                         + R"({"questionId":"q-running","name":"Question 2","answerType":"SINGLE_ANSWER",)"
                           R"("imageUrl":")"
                         + base + testcloud::TestCloudQuestionImages::path("second.jpg") + R"("}])";
    const std::string activityId = meetings.setRunningActivity(courseId(), poll);

    startClass();
    ASSERT_TRUE(resumeFromThePrompt()) << "no resume prompt";

    ASSERT_TRUE(waitUntil([&] { return toolbar->m_isPolling && toolbar->m_questions.size() == 2; }))
        << "the running poll did not come back";
    EXPECT_EQ(meetings.meetings().size(), 1u) << "a new meeting was started";
    EXPECT_FALSE(meetings.meeting(meetingId)->ended);
    ASSERT_TRUE(toolbar->m_courseSession);
    EXPECT_EQ(s(toolbar->m_courseSession->meetingId()), meetingId);

    const clsQuestionResults *running = toolbar->m_questions.last();
    EXPECT_EQ(running->m_questionUuid, QStringLiteral("q-running"));
    EXPECT_EQ(s(running->m_activityId), activityId);
    EXPECT_EQ(running->m_questionState, clsQuestionResults::STATE_RUNNING);
    EXPECT_EQ(toolbar->m_pollQuestionType, int(clsQuestionTypes::POLL_QUESTION_MC));
    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    EXPECT_EQ(toolbar->m_courseSession->questionId(), QStringLiteral("q-running"));
    EXPECT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
        << "the resumed class has no live channel";
    // The course sets no countdown: the poll's time counts up, without the
    // buttons that change a countdown.
    ASSERT_TRUE(toolbar->m_pollCountdownWidget);
    EXPECT_FALSE(toolbar->m_pollCountdownWidget->isCountdown());
    for (const char *key : {"POLLACT.spinup", "POLLACT.spindown"}) {
        const QWidget *button = toolbar->m_actionButtons.value(QLatin1String(key));
        ASSERT_TRUE(button) << key;
        EXPECT_FALSE(button->isVisibleTo(toolbar.get())) << key << " is shown beside a time counting up";
    }

    // The results window holds the resumed questions and fetches their images.
    ASSERT_TRUE(toolbar->m_resultsWindow);
    EXPECT_EQ(toolbar->m_resultsWindow->handleGetQuestionCount(false), 2);
    const struct
    {
        const char *name;
        QSize size;
    } fetched[] = {{"first.jpg", QSize(40, 30)}, {"second.jpg", QSize(64, 48)}};
    for (int i = 0; i < 2; ++i) {
        const std::string path = testcloud::TestCloudQuestionImages::path(fetched[i].name);
        SCOPED_TRACE(path);
        EXPECT_TRUE(rig.base.cloud.waitForRequest([&](const testcloud::TestCloudRequest &request) {
            return request.method == "GET" && request.path == path;
        })) << "no image request";
        const clsQuestionResults *question = toolbar->m_questions.at(i);
        EXPECT_TRUE(waitUntil([&] { return question->m_image.size() == fetched[i].size; }))
            << "the question's image is not the one fetched";
    }
    EXPECT_TRUE(waitUntil([&] {
        return toolbar->m_resultsWindow->resultContents()
               && toolbar->m_resultsWindow->resultContents()->questionData() == running;
    })) << "the results window does not show the running question";
}

// A resumed class whose questions view keeps failing: the retry dialog of
// the resume, with its Retry or Cancel button pressed.
class ClassRunResumeFails : public ClassRunStopRetry
{
protected:
    // The class resumed with a running poll while its questions view fails:
    // the resume's retry dialog once it shows, null when it does not.
    clsRetryDialogForm *resumeUntilItAsks()
    {
        testcloud::TestCloudMeeting::Activity poll;
        poll.activityType = "POLL";
        poll.questionsJson = R"([{"questionId":"q-running","name":"Question 1","answerType":"SINGLE_ANSWER"}])";
        meetings.setRunningActivity(courseId(), poll);
        meetings.startMeeting(courseId());
        rig.base.cloud.setFault("GET", testcloud::TestCloudMeeting::QUESTIONS_VIEW_GET,
                                testcloud::TestCloudFault::withStatus(500));
        // The toolbar waits shown, and disabled, while the resume asks.
        toolbar->setClassStartWaitShowDelayMs(0);
        startClass();
        if (!resumeFromThePrompt())
            return nullptr;
        if (clsVellCourseSession *session = waitForSession())
            session->setResumeStageRetryPause(20);
        clsRetryDialogForm *asking = nullptr;
        waitUntil([&] {
            if (!toolbar->isVisible())
                return false;
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *dialog = qobject_cast<clsRetryDialogForm *>(window);
                const auto *context = dialog ? dialog->findChild<QLabel *>(QStringLiteral("lblContext")) : nullptr;
                if (dialog && dialog->isVisible() && context
                    && context->text() == QLatin1String("Could not load the running class from the server"))
                    asking = dialog;
            }
            return asking != nullptr;
        });
        return asking;
    }

    std::size_t questionViews() const
    {
        return rig.base.cloud.requests("GET", testcloud::TestCloudMeeting::QUESTIONS_VIEW_GET).size();
    }
};

// How dark the toolbar's main button, at its left end in every mode, is
// drawn: the mean lightness of its pixels, 0 (black) to 255 (white).
static int mainButtonLightness(QWidget *toolbar)
{
    const QImage drawn = toolbar->grab(QRect(0, 0, 60, 60)).toImage();
    qint64 sum = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x)
            sum += qGray(drawn.pixel(x, y));
    }
    return drawn.isNull() ? -1 : int(sum / (qint64(drawn.width()) * drawn.height()));
}

// While the resume waits the toolbar is disabled and looks it: its buttons
// paler than once the class runs.
TEST_F(ClassRunResumeFails, TheWaitingToolbarLooksDisabledUntilTheClassRuns)
{
    clsRetryDialogForm *asking = resumeUntilItAsks();
    ASSERT_TRUE(asking) << "the failing resume asked nothing";
    ASSERT_FALSE(toolbar->isEnabled());
    const int waiting = mainButtonLightness(toolbar.get());

    rig.base.cloud.clearScripts("GET", testcloud::TestCloudMeeting::QUESTIONS_VIEW_GET);
    auto *retry = asking->findChild<QPushButton *>(QStringLiteral("btnRetryWait"));
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(waitUntil([&] { return toolbar->isEnabled() && toolbar->m_isPolling; })) << "the class did not run";
    const int running = mainButtonLightness(toolbar.get());
    EXPECT_GT(waiting, running + 20) << "the waiting toolbar looked as the running one: lightness " << waiting
                                     << " while waiting, " << running << " once it runs";
}

TEST_F(ClassRunResumeFails, RetryOnceTheCloudAnswersBringsTheRunningPollBack)
{
    clsRetryDialogForm *asking = resumeUntilItAsks();
    ASSERT_TRUE(asking) << "the failing resume asked nothing";
    EXPECT_EQ(questionViews(), std::size_t(1 + clsVellCourseSession::RESUME_STAGE_QUIET_RETRIES));
    EXPECT_FALSE(toolbar->isEnabled());
    EXPECT_TRUE(asking->isEnabled()) << "the waiting toolbar takes the dialog's buttons with it";
    EXPECT_FALSE(toolbar->m_isPolling);
    EXPECT_TRUE(rig.base.activities.activityIds().empty()) << "an activity was made over the running one";

    rig.base.cloud.clearScripts("GET", testcloud::TestCloudMeeting::QUESTIONS_VIEW_GET);
    auto *retry = asking->findChild<QPushButton *>(QStringLiteral("btnRetryWait"));
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_isPolling && toolbar->m_questions.size() == 1; }))
        << "the running poll did not come back";
    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLACT);
    EXPECT_EQ(toolbar->m_courseSession->questionId(), QStringLiteral("q-running"));
    EXPECT_FALSE(asking->isVisible());
    EXPECT_TRUE(rig.base.activities.activityIds().empty());
}

// The dialog says Cancel ends the class: it does, in the cloud too, with no
// error shown on the way.
TEST_F(ClassRunResumeFails, CancelEndsTheClassWithoutAnError)
{
    clsRetryDialogForm *asking = resumeUntilItAsks();
    ASSERT_TRUE(asking) << "the failing resume asked nothing";
    auto *cancel = asking->findChild<QPushButton *>(QStringLiteral("btnCancel"));
    ASSERT_TRUE(cancel);
    cancel->click();
    ASSERT_TRUE(waitUntil([&] { return !meetings.meetings().empty() && meetings.meetings().front().ended; }))
        << "the class was not ended in the cloud";
    EXPECT_FALSE(toolbar->m_fatalErrorDialog && toolbar->m_fatalErrorDialog->isVisible())
        << "an error was shown before the class ended";
    EXPECT_TRUE(waitUntil([] { return !QApplication::overrideCursor(); })) << "the busy cursor stayed";
    EXPECT_FALSE(toolbar->isVisible());
    EXPECT_FALSE(toolbar->m_isPolling);
    EXPECT_EQ(meetings.meetings().size(), 1u) << "a new meeting was started";
    EXPECT_TRUE(rig.base.activities.activityIds().empty()) << "an activity was made over the running one";
    EXPECT_EQ(questionViews(), std::size_t(1 + clsVellCourseSession::RESUME_STAGE_QUIET_RETRIES));
}

// The connection breaks during a quiz and comes back: the quiz's questions
// are fetched again, and the class's poll keeps its record and its results.
TEST_F(ClassRunCloud, AReconnectionDuringAQuizKeepsTheClassPollAndItsResults)
{
    startClass();
    ASSERT_TRUE(waitForSession()) << "no class session with a meeting";
    ASSERT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
        << "the live channel was not connected";
    toolbar->setReconnectQuizRefetchDelayMs(50);

    toolbar->handlePollingStartMC();
    ASSERT_TRUE(waitForPollStart()) << "the poll start was not confirmed";
    const QPointer<clsQuestionResults> poll = toolbar->m_questions.last();
    const std::string pollId = s(poll->m_questionUuid);
    answer(pollId, "student-1", "A");
    answer(pollId, "student-2", "B");
    answer(pollId, "student-3", "B");
    ASSERT_TRUE(waitUntil([&] { return poll->getResponseCount() == 3; }));
    toolbar->handlePollingStop();
    ASSERT_TRUE(waitUntil([&] { return poll->m_questionState == clsQuestionResults::STATE_CLOSED; }));

    // A quiz of the course's own, started from the quiz set-up.
    const std::string quizId = addQuiz({"Quiz one"});
    toolbar->handleStartPreAuthoredQuizCompleted(false, q(quizId));
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_quizStartConfirmed && toolbar->m_quizQuestions.size() == 1; }))
        << "the quiz did not start";
    const QPointer<clsQuestionResults> quizRecord = toolbar->m_quizQuestions.first();

    // The quiz's questions as the refetch reads them, under "data".
    rig.base.cloud.queueReply(
        "GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET,
        testcloud::TestCloudReply::json(200, R"({"data":)" + rig.base.activities.questionsViewDocument(quizId) + "}"));
    rig.base.cloud.clearRequests();
    toolbar->handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t(3), QStringLiteral("Socket"),
                                      QDateTime::currentDateTime());
    toolbar->handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t(0), QString(),
                                      QDateTime::currentDateTime());
    const auto refetch = rig.base.cloud.waitForRequest("GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET);
    ASSERT_TRUE(refetch.has_value()) << "the quiz's questions were not fetched again";
    EXPECT_NE(refetch->path.find(quizId), std::string::npos);
    ASSERT_TRUE(waitUntil([&] {
        return toolbar->m_quizQuestions.size() == 1 && toolbar->m_quizQuestions.first() != quizRecord.data();
    })) << "the quiz list was not renewed";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(poll.isNull()) << "the poll's record was released";
    EXPECT_EQ(toolbar->m_questions, (QList<clsQuestionResults *>{poll.data()}));

    // The poll results, as the toolbar's results button opens them.
    toolbar->handleShowResultsWindow(true, -1, false);
    clsResultsWindow *results = toolbar->m_resultsWindow;
    ASSERT_TRUE(results);
    EXPECT_TRUE(waitUntil([&] { return results->isVisible(); }));
    EXPECT_EQ(results->handleGetQuestionCount(false), 1);
    results->handleSelectLastQuestion();
    clsResultContents *pane = results->resultContents();
    ASSERT_TRUE(pane);
    EXPECT_TRUE(waitUntil([&] { return pane->questionData() == poll.data(); })) << "the pane shows another question";
    const QMap<QString, int> tally{{QStringLiteral("A"), 1}, {QStringLiteral("B"), 2}};
    EXPECT_TRUE(waitUntil([&] { return classRunAnsweredBars(pane) == tally; }))
        << "the poll's chart is not its answers";
}

// The connection comes back during a quiz whose questions the cloud now
// lists fewer of than the quiz results window holds: first one of three, then
// none. Each time the window's pane lets go of the question it showed before
// that question's record is released, and the window paints without it.
TEST_F(ClassRunCloud, AReconnectionWithFewerQuizQuestionsLeavesTheQuizPaneOnNoReleasedRecord)
{
    startClass();
    ASSERT_TRUE(waitForSession()) << "no class session with a meeting";
    toolbar->setReconnectQuizRefetchDelayMs(50);

    std::vector<std::string> questionIds;
    const std::string quizId = addQuiz({"Quiz one", "Quiz two", "Quiz three"}, &questionIds);
    // What the cloud lists of a quiz whose questions are all gone.
    const std::string emptiedId = addQuiz({});

    toolbar->handleStartPreAuthoredQuizCompleted(false, q(quizId));
    ASSERT_TRUE(waitUntil([&] { return toolbar->m_quizStartConfirmed && toolbar->m_quizQuestions.size() == 3; }))
        << "the quiz did not start";

    // The quiz results, opened on the last question.
    toolbar->handleShowResultsWindow(true, -1, true);
    clsQuizResultsWindow *window = toolbar->m_quizResultsWindow;
    ASSERT_TRUE(window);
    ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    window->handleSelectLastQuestion();
    clsResultContents *pane = window->resultContents();
    ASSERT_TRUE(pane);
    ASSERT_TRUE(waitUntil([&] { return pane->questionData() == toolbar->m_quizQuestions.last(); }))
        << "the pane shows another question";

    const auto reconnectFinding = [&](const std::string &questionsView, int count) {
        const QPointer<clsQuestionResults> shown = pane->questionData();
        const QList<clsQuestionResults *> before = toolbar->m_quizQuestions;
        rig.base.cloud.queueReply("GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET,
                                  testcloud::TestCloudReply::json(200, R"({"data":)" + questionsView + "}"));
        toolbar->handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t(3), QStringLiteral("Socket"),
                                          QDateTime::currentDateTime());
        toolbar->handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t(0), QString(),
                                          QDateTime::currentDateTime());
        ASSERT_TRUE(waitUntil([&] {
            return toolbar->m_quizQuestions.size() == count
                   && std::none_of(before.begin(), before.end(),
                                   [&](clsQuestionResults *r) { return toolbar->m_quizQuestions.contains(r); });
        })) << "the quiz list was not renewed with "
            << count << " questions";
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(shown.isNull()) << "the record shown before was not released";

        clsQuestionResults *showing = pane->questionData();
        EXPECT_TRUE(!showing || toolbar->m_quizQuestions.contains(showing))
            << "with " << count << " questions the pane holds a released record";
        EXPECT_FALSE(window->grab().isNull());
    };
    reconnectFinding(rig.base.activities.questionsViewDocument(quizId, questionIds.at(0)), 1);
    reconnectFinding(rig.base.activities.questionsViewDocument(emptiedId), 0);
}

} // namespace
