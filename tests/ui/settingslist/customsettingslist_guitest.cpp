#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "support/NonActivatingPanel.h"
#include "support/ActivateWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "util/globalAccessibility.h"

namespace {

// Exposes the per-row rectangles and the requested show state.
class SettingsListProbe : public clsVellCustomSettingsList
{
public:
    using clsVellCustomSettingsList::clsVellCustomSettingsList;
    using clsVellCustomSettingsList::m_iconRects;
    using clsVellCustomSettingsList::m_labelRects;
    using clsVellCustomSettingsList::m_showState;
    using clsVellCustomSettingsList::m_valueRects;
};

// Records what would reach the screen reader, in order.
class RecordingScreenReader : public clsVellCustomSettingsList::ScreenReaderOutput
{
public:
    bool isAssistiveClientActive() const override { return active; }
    void postEvent(QWidget *, QAccessible::Event type, int child) override
    {
        const char *name = type == QAccessible::Focus       ? "Focus"
                           : type == QAccessible::Selection ? "Selection"
                                                            : "other";
        posted << QStringLiteral("event %1 %2").arg(QLatin1String(name)).arg(child);
    }
    void postFocusChanged(QWidget *) override { posted << QStringLiteral("focusChanged"); }
    void postAnnouncement(QWidget *, const QByteArray &utf8Text) override
    {
        posted << QStringLiteral("announce ") + QString::fromUtf8(utf8Text);
    }

    bool active = true;
    QStringList posted;
};

// Every signal of the list as one line, in emission order.
QStringList *recordSignals(clsVellCustomSettingsList &list, QStringList *out)
{
    QObject::connect(&list, &clsVellCustomSettingsList::on_settingChanged, &list,
                     [out](const QString &key, const QString &value) { *out << key + QLatin1Char('=') + value; });
    QObject::connect(&list, &clsVellCustomSettingsList::on_tabPressed, &list,
                     [out](bool back) { *out << (back ? QStringLiteral("tab back") : QStringLiteral("tab")); });
    QObject::connect(&list, &clsVellCustomSettingsList::on_show, &list, [out] { *out << QStringLiteral("show"); });
    QObject::connect(&list, &clsVellCustomSettingsList::on_hide, &list, [out] { *out << QStringLiteral("hide"); });
    return out;
}

QString joined(const QStringList &lines)
{
    return lines.join(QLatin1Char('\n'));
}

const QRect kAnchor(QPoint(500, 40), QPoint(529, 69));

class SettingsListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_savedAccessibility = globalAccessibility;
        globalAccessibility = false;
        FocusFrameManager::setLastInteractionMouse();
    }
    void TearDown() override
    {
        globalAccessibility = m_savedAccessibility;
        clsMainToolbarWindowStatics::g_singleton = nullptr;
        FocusFrameManager::setLastInteractionMouse();
    }

    // The poll settings menu: two switches (the second disabled when asked)
    // and a command row.
    // Asked for 169 wide, the poll menu's labels and values in their Open
    // Sans faces need 186.
    static constexpr int kPollMenuWidth = 186;
    static void fillPollMenu(clsVellCustomSettingsList &list, bool confidenceDisabled = true)
    {
        list.addItem(QStringLiteral("anonymous"), QStringLiteral("Anonymous"),
                     {QStringLiteral("OFF"), QStringLiteral("ON")});
        list.addItem(QStringLiteral("confidence"), QStringLiteral("Confidence"),
                     {QStringLiteral("OFF"), QStringLiteral("ON")});
        list.addItem(QStringLiteral("selectScreen"), QString(), {QStringLiteral("Select Screen...")});
        if (confidenceDisabled)
            list.setItemEnabled(QStringLiteral("confidence"), false);
        list.setTopmost(true);
        list.placeAndSize(kAnchor, 169, false);
    }

    static QPoint rowCentre(const clsVellCustomSettingsList &list, int row) { return list.menuItemRect(row).center(); }

    static void movePointer(clsVellCustomSettingsList &list, QPoint local)
    {
        QMouseEvent move(QEvent::MouseMove, local, list.mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&list, &move);
    }

    bool m_savedAccessibility = false;
};

// ---- Geometry and placement

TEST_F(SettingsListTest, PollMenuGeometry)
{
    SettingsListProbe list(nullptr);
    fillPollMenu(list);

    EXPECT_EQ(list.size(), QSize(kPollMenuWidth, 103));
    EXPECT_EQ(list.pos(), QPoint(kAnchor.left() - kPollMenuWidth + 12, kAnchor.bottom() - 12));
    ASSERT_EQ(list.m_valueRects.size(), 3);
    ASSERT_EQ(list.m_labelRects.size(), 3);
    ASSERT_EQ(list.m_iconRects.size(), 3);
    for (int row = 0; row < 3; ++row) {
        const QRect r = list.menuItemRect(row);
        EXPECT_EQ(r.left(), 1);
        EXPECT_EQ(r.right(), kPollMenuWidth - 2);
        EXPECT_EQ(list.m_valueRects[row].top(), r.top() + 4);
        EXPECT_EQ(list.m_valueRects[row].bottom(), r.bottom() - 4);
        EXPECT_TRUE(list.m_iconRects[row].isNull());
    }
    EXPECT_EQ(list.m_labelRects[0].left(), 12);
    EXPECT_EQ(list.m_labelRects[0].right(), 107);
    EXPECT_EQ(list.m_valueRects[0].left(), 110);
    EXPECT_EQ(list.m_valueRects[0].right(), 172);
    EXPECT_TRUE(list.m_labelRects[2].isNull());
    EXPECT_EQ(list.m_valueRects[2].left(), 12);
    EXPECT_EQ(list.m_valueRects[2].right(), 171);

    // Not an accessibility popup: a panel that takes the keyboard only when
    // needed, raised above the toolbar.
    PMNotifier *notifier = PMNotifier::getInstance();
    EXPECT_EQ(notifier->showLevel(list.winId()), 1002);
    expectNonActivatingPanel(&list);
}

TEST_F(SettingsListTest, ToolsMenuIconRowGeometry)
{
    SettingsListProbe list(nullptr);
    list.addItem(QStringLiteral("Timer"), QStringLiteral("Timer"), {QStringLiteral("SHOW"), QStringLiteral("HIDE")},
                 QStringLiteral(":/no/such/alarm_clock.svg"));
    list.addItem(QStringLiteral("Reactions"), QStringLiteral("Reactions"),
                 {QStringLiteral("ON"), QStringLiteral("OFF")}, QStringLiteral(":/no/such/emoji.svg"));
    list.placeAndSize(kAnchor, 210, true);

    ASSERT_EQ(list.m_iconRects.size(), 2);
    for (int row = 0; row < 2; ++row) {
        const QRect r = list.menuItemRect(row);
        EXPECT_EQ(list.m_iconRects[row], QRect(QPoint(12, r.top() + 8), QPoint(26, r.top() + 22))) << row;
        EXPECT_EQ(list.m_labelRects[row].left(), 36);
        EXPECT_EQ(list.m_labelRects[row].right(), 138);
        EXPECT_EQ(list.m_valueRects[row].left(), 141);
        EXPECT_EQ(list.m_valueRects[row].right(), 196);
    }
    // The accessibility argument keeps the window an ordinary key window.
    EXPECT_FALSE(PMNotifier::getInstance()->becomesKeyOnlyIfNeeded(list.winId()));
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(list.winId()), 1002);
}

TEST_F(SettingsListTest, PlacementBesideAnchor)
{
    clsVellCustomSettingsList list(nullptr);
    fillPollMenu(list);
    const QRect screen(0, 0, 1920, 1080);

    list.placeOverlapped(QRect(QPoint(200, 50), QPoint(300, 80)));
    EXPECT_EQ(list.pos(), QPoint(200 + 50 - kPollMenuWidth, 68));

    list.placeBelowWithRightEdgeAlignment(QRect(QPoint(600, 100), QPoint(639, 129)), 6, screen);
    EXPECT_EQ(list.pos(), QPoint(639 - kPollMenuWidth + 2, 135));
    EXPECT_EQ(list.geometry().right(), 640);

    // No room below: above the anchor, the same gap away.
    list.placeBelowWithRightEdgeAlignment(QRect(QPoint(600, 1000), QPoint(639, 1029)), 6, screen);
    EXPECT_EQ(list.pos(), QPoint(639 - kPollMenuWidth + 2, 1000 - 6 - 103));

    // Accessibility popups have a title bar: below the anchor.
    globalAccessibility = true;
    LogCapture log;
    list.placeOverlapped(QRect(QPoint(200, 50), QPoint(300, 80)));
    EXPECT_EQ(list.pos(), QPoint(64, 100));
    EXPECT_TRUE(
        log.anyContains(QStringLiteral("pointWithoutTitlebar= QPoint(64,68) , pointWithTitlebar= QPoint(64,100)")))
        << joined(log.lines()).toStdString();
}

// ---- Values and activation

TEST_F(SettingsListTest, ClicksCycleValuesAndDisabledRowsRefuse)
{
    clsVellCustomSettingsList list(nullptr);
    fillPollMenu(list);
    list.show();
    QStringList emitted;
    recordSignals(list, &emitted);
    LogCapture log;

    QTest::mouseClick(&list, Qt::LeftButton, {}, rowCentre(list, 0));
    QTest::mouseClick(&list, Qt::LeftButton, {}, rowCentre(list, 0));
    QTest::mouseClick(&list, Qt::LeftButton, {}, rowCentre(list, 1)); // disabled
    QTest::mouseClick(&list, Qt::LeftButton, {}, rowCentre(list, 2)); // command row
    QTest::mouseClick(&list, Qt::LeftButton, {}, rowCentre(list, 2));
    QTest::mouseClick(&list, Qt::LeftButton, {}, QPoint(80, 1)); // top margin: no row

    EXPECT_EQ(emitted, QStringList({QStringLiteral("anonymous=ON"), QStringLiteral("anonymous=OFF"),
                                    QStringLiteral("selectScreen=Select Screen..."),
                                    QStringLiteral("selectScreen=Select Screen...")}));
    EXPECT_TRUE(list.isVisible()) << "activation never closes the popup";
    EXPECT_TRUE(log.has("this setting is disabled"));
    EXPECT_EQ(log.lines().count(QStringLiteral("No action for cycleOption( 2 ); length= 1")), 2)
        << joined(log.lines()).toStdString();
    EXPECT_TRUE(log.has("no settings list hit region"));
    QString value;
    EXPECT_TRUE(list.getSettingValue(QStringLiteral("confidence"), value));
    EXPECT_EQ(value, QStringLiteral("OFF"));
}

TEST_F(SettingsListTest, SelectionByIndexAndValue)
{
    clsVellCustomSettingsList list(nullptr);
    fillPollMenu(list, false);
    QSignalSpy changed(&list, &clsVellCustomSettingsList::on_settingChanged);
    LogCapture log(LogCapture::Typed);

    // Selecting what is already selected still reports it.
    EXPECT_TRUE(list.selectItem(QStringLiteral("anonymous"), 0));
    EXPECT_TRUE(list.selectItem(QStringLiteral("confidence"), QStringLiteral("ON")));
    EXPECT_FALSE(list.selectItem(QStringLiteral("confidence"), QStringLiteral("on")));
    EXPECT_FALSE(list.selectItem(QStringLiteral("anonymous"), 2));
    EXPECT_FALSE(list.selectItem(QStringLiteral("anonymous"), -1));
    EXPECT_FALSE(list.selectItem(QStringLiteral("Anonymous"), 1)); // keys are exact
    EXPECT_FALSE(list.selectItem(QStringLiteral("nothing"), QStringLiteral("ON")));

    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0], QVariantList({QStringLiteral("anonymous"), QStringLiteral("OFF")}));
    EXPECT_EQ(changed[1], QVariantList({QStringLiteral("confidence"), QStringLiteral("ON")}));
    for (const char *line : {"warning Failed to find on", "warning Invalid index into [ 0 ] anonymous : 2",
                             "warning Invalid index into [ 0 ] anonymous : -1", "warning Invalid item key Anonymous",
                             "warning Invalid item key nothing"}) {
        EXPECT_TRUE(log.has(line)) << line << "\n" << joined(log.lines()).toStdString();
    }

    QString value = QStringLiteral("stale");
    EXPECT_FALSE(list.getSettingValue(QStringLiteral("missing"), value));
    EXPECT_TRUE(value.isEmpty());
    EXPECT_TRUE(log.has("warning getSettingValue: key missing not in list"));
    EXPECT_TRUE(list.getSettingValue(QStringLiteral("confidence"), value));
    EXPECT_EQ(value, QStringLiteral("ON"));

    EXPECT_TRUE(list.isSettingPresent(QStringLiteral("selectScreen")));
    EXPECT_FALSE(list.isSettingPresent(QStringLiteral("selectscreen")));
    list.setItemEnabled(QStringLiteral("missing"), false); // ignored
    EXPECT_FALSE(list.getItemEnabled(QStringLiteral("missing")));
    list.setItemEnabled(QStringLiteral("anonymous"), false);
    EXPECT_FALSE(list.getItemEnabled(QStringLiteral("anonymous")));
    EXPECT_TRUE(list.getItemEnabled(QStringLiteral("confidence")));
}

TEST_F(SettingsListTest, MenuItemOperations)
{
    clsVellCustomSettingsList list(nullptr);
    fillPollMenu(list);
    list.selectItem(QStringLiteral("anonymous"), 1);

    EXPECT_EQ(list.menuItemCount(), 3);
    struct Row
    {
        int row;
        const char *label;
        const char *value;
        bool enabled;
        bool hasRect;
    };
    const Row rows[] = {{0, "Anonymous", "ON", true, true},
                        {1, "Confidence", "OFF", false, true},
                        {2, "", "Select Screen...", true, true},
                        {3, "", "", false, false},
                        {-1, "", "", false, false}};
    for (const Row &r : rows) {
        EXPECT_EQ(list.menuItemLabel(r.row), QString::fromUtf8(r.label)) << r.row;
        EXPECT_EQ(list.menuItemValue(r.row), QString::fromUtf8(r.value)) << r.row;
        EXPECT_EQ(list.menuItemEnabled(r.row), r.enabled) << r.row;
        EXPECT_EQ(!list.menuItemRect(r.row).isNull(), r.hasRect) << r.row;
    }
    EXPECT_EQ(list.menuItemRect(1), QRect(QPoint(1, 36), QPoint(kPollMenuWidth - 2, 67)));
    EXPECT_TRUE(list.getKeyboardFocusedLabel().isEmpty()); // no keyboard row yet
    list.resetHoverAndKeyboardIndex();
    EXPECT_EQ(list.getKeyboardFocusedLabel(), QStringLiteral("Anonymous"));
    EXPECT_EQ(list.getKeyboardFocusedValue(), QStringLiteral("ON"));
}

TEST_F(SettingsListTest, RefusedDuplicateKeyAndClearKeepRowsParallel)
{
    clsVellCustomSettingsList list(nullptr);
    fillPollMenu(list);

    list.addItem(QStringLiteral("ANONYMOUS"), QStringLiteral("Again"), {QStringLiteral("X")});
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(list.menuItemCount(), 3);
    EXPECT_FALSE(list.isSettingPresent(QStringLiteral("ANONYMOUS")));

    list.clearList();
    EXPECT_EQ(list.rowCount(), 0);
    EXPECT_EQ(list.menuItemCount(), 0);
    EXPECT_FALSE(list.isSettingPresent(QStringLiteral("anonymous")));
    EXPECT_TRUE(list.menuItemRect(0).isNull());

    list.addItem(QStringLiteral("countdown"), QStringLiteral("Timer Count"),
                 {QStringLiteral("DOWN"), QStringLiteral("UP")});
    list.placeAndSize(kAnchor, 169, false);
    EXPECT_EQ(list.height(), 37);
    QString value;
    EXPECT_TRUE(list.getSettingValue(QStringLiteral("countdown"), value));
    EXPECT_EQ(value, QStringLiteral("DOWN"));
}

// ---- Keyboard

TEST_F(SettingsListTest, UpAndDownStopAtTheEndsAndSkipHighlightOnDisabledRows)
{
    clsVellCustomSettingsList list(nullptr);
    fillPollMenu(list); // row 1 disabled
    struct Step
    {
        Qt::Key key;
        int keyboardRow;
        int hoverRow;
    };
    // From no keyboard row: Down does nothing, Up takes the first row without
    // highlighting it.
    const Step steps[] = {{Qt::Key_Down, -1, -1}, {Qt::Key_Up, 0, -1}, {Qt::Key_Down, 1, -1}, {Qt::Key_Down, 2, 2},
                          {Qt::Key_Down, 2, 2},   {Qt::Key_Up, 1, -1}, {Qt::Key_Up, 0, 0},    {Qt::Key_Up, 0, 0}};
    int n = 0;
    for (const Step &s : steps) {
        QTest::keyClick(&list, s.key);
        EXPECT_EQ(list.keyboardIndex(), s.keyboardRow) << "step " << n;
        EXPECT_EQ(list.hoverIndex(), s.hoverRow) << "step " << n;
        EXPECT_TRUE(list.keyboardNavigation()) << "step " << n;
        ++n;
    }

    // The pointer takes over the highlight; a disabled row gets none.
    movePointer(list, rowCentre(list, 2));
    EXPECT_EQ(list.hoverIndex(), 2);
    EXPECT_FALSE(list.keyboardNavigation());
    movePointer(list, rowCentre(list, 1));
    EXPECT_EQ(list.hoverIndex(), -1);
}

TEST_F(SettingsListTest, ActivationKeysCycleTheKeyboardRow)
{
    clsVellCustomSettingsList list(nullptr);
    fillPollMenu(list);
    QStringList emitted;
    recordSignals(list, &emitted);
    LogCapture log;

    QTest::keyClick(&list, Qt::Key_Space); // no keyboard row yet
    list.resetHoverAndKeyboardIndex();
    QTest::keyClick(&list, Qt::Key_Space);
    QTest::keyClick(&list, Qt::Key_Down); // disabled row
    QTest::keyClick(&list, Qt::Key_Return);
    QTest::keyClick(&list, Qt::Key_Down);
    QTest::keyClick(&list, Qt::Key_Enter, Qt::KeypadModifier);

    EXPECT_EQ(emitted, QStringList({QStringLiteral("anonymous=ON"), QStringLiteral("selectScreen=Select Screen...")}));
    EXPECT_TRUE(log.anyContains(QStringLiteral("selectedIndex is beyound the range")));
    EXPECT_TRUE(log.has("this setting is disabled"));
}

TEST_F(SettingsListTest, TabBacktabAndEscapeHideWithoutChangingRequestedState)
{
    // Keyboard users: the popup is in the focus chain.
    globalAccessibility = true;
    SettingsListProbe list(nullptr);
    fillPollMenu(list);
    QStringList emitted;
    recordSignals(list, &emitted);

    list.setShowState(true);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    tab.ignore();
    QApplication::sendEvent(&list, &tab);
    EXPECT_TRUE(tab.isAccepted());
    EXPECT_FALSE(list.isVisible());

    list.show();
    QKeyEvent backtab(QEvent::KeyPress, Qt::Key_Backtab, Qt::ShiftModifier);
    backtab.ignore();
    QApplication::sendEvent(&list, &backtab);
    EXPECT_TRUE(backtab.isAccepted());

    list.show();
    QTest::keyClick(&list, Qt::Key_Escape);
    EXPECT_FALSE(list.isVisible());

    EXPECT_EQ(emitted, QStringList({QStringLiteral("show"), QStringLiteral("hide"), QStringLiteral("tab"),
                                    QStringLiteral("show"), QStringLiteral("hide"), QStringLiteral("tab back"),
                                    QStringLiteral("show"), QStringLiteral("hide")}));
    EXPECT_TRUE(list.m_showState);
}

// ---- Show state

TEST_F(SettingsListTest, ShowStateFollowsRequestsOnlyWhereVisibilityDisagrees)
{
    SettingsListProbe list(nullptr);
    fillPollMenu(list);
    QStringList emitted;
    recordSignals(list, &emitted);

    // Shown behind the list's back: the toggle only records the request.
    list.show();
    EXPECT_TRUE(list.toggleShowState());
    EXPECT_TRUE(list.isVisible());
    EXPECT_FALSE(list.toggleShowState());
    EXPECT_FALSE(list.isVisible());
    EXPECT_TRUE(list.toggleShowState());
    EXPECT_TRUE(list.isVisible());
    list.handleAssertHiddenState();
    EXPECT_FALSE(list.isVisible());
    EXPECT_FALSE(list.m_showState);
    list.setShowState(false); // already hidden: nothing more
    list.setShowState(true);

    EXPECT_EQ(emitted, QStringList({QStringLiteral("show"), QStringLiteral("hide"), QStringLiteral("show"),
                                    QStringLiteral("hide"), QStringLiteral("show")}));
    const qint64 elapsed = list.getElapsedSinceLastStateChange();
    EXPECT_GE(elapsed, 0);
    EXPECT_LT(elapsed, 60000);
}

TEST_F(SettingsListTest, AccessibleToggleTakesTheKeyboard)
{
    globalAccessibility = true;
    clsVellCustomSettingsList list(nullptr);
    fillPollMenu(list);
    EXPECT_EQ(list.focusPolicy(), Qt::StrongFocus);
    FocusFrameManager::setLastInteractionKeyboard();
    LogCapture log;

    EXPECT_TRUE(list.toggleShowState());

    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(list.keyboardIndex(), 0);
    EXPECT_EQ(list.hoverIndex(), 0);
    EXPECT_TRUE(log.anyContains(QStringLiteral("after setFocus: winState=")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("after show: winState=")));
    ASSERT_TRUE(waitUntil([&] { return list.hasFocus(); }));
    EXPECT_TRUE(list.keyboardNavigation());
}

// ---- Screen reader

class SettingsListScreenReaderTest : public SettingsListTest
{
protected:
    void SetUp() override
    {
        SettingsListTest::SetUp();
        globalAccessibility = true;
        list = std::make_unique<clsVellCustomSettingsList>(nullptr);
        list->setScreenReaderOutput(reader);
        list->setAccessibleName(QStringLiteral("Polling Options"));
        fillPollMenu(*list);
    }

    std::shared_ptr<RecordingScreenReader> reader = std::make_shared<RecordingScreenReader>();
    std::unique_ptr<clsVellCustomSettingsList> list;
};

TEST_F(SettingsListScreenReaderTest, FocusAnnouncesFirstRowAndArrowsMoveTheScreenReader)
{
    LogCapture log;
    // Showing and activating the window may each bring a focus-in; each one
    // announces the first row once.
    ASSERT_TRUE(activate(list.get()));
    ASSERT_TRUE(list->hasFocus());
    const int focusIns = log.lines().filter(QStringLiteral("clsVellCustomSettingsList gained focus")).size();
    ASSERT_GE(focusIns, 1);
    ASSERT_TRUE(waitUntil([&] {
        return log.lines().filter(QStringLiteral("Accessibility events sent after delay")).size() == focusIns;
    }));
    const QStringList once({QStringLiteral("event Focus 0"), QStringLiteral("event Selection 0"),
                            QStringLiteral("focusChanged"), QStringLiteral("announce Polling Options, Anonymous OFF")});
    QStringList expected;
    for (int i = 0; i < focusIns; ++i)
        expected << once;
    EXPECT_EQ(reader->posted, expected) << joined(reader->posted).toStdString();
    EXPECT_EQ(list->keyboardIndex(), 0);
    EXPECT_TRUE(list->keyboardNavigation());

    reader->posted.clear();
    QTest::keyClick(list.get(), Qt::Key_Down); // disabled: not announced
    EXPECT_TRUE(reader->posted.isEmpty()) << joined(reader->posted).toStdString();
    QTest::keyClick(list.get(), Qt::Key_Down);
    QTest::keyClick(list.get(), Qt::Key_Down); // last row: stays
    QTest::keyClick(list.get(), Qt::Key_Up);   // disabled again
    QTest::keyClick(list.get(), Qt::Key_Up);
    EXPECT_EQ(reader->posted, QStringList({QStringLiteral("event Focus 2"), QStringLiteral("event Selection 2"),
                                           QStringLiteral("focusChanged"), QStringLiteral("event Focus 0"),
                                           QStringLiteral("event Selection 0"), QStringLiteral("focusChanged")}));
}

TEST_F(SettingsListScreenReaderTest, AnnouncementText)
{
    struct Case
    {
        const char *name;
        int keyboardDowns; // from the first row
        const char *expected;
    };
    const Case cases[] = {{"Polling Options", 0, "Polling Options, Anonymous OFF"},
                          {"Polling Options", 2, "Polling Options, Select Screen..."},
                          {"", 0, "Anonymous OFF"}};
    list->setItemEnabled(QStringLiteral("confidence"), true);
    for (const Case &c : cases) {
        list->setAccessibleName(QString::fromUtf8(c.name));
        list->resetHoverAndKeyboardIndex();
        for (int i = 0; i < c.keyboardDowns; ++i)
            list->handleKeyDown();
        reader->posted.clear();

        list->announceFocusedItemForScreenReader(true);

        EXPECT_EQ(reader->posted.value(3), QStringLiteral("announce ") + QString::fromUtf8(c.expected))
            << joined(reader->posted).toStdString();
    }
}

TEST_F(SettingsListScreenReaderTest, NothingPostedWithoutAssistiveClientOrKeyboardRow)
{
    list->announceFocusedItemForScreenReader(true); // keyboard row -1
    EXPECT_TRUE(reader->posted.isEmpty());

    reader->active = false;
    list->resetHoverAndKeyboardIndex();
    list->announceFocusedItemForScreenReader(true);
    QTest::keyClick(list.get(), Qt::Key_Down);
    QTest::keyClick(list.get(), Qt::Key_Down);
    EXPECT_TRUE(reader->posted.isEmpty()) << joined(reader->posted).toStdString();
}

TEST_F(SettingsListScreenReaderTest, DelayedAnnouncementSkippedOnceHidden)
{
    // Long enough that the focus-in's timer cannot fire before the hide.
    list->setFocusAnnouncementDelayMs(1000);
    LogCapture log;
    list->show();
    ASSERT_TRUE(waitUntil([&] { return list->hasFocus(); }));
    list->hide();

    ASSERT_TRUE(waitUntil([&] {
        return log.anyContains(QStringLiteral("Skipping accessibility announcement - widget not visible or focused"));
    }));
    EXPECT_TRUE(reader->posted.isEmpty()) << joined(reader->posted).toStdString();
}

// ---- Painting

int countPixels(const QImage &image, const QRect &area, QRgb colour)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
                ++count;
        }
    }
    return count;
}

// The leftmost and rightmost columns of the area holding the colour.
QPair<int, int> columnsWith(const QImage &image, const QRect &area, QRgb colour)
{
    int first = -1;
    int last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
        }
    }
    return {first, last};
}

TEST_F(SettingsListTest, ValuesPaintedInRowColoursAndAlignment)
{
    TestToolbar toolbar;
    clsMainToolbarWindowStatics::g_singleton = &toolbar;
    SettingsListProbe list(nullptr);
    fillPollMenu(list); // row 1 disabled
    QImage image(list.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);

    list.render(&image);

    const QRgb enabled = qRgb(0x15, 0x65, 0xC0);
    const QRgb disabled = qRgb(0xD8, 0xD8, 0xD8);
    EXPECT_GT(countPixels(image, list.m_valueRects[0], enabled), 0);
    EXPECT_EQ(countPixels(image, list.m_valueRects[0], disabled), 0);
    EXPECT_GT(countPixels(image, list.m_valueRects[1], disabled), 0);
    EXPECT_EQ(countPixels(image, list.m_valueRects[1], enabled), 0);
    EXPECT_GT(countPixels(image, list.m_labelRects[0], qRgb(0x03, 0x0D, 0x1A)), 0);

    // Labelled rows end their value at the right, the command row starts at
    // the left.
    const QPair<int, int> right = columnsWith(image, list.m_valueRects[0], enabled);
    EXPECT_GE(right.second, 150);
    EXPECT_GT(right.first, list.m_valueRects[0].left() + 5);
    const QPair<int, int> left = columnsWith(image, list.m_valueRects[2], enabled);
    EXPECT_GE(left.first, 12);
    EXPECT_LE(left.first, 15);
    EXPECT_LT(left.second, 140);

    // The sizing and each row ask the toolbar for its scaled font size.
    EXPECT_EQ(toolbar.callCount(QStringLiteral("getDisplayScalingFactorAndUpdateFontSize")), 4);
}

TEST_F(SettingsListTest, IconDrawnInItsRectangleOnlyForLabelledRows)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString iconPath = dir.filePath(QStringLiteral("square.svg"));
    QFile icon(iconPath);
    ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    icon.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"15\" height=\"15\">"
               "<rect width=\"15\" height=\"15\" fill=\"#00FF00\"/></svg>");
    icon.close();

    SettingsListProbe list(nullptr);
    list.addItem(QStringLiteral("Timer"), QStringLiteral("Timer"), {QStringLiteral("SHOW"), QStringLiteral("HIDE")},
                 iconPath);
    // Without a label the icon path is ignored.
    list.addItem(QStringLiteral("command"), QString(), {QStringLiteral("Go")}, iconPath);
    list.setTopmost(true);
    list.placeAndSize(kAnchor, 210, false);
    QImage image(list.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);

    list.render(&image);

    const QRgb green = qRgb(0, 0xFF, 0);
    const int inIcon = countPixels(image, list.m_iconRects[0], green);
    EXPECT_GE(inIcon, 13 * 13);
    EXPECT_EQ(countPixels(image, image.rect(), green), inIcon);
}

} // namespace
