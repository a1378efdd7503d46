#pragma once
// A results chart is in front: Next/Prev walk through its responses, the
// arrows through the questions, and select-answer picks the correct answer.

#include "ui/statemachine/StateBindings.h"

#include <QState>

class ActionList;
class Controller;
class IScreenshot;

class StateChartShown : public QState
{
    Q_OBJECT
public:
    // No pointer is owned.
    StateChartShown(IScreenshot *screenshot, ActionList *actionList, Controller *controller, QState *parent = nullptr);

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    void clearCharts();

    IScreenshot *m_screenshot = nullptr;
    ActionList *m_actionList = nullptr;
    Controller *m_controller = nullptr;
    StateBindings m_navigation;
};
