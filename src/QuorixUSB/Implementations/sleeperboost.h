#pragma once
// Named pauses on the standard thread sleep: short 10 ms, mid 40 ms, long
// 100 ms, configurable 2000 ms, very long 1 s, very very long 2 s.

#include "QuorixUSB/Interfaces/ISleeper.h"

#include <cstdint>

class SleeperBoost : public ISleeper
{
public:
    // One named pause: a value in a unit as sleep() takes them.
    struct Pause
    {
        uint64_t value;
        char unit;
    };
    enum class PauseKind { Short, Mid, Long, Configurable, VeryLong, VeryVeryLong };

    static constexpr Pause kShortSleep{10, 'm'};
    static constexpr Pause kMidSleep{40, 'm'};
    static constexpr Pause kLongSleep{100, 'm'};
    static constexpr Pause kConfigurableSleep{2000, 'm'};
    static constexpr Pause kVeryLongSleep{1, 's'};
    static constexpr Pause kVeryVeryLongSleep{2, 's'};

    SleeperBoost() = default;
    ~SleeperBoost() override = default;

    void shortSleep() override;
    void midSleep() override;
    void longSleep() override;
    void veryLongSleep() override;
    void veryVeryLongSleep() override;
    // Throws std::overflow_error when the pause in microseconds does not fit a
    // signed 64-bit number.
    void sleep(uint64_t value, char unit) override;
    void configurableSleep();

    // Replaces one named pause (tests shorten them).
    void setPause(PauseKind kind, Pause pause);
    Pause pause(PauseKind kind) const;

private:
    void pauseFor(const Pause &pause);

    Pause m_short = kShortSleep;
    Pause m_mid = kMidSleep;
    Pause m_long = kLongSleep;
    Pause m_configurable = kConfigurableSleep;
    Pause m_veryLong = kVeryLongSleep;
    Pause m_veryVeryLong = kVeryVeryLongSleep;
};
