#pragma once

#include <QWidget>

class QPaintEvent;

// The container the floating toolbars create as the parent of their SVG
// image buttons, so that those buttons have a parent of their own class.
class clsVellSvgButtonToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit clsVellSvgButtonToolbar(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};
