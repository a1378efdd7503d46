/*
 * Takes log records for one customer, whose token and subdomain sit in a State shared with the
 * route's handler. A request must match in order: the token in the path, then the record's own
 * token, then its subdomain. A mismatch gets 403 and a body that is no JSON object gets 400. The
 * handler keeps no record; an accepted one just gets the fixed reply.
 */
#include "support/testcloud/TestCloudLogCollection.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <mutex>

namespace testcloud {

const char *const TestCloudLogCollection::INPUT_POST = "/inputs/:token/tag/tier_dev/product_duruv/";
const char *const TestCloudLogCollection::DEFAULT_SUBDOMAIN = "quorixlab";
const char *const TestCloudLogCollection::ACCEPTED_REPLY = "{\"response\":\"ok\"}";

const char *const TestCloudLogCollection::KEY_TOKEN = "token";
const char *const TestCloudLogCollection::KEY_SUBDOMAIN = "subdomain";

struct TestCloudLogCollection::State
{
    mutable std::mutex mutex;
    std::string token;
    std::string subdomain;
};

TestCloudLogCollection::TestCloudLogCollection()
    : m_state(std::make_shared<State>())
{
    // No lock is needed yet, since no other thread can hold the new state.
    m_state->token = TestCloudAuth::newUuid();
    m_state->subdomain = DEFAULT_SUBDOMAIN;
}

void TestCloudLogCollection::install(TestCloudRouter &router, TestCloudAuth &) const
{
    const std::shared_ptr<State> state = m_state;
    TestCloudAuth::Policy policy;
    policy.contentTypes = {"application/json"}; // a body that is not JSON gets 400 there
    router.addRoute(
        "POST", INPUT_POST,
        [state](const TestCloudRequest &request) {
            // Both are copied under one lock, so a setCustomer() on another thread cannot pair the
            // old token with the new subdomain. Parsing then runs unlocked.
            std::string token;
            std::string subdomain;
            {
                std::lock_guard lock(state->mutex);
                token = state->token;
                subdomain = state->subdomain;
            }
            if (request.params.at("token") != token)
                return TestCloudReply::error(403, "unknown customer token");
            const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(request.body));
            if (!doc.isObject())
                return TestCloudReply::error(400, "record must be a JSON object");
            const QJsonObject record = doc.object();
            // A missing member, or one that is not a text, reads as an empty string and so fails
            // against a non-empty token.
            if (record.value(QLatin1String(KEY_TOKEN)).toString().toStdString() != token)
                return TestCloudReply::error(403, "record token differs from the input's");
            if (record.value(QLatin1String(KEY_SUBDOMAIN)).toString().toStdString() != subdomain)
                return TestCloudReply::error(403, "record subdomain is not the customer's");
            return TestCloudReply::json(200, ACCEPTED_REPLY);
        },
        policy);
}

// Routes already installed share the state, so requests that still use the former token get 403
// from here on.
void TestCloudLogCollection::setCustomer(const std::string &token, const std::string &subdomain)
{
    std::lock_guard lock(m_state->mutex);
    m_state->token = token;
    m_state->subdomain = subdomain;
}

// Locks for this one value; a setCustomer() between this call and subdomain() can give values of
// two different customers.
std::string TestCloudLogCollection::token() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->token;
}

std::string TestCloudLogCollection::subdomain() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->subdomain;
}

} // namespace testcloud
