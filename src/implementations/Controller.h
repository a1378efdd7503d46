#pragma once
// The one meeting point between the USB base station and the rest of the
// application: the registry of base interfaces, the gateway's callbacks,
// class sessions, polls and quizzes on the base with its display lines, and
// the instructor's remote keys and global key combinations turned into
// actions and signals.

#include "QuorixUSB/Interfaces/ErrResp.h"
#include "util/AnswerBody.h"
#include "util/IController.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstddef>
#include <string>

class ActionList;
class IQuorixGateway;
class IScreenshot;
class QuorixInterface;

class Controller : public QObject, public IController
{
    Q_OBJECT
    Q_PROPERTY(bool session READ session WRITE setSession)
    Q_PROPERTY(bool polling READ polling WRITE setPolling)

public:
    // The single instance; the static gateway callbacks reach the controller
    // through it. Written on the GUI thread, read on the gateway's threads.
    static std::atomic<Controller *> controllerObject;

    // Seconds given to a frequency check when a real base is registered.
    static constexpr unsigned int DEFAULT_SCAN_TIME = 3;
    // Poll-result packets the base sends twice are only worth a debug line.
    static constexpr const char *DUPLICATE_POLL_RESULT_MARKER = "QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_DUPLICATE";
    // The gateway reports the firmware it read from a base through the same
    // callback as its errors; that line is information, not a failure.
    static constexpr const char *FIRMWARE_LINE_PREFIX = "Quorix Firmware ";
    // The base counts quiz questions in two digits.
    static constexpr unsigned int MAX_QUIZ_QUESTIONS = 99;
    // Size of the buffers the gateway writes frequency and display texts into.
    static constexpr size_t GATEWAY_TEXT_BUFFER_SIZE = 128;

    explicit Controller(ActionList *actionList, QObject *parent = nullptr);
    ~Controller() override;
    Controller(const Controller &) = delete;
    Controller &operator=(const Controller &) = delete;

    // The gateway operations go through this object (not owned); the
    // forwarder to the API_ functions unless replaced.
    void setGateway(IQuorixGateway *gateway);

    bool session() const { return m_session; }
    void setSession(bool session) { m_session = session; }
    bool polling() const { return m_polling; }
    void setPolling(bool polling) { m_polling = polling; }

    // Registry.
    void addBaseInterface(QuorixInterface *base);
    void addRemoteBase(QuorixInterface *base);
    void addMockBase(QuorixInterface *base);
    // Forgets a registered base before its owner deletes it, and stops
    // hearing its events; a base not registered here is left alone.
    void removeBaseInterface(QuorixInterface *base);

    // Fan-out to every registered base, in ascending id order.
    void reInitiate();
    void closeBaseActivities();
    void closeSession();
    void sendInfoToBases(const QString &text, const int &line);
    void scanFrequencies(bool scan);
    void scanFrequencies(char letter1, char letter2, bool scan);
    void changeFrequencies(char letter1, char letter2, std::string text);

    // Queries and frequency operations.
    QString getBaseFirmwareVersionString();
    void updateFrequencySettings(char letter1, char letter2);
    void setFrequency(const QString &frequency);
    void getFrequency(QString &out);
    void checkFrequency(const QString &frequency);
    bool cleanupForCheckFrequency();
    bool isUSBBaseUsedByAnotherApplication();
    bool parseErrorResponse(QString response, const ErrResp &resp);
    // What the last parseErrorResponse found.
    int lastErrorCode() const { return m_lastErrorCode; }
    QString lastErrorDescription() const { return m_lastErrorDescription; }

    void openSession(ErrResp &resp);
    int getNewBaseQuestionNumber(const int &baseId);
    int getLastBaseQuestionNumber(const int &baseId) const;
    void setLastBaseQuestionNumber(const int &number, const int &baseId);

    void startVoteSession(IScreenshot *screenshot);
    void forceStopPolling();
    int getLastVoteSessionID() const;
    void sendScreenshot(IScreenshot *screenshot);

    // Gateway callbacks (registered by the constructor).
    static void handleErrorCallback(const char *text);
    static void handleInstructorCallback(int keyCode, QString keyName);
    static void handleFrequencyCheckCallback(int code);
    static void handleClickerMessageCallback(const char *text);
    static void handleUploadCredentialsCallback(int status);

    // Sessions, polls and quizzes on the base.
    void sessionStart(int sessionType, const QString &sessionId, const QString &sessionOther, const QString &frequency,
                      const QString &serverUrl, const QString &remoteId, const QString &clientType,
                      const QString &clientTag, const QString &remoteServiceUrl, const QString &accessToken, bool flag1,
                      bool flag2);
    void sessionStop();
    // The bearer token the clicker uploader sends from now on.
    void updateAccessToken(const QString &accessToken);
    // Where clicker votes the cloud cannot take are kept across a quit, and
    // whose votes they are (the signed-in instructor).
    void setHeldVotesFolder(const QString &folder, const QString &instructor);
    // Sends the clicker votes an earlier run or session of `instructor` left.
    void replayHeldVotes(const QString &serverUrl, const QString &remoteServiceUrl, const QString &clientType,
                         const QString &clientTag, const QString &instructor);
    int heldVoteCount();
    void classEnded(const QString &meetingId);
    void pollStart(const QString &courseId, const QString &meetingId, const QString &activityId,
                   const QString &attendanceId, const QString &questionId, unsigned int questionType,
                   const QString &sessionId, bool flag);
    void pollStop();
    // The class's attendance, learnt while a session runs.
    void attendanceKnown(const QString &attendanceId);
    // The class is asking the cloud for its attendance, or has the answer.
    void attendanceAsked(bool asked);
    void quizStart(int quizType, const QString &courseId, const QString &meetingId, const QString &activityId,
                   const QString &attendanceId, QMap<int, QString> quizQuestionMap, unsigned int questionType,
                   unsigned int numberOfQuestions, const QString &sessionId);
    void quizStop();
    void quizzingUpdateDisplay(int quizType);
    void setWelcomeMessage(const QString &message);
    void setDisplayMode(int mode);
    void setDisplay(const QString &line1, const QString &line2);
    void getDisplay(QString &out);

    // The base display while a poll runs.
    void feedVoteToPollingUpdateDisplay(int respondentCount, int questionType, const AnswerBody &answerBody,
                                        const QMap<QString, int> &answers, const QMap<QString, int> &answersSecond);
    void clearPollingUpdateDisplay(int questionType);
    void pollingUpdateDisplay(const QString &timeText);
    void pollingUpdateDisplay(int count, const QString &timeText, int questionType, const AnswerBody *answerBody,
                              const QMap<QString, int> &answers);

    // Instructor inputs.
    void instructorRemoteTriggerAction(int key, QString keyName);
    void instructorMobileTriggerAction(QString keyName);

    void triggerActionStartStopPolling(bool isTriggeredFromKeyboard);
    void triggerActionShowHideChart();
    void triggerActionNext();
    void triggerActionPrev();
    void triggerActionSelectNextCorrectAnswer();
    void triggerActionPresentationPrev();
    void triggerActionPresentationNext();
    void triggerActionRightArrow();
    void triggerActionLeftArrow();
    void triggerActionUpArrow();
    void triggerActionDownArrow();

    // Triggers the action at index of the table when it is enabled; logLine
    // is written then, "Action not available" otherwise.
    static void triggerActionIfEnabled(ActionList *actions, int index, const char *logLine);

    // 0 no base, 1 a base was found and is being opened, 2 a base is open.
    int m_baseConnectionState = 0;

signals:
    void oneBaseFound();
    void oneBaseConnected();
    void oneBaseDisconnected();
    void oneBaseFrequenciesFree();
    void oneBaseFrequenciesOccupied();
    void oneBaseFirmwareNotSupported();
    void remoteBaseFoundSignal();
    void remoteBaseConnectedSignal();
    void remoteBaseDisconnectedSignal();
    void remoteBaseFrequenciesFreeSignal();
    void remoteBaseFrequenciesOccupiedSignal();
    void remoteBaseFirmwareNotSupportedSignal();
    void checkBaseFirmwareAndNetworkPassed();
    void on_receivedStartSession();
    void on_receivedStopSession();
    void on_receivedStartPolling();
    void on_receivedStopPolling();
    void on_toggledStartStopPolling(bool polling, bool isTriggeredFromKeyboard);
    void on_toggledResultsChart();
    void on_selectedNextQuestionType();
    void on_selectedPreviousQuestionType();
    void on_selectedNextQuestionOnResultsChart();
    void on_selectedPreviousQuestionOnResultsChart();
    void on_highlightNextReponseOnResultsChart();
    void on_highlightPreviousReponseOnResultsChart();
    void on_selectNextCorrectAnswer();
    void on_selectedExpandToolbar();
    void on_selectedCollapseToolbar();
    void on_toggleToolbarExpandedState();
    // The cloud refused the clicker uploader's credentials (the HTTP status),
    // or, with 0, took its votes again.
    void uploadCredentialsChanged(int status);

public slots:
    void openConnections() override;
    void stopVoteSession();
    void remoteBaseFirmwareNotSupported();
    void passBaseFirmwareAndNetworkChecking();
    void selectNextQuestionType();
    void selectPreviousQuestionType();
    void selectNextQuestionOnResultsChart();
    void selectPreviousQuestionOnResultsChart();
    void highlightNextResponseOnResultsChart();
    void highlightPreviousResponseOnResultsChart();
    void selectNextCorrectAnswer();
    void selectExpandToolbar();
    void selectCollapseToolbar();
    void toggleToolbarExpandedState();

private slots:
    void remoteBaseFound();
    void remoteBaseConnected();
    void remoteBaseDisconnected();
    void remoteBaseFrequenciesFree();
    void remoteBaseFrequenciesOccupied();
    void asyncFinish();
    void globalKeyYReceived();
    void globalKeyBReceived();
    void globalKeyCReceived();
    void globalKeyDReceived();
    void globalKeyEReceived();
    void globalKeyKReceived();
    void globalKeyLReceived();
    void globalKeyNReceived();
    void globalKeyOpenSquareBraceReceived();

private:
    void registerGatewayCallbacks();
    void connectGlobalKeyTracker();
    void frequencyCheckResult(int code);
    unsigned int scanTimeForBases() const;
    void rotateAnswerFor(const QMap<QString, int> &answers, QString &answer, int &votes);

    ActionList *m_actionList = nullptr;
    IQuorixGateway *m_gateway = nullptr;

    bool m_session = false;
    bool m_polling = false;

    QMap<int, QuorixInterface *> m_bases;
    QMap<int, QuorixInterface *> m_remoteBases;
    QMap<int, QuorixInterface *> m_mockBases;
    int m_lastBaseId = -1;

    unsigned int m_scanTime = DEFAULT_SCAN_TIME;
    char m_frequencyLetter1 = 'A';
    char m_frequencyLetter2 = 'A';
    int m_lastErrorCode = 0;
    QString m_lastErrorDescription;
    QMap<int, int> m_lastBaseQuestionNumbers;

    // The running class session, poll or quiz.
    bool m_sessionStarted = false;
    int m_sessionType = 0;
    QString m_sessionId;
    QString m_sessionOther;
    QString m_frequency;
    QString m_serverUrl;
    QString m_remoteId;
    QString m_clientType;
    QString m_clientTag;
    QString m_remoteServiceUrl;
    QString m_accessToken; // never logged
    QString m_courseId;
    QString m_meetingId;
    QString m_activityId;
    QString m_attendanceId;
    QString m_questionId;
    int m_questionType = 0;

    // What the base display shows.
    int m_respondentCount = 0;
    QString m_timeText;
    int m_displayQuestionType = 0;
    QMap<QString, int> m_answers;
    int m_answerRotationIndex = 0;
    int m_answerRotationCount = 0;
};
