#pragma once
// The desktop timer's state in the user settings store, per signed-in user:
// the time last set, the window's place, whether it was shown, expanded,
// running or paused, the countdown values and the sound switch. Nothing is
// cached; every getter reads the store afresh.

#include <QDateTime>
#include <QDialog>
#include <QPoint>
#include <QString>

class clsSettings;

class DesktopTimerSettingState : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString timeSetting READ getTimeSetting WRITE setTimeSetting)
    Q_PROPERTY(QPoint windowPos READ getWindowPos WRITE setWindowPos)
    Q_PROPERTY(bool showState READ getShowState WRITE setShowState)
    Q_PROPERTY(bool expandState READ getExpandState WRITE setExpandState)
    Q_PROPERTY(bool runState READ getRunState WRITE setRunState)
    Q_PROPERTY(int originalTimerStartValue READ getOriginalTimerStartValue WRITE setOriginalTimerStartValue)
    Q_PROPERTY(int currentTimerStartValue READ getCurrentTimerStartValue WRITE setCurrentTimerStartValue)
    Q_PROPERTY(QDateTime startTimeStamp READ getStartTimeStamp WRITE setStartTimeStamp)
    Q_PROPERTY(bool pauseState READ getPauseState WRITE setPauseState)
    Q_PROPERTY(int remainingTimeWhenPaused READ getRemainingTimeWhenPaused WRITE setRemainingTimeWhenPaused)
    Q_PROPERTY(double circualrLoaderProgressWhenPaused READ getCircualrLoaderProgressWhenPaused WRITE
                   setCircualrLoaderProgressWhenPaused)
    Q_PROPERTY(bool soundSetting READ getSoundSetting WRITE setSoundSetting)

public:
    static const QString TRUE_STRING;
    static const QString FALSE_STRING;
    static const QString EMPTY_STRING;

    // The sizes whose placement is checked: the expanded window and the
    // collapsed anchor.
    static constexpr int EXPANDED_WIDTH = 271;
    static constexpr int EXPANDED_HEIGHT = 308;
    static constexpr int COLLAPSED_EDGE = 76;

    // The parent is the timer window; it is also the widget whose screen the
    // default placements use.
    DesktopTimerSettingState(QDialog *parent, clsSettings *settings, QString userId);
    ~DesktopTimerSettingState() override;

    QString getTimeSetting() const;
    QPoint getWindowPos() const;
    bool getShowState() const;
    bool getExpandState() const;
    bool getRunState() const;
    bool getPauseState() const;
    bool getSoundSetting() const;
    int getOriginalTimerStartValue() const;
    int getCurrentTimerStartValue() const;
    int getRemainingTimeWhenPaused() const;
    QDateTime getStartTimeStamp() const;
    double getCircualrLoaderProgressWhenPaused() const;

    void setTimeSetting(const QString timeSetting);
    void setWindowPos(const QPoint pos);
    void setShowState(const bool showState);
    void setRunState(const bool runState);
    void setPauseState(const bool pauseState);
    void setExpandState(const bool expandState);
    void setSoundSetting(const bool soundSetting);
    void setOriginalTimerStartValue(const int value);
    void setCurrentTimerStartValue(const int value);
    void setRemainingTimeWhenPaused(const int remainingTime);
    void setStartTimeStamp(const QDateTime &startTimeStamp);
    void setCircualrLoaderProgressWhenPaused(const double progress);

private:
    QString key(const QString &keyTemplate) const;
    QString readText(const QString &keyTemplate) const;
    int readInt(const QString &keyTemplate) const;
    // "TRUE" after trimming and upper-casing; a missing value gives
    // missingValue.
    bool readBool(const QString &keyTemplate, bool missingValue) const;
    // The boolean kept as "TRUE" or the empty text.
    void writeFlag(const QString &keyTemplate, bool value, const char *logFormat, const char *operation);
    // The boolean kept as "TRUE" or "FALSE", true while missing.
    void writeDefaultOnFlag(const QString &keyTemplate, bool value, const char *logFormat, const char *operation);
    // False, with the warning naming the operation, while no user id is known.
    bool canWrite(const char *operation) const;

    clsSettings *m_settings = nullptr; // not owned
    const QString m_userId;
};
