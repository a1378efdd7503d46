#include "ui/toolbar/ToolbarDragClassifier.h"

#include <cmath>
#include <cstdlib>

ToolbarDragClassifier::ToolbarDragClassifier() = default;

ToolbarDragClassifier::ToolbarDragClassifier(const Config &config)
    : m_config(config)
{
}

QPoint ToolbarDragClassifier::roundedPosition(QPointF position)
{
    // std::lround rounds halves away from zero on both signs.
    return QPoint(int(std::lround(position.x())), int(std::lround(position.y())));
}

ToolbarDragClassifier::Press ToolbarDragClassifier::classifyPress(QPoint local, qint64 nowMs,
                                                                  qint64 &lastGesturePressMs, int &gestureCount) const
{
    if (m_config.gestureArea.contains(local)) {
        const qint64 sincePrevious = nowMs - lastGesturePressMs;
        lastGesturePressMs = nowMs;
        if (sincePrevious > m_config.gestureMaxGapMs) {
            gestureCount = 0;
            return Press::Gesture;
        }
        ++gestureCount;
        return gestureCount == m_config.gestureArmCount ? Press::GestureArmed : Press::Gesture;
    }
    gestureCount = 0;
    return local.y() < m_config.dragBandBottomPx ? Press::Drag : Press::NoDrag;
}

bool ToolbarDragClassifier::isClick(QPoint pressGlobal, QPoint releaseGlobal) const
{
    const QPoint d = releaseGlobal - pressGlobal;
    return std::abs(d.x()) + std::abs(d.y()) <= m_config.clickTolerancePx;
}

bool ToolbarDragClassifier::isMovedEnough(QPoint newPos, QPoint origPos) const
{
    return std::abs(newPos.x() - origPos.x()) > m_config.moveThresholdPx
           || std::abs(newPos.y() - origPos.y()) > m_config.moveThresholdPx;
}

QSize ToolbarDragClassifier::resizeMinimum(bool questionListVisible, int expandedAccordionBars) const
{
    const int width = questionListVisible ? m_config.resizeMinWidthQuestionListPx : m_config.resizeMinWidthPx;
    int height = m_config.resizeMinHeightPx;
    if (expandedAccordionBars == 1)
        height = m_config.resizeMinHeightOneBarPx;
    else if (expandedAccordionBars >= 2)
        height = m_config.resizeMinHeightTwoBarsPx;
    return QSize(width, height);
}

QSize ToolbarDragClassifier::resizedFrame(int mode, QSize frame, QPoint delta, QSize minimum)
{
    const int width = qMax(frame.width() + delta.x(), minimum.width());
    const int height = qMax(frame.height() + delta.y(), minimum.height());
    switch (mode) {
    case RESIZE_HORIZONTAL:
        return delta.x() == 0 ? frame : QSize(width, frame.height());
    case RESIZE_VERTICAL:
        return delta.y() == 0 ? frame : QSize(frame.width(), height);
    case RESIZE_DIAGONAL:
        return delta.isNull() ? frame : QSize(width, height);
    default:
        return frame;
    }
}
