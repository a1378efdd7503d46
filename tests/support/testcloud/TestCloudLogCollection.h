#pragma once
// The log-collection service's input for the desktop's shipped log records:
// POST /inputs/<customer token>/tag/tier_dev/product_duruv/ with one JSON
// record. It checks the customer token in the path, the content type, and
// that the record is a JSON object carrying the same token and the
// customer's subdomain; it answers {"response":"ok"}.
//
// The customer (token and subdomain) is made fresh for each instance; copies
// and the installed route share it. Thread-safe.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudRouter.h"

#include <memory>
#include <string>

namespace testcloud {

class TestCloudLogCollection
{
public:
    static const char *const INPUT_POST;        // "/inputs/:token/tag/tier_dev/product_duruv/"
    static const char *const DEFAULT_SUBDOMAIN; // "quorixlab"
    static const char *const ACCEPTED_REPLY;    // {"response":"ok"}

    // Members of the record that are checked.
    static const char *const KEY_TOKEN;     // "token"
    static const char *const KEY_SUBDOMAIN; // "subdomain"

    TestCloudLogCollection(); // a fresh token (UUID form) and DEFAULT_SUBDOMAIN

    // The token is the service's own credential; the cloud's accounts are not consulted.
    void install(TestCloudRouter &router, TestCloudAuth &auth) const;

    void setCustomer(const std::string &token, const std::string &subdomain);
    std::string token() const;
    std::string subdomain() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
