/*
 * Exposes a settings popup as a menu and builds one lightweight interface per row on demand. The
 * popup's interface owns the rows: child() creates and caches them by index, trims the cache when
 * the list has shrunk, and the destructor releases what is left. Rows hold only a guarded pointer
 * to the list and their index, so text, rectangle and state are read from the list at query time.
 * focusChild() goes through child() as well, so a focused row and an enumerated row are the same
 * object.
 */
#include "ui/accessibility/CustomSettingsListAccessible.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <utility>

#include "ui/accessibility/AccessibleWidgetSupport.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "util/qxlog.h"

namespace {

// "label value", or whichever of the two is not empty.
QString settingsRowWords(const QString &label, const QString &value)
{
    // Two empty strings give an empty result, which the row's text() relies on to recognise a row
    // with nothing to say.
    if (label.isEmpty())
        return value;
    if (value.isEmpty())
        return label;
    return label + QLatin1Char(' ') + value;
}

} // namespace

// One row of a settings popup. It reads the list on every query and turns
// invalid when the list is gone or the row no longer exists.
class SettingsMenuItemAccessible : public QAccessibleInterface
{
public:
    SettingsMenuItemAccessible(clsVellCustomSettingsList *list, int index)
        : m_list(list)
        , m_index(index)
    {
    }

    // The row count is read again on each call, so a row with index 4 turns invalid once the list
    // has only four rows, and valid again if a fifth returns. The other queries that read the list
    // check this first.
    bool isValid() const override { return m_list && m_index >= 0 && m_index < m_list->menuItemCount(); }
    // A row is painted by the list and has no QObject of its own; clients reach the list through
    // parent().
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *focusChild() const override { return nullptr; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return m_list ? QAccessible::queryAccessibleInterface(m_list.data()) : nullptr;
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::MenuItem; }
    QAccessible::State state() const override;
    void *interface_cast(QAccessible::InterfaceType) override { return nullptr; }

    int index() const { return m_index; }

protected:
    // Protected, so outside code cannot delete a row directly. Rows must go through
    // QAccessible::deleteAccessibleInterface, which also removes them from Qt's registry.
    ~SettingsMenuItemAccessible() override = default;

private:
    // Becomes null by itself when the list is destroyed, so a client that still holds the row gets
    // an invalid interface and not a dangling pointer.
    QPointer<clsVellCustomSettingsList> m_list;
    int m_index;
};

QString SettingsMenuItemAccessible::text(QAccessible::Text t) const
{
    if (!isValid() || t != QAccessible::Name)
        return QString();
    QString words = settingsRowWords(m_list->menuItemLabel(m_index), m_list->menuItemValue(m_index));
    // Must come before the suffix and the list name are added; otherwise a row without words would
    // be announced as just those parts.
    if (words.isEmpty())
        return words;
    if (!m_list->menuItemEnabled(m_index))
        words += QStringLiteral(", unavailable");
    // A disabled row with label "Speed" and value "Fast" in a list named "Playback" reads
    // "Playback, Speed Fast, unavailable".
    const QString listName = m_list->accessibleName();
    return listName.isEmpty() ? words : listName + QStringLiteral(", ") + words;
}

QRect SettingsMenuItemAccessible::rect() const
{
    if (!isValid())
        return QRect();
    QRect r = m_list->menuItemRect(m_index);
    // The row rectangle is in the list's own coordinates, while a screen reader expects global
    // ones. Only the corner moves and the size is kept: a 200 by 20 row at (0, 40) in a list whose
    // origin is at (300, 100) on screen ends at (300, 140), still 200 by 20.
    r.moveTopLeft(m_list->mapToGlobal(r.topLeft()));
    return r;
}

QAccessible::State SettingsMenuItemAccessible::state() const
{
    QAccessible::State s;
    if (!isValid())
        return s;
    const bool enabled = m_list->menuItemEnabled(m_index);
    // The keyboard row counts as current only while the list has focus, matching focusChild(),
    // which returns null without focus.
    const bool current = m_list->keyboardIndex() == m_index && m_list->hasFocus();
    s.disabled = !enabled;
    s.focusable = enabled;
    s.selectable = enabled;
    s.focused = current;
    s.selected = current;
    s.invisible = !m_list->isVisible();
    return s;
}

CustomSettingsListAccessible::CustomSettingsListAccessible(QWidget *widget)
    : QAccessibleWidget(widget, QAccessible::PopupMenu, QString())
{
    if (AccessibleWidgetSupport::isFirstLogOfClass("CustomSettingsListAccessible", widget))
        qCDebug(qxCategory) << "CustomSettingsListAccessible created for widget:"
                            << AccessibleWidgetSupport::objectNameForLog(widget);
}

CustomSettingsListAccessible::~CustomSettingsListAccessible()
{
    releaseChildCache();
}

void CustomSettingsListAccessible::releaseChildCache()
{
    // Entries are null for rows no client has asked for. For the others, uniqueId() returns the
    // registered id, or registers the row first if it had none, so deleteAccessibleInterface() can
    // find and delete it.
    for (SettingsMenuItemAccessible *row : std::as_const(m_childCache)) {
        if (row)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(row));
    }
    // The pointers above are deleted by now, so they must not stay in the list.
    m_childCache.clear();
}

QAccessibleInterface *CustomSettingsListAccessible::factory(const QString &className, QObject *object)
{
    if (className == QLatin1String("clsVellCustomSettingsList")) {
        if (object && object->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(object);
            if (AccessibleWidgetSupport::isFirstLogOfClass("CustomSettingsListAccessible::factory", widget))
                qCDebug(qxCategory) << "Created custom accessible interface for clsVellCustomSettingsList, widget:"
                                    << widget->objectName();
            return new CustomSettingsListAccessible(widget);
        }
        qCDebug(qxCategory) << "Failed to cast object to QWidget for clsVellCustomSettingsList";
        return nullptr;
    }
    if (AccessibleWidgetSupport::classNameMentions(className, {"Settings", "List", "Vell"})
        && AccessibleWidgetSupport::isFirstLogOfClass("CustomSettingsListAccessible::factory", className, object))
        qCDebug(qxCategory) << "CustomSettingsList-related class not handled:" << className;
    return nullptr;
}

clsVellCustomSettingsList *CustomSettingsListAccessible::settingsList() const
{
    return qobject_cast<clsVellCustomSettingsList *>(object());
}

QString CustomSettingsListAccessible::getSettingsListDescription() const
{
    return AccessibleWidgetSupport::describeWidget(settingsList());
}

QString CustomSettingsListAccessible::getCurrentItemAnnouncement() const
{
    const clsVellCustomSettingsList *list = settingsList();
    if (!list)
        return QString();
    // Joins label and value as the rows do, but without the list name or the ", unavailable"
    // suffix.
    return settingsRowWords(list->getKeyboardFocusedLabel(), list->getKeyboardFocusedValue());
}

QAccessibleInterface *CustomSettingsListAccessible::parent() const
{
    // The popup stands alone in the tree.
    return nullptr;
}

int CustomSettingsListAccessible::childCount() const
{
    const clsVellCustomSettingsList *list = settingsList();
    return list ? list->menuItemCount() : 0;
}

QAccessibleInterface *CustomSettingsListAccessible::child(int index) const
{
    clsVellCustomSettingsList *list = settingsList();
    if (!list)
        return nullptr;
    const int count = list->menuItemCount();
    // Checked before the cache is touched, so a bad index changes nothing. With an empty list each
    // index is refused here, and old rows stay cached, reporting themselves invalid, until a later
    // valid request or the destructor.
    if (index < 0 || index >= count)
        return nullptr;
    // Rows removed since the last call take their interfaces with them.
    while (m_childCache.size() > count) {
        // Taken from the end because entries match rows by position. With five cached entries and
        // three rows left, entries 4 and 3 go, and 0 to 2 keep their interfaces.
        SettingsMenuItemAccessible *row = m_childCache.takeLast();
        if (row)
            QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(row));
    }
    // Pads with null so that the index is in range for at() below; after both loops the cache size
    // equals the row count.
    while (m_childCache.size() < count)
        m_childCache.append(nullptr);
    // The interface belongs to the position, not to the setting shown there. If the list's
    // contents change, the same object describes the new row, since it reads the list on each
    // query.
    if (!m_childCache.at(index))
        m_childCache[index] = new SettingsMenuItemAccessible(list, index);
    return m_childCache.at(index);
}

int CustomSettingsListAccessible::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child)
        return -1;
    // Gives the index the row was created with, without searching the cache; an interface of
    // another type yields -1.
    const auto *row = dynamic_cast<const SettingsMenuItemAccessible *>(child);
    return row ? row->index() : -1;
}

QAccessibleInterface *CustomSettingsListAccessible::focusChild() const
{
    const clsVellCustomSettingsList *list = settingsList();
    if (!list || !list->hasFocus())
        return nullptr;
    const int row = list->keyboardIndex();
    // The keyboard index may lie outside the rows, for instance when nothing is highlighted, and
    // then no row is reported as focused.
    if (row < 0 || row >= list->menuItemCount())
        return nullptr;
    return child(row);
}

QString CustomSettingsListAccessible::text(QAccessible::Text t) const
{
    const clsVellCustomSettingsList *list = settingsList();
    if (!list) {
        qCDebug(qxCategory) << "CustomSettingsListAccessible::text() - no settings list found";
        return QString();
    }
    switch (t) {
    case QAccessible::Name: {
        const QString name = list->accessibleName();
        return name.isEmpty() ? QStringLiteral("Settings Menu") : name;
    }
    case QAccessible::Description:
        return list->accessibleDescription();
    case QAccessible::Value:
    case QAccessible::Help:
        return QString();
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::Role CustomSettingsListAccessible::role() const
{
    return QAccessible::PopupMenu;
}

QAccessible::State CustomSettingsListAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const clsVellCustomSettingsList *list = settingsList();
    if (!list)
        return s;
    s.focusable = true;
    s.focused = list->hasFocus();
    // Set outright from the list, replacing whatever the base class reported, as the rows do for
    // themselves.
    s.invisible = !list->isVisible();
    s.selectable = true;
    return s;
}
