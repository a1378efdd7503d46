#include "QuorixUSB/gateway/VoteHandler.h"

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/QuorixGatewayLog.h"
#include "QuorixUSB/gateway/QuorixGatewayQuit.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "api/clsVellEndpointTable.h"
#include "api/clsVellLogScrubber.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>
#include <sys/types.h>

namespace {

bool voteHandlerSameContext(const ClickerUploadBody::Context &a, const ClickerUploadBody::Context &b)
{
    return a.sessionId == b.sessionId && a.sessionOther == b.sessionOther && a.sessionType == b.sessionType
           && a.courseId == b.courseId && a.meetingId == b.meetingId && a.activityId == b.activityId
           && a.attendanceId == b.attendanceId && a.questionId == b.questionId && a.questionType == b.questionType
           && a.quizQuestionMap == b.quizQuestionMap && a.uploadToken == b.uploadToken;
}

VoteHandlerSessionRef voteHandlerFirstSession(int sessionType, const char *sessionId, const char *sessionOther)
{
    auto session = std::make_shared<VoteHandlerSessionSnapshot>();
    session->context.sessionType = sessionType;
    session->context.sessionId = QByteArray(sessionId);
    session->context.sessionOther = QByteArray(sessionOther);
    return session;
}

} // namespace

std::atomic<int> VoteHandler::_debugLevel{0};
std::atomic<int> VoteHandler::s_liveUploaders{0};
std::atomic<int> VoteHandler::s_heldEverywhere{0};
std::atomic<int> VoteHandler::s_queuedEverywhere{0};
std::atomic<int> VoteHandler::s_lostAfterEnd{0};

namespace {

// Every uploader not yet deleted, for the quit, which ends them together.
struct VoteHandlerRegistry
{
    std::mutex lock;
    std::vector<VoteHandler *> uploaders;
    bool quitBegun = false;
    std::chrono::steady_clock::time_point quitDeadline{};
};

VoteHandlerRegistry &voteHandlerRegistry()
{
    static VoteHandlerRegistry registry;
    return registry;
}

} // namespace

VoteHandler::VoteHandler(int sessionType, const char *sessionId, const char *sessionOther, const char *serverURL,
                         const char *remoteServiceUrl, const char *accessToken,
                         ClickerMessageCallback clickerMessageCallback, const char *clientType, const char *clientTag,
                         bool flag1, bool flag2)
    : m_session(voteHandlerFirstSession(sessionType, sessionId, sessionOther))
    , m_classSession(sessionId)
    , sessionOther(sessionOther)
    , serverURL(serverURL)
    , remoteServiceUrl(remoteServiceUrl)
    , m_accessToken(std::make_shared<AccessToken>(VoteHandlerCredentials{QByteArray(accessToken), QByteArray()}))
    , m_clickerMessageCallback(clickerMessageCallback)
    , clientType(clientType)
    , clientTag(clientTag)
    , m_flag1(flag1)
    , m_flag2(flag2)
{
    initURI();
    // The gateway forgets the uploader at shutdown; it goes once its thread has.
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    s_liveUploaders.fetch_add(1);
    {
        VoteHandlerRegistry &registry = voteHandlerRegistry();
        std::lock_guard<std::mutex> lock(registry.lock);
        registry.uploaders.push_back(this);
    }
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &VoteHandler::finishBeforeQuit);
}

VoteHandler::~VoteHandler()
{
    // Normally gone only after its thread finished; a direct delete still
    // lets the thread post what it holds first, in one last round.
    {
        VoteHandlerRegistry &registry = voteHandlerRegistry();
        std::lock_guard<std::mutex> lock(registry.lock);
        registry.uploaders.erase(std::remove(registry.uploaders.begin(), registry.uploaders.end(), this),
                                 registry.uploaders.end());
    }
    if (isRunning()) {
        beginQuitting(Clock::now() + std::chrono::milliseconds(m_quitWaitMs));
        shutdown();
    }
    m_runEnd.joinAndTake(this);
    endClasses(false);
    s_heldEverywhere.fetch_sub(m_heldCount.exchange(0));
    int neverTaken = 0;
    {
        std::unique_lock<std::mutex> lock(m_queueLock);
        neverTaken = m_queueCount;
        m_queueClosed = true;
    }
    s_queuedEverywhere.fetch_sub(neverTaken);
    // Only an uploader that never ran leaves votes in its queue.
    if (neverTaken > 0)
        qCCritical(qxCategory).noquote()
            << QStringLiteral("VoteHandler: %1 clicker votes were queued but never sent").arg(neverTaken);
    s_liveUploaders.fetch_sub(1);
}

int VoteHandler::liveUploaders()
{
    return s_liveUploaders.load();
}

int VoteHandler::heldInAllUploaders()
{
    return s_heldEverywhere.load();
}

int VoteHandler::undeliveredInAllUploaders()
{
    return s_heldEverywhere.load() + s_queuedEverywhere.load();
}

void VoteHandler::keepHeldVotesIn(const QString &folder, const QString &instructor, bool allSessions)
{
    m_journalFolder = folder;
    m_journalInstructor = instructor.toUtf8();
    m_adoptAllSessions = allSessions;
    // The token it was made with, while it follows no other, is its
    // instructor's.
    if (!m_followsPublishedToken)
        m_accessToken->publish(VoteHandlerCredentials{m_accessToken->read().token, m_journalInstructor});
}

void VoteHandler::setDebugLevel(int level)
{
    _debugLevel.store(level);
}

int VoteHandler::debugLevel()
{
    return _debugLevel.load();
}

void VoteHandler::initURI()
{
    const QString server = QString::fromUtf8(serverURL);
    const QString &path = clsVellEndpointTable::CLICKER_API_SEND_VOTE_POST;
    const bool complete = server.contains(QLatin1String("localhost")) || server.contains(QLatin1String("https://"))
                          || server.contains(QLatin1String("http://"));
    m_uploadUrl = QUrl(complete ? server + path : QStringLiteral("https://") + server + path);
}

void VoteHandler::start()
{
    ownClass();
    QMutexLocker lock(&m_sessionLock);
    QThread::start(QThread::InheritPriority);
}

void VoteHandler::finishBeforeQuit()
{
    // Every uploader's slot comes here in turn; the first ends them all
    // together, under one deadline, and the others find them ending.
    VoteHandlerRegistry &registry = voteHandlerRegistry();
    std::vector<VoteHandler *> running;
    Clock::time_point deadline;
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(registry.lock);
        first = !registry.quitBegun;
        if (first) {
            int waitMs = 0;
            for (VoteHandler *uploader : registry.uploaders) {
                if (uploader->isRunning()) {
                    running.push_back(uploader);
                    waitMs = std::max(waitMs, uploader->m_quitWaitMs);
                }
            }
            registry.quitBegun = !running.empty();
            registry.quitDeadline = Clock::now() + std::chrono::milliseconds(waitMs);
        } else if (isRunning()) {
            running.push_back(this);
        }
        deadline = registry.quitDeadline;
    }
    if (first && !running.empty()) {
        // What they hold and what the station queued goes on disk before the
        // station closes: a kill during the quit loses none of it.
        for (VoteHandler *uploader : running)
            uploader->requestJournal();
        for (VoteHandler *uploader : running)
            uploader->waitForJournal(deadline);
        // The station hands nothing over after this, so the last rounds and
        // their writes see every vote there will be.
        quorixCloseStationBeforeQuit();
        for (VoteHandler *uploader : running) {
            uploader->beginQuitting(deadline);
            uploader->shutdown();
        }
    }
    const QDeadlineTimer until(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                               + std::chrono::milliseconds(QUIT_REPORT_GRACE_MS));
    for (VoteHandler *uploader : running) {
        if (!uploader->wait(until))
            qCWarning(qxCategory) << "VoteHandler: the last clicker batch was not sent before quitting";
    }
    // The quit's work is done; the slots still to come find nothing running.
    if (first) {
        std::lock_guard<std::mutex> lock(registry.lock);
        registry.quitBegun = false;
    }
}

void VoteHandler::beginQuitting(Clock::time_point deadline)
{
    if (m_quitting.load())
        return;
    m_quitDeadline = deadline;
    m_quitting.store(true);
}

void VoteHandler::requestJournal()
{
    if (m_journalFolder.isEmpty())
        return;
    {
        std::lock_guard<std::mutex> lock(m_journalAskLock);
        ++m_journalAsked;
        // A post in flight hears it in its wait, at once.
        if (m_threadObject)
            QMetaObject::invokeMethod(
                m_threadObject, [this] { answerJournalRequest(); }, Qt::QueuedConnection);
    }
    wakeQueue();
}

bool VoteHandler::journalAsked() const
{
    std::lock_guard<std::mutex> lock(m_journalAskLock);
    return m_journalDone < m_journalAsked;
}

void VoteHandler::waitForJournal(Clock::time_point deadline)
{
    std::unique_lock<std::mutex> lock(m_journalAskLock);
    m_journalAnswered.wait_until(lock, deadline, [this] { return m_journalDone >= m_journalAsked || !isRunning(); });
}

void VoteHandler::answerJournalRequest()
{
    quint64 asked = 0;
    {
        std::lock_guard<std::mutex> lock(m_journalAskLock);
        asked = m_journalAsked;
        if (m_journalDone >= asked)
            return;
    }
    if (m_journal && !m_journalKept) {
        VoteHandlerEventList taken;
        if (collect(taken, std::chrono::milliseconds(0)))
            holdCollected(taken);
        m_journal->write(m_held);
    }
    std::lock_guard<std::mutex> lock(m_journalAskLock);
    m_journalDone = asked;
    m_journalAnswered.notify_all();
}

void VoteHandler::shutdown()
{
    // The stop is recorded before the wake, so a thread that wakes always
    // sees it and never waits out another interval.
    {
        QMutexLocker lock(&m_sessionLock);
        m_stopRequests.fetch_add(1);
    }
    wakeQueue();
}

void VoteHandler::setWaitInterval(double seconds)
{
    m_minInterval = m_interval = m_maxInterval = seconds;
}

void VoteHandler::followAccessToken(std::shared_ptr<AccessToken> source)
{
    if (!source)
        return;
    m_accessToken = std::move(source);
    m_followsPublishedToken = true;
}

bool VoteHandler::accessTokenRenewed() const
{
    return m_credentialsRefused && m_accessToken->generation() != m_refusedTokenGeneration;
}

VoteHandler::TokenOwner VoteHandler::ownerOf(const VoteHandlerCredentials &credentials) const
{
    if (credentials.token.isEmpty())
        return TokenOwner::Nobody;
    if (credentials.instructor == m_journalInstructor)
        return TokenOwner::Ours;
    return credentials.instructor.isEmpty() ? TokenOwner::NotKnown : TokenOwner::Other;
}

bool VoteHandler::heldMayBeTried() const
{
    if (m_awaitingAttendance && (m_sessionChanges.load() != m_sessionChangesSeen || stopRequested()))
        return true;
    if (m_waitingForOurToken)
        return m_accessToken->generation() != m_waitedTokenGeneration || (stopRequested() && !m_waitedWhileStopped);
    // The class end gives what the cloud refuses one try at once.
    const bool stopNotSeen = stopRequested() && m_stopSeenAt == Clock::time_point{};
    return Clock::now() >= m_nextTry || accessTokenRenewed() || (m_newHeld && !m_cloudAway) || stopNotSeen;
}

void VoteHandler::setRetryDelays(int firstMs, int maxMs)
{
    m_retryDelayFirstMs = m_retryDelayMs = firstMs;
    m_retryDelayMaxMs = maxMs;
}

void VoteHandler::run()
{
    // Network objects live in this thread; their signals are handled here
    // too, so an upload never waits for the application's thread.
    m_manager = std::make_unique<BoundedNetworkAccessManager>();
    m_waitLoop = std::make_unique<QEventLoop>();
    m_requestTimer = std::make_unique<QTimer>();
    m_requestTimer->setSingleShot(true);
    connect(m_manager.get(), &QNetworkAccessManager::finished, this, &VoteHandler::requestFinished,
            Qt::DirectConnection);
    connect(m_manager.get(), &QNetworkAccessManager::sslErrors, this, &VoteHandler::ignoreSslError,
            Qt::DirectConnection);
    connect(m_requestTimer.get(), &QTimer::timeout, this, &VoteHandler::timeouted, Qt::DirectConnection);
    {
        std::lock_guard<std::mutex> lock(m_journalAskLock);
        m_threadObject = m_requestTimer.get();
    }
    adoptJournal();

    for (;;) {
        // Ends only on an empty collection after a stop request with nothing
        // held, so what arrived while the last batch was posted still goes
        // out; the queue closes with that last look.
        VoteHandlerEventList taken;
        bool collected = collect(taken, collectWait());
        if (!collected && m_held.empty() && stopRequested() && !journalAsked()) {
            collected = collectAndClose(taken, true);
            if (!collected && endClasses(true))
                break;
        }
        if (collected) {
            holdCollected(taken);
            dropOldestBeyondLimit();
            if (m_journal && m_journal->written())
                journalHeld();
        }
        answerJournalRequest();
        // The quit's round: what it holds is on disk before it posts.
        if (m_quitting.load() && !m_quitJournaled) {
            m_quitJournaled = true;
            journalHeld();
        }
        // Stopped, and another instructor signed in: what waits for this
        // uploader's instructor's token goes to the file at once, not after
        // the back-off.
        if (stopRequested() && !m_quitting.load() && holdsForAnotherInstructor() && handOverToFile())
            break;
        passOnClasses();
        takeHandedOver();
        journalTakenAnswers();
        const bool waitingForClass = waitsForClassHolders();
        if (waitingForClass && !m_waitingForClass && !m_held.empty())
            qCInfo(qxCategory).noquote()
                << QStringLiteral(
                       "VoteHandler: %1 clicker votes wait while another uploader holds votes of their class")
                       .arg(recountHeld());
        m_waitingForClass = waitingForClass;
        // Quitting while another still holds votes of its class: all of it
        // stays on disk for the next run, which sends them in one place.
        if (m_waitingForClass && m_quitting.load() && !m_held.empty()) {
            reportHeldLost();
            break;
        }
        if (!m_held.empty() && !m_waitingForClass && (m_quitting.load() || heldMayBeTried())) {
            sendHeld();
            journalTakenAnswers();
            // Handed over: the file is its instructor's now, nothing more
            // joins it. Quit: what was not delivered is on disk, all of it.
            if (m_handedOver || m_lastRoundEnded)
                break;
            journalHeld();
        }
    }

    {
        std::lock_guard<std::mutex> lock(m_journalAskLock);
        m_threadObject = nullptr;
        m_journalDone = m_journalAsked; // nothing more to wait for
        m_journalAnswered.notify_all();
    }
    endClasses(false);
    m_journal.reset();
    m_requestTimer.reset();
    m_waitLoop.reset();
    m_manager.reset();
    m_runEnd.publishWhenFinished(this);
}

std::chrono::milliseconds VoteHandler::collectWait() const
{
    using std::chrono::milliseconds;
    const milliseconds interval(std::llround(m_interval * 1000.0));
    if (journalAsked())
        return milliseconds(0);
    if (m_held.empty())
        return stopRequested() ? milliseconds(0) : interval;
    // Held events wait for their next try, also after a stop; the station's
    // queue is still emptied every interval meanwhile.
    if (m_quitting.load())
        return milliseconds(0);
    if (m_waitingForOurToken || m_waitingForClass)
        return interval;
    // Votes held during the last round go without waiting.
    if (m_newHeld && !m_cloudAway)
        return milliseconds(0);
    const auto untilTry = std::chrono::duration_cast<milliseconds>(m_nextTry - Clock::now());
    return std::clamp(untilTry, milliseconds(0), interval);
}

void VoteHandler::adaptInterval(int takenCount)
{
    const double ratio = double(takenCount) / double(m_wakeThreshold);
    const double factor = std::clamp(ratio, 0.9, 5.0);
    if (ratio > 1.05)
        m_interval = std::min(m_maxInterval, factor * m_interval);
    else if (ratio < 0.95)
        m_interval = std::max(m_minInterval, factor * m_interval);
}

void VoteHandler::journalWhileWaiting()
{
    if (!m_journal || m_journalKept || Clock::now() - m_attemptStartedAt < std::chrono::milliseconds(m_journalAfterMs))
        return;
    // Taken without waiting: the batches in flight stay where they are in
    // the held list, later collections join behind them.
    VoteHandlerEventList taken;
    const bool collected = collect(taken, std::chrono::milliseconds(0));
    if (collected)
        holdCollected(taken);
    if (collected || !m_attemptJournaled) {
        m_journal->write(m_held);
        m_attemptJournaled = true;
    }
}

void VoteHandler::journalNow()
{
    m_attemptStartedAt = Clock::now() - std::chrono::milliseconds(m_journalAfterMs);
    journalWhileWaiting();
}

void VoteHandler::hold(VoteHandlerEventList &taken, const ClickerUploadBody::Context &context, bool remoteEvents)
{
    // Collections made while a batch waits merge when nothing about them
    // differs, so a backlog still travels in full batches; never with votes
    // the cloud refused, which wait for their own back-off while what came
    // after them goes at the next round.
    if (!m_held.empty() && !m_held.back().refusedAlone && m_held.back().refusedSinceMs == 0
        && m_held.back().remoteEvents == remoteEvents && voteHandlerSameContext(m_held.back().context, context))
        m_held.back().events.splice(m_held.back().events.end(), taken);
    else
        m_held.push_back(VoteHandlerHeldEvents{context, remoteEvents, std::move(taken)});
    m_newHeld = true;
    recountHeld();
}

int VoteHandler::recountHeld()
{
    size_t count = 0;
    for (const VoteHandlerHeldEvents &held : m_held)
        count += held.events.size();
    s_heldEverywhere.fetch_add(int(count) - m_heldCount.exchange(int(count)));
    return int(count);
}

void VoteHandler::adoptJournal()
{
    if (m_journalFolder.isEmpty())
        return;
    m_journal = std::make_unique<VoteHandlerJournal>(
        m_journalFolder, VoteHandlerJournal::Addresses{serverURL, remoteServiceUrl, m_journalInstructor});
    m_journal->setFirstRefusalDelay(m_retryDelayFirstMs);
    std::list<VoteHandlerHeldEvents> adopted = m_journal->adopt(m_adoptAllSessions ? QByteArray() : m_classSession);
    if (adopted.empty()) {
        learnTakenFromFiles();
        m_journal->write(m_held); // the files of no vote it took up go
        adoptionTold();
        return;
    }
    m_held.splice(m_held.begin(), adopted);
    m_adoptedHeld = true;
    takeClassAnswers();
    learnTakenFromFiles();
    qCInfo(qxCategory).noquote()
        << QStringLiteral("VoteHandler: %1 clicker votes held before are sent again").arg(recountHeld());
    dropOldestBeyondLimit();
    m_journal->write(m_held);
    m_nextTry = Clock::now();
    // The owners of what it took up wait for it from now on.
    passOnClasses();
    adoptionTold();
}

void VoteHandler::journalRoundStep()
{
    // Taken and what others' files hold older answers of: one write says so.
    journalTakenAnswers();
    if (m_journal && m_journal->written())
        journalHeld();
}

void VoteHandler::journalHeld()
{
    if (!m_journal || m_journalKept || (m_held.empty() && !m_journal->written()))
        return;
    m_journal->write(m_held);
}

void VoteHandler::dropOldestBeyondLimit()
{
    int excess = recountHeld() - m_maxHeldEvents;
    if (excess <= 0)
        return;
    const int dropped = excess;
    while (excess > 0 && !m_held.empty()) {
        VoteHandlerEventList &oldest = m_held.front().events;
        const int count = std::min(excess, int(oldest.size()));
        oldest.erase(oldest.begin(), std::next(oldest.begin(), count));
        int &refusedAhead = m_held.front().refusedAloneAhead;
        refusedAhead = std::max(refusedAhead - count, 0);
        excess -= count;
        if (oldest.empty())
            m_held.pop_front();
    }
    recountHeld();
    const QString text = QStringLiteral("VoteHandler: %1 clicker votes dropped, more than %2 held while the cloud "
                                        "could not be reached")
                             .arg(dropped)
                             .arg(m_maxHeldEvents);
    qCWarning(qxCategory).noquote() << text;
    logMessage(text.toUtf8().constData());
}

void VoteHandler::backOff()
{
    m_cloudAway = true;
    m_nextTry = Clock::now() + std::chrono::milliseconds(m_retryDelayMs);
    qCWarning(qxCategory).noquote() << QStringLiteral("VoteHandler: %1 clicker votes held, next try in %2 ms")
                                           .arg(recountHeld())
                                           .arg(m_retryDelayMs);
    m_retryDelayMs = std::min(m_retryDelayMs * 2, m_retryDelayMaxMs);
}

// The attendance belongs to the meeting, not to the moment a vote was taken:
// a vote cast before the class learnt it goes with it.
QByteArray VoteHandler::learntAttendance(const ClickerUploadBody::Context &context,
                                         const VoteHandlerSessionSnapshot &session)
{
    if (!context.attendanceId.isEmpty() || context.meetingId.isEmpty())
        return QByteArray();
    return session.context.meetingId == context.meetingId ? session.context.attendanceId : QByteArray();
}

QByteArray VoteHandler::learntAttendance(const ClickerUploadBody::Context &context) const
{
    return learntAttendance(context, *currentSession());
}

void VoteHandler::takeLearntAttendance(VoteHandlerHeldEvents &held, const VoteHandlerSessionSnapshot &session)
{
    const QByteArray attendance = learntAttendance(held.context, session);
    if (!attendance.isEmpty())
        held.context.attendanceId = attendance;
}

VoteHandler::Clock::time_point VoteHandler::attendanceWaitEnd(const ClickerUploadBody::Context &context,
                                                              const VoteHandlerSessionSnapshot &session) const
{
    if (!context.attendanceId.isEmpty() || context.meetingId.isEmpty() || stopRequested())
        return {};
    if (session.context.meetingId != context.meetingId || !session.context.attendanceId.isEmpty()
        || session.attendanceAskedAt == Clock::time_point{})
        return {};
    const Clock::time_point end = session.attendanceAskedAt + std::chrono::milliseconds(m_attendanceWaitMs);
    return Clock::now() < end ? end : Clock::time_point{};
}

void VoteHandler::sendHeld()
{
    // Only a round begun after the quit is the last one: a round that fails
    // while the quit comes in is followed by the quit's own round at once.
    const bool lastRound = m_quitting.load();
    // Read before the session is: a change after it brings the next round.
    m_sessionChangesSeen = m_sessionChanges.load();
    m_awaitingAttendance = false;
    // Votes held from now on bring the next round, unless this one fails.
    m_newHeld = false;
    m_cloudAway = false;
    // One look at the session for the whole round: a batch that took no
    // attendance from it waits by the same look, never by a later one that
    // knows the attendance the batch did not take.
    const VoteHandlerSessionRef session = currentSession();
    for (VoteHandlerHeldEvents &held : m_held)
        takeLearntAttendance(held, *session);
    // The class ended: what the cloud refuses gets one try at once, then
    // its back-off until REFUSED_KEPT_AFTER_STOP_MS, then it is set aside.
    const bool stopped = stopRequested();
    if (stopped && m_stopSeenAt == Clock::time_point{}) {
        m_stopSeenAt = Clock::now();
        for (VoteHandlerHeldEvents &held : m_held) {
            if (held.refusedAlone || held.refusedSinceMs != 0)
                held.notBefore = Clock::time_point{};
        }
    }
    // Until when a refused batch is still tried after its class ended; unset
    // while its class has not (or runs again).
    const auto keptUntil = [&](const VoteHandlerHeldEvents &batch) {
        const Clock::time_point ended = stopped ? classEndSeen(batch) : Clock::time_point{};
        return ended == Clock::time_point{} ? ended : ended + std::chrono::milliseconds(m_refusedKeptAfterStopMs);
    };
    const auto pastItsClass = [&](const VoteHandlerHeldEvents &batch) {
        if (lastRound || !(batch.refusedAlone || batch.refusedSinceMs != 0))
            return false;
        const Clock::time_point until = keptUntil(batch);
        return until != Clock::time_point{} && Clock::now() >= until;
    };
    // Whether the round goes on after `outcome`.
    const auto goesOn = [&](UploadOutcome outcome) {
        if (outcome == UploadOutcome::NotOurToken) {
            waitForOurToken(lastRound);
            return false;
        }
        m_waitingForOurToken = false;
        if (outcome == UploadOutcome::CredentialsRefused) {
            m_credentialsRefused = true;
            m_refusedTokenGeneration = m_sentTokenGeneration;
            reportUploadCredentials(m_httpStatus);
        }
        if (outcome == UploadOutcome::Failed || outcome == UploadOutcome::CredentialsRefused) {
            if (lastRound)
                reportHeldLost();
            else if (!m_quitting.load())
                backOff();
            return false;
        }
        // The cloud answered: the next outage starts from the first delay.
        m_retryDelayMs = m_retryDelayFirstMs;
        if (m_credentialsRefused) {
            m_credentialsRefused = false;
            reportUploadCredentials(0);
        }
        return true;
    };
    // Nothing is built or posted while the token is not this uploader's
    // instructor's.
    const auto notOurs = [&](const VoteHandlerHeldEvents &held) {
        return held.remoteEvents && ownerOf(m_accessToken->read()) != TokenOwner::Ours;
    };
    Clock::time_point attendanceWait{};
    auto held = m_held.begin();
    while (held != m_held.end()) {
        if (pastItsClass(*held)) {
            setAsideRefused(*held);
            held = m_held.erase(held);
            recountHeld();
            journalHeld();
            continue;
        }
        if (held->refusedAlone) {
            // Kept aside: nothing waits behind them.
            if (!lastRound && Clock::now() < held->notBefore) {
                ++held;
                continue;
            }
            const UploadOutcome outcome = notOurs(*held) ? UploadOutcome::NotOurToken : deliverRefusedAlone(*held);
            if (!goesOn(outcome))
                return;
            if (held->events.empty()) {
                held = m_held.erase(held);
            } else {
                backOffRefused(*held);
                ++held;
            }
            recountHeld();
            journalRoundStep();
            continue;
        }
        const Clock::time_point waitEnd = lastRound ? Clock::time_point{} : attendanceWaitEnd(held->context, *session);
        attendanceWait = std::max(attendanceWait, waitEnd);
        // Waiting for its attendance, or refused whole and waiting for its
        // own next try: nothing waits behind it.
        if (waitEnd != Clock::time_point{} || (!lastRound && Clock::now() < held->notBefore)) {
            ++held;
            continue;
        }
        // Refused, or taken up from a file, a vote may be older than an
        // answer of its remote that went past it.
        if ((held->refusedSinceMs != 0 || m_adoptedHeld) && retireSuperseded(*held)) {
            held = m_held.erase(held);
            recountHeld();
            continue;
        }
        const int count = int(std::min<size_t>(held->events.size(), size_t(m_batchLimit)));
        VoteHandlerEventList refusedAlone;
        VoteHandlerEventList notCarried;
        const UploadOutcome outcome =
            notOurs(*held) ? UploadOutcome::NotOurToken : deliverFront(*held, count, refusedAlone, &notCarried);
        keepRefusedAlone(held, refusedAlone, *held);
        // What joined the batch while the round went, or lay past what it
        // posted, was not refused: it goes on as a batch of its own.
        if (!notCarried.empty())
            m_held.insert(std::next(held),
                          VoteHandlerHeldEvents{held->context, held->remoteEvents, std::move(notCarried)});
        if (!goesOn(outcome))
            return;
        if (outcome == UploadOutcome::RefusedWhole && !holdRefusedWhole(*held)) {
            held = joinRefusedWhole(held);
        } else if (outcome == UploadOutcome::RefusedWhole || held->events.empty()) {
            held = m_held.erase(held);
        } else {
            held->refusalDelayMs = 0;
        }
        recountHeld();
        journalRoundStep();
    }
    if (m_held.empty())
        return;
    if (lastRound) {
        reportHeldLost();
        return;
    }
    // Only batches refused, kept aside or waiting for their attendance are
    // left: the round comes back for the first of them, when the session
    // changes (the attendance came, or the ask ended without it), or for
    // new votes, which wait for none of them.
    m_nextTry = Clock::now() + std::chrono::milliseconds(m_retryDelayMaxMs);
    for (const VoteHandlerHeldEvents &batch : m_held) {
        if (batch.notBefore != Clock::time_point{})
            m_nextTry = std::min(m_nextTry, batch.notBefore);
        const Clock::time_point until = keptUntil(batch);
        if (until != Clock::time_point{} && (batch.refusedAlone || batch.refusedSinceMs != 0))
            m_nextTry = std::min(m_nextTry, until);
    }
    if (attendanceWait != Clock::time_point{}) {
        m_awaitingAttendance = true;
        m_nextTry = std::min(m_nextTry, attendanceWait);
    }
}

bool VoteHandler::sameBatch(const VoteHandlerHeldEvents &a, const VoteHandlerHeldEvents &b)
{
    return a.remoteEvents == b.remoteEvents && voteHandlerSameContext(a.context, b.context);
}

void VoteHandler::waitForOurToken(bool lastRound)
{
    const auto [credentials, generation] = m_accessToken->readWithGeneration();
    const TokenOwner owner = ownerOf(credentials);
    if (owner == TokenOwner::Ours) {
        // Published since it was read: tried at once.
        m_waitingForOurToken = false;
        m_nextTry = Clock::now();
        return;
    }
    if (lastRound) {
        reportHeldLost();
        return;
    }
    const bool stopped = stopRequested();
    if (owner == TokenOwner::Other && stopped && handOverToFile())
        return;
    if (!m_waitingForOurToken || generation != m_waitedTokenGeneration) {
        // Its instructor is signed in and the application has not handed
        // their token on: it asks for it.
        if (owner == TokenOwner::Nobody && !m_journalInstructor.isEmpty()
            && credentials.instructor == m_journalInstructor)
            reportUploadCredentials(API_UPLOAD_TOKEN_WANTED);
        qCWarning(qxCategory).noquote()
            << (owner == TokenOwner::Other
                    ? QStringLiteral(
                        "VoteHandler: another instructor is signed in; %1 clicker votes wait for their own")
                    : QStringLiteral("VoteHandler: %1 clicker votes wait until their instructor is signed in"))
                   .arg(recountHeld());
    }
    m_waitingForOurToken = true;
    m_waitedTokenGeneration = generation;
    m_waitedWhileStopped = stopped;
}

bool VoteHandler::holdsForAnotherInstructor() const
{
    return std::any_of(m_held.begin(), m_held.end(),
                       [](const VoteHandlerHeldEvents &held) { return held.remoteEvents; })
           && ownerOf(m_accessToken->read()) == TokenOwner::Other;
}

bool VoteHandler::handOverToFile()
{
    if (!m_journal || !m_journal->enabled())
        return false;
    // Nothing joins the file after this write: the queue closes with it.
    VoteHandlerEventList taken;
    if (collectAndClose(taken, false))
        holdCollected(taken);
    // Only once all of it is on disk: what the file lacks stays here.
    if (!m_journal->write(m_held))
        return false;
    const int count = recountHeld();
    m_journalKept = true;
    m_handedOver = true;
    m_held.clear();
    recountHeld();
    qCInfo(qxCategory).noquote()
        << QStringLiteral("VoteHandler: another instructor signed in; %1 clicker votes kept for their own "
                          "instructor's next sign-in")
               .arg(count);
    return true;
}

void VoteHandler::reportHeldLost()
{
    // The gateway closed the station before this round; what it queued
    // before joins what is held and the queue closes, so one write keeps
    // every vote not delivered, the journal's among them, and no later
    // write of this uploader replaces it.
    VoteHandlerEventList taken;
    if (collectAndClose(taken, false)) {
        holdCollected(taken);
        dropOldestBeyondLimit();
    }
    takeClassAnswers();
    journalTakenAnswers();
    m_lastRoundEnded = true;
    QString text = QStringLiteral("VoteHandler: %1 clicker votes not delivered before quitting").arg(recountHeld());
    if (m_journal) {
        const bool all = m_journal->write(m_held);
        if (m_journal->written()) {
            m_journalKept = true;
            text += all ? QStringLiteral("; kept for the next sign-in")
                        : QStringLiteral("; the file could not be written, only what it held before is kept for the "
                                         "next sign-in");
        }
    }
    qCCritical(qxCategory).noquote() << text;
    logMessage(text.toUtf8().constData());
}
