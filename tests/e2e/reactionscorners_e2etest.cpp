// The reactions window under the window manager without a compositor, as
// the e2e display runs: from its first showing, while students' bubbles rise
// in and while they are cleared until the anchor stands alone again, no black
// shows around the anchor and the bubbles, not even for a millisecond while
// the window changes its height and the window manager follows.

#include "E2eClassSteps.h"
#include "E2eScreenGrab.h"
#include "E2eSideWindows.h"

#include "support/testcloud/TestCloudDemo.h"
#include "support/testcloud/TestCloudReactions.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <string>

namespace reactionscornerscase {

using namespace e2eside;
using testcloud::TestCloudReactions;

// A desktop colour the reactions window does not use.
const QString kReactionsBackdrop = QStringLiteral("#2e7d32");
// The reactions window's corner of the screen.
const QRect kReactionsCornerArea(E2eDisplay::WIDTH - 300, E2eDisplay::HEIGHT - 700, 300, 700);
// The column the window takes in its default place, watched on every grab
// the display answers.
const QRect kReactionsColumn(E2eDisplay::WIDTH - 130, E2eDisplay::HEIGHT - 700, 130, 700);
// The window with the anchor alone.
const QSize kAnchorAloneSize(66, 60);
const QRgb kBlack = 0x000000;
// An emoji picture drawn in its bubble.
const int kPicturePixels = 100;

// How many of the served emojis' pictures show in the corner (as grabbed).
int picturesShown(const QImage &corner)
{
    int shown = 0;
    for (const TestCloudReactions::ServedEmoji &emoji : TestCloudReactions::servedEmojis())
        shown += pixelsOf(corner, corner.rect(), emoji.rgb) > kPicturePixels ? 1 : 0;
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

    // What a watch saw: no black in any grab; the grab with the most kept.
    const auto expectNoBlackSeen = [&](E2eScreenWatch &watch, const QString &evidence, const char *while_) {
        const E2eScreenWatch::Seen seen = watch.finish();
        if (!seen.most.isNull())
            seen.most.save(caseFolder() + QLatin1Char('/') + evidence);
        ASSERT_GT(seen.grabs, 0) << "the display was not watched";
        EXPECT_EQ(seen.mostPixels, 0) << "black pixels around the reactions window in one of " << seen.grabs
                                      << " grabs while " << while_;
    };

    step("reactions on from the tools menu");
    auto watch = std::make_unique<E2eScreenWatch>(display.name(), kReactionsColumn, kBlack);
    ASSERT_TRUE(pickToolsRow(display, toolbar, kReactionsRow, WAIT_MS)) << "no tools menu";
    const auto reactionsWindow = waitForWindowSized(display, kAnchorAloneSize, WAIT_MS);
    ASSERT_TRUE(reactionsWindow) << "no reactions window";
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
        const QImage corner = e2eGrabScreen(display.name(), kReactionsCornerArea);
        mostBlack = std::max(mostBlack, pixelsOf(corner, corner.rect(), kBlack));
        return picturesShown(corner) == int(TestCloudReactions::servedEmojis().size());
    }));
    screenshot("02-bubbles");
    EXPECT_EQ(mostBlack, 0) << "black pixels around the reactions window";
    expectNoBlackSeen(*watch, QStringLiteral("02-most-black.png"), "it showed and its bubbles rose in");

    step("the students' reactions are cleared");
    mostBlack = 0;
    watch = std::make_unique<E2eScreenWatch>(display.name(), kReactionsColumn, kBlack);
    ASSERT_GT(react(QJsonObject()), 0u);
    ASSERT_TRUE(waitFor("the bubbles gone", [&] {
        const QImage corner = e2eGrabScreen(display.name(), kReactionsCornerArea);
        mostBlack = std::max(mostBlack, pixelsOf(corner, corner.rect(), kBlack));
        return picturesShown(corner) == 0;
    }));
    // Once they have fallen the window shrinks back to the anchor and takes
    // its round shape: its corners show the desktop again.
    ASSERT_TRUE(waitFor("the anchor alone, in its shape", [&] {
        const auto frame = display.geometry(*reactionsWindow);
        if (!frame || frame->size() != kAnchorAloneSize)
            return false;
        const QImage window = e2eGrabScreen(display.name(), *frame);
        const QRgb desktop = QColor(kReactionsBackdrop).rgb();
        return !window.isNull() && e2eNearColour(window.pixel(0, 0), desktop)
               && e2eNearColour(window.pixel(window.width() - 1, 0), desktop)
               && e2eNearColour(window.pixel(0, window.height() - 1), desktop)
               && e2eNearColour(window.pixel(window.width() - 1, window.height() - 1), desktop);
    }));
    screenshot("03-cleared");
    EXPECT_EQ(mostBlack, 0) << "black pixels around the reactions window while clearing";
    expectNoBlackSeen(*watch, QStringLiteral("03-most-black.png"), "its bubbles were cleared");
}

} // namespace reactionscornerscase
