#include "ui/customcontrols/clsVellBarChartVerticalBar.h"

#include "BarChartRig.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHoverEvent>
#include <QSignalSpy>

#include <algorithm>

namespace {

class VerticalBar : public ::testing::Test
{
protected:
    VerticalBar() { rig.chart.show(); }

    clsVellBarChartVerticalBar *makeBar(clsVellBarData *data, int w = 100, int h = 303)
    {
        auto *bar = new clsVellBarChartVerticalBar(&rig.chart);
        bar->setData(data);
        bar->setGeometry(0, 0, w, h);
        bar->show();
        return bar;
    }

    // Length of the column at the centre line, counted upwards from the base.
    static int columnLength(clsVellBarChartVerticalBar *bar, const QColor &fill)
    {
        const QImage image = bar->grab().toImage();
        const int cx = bar->width() / 2;
        int length = 0;
        for (int y = bar->barBaseY() - 1; y >= 0; --y) {
            if ((image.pixel(cx, y) & 0xffffff) != (fill.rgb() & 0xffffff))
                break;
            ++length;
        }
        return length;
    }

    BarChartRig rig;
};

TEST_F(VerticalBar, LayoutFollowsTheWidgetSize)
{
    auto *bar = makeBar(nullptr);
    EXPECT_EQ(bar->plotTop(), 43);
    struct Case
    {
        int w, h;
    };
    for (const Case c : {Case{100, 303}, Case{60, 150}, Case{20, 103}}) {
        bar->calculateLayout(QSize(c.w, c.h));
        EXPECT_EQ(bar->barMaxHeight(), c.h - 103);
        EXPECT_EQ(bar->barBaseY(), c.h - 60);
        EXPECT_EQ(bar->legendTop(), c.h - 52);
        EXPECT_EQ(bar->columnWidth(), c.w - 20);
    }
    bar->resize(80, 250);
    EXPECT_EQ(bar->barMaxHeight(), 147);
    EXPECT_EQ(bar->columnWidth(), 60);
}

TEST_F(VerticalBar, ColumnLengthComesFromTheRoundedPercentage)
{
    // 303 px high: a 100 % column is 200 px.
    struct Case
    {
        int count, sum, length;
        const char *name;
    };
    const Case cases[] = {
        {1, 201, 0, "Answer A, 1 response, not graded"},            // 0.497 % rounds to 0: nothing shown
        {1, 200, 2, "Answer A, 1 response, 1 percent, not graded"}, // 0.5 % rounds up to 1 %
        {25, 100, 50, "Answer A, 25 responses, 25 percent, not graded"},
        {333, 1000, 66, "Answer A, 333 responses, 33 percent, not graded"},
        {334, 1000, 66, "Answer A, 334 responses, 33 percent, not graded"}, // same percentage, same height
        {5, 5, 200, "Answer A, 5 responses, 100 percent, not graded"},
        {3, 0, 0, "Answer A, 3 responses, not graded"},
    };
    const QColor ungraded = barThemeColor("barchart/ungraded");
    for (const Case &c : cases) {
        rig.sum = c.sum;
        clsVellBarData *data = rig.makeData(QStringLiteral("A"), c.count);
        auto *bar = makeBar(data);
        EXPECT_EQ(columnLength(bar, ungraded), c.length) << c.count << "/" << c.sum;
        EXPECT_EQ(clsVellBarChartBarSupport::accessibleName(data, true), QString::fromLatin1(c.name));
        // Count and percentage sit above the column only when it is shown.
        const QImage image = bar->grab().toImage();
        EXPECT_EQ(hasDarkPixel(image, QRect(0, 0, bar->width(), bar->barBaseY() - c.length)), c.length > 0)
            << c.count << "/" << c.sum;
        delete bar;
    }
}

TEST_F(VerticalBar, FillColourAndCheckBadgeFollowGradingAndResponseType)
{
    struct Case
    {
        int responseType;
        clsVellBarData::GRADESELECTION_t selection;
        const char *colourKey;
        bool badge;
    };
    const Case cases[] = {
        {0, clsVellBarData::SELECTION_UNGRADED, "barchart/ungraded", false},
        {1, clsVellBarData::SELECTION_CORRECT, "barchart/graded/correct", true},
        {1, clsVellBarData::SELECTION_INCORRECT, "barchart/graded/incorrect", false},
        {1, clsVellBarData::SELECTION_NEUTRAL, "barchart/ungraded", false},
        {1, clsVellBarData::SELECTION_PARTIALLY_CORRECT, "barchart/ungraded", false},
        {2, clsVellBarData::SELECTION_CORRECT, "barchart/anon", false},
    };
    rig.sum = 2;
    for (const Case &c : cases) {
        clsVellBarData *data = rig.makeData(QStringLiteral("B"), 1);
        data->m_selection = c.selection;
        auto *bar = makeBar(data);
        bar->m_responseType = c.responseType;
        EXPECT_EQ(columnLength(bar, barThemeColor(c.colourKey)), 100) << c.colourKey;
        const QImage image = bar->grab().toImage();
        const QRect badge(bar->width() / 2 - 9, bar->legendTop() + 34, 18, 18);
        EXPECT_EQ(hasPixelOtherThan(image, image.pixelColor(0, 0), badge), c.badge)
            << c.responseType << " " << c.selection;
        delete bar;
    }
}

TEST_F(VerticalBar, ClicksAndSelectionKeysReportOnlyWhileHoverIsVisible)
{
    rig.sum = 1;
    auto *bar = makeBar(rig.makeData(QStringLiteral("C"), 1));
    QSignalSpy clicks(bar, &clsVellBarChartVerticalBar::on_click);
    for (const bool visible : {true, false}) {
        bar->handleHoverVisibility(visible);
        clicks.clear();
        sendMouse(bar, QEvent::MouseButtonRelease, QPointF(50, 100));
        for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            EXPECT_TRUE(sendKey(bar, key)) << "selection keys are never passed on";
        sendKey(bar, Qt::Key_A);
        EXPECT_EQ(clicks.size(), visible ? 4 : 0);
        EXPECT_EQ(rig.chart.keys, QList<int>{Qt::Key_A}) << "only other keys reach the chart";
        rig.chart.keys.clear();
        if (!clicks.isEmpty()) {
            EXPECT_EQ(clicks.first().first().value<clsVellBarChartVerticalBar *>(), bar);
        }
    }
    bar->emitOnClick();
    EXPECT_EQ(clicks.size(), 1) << "emitOnClick reports whatever the hover state";
}

TEST_F(VerticalBar, HoveringIsReportedEvenWithHoverHidden)
{
    auto *bar = makeBar(rig.makeData(QStringLiteral("D"), 0));
    QSignalSpy hovering(bar, &clsVellBarChartVerticalBar::on_hovering);
    bar->handleHoverVisibility(false);
    bar->setHoverState(true);
    EXPECT_TRUE(bar->isHovered());
    EXPECT_EQ(hovering.size(), 1);
    bar->setHoverState(false);
    EXPECT_FALSE(bar->isHovered());

    // A move without an enter counts as the enter.
    LogCapture log(LogCapture::Warnings);
    QHoverEvent move(QEvent::HoverMove, QPointF(5, 5), bar->mapToGlobal(QPointF(5, 5)), QPointF(4, 4));
    QCoreApplication::sendEvent(bar, &move);
    EXPECT_TRUE(bar->isHovered());
    EXPECT_EQ(hovering.size(), 2);
    EXPECT_TRUE(log.anyContains(QStringLiteral("missed hoverEnter")));

    // The hover fill shows only while hover is visible.
    const QImage hidden = bar->grab().toImage();
    bar->handleHoverVisibility(true);
    const QImage shown = bar->grab().toImage();
    EXPECT_NE(hidden.pixel(50, 100), shown.pixel(50, 100));
}

TEST_F(VerticalBar, FocusNamesTheAnswerForScreenReaders)
{
    rig.sum = 2;
    struct Case
    {
        int count;
        clsVellBarData::GRADESELECTION_t selection;
        const char *name;
    };
    const Case cases[] = {
        {1, clsVellBarData::SELECTION_UNGRADED, "Answer A, 1 response, 50 percent, not graded"},
        {2, clsVellBarData::SELECTION_CORRECT, "Answer A, 2 responses, 100 percent, correct"},
        {0, clsVellBarData::SELECTION_PARTIALLY_CORRECT, "Answer A, 0 responses, incorrect"},
    };
    for (const Case &c : cases) {
        clsVellBarData *data = rig.makeData(QStringLiteral("A"), c.count);
        data->m_selection = c.selection;
        auto *bar = makeBar(data);
        EXPECT_EQ(bar->accessibleName(), QStringLiteral("Answer Bar"));
        sendFocus(bar, QEvent::FocusIn, Qt::TabFocusReason);
        EXPECT_EQ(bar->accessibleName(), QString::fromLatin1(c.name));
        delete bar;
    }

    auto *empty = makeBar(nullptr);
    sendFocus(empty, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_EQ(empty->accessibleName(), QStringLiteral("Answer Bar"));
    LogCapture log(LogCapture::Typed);
    EXPECT_EQ(empty->getDataSelection(), clsVellBarData::SELECTION_UNGRADED);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("null data")));
}

TEST_F(VerticalBar, FocusPolicyFollowsTheAccessibilityFlag)
{
    for (const bool on : {true, false}) {
        AccessibilitySwitch flag(on);
        auto *bar = makeBar(nullptr);
        EXPECT_EQ(bar->focusPolicy(), on ? Qt::StrongFocus : Qt::NoFocus);
        globalAccessibility = !on;
        bar->setupFocusPolicy();
        EXPECT_EQ(bar->focusPolicy(), on ? Qt::NoFocus : Qt::StrongFocus);
        EXPECT_EQ(bar->testAttribute(Qt::WA_KeyboardFocusChange), !on);
        delete bar;
    }
}

} // namespace

// A count of four digits and more shows whole over its column: as wide as
// the count face draws it where the bar has room, inside the bar where it
// has not.
TEST_F(VerticalBar, CountsOfAnyNumberOfDigitsFitTheirLabel)
{
    struct Case
    {
        int count, sum, width;
    };
    const int s = clsVellBarChartBarSupport::scaledFontSize(17);
    const QFontMetrics face(QFont(QStringLiteral("Open Sans"), s, 600));
    const QColor ungraded = barThemeColor("barchart/ungraded");
    for (const Case c : {Case{1100, 2000, 100}, Case{123456, 200000, 100}, Case{123456, 200000, 55}}) {
        rig.sum = c.sum;
        auto *bar = makeBar(rig.makeData(QStringLiteral("A"), c.count), c.width);
        const QString count = QString::number(c.count);
        const int top = bar->barBaseY() - columnLength(bar, ungraded);
        const QImage image = bar->grab().toImage();
        // The count's line only (the percentage sits under it); its light edge pixels aside.
        QRect ink;
        for (int y = std::max(0, top - 43); y < top - 24; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (qGray(image.pixel(x, y)) < 128)
                    ink |= QRect(x, y, 1, 1);
            }
        }
        ASSERT_FALSE(ink.isNull()) << c.count;
        EXPECT_GT(ink.left(), 0) << c.count << " at " << c.width << " px is cut on the left";
        EXPECT_LT(ink.right(), bar->width() - 1) << c.count << " at " << c.width << " px is cut on the right";
        if (face.horizontalAdvance(count) < c.width - 2) {
            EXPECT_GE(ink.width(), face.tightBoundingRect(count).width() - 5)
                << c.count << " drawn " << ink.width() << " px wide at " << c.width << " px";
        }
        delete bar;
    }
}
