/*
 * Runs quizzes from the toolbar and keeps the question records that polls and quizzes fill. A quiz
 * begins in beginQuizzing, which captures the screen and signals the start; the question lists
 * that come back are turned into records in m_quizQuestions and handed to the quiz results window.
 * Later answers and confidence ratings find their record by question id, are stored in it and
 * announced with on_changedQuestionData. The rest handles question deletion, target grading, the
 * compare window, the poll settings menu and messages from the instructor web application, which
 * are mapped onto the toolbar's own actions.
 */
#include "ui/toolbar/MainToolbarBase.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "api/clsVellCourseSettings.h"
#include "api/clsVellSocketJsonParser.h"
#include "data/clsQuestionResults.h"
#include "implementations/Controller.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "util/qxlog.h"
#include "ui/toolbar/ToolbarPollingDecisions.h"
#include "ui/toolbar/ToolbarQuestionRecordBuilder.h"
#include "ui/toolbar/ToolbarCaptureSequence.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"
#include "util/clsUuid.h"
#include "util/globalAccessibility.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <QTimer>
#include <utility>

namespace {

using BaseQuizzingParser = clsVellSocketJsonParser;

const QString BaseQuizzing_kSelectScreenValue = QStringLiteral("Select Screen...");
const QString BaseQuizzing_kConfidenceLabel = QStringLiteral("Confidence");
const int BaseQuizzing_kPollSettingsMenuWidth = 169;
// JSON keys of the question messages. The two list handlers read different ones for the same
// purpose: handleAllQuestionsReceived takes a question's id from "id" and its session from
// "sessionId", handleAllQuestionsStarted takes them from "questionId" and "activityId".
const QString BaseQuizzing_kId = QStringLiteral("id");
const QString BaseQuizzing_kQuestionId = QStringLiteral("questionId");
const QString BaseQuizzing_kQuestionNumber = QStringLiteral("questionNumber");
const QString BaseQuizzing_kName = QStringLiteral("name");
const QString BaseQuizzing_kSessionId = QStringLiteral("sessionId");
const QString BaseQuizzing_kCorrectAnswerOther = QStringLiteral("correctAnswerOther");
const QString BaseQuizzing_kCorrectAnswerData = QStringLiteral("correctAnswerData");
const QString BaseQuizzing_kQuestion = QStringLiteral("question");
const QString BaseQuizzing_kImageUrl = QStringLiteral("imageUrl");
const QString BaseQuizzing_kSmallThumbnail = QStringLiteral("smallThumbnailImageUrl");
const QString BaseQuizzing_kLargeThumbnail = QStringLiteral("largeThumbnailImageUrl");
const QString BaseQuizzing_kFeedback = QStringLiteral("feedback");
const QString BaseQuizzing_kAnonymous = QStringLiteral("anonymous");
const QString BaseQuizzing_kAnswerType = QStringLiteral("answerType");
const QString BaseQuizzing_kActivityId = QStringLiteral("activityId");
const QString BaseQuizzing_kResults = QStringLiteral("results");
const QString BaseQuizzing_kCoordinates = QStringLiteral("coordinates");

// Local time down to the millisecond, used in log lines. Without an am/pm mark in the format, "hh"
// runs from 00 to 23.
QString BaseQuizzing_timeStamp()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz"));
}

// Keeps one entry per array element, in order. An element that is not a string becomes an empty
// string instead of being dropped, so ["A", 2] gives "A" and "".
QStringList BaseQuizzing_strings(const QJsonArray &values)
{
    QStringList out;
    for (const QJsonValue &value : values)
        out << value.toString();
    return out;
}

// A started quiz's element holds its data itself or in a "question" object.
QJsonObject BaseQuizzing_questionObject(const QJsonValue &element)
{
    // An element that is no object turns into an empty one here, so the callers then read default
    // values (empty text, 0, false) and still build a record for its position.
    const QJsonObject object = element.toObject();
    const QJsonValue inner = object.value(BaseQuizzing_kQuestion);
    return inner.isObject() ? inner.toObject() : object;
}

} // namespace

// Returns true when the update was requested, not when a count has arrived. It returns false, and
// emits nothing, for a question that is not a group question or when there is no class session.
bool MainToolbarBase::updatePresentGroupsCount()
{
    if (!isGroupsQuestion())
        return false;
    qCDebug(qxCategory) << "updatePresentGroupsCount";
    {
        // The lock covers just the null check and ends with this block, before the signal is
        // emitted. Keep the emit outside it: a slot called directly that takes the same mutex
        // would otherwise wait for its own thread.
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

// Asks for the ratings of one question, with the same lock-then-emit pattern as
// updatePresentGroupsCount. It depends on m_pollConfidence, which beginQuizzing clears, so after a
// quiz has begun this returns false until the flag is set again. The ratings come back through
// handleConfidenceRatingSummaryReceived.
bool MainToolbarBase::updateConfidenceRatingSummary(QString questionId)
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

// Judges by the type of the latest activity, not just of polls: beginQuizzing also writes
// m_pollQuestionType.
bool MainToolbarBase::isGroupsQuestion()
{
    return clsQuestionTypes::isGroupQuestion(m_pollQuestionType);
}

void MainToolbarBase::focusToolbarForAccessibility()
{
    if (!globalAccessibility)
        return;
    activateWindow();
    setFocus(Qt::OtherFocusReason);
    // The focus frame is updated on the next pass of the event loop, after the activation and
    // focus requests above have been issued. With this as the timer's context, the call is dropped
    // if the toolbar is destroyed first.
    QTimer::singleShot(0, this, [this] { updateFocusFrame(); });
}

// Common end of the three setup cancel handlers below. The toolbar is shown before it is given the
// focus, because a hidden window cannot be activated.
void MainToolbarBase::returnFromQuizzingSetup()
{
    show();
    enableMainPollingButton();
    enableMainGroupsButton();
    focusToolbarForAccessibility();
}

void MainToolbarBase::handleQuizzingSetupCancelClicked()
{
    returnFromQuizzingSetup();
}

void MainToolbarBase::handleQuizzingV2SetupCancelClicked()
{
    returnFromQuizzingSetup();
}

void MainToolbarBase::handleQuizzingWithPreAuthoredSetupCancelClicked()
{
    qCDebug(qxCategory) << "handleQuizzingWithPreAuthoredSetupCancelClicked";
    returnFromQuizzingSetup();
}

// Shared by both kinds of quiz setup. The pointer preAuthoredActivityId doubles as the switch
// between them: null starts an ordinary quiz, anything else a pre-authored one, even if the text
// it points to is empty. The pointer is used during this call and not kept, so callers may pass
// the address of a parameter.
void MainToolbarBase::handleQuizSetupResult(const char *signature, bool isError, const QString *preAuthoredActivityId)
{
    qCDebug(qxCategory) << signature << "timeStamp=" << BaseQuizzing_timeStamp();
    // A failed setup leaves the display mode as it is and gives back the two buttons, so that the
    // instructor can try again.
    if (isError) {
        enableMainPollingButton();
        enableMainGroupsButton();
        return;
    }
    // The mode comes first, since the placement check after it takes the width the toolbar has in
    // its new mode. The questions are started last, on a toolbar already in quizzing mode.
    enterToolbarDisplayMode(MODE_QUIZZING, false);
    assertScreenPlacement(width());
    if (preAuthoredActivityId)
        handlePreAuthoredQuizzingQuestions(false, *preAuthoredActivityId);
    else
        handleStartQuizzingQuestions(false);
}

void MainToolbarBase::handleCreateQuizCompleted(bool isError)
{
    handleQuizSetupResult("handleCreateQuizCompleted(bool isError)", isError, nullptr);
}

void MainToolbarBase::handleStartPreAuthoredQuizCompleted(bool isError, QString activityId)
{
    const char *signature = "handleStartPreAuthoredQuizCompleted(bool isError, QString activityId)";
    handleQuizSetupResult(signature, isError, &activityId);
    if (!isError)
        qCDebug(qxCategory) << signature << "timeStamp=" << BaseQuizzing_timeStamp();
}

// Records the outcome before acting on it, so the failure handler already sees
// m_quizStartConfirmed as false. On success the results button is enabled, and the quiz buttons in
// the window's question list are disabled while this quiz runs.
void MainToolbarBase::handleQuizzingQuestionStartConfirmation(bool startedSuccessfully)
{
    qCDebug(qxCategory) << "Confirmation of quzzing:" << ToolbarLogScrub::flag(startedSuccessfully);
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

void MainToolbarBase::handleStopQuizzingQuestions()
{
    emit on_StopQuizzing();
}

void MainToolbarBase::handleQuizzingQuestionStopConfirmation(bool)
{
    // The stop is followed through the class session's stop-requested signal.
}

void MainToolbarBase::handleEnableStopQuizButton()
{
    qCDebug(qxCategory) << "handleEnableStopQuizButton"
                        << " mode MODE_QUIZZING";
    // value() gives a null pointer when the layout has no such button, so the call does nothing
    // then. It also does nothing to a button that is already enabled, which makes repeated calls
    // harmless.
    clsSvgActionButton *stopButton = m_actionButtons.value(ToolbarButtonKeys::quizOpenStop());
    if (stopButton && !stopButton->isEnabled()) {
        qCDebug(qxCategory) << "handleEnableStopQuizButton"
                            << " stop button disabled mode MODE_QUIZZING";
        stopButton->setEnabled(true);
    }
}

// Linear search shared by the four finders below, by image id or by question id. Null entries are
// skipped and the first match wins. On a miss it returns null and leaves *index untouched, so
// callers that use the index set it to -1 beforehand. The index may be null when the position is
// of no interest.
clsQuestionResults *MainToolbarBase::findQuestionIn(const QList<clsQuestionResults *> &list, const QString &key,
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

clsQuestionResults *MainToolbarBase::findQuestionByImageId(QString imageId, int *index)
{
    return findQuestionIn(m_questions, imageId, true, "findQuestionByImageId", index);
}

clsQuestionResults *MainToolbarBase::findQuestionByQuestionId(QString questionId, int *index)
{
    return findQuestionIn(m_questions, questionId, false, "findQuestionByQuestionId", index);
}

clsQuestionResults *MainToolbarBase::findQuizQuestionByImageId(QString imageId, int *index)
{
    return findQuestionIn(m_quizQuestions, imageId, true, "findQuizQuestionByImageId", index);
}

clsQuestionResults *MainToolbarBase::findQuizQuestionByQuestionId(QString questionId, int *index)
{
    return findQuestionIn(m_quizQuestions, questionId, false, "findQuizQuestionByQuestionId", index);
}

// Looks for the question among the polls first and then among the quiz questions, so a quiz
// question logs a "No match" warning from the first search as a matter of course. An id found in
// neither list is dropped without a signal. The store callback runs before this method returns,
// which is why the callers' lambdas may capture their parameters by reference.
template <class Store>
void MainToolbarBase::storeQuestionData(const char *name, const QString &questionId, Store store)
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
    // The data goes into the record before the signal, so that listeners, such as the compare
    // window's inner results window, read the new values.
    store(record);
    emit on_changedQuestionData(record);
}

void MainToolbarBase::handleAnswersReceived(QString questionId, AnswerBody answerBody, QMap<QString, int> answers,
                                            QMap<QString, int> answersSecond, QMap<QString, QString> resultIdMap)
{
    storeQuestionData("handleAnswersReceived", questionId, [&](clsQuestionResults *record) {
        record->saveAnswers(answerBody, answers, answersSecond, resultIdMap);
    });
}

void MainToolbarBase::handleConfidenceRatingSummaryReceived(QString questionId,
                                                            ConfidenceRatingSummaryBody confidenceRatingSummaryBody,
                                                            QMap<QString, unsigned int> confidenceRatings)
{
    storeQuestionData("handleConfidenceRatingSummaryReceived", questionId, [&](clsQuestionResults *record) {
        record->saveConfidenceRatings(confidenceRatingSummaryBody, confidenceRatings);
    });
}

// Makes a listed, non-anonymous quiz record without confidence rating. The caller must set
// d->currentQuizQuestionName first, as the name is taken from there and not from a parameter. Each
// call replaces m_currentQuizImageId, so after a whole list has been built it holds the id of the
// last question.
clsQuestionResults *MainToolbarBase::newQuizQuestionRecord(int number, int questionType)
{
    // The same fresh id goes to the queued placeholder and to the record's constructor, which ties
    // a queued image to its question.
    m_currentQuizImageId = clsUuid::createUuid();
    qCDebug(qxCategory) << "uuid:" << m_currentQuizImageId;
    clsUPixmap placeholder;
    placeholder.m_id = m_currentQuizImageId;
    // The quiz worker takes the question images from this queue in order.
    if (queuesQuizQuestionPlaceholders() && m_quizScreenShotQueue)
        m_quizScreenShotQueue->enQueue(placeholder);
    auto *record = new clsQuestionResults(placeholder, number, true, d->currentQuizQuestionName, nullptr);
    record->m_isAnonymous = false;
    record->m_isConfidenceRatingEnabled = false;
    record->m_questionType = questionType;
    record->setQuestionState(clsQuestionResults::STATE_LISTED);
    return record;
}

// Hands the finished list to the results window, if there is one. The window is given the address
// of m_quizQuestions, not a temporary, so callers must fill the member before they call this.
void MainToolbarBase::configureQuizResultsWindow(const char *name, const QString &activityId, int questionType,
                                                 const QString &quizName, int questionCount, int numberOfQuestions,
                                                 double pointsPerQuestion, int quizType, bool retrieveImages)
{
    if (!m_quizResultsWindow) {
        qCDebug(qxCategory) << name << "results window not present";
        return;
    }
    qCDebug(qxCategory) << name << "passing list update to results window:" << m_quizQuestions.size()
                        << "vis:" << ToolbarLogScrub::flag(m_quizResultsVisible);
    // numberOfQuestions decides whether there is a count to show, while the count itself comes
    // from the list received. With 5 questions received, a numberOfQuestions of 8 gives 5, and a
    // numberOfQuestions of 0 gives 0.
    m_quizResultsWindow->setQuizConfigurations(activityId, questionType, quizName,
                                               numberOfQuestions > 0 ? questionCount : numberOfQuestions,
                                               pointsPerQuestion);
    m_quizResultsWindow->handleQuestionListUpdate(&m_quizQuestions, quizType);
    if (retrieveImages)
        m_quizResultsWindow->handleStartRetrieveQuestionImagesForPreAuthoredQuiz(&m_quizQuestions);
}

// Rebuilds the quiz list from questions that carry their own answers. It works in two passes: the
// first maps question numbers to ids, the second builds one record per array position and looks
// its id up by number. The old records are kept aside until the results window has been given the
// new list.
void MainToolbarBase::handleAllQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions,
                                                 int questionType, QString quizName, int numberOfQuestions,
                                                 double pointsPerQuestion, double, bool)
{
    if (!isQuizzing)
        return;

    m_quizQuestionIdByNumber.clear();
    for (const QJsonValue &element : questions) {
        const QJsonObject question = element.toObject();
        // Questions without an id are left out of the map, so the second pass leaves their
        // record's m_questionUuid alone. If two questions share a number, the later one's id
        // replaces the earlier one's.
        if (question.contains(BaseQuizzing_kId))
            m_quizQuestionIdByNumber.insert(question.value(BaseQuizzing_kQuestionNumber).toInt(),
                                            question.value(BaseQuizzing_kId).toString());
    }

    d->nextQuizQuestionNumber = 1;
    // Empties the member and keeps the old records reachable. Releasing them here would leave the
    // results window with pointers to deleted records until it is updated below.
    const QList<clsQuestionResults *> previousQuiz = std::exchange(m_quizQuestions, {});
    for (int k = 0; k < questions.size(); ++k) {
        d->nextQuizQuestionNumber = k + 1;
        const QJsonObject question = questions.at(k).toObject();
        d->currentQuizQuestionName = question.value(BaseQuizzing_kName).toString();
        clsQuestionResults *record = newQuizQuestionRecord(k + 1, questionType);
        record->m_sessionId = question.value(BaseQuizzing_kSessionId).toString();
        record->m_classSessionId = record->m_sessionId;

        Answers answers;
        // answerBody fills answers as well as returning the body, so it has to run before
        // saveAnswers reads both.
        const AnswerBody body = BaseQuizzingParser::answerBody(question, questionType, answers);
        record->saveAnswers(body, answers, Answers(), StringToStringMap());
        record->updateGradeInfoFromServerForResumedClass(
            question.value(BaseQuizzing_kCorrectAnswerOther).toBool(),
            BaseQuizzing_strings(question.value(BaseQuizzing_kCorrectAnswerData).toArray()), QStringList());

        // Ids are matched by number, not by array order. If the array holds the questions numbered
        // 2 and 1, the record at position 0 is number 1 and takes the id of the array's second
        // element.
        if (m_quizQuestionIdByNumber.contains(k + 1))
            record->m_questionUuid = m_quizQuestionIdByNumber.value(k + 1);
        m_quizQuestions.append(record);
    }
    // Leaves the counter at the number that a further question would get: 4 after three questions,
    // 1 after an empty list.
    d->nextQuizQuestionNumber = questions.size() + 1;

    configureQuizResultsWindow("handleAllQuestionsReceived", activityId, questionType, quizName, questions.size(),
                               numberOfQuestions, pointsPerQuestion, 0, false);
    // The window holds the new list now; the earlier quiz's records go.
    releaseRecordsNoListHolds(previousQuiz);
    handleQuizzingResultsButtonEnable(true);
}

// Fills a started quiz's record with the answers and grading that came with it. resultType is both
// input and output: the caller passes the same variable for each question, so a result without an
// answer type is treated like the one before it.
void MainToolbarBase::applyStartedQuizResult(clsQuestionResults *record, const QJsonObject &result, int questionType,
                                             int &resultType)
{
    const QString answerType = result.value(BaseQuizzing_kAnswerType).toString();
    if (!answerType.isEmpty())
        resultType = BaseQuizzingParser::convertAnswerTypeToQuestionTypeInt(answerType);
    qCDebug(qxCategory) << "handleAllQuestionsStarted"
                        << "questionTypeFromQuestionResultsObj=" << resultType
                        << "resultsArray=" << ToolbarLogScrub::value(result.value(BaseQuizzing_kResults));

    Answers answers;
    Answers answersSecond;
    StringToStringMap resultIdMap;
    QStringList correctAnswers;
    QStringList otherResponses;
    bool otherCorrect = false;
    QJsonArray correctLocations;
    // One call fills the seven containers and flags declared above. Everything after it depends on
    // them.
    const AnswerBody body = BaseQuizzingParser::answerBodyForPreAuthoredQuiz(
        result, answers, answersSecond, resultIdMap, correctAnswers, otherResponses, otherCorrect, correctLocations);

    // Target questions are graded by areas on the image, not by answer labels. They get their
    // rectangles here and return before the label grading below.
    if (resultType == clsQuestionTypes::POLL_QUESTION_TARGET) {
        record->saveAnswers(body, answers, answersSecond, resultIdMap);
        qCDebug(qxCategory) << "correctLocationsArray" << ToolbarLogScrub::value(correctLocations);
        QList<QRectF> rects;
        for (const QJsonValue &location : correctLocations)
            rects << ToolbarQuestionRecordBuilder::areaRect(
                location.toObject().value(BaseQuizzing_kCoordinates).toArray());
        // The grader belongs to the main results window and is passed as null when that window
        // does not exist.
        ToolbarQuestionRecordBuilder::addTargetAreas(record, rects,
                                                     m_resultsWindow ? m_resultsWindow->targetGrader() : nullptr);
        return;
    }
    if (questionType == clsQuestionTypes::POLL_QUESTION_MA)
        record->m_correctAnswerLabels = correctAnswers;
    record->saveAnswers(body, answers, answersSecond, resultIdMap);
    qCDebug(qxCategory) << "handleAllQuestionsStarted"
                        << "correctAnswerData=" << correctAnswers << "correctAnswerOtherResponse=" << otherResponses;
    // Finds the result id of the free-text answer marked correct, using the first of the other
    // responses as the key. All three conditions are needed: first() must not be called on an
    // empty list, and a response missing from the map would overwrite m_otherResultId with an
    // empty id.
    if (otherCorrect && !otherResponses.isEmpty() && resultIdMap.contains(otherResponses.first()))
        record->m_otherResultId = resultIdMap.value(otherResponses.first());
    record->updateGradeInfoFromServerForResumedClass(otherCorrect, correctAnswers, otherResponses);
}

// Counterpart of handleAllQuestionsReceived for a quiz that is already started. It also takes
// image addresses, feedback and, where they match, results, and it has the window fetch the
// question images. Both handlers replace m_quizQuestions completely, so calling either again does
// not add to the list.
void MainToolbarBase::handleAllQuestionsStarted(int quizType, bool isQuizzing, QString activityId, QJsonArray questions,
                                                QJsonArray questionsResults, int questionType, QString quizName,
                                                int numberOfQuestions, double pointsPerQuestion, double, bool)
{
    qCDebug(qxCategory) << "handleAllQuestionsStarted"
                        << "activityId=" << activityId;
    if (!isQuizzing)
        return;

    m_quizQuestionIdByNumber.clear();
    for (int k = 0; k < questions.size(); ++k) {
        const QJsonObject question = BaseQuizzing_questionObject(questions.at(k));
        // A question without a number takes its position instead: the third element without one is
        // stored as number 3.
        const int number = question.contains(BaseQuizzing_kQuestionNumber)
                               ? question.value(BaseQuizzing_kQuestionNumber).toInt()
                               : k + 1;
        m_quizQuestionIdByNumber.insert(number, question.value(BaseQuizzing_kQuestionId).toString());
    }

    d->nextQuizQuestionNumber = 1;
    const QList<clsQuestionResults *> previousQuiz = std::exchange(m_quizQuestions, {});
    // A question or result without "answerType" keeps the type before it.
    int runningType = questionType;
    // Two separate running types, one for questions and one for results, both starting from the
    // quiz's type. If three questions name type A, nothing and type B, their records get A, A and
    // B.
    int resultType = questionType;
    // Results are paired with questions by position alone, so they are used only if both arrays
    // have the same length. With 4 questions and 3 results none is applied, because there is no
    // telling which question lacks its result.
    const bool withResults = questionsResults.size() == questions.size();
    for (int k = 0; k < questions.size(); ++k) {
        d->nextQuizQuestionNumber = k + 1;
        const QJsonObject question = BaseQuizzing_questionObject(questions.at(k));
        d->currentQuizQuestionName = question.value(BaseQuizzing_kName).toString();
        const QString imageUrl = question.value(BaseQuizzing_kImageUrl).toString();
        qCDebug(qxCategory) << "imageUrl=" << ToolbarQuestionRecordBuilder::loggableUrl(imageUrl);

        const QString answerType = question.value(BaseQuizzing_kAnswerType).toString();
        if (!answerType.isEmpty())
            runningType = BaseQuizzingParser::convertAnswerTypeToQuestionTypeInt(answerType);
        clsQuestionResults *record = newQuizQuestionRecord(k + 1, runningType);
        record->m_imageUrl = imageUrl;
        record->m_smallThumbnailImageUrl = question.value(BaseQuizzing_kSmallThumbnail).toString();
        record->m_largeThumbnailImageUrl = question.value(BaseQuizzing_kLargeThumbnail).toString();
        // Must follow the three assignments above, since it works on the addresses stored in the
        // record.
        ToolbarQuestionRecordBuilder::dropUnfetchableImageUrls(record);
        record->m_quizFeedback = question.value(BaseQuizzing_kFeedback).toString();
        record->m_isAnonymous = question.value(BaseQuizzing_kAnonymous).toBool();
        record->m_sessionId = question.value(BaseQuizzing_kActivityId).toString();
        record->m_classSessionId = record->m_sessionId;

        // Runs before the question id and activity id are set below, so code called from here
        // cannot rely on either of them in the record.
        if (withResults)
            applyStartedQuizResult(record, questionsResults.at(k).toObject(), questionType, resultType);

        if (m_quizQuestionIdByNumber.contains(k + 1))
            record->m_questionUuid = m_quizQuestionIdByNumber.value(k + 1);
        record->m_activityId = activityId;
        m_quizQuestions.append(record);
    }
    d->nextQuizQuestionNumber = questions.size() + 1;

    configureQuizResultsWindow("handleAllQuestionsStarted", activityId, runningType, quizName, questions.size(),
                               numberOfQuestions, pointsPerQuestion, quizType, true);
    releaseRecordsNoListHolds(previousQuiz);
    handleQuizzingResultsButtonEnable(true);
}

// Removes the question's entry from m_questionMapForGradePusherEvent. An empty id is ignored, and
// an id without an entry changes nothing.
void MainToolbarBase::forgetGradeHold(const QString &questionId)
{
    if (!questionId.isEmpty())
        m_questionMapForGradePusherEvent.remove(questionId);
}

// Ends target grading in the main results window if the question about to be deleted is the one
// selected there. The compare window's inner window is connected to this handler too, so the
// question being deleted can differ from the main window's selection.
void MainToolbarBase::handleQuestionDeletionStarted(clsQuestionResults *questionData)
{
    if (!m_resultsWindow)
        return;
    clsQuestionResults *selected = m_resultsWindow->getCurrentlySelectedQuestionNumber().second;
    if (!selected) {
        qCCritical(qxCategory) << "handleQuestionDeletionStarted"
                               << "Unexpcted NULL. currentSelectedQuestionData";
        return;
    }
    qCDebug(qxCategory) << "handleQuestionDeletionStarted"
                        << "currently selected question id on mainwindow has  question id :"
                        << selected->m_questionUuid;
    // Compares ids instead of pointers. A null questionData cancels nothing.
    if (questionData && selected->m_questionUuid == questionData->m_questionUuid)
        m_resultsWindow->cancelTargetGrading();
}

// Removes a deleted poll question from the toolbar. The record is looked up again by id in
// m_questions, and it is that record which is released, not the pointer passed in. Quiz questions
// are not searched, so one of those ends in the warning below. After a failed deletion all lists
// stay as they were.
void MainToolbarBase::handleQuestionDeletionCompleted(clsQuestionResults *questionData, bool wasSuccessful)
{
    if (!wasSuccessful)
        return;
    if (!questionData) {
        qCWarning(qxCategory) << "handleQuestionDeletionCompleted"
                              << "failed to find in list:" << QString();
        return;
    }
    const QString questionId = questionData->m_questionUuid;
    int index = -1;
    clsQuestionResults *record = findQuestionByQuestionId(questionId, &index);
    if (!record || index < 0) {
        qCWarning(qxCategory) << "handleQuestionDeletionCompleted"
                              << "failed to find in list:" << questionId;
        return;
    }
    qCDebug(qxCategory) << "handleQuestionDeletionCompleted"
                        << "deleting question index:" << index;

    // Every list and view lets go of the record before it is released.
    m_questions.removeAt(index);
    m_resumedClassQuestions.removeAll(record);
    forgetGradeHold(questionId);
    if (m_resultsWindow) {
        // Each window is given the shortened list first and is then told to drop the record from
        // its result contents. Both steps are needed, as a window may still be displaying a record
        // that its list no longer has.
        m_resultsWindow->handleQuestionListUpdate(&m_questions);
        m_resultsWindow->setResultContentsQuestionResultsToNull(record);
    }
    if (m_compareWindow) {
        m_compareWindow->handleQuestionListUpdate(&m_questions);
        m_compareWindow->setResultContentsQuestionResultsToNull(record);
    }
    // Deferred deletion: the window that sent the signal may still use the record while the call
    // stack unwinds, so it is destroyed once control is back in the event loop.
    record->deleteLater();
}

// Switches to the target grading mode and back to the mode that was showing before. Entering from
// MODE_POLLACT, for example, saves that mode, and leaving returns to it.
void MainToolbarBase::handleEnterLeaveTargetGrading(bool entering, clsQuestionResults *questionData)
{
    if (entering) {
        // A second entry is refused because it would save MODE_TARGET as the mode to return to,
        // and leaving would then have no way out of target grading.
        if (m_displayMode == MODE_TARGET) {
            qCWarning(qxCategory) << "handleEnterLeaveTargetGrading"
                                  << "already in target grading mode";
            return;
        }
        d->displayModeBeforeTargetGrading = m_displayMode;
        enterToolbarDisplayMode(MODE_TARGET, false);
        showTargetGradingCaption(questionData ? questionData->m_caption : QStringLiteral("Question ?"));
        return;
    }
    // If something else has already moved the toolbar out of MODE_TARGET, the saved mode is out of
    // date. Restoring it would override the newer mode.
    if (m_displayMode != MODE_TARGET) {
        qCWarning(qxCategory) << "handleEnterLeaveTargetGrading"
                              << "already exited target grading, disregarding saved state" << m_displayMode;
        return;
    }
    enterToolbarDisplayMode(d->displayModeBeforeTargetGrading, false);
}

// Callers must make sure that m_compareWindow is set; it is not checked here.
void MainToolbarBase::focusCompareWindow()
{
    m_compareWindow->raise();
    m_compareWindow->activateWindow();
    m_compareWindow->setFocus(Qt::OtherFocusReason);
}

// Creates the compare window on first use and reuses it afterwards. The two parameters matter only
// on creation: for an existing window they are ignored. An existing window is shown again or
// focused only in accessibility mode.
void MainToolbarBase::handleShowCompareWindow(int questionNumber, bool isQuestionListViewVisible)
{
    if (!m_compareWindow) {
        m_compareWindow = new clsResultsCompare(questionNumber, isQuestionListViewVisible, m_resultsWindow);
        clsResultsWindow *inner = m_compareWindow->resultsWindow();
        // Excluded words that arrived before this window existed are passed on now; the connection
        // to on_receivedExcludedWords below covers later changes only.
        if (inner && m_classInfo && m_classInfo->isExcludedWordsReceived())
            inner->handleExcludedWordMapUpdate(m_classInfo->excludedWordMap());

        // Each connection made here is kept, so that dropCompareWindow can cut it. A new
        // connection that involves this window belongs in the list as well.
        QList<QMetaObject::Connection> &c = d->compareWindowConnections;
        c << connect(m_compareWindow, &clsResultsCompare::on_closed, this, &MainToolbarBase::handleCompareWindowClosed);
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
                         &MainToolbarBase::handleQuestionDeletionStarted);
            c << connect(inner, &clsResultsWindow::on_questionDeletionCompleted, this,
                         &MainToolbarBase::handleQuestionDeletionCompleted);
        }
        m_compareWindow->show();
    } else if (globalAccessibility && !m_compareWindow->isVisible()) {
        m_compareWindow->show();
    }
    if (!globalAccessibility)
        return;
    focusCompareWindow();
    // Asks for the focus a second time once pending events have been handled. The window can be
    // closed in between, which sets m_compareWindow to null, so the pointer is checked again
    // inside the lambda.
    QTimer::singleShot(0, this, [this] {
        if (m_compareWindow && m_compareWindow->isVisible())
            focusCompareWindow();
    });
}

// Takes the compare window down in a fixed order: disconnect, clear the pointer, close, then
// delete. Calling it without a window does nothing. closeFirst is false when the window has
// reported its own closing and needs no second close().
void MainToolbarBase::dropCompareWindow(bool closeFirst)
{
    if (!m_compareWindow)
        return;
    // Every connection goes, the grading mirror included, so nothing reaches
    // the window while its deletion is pending.
    for (const QMetaObject::Connection &connection : std::as_const(d->compareWindowConnections))
        disconnect(connection);
    d->compareWindowConnections.clear();
    clsResultsCompare *window = m_compareWindow;
    // The member is cleared before close(), so any code that runs during closing finds no compare
    // window. As on_closed is disconnected by then, close() does not lead back into
    // handleCompareWindowClosed.
    m_compareWindow = nullptr;
    if (closeFirst)
        window->close();
    window->deleteLater();
}

void MainToolbarBase::handleDestroyCompareWindow()
{
    dropCompareWindow(true);
}

void MainToolbarBase::handleCompareWindowClosed()
{
    if (!m_compareWindow)
        return;
    dropCompareWindow(false);
    // The question image window goes when the main results window is hidden as well. While that
    // one is still visible, the image window stays.
    if (m_resultsWindow && !m_resultsWindow->isVisible())
        m_resultsWindow->handleDestroyQuestionImageWindow();
}

// ---- Quiz begin

ToolbarPollingDecisions::Countdown MainToolbarBase::courseCountdown() const
{
    return ToolbarPollingDecisions::pollCountdown(m_classInfo ? &m_classInfo->courseSettings() : nullptr,
                                                  d->countdownMenuOn);
}

// Common start of both kinds of quiz; a null activityId means an ordinary one. It resets the poll
// flags, captures the screen, sets the countdown and then emits the start signal, which carries
// what was gathered before it. When a capture is pending it returns before changing any counter or
// flag.
void MainToolbarBase::beginQuizzing(const char *name, int questionType, bool isSessionResumed,
                                    const QString *activityId)
{
    qCDebug(qxCategory) << name;
    // A poll's capture still under way would be refused, leaving the quiz's
    // questions unprepared, and its poll would start beside the quiz.
    if (d->captureSequence && d->captureSequence->inProgress()) {
        qCWarning(qxCategory) << name << "a capture is still pending; quiz of type" << questionType << "not begun";
        return;
    }
    ++d->activityStartCount;
    qCDebug(qxCategory) << "Starting quizzing:" << d->activityStartCount << "question type:" << questionType
                        << "(m_quizQuestionIndex+1):" << m_quizQuestionIndex + 1;
    CourseAssertExistence();
    // Raised before the signal, which therefore carries the new index: if it was 4, the log line
    // above already names 5 and the signal sends 5.
    ++m_quizQuestionIndex;

    // Read for their log lines only: quiz questions are never anonymous and
    // never collect confidence ratings.
    QString value;
    if (!m_settingsMenu || !m_settingsMenu->getSettingValue(SETTINGS_MENU_KEY_ANONYMOUS, value))
        qCWarning(qxCategory) << "Failed to get anonymous from settings menu";
    if (m_settingsMenu)
        m_settingsMenu->getSettingValue(SETTINGS_MENU_KEY_CONFIDENCE, value);
    // These members are shared with polls. They are overwritten before the capture, and the log
    // line after it reports these values rather than the menu's.
    m_pollAnonymous = false;
    m_pollConfidence = false;
    m_pollQuestionType = questionType;

    // The returned id goes out with the start signal and links the captured image to the quiz, so
    // the capture has to come before the emit.
    const QString imageId = captureCurrentScreen(true);
    qCDebug(qxCategory) << "Screen captured with id" << imageId << "for question" << m_currentQuestionNumber
                        << "anon:" << m_pollAnonymous << " confidence:" << bool(m_pollConfidence);

    // A pre-authored quiz runs as the class session's current activity.
    if (activityId)
        setPreAuthoredQuizActivityId(*activityId);
    const ToolbarPollingDecisions::Countdown countdown = courseCountdown();
    const bool countdownOn = countdown.on;
    const int seconds = countdown.seconds;
    setCountdownModeForQuizzing(countdownOn, seconds);

    qCDebug(qxCategory) << name << "before calling m_quizzing...Setup->getNumberOfQuestions(): quizNumberOfQuestions="
                        << m_quizQuestions.size();
    const int quizNumberOfQuestions = quizNumberOfQuestionsForStart(isSessionResumed);
    qCDebug(qxCategory) << name << "questionType=" << questionType
                        << ", quizNumberOfQuestions=" << quizNumberOfQuestions;

    if (activityId)
        emit on_StartPreAuthoredQuizzing(questionType, countdownOn, seconds, false, false, m_quizQuestionIndex, imageId,
                                         quizNumberOfQuestions, isSessionResumed);
    else
        emit on_StartQuizzing(questionType, countdownOn, seconds, false, false, m_quizQuestionIndex, imageId,
                              quizNumberOfQuestions, isSessionResumed);
}

void MainToolbarBase::handleBeginQuizzingByType(int questionType, bool isSessionResumed)
{
    beginQuizzing("handleBeginQuizzingByType", questionType, isSessionResumed, nullptr);
}

void MainToolbarBase::handleBeginPreAuthoredQuizzingByType(int questionType, bool isSessionResumed, QString activityId)
{
    beginQuizzing("handleBeginPreAuthoredQuizzingByType", questionType, isSessionResumed, &activityId);
}

// ---- Poll settings menu

void MainToolbarBase::placePollSettingsMenu()
{
    clsSvgActionButton *anchorButton = m_actionButtons.value(ToolbarButtonKeys::pollActMenu());
    QRect anchor = anchorButton ? anchorButton->geometry() : QRect();
    // geometry() is relative to the button's parent, so the toolbar's screen position is added. A
    // button at (100, 6) in a toolbar whose frame starts at (500, 20) gives an anchor at (600,
    // 26). Without a button the anchor is an empty rectangle at the frame's corner.
    anchor.translate(frameGeometry().topLeft());
    m_settingsMenu->placeAndSize(anchor, BaseQuizzing_kPollSettingsMenuWidth, globalAccessibility);
}

// Adds the menu rows that are not there yet. The confidence row does not depend on either flag,
// the select-screen row needs flagValue, and flagValue2 is only logged. As each row is checked for
// first, repeated calls add no duplicates.
void MainToolbarBase::handleSelectCaptureOrSecondFeatureFlagChanged(bool flagValue, bool flagValue2)
{
    qCDebug(qxCategory) << "handleSelectCaptureOrSecondFeatureFlagChanged"
                        << "flagValue:" << ToolbarLogScrub::flag(flagValue)
                        << " , flagValue2:" << ToolbarLogScrub::flag(flagValue2);
    if (!m_settingsMenu) {
        qCWarning(qxCategory) << "handleSelectCaptureOrSecondFeatureFlagChanged"
                              << "m_settingsMeu is NULL";
        return;
    }
    if (!m_settingsMenu->isSettingPresent(SETTINGS_MENU_KEY_CONFIDENCE)) {
        m_settingsMenu->addItem(SETTINGS_MENU_KEY_CONFIDENCE, BaseQuizzing_kConfidenceLabel,
                                {SETTINGS_MENU_VALUE_OFF, SETTINGS_MENU_VALUE_ON}, QString());
        // Each added row changes the content of the menu, so it is placed and sized again.
        placePollSettingsMenu();
    }
    // A row cannot be taken out of the list one by one: turning the feature
    // off leaves an existing row.
    if (flagValue && !m_settingsMenu->isSettingPresent(SETTINGS_MENU_KEY_SELECT_SCREEN)) {
        m_settingsMenu->addItem(SETTINGS_MENU_KEY_SELECT_SCREEN, QString(), {BaseQuizzing_kSelectScreenValue},
                                QString());
        placePollSettingsMenu();
    }
}

// ---- Session messages of the instructor web application
//
// The web application names its own session in "sessionId"; the id is only
// logged, never held against the toolbar's class session or meeting.

// A question started from the instructor web application: the toolbar
// starts the same type as if its own start had been pressed, anonymous as
// the message says where polls can be anonymous; elsewhere the flag is only
// logged.
void MainToolbarBase::handleSessionQuestionEventReceived(QString sessionId, int questionType, bool isAnonymous)
{
    qCDebug(qxCategory).noquote() << "handleSessionQuestionEventReceived sessionId=" << sessionId
                                  << "questionType=" << questionType << "isAnonymous=" << isAnonymous;
    // Without a class session both values count as "nothing running", and the message goes on to
    // the start below.
    const int inProgress = m_courseSession ? m_courseSession->inProgress() : 0;
    const bool questionOpen = m_courseSession && m_courseSession->inProgressQuestionType() != 0;
    // While a quiz question is open the message is dropped whole: neither the menu, the question
    // type nor the mode is changed.
    if (inProgress == clsVellCourseSession::ACTIVITY_QUIZ && questionOpen)
        return;
    // Anonymity and question type are set before the start, because the start at the end is passed
    // neither of them. The menu row is selected for display, and the change handler is called
    // directly so that the setting also takes effect when there is no menu.
    if (pollingAllowsAnonymous() && isAnonymous != m_pollAnonymous) {
        const QString value = isAnonymous ? SETTINGS_MENU_VALUE_ON : SETTINGS_MENU_VALUE_OFF;
        if (m_settingsMenu)
            m_settingsMenu->selectItem(SETTINGS_MENU_KEY_ANONYMOUS, value);
        handleMenuSettingChanged(SETTINGS_MENU_KEY_ANONYMOUS, value);
    }
    if (m_questionTypeCombo)
        m_questionTypeCombo->handleSetCurrent(clsQuestionTypes::pollQuestionTypeToKey(questionType));
    const bool pollRunning = inProgress == clsVellCourseSession::ACTIVITY_POLL && questionOpen;
    // A poll that is already running keeps the mode it is shown in. Otherwise the toolbar moves to
    // MODE_POLLING, unless it is there already.
    if (!pollRunning && m_displayMode != MODE_POLLING)
        enterToolbarDisplayMode(MODE_POLLING, false);
    handleToggleStartStopPolling(false, false);
}

// Stops the running poll as the toolbar's own stop would. It first brings the toolbar to
// MODE_POLLACT, so the stop happens in the mode of a running poll.
void MainToolbarBase::handleSessionQuestionEndEventReceived(QString sessionId)
{
    qCDebug(qxCategory).noquote() << "handleSessionQuestionEndEventReceived sessionId=" << sessionId;
    const bool pollRunning = m_courseSession && m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_POLL
                             && m_courseSession->inProgressQuestionType() != 0;
    if (pollRunning) {
        // In attendance mode the roster and participants windows may be open. They are hidden
        // before the toolbar leaves that mode.
        if (m_displayMode == MODE_ATTENDANCEACT) {
            if (m_rosterWindow && m_rosterWindow->isVisible())
                handleShowRosterWindow(false, -1);
            if (m_participantsWindow && m_participantsWindow->isVisible())
                handleShowParticipantsWindow(false, -1);
        }
        if (m_displayMode != MODE_POLLACT)
            enterToolbarDisplayMode(MODE_POLLACT, false);
    }
    // Also called when no poll is running; in that case the windows and the display mode are left
    // alone.
    handleToggleStartStopPolling(true, false);
}

// Passes a slide change on to the controller as a one-letter action: "right" sends "C", and any
// other text, an empty one included, sends "D". Without a controller the message is only logged.
void MainToolbarBase::handleSessionSlideEventReceived(QString sessionId, QString slideType)
{
    qCDebug(qxCategory).noquote() << "handleSessionSlideEventReceived sessionId=" << sessionId
                                  << ", slideType=" << slideType;
    if (!m_controller)
        return;
    m_controller->instructorMobileTriggerAction(slideType == QLatin1String("right") ? QStringLiteral("C")
                                                                                    : QStringLiteral("D"));
}

void MainToolbarBase::handleSessionToggleResultsEventReceived(QString sessionId)
{
    qCDebug(qxCategory).noquote() << "handleSessionToggleResultsEventReceived sessionId=" << sessionId;
    handleToggleResultsChart();
}

// Follows the same path as an exit confirmed at the toolbar, with the choice of an exit poll taken
// from the message.
void MainToolbarBase::handleSessionEndInstructorEventReceived(QString sessionId, bool createExitPoll)
{
    qCDebug(qxCategory).noquote() << "handleSessionEndInstructorEventReceived sessionId=" << sessionId
                                  << " createExitPoll=" << createExitPoll;
    handleExitActionConfirmed(createExitPoll);
}

// Requests fresh votes for a question; a true result means the request was sent. The answers come
// back separately through handleAnswersReceived.
bool MainToolbarBase::updateVotes(QString questionId, bool force)
{
    qCDebug(qxCategory) << "updateVotes";
    {
        QMutexLocker lock(&m_courseSessionMutex);
        if (!m_courseSession) {
            qCCritical(qxCategory).noquote() << "updateVotes m_courseSession is NULL.";
            return false;
        }
        // The refresh mark is set under the lock and before the signal, so whoever handles
        // on_votesUpdateNeeded already finds it. Without force an earlier mark is left as it is.
        if (force)
            m_courseSession->setAnswersRefreshRequested(true);
    }
    emit on_votesUpdateNeeded(questionId);
    return true;
}

// A resumed quiz reports the records already rebuilt from the cloud's question list, so that list
// has to be handled before the quiz is begun again: with 4 records it returns 4. A new quiz
// returns 0, even if records of an earlier quiz are still in m_quizQuestions.
int MainToolbarBase::quizNumberOfQuestionsForStart(bool isSessionResumed)
{
    return isSessionResumed ? int(m_quizQuestions.size()) : 0;
}
