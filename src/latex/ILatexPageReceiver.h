#pragma once

#include <QString>

// Receives the finished pages of a LaTeX renderer: the horizontal answer bar
// of the bar charts shows each one in its own web view. The bar implements
// this so that the renderer does not depend on the chart layer.
class ILatexPageReceiver
{
public:
    virtual ~ILatexPageReceiver() = default;

    // A complete HTML document holding one typeset formula.
    virtual void renderHtml(QString html) = 0;
};
