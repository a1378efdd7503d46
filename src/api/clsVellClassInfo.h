#pragma once

#include "api/clsVellCourseSettings.h"
#include "data/clsExcludedWordMap.h"

#include <QJsonDocument>
#include <QList>
#include <QNetworkReply>
#include <QObject>
#include <QSslError>
#include <QString>

#include <atomic>
#include <functional>

class QNetworkAccessManager;
class QThread;
class QTimer;
class clsEventLoop;
class clsVellConnectionManager;

// What the main window and the active toolbar need to know about the started
// course (user profile, course settings, meeting status, groups count,
// excluded words), and the host of the live channel: its thread, event
// routing, channel authorisation and reactions channel. One object per course
// start; nearly all live-channel state is class-wide, since there is one live
// channel per process.
class clsVellClassInfo : public QObject
{
    Q_OBJECT

public:
    explicit clsVellClassInfo(QObject *parent = nullptr);
    ~clsVellClassInfo() override;

    // ---- Class-wide state
    static clsVellClassInfo *g_singleton;
    static int NETWORK_TIMEOUT_SECONDS; // 30
    // Written on the GUI thread; the live-channel thread reads it to find
    // the active toolbar.
    static std::atomic<bool> isCourseTypeEventStatic;

    // Live-event names, in their order of definition.
    static const QString ANSWER_EVENT_NAME;
    static const QString SESSION_JOIN_EVENT_NAME;
    static const QString CLASS_SESSION_JOIN_EVENT_NAME;
    static const QString ATTENDANCE_SESSION_CHECK_IN_EVENT_NAME;
    static const QString ATTENDANCE_SESSION_END_EVENT_NAME;
    static const QString SESSION_LEAVE_EVENT_NAME;
    static const QString CLASS_SESSION_LEAVE_EVENT_NAME;
    static const QString SESSION_EVENT_NAME;
    static const QString ATTENDANCE_SESSION_GEOLOCATION_SUSPEND_CHANGED_EVENT_NAME;
    static const QString SUBMIT_QUIZ_EVENT_NAME;
    static const QString CONFIDENCE_EVENT_NAME;
    static const QString PARTICIPANT_JOINED_EVENT_NAME;
    static const QString REACTIONS_EVENT_NAME;
    static const QString ICM_SESSION_QUESTION_EVENT_NAME;
    static const QString ICM_SESSION_QUESTION_END_EVENT_NAME;
    static const QString ICM_SESSION_SLIDE_EVENT_NAME;
    static const QString ICM_SESSION_TOGGLE_RESULTS_EVENT_NAME;
    static const QString ICM_SESSION_END_INSTRUCTOR_EVENT_NAME;
    static const QString GROUP_ANSWER_EVENT_NAME;
    static const QString GROUPS_STATE_UPDATED_EVENT_NAME;
    static const QString MEETING_STARTED_EVENT_NAME;
    static const QString MEETING_ENDED_EVENT_NAME;
    static const QString REACTIONS_ON_EVENT_NAME;
    static const QString ATTENDANCE_STARTED_EVENT_NAME;
    static const QString ATTENDANCE_ENDED_EVENT_NAME;
    static const QString QUESTION_STARTED_EVENT_NAME;
    static const QString QUESTION_ENDED_EVENT_NAME;
    static const QString QUESTION_UPDATED_EVENT_NAME;
    static const QString QUESTION_GRADED_EVENT_NAME;
    static const QString QUIZ_STARTED_EVENT_NAME;
    static const QString QUIZ_ENDED_EVENT_NAME;
    static const QString SUBSCRIPTION_SUCCEEDED_EVENT_NAME;
    // Keys of the key-and-cluster reply.
    static const QString JSON_KEY_KEY;
    static const QString JSON_KEY_CLUSTER;

    // Event names bound on the course channel (16), on the instructor's own
    // channel (2) and on the reactions channel (2); refilled by every
    // construction.
    static QList<QString> m_pusherEventList;
    static QList<QString> m_nonSharedPusherEventList;
    static QList<QString> m_reactionsPusherEventList;

    // Live-channel thread state (shared between threads).
    static QThread *m_pusherThread;
    static clsEventLoop *m_pusherThreadEventLoop;
    static std::atomic<bool> m_isPusherThreadRun;
    static std::atomic<bool> m_stopPusherThread;
    static std::atomic<bool> m_isForceReconnect;
    static std::atomic<bool> m_isWaitingForWakePong;
    static std::atomic<qint64> m_wakePingSentAtMs;
    static std::atomic<qint64> m_lastPusherPongAtMs;
    static std::atomic<bool> m_isPusherClusterReceived;
    static std::atomic<bool> m_isSubscribeToReactionsChannel;
    static std::atomic<bool> m_isResumeClass;

    // Reactions channel.
    static const int MAX_REACTIONS_CHANNEL_AUTH_RETRY;      // 3
    static int m_reactionsChannelAuthRetryTimes;            // GUI thread only, where the authorisation is retried
    static bool m_pauseProcessingReactionsCountPusherEvent; // GUI thread only
    static QJsonDocument m_reactionsCountPusherData;        // GUI thread only

    // ---- Intervals (named constants; tests shorten them through the setters)
    static constexpr int CLUSTER_POLL_INTERVAL_MS = 500;
    static constexpr int CLUSTER_POLL_LIMIT = 41;
    static constexpr int RECONNECT_PAUSE_MS = 1000;
    static constexpr int WAKE_HEALTH_TIMEOUT_MS = 2000;
    static constexpr int REACTIONS_AUTH_RETRY_PAUSE_MS = 1000;
    // A channel the cloud would not set up (its key and cluster, an
    // authorisation or a subscription refused) is tried again after a pause
    // that doubles from the first to the longest; the instructor is told
    // once that many attempts in a row failed.
    static constexpr int SETUP_RETRY_FIRST_PAUSE_MS = 1000;
    static constexpr int SETUP_RETRY_LONGEST_PAUSE_MS = 30000;
    static constexpr int SETUP_FAILURES_BEFORE_NOTICE = 3;
    static void setClusterPollInterval(int ms);
    static void setReconnectPause(int ms);
    static void setWakeHealthTimeout(int ms);
    static void setReactionsAuthRetryPause(int ms);
    static void setSetupRetryPauses(int firstMs, int longestMs);
    // The class-info requests' time-out and the channel-authorisation wait
    // limit (both NETWORK_TIMEOUT_SECONDS by default).
    void setNetworkTimeout(int ms);
    static void setChannelAuthTimeout(int ms);

    // ---- Reactions (static, GUI thread)
    static void subscribeToReactionsPusherChannel(QString meetingId); // live-channel thread
    static void pauseReactionsCountEventProcessing();
    static void resumeReactionsCountEventProcessing();
    static void resetPausedReactionsState();

    // ---- Channel authorisation (live-channel thread; empty on failure)
    QString handlePusherChannelAuthRequest(QString socketId);
    QString handleNonSharedPusherChannelAuthRequest(QString socketId, QString nonSharedChannelName);
    // GUI thread: sends the request and returns; `done` gets the
    // authorisation (empty on failure) on the GUI thread, once, unless this
    // object goes first.
    void handleReactionsPusherChannelAuthRequest(QString socketId, QString reactionsChannelName,
                                                 std::function<void(const QString &)> done);

    // ---- Accessors
    const clsVellCourseSettings &courseSettings() const { return m_courseSettings; }
    const clsExcludedWordMap *excludedWordMap() const { return &m_excludedWordMap; }
    bool isExcludedWordsReceived() const { return m_isExcludedWordsReceived; }
    QString courseId() const;
    QString userId() const;
    int groupsCount() const { return m_groupsCount; }
    // The course's settings or the user profile were refused for the token
    // they carried (401): the sign-in has ended, nothing else failed.
    bool refusedForSignIn() const { return m_refusedForSignIn; }

    // The live-channel thread body (the connection loop).
    void launchPusherRun();

signals:
    void on_receivedUserProfile(QJsonDocument userProfile);
    void on_failedToReceiveUserProfile(QString additionalInfo);
    void on_receivedSettingsPriorClass(const clsVellCourseSettings &courseSettings);
    void on_receivedSettings(const clsVellCourseSettings &courseSettings);
    void on_failedToReceiveSettings(QString additionalInfo);
    void on_receivedClassSessionStatus(QJsonDocument classSessionStatus);
    void on_receivedPusherSocketId(QString socketId);
    void on_receivedPusherChannelAuth(QString pusherChannelAuth);
    void on_failedToReceiveClassStatus(QString additionalInfo);
    void on_failedToReceiveClassStatusDueToTimeout(QString additionalInfo);
    void on_failedToReceiveExcludeWords(QString additionalInfo);
    void on_receivedExcludedWords(const clsExcludedWordMap *excludedMap);
    void on_endPusherRun();
    // GUI thread: the live channel stayed down after repeated refusals
    // (true), or is set up again after refusals (false): what it announced
    // meanwhile was missed.
    void on_liveChannelDown(bool down);

public slots:
    bool handleRequestCourseConfigurations(QString courseId);
    bool handleRequestUserProfile(QString courseId, QString userId);
    bool handleRequestCourseStatus(QString courseId);
    void handleRequestGroupsCount(QString courseId);
    void handleGroupsStateUpdateToActive(QString courseId);
    void handleRequestExcludeList(QString activityId);
    bool handleRequestPusherCluster();
    void handleConnectPusher(bool isSubscribeToReactionsChannel, bool isResume, QString passedMeetingId);
    void restartPusherAfterWake();

private slots:
    void handleNetworkTimeout();
    void handleUserProfileComplete(QNetworkReply *reply);
    void handleClassInfoComplete(QNetworkReply *reply);
    void handleClassStatusComplete(QNetworkReply *reply);
    void handleClassGroupsCountComplete(QNetworkReply *reply);
    void handlePusherClusterComplete(QNetworkReply *reply);
    void handleExcludeWordsComplete(QNetworkReply *reply);
    void handleUserProfileResponse(QJsonDocument userProfileResponse);
    void handleCourseInfoResponse(QJsonDocument courseInfoResponse);
    void handleUserProfileFailure(QNetworkReply::NetworkError error);
    void handleConfigFailure(QNetworkReply::NetworkError error);
    void handleConnectPusher(QString accessToken);
    void handleEndPusherRun();
    void handleSocketDisconnectError();
    void handleWakePusherHealthCheckTimeout();
    void disconnectPusherClient();
    void handlePusherChannelSubscribe(QString auth);
    void handleEndPusherRunInPusherThread();
    void handlePusherChannelAuthComplete(QNetworkReply *reply);
    void handleNonSharedPusherChannelAuthComplete(QNetworkReply *reply);
    void handleNonSharedPusherChannelAuthSSLErrors(QNetworkReply *reply, QList<QSslError> errors);

private:
    // Stops the live channel and waits for its thread, keeping the GUI
    // thread's events flowing; the destructor's first step.
    static void stopLiveChannelFor(clsVellClassInfo *object);
    // The reactions handler's GUI-thread half.
    void handleReactionsEventOnGuiThread(const QString &eventName, const QJsonDocument &document);
    clsVellConnectionManager *connectionManager() const;
    // The request of a per-user or reactions channel's authorisation, logged;
    // false when it cannot be made (no socket id, no connection manager).
    bool buildUserChannelAuthRequest(const char *function, const QString &socketId, const QString &channelName,
                                     QNetworkRequest &request, QByteArray &body);
    // GUI thread: the reactions channel's authorisation with its bounded
    // retry, `retries` made so far; the outcome goes to the connection it was
    // asked for, on the live-channel thread.
    void authoriseReactionsChannel(quint64 connection, QString socketId, QString channelName, int retries);
    // m_accessToken = the main window's token, under the live channel's state
    // lock (its thread refreshes it too); returns the copy taken.
    QString refreshAccessToken();

    // ---- Members, in declaration order
    clsVellCourseSettings m_courseSettings;
    clsExcludedWordMap m_excludedWordMap;
    bool m_isExcludedWordsReceived = false;
    qint32 m_courseInfoApiVersion = 9;
    QString m_courseId; // written under the live channel's state lock
    QString m_userId;   // written under the live channel's state lock
    QString m_excludeListActivityId;
    QString m_accessToken;
    QString m_pusherChannelAuth;
    QString m_nonSharedPusherChannelAuth;
    qint32 m_groupsCount = 0;
    bool m_refusedForSignIn = false;
    QNetworkAccessManager *m_userProfileManager = nullptr;
    QNetworkAccessManager *m_classInfoManager = nullptr;
    QNetworkAccessManager *m_classStatusManager = nullptr;
    QNetworkAccessManager *m_groupsCountManager = nullptr;
    QNetworkAccessManager *m_pusherClusterManager = nullptr;
    QNetworkAccessManager *m_pusherChannelAuthManager = nullptr;          // live-channel thread
    QNetworkAccessManager *m_nonSharedPusherChannelAuthManager = nullptr; // live-channel thread
    QNetworkAccessManager *m_reactionsChannelAuthManager = nullptr;       // GUI thread, made on first use
    QNetworkAccessManager *m_excludeWordsManager = nullptr;
    qint32 m_timedRequestType = 0; // 0 none, 2 course status, 3 user profile
    QTimer *m_networkTimer = nullptr;
};
