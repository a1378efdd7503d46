#pragma once
// Hook for registering the application's URL scheme with the operating system.

#include <QString>

class clsURLLaunchSchemeUpdater
{
public:
    // Nothing registers the scheme at run time on this platform: always false.
    static bool installLauncher(const QString &scheme, const QString &protocolDescription, char const *exePath);
};
