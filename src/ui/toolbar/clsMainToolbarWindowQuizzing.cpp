/*
 * Takes in the correct answers that arrive by push event for poll and quiz questions, and decides
 * when the result windows redraw. Answers are stored in the question's record at once, but the
 * redraw is held back if the grading was started from the user interface. Held questions wait by
 * id in m_questionMapForGradePusherEvent until one shared timer runs out; its handler then redraws
 * them or waits another round. m_gradeHoldCount lets that handler notice a question held while it
 * was working.
 */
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

const QString Quizzing_kQuestionId = QStringLiteral("questionId");
const QString Quizzing_kAnswerType = QStringLiteral("answerType");
const int Quizzing_kDefaultCountdownSeconds = 30;

} // namespace

int clsMainToolbarWindow::quizNumberOfQuestionsForStart(bool isSessionResumed)
{
    // A resumed session already has its quiz records, so they are counted; a fresh start asks the
    // selection dialog and gets 0 if there is none.
    if (isSessionResumed)
        return int(m_quizQuestions.size());
    return m_qmlQuizSelectionDialog ? m_qmlQuizSelectionDialog->getNumberOfQuestionsFromQmlQuickStartQuiz() : 0;
}

void clsMainToolbarWindow::setGradeChangedDelayMs(int ms)
{
    // Kept as well as applied, so a timer made later by gradeChangedDelayTimer gets the same
    // delay. On a timer that is already running, setInterval starts the wait again with the new
    // length.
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
        // Both connections are made only together with the timer. Repeating them on each call
        // would run the handlers several times for one signal.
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

    // Remembers which list the question was found in, so the timer's handler can look the id up in
    // the same one. Polls are searched first, then quizzes.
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
    // From here on only multiple-choice questions are handled; an event of another type leaves the
    // record untouched.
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
    // Stored before the redraw is decided, so the record already holds the new answers however
    // long the redraw is held back.
    questionResult->saveAnswersFromPusherEvent(body, answers, answersSecond, resultIdMap);
    questionResult->updateGradeInfoFromPusherEvent(correctAnswerOther, correctAnswerData, correctAnswerOtherResponse);

    if (questionResult->isGradingFromUI()) {
        qCDebug(qxCategory) << "questionResult->isGradingFromUI() is true";
        // Cleared once this event has answered the grading. If the flag is set again before the
        // timer runs out, the handler takes the question as busy and keeps waiting.
        questionResult->m_isGradingFromUI = false;
        // Held by id, not by pointer: the record may be released meanwhile.
        m_questionMapForGradePusherEvent.insert(questionId, list);
        // Counts holds, not questions: a second hold of the same id replaces its map entry but
        // still raises this number.
        ++m_gradeHoldCount;
        // Called for its side effect: the timer and its connections must exist before the signal
        // goes out, or nothing would receive it.
        gradeChangedDelayTimer();
        emit on_delayGradeChangedFromPusherEvent();
        return;
    }
    qCDebug(qxCategory) << "questionResult->isGradingFromUI() is false";
    // A redraw is sent straight away only while no waiting period is running.
    if (!gradeChangedDelayTimer()->isActive()) {
        qCDebug(qxCategory) << "emit on_changedQuestionData(questionResult) for" << questionResult;
        emit on_changedQuestionData(questionResult);
    }
}

void clsMainToolbarWindow::handleDelayGradeChangedSignalFromPusherEvent()
{
    QTimer *timer = gradeChangedDelayTimer();
    // Each new hold starts the full wait again, so grades in quick succession end in one pass.
    // With a delay of 1000 ms, holds at 0 and 600 ms lead to a timeout at about 1600 ms.
    timer->stop();
    timer->start();
}

void clsMainToolbarWindow::handleSendGradeChangedSignalFromPusherEvent()
{
    // A redraw's receivers may delete a question or take a new grade event,
    // both of which change the map: walk a copy of its keys.
    const QStringList walked = m_questionMapForGradePusherEvent.keys();
    const int holdsBefore = m_gradeHoldCount;
    bool busy = false;
    for (const QString &questionId : walked) {
        // Looked up again for each key, as an earlier redraw in this walk may have removed the
        // entry.
        const auto held = m_questionMapForGradePusherEvent.constFind(questionId);
        if (held == m_questionMapForGradePusherEvent.constEnd())
            continue; // let go of meanwhile
        clsQuestionResults *questionResult = held.value() == GRADE_HOLD_QUIZ
                                                 ? findQuizQuestionByQuestionId(questionId, nullptr)
                                                 : findQuestionByQuestionId(questionId, nullptr);
        if (!questionResult) {
            // Deleted while held back: nothing left to redraw.
            m_questionMapForGradePusherEvent.remove(questionId);
            continue;
        }
        if (questionResult->isGradingFromUI()) {
            busy = true;
        } else {
            qCDebug(qxCategory) << "emit on_changedQuestionData(questionResult) for " << questionId;
            emit on_changedQuestionData(questionResult);
        }
    }
    QTimer *timer = gradeChangedDelayTimer();
    // A grade held back during the walk waits its full time like a busy one.
    if (busy || m_gradeHoldCount != holdsBefore) {
        timer->start();
        return;
    }
    // The timer repeats until stopped, so without this the handler would keep firing on an empty
    // map.
    timer->stop();
    m_questionMapForGradePusherEvent.clear();
    qCDebug(qxCategory) << "m_questionMapForGradePusherEvent has been cleared";
}

void clsMainToolbarWindow::showTargetGradingCaption(const QString &caption)
{
    m_targetLabel.setText(caption);
}
