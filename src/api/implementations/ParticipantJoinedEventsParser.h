#pragma once

#include "api/implementations/IWebSocketEventsParser.h"
#include "api/implementations/InboundEventQueue.h"

class IBaseDataEvents;
class IBaseManagement;
class IEventLoop;
class IRawData;
class ISettingsAPI;

// Live-channel participant-joined events, counted at once on the toolbar.
// Its queue stays empty; the listener only sleeps until it is stopped.
class ParticipantJoinedEventsParser : public IWebSocketEventsParser
{
    Q_OBJECT

public:
    ParticipantJoinedEventsParser(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *dataEvents,
                                  IBaseManagement *baseManagement, ISettingsAPI *settings);

    void listenWait() override;
    void addWebSocketEventIntoQueue(QJsonDocument doc, bool isPusher, bool isLocalClickerVote) override;
    void initializeParser() override;
    void setMainToolbarWindow(IToolbarEventSink *toolbar) override;
    void setRosterWindow(IRosterWindow *rosterWindow) override;
    void stopListening() override;

protected:
    virtual void listenLoop();

private:
    InboundEventQueue m_queue;
    IToolbarEventSink *m_toolbar = nullptr;
    IRosterWindow *m_rosterWindow = nullptr;
};
