/*
 * Brings the toolbar into step with meetings, questions and quizzes run by other controllers, and
 * settles the location and Bluetooth attendance toggles when their replies arrive. The meeting,
 * question and quiz process methods first test m_multiControllerFeatureFlag; those that act then
 * pass the event on by signal or queued call, away from the listener thread's own work. The handle
 * methods check it again against the course session, m_questions or the active course, since the
 * state may have changed in between. For attendance, the set methods store the requested suspended
 * flag at once and the completion methods keep or revert it.
 */
#include "ui/toolbar/clsMainToolbarWindow.h"

#include "api/clsQuestionTypes.h"
#include "api/clsQuestionV8.h"
#include "api/clsVellCourseSession.h"
#include "api/clsVellSocketJsonParser.h"
#include "data/clsQuestionResults.h"
#include "implementations/Controller.h"
#include "ui/animation/clsAnimator.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/ToolbarDisplayModes.h"
#include "ui/toolbar/ToolbarLiveEventDispatch.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/ToolbarQuestionRecordBuilder.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/clsUPixmap.h"
#include "util/clsUuid.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QJsonArray>
#include <QMetaObject>
#include <QMutexLocker>
#include <QScreen>
#include <QUuid>
#include <QWindow>

namespace {

const QString kLiveEventsQuestionId = QStringLiteral("questionId");

// The question id of a question start or end event; empty (and logged)
// when the event has none.
QString liveEventsQuestionId(const QJsonObject &event, const char *eventName)
{
    if (!event.contains(kLiveEventsQuestionId)) {
        qCCritical(qxCategory).noquote() << eventName << "pusher event does not contain questionId";
        return QString();
    }
    // toString() yields an empty string for a value that is not a JSON string, so a numeric id
    // such as 42 is treated like a missing one and callers need just one isEmpty() test.
    const QString questionId = event.value(kLiveEventsQuestionId).toString();
    qCDebug(qxCategory).noquote() << "questionId from" << eventName
                                  << "pusher event is: " << ToolbarLogScrub::text(questionId);
    if (questionId.isEmpty())
        qCDebug(qxCategory).noquote() << "questionId from" << eventName << "pusher event is empty. Ignoring";
    return questionId;
}
const QString kLiveEventsMeetingId = QStringLiteral("meetingId");
const QString kLiveEventsAttendanceId = QStringLiteral("attendanceId");
const QString kLiveEventsCourseId = QStringLiteral("courseId");
const QString kLiveEventsActivityId = QStringLiteral("activityId");
const QString kLiveEventsRemoteEvents = QStringLiteral("remoteEvents");
const QString kLiveEventsMultiControllerOff =
    QStringLiteral("Multi Controller Feature Flag is not enabled. Ignoring the pusher event.");
const char *const kLiveEventsNoCourseSession = "m_courseSession is NULL";

} // namespace

// ---- What differs from the event toolbar's live-event handling

ToolbarEventPipelines::AnswerRule clsMainToolbarWindow::liveEventsAnswerRule() const
{
    return ToolbarEventPipelines::AnswerRule::ClassToolbar;
}

ToolbarEventPipelines::BinaryDispatch clsMainToolbarWindow::liveEventsBinaryDispatch() const
{
    return ToolbarEventPipelines::BinaryDispatch::OnToolbarThread;
}

bool clsMainToolbarWindow::liveEventsGradesCloudShortAnswers() const
{
    return true;
}

// ---- Counters and flags read by the vote collection

void clsMainToolbarWindow::incrementParticipantJoinedEventCount(QString, QString)
{
    // Both arguments are dropped, so this counts join events and not distinct participants.
    m_liveEventCounters.incrementParticipantJoinedEventCount();
}

void clsMainToolbarWindow::updateParticipantCount(QJsonDocument)
{
    // The class toolbar counts participants through its participants window.
}

// ---- Answers

bool clsMainToolbarWindow::liveEventsOffersStemType() const
{
    return true;
}

bool clsMainToolbarWindow::liveEventsFlagIsOn(const QJsonObject &object, const QString &key)
{
    // Only a JSON true counts as on. A missing key, a null, the number 1 or the text "true" all
    // fall back to false.
    return object.value(key).toBool(false);
}

// ---- Meeting, attendance and channel events

void clsMainToolbarWindow::processMeetingEndedEvent(QJsonDocument document, bool)
{
    qCDebug(qxCategory) << "processMeetingEndedEvent";
    if (!m_multiControllerFeatureFlag) {
        qCDebug(qxCategory).noquote() << kLiveEventsMultiControllerOff;
        return;
    }
    const QJsonObject event = document.object();
    if (!event.contains(kLiveEventsMeetingId)) {
        qCCritical(qxCategory) << "Pusher event does not contain meetingId";
        return;
    }
    // The type is tested first because toString() would turn a number into an empty string, which
    // would then go on to the comparison as if it were an id.
    if (!event.value(kLiveEventsMeetingId).isString()) {
        qCCritical(qxCategory) << "Pusher event contains invalid meetingId, expected a string";
        return;
    }
    const QString meetingIdFromPusherEvent = event.value(kLiveEventsMeetingId).toString();
    QString meetingIdFromCourseSession;
    {
        // The mutex covers only the copying of the id. Logging and comparing use the local copy,
        // so the lock is not held while they run.
        QMutexLocker lock(&m_courseSessionMutex);
        meetingIdFromCourseSession = meetingId();
    }
    qCDebug(qxCategory).noquote() << "meetingIdFromPusherEvent from pusher event is: " << meetingIdFromPusherEvent;
    qCDebug(qxCategory).noquote() << "meetingIdFromCourseSession from pusher event is: " << meetingIdFromCourseSession;
    if (meetingIdFromPusherEvent != meetingIdFromCourseSession)
        return;
    // Runs on the GUI thread once this listener-thread call has returned.
    QMetaObject::invokeMethod(this, &clsMainToolbarWindow::endMeetingOnPusherEvent, Qt::QueuedConnection);
}

void clsMainToolbarWindow::processReactionsChannelSubscriptionSucceededEvent(QJsonDocument, bool)
{
    qCDebug(qxCategory) << "processReactionsChannelSubscriptionSucceededEvent";
    // Passed on whatever the multi controller flag says, unlike the meeting, question and quiz
    // events.
    emit on_reactionsSubscriptionSucceeded();
}

// ---- Questions and quizzes of other controllers

void clsMainToolbarWindow::processQuestionStartEvent(QJsonDocument rawDoc, bool)
{
    qCDebug(qxCategory) << "processQuestionStartEvent";
    if (!m_multiControllerFeatureFlag) {
        qCDebug(qxCategory).noquote() << kLiveEventsMultiControllerOff;
        return;
    }
    {
        // The lock ends with this block, before the signal is emitted; a directly connected slot
        // would otherwise run with the mutex held.
        QMutexLocker lock(&m_courseSessionMutex);
        if (!m_courseSession) {
            qCCritical(qxCategory) << kLiveEventsNoCourseSession;
            return;
        }
        const int inProgress = m_courseSession->inProgress();
        // Any activity type other than none blocks the start, so a question from another
        // controller does not cut into a quiz or a poll already running here.
        if (inProgress != clsVellCourseSession::ACTIVITY_NONE) {
            qCDebug(qxCategory) << "Activity type" << inProgress
                                << "is already in progress. Ignoring this question (start) pusher event.";
            return;
        }
    }
    emit on_startPollingQuestionOnPusherEvent(rawDoc);
}

void clsMainToolbarWindow::processQuestionEndEvent(QJsonDocument rawDoc, bool)
{
    qCDebug(qxCategory) << "processQuestionEndEvent";
    if (!m_multiControllerFeatureFlag) {
        qCDebug(qxCategory).noquote() << kLiveEventsMultiControllerOff;
        return;
    }
    // Only the presence of the id is tested here. Whether it names the running question is decided
    // in handleStopPollingQuestionOnPusherEvent, which compares it with m_questions.
    if (!rawDoc.object().contains(kLiveEventsQuestionId)) {
        qCCritical(qxCategory) << "QUESTION_END pusher event does not contain questionId";
        return;
    }
    emit on_stopPollingQuestionOnPusherEvent(rawDoc);
}

void clsMainToolbarWindow::processQuestionUpdateEvent(QJsonDocument rawDoc, bool isPusher)
{
    qCDebug(qxCategory) << "processQuestionUpdateEvent";
    if (!m_multiControllerFeatureFlag) {
        qCDebug(qxCategory).noquote() << kLiveEventsMultiControllerOff;
        return;
    }
    if (!rawDoc.object().contains(kLiveEventsQuestionId)) {
        qCCritical(qxCategory) << "QUESTION_UPDATE pusher event does not contain questionId";
        return;
    }
    qCDebug(qxCategory).noquote() << "rawDoc=" << ToolbarLogScrub::document(rawDoc) << ", isPusher=" << isPusher;
}

void clsMainToolbarWindow::processQuestionGradeEvent(QJsonDocument rawDoc, bool isPusher)
{
    qCDebug(qxCategory) << "processQuestionGradeEvent";
    if (!m_multiControllerFeatureFlag) {
        qCDebug(qxCategory).noquote() << kLiveEventsMultiControllerOff;
        return;
    }
    if (!rawDoc.object().contains(kLiveEventsQuestionId)) {
        qCCritical(qxCategory) << "QUESTION_GRADE pusher event does not contain questionId";
        return;
    }
    qCDebug(qxCategory).noquote() << "rawDoc=" << ToolbarLogScrub::document(rawDoc) << ", isPusher=" << isPusher;
    // The document is captured by value because the lambda runs after this call has returned. With
    // this as the context object, it runs on the toolbar's thread and is dropped if the toolbar is
    // destroyed first.
    QMetaObject::invokeMethod(
        this, [this, rawDoc] { handleSelectCorrectAnswerFromPusherEvent(rawDoc); }, Qt::QueuedConnection);
}

void clsMainToolbarWindow::processQuizStartEvent(QJsonDocument rawDoc, bool)
{
    qCDebug(qxCategory).noquote() << "processQuizStartEvent"
                                  << "timeStamp="
                                  << QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz"));
    if (!m_multiControllerFeatureFlag) {
        qCDebug(qxCategory).noquote() << kLiveEventsMultiControllerOff;
        return;
    }
    // Neither the session nor the ids in the event are looked at here;
    // handleStartQuizOnPusherEvent makes those checks.
    emit on_startQuizOnPusherEvent(rawDoc);
}

void clsMainToolbarWindow::processQuizEndEvent(QJsonDocument rawDoc, bool)
{
    qCDebug(qxCategory) << "processQuizEndEvent";
    if (!m_multiControllerFeatureFlag) {
        qCDebug(qxCategory).noquote() << kLiveEventsMultiControllerOff;
        return;
    }
    emit on_stopQuizOnPusherEvent(rawDoc);
}

void clsMainToolbarWindow::handleStartPollingQuestionOnPusherEvent(QJsonDocument rawDoc)
{
    qCDebug(qxCategory) << "handleStartPollingQuestionOnPusherEvent";
    const QJsonObject event = rawDoc.object();
    const QString questionId = liveEventsQuestionId(event, "question (start)");
    if (questionId.isEmpty())
        return;
    // The live channel's check was made on its own thread; a poll begun here
    // since then keeps its own question and tallies.
    if (pollingActivityUnderWayHere()) {
        qCDebug(qxCategory) << "An activity is under way here. Ignoring this question (start) pusher event.";
        return;
    }
    // The whole list is searched, not just its last entry, so a late repeat of an earlier
    // question's start event adds no second record and uses up no question number.
    for (const clsQuestionResults *question : qAsConst(m_questions)) {
        if (question && question->m_questionUuid == questionId) {
            qCDebug(qxCategory) << "questionId from question (start) pusher event is already present. Ignoring";
            return;
        }
    }

    // Every rejection lies above this point, so an ignored event leaves the name, the poll flags
    // and the question number as they were.
    m_nextQuestionName = event.value(QStringLiteral("name")).toString();
    qCDebug(qxCategory).noquote() << "imageUrl="
                                  << ToolbarQuestionRecordBuilder::loggableUrl(
                                         event.value(QStringLiteral("ImageURL")).toString());
    // These two flags go to the settings menus just below and into the record later on, so the
    // toolbar, the menus and the question agree.
    m_pollAnonymous = liveEventsFlagIsOn(event, QStringLiteral("anonymous"));
    m_pollConfidence = liveEventsFlagIsOn(event, QStringLiteral("enableConfidenceRating"));
    handleUpdateQuestionMoreMenuSettingsOnPusherEvent(m_pollAnonymous, m_pollConfidence);

    // The same id is stored in the record's m_imageId below, which ties the toolbar's current poll
    // image to this question.
    m_pollImageId = clsUuid::createUuid();
    qCDebug(qxCategory).noquote() << "uuid:" << m_pollImageId;
    // Raised before the record is built: with the counter at 4, the new question becomes number 5.
    // Without a course session the record gets an empty session id.
    ++m_currentQuestionNumber;
    // The builder drops image URLs that are not http or https, so the
    // results window never fetches from another scheme.
    clsQuestionResults *record = ToolbarQuestionRecordBuilder::fromQuestionStartEvent(
        event, m_currentQuestionNumber, m_courseSession ? m_courseSession->sessionId() : QString());
    record->m_imageId = m_pollImageId;
    record->m_isAnonymous = m_pollAnonymous;
    record->m_isConfidenceRatingEnabled = m_pollConfidence;
    record->setQuestionState(clsQuestionResults::STATE_RUNNING);
    qCDebug(qxCategory) << "handleStartPollingQuestionOnPusherEvent"
                        << "questionType=" << record->getQuestionType();
    // Appended before the results window is told, because the window receives the address of this
    // same list and should find the new question in it. It must also be the last entry, since
    // handleStopPollingQuestionOnPusherEvent compares the end event with the last question only.
    m_questions.append(record);

    if (m_resultsWindow) {
        qCDebug(qxCategory).noquote() << "passing list update to results window."
                                      << " m_questions.length():" << m_questions.length()
                                      << " m_resultsVisible:" << ToolbarLogScrub::flag(m_resultsVisible);
        // The order matters to the window: it gets the list first, then polling starts, and the
        // image is fetched last, for a record it has already been given.
        m_resultsWindow->handleQuestionListUpdate(&m_questions);
        startPollingForPusherQuestionStartEvent();
        m_resultsWindow->handleStartRetrieveQuestionImageForQuestionFromPusherEvent(record);
    } else {
        qCDebug(qxCategory) << "results window not present";
    }
    m_pollResultsAvailable = true;
}

void clsMainToolbarWindow::handleUpdateQuestionMoreMenuSettingsOnPusherEvent(bool anonymousFromPusher,
                                                                             bool confidenceFromPusher)
{
    qCDebug(qxCategory).noquote() << "anonymousFromPusher=" << ToolbarLogScrub::flag(anonymousFromPusher)
                                  << "confidenceFromPusher=" << ToolbarLogScrub::flag(confidenceFromPusher);
    const std::pair<QString, bool> wanted[] = {{SETTINGS_MENU_KEY_ANONYMOUS, anonymousFromPusher},
                                               {SETTINGS_MENU_KEY_CONFIDENCE, confidenceFromPusher}};
    // Each setting is compared with the menu's present value and selected only where the two
    // differ, so an event that matches the menus selects nothing.
    for (const auto &[key, on] : wanted) {
        // Without a settings menu there is no present value to compare with, so the more menu is
        // not touched either.
        if (!m_settingsMenu)
            return;
        QString value = SETTINGS_MENU_VALUE_OFF;
        // A failed lookup may have left anything in value, so it is set again and an unknown
        // setting counts as off.
        if (!m_settingsMenu->getSettingValue(key, value))
            value = SETTINGS_MENU_VALUE_OFF;
        // Both sides are booleans. With the menu off and the event off, false == false skips the
        // entry; with the menu off and the event on, false == true fails and the setting is
        // switched on.
        if ((value == SETTINGS_MENU_VALUE_ON) == on)
            continue;
        const QString newValue = on ? SETTINGS_MENU_VALUE_ON : SETTINGS_MENU_VALUE_OFF;
        m_settingsMenu->selectItem(key, newValue);
        // The more menu is not asked for its own value: it is set only when the settings menu had
        // to change.
        if (m_mainMoreMenu)
            m_mainMoreMenu->selectItem(key, newValue);
    }
}

void clsMainToolbarWindow::handleStopPollingQuestionOnPusherEvent(QJsonDocument rawDoc)
{
    qCDebug(qxCategory) << "handleStopPollingQuestionOnPusherEvent";
    const QJsonObject event = rawDoc.object();
    const QString questionId = liveEventsQuestionId(event, "QUESTION_END");
    if (questionId.isEmpty())
        return;
    if (!m_courseSession) {
        qCCritical(qxCategory) << kLiveEventsNoCourseSession;
        return;
    }
    // The order of these tests matters: isEmpty() must come before last(), which needs a list with
    // at least one entry, and the null test before the id is read. An end event for any question
    // but the last is ignored, so a late one cannot stop the poll that followed it.
    if (m_courseSession->inProgress() != clsVellCourseSession::ACTIVITY_POLL || m_questions.isEmpty()
        || !m_questions.last() || m_questions.last()->m_questionUuid != questionId) {
        qCDebug(qxCategory) << "No question is in progress to stop. Ignoring question stop pusher event.";
        return;
    }
    enterToolbarDisplayMode(MODE_POLLING, false);
    assertScreenPlacement(height());
    // Looked up after the mode change, so the button is the one present in the mode just entered.
    // value() gives a null pointer when there is none.
    if (clsSvgActionButton *start = m_actionButtons.value(ToolbarButtonKeys::pollingStart())) {
        if (start->isEnabled())
            start->setEnabled(false);
    }
    m_courseSession->handlePollQuestionStopOnPusherEvent();
    // Emitted last, so its slots run after the session has been told to stop the question.
    emit on_closePollingQuestion();
}

void clsMainToolbarWindow::handleStartQuizOnPusherEvent(QJsonDocument rawDoc)
{
    qCDebug(qxCategory) << "handleStartQuizOnPusherEvent";
    if (!m_courseSession) {
        qCCritical(qxCategory) << kLiveEventsNoCourseSession;
        return;
    }
    // processQuizStartEvent makes no such check, so a running poll or quiz is protected here.
    const int inProgress = m_courseSession->inProgress();
    if (inProgress != clsVellCourseSession::ACTIVITY_NONE) {
        qCDebug(qxCategory) << "Activity type" << inProgress
                            << "is already in progress. Ignoring this quiz start pusher event.";
        return;
    }
    const QJsonObject event = rawDoc.object();
    if (!event.contains(kLiveEventsCourseId)) {
        qCCritical(qxCategory) << "QUIZ_START pusher event does not contain courseId";
        return;
    }
    if (!event.contains(kLiveEventsActivityId)) {
        qCCritical(qxCategory) << "QUIZ_START pusher event does not contain activityId";
        return;
    }
    const QString courseId = event.value(kLiveEventsCourseId).toString();
    // A courseId that is not a string reads as empty and so fails to match a course id that is
    // set.
    if (courseId != m_courseId) {
        qCCritical(qxCategory).noquote() << "courseId " << courseId
                                         << "from QUIZ_START pusher event does not match the active course id "
                                         << m_courseId << "."
                                         << "Hence ignoring.";
        return;
    }
    const QString activityId = event.value(kLiveEventsActivityId).toString();
    // Nothing is in progress at this point, so an equal id means the session already knows this
    // activity. A repeated start event is dropped here instead of being adopted and loaded again.
    if (activityId == m_courseSession->activityId()) {
        qCDebug(qxCategory).noquote() << "activityIdFromPusherEvent " << activityId << " is already handled";
        return;
    }
    // Set before the session calls, so code they run directly already sees that the quiz came from
    // an event. The activity is adopted before its questions are requested.
    m_quizStartedFromPushEvent = true;
    m_courseSession->adoptQuizActivity(activityId);
    m_courseSession->handleGetActivityAllQuestionsForQuizStartingFromPusherEvent();
}

void clsMainToolbarWindow::handleStopQuizOnPusherEvent(QJsonDocument rawDoc)
{
    qCDebug(qxCategory) << "handleStopQuizOnPusherEvent";
    const QJsonObject event = rawDoc.object();
    // A missing courseId needs no test of its own: it reads as an empty string and is turned away
    // by the comparison when a course id is set.
    const QString courseId = event.value(kLiveEventsCourseId).toString();
    if (courseId != m_courseId) {
        qCCritical(qxCategory).noquote() << "courseId " << courseId
                                         << "from QUIZ_END pusher event does not match the active course id "
                                         << m_courseId << "."
                                         << "Hence ignoring.";
        return;
    }
    // The null test has to come first, as the other two go through the pointer. A question type of
    // 0 counts as no quiz running, even when the activity type is a quiz.
    if (!m_courseSession || m_courseSession->inProgress() != clsVellCourseSession::ACTIVITY_QUIZ
        || m_courseSession->inProgressQuestionType() == 0) {
        qCDebug(qxCategory) << "No quiz is in progress. Ignoring quiz stop pusher event.";
        return;
    }
    const QString activityId = event.value(kLiveEventsActivityId).toString();
    // An end event for an earlier quiz may arrive while a later one is running; comparing the
    // activity ids keeps it from stopping the wrong one.
    if (activityId != m_courseSession->activityId()) {
        qCDebug(qxCategory).noquote() << "activityIdFromPusherEvent " << activityId
                                      << " is different from active quiz activity id " << m_courseSession->activityId()
                                      << "ignoring the quiz stop pusher event.";
        return;
    }
    m_courseSession->handleQuizStopOnPusherEvent();
}

// ---- Attendance controls

void clsMainToolbarWindow::handleSetLocation(bool locationRequired, int)
{
    // The caller passes the toggled suspended flag: it is stored as asked
    // and settled by the reply.
    m_locationAttendanceSuspended = locationRequired;
    // The session is told whether location is required, the opposite of the stored flag: suspended
    // true is sent as false.
    if (m_courseSession)
        m_courseSession->setAttendanceLocation(!m_locationAttendanceSuspended);
}

// Settles the flag that handleSetLocation stored. If suspending was asked for (true) and
// succeeded, locationRequired is true != true, so false, and the flag ends as true. If it failed,
// locationRequired is true != false, so true, and the flag goes back to false.
void clsMainToolbarWindow::handleGeolocationSuspendRequestComplete(bool isRequestSuccess)
{
    // Success keeps the state asked for; failure goes back to the one before the press.
    const bool locationRequired = m_locationAttendanceSuspended != isRequestSuccess;
    if (clsSvgActionButton *button = m_actionButtons.value(ToolbarButtonKeys::attendanceLocation())) {
        button->handleKillTooltip();
        ToolbarActionButtonRegistry registry(m_actionButtons);
        // applyRequirementButton takes the suspended state, hence the negation.
        ToolbarDisplayModes::applyRequirementButton(registry, ToolbarButtonKeys::attendanceLocation(),
                                                    !locationRequired, m_locationButtonAnimator, TT_LOCATION_ON,
                                                    TT_LOCATION_OFF);
        qCDebug(qxCategory) << "handleGeolocationSuspendRequestComplete"
                            << (locationRequired ? "Location Set" : "Location Off");
    }
    // Written outside the button block, so the flag is settled even when the location button is
    // not on the toolbar.
    m_locationAttendanceSuspended = !locationRequired;
}

void clsMainToolbarWindow::handleSetBluetooth(bool bleAttendanceSuspended, int)
{
    m_bleAttendanceSuspended = bleAttendanceSuspended;
    // With a session, the new flag is provisional until the reply comes. Without one there is no
    // request to be answered, so the completion is called directly and the button and the
    // advertiser follow the toggle at once.
    if (m_courseSession) {
        m_courseSession->setAttendanceBluetooth(!bleAttendanceSuspended);
        return;
    }
    qCInfo(qxCategory) << "[v1BLE] handleSetBluetooth without an active courseSession"
                       << "-- driving completion directly with success=true";
    handleBluetoothSuspendRequestComplete(true);
}

void clsMainToolbarWindow::handleBluetoothSuspendRequestComplete(bool isRequestSuccess)
{
    bool suspended = m_bleAttendanceSuspended;
    if (!isRequestSuccess) {
        // The member holds the state asked for, so its opposite is the one before the press. A
        // refused suspend (true) becomes false and goes through the resume steps below; a refused
        // resume (false) becomes true and stops the advertiser.
        suspended = !m_bleAttendanceSuspended;
        qCWarning(qxCategory) << "[v1BLE] handleBluetoothSuspendRequestComplete: server"
                              << "rejected the BT-attendance toggle (isRequestSuccess=false)"
                              << "-- reverting m_bleAttendanceSuspended from"
                              << ToolbarLogScrub::flag(m_bleAttendanceSuspended) << "to"
                              << ToolbarLogScrub::flag(suspended);
    }
    if (clsSvgActionButton *button = m_actionButtons.value(ToolbarButtonKeys::attendanceBluetooth())) {
        button->handleKillTooltip();
        ToolbarActionButtonRegistry registry(m_actionButtons);
        ToolbarDisplayModes::applyRequirementButton(registry, ToolbarButtonKeys::attendanceBluetooth(), suspended,
                                                    m_bluetoothButtonAnimator, TT_BLUETOOTH_ON, TT_BLUETOOTH_OFF);
        qCDebug(qxCategory) << "handleBluetoothSuspendRequestComplete"
                            << (suspended ? "Bluetooth Off" : "Bluetooth Set");
    }
    // Stored before the advertiser is tested, so the flag and the button agree even where there is
    // no advertiser.
    m_bleAttendanceSuspended = suspended;
    if (!m_bleAdvertiser)
        return;
    if (suspended) {
        qCInfo(qxCategory) << "[v1BLE] handleBluetoothSuspendRequestComplete: suspending"
                           << "-- stopping advertiser";
        setBleAdvertiseRequested(false, None);
        m_bleAdvertiser->stopAdvertising();
        return;
    }
    const QString meeting = meetingId();
    if (meeting.isEmpty()) {
        qCWarning(qxCategory) << "[v1BLE] handleBluetoothSuspendRequestComplete: resume"
                              << "requested but meetingId is empty -- skipping startAdvertising";
        return;
    }
    // The meeting id itself is what gets advertised, so it has to be a UUID. QUuid::fromString
    // gives a null QUuid for malformed text, which the next test catches.
    const QUuid uuid = QUuid::fromString(meeting);
    if (uuid.isNull()) {
        qCWarning(qxCategory) << "[v1BLE] handleBluetoothSuspendRequestComplete: meetingId" << meeting
                              << "is not a parseable UUID -- skipping startAdvertising";
        return;
    }
    qCInfo(qxCategory) << "[v1BLE] handleBluetoothSuspendRequestComplete: resuming"
                       << "-- startAdvertising(" << uuid << ")";
    // The exits for an empty or malformed meeting id lie above, so advertising is marked as
    // requested only when there is a UUID to advertise.
    setBleAdvertiseRequested(true, MidMeetingToggle);
    m_bleAdvertiser->startAdvertising(QBluetoothUuid(uuid));
}

void clsMainToolbarWindow::handleParticipantsCountsReceived(int participantsCount)
{
    // With course attendance enabled the count is dropped and the label keeps what it shows.
    if (m_courseAttendanceEnabled)
        return;
    setCountLabel(m_attendeesCountLabel, participantsCount);
}
