#pragma once

#include <QColor>
#include <QJsonDocument>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>

#include <atomic>
#include <memory>

#include "api/clsQuestionTypes.h"
#include "ui/toolbar/ToolbarCaptureSequence.h"
#include "ui/toolbar/ToolbarWindowShape.h"
#include "util/IMainToolbarWindow.h"

class ScreenCaptureIndicator;
class ScreenFlash;
class ToolbarCaptureIndicator;
class ToolbarCaptureSource;
class clsMainToolbarSvgButton;
class clsQuizResultsWindow;
class clsQuizV2ResultsWindow;
class clsQuizWithPreAuthoredResultsWindow;
class clsVellSizeGripper;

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
public:
    static constexpr int RESULTS_WINDOW_LEFT_OFFSET = 16;
    static constexpr int RESULTS_WINDOW_MIN_HEIGHT = 341;
    static constexpr int RESULTS_WINDOW_DEFAULT_HEIGHT = 375;
    static constexpr int RESULTS_WINDOW_MIN_HEIGHT_ACCORDION_EXPANSION_WITH_ONE_BAR = 441;
    static constexpr int RESULTS_WINDOW_MIN_HEIGHT_ACCORDION_EXPANSION_WITH_TWO_BAR = 521;
    static constexpr int RESULTS_WINDOW_MIN_WIDTH = 470;
    static constexpr int RESULTS_WINDOW_MIN_WIDTH_QLIST = 650;
    static constexpr int RESULTS_WINDOW_DEFAULT_WIDTH = 472;
    static constexpr int APP_SCREENSHOT_MIN_WIDTH = 750;
    static constexpr int SIZE_TARGET_LABEL_HEIGHT = 48;
    static constexpr int SIZE_TARGET_LABEL_WIDTH = 300;
    static constexpr int SIZE_TARGET_CANCEL_HEIGHT = 27;
    static constexpr int SIZE_TARGET_CANCEL_WIDTH = 46;
    static constexpr int SIZE_TARGET_SAVE_HEIGHT = 27;
    static constexpr int SIZE_TARGET_SAVE_WIDTH = 46;
    static const QString TEXT_TARGET_SAVE;
    static const QString TEXT_TARGET_CANCEL;
    static const QString STYLE_TARGET_LABEL;
    static const QString STYLE_TARGET_SAVE;
    static const QString STYLE_TARGET_CANCEL;
    static const QString SETTINGS_MENU_KEY_ANONYMOUS;
    static const QString SETTINGS_MENU_VALUE_ON;
    static const QString SETTINGS_MENU_VALUE_OFF;

    QSize sizeHint() const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void init() override;
    void initQuizResultWindow() override;
    void cleanUpQuizResultWindow() override;
    void cleanUp() override;
    void cleanUpGroups() override;
    void cleanUpEventsQr() override;
    int getDisplayScalingFactorAndUpdateFontSize(int &, int &, int &, int &, int &, int &, int &, int &, int &, int &,
                                                 int &, int &, int &) override;
    void updateDisplayScalingFactorAndFontSize() override;
    clsUPixmap dequeuePixmap() override;
    void onSetUserId(QString pVarUserId) override;
    void handleTriggerScreenCaptureWarning() override;
    void modifyActionButton(QString, QString, clsVellTheme *, QString, QString, QString) override;
    void applyTheme(clsVellTheme *) override;
    void drawDivider(QPainter &, int, int) override;
    QString captureCurrentScreen(bool) override;
    int dumpCapturedScreens() override;
    void resetQuestionData() override;
    void resetQuizQuestionDataOnly() override;
    void setPreAuthoredQuizActivityId(QString) override;
    void showScreenShotIndicatorDlg(QPixmap const &) override;
    void showScreenShotSelectionDlg() override;
    bool multipleOptionsAvailableForScreenShot() override;
    bool isSelectedAppWindowClosed() override;
    void resetScreenShotSelections() override;
    void scaleScreenShotToMinimumWidth(QPixmap &) override;

protected:
    // The toolbars handle their events themselves; this serves only while
    // the base is torn down and its by-value target controls leave.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void handleThemeChange(clsVellTheme *newTheme) override;
    void handlePreScreenCapture(bool isQuizzing = false) override;
    void handleScreenCaptureAgain() override;
    void handleScreenCapture(bool isQuizzing = false) override;
    void handlePostScreenCapture(bool isQuizzing = false) override;
    void handleGripperMouseDown(SizeGripperTypes::_GripperType whichGripper) override;
    void handleGripperMouseMove(SizeGripperTypes::_GripperType whichGripper, QPoint mousePosition) override;
    void handleGripperMouseUp(SizeGripperTypes::_GripperType whichGripper, QPoint mousePosition) override;
    void handleContinueShowScreenShotIndicatorDlg() override;

    // What differs between the toolbars' shells, set by each constructor.
    struct ShellOptions
    {
        // The toolbar's shape: handle, strip, outline and dividers.
        ToolbarWindowShape::Config shape;
        // Font size 8 of the display-scaling table.
        int displayScalingSize8 = 0;
        // The roster window's first size.
        QSize rosterDefaultSize;
        // With accessibility on, the results window's grippers are disabled
        // and gripper drags do nothing.
        bool grippersOffInAccessibility = false;
        // With accessibility on, the quiz results window joins the layout.
        bool quizResultsInAccessibleLayout = false;
    };
    void setShellOptions(const ShellOptions &options);

    // The constructors' shared steps.
    void setUpWindowFrame();
    void setUpTargetControls();
    void colourAccessibleWindow();
    void connectControllerAndApplication();
    void createCaptureObjects();
    // The destructors' shared steps: what the shell created.
    void releaseCaptureObjects();

    // The toolbar's own part of the shell.
    // The main buttons the theme re-images, in order; the last one is the
    // exit button, which has no rollover image.
    struct ThemedMainButton
    {
        clsMainToolbarSvgButton *button = nullptr;
        QString enabledKey;
        QString disabledKey;
    };
    virtual QList<ThemedMainButton> themedMainButtons() { return {}; }
    virtual ToolbarWindowShape::AttendanceStrip attendanceStrip() { return {}; }
    // Closing while shown for a class asks first; runClosePrompt false:
    // the window stays.
    virtual bool closeNeedsPrompt() { return false; }
    virtual bool runClosePrompt() { return true; }
    // Extra wiring of the results window, and what follows init.
    virtual void connectResultsWindowExtras(clsResultsWindow *) {}
    virtual void finishInit() {}

    // The shape of the window for the size: mask (outside accessibility
    // mode), outline, lower window, trailing buttons and target controls.
    void applyWindowShape(QSize size, bool accessibleResize);
    ToolbarWindowShape::State windowShapeState();
    ToolbarWindowShape::Widgets windowShapeWidgets();
    // What the capture records for the question being started: the settings
    // the begin-polling and begin-quizzing handlers stored just before it.
    CaptureQuestionSettings currentQuestionSettings() const;

    ToolbarWindowShape m_windowShape{ToolbarWindowShape::Config{}};
    int m_displayScalingSize8 = 0;
    QSize m_rosterDefaultSize;
    bool m_grippersOffInAccessibility = false;
    bool m_quizResultsInAccessibleLayout = false;
    int m_mainToolsWidth = 262;
    int m_pollingToolsWidth = 330;
    QLabel m_targetLabel{this};
    QPushButton m_targetCancelButton{this};
    QPushButton m_targetSaveButton{this};
    clsQuizWithPreAuthoredResultsWindow *m_quizWithPreAuthoredResultsWindow = nullptr;
    clsQuizV2ResultsWindow *m_quizV2ResultsWindow = nullptr;
    clsQuizResultsWindow *m_plainQuizResultsWindow = nullptr;
    // Gripper resizing: drag events since the press, the point of the last
    // resize and the screen's available area taken at the press.
    int m_gripperMoveCount = 0;
    QPoint m_gripperLastPoint;
    QRect m_gripperScreenArea;
    ScreenCaptureIndicator *m_screenCaptureIndicatorWindow = nullptr;
    ScreenFlash *m_screenFlashWindow = nullptr;
    std::unique_ptr<ToolbarCaptureSource> m_captureSource;
    ToolbarCaptureSequence *m_captureSequence = nullptr;
    ToolbarCaptureIndicator *m_captureIndicator = nullptr;
    // What the next poll question takes over.
    int m_quizQuestionIndex = 0;
    QString m_nextQuestionName;
    int m_pollQuestionType = clsQuestionTypes::POLL_QUESTION_MC;
    bool m_pollAnonymous = false;
    std::atomic<bool> m_pollConfidence{false}; // read by the vote thread
    bool m_enableShortAnswerCaseSensitivity = false;

private:
    class ShellCaptureHost;
    void connectGrippers(const QList<clsVellSizeGripper *> &grippers, bool wire);
    void wireQuizResultWindow(bool wire);
    // The capture choice lives in the interface's members (course settings
    // and the start-poll button read them) and in the capture source.
    void pushCaptureChoice();
    void pullCaptureChoice();
    ShellCaptureHost *m_captureHost = nullptr; // releaseCaptureObjects deletes it
    // BaseShell: end
private:
    // BaseMotion: members of this group
    // BaseMotion: end
private:
    // BaseButtons: members of this group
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
