#pragma once

// The base controller's services that the windows above it call: the hub
// between the base-station gateway and the user interface.
class IController
{
public:
    virtual ~IController() = default;

    // Logs in every registered base; does nothing while either update flag
    // is set.
    virtual void openConnections() = 0;

    // Copies of the main window's update marks.
    bool m_updatePending = false;
    bool m_updateCheckFailed = false;
};
