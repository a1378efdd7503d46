/*
 * Builds value-like event records: the public constructor takes a new id from one process-wide
 * counter, while copying and assignment carry the id along, so copies of one event share it.
 */
#include "util/clsNetworkErrorEvent.h"

qint64 clsNetworkErrorEvent::g_nextEventId = 65536;

qint64 clsNetworkErrorEvent::_eventIdFactory()
{
    // Post-increment: the first event gets 65536, the next 65537.
    return g_nextEventId++;
}

clsNetworkErrorEvent::clsNetworkErrorEvent(NETWORK_ERROR_STATE_t state, const QString &description,
                                           const QDateTime &time)
    : QObject(nullptr)
    , m_state(state)
    , m_description(description)
    , m_time(time)
    , m_eventId(_eventIdFactory())
{
}

// QObject cannot be copied, so the copy starts with a parentless base and no connections.
clsNetworkErrorEvent::clsNetworkErrorEvent(const clsNetworkErrorEvent &other)
    : QObject(nullptr)
    , m_state(other.m_state)
    , m_description(other.m_description)
    , m_time(other.m_time)
    , m_eventId(other.m_eventId)
{
}

clsNetworkErrorEvent &clsNetworkErrorEvent::operator=(const clsNetworkErrorEvent &other)
{
    if (this != &other) {
        m_state = other.m_state;
        m_description = other.m_description;
        m_time = other.m_time;
        m_eventId = other.m_eventId;
    }
    return *this;
}
