#pragma once
// A receiver of the USB layer's base life-cycle events that records each call
// by name, in order. Calls arrive on the layer's threads.

#include "QuorixUSB/Interfaces/IBaseManagementEvents.h"

#include <QJsonDocument>

#include <mutex>
#include <string>
#include <vector>

class RecordingBaseManagementEvents : public IBaseManagementEvents
{
public:
    std::vector<std::string> calls() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_calls;
    }
    QJsonDocument lastAttendance() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastAttendance;
    }
    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.clear();
    }

    void baseOpening() override { record("baseOpening"); }
    void baseIsOpen() override { record("baseIsOpen"); }
    void baseDisconnected() override { record("baseDisconnected"); }
    void basePingFailed() override { record("basePingFailed"); }
    void frequenciesAreFree() override { record("frequenciesAreFree"); }
    void frequenciesAreOccupied() override { record("frequenciesAreOccupied"); }
    void sendAttendanceEventSignal(QJsonDocument doc) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastAttendance = doc;
        m_calls.emplace_back("sendAttendanceEventSignal");
    }
    // Recorded as "received <remote id> <answer>".
    void instructorRemoteCommandReceived(ClickerID remoteId, VoteAnswer answer) override
    {
        record("received " + remoteId + " " + answer);
    }
    void instructorRemoteCommandStartStopSelect() override { record("StartStopSelect"); }
    void instructorRemoteCommandShowResults() override { record("ShowResults"); }
    void instructorRemoteCommandNext() override { record("Next"); }
    void instructorRemoteCommandPrev() override { record("Prev"); }
    void instructorRemoteCommandSelectAnswer() override { record("SelectAnswer"); }
    void instructorRemoteCommandLeft() override { record("Left"); }
    void instructorRemoteCommandRight() override { record("Right"); }
    void instructorRemoteCommandUp() override { record("Up"); }
    void instructorRemoteCommandDown() override { record("Down"); }
    void instructorRemoteCommandPrevBis() override { record("PrevBis"); }
    void instructorRemoteCommandNextBis() override { record("NextBis"); }
    void instructorRemoteCommandUnrecognized() override { record("Unrecognized"); }
    void instructorRemoteCommandPressedTwice() override { record("PressedTwice"); }

private:
    void record(std::string call)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_calls.push_back(std::move(call));
    }

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    QJsonDocument m_lastAttendance;
};
