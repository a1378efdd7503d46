#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QObject>
#include <QString>

class IToolbarEventSink;
class IRosterWindow;

// An inbound event queue fed with session message frames, live-channel events
// or answer documents, drained by its own listener thread into the toolbar.
class IWebSocketEventsParser : public QObject
{
    Q_OBJECT

public:
    ~IWebSocketEventsParser() override = default;

    // The listener thread's body; returns only after stopListening().
    virtual void listenWait() = 0;
    // The enqueue operations; any thread. A member ignores what it does not take.
    virtual void addWebSocketBinaryMessageIntoQueue(QByteArray binaryMessage);
    virtual void addWebSocketEventIntoQueue(QJsonDocument doc, bool isPusher, bool isLocalClickerVote);
    virtual void addPusherEventIntoQueue(QString eventName, QJsonDocument doc);
    virtual void initializeParser() = 0;
    // Receivers; set on the GUI thread before the listener starts.
    virtual void setMainToolbarWindow(IToolbarEventSink *toolbar) = 0;
    virtual void setRosterWindow(IRosterWindow *rosterWindow) = 0;
    // Asks the listener to end; any thread, returns at once.
    virtual void stopListening() = 0;

signals:
    void on_attendanceSessionCheckedIn(QJsonDocument doc);

protected:
    IWebSocketEventsParser() = default;
};
