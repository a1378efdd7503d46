#pragma once
// A raw-data queue element that carries a base-station event: its raw report
// bytes, the decoded event record and the arrival time. Every accessor takes
// the element's own mutex.

#include "QuorixUSB/Interfaces/IRawDataElement.h"

#include <boost/date_time/posix_time/ptime.hpp>

#include <QByteArray>
#include <QJsonDocument>

#include <cstdint>

struct QuorixEventData;

class IBaseRawDataElement : public IRawDataElement
{
public:
    ~IBaseRawDataElement() override = default;

    // Copies the bytes and the record (either may be null) into the element.
    virtual void setRawData(const unsigned char *rawData, unsigned int length, const QuorixEventData *eventData,
                            const QByteArray &webSocketBinaryMessage, const QJsonDocument &webSocketEvent) = 0;
    virtual const boost::posix_time::ptime &getDate() const = 0;
    // The element's own copy; valid while the element lives.
    virtual const unsigned char *getRawData() const = 0;
    virtual const QuorixEventData *getEventData() const = 0;
    virtual uint32_t getRawDataSize() const = 0;
};
