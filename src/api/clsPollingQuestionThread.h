#pragma once

#include <QJsonArray>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QPointer>
#include <QStringList>
#include <QThread>

#include "api/clsClassEndRequests.h"
// Complete types: receivers connect to the signals, which carry both.
#include "api/clsPollingQuestionWorker.h"
#include "api/clsQuestionV8.h"

// Owns the executor thread on which the question workers of one class session
// run, and relays the workers' signals to the GUI-side receivers. What a
// timed-out creation made after all is ended from here, tried again until the
// cloud takes it or the late-creation horizon passes. Lives on the GUI thread;
// every slot runs there.
class clsPollingQuestionThread : public QObject
{
    Q_OBJECT

public:
    // How often a finished worker that still awaits a late answer is
    // looked at again before its deletion.
    static constexpr int LATE_ANSWER_CHECK_MS = 500;

    explicit clsPollingQuestionThread(QObject *parent = nullptr);
    ~clsPollingQuestionThread() override;

    // Workers started here and not yet deleted.
    int workerCount();
    // Workers not yet deleted (a task under way, or a late answer awaited)
    // and ends of late creations the cloud has not taken yet.
    int pendingCount();
    // Let go by its class session, whose class ended: deleted once nothing
    // is pending (a creation under way may still answer, a late creation's
    // end is tried); its workers offer the instructor nothing from now on.
    void retireWhenSettled();
    // Tests shorten how long a late creation's end is tried again.
    void setLateCreationEndGiveUpMs(int ms) { m_lateCreationEnds.setGiveUpAfter(ms); }
    void setLateCreationEndRetryDelays(int firstMs, int maxMs) { m_lateCreationEnds.setRetryDelays(firstMs, maxMs); }
    // A sign-in is here again (a new one, or the same one the cloud takes
    // again): the ends of late creations not taken yet go now.
    void retryLateCreationEnds() { m_lateCreationEnds.retryNow(); }

signals:
    void on_taskCompleted(clsPollingQuestionWorker *workObject);
    void on_taskStatus(clsPollingQuestionWorker *workObject, int newStatus);
    void on_questionCreated(clsQuestionV8 *question, QString imageId);
    void on_classSessionIdReceived(QString classSessionId);
    void on_quizStarted(int quizType, QString quizId, int questionType, QString quizName, int numberOfQuestions,
                        double pointsPerQuestoin, double pointsForCorrectResp, bool isShareResults,
                        QJsonArray allQuestionsStarted, QJsonArray allQuestionsResults, bool isResumed);
    // A worker made the class's poll activity.
    void on_pollActivityMade(QString activityId);
    // A request of a worker, or a late creation's end, was refused for the
    // token it carried.
    void on_refusedForToken(QString token);

public slots:
    void startWorker(clsPollingQuestionWorker *workObject);
    void handleClassSessionIdReceived(QString classSessionId);

private slots:
    void handleTaskCompleted(clsPollingQuestionWorker *workObject);
    void handleTaskStatusChanged(clsPollingQuestionWorker *workObject, int newStatus);
    void handleQuestionCreated(clsPollingQuestionWorker *workObject, clsQuestionV8 *question);
    void handleQuizStarted(clsPollingQuestionWorker *workObject);
    void handleLateCreationMade(clsPollingQuestionWorker *workObject, bool activity, QString id);
    void handlePollActivityMade(clsPollingQuestionWorker *workObject, QString activityId);
    void handleRefusedForToken(clsPollingQuestionWorker *workObject, QString token);
    void handleDeferredCleanup();

protected:
    // Relayed worker signals arrive as events: each follows a hand-over from
    // the executor thread.
    bool event(QEvent *event) override;

private:
    // The executor thread; its end is handed over to the thread that waits.
    class ExecutorThread : public QThread
    {
    protected:
        void run() override;
    };

    // Whether the worker was started here and has not been deleted.
    bool isRegistered(clsPollingQuestionWorker *workObject);
    // Lists the worker for deletion and schedules one cleanup, which runs
    // after the relay of the worker's final signal has returned.
    void addDeletionCandidate(clsPollingQuestionWorker *workObject);

    ExecutorThread m_executorThread;
    QMap<QString, clsPollingQuestionWorker *> m_workers;
    QStringList m_deletionCandidates;
    QMutex m_mutex;
    // The REST core the workers build their requests with (the
    // application's, which outlives this object).
    QPointer<clsVellConnectionManager> m_connectionManager;
    clsClassEndRequests m_lateCreationEnds{QString(), QString()};
    bool m_retiring = false;
};
