#pragma once

#include "util/AnswerBody.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/ConfidenceRatingSummaryBody.h"
#include "api/IToolbarEventSink.h"
#include "api/clsClassEndRequests.h"
#include "api/clsRetryBackoff.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QElapsedTimer>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSslError>
#include <QString>
#include <QTimer>
#include <QWebSocket>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class clsPollingQuestionThread;
class clsPollingQuestionWorker;
class clsQuestionV8;
class clsScreenShotQueue;
class clsVellConnectionManager;
class IRetryDialog;
class QDialog;
class QWidget;

typedef QMap<int, QString> IntToStringMap;

// One running class of one course in the cloud: starts or resumes the
// meeting, walks the start-up requests, keeps the session web socket alive
// and ends the meeting. Created by the toolbar, which lets it go when the
// class ends; it deletes itself 15 s later (handleDeferredCleanup), or once
// what it sent can no longer answer (a creation on its way, a late creation's
// end), LATE_QUIZ_CREATION_WAIT_MS twice at most, or at the quit.
class clsVellCourseSession : public QObject
{
    Q_OBJECT

public:
    // Start-up stage of the one start-up request in flight.
    enum INIT_STAGE_t {
        INIT_NONE = 0,
        INIT_START_CLASS = 1,
        INIT_RESUME_CLASS = 2,
        INIT_RETRIEVE_CLASS_ACTIVITY_SATUS = 3,
        INIT_RETRIEVE_ACTIVE_ACTIVITIES = 4,
        INIT_RETRIEVE_ALL_QUESTIONS = 5,
        INIT_RETRIEVE_ALL_QUESTIONS_CONFIDENCES = 6,
        INIT_RETRIEVE_SESSION_INFO = 7,
        INIT_SESSION_STARTED = 8,
        INIT_COMPLETED = 9,
        INIT_END_CLASS = 10,
    };
    // Quiz sub-stage, read only while the stage is INIT_COMPLETED.
    enum INIT_SUB_STAGE_t {
        INIT_SUB_NONE = 0,
        INIT_SUB_CREATE_QUIZ = 1,
        INIT_SUB_GET_ALL_QUESTIONS_QUIZ = 2,
        INIT_SUB_STOP_QUIZ = 3,
    };
    // Activity in progress.
    enum ACTIVITY_t {
        ACTIVITY_NONE = 0,
        ACTIVITY_POLL = 1,
        ACTIVITY_QUIZ = 2,
    };

    // Intervals, in milliseconds.
    static constexpr int CREATE_QUIZ_TIMEOUT_MS = 40000;
    // A quiz creation that timed out is kept this long for its late answer.
    // What it made is then ended, tried again for as long.
    static constexpr int LATE_QUIZ_CREATION_WAIT_MS = 120000;
    // How often a session kept for late answers looks again.
    static constexpr int LATE_ANSWER_CHECK_MS = 500;
    static constexpr int QUESTION_CLOSE_TIMEOUT_MS = 30000;
    static constexpr int QUIZ_STOP_TIMEOUT_MS = 30000;
    static constexpr int HEARTBEAT_INTERVAL_MS = 30000;
    // A ping still unanswered this long, with none of the pings after it
    // answered either, means the socket's path is gone: it is closed as lost.
    static constexpr int PONG_DEADLINE_MS = 2 * HEARTBEAT_INTERVAL_MS;
    static constexpr int NETWORK_REQUEST_TIMEOUT_MS = 30000;
    // Transfer time-out of every request that has no timer of its own, so no
    // reply is awaited forever; it ends in the request's failure path.
    static constexpr int TRANSFER_TIMEOUT_MS = 30000;
    // The socket's opening handshake gets as long: Qt's client socket waits
    // for an unanswered upgrade forever.
    static constexpr int SOCKET_OPEN_TIMEOUT_MS = TRANSFER_TIMEOUT_MS;
    // A resume request whose answer failed or cannot be read goes out again
    // this many times, each after a pause that grows by the first, before
    // the instructor is asked whether to try again.
    static constexpr int RESUME_STAGE_QUIET_RETRIES = 2;
    static constexpr int RESUME_STAGE_RETRY_PAUSE_MS = 1000;
    // Delay of the desktop-timer and reactions restore of a resumed class.
    static constexpr int RESUME_RESTORE_DELAY_MS = 1000;
    // The toolbar schedules handleDeferredCleanup this long after letting go.
    static constexpr int DEFERRED_CLEANUP_DELAY_MS = 15000;
    // Vote collection: one pass a second, one tally fetch waited on at most
    // this long.
    static constexpr int VOTE_COLLECTION_PASS_INTERVAL_MS = 1000;
    static constexpr int VOTE_FETCH_TIMEOUT_MS = 10000;
    // Passes the loop still makes once the activity has ended.
    static constexpr int VOTE_COLLECTION_FINAL_PASSES = 2;
    // After fetches failed in a row the loop waits twice as many passes
    // before the next, at most this many: a cloud that fails every fetch
    // is asked a few times a minute, not every second.
    static constexpr int VOTE_FETCH_RETRY_LONGEST_PASSES = 16;
    // A roster or groups count the cloud did not give is asked for again
    // after 2 s, then twice as long each time, at most every 30 s.
    static constexpr int FETCH_RETRY_FIRST_MS = 2000;
    static constexpr int FETCH_RETRY_LONGEST_MS = 30000;
    // The present-groups count before the cloud has told one.
    static constexpr int PRESENT_GROUPS_COUNT_UNKNOWN = -1;

    // Reply property: the body a dispatcher read from a reply whose own slot
    // runs next (quiz creation, quiz stop), so that slot can still see it.
    static constexpr char READ_BODY_PROPERTY[] = "qxReadReplyBody";

    // JSON keys and values read by the reply handlers.
    static const QString JSON_KEY_ID;
    static const QString JSON_KEY__ID;
    static const QString JSON_KEY_TYPE;
    static const QString JSON_KEY_ACTIVITY_TYPE;
    static const QString JSON_KEY_ACTIVITY_NAME;
    static const QString JSON_KEY_ACTIVITY_AGGREGATES;
    static const QString JSON_KEY_ACTIVITY_TOTAL_SUBMITTED;
    static const QString JSON_KEY_SESSION_NAME;
    static const QString JSON_KEY_NUMBER_OF_QUESTIONS;
    static const QString JSON_KEY_DEFAULT_QUESTION_TYPE;
    static const QString JSON_KEY_DEFAULT_POINTS_PER_QUESTION;
    static const QString JSON_KEY_QUESTION_ID;
    static const QString JSON_KEY_POINTS_PER_QUESTION;
    static const QString JSON_KEY_POINTS_FOR_CORRECT_ANSWER;
    static const QString JSON_KEY_MEETING_ID;
    static const QString JSON_KEY_MEETING_Type;
    static const QString JSON_KEY_MEETING_NAME;
    static const QString JSON_KEY_GROUPS_STATE;
    static const QString JSON_KEY_MESSAGE;
    static const QString JSON_VALUE_PRE_CREATED;
    static const QString JSON_VALUE_QUICK_START;
    static const QString JSON_VALUE_QUESTION_IS_INACTIVE;

    clsVellCourseSession(IToolbarEventSink *toolbar, QString userId, QString courseId, bool courseAttendanceEnabled,
                         bool isEventCourse);
    // Detaches the socket first: closing it while the members go would
    // otherwise call the disconnect handler on a half-destroyed object and,
    // through it, a toolbar that may already be gone.
    ~clsVellCourseSession() override;

    // Builds the error dialog of a failed attendance switch, by class name
    // ("LocationErrorDialog" or "BleAttendanceErrorDialog"): parentless, it
    // emits on_OkayClicked(). The GUI layer registers it at start-up, since
    // this layer cannot include the dialogs.
    using SwitchErrorDialogFactory = std::function<QDialog *(const char *dialogClass)>;
    static void setSwitchErrorDialogFactory(SwitchErrorDialogFactory factory);

    // Builds a retry dialog by class name ("dlgErrorRetryOnTopStopPoll" for
    // a failed question stop, "dlgErrorRetryOnTop" for a failed quiz stop),
    // with the given parent. The dialog implements IRetryDialog and emits
    // on_clickedRetry() and on_clickedCancel(). Registered by the GUI layer.
    using RetryDialogFactory = std::function<QDialog *(const char *dialogClass, QWidget *parent)>;
    static void setRetryDialogFactory(RetryDialogFactory factory);

    // The toolbar's capture queue (poll questions) and quiz image queue.
    void setScreenShotQueues(clsScreenShotQueue *screenShotQueue, clsScreenShotQueue *quizScreenShotQueue);

    void setUserId(QString userId);
    void setCourseId(QString courseId);
    void setStartClassOption(IToolbarEventSink::START_CLASS_t option, QString resumedMeetingId);
    // The toolbar lets this session go: vote collection ends and joins, and
    // the session no longer calls the toolbar, which may be destroyed before
    // the session's own deferred clean-up.
    void releaseToolbar();

    int _AssertSessionStarted();
    int _StartSession();
    bool _StopSession();

    // Attendance switches and participants.
    void setAttendanceLocation(bool requireLocation);
    void setAttendanceBluetooth(bool bluetoothRequired);
    void sendParticipantsRequest(QString meetingId);

    // The quiz type text of a quiz activity as kept in m_quizType.
    static int convertQuizTypeFromStringToInt(QString quizType);

    // ---- Tallies (clsVellCourseSessionVotes.cpp).
    // The pause between two passes of vote collection; the toolbars wait as
    // long before they continue a poll stop.
    int getPollingCycleInMs() const { return m_votePassIntervalMs; }
    // Reports a tally built by the toolbar's answer processing; a tally of a
    // counted question type that repeats the last one is dropped.
    void emit_on_answersReceived(QString questionId, AnswerBody answerBody, Answers answers, Answers answersSecond,
                                 StringToStringMap resultIdMap);
    static void assignAnswerBody(AnswerBody &target, const AnswerBody &source);
    void emit_on_confidenceRatingSummaryReceived(QString confidenceQuestionId,
                                                 ConfidenceRatingSummaryBody confidenceRatingSummaryBody,
                                                 ConfidenceRatings confidenceRatings);
    // The toolbar asks that the next short-answer tally be reported even
    // when it repeats the last one.
    void setAnswersRefreshRequested(bool requested) { m_answersRefreshRequested = requested; }

    // ---- Read access for the toolbars and tests.
    QString courseId() const { return m_courseId; }
    QString userId() const { return m_userId; }
    // Any thread: the live channel's gates compare it with an event's.
    QString meetingId() const
    {
        std::lock_guard<std::mutex> lock(m_meetingIdLock);
        return m_meetingId;
    }
    QString classSessionId() const { return m_classSessionId; }
    QString attendanceId() const { return m_attendanceId; }
    QString activityId() const { return m_activityId; }
    int quizType() const { return m_quizType; }
    // A pre-authored quiz runs under the activity the toolbar was given: its
    // questions, votes and grades go to that activity.
    void setPreAuthoredQuizActivityId(const QString &activityId)
    {
        m_activityId = activityId;
        m_quizId = activityId;
    }
    QString quizId() const { return m_quizId; }
    QString groupsState() const { return m_groupsState; }
    int sessionState() const { return m_sessionState.load(); }
    int initStage() const { return m_initStage; }
    int initSubStage() const { return m_initSubStage; }
    int inProgress() const { return m_inProgress; }
    int inProgressQuestionNumber() const { return m_inProgressQuestionNumber; }
    int inProgressQuestionType() const { return m_inProgressQuestionType; }
    QString questionId() const { return m_questionId; }
    int questionNumber() const { return m_questionNumber; }
    int questionType() const { return m_questionType; }
    QString pollActivityId() const { return m_pollActivityId; }
    // The created poll question: its screenshot id and the name the cloud
    // gave it (hasQuestionName false when it gave none).
    QString imageId() const { return m_imageId; }
    QString questionName() const { return m_questionName; }
    bool hasQuestionName() const { return m_hasQuestionName; }
    QString sessionId() const { return m_sessionId; }
    int respondentCount() const { return m_respondentCount; }
    clsPollingQuestionThread *pollingThread() const { return m_pollingThread; }
    QDialog *stopPollRetryDialog() const;
    QDialog *stopQuizRetryDialog() const;
    QMap<QString, ConfidenceRatings> confidenceRatingsByQuestion() const { return m_confidenceRatingsByQuestion; }
    // True until the newest vote-collection loop has ended.
    bool isCollectingVotes() const;
    // PRESENT_GROUPS_COUNT_UNKNOWN until the cloud has told a count.
    int presentGroupsCount() const { return m_presentGroupscount; }
    bool isHeartbeatActive() const { return m_heartbeatTimer.isActive(); }
    // The socket's opening handshake is under way and timed.
    bool isSocketOpenTimed() const { return m_socketOpenTimer.isActive(); }
    qint64 pingCount() const { return m_pingCount; }
    qint64 pongCount() const { return m_pongCount; }
    int socketErrorCount() const { return m_socketErrorCount; }
    // The latest socket error was the cloud refusing the handshake for the
    // client's credentials (401 or 403): the cloud answered, so it is no
    // loss of the connection.
    bool isSocketRefusedByTheCloud() const { return m_socketRefusedByTheCloud; }
    const QWebSocket &webSocket() const { return m_webSocket; }
    // The attendance id of a live attendance-started event, or of the
    // attendances the class asked for; a new one is announced, so that the
    // clickers' votes of a question already running name it too.
    void setAttendanceId(QString attendanceId);
    // The toolbar's answer processing writes the server's answer count.
    void setRespondentCount(int count) { m_respondentCount = count; }
    // A quiz started on another controller becomes this session's quiz.
    void adoptQuizActivity(const QString &activityId)
    {
        m_activityId = activityId;
        m_quizId = activityId;
    }

    // ---- Test seams: shorter intervals.
    void setNetworkRequestTimeout(int ms) { m_networkRequestTimer.setInterval(ms); }
    void setHeartbeatInterval(int ms) { m_heartbeatTimer.setInterval(ms); }
    void setPongDeadline(int ms) { m_pongDeadlineTimer.setInterval(ms); }
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }
    void setSocketOpenTimeout(int ms) { m_socketOpenTimer.setInterval(ms); }
    void setResumeRestoreDelay(int ms) { m_resumeRestoreDelayMs = ms; }
    void setResumeStageRetryPause(int ms) { m_resumeStageRetryPauseMs = ms; }
    void setQuestionCloseTimeout(int ms) { m_questionCloseTimer.setInterval(ms); }
    void setCreateQuizTimeout(int ms) { m_createQuizTimer.setInterval(ms); }
    void setQuizStopTimeout(int ms) { m_quizStopTimer.setInterval(ms); }
    void setFetchRetryDelays(int firstMs, int longestMs)
    {
        m_rosterRetry.setDelays(firstMs, longestMs);
        m_presentGroupsCountRetry.setDelays(firstMs, longestMs);
    }
    // Puts the start chain back into one of its stages.
    void setInitStageForTest(int stage) { m_initStage = stage; }
    // Read by a loop when it starts.
    void setVoteCollectionPassInterval(int ms) { m_votePassIntervalMs = ms; }
    void setVoteFetchTimeout(int ms) { m_voteFetchTimeoutMs = ms; }

    // ---- A sign-in that ends during the class (clsVellCourseSessionPoll.cpp).
    // What the GUI layer does when the instructor, told that the cloud
    // refused the class's sign-in, chooses to sign in again: the main window
    // shows its page. Registered at start-up; without one nothing is offered.
    using SignInAgainHandler = std::function<void()>;
    static void setSignInAgainHandler(SignInAgainHandler handler);
    // What the GUI layer does each time the notice tells that the cloud
    // refused the class's token: the main window asks the cloud about the
    // token now and then, as it may take it again.
    using SignInEndedHandler = std::function<void(const QString &refusedToken)>;
    static void setSignInEndedHandler(SignInEndedHandler handler);
    // The notice that the sign-in ended ("Sign In" or "Later"), built the
    // first time the cloud refuses a request of the class for its token.
    QDialog *signInEndedDialog() const;
    // A request of the class was answered 401: the notice shows, unless it
    // is up already. The class goes on; the request's own failure path too.
    void reportSignInEnded(const char *requestName);
    // What the notice asks the sign-in for, by what the class runs.
    QString signInEndedDetails() const;
    // A request of the class (or a sender of its votes) was refused for
    // `refusedToken`: the notice shows once for that token, and not for a
    // token the class no longer sends.
    void reportRefusedForToken(const QString &refusedToken, const char *requestName);
    // A results fetch of the vote collection was refused for `refusedToken`:
    // the collection takes the newest token for its next fetch, and the
    // notice shows once for that token, unless a newer one is here already.
    void handleFetchRefusedForToken(const QString &refusedToken);
    // The cloud took a request of the instructor sent with `token` (a
    // confirmed sign-in, a clicker upload): what was refused for the sign-in
    // goes again, though the token is the one it was refused for, and a
    // later refusal is told again.
    void reportTakenForToken(const QString &token);
    // The notice told that the token the class sends now was refused.
    bool signInEndedToldForCurrentToken() const;
    // The path of `url` still holds a placeholder: an id it needs was empty
    // (fillPath leaves it unfilled), so the request must not go out.
    static bool pathLacksAnId(const QUrl &url);
    // ---- end of sign-in block

signals:
    void on_sessionStartStop(int sessionStarted);
    void on_respondentCountReset(int questionType);
    void on_respondentCountChanged(int newCount, int questionType, AnswerBody answerBody, Answers answers,
                                   Answers answersSecond);
    void on_respondentChanged(int count, int questionType, AnswerBody answerBody, Answers answers,
                              Answers answersSecond);
    void on_presentGroupsCountChanged(int groupsCount, int respondentCount, int questoinType);
    void on_pollQuestionDataPreUpload(int questionNumber, QString questionId, int questionType, QString imageId);
    void on_pollQuestionConfirm(bool startedSuccessfully);
    void on_attendanceIdKnown(QString attendanceId);
    // An ask for the meeting's attendance began (true), or one ended (false):
    // its answer was read, whatever it held, or a newer ask replaced it (the
    // newer one begins first).
    void on_attendanceIdAsked(bool asked);
    void on_startPollingQuestion(QString courseId, QString meetingId, QString activityId, QString attendanceId,
                                 QString questionId, uint questionType, QString sessionId);
    void on_quizzingQuestionConfirm(bool startedSuccessfully);
    void on_startQuizzingQuestion(int quizType, QString courseId, QString meetingId, QString activityId,
                                  QString attendanceId, IntToStringMap quizQuestionMap, QString sessionId,
                                  int questionType, QString quizName, int numberOfQuestions, double pointsPerQuestion);
    void on_pollQuestionStopConfirm(bool stoppedSuccessfully);
    void on_pollQuestionSuccessfullyStopped(QString questionId);
    void on_pollQuestionStopRequested(QString questionId);
    void on_quizStopConfirm(bool stoppedSuccessfully);
    void on_quizQuestionStopRequested(QString quizId);
    void on_answersReceived(QString questionId, AnswerBody answerBody, Answers answers, Answers answersSecond,
                            StringToStringMap resultIdMap);
    void on_confidenceRatingSummaryReceived(QString questionId, ConfidenceRatingSummaryBody confidenceRatingSummaryBody,
                                            ConfidenceRatings confidenceRatings);
    void on_gotClassSessionId(QString classSessionId);
    void on_socketDisconnectError();
    // The instructor cancelled a resume that kept failing: the class ends,
    // as the resume's retry dialog says.
    void on_resumeAbandoned();
    void on_classSessionStarted(QString classSessionId);
    void on_classSessionJoined(QJsonDocument jsonDoc);
    void on_classSessionLeft(QJsonDocument jsonDoc);
    void on_attendanceSessionCheckedIn(QJsonDocument jsonDoc);
    void on_attendanceSessionEnded();
    void on_attendanceInfoReceived(QString attendanceId, QJsonDocument jsonDoc);
    // The roster could not be had from the cloud; it is asked for again.
    void on_attendanceInfoFailed();
    void on_attendanceSessionGeolocationSuspendChanged(QString attendanceId, QString classSessionId,
                                                       bool geoLocationSuspended);
    void on_gotActivityId(QString activityId);
    void on_courseRosterReceived(QString courseId, QJsonDocument rosterJsonDoc);
    void on_quizCreated(QString quizId);
    void on_allQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions, int questionType,
                                 QString quizName, int numberOfQuestions, double pointsPerQuestion,
                                 double pointsForCorrectResp, bool isShareResults);
    void on_allQuestionsStarted(int quizType, bool isQuizzing, QString activityId, QJsonArray questions,
                                QJsonArray questionsResults, int questionType, QString quizName, int numberOfQuestions,
                                double pointsPerQuestion, double pointsForCorrectResp, bool isShareResults);
    void on_submitQuiz(StringToStringMap quizMap, int totalSubmittedCount);
    void on_createQuizCompleted(bool isError);
    void on_createQuizFailed();
    void on_sessionQuestionEventReceived(QString sessionId, int questionType, bool isAnonymous);
    void on_sessionQuestionEndEventReceived(QString sessionId);
    void on_sessionSlideEventReceived(QString sessionId, QString slideType);
    void on_sessionToggleResultsEventReceived(QString sessionId);
    void on_sessionEndInstructorEventReceived(QString sessionid, bool createExitPoll);
    void on_allQuestionsReceivedForResumedClass(QString activityId, int sessionType, QJsonObject activityStatusJsonObj,
                                                QString classSessionId, QJsonArray questions);
    void on_allQuestionsReceivedForQuizzingAfterReconnection(QString activityId, int sessionType,
                                                             QJsonObject activityStatusJsonObj, QString classSessionId,
                                                             QJsonArray questions);
    void on_activityAllQuestionsReceivedForQuizzingAfterReconnection(QString activityId, int sessionType,
                                                                     QJsonObject activityStatusJsonObj,
                                                                     QString classSessionId, QJsonArray questions);
    void on_allParticipantsReceivedForResumedClass(QString activityId, int sessionType,
                                                   QJsonObject activityStatusJsonObj, QString classSessionId,
                                                   QJsonArray participants, int submittedCount);
    void on_activityAllQuestionsReceivedForResumedClass(QString activityId, int sessionType,
                                                        QJsonObject activityStatusJsonObj, QString classSessionId,
                                                        QJsonArray questions, int quizType);
    void on_activityAllQuestionsConfidencesReceivedForResumedClass(QString activityId, int sessionType,
                                                                   QJsonObject activityStatusJsonObj,
                                                                   QString classSessionId,
                                                                   QJsonArray questionsConfidences);
    void on_geolocationSuspendRequestComplete(bool isRequestSuccess);
    void on_bluetoothSuspendRequestComplete(bool isRequestSuccess);

public slots:
    // Object life.
    void handleStartCourseSession();
    void onHandleCloseCourseSession();
    void handleStartStopSession(int startedSession);
    void handleDeferredCleanup();
    void onHandleAsyncRequestCompletion(QJsonDocument jsonDoc);

    // Start and resume chain.
    void handleBeginClassUnifiedSession();
    void handleSendClassActivityStatusRequest();
    void handleGetActiveActivitiesForResumedClass();
    void handleGetActivityAllQuestionsForResumedClass();
    void handleGetAllQuestionsConfidencesForResumedClass();
    void handleResumeDesktopTimer();
    void handleResumeReactions();
    void handleContinueStartSession();
    // The instructor's answer to a resume that kept failing.
    void handleResumeRetryChosen();
    void handleResumeRetryCancelled();

    // Session web socket.
    void onHandleBinaryMessageReceived(QByteArray message);
    void onHandleSocketConnected();
    void onHandleSocketDisconnected();
    void handleSocketAboutToClose();
    void handleSocketStateChanged(QAbstractSocket::SocketState state);
    void onHandleSocketError(QAbstractSocket::SocketError error);
    void onHandleSocketErrorOccurred(QAbstractSocket::SocketError error);
    void onHandleSocketSSLErrors(const QList<QSslError> &errors);
    void handleHeartbeat();
    void handleSocketPingResponse(quint64 elapsedTime, const QByteArray &payload);
    void handleRestartHeartbeatTimer();
    void attemptReopenSocket();

    // Class end.
    void handleEndClassUnifiedSession(bool bExitPoll, bool bFromResumeDialog, QString meetingIdFromResume);

    // Attendance, participants and groups.
    void handleRequestAttendanceId();
    void sendAttendanceRosterRequest();
    void handleRequestPresentGroupsCount();

    // ---- Polls (clsVellCourseSessionPoll.cpp).
    void handleStartPollingQuestion(int questionType, bool countdownTimer, int timerValue, bool isAnonymous,
                                    bool isConfidence, int questionNumber, QString questionId);
    void handlePollingWorkerStatus(clsPollingQuestionWorker *worker, int workerStatus);
    void handleCompletedPollingWorker(clsPollingQuestionWorker *worker);
    void handleQuestionCreated(clsQuestionV8 *question, QString imageId);
    void handlePollStartedForResumedSession(QString sessionId, int questionType, int questionNumber,
                                            QString questionId);
    void handlePollStartedOnPusherEvent(QString sessionId, QString activityId, int questionType, int questionNumber,
                                        QString questionId);
    void handleStopPollingQuestion();
    void handleClosePollingQuestionAttempt();
    void handleCloseQuestionCompleted();
    void handleCloseQuestionFailure(QNetworkReply::NetworkError code);
    void handleCloseQuestionTimedout();
    void handleCloseQuestionRetry();
    void handleDlgErrorRetryRetryClicked();
    void handleDlgErrorRetryCancelClicked();
    void handlePollQuestionStopOnPusherEvent();
    void handleEndPollingActivity();
    // A question worker made a poll activity of the class, whatever its
    // question comes to: the class end ends it (at once when the class has
    // ended already).
    void handlePollActivityMade(QString activityId);
    // A request of the class's workers, or the end of what a late creation
    // made, was refused for `token`: the sign-in's end is told as for the
    // class's own requests, while the class runs.
    void handleLateRequestRefusedForToken(QString token);

    // ---- Vote collection and tallies (clsVellCourseSessionVotes.cpp).
    void onHandleStartPolling(int activity);
    void onHandleStopPolling();
    void sendVotesRequest(QString questionId);
    void handleVotesRequestFinished();
    void handleVotesRequestError(QNetworkReply::NetworkError code);
    void sendConfidenceRatingSummaryRequest(QString questionId);
    void handleConfidenceRatingSummaryRequestFinished();
    void handleConfidenceRatingSummaryRequestError(QNetworkReply::NetworkError code);

    // ---- Quiz creation, start and stop (clsVellCourseSessionQuiz.cpp).
    void handleCreateQuiz(int questionType, QString quizName, int numberOfQuestions, double pointsForCorrectResp,
                          double pointsPerQuestion, bool isShareResults);
    void handleCreateQuizAttempt();
    void handleStartQuizzingQuestion(int questionType, bool countdownTimer, int timerValue, bool isAnonymous,
                                     bool isConfidence, int questionNumber, QString questionId,
                                     int quizNumberOfQuestions, bool isSessionResumed);
    void handleStartPreAuthoredQuizzingQuestion(int questionType, bool countdownTimer, int timerValue, bool isAnonymous,
                                                bool isConfidence, int questionNumber, QString questionId,
                                                int quizNumberOfQuestions, bool isSessionResumed);
    void handleQuizStarted(int quizType, QString sessionId, int questionType, QString quizName, int numberOfQuestions,
                           double pointsPerQuestion, double pointsForCorrectResp, bool isShareResults,
                           QJsonArray allQuestionsStarted, QJsonArray allQuestionsResults, bool isResumed);
    void handleGetActivityAllQuestionsForQuizStartingFromPusherEvent();
    void handleStopQuizzingQuestion();
    void handleQuizStopOnPusherEvent();
    // ---- end of quiz slots

protected slots:
    // Replies.
    void handleNetworkRequestCompletion(QNetworkReply *requestReply);
    void handleOtherNetworkRequestCompletion(QNetworkReply *requestReply);
    void handleNetworkRequestTimedout();

    void handleRequestAttendanceIdFinished();
    void handleRequestAttendanceIdError(QNetworkReply::NetworkError error);
    void handleGeolocationSuspendRequestFinished();
    void handleGeolocationSuspendRequestError(QNetworkReply::NetworkError error);
    void handleShowToolbarAfterLocationErrorClosed();
    void handleBleAttendanceSuspendRequestFinished();
    void handleBleAttendanceSuspendRequestError(QNetworkReply::NetworkError error);
    void handleShowToolbarAfterBleAttendanceErrorClosed();

    void handleParticipantsRequestFinished();
    void handleParticipantsRequestError(QNetworkReply::NetworkError error);
    void handlePresentGroupsCountRequestFinished();
    void handlePresentGroupsCountRequestError(QNetworkReply::NetworkError error);

    // ---- Quiz creation, start and stop (clsVellCourseSessionQuiz.cpp).
    void handleCreateActivityQuizCompleted();
    void handleCreateQuizFailure(QNetworkReply::NetworkError code);
    void handleCreateQuizTimedout();
    void handleCreateQuizRetry();
    // The "Create quiz failed" notice answered (Retry, Cancel or closed).
    void handleCreateQuizRetryAnswered();
    void handleGetActivityAllQuestionsForQuizzing();
    void handleStopQuizCompleted();
    void handleStopQuizFailure(QNetworkReply::NetworkError code);
    void handleStopQuizTimedout();
    void handleStopQuizRetry();
    void handleDlgErrorRetryStopQuizzingRetryClicked();
    void handleDlgErrorRetryStopQuizzingCancelClicked();
    // ---- end of quiz protected slots

    // The sign-in notice's "Sign In" (clsVellCourseSessionPoll.cpp).
    void handleSignInAgainChosen();

private:
    // ---- Shared request shape (clsVellCourseSession.cpp).
    // The REST core of the main window, or null.
    static clsVellConnectionManager *connectionManager();
    // The main window's web-login access token (empty without a main window).
    static QString accessToken();
    // The main window's active toolbar (event or class toolbar), or null.
    static IToolbarEventSink *currentToolbar();
    // An endpoint template with ":courseid:", ":meetingId:", ":activityid:",
    // ":questionid:" and ":userId:" filled from the members, percent-encoded.
    QString fillPath(const QString &endpointTemplate, const QList<QPair<QString, QString>> &extra = {}) const;
    // Bearer form: Authorization, Accept, then the client tag.
    static void addBearerHeaders(QNetworkRequest &request, bool jsonBody, const QString &method,
                                 unsigned long bodyLength);
    // Signed form: the REST core decides Accept, Authorization, Date, ...
    static void addSignedHeaders(QNetworkRequest &request, const QString &method, unsigned long bodyLength,
                                 const QString &contentType, bool withToken);
    // Debug lines of the URL and every header except Authorization; bearer
    // form writes "header - name : value", signed form "name: value".
    static void logRequest(const char *operation, const char *requestName, const QNetworkRequest &request,
                           bool bearerForm);
    // One signed GET of the resume chain on the start-up manager, read by the
    // dispatcher under `stage`.
    void sendResumeStageRequest(INIT_STAGE_t stage, const QString &pathTemplate, const char *function,
                                const char *requestName);
    // Sends with the transfer time-out and returns the reply.
    QNetworkReply *sendRequest(QNetworkAccessManager &manager, QNetworkRequest &request, const QByteArray &method,
                               const QByteArray &body = QByteArray());
    // Disconnects, closes and deletes (through the event loop) a pending
    // reply and clears the member.
    static void releaseReply(QPointer<QNetworkReply> &reply);
    static QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
    // A bearer GET whose reply has slots of its own: drops the pending one
    // of the same kind first, keeps request and reply in the given members.
    using ReplyFinishedSlot = void (clsVellCourseSession::*)();
    using ReplyErrorSlot = void (clsVellCourseSession::*)(QNetworkReply::NetworkError);
    // The roster did not come (the attendance id or the roster itself): the
    // roster says so, and `again` is asked later.
    void rosterNotLoaded(const char *why, void (clsVellCourseSession::*again)());
    // Reads the answer to the attendance-id request: stores a single open
    // attendance and asks for its roster; a failure asks again later.
    void takeAttendanceIdAnswer(bool failed, const QJsonDocument &jsonDoc);
    // A bearer request refused (401) for the token it carried while that is
    // still the sign-in's: the sign-in notice, once for the token.
    void tellIfRefusedForToken(const QNetworkReply *reply, const char *requestName);
    void sendOwnSlotGet(const char *operation, const char *requestName, const QString &endpointTemplate,
                        QNetworkAccessManager &manager, std::unique_ptr<QNetworkRequest> &request,
                        QPointer<QNetworkReply> &reply, ReplyFinishedSlot finished, ReplyErrorSlot error);
    // Restarts m_networkRequestTimer.
    void restartNetworkRequestTimer();
    // A retry dialog from the registered factory, parented to the toolbar
    // unless told otherwise, with its texts set; null (logged) without a
    // factory.
    QDialog *makeRetryDialog(const char *dialogClass, const QString &title, const QString &context,
                             const QString &details, bool onToolbar = true);
    // Takes the quiz creation's notice down; retries the creation or gives it up.
    void finishCreateQuizRetry(bool retry);

    // ---- Dispatcher branches of other groups (clsVellCourseSessionReplies.cpp
    // and clsVellCourseSessionEnd.cpp): the common head has read the reply.
    void handleCompletedStageReply(QNetworkReply *requestReply, const QByteArray &body, const QJsonDocument &jsonDoc,
                                   bool isError, bool isEndQuestion);
    void handleEndClassStageReply(QNetworkReply *requestReply, const QByteArray &body, const QJsonDocument &jsonDoc,
                                  bool isError);
    // Fatal failure of the start or resume request of a class.
    void failClassStart(QNetworkReply *requestReply);
    void showClassStartFatalError();
    // The start or resume request, sent once the main window holds the
    // page's access token; without one after its wait, the class fails.
    void sendClassStartWithToken();
    void sendClassStartRequest();
    // A start refused for its token goes out once more with the page's newer one.
    bool retryClassStartWithNewToken(QNetworkReply *requestReply);
    bool classStartPending() const;
    // A resume stage's answer failed or could not be read: the stage is
    // asked again, then the instructor is.
    void handleResumeStageFailure(const QString &why);
    void resendResumeStage();
    void askToRetryResume();
    // The resume stops: the class ends when the instructor cancelled it, the
    // start fails with its fatal error when nobody could be asked.
    void giveUpResume(bool instructorCancelled);

    // ---- Socket (clsVellCourseSessionSocket.cpp).
    void handleSocketErrorCommon(const char *slotName, QAbstractSocket::SocketError error);
    // An opening handshake still unanswered after SOCKET_OPEN_TIMEOUT_MS
    // fails as a socket error, so the toolbar reopens as after any other.
    void handleSocketOpenTimedout();
    // Pongs stopped for PONG_DEADLINE_MS: a socket error, then the
    // disconnection, so the toolbar reopens as after any other loss.
    void handlePongDeadlinePassed();

    // ---- Vote collection (clsVellCourseSessionVotes.cpp).
    // One loop's own state: its thread, stop flag and the object through
    // which another thread wakes its waits.
    struct VoteCollectionRun;
    class VoteFetcher;
    // What a loop fetches: copies the GUI thread publishes, since the loop
    // never reads the GUI thread's strings.
    struct VoteTarget
    {
        QString courseId;
        QString activityId;
        QString questionId;
        int questionType = 0;
        QString accessToken;
        // Counts the cloud's takes of the class's token (reportTakenForToken).
        quint64 tokenTakes = 0;
        clsVellConnectionManager *connectionManager = nullptr;
    };
    // Ends any running loop (after its current pass) and starts a new one on
    // a thread of its own: a created or adopted poll question, a started quiz.
    void startVoteCollection();
    // Copies the identifiers the loop fetches with under m_voteTargetMutex.
    void publishVoteTarget();
    VoteTarget voteTarget() const;
    // Sets a loop's stop flag and wakes whatever wait it is in.
    static void stopVoteCollectionRun(VoteCollectionRun &run);
    // Stops every loop and waits for their threads to end.
    void stopAndJoinVoteCollection();
    // Deletes the loop threads that have ended.
    void reapVoteCollectionRuns();
    // The loop, on its own thread.
    void collectVotesByPolling(VoteCollectionRun &run);
    // One tally fetch, waited on; the tally goes to the toolbar's queue.
    QJsonDocument fetchVotes(VoteFetcher &fetcher, QString questionId, bool quizzing);
    // The end-question request, dropped: disconnected, closed, deleted later.
    void releaseQuestionCloseReply();
    // Adopts the poll question already in the members: confirms, reports it
    // and starts vote collection.
    void adoptRunningPoll();
    // The poll question that runs now, from a resume or a live event.
    void setRunningPollQuestion(int questionType, int questionNumber, const QString &questionId);
    // Announces the running question to the toolbar, then starts collecting
    // its votes (unless a receiver deleted the session).
    void announcePollAndCollectVotes();

    // ---- Members, in order of declaration.
    QString m_courseId;
    bool m_isEventCourse = false;
    // Written on the GUI thread only, through adoptMeetingId, under
    // m_meetingIdLock; read there freely, elsewhere through meetingId().
    QString m_meetingId;
    mutable std::mutex m_meetingIdLock;
    void adoptMeetingId(const QString &meetingId)
    {
        std::lock_guard<std::mutex> lock(m_meetingIdLock);
        m_meetingId = meetingId;
    }
    QString m_meetingType;
    QString m_meetingName;
    bool m_isEndFromResumeDialog = false;
    QString m_groupsState;
    QString m_userId;
    bool m_courseAttendanceEnabled = false;
    QTimer m_networkRequestTimer;
    QString m_questionId;
    QString m_imageId;
    QString m_questionName;
    bool m_hasQuestionName = false;
    int m_questionNumber = 0;
    std::atomic<int> m_questionType{0}; // read by the live channel's gates
    QString m_activityId;
    QString m_pollActivityId;
    int m_quizType = 0;
    QString m_quizId;
    int m_quizQuestionType = 1;
    int m_numberOfQuestions = 1;
    QString m_quizName;
    bool m_isQuizzingResumed = false;
    bool m_isQuizStartFromPusherEvent = false;
    double m_pointsForCorrectResp = 0;
    double m_pointsPerQuestion = 0;
    bool m_isShareResults = false;
    QTimer m_createQuizTimer;
    QTimer m_questionCloseTimer;
    QTimer m_quizStopTimer;
    int m_respondentCount = 0;
    QString m_sessionId;
    QString m_classSessionId;
    QString m_attendanceId;
    QWebSocket m_webSocket;
    BoundedNetworkAccessManager m_networkManager;
    QTimer m_heartbeatTimer;
    QTimer m_socketOpenTimer;
    QTimer m_pongDeadlineTimer;
    int m_socketErrorCount = 0;
    bool m_socketRefusedByTheCloud = false;
    BoundedNetworkAccessManager m_otherNetworkManager;
    BoundedNetworkAccessManager m_auxNetworkManager;
    qint64 m_pingCount = 0;
    qint64 m_pongCount = 0;
    qint64 m_pongsSinceLastPing = 0;
    clsPollingQuestionThread *m_pollingThread = nullptr;
    IToolbarEventSink *m_toolbar = nullptr;
    std::atomic_int m_sessionState{0};
    // Read by the vote-collection loop.
    std::atomic_int m_inProgress{ACTIVITY_NONE};
    int m_inProgressQuestionNumber = 0;
    int m_inProgressQuestionType = 0;
    int m_initStage = INIT_NONE;
    int m_initSubStage = INIT_SUB_NONE;
    IToolbarEventSink::START_CLASS_t m_startClassOption = IToolbarEventSink::START_CLASS_t(0);
    int m_resumedSessionTotalSubmitted = 0;
    int m_resumedSessionNumberOfQuestions = 0;
    int m_presentGroupscount = PRESENT_GROUPS_COUNT_UNKNOWN;
    // Resume stages.
    int m_sessionType = 2;
    QJsonObject m_activityStatusJsonObj;
    // Requests and replies with slots of their own.
    std::unique_ptr<QNetworkRequest> m_getAttendancesRequest;
    QPointer<QNetworkReply> m_getAttendancesReply;
    std::unique_ptr<QNetworkRequest> m_getParticipantsRequest;
    QPointer<QNetworkReply> m_getParticipantsReply;
    std::unique_ptr<QNetworkRequest> m_presentGroupsCountRequest;
    QPointer<QNetworkReply> m_presentGroupsCountReply;
    // The roster request in flight; its reply reaches the stage dispatcher.
    QPointer<QNetworkReply> m_rosterReply;
    clsRetryBackoff m_rosterRetry{this, FETCH_RETRY_FIRST_MS, FETCH_RETRY_LONGEST_MS};
    clsRetryBackoff m_presentGroupsCountRetry{this, FETCH_RETRY_FIRST_MS, FETCH_RETRY_LONGEST_MS};
    // Parent: the toolbar, which may go first.
    QPointer<QDialog> m_dlgStopPollRetry;
    QEventLoop *m_retryEventLoop = nullptr;
    // handleCloseQuestionRetry waits in m_retryEventLoop.
    bool m_retryWaitRunning = false;
    // The newest loop and the replaced ones still ending; all are joined
    // before the object goes.
    std::shared_ptr<VoteCollectionRun> m_voteCollectionThread;
    std::vector<std::shared_ptr<VoteCollectionRun>> m_retiredVoteCollections;
    QMutex m_voteCollectionMutex;
    // Clear while a loop runs.
    std::atomic_bool m_stopVoteCollection{true};
    mutable QMutex m_voteTargetMutex;
    VoteTarget m_voteTarget;
    int m_votePassIntervalMs = VOTE_COLLECTION_PASS_INTERVAL_MS;
    int m_voteFetchTimeoutMs = VOTE_FETCH_TIMEOUT_MS;
    QString m_lastPartOfEndActivityApiUrl;
    QString m_lastPartOfEndQuestionApiUrl;
    // A start-up request whose time-out has fired: its late reply must not
    // continue the chain. Set by the time-out, cleared by each new request.
    bool m_startTimedOut = false;
    // This start has already been sent again after a refused token.
    bool m_startRetriedWithNewToken = false;

    int m_transferTimeoutMs = TRANSFER_TIMEOUT_MS;
    int m_resumeRestoreDelayMs = RESUME_RESTORE_DELAY_MS;
    int m_resumeStageRetryPauseMs = RESUME_STAGE_RETRY_PAUSE_MS;
    // Failed answers of the current resume stage since it last read one,
    // and the resume requests sent: a retry is for the send it followed.
    int m_resumeStageFailures = 0;
    quint64 m_resumeStageSends = 0;
    // Parent: the toolbar, which may go first.
    QPointer<QDialog> m_dlgResumeRetry;

    // Screenshot queues of the toolbar (not owned).
    clsScreenShotQueue *m_screenShotQueue = nullptr;
    clsScreenShotQueue *m_quizScreenShotQueue = nullptr;

    // ---- Poll question lifecycle (clsVellCourseSessionPoll.cpp).
    double m_pointsCorrectResponse = 0;
    double m_pointsAnyResponse = 0;
    std::unique_ptr<QNetworkRequest> m_questionCloseRequest;
    QPointer<QNetworkReply> m_questionCloseReply;
    QJsonObject m_questionCloseJsonBody;
    int m_questionCloseRetryCount = 0;
    // Counts the instructor's stops: a retry queued for a failed one must not
    // touch the next, which may already be on its way.
    quint64 m_questionStopCount = 0;
    quint64 m_quizStopCount = 0;
    // Queues `retry` for the stop counted in `stops` now.
    void queueRetryOfStop(const quint64 &stops, void (clsVellCourseSession::*retry)());
    // True, and logged, once the class has ended: a retry of what `what` names
    // can no longer be made, so none is offered.
    bool retryGoneWithClass(const char *where, const char *what) const;
    // Closes, as a Cancel would, the retries of the class's question still
    // offered as the class ends.
    void closeQuestionRetriesOfEndedClass();

    // ---- Tally requests (clsVellCourseSessionVotes.cpp).
    QPointer<QNetworkReply> m_getVotesReply;
    QPointer<QNetworkReply> m_getOneQuestionConfidenceReply;
    QMap<QString, ConfidenceRatings> m_confidenceRatingsByQuestion;
    QString m_lastAnswersQuestionId;
    AnswerBody m_lastAnswerBody;
    Answers m_lastAnswers;
    Answers m_lastAnswersSecond;
    bool m_answersRefreshRequested = false;

    // ---- Quiz members (clsVellCourseSessionQuiz.cpp).
    QJsonObject m_createQuizJsonBody;
    std::unique_ptr<QNetworkRequest> m_createQuizRequest;
    QPointer<QNetworkReply> m_createQuizReply;
    int m_createQuizRetryCount = 0;
    IntToStringMap m_quizQuestionMap;
    QMap<QString, int> m_quizQuestionNumbers;
    QJsonObject m_quizStopJsonBody;
    std::unique_ptr<QNetworkRequest> m_quizStopRequest;
    QPointer<QNetworkReply> m_quizStopReply;
    int m_quizStopRetryCount = 0;
    // Parent: the toolbar, which may go first.
    QPointer<QDialog> m_dlgStopQuizRetry;
    // The creation's retry while it is up (it lives only as long).
    QPointer<QDialog> m_dlgCreateQuizRetry;
    // ---- end of quiz members

    // ---- Sign-in members (clsVellCourseSessionPoll.cpp).
    // Parent: the toolbar, which may go first.
    QPointer<QDialog> m_dlgSignInEnded;
    // The current stop was refused for its token.
    bool m_stopRefusedForSignIn = false;
    bool m_questionEndHandedToClassEnd = false;
    // The token the notice last told of: a refused results fetch does not
    // raise it again, every pass, while the instructor has not signed in.
    QString m_signInEndedToldFor;
    quint64 m_tokenTakes = 0;
    // ---- end of sign-in members

    // ---- Class end requests (clsVellCourseSessionReplies.cpp).
public:
    // The requests of the last class end, still this session's: the caller
    // takes them over (and their deletion) and keeps them until the cloud has
    // taken them, since this session goes soon after its class. Null when
    // there are none or they were taken already.
    clsClassEndRequests *takeClassEnd();
    // Tests shorten the retry delays of the class ends made from now on, and
    // of late creations' ends.
    void setClassEndRetryDelays(int firstMs, int maxMs);
    // Tests shorten how long a timed-out creation is awaited and what it
    // made is tried to be ended, for the creations sent from now on.
    void setLateCreationWaitMs(int ms);
    // Creations still on their way or awaited late, and ends of this
    // session's not yet taken: the session is kept while there are any.
    int lateCreationsPending() const;

private:
    // A new set of class end requests, this session's until taken over.
    void newClassEnd();
    // Sends one request of the class end now, and again until it is taken;
    // without a class end under way (the poll activity ended on its own) it
    // starts one.
    void addClassEndRequest(clsClassEndRequests::Kind kind, const QByteArray &method, const QByteArray &body,
                            clsClassEndRequests::RequestBuilder build);
    void handleEndMeetingAnswer(bool taken, QNetworkReply::NetworkError error, const QByteArray &body);
    // An activity's end among the class end's requests.
    void addActivityEndToClassEnd(const QString &activityId);
    // The request that ends an activity, in the form the REST core uses.
    struct ActivityEnd
    {
        QByteArray method;
        QByteArray body;
        clsClassEndRequests::RequestBuilder build;
    };
    ActivityEnd activityEnd(const QString &activityId) const;
    // A quick-start quiz's creation that timed out is awaited for its late
    // answer: the quiz it made is then ended, unless it is the class's.
    void awaitLateQuizCreation();
    // A signed standardized POST of the body, built anew for each try.
    static clsClassEndRequests::RequestBuilder signedPostBuilder(const QUrl &url, const QByteArray &requestBody,
                                                                 const char *name);
    // The class end's end of the quiz activity the class left open.
    void endQuizActivityWithClass();
    // Once the class has ended, what a late answer says the cloud made (a
    // question, an activity) is ended with the class: true then, and the
    // caller starts nothing with it.
    bool endedWithClass(const QString &activityId, const QString &questionId);
    void addQuestionEndToClassEnd(const QString &questionId);
    void handQuestionEndToClassEnd();
    // Tells a resume decision waiting for the old meeting's end to go on.
    void continueResumeDecision();

    QPointer<clsClassEndRequests> m_classEnd;
    // The activities the class end ends, so that none is ended twice.
    QSet<QString> m_activitiesEndedWithClass;
    // The poll activities the class's workers made, in order.
    QStringList m_pollActivitiesMade;
    // The quiz activity the class made or started and has not seen ended.
    QString m_openQuizActivityId;
    // The resume decision waits for the first answer of the meeting end.
    bool m_resumeDecisionAwaitsEnd = false;
    int m_classEndRetryFirstMs = clsClassEndRequests::RETRY_DELAY_FIRST_MS;
    int m_classEndRetryMaxMs = clsClassEndRequests::RETRY_DELAY_MAX_MS;
    // The ends of quizzes a timed-out creation made after all.
    clsClassEndRequests m_lateQuizCreationEnds{QString(), QString()};
    int m_lateQuizCreationsAwaited = 0;
    int m_lateCreationWaitMs = LATE_QUIZ_CREATION_WAIT_MS;
    // Since when the session is kept past its clean-up for late answers.
    QElapsedTimer m_keptForLateAnswers;
};
