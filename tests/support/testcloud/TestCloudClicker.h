#pragma once
// The two services the vote uploader posts clicker batches to:
//
// - POST /pelvar/v1/clicker/session/process: the older text body. No
//   "Authorization" header; the body's "authToken" must be the gateway's
//   upload token. The body must be a JSON object with the session members and
//   a "gatewayEvents" array whose events carry "eventType", "eventTimestamp"
//   and an "eventDataMessages" array; "questionId" and "questionTypeId" come
//   together or not at all.
// - POST /v1/remote-batch: the remote-events JSON body, with a bearer token
//   this cloud issued and the desktop client's tag. The body names the course,
//   meeting, activity and attendance and carries a "remoteEvents" array; each
//   event that is not empty has a known "remoteEventType" and an "eventTime".
//
//     testcloud::TestCloudClicker clicker;
//     clicker.install(cloud.router(), cloud.auth());
//     ... waitUntil([&] { return clicker.uploads().size() == 1; }) ...
//
// Both answer 200 with a small JSON document; what they took is kept, in
// arrival order (all requests, refused ones too, are in the cloud's own
// record). Copies share one state, as do the installed routes. Thread-safe.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudRequest.h"
#include "support/testcloud/TestCloudRouter.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudClicker
{
public:
    static const char *const CLICKER_SESSION_PROCESS_POST; // "/pelvar/v1/clicker/session/process"
    static const char *const REMOTE_BATCH_POST;            // "/v1/remote-batch"
    // The upload token the cloud knows the desktop gateway by.
    static const char *const DEFAULT_UPLOAD_TOKEN;

    TestCloudClicker();

    // Registers the upload token as a secret of this cloud, so the log scan
    // looks for it.
    void install(TestCloudRouter &router, TestCloudAuth &auth) const;

    void setUploadToken(const std::string &token);
    std::string uploadToken() const;

    // One event of an accepted remote batch, as the batch named it.
    struct RemoteEvent
    {
        std::string remoteEventType;  // "BUTTON_INPUT_EVENT", ...
        std::string questionId;       // empty when the event names none
        std::string remoteIdentifier; // 8 hexadecimal digits
        std::string value;
    };
    // Told, on the server thread and without the service's lock, of every
    // event of each remote batch accepted (the whole cloud turns votes into
    // the question's answers through it). Must not block.
    void setRemoteEventHook(std::function<void(const RemoteEvent &)> hook);

    // A remote batch with an event of this value is refused as malformed
    // (400), whatever else it carries; empty (the default) refuses none.
    void setRefusedEventValue(const std::string &value);

    // A remote batch carrying an event of any of these remotes (8
    // hexadecimal digits) is refused (400), whatever else it carries; empty
    // (the default) refuses none.
    void setRefusedRemotes(const std::vector<std::string> &remoteIdentifiers);

    // Asked of each remote batch, in the order they come, with its number
    // (0 for the first since the script was set): true refuses it (400,
    // BAD_REQUEST) whatever it carries, as a cloud whose refusals come and
    // go. Runs under the service's lock; must not block. Empty (the
    // default) refuses none.
    void setAnswerScript(std::function<bool(std::size_t post)> refuses);

    // A remote batch of this activity is refused (409), as after the
    // activity was closed elsewhere; empty (the default) refuses none.
    void setRefusedActivity(const std::string &activityId);

    // The remote-batch service refuses this bearer token (401) although the
    // cloud issued it, as for a token expired for the uploader only; empty
    // (the default) refuses none.
    void setRefusedBearerToken(const std::string &token);

    // Batches each service accepted.
    std::vector<TestCloudRequest> uploads() const;
    std::vector<TestCloudRequest> remoteBatches() const;
    void clear();

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
