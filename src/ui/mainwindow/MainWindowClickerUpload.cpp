// The clicker uploader's side of the window: the bearer token it sends, and
// what the instructor sees while the cloud refuses it.

#include "ui/mainwindow/MainWindow.h"

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "implementations/Controller.h"
#include "ui/dialogs/dlgHeldVotesQuitPrompt.h"
#include "ui/mainwindow/MainWindowForm.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/clsWebLoginAccessToken.h"
#include "util/qxlog.h"

#include <QWebEngineView>

void MainWindow::publishWebLoginAccessToken()
{
    // A page that answered nothing leaves every sender the token it has.
    if (m_webLoginAccessToken.isEmpty())
        return;
    clsWebLoginAccessToken::publish(m_webLoginAccessToken);
    if (m_baseController)
        m_baseController->updateAccessToken(m_webLoginAccessToken);
}

void MainWindow::handleUploadCredentialsChanged(int status)
{
    if (status == 0) {
        qCInfo(qxCategory) << "the cloud takes the clicker votes again";
        return;
    }
    if (status == API_UPLOAD_TOKEN_WANTED) {
        qCInfo(qxCategory) << "a clicker uploader has no access token of the signed-in instructor";
    } else {
        qCWarning(qxCategory) << "the cloud refused the clicker votes' credentials, HTTP" << status;
        // The connection is up and the votes wait for the next sign-in: the
        // class's notice of the ended sign-in tells the instructor, once.
        IMainToolbarWindow *toolbar = getToolbar();
        if (clsVellCourseSession *session = toolbar ? toolbar->courseSession() : nullptr)
            session->reportRefusedForToken(m_webLoginAccessToken, "remote-batch");
    }
    // The page keeps the token the web application handed it last: a newer
    // one than the uploader sent goes to the uploader, once the page has it
    // (just after a sign-in it may have none yet). Only the web
    // application's own document is heard: another host's page (a sign-in
    // page, a link it followed) may hold a token of anyone's under that name.
    if (!ui || !ui->webEngineView)
        return;
    const quint64 storedBefore = m_pageTokensStored;
    const QString refused = status == API_UPLOAD_TOKEN_WANTED ? QString() : m_webLoginAccessToken;
    awaitPageAccessToken(
        [storedBefore](MainWindow *self, const QString &token) {
            if (self->m_pageTokensStored != storedBefore || token.isEmpty())
                return;
            // Known already: handed on again, for an uploader that never had it.
            if (token == self->m_webLoginAccessToken) {
                self->publishWebLoginAccessToken();
                return;
            }
            if (self->pageTokenWaitsForClassSignIn(token))
                return;
            qCInfo(qxCategory) << "the page holds a new access token; the clicker uploader takes it";
            self->m_webLoginAccessToken = token;
            ++self->m_pageTokensStored;
            self->publishWebLoginAccessToken();
        },
        refused, PageTokenWaiter::ClickerUploader);
}

const QString MainWindow::HELD_CLICKER_VOTES_FOLDER = QStringLiteral("held-clicker-votes");

void MainWindow::keepHeldClickerVotes()
{
    // Kept as the signed-in instructor's: only that instructor's sign-in
    // sends them again.
    if (m_baseController)
        m_baseController->setHeldVotesFolder(getWorkingFolderPath() + QLatin1Char('/') + HELD_CLICKER_VOTES_FOLDER,
                                             m_userId);
}

void MainWindow::replayHeldClickerVotes()
{
    if (!m_baseController)
        return;
    const ClickerUploadAddresses addresses = clickerUploadAddresses();
    m_baseController->replayHeldVotes(addresses.serverUrl, addresses.remoteServiceUrl, m_clientType, m_clientTag,
                                      m_userId);
}

MainWindow::ClickerUploadAddresses MainWindow::clickerUploadAddresses()
{
    return {clsVellConnectionManager::StdznVellAPIAuthorityPrefix(BRANCH_SELECTION, false, false),
            clsVellConnectionManager::RemoteServiceAPIUrl(QStringLiteral("/v1/remote-batch"), false, false).toString()};
}

bool MainWindow::heldClickerVotesKeepTheWindow()
{
    if (m_heldVotesQuitAnswered || !m_baseController)
        return false;
    const int held = m_baseController->heldVoteCount();
    if (held <= 0)
        return false;
    qCWarning(qxCategory) << "quitting with" << held << "clicker votes not sent yet: asking";
    dlgHeldVotesQuitPrompt prompt(held, this);
    const bool quit = prompt.exec() == QDialog::Accepted;
    qCInfo(qxCategory) << "held clicker votes at quit:" << (quit ? "quit" : "wait");
    m_heldVotesQuitAnswered = quit;
    return !quit;
}
