#pragma once
// A raw-data queue element holding a base-station event: copies of the raw
// report and the event record, the arrival time, and the two cloud payloads.

#include "QuorixUSB/Interfaces/IBaseRawDataElement.h"
#include "QuorixUSB/station/quorix_station.h"

#include <vector>

class BaseRawDataElement : public IBaseRawDataElement
{
public:
    BaseRawDataElement();
    BaseRawDataElement(const unsigned char *rawData, unsigned int length, const QuorixEventData *eventData,
                       const QByteArray &webSocketBinaryMessage, const QJsonDocument &webSocketEvent);
    ~BaseRawDataElement() override = default;

    void setRawData(const unsigned char *rawData, unsigned int length, const QuorixEventData *eventData,
                    const QByteArray &webSocketBinaryMessage, const QJsonDocument &webSocketEvent) override;
    const boost::posix_time::ptime &getDate() const override;
    const unsigned char *getRawData() const override;
    const QuorixEventData *getEventData() const override;
    uint32_t getRawDataSize() const override;
    QByteArray getWebSocketBinaryMessage() const override;
    QJsonDocument getWebSocketEvent() const override;

private:
    boost::posix_time::ptime m_date;
    std::vector<unsigned char> m_rawData;
    QuorixEventData m_eventData{};
    QByteArray m_webSocketBinaryMessage;
    QJsonDocument m_webSocketEvent;
};
