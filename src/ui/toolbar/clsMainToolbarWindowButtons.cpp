/*
 * Builds the class toolbar's row of main buttons, answers their clicks and supplies their
 * screen-reader texts. The click slots pass an index into m_svgButton on to
 * handleMainButtonClicked(), and the same indexes decide in setupMainToolbarButtons() which
 * buttons depend on feature flags. Entries of that array can be null, so slots that touch a button
 * test it first. The quiz setup creates its windows on first use and hides the toolbar before
 * showing its dialog. Turning the Bluetooth requirement back on waits for an asynchronous gate,
 * while turning it off goes ahead at once.
 */
#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <iterator>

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
enum ButtonsMainIndex {
    // These values index m_svgButton directly, so a new or moved entry must match the order in
    // which the row is built. clsMainToolbarWindowClassStart.cpp keeps its own constants for the
    // same array (exit is 6, for example), which must change along with them.
    BUTTONS_POLLING = 0,
    BUTTONS_QUIZZING,
    BUTTONS_ATTENDEES,
    BUTTONS_GROUPS,
    BUTTONS_TOOLS,
    BUTTONS_MORE,
    BUTTONS_EXIT
};

// The row starts at (81, 6) with buttons of 48. The capture width is exactly one button wider than
// the plain one: 262 + 48 = 310.
constexpr int BUTTONS_MAIN_ROW_LEFT = 81;
constexpr int BUTTONS_MAIN_ROW_TOP = 6;
constexpr int BUTTONS_MAIN_SIZE = 48;
constexpr int BUTTONS_MAIN_WIDTH_V1 = 262;
constexpr int BUTTONS_MAIN_WIDTH_V2_CAPTURE = 310;

// Each row is section, action, spoken text. The section matters because one action can read
// differently by state: "stop" is "Stop Polling" under POLLING but "Stop Active Poll" under
// POLLACT.
const MainToolbarBase::ButtonsTextRow kButtonsAccessibleNames[] = {
    {"POLLING", "start", "Start Polling"},
    {"POLLING", "stop", "Stop Polling"},
    {"POLLING", "results", "View Results"},
    {"POLLING", "close", "Back to Main View"},
    {"POLLING", "menu", "Polling Options"},
    {"POLLACT", "stop", "Stop Active Poll"},
    {"POLLACT", "results", "View Results"},
    {"POLLACT", "menu", "Active Poll Options"},
    {"POLLACT", "close", "Back to Main View"},
    {"QUIZZING", "start", "Start Quiz"},
    {"QUIZZING", "stop", "Stop Quiz"},
    {"QUIZZING", "results", "Quiz Results"},
    {"QUIZZING", "close", "Back to Main View"},
    {"QUIZOPEN", "stop", "End Quiz Session"},
    {"QUIZOPEN", "results", "Quiz Results"},
    {"QUIZOPEN", "close", "Back to Main View"},
    {"QUIZENDED", "stop", "End Quiz Session"},
    {"QUIZENDED", "results", "Quiz Results"},
    {"QUIZENDED", "close", "Back to Main View"},
    {"ATTENDANCEACT", "roster", "View Roster"},
    {"ATTENDANCEACT", "close", "Back to Main View"},
    {"ATTENDANCEACT", "location", "Toggle Location"},
    {"ATTENDANCEACT", "bluetooth", "Toggle Bluetooth"},
};

// key, accessible name, accessible description
const MainToolbarBase::ButtonsTextRow kButtonsMainAccessibility[] = {
    {"polling", "Poll", "Enter polling mode"},      {"quizzing", "Quiz", "Enter quizzing mode"},
    {"attendees", "Roster", "Enter roster mode"},   {"groups", "Groups", "Manage groups"},
    {"tools", "Tools", "Access additional tools"},  {"more", "More", "Button for more options"},
    {"exit", "End Class", "End the class session"}, {"main", "Main Duruv", "Expand or collapse the toolbar"},
};

} // namespace

// ---- Menus

void clsMainToolbarWindow::handleMenuSettingChanged(QString settingKey, QString settingValue)
{
    // Only the class toolbar's polls can be anonymous: the row switches the
    // theme; every other row is the base's.
    if (settingKey != SETTINGS_MENU_KEY_ANONYMOUS) {
        MainToolbarBase::handleMenuSettingChanged(settingKey, settingValue);
        return;
    }
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << settingKey << settingValue;
    // Any value other than the "on" value selects the default theme.
    const QString wanted =
        settingValue == SETTINGS_MENU_VALUE_ON ? QStringLiteral("anonymous") : QStringLiteral("default");
    if (!m_themeManager)
        return;
    if (m_themeManager->getCurrentName() != wanted)
        m_themeManager->setCurrent(wanted);
    else
        qCDebug(qxCategory).noquote() << "theme is already" << wanted;
}

int clsMainToolbarWindow::countUpStartSeconds(const clsVellCountdownWidget *widget) const
{
    // A count up that follows a countdown takes over the number on display: with 12 seconds
    // remaining it starts from 12.
    return buttonsShownSeconds(widget);
}

bool clsMainToolbarWindow::focusFrameOnKeyboardList(const QString &className) const
{
    // Both conditions must hold, so a list of this class reached with the mouse gets false.
    return className == QLatin1String("clsTestCustomListBase") && FocusFrameManager::wasLastInteractionKeyboard();
}

int clsMainToolbarWindow::buttonsShownSeconds(const clsVellCountdownWidget *widget)
{
    // Yields the number the widget stands for in its current mode: remaining seconds for a
    // countdown, elapsed seconds otherwise. An overrun countdown at -3 gives 0, as does a null
    // widget.
    if (!widget)
        return 0;
    if (widget->isCountdown())
        return qMax(0, widget->remainingSeconds());
    return widget->elapsedSeconds();
}

// ---- Main buttons

void clsMainToolbarWindow::handleMainPollingButtonClick()
{
    // The tooltip is dismissed before the click is handled, so it does not linger over whatever
    // the click opens.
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

void clsMainToolbarWindow::showQuizzingSetup()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // The question list is reset just when this call creates the results window; a window that
    // already exists keeps its questions. The second test is needed because initQuizResultWindow()
    // may leave the pointer null.
    if (!m_quizResultsWindow) {
        initQuizResultWindow();
        if (m_quizResultsWindow)
            m_quizResultsWindow->handleQuestionListReset();
    }
    // The dialog pointer guards both objects, so they are created as a pair and their signals are
    // connected once, however often the setup is opened.
    if (!m_qmlQuizSelectionDialog) {
        m_preAuthoredQuizSelection = new PreAuthoredQuizSelection(this);
        m_qmlQuizSelectionDialog = new PreAuthoredQuizDialog(this);
        // Neither is a child widget of the toolbar; both go with it.
        connect(this, &QObject::destroyed, m_preAuthoredQuizSelection, &QObject::deleteLater);
        connect(this, &QObject::destroyed, m_qmlQuizSelectionDialog, &QObject::deleteLater);
        // Cancelling in either object ends in the same slot, so the way back from the setup is
        // handled in one place.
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
    // The dialog is centred on the toolbar's own screen, or on the primary one if the toolbar has
    // none. A 400x300 dialog in an available area of 1920x1040 at (0, 0) lands at (760, 370).
    QScreen *toolbarScreen = screen() ? screen() : QGuiApplication::primaryScreen();
    if (toolbarScreen) {
        m_qmlQuizSelectionDialog->setGeometry(QStyle::alignedRect(
            Qt::LeftToRight, Qt::AlignCenter, m_qmlQuizSelectionDialog->size(), toolbarScreen->availableGeometry()));
    }
    m_qmlQuizSelectionDialog->display(m_courseId);
}

void clsMainToolbarWindow::showGroupsWindow()
{
    hide();
    // The cast yields null for an empty pointer or another type, so display() runs on a real
    // groupsModal or not at all.
    if (auto *groups = qobject_cast<groupsModal *>(m_groupsModal))
        groups->display();
}

// ---- Action buttons only this toolbar has

bool clsMainToolbarWindow::buttonsOwnAction(const QString &key)
{
    // The return value tells whether the key belongs to this toolbar; false leaves it to the
    // caller.
    if (key == QLatin1String("groups")) {
        handleMainGroupsButtonClick();
        return true;
    }
    if (key != QLatin1String("bluetooth"))
        return false;
    // The first argument of handleSetBluetooth() is the suspended state wanted, hence the
    // negation: a click while attendance is not suspended asks for true.
    qCDebug(qxCategory) << "handleSetBluetooth:" << !m_bleAttendanceSuspended;
    if (!m_bleAttendanceSuspended) {
        handleSetBluetooth(true, -1);
        return true;
    }
    // Turning the requirement back on waits for Bluetooth to be usable.
    QPointer<clsMainToolbarWindow> self(this);
    // The answer comes after this method has returned, when the toolbar may be gone, hence the
    // QPointer. A refusal needs no message here, because the gate shows its own dialog before
    // answering false.
    gateBluetoothToggleOnAvailabilityAsync([self](bool available) {
        if (!self || !available)
            return;
        qCDebug(qxCategory) << "handleSetBluetooth (gated):" << false;
        self->handleSetBluetooth(false, -1);
    });
    // True means that the key was recognised, not that Bluetooth is on: the probe may still be
    // running.
    return true;
}

// ---- The row of main buttons

void clsMainToolbarWindow::setupMainToolbarButtons()
{
    const bool toolsSupported = featureFlagSupportForMainTools();
    // Each optional button adds 48: with neither the width is 262, with one of them 310, with both
    // 358.
    m_mainToolsWidth = m_v2ScreenCaptureFeatureFlag ? BUTTONS_MAIN_WIDTH_V2_CAPTURE : BUTTONS_MAIN_WIDTH_V1;
    if (toolsSupported)
        m_mainToolsWidth += BUTTONS_MAIN_SIZE;

    const bool moreSupported = m_v2ScreenCaptureFeatureFlag;
    buildMainButtonRow(m_svgButton, MAIN_BUTTON_COUNT,
                       {SVG_RESOURCE_ENABLED_V3, SVG_RESOURCE_DISABLED_V3, MAIN_TOOLBAR_BTN_PREFIX, TOOLTIP_TEXT},
                       QPoint(BUTTONS_MAIN_ROW_LEFT, BUTTONS_MAIN_ROW_TOP), BUTTONS_MAIN_SIZE,
                       [toolsSupported, moreSupported](int i) {
                           // True marks a button whose feature is missing. With both flags off
                           // that is indexes 4 and 5, while Exit keeps index 6 in either case.
                           return (i == BUTTONS_TOOLS && !toolsSupported) || (i == BUTTONS_MORE && !moreSupported);
                       });

    // Without a theme manager or a current theme the two colours keep their earlier values.
    if (clsVellTheme *theme = m_themeManager ? m_themeManager->getCurrent() : nullptr) {
        m_mainBackgroundColor = theme->getColor(QStringLiteral("toolbar/main/background"));
        m_dividerColor = theme->getColor(QStringLiteral("toolbar/main/divider"));
    }
    // This has to follow buildMainButtonRow(), which fills the array that the exit button is taken
    // from.
    clearRollover(m_svgButton[BUTTONS_EXIT]);
    addLowerWindowsToAccessibleLayout();
}

// ---- Accessibility texts

QString clsMainToolbarWindow::createAccessibleName(const QString &section, const QString &name)
{
    // Uses the same table as accessibleNameTable(). The row count comes from std::size, so a new
    // row needs no other change.
    return lookupAccessibleName({kButtonsAccessibleNames, int(std::size(kButtonsAccessibleNames))}, section, name);
}

MainToolbarBase::ButtonsTextTable clsMainToolbarWindow::accessibleNameTable() const
{
    return {kButtonsAccessibleNames, int(std::size(kButtonsAccessibleNames))};
}

MainToolbarBase::ButtonsMainAccessibilityTexts clsMainToolbarWindow::mainButtonAccessibilityTexts() const
{
    return {{kButtonsMainAccessibility, int(std::size(kButtonsMainAccessibility))},
            "Main toolbar %1 button",
            "Main toolbar accessibility setup for button:"};
}

QList<clsMainToolbarSvgButton *> clsMainToolbarWindow::mainToolbarButtons() const
{
    // The list copies the pointers in index order, null entries included, so position 6 is the
    // exit button and callers must test what they take out.
    return QList<clsMainToolbarSvgButton *>(std::begin(m_svgButton), std::end(m_svgButton));
}

void clsMainToolbarWindow::updateQuestionTypeComboAccessibility(const QString &displayName)
{
    if (!m_questionTypeCombo) {
        qCDebug(qxCategory) << "Warning: Cannot update accessibility for null question type combo";
        return;
    }
    // A hidden toolbar stays silent, so a change made in the background does not interrupt the
    // screen reader; the log line is written either way.
    if (isVisible())
        AccessibilityHelper::announceToScreenReader(QStringLiteral("Question type changed to %1").arg(displayName));
    qCDebug(qxCategory).noquote() << "Updated question type combo accessibility:" << displayName;
}
