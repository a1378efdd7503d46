#pragma once

#include <QKeyEvent>
#include <QList>
#include <QWidget>

// A focusable widget that records the keys that reach it (modifier keys
// alone, which QTest presses around a combination, are left out).
class KeyProbe : public QWidget
{
public:
    explicit KeyProbe(const QString &name = QString(), QWidget *parent = nullptr)
        : QWidget(parent)
    {
        setObjectName(name);
        setFocusPolicy(Qt::StrongFocus);
        resize(40, 20);
    }
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        static const QList<int> modifierKeys = {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta};
        if (!modifierKeys.contains(event->key()))
            keys << event->key();
        QWidget::keyPressEvent(event);
    }
};
