/*
 * Declares a marker widget that keeps the click's own centre apart from the origin and scales that
 * map it to the parent's pixels. When the image moves or changes size, new render values are
 * enough to place the marker again.
 */
#pragma once

#include <QPoint>
#include <QPointF>
#include <QWidget>

#include "data/clsVellBarData.h"
#include "data/clsVellTargetGradingArea.h"

class QSvgRenderer;

// One student click inside the target grader, drawn as a 24 x 24 image chosen
// by its grade and centred on the click.
class clsVellTargetGradingPoint : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SIZE_RESPONSE_WIDTH = 24;
    static constexpr int SIZE_RESPONSE_HEIGHT = 24;

    explicit clsVellTargetGradingPoint(IVellTargetGrader *grader);
    clsVellTargetGradingPoint(const clsVellTargetGradingPoint &other);
    clsVellTargetGradingPoint &operator=(const clsVellTargetGradingPoint &other);
    ~clsVellTargetGradingPoint() override;

    void setGradingParent(IVellTargetGrader *grader);
    void setGradingArea(clsVellTargetGradingArea *area);
    bool setGradeAndCenter(clsVellBarData::GRADESELECTION_t grade, QPointF centre);
    void setCenterPoint(QPointF centre);
    bool setGradeSelection(clsVellBarData::GRADESELECTION_t grade);
    void setRenderValues(QPoint origin, double scaleX, double scaleY);
    void applyRenderValues(bool force);
    QPointF getRenderCenterPoint() const;

    IVellTargetGrader *m_grader = nullptr;
    // Click position before scaling; multiplied by m_renderScale and shifted by m_renderOrigin to
    // get parent coordinates.
    QPointF m_center;
    clsVellTargetGradingArea *m_gradingArea = nullptr;
    QSvgRenderer *m_renderers[3] = {nullptr, nullptr, nullptr}; // borrowed from the grader
    clsVellBarData::GRADESELECTION_t m_grade = clsVellBarData::SELECTION_UNGRADED;
    QPoint m_renderOrigin;
    double m_renderScale[2] = {1.0, 1.0};

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void takeRenderers();
    // While false, applyRenderValues() neither moves nor shows the marker, so a centre set early
    // is only remembered until setRenderValues() places it.
    bool m_renderValuesGiven = false;
};
