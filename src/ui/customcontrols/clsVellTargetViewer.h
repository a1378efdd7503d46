#pragma once

#include <QBrush>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QWidget>

#include "util/DecodedPixmapCache.h"

class QEvent;
class QPaintEvent;
class QPainter;
class QSvgRenderer;
class clsQuestionResults;
class clsVellTargetGradingArea;

// The result display of a target question: the question's image letterboxed,
// every student click drawn on it by its grade, and the saved correct areas as
// read-only copies over it. While hover is enabled the viewer tints itself
// under the pointer and reports a click, which starts grading.
class clsVellTargetViewer : public QWidget
{
    Q_OBJECT

public:
    // Square in which one click is drawn.
    static constexpr int SIZE_RESPONSE_HEIGHT = 24;
    static constexpr int SIZE_RESPONSE_WIDTH = 24;
    static constexpr int MARGIN_OUTSIDE_IMAGE = 2;
    static const QBrush BRUSH_EMPTY_FILL;

    // Click images, in the order of m_renderers.
    enum RENDERER_t { RENDERER_ANONYMOUS = 0, RENDERER_UNGRADED, RENDERER_CORRECT, RENDERER_INCORRECT, RENDERER_COUNT };

    explicit clsVellTargetViewer(QWidget *parent);
    ~clsVellTargetViewer() override;

    void setQuestionData(clsQuestionResults *question);
    void resetTargetAreas();
    int copyTargetAreas();
    void enableHover(bool enable);
    void repositionFromAPIRects(QRect imageRect, double scaleX, double scaleY, double);

    // Width / height; the width (logged) for a height of 0 or less.
    static double whRatio(const QSize &size);
    // Widget geometry of an API rectangle shown with its image's top-left
    // corner at origin and scaleX, scaleY pixels per API unit.
    static QRect apiRectToWidget(const QRectF &apiRect, QPoint origin, double scaleX, double scaleY);
    // A renderer of a theme image key of the active toolbar's current theme;
    // an empty renderer (logged) while there is no toolbar or theme.
    static QSvgRenderer *createThemeRenderer(const QString &key);

    int getTargetAreaCount() const { return m_targetAreas.size(); }
    const clsVellTargetGradingArea *getTargetArea(int index) const { return m_targetAreas.value(index, nullptr); }

signals:
    void on_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    bool letterbox(QRect &imageRect, double &longSideLength);
    void drawClicks(QPainter &painter, QPoint origin, double longSideLength);

    // Not owned; forgotten when the record goes.
    QPointer<clsQuestionResults> m_questionData;
    QSize m_imageSize = QSize(-1, -1);
    // The question's image while the viewer shows it.
    DecodedPixmapCache m_shownImage;
    // Copies owned by the viewer (also its children).
    QList<clsVellTargetGradingArea *> m_targetAreas;
    QSvgRenderer *m_renderers[RENDERER_COUNT] = {nullptr, nullptr, nullptr, nullptr};
    bool m_hoverEnabled = false;
    bool m_hovered = false;
};
