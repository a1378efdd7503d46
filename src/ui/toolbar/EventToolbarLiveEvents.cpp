/*
 * Keeps the participant count and the attendance location current, and settles which live-channel
 * events this toolbar acts on. Single joins and whole participant lists both go into
 * m_liveEventCounters, whose callback emits on_participantsCountsReceived, and the connected slot
 * writes the label. That connection is made by liveEventsInitialise during construction. The
 * question and quiz event overrides only log, except that a session's question end goes on to the
 * base while a course session exists.
 */
#include "ui/toolbar/EventToolbar.h"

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

// ---- What differs from the class toolbar's live-event handling

bool EventToolbar::liveEventsInitialise()
{
    // Runs once per toolbar, from the initialiser of m_liveEventsInitialised. The base and the
    // members declared before that one are ready by then, but the constructor body has not run, so
    // nothing set up there can be used here.
    m_liveEventCounters.setPusherError();
    // With Qt's default connection type, a count emitted on another thread is queued to the
    // toolbar's thread, so the label is only written there.
    connect(this, &EventToolbar::on_participantsCountsReceived, this, &EventToolbar::handleParticipantsCountsReceived);
    // The result exists to initialise the const member, which is what triggers the call.
    return true;
}

ToolbarEventPipelines::AnswerRule EventToolbar::liveEventsAnswerRule() const
{
    return ToolbarEventPipelines::AnswerRule::EventToolbar;
}

// Code added to this dispatch has to keep to signals, because Qt allows widgets to be used on the
// GUI thread only.
ToolbarEventPipelines::BinaryDispatch EventToolbar::liveEventsBinaryDispatch() const
{
    // The dispatch touches no widget; its signals reach the GUI thread queued.
    return ToolbarEventPipelines::BinaryDispatch::OnListenerThread;
}

bool EventToolbar::liveEventsGradesCloudShortAnswers() const
{
    return false;
}

QList<QLabel *> EventToolbar::liveEventsAttendanceCountLabels() const
{
    // The participants label is created by setupMainToolbarButtons, so this entry is null before
    // that.
    return {m_attendeesCountLabel, m_absentCountLabel, m_participantsCountLabel};
}

// ---- Participants

void EventToolbar::incrementParticipantJoinedEventCount(QString participantId, QString enrollmentId)
{
    // Logged ahead of the check, so a rejected join still leaves both ids in the log.
    const QString ids = QStringLiteral("participantId=%1, enrollmentId=%2").arg(participantId, enrollmentId);
    qCDebug(qxCategory).noquote() << "incrementParticipantJoinedEventCount" << ids;
    // Only the participant id is required; an empty enrollment id is passed on to the counters.
    if (participantId.isEmpty()) {
        qCWarning(qxCategory).noquote() << "incrementParticipantJoinedEventCount"
                                        << QStringLiteral(", participantId is empty, participantId=%1, enrollmentId=%2")
                                               .arg(participantId, enrollmentId);
        return;
    }
    // The callback emits a signal and does not touch the label, which leaves the choice of thread
    // to the connection.
    m_liveEventCounters.addParticipant(participantId, enrollmentId,
                                       [this](int count) { emit on_participantsCountsReceived(count); });
}

void EventToolbar::updateParticipantCount(QJsonDocument participantsReplyJsonDoc)
{
    qCDebug(qxCategory) << "updateParticipantCount";
    // array() is also empty for a null document or one holding an object, so those replies end at
    // the check below and leave the count unchanged.
    const QJsonArray participants = participantsReplyJsonDoc.array();
    if (participants.isEmpty()) {
        qCWarning(qxCategory) << "updateParticipantCount"
                              << ", participantsJsonDoc is empty";
        return;
    }
    qCCritical(qxCategory) << "updateParticipantCount" << tr("participantsReplyJsonDoc array has entries.");
    // All pairs are gathered first and given to the counters in one call, not one call per
    // participant.
    QList<QPair<QString, QString>> pairs;
    for (const QJsonValue &participant : participants) {
        // An entry that is not an object, or lacks a key, yields empty strings, and its pair is
        // still passed on.
        const QJsonObject object = participant.toObject();
        pairs.append(qMakePair(object.value(QStringLiteral("participantId")).toString(),
                               object.value(QStringLiteral("enrollmentId")).toString()));
    }
    m_liveEventCounters.addParticipants(pairs, [this](int count) { emit on_participantsCountsReceived(count); });
}

void EventToolbar::handleParticipantsCountsReceived(int participantsCount)
{
    qCDebug(qxCategory) << "handleParticipantsCountsReceived" << participantsCount;
    // The value is a total and replaces the old text: after 12, a signal with 13 shows 13, not 25.
    setCountLabel(m_participantsCountLabel, participantsCount);
}

// ---- Attendance location

void EventToolbar::handleSetLocation(bool locationRequired, int)
{
    // The caller passes the toggled suspended flag. The button follows at
    // once; the cloud's answer is not awaited.
    m_locationAttendanceSuspended = locationRequired;
    // A toolbar without this button skips the visual part only; the flag above and the session
    // below are still updated. The flag has to be stored first, since the button's look is taken
    // from it.
    if (clsSvgActionButton *button = m_actionButtons.value(ToolbarButtonKeys::attendanceLocation())) {
        button->handleKillTooltip();
        ToolbarActionButtonRegistry registry(m_actionButtons);
        ToolbarDisplayModes::applyRequirementButton(registry, ToolbarButtonKeys::attendanceLocation(),
                                                    m_locationAttendanceSuspended, m_locationButtonAnimator,
                                                    TT_LOCATION_ON, TT_LOCATION_OFF);
        button->setHoverSource(QString());
    }
    // The session expects the opposite sense: suspended true is sent as false, suspended false as
    // true.
    if (m_courseSession)
        m_courseSession->setAttendanceLocation(!m_locationAttendanceSuspended);
}

// ---- Live-channel events the event toolbar only acknowledges

void EventToolbar::processMeetingEndedEvent(QJsonDocument, bool)
{
    // The base's version is not called, so the event has no effect here beyond the log line. The
    // same holds for the question and quiz events below.
    qCDebug(qxCategory) << "processMeetingEndedEvent";
}

void EventToolbar::processReactionsChannelSubscriptionSucceededEvent(QJsonDocument, bool)
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
}

void EventToolbar::processQuestionStartEvent(QJsonDocument, bool)
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
}

void EventToolbar::processQuestionEndEvent(QJsonDocument, bool)
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
}

// Unlike the class toolbar, a question end with no class left to stop it in
// presses nothing: after the class it would open the poll controls.
void EventToolbar::handleSessionQuestionEndEventReceived(QString sessionId)
{
    // The session id is only logged here and is not compared with anything; the test is solely
    // whether a course session exists.
    if (!m_courseSession) {
        qCDebug(qxCategory).noquote() << "handleSessionQuestionEndEventReceived sessionId=" << sessionId;
        qCCritical(qxCategory) << "handleSessionQuestionEndEventReceived"
                               << "no course session";
        return;
    }
    // The actual stop is the base's work; this override just guards the way to it.
    MainToolbarBase::handleSessionQuestionEndEventReceived(sessionId);
}

void EventToolbar::processQuestionUpdateEvent(QJsonDocument, bool)
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
}

void EventToolbar::processQuestionGradeEvent(QJsonDocument, bool)
{
    // The document is left unread, so a grade arriving this way changes nothing on this toolbar.
    qCDebug(qxCategory) << Q_FUNC_INFO;
}

void EventToolbar::processQuizStartEvent(QJsonDocument, bool)
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
}

void EventToolbar::processQuizEndEvent(QJsonDocument, bool)
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
}
