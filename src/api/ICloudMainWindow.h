#pragma once
// The main window's services that the cloud and base layers call and that
// name cloud classes: the REST core it owns and its toolbars. MainWindow
// implements it beside IMainWindow's core services; the layers below the GUI
// find the one registered as IMainWindow::g_singleton through registered().

#include "util/IMainWindow.h"

class IToolbarEventSink;
class clsVellConnectionManager;

class ICloudMainWindow : public IMainWindow
{
public:
    // The registered main window when it offers these services, else null.
    // Any thread.
    static ICloudMainWindow *registered();
    static ICloudMainWindow *of(IMainWindow *window);
    // The REST core of `window`; null without one.
    static clsVellConnectionManager *connectionManagerOf(IMainWindow *window);
    // The registered window's REST core, its active toolbar and its class
    // toolbar; null without a window. Threads as for the members below.
    static clsVellConnectionManager *registeredConnectionManager();
    static IToolbarEventSink *registeredToolbar();
    static IToolbarEventSink *registeredClassToolbar();

    // The active toolbar: the event toolbar for an event-type course, else
    // the class toolbar; may be null. GUI thread only: other threads reach
    // the toolbar through clsToolbarSinkGate.
    virtual IToolbarEventSink *getToolbar() = 0;

    // The one REST core, created and owned by the main window; set before any
    // thread that uses it starts.
    clsVellConnectionManager *m_connectionManager = nullptr;
    // The class toolbar and the event toolbar once they exist (not owned);
    // GUI thread, set under clsToolbarSinkGate's lock.
    IToolbarEventSink *m_mainToolbar = nullptr;
    IToolbarEventSink *m_eventToolbar = nullptr;
};
