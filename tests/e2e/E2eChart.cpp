#include "E2eChart.h"

#include <algorithm>

namespace {

// The spread of a pixel's channels above which it is a bar's colour.
const int kBarSaturation = 60;
// Narrower saturated runs are not bars (anti-aliased edges, small marks).
const int kMinBarWidth = 8;

bool saturated(QRgb c)
{
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    return hi - lo > kBarSaturation;
}

} // namespace

QVector<E2eBar> e2eBars(const QImage &screen, const QRect &region)
{
    const QImage image = screen.copy(region).convertToFormat(QImage::Format_RGB32);
    QVector<E2eBar> bars;
    int runStart = -1;
    int runHeight = 0;
    const auto close = [&](int x) {
        if (runStart >= 0 && x - runStart >= kMinBarWidth)
            bars.append({(runStart + x - 1) / 2, runHeight});
        runStart = -1;
        runHeight = 0;
    };
    for (int x = 0; x < image.width(); ++x) {
        int height = 0;
        for (int y = 0; y < image.height(); ++y)
            height += saturated(image.pixel(x, y));
        if (height == 0) {
            close(x);
            continue;
        }
        if (runStart < 0)
            runStart = x;
        runHeight = std::max(runHeight, height);
    }
    close(image.width());
    return bars;
}
