#include "ui/customcontrols/clsVellCustomCombo.h"

#include "CustomControlsRig.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "support/NonActivatingPanel.h"
#include "support/ActivateWindow.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/theme/clsVellTheme.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QStringList>

#include <functional>

namespace {

const QString kCategoryImage = QStringLiteral(":/resources/images/radio-button-selected-quiz.svg");

// A combo in a container of its own (the results pane's way), with the
// toolbar and main window it reaches.
class CustomCombo : public ::testing::Test
{
protected:
    CustomCombo() { container.resize(200, 60); }

    std::unique_ptr<clsVellCustomCombo> makeCombo(const QStringList &keys)
    {
        auto combo = std::make_unique<clsVellCustomCombo>(&rig.toolbar, false, &container);
        combo->setGeometry(10, 10, 156, 32);
        for (const QString &key : keys) {
            if (key.startsWith(QLatin1Char('#')))
                combo->handleAddItem(key, key.mid(1), true, -1);
            else
                combo->handleAddItem(key, key.toUpper());
        }
        return combo;
    }

    // Both selection signals of a combo as one ordered trace.
    void trace(clsVellCustomCombo &combo)
    {
        QObject::connect(&combo, &clsVellCustomCombo::onSelectionChanged, &combo,
                         [this](const QString &key) { events << QStringLiteral("selection ") + key; });
        QObject::connect(&combo, &clsVellCustomCombo::onComboSelectionChanged, &combo,
                         [this](const QString &key) { events << QStringLiteral("comboSelection ") + key; });
    }

    ToolbarRig rig;
    QWidget container;
    QStringList events;
};

QImage picture(QWidget &widget)
{
    return widget.grab().toImage();
}

} // namespace

TEST_F(CustomCombo, AddingAnExistingKeyRelabelsInPlaceWithoutSignals)
{
    auto combo = makeCombo({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    trace(*combo);
    combo->handleSetCurrent(1);
    events.clear();

    combo->handleAddItem(QStringLiteral("b"), QStringLiteral("Bee"));
    EXPECT_EQ(combo->itemKeys(), QStringList({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_EQ(combo->getCurrent().second.label, QStringLiteral("Bee"));
    EXPECT_EQ(combo->getCurrentKey(), QStringLiteral("b"));

    combo->handleAddItem(QStringLiteral("b"), QStringLiteral("Header"), true, 4, QStringLiteral(":/img.svg"));
    const clsVellCustomListItem item = combo->getCurrent().second;
    EXPECT_EQ(item.key, QStringLiteral("b"));
    EXPECT_EQ(item.label, QStringLiteral("Header"));
    EXPECT_TRUE(item.isHeader);
    EXPECT_EQ(item.category, 4);
    EXPECT_EQ(item.imageSource, QStringLiteral(":/img.svg"));
    EXPECT_EQ(combo->itemKeys().size(), 3);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CustomCombo, SetCurrentByPositionOrExactKey)
{
    auto combo = makeCombo({QStringLiteral("a"), QStringLiteral("B"), QStringLiteral("b")});
    trace(*combo);
    // clang-format off
    const struct
    {
        std::function<bool(clsVellCustomCombo &)> call;
        bool changed;
        QStringList signals_;
        int current;
        QString warning;
    } steps[] = {
        {[](clsVellCustomCombo &c) { return c.handleSetCurrent(1); }, true, {QStringLiteral("selection B")}, 1, {}},
        {[](clsVellCustomCombo &c) { return c.handleSetCurrent(1); }, false, {}, 1, {}},
        {[](clsVellCustomCombo &c) { return c.handleSetCurrent(-1); }, false, {}, 1,
         QStringLiteral("handleSetCurrent( -1 ) invalid")},
        {[](clsVellCustomCombo &c) { return c.handleSetCurrent(3); }, false, {}, 1,
         QStringLiteral("handleSetCurrent( 3 ) invalid")},
        {[](clsVellCustomCombo &c) { c.handleSetCurrent(QStringLiteral("b")); return true; }, true,
         {QStringLiteral("selection b")}, 2, {}},
        {[](clsVellCustomCombo &c) { c.handleSetCurrent(QStringLiteral("A")); return false; }, false, {}, 2,
         QStringLiteral("Item not found for setCurrent: A")},
    };
    // clang-format on
    int i = 0;
    for (const auto &s : steps) {
        SCOPED_TRACE(i++);
        events.clear();
        LogCapture log(LogCapture::Warnings);
        EXPECT_EQ(s.call(*combo), s.changed);
        EXPECT_EQ(events, s.signals_);
        EXPECT_EQ(combo->currentIndex(), s.current);
        EXPECT_EQ(log.lines(), s.warning.isEmpty() ? QStringList() : QStringList{s.warning});
    }
}

TEST_F(CustomCombo, SteppingSkipsHeadersAndWraps)
{
    const struct
    {
        QStringList keys;
        int start;
        bool next;
        int current;
        QStringList signals_;
    } cases[] = {
        {{"#h", "a", "b"}, -1, true, 1, {"selection a"}},
        {{"#h", "a", "b"}, 2, true, 1, {"selection a"}},
        {{"#h", "a", "b"}, 1, false, 2, {"selection b"}},
        {{"#h", "a", "b"}, -1, false, 2, {"selection b"}},
        {{"#h", "a"}, 1, true, 1, {"selection a"}}, // one selectable item: its key again
        {{"#h", "a"}, 1, false, 1, {"selection a"}},
        {{"#h1", "#h2"}, 0, true, 0, {}},
        {{"#h1", "#h2"}, -1, false, -1, {}},
        {{}, -1, true, -1, {}},
        {{}, -1, false, -1, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << qPrintable(c.keys.join(QLatin1Char(','))) << " from " << c.start
                                        << (c.next ? " next" : " previous"));
        auto combo = makeCombo(c.keys);
        if (c.start >= 0)
            combo->handleSetCurrent(c.start);
        trace(*combo);
        if (c.next)
            combo->handleSetNextAsCurrent();
        else
            combo->handleSetPreviousAsCurrent();
        EXPECT_EQ(combo->currentIndex(), c.current);
        EXPECT_EQ(events, c.signals_);
        events.clear();
    }
}

TEST_F(CustomCombo, RemovingLeavesNoCurrentOrKeepsTheNumberUnshifted)
{
    const QStringList keys{QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3")};
    const struct
    {
        int current;
        std::function<void(clsVellCustomCombo &)> remove;
        int after;
        QString currentKey;
    } cases[] = {
        {2, [](clsVellCustomCombo &c) { c.handleRemoveItem(QStringLiteral("k3")); }, -1, {}},
        {1, [](clsVellCustomCombo &c) { c.handleRemoveItem(1); }, -1, {}},
        {2, [](clsVellCustomCombo &c) { c.handleRemoveItem(QStringLiteral("k1")); }, -1, {}},
        {1, [](clsVellCustomCombo &c) { c.handleRemoveItem(QStringLiteral("k1")); }, 1, QStringLiteral("k3")},
        {1, [](clsVellCustomCombo &c) { c.handleRemoveItem(0); }, 1, QStringLiteral("k3")},
        {2, [](clsVellCustomCombo &c) { c.handleRemoveItem(0); }, 2, {}}, // now past the end
    };
    int i = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(i++);
        auto combo = makeCombo(keys);
        combo->handleSetCurrent(c.current);
        trace(*combo);
        c.remove(*combo);
        EXPECT_EQ(combo->itemKeys().size(), 2);
        EXPECT_EQ(combo->currentIndex(), c.after);
        LogCapture log(LogCapture::Warnings);
        EXPECT_EQ(combo->getCurrentKey(), c.currentKey);
        EXPECT_EQ(log.lines().isEmpty(), !c.currentKey.isEmpty());
        EXPECT_TRUE(events.isEmpty());
    }

    auto combo = makeCombo(keys);
    LogCapture log(LogCapture::Warnings);
    combo->handleRemoveItem(3);
    combo->handleRemoveItem(QString());
    combo->handleRemoveItem(QStringLiteral("K1"));
    combo->getCurrent();
    EXPECT_EQ(log.lines(),
              QStringList({QStringLiteral("Invalid index passed to handleRemoveItem: 3"),
                           QStringLiteral("empty key passed to handleRemoveItem()"),
                           QStringLiteral("Item not found: K1"), QStringLiteral("getCurrent() - invalid index: -1")}));
    EXPECT_EQ(combo->itemKeys().size(), 3);
}

TEST_F(CustomCombo, ClickOpensThePopupFilledFromTheItemsAndClickAgainCancels)
{
    rig.toolbar.move(300, 200);
    clsVellCustomCombo combo(&rig.toolbar, true, nullptr);
    ASSERT_EQ(combo.parentWidget(), &rig.toolbar);
    combo.setGeometry(20, 10, 156, 32);
    rig.toolbar.show(); // delivers the combo's resize
    combo.handleAddItem(QStringLiteral("hdr"), QStringLiteral("Header"), true, -1, kCategoryImage);
    combo.handleAddItem(QStringLiteral("a"), QStringLiteral("A"));
    combo.handleAddItem(QStringLiteral("b"), QStringLiteral("B"));
    combo.handleSetCurrent(2);
    trace(combo);

    sendMouse(&combo, QEvent::MouseButtonRelease, QPointF(50, 16));
    clsVellCustomList &list = combo.listWidget();
    EXPECT_TRUE(combo.m_listShown);
    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.keys(), combo.itemKeys());
    EXPECT_TRUE(list.isHeaderRow(0));
    EXPECT_EQ(list.imageSource(0), kCategoryImage);
    EXPECT_EQ(list.itemLabel(2), QStringLiteral("B"));
    EXPECT_EQ(list.selectedIndex(), 2);
    EXPECT_EQ(rig.toolbar.callCount(QStringLiteral("handleMenuLostFocus")), 1);
    // Over the label area (12, 6, 140 x 20) of the combo at (20, 10) in the
    // toolbar at (300, 200), widened by 8 and 4.
    EXPECT_EQ(list.geometry(), QRect(320, 210, 160, 3 * 33 + 4));

    sendMouse(&combo, QEvent::MouseButtonRelease, QPointF(50, 16));
    EXPECT_FALSE(combo.m_listShown);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(combo.currentIndex(), 2);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(CustomCombo, PopupAnchorFollowsTheNestingOfTheResultsPane)
{
    QWidget window; // results window > results > result contents > combo
    window.move(100, 100);
    QWidget results(&window);
    results.move(10, 10);
    QWidget contents(&results);
    contents.move(5, 5);
    QWidget pane(&contents);
    pane.move(1, 1);
    clsVellCustomCombo deep(&rig.toolbar, false, &pane);
    deep.setGeometry(2, 3, 80, 32);
    deep.handleAddItem(QStringLiteral("a"), QStringLiteral("A"));
    deep.showHideListWidget(true, false);
    EXPECT_EQ(deep.listWidget().geometry(), QRect(118 - 12, 119 - 6, 92, 37));
    deep.cancelList();

    QWidget shallowWindow;
    shallowWindow.move(50, 60);
    clsVellCustomCombo shallow(&rig.toolbar, false, &shallowWindow);
    shallow.setGeometry(2, 3, 80, 32);
    shallow.handleAddItem(QStringLiteral("a"), QStringLiteral("A"));
    shallow.showHideListWidget(true, false);
    const QPoint screenPos = shallowWindow.mapToGlobal(QPoint(2, 3));
    EXPECT_EQ(shallow.listWidget().geometry(), QRect(screenPos - QPoint(12, 6), QSize(92, 37)));
    shallow.cancelList();
}

TEST_F(CustomCombo, ChoosingAnotherRowReportsBothSignalsInOrderAndTheSameRowNone)
{
    auto combo = makeCombo({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo->handleSetCurrent(0);
    trace(*combo);
    clsVellCustomList &list = combo->listWidget();

    const struct
    {
        QPointF release; // in the popup, rows 32 tall from y 3, 33 apart
        QStringList signals_;
        int current;
        int warnings;
    } cases[] = {
        {QPointF(40, 80), {"selection c", "comboSelection c"}, 2, 0},
        {QPointF(40, 80), {}, 2, 0},
        {QPointF(40, 35), {}, 2, 2}, // the gap: no row, both attempts refused
        {QPointF(40, 10), {"selection a", "comboSelection a"}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.release.y());
        combo->showHideListWidget(true, false);
        ASSERT_TRUE(list.isVisible());
        events.clear();
        LogCapture log(LogCapture::Warnings);
        sendMouse(&list, QEvent::MouseButtonRelease, c.release);
        EXPECT_EQ(events, c.signals_);
        EXPECT_EQ(combo->currentIndex(), c.current);
        EXPECT_FALSE(combo->m_listShown);
        EXPECT_FALSE(list.isVisible());
        int refused = 0;
        for (const QString &line : log.lines())
            refused += line == QStringLiteral("handleSetCurrent( -1 ) invalid") ? 1 : 0;
        EXPECT_EQ(refused, c.warnings);
    }
}

TEST_F(CustomCombo, KeysOpenChooseAndCancelThroughThePopup)
{
    auto combo = makeCombo({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    combo->handleSetCurrent(0);
    trace(*combo);
    events.clear();
    clsVellCustomList &list = combo->listWidget();

    // Escape with the popup closed is consumed and does nothing.
    LogCapture log(LogCapture::Warnings);
    EXPECT_TRUE(sendKey(combo.get(), Qt::Key_Escape));
    EXPECT_FALSE(combo->m_listShown);
    EXPECT_TRUE(log.lines().isEmpty());

    for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        EXPECT_TRUE(sendKey(combo.get(), key));
        EXPECT_TRUE(combo->m_listShown);
        EXPECT_TRUE(sendKey(combo.get(), Qt::Key_Escape));
        EXPECT_FALSE(combo->m_listShown);
        EXPECT_FALSE(list.isVisible());
    }
    EXPECT_TRUE(events.isEmpty());

    // Up and Down reach the popup's keyboard row while it is closed.
    list.resetHoverAndKeyboardIndex();
    sendKey(combo.get(), Qt::Key_Down);
    sendKey(combo.get(), Qt::Key_Down);
    EXPECT_EQ(list.keyboardIndex(), 2);
    sendKey(combo.get(), Qt::Key_Up);
    EXPECT_EQ(list.keyboardIndex(), 1);

    // Open, move, choose: all from the combo's keys.
    sendKey(combo.get(), Qt::Key_Space);
    list.resetHoverAndKeyboardIndex();
    sendKey(combo.get(), Qt::Key_Down);
    sendKey(combo.get(), Qt::Key_Return);
    EXPECT_EQ(events, QStringList({QStringLiteral("selection b"), QStringLiteral("comboSelection b")}));
    EXPECT_FALSE(combo->m_listShown);

    // Other keys go on to the parent.
    EXPECT_FALSE(sendKey(combo.get(), Qt::Key_A));
}

TEST_F(CustomCombo, TabFocusOutAndHidingCloseTheOpenPopupAsCancelled)
{
    auto combo = makeCombo({QStringLiteral("a"), QStringLiteral("b")});
    combo->handleSetCurrent(1);
    trace(*combo);
    events.clear();
    clsVellCustomList &list = combo->listWidget();
    const auto openWithRowChosen = [&] {
        combo->showHideListWidget(true, false);
        list.selectIndex(0); // closing cancelled must not adopt it
    };

    openWithRowChosen();
    sendKey(combo.get(), Qt::Key_Tab);
    EXPECT_FALSE(combo->m_listShown);
    EXPECT_FALSE(list.isVisible());

    openWithRowChosen();
    sendFocus(combo.get(), QEvent::FocusOut, Qt::ActiveWindowFocusReason); // window deactivated
    EXPECT_TRUE(combo->m_listShown);
    sendFocus(combo.get(), QEvent::FocusOut, Qt::TabFocusReason); // focus went elsewhere
    EXPECT_FALSE(combo->m_listShown);

    container.show();
    openWithRowChosen();
    combo->hide();
    EXPECT_FALSE(combo->m_listShown);
    EXPECT_FALSE(list.isVisible());

    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_TRUE(events.isEmpty());

    LogCapture log(LogCapture::Warnings);
    combo->cancelList();
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("cancelList() called with no display")});
}

TEST_F(CustomCombo, ColoursComeFromTheCurrentThemeAndAThemeChangeRestoresTheEnabledBackground)
{
    clsVellTheme *current = rig.themes.getCurrent();
    auto combo = makeCombo({QStringLiteral("a")});
    EXPECT_EQ(combo->backgroundColor(), current->getColor(QStringLiteral("combo/background")));

    combo->setBackgroundBrushDisabledColor();
    EXPECT_EQ(combo->backgroundColor(), current->getColor(QStringLiteral("combo/background/disabled")));

    clsVellTheme other(QStringLiteral("other"));
    other.setColor(QStringLiteral("combo/background"), QColor(Qt::yellow));
    combo->handleThemeChange(&other);
    EXPECT_EQ(combo->backgroundColor(), QColor(Qt::yellow));
    combo->setBackgroundBrushDisabledColor();
    combo->setBackgroundBrushEnabledColor();
    EXPECT_EQ(combo->backgroundColor(), QColor(Qt::yellow));
    EXPECT_TRUE(combo->isEnabled());
}

TEST_F(CustomCombo, GeometryFollowsTheSize)
{
    auto combo = makeCombo({});
    container.show();
    combo->resize(156, 32);
    EXPECT_EQ(combo->textRect(), QRect(12, 6, 140, 20));
    const QPainterPath &arrow = combo->arrowPath();
    ASSERT_EQ(arrow.elementCount(), 3);
    EXPECT_EQ(QPointF(arrow.elementAt(0)), QPointF(128, 13));
    EXPECT_EQ(QPointF(arrow.elementAt(1)), QPointF(135, 19.5));
    EXPECT_EQ(QPointF(arrow.elementAt(2)), QPointF(142, 13));
    combo->m_sizeHint = QSize(80, 32);
    EXPECT_EQ(combo->sizeHint(), QSize(80, 32));
}

TEST_F(CustomCombo, PaintsThePlaceholderWithoutACurrentItemAndTheCategoryImageBeforeTheLabel)
{
    container.show();
    auto none = makeCombo({QStringLiteral("a")});
    auto placeholder = makeCombo({});
    placeholder->handleAddItem(QStringLiteral("p"), QStringLiteral("<select item>"));
    placeholder->handleSetCurrent(0);
    LogCapture log(LogCapture::Warnings);
    EXPECT_EQ(picture(*none), picture(*placeholder));
    EXPECT_TRUE(log.anyContains(QStringLiteral("getCurrent() - invalid index: -1")));

    auto plain = makeCombo({});
    plain->handleAddItem(QStringLiteral("a"), QStringLiteral("Alpha"), false, -1);
    plain->handleSetCurrent(0);
    auto unregistered = makeCombo({});
    unregistered->handleAddItem(QStringLiteral("a"), QStringLiteral("Alpha"), false, 3);
    unregistered->handleSetCurrent(0);
    auto imaged = makeCombo({});
    imaged->setCategoryImage(3, kCategoryImage);
    imaged->handleAddItem(QStringLiteral("a"), QStringLiteral("Alpha"), false, 3);
    imaged->handleSetCurrent(0);

    EXPECT_EQ(picture(*plain), picture(*unregistered));
    const QImage withImage = picture(*imaged);
    const QImage without = picture(*plain);
    EXPECT_NE(withImage.copy(8, 10, 17, 11), without.copy(8, 10, 17, 11));
}

TEST_F(CustomCombo, ShowMakesTheHoldingWindowAKeyOnlyIfNeededPanel)
{
    auto combo = makeCombo({QStringLiteral("a")});
    LogCapture log;
    combo->show();
    expectNonActivatingPanel(&container);
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(container.winId()), PMNotifier::FLOATING_LEVEL);
    EXPECT_TRUE(log.anyContains(QStringLiteral("level= 101")));
    EXPECT_FALSE(combo->internalWinId()); // the combo itself stays a plain child
}

TEST_F(CustomCombo, WithoutTheSwitchTheComboTakesNoKeyboardFocus)
{
    AccessibilitySwitch off(false);
    auto combo = makeCombo({QStringLiteral("a")});
    EXPECT_EQ(combo->focusPolicy(), Qt::NoFocus);
    combo->showHideListWidget(true, false);
    combo->showHideListWidget(false, true);
    EXPECT_EQ(rig.toolbar.callCount(QStringLiteral("updateFocusFrame")), 0);
}

TEST_F(CustomCombo, WithTheSwitchKeyboardFocusMovesIntoThePopupAndPastTheCombo)
{
    AccessibilitySwitch on(true);
    QWidget before(&container);
    before.setFocusPolicy(Qt::StrongFocus);
    auto combo = makeCombo({QStringLiteral("a"), QStringLiteral("b")});
    QWidget after(&container);
    after.setFocusPolicy(Qt::StrongFocus);
    EXPECT_EQ(combo->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(combo->testAttribute(Qt::WA_KeyboardFocusChange));
    EXPECT_FALSE(combo->testAttribute(Qt::WA_AcceptTouchEvents));

    auto reader = std::make_shared<RecordingScreenReader>();
    combo->setScreenReaderOutput(reader);
    ASSERT_TRUE(activate(&container));
    combo->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([&] { return combo->hasFocus(); }));
    EXPECT_EQ(reader->postedFor(combo.get()),
              QList<QAccessible::Event>({QAccessible::Focus, QAccessible::NameChanged}));
    EXPECT_EQ(reader->events.value(0).child, -1);

    FocusFrameManager::setLastInteractionKeyboard();
    clsVellCustomList &list = combo->listWidget();
    sendKey(combo.get(), Qt::Key_Space);
    ASSERT_TRUE(combo->m_listShown);
    EXPECT_EQ(list.focusWidget(), &list);
    EXPECT_EQ(list.keyboardIndex(), 0);
    const QList<TestToolbar::Call> frames = rig.toolbar.callsTo(QStringLiteral("updateFocusFrame"));
    ASSERT_EQ(frames.size(), 1);
    EXPECT_EQ(frames.first().args.value(0), TestToolbar::address(static_cast<QWidget *>(&list)));

    // Tab in the popup: it hides, the combo passes the focus on.
    sendKey(&list, Qt::Key_Tab);
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(combo->m_listShown);
    EXPECT_EQ(container.focusWidget(), &after);

    // Escape in the popup: the combo takes the focus again (a new focus-in).
    combo->setFocus(Qt::TabFocusReason);
    sendKey(combo.get(), Qt::Key_Space);
    ASSERT_TRUE(combo->m_listShown);
    reader->events.clear();
    sendKey(&list, Qt::Key_Escape);
    EXPECT_FALSE(combo->m_listShown);
    EXPECT_FALSE(list.isVisible());
    EXPECT_EQ(container.focusWidget(), combo.get());
    EXPECT_EQ(reader->postedFor(combo.get()),
              QList<QAccessible::Event>({QAccessible::Focus, QAccessible::NameChanged}));

    // A keyboard choice returns the focus frame to the combo.
    combo->showHideListWidget(true, false);
    rig.toolbar.clearCalls();
    list.resetHoverAndKeyboardIndex();
    sendKey(&list, Qt::Key_Down);
    sendKey(&list, Qt::Key_Space);
    EXPECT_EQ(combo->getCurrentKey(), QStringLiteral("b"));
    const QList<TestToolbar::Call> back = rig.toolbar.callsTo(QStringLiteral("updateFocusFrame"));
    ASSERT_FALSE(back.isEmpty());
    EXPECT_EQ(back.last().args.value(0), TestToolbar::address(static_cast<QWidget *>(combo.get())));
    FocusFrameManager::setLastInteractionMouse();
}
