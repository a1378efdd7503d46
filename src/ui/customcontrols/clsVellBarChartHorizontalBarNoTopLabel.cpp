/*
 * Paints a fixed-height chart row made of a track, a proportional fill and a check badge, and
 * turns hover and mouse releases into signals. Everything interactive enters through event(),
 * which updates the hover flags or passes a release on to be matched against the row's rectangles.
 * Resizing stores the width from which the fill and the badge position are computed, so painting
 * and hit-testing depend on the latest resize. Text for an Other row is edited in an embedded
 * editor, whose completed signal writes the label into the row's data and whose cancelled signal
 * only closes it.
 */
#include "ui/customcontrols/clsVellBarChartHorizontalBarNoTopLabel.h"

#include "ui/customcontrols/clsVellBarChartBarSupport.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSvgRenderer>

// Has two roles: the editor's placeholder, and the text that handleInPlaceCompleted() stores as an
// empty label on an Other row.
const QString clsVellBarChartHorizontalBarNoTopLabel::TEXT_OTHER = QStringLiteral("Other");

namespace {

using NoTopLabelHost = IVellBarChartHost;
// The track covers y 4 to 14, so ROW_HEIGHT has to leave at least that much room.
constexpr int kNoTopLabelTrackTop = 4;
constexpr int kNoTopLabelTrackHeight = 10;
constexpr int kNoTopLabelEditLimit = 140;

// Fill key by response type and grade; empty keeps the track colour.
QString noTopLabelFillKey(int responseType, int grade)
{
    // The order of the RESPONSE_t values matters here: types above RESPONSE_ANONYMOUS get no key,
    // and those below it are coloured by grade. A new enum value lands in one of these branches by
    // its number alone.
    if (responseType == NoTopLabelHost::RESPONSE_ANONYMOUS)
        return QStringLiteral("barchart/anon");
    if (responseType > NoTopLabelHost::RESPONSE_ANONYMOUS)
        return QString();
    switch (grade) {
    case clsVellBarData::SELECTION_UNGRADED:
        return QStringLiteral("barchart/notoplabel/ungraded");
    case clsVellBarData::SELECTION_CORRECT:
        return QStringLiteral("barchart/graded/correct");
    case clsVellBarData::SELECTION_INCORRECT:
        return QStringLiteral("barchart/graded/incorrect");
    case clsVellBarData::SELECTION_NEUTRAL:
        return QStringLiteral("barchart/anon");
    case clsVellBarData::SELECTION_PARTIALLY_CORRECT:
        return QStringLiteral("barchart/graded/partially/correct");
    default:
        return QString();
    }
}

} // namespace

// The editor is a member as well as a Qt child of the row. Members are destroyed before the
// QWidget base, so it leaves the child list before Qt deletes the remaining children. The badge's
// x of 166 holds only until the first resize.
clsVellBarChartHorizontalBarNoTopLabel::clsVellBarChartHorizontalBarNoTopLabel(QWidget *parent)
    : QWidget(parent)
    , m_bestBadgeRect(166, NoTopLabelHost::MARGIN_HTOP, NoTopLabelHost::SIZE_BEST_BADGE_WIDTH,
                      NoTopLabelHost::SIZE_BEST_BADGE_HEIGHT)
    , m_inPlaceEdit(this)
    , m_hoverBrush(Qt::transparent, Qt::SolidPattern)
{
    setAttribute(Qt::WA_MouseTracking);
    // event() works on hover events, which Qt sends only to widgets with this attribute.
    setAttribute(Qt::WA_Hover);
    // Without an explicit hide, Qt would show the editor along with the row, and handleRelease()
    // would then treat a plain release on an Other row as the end of an edit.
    m_inPlaceEdit.hide();
    m_inPlaceEdit.setMaxLength(kNoTopLabelEditLimit);
    m_inPlaceEdit.setPlaceholderText(TEXT_OTHER);
    connect(&m_inPlaceEdit, &clsVellInPlaceTextEdit::on_completed, this,
            &clsVellBarChartHorizontalBarNoTopLabel::handleInPlaceCompleted);
    connect(&m_inPlaceEdit, &clsVellInPlaceTextEdit::on_cancelled, this,
            &clsVellBarChartHorizontalBarNoTopLabel::handleInPlaceCancelled);
    m_hoverBrush.setColor(clsVellBarChartBarSupport::themeColor(QStringLiteral("barchart/hover/horizontal")));
    m_correctCheckRenderer =
        new QSvgRenderer(clsVellBarChartBarSupport::themeResource(QStringLiteral("images/correct-answer-check")));
}

clsVellBarChartHorizontalBarNoTopLabel::~clsVellBarChartHorizontalBarNoTopLabel()
{
    // The renderer was created without a parent, so no other object frees it on the row's behalf.
    if (m_correctCheckRenderer)
        m_correctCheckRenderer->deleteLater();
}

void clsVellBarChartHorizontalBarNoTopLabel::setResponseType(IVellBarChartHost::RESPONSE_t type)
{
    if (m_responseType == type)
        return;
    m_responseType = type;
    update();
}

// Sends a synthetic hover event at the row's centre, so it runs the same code as the real mouse.
// Delivery is synchronous: on_hovering is emitted before this returns, even if the row was already
// hovered. A slot of that signal must therefore not call this with true on the same row, or it
// recurses.
void clsVellBarChartHorizontalBarNoTopLabel::setHoverState(bool hovered)
{
    const QPointF inside(width() / 2.0, height() / 2.0);
    QHoverEvent event(hovered ? QEvent::HoverEnter : QEvent::HoverLeave, inside, mapToGlobal(inside), inside);
    QCoreApplication::sendEvent(this, &event);
}

void clsVellBarChartHorizontalBarNoTopLabel::setupFocusPolicy()
{
    // The global flag is read at the time of the call, so a later change needs another call to
    // take effect.
    setFocusPolicy(globalAccessibility ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_KeyboardFocusChange, globalAccessibility);
}

int clsVellBarChartHorizontalBarNoTopLabel::requiredHeight(int) const
{
    // The width is ignored because this row paints no text that could wrap.
    return ROW_HEIGHT;
}

clsVellBarData::GRADESELECTION_t clsVellBarChartHorizontalBarNoTopLabel::getDataSelection() const
{
    if (!m_barData) {
        qCCritical(qxCategory) << "getDataSelection"
                               << "null data";
        return clsVellBarData::SELECTION_UNGRADED;
    }
    return m_barData->m_selection;
}

void clsVellBarChartHorizontalBarNoTopLabel::emitOnClick()
{
    emit on_click(this);
}

void clsVellBarChartHorizontalBarNoTopLabel::finishEditing(bool)
{
    m_inPlaceEdit.finishEditing();
}

void clsVellBarChartHorizontalBarNoTopLabel::handleHoverVisibility(bool hoverVisible)
{
    // Besides the highlight, this flag gates mouse releases in event(): while it is false the row
    // emits no clicks. m_hovered is still tracked, so turning the flag back on highlights a row
    // under the pointer without a new enter event.
    m_hoverVisible = hoverVisible;
    if (m_hovered)
        update();
}

int clsVellBarChartHorizontalBarNoTopLabel::trackIndent() const
{
    // Graded rows keep space for the check badge on the left and the same space on the right,
    // which is why callers subtract the indent twice.
    return m_responseType == NoTopLabelHost::RESPONSE_GRADED ? NoTopLabelHost::SIZE_BEST_BADGE_WIDTH + 15 : 0;
}

int clsVellBarChartHorizontalBarNoTopLabel::filledWidth() const
{
    const int trackWidth = m_width - 2 * trackIndent();
    const int percent = clsVellBarChartBarSupport::percentOf(m_barData);
    if (percent <= 0 || trackWidth <= 0)
        return 0;
    // Integer division rounds down: a width of 340 with an indent of 20 leaves a track of 300, and
    // 33 percent fills 9900 / 100 = 99 pixels. On an 80 pixel track, 1 percent gives 0 and no fill
    // is drawn.
    return percent * trackWidth / 100;
}

void clsVellBarChartHorizontalBarNoTopLabel::resizeEvent(QResizeEvent *e)
{
    m_width = e->size().width();
    // Keeps the badge's hit area against the right edge. moveTo() leaves its size alone, and
    // handleRelease() tests clicks against this rectangle.
    m_bestBadgeRect.moveTo(m_width - (NoTopLabelHost::SIZE_BEST_BADGE_WIDTH + NoTopLabelHost::MARGIN_HRIGHT),
                           NoTopLabelHost::MARGIN_HTOP_CORRECT_BADGE);
    QWidget::resizeEvent(e);
}

// Paints from back to front: hover background, check badge, track, then the fill over the track.
// Without data only the hover background can appear.
void clsVellBarChartHorizontalBarNoTopLabel::paintEvent(QPaintEvent *e)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (m_hovered && m_hoverVisible) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_hoverBrush);
        painter.drawRect(rect());
    }
    if (m_barData) {
        const int indent = trackIndent();
        if (m_barData->m_selection == clsVellBarData::SELECTION_CORRECT && m_showCorrectBadge) {
            m_correctCheckRenderer->render(
                &painter, QRectF(NoTopLabelHost::MARGIN_HLEFT, NoTopLabelHost::MARGIN_HTOP_CORRECT_BADGE,
                                 NoTopLabelHost::SIZE_BEST_BADGE_WIDTH, NoTopLabelHost::SIZE_BEST_BADGE_HEIGHT));
        }
        const int fill = filledWidth();
        const QColor trackBrush =
            clsVellBarChartBarSupport::themeColor(QStringLiteral("barchart/horizontal/notoplabel/brush"));
        painter.setPen(clsVellBarChartBarSupport::themeColor(QStringLiteral("barchart/horizontal/pen")));
        painter.setBrush(trackBrush);
        if (!m_barData->isOther()) {
            const int radius = NoTopLabelHost::BAR_CORNER_RADIUS;
            // The width must match the track width in filledWidth(), so that 100 percent covers
            // the track exactly.
            painter.drawRoundedRect(m_barX + indent, kNoTopLabelTrackTop, m_width - 2 * indent, kNoTopLabelTrackHeight,
                                    radius, radius);
            const QString key = noTopLabelFillKey(m_responseType, m_barData->m_selection);
            if (!key.isEmpty())
                painter.setBrush(clsVellBarChartBarSupport::themeColor(key));
            if (fill > 0) {
                painter.setPen(Qt::NoPen);
                painter.drawRoundedRect(m_barX + indent, kNoTopLabelTrackTop, fill, kNoTopLabelTrackHeight, radius,
                                        radius);
            }
        }
    }
    // Closes the painter before the base handler runs, since Qt allows only one active painter on
    // a widget at a time.
    painter.end();
    QWidget::paintEvent(e);
}

// Records the hover and emits the signal even while highlights are switched off; only the repaint
// depends on m_hoverVisible.
void clsVellBarChartHorizontalBarNoTopLabel::enterHover()
{
    m_hovered = true;
    if (m_hoverVisible)
        update();
    emit on_hovering(this);
}

// Returns true when the release belonged to text editing and is used up, false when QWidget should
// still see it. The badge is tested first, so a release on it emits on_toggleBest and not on_click
// as well.
bool clsVellBarChartHorizontalBarNoTopLabel::handleRelease(QEvent *e)
{
    if (!m_barData) {
        emit on_click(this);
        return false;
    }
    // The cast holds because event() calls this for MouseButtonRelease only.
    const QPoint at = static_cast<QMouseEvent *>(e)->position().toPoint();
    if (m_barData->getPreferred() != clsVellBarData::PREFERRED_NA && m_bestBadgeRect.contains(at)) {
        qCDebug(qxCategory) << "event"
                            << "best" << m_barData->getLabel();
        emit on_toggleBest(this);
        return false;
    }
    if (m_barData->isOther()) {
        if (m_editOtherRect.contains(at)) {
            qCDebug(qxCategory) << "event"
                                << "edit other" << m_barData->getLabel();
            m_inPlaceEdit.setPlainText(m_barData->getLabel());
            m_inPlaceEdit.setGeometry(m_editorRect);
            m_inPlaceEdit.show();
            m_inPlaceEdit.setFocusPolicy(Qt::StrongFocus);
            m_inPlaceEdit.setFocus();
            return true;
        }
        // A release elsewhere on the row while the editor is open commits the text, and is not
        // reported as a click.
        if (!m_inPlaceEdit.isHidden()) {
            handleInPlaceCompleted();
            return true;
        }
    }
    emit on_click(this);
    return false;
}

bool clsVellBarChartHorizontalBarNoTopLabel::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::HoverEnter:
        enterHover();
        // Enter and leave are not passed to QWidget::event(), so the repaint depends on the
        // update() calls made here.
        return true;
    case QEvent::HoverLeave:
        m_hovered = false;
        if (m_hoverVisible)
            update();
        return true;
    case QEvent::HoverMove:
        // A move without an earlier enter is treated as the enter, so the highlight and
        // on_hovering still happen.
        if (!m_hovered) {
            qCWarning(qxCategory) << "event"
                                  << "missed hoverEnter";
            enterHover();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_hoverVisible && handleRelease(e))
            return true;
        break;
    case QEvent::MouseButtonDblClick:
        if (m_hoverVisible && m_barData && m_barData->isOther())
            qCDebug(qxCategory) << "event"
                                << "other dbl click";
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// Works one way: a correct answer can become preferred but not lose that here. Only this row's
// data changes, so the receiver of on_preferredChanged has to deal with any other row.
void clsVellBarChartHorizontalBarNoTopLabel::handleBestClicked()
{
    qCDebug(qxCategory) << "handleBestClicked";
    if (!m_barData || !m_barData->isCorrect())
        return;
    if (m_barData->getPreferred() == clsVellBarData::PREFERRED_YES) {
        qCWarning(qxCategory) << "handleBestClicked"
                              << "cannot make this item un-preferred";
        return;
    }
    m_barData->setPreferred(clsVellBarData::PREFERRED_YES);
    emit on_preferredChanged(m_barData);
    update();
}

void clsVellBarChartHorizontalBarNoTopLabel::handleInPlaceCompleted()
{
    const QString text = m_inPlaceEdit.toPlainText();
    qCDebug(qxCategory) << "handleInPlaceCompleted" << text;
    if (m_barData) {
        // On an Other row the exact text "Other" is stored as an empty label, while "other" is
        // kept as typed. Rows that are not Other keep either text.
        m_barData->m_label = (m_barData->isOther() && text == TEXT_OTHER) ? QString() : text;
        // Emitted even if the text did not change. The row and its editor are used again after the
        // signal, so a slot must not delete the row directly; deleteLater() is the way.
        emit on_editTextChanged(m_barData);
        update();
    } else {
        qCCritical(qxCategory) << "handleInPlaceCompleted"
                               << "unexpected null";
    }
    m_inPlaceEdit.hide();
}

void clsVellBarChartHorizontalBarNoTopLabel::handleInPlaceCancelled()
{
    qCDebug(qxCategory) << "handleInPlaceCancelled";
    // The data keeps its label and no signal goes out. Text left in the editor does no harm, as
    // handleRelease() reloads the label before showing it again.
    m_inPlaceEdit.hide();
}
