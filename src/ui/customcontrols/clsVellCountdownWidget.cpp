/*
 * Shows a running time in a label, counting up or down, and passes the same time as plain text to
 * the controller. setCountdown picks the mode and leaves the timer stopped; startTimer then fixes
 * the start and end times. On each tick handleTimeout works out the elapsed and remaining seconds
 * from those stored times and the clock, so a late tick does not make the display drift. Pausing
 * therefore has to move the end time. Theme changes go through a style sheet and do not touch the
 * timing.
 */
#include "ui/customcontrols/clsVellCountdownWidget.h"

#include "implementations/Controller.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"

#include <QColor>
#include <QDateTime>
#include <QDebug>

#include <algorithm>

// Holds two kinds of placeholder: updateUIForScalingFactor puts in the font size first, and
// formatDisplayText then fills the numbered ones with the digits.
const QString clsVellCountdownWidget::COUNTDOWN_FOMAT_WITHOUT_FIXED_FONT_HMS = QStringLiteral(
    "<span style=\"font-family: 'Open Sans'; font-size: _FONT_SIZE_PLACE_HOLDER_pt; font-weight: 500;\">%1:%2:%3</span>");
const QString clsVellCountdownWidget::COUNTDOWN_FOMAT_WITHOUT_FIXED_FONT_MS = QStringLiteral(
    "<span style=\"font-family: 'Open Sans'; font-size: _FONT_SIZE_PLACE_HOLDER_pt; font-weight: 500;\">%1:%2</span>");
const QString clsVellCountdownWidget::COUNTDOWN_FORMAT_WITHOUT_FIXED_FONT_NO_TIME = QStringLiteral(
    "<span style=\"font-family: 'Open Sans'; font-size: _FONT_SIZE_PLACE_HOLDER_pt; font-weight: 500;\">-- : --</span>");

namespace {
// The display wraps every ten hours.
constexpr int kCountdownWrapSeconds = 36000;

QString countdownTwoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// The theme of the active toolbar, else of the label's own toolbar.
clsVellTheme *countdownCurrentTheme(IMainToolbarWindow *ownToolbar)
{
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    if (!toolbar)
        toolbar = ownToolbar;
    clsVellThemeManager *manager = toolbar ? toolbar->getThemeManager() : nullptr;
    return manager ? manager->getCurrent() : nullptr;
}
} // namespace

clsVellCountdownWidget::clsVellCountdownWidget(Controller *controller, IMainToolbarWindow *toolbar,
                                               Qt::WindowFlags flags)
    : QLabel(toolbar, flags)
    , m_toolbar(toolbar)
    , m_controller(controller)
    , m_formatHms(COUNTDOWN_FOMAT_WITHOUT_FIXED_FONT_HMS)
    , m_formatMs(COUNTDOWN_FOMAT_WITHOUT_FIXED_FONT_MS)
    , m_clock(&QDateTime::currentMSecsSinceEpoch)
{
    m_startTime = now();
    if (clsVellTheme *theme = countdownCurrentTheme(m_toolbar))
        applyThemeChange(theme);
    m_timer.setInterval(TICK_INTERVAL_MS);
    connect(&m_timer, &QTimer::timeout, this, &clsVellCountdownWidget::handleTimeout);
}

clsVellCountdownWidget::~clsVellCountdownWidget() = default;

// An empty function brings back the system clock. Start and end times already stored are not
// converted, so change the clock before starting the timer.
void clsVellCountdownWidget::setClock(std::function<qint64()> clock)
{
    m_clock = clock ? std::move(clock) : std::function<qint64()>(&QDateTime::currentMSecsSinceEpoch);
}

// ---------------------------------------------------------------------------
// Modes and control

void clsVellCountdownWidget::setCountdown(bool countdown, int seconds)
{
    m_timer.stop();
    m_isCountdown = countdown;
    if (countdown) {
        m_limitSeconds = seconds;
        m_elapsedSeconds = 0;
    } else {
        m_remainingSeconds = -1;
        m_limitSeconds = -1;
        m_elapsedSeconds = seconds;
    }
    // Must come before setText, because it builds m_noTimeText with the current font size.
    updateUIForScalingFactor();
    setText(m_noTimeText);
}

void clsVellCountdownWidget::startTimer()
{
    m_startTime = now();
    if (m_isCountdown)
        m_endTime = m_startTime + static_cast<qint64>(std::max(m_limitSeconds, 0)) * 1000;
    // Started before handleTimeout, which would otherwise find the timer inactive and show the
    // dashes. The direct call fills the label without waiting for the first tick; with a limit of
    // 0 or less it also emits the timeout at once.
    m_timer.start();
    handleTimeout();
}

// Leaves m_limitSeconds alone, so clearTimerValue still goes back to the full limit.
void clsVellCountdownWidget::setCountdownTimeRemaining(int seconds)
{
    m_startTime = now();
    m_endTime = m_startTime + static_cast<qint64>(std::max(seconds, 0)) * 1000;
    m_timer.start();
    handleTimeout();
}

void clsVellCountdownWidget::adjustCountdownTimeRemaining(int deltaSeconds)
{
    if (!m_isCountdown)
        return;
    const qint64 at = now();
    // Works in whole seconds and drops the rest: with 12700 ms left, current is 12, and a delta of
    // 5 gives exactly 17 s from now. With less than one second left the adjustment is ignored. A
    // delta of -15 on 10 s is held at 0, and handleTimeout then signals the timeout.
    const qint64 current = (m_endTime - at) / 1000;
    if (current < 1)
        return;
    m_timer.stop();
    qint64 remaining = current + deltaSeconds;
    if (remaining < 0) {
        qDebug().noquote() << "adjustCountdownTimeRemaining(" << deltaSeconds << "); using" << current;
        remaining = 0;
    } else {
        qDebug().noquote() << "New remaining seconds:" << remaining;
    }
    m_remainingSeconds = static_cast<int>(remaining);
    m_endTime = at + remaining * 1000;
    m_timer.start();
    handleTimeout();
}

void clsVellCountdownWidget::pauseTimer()
{
    m_timer.stop();
    m_pauseTime = now();
}

// Moves the end time by the length of the pause, so 8 s of pause end the countdown 8000 ms later.
// Each call needs its own pauseTimer before it, since m_pauseTime is not cleared and would be
// counted again.
void clsVellCountdownWidget::resumeTimer()
{
    if (m_isCountdown)
        m_endTime += now() - m_pauseTime;
    m_timer.start();
}

void clsVellCountdownWidget::clearTimerValue()
{
    m_timer.stop();
    m_elapsedSeconds = 0;
    m_startTime = now();
    if (m_isCountdown) {
        m_remainingSeconds = m_limitSeconds;
        m_endTime = m_startTime + static_cast<qint64>(std::max(m_limitSeconds, 0)) * 1000;
    }
}

// Starts over from the full limit or from zero. The label keeps its old text until the next tick.
void clsVellCountdownWidget::resetTimer()
{
    clearTimerValue();
    m_timer.start();
}

// ---------------------------------------------------------------------------
// Tick and text

void clsVellCountdownWidget::handleTimeout()
{
    const qint64 at = now();
    const qint64 elapsedMs = at - m_startTime;
    // Rounds to the nearest second, with the half going down: 2500 ms gives 2 and 2501 ms gives 3.
    m_elapsedSeconds = static_cast<int>(elapsedMs / 1000 + (elapsedMs % 1000 > 500 ? 1 : 0));

    if (m_isCountdown) {
        const qint64 remainingMs = m_endTime - at;
        const qint64 whole = remainingMs / 1000;
        // The display runs one second behind the whole seconds left: 10000 ms gives whole 10 and
        // shown 9. At 2099 ms shown is 1 with 99 ms over, which signals the timeout; at 2100 ms it
        // does not yet. The timer keeps running here, so the signal repeats on later ticks until a
        // receiver stops it.
        const qint64 shown = whole > 0 ? whole - 1 : whole;
        m_remainingSeconds = static_cast<int>(std::max<qint64>(shown, 0));
        // Less than 2100 ms left: the toolbar stops the question now.
        if (shown <= 0 || (shown == 1 && remainingMs - 1000 * whole <= 99))
            emit on_countdownTimeout();
    }

    QString plain;
    QString rich = formatDisplayText(plain);
    // Tested after the timeout signal, because a directly connected slot may have stopped the
    // timer. The label then shows the dashes, while the controller still gets the plain time.
    if (!m_timer.isActive())
        rich = m_noTimeText;
    if (m_controller)
        m_controller->pollingUpdateDisplay(plain);
    if (!m_hidden)
        setText(rich);
}

QString clsVellCountdownWidget::formatDisplayText(QString &plainText)
{
    // Run on each formatting, so a change of display scaling reaches the text with the next tick.
    updateUIForScalingFactor();
    int s = m_isCountdown ? m_remainingSeconds : m_elapsedSeconds;
    // 36000 s wraps to "00:00". Below that, 75 s gives "01:15" and 3725 s gives "1:02:05"; the
    // hour appears from 3600 s on.
    s %= kCountdownWrapSeconds;
    const QString minutes = countdownTwoDigits((s % 3600) / 60);
    const QString seconds = countdownTwoDigits(s % 60);
    if (s >= 3600) {
        const QString hours = QString::number(s / 3600);
        plainText = QStringLiteral("%1:%2:%3").arg(hours, minutes, seconds);
        return m_formatHms.arg(hours, minutes, seconds);
    }
    plainText = QStringLiteral("%1:%2").arg(minutes, seconds);
    return m_formatMs.arg(minutes, seconds);
}

QString clsVellCountdownWidget::currentRichText()
{
    QString plain;
    // Called even if the timer is stopped, because it also refreshes m_noTimeText.
    const QString rich = formatDisplayText(plain);
    return m_timer.isActive() ? rich : m_noTimeText;
}

void clsVellCountdownWidget::updateUIForScalingFactor()
{
    int v[13] = {};
    v[1] = FALLBACK_FONT_POINT_SIZE;
    if (m_toolbar)
        m_toolbar->getDisplayScalingFactorAndUpdateFontSize(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9],
                                                            v[10], v[11], v[12]);
    const QString size = QString::number(v[1]);
    const QString placeHolder = QLatin1String(FONT_SIZE_PLACE_HOLDER);
    // Starts from the constant template each time, since a text already filled in has no
    // placeholder left to replace. Without a toolbar the fallback size stays in v[1].
    m_formatHms = QString(COUNTDOWN_FOMAT_WITHOUT_FIXED_FONT_HMS).replace(placeHolder, size, Qt::CaseSensitive);
    m_formatMs = QString(COUNTDOWN_FOMAT_WITHOUT_FIXED_FONT_MS).replace(placeHolder, size, Qt::CaseSensitive);
    m_noTimeText = QString(COUNTDOWN_FORMAT_WITHOUT_FIXED_FONT_NO_TIME).replace(placeHolder, size, Qt::CaseSensitive);
}

// ---------------------------------------------------------------------------
// Theme and visibility

void clsVellCountdownWidget::updateStyleSheet(clsVellTheme *theme)
{
    if (!theme)
        return;
    const QColor background = theme->getColor(QStringLiteral("countdown/background"));
    const QColor text = theme->getColor(QStringLiteral("countdown/text"));
    QString sheet = QStringLiteral("QLabel {");
    // An invalid or fully transparent color is left out, so the label sets no background of its
    // own.
    if (background.isValid() && background.alpha() != 0)
        sheet += QString::asprintf("background-color: #%02x%02x%02x; ", background.red(), background.green(),
                                   background.blue());
    sheet += QString::asprintf("color: #%02x%02x%02x; ", text.red(), text.green(), text.blue());
    sheet += QStringLiteral("}");
    m_styleSheet = sheet;
}

void clsVellCountdownWidget::applyStyleSheet()
{
    setStyleSheet(m_styleSheet);
}

void clsVellCountdownWidget::applyThemeChange(clsVellTheme *theme)
{
    updateStyleSheet(theme);
    applyStyleSheet();
}

void clsVellCountdownWidget::handleThemeChange(clsVellTheme *newTheme)
{
    applyThemeChange(newTheme);
    update();
}

void clsVellCountdownWidget::handleShowHide(bool show)
{
    if (show) {
        QLabel::show();
        // m_hidden still holds the former state here and must be updated last. Ticks skip setText
        // while the label is hidden, so its text is rebuilt when it comes back.
        if (m_hidden)
            setText(currentRichText());
    } else {
        hide();
    }
    m_hidden = !show;
}
