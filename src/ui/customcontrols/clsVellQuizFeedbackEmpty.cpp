/*
 * Forwards clicks on the form's add button as addFeedbackButtonClicked; the base constructor fills
 * m_form before the initializer reads it.
 */
#include "ui/customcontrols/clsVellQuizFeedbackEmpty.h"

#include <QPushButton>

clsVellQuizFeedbackEmpty::clsVellQuizFeedbackEmpty(QWidget *parent)
    : clsVellQuizEmptyView(parent, clsVellQuizPanelSupport::EmptyKind::Feedback)
    , pushButtonAddFeedback(m_form.addButton)
{
    connect(pushButtonAddFeedback, &QPushButton::clicked, this, &clsVellQuizFeedbackEmpty::addFeedbackButtonClicked);
}
