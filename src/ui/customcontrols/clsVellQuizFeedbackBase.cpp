/*
 * Passes a change of the modified flag and the widget's own loss of focus on as signals, and
 * leaves storing, limiting and counting the text to the derived class.
 */
#include "ui/customcontrols/clsVellQuizFeedbackBase.h"

#include "util/qxlog.h"

#include <QFocusEvent>
#include <QMetaEnum>

clsVellQuizFeedbackBase::clsVellQuizFeedbackBase(QWidget *parent, bool largeLayout)
    : QWidget(parent)
    , m_largeLayout(largeLayout)
{
}

void clsVellQuizFeedbackBase::handleMoficationChanged(bool modified)
{
    emit on_modificationChanged(modified);
}

void clsVellQuizFeedbackBase::focusOutEvent(QFocusEvent *event)
{
    qCDebug(qxCategory).noquote() << "focusOutEvent"
                                  << QMetaEnum::fromType<Qt::FocusReason>().valueToKey(event->reason());
    emit on_lostFocus();
    QWidget::focusOutEvent(event);
}
