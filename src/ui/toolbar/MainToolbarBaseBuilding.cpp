/*
 * Builds the toolbar in one pass that starts at setupUIElementsForToolbar and runs in a fixed
 * order, because later steps read what earlier ones leave behind. Feature flags come first, then
 * the shared geometry, then the buttons and selector, and after them the animations, labels and
 * menus. Widgets are placed at absolute pixel positions and mostly start hidden. Small tables
 * describe the menu rows, animators and labels, and loops turn them into objects, storing the
 * pointers in members and lists of the toolbar.
 */
#include "ui/toolbar/MainToolbarBase.h"

#include <QDebug>
#include <QLabel>
#include <QPixmap>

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
#include "ui/toolbar/MainToolbarBaseLayoutParts.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarActionButtonLayout.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

// Building the toolbar's widgets: the main button, action groups, question
// type selector, activity animations and labels, and the menus.

namespace {

// Shared by the poll settings menu and the More menu, which also share an anchor, so both open
// with the same outline.
constexpr int kBaseLayoutMenuWidth = 169;

// Given to every animator built here together with the frame rate, so the main button and the
// activity buttons run cycles of equal length.
constexpr float kBaseLayoutAnimationSeconds = 2.0f;
// The collapsed logo's pulse stays inside its disc, which is all the window
// paints while collapsed: its rings grow around the disc's centre from past
// the glyph's lens into the dark fill (radius 18.5 within the 20.5 disc).
// A ring grows to about min + 1.04 x (max - min): 17.5 here, its pen inside
// the fill.
constexpr float kBaseLayoutLogoPulseMinRadius = 12.5f;
// Worked through: 12.5 + 1.04 x 4.8 = 17.49, which leaves about one pixel before the fill ends at
// 18.5 for the outer half of the pen. Recheck this sum when changing either radius or the pen
// width.
constexpr float kBaseLayoutLogoPulseMaxRadius = 17.3f;

// A fixed resource path that does not go through layoutThemeResource, so the icon is the same
// under every theme.
const QString kBaseLayoutGroupIcon = QStringLiteral(":/resources/images/group_dark_grey.svg");

// One row of a settings menu. Setting rows carry a label and two values; command rows have a null
// label and hold their caption as the single value.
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
    // Off comes before on, and the anonymous and confidence rows use the same pair.
    const QStringList offOn{MainToolbarBase::SETTINGS_MENU_VALUE_OFF, MainToolbarBase::SETTINGS_MENU_VALUE_ON};
    const BaseLayoutMenuRow anonymous{MainToolbarBase::SETTINGS_MENU_KEY_ANONYMOUS, QStringLiteral("Anonymous"), offOn};
    const BaseLayoutMenuRow confidence{MainToolbarBase::SETTINGS_MENU_KEY_CONFIDENCE, QStringLiteral("Confidence"),
                                       offOn};
    const BaseLayoutMenuRow countdown{MainToolbarBase::SETTINGS_MENU_KEY_COUNTDOWN,
                                      QStringLiteral("Timer Count"),
                                      {QStringLiteral("DOWN"), QStringLiteral("UP")}};
    QList<BaseLayoutMenuRow> rows;
    // When wanted, this row leads the menu in both variants, so it is added before they part ways.
    if (anonymousRow)
        rows << anonymous;
    // With the anonymous row this variant reads Anonymous, Timer Count, Confidence, Select
    // Screen..., four rows in all; without it, three.
    if (!v2ScreenCapture) {
        rows << countdown << confidence
             << BaseLayoutMenuRow{
                    MainToolbarBase::SETTINGS_MENU_KEY_SELECT_SCREEN, QString(), {QStringLiteral("Select Screen...")}};
        return rows;
    }
    // Five rows here, or six with the anonymous one. The select screen row keeps the key it has in
    // the other variant and differs only in where its caption comes from, so code that goes by the
    // key can treat both alike.
    rows << confidence << countdown
         << BaseLayoutMenuRow{MainToolbarBase::SETTINGS_MENU_KEY_CAPTURE_SCREEN,
                              QString(),
                              {MainToolbarBase::SETTINGS_MENU_NAME_CAPTURE_SCREEN}}
         << BaseLayoutMenuRow{MainToolbarBase::SETTINGS_MENU_KEY_MANAGE_SCREEN_CAPTURES,
                              QString(),
                              {MainToolbarBase::SETTINGS_MENU_NAME_MANAGE_SCREEN_CAPTURES}}
         << BaseLayoutMenuRow{MainToolbarBase::SETTINGS_MENU_KEY_SELECT_SCREEN,
                              QString(),
                              {MainToolbarBase::SETTINGS_MENU_NAME_SELECT_SCREEN}};
    return rows;
}

// The three capture commands, in the order the second-generation poll settings menu lists them. No
// flag is consulted: the More menu gets these rows in either capture mode.
QList<BaseLayoutMenuRow> baseLayoutMainMoreRows()
{
    return {{MainToolbarBase::SETTINGS_MENU_KEY_CAPTURE_SCREEN,
             QString(),
             {MainToolbarBase::SETTINGS_MENU_NAME_CAPTURE_SCREEN}},
            {MainToolbarBase::SETTINGS_MENU_KEY_MANAGE_SCREEN_CAPTURES,
             QString(),
             {MainToolbarBase::SETTINGS_MENU_NAME_MANAGE_SCREEN_CAPTURES}},
            {MainToolbarBase::SETTINGS_MENU_KEY_SELECT_SCREEN,
             QString(),
             {MainToolbarBase::SETTINGS_MENU_NAME_SELECT_SCREEN}}};
}

// Returns a menu that has its rows but no position, size or connections. The caller still has to
// place it, call platformInit, connect its signals and set its show state, as both menu builders
// below do.
clsVellCustomSettingsList *baseLayoutNewMenu(QDialog *toolbar, const QList<BaseLayoutMenuRow> &rows)
{
    auto *menu = new clsVellCustomSettingsList(toolbar);
    menu->setTopmost(true);
    for (const BaseLayoutMenuRow &row : rows)
        menu->addItem(row.key, row.label, row.values, QString());
    return menu;
}

} // namespace

// ---- Building

void MainToolbarBase::setupUIElementsForToolbar()
{
    // Set before the build starts, so that whatever runs during it already sees the new images as
    // in use.
    m_newButtonImagesInUse = true;
    setupUIElementsForToolbarWithNewImage();
}

void MainToolbarBase::setupUIElementsForToolbarWithNewImage()
{
    const LayoutConfig config = layoutParts().config;
    // The main buttons and the poll settings menu depend on the flags.
    if (MainWindow *mainWindow = MainWindow::g_singleton) {
        // Without a main window the flag members keep the values they already had, and the build
        // carries on with those.
        m_v2ScreenCaptureFeatureFlag = mainWindow->getV2ScreenCaptureFeatureFlag();
        // Only one pair of reaction and timer flags is refreshed, chosen by the layout's
        // configuration; the other pair is left untouched.
        if (config.eventFeatureFlags) {
            m_eventReactionsFeatureFlag = mainWindow->getReactionsForEventsFeatureFlag();
            m_eventTimerFeatureFlag = mainWindow->getTimerForEventsFeatureFlag();
        } else {
            m_reactionsFeatureFlag = mainWindow->getReactionsFeatureFlag();
            m_timerFeatureFlag = mainWindow->getTimerFeatureFlag();
        }
    }
    setupMainToolbarButtons();
    // Must be set before the first action group is added: the groups' button layout and the
    // fallback rectangle in pollMenuAnchor are both computed from this width.
    m_pollingToolsWidth = kBaseLayoutActionAreaWidth;
    // Without a theme manager both colours stay as they were.
    if (m_themeManager) {
        const clsVellTheme *theme = m_themeManager->getCurrent();
        m_mainBackgroundColor = theme->getColor(QStringLiteral("toolbar/main/background"));
        m_dividerColor = theme->getColor(QStringLiteral("toolbar/main/divider"));
    }
    // The exit button is taken to be the last main button. With an empty list the index is -1, for
    // which value() returns the null default, and the block is skipped. Adding a button after the
    // exit button would move this styling to the wrong one.
    if (clsMainToolbarSvgButton *exitButton = mainToolbarButtons().value(mainToolbarButtons().size() - 1, nullptr)) {
        exitButton->m_hoverBackgroundColor = QColor(0, 0, 0, 0);
        exitButton->setRolloverCustomImage(QString());
    }
    buildLayoutMainButton();

    // Has to precede createQuestionTypeCombo, which derives the selector's vertical position from
    // it.
    d->actionRowTop = 6;
    addMainToolbarToolsActionButton();
    addLayoutActionGroup(QStringLiteral("POLLING"));
    createQuestionTypeCombo();
    addLayoutActionGroup(QStringLiteral("POLLACT"));
    addLayoutActionGroup(QStringLiteral("ATTENDANCEACT"));
    // Has to come before buildActivityAnimations, which sizes the location button's frames from
    // the height set here.
    setLayoutTrailingButtonFields();
    addLayoutActionGroup(QStringLiteral("QUIZZING"));
    addLayoutActionGroup(QStringLiteral("QUIZOPEN"));
    addLayoutActionGroup(QStringLiteral("QUIZENDED"));

    buildActivityAnimations();
    buildActivityLabels();
    // Qt stacks later siblings above earlier ones, so the widgets created since the main button
    // would otherwise cover it wherever they overlap.
    if (m_mainButton)
        m_mainButton->raise();

    // The menus follow the POLLACT group because their anchor is the menu button's rectangle;
    // built earlier, they would get the fallback position.
    buildPollSettingsMenu();
    addToolsMenuOnMainToolbar();
    buildMainMoreMenu();
    // Group registration and tab order come last, once the buttons, selector, labels and menus
    // they may refer to exist.
    registerLayoutGroupWidgets();
    setupTabOrder();
    qCDebug(qxCategory).noquote() << "UI setup complete for main toolbar";
}

void MainToolbarBase::setLayoutTrailingButtonFields()
{
    d->actionButtonTop = 6;
    d->actionButtonWidth = 48;
    d->actionButtonHeight = 48;
}

void MainToolbarBase::buildLayoutMainButton()
{
    const QRect mainButtonRect(0, 0, kBaseLayoutMainButtonSize, kBaseLayoutMainButtonSize);
    // An elliptical region, so the corners of the square are not part of the main button's area.
    m_mainButtonRegion = QRegion(mainButtonRect, QRegion::Ellipse);
    QWidget *buttonWindow = getSvgButtonWindow();
    // In accessibility mode the button goes into the separate button window if there is one; in
    // all other cases the toolbar itself is the parent.
    QWidget *parent = globalAccessibility && buttonWindow ? buttonWindow : this;
    m_mainButton =
        new clsSvgActionButton(parent, layoutThemeResource(QStringLiteral("images/enabled/toolbar-main-closed")));
    // Lets the toolbar see the button's events before the button handles them.
    m_mainButton->installEventFilter(this);
    // Forwarded so that the toolbar can be dragged by its main button.
    m_mainButton->m_forwardMouseEvents = true;
    // Kept hidden while it is configured and connected; the show() at the end reveals it complete.
    m_mainButton->hide();
    // The region's bounding box loses a pixel row to the ellipse's raster.
    m_mainButton->setRect(mainButtonRect);
    m_mainButton->m_groupPrefix = QStringLiteral("MAIN");
    m_mainButton->m_prefix = QStringLiteral("main");
    m_mainButton->setHoverSource(layoutThemeResource(QStringLiteral("images/hover/toolbar-main")));
    m_mainButton->setCustomTooltip(clsSvgActionButton::TT_COLLAPSE_MAIN);
    // A press goes to the handler for action buttons, while the three raw mouse signals below feed
    // the dragging code separately.
    connect(m_mainButton, &clsSvgActionButton::on_buttonPressed, this, &MainToolbarBase::handleActionButton);
    connect(m_mainButton, &clsSvgActionButton::on_mouseMoveEvent, this, &MainToolbarBase::handleForwardedMouseMove);
    connect(m_mainButton, &clsSvgActionButton::on_mousePressEvent, this, &MainToolbarBase::handleForwardedMousePress);
    connect(m_mainButton, &clsSvgActionButton::on_mouseReleaseEvent, this,
            &MainToolbarBase::handleForwardedMouseRelease);
    setupMainToolbarButtonAccessibility(m_mainButton, QStringLiteral("main"), QString());
    m_mainButton->show();
}

// Adds one named group of buttons. The layout helper supplies the specifications for the current
// tools width and calls back into the toolbar to create each button and to resolve its image keys.
void MainToolbarBase::addLayoutActionGroup(const QString &group)
{
    const auto add = [this](const ToolbarActionButtonSpec &spec) {
        addActionButton(spec.section, spec.name, spec.normalImage, spec.hoverImage, spec.tooltip, spec.rect,
                        QColor(Qt::transparent), QColor(Qt::transparent), QString());
        // The new button is fetched from the map under its section and name key, so the helper
        // gets a null pointer if no button was stored under that key.
        return m_actionButtons.value(ToolbarActionButtonRegistry::key(spec.section, spec.name), nullptr);
    };
    // Image keys pass through the theme lookup here, so the layout entries can stay independent of
    // the theme.
    ToolbarActionButtonLayout::addButtons(
        add, ToolbarActionButtonLayout::entries(m_pollingToolsWidth, group),
        [this](const QString &key) { return layoutThemeResource(key); }, TT_OPEN_ROSTER);
}

// The selector goes into the button window only if the caller asks for it, accessibility mode is
// on and that window exists. If one of the three is missing, the toolbar hosts it.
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
    // The first entry is added and selected before the signal is connected, so this initial
    // selection does not reach the change handler.
    m_questionTypeCombo->handleAddItem(clsQuestionTypes::QUESTION_TYPE_KEY_MC, clsQuestionTypes::QUESTION_TYPE_TEXT_MC);
    m_questionTypeCombo->handleSetCurrent(0);
    m_questionTypeCombo->hide();
    // With a row top of 6 the selector starts at y = 14. At 32 pixels high its middle is y = 30,
    // level with the 48-pixel buttons that start at 6.
    m_questionTypeCombo->move(134, d->actionRowTop + 8);
    connect(m_questionTypeCombo, &clsVellCustomCombo::onSelectionChanged, this,
            &MainToolbarBase::handleQuestionTypeComboSelectionChanged);
    m_questionTypeCombo->setAccessibleName(QStringLiteral("Question Type Selector"));
    m_questionTypeCombo->setListWidgetAccessibleName(QStringLiteral("Question Type List"));
}

void MainToolbarBase::buildActivityAnimations()
{
    const float rate = float(m_animationFramesPerSecond);
    const QString mainClosed = QStringLiteral("images/enabled/toolbar-main-closed");
    // Serves as a probe as well as the main button's animator: if it turns out invalid, no
    // activity animator is created and the animator members keep their values.
    auto *test = new clsAnimator(this, rate, kBaseLayoutAnimationSeconds, layoutThemeResource(mainClosed),
                                 QSize(kBaseLayoutMainButtonSize, kBaseLayoutMainButtonSize));
    qCDebug(qxCategory).noquote() << "test animator created, valid=" << ToolbarLogScrub::flag(test->isValid());
    if (!test->isValid()) {
        qCWarning(qxCategory).noquote() << "Animator object invalid - see preceding messages for details";
        // Deletion is deferred to the event loop.
        test->deleteLater();
        return;
    }

    const QList<float> dataStartOffsets{0.0f, 0.8f};
    qCDebug(qxCategory).noquote() << "dataStartOffsets.length=" << dataStartOffsets.size();
    // The data sets and renderers are locals handed over by address, so those pointers are good
    // only until this method returns.
    clsAnimationDataSonar logo(kBaseLayoutLogoPulseMinRadius, kBaseLayoutLogoPulseMaxRadius, dataStartOffsets);
    // By the growth formula given for the logo pulse, medium rings reach about 13.2 + 1.04 x 8.88
    // = 22.4 and small ones about 18.8, both under 24, half the height of a 48-pixel frame.
    clsAnimationDataSonar medium(13.2f, 22.08f, dataStartOffsets);
    clsAnimationDataSonar small(9.6f, 18.48f, dataStartOffsets);
    clsAnimationRenderSonar white(QColor(255, 255, 255), 1.75);
    // Dividing by 2.0 keeps the half pixel: a diameter of 41 gives 20.5, where integer division
    // would give 20 and set the rings off centre.
    white.setCentre(QPointF(ToolbarWindowShape::LOGO_LEFT_PX + ToolbarWindowShape::LOGO_DIAMETER_PX / 2.0,
                            ToolbarWindowShape::LOGO_TOP_PX + ToolbarWindowShape::LOGO_DIAMETER_PX / 2.0));
    clsAnimationRenderSonar blue(QColor(85, 118, 186), 1.75);

    // One animator to build. The member pointer lets the loop store each result in its own field
    // without a branch per activity.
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
    // Rectangles built from two points include both corners: (11, 12) to (35, 35) is 25 x 24
    // pixels, and the quizzing one, ending at 34, is 25 x 23. That is why the location row
    // subtracts 1 from the height.
    const Activity activities[] = {
        {&MainToolbarBase::m_pollingButtonAnimator, "polling", "images/enabled/empty-image", QSize(48, 48),
         QRect(QPoint(11, 12), QPoint(35, 35)), &medium, false},
        {&MainToolbarBase::m_quizzingButtonAnimator, "quizzing", "images/enabled/empty-image", QSize(48, 48),
         QRect(QPoint(11, 12), QPoint(35, 34)), &medium, true},
        {&MainToolbarBase::m_locationButtonAnimator, "location", "images/activated/location-button-v3",
         QSize(48, d->actionButtonHeight), QRect(QPoint(0, 0), QPoint(47, d->actionButtonHeight - 1)), &small, false},
        {&MainToolbarBase::m_bluetoothButtonAnimator, "bluetooth", "images/enabled/bluetooth-button", QSize(56, 48),
         QRect(QPoint(0, 0), QPoint(55, 47)), &small, true},
    };
    const bool withQuizAndBluetooth = layoutParts().config.quizAndBluetoothAnimators;
    int mainCount = 0;
    bool first = true;
    for (const Activity &a : activities) {
        // A skipped activity leaves its animator member as it was.
        if (a.quizOrBluetooth && !withQuizAndBluetooth)
            continue;
        auto *animator = new clsAnimator(this, rate, kBaseLayoutAnimationSeconds,
                                         layoutThemeResource(QString::fromLatin1(a.image)), a.frameSize);
        this->*a.member = animator;
        animator->setBaseRenderRect(a.baseRect);
        // The main button's frames are rendered once, alongside the first activity. Polling is
        // first and is not subject to the skip above, so mainCount gets its value in every
        // configuration; keep an unconditional entry at the head of the table.
        if (first) {
            mainCount = test->renderFrames(&logo, &white);
            first = false;
        }
        // This count is only logged. The activity's member is already assigned, whatever number
        // comes back.
        const int count = animator->renderFrames(a.data, &blue);
        qCDebug(qxCategory).noquote() << "renderFrames returned" << mainCount << a.name << count;
    }

    // The main animator is published only if it produced frames; otherwise its member stays as it
    // was and the object is discarded.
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
    // A missing theme manager is passed on as a null theme; the two style strings are filled in by
    // reference.
    getLabelStyleSheetForTheme(m_themeManager ? m_themeManager->getCurrent() : nullptr, valueStyle, headerStyle);

    enum Kind { Icon, Header, Value, Countdown };
    // One label or countdown to create. A null label pointer means the widget is reached only
    // through its list, as for fixed headings whose text needs no updating. Countdown rows have no
    // list, only their own member.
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
    // Headings sit at y = 8 with their value or countdown below at y = 20 and the same x. The Poll
    // and Quiz blocks both start at x = 157, so showing them together would draw one over the
    // other.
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
            // The poll and quiz countdowns share one timeout handler, and each is stored straight
            // in its member.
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
            // The first arg() fills the lowest-numbered marker with the font size and the second
            // fills the next one with the text, so the format strings must number them in that
            // order.
            const QString text =
                header ? POLLING_LABEL_HEADER_STYLE_FORMAT.arg(m_smallFontSize).arg(QLatin1String(row.text))
                       : POLLING_LABEL_STYLE_FORMAT.arg(m_largeFontSize).arg(QLatin1String(row.text));
            // The toolbar is the Qt parent and owns the label; the list and member filled below
            // merely point to it.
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
    const clsSvgActionButton *menuButton = m_actionButtons.value(ToolbarButtonKeys::pollActMenu(), nullptr);
    // The fallback must be kept in step with the button layout by hand. Its x follows the tools
    // width: a width of 300 would put it at 337.
    const QRect rect = menuButton ? menuButton->buttonRect() : QRect(m_pollingToolsWidth + 37, 6, 44, 48);
    // Moves the rectangle from toolbar coordinates to those of the window's frame position: with
    // the toolbar at (100, 50), a button at y = 6 gives an anchor at y = 56.
    return rect.translated(frameGeometry().topLeft());
}

void MainToolbarBase::buildPollSettingsMenu()
{
    qCDebug(qxCategory).noquote() << "m_v2ScreenCaptureFeatureFlag="
                                  << ToolbarLogScrub::flag(m_v2ScreenCaptureFeatureFlag);
    // The rows are fixed at this point from the capture flag and the configuration, so a later
    // change of the flag does not alter a menu already built.
    m_settingsMenu = baseLayoutNewMenu(
        this, baseLayoutPollSettingsRows(m_v2ScreenCaptureFeatureFlag, layoutParts().config.anonymousPollSetting));
    m_settingsMenu->setAccessibleName(QStringLiteral("Polling Options"));
    m_settingsMenu->placeAndSize(pollMenuAnchor(), kBaseLayoutMenuWidth, globalAccessibility);
    m_settingsMenu->platformInit();
    connect(m_settingsMenu, &clsVellCustomSettingsList::on_settingChanged, this,
            &MainToolbarBase::handleMenuSettingChanged);
    connect(m_settingsMenu, &clsVellCustomSettingsList::on_lostFocus, this, &MainToolbarBase::handleMenuLostFocus);
    connect(m_settingsMenu, &clsVellCustomSettingsList::on_tabPressed, this, &MainToolbarBase::handleMenuTabPressed);
    // Starts closed, after placement and platform setup are done.
    m_settingsMenu->setShowState(false);
}

void MainToolbarBase::buildMainMoreMenu()
{
    m_mainMoreMenu = baseLayoutNewMenu(this, baseLayoutMainMoreRows());
    // Same anchor and width as the poll settings menu, so the two would cover each other if both
    // were open.
    m_mainMoreMenu->placeAndSize(pollMenuAnchor(), kBaseLayoutMenuWidth, globalAccessibility);
    m_mainMoreMenu->platformInit();
    // The More menu reports to handlers of its own, which keeps its commands apart from changes to
    // poll settings.
    connect(m_mainMoreMenu, &clsVellCustomSettingsList::on_settingChanged, this,
            &MainToolbarBase::handleMainMoreMenuSettingChanged);
    connect(m_mainMoreMenu, &clsVellCustomSettingsList::on_lostFocus, this,
            &MainToolbarBase::handleMainMoreMenuLostFocus);
    m_mainMoreMenu->setShowState(false);
}

// ---- Re-initialising for the accessibility mode

void MainToolbarBase::layoutQuizResultsFocusPolicy()
{
    // Without a quiz results window there is nothing to adjust; otherwise the window sets its bar
    // chart's focus policy itself.
    if (m_quizResultsWindow)
        m_quizResultsWindow->setupBarChartFocusPolicy();
}
