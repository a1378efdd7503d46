#include "api/ICloudMainWindow.h"

ICloudMainWindow *ICloudMainWindow::registered()
{
    return of(IMainWindow::g_singleton);
}

ICloudMainWindow *ICloudMainWindow::of(IMainWindow *window)
{
    return dynamic_cast<ICloudMainWindow *>(window);
}

clsVellConnectionManager *ICloudMainWindow::connectionManagerOf(IMainWindow *window)
{
    ICloudMainWindow *cloud = of(window);
    return cloud ? cloud->m_connectionManager : nullptr;
}

clsVellConnectionManager *ICloudMainWindow::registeredConnectionManager()
{
    return connectionManagerOf(IMainWindow::g_singleton);
}

IToolbarEventSink *ICloudMainWindow::registeredToolbar()
{
    ICloudMainWindow *window = registered();
    return window ? window->getToolbar() : nullptr;
}

IToolbarEventSink *ICloudMainWindow::registeredClassToolbar()
{
    ICloudMainWindow *window = registered();
    return window ? window->m_mainToolbar : nullptr;
}
