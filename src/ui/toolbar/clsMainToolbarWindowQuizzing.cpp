#include "ui/toolbar/clsMainToolbarWindow.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "api/clsVellCourseSettings.h"
#include "api/clsVellSocketJsonParser.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/ToolbarQuestionRecordBuilder.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"
#include "util/clsUuid.h"
#include "util/globalAccessibility.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>

namespace {

using QuizzingParser = clsVellSocketJsonParser;

const QString Quizzing_kStopQuizButton = QStringLiteral("QUIZOPEN.stop");
const QString Quizzing_kPollMenuButton = QStringLiteral("POLLACT.menu");
const QString Quizzing_kId = QStringLiteral("id");
const QString Quizzing_kQuestionId = QStringLiteral("questionId");
const QString Quizzing_kQuestionNumber = QStringLiteral("questionNumber");
const QString Quizzing_kName = QStringLiteral("name");
const QString Quizzing_kSessionId = QStringLiteral("sessionId");
const QString Quizzing_kCorrectAnswerOther = QStringLiteral("correctAnswerOther");
const QString Quizzing_kCorrectAnswerData = QStringLiteral("correctAnswerData");
const QString Quizzing_kQuestion = QStringLiteral("question");
const QString Quizzing_kImageUrl = QStringLiteral("imageUrl");
const QString Quizzing_kSmallThumbnail = QStringLiteral("smallThumbnailImageUrl");
const QString Quizzing_kLargeThumbnail = QStringLiteral("largeThumbnailImageUrl");
const QString Quizzing_kFeedback = QStringLiteral("feedback");
const QString Quizzing_kAnonymous = QStringLiteral("anonymous");
const QString Quizzing_kAnswerType = QStringLiteral("answerType");
const QString Quizzing_kActivityId = QStringLiteral("activityId");
const QString Quizzing_kResults = QStringLiteral("results");
const QString Quizzing_kCoordinates = QStringLiteral("coordinates");
const QString Quizzing_kSelectScreenValue = QStringLiteral("Select Screen...");
const QString Quizzing_kConfidenceLabel = QStringLiteral("Confidence");
const int Quizzing_kPollSettingsMenuWidth = 169;
const int Quizzing_kDefaultCountdownSeconds = 30;

QString Quizzing_timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz"));
}

const char *Quizzing_bool(bool value)
{
    return value ? "true" : "false";
}

QStringList Quizzing_strings(const QJsonArray &values)
{
    QStringList out;
    for (const QJsonValue &value : values)
        out << value.toString();
    return out;
}

// A started quiz's element holds its data itself or in a "question" object.
QJsonObject Quizzing_questionObject(const QJsonValue &element)
{
    const QJsonObject object = element.toObject();
    const QJsonValue inner = object.value(Quizzing_kQuestion);
    return inner.isObject() ? inner.toObject() : object;
}

} // namespace

// ---- Live counts

bool clsMainToolbarWindow::updatePresentGroupsCount()
{
    if (!isGroupsQuestion())
        return false;
    qCDebug(qxCategory) << "updatePresentGroupsCount";
    {
        QMutexLocker lock(&m_courseSessionMutex);
        if (!m_courseSession) {
            qCCritical(qxCategory).noquote() << "updatePresentGroupsCount m_courseSession is NULL.";
            return false;
        }
    }
    // Emitted unlocked: a direct call into the class session must be free to
    // reach back into the toolbar.
    emit on_presentGroupsCountUpdateNeeded();
    return true;
}

bool clsMainToolbarWindow::updateConfidenceRatingSummary(QString questionId)
{
    if (!m_pollConfidence)
        return false;
    qCDebug(qxCategory) << "updateConfidenceRatingSummary";
    {
        QMutexLocker lock(&m_courseSessionMutex);
        if (!m_courseSession) {
            qCCritical(qxCategory).noquote() << "updateConfidenceRatingSummary m_courseSession is NULL.";
            return false;
        }
    }
    emit on_confidenceRatingSummaryUpdateNeeded(questionId);
    return true;
}

bool clsMainToolbarWindow::updateVotes(QString questionId, bool force)
{
    qCDebug(qxCategory) << "updateVotes";
    {
        QMutexLocker lock(&m_courseSessionMutex);
        if (!m_courseSession) {
            qCCritical(qxCategory).noquote() << "updateVotes m_courseSession is NULL.";
            return false;
        }
        if (force)
            m_courseSession->setAnswersRefreshRequested(true);
    }
    emit on_votesUpdateNeeded(questionId);
    return true;
}

bool clsMainToolbarWindow::isGroupsQuestion()
{
    return clsQuestionTypes::isGroupQuestion(m_pollQuestionType);
}

// ---- Quiz set-up results

void clsMainToolbarWindow::focusToolbarForAccessibility()
{
    if (!globalAccessibility)
        return;
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, this, [this] { updateFocusFrame(); });
}

void clsMainToolbarWindow::returnFromQuizzingSetup()
{
    show();
    enableMainPollingButton();
    enableMainGroupsButton();
    focusToolbarForAccessibility();
}

void clsMainToolbarWindow::handleQuizzingSetupCancelClicked()
{
    returnFromQuizzingSetup();
}

void clsMainToolbarWindow::handleQuizzingV2SetupCancelClicked()
{
    returnFromQuizzingSetup();
}

void clsMainToolbarWindow::handleQuizzingWithPreAuthoredSetupCancelClicked()
{
    qCDebug(qxCategory) << "handleQuizzingWithPreAuthoredSetupCancelClicked";
    returnFromQuizzingSetup();
}

void clsMainToolbarWindow::handleQuizSetupResult(const char *signature, bool isError,
                                                 const QString *preAuthoredActivityId)
{
    qCDebug(qxCategory) << signature << "timeStamp=" << Quizzing_timeStamp();
    if (isError) {
        enableMainPollingButton();
        enableMainGroupsButton();
        return;
    }
    enterToolbarDisplayMode(MODE_QUIZZING, false);
    assertScreenPlacement(width());
    if (preAuthoredActivityId)
        handlePreAuthoredQuizzingQuestions(false, *preAuthoredActivityId);
    else
        handleStartQuizzingQuestions(false);
}

void clsMainToolbarWindow::handleCreateQuizCompleted(bool isError)
{
    handleQuizSetupResult("handleCreateQuizCompleted(bool isError)", isError, nullptr);
}

void clsMainToolbarWindow::handleStartPreAuthoredQuizCompleted(bool isError, QString activityId)
{
    const char *signature = "handleStartPreAuthoredQuizCompleted(bool isError, QString activityId)";
    handleQuizSetupResult(signature, isError, &activityId);
    if (!isError)
        qCDebug(qxCategory) << signature << "timeStamp=" << Quizzing_timeStamp();
}

// ---- Quiz begin, confirmation and stop

void clsMainToolbarWindow::quizCountdown(bool &countdownOn, int &seconds)
{
    countdownOn = false;
    seconds = 0;
    if (!m_classInfo) {
        qCCritical(qxCategory) << "No class info";
        return;
    }
    const clsVellCourseSettings &settings = m_classInfo->courseSettings();
    const bool courseDown = settings.getPollingTimerType().compare(QStringLiteral("DOWN"), Qt::CaseInsensitive) == 0;
    if (m_countdownMenuOn != courseDown)
        qCDebug(qxCategory) << "Menu setting countdown=" << m_countdownMenuOn << "overrides course setting";
    countdownOn = m_countdownMenuOn;
    if (countdownOn) {
        seconds = settings.m_pollingTimerSecs;
        if (seconds <= 0) {
            qCWarning(qxCategory) << "No countdown set, using" << Quizzing_kDefaultCountdownSeconds;
            seconds = Quizzing_kDefaultCountdownSeconds;
        }
    }
    qCDebug(qxCategory) << "Course timer countdown:" << countdownOn << seconds;
}

void clsMainToolbarWindow::beginQuizzing(const char *name, int questionType, bool isSessionResumed,
                                         const QString *activityId)
{
    qCDebug(qxCategory) << name;
    ++m_activityStartCount;
    qCDebug(qxCategory) << "Starting quizzing:" << m_activityStartCount << "question type:" << questionType
                        << "(m_quizQuestionIndex+1):" << m_quizQuestionIndex + 1;
    CourseAssertExistence();
    ++m_quizQuestionIndex;

    // Read for their log lines only: quiz questions are never anonymous and
    // never collect confidence ratings.
    QString value;
    if (!m_settingsMenu || !m_settingsMenu->getSettingValue(SETTINGS_MENU_KEY_ANONYMOUS, value))
        qCWarning(qxCategory) << "Failed to get anonymous from settings menu";
    if (m_settingsMenu)
        m_settingsMenu->getSettingValue(SETTINGS_MENU_KEY_CONFIDENCE, value);
    m_pollAnonymous = false;
    m_pollConfidence = false;
    m_pollQuestionType = questionType;

    const QString imageId = captureCurrentScreen(true);
    qCDebug(qxCategory) << "Screen captured with id" << imageId << "for question" << m_currentQuestionNumber
                        << "anon:" << m_pollAnonymous << " confidence:" << bool(m_pollConfidence);

    // A pre-authored quiz runs as the class session's current activity.
    if (activityId)
        setPreAuthoredQuizActivityId(*activityId);
    bool countdownOn = false;
    int seconds = 0;
    quizCountdown(countdownOn, seconds);
    setCountdownModeForQuizzing(countdownOn, seconds);

    int quizNumberOfQuestions = m_quizQuestions.size();
    qCDebug(qxCategory) << name
                        << "before calling m_quizzing...Setup->getNumberOfQuestions(): quizNumberOfQuestions="
                        << quizNumberOfQuestions;
    if (!isSessionResumed)
        quizNumberOfQuestions =
            m_qmlQuizSelectionDialog ? m_qmlQuizSelectionDialog->getNumberOfQuestionsFromQmlQuickStartQuiz() : 0;
    qCDebug(qxCategory) << name << "questionType=" << questionType << ", quizNumberOfQuestions="
                        << quizNumberOfQuestions;

    if (activityId)
        emit on_StartPreAuthoredQuizzing(questionType, countdownOn, seconds, false, false, m_quizQuestionIndex, imageId,
                                         quizNumberOfQuestions, isSessionResumed);
    else
        emit on_StartQuizzing(questionType, countdownOn, seconds, false, false, m_quizQuestionIndex, imageId,
                              quizNumberOfQuestions, isSessionResumed);
}

void clsMainToolbarWindow::handleBeginQuizzingByType(int questionType, bool isSessionResumed)
{
    beginQuizzing("handleBeginQuizzingByType", questionType, isSessionResumed, nullptr);
}

void clsMainToolbarWindow::handleBeginPreAuthoredQuizzingByType(int questionType, bool isSessionResumed,
                                                                QString activityId)
{
    beginQuizzing("handleBeginPreAuthoredQuizzingByType", questionType, isSessionResumed, &activityId);
}

void clsMainToolbarWindow::handleQuizzingQuestionStartConfirmation(bool startedSuccessfully)
{
    qCDebug(qxCategory) << "Confirmation of quzzing:" << Quizzing_bool(startedSuccessfully);
    m_quizStartConfirmed = startedSuccessfully;
    if (!startedSuccessfully) {
        handleQuizzingQuestionStartFailure(0);
        return;
    }
    handleQuizzingResultsButtonEnable(true);
    if (m_quizResultsWindow)
        m_quizResultsWindow->disableQuestionListViewQuizButtons();
    disableReceivingReacions();
}

void clsMainToolbarWindow::handleStopQuizzingQuestions()
{
    emit on_StopQuizzing();
}

void clsMainToolbarWindow::handleQuizzingQuestionStopConfirmation(bool)
{
    // The stop is followed through the class session's stop-requested signal.
}

void clsMainToolbarWindow::handleEnableStopQuizButton()
{
    qCDebug(qxCategory) << "handleEnableStopQuizButton" << " mode MODE_QUIZZING";
    clsSvgActionButton *stopButton = m_actionButtons.value(Quizzing_kStopQuizButton);
    if (stopButton && !stopButton->isEnabled()) {
        qCDebug(qxCategory) << "handleEnableStopQuizButton" << " stop button disabled mode MODE_QUIZZING";
        stopButton->setEnabled(true);
    }
}

// ---- Question look-ups, tallies and confidence summaries

clsQuestionResults *clsMainToolbarWindow::findQuestionIn(const QList<clsQuestionResults *> &list, const QString &key,
                                                         bool byImageId, const char *name, int *index)
{
    for (int i = 0; i < list.size(); ++i) {
        clsQuestionResults *record = list.at(i);
        if (record && (byImageId ? record->m_imageId : record->m_questionUuid) == key) {
            if (index)
                *index = i;
            return record;
        }
    }
    qCWarning(qxCategory) << name << (byImageId ? "no match for" : "No match for") << key << "out of:" << list.size();
    return nullptr;
}

clsQuestionResults *clsMainToolbarWindow::findQuestionByQuestionId(QString questionId, int *index)
{
    return findQuestionIn(m_questions, questionId, false, "findQuestionByQuestionId", index);
}

clsQuestionResults *clsMainToolbarWindow::findQuizQuestionByImageId(QString imageId, int *index)
{
    return findQuestionIn(m_quizQuestions, imageId, true, "findQuizQuestionByImageId", index);
}

clsQuestionResults *clsMainToolbarWindow::findQuizQuestionByQuestionId(QString questionId, int *index)
{
    return findQuestionIn(m_quizQuestions, questionId, false, "findQuizQuestionByQuestionId", index);
}

template <class Store>
void clsMainToolbarWindow::storeQuestionData(const char *name, const QString &questionId, Store store)
{
    int index = -1;
    clsQuestionResults *record = findQuestionByQuestionId(questionId, &index);
    qCDebug(qxCategory) << name << record << questionId << index;
    if (!record) {
        record = findQuizQuestionByQuestionId(questionId, &index);
        qCDebug(qxCategory) << name << ", quiz:" << record << questionId << index;
        if (!record)
            return;
    }
    store(record);
    emit on_changedQuestionData(record);
}

void clsMainToolbarWindow::handleAnswersReceived(QString questionId, AnswerBody answerBody, QMap<QString, int> answers,
                                                 QMap<QString, int> answersSecond,
                                                 QMap<QString, QString> resultIdMap)
{
    storeQuestionData("handleAnswersReceived", questionId, [&](clsQuestionResults *record) {
        record->saveAnswers(answerBody, answers, answersSecond, resultIdMap);
    });
}

void clsMainToolbarWindow::handleConfidenceRatingSummaryReceived(
    QString questionId, ConfidenceRatingSummaryBody confidenceRatingSummaryBody,
    QMap<QString, unsigned int> confidenceRatings)
{
    storeQuestionData("handleConfidenceRatingSummaryReceived", questionId, [&](clsQuestionResults *record) {
        record->saveConfidenceRatings(confidenceRatingSummaryBody, confidenceRatings);
    });
}

// ---- Quiz question lists

clsQuestionResults *clsMainToolbarWindow::newQuizQuestionRecord(int number, int questionType)
{
    m_currentQuizImageId = clsUuid::createUuid();
    qCDebug(qxCategory) << "uuid:" << m_currentQuizImageId;
    clsUPixmap placeholder;
    placeholder.m_id = m_currentQuizImageId;
    // The quiz worker takes the question images from this queue in order.
    if (m_quizScreenShotQueue)
        m_quizScreenShotQueue->enQueue(placeholder);
    auto *record = new clsQuestionResults(placeholder, number, true, m_currentQuizQuestionName, nullptr);
    record->m_isAnonymous = false;
    record->m_isConfidenceRatingEnabled = false;
    record->m_questionType = questionType;
    record->setQuestionState(clsQuestionResults::STATE_LISTED);
    return record;
}

void clsMainToolbarWindow::configureQuizResultsWindow(const char *name, const QString &activityId, int questionType,
                                                      const QString &quizName, int questionCount,
                                                      int numberOfQuestions, double pointsPerQuestion, int quizType,
                                                      bool retrieveImages)
{
    if (!m_quizResultsWindow) {
        qCDebug(qxCategory) << name << "results window not present";
        return;
    }
    qCDebug(qxCategory) << name << "passing list update to results window:" << m_quizQuestions.size() << "vis:"
                        << Quizzing_bool(m_quizResultsVisible);
    m_quizResultsWindow->setQuizConfigurations(activityId, questionType, quizName,
                                               numberOfQuestions > 0 ? questionCount : numberOfQuestions,
                                               pointsPerQuestion);
    m_quizResultsWindow->handleQuestionListUpdate(&m_quizQuestions, quizType);
    if (retrieveImages)
        m_quizResultsWindow->handleStartRetrieveQuestionImagesForPreAuthoredQuiz(&m_quizQuestions);
}

void clsMainToolbarWindow::handleAllQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions,
                                                      int questionType, QString quizName, int numberOfQuestions,
                                                      double pointsPerQuestion, double, bool)
{
    if (!isQuizzing)
        return;

    m_quizQuestionIdByNumber.clear();
    for (const QJsonValue &element : questions) {
        const QJsonObject question = element.toObject();
        if (question.contains(Quizzing_kId))
            m_quizQuestionIdByNumber.insert(question.value(Quizzing_kQuestionNumber).toInt(),
                                            question.value(Quizzing_kId).toString());
    }

    m_nextQuizQuestionNumber = 1;
    m_quizQuestions.clear();
    for (int k = 0; k < questions.size(); ++k) {
        m_nextQuizQuestionNumber = k + 1;
        const QJsonObject question = questions.at(k).toObject();
        m_currentQuizQuestionName = question.value(Quizzing_kName).toString();
        clsQuestionResults *record = newQuizQuestionRecord(k + 1, questionType);
        record->m_sessionId = question.value(Quizzing_kSessionId).toString();
        record->m_classSessionId = record->m_sessionId;

        Answers answers;
        const AnswerBody body = QuizzingParser::answerBody(question, questionType, answers);
        record->saveAnswers(body, answers, Answers(), StringToStringMap());
        record->updateGradeInfoFromServerForResumedClass(
            question.value(Quizzing_kCorrectAnswerOther).toBool(),
            Quizzing_strings(question.value(Quizzing_kCorrectAnswerData).toArray()), QStringList());

        if (m_quizQuestionIdByNumber.contains(k + 1))
            record->m_questionUuid = m_quizQuestionIdByNumber.value(k + 1);
        m_quizQuestions.append(record);
    }
    m_nextQuizQuestionNumber = questions.size() + 1;

    configureQuizResultsWindow("handleAllQuestionsReceived", activityId, questionType, quizName, questions.size(),
                               numberOfQuestions, pointsPerQuestion, 0, false);
    handleQuizzingResultsButtonEnable(true);
}

void clsMainToolbarWindow::applyStartedQuizResult(clsQuestionResults *record, const QJsonObject &result,
                                                  int questionType, int &resultType)
{
    const QString answerType = result.value(Quizzing_kAnswerType).toString();
    if (!answerType.isEmpty())
        resultType = QuizzingParser::convertAnswerTypeToQuestionTypeInt(answerType);
    qCDebug(qxCategory) << "handleAllQuestionsStarted" << "questionTypeFromQuestionResultsObj=" << resultType
                        << "resultsArray=" << ToolbarLogScrub::value(result.value(Quizzing_kResults));

    Answers answers;
    Answers answersSecond;
    StringToStringMap resultIdMap;
    QStringList correctAnswers;
    QStringList otherResponses;
    bool otherCorrect = false;
    QJsonArray correctLocations;
    const AnswerBody body = QuizzingParser::answerBodyForPreAuthoredQuiz(
        result, answers, answersSecond, resultIdMap, correctAnswers, otherResponses, otherCorrect, correctLocations);

    if (resultType == clsQuestionTypes::POLL_QUESTION_TARGET) {
        record->saveAnswers(body, answers, answersSecond, resultIdMap);
        qCDebug(qxCategory) << "correctLocationsArray" << ToolbarLogScrub::value(correctLocations);
        QList<QRectF> rects;
        for (const QJsonValue &location : correctLocations)
            rects << ToolbarQuestionRecordBuilder::areaRect(location.toObject().value(Quizzing_kCoordinates).toArray());
        ToolbarQuestionRecordBuilder::addTargetAreas(record, rects,
                                                     m_resultsWindow ? m_resultsWindow->targetGrader() : nullptr);
        return;
    }
    if (questionType == clsQuestionTypes::POLL_QUESTION_MA)
        record->m_correctAnswerLabels = correctAnswers;
    record->saveAnswers(body, answers, answersSecond, resultIdMap);
    qCDebug(qxCategory) << "handleAllQuestionsStarted" << "correctAnswerData=" << correctAnswers
                        << "correctAnswerOtherResponse=" << otherResponses;
    if (otherCorrect && !otherResponses.isEmpty() && resultIdMap.contains(otherResponses.first()))
        record->m_otherResultId = resultIdMap.value(otherResponses.first());
    record->updateGradeInfoFromServerForResumedClass(otherCorrect, correctAnswers, otherResponses);
}

void clsMainToolbarWindow::handleAllQuestionsStarted(int quizType, bool isQuizzing, QString activityId,
                                                     QJsonArray questions, QJsonArray questionsResults,
                                                     int questionType, QString quizName, int numberOfQuestions,
                                                     double pointsPerQuestion, double, bool)
{
    qCDebug(qxCategory) << "handleAllQuestionsStarted" << "activityId=" << activityId;
    if (!isQuizzing)
        return;

    m_quizQuestionIdByNumber.clear();
    for (int k = 0; k < questions.size(); ++k) {
        const QJsonObject question = Quizzing_questionObject(questions.at(k));
        const int number = question.contains(Quizzing_kQuestionNumber)
            ? question.value(Quizzing_kQuestionNumber).toInt()
            : k + 1;
        m_quizQuestionIdByNumber.insert(number, question.value(Quizzing_kQuestionId).toString());
    }

    m_nextQuizQuestionNumber = 1;
    m_quizQuestions.clear();
    // A question or result without "answerType" keeps the type before it.
    int runningType = questionType;
    int resultType = questionType;
    const bool withResults = questionsResults.size() == questions.size();
    for (int k = 0; k < questions.size(); ++k) {
        m_nextQuizQuestionNumber = k + 1;
        const QJsonObject question = Quizzing_questionObject(questions.at(k));
        m_currentQuizQuestionName = question.value(Quizzing_kName).toString();
        const QString imageUrl = question.value(Quizzing_kImageUrl).toString();
        qCDebug(qxCategory) << "imageUrl=" << ToolbarQuestionRecordBuilder::loggableUrl(imageUrl);

        const QString answerType = question.value(Quizzing_kAnswerType).toString();
        if (!answerType.isEmpty())
            runningType = QuizzingParser::convertAnswerTypeToQuestionTypeInt(answerType);
        clsQuestionResults *record = newQuizQuestionRecord(k + 1, runningType);
        record->m_imageUrl = imageUrl;
        record->m_smallThumbnailImageUrl = question.value(Quizzing_kSmallThumbnail).toString();
        record->m_largeThumbnailImageUrl = question.value(Quizzing_kLargeThumbnail).toString();
        record->m_quizFeedback = question.value(Quizzing_kFeedback).toString();
        record->m_isAnonymous = question.value(Quizzing_kAnonymous).toBool();
        record->m_sessionId = question.value(Quizzing_kActivityId).toString();
        record->m_classSessionId = record->m_sessionId;

        if (withResults)
            applyStartedQuizResult(record, questionsResults.at(k).toObject(), questionType, resultType);

        if (m_quizQuestionIdByNumber.contains(k + 1))
            record->m_questionUuid = m_quizQuestionIdByNumber.value(k + 1);
        record->m_activityId = activityId;
        m_quizQuestions.append(record);
    }
    m_nextQuizQuestionNumber = questions.size() + 1;

    configureQuizResultsWindow("handleAllQuestionsStarted", activityId, runningType, quizName, questions.size(),
                               numberOfQuestions, pointsPerQuestion, quizType, true);
    handleQuizzingResultsButtonEnable(true);
}

// ---- Grades from live events

void clsMainToolbarWindow::setGradeChangedDelayMs(int ms)
{
    m_gradeChangedDelayMs = ms;
    if (m_gradeChangedSignalTimer)
        m_gradeChangedSignalTimer->setInterval(ms);
}

QTimer *clsMainToolbarWindow::gradeChangedDelayTimer()
{
    // The constructor normally makes and connects it; this covers a toolbar
    // whose timer is not there yet.
    if (!m_gradeChangedSignalTimer) {
        m_gradeChangedSignalTimer = new QTimer(this);
        m_gradeChangedSignalTimer->setInterval(m_gradeChangedDelayMs);
        connect(m_gradeChangedSignalTimer, &QTimer::timeout, this,
                &clsMainToolbarWindow::handleSendGradeChangedSignalFromPusherEvent);
        connect(this, &clsMainToolbarWindow::on_delayGradeChangedFromPusherEvent, this,
                &clsMainToolbarWindow::handleDelayGradeChangedSignalFromPusherEvent);
    }
    return m_gradeChangedSignalTimer;
}

void clsMainToolbarWindow::handleSelectCorrectAnswerFromPusherEvent(QJsonDocument pusherDoc)
{
    qCDebug(qxCategory).noquote() << "pusherDoc=" << ToolbarLogScrub::document(pusherDoc);
    const QJsonObject event = pusherDoc.object();
    const QString questionId = event.value(Quizzing_kQuestionId).toString();
    if (questionId.isEmpty())
        return;

    GradeHoldList list = GRADE_HOLD_POLL;
    clsQuestionResults *questionResult = findQuestionByQuestionId(questionId, nullptr);
    if (!questionResult) {
        qCDebug(qxCategory) << "Can not find a questionId in poll questions" << questionId;
        questionResult = findQuizQuestionByQuestionId(questionId, nullptr);
        list = GRADE_HOLD_QUIZ;
        if (!questionResult) {
            qCWarning(qxCategory) << "Can not find a questionId in quiz questions" << questionId;
            return;
        }
    }

    const int questionType =
        QuizzingParser::convertAnswerTypeToQuestionTypeInt(event.value(Quizzing_kAnswerType).toString());
    qCDebug(qxCategory).noquote() << QString("questionId=%1, questionType=%2").arg(questionId).arg(questionType);
    if (questionType == clsQuestionTypes::POLL_QUESTION_TARGET) {
        qCDebug(qxCategory) << " does not support a grade pusher event on target question type";
        return;
    }
    if (questionType != clsQuestionTypes::POLL_QUESTION_MC)
        return;

    Answers answers;
    Answers answersSecond;
    StringToStringMap resultIdMap;
    QStringList correctAnswerData;
    QStringList correctAnswerOtherResponse;
    bool correctAnswerOther = false;
    QJsonArray correctLocations;
    QStringList bestResponses;
    bool bestOther = false;
    const AnswerBody body = QuizzingParser::correctAnswerForActivityService(
        event, answers, answersSecond, resultIdMap, correctAnswerData, correctAnswerOtherResponse, correctAnswerOther,
        correctLocations, bestResponses, bestOther);
    questionResult->saveAnswersFromPusherEvent(body, answers, answersSecond, resultIdMap);
    questionResult->updateGradeInfoFromPusherEvent(correctAnswerOther, correctAnswerData, correctAnswerOtherResponse);

    if (questionResult->isGradingFromUI()) {
        qCDebug(qxCategory) << "questionResult->isGradingFromUI() is true";
        questionResult->m_isGradingFromUI = false;
        // Held by id, not by pointer: the record may be released meanwhile.
        m_questionMapForGradePusherEvent.insert(questionId, list);
        gradeChangedDelayTimer();
        emit on_delayGradeChangedFromPusherEvent();
        return;
    }
    qCDebug(qxCategory) << "questionResult->isGradingFromUI() is false";
    if (!gradeChangedDelayTimer()->isActive()) {
        qCDebug(qxCategory) << "emit on_changedQuestionData(questionResult) for" << questionResult;
        emit on_changedQuestionData(questionResult);
    }
}

void clsMainToolbarWindow::handleDelayGradeChangedSignalFromPusherEvent()
{
    QTimer *timer = gradeChangedDelayTimer();
    timer->stop();
    timer->start();
}

void clsMainToolbarWindow::handleSendGradeChangedSignalFromPusherEvent()
{
    bool busy = false;
    for (auto it = m_questionMapForGradePusherEvent.begin(); it != m_questionMapForGradePusherEvent.end();) {
        const QString questionId = it.key();
        clsQuestionResults *questionResult = it.value() == GRADE_HOLD_QUIZ
            ? findQuizQuestionByQuestionId(questionId, nullptr)
            : findQuestionByQuestionId(questionId, nullptr);
        if (!questionResult) {
            // Deleted while held back: nothing left to redraw.
            it = m_questionMapForGradePusherEvent.erase(it);
            continue;
        }
        if (questionResult->isGradingFromUI()) {
            busy = true;
        } else {
            qCDebug(qxCategory) << "emit on_changedQuestionData(questionResult) for " << questionId;
            emit on_changedQuestionData(questionResult);
        }
        ++it;
    }
    QTimer *timer = gradeChangedDelayTimer();
    if (busy) {
        timer->start();
        return;
    }
    timer->stop();
    m_questionMapForGradePusherEvent.clear();
    qCDebug(qxCategory) << "m_questionMapForGradePusherEvent has been cleared";
}

void clsMainToolbarWindow::forgetGradeHold(const QString &questionId)
{
    if (!questionId.isEmpty())
        m_questionMapForGradePusherEvent.remove(questionId);
}

// ---- Poll settings menu

void clsMainToolbarWindow::placePollSettingsMenu()
{
    clsSvgActionButton *anchorButton = m_actionButtons.value(Quizzing_kPollMenuButton);
    QRect anchor = anchorButton ? anchorButton->geometry() : QRect();
    anchor.translate(frameGeometry().topLeft());
    m_settingsMenu->placeAndSize(anchor, Quizzing_kPollSettingsMenuWidth, globalAccessibility);
}

void clsMainToolbarWindow::handleSelectCaptureOrSecondFeatureFlagChanged(bool flagValue, bool flagValue2)
{
    qCDebug(qxCategory) << "handleSelectCaptureOrSecondFeatureFlagChanged"
                        << "flagValue:" << Quizzing_bool(flagValue) << " , flagValue2:" << Quizzing_bool(flagValue2);
    if (!m_settingsMenu) {
        qCWarning(qxCategory) << "handleSelectCaptureOrSecondFeatureFlagChanged" << "m_settingsMeu is NULL";
        return;
    }
    if (!m_settingsMenu->isSettingPresent(SETTINGS_MENU_KEY_CONFIDENCE)) {
        m_settingsMenu->addItem(SETTINGS_MENU_KEY_CONFIDENCE, Quizzing_kConfidenceLabel,
                                {SETTINGS_MENU_VALUE_OFF, SETTINGS_MENU_VALUE_ON}, QString());
        placePollSettingsMenu();
    }
    // A row cannot be taken out of the list one by one: turning the feature
    // off leaves an existing row.
    if (flagValue && !m_settingsMenu->isSettingPresent(SETTINGS_MENU_KEY_SELECT_SCREEN)) {
        m_settingsMenu->addItem(SETTINGS_MENU_KEY_SELECT_SCREEN, QString(), {Quizzing_kSelectScreenValue},
                                QString());
        placePollSettingsMenu();
    }
}

// ---- Question deletion, target grading and the compare window

void clsMainToolbarWindow::handleQuestionDeletionStarted(clsQuestionResults *questionData)
{
    if (!m_resultsWindow)
        return;
    clsQuestionResults *selected = m_resultsWindow->getCurrentlySelectedQuestionNumber().second;
    if (!selected) {
        qCCritical(qxCategory) << "handleQuestionDeletionStarted" << "Unexpcted NULL. currentSelectedQuestionData";
        return;
    }
    qCDebug(qxCategory) << "handleQuestionDeletionStarted"
                        << "currently selected question id on mainwindow has  question id :"
                        << selected->m_questionUuid;
    if (questionData && selected->m_questionUuid == questionData->m_questionUuid)
        m_resultsWindow->cancelTargetGrading();
}

void clsMainToolbarWindow::handleQuestionDeletionCompleted(clsQuestionResults *questionData, bool wasSuccessful)
{
    if (!wasSuccessful)
        return;
    if (!questionData) {
        qCWarning(qxCategory) << "handleQuestionDeletionCompleted" << "failed to find in list:" << QString();
        return;
    }
    const QString questionId = questionData->m_questionUuid;
    int index = -1;
    clsQuestionResults *record = findQuestionByQuestionId(questionId, &index);
    if (!record || index < 0) {
        qCWarning(qxCategory) << "handleQuestionDeletionCompleted" << "failed to find in list:" << questionId;
        return;
    }
    qCDebug(qxCategory) << "handleQuestionDeletionCompleted" << "deleting question index:" << index;

    // Every list and view lets go of the record before it is released.
    m_questions.removeAt(index);
    m_resumedClassQuestions.removeAll(record);
    forgetGradeHold(questionId);
    if (m_resultsWindow) {
        m_resultsWindow->handleQuestionListUpdate(&m_questions);
        m_resultsWindow->setResultContentsQuestionResultsToNull(record);
    }
    if (m_compareWindow) {
        m_compareWindow->handleQuestionListUpdate(&m_questions);
        m_compareWindow->setResultContentsQuestionResultsToNull(record);
    }
    record->deleteLater();
}

void clsMainToolbarWindow::handleEnterLeaveTargetGrading(bool entering, clsQuestionResults *questionData)
{
    if (entering) {
        if (m_displayMode == MODE_TARGET) {
            qCWarning(qxCategory) << "handleEnterLeaveTargetGrading" << "already in target grading mode";
            return;
        }
        m_displayModeBeforeTargetGrading = m_displayMode;
        enterToolbarDisplayMode(MODE_TARGET, false);
        m_targetLabel.setText(questionData ? questionData->m_caption : QStringLiteral("Question ?"));
        return;
    }
    if (m_displayMode != MODE_TARGET) {
        qCWarning(qxCategory) << "handleEnterLeaveTargetGrading"
                              << "already exited target grading, disregarding saved state" << m_displayMode;
        return;
    }
    enterToolbarDisplayMode(m_displayModeBeforeTargetGrading, false);
}

void clsMainToolbarWindow::focusCompareWindow()
{
    m_compareWindow->raise();
    m_compareWindow->activateWindow();
    m_compareWindow->setFocus(Qt::OtherFocusReason);
}

void clsMainToolbarWindow::handleShowCompareWindow(int questionNumber, bool isQuestionListViewVisible)
{
    if (!m_compareWindow) {
        m_compareWindow = new clsResultsCompare(questionNumber, isQuestionListViewVisible, m_resultsWindow);
        clsResultsWindow *inner = m_compareWindow->resultsWindow();
        if (inner && m_classInfo && m_classInfo->isExcludedWordsReceived())
            inner->handleExcludedWordMapUpdate(m_classInfo->excludedWordMap());

        QList<QMetaObject::Connection> &c = m_compareWindowConnections;
        c << connect(m_compareWindow, &clsResultsCompare::on_closed, this,
                     &clsMainToolbarWindow::handleCompareWindowClosed);
        if (inner) {
            c << connect(this, &IMainToolbarWindow::on_changedQuestionData, inner,
                         &clsResultsWindow::handleChangedQuestionData);
            c << connect(this, &IMainToolbarWindow::on_cancelChildActions, inner,
                         &clsResultsWindow::handleCancelledAction);
            if (m_classInfo)
                c << connect(m_classInfo, &clsVellClassInfo::on_receivedExcludedWords, inner,
                             &clsResultsWindow::handleExcludedWordMapUpdate);
            if (m_resultsWindow) {
                // A grade given in either window shows in the other.
                c << connect(m_resultsWindow, &clsResultsWindow::on_questionGradedChanged, inner,
                             &clsResultsWindow::handleQuestionGradedChangedFromSibling);
                c << connect(inner, &clsResultsWindow::on_questionGradedChanged, m_resultsWindow,
                             &clsResultsWindow::handleQuestionGradedChangedFromSibling);
            }
            c << connect(inner, &clsResultsWindow::on_questionDeletionStarted, this,
                         &clsMainToolbarWindow::handleQuestionDeletionStarted);
            c << connect(inner, &clsResultsWindow::on_questionDeletionCompleted, this,
                         &clsMainToolbarWindow::handleQuestionDeletionCompleted);
        }
        m_compareWindow->show();
    } else if (globalAccessibility && !m_compareWindow->isVisible()) {
        m_compareWindow->show();
    }
    if (!globalAccessibility)
        return;
    focusCompareWindow();
    QTimer::singleShot(0, this, [this] {
        if (m_compareWindow && m_compareWindow->isVisible())
            focusCompareWindow();
    });
}

void clsMainToolbarWindow::dropCompareWindow(bool closeFirst)
{
    if (!m_compareWindow)
        return;
    // Every connection goes, the grading mirror included, so nothing reaches
    // the window while its deletion is pending.
    for (const QMetaObject::Connection &connection : std::as_const(m_compareWindowConnections))
        disconnect(connection);
    m_compareWindowConnections.clear();
    clsResultsCompare *window = m_compareWindow;
    m_compareWindow = nullptr;
    if (closeFirst)
        window->close();
    window->deleteLater();
}

void clsMainToolbarWindow::handleCompareWindowClosed()
{
    if (!m_compareWindow)
        return;
    dropCompareWindow(false);
    if (m_resultsWindow && !m_resultsWindow->isVisible())
        m_resultsWindow->handleDestroyQuestionImageWindow();
}
