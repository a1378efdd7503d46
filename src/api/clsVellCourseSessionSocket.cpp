// The session web socket of a class session: opening and reopening, the
// connection's follow-up requests, the heartbeat and the binary session
// messages handed to the toolbar.
#include "api/clsVellCourseSession.h"

#include "api/clsPollingQuestionThread.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellSocketJsonParser.h"
#include "api/globalLogText.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QRegularExpression>

#include <atomic>

using VCM = clsVellConnectionManager;

namespace {

// Pings are numbered across every class session of the process, so a reopened
// class or the next one never repeats a payload the cloud has already seen.
std::atomic<quint32> g_pingSequence{0};

// A round trip above this is reported.
constexpr quint64 PONG_WARNING_THRESHOLD_MS = 800;

qint64 secsSinceEpoch()
{
    return QDateTime::currentSecsSinceEpoch();
}

// The web-socket library tells a handshake the server answered with a status
// other than 101 only in its error text, as "...http status code: 401 (...)";
// a refused TCP connection gives the same error code without it.
bool isHandshakeRefusedForCredentials(QAbstractSocket::SocketError error, const QString &errorText)
{
    static const QRegularExpression answered(QStringLiteral("status code: (401|403)\\b"));
    return error == QAbstractSocket::ConnectionRefusedError && answered.match(errorText).hasMatch();
}

} // namespace

// ---- Opening (also the reopening)

void clsVellCourseSession::handleContinueStartSession()
{
    qCDebug(qxCategory).noquote() << "handleContinueStartSession";
    qCDebug(qxCategory).noquote() << "handleContinueStartSession"
                                  << "current state" << m_sessionState.load() << "course id" << m_courseId;

    // Signed without token: the signature form with the web-socket headers.
    QNetworkRequest request(VCM::VellAPIWSSUrl(fillPath(VCM::ACTIVITY_FACILITATOR_SESSION_JOIN_WSGET)));
    addSignedHeaders(request, QStringLiteral("GET"), 0, QString(), false);
    qCDebug(qxCategory).noquote() << "handleContinueStartSession"
                                  << "open:" << scrubbedUrl(request.url());

    // Certificate errors are not ignored: the handshake fails on them.
    m_sessionState.store(0);
    m_webSocket.open(request);
    m_socketOpenTimer.start();
    qCDebug(qxCategory).noquote() << "handleContinueStartSession"
                                  << " websocket's state=" << m_webSocket.state();

    // Normally still connecting; onHandleSocketConnected does this then.
    if (m_sessionState.load() == 0 && m_webSocket.isValid()) {
        m_socketOpenTimer.stop();
        m_sessionState.store(1);
        m_socketErrorCount = 0;
        QPointer<clsVellCourseSession> self(this);
        emit on_sessionStartStop(1);
        if (!self)
            return;
    }

    // The question workers' thread lives as long as the class session.
    if (m_pollingThread) {
        qCWarning(qxCategory).noquote() << "handleContinueStartSession"
                                        << "reconnect, keeping polling thread object and connections";
    } else {
        m_pollingThread = new clsPollingQuestionThread(this);
        m_pollingThread->setLateCreationEndGiveUpMs(m_lateCreationWaitMs);
        m_pollingThread->setLateCreationEndRetryDelays(m_classEndRetryFirstMs, m_classEndRetryMaxMs);
        connect(m_pollingThread, &clsPollingQuestionThread::on_taskCompleted, this,
                &clsVellCourseSession::handleCompletedPollingWorker);
        connect(m_pollingThread, &clsPollingQuestionThread::on_taskStatus, this,
                &clsVellCourseSession::handlePollingWorkerStatus);
        connect(m_pollingThread, &clsPollingQuestionThread::on_questionCreated, this,
                &clsVellCourseSession::handleQuestionCreated);
        connect(this, &clsVellCourseSession::on_gotClassSessionId, m_pollingThread,
                &clsPollingQuestionThread::handleClassSessionIdReceived);
        connect(m_pollingThread, &clsPollingQuestionThread::on_quizStarted, this,
                &clsVellCourseSession::handleQuizStarted);
        connect(m_pollingThread, &clsPollingQuestionThread::on_pollActivityMade, this,
                &clsVellCourseSession::handlePollActivityMade);
        connect(m_pollingThread, &clsPollingQuestionThread::on_refusedForToken, this,
                &clsVellCourseSession::handleLateRequestRefusedForToken);
    }

    const int state = m_sessionState.load();
    if (state == 1)
        qCInfo(qxCategory).noquote() << "Course session started:" << state;
    else
        qCWarning(qxCategory).noquote() << "Course session not yet started:" << state;

    if (m_toolbar)
        m_toolbar->showAndRaise();
}

void clsVellCourseSession::attemptReopenSocket()
{
    qCDebug(qxCategory).noquote() << "attemptReopenSocket";
    qCDebug(qxCategory).noquote() << ".flush";
    // Same meeting, class session id, stage and polling thread: only the socket step again.
    QTimer::singleShot(0, this, &clsVellCourseSession::handleContinueStartSession);
}

// ---- Socket signals

void clsVellCourseSession::onHandleSocketConnected()
{
    qCDebug(qxCategory).noquote() << "onHandleSocketConnected"
                                  << "socket connected";
    m_socketOpenTimer.stop();
    if (!m_webSocket.isValid() || m_sessionState.load() >= 1)
        return;
    // A socket that opens after End Class was taken starts nothing: the
    // class stays ending, and what it left is not offered again.
    if (m_initStage == INIT_END_CLASS) {
        qCWarning(qxCategory).noquote() << "onHandleSocketConnected"
                                        << "the class is ending; the session is not started";
        return;
    }
    qCDebug(qxCategory).noquote() << "Indicating session is started";
    m_sessionState.store(1);
    m_socketErrorCount = 0;
    m_socketRefusedByTheCloud = false;
    m_initStage = INIT_COMPLETED;
    QPointer<clsVellCourseSession> self(this);
    emit on_sessionStartStop(1);
    if (!self)
        return;

    if (m_isEventCourse) {
        emit on_classSessionStarted(m_classSessionId);
        if (!self)
            return;
        sendParticipantsRequest(m_meetingId);
    } else if (m_courseAttendanceEnabled) {
        if (!m_attendanceId.isEmpty())
            sendAttendanceRosterRequest();
        else
            handleRequestAttendanceId();
    } else {
        emit on_classSessionStarted(m_classSessionId);
    }
}

void clsVellCourseSession::onHandleSocketDisconnected()
{
    qCDebug(qxCategory).noquote() << "onHandleSocketDisconnected"
                                  << "socket disconnected, state=" << m_sessionState.load()
                                  << "error count:" << m_socketErrorCount;
    m_socketOpenTimer.stop();
    m_pongDeadlineTimer.stop();
    m_sessionState.store(0);
    QPointer<clsVellCourseSession> self(this);
    emit on_sessionStartStop(0);
    if (!self)
        return;
    if (m_toolbar)
        m_toolbar->setNetworkErrorDuringPolling();
}

void clsVellCourseSession::handleSocketAboutToClose()
{
    qCDebug(qxCategory).noquote() << "handleSocketAboutToClose";
}

void clsVellCourseSession::handleSocketStateChanged(QAbstractSocket::SocketState state)
{
    qCDebug(qxCategory).noquote() << "handleSocketStateChanged"
                                  << "state=" << state;
}

void clsVellCourseSession::onHandleSocketError(QAbstractSocket::SocketError error)
{
    handleSocketErrorCommon("onHandleSocketError", error);
}

void clsVellCourseSession::onHandleSocketErrorOccurred(QAbstractSocket::SocketError error)
{
    handleSocketErrorCommon("onHandleSocketErrorOccurred", error);
}

void clsVellCourseSession::handleSocketErrorCommon(const char *slotName, QAbstractSocket::SocketError error)
{
    qCCritical(qxCategory).noquote() << slotName << "socket error:" << error << "previous count:" << m_socketErrorCount;
    ++m_socketErrorCount;
    m_socketRefusedByTheCloud = isHandshakeRefusedForCredentials(error, m_webSocket.errorString());
    emit on_socketDisconnectError();
}

void clsVellCourseSession::handleSocketOpenTimedout()
{
    // Connected, or already failed: nothing is pending.
    if (m_webSocket.isValid() || m_webSocket.state() == QAbstractSocket::UnconnectedState)
        return;
    qCCritical(qxCategory).noquote() << "handleSocketOpenTimedout"
                                     << "socket handshake timed out after" << m_socketOpenTimer.interval() << "ms";
    // Reported like any socket error, then the disconnection follows.
    QPointer<clsVellCourseSession> self(this);
    handleSocketErrorCommon("handleSocketOpenTimedout", QAbstractSocket::SocketTimeoutError);
    if (!self)
        return;
    m_webSocket.abort();
}

void clsVellCourseSession::onHandleSocketSSLErrors(const QList<QSslError> &errors)
{
    qCCritical(qxCategory).noquote() << "Socket SSL error count:" << errors.size();
    ++m_socketErrorCount;
    m_sessionState.store(-1);
    emit on_sessionStartStop(-1);
}

// ---- Binary session messages

void clsVellCourseSession::onHandleBinaryMessageReceived(QByteArray message)
{
    qCDebug(qxCategory).noquote() << "hbmr:" << loggedOutsideText(message)
                                  << QString::asprintf(" (%d bytes)", int(message.size()));
    // Anything received proves the socket works, even a frame refused below.
    if (m_socketErrorCount > 0) {
        qCWarning(qxCategory).noquote() << "onHandleBinaryMessageReceived"
                                        << "clearing socket error count" << m_socketErrorCount;
        m_socketErrorCount = 0;
    }
    // The parser logs why it refuses a frame.
    clsVellSocketJsonParser parser;
    if (parser.parse(message) && !parser.resources().isEmpty() && m_toolbar)
        m_toolbar->addWebSocketBinaryMessageIntoQueue(message);
}

// ---- Heartbeat

void clsVellCourseSession::handleHeartbeat()
{
    if (!m_webSocket.isValid()) {
        qCCritical(qxCategory).noquote() << "handleHeartbeat"
                                         << "invalid session socket";
        m_heartbeatTimer.stop();
        m_pongDeadlineTimer.stop();
        return;
    }
    const quint32 sequence = ++g_pingSequence;
    const qint64 previousPings = m_pingCount++;
    if (m_pongsSinceLastPing == 0 && previousPings > 0)
        qCWarning(qxCategory).noquote() << "handleHeartbeat"
                                        << "blind ping (no previous response)";
    m_pongsSinceLastPing = 0;
    qCDebug(qxCategory).noquote() << "handleHeartbeat"
                                  << "ping" << sequence << " currentSecsSinceEpoch()=" << secsSinceEpoch();
    m_webSocket.ping(QString::asprintf("#%u", sequence).toLatin1());
    // Measured from the oldest ping still unanswered.
    if (!m_pongDeadlineTimer.isActive())
        m_pongDeadlineTimer.start();
}

void clsVellCourseSession::handlePongDeadlinePassed()
{
    if (!m_webSocket.isValid())
        return;
    qCCritical(qxCategory).noquote() << "handlePongDeadlinePassed"
                                     << "no pong for" << m_pongDeadlineTimer.interval()
                                     << "ms; the session socket is lost";
    QPointer<clsVellCourseSession> self(this);
    handleSocketErrorCommon("handlePongDeadlinePassed", QAbstractSocket::SocketTimeoutError);
    if (!self)
        return;
    m_webSocket.abort();
}

void clsVellCourseSession::handleSocketPingResponse(quint64 elapsedTime, const QByteArray &payload)
{
    ++m_pongCount;
    ++m_pongsSinceLastPing;
    m_pongDeadlineTimer.stop();
    qCDebug(qxCategory).noquote() << "handleSocketPingResponse"
                                  << "ping response " << elapsedTime << VCM::FilterOutSecurityInfo(payload)
                                  << m_pongCount << " currentSecsSinceEpoch()=" << secsSinceEpoch();
    // Only reported: a pong that comes, however slow, keeps the socket.
    if (elapsedTime > PONG_WARNING_THRESHOLD_MS)
        qCCritical(qxCategory).noquote() << "handleSocketPingResponse"
                                         << "socket ping response exceeds" << PONG_WARNING_THRESHOLD_MS << ":"
                                         << elapsedTime;
}

void clsVellCourseSession::handleRestartHeartbeatTimer()
{
    if (m_heartbeatTimer.isActive()) {
        qCDebug(qxCategory).noquote() << "handleRestartHeartbeatTimer"
                                      << "restart";
        m_heartbeatTimer.stop();
        m_heartbeatTimer.start();
        // A ping sent before the sleep is no measure of the socket now.
        m_pongDeadlineTimer.stop();
    } else {
        qCDebug(qxCategory).noquote() << "handleRestartHeartbeatTimer"
                                      << "inactive";
    }
}
