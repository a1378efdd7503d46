#pragma once

#include <QBrush>
#include <QColor>
#include <QJsonObject>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QWidget>

class QSvgRenderer;

// What the correct-area and point widgets need of the target grader that
// holds them: the image rectangle that bounds a drag, and the three images of
// a student's click. The grader widget implements it; the areas find it as
// their parent widget.
class IVellTargetGrader : public QWidget
{
public:
    using QWidget::QWidget;

    // Where the question image is drawn, widget coordinates, inclusive corners.
    virtual QRect getImageRect() const = 0;
    // Image of a click by grade: 0 ungraded, 1 correct, 2 incorrect; null for others.
    virtual QSvgRenderer *getPointRenderer(int grade) const = 0;
};

// One correct-area rectangle of a target question: a widget in its parent's
// coordinates and a rectangle in API coordinates (relative to the image's
// top-left corner, in units of the image's longer side), moved and resized
// through a central region and eight border handles.
class clsVellTargetGradingArea : public QWidget
{
    Q_OBJECT

public:
    enum DRAG_t {
        DRAG_NONE = 0,
        DRAG_MOVE = 1,
        DRAG_RIGHT = 2,
        DRAG_LEFT = 3,
        DRAG_TOP = 4,
        DRAG_BOTTOM = 5,
        DRAG_TOP_LEFT = 6,
        DRAG_BOTTOM_LEFT = 7,
        DRAG_BOTTOM_RIGHT = 8,
        DRAG_TOP_RIGHT = 9,
    };

    // Order of the handle rectangles, which is also the hit-test order.
    enum HANDLE_t {
        HANDLE_MOVE = 0,
        HANDLE_TOP,
        HANDLE_TOP_RIGHT,
        HANDLE_RIGHT,
        HANDLE_BOTTOM_RIGHT,
        HANDLE_BOTTOM,
        HANDLE_BOTTOM_LEFT,
        HANDLE_LEFT,
        HANDLE_TOP_LEFT,
        HANDLE_COUNT
    };

    static const QColor COLOR_SELECTION_FILL;
    static const QColor COLOR_SELECTION_RO_FILL;
    static constexpr int SIZE_CENTRAL_MIN_WIDTH = 8;
    static constexpr int SIZE_CENTRAL_MIN_HEIGHT = 8;
    static constexpr int SIZE_BORDER_WIDTH = 4;
    static constexpr int SIZE_BORDER_HEIGHT = 4;
    static constexpr int SIZE_MIN_TOTAL_WIDTH = 16;
    static constexpr int SIZE_MIN_TOTAL_HEIGHT = 16;

    clsVellTargetGradingArea(QWidget *parent, QRect rect);
    clsVellTargetGradingArea(const clsVellTargetGradingArea &other);
    clsVellTargetGradingArea &operator=(const clsVellTargetGradingArea &other);
    ~clsVellTargetGradingArea() override;

    void setAPIRect(QRectF rect);
    bool apiContains(QPointF p) const;
    bool contains(QPoint p) const;
    QJsonObject getJson() const;
    QJsonObject getRegionJson() const;

    // Drag step at p (area-local); false when nothing is dragged.
    bool processMousePos(QPoint p, bool setCursor);

    QBrush m_fillBrush;
    QBrush m_fillBrushRO;
    QPen m_borderPen;
    int m_dragMode = DRAG_NONE;
    QRect m_handleRects[HANDLE_COUNT];
    QPoint m_pressPos;
    QPoint m_pressPosGlobal;
    QRect m_pressGeometry;
    bool m_isReadOnly = false;
    int m_index = -1;
    QRectF m_apiRect;
    bool m_apiRectPending = true;

signals:
    void on_positionOrSizeChanged(int id);
    void on_positionSizeFlux(int id);
    void on_clicked(int id);

public slots:
    void handleEmitFlux();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void layoutHandles(int w, int h);
    int hitTest(QPoint p) const;
    void applyHandleCursor(int dragMode);
    QRect dragBounds() const;
    QJsonArray cornersJson() const;
    bool m_overrideCursorSet = false;
};
