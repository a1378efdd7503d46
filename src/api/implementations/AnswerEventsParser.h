#pragma once

#include "api/implementations/IWebSocketEventsParser.h"
#include "api/implementations/InboundEventQueue.h"
#include "util/LogRepeats.h"

class IBaseDataEvents;
class IBaseManagement;
class IEventLoop;
class IRawData;
class ISettingsAPI;

// Answer documents (cloud replies, local clicker votes) queued for the
// toolbar's processAnswerEvent; live-channel answers are only counted.
class AnswerEventsParser : public IWebSocketEventsParser
{
    Q_OBJECT

public:
    AnswerEventsParser(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *dataEvents,
                       IBaseManagement *baseManagement, ISettingsAPI *settings);

    void listenWait() override;
    void addWebSocketEventIntoQueue(QJsonDocument doc, bool isPusher, bool isLocalClickerVote) override;
    void initializeParser() override;
    void setMainToolbarWindow(IToolbarEventSink *toolbar) override;
    void setRosterWindow(IRosterWindow *rosterWindow) override;
    void stopListening() override;

protected:
    // One drain of the queue; run by listenWait() only.
    virtual void listenLoop();

private:
    InboundEventQueue m_queue;
    // Every answer of a lecture writes the same enqueue line: once a burst.
    LogRepeats m_enqueueTrace;
    IToolbarEventSink *m_toolbar = nullptr;
    QObject *m_toolbarContext = nullptr;
    IRosterWindow *m_rosterWindow = nullptr;
};
