#pragma once

#include <QString>
#include <QStringList>

// Starts another application instance as a process of its own, which outlives
// this one. One implementation is selected for the whole process; tests
// install a recording one.
class IAppLauncher
{
public:
    virtual ~IAppLauncher() = default;

    // Starts the program detached, in the given working folder; true when it
    // could be started.
    virtual bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder) = 0;

    // The process-wide service: the one installed with setInstance, else the
    // Linux one.
    static IAppLauncher *instance();
    // Installs a service (not owned); null goes back to the Linux one.
    static void setInstance(IAppLauncher *launcher);
};
