/*
 * Finds drawn columns in part of a screenshot by comparing pixels with a background colour. A
 * caller can take the background from e2eCommonColour, pass it to e2eInkRuns, and print the
 * resulting runs with e2eDescribe for a message. Nothing is kept between calls.
 */
#include "E2eRowInk.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Channel difference above which a pixel is drawn, not the background.
const int kInkTolerance = 40;

bool unlike(QRgb a, QRgb b)
{
    // One channel past the tolerance is enough. Against a background of 240,240,240 a pixel of
    // 200,240,240 differs by exactly 40 and still counts as background, while 199,240,240 is ink.
    return std::abs(qRed(a) - qRed(b)) > kInkTolerance || std::abs(qGreen(a) - qGreen(b)) > kInkTolerance
           || std::abs(qBlue(a) - qBlue(b)) > kInkTolerance;
}

} // namespace

QRgb e2eCommonColour(const QImage &screen, const QRect &region)
{
    const QImage image = screen.copy(region).convertToFormat(QImage::Format_RGB32);
    // Sorted, each colour is one run: the longest run is the commonest colour.
    // A hash of counts per pixel was about half of an e2e case's own CPU time.
    std::vector<QRgb> pixels;
    pixels.reserve(std::size_t(image.width()) * std::size_t(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        pixels.insert(pixels.end(), line, line + image.width());
    }
    std::sort(pixels.begin(), pixels.end());
    QRgb common = 0;
    std::size_t most = 0;
    for (auto run = pixels.cbegin(); run != pixels.cend();) {
        const auto end = std::upper_bound(run, pixels.cend(), *run);
        // Strictly more, so on a tie the numerically smaller colour, met first in sorted order,
        // stays. With no pixels the result is 0.
        if (std::size_t(end - run) > most) {
            most = std::size_t(end - run);
            common = *run;
        }
        run = end;
    }
    return common;
}

QVector<E2eInkRun> e2eInkRuns(const QImage &screen, const QRect &band, QRgb background, int joinGap)
{
    const QImage image = screen.copy(band).convertToFormat(QImage::Format_RGB32);
    QVector<E2eInkRun> runs;
    for (int x = 0; x < image.width(); ++x) {
        bool ink = false;
        for (int y = 0; y < image.height() && !ink; ++y)
            ink = unlike(image.pixel(x, y), background);
        if (!ink)
            continue;
        const int column = band.left() + x;
        // The distance is between column numbers, so neighbours are 1 apart. With joinGap 3, ink
        // at 10, 11, 14 and 20 gives 10..14 and 20..20: 14 - 11 is 3 and joins, 20 - 14 is 6 and
        // starts a new run.
        if (!runs.isEmpty() && column - runs.last().right <= joinGap)
            runs.last().right = column;
        else
            runs.append({column, column});
    }
    return runs;
}

QString e2eDescribe(const QVector<E2eInkRun> &runs)
{
    QStringList parts;
    for (const E2eInkRun &run : runs)
        parts << QStringLiteral("%1..%2").arg(run.left).arg(run.right);
    return parts.join(QLatin1Char(' '));
}
