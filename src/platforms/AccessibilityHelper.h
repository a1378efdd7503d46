#pragma once
// Static helpers that make widgets usable with the keyboard and a screen
// reader: accessible texts, focus policies, announcements, and moving the
// keyboard (and screen-reader) focus into a floating panel.

#include <QObject>
#include <QString>
#include <Qt>

class QAbstractButton;
class QMenu;
class QWidget;

class AccessibilityHelper : public QObject
{
    Q_OBJECT

public:
    explicit AccessibilityHelper(QObject *parent = nullptr);

    // Strong focus, the keyboard-focus-change attribute, the accessible name
    // and (when not empty) description, the "button" role.
    static void setupAccessibility(QWidget *widget, const QString &name, const QString &description);
    // The accessible name; a non-empty description also as what's-this help
    // and status tip.
    static void setAccessibleText(QWidget *widget, const QString &name, const QString &description);
    static void announceToScreenReader(const QString &text);
    // Strong focus for a widget that takes none; the keyboard-focus-change
    // attribute.
    static void setupKeyboardNavigation(QWidget *widget);
    static void setFocusPolicy(QWidget *widget, Qt::FocusPolicy policy);
    static void setupButtonAccessibility(QAbstractButton *button, const QString &text, const QString &state);
    static void setupMenuAccessibility(QMenu *menu);
    static void setupCustomControlAccessibility(QWidget *widget, const QString &name, const QString &description);
    // Qt's focus to target, then the screen reader's.
    static void moveAccessibilityFocus(QWidget *target, QWidget *previous);
    // Brings target's window forward and gives target the keyboard focus
    // without activating the application; only in keyboard accessibility mode
    // and for a visible window.
    static void activateFloatingPanel(QWidget *target, QWidget *previous, Qt::FocusReason reason);
};
