#include "api/clsVellConnectionManager.h"

#include "api/globalLogText.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QJsonObject>
#include <QMutexLocker>

// The login-token state machine: the state it is in, what moves it on, and
// what it reads from each reply of the sign-in.

using VCM = clsVellConnectionManager;

namespace {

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
    qCDebug(qxCategory) << "onLoginTokenChanged"
                        << "not wait for login:" << state;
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
        qCDebug(qxCategory) << "onResetLoginToken"
                            << "m_loginToken is empty";
    m_loginToken = loginToken;
    ++m_signInGeneration;
    changeState(STATE_LOGIN_TOKEN_RECEIVED);
    runState();
}

int VCM::advanceToAuthState(QString pUserId, QString pSecretKey, QUrl pPostCompletionRequest, QString pRequestMethod)
{
    if (m_state.load() > STATE_AUTOLOGIN_REPLY_RECEIVED)
        return m_state.load();

    qCDebug(qxCategory) << "advanceToAuthState"
                        << "Advancing state from" << m_state.load() << "to STATE_SECRET_KEY_RECEIVED";
    ++m_signInGeneration;
    setCredentials(pUserId, pSecretKey);
    changeState(STATE_SECRET_KEY_RECEIVED);

    if (pPostCompletionRequest.isEmpty()) {
        qCDebug(qxCategory) << "advanceToAuthState"
                            << "no post-completion request";
        return runState();
    }

    const QString method = pRequestMethod.isEmpty() ? QStringLiteral("GET") : pRequestMethod;
    const QString loggedUrl = scrubbedUrl(pPostCompletionRequest);
    if (asyncWebRequest(pPostCompletionRequest, method)) {
        qCDebug(qxCategory).noquote() << "advanceToAuthState"
                                      << "sent post-completion request:" << loggedUrl << "method:" << pRequestMethod
                                      << "new state:" << m_state.load();
        return m_state.load();
    }
    qCWarning(qxCategory).noquote() << "Failed asyncWebRequest" << loggedUrl;
    return runState();
}

void VCM::resetAuthStateToLoggedOut()
{
    qCDebug(qxCategory) << "resetAuthStateToLoggedOut"
                        << "reset from" << m_state.load();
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

bool VCM::readUserId()
{
    if (!m_replyJson) {
        changeState(STATE_ERROR);
        qCDebug(qxCategory) << "No JSON reply received";
        return false;
    }
    if (m_replyJson->isNull()) {
        changeState(STATE_ERROR);
        qCDebug(qxCategory).noquote() << "JSON is null:" << jsonShape(m_replyJson->object());
        return false;
    }
    const QJsonValue userId = m_replyJson->object().value(QStringLiteral("userId"));
    if (userId.isUndefined()) {
        changeState(STATE_ERROR);
        qCDebug(qxCategory).noquote() << "userId is undefined:" << jsonShape(m_replyJson->object());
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
    // The profile names the instructor: only its shape reaches the log.
    qCDebug(qxCategory).noquote() << "Profile:" << jsonShape(profile.object());
    emit on_receivedUserProfile(userId(), profile);
    if (!stillAt(STATE_RECEIVED_USER_PROFILE, generation))
        return false;
    qCInfo(qxCategory).noquote() << "Completed user authentication for user" << userId();
    changeState(STATE_AUTHENTICATED);
    return true;
}
