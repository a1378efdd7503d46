/*
 * Swaps and restyles toolbar widgets at run time while the toolbar object itself stays. The flag
 * handlers all go through buildLayoutOnce(): whichever arrives first builds the whole UI and
 * stops, and later calls of the image, screen capture and timer handlers act only if their
 * remembered state calls for it. The accessibility path instead disconnects the old combo and
 * menus, schedules their deletion, clears the pointers and builds successors. Action buttons are
 * looked up in m_actionButtons by a key made from section and name, so adding, restyling and
 * deleting must agree on both strings.
 */
#include "ui/toolbar/MainToolbarBase.h"

#include <QLabel>

#include "capturecode/clsSelectCapture.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/toolbar/MainToolbarBaseLayoutParts.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarActionButtonLayout.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

// Rebuilding the layout: for the accessibility mode, after a feature flag
// changes, and for the attendance requirement buttons.

namespace {

// With the location button's width of 48, the button covers x 345 to 392.
constexpr int kBaseLayoutTrailingButtonLeft = 345;

} // namespace

void MainToolbarBase::reInitializeUIs()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << "globalAccessibility=" << ToolbarLogScrub::flag(globalAccessibility);
    // Remembers the mode this layout was built for, since the global can change later.
    m_uiAccessibilityMode = globalAccessibility;
    if (globalAccessibility) {
        // std::as_const keeps the loop from detaching, and so copying, the shared Qt container.
        for (clsSvgActionButton *button : std::as_const(m_actionButtons)) {
            if (button)
                button->setFocusPolicy(Qt::StrongFocus);
        }
        if (m_mainButton)
            m_mainButton->setFocusPolicy(Qt::StrongFocus);
    }
    reInitializeCustomCombos();

    // Replaced menus are disconnected first, so nothing of theirs reaches the
    // toolbar before they are deleted.
    if (m_settingsMenu) {
        disconnect(m_settingsMenu, &clsVellCustomSettingsList::on_settingChanged, this,
                   &MainToolbarBase::handleMenuSettingChanged);
        disconnect(m_settingsMenu, &clsVellCustomSettingsList::on_lostFocus, this,
                   &MainToolbarBase::handleMenuLostFocus);
        disconnect(m_settingsMenu, &clsVellCustomSettingsList::on_tabPressed, this,
                   &MainToolbarBase::handleMenuTabPressed);
        // deleteLater() keeps the old menu alive until control returns to the event loop, so this
        // is safe even while one of its signals is being handled. The pointer is cleared at once
        // so that nothing reaches the dying menu through it.
        m_settingsMenu->deleteLater();
        m_settingsMenu = nullptr;
    }
    buildPollSettingsMenu();
    reInitializeToolsMenuOnMainToolbar();
    if (m_mainMoreMenu) {
        disconnect(m_mainMoreMenu, &clsVellCustomSettingsList::on_settingChanged, this,
                   &MainToolbarBase::handleMainMoreMenuSettingChanged);
        disconnect(m_mainMoreMenu, &clsVellCustomSettingsList::on_lostFocus, this,
                   &MainToolbarBase::handleMainMoreMenuLostFocus);
        m_mainMoreMenu->deleteLater();
        m_mainMoreMenu = nullptr;
    }
    buildMainMoreMenu();

    if (m_resultsWindow)
        m_resultsWindow->setupBarChartFocusPolicy();
    layoutQuizResultsFocusPolicy();
    // Runs after the combo and menus are replaced, because a tab chain links particular widgets
    // and drops those that are destroyed.
    setupTabOrder();

    if (m_selectCapture) {
        // The capture dialog is kept rather than rebuilt, so its connections must be renewed. A
        // null slot removes every link from this signal to the toolbar, whichever mode made it;
        // without this, repeated calls would stack connections and show the toolbar several times
        // per close.
        disconnect(m_selectCapture, &clsSelectCapture::on_closed, this, nullptr);
        disconnect(m_selectCapture, &QDialog::rejected, this, nullptr);
        if (globalAccessibility) {
            connect(m_selectCapture, &clsSelectCapture::on_closed, this,
                    &MainToolbarBase::showAndRaiseTriggeredBySelectCaptureInAccessibilityMode);
            connect(m_selectCapture, &QDialog::rejected, this,
                    &MainToolbarBase::showAndRaiseTriggeredBySelectCaptureInAccessibilityMode);
        } else {
            connect(m_selectCapture, &clsSelectCapture::on_closed, this, &QWidget::show);
            connect(m_selectCapture, &QDialog::rejected, this, &QWidget::show);
        }
    }
}

// Replaces only the question type selector. The new one has to exist before the layout groups are
// registered again, or they would still refer to the old widget.
void MainToolbarBase::reInitializeCustomCombos()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << "globalAccessibility=" << ToolbarLogScrub::flag(globalAccessibility);
    if (m_questionTypeCombo) {
        disconnect(m_questionTypeCombo, &clsVellCustomCombo::onSelectionChanged, this,
                   &MainToolbarBase::handleQuestionTypeComboSelectionChanged);
        m_questionTypeCombo->deleteLater();
        m_questionTypeCombo = nullptr;
    }
    createQuestionTypeCombo(layoutParts().config.reinitialisedComboInButtonWindow);
    // The POLLING group shows and hides the new selector from now on.
    registerLayoutGroupWidgets();
}

// ---- Relayouts after a flag change

void MainToolbarBase::updateUIElementsForToolbarOnImageChange()
{
    // Lets the image flag handler see that the switch has happened, so it does not repeat this
    // work.
    m_newButtonImagesInUse = true;
    const int keptButton = layoutParts().config.imageRefreshKeepsButton;
    const QList<clsMainToolbarSvgButton *> mainButtons = mainToolbarButtons();
    for (int i = 0; i < mainButtons.size(); ++i) {
        clsMainToolbarSvgButton *button = mainButtons.at(i);
        if (!button)
            continue;
        // The kept button retains its pictures but still loses its tooltip and hover background
        // below. An index outside the list, such as -1, would exempt no button.
        if (i != keptButton) {
            button->setEnabledImageSource(layoutThemeResource(layoutMainButtonImage(i, true)));
            button->setDisabledImageSource(layoutThemeResource(layoutMainButtonImage(i, false)));
        }
        button->setCustomTooltip(clsSvgActionButton::TOOLTIP_EMPTY);
        button->m_hoverBackgroundColor = QColor(0, 0, 0, 0);
    }
    // For an empty list the index is -1, and value() then returns the null default instead of
    // asserting.
    if (clsMainToolbarSvgButton *exitButton = mainButtons.value(mainButtons.size() - 1, nullptr))
        exitButton->setRolloverCustomImage(QString());

    const auto image = [this](const QString &key) { return layoutThemeResource(key); };
    // The entries are computed from the current m_pollingToolsWidth, so that width must be up to
    // date before this runs.
    for (const ToolbarActionButtonLayoutEntry &entry : ToolbarActionButtonLayout::entries(m_pollingToolsWidth)) {
        clsSvgActionButton *button =
            m_actionButtons.value(ToolbarActionButtonRegistry::key(entry.spec.section, entry.spec.name), nullptr);
        if (!button)
            continue;
        button->setSource(image(entry.spec.normalImage));
        button->emptyHoverSource();
        button->setCustomTooltip(QString());
        // Comes last so that adjustments for a particular entry are not overwritten by the general
        // reset above.
        ToolbarActionButtonLayout::adjust(button, entry, image, TT_OPEN_ROSTER);
    }
    setLayoutTrailingButtonFields();
}

void MainToolbarBase::updateUIElementsForToolbarOnGroupsFlagChange()
{
    initQuizResultWindow();
    setupMainToolbarButtons();
    m_pollingToolsWidth = kBaseLayoutActionAreaWidth;
    if (m_questionTypeCombo)
        m_questionTypeCombo->m_sizeHint = QSize(156, 32);
    if (!m_pollCountdownWidget)
        return;
    // resize() leaves the top left corner in place, so the x read next is still valid.
    m_pollCountdownWidget->resize(95, 32);
    // The responses stand beside the countdown.
    const int x = m_pollCountdownWidget->x() + 105;
    // Both labels get the same x and keep their own y. With the countdown at x 200 and 95 wide, it
    // ends at 295 and the labels start at 305, a gap of 10.
    for (QLabel *label : {m_responsesLabel, m_respondentCountLabel}) {
        if (label)
            label->move(x, label->y());
    }
}

void MainToolbarBase::updateUIElementsForToolbarOnScreenCaptureFlagChange() {}

// ---- Attendance requirement buttons

void MainToolbarBase::addLayoutRequirementButton(const QString &name, const QString &image, const QString &onImage,
                                                 const QString &offImage, int width, bool suspended,
                                                 const QString &onTooltip, const QString &offTooltip)
{
    const QString section = QStringLiteral("ATTENDANCEACT");
    const QRect rect(kBaseLayoutTrailingButtonLeft, d->actionButtonTop, width, d->actionButtonHeight);
    addActionButton(section, name, layoutThemeResource(image), QString(), onTooltip, rect, QColor(Qt::transparent),
                    QColor(Qt::transparent), QString());
    // addActionButton() returns nothing used here, so the new button is fetched back by the same
    // key; if none is found, the state setup is skipped.
    clsSvgActionButton *button = m_actionButtons.value(ToolbarActionButtonRegistry::key(section, name), nullptr);
    if (!button)
        return;
    // A suspended requirement gets the disabled state, which selects the off image and goes with
    // the off tooltip. The normal and active states share the on image.
    button->setTristate(suspended ? clsSvgActionButton::TRISTATE_DISABLED : clsSvgActionButton::TRISTATE_ACTIVE);
    button->setCustomTooltip(suspended ? offTooltip : onTooltip);
    button->setHoverSource(QString());
    button->setTristateSource(clsSvgActionButton::TRISTATE_NORMAL, layoutThemeResource(onImage));
    button->setTristateSource(clsSvgActionButton::TRISTATE_ACTIVE, layoutThemeResource(onImage));
    button->setTristateSource(clsSvgActionButton::TRISTATE_DISABLED, layoutThemeResource(offImage));
}

void MainToolbarBase::addAttendanceLocationButton()
{
    const QString on = QStringLiteral("images/activated/location-button-v3");
    addLayoutRequirementButton(QStringLiteral("location"), on, on,
                               QStringLiteral("images/activated/location-button-off-v3"), 48,
                               m_locationAttendanceSuspended, TT_LOCATION_ON, TT_LOCATION_OFF);
}

void MainToolbarBase::deleteAttendanceLocationButton()
{
    deleteActionButton(QStringLiteral("ATTENDANCEACT"), QStringLiteral("location"));
}

// ---- Feature-flag handlers: the first one to run builds the UI

bool MainToolbarBase::buildLayoutOnce()
{
    // True means the UI was built by this very call, and callers then return without a relayout.
    if (m_uiElementsCreated)
        return false;
    setupUIElementsForToolbar();
    m_uiElementsCreated = true;
    return true;
}

void MainToolbarBase::handleUpdateButtonImageFeatureFlagChanged(bool)
{
    if (buildLayoutOnce())
        return;
    if (!m_newButtonImagesInUse)
        updateUIElementsForToolbarOnImageChange();
}

void MainToolbarBase::handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(bool)
{
    buildLayoutOnce();
}

void MainToolbarBase::handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(bool)
{
    // The build is tried first, so it happens even when there is no main window to ask for the
    // flag.
    if (buildLayoutOnce() || !MainWindow::g_singleton)
        return;
    const bool flag = MainWindow::g_singleton->getV2ScreenCaptureFeatureFlag();
    if (flag == m_v2ScreenCaptureFeatureFlag)
        return;
    m_v2ScreenCaptureFeatureFlag = flag;
    updateUIElementsForToolbarOnScreenCaptureFlagChange();
    // Whatever the visibility was before, the toolbar ends up hidden.
    show();
    hide();
}

void MainToolbarBase::handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (buildLayoutOnce() || !MainWindow::g_singleton)
        return;
    const MainWindow *mainWindow = MainWindow::g_singleton;
    const bool eventFlags = layoutParts().config.eventFeatureFlags;
    // References, so the assignments further down update whichever pair of members was chosen: the
    // event pair or the ordinary one.
    bool &timerCache = eventFlags ? m_eventTimerFeatureFlag : m_timerFeatureFlag;
    bool &reactionsCache = eventFlags ? m_eventReactionsFeatureFlag : m_reactionsFeatureFlag;
    const bool timer = eventFlags ? mainWindow->getTimerForEventsFeatureFlag() : mainWindow->getTimerFeatureFlag();
    const bool reactions =
        eventFlags ? mainWindow->getReactionsForEventsFeatureFlag() : mainWindow->getReactionsFeatureFlag();
    // One changed flag is enough to go on: with cached values true and false, reading true and
    // true triggers the relayout, while true and false again returns here.
    if (timer == timerCache && reactions == reactionsCache)
        return;
    timerCache = timer;
    reactionsCache = reactions;
    // Naming the class binds the call to this implementation, without virtual dispatch.
    MainToolbarBase::updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange();
    show();
    hide();
}
