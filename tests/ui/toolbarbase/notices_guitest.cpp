// The toolbar's notice that the live channel stays down, as the instructor
// sees it: its title drawn in the notice, and the notice beside the toolbar,
// also once the toolbar grows around its results below the strip.

#include "ui/toolbar/ToolbarLiveChannelNotice.h"
#include "util/NoticePlacement.h"

#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>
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

// A toolbar at the screen's foot has its notice above it; a notice whose
// text grows once shown would reach down over the toolbar's buttons.
TEST(NoticeBesideAnchor, ANoticeThatGrowsAsItShowsStaysClearOfItsAnchor)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget toolbar(nullptr, Qt::FramelessWindowHint);
    toolbar.setGeometry(QRect(area.left() + 200, area.bottom() - 70, 420, 62));
    toolbar.show();

    QDialog notice(nullptr, Qt::FramelessWindowHint);
    auto *text = new QLabel(QStringLiteral("The live connection could not be set up."), &notice);
    (new QVBoxLayout(&notice))->addWidget(text);
    keepNoticeBeside(&notice, &toolbar);
    notice.show();
    ASSERT_TRUE(waitUntil([&] { return notice.isVisible(); }));
    ASSERT_LT(notice.frameGeometry().bottom(), toolbar.frameGeometry().top()) << "the notice is not above its toolbar";

    text->setText(QStringLiteral("Responses are still counted.\n").repeated(12));
    EXPECT_TRUE(waitUntil([&] { return notice.height() > 200; })) << "the notice never grew";
    EXPECT_TRUE(waitUntil([&] { return !notice.frameGeometry().intersects(toolbar.frameGeometry()); }))
        << "the grown notice, " << notice.height() << " px high, reaches down to " << notice.frameGeometry().bottom()
        << " over the toolbar at " << toolbar.frameGeometry().top();
}

} // namespace
