/*
 * Forwards clicks on the form's add button as addAnswerButtonClicked; the base constructor fills
 * m_form before the initializer reads it.
 */
#include "ui/customcontrols/clsVellQuizAnswerEmpty.h"

#include <QPushButton>

clsVellQuizAnswerEmpty::clsVellQuizAnswerEmpty(QWidget *parent)
    : clsVellQuizEmptyView(parent, clsVellQuizPanelSupport::EmptyKind::Answer)
    , pushButtonAddAnswer(m_form.addButton)
{
    connect(pushButtonAddAnswer, &QPushButton::clicked, this, &clsVellQuizAnswerEmpty::addAnswerButtonClicked);
}
