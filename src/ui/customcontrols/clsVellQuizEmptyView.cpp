#include "ui/customcontrols/clsVellQuizEmptyView.h"

clsVellQuizEmptyView::clsVellQuizEmptyView(QWidget *parent, clsVellQuizPanelSupport::EmptyKind kind)
    : QWidget(parent)
    // The feedback panel's line reaches past the view to the panel's edges.
    , m_lineOverhang(kind == clsVellQuizPanelSupport::EmptyKind::Feedback ? 10 : 0)
{
    m_form = clsVellQuizPanelSupport::buildEmptyForm(this, kind);
    labelTitle = m_form.title;
    labelDescription = m_form.description;
}

void clsVellQuizEmptyView::paintEvent(QPaintEvent *event)
{
    clsVellQuizPanelSupport::paintEmptySeparator(this, m_form.lineSpacer, m_lineOverhang);
    QWidget::paintEvent(event);
}
