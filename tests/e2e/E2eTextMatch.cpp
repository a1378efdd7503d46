/*
 * Scores candidate texts against a screenshot region by comparing ink shapes, not characters. The
 * region and each drawn candidate pass through the same mask, which crops to the ink's bounding
 * box, so margins and position in the region drop out. The lowest mismatch over all sizes and
 * candidates wins.
 */
#include "E2eTextMatch.h"

#include "E2eRowInk.h"

#include <QFont>
#include <QPainter>

#include <cstdlib>

namespace {

// A colour channel difference above this is ink.
const int kInkThreshold = 96;

// The ink of an image, cut to its bounding box; a null image without ink.
QImage inkMask(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb background = e2eCommonColour(rgb, rgb.rect());
    const auto isInk = [&](int x, int y) {
        const QRgb c = rgb.pixel(x, y);
        // The three channel differences are summed before the test: 40 off in each gives 120,
        // which is ink, while 90 off in one channel alone is not.
        return std::abs(qRed(c) - qRed(background)) + std::abs(qGreen(c) - qGreen(background))
                   + std::abs(qBlue(c) - qBlue(background))
               > kInkThreshold;
    };
    int left = rgb.width(), top = rgb.height(), right = -1, bottom = -1;
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x) {
            if (!isInk(x, y))
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right keeps its -1 only when no pixel was ink; the mask's size below would then be negative.
    if (right < 0)
        return QImage();
    QImage mask(right - left + 1, bottom - top + 1, QImage::Format_Grayscale8);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x)
            mask.setPixel(x - left, y - top, isInk(x, y) ? 0xffffffff : 0xff000000);
    return mask;
}

// Share of the two masks' ink that only one of them has; masks of other
// sizes are compared over the larger frame.
double mismatch(const QImage &a, const QImage &b)
{
    const int w = std::max(a.width(), b.width());
    const int h = std::max(a.height(), b.height());
    const auto at = [](const QImage &m, int x, int y) {
        // Pixels outside the smaller mask read as blank, so ink the larger one has there counts as
        // differing.
        return x < m.width() && y < m.height() && qGray(m.pixel(x, y)) > 127;
    };
    int differ = 0, ink = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool pa = at(a, x, y), pb = at(b, x, y);
            differ += pa != pb;
            ink += pa || pb;
        }
    }
    // The divisor is the union of both inks: 40 pixels each with 30 shared give 20 / 50 = 0.4.
    return ink == 0 ? 1.0 : double(differ) / ink;
}

QImage drawn(const QString &text, const QFont &font)
{
    // Needs a font sized in pixels, since pixelSize() is -1 for one sized in points. Three
    // characters at 16 get an 80 by 32 canvas.
    QImage image(font.pixelSize() * (text.size() + 2), font.pixelSize() * 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, text);
    return image;
}

} // namespace

E2eTextMatch e2eBestTextMatch(const QImage &region, const QStringList &candidates, const QString &family, int weight,
                              int minPixelSize, int maxPixelSize)
{
    QFont font(family);
    font.setWeight(QFont::Weight(weight));
    return e2eBestTextMatch(region, candidates, font, minPixelSize, maxPixelSize);
}

E2eTextMatch e2eBestTextMatch(const QImage &region, const QStringList &candidates, const QFont &base, int minPixelSize,
                              int maxPixelSize)
{
    E2eTextMatch best;
    const QImage seen = inkMask(region);
    if (seen.isNull())
        return best;
    for (int size = minPixelSize; size <= maxPixelSize; ++size) {
        QFont font(base);
        font.setPixelSize(size);
        for (const QString &text : candidates) {
            const QImage ink = inkMask(drawn(text, font));
            if (ink.isNull())
                continue;
            const double m = mismatch(seen, ink);
            // Strictly less, so a tie keeps the smaller size, then the earlier candidate. As the
            // best starts at 1.0, a candidate sharing no ink is not taken and the text can stay
            // empty.
            if (m < best.mismatch) {
                best.text = text;
                best.mismatch = m;
                best.pixelSize = size;
            }
        }
    }
    return best;
}

QStringList e2eNumbers(int last)
{
    QStringList numbers;
    // Includes last itself; a negative last gives an empty list.
    for (int i = 0; i <= last; ++i)
        numbers << QString::number(i);
    return numbers;
}
