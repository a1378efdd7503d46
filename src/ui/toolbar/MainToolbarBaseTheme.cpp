/*
 * Applies a theme's colours and images to the toolbar and keeps the font sizes that follow from
 * display scaling. handleThemeChange filters out null and repeated themes, lets applyTheme restyle
 * the toolbar's own parts, then passes the theme on to those child widgets that exist. applyTheme
 * records the theme's name, which the filter compares with next time. For scaling,
 * updateDisplayScalingFactorAndFontSize stores the factor and sizes in members, and
 * getDisplayScalingFactorAndUpdateFontSize hands them out from there.
 */
#include "ui/toolbar/MainToolbarBase.h"

#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarDisplayScaling.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

// Theme changes and display scaling: colours, images and font sizes.

// ---- Theme

void MainToolbarBase::handleThemeChange(clsVellTheme *newTheme)
{
    if (!newTheme)
        return;
    // Themes are compared by name, not by pointer: another theme object with the same name counts
    // as no change, and the child widgets below are not told either.
    if (newTheme->getName() == m_themeName) {
        qCDebug(qxCategory).noquote() << "Ignoring theme change, already" << m_themeName;
        return;
    }
    // Logged before applyTheme, which overwrites m_themeName; afterwards both names would be the
    // same.
    qCDebug(qxCategory).noquote() << "New theme:" << newTheme->getName() << "was" << m_themeName;
    applyTheme(newTheme);
    if (m_pollCountdownWidget)
        m_pollCountdownWidget->handleThemeChange(newTheme);
    if (m_questionTypeCombo)
        m_questionTypeCombo->handleThemeChange(newTheme);
    if (m_resultsWindow)
        m_resultsWindow->handleThemeChange(newTheme);
}

// Has no check for a repeated name, so calling it again with the current theme restyles
// everything, including buttons created since the last call. Parts that do not exist are skipped.
void MainToolbarBase::applyTheme(clsVellTheme *theme)
{
    if (!theme)
        return;
    m_mainBackgroundColor = theme->getColor(QStringLiteral("toolbar/main/background"));
    m_dividerColor = theme->getColor(QStringLiteral("toolbar/main/divider"));
    if (accessibleLayout()) {
        const QString style = QStringLiteral("background-color: rgb(%1, %2, %3);")
                                  .arg(m_mainBackgroundColor.red())
                                  .arg(m_mainBackgroundColor.green())
                                  .arg(m_mainBackgroundColor.blue());
        // The selector limits the background to the widget with this object name, so child widgets
        // do not inherit it. With the object name "bar" and the colour 32, 48, 64 the sheet reads
        // "#bar { background-color: rgb(32, 48, 64); }". The colour's alpha is not carried over.
        setStyleSheet(QStringLiteral("#%1 { %2 }").arg(objectName(), style));
    }
    m_themeName = theme->getName();

    const QList<ThemedMainButton> mainButtons = themedMainButtons();
    for (const ThemedMainButton &main : mainButtons) {
        if (!main.button)
            continue;
        main.button->setEnabledImageSource(theme->getResource(main.enabledKey));
        main.button->setDisabledImageSource(theme->getResource(main.disabledKey));
        // An alpha of 0 makes the hover background fully transparent, so hovering paints no fill
        // behind the image.
        main.button->m_hoverBackgroundColor = QColor(0, 0, 0, 0);
    }
    // The button is picked by position, so the order in which themedMainButtons returns its
    // entries matters here.
    if (!mainButtons.isEmpty() && mainButtons.last().button)
        mainButtons.last().button->setRolloverCustomImage(QString());

    // The poll sections' images; results and menu buttons also have an
    // active and a disabled image.
    static const struct
    {
        // section and name together form the button's key in m_actionButtons. A null active or
        // disabled entry means that the theme sets no such image for the button.
        const char *section;
        const char *name;
        const char *normal;
        const char *active;
        const char *disabled;
    } kShellThemedPollButtons[] = {
        {"POLLING", "close", "images/enabled/left-arrow-backtomain-v2", nullptr, nullptr},
        {"POLLING", "start", "images/enabled/activity-start-v2", nullptr, nullptr},
        {"POLLING", "results", "images/enabled/results-button-v2", "images/activated/results-button-v2",
         "images/disabled/results-button-v2"},
        {"POLLING", "menu", "images/enabled/menu-ellipses-v2", "images/activated/menu-ellipses-v2",
         "images/disabled/menu-ellipses-v2"},
        {"POLLACT", "close", "images/enabled/left-arrow-backtomain-v2", nullptr, nullptr},
        {"POLLACT", "stop", "images/enabled/activity-stop-v2", nullptr, nullptr},
        {"POLLACT", "spinup", "images/enabled/countdown-up-arrow-v2", nullptr, nullptr},
        {"POLLACT", "spindown", "images/enabled/countdown-down-arrow-v2", nullptr, nullptr},
        {"POLLACT", "results", "images/enabled/results-button-v2", "images/activated/results-button-v2",
         "images/disabled/results-button-v2"},
        {"POLLACT", "menu", "images/enabled/menu-ellipses-v2", "images/activated/menu-ellipses-v2",
         "images/disabled/menu-ellipses-v2"},
    };
    for (const auto &entry : kShellThemedPollButtons) {
        const QString section = QString::fromLatin1(entry.section);
        const QString name = QString::fromLatin1(entry.name);
        // No row carries a hover image: the hover key is passed empty, and modifyActionButton then
        // leaves the button's hover source as it was. The same holds for a missing active image.
        modifyActionButton(section, name, theme, QString::fromLatin1(entry.normal), QString(),
                           entry.active ? QString::fromLatin1(entry.active) : QString());
        if (!entry.disabled)
            continue;
        // modifyActionButton does not handle disabled images, so the button is looked up again,
        // for example as "POLLING.results". A missing button needs no message here, because
        // modifyActionButton has just logged its key.
        if (clsSvgActionButton *button = m_actionButtons.value(section + QLatin1Char('.') + name, nullptr))
            button->setDisabledSource(theme->getResource(QString::fromLatin1(entry.disabled)));
    }

    QString valueStyle;
    QString headerStyle;
    getLabelStyleSheetForTheme(theme, valueStyle, headerStyle);
    QString anonymous;
    // The setting is returned through the reference argument. Without a menu or a stored value the
    // poll counts as not anonymous, so the header falls back to "Responses".
    if (!m_settingsMenu || !m_settingsMenu->getSettingValue(SETTINGS_MENU_KEY_ANONYMOUS, anonymous)) {
        qCWarning(qxCategory).noquote() << "Failed to get anonymous from settings menu";
        anonymous = SETTINGS_MENU_VALUE_OFF;
    }
    const bool anonymousOn = anonymous == SETTINGS_MENU_VALUE_ON;
    // The running poll's labels: the "Poll" header, the "Responses" header
    // and the count, in the order the layout built them.
    for (int i = 0; i < m_pollingActiveLabels.size(); ++i) {
        QLabel *label = m_pollingActiveLabels.at(i);
        if (!label)
            continue;
        // With anonymous on, a header containing "Responses" has that word replaced by
        // "Anonymous". If it already says "Anonymous", indexOf returns -1 and the text stays, so
        // repeated theme changes do no harm. The rest of the text is kept.
        if (i == 1) {
            // Only the first occurrence: the header names the word once.
            const QString from = anonymousOn ? QStringLiteral("Responses") : QStringLiteral("Anonymous");
            const QString to = anonymousOn ? QStringLiteral("Anonymous") : QStringLiteral("Responses");
            QString text = label->text();
            const int at = text.indexOf(from);
            if (at >= 0)
                label->setText(text.replace(at, from.size(), to));
        }
        // Index 2 is the count and takes the value style; the other labels take the header style.
        // Reordering the labels in the layout would break both this and the word swap above.
        label->setStyleSheet(i == 2 ? valueStyle : headerStyle);
        label->update();
    }
    update();
}

// The normal image is set on each successful call, the hover and active images only when their
// keys are not empty. An unknown button or a null theme is logged and changes nothing.
void MainToolbarBase::modifyActionButton(QString section, QString name, clsVellTheme *theme, QString normalKey,
                                         QString hoverKey, QString activeKey)
{
    const QString key = section + QLatin1Char('.') + name;
    clsSvgActionButton *button = m_actionButtons.value(key, nullptr);
    if (!button || !theme) {
        qCWarning(qxCategory).noquote() << "modifyActionButton missing:" << key;
        return;
    }
    button->setSource(theme->getResource(normalKey));
    if (!hoverKey.isEmpty())
        button->setHoverSource(theme->getResource(hoverKey));
    if (!activeKey.isEmpty())
        button->setActiveSource(theme->getResource(activeKey));
}

// ---- Display scaling

int MainToolbarBase::getDisplayScalingFactorAndUpdateFontSize(int &s1, int &s2, int &s3, int &s4, int &s5, int &s6,
                                                              int &s7, int &s8, int &s9, int &s10, int &s11, int &s12,
                                                              int &s13)
{
    // Rebuilds a result from the stored members, so the caller gets the values of the last update.
    // The copy has to come first: the header and value sizes are kept in members of their own and
    // then replace their slots. Size numbers start at 1, hence the subtraction when indexing.
    ToolbarDisplayScaling::Result result;
    result.factor = m_displayScalingFactor;
    std::copy(std::begin(m_fontSizes), std::end(m_fontSizes), result.sizes.begin());
    result.sizes[ToolbarDisplayScaling::HEADER_SIZE_NUMBER - 1] = m_smallFontSize;
    result.sizes[ToolbarDisplayScaling::VALUE_SIZE_NUMBER - 1] = m_largeFontSize;
    // The addresses must stay in the order s1 to s13, since position alone ties each output to its
    // size.
    return ToolbarDisplayScaling::handOut(result,
                                          {&s1, &s2, &s3, &s4, &s5, &s6, &s7, &s8, &s9, &s10, &s11, &s12, &s13});
}

void MainToolbarBase::updateDisplayScalingFactorAndFontSize()
{
    const ToolbarDisplayScaling::Result result =
        ToolbarDisplayScaling::forToolbarScreen(screen(), d->displayScalingSize8);
    m_displayScalingFactor = result.factor;
    // Only the first HANDED_OUT_SIZE_COUNT sizes are kept, and m_fontSizes must have room for that
    // many.
    std::copy(result.sizes.begin(), result.sizes.begin() + ToolbarDisplayScaling::HANDED_OUT_SIZE_COUNT,
              std::begin(m_fontSizes));
    // size() is given the size's number as it stands, without the subtraction needed when indexing
    // sizes directly.
    m_smallFontSize = result.size(ToolbarDisplayScaling::HEADER_SIZE_NUMBER);
    m_largeFontSize = result.size(ToolbarDisplayScaling::VALUE_SIZE_NUMBER);
}
