/*
 * Runs the toolbar's drop-down menus and what hangs on them: the reactions client, the windows
 * hidden around a dialog or a capture, and the keyboard focus frame. A changed row in the tools
 * menu arrives in handleMainToolsSettingChanged, which drives the timer window directly but sends
 * reactions to the client and keeps that row disabled until the client answers. The menu belongs
 * to the GUI thread, so the reactions row is also published as a snapshot that the live channel
 * can read from its own thread. buildToolsMenu has to run before the row methods have any effect;
 * without a menu they log or return.
 */
#include "ui/toolbar/MainToolbarMenus.h"

#include <QAccessible>
#include <QApplication>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QThread>
#include <QTimer>

#include "api/reactions/clsVellReactions.h"
#include "api/clsVellCourseSession.h"
#include "platforms/FocusFrameManager.h"
#include "ui/accessibility/SvgButtonAccessible.h"
#include "ui/customcontrols/clsCustomFocusFrame.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/reactions/ReactionsErrorDialog.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/ToolbarCaptureIndicator.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarCaptureSource.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

namespace {

// Has to match the key under which the tools button is kept in m_actionButtons. On a mismatch the
// lookups give nullptr, and the menu is then placed without a button and no button is set active.
const QString kMainToolbarBaseToolsActionKey = QStringLiteral("MAIN.tools");

} // namespace

// These are static objects with constructors, and their order of construction against statics in
// other source files is not fixed, so no other file's static initialiser should read them.
const QString MainToolbarMenus::SETTINGS_MENU_KEY_ANONYMOUS = QStringLiteral("anonymous");
const QString MainToolbarMenus::SETTINGS_MENU_VALUE_ON = QStringLiteral("ON");
const QString MainToolbarMenus::SETTINGS_MENU_VALUE_OFF = QStringLiteral("OFF");
const QString MainToolbarMenus::SETTINGS_MENU_KEY_COUNTDOWN = QStringLiteral("countdown");
const QString MainToolbarMenus::SETTINGS_MENU_KEY_CAPTURE_SCREEN = QStringLiteral("captureScreen");
const QString MainToolbarMenus::SETTINGS_MENU_KEY_MANAGE_SCREEN_CAPTURES = QStringLiteral("manageScreenCaptures");
const QString MainToolbarMenus::SETTINGS_MENU_KEY_SELECT_SCREEN = QStringLiteral("selectScreen");
const QString MainToolbarMenus::SETTINGS_MENU_KEY_CONFIDENCE = QStringLiteral("confidence");
const QString MainToolbarMenus::SETTINGS_MENU_NAME_CAPTURE_SCREEN = QStringLiteral("Capture Screen");
const QString MainToolbarMenus::SETTINGS_MENU_NAME_MANAGE_SCREEN_CAPTURES = QStringLiteral("Manage Screen Captures");
const QString MainToolbarMenus::SETTINGS_MENU_NAME_SELECT_SCREEN = QStringLiteral("Select Screen");

MainToolbarMenus::MainToolbarMenus(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                                   IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent)
    : MainToolbarMotion(actionList, controller, screenshot, designStyle, mainWindow, parent)
{
}

MainToolbarMenus::~MainToolbarMenus()
{
    // The client goes with its toolbar, so a rebuilt toolbar leaves none behind.
    if (m_reactions) {
        // deleteLater waits for the event loop, so the signals are cut first; a completion
        // arriving in between must not call into a toolbar that is being destroyed.
        m_reactions->disconnect(this);
        m_reactions->deleteLater();
        m_reactions = nullptr;
    }
}

// Gives an empty string when there is no theme manager, so the menu and its buttons can still be
// built, with an empty image source.
QString MainToolbarMenus::themeResource(const QString &key) const
{
    return m_themeManager ? m_themeManager->getCurrent()->getResource(key) : QString();
}

// A missing menu and a row that getSettingValue does not fill in both leave the result empty. A
// caller that must tell the two apart has to check m_toolsMenu itself.
QString MainToolbarMenus::toolsMenuValue(const QString &key) const
{
    QString value;
    if (m_toolsMenu)
        m_toolsMenu->getSettingValue(key, value);
    return value;
}

// ---- The tools action button and the menu

void MainToolbarMenus::addMainToolbarToolsActionButton()
{
    qCDebug(qxCategory).noquote() << "Entering " << Q_FUNC_INFO;
    const QRect toolsRect = getToolsButtonRect();
    addActionButton(QStringLiteral("MAIN"), QStringLiteral("tools"),
                    themeResource(QStringLiteral("images/enabled/toolbar-tools")), QStringLiteral(""), QString(),
                    toolsRect, QColor(Qt::transparent), QColor(Qt::transparent), QString());
}

// Builds the menu, places it by the tools button, connects it and leaves it hidden. The tools
// button should be registered by then: without one the anchor is an empty rectangle at the
// toolbar's top left corner.
void MainToolbarMenus::buildToolsMenu()
{
    clsVellCustomSettingsList *menu = new clsVellCustomSettingsList(this);
    // Stored before the signals are connected, because publishReactionSetting and the handlers
    // reach the menu through this member and not through the local pointer.
    m_toolsMenu = menu;
    menu->setTopmost(true);
    menu->setAccessibleName(QStringLiteral("Tools"));
    menu->addItem(TOOLS_MENU_TIMER_KEY, TOOLS_MENU_TIMER_KEY,
                  {TOOLS_MENU_TIMER_VALUE_SHOW, TOOLS_MENU_TIMER_VALUE_HIDE},
                  themeResource(QStringLiteral("images/enabled/alarm_clock")));
    menu->addItem(TOOLS_MENU_REACTIONS_KEY, TOOLS_MENU_REACTIONS_KEY,
                  {TOOLS_MENU_REACTIONS_VALUE_OFF, TOOLS_MENU_REACTIONS_VALUE_ON},
                  themeResource(QStringLiteral("images/enabled/emoji")));

    const clsSvgActionButton *toolsButton = m_actionButtons.value(kMainToolbarBaseToolsActionKey, nullptr);
    const QRect buttonRect = toolsButton ? toolsButton->buttonRect() : QRect();
    // The button's rectangle is relative to its window, so the toolbar's position is added to get
    // screen coordinates. In the accessibility layout the button window's own offset is added as
    // well.
    QRect anchor = buttonRect.translated(frameGeometry().topLeft());
    QWidget *buttonWindow = getSvgButtonWindow();
    if (globalAccessibility && buttonWindow) {
        anchor.translate(buttonWindow->frameGeometry().topLeft());
    } else {
        qCDebug(qxCategory) << "Tools btn:" << buttonRect << "frameGeometry:" << frameGeometry() << "xlat:" << anchor;
    }
    menu->placeAndSize(anchor, TOOLS_MENU_WIDTH, globalAccessibility);

    menu->platformInit();
    // Published before the row's handler runs, which may read it.
    connect(menu, &clsVellCustomSettingsList::on_settingChanged, this, [this] { publishReactionSetting(); });
    // Slots run in the order they were connected, so this one has to stay after the publishing
    // lambda; swapped, the handler could lead to a read of the previous row value from another
    // thread.
    connect(menu, &clsVellCustomSettingsList::on_settingChanged, this,
            &MainToolbarMenus::handleMainToolsSettingChanged);
    connect(menu, &clsVellCustomSettingsList::on_lostFocus, this, &MainToolbarMenus::handleToolsMenuLostFocus);
    connect(menu, &clsVellCustomSettingsList::on_tabPressed, this, &MainToolbarMenus::handleToolsMenuTabPressed);
    connect(menu, &clsVellCustomSettingsList::on_hide, this, &MainToolbarMenus::handleToolsMenuHidden);
    connect(menu, &clsVellCustomSettingsList::on_show, this, &MainToolbarMenus::handleToolsMenuShown);
    menu->setShowState(false);
    // Published once without waiting for a change, so that another thread sees that the menu
    // exists before the user has touched a row.
    publishReactionSetting();
}

void MainToolbarMenus::addToolsMenuOnMainToolbar()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    buildToolsMenu();
}

// Replaces the menu when the accessibility mode changes, since placement and sizing in
// buildToolsMenu depend on globalAccessibility. The mode used is remembered in
// m_uiAccessibilityMode.
void MainToolbarMenus::reInitializeToolsMenuOnMainToolbar()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << "globalAccessibility=" << ToolbarLogScrub::flag(globalAccessibility);
    m_uiAccessibilityMode = globalAccessibility;
    if (m_toolsMenu) {
        // Dropping the connections first keeps a late signal of the old menu from changing the
        // icon or requesting a reactions switch on behalf of the new one.
        m_toolsMenu->disconnect(this);
        m_toolsMenu.release();
    }
    buildToolsMenu();
    resetToolsMenuSettings();
}

// Puts the rows back to their starting values, timer hidden and reactions off, and enables each
// according to its feature flag. When the main tools are not supported it returns early, and then
// the reactions client is not reset either.
void MainToolbarMenus::resetToolsMenuSettings()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!featureFlagSupportForMainTools()) {
        qCDebug(qxCategory) << "Tools menu is not supported.";
        return;
    }
    if (m_toolsMenu) {
        if (m_toolsMenu->isSettingPresent(TOOLS_MENU_TIMER_KEY)) {
            // Takes the ordinary change path: if the selection reports a change,
            // handleMainToolsSettingChanged hides the timer window too.
            changeToolsMenuTimerSettingToHide();
            m_toolsMenu->setItemEnabled(TOOLS_MENU_TIMER_KEY, isTimerFeatureFlagOn());
        }
        if (m_toolsMenu->isSettingPresent(TOOLS_MENU_REACTIONS_KEY)) {
            // Quiet, unlike the timer row: the client is reset below, so this selection must not
            // also send it a request to switch off.
            selectReactionsValueQuietly(TOOLS_MENU_REACTIONS_VALUE_OFF);
            // Reactions need the feature flag and a session that is not remote only; if either
            // fails, the row stays visible but cannot be chosen.
            m_toolsMenu->setItemEnabled(TOOLS_MENU_REACTIONS_KEY, isReactionFeatureFlagOn() && !isRemoteOnly());
        }
    }
    if (m_reactions)
        m_reactions->reset();
}

// Does not rebuild the menu. Through resetToolsMenuSettings the existing rows take on the new
// flags, and their values fall back to hidden and off as well.
void MainToolbarMenus::updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    setupMainToolbarButtons();
    addMainToolbarToolsActionButton();
    resetToolsMenuSettings();
}

// Tells whether the menu changed state so recently that the present click is the one that closed
// it. Clicking the button first takes the focus from an open menu, which hides it; without this
// check the same click would open it again. True means the caller must stop. The menu must not be
// null; the button may be.
bool MainToolbarMenus::keptClosedAfterBlur(clsVellCustomSettingsList *menu, clsSvgActionButton *button,
                                           const char *menuName)
{
    // The limit itself no longer counts as recent: with exactly MENU_REOPEN_GUARD_MS elapsed, the
    // menu may open again.
    if (menu->getElapsedSinceLastStateChange() >= MENU_REOPEN_GUARD_MS)
        return false;
    if (button && button->isActive()) {
        qCDebug(qxCategory) << menuName << "hidden via blur, forcing inactive";
        // The blur may have hidden the menu while the button still looked pressed, and the caller
        // returns before its own setActive, so the state is corrected here.
        button->setActive(false);
    } else {
        qCDebug(qxCategory) << menuName << "hidden via blur";
    }
    return true;
}

// Toggles the menu from the tools button. The position is worked out anew at each opening, because
// the toolbar may have moved since; closing needs none.
void MainToolbarMenus::showToolsMenu()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!m_toolsMenu)
        return;
    clsSvgActionButton *toolsAction = m_actionButtons.value(kMainToolbarBaseToolsActionKey, nullptr);

    if (!m_toolsMenu->isVisible()) {
        if (keptClosedAfterBlur(m_toolsMenu, toolsAction, "Tools menu"))
            return;

        clsMainToolbarSvgButton *toolsButton = getMainToolsButton();
        QRect anchor = toolsButton ? toolsButton->frameGeometry() : QRect();
        // With the button at (40, 5) and the toolbar at (100, 200), the anchor becomes (140, 205).
        // If the accessibility layout has its button window at (0, 30), the translation below
        // makes it (140, 235).
        anchor.translate(frameGeometry().topLeft());
        // A toolbar without a screen passes an empty rectangle as the available area.
        const QRect available = screen() ? screen()->availableGeometry() : QRect();
        QWidget *buttonWindow = getSvgButtonWindow();
        int gap = GAP_BETWEEN_MAIN_TOOLS_BUTTONS_AND_TOOLS_MENU;
        if (globalAccessibility && buttonWindow) {
            anchor.translate(buttonWindow->frameGeometry().topLeft());
            gap = GAP_BETWEEN_MAIN_TOOLS_BUTTONS_AND_TOOLS_MENU_WITH_TITLEBAR;
            qCDebug(qxCategory) << "globalAccessibility as ON = tools btn:" << anchor << "my:" << frameGeometry()
                                << "xlat:" << anchor;
        } else {
            qCDebug(qxCategory) << "tools btn:" << anchor << "my:" << frameGeometry() << "xlat:" << anchor;
        }
        m_toolsMenu->placeBelowWithRightEdgeAlignment(anchor, gap, available);
    }

    m_toolsMenu->toggleShowState();
    // Read back from the menu after the toggle, so the button follows what really happened and not
    // what was asked for.
    const bool shown = m_toolsMenu->isVisible();
    if (toolsAction)
        toolsAction->setActive(shown);
    qCDebug(qxCategory).noquote() << "Tools showing:" << ToolbarLogScrub::flag(shown);
}

// Driven by the menu's show and hide signals, so the icon follows the menu whichever way it was
// closed: by the button, by Tab or by losing focus.
void MainToolbarMenus::updateMainToolbarToolsIcon(bool menuShown)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << ToolbarLogScrub::flag(menuShown);
    clsMainToolbarSvgButton *toolsButton = getMainToolsButton();
    if (!toolsButton) {
        qCWarning(qxCategory) << "Main tools buttonis NULL";
        return;
    }
    toolsButton->setEnabledImageSource(themeResource(menuShown ? QStringLiteral("images/activated/toolbar-tools")
                                                               : QStringLiteral("images/enabled/toolbar-tools")));
    toolsButton->repaint();
}

// ---- Reading and setting rows

bool MainToolbarMenus::isToolsMenuReactionSettingOn(QString &meetingIdOut)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // The live channel asks on its own thread, at every reconnection: it
    // reads what the GUI thread published last, never the menu itself.
    const ReactionSetting setting =
        QThread::currentThread() == thread() ? currentReactionSetting() : m_reactionSetting.read();
    // A missing menu clears meetingIdOut, while a row that is off leaves it as the caller had it.
    // The id has a meaning only when true is returned.
    if (!setting.menuPresent) {
        qCWarning(qxCategory) << "m_toolsMenu is NULL.";
        meetingIdOut.clear();
        return false;
    }
    if (!setting.on)
        return false;
    meetingIdOut = setting.resumedMeetingId;
    return true;
}

// Reads the menu, so it belongs on the GUI thread; other threads go through the published
// snapshot. The menu's presence is kept apart from the row's value, so that the reader can tell
// "no menu" from "off".
MainToolbarMenus::ReactionSetting MainToolbarMenus::currentReactionSetting() const
{
    ReactionSetting setting;
    setting.menuPresent = bool(m_toolsMenu);
    setting.on = toolsMenuValue(TOOLS_MENU_REACTIONS_KEY) == TOOLS_MENU_REACTIONS_VALUE_ON;
    setting.resumedMeetingId = m_resumedMeetingId;
    return setting;
}

// Other threads see a change only after this has run. The menu's signal takes care of the row, but
// code that changes m_resumedMeetingId has to call it too.
void MainToolbarMenus::publishReactionSetting()
{
    m_reactionSetting.publish(currentReactionSetting());
}

// Selects through the ordinary path, so a reported change acts as if the user had made it. For the
// reactions row that means a request to the client; selectReactionsValueQuietly is the way to move
// the row without one.
void MainToolbarMenus::selectToolsMenuValueIfChanged(const QString &key, const QString &value)
{
    if (!m_toolsMenu) {
        qCWarning(qxCategory) << "m_toolsMenu is NULL.";
        return;
    }
    if (toolsMenuValue(key) != value)
        m_toolsMenu->selectItem(key, value);
}

void MainToolbarMenus::changeToolsMenuReactionSettingToOff()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    selectToolsMenuValueIfChanged(TOOLS_MENU_REACTIONS_KEY, TOOLS_MENU_REACTIONS_VALUE_OFF);
}

void MainToolbarMenus::changeToolsMenuReactionSettingToOn()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    selectToolsMenuValueIfChanged(TOOLS_MENU_REACTIONS_KEY, TOOLS_MENU_REACTIONS_VALUE_ON);
}

void MainToolbarMenus::changeToolsMenuTimerSettingToHide()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    selectToolsMenuValueIfChanged(TOOLS_MENU_TIMER_KEY, TOOLS_MENU_TIMER_VALUE_HIDE);
}

void MainToolbarMenus::changeToolsMenuTimerSettingToShow()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    selectToolsMenuValueIfChanged(TOOLS_MENU_TIMER_KEY, TOOLS_MENU_TIMER_VALUE_SHOW);
}

// Moves the reactions row without asking the client for a switch, for when the row has to catch up
// with a state that already holds. The change is still published to other threads, since the
// publishing lambda does not look at the flag.
void MainToolbarMenus::selectReactionsValueQuietly(const QString &value)
{
    if (!m_toolsMenu)
        return;
    // Set before the selection, because the menu may report the change while selectItem is still
    // running.
    m_ignoreNextReactionsChange = true;
    // A selection that reports nothing must not swallow the user's next one.
    if (!m_toolsMenu->selectItem(TOOLS_MENU_REACTIONS_KEY, value))
        m_ignoreNextReactionsChange = false;
}

// ---- A row changed

void MainToolbarMenus::handleMainToolsSettingChanged(QString settingKey, QString settingValue)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "settingKey: " << settingKey << " settingValue: " << settingValue;
    if (settingKey == TOOLS_MENU_TIMER_KEY) {
        // Without a main window there is no timer window to drive, and the change is dropped.
        if (!m_mainWindow)
            return;
        if (settingValue == TOOLS_MENU_TIMER_VALUE_SHOW)
            m_mainWindow->handleShowTimerWindow();
        else
            m_mainWindow->handleHideTimerWindow();
        return;
    }
    if (settingKey == TOOLS_MENU_REACTIONS_KEY) {
        // The flag covers one report and is cleared here, so the next change of the row is taken
        // as the user's.
        if (m_ignoreNextReactionsChange) {
            m_ignoreNextReactionsChange = false;
            qCDebug(qxCategory) << "Ignoring reactions menu item change";
            return;
        }
        requestReactionsSwitch(settingValue);
        return;
    }
    qCDebug(qxCategory).noquote() << "New (unhandled) setting for" << settingKey << ':' << settingValue;
}

// Sends the chosen state to the client, creating the client on first use. Three outcomes are told
// apart afterwards: a new switch has started, another was already running, or the client declined.
// The row is left disabled in the first two, as a completion is still to come.
void MainToolbarMenus::requestReactionsSwitch(const QString &settingValue)
{
    // Disabled before the client is called, so the user cannot start a second switch while the
    // first is being made.
    if (m_toolsMenu)
        m_toolsMenu->setItemEnabled(TOOLS_MENU_REACTIONS_KEY, false);
    // The client outlives a single switch, so an existing one is given the current meeting id
    // again; constructReactions does the same for a new one.
    if (m_reactions)
        m_reactions->setMeetingId(meetingId());
    else
        constructReactions();

    const bool turnOn = settingValue == TOOLS_MENU_REACTIONS_VALUE_ON;
    // Has to be read before turnReactionsOnOff: afterwards a switch just started by this call
    // would look the same as one that was running already.
    const bool switchAlreadyInFlight = m_reactions->isSwitchInProgress();
    m_reactions->turnReactionsOnOff(turnOn, false);
    if (switchAlreadyInFlight) {
        // The client finishes the switch it is making; the row shows that one
        // again and waits for its completion.
        selectReactionsValueQuietly(turnOn ? TOOLS_MENU_REACTIONS_VALUE_OFF : TOOLS_MENU_REACTIONS_VALUE_ON);
    } else if (!m_reactions->isSwitchInProgress() && m_toolsMenu) {
        // Declined as a repeat of the state the client holds: no completion
        // will come to enable the row again.
        m_toolsMenu->setItemEnabled(TOOLS_MENU_REACTIONS_KEY, true);
    }
}

// ---- The reactions client

void MainToolbarMenus::constructReactions()
{
    // Connects the handlers only when the client is created; connecting again on a later call
    // would run each handler twice for one completion. The client has no parent, so the destructor
    // has to release it.
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!m_reactions) {
        m_reactions = new clsVellReactions();
        connect(m_reactions, &clsVellReactions::on_reactionsStateSwitchRequestComplete, this,
                &MainToolbarMenus::handleReactionsStateSwitchRequestComplete);
        connect(m_reactions, &clsVellReactions::on_reactionsConfigRequestComplete, this,
                &MainToolbarMenus::handleReactionsConfigRequestComplete);
    }
    m_reactions->setMeetingId(meetingId());
}

// Ends a switch, whether the client made it or a resumed session reports it. On failure the row
// stays disabled while the error dialog is open, and the answer to the dialog decides how it goes
// on.
void MainToolbarMenus::handleReactionsStateSwitchRequestComplete(bool turningOn, bool success)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "turningOn: " << ToolbarLogScrub::flag(turningOn)
                                  << "success: " << ToolbarLogScrub::flag(success);
    if (!success) {
        // The dialog is created without a parent; takeReactionsErrorAnswer disposes of it once the
        // user has answered.
        ReactionsErrorDialog *dialog = new ReactionsErrorDialog(turningOn);
        connect(dialog, &ReactionsErrorDialog::on_cancelClicked, this,
                &MainToolbarMenus::handleCancelReactionsStateSwitch);
        connect(dialog, &ReactionsErrorDialog::on_retryClicked, this,
                &MainToolbarMenus::handleRetryReactionsStateSwitch);
        dialog->show();
        return;
    }

    if (m_toolsMenu)
        m_toolsMenu->setItemEnabled(TOOLS_MENU_REACTIONS_KEY, true);
    if (turningOn) {
        if (m_reactions)
            m_reactions->getReactionsConfiguration();
        if (m_mainWindow) {
            // Cleared before the window is shown, so it does not open with reactions received
            // earlier.
            m_mainWindow->handleClearAllReceivedReactions();
            m_mainWindow->handleShowReactionWindow();
        }
        // While a question is in progress, the window opens but receiving is turned off. With no
        // course session, or a question type of 0, receiving is turned on.
        if (m_courseSession && m_courseSession->inProgressQuestionType() != 0)
            disableReceivingReacions();
        else
            enableReceivingReacions();
    } else if (m_mainWindow) {
        m_mainWindow->handleHideReactionWindow();
        m_mainWindow->handleClearAllReceivedReactions();
    }
}

// Does what both answers to the error dialog share: shows the toolbar, disposes of the dialog,
// reads the row and refreshes the client's meeting id. On true, both m_reactions and m_toolsMenu
// are set and rowValue is filled, and the callers rely on that without checking again.
bool MainToolbarMenus::takeReactionsErrorAnswer(QString &rowValue, bool raiseWhenRowMissing)
{
    show();
    // sender() is valid only while a slot called by a signal is running, so this must be reached
    // directly from the dialog's handlers. The dialog is still emitting at this point, hence
    // deleteLater and not delete.
    if (QObject *dialog = sender())
        dialog->deleteLater();
    if (!m_reactions || !m_toolsMenu) {
        qCCritical(qxCategory) << "Unexpcted error. Encountered NULL.";
        show();
        return false;
    }
    if (!m_toolsMenu->getSettingValue(TOOLS_MENU_REACTIONS_KEY, rowValue)) {
        qCCritical(qxCategory).noquote() << "Unexpcted error. Failed to find menu setting for "
                                         << TOOLS_MENU_REACTIONS_KEY;
        if (raiseWhenRowMissing)
            showAndRaise();
        return false;
    }
    // The meeting may have changed while the dialog stood open, so the id is set again before any
    // retry.
    m_reactions->setMeetingId(meetingId());
    return true;
}

void MainToolbarMenus::handleCancelReactionsStateSwitch()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    QString rowValue;
    if (!takeReactionsErrorAnswer(rowValue, false))
        return;
    // The row still shows the state whose switch failed, so the opposite value is the one to
    // return to: a failed ON goes back to OFF, a failed OFF back to ON.
    m_toolsMenu->selectItem(TOOLS_MENU_REACTIONS_KEY, rowValue == TOOLS_MENU_REACTIONS_VALUE_ON
                                                          ? TOOLS_MENU_REACTIONS_VALUE_OFF
                                                          : TOOLS_MENU_REACTIONS_VALUE_ON);
    m_toolsMenu->setItemEnabled(TOOLS_MENU_REACTIONS_KEY, true);
}

void MainToolbarMenus::handleRetryReactionsStateSwitch()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    QString rowValue;
    if (!takeReactionsErrorAnswer(rowValue, true))
        return;
    // The row kept the value that was asked for, so it tells which direction to try again. It
    // stays disabled until the new completion arrives.
    m_reactions->turnReactionsOnOff(rowValue == TOOLS_MENU_REACTIONS_VALUE_ON, false);
}

// Brings the toolbar in line with reactions that are already running in a resumed session. The row
// is moved quietly, since nothing needs switching, and the success path then opens the window as
// after a normal switch. An inactive status changes nothing.
void MainToolbarMenus::handleReactionsStatusReceivedForResume(bool isReactionsActive)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!isReactionsActive)
        return;
    selectReactionsValueQuietly(TOOLS_MENU_REACTIONS_VALUE_ON);
    // The client learns the state too, so switching off later is not taken
    // for a repeat of the state it believed.
    if (m_reactions)
        m_reactions->adoptReactionsState(true);
    handleReactionsStateSwitchRequestComplete(true, true);
    // One active status is enough; a later one would clear the received reactions and show the
    // window again. An inactive status returns earlier and leaves the connection in place.
    if (m_reactions)
        disconnect(m_reactions, &clsVellReactions::on_reactionsStatusRequestComplete, this, nullptr);
}

void MainToolbarMenus::handleReactionsConfigRequestComplete(QList<QList<QString>> reactionsConfigData)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (m_mainWindow)
        m_mainWindow->handleReactionsConfigRequestParameters(reactionsConfigData);
}

void MainToolbarMenus::disableReceivingReacions()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (m_mainWindow)
        m_mainWindow->handleReactionsReceivngState(false);
}

void MainToolbarMenus::enableReceivingReacions()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (m_mainWindow)
        m_mainWindow->handleReactionsReceivngState(true);
}

void MainToolbarMenus::handleReactionsSubscriptionSucceeded()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (m_mainWindow)
        m_mainWindow->setReactionsSubscriptionAsSucceded();
}

void MainToolbarMenus::processReactionsEvent(QJsonDocument const &eventDocument, bool isPusherEvent)
{
    Q_UNUSED(isPusherEvent)
    // The live channel calls on its own thread; the menu and the windows are
    // read on the GUI thread only, and not at all once the toolbar is gone.
    const QJsonDocument copy = eventDocument;
    // The lambda holds its own copy, because the caller's document may be gone by the time the
    // event loop runs it. With this as the context object, Qt drops the pending call if the
    // toolbar is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, copy] { processReactionsEventOnGuiThread(copy); }, Qt::QueuedConnection);
}

void MainToolbarMenus::processReactionsEventOnGuiThread(const QJsonDocument &eventDocument)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // Checked here and not when the event came in, so an event still queued when the user switches
    // reactions off is dropped too.
    if (toolsMenuValue(TOOLS_MENU_REACTIONS_KEY) != TOOLS_MENU_REACTIONS_VALUE_ON) {
        qCDebug(qxCategory) << "Reactions are turned off. Ignoring pusher event";
        return;
    }

    // Two parallel lists: the count at an index belongs to the key at the same index. For {"clap":
    // 3, "heart": "x"} they become clap, heart and 3, 0.
    QStringList emojiKeys;
    QStringList emojiCounts;
    const QJsonValue counts = eventDocument.object().value(QStringLiteral("emojiCounts"));
    if (counts.isObject()) {
        const QJsonObject countsObject = counts.toObject();
        for (auto it = countsObject.constBegin(); it != countsObject.constEnd(); ++it) {
            emojiKeys << it.key();
            // A value that is not a whole number counts as 0, so its key stays in the list and the
            // two lists keep the same length.
            emojiCounts << QString::number(it.value().toInteger(0));
        }
    } else {
        qCDebug(qxCategory) << "'emojiCounts' key is missing or not a valid JSON object.";
    }
    // Also called with empty lists when the counts are missing or are not an object.
    if (m_mainWindow)
        m_mainWindow->processStudentReactions(emojiKeys, emojiCounts);
}

// ---- Button-window colour

void MainToolbarMenus::updateSvgButtonWindowIfNeeded(QColor color)
{
    // Setting a style sheet makes Qt restyle the widget and its children, so a repeated colour is
    // skipped.
    if (color == m_pollingBackgroundColor)
        return;
    m_pollingBackgroundColor = color;
    qCDebug(qxCategory) << "set background-color to " << color;

    const QString buttonWindowStyle = QStringLiteral("background-color: rgba(%1, %2, %3, %4);")
                                          .arg(color.red())
                                          .arg(color.green())
                                          .arg(color.blue())
                                          .arg(color.alpha());
    if (globalAccessibility) {
        // In the accessibility layout the toolbar itself is coloured too. Alpha 0 would leave it
        // without a background, so it then gets the default theme's polling colour, opaque. For
        // rgba(10, 20, 30, 0) the button window still receives the transparent colour.
        if (color.alpha() != 0) {
            // The object name selector limits the rule to the toolbar; a bare background-color, as
            // used for the button window, would also be inherited by the child widgets.
            setStyleSheet(QStringLiteral("#%1 { background-color: rgba(%2, %3, %4, %5); }")
                              .arg(objectName())
                              .arg(color.red())
                              .arg(color.green())
                              .arg(color.blue())
                              .arg(color.alpha()));
        } else if (m_themeManager) {
            const QColor themeColor = m_themeManager->getTheme(QStringLiteral("default"))
                                          ->getColor(QStringLiteral("toolbar/polling/background"));
            setStyleSheet(QStringLiteral("#%1 { background-color: rgb(%2, %3, %4); }")
                              .arg(objectName())
                              .arg(themeColor.red())
                              .arg(themeColor.green())
                              .arg(themeColor.blue()));
        }
    }
    if (QWidget *buttonWindow = getSvgButtonWindow())
        buttonWindow->setStyleSheet(buttonWindowStyle);
}

// ---- Closing menus

void MainToolbarMenus::hideToolsMenu()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!m_toolsMenu) {
        qCWarning(qxCategory) << "m_toolsMenu is NULL.";
        return;
    }
    // toggleShowState would open a hidden menu, so it is called only for a visible one.
    if (m_toolsMenu->isVisible())
        m_toolsMenu->toggleShowState();
}

void MainToolbarMenus::hidePollSettingsMenu()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!m_settingsMenu) {
        qCWarning(qxCategory) << "m_settingsMenu is NULL.";
        return;
    }
    m_settingsMenu->setShowState(false);
}

void MainToolbarMenus::hideMainMoreMenu()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!m_mainMoreMenu) {
        qCWarning(qxCategory) << "m_mainMoreMenu is NULL.";
        return;
    }
    m_mainMoreMenu->setShowState(false);
}

// Each of the three checks its own menu, so a menu that was never built leads to a warning and the
// others are still closed.
void MainToolbarMenus::hideAllMenus()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    hidePollSettingsMenu();
    hideToolsMenu();
    hideMainMoreMenu();
}

// Runs before the click that took the focus reaches the tools button, which is the case
// keptClosedAfterBlur recognises.
void MainToolbarMenus::handleToolsMenuLostFocus()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (m_toolsMenu && m_toolsMenu->isVisible()) {
        qCDebug(qxCategory) << "Hiding tools dropdown (lost focus)";
        m_toolsMenu->setShowState(false);
    }
}

void MainToolbarMenus::handleToolsMenuShown()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    updateMainToolbarToolsIcon(true);
}

void MainToolbarMenus::handleToolsMenuHidden()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    updateMainToolbarToolsIcon(false);
}

// ---- Hiding around a modal dialog or a capture

void MainToolbarMenus::hideAllWindowsOnDialogOpen()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // The focus has to be saved before hide(), because a hidden widget loses it and there would be
    // nothing left to restore.
    if (globalAccessibility)
        FocusFrameManager::instance()->saveCurrentFocus();
    hide();
    hideWindowsBeforeCapture();
}

// Undoes hideAllWindowsOnDialogOpen. The windows come back first, since a hidden widget cannot
// take the keyboard focus; outside the accessibility mode the work ends there.
void MainToolbarMenus::restoreAllWindowsOnDialogClose()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    show();
    showWindowsAfterCapture();
    if (!globalAccessibility)
        return;
    if (!FocusFrameManager::instance()->restoreSavedFocus()) {
        qCDebug(qxCategory) << "No saved focus restored, setting focus to toolbar";
        activateWindow();
        setFocus(Qt::OtherFocusReason);
    }
    // Left to the next pass of the event loop, so the frame is drawn from the focus as it stands
    // once the show and activation events have been handled.
    QTimer::singleShot(0, this, [this] { updateFocusFrame(); });
}

// Notes in the main window which of the reactions and timer windows are visible, then hides them.
// Meant to be paired with showWindowsAfterCapture: a second call in between would overwrite the
// notes with what it finds then.
void MainToolbarMenus::hideWindowsBeforeCapture()
{
    if (m_mainWindow) {
        const bool reactionsVisible = m_mainWindow->checkIfReactionsVisible();
        // Recorded in both cases, so a false replaces a true left over from an earlier capture.
        m_mainWindow->setReactionsVisibleDuringCapture(reactionsVisible);
        if (reactionsVisible) {
            qCDebug(qxCategory) << "reactions was visible";
            m_mainWindow->hideReactionsWindowDuringCapture();
        }
    }
    if (m_compareWindow && m_compareWindow->isVisible())
        m_compareWindow->hide();
    if (m_mainWindow) {
        const bool timerVisible = m_mainWindow->checkIfTimerVisible();
        m_mainWindow->setTimerVisibleDuringCapture(timerVisible);
        if (timerVisible) {
            qCDebug(qxCategory) << "Timer was visible";
            m_mainWindow->hideTimerWindowDuringCapture();
        }
    }
}

// Brings windows back from the notes taken before hiding, or from the present setting. Reactions
// switched on during the dialog therefore appear although their window was not visible before, and
// the timer likewise follows getTimerUIShowState.
void MainToolbarMenus::showWindowsAfterCapture()
{
    // Needed only as the out argument; the return value alone decides here.
    QString reactionsMeetingId;
    if (m_mainWindow
        && (m_mainWindow->ifReactionsVisibleBeforeCapture() || isToolsMenuReactionSettingOn(reactionsMeetingId)))
        m_mainWindow->showReactionsWindowDuringCapture();
    if (m_compareWindow)
        m_compareWindow->show();
    if (m_mainWindow && (m_mainWindow->ifTimerVisibleBeforeCapture() || m_mainWindow->getTimerUIShowState()))
        m_mainWindow->showTimerWindowDuringCapture();
}

// ---- Compare window

bool MainToolbarMenus::isCompareWindowVisible()
{
    if (!m_compareWindow) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
        qCDebug(qxCategory) << "m_compareWindow is NULL.";
        return false;
    }
    return m_compareWindow->isVisible();
}

// Acts only when the visibility differs from what is asked, so repeated calls do nothing.
void MainToolbarMenus::showCompareWindow(bool show)
{
    if (!m_compareWindow) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
        qCDebug(qxCategory) << "m_compareWindow is NULL.";
        return;
    }
    if (show && !m_compareWindow->isVisible())
        m_compareWindow->show();
    else if (!show && m_compareWindow->isVisible())
        m_compareWindow->hide();
}

// ---- Keyboard navigation

void MainToolbarMenus::moveFocusPastMenuButton(QWidget *button, bool isBacktab)
{
    if (!button || !button->isVisible())
        return;
    // Marks the move as a keyboard one, so the focus frame is shown for it as for a Tab inside the
    // toolbar.
    FocusFrameManager::setLastInteractionKeyboard();
    // The focus goes to the menu's button first, to give the next step a starting point: Tab then
    // lands on the widget after the button, Shift+Tab on the one before it.
    button->setFocus(isBacktab ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    // Deferred so that the button's focus change is finished before the focus moves on.
    // focusNextPrevChild takes true for forward, hence the negation.
    QTimer::singleShot(0, this, [this, isBacktab] { focusNextPrevChild(!isBacktab); });
}

// Leaves the poll settings menu by Tab, in the accessibility mode only. The menu is closed even if
// its button is missing or disabled; the focus is then not moved.
void MainToolbarMenus::handleMenuTabPressed(bool isBacktab)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "isBacktab:" << ToolbarLogScrub::flag(isBacktab);
    if (!globalAccessibility)
        return;
    if (m_settingsMenu && m_settingsMenu->isVisible())
        m_settingsMenu->setShowState(false);
    clsSvgActionButton *menuButton = m_actionButtons.value(ToolbarButtonKeys::pollingMenu(), nullptr);
    if (menuButton && menuButton->isEnabled())
        moveFocusPastMenuButton(menuButton, isBacktab);
}

// The same for the tools menu, but its button comes from getMainToolsButton and is asked through
// isButtonEnabled.
void MainToolbarMenus::handleToolsMenuTabPressed(bool isBacktab)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "isBacktab:" << ToolbarLogScrub::flag(isBacktab);
    if (!globalAccessibility)
        return;
    if (m_toolsMenu && m_toolsMenu->isVisible())
        m_toolsMenu->setShowState(false);
    clsMainToolbarSvgButton *toolsButton = getMainToolsButton();
    if (toolsButton && toolsButton->isButtonEnabled())
        moveFocusPastMenuButton(toolsButton, isBacktab);
}

// Shared by the Escape handlers of the roster and participants windows. Each passes its own
// Q_FUNC_INFO, so the log names the handler that was called and not this helper.
void MainToolbarMenus::focusMainButtonOnEscape(const char *signature)
{
    // Escape in a lower window brings the keyboard back to the toolbar.
    if (!globalAccessibility)
        return;
    qCDebug(qxCategory).noquote() << signature;
    if (m_mainButton)
        m_mainButton->setFocus(Qt::ShortcutFocusReason);
}

void MainToolbarMenus::handleEscapeKeyPressedOnRosterWindow()
{
    focusMainButtonOnEscape(Q_FUNC_INFO);
}

void MainToolbarMenus::handleEscapeKeyPressedOnParticipantsWindow()
{
    focusMainButtonOnEscape(Q_FUNC_INFO);
}

// ---- Focus frame and size

void MainToolbarMenus::hideFocusFrame()
{
    if (m_focusFrame)
        m_focusFrame->hideFrame();
}

// Keeps one size for each state, so resizing the expanded toolbar does not change the size
// remembered for the collapsed one. m_expanded must already describe the state the size belongs
// to.
void MainToolbarMenus::saveNewSize(QSize size)
{
    if (m_expanded)
        m_expandedSize = size;
    else
        m_collapsedSize = size;
}

// ---- The poll settings and more menus

void MainToolbarMenus::handleMenuLostFocus()
{
    if (!m_settingsMenu || !m_settingsMenu->isVisible())
        return;
    qCDebug(qxCategory) << "Hiding menu (lost focus)";
    m_settingsMenu->setShowState(false);
    // The menu was closed without its button being clicked, so the button has to be released here.
    ToolbarActionButtonRegistry(m_actionButtons).setActive({ToolbarButtonKeys::pollingMenu()}, false);
}

void MainToolbarMenus::handleMainMoreMenuLostFocus()
{
    if (!m_mainMoreMenu || !m_mainMoreMenu->isVisible())
        return;
    qCDebug(qxCategory) << "Hiding menu (lost focus)";
    m_mainMoreMenu->setShowState(false);
}

// Shows or hides a menu laid over the button that opens it. A missing button does not stop it: the
// menu is then anchored at the toolbar's corner and no button state is set. shiftForAccessibility
// adds the button window's offset, and only in the accessibility mode.
void MainToolbarMenus::toggleMenuOverActionButton(clsVellCustomSettingsList *menu, const QString &buttonKey,
                                                  bool shiftForAccessibility)
{
    if (!menu)
        return;
    clsSvgActionButton *menuButton = m_actionButtons.value(buttonKey, nullptr);
    if (!menu->isVisible()) {
        // A menu that has just been closed by losing focus stays closed, as in showToolsMenu.
        if (keptClosedAfterBlur(menu, menuButton, "menu"))
            return;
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
        // Placed before the toggle below, so the menu does not appear at its old position first.
        menu->placeOverlapped(anchor);
    }
    const bool shown = menu->toggleShowState();
    if (menuButton)
        menuButton->setActive(shown);
    qCDebug(qxCategory) << "menu showing:" << ToolbarLogScrub::flag(shown);
}

void MainToolbarMenus::showMainMoreMenu()
{
    // Anchored on the poll-running menu button, and not shifted for the
    // accessibility layout, unlike the poll settings menu.
    toggleMenuOverActionButton(m_mainMoreMenu, ToolbarButtonKeys::pollActMenu(), false);
}

// ---- Focus frame

void MainToolbarMenus::initializeFocusFrame()
{
    // Makes repeated calls harmless: the frame is created on first use, without a parent and
    // hidden, and is reused from then on.
    if (m_focusFrame)
        return;
    auto *frame = new clsCustomFocusFrame(nullptr);
    frame->setAnimationEnabled(false);
    frame->hideFrame();
    m_focusFrame = frame;
}

void MainToolbarMenus::hideFocusFrameWhileToolbarHidden()
{
    qCDebug(qxCategory) << "Maintoolbar not visible. Not showing focus area from here.";
    if (m_focusFrame)
        m_focusFrame->hideFrame();
}

// Draws the focus frame around the widget that has the focus, or hides it when the focus did not
// come from the keyboard. Used in the accessibility mode only. While the toolbar is hidden, the
// frame is hidden too.
void MainToolbarMenus::updateFocusFrame()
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
    // The application's focus widget may be hidden at this moment, so visibility and focus are
    // confirmed before a frame is drawn around it.
    if (!widget || !widget->isVisible() || !widget->hasFocus()) {
        m_focusFrame->hideFrame();
        return;
    }
    const Qt::FocusReason reason = FocusFrameManager::getLastFocusReason(widget);
    const QString className = QString::fromLatin1(widget->metaObject()->className());
    qCDebug(qxCategory) << "focusclassName=" << className;

    // Either test is enough: the focus reason calls for a frame, or the widget's class is on the
    // list that gets one anyway.
    bool show = FocusFrameManager::shouldShowFocusFrame(widget, reason) || focusFrameOnKeyboardList(className);
    // Checked last so that it overrides both tests above; the settings list gets no frame even
    // when it was reached by keyboard.
    if (className == QLatin1String("clsVellCustomSettingsList")) {
        qCDebug(qxCategory) << "Do not draw a focus indicator on the settings list view";
        show = false;
    }

    if (show) {
        qCDebug(qxCategory) << "Showing focus frame for widget:" << widget->objectName() << "type:" << className
                            << "reason:" << reason << "wasLastInteractionKeyboard:"
                            << ToolbarLogScrub::flag(FocusFrameManager::wasLastInteractionKeyboard());
        if (QAccessible::isActive()) {
            // The query may give null or another kind of interface; the dynamic_cast yields null
            // for both, and the notification is skipped.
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

// Draws the frame around the given widget without looking at the focus reason or at who has the
// focus. The caller has decided that already, so the exception for the settings list does not
// apply here.
void MainToolbarMenus::updateFocusFrame(QWidget *focusedWidget)
{
    if (!globalAccessibility)
        return;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (!isVisible()) {
        hideFocusFrameWhileToolbarHidden();
        return;
    }
    initializeFocusFrame();
    // Hidden while it changes widgets, so the frame is not seen around the old widget once the new
    // one is set.
    m_focusFrame->hideFrame();
    m_focusFrame->setWidget(focusedWidget);
    m_focusFrame->showFrame();
}
