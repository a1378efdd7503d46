#include "api/clsVellConnectionManager.h"

#include "api/globalLogText.h"
#include "config/QuorixVariables.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/qxlog.h"
#include "util/OutsideText.h"

#include <QJsonObject>
#include <QJsonParseError>
#include <QMetaEnum>
#include <QMutexLocker>
#include <QSysInfo>

// REST core: construction, requests and replies; the host names, the
// login-token state machine and the request headers have files of their own.

using VCM = clsVellConnectionManager;

namespace {

// Reply properties naming the sign-in and the step a request was sent for.
const char kSignInGenerationProperty[] = "qxSignInGeneration";
const char kReplyStepProperty[] = "qxReplyStep";

const QByteArray kEmptyJson = QByteArrayLiteral("{}");

// Replies longer than this are logged cut short.
constexpr int kLoggedBodyLimit = 79;
constexpr int kLoggedBodyCut = 90;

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

} // namespace

VCM::clsVellConnectionManager(QuorixVariables *variables, QObject *parent)
    : QObject(parent)
    , m_quorixVariables(variables)
    , m_authSchemePrefix(QStringLiteral("PLVR "))
    , m_clock([] { return QDateTime::currentDateTimeUtc(); })
{
    // The update check's timer, loop and manager.
    initUpdateCheck();

    m_manager = new BoundedNetworkAccessManager();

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
    qCDebug(qxCategory).noquote() << "State push" << m_state.load() << "asyncWebRequest" << loggedUrl << requestMethod;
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
    qCDebug(qxCategory).noquote() << "State" << state << "url" << loggedUrl << requestMethod
                                  << "len:" << requestBody.size();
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
        qCDebug(qxCategory) << "onReplyFinished"
                            << "Dropping a reply of an earlier sign-in; state" << m_state.load();
        return;
    }

    // Body and URL; the auto-login exchange is never logged.
    const QByteArray body = reply->readAll();
    m_replyUrl = reply->url().toString();
    const bool autologinUrl = m_replyUrl.contains(SECURITY_INFO_AUTOLOGINTOKEN, Qt::CaseSensitive);
    const bool failed = reply->error() != QNetworkReply::NoError;

    qCDebug(qxCategory).noquote() << "onReplyFinished"
                                  << "Reply finished, length:" << body.size()
                                  << "success:" << (failed ? "false" : "true");
    if (!autologinUrl)
        qCDebug(qxCategory).noquote() << "onReplyFinished"
                                      << "Reply finished,  url:" << scrubbedUrl(QUrl(m_replyUrl));

    if (failed) {
        qCWarning(qxCategory).noquote() << QStringLiteral("clsVellConnectionManager::") + "onReplyFinished"
                                               + " error:" + networkErrorName(reply->error());
        if (!autologinUrl)
            qCWarning(qxCategory).noquote() << QStringLiteral("clsVellConnectionManager::") + "onReplyFinished"
                                                   + " url:" + scrubbedUrl(QUrl(m_replyUrl))
                                                   + " contents:" + OutsideText::forLog(FilterOutSecurityInfo(body));
    }

    reply->close();
    if (failed) {
        qCDebug(qxCategory) << "onReplyFinished"
                            << "QTSDK6XX - Reply finished failed: do not change m_state";
        return;
    }

    // A duplicate or late reply of another request (a second auto-login
    // reply while the profile is awaited, say) must not be read as this one.
    const int state = m_state.load();
    const auto step = static_cast<ReplyStep>(reply->property(kReplyStepProperty).toInt());
    if (!awaits(state, step)) {
        qCDebug(qxCategory) << "onReplyFinished"
                            << "Dropping a reply of another request; state" << state;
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
        line += QStringLiteral(" bytes: %1 ").arg(body.size()) + OutsideText::forLog(QString::fromUtf8(logged));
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

// The sign-in's requests; the login-token state machine sends them.

void VCM::sendAutologinTokenRequest()
{
    const QString path = fillPlaceholders(LTI_ACCOUNT_AUTOLOGINTOKEN_GET, {{QStringLiteral(":token:"), m_loginToken}});
    newNetRequest(StdznVellAPIUrl(path, false, false));
    addVellHeaders(false, false, QStringLiteral("GET"), 0, QString());
    track(m_manager->get(*m_netRequest), ReplyStep::AutologinToken);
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
