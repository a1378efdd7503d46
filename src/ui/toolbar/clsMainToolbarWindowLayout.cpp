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

QList<clsMainToolbarSvgButton *> clsMainToolbarWindow::layoutMainButtons() const
{
    QList<clsMainToolbarSvgButton *> buttons;
    for (clsMainToolbarSvgButton *button : m_svgButton)
        buttons << button;
    return buttons;
}

QString clsMainToolbarWindow::layoutMainButtonImage(int index, bool enabled) const
{
    if (index < 0 || index >= MAIN_BUTTON_COUNT)
        return QString();
    return enabled ? SVG_RESOURCE_ENABLED_V3[index] : SVG_RESOURCE_DISABLED_V3[index];
}

void clsMainToolbarWindow::layoutMainButtonAccessibility(clsSvgActionButton *mainButton)
{
    setupMainToolbarButtonAccessibility(mainButton, QStringLiteral("main"),
                                        QStringLiteral("Expand or collapse toolbar button"));
}

void clsMainToolbarWindow::layoutTabOrder()
{
    setupTabOrder();
}

QList<QWidget *> clsMainToolbarWindow::layoutTargetWidgets()
{
    return {&m_targetLabel, &m_targetSaveButton, &m_targetCancelButton};
}

bool clsMainToolbarWindow::layoutHasBluetoothButton()
{
    return hasAttendanceBluetoothButton();
}

void clsMainToolbarWindow::layoutQuestionTypeChosen(const QString &questionTypeKey)
{
    updateQuestionTypeComboAccessibility(getQuestionTypeDisplayName(questionTypeKey));
}

void clsMainToolbarWindow::layoutModeEntered(IMainToolbarWindow::MODE_t mode)
{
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
        setLayoutMainButtonEnabled(polling, false);
        setLayoutMainButtonEnabled(groups, false);
        break;
    case MODE_QUIZENDED:
        enableReceivingReacions();
        break;
    case MODE_ATTENDANCEACT:
        if (hasAttendanceBluetoothButton()) {
            m_animationState = 12;
            ToolbarDisplayModes::applyRequirementButton(layoutGroups(), QStringLiteral("ATTENDANCEACT.bluetooth"),
                                                        m_bleAttendanceSuspended, m_bluetoothButtonAnimator,
                                                        TT_BLUETOOTH_ON, TT_BLUETOOTH_OFF);
        }
        break;
    default:
        break;
    }
}

ToolbarLowerWindowState clsMainToolbarWindow::layoutLowerWindowState()
{
    ToolbarLowerWindowState s;
    s.displayMode = m_displayMode;
    s.mainButtonsWidth = m_mainToolsWidth;
    s.actionAreaWidth = m_pollingToolsWidth;
    s.locationButton = hasAttendanceLocationButton();
    s.bluetoothButton = hasAttendanceBluetoothButton();
    s.accessibility = globalAccessibility;
    s.measuredStripHeight = m_heightAboveLowerWindow;
    return s;
}

// ---- Attendance by Bluetooth

void clsMainToolbarWindow::addAttendanceBluetoothButton()
{
    addLayoutRequirementButton(QStringLiteral("bluetooth"), QStringLiteral("images/enabled/bluetooth-button"),
                               QStringLiteral("images/activated/bluetooth-button"),
                               QStringLiteral("images/activated/bluetooth-button-off"), 56, m_bleAttendanceSuspended,
                               TT_BLUETOOTH_ON, TT_BLUETOOTH_OFF);
}

void clsMainToolbarWindow::deleteAttendanceBluetoothButton()
{
    deleteActionButton(QStringLiteral("ATTENDANCEACT"), QStringLiteral("bluetooth"));
}

// ---- Flags only the class toolbar reads

void clsMainToolbarWindow::updateMultiControllerFeatureFlag()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    m_multiControllerFeatureFlag = MainWindow::g_singleton && MainWindow::g_singleton->getMultiControllerFeatureFlag();
}

void clsMainToolbarWindow::handleUpdateRosterAccessColumn()
{
    if (m_rosterWindow)
        m_rosterWindow->updateRosterTableHeaderLables();
}

// ---- The results windows below the strip

void clsMainToolbarWindow::handleShowResultsWindow(bool showResults, int enableResults, bool isQuizzing)
{
    m_isQuizzing = isQuizzing;
    (isQuizzing ? m_quizResultsVisible : m_resultsVisible) = showResults;
    ToolbarActionButtonRegistry &groups = layoutGroups();
    const ToolbarLowerWindow window = isQuizzing ? ToolbarLowerWindow::QuizResults : ToolbarLowerWindow::PollResults;
    const ToolbarLowerWindowState state = layoutLowerWindowState();
    const QStringList resultsKeys =
        isQuizzing ? QStringList{QStringLiteral("QUIZZING.results"), QStringLiteral("QUIZOPEN.results"),
                                 QStringLiteral("QUIZENDED.results")}
                   : QStringList{QStringLiteral("POLLACT.results"), QStringLiteral("POLLING.results")};
    const QStringList menuKeys{QStringLiteral("POLLACT.menu"), QStringLiteral("POLLING.menu")};
    QWidget *resultsWindow = isQuizzing ? static_cast<QWidget *>(m_quizResultsWindow) : m_resultsWindow;
    QSize &remembered = isQuizzing ? m_lastQuizResultsWindowSize : m_lastResultsWindowSize;
    // The poll menus show that the results are open while they are.
    const auto setMenuActiveImage = [&](const char *key) {
        for (const QString &menuKey : menuKeys) {
            if (clsSvgActionButton *menu = m_actionButtons.value(menuKey, nullptr))
                menu->setActiveSource(layoutThemeResource(QString::fromLatin1(key)));
        }
    };

    if (showResults) {
        if (!isQuizzing) {
            remembered = m_layoutSizer.raisedRememberedSize(window, remembered);
            setMenuActiveImage("images/activated/menu-ellipses-results-v2");
        }
        groups.setTooltip(resultsKeys, TT_CLOSE_RESULTS);
        const QSize size = m_layoutSizer.openSize(window, remembered, state);
        saveNewSize(size);
        resize(size);
        if (resultsWindow && resultsWindow->isVisible()) {
            qCWarning(qxCategory).noquote() << "handleShowResultsWindow" << "results already visible";
        } else if (resultsWindow) {
            m_prevPosition = pos();
            m_movedSincePrevPosition = false;
            if (isQuizzing) {
                m_quizResultsWindow->handleShowHide(true, true);
                emit on_quizResultsWindowShown();
            } else {
                m_resultsWindow->handleShowHide(true, false);
                emit on_resultsWindowShown();
            }
        }
    } else {
        if (globalAccessibility && !isQuizzing)
            setMinimumHeight(m_layoutSizer.metrics().closedHeight);
        if (resultsWindow && resultsWindow->isVisible()) {
            rememberLayoutLowerWindowSize(resultsWindow, remembered);
            if (isQuizzing) {
                m_quizResultsWindow->handleShowHide(false, true);
                m_quizResultsWindow->handleDestroyQuestionImageWindow();
            } else {
                m_resultsWindow->handleShowHide(false, false);
                // The compare window still shows the question's image.
                if (!m_compareWindow)
                    m_resultsWindow->handleDestroyQuestionImageWindow();
                emit on_resultsWindowHidden();
            }
        } else {
            qCWarning(qxCategory).noquote() << "handleShowResultsWindow" << "results already hidden";
        }
        if (!isQuizzing)
            setMenuActiveImage("images/activated/menu-ellipses-v2");
        groups.setTooltip(resultsKeys, TT_OPEN_RESULTS);
        applyLayoutClosedSize(m_layoutSizer.closedSize(window, state));
    }

    if (!isQuizzing)
        groups.setActive(menuKeys, false);
    groups.setActive(resultsKeys, showResults);
    if (enableResults != -1) {
        groups.setEnabled(resultsKeys, enableResults >= 1);
        if (!isQuizzing) {
            for (const QString &key : resultsKeys)
                updateButtonAccessibilityState(key, enableResults >= 1 ? QStringLiteral("Available")
                                                                       : QStringLiteral("No results yet"));
        }
    }
}

void clsMainToolbarWindow::rememberLayoutLowerWindowSize(QWidget *window, QSize &remembered)
{
    if (!globalAccessibility) {
        remembered = window->frameSize();
        return;
    }
    // Mid-collapse the window is already shrinking with the strip.
    const int collapsing = 2;
    if (m_animationState == collapsing)
        return;
    remembered = window->geometry().size();
    m_heightAboveLowerWindow = height() - remembered.height();
}

void clsMainToolbarWindow::applyLayoutClosedSize(QSize size)
{
    if (!globalAccessibility) {
        saveNewSize(size);
        resize(size);
        return;
    }
    // The stacked layout settles its own geometry first.
    m_newResize = size;
    QTimer::singleShot(1, this, [this] {
        saveNewSize(m_newResize);
        resize(m_newResize);
    });
}
