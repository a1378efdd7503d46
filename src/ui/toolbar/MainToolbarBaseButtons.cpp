#include "ui/toolbar/MainToolbarBase.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>

#include <initializer_list>
#include <QVBoxLayout>

#include "api/clsQuestionTypes.h"
#include "api/clsVellCourseSession.h"
#include "platforms/AccessibilityHelper.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/dialogs/dlgEndQuizSessionPrompt.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/ToolbarCaptureSource.h"
#include "ui/toolbar/ToolbarCountText.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

namespace {

// The combo-box role of the platform accessibility layer.
constexpr int BASE_BUTTONS_ACCESSIBLE_ROLE_COMBO = 46;

// The settings keys and values both toolbars' menus use.
const QString kBaseButtonsCountdownDown = QStringLiteral("DOWN");

// key, display name
const char *const kBaseButtonsQuestionTypeNames[][2] = {
    {"multi", "Multiple Choice"},
    {"multianswer", "Multiple Answer"},
    {"short", "Short Answer"},
    {"numeric", "Numeric"},
    {"stem", "Formula/Symbol"},
    {"long", "Long Answer"},
    {"target", "Target"},
    {"groups multiple choice", "Group Multiple Choice"},
    {"group questions", "Group Questions"},
    {"individual questions", "Individual Questions"},
};

bool baseButtonsIsCaptureSetting(const QString &key)
{
    return key == QLatin1String("captureScreen") || key == QLatin1String("manageScreenCaptures")
           || key == QLatin1String("selectScreen");
}

} // namespace

// ---- Menus

void MainToolbarBase::handleMenuSettingChanged(QString settingKey, QString settingValue)
{
    if (settingKey == SETTINGS_MENU_KEY_COUNTDOWN) {
        const bool countDown = settingValue == kBaseButtonsCountdownDown;
        qCDebug(qxCategory) << "countdown" << ToolbarLogScrub::flag(countDown) << "str:" << settingValue;
        d->countdownMenuOn = countDown;
        if (countDown) {
            setCountdownMode(true, MENU_COUNTDOWN_SECONDS);
            setCountdownModeForQuizzing(true, MENU_COUNTDOWN_SECONDS);
        } else {
            setCountdownMode(false, countUpStartSeconds(m_pollCountdownWidget));
            setCountdownModeForQuizzing(false, countUpStartSeconds(m_quizCountdownWidget));
        }
    } else if (settingKey == SETTINGS_MENU_KEY_CONFIDENCE) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << settingKey << settingValue;
        qCDebug(qxCategory) << "isConfidence" << ToolbarLogScrub::flag(settingValue == SETTINGS_MENU_VALUE_ON)
                            << "str:" << settingValue;
    } else if (baseButtonsIsCaptureSetting(settingKey)) {
        showScreenShotSelectionDlg();
    } else {
        qCDebug(qxCategory) << "New (unhandled) setting for" << settingKey << ":" << settingValue;
    }
}

void MainToolbarBase::handleMainMoreMenuSettingChanged(QString settingKey, QString settingValue)
{
    if (baseButtonsIsCaptureSetting(settingKey))
        showScreenShotSelectionDlg();
    else
        qCDebug(qxCategory) << "New (unhandled) setting for" << settingKey << ":" << settingValue;
}

// ---- Expand and collapse

void MainToolbarBase::handleMainDuruvButtonClick(bool bClickedByUser, bool isCloseEvent)
{
    const QString *tooltip = nullptr;
    if (m_expanded) {
        m_collapsedByMainButton = true;
        m_collapseReferencePosition = pos();
        onCollapseToolbar();
        tooltip = &clsSvgActionButton::TT_EXPAND_MAIN;
    } else {
        if (bClickedByUser || m_prevCollapsedPosition == QPoint(0, 0) || m_prevCollapsedPositionSettled) {
            m_prevPosition = pos();
            m_prevCollapsedPosition = pos();
            qCDebug(qxCategory) << "m_prevCollapsedPosition=" << m_prevCollapsedPosition;
        }
        m_prevCollapsedPositionValid = true;
        m_movedSinceCollapse = false;
        m_movedSincePrevPosition = false;
        onExpandToolbar(isCloseEvent);
        tooltip = &clsSvgActionButton::TT_COLLAPSE_MAIN;
    }
    if (!m_mainButton)
        return;
    const bool tooltipWasShown = m_mainButton->handleKillTooltip();
    m_mainButton->setCustomTooltip(*tooltip);
    if (tooltipWasShown)
        m_mainButton->handleShowTooltip();
}

// ---- The row of main buttons

clsMainToolbarSvgButton *MainToolbarBase::createMainToolbarButton(const QRect &rect, const QString &enabledImageKey,
                                                                  const QString &disabledImageKey, const QString &key,
                                                                  const QString &tooltip)
{
    clsVellTheme *theme = m_themeManager ? m_themeManager->getCurrent() : nullptr;
    const QString enabledImage = theme ? theme->getResource(enabledImageKey) : QString();
    const QString disabledImage = theme ? theme->getResource(disabledImageKey) : QString();
    clsMainToolbarSvgButton *button = nullptr;
    if (globalAccessibility && m_svgButtonWindow) {
        qCDebug(qxCategory) << "new clsMainToolbarSvgButton( m_svgButtonWindow..)";
        button = new clsMainToolbarSvgButton(m_svgButtonWindow.get(), enabledImage, disabledImage, rect, QRegion(rect),
                                             QString());
    } else {
        qCDebug(qxCategory) << "new clsMainToolbarSvgButton( this..)";
        button = new clsMainToolbarSvgButton(static_cast<IMainToolbarWindow *>(this), enabledImage, disabledImage, rect,
                                             QRegion(rect), QString());
    }
    button->installEventFilter(this);
    button->hide();
    button->setRect(rect);
    button->m_groupPrefix = QStringLiteral("MAIN");
    button->m_prefix = key;
    connect(button, &clsMainToolbarSvgButton::on_buttonPressed, this, &MainToolbarBase::handleActionButton);
    setupMainToolbarButtonAccessibility(button, key, tooltip);
    button->show();
    return button;
}

clsMainToolbarSvgButton *MainToolbarBase::createMainToolbarButtonPlaceholder()
{
    auto *placeholder = new clsMainToolbarSvgButton(static_cast<IMainToolbarWindow *>(nullptr), QString(), QString(),
                                                    QRect(), QRegion(), QString());
    // Parentless, so it would outlive the toolbar otherwise.
    connect(this, &QObject::destroyed, placeholder, [placeholder] { delete placeholder; });
    return placeholder;
}

void MainToolbarBase::discardMainToolbarButton(clsMainToolbarSvgButton *&button)
{
    if (!button)
        return;
    button->hide();
    button->deleteLater();
    button = nullptr;
}

void MainToolbarBase::buildMainButtonRow(clsMainToolbarSvgButton **buttons, int count, const MainRowTables &tables,
                                         QPoint topLeft, int size, const std::function<bool(int)> &absent)
{
    for (int i = 0; i < count; ++i)
        discardMainToolbarButton(buttons[i]);
    int x = topLeft.x();
    for (int i = 0; i < count; ++i) {
        if (absent(i)) {
            qCDebug(qxCategory) << "main button" << tables.keys[i] << "made without a parent, out of the row";
            buttons[i] = createMainToolbarButtonPlaceholder();
            continue;
        }
        buttons[i] = createMainToolbarButton(QRect(x, topLeft.y(), size, size), tables.enabledImages[i],
                                             tables.disabledImages[i], tables.keys[i], tables.tooltips[i]);
        x += size;
    }
}

void MainToolbarBase::clearRollover(clsMainToolbarSvgButton *button)
{
    if (!button)
        return;
    button->m_hoverBackgroundColor = QColor(0, 0, 0, 0);
    button->setRolloverCustomImage(QString());
}

void MainToolbarBase::addLowerWindowsToAccessibleLayout()
{
    if (!accessibleLayout() || !m_layout)
        return;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << QStringLiteral("isToolbarVisible=%1,isResultsWindowVisible=%2")
                                         .arg(m_svgButtonWindow && m_svgButtonWindow->isVisible() ? 1 : 0)
                                         .arg(m_resultsWindow && m_resultsWindow->isVisible() ? 1 : 0);
    qCDebug(qxCategory) << "m_layout->addWidget(m_svgButtonWindow, 0) and addWidget(m_resultsWindow)";
    if (m_svgButtonWindow)
        m_layout->addWidget(m_svgButtonWindow, 0);
    if (m_resultsWindow)
        m_layout->addWidget(m_resultsWindow, 0);
    if (m_quizResultsWindow) {
        qCDebug(qxCategory) << "add m_quizResultsWindow into m_layout";
        m_layout->addWidget(m_quizResultsWindow, 0);
    }
    if (m_rosterWindow)
        m_layout->addWidget(m_rosterWindow, 0);
    if (m_participantsWindow)
        m_layout->addWidget(m_participantsWindow, 0);
}

void MainToolbarBase::setupTabOrder()
{
    qCDebug(qxCategory) << "=== Setting up tab order ===";
    qCDebug(qxCategory) << "m_mainButton exists:" << ToolbarLogScrub::flag(m_mainButton);

    const QList<clsMainToolbarSvgButton *> buttons = mainToolbarButtons();
    QList<bool> usable(buttons.size(), false);
    int first = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        const QSize hint = buttons[i] ? buttons[i]->sizeHint() : QSize();
        usable[i] = buttons[i] && hint.width() >= 1 && hint.height() >= 1;
        qCDebug(qxCategory) << "main button[" << i << "] exists:" << ToolbarLogScrub::flag(buttons[i])
                            << "hasValidSize:" << ToolbarLogScrub::flag(usable[i]) << "sizeHint:" << hint;
        if (usable[i] && first < 0)
            first = i;
    }

    if (first >= 0) {
        if (m_mainButton) {
            QWidget::setTabOrder(m_mainButton, buttons[first]);
            qCDebug(qxCategory) << "Tab order: m_mainButton -> main button[" << first << "]";
        }
        int previous = first;
        for (int i = first + 1; i < buttons.size(); ++i) {
            if (!usable[i]) {
                qCDebug(qxCategory) << "Skipping button with empty size hint at index:" << i;
                continue;
            }
            QWidget::setTabOrder(buttons[previous], buttons[i]);
            qCDebug(qxCategory) << "Tab order: main button[" << previous << "] -> main button[" << i << "]";
            previous = i;
        }
    }

    setupPollingTabOrder();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "=== Tab order setup complete ===";
}

// ---- Accessibility texts

QString MainToolbarBase::lookupAccessibleName(ButtonsTextTable table, const QString &section, const QString &name)
{
    for (int i = 0; i < table.count; ++i) {
        const ButtonsTextRow &row = table.rows[i];
        if (section == QLatin1String(row.section) && name == QLatin1String(row.name))
            return QString::fromUtf8(row.text);
    }
    if (name.isEmpty())
        return QStringLiteral(" Button");
    return name.at(0).toUpper() + name.mid(1) + QStringLiteral(" Button");
}

void MainToolbarBase::setupButtonAccessibility(clsSvgActionButton *button, const QString &section, const QString &name,
                                               const QString &)
{
    if (!button)
        return;
    const QString accessibleName = lookupAccessibleName(accessibleNameTable(), section, name);
    const QString description;
    AccessibilityHelper::setupCustomControlAccessibility(button, accessibleName, description);
    AccessibilityHelper::setupKeyboardNavigation(button);
    qCDebug(qxCategory).noquote() << "Accessibility setup for button:" << section + QLatin1Char('.') + name
                                  << "Name:" << accessibleName << "Description:" << description;
}

void MainToolbarBase::setupMainToolbarButtonAccessibility(QWidget *button, const QString &key, const QString &)
{
    if (!button) {
        qCDebug(qxCategory).noquote() << "Warning: Cannot setup accessibility for null button:" << key;
        return;
    }
    const ButtonsMainAccessibilityTexts texts = mainButtonAccessibilityTexts();
    QString name = QStringLiteral("%1 Button").arg(key);
    QString description = QString::fromUtf8(texts.defaultDescription).arg(key);
    for (int i = 0; i < texts.rows.count; ++i) {
        const ButtonsTextRow &row = texts.rows.rows[i];
        if (key == QLatin1String(row.section)) {
            name = QString::fromUtf8(row.name);
            description = QString::fromUtf8(row.text);
            break;
        }
    }
    AccessibilityHelper::setupCustomControlAccessibility(button, name, description);
    AccessibilityHelper::setupKeyboardNavigation(button);
    qCDebug(qxCategory).noquote() << texts.logPrefix << key << "Name:" << name << "Description:" << description;
}

void MainToolbarBase::updateButtonAccessibilityState(const QString &key, const QString &state)
{
    if (!m_actionButtons.contains(key)) {
        qCDebug(qxCategory).noquote() << "Warning: Cannot update accessibility for unknown button:" << key;
        return;
    }
    clsSvgActionButton *button = m_actionButtons.value(key);
    if (!button)
        return;
    const QStringList parts = key.split(QLatin1Char('.'));
    if (parts.size() != 2)
        return;

    const QString name = lookupAccessibleName(accessibleNameTable(), parts.at(0), parts.at(1));
    const QString baseDescription;
    QString description = baseDescription;
    if (!state.isEmpty())
        description = QStringLiteral("Current state: %1. %2").arg(state, baseDescription);
    AccessibilityHelper::setAccessibleText(button, name, description);

    const QString &buttonName = parts.at(1);
    if (buttonName == QLatin1String("start") || buttonName == QLatin1String("stop")
        || buttonName == QLatin1String("results"))
        AccessibilityHelper::announceToScreenReader(QStringLiteral("%1 is now %2").arg(name, state));
    qCDebug(qxCategory).noquote() << "Updated accessibility state for" << key << "to:" << state;
}

QString MainToolbarBase::getQuestionTypeDisplayName(const QString &key)
{
    for (const auto &row : kBaseButtonsQuestionTypeNames) {
        if (key == QLatin1String(row[0]))
            return QString::fromUtf8(row[1]);
    }
    qCDebug(qxCategory).noquote() << "Unknown question type key:" << key;
    return key;
}

void MainToolbarBase::setupPollingTabOrder()
{
    clsSvgActionButton *start = m_actionButtons.value(ToolbarButtonKeys::pollingStart(), nullptr);
    clsSvgActionButton *results = m_actionButtons.value(ToolbarButtonKeys::pollingResults(), nullptr);
    if (!start || !results || !m_questionTypeCombo) {
        qCDebug(qxCategory) << "Warning: Cannot set up polling tab order - one or more widgets are null";
        return;
    }
    QWidget::setTabOrder(start, m_questionTypeCombo);
    QWidget::setTabOrder(m_questionTypeCombo, results);
    m_questionTypeCombo->setProperty("accessibleRole", BASE_BUTTONS_ACCESSIBLE_ROLE_COMBO);
    m_questionTypeCombo->setAttribute(Qt::WA_MacShowFocusRect, true);
    if (QAccessible::isActive()) {
        QAccessibleEvent created(m_questionTypeCombo, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&created);
        qCDebug(qxCategory) << "Sent ObjectCreated accessibility event for question type combo";
    }
    const QString key = m_questionTypeCombo->getCurrentKey();
    updateQuestionTypeComboAccessibility(key.isEmpty() ? QStringLiteral("Multiple Choice")
                                                       : getQuestionTypeDisplayName(key));
    qCDebug(qxCategory).noquote() << "Polling tab order established: start → question type → results";
}

// ---- Live counts

namespace {

QString baseButtonsColourCss(const char *property, const QColor &colour)
{
    return QString::asprintf("%s: #%02x%02x%02x; ", property, colour.red(), colour.green(), colour.blue());
}

} // namespace

void MainToolbarBase::setCountLabelText(QLabel *label, const QString &text)
{
    label->setText(ToolbarCountText::styled(POLLING_LABEL_STYLE_FORMAT, m_largeFontSize, text));
}

void MainToolbarBase::handleRespondentCountReset(int questionType)
{
    handleRespondentCountChanged(0, questionType, AnswerBody(), QMap<QString, int>(), QMap<QString, int>());
}

void MainToolbarBase::handleRespondentCountChanged(int respondentCount, int questionType, AnswerBody,
                                                   QMap<QString, int>, QMap<QString, int>)
{
    if (!m_respondentCountLabel) {
        qCWarning(qxCategory) << "null label, ignoring" << respondentCount;
        return;
    }
    const int groupsCount = m_courseSession ? m_courseSession->presentGroupsCount() : 0;
    setCountLabelText(
        m_respondentCountLabel,
        ToolbarCountText::respondents(respondentCount, clsQuestionTypes::isGroupQuestion(questionType), groupsCount));
}

void MainToolbarBase::handleRespondentChanged(int, int, AnswerBody, QMap<QString, int>, QMap<QString, int>) {}

void MainToolbarBase::handlePresentGroupsCountChanged(int groupsCount, int respondentCount, int questionType)
{
    qCDebug(qxCategory) << "handlePresentGroupsCountChanged"
                        << "groupsCount: " << groupsCount << "questionType: " << questionType;
    if (!m_respondentCountLabel) {
        qCWarning(qxCategory) << "null label, ignoring" << respondentCount;
        return;
    }
    if (!clsQuestionTypes::isGroupQuestion(questionType)) {
        qCDebug(qxCategory) << "NOT a group question";
        return;
    }
    setCountLabelText(m_respondentCountLabel, ToolbarCountText::respondents(respondentCount, true, groupsCount));
}

void MainToolbarBase::handleSubmitQuizMap(QMap<QString, QString> quizMap, int totalSubmittedCount)
{
    qCDebug(qxCategory) << "handleSubmitQuizMap";
    if (!m_submittedCountLabel) {
        qCWarning(qxCategory) << "null label, ignoring" << quizMap;
        return;
    }
    m_submitQuizMap = quizMap;
    setCountLabelText(m_submittedCountLabel, ToolbarCountText::submitted(totalSubmittedCount));
}

void MainToolbarBase::handleSubmitQuizCount(int submittedCount)
{
    qCDebug(qxCategory) << "handleSubmitQuizCount";
    if (!m_submittedCountLabel) {
        qCWarning(qxCategory) << "null label, ignoring submitted count" << submittedCount;
        return;
    }
    m_submittedQuizCount = submittedCount;
    setCountLabelText(m_submittedCountLabel, ToolbarCountText::submitted(submittedCount));
}

// ---- Countdown

void MainToolbarBase::handleCountdownTimeout()
{
    qCDebug(qxCategory) << "countdown timeout";
    if (!m_isButtonTriggeredStop && m_pollStartConfirmed) {
        m_isCountdownTimerTriggeredStop = true;
        ToolbarActionButtonRegistry(m_actionButtons).setEnabled({ToolbarButtonKeys::pollingStart()}, false);
        handleStopSession(3000);
        return;
    }
    qCDebug(qxCategory) << "m_isButtonTriggeredStop has been processed, so ignore the countdown timeout";
    if (m_pollCountdownWidget)
        m_pollCountdownWidget->pauseTimer();
}

void MainToolbarBase::adjustCountdownRemaining(int seconds)
{
    if (m_displayMode != MODE_POLLACT || !m_pollCountdownWidget) {
        qCWarning(qxCategory) << "adjustCountdownRemaining: cannot apply" << seconds;
        return;
    }
    if (!m_pollCountdownWidget->isCountdown()) {
        qCWarning(qxCategory) << "adjustCountdownRemaining: not in countdown mode";
        return;
    }
    m_pollCountdownWidget->adjustCountdownTimeRemaining(seconds);
}

void MainToolbarBase::setSpinnerVisibility()
{
    if (m_displayMode == MODE_POLLACT) {
        if (!m_pollCountdownWidget) {
            qCWarning(qxCategory) << "setSpinnerVisibility: no countdown widget!";
            return;
        }
        const bool countingDown = m_pollCountdownWidget->isCountdown();
        setButtonVisibility(ToolbarButtonKeys::pollActSpinUp(), countingDown);
        setButtonVisibility(ToolbarButtonKeys::pollActSpinDown(), countingDown);
    } else if (m_displayMode == MODE_QUIZOPEN) {
        // A quiz's time cannot be adjusted.
        setButtonVisibility(ToolbarButtonKeys::quizOpenSpinUp(), false);
        setButtonVisibility(ToolbarButtonKeys::quizOpenSpinDown(), false);
    } else {
        qCDebug(qxCategory) << "setSpinnerVisibility(): ignoring, display mode=" << m_displayMode;
    }
}

void MainToolbarBase::setButtonVisibility(QString key, bool visible)
{
    ToolbarActionButtonRegistry(m_actionButtons).setVisibility(key, visible);
}

// ---- Action buttons

void MainToolbarBase::setEnabledAllButtons(bool enabled)
{
    for (clsMainToolbarSvgButton *button : mainToolbarButtons()) {
        if (button)
            button->setEnabled(enabled);
    }
    ToolbarActionButtonRegistry registry(m_actionButtons);
    registry.setEnabled(registry.keys(), enabled);
}

void MainToolbarBase::wireButtonsRegistry(ToolbarActionButtonRegistry &registry)
{
    registry.setFocusFallback(m_mainButton);
    registry.setButtonSetup([this](clsSvgActionButton *button, const QString &section, const QString &name) {
        button->installEventFilter(this);
        connect(button, &clsSvgActionButton::on_buttonPressed, this, &MainToolbarBase::handleActionButton);
        setupButtonAccessibility(button, section, name);
    });
}

void MainToolbarBase::addActionButton(QString section, QString name, QString normalImage, QString hoverImage,
                                      QString tooltip, QRect rect, QColor background, QColor hoverBackground, QString)
{
    QWidget *parent = this;
    if (globalAccessibility && m_svgButtonWindow)
        parent = m_svgButtonWindow;
    ToolbarActionButtonSpec spec;
    spec.section = section;
    spec.name = name;
    spec.normalImage = normalImage;
    spec.hoverImage = hoverImage;
    spec.tooltip = tooltip;
    spec.rect = rect;
    spec.background = background;
    spec.hoverBackground = hoverBackground;
    ToolbarActionButtonRegistry registry(m_actionButtons);
    wireButtonsRegistry(registry);
    registry.add(parent, spec);
}

void MainToolbarBase::deleteActionButton(QString section, QString name)
{
    ToolbarActionButtonRegistry(m_actionButtons).remove(section, name);
}

// ---- Label styles

void MainToolbarBase::getLabelStyleSheetForTheme(clsVellTheme *theme, QString &valueStyle, QString &headerStyle)
{
    if (!theme)
        return;
    const QColor background = theme->getColor(QStringLiteral("label/background"));
    const QColor text = theme->getColor(QStringLiteral("label/text"));
    const QColor header = theme->getColor(QStringLiteral("label/headertext"));

    valueStyle = QStringLiteral("QLabel {");
    if (background != QColor(Qt::transparent))
        valueStyle += baseButtonsColourCss("background-color", background);
    headerStyle = valueStyle;
    valueStyle += baseButtonsColourCss("color", text) + QLatin1Char('}');
    headerStyle += baseButtonsColourCss("color", header) + QLatin1Char('}');
}

// ---- Action-button dispatch

namespace {

// The animation states of a main button pulsing for an activity that still
// runs behind the main view.
constexpr int BASE_BUTTONS_POLL_PULSE = 11;
constexpr int BASE_BUTTONS_QUIZ_PULSE = 13;
constexpr int BASE_BUTTONS_SPIN_SECONDS = 30;

} // namespace

void MainToolbarBase::handleActionButton(QString buttonPrefix)
{
    const QString &key = buttonPrefix;
    qCDebug(qxCategory) << Q_FUNC_INFO << key << " button pressed";
    onKillAllTooltips();
    // Only the two poll groups have a settings menu button.
    const QString section = m_displayMode == MODE_POLLING   ? QStringLiteral("POLLING.")
                            : m_displayMode == MODE_POLLACT ? QStringLiteral("POLLACT.")
                                                            : QString();
    emit on_cancelChildActions();
    if (key != QLatin1String("menu"))
        handleMenuLostFocus();
    if (key != QLatin1String("tools"))
        handleToolsMenuLostFocus();

    if (key == QLatin1String("close") || key == QLatin1String("collapse")) {
        buttonsBackOut(key == QLatin1String("close") ? MODE_MAIN : MODE_COLLAPSED, section);
    } else if (key == QLatin1String("start")) {
        buttonsStartPoll(key);
    } else if (key == QLatin1String("stop")) {
        buttonsStop(key);
    } else if (key == QLatin1String("spinup") || key == QLatin1String("spindown")) {
        if (m_displayMode == MODE_POLLACT || m_displayMode == MODE_QUIZOPEN)
            adjustCountdownRemaining(key == QLatin1String("spinup") ? BASE_BUTTONS_SPIN_SECONDS
                                                                    : -BASE_BUTTONS_SPIN_SECONDS);
        else
            qCWarning(qxCategory) << "Invalid action" << key << "for non-polling";
    } else if (key == QLatin1String("menu")) {
        if (!section.isEmpty())
            toggleMenuOverActionButton(m_settingsMenu, section + QLatin1String("menu"),
                                       buttonsConfig().settingsMenuInButtonWindow);
    } else if (key == QLatin1String("main")) {
        handleMainDuruvButtonClick(true, false);
    } else if (!buttonsMainAction(key)) {
        buttonsLowerWindowAction(key);
    }
}

bool MainToolbarBase::buttonsMainAction(const QString &key)
{
    using Handler = void (MainToolbarBase::*)();
    struct Entry
    {
        const char *key;
        Handler handler;
        bool reassertPlacement;
    };
    static const Entry entries[] = {
        {"polling", &MainToolbarBase::handleMainPollingButtonClick, true},
        {"quizzing", &MainToolbarBase::handleMainQuizzingButtonClick, true},
        {"attendees", &MainToolbarBase::handleMainAttendeesButtonClick, true},
        {"exit", &MainToolbarBase::handleMainExitButtonClick, false},
        {"tools", &MainToolbarBase::handleMainToolsButtonClick, false},
        {"more", &MainToolbarBase::handleMainMoreButtonClick, false},
    };
    for (const Entry &entry : entries) {
        if (key != QLatin1String(entry.key))
            continue;
        (this->*entry.handler)();
        if (entry.reassertPlacement)
            assertScreenPlacement(width());
        return true;
    }
    return false;
}

void MainToolbarBase::buttonsLowerWindowAction(const QString &key)
{
    const auto dismissTooltips = [this](const QStringList &keys) {
        for (const QString &tooltipKey : keys)
            if (clsSvgActionButton *button = m_actionButtons.value(tooltipKey))
                button->handleKillTooltip();
    };
    if (key == QLatin1String("results")) {
        if (isQuizDisplayMode()) {
            dismissTooltips(ToolbarButtonKeys::quizResults());
            qCDebug(qxCategory) << "handleShowResults:" << !m_quizResultsVisible;
            handleShowResultsWindow(!m_quizResultsVisible, -1, true);
        } else {
            dismissTooltips(ToolbarButtonKeys::pollResults());
            qCDebug(qxCategory) << "handleShowResults:" << !m_resultsVisible;
            handleShowResultsWindow(!m_resultsVisible, -1, false);
        }
    } else if (key == QLatin1String("roster")) {
        dismissTooltips({ToolbarButtonKeys::attendanceRoster()});
        if (m_courseAttendanceEnabled) {
            qCDebug(qxCategory) << "handleShowRoster:" << !m_rosterVisible;
            handleShowRosterWindow(!m_rosterVisible, -1);
        } else {
            qCDebug(qxCategory) << "handleShowParticipantsWindow:" << !m_participantsVisible;
            handleShowParticipantsWindow(!m_participantsVisible, -1);
        }
    } else if (key == QLatin1String("location")) {
        if (!m_courseAttendanceGeolocation.isEmpty()) {
            qCDebug(qxCategory) << "handleSetLocation:" << !m_locationAttendanceSuspended;
            handleSetLocation(!m_locationAttendanceSuspended, -1);
        }
    } else if (!buttonsOwnAction(key)) {
        qCWarning(qxCategory) << "Ignoring unknown action btn" << key;
    }
}

void MainToolbarBase::buttonsBackOut(IMainToolbarWindow::MODE_t newMode, const QString &section)
{
    if (m_displayMode == MODE_POLLING || m_displayMode == MODE_POLLACT) {
        if (clsSvgActionButton *menu = m_actionButtons.value(section + QLatin1String("menu")))
            menu->setActive(false);
    } else if (m_displayMode == MODE_ATTENDANCEACT) {
        clsSvgActionButton *location = m_actionButtons.value(ToolbarButtonKeys::attendanceLocation());
        if (hasAttendanceLocationButton() && location)
            location->handleStopAnimation();
        clsSvgActionButton *bluetooth = m_actionButtons.value(ToolbarButtonKeys::attendanceBluetooth());
        if (layoutHasBluetoothButton() && bluetooth)
            bluetooth->handleStopAnimation();
    }
    enterToolbarDisplayMode(newMode, false);

    // The main buttons pulse while an activity left behind still runs.
    clsMainToolbarSvgButton *polling = motionPollingMainButton();
    clsMainToolbarSvgButton *quizzing = motionQuizzingMainButton();
    if (quizzing && motionQuizRuns()) {
        quizzing->handleStartAnimation(m_quizzingButtonAnimator);
        m_animationState = BASE_BUTTONS_QUIZ_PULSE;
    } else if (motionPollRuns()) {
        if (polling)
            polling->handleStartAnimation(m_pollingButtonAnimator);
        m_animationState = BASE_BUTTONS_POLL_PULSE;
    } else {
        for (clsMainToolbarSvgButton *button : {polling, quizzing})
            if (button)
                button->handleStopAnimation();
        m_animationState = 0;
        if (m_courseSession)
            qCDebug(qxCategory) << "Not finishing course session, polling:"
                                << (m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_POLL);
    }
}

bool MainToolbarBase::actionButtonPressedByMouse(const QString &key) const
{
    const clsSvgActionButton *button = m_actionButtons.value(key, nullptr);
    return button && button->pressedByMouse();
}

void MainToolbarBase::buttonsStartPoll(const QString &key)
{
    if (m_displayMode == MODE_QUIZZING) {
        handleStartQuizzingQuestions(false);
        qCDebug(qxCategory) << key + " button pressed for mode MODE_QUIZZING";
        return;
    }
    if (m_displayMode != MODE_POLLING) {
        qCWarning(qxCategory) << "Invalid action" << key << " button pressed for mode" << m_displayMode;
        return;
    }
    // Only a click can be the second click of a double-click: a key press
    // (the shortcut, Space or Return) always starts.
    if (actionButtonPressedByMouse(ToolbarButtonKeys::pollingStart()) && d->pollStopClicked.isValid()
        && d->pollStopClicked.elapsed() < QApplication::doubleClickInterval()) {
        qCInfo(qxCategory) << "start pressed as the second click of a double-click on stop: ignored";
        return;
    }
    qCDebug(qxCategory) << "start button pressed";
    ToolbarActionButtonRegistry(m_actionButtons).setActive({ToolbarButtonKeys::pollingMenu()}, false);
    makePreviousQuestionInCloseState();
    const bool captureChoice =
        !buttonsConfig().captureChoiceFollowsFeatureFlag
        || (MainWindow::g_singleton && MainWindow::g_singleton->getSelectCaptureScreenFeatureFlag());
    // The chooser's own answer decides: a choice held from an earlier poll
    // must not turn a Cancel into a start.
    if (captureChoice) {
        pushCaptureChoice();
        const bool settled = d->captureSource->settleBeforePoll();
        pullCaptureChoice();
        if (!settled)
            return;
    }
    if (clsSvgActionButton *stop = m_actionButtons.value(ToolbarButtonKeys::pollActStop()))
        if (stop->isEnabled())
            stop->setEnabled(false);
    handleStartSession();
    qCDebug(qxCategory) << key + " button pressed for mode MODE_POLLING";
}

void MainToolbarBase::buttonsStop(const QString &key)
{
    if (m_displayMode == MODE_QUIZOPEN) {
        auto *prompt = new dlgEndQuizSessionPrompt(nullptr);
        prompt->setModal(true);
        qCDebug(qxCategory) << "Created a dlgEndQuizSessionPrompt";
        const bool allWindows = buttonsConfig().promptHidesAllWindows;
        if (allWindows)
            hideAllWindowsOnDialogOpen();
        else
            hide();
        prompt->exec();
        if (allWindows)
            restoreAllWindowsOnDialogClose();
        else
            show();
        const bool confirmed = prompt->m_endConfirmed;
        delete prompt;
        if (confirmed) {
            handleStopQuizzingQuestions();
            handleDeferredReturnToPolling();
        }
        return;
    }
    if (m_displayMode != MODE_POLLACT) {
        qCWarning(qxCategory) << "Invalid action" << key << "for mode" << m_displayMode;
        return;
    }
    // Stopped once: by the countdown or by this button, and only a poll the
    // cloud confirmed.
    if (m_isCountdownTimerTriggeredStop || !m_pollStartConfirmed)
        return;
    m_isButtonTriggeredStop = true;
    if (actionButtonPressedByMouse(ToolbarButtonKeys::pollActStop()))
        d->pollStopClicked.start();
    else
        d->pollStopClicked.invalidate();
    if (clsSvgActionButton *start = m_actionButtons.value(ToolbarButtonKeys::pollingStart()))
        if (start->isEnabled())
            start->setEnabled(false);
    handleEndPolling();
}

MainToolbarBase::ButtonsMainAccessibilityTexts MainToolbarBase::mainButtonAccessibilityTexts() const
{
    return {{nullptr, 0}, "%1", "Accessibility setup for main button:"};
}
