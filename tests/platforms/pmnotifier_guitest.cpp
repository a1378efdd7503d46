/*
 * Drives real Qt windows through the levels, keyboard rules and activation that PMNotifier
 * manages, and sends one notification over a private D-Bus session. The window tests hand a
 * window's WId to the notifier, show or click the window, then read back its level, its activation
 * and the input hint of its native window. The order matters: a panel's request is made before it
 * is shown, and another window passes first so that no activation is left over. The notifier and
 * the App Nap pointers are shared by the whole process, so the fixture resets those pointers
 * around each test.
 */
#include "platforms/ApplicationActivation.h"
#include "platforms/CocoaAppNapController.h"
#include "platforms/PMNotifier.h"
#include "platforms/SetAppNap.h"
#include "util/globalAccessibility.h"

#include "support/LogCapture.h"
#include "support/PrivateSessionBus.h"
#include "support/RecordingProcessActivity.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <QQuickItem>
#include <QQuickWidget>
#include <QWidget>
#include <QWindow>
#include <QtTest/QTest>

#include <memory>

namespace {

// Each test starts with no App Nap controller and no windows of its own.
class PMNotifierTest : public ::testing::Test
{
protected:
    void SetUp() override { resetAppNap(); }
    void TearDown() override
    {
        // The windows go first, so none of them outlives the test or is still shown when the next
        // one looks for a window to activate.
        m_windows.clear();
        resetAppNap();
    }

    static void resetAppNap()
    {
        // Deleting a null pointer does nothing, so this can run before anything was created. The
        // pointers are cleared because platformInitApp() keeps a controller that is already there,
        // and a stale one would be deleted twice.
        delete PMNotifier::appNapController;
        PMNotifier::appNapController = nullptr;
        delete setAppNap;
        setAppNap = nullptr;
    }

    // Makes a hidden top-level window that the fixture owns. The pointer stays valid until
    // TearDown(), since a growing vector moves the unique_ptrs and not the widgets.
    QWidget *window(Qt::WindowFlags flags = {})
    {
        m_windows.push_back(std::make_unique<QWidget>(nullptr, flags));
        QWidget *w = m_windows.back().get();
        w->resize(200, 100);
        return w;
    }

    // Shows w and, after it, a window that takes the activation and goes
    // away again, so that no window of the application is active.
    void leaveNoActiveWindow(QWidget *w)
    {
        // Each call adds one more window to the fixture. Hiding the active window leaves none
        // active only if the window system does not pass the activation on to w, which the last
        // line checks.
        w->show();
        QWidget *passing = window();
        showActive(passing);
        passing->hide();
        QCoreApplication::processEvents();
        ASSERT_FALSE(w->isActiveWindow());
    }

    // A failed ASSERT returns from this helper and not from the test that called it: the failure
    // is recorded and the test goes on.
    static void showActive(QWidget *w)
    {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    std::vector<std::unique_ptr<QWidget>> m_windows;
};

} // namespace

TEST_F(PMNotifierTest, PlatformInitAppCreatesOneControllerAndActivatesTheApplication)
{
    // Has to exist before platformInitApp(), or the beginning of the activity would not be
    // recorded.
    RecordingProcessActivity activity(QStringLiteral("Version 12 (6.1.0-18-amd64)"));
    QWidget *w = window();
    leaveNoActiveWindow(w);

    PMNotifier::getInstance()->platformInitApp();
    // Kept to compare after the second call, which must find this controller and neither replace
    // it nor begin a second activity.
    CocoaAppNapController *const controller = PMNotifier::appNapController;
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(activity.begins.size(), 1);
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));

    // A second call only activates again.
    leaveNoActiveWindow(w);
    PMNotifier::getInstance()->platformInitApp();
    EXPECT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(PMNotifier::appNapController, controller);
    EXPECT_EQ(activity.begins.size(), 1);
    EXPECT_TRUE(activity.ends.isEmpty());
}

TEST_F(PMNotifierTest, ActivationPicksTheActiveOrTheFirstShownWindow)
{
    // Nothing shown (a tooltip does not count): nothing to activate.
    QWidget *hidden = window();
    // Creates the native window without showing it, so the check covers a window that exists but
    // is not visible.
    hidden->winId();
    QWidget *tip = window(Qt::ToolTip);
    tip->show();
    EXPECT_EQ(activateApplication(), nullptr);
    tip->hide();

    QWidget *first = window();
    QWidget *second = window();
    first->show();
    // The active window was shown last, so choosing it proves that activation goes before the
    // order of showing.
    showActive(second);
    EXPECT_EQ(activateApplication(), second->windowHandle());

    // The hidden window stays the focus window of record; the first shown
    // one is brought forward instead.
    second->hide();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    // The return value names the window that was chosen; the wait below shows that it really
    // became active.
    EXPECT_EQ(activateApplication(), first->windowHandle());
    EXPECT_TRUE(QTest::qWaitForWindowActive(first));
}

TEST_F(PMNotifierTest, LevelsFollowTheLadder)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget *panel = window();
    const WId id = panel->winId();

    notifier->setBecomesKeyOnlyIfNeeded(id);
    EXPECT_EQ(notifier->showLevel(id), PMNotifier::FLOATING_LEVEL);
    // Popup levels count from 1001, so offset 2 gives 1003. Raising the panel leaves its key-only
    // request in place.
    notifier->raisePopupLevel(id, 2);
    EXPECT_EQ(notifier->showLevel(id), 1003);
    EXPECT_TRUE(notifier->becomesKeyOnlyIfNeeded(id));

    QWidget *toolbar = window();
    notifier->setBecomesKeyOnlyIfNeeded(toolbar->winId());
    ASSERT_EQ(notifier->showLevel(toolbar->winId()), 101);
    // Lifts a floating window from 101 to 1001, the same level as a popup with offset 0.
    notifier->_orderFrontRegardless(toolbar->winId());
    EXPECT_EQ(notifier->showLevel(toolbar->winId()), 1001);

    // The offset replaces the level and is not added to it: from 1003, offset 0 brings the panel
    // down to 1001, and offset 3 then gives 1004.
    for (const int offset : {0, 3}) {
        notifier->raisePopupLevel(id, offset);
        EXPECT_EQ(notifier->showLevel(id), 1001 + offset);
    }
}

TEST_F(PMNotifierTest, NullWindowIdChangesNothing)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    notifier->setBecomesKeyOnlyIfNeeded(0);
    notifier->raisePopupLevel(0, 2);
    notifier->_orderFrontRegardless(0);
    // Had one of the calls stored anything under the id 0, it would be read back here.
    EXPECT_EQ(notifier->showLevel(0), PMNotifier::NORMAL_LEVEL);
    EXPECT_FALSE(notifier->becomesKeyOnlyIfNeeded(0));
}

TEST_F(PMNotifierTest, MakePanelKeyOnlyForAShownWindowThatTakesFocus)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget *main = window();
    showActive(main);

    QWidget *hidden = window();
    QWidget *noFocus = window(Qt::WindowDoesNotAcceptFocus);
    noFocus->show();
    // Showing noFocus may have disturbed the activation, so main is made active again before the
    // requests that must not take it away.
    showActive(main);

    // A window that is created but hidden, one that refuses the focus, and no window at all.
    for (const WId id : {hidden->winId(), noFocus->winId(), WId(0)}) {
        SCOPED_TRACE(id);
        // Not even asked: the window system would warn about a refused request.
        LogCapture warnings(LogCapture::Warnings);
        notifier->makePanelKeyWithoutActivating(id);
        QCoreApplication::processEvents();
        EXPECT_TRUE(main->isActiveWindow());
        EXPECT_FALSE(hidden->isVisible());
        EXPECT_TRUE(warnings.lines().isEmpty()) << warnings.lines().join(QLatin1Char('\n')).toStdString();
    }

    QWidget *panel = window();
    panel->show();
    showActive(main);
    // The counterpart to the loop: the same call with the same starting point does move the
    // activation when the window is visible and accepts focus.
    notifier->makePanelKeyWithoutActivating(panel->winId());
    EXPECT_TRUE(QTest::qWaitForWindowActive(panel));
}

namespace {

// The window system's input hint of a window: false when it never takes the keyboard.
bool pmTestTakesKeyboard(QWidget *w)
{
    // Reads the flags of the QWindow and not of the widget. A widget without a native window
    // counts as not taking the keyboard, so a panel needs winId() or show() before a false result
    // means anything.
    return w->windowHandle() && !w->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}

struct PmTestAccessibility
{
    explicit PmTestAccessibility(bool on) { globalAccessibility = on; }
    // Switches the mode off and does not restore an earlier value, so these objects must not be
    // nested.
    ~PmTestAccessibility() { globalAccessibility = false; }
};

} // namespace

TEST_F(PMNotifierTest, AKeyOnlyIfNeededPanelTakesTheKeyboardOnlyAtAClickOnTypedInput)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget *plain = window();
    auto *button = new QPushButton(QStringLiteral("OK"), plain);
    QWidget *typed = window();
    auto *field = new QLineEdit(typed);
    auto *typedButton = new QPushButton(QStringLiteral("Save"), typed);
    // Moved below the field, so that the click meant for the button does not land on the field.
    typedButton->move(0, 50);
    QWidget *tables = window();
    auto *table = new QTableWidget(3, 2, tables);
    table->resize(200, 100);
    // As the roster's: rows to move through, nothing to edit.
    QStandardItemModel rowsModel(3, 2);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 2; ++c) {
            auto *cell = new QStandardItem(QStringLiteral("cell"));
            // Standard items can be edited unless told otherwise, and an editable cell would count
            // as typed input by itself.
            cell->setEditable(false);
            rowsModel.setItem(r, c, cell);
        }
    }
    // The views made here differ in their selection mode alone, so the two cases that use them
    // show that a selectable row is reason enough to take the keyboard, even with nothing to edit.
    const auto readOnlyTable = [&](QAbstractItemView::SelectionMode selection) {
        auto *view = new QTableView(window());
        view->setModel(&rowsModel);
        view->resize(200, 100);
        view->setSelectionBehavior(QAbstractItemView::SelectRows);
        view->setSelectionMode(selection);
        return view;
    };
    QTableView *rows = readOnlyTable(QAbstractItemView::SingleSelection);
    QTableView *unselectable = readOnlyTable(QAbstractItemView::NoSelection);
    QWidget *readOnly = window();
    auto *readOnlyField = new QLineEdit(readOnly);
    readOnlyField->setReadOnly(true);
    QTemporaryDir qml;
    ASSERT_TRUE(qml.isValid());
    // Writes the source to a file and loads it into a new window. The file is closed before the
    // load so that its whole content is on disk.
    const auto quickView = [&](const char *name, const QByteArray &source) {
        QFile file(qml.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(source);
        file.close();
        auto *view = new QQuickWidget(window());
        view->resize(200, 100);
        view->setSource(QUrl::fromLocalFile(file.fileName()));
        // The lambda returns a value, so EXPECT is used: ASSERT needs a function that returns
        // void. A local file is loaded before setSource() returns, so the status can be read at
        // once.
        EXPECT_EQ(view->status(), QQuickWidget::Ready) << name;
        return view;
    };
    QQuickWidget *quick = quickView("buttons.qml", "import QtQuick\nRectangle { width: 50; height: 20 }\n");
    // The text input sits in an item of no size of its own, as in a layout.
    QQuickWidget *quickTyped =
        quickView("field.qml", "import QtQuick\nItem { Item { TextInput { x: 10; y: 10; width: 50; height: 20 } } }\n");
    // Drawn over the field, as a card's drop shadow layer is: the field takes
    // the press all the same. A mouse area over it takes the press itself.
    QQuickWidget *quickUnderShadow =
        quickView("shadowed.qml", "import QtQuick\nItem { width: 200; height: 100\n"
                                  "  TextInput { x: 10; y: 10; width: 50; height: 20 }\n"
                                  "  Rectangle { anchors.fill: parent; color: \"#20000000\" } }\n");
    QQuickWidget *quickUnderMouseArea = quickView("covered.qml", "import QtQuick\nItem { width: 200; height: 100\n"
                                                                 "  TextInput { x: 10; y: 10; width: 50; height: 20 }\n"
                                                                 "  MouseArea { anchors.fill: parent } }\n");

    // The point is in the coordinates of the clicked widget. An item view receives its mouse
    // events on its viewport, so that is what is clicked. The QML fields cover x 10 to 60 and y 10
    // to 30: (20, 20) is on them and (150, 80) is beside.
    const struct
    {
        const char *name;
        QWidget *clicked;
        QPoint at;
        bool takesKeyboard;
    } cases[] = {
        {"a button", button, QPoint(5, 5), false},
        {"a panel's button beside a text field", typedButton, QPoint(5, 5), false},
        {"a text field", field, QPoint(5, 5), true},
        {"a read-only field", readOnlyField, QPoint(5, 5), false},
        {"a table's row", table->viewport(), QPoint(20, 20), true},
        {"a row of a table that edits nothing", rows->viewport(), QPoint(20, 40), true},
        {"a table that edits and selects nothing", unselectable->viewport(), QPoint(20, 40), false},
        {"QML without a text input", quick, QPoint(5, 5), false},
        {"QML beside its text input", quickTyped, QPoint(150, 80), false},
        {"QML's text input", quickTyped, QPoint(20, 20), true},
        {"QML's text input under a drawing", quickUnderShadow, QPoint(20, 20), true},
        {"QML's mouse area over a text input", quickUnderMouseArea, QPoint(20, 20), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget *panel = c.clicked->window();
        // Asked anew for each case, because two of the panels serve twice. Their case without the
        // keyboard comes first, and the hide at the end lets the next case start from a new show.
        notifier->setBecomesKeyOnlyIfNeeded(panel->winId());
        leaveNoActiveWindow(panel);
        EXPECT_TRUE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
        EXPECT_EQ(notifier->showLevel(panel->winId()), PMNotifier::FLOATING_LEVEL);
        EXPECT_TRUE(notifier->becomesKeyOnlyIfNeeded(panel->winId()));
        EXPECT_NE(notifier->styleMask(panel->winId()) & PMNotifier::STYLE_NONACTIVATING, 0u);
        // The panel must refuse the keyboard when shown; otherwise the check after the click could
        // not tell what the click did.
        EXPECT_FALSE(pmTestTakesKeyboard(panel)) << "shown";

        // Qt hands the click straight to the widget and the window system sees none of it, so any
        // activation that follows was asked for by the application.
        QTest::mouseClick(c.clicked, Qt::LeftButton, {}, c.at);
        QCoreApplication::processEvents();
        EXPECT_EQ(pmTestTakesKeyboard(panel), c.takesKeyboard) << "clicked";
        // The hint changes at once, but the activation comes from the window system and has to be
        // waited for.
        if (c.takesKeyboard) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(panel));
        }
        panel->hide();
    }
}

TEST_F(PMNotifierTest, AKeyOnlyIfNeededPanelGivesTheKeyboardBackWhenTheFocusLeavesItsTypedInput)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget *panel = window();
    auto *field = new QLineEdit(panel);
    auto *next = new QLineEdit(panel);
    next->move(0, 30);
    auto *button = new QPushButton(QStringLiteral("Save"), panel);
    button->move(0, 60);
    notifier->setBecomesKeyOnlyIfNeeded(panel->winId());
    leaveNoActiveWindow(panel);
    ASSERT_FALSE(pmTestTakesKeyboard(panel));

    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    ASSERT_TRUE(pmTestTakesKeyboard(panel));
    EXPECT_EQ(QApplication::focusWidget(), field);

    // On to the next field: still typing.
    next->setFocus(Qt::TabFocusReason);
    // No events are processed between moving the focus and these checks, so the hint has to change
    // within the focus change itself.
    EXPECT_TRUE(pmTestTakesKeyboard(panel));
    // The editing ends on the button.
    button->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(pmTestTakesKeyboard(panel));

    // Again, and the application leaves the panel for another window.
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(pmTestTakesKeyboard(panel));
    // Here the focus leaves because another window becomes active, not because a widget of the
    // panel takes it.
    showActive(window());
    EXPECT_FALSE(pmTestTakesKeyboard(panel));
}

TEST_F(PMNotifierTest, AnEditorAClickOpensForTypingTakesTheKeyboard)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget *panel = window();
    auto *edit = new QPushButton(QStringLiteral("Edit"), panel);
    auto *editor = new QLineEdit(panel);
    editor->move(0, 40);
    editor->hide();
    // As an in-place editor opens on the release of a click on its label.
    QObject::connect(edit, &QPushButton::clicked, editor, [editor] {
        // Runs at the release. At the press only a button is under the pointer, so a decision made
        // from the clicked widget alone would refuse the keyboard.
        editor->show();
        editor->setFocus();
    });
    notifier->setBecomesKeyOnlyIfNeeded(panel->winId());
    leaveNoActiveWindow(panel);

    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(editor->isVisible());
    EXPECT_TRUE(QTest::qWaitForWindowActive(panel)) << "the editor the click opened waits for a click of its own";
    EXPECT_TRUE(pmTestTakesKeyboard(panel));
    EXPECT_EQ(QApplication::focusWidget(), editor);
    // Key clicks go straight to the widget and would arrive in an inactive window too, so the
    // checks above are what prove that the keyboard is there.
    QTest::keyClicks(editor, QStringLiteral("42"));
    EXPECT_EQ(editor->text(), QStringLiteral("42"));

    // Leaving the editor gives the keyboard back; a click that opens
    // nothing to type into leaves it with the application presented.
    edit->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(pmTestTakesKeyboard(panel));
    editor->hide();
    leaveNoActiveWindow(panel);
    // Without the connection the same click on the same button opens nothing, which leaves the
    // opened editor as the one difference between the two halves.
    QObject::disconnect(edit, &QPushButton::clicked, editor, nullptr);
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_FALSE(pmTestTakesKeyboard(panel));
    EXPECT_FALSE(panel->isActiveWindow());
}

namespace {

// A window whose native window is made anew, as Qt makes it for a window at
// the first show of a web page or a QML view in it.
class PmTestRenewedWindow : public QWidget
{
public:
    // destroy() and create() are protected in QWidget, hence the subclass. The widget and its
    // children stay, while the native window is a new one.
    void renewNativeWindow()
    {
        destroy();
        create();
    }
};

} // namespace

// The groups page and the quiz selection: what the panel asked for still
// holds under its new native window, so a click on its field still gives it
// the keyboard.
TEST_F(PMNotifierTest, AKeyOnlyIfNeededPanelKeepsItsRequestsUnderANewNativeWindow)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    // Put into the fixture's list by hand because window() makes plain widgets; the cast back is
    // valid since this is the element just added.
    m_windows.push_back(std::make_unique<PmTestRenewedWindow>());
    auto *panel = static_cast<PmTestRenewedWindow *>(m_windows.back().get());
    panel->resize(200, 100);
    auto *field = new QLineEdit(panel);
    notifier->setBecomesKeyOnlyIfNeeded(panel->winId());
    notifier->raisePopupLevel(panel->winId(), 0);
    const WId before = panel->winId();

    panel->renewNativeWindow();
    // With an unchanged id the checks below would pass without proving anything, so the test stops
    // here.
    ASSERT_NE(panel->winId(), before);
    EXPECT_TRUE(notifier->becomesKeyOnlyIfNeeded(panel->winId()));
    // Both requests were made under the old id and are looked up under the new one: the key-only
    // wish and the popup level with offset 0.
    EXPECT_EQ(notifier->showLevel(panel->winId()), PMNotifier::POPUP_BASE_LEVEL);

    // Beyond the recorded values, the behaviour has to carry over too: refused when shown, taken
    // at the click.
    leaveNoActiveWindow(panel);
    EXPECT_FALSE(pmTestTakesKeyboard(panel)) << "shown";
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(QTest::qWaitForWindowActive(panel));
    EXPECT_TRUE(pmTestTakesKeyboard(panel)) << "clicked";
    EXPECT_EQ(QApplication::focusWidget(), field);
}

TEST_F(PMNotifierTest, InTheKeyboardOnlyModeAKeyOnlyIfNeededPanelTakesTheKeyboardWhenShown)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget *plain = window();
    notifier->setBecomesKeyOnlyIfNeeded(plain->winId());
    plain->show();
    EXPECT_FALSE(pmTestTakesKeyboard(plain));
    plain->hide();
    // Decided again at each show.
    {
        // Covers one show and hide. The panel's request was made while the mode was off and is not
        // repeated, so the answer has to come from the show.
        PmTestAccessibility keyboardOnly(true);
        plain->show();
        EXPECT_TRUE(pmTestTakesKeyboard(plain));
        plain->hide();
    }
    plain->show();
    EXPECT_FALSE(pmTestTakesKeyboard(plain));
}

TEST_F(PMNotifierTest, ClearingKeyOnlyIfNeededMakesAnOrdinaryFloatingWindowAgain)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget *panel = window();
    notifier->setBecomesKeyOnlyIfNeeded(panel->winId());
    panel->show();
    ASSERT_FALSE(pmTestTakesKeyboard(panel));
    // Lifts the panel to 1003, so the next check shows that clearing also drops a raised level,
    // back to floating and not to normal.
    notifier->raisePopupLevel(panel->winId(), 2);

    notifier->clearBecomesKeyOnlyIfNeeded(panel->winId());
    EXPECT_EQ(notifier->showLevel(panel->winId()), PMNotifier::FLOATING_LEVEL);
    EXPECT_FALSE(notifier->becomesKeyOnlyIfNeeded(panel->winId()));
    EXPECT_FALSE(panel->testAttribute(Qt::WA_ShowWithoutActivating));
    // The panel is still on screen, so the new hint has to reach a visible window without hiding
    // it.
    EXPECT_TRUE(pmTestTakesKeyboard(panel));
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(notifier->styleMask(panel->winId()) & PMNotifier::STYLE_NONACTIVATING, 0u);
    // Shown again, it stays an ordinary window.
    panel->hide();
    panel->show();
    EXPECT_TRUE(pmTestTakesKeyboard(panel));
    // No check follows: a null id merely has to return without a crash.
    notifier->clearBecomesKeyOnlyIfNeeded(0);
}

TEST_F(PMNotifierTest, PlatformInitCustomSettingsListOnlyLogsTheWindow)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    QWidget *popup = window(Qt::Dialog | Qt::FramelessWindowHint);
    notifier->setBecomesKeyOnlyIfNeeded(popup->winId());
    notifier->raisePopupLevel(popup->winId(), 1);
    // Flags and id are noted before the call. Changing the flags of a window can give it a new
    // native window, so an unchanged id shows that it was left alone.
    const Qt::WindowFlags flags = popup->windowFlags();
    const WId id = popup->winId();

    LogCapture log;
    notifier->platformInitCustomSettingsList(id);
    EXPECT_TRUE(log.anyContains(QStringLiteral("platformInitCustomSettingsList")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("canBecomeKey= false")));
    EXPECT_EQ(popup->windowFlags(), flags);
    EXPECT_EQ(popup->winId(), id);
    EXPECT_EQ(notifier->showLevel(id), 1002);
    EXPECT_TRUE(notifier->becomesKeyOnlyIfNeeded(id));
    notifier->platformInitCustomSettingsList(0);
}

namespace {

// The desktop's notification service as a stand-in: records each Notify.
class PmTestNotificationServer : public QDBusVirtualObject
{
public:
    QString introspect(const QString &) const override { return {}; }
    // Returning false lets Qt answer with an error for a call this object does not know. Notify
    // calls are stored with their arguments and answered.
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.interface() != QLatin1String("org.freedesktop.Notifications")
            || message.member() != QLatin1String("Notify"))
            return false;
        calls.append(message.arguments());
        // Notify returns an unsigned id, so the count is cast to uint. It is taken after the
        // append, which makes the first id 1 and never 0.
        connection.send(message.createReply(QVariantList{uint(calls.size())}));
        return true;
    }
    QList<QVariantList> calls;
};

} // namespace

TEST(PMNotifierNotificationTest, AUserNotificationReachesTheDesktopsNotificationService)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.start()) << bus.error().toStdString();
    // Two named connections in one process, so the call really crosses the bus from client to
    // server.
    QDBusConnection server = QDBusConnection::connectToBus(bus.address(), QStringLiteral("qxtest-notify-server"));
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), QStringLiteral("qxtest-notify-client"));
    ASSERT_TRUE(server.isConnected() && client.isConnected());
    PmTestNotificationServer service;
    // The object is registered before the name, so that whoever finds the service also finds the
    // object behind it.
    ASSERT_TRUE(server.registerVirtualObject(QStringLiteral("/org/freedesktop/Notifications"), &service));
    ASSERT_TRUE(server.registerService(QStringLiteral("org.freedesktop.Notifications")));

    PMNotifier *notifier = PMNotifier::getInstance();
    notifier->deliverNotificationsOn(client);
    notifier->showUserNotificationWindow(QStringLiteral("Update ready"), QStringLiteral("Version 2 is installed"));
    // Waiting runs the event loop, which the server side needs in order to receive the call in
    // this same thread.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.calls.size() == 1; }, 30000));
    const QVariantList args = service.calls.front();
    // Notify takes eight arguments, with the title at index 3 and the text at index 4; the size is
    // checked before they are read.
    ASSERT_EQ(args.size(), 8);
    EXPECT_EQ(args.at(3).toString(), QStringLiteral("Update ready"));
    EXPECT_EQ(args.at(4).toString(), QStringLiteral("Version 2 is installed"));

    // Without a service on the bus it is only logged, and nothing waits.
    server.unregisterService(QStringLiteral("org.freedesktop.Notifications"));
    notifier->showUserNotificationWindow(QStringLiteral("t"), QStringLiteral("x"));
    // A connection under a name that was never opened is not connected. It also takes the client's
    // place in the shared notifier before that connection is closed below.
    notifier->deliverNotificationsOn(QDBusConnection(QStringLiteral("qxtest-notify-none")));
    // Started after the call without a service, so the warning found belongs to the call without a
    // connection.
    LogCapture log(LogCapture::Warnings);
    notifier->showUserNotificationWindow(QStringLiteral("t"), QStringLiteral("x"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("showUserNotificationWindow")));
    EXPECT_EQ(service.calls.size(), 1);
    // The service lives on the stack, so it is taken off the bus before it goes out of scope.
    // Connection names are kept for the whole process, so both are released as well.
    server.unregisterObject(QStringLiteral("/org/freedesktop/Notifications"));
    QDBusConnection::disconnectFromBus(QStringLiteral("qxtest-notify-server"));
    QDBusConnection::disconnectFromBus(QStringLiteral("qxtest-notify-client"));
}
