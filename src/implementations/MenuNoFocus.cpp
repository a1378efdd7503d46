/*
 * A QMenu whose show event goes directly to QWidget's handler.
 */
#include "implementations/MenuNoFocus.h"

MenuNoFocus::MenuNoFocus(QWidget *parent)
    : QMenu(parent)
{
}

void MenuNoFocus::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
}
