#include "ui/results/clsQuizV2ResultsWindow.h"

#include <QCheckBox>

clsQuizV2ResultsWindow::Variant clsQuizV2ResultsWindow::quizV2Variant()
{
    Variant variant = classicVariant();
    variant.className = "clsQuizV2ResultsWindow";
    variant.secondGeneration = true;
    variant.kind = 0;
    variant.placesShareRow = false;
    return variant;
}

clsQuizV2ResultsWindow::clsQuizV2ResultsWindow(QWidget *parent, int instance, clsResultsCompare *compare)
    : clsQuizResultsWindow(parent, instance, compare, quizV2Variant())
{
    build();
    // The box belongs to no layout; left visible it would sit under the mini
    // toolbar and could still take the keyboard focus.
    m_shareCheckBox->hide();
}

clsQuizV2ResultsWindow::~clsQuizV2ResultsWindow() = default;

bool clsQuizV2ResultsWindow::isQuizV2ResultsWindow()
{
    return true;
}

bool clsQuizV2ResultsWindow::isPreAuthoredResultsWindow()
{
    return false;
}

void clsQuizV2ResultsWindow::handleQuizShare(bool isShare)
{
    Q_UNUSED(isShare);
}
