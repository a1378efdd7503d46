/*
 * Draws one answer column with QPainter and turns mouse and key input into signals that carry the
 * bar itself. A resize runs calculateLayout, which stores the plot geometry that paintEvent later
 * reads. Hover events pass through event() into m_hovered, and the highlight shows only while
 * m_hoverVisible is set as well; that same flag gates mouse clicks and key presses. The answer
 * data is borrowed and read afresh on each paint, and a bar without data still shows its hover
 * highlight.
 */
#include "ui/customcontrols/clsVellBarChartVerticalBar.h"

#include "ui/customcontrols/clsVellBarChartBarSupport.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QSvgRenderer>

namespace {

using VBarHost = IVellBarChartHost;

// Anonymity is tested first, so an anonymous chart gets one colour whatever grade its data holds.
// Any selection other than correct or incorrect falls back to the ungraded colour.
QString verticalBarFillKey(int responseType, clsVellBarData::GRADESELECTION_t selection)
{
    if (responseType == VBarHost::RESPONSE_ANONYMOUS)
        return QStringLiteral("barchart/anon");
    switch (selection) {
    case clsVellBarData::SELECTION_CORRECT:
        return QStringLiteral("barchart/graded/correct");
    case clsVellBarData::SELECTION_INCORRECT:
        return QStringLiteral("barchart/graded/incorrect");
    default:
        return QStringLiteral("barchart/ungraded");
    }
}

// The face, made smaller as far as a readable size, in which the text fits the room.
QFont verticalBarFitted(QFont font, const QString &text, int room)
{
    constexpr int smallest = 6;
    // QFont reports a pixel size of -1 when its size was set in points, so this test finds the
    // unit in use. The percentage font, set to 11 pixels, shrinks in pixels, while the count font
    // shrinks in points.
    const bool pixels = font.pixelSize() > 0;
    int size = pixels ? font.pixelSize() : font.pointSize();
    // Stops at size 6 even if the text is still too wide, and leaves a font that is already that
    // small unchanged. A count at size 16 that first fits at 13 takes three steps.
    while (size > smallest && QFontMetrics(font).horizontalAdvance(text) > room) {
        --size;
        if (pixels)
            font.setPixelSize(size);
        else
            font.setPointSize(size);
    }
    return font;
}

} // namespace

clsVellBarChartVerticalBar::clsVellBarChartVerticalBar(QWidget *parent)
    : QWidget(parent)
    , m_hoverBrush(Qt::transparent, Qt::SolidPattern)
    , m_countFont(QStringLiteral("Open Sans"), 16, 600)
    , m_labelFont(QStringLiteral("Open Sans"), 17, 700)
    , m_countPen(Qt::black)
    , m_labelPen(Qt::black)
{
    m_percentFont = QFont(QStringLiteral("Open Sans"));
    m_percentFont.setWeight(QFont::Normal);
    m_percentFont.setItalic(true);
    m_percentFont.setPixelSize(11);

    m_hoverBrush.setColor(clsVellBarChartBarSupport::themeColor(QStringLiteral("barchart/hover/vertical")));
    setAttribute(Qt::WA_MouseTracking);
    // Without this attribute Qt sends no hover enter and leave events, which event() passes to the
    // hover helper.
    setAttribute(Qt::WA_Hover);
    m_checkRenderer =
        new QSvgRenderer(clsVellBarChartBarSupport::themeResource(QStringLiteral("images/correct-answer-check")));
    if (globalAccessibility) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_KeyboardFocusChange);
    }
    setAccessibleName(QStringLiteral("Answer Bar"));
    setAccessibleDescription(QStringLiteral("Individual answer bar - press Space to select"));
}

clsVellBarChartVerticalBar::~clsVellBarChartVerticalBar()
{
    // The renderer was created without a parent, so no other object deletes it.
    m_checkRenderer->deleteLater();
}

clsVellBarData::GRADESELECTION_t clsVellBarChartVerticalBar::getDataSelection() const
{
    return clsVellBarChartBarSupport::selectionOf(m_data);
}

void clsVellBarChartVerticalBar::handleHoverVisibility(bool hoverVisible)
{
    m_hoverVisible = hoverVisible;
    // The highlight needs both flags, so the flag changes the picture only while the bar is
    // hovered.
    if (m_hovered)
        update();
}

void clsVellBarChartVerticalBar::setHoverState(bool hovered)
{
    clsVellBarChartBarSupport::sendHoverEvent(this, hovered);
}

void clsVellBarChartVerticalBar::emitOnClick()
{
    // Unlike the mouse and key paths, this emits without looking at m_hoverVisible.
    emit on_click(this);
}

void clsVellBarChartVerticalBar::setupFocusPolicy()
{
    clsVellBarChartBarSupport::applyFocusPolicy(this);
}

void clsVellBarChartVerticalBar::calculateLayout(QSize size)
{
    m_plotTop = VBarHost::SIZE_BAR_LEGEND_HEIGHT + VBarHost::MARGIN_SUB_BAR_LEGEND;
    // All parts of fixed height are subtracted, so the column area alone follows the widget: 50
    // pixels more height make m_barMaxHeight 50 larger and move m_barBaseY and m_legendTop down by
    // 50.
    m_barMaxHeight = size.height()
                     - (VBarHost::MARGIN_SUB_BARS + VBarHost::SIZE_BAR_SUBLEGEND_HEIGHT + m_plotTop
                        + VBarHost::MARGIN_SUB_SUBLEGEND + VBarHost::SIZE_ANSWER_BADGE_HEIGHT);
    m_barBaseY = m_barMaxHeight + m_plotTop;
    m_legendTop = m_barBaseY + VBarHost::MARGIN_SUB_BARS;
    m_columnWidth = size.width() - VBarHost::MARGIN_INTER_BAR;
}

void clsVellBarChartVerticalBar::resizeEvent(QResizeEvent *e)
{
    calculateLayout(e->size());
    QWidget::resizeEvent(e);
}

bool clsVellBarChartVerticalBar::event(QEvent *e)
{
    if (clsVellBarChartBarSupport::handleHoverEvent(this, e, m_hovered, m_hoverVisible,
                                                    [this] { emit on_hovering(this); }))
        return true;
    // A release of any mouse button counts as a click. The event still goes on to QWidget
    // afterwards.
    if (e->type() == QEvent::MouseButtonRelease && m_hoverVisible)
        emit on_click(this);
    return QWidget::event(e);
}

void clsVellBarChartVerticalBar::keyPressEvent(QKeyEvent *e)
{
    qCDebug(qxCategory) << "clsVellBarChartVerticalBar::keyPressEvent key:" << e->key();
    switch (e->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_hoverVisible)
            emit on_click(this);
        // The key is accepted even when m_hoverVisible is off and no click is sent, so Space or
        // Enter on such a bar does not travel on to the parent widget.
        e->accept();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

void clsVellBarChartVerticalBar::focusInEvent(QFocusEvent *e)
{
    qCDebug(qxCategory).noquote() << "clsVellBarChartVerticalBar::focusInEvent. Reason: "
                                  << clsVellBarChartBarSupport::focusReasonName(e->reason());
    // The name is renewed before focus is reported to the screen reader, so that the report finds
    // the name for the present data.
    if (m_data) {
        const QString name = clsVellBarChartBarSupport::accessibleName(m_data, true);
        setAccessibleName(name);
        qCDebug(qxCategory).noquote() << "Updated vertical bar accessible name:" << name;
    }
    QWidget::focusInEvent(e);
    if (clsVellBarChartBarSupport::reportFocusToScreenReader(this))
        qCDebug(qxCategory) << "clsVellBarChartVerticalBar sent Focus event";
}

void clsVellBarChartVerticalBar::focusOutEvent(QFocusEvent *e)
{
    qCDebug(qxCategory) << "clsVellBarChartVerticalBar::focusOutEvent";
    QWidget::focusOutEvent(e);
}

void clsVellBarChartVerticalBar::paintEvent(QPaintEvent *e)
{
    Q_UNUSED(e);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);

    const int s = clsVellBarChartBarSupport::scaledFontSize(m_labelFont.pointSize());
    m_labelFont = QFont(QStringLiteral("Open Sans"), s, 700);
    m_countFont = QFont(QStringLiteral("Open Sans"), s, 600);

    if (m_hovered && m_hoverVisible) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_hoverBrush);
        painter.drawRect(VBarHost::MARGIN_INTER_BAR / 2, m_plotTop, m_columnWidth, m_barMaxHeight);
    }
    if (!m_data)
        return;

    // Equals half the widget's width, because m_columnWidth is the width less the same margin.
    // With a width of 80 and a margin of 20, the column is 60 wide and its centre is at 40.
    const int cx = (VBarHost::MARGIN_INTER_BAR + m_columnWidth) / 2;

    painter.setFont(m_labelFont);
    painter.setPen(m_labelPen);
    painter.drawText(QRect(cx - VBarHost::SIZE_BAR_SUBLEGEND_WIDTH / 2, m_legendTop, VBarHost::SIZE_BAR_SUBLEGEND_WIDTH,
                           VBarHost::SIZE_BAR_SUBLEGEND_HEIGHT),
                     Qt::AlignCenter, m_data->getLabel());

    const int percent = clsVellBarChartBarSupport::percentOf(m_data);
    // A share that comes out below 1 percent gets no column, count or percentage, even if the bar
    // has answers.
    const bool showValues = m_data->getSum() > 0 && percent >= 1;
    const int length = showValues ? clsVellBarChartBarSupport::lengthFor(percent, m_barMaxHeight) : 0;

    const QColor fill = clsVellBarChartBarSupport::themeColor(verticalBarFillKey(m_responseType, m_data->m_selection));
    const int top = m_barBaseY - length;
    if (length > 0) {
        const int r = VBarHost::BAR_CORNER_RADIUS;
        const int left = cx - m_columnWidth / 2;
        QPainterPath path;
        // The corner squares added below overlap the rounded rectangle. Winding fill keeps the
        // overlaps solid, where the default odd-even rule would cut them out as holes.
        path.setFillRule(Qt::WindingFill);
        path.addRoundedRect(QRectF(left, top, m_columnWidth, length), r, r);
        // Square bottom corners: only the top of a column is rounded.
        path.addRect(QRectF(left, m_barBaseY - r, r, r));
        path.addRect(QRectF(left + m_columnWidth - r, m_barBaseY - r, r, r));
        painter.setPen(Qt::NoPen);
        painter.setBrush(QBrush(fill, Qt::SolidPattern));
        painter.drawPath(path.simplified());
    }

    if (showValues) {
        // Centred over the column in the bar's whole width, so a count of any
        // number of digits shows whole; one wider than the bar gets a smaller face.
        const int valueHeight = 2 * VBarHost::SIZE_BAR_LEGEND_HEIGHT / 3;
        const QString count = QString::number(m_data->m_count);
        painter.setFont(verticalBarFitted(m_countFont, count, width() - 2));
        painter.setPen(m_countPen);
        // Both texts hang from the column's top edge and move with it. With top at 100, the count
        // box starts at 57 and the percentage box covers 77 to 96, which leaves 4 pixels above the
        // column.
        painter.drawText(QRect(0, top - 43, width(), valueHeight), Qt::AlignCenter, count);
        const QString share = QString::asprintf("(%d%%)", percent);
        painter.setFont(verticalBarFitted(m_percentFont, share, width() - 2));
        painter.drawText(QRect(0, top - 23, width(), 19), Qt::AlignCenter, share);
    }

    // The badge depends on the grade alone, so a correct answer that nobody chose has a check but
    // no column.
    if (m_data->m_selection == clsVellBarData::SELECTION_CORRECT && m_responseType != VBarHost::RESPONSE_ANONYMOUS) {
        m_checkRenderer->render(
            &painter, QRectF(cx - VBarHost::SIZE_ANSWER_BADGE_WIDTH / 2,
                             m_legendTop + VBarHost::SIZE_BAR_SUBLEGEND_HEIGHT + VBarHost::MARGIN_SUB_SUBLEGEND,
                             VBarHost::SIZE_ANSWER_BADGE_WIDTH, VBarHost::SIZE_ANSWER_BADGE_HEIGHT));
    }
}
