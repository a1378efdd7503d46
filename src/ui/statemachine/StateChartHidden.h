#pragma once
// No results chart in front: Next/Prev move the presentation's slides and the
// arrows expand or collapse the toolbar.

#include "ui/statemachine/StateBindings.h"

#include <QState>

class ActionList;
class Controller;
class ISendKeys;

class StateChartHidden : public QState
{
    Q_OBJECT
public:
    // No pointer is owned. Binds the presentation keys to the slide keys for
    // the state's whole life.
    StateChartHidden(ActionList *actionList, Controller *controller, ISendKeys *sendKeys, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    ActionList *m_actionList = nullptr;
    Controller *m_controller = nullptr;
    ISendKeys *m_sendKeys = nullptr;
    StateBindings m_presentationKeys;
    StateBindings m_navigation;
};
