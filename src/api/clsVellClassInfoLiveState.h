#pragma once
// State of the one live channel of the process, shared by the class-info
// source files (requests, live-channel thread, routing, authorisation,
// reactions). Internal to the class-info object.

#include "api/pusher/pusher_event.h"

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

namespace boost {
namespace asio {
class io_context;
}
} // namespace boost
namespace pusher {
class basic_client;
}
class clsVellClassInfo;
class QNetworkReply;
class QJsonDocument;
class QObject;

namespace ClassInfoLive {

// Guards ios and client (their replacement and every use from another
// thread), globalPusherKey and globalPusherCluster, and the class-info
// object's m_courseId, m_userId and m_accessToken. Never held while the I/O
// service runs.
std::mutex &stateMutex();

// Key and cluster in use (UTF-8); written by the cluster reply (GUI thread),
// read by the live-channel thread, both under stateMutex().
extern std::string globalPusherKey;
extern std::string globalPusherCluster;

// Live-channel thread only (globalMeetingId is also written before the
// thread starts).
extern QString globalSocketId;
extern QString globalCourseId;
extern QString globalUserId;
extern QString globalMeetingId;

extern const std::string COURSE_CHANNEL_NAME_TEMPLATE;     // "private-:courseid:"
extern const std::string NON_SHARED_CHANNEL_NAME_TEMPLATE; // "private-:courseid:@:userid:"
extern const std::string REACTIONS_CHANNEL_NAME_TEMPLATE;  // "private-reactions-:meetingid:"

// The current I/O service and client; replaced by the live-channel thread
// before every connection attempt, under stateMutex().
extern std::unique_ptr<boost::asio::io_context> ios;
extern std::unique_ptr<pusher::basic_client> client;

// ---- Helpers of the live-channel source files

// A credential as the log shows it: never its characters, only whether it is
// there and how long it is.
QString masked(const QString &secret);
QString masked(const std::string &secret);

// The web sign-in token the main window last published (any thread), or an
// empty text before there is one.
QString mainWindowToken();

// One trace line (a line feed is added) to standard output.
void traceToStdout(const QString &line);

// Stops the current I/O service when it exists and is not stopped; an
// exception is logged (debug) after `context`.
void stopIoService(const QString &context = QString());

// Pauses the live-channel thread for ms, or less when a stop request comes;
// true when the whole pause passed.
bool pauseUnlessStopped(int ms);

// Ends an authorisation wait that is in progress (a stop request).
void endPendingAuthWait();

// The class-info object the running live-channel thread serves (that thread
// only; elsewhere the class-info singleton).
clsVellClassInfo *liveObject();

// Routing: the handler bound to every event of a connection; a new one for
// each connection, which sets that connection up once, from its own
// announcement. Its traces count their repeats: flushTraces, called when the
// connection has ended, writes the counts still open.
struct ConnectionTraces;
struct ConnectionRouting
{
    pusher::handler handler;
    std::function<void()> flushTraces;
};
ConnectionRouting makeConnectionRouting();

// Reactions channels already bound on the current client (live-channel
// thread only); forgotten whenever the client is replaced.
void forgetReactionsBindings();

// A refused set-up of the connection (`what` names the step for the log):
// the toolbar counts from fetched tallies meanwhile, the next attempt waits
// the back-off, and the instructor is told when refusals go on. Live-channel
// thread.
void noteSetupRefused(const QString &what);
// The course channel reported its subscription: the back-off starts over,
// and after refusals the class-info object says the channel is up again.
// Live-channel thread.
void noteSetupSucceeded();
// Ends the current connection after a refused set-up, so the loop connects
// again after the back-off. Live-channel thread.
void reconnectAfterRefusedSetup(const QString &what);
// The current connection reached the live channel (it named its socket).
// Live-channel thread.
void noteConnectionReached();
// A request of the live channel's set-up (key and cluster, a channel's
// authorisation) refused for its bearer token: the sign-in ended, which the
// class's own notice tells. Noted on the GUI thread, read on the live-channel
// thread; the set-up then waits for another token instead of the back-off.
void noteRefusedForSignIn(const QNetworkReply *reply);
// Set by the key-and-cluster reply when the cloud answered but gave no usable
// key and cluster (as against no answer at all). GUI thread writes, the
// live-channel thread reads.
extern std::atomic<bool> clusterRefusedByCloud;

// Intervals in use (shortened by tests through the class-info setters).
int clusterPollIntervalMs();
int reconnectPauseMs();
int wakeHealthTimeoutMs();
int reactionsAuthRetryPauseMs();
int channelAuthTimeoutMs();

} // namespace ClassInfoLive
