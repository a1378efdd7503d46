/*
 * Brings up a class-info object against a local test cloud and lets a test follow its live channel
 * from both ends. start() brings up the cloud, points the live-channel settings at it and only
 * then creates the object and loads the profile. The waiting helpers compare what the Pusher side
 * saw (connections, subscriptions, frames) with the calls the toolbar recorded. Waits run this
 * thread's events, since results from the live-channel thread are delivered here. Settings and
 * pauses are static, so the destructor resets them.
 */
#include "support/LiveChannelRig.h"

#include "config/clsLiveChannelSettings.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>

LiveChannelRig::LiveChannelRig() = default;

LiveChannelRig::~LiveChannelRig()
{
    // Stops and joins the live-channel thread before the cloud goes.
    classInfo.reset();
    // Static values outlast the rig; left as start() set them, they would carry over into the next
    // test of the same process.
    clsVellClassInfo::resetPausedReactionsState();
    clsVellClassInfo::setClusterPollInterval(0);
    clsVellClassInfo::setReconnectPause(0);
    clsVellClassInfo::setWakeHealthTimeout(0);
    clsVellClassInfo::setReactionsAuthRetryPause(0);
    clsVellClassInfo::setChannelAuthTimeout(0);
    clsVellClassInfo::setSetupRetryPauses(0, 0);
    clsLiveChannelSettings::reset();
}

bool LiveChannelRig::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool LiveChannelRig::start(bool tls)
{
    // Installed before the cloud starts, so the Pusher side is in place by the time anything can
    // connect.
    pusher.install(base.cloud);
    if (!base.start(tls)) {
        m_lastError = base.lastError();
        return false;
    }
    clsLiveChannelSettings::Values values;
    values.domain = QString::fromLatin1(testcloud::TestCloudPusher::DOMAIN);
    values.port = tls ? base.cloud.tlsPort() : base.cloud.port();
    values.tls = tls;
    values.connectAddress = QStringLiteral("127.0.0.1");
    if (tls)
        values.caFile = QString::fromStdString(testcloud::TestCloud::caCertificatePath());
    clsLiveChannelSettings::setValues(values);

    base.mainWindow.pusherKey = QString::fromStdString(pusher.options().key);
    base.mainWindow.pusherCluster = QString::fromStdString(pusher.options().cluster);

    // Short pauses; the cluster poll keeps its count.
    clsVellClassInfo::setClusterPollInterval(50);
    clsVellClassInfo::setReconnectPause(100);
    clsVellClassInfo::setReactionsAuthRetryPause(100);
    clsVellClassInfo::setSetupRetryPauses(100, 400);

    classInfo = std::make_unique<clsVellClassInfo>();
    // wait() counts only signals emitted while it runs, so the profile has to arrive through the
    // event loop, after the request has returned.
    QSignalSpy profile(classInfo.get(), &clsVellClassInfo::on_receivedUserProfile);
    if (!classInfo->handleRequestUserProfile(base.courseId, base.userId) || !profile.wait(kWaitMs)) {
        m_lastError = "the class-info object did not receive the user profile";
        return false;
    }
    if (classInfo->courseId() != base.courseId || classInfo->userId() != base.userId) {
        m_lastError = "the class-info object holds other ids than the rig's";
        return false;
    }
    return true;
}

std::string LiveChannelRig::courseChannel() const
{
    // Course "c1" gives "private-c1"; userChannel() adds the user to it, so user "u1" gives
    // "private-c1@u1".
    return "private-" + base.courseId.toStdString();
}

std::string LiveChannelRig::userChannel() const
{
    return courseChannel() + "@" + base.userId.toStdString();
}

bool LiveChannelRig::isSubscribed(const std::string &channel) const
{
    const auto channels = pusher.subscribedChannels();
    return std::find(channels.begin(), channels.end(), channel) != channels.end();
}

// Sets are counted from the start of the toolbar's recorded calls. For connection 2, the calls
// set, clear, set are not enough; the next clear completes them. Dropping recorded calls between
// two connections would therefore make the second wait miss a set.
bool LiveChannelRig::waitForChannels(std::size_t connection)
{
    RecordingToolbarWidget &bar = *base.toolbar;
    const int n = int(connection);
    // The connection may clear the error before the live-channel thread has
    // set it, so the clear waited for is the one after the n-th set.
    const auto clearedAfterSet = [&] {
        int sets = 0;
        for (const RecordingToolbarSink::Call &call : bar.calls()) {
            if (call.name == QLatin1String("setNetworkErrorDuringPolling"))
                ++sets;
            else if (sets >= n && call.name == QLatin1String("clearPusherError"))
                return true;
        }
        return false;
    };
    return waitUntil([&] {
        return pusher.connectionsTaken() >= connection && isSubscribed(courseChannel()) && isSubscribed(userChannel())
               && clearedAfterSet();
    });
}

std::vector<std::string> LiveChannelRig::subscribeFramesFor(const std::string &channel) const
{
    std::vector<std::string> frames;
    // The closing quote is part of the needle, so a search for "private-c1" does not also pick up
    // frames for "private-c1@u1".
    const std::string needle = "\"channel\":\"" + channel + "\"";
    for (const std::string &frame : pusher.framesReceived()) {
        if (frame.find("\"pusher:subscribe\"") != std::string::npos && frame.find(needle) != std::string::npos)
            frames.push_back(frame);
    }
    return frames;
}

bool LiveChannelRig::passMarker()
{
    RecordingToolbarWidget &bar = *base.toolbar;
    const QString marker = QStringLiteral("processMeetingStartedEvent");
    // Counted before the trigger, so markers of earlier calls cannot satisfy the wait: with 2
    // already recorded, it waits for the third. Each pass leaves one more such call in the
    // toolbar's record, which matters to a test that counts them itself.
    const int before = bar.callCount(marker);
    if (pusher.trigger(courseChannel(), "MEETING_STARTED", "{}") != 1)
        return false;
    const bool through = bar.waitForCalls(marker, before + 1, kWaitMs);
    QCoreApplication::sendPostedEvents();
    return through;
}

void LiveChannelRig::endLiveChannel()
{
    // The direct connection runs the handler on this thread before the call returns, so the stop
    // has been asked for when the wait begins. The wait has to keep running events: the pointer is
    // cleared on this thread, and merely blocking here would hold that up.
    QMetaObject::invokeMethod(classInfo.get(), "handleEndPusherRun", Qt::DirectConnection);
    // A stop only asks: the thread may still be in a subscription sequence
    // that looks up the active toolbar. It clears m_pusherThread on the GUI
    // thread once it has ended.
    waitUntil([] { return clsVellClassInfo::m_pusherThread == nullptr; }, kWaitMs);
}
