#pragma once

#include "config/clsVellServerEnvironment.h"

#include <QString>
#include <QUrl>

// The REST core. Its server environments, host settings and URL builders are
// static: every cloud client turns an endpoint path into an absolute URL here
// without an instance. The selection and the configured URLs of the local
// environment are inherited from clsVellServerEnvironment.
//
// The URL operations only read static data and build new values, so they may
// be called from any thread.
class clsVellConnectionManager : public clsVellServerEnvironment
{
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
};
