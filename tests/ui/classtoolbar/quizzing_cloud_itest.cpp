// A quiz run from the class toolbar against the loopback cloud: the toolbar
// begins a pre-authored quiz, the class session's worker starts it in the
// cloud, the started questions come back into the toolbar's quiz list and
// the start is confirmed; a grade then lands in a question of that list, and
// the toolbar's stop ends the quiz activity in the cloud.

#include "api/clsQuestionTypes.h"
#include "api/clsVellCourseSession.h"
#include "config/globalStdznApi.h"
#include "data/clsQuestionResults.h"
#include "support/CourseSessionRig.h"
#include "support/JpegBytes.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "ui/dialogs/clsRetryDialogForm.h"
#include "ui/results/clsQuizWithPreAuthoredResultsWindow.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/clsScreenShotQueue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <thread>

namespace {

using testcloud::TestCloudReply;

// The class toolbar with its class session set the way the class start sets
// it, and the quiz connections the class start makes.
class QuizzingCloudToolbar : public clsMainToolbarWindow
{
public:
    // quizShots is built after the base class and before this body, so its address can be given to
    // the toolbar here but not passed to the base constructor.
    QuizzingCloudToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        m_quizScreenShotQueue = &quizShots;
    }
    // The body runs while the queues are still alive, and the base destructor runs after they are
    // gone. Whatever points at them has to be let go here.
    ~QuizzingCloudToolbar() override
    {
        // Deletes the session first, since it was given the addresses of both queues.
        setSession(nullptr);
        m_quizScreenShotQueue = nullptr;
        // qDeleteAll frees the records but leaves their pointers in the list, so the list is
        // cleared too and the base destructor finds no dangling entries.
        qDeleteAll(m_quizQuestions);
        m_quizQuestions.clear();
    }

    // Takes ownership of the session and deletes the one held before; null only lets go of the
    // current one. The session passed must not be the one already held, because the previous one
    // is deleted before the new one is connected.
    void setSession(clsVellCourseSession *session)
    {
        clsVellCourseSession *previous = nullptr;
        {
            // The lock covers only the pointer swap, so another thread reading the pointer under
            // this mutex gets either the old session or the new one.
            QMutexLocker lock(&m_courseSessionMutex);
            previous = m_courseSession;
            m_courseSession = session;
        }
        // Deleted after the lock is released, so the session's destructor does not run with the
        // mutex held. Qt drops the connections of a destroyed object, so a replaced session needs
        // no disconnecting. On the first call this deletes null, which does nothing.
        delete previous;
        if (!session)
            return;
        // The session gets pointers to members of this toolbar, which therefore have to outlive
        // it.
        session->setScreenShotQueues(&pollShots, &quizShots);
        // Start and stop go from the toolbar to the session; the confirmation and the started
        // questions come back the other way. Without the two return connections the tests that
        // wait for m_quizStartConfirmed would not hear from the session.
        connect(this, &IMainToolbarWindow::on_StartPreAuthoredQuizzing, session,
                &clsVellCourseSession::handleStartPreAuthoredQuizzingQuestion);
        connect(this, &IMainToolbarWindow::on_StopQuizzing, session, &clsVellCourseSession::handleStopQuizzingQuestion);
        connect(session, &clsVellCourseSession::on_quizzingQuestionConfirm, this,
                &clsMainToolbarWindow::handleQuizzingQuestionStartConfirmation);
        connect(session, &clsVellCourseSession::on_allQuestionsStarted, this,
                &QuizzingCloudToolbar::handleAllQuestionsStarted);
    }

    using clsMainToolbarWindow::handleAllQuestionsStarted;
    using clsMainToolbarWindow::m_quizQuestions;
    using clsMainToolbarWindow::m_pollConfidence;
    using clsMainToolbarWindow::m_pollQuestionType;
    using clsMainToolbarWindow::m_quizResultsWindow;
    using clsMainToolbarWindow::m_quizStartConfirmed;

    // Destroyed after the destructor body but before the base class, which is why the body deletes
    // the session and clears the queue pointer.
    clsScreenShotQueue pollShots;
    clsScreenShotQueue quizShots;
};

// Each test keeps its toolbar as a local, so the toolbar and its session are gone before TearDown
// restores the globals and before the rig is destroyed.
class QuizzingCloud : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The flag is global to the process. It is saved before the first assertion that can fail,
        // because TearDown runs even when SetUp fails and then needs the right value to restore.
        m_savedStdzn = globalStdznApiReady;
        globalStdznApiReady = true;
        clsVellCourseSession::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
        // A failure here leaves SetUp at once and the test body is skipped.
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.cloud.setReply("POST", "/v1/courses/:courseid/start-meeting",
                           TestCloudReply::json(200, R"({"meetingId":"meet-1","meetingType":"CLASS",)"
                                                     R"("name":"Monday","groupsState":"INACTIVE"})"));
        rig.cloud.setReply("GET", "/v1/meetings/:meetingid/attendances", TestCloudReply::json(200, "[]"));
        rig.cloud.setReply("GET", "/pelvar/v3/course/attendance/info/*",
                           TestCloudReply::json(200, R"({"id":"att-0"})"));
    }
    void TearDown() override
    {
        globalStdznApiReady = m_savedStdzn;
        // The factory is static as well, so it is emptied for the tests that follow.
        clsVellCourseSession::setRetryDialogFactory({});
    }

    // The toolbar's class session, started, with a quiz of `count` questions
    // created in the cloud as `activityId`.
    clsVellCourseSession *startSessionWithQuiz(QuizzingCloudToolbar &toolbar, const char *activityId, int count)
    {
        // The toolbar owns the session from setSession on, and the returned pointer is only
        // borrowed. The connections are made before the session starts.
        auto *session = new clsVellCourseSession(&toolbar, rig.userId, rig.courseId, false, false);
        toolbar.setSession(session);
        session->handleStartCourseSession();
        // This helper returns a value, so it cannot use the ASSERT macros. It goes on after a
        // failure, and callers check HasFailure() before they use the session.
        EXPECT_TRUE(waitUntil([session] { return session->initStage() == clsVellCourseSession::INIT_COMPLETED; }));
        // Queued before the request that needs it. For "quiz-9" the body becomes
        // {"activityId":"quiz-9"}.
        rig.cloud.queueReply("POST", "/v2/courses/:courseid/activities",
                             TestCloudReply::json(200, std::string(R"({"activityId":")") + activityId + R"("})"));
        QSignalSpy created(session, &clsVellCourseSession::on_createQuizCompleted);
        session->handleCreateQuiz(1, QStringLiteral("Quiz"), count, 1.0, 1.0, false);
        // wait() counts only a signal that arrives while it is waiting, so this relies on the
        // completion coming through the event loop and not from inside handleCreateQuiz.
        EXPECT_TRUE(created.wait(kWaitMs));
        return session;
    }

    CourseSessionRig rig;
    bool m_savedStdzn = true;
};

} // namespace

// Follows one quiz through both directions of the connections: begin, start confirmed, a grade
// from outside, then stop. The ids in the replies set here are the ones expected in the toolbar's
// records later.
TEST_F(QuizzingCloud, PreAuthoredQuizStartsTakesAGradeAndStops)
{
    const std::string questions = R"([{"question":{"questionId":"q1","questionNumber":1,"name":"One",)"
                                  R"("answerType":"SINGLE_ANSWER"}},)"
                                  R"({"question":{"questionId":"q2","questionNumber":2,"name":"Two",)"
                                  R"("answerType":"SINGLE_ANSWER"}}])";
    rig.cloud.setReply("GET", "/v2/activities/:activityid/questions", TestCloudReply::json(200, questions));
    rig.cloud.setReply("GET", "/v2/activities/:activityid/questions/results",
                       TestCloudReply::json(200, R"([{"questionId":"q1"},{"questionId":"q2"}])"));

    QuizzingCloudToolbar toolbar;
    clsVellCourseSession *session = startSessionWithQuiz(toolbar, "quiz-9", 2);
    ASSERT_FALSE(HasFailure());

    toolbar.handleBeginPreAuthoredQuizzingByType(1, false, QStringLiteral("quiz-9"));
    ASSERT_TRUE(waitUntil([&] { return toolbar.m_quizStartConfirmed; }));
    // Fatal, because the lines below index the list at 0 and 1.
    ASSERT_EQ(toolbar.m_quizQuestions.size(), 2);
    EXPECT_EQ(toolbar.m_quizQuestions[0]->m_questionUuid, QStringLiteral("q1"));
    EXPECT_EQ(toolbar.m_quizQuestions[1]->m_questionUuid, QStringLiteral("q2"));
    EXPECT_EQ(toolbar.m_quizQuestions[1]->m_activityId, QStringLiteral("quiz-9"));
    EXPECT_EQ(toolbar.quizShots.m_queue.size(), 2) << "a placeholder image per question";
    EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_QUIZ);

    // Another controller marks B correct on the second question.
    QList<clsQuestionResults *> redrawn;
    // Collects the record pointers themselves, so the test can tell that the announced record is
    // the very object in the toolbar's list.
    QObject::connect(&toolbar, &IMainToolbarWindow::on_changedQuestionData,
                     [&redrawn](clsQuestionResults *record) { redrawn << record; });
    // The grade names q2, which is the record at index 1, and gives answer B the result id res-b.
    // Looking up B on that record must then return res-b.
    const QJsonObject grade{{QStringLiteral("questionId"), QStringLiteral("q2")},
                            {QStringLiteral("answerType"), QStringLiteral("SINGLE_ANSWER")},
                            {QStringLiteral("correctAnswers"),
                             QJsonArray{QJsonObject{{QStringLiteral("answer"), QStringLiteral("B")},
                                                    {QStringLiteral("correct"), true},
                                                    {QStringLiteral("resultId"), QStringLiteral("res-b")}}}}};
    toolbar.handleSelectCorrectAnswerFromPusherEvent(QJsonDocument(grade));
    // Checked without waiting, so the signal has to be emitted within the call. One entry means
    // the ungraded q1 was not announced.
    ASSERT_EQ(redrawn.size(), 1);
    EXPECT_EQ(redrawn[0], toolbar.m_quizQuestions[1]);
    EXPECT_EQ(toolbar.m_quizQuestions[1]->getResultIdOnAnswer(QStringLiteral("B")), QStringLiteral("res-b"));

    // Forgets the requests made while creating and starting the quiz, leaving the stop's own to be
    // looked at.
    rig.cloud.clearRequests();
    rig.cloud.queueReply("POST", "/v2/activities/:activityid/end-activity",
                         TestCloudReply::json(200, R"({"activityId":"quiz-9"})"));
    toolbar.handleStopQuizzingQuestions();
    const auto ended = rig.cloud.waitForRequest("POST", "/v2/activities/:activityid/end-activity");
    ASSERT_TRUE(ended.has_value());
    // The recorded path has the real id where the route has :activityid, which shows that the quiz
    // stopped is the one begun above.
    EXPECT_EQ(ended->path, "/v2/activities/quiz-9/end-activity");
}

TEST_F(QuizzingCloud, LiveCountsAreAskedForFromTheVoteThreadWhileTheSessionComesAndGoes)
{
    QuizzingCloudToolbar toolbar;
    // Set before the thread starts, so these fields do not change while it runs.
    toolbar.m_pollConfidence = true;
    toolbar.m_pollQuestionType = clsQuestionTypes::POLL_QUESTION_GROUP_MC;
    std::atomic<int> asked{0};
    // Connected without a receiver object, the lambdas run directly in the emitting thread. The
    // counter is therefore atomic, and it is complete as soon as that thread has ended.
    QObject::connect(&toolbar, &clsMainToolbarWindow::on_votesUpdateNeeded, [&asked](QString) { ++asked; });
    QObject::connect(&toolbar, &IMainToolbarWindow::on_confidenceRatingSummaryUpdateNeeded,
                     [&asked](QString) { ++asked; });
    QObject::connect(&toolbar, &IMainToolbarWindow::on_presentGroupsCountUpdateNeeded, [&asked] { ++asked; });

    // The vote thread asks while the class session is replaced and let go.
    std::atomic<bool> done{false};
    // Each call that returns true adds one. With 200 rounds of three calls the total lies between
    // 0 and 600 depending on timing, so it is compared with the signals counted and not with a
    // fixed number.
    std::atomic<int> granted{0};
    std::thread voteThread([&] {
        for (int i = 0; i < 200; ++i) {
            granted += toolbar.updateVotes(QStringLiteral("q-1"), i % 2 == 0);
            granted += toolbar.updateConfidenceRatingSummary(QStringLiteral("q-1"));
            granted += toolbar.updatePresentGroupsCount();
        }
        done = true;
    });
    // Each pass installs a session and takes it away again, so none is left after the loop. If the
    // thread is already done there may be no pass at all.
    while (!done) {
        toolbar.setSession(new clsVellCourseSession(&toolbar, rig.userId, rig.courseId, false, false));
        QCoreApplication::processEvents();
        toolbar.setSession(nullptr);
    }
    // Joined before the counters are compared, so no request is still between its signal and its
    // count.
    voteThread.join();
    EXPECT_EQ(asked.load(), granted.load()) << "every granted request emitted its signal, and only those";

    // With a session in place every one of them goes out.
    toolbar.setSession(new clsVellCourseSession(&toolbar, rig.userId, rig.courseId, false, false));
    // Attached only after the vote thread has ended, so the spy is used from this thread alone.
    QSignalSpy votes(&toolbar, &clsMainToolbarWindow::on_votesUpdateNeeded);
    EXPECT_TRUE(toolbar.updateVotes(QStringLiteral("q-7"), true));
    EXPECT_TRUE(toolbar.updateConfidenceRatingSummary(QStringLiteral("q-7")));
    EXPECT_TRUE(toolbar.updatePresentGroupsCount());
    ASSERT_EQ(votes.size(), 1);
    EXPECT_EQ(votes[0][0].toString(), QStringLiteral("q-7"));
}

// Watches the records through QPointer, which turns null when its object is deleted, to tell a
// released record from one still in use.
TEST_F(QuizzingCloud, EachQuizStartReleasesTheRecordsOfTheQuizBefore)
{
    // Both quizzes get the same question q1, so their records are told apart by address and not by
    // question id.
    rig.cloud.setReply("GET", "/v2/activities/:activityid/questions",
                       TestCloudReply::json(200, R"([{"question":{"questionId":"q1","questionNumber":1,"name":"One",)"
                                                 R"("answerType":"SINGLE_ANSWER"}}])"));
    rig.cloud.setReply("GET", "/v2/activities/:activityid/questions/results",
                       TestCloudReply::json(200, R"([{"questionId":"q1"}])"));

    QuizzingCloudToolbar toolbar;
    // One session serves both quizzes here; startSessionWithQuiz would make a new one for each.
    auto *session = new clsVellCourseSession(&toolbar, rig.userId, rig.courseId, false, false);
    toolbar.setSession(session);
    session->handleStartCourseSession();
    ASSERT_TRUE(waitUntil([session] { return session->initStage() == clsVellCourseSession::INIT_COMPLETED; }));

    // A quiz is created, begun, started in the cloud and stopped.
    const auto runQuiz = [&](const char *activityId) -> QPointer<clsQuestionResults> {
        rig.cloud.queueReply("POST", "/v2/courses/:courseid/activities",
                             TestCloudReply::json(200, std::string(R"({"activityId":")") + activityId + R"("})"));
        QSignalSpy created(session, &clsVellCourseSession::on_createQuizCompleted);
        session->handleCreateQuiz(1, QStringLiteral("Quiz"), 1, 1.0, 1.0, false);
        EXPECT_TRUE(created.wait(kWaitMs));
        QSignalSpy started(session, &clsVellCourseSession::on_allQuestionsStarted);
        toolbar.handleBeginPreAuthoredQuizzingByType(1, false, QString::fromLatin1(activityId));
        // The spy is new for each run and counts only this quiz's start, while the confirmed flag
        // is a toolbar field that does not say which quiz it is about.
        EXPECT_TRUE(waitUntil([&] { return started.count() == 1 && toolbar.m_quizStartConfirmed; }))
            << activityId << " did not start";
        EXPECT_EQ(toolbar.m_quizQuestions.size(), 1);
        // value(0) gives null for an empty list, which matters because the size check above does
        // not stop the run. The caller then fails on the null record.
        QPointer<clsQuestionResults> record = toolbar.m_quizQuestions.value(0);
        rig.cloud.queueReply("POST", "/v2/activities/:activityid/end-activity",
                             TestCloudReply::json(200, std::string(R"({"activityId":")") + activityId + R"("})"));
        // Without this the second run's wait could be met by the first quiz's end request.
        rig.cloud.clearRequests();
        // The next quiz starts once this stop's answer is in, as on the
        // toolbar, which leaves the quiz only then.
        QSignalSpy stopped(session, &clsVellCourseSession::on_quizStopConfirm);
        toolbar.handleStopQuizzingQuestions();
        EXPECT_TRUE(rig.cloud.waitForRequest("POST", "/v2/activities/:activityid/end-activity").has_value());
        EXPECT_TRUE(waitUntil([&] { return stopped.count() == 1; })) << activityId << " did not stop";
        return record;
    };

    const QPointer<clsQuestionResults> first = runQuiz("quiz-1");
    ASSERT_FALSE(first.isNull());
    const QPointer<clsQuestionResults> second = runQuiz("quiz-2");
    ASSERT_FALSE(second.isNull());
    // Also holds if the first record is already deleted, since data() is then null.
    EXPECT_NE(first.data(), second.data());
    // Objects released with deleteLater go only when their deferred delete event is delivered.
    // Sending those events now keeps the check below from depending on the event loop's timing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull()) << "the first quiz's record outlived the second start";
    EXPECT_FALSE(second.isNull()) << "the running quiz lost its record";
    // The list holds exactly one entry, so the second quiz replaced the first one's record and was
    // not added to it.
    EXPECT_EQ(toolbar.m_quizQuestions, QList<clsQuestionResults *>{second.data()});
}

// The results window fetches a started quiz's question images from their
// addresses: one served by the cloud is shown, a local file or a script
// address is never followed.
TEST_F(QuizzingCloud, AStartedQuizsImagesComeOnlyFromWebAddresses)
{
    QTemporaryDir local;
    ASSERT_TRUE(local.isValid());
    const QString localImage = local.filePath(QStringLiteral("local.jpg"));
    // A real, readable picture, so an empty image on the file question means the file was not
    // loaded and not that it could not be decoded.
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(localImage, "JPG"));
    const QString served = QString::fromStdString(rig.cloud.baseUrl()) + QStringLiteral("/images/q1.jpg");
    rig.cloud.setReply("GET", "/images/q1.jpg", TestCloudReply{200, "image/jpeg", jpegBytes(16, 16), {}});
    const QString fileUrl = QUrl::fromLocalFile(localImage).toString();
    // q1 has a served address. q2 has a local file, another file address and a script address, one
    // in each image field, and q3 has only a script address.
    const QJsonArray questions{
        QJsonObject{{"question", QJsonObject{{"questionId", "q1"},
                                             {"questionNumber", 1},
                                             {"name", "Web"},
                                             {"answerType", "SINGLE_ANSWER"},
                                             {"imageUrl", served},
                                             {"smallThumbnailImageUrl", served}}}},
        QJsonObject{{"question", QJsonObject{{"questionId", "q2"},
                                             {"questionNumber", 2},
                                             {"name", "File"},
                                             {"answerType", "SINGLE_ANSWER"},
                                             {"imageUrl", fileUrl},
                                             {"smallThumbnailImageUrl", "file:///etc/passwd"},
                                             {"largeThumbnailImageUrl", "javascript:alert(1)"}}}},
        QJsonObject{{"question", QJsonObject{{"questionId", "q3"},
                                             {"questionNumber", 3},
                                             {"name", "Script"},
                                             {"answerType", "SINGLE_ANSWER"},
                                             {"imageUrl", "javascript:alert(document.cookie)"}}}}};
    rig.cloud.setReply("GET", "/v2/activities/:activityid/questions",
                       TestCloudReply::json(200, QJsonDocument(questions).toJson().toStdString()));
    rig.cloud.setReply("GET", "/v2/activities/:activityid/questions/results",
                       TestCloudReply::json(200, R"([{"questionId":"q1"},{"questionId":"q2"},{"questionId":"q3"}])"));

    QuizzingCloudToolbar toolbar;
    clsQuizWithPreAuthoredResultsWindow window(nullptr, 0, nullptr);
    // The toolbar only borrows this local window. It is set before the quiz begins, so it is there
    // when the questions come back.
    toolbar.m_quizResultsWindow = &window;
    startSessionWithQuiz(toolbar, "quiz-5", 3);
    ASSERT_FALSE(HasFailure());

    // Starts just before the quiz begins, so the line counts below cover only this start.
    LogCapture log;
    toolbar.handleBeginPreAuthoredQuizzingByType(1, false, QStringLiteral("quiz-5"));
    ASSERT_TRUE(waitUntil([&] { return toolbar.m_quizStartConfirmed; }));
    ASSERT_EQ(toolbar.m_quizQuestions.size(), 3);
    const clsQuestionResults *web = toolbar.m_quizQuestions[0];
    const clsQuestionResults *file = toolbar.m_quizQuestions[1];
    const clsQuestionResults *script = toolbar.m_quizQuestions[2];

    // The web image arrives; the other two questions are left without an
    // address, so the run passes over them without a request.
    ASSERT_TRUE(waitUntil([&] { return !web->m_image.isNull(); }));
    EXPECT_TRUE(rig.cloud.waitForRequest("GET", "/images/q1.jpg").has_value());
    // One line each for q2 and q3. Waiting for both shows that the run has passed all three
    // questions before the requests are counted.
    ASSERT_TRUE(
        waitUntil([&] { return log.lines().filter(QStringLiteral("no image address for question")).size() >= 2; }));
    // Three questions less the two passed over leave one completed request, the one for q1.
    EXPECT_EQ(log.lines().filter(QStringLiteral("handleImageNetworkRequestCompleted isFinished=")).size(), 1);
    EXPECT_TRUE(file->m_image.isNull()) << "the local file was read";
    EXPECT_TRUE(script->m_image.isNull());

    EXPECT_EQ(web->m_imageUrl, served);
    EXPECT_EQ(web->m_smallThumbnailImageUrl, served);
    // The refused addresses are not kept in the records either. For q2 this covers all three
    // fields; q3 was sent without thumbnails, so only its imageUrl had something to drop.
    for (const clsQuestionResults *record : {file, script}) {
        EXPECT_EQ(record->m_imageUrl, QString()) << record->m_questionUuid.toStdString();
        EXPECT_EQ(record->m_smallThumbnailImageUrl, QString()) << record->m_questionUuid.toStdString();
        EXPECT_EQ(record->m_largeThumbnailImageUrl, QString()) << record->m_questionUuid.toStdString();
    }
    // The window is declared after the toolbar and so is destroyed first; the toolbar must not
    // keep pointing at it.
    toolbar.m_quizResultsWindow = nullptr;
}
