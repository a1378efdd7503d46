#include "ui/customcontrols/clsVellCustomListBase.h"

#include "CustomControlsRig.h"
#include "platforms/FocusFrameManager.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

namespace {

// The smallest concrete popup: records what the base hands to a subclass.
class RecordingListBase : public clsVellCustomListBase
{
public:
    explicit RecordingListBase(QWidget *owner = nullptr)
        : clsVellCustomListBase(owner, nullptr)
    {
    }

    void resetItemRectList() override
    {
        ++resets;
        itemRects.clear();
    }
    void appendItemRect(QRect rowRect) override { itemRects << rowRect; }
    void paintItem(int row, QPainter &) override { paintedRows << row; }

    void setKeyboardRow(int row, bool navigation = true)
    {
        m_hoverIndex = m_keyboardIndex = row;
        m_keyboardNavigation = navigation;
    }

    int resets = 0;
    QList<QRect> itemRects;
    QList<int> paintedRows;
};

void addKeys(RecordingListBase &list, int count)
{
    for (int i = 0; i < count; ++i)
        list.addItemKey(QStringLiteral("key%1").arg(i));
}

// Pixels painted exactly in the focus-ring colour.
int ringPixels(QWidget &widget)
{
    const QImage image = widget.grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == QColor(QStringLiteral("#0565C0")) ? 1 : 0;
    return count;
}

} // namespace

struct ListLayoutCase
{
    int rows;
    QSize size;
    int rowHeight;
    int lastTop;
};

TEST(CustomListBase, LayoutSpacesRowsOnePixelApartInsideTheMargins)
{
    const ListLayoutCase cases[] = {
        {10, QSize(300, 334), 32, 300},
        {1, QSize(300, 37), 33, 3},
        {2, QSize(168, 70), 32, 36},
        {3, QSize(200, 100), 31, 67},
    };
    for (const ListLayoutCase &c : cases) {
        SCOPED_TRACE(c.rows);
        RecordingListBase list;
        addKeys(list, c.rows);
        list.sizeList(c.size);

        EXPECT_EQ(list.listRect(), QRect(QPoint(0, 0), QPoint(c.size.width() - 1, c.size.height() - 1)));
        EXPECT_EQ(list.size(), c.size);
        ASSERT_EQ(list.hitRects().size(), c.rows);
        ASSERT_EQ(list.rowPaths().size(), c.rows);
        EXPECT_EQ(list.itemRects, list.hitRects()); // the subclass sees every row, in order
        for (int i = 0; i < c.rows; ++i) {
            const QRect r = list.hitRects().at(i);
            EXPECT_EQ(r.left(), 1);
            EXPECT_EQ(r.right(), c.size.width() - 2);
            EXPECT_EQ(r.top(), 3 + i * (c.rowHeight + 1));
            EXPECT_EQ(r.height(), c.rowHeight);
        }
        EXPECT_EQ(list.hitRects().last().top(), c.lastTop);
    }
}

TEST(CustomListBase, TenRowsEndTwoPixelsAboveTheFrameAndALoneRowIsRoundedAtAllCorners)
{
    RecordingListBase ten;
    addKeys(ten, 10);
    ten.sizeList(QSize(300, 334));
    EXPECT_EQ(ten.hitRects().last().bottom(), 331);
    // A middle row is a plain rectangle reaching into its corners.
    const QPainterPath middle = ten.rowPaths().at(4);
    EXPECT_TRUE(middle.contains(QPointF(1.3, ten.hitRects().at(4).top() - 0.7)));

    RecordingListBase lone;
    addKeys(lone, 1);
    lone.sizeList(QSize(300, 37));
    EXPECT_EQ(lone.hitRects().first(), QRect(QPoint(1, 3), QPoint(298, 35)));
    const QPainterPath path = lone.rowPaths().first();
    EXPECT_EQ(path.boundingRect().top(), 1.0);
    EXPECT_EQ(path.boundingRect().bottom(), 35.0);
    EXPECT_TRUE(path.contains(QPointF(150, 18)));
    for (const QPointF corner : {QPointF(1.3, 1.3), QPointF(297.7, 1.3), QPointF(1.3, 34.7), QPointF(297.7, 34.7)})
        EXPECT_FALSE(path.contains(corner)) << corner.x() << "," << corner.y();
}

TEST(CustomListBase, EmptyLayoutWarnsAndKeepsTheGeometry)
{
    RecordingListBase list;
    addKeys(list, 2);
    list.sizeList(QSize(100, 70));
    const QList<QRect> before = list.hitRects();
    list.clearList();
    const int resets = list.resets;

    LogCapture log(LogCapture::Warnings);
    list.sizeList(QSize(100, 200));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("customList::updateRects() - empty")});
    EXPECT_TRUE(list.hitRects().isEmpty()); // cleared by clearList, not laid out again
    EXPECT_EQ(list.resets, resets);         // the subclass is not asked to start a layout
    EXPECT_EQ(list.itemRects, before);
}

TEST(CustomListBase, KeysAreFoundWithoutRegardToCaseAndDuplicatesRefused)
{
    RecordingListBase list;
    EXPECT_TRUE(list.addItemKey(QStringLiteral("Delete")));
    EXPECT_TRUE(list.addItemKey(QStringLiteral("Edit")));
    for (const char *asked : {"Delete", "delete", "DELETE"})
        EXPECT_EQ(list.findIndex(QString::fromLatin1(asked)), 0) << asked;
    EXPECT_EQ(list.findIndex(QStringLiteral("missing")), -1);

    LogCapture log;
    EXPECT_FALSE(list.addItemKey(QStringLiteral("delete")));
    EXPECT_EQ(list.keys(), QStringList({QStringLiteral("Delete"), QStringLiteral("Edit")}));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Item with key  delete already exists")));
}

TEST(CustomListBase, RemovingAKeyRenumbersTheLaterRowsAndDropsItsGeometry)
{
    RecordingListBase list;
    for (const char *k : {"a", "b", "c", "d"})
        list.addItemKey(QString::fromLatin1(k));
    list.sizeList(QSize(100, 4 * 33 + 4));
    const QRect rowOfC = list.hitRects().at(2);

    list.removeItemKey(QStringLiteral("B"));
    EXPECT_EQ(list.keys(), QStringList({QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(list.findIndex(QStringLiteral("c")), 1);
    EXPECT_EQ(list.findIndex(QStringLiteral("d")), 2);
    EXPECT_EQ(list.findIndex(QStringLiteral("b")), -1);
    ASSERT_EQ(list.hitRects().size(), 3);
    EXPECT_EQ(list.hitRects().at(1), rowOfC); // geometry stays until the next layout

    LogCapture log(LogCapture::Warnings);
    list.removeItemKey(QStringLiteral("zz"));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("removeItemKey failed to find zz")});
    EXPECT_EQ(list.rowCount(), 3);
}

TEST(CustomListBase, HitTestIncludesRowEdgesButNotGapsOrMargins)
{
    RecordingListBase list;
    addKeys(list, 3);
    list.sizeList(QSize(100, 3 * 33 + 4)); // rows at 3..34, 36..67, 69..100
    const struct
    {
        QPoint p;
        int row;
    } cases[] = {
        {{50, 3}, 0},   {{50, 34}, 0}, {{1, 20}, 0},  {{98, 20}, 0},  {{50, 35}, -1}, {{50, 36}, 1},
        {{50, 68}, -1}, {{50, 2}, -1}, {{0, 20}, -1}, {{99, 20}, -1}, {{50, 100}, 2}, {{50, 101}, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(list.findHitRect(c.p), c.row) << c.p.x() << "," << c.p.y();
}

TEST(CustomListBase, HoverLeaveClearsTheHighlightAndEachFocusOutReportsOnce)
{
    RecordingListBase list;
    list.setKeyboardRow(1);
    QSignalSpy lost(&list, &clsVellCustomListBase::on_lostFocus);

    QEvent leave(QEvent::HoverLeave);
    QCoreApplication::sendEvent(&list, &leave);
    EXPECT_EQ(list.hoverIndex(), -1);
    EXPECT_EQ(list.keyboardIndex(), 1);
    EXPECT_EQ(lost.count(), 0);

    sendFocus(&list, QEvent::FocusOut, Qt::OtherFocusReason);
    EXPECT_EQ(lost.count(), 1);
    sendFocus(&list, QEvent::FocusOut, Qt::ActiveWindowFocusReason);
    EXPECT_EQ(lost.count(), 2);
}

TEST(CustomListBase, TopmostSwitchesFlagsAndSystemBackground)
{
    RecordingListBase list;
    list.setTopmost(true);
    EXPECT_EQ(list.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(list.testAttribute(Qt::WA_NoSystemBackground));

    list.setTopmost(false);
    // Qt gives a parentless widget without flags the plain window type.
    EXPECT_FALSE(list.windowFlags() & (Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    EXPECT_EQ(list.windowType(), Qt::Window);
    EXPECT_FALSE(list.testAttribute(Qt::WA_NoSystemBackground));
}

TEST(CustomListBase, FocusPolicyFollowsTheSwitchAtConstruction)
{
    {
        AccessibilitySwitch on(true);
        RecordingListBase list;
        EXPECT_EQ(list.focusPolicy(), Qt::StrongFocus);
    }
    AccessibilitySwitch off(false);
    RecordingListBase list;
    EXPECT_EQ(list.focusPolicy(), Qt::ClickFocus);
    EXPECT_TRUE(list.testAttribute(Qt::WA_Hover));
    EXPECT_TRUE(list.hasMouseTracking());
}

TEST(CustomListBase, FocusRingIsDrawnOnlyWithTheSwitchKeyboardNavigationAndKeyboardInteraction)
{
    ToolbarRig rig;
    const struct
    {
        bool accessibility;
        bool keyboardNavigation;
        bool lastKeyboard;
        bool ring;
    } cases[] = {
        {true, true, true, true},
        {false, true, true, false},
        {true, false, true, false},
        {true, true, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.accessibility << c.keyboardNavigation << c.lastKeyboard);
        AccessibilitySwitch sw(c.accessibility);
        if (c.lastKeyboard)
            FocusFrameManager::setLastInteractionKeyboard();
        else
            FocusFrameManager::setLastInteractionMouse();
        RecordingListBase list(&rig.toolbar);
        addKeys(list, 3);
        list.sizeList(QSize(120, 3 * 33 + 4));
        list.setKeyboardRow(1, c.keyboardNavigation);
        rig.toolbar.clearCalls();
        list.paintedRows.clear();

        if (c.ring) {
            EXPECT_GT(ringPixels(list), 0);
            // The owning toolbar hides its own frame while the list draws its ring.
            EXPECT_GT(rig.toolbar.callCount(QStringLiteral("hideFocusFrame")), 0);
        } else {
            EXPECT_EQ(ringPixels(list), 0);
            EXPECT_EQ(rig.toolbar.callCount(QStringLiteral("hideFocusFrame")), 0);
        }
        EXPECT_EQ(list.paintedRows, QList<int>({0, 1, 2}));
    }
    FocusFrameManager::setLastInteractionMouse();
}
