#include "ui/statemachine/StateChartShown.h"

#include "implementations/ActionList.h"
#include "implementations/Controller.h"
#include "util/qxlog.h"

#include <QAction>

namespace {

struct ChartShownBinding
{
    int action;
    void (Controller::*slot)();
};

const ChartShownBinding kChartShownBindings[] = {
    {ActionList::next, &Controller::highlightNextResponseOnResultsChart},
    {ActionList::prev, &Controller::highlightPreviousResponseOnResultsChart},
    {ActionList::selectNextAnswer, &Controller::selectNextCorrectAnswer},
    {ActionList::rightArrow, &Controller::selectNextQuestionOnResultsChart},
    {ActionList::leftArrow, &Controller::selectPreviousQuestionOnResultsChart},
};

} // namespace

StateChartShown::StateChartShown(IScreenshot *screenshot, ActionList *actionList, Controller *controller,
                                 QState *parent)
    : QState(parent)
    , m_screenshot(screenshot)
    , m_actionList(actionList)
    , m_controller(controller)
{
}

void StateChartShown::onEntry(QEvent *event)
{
    QState::onEntry(event);
    m_navigation.clear();
    if (!m_actionList || !m_controller)
        return;
    for (const ChartShownBinding &binding : kChartShownBindings) {
        m_navigation.add(
            connect(m_actionList->actionList.value(binding.action), &QAction::triggered, m_controller, binding.slot));
    }
}

void StateChartShown::onExit(QEvent *event)
{
    QState::onExit(event);
    clearCharts();
    m_navigation.clear();
}

void StateChartShown::clearCharts()
{
    qCDebug(qxCategory) << "clearing charts";
}
