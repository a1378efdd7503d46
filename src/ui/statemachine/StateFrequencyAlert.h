#pragma once
// Start/stop polling pressed while only the frequency result is known; left
// only through its ancestors' transitions.

#include <QState>

class Controller;

class StateFrequencyAlert : public QState
{
    Q_OBJECT
public:
    // The controller is not owned.
    explicit StateFrequencyAlert(Controller *controller, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    Controller *m_controller = nullptr;
};
