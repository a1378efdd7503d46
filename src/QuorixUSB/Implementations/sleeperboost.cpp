/*
 * Routes each named pause through sleep(), which converts a value and unit to microseconds and
 * blocks the calling thread. The pauses are members that setPause() can replace, and later named
 * sleeps use the new value. They have no lock, so setPause() must not overlap a named sleep on
 * another thread.
 */
#include "QuorixUSB/Implementations/sleeperboost.h"

#include <chrono>
#include <limits>
#include <stdexcept>
#include <thread>

namespace {

// Microseconds per unit, 0 for a unit that does not pause.
uint64_t sleeperBoostMicrosecondsPerUnit(char unit)
{
    switch (unit) {
    case 'u':
        return 1;
    case 'm':
        return 1000;
    case 's':
        return 1000000;
    default:
        return 0;
    }
}

} // namespace

void SleeperBoost::shortSleep()
{
    pauseFor(m_short);
}

void SleeperBoost::midSleep()
{
    pauseFor(m_mid);
}

void SleeperBoost::longSleep()
{
    pauseFor(m_long);
}

void SleeperBoost::veryLongSleep()
{
    pauseFor(m_veryLong);
}

void SleeperBoost::veryVeryLongSleep()
{
    pauseFor(m_veryVeryLong);
}

void SleeperBoost::configurableSleep()
{
    pauseFor(m_configurable);
}

void SleeperBoost::sleep(uint64_t value, char unit)
{
    const uint64_t perUnit = sleeperBoostMicrosecondsPerUnit(unit);
    // An unknown unit such as 'M' returns at once, and the zero never reaches the division below.
    if (perUnit == 0)
        return;
    const uint64_t limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    // Dividing the limit avoids a product that could wrap before it is compared. For 's' the
    // largest accepted value is 9223372036854775807 / 1000000 = 9223372036854; one more throws.
    if (value > limit / perUnit)
        throw std::overflow_error("SleeperBoost::sleep: pause does not fit in microseconds");
    std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(value * perUnit)));
}

void SleeperBoost::setPause(PauseKind kind, Pause pause)
{
    switch (kind) {
    case PauseKind::Short:
        m_short = pause;
        break;
    case PauseKind::Mid:
        m_mid = pause;
        break;
    case PauseKind::Long:
        m_long = pause;
        break;
    case PauseKind::Configurable:
        m_configurable = pause;
        break;
    case PauseKind::VeryLong:
        m_veryLong = pause;
        break;
    case PauseKind::VeryVeryLong:
        m_veryVeryLong = pause;
        break;
    }
}

SleeperBoost::Pause SleeperBoost::pause(PauseKind kind) const
{
    switch (kind) {
    case PauseKind::Short:
        return m_short;
    case PauseKind::Mid:
        return m_mid;
    case PauseKind::Long:
        return m_long;
    case PauseKind::Configurable:
        return m_configurable;
    case PauseKind::VeryLong:
        return m_veryLong;
    case PauseKind::VeryVeryLong:
        return m_veryVeryLong;
    }
    // Reached only with a value outside the enumerators, which setPause() ignores; it keeps the
    // function from ending without a result.
    return m_short;
}

void SleeperBoost::pauseFor(const Pause &pause)
{
    sleep(pause.value, pause.unit);
}
