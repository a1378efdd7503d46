/*
 * Checks sizes, positions, visibility, menus and drawn pixels of a real EventToolbar that has no
 * cloud and no course. EventLayoutProbe supplies what the layout reads, and its build() goes
 * through a feature flag handler, since the first such handler to run creates the buttons, labels
 * and menus. Tests therefore call build() or one of those handlers before touching an element,
 * then switch display modes and compare the outcome with fixed numbers. Results windows live on a
 * test's stack and are only lent to the toolbar, so the pointer is cleared before the test ends.
 */
#include "support/ToolbarSharedTables.h"
#include "ui/animation/clsAnimator.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/globalAccessibility.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <ostream>

namespace {

using EventLayoutMode = IMainToolbarWindow;

// The event toolbar with what its constructor and its main-button row give
// the layout (theme manager, frame rate, the four main buttons), and with
// action buttons added by the toolbar's own addActionButton.
class EventLayoutProbe : public EventToolbar
{
public:
    // The capture flag has to be known at construction, because the menus built later choose their
    // rows by it.
    explicit EventLayoutProbe(bool v2ScreenCapture = false)
        : EventToolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        // Needed before any build, as setupMainToolbarButtons dereferences it for the button
        // images. The toolbar is its parent and frees it.
        m_themeManager = new clsVellThemeManager(this);
        // The animator checks rest on this rate: the 50 frames per cycle expected there last two
        // seconds at 25 frames a second.
        m_animationFramesPerSecond = 25;
        m_v2ScreenCaptureFeatureFlag = v2ScreenCapture;
        resize(370, 60);
    }

    // The same size as the constructor sets and as the main mode is expected to have.
    QSize sizeHint() const override { return QSize(370, 60); }
    // The row of join, polling, tools and exit to the right of the main button.
    void setupMainToolbarButtons() override
    {
        // Lets tests tell a kept row from a rebuilt one: 1 after several flag handlers, 2 after
        // the groups relayout.
        ++mainRowBuilds;
        const clsVellTheme *theme = m_themeManager->getCurrent();
        for (int i = 0; i < 4; ++i) {
            // The row can be built more than once on one toolbar. Without the delete, the earlier
            // button would stay a child of the toolbar at the same spot.
            delete m_svgButtonEvent[i];
            // Left edges fall at 70, 130, 190 and 250. With a width of 48 that leaves 12 pixels
            // between neighbours, and the last button ends at 297.
            const QRect rect(70 + 60 * i, 6, 48, 48);
            m_svgButtonEvent[i] = new clsMainToolbarSvgButton(this, theme->getResource(layoutMainButtonImage(i, true)),
                                                              theme->getResource(layoutMainButtonImage(i, false)), rect,
                                                              QRegion(rect), QString());
            // An opaque colour, so the image refresh test can see it replaced by one whose alpha
            // is 0.
            m_svgButtonEvent[i]->m_hoverBackgroundColor = Qt::red;
        }
    }

    // This handler stands for any of the flag handlers; what matters is that it is the first one
    // to run on the toolbar.
    void build() { handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(true); }
    // The toolbar's own row, with its participants caption and count.
    void buildOwnMainRow() { EventToolbar::setupMainToolbarButtons(); }
    // Gives null for an unknown key. Most callers use the result directly, so their key must exist
    // after build(); the location button test relies on the null.
    clsSvgActionButton *button(const QString &key) const { return m_actionButtons.value(key, nullptr); }
    QString menuValue(const QString &key) const
    {
        QString value;
        m_settingsMenu->getSettingValue(key, value);
        return value;
    }
    // Writes each row as label=value, so a whole menu compares as one list. A row without a label
    // comes out with a leading "=", as in "=Select Screen".
    QStringList menuRows(clsVellCustomSettingsList *menu) const
    {
        QStringList rows;
        for (int row = 0; row < menu->menuItemCount(); ++row)
            rows << menu->menuItemLabel(row) + QLatin1Char('=') + menu->menuItemValue(row);
        return rows;
    }

    using EventToolbar::m_absentCountLabel;
    using EventToolbar::m_actionButtons;
    using EventToolbar::m_attendanceLabels;
    using EventToolbar::m_attendeesCountLabel;
    using EventToolbar::m_bluetoothButtonAnimator;
    using EventToolbar::m_displayMode;
    using EventToolbar::m_dragExcludedRegion;
    using EventToolbar::m_groupsQuestionLabels;
    using EventToolbar::m_locationButtonAnimator;
    using EventToolbar::m_mainButton;
    using EventToolbar::m_mainButtonAnimator;
    using EventToolbar::m_mainButtonRegion;
    using EventToolbar::m_mainMoreMenu;
    using EventToolbar::m_participantsCountLabel;
    using EventToolbar::m_participantsHeaderLabel;
    using EventToolbar::m_pollCountdownWidget;
    using EventToolbar::m_pollHeaderLabel;
    using EventToolbar::m_pollingActiveLabels;
    using EventToolbar::m_pollingButtonAnimator;
    using EventToolbar::m_lastResultsWindowSize;
    using EventToolbar::m_locationAttendanceSuspended;
    using EventToolbar::m_questionTypeCombo;
    using EventToolbar::m_quizResultsWindow;
    using EventToolbar::m_resultsWindow;
    using EventToolbar::m_quizCountdownWidget;
    using EventToolbar::m_quizzingButtonAnimator;
    using EventToolbar::m_quizzingLabels;
    using EventToolbar::m_respondentCountLabel;
    using EventToolbar::m_responsesLabel;
    using EventToolbar::m_settingsMenu;
    using EventToolbar::m_submittedCountLabel;
    using EventToolbar::m_svgButtonWindow;
    using EventToolbar::m_svgButtonEvent;
    using EventToolbar::m_uiElementsCreated;

    // Counts only the probe's override. buildOwnMainRow names the base class version explicitly
    // and so goes past it.
    int mainRowBuilds = 0;
};

TEST(EventLayoutBuild, ActionPanelsSitAtTheirRectanglesHiddenWithOnlyTheRunningPollMenuDisabled)
{
    EventLayoutProbe t;
    t.build();

    expectToolbarActionPanels(t);
    // Poll results 352..395, menu 397..440, quiz results 344..391.
    EXPECT_EQ(t.button("POLLACT.results")->geometry().right(), 395);
    // QRect::right() is left + width - 1, so a button starting at 397 with a right edge of 440 is
    // 44 wide. It also explains the polling width of 441: the strip ends with this button.
    EXPECT_EQ(t.button("POLLACT.menu")->geometry().right(), 440);
    EXPECT_EQ(t.button("QUIZOPEN.results")->geometry().right(), 391);
    EXPECT_TRUE(t.button("ATTENDANCEACT.roster")->customTooltip().isEmpty());

    expectToolbarMainButton(t);
    // isHidden() reads the element's own state. isVisible() would be false here in any case,
    // because the toolbar itself is never shown.
    EXPECT_FALSE(t.m_mainButton->isHidden());
}

TEST(EventLayoutBuild, LabelsAndCountdownsStandInTheirRowsInTheirLists)
{
    EventLayoutProbe t;
    t.build();

    expectToolbarLabelRows(t);
}

// The poll sonar's base is 25 by 24 at (11, 12). In a 48 by 48 frame that leaves 11 or 12 pixels
// free on every side, where the location button's base takes up the whole frame.
TEST(EventLayoutBuild, SonarFramesAreRenderedForTheMainPollingAndLocationButtonsOnly)
{
    EventLayoutProbe t;
    t.build();

    // The animators are asserted before use, since a missing one would otherwise crash the test
    // instead of failing it.
    ASSERT_NE(t.m_mainButtonAnimator, nullptr);
    EXPECT_EQ(t.m_mainButtonAnimator->framesPerCycle(), 50);
    EXPECT_GT(t.m_mainButtonAnimator->frameCount(), 0);
    ASSERT_NE(t.m_pollingButtonAnimator, nullptr);
    ASSERT_NE(t.m_locationButtonAnimator, nullptr);
    EXPECT_EQ(t.m_pollingButtonAnimator->framesPerCycle(), 50);
    EXPECT_GT(t.m_pollingButtonAnimator->frameCount(), 0);
    EXPECT_GT(t.m_locationButtonAnimator->frameCount(), 0);
    // The blank base of the poll sonar sits in the middle; the location
    // button's image fills its frame.
    EXPECT_EQ(t.m_pollingButtonAnimator->baseRenderRect(), QRect(11, 12, 25, 24));
    EXPECT_EQ(t.m_locationButtonAnimator->baseRenderRect(), QRect(0, 0, 48, 48));
    // An event has neither quiz nor Bluetooth sonar.
    EXPECT_EQ(t.m_quizzingButtonAnimator, nullptr);
    EXPECT_EQ(t.m_bluetoothButtonAnimator, nullptr);
}

struct EventLayoutMenuCase
{
    bool v2ScreenCapture;
    QStringList rows;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the struct. Failures then name the variant in words.
void PrintTo(const EventLayoutMenuCase &c, std::ostream *os)
{
    *os << (c.v2ScreenCapture ? "second-generation capture" : "first-generation capture");
}

class EventLayoutMenus : public ::testing::TestWithParam<EventLayoutMenuCase>
{};

TEST_P(EventLayoutMenus, PollingOptionsHaveNoAnonymityAndComeBackAtTheirFirstValues)
{
    const EventLayoutMenuCase &c = GetParam();
    // A fresh toolbar per variant, because the rows are fixed when the menus are built.
    EventLayoutProbe t(c.v2ScreenCapture);
    t.build();
    ASSERT_NE(t.m_settingsMenu, nullptr);
    EXPECT_EQ(t.menuRows(t.m_settingsMenu), c.rows);
    EXPECT_EQ(t.m_settingsMenu->accessibleName(), QStringLiteral("Polling Options"));
    EXPECT_FALSE(t.m_settingsMenu->isVisible());
    ASSERT_NE(t.m_mainMoreMenu, nullptr);
    EXPECT_EQ(t.menuRows(t.m_mainMoreMenu),
              (QStringList{"=Capture Screen", "=Manage Screen Captures", "=Select Screen"}));
    EXPECT_FALSE(t.m_mainMoreMenu->isVisible());

    // Re-initialising replaces both menus with fresh ones at their first values.
    t.m_settingsMenu->selectItem(QStringLiteral("confidence"), QStringLiteral("ON"));
    // Kept for comparison only. It must not be dereferenced after reInitializeUIs, which replaces
    // the menu.
    clsVellCustomSettingsList *oldMenu = t.m_settingsMenu;
    t.reInitializeUIs();
    ASSERT_NE(t.m_settingsMenu, oldMenu);
    EXPECT_EQ(t.menuRows(t.m_settingsMenu), c.rows);
    // The ON chosen above belonged to the old menu, so finding OFF shows that selections are not
    // carried over.
    EXPECT_EQ(t.menuValue(QStringLiteral("confidence")), QStringLiteral("OFF"));
}

// The variants also differ in order: Timer Count comes before Confidence in the first and after it
// in the second. A row index is therefore valid for one variant only.
INSTANTIATE_TEST_SUITE_P(
    Variants, EventLayoutMenus,
    ::testing::Values(EventLayoutMenuCase{false, {"Timer Count=DOWN", "Confidence=OFF", "=Select Screen..."}},
                      EventLayoutMenuCase{true,
                                          {"Confidence=OFF", "Timer Count=DOWN", "=Capture Screen",
                                           "=Manage Screen Captures", "=Select Screen"}}));

// Choosing the group type saves the current confidence value, forces OFF and disables the row;
// choosing another type puts the saved value back.
TEST(EventLayoutMenus, GroupQuestionHoldsOffConfidenceAndGivesItBack)
{
    EventLayoutProbe t;
    t.build();
    const QString confidence = QStringLiteral("confidence");
    t.m_settingsMenu->selectItem(confidence, QStringLiteral("ON"));

    t.handleQuestionTypeComboSelectionChanged(clsQuestionTypes::QUESTION_TYPE_KEY_GROUP_MC);
    EXPECT_EQ(t.menuValue(confidence), QStringLiteral("OFF"));
    // Row 1 is Confidence because this toolbar uses the first-generation menu: Timer Count,
    // Confidence, Select Screen. In the other variant it would be row 0.
    EXPECT_FALSE(t.m_settingsMenu->menuItemEnabled(1));

    t.handleQuestionTypeComboSelectionChanged(clsQuestionTypes::QUESTION_TYPE_KEY_SA);
    EXPECT_EQ(t.menuValue(confidence), QStringLiteral("ON"));
    EXPECT_TRUE(t.m_settingsMenu->menuItemEnabled(1));

    // The group type twice saves the forced OFF the second time.
    t.handleQuestionTypeComboSelectionChanged(clsQuestionTypes::QUESTION_TYPE_KEY_GROUP_MC);
    t.handleQuestionTypeComboSelectionChanged(clsQuestionTypes::QUESTION_TYPE_KEY_GROUP_MC);
    t.handleQuestionTypeComboSelectionChanged(clsQuestionTypes::QUESTION_TYPE_KEY_MC);
    // The first group choice saves ON and forces OFF, the second saves that OFF over the ON, so
    // leaving the group type brings back OFF. The row is enabled again all the same.
    EXPECT_EQ(t.menuValue(confidence), QStringLiteral("OFF"));
    EXPECT_TRUE(t.m_settingsMenu->menuItemEnabled(1));
}

TEST(EventLayoutFlags, OnlyTheFirstHandlerBuildsAndTheImageRefreshKeepsTheToolsButton)
{
    EventLayoutProbe t;
    // Takes the place of build() here and shows that a handler other than the groups one creates
    // the elements as well.
    t.handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(false);
    EXPECT_TRUE(t.m_uiElementsCreated);
    // The pointers are compared after three more handlers have run; a rebuild would have replaced
    // the objects and raised the count of main rows.
    clsSvgActionButton *mainButton = t.m_mainButton;
    clsVellCustomCombo *combo = t.m_questionTypeCombo;
    t.handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(true);
    t.handleUpdateButtonImageFeatureFlagChanged(true);
    t.handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange();
    EXPECT_EQ(t.m_mainButton, mainButton);
    EXPECT_EQ(t.m_questionTypeCombo, combo);
    EXPECT_EQ(t.mainRowBuilds, 1);

    // Both buttons are first put into states that differ from the expected ones, so the refresh
    // itself must disable the menu button and reset the roster button.
    t.button("POLLACT.menu")->setEnabled(true);
    t.button("ATTENDANCEACT.roster")->setTristate(clsSvgActionButton::TRISTATE_ACTIVE);
    t.updateUIElementsForToolbarOnImageChange();
    EXPECT_FALSE(t.button("POLLACT.menu")->isEnabled());
    EXPECT_EQ(t.button("ATTENDANCEACT.roster")->tristate(), clsSvgActionButton::TRISTATE_DISABLED);
    // The loop covers all four places, the tools button at index 2 included, and asserts each
    // pointer before reading its colour.
    for (clsMainToolbarSvgButton *b : t.m_svgButtonEvent) {
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->m_hoverBackgroundColor.alpha(), 0);
    }
}

TEST(EventLayoutFlags, GroupsRelayoutRebuildsTheMainRowAndPutsTheResponsesBesideTheCountdown)
{
    EventLayoutProbe t;
    t.build();
    // Moved to a known x, so the new column can be checked as a number: 285 is 105 to the right of
    // 180.
    t.m_pollCountdownWidget->move(180, 20);
    // The heights are read before the relayout, which may shift the two labels sideways but not up
    // or down.
    const int headerY = t.m_responsesLabel->y();
    const int valueY = t.m_respondentCountLabel->y();

    t.updateUIElementsForToolbarOnGroupsFlagChange();
    // One build from build() and one from the relayout.
    EXPECT_EQ(t.mainRowBuilds, 2);
    EXPECT_EQ(t.m_responsesLabel->pos(), QPoint(285, headerY));
    EXPECT_EQ(t.m_respondentCountLabel->pos(), QPoint(285, valueY));
}

TEST(EventLayoutModes, ModesTakeTheirWidthsAndQuizzesLockThePollingButton)
{
    EventLayoutProbe t;
    t.build();

    struct Case
    {
        EventLayoutMode::MODE_t mode;
        int width;
    };
    // The cases run in order on one toolbar, so the width must also shrink from 441 to 370 and
    // grow again to 411, not just be right on a new toolbar.
    const Case cases[] = {{EventLayoutMode::MODE_POLLING, 441},
                          {EventLayoutMode::MODE_POLLACT, 441},
                          {EventLayoutMode::MODE_MAIN, 370},
                          {EventLayoutMode::MODE_QUIZZING, 411},
                          {EventLayoutMode::MODE_ATTENDANCEACT, 345}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.mode));
        t.enterToolbarDisplayMode(c.mode, false);
        EXPECT_EQ(t.m_displayMode, c.mode);
        EXPECT_EQ(t.width(), c.width);
    }

    // Back to the main mode first, so the buttons are known to be unhidden before the quiz mode
    // hides them.
    t.enterToolbarDisplayMode(EventLayoutMode::MODE_MAIN, false);
    for (clsMainToolbarSvgButton *b : t.m_svgButtonEvent)
        EXPECT_FALSE(b->isHidden());
    t.enterToolbarDisplayMode(EventLayoutMode::MODE_QUIZOPEN, false);
    for (clsMainToolbarSvgButton *b : t.m_svgButtonEvent)
        EXPECT_TRUE(b->isHidden());
    // Enabled and hidden are separate states here: the quiz mode hides all four buttons but locks
    // only polling among the three checked; join and exit stay enabled.
    EXPECT_FALSE(t.m_svgButtonEvent[1]->isButtonEnabled());
    EXPECT_TRUE(t.m_svgButtonEvent[0]->isButtonEnabled());
    EXPECT_TRUE(t.m_svgButtonEvent[3]->isButtonEnabled());

    // A quiz's timer counts up even when a countdown is asked for; the spin
    // buttons are kept out of drags.
    t.setCountdownModeForQuizzing(true, 60);
    EXPECT_FALSE(t.m_quizCountdownWidget->isCountdown());
    EXPECT_TRUE(t.m_quizCountdownWidget->isTicking());
    EXPECT_TRUE(t.m_dragExcludedRegion.contains(QPoint(140, 25)));
    // Outside its running mode a poll countdown is only logged.
    t.setCountdownMode(true, 30);
    // The toolbar is still in MODE_QUIZOPEN at this point, so the poll countdown must not start.
    EXPECT_FALSE(t.m_pollCountdownWidget->isTicking());
}

TEST(EventLayoutModes, TheParticipantsCountLeavesTheRowWithTheMainButtons)
{
    EventLayoutProbe t;
    t.build();
    // The probe's own row has no participants labels, so the real row is built here. It follows
    // build(), which has already put the probe's buttons in place.
    t.buildOwnMainRow();
    // Needed because the checks below use isVisible(), which is false for any child of a window
    // that is not shown.
    t.show();
    ASSERT_TRUE(t.m_participantsHeaderLabel && t.m_participantsCountLabel);
    // Four of the entries would be enough to show the buttons leaving; the two labels are the part
    // that must go along with them. The tools button is not part of the check.
    const QList<QWidget *> row{t.m_participantsHeaderLabel, t.m_participantsCountLabel, t.m_svgButtonEvent[0],
                               t.m_svgButtonEvent[1], t.m_svgButtonEvent[3]};

    const EventLayoutMode::MODE_t away[] = {EventLayoutMode::MODE_POLLING, EventLayoutMode::MODE_POLLACT,
                                            EventLayoutMode::MODE_QUIZZING, EventLayoutMode::MODE_ATTENDANCEACT,
                                            EventLayoutMode::MODE_COLLAPSED};
    for (EventLayoutMode::MODE_t mode : away) {
        SCOPED_TRACE(int(mode));
        // Each round returns to the main mode and checks that the row is back, so that its absence
        // afterwards is the work of the mode under test.
        t.enterToolbarDisplayMode(EventLayoutMode::MODE_MAIN, false);
        for (QWidget *widget : row)
            EXPECT_TRUE(widget->isVisible()) << widget->objectName().toStdString();
        t.enterToolbarDisplayMode(mode, false);
        for (QWidget *widget : row)
            EXPECT_FALSE(widget->isVisible()) << widget->objectName().toStdString();
    }
}

// How many pixels of rect differ from the colour.
int eventLayoutPixelsOtherThan(const QImage &image, QRect rect, QRgb colour)
{
    int count = 0;
    // QRect's bottom() and right() still belong to the rectangle, hence <=. QRect(62, 0, 300, 3)
    // covers rows 0 to 2 and columns 62 to 361, 900 pixels. The rectangle must lie inside the
    // image.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x)
            count += image.pixel(x, y) != colour ? 1 : 0;
    }
    return count;
}

TEST(EventLayoutPicture, MainAndPollingModesAreDrawnWhereTheLayoutPutsTheirButtons)
{
    EventLayoutProbe t;
    t.build();
    const QDir folder(QString::fromStdString(::testing::TempDir()));

    t.enterToolbarDisplayMode(EventLayoutMode::MODE_MAIN, true);
    const QString mainPath = folder.filePath(QStringLiteral("eventtoolbar-main.png"));
    // grab() renders the widget although it was never shown. The picture is written to the test's
    // temporary folder and read back, so it can still be looked at after a failure.
    ASSERT_TRUE(t.grab().toImage().save(mainPath));
    t.enterToolbarDisplayMode(EventLayoutMode::MODE_POLLING, true);
    const QString pollingPath = folder.filePath(QStringLiteral("eventtoolbar-polling.png"));
    ASSERT_TRUE(t.grab().toImage().save(pollingPath));

    // Both pictures are brought to one format, so that pixel values and whole image copies compare
    // alike.
    const QImage main = QImage(mainPath).convertToFormat(QImage::Format_ARGB32);
    const QImage polling = QImage(pollingPath).convertToFormat(QImage::Format_ARGB32);
    // Exact sizes also require a device pixel ratio of 1, as grab() scales its picture by that
    // ratio. The fixed rectangles below depend on the same thing.
    ASSERT_EQ(main.size(), QSize(370, 60));
    ASSERT_EQ(polling.size(), QSize(441, 60));
    // Nothing is drawn above the action row, in either mode.
    const QRgb mainBackground = main.pixel(200, 1);
    // Each mode has its own reference colour, taken from the strip above the buttons that the next
    // checks require to be uniform.
    const QRgb pollingBackground = polling.pixel(200, 1);
    EXPECT_EQ(eventLayoutPixelsOtherThan(main, QRect(62, 0, 300, 3), mainBackground), 0);
    EXPECT_EQ(eventLayoutPixelsOtherThan(polling, QRect(62, 0, 370, 3), pollingBackground), 0);

    // The main button in both; the main row's buttons in the main mode only.
    EXPECT_GT(eventLayoutPixelsOtherThan(main, QRect(0, 0, 60, 60), mainBackground), 100);
    EXPECT_GT(eventLayoutPixelsOtherThan(polling, QRect(0, 0, 60, 60), pollingBackground), 100);
    // Read from the button while the polling mode hides it; hiding does not change a widget's
    // geometry. The row above places it at (130, 6), 48 by 48.
    const QRect pollingMainButton = t.m_svgButtonEvent[1]->geometry();
    // 50 is a low floor that only says something is drawn: the rectangle holds 48 x 48 = 2304
    // pixels.
    EXPECT_GT(eventLayoutPixelsOtherThan(main, pollingMainButton, mainBackground), 50);

    // The polling row: start button, selector and results button, and
    // nothing in the gap between the results and menu buttons.
    EXPECT_GT(eventLayoutPixelsOtherThan(polling, QRect(91, 13, 34, 34), pollingBackground), 50);
    EXPECT_GT(eventLayoutPixelsOtherThan(polling, t.m_questionTypeCombo->geometry(), pollingBackground), 50);
    EXPECT_GT(eventLayoutPixelsOtherThan(polling, QRect(352, 6, 44, 48), pollingBackground), 50);
    // Columns 126 to 132 lie between the start button, whose rectangle ends at 124, and the
    // selector at 134.
    EXPECT_EQ(eventLayoutPixelsOtherThan(polling, QRect(126, 6, 7, 48), pollingBackground), 0);
    // The start button is not drawn in the main mode.
    EXPECT_NE(main.copy(QRect(91, 13, 34, 34)), polling.copy(QRect(91, 13, 34, 34)));
}

TEST(EventLayoutResults, PollResultsGrowTheToolbarAndClosingTakesItBackToTheStrip)
{
    EventLayoutProbe t;
    t.build();
    clsResultsWindow results(nullptr, 0, nullptr, nullptr);
    t.m_resultsWindow = &results;
    // Smaller than the smallest results window on both sides, so the toolbar has to raise width
    // and height before adding its own margins.
    t.m_lastResultsWindowSize = QSize(300, 200);
    t.enterToolbarDisplayMode(EventLayoutMode::MODE_POLLACT, false);
    QSignalSpy shown(&t, &IMainToolbarWindow::on_resultsWindowShown);
    QSignalSpy hidden(&t, &IMainToolbarWindow::on_resultsWindowHidden);

    t.handleShowResultsWindow(true, 0, false);
    // The remembered size is raised to the smallest results window, 470 x 341.
    EXPECT_EQ(t.size(), QSize(470 + 15, 341 + 54));
    EXPECT_TRUE(results.isVisible());
    EXPECT_EQ(shown.count(), 1);
    EXPECT_TRUE(t.button("POLLACT.results")->isActive());
    // While the results are open their button is marked active but cannot be pressed, and its
    // counterpart in the polling row is disabled too.
    EXPECT_FALSE(t.button("POLLACT.results")->isEnabled());
    EXPECT_FALSE(t.button("POLLING.results")->isEnabled());

    t.handleShowResultsWindow(false, 1, false);
    // 441 by 60 is the plain strip of this mode, so closing must undo the growth in both
    // directions.
    EXPECT_EQ(t.size(), QSize(441, 60));
    EXPECT_FALSE(results.isVisible());
    EXPECT_EQ(hidden.count(), 1);
    EXPECT_FALSE(t.button("POLLACT.results")->isActive());
    EXPECT_TRUE(t.button("POLLACT.results")->isEnabled());
    // The window was declared after the toolbar and is destroyed first, so the toolbar must not
    // keep a pointer to it.
    t.m_resultsWindow = nullptr;
}

TEST(EventLayoutResults, ClosingTheQuizResultsTellsTheToolbarItsLowerWindowIsGone)
{
    EventLayoutProbe t;
    t.build();
    clsQuizResultsWindow quizResults(nullptr, 0, nullptr);
    t.m_quizResultsWindow = &quizResults;
    t.enterToolbarDisplayMode(EventLayoutMode::MODE_QUIZENDED, false);
    QSignalSpy hidden(&t, &IMainToolbarWindow::on_quizResultsWindowHidden);

    // The last argument picks the window: true shows the quiz results here, where the poll results
    // test passes false.
    t.handleShowResultsWindow(true, 1, true);
    ASSERT_TRUE(quizResults.isVisible());
    t.handleShowResultsWindow(false, -1, true);
    EXPECT_FALSE(quizResults.isVisible());
    EXPECT_EQ(hidden.count(), 1);
    // The strip returns to 411, the same width as the quizzing mode has.
    EXPECT_EQ(t.size(), QSize(411, 60));
    t.m_quizResultsWindow = nullptr;
}

TEST(EventLayoutAttendance, LocationButtonFollowsTheSuspendedRequirement)
{
    struct Case
    {
        bool suspended;
        clsSvgActionButton::TRISTATE_t tristate;
    };
    const Case cases[] = {{false, clsSvgActionButton::TRISTATE_ACTIVE}, {true, clsSvgActionButton::TRISTATE_DISABLED}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.suspended);
        EventLayoutProbe t;
        t.build();
        // Set before the button is added, because the button takes its state from it at that
        // moment.
        t.m_locationAttendanceSuspended = c.suspended;
        t.addAttendanceLocationButton();
        clsSvgActionButton *location = t.button("ATTENDANCEACT.location");
        ASSERT_NE(location, nullptr);
        // The button starts at 345, exactly the width of the attendance strip, so it is appended
        // after the existing buttons and does not overlap them.
        EXPECT_EQ(location->geometry(), QRect(345, 6, 48, 48));
        EXPECT_EQ(location->tristate(), c.tristate);
        t.deleteAttendanceLocationButton();
        // Deleting must also remove the map entry; a leftover entry would hand out a pointer to a
        // button that is gone.
        EXPECT_EQ(t.button("ATTENDANCEACT.location"), nullptr);
    }
}

// Switches the accessibility mode for one test.
struct EventLayoutAccessibilityMode
{
    // Tied to a scope, so the mode is switched off even when a failed assertion leaves the test
    // early. The destructor sets false and does not restore an earlier value.
    explicit EventLayoutAccessibilityMode(bool on) { globalAccessibility = on; }
    ~EventLayoutAccessibilityMode() { globalAccessibility = false; }
};

TEST(EventLayoutReinitialise, AccessibilityFocusesEveryButtonAndTheNewComboStaysOnTheToolbar)
{
    // Declared before the toolbar and so destroyed after it: the mode stays on for the toolbar's
    // whole life.
    EventLayoutAccessibilityMode on(true);
    EventLayoutProbe t;
    auto *buttonWindow = new clsVellSvgButtonToolbar(&t);
    // Has to be set before build(), which in this mode makes the button window the parent of the
    // main button and the combo.
    t.m_svgButtonWindow = buttonWindow;
    t.build();
    // Built in the accessibility mode, the main button and the combo live in
    // the button window, the labels on the toolbar.
    EXPECT_EQ(t.m_mainButton->parentWidget(), buttonWindow);
    EXPECT_EQ(t.m_questionTypeCombo->parentWidget(), buttonWindow);
    EXPECT_EQ(t.m_pollHeaderLabel->parentWidget(), &t);

    clsVellCustomCombo *oldCombo = t.m_questionTypeCombo;
    // A second entry makes the replacement visible: the new combo must come back with "multi"
    // alone.
    t.m_questionTypeCombo->handleAddItem(clsQuestionTypes::QUESTION_TYPE_KEY_SA,
                                         clsQuestionTypes::QUESTION_TYPE_TEXT_SA);
    t.reInitializeUIs();
    // std::as_const keeps the range loop from detaching the shared Qt container, which would copy
    // it.
    for (clsSvgActionButton *b : std::as_const(t.m_actionButtons))
        EXPECT_EQ(b->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(t.m_mainButton->focusPolicy(), Qt::StrongFocus);
    ASSERT_NE(t.m_questionTypeCombo, oldCombo);
    // Unlike the first combo, which lived in the button window, the new one is a child of the
    // toolbar itself, at the fixed position checked below.
    EXPECT_EQ(t.m_questionTypeCombo->parentWidget(), &t);
    EXPECT_EQ(t.m_questionTypeCombo->itemKeys(), QStringList{QStringLiteral("multi")});
    EXPECT_EQ(t.m_questionTypeCombo->pos(), QPoint(134, 14));
    EXPECT_TRUE(t.m_questionTypeCombo->isHidden());
    // The polling group shows the new combo, not the old one.
    t.enterToolbarDisplayMode(EventLayoutMode::MODE_POLLING, false);
    EXPECT_FALSE(t.m_questionTypeCombo->isHidden());
}

} // namespace
