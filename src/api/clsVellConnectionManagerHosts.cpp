#include "api/clsVellConnectionManager.h"

// The cloud's host names by service and environment, and the URLs built on them.

namespace {

// Host names are deployment configuration: "https://<service>.<environment>.<domain>",
// production without an environment part.
QString hostUrl(const char *service, const char *environment)
{
    QString url = QStringLiteral("https://") + QLatin1String(service);
    if (*environment)
        url += QLatin1Char('.') + QLatin1String(environment);
    return url + QStringLiteral(".quorix.example");
}

const QString kGatewayPath = QStringLiteral("/activity");

} // namespace

using VCM = clsVellConnectionManager;

const QString VCM::API_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED = hostUrl("api", "dev-legacy");
const QString VCM::API_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED = hostUrl("api", "qa-legacy");
const QString VCM::API_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED = hostUrl("api", "beta-legacy");
const QString VCM::API_SCHEME_AUTHORITY_PREFIX_DEV = hostUrl("api", "dev");
const QString VCM::API_SCHEME_AUTHORITY_PREFIX_QA = hostUrl("api", "qa");
const QString VCM::API_SCHEME_AUTHORITY_PREFIX_BETA = hostUrl("api", "beta");
const QString VCM::API_SCHEME_AUTHORITY_PREFIX_PROD = hostUrl("api", "");

const QString VCM::APIGATEWAY_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED = hostUrl("gateway", "dev-legacy") + kGatewayPath;
const QString VCM::APIGATEWAY_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED = hostUrl("gateway", "qa-legacy") + kGatewayPath;
const QString VCM::APIGATEWAY_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED =
    hostUrl("gateway", "beta-legacy") + kGatewayPath;
const QString VCM::APIGATEWAY_SCHEME_AUTHORITY_PREFIX_DEV = hostUrl("gateway", "dev") + kGatewayPath;
const QString VCM::APIGATEWAY_SCHEME_AUTHORITY_PREFIX_QA = hostUrl("gateway", "qa") + kGatewayPath;
const QString VCM::APIGATEWAY_SCHEME_AUTHORITY_PREFIX_BETA = hostUrl("gateway", "beta") + kGatewayPath;
const QString VCM::APIGATEWAY_SCHEME_AUTHORITY_PREFIX_PROD = hostUrl("gateway", "") + kGatewayPath;

// The older web-socket API is served by the older API host.
const QString VCM::API_WSS_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED = API_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED;
const QString VCM::API_WSS_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED = API_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED;
const QString VCM::API_WSS_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED = API_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED;
const QString VCM::API_WSS_SCHEME_AUTHORITY_PREFIX_DEV = API_SCHEME_AUTHORITY_PREFIX_DEV;
const QString VCM::API_WSS_SCHEME_AUTHORITY_PREFIX_QA = API_SCHEME_AUTHORITY_PREFIX_QA;
const QString VCM::API_WSS_SCHEME_AUTHORITY_PREFIX_BETA = API_SCHEME_AUTHORITY_PREFIX_BETA;
const QString VCM::API_WSS_SCHEME_AUTHORITY_PREFIX_PROD = API_SCHEME_AUTHORITY_PREFIX_PROD;

const QString VCM::STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED = hostUrl("stdapi", "dev-legacy");
const QString VCM::STDZN_API_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED = hostUrl("stdapi", "qa-legacy");
const QString VCM::STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED = hostUrl("stdapi", "beta-legacy");
const QString VCM::STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV = hostUrl("stdapi", "dev");
const QString VCM::STDZN_API_SCHEME_AUTHORITY_PREFIX_QA = hostUrl("stdapi", "qa");
const QString VCM::STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA = hostUrl("stdapi", "beta");
const QString VCM::STDZN_API_SCHEME_AUTHORITY_PREFIX_PROD = hostUrl("stdapi", "");

// The standardized API serves its gateway paths and web sockets itself.
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED =
    STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED + kGatewayPath;
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED =
    STDZN_API_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED + kGatewayPath;
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED =
    STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED + kGatewayPath;
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_DEV = STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV + kGatewayPath;
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_QA = STDZN_API_SCHEME_AUTHORITY_PREFIX_QA + kGatewayPath;
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_BETA =
    STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA + kGatewayPath;
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_PROD =
    STDZN_API_SCHEME_AUTHORITY_PREFIX_PROD + kGatewayPath;

const QString VCM::STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED =
    STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED;
const QString VCM::STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED =
    STDZN_API_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED;
const QString VCM::STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED =
    STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED;
const QString VCM::STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_DEV = STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV;
const QString VCM::STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_QA = STDZN_API_SCHEME_AUTHORITY_PREFIX_QA;
const QString VCM::STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_BETA = STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA;
const QString VCM::STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_PROD = STDZN_API_SCHEME_AUTHORITY_PREFIX_PROD;

const QString VCM::API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED = hostUrl("activity", "dev-legacy");
const QString VCM::API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED = hostUrl("activity", "qa-legacy");
const QString VCM::API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED = hostUrl("activity", "beta-legacy");
const QString VCM::API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_DEV = hostUrl("activity", "dev");
const QString VCM::API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_QA = hostUrl("activity", "qa");
const QString VCM::API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_BETA = hostUrl("activity", "beta");
const QString VCM::API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX_PROD = hostUrl("activity", "");

const QString VCM::WORDCLOUD_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED = hostUrl("wordcloud", "dev-legacy");
const QString VCM::WORDCLOUD_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED = hostUrl("wordcloud", "qa-legacy");
const QString VCM::WORDCLOUD_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED = hostUrl("wordcloud", "beta-legacy");
const QString VCM::WORDCLOUD_SCHEME_AUTHORITY_PREFIX_DEV = hostUrl("wordcloud", "dev");
const QString VCM::WORDCLOUD_SCHEME_AUTHORITY_PREFIX_QA = hostUrl("wordcloud", "qa");
const QString VCM::WORDCLOUD_SCHEME_AUTHORITY_PREFIX_BETA = hostUrl("wordcloud", "beta");
const QString VCM::WORDCLOUD_SCHEME_AUTHORITY_PREFIX_PROD = hostUrl("wordcloud", "");

// Meeting events are posted to the standardized API host.
const QString VCM::EVENT_AMPLITUDE_PREFIX_DEV_DEPRECATED = STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED;
const QString VCM::EVENT_AMPLITUDE_PREFIX_QA_DEPRECATED = STDZN_API_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED;
const QString VCM::EVENT_AMPLITUDE_PREFIX_BETA_DEPRECATED = STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED;
const QString VCM::EVENT_AMPLITUDE_PREFIX_DEV = STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV;
const QString VCM::EVENT_AMPLITUDE_PREFIX_QA = STDZN_API_SCHEME_AUTHORITY_PREFIX_QA;
const QString VCM::EVENT_AMPLITUDE_PREFIX_BETA = STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA;
const QString VCM::EVENT_AMPLITUDE_PREFIX_PROD = STDZN_API_SCHEME_AUTHORITY_PREFIX_PROD;

const QString VCM::EVENT_LOG_PREFIX_DEV = hostUrl("eventlog", "dev");
const QString VCM::EVENT_LOG_PREFIX_PROD = hostUrl("eventlog", "");

namespace {

// One host family: its member for each hosted environment.
struct HostFamily
{
    const QString *devDeprecated;
    const QString *qaDeprecated;
    const QString *betaDeprecated;
    const QString *dev;
    const QString *qa;
    const QString *beta;
    const QString *prod;
};

// clang-format off
#define QX_HOST_FAMILY(name) \
    HostFamily{&VCM::name##_DEV_DEPRECATED, &VCM::name##_QA_DEPRECATED, &VCM::name##_BETA_DEPRECATED, \
               &VCM::name##_DEV, &VCM::name##_QA, &VCM::name##_BETA, &VCM::name##_PROD}
// clang-format on

const HostFamily kApiHosts = QX_HOST_FAMILY(API_SCHEME_AUTHORITY_PREFIX);
const HostFamily kApiGatewayHosts = QX_HOST_FAMILY(APIGATEWAY_SCHEME_AUTHORITY_PREFIX);
const HostFamily kApiWssHosts = QX_HOST_FAMILY(API_WSS_SCHEME_AUTHORITY_PREFIX);
const HostFamily kStdznApiHosts = QX_HOST_FAMILY(STDZN_API_SCHEME_AUTHORITY_PREFIX);
const HostFamily kStdznApiGatewayHosts = QX_HOST_FAMILY(STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX);
const HostFamily kStdznApiWssHosts = QX_HOST_FAMILY(STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX);
const HostFamily kActivityServiceHosts = QX_HOST_FAMILY(API_ACTIVITY_SERVICE_SCHEME_AUTHORITY_PREFIX);
const HostFamily kWordcloudHosts = QX_HOST_FAMILY(WORDCLOUD_SCHEME_AUTHORITY_PREFIX);
const HostFamily kEventAmplitudeHosts = QX_HOST_FAMILY(EVENT_AMPLITUDE_PREFIX);
// The event log has no QA, beta or pre-account-revamp hosts.
const HostFamily kEventLogHosts{&VCM::EVENT_LOG_PREFIX_DEV, &VCM::EVENT_LOG_PREFIX_DEV, &VCM::EVENT_LOG_PREFIX_DEV,
                                &VCM::EVENT_LOG_PREFIX_DEV, &VCM::EVENT_LOG_PREFIX_DEV, &VCM::EVENT_LOG_PREFIX_DEV,
                                &VCM::EVENT_LOG_PREFIX_PROD};

#undef QX_HOST_FAMILY

// Hosted environments: 1 QA, 3 beta, 4 production, anything else development.
// Production has a single host and ignores the pre-account-revamp flag.
QString hostedAuthority(const HostFamily &family, int index)
{
    const bool older = VCM::g_usePreAccountRevampUrls;
    switch (index) {
    case 1:
        return older ? *family.qaDeprecated : *family.qa;
    case 3:
        return older ? *family.betaDeprecated : *family.beta;
    case 4:
        return *family.prod;
    default:
        return older ? *family.devDeprecated : *family.dev;
    }
}

// Index 0 is the local environment, which uses its configured URL as given.
QString authority(int index, const QString &configured, const HostFamily &family)
{
    return index == 0 ? configured : hostedAuthority(family, index);
}

// The authentication proxy sits at the root of the gateway host, so its paths
// drop the gateway's "/activity" and, in local mode, go to the configured proxy.
const QLatin1String kAuthproxyPaths[] = {
    QLatin1String("authproxy/login"),
    QLatin1String("authproxy/pusher/channel/connect"),
};

QString applyAuthproxyRule(const QString &authority, const QString &realAuthority, const QString &path)
{
    QString chosen = authority;
    for (const auto &marker : kAuthproxyPaths) {
        if (path.contains(marker, Qt::CaseSensitive)) {
            chosen = realAuthority;
            chosen.remove(kGatewayPath, Qt::CaseSensitive);
        }
    }
    return chosen;
}

QUrl joinUrl(const QString &authority, const QString &path)
{
    return QUrl(authority + path, QUrl::TolerantMode);
}

} // namespace

QString VCM::transformForWebSocket(const QString &authority, bool webSocket)
{
    if (!webSocket)
        return authority;
    QString transformed = authority;
    transformed.replace(QLatin1String("http:"), QLatin1String("ws:"), Qt::CaseSensitive);
    transformed.replace(QLatin1String("https:"), QLatin1String("wss:"), Qt::CaseSensitive);
    return transformed;
}

QString VCM::VellAPIAuthorityPrefix(int index, bool webSocket, bool gateway)
{
    const QString chosen =
        gateway ? authority(index, g_gatewayUrl, kApiGatewayHosts) : authority(index, g_apiUrl, kApiHosts);
    return transformForWebSocket(chosen, webSocket);
}

QString VCM::VellAPIRealAuthorityPrefix(int index, bool webSocket, bool gateway)
{
    if (index == 0 && !g_authproxyUrl.isEmpty())
        return transformForWebSocket(g_authproxyUrl, webSocket);
    return VellAPIAuthorityPrefix(index, webSocket, gateway);
}

QString VCM::StdznVellAPIAuthorityPrefix(int index, bool webSocket, bool gateway)
{
    const QString chosen =
        gateway ? authority(index, g_gatewayUrl, kStdznApiGatewayHosts) : authority(index, g_apiUrl, kStdznApiHosts);
    return transformForWebSocket(chosen, webSocket);
}

QString VCM::StdznVellAPIRealAuthorityPrefix(int index, bool webSocket, bool gateway)
{
    if (index == 0 && !g_authproxyUrl.isEmpty())
        return transformForWebSocket(g_authproxyUrl, webSocket);
    return StdznVellAPIAuthorityPrefix(index, webSocket, gateway);
}

QString VCM::ActivityServiceAPIAuthorityPrefix(int index, bool webSocket, bool)
{
    return transformForWebSocket(authority(index, g_activityServiceUrl, kActivityServiceHosts), webSocket);
}

QString VCM::StdznActivityServiceAPIAuthorityPrefix(int index, bool webSocket, bool, bool standardized)
{
    const HostFamily &family = standardized ? kStdznApiHosts : kActivityServiceHosts;
    return transformForWebSocket(authority(index, g_activityServiceUrl, family), webSocket);
}

QString VCM::StdznCourseServiceAPIAuthorityPrefix(int index, bool webSocket, bool)
{
    return transformForWebSocket(authority(index, g_apiUrl, kStdznApiHosts), webSocket);
}

QString VCM::StdznRemoteServiceAPIAuthorityPrefix(int index, bool webSocket, bool)
{
    return transformForWebSocket(authority(index, g_apiUrl, kStdznApiHosts), webSocket);
}

QString VCM::StdznMeetingServiceAPIAuthorityPrefix(int index, bool webSocket, bool)
{
    return transformForWebSocket(authority(index, g_apiUrl, kStdznApiHosts), webSocket);
}

QString VCM::VellAPIWSSAuthorityPrefix(int index)
{
    return transformForWebSocket(authority(index, g_apiUrl, kApiWssHosts), true);
}

QString VCM::StdznAPIWSSAuthorityPrefix(int index)
{
    return transformForWebSocket(authority(index, g_apiUrl, kStdznApiWssHosts), true);
}

QString VCM::VellWordcloudAuthorityPrefix(int index)
{
    return authority(index, g_wordcloudUrl, kWordcloudHosts);
}

QString VCM::VellEventLogAuthorityPrefix(int index)
{
    return authority(index, g_eventLogUrl, kEventLogHosts);
}

QString VCM::VellEventAmplitudeAuthorityPrefix(int index)
{
    return authority(index, g_eventAmplitudeUrl, kEventAmplitudeHosts);
}

QUrl VCM::VellAPIUrl(const QString &path, bool webSocket, bool gateway)
{
    const int index = BRANCH_SELECTION;
    const QString chosen = applyAuthproxyRule(VellAPIAuthorityPrefix(index, webSocket, gateway),
                                              VellAPIRealAuthorityPrefix(index, webSocket, gateway), path);
    return joinUrl(chosen, path);
}

QUrl VCM::StdznVellAPIUrl(const QString &path, bool webSocket, bool gateway)
{
    const int index = BRANCH_SELECTION;
    const QString chosen = applyAuthproxyRule(StdznVellAPIAuthorityPrefix(index, webSocket, gateway),
                                              StdznVellAPIRealAuthorityPrefix(index, webSocket, gateway), path);
    return joinUrl(chosen, path);
}

QUrl VCM::ActivityServiceAPIUrl(const QString &path, bool webSocket, bool unused)
{
    return joinUrl(ActivityServiceAPIAuthorityPrefix(BRANCH_SELECTION, webSocket, unused), path);
}

QUrl VCM::StdznActivityServiceAPIUrl(const QString &path, bool webSocket, bool unused, bool standardized)
{
    return joinUrl(StdznActivityServiceAPIAuthorityPrefix(BRANCH_SELECTION, webSocket, unused, standardized), path);
}

QUrl VCM::CourseServiceAPIUrl(const QString &path, bool webSocket, bool unused)
{
    return joinUrl(StdznCourseServiceAPIAuthorityPrefix(BRANCH_SELECTION, webSocket, unused), path);
}

QUrl VCM::RemoteServiceAPIUrl(const QString &path, bool webSocket, bool unused)
{
    return joinUrl(StdznRemoteServiceAPIAuthorityPrefix(BRANCH_SELECTION, webSocket, unused), path);
}

QUrl VCM::MeetingServiceAPIUrl(const QString &path, bool webSocket, bool unused)
{
    return joinUrl(StdznMeetingServiceAPIAuthorityPrefix(BRANCH_SELECTION, webSocket, unused), path);
}

QUrl VCM::VellAPIWSSUrl(const QString &path)
{
    return joinUrl(VellAPIWSSAuthorityPrefix(BRANCH_SELECTION), path);
}

QUrl VCM::StdznAPIWSSUrl(const QString &path)
{
    return joinUrl(StdznAPIWSSAuthorityPrefix(BRANCH_SELECTION), path);
}
