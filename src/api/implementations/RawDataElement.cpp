/*
 * Copies everything it is given at construction, so the caller's buffers may go away as soon as
 * the constructor returns. The payload getters then return copies under the element's lock, so no
 * reader holds a reference into the element.
 */
#include "api/implementations/RawDataElement.h"

// A null rawData overrides the length: null with 64 gives an empty vector, not 64 zero bytes.
RawDataElement::RawDataElement(const unsigned char *rawData, unsigned int length, const QuorixEventData *eventData,
                               const QByteArray &webSocketBinaryMessage, const QJsonDocument &webSocketEvent)
    : m_rawData(rawData ? std::vector<unsigned char>(rawData, rawData + length) : std::vector<unsigned char>())
    , m_eventData(eventData ? *eventData : QuorixEventData())
    , m_webSocketBinaryMessage(webSocketBinaryMessage)
    , m_webSocketEvent(webSocketEvent)
    , m_arrivalTime(Clock::now())
{
}

QByteArray RawDataElement::getWebSocketBinaryMessage() const
{
    std::lock_guard<std::mutex> lock(m_elementMutex);
    return m_webSocketBinaryMessage;
}

QJsonDocument RawDataElement::getWebSocketEvent() const
{
    std::lock_guard<std::mutex> lock(m_elementMutex);
    return m_webSocketEvent;
}

std::vector<unsigned char> RawDataElement::getRawData() const
{
    std::lock_guard<std::mutex> lock(m_elementMutex);
    return m_rawData;
}

QuorixEventData RawDataElement::getEventData() const
{
    std::lock_guard<std::mutex> lock(m_elementMutex);
    return m_eventData;
}

RawDataElement::Clock::time_point RawDataElement::getArrivalTime() const
{
    // Needs no lock because the time is written once, in the constructor.
    return m_arrivalTime;
}
