#pragma once
// The time display of a running poll or quiz question: counts down from a
// limit or up from the start, refreshes once a second in the toolbar's font
// size, hands the plain time to the base controller for the base station's
// display and reports a countdown that has run out.

#include <QLabel>
#include <QString>
#include <QTimer>

#include <functional>

class Controller;
class IMainToolbarWindow;
class clsVellTheme;

class clsVellCountdownWidget : public QLabel
{
    Q_OBJECT
public:
    // The shown time is refreshed this often.
    static constexpr int TICK_INTERVAL_MS = 1000;
    // Font size used while no toolbar answers for it.
    static constexpr int FALLBACK_FONT_POINT_SIZE = 13;
    static constexpr const char *FONT_SIZE_PLACE_HOLDER = "_FONT_SIZE_PLACE_HOLDER_";

    static const QString COUNTDOWN_FOMAT_WITHOUT_FIXED_FONT_HMS;
    static const QString COUNTDOWN_FOMAT_WITHOUT_FIXED_FONT_MS;
    static const QString COUNTDOWN_FORMAT_WITHOUT_FIXED_FONT_NO_TIME;

    // controller and toolbar are not owned; the toolbar is the parent.
    clsVellCountdownWidget(Controller *controller, IMainToolbarWindow *toolbar, Qt::WindowFlags flags = {});
    ~clsVellCountdownWidget() override;

    void setCountdown(bool countdown, int seconds);
    void startTimer();
    void setCountdownTimeRemaining(int seconds);
    void adjustCountdownTimeRemaining(int deltaSeconds);
    void pauseTimer();
    void resumeTimer();
    void resetTimer();
    void clearTimerValue();
    // The rich text of the current time; its plain form goes to plainText.
    QString formatDisplayText(QString &plainText);
    void updateUIForScalingFactor();
    void updateStyleSheet(clsVellTheme *theme);
    void applyStyleSheet();
    void applyThemeChange(clsVellTheme *theme);

    // Milliseconds since the epoch; the wall clock unless replaced.
    void setClock(std::function<qint64()> clock);
    void setTickInterval(int ms) { m_timer.setInterval(ms); }

    bool isCountdown() const { return m_isCountdown; }
    bool isTicking() const { return m_timer.isActive(); }
    int remainingSeconds() const { return m_remainingSeconds; }
    int elapsedSeconds() const { return m_elapsedSeconds; }
    int limitSeconds() const { return m_limitSeconds; }
    qint64 endTime() const { return m_endTime; }
    QString styleSheetText() const { return m_styleSheet; }
    QString noTimeText() const { return m_noTimeText; }

public slots:
    void handleShowHide(bool show);
    void handleThemeChange(clsVellTheme *newTheme);

signals:
    void on_countdownTimeout();

private slots:
    void handleTimeout();

private:
    qint64 now() const { return m_clock(); }
    QString currentRichText();

    IMainToolbarWindow *m_toolbar = nullptr;
    Controller *m_controller = nullptr;
    QString m_formatHms;
    QString m_formatMs;
    QString m_noTimeText;
    bool m_isCountdown = false;
    int m_remainingSeconds = -1;
    int m_elapsedSeconds = 0;
    int m_limitSeconds = -1;
    bool m_hidden = false;
    qint64 m_startTime = 0;
    qint64 m_endTime = 0;
    qint64 m_pauseTime = 0;
    QTimer m_timer;
    QString m_styleSheet;
    std::function<qint64()> m_clock;
};
