// The installer's switches for optional-update notices exist only on Windows:
// here they never silence a notice and say so in the log.
#include "checkforupdate/clsUpdateNotifications.h"
#include "checkforupdate/msiOptionalUpdateNotification.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST(OptionalUpdateSwitches, NeverSilenceANoticeOnThisSystem)
{
    LogCapture capture;
    EXPECT_FALSE(clsUpdateNotifications::getOptionalUpdateSetting());
    EXPECT_FALSE(msiOptionalUpdateNotification::isToDisableShowOptionalUpdate("/opt/quorix/quorix-duruv"));
    EXPECT_TRUE(capture.has("getOptionalUpdateSetting no action for this OS"))
        << capture.lines().join('\n').toStdString();
    EXPECT_TRUE(capture.has("isToDisableShowOptionalUpdate no action for this OS, exe /opt/quorix/quorix-duruv"))
        << capture.lines().join('\n').toStdString();
}
