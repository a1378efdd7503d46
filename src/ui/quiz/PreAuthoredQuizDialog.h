#pragma once
// The window in which the instructor, during a class, starts one of the
// course's pre-authored quizzes or goes on to a quick-start quiz. It hosts the
// QML selection screen, lists the course's quizzes from the activity service
// and starts the chosen one in the running meeting.

#include "ui/quiz/FixedSizeRoundTrip.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QQuickWidget>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

class IMainToolbarWindow;
class IQuickStartQuizFactory;
class IQuickStartQuizWindow;
class QCloseEvent;
class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;
class QResizeEvent;
class TableModel;
class dlgErrorRetryNetworkRequest;

// One pre-authored quiz of the course, as the list reply gives it.
struct PreAuthoredQuiz
{
    QString name;
    QString activityId;
    int totalQuestions = 0;
    double totalPerformancePoints = 0.0;
};

class PreAuthoredQuizDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int API_RESPONSE_TIMEOUT_SECONDS = 30;
    static const QString TEXT_RETRIEVE_PRE_CREATED_QUIZ_LIST_ERROR_TITLE;
    static const QString TEXT_RETRIEVE_PRE_CREATED_QUIZ_LIST_ERROR_CONTEXT;
    static const QString TEXT_RETRIEVE_PRE_CREATED_QUIZ_LIST_ERROR_DETAILS;
    static const QString TEXT_START_PRE_CREATED_QUIZ_ERROR_TITLE;
    static const QString TEXT_START_PRE_CREATED_QUIZ_ERROR_CONTEXT;
    static const QString TEXT_START_PRE_CREATED_QUIZ_ERROR_DETAILS;
    static const QString QML_SOURCE;

    // Kinds of the last request sent.
    enum PendingRequest { REQUEST_NONE = 0, REQUEST_QUIZ_LIST = 1, REQUEST_START_QUIZ = 2 };

    // Builds the dialog hidden. The factory makes the quick-start quiz
    // windows (the dialog owns what it makes); without one the dialog uses
    // QuickStartQuizFactory.
    explicit PreAuthoredQuizDialog(IMainToolbarWindow *toolbar, IQuickStartQuizFactory *quickStartFactory = nullptr);
    ~PreAuthoredQuizDialog() override;

    // Starts quiz set-up for the course.
    void display(QString courseId);
    // The number of questions entered in the quick-start quiz dialog; 0 without one.
    int getNumberOfQuestionsFromQmlQuickStartQuiz();

    // Operations of the selection screen.
    Q_INVOKABLE void handleCancelClicked();
    Q_INVOKABLE void handleNextClicked();
    Q_INVOKABLE void handleStartQuizClicked(int quizNum);
    Q_INVOKABLE bool getWasLastInteractionKeyboard();
    Q_INVOKABLE bool getGlobalAccessibility();

    // The toolbar reads the quick-start entries through this window.
    IQuickStartQuizWindow *quickStartQuizDialog() const { return m_quickStartQuizDialog; }
    IQuickStartQuizWindow *qmlQuickStartQuizSetup() const { return m_qmlQuickStartQuizSetup; }

    TableModel *tableModel() const { return m_tableModel; }
    QQuickWidget *quickWidget() const { return m_quickWidget; }
    dlgErrorRetryNetworkRequest *retryDialog() const { return m_dlgErrorRetryNetworkRequest; }
    const QList<PreAuthoredQuiz> &quizzes() const { return m_quizzes; }
    int pendingRequest() const { return m_pendingRequest; }
    QString courseId() const { return m_courseId; }
    QString activityId() const { return m_activityId; }
    int quizIndex() const { return m_quizIndex; }
    bool isApiResponseTimerActive() const { return m_apiResponseTimer.isActive(); }
    // Shortens the wait for a reply (tests).
    void setApiResponseTimeout(int ms) { m_apiResponseTimer.setInterval(ms); }

    // The screen's quiz row for a quiz at the 0-based position: number, name,
    // question-count text and points text.
    static QStringList quizRow(int position, const PreAuthoredQuiz &quiz);
    // The quizzes of a list reply document, in reply order; none when it is not an array.
    static QList<PreAuthoredQuiz> parseQuizList(const QJsonDocument &doc);

signals:
    void on_CancelClicked();
    void setQuickStartQuizDefault();
    void globalAccessibilityChanged();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void handleQuickWidgetStatusChanged(QQuickWidget::Status status);
    void handleMoveToCenter();
    void handleCoursePreAuthoredQuizRequestComplete(QNetworkReply *reply);
    void handleShowQuizSelectionWindow();
    void handleShowQuickStartQuizWindow();
    void handleApiResponseTimedout();
    void handleRetrieveQuizListRetry();
    void handleStartPreAuthoredQuizRetry();
    void handleDlgErrorRetryCancelClicked();
    void handleDlgErrorRetryRetryClicked();
    void handleQuickStartCancelClicked();
    void handleDialogRejected();
    void handleWorkspaceActiveSpaceDidChange();

private:
    bool sendRequestToGetCoursePreAuthoredQuizList(const QString &courseId);
    bool sendRequestToStartPreAuthoredQuiz(int quizIndex);
    // Whether the main window has its connection manager (logged when not).
    static bool hasConnectionManager();
    // Sends to the activity service with the instructor's bearer token and
    // starts the reply wait; a body goes as JSON.
    void sendActivityServiceRequest(const QString &path, const QByteArray &method, const QByteArray &body,
                                    const char *traceName);
    void ensureQuickStartObjects();
    void connectQuickStartWindow(IQuickStartQuizWindow *window);
    // Opening the quick-start window: place and display it.
    void placeAndDisplayQuickStartQuizDialog();
    void showRetryDialog(const QString &title, const QString &context, const QString &details);
    void hideToolbarWindow();
    static void traceRequestHeaders(const QNetworkRequest &request);
    // Aborts the request waited for, if any: its answer, however late, acts
    // on nothing.
    void giveUpCurrentReply();

    std::unique_ptr<IQuickStartQuizFactory> m_defaultQuickStartFactory;
    IQuickStartQuizFactory *m_quickStartFactory = nullptr;
    IQuickStartQuizWindow *m_qmlQuickStartQuizSetup = nullptr;
    IQuickStartQuizWindow *m_quickStartQuizDialog = nullptr;
    QPointer<QWidget> m_qmlQuickStartQuizSetupWindow;
    QPointer<QWidget> m_quickStartQuizDialogWindow;
    IMainToolbarWindow *m_toolbar = nullptr;
    TableModel *m_tableModel = nullptr;
    QVBoxLayout m_layout;
    QQuickWidget *m_quickWidget = nullptr;
    int m_pendingRequest = REQUEST_NONE;
    QString m_activityId;
    QNetworkAccessManager *m_networkManager = nullptr;
    // The one request whose answer acts; any other finished reply is one
    // given up (timed out or superseded).
    QPointer<QNetworkReply> m_currentReply;
    QTimer m_apiResponseTimer;
    QList<PreAuthoredQuiz> m_quizzes;
    dlgErrorRetryNetworkRequest *m_dlgErrorRetryNetworkRequest = nullptr;
    QString m_courseId;
    int m_quizIndex = -1;
    FixedSizeRoundTrip m_sizeRoundTrip;
};
