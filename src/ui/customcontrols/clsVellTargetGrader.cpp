/*
 * Shows a question's image scaled to fit, with target areas and answer points on top, and grades
 * each point by whether its centre lies in an area. layoutImage() sets the image rectangle and
 * scales that convert between widget pixels and API units, in which areas and points are stored.
 * Drawing or changing an area updates its API rectangle first and regrades the points after it.
 * setQuestionData() must bind a question before areas can be saved to it or restored from it.
 */
#include "ui/customcontrols/clsVellTargetGrader.h"

#include "data/clsQuestionResults.h"
#include "data/clsVellBarData.h"
#include "data/clsVellTargetGradingPoint.h"
#include "ui/customcontrols/clsVellTargetViewer.h"
#include "util/AnswerBody.h"
#include "util/qxlog.h"

#include <QHideEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QResizeEvent>
#include <QSvgRenderer>

#include <algorithm>
#include <cstdlib>

namespace {

// The position in this table is the grade that getPointRenderer() looks up, so the order must
// follow the grade values.
const char *const kTargetGraderImageKeys[clsVellTargetGrader::RENDERER_COUNT] = {
    "images/target-response-ungraded",
    "images/target-response-correct",
    "images/target-response-incorrect",
};

// A drag must leave the anchor by this much along both axes before the new
// area follows it.
constexpr int kTargetGraderDragThreshold = 8;

} // namespace

clsVellTargetGrader::clsVellTargetGrader(QWidget *parent)
    : IVellTargetGrader(parent)
{
    // Moves also arrive with no button down; applyDragResize() ignores them while m_drawIndex is
    // -1.
    setMouseTracking(true);
    for (int i = 0; i < RENDERER_COUNT; ++i)
        m_renderers[i] = clsVellTargetViewer::createThemeRenderer(QLatin1String(kTargetGraderImageKeys[i]));
}

// Children deleted here leave the parent's child list, so the QWidget destructor does not delete
// them again.
clsVellTargetGrader::~clsVellTargetGrader()
{
    qDeleteAll(m_targetAreas);
    m_targetAreas.clear();
    // The points borrow the renderers: they go first.
    qDeleteAll(m_points);
    m_points.clear();
    for (QSvgRenderer *&renderer : m_renderers) {
        delete renderer;
        renderer = nullptr;
    }
}

// The renderer stays owned by the grader. A grade outside the table gives nullptr.
QSvgRenderer *clsVellTargetGrader::getPointRenderer(int grade) const
{
    return grade >= 0 && grade < RENDERER_COUNT ? m_renderers[grade] : nullptr;
}

clsQuestionResults *clsVellTargetGrader::getQuestionData() const
{
    return m_questionData.data();
}

void clsVellTargetGrader::setQuestionResultsToNull(clsQuestionResults *question)
{
    // Word about some other question must not unbind the one shown now.
    if (question == m_questionData)
        m_questionData = nullptr;
}

// ---- Layout -------------------------------------------------------------

void clsVellTargetGrader::layoutImage(QSize size)
{
    const double r = clsVellTargetViewer::whRatio(size);
    const double q = clsVellTargetViewer::whRatio(m_imageSize);
    if (m_imageSize.width() <= 0 || m_imageSize.height() <= 0 || size.isEmpty()) {
        // Nothing to scale: no image rectangle, so nothing is drawn on it.
        m_imageRect = QRect();
        return;
    }

    double s = 0;
    // A widget wider in shape than the image is filled by height and centred sideways; otherwise
    // it is filled by width and centred vertically. An 800 by 400 image in a 400 by 400 widget
    // gets s = 0.5, sh = 200 and offset = 100, so it covers y 100 to 299.
    if (r > q) {
        s = static_cast<double>(size.height()) / m_imageSize.height();
        const int sw = static_cast<int>(s * m_imageSize.width());
        const int offset = (size.width() - sw) / 2;
        m_imageRect = QRect(QPoint(offset, 0), QPoint(offset + sw - 1, size.height() - 1));
    } else {
        s = static_cast<double>(size.width()) / m_imageSize.width();
        const int sh = static_cast<int>(s * m_imageSize.height());
        const int offset = (size.height() - sh) / 2;
        m_imageRect = QRect(QPoint(0, offset), QPoint(size.width() - 1, offset + sh - 1));
    }
    m_fitScale = s;
    // One API unit is the displayed length of the image's longer side, on both axes. In the 800 by
    // 400 example both scales are 400, so API (0.5, 0.25) is pixel (200, 200), the centre of the
    // image.
    m_scaleX = m_scaleY = s * std::max(m_imageSize.width(), m_imageSize.height());

    // Areas and points hold API coordinates, so both have to be placed again whenever the
    // rectangle or the scales change.
    repositionFromAPIRects();
    distributeRenderValues();
}

void clsVellTargetGrader::resizeEvent(QResizeEvent *event)
{
    layoutImage(event->size());
    QWidget::resizeEvent(event);
}

void clsVellTargetGrader::hideEvent(QHideEvent *event)
{
    // The image is not kept while the widget is hidden; paintEvent() asks m_shownImage for it
    // again.
    m_shownImage.clear();
    QWidget::hideEvent(event);
}

void clsVellTargetGrader::repositionFromAPIRects()
{
    for (clsVellTargetGradingArea *area : std::as_const(m_targetAreas)) {
        // An area whose API rectangle is still empty has no stored place to return to and keeps
        // its widget geometry.
        const QRectF &api = area->m_apiRect;
        if (api.width() > 0 && api.height() > 0)
            area->setGeometry(clsVellTargetViewer::apiRectToWidget(api, m_imageRect.topLeft(), m_scaleX, m_scaleY));
    }
}

void clsVellTargetGrader::distributeRenderValues()
{
    // Points made before the first layout get their values later, when layoutImage() calls this
    // again.
    if (!m_imageRect.isValid())
        return;
    for (clsVellTargetGradingPoint *point : std::as_const(m_points))
        point->setRenderValues(m_imageRect.topLeft(), m_scaleX, m_scaleY);
}

void clsVellTargetGrader::setAPIRect(int index)
{
    if (index < 0 || index >= m_targetAreas.size()) {
        qCCritical(qxCategory) << "setAPIRect"
                               << "invalid index" << index;
        return;
    }
    clsVellTargetGradingArea *area = m_targetAreas.at(index);
    // Converting only pending areas keeps a restored rectangle exactly as stored, instead of
    // replacing it with one rounded to whole pixels.
    if (!area->m_apiRectPending) {
        qCDebug(qxCategory) << "setAPIRect"
                            << "Grading area not changed. Ignoring.";
        return;
    }
    const QRect g = area->geometry();
    const QPoint origin = m_imageRect.topLeft();
    // Reverses the layout: subtract the image origin, then divide by the scales, which must not be
    // zero. With origin (0, 100) and scales of 400, a 100 by 100 area at (200, 200) becomes (0.5,
    // 0.25) with size 0.25 by 0.25.
    area->setAPIRect(QRectF((g.left() - origin.x()) / m_scaleX, (g.top() - origin.y()) / m_scaleY, g.width() / m_scaleX,
                            g.height() / m_scaleY));
}

void clsVellTargetGrader::setAPIRects()
{
    // Zero scales mean no layout has taken place yet, and the division in setAPIRect() would have
    // no meaning.
    if (m_fitScale == 0 || m_scaleX == 0 || m_scaleY == 0) {
        qCCritical(qxCategory) << "setAPIRects"
                               << "missing:" << m_fitScale << m_scaleX << m_scaleY;
        return;
    }
    for (int i = 0; i < m_targetAreas.size(); ++i)
        setAPIRect(i);
}

// ---- Binding and grading ------------------------------------------------

void clsVellTargetGrader::setQuestionData(clsQuestionResults *question)
{
    // Read even when the same question is bound again, so a changed image size reaches
    // layoutImage() below. In that case the points are kept.
    if (question)
        m_imageSize = question->getFullImageSize();
    if (question != m_questionData) {
        m_questionData = question;
        // makePoints() only appends, so the old points must go first. With a null question it adds
        // none.
        removePoints();
        makePoints();
    }
    // Another image may have another shape: the layout follows it at once
    // rather than at the next resize.
    if (question)
        layoutImage(size());
    update();
}

void clsVellTargetGrader::makePoints()
{
    if (!m_questionData)
        return;
    const AnswerBody *body = m_questionData->getAnswerBodyPtr();
    // Anonymous questions get no points, even when they have answers.
    if (!body || !m_questionData->hasAnswers() || m_questionData->m_isAnonymous)
        return;
    for (const TargetGradedAnswerData &answer : body->targetGradedAnswers) {
        // An answer with several locations gets one point for each, and each is graded on its own.
        for (const TargetAnswerLocation &location : answer.answerLocations) {
            const QPointF centre(location.x, location.y);
            clsVellTargetGradingArea *containing = nullptr;
            for (clsVellTargetGradingArea *area : std::as_const(m_targetAreas)) {
                if (area->apiContains(centre)) {
                    containing = area;
                    break;
                }
            }
            clsVellBarData::GRADESELECTION_t grade = clsVellBarData::SELECTION_UNGRADED;
            // Without areas there is nothing to judge by and the points stay ungraded. With one
            // area at (0.5, 0.25) of size 0.25 by 0.25, a centre at (0.6, 0.3) is correct and one
            // at (0.1, 0.1) is incorrect.
            if (!m_targetAreas.isEmpty())
                grade = containing ? clsVellBarData::SELECTION_CORRECT : clsVellBarData::SELECTION_INCORRECT;
            auto *point = new clsVellTargetGradingPoint(this);
            point->setGradingArea(containing);
            point->setGradeAndCenter(grade, centre);
            if (m_imageRect.isValid())
                point->setRenderValues(m_imageRect.topLeft(), m_scaleX, m_scaleY);
            m_points.append(point);
        }
    }
}

void clsVellTargetGrader::removePoints()
{
    qDeleteAll(m_points);
    m_points.clear();
}

// Grades again by the rule makePoints() uses, on API coordinates, so areas must have current API
// rectangles before this is called.
void clsVellTargetGrader::applyGrading()
{
    bool changed = false;
    for (clsVellTargetGradingPoint *point : std::as_const(m_points)) {
        clsVellBarData::GRADESELECTION_t grade = clsVellBarData::SELECTION_UNGRADED;
        if (!m_targetAreas.isEmpty()) {
            const bool inside = std::any_of(
                m_targetAreas.cbegin(), m_targetAreas.cend(),
                [point](const clsVellTargetGradingArea *area) { return area->apiContains(point->m_center); });
            grade = inside ? clsVellBarData::SELECTION_CORRECT : clsVellBarData::SELECTION_INCORRECT;
        }
        // The call stands first on purpose: with changed in front, || would skip the remaining
        // points after the first change.
        changed = point->setGradeSelection(grade) || changed;
    }
    if (changed)
        update();
}

// ---- Areas --------------------------------------------------------------

void clsVellTargetGrader::connectArea(clsVellTargetGradingArea *area)
{
    // These signals carry the area's index, which the handlers use in m_targetAreas, so m_index
    // must equal the position in that list.
    connect(area, &clsVellTargetGradingArea::on_positionOrSizeChanged, this,
            &clsVellTargetGrader::handleTargetAreaChange);
    connect(area, &clsVellTargetGradingArea::on_clicked, this, &clsVellTargetGrader::handleClick);
    connect(area, &clsVellTargetGradingArea::on_positionSizeFlux, this, &clsVellTargetGrader::handleTargetAreaFlux);
}

// Neither clears the selection nor regrades; callers do that afterwards.
void clsVellTargetGrader::removeTargetArea(int index)
{
    qCDebug(qxCategory) << "removeTargetArea" << index;
    if (index < 0 || index >= m_targetAreas.size()) {
        qCCritical(qxCategory) << "removeTargetArea" << index << "out of range" << m_targetAreas.size();
        return;
    }
    clsVellTargetGradingArea *area = m_targetAreas.takeAt(index);
    // Points keep the area they were made in; it must not dangle.
    for (clsVellTargetGradingPoint *point : std::as_const(m_points)) {
        if (point->m_gradingArea == area)
            point->setGradingArea(nullptr);
    }
    area->hide();
    delete area;
    // Later areas move down one place and their indexes must follow: after removing 0 of three,
    // the old 1 and 2 become 0 and 1.
    for (int i = index; i < m_targetAreas.size(); ++i)
        m_targetAreas.at(i)->m_index = i;
    if (m_drawIndex >= m_targetAreas.size())
        m_drawIndex = -1;
}

void clsVellTargetGrader::removeAllAreas()
{
    // Going from the end means no remaining area has to be renumbered.
    for (int i = m_targetAreas.size() - 1; i >= 0; --i)
        removeTargetArea(i);
}

void clsVellTargetGrader::clearSelection()
{
    // A new area may take the old index: it must be selected anew.
    if (m_selectedIndex == -1)
        return;
    m_selectedIndex = -1;
    emit on_selectedAreaChanged(-1);
}

void clsVellTargetGrader::resetAll()
{
    removeAllAreas();
    m_drawIndex = -1;
    // Points keep their old grades until the next paint that draws the image, where paintEvent()
    // regrades them.
    m_regradePending = true;
    clearSelection();
}

int clsVellTargetGrader::saveToQuestionData()
{
    if (!m_questionData) {
        qCCritical(qxCategory) << "saveToQuestionData"
                               << "no question";
        return 0;
    }
    // Geometry changes still pending must become API rectangles before the areas are handed to the
    // question.
    setAPIRects();
    const int count = m_targetAreas.size();
    m_questionData->resetTargetGradeInfo(count > 0);
    for (clsVellTargetGradingArea *area : std::as_const(m_targetAreas))
        m_questionData->updateTargetGradeInfo(area, false);
    // With no areas, the question still gets one call, with a null area.
    if (count == 0)
        m_questionData->updateTargetGradeInfo(nullptr, true);
    return count;
}

// Replaces the current areas with at most one, the question's area at index 0, and returns 1 or 0.
// The points are regraded at a later paint.
int clsVellTargetGrader::restoreFromQuestionData()
{
    if (!m_questionData) {
        qCCritical(qxCategory) << "restoreFromQuestionData"
                               << "no question";
        return 0;
    }
    setEnabled(false);
    removeAllAreas();
    m_drawIndex = -1;
    m_regradePending = true;
    clearSelection();

    int restored = 0;
    if (m_questionData->getTargetAreaCount() > 0) {
        const clsVellTargetGradingArea *stored = m_questionData->getTargetArea(0);
        if (!stored) {
            qCCritical(qxCategory) << "failed to get target area" << 0;
        } else {
            // Works on a copy, so later edits reach the question only through
            // saveToQuestionData().
            auto *area = new clsVellTargetGradingArea(*stored);
            area->setParent(this);
            area->m_index = 0;
            area->m_dragMode = clsVellTargetGradingArea::DRAG_NONE;
            // The editor's area is always editable, whatever the stored copy says.
            area->m_isReadOnly = false;
            // The copied API rectangle is already right; left pending, it would be recomputed from
            // the widget geometry.
            area->m_apiRectPending = false;
            connectArea(area);
            m_targetAreas.append(area);
            // setParent() hides a widget, so the area has to be shown explicitly.
            area->show();
            qCDebug(qxCategory) << "restoreFromQuestionData" << area->m_apiRect;
            qCDebug(qxCategory) << "restore count" << 1 << "visible:" << isVisible() << "size" << size();
            // While the grader is hidden, placing the area is left to layoutImage().
            if (isVisible())
                repositionFromAPIRects();
            restored = 1;
        }
    }

    m_drawIndex = -1;
    setEnabled(true);
    return restored;
}

// ---- Area signals -------------------------------------------------------

void clsVellTargetGrader::handleTargetAreaFlux(int gradingAreaIndex)
{
    if (gradingAreaIndex < 0 || gradingAreaIndex >= m_targetAreas.size()) {
        qCWarning(qxCategory) << "handleTargetAreaFlux" << gradingAreaIndex << "out of range";
        return;
    }
    // Runs while an area is still being moved or resized, so the points change grade along with
    // it.
    setAPIRect(gradingAreaIndex);
    applyGrading();
}

void clsVellTargetGrader::handleTargetAreaChange(int gradingAreaIndex)
{
    qCDebug(qxCategory) << "handleTargetAreaChange" << gradingAreaIndex;
    // Before the first layout the scales are zero and no conversion is possible.
    if (m_fitScale > 0 && m_scaleX > 0 && m_scaleY > 0)
        setAPIRect(gradingAreaIndex);
    applyGrading();
}

void clsVellTargetGrader::handleClick(int gradingAreaIndex)
{
    qCDebug(qxCategory) << "handleClick" << gradingAreaIndex;
    // A repeated click on the selected area emits nothing.
    if (gradingAreaIndex == m_selectedIndex)
        return;
    m_selectedIndex = gradingAreaIndex;
    emit on_selectedAreaChanged(gradingAreaIndex);
}

void clsVellTargetGrader::handleDeleteSelected()
{
    if (m_selectedIndex == -1) {
        qCCritical(qxCategory) << "handleDeleteSelected"
                               << "invalid selection";
        return;
    }
    qCDebug(qxCategory) << "handleDeleteSelected"
                        << "deleting" << m_selectedIndex;
    removeTargetArea(m_selectedIndex);
    // Reset before the signal, because the index may now belong to another area or to none.
    m_selectedIndex = -1;
    emit on_selectedAreaChanged(-1);
    // Comes after the removal, so points that lay only in the deleted area lose their correct
    // grade; with no areas left, all become ungraded.
    applyGrading();
}

// ---- Drawing a new area -------------------------------------------------

void clsVellTargetGrader::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        qCWarning(qxCategory) << "mousePressEvent"
                              << "ignoring, not left";
        // The base handler ignores the event, so a press not used here can go on to the parent
        // widget.
        QWidget::mousePressEvent(event);
        return;
    }
    const QPoint p = event->position().toPoint();
    if (!m_imageRect.contains(p)) {
        qCWarning(qxCategory) << "mousePressEvent"
                              << "ignoring, not in imagerect";
        QWidget::mousePressEvent(event);
        return;
    }
    if (m_targetAreas.size() >= TARGET_GRADING_MAX_AREA_COUNT) {
        qCWarning(qxCategory) << "mousePressEvent"
                              << "ignoring, already reached max area count" << m_targetAreas.size();
        QWidget::mousePressEvent(event);
        return;
    }
    // The size before the append is the index the new area will have.
    m_drawIndex = m_targetAreas.size();
    m_newAreaSize =
        QSize(clsVellTargetGradingArea::SIZE_MIN_TOTAL_WIDTH, clsVellTargetGradingArea::SIZE_MIN_TOTAL_HEIGHT);
    // The area exists from the press on, at minimum size with its top left corner at the pointer;
    // a click without a drag leaves it like that.
    auto *area = new clsVellTargetGradingArea(this, QRect(p, m_newAreaSize));
    m_targetAreas.append(area);
    m_drawAnchor = p;
    area->m_index = m_drawIndex;
    connectArea(area);
    // Qt keeps sending moves to the widget that was pressed, so the drag stays with the grader
    // although the new area now lies under the pointer.
    area->show();
    event->accept();
}

void clsVellTargetGrader::applyDragResize(QPoint p)
{
    if (m_drawIndex < 0 || m_drawIndex >= m_targetAreas.size())
        return;
    // Outside the image the area keeps the last geometry it had.
    if (!m_imageRect.contains(p)) {
        qCWarning(qxCategory) << "applyDragResize"
                              << "ignoring" << p << "outside" << m_imageRect;
        return;
    }
    const QPoint d = p - m_drawAnchor;
    // A move of (30, 5) changes nothing, since one axis is still under 8. Coming back this close
    // to the anchor also leaves the last geometry.
    if (std::abs(d.x()) < kTargetGraderDragThreshold || std::abs(d.y()) < kTargetGraderDragThreshold)
        return;

    // The area spans from the anchor's square to the pointer, on whichever
    // side of the anchor the pointer is now.
    const int lastW = m_newAreaSize.width() - 1;
    const int lastH = m_newAreaSize.height() - 1;
    QRect g;
    // The minimum size is added to the distance dragged. With a 20 by 20 minimum, anchor (100,
    // 100) and pointer (130, 90), the area spans x 100 to 149 and y 90 to 119, which is 50 by 30.
    if (d.x() > 0) {
        g.setLeft(m_drawAnchor.x());
        g.setRight(m_drawAnchor.x() + lastW + d.x());
    } else {
        g.setLeft(p.x());
        g.setRight(m_drawAnchor.x() + lastW);
    }
    if (d.y() > 0) {
        g.setTop(m_drawAnchor.y());
        g.setBottom(m_drawAnchor.y() + lastH + d.y());
    } else {
        g.setTop(p.y());
        g.setBottom(m_drawAnchor.y() + lastH);
    }
    clsVellTargetGradingArea *area = m_targetAreas.at(m_drawIndex);
    area->setGeometry(g);
    // setAPIRect() skips areas that are not pending, and applyGrading() needs the new rectangle,
    // hence this order.
    area->m_apiRectPending = true;
    setAPIRect(m_drawIndex);
    applyGrading();
}

void clsVellTargetGrader::mouseMoveEvent(QMouseEvent *event)
{
    applyDragResize(event->position().toPoint());
    QWidget::mouseMoveEvent(event);
}

void clsVellTargetGrader::mouseReleaseEvent(QMouseEvent *event)
{
    // Takes in the final pointer position before the area is converted and selected.
    applyDragResize(event->position().toPoint());
    setAPIRects();
    // Must read m_drawIndex before it is reset. If no area was being drawn the index is -1, and
    // the release clears the selection.
    handleClick(m_drawIndex);
    m_drawIndex = -1;
    event->accept();
}

// ---- Painting -----------------------------------------------------------

void clsVellTargetGrader::paintEvent(QPaintEvent *event)
{
    qCDebug(qxCategory) << "paintEvent";
    if (!isVisible()) {
        qCWarning(qxCategory) << "paintEvent"
                              << "paint while invisible?";
        return;
    }
    if (m_questionData) {
        const int number = m_questionData->m_questionIndex;
        const EncodedPixmap &full = m_questionData->m_image;
        if (full.isNull()) {
            qCDebug(qxCategory) << "fullImage is Null(), questionNumber=" << number;
        } else {
            const QImage &image = m_shownImage.image(full);
            if (image.isNull()) {
                qCDebug(qxCategory) << "fullImage.toImage() is Null(), questionNumber=" << number;
            } else if (image.format() == QImage::Format_Invalid) {
                qCDebug(qxCategory) << "fullImage.toImage().format()="
                                    << "QImage::Format_Invalid, questionNumber=" << number;
            } else {
                qCDebug(qxCategory) << "fullImage.toImage().format()=" << image.format();
                QPainter painter(this);
                painter.drawImage(QRect(m_imageRect.x(), m_imageRect.y(), m_imageRect.width(), m_imageRect.height()),
                                  image, image.rect());
                // Does the regrade that resetAll() and restoreFromQuestionData() put off.
                // applyGrading() may call update(), which only queues another paint; by then the
                // flag is false, so this does not repeat.
                if (m_regradePending) {
                    applyGrading();
                    m_regradePending = false;
                }
            }
        }
    }
    QWidget::paintEvent(event);
}
