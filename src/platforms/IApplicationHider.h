#pragma once

#include <QString>

// Hides the whole application the way the desktop's own Hide command does:
// every window of the process leaves the screen and the application stays
// running. One implementation is selected for the whole process; tests
// install a recording one.
class IApplicationHider
{
public:
    virtual ~IApplicationHider() = default;

    // executableName: the base name of the application's executable file,
    // by which the desktop knows the process. True when the application's
    // windows are off the screen now.
    virtual bool hideApplication(const QString &executableName) = 0;

    // The process-wide service: the one installed with setInstance, else the
    // Linux one.
    static IApplicationHider *instance();
    // Installs a service (not owned); null goes back to the Linux one.
    static void setInstance(IApplicationHider *hider);
};
