#pragma once

#include "ui/results/clsQuizResultsWindow.h"

// The second-generation quiz results window: the classic window told to its
// panes as second-generation, without the results-sharing row, and never
// asking the cloud to share results.
class clsQuizV2ResultsWindow : public clsQuizResultsWindow
{
    Q_OBJECT

public:
    clsQuizV2ResultsWindow(QWidget *parent, int instance, clsResultsCompare *compare);
    ~clsQuizV2ResultsWindow() override;

    bool isQuizV2ResultsWindow() override;
    bool isPreAuthoredResultsWindow() override;

protected slots:
    // Sharing is not offered here: no request, no log line, no state change.
    void handleQuizShare(bool isShare) override;

private:
    static Variant quizV2Variant();
};
