#pragma once
// The feature-flag service that the application's flag page asks: one POST
// per evaluation, a text/plain body {"key","namespaces","properties"} (a
// CORS-simple request, so the page sends no pre-flight), answered with a JSON
// object of flag names and booleans. The service knows a set of environment
// keys, each with flag values of its own, and refuses any other key. Every
// answer allows any origin: the page runs from the application's resources
// and sends no credentials.
//
//     testcloud::TestCloudFlags flags;
//     flags.install(cloud.router(), cloud.auth());
//     flags.setFlag(key, "v1BLE", true);
//     ... service URL: cloud.baseUrl() + TestCloudFlags::SERVICE_PATH ...
//
// Copies share one flag table, and the installed routes hold it too, so the
// table lives as long as the cloud serves it. Thread-safe.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudRouter.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudFlags
{
public:
    static const char *const SERVICE_PATH; // "/featureflags", appended to the cloud's base URL
    static const char *const FLAGS_POST;   // "/featureflags/flags"

    // Members of the request body.
    static const char *const KEY_ENVIRONMENT; // "key"
    static const char *const KEY_NAMESPACES;  // "namespaces"
    static const char *const KEY_PROPERTIES;  // "properties"

    using FlagValues = std::map<std::string, bool>;

    TestCloudFlags();

    // The service's route. The service has credentials of its own (the
    // environment keys), so the cloud's accounts are not consulted.
    void install(TestCloudRouter &router, TestCloudAuth &auth) const;

    // Known keys answer with their flags (none at first: the page's defaults).
    void addEnvironment(const std::string &key);
    void removeEnvironment(const std::string &key);
    bool hasEnvironment(const std::string &key) const;
    std::vector<std::string> environments() const;

    // Sets one flag of `key`, making the key known.
    void setFlag(const std::string &key, const std::string &flag, bool on);
    // Replaces every flag of `key`, making the key known.
    void setFlags(const std::string &key, const FlagValues &values);
    FlagValues flags(const std::string &key) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
