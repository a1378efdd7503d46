#pragma once
// The analytics services: the meeting-events service, which takes a bearer
// token of the web sign-in, and the event-log service, which takes the
// desktop client's signed request. Both want a JSON body of their own shape;
// the cloud records what came.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudRouter.h"

namespace testcloud {

class TestCloudAnalytics
{
public:
    static const char *const MEETING_EVENTS_POST; // POST, bearer; {"eventType": text, ...}
    static const char *const LOG_EVENT_POST;      // POST, signed; {"log_event": {"ANALYTIC_LOG": {...}}}

    static void install(TestCloudRouter &router, TestCloudAuth &auth);
};

} // namespace testcloud
