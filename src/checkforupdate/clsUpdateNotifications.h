#pragma once

// Whether the installer switched optional-update notices off. Only the
// Windows installer can; elsewhere the answer is always no.
class clsUpdateNotifications
{
public:
    static bool getOptionalUpdateSetting();
};
