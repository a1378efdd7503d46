// Login token store and user identity: the one place that hands the REST core
// its login token, and the reaction to the user id it reports.

#include "ui/mainwindow/MainWindow.h"

#include "api/clsVellConnectionManager.h"
#include "config/clsSettings.h"
#include "implementations/Controller.h"
#include "ui/reactions/MovingReactionDialog.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/clsWebLoginAccessToken.h"
#include "util/qxlog.h"

#include <QDateTime>

namespace {

// Signed-in states of the REST core's login-token machine.
bool mainWindowLoginIsSignedInState(int state)
{
    return state >= clsVellConnectionManager::STATE_AUTOLOGIN_REPLY_RECEIVED && state <= 999;
}

} // namespace

void MainWindow::setLoginToken(const QString &loginToken)
{
    // Token values never reach the log.
    qCDebug(qxCategory) << "setLoginToken";
    if (!loginToken.isEmpty() && (m_signOutHeldForClass || m_shownForSignInDuringClass))
        takePageSignInForClass();
    if (loginToken == m_loginToken) {
        qCDebug(qxCategory) << "Ignoring unchanged login token";
        return;
    }

    const bool replacing = !m_loginToken.isEmpty();
    m_loginToken = loginToken;
    m_loginTokenTime = QDateTime::currentMSecsSinceEpoch();

    if (replacing && m_connectionManager && mainWindowLoginIsSignedInState(m_connectionManager->state())) {
        // The REST core keeps its sign-in; only the saved access token follows.
        qCDebug(qxCategory) << "Login token changed:";
        if (!m_userId.isEmpty() && m_settings) {
            m_settings->setValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, m_userId),
                                 getLoginToken(), true);
        } else {
            qCWarning(qxCategory) << "not saving login token, no userid";
        }
        return;
    }

    qCDebug(qxCategory) << "Got new login token:";
    m_autologinTokenWaitState = 0;
    emit loginTokenChanged(m_loginToken);
}

// The sign-in page is back after a sign-in: the REST core signs out, and the
// signed-out instructor's tokens go with it, so the next sign-in starts the
// REST core again even when the page hands the same login token, and no
// sender (a draining uploader, the live channel) goes on with the old bearer.
// While a class runs its requests (stop, end, results, uploads) still need
// them: only the auto-login token goes now (the next sign-in is the page's
// own, not the ended one's), the rest when the class ends, unless the page
// has signed in again by then.
void MainWindow::signOutOfTheRestCore()
{
    if (!m_connectionManager || !mainWindowLoginIsSignedInState(m_connectionManager->state()))
        return;
    if (classKeepsSignIn()) {
        qCInfo(qxCategory) << "the page signed out during a class: the class keeps its sign-in until it ends";
        m_signOutHeldForClass = true;
        m_autologinToken.clear();
        return;
    }
    signOutNow();
}

void MainWindow::signOutNow()
{
    m_signOutHeldForClass = false;
    qCDebug(qxCategory) << "onUrlChanged"
                        << "logging out of API";
    if (m_connectionManager)
        m_connectionManager->resetAuthStateToLoggedOut();
    m_loginToken.clear();
    m_autologinToken.clear();
    m_webLoginAccessToken.clear();
    m_startCourseAccessToken.clear();
    clsWebLoginAccessToken::clear();
    // The clicker uploaders send nothing until a sign-in names whose the
    // next token is.
    if (m_baseController)
        m_baseController->updateAccessToken(QString());
}

bool MainWindow::classKeepsSignIn() const
{
    for (IToolbarEventSink *sink : {m_mainToolbar, m_eventToolbar}) {
        if (sink && !sink->meetingId().isEmpty())
            return true;
    }
    return false;
}

void MainWindow::showForSignInDuringClass()
{
    qCInfo(qxCategory) << "showForSignInDuringClass";
    m_shownForSignInDuringClass = true;
    show();
    raise();
    activateWindow();
}

void MainWindow::takePageSignInForClass()
{
    qCInfo(qxCategory) << "the page signed in again during the class: its access token goes to the class";
    m_signOutHeldForClass = false;
    // Until the new sign-in stores its token the page may still hold the
    // one the class ran with, which the cloud refuses now.
    awaitPageAccessToken(
        [](MainWindow *self, const QString &token) {
            self->storePageAccessToken(token);
            self->showClassAfterSignIn();
        },
        m_webLoginAccessToken);
}

// The window was shown for the sign-in: once the class has the new token it
// goes again and the class's toolbar comes back on top.
void MainWindow::showClassAfterSignIn()
{
    if (!m_shownForSignInDuringClass)
        return;
    m_shownForSignInDuringClass = false;
    if (!classKeepsSignIn())
        return;
    // Back to the class's menu, as at its start: the page's next title must
    // not show the window again over the toolbar.
    switchMenu(MENU_COURSES, MENU_SESSION);
    hide();
    for (IToolbarEventSink *sink : {m_mainToolbar, m_eventToolbar}) {
        if (sink && !sink->meetingId().isEmpty())
            sink->showAndRaise();
    }
}

QString MainWindow::getLoginToken() const
{
    if (!m_autologinToken.isEmpty() && m_autologinTokenTime > m_loginTokenTime)
        return m_autologinToken;
    return m_loginToken;
}

QString MainWindow::getPreferredLoginToken() const
{
    return m_autologinToken.isEmpty() ? m_loginToken : m_autologinToken;
}

void MainWindow::onReceivedUserId(QString userId)
{
    if (m_settings)
        m_settings->setValue(clsSettings::ACCOUNT_USER_LOGIN_USERID, userId);
    if (userId == m_userId)
        return;

    qCDebug(qxCategory) << "onReceivedUserId" << userId;
    const QString previousUserId = m_userId;
    m_userId = userId;

    if (m_connectionManager && mainWindowLoginIsSignedInState(m_connectionManager->state())
        && !previousUserId.isEmpty()) {
        // Another user signed in while the REST core still holds the first one.
        qCWarning(qxCategory) << "onReceivedUserId" << userId << "logout from" << previousUserId;
        m_connectionManager->resetAuthStateToLoggedOut();
    }

    if (m_mainToolbar)
        mainToolbar()->onSetUserId(userId);
    if (m_eventToolbar)
        eventToolbar()->onSetUserId(userId);
    if (m_reactionsWindow)
        m_reactionsWindow->onSetUserId(userId);

    if (!m_loginToken.isEmpty() && !m_rememberMe.isEmpty()) {
        qCDebug(qxCategory) << "saving token"
                            << "remember me"
                            << "for" << userId;
        synchronizeRememberme();
    } else {
        qCDebug(qxCategory) << "one or more missing:"
                            << "token" << !m_loginToken.isEmpty() << "remember me" << !m_rememberMe.isEmpty();
    }
}

void MainWindow::setupAutologinTokenRequest()
{
    if (m_connectionManager) {
        m_connectionManager->setPostAuthAsyncRequest(
            clsVellConnectionManager::StdznVellAPIUrl(clsVellConnectionManager::ACCOUNT_API_CREATE_AUTOLOGIN_TOKEN_POST,
                                                      false, false),
            QStringLiteral("POST"));
    }
    if (m_autologinTokenWaitState != 0) {
        qCDebug(qxCategory) << "setupAutologinTokenRequest"
                            << "resetting autologin token wait state from" << m_autologinTokenWaitState;
        m_autologinTokenWaitState = 0;
    } else {
        qCDebug(qxCategory) << "setupAutologinTokenRequest"
                            << "autologin token wait state already 0";
    }
}
