#pragma once
// What the cases of the desktop timer read off its window: its size, where
// its controls sit, the digits of a countdown and the label of the button
// under the ring.

#include "E2eDisplay.h"
#include "E2eSideWindows.h"
#include "E2eTextMatch.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

namespace e2etimer {

// The timer window, expanded, and its controls from its top-left corner.
inline const QSize kTimerSize(271, 308);
inline const QPoint kTimerStart(139, 272);
inline const QPoint kTimerEnd(139, 258);
// The set-up view's minutes field, on its digits.
inline const QPoint kTimerMinutes(130, 111);
inline const QRect kTimerDigits(80, 91, 118, 28); // inside the ring
// The label of the button under the ring: End while counting, Start in the set-up view.
inline const QRect kTimerButtonLabel(121, 259, 40, 20);

// The timer window, shown from the class toolbar's tools menu; none when
// the menu or the window did not come.
inline std::optional<QString> showTimerFromToolsMenu(const E2eDisplay &display, const QString &toolbar, int timeoutMs)
{
    if (!e2eside::pickToolsRow(display, toolbar, e2eside::kTimerRow, timeoutMs))
        return std::nullopt;
    return e2eside::waitForWindowSized(display, kTimerSize, timeoutMs);
}

// The timer's digits, as its progress view draws them.
inline QFont timerDigitsFont()
{
    QFont font(QStringLiteral("Open Sans"));
    font.setBold(true);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
    return font;
}

// "0:00:00" up to the minutes given: what a countdown of that long reads.
inline QStringList countdownReadings(int minutes)
{
    QStringList readings;
    for (int s = 0; s <= minutes * 60; ++s)
        readings << QStringLiteral("0:%1:%2").arg(s / 60, 2, 10, QLatin1Char('0')).arg(s % 60, 2, 10, QLatin1Char('0'));
    return readings;
}

// Seconds of a "h:mm:ss" reading; -1 for none.
inline int secondsOf(const QString &reading)
{
    const QStringList parts = reading.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return -1;
    return parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt();
}

// What a region of the timer window reads, of the candidates, in the font.
inline E2eTextMatch timerText(const E2eDisplay &display, const QString &timer, const QRect &region,
                              const QStringList &candidates, const QFont &font, int minPixelSize, int maxPixelSize)
{
    const auto frame = display.geometry(timer);
    const QImage screen = display.screenshot();
    if (!frame || screen.isNull())
        return {};
    return e2eBestTextMatch(screen.copy(region.translated(frame->topLeft())), candidates, font, minPixelSize,
                            maxPixelSize);
}

// The countdown's digits, read against every time up to the minutes given.
inline E2eTextMatch timerDigits(const E2eDisplay &display, const QString &timer, int minutes = 2)
{
    return timerText(display, timer, kTimerDigits, countdownReadings(minutes), timerDigitsFont(), 26, 30);
}

inline QString timerButtonLabel(const E2eDisplay &display, const QString &timer)
{
    QFont font(QStringLiteral("Open Sans"));
    font.setWeight(QFont::DemiBold);
    return timerText(display, timer, kTimerButtonLabel, {QStringLiteral("End"), QStringLiteral("Start")}, font, 12, 16)
        .text;
}

} // namespace e2etimer
