/*
 * Carries a course session's attendance traffic: it finds the meeting's open attendance and asks
 * for its roster, switches the location and Bluetooth requirements, and fetches the participants
 * and the count of present groups. The three lookups keep their request and reply in members, so a
 * finished handler copies out status and body, releases the pair and then acts on the answer. The
 * switches keep no reply in a member; their slots find it through sender() and share one set of
 * helpers, told apart by a constant record. A failed attendance lookup or group count is asked
 * again later, while a failed participants request is not.
 */
#include "api/clsVellCourseSession.h"

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "api/ICloudMainWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"
#include "util/OutsideText.h"

#include <QDialog>
#include <QWidget>
#include <QMetaEnum>

#include <functional>

using VCM = clsVellConnectionManager;

namespace {

// What differs between the location and the Bluetooth switch.
struct AttendanceSwitch
{
    // Goes into the PATCH body as the member name, so it has to match what the service expects:
    // "requireLocation" becomes { "requireLocation" : ... }.
    const char *bodyKey;      // member of the merge-patch body
    const char *finishedName; // reply slot names, for the log lines
    const char *errorSlotName;
    // Used twice: failSwitch hands it to the factory to pick the dialog, and closeSwitchError
    // compares it with the sender's Qt class name. Renaming the dialog class means changing it
    // here as well.
    const char *dialogClass; // error dialog of the GUI layer
};

// Plain aggregate initialisation, so the strings must stay in the order of the fields above; all
// four have the same type and the compiler would not notice a swap.
const AttendanceSwitch LOCATION_SWITCH{"requireLocation", "handleGeolocationSuspendRequestFinished",
                                       "handleGeolocationSuspendRequestError", "LocationErrorDialog"};
const AttendanceSwitch BLUETOOTH_SWITCH{"requireBluetooth", "handleBleAttendanceSuspendRequestFinished",
                                        "handleBleAttendanceSuspendRequestError", "BleAttendanceErrorDialog"};

// The error dialogs are widgets of the GUI layer, which registers their
// construction through setSwitchErrorDialogFactory.
clsVellCourseSession::SwitchErrorDialogFactory &switchErrorDialogFactory()
{
    // A function-local static is built on first use, so a factory can be registered at any point
    // of start-up. One factory serves all sessions, and until one is registered it is empty, which
    // failSwitch tests for.
    static clsVellCourseSession::SwitchErrorDialogFactory factory;
    return factory;
}

// The class toolbar, or null.
IToolbarEventSink *classToolbar()
{
    // Looked up afresh on each call instead of being cached, so a toolbar registered or replaced
    // between the failure and the OK click is the one that gets shown.
    return ICloudMainWindow::registeredClassToolbar();
}

using SwitchSignal = void (clsVellCourseSession::*)(bool);

// A switch reply that finished: success only without a network error (a
// failure has already been reported by the error slot). The session keeps
// nothing of the reply.
void finishSwitch(clsVellCourseSession *session, QObject *sender, const AttendanceSwitch &kind, SwitchSignal complete)
{
    // sender() is set only while a slot runs because of a signal. A direct call of the slot gives
    // null here and ends quietly.
    auto *reply = qobject_cast<QNetworkReply *>(sender);
    if (!reply)
        return;
    // The outcome is read before the reply is closed and handed over for deletion.
    const bool succeeded = reply->error() == QNetworkReply::NoError;
    reply->close();
    // This runs inside the reply's own finished signal, so the reply must outlive the call;
    // deleteLater frees it once control is back in the event loop. It is done for failed replies
    // too, since failSwitch does not free them.
    reply->deleteLater();
    // Qt emits finished after errorOccurred as well. Without this test a failed switch would be
    // reported twice, first false from failSwitch and then true from here.
    if (succeeded) {
        qCDebug(qxCategory).noquote() << kind.finishedName;
        emit(session->*complete)(true);
    }
}

// A switch that failed: the error dialog takes the class toolbar's place
// until its OK restores the toolbar through okSlot.
void failSwitch(clsVellCourseSession *session, const AttendanceSwitch &kind, QNetworkReply::NetworkError error,
                SwitchSignal complete, const char *okSlot)
{
    qCWarning(qxCategory).noquote() << kind.errorSlotName << networkErrorName(error);
    const auto &factory = switchErrorDialogFactory();
    // No dialog can come about in two ways, an unset factory or one that returns null, and both
    // take the branch that leaves the toolbar visible.
    QDialog *dialog = factory ? factory(kind.dialogClass) : nullptr;
    if (dialog) {
        // The signal is connected by name because this code knows the dialog just as a QDialog,
        // which has no on_OkayClicked. Such a connection is checked at run time, so a misspelt
        // name shows up as a Qt warning and not as a build error.
        QObject::connect(dialog, SIGNAL(on_OkayClicked()), session, okSlot);
        // The dialog has no parent: it goes on OK even when the session went first.
        QObject::connect(dialog, SIGNAL(on_OkayClicked()), dialog, SLOT(deleteLater()));
        // The toolbar interface is not itself known to be a widget, hence the cast across. It
        // yields null for a missing toolbar as well as for one that is no QWidget; the dialog is
        // shown in either case.
        if (auto *toolbar = dynamic_cast<QWidget *>(classToolbar()))
            toolbar->hide();
        dialog->show();
    } else {
        // Hiding the toolbar with nothing to bring it back would lose it.
        qCWarning(qxCategory).noquote() << kind.errorSlotName << "no error dialog available; toolbar stays";
    }
    // Sent whether or not a dialog could be shown, and without waiting for its OK, so the receiver
    // learns of the failure at once.
    emit(session->*complete)(false);
}

// OK of a switch error dialog: the dialog goes, the class toolbar comes back.
void closeSwitchError(QObject *sender, const AttendanceSwitch &kind)
{
    // The class check keeps an unrelated sender from being deleted. failSwitch has also connected
    // the dialog to its own deleteLater; a second call on the same object does no harm in Qt.
    if (sender && sender->inherits(kind.dialogClass))
        sender->deleteLater();
    // Not tied to the sender check: the toolbar comes back however the slot was reached.
    if (IToolbarEventSink *toolbar = classToolbar())
        toolbar->showAndRaise();
}

} // namespace

// Replaces the factory for all sessions, not for one. Passing an empty function takes the dialogs
// away again, and later switch failures then leave the toolbar in place.
void clsVellCourseSession::setSwitchErrorDialogFactory(SwitchErrorDialogFactory factory)
{
    switchErrorDialogFactory() = std::move(factory);
}

// ---- Attendance id of the meeting

void clsVellCourseSession::handleRequestAttendanceId()
{
    qCDebug(qxCategory).noquote() << "handleRequestAttendanceId"
                                  << "m_meetingId=" + m_meetingId;
    clsVellConnectionManager *manager = connectionManager();
    // Leaves before on_attendanceIdAsked(true) is emitted, so no receiver starts waiting for an
    // answer to a request that was not sent.
    if (!manager) {
        qCCritical(qxCategory).noquote() << "handleRequestAttendanceId"
                                         << "No connection manager";
        return;
    }

    // An ask still waiting for its answer is replaced: its reply goes unread.
    const bool replacing = !m_getAttendancesReply.isNull();
    // Whether an ask is being replaced has to be read before this call, which is given the reply
    // member for the new request. Read afterwards, the new reply would pass for an old one still
    // waiting.
    sendOwnSlotGet("handleRequestAttendanceId", "m_getAttendancesRequest", VCM::MEETING_SERVICE_API_ATTENDANCES_GET,
                   m_auxNetworkManager, m_getAttendancesRequest, m_getAttendancesReply,
                   &clsVellCourseSession::handleRequestAttendanceIdFinished,
                   &clsVellCourseSession::handleRequestAttendanceIdError);
    // The clickers' votes of this meeting wait for the answer. The new ask
    // begins before the replaced one ends, so the votes' wait runs on from
    // the first ask rather than starting again.
    QPointer<clsVellCourseSession> self(this);
    // Seen as a count of open asks, one ask goes to 1; a second ask goes to 2 and back to 1 with
    // the false below, and its answer brings 0. With the two signals swapped the count would touch
    // 0 in between and end the wait early. The guarded pointer covers a receiver that destroys the
    // session during the first signal.
    emit on_attendanceIdAsked(true);
    if (replacing && self) {
        qCDebug(qxCategory).noquote() << "handleRequestAttendanceId"
                                      << "the ask still waiting for its answer is replaced";
        emit on_attendanceIdAsked(false);
    }
}

// Does no more than log. QNetworkReply emits finished after an error too, and
// handleRequestAttendanceIdFinished then releases the reply and arranges the retry.
void clsVellCourseSession::handleRequestAttendanceIdError(QNetworkReply::NetworkError error)
{
    qCCritical(qxCategory).noquote() << "handleRequestAttendanceIdError" << networkErrorName(error);
}

void clsVellCourseSession::handleRequestAttendanceIdFinished()
{
    qCDebug(qxCategory).noquote() << "handleRequestAttendanceIdFinished";
    if (!m_getAttendancesReply) {
        qCCritical(qxCategory).noquote() << "m_getAttendancesReply is NULL";
        return;
    }
    qCDebug(qxCategory).noquote() << "m_getAttendancesReply->url(): " << scrubbedUrl(m_getAttendancesReply->url());

    // Status and body are copied out now because both are needed after the reply has been
    // released.
    const bool failed = m_getAttendancesReply->error() != QNetworkReply::NoError;
    const QByteArray body = m_getAttendancesReply->readAll();
    // An empty body is logged but not treated apart: it parses to a null document, which is no
    // array, so takeAttendanceIdAnswer ends in a retry.
    if (body.isEmpty()) {
        qCCritical(qxCategory).noquote() << "handleRequestAttendanceIdFinished"
                                         << "Empty reply from attendances API.";
    }
    const QJsonDocument jsonDoc = QJsonDocument::fromJson(body);
    // The list names the students; its size says enough.
    qCDebug(qxCategory).noquote() << "attendacesReplyJsonDoc=" << body.size() << "bytes";

    // Needs the reply itself, so it has to stay ahead of releaseReply.
    tellIfRefusedForToken(m_getAttendancesReply, "attendances");
    // Released before the roster request goes out, so nothing below can see
    // this reply again.
    releaseReply(m_getAttendancesReply);
    m_getAttendancesRequest.reset();
    QPointer<clsVellCourseSession> self(this);
    // May emit on_attendanceIdKnown or on_attendanceInfoFailed, and a receiver of either could
    // destroy the session; the guard taken above is therefore tested before the last signal.
    takeAttendanceIdAnswer(failed, jsonDoc);
    // Whatever it held: the votes waiting for it go on, with the id if it
    // came.
    if (self)
        emit on_attendanceIdAsked(false);
}

void clsVellCourseSession::takeAttendanceIdAnswer(bool failed, const QJsonDocument &jsonDoc)
{
    // An error status may still carry a body; it names no open attendance.
    if (failed) {
        // Passes the lookup itself as the step to repeat, since without an id there is no roster
        // to ask for.
        rosterNotLoaded("attendances refused", &clsVellCourseSession::handleRequestAttendanceId);
        return;
    }

    if (!jsonDoc.isArray()) {
        qCCritical(qxCategory).noquote() << "handleRequestAttendanceIdFinished"
                                         << "attendacesReplyJsonDoc is not an array.";
        rosterNotLoaded("attendances not a list", &clsVellCourseSession::handleRequestAttendanceId);
        return;
    }
    // Just a list of exactly one entry yields an id: [{"attendanceId":"a1"}] sets "a1" and goes on
    // to the roster. An empty list and a longer one both return with the current id unchanged, and
    // neither counts as a failure to be retried.
    const QJsonArray attendances = jsonDoc.array();
    // No open attendance: its id comes with the attendance-started event.
    if (attendances.isEmpty()) {
        qCDebug(qxCategory).noquote() << "handleRequestAttendanceIdFinished"
                                      << "attendacesReplyJsonDoc array has no entries.";
        return;
    }
    // With two or more open attendances nothing tells which one belongs to this session, so none
    // is picked.
    if (attendances.size() > 1) {
        qCCritical(qxCategory).noquote() << "handleRequestAttendanceIdFinished"
                                         << "attendacesReplyJsonDoc array has more than one entries.";
        return;
    }
    // The id must be stored before the roster request is sent, because that request builds its URL
    // from m_attendanceId.
    setAttendanceId(attendances.first().toObject().value(QStringLiteral("attendanceId")).toString());
    qCDebug(qxCategory).noquote() << "attendanceId=" + m_attendanceId;
    sendAttendanceRosterRequest();
}

// Announces changes only: setting "a1" twice emits once. An empty id clears the stored one without
// a signal, so receivers of on_attendanceIdKnown are not handed an empty string.
void clsVellCourseSession::setAttendanceId(QString attendanceId)
{
    if (attendanceId == m_attendanceId)
        return;
    m_attendanceId = attendanceId;
    if (!m_attendanceId.isEmpty())
        emit on_attendanceIdKnown(m_attendanceId);
}

// ---- Roster information of the open attendance

void clsVellCourseSession::sendAttendanceRosterRequest()
{
    qCDebug(qxCategory).noquote() << "sendAttendanceRosterRequest";
    // Both conditions must hold at the moment of the call. A request turned down here is not
    // queued, so whoever completes the initialisation or enables attendance has to call again.
    if (!m_courseAttendanceEnabled || m_initStage != INIT_COMPLETED) {
        qCDebug(qxCategory).noquote()
            << QStringLiteral(
                   "Do not send attendance roster request due to m_courseAttendanceEnabled=%1, m_initStage=%2")
                   .arg(m_courseAttendanceEnabled ? 1 : 0)
                   .arg(m_initStage);
        return;
    }
    if (!connectionManager()) {
        // Without the REST core the request could not be signed.
        qCCritical(qxCategory).noquote() << "sendAttendanceRosterRequest"
                                         << "No connection manager";
        return;
    }

    const QUrl url = VCM::StdznVellAPIUrl(fillPath(VCM::ATTENDANCE_API_STDZN_RETRIEVE_ATTENDANCE_ROSTER_GET,
                                                   {{QStringLiteral(":attendanceid:"), m_attendanceId}}),
                                          false, false);
    QNetworkRequest request(url);
    addSignedHeaders(request, QStringLiteral("GET"), 0, QString(), false);
    qCDebug(qxCategory).noquote() << "attendanceRosterRequest.url=" << scrubbedUrl(url);
    logRequest("sendAttendanceRosterRequest", "attendanceRosterRequest", request, false);
    // The stage dispatcher reads and releases the reply.
    m_rosterReply = sendRequest(m_networkManager, request, QByteArrayLiteral("GET"));
}

// Passes a refusal on together with the token that was refused, so that it can be matched against
// the present sign-in. An empty token means there is no such refusal to report.
void clsVellCourseSession::tellIfRefusedForToken(const QNetworkReply *reply, const char *requestName)
{
    const QString token = clsClassEndRequests::refusedToken(reply);
    // A refusal of an earlier token says nothing of the sign-in now.
    if (!token.isEmpty())
        reportRefusedForToken(token, requestName);
}

// Shared end of a failed attempt to get the roster. The caller names the step to repeat, so a
// failed id lookup restarts at the lookup and not at a roster request that has no id yet.
void clsVellCourseSession::rosterNotLoaded(const char *why, void (clsVellCourseSession::*again)())
{
    qCWarning(qxCategory).noquote() << "rosterNotLoaded" << why << "- asked again in" << m_rosterRetry.nextDelayMs()
                                    << "ms";
    // The stage is tested when the delay has run out, not when the retry is planned, because the
    // class may end in between.
    m_rosterRetry.retryLater([this, again] {
        // An ended class asks for no roster.
        if (m_initStage == INIT_COMPLETED)
            (this->*again)();
    });
    // Emitted at once for each failed attempt, while the retry is still pending; a receiver should
    // not take it to mean that the session has given up.
    emit on_attendanceInfoFailed();
}

// ---- Location and Bluetooth requirement switches

void clsVellCourseSession::setAttendanceLocation(bool requireLocation)
{
    const AttendanceSwitch &kind = LOCATION_SWITCH;
    clsVellConnectionManager *manager = connectionManager();
    if (!manager) {
        qCCritical(qxCategory).noquote() << "setAttendanceLocation"
                                         << "No connection manager";
        return;
    }
    // Built before the headers because its byte count goes into them. The value is written without
    // quotes, so that JSON reads it as a boolean and not as a string.
    const QByteArray body =
        QStringLiteral("{ \"%1\" : %2 }").arg(QLatin1String(kind.bodyKey), boolText(requireLocation)).toLocal8Bit();
    const QUrl url = VCM::MeetingServiceAPIUrl(
        fillPath(VCM::MEETING_SERVICE_API_ATTENDANCES_PATCH, {{QStringLiteral(":attendanceid:"), m_attendanceId}}),
        false, false);
    QNetworkRequest request(url);
    // In a JSON merge patch, members that are not named keep their value. Sending requireLocation
    // alone therefore leaves the Bluetooth requirement as it is.
    request.setRawHeader("Content-Type", VCM::MIME_APPLICATION_MERGE_PATCH_JSON_CONTENT_TYPE.toUtf8());
    addBearerHeaders(request, true, QStringLiteral("PATCH"), body.size());
    qCDebug(qxCategory).noquote() << "setAttendanceLocation"
                                  << "body=" + VCM::FilterOutSecurityInfo(QString::fromLocal8Bit(body));
    logRequest("setAttendanceLocation", "patchRequest", request, true);

    QNetworkReply *reply = sendRequest(m_otherNetworkManager, request, QByteArrayLiteral("PATCH"), body);
    // Both signals are needed: errorOccurred leads to the dialog and the false result, finished to
    // the true result and, in either case, to the release of the reply.
    connect(reply, &QNetworkReply::finished, this, &clsVellCourseSession::handleGeolocationSuspendRequestFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &clsVellCourseSession::handleGeolocationSuspendRequestError);
    qCDebug(qxCategory).noquote() << "setAttendanceLocation"
                                  << "reply->url()=" + scrubbedUrl(reply->url())
                                  << "body=" + VCM::FilterOutSecurityInfo(QString::fromLocal8Bit(body));
}

// Works as setAttendanceLocation does, with the same path and merge patch but its own body member
// and slots. As neither reply sits in a shared member, both switches can be under way together
// without one overwriting the other.
void clsVellCourseSession::setAttendanceBluetooth(bool bluetoothRequired)
{
    const AttendanceSwitch &kind = BLUETOOTH_SWITCH;
    qCInfo(qxCategory).noquote() << "setAttendanceBluetooth"
                                 << "bluetoothRequired=" + boolText(bluetoothRequired);
    clsVellConnectionManager *manager = connectionManager();
    if (!manager) {
        qCCritical(qxCategory).noquote() << "setAttendanceBluetooth"
                                         << "No connection manager";
        return;
    }
    const QByteArray body =
        QStringLiteral("{ \"%1\" : %2 }").arg(QLatin1String(kind.bodyKey), boolText(bluetoothRequired)).toLocal8Bit();
    const QUrl url = VCM::MeetingServiceAPIUrl(
        fillPath(VCM::MEETING_SERVICE_API_ATTENDANCES_PATCH, {{QStringLiteral(":attendanceid:"), m_attendanceId}}),
        false, false);
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", VCM::MIME_APPLICATION_MERGE_PATCH_JSON_CONTENT_TYPE.toUtf8());
    addBearerHeaders(request, true, QStringLiteral("PATCH"), body.size());
    qCDebug(qxCategory).noquote() << "setAttendanceBluetooth"
                                  << "body=" + VCM::FilterOutSecurityInfo(QString::fromLocal8Bit(body));
    logRequest("setAttendanceBluetooth", "patchRequest", request, true);

    // From here the reply is reachable through its signals alone;
    // handleBleAttendanceSuspendRequestFinished frees it by way of finishSwitch.
    QNetworkReply *reply = sendRequest(m_otherNetworkManager, request, QByteArrayLiteral("PATCH"), body);
    connect(reply, &QNetworkReply::finished, this, &clsVellCourseSession::handleBleAttendanceSuspendRequestFinished);
    connect(reply, &QNetworkReply::errorOccurred, this, &clsVellCourseSession::handleBleAttendanceSuspendRequestError);
    qCDebug(qxCategory).noquote() << "setAttendanceBluetooth"
                                  << "reply->url()=" + scrubbedUrl(reply->url())
                                  << "body=" + VCM::FilterOutSecurityInfo(QString::fromLocal8Bit(body));
}

void clsVellCourseSession::handleGeolocationSuspendRequestFinished()
{
    finishSwitch(this, sender(), LOCATION_SWITCH, &clsVellCourseSession::on_geolocationSuspendRequestComplete);
}

void clsVellCourseSession::handleGeolocationSuspendRequestError(QNetworkReply::NetworkError error)
{
    failSwitch(this, LOCATION_SWITCH, error, &clsVellCourseSession::on_geolocationSuspendRequestComplete,
               SLOT(handleShowToolbarAfterLocationErrorClosed()));
}

// Reached through the slot name given as text in handleGeolocationSuspendRequestError. Renaming
// it, or dropping it from the slots, would still compile but leave the toolbar hidden after OK.
void clsVellCourseSession::handleShowToolbarAfterLocationErrorClosed()
{
    closeSwitchError(sender(), LOCATION_SWITCH);
}

void clsVellCourseSession::handleBleAttendanceSuspendRequestFinished()
{
    finishSwitch(this, sender(), BLUETOOTH_SWITCH, &clsVellCourseSession::on_bluetoothSuspendRequestComplete);
}

// Runs ahead of handleBleAttendanceSuspendRequestFinished for the same reply, so it must leave the
// reply alone; the finished slot still has to read its error and free it.
void clsVellCourseSession::handleBleAttendanceSuspendRequestError(QNetworkReply::NetworkError error)
{
    failSwitch(this, BLUETOOTH_SWITCH, error, &clsVellCourseSession::on_bluetoothSuspendRequestComplete,
               SLOT(handleShowToolbarAfterBleAttendanceErrorClosed()));
}

// The Bluetooth counterpart, bound by name in the same way. It has its own slot so that
// closeSwitchError can check for the matching dialog class.
void clsVellCourseSession::handleShowToolbarAfterBleAttendanceErrorClosed()
{
    closeSwitchError(sender(), BLUETOOTH_SWITCH);
}

// ---- Participants of the meeting

void clsVellCourseSession::sendParticipantsRequest(QString meetingId)
{
    // The session's own meeting is asked for, whatever the caller passes.
    Q_UNUSED(meetingId);
    if (!connectionManager()) {
        qCCritical(qxCategory).noquote() << "sendParticipantsRequest"
                                         << "No connection manager";
        return;
    }
    qCDebug(qxCategory).noquote() << "sendParticipantsRequest"
                                  << "m_meetingId=" + m_meetingId;

    sendOwnSlotGet("sendParticipantsRequest", "m_getParticipantsRequest", VCM::MEETING_SERVICE_API_PARTICIPANTS_GET,
                   m_auxNetworkManager, m_getParticipantsRequest, m_getParticipantsReply,
                   &clsVellCourseSession::handleParticipantsRequestFinished,
                   &clsVellCourseSession::handleParticipantsRequestError);
}

void clsVellCourseSession::handleParticipantsRequestError(QNetworkReply::NetworkError error)
{
    qCCritical(qxCategory).noquote() << "handleParticipantsRequestError" << networkErrorName(error);
}

// Hands a non-empty participants list to the toolbar. A failed, malformed or empty answer leaves
// the toolbar as it was and plans no retry, unlike the attendance lookup and the group count.
void clsVellCourseSession::handleParticipantsRequestFinished()
{
    qCDebug(qxCategory).noquote() << "handleParticipantsRequestFinished";
    if (!m_getParticipantsReply) {
        qCCritical(qxCategory).noquote() << "m_getParticipantsReply is NULL";
        return;
    }
    qCDebug(qxCategory).noquote() << "m_getParticipantsReply->url(): " << scrubbedUrl(m_getParticipantsReply->url());

    const bool failed = m_getParticipantsReply->error() != QNetworkReply::NoError;
    const QByteArray body = m_getParticipantsReply->readAll();
    // The body is already held in its own byte array, so the reply can go before parsing, and the
    // early returns below have nothing left to clean up.
    releaseReply(m_getParticipantsReply);
    m_getParticipantsRequest.reset();

    if (body.isEmpty()) {
        qCCritical(qxCategory).noquote() << "handleParticipantsRequestFinished"
                                         << "Empty reply from participants API.";
    }
    const QJsonDocument jsonDoc = QJsonDocument::fromJson(body);
    qCDebug(qxCategory).noquote() << "participantsReplyJsonDoc=" << body.size() << "bytes";
    // An error status may still carry a body; it is no participants list.
    if (failed)
        return;

    // Also catches an empty body or broken JSON, since both give a null document.
    if (!jsonDoc.isArray()) {
        qCCritical(qxCategory).noquote() << "handleParticipantsRequestFinished"
                                         << "participantsReplyJsonDoc is not an array.";
        return;
    }
    if (jsonDoc.array().isEmpty()) {
        qCDebug(qxCategory).noquote() << "handleParticipantsRequestFinished"
                                      << "participantsReplyJsonDoc array has no entries.";
        return;
    }
    qCDebug(qxCategory).noquote() << "handleParticipantsRequestFinished"
                                  << "participantsReplyJsonDoc array has entries.";
    // The whole list is passed on, not its size, and a session without a toolbar drops it.
    if (m_toolbar)
        m_toolbar->updateParticipantCount(QJsonDocument(jsonDoc));
}

// ---- Groups present in the meeting

void clsVellCourseSession::handleRequestPresentGroupsCount()
{
    // An ended class asks for nothing more, a retry of this count included.
    if (m_initStage == INIT_END_CLASS) {
        qCDebug(qxCategory).noquote() << "handleRequestPresentGroupsCount"
                                      << "the class has ended; not asked";
        return;
    }
    if (!connectionManager()) {
        qCCritical(qxCategory).noquote() << "handleRequestPresentGroupsCount"
                                         << "No connection manager";
        return;
    }
    qCDebug(qxCategory).noquote() << "handleRequestPresentGroupsCount"
                                  << "m_meetingId=" + m_meetingId;

    sendOwnSlotGet("handleRequestPresentGroupsCount", "GroupsCountRequest",
                   VCM::MEETING_SERVICE_API_PRESENT_GROUP_COUNT_GET, m_otherNetworkManager, m_presentGroupsCountRequest,
                   m_presentGroupsCountReply, &clsVellCourseSession::handlePresentGroupsCountRequestFinished,
                   &clsVellCourseSession::handlePresentGroupsCountRequestError);
}

// Logs only; the retry is planned in handlePresentGroupsCountRequestFinished, which follows for
// the same reply. Planning it here too would arrange it twice.
void clsVellCourseSession::handlePresentGroupsCountRequestError(QNetworkReply::NetworkError error)
{
    qCCritical(qxCategory).noquote() << "Get present groups count failed:  " + networkErrorName(error);
}

void clsVellCourseSession::handlePresentGroupsCountRequestFinished()
{
    qCDebug(qxCategory).noquote() << "handlePresentGroupsCountRequestFinished";
    if (!m_presentGroupsCountReply) {
        qCDebug(qxCategory).noquote() << "m_presentGroupsCountReply is NULL";
        return;
    }
    qCDebug(qxCategory).noquote() << "m_presentGroupsCountReply->url(): "
                                  << scrubbedUrl(m_presentGroupsCountReply->url());

    // Taken before the release, like the body and the token check, since all three read from the
    // reply.
    const bool failed = m_presentGroupsCountReply->error() != QNetworkReply::NoError;
    const QByteArray body = m_presentGroupsCountReply->readAll();
    tellIfRefusedForToken(m_presentGroupsCountReply, "present-groups-count");
    // Released before the signal, so a receiver that asks again at once
    // starts from clean members.
    releaseReply(m_presentGroupsCountReply);
    m_presentGroupsCountRequest.reset();

    if (body.isEmpty()) {
        qCCritical(qxCategory).noquote() << "handlePresentGroupsCountRequestFinished"
                                         << "Empty reply from Present Groups Count";
    }
    qCDebug(qxCategory).noquote() << " rawData: " << OutsideText::forLog(VCM::FilterOutSecurityInfo(body));

    // A plain decimal number. A failed or malformed reply tells no count:
    // the last one stays, and the cloud is asked again.
    bool isNumber = false;
    // The whole body has to be a number that fits an int: "12" gives 12, while "12 groups",
    // "3000000000" and an empty body clear isNumber and give 0. A real "0" keeps isNumber true,
    // which is why the flag is tested and not the value.
    const int count = body.toInt(&isNumber, 10);
    if (failed || !isNumber) {
        qCWarning(qxCategory).noquote() << "handlePresentGroupsCountRequestFinished"
                                        << "no count; asked again in" << m_presentGroupsCountRetry.nextDelayMs()
                                        << "ms";
        // Goes back through the request method, so a class that has ended during the delay is
        // caught by the check at its top.
        m_presentGroupsCountRetry.retryLater([this] { handleRequestPresentGroupsCount(); });
        return;
    }
    // Only a usable count resets the retry, so a run of failures is treated as one run and the
    // next failure after a success starts afresh.
    m_presentGroupsCountRetry.reset();
    m_presentGroupscount = count;
    qCDebug(qxCategory).noquote() << " m_presentGroupscount: " << m_presentGroupscount;

    // Emitted for each valid reply, even when the number is the same as before. The respondent
    // count and question type are sent along as the session holds them now; this reply changes
    // neither.
    emit on_presentGroupsCountChanged(m_presentGroupscount, m_respondentCount, m_questionType);
}
