#pragma once

#include "util/IController.h"

#include <utility>

// The base controller as the windows see it: counts openConnections calls and
// remembers the update flags each call saw.
class FakeController : public IController
{
public:
    void openConnections() override
    {
        ++openConnectionsCalls;
        flagsAtOpen = {m_updatePending, m_updateCheckFailed};
    }

    int openConnectionsCalls = 0;
    std::pair<bool, bool> flagsAtOpen{false, false};
};
