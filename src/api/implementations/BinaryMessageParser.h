#pragma once

#include "api/implementations/IWebSocketEventsParser.h"
#include "api/implementations/InboundEventQueue.h"

class IBaseDataEvents;
class IBaseManagement;
class IEventLoop;
class IRawData;
class ISettingsAPI;

// Session message frames of the class session's web socket and named
// live-channel events, queued for the toolbar's processing.
class BinaryMessageParser : public IWebSocketEventsParser
{
    Q_OBJECT

public:
    BinaryMessageParser(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *dataEvents,
                        IBaseManagement *baseManagement, ISettingsAPI *settings);

    void listenWait() override;
    void addWebSocketBinaryMessageIntoQueue(QByteArray binaryMessage) override;
    void addPusherEventIntoQueue(QString eventName, QJsonDocument doc) override;
    void initializeParser() override;
    void setMainToolbarWindow(IToolbarEventSink *toolbar) override;
    void setRosterWindow(IRosterWindow *rosterWindow) override;
    void stopListening() override;

    // The single-member document {eventName: the event's data object}; data
    // that is not an object becomes an empty object.
    static QJsonDocument makePusherWrapper(const QString &eventName, const QJsonDocument &doc);

    // The toolbar's two processing operations run on the listener thread
    // itself instead of being posted to the toolbar's thread; the toolbar
    // then stops this listener before it goes. Set before the listener runs.
    void setDispatchOnListenerThread(bool onListenerThread) { m_dispatchOnListenerThread = onListenerThread; }

protected:
    virtual void listenLoop();

private:
    InboundEventQueue m_queue;
    IToolbarEventSink *m_toolbar = nullptr;
    QObject *m_toolbarContext = nullptr;
    IRosterWindow *m_rosterWindow = nullptr;
    bool m_dispatchOnListenerThread = false;
};
