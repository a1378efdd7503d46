#pragma once

#include "api/clsVellEndpointTable.h"
#include "api/clsVellLogScrubber.h"
#include "config/clsVellServerEnvironment.h"

#include <QByteArray>
#include <QDateTime>
#include <QEventLoop>
#include <QJsonDocument>
#include <QList>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QSslError>
#include <QStack>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>

class AppSettings;
class QuorixVariables;

// What the last update check read from the update service's reply.
struct UpdateInfo
{
    QString directDownloadURL;
    QString downloadURL;
    QString notesURL;
    QString version;
    QString releasedDate;
    QString supportState;
    QString updateCheckType;
    QString messageCaption;
    QString messageDesc;
};

// The REST core. Its server environments, host settings and URL builders are
// static: every cloud client turns an endpoint path into an absolute URL here
// without an instance. The selection and the configured URLs of the local
// environment are inherited from clsVellServerEnvironment, the endpoint table
// from clsVellEndpointTable and the log scrubbing from clsVellLogScrubber, so
// every caller names them as clsVellConnectionManager members.
//
// The URL operations only read static data and build new values, so they may
// be called from any thread.
class clsVellConnectionManager : public QObject,
                                 public clsVellServerEnvironment,
                                 public clsVellEndpointTable,
                                 public clsVellLogScrubber
{
    Q_OBJECT

public:
    // Host settings: absolute https URLs without a trailing slash, one per
    // service family and environment. The _DEPRECATED members are the
    // pre-account-revamp hosts of QA, development and beta.
    static const QString API_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED;
    static const QString API_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED;
    static const QString API_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED;
    static const QString API_SCHEME_AUTHORITY_PREFIX_DEV;
    static const QString API_SCHEME_AUTHORITY_PREFIX_QA;
    static const QString API_SCHEME_AUTHORITY_PREFIX_BETA;
    static const QString API_SCHEME_AUTHORITY_PREFIX_PROD;

    static const QString APIGATEWAY_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED;
    static const QString APIGATEWAY_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED;
    static const QString APIGATEWAY_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED;
    static const QString APIGATEWAY_SCHEME_AUTHORITY_PREFIX_DEV;
    static const QString APIGATEWAY_SCHEME_AUTHORITY_PREFIX_QA;
    static const QString APIGATEWAY_SCHEME_AUTHORITY_PREFIX_BETA;
    static const QString APIGATEWAY_SCHEME_AUTHORITY_PREFIX_PROD;

    static const QString API_WSS_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED;
    static const QString API_WSS_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED;
    static const QString API_WSS_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED;
    static const QString API_WSS_SCHEME_AUTHORITY_PREFIX_DEV;
    static const QString API_WSS_SCHEME_AUTHORITY_PREFIX_QA;
    static const QString API_WSS_SCHEME_AUTHORITY_PREFIX_BETA;
    static const QString API_WSS_SCHEME_AUTHORITY_PREFIX_PROD;

    static const QString STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED;
    static const QString STDZN_API_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED;
    static const QString STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED;
    static const QString STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV;
    static const QString STDZN_API_SCHEME_AUTHORITY_PREFIX_QA;
    static const QString STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA;
    static const QString STDZN_API_SCHEME_AUTHORITY_PREFIX_PROD;

    static const QString STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED;
    static const QString STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED;
    static const QString STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED;
    static const QString STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_DEV;
    static const QString STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_QA;
    static const QString STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_BETA;
    static const QString STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_PROD;

    static const QString STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED;
    static const QString STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED;
    static const QString STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED;
    static const QString STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_DEV;
    static const QString STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_QA;
    static const QString STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_BETA;
    static const QString STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_PROD;

    static const QString API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED;
    static const QString API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED;
    static const QString API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED;
    static const QString API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_DEV;
    static const QString API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_QA;
    static const QString API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_BETA;
    static const QString API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_PROD;

    static const QString WORDCLOUD_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED;
    static const QString WORDCLOUD_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED;
    static const QString WORDCLOUD_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED;
    static const QString WORDCLOUD_SCHEME_AUTHORITY_PREFIX_DEV;
    static const QString WORDCLOUD_SCHEME_AUTHORITY_PREFIX_QA;
    static const QString WORDCLOUD_SCHEME_AUTHORITY_PREFIX_BETA;
    static const QString WORDCLOUD_SCHEME_AUTHORITY_PREFIX_PROD;

    static const QString EVENT_AMPLITUDE_PREFIX_DEV_DEPRECATED;
    static const QString EVENT_AMPLITUDE_PREFIX_QA_DEPRECATED;
    static const QString EVENT_AMPLITUDE_PREFIX_BETA_DEPRECATED;
    static const QString EVENT_AMPLITUDE_PREFIX_DEV;
    static const QString EVENT_AMPLITUDE_PREFIX_QA;
    static const QString EVENT_AMPLITUDE_PREFIX_BETA;
    static const QString EVENT_AMPLITUDE_PREFIX_PROD;

    // Event-log analytics: production, and every other hosted environment.
    static const QString EVENT_LOG_PREFIX_DEV;
    static const QString EVENT_LOG_PREFIX_PROD;

    // Authorities (scheme, host and for gateways a leading path) of the
    // environment `index`; 0 takes the configured URL of the local environment.
    static QString VellAPIAuthorityPrefix(int index, bool webSocket, bool gateway);
    static QString VellAPIRealAuthorityPrefix(int index, bool webSocket, bool gateway);
    static QString StdznVellAPIAuthorityPrefix(int index, bool webSocket, bool gateway);
    static QString StdznVellAPIRealAuthorityPrefix(int index, bool webSocket, bool gateway);
    static QString ActivityServiceAPIAuthorityPrefix(int index, bool webSocket, bool unused);
    static QString StdznActivityServiceAPIAuthorityPrefix(int index, bool webSocket, bool unused, bool standardized);
    static QString StdznCourseServiceAPIAuthorityPrefix(int index, bool webSocket, bool unused);
    static QString StdznRemoteServiceAPIAuthorityPrefix(int index, bool webSocket, bool unused);
    static QString StdznMeetingServiceAPIAuthorityPrefix(int index, bool webSocket, bool unused);
    static QString VellAPIWSSAuthorityPrefix(int index);
    static QString StdznAPIWSSAuthorityPrefix(int index);
    static QString VellWordcloudAuthorityPrefix(int index);
    static QString VellEventLogAuthorityPrefix(int index);
    static QString VellEventAmplitudeAuthorityPrefix(int index);

    // "http:" becomes "ws:" and "https:" becomes "wss:" (case-sensitive) when
    // webSocket is set; otherwise the text is returned unchanged.
    static QString transformForWebSocket(const QString &authority, bool webSocket);

    // The authority of the current BRANCH_SELECTION followed by `path`, an
    // endpoint template whose placeholders the caller has already filled in.
    static QUrl VellAPIUrl(const QString &path, bool webSocket, bool gateway);
    static QUrl StdznVellAPIUrl(const QString &path, bool webSocket, bool gateway);
    static QUrl ActivityServiceAPIUrl(const QString &path, bool webSocket, bool unused);
    static QUrl StdznActivityServiceAPIUrl(const QString &path, bool webSocket, bool unused, bool standardized);
    static QUrl CourseServiceAPIUrl(const QString &path, bool webSocket, bool unused);
    static QUrl RemoteServiceAPIUrl(const QString &path, bool webSocket, bool unused);
    static QUrl MeetingServiceAPIUrl(const QString &path, bool webSocket, bool unused);
    static QUrl VellAPIWSSUrl(const QString &path);
    static QUrl StdznAPIWSSUrl(const QString &path);

    // ---- REST core, login-token state machine, headers ----
    // Login states; stateStr() names them.
    static constexpr int STATE_ERROR = -1;
    static constexpr int STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN = 0;
    static constexpr int STATE_LOGIN_TOKEN_RECEIVED = 1;
    static constexpr int STATE_USERID_RECEIVED = 2;
    static constexpr int STATE_ATTEMPT_AUTOLOGIN = 3;
    static constexpr int STATE_AUTOLOGIN_REPLY_RECEIVED = 4;
    static constexpr int STATE_SECRET_KEY_RECEIVED = 5;
    static constexpr int STATE_ATTEMPT_USER_PROFILE = 6;
    static constexpr int STATE_RECEIVED_USER_PROFILE = 7;
    static constexpr int STATE_AUTHENTICATED = 8;
    static constexpr int STATE_HSM_BASE = 100;

    // The wall clock that dates signed requests (UTC).
    using Clock = std::function<QDateTime()>;

    // One instance, created by the main window with no parent.
    explicit clsVellConnectionManager(QuorixVariables *variables, QObject *parent = nullptr);
    ~clsVellConnectionManager() override;

    // The login state; the main window reads it to decide on a reset.
    int state() const { return m_state.load(); }
    QList<int> stateStack() const { return m_stateStack; }
    QString userId() const;
    QUrl postAuthRequestUrl() const { return m_postAuthRequestUrl; }

    // Transfer time-out of cloud requests: those this object sends itself
    // (login exchange and asynchronous requests) and those the windows send
    // with its headers (results, question list, quiz set-up). A stalled
    // request then fails like any other network error into its sender's
    // failure path.
    void setRequestTimeout(int ms) { m_requestTimeoutMs = ms; }
    int requestTimeout() const { return m_requestTimeoutMs; }
    // Replaces the clock of the "Date" header and the signature; set before
    // requests are built, never while other threads build headers.
    void setClock(Clock clock);

    void setPostAuthAsyncRequest(QUrl url, QString method);
    int runState();
    void changeState(int state);
    static QString stateStr(int state);

    // Parses `data`; on success replaces the held document (created when absent).
    static bool replaceJsonDocument(QJsonDocument *&document, const QByteArray &data);

    // "Tue, 05 Mar 2024 14:03:09 GMT", the current time in UTC.
    QString jsToUTCString() const;

public slots:
    bool asyncWebRequest(QUrl url, QString requestMethod = QStringLiteral("GET"));
    // A request with the cloud headers, for the caller to send; null while
    // not signed in. The caller owns it.
    QNetworkRequest *handleRawRequest(QUrl url, QString requestMethod, QByteArray requestBody, bool withAuth,
                                      QString contentType, QString token = QString());
    QString getSoftwareVersion() const;

    void onLoginTokenChanged(QString loginToken);
    void onResetLoginToken(QString loginToken);
    int advanceToAuthState(QString pUserId, QString pSecretKey, QUrl pPostCompletionRequest = QUrl(),
                           QString pRequestMethod = QString());
    void resetAuthStateToLoggedOut();

    void addVellHeadersTo(QNetworkRequest *pVarNetRequestPtr, bool withContent, bool withSecretKey, QString method,
                          unsigned long bodyLength, QString contentType, QString token = QString(),
                          int apiServiceType = 9) const;
    void addCommonHeadersToNewApiService(QNetworkRequest *pVarNetRequestPtr, bool withContent, bool withSecretKey,
                                         QString method, unsigned long bodyLength, QString contentType,
                                         QString token = QString(), int apiServiceType = 9) const;

signals:
    void asyncRequestComplete(QJsonDocument doc);
    void gotUserId(QString userId);
    void on_receivedUserProfile(QString userId, QJsonDocument userProfile);
    void gotSecretKey(QString secretKey);

private slots:
    void onReplyFinished(QNetworkReply *reply);
    void onReplySslError(QNetworkReply *reply, QList<QSslError> errorList);
    void onReplyFailed(QNetworkReply::NetworkError errorCode);
    void onReplyReadyRead();
    void onReplyRedirect(QUrl url);

private:
    void addVellHeaders(bool withContent, bool withSecretKey, QString method, unsigned long bodyLength,
                        QString contentType);
    void manageNetReplyConnection(bool) {}
    void signRequest(QNetworkRequest *request, const QString &method, unsigned long bodyLength,
                     const QString &contentType, const QString &token) const;
    // A fresh m_netRequest for `url`, carrying the request time-out.
    void newNetRequest(const QUrl &url);
    // What a request was sent for; its reply is only taken where that is awaited.
    enum class ReplyStep { AutologinToken, Autologin, Profile, Async };
    // Stamps the reply with the sign-in and the step it belongs to.
    void track(QNetworkReply *reply, ReplyStep step);
    // Whether a reply sent for `step` is the one the machine awaits in `state`.
    static bool awaits(int state, ReplyStep step);
    void storeReplyForState(int state, const QByteArray &body);
    void completeAsyncRequest(const QByteArray &body, bool autologinUrl);
    void sendAutologinTokenRequest();
    bool readUserId();
    bool readSecretKey();
    void sendAutologinRequest();
    void sendUserProfileRequest();
    bool announceUserProfile();
    void sendPostAuthRequest();
    // After a signal or a call into the main window: true when the machine is
    // still in `state` of the same sign-in. A listener may reset it, or run it
    // again from a nested event loop; then this run must not move it on.
    bool stillAt(int state, quint64 generation) const;
    void setCredentials(const QString &userId, const QString &secretKey);
    QString secretKeyCopy() const;

    QuorixVariables *m_quorixVariables = nullptr;
    // Written on the GUI thread only; read from worker threads by the header
    // builder and handleRawRequest.
    std::atomic<int> m_state{STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN};
    QStack<int> m_stateStack;
    QString m_loginToken;
    QString m_authSchemePrefix;
    QNetworkAccessManager *m_manager = nullptr;
    std::unique_ptr<QNetworkRequest> m_netRequest;
    QString m_replyUrl;
    QJsonDocument *m_replyJson = nullptr;
    QJsonDocument *m_userProfile = nullptr;
    // Guards m_userId and m_secretKey, which worker threads read while signing.
    mutable QMutex m_credentialMutex;
    QString m_userId;
    QString m_secretKey;
    QUrl m_postAuthRequestUrl;
    QString m_postAuthRequestMethod;
    // Bumped whenever the sign-in is abandoned; a reply stamped with an older
    // value belongs to that sign-in and is dropped.
    quint64 m_signInGeneration = 0;
    int m_requestTimeoutMs = HTTP_REQ_TIMEOUT_VALUE;
    Clock m_clock;

    // ---- update check (begin) ----
public slots:
    int handleRequestUpdateInfo(QuorixVariables *m_quorixVariables, AppSettings *appSettings, bool isTestUpdate,
                                bool isRequiredUpdate, QString updateVersion, QString &messageCaption,
                                QString &messageDesc, bool isSelectedFromMenu = false);
    int handleApiStdznRequestUpdateInfo(QuorixVariables *m_quorixVariables, AppSettings *appSettings, bool isTestUpdate,
                                        bool isRequiredUpdate, QString updateVersion, QString &messageCaption,
                                        QString &messageDesc, bool isSelectedFromMenu = false);

public:
    static quint32 computeVersionCompare(const QString &version);

    static constexpr int UPDATE_CHECK_TIMEOUT_MS = 30000;
    // Tests shorten the wait; the product keeps UPDATE_CHECK_TIMEOUT_MS.
    void setUpdateCheckTimeout(int ms);

    const UpdateInfo &updateInfo() const { return m_updateInfo; }

signals:
    void on_updateResponseReceived(QJsonDocument doc);
    void on_updateResponseFailed(QString details);

private slots:
    void handleUpdateReplyFinished(QNetworkReply *reply);
    void handleTimeouted();

private:
    // Creates the update check's manager, timer and loop; run by the constructor.
    void initUpdateCheck();

    QNetworkAccessManager *m_updateInfoManager = nullptr;
    QTimer *m_updateTimer = nullptr;
    QEventLoop *m_updateEventLoop = nullptr;
    bool m_updateFailed = false;
    int m_updateErrorCode = -1;
    QString m_updateErrorString;
    QByteArray m_respByteArray;
    UpdateInfo m_updateInfo;
    // The reply the running check waits for; replies of earlier checks are dropped.
    QPointer<QNetworkReply> m_updateReply;
    bool m_updateCheckRunning = false;
    // ---- update check (end) ----
};
