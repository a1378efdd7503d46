/*
 * Builds the event toolbar's main row, which is a participants caption and count followed by the
 * join, polling, tools and exit buttons, and supplies the texts screen readers get for it.
 * setupMainToolbarButtons derives the widths from the tools feature flag first, because the labels
 * and the buttons are placed from them. Clicks on the row are reduced to a button index and passed
 * to handleMainButtonClicked. The const overrides hand tables, widgets and settings to the base.
 * One index order runs through the button slots, the prefixes, the tooltips and the image arrays,
 * so these must change together.
 */
#include "ui/toolbar/EventToolbar.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>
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

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <iterator>

// ---- Fixed texts and sizes

const QString EventToolbar::EVENT_TOOLBAR_BTN_PREFIX[EVENT_BUTTON_COUNT] = {
    QStringLiteral("join"), QStringLiteral("polling"), QStringLiteral("tools"), QStringLiteral("exit")};
// Same index order as the prefixes above: buildMainButtonRow receives both arrays together with
// the two image arrays.
const QString EventToolbar::TOOLTIP_TEXT[EVENT_BUTTON_COUNT] = {QString(), QStringLiteral("Polling"), QString(),
                                                                QStringLiteral("End Event")};

namespace {

// Positions in m_svgButtonEvent. The same numbers are repeated in EVENT_POLLING_BUTTON,
// EVENT_EXIT_BUTTON and the layout code's own constants, so a reordering has to reach those as
// well.
enum EventButtonsIndex { EVENT_BUTTONS_JOIN = 0, EVENT_BUTTONS_POLLING, EVENT_BUTTONS_TOOLS, EVENT_BUTTONS_EXIT };

// Both labels start here, and the buttons start one label width further right: at 81 + 75 = 156
// with tools, at 81 + 100 = 181 without.
constexpr int EVENT_BUTTONS_LABEL_LEFT = 81;
constexpr int EVENT_BUTTONS_ROW_TOP = 6;
constexpr int EVENT_BUTTONS_SIZE = 48;
// With the tools button present the labels give up 25 pixels, while the row as a whole grows by
// 23, from 266 to 289.
constexpr int EVENT_BUTTONS_LABEL_WIDTH_WITH_TOOLS = 75;
constexpr int EVENT_BUTTONS_LABEL_WIDTH = 100;
constexpr int EVENT_BUTTONS_EXPANSION_WITH_TOOLS = 289;
constexpr int EVENT_BUTTONS_EXPANSION = 266;

// Rows are group, name, spoken text. createAccessibleName and accessibleNameTable both read this
// table, so a changed text reaches both.
const MainToolbarBase::ButtonsTextRow kEventButtonsAccessibleNames[] = {
    {"POLLING", "start", "Start Polling"},           {"POLLING", "stop", "Stop Polling"},
    {"POLLING", "results", "View Results"},          {"POLLING", "close", "Back to Main View"},
    {"POLLING", "menu", "Polling Options"},          {"POLLACT", "stop", "Stop Active Poll"},
    {"POLLACT", "results", "Live Results"},          {"POLLACT", "menu", "Active Poll Options"},
    {"POLLACT", "close", "Back to Main View"},       {"ATTENDANCEACT", "roster", "View Roster"},
    {"ATTENDANCEACT", "close", "Back to Main View"}, {"ATTENDANCEACT", "location", "Toggle Location"},
};

// Covers fewer pairs than the names do: the POLLACT menu and close rows and the whole
// ATTENDANCEACT group are absent and get the generated sentence of createAccessibleDescription.
const MainToolbarBase::ButtonsTextRow kEventButtonsDescriptions[] = {
    {"POLLING", "start",
     "Start a new polling session to collect student responses. Students will be able to submit answers using their "
     "clickers or mobile devices."},
    {"POLLING", "stop", "Stop the current polling session and close voting. No additional responses will be accepted."},
    {"POLLING", "results",
     "View detailed results from the current or most recent polling session, including response counts and "
     "percentages."},
    {"POLLING", "close", "Return to the main toolbar"},
    {"POLLING", "menu", "Access polling settings and options, including question types and session preferences."},
    {"POLLACT", "stop",
     "End the currently active polling session. This will stop accepting new responses and display final results."},
    {"POLLACT", "results",
     "View live results as students submit responses. Results update in real-time during the active session."},
};

// key, accessible name, accessible description
const MainToolbarBase::ButtonsTextRow kEventButtonsMainAccessibility[] = {
    {"polling", "Poll", "Enter polling mode"},
    {"quizzing", "Quiz", "Enter quizzing mode"},
    {"attendees", "Attendees", "Enter roster mode"},
    {"join", "Join QR", "Show Join QR code"},
    {"tools", "Tools", "Access additional tools"},
    {"main more", "More", "Button for more options"},
    // The exit button reads "End Event" as a tooltip but is announced so.
    {"exit", "End Class", "End the class session"},
    {"main", "Main Duruv", "Expand or collapse the toolbar"},
};

} // namespace

// ---- Accessibility texts

QString EventToolbar::createAccessibleName(const QString &group, const QString &name)
{
    // The row count is taken from the array itself, so a row can be added without changing a
    // number here.
    return lookupAccessibleName({kEventButtonsAccessibleNames, int(std::size(kEventButtonsAccessibleNames))}, group,
                                name);
}

// Uses the table's text if the pair is listed and a generated sentence if not, then adds the
// tooltip. For example, ATTENDANCEACT, roster and the tooltip "Roster" give "Activate roster
// function - Roster".
QString EventToolbar::createAccessibleDescription(const QString &group, const QString &name, const QString &tooltip)
{
    QString description;
    // Group and name must both match, since names such as "stop" and "close" occur in more than
    // one group. The first matching row wins.
    for (const MainToolbarBase::ButtonsTextRow &row : kEventButtonsDescriptions) {
        if (group == QLatin1String(row.section) && name == QLatin1String(row.name)) {
            description = QString::fromUtf8(row.text);
            break;
        }
    }
    if (description.isEmpty()) {
        description = QStringLiteral("Activate %1 function").arg(name);
        // Only POLLING gets this ending: an unlisted name "x" becomes "Activate x function for the
        // polling session", while in POLLACT it stays "Activate x function".
        if (group == QLatin1String("POLLING"))
            description += QStringLiteral(" for the polling session");
    }
    // TOOLTIP_EMPTY is a marker meaning no tooltip, so it is kept out of the spoken text just as
    // an empty tooltip is.
    if (!tooltip.isEmpty() && tooltip != QLatin1String("TOOLTIP_EMPTY"))
        description += QStringLiteral(" - %1").arg(tooltip);
    return description;
}

MainToolbarBase::ButtonsTextTable EventToolbar::accessibleNameTable() const
{
    return {kEventButtonsAccessibleNames, int(std::size(kEventButtonsAccessibleNames))};
}

MainToolbarBase::ButtonsMainAccessibilityTexts EventToolbar::mainButtonAccessibilityTexts() const
{
    // The table is keyed by button name and is wider than this row: it also has entries for
    // quizzing, attendees and more, which have no button here.
    return {{kEventButtonsMainAccessibility, int(std::size(kEventButtonsMainAccessibility))},
            "Event toolbar %1",
            "Event toolbar accessibility setup for button:"};
}

// Returns all four slots in index order, whether filled or not. The slots start as null, so a
// caller has to expect null entries, certainly before the row is built.
QList<clsMainToolbarSvgButton *> EventToolbar::mainToolbarButtons() const
{
    return QList<clsMainToolbarSvgButton *>(std::begin(m_svgButtonEvent), std::end(m_svgButtonEvent));
}

// Both labels are null until setupMainToolbarButtons has run, and it replaces them on each later
// run, so the returned pointers should not be kept.
QList<QLabel *> EventToolbar::mainRowLabels() const
{
    return {m_participantsHeaderLabel, m_participantsCountLabel};
}

void EventToolbar::updateQuestionTypeComboAccessibility(const QString &displayName)
{
    // Leaves before the announcement too, so a change is not spoken when there is no combo to
    // carry it.
    if (!m_questionTypeCombo) {
        qCDebug(qxCategory) << "Warning: Cannot update accessibility for null question type combo";
        return;
    }
    AccessibilityHelper::setAccessibleText(
        m_questionTypeCombo, QStringLiteral("Question Type Dropdown - %1 selected").arg(displayName),
        QStringLiteral("Dropdown menu to select question type for polling session. Currently selected: %1. Available "
                       "options include Multiple Choice, Short Answer, Numeric Response, and Target questions. Use "
                       "arrow keys to navigate options, Enter or Space to open dropdown, Escape to close.")
            .arg(displayName));
    // The name and description set above are what a reader finds on the combo; this call speaks
    // the change itself.
    AccessibilityHelper::announceToScreenReader(QStringLiteral("Question type changed to %1").arg(displayName));
    qCDebug(qxCategory).noquote() << "Updated question type combo accessibility:" << displayName;
}

int EventToolbar::countUpStartSeconds(const clsVellCountdownWidget *widget) const
{
    // Takes the elapsed time, not the time left, in line with the quiz timer counting up in
    // layoutConfig. A missing widget counts as 0 seconds.
    return widget ? widget->elapsedSeconds() : 0;
}

// ---- The row of main buttons

void EventToolbar::setupMainToolbarButtons()
{
    // Read once and used for the row width, the label width and the skipping of the tools button,
    // so the three cannot disagree within one set-up.
    const bool toolsSupported = featureFlagSupportForMainTools();
    m_expansionWidth = toolsSupported ? EVENT_BUTTONS_EXPANSION_WITH_TOOLS : EVENT_BUTTONS_EXPANSION;
    // The expanded toolbar is as wide as this row: its size hint, expansion,
    // strip and mask all follow the row's width.
    m_buttonRowWidth = m_expansionWidth;
    m_mainToolsWidth = m_buttonRowWidth;
    m_participantsLabelWidth = toolsSupported ? EVENT_BUTTONS_LABEL_WIDTH_WITH_TOOLS : EVENT_BUTTONS_LABEL_WIDTH;

    // The set-up can run again, so earlier labels are removed first. The loop goes over the
    // addresses of the members in order to null the members themselves. Hiding comes first because
    // deleteLater leaves the old label alive until the event loop runs, and it would show beneath
    // the new one.
    for (QLabel **label : {&m_participantsCountLabel, &m_participantsHeaderLabel}) {
        if (!*label)
            continue;
        (*label)->hide();
        (*label)->deleteLater();
        *label = nullptr;
    }

    // May be null without a theme manager; the label styles are still requested with it.
    clsVellTheme *theme = m_themeManager ? m_themeManager->getCurrent() : nullptr;
    QString countStyle;
    QString headerStyle;
    getLabelStyleSheetForTheme(theme, countStyle, headerStyle);

    // A rebuilt label starts at 0 and shows a total again when handleParticipantsCountsReceived
    // next writes one.
    m_participantsCountLabel = new QLabel(this);
    // The sizes the display-scaling update gives the counts and their headers.
    m_participantsCountLabel->setText(POLLING_LABEL_STYLE_FORMAT.arg(m_largeFontSize).arg(0));
    m_participantsCountLabel->setStyleSheet(countStyle);
    m_participantsCountLabel->setGeometry(EVENT_BUTTONS_LABEL_LEFT, 20, m_participantsLabelWidth, 32);
    // A child widget created after its parent became visible stays hidden until it is shown
    // explicitly.
    m_participantsCountLabel->show();

    // The caption sits above the count: at its minimum height of 12 it spans 8 to 20, and 20 is
    // the top of the count label.
    m_participantsHeaderLabel = new QLabel(this);
    m_participantsHeaderLabel->setText(
        POLLING_LABEL_HEADER_STYLE_FORMAT.arg(m_smallFontSize).arg(QStringLiteral("Participants")));
    m_participantsHeaderLabel->setStyleSheet(headerStyle);
    // Tall enough for the caption's whole line at the size the screen gives it.
    m_participantsHeaderLabel->setGeometry(EVENT_BUTTONS_LABEL_LEFT, 8, m_participantsLabelWidth,
                                           std::max(12, m_participantsHeaderLabel->sizeHint().height()));
    m_participantsHeaderLabel->show();

    // Without tools the exit button takes the tools button's place.
    buildMainButtonRow(m_svgButtonEvent, EVENT_BUTTON_COUNT,
                       {SVG_RESOURCE_ENABLED_V3, SVG_RESOURCE_DISABLED_V3, EVENT_TOOLBAR_BTN_PREFIX, TOOLTIP_TEXT},
                       QPoint(m_participantsLabelWidth + EVENT_BUTTONS_LABEL_LEFT, EVENT_BUTTONS_ROW_TOP),
                       EVENT_BUTTONS_SIZE,
                       [toolsSupported](int i) { return i == EVENT_BUTTONS_TOOLS && !toolsSupported; });

    // Without a theme both colours keep the values they had.
    if (theme) {
        m_toolbarBackgroundColor = theme->getColor(QStringLiteral("toolbar/main/background"));
        m_toolbarDividerColor = theme->getColor(QStringLiteral("toolbar/main/divider"));
    }
    // From here on the steps work on the finished row, so they have to follow buildMainButtonRow,
    // which fills the slots.
    clearRollover(m_svgButtonEvent[EVENT_BUTTONS_EXIT]);
    setFocusPolicyOnMainToolbarButtons();
    addLowerWindowsToAccessibleLayout();
}

// ---- Main buttons

void EventToolbar::handleMainPollingButtonClick()
{
    // The slot may still be null before the row is built. The tooltip is dismissed before the
    // click is handled, so it does not linger over whatever the click changes.
    if (m_svgButtonEvent[EVENT_BUTTONS_POLLING])
        m_svgButtonEvent[EVENT_BUTTONS_POLLING]->handleKillTooltip();
    handleMainButtonClicked(EVENT_BUTTONS_POLLING);
}

void EventToolbar::handleMainToolsButtonClick()
{
    handleMainButtonClicked(EVENT_BUTTONS_TOOLS);
}

void EventToolbar::handleMainExitButtonClick()
{
    handleMainButtonClicked(EVENT_BUTTONS_EXIT);
}

// This toolbar has no quizzing, attendees, groups or more buttons.
void EventToolbar::handleMainQuizzingButtonClick() {}

// The empty bodies replace the base's handling, so a call arriving through the base class does
// nothing on this toolbar.
void EventToolbar::handleMainAttendeesButtonClick() {}

void EventToolbar::handleMainGroupsButtonClick() {}

void EventToolbar::handleMainMoreButtonClick() {}

void EventToolbar::showGroupsWindow() {}

// Prepares the quiz windows on first use, keeps them for later calls, and then takes the toolbar
// off the screen.
void EventToolbar::showQuizzingSetup()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // Only a newly made results window has its question list reset here; an existing one keeps its
    // list. The inner check covers initQuizResultWindow leaving the pointer null.
    if (!m_quizResultsWindow) {
        initQuizResultWindow();
        if (m_quizResultsWindow)
            m_quizResultsWindow->handleQuestionListReset();
    }
    if (!m_preAuthoredQuizSelection) {
        m_preAuthoredQuizSelection = new PreAuthoredQuizSelection(this);
        // Not a child widget of the toolbar; it goes with it.
        connect(this, &QObject::destroyed, m_preAuthoredQuizSelection, &QObject::deleteLater);
        // Connected only on creation. Connecting on each call would run the cancel handler several
        // times for one click.
        connect(m_preAuthoredQuizSelection, &PreAuthoredQuizSelection::on_CancelClicked, this,
                &EventToolbar::handleQuizzingWithPreAuthoredSetupCancelClicked);
    }
    // Polling is blocked during quiz set-up, the same rule layoutModeEntered applies for the quiz
    // modes.
    if (m_svgButtonEvent[EVENT_BUTTONS_POLLING])
        m_svgButtonEvent[EVENT_BUTTONS_POLLING]->setEnabled(false);
    hide();
}

// ---- Action buttons

MainToolbarBase::ButtonsConfig EventToolbar::buttonsConfig() const
{
    // Starts from the defaults of ButtonsConfig and sets just the fields this toolbar has its own
    // choice for.
    ButtonsConfig c;
    c.captureChoiceFollowsFeatureFlag = false;
    // The end-quiz prompt hides only the toolbar.
    c.promptHidesAllWindows = false;
    c.settingsMenuInButtonWindow = false;
    return c;
}

// Returns true if the key was dealt with here; false leaves the action to the caller.
bool EventToolbar::buttonsOwnAction(const QString &key)
{
    if (key != QLatin1String("join"))
        return false;
    // Join is a main button as well, so the action takes the same path as a press on slot 0.
    handleMainButtonClicked(EVENT_BUTTONS_JOIN);
    return true;
}
