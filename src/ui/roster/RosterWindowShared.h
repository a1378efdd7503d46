#pragma once

#include <QIcon>

// What the roster window's data and row code both read: the two attendance
// feature flags and the status icons every row shares.
namespace rosterwindow {

bool rosterLateFlag();
bool rosterAccessFlag();

enum class RosterStatusIcon { Absent, Late, Present };
const QIcon &rosterStatusIcon(RosterStatusIcon status);

} // namespace rosterwindow
