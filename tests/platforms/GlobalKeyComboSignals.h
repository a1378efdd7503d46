#pragma once
// The rows of the Linux key tracker with the signal each must reach, in the
// order of the signals, and spies on all of them.

#include "platforms/GlobalKeyPressEventTrackerLinux.h"

#include <QSignalSpy>

#include <memory>
#include <vector>

struct GlobalKeyComboSignal
{
    GlobalKeyPressEventTrackerLinux::Combo combo;
    void (IGlobalKeyPressEventTracker::*signal)();
};

inline const GlobalKeyComboSignal kGlobalKeyComboSignals[] = {
    {GlobalKeyPressEventTrackerLinux::ComboY, &IGlobalKeyPressEventTracker::keyComboForYkeyPressed},
    {GlobalKeyPressEventTrackerLinux::ComboB, &IGlobalKeyPressEventTracker::keyComboForBkeyPressed},
    {GlobalKeyPressEventTrackerLinux::ComboC, &IGlobalKeyPressEventTracker::keyComboForCkeyPressed},
    {GlobalKeyPressEventTrackerLinux::ComboD, &IGlobalKeyPressEventTracker::keyComboForDkeyPressed},
    {GlobalKeyPressEventTrackerLinux::ComboE, &IGlobalKeyPressEventTracker::keyComboForEkeyPressed},
    {GlobalKeyPressEventTrackerLinux::ComboK, &IGlobalKeyPressEventTracker::keyComboForKkeyPressed},
    {GlobalKeyPressEventTrackerLinux::ComboL, &IGlobalKeyPressEventTracker::keyComboForLkeyPressed},
    {GlobalKeyPressEventTrackerLinux::ComboN, &IGlobalKeyPressEventTracker::keyComboForNkeyPressed},
    {GlobalKeyPressEventTrackerLinux::ComboOpenSquareBrace,
     &IGlobalKeyPressEventTracker::keyComboForOpenSquareBracekeyPressed},
};

inline std::vector<std::unique_ptr<QSignalSpy>> spyOnGlobalKeyCombos(IGlobalKeyPressEventTracker *tracker)
{
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    for (const auto &row : kGlobalKeyComboSignals)
        spies.push_back(std::make_unique<QSignalSpy>(tracker, row.signal));
    return spies;
}
