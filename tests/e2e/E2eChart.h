#pragma once
// Reads a bar chart off a screenshot: the bars are the saturated colour runs
// of a region (grid lines, labels and counts are grey or black), each with
// its centre and height.

#include <QImage>
#include <QRect>
#include <QVector>

struct E2eBar
{
    int centreX = 0; // in the region's coordinates
    int height = 0;
};

QVector<E2eBar> e2eBars(const QImage &screen, const QRect &region);
