#pragma once

#include "platforms/IAppLauncher.h"

// Starts the program as a process of its own (no shell in between).
class LinuxAppLauncher : public IAppLauncher
{
public:
    bool startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder) override;
};
