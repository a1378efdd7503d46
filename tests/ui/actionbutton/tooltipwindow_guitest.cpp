#include "support/DeferredDeletes.h"
#include "ui/clsTopmostCustomTooltipWindow.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(TopmostTooltipWindow, ShowsAtOnceBelowThePointAndStaysOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint middle = area.center();
    const struct
    {
        const char *where;
        QPoint point;
    } cases[] = {{"middle", middle},
                 {"right edge", QPoint(area.right() - 2, middle.y())},
                 {"left edge", QPoint(area.left() + 2, middle.y())},
                 {"bottom edge", QPoint(middle.x(), area.bottom() - 2)}};
    for (const auto &c : cases) {
        QPointer<clsTopmostCustomTooltipWindow> window =
            new clsTopmostCustomTooltipWindow(nullptr, c.point, "Collapse Toolbar\nsecond line");
        EXPECT_TRUE(window->isVisible()) << c.where;
        EXPECT_EQ(window->lines(), (QStringList{"Collapse Toolbar", "second line"}));
        EXPECT_EQ(window->font().family(), "Open Sans");
        EXPECT_EQ(window->font().pointSize(), 12);
        EXPECT_TRUE(area.contains(window->geometry())) << c.where;
        if (QLatin1String(c.where) == QLatin1String("middle")) {
            EXPECT_LE(qAbs(window->x() + window->width() / 2 - c.point.x()), 1);
            EXPECT_EQ(window->y(), c.point.y()) << "placed below the point";
        }
        window->onTooltipDismissed();
        EXPECT_FALSE(window->isVisible());
        flushDeferredDeletes();
        EXPECT_TRUE(window.isNull()) << c.where;
    }
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 0);
}

TEST(TopmostTooltipWindow, KillAllHidesEveryWindowAndUnclaimedOnesReleaseThemselves)
{
    QPointer<clsTopmostCustomTooltipWindow> first = new clsTopmostCustomTooltipWindow(nullptr, QPoint(50, 50), "a");
    QPointer<clsTopmostCustomTooltipWindow> second = new clsTopmostCustomTooltipWindow(nullptr, QPoint(90, 50), "b");
    EXPECT_NE(first->registryId(), second->registryId());
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 2);
    QSignalSpy firstGone(first.data(), &clsTopmostCustomTooltipWindow::on_selfDestruct);
    QSignalSpy secondGone(second.data(), &clsTopmostCustomTooltipWindow::on_selfDestruct);

    clsTopmostCustomTooltipWindow::killAll();
    EXPECT_EQ(firstGone.count(), 1);
    EXPECT_EQ(secondGone.count(), 1);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(clsTopmostCustomTooltipWindow::openWindowCount(), 0);
    flushDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(second.isNull());
}
