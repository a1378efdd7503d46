#pragma once
// The live channel in a test: a course-session rig (test cloud, signed-in
// REST core, recording main window and toolbar) with the cloud's Pusher side
// installed, the live channel pointed at it, short pauses, and a class-info
// object that knows the course and the signed-in instructor.
//
//     LiveChannelRig rig;
//     ASSERT_TRUE(rig.start()) << rig.lastError();
//     rig.classInfo->handleConnectPusher(false, false, QString());
//     ASSERT_TRUE(rig.waitForChannels());

#include "api/clsVellClassInfo.h"
#include "support/CourseSessionRig.h"
#include "support/testcloud/TestCloudPusher.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

class LiveChannelRig
{
public:
    static constexpr int kWaitMs = ::kWaitMs;

    LiveChannelRig();
    ~LiveChannelRig();
    LiveChannelRig(const LiveChannelRig &) = delete;
    LiveChannelRig &operator=(const LiveChannelRig &) = delete;

    // Starts the cloud (TLS for the services and the live channel with tls),
    // creates the class-info object and has it take the course and the
    // instructor through its user-profile request.
    bool start(bool tls = false);
    std::string lastError() const { return m_lastError; }

    // Runs this thread's events until the condition holds or kWaitMs passed.
    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs = kWaitMs);

    std::string courseChannel() const;
    std::string userChannel() const;
    // Both class channels subscribed on the connection-th connection (1-based)
    // and the toolbar's error flag cleared afterwards.
    bool waitForChannels(std::size_t connection = 1);
    bool isSubscribed(const std::string &channel) const;
    // The subscribe frames the clients sent for channel, in order.
    std::vector<std::string> subscribeFramesFor(const std::string &channel) const;

    // Sends a marker event on the course channel and waits until it reached
    // the toolbar: every event sent before it has then been handled, and what
    // those handed to this thread has been delivered.
    bool passMarker();

    // Stops the live channel the way a closing toolbar does and waits until
    // its thread has ended, so that the test may then swap or delete the
    // toolbar that thread looks up.
    void endLiveChannel();

    RecordingToolbarWidget &toolbar() { return *base.toolbar; }

    CourseSessionRig base;
    testcloud::TestCloudPusher pusher;
    std::unique_ptr<clsVellClassInfo> classInfo;

private:
    std::string m_lastError;
};
