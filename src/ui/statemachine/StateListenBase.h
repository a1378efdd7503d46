#pragma once
// The base checks the course's two frequencies: the wait cursor shows until
// the answer arrives or the state is left for any other reason.

#include <QState>

class Controller;

class StateListenBase : public QState
{
    Q_OBJECT
    Q_PROPERTY(unsigned int mode READ getMode WRITE setMode)

public:
    // Neither pointer is owned.
    StateListenBase(Controller *controller, QObject *mainWindow, QState *parent = nullptr);

    unsigned int getMode() const { return m_mode; }
    void setMode(unsigned int mode) { m_mode = mode; }

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    Controller *m_controller = nullptr;
    QObject *m_mainWindow = nullptr;
    unsigned int m_mode = 0;
};
