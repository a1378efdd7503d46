#include "ui/toolbar/ToolbarCountText.h"

#include <gtest/gtest.h>

namespace {

TEST(CountText, RespondentsAndSubmissions)
{
    EXPECT_EQ(ToolbarCountText::respondents(12, false, 7), "12");
    EXPECT_EQ(ToolbarCountText::respondents(3, true, 7), "3/7");
    // After a reset a group question shows 0 over the present groups.
    EXPECT_EQ(ToolbarCountText::respondents(0, true, 4), "0/4");
    EXPECT_EQ(ToolbarCountText::respondents(0, false, 4), "0");
    // Present groups the cloud has not told read as unknown, never as 0.
    EXPECT_EQ(ToolbarCountText::respondents(5, true, -1), QStringLiteral("5/\u2013"));
    EXPECT_EQ(ToolbarCountText::respondents(5, true, 0), "5/0");
    EXPECT_EQ(ToolbarCountText::respondents(5, false, -1), "5");
    EXPECT_EQ(ToolbarCountText::submitted(5), "5");
    EXPECT_EQ(ToolbarCountText::submitted(0), "0");
    EXPECT_EQ(ToolbarCountText::submitted(-1), "0");
}

TEST(CountText, StyledFillsBothPlacesAtOnce)
{
    const QString format =
        QStringLiteral("<span style='font-family:\"Open Sans\"; font-weight: 500; font-size:%1pt;'>%2</span>");
    EXPECT_EQ(ToolbarCountText::styled(format, 22, "3/7"),
              "<span style='font-family:\"Open Sans\"; font-weight: 500; font-size:22pt;'>3/7</span>");
    // A text holding a place marker is not filled again.
    EXPECT_EQ(ToolbarCountText::styled(QStringLiteral("%1|%2"), 9, "%1"), "9|%1");
}

} // namespace
