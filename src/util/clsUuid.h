#pragma once

#include <QString>

// Text identifiers for things the cloud does not know yet (tasks, session
// resets, screen captures).
class clsUuid
{
public:
    clsUuid() = default;

    // A random (version 4) UUID, 36 lower-case characters, without braces.
    static QString createUuid();
};
