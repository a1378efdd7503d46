#pragma once
// Small process-wide services of the start-up unit.

#include <QString>
#include <Qt>

#include <cstdint>

// Display name of a screen orientation, for the start-up diagnostics.
QString Orientation(Qt::ScreenOrientation orientation);

// The base-station driver's clock: milliseconds since the Unix epoch (UTC).
extern "C" int64_t get_time_ms_from_qtsdk();
