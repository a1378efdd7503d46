/*
 * Moves payloads from producers to one listener thread. append stores an element under the queue
 * mutex and then signals; listenWait alternates between the caller's drain, which pulls elements
 * through takeFront, and a sleep on the wake-up condition. Work for a receiver goes out through
 * the two post methods, one of which waits for the call to finish. The stop flag is read and
 * written under the wake-up mutex and ends both the listening and that wait.
 */
#include "api/implementations/InboundEventQueue.h"

#include "api/implementations/IBaseDataEvents.h"
#include "api/implementations/IRawData.h"
#include "api/implementations/RawDataElement.h"
#include "util/postGatedCall.h"
#include "util/qxlog.h"

#include <QMetaObject>
#include <QObject>

#include <array>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

namespace {
// Elements of the event queues carry zeroed base-station bytes of this length.
constexpr unsigned int kRawDataLength = 64;
const std::array<unsigned char, kRawDataLength> kZeroRawData{};
// How often a listener waiting for its receiver looks for a stop request.
constexpr std::chrono::milliseconds kInboundEventQueueStopCheck(20);

// Set when the posted call is gone from the receiver's queue, run or dropped.
// Shared with the call, so it outlives a listener that stopped waiting.
struct InboundEventQueueHandback
{
    std::mutex mutex;
    std::condition_variable condition;
    bool done = false;
};

} // namespace

InboundEventQueue::InboundEventQueue(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *dataEvents,
                                     IBaseManagement *baseManagement, ISettingsAPI *settings)
    : m_eventLoop(eventLoop)
    , m_rawData(rawData)
    , m_dataEvents(dataEvents)
    , m_baseManagement(baseManagement)
    , m_settings(settings)
{
}

void InboundEventQueue::append(const QByteArray &webSocketBinaryMessage, const QJsonDocument &webSocketEvent)
{
    if (!m_rawData || !m_dataEvents) {
        qCCritical(qxCategory) << "append"
                               << "unexpected null";
        return;
    }
    const QuorixEventData eventData{};
    auto element = std::make_unique<RawDataElement>(kZeroRawData.data(), kRawDataLength, &eventData,
                                                    webSocketBinaryMessage, webSocketEvent);
    size_t size = 0;
    {
        // The scope releases the queue mutex before the wake-up mutex is taken below. Holding both
        // here would reverse the order used in listenWait and could deadlock with it.
        std::lock_guard<std::mutex> lock(m_rawData->rawDataMutex);
        m_rawData->rawDataQueue.push_back(std::move(element));
        size = m_rawData->rawDataQueue.size();
    }
    qCDebug(qxCategory) << "in RawDataQueue size:" << size;
    // The append is visible before the notification, and the listener tests
    // the queue under the wake-up mutex, so no wake-up can be missed.
    m_dataEvents->inputReportReceived();
}

void InboundEventQueue::listenWait(const std::function<void()> &drain)
{
    if (!m_rawData || !m_dataEvents) {
        qCCritical(qxCategory) << "listenWait"
                               << "unexpected null";
        return;
    }
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_dataEvents->dataEventsMutex);
            if (m_stopRequested)
                return;
        }
        // Runs with no lock held, so producers can append and stopListening can return meanwhile.
        // A stop requested during the drain takes effect once the drain returns, as the drain
        // itself is not interrupted.
        drain();
        std::unique_lock<std::mutex> lock(m_dataEvents->dataEventsMutex);
        if (m_stopRequested)
            return;
        qCDebug(qxCategory) << "listenWait"
                            << "listenWait waiting";
        // The predicate is tested before sleeping and after each wake-up, so an element appended
        // since the drain is picked up at once and a spurious wake-up goes back to sleep. It locks
        // the queue mutex inside the wake-up mutex, which fixes the lock order.
        m_dataEvents->dataEventsCondition.wait(lock, [this] { return m_stopRequested || length() > 0; });
        qCDebug(qxCategory) << "listenWait running";
    }
}

std::unique_ptr<IRawDataElement> InboundEventQueue::takeFront()
{
    if (!m_rawData)
        return nullptr;
    std::lock_guard<std::mutex> lock(m_rawData->rawDataMutex);
    if (m_rawData->rawDataQueue.empty())
        return nullptr;
    // Ownership passes to the caller, so the element can be processed and destroyed after the
    // queue mutex is released.
    std::unique_ptr<IRawDataElement> element = std::move(m_rawData->rawDataQueue.front());
    m_rawData->rawDataQueue.pop_front();
    return element;
}

void InboundEventQueue::stopListening()
{
    if (!m_dataEvents)
        return;
    // Setting the flag under the mutex keeps it from slipping between the listener's predicate
    // test and its sleep, where the notification would be lost.
    std::lock_guard<std::mutex> lock(m_dataEvents->dataEventsMutex);
    m_stopRequested = true;
    m_dataEvents->dataEventsCondition.notify_all();
}

bool InboundEventQueue::postToReceiver(QObject *context, std::function<void()> call)
{
    return postGatedCall(context, std::move(call));
}

// Returns true once the call was posted, even if a stop ended the wait before the call ran; false
// means just that nothing was posted.
bool InboundEventQueue::postToReceiverAndWait(QObject *context, std::function<void()> call)
{
    auto handback = std::make_shared<InboundEventQueueHandback>();
    // Its deleter runs when the last copy of the call is destroyed.
    std::shared_ptr<InboundEventQueueHandback> token(handback.get(), [handback](InboundEventQueueHandback *) {
        std::lock_guard<std::mutex> lock(handback->mutex);
        handback->done = true;
        handback->condition.notify_all();
    });
    const bool posted = postToReceiver(context, [call = std::move(call), token] {
        if (call)
            call();
    });
    // Drops the local reference so that the posted call holds the last one. Otherwise the deleter
    // could not run during the wait, and the loop would end only on a stop.
    token.reset();
    if (!posted)
        return false;
    std::unique_lock<std::mutex> lock(handback->mutex);
    while (!handback->condition.wait_for(lock, kInboundEventQueueStopCheck, [&handback] { return handback->done; })) {
        // The hand-back mutex is released before isStopRequested takes the wake-up mutex, so the
        // two are never held together here and the deleter can finish meanwhile.
        lock.unlock();
        if (isStopRequested())
            return true;
        lock.lock();
    }
    return true;
}

bool InboundEventQueue::isStopRequested() const
{
    if (!m_dataEvents)
        return false;
    std::lock_guard<std::mutex> lock(m_dataEvents->dataEventsMutex);
    return m_stopRequested;
}

// Dereferences m_rawData unchecked; listenWait has tested it before its predicate calls this.
size_t InboundEventQueue::length() const
{
    std::lock_guard<std::mutex> lock(m_rawData->rawDataMutex);
    return m_rawData->rawDataQueue.size();
}
