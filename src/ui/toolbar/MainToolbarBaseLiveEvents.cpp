/*
 * Turns the live messages of a class into session signals, count labels and question-type choices,
 * and opens, closes and sizes the attendance windows below the strip. An answer event is read into
 * a tally, weighed against the current question and its grading, and then emitted by the course
 * session. Handlers that may be called from another thread post themselves to the toolbar's own
 * thread first. Signals that carry a tally go out without the session mutex, because a receiver
 * may end the class and let the session go.
 */
#include "ui/toolbar/MainToolbarBase.h"

#include "api/clsQuestionTypes.h"
#include "api/clsQuestionV8.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "api/clsVellSocketJsonParser.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/ToolbarCountText.h"
#include "ui/toolbar/ToolbarLiveEventDispatch.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/AnswerBody.h"
#include "util/ConfidenceRatingSummaryBody.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/postGatedCall.h"
#include "util/qxlog.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QPointer>
#include <QJsonObject>
#include <QMetaObject>
#include <QMutexLocker>
#include <QLabel>
#include <QMap>
#include <QScreen>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace {

const QString kBaseLiveEventsRemoteEvents = QStringLiteral("remoteEvents");
const QString kBaseLiveEventsAttendanceId = QStringLiteral("attendanceId");

// A tally of more distinct answers than this is logged by its counts: the
// whole of a lecture's tally, once a second, would hold the GUI thread and
// fill the log.
constexpr int kLoggedTallyAnswers = 50;

// The entries of a tally's lists (answers, buckets, results), whatever their form.
qsizetype tallyEntries(const QJsonObject &question)
{
    // Scalars do not count: a question with an array of three answers, an object of two results
    // and a text id gives 5.
    qsizetype entries = 0;
    for (auto it = question.constBegin(); it != question.constEnd(); ++it) {
        if (it.value().isArray())
            entries += it.value().toArray().size();
        else if (it.value().isObject())
            entries += it.value().toObject().size();
    }
    return entries;
}

} // namespace

// ---- Session messages

void MainToolbarBase::processWebSocketBinaryMessage(QByteArray frame)
{
    ToolbarLiveEventDispatch::processWebSocketBinaryMessage(frame, d->courseSessionSignals);
}

void MainToolbarBase::processWebSocketJsonDocument(QJsonDocument eventDocument)
{
    ToolbarLiveEventDispatch::processWebSocketJsonDocument(eventDocument, d->courseSessionSignals);
}

void MainToolbarBase::handleAttendanceSessionGeolocationSuspendChanged(QString attendanceId, QString classSessionId,
                                                                       bool geolocationSuspended)
{
    // Neither id is compared with this class's own.
    Q_UNUSED(attendanceId)
    Q_UNUSED(classSessionId)
    if (geolocationSuspended == m_locationAttendanceSuspended)
        return;
    m_locationAttendanceSuspended = geolocationSuspended;
    qCDebug(qxCategory)
        << "Some other application instead of itself changed geoLocationSuspended setting(it could be WEB_I)";
}

// A null label is accepted, so callers need not know which count labels this toolbar has.
void MainToolbarBase::setCountLabel(QLabel *label, int count)
{
    if (label)
        label->setText(ToolbarCountText::styled(POLLING_LABEL_STYLE_FORMAT, m_largeFontSize, QString::number(count)));
}

void MainToolbarBase::handleAttendanceCountsReceived(int attendeesCount, int absentCount, bool geolocationSuspended,
                                                     bool geolocationSet)
{
    // With attendance off the same row is headed Participants, so attendance figures must not be
    // written into it.
    if (!m_courseAttendanceEnabled)
        return;
    setCountLabel(m_attendeesCountLabel, attendeesCount);
    setCountLabel(m_absentCountLabel, absentCount);
    // When geolocationSet is false the suspended argument carries no news, and the state known so
    // far stays.
    if (geolocationSet)
        m_locationAttendanceSuspended = geolocationSuspended;
}

// ---- Answers

void MainToolbarBase::processAnswerEvent(QJsonDocument answerEvent)
{
    // A null tally tells the shared path to read the document itself.
    takeAnswerEvent(answerEvent, nullptr);
}

void MainToolbarBase::processReadAnswerEvent(QJsonDocument answerEvent, AnswerEventTally tally)
{
    // The tally was read beforehand, which spares a second parse. The pointer is to this call's
    // own parameter and is used only during the call.
    takeAnswerEvent(answerEvent, &tally);
}

// Common path of answer events. Clicker votes of a remote-only course are split off first, then
// quiz answers; what is left is a poll's tally. It must run on the GUI thread, since it reads the
// session without the lock.
void MainToolbarBase::takeAnswerEvent(const QJsonDocument &answerEvent, const LiveEventsTally *read)
{
    if (remoteOnlyFeatureFlag() && isRemoteOnly()) {
        // A remoteEvents array is what marks the event for the clicker path, where a tally read
        // beforehand is not used.
        if (answerEvent.object().value(kBaseLiveEventsRemoteEvents).isArray()) {
            processAnswerEventForRemoteOnlyCourseUSBVote(answerEvent);
            return;
        }
        const QString answerType = clsVellSocketJsonParser::getAnswerTypeFromPythonFetchAnswerEvent(answerEvent);
        // The warning does not stop the event: it goes on like any other answer.
        if (answerType == clsQuestionV8::QUESTION_ANSWER_TYPE_SINGLE_ANSWER) {
            qCWarning(qxCategory).noquote()
                << "warning: answerType is Single Answer - answerEvent should not be here answerEvent="
                << ToolbarLogScrub::document(answerEvent);
        }
    }

    // The GUI thread, which alone sets the session: read without the lock,
    // and the tally's signals go out with no lock held.
    if (!m_courseSession)
        return;
    if (m_isQuizzing) {
        takeQuizAnswerEvent(answerEvent, read);
        return;
    }
    // A given tally is copied, as the caller's is const and publishPollTally takes a changeable
    // one.
    LiveEventsTally tally = read ? *read : AnswerEventTally::read(answerEvent);
    const qsizetype entries = tallyEntries(tally.questionObj);
    // A tally with 50 entries is still logged whole; from 51 on only its id and counts are.
    if (entries <= kLoggedTallyAnswers)
        qCDebug(qxCategory).noquote() << "processAnswerEvent(): answerEvent=" << ToolbarLogScrub::document(answerEvent);
    else
        qCDebug(qxCategory).noquote() << "processAnswerEvent(): question" << ToolbarLogScrub::text(tally.questionId)
                                      << "answers" << tally.answerCount << "entries" << entries;
    publishPollTally(tally, liveEventsGradesCloudShortAnswers());
}

void MainToolbarBase::processAnswerEventForRemoteOnlyCourseUSBVote(QJsonDocument answerEvent)
{
    LiveEventsTally tally;
    {
        // The clickers' votes are kept under the lock; the tally's signals
        // go out after it.
        QMutexLocker lock(&m_courseSessionMutex);
        // The quiz test is needed here as well, because takeAnswerEvent splits off clicker votes
        // before it looks at m_isQuizzing. Votes arriving during a quiz are dropped.
        if (!m_courseSession || m_isQuizzing)
            return;
        qCDebug(qxCategory).noquote() << "polling: answerEvent=" << ToolbarLogScrub::document(answerEvent);
        int unused = 0;
        clsVellSocketJsonParser parser;
        // The parser fills the tally through its reference arguments and works on
        // m_remoteVotesByQuestion, a member that lasts from event to event. That is why the call
        // sits inside the locked block.
        tally.answerBody = parser.answerBodyForRemoteOnlyCourse(
            m_courseSession->questionType(), tally.answers, tally.answersSecond, tally.questionId, tally.found,
            tally.answerCount, unused, tally.resultIdMap, tally.answerType, tally.questionObj, answerEvent,
            m_remoteVotesByQuestion);
    }
    // Clicker votes take the short-answer step unconditionally, while cloud answers ask the
    // toolbar's hook. The lock has been released by now.
    publishPollTally(tally, true);
}

// Reads the grading out of the tally's question object and hands it to the stored question. The
// answer maps are needed only to satisfy the parser and are thrown away. A question that is
// unknown or not yet graded is left alone.
void MainToolbarBase::refreshShortAnswerGrading(const LiveEventsTally &tally)
{
    clsQuestionResults *question = findQuestionByQuestionId(tally.questionId, nullptr);
    if (!question || !question->hasGrading())
        return;
    QMap<QString, int> answers;
    QMap<QString, int> answersSecond;
    QMap<QString, QString> resultIdMap;
    QStringList correctAnswerData;
    QStringList correctAnswerOtherResponse;
    bool correctAnswerOther = false;
    QJsonArray correctLocations;
    QStringList bestCorrectAnswerResponse;
    bool bestCorrectAnswerOther = false;
    clsVellSocketJsonParser::answerBodyForActivityService(
        tally.questionObj, answers, answersSecond, resultIdMap, correctAnswerData, correctAnswerOtherResponse,
        correctAnswerOther, correctLocations, bestCorrectAnswerResponse, bestCorrectAnswerOther);
    // Only short-answer polls have this rule; for other types the parsed flag passes on unchanged.
    if (question->getQuestionType() == clsQuestionTypes::POLL_QUESTION_SA) {
        const Qt::CaseSensitivity cs =
            question->isCaseSensitiveShortAnswerPollQuestion() ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // The other answer cannot be best when it is the answer key itself.
        const bool isSameAsAnswerKey =
            correctAnswerData.size() == 1 && correctAnswerOtherResponse.size() == 1
            && correctAnswerData.first().compare(correctAnswerOtherResponse.first(), cs) == 0;
        // With the key "paris" and the single other response "Paris", a case-insensitive question
        // finds them equal, so the other answer cannot be best. A case-sensitive question finds
        // them different and keeps the parsed flag. Without any correct answer the flag is cleared
        // too.
        if (correctAnswerData.isEmpty() || isSameAsAnswerKey)
            bestCorrectAnswerOther = false;
    }
    question->updateGradeInfoFromServerForSA(correctAnswerOther, correctAnswerData, correctAnswerOtherResponse,
                                             bestCorrectAnswerResponse, bestCorrectAnswerOther);
}

// Decides whether a poll tally reaches the listeners. For the current question it is published in
// full unless the question is graded and the vote is not a short answer. For another question only
// short-answer votes pass, and they go out as answers alone.
void MainToolbarBase::publishPollTally(LiveEventsTally &tally, bool shortAnswerStep)
{
    // A receiver may end the class, which lets the session go.
    const QPointer<clsVellCourseSession> session = m_courseSession;
    if (!session)
        return;
    // Both values are read before anything is emitted, while the session is known to exist.
    const int questionType = session->questionType();
    const QString currentQuestionId = session->questionId();

    clsQuestionResults *current = findQuestionByQuestionId(currentQuestionId, nullptr);
    const bool currentGraded = current && current->hasGrading();
    const bool isCurrentQuestion = tally.questionId == currentQuestionId;
    // With no main window the feature counts as switched on.
    const bool saCaseSensitivityFlag =
        IMainWindow::g_singleton ? IMainWindow::g_singleton->getSaCaseSensitivityFeatureFlag() : true;
    const bool isSAVote = shortAnswerStep && saCaseSensitivityFlag
                          && tally.answerType == clsQuestionV8::QUESTION_ANSWER_TYPE_SHORT_ANSWER;
    // The grading is refreshed before the answers go out, so receivers that look at the question
    // find its new marks. It also comes before the test of found, so a tally that is not published
    // can still update the grading.
    if (isSAVote)
        refreshShortAnswerGrading(tally);
    qCDebug(qxCategory).noquote() << "isSAVotesWithCaseSensitivityFFOn=" << ToolbarLogScrub::flag(isSAVote)
                                  << ", isCurrentQuestion=" << ToolbarLogScrub::flag(isCurrentQuestion);
    if (!tally.found)
        return;

    // For the current question: ungraded multiple choice is published, graded multiple choice is
    // dropped, graded short answer is published when the short-answer step applies.
    if (isCurrentQuestion) {
        // A graded question's counts only follow short-answer votes, whose
        // grading the server keeps; others would undo the instructor's marks.
        if (!currentGraded || isSAVote)
            publishAcceptedTally(tally, questionType);
        return;
    }
    // A short answer for a question other than the current one updates that question's answers by
    // its id. The respondent count belongs to the current question and is not touched.
    if (isSAVote) {
        qCDebug(qxCategory).noquote() << "isCurrentQuestion="
                                      << "false"
                                      << ", questionInfo.questionType="
                                      << clsVellSocketJsonParser::convertAnswerTypeToQuestionTypeInt(tally.answerType)
                                      << ", questionAnswerType=" << tally.answerType;
        if (session)
            session->emit_on_answersReceived(tally.questionId, tally.answerBody, tally.answers, tally.answersSecond,
                                             tally.resultIdMap);
    }
}

// Sends a tally to the listeners in a fixed order: answers, then the count if it changed, then the
// respondent update. The QPointer turns null when the session is deleted, so it is tested again
// after each signal.
void MainToolbarBase::publishAcceptedTally(const LiveEventsTally &tally, int questionType)
{
    // Emitted with no lock held; a receiver may end the class, which lets
    // the session go.
    const QPointer<clsVellCourseSession> session = m_courseSession;
    if (!session)
        return;
    // The old count is read before the new one is stored; the other way round the comparison below
    // would find no change.
    const int previousCount = session->respondentCount();
    // Stored before the first signal, so a receiver that asks the session gets the count that
    // belongs to these answers.
    session->setRespondentCount(tally.answerCount);
    qCDebug(qxCategory) << "processAnswerEvent(): answerCount=" << tally.answerCount;
    session->emit_on_answersReceived(tally.questionId, tally.answerBody, tally.answers, tally.answersSecond,
                                     tally.resultIdMap);
    // If the count was 12 and is 12 again, as when someone changes an answer, only
    // on_respondentChanged follows. With 13 on_respondentCountChanged comes first.
    if (session && tally.answerCount != previousCount) {
        emit session->on_respondentCountChanged(tally.answerCount, questionType, tally.answerBody, tally.answers,
                                                tally.answersSecond);
    }
    if (session)
        emit session->on_respondentChanged(tally.answerCount, questionType, tally.answerBody, tally.answers,
                                           tally.answersSecond);
}

void MainToolbarBase::processAnswerEventOnQuiz(QJsonDocument answerEvent)
{
    takeQuizAnswerEvent(answerEvent, nullptr);
}

// Quiz tallies skip the poll's checks: neither the current question nor its grading is considered,
// and a tally that was found is published as it is.
void MainToolbarBase::takeQuizAnswerEvent(const QJsonDocument &answerEvent, const LiveEventsTally *read)
{
    qCDebug(qxCategory).noquote() << "processAnswerEventOnQuiz(): answerEvent="
                                  << ToolbarLogScrub::document(answerEvent);
    if (!m_courseSession)
        return;
    // Read before publishing, as the signals may let the session go.
    const int questionType = m_courseSession->questionType();
    const LiveEventsTally tally = read ? *read : AnswerEventTally::read(answerEvent);
    if (tally.found)
        publishAcceptedTally(tally, questionType);
}

// ---- Live-channel events

bool MainToolbarBase::handedToGuiThread(std::function<void()> call)
{
    // True means the call was posted and the caller must return at once; false means the caller is
    // already on the right thread and carries on. A posted handler enters again from the top, gets
    // false here and does its work.
    if (QThread::currentThread() == thread())
        return false;
    postGatedCall(this, std::move(call));
    return true;
}

void MainToolbarBase::processConfidenceEvent(QJsonDocument confidenceEvent, bool isPusher)
{
    // The event is captured by value, since the caller's copy is gone by the time the posted call
    // runs. The other handlers that post themselves follow the same pattern.
    if (handedToGuiThread([this, confidenceEvent, isPusher] { processConfidenceEvent(confidenceEvent, isPusher); }))
        return;
    qCDebug(qxCategory) << "processConfidenceEvent";
    // The GUI thread, which alone sets the session: no lock, so that the
    // summary goes out with none held.
    if (!m_courseSession)
        return;
    qCDebug(qxCategory).noquote() << "processConfidenceEvent(): confidenceEvent="
                                  << ToolbarLogScrub::document(confidenceEvent);
    ConfidenceRatings ratings;
    QString questionId;
    bool found = false;
    clsVellSocketJsonParser parser;
    const ConfidenceRatingSummaryBody summary = parser.confidenceRatingSummaryBody(
        m_courseSession->questionType(), ratings, questionId, found, confidenceEvent);
    // An event in which the parser finds no ratings for a question is dropped without a signal.
    if (found)
        m_courseSession->emit_on_confidenceRatingSummaryReceived(questionId, summary, ratings);
}

void MainToolbarBase::processSubmitQuizEvent(QJsonDocument submitQuizEvent, bool isPusher)
{
    // The map is the GUI thread's: handleSubmitQuizMap and the quiz resets
    // write it there.
    if (handedToGuiThread([this, submitQuizEvent, isPusher] { processSubmitQuizEvent(submitQuizEvent, isPusher); }))
        return;
    qCDebug(qxCategory) << "processSubmitQuizEvent";
    // As for the confidence summary: no lock held while it is emitted.
    if (!m_courseSession)
        return;
    qCDebug(qxCategory).noquote() << "processSubmitQuizEvent(): submizQuizEvent="
                                  << ToolbarLogScrub::document(submitQuizEvent);
    const QJsonObject event = submitQuizEvent.object();
    const QString userId = event.value(QStringLiteral("userId")).toString();
    // Keyed by user id, so a second submission by the same person replaces the entry and does not
    // add one.
    m_submitQuizMap.insert(userId, userId);
    qCDebug(qxCategory).noquote() << "userId=" << userId << ", name=" << userId;
    // The total is the server's figure, not the size of the map, which holds just the submissions
    // seen here. A missing total counts as 0.
    const int totalSubmitted = event.value(QStringLiteral("totalSubmitted")).toInt(0);
    emit m_courseSession->on_submitQuiz(m_submitQuizMap, totalSubmitted);
}

void MainToolbarBase::processGroupsStateUpdatedEvent(QJsonDocument groupsStateEvent, bool isPusher)
{
    // The question-type combo lives on the GUI thread.
    if (handedToGuiThread(
            [this, groupsStateEvent, isPusher] { processGroupsStateUpdatedEvent(groupsStateEvent, isPusher); }))
        return;
    qCDebug(qxCategory) << "processGroupsStateUpdatedEvent";
    // An active state leaves the question types as they are. Any other value, a missing one
    // included, rebuilds the list without the group section.
    if (groupsStateEvent.object().value(QStringLiteral("groupsState")).toString() == QLatin1String("ACTIVE")) {
        qCDebug(qxCategory) << "Group state is Active. Get groups count.";
        return;
    }
    updateQuestionTypesForToolbar(false);
}

void MainToolbarBase::processGroupAnswerEvent(QJsonDocument groupAnswerEvent, bool isPusher)
{
    if (handedToGuiThread([this, groupAnswerEvent, isPusher] { processGroupAnswerEvent(groupAnswerEvent, isPusher); }))
        return;
    qCDebug(qxCategory) << "processGroupAnswerEvent";
    // The lock covers the test of the session pointer; the event itself is only logged and changes
    // nothing.
    QMutexLocker lock(&m_courseSessionMutex);
    if (m_courseSession) {
        qCDebug(qxCategory).noquote() << "processGroupAnswerEvent(): groupAnswerEvent="
                                      << ToolbarLogScrub::document(groupAnswerEvent);
    }
}

void MainToolbarBase::processParticipantJoinedEvent(QJsonDocument, bool)
{
    qCDebug(qxCategory) << "processParticipantJoinedEvent";
    // It uses the course session, which lives on the GUI thread.
    QMetaObject::invokeMethod(
        this, [this] { updatePresentGroupsCount(); }, Qt::QueuedConnection);
}

void MainToolbarBase::processMeetingStartedEvent(QJsonDocument, bool)
{
    qCDebug(qxCategory) << "processMeetingStartedEvent";
}

void MainToolbarBase::processAttendanceStartedEvent(QJsonDocument document, bool)
{
    qCDebug(qxCategory) << "processAttendanceStartedEvent";
    const QJsonObject event = document.object();
    // The key is tested first because a missing one would otherwise read as an empty id and
    // overwrite the id the session holds.
    if (!event.contains(kBaseLiveEventsAttendanceId)) {
        qCCritical(qxCategory) << "ATTENDANCE_STARTED pusher event does not contain attendanceId";
        return;
    }
    const QString attendanceId = event.value(kBaseLiveEventsAttendanceId).toString();
    qCDebug(qxCategory).noquote() << "attendanceId from ATTENDANCE_STARTED pusher event is: " << attendanceId;
    // The connection is queued, so the id is adopted after this handler returns even when it
    // already runs on the GUI thread. With the toolbar as context, Qt drops the call if the
    // toolbar is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, attendanceId] { adoptAttendanceIdFromPusherEvent(attendanceId); }, Qt::QueuedConnection);
}

void MainToolbarBase::adoptAttendanceIdFromPusherEvent(QString attendanceId)
{
    // The call was queued, so the session may have gone since the event came in.
    if (!m_courseSession)
        return;
    // The id is stored before the roster request, which is given none as an argument.
    m_courseSession->setAttendanceId(attendanceId);
    m_courseSession->sendAttendanceRosterRequest();
}

void MainToolbarBase::handleLiveChannelDown(bool down)
{
    d->liveChannelNotice.follow(down, this);
    // Runs after follow(), so a channel notice just put up does not end above the sign-in notice.
    if (down)
        keepSignInEndedNoticeOnTop();
    // The attendance the cloud announced while the channel was down was
    // missed: the class asks for it, so the clickers' votes name it.
    if (!down && m_courseSession && m_courseSession->attendanceId().isEmpty()
        && !clsVellClassInfo::isCourseTypeEventStatic)
        m_courseSession->handleRequestAttendanceId();
}

QDialog *MainToolbarBase::liveChannelNotice() const
{
    return d->liveChannelNotice.notice();
}

void MainToolbarBase::processAttendanceEndedEvent(QJsonDocument, bool)
{
    qCDebug(qxCategory) << "processAttendanceEndedEvent";
}

void MainToolbarBase::processCourseChannelSubscriptionSucceededEvent(QJsonDocument, bool)
{
    qCDebug(qxCategory) << "processCourseChannelSubscriptionSucceededEvent";
}

// ---- The course's meeting, question types and attendance figures

QString MainToolbarBase::meetingId()
{
    // Without a session the id is an empty string.
    return m_courseSession ? m_courseSession->meetingId() : QString();
}

// Rebuilds the combo from nothing: known entries are removed, the types are added in list order
// and one is made current. With groups off and no formula type the list is MC, SA, numeric,
// target, MA, with MC current.
void MainToolbarBase::updateQuestionTypesForToolbar(bool groupsActive)
{
    if (!m_questionTypeCombo)
        return;
    // The formula type needs both the toolbar's consent and the feature flag; a missing main
    // window counts as flag on.
    const bool offersStem = liveEventsOffersStemType();
    const bool stem =
        offersStem && (IMainWindow::g_singleton ? IMainWindow::g_singleton->getStemSupportFeatureFlag() : true);

    // Every key either list may hold goes first, so a rebuild never doubles an item.
    const QString *const knownKeys[] = {
        &clsQuestionTypes::QUESTION_HEADER_KEY_GROUP,      &clsQuestionTypes::QUESTION_TYPE_KEY_GROUP_MC,
        &clsQuestionTypes::QUESTION_HEADER_KEY_INDIVIDUAL, &clsQuestionTypes::QUESTION_TYPE_KEY_MC,
        &clsQuestionTypes::QUESTION_TYPE_KEY_MA,           &clsQuestionTypes::QUESTION_TYPE_KEY_SA,
        &clsQuestionTypes::QUESTION_TYPE_KEY_STEM,         &clsQuestionTypes::QUESTION_TYPE_KEY_NUMERIC,
        &clsQuestionTypes::QUESTION_TYPE_KEY_TARGET,
    };
    for (const QString *key : knownKeys) {
        // The pointers are compared, not the texts, which picks out this one static key. A toolbar
        // that offers the formula type has it removed even while the flag is off, so switching the
        // flag off takes effect at the next rebuild.
        if (key != &clsQuestionTypes::QUESTION_TYPE_KEY_STEM || offersStem)
            m_questionTypeCombo->handleRemoveItem(*key);
    }

    struct IndividualType
    {
        const QString *key;
        const QString *label;
        bool needsStem;
    };
    // The order of this table is the order in which the types are added.
    const IndividualType individualTypes[] = {
        {&clsQuestionTypes::QUESTION_TYPE_KEY_MC, &clsQuestionTypes::QUESTION_TYPE_TEXT_MC, false},
        {&clsQuestionTypes::QUESTION_TYPE_KEY_SA, &clsQuestionTypes::QUESTION_TYPE_TEXT_SA, false},
        {&clsQuestionTypes::QUESTION_TYPE_KEY_STEM, &clsQuestionTypes::QUESTION_TYPE_TEXT_STEM, true},
        {&clsQuestionTypes::QUESTION_TYPE_KEY_NUMERIC, &clsQuestionTypes::QUESTION_TYPE_TEXT_NUMERIC, false},
        {&clsQuestionTypes::QUESTION_TYPE_KEY_TARGET, &clsQuestionTypes::QUESTION_TYPE_TEXT_TARGET, false},
        {&clsQuestionTypes::QUESTION_TYPE_KEY_MA, &clsQuestionTypes::QUESTION_TYPE_TEXT_MA, false},
    };
    constexpr int individualCategory = 1;
    constexpr int groupCategory = 2;

    // The group header and its type go in before the individual header, so the types added by the
    // loop below come after the header they belong to. Without groups there are no headers at all.
    if (groupsActive) {
        m_questionTypeCombo->handleAddItem(clsQuestionTypes::QUESTION_HEADER_KEY_GROUP,
                                           clsQuestionTypes::QUESTION_HEADER_TEXT_GROUP, true, groupCategory,
                                           QStringLiteral(":/resources/images/group_dark_grey.svg"));
        m_questionTypeCombo->handleAddItem(clsQuestionTypes::QUESTION_TYPE_KEY_GROUP_MC,
                                           clsQuestionTypes::QUESTION_TYPE_TEXT_GROUP_MC, false, groupCategory);
        m_questionTypeCombo->handleAddItem(clsQuestionTypes::QUESTION_HEADER_KEY_INDIVIDUAL,
                                           clsQuestionTypes::QUESTION_HEADER_TEXT_INDIVIDUAL, true, individualCategory);
    }
    for (const IndividualType &type : individualTypes) {
        if (type.needsStem && !stem)
            continue;
        // The category is passed only when the list has sections; a flat list uses the combo's
        // default.
        if (groupsActive)
            m_questionTypeCombo->handleAddItem(*type.key, *type.label, false, individualCategory);
        else
            m_questionTypeCombo->handleAddItem(*type.key, *type.label);
    }
    // The current item is set last, once the rebuilt list holds its key. With groups active that
    // is the group question, otherwise multiple choice.
    if (groupsActive) {
        m_questionTypeCombo->setCategoryImage(groupCategory, QStringLiteral(":/resources/images/group_black.svg"));
        m_questionTypeCombo->handleSetCurrent(clsQuestionTypes::QUESTION_TYPE_KEY_GROUP_MC);
    } else {
        m_questionTypeCombo->handleSetCurrent(clsQuestionTypes::QUESTION_TYPE_KEY_MC);
    }
}

// Empties both attendance windows where they exist and sets the counts to 0, so figures of one
// class do not carry over.
void MainToolbarBase::purgeAttendanceInfo()
{
    if (m_rosterWindow)
        m_rosterWindow->clearAll();
    if (m_participantsWindow)
        m_participantsWindow->clearAll();
    for (QLabel *label : liveEventsAttendanceCountLabels())
        setCountLabel(label, 0);
}

// ---- The attendance windows below the strip

ToolbarLowerWindowState MainToolbarBase::liveEventsLowerWindowState()
{
    ToolbarLowerWindowState state = layoutLowerWindowState();
    // windowHandle() is null until the native window exists, and then the primary screen stands
    // in. With no screen at all the available height is 0.
    QScreen *screen = windowHandle() ? windowHandle()->screen() : QGuiApplication::primaryScreen();
    state.screenAvailableHeight = screen ? screen->availableGeometry().height() : 0;
    // The height the window frame adds: a frame of 630 around a content of 600 gives 30.
    state.decorationHeight = frameGeometry().height() - geometry().height();
    return state;
}

// Built from the configuration at each call, which keeps this const and does not force LayoutParts
// into being.
ToolbarLowerWindowSizer MainToolbarBase::liveEventsLowerWindowSizer() const
{
    return ToolbarLowerWindowSizer(layoutConfig().displayModes.metrics);
}

void MainToolbarBase::applyToolbarSize(QSize size)
{
    saveNewSize(size);
    resize(size);
}

// Opens or closes the roster and fits the toolbar around it. The size, the window and the button
// are handled in that order, and the button is marked even when there is no roster window. The
// number argument is not used.
void MainToolbarBase::handleShowRosterWindow(bool showRoster, int)
{
    m_rosterVisible = showRoster;
    const ToolbarLowerWindowSizer sizer = liveEventsLowerWindowSizer();
    const ToolbarLowerWindowState state = liveEventsLowerWindowState();
    // A roster stacked under the measured strip is measured when it closes,
    // and the toolbar shrinks once the layout has let it go.
    const bool stacked = state.accessibility && sizer.metrics().accessibleQuizAndRosterUseStrip;
    if (showRoster) {
        // A remembered size below what the sizer allows is raised and stored, so the next opening
        // starts from the raised size.
        m_lastRosterWindowSize = sizer.raisedRememberedSize(ToolbarLowerWindow::Roster, m_lastRosterWindowSize);
        const QSize size = sizer.openSize(ToolbarLowerWindow::Roster, m_lastRosterWindowSize, state);
        if (stacked)
            qCDebug(qxCategory) << "Requested Height= " << size.height();
        applyToolbarSize(size);
        // Showing a roster that is already open sets the toolbar's size again, but the position is
        // not overwritten and no second signal goes out.
        if (m_rosterWindow && !m_rosterWindow->isVisible()) {
            // The position before opening is noted and the moved flag cleared, so a later move can
            // be told from the place the toolbar had.
            m_prevPosition = pos();
            m_movedSincePrevPosition = false;
            m_rosterWindow->handleShowHide(true);
            emit on_rosterWindowShown();
        }
    } else {
        if (m_rosterWindow && m_rosterWindow->isVisible()) {
            if (stacked) {
                // Size and remaining height must be taken while the roster is still laid out,
                // before it is hidden. A toolbar 700 high with a roster of 500 leaves 200 above
                // it.
                m_lastRosterWindowSize = m_rosterWindow->geometry().size();
                qCDebug(qxCategory).noquote() << QStringLiteral("saved m_lastRosterWindowSize(%1, %2)")
                                                     .arg(m_lastRosterWindowSize.width())
                                                     .arg(m_lastRosterWindowSize.height());
                m_heightAboveLowerWindow = height() - m_rosterWindow->height();
            }
            m_rosterWindow->handleShowHide(false);
            emit on_rosterWindowHidden();
        }
        // Uses the state taken at the top of the function, before the roster was hidden.
        const QSize closed = sizer.closedSize(ToolbarLowerWindow::Roster, state);
        if (stacked)
            applyLayoutClosedSize(closed);
        else
            applyToolbarSize(closed);
    }
    markRosterButton(m_rosterVisible, TT_CLOSE_ROSTER, TT_OPEN_ROSTER);
}

// Works like the roster's handler, but no size is remembered: opening passes an empty QSize and
// leaves the choice to the sizer.
void MainToolbarBase::handleShowParticipantsWindow(bool showParticipants, int)
{
    m_participantsVisible = showParticipants;
    const ToolbarLowerWindowSizer sizer = liveEventsLowerWindowSizer();
    const ToolbarLowerWindowState state = liveEventsLowerWindowState();
    if (showParticipants) {
        applyToolbarSize(sizer.openSize(ToolbarLowerWindow::Participants, QSize(), state));
        if (m_participantsWindow && !m_participantsWindow->isVisible()) {
            m_prevPosition = pos();
            m_movedSincePrevPosition = false;
            m_participantsWindow->handleShowHide(true);
            emit on_participantsWindowShown();
        }
    } else {
        if (m_participantsWindow && m_participantsWindow->isVisible()) {
            m_participantsWindow->handleShowHide(false);
            emit on_participantsWindowHidden();
        }
        applyToolbarSize(sizer.closedSize(ToolbarLowerWindow::Participants, state));
    }
    // The participants share the roster's button.
    markRosterButton(m_participantsVisible, TT_CLOSE_STUDENT_LIST, TT_OPEN_STUDENT_LIST);
}

// The tooltip names what the next press will do, so a shown window gets the closing text. A
// toolbar without the roster button is left alone.
void MainToolbarBase::markRosterButton(bool windowShown, const QString &closeText, const QString &openText)
{
    if (clsSvgActionButton *button = m_actionButtons.value(ToolbarButtonKeys::attendanceRoster())) {
        button->setTristate(windowShown ? clsSvgActionButton::TRISTATE_ACTIVE : clsSvgActionButton::TRISTATE_DISABLED);
        button->setCustomTooltip(windowShown ? closeText : openText);
    }
}

// ---- The poll results' question list and response accordions

void MainToolbarBase::handleQuestionListVisibilityChange(bool questionListVisible, int)
{
    const ToolbarLowerWindowSizer sizer = liveEventsLowerWindowSizer();
    if (accessibleLayout() && !sizer.metrics().accessibleQuestionListResizes) {
        // The stacked layout widens itself; it only must not go narrower.
        const int minimumWidth = sizer.questionListMinimumWidth(questionListVisible);
        qCDebug(qxCategory) << "handleQuestionListVisibilityChange m_expanded=" << m_expanded
                            << "minimum width=" << minimumWidth;
        // Only the minimum is set on this path; the toolbar is not resized and the widened width
        // is not recorded.
        setMinimumWidth(minimumWidth);
        update();
        return;
    }
    const QSize frame = frameGeometry().size();
    // An empty result means that no resize is needed. The sizer gets the width added so far, so
    // this must come before the total is reset below.
    const std::optional<QSize> size =
        sizer.questionListSize(questionListVisible, frame, accessibleLayout(), m_questionListWidenedPx);
    // A repeated "shown" (the window reports it again on a question change)
    // keeps what the first showing added.
    if (!questionListVisible)
        m_questionListWidenedPx = 0;
    else if (size)
        m_questionListWidenedPx += size->width() - frame.width();
    if (size)
        applyToolbarSize(*size);
}

void MainToolbarBase::handleAccordionResponseVisibilityChange(bool responseVisible, int numOfAccordions,
                                                              int heightDelta)
{
    const ToolbarLowerWindowSizer sizer = liveEventsLowerWindowSizer();
    const int minimumHeight = sizer.accordionMinimumHeight(responseVisible, numOfAccordions);
    // In the accessible layout the accordion matters only while the toolbar is expanded with the
    // results in view. Returning here leaves the earlier minimum in force.
    if (accessibleLayout() && !(m_expanded && m_resultsWindow && m_resultsWindow->isVisible())) {
        qCDebug(qxCategory) << "Since it's a collapsed state or results chart is not visible, just return";
        return;
    }
    // The minimum is set before the resize, because Qt does not let a widget go below its minimum:
    // with the old, larger one still set, closing an accordion could not shrink the toolbar fully.
    setMinimumHeight(minimumHeight);
    m_minimumHeight = minimumHeight;
    const QSize frame = frameGeometry().size();
    // The width stays as it is; the height comes from the current frame, the reported change and
    // the new minimum.
    applyToolbarSize(QSize(frame.width(), sizer.accordionHeight(frame.height(), heightDelta, minimumHeight)));
}

// The entries may be null; purgeAttendanceInfo passes them to setCountLabel, which skips those.
QList<QLabel *> MainToolbarBase::liveEventsAttendanceCountLabels() const
{
    return {m_attendeesCountLabel, m_absentCountLabel};
}
