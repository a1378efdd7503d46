#pragma once

#include <QColor>
#include <QPoint>
#include <QWidget>

#include "ui/customcontrols/VellChartKinds.h"

class QEvent;
class QMouseEvent;
class QPaintEvent;

namespace SizeGripperTypes {
enum _GripperType : int {
    GRIPPER_RIGHT = 0,
    GRIPPER_BOTTOM = 1,
    GRIPPER_CORNER = 2,
};
typedef _GripperType GRIPPER_t;
} // namespace SizeGripperTypes

// The small resize handle on the right edge, bottom edge or bottom-right
// corner of a results area. It only reports drags in global coordinates;
// the hosting toolbar does the resizing. On the right edge it also carries
// the header band of a horizontal bar chart across.
class clsVellSizeGripper : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MARGIN_TOPLINE = 60;
    static constexpr int SIZE_HEADER_HEIGHT = 36;
    static const QColor COLOR_HEADER_FILL;
    static const QColor COLOR_HEADER_LINE;

    clsVellSizeGripper(SizeGripperTypes::_GripperType gripperType, QWidget *parent);

    QSize sizeHint() const override;
    void validateForExtraHeaderLine();

    SizeGripperTypes::_GripperType gripperType() const { return m_gripperType; }
    bool isDragging() const { return m_dragging; }
    bool isHeaderBandShown() const { return m_showHeaderBand; }

signals:
    void on_beginResizeDrag(SizeGripperTypes::GRIPPER_t gripperType);
    void on_resizeDrag(SizeGripperTypes::GRIPPER_t gripperType, QPoint dragLocation);
    void on_endResizeDrag(SizeGripperTypes::GRIPPER_t gripperType, QPoint finalLocation);

public slots:
    void handleChartTypeDisplayed(VellChartKinds::DISPLAY_t chartDisplayType);
    void handleChartDisplayed(VellChartKinds::CHART_t chartType);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // False for a kind without a resize cursor.
    bool kindCursor(Qt::CursorShape &shape) const;

    SizeGripperTypes::_GripperType m_gripperType;
    bool m_dragging = false;
    bool m_showHeaderBand = false;
    // Before the first report: a vertical bar chart, so no band.
    VellChartKinds::DISPLAY_t m_chartDisplayType = VellChartKinds::DISPLAY_VERTICAL;
    VellChartKinds::CHART_t m_chartType = VellChartKinds::CHART_BAR;
};
