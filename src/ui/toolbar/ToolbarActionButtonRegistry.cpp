/*
 * Registers toolbar buttons in a map borrowed from the toolbar and shows or hides them by key
 * prefix, together with the other widgets of the prefix's group. A button is built by add, which
 * runs the setup callback on it, so that callback has to be set beforehand. The apply call first
 * walks the matching buttons, then applyToGroup picks the first group whose name begins the prefix
 * and passes its widgets to hideGroup or showGroup. Those widgets are whatever setGroupWidgets
 * stored last; until then the group has none.
 */
#include "ui/toolbar/ToolbarActionButtonRegistry.h"

#include <QLabel>

#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "util/qxlog.h"

namespace {

// A colour that paints nothing leaves the button's own background.
bool toolbarActionButtonRegistryPaints(const QColor &colour)
{
    // Both tests are needed: Qt::transparent, the spec's default, is a valid colour with alpha 0,
    // while a default-constructed QColor is invalid yet reports alpha 255.
    return colour.isValid() && colour.alpha() != 0;
}

} // namespace

ToolbarActionButtonRegistry::ToolbarActionButtonRegistry(QMap<QString, clsSvgActionButton *> &buttons)
    : m_buttons(buttons)
{
    // Matched in this order by a starts-with test, so "POLLING." finds POLLING.
    m_groups = {
        {QStringLiteral("POLLING"), "for question type", {}},  {QStringLiteral("POLLACT"), "for timers", {}},
        {QStringLiteral("ATTENDANCEACT"), "for timers", {}},   {QStringLiteral("TARGET"), nullptr, {}},
        {QStringLiteral("QUIZZING"), "for question type", {}}, {QStringLiteral("QUIZOPEN"), "for timers", {}},
        {QStringLiteral("QUIZENDED"), "for timers", {}},
    };
}

QString ToolbarActionButtonRegistry::key(const QString &section, const QString &name)
{
    return section + QLatin1Char('.') + name;
}

void ToolbarActionButtonRegistry::setGroupWidgets(const QString &group, const ToolbarActionGroupWidgets &widgets)
{
    // A known group keeps its place and has its widgets replaced as a whole, not merged. A new
    // name goes to the end and is tried last, so a group "POLLING2" would never be reached: the
    // prefix "POLLING2." already starts with POLLING.
    for (Group &g : m_groups) {
        if (g.name == group) {
            g.widgets = widgets;
            return;
        }
    }
    m_groups.append({group, "for timers", widgets});
}

clsSvgActionButton *ToolbarActionButtonRegistry::add(QWidget *parent, const ToolbarActionButtonSpec &spec)
{
    const QString buttonKey = key(spec.section, spec.name);
    // Deletion waits for the event loop, so the old button still exists while its successor is
    // built; the insert below then overwrites its map entry.
    if (clsSvgActionButton *old = m_buttons.value(buttonKey))
        old->deleteLater();

    auto *button = new clsSvgActionButton(parent, spec.normalImage);
    qCDebug(qxCategory).noquote() << "addActionButton(" << buttonKey << "@" << spec.rect;
    // An explicit hide also keeps Qt from showing the button along with its parent; it appears
    // only when shown itself.
    button->hide();
    button->setRect(spec.rect);
    button->move(spec.rect.topLeft());
    button->resize(spec.rect.size());
    button->m_groupPrefix = spec.section;
    button->m_prefix = spec.name;
    if (!spec.hoverImage.isEmpty())
        button->setHoverSource(spec.hoverImage);
    if (toolbarActionButtonRegistryPaints(spec.background))
        button->m_backgroundColor = spec.background;
    if (toolbarActionButtonRegistryPaints(spec.hoverBackground))
        button->m_hoverColor = spec.hoverBackground;
    button->setCustomTooltip(spec.tooltip);
    // Runs once images, colours and tooltip are set, so the callback may override them. A lookup
    // of the key from inside it doesn't yet find this button.
    if (m_buttonSetup)
        m_buttonSetup(button, spec.section, spec.name);
    m_buttons.insert(buttonKey, button);
    return button;
}

bool ToolbarActionButtonRegistry::remove(const QString &section, const QString &name)
{
    // take forgets the key at once, so lookups miss the button even while its deletion is pending.
    clsSvgActionButton *button = m_buttons.take(key(section, name));
    if (!button)
        return false;
    button->deleteLater();
    return true;
}

clsSvgActionButton *ToolbarActionButtonRegistry::button(const QString &buttonKey) const
{
    return m_buttons.value(buttonKey);
}

QStringList ToolbarActionButtonRegistry::keys(const QString &prefix) const
{
    QStringList out;
    // QMap iterates in key order, which gives the ascending result. An empty prefix matches every
    // key.
    for (auto it = m_buttons.constBegin(); it != m_buttons.constEnd(); ++it) {
        if (it.key().startsWith(prefix))
            out << it.key();
    }
    return out;
}

void ToolbarActionButtonRegistry::hideKeepingFocus(QWidget *widget, bool keyboardFocus)
{
    // The focus moves before the hide, because Qt would otherwise pass it on to another widget of
    // its own choosing. The Tab reason is used when the button held keyboard focus, so that the
    // fallback receives it as keyboard focus too.
    if (widget->hasFocus() && m_focusFallback)
        m_focusFallback->setFocus(keyboardFocus ? Qt::TabFocusReason : Qt::OtherFocusReason);
    widget->hide();
}

bool ToolbarActionButtonRegistry::apply(const QString &prefix, QChar operation)
{
    // A code point beyond Latin-1 counts as 0, an unsupported code.
    const char code = operation.toLatin1();
    // The map may change while buttons hide (focus handlers), so walk a copy.
    const QStringList matching = keys(prefix);
    for (const QString &buttonKey : matching) {
        // Looked up afresh, since hiding an earlier button may have removed or replaced this one
        // after the keys were copied.
        clsSvgActionButton *button = m_buttons.value(buttonKey);
        if (!button)
            continue;
        if (code == 'h') {
            hideKeepingFocus(button, button->hasKeyboardFocus());
        } else if (code == 's') {
            button->show();
        } else {
            qCWarning(qxCategory).noquote() << "Unsupported operation" << operation << "for" << buttonKey;
            return false;
        }
    }
    return applyToGroup(prefix, code);
}

bool ToolbarActionButtonRegistry::applyToGroup(const QString &prefix, char code)
{
    // The prefix must start with the group name, not the reverse. "POLLACT.stop" therefore touches
    // one button but all widgets of POLLACT, while "POLL" or an empty prefix reaches the buttons
    // of several groups and no group widgets.
    for (const Group &group : qAsConst(m_groups)) {
        if (!prefix.startsWith(group.name))
            continue;
        if (code == 'h') {
            hideGroup(group.widgets);
        } else if (code == 's') {
            showGroup(group.widgets);
        } else {
            if (group.unsupportedText)
                qCWarning(qxCategory).noquote()
                    << "Unsupported operation" << QChar::fromLatin1(code) << group.unsupportedText;
            else
                qCWarning(qxCategory).noquote() << "applyToActionButtons"
                                                << "unsupported" << QChar::fromLatin1(code);
            return false;
        }
        return true;
    }
    // Without a matching group the result only tells whether the code is supported; it is true
    // even if no button matched.
    return code == 'h' || code == 's';
}

void ToolbarActionButtonRegistry::hideGroup(const ToolbarActionGroupWidgets &widgets)
{
    if (widgets.selector)
        widgets.selector->hide();
    if (widgets.countdown)
        widgets.countdown->handleShowHide(false);
    for (QWidget *w : widgets.widgets)
        w->hide();
    // Hidden without asking showConditional, whose answer may have changed since they were shown.
    for (QWidget *w : widgets.conditionalWidgets)
        w->hide();
}

void ToolbarActionButtonRegistry::showGroup(const ToolbarActionGroupWidgets &widgets)
{
    if (widgets.selector)
        showSelector(widgets.selector);
    if (widgets.countdown)
        widgets.countdown->handleShowHide(true);
    // The text is fetched anew on each showing, before the label becomes visible. A first widget
    // that isn't a QLabel is left alone.
    if (widgets.headerText && !widgets.widgets.isEmpty()) {
        if (auto *header = qobject_cast<QLabel *>(widgets.widgets.first()))
            header->setText(widgets.headerText());
    }
    // With five widgets and a limit of 3, indices 0 to 2 are shown and 3 and 4 hidden, even if an
    // earlier showing had left them visible. A limit of 0 hides all five.
    const int limit = widgets.shownLimit ? widgets.shownLimit() : -1;
    for (int i = 0; i < widgets.widgets.size(); ++i)
        widgets.widgets.at(i)->setVisible(limit < 0 || i < limit);
    // When the condition fails or is not set, these widgets stay as they are; only hideGroup hides
    // them.
    if (widgets.showConditional && widgets.showConditional()) {
        for (QWidget *w : widgets.conditionalWidgets)
            w->show();
    }
}

void ToolbarActionButtonRegistry::showSelector(QWidget *selector)
{
    // Showing the selector may take the focus; the main button keeps it.
    const bool fallbackHadFocus = m_focusFallback && m_focusFallback->hasFocus();
    qCDebug(qxCategory).noquote() << "do not call m_questionTypeCombo->show()";
    selector->show();
    selector->update();
    if (fallbackHadFocus)
        m_focusFallback->setFocus(m_focusFallback->hasKeyboardFocus() ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

bool ToolbarActionButtonRegistry::setVisibility(const QString &buttonKey, bool visible)
{
    clsSvgActionButton *b = m_buttons.value(buttonKey);
    if (!b) {
        qCWarning(qxCategory).noquote() << "setButtonVisibility not found:" << buttonKey;
        return false;
    }
    b->setVisibility(visible);
    // Hiding leaves the enabled state untouched, so only a showing overrides an earlier
    // setEnabled(false).
    if (visible)
        b->setEnabled(true);
    return true;
}

// A list such as ToolbarButtonKeys::pollResults() changes both polling rows in one call. Unlike
// setVisibility, the list setters give no warning for a missing key.
void ToolbarActionButtonRegistry::setTooltip(const QStringList &buttonKeys, const QString &tooltip)
{
    for (const QString &k : buttonKeys) {
        if (clsSvgActionButton *b = m_buttons.value(k))
            b->setCustomTooltip(tooltip);
    }
}

void ToolbarActionButtonRegistry::setActive(const QStringList &buttonKeys, bool active)
{
    for (const QString &k : buttonKeys) {
        if (clsSvgActionButton *b = m_buttons.value(k))
            b->setActive(active);
    }
}

void ToolbarActionButtonRegistry::setEnabled(const QStringList &buttonKeys, bool enabled)
{
    for (const QString &k : buttonKeys) {
        if (clsSvgActionButton *b = m_buttons.value(k))
            b->setEnabled(enabled);
    }
}
