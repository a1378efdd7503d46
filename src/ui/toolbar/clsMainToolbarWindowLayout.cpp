/*
 * Supplies what the shared toolbar layout asks of the class toolbar: display modes, main button
 * images, target widgets, the optional Bluetooth button and which main buttons go off when a mode
 * is entered. The Bluetooth button is drawn from m_bleAttendanceSuspended, both when it is added
 * and again on entering attendance mode. The multi controller flag cached here decides whether the
 * live event handlers act on events from other controllers.
 */
#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QTimer>

#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/ToolbarDisplayModes.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"

// ---- What the shared layout asks of the class toolbar

MainToolbarBase::LayoutConfig clsMainToolbarWindow::layoutConfig() const
{
    LayoutConfig c;
    c.displayModes = ToolbarDisplayModeConfig::classToolbar();
    return c;
}

QString clsMainToolbarWindow::layoutMainButtonImage(int index, bool enabled) const
{
    // The index goes straight into two arrays below, so valid values are 0 to MAIN_BUTTON_COUNT -
    // 1; anything else gives an empty string instead of a read outside them.
    if (index < 0 || index >= MAIN_BUTTON_COUNT)
        return QString();
    return enabled ? SVG_RESOURCE_ENABLED_V3[index] : SVG_RESOURCE_DISABLED_V3[index];
}

QList<QWidget *> clsMainToolbarWindow::layoutTargetWidgets()
{
    return {&m_targetLabel, &m_targetSaveButton, &m_targetCancelButton};
}

bool clsMainToolbarWindow::layoutHasBluetoothButton()
{
    return hasAttendanceBluetoothButton();
}

void clsMainToolbarWindow::layoutSetBluetoothButton(bool present)
{
    if (present)
        addAttendanceBluetoothButton();
    else
        deleteAttendanceBluetoothButton();
}

void clsMainToolbarWindow::layoutQuestionTypeChosen(const QString &questionTypeKey)
{
    updateQuestionTypeComboAccessibility(getQuestionTypeDisplayName(questionTypeKey));
}

void clsMainToolbarWindow::layoutModeEntered(IMainToolbarWindow::MODE_t mode)
{
    // Main button indexes for setLayoutMainButtonEnabled. The numbering skips 2, so groups is 3
    // and not the value after quizzing.
    const int polling = 0;
    const int quizzing = 1;
    const int groups = 3;
    switch (mode) {
    case MODE_POLLACT:
        // A running poll keeps the quiz and groups buttons off.
        setLayoutMainButtonEnabled(quizzing, false);
        setLayoutMainButtonEnabled(groups, false);
        break;
    case MODE_QUIZZING:
    case MODE_QUIZOPEN:
        // Both quiz modes share this branch: buttons 0 and 3 go off, and the quiz button keeps its
        // state.
        setLayoutMainButtonEnabled(polling, false);
        setLayoutMainButtonEnabled(groups, false);
        break;
    case MODE_QUIZENDED:
        enableReceivingReacions();
        break;
    case MODE_ATTENDANCEACT:
        // Without the button the animation state is left alone as well.
        if (hasAttendanceBluetoothButton()) {
            m_animationState = 12;
            ToolbarDisplayModes::applyRequirementButton(layoutGroups(), ToolbarButtonKeys::attendanceBluetooth(),
                                                        m_bleAttendanceSuspended, m_bluetoothButtonAnimator,
                                                        TT_BLUETOOTH_ON, TT_BLUETOOTH_OFF);
        }
        break;
    default:
        break;
    }
}

// ---- Attendance by Bluetooth

void clsMainToolbarWindow::addAttendanceBluetoothButton()
{
    ensureBleAdvertiser();
    addLayoutRequirementButton(QStringLiteral("bluetooth"), QStringLiteral("images/enabled/bluetooth-button"),
                               QStringLiteral("images/activated/bluetooth-button"),
                               QStringLiteral("images/activated/bluetooth-button-off"), 56, m_bleAttendanceSuspended,
                               TT_BLUETOOTH_ON, TT_BLUETOOTH_OFF);
}

void clsMainToolbarWindow::deleteAttendanceBluetoothButton()
{
    // The name must stay the same as the one addAttendanceBluetoothButton passes, or the button
    // would not be found for removal.
    deleteActionButton(QStringLiteral("ATTENDANCEACT"), QStringLiteral("bluetooth"));
}

// ---- Flags only the class toolbar reads

void clsMainToolbarWindow::updateMultiControllerFeatureFlag()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // False when there is no main window. This is a snapshot: the live event handlers do not see a
    // later change in the main window until the member is refreshed.
    m_multiControllerFeatureFlag =
        IMainWindow::g_singleton && IMainWindow::g_singleton->getMultiControllerFeatureFlag();
}

void clsMainToolbarWindow::handleUpdateRosterAccessColumn()
{
    if (m_rosterWindow)
        m_rosterWindow->updateRosterTableHeaderLables();
}
