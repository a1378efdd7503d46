/*
 * Runs one voting period as a countdown or a count-up and reports its time in whole seconds.
 * Durations reach m_duration and m_initialDuration from the constructor, the setters, the settings
 * or an override, and a duration of 0 means counting up. start() picks the mode from m_duration
 * and restarts the m_elapsed clock, from which the time shown is computed, while a single-shot
 * QTimer only marks a countdown's end. Expiry goes through internalStop(), which calls stop() and
 * then emits stopped(). The spp and demographics overrides each have a flag, and setting one
 * clears the other.
 */
#include "implementations/VoteTimer.h"

#include "config/QuorixSettings.h"
#include "util/qxlog.h"

#include <QTimer>
#include <QtGlobal>

#include <algorithm>
#include <climits>

namespace {

// Milliseconds of a number of timer seconds, as a QTimer interval.
int voteTimerIntervalMs(qint64 seconds, int secondMs)
{
    // The product is formed in 64 bits and then clamped, because a QTimer interval is an int:
    // 3000000 seconds of 1000 ms give 3000000000, which is cut to INT_MAX instead of overflowing.
    return static_cast<int>(std::clamp<qint64>(seconds * secondMs, 0, INT_MAX));
}

} // namespace

VoteTimer::VoteTimer(unsigned int duration, unsigned int crement)
    : QObject(nullptr)
    , m_initialDuration(duration)
    , m_duration(static_cast<int>(duration))
    , m_defaultCrement(crement)
    , m_timerMode(duration != 0 ? CountDown : CountUp)
{
}

void VoteTimer::setDuration(unsigned int duration)
{
    m_duration = static_cast<int>(duration);
}

void VoteTimer::setInitialDuration(unsigned int duration)
{
    m_initialDuration = duration;
}

void VoteTimer::setDefaultCrement(unsigned int crement)
{
    m_defaultCrement = crement;
}

void VoteTimer::setSettings(QuorixSettings *settings)
{
    m_settings = settings;
}

void VoteTimer::setSecondLength(int ms)
{
    // At least 1, because elapsed times are divided by this value.
    m_secondMs = std::max(1, ms);
}

int VoteTimer::getTimerMode() const
{
    return m_timerMode;
}

bool VoteTimer::isTimerAutoStopped() const
{
    // Holds after expiry and after a plain stop() alike.
    return m_timerMode == CountDown && m_status == Stopped;
}

void VoteTimer::add(unsigned int) {}

void VoteTimer::sub(unsigned int) {}

double VoteTimer::elapsedSeconds() const
{
    // Gives 0 before the first start, when the clock is not yet valid. With a second of 10 ms, 250
    // ms count as 25 seconds.
    return m_elapsed.isValid() ? static_cast<double>(m_elapsed.elapsed()) / m_secondMs : 0.0;
}

void VoteTimer::start()
{
    if (m_status == Started) {
        qCDebug(qxCategory) << "Trying to start VoteTimer while status is not Inactive";
        return;
    }
    m_status = Started;

    m_actualDuration = 0;
    // m_duration only decides the mode here. The length comes from m_initialDuration, so seconds
    // added to or taken from the previous run by rescheduleTimer() do not carry over.
    if (m_duration != 0) {
        m_timerMode = CountDown;
        m_duration = static_cast<int>(m_initialDuration);
        delete m_timer;
        m_timer = new QTimer(this);
        m_timer->setInterval(voteTimerIntervalMs(m_duration, m_secondMs));
        m_timer->setSingleShot(true);
        connect(m_timer, &QTimer::timeout, this, &VoteTimer::internalStop);
        m_timer->start();
    } else {
        m_timerMode = CountUp;
    }

    m_startedOn = QDateTime::currentDateTime();
    m_startTime = QTime::currentTime();
    // The clock restarts before started() is emitted, so a slot that calls getTime() reads the new
    // run.
    m_elapsed.start();

    emit started();
}

void VoteTimer::stop()
{
    if (m_status != Started) {
        qWarning("Trying to stop VoteTimer while status is not Started");
        return;
    }
    m_status = Stopped;
    if (m_timer) {
        // stop() also runs inside the QTimer's own timeout.
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    m_stoppedOn = QDateTime::currentDateTime();
    // Whole seconds, rounded down: 12.7 seconds are kept as 12. getTime() returns this value for a
    // stopped count-up.
    m_actualDuration = static_cast<int>(m_elapsed.elapsed() / m_secondMs);
    // A countdown cut to its end in its first second leaves a duration of 0,
    // which would make the next start count up.
    if (m_timerMode == CountDown && m_duration <= 0)
        m_duration = static_cast<int>(m_initialDuration);
}

void VoteTimer::internalStop()
{
    // Stopping first means that listeners of stopped() find the status already Stopped and may
    // call start() again, which refuses to run while the status is Started.
    stop();
    emit stopped();
}

int VoteTimer::getTime()
{
    if (m_timerMode == CountDown) {
        switch (m_status) {
        case Stopped:
            return 0;
        case Started:
            // A late expiry must not show time below zero.
            return std::max(0, static_cast<int>(m_duration - elapsedSeconds()));
        default:
            qWarning().noquote().nospace() << "stopwatch but not started not stopped " << m_duration;
            return m_duration;
        }
    }
    if (m_timerMode == CountUp) {
        switch (m_status) {
        case Stopped:
            return m_actualDuration;
        case Started:
            // Fractions are dropped in both modes: after 4.2 seconds a count-up shows 4 and a
            // countdown from 30 shows 25.
            return static_cast<int>(elapsedSeconds());
        default:
            qWarning().noquote().nospace() << "runaway but not started not stopped " << m_duration;
            return m_duration;
        }
    }
    qWarning("VoteTimer::getTime no mode !!");
    return m_duration;
}

QString VoteTimer::getTimeString()
{
    const int t = getTime();
    // For example 125 seconds give "02:05" and 6000 give "100:00", since 2 is only a minimum
    // width.
    return QStringLiteral("%1:%2").arg(t / 60, 2, 10, QLatin1Char('0')).arg(t % 60, 2, 10, QLatin1Char('0'));
}

void VoteTimer::rescheduleTimer(int delta)
{
    qCDebug(qxCategory) << "rescheduling:" << delta;
    if (m_timerMode != CountDown)
        return;

    if (m_status == Started) {
        // Setting the interval of an active QTimer restarts its wait from now, so the new interval
        // is the time left and not the whole duration. With 30 seconds, 10 elapsed and a delta of
        // 15, the timer waits 35 more and m_duration becomes 45, so getTime() also gives 35. A
        // delta of -25 is cut to -20, which makes the interval 0 and m_duration 10.
        const int remaining = m_duration - static_cast<int>(m_elapsed.elapsed() / m_secondMs);
        if (delta < 0 && -delta >= remaining)
            delta = -remaining;
        if (m_timer)
            m_timer->setInterval(voteTimerIntervalMs(qint64(remaining) + delta, m_secondMs));
    }

    // While a demographics duration is in force, a result of 0 or less leaves m_duration
    // unchanged.
    const int d = m_duration + delta;
    if (d > 0) {
        m_duration = d;
    } else if (!m_demographicsDurationSet) {
        // A running countdown ends now and stop() gives it back its initial
        // duration; an idle one takes it back at once, since a duration of 0
        // would make the next start count up.
        m_duration = m_status == Started ? 0 : static_cast<int>(m_initialDuration);
    }
}

void VoteTimer::applyDuration(int duration)
{
    // Only -1 has a meaning below zero; any other negative means no limit.
    duration = std::max(0, duration);
    // Both durations are set together, so that start() picks the mode and the length from the same
    // value.
    m_timerMode = duration != 0 ? CountDown : CountUp;
    m_duration = duration;
    m_initialDuration = static_cast<unsigned int>(duration);
}

void VoteTimer::readSettingsDuration()
{
    // Without settings the mode and the durations keep their present values.
    if (!m_settings) {
        qCDebug(qxCategory) << "Warning, settings are not set!";
        return;
    }
    const unsigned int t = m_settings->getTimerTime();
    m_timerMode = t != 0 ? CountDown : CountUp;
    m_duration = static_cast<int>(t);
    m_initialDuration = t;
    qCDebug(qxCategory) << "Timer settings updated";
}

void VoteTimer::retrieveSettings()
{
    // An spp duration, or the spp choice of no time limit, outranks the settings until its flag is
    // cleared.
    if (m_sppDurationSet)
        return;
    readSettingsDuration();
}

void VoteTimer::applyOverrideDuration(bool &inForce, int duration, const char *message)
{
    // inForce is the caller's own flag, passed by reference.
    if (duration == -1) {
        inForce = false;
        readSettingsDuration();
        return;
    }
    inForce = true;
    applyDuration(duration);
    qCDebug(qxCategory) << message;
}

void VoteTimer::retrieveSppDuration(int duration)
{
    m_demographicsDurationSet = false;
    applyOverrideDuration(m_sppDurationSet, duration, "Spp duration updated");
}

void VoteTimer::retrieveDemographicsDuration(int duration)
{
    m_sppDurationSet = false;
    applyOverrideDuration(m_demographicsDurationSet, duration, "Demographics duration updated");
}

void VoteTimer::retrieveSppNoTimeLimit()
{
    // The flag is set although the duration is 0, so that retrieveSettings() does not bring a
    // limit back.
    m_sppDurationSet = true;
    m_demographicsDurationSet = false;
    applyDuration(0);
    qCDebug(qxCategory) << "Spp duration updated";
}

void VoteTimer::inspect(const QString &_str)
{
    // Read once, so that the last two lines logged agree.
    const double elapsed = elapsedSeconds();
    qCDebug(qxCategory) << "VoteTimer inspect ---------------------";
    qCDebug(qxCategory).noquote() << "Function : " << _str;
    qCDebug(qxCategory) << "Duration on init " << m_initialDuration;
    qCDebug(qxCategory) << "Whished Duration " << m_duration;
    qCDebug(qxCategory) << "Crement " << m_defaultCrement;
    qCDebug(qxCategory) << "timer status " << m_status;
    qCDebug(qxCategory) << "timer mode " << m_timerMode;
    qCDebug(qxCategory) << "start time " << m_startTime;
    qCDebug(qxCategory) << "started on " << m_startedOn;
    qCDebug(qxCategory) << "stopped on " << m_stoppedOn;
    qCDebug(qxCategory) << "actual duration " << m_actualDuration;
    qCDebug(qxCategory) << "seconds elapsed since start" << elapsed;
    qCDebug(qxCategory) << "remaining seconds" << m_duration - elapsed;
}
