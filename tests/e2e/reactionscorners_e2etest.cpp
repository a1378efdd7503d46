// The reactions window under the window manager without a compositor, as
// the e2e display runs: while students' bubbles rise in and when they are
// cleared, no black shows around the anchor and the bubbles.

#include "E2eClassSteps.h"
#include "E2eSideWindows.h"

#include "support/testcloud/TestCloudDemo.h"
#include "support/testcloud/TestCloudReactions.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <string>

namespace reactionscornerscase {

using namespace e2eside;
using testcloud::TestCloudReactions;

// A desktop colour the reactions window does not use.
const QString kReactionsBackdrop = QStringLiteral("#2e7d32");
// The reactions window's corner of the screen.
const QRect kReactionsCornerArea(E2eDisplay::WIDTH - 300, E2eDisplay::HEIGHT - 700, 300, 700);
const QRgb kBlack = 0x000000;
// An emoji picture drawn in its bubble.
const int kPicturePixels = 100;

// How many of the served emojis' pictures show in the corner.
int picturesShown(const QImage &screen)
{
    int shown = 0;
    for (const TestCloudReactions::ServedEmoji &emoji : TestCloudReactions::servedEmojis())
        shown += pixelsOf(screen, kReactionsCornerArea, emoji.rgb) > kPicturePixels ? 1 : 0;
    return shown;
}

TEST_F(E2e, TheReactionsWindowShowsNoBlackAroundItsBubbles)
{
    ASSERT_TRUE(display.setBackdrop(kReactionsBackdrop));
    services->reactions.setConfig(TestCloudReactions::servedConfig(cloud.tlsBaseUrl()));
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string meetingId = services->meetings.meetings().back().meetingId;
    const std::string channel = "private-reactions-" + meetingId;
    const auto react = [&](const QJsonObject &counts) {
        const QJsonObject event{{QStringLiteral("emojiCounts"), counts}};
        return services->pusher.trigger(channel, testcloud::TestCloudDemo::REACTIONS_EVENT,
                                        QJsonDocument(event).toJson(QJsonDocument::Compact).toStdString());
    };

    step("reactions on from the tools menu");
    ASSERT_TRUE(pickToolsRow(display, toolbar, kReactionsRow, WAIT_MS)) << "no tools menu";
    ASSERT_TRUE(waitFor("the reactions channel subscribed", [&] {
        const auto channels = services->pusher.subscribedChannels();
        return std::find(channels.begin(), channels.end(), channel) != channels.end();
    }));

    step("students react");
    QJsonObject counts;
    for (const TestCloudReactions::ServedEmoji &emoji : TestCloudReactions::servedEmojis())
        counts.insert(QString::fromStdString(emoji.code), 1);
    ASSERT_GT(react(counts), 0u);
    // Watched while they rise in, until all of them have.
    int mostBlack = 0;
    ASSERT_TRUE(waitFor("every bubble with its picture on screen", [&] {
        const QImage screen = display.screenshot();
        mostBlack = std::max(mostBlack, pixelsOf(screen, kReactionsCornerArea, kBlack));
        return picturesShown(screen) == int(TestCloudReactions::servedEmojis().size());
    }));
    screenshot("02-bubbles");
    EXPECT_EQ(mostBlack, 0) << "black pixels around the reactions window";

    step("the students' reactions are cleared");
    mostBlack = 0;
    ASSERT_GT(react(QJsonObject()), 0u);
    ASSERT_TRUE(waitFor("the bubbles gone", [&] {
        const QImage screen = display.screenshot();
        mostBlack = std::max(mostBlack, pixelsOf(screen, kReactionsCornerArea, kBlack));
        return picturesShown(screen) == 0;
    }));
    screenshot("03-cleared");
    EXPECT_EQ(mostBlack, 0) << "black pixels around the reactions window while clearing";
}

} // namespace reactionscornerscase
