#pragma once
// Counts the times a widget is shown, so a test can tell a window that came
// up for a moment from one that never did.

#include <QEvent>
#include <QObject>

class ShowCounter : public QObject
{
public:
    explicit ShowCounter(QObject *watched) { watched->installEventFilter(this); }
    int shows = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        return false;
    }
};
