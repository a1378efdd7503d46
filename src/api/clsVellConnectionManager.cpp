#include "api/clsVellConnectionManager.h"

#include "api/globalLogText.h"
#include "config/QuorixVariables.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QMetaEnum>
#include <QMutexLocker>
#include <QSysInfo>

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
const QString VCM::APIGATEWAY_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED = hostUrl("gateway", "beta-legacy") + kGatewayPath;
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
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED = STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED + kGatewayPath;
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED = STDZN_API_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED + kGatewayPath;
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED = STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED + kGatewayPath;
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_DEV = STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV + kGatewayPath;
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_QA = STDZN_API_SCHEME_AUTHORITY_PREFIX_QA + kGatewayPath;
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_BETA = STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA + kGatewayPath;
const QString VCM::STDZN_APIGATEWAY_SCHEME_AUTHORITY_PREFIX_PROD = STDZN_API_SCHEME_AUTHORITY_PREFIX_PROD + kGatewayPath;

const QString VCM::STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED = STDZN_API_SCHEME_AUTHORITY_PREFIX_DEV_DEPRECATED;
const QString VCM::STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED = STDZN_API_SCHEME_AUTHORITY_PREFIX_QA_DEPRECATED;
const QString VCM::STDZN_API_WSS_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED = STDZN_API_SCHEME_AUTHORITY_PREFIX_BETA_DEPRECATED;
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
struct HostFamily {
    const QString *devDeprecated;
    const QString *qaDeprecated;
    const QString *betaDeprecated;
    const QString *dev;
    const QString *qa;
    const QString *beta;
    const QString *prod;
};

#define QX_HOST_FAMILY(name) \
    HostFamily{&VCM::name##_DEV_DEPRECATED, &VCM::name##_QA_DEPRECATED, &VCM::name##_BETA_DEPRECATED, \
               &VCM::name##_DEV, &VCM::name##_QA, &VCM::name##_BETA, &VCM::name##_PROD}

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
    const QString chosen = gateway ? authority(index, g_gatewayUrl, kApiGatewayHosts)
                                   : authority(index, g_apiUrl, kApiHosts);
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
    const QString chosen = gateway ? authority(index, g_gatewayUrl, kStdznApiGatewayHosts)
                                   : authority(index, g_apiUrl, kStdznApiHosts);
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

// ---------------------------------------------------------------------------
// REST core: construction, requests and replies
// ---------------------------------------------------------------------------

namespace {

// Reply properties naming the sign-in and the step a request was sent for.
const char kSignInGenerationProperty[] = "qxSignInGeneration";
const char kReplyStepProperty[] = "qxReplyStep";

const QByteArray kEmptyJson = QByteArrayLiteral("{}");
const QString kJsonUtf8ContentType = QStringLiteral("application/json; charset=UTF-8");
const QString kApiKeyScheme = QStringLiteral("ApiKey ");
const QString kBearerScheme = QStringLiteral("Bearer ");

// Standard header names the builder sets besides the cloud's own.
const QByteArray kAcceptHeader = QByteArrayLiteral("Accept");
const QByteArray kContentTypeHeader = QByteArrayLiteral("Content-Type");
const QByteArray kContentLengthHeader = QByteArrayLiteral("Content-Length");
const QByteArray kDateHeader = QByteArrayLiteral("Date");

// Replies longer than this are logged cut short.
constexpr int kLoggedBodyLimit = 79;
constexpr int kLoggedBodyCut = 90;

QByteArray local8(const QString &text)
{
    return text.toLocal8Bit();
}

QByteArray hexToBytes(const QString &text)
{
    return QByteArray::fromHex(QString(text).remove(QLatin1Char('-')).toUtf8());
}

// Where a successful reply of a login state goes, and the state it leads to.
enum class ReplyTarget { ReplyJson, UserProfile, Discard, DiscardWithWarning };

struct ReplyTransition
{
    int from;
    ReplyTarget target;
    int to;
};

const ReplyTransition kReplyTransitions[] = {
    {VCM::STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN, ReplyTarget::ReplyJson, VCM::STATE_USERID_RECEIVED},
    {VCM::STATE_LOGIN_TOKEN_RECEIVED, ReplyTarget::ReplyJson, VCM::STATE_USERID_RECEIVED},
    {VCM::STATE_USERID_RECEIVED, ReplyTarget::ReplyJson, VCM::STATE_USERID_RECEIVED},
    {VCM::STATE_ATTEMPT_AUTOLOGIN, ReplyTarget::ReplyJson, VCM::STATE_AUTOLOGIN_REPLY_RECEIVED},
    {VCM::STATE_AUTOLOGIN_REPLY_RECEIVED, ReplyTarget::ReplyJson, VCM::STATE_AUTOLOGIN_REPLY_RECEIVED},
    {VCM::STATE_SECRET_KEY_RECEIVED, ReplyTarget::Discard, VCM::STATE_ATTEMPT_USER_PROFILE},
    {VCM::STATE_ATTEMPT_USER_PROFILE, ReplyTarget::UserProfile, VCM::STATE_RECEIVED_USER_PROFILE},
    {VCM::STATE_RECEIVED_USER_PROFILE, ReplyTarget::UserProfile, VCM::STATE_AUTHENTICATED},
    {VCM::STATE_AUTHENTICATED, ReplyTarget::DiscardWithWarning, VCM::STATE_AUTHENTICATED},
};

// Names of the login states; the rest of the range reads "Unknown".
const QPair<int, const char *> kStateNames[] = {
    {VCM::STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN, "STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN"},
    {VCM::STATE_LOGIN_TOKEN_RECEIVED, "STATE_LOGIN_TOKEN_RECEIVED"},
    {VCM::STATE_USERID_RECEIVED, "STATE_USERID_RECEIVED"},
    {VCM::STATE_ATTEMPT_AUTOLOGIN, "STATE_ATTEMPT_AUTOLOGIN"},
    {VCM::STATE_AUTOLOGIN_REPLY_RECEIVED, "STATE_AUTOLOGIN_REPLY_RECEIVED"},
    {VCM::STATE_SECRET_KEY_RECEIVED, "STATE_SECRET_KEY_RECEIVED"},
    {VCM::STATE_ATTEMPT_USER_PROFILE, "STATE_ATTEMPT_USER_PROFILE"},
    {VCM::STATE_RECEIVED_USER_PROFILE, "STATE_RECEIVED_USER_PROFILE"},
    {VCM::STATE_AUTHENTICATED, "STATE_AUTHENTICATED"},
    {VCM::STATE_HSM_BASE, "STATE_HSM_BASE"},
};

constexpr int kHsmLast = 999;

} // namespace

VCM::clsVellConnectionManager(QuorixVariables *variables, QObject *parent)
    : QObject(parent)
    , m_quorixVariables(variables)
    , m_authSchemePrefix(QStringLiteral("PLVR "))
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    // The update check's timer, loop and manager.
    initUpdateCheck();

    m_manager = new QNetworkAccessManager();

    const QString version = m_quorixVariables ? m_quorixVariables->versionString : QString();
    const QString build = m_quorixVariables ? m_quorixVariables->BuildNumber : QString();
    QString tag = VELL_API_CLIENT_TAG_VALUE;
    tag.replace(QStringLiteral("5.0.0"), QStringLiteral("%1.%2").arg(version, build), Qt::CaseSensitive);
    VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER = tag + QSysInfo::kernelVersion();

    connect(m_manager, &QNetworkAccessManager::finished, this, &VCM::onReplyFinished);
    connect(m_manager, &QNetworkAccessManager::sslErrors, this, &VCM::onReplySslError);
}

VCM::~clsVellConnectionManager()
{
    // Replies still in flight die with their managers; none may call back.
    for (QNetworkAccessManager *manager : {m_manager, m_updateInfoManager}) {
        if (manager) {
            manager->disconnect(this);
            delete manager;
        }
    }
    delete m_replyJson;
    delete m_userProfile;
}

QString VCM::userId() const
{
    QMutexLocker lock(&m_credentialMutex);
    return m_userId;
}

QString VCM::secretKeyCopy() const
{
    QMutexLocker lock(&m_credentialMutex);
    return m_secretKey;
}

void VCM::setCredentials(const QString &userId, const QString &secretKey)
{
    QMutexLocker lock(&m_credentialMutex);
    m_userId = userId;
    m_secretKey = secretKey;
}

bool VCM::stillAt(int state, quint64 generation) const
{
    return m_state.load() == state && generation == m_signInGeneration;
}

void VCM::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTimeUtc(); });
}

QString VCM::getSoftwareVersion() const
{
    return m_quorixVariables ? m_quorixVariables->versionString : QString();
}

bool VCM::replaceJsonDocument(QJsonDocument *&document, const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(data, &error);
    if (parsed.isNull()) {
        qCCritical(qxCategory).noquote() << "JSON parse error:" << error.errorString();
        return false;
    }
    delete document;
    document = new QJsonDocument(parsed);
    return true;
}

void VCM::newNetRequest(const QUrl &url)
{
    m_netRequest = std::make_unique<QNetworkRequest>(url);
    m_netRequest->setTransferTimeout(m_requestTimeoutMs);
}

void VCM::track(QNetworkReply *reply, ReplyStep step)
{
    if (!reply)
        return;
    reply->setProperty(kSignInGenerationProperty, QVariant::fromValue<quint64>(m_signInGeneration));
    reply->setProperty(kReplyStepProperty, static_cast<int>(step));
}

bool VCM::awaits(int state, ReplyStep step)
{
    if (state >= STATE_HSM_BASE)
        return step == ReplyStep::Async;
    switch (state) {
    case STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN:
    case STATE_LOGIN_TOKEN_RECEIVED:
    case STATE_USERID_RECEIVED:
        return step == ReplyStep::AutologinToken;
    case STATE_ATTEMPT_AUTOLOGIN:
    case STATE_AUTOLOGIN_REPLY_RECEIVED:
        return step == ReplyStep::Autologin;
    case STATE_ATTEMPT_USER_PROFILE:
    case STATE_RECEIVED_USER_PROFILE:
        return step == ReplyStep::Profile;
    default:
        // Nothing is read from a reply in the other states.
        return true;
    }
}

void VCM::addVellHeaders(bool withContent, bool withSecretKey, QString method, unsigned long bodyLength,
                         QString contentType)
{
    addVellHeadersTo(m_netRequest.get(), withContent, withSecretKey, method, bodyLength, contentType, QString(), 9);
}

bool VCM::asyncWebRequest(QUrl url, QString requestMethod)
{
    const QString loggedUrl = scrubbedUrl(url);
    if (m_state.load() <= STATE_AUTOLOGIN_REPLY_RECEIVED) {
        qCCritical(qxCategory).noquote() << "Ignoring asyncWebRequest" << loggedUrl << "; state" << m_state.load();
        return false;
    }
    qCDebug(qxCategory).noquote() << "State push" << m_state.load() << "asyncWebRequest" << loggedUrl
                                  << requestMethod;
    m_stateStack.push(m_state.load());
    changeState(STATE_HSM_BASE);

    newNetRequest(url);
    addVellHeaders(false, true, requestMethod, kEmptyJson.size(), MIME_APPLICATION_JSON);

    QNetworkReply *reply = nullptr;
    if (requestMethod == QLatin1String("POST")) {
        reply = m_manager->post(*m_netRequest, kEmptyJson);
        qCDebug(qxCategory).noquote() << "asyncWebRequest"
                                      << "m_manager->post( *m_netRequest, emptyJSON ) Req sent:" << loggedUrl;
    } else {
        reply = m_manager->sendCustomRequest(*m_netRequest, requestMethod.toLocal8Bit(), kEmptyJson);
        qCDebug(qxCategory).noquote()
            << "asyncWebRequest"
            << "m_manager->sendCustomRequest( *m_netRequest, requestMethod.toLocal8Bit(), emptyJSON ) Req sent:"
            << loggedUrl;
    }
    track(reply, ReplyStep::Async);
    return true;
}

QNetworkRequest *VCM::handleRawRequest(QUrl url, QString requestMethod, QByteArray requestBody, bool withAuth,
                                       QString contentType, QString token)
{
    const int state = m_state.load();
    const QString loggedUrl = scrubbedUrl(url);
    if (state <= STATE_AUTOLOGIN_REPLY_RECEIVED) {
        qCCritical(qxCategory).noquote() << "ignoring handleRawRequest" << loggedUrl;
        return nullptr;
    }
    qCDebug(qxCategory).noquote() << "State" << state << "url" << loggedUrl << requestMethod << "len:"
                                  << requestBody.size();
    auto *request = new QNetworkRequest(url);
    addVellHeadersTo(request, true, withAuth, requestMethod, static_cast<unsigned long>(requestBody.size()),
                     contentType, token, 9);
    return request;
}

void VCM::onReplyFinished(QNetworkReply *reply)
{
    if (!reply)
        return;
    reply->deleteLater();

    // A reply of an abandoned sign-in must neither advance nor restore the
    // machine: after a reset it would sign the user back in.
    const QVariant generation = reply->property(kSignInGenerationProperty);
    if (!generation.isValid() || generation.value<quint64>() != m_signInGeneration) {
        reply->close();
        qCDebug(qxCategory) << "onReplyFinished" << "Dropping a reply of an earlier sign-in; state" << m_state.load();
        return;
    }

    // Body and URL; the auto-login exchange is never logged.
    const QByteArray body = reply->readAll();
    m_replyUrl = reply->url().toString();
    const bool autologinUrl = m_replyUrl.contains(SECURITY_INFO_AUTOLOGINTOKEN, Qt::CaseSensitive);
    const bool failed = reply->error() != QNetworkReply::NoError;

    qCDebug(qxCategory).noquote() << "onReplyFinished"
                                  << "Reply finished, length:" << body.size() << "success:"
                                  << (failed ? "false" : "true");
    if (!autologinUrl)
        qCDebug(qxCategory).noquote() << "onReplyFinished"
                                      << "Reply finished,  url:" << scrubbedUrl(QUrl(m_replyUrl));

    if (failed) {
        qCWarning(qxCategory).noquote() << QStringLiteral("clsVellConnectionManager::") + "onReplyFinished"
                + " error:" + networkErrorName(reply->error());
        if (!autologinUrl)
            qCWarning(qxCategory).noquote() << QStringLiteral("clsVellConnectionManager::") + "onReplyFinished"
                    + " url:" + scrubbedUrl(QUrl(m_replyUrl)) + " contents:" + FilterOutSecurityInfo(body);
    }

    reply->close();
    if (failed) {
        qCDebug(qxCategory) << "onReplyFinished" << "QTSDK6XX - Reply finished failed: do not change m_state";
        return;
    }

    // A duplicate or late reply of another request (a second auto-login
    // reply while the profile is awaited, say) must not be read as this one.
    const int state = m_state.load();
    const auto step = static_cast<ReplyStep>(reply->property(kReplyStepProperty).toInt());
    if (!awaits(state, step)) {
        qCDebug(qxCategory) << "onReplyFinished" << "Dropping a reply of another request; state" << state;
        return;
    }
    if (state >= STATE_HSM_BASE) {
        completeAsyncRequest(body, autologinUrl);
    } else if (state >= STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN && state <= STATE_AUTHENTICATED) {
        storeReplyForState(state, body);
    } else {
        qCDebug(qxCategory) << "Unexpected state:" << state << "Discard data length:" << body.size();
    }

    runState();
}

void VCM::storeReplyForState(int state, const QByteArray &body)
{
    for (const ReplyTransition &t : kReplyTransitions) {
        if (t.from != state)
            continue;
        switch (t.target) {
        case ReplyTarget::ReplyJson:
            replaceJsonDocument(m_replyJson, body);
            break;
        case ReplyTarget::UserProfile:
            replaceJsonDocument(m_userProfile, body);
            break;
        case ReplyTarget::Discard:
            break;
        case ReplyTarget::DiscardWithWarning:
            qCWarning(qxCategory) << "Discarding data length:" << body.size();
            break;
        }
        changeState(t.to);
        return;
    }
}

void VCM::completeAsyncRequest(const QByteArray &body, bool autologinUrl)
{
    QString autologinTokenPath = LTI_ACCOUNT_AUTOLOGINTOKEN_GET;
    autologinTokenPath.remove(QStringLiteral(":token:"), Qt::CaseSensitive);
    if (!autologinUrl)
        qCDebug(qxCategory).noquote() << "ltiAccountAutologinTokenUrl=" + autologinTokenPath
                + ", reply->url().toString()=" + scrubbedUrl(QUrl(m_replyUrl));

    const QJsonDocument doc = QJsonDocument::fromJson(body);
    bool valid = true;
    if (m_replyUrl.contains(autologinTokenPath, Qt::CaseSensitive))
        valid = doc.isObject() && doc.object().contains(QStringLiteral("token"));

    if (m_stateStack.isEmpty()) {
        if (valid)
            emit asyncRequestComplete(doc);
        return;
    }

    // Scrubbed before it is cut, so a cut never leaves part of a credential.
    const int top = m_stateStack.top();
    QString line = QStringLiteral("isResponseValid=%1 , State pop to %2").arg(valid ? "true" : "false").arg(top);
    if (body.isEmpty())
        line += QStringLiteral(" no data");
    if (!autologinUrl) {
        QByteArray logged = FilterOutSecurityInfo(body).toUtf8();
        if (body.size() > kLoggedBodyLimit)
            logged = logged.left(kLoggedBodyCut) + "...";
        line += QStringLiteral(" bytes: %1 ").arg(body.size()) + QString::fromUtf8(logged);
    }
    qCDebug(qxCategory).noquote() << line;

    if (!valid)
        return;
    m_stateStack.pop();
    changeState(top);

    emit asyncRequestComplete(doc);
}

void VCM::onReplySslError(QNetworkReply *reply, QList<QSslError> errorList)
{
    Q_UNUSED(reply)
    // Never ignored: the reply fails like any other network error.
    qCCritical(qxCategory) << "SSL errors:" << errorList;
}

void VCM::onReplyFailed(QNetworkReply::NetworkError errorCode)
{
    qCDebug(qxCategory).noquote() << "Reply failed:" << networkErrorName(errorCode);
}

void VCM::onReplyReadyRead()
{
    qCWarning(qxCategory) << "Called defunct onReplyReadyRead() !!!";
}

void VCM::onReplyRedirect(QUrl url)
{
    qCDebug(qxCategory).noquote() << "Reply redirect:" << scrubbedUrl(url);
}

// ---------------------------------------------------------------------------
// Login-token state machine
// ---------------------------------------------------------------------------

QString VCM::stateStr(int state)
{
    QString name = QStringLiteral("Unknown");
    for (const auto &entry : kStateNames) {
        if (entry.first == state)
            name = QString::fromLatin1(entry.second);
    }
    if (state > STATE_HSM_BASE && state <= kHsmLast)
        name = QStringLiteral("STATE_HSM_BASE+%1").arg(state - STATE_HSM_BASE);
    return QStringLiteral("[%1] ").arg(state) + name;
}

void VCM::changeState(int state)
{
    const int old = m_state.load();
    if (old == state)
        return;
    m_state.store(state);
    qCDebug(qxCategory).noquote() << "State transition from" << old << "to" << stateStr(state);
}

void VCM::setPostAuthAsyncRequest(QUrl url, QString method)
{
    m_postAuthRequestUrl = url;
    m_postAuthRequestMethod = method;
}

void VCM::onLoginTokenChanged(QString loginToken)
{
    m_loginToken = loginToken;
    const int state = m_state.load();
    if (state == STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN && !loginToken.isEmpty()) {
        ++m_signInGeneration;
        changeState(STATE_LOGIN_TOKEN_RECEIVED);
        runState();
        return;
    }
    qCDebug(qxCategory) << "onLoginTokenChanged" << "not wait for login:" << state;
    if (!loginToken.isEmpty() && (state == STATE_ERROR || state == STATE_LOGIN_TOKEN_RECEIVED)) {
        // A new token starts a new exchange: the old token's reply is stale.
        ++m_signInGeneration;
        changeState(STATE_LOGIN_TOKEN_RECEIVED);
    }
    runState();
}

void VCM::onResetLoginToken(QString loginToken)
{
    if (loginToken == m_loginToken)
        return;
    if (m_loginToken.isEmpty())
        qCDebug(qxCategory) << "onResetLoginToken" << "m_loginToken is empty";
    m_loginToken = loginToken;
    ++m_signInGeneration;
    changeState(STATE_LOGIN_TOKEN_RECEIVED);
    runState();
}

int VCM::advanceToAuthState(QString pUserId, QString pSecretKey, QUrl pPostCompletionRequest, QString pRequestMethod)
{
    if (m_state.load() > STATE_AUTOLOGIN_REPLY_RECEIVED)
        return m_state.load();

    qCDebug(qxCategory) << "advanceToAuthState" << "Advancing state from" << m_state.load()
                        << "to STATE_SECRET_KEY_RECEIVED";
    ++m_signInGeneration;
    setCredentials(pUserId, pSecretKey);
    changeState(STATE_SECRET_KEY_RECEIVED);

    if (pPostCompletionRequest.isEmpty()) {
        qCDebug(qxCategory) << "advanceToAuthState" << "no post-completion request";
        return runState();
    }

    const QString method = pRequestMethod.isEmpty() ? QStringLiteral("GET") : pRequestMethod;
    const QString loggedUrl = scrubbedUrl(pPostCompletionRequest);
    if (asyncWebRequest(pPostCompletionRequest, method)) {
        qCDebug(qxCategory).noquote() << "advanceToAuthState" << "sent post-completion request:" << loggedUrl
                                      << "method:" << pRequestMethod << "new state:" << m_state.load();
        return m_state.load();
    }
    qCWarning(qxCategory).noquote() << "Failed asyncWebRequest" << loggedUrl;
    return runState();
}

void VCM::resetAuthStateToLoggedOut()
{
    qCDebug(qxCategory) << "resetAuthStateToLoggedOut" << "reset from" << m_state.load();
    ++m_signInGeneration;
    m_state.store(STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN);
    m_stateStack.clear();
    m_loginToken.clear();
    setCredentials(QString(), QString());
    m_postAuthRequestMethod.clear();
    m_postAuthRequestUrl.clear();
}

int VCM::runState()
{
    bool goOn = true;
    while (goOn) {
        goOn = false;
        const int state = m_state.load();
        switch (state) {
        case STATE_LOGIN_TOKEN_RECEIVED:
            sendAutologinTokenRequest();
            break;
        case STATE_USERID_RECEIVED:
            goOn = readUserId();
            break;
        case STATE_ATTEMPT_AUTOLOGIN:
            sendAutologinRequest();
            break;
        case STATE_AUTOLOGIN_REPLY_RECEIVED:
            goOn = readSecretKey();
            break;
        case STATE_SECRET_KEY_RECEIVED:
            changeState(STATE_ATTEMPT_USER_PROFILE);
            goOn = true;
            break;
        case STATE_ATTEMPT_USER_PROFILE:
            sendUserProfileRequest();
            break;
        case STATE_RECEIVED_USER_PROFILE:
            goOn = announceUserProfile();
            break;
        case STATE_AUTHENTICATED:
            sendPostAuthRequest();
            break;
        default:
            if (state > STATE_AUTHENTICATED && state < STATE_HSM_BASE)
                qCDebug(qxCategory) << "Unexpected mgr state" << state;
            break;
        }
    }
    return m_state.load();
}

void VCM::sendAutologinTokenRequest()
{
    const QString path = fillPlaceholders(LTI_ACCOUNT_AUTOLOGINTOKEN_GET, {{QStringLiteral(":token:"), m_loginToken}});
    newNetRequest(StdznVellAPIUrl(path, false, false));
    addVellHeaders(false, false, QStringLiteral("GET"), 0, QString());
    track(m_manager->get(*m_netRequest), ReplyStep::AutologinToken);
}

bool VCM::readUserId()
{
    if (!m_replyJson) {
        changeState(STATE_ERROR);
        qCDebug(qxCategory) << "No JSON reply received";
        return false;
    }
    if (m_replyJson->isNull()) {
        changeState(STATE_ERROR);
        qCDebug(qxCategory) << "JSON is null:" << FilterOutSecurityInfo(*m_replyJson);
        return false;
    }
    const QJsonValue userId = m_replyJson->object().value(QStringLiteral("userId"));
    if (userId.isUndefined()) {
        changeState(STATE_ERROR);
        qCDebug(qxCategory) << "userId is undefined:" << FilterOutSecurityInfo(*m_replyJson);
        return false;
    }
    const QString id = userId.toString();
    {
        QMutexLocker lock(&m_credentialMutex);
        m_userId = id;
    }
    qCInfo(qxCategory).noquote() << "userId:" << id;
    const quint64 generation = m_signInGeneration;
    emit gotUserId(id);
    if (!stillAt(STATE_USERID_RECEIVED, generation))
        return false;
    changeState(STATE_ATTEMPT_AUTOLOGIN);
    return true;
}

void VCM::sendAutologinRequest()
{
    const QUrl url = StdznVellAPIUrl(LTI_ACCOUNT_AUTOLOGIN_POST, false, false);
    newNetRequest(url);
    addVellHeaders(true, false, QStringLiteral("POST"), 0, QString());
    const QByteArray document = m_replyJson ? m_replyJson->toJson(QJsonDocument::Indented) : QByteArray();
    track(m_manager->post(*m_netRequest, document), ReplyStep::Autologin);
    qCDebug(qxCategory).noquote() << "runState"
                                  << "m_manager->post(*m_netRequest, m_replyJson->toJson()) Req sent:"
                                  << scrubbedUrl(url);
}

bool VCM::readSecretKey()
{
    const bool rightReply = m_replyUrl.endsWith(LTI_ACCOUNT_AUTOLOGIN_POST, Qt::CaseSensitive);
    qCDebug(qxCategory).noquote() << "runState"
                                  << "isCorrectReplyUrl=" << (rightReply ? "true" : "false");
    if (!rightReply) {
        changeState(STATE_SECRET_KEY_RECEIVED);
        return true;
    }
    if (!m_replyJson || m_replyJson->isNull()) {
        changeState(STATE_ERROR);
        qCDebug(qxCategory) << "JSON is null or not received";
        return false;
    }
    const QJsonValue seckey = m_replyJson->object().value(QStringLiteral("seckey"));
    if (seckey.isUndefined()) {
        changeState(STATE_ERROR);
        qCWarning(qxCategory) << "Secret key is undefined";
        return false;
    }
    const QString key = seckey.toString();
    {
        QMutexLocker lock(&m_credentialMutex);
        m_secretKey = key;
    }
    if (key.isEmpty())
        qCWarning(qxCategory) << "Secret key is empty";
    const quint64 generation = m_signInGeneration;
    emit gotSecretKey(key);
    if (!stillAt(STATE_AUTOLOGIN_REPLY_RECEIVED, generation))
        return false;
    changeState(STATE_SECRET_KEY_RECEIVED);
    return true;
}

void VCM::sendUserProfileRequest()
{
    const QUrl url = VellAPIUrl(PROFILE_API_RETRIEVE_USER_PROFILE_GET, false, false);
    newNetRequest(url);
    addVellHeaders(false, true, QStringLiteral("GET"), kEmptyJson.size(), MIME_APPLICATION_JSON);
    track(m_manager->sendCustomRequest(*m_netRequest, QByteArrayLiteral("GET"), kEmptyJson), ReplyStep::Profile);
    qCDebug(qxCategory).noquote() << "runState"
                                  << "m_manager->sendCustomRequest( *m_netRequest, \"GET\", emptyJSON ) Req sent:"
                                  << scrubbedUrl(url);
}

bool VCM::announceUserProfile()
{
    if (!m_userProfile) {
        qCWarning(qxCategory) << "No user profile, attempting user profile fetch";
        changeState(STATE_ATTEMPT_USER_PROFILE);
        return false;
    }
    const QJsonDocument profile = *m_userProfile;
    const quint64 generation = m_signInGeneration;
    if (IMainWindow::g_singleton) {
        // Its update check waits in a nested event loop, where a reset or a
        // second run of this state may happen: then there is nothing to announce.
        IMainWindow::g_singleton->checkAndShowOptionalUpdateNotificationAfterLogin(profile);
        if (!stillAt(STATE_RECEIVED_USER_PROFILE, generation))
            return false;
    }
    qCDebug(qxCategory).noquote() << "Profile:"
                                  << QString::fromUtf8(FilterOutSecurityInfo(profile).toJson(QJsonDocument::Compact));
    emit on_receivedUserProfile(userId(), profile);
    if (!stillAt(STATE_RECEIVED_USER_PROFILE, generation))
        return false;
    qCInfo(qxCategory).noquote() << "Completed user authentication for"
                                 << profile.object().value(QStringLiteral("email")).toString();
    changeState(STATE_AUTHENTICATED);
    return true;
}

void VCM::sendPostAuthRequest()
{
    if (m_postAuthRequestUrl.isEmpty())
        return;
    qCDebug(qxCategory).noquote() << "Starting post-auth request" << m_postAuthRequestMethod
                                  << scrubbedUrl(m_postAuthRequestUrl);
    const QUrl url = m_postAuthRequestUrl;
    m_postAuthRequestUrl.clear();
    asyncWebRequest(url, m_postAuthRequestMethod);
}

// ---------------------------------------------------------------------------
// Request headers and signing
// ---------------------------------------------------------------------------

QString VCM::jsToUTCString() const
{
    return QLocale(QLocale::English).toString(m_clock().toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
        + QStringLiteral(" GMT");
}

void VCM::addCommonHeadersToNewApiService(QNetworkRequest *pVarNetRequestPtr, bool, bool, QString, unsigned long,
                                          QString, QString, int) const
{
    if (pVarNetRequestPtr)
        pVarNetRequestPtr->setRawHeader(local8(VELL_API_CLIENT_TAG_NAME), local8(VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
}

void VCM::addVellHeadersTo(QNetworkRequest *pVarNetRequestPtr, bool withContent, bool withSecretKey, QString method,
                           unsigned long bodyLength, QString contentType, QString token, int apiServiceType) const
{
    qCDebug(qxCategory) << Q_FUNC_INFO << "apiServiceType=" << apiServiceType;
    if (!pVarNetRequestPtr) {
        qCCritical(qxCategory) << Q_FUNC_INFO << "pVarNetRequestPtr is NULL.";
        return;
    }
    QNetworkRequest &request = *pVarNetRequestPtr;
    const auto setClientTag = [&request] {
        request.setRawHeader(local8(VELL_API_CLIENT_TAG_NAME), local8(VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
    };
    const QByteArray authorization = local8(VELL_API_HEADER_NAME_AUTHORIZATION);

    // Services 0 to 3 carry their own bearer authorisation; negative
    // types take the full set.
    if (apiServiceType >= 0 && apiServiceType < 4) {
        setClientTag();
        return;
    }
    if (apiServiceType == 7)
        request.setRawHeader(local8(VELL_API_HEADER_COURSE_ROLE_TYPE_NAME),
                             local8(VELL_API_HEADER_COURSE_ROLE_TYPE_VALUE_INSTRUCTOR));
    // The authentication proxy's login: no authorisation at all.
    if (contentType == MIME_APPLICATION_PUSHER_AUTH_TOKENV1_JSON) {
        request.setRawHeader(kContentTypeHeader, local8(contentType));
        setClientTag();
        return;
    }
    if (contentType == MIME_APPLICATION_PUSHER_AUTH_X) {
        request.setRawHeader(kContentTypeHeader, local8(contentType));
        request.setRawHeader(authorization, local8(kBearerScheme + token));
        setClientTag();
        return;
    }
    if (!contentType.isEmpty()) {
        const QString accept = contentType.startsWith(MIME_APPLICATION_REQUEST_PREFIX, Qt::CaseSensitive)
            ? MIME_APPLICATION_RETURN_GENERIC
            : contentType;
        request.setRawHeader(kAcceptHeader, local8(accept));
        qCDebug(qxCategory).noquote() << "addVellHeadersTo: Accept=" << accept;
    }
    request.setRawHeader(authorization, local8(token.isEmpty() ? kApiKeyScheme + AUTH_APIKEY : kBearerScheme + token));
    if (withContent) {
        request.setRawHeader(kContentTypeHeader, local8(kJsonUtf8ContentType));
        qCDebug(qxCategory).noquote() << "addVellHeadersTo: Content-Type=" << kJsonUtf8ContentType;
    }
    if (withSecretKey)
        signRequest(pVarNetRequestPtr, method, bodyLength, contentType, token);
    else
        setClientTag();

    // Credential headers stay out of the listing.
    const QList<QByteArray> names = request.rawHeaderList();
    for (int i = 0; i < names.size(); ++i) {
        if (isCredentialName(QString::fromLatin1(names.at(i))))
            continue;
        qCDebug(qxCategory).noquote() << QStringLiteral("%1:%2:%3")
                                             .arg(i)
                                             .arg(QString::fromLatin1(names.at(i)),
                                                  QString::fromLocal8Bit(request.rawHeader(names.at(i))));
    }
}

void VCM::signRequest(QNetworkRequest *request, const QString &method, unsigned long bodyLength,
                      const QString &contentType, const QString &token) const
{
    QString userId;
    QString secretKey;
    {
        QMutexLocker lock(&m_credentialMutex);
        userId = m_userId;
        secretKey = m_secretKey;
    }

    const QString date = jsToUTCString();
    request->setRawHeader(kDateHeader, local8(date));
    const QString toSign = method + QStringLiteral(",,") + contentType + QLatin1Char(',')
        + (bodyLength ? QString::number(bodyLength) : QString()) + QLatin1Char(',') + date;
    qCDebug(qxCategory).noquote() << "authStr=" << toSign;
    const QByteArray key = hexToBytes(secretKey);
    const QByteArray userIdBytes = hexToBytes(userId);
    qCDebug(qxCategory).noquote() << "Userid:" << QString::fromLatin1(userIdBytes.toHex());
    const QByteArray mac = QMessageAuthenticationCode::hash(toSign.toUtf8(), key, QCryptographicHash::Sha1);
    const QString signedValue = m_authSchemePrefix + QString::fromLatin1(userIdBytes.toBase64()) + QLatin1Char(':')
        + QString::fromLatin1(mac.toBase64());
    if (bodyLength != 0)
        request->setRawHeader(kContentLengthHeader, QByteArray::number(qulonglong(bodyLength)));
    if (!contentType.isEmpty())
        request->setRawHeader(kContentTypeHeader, local8(contentType));
    // With a token the bearer authorisation stays.
    if (token.isEmpty())
        request->setRawHeader(local8(VELL_API_HEADER_NAME_AUTHORIZATION), local8(signedValue));
    if (request->url().scheme().startsWith(QLatin1String("wss"), Qt::CaseSensitive)) {
        request->setRawHeader(local8(VELL_API_WS_ACK_HEADER_NAME), local8(VELL_API_WS_ACK_HEADER_VALUE));
        request->setRawHeader(local8(VELL_API_WS_VER_HEADER_NAME), local8(VELL_API_WS_VER_HEADER_VALUE));
    }
    request->setRawHeader(local8(VELL_API_CLIENT_TAG_NAME), local8(VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
}
