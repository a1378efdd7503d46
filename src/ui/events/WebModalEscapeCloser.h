#pragma once

#include <QObject>

class QWidget;

// Closes a web-app modal on Escape typed anywhere in its window. The page
// holds the keyboard, so the modal's own key handling never sees the key:
// while the modal is shown the closer watches the application's key presses
// and takes those of Escape aimed at the modal's window. Parented to the
// modal; GUI thread only.
class WebModalEscapeCloser : public QObject
{
    Q_OBJECT

public:
    explicit WebModalEscapeCloser(QWidget *modal);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_modal;
};
