#pragma once

// Whether the Windows installer, through the launch argument, switched
// optional-update notices off; elsewhere the answer is always no.
class msiOptionalUpdateNotification
{
public:
    static bool isToDisableShowOptionalUpdate(const char *exe);
};
