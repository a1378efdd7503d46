#pragma once

#include <QColor>
#include <QJsonDocument>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include "util/IMainToolbarWindow.h"

class PreAuthoredQuizSelection;

// What the class toolbar and the event toolbar share as widgets: the tools
// menu with its Timer and Reactions rows, switching reactions in the cloud
// with a retry dialog when the switch fails, the popup menus' closing and
// keyboard navigation, hiding and bringing back the companion windows (timer,
// reactions, compare) around a modal dialog or a screen capture, and the
// size remembered per expansion state. Each toolbar derives from it and
// implements the rest of IMainToolbarWindow; the rest of the system keeps
// holding the interface.
//
// GUI thread only, except processReactionsEvent, which the live channel calls
// on its own thread and which hands its work to the GUI thread.
class MainToolbarBase : public IMainToolbarWindow
{
    Q_OBJECT

public:
    // Width of the tools menu, in pixels.
    static constexpr int TOOLS_MENU_WIDTH = 210;
    // A click on the tools button this soon after the menu was shown or
    // hidden is the click that took the focus away from it: it stays closed.
    static constexpr qint64 TOOLS_MENU_REOPEN_GUARD_MS = 250;

    MainToolbarBase(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                    IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent);
    ~MainToolbarBase() override;

    // Called by the toolbars' painting with the colour behind the buttons;
    // restyles the button window only when the colour changed.
    void updateSvgButtonWindowIfNeeded(QColor color);

    // ---- Live reactions (any thread)
    void processReactionsEvent(QJsonDocument const &eventDocument, bool isPusherEvent) override;

    // ---- Tools menu rows
    bool isToolsMenuReactionSettingOn(QString &meetingIdOut) override;
    void changeToolsMenuReactionSettingToOff() override;
    void changeToolsMenuReactionSettingToOn() override;
    void changeToolsMenuTimerSettingToHide() override;
    void changeToolsMenuTimerSettingToShow() override;

    // ---- Menus, compare window and window hiding
    void hideToolsMenu() override;
    void hidePollSettingsMenu() override;
    void hideMainMoreMenu() override;
    bool isCompareWindowVisible() override;
    void showCompareWindow(bool show) override;
    void hideAllWindowsOnDialogOpen() override;
    void restoreAllWindowsOnDialogClose() override;

    void handleMenuTabPressed(bool isBacktab) override;
    void handleToolsMenuLostFocus() override;
    void handleToolsMenuTabPressed(bool isBacktab) override;
    void handleToolsMenuShown() override;
    void handleToolsMenuHidden() override;
    void handleCancelReactionsStateSwitch() override;
    void handleRetryReactionsStateSwitch() override;
    void hideFocusFrame() override;

    // ---- Building and resetting the tools menu
    void addMainToolbarToolsActionButton() override;
    void addToolsMenuOnMainToolbar() override;
    void reInitializeToolsMenuOnMainToolbar() override;
    void resetToolsMenuSettings() override;
    void updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange() override;
    void showToolsMenu() override;
    void updateMainToolbarToolsIcon(bool menuShown) override;
    void hideAllMenus() override;
    void constructReactions() override;
    void disableReceivingReacions() override;
    void enableReceivingReacions() override;
    void hideWindowsBeforeCapture() override;
    void showWindowsAfterCapture() override;
    void saveNewSize(QSize size) override;

protected:
    void handleMainToolsSettingChanged(QString settingKey, QString settingValue) override;
    void handleReactionsStateSwitchRequestComplete(bool turningOn, bool success) override;
    void handleReactionsStatusReceivedForResume(bool isReactionsActive) override;
    void handleReactionsConfigRequestComplete(QList<QList<QString>> reactionsConfigData) override;
    void handleReactionsSubscriptionSucceeded() override;
    void handleEscapeKeyPressedOnRosterWindow() override;
    void handleEscapeKeyPressedOnParticipantsWindow() override;

    // The tools menu's row value; empty without the menu or the row.
    QString toolsMenuValue(const QString &key) const;

private:
    // The current theme's resource path for an image key.
    QString themeResource(const QString &key) const;
    // Builds, places and connects a fresh tools menu (hidden).
    void buildToolsMenu();
    // Selects a value on a row unless the row already shows it.
    void selectToolsMenuValueIfChanged(const QString &key, const QString &value);
    // Selects a Reactions value made by the program: no request follows.
    void selectReactionsValueQuietly(const QString &value);
    // Sends the switch the row asks for; a switch the client declines leaves
    // the row usable and showing what the client holds to.
    void requestReactionsSwitch(const QString &settingValue);
    // Tab or Backtab out of a closed menu onto its button, then one further
    // along the toolbar's tab chain.
    void moveFocusPastMenuButton(QWidget *button, bool isBacktab);
    // The reactions error dialog of a Cancel or Retry: shows the toolbar,
    // lets the dialog go and reads the Reactions row; false when the switch
    // cannot go on (already logged).
    bool takeReactionsErrorAnswer(QString &rowValue, bool raiseWhenRowMissing);
    void processReactionsEventOnGuiThread(const QJsonDocument &eventDocument);
    void focusMainButtonOnEscape(const char *signature);

    // What both toolbars share, moved here from the class toolbar so that the
    // event toolbar runs the same code with its own constants; grouped by the
    // toolbars' areas (MainToolbarBase<Area>.cpp).
private:
    // BaseShell: members of this group
    // BaseShell: end
private:
    // BaseMotion: members of this group
    // BaseMotion: end
private:
    // BaseButtons: members of this group
public slots:
    void handleMenuLostFocus() override;
    void handleMainMoreMenuLostFocus() override;
    void updateFocusFrame() override;
    void updateFocusFrame(QWidget *focusedWidget) override;
protected slots:
    void handleMainDuruvButtonClick(bool bClickedByUser, bool isCloseEvent) override;
    void handleMenuSettingChanged(QString settingKey, QString settingValue) override;
    void handleMainMoreMenuSettingChanged(QString settingKey, QString settingValue) override;
public:
    void showMainMoreMenu() override;
    void initializeFocusFrame() override;
    // Strong focus on the main buttons while expanded, none while collapsed.
    void setFocusPolicyOnMainToolbarButtons();
    void removeFocusPolicyOnMainToolbarButton();

public:
    // One row of a text table: a key (or a group and a name) and its text.
    struct ButtonsTextRow
    {
        const char *section;
        const char *name;
        const char *text;
    };
    struct ButtonsTextTable
    {
        const ButtonsTextRow *rows;
        int count;
    };
    // The texts screen readers get for the main buttons of a toolbar.
    struct ButtonsMainAccessibilityTexts
    {
        ButtonsTextTable rows;           // key, accessible name, description
        const char *defaultDescription; // %1: the key
        const char *logPrefix;
    };

protected:
    // Each toolbar's own text tables and main buttons; none by default.
    virtual ButtonsTextTable accessibleNameTable() const { return {nullptr, 0}; }
    virtual ButtonsMainAccessibilityTexts mainButtonAccessibilityTexts() const
    {
        return {{nullptr, 0}, "%1", "Accessibility setup for main button:"};
    }
    // The main buttons by index; unused slots are null or placeholders.
    virtual QList<clsMainToolbarSvgButton *> mainToolbarButtons() const { return {}; }
    virtual void updateQuestionTypeComboAccessibility(const QString &) {}
    // The seconds a count-up continues from when the menu switches a
    // countdown off.
    virtual int countUpStartSeconds(const clsVellCountdownWidget *) const { return 0; }
    // A list widget that gets the focus frame after a keyboard move although
    // the focus reason alone would not show it; none by default.
    virtual bool focusFrameOnKeyboardList(const QString &) const { return false; }

    static QString lookupAccessibleName(ButtonsTextTable table, const QString &section, const QString &name);
    static QString getQuestionTypeDisplayName(const QString &key);
    void setupButtonAccessibility(clsSvgActionButton *button, const QString &section, const QString &name,
                                  const QString &third = QString());
    void setupMainToolbarButtonAccessibility(QWidget *button, const QString &key, const QString &tooltip);
    void updateButtonAccessibilityState(const QString &key, const QString &state);
    void setupPollingTabOrder();
    // Main button -> first focusable main button -> the rest, skipping
    // buttons with an empty size hint; then the polling group.
    void setupTabOrder();

    // Opens or closes a settings menu over its action button. A closed menu
    // is not reopened by the very click that made it lose focus.
    void toggleMenuOverActionButton(clsVellCustomSettingsList *menu, const QString &buttonKey,
                                    bool shiftForAccessibility);
    void hideFocusFrameWhileToolbarHidden();

    // The main-button row: one themed, wired and accessible button at
    // rect; a parentless placeholder that goes with the toolbar; the old
    // row's buttons hidden and deleted later.
    clsMainToolbarSvgButton *createMainToolbarButton(const QRect &rect, const QString &enabledImageKey,
                                                     const QString &disabledImageKey, const QString &key,
                                                     const QString &tooltip);
    clsMainToolbarSvgButton *createMainToolbarButtonPlaceholder();
    static void discardMainToolbarButton(clsMainToolbarSvgButton *&button);
    // Hovering the exit button paints no highlight and keeps its image.
    static void clearRollover(clsMainToolbarSvgButton *button);
    // With accessibility on, the toolbar's layout stacks the buttons and the
    // lower windows.
    void addLowerWindowsToAccessibleLayout();

    // A click on a menu button this soon after its menu hid itself is the
    // click that took the focus away: the menu stays closed.
    static constexpr qint64 MENU_REOPEN_GUARD_MS = 250;
    // A countdown the poll settings menu switches to counts down from this.
    static constexpr int MENU_COUNTDOWN_SECONDS = 60;

    // The cloud confirmed the running poll question started.
    bool m_pollQuestionStarted = false;
    // The poll settings menu's countdown row reads "DOWN".
    bool m_menuCountdownDown = false;
    clsVellCountdownWidget *m_quizCountdownWidget = nullptr;
    PreAuthoredQuizSelection *m_preAuthoredQuizSelection = nullptr;
private:
    // BaseButtons: end
private:
    // BaseLayout: members of this group
    // BaseLayout: end
private:
    // BaseClassStart: members of this group
    // BaseClassStart: end
private:
    // BasePolling: members of this group
    // BasePolling: end
private:
    // BaseQuizzing: members of this group
    // BaseQuizzing: end
private:
    // BaseLiveEvents: members of this group
    // BaseLiveEvents: end
private:
    // BaseResume: members of this group
    // BaseResume: end
};
