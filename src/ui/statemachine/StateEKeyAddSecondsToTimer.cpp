/*
 * Adds and removes two prepared signal transitions on this state as its boolean properties are
 * written. Both setters go through toggleTransition, which compares the wanted value with a stored
 * flag, so the transitions have to be registered before the first write.
 */
#include "ui/statemachine/StateEKeyAddSecondsToTimer.h"

#include "util/qxlog.h"

#include <QSignalTransition>

StateEKeyAddSecondsToTimer::StateEKeyAddSecondsToTimer(BaseManagementEventsQt *baseEvents, QAction *increaseTimer,
                                                       QState *parent)
    : QState(parent)
    , m_baseEvents(baseEvents)
    , m_increaseTimer(increaseTimer)
{
}

void StateEKeyAddSecondsToTimer::registerSpecificTransition(QSignalTransition *onPollingVotesStopped,
                                                            QSignalTransition *onChartShown)
{
    m_onPollingVotesStopped = onPollingVotesStopped;
    m_onChartShown = onChartShown;
}

void StateEKeyAddSecondsToTimer::setOnPollingVotesStoppedTransition(const bool added)
{
    toggleTransition(m_onPollingVotesStopped, m_onPollingVotesStoppedAdded, added,
                     "connectEkeyToSelectAnswerOnVotesStoppedTransition");
}

void StateEKeyAddSecondsToTimer::setOnChartShownTransition(const bool added)
{
    toggleTransition(m_onChartShown, m_onChartShownAdded, added, "connectEkeyToSelectAnswerOnChartShownTransition");
}

void StateEKeyAddSecondsToTimer::toggleTransition(QSignalTransition *transition, bool &flag, bool added,
                                                  const char *name)
{
    // Until registration a write is dropped and the flag stays false. A repeated value must not
    // add or remove the same transition twice.
    if (!transition || added == flag)
        return;
    if (added) {
        qCDebug(qxCategory).noquote() << QStringLiteral("Adding %1").arg(QLatin1String(name));
        addTransition(transition);
    } else {
        qCDebug(qxCategory).noquote() << QStringLiteral("Removing %1").arg(QLatin1String(name));
        // QState gives up ownership here but does not delete the transition, so it can be added
        // again later.
        removeTransition(transition);
    }
    flag = added;
}
