#pragma once
// The machine's end: reaching it finishes the machine, which quits the
// application.

#include <QFinalState>

class Controller;

class StateFinal : public QFinalState
{
    Q_OBJECT
public:
    // The controller is not owned.
    explicit StateFinal(Controller *controller, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;

private:
    Controller *m_controller = nullptr;
};
