#pragma once

#include <QColor>
#include <QJsonDocument>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstddef>
#include <iterator>
#include <memory>

#include "ui/toolbar/ToolbarDisplayModes.h"
#include "util/IMainToolbarWindow.h"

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
    // BaseButtons: end
private:
    // BaseLayout: members of this group
public:
    void reInitializeUIs() override;
    void handleShowResultsWindow(bool showResults, int enableResults, bool isQuizzing) override;
    void handleUpdateButtonImageFeatureFlagChanged(bool flagValue) override;
    void handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(bool flagValue) override;
    void handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(bool flagValue) override;
    void handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange() override;
    void handleQuestionTypeComboSelectionChanged(QString questionTypeKey) override;
    void reInitializeCustomCombos() override;
    void applyToActionButtons(QString prefix, QChar operation) override;
    void setupUIElementsForToolbar() override;
    void setupUIElementsForToolbarWithNewImage() override;
    void updateUIElementsForToolbarOnImageChange() override;
    void updateUIElementsForToolbarOnGroupsFlagChange() override;
    void updateUIElementsForToolbarOnScreenCaptureFlagChange() override;
    void addAttendanceLocationButton() override;
    void deleteAttendanceLocationButton() override;
    void setCountdownMode(bool countdown, int seconds) override;
    void setCountdownModeForQuizzing(bool countdown, int seconds) override;
    void hideMainFourRightButtons() override;
    void showMainFourRightButtons() override;
    void enterToolbarDisplayMode(IMainToolbarWindow::MODE_t mode, bool force) override;

protected:
    // What the two toolbars' layouts differ in, besides the hooks below.
    struct LayoutConfig
    {
        // The display modes' widths, texts and the lower windows each closes.
        ToolbarDisplayModeConfig displayModes;
        // The poll settings menu offers anonymous polls.
        bool anonymousPollSetting = true;
        // Leaving the main view also closes the tools menu.
        bool hideToolsMenuOnLeavingMain = true;
        // Quizzes and Bluetooth attendance have sonar animations of their own.
        bool quizAndBluetoothAnimators = true;
        // The main button whose images an image refresh leaves alone (-1: none).
        int imageRefreshKeepsButton = -1;
        // The timer and reactions flags are the event courses' ones.
        bool eventFeatureFlags = false;
        // A quiz's timer counts up whatever countdown it is asked for.
        bool quizTimerCountsUp = false;
        // In the accessibility layout the open poll results set the toolbar's
        // minimum width (question list shown or not).
        bool accessibleResultsMinimumWidth = false;
        // A combo rebuilt for the accessibility mode joins the button window.
        bool reinitialisedComboInButtonWindow = true;
    };

    // ---- Hooks each toolbar gives the shared layout (a bare base has no
    // main buttons, tab order or target controls)
    virtual LayoutConfig layoutConfig() const { return LayoutConfig(); }
    // The main buttons in index order; null where one is not built.
    virtual QList<clsMainToolbarSvgButton *> layoutMainButtons() const { return {}; }
    // Theme image key of a main button's enabled or disabled image.
    virtual QString layoutMainButtonImage(int, bool) const { return QString(); }
    virtual void layoutMainButtonAccessibility(clsSvgActionButton *) {}
    virtual void layoutTabOrder() {}
    // The target-grading label and buttons, shown with the TARGET group.
    virtual QList<QWidget *> layoutTargetWidgets() { return {}; }
    // A mode's own work once the shared part of entering it is done.
    virtual void layoutModeEntered(IMainToolbarWindow::MODE_t) {}
    virtual bool layoutHasBluetoothButton() { return false; }
    virtual void layoutQuestionTypeChosen(const QString &) {}
    // The screen reader's state text of a poll results button.
    virtual void layoutResultsAccessibilityState(const QString &, const QString &) {}
    // The quiz results windows whose bar charts take the keyboard.
    virtual void layoutQuizResultsFocusPolicy();

    // A toolbar's main-button array as the list the hooks hand over.
    template <std::size_t N>
    static QList<clsMainToolbarSvgButton *> layoutButtonList(clsMainToolbarSvgButton *const (&buttons)[N])
    {
        return QList<clsMainToolbarSvgButton *>(std::begin(buttons), std::end(buttons));
    }

    // The display-mode mechanics and the group registry, created on first use.
    struct LayoutParts;
    LayoutParts &layoutParts();
    // The action groups of the display modes.
    ToolbarActionButtonRegistry &layoutGroups();
    // Hands each activity group its widgets besides the buttons.
    void registerLayoutGroupWidgets();
    void buildActivityAnimations();
    void buildActivityLabels();
    void buildPollSettingsMenu();
    // Group questions take neither confidence nor anonymity; other types get
    // back what the instructor had chosen.
    void applyQuestionTypeToPollSettings(const QString &questionTypeKey);
    void buildMainMoreMenu();
    // The "POLLACT.menu" rectangle in screen coordinates, where both menus
    // are first placed.
    QRect pollMenuAnchor();
    QString layoutThemeResource(const QString &key) const;
    // True when this call built the UI (the first of the flag handlers).
    bool buildLayoutOnce();
    void buildLayoutMainButton();
    void addLayoutActionGroup(const QString &group);
    // In the accessibility mode the combo is a child of the button window
    // when inButtonWindow is set, else always of the toolbar.
    void createQuestionTypeCombo(bool inButtonWindow = true);
    void setLayoutTrailingButtonFields();
    void addLayoutRequirementButton(const QString &name, const QString &image, const QString &onImage,
                                    const QString &offImage, int width, bool suspended, const QString &onTooltip,
                                    const QString &offTooltip);
    void enterLayoutModeExtras(IMainToolbarWindow::MODE_t mode);
    void setLayoutMainButtonEnabled(int index, bool enabled);
    void setLayoutCountdownMode(IMainToolbarWindow::MODE_t runningMode, clsVellCountdownWidget *countdown,
                                bool countdownMode, int seconds, bool start);
    // What the lower windows' sizes depend on, read now.
    ToolbarLowerWindowState layoutLowerWindowState();
    void rememberLayoutLowerWindowSize(QWidget *window, QSize &remembered);
    void applyLayoutClosedSize(QSize size);

    std::shared_ptr<LayoutParts> m_layoutParts;
    // The main buttons' row width (without the round main button).
    int m_mainToolsWidth = 262;
    // The action rows' width left of the results and menu buttons.
    int m_pollingToolsWidth = 330;
    int m_actionRowTop = 6;
    // Where the attendance requirement buttons sit.
    int m_actionButtonTop = 6;
    int m_actionButtonWidth = 48;
    int m_actionButtonHeight = 48;
    bool m_rosterButtonEnabled = true;
    QLabel *m_attendeesCountLabel = nullptr;
    QLabel *m_absentCountLabel = nullptr;
    QLabel *m_respondentCountLabel = nullptr;
    QLabel *m_submittedCountLabel = nullptr;
    QLabel *m_pollGroupsIconLabel = nullptr;
    QLabel *m_responsesGroupsIconLabel = nullptr;
    clsVellCountdownWidget *m_quizCountdownWidget = nullptr;
    QList<QLabel *> m_pollingActiveLabels;
    QList<QLabel *> m_groupsQuestionLabels;
    QList<QLabel *> m_attendanceLabels;
    QList<QLabel *> m_quizzingLabels;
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
