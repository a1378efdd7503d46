#pragma once

#include "util/BoundedNetworkAccessManager.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QNetworkReply;
class QNetworkRequest;
class clsQuestionGrade;
class clsQuestionResults;

// Uploads one grading change of a question to the activity service: decides
// which result requests the change needs, has the grade render their bodies,
// writes the result ids of the replies back into the question record and
// reports each successful reply to the grade. A failed request offers a retry
// dialog; Retry resubmits the whole change, Cancel reports the failure.
//
// Lives on the GUI thread. Not a child of its grade: a grade that goes away
// hands its uploads over with releaseWhenDone(), so the ones still in flight
// (or started by the grade's destructor) can finish.
class clsQuestionGradeSynchronizer : public QObject
{
    Q_OBJECT

public:
    // m_status values.
    static constexpr int SYNC_STATUS_NONE = 0;
    static constexpr int SYNC_STATUS_SUCCEEDED = 2;
    static constexpr int SYNC_STATUS_FAILED = 3;

    // Builds the retry dialog ("dlgErrorRetryOnTop") with the given parent. The
    // dialog implements IRetryDialog and emits on_clickedRetry() and
    // on_clickedCancel(), hiding itself first. Registered by the GUI layer,
    // since this layer cannot include the dialogs.
    using RetryDialogFactory = std::function<QDialog *(const char *dialogClass, QWidget *parent)>;
    static void setRetryDialogFactory(RetryDialogFactory factory);
    // Tells the instructor that the cloud refused a grading change for the
    // token it carried (401): the sign-in ended, which no retry with that
    // token mends. True when told; registered by the GUI layer.
    using SignInEndedTeller = std::function<bool()>;
    static void setSignInEndedTeller(SignInEndedTeller teller);

    // Transfer time-out of every grading request, in milliseconds (the REST
    // core's 30 s); a request that runs out fails like any other. Tests shorten
    // it; 0 or less restores the default.
    static void setTransferTimeoutMs(int ms);
    static int transferTimeoutMs();

    clsQuestionGradeSynchronizer(clsQuestionGrade *grade, int referenceIndex, clsQuestionResults *question,
                                 QStringList triggerAnswerList, QList<bool> isTriggerCorrectList, QString otherAnswer,
                                 bool isOtherCorrect, bool isOther, bool targetCorrect, bool isQuiz,
                                 bool isInstructorAnswerDeleteUsingDeleteButton);
    ~clsQuestionGradeSynchronizer() override;

    // Records the start time from the grade's pacing clock, connects the
    // reports to the grade and sends the change. Called once.
    void start();
    // Stops the reports to the grade (the grade's destructor).
    void stop();
    // The grade is going away: nothing more is reported to it or built with
    // it, and the synchronizer deletes itself once none of its requests is in
    // flight (at the next event-loop turn when none is). A failure after this
    // cannot be rebuilt, so it is logged and no dialog is offered.
    void releaseWhenDone();

    void submitNetworkRequest();
    void submitQuizNetworkRequest();
    void showRetryDialog();

    // True for the question types whose bodies carry the best-answer flag
    // (short answer, numeric, formula/symbol).
    static bool isQuestionTypeSupportBestFlag(int questionType);

    // start() has run.
    bool isStarted() const { return m_isStarted; }
    // Requests sent and not yet finished.
    int requestsInFlight() const { return m_requestsInFlight; }
    // The retry dialog, null without a dialog factory or once its parent
    // toolbar has gone.
    QDialog *retryDialog() const { return m_retryDialog.data(); }

signals:
    void on_syncStatus(int referenceIndex, clsQuestionGradeSynchronizer *gradeSyncObject);

public slots:
    void handleCompletion(QNetworkReply *networkReply);
    void handleRetryClikced();
    void handleRetryCancelClicked();
    void handleUpdateVotesAfterAnswerDelete();

public:
    // The question record as long as it lives; a reply that arrives after it
    // has gone writes nothing back.
    clsQuestionResults *question() const;

    BoundedNetworkAccessManager m_networkManager;
    clsQuestionGrade *m_grade = nullptr;
    clsQuestionResults *m_questionResults = nullptr;
    int m_referenceIndex = 0;
    QStringList m_triggerAnswerList;
    QList<bool> m_isTriggerCorrectList;
    QString m_otherAnswer;
    bool m_isOtherCorrect = false;
    bool m_isOther = false;
    bool m_isTargetCorrect = false;
    bool m_isQuiz = false;
    bool m_isInstructorAnswerDeleteUsingDeleteButton = false;
    int m_status = SYNC_STATUS_NONE;
    QByteArray m_payload;
    int m_serialNumber = 0;
    qint64 m_startedElapsedMs = 0;
    // Owned by the synchronizer, parented to the toolbar for its window
    // placement; the toolbar may delete it first, hence the guard.
    QPointer<QDialog> m_retryDialog;

    static int g_nextSerialNumber;

private:
    enum class Method { Post, Patch };

    void createRetryDialog();
    void submit(bool quiz);
    // Sends one request; path is a filled endpoint path. withBody false sends
    // no body (m_payload is kept but not sent).
    void sendRequest(Method method, const QString &path, bool withBody);
    void writeBackResultId(const QByteArray &body);
    void deleteIfReleasedAndIdle();

    QPointer<clsQuestionGrade> m_gradeGuard;
    QPointer<QObject> m_questionGuard;
    bool m_isStarted = false;
    bool m_released = false;
    int m_requestsInFlight = 0;
    QString m_lastContentType;
    QNetworkReply *m_lastReply = nullptr;
};
