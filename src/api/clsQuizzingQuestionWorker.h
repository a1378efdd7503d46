#pragma once

#include <QJsonDocument>
#include <QNetworkReply>
#include <QString>

#include "api/clsPollingQuestionWorker.h"

class QNetworkRequest;

// Starts a quiz in the cloud for the class session, on the question executor
// thread (clsPollingQuestionThread::startWorker). A quick-start quiz (quiz type
// 0) has its questions created in one batch; a pre-authored quiz (quiz type 1)
// has its questions fetched first and then their results. The
// worker waits for the class session's connection first, offers every failed
// request for retry through the toolbar's retry dialog, and reports either
// on_quizStarted or WORKER_STATUS_FAILED.
//
// Inputs besides the base's: the quiz's activity id is given with
// setPollActivityId; the quiz values (type, id, name, number of questions,
// points, share flag) with their setters. The login access token is copied
// when the worker is constructed (on the GUI thread, where the main window
// writes it).
class clsQuizzingQuestionWorker : public clsPollingQuestionWorker
{
    Q_OBJECT

public:
    static constexpr int QUIZ_TYPE_QUICK_START = 0;
    static constexpr int QUIZ_TYPE_PRE_AUTHORED = 1;

    explicit clsQuizzingQuestionWorker(QObject *parent = nullptr);
    ~clsQuizzingQuestionWorker() override;

    // The quick-start batch body: the bare array of question objects in the
    // standardized form, {"questions": [{"question": ...}, ...]} otherwise.
    static QJsonDocument quickStartBatchJsonDoc(int numberOfQuestions, bool anonymous, const QString &activityId,
                                                bool standardized, const QString &started);
    // ":activityid:" of an endpoint template filled with the id, percent-encoded.
    static QString fillActivityPath(const QString &pathTemplate, const QString &activityId);

    // Dialog command of a failed quiz start.
    static QString startQuizFailedDialogCommand();

public slots:
    void handleRunTask() override;
    void handleWaitForConnection() override;
    void handleCreateQuestion() override;
    void handleCreateQuestionAttempt() override;
    void handleCreateQuestionRetry() override;
    void handleCreateQuestionCompleted() override;
    void handleCreateQuestionFailure(QNetworkReply::NetworkError networkError) override;
    void handleCreateQuestionTimedout() override;
    void handleWaitErrorCancelled() override;
    void handleWaitErrorHide() override;
    void handleClassSessionIdReceived(QString classSessionId) override;

    void handleStartQuiz();
    void handleStartPreAuthoredQuizStep1();
    void handleStartPreAuthoredQuizStep2();
    void handleStartQuizAttempt();
    void handleStartQuizRetry();
    void handleStartQuizCompleted();
    void handleStartPreAuthoredQuizStep1Completed();
    void handleStartPreAuthoredQuizStep2Completed();
    void handleStartQuizFailure(QNetworkReply::NetworkError networkError);

private:
    // The request in flight (or kept for a retry).
    enum class QuizStep { None, QuickStart, PreAuthoredStep1, PreAuthoredStep2 };

    bool stopped() const { return m_taskCancelled || m_taskFailed; }
    // Builds the GET of a pre-authored step into m_questionCreateRequest; false
    // (nothing built) while the REST core is not signed in.
    bool buildPreAuthoredRequest(const QString &pathTemplate);
    // Sends the GET of the current pre-authored step and arms its time-out.
    void sendPreAuthoredRequest();
    // The start of every completion: the reply's body parsed and logged.
    QJsonDocument readCompletedReply(const char *slotName);
    // An "error" object in the reply: logged; the attempt counts as failed.
    bool isErrorDocument(const QJsonDocument &doc, const char *slotName);
    // A failed attempt: counted, then the retry dialog.
    void countFailedAttempt();
    // The finished reply and its request are no longer needed.
    void releaseFinishedRequest();
    // A request that could not be built: nothing is sent, the task fails.
    void failUnbuiltRequest(const char *stepName);

    QuizStep m_quizStep = QuizStep::None;
};
