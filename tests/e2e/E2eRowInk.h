#pragma once
// Reads a toolbar's row of buttons off a screenshot: the columns of a band
// where something is drawn over the row's background colour, in runs, one
// run an icon (its anti-aliased parts joined).

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QVector>

struct E2eInkRun
{
    int left = 0; // screen columns, both inclusive
    int right = 0;
};

// The colour most pixels of the region have.
QRgb e2eCommonColour(const QImage &screen, const QRect &region);
// Runs of columns of `band` holding a pixel unlike `background`; runs closer
// than `joinGap` columns are one.
QVector<E2eInkRun> e2eInkRuns(const QImage &screen, const QRect &band, QRgb background, int joinGap);
QString e2eDescribe(const QVector<E2eInkRun> &runs);
