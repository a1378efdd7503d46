#pragma once
// Turns the base life-cycle events of the USB layer into Qt signals. The
// events arrive on the layer's worker threads; the signals are emitted there
// and reach receivers on the GUI thread queued. Holds no state.

#include "QuorixUSB/Interfaces/IBaseManagementEvents.h"
#include "implementations/BaseManagementQtSignals.h"

class BaseManagementEventsQt : public BaseManagementQtSignals, public IBaseManagementEvents
{
    Q_OBJECT
public:
    BaseManagementEventsQt();

    void baseOpening() override;
    void baseIsOpen() override;
    void baseDisconnected() override;
    void basePingFailed() override;
    void frequenciesAreFree() override;
    void frequenciesAreOccupied() override;
    void sendAttendanceEventSignal(QJsonDocument doc) override;
    // The remote id and the answer are not passed on.
    void instructorRemoteCommandReceived(ClickerID remoteId, VoteAnswer answer) override;
    void instructorRemoteCommandStartStopSelect() override;
    void instructorRemoteCommandShowResults() override;
    void instructorRemoteCommandNext() override;
    void instructorRemoteCommandPrev() override;
    void instructorRemoteCommandSelectAnswer() override;
    void instructorRemoteCommandLeft() override;
    void instructorRemoteCommandRight() override;
    void instructorRemoteCommandUp() override;
    void instructorRemoteCommandDown() override;
    void instructorRemoteCommandPrevBis() override;
    void instructorRemoteCommandNextBis() override;
    void instructorRemoteCommandUnrecognized() override;
    void instructorRemoteCommandPressedTwice() override;
};
