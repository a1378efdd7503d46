#include "E2eRowInk.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cstdlib>

namespace {

// Channel difference above which a pixel is drawn, not the background.
const int kInkTolerance = 40;

bool unlike(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) > kInkTolerance || std::abs(qGreen(a) - qGreen(b)) > kInkTolerance
           || std::abs(qBlue(a) - qBlue(b)) > kInkTolerance;
}

} // namespace

QRgb e2eCommonColour(const QImage &screen, const QRect &region)
{
    const QImage image = screen.copy(region).convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    QRgb common = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            common = it.key();
        }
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
