#pragma once
// A global key tracker that records every switch of the keyboard shortcuts
// and emits each signal from its handle slot. It installs itself as the
// process's tracker while it lives.

#include "platforms/IGlobalKeyPressEventTracker.h"

#include <QList>

class RecordingGlobalKeyTracker : public IGlobalKeyPressEventTracker
{
    Q_OBJECT
public:
    RecordingGlobalKeyTracker() { IGlobalKeyPressEventTracker::setSingleton(this); }
    ~RecordingGlobalKeyTracker() override { IGlobalKeyPressEventTracker::setSingleton(nullptr); }

    void enableKeyboardShotcuts(bool enabled) override
    {
        switches.append(enabled);
        IGlobalKeyPressEventTracker::enableKeyboardShotcuts(enabled);
    }

    // Every enableKeyboardShotcuts argument, in order.
    QList<bool> switches;

public slots:
    void handleKeyCombinationForYKey() override { emit keyComboForYkeyPressed(); }
    void handleKeyCombinationForBKey() override { emit keyComboForBkeyPressed(); }
    void handleKeyCombinationForCKey() override { emit keyComboForCkeyPressed(); }
    void handleKeyCombinationForDKey() override { emit keyComboForDkeyPressed(); }
    void handleKeyCombinationForEKey() override { emit keyComboForEkeyPressed(); }
    void handleKeyCombinationForKKey() override { emit keyComboForKkeyPressed(); }
    void handleKeyCombinationForLKey() override { emit keyComboForLkeyPressed(); }
    void handleKeyCombinationForNKey() override { emit keyComboForNkeyPressed(); }
    void handleKeyCombinationForOpenSquareBraceKey() override { emit keyComboForOpenSquareBracekeyPressed(); }
};
