#pragma once

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

#include "data/clsVellTargetGradingArea.h"
#include "util/DecodedPixmapCache.h"

class QHideEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QSvgRenderer;
class clsQuestionResults;
class clsVellTargetGradingPoint;

// The editor in which the instructor marks the correct region of a target
// question: the question's image letterboxed, every student click as a point
// coloured by its grade, and at most one correct area, drawn by pressing and
// dragging on the image and moved or resized through its handles. The clicks
// are regraded live while the area changes; saving writes the areas into the
// question's result data, which marks the clicks and uploads the grading.
class clsVellTargetGrader : public IVellTargetGrader
{
    Q_OBJECT

public:
    static constexpr int TARGET_GRADING_MAX_AREA_COUNT = 1;

    // Click images, indexed by grade (0 ungraded, 1 correct, 2 incorrect).
    enum RENDERER_t { RENDERER_UNGRADED = 0, RENDERER_CORRECT, RENDERER_INCORRECT, RENDERER_COUNT };

    explicit clsVellTargetGrader(QWidget *parent);
    ~clsVellTargetGrader() override;

    void setQuestionData(clsQuestionResults *question);
    clsQuestionResults *getQuestionData() const;
    void setQuestionResultsToNull(clsQuestionResults *question);
    int restoreFromQuestionData();
    int saveToQuestionData();
    void resetAll();
    void applyGrading();
    void removeTargetArea(int index);
    void setAPIRect(int index);
    void setAPIRects();
    void repositionFromAPIRects();
    void distributeRenderValues();

    QRect getImageRect() const override { return m_imageRect; }
    QSvgRenderer *getPointRenderer(int grade) const override;

    int getTargetAreaCount() const { return m_targetAreas.size(); }
    clsVellTargetGradingArea *getTargetArea(int index) const { return m_targetAreas.value(index, nullptr); }
    int getPointCount() const { return m_points.size(); }
    clsVellTargetGradingPoint *getPoint(int index) const { return m_points.value(index, nullptr); }
    int getSelectedIndex() const { return m_selectedIndex; }
    double getFitScale() const { return m_fitScale; }
    double getScaleX() const { return m_scaleX; }
    double getScaleY() const { return m_scaleY; }

signals:
    void on_selectedAreaChanged(int areaIndex);

public slots:
    void handleDeleteSelected();

private slots:
    void handleTargetAreaChange(int gradingAreaIndex);
    void handleClick(int gradingAreaIndex);
    void handleTargetAreaFlux(int gradingAreaIndex);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyDragResize(QPoint p);
    void layoutImage(QSize size);
    void connectArea(clsVellTargetGradingArea *area);
    void removeAllAreas();
    void removePoints();
    void makePoints();
    void clearSelection();

    // Not owned; forgotten when the record goes.
    QPointer<clsQuestionResults> m_questionData;
    // Owned (also children); each area's index equals its position.
    QList<clsVellTargetGradingArea *> m_targetAreas;
    int m_drawIndex = -1;
    QPoint m_drawAnchor;
    QSize m_newAreaSize = QSize(-1, -1);
    QSize m_imageSize = QSize(-1, -1);
    QRect m_imageRect;
    QSvgRenderer *m_renderers[RENDERER_COUNT] = {nullptr, nullptr, nullptr};
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_fitScale = 1.0;
    int m_selectedIndex = -1;
    // Owned (also children).
    QList<clsVellTargetGradingPoint *> m_points;
    bool m_regradePending = false;
    // The question's image while the grader shows it.
    DecodedPixmapCache m_shownImage;
};
