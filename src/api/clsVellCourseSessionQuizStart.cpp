#include "api/clsVellCourseSession.h"

#include "api/clsPollingQuestionThread.h"
#include "api/clsQuizzingQuestionWorker.h"
#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "util/qxlog.h"

#include <QJsonValue>

using VCM = clsVellConnectionManager;

// Start of a quiz's questions: the quiz worker on the polling thread, the
// started quiz's question map, the quiz questions asked for again.

namespace {

const QString kKeyQuestion = QStringLiteral("question");
const QString kKeyQuestionNumber = QStringLiteral("questionNumber");

// The object whose pre-authored start is under way (GUI thread only): both
// start slots share one road, which differs only in the quiz type.
const clsVellCourseSession *g_preAuthoredStart = nullptr;

class PreAuthoredStartScope
{
public:
    explicit PreAuthoredStartScope(const clsVellCourseSession *session)
        : m_previous(g_preAuthoredStart)
    {
        g_preAuthoredStart = session;
    }
    ~PreAuthoredStartScope() { g_preAuthoredStart = m_previous; }
    PreAuthoredStartScope(const PreAuthoredStartScope &) = delete;
    PreAuthoredStartScope &operator=(const PreAuthoredStartScope &) = delete;

private:
    const clsVellCourseSession *m_previous;
};

} // namespace

void clsVellCourseSession::handleStartPreAuthoredQuizzingQuestion(int questionType, bool countdownTimer, int timerValue,
                                                                  bool isAnonymous, bool isConfidence,
                                                                  int questionNumber, QString questionId,
                                                                  int quizNumberOfQuestions, bool isSessionResumed)
{
    PreAuthoredStartScope preAuthored(this);
    handleStartQuizzingQuestion(questionType, countdownTimer, timerValue, isAnonymous, isConfidence, questionNumber,
                                questionId, quizNumberOfQuestions, isSessionResumed);
}

void clsVellCourseSession::handleStartQuizzingQuestion(int questionType, bool countdownTimer, int timerValue,
                                                       bool isAnonymous, bool isConfidence, int questionNumber,
                                                       QString questionId, int quizNumberOfQuestions,
                                                       bool isSessionResumed)
{
    const bool preAuthored = g_preAuthoredStart == this;

    if (preAuthored)
        qCDebug(qxCategory).noquote() << "handleStartPreAuthoredQuizzingQuestion"
                                      << "m_activityId=" << m_activityId;
    else
        qCDebug(qxCategory).noquote() << "handleStartQuizzingQuestion";

    const bool startedHere = m_inProgress == ACTIVITY_NONE;
    if (!startedHere) {
        qCDebug(qxCategory).noquote() << "m_inProgress in NOT ACTIVITY_NONE. it is" << m_inProgress.load();
    } else {
        onHandleStartPolling(ACTIVITY_QUIZ);
        if (m_sessionState.load() < 0) {
            qCCritical(qxCategory).noquote() << "cannot start quizzing question, socket open failed";
            emit on_quizzingQuestionConfirm(false);
            return;
        }
    }

    m_inProgressQuestionNumber = questionNumber;
    m_inProgressQuestionType = questionType;
    m_respondentCount = 0;
    emit on_respondentCountReset(questionType);

    auto *worker = new clsQuizzingQuestionWorker();
    qCDebug(qxCategory).noquote() << "Starting quizzing question #" << questionNumber << "id:" << worker->getTaskId()
                                  << "type:" << questionType << "started:" << boolText(startedHere) << "classSessionId"
                                  << m_classSessionId;

    // Quick start keeps the worker's default quiz type.
    if (preAuthored)
        worker->setQuizType(clsQuizzingQuestionWorker::QUIZ_TYPE_PRE_AUTHORED);
    worker->setQuestionNumber(questionNumber);
    worker->setQuestionType(questionType);
    worker->setCountdownEnabled(countdownTimer);
    worker->setCountdownSeconds(timerValue);
    worker->setAnonymous(isAnonymous);
    worker->setConfidenceRating(isConfidence);
    // The question id is carried by the toolbar only; no quiz request reads it.
    Q_UNUSED(questionId);
    worker->setClassSectionId(m_classSessionId);
    worker->setPollActivityId(m_activityId);
    worker->setQuizId(m_quizId);
    worker->setNumberOfQuestions(quizNumberOfQuestions);
    m_numberOfQuestions = quizNumberOfQuestions;
    worker->setQuizName(m_quizName);
    worker->setPointsPerQuestion(m_pointsPerQuestion);
    worker->setPointsForCorrectResp(m_pointsForCorrectResp);
    worker->setShareResults(m_isShareResults);
    worker->setScreenShotQueue(m_quizScreenShotQueue);
    worker->setConnectionManager(connectionManager());
    worker->setCourseSession(this);
    worker->setConnectionState(&m_sessionState, m_classSessionId);
    worker->setLateCreationWaitMs(m_lateCreationWaitMs);

    // A resumed quiz is taken over through handleQuizStarted instead.
    if (!isSessionResumed && m_pollingThread) {
        m_pollingThread->startWorker(worker);
        return;
    }
    qCDebug(qxCategory).noquote() << "handleStartQuizzingQuestion"
                                  << "worker not started:"
                                  << (isSessionResumed ? "resumed session" : "no polling thread");
    worker->deleteLater();
}

void clsVellCourseSession::handleQuizStarted(int quizType, QString sessionId, int questionType, QString quizName,
                                             int numberOfQuestions, double pointsPerQuestion,
                                             double pointsForCorrectResp, bool isShareResults,
                                             QJsonArray allQuestionsStarted, QJsonArray allQuestionsResults,
                                             bool isResumed)
{
    qCDebug(qxCategory).noquote() << "handleQuizStarted";
    // A quiz started after the class ended is ended with the class.
    if (endedWithClass(m_activityId, QString()))
        return;
    m_openQuizActivityId = m_activityId;
    m_quizType = quizType;
    m_quizQuestionMap.clear();
    m_quizQuestionNumbers.clear();

    // A started quiz nests each question under "question"; a resumed
    // quiz's list is flat.
    for (int i = 0; i < allQuestionsStarted.size(); ++i) {
        QJsonObject element = allQuestionsStarted.at(i).toObject();
        if (!isResumed && element.contains(kKeyQuestion))
            element = element.value(kKeyQuestion).toObject();
        const QString id = element.value(JSON_KEY_QUESTION_ID).toString();
        int number = i + 1;
        const QJsonValue givenNumber = element.value(kKeyQuestionNumber);
        if (givenNumber.isDouble())
            number = givenNumber.toInt(number);
        else if (!givenNumber.isUndefined())
            qCWarning(qxCategory).noquote() << "handleQuizStarted"
                                            << "questionNumber is not a number, position used:" << number;
        m_quizQuestionMap[number] = id;
        m_quizQuestionNumbers[id] = number;
    }

    emit on_quizzingQuestionConfirm(true);

    if (!isResumed) {
        emit on_allQuestionsStarted(m_quizType, true, sessionId, allQuestionsStarted, allQuestionsResults, questionType,
                                    quizName, numberOfQuestions, pointsPerQuestion, pointsForCorrectResp,
                                    isShareResults);
    }

    adoptMeetingId(m_classSessionId);

    emit on_startQuizzingQuestion(m_quizType, m_courseId, m_meetingId, m_activityId, m_attendanceId, m_quizQuestionMap,
                                  sessionId, questionType, quizName, numberOfQuestions, pointsPerQuestion);

    startVoteCollection();
}

void clsVellCourseSession::handleGetActivityAllQuestionsForQuizStartingFromPusherEvent()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    m_isQuizStartFromPusherEvent = true;
    QTimer::singleShot(0, this, &clsVellCourseSession::handleSendClassActivityStatusRequest);
}

void clsVellCourseSession::handleGetActivityAllQuestionsForQuizzing()
{
    const QString path = fillPath(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET);
    QNetworkRequest request(VCM::StdznActivityServiceAPIUrl(path, false, false, true));
    addSignedHeaders(request, QStringLiteral("GET"), 0, QString(), true);
    logRequest("handleGetActivityAllQuestionsForQuizzing", "getQuestionsRequest", request, false);

    // The other-requests dispatcher reads the reply and releases it.
    QNetworkReply *reply = sendRequest(m_otherNetworkManager, request, QByteArrayLiteral("GET"));
    qCDebug(qxCategory).noquote() << "handleGetActivityAllQuestionsForQuizzing" << boolText(reply->isFinished())
                                  << scrubbedUrl(reply->url());
}
