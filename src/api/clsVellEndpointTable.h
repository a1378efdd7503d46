#pragma once

#include <QString>

// The cloud's REST vocabulary: endpoint templates, content types, header names
// and values, deployment keys, logged-text words and the update check's JSON
// keys. clsVellConnectionManager derives from this class.
class clsVellEndpointTable
{
protected:
    clsVellEndpointTable() = default;
    ~clsVellEndpointTable() = default;
};
