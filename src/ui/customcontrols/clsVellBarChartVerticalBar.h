#pragma once

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QSize>
#include <QWidget>

#include "data/clsVellBarData.h"
#include "ui/customcontrols/IVellBarChartHost.h"

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QPaintEvent;
class QResizeEvent;
class QSvgRenderer;

// One column of a vertical results chart: the answer letter under the
// column, count and percentage above it, a check badge for a correct answer.
// The bar reports clicks and hovering; its chart decides what they mean.
class clsVellBarChartVerticalBar : public QWidget
{
    Q_OBJECT

public:
    explicit clsVellBarChartVerticalBar(QWidget *parent);
    ~clsVellBarChartVerticalBar() override;

    void setData(clsVellBarData *data) { m_data = data; }
    clsVellBarData *data() const { return m_data; }
    clsVellBarData::GRADESELECTION_t getDataSelection() const;
    void setHoverState(bool hovered);
    void emitOnClick();
    void setupFocusPolicy();
    void calculateLayout(QSize size);

    bool isHovered() const { return m_hovered; }
    bool isHoverVisible() const { return m_hoverVisible; }
    int columnWidth() const { return m_columnWidth; }
    int barMaxHeight() const { return m_barMaxHeight; }
    int barBaseY() const { return m_barBaseY; }
    int plotTop() const { return m_plotTop; }
    int legendTop() const { return m_legendTop; }

    // Written by the chart when it adds the bar and on each change of its own type.
    int m_responseType = IVellBarChartHost::RESPONSE_UNGRADED;

public slots:
    void handleHoverVisibility(bool hoverVisible);

signals:
    void on_click(clsVellBarChartVerticalBar *bar);
    void on_hovering(clsVellBarChartVerticalBar *bar);

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    clsVellBarData *m_data = nullptr; // not owned
    bool m_hovered = false;
    bool m_hoverVisible = true;
    QBrush m_hoverBrush;
    QSvgRenderer *m_checkRenderer = nullptr;
    QFont m_countFont;
    QFont m_labelFont;
    QFont m_percentFont;
    int m_columnWidth = 0;
    int m_barMaxHeight = 100;
    int m_barBaseY = 0;
    int m_plotTop = 0;
    int m_legendTop = 0;
    QPen m_countPen;
    QPen m_labelPen;
};
