#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include "api/clsQuestionTypes.h"
#include "api/clsVellCourseSession.h"
#include "platforms/AccessibilityHelper.h"
#include "platforms/FocusFrameManager.h"
#include "ui/accessibility/SvgButtonAccessible.h"
#include "ui/customcontrols/clsCustomFocusFrame.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/groups/groupsModal.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/quiz/PreAuthoredQuizSelection.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarCountText.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"

namespace {

// Main-button indexes, as in the main-button tables.
enum ButtonsMainIndex { BUTTONS_POLLING = 0, BUTTONS_QUIZZING, BUTTONS_ATTENDEES, BUTTONS_GROUPS, BUTTONS_TOOLS,
                        BUTTONS_MORE, BUTTONS_EXIT };

constexpr int BUTTONS_MAIN_ROW_LEFT = 81;
constexpr int BUTTONS_MAIN_ROW_TOP = 6;
constexpr int BUTTONS_MAIN_SIZE = 48;
constexpr int BUTTONS_MAIN_WIDTH_V1 = 262;
constexpr int BUTTONS_MAIN_WIDTH_V2_CAPTURE = 310;
// A countdown the poll settings menu switches to counts down from this.
constexpr int BUTTONS_MENU_COUNTDOWN_SECONDS = 60;
// The combo-box role of the platform accessibility layer.
constexpr int BUTTONS_ACCESSIBLE_ROLE_COMBO = 46;

const QString kButtonsPollingMenuKey = QStringLiteral("POLLING.menu");
const QString kButtonsPollActMenuKey = QStringLiteral("POLLACT.menu");
const QString kButtonsPollingStartKey = QStringLiteral("POLLING.start");
const QString kButtonsPollingResultsKey = QStringLiteral("POLLING.results");
const QString kButtonsCountdownDown = QStringLiteral("DOWN");

struct ButtonsTextRow
{
    const char *section;
    const char *name;
    const char *text;
};

const ButtonsTextRow kButtonsAccessibleNames[] = {
    {"POLLING", "start", "Start Polling"},         {"POLLING", "stop", "Stop Polling"},
    {"POLLING", "results", "View Results"},        {"POLLING", "close", "Back to Main View"},
    {"POLLING", "menu", "Polling Options"},        {"POLLACT", "stop", "Stop Active Poll"},
    {"POLLACT", "results", "View Results"},        {"POLLACT", "menu", "Active Poll Options"},
    {"POLLACT", "close", "Back to Main View"},     {"QUIZZING", "start", "Start Quiz"},
    {"QUIZZING", "stop", "Stop Quiz"},             {"QUIZZING", "results", "Quiz Results"},
    {"QUIZZING", "close", "Back to Main View"},    {"QUIZOPEN", "stop", "End Quiz Session"},
    {"QUIZOPEN", "results", "Quiz Results"},       {"QUIZOPEN", "close", "Back to Main View"},
    {"QUIZENDED", "stop", "End Quiz Session"},     {"QUIZENDED", "results", "Quiz Results"},
    {"QUIZENDED", "close", "Back to Main View"},   {"ATTENDANCEACT", "roster", "View Roster"},
    {"ATTENDANCEACT", "close", "Back to Main View"}, {"ATTENDANCEACT", "location", "Toggle Location"},
    {"ATTENDANCEACT", "bluetooth", "Toggle Bluetooth"},
};

// key, accessible name, accessible description
const ButtonsTextRow kButtonsMainAccessibility[] = {
    {"polling", "Poll", "Enter polling mode"},
    {"quizzing", "Quiz", "Enter quizzing mode"},
    {"attendees", "Roster", "Enter roster mode"},
    {"groups", "Groups", "Manage groups"},
    {"tools", "Tools", "Access additional tools"},
    {"more", "More", "Button for more options"},
    {"exit", "End Class", "End the class session"},
    {"main", "Main Duruv", "Expand or collapse the toolbar"},
};

// key, display name
const ButtonsTextRow kButtonsQuestionTypeNames[] = {
    {"multi", nullptr, "Multiple Choice"},
    {"multianswer", nullptr, "Multiple Answer"},
    {"short", nullptr, "Short Answer"},
    {"numeric", nullptr, "Numeric"},
    {"stem", nullptr, "Formula/Symbol"},
    {"long", nullptr, "Long Answer"},
    {"target", nullptr, "Target"},
    {"groups multiple choice", nullptr, "Group Multiple Choice"},
    {"group questions", nullptr, "Group Questions"},
    {"individual questions", nullptr, "Individual Questions"},
};

const char *buttonsBoolText(bool value)
{
    return value ? "true" : "false";
}

bool buttonsIsCaptureSetting(const QString &key)
{
    return key == clsMainToolbarWindow::SETTINGS_MENU_KEY_CAPTURE_SCREEN
        || key == clsMainToolbarWindow::SETTINGS_MENU_KEY_MANAGE_SCREEN_CAPTURES
        || key == clsMainToolbarWindow::SETTINGS_MENU_KEY_SELECT_SCREEN;
}

QString buttonsColourCss(const char *property, const QColor &colour)
{
    return QString::asprintf("%s: #%02x%02x%02x; ", property, colour.red(), colour.green(), colour.blue());
}

} // namespace

// ---- Live counts

void clsMainToolbarWindow::handleRespondentCountReset(int questionType)
{
    handleRespondentCountChanged(0, questionType, AnswerBody(), QMap<QString, int>(), QMap<QString, int>());
}

void clsMainToolbarWindow::handleRespondentCountChanged(int respondentCount, int questionType, AnswerBody,
                                                        QMap<QString, int>, QMap<QString, int>)
{
    if (!m_respondentCountLabel) {
        qCWarning(qxCategory) << "null label, ignoring" << respondentCount;
        return;
    }
    const int groupsCount = m_courseSession ? m_courseSession->presentGroupsCount() : 0;
    setCountLabelText(m_respondentCountLabel, ToolbarCountText::respondents(
                                                  respondentCount, clsQuestionTypes::isGroupQuestion(questionType),
                                                  groupsCount));
}

void clsMainToolbarWindow::handleRespondentChanged(int, int, AnswerBody, QMap<QString, int>, QMap<QString, int>)
{
}

void clsMainToolbarWindow::handlePresentGroupsCountChanged(int groupsCount, int respondentCount, int questionType)
{
    qCDebug(qxCategory) << "handlePresentGroupsCountChanged"
                        << "groupsCount: " << groupsCount << "questionType: " << questionType;
    if (!m_respondentCountLabel) {
        qCWarning(qxCategory) << "null label, ignoring" << respondentCount;
        return;
    }
    if (!clsQuestionTypes::isGroupQuestion(questionType)) {
        qCDebug(qxCategory) << "NOT a group questoin";
        return;
    }
    setCountLabelText(m_respondentCountLabel, ToolbarCountText::respondents(respondentCount, true, groupsCount));
}

void clsMainToolbarWindow::handleSubmitQuizMap(QMap<QString, QString> quizMap, int totalSubmittedCount)
{
    qCDebug(qxCategory) << "handleSubmitQuizMap";
    if (!m_submittedCountLabel) {
        qCWarning(qxCategory) << "null label, ignoring" << quizMap;
        return;
    }
    m_submitQuizMap = quizMap;
    setCountLabelText(m_submittedCountLabel, ToolbarCountText::submitted(totalSubmittedCount));
}

void clsMainToolbarWindow::handleSubmitQuizCount(int submittedCount)
{
    qCDebug(qxCategory) << "handleSubmitQuizCount";
    if (!m_submittedCountLabel) {
        qCWarning(qxCategory) << "null label, ignoring submitted count" << submittedCount;
        return;
    }
    m_submittedQuizCount = submittedCount;
    setCountLabelText(m_submittedCountLabel, ToolbarCountText::submitted(submittedCount));
}

void clsMainToolbarWindow::setCountLabelText(QLabel *label, const QString &text)
{
    label->setText(ToolbarCountText::styled(POLLING_LABEL_STYLE_FORMAT, m_largeFontSize, text));
}

// ---- Menus

void clsMainToolbarWindow::handleMenuLostFocus()
{
    if (!m_settingsMenu || !m_settingsMenu->isVisible())
        return;
    qCDebug(qxCategory) << "Hiding menu (lost focus)";
    m_settingsMenu->setShowState(false);
    ToolbarActionButtonRegistry(m_actionButtons).setActive({kButtonsPollingMenuKey}, false);
}

void clsMainToolbarWindow::handleMainMoreMenuLostFocus()
{
    if (!m_mainMoreMenu || !m_mainMoreMenu->isVisible())
        return;
    qCDebug(qxCategory) << "Hiding menu (lost focus)";
    m_mainMoreMenu->setShowState(false);
}

void clsMainToolbarWindow::toggleMenuOverActionButton(clsVellCustomSettingsList *menu, const QString &buttonKey,
                                                      bool shiftForAccessibility)
{
    if (!menu)
        return;
    clsSvgActionButton *menuButton = m_actionButtons.value(buttonKey, nullptr);
    if (!menu->isVisible()) {
        if (menu->getElapsedSinceLastStateChange() < MENU_REOPEN_GUARD_MS) {
            if (menuButton && menuButton->isActive()) {
                qCDebug(qxCategory) << "menu hidden via blur, forcing inactive";
                menuButton->setActive(false);
            } else {
                qCDebug(qxCategory) << "menu hidden via blur";
            }
            return;
        }
        const QRect buttonRect = menuButton ? menuButton->frameGeometry() : QRect();
        QRect anchor = buttonRect.translated(frameGeometry().topLeft());
        QWidget *buttonWindow = m_svgButtonWindow;
        if (shiftForAccessibility && globalAccessibility && buttonWindow) {
            anchor.translate(buttonWindow->frameGeometry().topLeft());
            qCDebug(qxCategory) << "globalAccessibility as ON - menu btn:" << buttonRect << "my:" << frameGeometry()
                                << "xlat:" << anchor;
        } else {
            qCDebug(qxCategory) << "menu btn:" << buttonRect << "my:" << frameGeometry() << "xlat:" << anchor;
        }
        menu->placeOverlapped(anchor);
    }
    const bool shown = menu->toggleShowState();
    if (menuButton)
        menuButton->setActive(shown);
    qCDebug(qxCategory) << "menu showing:" << buttonsBoolText(shown);
}

void clsMainToolbarWindow::showMainMoreMenu()
{
    // Anchored on the poll-running menu button, and not shifted for the
    // accessibility layout, unlike the poll settings menu.
    toggleMenuOverActionButton(m_mainMoreMenu, kButtonsPollActMenuKey, false);
}

void clsMainToolbarWindow::handleMenuSettingChanged(QString settingKey, QString settingValue)
{
    if (settingKey == SETTINGS_MENU_KEY_ANONYMOUS) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << settingKey << settingValue;
        const QString wanted = settingValue == SETTINGS_MENU_VALUE_ON ? QStringLiteral("anonymous")
                                                                       : QStringLiteral("default");
        if (!m_themeManager)
            return;
        if (m_themeManager->getCurrentName() != wanted)
            m_themeManager->setCurrent(wanted);
        else
            qCDebug(qxCategory).noquote() << "theme is already" << wanted;
    } else if (settingKey == SETTINGS_MENU_KEY_COUNTDOWN) {
        const bool countDown = settingValue == kButtonsCountdownDown;
        qCDebug(qxCategory) << "countdown" << buttonsBoolText(countDown) << "str:" << settingValue;
        if (countDown) {
            setCountdownMode(true, BUTTONS_MENU_COUNTDOWN_SECONDS);
            setCountdownModeForQuizzing(true, BUTTONS_MENU_COUNTDOWN_SECONDS);
        } else {
            setCountdownMode(false, buttonsShownSeconds(m_pollCountdownWidget));
            setCountdownModeForQuizzing(false, buttonsShownSeconds(m_quizCountdownWidget));
        }
    } else if (settingKey == SETTINGS_MENU_KEY_CONFIDENCE) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << settingKey << settingValue;
        qCDebug(qxCategory) << "isConfidence" << buttonsBoolText(settingValue == SETTINGS_MENU_VALUE_ON) << "str:"
                            << settingValue;
    } else if (buttonsIsCaptureSetting(settingKey)) {
        showScreenShotSelectionDlg();
    } else {
        qCDebug(qxCategory) << "New (unhandled) setting for" << settingKey << ":" << settingValue;
    }
}

void clsMainToolbarWindow::handleMainMoreMenuSettingChanged(QString settingKey, QString settingValue)
{
    if (buttonsIsCaptureSetting(settingKey))
        showScreenShotSelectionDlg();
    else
        qCDebug(qxCategory) << "New (unhandled) setting for" << settingKey << ":" << settingValue;
}

int clsMainToolbarWindow::buttonsShownSeconds(const clsVellCountdownWidget *widget)
{
    if (!widget)
        return 0;
    if (widget->isCountdown())
        return qMax(0, widget->remainingSeconds());
    return widget->elapsedSeconds();
}

// ---- Focus frame

void clsMainToolbarWindow::initializeFocusFrame()
{
    if (m_focusFrame)
        return;
    auto *frame = new clsCustomFocusFrame(nullptr);
    frame->setAnimationEnabled(false);
    frame->hide();
    m_focusFrame = frame;
}

void clsMainToolbarWindow::hideFocusFrameWhileToolbarHidden()
{
    qCDebug(qxCategory) << "Maintoolbar not visible. Not showing focus area from here.";
    if (m_focusFrame)
        m_focusFrame->hideFrame();
}

void clsMainToolbarWindow::updateFocusFrame()
{
    if (!globalAccessibility)
        return;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!isVisible()) {
        hideFocusFrameWhileToolbarHidden();
        return;
    }
    initializeFocusFrame();

    QWidget *widget = QApplication::focusWidget();
    if (!widget || !widget->isVisible() || !widget->hasFocus()) {
        m_focusFrame->hideFrame();
        return;
    }
    const Qt::FocusReason reason = FocusFrameManager::getLastFocusReason(widget);
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    qCDebug(qxCategory) << "focusclassName=" << className;

    bool show = FocusFrameManager::shouldShowFocusFrame(widget, reason);
    bool keyboardList = className == QLatin1String("clsTestCustomListBase")
        && FocusFrameManager::wasLastInteractionKeyboard();
    if (className == QLatin1String("clsVellCustomSettingsList")) {
        qCDebug(qxCategory) << "Do not draw a focus indicator on the settings list view";
        show = keyboardList = false;
    }

    if (show || keyboardList) {
        qCDebug(qxCategory) << "Showing focus frame for widget:" << widget->objectName() << "type:" << className
                            << "reason:" << reason << "wasLastInteractionKeyboard:"
                            << buttonsBoolText(FocusFrameManager::wasLastInteractionKeyboard());
        if (QAccessible::isActive()) {
            if (auto *accessible = dynamic_cast<SvgButtonAccessible *>(QAccessible::queryAccessibleInterface(widget))) {
                qCDebug(qxCategory) << "Found custom accessible interface, triggering update";
                accessible->notifyAccessibilityUpdate();
            }
        }
        m_focusFrame->setWidget(widget);
        m_focusFrame->showFrame();
    } else {
        qCDebug(qxCategory) << "Hiding focus frame for widget:" << widget->objectName() << "type:" << className
                            << "reason:" << reason << "(not keyboard)";
        m_focusFrame->hideFrame();
    }
}

void clsMainToolbarWindow::updateFocusFrame(QWidget *focusedWidget)
{
    if (!globalAccessibility)
        return;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!isVisible()) {
        hideFocusFrameWhileToolbarHidden();
        return;
    }
    initializeFocusFrame();
    m_focusFrame->hideFrame();
    m_focusFrame->setWidget(focusedWidget);
    m_focusFrame->showFrame();
}

// ---- Countdown

void clsMainToolbarWindow::handleCountdownTimeout()
{
    qCDebug(qxCategory) << "countdown timeout";
    if (!m_isButtonTriggeredStop && m_pollQuestionStarted) {
        m_isCountdownTimerTriggeredStop = true;
        ToolbarActionButtonRegistry(m_actionButtons).setEnabled({kButtonsPollingStartKey}, false);
        handleStopSession(3000);
        return;
    }
    qCDebug(qxCategory) << "m_isButtonTriggeredStop has been processed, so ignore the countdown timeout";
    if (m_pollCountdownWidget)
        m_pollCountdownWidget->pauseTimer();
}

void clsMainToolbarWindow::adjustCountdownRemaining(int seconds)
{
    if (m_displayMode != MODE_POLLACT || !m_pollCountdownWidget) {
        qCWarning(qxCategory) << "adjustCountdownRemaining: cannot apply" << seconds;
        return;
    }
    if (!m_pollCountdownWidget->isCountdown()) {
        qCWarning(qxCategory) << "adjustCountdownRemaining: not in countdown mode";
        return;
    }
    m_pollCountdownWidget->adjustCountdownTimeRemaining(seconds);
}

void clsMainToolbarWindow::setSpinnerVisibility()
{
    if (m_displayMode == MODE_POLLACT) {
        if (!m_pollCountdownWidget) {
            qCWarning(qxCategory) << "setSpinnerVisibility: no countdown widget!";
            return;
        }
        const bool countingDown = m_pollCountdownWidget->isCountdown();
        setButtonVisibility(QStringLiteral("POLLACT.spinup"), countingDown);
        setButtonVisibility(QStringLiteral("POLLACT.spindown"), countingDown);
    } else if (m_displayMode == MODE_QUIZOPEN) {
        setButtonVisibility(QStringLiteral("QUIZOPEN.spinup"), false);
        setButtonVisibility(QStringLiteral("QUIZOPEN.spindown"), false);
    } else {
        qCDebug(qxCategory) << "setSpinnerVisibility(): ignoring, display mode=" << m_displayMode;
    }
}

void clsMainToolbarWindow::setButtonVisibility(QString key, bool visible)
{
    ToolbarActionButtonRegistry(m_actionButtons).setVisibility(key, visible);
}

// ---- Main buttons

void clsMainToolbarWindow::handleMainDuruvButtonClick(bool bClickedByUser, bool isCloseEvent)
{
    const QString *tooltip = nullptr;
    if (m_expanded) {
        m_collapsedByMainButton = true;
        m_collapseReferencePosition = pos();
        onCollapseToolbar();
        tooltip = &TT_EXPAND_MAIN;
    } else {
        if (bClickedByUser || m_prevCollapsedPosition == QPoint(0, 0) || m_prevCollapsedPositionSettled) {
            m_prevPosition = pos();
            m_prevCollapsedPosition = pos();
            qCDebug(qxCategory) << "m_prevCollapsedPosition=" << m_prevCollapsedPosition;
        }
        m_prevCollapsedPositionValid = true;
        m_movedSinceCollapse = false;
        m_movedSincePrevPosition = false;
        onExpandToolbar(isCloseEvent);
        tooltip = &TT_COLLAPSE_MAIN;
    }
    if (!m_mainButton)
        return;
    const bool tooltipWasShown = m_mainButton->handleKillTooltip();
    m_mainButton->setCustomTooltip(*tooltip);
    if (tooltipWasShown)
        m_mainButton->handleShowTooltip();
}

void clsMainToolbarWindow::handleMainPollingButtonClick()
{
    if (m_svgButton[BUTTONS_POLLING])
        m_svgButton[BUTTONS_POLLING]->handleKillTooltip();
    handleMainButtonClicked(BUTTONS_POLLING);
}

void clsMainToolbarWindow::handleMainQuizzingButtonClick()
{
    if (m_svgButton[BUTTONS_QUIZZING])
        m_svgButton[BUTTONS_QUIZZING]->handleKillTooltip();
    handleMainButtonClicked(BUTTONS_QUIZZING);
}

void clsMainToolbarWindow::handleMainAttendeesButtonClick()
{
    if (m_svgButton[BUTTONS_ATTENDEES])
        m_svgButton[BUTTONS_ATTENDEES]->handleKillTooltip();
    handleMainButtonClicked(BUTTONS_ATTENDEES);
}

void clsMainToolbarWindow::handleMainExitButtonClick()
{
    handleMainButtonClicked(BUTTONS_EXIT);
}

void clsMainToolbarWindow::handleMainGroupsButtonClick()
{
    handleMainButtonClicked(BUTTONS_GROUPS);
}

void clsMainToolbarWindow::handleMainToolsButtonClick()
{
    handleMainButtonClicked(BUTTONS_TOOLS);
}

void clsMainToolbarWindow::handleMainMoreButtonClick()
{
    handleMainButtonClicked(BUTTONS_MORE);
}

void clsMainToolbarWindow::setEnabledAllButtons(bool enabled)
{
    for (clsMainToolbarSvgButton *button : m_svgButton) {
        if (button)
            button->setEnabled(enabled);
    }
    ToolbarActionButtonRegistry registry(m_actionButtons);
    registry.setEnabled(registry.keys(), enabled);
}

void clsMainToolbarWindow::showQuizzingSetup()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!m_quizResultsWindow) {
        initQuizResultWindow();
        if (m_quizResultsWindow)
            m_quizResultsWindow->handleQuestionListReset();
    }
    if (!m_qmlQuizSelectionDialog) {
        m_preAuthoredQuizSelection = new PreAuthoredQuizSelection(this);
        m_qmlQuizSelectionDialog = new PreAuthoredQuizDialog(this);
        // Neither is a child widget of the toolbar; both go with it.
        connect(this, &QObject::destroyed, m_preAuthoredQuizSelection, &QObject::deleteLater);
        connect(this, &QObject::destroyed, m_qmlQuizSelectionDialog, &QObject::deleteLater);
        connect(m_preAuthoredQuizSelection, &PreAuthoredQuizSelection::on_CancelClicked, this,
                &clsMainToolbarWindow::handleQuizzingWithPreAuthoredSetupCancelClicked);
        connect(m_qmlQuizSelectionDialog, &PreAuthoredQuizDialog::on_CancelClicked, this,
                &clsMainToolbarWindow::handleQuizzingWithPreAuthoredSetupCancelClicked);
    }
    if (m_svgButton[BUTTONS_POLLING])
        m_svgButton[BUTTONS_POLLING]->setEnabled(false);
    if (m_svgButton[BUTTONS_GROUPS])
        m_svgButton[BUTTONS_GROUPS]->setEnabled(false);
    hide();

    qCDebug(qxCategory) << "call m_qmlQuizSelectionDialog->setGeometry()";
    QScreen *toolbarScreen = screen() ? screen() : QGuiApplication::primaryScreen();
    if (toolbarScreen) {
        m_qmlQuizSelectionDialog->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter,
                                                                  m_qmlQuizSelectionDialog->size(),
                                                                  toolbarScreen->availableGeometry()));
    }
    m_qmlQuizSelectionDialog->display(m_courseId);
}

void clsMainToolbarWindow::showGroupsWindow()
{
    hide();
    if (auto *groups = qobject_cast<groupsModal *>(m_groupsModal))
        groups->display();
}

// ---- Action buttons

void clsMainToolbarWindow::wireButtonsRegistry(ToolbarActionButtonRegistry &registry)
{
    registry.setFocusFallback(m_mainButton);
    registry.setButtonSetup([this](clsSvgActionButton *button, const QString &section, const QString &name) {
        button->installEventFilter(this);
        connect(button, &clsSvgActionButton::on_buttonPressed, this, &clsMainToolbarWindow::handleActionButton);
        setupButtonAccessibility(button, section, name);
    });
}

void clsMainToolbarWindow::addActionButton(QString section, QString name, QString normalImage, QString hoverImage,
                                           QString tooltip, QRect rect, QColor background, QColor hoverBackground,
                                           QString)
{
    QWidget *parent = this;
    if (globalAccessibility && m_svgButtonWindow)
        parent = m_svgButtonWindow;
    ToolbarActionButtonSpec spec;
    spec.section = section;
    spec.name = name;
    spec.normalImage = normalImage;
    spec.hoverImage = hoverImage;
    spec.tooltip = tooltip;
    spec.rect = rect;
    spec.background = background;
    spec.hoverBackground = hoverBackground;
    ToolbarActionButtonRegistry registry(m_actionButtons);
    wireButtonsRegistry(registry);
    registry.add(parent, spec);
}

void clsMainToolbarWindow::deleteActionButton(QString section, QString name)
{
    ToolbarActionButtonRegistry(m_actionButtons).remove(section, name);
}

// ---- The row of main buttons

void clsMainToolbarWindow::setupMainToolbarButtons()
{
    const bool toolsSupported = featureFlagSupportForMainTools();
    m_mainToolsWidth = m_v2ScreenCaptureFeatureFlag ? BUTTONS_MAIN_WIDTH_V2_CAPTURE : BUTTONS_MAIN_WIDTH_V1;
    if (toolsSupported)
        m_mainToolsWidth += BUTTONS_MAIN_SIZE;

    for (clsMainToolbarSvgButton *&button : m_svgButton) {
        if (!button)
            continue;
        button->hide();
        button->deleteLater();
        button = nullptr;
    }

    clsVellTheme *theme = m_themeManager ? m_themeManager->getCurrent() : nullptr;
    int x = BUTTONS_MAIN_ROW_LEFT;
    for (int i = 0; i < MAIN_BUTTON_COUNT; ++i) {
        const bool absent = (i == BUTTONS_TOOLS && !toolsSupported) || (i == BUTTONS_MORE && !m_v2ScreenCaptureFeatureFlag);
        if (absent) {
            qCDebug(qxCategory) << (i == BUTTONS_TOOLS ? "create a TOOLBAR_BTN_TOOLS button without a parent"
                                                       : "create a TOOLBAR_BTN_MAIN_MORE button without a parent");
            auto *placeholder = new clsMainToolbarSvgButton(static_cast<IMainToolbarWindow *>(nullptr), QString(),
                                                            QString(), QRect(), QRegion(), TOOLTIP_EMPTY);
            // Parentless, so it would outlive the toolbar otherwise.
            connect(this, &QObject::destroyed, placeholder, [placeholder] { delete placeholder; });
            m_svgButton[i] = placeholder;
            continue;
        }

        const QRect rect(x, BUTTONS_MAIN_ROW_TOP, BUTTONS_MAIN_SIZE, BUTTONS_MAIN_SIZE);
        const QString enabledImage = theme ? theme->getResource(SVG_RESOURCE_ENABLED_V3[i]) : QString();
        const QString disabledImage = theme ? theme->getResource(SVG_RESOURCE_DISABLED_V3[i]) : QString();
        clsMainToolbarSvgButton *button = nullptr;
        if (globalAccessibility && m_svgButtonWindow) {
            qCDebug(qxCategory) << "new clsMainToolbarSvgButton( m_svgButtonWindow..)";
            button = new clsMainToolbarSvgButton(m_svgButtonWindow.get(), enabledImage, disabledImage, rect,
                                                 QRegion(rect), TOOLTIP_EMPTY);
        } else {
            qCDebug(qxCategory) << "new clsMainToolbarSvgButton( this..)";
            button = new clsMainToolbarSvgButton(static_cast<IMainToolbarWindow *>(this), enabledImage, disabledImage,
                                                 rect, QRegion(rect), TOOLTIP_EMPTY);
        }
        m_svgButton[i] = button;
        button->installEventFilter(this);
        button->hide();
        button->setRect(rect);
        button->m_groupPrefix = QStringLiteral("MAIN");
        button->m_prefix = MAIN_TOOLBAR_BTN_PREFIX[i];
        connect(button, &clsMainToolbarSvgButton::on_buttonPressed, this, &clsMainToolbarWindow::handleActionButton);
        setupMainToolbarButtonAccessibility(button, MAIN_TOOLBAR_BTN_PREFIX[i], TOOLTIP_TEXT[i]);
        button->show();
        x += BUTTONS_MAIN_SIZE;
    }

    if (theme) {
        m_mainBackgroundColor = theme->getColor(QStringLiteral("toolbar/main/background"));
        m_dividerColor = theme->getColor(QStringLiteral("toolbar/main/divider"));
    }

    // Hovering the exit button paints no highlight and keeps its image.
    m_svgButton[BUTTONS_EXIT]->m_hoverBackgroundColor = QColor(0, 0, 0, 0);
    m_svgButton[BUTTONS_EXIT]->setRolloverCustomImage(QString());

    if (!globalAccessibility || !m_layout)
        return;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << QStringLiteral("isToolbarVisible=%1,isResultsWindowVisible=%2")
                                         .arg(m_svgButtonWindow && m_svgButtonWindow->isVisible() ? 1 : 0)
                                         .arg(m_resultsWindow && m_resultsWindow->isVisible() ? 1 : 0);
    qCDebug(qxCategory) << "m_layout->addWidget(m_svgButtonWindow, 0) and addWidget(m_resultsWindow)";
    if (m_svgButtonWindow)
        m_layout->addWidget(m_svgButtonWindow, 0);
    if (m_resultsWindow)
        m_layout->addWidget(m_resultsWindow, 0);
    if (m_quizResultsWindow) {
        qCDebug(qxCategory) << "add m_quizResultsWindow into m_layout";
        m_layout->addWidget(m_quizResultsWindow, 0);
    }
    if (m_rosterWindow)
        m_layout->addWidget(m_rosterWindow, 0);
    if (m_participantsWindow)
        m_layout->addWidget(m_participantsWindow, 0);
}

void clsMainToolbarWindow::setupTabOrder()
{
    qCDebug(qxCategory) << "=== Setting up tab order ===";
    qCDebug(qxCategory) << "m_mainButton exists:" << buttonsBoolText(m_mainButton);

    bool usable[MAIN_BUTTON_COUNT] = {};
    int first = -1;
    for (int i = 0; i < MAIN_BUTTON_COUNT; ++i) {
        const QSize hint = m_svgButton[i] ? m_svgButton[i]->sizeHint() : QSize();
        usable[i] = m_svgButton[i] && hint.width() >= 1 && hint.height() >= 1;
        qCDebug(qxCategory) << "m_svgButton[" << i << "] exists:" << buttonsBoolText(m_svgButton[i])
                            << "hasValidSize:" << buttonsBoolText(usable[i]) << "sizeHint:" << hint;
        if (usable[i] && first < 0)
            first = i;
    }

    if (first >= 0) {
        if (m_mainButton) {
            QWidget::setTabOrder(m_mainButton, m_svgButton[first]);
            qCDebug(qxCategory) << "Tab order: m_mainButton -> m_svgButton[" << first << "]";
        }
        int previous = first;
        for (int i = first + 1; i < MAIN_BUTTON_COUNT; ++i) {
            if (!usable[i]) {
                qCDebug(qxCategory) << "Skipping button with empty size hint at index:" << i;
                continue;
            }
            QWidget::setTabOrder(m_svgButton[previous], m_svgButton[i]);
            qCDebug(qxCategory) << "Tab order: m_svgButton[" << previous << "] -> m_svgButton[" << i << "]";
            previous = i;
        }
    }

    setupPollingTabOrder();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "=== Tab order setup complete ===";
}

// ---- Accessibility texts

QString clsMainToolbarWindow::createAccessibleName(const QString &section, const QString &name)
{
    for (const ButtonsTextRow &row : kButtonsAccessibleNames) {
        if (section == QLatin1String(row.section) && name == QLatin1String(row.name))
            return QString::fromUtf8(row.text);
    }
    if (name.isEmpty())
        return QStringLiteral(" Button");
    return name.at(0).toUpper() + name.mid(1) + QStringLiteral(" Button");
}

void clsMainToolbarWindow::setupButtonAccessibility(clsSvgActionButton *button, const QString &section,
                                                    const QString &name, const QString &)
{
    if (!button)
        return;
    const QString accessibleName = createAccessibleName(section, name);
    const QString description;
    AccessibilityHelper::setupCustomControlAccessibility(button, accessibleName, description);
    AccessibilityHelper::setupKeyboardNavigation(button);
    qCDebug(qxCategory).noquote() << "Accessibility setup for button:" << section + QLatin1Char('.') + name
                                  << "Name:" << accessibleName << "Description:" << description;
}

void clsMainToolbarWindow::setupMainToolbarButtonAccessibility(QWidget *button, const QString &key, const QString &)
{
    if (!button) {
        qCDebug(qxCategory).noquote() << "Warning: Cannot setup accessibility for null button:" << key;
        return;
    }
    QString name = QStringLiteral("%1 Button").arg(key);
    QString description = QStringLiteral("Main toolbar %1 button").arg(key);
    for (const ButtonsTextRow &row : kButtonsMainAccessibility) {
        if (key == QLatin1String(row.section)) {
            name = QString::fromUtf8(row.name);
            description = QString::fromUtf8(row.text);
            break;
        }
    }
    AccessibilityHelper::setupCustomControlAccessibility(button, name, description);
    AccessibilityHelper::setupKeyboardNavigation(button);
    qCDebug(qxCategory).noquote() << "Main toolbar accessibility setup for button:" << key << "Name:" << name
                                  << "Description:" << description;
}

void clsMainToolbarWindow::updateButtonAccessibilityState(const QString &key, const QString &state)
{
    if (!m_actionButtons.contains(key)) {
        qCDebug(qxCategory).noquote() << "Warning: Cannot update accessibility for unknown button:" << key;
        return;
    }
    clsSvgActionButton *button = m_actionButtons.value(key);
    if (!button)
        return;
    const QStringList parts = key.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return;

    const QString name = createAccessibleName(parts.at(0), parts.at(1));
    const QString baseDescription;
    QString description = baseDescription;
    if (!state.isEmpty())
        description = QStringLiteral("Current state: %1. %2").arg(state, baseDescription);
    AccessibilityHelper::setAccessibleText(button, name, description);

    const QString &buttonName = parts.at(1);
    if (buttonName == QLatin1String("start") || buttonName == QLatin1String("stop")
        || buttonName == QLatin1String("results"))
        AccessibilityHelper::announceToScreenReader(QStringLiteral("%1 is now %2").arg(name, state));
    qCDebug(qxCategory).noquote() << "Updated accessibility state for" << key << "to:" << state;
}

QString clsMainToolbarWindow::getQuestionTypeDisplayName(const QString &key)
{
    for (const ButtonsTextRow &row : kButtonsQuestionTypeNames) {
        if (key == QLatin1String(row.section))
            return QString::fromUtf8(row.text);
    }
    qCDebug(qxCategory).noquote() << "Unknown question type key:" << key;
    return key;
}

void clsMainToolbarWindow::updateQuestionTypeComboAccessibility(const QString &displayName)
{
    if (!m_questionTypeCombo) {
        qCDebug(qxCategory) << "Warning: Cannot update accessibility for null question type combo";
        return;
    }
    if (isVisible())
        AccessibilityHelper::announceToScreenReader(QStringLiteral("Question type changed to %1").arg(displayName));
    qCDebug(qxCategory).noquote() << "Updated question type combo accessibility:" << displayName;
}

void clsMainToolbarWindow::setupPollingTabOrder()
{
    clsSvgActionButton *start = m_actionButtons.value(kButtonsPollingStartKey, nullptr);
    clsSvgActionButton *results = m_actionButtons.value(kButtonsPollingResultsKey, nullptr);
    if (!start || !results || !m_questionTypeCombo) {
        qCDebug(qxCategory) << "Warning: Cannot set up polling tab order - one or more widgets are null";
        return;
    }
    QWidget::setTabOrder(start, m_questionTypeCombo);
    QWidget::setTabOrder(m_questionTypeCombo, results);
    m_questionTypeCombo->setProperty("accessibleRole", BUTTONS_ACCESSIBLE_ROLE_COMBO);
    m_questionTypeCombo->setAttribute(Qt::WA_MacShowFocusRect, true);
    if (QAccessible::isActive()) {
        QAccessibleEvent created(m_questionTypeCombo, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&created);
        qCDebug(qxCategory) << "Sent ObjectCreated accessibility event for question type combo";
    }
    const QString key = m_questionTypeCombo->getCurrentKey();
    updateQuestionTypeComboAccessibility(key.isEmpty() ? QStringLiteral("Multiple Choice")
                                                       : getQuestionTypeDisplayName(key));
    qCDebug(qxCategory).noquote() << "Polling tab order established: start → question type → results";
}

// ---- Label styles

void clsMainToolbarWindow::getLabelStyleSheetForTheme(clsVellTheme *theme, QString &valueStyle, QString &headerStyle)
{
    if (!theme)
        return;
    const QColor background = theme->getColor(QStringLiteral("label/background"));
    const QColor text = theme->getColor(QStringLiteral("label/text"));
    const QColor header = theme->getColor(QStringLiteral("label/headertext"));

    valueStyle = QStringLiteral("QLabel {");
    if (background != QColor(Qt::transparent))
        valueStyle += buttonsColourCss("background-color", background);
    headerStyle = valueStyle;
    valueStyle += buttonsColourCss("color", text) + QLatin1Char('}');
    headerStyle += buttonsColourCss("color", header) + QLatin1Char('}');
}
