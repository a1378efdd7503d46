/*
 * Declares a state holder whose current fields change only in recordEvent, while the getters and
 * getHistory hand out copies that later events do not touch.
 */
#pragma once
// Records the state of the cloud connection, keeps its history and broadcasts
// each change; suggests retries that the listeners interpret.

#include "util/clsNetworkErrorEvent.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

class clsNetworkErrorManager : public QObject
{
    Q_OBJECT
public:
    explicit clsNetworkErrorManager(QObject *parent = nullptr);
    ~clsNetworkErrorManager() override;

    // Set by the constructor and cleared by the destructor, so null while no manager exists.
    static clsNetworkErrorManager *g_singleton;

    void recordEvent(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t state, QString description);
    void assertNormal();
    clsNetworkErrorEvent getHistory(int index) const;

    clsNetworkErrorEvent::NETWORK_ERROR_STATE_t getCurrentState() const { return m_currentState; }
    QString getCurrentDescription() const { return m_currentDescription; }
    QDateTime getCurrentTime() const { return m_currentTime; }
    int getHistoryLength() const { return int(m_history.size()); }

signals:
    void on_suggestRetry(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t currentState);
    void on_stateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t newState, QString stateDescription,
                        QDateTime stateChangeTime);

public slots:
    void handleDelayedRetry(int delayMs);
    void handleRetryRequest();

private:
    // Holds zero or positive states only; negative ones go to the history alone.
    clsNetworkErrorEvent::NETWORK_ERROR_STATE_t m_currentState = clsNetworkErrorEvent::NEM_STATE_NORMAL;
    QString m_currentDescription;
    // The construction time until the first valid event.
    QDateTime m_currentTime;
    // Oldest first, and never trimmed, so the indexes of existing entries stay valid.
    QList<clsNetworkErrorEvent> m_history;
};
