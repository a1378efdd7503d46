/*
 * Two POST routes acknowledge analytics records and keep nothing of them here: each handler parses
 * the body, checks that one member is text and answers with a fixed reply. A policy registered
 * beside each handler sets the credential form and content type of its route. The handlers share
 * no state, so the order of requests does not matter.
 */
#include "support/testcloud/TestCloudAnalytics.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace testcloud {

const char *const TestCloudAnalytics::MEETING_EVENTS_POST = "/v1/meeting-events";
const char *const TestCloudAnalytics::LOG_EVENT_POST = "/log-event/";

namespace {

// Malformed JSON or a top-level array gives an empty object here, not a failure of its own, so the
// callers' check for their required member also refuses an unreadable body with 400.
QJsonObject bodyObject(const TestCloudRequest &request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

// The event-log service's refusal: {"error": {"code": ..., "description": ...}}.
TestCloudReply logEventError(int status, const char *code, const char *description)
{
    QJsonObject error;
    error.insert("code", code);
    error.insert("description", description);
    QJsonObject reply;
    reply.insert("error", error);
    return TestCloudReply::json(status, QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString());
}

} // namespace

void TestCloudAnalytics::install(TestCloudRouter &router, TestCloudAuth &)
{
    router.addRoute("POST", MEETING_EVENTS_POST,
                    [](const TestCloudRequest &request) {
                        const QJsonObject event = bodyObject(request);
                        if (!event.value("eventType").isString())
                            return TestCloudReply::error(400, "eventType missing");
                        QJsonObject reply;
                        reply.insert("accepted", true);
                        return TestCloudReply::json(202,
                                                    QJsonDocument(reply).toJson(QJsonDocument::Compact).toStdString());
                    },
                    {TestCloudAuth::Bearer, true, {"application/json"}});

    router.addRoute("POST", LOG_EVENT_POST,
                    [](const TestCloudRequest &request) {
                        // A missing or non-object level becomes an empty object at each step, so
                        // the single "log_type" check below covers the whole nesting:
                        // {"log_event": 5} ends in the same 400 as {}.
                        const QJsonObject record =
                            bodyObject(request).value("log_event").toObject().value("ANALYTIC_LOG").toObject();
                        if (!record.value("log_type").isString())
                            return logEventError(400, "INVALID_LOG_EVENT", "log_event.ANALYTIC_LOG.log_type missing");
                        return TestCloudReply::json(200, "{\"status\":\"logged\"}");
                    },
                    {TestCloudAuth::Signed, true, {"application/json"}});
}

} // namespace testcloud
