/*
 * Carries binary frames and named channel events from producer threads to the toolbar through one
 * InboundEventQueue. Each add method fills one half of an element and leaves the other empty, and
 * listenLoop uses that emptiness to choose the toolbar call. Depending on
 * m_dispatchOnListenerThread, the call runs directly on the listener thread or is posted to the
 * toolbar's thread. The toolbar must be set before the listener starts, because its pointers are
 * read without a lock.
 */
#include "api/implementations/BinaryMessageParser.h"

#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "api/implementations/IRawDataElement.h"
#include "api/IToolbarEventSink.h"
#include "util/qxlog.h"

#include <QJsonObject>

BinaryMessageParser::BinaryMessageParser(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *dataEvents,
                                         IBaseManagement *baseManagement, ISettingsAPI *settings)
    : m_queue(eventLoop, rawData, dataEvents, baseManagement, settings)
{
}

void BinaryMessageParser::listenWait()
{
    // listenLoop is virtual, so calling it through the lambda lets a derived class supply its own
    // drain.
    m_queue.listenWait([this] { listenLoop(); });
}

void BinaryMessageParser::addWebSocketBinaryMessageIntoQueue(QByteArray binaryMessage)
{
    qCDebug(qxCategory) << "addWebSocketBinaryMessageIntoQueue"
                        << " start";
    m_queue.append(binaryMessage, QJsonDocument());
    qCDebug(qxCategory) << "addWebSocketBinaryMessageIntoQueue"
                        << " end";
}

void BinaryMessageParser::addPusherEventIntoQueue(QString eventName, QJsonDocument doc)
{
    qCDebug(qxCategory) << "addPusherEventIntoQueue"
                        << " start";
    m_queue.append(QByteArray(), makePusherWrapper(eventName, doc));
    qCDebug(qxCategory) << "addPusherEventIntoQueue"
                        << " end";
}

QJsonDocument BinaryMessageParser::makePusherWrapper(const QString &eventName, const QJsonDocument &doc)
{
    QJsonObject wrapper;
    // The event name becomes the key: "x" with {"a":1} gives {"x":{"a":1}}, while "x" with [1,2]
    // gives {"x":{}}. The wrapper has a member in both cases, so listenLoop never mistakes it for
    // a null document.
    wrapper.insert(eventName, doc.isObject() ? doc.object() : QJsonObject());
    return QJsonDocument(wrapper);
}

void BinaryMessageParser::initializeParser() {}

void BinaryMessageParser::setMainToolbarWindow(IToolbarEventSink *toolbar)
{
    m_toolbar = toolbar;
    // Cross-casts to the QObject side of the same object, which posting needs. The result is null
    // for a null toolbar or one that is not a QObject, and listenLoop then logs an error for each
    // payload it cannot post.
    m_toolbarContext = dynamic_cast<QObject *>(toolbar);
}

void BinaryMessageParser::setRosterWindow(IRosterWindow *rosterWindow)
{
    m_rosterWindow = rosterWindow;
}

void BinaryMessageParser::stopListening()
{
    m_queue.stopListening();
}

void BinaryMessageParser::listenLoop()
{
    while (std::unique_ptr<IRawDataElement> element = m_queue.takeFront()) {
        const QByteArray binaryMessage = element->getWebSocketBinaryMessage();
        const QJsonDocument event = element->getWebSocketEvent();
        // Frames may carry tokens; only the scrubbed form is logged.
        qCDebug(qxCategory).noquote() << "bianryMessage=" << loggedOutsideText(binaryMessage);
        IToolbarEventSink *toolbar = m_toolbar;
        // Direct mode takes the next element only after the toolbar has returned, whereas posting
        // lets the drain run ahead of the toolbar.
        if (m_dispatchOnListenerThread) {
            if (!toolbar) {
                qCCritical(qxCategory) << "processWebSocketBinaryMessage"
                                       << "unexpected null";
                // The element has already left the queue, so its payload is dropped here and not
                // retried.
                continue;
            }
            if (!binaryMessage.isEmpty())
                toolbar->processWebSocketBinaryMessage(binaryMessage);
            if (!event.isNull())
                toolbar->processWebSocketJsonDocument(event);
            continue;
        }
        // The lambda holds its own copy of the payload because the element is destroyed on the
        // next pass, possibly before the toolbar's thread runs the call.
        if (!binaryMessage.isEmpty() && !InboundEventQueue::postToReceiver(m_toolbarContext, [toolbar, binaryMessage] {
                toolbar->processWebSocketBinaryMessage(binaryMessage);
            })) {
            qCCritical(qxCategory) << "processWebSocketBinaryMessage"
                                   << "unexpected null";
        }
        if (!event.isNull() && !InboundEventQueue::postToReceiver(m_toolbarContext, [toolbar, event] {
                toolbar->processWebSocketJsonDocument(event);
            })) {
            qCCritical(qxCategory) << "processWebSocketJsonDocument"
                                   << "unexpected null";
        }
    }
}
