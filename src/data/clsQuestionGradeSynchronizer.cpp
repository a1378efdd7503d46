/*
 * Sends one grading change of a question over the network and records the result ids that come
 * back. start() connects the sync signal to the grade and calls submit, which picks create,
 * update, remove or batch requests by the ids already known. handleCompletion takes every reply,
 * stores new ids in the question record and emits on_syncStatus. A failure usually leads to a
 * retry dialog, whose retry builds the requests anew and whose cancel emits the signal. Grade and
 * question may go away meanwhile, so guards are tested before use. After releaseWhenDone() the
 * object deletes itself once no request is running.
 */
#include "data/clsQuestionGradeSynchronizer.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "data/clsQuestionGrade.h"
#include "data/clsQuestionResults.h"
#include "api/IToolbarEventSink.h"
#include "api/ICloudMainWindow.h"
#include "api/clsToolbarSinkGate.h"
#include "util/IMainWindow.h"
#include "util/IRetryDialog.h"
#include "util/qxlog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

using VCM = clsVellConnectionManager;

// Numbers the synchronizers in the order of their construction; messages carry the number so that
// those of several changes can be told apart.
int clsQuestionGradeSynchronizer::g_nextSerialNumber = 1;

namespace {

const char *const kRetryDialogClass = "dlgErrorRetryOnTop";
const int kActivityServiceType = 9;

// Factory, teller and timeout live in function statics: one setting holds for all synchronizers,
// and each is created at first use, whatever the order of static initialisation.
clsQuestionGradeSynchronizer::RetryDialogFactory &gradeRetryDialogFactory()
{
    static clsQuestionGradeSynchronizer::RetryDialogFactory factory;
    return factory;
}

clsQuestionGradeSynchronizer::SignInEndedTeller &signInEndedTeller()
{
    static clsQuestionGradeSynchronizer::SignInEndedTeller teller;
    return teller;
}

int &transferTimeout()
{
    static int ms = VCM::HTTP_REQ_TIMEOUT_VALUE;
    return ms;
}

QString retryTitle()
{
    return QStringLiteral("Unable to Save Your Grading Changes");
}

QString retryDetails()
{
    return QStringLiteral("You can try again, or grade this question after class.");
}

// submit lower-cases the trigger answers of these types before it looks up their result ids and
// builds the bodies, so "B" is looked up and sent as "b".
bool isLowerCasedType(int type)
{
    return type == clsQuestionTypes::POLL_QUESTION_MC || type == clsQuestionTypes::POLL_QUESTION_MA
           || type == clsQuestionTypes::POLL_QUESTION_GROUP_MC;
}

QString placeholder(const char *name)
{
    return QString::fromLatin1(name);
}

// The result id is offered only to templates that name it, so callers with a create or batch path
// can leave the argument out.
QString questionPath(const QString &pathTemplate, const QString &activityId, const QString &questionId,
                     const QString &resultId = QString())
{
    QList<QPair<QString, QString>> values{{placeholder(":activityid:"), activityId},
                                          {placeholder(":questionid:"), questionId}};
    if (pathTemplate.contains(placeholder(":resultid:")))
        values.append({placeholder(":resultid:"), resultId});
    return VCM::fillPlaceholders(pathTemplate, values);
}

QString removeAnswerPath(const QString &resultId)
{
    return VCM::fillPlaceholders(VCM::RESULTS_V2_REMOVE_INSTRUCTOR_ANSWER, {{placeholder(":resultid:"), resultId}});
}

// A target body that neither marks the question correct nor carries an area
// has nothing to create.
bool isEmptyTargetBody(const QJsonObject &body)
{
    // A missing or non-boolean value reads as false, and the region then decides. With correct
    // false, an empty array as region makes the body empty, while a non-empty string does not.
    if (body.value(QStringLiteral("correct")).toBool())
        return false;
    const QJsonValue region = body.value(QStringLiteral("region"));
    if (region.isUndefined() || region.isNull())
        return true;
    if (region.isString())
        return region.toString().isEmpty();
    if (region.isArray())
        return region.toArray().isEmpty();
    if (region.isObject())
        return region.toObject().isEmpty();
    // A region that is a number or a boolean counts as content.
    return false;
}

} // namespace

void clsQuestionGradeSynchronizer::setRetryDialogFactory(RetryDialogFactory factory)
{
    gradeRetryDialogFactory() = std::move(factory);
}

// The teller is asked when a request comes back with status 401; if it returns true, the change
// ends without a retry dialog.
void clsQuestionGradeSynchronizer::setSignInEndedTeller(SignInEndedTeller teller)
{
    signInEndedTeller() = std::move(teller);
}

// Zero or less restores the default, since Qt takes a transfer timeout of 0 as none at all. The
// value is read as each request is built, so requests already sent keep theirs.
void clsQuestionGradeSynchronizer::setTransferTimeoutMs(int ms)
{
    transferTimeout() = ms > 0 ? ms : VCM::HTTP_REQ_TIMEOUT_VALUE;
}

int clsQuestionGradeSynchronizer::transferTimeoutMs()
{
    return transferTimeout();
}

bool clsQuestionGradeSynchronizer::isQuestionTypeSupportBestFlag(int questionType)
{
    return questionType == clsQuestionTypes::POLL_QUESTION_NUMERIC || questionType == clsQuestionTypes::POLL_QUESTION_SA
           || questionType == clsQuestionTypes::POLL_QUESTION_STEM;
}

// Grade and question are not owned; m_gradeGuard and m_questionGuard tell later whether they still
// exist, which the plain pointers beside them cannot. Nothing is sent before start().
clsQuestionGradeSynchronizer::clsQuestionGradeSynchronizer(clsQuestionGrade *grade, int referenceIndex,
                                                           clsQuestionResults *question, QStringList triggerAnswerList,
                                                           QList<bool> isTriggerCorrectList, QString otherAnswer,
                                                           bool isOtherCorrect, bool isOther, bool targetCorrect,
                                                           bool isQuiz, bool isInstructorAnswerDeleteUsingDeleteButton)
    : QObject(nullptr)
    , m_grade(grade)
    , m_questionResults(question)
    , m_referenceIndex(referenceIndex)
    , m_triggerAnswerList(std::move(triggerAnswerList))
    , m_isTriggerCorrectList(std::move(isTriggerCorrectList))
    , m_otherAnswer(std::move(otherAnswer))
    , m_isOtherCorrect(isOtherCorrect)
    , m_isOther(isOther)
    , m_isTargetCorrect(targetCorrect)
    , m_isQuiz(isQuiz)
    , m_isInstructorAnswerDeleteUsingDeleteButton(isInstructorAnswerDeleteUsingDeleteButton)
    , m_serialNumber(g_nextSerialNumber++)
    , m_gradeGuard(grade)
    , m_questionGuard(question)
{
    // The two lists are read together by index; a shorter flag list counts
    // the missing flags as incorrect rather than reading past its end.
    while (m_isTriggerCorrectList.size() < m_triggerAnswerList.size())
        m_isTriggerCorrectList.append(false);

    // All requests of this object share one manager and one handler, so handleCompletion has to
    // tell the replies apart by their URL and body.
    connect(&m_networkManager, &QNetworkAccessManager::finished, this, &clsQuestionGradeSynchronizer::handleCompletion);

    createRetryDialog();
    if (!m_retryDialog)
        qCWarning(qxCategory) << "clsQuestionGradeSynchronizer"
                              << "no retry dialog";
}

void clsQuestionGradeSynchronizer::createRetryDialog()
{
    // Without a factory m_retryDialog stays null, and showRetryDialog then reports a failure at
    // once.
    if (!gradeRetryDialogFactory())
        return;
    // Parented to the active toolbar while the gate holds it: the main
    // window retires its toolbars with the gate closed. Without one the
    // dialog stands alone.
    const bool parented = clsToolbarSinkGate::call([this](IToolbarEventSink &toolbar) {
        // The cast gives null for a toolbar that is not a widget, and the dialog is then made
        // without a parent.
        m_retryDialog = gradeRetryDialogFactory()(kRetryDialogClass, dynamic_cast<QWidget *>(&toolbar));
    });
    if (!parented)
        m_retryDialog = gradeRetryDialogFactory()(kRetryDialogClass, nullptr);
    if (!m_retryDialog)
        return;
    if (auto *texts = dynamic_cast<IRetryDialog *>(m_retryDialog.data())) {
        texts->setTitle(retryTitle());
        texts->setContext(retryTitle());
        texts->setDetails(retryDetails());
    }
    // Signals are connected by name at run time, as the concrete dialog class is not known here. A
    // renamed signal or slot, handleRetryClikced included, would still compile but no longer
    // connect.
    connect(m_retryDialog.data(), SIGNAL(on_clickedRetry()), this, SLOT(handleRetryClikced()));
    connect(m_retryDialog.data(), SIGNAL(on_clickedCancel()), this, SLOT(handleRetryCancelClicked()));
}

clsQuestionGradeSynchronizer::~clsQuestionGradeSynchronizer()
{
    // The toolbar that parents the dialog may have deleted it already; the
    // guard is null then and the dialog is not deleted a second time.
    delete m_retryDialog.data();
}

// Works once for each object; a second call only logs. Retries go through submitNetworkRequest,
// which may be called repeatedly.
void clsQuestionGradeSynchronizer::start()
{
    if (m_isStarted) {
        qCWarning(qxCategory) << "start"
                              << "already started, serial:" << m_serialNumber;
        return;
    }
    m_isStarted = true;
    if (m_gradeGuard) {
        m_startedElapsedMs = m_grade->syncElapsedMs();
        // A change released before its start is still sent, but the grade is no longer connected
        // to hear its status.
        if (!m_released)
            connect(this, &clsQuestionGradeSynchronizer::on_syncStatus, m_grade, &clsQuestionGrade::handleSyncStatus,
                    Qt::UniqueConnection);
    }
    submitNetworkRequest();
}

// Ends only the report to the grade. Requests in flight go on, and their replies still write
// result ids into the question.
void clsQuestionGradeSynchronizer::stop()
{
    if (m_gradeGuard)
        disconnect(this, &clsQuestionGradeSynchronizer::on_syncStatus, m_grade, &clsQuestionGrade::handleSyncStatus);
}

// Gives the object charge of its own lifetime: when idle it is deleted once control returns to the
// event loop, otherwise after its last reply. The caller must not use the pointer afterwards.
// m_released also keeps later failures from opening the retry dialog.
void clsQuestionGradeSynchronizer::releaseWhenDone()
{
    stop();
    m_released = true;
    if (m_retryDialog && m_retryDialog->isVisible()) {
        qCCritical(qxCategory) << "releaseWhenDone"
                               << "grading change not saved, retry no longer offered, serial:" << m_serialNumber;
        m_retryDialog->hide();
    }
    deleteIfReleasedAndIdle();
}

// Gives null once the record is gone, while m_questionResults itself would still hold the old
// address. Ask again after each wait for a reply instead of keeping the result.
clsQuestionResults *clsQuestionGradeSynchronizer::question() const
{
    return m_questionGuard ? m_questionResults : nullptr;
}

void clsQuestionGradeSynchronizer::deleteIfReleasedAndIdle()
{
    // deleteLater rather than delete, because handleCompletion gets here from inside a signal of
    // m_networkManager, a member that would be destroyed while still emitting.
    if (m_released && m_requestsInFlight == 0)
        deleteLater();
}

void clsQuestionGradeSynchronizer::submitNetworkRequest()
{
    submit(m_isQuiz);
}

// Applies the quiz rules whatever m_isQuiz says.
void clsQuestionGradeSynchronizer::submitQuizNetworkRequest()
{
    submit(true);
}

// Looks up the result ids and builds the bodies anew at each call, so a retry sees ids stored
// since the first attempt. quiz changes how the id of an other answer is found, whether that
// answer can be removed, whether an empty target is skipped and which questions count as
// case-sensitive.
void clsQuestionGradeSynchronizer::submit(bool quiz)
{
    if (!question()) {
        qCWarning(qxCategory) << "return since m_questionResults=" << static_cast<void *>(question());
        return;
    }
    if (!m_gradeGuard) {
        // The bodies are the grade's; without it nothing can be built.
        qCCritical(qxCategory) << "submitNetworkRequest"
                               << "grade gone, grading change not sent, serial:" << m_serialNumber;
        return;
    }
    clsQuestionResults *const record = question();
    const int type = record->getQuestionType();

    bool caseSensitive = false;
    if (quiz) {
        caseSensitive = record->isCaseSensitiveShortAnswerPollQuestion();
        qCDebug(qxCategory) << "isCaseSensitiveShortAnswerPollQuestion=" << caseSensitive;
    } else {
        // Outside quizzes POLL_QUESTION_STEM counts as case-sensitive too. Of the bodies built
        // below, only the batch one takes this flag.
        caseSensitive =
            record->isCaseSensitiveShortAnswerPollQuestion() || type == clsQuestionTypes::POLL_QUESTION_STEM;
        qCDebug(qxCategory) << "isCaseSensitiveQuestion=" << caseSensitive;
    }

    const QString activityId = record->m_activityId;
    const QString questionId = record->m_questionUuid;

    if (isLowerCasedType(type)) {
        for (QString &answer : m_triggerAnswerList)
            answer = answer.toLower();
    }

    const bool isTarget = type == clsQuestionTypes::POLL_QUESTION_TARGET;
    const bool resultsDeleteFeature = true; // remove the instructor answer rather than mark it incorrect

    // One answer gets a request of its own: a target, an other answer alone, or exactly one
    // trigger answer. Two triggers, or one trigger with an other answer, take the batch branch
    // below. With neither triggers nor an other answer, that branch sends nothing.
    bool singlePath = false;
    QString resultId;
    QString answer;
    bool correct = false;
    bool removeChoice = false;
    if (isTarget) {
        singlePath = true;
        resultId = record->getResultIdOnTargetQuestion();
    } else if (m_isOther && m_triggerAnswerList.isEmpty()) {
        singlePath = true;
        if (quiz) {
            // A quiz looks for the text among the ordinary answers first and tries the other
            // answer only when that finds no id.
            resultId = record->getResultIdOnAnswer(m_otherAnswer);
            if (resultId.isEmpty())
                resultId = record->getResultIdOnOtherAnswer(m_otherAnswer);
        } else {
            resultId = record->getResultIdOnOtherAnswer(m_otherAnswer);
            // An other answer marked incorrect is removed rather than updated, but only if it has
            // a result id. Without one, the create request below goes out with correct set to
            // false.
            removeChoice = resultsDeleteFeature && !m_isOtherCorrect;
        }
        answer = m_otherAnswer;
        correct = m_isOtherCorrect;
    } else if (!m_isOther && m_triggerAnswerList.size() == 1) {
        singlePath = true;
        answer = m_triggerAnswerList.first();
        resultId = record->getResultIdOnAnswer(answer);
        correct = m_isTriggerCorrectList.value(0, false);
    }

    bool sent = false;
    if (singlePath) {
        // An empty id means that no result is known for this answer, so one is created; a known id
        // is removed or updated instead.
        if (resultId.isEmpty()) {
            const QJsonDocument body = m_grade->getGradingOnCreateResult(activityId, questionId, answer, correct,
                                                                         m_isOther, m_isTargetCorrect);
            // sendRequest takes the body from m_payload, so this has to be set right before each
            // call that sends one.
            m_payload = body.toJson(QJsonDocument::Compact);
            if (isTarget && !quiz && isEmptyTargetBody(body.object())) {
                qCDebug(qxCategory) << "submitNetworkRequest"
                                    << "no target area to save";
            } else {
                sendRequest(Method::Post,
                            questionPath(VCM::ACTIVITIES_V2_STDZN_QUESTION_RESULTS_POST, activityId, questionId), true);
                sent = true;
            }
        } else if (removeChoice) {
            // The removal names its result in the path and sends no body. m_payload keeps its
            // earlier content, which is also what the message at the end logs.
            sendRequest(Method::Post, removeAnswerPath(resultId), false);
            sent = true;
        } else {
            const QJsonDocument body = m_grade->getGradingOnUpdateResult(activityId, questionId, resultId, answer,
                                                                         correct, m_isOther, m_isTargetCorrect);
            m_payload = body.toJson(QJsonDocument::Compact);
            sendRequest(Method::Patch,
                        questionPath(VCM::ACTIVITIES_V2_STDZN_QUESTION_RESULTS_PATCH, activityId, questionId, resultId),
                        true);
            sent = true;
        }
    } else {
        // Answers with a result id are gathered for one PATCH, the others get a POST each. With a,
        // b and c where only b has an id, that makes two POSTs and one PATCH, so handleCompletion
        // runs three times and, if all succeed, emits on_syncStatus three times.
        QStringList batchResultIds;
        QStringList batchAnswers;
        QList<bool> batchCorrects;
        const QString createPath = questionPath(VCM::ACTIVITIES_V2_STDZN_QUESTION_RESULTS_POST, activityId, questionId);
        for (int i = 0; i < m_triggerAnswerList.size(); ++i) {
            const QString &triggerAnswer = m_triggerAnswerList.at(i);
            const bool triggerCorrect = m_isTriggerCorrectList.value(i, false);
            const QString id = record->getResultIdOnAnswer(triggerAnswer);
            if (!id.isEmpty()) {
                batchResultIds.append(id);
                batchAnswers.append(triggerAnswer);
                batchCorrects.append(triggerCorrect);
            } else {
                const QJsonDocument body = m_grade->getGradingOnCreateResult(activityId, questionId, triggerAnswer,
                                                                             triggerCorrect, false, false);
                m_payload = body.toJson(QJsonDocument::Compact);
                sendRequest(Method::Post, createPath, true);
                sent = true;
            }
        }
        bool hasOther = false;
        if (m_isOther) {
            const QString otherId = record->getResultIdOnOtherAnswer(m_otherAnswer);
            if (!otherId.isEmpty()) {
                hasOther = true;
            } else {
                const QJsonDocument body = m_grade->getGradingOnCreateResult(activityId, questionId, m_otherAnswer,
                                                                             m_isOtherCorrect, true, false);
                m_payload = body.toJson(QJsonDocument::Compact);
                sendRequest(Method::Post, createPath, true);
                sent = true;
                m_isOther = false;
            }
        }
        // hasOther alone is enough for the PATCH: the batch lists are empty when every trigger
        // answer had to be created.
        if (!batchResultIds.isEmpty() || hasOther) {
            const QJsonDocument body = m_grade->getGradingOnBatchUpdateResult(
                activityId, questionId, batchResultIds, batchAnswers, batchCorrects, hasOther,
                record->getResultIdOnOtherAnswer(m_otherAnswer), m_otherAnswer, m_isOtherCorrect, caseSensitive);
            m_payload = body.toJson(QJsonDocument::Compact);
            sendRequest(Method::Patch,
                        questionPath(VCM::ACTIVITIES_V2_STDZN_QUESTION_RESULTS_BATCH_PATCH, activityId, questionId),
                        true);
            sent = true;
        }
    }

    if (quiz) {
        qCDebug(qxCategory) << "submitQuizNetworkRequest"
                            << "m_payload=" << loggedOutsideText(m_payload) << m_lastContentType;
        qCDebug(qxCategory) << "submitQuizNetworkRequest"
                            << "grade update:" << (m_lastReply && m_lastReply->isRunning());
    } else {
        qCDebug(qxCategory) << "submitNetworkRequest"
                            << "m_payload=" << loggedOutsideText(m_payload) << m_lastContentType;
    }
    // No reply follows in this case, so handleCompletion does not run and no on_syncStatus comes
    // from it.
    if (!sent)
        qCDebug(qxCategory) << "submitNetworkRequest"
                            << "nothing to send, serial:" << m_serialNumber;
}

void clsQuestionGradeSynchronizer::sendRequest(Method method, const QString &path, bool withBody)
{
    const QUrl url = VCM::StdznActivityServiceAPIUrl(path, false, false, true);
    QNetworkRequest request(url);
    // A transfer that stalls for this long is aborted and reaches handleCompletion as an error,
    // like any other failed request.
    request.setTransferTimeout(transferTimeoutMs());
    const QString verb = method == Method::Post ? QStringLiteral("POST") : QStringLiteral("PATCH");
    const QByteArray body = withBody ? m_payload : QByteArray();

    ICloudMainWindow *mainWindow = ICloudMainWindow::registered();
    // The length passed along is that of body, so the body must be final before the headers are
    // added.
    if (mainWindow && mainWindow->m_connectionManager) {
        mainWindow->m_connectionManager->addVellHeadersTo(
            &request, false, true, verb, static_cast<unsigned long>(body.size()), VCM::MIME_APPLICATION_JSON,
            mainWindow->m_webLoginAccessToken, kActivityServiceType);
    } else {
        qCWarning(qxCategory) << "submitNetworkRequest"
                              << "no connection manager, request sent without cloud headers";
    }

    qCDebug(qxCategory).noquote() << verb + QStringLiteral(" gradeUpdateRequest->url()=") << scrubbedUrl(url);
    // Names that isCredentialName recognises are kept out of the log.
    for (const QByteArray &name : request.rawHeaderList()) {
        if (VCM::isCredentialName(QString::fromLatin1(name)))
            continue;
        qCDebug(qxCategory) << "header" << name << request.rawHeader(name);
    }
    m_lastContentType = request.header(QNetworkRequest::ContentTypeHeader).toString();

    // Each send adds one and handleCompletion takes one off; deleteIfReleasedAndIdle relies on
    // that balance. m_lastReply cannot stand in for the count, as it holds just the latest of
    // several requests.
    ++m_requestsInFlight;
    m_lastReply = withBody ? m_networkManager.sendCustomRequest(request, verb.toLatin1(), body)
                           : m_networkManager.sendCustomRequest(request, verb.toLatin1());
}

void clsQuestionGradeSynchronizer::handleCompletion(QNetworkReply *networkReply)
{
    if (!networkReply)
        return;
    // Counted down before anything else, so that the deletion checks further on see this request
    // as finished.
    if (m_requestsInFlight > 0)
        --m_requestsInFlight;
    if (networkReply == m_lastReply)
        m_lastReply = nullptr;

    if (networkReply->error() != QNetworkReply::NoError) {
        const char *errorName = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(networkReply->error());
        qCCritical(qxCategory).noquote() << "handleCompletion"
                                         << " Error Code:" << (errorName ? errorName : "unknown")
                                         << " Error String: " << loggedReplyError(*networkReply);
        qCDebug(qxCategory).noquote() << "payload was: " << loggedOutsideText(m_payload);
        // Set before any signal below: on_syncStatus carries the index and this object but not the
        // status.
        m_status = SYNC_STATUS_FAILED;
        networkReply->close();
        if (m_released) {
            // Nobody is left to rebuild the change or to hear about it.
            qCCritical(qxCategory) << "handleCompletion"
                                   << "grading change not saved after its grade closed, serial:" << m_serialNumber;
            deleteIfReleasedAndIdle();
            return;
        }
        // Refused for its token: a retry with it is refused again, so the
        // change goes as a cancelled one and the sign-in notice tells why.
        if (networkReply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 401 && signInEndedTeller()
            && signInEndedTeller()()) {
            qCWarning(qxCategory) << "handleCompletion"
                                  << "grading change refused for its token: the sign-in ended";
            // No dialog appears here, and the status stays SYNC_STATUS_FAILED.
            emit on_syncStatus(m_referenceIndex, this);
            return;
        }
        showRetryDialog();
        return;
    }

    const QByteArray body = networkReply->readAll();
    networkReply->close();
    qCDebug(qxCategory) << "networkReply->url()=" << scrubbedUrl(networkReply->url());
    qCDebug(qxCategory).noquote() << "reply(networkReply->readAll())=" << loggedOutsideText(body);

    // The reply to a removal is recognised by its URL, which must contain the text after the last
    // slash of the template. That segment therefore has to stay free of placeholders and must not
    // occur in the other request paths.
    const QString removeTemplate = VCM::RESULTS_V2_REMOVE_INSTRUCTOR_ANSWER;
    const QString removeInstructorAnswerUrl = removeTemplate.mid(removeTemplate.lastIndexOf(QLatin1Char('/')) + 1);
    qCDebug(qxCategory) << "removeInstructorAnswerUrl: " << removeInstructorAnswerUrl;
    if (networkReply->url().toString().contains(removeInstructorAnswerUrl, Qt::CaseSensitive) && question()) {
        qCDebug(qxCategory) << "Clearing result id on other answer";
        // The result has been removed, so its id is dropped from the record and a later change
        // does not address it again.
        m_questionResults->m_otherResultId = QString();
        IToolbarEventSink *classToolbar = ICloudMainWindow::registeredClassToolbar();
        if (classToolbar && m_isInstructorAnswerDeleteUsingDeleteButton
            && m_questionResults->getQuestionType() == clsQuestionTypes::POLL_QUESTION_SA) {
            m_questionResults->clearResultIdAfterChangingSaCaseSensitivity();
            // Deferred to the event loop, so the votes are collected after this handler has stored
            // its ids and emitted the status. The call is bound to this object and lapses if the
            // object is destroyed first.
            QTimer::singleShot(0, this, &clsQuestionGradeSynchronizer::handleUpdateVotesAfterAnswerDelete);
        }
    }

    // Comes before the signal so that a slot of on_syncStatus already finds the new id in the
    // record.
    writeBackResultId(body);

    qCDebug(qxCategory) << "handleCompletion"
                        << "ok:" << VCM::FilterOutSecurityInfo(body);
    m_status = SYNC_STATUS_SUCCEEDED;
    emit on_syncStatus(m_referenceIndex, this);
    deleteIfReleasedAndIdle();
}

// Stores the id of a result so that a later change of the same answer can update it instead of
// creating another. A body that is no JSON object, lacks resultId or, except for a target, names
// no answer is ignored, and the request still counts as succeeded.
void clsQuestionGradeSynchronizer::writeBackResultId(const QByteArray &body)
{
    if (!question())
        return;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError || document.isNull() || !document.isObject())
        return;
    const QJsonObject reply = document.object();
    const bool isTarget = m_questionResults->getQuestionType() == clsQuestionTypes::POLL_QUESTION_TARGET;
    if (!reply.contains(QStringLiteral("resultId")))
        return;
    if (!isTarget && !reply.contains(QStringLiteral("answer")) && !reply.contains(QStringLiteral("answers")))
        return;

    const QString resultId = reply.value(QStringLiteral("resultId")).toString();
    QString answer;
    const QJsonValue answerValue = reply.value(QStringLiteral("answer"));
    const QJsonValue answersValue = reply.value(QStringLiteral("answers"));
    if (answerValue.isString()) {
        answer = answerValue.toString();
    } else if (answersValue.isArray() && m_questionResults->getQuestionType() == clsQuestionTypes::POLL_QUESTION_MA) {
        // The parts are joined in the order of the reply without a separator: "a" and "c" become
        // "ac". For other question types an array is not read and the answer stays empty.
        for (const QJsonValue &part : answersValue.toArray())
            answer += part.toString();
    } else {
        qCDebug(qxCategory) << " No answers processed from response";
    }

    if (isTarget) {
        // An id already held for the target is kept. A target reply needs no answer text, so it is
        // settled before the checks below.
        if (m_questionResults->getResultIdOnTargetQuestion().isEmpty())
            m_questionResults->m_targetQuestionResultId = resultId;
        return;
    }
    // Tested before the check for an empty answer, because an instructor answer is recorded by its
    // id alone.
    if (reply.value(QStringLiteral("instructorAnswer")).toBool()) {
        m_questionResults->m_otherResultId = resultId;
        return;
    }
    // A reply whose answer could not be read names no answer to map.
    if (answer.isEmpty()) {
        qCWarning(qxCategory) << "handleCompletion"
                              << "result id without an answer, not recorded:" << resultId;
        return;
    }
    // The first id recorded for an answer stays. Both maps are written together, m_answerMap
    // leading from id to answer, so that they remain in step.
    if (!m_questionResults->isResultIdMapContain(answer)) {
        m_questionResults->updateResultIdMap(resultId, answer);
        m_questionResults->m_answerMap[resultId] = answer;
    }
}

void clsQuestionGradeSynchronizer::showRetryDialog()
{
    qCDebug(qxCategory) << "Showing retry dialog";
    // The first dialog may have gone with its toolbar; a new one goes on the
    // toolbar active now.
    if (!m_retryDialog)
        createRetryDialog();
    if (!m_retryDialog) {
        // Without a dialog the failure is reported as if cancelled, never lost.
        qCCritical(qxCategory) << "showRetryDialog"
                               << "no retry dialog, reporting the failure";
        emit on_syncStatus(m_referenceIndex, this);
        return;
    }
    // Several requests of one change can fail one after another; a dialog that is already visible
    // then serves them all.
    if (!m_retryDialog->isVisible()) {
        m_retryDialog->show();
        m_retryDialog->raise();
    }
}

// Goes through submit again rather than resending the failed request: answers whose ids have been
// stored in the meantime can then go out as updates instead of creates.
void clsQuestionGradeSynchronizer::handleRetryClikced()
{
    qCDebug(qxCategory) << "Retry clicked from RetryDialog";
    submitNetworkRequest();
}

// Nothing is sent or undone. m_status is left as the last completion set it, and the signal tells
// the grade, if it is still connected.
void clsQuestionGradeSynchronizer::handleRetryCancelClicked()
{
    qCDebug(qxCategory) << "Cancel clicked from RetryDialog";
    emit on_syncStatus(m_referenceIndex, this);
}

// Toolbar and question are looked up again because either may have gone between the reply and this
// deferred call; the votes are then not collected.
void clsQuestionGradeSynchronizer::handleUpdateVotesAfterAnswerDelete()
{
    qCDebug(qxCategory) << "Collect votes after deleting instructor answer";
    IToolbarEventSink *classToolbar = ICloudMainWindow::registeredClassToolbar();
    if (classToolbar && question())
        classToolbar->updateVotes(m_questionResults->m_questionUuid, true);
}
