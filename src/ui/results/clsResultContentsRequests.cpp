// The question requests of the result contents pane: deleting the shown
// question, its short-answer case sensitivity, and the quiz feedback uploads,
// with their replies and retry dialogs.

#include "ui/results/clsResultContents.h"

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "data/clsQuestionResults.h"
#include "platforms/FocusFrameManager.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/dialogs/dlgErrorRetryOnTop.h"
#include "ui/results/IResultContentsOwner.h"
#include "ui/results/dlgConfirmQuestionDelete.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "api/ICloudMainWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"
#include "util/OutsideText.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

using VCM = clsVellConnectionManager;

namespace {

// The reply property that tells which question request a reply answers.
const char *const kResultContentsRequestKind = "qxQuestionRequestKind";
// The kinds start at 1, so the 0 that QVariant::toInt gives for a value it can't convert matches
// neither of them.
constexpr int RESULT_CONTENTS_REQUEST_DELETE = 1;
constexpr int RESULT_CONTENTS_REQUEST_CASE_SENSITIVITY = 2;
// The activity service's service type for the header helper.
constexpr int RESULT_CONTENTS_SERVICE_TYPE = 9;

const char *resultContentsBoolText(bool value)
{
    return value ? "true" : "false";
}

// First occurrence of each id stays, in order.
QList<QString> resultContentsWithoutDuplicates(const QList<QString> &ids)
{
    // Ids q1, q2, q1 come back as q1, q2.
    QList<QString> unique;
    for (const QString &id : ids) {
        if (!unique.contains(id))
            unique.append(id);
    }
    return unique;
}

// The reply's own signals only log.
void resultContentsLogReplyFinished(const char *slotName)
{
    qCDebug(qxCategory) << slotName;
}

void resultContentsLogReplyError(const char *slotName, QNetworkReply::NetworkError errorCode)
{
    qCWarning(qxCategory).noquote() << slotName << networkErrorName(errorCode);
}

// Both placeholders are handed over each time. A caller whose path needs only one of them passes
// an empty string for the other.
QString resultContentsQuestionPath(const QString &path, const QString &questionId, const QString &activityId)
{
    return VCM::fillPlaceholders(
        path, {{QStringLiteral(":activityid:"), activityId}, {QStringLiteral(":questionid:"), questionId}});
}

} // namespace

// ---- Shared request helpers

bool clsResultContents::prepareQuestionRequest(QNetworkRequest &request, const QString &method, const QByteArray &body,
                                               bool jsonBody)
{
    // Sets the timeout and adds the service headers. False means that nothing may be sent; each
    // sender returns on it before it records a request kind or creates a reply.
    ICloudMainWindow *mainWindow = ICloudMainWindow::registered();
    if (!mainWindow || !mainWindow->m_connectionManager) {
        qCCritical(qxCategory) << "prepareQuestionRequest"
                               << "no connection manager, not sent:" << method;
        return false;
    }
    // A reply that never comes must still reach the failure path.
    request.setTransferTimeout(mainWindow->m_connectionManager->requestTimeout());
    // The body size goes into the headers, so the body has to be final before this call and must
    // not change afterwards. Without a JSON body the content type is passed as an empty string.
    mainWindow->m_connectionManager->addVellHeadersTo(&request, jsonBody, true, method,
                                                      static_cast<unsigned long>(body.size()),
                                                      jsonBody ? VCM::MIME_APPLICATION_JSON : QString(),
                                                      mainWindow->m_webLoginAccessToken, RESULT_CONTENTS_SERVICE_TYPE);
    // Runs after the headers were added so that the log has the full set. Authorization and other
    // credential headers are logged by name only; the values of the rest go through
    // FilterOutSecurityInfo.
    for (const QByteArray &name : request.rawHeaderList()) {
        const QString headerName = QString::fromLatin1(name);
        if (headerName.compare(VCM::VELL_API_HEADER_NAME_AUTHORIZATION, Qt::CaseInsensitive) == 0
            || VCM::isCredentialName(headerName)) {
            qCDebug(qxCategory).noquote() << headerName + QStringLiteral(": ");
        } else {
            qCDebug(qxCategory).noquote()
                << headerName + QStringLiteral(": ")
                       + VCM::FilterOutSecurityInfo(QString::fromLatin1(request.rawHeader(name)));
        }
    }
    return true;
}

// The caller connects to the returned reply and, if needed, sets its kind. The reply is released
// by the handler for completed requests, not by the caller. URL and body are logged only through
// the scrubbing helpers.
QNetworkReply *clsResultContents::sendQuestionRequest(QNetworkAccessManager *manager, const QNetworkRequest &request,
                                                      const QByteArray &method, const QByteArray &body)
{
    QNetworkReply *reply = manager->sendCustomRequest(request, method, body);
    qCDebug(qxCategory).noquote() << "request sent:" << method
                                  << "finished=" << resultContentsBoolText(reply->isFinished())
                                  << scrubbedUrl(reply->url()) << loggedOutsideText(body);
    return reply;
}

dlgErrorRetryOnTop *clsResultContents::questionSettingRetryDialog() const
{
    return m_dlgQuestionSettingRetry;
}

dlgErrorRetryOnTop *clsResultContents::feedbackRetryDialog() const
{
    return m_dlgFeedbackRetry;
}

// For log lines only. m_questionData is null after a completed delete, so the text "unknown" is a
// normal result.
QString clsResultContents::shownQuestionIdForLog() const
{
    return m_questionData ? m_questionData->m_questionUuid : QStringLiteral("unknown");
}

// ---- Question deletion

void clsResultContents::openQuestionDeleteDialog()
{
    // show() returns at once and the outcome arrives by signal. QDialog::finished comes for each
    // way of closing and only tidies up; on_confirmed alone starts the delete.
    auto *dialog = new dlgConfirmQuestionDelete(this);
    connect(dialog, &QDialog::finished, this, &clsResultContents::handleQuestionDeleteDialogFinished);
    connect(dialog, &dlgConfirmQuestionDelete::on_confirmed, this, &clsResultContents::handleQuestionDeleteConfirmed);
    dialog->show();
}

void clsResultContents::handleQuestionDeleteDialogFinished()
{
    // A window inside the compare dialog has no toolbar to bring back.
    QWidget *window = parentWidget();
    if (auto *toolbar = window ? dynamic_cast<IMainToolbarWindow *>(window->parentWidget()) : nullptr)
        toolbar->restoreAllWindowsOnDialogClose();
    // Hands the focus back with a reason that matches how the user last worked.
    m_btnMenu->setFocus(FocusFrameManager::wasLastInteractionKeyboard() ? Qt::TabFocusReason : Qt::MouseFocusReason);
}

// Sends the DELETE and treats the question as deleted at once, without waiting for the server. The
// reply is handled in handleNetworkRequestCompleted, which reports success or failure through
// on_questionDeleteCompleted.
void clsResultContents::handleQuestionDeleteConfirmed()
{
    if (!m_questionData)
        return;
    // Receivers of the signal below may free the question; the guarded pointer then turns null and
    // does not dangle.
    QPointer<clsQuestionResults> question(m_questionData);
    qCDebug(qxCategory) << "handleQuestionDeleteConfirmed" << question->m_questionUuid << question->m_activityId;

    QNetworkRequest request(
        VCM::StdznActivityServiceAPIUrl(resultContentsQuestionPath(VCM::ACTIVITIES_V2_STDZN_QUESTION_DELETE_DELETE,
                                                                   question->m_questionUuid, question->m_activityId),
                                        false, false, true));
    const QByteArray body = QStringLiteral("{}").toLocal8Bit();
    // If this fails the question keeps its state, since STATE_DELETED is set only after the
    // request has gone out.
    if (!prepareQuestionRequest(request, QStringLiteral("DELETE"), body, false))
        return;
    // A fallback for replies without the kind property; the property set on the reply takes
    // precedence.
    m_pendingRequestType = RESULT_CONTENTS_REQUEST_DELETE;
    QNetworkReply *reply = m_networkManager->sendCustomRequest(request, QByteArrayLiteral("DELETE"), body);
    reply->setProperty(kResultContentsRequestKind, RESULT_CONTENTS_REQUEST_DELETE);
    qCDebug(qxCategory).noquote() << "delete request sent:" << scrubbedUrl(reply->url()) << body;
    connect(reply, &QNetworkReply::finished, this, &clsResultContents::handleDeleteRequestFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &clsResultContents::handleDeleteRequestError);

    // State, pending pointer and reply map are all filled in before the signal, so that its
    // receivers find the delete fully recorded.
    question->setQuestionState(clsQuestionResults::STATE_DELETED);
    m_questionDataBeingDeleted = question.data();
    // Ties the question to its own reply. By the time the reply arrives the pane may show another
    // question, and m_questionData would name the wrong one.
    m_deleteReplies.insert(reply, question);
    emit on_questionDeleteRequested(question.data());
    if (!question)
        return;
    // Not forced: the pane is redrawn in full only if the new state makes a visible difference.
    handleQuestionData(question.data(), getInstance(), false);

    IResultContentsOwner *owner = m_resultsWindow ? m_resultsWindow : m_quizResultsWindow;
    if (!owner)
        return;
    const int index = owner->handleGetIndex(question.data());
    const int last = owner->handleGetLast(false);
    const int count = owner->handleGetQuestionCount(false);
    // The question was known to the owner and no undeleted one is left, so there is no list to
    // refresh.
    if (index >= 0 && count == 0) {
        qCDebug(qxCategory) << "handleQuestionDeleteConfirmed"
                            << "closing, idx:" << index << "last:" << last
                            << "last-inc-deleted:" << owner->handleGetLast(true) << "undel:" << count;
        return;
    }
    qCDebug(qxCategory) << "handleQuestionDeleteConfirmed"
                        << "idx:" << index << "last:" << last << "undel count:" << count;
    owner->handleRefreshQuestionListView();
}

void clsResultContents::handleDeleteRequestFinished()
{
    resultContentsLogReplyFinished("handleDeleteRequestFinished");
}

void clsResultContents::handleDeleteRequestError(QNetworkReply::NetworkError errorCode)
{
    resultContentsLogReplyError("handleDeleteRequestError", errorCode);
}

// Handles the replies to both the delete and the case-sensitivity request. Failures are reported
// first, then the reply is logged, and only a success goes on to change the question data.
void clsResultContents::handleNetworkRequestCompleted(QNetworkReply *networkReply)
{
    if (!networkReply)
        return;
    // The reply is freed only when control returns to the event loop, so it can still be read in
    // the rest of this method.
    networkReply->deleteLater();
    // The reply's own mark is preferred because requests can overlap. If a DELETE is followed by a
    // PATCH before the first reply arrives, m_pendingRequestType is already 2, while the DELETE
    // reply still carries 1.
    const QVariant kindProperty = networkReply->property(kResultContentsRequestKind);
    const int kind = kindProperty.isValid() ? kindProperty.toInt() : m_pendingRequestType;
    const bool succeeded = networkReply->error() == QNetworkReply::NoError;
    // The question this DELETE was sent for, not whatever is shown now.
    const QPointer<clsQuestionResults> deleted = m_deleteReplies.take(networkReply);

    // The user can repeat the request from the dialog or cancel, which sets the combo back.
    if (kind == RESULT_CONTENTS_REQUEST_CASE_SENSITIVITY && !succeeded) {
        qCWarning(qxCategory) << "handleNetworkRequestCompleted"
                              << "Setting SA's case sensitivity failed:" << loggedReplyError(*networkReply)
                              << "question id:" << shownQuestionIdForLog();
        showQuestionSettingRetryDialog();
    }
    if (kind == RESULT_CONTENTS_REQUEST_DELETE) {
        // Sent for success and failure alike. The question pointer is null if the question was
        // freed in the meantime, so receivers must test it.
        emit on_questionDeleteCompleted(deleted.data(), succeeded);
        if (!succeeded) {
            // The pointer is tested again here because a receiver of the signal above may have
            // freed the question.
            qCCritical(qxCategory) << "handleNetworkRequestCompleted"
                                   << "question delete failed:" << loggedReplyError(*networkReply)
                                   << "question id:" << (deleted ? deleted->m_questionUuid : QStringLiteral("unknown"));
        }
    }

    // Taken before readAll, which empties the reply and would leave a count of 0.
    const qint64 bytes = networkReply->bytesAvailable();
    qCDebug(qxCategory).noquote() << "handleNetworkRequestCompleted"
                                  << "networkReply->url()=" << scrubbedUrl(networkReply->url());
    qCDebug(qxCategory).noquote() << "handleNetworkRequestCompleted"
                                  << resultContentsBoolText(networkReply->isFinished()) << bytes
                                  << networkErrorName(networkReply->error());
    if (bytes > 0)
        qCDebug(qxCategory).noquote() << "handleNetworkRequestCompleted" << loggedOutsideText(networkReply->readAll());
    if (!succeeded)
        return;

    if (kind == RESULT_CONTENTS_REQUEST_CASE_SENSITIVITY) {
        qCDebug(qxCategory) << "Setting SA's case sensitivity succeeded:"
                            << "question id:" << shownQuestionIdForLog();
        IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
        if (toolbar && m_questionData) {
            // The old result id is cleared before the toolbar is asked for the votes, so that the
            // update starts without it.
            m_questionData->clearResultIdAfterChangingSaCaseSensitivity();
            toolbar->updateVotes(m_questionData->m_questionUuid, true);
        }
    } else if (kind == RESULT_CONTENTS_REQUEST_DELETE) {
        // Lets go of the question only if it is still the one on display. If the user has moved
        // on, m_questionData stays. From here until another question arrives the field is null,
        // which is why so many methods here begin with a null test.
        if (m_questionData && m_questionData == m_questionDataBeingDeleted) {
            m_questionData = nullptr;
            m_questionDataBeingDeleted = nullptr;
        }
    }
}

// ---- Short-answer case sensitivity

void clsResultContents::setupBarChartFocusPolicy()
{
    // Replaces the case-sensitivity combo with a new one in the same place in the layout. The old
    // one is remembered first, because createCaseSensitivityCombo puts the new combo into
    // m_comboCaseSensitivity.
    QPointer<clsVellCustomCombo> oldCombo = m_comboCaseSensitivity;
    if (oldCombo) {
        // The old combo lives on until the event loop frees it. Once disconnected, it can't change
        // the question or send a request in that time.
        disconnect(oldCombo, &clsVellCustomCombo::onSelectionChanged, this,
                   &clsResultContents::handleQuestionCaseSensitivitySelectionChanged);
        disconnect(oldCombo, &clsVellCustomCombo::onComboSelectionChanged, this,
                   &clsResultContents::handleQuestionCaseSensitivityComboSelectionChanged);
    }
    qCDebug(qxCategory).noquote() << "m_comboCaseSensitivity = new clsVellCustomCombo - globalAccessibility="
                                  << resultContentsBoolText(globalAccessibility);
    createCaseSensitivityCombo();
    if (oldCombo) {
        // QLayout::replaceWidget returns the layout item of the old widget and leaves it to the
        // caller, hence the delete. That frees only the item, or nothing if the result is null,
        // not the combo itself.
        delete m_layoutCaseSensitivity->replaceWidget(oldCombo, m_comboCaseSensitivity, Qt::FindChildrenRecursively);
        // The combo keeps its parent and would still be drawn until deleteLater takes effect.
        oldCombo->hide();
        oldCombo->deleteLater();
    }
    // The chart view may have no bar chart, in which case only the combo is renewed.
    if (clsVellBarChart *chart = m_chartView->barChart())
        chart->setupFocusPolicy();
}

// Shared by both combo slots: stores the choice in the question and passes it on to the bar chart.
// The stored value is the combo's index; the text is only logged. False means that there was no
// question to change.
bool clsResultContents::applyCaseSensitivityChoice(const char *slotName, const QString &caseSensitivityValue)
{
    const int index = m_comboCaseSensitivity->currentIndex();
    qCDebug(qxCategory) << slotName << "caseSensitivityValue: " << caseSensitivityValue << "currentIndex: " << index;
    if (!m_questionData)
        return false;
    m_questionData->m_shortAnswerCaseSensitivity = index;
    // Asks the question after the new value was stored, so the chart gets the setting just chosen.
    if (clsVellBarChart *chart = m_chartView->barChart())
        chart->setCaseSensitive(m_questionData->isCaseSensitiveShortAnswerPollQuestion());
    return true;
}

// Changes only the local state and sends nothing; the slot below is the one that also informs the
// service.
void clsResultContents::handleQuestionCaseSensitivitySelectionChanged(QString caseSensitivityValue)
{
    applyCaseSensitivityChoice("handleQuestionCaseSensitivitySelectionChanged", caseSensitivityValue);
}

void clsResultContents::handleQuestionCaseSensitivityComboSelectionChanged(QString caseSensitivityValue)
{
    // On false m_questionData is null, and the call below would read through it.
    if (!applyCaseSensitivityChoice("handleQuestionCaseSensitivityComboSelectionChanged", caseSensitivityValue))
        return;
    sendEnableShortAnswerCaseSensitivityReq(caseSensitivityValue == STEM_CASE_SENSITIVITY_KEY_YES,
                                            m_questionData->m_questionUuid);
}

// Sends the setting as a PATCH. It can be called for a new choice or for a retry.
void clsResultContents::sendEnableShortAnswerCaseSensitivityReq(bool enable, QString questionId)
{
    qCDebug(qxCategory) << "sendEnableShortAnswerCaseSensitivityReq";
    // Recorded before anything can fail, because the retry handler repeats this value and the
    // cancel handler uses it to set the combo back.
    m_enableShortAnswerCaseSensitivity = enable;
    QNetworkRequest request(VCM::StdznActivityServiceAPIUrl(
        resultContentsQuestionPath(VCM::ACTIVITIES_V2_STDZN_QUESTION_SETTING_PATCH, questionId, QString()), false,
        false, true));
    qCDebug(qxCategory).noquote() << "enableShortAnswerCaseSensitivityRequest->url()=" << scrubbedUrl(request.url());

    // For true the body is {"enableShortAnswerCaseSensitivity":true}.
    const QJsonObject json{{QStringLiteral("enableShortAnswerCaseSensitivity"), enable}};
    const QByteArray body = QJsonDocument(json).toJson(QJsonDocument::Compact);
    qCDebug(qxCategory).noquote() << "m_questionEnableShortAnswerCaseSensitivityJsonBody=" << compactJson(json);
    qCDebug(qxCategory).noquote() << "requestBoby=" << body;
    if (!prepareQuestionRequest(request, QStringLiteral("PATCH"), body, true))
        return;

    // Set only once the request is ready to go, so a request that was never sent leaves the
    // earlier kind in place.
    m_pendingRequestType = RESULT_CONTENTS_REQUEST_CASE_SENSITIVITY;
    QNetworkReply *reply = sendQuestionRequest(m_networkManager, request, QByteArrayLiteral("PATCH"), body);
    reply->setProperty(kResultContentsRequestKind, RESULT_CONTENTS_REQUEST_CASE_SENSITIVITY);
    connect(reply, &QNetworkReply::finished, this,
            &clsResultContents::handleEnableShortAnswerCaseSensitivityRequestFinished);
    connect(reply, &QNetworkReply::errorOccurred, this,
            &clsResultContents::handleEnableShortAnswerCaseSensitivityRequestError);
}

void clsResultContents::handleEnableShortAnswerCaseSensitivityRequestFinished()
{
    resultContentsLogReplyFinished("handleEnableShortAnswerCaseSensitivityRequestFinished");
}

void clsResultContents::handleEnableShortAnswerCaseSensitivityRequestError(QNetworkReply::NetworkError errorCode)
{
    resultContentsLogReplyError("handleEnableShortAnswerCaseSensitivityRequestError", errorCode);
}

// One dialog serves all failures: if it is already open, a further failure changes nothing.
void clsResultContents::showQuestionSettingRetryDialog()
{
    qCDebug(qxCategory) << "showQuestionSettingRetryDialog";
    if (!m_dlgQuestionSettingRetry || m_dlgQuestionSettingRetry->isVisible())
        return;
    m_dlgQuestionSettingRetry->show();
    m_dlgQuestionSettingRetry->raise();
}

void clsResultContents::handleQuestionSettingRetryClikced()
{
    qCDebug(qxCategory) << "handleQuestionSettingRetryClikced";
    // Without a shown question there is no question path to send to.
    if (!m_questionData) {
        qCWarning(qxCategory) << "handleQuestionSettingRetryClikced"
                              << "no question shown, nothing sent";
        return;
    }
    sendEnableShortAnswerCaseSensitivityReq(m_enableShortAnswerCaseSensitivity, m_questionData->m_questionUuid);
}

void clsResultContents::handleQuestionSettingRetryCancelClicked()
{
    qCDebug(qxCategory) << "handleQuestionSettingRetryCancelClicked"
                        << "Cancel clicked from RetryDialog";
    // Undoes the choice on screen: a failed attempt with true selects entry 0, one with false
    // entry 1. updateCaseSensitivityRow uses the same two entry numbers.
    m_comboCaseSensitivity->handleSetCurrent(m_enableShortAnswerCaseSensitivity ? 0 : 1);
}

// ---- Quiz feedback

void clsResultContents::flushPendingFeedback(clsQuestionResults *questionData)
{
    // Acts only when the pane is about to leave the edited question. An update of the same
    // question keeps the edit pending, so text still being typed is not uploaded at each refresh.
    // Must be called while m_questionData is still the old question.
    if (m_isQuiz && questionData != m_questionData && m_questionFeedbackChanged)
        handleCheckAndSendQuestionFeedback();
}

// Moves the pending edit into the sending list and uploads everything on that list. Ids stay there
// until a reply confirms them, so feedback that failed earlier goes out again along with the next
// edit.
void clsResultContents::handleCheckAndSendQuestionFeedback()
{
    qCDebug(qxCategory) << "handleCheckAndSendQuestionFeedback";
    // Nothing edited, or no feedback manager because this is not a quiz pane.
    if (!m_questionFeedbackChanged || !m_feedbackNetworkManager)
        return;
    // The edited question was dropped: its edits have no question to go to.
    if (!m_questionData) {
        m_questionFeedbackChanged = false;
        return;
    }
    const QString text = m_questionData->m_quizFeedback;
    const QString questionId = m_questionData->m_questionUuid;

    // More than one entry always goes as a batch, duplicates removed.
    m_feedbackQuestionIdSendingList.append(questionId);
    // The map keeps one text per id and insert replaces the older one, so batches and retries use
    // the latest text.
    m_feedbackByQuestionId.insert(questionId, text);
    // The size is 1 only if nothing else is unconfirmed. If q1 is still waiting and is edited
    // again, the list is q1, q1: it goes out as a batch, reduced to the single entry q1. If q2 is
    // edited instead, q1 and q2 go out together.
    if (m_feedbackQuestionIdSendingList.size() == 1) {
        sendQuestionFeedback(text, questionId);
    } else {
        m_feedbackQuestionIdSendingList = resultContentsWithoutDuplicates(m_feedbackQuestionIdSendingList);
        sendBatchQuestionFeedback(m_feedbackQuestionIdSendingList);
    }

    // Cleared without waiting for the reply; from here on the sending list keeps track of what is
    // unconfirmed.
    m_questionFeedbackChanged = false;
}

// Uploads the feedback of one question, whose id goes into the URL. Text and id are parameters and
// not read from m_questionData, since a retry may concern a question that is no longer shown.
void clsResultContents::sendQuestionFeedback(QString feedback, QString questionId)
{
    qCDebug(qxCategory) << "sendQuestionFeedback";
    if (!m_feedbackNetworkManager) {
        qCWarning(qxCategory) << "sendQuestionFeedback"
                              << "not a quiz pane";
        return;
    }
    QNetworkRequest request(VCM::StdznActivityServiceAPIUrl(
        resultContentsQuestionPath(VCM::ACTIVITIES_V2_STDZN_QUESTION_INSTRUCTOR_FEEDBACK_PATCH, questionId,
                                   m_questionData ? m_questionData->m_activityId : QString()),
        false, false, true));
    qCDebug(qxCategory).noquote() << "addQuestionFeedbackRequest->url()=" << scrubbedUrl(request.url());

    // The text goes in unchanged here; toJson does the escaping that JSON requires.
    const QJsonObject json{{QStringLiteral("feedback"), feedback}};
    const QByteArray body = QJsonDocument(json).toJson(QJsonDocument::Compact);
    qCDebug(qxCategory).noquote() << "m_questionFeedbackJsonBody=" << compactJson(json);
    qCDebug(qxCategory).noquote() << "requestBoby=" << body;

    sendFeedbackPatch(request, body);
}

// Uploads several texts in one request. The ids travel in the body, so the question id for the
// path is left empty. The texts come from m_feedbackByQuestionId, so each id must have been
// entered there first.
void clsResultContents::sendBatchQuestionFeedback(QList<QString> questionIds)
{
    qCDebug(qxCategory) << "sendBatchQuestionFeedback";
    if (!m_feedbackNetworkManager) {
        qCWarning(qxCategory) << "sendBatchQuestionFeedback"
                              << "not a quiz pane";
        return;
    }
    QNetworkRequest request(VCM::StdznActivityServiceAPIUrl(
        resultContentsQuestionPath(VCM::ACTIVITIES_V2_STDZN_QUESTION_BATCH_INSTRUCTOR_FEEDBACK_PATCH, QString(),
                                   m_questionData ? m_questionData->m_activityId : QString()),
        false, false, true));
    qCDebug(qxCategory).noquote() << "addQuestionFeedbackRequest->url()=" << scrubbedUrl(request.url());

    // The batch service reads escaped line feeds and tabs.
    QJsonArray questions;
    for (const QString &questionId : questionIds) {
        // This is a copy: the escaping below does not reach the map, so a retry starts from the
        // original text and does not escape twice.
        QString text = m_feedbackByQuestionId.value(questionId);
        if (text.contains(QLatin1Char('\n'))) {
            qCDebug(qxCategory).noquote() << "Feedback text string contains \n and needs to be escaped";
            // The line feed becomes a backslash and the letter n, and toJson then escapes that
            // backslash. After JSON decoding the service sees the two characters, not a line feed.
            text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        }
        if (text.contains(QLatin1Char('\t'))) {
            qCDebug(qxCategory).noquote() << "Feedback text string contains \t and needs to be escaped";
            text.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
        }
        questions.append(QJsonObject{{QStringLiteral("questionId"), questionId}, {QStringLiteral("feedback"), text}});
    }
    const QJsonObject json{{QStringLiteral("questions"), questions}};
    const QByteArray body = QJsonDocument(json).toJson(QJsonDocument::Compact);
    qCDebug(qxCategory).noquote() << "m_questionFeedbackJsonBody=" << compactJson(json);
    qCDebug(qxCategory).noquote() << "requestBoby=" << body;

    sendFeedbackPatch(request, body);
}

// Common end of the single and the batch upload. The replies get no request kind, because feedback
// has its own manager and completion handler, which recognises the confirmed questions from the
// reply body.
void clsResultContents::sendFeedbackPatch(QNetworkRequest &request, const QByteArray &body)
{
    if (!prepareQuestionRequest(request, QStringLiteral("PATCH"), body, true))
        return;
    QNetworkReply *reply = sendQuestionRequest(m_feedbackNetworkManager, request, QByteArrayLiteral("PATCH"), body);
    connect(reply, &QNetworkReply::finished, this, &clsResultContents::handleAddQuestionFeedbackRequestFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &clsResultContents::handleAddQuestionFeedbackRequestError);
}

void clsResultContents::handleAddQuestionFeedbackRequestFinished()
{
    resultContentsLogReplyFinished("handleAddQuestionFeedbackRequestFinished");
}

void clsResultContents::handleAddQuestionFeedbackRequestError(QNetworkReply::NetworkError errorCode)
{
    resultContentsLogReplyError("handleAddQuestionFeedbackRequestError", errorCode);
}

// Takes confirmed ids off the sending list. On failure the list stays as it is, so the retry
// dialog can send the same set again.
void clsResultContents::handleFeedbackNetworkRequestCompleted(QNetworkReply *networkReply)
{
    if (!networkReply)
        return;
    // Freed from the event loop later, so the reply stays readable until this method returns.
    networkReply->deleteLater();
    const qint64 bytes = networkReply->bytesAvailable();
    const QNetworkReply::NetworkError error = networkReply->error();

    if (error != QNetworkReply::NoError) {
        qCCritical(qxCategory) << "handleFeedbackNetworkRequestCompleted"
                               << "question feedback failed:" << loggedReplyError(*networkReply)
                               << "question id:" << (m_questionData ? m_questionData->m_questionUuid : QString());
        showFeedbackRetryDialog();
        return;
    }

    qCDebug(qxCategory).noquote() << "handleFeedbackNetworkRequestCompleted"
                                  << resultContentsBoolText(networkReply->isFinished()) << bytes
                                  << networkErrorName(error);
    qCDebug(qxCategory).noquote() << "networkReply->url()=" << scrubbedUrl(networkReply->url());
    // A success without a body names no question and thus confirms none; the ids stay on the list
    // and go out with the next upload.
    if (bytes < 1)
        return;
    const QByteArray data = networkReply->readAll();
    qCDebug(qxCategory).noquote() << "dataReceived=" << OutsideText::forLog(VCM::FilterOutSecurityInfo(data));
    // Data that is not valid JSON gives a null document, which is neither array nor object, so the
    // list is left unchanged.
    const QJsonDocument doc = QJsonDocument::fromJson(data);

    // Only the ids a reply names are confirmed.
    if (doc.isArray()) {
        // Each element has the form {"question":{"questionId":"q1"}}. A missing or mistyped level
        // yields an empty object or string in Qt, so such an element ends up with an empty id and
        // is skipped.
        for (const QJsonValue &element : doc.array()) {
            const QString questionId = element.toObject()
                                           .value(QStringLiteral("question"))
                                           .toObject()
                                           .value(QStringLiteral("questionId"))
                                           .toString();
            if (!questionId.isEmpty() && m_feedbackQuestionIdSendingList.contains(questionId))
                m_feedbackQuestionIdSendingList.removeAll(questionId);
        }
    } else if (doc.isObject()) {
        // A single object has the id at the top level, as in {"questionId":"q1"}.
        const QString questionId = doc.object().value(QStringLiteral("questionId")).toString();
        if (!questionId.isEmpty() && m_feedbackQuestionIdSendingList.contains(questionId))
            m_feedbackQuestionIdSendingList.removeOne(questionId);
    }
    qCDebug(qxCategory) << "m_feedbackQuestionIdSendingList=" << m_feedbackQuestionIdSendingList;
}

// Stays quiet if the dialog is already open, so several failed uploads lead to one prompt.
void clsResultContents::showFeedbackRetryDialog()
{
    qCDebug(qxCategory) << "Showing feedback retry dialog";
    if (!m_dlgFeedbackRetry || m_dlgFeedbackRetry->isVisible())
        return;
    m_dlgFeedbackRetry->show();
    m_dlgFeedbackRetry->raise();
}

// Sends again whatever is still unconfirmed: nothing for an empty list, a single request for one
// id, a batch for more. Duplicates go first, so that q1, q1 counts as one id.
void clsResultContents::handleFeedbackRetryClikced()
{
    qCDebug(qxCategory) << "Retry clicked from RetryDialog";
    m_feedbackQuestionIdSendingList = resultContentsWithoutDuplicates(m_feedbackQuestionIdSendingList);
    if (m_feedbackQuestionIdSendingList.size() == 1) {
        const QString questionId = m_feedbackQuestionIdSendingList.first();
        // The text comes from the map, so the retry works even when the pane now shows another
        // question.
        sendQuestionFeedback(m_feedbackByQuestionId.value(questionId), questionId);
    } else if (m_feedbackQuestionIdSendingList.size() > 1) {
        sendBatchQuestionFeedback(m_feedbackQuestionIdSendingList);
    }
}

// Drops nothing: unconfirmed ids stay on the sending list and are included when the next edit is
// uploaded.
void clsResultContents::handleFeedbackRetryCancelClicked()
{
    qCDebug(qxCategory) << "Cancel clicked from RetryDialog";
}
