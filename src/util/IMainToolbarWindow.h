#pragma once

#include <QString>

// The active toolbar (class toolbar or event toolbar) as the layers below the
// GUI see it. The toolbars implement it; tests use one recording fake.
class IMainToolbarWindow
{
public:
    virtual ~IMainToolbarWindow() = default;

    // The id of the toolbar's current course.
    virtual QString courseId() = 0;
};

// The class toolbar's published pointer. clsMainToolbarWindow derives from this
// class, so clsMainToolbarWindow::g_singleton keeps its name for every caller;
// null while no class toolbar exists. Read and written on the GUI thread.
class clsMainToolbarWindowStatics
{
public:
    static IMainToolbarWindow *g_singleton;
};
