#pragma once
// The software-update service: the desktop client posts its version and
// operating system to the check-for-update route of its client id and gets the
// newest release back under "details". The route takes no credentials; it
// checks the content type, the client id and the shape of the JSON body, and
// refuses anything else with 400, 404 or 415.
//
//     testcloud::TestCloudUpdate update(clientId);
//     update.install(cloud.router(), cloud.auth());
//     update.setRelease({"8.2.0", ...});            // or queueReply(...) for exact bytes
//
// Without a release set, the service answers that the client's own version is
// the newest (supported). Copies share one state, and the installed route holds
// it too. Thread-safe.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudReply.h"
#include "support/testcloud/TestCloudRouter.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudUpdate
{
public:
    static const char *const CHECK_FOR_UPDATE_POST; // "/v1/clients/:clientid/check-for-update"

    // Members of the request body; "userId" is optional.
    static const char *const KEY_OPERATING_SYSTEM;  // "operatingSystem"
    static const char *const KEY_UPDATE_CHECK_TYPE; // "updateCheckType": "MANUAL" or "LAUNCH"
    static const char *const KEY_USER_ID;           // "userId"
    static const char *const KEY_USER_VERSION;      // "userVersion": three dot-separated numbers

    struct Release
    {
        std::string version;
        std::string released;
        std::string supportState; // "SUPPORTED", "END_OF_SUPPORT", "NOT_SUPPORTED"
        std::string title;
        std::string description;
        std::string releaseNotesUrl;
        std::string macDownloadUrl;
        std::string webDownloadUrl;
        std::vector<std::string> updateCheckTypes;
    };

    // `clientId` empty: any lower-case UUID is a known client.
    explicit TestCloudUpdate(const std::string &clientId = {});

    void install(TestCloudRouter &router, TestCloudAuth &auth) const;

    void setClientId(const std::string &clientId);
    std::string clientId() const;

    // What a well-formed check is answered with: a queued reply (one each
    // time), else the set reply, else the release's document.
    void setRelease(const Release &release);
    void setReply(const TestCloudReply &reply);
    void queueReply(const TestCloudReply &reply);
    void clearReplies(); // back to the default answer

    // {"details": {...}} of a release, compact.
    static std::string detailsDocument(const Release &release);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
