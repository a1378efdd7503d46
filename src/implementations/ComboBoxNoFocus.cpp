#include "implementations/ComboBoxNoFocus.h"

#include "util/qxlog.h"

ComboBoxNoFocus::ComboBoxNoFocus(QWidget *parent)
    : QComboBox(parent)
{
}

void ComboBoxNoFocus::contextMenuEvent(QContextMenuEvent *event)
{
    qCDebug(qxCategory) << "contextMenuEvent";
    QComboBox::contextMenuEvent(event);
}
