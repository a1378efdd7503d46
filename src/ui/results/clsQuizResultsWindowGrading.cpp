// Grading bookkeeping, target grading and the results-sharing switch of the
// classic quiz results window.

#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QSignalBlocker>

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/customcontrols/clsVellCustomTrayHandle.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsQuestionList.h"
#include "ui/results/clsVellQuestionListView.h"
#include "api/ICloudMainWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"
#include "util/OutsideText.h"

namespace {

// Service type of the cloud headers of the share request.
constexpr int kQuizShareApiServiceType = 9;

} // namespace

// ---- Graded set and the share check box

void clsQuizResultsWindow::handleQuestionGradedChanged(bool isGraded, int questionNumber, int triggerInstance)
{
    // The list's badges show grading.
    m_questionListView->update();
    // Only a change made here goes out to the windows beside this one.
    if (triggerInstance == m_instance)
        emit on_questionGradedChanged(questionNumber, isGraded, triggerInstance);
    // Disabling leaves the box ticked: a shared quiz stays shared.
    if (isGraded) {
        m_gradedQuestions.insert(questionNumber, true);
        if (m_gradedQuestions.size() == m_numberOfQuestions)
            m_shareCheckBox->setEnabled(true);
    } else {
        m_gradedQuestions.remove(questionNumber);
        if (m_gradedQuestions.size() != m_numberOfQuestions)
            m_shareCheckBox->setEnabled(false);
    }
}

void clsQuizResultsWindow::handleQuestionGradedChangedFromSibling(int questionNumber, bool isGraded,
                                                                  int triggerInstance)
{
    clsResultsQuestionList::showGradedBySibling(m_questionListView, m_resultContents, m_instance, questionNumber,
                                                isGraded, triggerInstance);
}

// ---- Results sharing

void clsQuizResultsWindow::handleQuizShare(bool isShare)
{
    const QJsonDocument document(QJsonObject{{QStringLiteral("resultsViewable"), isShare}});
    const QByteArray body = document.toJson(QJsonDocument::Indented);
    qCDebug(qxCategory) << "jsonDoc=" << document;
    qCDebug(qxCategory).noquote() << "requestBody=" << body;

    // An empty session id still goes out; the server refuses it.
    clsVellConnectionManager *core = ICloudMainWindow::registeredConnectionManager();
    if (!core) {
        qCCritical(qxCategory) << "handleQuizShare"
                               << "no connection manager, share request not sent";
        return;
    }
    const QString path = clsVellConnectionManager::fillPlaceholders(
        clsVellConnectionManager::QUIZ_API_UPDATE_RESULTS_OPTIONS_POST, {{QStringLiteral(":sessionid:"), m_sessionId}});
    QNetworkRequest request(clsVellConnectionManager::VellAPIUrl(path, false, false));
    // The feedback that follows every reply must not wait on a silent server.
    request.setTransferTimeout(core->requestTimeout());
    core->addVellHeadersTo(&request, true, true, QStringLiteral("POST"), static_cast<unsigned long>(body.size()),
                           clsVellConnectionManager::MIME_APPLICATION_JSON, QString(), kQuizShareApiServiceType);

    // No busy state: every change of the box sends its own request.
    QNetworkReply *reply = m_networkManager->sendCustomRequest(request, QByteArrayLiteral("POST"), body);
    qCDebug(qxCategory).noquote() << "handleQuizShare"
                                  << "finished:" << reply->isFinished()
                                  << clsVellConnectionManager::FilterOutSecurityInfo(request.url().toString()) << body;
    connect(reply, &QNetworkReply::finished, this, &clsQuizResultsWindow::handleQuizShareRequestFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &clsQuizResultsWindow::handleQuizShareRequestError);
}

void clsQuizResultsWindow::turnOffQuizShareIfOn()
{
    if (!m_shareCheckBox->isChecked())
        return;
    {
        const QSignalBlocker blocker(m_shareCheckBox);
        m_shareCheckBox->setChecked(false);
    }
    handleQuizShare(false);
}

void clsQuizResultsWindow::handleNetworkRequestCompleted(QNetworkReply *networkReply)
{
    if (!networkReply)
        return;
    // The reply stays the manager's child and goes with it.
    const qint64 bytes = networkReply->bytesAvailable();
    if (networkReply->error() != QNetworkReply::NoError)
        qCCritical(qxCategory) << "handleNetworkRequestCompleted"
                               << "network request completed failed:" << loggedReplyError(*networkReply);
    qCDebug(qxCategory) << "handleNetworkRequestCompleted" << networkReply->isFinished() << bytes
                        << networkReply->error();
    if (bytes > 0)
        qCDebug(qxCategory).noquote() << OutsideText::forLog(
            clsVellConnectionManager::FilterOutSecurityInfo(networkReply->readAll()));
    // Whatever the outcome.
    m_resultContents->handleCheckAndSendQuestionFeedback();
}

void clsQuizResultsWindow::handleQuizShareRequestFinished()
{
    qCDebug(qxCategory) << "handleQuizShareRequestFinished";
}

// ---- Target grading

void clsQuizResultsWindow::handleStartTargetGrading(clsQuestionResults *questionData)
{
    m_targetGrader->setQuestionData(questionData);
    enableTargetGrading(true);
    emit on_enterLeaveTargetGrading(true, questionData);
    m_targetGrader->restoreFromQuestionData();
}

void clsQuizResultsWindow::handleCancelTargetGrading()
{
    qCDebug(qxCategory) << "handleCancelTargetGrading";
    enableTargetGrading(false);
    emit on_enterLeaveTargetGrading(false, nullptr);
    m_targetGrader->resetAll();
}

void clsQuizResultsWindow::handleSaveTargetGrading()
{
    // Target grading stays on until it is cancelled.
    qCDebug(qxCategory) << "handleSaveTargetGrading";
}

void clsQuizResultsWindow::enableTargetGrading(bool enable)
{
    if (enable) {
        m_listVisibleBeforeTargetGrading = m_questionListView->isVisible();
        m_trayHandle->hide();
        m_questionListView->hide();
        setToolbarLabel(TEXT_TOOLBAR_TARGET);
        m_toolbar->setGroupVisibility(QStringLiteral("RESULTS"), false);
        m_toolbar->setGroupVisibility(QStringLiteral("TARGET"), true);
        // The grading caption is longer than the results title.
        m_toolbar->fitLabel(QStringLiteral("label1"));
        m_resultContents->hide();
        showGrippers();
        m_targetGrader->show();
        return;
    }
    m_targetGrader->hide();
    m_questionListView->setVisible(m_listVisibleBeforeTargetGrading);
    showResultsChrome();
    m_resultContents->show();
}

void clsQuizResultsWindow::handleTargetAreaSelectionChanged(int targetAreaIndex)
{
    if (clsSvgActionButton *button = m_toolbar->getButton(QStringLiteral("TARGET.delete")))
        button->setEnabled(targetAreaIndex >= 0);
}
