// The web-login token is one snapshot for the whole process: a fixture that
// signs in publishes one, and the next test of the same program must not
// start with it.
#include "support/CourseSessionRig.h"
#include "util/clsWebLoginAccessToken.h"

#include <gtest/gtest.h>

TEST(FixtureToken, ACourseSessionRigLeavesNoTokenForTheNextTest)
{
    {
        CourseSessionRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        ASSERT_FALSE(rig.bearerToken.isEmpty());
        ASSERT_EQ(clsWebLoginAccessToken::current(), rig.bearerToken);
    }
    EXPECT_EQ(clsWebLoginAccessToken::current(), QString());

    // A token published after the clear reaches the senders again.
    ASSERT_TRUE(clsWebLoginAccessToken::publish(QStringLiteral("Next42")));
    EXPECT_EQ(clsWebLoginAccessToken::current(), QStringLiteral("Next42"));
    clsWebLoginAccessToken::clear();
}
