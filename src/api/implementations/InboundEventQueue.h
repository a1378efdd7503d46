#pragma once

#include <QByteArray>
#include <QJsonDocument>

#include <functional>
#include <memory>

class IBaseDataEvents;
class QObject;
class IBaseManagement;
class IEventLoop;
class IRawData;
class IRawDataElement;
class ISettingsAPI;

// The queue and listener machinery that every inbound event parser shares:
// producers append from any thread, one listener thread drains the queue and
// sleeps on the wake-up condition while it is empty.
//
// Locks: the queue object's mutex guards the elements and is held for one
// append, one removal or one length read; the wake-up mutex guards the stop
// flag and pairs with the wake-up condition. The wake-up mutex is taken first
// when both are held.
class InboundEventQueue
{
public:
    // Stores the pointers; owns none of them.
    InboundEventQueue(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *dataEvents,
                      IBaseManagement *baseManagement, ISettingsAPI *settings);
    InboundEventQueue(const InboundEventQueue &) = delete;
    InboundEventQueue &operator=(const InboundEventQueue &) = delete;

    // Builds an element around the payload, appends it, logs the new length
    // and wakes the listener. Any thread; never waits for the listener.
    void append(const QByteArray &webSocketBinaryMessage, const QJsonDocument &webSocketEvent);

    // The listener thread's body: drains with `drain` before every sleep and
    // returns once a stop was requested.
    void listenWait(const std::function<void()> &drain);

    // Removes the front element under the queue lock; null when empty.
    std::unique_ptr<IRawDataElement> takeFront();

    // Sets the stop flag and wakes every waiter; returns at once.
    void stopListening();
    bool isStopRequested() const;

    // Posts `call` to run on the thread of `context` (the receiver), in
    // posting order, without waiting; dropped when the receiver is gone by
    // then. False, and nothing posted, without a receiver.
    static bool postToReceiver(QObject *context, std::function<void()> call);

    // The same, then waits until the receiver has run or dropped the call, or
    // a stop is requested: a burst is handed over one call per turn of the
    // receiver's event loop, so its timers and paints run in between.
    bool postToReceiverAndWait(QObject *context, std::function<void()> call);

    IEventLoop *eventLoop() const { return m_eventLoop; }
    IBaseManagement *baseManagement() const { return m_baseManagement; }
    ISettingsAPI *settings() const { return m_settings; }

private:
    size_t length() const;

    IEventLoop *m_eventLoop;
    IRawData *m_rawData;
    IBaseDataEvents *m_dataEvents;
    IBaseManagement *m_baseManagement;
    ISettingsAPI *m_settings;
    // Guarded by the wake-up mutex; never cleared once set.
    bool m_stopRequested = false;
};
