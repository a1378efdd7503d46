#pragma once

#include "capturecode/AppWindowInfo.h"

#include <QList>

// The main window's window list for captures, as the capture chooser reads
// it: the main window refreshes its capture controller's list and hands out
// copies of it.
class IApplicationWindowList
{
public:
    virtual ~IApplicationWindowList() = default;
    virtual void updateApplicationWindowList() = 0;
    virtual QList<AppWindowInfo> getAppWindowInfoList() = 0;
};
