#include "support/testcloud/TestCloudRouter.h"

#include <gtest/gtest.h>

using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using testcloud::TestCloudRouter;

namespace {

struct PatternCase
{
    const char *pattern;
    const char *path;
    bool matches;
    std::map<std::string, std::string> params;
};

TEST(TestCloudRouterPattern, MatchesSegmentBySegment)
{
    const PatternCase cases[] = {
        {"/pelvar/v4/profile", "/pelvar/v4/profile", true, {}},
        {"/pelvar/v4/profile", "/pelvar/v4/profile/", false, {}},
        {"/pelvar/v4/profile", "/pelvar/v4", false, {}},
        {"/v1/courses/:courseid/start-meeting", "/v1/courses/C-1/start-meeting", true, {{"courseid", "C-1"}}},
        {"/v1/courses/:courseid/start-meeting", "/v1/courses//start-meeting", false, {}},
        {"/v1/courses/:courseid/start-meeting", "/v1/courses/C-1/end-meeting", false, {}},
        {"/v2/activities/:a/questions/:q", "/v2/activities/7/questions/9", true, {{"a", "7"}, {"q", "9"}}},
        {"/v2/activities/:a/questions/:q", "/v2/activities/7/questions/9/results", false, {}},
        {"/log-event/", "/log-event/", true, {}},
        {"/log-event/", "/log-event", false, {}},
        {"/", "/", true, {}},
        {"/", "/x", false, {}},
        {"/static/*", "/static/js/app.js", true, {}},
        {"/static/*", "/other/js", false, {}},
    };
    for (const auto &c : cases) {
        std::map<std::string, std::string> params;
        EXPECT_EQ(TestCloudRouter::matches(c.pattern, c.path, &params), c.matches) << c.pattern << " vs " << c.path;
        if (c.matches) {
            EXPECT_EQ(params, c.params) << c.pattern << " vs " << c.path;
        }
    }
}

TEST(TestCloudRouter, PrefersTheRouteWithMoreLiteralSegments)
{
    TestCloudRouter router;
    router.addRoute("GET", "/v2/activities/:id", [](const auto &) { return TestCloudReply::json(200, "param"); });
    router.addRoute("GET", "/v2/activities/default", [](const auto &) { return TestCloudReply::json(200, "lit"); });

    const auto literal = router.take("GET", "/v2/activities/default");
    ASSERT_TRUE(literal.found);
    EXPECT_EQ(literal.routeKey, "GET /v2/activities/default");
    EXPECT_TRUE(literal.params.empty());

    const auto withParam = router.take("GET", "/v2/activities/42");
    ASSERT_TRUE(withParam.found);
    EXPECT_EQ(withParam.routeKey, "GET /v2/activities/:id");
    EXPECT_EQ(withParam.params.at("id"), "42");

    EXPECT_FALSE(router.take("POST", "/v2/activities/42").found) << "the method is part of the route";
}

TEST(TestCloudRouter, OneShotScriptsComeFirstThenThePersistentOne)
{
    TestCloudRouter router;
    router.addRoute("GET", "/a", [](const auto &) { return TestCloudReply::json(200, "handler"); });
    router.queueReply("GET", "/a", TestCloudReply::json(201, "one"));
    router.queueReply("GET", "/a", TestCloudReply::json(202, "two"));
    router.setReply("GET", "/a", TestCloudReply::json(203, "always"));
    router.queueFault("GET", "/a", TestCloudFault::dropConnection());

    std::vector<int> statuses;
    std::vector<bool> faulted;
    for (int i = 0; i < 4; ++i) {
        const auto m = router.take("GET", "/a");
        ASSERT_TRUE(m.scripted.has_value());
        statuses.push_back(m.scripted->status);
        faulted.push_back(m.fault.has_value());
    }
    EXPECT_EQ(statuses, (std::vector<int>{201, 202, 203, 203}));
    EXPECT_EQ(faulted, (std::vector<bool>{true, false, false, false}));

    router.clearScripts("GET", "/a");
    const auto plain = router.take("GET", "/a");
    EXPECT_FALSE(plain.scripted.has_value());
    EXPECT_FALSE(plain.fault.has_value());
    ASSERT_TRUE(plain.handler);
    EXPECT_EQ(plain.handler({}).body, "handler");
}

TEST(TestCloudRouter, ScriptingAnUnknownPatternAddsARouteWithoutChecks)
{
    TestCloudRouter router;
    router.setReply("PUT", "/pelvar/v1/session/end/:sessionid", TestCloudReply::json(200, "{}"));
    ASSERT_TRUE(router.hasRoute("PUT", "/pelvar/v1/session/end/:sessionid"));
    const auto m = router.take("PUT", "/pelvar/v1/session/end/S1");
    EXPECT_TRUE(m.found);
    EXPECT_EQ(m.policy.schemes, testcloud::TestCloudAuth::NoAuth);
    EXPECT_FALSE(m.policy.clientTag);
    EXPECT_FALSE(m.handler);
}

} // namespace
