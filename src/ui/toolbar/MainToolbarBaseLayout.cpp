#include "ui/toolbar/MainToolbarBase.h"

#include <QDebug>
#include <QLabel>
#include <QPixmap>
#include <QTimer>

#include "api/clsQuestionTypes.h"
#include "capturecode/clsSelectCapture.h"
#include "ui/animation/clsAnimationDataSonar.h"
#include "ui/animation/clsAnimationRenderSonar.h"
#include "ui/animation/clsAnimator.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/ToolbarActionButtonLayout.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarDisplayModes.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

namespace {

using BaseLayoutMode = IMainToolbarWindow::MODE_t;

constexpr int kBaseLayoutActionAreaWidth = 360;
constexpr int kBaseLayoutMenuWidth = 169;
constexpr int kBaseLayoutMainButtonSize = 60;
constexpr int kBaseLayoutTrailingButtonLeft = 345;
constexpr float kBaseLayoutAnimationSeconds = 2.0f;
// The collapsed logo's pulse stays inside its disc, which is all the window
// paints while collapsed: its rings grow around the disc's centre from past
// the glyph's lens into the dark fill (radius 18.5 within the 20.5 disc).
// A ring grows to about min + 1.04 x (max - min): 17.5 here, its pen inside
// the fill.
constexpr float kBaseLayoutLogoPulseMinRadius = 12.5f;
constexpr float kBaseLayoutLogoPulseMaxRadius = 17.3f;
constexpr int kBaseLayoutAttendanceAnimationState = 12;
const QString kBaseLayoutGroupIcon = QStringLiteral(":/resources/images/group_dark_grey.svg");

struct BaseLayoutMenuRow
{
    QString key;
    QString label;
    QStringList values;
};

// The poll settings menu's rows; the capture commands only come with the
// second-generation screen capture, which also puts confidence first.
QList<BaseLayoutMenuRow> baseLayoutPollSettingsRows(bool v2ScreenCapture, bool anonymousRow)
{
    const QStringList offOn{MainToolbarBase::SETTINGS_MENU_VALUE_OFF, MainToolbarBase::SETTINGS_MENU_VALUE_ON};
    const BaseLayoutMenuRow anonymous{MainToolbarBase::SETTINGS_MENU_KEY_ANONYMOUS, QStringLiteral("Anonymous"), offOn};
    const BaseLayoutMenuRow confidence{MainToolbarBase::SETTINGS_MENU_KEY_CONFIDENCE, QStringLiteral("Confidence"),
                                       offOn};
    const BaseLayoutMenuRow countdown{MainToolbarBase::SETTINGS_MENU_KEY_COUNTDOWN, QStringLiteral("Timer Count"),
                                      {QStringLiteral("DOWN"), QStringLiteral("UP")}};
    QList<BaseLayoutMenuRow> rows;
    if (anonymousRow)
        rows << anonymous;
    if (!v2ScreenCapture) {
        rows << countdown << confidence
             << BaseLayoutMenuRow{MainToolbarBase::SETTINGS_MENU_KEY_SELECT_SCREEN, QString(),
                                  {QStringLiteral("Select Screen...")}};
        return rows;
    }
    rows << confidence << countdown
         << BaseLayoutMenuRow{MainToolbarBase::SETTINGS_MENU_KEY_CAPTURE_SCREEN, QString(),
                              {MainToolbarBase::SETTINGS_MENU_NAME_CAPTURE_SCREEN}}
         << BaseLayoutMenuRow{MainToolbarBase::SETTINGS_MENU_KEY_MANAGE_SCREEN_CAPTURES, QString(),
                              {MainToolbarBase::SETTINGS_MENU_NAME_MANAGE_SCREEN_CAPTURES}}
         << BaseLayoutMenuRow{MainToolbarBase::SETTINGS_MENU_KEY_SELECT_SCREEN, QString(),
                              {MainToolbarBase::SETTINGS_MENU_NAME_SELECT_SCREEN}};
    return rows;
}

QList<BaseLayoutMenuRow> baseLayoutMainMoreRows()
{
    return {{MainToolbarBase::SETTINGS_MENU_KEY_CAPTURE_SCREEN, QString(),
             {MainToolbarBase::SETTINGS_MENU_NAME_CAPTURE_SCREEN}},
            {MainToolbarBase::SETTINGS_MENU_KEY_MANAGE_SCREEN_CAPTURES, QString(),
             {MainToolbarBase::SETTINGS_MENU_NAME_MANAGE_SCREEN_CAPTURES}},
            {MainToolbarBase::SETTINGS_MENU_KEY_SELECT_SCREEN, QString(),
             {MainToolbarBase::SETTINGS_MENU_NAME_SELECT_SCREEN}}};
}

clsVellCustomSettingsList *baseLayoutNewMenu(QDialog *toolbar, const QList<BaseLayoutMenuRow> &rows)
{
    auto *menu = new clsVellCustomSettingsList(toolbar);
    menu->setTopmost(true);
    for (const BaseLayoutMenuRow &row : rows)
        menu->addItem(row.key, row.label, row.values, QString());
    return menu;
}

QList<QWidget *> baseLayoutWidgets(const QList<QLabel *> &labels)
{
    QList<QWidget *> widgets;
    for (QLabel *label : labels)
        widgets << label;
    return widgets;
}

} // namespace

// The toolbar's side of a mode change, and the registry that shows and hides
// the groups with their labels, countdowns and selector.
struct MainToolbarBase::LayoutParts : public ToolbarDisplayModeHost
{
    explicit LayoutParts(MainToolbarBase &toolbar)
        : t(toolbar)
        , config(toolbar.layoutConfig())
        , groups(toolbar.m_actionButtons)
        , modes(*this, groups, displayModeConfig(config))
    {
    }

    static ToolbarDisplayModeConfig displayModeConfig(const LayoutConfig &layout)
    {
        ToolbarDisplayModeConfig c = layout.displayModes;
        c.texts.openResults = TT_OPEN_RESULTS;
        c.texts.closeResults = TT_CLOSE_RESULTS;
        c.texts.openRoster = TT_OPEN_ROSTER;
        c.texts.closeRoster = TT_CLOSE_ROSTER;
        c.texts.openStudentList = TT_OPEN_STUDENT_LIST;
        c.texts.closeStudentList = TT_CLOSE_STUDENT_LIST;
        return c;
    }

    BaseLayoutMode currentDisplayMode() const override { return t.m_displayMode; }
    void storeDisplayMode(BaseLayoutMode mode) override
    {
        t.m_displayMode = mode;
        t.m_dragExcludedRegion = QRegion();
    }
    QSize toolbarSize() const override { return t.size(); }
    ToolbarDisplayModeState displayModeState() const override
    {
        ToolbarDisplayModeState s;
        s.currentWidth = t.width();
        s.sizeHintWidth = t.sizeHint().width();
        s.actionAreaWidth = t.m_pollingToolsWidth;
        s.accessibility = globalAccessibility;
        s.resultsVisible = t.m_resultsVisible;
        s.lastResultsWindowSize = t.m_lastResultsWindowSize;
        s.quizResultsVisible = t.m_quizResultsVisible;
        s.lastQuizResultsWindowSize = t.m_lastQuizResultsWindowSize;
        s.attendanceEnabled = t.m_courseAttendanceEnabled;
        s.rosterVisible = t.m_rosterVisible;
        s.participantsVisible = t.m_participantsVisible;
        s.locationButton = t.hasAttendanceLocationButton();
        s.bluetoothButton = t.layoutHasBluetoothButton();
        return s;
    }
    void leaveMainView() override
    {
        t.hideMainFourRightButtons();
        if (config.hideToolsMenuOnLeavingMain)
            t.hideToolsMenu();
    }
    void rememberResultsWindowSize(bool quiz) override
    {
        QWidget *window = quiz ? static_cast<QWidget *>(t.m_quizResultsWindow) : t.m_resultsWindow;
        if (!window || !window->isVisible())
            return;
        const QSize size = globalAccessibility ? QSize(window->width(), window->height()) : window->frameSize();
        (quiz ? t.m_lastQuizResultsWindowSize : t.m_lastResultsWindowSize) = size;
    }
    void closeLowerWindow(ToolbarLowerWindow window) override
    {
        switch (window) {
        case ToolbarLowerWindow::PollResults:
            t.handleShowResultsWindow(false, -1, false);
            break;
        case ToolbarLowerWindow::QuizResults:
            t.handleShowResultsWindow(false, -1, true);
            break;
        case ToolbarLowerWindow::Roster:
            t.handleShowRosterWindow(false, -1);
            break;
        case ToolbarLowerWindow::Participants:
            t.handleShowParticipantsWindow(false, -1);
            break;
        }
    }
    void displayModeEntered(BaseLayoutMode mode) override { t.enterLayoutModeExtras(mode); }
    void applyToolbarSize(QSize size) override
    {
        t.saveNewSize(size);
        t.resize(size);
    }
    void repaintToolbar() override { t.repaint(); }

    MainToolbarBase &t;
    LayoutConfig config;
    ToolbarActionButtonRegistry groups;
    ToolbarDisplayModes modes;
    ToolbarLowerWindowSizer sizer{config.displayModes.metrics};
};

MainToolbarBase::LayoutParts &MainToolbarBase::layoutParts()
{
    if (!m_layoutParts)
        m_layoutParts = std::make_shared<LayoutParts>(*this);
    return *m_layoutParts;
}

ToolbarActionButtonRegistry &MainToolbarBase::layoutGroups()
{
    return layoutParts().groups;
}

QString MainToolbarBase::layoutThemeResource(const QString &key) const
{
    return m_themeManager ? m_themeManager->getCurrent()->getResource(key) : QString();
}

// ---- Display modes

void MainToolbarBase::enterToolbarDisplayMode(IMainToolbarWindow::MODE_t mode, bool force)
{
    layoutParts().modes.enter(mode, force);
}

void MainToolbarBase::setLayoutMainButtonEnabled(int index, bool enabled)
{
    clsMainToolbarSvgButton *button = mainToolbarButtons().value(index, nullptr);
    if (button && button->isEnabled() != enabled)
        button->setEnabled(enabled);
}

void MainToolbarBase::enterLayoutModeExtras(IMainToolbarWindow::MODE_t mode)
{
    switch (mode) {
    case MODE_MAIN:
        showMainFourRightButtons();
        break;
    case MODE_POLLING:
        if (m_questionTypeCombo)
            m_dragExcludedRegion = QRegion(m_questionTypeCombo->geometry());
        break;
    case MODE_POLLACT:
        setSpinnerVisibility();
        adjustPollingActiveLabelsForGroupsQuestion();
        break;
    case MODE_QUIZZING:
        if (m_quizCountdownWidget)
            m_quizCountdownWidget->clearTimerValue();
        break;
    case MODE_QUIZOPEN:
        setSpinnerVisibility();
        break;
    case MODE_QUIZENDED:
        enableMainPollingButton();
        enableMainGroupsButton();
        break;
    case MODE_ATTENDANCEACT:
        m_rosterButtonEnabled = true;
        layoutParts().groups.setEnabled({QStringLiteral("ATTENDANCEACT.roster")}, m_rosterButtonEnabled);
        if (hasAttendanceLocationButton()) {
            m_animationState = kBaseLayoutAttendanceAnimationState;
            ToolbarDisplayModes::applyRequirementButton(
                layoutParts().groups, QStringLiteral("ATTENDANCEACT.location"), m_locationAttendanceSuspended,
                m_locationButtonAnimator, TT_LOCATION_ON, TT_LOCATION_OFF);
        }
        break;
    case MODE_TARGET:
    case MODE_COLLAPSED:
        break;
    }
    layoutModeEntered(mode);
}

void MainToolbarBase::setLayoutCountdownMode(IMainToolbarWindow::MODE_t runningMode, clsVellCountdownWidget *countdown,
                                             bool countdownMode, int seconds, bool start)
{
    const bool quiz = runningMode == MODE_QUIZOPEN;
    if (m_displayMode != runningMode) {
        qCWarning(qxCategory).noquote() << (quiz ? "setCountdownModeForQuizzing" : "setCountdownMode")
                                        << ToolbarLogScrub::flag(countdownMode) << seconds
                                        << (quiz ? "ignored, not in quizzing active mode"
                                                 : "ignored, not in polling active mode");
        return;
    }
    if (countdown) {
        countdown->setCountdown(countdownMode, seconds);
        if (start)
            countdown->startTimer();
    }
    setSpinnerVisibility();

    // The spin buttons take presses, so a drag must not start on them.
    const QString prefix = ToolbarDisplayModes::groupPrefix(runningMode);
    const clsSvgActionButton *up = m_actionButtons.value(prefix + QStringLiteral("spinup"), nullptr);
    const clsSvgActionButton *down = m_actionButtons.value(prefix + QStringLiteral("spindown"), nullptr);
    if (up && down) {
        const QRect upRect = up->geometry();
        const QRect downRect = down->geometry();
        m_dragExcludedRegion =
            QRegion(upRect.left(), upRect.top(), downRect.right() - upRect.left(), downRect.bottom() - upRect.top());
    }
}

void MainToolbarBase::setCountdownMode(bool countdown, int seconds)
{
    setLayoutCountdownMode(MODE_POLLACT, m_pollCountdownWidget, countdown, seconds, false);
}

void MainToolbarBase::setCountdownModeForQuizzing(bool countdown, int seconds)
{
    // Where a quiz's timer always counts up from its start, the flag is not read.
    const bool countdownMode = layoutParts().config.quizTimerCountsUp ? false : countdown;
    setLayoutCountdownMode(MODE_QUIZOPEN, m_quizCountdownWidget, countdownMode, seconds, true);
}

void MainToolbarBase::hideMainFourRightButtons()
{
    for (QLabel *label : mainRowLabels()) {
        if (label)
            label->hide();
    }
    const QList<clsMainToolbarSvgButton *> buttons = mainToolbarButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        clsMainToolbarSvgButton *button = buttons.at(i);
        if (!button)
            continue;
        qCDebug(qxCategory).noquote() << "processing button at index" << i;
        if (button->hasFocus() && m_mainButton)
            m_mainButton->setFocus(button->isKeyboardFocused() ? Qt::TabFocusReason : Qt::OtherFocusReason);
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        qCDebug(qxCategory).noquote() << "done processing button at index" << i;
    }
}

void MainToolbarBase::showMainFourRightButtons()
{
    for (QLabel *label : mainRowLabels()) {
        if (label)
            label->show();
    }
    for (clsMainToolbarSvgButton *button : mainToolbarButtons()) {
        // A placeholder of an absent button has no parent: shown, it would
        // open as a window of its own.
        if (!button || !button->parentWidget())
            continue;
        button->setFocusPolicy(Qt::StrongFocus);
        button->show();
    }
}

// ---- Action groups

void MainToolbarBase::registerLayoutGroupWidgets()
{
    ToolbarActionButtonRegistry &groups = layoutParts().groups;
    groups.setFocusFallback(m_mainButton);

    ToolbarActionGroupWidgets polling;
    polling.selector = m_questionTypeCombo;
    groups.setGroupWidgets(QStringLiteral("POLLING"), polling);

    ToolbarActionGroupWidgets pollact;
    pollact.countdown = m_pollCountdownWidget;
    pollact.widgets = baseLayoutWidgets(m_pollingActiveLabels);
    pollact.conditionalWidgets = baseLayoutWidgets(m_groupsQuestionLabels);
    pollact.showConditional = [this] { return isGroupsQuestion(); };
    groups.setGroupWidgets(QStringLiteral("POLLACT"), pollact);

    // Without attendance the row is the participants count alone.
    ToolbarActionGroupWidgets attendance;
    attendance.widgets = baseLayoutWidgets(m_attendanceLabels);
    attendance.headerText = [this] {
        return POLLING_LABEL_HEADER_STYLE_FORMAT.arg(m_smallFontSize)
            .arg(m_courseAttendanceEnabled ? QStringLiteral("Attendees") : QStringLiteral("Participants"));
    };
    attendance.shownLimit = [this] { return m_courseAttendanceEnabled ? -1 : 2; };
    groups.setGroupWidgets(QStringLiteral("ATTENDANCEACT"), attendance);

    ToolbarActionGroupWidgets target;
    target.widgets = layoutTargetWidgets();
    groups.setGroupWidgets(QStringLiteral("TARGET"), target);

    ToolbarActionGroupWidgets quiz;
    quiz.countdown = m_quizCountdownWidget;
    quiz.widgets = baseLayoutWidgets(m_quizzingLabels);
    for (const char *group : {"QUIZZING", "QUIZOPEN", "QUIZENDED"})
        groups.setGroupWidgets(QString::fromLatin1(group), quiz);
}

void MainToolbarBase::applyToActionButtons(QString prefix, QChar operation)
{
    layoutParts().groups.apply(prefix, operation);
}

// ---- Building

void MainToolbarBase::setupUIElementsForToolbar()
{
    m_newButtonImagesInUse = true;
    setupUIElementsForToolbarWithNewImage();
}

void MainToolbarBase::setupUIElementsForToolbarWithNewImage()
{
    const LayoutConfig config = layoutParts().config;
    // The main buttons and the poll settings menu depend on the flags.
    if (MainWindow *mainWindow = MainWindow::g_singleton) {
        m_v2ScreenCaptureFeatureFlag = mainWindow->getV2ScreenCaptureFeatureFlag();
        if (config.eventFeatureFlags) {
            m_eventReactionsFeatureFlag = mainWindow->getReactionsForEventsFeatureFlag();
            m_eventTimerFeatureFlag = mainWindow->getTimerForEventsFeatureFlag();
        } else {
            m_reactionsFeatureFlag = mainWindow->getReactionsFeatureFlag();
            m_timerFeatureFlag = mainWindow->getTimerFeatureFlag();
        }
    }
    setupMainToolbarButtons();
    m_pollingToolsWidth = kBaseLayoutActionAreaWidth;
    if (m_themeManager) {
        const clsVellTheme *theme = m_themeManager->getCurrent();
        m_mainBackgroundColor = theme->getColor(QStringLiteral("toolbar/main/background"));
        m_dividerColor = theme->getColor(QStringLiteral("toolbar/main/divider"));
    }
    if (clsMainToolbarSvgButton *exitButton = mainToolbarButtons().value(mainToolbarButtons().size() - 1, nullptr)) {
        exitButton->m_hoverBackgroundColor = QColor(0, 0, 0, 0);
        exitButton->setRolloverCustomImage(QString());
    }
    buildLayoutMainButton();

    m_actionRowTop = 6;
    addMainToolbarToolsActionButton();
    addLayoutActionGroup(QStringLiteral("POLLING"));
    createQuestionTypeCombo();
    addLayoutActionGroup(QStringLiteral("POLLACT"));
    addLayoutActionGroup(QStringLiteral("ATTENDANCEACT"));
    setLayoutTrailingButtonFields();
    addLayoutActionGroup(QStringLiteral("QUIZZING"));
    addLayoutActionGroup(QStringLiteral("QUIZOPEN"));
    addLayoutActionGroup(QStringLiteral("QUIZENDED"));

    buildActivityAnimations();
    buildActivityLabels();
    if (m_mainButton)
        m_mainButton->raise();

    buildPollSettingsMenu();
    addToolsMenuOnMainToolbar();
    buildMainMoreMenu();
    registerLayoutGroupWidgets();
    setupTabOrder();
    qCDebug(qxCategory).noquote() << "UI setup complete for main toolbar";
}

void MainToolbarBase::setLayoutTrailingButtonFields()
{
    m_actionButtonTop = 6;
    m_actionButtonWidth = 48;
    m_actionButtonHeight = 48;
}

void MainToolbarBase::buildLayoutMainButton()
{
    const QRect mainButtonRect(0, 0, kBaseLayoutMainButtonSize, kBaseLayoutMainButtonSize);
    m_mainButtonRegion = QRegion(mainButtonRect, QRegion::Ellipse);
    QWidget *buttonWindow = getSvgButtonWindow();
    QWidget *parent = globalAccessibility && buttonWindow ? buttonWindow : this;
    m_mainButton =
        new clsSvgActionButton(parent, layoutThemeResource(QStringLiteral("images/enabled/toolbar-main-closed")));
    m_mainButton->installEventFilter(this);
    // Forwarded so that the toolbar can be dragged by its main button.
    m_mainButton->m_forwardMouseEvents = true;
    m_mainButton->hide();
    // The region's bounding box loses a pixel row to the ellipse's raster.
    m_mainButton->setRect(mainButtonRect);
    m_mainButton->m_groupPrefix = QStringLiteral("MAIN");
    m_mainButton->m_prefix = QStringLiteral("main");
    m_mainButton->setHoverSource(layoutThemeResource(QStringLiteral("images/hover/toolbar-main")));
    m_mainButton->setCustomTooltip(clsSvgActionButton::TT_COLLAPSE_MAIN);
    connect(m_mainButton, &clsSvgActionButton::on_buttonPressed, this, &MainToolbarBase::handleActionButton);
    connect(m_mainButton, &clsSvgActionButton::on_mouseMoveEvent, this, &MainToolbarBase::handleForwardedMouseMove);
    connect(m_mainButton, &clsSvgActionButton::on_mousePressEvent, this,
            &MainToolbarBase::handleForwardedMousePress);
    connect(m_mainButton, &clsSvgActionButton::on_mouseReleaseEvent, this,
            &MainToolbarBase::handleForwardedMouseRelease);
    setupMainToolbarButtonAccessibility(m_mainButton, QStringLiteral("main"), QString());
    m_mainButton->show();
}

void MainToolbarBase::addLayoutActionGroup(const QString &group)
{
    const auto add = [this](const ToolbarActionButtonSpec &spec) {
        addActionButton(spec.section, spec.name, spec.normalImage, spec.hoverImage, spec.tooltip, spec.rect,
                        QColor(Qt::transparent), QColor(Qt::transparent), QString());
        return m_actionButtons.value(ToolbarActionButtonRegistry::key(spec.section, spec.name), nullptr);
    };
    ToolbarActionButtonLayout::addButtons(add, ToolbarActionButtonLayout::entries(m_pollingToolsWidth, group),
                                          [this](const QString &key) { return layoutThemeResource(key); },
                                          TT_OPEN_ROSTER);
}

void MainToolbarBase::createQuestionTypeCombo(bool inButtonWindow)
{
    qDebug().noquote() << "m_questionTypeCombo = new clsVellCustomCombo(this) - globalAccessibility="
                       << ToolbarLogScrub::flag(globalAccessibility);
    QWidget *buttonWindow = getSvgButtonWindow();
    if (inButtonWindow && globalAccessibility && buttonWindow)
        m_questionTypeCombo = new clsVellCustomCombo(this, false, buttonWindow);
    else
        m_questionTypeCombo = new clsVellCustomCombo(this, true, nullptr);
    // Without a size hint the selector would show with no size at all.
    m_questionTypeCombo->m_sizeHint = QSize(156, 32);
    m_questionTypeCombo->handleAddItem(clsQuestionTypes::QUESTION_TYPE_KEY_MC, clsQuestionTypes::QUESTION_TYPE_TEXT_MC);
    m_questionTypeCombo->handleSetCurrent(0);
    m_questionTypeCombo->hide();
    m_questionTypeCombo->move(134, m_actionRowTop + 8);
    connect(m_questionTypeCombo, &clsVellCustomCombo::onSelectionChanged, this,
            &MainToolbarBase::handleQuestionTypeComboSelectionChanged);
    m_questionTypeCombo->setAccessibleName(QStringLiteral("Question Type Selector"));
    m_questionTypeCombo->setListWidgetAccessibleName(QStringLiteral("Question Type List"));
}

void MainToolbarBase::buildActivityAnimations()
{
    const float rate = float(m_animationFramesPerSecond);
    const QString mainClosed = QStringLiteral("images/enabled/toolbar-main-closed");
    auto *test = new clsAnimator(this, rate, kBaseLayoutAnimationSeconds, layoutThemeResource(mainClosed),
                                 QSize(kBaseLayoutMainButtonSize, kBaseLayoutMainButtonSize));
    qCDebug(qxCategory).noquote() << "test animator created, valid=" << ToolbarLogScrub::flag(test->isValid());
    if (!test->isValid()) {
        qCWarning(qxCategory).noquote() << "Animator object invalid - see preceding messages for details";
        test->deleteLater();
        return;
    }

    const QList<float> dataStartOffsets{0.0f, 0.8f};
    qCDebug(qxCategory).noquote() << "dataStartOffsets.length=" << dataStartOffsets.size();
    clsAnimationDataSonar logo(kBaseLayoutLogoPulseMinRadius, kBaseLayoutLogoPulseMaxRadius, dataStartOffsets);
    clsAnimationDataSonar medium(13.2f, 22.08f, dataStartOffsets);
    clsAnimationDataSonar small(9.6f, 18.48f, dataStartOffsets);
    clsAnimationRenderSonar white(QColor(255, 255, 255), 1.75);
    white.setCentre(QPointF(ToolbarWindowShape::LOGO_LEFT_PX + ToolbarWindowShape::LOGO_DIAMETER_PX / 2.0,
                            ToolbarWindowShape::LOGO_TOP_PX + ToolbarWindowShape::LOGO_DIAMETER_PX / 2.0));
    clsAnimationRenderSonar blue(QColor(85, 118, 186), 1.75);

    struct Activity
    {
        clsAnimator *MainToolbarBase::*member;
        const char *name;
        const char *image;
        QSize frameSize;
        QRect baseRect;
        clsAnimationDataSonar *data;
        bool quizOrBluetooth;
    };
    const Activity activities[] = {
        {&MainToolbarBase::m_pollingButtonAnimator, "polling", "images/enabled/empty-image", QSize(48, 48),
         QRect(QPoint(11, 12), QPoint(35, 35)), &medium, false},
        {&MainToolbarBase::m_quizzingButtonAnimator, "quizzing", "images/enabled/empty-image", QSize(48, 48),
         QRect(QPoint(11, 12), QPoint(35, 34)), &medium, true},
        {&MainToolbarBase::m_locationButtonAnimator, "location", "images/activated/location-button-v3",
         QSize(48, m_actionButtonHeight), QRect(QPoint(0, 0), QPoint(47, m_actionButtonHeight - 1)), &small, false},
        {&MainToolbarBase::m_bluetoothButtonAnimator, "bluetooth", "images/enabled/bluetooth-button", QSize(56, 48),
         QRect(QPoint(0, 0), QPoint(55, 47)), &small, true},
    };
    const bool withQuizAndBluetooth = layoutParts().config.quizAndBluetoothAnimators;
    int mainCount = 0;
    bool first = true;
    for (const Activity &a : activities) {
        if (a.quizOrBluetooth && !withQuizAndBluetooth)
            continue;
        auto *animator = new clsAnimator(this, rate, kBaseLayoutAnimationSeconds,
                                         layoutThemeResource(QString::fromLatin1(a.image)), a.frameSize);
        this->*a.member = animator;
        animator->setBaseRenderRect(a.baseRect);
        if (first) {
            mainCount = test->renderFrames(&logo, &white);
            first = false;
        }
        const int count = animator->renderFrames(a.data, &blue);
        qCDebug(qxCategory).noquote() << "renderFrames returned" << mainCount << a.name << count;
    }

    if (mainCount > 0) {
        m_mainButtonAnimator = test;
    } else {
        qCWarning(qxCategory).noquote() << "Failed to render animation frames";
        test->deleteLater();
    }
}

void MainToolbarBase::buildActivityLabels()
{
    const QPixmap groupIcon(kBaseLayoutGroupIcon);
    QString valueStyle;
    QString headerStyle;
    getLabelStyleSheetForTheme(m_themeManager ? m_themeManager->getCurrent() : nullptr, valueStyle, headerStyle);

    enum Kind { Icon, Header, Value, Countdown };
    struct Row
    {
        Kind kind;
        const char *text;
        QSize size;
        QPoint pos;
        QList<QLabel *> *list;
        QLabel **label;
        clsVellCountdownWidget **countdown;
    };
    const Row rows[] = {
        {Icon, "", QSize(17, 11), QPoint(157, 12), &m_groupsQuestionLabels, &m_pollGroupsIconLabel, nullptr},
        {Header, "Poll", QSize(80, 20), QPoint(157, 8), &m_pollingActiveLabels, &m_pollHeaderLabel, nullptr},
        {Countdown, "", QSize(95, 32), QPoint(157, 20), nullptr, nullptr, &m_pollCountdownWidget},
        {Icon, "", QSize(17, 11), QPoint(262, 12), &m_groupsQuestionLabels, &m_responsesGroupsIconLabel, nullptr},
        {Header, "Responses", QSize(60, 20), QPoint(262, 8), &m_pollingActiveLabels, &m_responsesLabel, nullptr},
        {Value, "0", QSize(85, 32), QPoint(262, 20), &m_pollingActiveLabels, &m_respondentCountLabel, nullptr},
        {Header, "Attendees", QSize(70, 20), QPoint(93, 8), &m_attendanceLabels, nullptr, nullptr},
        {Value, "0", QSize(70, 32), QPoint(93, 20), &m_attendanceLabels, &m_attendeesCountLabel, nullptr},
        {Header, "Absent", QSize(64, 20), QPoint(183, 8), &m_attendanceLabels, nullptr, nullptr},
        {Value, "0", QSize(64, 32), QPoint(183, 20), &m_attendanceLabels, &m_absentCountLabel, nullptr},
        {Header, "Quiz", QSize(80, 20), QPoint(157, 8), &m_quizzingLabels, nullptr, nullptr},
        {Countdown, "", QSize(95, 32), QPoint(157, 20), nullptr, nullptr, &m_quizCountdownWidget},
        {Header, "Submitted", QSize(64, 20), QPoint(251, 8), &m_quizzingLabels, nullptr, nullptr},
        {Value, "-", QSize(64, 32), QPoint(251, 20), &m_quizzingLabels, &m_submittedCountLabel, nullptr},
    };
    for (const Row &row : rows) {
        if (row.kind == Countdown) {
            auto *countdown = new clsVellCountdownWidget(m_controller, this);
            *row.countdown = countdown;
            countdown->resize(row.size);
            countdown->handleShowHide(false);
            countdown->move(row.pos);
            connect(countdown, &clsVellCountdownWidget::on_countdownTimeout, this,
                    &MainToolbarBase::handleCountdownTimeout);
            continue;
        }
        QLabel *label = nullptr;
        if (row.kind == Icon) {
            label = new QLabel(this);
            label->hide();
            label->move(row.pos);
            label->resize(row.size);
            label->setPixmap(groupIcon);
        } else {
            const bool header = row.kind == Header;
            const QString text =
                header ? POLLING_LABEL_HEADER_STYLE_FORMAT.arg(m_smallFontSize).arg(QLatin1String(row.text))
                       : POLLING_LABEL_STYLE_FORMAT.arg(m_largeFontSize).arg(QLatin1String(row.text));
            label = new QLabel(text, this);
            label->setStyleSheet(header ? headerStyle : valueStyle);
            label->resize(row.size);
            label->hide();
            label->move(row.pos);
        }
        row.list->append(label);
        if (row.label)
            *row.label = label;
    }
}

QRect MainToolbarBase::pollMenuAnchor()
{
    // Before the menu button exists, the rectangle it is laid out at.
    const clsSvgActionButton *menuButton = m_actionButtons.value(QStringLiteral("POLLACT.menu"), nullptr);
    const QRect rect = menuButton ? menuButton->buttonRect() : QRect(m_pollingToolsWidth + 37, 6, 44, 48);
    return rect.translated(frameGeometry().topLeft());
}

void MainToolbarBase::buildPollSettingsMenu()
{
    qCDebug(qxCategory).noquote() << "m_v2ScreenCaptureFeatureFlag="
                                  << ToolbarLogScrub::flag(m_v2ScreenCaptureFeatureFlag);
    m_settingsMenu = baseLayoutNewMenu(
        this, baseLayoutPollSettingsRows(m_v2ScreenCaptureFeatureFlag, layoutParts().config.anonymousPollSetting));
    m_settingsMenu->setAccessibleName(QStringLiteral("Polling Options"));
    m_settingsMenu->placeAndSize(pollMenuAnchor(), kBaseLayoutMenuWidth, globalAccessibility);
    m_settingsMenu->platformInit();
    connect(m_settingsMenu, &clsVellCustomSettingsList::on_settingChanged, this,
            &MainToolbarBase::handleMenuSettingChanged);
    connect(m_settingsMenu, &clsVellCustomSettingsList::on_lostFocus, this, &MainToolbarBase::handleMenuLostFocus);
    connect(m_settingsMenu, &clsVellCustomSettingsList::on_tabPressed, this, &MainToolbarBase::handleMenuTabPressed);
    m_settingsMenu->setShowState(false);
}

void MainToolbarBase::buildMainMoreMenu()
{
    m_mainMoreMenu = baseLayoutNewMenu(this, baseLayoutMainMoreRows());
    m_mainMoreMenu->placeAndSize(pollMenuAnchor(), kBaseLayoutMenuWidth, globalAccessibility);
    m_mainMoreMenu->platformInit();
    connect(m_mainMoreMenu, &clsVellCustomSettingsList::on_settingChanged, this,
            &MainToolbarBase::handleMainMoreMenuSettingChanged);
    connect(m_mainMoreMenu, &clsVellCustomSettingsList::on_lostFocus, this,
            &MainToolbarBase::handleMainMoreMenuLostFocus);
    m_mainMoreMenu->setShowState(false);
}

// ---- Re-initialising for the accessibility mode

void MainToolbarBase::layoutQuizResultsFocusPolicy()
{
    if (m_quizResultsWindow)
        m_quizResultsWindow->setupBarChartFocusPolicy();
}

void MainToolbarBase::reInitializeUIs()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << "globalAccessibility=" << ToolbarLogScrub::flag(globalAccessibility);
    m_uiAccessibilityMode = globalAccessibility;
    if (globalAccessibility) {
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
    setupTabOrder();

    if (m_selectCapture) {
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
    m_newButtonImagesInUse = true;
    const int keptButton = layoutParts().config.imageRefreshKeepsButton;
    const QList<clsMainToolbarSvgButton *> mainButtons = mainToolbarButtons();
    for (int i = 0; i < mainButtons.size(); ++i) {
        clsMainToolbarSvgButton *button = mainButtons.at(i);
        if (!button)
            continue;
        if (i != keptButton) {
            button->setEnabledImageSource(layoutThemeResource(layoutMainButtonImage(i, true)));
            button->setDisabledImageSource(layoutThemeResource(layoutMainButtonImage(i, false)));
        }
        button->setCustomTooltip(clsSvgActionButton::TOOLTIP_EMPTY);
        button->m_hoverBackgroundColor = QColor(0, 0, 0, 0);
    }
    if (clsMainToolbarSvgButton *exitButton = mainButtons.value(mainButtons.size() - 1, nullptr))
        exitButton->setRolloverCustomImage(QString());

    const auto image = [this](const QString &key) { return layoutThemeResource(key); };
    for (const ToolbarActionButtonLayoutEntry &entry : ToolbarActionButtonLayout::entries(m_pollingToolsWidth)) {
        clsSvgActionButton *button =
            m_actionButtons.value(ToolbarActionButtonRegistry::key(entry.spec.section, entry.spec.name), nullptr);
        if (!button)
            continue;
        button->setSource(image(entry.spec.normalImage));
        button->emptyHoverSource();
        button->setCustomTooltip(QString());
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
    m_pollCountdownWidget->resize(95, 32);
    // The responses stand beside the countdown.
    const int x = m_pollCountdownWidget->x() + 105;
    for (QLabel *label : {m_responsesLabel, m_respondentCountLabel}) {
        if (label)
            label->move(x, label->y());
    }
}

void MainToolbarBase::updateUIElementsForToolbarOnScreenCaptureFlagChange()
{
}

// ---- Attendance requirement buttons

void MainToolbarBase::addLayoutRequirementButton(const QString &name, const QString &image, const QString &onImage,
                                                 const QString &offImage, int width, bool suspended,
                                                 const QString &onTooltip, const QString &offTooltip)
{
    const QString section = QStringLiteral("ATTENDANCEACT");
    const QRect rect(kBaseLayoutTrailingButtonLeft, m_actionButtonTop, width, m_actionButtonHeight);
    addActionButton(section, name, layoutThemeResource(image), QString(), onTooltip, rect, QColor(Qt::transparent),
                    QColor(Qt::transparent), QString());
    clsSvgActionButton *button = m_actionButtons.value(ToolbarActionButtonRegistry::key(section, name), nullptr);
    if (!button)
        return;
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
                               m_locationAttendanceSuspended, TT_LOCATION_ON,
                               TT_LOCATION_OFF);
}

void MainToolbarBase::deleteAttendanceLocationButton()
{
    deleteActionButton(QStringLiteral("ATTENDANCEACT"), QStringLiteral("location"));
}

// ---- Feature-flag handlers: the first one to run builds the UI

bool MainToolbarBase::buildLayoutOnce()
{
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
    if (buildLayoutOnce() || !MainWindow::g_singleton)
        return;
    const bool flag = MainWindow::g_singleton->getV2ScreenCaptureFeatureFlag();
    if (flag == m_v2ScreenCaptureFeatureFlag)
        return;
    m_v2ScreenCaptureFeatureFlag = flag;
    updateUIElementsForToolbarOnScreenCaptureFlagChange();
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
    bool &timerCache = eventFlags ? m_eventTimerFeatureFlag : m_timerFeatureFlag;
    bool &reactionsCache = eventFlags ? m_eventReactionsFeatureFlag : m_reactionsFeatureFlag;
    const bool timer = eventFlags ? mainWindow->getTimerForEventsFeatureFlag() : mainWindow->getTimerFeatureFlag();
    const bool reactions =
        eventFlags ? mainWindow->getReactionsForEventsFeatureFlag() : mainWindow->getReactionsFeatureFlag();
    if (timer == timerCache && reactions == reactionsCache)
        return;
    timerCache = timer;
    reactionsCache = reactions;
    MainToolbarBase::updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange();
    show();
    hide();
}

// ---- Question type chosen

void MainToolbarBase::handleQuestionTypeComboSelectionChanged(QString questionTypeKey)
{
    applyQuestionTypeToPollSettings(questionTypeKey);
    layoutQuestionTypeChosen(questionTypeKey);
}

void MainToolbarBase::applyQuestionTypeToPollSettings(const QString &questionTypeKey)
{
    if (!m_settingsMenu)
        return;
    QStringList heldOff{SETTINGS_MENU_KEY_CONFIDENCE};
    if (layoutParts().config.anonymousPollSetting)
        heldOff << SETTINGS_MENU_KEY_ANONYMOUS;
    if (clsQuestionTypes::keyToPollQuestionType(questionTypeKey) == clsQuestionTypes::POLL_QUESTION_GROUP_MC) {
        // A group question takes no confidence and no anonymity: keep the
        // instructor's choice to give it back for the next type.
        m_questionTypeSelectionMap.clear();
        for (const QString &key : heldOff) {
            QString value;
            if (m_settingsMenu->getSettingValue(key, value))
                m_questionTypeSelectionMap.insert(key, value);
            m_settingsMenu->selectItem(key, SETTINGS_MENU_VALUE_OFF);
            m_settingsMenu->setItemEnabled(key, false);
        }
        return;
    }
    for (auto it = m_questionTypeSelectionMap.cbegin(); it != m_questionTypeSelectionMap.cend(); ++it) {
        m_settingsMenu->selectItem(it.key(), it.value());
        m_settingsMenu->setItemEnabled(it.key(), true);
    }
    m_questionTypeSelectionMap.clear();
}

ToolbarLowerWindowState MainToolbarBase::layoutLowerWindowState()
{
    ToolbarLowerWindowState s;
    s.displayMode = m_displayMode;
    s.mainButtonsWidth = m_mainToolsWidth;
    s.actionAreaWidth = m_pollingToolsWidth;
    s.locationButton = hasAttendanceLocationButton();
    s.bluetoothButton = layoutHasBluetoothButton();
    s.accessibility = globalAccessibility;
    s.measuredStripHeight = m_heightAboveLowerWindow;
    return s;
}

// ---- The results windows below the strip

void MainToolbarBase::handleShowResultsWindow(bool showResults, int enableResults, bool isQuizzing)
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
            {
                menu->setActiveSource(layoutThemeResource(QString::fromLatin1(key)));
                menu->setHoverSource(QString());
            }
        }
    };

    if (showResults) {
        // The accordions' height, measured while the results were open, holds again.
        if (!isQuizzing && globalAccessibility)
            setMinimumHeight(m_minimumHeight);
        if (!isQuizzing) {
            remembered = layoutParts().sizer.raisedRememberedSize(window, remembered);
            setMenuActiveImage("images/activated/menu-ellipses-results-v2");
        }
        groups.setTooltip(resultsKeys, TT_CLOSE_RESULTS);
        if (!isQuizzing && globalAccessibility && layoutParts().config.accessibleResultsMinimumWidth && m_resultsWindow)
            setMinimumWidth(layoutParts().sizer.questionListMinimumWidth(m_resultsWindow->isTrayHandlePulledOut()));
        const QSize size = layoutParts().sizer.openSize(window, remembered, state);
        // The attached window widens the strip, and the strip's results
        // button moves with its right end: the toolbar moves the other way,
        // so that the button stays under the pointer that opened the window.
        int buttonShift = 0;
        if (!globalAccessibility) {
            ToolbarWindowShape::State opened = windowShapeState();
            opened.lower = isQuizzing ? ToolbarWindowShape::LowerWindow::QuizResults
                                      : ToolbarWindowShape::LowerWindow::Results;
            for (const ToolbarWindowShape::ButtonSpot &spot : m_windowShape.layout(size, opened).buttons) {
                clsSvgActionButton *button = m_actionButtons.value(spot.key, nullptr);
                if (button && button->isVisible() && resultsKeys.contains(spot.key))
                    buttonShift = spot.topLeft.x() - button->x();
            }
        }
        saveNewSize(size);
        resize(size);
        if (resultsWindow && resultsWindow->isVisible()) {
            qCWarning(qxCategory).noquote() << "handleShowResultsWindow" << "results already visible";
        } else if (resultsWindow) {
            m_prevPosition = pos();
            m_movedSincePrevPosition = false;
            if (buttonShift != 0) {
                ++m_codeTriggerMoveCount;
                move(pos() - QPoint(buttonShift, 0));
                QTimer::singleShot(m_codeTriggeredMoveResetMs, this, &MainToolbarBase::handleClearCodeTriggeredMove);
            }
            if (isQuizzing) {
                m_quizResultsWindow->handleShowHide(true, true);
                emit on_quizResultsWindowShown();
            } else {
                m_resultsWindow->handleShowHide(true, false);
                emit on_resultsWindowShown();
            }
        }
    } else {
        // The toolbar can shrink back to its strip once the results are gone.
        if (globalAccessibility && !isQuizzing) {
            setMinimumHeight(layoutParts().sizer.metrics().closedHeight);
            if (layoutParts().config.accessibleResultsMinimumWidth)
                setMinimumWidth(kBaseLayoutMainButtonSize);
        }
        if (resultsWindow && resultsWindow->isVisible()) {
            rememberLayoutLowerWindowSize(resultsWindow, remembered);
            if (isQuizzing) {
                m_quizResultsWindow->handleShowHide(false, true);
                m_quizResultsWindow->handleDestroyQuestionImageWindow();
                // The toolbar goes back to where it stood before the window.
                emit on_quizResultsWindowHidden();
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
        applyLayoutClosedSize(layoutParts().sizer.closedSize(window, state));
    }

    if (!isQuizzing)
        groups.setActive(menuKeys, false);
    groups.setActive(resultsKeys, showResults);
    if (enableResults != -1) {
        groups.setEnabled(resultsKeys, enableResults >= 1);
        // Disabled results stay unavailable until a new question starts.
        m_pollResultsAvailable = enableResults >= 1 && m_pollResultsAvailable;
        if (!isQuizzing) {
            for (const QString &key : resultsKeys)
                layoutResultsAccessibilityState(key, enableResults >= 1 ? QStringLiteral("Available")
                                                                       : QStringLiteral("No results yet"));
        }
    }
}

void MainToolbarBase::rememberLayoutLowerWindowSize(QWidget *window, QSize &remembered)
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

void MainToolbarBase::applyLayoutClosedSize(QSize size)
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
