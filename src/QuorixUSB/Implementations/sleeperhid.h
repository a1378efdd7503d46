#pragma once
// Named pauses on Qt's thread sleeps: short 10 ms, mid 40 ms, long 100 ms,
// very long 1 s. veryVeryLongSleep stays pure, so only a subclass that fills
// it can be created.

#include "QuorixUSB/Interfaces/ISleeper.h"

#include <QThread>

#include <cstdint>

class SleeperHID : public ISleeper, public QThread
{
public:
    static constexpr uint64_t kShortSleepMs = 10;
    static constexpr uint64_t kMidSleepMs = 40;
    static constexpr uint64_t kLongSleepMs = 100;
    static constexpr uint64_t kVeryLongSleepS = 1;

    SleeperHID() = default;
    ~SleeperHID() override = default;

    void shortSleep() override;
    void midSleep() override;
    void longSleep() override;
    void veryLongSleep() override;
    void sleep(uint64_t value, char unit) override;

protected:
    uint64_t m_shortSleepMs = kShortSleepMs;
    uint64_t m_midSleepMs = kMidSleepMs;
    uint64_t m_longSleepMs = kLongSleepMs;
    uint64_t m_veryLongSleepS = kVeryLongSleepS;
};
