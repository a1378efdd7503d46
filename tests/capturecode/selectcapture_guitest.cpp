// The capture source chooser: its thumbnails of screens (through a recording
// screenshot service) and windows (through the window-list recorder under
// the capture controller), the checked item, the keys and buttons that move
// and confirm the choice, and the wait of showExec.
#include "capturecode/CaptureController.h"
#include "capturecode/IApplicationWindowList.h"
#include "capturecode/clsSelectCapture.h"
#include "capturecode/clsVellCaptureSelectionItemWidget.h"
#include "implementations/screenshot/IScreenshot.h"
#include "screenshot_childprocess.h"
#include "support/ActivateWindow.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "support/WindowListRecorder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace {

using WLS = IWindowListService;

// Thumbnails of every screen but the ones named as failing.
class SelectCaptureScreenshots : public IScreenshot
{
public:
    // Leaves the picture as it is and records nothing: the tests here look at thumbnails of
    // screens, which come from takeScreenShotOfScreen.
    bool takeScreenshot(QWidget *, QPixmap &) override { return true; }
    void takeScreenshotOnStartFromStoredData(QWidget *) override {}
    bool takeScreenShotOfScreen(QScreen *screen, QPixmap &picture) override
    {
        // Noted before the outcome is decided, so that failed requests and null screens are in the
        // list too.
        asked << screen;
        if (!screen || failing.contains(screen))
            return false;
        // A quarter of the screen's size is enough for a thumbnail; an 800 x 600 screen gives 200
        // x 150. The fill gives the new pixmap defined contents.
        picture = QPixmap(screen->geometry().size() / 4);
        picture.fill(Qt::darkGreen);
        return true;
    }
    // A test can add a screen here between two calls of updateImages to make its thumbnail fail
    // from then on.
    QSet<QScreen *> failing;
    // The screens asked for, in the order of the requests, repeats included.
    QList<QScreen *> asked;
};

// The main window's window list over a capture controller.
class SelectCaptureWindowList : public IApplicationWindowList
{
public:
    explicit SelectCaptureWindowList(const QString &folder)
        : controller(nullptr, folder)
    {
    }
    // Counts the request and then has the controller read the windows again. The getter below just
    // hands out the controller's list, so a change in the recorder needs an update before it is
    // seen.
    void updateApplicationWindowList() override
    {
        ++updates;
        controller.updateWindowList();
    }
    QList<AppWindowInfo> getAppWindowInfoList() override { return controller.appWindowInfoList(); }
    CaptureController controller;
    int updates = 0;
};

// What one item shows, copied out of the widgets, so that it can still be compared after
// updateImages has listed the items anew.
struct SelectCaptureItemView
{
    QString text;
    int id;
    int row;
    int column;
    bool checked;
};

// The items of one grid, in grid order, with their radio ids and cells.
QList<SelectCaptureItemView> selectCaptureItems(clsSelectCapture &chooser, const char *container)
{
    QList<SelectCaptureItemView> views;
    // The container is looked up by its object name and must exist with a grid layout; neither is
    // checked here.
    auto *grid = qobject_cast<QGridLayout *>(chooser.findChild<QWidget *>(container)->layout());
    // One button group serves both grids. That is why the ids of the windows run on from those of
    // the screens, and why checking a window unchecks a screen.
    auto *group = chooser.findChild<QButtonGroup *>();
    for (int i = 0; i < grid->count(); ++i) {
        auto *item = qobject_cast<clsVellCaptureSelectionItemWidget *>(grid->itemAt(i)->widget());
        // A layout entry that is not a selection item, such as a spacer or another widget, is
        // passed over.
        if (!item)
            continue;
        // The spans are read because getItemPosition fills in all four values; they are not used.
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(i, &row, &column, &rowSpan, &columnSpan);
        views.append({item->radioButton()->text(), group->id(item->radioButton()), row, column,
                      item->radioButton()->isChecked()});
    }
    return views;
}

// Gives an empty string when nothing is checked, which the tests compare against directly.
QString selectCaptureCheckedText(clsSelectCapture &chooser)
{
    QAbstractButton *checked = chooser.findChild<QButtonGroup *>()->checkedButton();
    return checked ? checked->text() : QString();
}

// Finds an item in either grid by the text of its radio button. It returns null when there is
// none, and the tests use the result unchecked, so they ask for texts they know to be listed.
clsVellCaptureSelectionItemWidget *selectCaptureItemNamed(clsSelectCapture &chooser, const QString &text)
{
    for (auto *item : chooser.findChildren<clsVellCaptureSelectionItemWidget *>()) {
        if (item->radioButton()->text() == text)
            return item;
    }
    return nullptr;
}

// The text an item of this screen should carry: the screen's name or, without one, a number
// counted from 1, so index 1 gives "Desktop 2".
QString selectCaptureScreenText(QScreen *screen, int index)
{
    return screen->name().isEmpty() ? QStringLiteral("Desktop %1").arg(index + 1) : screen->name();
}

class SelectCaptureTest : public ::testing::Test
{
protected:
    SelectCaptureTest()
        : windows(folder.path())
    {
        // Made in the constructor's body, when the toolbar and the services it is given pointers
        // to are all constructed.
        chooser = std::make_unique<clsSelectCapture>(&toolbar, &screenshots, &windows);
    }

    // Five windows, of which the chooser lists four: "Tiny", at 50 x 50, is left out. The numbers
    // 11 to 15 are the window ids that getSelectedApplicationWindowId later reports.
    void addWindows()
    {
        service.addWindow("Editor", 11, {200, 150});
        service.addWindow("Tiny", 12, {50, 50});
        service.addWindow("Viewer", 13, {300, 200});
        service.addWindow("Notes", 14, {240, 240});
        service.addWindow("Mail", 15, {400, 300});
    }

    // Runs the action once showExec waits, and waits for showExec's end.
    void runShown(const std::function<void()> &action)
    {
        // Shows at the end that the action really took place. Without it, a showExec that returned
        // at once would leave the checks inside the action unmade and unnoticed.
        bool ran = false;
        // A timer of 0 fires once an event loop runs, here the one in which showExec waits. The
        // action has to end that wait by selecting, cancelling or closing, or runShown does not
        // return.
        QTimer::singleShot(0, chooser.get(), [&] {
            ran = true;
            action();
        });
        // The flag is set by hand for the length of the wait and dropped again, so that a test can
        // call runShown more than once from the same state.
        chooser->m_isExecuting = true;
        chooser->showExec();
        chooser->m_isExecuting = false;
        EXPECT_TRUE(ran);
    }

    // Members are built in this order and destroyed in reverse. The folder comes first because the
    // window list takes its path while it is being constructed.
    QTemporaryDir folder;
    WindowListRecorder service;
    SelectCaptureWindowList windows;
    SelectCaptureScreenshots screenshots;
    TestToolbar toolbar;
    // Declared after everything it points to, so it is destroyed while the toolbar and the
    // services still exist.
    std::unique_ptr<clsSelectCapture> chooser;
    QScreen *const primary = QGuiApplication::primaryScreen();
};

TEST_F(SelectCaptureTest, OneScreenAndNoWindowsOffersThatScreenChecked)
{
    // The spy has to be in place before the call, as the signal comes during updateImages and not
    // later.
    QSignalSpy done(chooser.get(), &clsSelectCapture::on_updateImagesDone);
    chooser->updateImages();
    EXPECT_EQ(done.count(), 1);
    EXPECT_EQ(windows.updates, 1);
    // One request in all: the screen is grabbed once per update.
    EXPECT_EQ(screenshots.asked, QList<QScreen *>{primary});

    const auto items = selectCaptureItems(*chooser, "screenContainer");
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items.at(0).text, selectCaptureScreenText(primary, 0));
    EXPECT_EQ(items.at(0).id, 0);
    EXPECT_TRUE(items.at(0).checked);
    EXPECT_EQ(selectCaptureItemNamed(*chooser, items.at(0).text)->styleSheet(),
              clsSelectCapture::SELECTED_WIDGET_STYLESHEET);
    // The chooser has not been shown yet, so isVisible would be false for any child. isHidden
    // tells whether the header itself was hidden.
    EXPECT_TRUE(chooser->findChild<QLabel *>("windowHeader")->isHidden());
    EXPECT_TRUE(selectCaptureItems(*chooser, "windowContainer").isEmpty());
    // A grid with a single row is 250 high, and so is the empty one for windows. Two rows make
    // 460, as other tests here check.
    EXPECT_EQ(chooser->findChild<QWidget *>("screenContainer")->height(), 250);
    EXPECT_EQ(chooser->findChild<QWidget *>("windowContainer")->height(), 250);

    runShown([&] { chooser->findChild<QPushButton *>("btnSelect")->click(); });
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(chooser->m_selectionAccepted);
    EXPECT_EQ(chooser->getSelectedScreenForScreenShot(), primary);
    // With a screen chosen, the window side reads as "none": id 0 and no name.
    EXPECT_EQ(chooser->getSelectedApplicationWindowId(), 0u);
    EXPECT_EQ(chooser->getSelectApplicationName(), QString());
}

TEST_F(SelectCaptureTest, WindowsFollowTheScreensAndAChosenWindowIsCheckedAgain)
{
    addWindows();
    chooser->updateImages();
    const auto items = selectCaptureItems(*chooser, "windowContainer");
    ASSERT_EQ(items.size(), 4);
    // Three items go in a row, in every other column: 0, 2 and 4. The fourth, "Mail", therefore
    // starts row 1 at column 0. The ids begin at 1 because the one screen has 0.
    const struct
    {
        const char *text;
        int id, row, column;
    } expected[] = {{"Editor", 1, 0, 0}, {"Viewer", 2, 0, 2}, {"Notes", 3, 0, 4}, {"Mail", 4, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items.at(i).text, expected[i].text);
        EXPECT_EQ(items.at(i).id, expected[i].id);
        EXPECT_EQ(items.at(i).row, expected[i].row) << expected[i].text;
        EXPECT_EQ(items.at(i).column, expected[i].column) << expected[i].text;
        EXPECT_FALSE(items.at(i).checked);
    }
    EXPECT_FALSE(chooser->findChild<QLabel *>("windowHeader")->isHidden());
    EXPECT_EQ(chooser->findChild<QWidget *>("windowContainer")->height(), 460);

    // A right press does nothing; a left press anywhere on the item checks it.
    auto *viewer = selectCaptureItemNamed(*chooser, "Viewer");
    // Sent straight to the item and not to its radio button, at a point near the item's corner, so
    // it is the item's own handling of the press that is tested.
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(viewer, &right);
    EXPECT_EQ(selectCaptureCheckedText(*chooser), selectCaptureScreenText(primary, 0));
    QMouseEvent left(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(viewer, &left);
    EXPECT_EQ(selectCaptureCheckedText(*chooser), "Viewer");
    EXPECT_EQ(viewer->styleSheet(), clsSelectCapture::SELECTED_WIDGET_STYLESHEET);
    // The item that lost the check must lose the highlight too, or two items would look chosen.
    EXPECT_EQ(selectCaptureItemNamed(*chooser, selectCaptureScreenText(primary, 0))->styleSheet(),
              clsSelectCapture::UNSELECTED_WIDGET_STYLESHEET);

    chooser->handleSelectButtonPressed();
    EXPECT_TRUE(chooser->m_selectionAccepted);
    // A chosen window leaves no screen chosen, the reverse of choosing a screen.
    EXPECT_EQ(chooser->getSelectedScreenForScreenShot(), nullptr);
    EXPECT_EQ(chooser->getSelectedApplicationWindowId(), 13u);
    EXPECT_EQ(chooser->getSelectApplicationName(), "Viewer");

    // Listed again in another place: found by its window id.
    service.windows.move(2, 0);
    chooser->updateImages();
    // Building the list again withdraws the earlier confirmation, while the choice itself is
    // remembered and checked.
    EXPECT_FALSE(chooser->m_selectionAccepted);
    EXPECT_EQ(selectCaptureCheckedText(*chooser), "Viewer");

    // Gone: the toolbar's screen is checked instead.
    service.windows.removeAt(0);
    chooser->updateImages();
    EXPECT_EQ(selectCaptureCheckedText(*chooser), selectCaptureScreenText(primary, 0));
    EXPECT_EQ(selectCaptureItems(*chooser, "windowContainer").size(), 3);
}

TEST_F(SelectCaptureTest, ScreenWithoutThumbnailGetsNoItemAndSelectTakesTheToolbarScreen)
{
    screenshots.failing.insert(primary);
    service.addWindow("Editor", 11, {200, 150});
    chooser->updateImages();
    EXPECT_TRUE(selectCaptureItems(*chooser, "screenContainer").isEmpty());
    const auto items = selectCaptureItems(*chooser, "windowContainer");
    ASSERT_EQ(items.size(), 1);
    // The id is still 1 although no screen has an item: the window ids start after the number of
    // screens, not after the number of screen items.
    EXPECT_EQ(items.at(0).id, 1);
    EXPECT_EQ(selectCaptureCheckedText(*chooser), QString());

    // Select with nothing checked is still accepted. It falls back to the toolbar's screen, even
    // though that screen could not be shown as an item.
    chooser->handleSelectButtonClicked();
    EXPECT_TRUE(chooser->m_selectionAccepted);
    EXPECT_EQ(chooser->getSelectedScreenForScreenShot(), primary);
    EXPECT_EQ(chooser->getSelectedApplicationWindowId(), 0u);
}

TEST_F(SelectCaptureTest, NextAndPreviousCycleThroughTheItems)
{
    service.addWindow("Editor", 11, {200, 150});
    service.addWindow("Viewer", 13, {300, 200});
    chooser->updateImages();
    const QString screen = selectCaptureScreenText(primary, 0);
    // An empty text stands for the screen's item, whose name depends on the platform. From the
    // screen, Previous wraps round to "Viewer" and Next wraps back; later steps go through
    // "Editor" and cross the end again.
    const struct
    {
        bool next;
        const char *after;
    } steps[] = {{false, "Viewer"}, {true, ""},        {true, "Editor"}, {true, "Viewer"},
                 {true, ""},        {false, "Viewer"}, {false, "Editor"}};
    ASSERT_EQ(selectCaptureCheckedText(*chooser), screen);
    for (const auto &step : steps) {
        step.next ? chooser->handleNextKeyClicked() : chooser->handlePreviousKeyClicked();
        EXPECT_EQ(selectCaptureCheckedText(*chooser), *step.after ? QString::fromUtf8(step.after) : screen);
    }

    // With nothing checked, Previous goes to the last item and Next to the first.
    screenshots.failing.insert(primary);
    // Nothing was confirmed in this test, so there is no earlier choice to restore, and with the
    // screen's item gone no item is checked.
    chooser->updateImages();
    ASSERT_EQ(selectCaptureCheckedText(*chooser), QString());
    chooser->handlePreviousKeyClicked();
    EXPECT_EQ(selectCaptureCheckedText(*chooser), "Viewer");
    // "Viewer" is checked by now and is the last item, so Next wraps round to "Editor", which
    // comes first when the screen has no item.
    chooser->handleNextKeyClicked();
    EXPECT_EQ(selectCaptureCheckedText(*chooser), "Editor");
}

TEST_F(SelectCaptureTest, CancelKeepsTheEarlierChoiceButReportsNoSelection)
{
    service.addWindow("Editor", 11, {200, 150});
    chooser->updateImages();
    // One step from the checked screen leads to "Editor", which is then confirmed as the choice
    // that has to survive the cancel.
    chooser->handleNextKeyClicked();
    runShown([&] { chooser->handleSelectButtonClicked(); });
    ASSERT_EQ(chooser->getSelectedApplicationWindowId(), 11u);

    chooser->updateImages();
    QSignalSpy closed(chooser.get(), &clsSelectCapture::on_closed);
    runShown([&] {
        // Moves the check to the screen before cancelling. The stored choice must come from the
        // last confirmation and not from whatever is checked when the dialog closes.
        chooser->handlePreviousKeyClicked();
        chooser->findChild<QPushButton *>("btnCancel")->click();
    });
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(chooser->m_selectionAccepted);
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_EQ(chooser->getSelectedApplicationWindowId(), 11u);
    EXPECT_EQ(chooser->getSelectApplicationName(), "Editor");

    // Unlike a cancel, the reset forgets the stored window, its name and the screen.
    chooser->resetAllSelections();
    EXPECT_EQ(chooser->getSelectedApplicationWindowId(), 0u);
    EXPECT_EQ(chooser->getSelectedScreenForScreenShot(), nullptr);
    EXPECT_EQ(chooser->getSelectApplicationName(), QString());
}

TEST_F(SelectCaptureTest, OpensAtTheTopWithTheCheckedScreenInView)
{
    addWindows();
    chooser->updateImages();
    auto *area = chooser->findChild<QScrollArea *>("scrollArea");
    ASSERT_TRUE(area);
    // The value -1 cannot be mistaken for a scroll position, so the check for 0 below also fails
    // if nothing was read.
    int opened = -1;
    bool headerShown = false;
    runShown([&] {
        // The list is longer than the window: there is something to scroll.
        EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
        // Read while the dialog is open, when its layout is done and the scroll bar has its range.
        // The checks come after the wait, which ends with the cancel in the last line of the
        // action.
        opened = area->verticalScrollBar()->value();
        QWidget *screenItem = selectCaptureItemNamed(*chooser, selectCaptureScreenText(primary, 0));
        // In the viewport's coordinates a negative y would mean that the item's top is scrolled
        // out above the visible part.
        headerShown = screenItem->mapTo(area->viewport(), QPoint(0, 0)).y() >= 0;
        chooser->handleCancelButtonPressed();
    });
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(headerShown);

    // A window chosen last time, in the list's last row, is scrolled to.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(selectCaptureItemNamed(*chooser, "Mail"), &press);
    // Confirms without a wait around it: the choice is stored, and the next updateImages checks
    // "Mail" again from it.
    chooser->handleSelectButtonPressed();
    chooser->updateImages();
    bool mailShown = false;
    runShown([&] {
        QWidget *mail = selectCaptureItemNamed(*chooser, "Mail");
        // The item's whole rectangle in viewport coordinates. It has to lie fully inside, so an
        // item that is half scrolled into view fails.
        const QRect inViewport(mail->mapTo(area->viewport(), QPoint(0, 0)), mail->size());
        mailShown = area->viewport()->rect().contains(inViewport);
        chooser->handleCancelButtonPressed();
    });
    EXPECT_TRUE(mailShown);
}

TEST_F(SelectCaptureTest, ClosingAnyOtherWayEndsTheWaitAsCancel)
{
    chooser->updateImages();
    // Begins with an accepted selection, so that the flag being false after Escape shows that it
    // was cleared and not just never set.
    chooser->handleSelectButtonPressed();
    ASSERT_TRUE(chooser->m_selectionAccepted);
    QSignalSpy rejected(chooser.get(), &QDialog::rejected);
    QSignalSpy closed(chooser.get(), &clsSelectCapture::on_closed);

    runShown([&] {
        // QDialog answers Escape by rejecting, which does not go through the Cancel button; the
        // wait has to end on this way out as well.
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(chooser.get(), &escape);
    });
    EXPECT_FALSE(chooser->m_selectionAccepted);
    EXPECT_EQ(rejected.count(), 1);

    // Escape has cleared the flag, so it is set again by hand to give close() something to clear.
    chooser->m_selectionAccepted = true;
    runShown([&] { chooser->close(); });
    EXPECT_FALSE(chooser->m_selectionAccepted);
    // This spy has listened since before the Escape, so the count of 1 covers both waits together.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(chooser->isVisible());
}

TEST_F(SelectCaptureTest, ReturnConfirmsOnlyFromAFocusedButton)
{
    service.addWindow("Editor", 11, {200, 150});
    chooser->updateImages();
    runShown([&] {
        // A widget gets the keyboard focus only in an active window, so the dialog is activated
        // before the focus is moved.
        ASSERT_TRUE(activate(chooser.get()));
        ICaptureChooser *asChooser = chooser.get();
        EXPECT_TRUE(asChooser->selectionRunning());
        auto *checkBox = chooser->findChild<QCheckBox *>("thumbnailCheckBox");
        checkBox->setFocus();
        ASSERT_TRUE(waitUntil([&] { return checkBox->hasFocus(); }));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Sent to the dialog and not to the check box. The dialog itself has to look at which
        // widget has the focus, and here it must stay open.
        QCoreApplication::sendEvent(chooser.get(), &enter);
        EXPECT_TRUE(chooser->isVisible());
        EXPECT_FALSE(chooser->m_selectionAccepted);

        // Moves from the screen to "Editor", so that the id 11 at the end shows the confirmed item
        // and not the default.
        chooser->handleNextKeyClicked();
        auto *select = chooser->findChild<QPushButton *>("btnSelect");
        select->setFocus();
        ASSERT_TRUE(waitUntil([&] { return select->hasFocus(); }));
        // The same key again, now with the focus on a button. It confirms the choice and so also
        // ends the wait.
        QKeyEvent enterOnSelect(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(chooser.get(), &enterOnSelect);
    });
    EXPECT_FALSE(chooser->isVisible());
    EXPECT_TRUE(chooser->m_selectionAccepted);
    EXPECT_EQ(chooser->getSelectedApplicationWindowId(), 11u);
}

TEST_F(SelectCaptureTest, NoteFollowsTheCourseSettingAndTheCheckBoxTheToolbar)
{
    // The setting is compared exactly: "show_never" in small letters does not count as
    // "SHOW_NEVER" and gets the same note as an empty setting, the one for the start of a poll.
    const struct
    {
        const char *setting;
        const char *note;
    } cases[] = {
        {"SHOW_ON_QUESTION_END",
         "Based on your course settings, captured images are sent to students when a poll ends."},
        {"SHOW_NEVER", "Based on your course settings, captured images are not sent to students."},
        {"", "Based on your course settings, captured images are sent to students when a poll starts."},
        {"show_never", "Based on your course settings, captured images are sent to students when a poll starts."},
    };
    for (const auto &c : cases) {
        chooser->setScreenShotVisibilitySetting(c.setting);
        // The note is read after the list has been built with the new setting in place.
        chooser->updateImages();
        EXPECT_EQ(chooser->findChild<QLabel *>("noteLabel")->text(), QString::fromUtf8(c.note)) << c.setting;
    }

    EXPECT_TRUE(chooser->getShowScreenCaptureIndicator());
    chooser->setShowScreenCaptureIndicator(false);
    EXPECT_FALSE(chooser->getShowScreenCaptureIndicator());
    // Calls the handler directly, without a click. With the indicator turned off just before, it
    // is on again afterwards.
    chooser->handleToggleThumbnailPreviewCheckbox();
    EXPECT_TRUE(chooser->getShowScreenCaptureIndicator());
}

TEST(SelectCaptureScreensGuiTest, FourScreensWithASmallToolbarScreen)
{
    // The screens stand side by side, each starting where the one before ends: 1280, then 1280 +
    // 600 = 1880, then 1880 + 1024 = 2904. The small one has no name, to bring out the "Desktop"
    // text.
    const ChildTestRun run =
        runChildTestsOnScreens("DISABLED_SelectCaptureFourScreensChild.*", {{"Main", QRect(0, 0, 1280, 800)},
                                                                            {"", QRect(1280, 0, 600, 480)},
                                                                            {"Third", QRect(1880, 0, 1024, 768)},
                                                                            {"Fourth", QRect(2904, 0, 1024, 768)}});
    EXPECT_TRUE(run.passed) << qPrintable(run.output);
}

// Runs in the child, on four offscreen screens; the toolbar is on the small
// one, and no window list is given. The platform decides the order of the
// screens, so the expectations follow the application's list.
TEST(DISABLED_SelectCaptureFourScreensChild, LaysOutSizesAndRemembersTheScreen)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    ASSERT_EQ(screens.size(), 4);
    // Finds the small screen by its size, as its place in the list is not fixed. It stays -1 if
    // there is none, and the check below stops the test before it is used as an index.
    int small = -1;
    for (int i = 0; i < screens.size(); ++i)
        small = screens.at(i)->geometry().size() == QSize(600, 480) ? i : small;
    ASSERT_GE(small, 0);
    TestToolbar toolbar;
    toolbar.setScreen(screens.at(small));
    // Ten pixels inside the small screen's corner, so that the toolbar's position agrees with the
    // screen it was given.
    toolbar.move(screens.at(small)->geometry().topLeft() + QPoint(10, 10));
    ASSERT_EQ(toolbar.screen(), screens.at(small));
    SelectCaptureScreenshots screenshots;
    // The chooser has to cope without a window list: the header of the windows stays hidden and
    // the screens are listed as usual.
    clsSelectCapture chooser(&toolbar, &screenshots, nullptr);

    // 500 (a screen is under 600 high), then clamped to the toolbar's screen.
    EXPECT_EQ(chooser.size(), QSize(600, 480));
    // Equal limits mean that the user cannot resize the dialog.
    EXPECT_EQ(chooser.minimumSize(), chooser.maximumSize());
    EXPECT_EQ(chooser.geometry().center(), screens.at(small)->availableGeometry().center());

    chooser.updateImages();
    const auto items = selectCaptureItems(chooser, "screenContainer");
    ASSERT_EQ(items.size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(items.at(i).text, selectCaptureScreenText(screens.at(i), i));
        EXPECT_EQ(items.at(i).id, i);
        // The fourth screen, i = 3, goes to row 3 / 3 = 1 and column 2 * (3 % 3) = 0; the first
        // three fill columns 0, 2 and 4 of row 0.
        EXPECT_EQ(items.at(i).row, i / 3);
        EXPECT_EQ(items.at(i).column, 2 * (i % 3));
    }
    EXPECT_EQ(items.at(small).text, QStringLiteral("Desktop %1").arg(small + 1));
    EXPECT_EQ(chooser.findChild<QWidget *>("screenContainer")->height(), 460);
    EXPECT_TRUE(chooser.findChild<QLabel *>("windowHeader")->isHidden());
    EXPECT_EQ(selectCaptureCheckedText(chooser), items.at(small).text);

    // The remainder follows the wrap of the Next key: if the small screen is last, at 3, the next
    // one is (3 + 1) % 4 = 0.
    const int next = (small + 1) % 4;
    chooser.handleNextKeyClicked();
    chooser.handleSelectButtonPressed();
    EXPECT_EQ(chooser.getSelectedScreenForScreenShot(), screens.at(next));

    // Checked again by its name at the next opening; after a reset the
    // toolbar's screen is checked.
    chooser.updateImages();
    // Another screen than the toolbar's is checked here, so this is the remembered choice and not
    // the default.
    EXPECT_EQ(selectCaptureCheckedText(chooser), items.at(next).text);
    chooser.resetAllSelections();
    chooser.updateImages();
    EXPECT_EQ(selectCaptureCheckedText(chooser), items.at(small).text);

    // A screen without a thumbnail leaves its id and its cell unused.
    screenshots.failing.insert(screens.at(0));
    chooser.updateImages();
    const auto rest = selectCaptureItems(chooser, "screenContainer");
    ASSERT_EQ(rest.size(), 3);
    EXPECT_EQ(rest.at(0).text, items.at(1).text);
    // The second screen keeps id 1 and column 2, as if the first were still there.
    EXPECT_EQ(rest.at(0).id, 1);
    EXPECT_EQ(rest.at(0).column, 2);
}

} // namespace
// Opened at the top, the scroll bar's thumb is drawn at the top: the bar's
// darker part, read off its pixels, is where the list is, not below it.
TEST_F(SelectCaptureTest, TheScrollThumbIsDrawnWhereTheListIs)
{
    // No windows are added, so the list is just a little longer than the visible part and the
    // thumb takes up most of the bar.
    chooser->updateImages();
    auto *area = chooser->findChild<QScrollArea *>("scrollArea");
    ASSERT_TRUE(area);
    QImage bar;
    int value = -1;
    runShown([&] {
        value = area->verticalScrollBar()->value();
        QScrollBar *scrollBar = area->verticalScrollBar();
        // The bar's rectangle in the dialog's coordinates, needed to cut it out of a picture of
        // the whole dialog.
        const QRect drawnAt(scrollBar->mapTo(chooser.get(), QPoint(0, 0)), scrollBar->size());
        // The whole dialog is painted and the bar cut out, so the pixels are those of the bar at
        // its place in the dialog. This has to happen before the cancel closes it.
        bar = chooser->grab().toImage().copy(drawnAt);
        chooser->handleCancelButtonPressed();
    });
    ASSERT_EQ(value, 0);
    ASSERT_FALSE(bar.isNull());
    // Reads one pixel on the bar's middle line, at a fraction of its height. On a bar 400 high,
    // 0.15 is row 60 and 0.97 is row 388. A smaller value is darker, which means the thumb.
    const auto lightness = [&](double along) {
        return bar.pixelColor(bar.width() / 2, int(bar.height() * along)).lightness();
    };
    // The list's first page is nearly all of it: the thumb fills the bar's top.
    EXPECT_LT(lightness(0.15), lightness(0.97))
        << "the bar is drawn " << lightness(0.15) << " at its top and " << lightness(0.97) << " at its bottom";
    // The middle must be dark as well: the thumb reaches from the top past half of the bar, and
    // only the end is left light.
    EXPECT_LT(lightness(0.5), lightness(0.97));
}
