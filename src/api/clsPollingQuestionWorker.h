#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaType>
#include <QNetworkReply>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <utility>

#include "api/clsQuestionV8.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsThreadHandOff.h"

class QNetworkAccessManager;
class QNetworkRequest;
class QTimer;
class clsVellConnectionManager;

// Creates one poll question in the cloud for the running class session: waits
// for the class session's connection, creates the poll activity when the
// class has none yet, then the question with the toolbar's screenshot. Runs
// on the question executor thread (clsPollingQuestionThread) and never
// blocks; failures are offered to the user through the toolbar's retry
// dialog. The quiz start worker derives from this class.
class clsPollingQuestionWorker : public QObject
{
    Q_OBJECT

public:
    static constexpr int ACTIVITY_POLL_CREATE_TIMEOUT_SECONDS = 30;
    static constexpr int QUESTION_CREATE_TIMEOUT_SECONDS = 40;
    static constexpr int MAX_WAIT_QUESTION_IMAGE_TIMES = 20;
    static constexpr int WAIT_QUESTION_IMAGE_MS = 15;
    // A PUT of the screenshot gets the same bound as the question creation.
    static constexpr int IMAGE_UPLOAD_TIMEOUT_SECONDS = 40;
    // Interval of the connection checks.
    static constexpr int WAIT_FOR_CONNECTION_INTERVAL_MS = 500;
    // After a cancel, what a creation whose answer was lost may have made is
    // looked up and ended this many times at most, this far apart, before
    // the instructor is told it may be left open.
    static constexpr int LOST_CREATION_END_ATTEMPTS = 5;
    static constexpr int LOST_CREATION_END_RETRY_MS = 2000;
    // A creation that timed out is kept this long for its late answer: what
    // it made then is ended, unless the task took it meanwhile, and its end
    // is tried again for as long (clsPollingQuestionThread).
    static constexpr int LATE_CREATION_WAIT_MS = 120000;
    static const QString NETWORK_INTERNAL_SERVER_ERROR;

    // The statuses a worker reports: the task ended without a question, and
    // the same end because the cloud refused the sign-in's token.
    static constexpr int WORKER_STATUS_FAILED = 3;
    static constexpr int WORKER_STATUS_SIGNED_OUT = 4;

    explicit clsPollingQuestionWorker(QObject *parent = nullptr);
    ~clsPollingQuestionWorker() override;

    // What another thread holds to reach this worker only while it lives:
    // the destructor closes it first, after any use under way has ended.
    class LifeGate
    {
    public:
        // Runs use with the worker, or with null once it has gone, under
        // the gate's lock; use must not wait for the worker's thread.
        void use(const std::function<void(clsPollingQuestionWorker *)> &use);

    private:
        friend class clsPollingQuestionWorker;
        std::mutex m_lock;
        clsPollingQuestionWorker *m_worker = nullptr;
    };
    // Any thread while the worker lives.
    std::shared_ptr<LifeGate> lifeGate() const { return m_lifeGate; }

    // Tests shorten the step time-outs and the connection check interval; set
    // before the worker is started.
    void setActivityPollCreateTimeoutMs(int ms);
    void setQuestionCreateTimeoutMs(int ms);
    void setImageUploadTimeoutMs(int ms);
    void setWaitForConnectionIntervalMs(int ms);
    void setLostCreationEndRetryMs(int ms);
    void setLateCreationWaitMs(int ms) { m_lateCreationWaitMs = ms; }
    // Any thread: late answers of timed-out creations still awaited. The
    // worker is kept until there are none.
    int lateCreationsAwaited() const { return m_lateCreationsAwaited.load(); }
    // Any thread: the task's class has ended. What its creation under way
    // makes is still read, but no dialog is offered: what would ask the
    // instructor ends the task as a cancel does.
    void setClassEnded() { m_classEnded.store(true); }
    // The request that ends what a late creation made (an activity or a
    // question), with the token of the moment it is built; null while not
    // signed in. GUI thread.
    static std::unique_ptr<QNetworkRequest> buildLateCreationEnd(clsVellConnectionManager *connectionManager,
                                                                 bool activity, const QString &id,
                                                                 const QByteArray &body);
    int waitForConnectionIntervalMs() const { return m_waitForConnectionIntervalMs; }

    // Saves the screenshot as "capture-<yyyyMMdd-HHmmss>-<nnn>.png" in the
    // current folder; only called while file logging is on.
    static bool dumpCapturedQuestionScreen(const clsUPixmap &pixmap, int questionNumber);

    // Hand-overs between the GUI thread and the executor thread, in each
    // direction, shown to the thread sanitizer (see clsThreadHandOff).
    static clsThreadHandOff &toExecutor();
    static clsThreadHandOff &fromExecutor();

signals:
    void on_taskCompleted(clsPollingQuestionWorker *selfReference);
    void on_questionCreated(clsPollingQuestionWorker *selfReference, clsQuestionV8 *question);
    void on_taskStatusChanged(clsPollingQuestionWorker *selfReference, int newStatus);
    void on_quizStarted(clsPollingQuestionWorker *selfReference);
    // A timed-out creation answered late with what it made, which the task
    // did not take: an activity (else a question) to end.
    void on_lateCreationMade(clsPollingQuestionWorker *selfReference, bool activity, QString id);
    // The task made the class's poll activity (its question may still fail):
    // the class ends it with its meeting.
    void on_pollActivityMade(clsPollingQuestionWorker *selfReference, QString activityId);
    // A look-up or an end of what a lost creation made was refused for the
    // token it carried: the sign-in ended. The task goes on looking, each
    // time with the sign-in of that moment.
    void on_refusedForToken(clsPollingQuestionWorker *selfReference, QString token);

public slots:
    // ---- Task parameters. Setters run on the GUI thread before the start.
    virtual QString getTaskId();
    virtual QString getQuestionId();
    virtual QString getClassSectionId();
    virtual void setClassSectionId(QString classSectionId);
    virtual QString getCourseId();
    virtual void setCourseId(QString courseId);
    virtual int getQuestionNumber();
    virtual void setQuestionNumber(int questionNumber);
    virtual int getQuestionType();
    virtual void setQuestionType(int questionType);
    virtual bool getCountdownEnabled();
    virtual void setCountdownEnabled(bool countdownEnabled);
    virtual int getCountdownSeconds();
    virtual void setCountdownSeconds(int countdownSeconds);
    virtual bool isQuizWorker();
    virtual int getQuizType();
    virtual void setQuizType(int quizType);
    virtual bool getAnonymous();
    virtual void setAnonymous(bool anonymous);
    virtual bool getConfidenceRating();
    virtual void setConfidenceRating(bool confidenceRating);
    virtual QString getImageId();
    virtual void setImageId(QString imageId);
    virtual clsScreenShotQueue *getScreenShotQueue();
    virtual void setScreenShotQueue(clsScreenShotQueue *screenShotQueue);
    virtual clsVellConnectionManager *getConnectionManager();
    virtual void setConnectionManager(clsVellConnectionManager *connectionManager);
    virtual QObject *getCourseSession();
    virtual void setCourseSession(QObject *courseSession);
    virtual bool isTaskSucceeded();
    // The class session's connection state (read only, never written here)
    // and the class section id it had when it handed the state over.
    virtual void setConnectionState(std::atomic_int *connectionState, QString classSectionId);
    virtual QString getPollActivityId();
    virtual void setPollActivityId(QString pollActivityId);
    virtual void setLatestActivityId(QString latestActivityId);
    virtual double getLastPointsCorrectResponse();
    virtual void setLastPointsCorrectResponse(double points);
    virtual double getLastPointsAnyResponse();
    virtual void setLastPointsAnyResponse(double points);
    virtual QString getQuizId();
    virtual void setQuizId(QString quizId);
    virtual int getNumberOfQuestions();
    virtual void setNumberOfQuestions(int numberOfQuestions);
    virtual QString getQuizName();
    virtual void setQuizName(QString quizName);
    virtual double getPointsForCorrectResp();
    virtual void setPointsForCorrectResp(double points);
    virtual double getPointsPerQuestion();
    virtual void setPointsPerQuestion(double points);
    virtual bool getShareResults();
    virtual void setShareResults(bool shareResults);
    virtual QJsonArray getAllQuestionsStarted();
    virtual QJsonArray getAllQuestionsResults();

    // ---- Task steps, all on the executor thread.
    virtual void handleRunTask();
    virtual void handleWaitForConnection();
    virtual void handleCreateActivityPoll();
    virtual void handleCreateActivityPollAttempt();
    virtual void handleCreateActivityPollRetry();
    virtual void handleCreateActivityPollCompleted();
    virtual void handleCreateActivityPollFailure(QNetworkReply::NetworkError networkError);
    virtual void handleCreateActivityPollTimedout();
    virtual void handleCreateQuestion();
    virtual void handleCreateQuestionAttempt();
    virtual void handleCreateQuestionRetry();
    virtual void handleCreateQuestionCompleted();
    virtual void handleCreateQuestionFailure(QNetworkReply::NetworkError networkError);
    virtual void handleCreateQuestionTimedout();
    virtual void handleUploadImage();
    virtual void handleUploadImageAttempt();
    virtual void handleUploadImageRetry();
    virtual void handleImageUploadCompleted();
    virtual void handleImageUploadFailure(QNetworkReply::NetworkError networkError);
    virtual void handleWaitErrorCancelled();
    virtual void handleWaitErrorHide();
    virtual void handleClassSessionIdReceived(QString classSessionId);
    virtual void handleImageUploadTimedout();

protected:
    // Every event the worker takes (queued calls, deferred deletion) follows
    // a hand-over from the thread that posted it.
    bool event(QEvent *event) override;
    // Dialog commands for the active toolbar's retry dialog: JSON text with
    // the members in the order given.
    static QString dialogCommand(std::initializer_list<std::pair<const char *, QString>> members);
    static QString hideDialogCommand();
    static QString waitTimeoutDialogCommand();
    static QString stillWaitingDialogCommand();
    static QString createFailedDialogCommand();
    static QString uploadFailedDialogCommand();
    // The instructor's notice that what a cancelled creation made may still
    // run in the cloud: Retry looks for it again, Cancel leaves it.
    static QString leftOpenDialogCommand();
    // Hands a command to the active toolbar; false when there is none. Then
    // it is logged and dropped, and a dialog that asks the user ends the
    // task as the user's cancel would.
    bool sendDialogCommand(const QString &command);

    // The connection state read atomically; 0 when none was given.
    int connectionState() const;
    // Screenshots waiting in the queue, read under the queue's lock.
    int queuedScreenShotCount() const;

    // Debug lines of the request's headers; credential headers are left out.
    static void logRequestHeaders(const QNetworkRequest *request);
    // A JSON body as it may be logged: without the base64 attachment and
    // without credentials.
    static QString bodyForLog(const QByteArray &body);

    // Detaches the creation reply from the step slots and, for a time-out,
    // aborts it so the server sees the request end before any retry.
    void releaseCreateReply(bool abort);
    void releaseImageUploadReply(bool abort);
    // Ends the task with WORKER_STATUS_FAILED (once).
    void failTask();
    // Ends the task with WORKER_STATUS_SIGNED_OUT when the reply was refused
    // for its token (401); false for any other reply.
    bool endTaskIfRefusedForToken(QNetworkReply *reply);

    // What follows the look-up of a question that a creation whose answer
    // went missing may have made in the cloud.
    enum class LostCreation {
        OfferRetry, // the create-failed dialog
        SendAgain,  // the user's retry: the creation once more
        EndFound,   // the user's cancel: the task ends
        ListBefore, // before the poll activity's creation: what the class holds
    };
    // Lists what the step in progress may have made: for the poll activity,
    // the class's sections with their active activities; for the question,
    // the poll activity's questions. What was made is taken (or, for a
    // cancel, ended) instead of made again.
    void lookUpCreatedQuestion(LostCreation next);
    void handleCreatedQuestionLookedUp(LostCreation next);
    // The question of this task in a list of the activity's questions; an
    // empty object when the list holds none.
    QJsonObject createdQuestionIn(const QJsonDocument &list) const;
    // The active poll activities of this class in a list of the course's
    // class sections that were not listed before this task's creation was
    // sent, in the list's order; empty when it holds none.
    QStringList createdActivitiesIn(const QJsonDocument &sections) const;
    // Keeps the class's poll activities listed before the creation is sent
    // and sends it; a failed listing is a failed step (nothing was sent).
    void noteActivitiesBefore(bool listed, const QJsonDocument &sections);
    // Ends what the cancelled task made after all, one after the other,
    // then the task.
    void endNextOrphan();
    // A look-up or an end after a cancel failed: looked up again after a
    // pause while attempts are left, else the instructor is told. One the
    // cloud refused for its token counts no attempt: the sign-in's end is
    // told instead, and the next look-up carries the sign-in of its moment.
    void lookAgainBeforeGivingUp(const QString &refusedToken = QString());
    // Runs the poll on the activity made: the question step follows.
    void takeCreatedActivity(const QString &activityId);
    // Reads a created question (the create reply or a listed one) into the
    // task's question and reports it; false without a question id.
    bool takeCreatedQuestion(QJsonObject object);
    // A timed-out creation's reply, kept for its late answer.
    void awaitLateCreation(QNetworkReply *reply, bool activityStep);
    void handleLateCreationAnswered(QNetworkReply *reply, bool activityStep);
    // A GET of the standardized activity service, signed and with the login
    // access token; null before the sign-in reached the secret key.
    QNetworkRequest *buildSignedGet(const QString &path) const;

    // One waiting check: the once-a-minute line, the wait dialog's show and
    // re-show, and the next check in one tick.
    void keepWaitingForConnection();
    // Fills the question from the task; false once the task has ended.
    bool beginCreateStep(bool activityStep);
    // The creation steps (activity, question) share the one prepared request
    // and reply; they differ in timer and slots.
    void sendCreateStep(QTimer *timer, void (clsPollingQuestionWorker::*completed)(),
                        void (clsPollingQuestionWorker::*failure)(QNetworkReply::NetworkError),
                        const QByteArray &method = QByteArrayLiteral("POST"));
    // Stops the timer and reads the reply of the step (false: none pending).
    bool readCreateReply(QTimer *timer, const char *function, const char *created, QJsonDocument &jsonDoc);
    // Counts a failed or timed-out step and queues its retry slot.
    void countCreateFailure(QTimer *timer, const QString &failure, bool abortReply,
                            void (clsPollingQuestionWorker::*retry)());
    // The create-failed dialog, unless the task has ended.
    void offerCreateRetry();
    // Takes the queued screenshot into m_imageUploadBody as JPEG; false while
    // it waits for a late one (`again` is rescheduled) or when the task failed.
    bool takeScreenShotJpeg(const char *function, void (clsPollingQuestionWorker::*again)());

    // A request built by the REST core; null while not signed in.
    QNetworkRequest *buildRawRequest(const QUrl &url, const QString &method, const QByteArray &body,
                                     const QString &contentType, const QString &token);
    // The login access token the main window last published (empty without
    // one); read at each request.
    static QString loginAccessToken();

    // ---- Task parameters.
    QString m_taskId;
    const std::shared_ptr<LifeGate> m_lifeGate = std::make_shared<LifeGate>();
    QString m_classSectionId;
    QString m_courseId;
    int m_questionNumber = 0;
    int m_questionType = 0;
    bool m_countdownEnabled = false;
    int m_countdownSeconds = 0;
    bool m_isQuizWorker = false;
    int m_quizType = 0;
    QString m_quizId;
    int m_numberOfQuestions = 1;
    QString m_quizName;
    double m_pointsForCorrectResp = 0;
    double m_pointsPerQuestion = 0;
    bool m_shareResults = false;
    QJsonArray m_allQuestionsStarted;
    QJsonArray m_allQuestionsResults;
    bool m_anonymous = false;
    bool m_confidenceRating = false;
    QString m_imageId;
    clsScreenShotQueue *m_screenShotQueue = nullptr; // not owned
    // The toolbar may delete its queue at any moment of the task: the
    // worker's thread reaches it only through its gate.
    std::shared_ptr<clsScreenShotQueue::Gate> m_screenShotGate;
    clsVellConnectionManager *m_connectionManager = nullptr; // not owned
    QObject *m_courseSession = nullptr;                      // not owned
    bool m_taskSucceeded = false;
    std::atomic_int *m_connectionState = nullptr; // not owned
    QString m_lateArrivedClassSectionId;
    QString m_pollActivityId;
    QString m_latestActivityId;
    double m_lastPointsCorrectResponse = 0;
    double m_lastPointsAnyResponse = 0;

    // ---- Working state.
    clsQuestionV8 m_question;
    QNetworkAccessManager *m_networkManager = nullptr;
    QNetworkRequest *m_questionCreateRequest = nullptr; // owned
    QNetworkRequest *m_imageUploadRequest = nullptr;    // owned
    QNetworkReply *m_createQuestionReply = nullptr;
    QNetworkReply *m_imageUploadReply = nullptr;
    QNetworkReply *m_lookupReply = nullptr;
    QByteArray m_questionJsonBody;
    QByteArray m_imageUploadBody;
    QByteArray m_quizJsonBody;
    QTimer *m_activityPollCreateTimer = nullptr;
    QTimer *m_questionCreateTimer = nullptr;
    QTimer *m_imageUploadTimer = nullptr;
    int m_createErrorCount = 0;
    int m_waitQuestionImageTimes = 0;
    int m_quizErrorCount = 0;
    int m_imageUploadErrorCount = 0;
    int m_waitForConnectionCount = 0;
    int m_waitDialogShownAt = 0;
    int m_waitDialogState = 0;
    // Set by the user's cancel and by every other end of the task: no check
    // or step runs afterwards.
    bool m_taskCancelled = false;
    bool m_taskFailed = false;
    // The creation step in progress is the poll activity (else the question);
    // a retry re-sends that step.
    bool m_activityPollStepActive = false;
    // A creation (activity or question) was sent: until its answer is read,
    // the cloud may hold what it made.
    bool m_createMayHaveActed = false;
    int m_waitForConnectionIntervalMs = WAIT_FOR_CONNECTION_INTERVAL_MS;
    int m_createRetryCount = 0;
    int m_uploadRetryCount = 0;
    // The class's poll activities listed before the poll activity's
    // creation was first sent: none of them is the one it made.
    QSet<QString> m_activitiesBefore;
    bool m_activitiesBeforeListed = false;
    // After a cancel: what the lost creation made, still to be ended (end
    // path, id), the look-ups left, and whether the instructor is being
    // told that it may stay open.
    QList<QPair<QString, QString>> m_orphans;
    int m_endAttemptsLeft = 0;
    int m_lostCreationEndRetryMs = LOST_CREATION_END_RETRY_MS;
    bool m_leftOpenNoticeShown = false;
    std::atomic_int m_lateCreationsAwaited{0};
    std::atomic_bool m_classEnded{false};
    int m_lateCreationWaitMs = LATE_CREATION_WAIT_MS;
};

Q_DECLARE_METATYPE(clsPollingQuestionWorker *)
