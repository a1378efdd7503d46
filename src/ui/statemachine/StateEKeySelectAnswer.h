#pragma once
// The instructor remote's E key selects the next correct answer: while this
// state is active the remote's select-answer command triggers that action.

#include "ui/statemachine/StateBindings.h"

#include <QState>

class BaseManagementEventsQt;
class QAction;

class StateEKeySelectAnswer : public QState
{
    Q_OBJECT
public:
    // Neither pointer is owned.
    StateEKeySelectAnswer(BaseManagementEventsQt *baseEvents, QAction *selectNextAnswer, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    BaseManagementEventsQt *m_baseEvents = nullptr;
    QAction *m_selectNextAnswer = nullptr;
    StateBindings m_binding;
};
