#pragma once
// Reads a short text (a count, a label) off a screenshot without OCR: which of
// a few candidate texts a region shows. Each candidate is drawn in the
// region's font family at every size in a range, and the one whose ink is the
// most like the region's ink wins. Ink is what differs from the region's
// commonest colour, so colours and anti-aliasing do not matter.

#include <QFont>
#include <QImage>
#include <QString>
#include <QStringList>

struct E2eTextMatch
{
    QString text;          // the best candidate; empty when the region holds no ink
    double mismatch = 1.0; // share of ink pixels the best candidate gets wrong (0: identical)
    int pixelSize = 0;     // the size it matched at
};

E2eTextMatch e2eBestTextMatch(const QImage &region, const QStringList &candidates, const QString &family, int weight,
                              int minPixelSize, int maxPixelSize);

// The same with a font of the caller's (its family, weight, letter spacing;
// its size is what the range varies).
E2eTextMatch e2eBestTextMatch(const QImage &region, const QStringList &candidates, const QFont &font, int minPixelSize,
                              int maxPixelSize);

// The candidates "0" to "last".
QStringList e2eNumbers(int last);
