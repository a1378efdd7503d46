/*
 * Sends each named pause to sleep(), which picks the static QThread call for the unit and so
 * blocks the calling thread.
 */
#include "QuorixUSB/Implementations/sleeperhid.h"

void SleeperHID::shortSleep()
{
    sleep(m_shortSleepMs, 'm');
}

void SleeperHID::midSleep()
{
    sleep(m_midSleepMs, 'm');
}

void SleeperHID::longSleep()
{
    sleep(m_longSleepMs, 'm');
}

void SleeperHID::veryLongSleep()
{
    sleep(m_veryLongSleepS, 's');
}

void SleeperHID::sleep(uint64_t value, char unit)
{
    switch (unit) {
    case 'u':
        QThread::usleep(value);
        break;
    case 'm':
        QThread::msleep(value);
        break;
    case 's':
        QThread::sleep(value);
        break;
    // An unknown unit returns without pausing.
    default:
        break;
    }
}
