// Automatic sign-in: the secret key and the auto-login token kept per user,
// the load of the web application once the token is in (or the launch
// course started instead), the single-sign-on cookies and the page's access
// token. No line here carries a key, a token, a cookie value or a URL that
// holds a token.

#include "ui/mainwindow/MainWindow.h"

#include "config/clsSettings.h"
#include "ui/mainwindow/MainWindowForm.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QTime>
#include <QTimer>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>

void MainWindow::onReceivedSecretKey(QString secretKey)
{
    if (secretKey.isEmpty())
        qCWarning(qxCategory) << "onReceivedSecretKey"
                              << "Secret key is empty";

    if (!m_userId.isEmpty()) {
        qCDebug(qxCategory) << "User:" << m_userId;
        if (m_settings)
            m_settings->setValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_SECRETKEY, m_userId), secretKey,
                                 true);
    } else {
        qCWarning(qxCategory) << "onReceivedSecretKey"
                              << "Cannot save secret key"
                              << "(no userid)";
    }
}

void MainWindow::onReceivedAutologinToken(QJsonDocument autologinTokenDoc)
{
    if (m_autologinTokenWaitState >= 1) {
        qCDebug(qxCategory) << "onReceivedAutologinToken"
                            << "waitstate" << m_autologinTokenWaitState << "(ignoring)";
        return;
    }
    if (autologinTokenDoc.isEmpty() || autologinTokenDoc.isNull()) {
        qCWarning(qxCategory) << "Invalid or empty JSON document";
        onTimeoutAutologinTokenWait();
        return;
    }
    const QJsonValue token = autologinTokenDoc.object().value(QStringLiteral("token"));
    // A token that is not a non-empty text is as good as none: it would sign nobody in.
    if (token.isUndefined() || !token.isString() || token.toString().isEmpty()) {
        qCWarning(qxCategory) << "No token value in JSON doc";
        onTimeoutAutologinTokenWait();
        return;
    }

    m_autologinTokenWaitState = 1;
    ++m_loginTokenCount;
    m_autologinToken = token.toString();
    m_autologinTokenTime = QDateTime::currentMSecsSinceEpoch();
    qCInfo(qxCategory) << "onReceivedAutologinToken"
                       << "pass" << m_loginTokenCount << "got autologin token";

    if (!m_userId.isEmpty()) {
        if (m_settings)
            m_settings->setValue(clsSettings::userKey(clsSettings::ACCOUNT_USER_LOGIN_ACCESS_TOKEN, m_userId),
                                 m_autologinToken, true);
    } else {
        qCWarning(qxCategory) << "onReceivedAutologinToken"
                              << "failing to save access token, no userid";
    }

    if (m_loginTokenCount != 1) {
        qCDebug(qxCategory) << "saved, state:" << m_autologinTokenWaitState << "count:" << m_loginTokenCount;
    } else if (m_launchedByUrl && !m_launchDirective.isEmpty() && !m_launchCourseId.isEmpty()) {
        m_deferredInitialUrl = getInitialWebEngineUrl();
        qCDebug(qxCategory) << "deferred loading"
                            << "- activating toolbar with" << m_launchCourseId;
        closeSplash(SPLASH_MAIN_PAGE_UP | SPLASH_MINIMUM_TIME);
        emit ready(this);
        postUpdateInClassActivitiesInit();
        if (m_mainToolbar)
            mainToolbar()->setLaunchDirective(m_launchDirective);
        if (m_eventToolbar)
            eventToolbar()->setLaunchDirective(m_launchDirective);
        onStartCourse(m_launchCourseId);
    } else if (m_coursesDisplayedCount < 1 && !isCoursesListPageTitle(m_lastPageTitle)) {
        // The page may have named the course list before the refresh that
        // counts it: a load now would take the list, and the course the
        // instructor picks there, away.
        loadInitialUrlAndArmNotShownTimer();
    } else {
        qCDebug(qxCategory) << "manual login, cdc:" << m_coursesDisplayedCount;
    }
}

void MainWindow::onTimeoutAutologinTokenWait()
{
    if (m_autologinTokenWaitState != 0)
        return;
    m_autologinTokenWaitState = -1;
    qCInfo(qxCategory) << "onTimeoutAutologinTokenWait"
                       << "url set:";
    loadInitialUrlAndArmNotShownTimer();
}

void MainWindow::loadInitialUrlAndArmNotShownTimer()
{
    if (ui && ui->webEngineView)
        ui->webEngineView->setUrl(QUrl(getInitialWebEngineUrl()));
    qCDebug(qxCategory).noquote() << "initial url loaded at"
                                  << QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    QTimer::singleShot(m_mainWindowNotShownMs, this, &MainWindow::onTimeoutMainWindowNotShown);
}

void MainWindow::onReadyReceived(QWidget *)
{
    runInClassSetUpOncePainted();
}

void MainWindow::handleCookieAdded(const QNetworkCookie &cookie)
{
    const QString name = QString::fromUtf8(cookie.name());
    qCDebug(qxCategory) << "cookie added with name:" << name;
    if (name.contains(QLatin1String("shib"), Qt::CaseSensitive))
        m_ssoCookies.append(cookie);
}

void MainWindow::getWebLoginAccessToken()
{
    if (!ui || !ui->webLogin)
        return;
    // Signed in: what an earlier run left goes now, with the token held now.
    // The read below may answer late or be dropped; the uploader follows
    // every token published after.
    replayHeldClickerVotes();
    // The answer comes whenever the view runs the script: a course start may
    // have stored the page's token by then, and that token is the newer one.
    const quint64 storedBefore = m_pageTokensStored;
    runPageScript(ui->webLogin->page(), JS_GET_ACCESS_TOKEN, [storedBefore](MainWindow *self, const QVariant &answer) {
        qCDebug(qxCategory) << "getWebLoginAccessToken() - runJavaScript() window.sessionStorage.access_token = ";
        if (self->m_pageTokensStored != storedBefore) {
            qCDebug(qxCategory) << "getWebLoginAccessToken"
                                << "answer older than the course start's token, dropped";
            return;
        }
        self->updateWebLoginAccessToken(answer.toString());
    });
}

bool MainWindow::updateWebLoginAccessToken(QString accessToken)
{
    if (!ui)
        return false;
    qCDebug(qxCategory) << "accessToken=";
    // A view without the page's token (the hidden sign-in view loads none)
    // must not take the course start's token away from the class.
    if (!accessToken.isEmpty() && !pageTokenWaitsForClassSignIn(accessToken)) {
        m_webLoginAccessToken = accessToken;
        publishWebLoginAccessToken();
    }
    continueShowCourseList();
    return true;
}
