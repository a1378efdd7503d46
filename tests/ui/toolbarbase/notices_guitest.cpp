// The toolbar's notice that the live channel stays down, as the instructor
// sees it: its title drawn in the notice, and the notice beside the toolbar,
// also once the toolbar grows around its results below the strip.

#include "ui/toolbar/ToolbarLiveChannelNotice.h"

#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QWidget>

namespace {

// The class toolbar's strip at the screen's top, and its height with the
// results open below it.
const QRect kStrip(200, 0, 420, 62);
constexpr int kWithResultsHeight = 554;

TEST(ToolbarLiveChannelNoticeLook, ItsTitleIsDrawnAndItStaysBesideTheToolbarAsItGrows)
{
    QWidget toolbar(nullptr, Qt::FramelessWindowHint);
    toolbar.setGeometry(kStrip);
    toolbar.show();

    ToolbarLiveChannelNotice notice;
    notice.follow(true, &toolbar);
    QDialog *shown = notice.notice();
    ASSERT_TRUE(shown) << "no notice";
    EXPECT_EQ(shown->windowTitle(), ToolbarLiveChannelNotice::noticeTitle());
    // Frameless: only what its labels draw is seen.
    ASSERT_TRUE(shown->windowFlags().testFlag(Qt::FramelessWindowHint));
    QStringList drawn;
    for (const QLabel *label : shown->findChildren<QLabel *>()) {
        if (label->isVisibleTo(shown))
            drawn << label->text();
    }
    EXPECT_TRUE(drawn.contains(ToolbarLiveChannelNotice::noticeTitle())) << drawn.join(" | ").toStdString();
    EXPECT_FALSE(shown->frameGeometry().intersects(toolbar.frameGeometry()));

    toolbar.resize(kStrip.width() + 200, kWithResultsHeight);
    EXPECT_TRUE(waitUntil([&] { return !shown->frameGeometry().intersects(toolbar.frameGeometry()); }))
        << "the grown toolbar " << toolbar.frameGeometry().height() << " px high covers the notice at "
        << shown->frameGeometry().top();
    EXPECT_TRUE(shown->isVisible());
}

} // namespace
