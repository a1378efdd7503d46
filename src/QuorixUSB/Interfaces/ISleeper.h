#pragma once
// Named pauses of the USB layer. Every pause blocks the calling thread.

#include <cstdint>

class ISleeper
{
public:
    virtual ~ISleeper() = default;

    virtual void shortSleep() = 0;
    virtual void midSleep() = 0;
    virtual void longSleep() = 0;
    virtual void veryLongSleep() = 0;
    virtual void veryVeryLongSleep() = 0;
    // unit: 'u' microseconds, 'm' milliseconds, 's' seconds; any other unit
    // does not pause.
    virtual void sleep(uint64_t value, char unit) = 0;
};
