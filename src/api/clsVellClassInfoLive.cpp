// The live channel's thread: launch, connection loop, stop, forced reconnects
// and the health check after system wake; the live channel's shared state.
#include "api/clsVellClassInfo.h"

#include "api/clsBearerTokenTakes.h"
#include "api/clsEventLoop.h"
#include "api/clsVellClassInfoLiveState.h"
#include "api/globalLogText.h"
#include "api/pusher/pusher_client.h"
#include "api/IToolbarEventSink.h"
#include "api/clsToolbarSinkGate.h"
#include "api/clsVellConnectionManager.h"
#include "util/IMainWindow.h"
#include "util/postGatedCall.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <boost/asio/io_context.hpp>
#include <boost/asio/post.hpp>

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <algorithm>
#include <vector>

// ---- Shared state of the one live channel

namespace ClassInfoLive {

std::mutex &stateMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string globalPusherKey;
std::string globalPusherCluster;
QString globalSocketId;
QString globalCourseId;
QString globalUserId;
QString globalMeetingId;

const std::string COURSE_CHANNEL_NAME_TEMPLATE = "private-:courseid:";
const std::string NON_SHARED_CHANNEL_NAME_TEMPLATE = "private-:courseid:@:userid:";
const std::string REACTIONS_CHANNEL_NAME_TEMPLATE = "private-reactions-:meetingid:";

// Defined in this order so that the client goes before the I/O service it uses.
std::unique_ptr<boost::asio::io_context> ios = std::make_unique<boost::asio::io_context>();
std::unique_ptr<pusher::basic_client> client;

} // namespace ClassInfoLive

using namespace ClassInfoLive;

// ---- Class statics of the live channel

QThread *clsVellClassInfo::m_pusherThread = nullptr;
clsEventLoop *clsVellClassInfo::m_pusherThreadEventLoop = nullptr;
std::atomic<bool> clsVellClassInfo::m_isPusherThreadRun{false};
std::atomic<bool> clsVellClassInfo::m_stopPusherThread{false};
std::atomic<bool> clsVellClassInfo::m_isForceReconnect{false};
std::atomic<bool> clsVellClassInfo::m_isWaitingForWakePong{false};
std::atomic<qint64> clsVellClassInfo::m_wakePingSentAtMs{0};
std::atomic<qint64> clsVellClassInfo::m_lastPusherPongAtMs{0};
std::atomic<bool> clsVellClassInfo::m_isPusherClusterReceived{false};
std::atomic<bool> clsVellClassInfo::m_isSubscribeToReactionsChannel{false};
std::atomic<bool> clsVellClassInfo::m_isResumeClass{false};

namespace {

// Intervals in use; tests shorten them through the setters.
std::atomic<int> s_clusterPollIntervalMs{clsVellClassInfo::CLUSTER_POLL_INTERVAL_MS};
std::atomic<int> s_reconnectPauseMs{clsVellClassInfo::RECONNECT_PAUSE_MS};
std::atomic<int> s_wakeHealthTimeoutMs{clsVellClassInfo::WAKE_HEALTH_TIMEOUT_MS};
std::atomic<int> s_reactionsAuthRetryPauseMs{clsVellClassInfo::REACTIONS_AUTH_RETRY_PAUSE_MS};
std::atomic<int> s_channelAuthTimeoutMs{0}; // 0: NETWORK_TIMEOUT_SECONDS
std::atomic<int> s_setupRetryFirstPauseMs{clsVellClassInfo::SETUP_RETRY_FIRST_PAUSE_MS};
std::atomic<int> s_setupRetryLongestPauseMs{clsVellClassInfo::SETUP_RETRY_LONGEST_PAUSE_MS};

// Refused set-ups in a row, and whether the instructor was told; written on
// the live-channel thread (and reset when a thread starts).
std::atomic<int> s_refusedSetups{0};
std::atomic<bool> s_toldDown{false};
// The current connection is being given up after a refusal: a subscription
// it still reports does not count as set up.
std::atomic<bool> s_connectionRefused{false};
// The current connection reached the live channel: one that ends without
// is a set-up refused as much as a refused subscription.
std::atomic<bool> s_connectionReached{false};

// Stop requests. A launch runs only while no stop covers its generation: a
// stop for good covers every launch made so far, a new launch covers the
// ones before it. m_stopPusherThread is cleared under this mutex only for a
// launch no stop covers, so a stop cannot be lost between the two.
std::mutex s_stopMutex;
std::condition_variable s_stopCondition;
quint64 s_stoppedThrough = 0;    // guarded by s_stopMutex
quint64 s_runningGeneration = 0; // guarded by s_stopMutex: the launch past its start

// One live-channel thread and the object it serves. GUI thread only.
struct Launch
{
    struct Done
    {
        std::mutex mutex;
        std::condition_variable condition;
        bool done = false;
        void set()
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
            condition.notify_all();
        }
        void wait()
        {
            std::unique_lock<std::mutex> lock(mutex);
            condition.wait(lock, [this] { return done; });
        }
        bool isDone()
        {
            std::lock_guard<std::mutex> lock(mutex);
            return done;
        }
    };
    quint64 generation = 0;
    clsVellClassInfo *owner = nullptr;
    std::shared_ptr<Done> done;
    // Gone once its finished signal has had the thread object deleted.
    QPointer<QThread> thread;
};
std::vector<Launch> s_launches;
quint64 s_latestGeneration = 0;

// The meeting id handed to the latest launch; the thread takes it once the
// thread before it has ended (guarded by stateMutex()).
QString s_pendingMeetingId;

// The bearer token a set-up request was last refused for (401); empty while
// none was since the channel was last set up, with the mark of the cloud's
// latest take of that token when it refused it (guarded by stateMutex()).
QString s_signInRefusedToken;
quint64 s_signInRefusedTakeMark = 0;

QString signInRefusedToken()
{
    std::lock_guard<std::mutex> lock(stateMutex());
    return s_signInRefusedToken;
}

quint64 signInRefusedTakeMark()
{
    std::lock_guard<std::mutex> lock(stateMutex());
    return s_signInRefusedTakeMark;
}

void forgetSignInRefusal(const QString &token)
{
    std::lock_guard<std::mutex> lock(stateMutex());
    if (token.isNull() || s_signInRefusedToken == token)
        s_signInRefusedToken.clear();
}

// A wake probe whose timer has not given its verdict yet (GUI thread).
std::atomic<bool> s_probeAwaitingVerdict{false};

// The running thread's launch.
thread_local quint64 t_generation = 0;
thread_local clsVellClassInfo *t_object = nullptr;
// The server set's live-channel key and cluster as the GUI thread read them at
// the launch: the selection is the GUI thread's to change.
thread_local QString t_defaultKey;
thread_local QString t_defaultCluster;

void requestStopThrough(quint64 generation)
{
    {
        std::lock_guard<std::mutex> lock(s_stopMutex);
        if (generation > s_stoppedThrough)
            s_stoppedThrough = generation;
        // A newer thread already running is not one this stop is meant for.
        if (s_runningGeneration > generation)
            return;
        clsVellClassInfo::m_stopPusherThread = true;
        s_stopCondition.notify_all();
    }
    stopIoService();
    endPendingAuthWait();
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void logException(const QString &context, const std::exception *e)
{
    const QString prefix = context.isEmpty() ? QString() : context + QLatin1Char(' ');
    if (e)
        qCDebug(qxCategory).noquote() << prefix + QStringLiteral("Pusher:(exception) ") + QString::fromUtf8(e->what());
    else
        qCDebug(qxCategory).noquote() << prefix + QStringLiteral("Pusher:(exception) catch(...)");
}

void setToolbarPusherError()
{
    clsToolbarSinkGate::call([](IToolbarEventSink &toolbar) { toolbar.setPusherError(); });
}

// Set at once, and again behind any clear already queued on the toolbar's
// thread, so the flag stays set until a subscription succeeds: the toolbar
// counts from fetched tallies meanwhile.
void keepToolbarFetching()
{
    setToolbarPusherError();
    clsToolbarSinkGate::post([](IToolbarEventSink &toolbar) { toolbar.setPusherError(); });
}

int orDefault(int ms, int fallback)
{
    return ms > 0 ? ms : fallback;
}

// The pause before the next connection attempt: the back-off while set-ups
// are refused, else the plain reconnect pause.
int nextAttemptPauseMs()
{
    const int refused = s_refusedSetups;
    if (refused <= 0)
        return s_reconnectPauseMs;
    const qint64 longest = s_setupRetryLongestPauseMs;
    qint64 pause = s_setupRetryFirstPauseMs;
    for (int i = 1; i < refused && pause < longest; ++i)
        pause *= 2;
    return int(std::min(pause, longest));
}

// The class-info object's notice signal, emitted on its own thread.
void tellLiveChannelDown(bool down)
{
    clsVellClassInfo *object = liveObject();
    postGatedCall(object, [object, down] { emit object->on_liveChannelDown(down); });
}

// One more set-up refused in a row: the toolbar counts from fetched tallies,
// and the instructor is told once when the refusals go on.
void countRefusedSetup(const QString &what)
{
    const int refused = ++s_refusedSetups;
    qCWarning(qxCategory).noquote() << "Pusher: the live channel was not set up:" << what << "- refused" << refused
                                    << "time(s) in a row, next attempt in" << nextAttemptPauseMs() << "ms";
    keepToolbarFetching();
    if (refused >= clsVellClassInfo::SETUP_FAILURES_BEFORE_NOTICE && !s_toldDown.exchange(true)) {
        qCWarning(qxCategory).noquote() << "Pusher: the instructor is told the live channel stays down";
        tellLiveChannelDown(true);
    }
}

// Until the next connection attempt. A set-up refused for the sign-in's
// token would be refused again with it while the cloud refuses that token:
// it waits, sending nothing, for another token (a new sign-in), which is
// tried at once, or for the cloud to take the refused token again on another
// road (a tally, a sign-in that handed back the same token). Then the refusal
// was the live channel's own, tried again at the back-off like any other.
// Any other refusal waits the back-off.
void pauseBeforeNextAttempt()
{
    const QString refused = signInRefusedToken();
    if (refused.isEmpty()) {
        pauseUnlessStopped(nextAttemptPauseMs());
        return;
    }
    const quint64 takeMark = signInRefusedTakeMark();
    qCInfo(qxCategory).noquote() << "Pusher: the live channel waits for a new sign-in or for the cloud to take its "
                                    "token again";
    bool takenAgain = false;
    while (mainWindowToken() == refused) {
        if (clsBearerTokenTakes::latestTake(refused) > takeMark) {
            takenAgain = true;
            break;
        }
        if (!pauseUnlessStopped(clusterPollIntervalMs()))
            return;
    }
    forgetSignInRefusal(refused);
    if (!takenAgain) {
        qCInfo(qxCategory).noquote() << "Pusher: signed in again, the live channel is set up with the new token";
        return;
    }
    countRefusedSetup(QStringLiteral("its own refusal of a token the cloud takes"));
    pauseUnlessStopped(nextAttemptPauseMs());
}

} // namespace

// ---- Helpers shared by the live-channel source files

namespace ClassInfoLive {

QString masked(const QString &secret)
{
    if (secret.isEmpty())
        return QStringLiteral("<empty>");
    return QStringLiteral("<masked, %1 characters>").arg(secret.size());
}

QString masked(const std::string &secret)
{
    return masked(QString::fromStdString(secret));
}

void traceToStdout(const QString &line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    std::fflush(stdout);
}

void stopIoService(const QString &context)
{
    try {
        std::lock_guard<std::mutex> lock(stateMutex());
        if (ios && !ios->stopped())
            ios->stop();
    } catch (const std::exception &e) {
        logException(context, &e);
    } catch (...) {
        logException(context, nullptr);
    }
}

bool pauseUnlessStopped(int ms)
{
    std::unique_lock<std::mutex> lock(s_stopMutex);
    return !s_stopCondition.wait_for(lock, std::chrono::milliseconds(ms),
                                     [] { return clsVellClassInfo::m_stopPusherThread.load(); });
}

clsVellClassInfo *liveObject()
{
    return t_object ? t_object : clsVellClassInfo::g_singleton;
}

int clusterPollIntervalMs()
{
    return s_clusterPollIntervalMs;
}

int reconnectPauseMs()
{
    return s_reconnectPauseMs;
}

int wakeHealthTimeoutMs()
{
    return s_wakeHealthTimeoutMs;
}

int reactionsAuthRetryPauseMs()
{
    return s_reactionsAuthRetryPauseMs;
}

int channelAuthTimeoutMs()
{
    return orDefault(s_channelAuthTimeoutMs, clsVellClassInfo::NETWORK_TIMEOUT_SECONDS * 1000);
}

std::atomic<bool> clusterRefusedByCloud{false};

void noteRefusedForSignIn(const QNetworkReply *reply)
{
    if (!reply || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 401)
        return;
    const QByteArray authorization =
        reply->request().rawHeader(clsVellConnectionManager::VELL_API_HEADER_NAME_AUTHORIZATION.toUtf8());
    static const QByteArray bearer = QByteArrayLiteral("Bearer ");
    if (!authorization.startsWith(bearer))
        return;
    const QString token = QString::fromUtf8(authorization.mid(bearer.size()));
    // Only a take after this refusal says the cloud takes the token again.
    const quint64 takeMark = clsBearerTokenTakes::latestTake(token);
    std::lock_guard<std::mutex> lock(stateMutex());
    s_signInRefusedToken = token;
    s_signInRefusedTakeMark = takeMark;
}

void noteSetupRefused(const QString &what)
{
    // The ended sign-in is the class's to tell, once: this refusal does not
    // count towards the live channel's own notice, and a notice of earlier
    // refusals (an outage) goes, the cloud having answered. The count of
    // refusals stays: should the cloud take the token again elsewhere, the
    // refusal was the channel's own and counts after all.
    if (!signInRefusedToken().isEmpty()) {
        qCWarning(qxCategory).noquote() << "Pusher: the live channel was not set up:" << what
                                        << "- refused for the sign-in's token";
        keepToolbarFetching();
        if (s_toldDown.exchange(false))
            tellLiveChannelDown(false);
        return;
    }
    countRefusedSetup(what);
}

void noteSetupSucceeded()
{
    if (s_connectionRefused)
        return;
    forgetSignInRefusal(QString());
    const bool afterRefusals = s_refusedSetups.exchange(0) > 0;
    if (s_toldDown.exchange(false) || afterRefusals)
        tellLiveChannelDown(false);
}

void noteConnectionReached()
{
    s_connectionReached = true;
}

void reconnectAfterRefusedSetup(const QString &what)
{
    s_connectionRefused = true;
    noteSetupRefused(what);
    stopIoService(what);
}

} // namespace ClassInfoLive

// ---- Interval setters (a value <= 0 restores the default)

void clsVellClassInfo::setClusterPollInterval(int ms)
{
    s_clusterPollIntervalMs = orDefault(ms, CLUSTER_POLL_INTERVAL_MS);
}

void clsVellClassInfo::setReconnectPause(int ms)
{
    s_reconnectPauseMs = orDefault(ms, RECONNECT_PAUSE_MS);
}

void clsVellClassInfo::setWakeHealthTimeout(int ms)
{
    s_wakeHealthTimeoutMs = orDefault(ms, WAKE_HEALTH_TIMEOUT_MS);
}

void clsVellClassInfo::setReactionsAuthRetryPause(int ms)
{
    s_reactionsAuthRetryPauseMs = orDefault(ms, REACTIONS_AUTH_RETRY_PAUSE_MS);
}

void clsVellClassInfo::setChannelAuthTimeout(int ms)
{
    s_channelAuthTimeoutMs = ms > 0 ? ms : 0;
}

void clsVellClassInfo::setSetupRetryPauses(int firstMs, int longestMs)
{
    s_setupRetryFirstPauseMs = orDefault(firstMs, SETUP_RETRY_FIRST_PAUSE_MS);
    s_setupRetryLongestPauseMs = orDefault(longestMs, SETUP_RETRY_LONGEST_PAUSE_MS);
}

// ---- Starting the live channel (GUI thread)

void clsVellClassInfo::handleConnectPusher(bool isSubscribeToReactionsChannel, bool isResume, QString passedMeetingId)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << QStringLiteral("isSubscribeToReactionsChannel=%1, isResume=%2, passedMeetingId=%3")
                                         .arg(isSubscribeToReactionsChannel)
                                         .arg(isResume)
                                         .arg(passedMeetingId);
    m_isSubscribeToReactionsChannel = isSubscribeToReactionsChannel;
    m_isResumeClass = isResume;
    QString accessToken;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        s_pendingMeetingId = passedMeetingId;
        m_accessToken = mainWindowToken();
        accessToken = m_accessToken;
    }
    handleConnectPusher(accessToken);
}

void clsVellClassInfo::handleConnectPusher(QString accessToken)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "accessToken=" << masked(accessToken);

    // Launches that ended need no more care.
    s_launches.erase(std::remove_if(s_launches.begin(), s_launches.end(),
                                    [](const Launch &launch) { return launch.done->isDone(); }),
                     s_launches.end());

    // Every live-channel thread shares ios, client and the static flags: a
    // thread still running is asked to end now, and the new thread waits for
    // it before it touches any of them.
    std::shared_ptr<Launch::Done> previous;
    if (!s_launches.empty()) {
        previous = s_launches.back().done;
        requestStopThrough(s_latestGeneration);
    }

    const quint64 generation = ++s_latestGeneration;
    auto done = std::make_shared<Launch::Done>();
    const QString defaultKey = IMainWindow::g_singleton ? IMainWindow::g_singleton->getCurrentPusherKey() : QString();
    const QString defaultCluster =
        IMainWindow::g_singleton ? IMainWindow::g_singleton->getCurrentPusherCluster() : QString();
    QThread *thread = QThread::create([this, generation, previous, done, defaultKey, defaultCluster] {
        if (previous)
            previous->wait();
        t_generation = generation;
        t_object = this;
        t_defaultKey = defaultKey;
        t_defaultCluster = defaultCluster;
        launchPusherRun();
        t_object = nullptr;
        done->set();
    });
    thread->setObjectName(QStringLiteral("live channel"));
    connect(thread, &QThread::finished, thread, [thread] {
        if (m_pusherThread == thread)
            m_pusherThread = nullptr;
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    s_launches.push_back({generation, this, done, thread});
    m_pusherThread = thread;
    thread->start();
}

void clsVellClassInfo::stopLiveChannelFor(clsVellClassInfo *object)
{
    quint64 newest = 0;
    for (const Launch &launch : s_launches) {
        if (launch.owner == object && launch.generation > newest && !launch.done->isDone())
            newest = launch.generation;
    }
    if (newest != 0) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "stopping and joining the live-channel thread";
        requestStopThrough(newest);
    }
    // The stop ends every wait of the thread (pauses, the cluster poll, an
    // authorisation), none of which needs this thread any more. Joined to
    // its very end, not only past its loop: the end of a thread (its
    // finished signal posted to this thread, its thread storage let go)
    // must not overlap with what goes after this object, at exit the
    // application object and the statics of the live channel.
    for (const Launch &launch : s_launches) {
        if (launch.owner != object)
            continue;
        launch.done->wait();
        if (launch.thread)
            launch.thread->wait();
    }
    s_launches.erase(std::remove_if(s_launches.begin(), s_launches.end(),
                                    [object](const Launch &launch) { return launch.owner == object; }),
                     s_launches.end());
}

// ---- The connection loop (live-channel thread)

namespace {

void runConnection();
void noteUnlessReached();

// One connection attempt, ended by a pause.
void runConnectionAttempt(clsVellClassInfo *object)
{
    clsVellClassInfo::m_isWaitingForWakePong = false;
    // Only this attempt's own answers say whether its token is refused.
    forgetSignInRefusal(QString());
    qCDebug(qxCategory).noquote() << "launchPusherRun"
                                  << "first line of while (!m_stopPusherThread)";

    std::string key;
    std::string cluster;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        key = globalPusherKey;
        cluster = globalPusherCluster;
    }
    qCDebug(qxCategory).noquote()
        << "launchPusherRun" << QStringLiteral("key=%1, cluster=%2").arg(masked(key), QString::fromStdString(cluster));

    qCDebug(qxCategory).noquote() << "launchPusherRun"
                                  << "send a request for pusher cluster";
    clsVellClassInfo::m_isPusherClusterReceived = false;
    postGatedCall(object, [object] { object->handleRequestPusherCluster(); });

    bool received = clsVellClassInfo::m_isPusherClusterReceived;
    for (int polls = 0; !received && polls < clsVellClassInfo::CLUSTER_POLL_LIMIT; ++polls) {
        qCDebug(qxCategory).noquote() << "launchPusherRun"
                                      << "delay 500ms";
        if (!pauseUnlessStopped(clusterPollIntervalMs()))
            return; // stopped: no further connection
        received = clsVellClassInfo::m_isPusherClusterReceived;
    }
    if (received)
        qCDebug(qxCategory).noquote() << "launchPusherRun"
                                      << "received a pusher cluster";

    {
        std::lock_guard<std::mutex> lock(stateMutex());
        key = globalPusherKey;
        cluster = globalPusherCluster;
    }

    if (key.empty() || cluster.empty()) {
        qCDebug(qxCategory).noquote() << "launchPusherRun"
                                      << "key or cluseter is empty, wait for one second to ask for key/cluster again";
        // A cloud that answered without a usable key and cluster is a
        // refusal; no answer at all is the network's, told by the session.
        if (received && clusterRefusedByCloud)
            noteSetupRefused(QStringLiteral("no key and cluster"));
        pauseBeforeNextAttempt();
        return;
    }

    qCDebug(qxCategory).noquote() << "launchPusherRun"
                                  << "first line of try {} block";
    try {
        std::lock_guard<std::mutex> lock(stateMutex());
        if (ios)
            ios->restart();
        client.reset();
    } catch (const std::exception &e) {
        setToolbarPusherError();
        logException(QString(), &e);
    } catch (...) {
        setToolbarPusherError();
        logException(QString(), nullptr);
    }
    forgetReactionsBindings();

    try {
        auto newIos = std::make_unique<boost::asio::io_context>();
        {
            std::lock_guard<std::mutex> lock(stateMutex());
            client.reset();
            ios = std::move(newIos);
            client = pusher::make_client(*ios, key, cluster);
            // A stop that came in since the loop head would find nothing to
            // stop on the new I/O service: no connection then.
            if (clsVellClassInfo::m_stopPusherThread)
                return;
        }
        runConnection();
    } catch (const std::exception &e) {
        clsVellClassInfo::m_isPusherThreadRun = false;
        setToolbarPusherError();
        logException(QString(), &e);
        noteUnlessReached();
    } catch (...) {
        clsVellClassInfo::m_isPusherThreadRun = false;
        setToolbarPusherError();
        logException(QString(), nullptr);
        noteUnlessReached();
    }

    qCDebug(qxCategory).noquote() << "launchPusherRun"
                                  << "wait for one second";
    pauseBeforeNextAttempt();
}

// A connection that ended, or failed, before the channel named its socket:
// a port that cannot be reached (nothing listens, the handshake fails) is a
// set-up refused as much as a refused subscription.
void noteUnlessReached()
{
    if (!s_connectionReached && !s_connectionRefused && !clsVellClassInfo::m_stopPusherThread
        && !clsVellClassInfo::m_isForceReconnect)
        noteSetupRefused(QStringLiteral("the connection to the live channel"));
}

// Connect, run the I/O service, close.
void runConnection()
{
    clsVellClassInfo::m_isPusherThreadRun = true;
    {
        auto *loop = new clsEventLoop(nullptr);
        // Direct: the end may be asked from any thread, and this thread is
        // busy in the I/O run, not in an event loop.
        QObject::connect(loop, &clsEventLoop::on_endPusherRun, loop, &clsEventLoop::handleEndEventLoop,
                         Qt::DirectConnection);
        std::lock_guard<std::mutex> lock(stateMutex());
        delete clsVellClassInfo::m_pusherThreadEventLoop;
        clsVellClassInfo::m_pusherThreadEventLoop = loop;
    }
    s_connectionRefused = false;
    s_connectionReached = false;
    // A silent channel may have dropped answers already: the toolbar counts
    // from fetched tallies until a pong or a new set-up says it is alive.
    client->set_silence_handler(&keepToolbarFetching);
    client->connect();
    const ConnectionRouting routing = makeConnectionRouting();
    client->bind_all(routing.handler);

    ios->run();
    routing.flushTraces();
    qCDebug(qxCategory).noquote() << "Pusher: ios.run() is done";
    noteUnlessReached();
    clsVellClassInfo::m_isPusherThreadRun = false;
    clsVellClassInfo::m_isWaitingForWakePong = false;
    if (client->closed_for_silence()) {
        qCWarning(qxCategory).noquote() << "Pusher: the live channel went silent; connecting again";
        keepToolbarFetching();
        clsVellClassInfo::m_isForceReconnect = false;
    } else if (!clsVellClassInfo::m_isForceReconnect) {
        client->disconnect();
    } else {
        qCDebug(qxCategory).noquote() << "Pusher: skipping client->disconnect() due to force reconnect (system wake)";
        clsVellClassInfo::m_isForceReconnect = false;
    }
}

void forceReconnectAfterWake()
{
    setToolbarPusherError();
    clsVellClassInfo::m_isForceReconnect = true;
    clsVellClassInfo::m_isWaitingForWakePong = false;
    stopIoService(QStringLiteral("restartPusherAfterWake"));
}

} // namespace

void clsVellClassInfo::launchPusherRun()
{
    {
        std::lock_guard<std::mutex> lock(s_stopMutex);
        s_runningGeneration = t_generation;
        if (s_stoppedThrough < t_generation)
            m_stopPusherThread = false;
    }
    m_isWaitingForWakePong = false;
    s_refusedSetups = 0;
    forgetSignInRefusal(QString());
    if (s_toldDown.exchange(false))
        tellLiveChannelDown(false);

    const QString defaultKey = t_defaultKey;
    const QString defaultCluster = t_defaultCluster;
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        globalCourseId = m_courseId;
        globalUserId = m_userId;
        globalMeetingId = s_pendingMeetingId;
        globalPusherKey = defaultKey.toUtf8().toStdString();
        globalPusherCluster = defaultCluster.toUtf8().toStdString();
    }

    while (!m_stopPusherThread)
        runConnectionAttempt(this);

    // The objects this thread made go with it; nothing runs the I/O
    // service any more, so nobody may post to it.
    {
        std::lock_guard<std::mutex> lock(stateMutex());
        if (ios && !ios->stopped())
            ios->stop();
        delete m_pusherThreadEventLoop;
        m_pusherThreadEventLoop = nullptr;
    }
    delete m_pusherChannelAuthManager;
    m_pusherChannelAuthManager = nullptr;
    delete m_nonSharedPusherChannelAuthManager;
    m_nonSharedPusherChannelAuthManager = nullptr;
    qCDebug(qxCategory).noquote() << "Pusher: reached the end of launchPusherRun()";
}

// ---- Stop, reconnect, wake (GUI thread)

void clsVellClassInfo::handleEndPusherRun()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    m_isWaitingForWakePong = false;
    requestStopThrough(s_latestGeneration);
}

void clsVellClassInfo::handleSocketDisconnectError()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    m_isWaitingForWakePong = false;
    stopIoService();
}

void clsVellClassInfo::restartPusherAfterWake()
{
    const qint64 pingAt = nowMs();
    m_wakePingSentAtMs = pingAt;
    m_isWaitingForWakePong = true;
    qCInfo(qxCategory).noquote() << Q_FUNC_INFO << "Pusher wake health: sending ping and waiting for pong."
                                 << "wakePingAtMs=" << pingAt << "timeoutMs=" << wakeHealthTimeoutMs();

    try {
        bool posted = false;
        {
            std::lock_guard<std::mutex> lock(stateMutex());
            if (ios && !ios->stopped() && client) {
                boost::asio::post(*ios, [] {
                    try {
                        if (client)
                            client->ping();
                    } catch (...) {
                        // A connection that broke is found by the read loop.
                    }
                });
                posted = true;
            }
        }
        if (!posted) {
            qCWarning(qxCategory).noquote() << Q_FUNC_INFO
                                            << "Pusher wake health: cannot send ping (client unavailable or io_service "
                                               "stopped); forcing reconnect.";
            forceReconnectAfterWake();
            return;
        }
    } catch (const std::exception &e) {
        forceReconnectAfterWake();
        logException(QString::fromLatin1(Q_FUNC_INFO), &e);
    } catch (...) {
        forceReconnectAfterWake();
        logException(QString::fromLatin1(Q_FUNC_INFO), nullptr);
    }

    s_probeAwaitingVerdict = true;
    clsVellClassInfo *receiver = g_singleton ? g_singleton : this;
    QTimer::singleShot(wakeHealthTimeoutMs(), Qt::CoarseTimer, receiver,
                       &clsVellClassInfo::handleWakePusherHealthCheckTimeout);
}

void clsVellClassInfo::handleWakePusherHealthCheckTimeout()
{
    const qint64 pingAt = m_wakePingSentAtMs;
    const qint64 pongAt = m_lastPusherPongAtMs;
    // The pong clears m_isWaitingForWakePong as soon as it comes, so the
    // flag alone cannot tell an answered probe from one whose verdict was
    // given already: one verdict per armed timer, the first one only.
    const bool verdictDue = s_probeAwaitingVerdict.exchange(false);
    if (verdictDue && pongAt >= pingAt) {
        m_isWaitingForWakePong = false;
        qCInfo(qxCategory).noquote() << Q_FUNC_INFO << "Pusher wake health: check passed."
                                     << "wakePingAtMs=" << pingAt << "lastPongAtMs=" << pongAt;
        return;
    }
    if (!verdictDue || !m_isWaitingForWakePong) {
        qCInfo(qxCategory).noquote() << Q_FUNC_INFO << "Pusher wake health: timeout fired but probe already completed."
                                     << "wakePingAtMs=" << pingAt << "lastPongAtMs=" << pongAt;
        return;
    }
    m_isWaitingForWakePong = false;
    qCWarning(qxCategory).noquote() << Q_FUNC_INFO
                                    << "Pusher wake health: check failed (missing pong), forcing reconnect."
                                    << "wakePingAtMs=" << pingAt << "lastPongAtMs=" << pongAt;
    forceReconnectAfterWake();
}

// Declared for the live channel; they have no behaviour.
void clsVellClassInfo::disconnectPusherClient() {}
void clsVellClassInfo::handlePusherChannelSubscribe(QString) {}
void clsVellClassInfo::handleEndPusherRunInPusherThread() {}
