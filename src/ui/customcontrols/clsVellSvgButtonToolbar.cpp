/*
 * A plain QWidget container that passes its paint event on to the base class.
 */
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"

#include <QPaintEvent>

clsVellSvgButtonToolbar::clsVellSvgButtonToolbar(QWidget *parent)
    : QWidget(parent)
{
}

void clsVellSvgButtonToolbar::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
}
