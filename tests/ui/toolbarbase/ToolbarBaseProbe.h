/*
 * Runs the tools menu, reactions and companion window code of MainToolbarBase in a test without a
 * full toolbar around it. A test sets the public flags and meeting, calls into the base through
 * the thin wrappers and using-declarations, then reads the counters, addedImages or the action
 * button map. Virtual calls from the base land on the overrides here or, where there is none, on
 * the empty ones of ToolbarBaseStubs. The class start and onSetCourseId reach past those empty
 * ones by naming MainToolbarBase.
 */
#pragma once
// A toolbar on MainToolbarBase with what the base asks of its toolbar: a
// theme manager, a button window holding the main tools button, action
// buttons created by addActionButton, feature flags and a meeting id the test
// sets, and counters of the toolbar operations the base calls.

#include <QPointer>
#include <QPushButton>
#include <QRegion>

#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"

#include "ui/toolbarbase/ToolbarBaseStubs.h"

namespace toolbarbasetest {
// The tools menu's rows and values.
inline const QString kTimer = IMainToolbarWindow::TOOLS_MENU_TIMER_KEY;
inline const QString kReactions = IMainToolbarWindow::TOOLS_MENU_REACTIONS_KEY;
inline const QString kOn = IMainToolbarWindow::TOOLS_MENU_REACTIONS_VALUE_ON;
inline const QString kOff = IMainToolbarWindow::TOOLS_MENU_REACTIONS_VALUE_OFF;
inline const QString kShow = IMainToolbarWindow::TOOLS_MENU_TIMER_VALUE_SHOW;
inline const QString kHide = IMainToolbarWindow::TOOLS_MENU_TIMER_VALUE_HIDE;
} // namespace toolbarbasetest

class ToolbarBaseProbe : public ToolbarBaseStubs
{
public:
    static inline const QRect kToolsRect{300, 6, 40, 40};

    explicit ToolbarBaseProbe(MainWindow *mainWindow = nullptr)
        : ToolbarBaseStubs(mainWindow)
    {
        setObjectName(QStringLiteral("toolbarProbe"));
        setGeometry(100, 100, 420, 60);
        m_themeManager = new clsVellThemeManager(this);
        auto *buttonWindow = new clsVellSvgButtonToolbar(this);
        buttonWindow->setGeometry(0, 0, 420, 60);
        m_svgButtonWindow = buttonWindow;
        // The button is built with the same kToolsRect that getToolsButtonRect answers, so the
        // base and the button agree on its place. Starting at x 300 with width 40 it ends at 340,
        // inside the 420 wide button window.
        toolsButton =
            new clsMainToolbarSvgButton(buttonWindow, QStringLiteral(":/enabled.svg"), QStringLiteral(":/disabled.svg"),
                                        kToolsRect, QRegion(kToolsRect), QStringLiteral("Tools"));
    }

    // ---- What the base asks of its toolbar
    QString meetingId() override { return meeting; }
    QRect getToolsButtonRect() override { return kToolsRect; }
    clsMainToolbarSvgButton *getMainToolsButton() override { return toolsButton; }
    void addActionButton(QString group, QString name, QString image, QString, QString, QRect rect, QColor, QColor,
                         QString) override
    {
        auto *button = new clsSvgActionButton(this, image);
        button->setRect(rect);
        if (!image.isEmpty())
            button->setActiveSource(image);
        // The map holds one button per key, such as "a.b" for group a and name b. An earlier
        // button under the key is deleted before insert overwrites its pointer, or it would linger
        // with no map entry leading to it. For a new key the lookup gives null, and deleting null
        // does nothing.
        delete m_actionButtons.value(group + QLatin1Char('.') + name, nullptr);
        m_actionButtons.insert(group + QLatin1Char('.') + name, button);
        // Images are appended and not removed when a button is replaced, so the list also shows
        // repeated additions in call order.
        addedImages << image;
    }
    bool featureFlagSupportForMainTools() override { return toolsSupported; }
    bool isTimerFeatureFlagOn() override { return timerFlag; }
    bool isReactionFeatureFlagOn() override { return reactionsFlag; }
    void setupMainToolbarButtons() override { ++setupMainButtonsCalls; }
    void updateFocusFrame() override { ++focusFrameUpdates; }
    void updateFocusFrame(QWidget *) override { ++focusFrameUpdates; }
    void showAndRaise() override
    {
        ++showAndRaiseCalls;
        show();
    }

    // The class start as the main window runs it, through the base's own
    // take-over of the course (which resets the menus for it).
    void startClass(const QString &courseId, clsVellClassInfo *classInfo)
    {
        // The qualified name skips virtual dispatch; a plain handleStartClass call would end in
        // the empty override of ToolbarBaseStubs.
        MainToolbarBase::handleStartClass(courseId, classInfo);
    }
    // Replaces the stub that answers 0, so a virtual call made during the class start gets the
    // base's real course change.
    int onSetCourseId(QString courseId) override { return MainToolbarBase::onSetCourseId(courseId); }

    // ---- Test access to the base's state
    clsSvgActionButton *actionButton(const QString &key) const { return m_actionButtons.value(key, nullptr); }
    clsVellCustomSettingsList *toolsMenu() const { return m_toolsMenu; }
    QString rowValue(const QString &key) const { return toolsMenuValue(key); }
    void changeRow(const QString &key, const QString &value) { handleMainToolsSettingChanged(key, value); }
    void reactionsSwitchCompleted(bool turningOn, bool success)
    {
        handleReactionsStateSwitchRequestComplete(turningOn, success);
    }
    void reactionsStatusForResume(bool active) { handleReactionsStatusReceivedForResume(active); }
    void escapeOnRoster() { handleEscapeKeyPressedOnRosterWindow(); }
    void escapeOnParticipants() { handleEscapeKeyPressedOnParticipantsWindow(); }

    using MainToolbarBase::m_classInfo;
    using MainToolbarBase::m_collapsedSize;
    using MainToolbarBase::m_compareWindow;
    using MainToolbarBase::m_expanded;
    using MainToolbarBase::m_expandedSize;
    using MainToolbarBase::m_mainButton;
    using MainToolbarBase::m_mainMoreMenu;
    using MainToolbarBase::m_pollingBackgroundColor;
    using MainToolbarBase::m_reactions;
    using MainToolbarBase::m_resumedMeetingId;
    using MainToolbarBase::m_settingsMenu;
    using MainToolbarBase::m_themeManager;

    clsMainToolbarSvgButton *toolsButton = nullptr;
    QString meeting = QStringLiteral("7d5c2a40-3333-4abc-8def-00000000c003");
    bool toolsSupported = true;
    bool timerFlag = true;
    bool reactionsFlag = true;
    int setupMainButtonsCalls = 0;
    int focusFrameUpdates = 0;
    int showAndRaiseCalls = 0;
    QStringList addedImages;
};
