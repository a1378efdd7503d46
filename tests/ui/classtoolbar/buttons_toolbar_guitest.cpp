// The class toolbar's buttons as the toolbar itself builds and drives them:
// the row of main buttons and its tab chain, action buttons by key, the live
// count labels, the countdown's stop and spin controls, the settings menus,
// the cloud button, the accessibility texts and the label style sheets.

#include "ui/toolbar/clsMainToolbarWindow.h"

#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsCustomFocusFrame.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"

#include "support/LogCapture.h"
#include "support/ToolbarSharedTables.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

namespace {

// The class toolbar with the operations of other areas that these buttons
// call replaced by recorders.
class ButtonsProbe : public clsMainToolbarWindow
{
public:
    ButtonsProbe()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        m_themeManager = new clsVellThemeManager(this);
        setGeometry(200, 100, 480, 60);
    }

    bool featureFlagSupportForMainTools() override { return toolsFlag; }
    void handleActionButton(QString name) override { pressed << name; }
    void handleMainButtonClicked(int index) override { mainClicks << index; }
    void handleStopSession(int delay) override { stopDelays << delay; }
    void showScreenShotSelectionDlg() override { ++chooserShown; }
    void setCountdownMode(bool down, int seconds) override { pollModes << qMakePair(down, seconds); }
    void setCountdownModeForQuizzing(bool down, int seconds) override { quizModes << qMakePair(down, seconds); }
    void onCollapseToolbar() override { ++collapses; }
    void onExpandToolbar(bool closeEvent) override { expands << closeEvent; }

    bool toolsFlag = false;
    QStringList pressed;
    QList<int> mainClicks;
    QList<int> stopDelays;
    int chooserShown = 0;
    QList<QPair<bool, int>> pollModes;
    QList<QPair<bool, int>> quizModes;
    int collapses = 0;
    QList<bool> expands;

    using clsMainToolbarWindow::createAccessibleName;
    using clsMainToolbarWindow::getQuestionTypeDisplayName;
    using clsMainToolbarWindow::handleCountdownTimeout;
    using clsMainToolbarWindow::handleMainAttendeesButtonClick;
    using clsMainToolbarWindow::handleMainDuruvButtonClick;
    using clsMainToolbarWindow::handleMainExitButtonClick;
    using clsMainToolbarWindow::handleMainGroupsButtonClick;
    using clsMainToolbarWindow::handleMainMoreButtonClick;
    using clsMainToolbarWindow::handleMainPollingButtonClick;
    using clsMainToolbarWindow::handleMainQuizzingButtonClick;
    using clsMainToolbarWindow::handleMainToolsButtonClick;
    using clsMainToolbarWindow::handleMainMoreMenuSettingChanged;
    using clsMainToolbarWindow::handleMenuSettingChanged;
    using clsMainToolbarWindow::m_actionButtons;
    using clsMainToolbarWindow::m_collapsedByMainButton;
    using clsMainToolbarWindow::m_largeFontSize;
    using clsMainToolbarWindow::m_displayMode;
    using clsMainToolbarWindow::m_expanded;
    using clsMainToolbarWindow::m_focusFrame;
    using clsMainToolbarWindow::m_isButtonTriggeredStop;
    using clsMainToolbarWindow::m_isCountdownTimerTriggeredStop;
    using clsMainToolbarWindow::m_layout;
    using clsMainToolbarWindow::m_mainButton;
    using clsMainToolbarWindow::m_mainMoreMenu;
    using clsMainToolbarWindow::m_mainToolsWidth;
    using clsMainToolbarWindow::m_pollCountdownWidget;
    using clsMainToolbarWindow::m_pollStartConfirmed;
    using clsMainToolbarWindow::m_prevCollapsedPosition;
    using clsMainToolbarWindow::m_prevCollapsedPositionSettled;
    using clsMainToolbarWindow::m_respondentCountLabel;
    using clsMainToolbarWindow::m_settingsMenu;
    using clsMainToolbarWindow::m_submitQuizMap;
    using clsMainToolbarWindow::m_submittedCountLabel;
    using clsMainToolbarWindow::m_submittedQuizCount;
    using clsMainToolbarWindow::m_svgButton;
    using clsMainToolbarWindow::m_svgButtonWindow;
    using clsMainToolbarWindow::m_themeManager;
    using clsMainToolbarWindow::m_v2ScreenCaptureFeatureFlag;
    using clsMainToolbarWindow::setupTabOrder;
    using clsMainToolbarWindow::updateButtonAccessibilityState;
};

QString buttonsStyled(int fontSize, const QString &text)
{
    return clsMainToolbarWindow::POLLING_LABEL_STYLE_FORMAT.arg(QString::number(fontSize), text);
}

class ClassToolbarButtons : public ToolbarProbeTest<ButtonsProbe>
{
protected:
    clsSvgActionButton *addButton(const QString &section, const QString &name)
    {
        toolbar->addActionButton(section, name, QStringLiteral(":/images/none.svg"), QString(), QStringLiteral("tip"),
                                 QRect(400, 6, 48, 48), QColor(Qt::transparent), QColor(Qt::transparent), QString());
        return toolbar->m_actionButtons.value(section + QLatin1Char('.') + name, nullptr);
    }
};

// ---- The row of main buttons

TEST_F(ClassToolbarButtons, MainButtonsSitOnThe48PixelGridWithToolsAndMoreOnlyWhenTheirFlagsAreOn)
{
    struct Case
    {
        bool tools;
        bool v2Capture;
        int width;
        int x[clsMainToolbarWindow::MAIN_BUTTON_COUNT]; // -1: parentless placeholder
    };
    const Case cases[] = {
        {false, false, 262, {81, 129, 177, 225, -1, -1, 273}},
        {true, false, 310, {81, 129, 177, 225, 273, -1, 321}},
        {false, true, 310, {81, 129, 177, 225, -1, 273, 321}},
        {true, true, 358, {81, 129, 177, 225, 273, 321, 369}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tools " << c.tools << " v2 " << c.v2Capture);
        toolbar->toolsFlag = c.tools;
        toolbar->m_v2ScreenCaptureFeatureFlag = c.v2Capture;
        toolbar->setupMainToolbarButtons();
        EXPECT_EQ(toolbar->m_mainToolsWidth, c.width);
        expectToolbarMainButtonRow(toolbar.get(), toolbar->m_svgButton, clsMainToolbarWindow::MAIN_TOOLBAR_BTN_PREFIX,
                                   c.x, clsMainToolbarWindow::MAIN_BUTTON_COUNT);
    }
}

TEST_F(ClassToolbarButtons, RebuildingTheRowReplacesEveryButtonAndAPressSendsTheButtonsKey)
{
    toolbar->toolsFlag = true;
    toolbar->m_v2ScreenCaptureFeatureFlag = true;
    toolbar->setupMainToolbarButtons();
    QList<QPointer<clsMainToolbarSvgButton>> first;
    for (clsMainToolbarSvgButton *b : toolbar->m_svgButton)
        first << b;
    toolbar->setupMainToolbarButtons();
    flushDeferredDeletes();
    for (int i = 0; i < clsMainToolbarWindow::MAIN_BUTTON_COUNT; ++i) {
        EXPECT_TRUE(first.at(i).isNull()) << i;
        ASSERT_NE(toolbar->m_svgButton[i], nullptr);
    }

    // The exit button paints no hover highlight.
    EXPECT_EQ(toolbar->m_svgButton[6]->m_hoverBackgroundColor.alpha(), 0);

    toolbar->show();
    for (int i = 0; i < clsMainToolbarWindow::MAIN_BUTTON_COUNT; ++i)
        toolbar->m_svgButton[i]->click();
    EXPECT_EQ(toolbar->pressed, QStringList({"polling", "quizzing", "attendees", "groups", "tools", "more", "exit"}));
    EXPECT_EQ(toolbar->m_svgButton[0]->accessibleName(), QStringLiteral("Poll"));
    EXPECT_EQ(toolbar->m_svgButton[6]->accessibleDescription(), QStringLiteral("End the class session"));
}

TEST_F(ClassToolbarButtons, InAccessibilityModeTheRowLivesInTheButtonWindowWhichTheLayoutStacks)
{
    globalAccessibility = true;
    auto *buttonWindow = new clsVellSvgButtonToolbar(toolbar.get());
    toolbar->m_svgButtonWindow = buttonWindow;
    toolbar->m_layout = new QVBoxLayout(toolbar.get());

    toolbar->setupMainToolbarButtons();

    EXPECT_EQ(toolbar->m_svgButton[0]->parentWidget(), buttonWindow);
    EXPECT_EQ(toolbar->m_svgButton[6]->geometry(), QRect(273, 6, 48, 48));
    // No lower window exists yet: the layout holds the button window alone.
    ASSERT_EQ(toolbar->m_layout->count(), 1);
    EXPECT_EQ(toolbar->m_layout->itemAt(0)->widget(), buttonWindow);
}

TEST_F(ClassToolbarButtons, TheTabChainRunsFromTheCloudButtonOverThePresentMainButtonsOnly)
{
    toolbar->m_mainButton = new clsSvgActionButton(toolbar.get(), QString());
    toolbar->setupMainToolbarButtons(); // tools and more absent
    LogCapture log;
    toolbar->setupTabOrder();

    clsMainToolbarSvgButton *const *b = toolbar->m_svgButton;
    EXPECT_EQ(toolbar->m_mainButton->nextInFocusChain(), b[0]);
    EXPECT_EQ(b[0]->nextInFocusChain(), b[1]);
    EXPECT_EQ(b[1]->nextInFocusChain(), b[2]);
    EXPECT_EQ(b[2]->nextInFocusChain(), b[3]);
    EXPECT_EQ(b[3]->nextInFocusChain(), b[6]);
    EXPECT_TRUE(log.anyContains(QStringLiteral("Skipping button with empty size hint at index: 4")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Skipping button with empty size hint at index: 5")));
    // No polling group yet: its part of the chain is left alone.
    EXPECT_TRUE(log.anyContains(QStringLiteral("Cannot set up polling tab order")));
}

TEST_F(ClassToolbarButtons, MainButtonHandlersHandTheirIndexOn)
{
    const std::pair<void (ButtonsProbe::*)(), int> handlers[] = {
        {&ButtonsProbe::handleMainPollingButtonClick, 0},   {&ButtonsProbe::handleMainQuizzingButtonClick, 1},
        {&ButtonsProbe::handleMainAttendeesButtonClick, 2}, {&ButtonsProbe::handleMainGroupsButtonClick, 3},
        {&ButtonsProbe::handleMainToolsButtonClick, 4},     {&ButtonsProbe::handleMainMoreButtonClick, 5},
        {&ButtonsProbe::handleMainExitButtonClick, 6},
    };
    toolbar->setupMainToolbarButtons();
    QList<int> expected;
    for (const auto &h : handlers) {
        (toolbar.get()->*h.first)();
        expected << h.second;
    }
    EXPECT_EQ(toolbar->mainClicks, expected);
}

// ---- Action buttons

TEST_F(ClassToolbarButtons, AnActionButtonIsRegisteredHiddenUnderItsKeyReplacedOnReAddAndForgottenOnDelete)
{
    clsSvgActionButton *start = addButton(QStringLiteral("POLLING"), QStringLiteral("start"));
    ASSERT_NE(start, nullptr);
    EXPECT_TRUE(start->isHidden());
    EXPECT_EQ(start->geometry(), QRect(400, 6, 48, 48));
    EXPECT_EQ(start->m_groupPrefix, QStringLiteral("POLLING"));
    EXPECT_EQ(start->m_prefix, QStringLiteral("start"));
    EXPECT_EQ(start->m_backgroundColor, QColor(Qt::transparent));
    EXPECT_EQ(start->accessibleName(), QStringLiteral("Start Polling"));

    emit start->on_buttonPressed(QStringLiteral("start"));
    EXPECT_EQ(toolbar->pressed, QStringList{"start"});

    QPointer<clsSvgActionButton> old = start;
    clsSvgActionButton *again = addButton(QStringLiteral("POLLING"), QStringLiteral("start"));
    EXPECT_NE(again, start);
    EXPECT_FALSE(old.isNull()) << "replaced buttons are only scheduled for deletion";
    flushDeferredDeletes();
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(toolbar->m_actionButtons.size(), 1);

    toolbar->deleteActionButton(QStringLiteral("POLLING"), QStringLiteral("nothing"));
    EXPECT_EQ(toolbar->m_actionButtons.size(), 1);
    toolbar->deleteActionButton(QStringLiteral("POLLING"), QStringLiteral("start"));
    EXPECT_TRUE(toolbar->m_actionButtons.isEmpty());
}

TEST_F(ClassToolbarButtons, TheToolsActionButtonIsStoredWhereTheBaseLooksForIt)
{
    toolbar->addMainToolbarToolsActionButton();
    EXPECT_NE(toolbar->m_actionButtons.value(QStringLiteral("MAIN.tools"), nullptr), nullptr);
}

TEST_F(ClassToolbarButtons, AccessibleNamesComeFromTheTableOrTheCapitalisedName)
{
    const struct
    {
        const char *section;
        const char *name;
        const char *expected;
    } cases[] = {
        {"POLLACT", "results", "View Results"},
        {"QUIZOPEN", "stop", "End Quiz Session"},
        {"ATTENDANCEACT", "bluetooth", "Toggle Bluetooth"},
        {"QUIZOPEN", "spinup", "Spinup Button"},
        {"polling", "start", "Start Button"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ButtonsProbe::createAccessibleName(c.section, c.name), QString::fromUtf8(c.expected))
            << c.section << "." << c.name;
    EXPECT_EQ(ButtonsProbe::getQuestionTypeDisplayName(QStringLiteral("stem")), QStringLiteral("Formula/Symbol"));
    EXPECT_EQ(ButtonsProbe::getQuestionTypeDisplayName(QStringLiteral("poll")), QStringLiteral("poll"));
}

TEST_F(ClassToolbarButtons, AStateChangeRewritesTheDescriptionAndAnnouncesStartStopAndResults)
{
    clsSvgActionButton *start = addButton(QStringLiteral("POLLING"), QStringLiteral("start"));
    clsSvgActionButton *menu = addButton(QStringLiteral("POLLING"), QStringLiteral("menu"));
    {
        LogCapture log;
        toolbar->updateButtonAccessibilityState(QStringLiteral("POLLING.start"), QStringLiteral("Ready to start"));
        EXPECT_EQ(start->accessibleDescription(), QStringLiteral("Current state: Ready to start. "));
        EXPECT_TRUE(log.anyContains(QStringLiteral("Start Polling is now Ready to start")));
    }
    {
        LogCapture log;
        toolbar->updateButtonAccessibilityState(QStringLiteral("POLLING.menu"), QStringLiteral("Open"));
        EXPECT_EQ(menu->accessibleDescription(), QStringLiteral("Current state: Open. "));
        EXPECT_FALSE(log.anyContains(QStringLiteral("Screen reader announcement")));
    }
    {
        // A key of three parts is left alone without a word.
        toolbar->m_actionButtons.insert(QStringLiteral("A.b.c"), menu);
        LogCapture log;
        toolbar->updateButtonAccessibilityState(QStringLiteral("A.b.c"), QStringLiteral("Closed"));
        EXPECT_EQ(menu->accessibleDescription(), QStringLiteral("Current state: Open. "));
        EXPECT_TRUE(log.lines().isEmpty());
        toolbar->m_actionButtons.remove(QStringLiteral("A.b.c"));
    }
}

// ---- Counts

TEST_F(ClassToolbarButtons, CountLabelsShowRespondentsGroupsAndSubmissions)
{
    QLabel respondents;
    QLabel submitted;
    toolbar->m_respondentCountLabel = &respondents;
    toolbar->m_submittedCountLabel = &submitted;
    toolbar->m_largeFontSize = 17;
    const int groupType = 7;
    const int multipleChoice = 1;

    toolbar->handleRespondentCountChanged(4, multipleChoice, AnswerBody(), {}, {});
    EXPECT_EQ(respondents.text(), buttonsStyled(17, "4"));
    toolbar->handleRespondentCountReset(groupType); // no class session: no present groups
    EXPECT_EQ(respondents.text(), buttonsStyled(17, "0/0"));
    toolbar->handlePresentGroupsCountChanged(6, 3, groupType);
    EXPECT_EQ(respondents.text(), buttonsStyled(17, "3/6"));
    toolbar->handlePresentGroupsCountChanged(9, 5, multipleChoice);
    EXPECT_EQ(respondents.text(), buttonsStyled(17, "3/6"));

    const QMap<QString, QString> map{{"s1", "q1"}};
    toolbar->m_submittedQuizCount = 11;
    toolbar->handleSubmitQuizMap(map, 0);
    EXPECT_EQ(submitted.text(), buttonsStyled(17, "0"));
    EXPECT_EQ(toolbar->m_submitQuizMap, map);
    EXPECT_EQ(toolbar->m_submittedQuizCount, 11);
    toolbar->handleSubmitQuizCount(-2);
    EXPECT_EQ(submitted.text(), buttonsStyled(17, "0"));
    toolbar->handleSubmitQuizCount(8);
    EXPECT_EQ(submitted.text(), buttonsStyled(17, "8"));
    EXPECT_EQ(toolbar->m_submittedQuizCount, 8);
}

TEST_F(ClassToolbarButtons, CountsWithoutTheirLabelsAreLoggedAndChangeNothing)
{
    LogCapture log(LogCapture::Warnings);
    toolbar->m_submittedQuizCount = 3;
    toolbar->handleRespondentCountChanged(4, 1, AnswerBody(), {}, {});
    toolbar->handleSubmitQuizMap({{"s", "q"}}, 2);
    toolbar->handleSubmitQuizCount(5);
    EXPECT_EQ(toolbar->m_submittedQuizCount, 3);
    EXPECT_TRUE(toolbar->m_submitQuizMap.isEmpty());
    EXPECT_EQ(log.lines().filter(QStringLiteral("null label, ignoring")).size(), 3);
}

// ---- Countdown

TEST_F(ClassToolbarButtons, TheCountdownStopsAPollOnlyWhenTheStopButtonHasNotAndTheStartWasConfirmed)
{
    const struct
    {
        bool buttonStopped;
        bool started;
        bool stops;
    } cases[] = {{false, true, true}, {true, true, false}, {false, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.buttonStopped << c.started);
        ButtonsProbe probe;
        clsSvgActionButton *start = nullptr;
        probe.addActionButton("POLLING", "start", QString(), QString(), QString(), QRect(0, 0, 48, 48),
                              QColor(Qt::transparent), QColor(Qt::transparent), QString());
        start = probe.m_actionButtons.value(QStringLiteral("POLLING.start"));
        auto *countdown = new clsVellCountdownWidget(nullptr, &probe);
        countdown->setCountdown(true, 30);
        countdown->startTimer();
        probe.m_pollCountdownWidget = countdown;
        probe.m_isButtonTriggeredStop = c.buttonStopped;
        probe.m_pollStartConfirmed = c.started;

        probe.handleCountdownTimeout();

        EXPECT_EQ(probe.stopDelays, c.stops ? QList<int>{3000} : QList<int>{});
        EXPECT_EQ(probe.m_isCountdownTimerTriggeredStop, c.stops);
        EXPECT_EQ(start->isEnabled(), !c.stops);
        EXPECT_EQ(countdown->isTicking(), c.stops);
    }
}

TEST_F(ClassToolbarButtons, SpinningMovesOnlyARunningPollCountdown)
{
    toolbar->show();
    auto *countdown = new clsVellCountdownWidget(nullptr, toolbar.get());
    countdown->setClock([] { return qint64(1000000); }); // time stands still
    toolbar->m_pollCountdownWidget = countdown;
    addButton(QStringLiteral("POLLACT"), QStringLiteral("spinup"));
    addButton(QStringLiteral("QUIZOPEN"), QStringLiteral("spinup"));
    countdown->setCountdown(true, 60);
    countdown->startTimer();

    const int before = countdown->remainingSeconds();
    toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLACT;
    toolbar->adjustCountdownRemaining(30);
    EXPECT_EQ(countdown->remainingSeconds(), before + 30);
    toolbar->setSpinnerVisibility();
    EXPECT_FALSE(toolbar->m_actionButtons.value("POLLACT.spinup")->isHidden());

    {
        LogCapture log(LogCapture::Warnings);
        toolbar->m_displayMode = IMainToolbarWindow::MODE_QUIZOPEN;
        toolbar->adjustCountdownRemaining(-30);
        EXPECT_EQ(countdown->remainingSeconds(), before + 30);
        EXPECT_TRUE(log.anyContains(QStringLiteral("adjustCountdownRemaining: cannot apply")));
        toolbar->setSpinnerVisibility();
        EXPECT_TRUE(toolbar->m_actionButtons.value("QUIZOPEN.spinup")->isHidden());
        EXPECT_TRUE(log.anyContains(QStringLiteral("setButtonVisibility not found: QUIZOPEN.spindown")));
    }
    {
        LogCapture log(LogCapture::Warnings);
        toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLACT;
        countdown->setCountdown(false, 0);
        toolbar->adjustCountdownRemaining(30);
        EXPECT_TRUE(log.anyContains(QStringLiteral("adjustCountdownRemaining: not in countdown mode")));
        toolbar->setSpinnerVisibility();
        EXPECT_TRUE(toolbar->m_actionButtons.value("POLLACT.spinup")->isHidden());
    }
}

// ---- Menus

TEST_F(ClassToolbarButtons, PollSettingsSwitchThemeCountdownAndOpenTheCaptureChooser)
{
    QList<clsVellTheme *> themes;
    QObject::connect(toolbar->m_themeManager, &clsVellThemeManager::on_themeChanged,
                     [&](clsVellTheme *t) { themes << t; });
    {
        LogCapture log;
        toolbar->handleMenuSettingChanged("anonymous", "ON");
        toolbar->handleMenuSettingChanged("anonymous", "ON");
        EXPECT_EQ(themes.size(), 1);
        EXPECT_EQ(toolbar->m_themeManager->getCurrentName(), QStringLiteral("anonymous"));
        EXPECT_TRUE(log.anyContains(QStringLiteral("theme is already anonymous")));
        toolbar->handleMenuSettingChanged("anonymous", "on"); // not the ON value: back to default
        EXPECT_EQ(toolbar->m_themeManager->getCurrentName(), QStringLiteral("default"));
    }

    auto *countdown = new clsVellCountdownWidget(nullptr, toolbar.get());
    toolbar->m_pollCountdownWidget = countdown;
    countdown->setCountdown(false, 42);
    toolbar->handleMenuSettingChanged("countdown", "DOWN");
    toolbar->handleMenuSettingChanged("countdown", "UP");
    EXPECT_EQ(toolbar->pollModes, (QList<QPair<bool, int>>{{true, 60}, {false, 42}}));
    EXPECT_EQ(toolbar->quizModes, (QList<QPair<bool, int>>{{true, 60}, {false, 0}}));

    for (const char *key : {"captureScreen", "manageScreenCaptures", "selectScreen"}) {
        toolbar->handleMenuSettingChanged(key, QString());
        toolbar->handleMainMoreMenuSettingChanged(key, QString());
    }
    EXPECT_EQ(toolbar->chooserShown, 6);

    LogCapture log;
    toolbar->handleMainMoreMenuSettingChanged("anonymous", "ON");
    EXPECT_TRUE(log.anyContains(QStringLiteral("New (unhandled) setting for")));
    EXPECT_EQ(toolbar->m_themeManager->getCurrentName(), QStringLiteral("default"));
}

TEST_F(ClassToolbarButtons, TheMoreMenuClosesOnceOnTheClickThatBlurredItAndReopensLater)
{
    toolbar->show();
    clsSvgActionButton *anchor = addButton(QStringLiteral("POLLACT"), QStringLiteral("menu"));
    anchor->setActiveSource(QStringLiteral(":/images/none.svg"));
    auto *menu = new clsVellCustomSettingsList(toolbar.get());
    menu->addItem("captureScreen", clsMainToolbarWindow::SETTINGS_MENU_NAME_CAPTURE_SCREEN, {}, QString());
    toolbar->m_mainMoreMenu = menu;
    ASSERT_TRUE(waitUntil([&] { return menu->getElapsedSinceLastStateChange() >= 250; }));

    toolbar->showMainMoreMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(anchor->isActive());

    // The click on the button takes the focus first: the menu hides itself,
    // then the click arrives.
    toolbar->handleMainMoreMenuLostFocus();
    anchor->setActive(true);
    toolbar->showMainMoreMenu();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(anchor->isActive());

    ASSERT_TRUE(waitUntil([&] { return menu->getElapsedSinceLastStateChange() >= 250; }));
    toolbar->showMainMoreMenu();
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(anchor->isActive());
}

TEST_F(ClassToolbarButtons, LosingFocusHidesThePollMenuAndClearsItsButton)
{
    toolbar->show();
    clsSvgActionButton *pollingMenu = addButton(QStringLiteral("POLLING"), QStringLiteral("menu"));
    pollingMenu->setActiveSource(QStringLiteral(":/images/none.svg"));
    auto *menu = new clsVellCustomSettingsList(toolbar.get());
    menu->addItem("anonymous", "Anonymous", {"OFF", "ON"}, QString());
    toolbar->m_settingsMenu = menu;
    menu->setShowState(true);
    pollingMenu->setActive(true);

    toolbar->handleMenuLostFocus();
    EXPECT_FALSE(menu->isVisible());
    EXPECT_FALSE(pollingMenu->isActive());
}

// ---- The cloud button

TEST_F(ClassToolbarButtons, TheCloudButtonCollapsesOrExpandsAndKeepsAProgrammaticExpansionsPosition)
{
    toolbar->m_mainButton = new clsSvgActionButton(toolbar.get(), QString());
    toolbar->move(300, 40);

    toolbar->m_expanded = true;
    toolbar->handleMainDuruvButtonClick(true, false);
    EXPECT_EQ(toolbar->collapses, 1);
    EXPECT_TRUE(toolbar->m_collapsedByMainButton);
    EXPECT_EQ(toolbar->m_mainButton->customTooltip(), QStringLiteral("Expand Toolbar"));

    const struct
    {
        bool byUser;
        QPoint remembered;
        bool settled;
        QPoint expected;
    } cases[] = {
        {true, QPoint(10, 10), false, QPoint(300, 40)},
        {false, QPoint(10, 10), false, QPoint(10, 10)},
        {false, QPoint(0, 0), false, QPoint(300, 40)},
        {false, QPoint(10, 10), true, QPoint(300, 40)},
    };
    for (const auto &c : cases) {
        toolbar->m_expanded = false;
        toolbar->m_prevCollapsedPosition = c.remembered;
        toolbar->m_prevCollapsedPositionSettled = c.settled;
        toolbar->handleMainDuruvButtonClick(c.byUser, true);
        EXPECT_EQ(toolbar->m_prevCollapsedPosition, c.expected) << c.byUser << c.settled << c.remembered.x();
    }
    EXPECT_EQ(toolbar->expands, QList<bool>({true, true, true, true}));
    EXPECT_EQ(toolbar->m_mainButton->customTooltip(), QStringLiteral("Collapse Toolbar"));
}

// ---- Focus frame and label styles

TEST_F(ClassToolbarButtons, TheFocusFrameIsDrawnOnlyInAccessibilityModeAndOnlyWhileTheToolbarShows)
{
    QWidget target;
    toolbar->updateFocusFrame();
    toolbar->updateFocusFrame(&target);
    EXPECT_EQ(toolbar->m_focusFrame.get(), nullptr);

    globalAccessibility = true;
    toolbar->updateFocusFrame(&target);
    EXPECT_EQ(toolbar->m_focusFrame.get(), nullptr) << "hidden toolbar";

    toolbar->show();
    toolbar->updateFocusFrame(&target);
    ASSERT_NE(toolbar->m_focusFrame.get(), nullptr);
    EXPECT_EQ(toolbar->m_focusFrame->targetWidget(), &target);
    EXPECT_FALSE(toolbar->m_focusFrame->isAnimationEnabled());
}

TEST_F(ClassToolbarButtons, LabelStyleSheetsFollowTheThemesLabelColours)
{
    clsVellTheme theme(QStringLiteral("probe"));
    theme.setColor("label/background", QColor(Qt::transparent));
    theme.setColor("label/text", QColor(0x12, 0xab, 0x0f));
    theme.setColor("label/headertext", QColor(0xff, 0x00, 0x80));
    QString value = "kept";
    QString header = "kept";
    toolbar->getLabelStyleSheetForTheme(nullptr, value, header);
    EXPECT_EQ(value, QStringLiteral("kept"));
    EXPECT_EQ(header, QStringLiteral("kept"));

    toolbar->getLabelStyleSheetForTheme(&theme, value, header);
    EXPECT_EQ(value, QStringLiteral("QLabel {color: #12ab0f; }"));
    EXPECT_EQ(header, QStringLiteral("QLabel {color: #ff0080; }"));

    theme.setColor("label/background", QColor(1, 2, 3));
    toolbar->getLabelStyleSheetForTheme(&theme, value, header);
    EXPECT_EQ(value, QStringLiteral("QLabel {background-color: #010203; color: #12ab0f; }"));
    EXPECT_EQ(header, QStringLiteral("QLabel {background-color: #010203; color: #ff0080; }"));
}

} // namespace
