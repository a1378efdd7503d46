/*
 * Connects the remote's select-answer signal to the action's trigger on entry and drops that
 * connection on exit. m_binding holds the connection between the two calls.
 */
#include "ui/statemachine/StateEKeySelectAnswer.h"

#include "implementations/BaseManagementEventsQt.h"
#include "util/qxlog.h"

#include <QAction>

StateEKeySelectAnswer::StateEKeySelectAnswer(BaseManagementEventsQt *baseEvents, QAction *selectNextAnswer,
                                             QState *parent)
    : QState(parent)
    , m_baseEvents(baseEvents)
    , m_selectNextAnswer(selectNextAnswer)
{
}

void StateEKeySelectAnswer::onEntry(QEvent *event)
{
    qCDebug(qxCategory) << "StateEKeySelectAnswer::onEntry()";
    QState::onEntry(event);
    // Cleared before connecting, so that one key press cannot trigger the action twice.
    m_binding.clear();
    // With either object null the state still becomes active but binds nothing.
    if (!m_baseEvents || !m_selectNextAnswer)
        return;
    // The adapter emits on a USB worker thread: automatic, so queued to the action's thread.
    m_binding.add(connect(m_baseEvents, &BaseManagementQtSignals::instructorRemoteCommandSelectAnswerSignal,
                          m_selectNextAnswer, &QAction::trigger));
}

void StateEKeySelectAnswer::onExit(QEvent *event)
{
    qCDebug(qxCategory) << "StateEKeySelectAnswer::onExit()";
    QState::onExit(event);
    m_binding.clear();
}
