#pragma once
// Times one voting period: counts down from a duration and stops itself when
// the time is up, or, without a duration, counts the elapsed time upward
// until stopped.

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTime>

class QTimer;
class QuorixSettings;

// Length of one second of the timer; tests shorten it.
inline constexpr int kVoteTimerSecondMs = 1000;

class VoteTimer : public QObject
{
    Q_OBJECT

public:
    enum Status { Inactive = 0, Started = 1, Stopped = 2 };
    enum TimerMode { CountUp = 0, CountDown = 1 };

    VoteTimer(unsigned int duration, unsigned int crement);

    void setDuration(unsigned int duration);
    void setInitialDuration(unsigned int duration);
    void setDefaultCrement(unsigned int crement);
    void setSettings(QuorixSettings *settings);
    // Milliseconds per second of the timer.
    void setSecondLength(int ms);

    // Seconds left (countdown) or elapsed (count-up).
    int getTime();
    // "mm:ss", minutes not capped at 99.
    QString getTimeString();
    bool isTimerAutoStopped() const;
    int getTimerMode() const;
    // Adds delta seconds to a running countdown, never past its end.
    void rescheduleTimer(int delta);

signals:
    void started();
    // Only the countdown's expiry emits it, never stop().
    void stopped();

public slots:
    void start();
    void stop();
    void add(unsigned int _crement = 0);
    void sub(unsigned int _crement = 0);
    void inspect(const QString &_str);
    void retrieveSettings();
    // -1 goes back to the settings.
    void retrieveSppDuration(int duration);
    void retrieveSppNoTimeLimit();
    // -1 goes back to the settings.
    void retrieveDemographicsDuration(int duration);

private slots:
    void internalStop();

private:
    void applyDuration(int duration);
    // -1 ends the override and reads the settings again.
    void applyOverrideDuration(bool &inForce, int duration, const char *message);
    void readSettingsDuration();
    double elapsedSeconds() const;

    unsigned int m_initialDuration;
    int m_duration;
    unsigned int m_defaultCrement;
    int m_status = Inactive;
    int m_timerMode;
    QTimer *m_timer = nullptr; // child of this object
    QTime m_startTime;
    QElapsedTimer m_elapsed;
    QDateTime m_startedOn;
    QDateTime m_stoppedOn;
    int m_actualDuration = 0;
    bool m_sppDurationSet = false;
    bool m_demographicsDurationSet = false;
    QuorixSettings *m_settings = nullptr; // not owned
    int m_secondMs = kVoteTimerSecondMs;
};
