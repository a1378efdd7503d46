#pragma once

// What a chart view asks of the results pane that holds it. The pane
// implements it; the view finds it among its parent widgets.
class IChartViewHost
{
public:
    virtual ~IChartViewHost() = default;

    // The number of the results window that owns the pane: 0 for the main
    // results window, 1 and up for the compare and question-image windows.
    virtual int getInstance() const = 0;
};
