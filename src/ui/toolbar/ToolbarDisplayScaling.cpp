#include "ui/toolbar/ToolbarDisplayScaling.h"

#include "util/qxlog.h"

#include <QGuiApplication>
#include <QScreen>

namespace {

// Inclusive upper bound of classes 0 to 7.
constexpr qreal kDisplayScalingUpperDpi[] = {96, 120, 144, 168, 192, 240, 288, 384};

// Rows of classes 0 to 5 (5 also serves 6 to 8), sizes 1 to 15 with size 8
// filled in per toolbar.
constexpr int kDisplayScalingRows[6][ToolbarDisplayScaling::FONT_SIZE_COUNT] = {
    {12, 22, 14, 13, 12, 13, 16, 0, 16, 12, 12, 17, 14, 9, 22},
    {11, 14, 12, 12, 10, 12, 14, 0, 13, 11, 10, 14, 12, 10, 14},
    {9, 15, 10, 11, 8, 11, 13, 0, 12, 10, 8, 12, 10, 9, 15},
    {9, 14, 10, 11, 8, 11, 13, 0, 12, 10, 8, 12, 10, 9, 14},
    {8, 12, 10, 11, 8, 11, 13, 0, 12, 10, 8, 12, 10, 8, 12},
    {12, 24, 14, 13, 12, 13, 16, 0, 16, 12, 12, 17, 14, 9, 24},
};

} // namespace

int ToolbarDisplayScaling::factorForDpi(qreal logicalDpi)
{
    const int classes = int(std::size(kDisplayScalingUpperDpi));
    for (int factor = 0; factor < classes; ++factor) {
        if (logicalDpi <= kDisplayScalingUpperDpi[factor])
            return factor;
    }
    return logicalDpi > kDisplayScalingUpperDpi[classes - 1] ? classes : 0;
}

std::array<int, ToolbarDisplayScaling::FONT_SIZE_COUNT> ToolbarDisplayScaling::fontSizesFor(int factor, int size8)
{
    const int rowCount = int(std::size(kDisplayScalingRows));
    const int row = qBound(0, factor, rowCount - 1);
    std::array<int, FONT_SIZE_COUNT> sizes{};
    for (int i = 0; i < FONT_SIZE_COUNT; ++i)
        sizes[std::size_t(i)] = kDisplayScalingRows[row][i];
    sizes[7] = size8;
    return sizes;
}

ToolbarDisplayScaling::Result ToolbarDisplayScaling::forDpi(qreal logicalDpi, int size8)
{
    Result result;
    result.factor = factorForDpi(logicalDpi);
    result.sizes = fontSizesFor(result.factor, size8);
    return result;
}

int ToolbarDisplayScaling::screenNumber(const QScreen *screen, const QList<QScreen *> &screens)
{
    const qsizetype index = screens.indexOf(const_cast<QScreen *>(screen));
    return index < 0 ? 0 : int(index);
}

ToolbarDisplayScaling::Result ToolbarDisplayScaling::forToolbarScreen(const QScreen *toolbarScreen, int size8)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int number = screenNumber(toolbarScreen, screens);
    qCDebug(qxCategory).noquote() << "updateDisplayScalingFactorAndFontSize"
                                  << "screenNumber=" << number;
    qCDebug(qxCategory).noquote() << "updateDisplayScalingFactorAndFontSize"
                                  << "QGuiApplication::screens().size()=" << screens.size();
    // Without any screen there is no density to read: class 0.
    const qreal dpi = screens.isEmpty() ? 0 : screens.at(number)->logicalDotsPerInch();
    return forDpi(dpi, size8);
}

int ToolbarDisplayScaling::handOut(const Result &result, const std::array<int *, HANDED_OUT_SIZE_COUNT> &out)
{
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i])
            *out[i] = result.sizes[i];
    }
    return result.factor;
}
