#pragma once

#include "api/implementations/IRawDataElement.h"
#include "api/implementations/QuorixEventData.h"

#include <QByteArray>
#include <QJsonDocument>

#include <chrono>
#include <vector>

// A queued element: raw base-station bytes and event record (copied into the
// element's own storage) plus a session message frame or a JSON event.
class RawDataElement : public IRawDataElement
{
public:
    using Clock = std::chrono::steady_clock;

    // The caller keeps ownership of rawData and eventData; a null pointer
    // gives empty raw bytes or a default record.
    RawDataElement(const unsigned char *rawData, unsigned int length, const QuorixEventData *eventData,
                   const QByteArray &webSocketBinaryMessage, const QJsonDocument &webSocketEvent);

    QByteArray getWebSocketBinaryMessage() const override;
    QJsonDocument getWebSocketEvent() const override;

    std::vector<unsigned char> getRawData() const;
    QuorixEventData getEventData() const;
    Clock::time_point getArrivalTime() const;

private:
    std::vector<unsigned char> m_rawData;
    QuorixEventData m_eventData;
    QByteArray m_webSocketBinaryMessage;
    QJsonDocument m_webSocketEvent;
    Clock::time_point m_arrivalTime;
};
