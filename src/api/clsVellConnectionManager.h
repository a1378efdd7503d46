#pragma once

#include "api/clsVellEndpointTable.h"
#include "api/clsVellLogScrubber.h"
#include "config/clsVellServerEnvironment.h"

#include <QByteArray>
#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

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

    // ---- update check (begin) ----
public slots:
    int handleRequestUpdateInfo(QuorixVariables *m_quorixVariables, AppSettings *appSettings, bool isTestUpdate,
                                bool isRequiredUpdate, QString updateVersion, QString &messageCaption,
                                QString &messageDesc, bool isSelectedFromMenu = false);
    int handleApiStdznRequestUpdateInfo(QuorixVariables *m_quorixVariables, AppSettings *appSettings,
                                        bool isTestUpdate, bool isRequiredUpdate, QString updateVersion,
                                        QString &messageCaption, QString &messageDesc,
                                        bool isSelectedFromMenu = false);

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
