#pragma once
// Synthetic input for widget tests, and a counter of the events a watched
// object receives.

#include <QCoreApplication>
#include <QEvent>
#include <QHoverEvent>
#include <QObject>
#include <QMoveEvent>
#include <QPoint>
#include <QPointF>
#include <QWidget>

#include <vector>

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

// Every place a watched window is moved to, in order.
class MoveRecorder : public QObject
{
public:
    explicit MoveRecorder(QObject *target) { target->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            places.push_back(static_cast<QMoveEvent *>(event)->pos());
        return false;
    }
    std::vector<QPoint> places;
};
