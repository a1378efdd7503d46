// The reactions window's Clear button against the loopback cloud: the clear
// request goes out through the toolbar's reactions client; a refused request
// leaves the bubbles, an accepted one clears the view and the processor.

#include "ReactionsViewProbe.h"

#include "api/reactions/clsVellReactions.h"
#include "config/clsSettings.h"
#include "support/GuiCourseSessionRig.h"
#include "support/testcloud/TestCloudReactions.h"
#include "ui/reactions/MovingReactionDialog.h"
#include "ui/reactions/StudentReactionsProcessor.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickWidget>
#include <QSignalSpy>

#include <memory>

namespace {

using testcloud::TestCloudFault;
using testcloud::TestCloudReactions;

const QString kClearMeeting = QStringLiteral("7d5c2a40-2222-4abc-8def-00000000b002");

class ReactionsClear : public ::testing::Test
{
protected:
    void SetUp() override
    {
        service.install(rig.cloud);
        ASSERT_TRUE(rig.start()) << rig.lastError();
        client = std::make_unique<clsVellReactions>();
        client->setMeetingId(kClearMeeting);
        rig.toolbar->setResult(QStringLiteral("getReactions"), TestToolbar::address(client.get()));
        StudentReactionsProcessor::instance()->clearReactions();
        dialog = std::make_unique<MovingReactionDialog>(&settings);
        root = dialog->quickWidget()->rootObject();
        ASSERT_NE(root, nullptr);
        shortenReactionsAnimations(root);
    }

    void TearDown() override
    {
        dialog.reset();
        client.reset();
        StudentReactionsProcessor::instance()->clearReactions();
    }

    void pressClear() const
    {
        QQuickItem *button = reactionsViewItem(root, "clearButton");
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(QMetaObject::invokeMethod(button, "clicked"));
    }

    GuiCourseSessionRig rig;
    TestCloudReactions service;
    clsSettings settings;
    std::unique_ptr<clsVellReactions> client;
    std::unique_ptr<MovingReactionDialog> dialog;
    QQuickItem *root = nullptr;
};

TEST_F(ReactionsClear, RefusedClearKeepsTheBubblesAndTheNextOneClearsThem)
{
    dialog->processStudentReactions({"{1F44D}", "{2753}"}, {"3", "1"});
    ASSERT_TRUE(waitUntil([&] { return reactionsShown(root) == 2; }));

    QSignalSpy replies(client.get(), &clsVellReactions::on_clearReactionsRequestComplete);
    QSignalSpy succeeded(dialog.get(), &MovingReactionDialog::sendClearReactionsApiSucceeded);
    rig.cloud.queueFault("POST", TestCloudReactions::CLEAR_POST, TestCloudFault::withStatus(500));
    pressClear();
    ASSERT_TRUE(replies.wait(kWaitMs));
    EXPECT_EQ(replies.at(0).at(0).toBool(), false);
    EXPECT_EQ(succeeded.count(), 0);
    EXPECT_EQ(reactionsShown(root), 2);
    EXPECT_FALSE(root->property("clearAnimationRunning").toBool());

    const auto countsOnScreen = [&] {
        QStringList counts;
        for (int slot = 0; slot < 2; ++slot) {
            QQuickItem *bubble = nullptr;
            QMetaObject::invokeMethod(reactionsViewItem(root, "emojiRepeater"), "itemAt",
                                      Q_RETURN_ARG(QQuickItem *, bubble), Q_ARG(int, slot));
            QQuickItem *count = bubble ? bubble->findChild<QQuickItem *>(QStringLiteral("countText")) : nullptr;
            if (count && bubble->isVisible() && count->isVisible())
                counts << count->property("text").toString();
        }
        return counts;
    };
    EXPECT_TRUE(waitUntil([&] {
        return countsOnScreen() == QStringList{"3", "1"};
    })) << countsOnScreen().join(QLatin1Char(',')).toStdString();
    pressClear();
    ASSERT_TRUE(succeeded.wait(kWaitMs));
    // The cloud cleared them: no count stays while the bubbles drop away.
    EXPECT_EQ(countsOnScreen(), QStringList());
    ASSERT_TRUE(waitUntil([&] { return reactionsShown(root) == 0 && int(root->height()) == 60; }));
    EXPECT_TRUE(StudentReactionsProcessor::instance()->studentReactionsUnicodeList().isEmpty());

    const auto requests = rig.cloud.requests("POST", TestCloudReactions::CLEAR_POST);
    ASSERT_EQ(requests.size(), 2u);
    for (const auto &request : requests)
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object(),
                  (QJsonObject{{"meetingId", kClearMeeting}}));
    // The client is asked for once and remembered.
    EXPECT_EQ(rig.toolbar->callCount(QStringLiteral("getReactions")), 1);
}

} // namespace
