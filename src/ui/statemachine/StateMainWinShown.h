#pragma once
// The start-up question is settled and the main window is the window in
// front; the machine's assignments on entry put the base region back to its
// main-window mode.

#include <QState>

class Controller;

class StateMainWinShown : public QState
{
    Q_OBJECT
public:
    // Neither pointer is owned.
    StateMainWinShown(QObject *mainWindow, Controller *controller, QState *parent = nullptr);

private:
    QObject *m_mainWindow = nullptr;
    Controller *m_controller = nullptr;
};
