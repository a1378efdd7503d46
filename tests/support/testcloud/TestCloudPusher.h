#pragma once
// The test cloud's Pusher side (protocol 7), on the cloud's plain and TLS
// ports: the websocket at "/app/:key", the channel-authorisation endpoints
// the desktop client calls (auth issued from this app's key and secret), the
// live-channel key-and-cluster endpoint, and the HTTP trigger API
// ("POST /apps/:appid/events", signed as the protocol's REST API defines).
//
//     testcloud::TestCloudPusher pusher;
//     pusher.install(cloud);
//     ... the client connects and subscribes ...
//     ASSERT_TRUE(pusher.waitForSubscription("private-c1"));
//     pusher.trigger("private-c1", "answer", R"({"questionId":"q1"})");
//
// A handshake for another app key or a protocol other than 7 is taken, then
// answered as the protocol does: a "pusher:error" event with code 4001 (app
// unknown) or 4007 (protocol) and a close frame with that code. The
// authorisation and key-and-cluster endpoints take a bearer token this cloud
// issued and the client tag; the trigger API its own signed query.
//
// Copies share one state, and the installed routes hold it too. Thread-safe.
// The waits keep the Qt events of the application thread flowing.

#include "support/testcloud/TestCloud.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudPusher
{
public:
    static const char *const APP_PATH;          // "/app/:key"
    static const char *const TRIGGER_PATH;      // "/apps/:appid/events"
    static const char *const MEETING_AUTH_PATH; // "/v1/websockets/authenticate-pusher-channel"
    static const char *const PROXY_AUTH_PATH;   // "/authproxy/pusher/channel/connect"
    static const char *const CLUSTER_PATH;      // "/v1/settings/pusher-cluster-primary/value"
    static const char *const DOMAIN;            // "pusher.localhost": the host is "ws-<cluster>.pusher.localhost"

    struct Options
    {
        std::string appId = "4242";
        std::string key = "qx-live-key";
        std::string secret = "qx-live-secret";
        std::string cluster = "qx1";
        int activityTimeoutSeconds = 120; // announced in connection_established
    };

    TestCloudPusher(); // the default Options
    explicit TestCloudPusher(Options options);
    void install(TestCloud &cloud) const;

    const Options &options() const;
    // "key:hex(HMAC-SHA256(secret, socketId + ":" + channel))"
    std::string authFor(const std::string &socketId, const std::string &channel) const;

    // ---- Connections
    std::size_t connectedClients() const;       // silent ones included
    std::size_t connectionsTaken() const;       // handshakes taken since install
    std::vector<std::string> socketIds() const; // of every connection taken, in order
    bool waitForConnections(std::size_t taken, std::chrono::milliseconds timeout = TestCloud::DEFAULT_WAIT) const;
    // Channels the open connections subscribed (auth checked), in subscription order.
    std::vector<std::string> subscribedChannels() const;
    // On a connection that has not gone silent.
    bool waitForSubscription(const std::string &channel,
                             std::chrono::milliseconds timeout = TestCloud::DEFAULT_WAIT) const;
    // Every text frame the clients sent, in arrival order.
    std::vector<std::string> framesReceived() const;
    // Close codes of the close frames the clients sent (1000 for a normal close).
    std::vector<std::uint16_t> closeCodesReceived() const;
    std::size_t pusherPingsReceived() const; // "pusher:ping" events

    // ---- Events to clients
    // An application event to every open subscriber of the channel; returns how many it reached.
    std::size_t trigger(const std::string &channel, const std::string &event, const std::string &data);
    // A raw text frame to every open connection.
    std::size_t sendRaw(const std::string &frame);

    // ---- Faults
    void withholdPongs(bool withhold); // no "pusher:pong" for "pusher:ping"
    // Every open connection goes silent, as behind a path that died without
    // a word: its TCP connection stays open, nothing more is read from it
    // and nothing sent to it (events, pongs, closes). Later connections are
    // served as usual. Returns the connections it reached.
    std::size_t goSilent();
    std::size_t closeClients(std::uint16_t code = 4200, const std::string &reason = {});
    std::size_t dropClients();
    // The next `count` authorisation requests are refused (403, no "auth").
    void refuseAuth(int count);
    // The next `count` key-and-cluster requests get this body instead of the app's key and cluster.
    void queueClusterBody(const std::string &body, int count = 1);
    // Authorisation requests seen (both endpoints), in arrival order.
    std::size_t authRequests() const;
    void clearCounts();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
