#pragma once

#include <QJsonDocument>
#include <QString>

// Removes credentials from text, bytes and JSON before they are logged.
// clsVellConnectionManager derives from this class.
class clsVellLogScrubber
{
protected:
    clsVellLogScrubber() = default;
    ~clsVellLogScrubber() = default;
};
