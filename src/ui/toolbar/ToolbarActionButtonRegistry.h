#pragma once
// The action buttons of a floating toolbar, registered by key (group, a dot,
// name: "POLLING.start"), and the showing and hiding of a whole group together
// with the widgets the group owns besides its buttons (question-type
// selector, countdown, labels, target-grading controls). Both toolbars keep
// their button map as their own member and hand it to the registry, which
// works on it in place; the toolbar's addActionButton, deleteActionButton and
// applyToActionButtons delegate here.
//
// GUI thread only. Removed or replaced buttons are only scheduled for
// deletion (deleteLater), never deleted at once, because a button may be
// removing itself from inside its own click.

#include <QChar>
#include <QColor>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class clsSvgActionButton;
class clsVellCountdownWidget;

// What a new action button looks like; images are resource paths.
struct ToolbarActionButtonSpec
{
    QString section;
    QString name;
    QString normalImage;
    QString hoverImage;                  // empty: no hover image
    QString tooltip;                     // handed to setCustomTooltip
    QRect rect;                          // toolbar coordinates
    QColor background = Qt::transparent; // fully transparent: keep the button's own
    QColor hoverBackground = Qt::transparent;
};

// The widgets a group shows and hides with its buttons. Each part is
// optional; they are processed in the order declared. They are the toolbar's
// children and must stay alive while registered (set the group again after
// replacing one).
struct ToolbarActionGroupWidgets
{
    // Shown through show() and a repaint; the main button keeps a focus it had.
    QWidget *selector = nullptr;
    // Shown and hidden through its handleShowHide, which refreshes its text.
    clsVellCountdownWidget *countdown = nullptr;
    // Shown and hidden in order.
    QList<QWidget *> widgets;
    // Hidden with the group, shown only while showConditional() holds.
    QList<QWidget *> conditionalWidgets;
    std::function<bool()> showConditional;
    // When set, the first of `widgets` (a QLabel) takes this text when shown.
    std::function<QString()> headerText;
    // When set, only the first shownLimit() of `widgets` are shown and the rest
    // hidden; below 0 shows all.
    std::function<int()> shownLimit;
};

class ToolbarActionButtonRegistry
{
public:
    // Called for every new button before it is registered: the toolbar
    // installs its event filter, connects on_buttonPressed to its
    // handleActionButton and sets up the button's accessibility.
    using ButtonSetup = std::function<void(clsSvgActionButton *button, const QString &section, const QString &name)>;

    // buttons is the toolbar's own map; it must outlive the registry.
    explicit ToolbarActionButtonRegistry(QMap<QString, clsSvgActionButton *> &buttons);

    static QString key(const QString &section, const QString &name);

    // Receives the keyboard focus from a button or group that is hidden.
    void setFocusFallback(clsSvgActionButton *mainButton) { m_focusFallback = mainButton; }
    void setButtonSetup(ButtonSetup setup) { m_buttonSetup = std::move(setup); }
    // Widgets of a group; the group is matched by a starts-with test of the
    // prefix passed to apply, in the order POLLING, POLLACT, ATTENDANCEACT,
    // TARGET, QUIZZING, QUIZOPEN, QUIZENDED.
    void setGroupWidgets(const QString &group, const ToolbarActionGroupWidgets &widgets);

    // Creates the button hidden, with parent as its parent, and registers it;
    // a button already under the key is scheduled for deletion and replaced.
    clsSvgActionButton *add(QWidget *parent, const ToolbarActionButtonSpec &spec);
    // Schedules the button for deletion and forgets it; false when the key is
    // not registered.
    bool remove(const QString &section, const QString &name);

    clsSvgActionButton *button(const QString &key) const;
    bool contains(const QString &key) const { return m_buttons.contains(key); }
    // Registered keys starting with prefix, ascending.
    QStringList keys(const QString &prefix = QString()) const;

    // 'h' hides, 's' shows every button whose key starts with prefix, then the
    // widgets of the prefix's group. Any other code stops at the first
    // matching button (or, without one, at the group) with a warning; false
    // then.
    bool apply(const QString &prefix, QChar operation);

    // Shows or hides one button; a shown button is also enabled. False (with a
    // warning) when the key is not registered.
    bool setVisibility(const QString &key, bool visible);

    // The same change to each registered button of keys; unknown keys are
    // skipped.
    void setTooltip(const QStringList &keys, const QString &tooltip);
    void setActive(const QStringList &keys, bool active);
    void setEnabled(const QStringList &keys, bool enabled);

private:
    struct Group
    {
        QString name;
        const char *unsupportedText; // after "Unsupported operation" and the code; null: the target form
        ToolbarActionGroupWidgets widgets;
    };

    void hideKeepingFocus(QWidget *widget, bool keyboardFocus);
    bool applyToGroup(const QString &prefix, char operation);
    void showGroup(const ToolbarActionGroupWidgets &widgets);
    void hideGroup(const ToolbarActionGroupWidgets &widgets);
    void showSelector(QWidget *selector);

    QMap<QString, clsSvgActionButton *> &m_buttons;
    QPointer<clsSvgActionButton> m_focusFallback;
    ButtonSetup m_buttonSetup;
    QList<Group> m_groups;
};
