#include "ui/customcontrols/clsVellCustomList.h"

#include "CustomControlsRig.h"
#include "platforms/PMNotifier.h"
#include "support/NonActivatingPanel.h"
#include "support/ActivateWindow.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QStringList>

namespace {

const QString kCheckMark = QStringLiteral(":/resources/images/check-thick.svg");
const QString kHeaderImage = QStringLiteral(":/resources/images/radio-button-selected-quiz.svg");

// A shown list with rows laid out as a combo would open it.
class CustomList : public ::testing::Test
{
protected:
    CustomList()
        : list(&owner, nullptr)
    {
        list.setTopmost(true);
        list.setAccessibleName(QStringLiteral("Question Type List"));
    }

    // A header Alpha, then the enabled rows Beta and Gamma.
    void fillHeaderBetaGamma()
    {
        list.addItem(QStringLiteral("alpha"), QStringLiteral("Alpha"), true, QString());
        list.addItem(QStringLiteral("beta"), QStringLiteral("Beta"), false, QString());
        list.addItem(QStringLiteral("gamma"), QStringLiteral("Gamma"), false, QString());
        list.placeSelectionOver(QRect(QPoint(100, 100), QPoint(255, 131)));
    }

    // Records the list's signals as one ordered trace.
    QStringList trace()
    {
        QObject::connect(&list, &clsVellCustomList::on_itemSelected, &list,
                         [this](int row) { events << QStringLiteral("selected %1").arg(row); });
        QObject::connect(&list, &clsVellCustomList::on_tabPressed, &list,
                         [this](bool back) { events << QStringLiteral("tab %1").arg(back); });
        QObject::connect(&list, &clsVellCustomList::on_escPressed, &list, [this] { events << QStringLiteral("esc"); });
        QObject::connect(&list, &clsVellCustomListBase::on_lostFocus, &list,
                         [this] { events << QStringLiteral("lost"); });
        return events;
    }

    QWidget owner;
    clsVellCustomList list;
    QStringList events;
};

} // namespace

TEST_F(CustomList, DuplicateKeyInAnyCaseAddsNothingAtAll)
{
    list.addItem(QStringLiteral("B"), QStringLiteral("Bee"), false, QString());
    LogCapture log;
    list.addItem(QStringLiteral("b"), QStringLiteral("other"), true, kHeaderImage);
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.itemLabel(0), QStringLiteral("Bee"));
    EXPECT_FALSE(list.isHeaderRow(0));
    EXPECT_TRUE(list.imageSource(0).isEmpty());
    EXPECT_TRUE(list.getItemEnabled(QStringLiteral("B")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("already exists")));
}

TEST_F(CustomList, RemovingARowKeepsTheOthersOwnFlagsAndImage)
{
    list.addItem(QStringLiteral("alpha"), QStringLiteral("Alpha"), false, QString());
    list.addItem(QStringLiteral("beta"), QStringLiteral("Beta"), true, kHeaderImage);
    list.addItem(QStringLiteral("gamma"), QStringLiteral("Gamma"), false, QString());
    list.sizeList(QSize(200, 3 * 33 + 4));

    list.removeItem(QStringLiteral("BETA"));
    ASSERT_EQ(list.rowCount(), 2);
    EXPECT_EQ(list.getItemKey(1), QStringLiteral("gamma"));
    EXPECT_EQ(list.itemLabel(1), QStringLiteral("Gamma"));
    EXPECT_FALSE(list.isHeaderRow(1));
    EXPECT_TRUE(list.imageSource(1).isEmpty());
    EXPECT_TRUE(list.getItemEnabled(QStringLiteral("gamma")));
    EXPECT_FALSE(list.imageRect(1).has_value());

    LogCapture log(LogCapture::Typed);
    list.removeItem(QStringLiteral("beta"));
    EXPECT_TRUE(log.has("critical removeItem failed to find beta"));

    list.removeAllItems();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_TRUE(log.has("debug removeAllItems All items removed. Count: 0"));
}

TEST_F(CustomList, RowsAreAskedForByKeyAndPositionWithWarningsOutsideTheList)
{
    list.addItem(QStringLiteral("a"), QStringLiteral("A"), false, QString());
    list.addItem(QStringLiteral("h"), QStringLiteral("H"), true, QString());
    EXPECT_FALSE(list.getItemEnabled(QStringLiteral("h"))); // a header is added disabled

    LogCapture log(LogCapture::Warnings);
    EXPECT_TRUE(list.updateItemLabel(QStringLiteral("A"), QStringLiteral("A2")));
    EXPECT_EQ(list.itemLabel(0), QStringLiteral("A2"));
    EXPECT_FALSE(list.updateItemLabel(QStringLiteral("x"), QStringLiteral("X")));
    list.setItemEnabled(QStringLiteral("x"), true);
    EXPECT_FALSE(list.getItemEnabled(QStringLiteral("x")));
    EXPECT_EQ(list.getItemKey(2), QString());
    list.selectIndex(2);
    EXPECT_EQ(list.selectedIndex(), -1);
    EXPECT_EQ(log.lines(),
              QStringList({QStringLiteral("updateItemLabel failed to find x"),
                           QStringLiteral("setItemEnabled -1 true out of range: 2"),
                           QStringLiteral("getItemEnabled -1 out of range"),
                           QStringLiteral("getItemKey invalid index: 2"), QStringLiteral("selectIndex( 2 ) invalid")}));
}

TEST_F(CustomList, RowContentRectanglesDependOnHeaderImageAndCheckMark)
{
    list.addItem(QStringLiteral("h1"), QStringLiteral("Header with image"), true, kHeaderImage);
    list.addItem(QStringLiteral("r1"), QStringLiteral("Plain"), false, QString());
    list.addItem(QStringLiteral("h2"), QStringLiteral("Header"), true, QString());
    list.sizeList(QSize(200, 3 * 33 + 4)); // rows 32 tall at 3, 36, 69

    // Without a check mark a plain row's label starts at x1 + 12.
    EXPECT_EQ(list.textRect(1), QRect(QPoint(13, 38), QPoint(191, 61)));
    ASSERT_TRUE(list.setSelectionCheckMark(kCheckMark));
    list.sizeList(QSize(200, 3 * 33 + 4));

    const struct
    {
        int row;
        QRect text;
        QRect check;
        std::optional<QRect> image;
    } cases[] = {
        {0, QRect(QPoint(29, 5), QPoint(191, 28)), QRect(QPoint(3, 13), QPoint(12, 20)),
         QRect(QPoint(9, 11), QPoint(25, 21))},
        {1, QRect(QPoint(23, 38), QPoint(191, 61)), QRect(QPoint(9, 46), QPoint(18, 53)), std::nullopt},
        {2, QRect(QPoint(13, 71), QPoint(191, 94)), QRect(QPoint(3, 79), QPoint(12, 86)), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(list.textRect(c.row), c.text);
        EXPECT_EQ(list.checkMarkRect(c.row), c.check);
        EXPECT_EQ(list.imageRect(c.row), c.image);
    }
    EXPECT_EQ(list.checkMarkRect(0).size(), QSize(10, 8));
    EXPECT_EQ(list.imageRect(0)->size(), QSize(17, 11));
}

TEST_F(CustomList, InvalidCheckMarkWarnsButStillMovesLabels)
{
    list.addItem(QStringLiteral("r"), QStringLiteral("Row"), false, QString());
    LogCapture log(LogCapture::Warnings);
    EXPECT_FALSE(list.setSelectionCheckMark(QStringLiteral(":/no/such.svg")));
    EXPECT_TRUE(log.has("Failed to set checkmark: :/no/such.svg"));
    list.sizeList(QSize(200, 37));
    EXPECT_EQ(list.textRect(0).left(), 23);
}

TEST_F(CustomList, KeyboardMovesWithoutWrappingAndAnnouncesEachRow)
{
    auto reader = std::make_shared<RecordingScreenReader>();
    list.setScreenReaderOutput(reader);
    fillHeaderBetaGamma();
    list.resetHoverAndKeyboardIndex();

    const struct
    {
        int key;
        int row;
        const char *description;
        bool atEnd;
    } steps[] = {
        {Qt::Key_Down, 1, "Question Type List, Beta", false},
        {Qt::Key_Up, 0, "Question Type List, Alpha, unavailable", false},
        {Qt::Key_Up, 0, "Question Type List, Alpha, unavailable", true},
        {Qt::Key_Down, 1, "Question Type List, Beta", false},
        {Qt::Key_Down, 2, "Question Type List, Gamma", false},
        {Qt::Key_Down, 2, "Question Type List, Gamma", true},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(testing::Message() << s.key << " to " << s.row);
        list.setAccessibleDescription(QString());
        reader->events.clear();
        LogCapture log;
        sendKey(&list, s.key);
        EXPECT_EQ(list.keyboardIndex(), s.row);
        EXPECT_EQ(list.hoverIndex(), s.row);
        EXPECT_TRUE(list.keyboardNavigation());
        EXPECT_EQ(list.accessibleDescription(), QString::fromUtf8(s.description));
        EXPECT_EQ(reader->postedFor(&list), QList<QAccessible::Event>({QAccessible::Focus, QAccessible::NameChanged}));
        EXPECT_EQ(reader->events.value(0).child, -1);
        EXPECT_EQ(log.has(qPrintable(QStringLiteral("m_keyboardIndex=%1 is beyound max range").arg(s.row))), s.atEnd);
    }
    EXPECT_TRUE(list.isKeyboardSelectedItemEnabled());
}

TEST_F(CustomList, WithoutAScreenReaderTheDescriptionStillFollowsAndAnEmptyNameLeavesTheLabel)
{
    auto reader = std::make_shared<RecordingScreenReader>(false);
    list.setScreenReaderOutput(reader);
    fillHeaderBetaGamma();
    list.setAccessibleName(QString());
    list.resetHoverAndKeyboardIndex();
    list.handleKeyDown();
    EXPECT_EQ(list.accessibleDescription(), QStringLiteral("Beta"));
    EXPECT_TRUE(reader->events.isEmpty());
}

TEST_F(CustomList, BeforeAnyKeyboardRowMovesDoNothingAndSpaceChoosesNoRow)
{
    // Never shown: showing a dialog focuses it, which points at the first row.
    fillHeaderBetaGamma();
    list.selectIndex(1);
    trace();
    list.handleKeyUp();
    list.handleKeyDown();
    EXPECT_EQ(list.keyboardIndex(), -1);
    EXPECT_EQ(list.hoverIndex(), -1);

    sendKey(&list, Qt::Key_Space);
    EXPECT_EQ(events, QStringList{QStringLiteral("selected -1")});
    EXPECT_EQ(list.selectedIndex(), -1);
    EXPECT_TRUE(list.isHidden());
}

TEST_F(CustomList, SpaceReturnAndEnterChooseTheKeyboardRowButNotADisabledOne)
{
    const int keys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter};
    fillHeaderBetaGamma();
    trace();
    for (int key : keys) {
        SCOPED_TRACE(key);
        // An enabled row: chosen, reported, hidden.
        list.selectIndex(1);
        list.show();
        list.resetHoverAndKeyboardIndex();
        list.handleKeyDown();
        list.handleKeyDown();
        events.clear();
        EXPECT_FALSE(sendKey(&list, key)); // left unaccepted: no default button, no dialog accept
        EXPECT_EQ(events.value(0), QStringLiteral("selected 2"));
        EXPECT_EQ(list.selectedIndex(), 2);
        EXPECT_FALSE(list.isVisible());

        // The disabled header: only hidden; the current row stays.
        list.selectIndex(1);
        list.show();
        list.resetHoverAndKeyboardIndex();
        events.clear();
        sendKey(&list, key);
        EXPECT_FALSE(events.join(QLatin1Char(' ')).contains(QStringLiteral("selected")));
        EXPECT_EQ(list.selectedIndex(), 1);
        EXPECT_FALSE(list.isVisible());
    }
}

TEST_F(CustomList, PointerHighlightsEnabledRowsAndReleaseChoosesTheHitRow)
{
    fillHeaderBetaGamma(); // rows at y 3..34, 36..67, 69..100
    trace();
    list.show();

    sendMouse(&list, QEvent::MouseMove, QPointF(50, 50));
    EXPECT_EQ(list.hoverIndex(), 1);
    sendMouse(&list, QEvent::MouseMove, QPointF(50, 10.4)); // the disabled header
    EXPECT_EQ(list.hoverIndex(), -1);
    EXPECT_FALSE(list.keyboardNavigation());

    const struct
    {
        QPointF pos;
        QStringList selections;
        int selected;
    } releases[] = {
        {QPointF(50, 10), {}, 1},                                 // disabled: hidden, no signal
        {QPointF(50, 35.2), {QStringLiteral("selected -1")}, -1}, // the gap between rows
        {QPointF(50, 80), {QStringLiteral("selected 2")}, 2},     // an enabled row
    };
    for (const auto &r : releases) {
        SCOPED_TRACE(r.pos.y());
        list.selectIndex(1);
        list.show();
        events.clear();
        sendMouse(&list, QEvent::MouseButtonRelease, r.pos);
        QStringList chosen;
        for (const QString &e : events)
            if (e.startsWith(QStringLiteral("selected")))
                chosen << e;
        EXPECT_EQ(chosen, r.selections);
        EXPECT_EQ(list.selectedIndex(), r.selected);
        EXPECT_FALSE(list.isVisible());
    }
}

TEST_F(CustomList, EscapeAndTabDismissTheListWithTheirSignalsInOrder)
{
    fillHeaderBetaGamma();
    trace();
    const struct
    {
        int key;
        QStringList expected;
        bool accepted;
    } cases[] = {
        {Qt::Key_Escape, {QStringLiteral("esc"), QStringLiteral("lost")}, false},
        {Qt::Key_Tab, {QStringLiteral("tab 0")}, true},
        {Qt::Key_Backtab, {QStringLiteral("tab 1")}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        list.show();
        events.clear();
        EXPECT_EQ(sendKey(&list, c.key), c.accepted);
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(list.isVisible());
    }

    // A hidden list lets Tab through to the widget handling.
    events.clear();
    sendKey(&list, Qt::Key_Tab);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CustomList, FocusInPointsAtTheFirstRowAndAnnouncesItLater)
{
    auto reader = std::make_shared<RecordingScreenReader>();
    list.setScreenReaderOutput(reader);
    list.setFocusAnnouncementDelay(1);
    fillHeaderBetaGamma();
    trace();
    ASSERT_TRUE(activate(&list));
    list.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitUntil([&] { return list.hasFocus(); }));
    EXPECT_EQ(list.keyboardIndex(), 0);
    EXPECT_EQ(list.hoverIndex(), 0);
    EXPECT_TRUE(list.keyboardNavigation());

    ASSERT_TRUE(waitUntil([&] { return !list.accessibleDescription().isEmpty(); }));
    EXPECT_EQ(list.accessibleDescription(), QStringLiteral("Question Type List, Alpha, unavailable"));
    // Showing the dialog and activating its window each focus it: one
    // announcement pair per focus-in.
    const QList<QAccessible::Event> posted = reader->postedFor(&list);
    ASSERT_GE(posted.size(), 2);
    EXPECT_EQ(posted.mid(0, 2), QList<QAccessible::Event>({QAccessible::Focus, QAccessible::NameChanged}));

    // Losing the focus reports it to the owner.
    events.clear();
    QWidget other;
    ASSERT_TRUE(activate(&other));
    EXPECT_TRUE(events.contains(QStringLiteral("lost")));
}

TEST_F(CustomList, FocusInAnnouncementIsSkippedWhenTheListIsNoLongerFocused)
{
    auto reader = std::make_shared<RecordingScreenReader>();
    list.setScreenReaderOutput(reader);
    list.setFocusAnnouncementDelay(1);
    fillHeaderBetaGamma();
    LogCapture log;
    sendFocus(&list, QEvent::FocusIn, Qt::OtherFocusReason); // never really focused
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("Skipping accessibility announcement")); }));
    EXPECT_TRUE(list.accessibleDescription().isEmpty());
    EXPECT_TRUE(reader->events.isEmpty());
}

TEST_F(CustomList, PlacementSizesTheListOverTheAnchorAndKeepsItOnTheScreen)
{
    for (int i = 0; i < 5; ++i)
        list.addItem(QStringLiteral("k%1").arg(i), QStringLiteral("Row %1").arg(i), false, QString());
    list.placeSelectionOver(QRect(QPoint(100, 200), QPoint(255, 231)));
    EXPECT_EQ(list.size(), QSize(168, 169));
    EXPECT_EQ(list.pos(), QPoint(88, 194));
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(list.winId()), 1002);
    expectNonActivatingPanel(&list);

    const QRect available = owner.screen()->availableGeometry();
    const QRect low(QPoint(100, available.bottom() - 73), QPoint(255, available.bottom() - 42));
    list.placeSelectionOver(low);
    EXPECT_EQ(list.pos(), QPoint(88, available.bottom() - 169));

    const QRect high(QPoint(100, available.top() - 20), QPoint(255, available.top() + 11));
    list.placeSelectionOver(high);
    EXPECT_EQ(list.pos(), QPoint(88, available.top()));
}
