/*
 * Places one click marker on the question image and paints the picture that belongs to its grade.
 * The setters store grade and centre, setRenderValues() stores the origin and scales, and
 * applyRenderValues() combines them into a widget position and shows the marker. A newly
 * constructed marker stays hidden until both steps have happened. The renderers are borrowed from
 * the grader at construction and looked up by grade in paintEvent().
 */
#include "data/clsVellTargetGradingPoint.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>
#include <QRectF>
#include <QtSvg/QSvgRenderer>

#include <cmath>

clsVellTargetGradingPoint::clsVellTargetGradingPoint(IVellTargetGrader *grader)
    : QWidget(grader)
    , m_grader(grader)
{
    takeRenderers();
    resize(SIZE_RESPONSE_WIDTH, SIZE_RESPONSE_HEIGHT);
    // Hidden explicitly, so that showing the parent does not bring up a marker that has no
    // position yet.
    hide();
}

clsVellTargetGradingPoint::clsVellTargetGradingPoint(const clsVellTargetGradingPoint &other)
    : QWidget(other.parentWidget())
    , m_grader(other.m_grader)
    , m_center(other.m_center)
    , m_gradingArea(other.m_gradingArea)
    , m_grade(other.m_grade)
    , m_renderOrigin(other.m_renderOrigin)
    , m_renderValuesGiven(other.m_renderValuesGiven)
{
    for (int i = 0; i < 3; ++i)
        m_renderers[i] = other.m_renderers[i];
    m_renderScale[0] = other.m_renderScale[0];
    m_renderScale[1] = other.m_renderScale[1];
    setGeometry(other.geometry());
    setVisible(other.isVisible());
}

clsVellTargetGradingPoint &clsVellTargetGradingPoint::operator=(const clsVellTargetGradingPoint &other)
{
    if (this == &other)
        return *this;
    setGradingParent(other.m_grader);
    m_gradingArea = other.m_gradingArea;
    m_renderOrigin = other.m_renderOrigin;
    m_renderScale[0] = other.m_renderScale[0];
    m_renderScale[1] = other.m_renderScale[1];
    m_renderValuesGiven = other.m_renderValuesGiven;
    // Comes after the render values are copied, because it may place the widget with them.
    setGradeAndCenter(other.m_grade, other.m_center);
    return *this;
}

clsVellTargetGradingPoint::~clsVellTargetGradingPoint() = default;

void clsVellTargetGradingPoint::takeRenderers()
{
    for (int grade = 0; grade < 3; ++grade)
        m_renderers[grade] = m_grader ? m_grader->getPointRenderer(grade) : nullptr;
}

void clsVellTargetGradingPoint::setGradingParent(IVellTargetGrader *grader)
{
    // A widget given a new parent is hidden; the next placement shows it.
    if (parentWidget() != grader)
        setParent(grader);
    m_grader = grader;
}

void clsVellTargetGradingPoint::setGradingArea(clsVellTargetGradingArea *area)
{
    m_gradingArea = area;
}

// Returns whether the grade changed; a new centre alone gives false. A hidden marker takes the
// setCenterPoint() path even with an unchanged centre, since that path shows it again.
bool clsVellTargetGradingPoint::setGradeAndCenter(clsVellBarData::GRADESELECTION_t grade, QPointF centre)
{
    const bool changed = grade != m_grade;
    m_grade = grade;
    // QPointF compares fuzzily.
    if (centre != m_center || isHidden())
        setCenterPoint(centre);
    else
        update();
    return changed;
}

void clsVellTargetGradingPoint::setCenterPoint(QPointF centre)
{
    if (centre == m_center && !isHidden())
        return;
    m_center = centre;
    applyRenderValues(true);
}

bool clsVellTargetGradingPoint::setGradeSelection(clsVellBarData::GRADESELECTION_t grade)
{
    // Repeating a grade does nothing, except that ungraded still repaints; the result is false in
    // both cases.
    if (grade == m_grade && grade != clsVellBarData::SELECTION_UNGRADED)
        return false;
    const bool changed = grade != m_grade;
    m_grade = grade;
    update();
    return changed;
}

void clsVellTargetGradingPoint::setRenderValues(QPoint origin, double scaleX, double scaleY)
{
    m_renderOrigin = origin;
    m_renderScale[0] = scaleX;
    m_renderScale[1] = scaleY;
    m_renderValuesGiven = true;
    applyRenderValues(true);
}

// With centre x 0.5, scale 400 and origin x 10, the left edge is 200 - 12 + 10 = 198, so the 24
// pixel image is centred on 210, the value getRenderCenterPoint() gives.
void clsVellTargetGradingPoint::applyRenderValues(bool force)
{
    if (!m_renderValuesGiven)
        return;
    // An unforced call takes a centre of (0, 0) as not set; both callers here pass true, so a
    // click exactly in the corner is placed too.
    if (!force && m_center.x() == 0.0 && m_center.y() == 0.0)
        return;
    // std::lround rounds half away from zero.
    const int x =
        static_cast<int>(std::lround(m_center.x() * m_renderScale[0] - SIZE_RESPONSE_WIDTH / 2.0)) + m_renderOrigin.x();
    const int y = static_cast<int>(std::lround(m_center.y() * m_renderScale[1] - SIZE_RESPONSE_HEIGHT / 2.0))
                  + m_renderOrigin.y();
    move(x, y);
    show();
    update();
}

QPointF clsVellTargetGradingPoint::getRenderCenterPoint() const
{
    return QPointF(m_renderOrigin) + QPointF(m_center.x() * m_renderScale[0], m_center.y() * m_renderScale[1]);
}

void clsVellTargetGradingPoint::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // Keeps the grade within the three entries of m_renderers.
    if (m_grade < clsVellBarData::SELECTION_UNGRADED || m_grade > clsVellBarData::SELECTION_INCORRECT)
        return;
    QSvgRenderer *renderer = m_renderers[m_grade];
    if (!renderer)
        return;
    // The painter lives on this stack frame, so render() has to finish before the function
    // returns; the direct connection ensures that.
    QPainter painter(this);
    // Called through the meta-object so this layer needs no link to the SVG
    // module; the renderer's render() overloads are slots.
    QMetaObject::invokeMethod(static_cast<QObject *>(renderer), "render", Qt::DirectConnection,
                              Q_ARG(QPainter *, &painter), Q_ARG(QRectF, QRectF(rect())));
}
