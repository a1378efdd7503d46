/*
 * Keeps the latest connection state beside a history that only grows. A valid state passed to
 * recordEvent updates the current fields, is announced and then stored, while a negative one is
 * only stored. assertNormal goes through the same path, and the retry slots announce the current
 * state without altering it.
 */
#include "util/clsNetworkErrorManager.h"

#include "util/qxlog.h"

#include <QMetaType>
#include <QTimer>

clsNetworkErrorManager *clsNetworkErrorManager::g_singleton = nullptr;

namespace {
const char kNormalDescription[] = "assert return to normal state";
}

clsNetworkErrorManager::clsNetworkErrorManager(QObject *parent)
    : QObject(parent)
    , m_currentTime(QDateTime::currentDateTime())
{
    // Listeners on other threads receive the state through queued calls.
    qRegisterMetaType<clsNetworkErrorEvent::NETWORK_ERROR_STATE_t>("clsNetworkErrorEvent::NETWORK_ERROR_STATE_t");
    g_singleton = this;
}

clsNetworkErrorManager::~clsNetworkErrorManager()
{
    // An older manager must not clear the pointer a newer one has set since.
    if (g_singleton == this)
        g_singleton = nullptr;
}

void clsNetworkErrorManager::recordEvent(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t state, QString description)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (qint32(state) < 0) {
        qCWarning(qxCategory) << "Ignoring invalid NEM state" << qint32(state) << "but saving to history";
    } else {
        // Set before the signal, so a directly connected slot reads the new state from the
        // getters; the history entry follows once the slots return.
        m_currentState = state;
        m_currentDescription = description;
        m_currentTime = now;
        emit on_stateChange(state, description, now);
    }
    m_history.append(clsNetworkErrorEvent(state, description, now));
}

void clsNetworkErrorManager::assertNormal()
{
    if (m_currentState != clsNetworkErrorEvent::NEM_STATE_NORMAL)
        recordEvent(clsNetworkErrorEvent::NEM_STATE_NORMAL, QString::fromLatin1(kNormalDescription));
}

// Negative indexes count from the end: with three entries, -1 becomes 2, while -4 becomes -1 and
// is out of range. The event returned for a bad index also uses up an id, so ids in the history
// may have gaps.
clsNetworkErrorEvent clsNetworkErrorManager::getHistory(int index) const
{
    const int n = int(m_history.size());
    int effective = index;
    if (effective < 0) {
        effective += n;
        if (effective < 0)
            return clsNetworkErrorEvent(clsNetworkErrorEvent::NEM_STATE_INVALID_INDEX,
                                        QString::asprintf("Invalid end offset index %d, history length = %d", index, n),
                                        QDateTime::currentDateTime());
    }
    if (effective < n)
        return m_history.at(effective);
    return clsNetworkErrorEvent(clsNetworkErrorEvent::NEM_STATE_INVALID_INDEX,
                                QString::asprintf("Invalid index %d, history length %d", index, n),
                                QDateTime::currentDateTime());
}

void clsNetworkErrorManager::handleDelayedRetry(int delayMs)
{
    // A negative delay counts as 0. The state is read when the timer fires, not when it is set,
    // and destroying the manager first cancels the call.
    QTimer::singleShot(qMax(0, delayMs), this, &clsNetworkErrorManager::handleRetryRequest);
}

void clsNetworkErrorManager::handleRetryRequest()
{
    qCDebug(qxCategory) << "Suggesting retry";
    emit on_suggestRetry(m_currentState);
}
