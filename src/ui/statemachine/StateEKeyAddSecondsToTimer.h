#pragma once
// The E key's default meaning (adding seconds to the timer). Holds the two
// transitions that switch the E key to answer selection; each is present only
// while its property is true.

#include <QState>

class BaseManagementEventsQt;
class QAction;
class QSignalTransition;

class StateEKeyAddSecondsToTimer : public QState
{
    Q_OBJECT
    Q_PROPERTY(bool transitionOnPollingVotesStoppedAdded READ isOnPollingVotesStoppedTransitionSet WRITE
                   setOnPollingVotesStoppedTransition)
    Q_PROPERTY(bool transitionOnChartShownAdded READ isOnChartShownTransitionSet WRITE setOnChartShownTransition)

public:
    // Neither pointer is owned; the increase-timer action is kept, not bound.
    StateEKeyAddSecondsToTimer(BaseManagementEventsQt *baseEvents, QAction *increaseTimer, QState *parent = nullptr);

    // The polling-stopped transition first, the chart-shown one second; both
    // without a source. While added, this state owns a transition.
    void registerSpecificTransition(QSignalTransition *onPollingVotesStopped, QSignalTransition *onChartShown);

    bool isOnPollingVotesStoppedTransitionSet() const { return m_onPollingVotesStoppedAdded; }
    void setOnPollingVotesStoppedTransition(const bool added);
    bool isOnChartShownTransitionSet() const { return m_onChartShownAdded; }
    void setOnChartShownTransition(const bool added);

private:
    void toggleTransition(QSignalTransition *transition, bool &flag, bool added, const char *name);

    BaseManagementEventsQt *m_baseEvents = nullptr;
    QAction *m_increaseTimer = nullptr;
    QSignalTransition *m_onPollingVotesStopped = nullptr;
    QSignalTransition *m_onChartShown = nullptr;
    bool m_onPollingVotesStoppedAdded = false;
    bool m_onChartShownAdded = false;
};
