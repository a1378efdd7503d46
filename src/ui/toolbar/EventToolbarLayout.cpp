#include "ui/toolbar/EventToolbar.h"

#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/toolbar/ToolbarDisplayModes.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"

namespace {

constexpr int kEventLayoutPollingButton = 1;
constexpr int kEventLayoutToolsButton = 2;

} // namespace

// ---- What the shared layout asks of the event toolbar

MainToolbarBase::LayoutConfig EventToolbar::layoutConfig() const
{
    LayoutConfig c;
    c.displayModes = ToolbarDisplayModeConfig::eventToolbar();
    // Event polls are never anonymous.
    c.anonymousPollSetting = false;
    c.hideToolsMenuOnLeavingMain = false;
    c.quizAndBluetoothAnimators = false;
    // The tools button keeps the images the main-button row gave it.
    c.imageRefreshKeepsButton = kEventLayoutToolsButton;
    c.eventFeatureFlags = true;
    c.quizTimerCountsUp = true;
    c.accessibleResultsMinimumWidth = true;
    c.reinitialisedComboInButtonWindow = false;
    return c;
}

QString EventToolbar::layoutMainButtonImage(int index, bool enabled) const
{
    if (index < 0 || index >= MAIN_BUTTON_COUNT)
        return QString();
    return enabled ? SVG_RESOURCE_ENABLED_V3[index] : SVG_RESOURCE_DISABLED_V3[index];
}

QList<QWidget *> EventToolbar::layoutTargetWidgets()
{
    return {&m_targetGradingLabel, &m_targetSaveButton, &m_targetCancelButton};
}

void EventToolbar::layoutModeEntered(IMainToolbarWindow::MODE_t mode)
{
    // No poll can start while a quiz question is set up or open.
    if (mode == MODE_QUIZZING || mode == MODE_QUIZOPEN)
        setLayoutMainButtonEnabled(kEventLayoutPollingButton, false);
}

// ---- Flags the event toolbar does not read

void EventToolbar::updateMultiControllerFeatureFlag()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
}

void EventToolbar::handleUpdateRosterAccessColumn()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
}
