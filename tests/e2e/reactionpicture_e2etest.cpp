// A student's reaction that arrives while its emoji picture is still on its
// way from the picture host: its bubble shows at once, and the picture is
// drawn in it once it has come.

#include "E2eClassSteps.h"
#include "E2eSideWindows.h"

#include "support/testcloud/TestCloudDemo.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudReactions.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>
#include <string>

namespace reactionpicturecase {

using namespace e2eside;
using testcloud::TestCloudReactions;

// Each picture takes this long: the reaction comes well before the last.
const std::chrono::milliseconds kPictureDelay(15000);
// The reactions window's corner of the screen.
const QRect kReactionsCorner(E2eDisplay::WIDTH - 300, E2eDisplay::HEIGHT - 400, 300, 400);
// A bubble's white disc, and its picture's pixels once drawn.
const QRgb kBubbleWhite = 0xffffff;
const int kBubblePixels = 1500;
const int kPicturePixels = 100;

TEST_F(E2e, AReactionThatComesBeforeItsPictureShowsThePictureOnceItHasCome)
{
    services->reactions.setConfig(TestCloudReactions::servedConfig(cloud.tlsBaseUrl()));
    cloud.setFault("GET", TestCloudReactions::EMOJI_IMAGE_GET, testcloud::TestCloudFault::delayed(kPictureDelay));
    // The last picture fetched: its reaction surely comes first.
    const TestCloudReactions::ServedEmoji emoji = TestCloudReactions::servedEmojis().back();

    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string meetingId = services->meetings.meetings().back().meetingId;
    const std::string channel = "private-reactions-" + meetingId;

    step("reactions on from the tools menu");
    ASSERT_TRUE(pickToolsRow(display, toolbar, kReactionsRow, WAIT_MS)) << "no tools menu";
    ASSERT_TRUE(waitFor("the reactions channel subscribed", [&] {
        const auto channels = services->pusher.subscribedChannels();
        return std::find(channels.begin(), channels.end(), channel) != channels.end();
    }));
    ASSERT_TRUE(waitForRequest("GET", TestCloudReactions::EMOJI_IMAGE_GET));

    step("a student reacts before the picture has come");
    const QJsonObject counts{{QString::fromStdString(emoji.code), 1}};
    const QJsonObject event{{QStringLiteral("emojiCounts"), counts}};
    ASSERT_GT(services->pusher.trigger(channel, testcloud::TestCloudDemo::REACTIONS_EVENT,
                                       QJsonDocument(event).toJson(QJsonDocument::Compact).toStdString()),
              0u);
    int picture = 0;
    ASSERT_TRUE(waitFor("the reaction's bubble on screen", [&] {
        const QImage screen = display.screenshot();
        picture = pixelsOf(screen, kReactionsCorner, emoji.rgb);
        return pixelsOf(screen, kReactionsCorner, kBubbleWhite) > kBubblePixels;
    }));
    screenshot("02-bubble-before-its-picture");
    const auto pictures = requestsTo("GET", TestCloudReactions::EMOJI_IMAGE_GET);
    ASSERT_LT(
        std::count_if(pictures.begin(), pictures.end(), [](const TestCloudRequest &r) { return r.replyStatus == 200; }),
        long(TestCloudReactions::servedEmojis().size()))
        << "every picture had come before the bubble showed";
    EXPECT_LT(picture, kPicturePixels) << "the picture was drawn before it had come";

    step("the picture comes and is drawn in the bubble");
    ASSERT_TRUE(waitFor("every picture fetched", [&] {
        return answered("GET", TestCloudReactions::EMOJI_IMAGE_GET) == TestCloudReactions::servedEmojis().size();
    }));
    EXPECT_TRUE(waitFor("the reaction's picture in its bubble",
                        [&] { return pixelsOf(display.screenshot(), kReactionsCorner, emoji.rgb) > kPicturePixels; }));
    screenshot("03-bubble-with-its-picture");
}

} // namespace reactionpicturecase
