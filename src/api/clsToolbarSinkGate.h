#pragma once

#include <QString>

#include <functional>

class IToolbarEventSink;

// How threads other than the GUI thread reach the main window's active
// toolbar. They never keep the pointer getToolbar() gives: call() runs on
// the calling thread with the gate held open, so the GUI thread's Closed
// waits for it; post() and postForClassSession() run on the GUI thread with
// the toolbar active when they run there. The main window holds a Closed
// while it sets or clears its toolbar pointers, and clears them before it
// deletes a toolbar, so no call reaches a toolbar being deleted.
//
// A call through call() must not wait for the GUI thread.
class clsToolbarSinkGate
{
public:
    using Call = std::function<void(IToolbarEventSink &toolbar)>;

    // Any thread: runs `call` here with the active toolbar; false when there
    // is none.
    static bool call(const Call &call);
    // Any thread: runs `call` on the GUI thread with the toolbar active then;
    // dropped when there is none. False when it could not be posted.
    static bool post(Call call);
    // Any thread: a hand-over of the class session `meetingId`, dropped on the
    // GUI thread unless the active toolbar still runs that session.
    static bool postForClassSession(const QString &meetingId, Call call);

    // GUI thread: while one exists, no call() runs; making one waits for the
    // calls in flight.
    class Closed
    {
    public:
        Closed();
        ~Closed();
        Closed(const Closed &) = delete;
        Closed &operator=(const Closed &) = delete;
    };
};
