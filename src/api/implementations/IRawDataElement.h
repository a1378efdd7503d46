#pragma once

#include <QByteArray>
#include <QJsonDocument>

#include <mutex>

// One element of a raw-data queue. Each element carries its own lock, so its
// readers may run on any thread.
class IRawDataElement
{
public:
    virtual ~IRawDataElement() = default;

    // Copies of the payload, read under the element's lock.
    virtual QByteArray getWebSocketBinaryMessage() const = 0;
    virtual QJsonDocument getWebSocketEvent() const = 0;

protected:
    IRawDataElement() = default;
    IRawDataElement(const IRawDataElement &) = delete;
    IRawDataElement &operator=(const IRawDataElement &) = delete;

    mutable std::mutex m_elementMutex;
};
