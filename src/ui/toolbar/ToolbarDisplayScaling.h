#pragma once

#include <QList>
#include <QtGlobal>

#include <array>

class QScreen;

// The toolbars' text sizes by the pixel density of the screen they stand on:
// a density class 0 to 8 from the screen's logical dots per inch, and fifteen
// font sizes from a fixed row per class. Pure functions; the toolbar keeps
// the result and recomputes it when it moves to another screen.
class ToolbarDisplayScaling
{
public:
    static constexpr int FONT_SIZE_COUNT = 15;
    static constexpr int HANDED_OUT_SIZE_COUNT = 13;
    // Size 8 has no row value: the class toolbar keeps 0, the event toolbar 11.
    static constexpr int CLASS_TOOLBAR_SIZE_8 = 0;
    static constexpr int EVENT_TOOLBAR_SIZE_8 = 11;
    // Sizes 14 and 15: polling label headers and polling labels.
    static constexpr int HEADER_SIZE_NUMBER = 14;
    static constexpr int VALUE_SIZE_NUMBER = 15;

    struct Result
    {
        int factor = 0;
        std::array<int, FONT_SIZE_COUNT> sizes{};
        // Size by its number, 1 to 15.
        int size(int number) const { return sizes.at(std::size_t(number - 1)); }
    };

    // Upper bounds are inclusive; above 384 is class 8, and a value that is
    // not a number is class 0.
    static int factorForDpi(qreal logicalDpi);
    static std::array<int, FONT_SIZE_COUNT> fontSizesFor(int factor, int size8);
    static Result forDpi(qreal logicalDpi, int size8);

    // The screen's position in screens, 0 when it is not there.
    static int screenNumber(const QScreen *screen, const QList<QScreen *> &screens);
    // The update of a toolbar on toolbarScreen: its number among the
    // application's screens, logged, and that screen's class and sizes.
    static Result forToolbarScreen(const QScreen *toolbarScreen, int size8);

    // The getter's form: sizes 1 to 13 into the out arguments, the class as
    // result.
    static int handOut(const Result &result, const std::array<int *, HANDED_OUT_SIZE_COUNT> &out);
};
