/*
 * Checks where the class toolbar puts its buttons, labels, countdowns and menus, how wide it
 * becomes per display mode, and what a rebuild or relayout keeps. A test constructs a LayoutProbe,
 * calls build() or one of the feature flag handlers to create the widgets, writes the protected
 * fields a handler reads, runs that handler and reads geometry, visibility and menu values back.
 * Action buttons live in one map under keys such as "POLLING.start", where the prefix names the
 * section. Visibility is mostly asked with isVisibleTo(&t), which answers for a child even while
 * the toolbar itself is not shown. Accessibility mode is a process-wide global, so tests switch it
 * through a scope guard.
 */
#include "support/LogCapture.h"
#include "support/ToolbarSharedTables.h"
#include "ui/animation/clsAnimator.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/globalAccessibility.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace {

using M = IMainToolbarWindow;

// The class toolbar with what its constructor gives the builder (theme
// manager, frame rate) and with action buttons added through the registry
// that addActionButton delegates to, so the layout can be read back.
class LayoutProbe : public clsMainToolbarWindow
{
public:
    LayoutProbe()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        m_themeManager = new clsVellThemeManager(this);
        m_animationFramesPerSecond = 25;
        m_targetLabel.hide();
        m_targetSaveButton.hide();
        m_targetCancelButton.hide();
        // The same 370 x 60 that sizeHint() returns, so a new probe already has the size that the
        // main mode is expected to come back to.
        resize(370, 60);
    }

    // The unnamed last argument is dropped; the other eight go to the registry. The override is
    // reached because build() runs after construction: a virtual call made from the base
    // constructor would not arrive here.
    void addActionButton(QString section, QString name, QString image, QString hover, QString tooltip, QRect rect,
                         QColor background, QColor hoverBackground, QString) override
    {
        registry.add(this, {section, name, image, hover, tooltip, rect, background, hoverBackground});
    }
    void deleteActionButton(QString section, QString name) override { registry.remove(section, name); }
    // The window shell's main-view width.
    QSize sizeHint() const override { return QSize(370, 60); }

    // Any of the flag handlers may come first, and the first one creates the widgets. This one is
    // picked as the common way in, so tests must set what the build depends on, such as the
    // accessibility mode, before calling it.
    void build() { handleUpdateButtonImageFeatureFlagChanged(true); }
    // Gives null for a key that is not in the map. Tests that dereference the result without an
    // assertion rely on the build having added that key.
    clsSvgActionButton *button(const QString &key) const { return m_actionButtons.value(key, nullptr); }
    // The menu hands its value back through the reference argument, so a key for which nothing is
    // written reads as an empty string.
    QString menuValue(const QString &key) const
    {
        QString value;
        m_settingsMenu->getSettingValue(key, value);
        return value;
    }

    using clsMainToolbarWindow::handleActionButton;
    using clsMainToolbarWindow::m_absentCountLabel;
    using clsMainToolbarWindow::m_actionButtons;
    using clsMainToolbarWindow::m_attendanceLabels;
    using clsMainToolbarWindow::m_attendeesCountLabel;
    using clsMainToolbarWindow::m_bleAttendanceSuspended;
    using clsMainToolbarWindow::m_courseAttendanceEnabled;
    using clsMainToolbarWindow::m_displayMode;
    using clsMainToolbarWindow::m_dragExcludedRegion;
    using clsMainToolbarWindow::m_groupsQuestionLabels;
    using clsMainToolbarWindow::m_lastQuizResultsWindowSize;
    using clsMainToolbarWindow::m_lastResultsWindowSize;
    using clsMainToolbarWindow::m_locationAttendanceSuspended;
    using clsMainToolbarWindow::m_mainButton;
    using clsMainToolbarWindow::m_mainButtonAnimator;
    using clsMainToolbarWindow::m_mainButtonRegion;
    using clsMainToolbarWindow::m_mainMoreMenu;
    using clsMainToolbarWindow::m_pollCountdownWidget;
    using clsMainToolbarWindow::m_pollHeaderLabel;
    using clsMainToolbarWindow::m_pollingActiveLabels;
    using clsMainToolbarWindow::m_pollingButtonAnimator;
    using clsMainToolbarWindow::m_questionTypeCombo;
    using clsMainToolbarWindow::m_quizCountdownWidget;
    using clsMainToolbarWindow::m_quizResultsVisible;
    using clsMainToolbarWindow::m_quizzingLabels;
    using clsMainToolbarWindow::m_respondentCountLabel;
    using clsMainToolbarWindow::m_responsesLabel;
    using clsMainToolbarWindow::m_resultsWindow;
    using clsMainToolbarWindow::m_resultsVisible;
    using clsMainToolbarWindow::m_settingsMenu;
    using clsMainToolbarWindow::m_submittedCountLabel;
    using clsMainToolbarWindow::m_svgButton;
    using clsMainToolbarWindow::m_svgButtonWindow;
    using clsMainToolbarWindow::m_uiElementsCreated;
    using clsMainToolbarWindow::m_v2ScreenCaptureFeatureFlag;

    // Works on the toolbar's own map, so buttons added here are the ones the base class looks up.
    // The base part is constructed before this member, so the map already exists when the registry
    // receives it.
    ToolbarActionButtonRegistry registry{m_actionButtons};
};

// Switches the accessibility mode for one test.
struct LayoutAccessibilityMode
{
    // The destructor sets false rather than the earlier value, so guards must not be nested: the
    // end of an inner one would switch the mode off for the rest of the outer scope.
    explicit LayoutAccessibilityMode(bool on) { globalAccessibility = on; }
    ~LayoutAccessibilityMode() { globalAccessibility = false; }
};

// The size fills the lowest-numbered place marker of the style format and the word the next one,
// so the two arg() calls cannot be swapped.
QString layoutHeader(int size, const char *word)
{
    return clsMainToolbarWindow::POLLING_LABEL_HEADER_STYLE_FORMAT.arg(size).arg(QLatin1String(word));
}

// The menu ends at column 360 + 81 - 1 = 440, because QRect::right() is the last column inside the
// rectangle. That agrees with the strip width of 441 that LayoutModeWidths expects for the polling
// modes.
TEST(LayoutBuilder, ActionButtonsSitAtTheirRectanglesHiddenAndOnlyTheRunningPollMenuDisabled)
{
    LayoutProbe t;
    t.build();

    expectToolbarActionPanels(t);
    EXPECT_EQ(t.m_actionButtons.keys().filter(QStringLiteral("MAIN.")), QStringList{QStringLiteral("MAIN.tools")});
    // The menus' right edge is the strip's last column in the polling modes.
    EXPECT_EQ(t.button("POLLING.menu")->geometry().right(), 360 + 81 - 1);
    expectToolbarMainButton(t);
}

// The button still exists in the map, so lookups by key keep working, but its rectangle has to be
// empty. A leftover size would claim room in the strip for a button nobody can use.
TEST(LayoutBuilder, WithoutTheToolsFeaturesTheToolsActionButtonTakesNoPlace)
{
    LayoutProbe t;
    // The capture has to be in place before build(), since the warning is logged while the widgets
    // are laid out.
    LogCapture log(LogCapture::Warnings);
    t.build();
    // Neither timer nor reactions: the tools slot holds a placeholder.
    ASSERT_FALSE(t.featureFlagSupportForMainTools());
    EXPECT_TRUE(t.getToolsButtonRect().isNull());
    EXPECT_TRUE(log.anyContains(QStringLiteral("Main tools button not found")));
    clsSvgActionButton *tools = t.button("MAIN.tools");
    ASSERT_TRUE(tools);
    EXPECT_TRUE(tools->geometry().isEmpty())
        << "the hidden tools button spans " << tools->geometry().width() << " x " << tools->geometry().height();
}

TEST(LayoutBuilder, LabelsAndCountdownsStandInTheirRowsInTheirLists)
{
    LayoutProbe t;
    t.build();

    expectToolbarLabelRows(t);
    EXPECT_EQ(t.m_questionTypeCombo->m_sizeHint, QSize(156, 32));
    EXPECT_EQ(t.m_questionTypeCombo->getCurrentKey(), QStringLiteral("multi"));
    // The sonar frames are rendered up front.
    ASSERT_NE(t.m_mainButtonAnimator, nullptr);
    EXPECT_GT(t.m_mainButtonAnimator->frameCount(), 0);
    ASSERT_NE(t.m_pollingButtonAnimator, nullptr);
    EXPECT_EQ(t.m_pollingButtonAnimator->baseRenderRect(), QRect(11, 12, 25, 24));
}

// The handlers can arrive in any order and repeatedly. Comparing the button pointers shows that
// later calls reuse the widgets instead of creating a second set. Building must not show the
// toolbar either.
TEST(LayoutBuilder, TheFirstFlagHandlerBuildsAndLaterOnesLeaveTheWidgets)
{
    LayoutProbe t;
    t.handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(true);
    ASSERT_TRUE(t.m_uiElementsCreated);
    clsSvgActionButton *start = t.button("POLLING.start");
    clsSvgActionButton *main = t.m_mainButton;
    ASSERT_NE(start, nullptr);

    t.handleUpdateButtonImageFeatureFlagChanged(true);
    t.handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(true);
    t.handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(false);
    EXPECT_EQ(t.button("POLLING.start"), start);
    EXPECT_EQ(t.m_mainButton, main);
    EXPECT_TRUE(t.isHidden());
}

// The values are compared as an ordered list, so a case fixes the number and the order of the rows
// as well as their texts: four rows without screen capture v2, six with it.
struct LayoutMenuCase
{
    bool v2ScreenCapture;
    QStringList values;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. It names the case in the output instead of dumping its bytes.
void PrintTo(const LayoutMenuCase &c, std::ostream *os)
{
    *os << (c.v2ScreenCapture ? "with screen capture v2" : "without screen capture v2");
}

class LayoutPollSettingsMenu : public ::testing::TestWithParam<LayoutMenuCase>
{};

TEST_P(LayoutPollSettingsMenu, RebuiltMenuOffersTheVariantsRowsAtTheirFirstValues)
{
    const LayoutMenuCase &c = GetParam();
    LayoutProbe t;
    t.build();
    // Moves the row off its first value. The OFF expected after the rebuild then proves that the
    // new menu starts afresh and does not carry the choice over.
    t.m_settingsMenu->selectItem(QStringLiteral("anonymous"), QStringLiteral("ON"));
    // Kept for the pointer comparison alone; after the rebuild it must not be dereferenced.
    clsVellCustomSettingsList *oldMenu = t.m_settingsMenu;
    // Has to be set before reInitializeUIs(), which chooses the rows of the new menu by this flag.
    t.m_v2ScreenCaptureFeatureFlag = c.v2ScreenCapture;

    t.reInitializeUIs();

    ASSERT_NE(t.m_settingsMenu, oldMenu);
    QStringList values;
    for (int row = 0; row < t.m_settingsMenu->menuItemCount(); ++row)
        values << t.m_settingsMenu->menuItemValue(row);
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(t.menuValue(QStringLiteral("anonymous")), QStringLiteral("OFF"));
    EXPECT_EQ(t.m_settingsMenu->accessibleName(), QStringLiteral("Polling Options"));
    EXPECT_FALSE(t.m_settingsMenu->isVisible());
    ASSERT_NE(t.m_mainMoreMenu, nullptr);
    EXPECT_EQ(t.m_mainMoreMenu->menuItemCount(), 3);
}

INSTANTIATE_TEST_SUITE_P(Variants, LayoutPollSettingsMenu,
                         ::testing::Values(LayoutMenuCase{false, {"OFF", "DOWN", "OFF", "Select Screen..."}},
                                           LayoutMenuCase{true,
                                                          {"OFF", "OFF", "DOWN", "Capture Screen",
                                                           "Manage Screen Captures", "Select Screen"}}));

// A plain build gives the same four rows as the rebuilt menu without screen capture v2.
TEST(LayoutBuilder, FreshBuildOffersTheMenuWithoutCaptureCommands)
{
    LayoutProbe t;
    t.build();
    EXPECT_EQ(t.m_settingsMenu->menuItemCount(), 4);
    EXPECT_EQ(t.menuValue(QStringLiteral("confidence")), QStringLiteral("OFF"));
    EXPECT_EQ(t.menuValue(QStringLiteral("countdown")), QStringLiteral("DOWN"));
    EXPECT_EQ(t.menuValue(QStringLiteral("selectScreen")), QStringLiteral("Select Screen..."));
}

TEST(LayoutReinitialise, NewSelectorIsTheOneThePollingGroupShows)
{
    LayoutProbe t;
    t.build();
    // A QPointer turns null if the rebuild destroys the old selector, so reading it afterwards is
    // valid whether the old widget is still alive or not.
    const QPointer<clsVellCustomCombo> old = t.m_questionTypeCombo;

    t.reInitializeUIs();
    ASSERT_NE(t.m_questionTypeCombo, old.data());
    EXPECT_EQ(t.m_questionTypeCombo->itemKeys(), QStringList{QStringLiteral("multi")});
    EXPECT_EQ(t.m_questionTypeCombo->pos(), QPoint(134, 14));
    EXPECT_EQ(t.m_questionTypeCombo->m_sizeHint, QSize(156, 32));

    // The new selector has to be registered with the polling group, otherwise showing the group
    // would leave it hidden. The group is chosen by key prefix, and the dot keeps "POLLACT."
    // buttons out, which the stop button checks.
    t.applyToActionButtons(QStringLiteral("POLLING."), QLatin1Char('s'));
    EXPECT_TRUE(t.m_questionTypeCombo->isVisibleTo(&t));
    EXPECT_TRUE(t.button("POLLING.start")->isVisibleTo(&t));
    EXPECT_FALSE(t.button("POLLACT.stop")->isVisibleTo(&t));
}

TEST(LayoutReinitialise, AccessibilityGivesEveryButtonKeyboardFocus)
{
    LayoutProbe t;
    t.build();
    // The policy from the first build is the reference: a rebuild with accessibility off must
    // leave it as it was.
    const Qt::FocusPolicy before = t.button("POLLING.start")->focusPolicy();
    t.reInitializeUIs();
    EXPECT_EQ(t.button("POLLING.start")->focusPolicy(), before);

    // Declared after the probe, so it ends first and the global is already false again when the
    // toolbar is destroyed. The rebuild that follows is what applies the mode to the buttons.
    LayoutAccessibilityMode on(true);
    t.reInitializeUIs();
    for (clsSvgActionButton *b : std::as_const(t.m_actionButtons))
        EXPECT_EQ(b->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(t.m_mainButton->focusPolicy(), Qt::StrongFocus);
}

// arrange may be empty and resultsKey null; the test then skips that step or that check. With a
// key, resultsActive says whether the results button of the mode must be drawn as active.
struct LayoutWidthCase
{
    const char *what;
    M::MODE_t mode;
    std::function<void(LayoutProbe &)> arrange;
    int width; // 0: the toolbar's size hint
    const char *resultsKey;
    bool resultsActive;
};

void PrintTo(const LayoutWidthCase &c, std::ostream *os)
{
    *os << c.what;
}

class LayoutModeWidths : public ::testing::TestWithParam<LayoutWidthCase>
{};

TEST_P(LayoutModeWidths, StripTakesTheWidthOfTheModeEntered)
{
    const LayoutWidthCase &c = GetParam();
    LayoutProbe t;
    t.build();
    // Starts from 500, which differs from every width a resizing case expects. A mode that sets
    // its width is thereby told apart from one that leaves it alone, as the collapsed and target
    // modes do.
    t.resize(500, 60);
    if (c.arrange)
        c.arrange(t);

    // The change is not forced, so the mode must differ from the current one. This is why the main
    // view case first writes MODE_POLLING into m_displayMode.
    t.enterToolbarDisplayMode(c.mode, false);

    EXPECT_EQ(t.m_displayMode, c.mode);
    // With results open, the remembered results width plus 16 is expected: 520 gives 536 and 600
    // gives 616. With them closed the strip has the mode's own width, 441 for polling or 411 for
    // quizzing.
    EXPECT_EQ(t.width(), c.width ? c.width : t.sizeHint().width());
    EXPECT_EQ(t.height(), 60);
    if (c.resultsKey) {
        clsSvgActionButton *results = t.button(QString::fromLatin1(c.resultsKey));
        ASSERT_NE(results, nullptr);
        EXPECT_TRUE(results->isVisibleTo(&t));
        EXPECT_EQ(results->isActive(), c.resultsActive);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LayoutModeWidths,
    ::testing::Values(
        LayoutWidthCase{"polling with the results closed", M::MODE_POLLING, nullptr, 441, "POLLING.results", false},
        LayoutWidthCase{"polling with the results open", M::MODE_POLLING,
                        [](LayoutProbe &t) {
                            // Both fields are needed: the flag says that the results are open, the
                            // size says how wide the strip has to be for them.
                            t.m_resultsVisible = true;
                            t.m_lastResultsWindowSize = QSize(520, 400);
                        },
                        536, "POLLING.results", true},
        LayoutWidthCase{"running poll with the results closed", M::MODE_POLLACT, nullptr, 441, "POLLACT.results",
                        false},
        LayoutWidthCase{"quizzing with the results closed", M::MODE_QUIZZING, nullptr, 411, "QUIZZING.results", false},
        LayoutWidthCase{"open quiz with its results open", M::MODE_QUIZOPEN,
                        [](LayoutProbe &t) {
                            t.m_quizResultsVisible = true;
                            t.m_lastQuizResultsWindowSize = QSize(600, 500);
                        },
                        616, "QUIZOPEN.results", true},
        LayoutWidthCase{"ended quiz", M::MODE_QUIZENDED, nullptr, 411, "QUIZENDED.results", false},
        LayoutWidthCase{"attendance without requirement buttons", M::MODE_ATTENDANCEACT, nullptr, 345, nullptr, false},
        LayoutWidthCase{"main view from polling", M::MODE_MAIN,
                        [](LayoutProbe &t) { t.m_displayMode = M::MODE_POLLING; }, 0, nullptr, false},
        LayoutWidthCase{"collapsed keeps the width", M::MODE_COLLAPSED, nullptr, 500, nullptr, false},
        LayoutWidthCase{"target grading keeps the width", M::MODE_TARGET, nullptr, 500, nullptr, false}));

TEST(LayoutModes, SameModeRunsAgainOnlyWhenForced)
{
    LayoutProbe t;
    t.build();
    t.enterToolbarDisplayMode(M::MODE_POLLING, false);
    // A width that polling would not choose, so it shows whether the mode's layout ran: 300 stays
    // after the ignored call and becomes 441 after the forced one.
    t.resize(300, 60);
    {
        LogCapture log;
        t.enterToolbarDisplayMode(M::MODE_POLLING, false);
        EXPECT_TRUE(log.anyContains(QStringLiteral("No change in mode, ignoring 1")));
    }
    EXPECT_EQ(t.width(), 300);
    t.enterToolbarDisplayMode(M::MODE_POLLING, true);
    EXPECT_EQ(t.width(), 441);
}

// While polling, a press on the selector must operate the selector and not drag the toolbar. The
// region is replaced on a mode change, because a stale one would block dragging where no control
// is left.
TEST(LayoutModes, PollingExcludesTheSelectorFromDragsUntilTheNextModeChange)
{
    LayoutProbe t;
    t.build();
    t.enterToolbarDisplayMode(M::MODE_POLLING, false);
    EXPECT_EQ(t.m_dragExcludedRegion, QRegion(t.m_questionTypeCombo->geometry()));
    EXPECT_FALSE(t.m_dragExcludedRegion.isEmpty());
    t.enterToolbarDisplayMode(M::MODE_TARGET, false);
    EXPECT_TRUE(t.m_dragExcludedRegion.isEmpty());
}

TEST(LayoutModes, CountdownIsSetOnlyInItsRunningMode)
{
    LayoutProbe t;
    t.build();
    t.enterToolbarDisplayMode(M::MODE_POLLING, false);
    // The test asks for the opposite of the initial state, so a change can be seen whatever the
    // widget starts with.
    const bool before = t.m_pollCountdownWidget->isCountdown();
    {
        LogCapture log;
        // The poll countdown accepts a setting in MODE_POLLACT alone. In MODE_POLLING the call is
        // logged and leaves the widget as it was.
        t.setCountdownMode(!before, 45);
        EXPECT_TRUE(log.anyContains(QStringLiteral("ignored, not in polling active mode")));
    }
    EXPECT_EQ(t.m_pollCountdownWidget->isCountdown(), before);

    t.enterToolbarDisplayMode(M::MODE_POLLACT, false);
    t.setCountdownMode(!before, 45);
    EXPECT_EQ(t.m_pollCountdownWidget->isCountdown(), !before);
    // One pixel short of the two spin buttons' union each way.
    EXPECT_EQ(t.m_dragExcludedRegion, QRegion(137, 20, 14, 29));

    // The toolbar is still in the running poll mode here, so the quiz countdown must not begin to
    // tick.
    t.setCountdownModeForQuizzing(true, 60);
    EXPECT_FALSE(t.m_quizCountdownWidget->isTicking());
}

// shown counts labels from the start of m_attendanceLabels: 4 shows indexes 0 to 3, and 2 leaves
// just the first two. The order in that list therefore matters, with the header at index 0.
struct LayoutAttendanceCase
{
    bool attendanceEnabled;
    const char *header;
    int shown;
};

class LayoutAttendanceRow : public ::testing::TestWithParam<LayoutAttendanceCase>
{};

TEST_P(LayoutAttendanceRow, HeaderAndCountsFollowWhetherTheCourseTakesAttendance)
{
    const LayoutAttendanceCase &c = GetParam();
    LayoutProbe t;
    t.build();
    // Written before the mode is entered, because entering it picks the header word and the
    // visible labels.
    t.m_courseAttendanceEnabled = c.attendanceEnabled;
    t.enterToolbarDisplayMode(M::MODE_ATTENDANCEACT, false);

    EXPECT_EQ(t.m_attendanceLabels.value(0)->text(), layoutHeader(9, c.header));
    for (int i = 0; i < t.m_attendanceLabels.size(); ++i)
        EXPECT_EQ(t.m_attendanceLabels.at(i)->isVisibleTo(&t), i < c.shown) << i;
    EXPECT_TRUE(t.button("ATTENDANCEACT.roster")->isVisibleTo(&t));
    EXPECT_TRUE(t.button("ATTENDANCEACT.roster")->isEnabled());

    // Leaving the mode must hide every label of the row, including those that this kind of course
    // never showed.
    t.enterToolbarDisplayMode(M::MODE_MAIN, false);
    for (QLabel *label : std::as_const(t.m_attendanceLabels))
        EXPECT_FALSE(label->isVisibleTo(&t));
}

INSTANTIATE_TEST_SUITE_P(Courses, LayoutAttendanceRow,
                         ::testing::Values(LayoutAttendanceCase{true, "Attendees", 4},
                                           LayoutAttendanceCase{false, "Participants", 2}));

// Both buttons are expected at x = 345, the width of the attendance strip without them, so they
// trail the existing content. Their height of 48 from y = 6 leaves 6 pixels above and below in the
// strip of 60.
struct LayoutRequirementCase
{
    const char *name;
    bool suspended;
    int width;
    clsSvgActionButton::TRISTATE_t state;
};

class LayoutRequirementButtons : public ::testing::TestWithParam<LayoutRequirementCase>
{};

TEST_P(LayoutRequirementButtons, TrailButtonStartsInTheRequirementsState)
{
    const LayoutRequirementCase &c = GetParam();
    LayoutProbe t;
    t.build();
    const bool location = QLatin1String(c.name) == QLatin1String("location");
    // The button takes its state from these fields when it is added, so they have to be set first.
    // Both get the same value, and the case's name decides which button is created.
    t.m_locationAttendanceSuspended = c.suspended;
    t.m_bleAttendanceSuspended = c.suspended;
    location ? t.addAttendanceLocationButton() : t.addAttendanceBluetoothButton();

    const QString key = QStringLiteral("ATTENDANCEACT.") + QLatin1String(c.name);
    clsSvgActionButton *b = t.button(key);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->geometry(), QRect(345, 6, c.width, 48));
    EXPECT_EQ(b->tristate(), c.state);
    EXPECT_TRUE(b->isHidden());

    // b must not be used after this call. Deleting a second time has to be harmless, so the keys
    // are compared before and after the repeat.
    location ? t.deleteAttendanceLocationButton() : t.deleteAttendanceBluetoothButton();
    EXPECT_FALSE(t.m_actionButtons.contains(key));
    const QStringList keys = t.m_actionButtons.keys();
    location ? t.deleteAttendanceLocationButton() : t.deleteAttendanceBluetoothButton();
    EXPECT_EQ(t.m_actionButtons.keys(), keys);
}

INSTANTIATE_TEST_SUITE_P(
    Requirements, LayoutRequirementButtons,
    ::testing::Values(LayoutRequirementCase{"location", false, 48, clsSvgActionButton::TRISTATE_ACTIVE},
                      LayoutRequirementCase{"location", true, 48, clsSvgActionButton::TRISTATE_DISABLED},
                      LayoutRequirementCase{"bluetooth", false, 56, clsSvgActionButton::TRISTATE_ACTIVE},
                      LayoutRequirementCase{"bluetooth", true, 56, clsSvgActionButton::TRISTATE_DISABLED}));

TEST(LayoutRelayout, ImageRefreshKeepsTheRunningPollMenuDisabledAndIsRepeatable)
{
    LayoutProbe t;
    t.build();
    // Enables the menu on purpose, so the refresh has to switch it off itself. Running the refresh
    // twice shows that positions are set absolutely: relative moves would shift the start button
    // away from (91, 13).
    t.button("POLLACT.menu")->setEnabled(true);
    t.updateUIElementsForToolbarOnImageChange();
    t.updateUIElementsForToolbarOnImageChange();
    EXPECT_FALSE(t.button("POLLACT.menu")->isEnabled());
    EXPECT_FALSE(t.button("POLLACT.menu")->m_tooltipWhenActive);
    EXPECT_EQ(t.button("ATTENDANCEACT.roster")->tristate(), clsSvgActionButton::TRISTATE_DISABLED);
    EXPECT_EQ(t.button("POLLING.start")->geometry(), QRect(91, 13, 34, 34));
}

TEST(LayoutRelayout, GroupsRelayoutPutsTheResponsesBesideTheCountdown)
{
    LayoutProbe t;
    t.build();
    // The labels are first moved away, so their new place must come from the relayout. The
    // expected x follows from the countdown: 170 + its width of 95 + a gap of 10 = 275. The labels
    // keep their own y values of 8 and 20.
    t.m_pollCountdownWidget->move(170, 20);
    t.m_responsesLabel->move(10, 8);
    t.m_respondentCountLabel->move(10, 20);
    t.updateUIElementsForToolbarOnGroupsFlagChange();
    EXPECT_EQ(t.m_responsesLabel->pos(), QPoint(275, 8));
    EXPECT_EQ(t.m_respondentCountLabel->pos(), QPoint(275, 20));
    EXPECT_EQ(t.m_pollCountdownWidget->size(), QSize(95, 32));
}

TEST(LayoutQuestionType, GroupQuestionHoldsOffConfidenceAndAnonymityAndGivesThemBack)
{
    LayoutProbe t;
    t.build();
    // Both rows start at ON, since from OFF neither the forced change nor the return of the
    // earlier choice could be seen.
    t.m_settingsMenu->selectItem(QStringLiteral("confidence"), QStringLiteral("ON"));
    t.m_settingsMenu->selectItem(QStringLiteral("anonymous"), QStringLiteral("ON"));

    t.handleQuestionTypeComboSelectionChanged(QStringLiteral("groups multiple choice"));
    for (const char *key : {"confidence", "anonymous"}) {
        EXPECT_EQ(t.menuValue(QLatin1String(key)), QStringLiteral("OFF")) << key;
        EXPECT_FALSE(t.m_settingsMenu->getItemEnabled(QLatin1String(key))) << key;
    }

    // Going back to an ordinary question type has to restore the chosen values as well as enable
    // the rows, or the instructor's settings would be lost by trying out a group question.
    t.handleQuestionTypeComboSelectionChanged(QStringLiteral("multi"));
    for (const char *key : {"confidence", "anonymous"}) {
        EXPECT_EQ(t.menuValue(QLatin1String(key)), QStringLiteral("ON")) << key;
        EXPECT_TRUE(t.m_settingsMenu->getItemEnabled(QLatin1String(key))) << key;
    }
}

// enable is no plain flag: 0 disables the results buttons, while both -1 and 1 are expected to
// leave them enabled. toolbar is the whole strip's size after the call, rememberedAfter the size
// kept for the next opening.
struct LayoutResultsCase
{
    const char *what;
    M::MODE_t mode;
    bool quiz;
    bool show;
    int enable;
    QSize remembered;
    QSize toolbar;
    QSize rememberedAfter;
};

void PrintTo(const LayoutResultsCase &c, std::ostream *os)
{
    *os << c.what;
}

class LayoutResultsWindow : public ::testing::TestWithParam<LayoutResultsCase>
{};

TEST_P(LayoutResultsWindow, StripTakesTheResultsSizeAndItsButtonsFollow)
{
    const LayoutResultsCase &c = GetParam();
    LayoutProbe t;
    t.build();
    // The mode is entered with the results closed and before the remembered size is written, so
    // the size checked below comes from the show handler and not from the mode change.
    t.enterToolbarDisplayMode(c.mode, false);
    (c.quiz ? t.m_lastQuizResultsWindowSize : t.m_lastResultsWindowSize) = c.remembered;

    t.handleShowResultsWindow(c.show, c.enable, c.quiz);

    // An open results window adds 15 to the width and 54 to the height: 600 x 400 gives 615 x 454.
    // Poll results of 300 x 200 are first raised to 470 x 341, which gives 485 x 395. For a quiz,
    // 300 + 15 = 315 is below the mode's 411, so the width stays 411 and the height becomes 254.
    EXPECT_EQ(t.size(), c.toolbar);
    // The raised minimum is stored back for poll results, whereas quiz results keep the size they
    // had.
    EXPECT_EQ(c.quiz ? t.m_lastQuizResultsWindowSize : t.m_lastResultsWindowSize, c.rememberedAfter);
    EXPECT_EQ(c.quiz ? t.m_quizResultsVisible : t.m_resultsVisible, c.show);
    // The buttons of all modes in the group follow, not just the one on view, so the state is
    // still right after a change from, say, polling to the running poll.
    const QStringList keys = c.quiz ? QStringList{"QUIZZING.results", "QUIZOPEN.results", "QUIZENDED.results"}
                                    : QStringList{"POLLING.results", "POLLACT.results"};
    for (const QString &key : keys) {
        SCOPED_TRACE(key.toStdString());
        EXPECT_EQ(t.button(key)->isActive(), c.show);
        EXPECT_EQ(t.button(key)->isEnabled(), c.enable != 0);
    }
    if (!c.quiz) {
        EXPECT_FALSE(t.button("POLLING.menu")->isActive());
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Windows, LayoutResultsWindow,
    ::testing::Values(
        LayoutResultsCase{"small poll results are raised to their minimum", M::MODE_POLLING, false, true, -1,
                          {300, 200}, {485, 395}, {470, 341}},
        LayoutResultsCase{"wide poll results widen the strip", M::MODE_POLLING, false, true, 1, {600, 400},
                          {615, 454}, {600, 400}},
        LayoutResultsCase{"closing the poll results leaves the mode's strip", M::MODE_POLLACT, false, false, 0,
                          {600, 400}, {441, 60}, {600, 400}},
        LayoutResultsCase{"quiz results keep their remembered size", M::MODE_QUIZZING, true, true, -1, {300, 200},
                          {411, 254}, {300, 200}},
        LayoutResultsCase{"closing the quiz results", M::MODE_QUIZOPEN, true, false, -1, {472, 375}, {411, 60},
                          {472, 375}}));
// clang-format on

TEST(LayoutAccessibility, MainButtonAndSelectorLiveInTheButtonWindow)
{
    // Has to precede build(), which chooses the parent of the main button and the selector by this
    // mode.
    LayoutAccessibilityMode on(true);
    LayoutProbe t;
    auto *buttonWindow = new clsVellSvgButtonToolbar(&t);
    // The button window must be in place before build(), because the widgets are created as its
    // children. The selector keeps the position (134, 14) that it has directly in the toolbar.
    t.m_svgButtonWindow = buttonWindow;
    t.build();
    EXPECT_EQ(t.m_mainButton->parentWidget(), buttonWindow);
    EXPECT_EQ(t.m_mainButton->buttonRect(), QRect(0, 0, 60, 60));
    EXPECT_EQ(t.m_questionTypeCombo->parentWidget(), buttonWindow);
    EXPECT_EQ(t.m_questionTypeCombo->pos(), QPoint(134, 14));
}

TEST(LayoutAccessibility, ReopenedPollResultsHoldTheirAccordionsHeight)
{
    LayoutAccessibilityMode on(true);
    LayoutProbe t;
    t.init();
    t.build();
    t.enterToolbarDisplayMode(M::MODE_POLLACT, false);
    t.show();
    // Each call toggles the results window, just as a click on the button does: open, closed,
    // open.
    const auto clickResults = [&] { t.handleActionButton(QStringLiteral("results")); };

    clickResults();
    ASSERT_TRUE(t.m_resultsWindow->isVisible());
    // The instructor opens a response accordion of the shown results.
    emit t.m_resultsWindow->on_changedAccordionResponseVisibility(true, 1, 0);
    // The open accordion raises the minimum height from the strip's 60 to 495. Closing the window
    // must release it, and reopening must bring it back although no new accordion signal is sent,
    // so the state has to be remembered.
    ASSERT_EQ(t.minimumHeight(), 495);
    clickResults();
    ASSERT_FALSE(t.m_resultsWindow->isVisible());
    EXPECT_EQ(t.minimumHeight(), 60);
    clickResults();
    EXPECT_TRUE(t.m_resultsWindow->isVisible());
    EXPECT_EQ(t.minimumHeight(), 495) << "the toolbar may be shrunk over the open accordion";
}

// ---- The picture of the strip in the main, polling and running-poll modes

bool layoutRectHasOnly(const QImage &image, QRect rect, QRgb colour)
{
    // QRect's bottom and right are the last row and column inside, hence <= in both loops. An
    // empty rectangle runs no iteration and counts as a match. The rectangle must lie within the
    // image, as QImage::pixel() needs valid coordinates.
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixel(x, y) != colour)
                return false;
        }
    }
    return true;
}

TEST(LayoutPicture, MainPollingAndRunningPollModesAreDrawnAndWritten)
{
    LayoutProbe t;
    t.build();
    const M::MODE_t modes[] = {M::MODE_MAIN, M::MODE_POLLING, M::MODE_POLLACT};
    QList<QImage> rows;
    // The main view's own buttons cover where the poll controls sit: the main
    // row is grabbed once more without them to see the poll controls stay away.
    QImage mainBare;
    for (M::MODE_t mode : modes) {
        // Forced, so that the layout runs even if the toolbar is already in that mode.
        t.enterToolbarDisplayMode(mode, true);
        // One common pixel format lets the colours and image parts be compared directly later on.
        rows << t.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        if (mode != M::MODE_MAIN)
            continue;
        // Holds just the buttons that this loop hides. Showing exactly these again keeps buttons
        // that were hidden before from appearing in the later rows.
        QList<QWidget *> setAside;
        for (clsMainToolbarSvgButton *button : t.m_svgButton) {
            if (button && button->parentWidget() == &t && !button->isHidden()) {
                button->hide();
                setAside << button;
            }
        }
        ASSERT_FALSE(setAside.isEmpty()) << "the main view shows no buttons";
        mainBare = t.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        for (QWidget *button : setAside)
            button->show();
    }
    // The modes differ in width, so the picture takes the widest row and the white fill covers the
    // rest of the narrower ones.
    int width = 0;
    for (const QImage &row : rows)
        width = qMax(width, row.width());
    QImage picture(width, 60 * rows.size(), QImage::Format_ARGB32);
    picture.fill(Qt::white);
    {
        // The inner scope ends the painter before the picture is saved and read.
        QPainter painter(&picture);
        for (int i = 0; i < rows.size(); ++i)
            painter.drawImage(0, 60 * i, rows.at(i));
    }
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/classtoolbar-modes.png");
    ASSERT_TRUE(picture.save(path));

    // The checks use the file as read back, so they also prove that it was written completely. PNG
    // is lossless, so exact colour comparisons remain valid.
    const QImage saved(path);
    ASSERT_EQ(saved.size(), picture.size());
    // Moves a toolbar rectangle into the row of a mode: the start button at y = 13 is found at y =
    // 73 in row 1 and y = 133 in row 2.
    const auto row = [](int index, QRect rect) { return rect.translated(0, 60 * index); };
    // Nothing of any mode is drawn above the action row.
    const QRgb background = saved.pixel(200, 2);
    const QRect start(91, 13, 34, 34);
    const QRect selector(t.m_questionTypeCombo->geometry());
    const QRect results(t.button("POLLACT.results")->geometry());

    // Sampled from the bare image itself, so its checks do not depend on the colour found in the
    // saved picture.
    const QRgb bareBackground = mainBare.pixel(200, 2);
    EXPECT_TRUE(layoutRectHasOnly(mainBare, start, bareBackground)) << "start button in the main view";
    EXPECT_TRUE(layoutRectHasOnly(mainBare, selector, bareBackground)) << "question type selector in the main view";
    EXPECT_FALSE(layoutRectHasOnly(saved, row(0, start), background)) << "main view's poll button";
    EXPECT_FALSE(layoutRectHasOnly(saved, row(0, QRect(0, 0, 60, 60)), background)) << "main button";

    EXPECT_FALSE(layoutRectHasOnly(saved, row(1, start), background)) << "start button";
    EXPECT_FALSE(layoutRectHasOnly(saved, row(1, selector), background)) << "question type selector";
    EXPECT_FALSE(layoutRectHasOnly(saved, row(1, results), background)) << "results button";

    EXPECT_FALSE(layoutRectHasOnly(saved, row(2, start), background)) << "stop button";
    EXPECT_FALSE(layoutRectHasOnly(saved, row(2, results), background)) << "results button";
    // Start and stop share one rectangle, so being drawn is not enough: without this check a start
    // button left over in the running poll would pass as the stop button.
    EXPECT_NE(saved.copy(row(1, start)), saved.copy(row(2, start))) << "start and stop look alike";
}

} // namespace
