/*
 * Rebuilds the toolbar's question lists from server JSON when a class is resumed or a quiz
 * reconnects, then passes them to the results windows and picks up the running poll or quiz. The
 * lists m_questions, m_resumedClassQuestions and m_quizQuestions hold plain pointers and can share
 * records. A rebuild therefore notes the old records first, fills and hands over the new lists,
 * and then releases the records that no list holds any more. The later handlers cover outages,
 * socket errors, wake-up and removed screens. They share the error mask, the countdown and the
 * reopen backoff with the rest of the toolbar.
 */
#include "ui/toolbar/MainToolbarBase.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QMetaObject>
#include <QPointer>
#include <QLabel>
#include <QScreen>
#include <QTimer>

#include "api/clsQuestionTypes.h"
#include "api/clsQuestionV8.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "api/clsVellCourseSettings.h"
#include "api/clsVellSocketJsonParser.h"
#include "capturecode/clsSelectCapture.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "util/NoticePlacement.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarCountText.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/ToolbarPollingDecisions.h"
#include "ui/toolbar/ToolbarQuestionRecordBuilder.h"
#include "util/clsNetworkErrorManager.h"
#include "util/qxlog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSet>
#include <utility>

namespace {

// The scrubbing helper takes a QJsonDocument, so the array is wrapped in one first. The handlers
// below log their payloads through this function and not as raw JSON.
QString resumeArrayText(const QJsonArray &array)
{
    return ToolbarLogScrub::document(QJsonDocument(array));
}

} // namespace

// ---- Question list of a resumed class

void MainToolbarBase::noteRecordsBeingReplaced()
{
    // One record can sit in several of these lists, so the contains check notes it once. Notes add
    // up: if a second rebuild starts before the first has released anything, the records of both
    // wait in the same list.
    for (const QList<clsQuestionResults *> *list : {&m_questions, &m_resumedClassQuestions, &m_quizQuestions})
        for (clsQuestionResults *record : *list)
            if (record && !d->recordsReplacedOnResume.contains(record))
                d->recordsReplacedOnResume.append(record);
}

// The exchange empties the pending list before the release starts. The loop in
// releaseRecordsNoListHolds then walks a separate list, and its removeAll on the pending one
// cannot disturb the iteration.
void MainToolbarBase::releaseReplacedRecords()
{
    releaseRecordsNoListHolds(std::exchange(d->recordsReplacedOnResume, {}));
}

// Compares the given records with what the three lists hold at the moment of the call, so call it
// after the lists have their new content. With A and B given and B and C now listed, A is released
// and B stays alive.
void MainToolbarBase::releaseRecordsNoListHolds(const QList<clsQuestionResults *> &records)
{
    // The set is filled completely before anything is released, because a record missing from one
    // list may still be held by another.
    QSet<clsQuestionResults *> held;
    for (const QList<clsQuestionResults *> *list : {&m_questions, &m_resumedClassQuestions, &m_quizQuestions})
        for (clsQuestionResults *record : *list)
            held.insert(record);
    for (clsQuestionResults *record : records) {
        if (!record || held.contains(record))
            continue;
        // Released once: a rebuild that noted it no longer releases it again.
        d->recordsReplacedOnResume.removeAll(record);
        // The views may still show it; they let go before it is released.
        if (m_resultsWindow)
            m_resultsWindow->setResultContentsQuestionResultsToNull(record);
        if (m_compareWindow)
            m_compareWindow->setResultContentsQuestionResultsToNull(record);
        if (m_quizResultsWindow)
            m_quizResultsWindow->setResultContentsQuestionResultsToNull(record);
        // Deletion waits for the event loop, so a caller further up the stack that still has the
        // pointer can finish with it.
        record->deleteLater();
    }
}

// Empties the list without deleting the records. They must still be reachable through another list
// or have been noted for release. The number goes back to 0 so that a rebuild which increments
// first starts at 1.
void MainToolbarBase::resumeClearQuestions()
{
    m_currentQuestionNumber = 0;
    m_questions.clear();
}

// Fills m_questions in array order with numbers counted from 1: three questions get 1, 2 and 3,
// and m_currentQuestionNumber ends at 3. The old list is cleared here without a release, so both
// callers run noteRecordsBeingReplaced first. The status object is not used.
void MainToolbarBase::handleActivityAllQuestionsReceivedForCommonPart(QString activityId, int sessionType, QJsonObject,
                                                                      QString classSessionId, QJsonArray questions)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "questions=" << resumeArrayText(questions);
    resumeClearQuestions();

    ToolbarQuestionRecordBuilder::Origin origin;
    origin.activityId = activityId;
    origin.sessionId = classSessionId;
    origin.isQuiz = sessionType == 3;
    // Without a results window the records are built with a null target area parent.
    origin.targetAreaParent = m_resultsWindow ? m_resultsWindow->targetGrader() : nullptr;
    for (const QJsonValue &question : questions) {
        clsQuestionResults *record =
            ToolbarQuestionRecordBuilder::fromActivityQuestion(question.toObject(), ++m_currentQuestionNumber, origin);
        ToolbarQuestionRecordBuilder::dropUnfetchableImageUrls(record);
        // Overwritten on each pass, so the last question's image id remains. An empty array leaves
        // the earlier id in place.
        m_currentImageId = record->m_imageId;
        m_questions.append(record);
    }
    for (clsQuestionResults *record : qAsConst(m_questions))
        qCDebug(qxCategory) << "debugQuestionResult->getQuestionType()=" << record->getQuestionType();
}

// Continues by session type after the common rebuild. Type 2 stops early and leaves the noted
// records pending until the confidence ratings arrive, type 3 is adopted as a quiz, and for other
// types the old records are released with no hand-over.
void MainToolbarBase::handleActivityAllQuestionsReceivedForResumedClass(QString activityId, int sessionType,
                                                                        QJsonObject activityStatusObj,
                                                                        QString classSessionId, QJsonArray questions,
                                                                        int quizType)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "questions=" << resumeArrayText(questions);
    noteRecordsBeingReplaced();
    handleActivityAllQuestionsReceivedForCommonPart(activityId, sessionType, activityStatusObj, classSessionId,
                                                    questions);
    // This copies the pointers, not the records. Clearing m_questions further down therefore
    // leaves the resumed list complete for resumeAdoptQuiz to read.
    m_resumedClassQuestions = m_questions;
    // A poll session's records reach the results window with the confidence
    // ratings; the records they replace are released then.
    if (sessionType == 2)
        return;
    if (sessionType != 3) {
        qCDebug(qxCategory) << "do not support this resumed session type: " << sessionType;
        releaseReplacedRecords();
        return;
    }
    // A quiz started by a push event keeps its records among the class's
    // questions; a resumed quiz owns them alone.
    if (!m_quizStartedFromPushEvent)
        resumeClearQuestions();
    // The received questions are passed on for the course session, and the record count may stand
    // in for the question count when the configuration is read.
    resumeAdoptQuiz(activityId, activityStatusObj, quizType, questions, true);
}

// Makes the resumed list the quiz list, configures the quiz window, informs the course session and
// then starts the quiz display. Callers must have set m_resumedClassQuestions beforehand. Without
// a quiz results window the quiz list is still replaced and the old records released, but neither
// the session nor the quiz display is started.
void MainToolbarBase::resumeAdoptQuiz(const QString &activityId, const QJsonObject &activityStatusObj, int quizType,
                                      const QJsonArray &startedQuestions, bool countFallsBackToRecords)
{
    m_quizQuestions = m_resumedClassQuestions;
    if (!m_quizResultsWindow) {
        qCDebug(qxCategory) << "results window not present";
        releaseReplacedRecords();
        return;
    }
    qCDebug(qxCategory) << "passing list update to quiz results window:" << m_quizQuestions.size()
                        << "vis:" << ToolbarLogScrub::flag(m_quizResultsVisible);
    // The size of the new quiz list goes in as the count to fall back on. The activity path allows
    // that fallback, while the session path asks for None.
    const ToolbarQuestionRecordBuilder::QuizConfiguration config = ToolbarQuestionRecordBuilder::readQuizConfiguration(
        activityStatusObj, int(m_quizQuestions.size()),
        countFallsBackToRecords ? ToolbarQuestionRecordBuilder::QuestionCountFallback::RecordCount
                                : ToolbarQuestionRecordBuilder::QuestionCountFallback::None);
    m_quizResultsWindow->setQuizConfigurations(activityId, config.defaultQuestionType, config.sessionName,
                                               config.numberOfQuestions, config.defaultPointsPerQuestion);
    // The window receives the address of the member list, so what it reads through that pointer is
    // the toolbar's own list and not a snapshot.
    m_quizResultsWindow->handleQuestionListUpdate(&m_quizQuestions, quizType);
    // The release comes after the update, so the quiz window has been given the new list before it
    // is told to let go of the old records.
    releaseReplacedRecords();
    for (clsQuestionResults *record : qAsConst(m_quizQuestions))
        qCDebug(qxCategory) << "m_quizQuestions - debugQuestionResult->getQuestionType()=" << record->getQuestionType();
    if (m_courseSession)
        m_courseSession->handleQuizStarted(quizType, activityId, config.defaultQuestionType, config.sessionName,
                                           config.numberOfQuestions, config.defaultPointsPerQuestion, 0.0, false,
                                           startedQuestions, QJsonArray(), true);
    // A nonzero quiz type takes the pre-authored route, which also fetches the question images.
    // Type 0 falls through to the ordinary start below. Both routes disable the quiz buttons in
    // the question list.
    if (quizType != 0) {
        handlePreAuthoredQuizzingQuestions(true, activityId);
        if (m_quizResultsWindow) {
            m_quizResultsWindow->disableQuestionListViewQuizButtons();
            m_quizResultsWindow->handleStartRetrieveQuestionImagesForPreAuthoredQuiz(&m_quizQuestions);
        }
        return;
    }
    handleStartQuizzingQuestions(true);
    if (m_quizResultsWindow)
        m_quizResultsWindow->disableQuestionListViewQuizButtons();
}

// Counterpart of the activity handler for questions in the session format. Polls are handed over
// at once here, without waiting for confidence ratings. A quiz is adopted with type 0, an empty
// array of started questions and no fallback for the question count.
void MainToolbarBase::handleAllQuestionsReceivedForResumedClass(QString activityId, int sessionType,
                                                                QJsonObject activityStatusObj, QString,
                                                                QJsonArray questions)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "questions=" << resumeArrayText(questions);
    noteRecordsBeingReplaced();
    resumeClearQuestions();
    ToolbarQuestionRecordBuilder::Origin origin;
    origin.activityId = activityId;
    origin.isQuiz = sessionType == 3;
    origin.targetAreaParent = m_resultsWindow ? m_resultsWindow->targetGrader() : nullptr;
    for (const QJsonValue &value : questions) {
        const QJsonObject question = value.toObject();
        // The number is worked out from the previous number and the question's own JSON, not
        // simply counted up as in the common rebuild. The result is stored back because the next
        // question needs it as input.
        m_currentQuestionNumber =
            ToolbarQuestionRecordBuilder::sessionQuestionNumber(m_currentQuestionNumber, question);
        clsQuestionResults *record =
            ToolbarQuestionRecordBuilder::fromSessionQuestion(question, m_currentQuestionNumber, origin);
        ToolbarQuestionRecordBuilder::dropUnfetchableImageUrls(record);
        m_currentImageId = record->m_imageId;
        m_questions.append(record);
    }
    m_resumedClassQuestions = m_questions;
    if (sessionType == 2) {
        resumeHandOverPollList();
        return;
    }
    if (sessionType != 3) {
        qCDebug(qxCategory) << "do not support this resumed session type: " << sessionType;
        releaseReplacedRecords();
        return;
    }
    // The records stay reachable through m_resumedClassQuestions, which resumeAdoptQuiz copies.
    // Clearing m_questions before that copy would lose them.
    resumeClearQuestions();
    resumeAdoptQuiz(activityId, activityStatusObj, 0, QJsonArray(), false);
}

// Last step of resuming a poll session, reached from the session question handler or from the
// confidence handler. With no results window the running poll is not picked up, yet the old
// records are released and the results are marked available all the same.
void MainToolbarBase::resumeHandOverPollList()
{
    if (m_resultsWindow) {
        qCDebug(qxCategory) << "passing list update to results window:" << m_resumedClassQuestions.size()
                            << "vis:" << ToolbarLogScrub::flag(m_resultsVisible);
        // The window gets the list before polling starts, so it already has the running question
        // when the poll display comes up.
        m_resultsWindow->handleQuestionListUpdate(&m_resumedClassQuestions);
        startPollingForResumedSession();
        if (m_resultsWindow)
            m_resultsWindow->handleStartRetrieveQuestionImagesForResumedClass(&m_resumedClassQuestions);
    } else {
        qCDebug(qxCategory) << "results window not present";
    }
    releaseReplacedRecords();
    m_pollResultsAvailable = true;
}

// ---- Quizzing after reconnection

void MainToolbarBase::handleActivityAllQuestionsReceivedForQuizzingAfterReconnection(
    QString activityId, int sessionType, QJsonObject activityStatusObj, QString classSessionId, QJsonArray questions)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "questions=" << resumeArrayText(questions);
    noteRecordsBeingReplaced();
    // The common rebuild works in the class's poll list. The polls go back
    // into it afterwards: the poll results list and the compare window still
    // show their records, and the next poll is numbered on from them.
    const QList<clsQuestionResults *> classPolls = m_questions;
    // For a class with 4 polls and a quiz of 2 questions, the rebuild leaves the number at 2.
    // Putting back 4 makes the next poll number 5 and not 3.
    const int classPollNumber = m_currentQuestionNumber;
    handleActivityAllQuestionsReceivedForCommonPart(activityId, sessionType, activityStatusObj, classSessionId,
                                                    questions);
    // The former quiz records drop out of the quiz list here. They were noted above and go at the
    // end unless another list holds them.
    m_quizQuestions = m_questions;
    m_questions = classPolls;
    m_currentQuestionNumber = classPollNumber;
    if (m_quizResultsWindow) {
        qCDebug(qxCategory) << "passing list update to quiz results window:" << m_quizQuestions.size()
                            << "vis:" << ToolbarLogScrub::flag(m_quizResultsVisible);
        m_quizResultsWindow->handleQuestionListUpdate(&m_quizQuestions, 0);
    }
    // This must stay below the line that restores m_questions. Released earlier, class polls held
    // by no other list would count as replaced and be deleted.
    releaseReplacedRecords();
}

// Updates the existing quiz records in place with feedback, answers and grading and builds no new
// ones. The quiz list must therefore already match the incoming questions.
void MainToolbarBase::handleAllQuestionsReceivedForQuizzingAfterReconnection(QString, int, QJsonObject, QString,
                                                                             QJsonArray questions)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "questions=" << resumeArrayText(questions);
    // A different count means the numbers cannot be relied on to match the records, so nothing is
    // changed: 5 questions received for 4 records leaves all 4 as they were.
    if (questions.size() != m_quizQuestions.size()) {
        qCCritical(qxCategory) << "Number of questions does not match" << questions.size() << m_quizQuestions.size();
        return;
    }
    for (const QJsonValue &value : questions) {
        const QJsonObject question = value.toObject();
        const int number = question.value(QStringLiteral("questionNumber")).toInt();
        // Question numbers start at 1 and list positions at 0. With 4 records, number 4 reaches
        // position 3 and number 5 is skipped. A missing or non-numeric value reads as 0 and is
        // skipped too.
        if (number < 1 || number > m_quizQuestions.size())
            continue;
        clsQuestionResults *record = m_quizQuestions.at(number - 1);
        if (!record)
            continue;
        record->m_quizFeedback = question.value(QStringLiteral("instructorFeedback")).toString();
        Answers answers;
        // The parser fills answers through the reference while returning the body, so this call
        // has to come before saveAnswers.
        const AnswerBody body =
            clsVellSocketJsonParser::answerBody(question, clsQuestionTypes::POLL_QUESTION_MC, answers);
        record->saveAnswers(body, answers, Answers(), StringToStringMap());
        QStringList correctAnswers;
        // A missing or non-array value gives an empty array, so the grade update then receives an
        // empty list of correct answers.
        for (const QJsonValue &answer : question.value(QStringLiteral("correctAnswerData")).toArray())
            correctAnswers << answer.toString();
        record->updateGradeInfoFromServerForQuizzingAfterReconnection(
            question.value(QStringLiteral("correctAnswerOther")).toBool(), correctAnswers, QStringList());
    }
    // The records are already updated by now. Without a window just the display refresh is left
    // out.
    if (!m_quizResultsWindow) {
        qCDebug(qxCategory) << "results window not present";
        return;
    }
    qCDebug(qxCategory) << "passing list update to quiz results window:" << m_quizQuestions.size()
                        << "vis:" << ToolbarLogScrub::flag(m_quizResultsVisible);
    m_quizResultsWindow->handleQuestionListUpdate(&m_quizQuestions, 0);
}

// ---- Participants and confidence ratings of a resumed class

void MainToolbarBase::handleAllParticipantsReceivedForResumedClass(QString, int, QJsonObject, QString,
                                                                   QJsonArray participants, int submittedCount)
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
    // Cleared before the array is looked at, so an empty reply also removes the participants of an
    // earlier one.
    d->resumedParticipants.clear();
    // Counting starts from the number passed in, and each participant marked as submitted adds
    // one: 0 passed in with three participants, two of them submitted, gives 2. With an empty
    // array the passed number goes on unchanged.
    int count = submittedCount;
    if (!participants.isEmpty()) {
        QMap<QString, QString> submitted;
        for (const QJsonValue &value : participants) {
            const QJsonObject participant = value.toObject();
            ResumedParticipant record;
            record.name = participant.value(QStringLiteral("name")).toString();
            record.userId = participant.value(QStringLiteral("userId")).toString();
            record.submitted = participant.value(QStringLiteral("assessmentSubmitted")).toBool();
            qCDebug(qxCategory) << "userId=" << record.userId
                                << "assessmentSubmitted=" << ToolbarLogScrub::flag(record.submitted);
            if (record.submitted) {
                submitted.insert(record.userId, record.name);
                ++count;
            }
            d->resumedParticipants.append(record);
        }
        qCDebug(qxCategory) << "submittedCount=" << count;
        // The live submit-quiz events extend this map from here on.
        if (m_courseSession)
            m_submitQuizMap = submitted;
        handleSubmitQuizMap(submitted, count);
    }
    handleSubmitQuizCount(count);
}

// Completes the resume of a poll session that handleActivityAllQuestionsReceivedForResumedClass
// left waiting. It adds the ratings to the records in m_questions and then hands the list to the
// results window.
void MainToolbarBase::handleActivityAllQuestionsConfidencesReceivedForResumedClass(QString, int, QJsonObject, QString,
                                                                                   QJsonArray questionsConfidences)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "questionsConfidences=" << resumeArrayText(questionsConfidences);
    // Indexing by question id frees the loop below from the order in which the ratings arrive. If
    // an id comes twice, the later entry replaces the earlier one.
    QMap<QString, QJsonDocument> confidenceByQuestion;
    for (const QJsonValue &value : questionsConfidences) {
        const QString questionId = value.toObject().value(QStringLiteral("questionId")).toString();
        // The parser call below takes a document, so each entry is wrapped as an array of one
        // element.
        confidenceByQuestion.insert(questionId, QJsonDocument(QJsonArray{value}));
    }

    clsVellSocketJsonParser parser;
    for (int index = 0; index < m_questions.size(); ++index) {
        clsQuestionResults *record = m_questions.at(index);
        if (!record)
            continue;
        const bool last = index == m_questions.size() - 1;
        qCDebug(qxCategory) << "questionId=" << record->m_questionUuid
                            << "isConfidence=" << record->m_isConfidenceRatingEnabled;
        // Ratings received for a question that has them switched off are ignored.
        if (record->m_isConfidenceRatingEnabled) {
            const auto found = confidenceByQuestion.constFind(record->m_questionUuid);
            if (found != confidenceByQuestion.constEnd()) {
                qCDebug(qxCategory).noquote() << "confidenceDoc=" << ToolbarLogScrub::document(found.value());
                ConfidenceRatings ratings;
                QString questionId;
                bool hasRatings = false;
                const ConfidenceRatingSummaryBody body = parser.confidenceRatingSummaryBody(
                    record->getQuestionType(), ratings, questionId, hasRatings, found.value());
                // The parser reports through hasRatings whether it found anything. If it did not,
                // the record keeps the ratings it had.
                if (hasRatings) {
                    qCDebug(qxCategory) << "confidenceRatings=" << ratings;
                    record->saveConfidenceRatings(body, ratings);
                }
            }
        }
        // The settings menu follows the last question alone. With ratings on for question 1 and
        // off for question 3 of 3, the menu shows them off.
        if (last && m_settingsMenu)
            m_settingsMenu->selectItem(SETTINGS_MENU_KEY_CONFIDENCE, record->m_isConfidenceRatingEnabled
                                                                         ? SETTINGS_MENU_VALUE_ON
                                                                         : SETTINGS_MENU_VALUE_OFF);
    }
    m_resumedClassQuestions = m_questions;
    resumeHandOverPollList();
}

// ---- Running poll and question images of a resumed class

clsQuestionResults *MainToolbarBase::resumeRunningLastRecord() const
{
    // Calling last() on an empty list is not allowed, hence this check. Only the final record
    // counts: an earlier one still marked as running is not picked up.
    if (m_resumedClassQuestions.isEmpty())
        return nullptr;
    clsQuestionResults *record = m_resumedClassQuestions.last();
    return record && record->m_questionState == clsQuestionResults::STATE_RUNNING ? record : nullptr;
}

void MainToolbarBase::startPollingForResumedSession()
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
    clsQuestionResults *record = resumeRunningLastRecord();
    if (!record)
        return;
    // The second callback searches the list anew instead of returning the captured record. That
    // lets runAdoptedPoll notice when the list was replaced or the poll ended while the session
    // was being told.
    runAdoptedPoll(
        record, false,
        [this, record] {
            if (m_courseSession)
                m_courseSession->handlePollStartedForResumedSession(record->m_sessionId, record->getQuestionType(),
                                                                    record->m_questionIndex, record->m_questionUuid);
        },
        [this] { return resumeRunningLastRecord(); });
}

// Puts the toolbar into the active poll display for a poll that is already running. The adopt
// callback runs after the polling state is set and before the display changes. The current
// callback then decides whether the record may still be used. A poll started elsewhere also gets
// its running state set through pollingSetPollRunning and its screen placement asserted.
void MainToolbarBase::runAdoptedPoll(clsQuestionResults *record, bool startedElsewhere,
                                     const std::function<void()> &adopt,
                                     const std::function<clsQuestionResults *()> &current)
{
    // Read before adopt() runs, so the steps up to the current() check need nothing more from the
    // record, which may be replaced in that time.
    const int questionType = record->getQuestionType();
    if (startedElsewhere)
        pollingSetPollRunning(true);
    else
        m_isPolling = true;
    m_pollQuestionType = questionType;
    adopt();
    enterToolbarDisplayMode(MODE_POLLACT, false);
    if (startedElsewhere)
        assertScreenPlacement(height());

    // The countdown is configured and started before the record is checked again, so it runs even
    // when the function returns early below.
    const ToolbarPollingDecisions::Countdown countdown = courseCountdown();
    setCountdownMode(countdown.on, countdown.seconds);
    if (m_pollCountdownWidget)
        m_pollCountdownWidget->startTimer();

    // The class session's confirmation may have changed the list meanwhile.
    if (current() != record)
        return;
    if (m_questionTypeCombo)
        m_questionTypeCombo->handleSetCurrent(clsQuestionTypes::pollQuestionTypeToKey(questionType));
    pollingSetHeaderForType(questionType);
    if (isGroupsQuestion()) {
        updatePresentGroupsCount();
        adjustPollingActiveLabelsForGroupsQuestion();
    }
    // A POLL_QUESTION_MA poll reports 0 here whatever the record holds: 12 stored responses become
    // 0, while for other types they stay 12.
    const int respondentCount = questionType == clsQuestionTypes::POLL_QUESTION_MA ? 0 : record->getResponseCount();
    // Read once into locals, so the toolbar and the main window are given the same readings.
    const AnswerBody body = record->getAnswerBody();
    const Answers answers = record->getAnswers();
    const Answers answersSecond = record->getAnswersSecond();
    handleRespondentCountChanged(respondentCount, questionType, body, answers, answersSecond);
    if (MainWindow::g_singleton)
        MainWindow::g_singleton->handleQuestionRespondentChanged(respondentCount, questionType, body, answers,
                                                                 answersSecond);
}

// The list is checked again at this point because the poll may have ended while the images were
// loading. In that case the selection stays as it is.
void MainToolbarBase::handleAllQuestoinImagesDownloadedForResumedSession()
{
    if (resumeRunningLastRecord() && m_resultsWindow)
        m_resultsWindow->handleSelectLastQuestion();
}

// ---- Network, socket, sleep and wake

void MainToolbarBase::handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t newState,
                                               QString stateDescription, QDateTime stateChangeTime)
{
    // Zero means connected, and -1 and 1 to 4 are treated as an outage. Any other value is
    // ignored.
    const int state = int(newState);
    if (state == 0) {
        // Reset even when no overlay is up, so that the next outage is shown again after the
        // instructor declined to wait for this one.
        d->networkWaitCancelled = false;
        if (!m_errorMask || !m_errorMask->isVisible())
            return;
        qCCritical(qxCategory) << "handleNetworkStateChange"
                               << "reconnected";
        // The cloud answered by refusing the socket for its token: no lost
        // connection came back, and the ended sign-in is the sign-in
        // notice's to tell, whichever answer came first.
        if (m_courseSession && m_courseSession->isSocketRefusedByTheCloud())
            m_errorMask->handleHide();
        else
            m_errorMask->handleReconnected();
        // Runs in both cases above, so a refused socket does not leave the countdown paused.
        releaseCountdownHeldForOutage();
        // The refetch goes only to the session that is still the toolbar's
        // when the delay is over: one let go meanwhile (even if its deletion
        // is still pending) or a toolbar gone first drops it. A protected
        // slot of the session, reached through its name.
        if (isQuizRunningForReconnect() && m_courseSession) {
            const QPointer<clsVellCourseSession> session = m_courseSession;
            QTimer::singleShot(d->reconnectQuizRefetchDelayMs, this, [this, session] {
                if (session && session == m_courseSession)
                    QMetaObject::invokeMethod(session, "handleGetActivityAllQuestionsForQuizzing");
            });
        }
        return;
    }
    if (state < -1 || state > 4)
        return;
    // A repeated report while the overlay is up ends here, so the countdown is not paused again
    // and the modals are not touched again.
    if (!isVisible() || (m_errorMask && m_errorMask->isVisible())) {
        qCWarning(qxCategory) << "handleNetworkStateChange" << state << "already visible" << stateDescription;
        return;
    }
    // Each failed attempt of the same outage reports it again: once the
    // instructor chose not to wait, the toolbar stays theirs.
    if (d->networkWaitCancelled) {
        qCWarning(qxCategory) << "handleNetworkStateChange" << state << "not waiting" << stateDescription;
        return;
    }
    qCWarning(qxCategory) << "handleNetworkStateChange" << state << "showing" << stateDescription << stateChangeTime;
    // Only a running countdown is held: one whose poll has not started (its
    // creation failed) must not start when the connection is back.
    if (m_pollCountdownWidget && m_pollCountdownWidget->isCountdown() && m_pollCountdownWidget->isTicking()) {
        // The flag marks the pause as made here. A countdown that was already paused is not
        // ticking, never gets the flag, and so is not resumed by the reconnection.
        m_pollCountdownWidget->pauseTimer();
        d->countdownHeldForOutage = true;
    }
    if (m_groupsModal)
        m_groupsModal->hide();
    if (m_eventsQrModal)
        m_eventsQrModal->hide();
    if (m_errorMask)
        m_errorMask->handleShow();
    placeNoticesBeside(this);
    // Comes last because the mask and the notices have just been shown or placed and could
    // otherwise cover the sign-in dialog.
    keepSignInEndedNoticeOnTop();
}

void MainToolbarBase::handleNetworkOperationSuspensionCancelled()
{
    MainToolbarMotion::handleNetworkOperationSuspensionCancelled();
    // Stays set until a report of state 0 clears it. Until then further outage reports are logged
    // and the overlay stays away.
    d->networkWaitCancelled = true;
    // The countdown held for the outage runs on with the toolbar: the
    // reconnection that would resume it finds no overlay up.
    releaseCountdownHeldForOutage();
}

void MainToolbarBase::releaseCountdownHeldForOutage()
{
    // Reads and clears the flag in one step, so a hold is resumed at most once. If the instructor
    // cancels the wait and the connection returns later, the second call finds false and does
    // nothing.
    if (!std::exchange(d->countdownHeldForOutage, false))
        return;
    // The widget is tested again because it may have left countdown mode or started ticking since
    // it was paused.
    if (m_pollCountdownWidget && m_pollCountdownWidget->isCountdown() && !m_pollCountdownWidget->isTicking())
        m_pollCountdownWidget->resumeTimer();
}

void MainToolbarBase::keepSignInEndedNoticeOnTop()
{
    QDialog *signInEnded = m_courseSession ? m_courseSession->signInEndedDialog() : nullptr;
    // A hidden dialog is left alone, since raising changes the stacking order and does not show a
    // window.
    if (signInEnded && signInEnded->isVisible())
        signInEnded->raise();
}

void MainToolbarBase::handleSocketDisconnectError()
{
    QMutexLocker lock(&m_sessionStartStopMutex);
    qCDebug(qxCategory) << "handleSocketDisconnectError";
    // Noted before the refusal check, so a refused handshake counts in the backoff like any other
    // socket error.
    m_reopenBackoff.noteSocketError();
    // A handshake the cloud refused for the client's credentials came over a
    // working connection: no outage to tell, and one told for this socket's
    // earlier loss is over.
    if (m_courseSession && m_courseSession->isSocketRefusedByTheCloud()) {
        qCWarning(qxCategory) << "handleSocketDisconnectError"
                              << "the cloud refused the session socket's handshake";
        // The outage is withdrawn only if the current state is 3, the value recorded below for a
        // lost socket. An outage in another state stays in force.
        clsNetworkErrorManager *errors = clsNetworkErrorManager::g_singleton;
        if (errors && errors->getCurrentState() == clsNetworkErrorEvent::NETWORK_ERROR_STATE_t(3))
            errors->assertNormal();
        return;
    }
    // The broadcast reaches handleNetworkStateChange on this thread while
    // the mutex is held; that slot takes no lock.
    if (clsNetworkErrorManager::g_singleton)
        clsNetworkErrorManager::g_singleton->recordEvent(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t(3),
                                                         QStringLiteral("Socket disconnected"));
}

// The two delay members mirror m_reopenBackoff. Reset the delay through this method, because
// resetting the backoff alone would leave the old values in the members.
void MainToolbarBase::resetOpenRetryDelay()
{
    m_reopenBackoff.reset();
    m_openRetryDelayPrevious = m_reopenBackoff.previousDelayMs();
    m_openRetryDelay = m_reopenBackoff.currentDelayMs();
}

// The interface returns nothing: the new delay is left in m_openRetryDelay,
// where the session stop handling reads it.
void MainToolbarBase::advanceOpenRetryDelay()
{
    // The backoff has to advance first. Reading the previous delay before that would pair the new
    // delay with the value from one step earlier.
    m_openRetryDelay = m_reopenBackoff.advance();
    m_openRetryDelayPrevious = m_reopenBackoff.previousDelayMs();
}

void MainToolbarBase::handleSystemSleep()
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
}

void MainToolbarBase::handleSystemWake()
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
    // Slots connected directly to this signal run before the Pusher restart below.
    emit on_recentlyAwakened();
    if (m_classInfo)
        m_classInfo->restartPusherAfterWake();
}

// ---- Screens

void MainToolbarBase::handleScreenRemoved(QScreen *screen)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << ", screen removed: screen->name()=" << (screen ? screen->name() : QString());
    // Screens are matched by name and not by pointer. Removing a screen with another name leaves
    // the capture choice untouched.
    if (!screen || !m_selectedCaptureScreen || m_selectedCaptureScreen->name() != screen->name())
        return;
    qCDebug(qxCategory) << "handleScreenRemoved"
                        << "selected screen is removed";
    // Qt deletes the QScreen after reporting its removal, so a pointer kept here would dangle.
    m_selectedCaptureScreen = nullptr;
    m_showScreenShotSelectionDialogPollStart = true;
    if (m_selectCapture)
        m_selectCapture->resetAllSelections();
}

void MainToolbarBase::handleScreenChange() {}

void MainToolbarBase::handleRestoreToolbarDefaultDisplayMode()
{
    enterToolbarDisplayMode(MODE_MAIN, true);
    restoreLowerWindowDefaultSizes();
    if (m_resultsWindow) {
        m_resultsWindow->closeTrayAndHideQuestionView();
        m_resultsWindow->cancelTargetGrading();
    }
    // Discards a mode saved earlier, so a later restore of the saved mode leads to the main
    // display and not back to an outdated one.
    m_displayModeBeforeScreenChange = MODE_MAIN;
    update();
}

// A saved mode is good for one restore. After MODE_POLLACT was saved, the first call enters it,
// and a second call without a new save enters MODE_MAIN.
void MainToolbarBase::handleRestoreToolbarSavedDisplayMode()
{
    enterToolbarDisplayMode(m_displayModeBeforeScreenChange, true);
    m_displayModeBeforeScreenChange = MODE_MAIN;
    update();
}

// Returns a reference to the live list, which the next participants reply clears and refills. Copy
// it if the content must outlast that.
const QList<MainToolbarBase::ResumedParticipant> &MainToolbarBase::resumedParticipants() const
{
    return d->resumedParticipants;
}

// The delay is read when the refetch timer is started, so a change applies from the next
// reconnection and not to a timer already running.
void MainToolbarBase::setReconnectQuizRefetchDelayMs(int ms)
{
    d->reconnectQuizRefetchDelayMs = ms;
}
