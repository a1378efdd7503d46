#pragma once

#include <QPen>
#include <QSize>
#include <QWidget>

class QPaintEvent;

// A thin painted vertical divider between groups of controls in a results
// pane's header row.
class clsVellSeparator : public QWidget
{
    Q_OBJECT

public:
    explicit clsVellSeparator(QWidget *parent);

    // Takes effect with the next paint.
    void setPen(QPen pen);
    void setWidth(int width);
    void setHeight(int height);

    QSize sizeHint() const override;

    const QPen &pen() const { return m_pen; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPen m_pen;
    int m_height = 9;
    int m_width = 5;
};
