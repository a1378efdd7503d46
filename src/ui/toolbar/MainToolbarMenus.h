#pragma once

#include <QColor>
#include <QJsonDocument>
#include <QList>
#include <QSize>
#include <QString>

#include "ui/toolbar/MainToolbarMotion.h"
#include "util/clsSharedSnapshot.h"

class clsSvgActionButton;
class clsVellCustomSettingsList;
class QWidget;

// The toolbars' menus and what goes with them (MainToolbarMenus.cpp): the
// tools menu with its Timer and Reactions rows, reactions switched in the
// cloud with a retry dialog; the settings menus' keys, their opening over
// their buttons, closing and keyboard navigation; the focus frame; the
// companion windows hidden around a dialog or a capture; the size kept per
// expansion state. MainToolbarEventQueues, then MainToolbarBase, build on it.
//
// GUI thread only, except processReactionsEvent, which the live channel calls
// on its own thread and which hands its work to the GUI thread, and
// isToolsMenuReactionSettingOn.
class MainToolbarMenus : public MainToolbarMotion
{
    Q_OBJECT

public:
    // Width of the tools menu, in pixels.
    static constexpr int TOOLS_MENU_WIDTH = 210;
    // A click on the tools button this soon after the menu was shown or
    // hidden is the click that took the focus away from it: it stays closed.
    static constexpr qint64 TOOLS_MENU_REOPEN_GUARD_MS = 250;
    // The poll settings menu's and the more menu's row keys, values and
    // names, which both toolbars share.
    static const QString SETTINGS_MENU_KEY_ANONYMOUS;
    static const QString SETTINGS_MENU_VALUE_ON;
    static const QString SETTINGS_MENU_VALUE_OFF;
    static const QString SETTINGS_MENU_KEY_COUNTDOWN;
    static const QString SETTINGS_MENU_KEY_CAPTURE_SCREEN;
    static const QString SETTINGS_MENU_KEY_MANAGE_SCREEN_CAPTURES;
    static const QString SETTINGS_MENU_KEY_SELECT_SCREEN;
    static const QString SETTINGS_MENU_KEY_CONFIDENCE;
    static const QString SETTINGS_MENU_NAME_CAPTURE_SCREEN;
    static const QString SETTINGS_MENU_NAME_MANAGE_SCREEN_CAPTURES;
    static const QString SETTINGS_MENU_NAME_SELECT_SCREEN;

    MainToolbarMenus(ActionList *actionList, Controller *controller, IScreenshot *screenshot, IDesignStyle *designStyle,
                     MainWindow *mainWindow, QWidget *parent);
    ~MainToolbarMenus() override;

    // Called by the toolbars' painting with the colour behind the buttons;
    // restyles the button window only when the colour changed.
    void updateSvgButtonWindowIfNeeded(QColor color);

    // ---- Live reactions (any thread)
    void processReactionsEvent(QJsonDocument const &eventDocument, bool isPusherEvent) override;

    // ---- Tools menu rows
    // Any thread: off the GUI thread it answers from what the GUI thread
    // last published of the Reactions row and the resumed meeting id.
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
    void showMainMoreMenu() override;
    void initializeFocusFrame() override;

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

public slots:
    void handleMenuLostFocus() override;
    void handleMainMoreMenuLostFocus() override;
    void updateFocusFrame() override;
    void updateFocusFrame(QWidget *focusedWidget) override;

protected:
    // The tools menu's guard, for the settings menus over their buttons.
    static constexpr qint64 MENU_REOPEN_GUARD_MS = TOOLS_MENU_REOPEN_GUARD_MS;
    // Opens or closes a settings menu over its action button. A closed menu
    // is not reopened by the very click that made it lose focus.
    void toggleMenuOverActionButton(clsVellCustomSettingsList *menu, const QString &buttonKey,
                                    bool shiftForAccessibility);
    // A list widget that gets the focus frame after a keyboard move although
    // the focus reason alone would not show it; none by default.
    virtual bool focusFrameOnKeyboardList(const QString &) const { return false; }
    void hideFocusFrameWhileToolbarHidden();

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
    // True when the click on a menu's button comes this soon after the menu
    // hid itself: it is the click that took the focus away, so the menu stays
    // closed and its button shows it closed.
    bool keptClosedAfterBlur(clsVellCustomSettingsList *menu, clsSvgActionButton *button, const char *menuName);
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

    // What isToolsMenuReactionSettingOn answers from: read from the menu on
    // the GUI thread, which publishes it for the other threads whenever the
    // menu, its Reactions row or m_resumedMeetingId changes.
    struct ReactionSetting
    {
        bool menuPresent = false;
        bool on = false;
        QString resumedMeetingId;
        bool operator==(const ReactionSetting &other) const
        {
            return menuPresent == other.menuPresent && on == other.on && resumedMeetingId == other.resumedMeetingId;
        }
    };
    ReactionSetting currentReactionSetting() const;
    clsSharedSnapshot<ReactionSetting> m_reactionSetting;

protected:
    // The class start publishes it when it sets m_resumedMeetingId.
    void publishReactionSetting();
};
