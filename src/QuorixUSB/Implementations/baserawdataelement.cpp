/*
 * Fills and hands out one queue element under m_elementMutex, so a getter never sees a
 * half-finished setRawData. The raw report and event record are copied in, so the caller's buffers
 * may go once the call returns.
 */
#include "QuorixUSB/Implementations/baserawdataelement.h"

#include <boost/date_time/posix_time/posix_time.hpp>

// The date is fixed at construction; a later setRawData replaces the contents but keeps it.
BaseRawDataElement::BaseRawDataElement()
    : m_date(boost::posix_time::microsec_clock::local_time())
{
}

BaseRawDataElement::BaseRawDataElement(const unsigned char *rawData, unsigned int length,
                                       const QuorixEventData *eventData, const QByteArray &webSocketBinaryMessage,
                                       const QJsonDocument &webSocketEvent)
    : BaseRawDataElement()
{
    setRawData(rawData, length, eventData, webSocketBinaryMessage, webSocketEvent);
}

void BaseRawDataElement::setRawData(const unsigned char *rawData, unsigned int length, const QuorixEventData *eventData,
                                    const QByteArray &webSocketBinaryMessage, const QJsonDocument &webSocketEvent)
{
    std::lock_guard<std::mutex> lock(m_elementMutex);
    // A null rawData gives an empty buffer whatever the length says.
    m_rawData.assign(rawData ? rawData : nullptr, rawData ? rawData + length : nullptr);
    // A null eventData leaves a zeroed record, so getEventData never returns null.
    m_eventData = eventData ? *eventData : QuorixEventData{};
    m_webSocketBinaryMessage = webSocketBinaryMessage;
    m_webSocketEvent = webSocketEvent;
}

const boost::posix_time::ptime &BaseRawDataElement::getDate() const
{
    std::lock_guard<std::mutex> lock(m_elementMutex);
    return m_date;
}

const unsigned char *BaseRawDataElement::getRawData() const
{
    std::lock_guard<std::mutex> lock(m_elementMutex);
    // Points into the element's own buffer, so it holds only until the next setRawData or the
    // element's end. Read no more than getRawDataSize bytes.
    return m_rawData.data();
}

const QuorixEventData *BaseRawDataElement::getEventData() const
{
    std::lock_guard<std::mutex> lock(m_elementMutex);
    return &m_eventData;
}

uint32_t BaseRawDataElement::getRawDataSize() const
{
    std::lock_guard<std::mutex> lock(m_elementMutex);
    return static_cast<uint32_t>(m_rawData.size());
}

QByteArray BaseRawDataElement::getWebSocketBinaryMessage() const
{
    std::lock_guard<std::mutex> lock(m_elementMutex);
    return m_webSocketBinaryMessage;
}

QJsonDocument BaseRawDataElement::getWebSocketEvent() const
{
    std::lock_guard<std::mutex> lock(m_elementMutex);
    return m_webSocketEvent;
}
