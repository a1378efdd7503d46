#include "ui/results/IClsQuizResultsWindow.h"

#include <QWidget>

IClsQuizResultsWindow *IClsQuizResultsWindow::dynamicCastQuizResultsWindow(QWidget *widget, bool isV2, int kind)
{
    auto *window = dynamic_cast<IClsQuizResultsWindow *>(widget);
    if (!window)
        return nullptr;
    const bool wantPreAuthored = kind == 1;
    const bool wantV2 = !wantPreAuthored && isV2;
    if (window->isPreAuthoredQuizResultsWindow() != wantPreAuthored || window->isQuizV2ResultsWindow() != wantV2)
        return nullptr;
    return window;
}
