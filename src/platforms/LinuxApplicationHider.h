#pragma once

#include "platforms/IApplicationHider.h"

// Linux desktops hide an application by iconifying its windows: the
// taskbar keeps a way back to them, which a withdrawn window would not have.
// Ordinary windows and dialogs that are on screen are minimised; popups,
// tooltips and tool windows cannot be iconified and stay as they are.
class LinuxApplicationHider : public IApplicationHider
{
public:
    bool hideApplication(const QString &executableName) override;
};
