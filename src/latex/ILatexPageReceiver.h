#pragma once

#include <QList>
#include <QString>

class RenderLatex;

// Receives the finished pages of a LaTeX renderer: the horizontal answer bar
// of the bar charts has each one typeset into its picture. The bar implements
// this so that the renderer does not depend on the chart layer.
// Renders finish asynchronously, so either side may go first: a receiver
// that is destroyed detaches itself from the renderers serving it, which
// then drop their results. GUI thread only.
class ILatexPageReceiver
{
public:
    ILatexPageReceiver() = default;
    virtual ~ILatexPageReceiver();
    ILatexPageReceiver(const ILatexPageReceiver &) = delete;
    ILatexPageReceiver &operator=(const ILatexPageReceiver &) = delete;

    // A complete HTML document holding one typeset formula.
    virtual void renderHtml(QString html) = 0;

private:
    friend class RenderLatex;
    QList<RenderLatex *> m_renderers; // not owned
};
