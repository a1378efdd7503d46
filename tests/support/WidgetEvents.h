#pragma once
// Synthetic input for widget tests, and a counter of the events a watched
// object receives.

#include <QCoreApplication>
#include <QEvent>
#include <QHoverEvent>
#include <QObject>
#include <QPointF>
#include <QWidget>

// A hover enter, move or leave at a point inside the widget.
inline void sendHoverEvent(QWidget *widget, QEvent::Type type)
{
    const QPointF inside(5, 5);
    QHoverEvent event(type, inside, widget->mapToGlobal(inside), type == QEvent::HoverEnter ? QPointF(-1, -1) : inside);
    QCoreApplication::sendEvent(widget, &event);
}

// Counts the events of one type that reach an object.
class EventCounter : public QObject
{
public:
    EventCounter(QObject *target, QEvent::Type type)
        : m_type(type)
    {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == m_type)
            ++count;
        return false;
    }
    int count = 0;

private:
    QEvent::Type m_type;
};
