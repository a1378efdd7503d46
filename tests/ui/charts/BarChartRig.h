#pragma once
// What the answer-bar tests share: a chart stand-in that holds the bars and
// records what they ask of it, bar records bound to its value sum, the
// toolbar and main window the bars reach, and pixel probes.

#include <QColor>
#include <QImage>
#include <QKeyEvent>
#include <QList>
#include <QRect>
#include <QWidget>

#include <memory>

#include "data/clsVellBarData.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/customcontrols/IVellBarChartHost.h"
#include "ui/customcontrols/clsVellBarChartBarSupport.h"

class clsVellBarChartHorizontalBar;

class RecordingBarChart : public QWidget, public IVellBarChartHost
{
public:
    void scrollToBar(clsVellBarChartHorizontalBar *bar) override { scrolledTo << bar; }

    QList<clsVellBarChartHorizontalBar *> scrolledTo;
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *e) override { keys << e->key(); }
};

struct BarChartRig
{
    BarChartRig() { chart.resize(800, 600); }

    // A record added to the chart: its sum is the chart's.
    clsVellBarData *makeData(const QString &label, int count, bool isOther = false, bool isLatex = false)
    {
        auto *data = new clsVellBarData(isOther, &chart, isLatex);
        data->m_label = label;
        data->setCount(count);
        data->m_sum = &sum;
        return data;
    }

    ToolbarRig toolbars;
    RecordingBarChart chart;
    int sum = 0;
};

inline QColor barThemeColor(const char *key)
{
    return clsVellBarChartBarSupport::themeColor(QString::fromLatin1(key));
}

// The bounding box of the pixels of one colour (null when there are none).
inline QRect pixelsOfColour(const QImage &image, const QColor &colour, const QRect &within = QRect())
{
    const QRect area = within.isNull() ? image.rect() : within.intersected(image.rect());
    const QRgb wanted = colour.rgb();
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == (wanted & 0xffffff))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

// Whether the area holds a pixel of another colour than the given one.
inline bool hasPixelOtherThan(const QImage &image, const QColor &colour, const QRect &area)
{
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) != (colour.rgb() & 0xffffff))
                return true;
        }
    }
    return false;
}

// Whether the area holds a pixel darker than mid grey (text, images).
inline bool hasDarkPixel(const QImage &image, const QRect &area)
{
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            if (qGray(image.pixel(x, y)) < 128)
                return true;
        }
    }
    return false;
}
