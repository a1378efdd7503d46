#pragma once
// What the popup list and combo tests share: the accessibility switch,
// a recorder of accessibility events, the toolbar and main window the widgets
// reach, and synthetic input.

#include <QAccessible>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPointF>
#include <QWidget>

#include "support/FakeMainWindow.h"
#include "support/TestToolbar.h"
#include "ui/customcontrols/clsVellCustomListBase.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"

// Sets the keyboard and screen-reader switch for one test.
class AccessibilitySwitch
{
public:
    explicit AccessibilitySwitch(bool on)
        : m_saved(globalAccessibility)
    {
        globalAccessibility = on;
    }
    ~AccessibilitySwitch() { globalAccessibility = m_saved; }

private:
    bool m_saved;
};

// Stands in for the platform accessibility layer with a screen reader
// running (or not): records the events the widgets post.
class RecordingScreenReader : public clsVellCustomListBase::ScreenReaderOutput
{
public:
    explicit RecordingScreenReader(bool active = true)
        : active(active)
    {
    }
    bool isAssistiveClientActive() const override { return active; }
    void postEvent(QWidget *widget, QAccessible::Event type, int child) override
    {
        events << Posted{widget, type, child};
    }

    // The event types posted for widget, in order.
    QList<QAccessible::Event> postedFor(const QWidget *widget) const
    {
        QList<QAccessible::Event> out;
        for (const Posted &p : events) {
            if (p.widget == widget)
                out << p.type;
        }
        return out;
    }

    struct Posted
    {
        QWidget *widget;
        QAccessible::Event type;
        int child;
    };
    bool active;
    QList<Posted> events;
};

// The class toolbar and main window the widgets reach, with a theme manager
// behind the toolbar; unregistered again at the end of the test.
class ToolbarRig
{
public:
    ToolbarRig()
    {
        toolbar.setResult(QStringLiteral("getThemeManager"), TestToolbar::address(&themes));
        mainWindow.toolbar = &toolbar;
        IMainWindow::g_singleton = &mainWindow;
        clsMainToolbarWindowStatics::g_singleton = &toolbar;
    }
    ~ToolbarRig()
    {
        IMainWindow::g_singleton = nullptr;
        clsMainToolbarWindowStatics::g_singleton = nullptr;
    }

    clsVellThemeManager themes;
    TestToolbar toolbar;
    FakeMainWindow mainWindow;
};

inline void sendMouse(QWidget *widget, QEvent::Type type, QPointF pos)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, pos, widget->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Sends a key press; true when the receiver accepted it.
inline bool sendKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(widget, &event);
    return event.isAccepted();
}

inline void sendFocus(QWidget *widget, QEvent::Type type, Qt::FocusReason reason)
{
    QFocusEvent event(type, reason);
    QCoreApplication::sendEvent(widget, &event);
}
