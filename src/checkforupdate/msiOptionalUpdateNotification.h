#pragma once

// This Linux build has no Windows installer: the question stays, and the answer is always no.
// Whether the Windows installer, through the launch argument, switched
// optional-update notices off; elsewhere the answer is always no.
class msiOptionalUpdateNotification
{
public:
    static bool isToDisableShowOptionalUpdate(const char *exe);
};
