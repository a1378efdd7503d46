#pragma once
// The course-session rig for GUI suites whose windows need the toolbar's base:
// the recording GUI toolbar, registered as well as the class toolbar those
// windows look up.

#include "support/CourseSessionRig.h"
#include "support/TestToolbar.h"

class GuiCourseSessionRig : public BasicCourseSessionRig<TestToolbar>
{
public:
    ~GuiCourseSessionRig()
    {
        if (clsMainToolbarWindowStatics::g_singleton == toolbar.get())
            clsMainToolbarWindowStatics::g_singleton = nullptr;
    }

    bool start(bool tls = false)
    {
        const bool started = BasicCourseSessionRig<TestToolbar>::start(tls);
        clsMainToolbarWindowStatics::g_singleton = toolbar.get();
        return started;
    }
};
