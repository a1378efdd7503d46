/*
 * Draws a question's image letterboxed, with the student clicks and read-only copies of the
 * correct areas on it, and turns a mouse release into a signal while hover is enabled.
 * setQuestionData stores the record and copies its areas; the copies get their place later, in
 * paintEvent, because the scale is known only once letterbox has fitted the image into the widget.
 * The length of the image's long side is the one scale for areas and clicks alike. Theme colours
 * are looked up at each paint, while the click renderers are made once in the constructor.
 */
#include "ui/customcontrols/clsVellTargetViewer.h"

#include "data/clsQuestionResults.h"
#include "data/clsVellTargetGradingArea.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "util/AnswerBody.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

const QBrush clsVellTargetViewer::BRUSH_EMPTY_FILL = QBrush(QColor(235, 236, 237), Qt::SolidPattern);

namespace {

// Theme image of each click kind, in RENDERER_t order.
const char *const kTargetViewerImageKeys[clsVellTargetViewer::RENDERER_COUNT] = {
    "images/target-response-anonymous",
    "images/target-response-ungraded",
    "images/target-response-correct",
    "images/target-response-incorrect",
};

// The current theme of the active toolbar; null while there is none.
clsVellTheme *targetViewerTheme()
{
    // Looked up afresh at each call and not stored, so a paint after a theme change uses the new
    // colours.
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    clsVellThemeManager *manager = toolbar ? toolbar->getThemeManager() : nullptr;
    return manager ? manager->getCurrent() : nullptr;
}

// Without a theme the colour is transparent, so the border and the hover tint leave no visible
// mark.
QColor targetViewerColor(const char *key)
{
    clsVellTheme *theme = targetViewerTheme();
    return theme ? theme->getColor(QLatin1String(key)) : QColor(Qt::transparent);
}

} // namespace

clsVellTargetViewer::clsVellTargetViewer(QWidget *parent)
    : QWidget(parent)
{
    // The explicit hide keeps the viewer out of sight when its parent is shown, until the viewer
    // itself is shown.
    hide();
    for (int i = 0; i < RENDERER_COUNT; ++i)
        m_renderers[i] = createThemeRenderer(QLatin1String(kTargetViewerImageKeys[i]));
    // Hover events reach event() only with this attribute. It also makes Qt repaint the widget
    // when the pointer enters or leaves, which is why event() calls no update() for the tint.
    setAttribute(Qt::WA_Hover, true);
}

clsVellTargetViewer::~clsVellTargetViewer()
{
    for (QSvgRenderer *&renderer : m_renderers) {
        if (renderer)
            renderer->deleteLater();
        renderer = nullptr;
    }
    // Deleting a child takes it out of its parent's child list, so the QWidget destructor does not
    // delete the copies a second time.
    qDeleteAll(m_targetAreas);
    m_targetAreas.clear();
}

// The result has no parent, so the caller must free it; the destructor does so for those in
// m_renderers.
QSvgRenderer *clsVellTargetViewer::createThemeRenderer(const QString &key)
{
    clsVellTheme *theme = targetViewerTheme();
    if (!theme) {
        qCWarning(qxCategory) << "createThemeRenderer"
                              << "no theme for" << key;
        return new QSvgRenderer();
    }
    return new QSvgRenderer(theme->getResource(key));
}

double clsVellTargetViewer::whRatio(const QSize &size)
{
    // Guards the division below. letterbox calls this before it checks its sizes, so a widget too
    // low for its margins or an unset image size of -1 x -1 does arrive here.
    if (size.height() <= 0) {
        qCCritical(qxCategory) << "whRatio"
                               << "invalid height" << size;
        return size.width();
    }
    return static_cast<double>(size.width()) / size.height();
}

QRect clsVellTargetViewer::apiRectToWidget(const QRectF &apiRect, QPoint origin, double scaleX, double scaleY)
{
    // std::lround rounds half away from zero.
    const int x1 = origin.x() + static_cast<int>(std::lround(apiRect.x() * scaleX));
    const int y1 = origin.y() + static_cast<int>(std::lround(apiRect.y() * scaleY));
    // The edges are scaled and rounded, not the width, and the far edge is inclusive, hence the -
    // 1. With origin 0 and scale 101, x 0.25 and width 0.5 give pixels 25 to 75, and a neighbour
    // starting at 0.75 begins at 76: no gap and no overlap.
    const int x2 = origin.x() + static_cast<int>(std::lround((apiRect.x() + apiRect.width()) * scaleX)) - 1;
    const int y2 = origin.y() + static_cast<int>(std::lround((apiRect.y() + apiRect.height()) * scaleY)) - 1;
    return QRect(QPoint(x1, y1), QPoint(x2, y2));
}

void clsVellTargetViewer::setQuestionData(clsQuestionResults *question)
{
    // The old copies go first, also for a null question, and the record is set before
    // copyTargetAreas reads it. A null question leaves m_imageSize as it was, but paintEvent then
    // returns before using it.
    resetTargetAreas();
    m_questionData = question;
    if (question) {
        m_imageSize = question->getFullImageSize();
        copyTargetAreas();
    }
    if (isVisible())
        update();
}

// Frees the copies at once, so a pointer obtained from getTargetArea is invalid afterwards.
void clsVellTargetViewer::resetTargetAreas()
{
    for (clsVellTargetGradingArea *area : std::as_const(m_targetAreas)) {
        area->hide();
        delete area;
    }
    m_targetAreas.clear();
}

int clsVellTargetViewer::copyTargetAreas()
{
    // Without a record the present copies stay. Otherwise they are replaced, so a repeated call
    // adds no duplicates.
    if (!m_questionData)
        return 0;
    resetTargetAreas();
    const int count = m_questionData->getTargetAreaCount();
    for (int i = 0; i < count; ++i) {
        const clsVellTargetGradingArea *stored = m_questionData->getTargetArea(i);
        if (!stored) {
            qCCritical(qxCategory) << "copyTargetAreas"
                                   << "failed to get target area" << i;
            continue;
        }
        auto *copy = new clsVellTargetGradingArea(*stored);
        // setParent hides a widget, so the show() below is needed for the copy to appear.
        copy->setParent(this);
        // The index is the position in m_targetAreas, not i: if stored area 1 of 0 to 2 is
        // missing, areas 0 and 2 become 0 and 1.
        copy->m_index = m_targetAreas.size();
        copy->m_isReadOnly = true;
        copy->m_dragMode = clsVellTargetGradingArea::DRAG_NONE;
        copy->show();
        m_targetAreas.append(copy);
        qCDebug(qxCategory) << "copyTargetAreas"
                            << "added" << copy->m_apiRect;
    }
    const int added = m_targetAreas.size();
    if (added > 0) {
        qCDebug(qxCategory) << "copyTargetAreas"
                            << "added" << added << "visible:" << isVisible() << "size" << size();
        // The copies are placed by the next paint.
        update();
    }
    return added;
}

void clsVellTargetViewer::enableHover(bool enable)
{
    if (enable == m_hoverEnabled)
        return;
    // m_hovered is tracked even while hover is off, so enabling hover under the pointer shows the
    // tint with the next paint.
    m_hoverEnabled = enable;
    update();
}

void clsVellTargetViewer::repositionFromAPIRects(QRect imageRect, double scaleX, double scaleY, double)
{
    for (clsVellTargetGradingArea *area : std::as_const(m_targetAreas)) {
        const QRectF &api = area->m_apiRect;
        // An area without extent has no rectangle to map and keeps its present geometry.
        if (api.width() > 0 && api.height() > 0)
            area->setGeometry(apiRectToWidget(api, imageRect.topLeft(), scaleX, scaleY));
    }
}

// The side that runs out of room first sets the scale. Room of 400 x 300 has a ratio of 1.33 and
// an 800 x 400 image one of 2, so the width decides and s is 0.5; the scaled height of 200 leaves
// 100, half of it above the image. When the result is false, both outputs are untouched.
bool clsVellTargetViewer::letterbox(QRect &imageRect, double &longSideLength)
{
    const QSize available(width() - 2 * MARGIN_OUTSIDE_IMAGE, height() - 2 * MARGIN_OUTSIDE_IMAGE);
    const double r = whRatio(available);
    const double q = whRatio(m_imageSize);
    // Without a usable image or room there is nothing to scale into.
    if (m_imageSize.width() <= 0 || m_imageSize.height() <= 0 || available.isEmpty())
        return false;

    const int margin = MARGIN_OUTSIDE_IMAGE;
    double s = 0;
    if (r > q) {
        s = static_cast<double>(available.height()) / m_imageSize.height();
        const int sw = static_cast<int>(s * m_imageSize.width());
        const int offset = (available.width() - sw) / 2;
        imageRect = QRect(QPoint(margin + offset, margin), QPoint(offset + sw - 3, available.height() - 3));
    } else {
        s = static_cast<double>(available.width()) / m_imageSize.width();
        const int sh = static_cast<int>(s * m_imageSize.height());
        const int offset = (available.height() - sh) / 2;
        imageRect = QRect(QPoint(margin, margin + offset), QPoint(available.width() - 3, offset + sh - 3));
    }
    // API coordinates count in long sides on both axes. With a length of 400, the y of an 800 x
    // 400 image runs from 0 to 0.5, which is 200 pixels.
    longSideLength = s * std::max(m_imageSize.width(), m_imageSize.height());
    return true;
}

void clsVellTargetViewer::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (!m_questionData)
        return;
    // The record may have had no image size when it was set, so each paint asks again until a
    // usable one comes.
    if (m_imageSize.width() <= 0 || m_imageSize.height() <= 0) {
        qCDebug(qxCategory) << "image size is empty. Using image size from m_questionData";
        m_imageSize = m_questionData->getFullImageSize();
        qCDebug(qxCategory) << "m_questionData image size is " << m_imageSize;
    }

    QPainter painter(this);
    painter.fillRect(QRect(QPoint(MARGIN_OUTSIDE_IMAGE, MARGIN_OUTSIDE_IMAGE),
                           QPoint(width() - 1 - MARGIN_OUTSIDE_IMAGE, height() - 1 - MARGIN_OUTSIDE_IMAGE)),
                     BRUSH_EMPTY_FILL);

    QRect imageRect;
    double longSide = 0;
    const bool placed = letterbox(imageRect, longSide);
    if (placed) {
        const QImage &image = m_shownImage.image(m_questionData->m_image);
        if (!image.isNull())
            painter.drawImage(QRectF(imageRect), image, QRectF(image.rect()));
        // Placing the areas on every paint lets them follow a resize without a resize handler.
        repositionFromAPIRects(imageRect, longSide, longSide, longSide);
    }

    // The tint lies over the picture.
    painter.setPen(QPen(targetViewerColor("target/border")));
    if (m_hoverEnabled && m_hovered)
        painter.setBrush(QBrush(targetViewerColor("target/hover"), Qt::SolidPattern));
    else
        painter.setBrush(Qt::NoBrush);
    // A 1-px outline of a w x h rectangle covers w + 1 pixels: it runs along
    // the widget's first and last pixels.
    painter.drawRect(QRect(0, 0, width() - 1, height() - 1));

    // The clicks come last so that neither the picture nor the tint covers them.
    if (placed)
        drawClicks(painter, imageRect.topLeft(), longSide);
}

void clsVellTargetViewer::drawClicks(QPainter &painter, QPoint origin, double longSideLength)
{
    const AnswerBody *body = m_questionData->getAnswerBodyPtr();
    if (!body || !m_questionData->hasAnswers())
        return;
    const bool anonymous = m_questionData->m_isAnonymous;
    for (const TargetGradedAnswerData &answer : body->targetGradedAnswers) {
        for (const TargetAnswerLocation &location : answer.answerLocations) {
            // The order of the tests matters: an anonymous question shows no grade even if its
            // answers are graded, and answerCorrect counts only once the answer is graded.
            // Incorrect is what remains.
            RENDERER_t kind = RENDERER_INCORRECT;
            if (anonymous)
                kind = RENDERER_ANONYMOUS;
            else if (!answer.answerGraded)
                kind = RENDERER_UNGRADED;
            else if (location.answerCorrect)
                kind = RENDERER_CORRECT;
            QSvgRenderer *renderer = m_renderers[kind];
            if (!renderer)
                continue;
            // The square is centred on the click: origin (2, 52), long side 400 and location (0.5,
            // 0.25) give the centre (202, 152) and a square from (190, 140) to (214, 164).
            const double cx = origin.x() + location.x * longSideLength;
            const double cy = origin.y() + location.y * longSideLength;
            renderer->render(&painter, QRectF(cx - SIZE_RESPONSE_WIDTH / 2.0, cy - SIZE_RESPONSE_HEIGHT / 2.0,
                                              SIZE_RESPONSE_WIDTH, SIZE_RESPONSE_HEIGHT));
        }
    }
}

bool clsVellTargetViewer::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
        if (m_hoverEnabled) {
            qCDebug(qxCategory) << "event"
                                << "target click";
            emit on_clicked();
        }
        // Consumed whether or not it started grading.
        event->accept();
        // Returning here keeps the release from QWidget::event and so from the parent widget.
        return true;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
        m_hovered = true;
        break;
    case QEvent::HoverLeave:
        m_hovered = false;
        break;
    case QEvent::Hide:
        // The image is needed only while the viewer is on screen; the next paint asks the cache
        // for it again.
        m_shownImage.clear();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
