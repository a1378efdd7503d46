/*
 * Paints one answer row of the horizontal chart and turns mouse, keyboard and button input into
 * signals for it. Painting also sets state that input relies on: m_addButtonShown and the add,
 * edit and delete rectangles come from the last paint, and event() tests clicks against them. The
 * star and the answer-key controls exist in two forms, chosen once at construction from
 * globalAccessibility: real child buttons that painting places and shows, or pictures drawn by the
 * row and hit-tested by it. A change to one form usually needs its match in the other.
 */
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"

#include "latex/LatexPictureRenderer.h"
#include "ui/customcontrols/SvgRendererShare.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellBarChartBarSupport.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSvgRenderer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Not const, and read in two ways: each row copies it into m_marginLeft when it is made, while
// calculateLayout and paintLabel read it afresh. Set it before the first row is made, or the two
// values differ.
int clsVellBarChartHorizontalBar::MARGIN_LEFT = 20;
const QString clsVellBarChartHorizontalBar::TEXT_OTHER = QStringLiteral("Other");
const QString clsVellBarChartHorizontalBar::ADD_IMAGE_PATH =
    QStringLiteral(":/resources/themes/common/images/enabled/quiz-answer-add.svg");

namespace {

using HBarHost = IVellBarChartHost;

// Rows the chart keeps outside its visible window sit above 0 or below this.
constexpr int kHBarViewportLimitY = 10000;

// The fill of a row's bar; an invalid colour keeps the track brush.
QString hbarFillKey(int responseType, clsVellBarData::GRADESELECTION_t selection)
{
    switch (responseType) {
    case HBarHost::RESPONSE_UNGRADED:
    case HBarHost::RESPONSE_GRADED:
        // No default here, so a compiler can warn when a new selection is not handled. A value
        // outside the enum falls through to the empty key, which paintTrack paints in the track's
        // colour.
        switch (selection) {
        case clsVellBarData::SELECTION_UNGRADED:
            return QStringLiteral("barchart/ungraded");
        case clsVellBarData::SELECTION_CORRECT:
            return QStringLiteral("barchart/graded/correct");
        case clsVellBarData::SELECTION_INCORRECT:
            return QStringLiteral("barchart/graded/incorrect");
        case clsVellBarData::SELECTION_NEUTRAL:
            return QStringLiteral("barchart/anon");
        case clsVellBarData::SELECTION_PARTIALLY_CORRECT:
            return QStringLiteral("barchart/graded/partially/correct");
        }
        return QString();
    // Anonymous and confidence results ignore the selection: a row marked correct still gets the
    // plain colour of its response type.
    case HBarHost::RESPONSE_ANONYMOUS:
        return QStringLiteral("barchart/anon");
    case HBarHost::RESPONSE_CONFIDENCE:
        return QStringLiteral("barchart/confidence/rating");
    default:
        return QString();
    }
}

QSharedPointer<QSvgRenderer> hbarThemeRenderer(const char *key)
{
    return SvgRendererShare::renderer(clsVellBarChartBarSupport::themeResource(QString::fromLatin1(key)));
}

// A row's fonts, made once: a lecture's tally makes rows by the hundred, and
// a font made from its family name reads the name anew each time.
const QFont &hbarFont(int weight, bool italic)
{
    // Built on the first call, which has to come after the application object exists, as QFont
    // needs it. The italic font exists in weight 400 only, so weight is ignored when italic is
    // set.
    static const QFont regular(QStringLiteral("Open Sans"), 17, 400);
    static const QFont bold(QStringLiteral("Open Sans"), 17, 600);
    static const QFont italicRegular(QStringLiteral("Open Sans"), 17, 400, true);
    if (italic)
        return italicRegular;
    return weight == 600 ? bold : regular;
}

bool hbarIsTabReason(Qt::FocusReason reason)
{
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
}

} // namespace

// m_accessibilityForm is fixed here. The child buttons are made only when it is set, and code that
// uses them tests this member, not globalAccessibility, which may change during the row's life.
clsVellBarChartHorizontalBar::clsVellBarChartHorizontalBar(QWidget *parent, bool latexEnabled)
    : QWidget(parent)
    , m_accessibilityForm(globalAccessibility)
    , m_hoverBrush(Qt::transparent, Qt::SolidPattern)
    , m_countFont(hbarFont(400, false))
    , m_labelFont(hbarFont(600, false))
    , m_percentFont(hbarFont(400, true))
    , m_percentPen(QColor(0x61, 0x63, 0x66))
    , m_marginLeft(MARGIN_LEFT)
    , m_bestBadgeRect(166, 12, HBarHost::SIZE_BEST_BADGE_WIDTH, HBarHost::SIZE_BEST_BADGE_HEIGHT)
    , m_latexEnabled(latexEnabled)
{
    // Hover events need WA_Hover, and moves without a pressed button need mouse tracking;
    // handleHoverEvent in event() relies on both.
    setAttribute(Qt::WA_MouseTracking);
    setAttribute(Qt::WA_Hover);
    m_hoverBrush.setColor(clsVellBarChartBarSupport::themeColor(QStringLiteral("barchart/hover/horizontal")));
    m_checkRenderer = hbarThemeRenderer("images/correct-answer-check");

    setUpStars();

    if (m_accessibilityForm) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_KeyboardFocusChange);
        nameForScreenReaders();
    }
    m_expandEnabledRenderer = hbarThemeRenderer("images/accordion_expand_enabled");
    m_expandDisabledRenderer = hbarThemeRenderer("images/accordion_expand_disabled");
    m_collapseRenderer = hbarThemeRenderer("images/accordion_collapse");

    setUpAnswerKeyControls();
}

// Cancels the row's LaTeX work first, so that no picture is delivered to a row that is gone.
clsVellBarChartHorizontalBar::~clsVellBarChartHorizontalBar()
{
    if (m_latexRenderer)
        m_latexRenderer->cancel(this);
    // The label and the scroll area are made together, so one test covers both. If they are still
    // the row's children, QWidget's destructor deletes them right after this and their queued
    // deletions lapse.
    if (m_latexScrollArea) {
        m_latexAnswerLable->deleteLater();
        m_latexScrollArea->deleteLater();
    }
}

// The button belongs to the row and starts hidden; painting gives it a place and shows it. The
// event filter lets eventFilter() scroll the row into view when Tab lands on the button.
clsSvgActionButton *clsVellBarChartHorizontalBar::makeAccessibleButton(const QString &imagePath, const QString &name,
                                                                       const QString &description)
{
    auto *button = new clsSvgActionButton(this, imagePath);
    button->setAccessibleName(name);
    button->setAccessibleDescription(description);
    button->setFocusPolicy(Qt::StrongFocus);
    button->hide();
    button->installEventFilter(this);
    return button;
}

// Makes either the two star buttons or the two star pictures, never both, so paintStar has to
// branch on the same flag.
void clsVellBarChartHorizontalBar::setUpStars()
{
    if (!m_accessibilityForm) {
        m_starFilledRenderer = hbarThemeRenderer("images/star-filled");
        m_starEmptyRenderer = hbarThemeRenderer("images/star-empty");
        return;
    }
    m_starFilledButton = makeAccessibleButton(
        clsVellBarChartBarSupport::themeResource(QStringLiteral("images/star-filled")),
        tr("Preferred answer, selected"), tr("This answer is marked as the preferred correct answer"));
    m_starEmptyButton = makeAccessibleButton(
        clsVellBarChartBarSupport::themeResource(QStringLiteral("images/star-empty")),
        tr("Preferred answer, not selected"), tr("Click to mark this as the preferred correct answer"));
    // Both stars send the same signal and leave the record alone; the next paint picks the star
    // from the record's preferred state.
    connect(m_starFilledButton, &QAbstractButton::clicked, this, [this] {
        qCDebug(qxCategory) << "Best badge (filled star) clicked";
        emit on_toggleBest(this);
    });
    connect(m_starEmptyButton, &QAbstractButton::clicked, this, [this] {
        qCDebug(qxCategory) << "Best badge (empty star) clicked";
        emit on_toggleBest(this);
    });
}

// Makes the editor on first use. finishEditing and handleInPlaceCancelled test m_inPlaceEdit
// directly instead, so that they do not create an editor just to close it.
clsVellInPlaceTextEdit *clsVellBarChartHorizontalBar::inPlaceEdit()
{
    if (!m_inPlaceEdit) {
        m_inPlaceEdit = new clsVellInPlaceTextEdit(this);
        setUpInPlaceEdit();
    }
    return m_inPlaceEdit;
}

void clsVellBarChartHorizontalBar::setUpInPlaceEdit()
{
    m_inPlaceEdit->setMaxLength(140);
    m_inPlaceEdit->setPlaceholderText(TEXT_OTHER);
    connect(m_inPlaceEdit, &clsVellInPlaceTextEdit::on_cancelled, this,
            &clsVellBarChartHorizontalBar::handleInPlaceCancelled);
    // Finishing and losing the focus share one handler: clicking elsewhere keeps the typed text,
    // and only cancelling drops it.
    connect(m_inPlaceEdit, &clsVellInPlaceTextEdit::on_completed, this,
            &clsVellBarChartHorizontalBar::handleInPlaceCompleted);
    connect(m_inPlaceEdit, &clsVellInPlaceTextEdit::on_lostFocus, this,
            &clsVellBarChartHorizontalBar::handleInPlaceCompleted);
}

void clsVellBarChartHorizontalBar::setUpLatexPictureArea()
{
    m_latexAnswerLable = new QLabel(this);
    m_latexAnswerLable->setStyleSheet(QStringLiteral("QLabel {border: 0; padding: 0; margin: 0;}"));
    m_latexScrollArea = new QScrollArea(this);
    m_latexScrollArea->setWidget(m_latexAnswerLable);
    // The label keeps the size of its picture, and a picture wider than the box scrolls sideways
    // instead of being squeezed.
    m_latexScrollArea->setWidgetResizable(false);
    m_latexScrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Wheel events reach a scroll area through its viewport, so the filter goes there and not on
    // the area itself.
    m_latexScrollArea->viewport()->installEventFilter(this);
    // Keeps the picture's box out of the Tab order, which setupButtonTabOrder builds from the row
    // and its buttons.
    if (m_accessibilityForm)
        m_latexScrollArea->setFocusPolicy(Qt::NoFocus);
    m_latexScrollArea->setStyleSheet(QStringLiteral(
        "QScrollArea { background-color:transparent;border: 1px solid #D8D8D8}"
        "QScrollBar:horizontal {background-color: transparent;height: 14px}"
        "QScrollBar:handle:horizontal {background-color: #7d7d7d;margin-top: 2px;margin-bottom: 2px;"
        "border-radius: 4px;}"
        "QScrollBar:handle:horizontal:hover {background-color: #000000;border-radius: 4px;}"
        "QScrollBar:add-line:horizontal, QScrollBar:sub-line:horizontal {border: none;background: none;}"));
    m_latexScrollArea->show();
}

// Like setUpStars, makes buttons in accessibility mode and pictures otherwise. The pictures get no
// connections: event() finds clicks on them by rectangle and sends the same signals.
void clsVellBarChartHorizontalBar::setUpAnswerKeyControls()
{
    if (!m_accessibilityForm) {
        m_addRenderer = SvgRendererShare::renderer(ADD_IMAGE_PATH);
        m_editRenderer = hbarThemeRenderer("images/enabled/poll-answer-edit");
        m_deleteRenderer = hbarThemeRenderer("images/enabled/poll-answer-delete");
        return;
    }
    m_addButton = makeAccessibleButton(ADD_IMAGE_PATH, QStringLiteral("Add Correct Answer"), QString());
    m_editButton = makeAccessibleButton(
        clsVellBarChartBarSupport::themeResource(QStringLiteral("images/enabled/poll-answer-edit")),
        QStringLiteral("Edit Correct Answer"), QString());
    m_deleteButton = makeAccessibleButton(
        clsVellBarChartBarSupport::themeResource(QStringLiteral("images/enabled/poll-answer-delete")),
        QStringLiteral("Delete Correct Answer"), QString());
    connect(m_addButton, &QAbstractButton::clicked, this, [this] {
        qCDebug(qxCategory) << "Add correct answer button clicked on other bar";
        emit on_addCorrectAnswerButtonClicked();
    });
    connect(m_editButton, &QAbstractButton::clicked, this, [this] {
        qCDebug(qxCategory) << "Edit correct answer button clicked on other bar";
        emitEditClicked();
    });
    connect(m_deleteButton, &QAbstractButton::clicked, this, [this] {
        qCDebug(qxCategory) << "Delete correct answer button clicked on other bar";
        emit on_deleteCorrectAnswerButtonClicked(this);
    });
}

void clsVellBarChartHorizontalBar::emitEditClicked()
{
    // A named local copy, so a slot that takes the text by reference cannot change the record's
    // label. Without a record the text is empty.
    QString label = m_data ? m_data->getLabel() : QString();
    emit on_editCorrectAnswerButtonClicked(label);
}

// ---- Operations shared with the vertical bar

clsVellBarData::GRADESELECTION_t clsVellBarChartHorizontalBar::getDataSelection() const
{
    return clsVellBarChartBarSupport::selectionOf(m_data);
}

// A repaint is enough, because paintEvent works out the grade indent and the fill colour from the
// response type each time.
void clsVellBarChartHorizontalBar::setResponseType(IVellBarChartHost::RESPONSE_t type)
{
    if (type == m_responseType)
        return;
    m_responseType = type;
    update();
}

void clsVellBarChartHorizontalBar::handleHoverVisibility(bool hoverVisible)
{
    // A spare row, put aside and silenced by a refill, hears nothing either.
    if (signalsBlocked())
        return;
    // The flag governs more than the highlight: while it is off, event() ignores mouse releases,
    // the Space and Enter keys click nothing, and paintLabel leaves a poll's "Other" row without
    // text.
    m_hoverVisible = hoverVisible;
    if (m_hovered)
        update();
}

void clsVellBarChartHorizontalBar::setHoverState(bool hovered)
{
    clsVellBarChartBarSupport::sendHoverEvent(this, hovered);
}

void clsVellBarChartHorizontalBar::emitOnClick()
{
    emit on_click(this);
}

void clsVellBarChartHorizontalBar::setupFocusPolicy()
{
    clsVellBarChartBarSupport::applyFocusPolicy(this);
}

void clsVellBarChartHorizontalBar::finishEditing(bool unused)
{
    Q_UNUSED(unused);
    if (m_inPlaceEdit)
        m_inPlaceEdit->finishEditing();
}

// ---- Geometry

void clsVellBarChartHorizontalBar::calculateLayout(QSize size)
{
    const int w = size.width();
    // With the left margin of 20, a row 500 wide has a bar of 480 less MARGIN_HRIGHT. The result
    // is not clamped, so a very narrow row gives a negative width.
    m_barWidth = w - (MARGIN_LEFT + HBarHost::MARGIN_HRIGHT);
    // Negative, to move both number columns left by the badge and its gap. It goes by the row's
    // own selection, while paintCountAndPercent sets the columns again from the chart's response
    // type.
    const int gradeIndent = (m_data && m_data->m_selection != clsVellBarData::SELECTION_UNGRADED)
                                ? -(MARGIN_POST_CORRECT + HBarHost::SIZE_BEST_BADGE_WIDTH)
                                : 0;
    m_percentX = m_barWidth + m_marginLeft - HBarHost::SIZE_COUNTPCT_BOX_WIDTH + gradeIndent;
    m_countX = m_percentX - (HBarHost::MARGIN_POST_COUNT + HBarHost::SIZE_COUNT_BOX_WIDTH);
    m_bestBadgeRect.moveTo(w - (HBarHost::MARGIN_HRIGHT + HBarHost::SIZE_BEST_BADGE_WIDTH),
                           HBarHost::MARGIN_HTOP_CORRECT_BADGE);
}

void clsVellBarChartHorizontalBar::resizeEvent(QResizeEvent *e)
{
    calculateLayout(e->size());
    QWidget::resizeEvent(e);
}

// Gives the height the label needs at this width, plus a fixed 50. It measures with m_labelFont,
// which each paint of a row with a record replaces.
int clsVellBarChartHorizontalBar::requiredHeight(int width)
{
    const QFontMetrics metrics(m_labelFont);
    // Without a usable width, takes the label's own column, from the left margin up to the count.
    if (width <= 0)
        width = m_countX - m_marginLeft;
    // Stands in when there is no label to measure: a row without a record, or a LaTeX answer whose
    // picture is not there yet, gets the height of one line.
    QString text = QStringLiteral("Test");
    if (m_data && m_data->m_isLatex) {
        if (!m_pixmap.isNull() && m_latexScrollArea)
            return m_latexScrollArea->height() + 50;
    } else if (m_data) {
        text = m_data->getLabel().isEmpty() ? TEXT_OTHER : m_data->getLabel();
    }
    const QRect box(0, 0, width, 4 * HBarHost::SIZE_BAR_HLEGEND_HEIGHT);
    const int wrapped = metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text).height();
    const int anywhere =
        metrics.boundingRect(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere, text).height();
    // A word longer than the line stays whole under word wrap and measures too low, so the taller
    // result wins: 24 by words and 72 by letters gives 72 + 50 = 122.
    return std::max(wrapped, anywhere) + 50;
}

// ---- Painting

bool clsVellBarChartHorizontalBar::isPollOther() const
{
    // A quiz's "Other" row does not count: it is painted with count, percentage and bar like a
    // normal answer, while a poll's gets the add, edit and delete controls in their place.
    return m_data && m_data->isOther() && !m_data->m_isQuiz;
}

void clsVellBarChartHorizontalBar::paintEvent(QPaintEvent *e)
{
    Q_UNUSED(e);
    QPainter painter(this);

    // The "Other" row shows its label as text, and a picture box still on the row would cover it.
    if (m_data && m_data->isOther() && m_latexScrollArea)
        m_latexScrollArea->hide();

    // The "Other" row gets no highlight, since a click on its free area does nothing. A row
    // without a record can still be highlighted; its painting ends just below.
    if (m_hovered && m_hoverVisible && !(m_data && m_data->isOther())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_hoverBrush);
        painter.drawRect(rect());
    }
    painter.setPen(Qt::black);
    if (!m_data)
        return;

    // The present size is the fallback, so without a class toolbar the fonts keep their size. The
    // count is drawn in weight 600 from the first paint on, not in the 400 it was made with.
    const int s = clsVellBarChartBarSupport::scaledFontSize(m_labelFont.pointSize());
    m_countFont = QFont(QStringLiteral("Open Sans"), s, 600);
    m_percentFont = QFont(QStringLiteral("Open Sans"), s, 400, true);
    m_labelFont = QFont(QStringLiteral("Open Sans"), s, 600);

    if (m_data->m_selection == clsVellBarData::SELECTION_CORRECT && m_showCorrectBadge) {
        m_checkRenderer->render(&painter, QRectF(HBarHost::MARGIN_HLEFT, HBarHost::MARGIN_HTOP_CORRECT_BADGE,
                                                 HBarHost::SIZE_BEST_BADGE_WIDTH, HBarHost::SIZE_BEST_BADGE_HEIGHT));
    }

    // Depends on the chart being graded, not on this row being correct, so labels and bars line up
    // whether or not a row shows the check.
    const int indent =
        m_responseType == HBarHost::RESPONSE_GRADED ? HBarHost::SIZE_BEST_BADGE_WIDTH + MARGIN_POST_CORRECT : 0;
    painter.setPen(Qt::black);

    int textIndent = indent;
    int topOffset = 0;
    if (isPollOther()) {
        textIndent = indent + 6;
        topOffset = HBarHost::MARGIN_HTOP;
        if (m_data->getLabel().isEmpty()) {
            // Has to be settled before any call to setupButtonTabOrder, which picks its chain by
            // this flag; event() uses it to tell the add control from the edit and delete pair.
            m_addButtonShown = true;
            // Centred in height: in a row 80 high, a control 30 high starts at (80 - 30) / 2 = 25.
            const QRect add(
                m_marginLeft + textIndent, (height() - HBarHost::SIZE_ADD_CORRECT_ANSWER_ON_OTHER_HEIGHT) / 2,
                HBarHost::SIZE_ADD_CORRECT_ANSWER_ON_OTHER_WIDTH, HBarHost::SIZE_ADD_CORRECT_ANSWER_ON_OTHER_HEIGHT);
            if (m_accessibilityForm) {
                m_addButton->setRect(add);
                m_addButton->setGeometry(add);
                m_addButton->show();
                // With no key there is nothing to edit or delete. The opposite case hides only the
                // add button here and leaves showing the other two to paintAnswerKeyControls.
                m_editButton->hide();
                m_deleteButton->hide();
                setupButtonTabOrder();
            } else {
                m_addRect = add;
                m_addRenderer->render(&painter, QRectF(add));
            }
        } else {
            m_addButtonShown = false;
            if (m_accessibilityForm)
                m_addButton->hide();
        }
    }

    // Painted before the bar, because the height it returns decides where paintTrack puts the bar.
    const int labelHeight = paintLabel(painter, indent, textIndent, topOffset);

    if (!isPollOther())
        paintCountAndPercent(painter, indent);
    if (isPollOther() && !m_data->getLabel().isEmpty())
        paintAnswerKeyControls(painter, indent);
    paintStar(painter);
    if (!isPollOther())
        paintTrack(painter, indent, labelHeight);

    QPen separator(clsVellBarChartBarSupport::themeColor(QStringLiteral("barchart/horizontal/pen")));
    separator.setWidth(HBarHost::HBAR_SEPARATOR_WIDTH);
    painter.setPen(separator);
    // Drawn on the last pixel row, height() - 1; a line at height() would lie outside the widget
    // and be clipped.
    painter.drawLine(0, height() - 1, width(), height() - 1);
}

// Draws the accordion icon and the label, or hands the label to paintLatexLabel, and returns the
// height used. A poll's "Other" row has no bar, so the 0 it may return moves nothing.
int clsVellBarChartHorizontalBar::paintLabel(QPainter &painter, int indent, int textIndent, int topOffset)
{
    if (isPollOther() && !m_hoverVisible)
        return 0;
    if (m_data->isOther() && m_latexScrollArea && m_latexScrollArea->isVisible())
        m_latexScrollArea->hide();

    painter.setFont(m_labelFont);
    painter.setPen(Qt::black);
    const QString label = m_data->getLabel();
    // What remains after the indent on both sides, the margins and the two number columns, so that
    // the label does not run into the count.
    const int textWidth = width() - 2 * indent - HBarHost::MARGIN_HRIGHT - MARGIN_LEFT
                          - HBarHost::SIZE_COUNTPCT_BOX_WIDTH - HBarHost::SIZE_COUNT_BOX_WIDTH
                          - HBarHost::MARGIN_POST_COUNT;
    const int textHeight =
        height() - (HBarHost::MARGIN_HTOP + HBarHost::SIZE_BAR_HEIGHT + HBarHost::MARGIN_SUB_HORIZONTAL_BAR);
    const int y = HBarHost::MARGIN_HTOP + topOffset;
    const int wordWrap = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    const int anywhere = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWrapAnywhere;

    // Measured with word wrap first: a result wider than the column shows that a single word does
    // not fit, because word wrap breaks only between words.
    const QRect measured = painter.boundingRect(QRect(m_marginLeft, y, textWidth, textHeight), wordWrap, label);
    const bool latex = !m_data->isOther() && m_latexEnabled && clsVellBarChartBarSupport::stemSupportEnabled();

    int flags = wordWrap;
    if (measured.width() > textWidth) {
        // A word longer than a line: break it anywhere, and no accordion icon.
        flags = anywhere;
    } else if (m_isAccordion) {
        const QRect icon(m_marginLeft + textIndent, topOffset + HBarHost::MARGIN_HTOP_ACCORDION_BADGE,
                         HBarHost::SIZE_ACCORDION_WIDTH, HBarHost::SIZE_ACCORDION_HEIGHT);
        // The open state is tested first, so an open accordion shows the collapse icon even with
        // no responses. When closed, a count of 0 gives the disabled icon and a count of 3 the
        // enabled one.
        const QSharedPointer<QSvgRenderer> &renderer = !m_data->m_accordionClosed ? m_collapseRenderer
                                                       : m_data->m_count <= 0     ? m_expandDisabledRenderer
                                                                                  : m_expandEnabledRenderer;
        renderer->render(&painter, QRectF(icon));
        textIndent += HBarHost::SIZE_ACCORDION_WIDTH + MARGIN_POST_ACCORDION;
    }
    const int x = m_marginLeft + textIndent;
    // Measured again, as the wrapping may have changed to breaking anywhere, which takes more
    // lines.
    const QRect second = painter.boundingRect(QRect(x, y, textWidth, textHeight), flags, label);
    // At least the free height, so a short label is centred in it, and more when the text needs
    // it: text 70 high with 40 free gets a box of 70.
    const int boxHeight = std::max(second.height(), textHeight);
    if (latex)
        return paintLatexLabel(x, y, textWidth, boxHeight);

    QRect drawn;
    // The returned height is that of the text drawn, not of its box, so the bar follows the real
    // length of the label.
    painter.drawText(QRect(x, y, textWidth, boxHeight), flags, label, &drawn);
    return drawn.height();
}

void clsVellBarChartHorizontalBar::paintCountAndPercent(QPainter &painter, int indent)
{
    const int percent = clsVellBarChartBarSupport::percentOf(m_data);
    // Sets the columns again for this paint, with the same indent on the right that the label has
    // on the left.
    m_percentX = m_marginLeft + m_barWidth - HBarHost::SIZE_COUNTPCT_BOX_WIDTH - indent;
    m_countX = m_percentX - (HBarHost::MARGIN_POST_COUNT + HBarHost::SIZE_COUNT_BOX_WIDTH);

    const int align = Qt::AlignRight | Qt::AlignVCenter;
    const QString percentText = QString::asprintf("(%d%%)", percent);
    painter.setFont(m_percentFont);
    painter.setPen(m_percentPen);
    const QRect percentMeasured = painter.boundingRect(
        QRect(m_percentX, HBarHost::MARGIN_HTOP, HBarHost::SIZE_COUNTPCT_BOX_WIDTH, HBarHost::SIZE_COUNT_BOX_HEIGHT),
        align, percentText);
    const int boxHeight = std::max(HBarHost::SIZE_COUNT_BOX_HEIGHT, percentMeasured.height());
    // Starts at m_percentX and widens to the right when the text outgrows its box, for instance
    // "(100%)" in a large toolbar font.
    painter.drawText(QRect(m_percentX, HBarHost::MARGIN_HTOP,
                           std::max(HBarHost::SIZE_COUNTPCT_BOX_WIDTH, percentMeasured.width()), boxHeight),
                     align, percentText);

    // The count's box ends a fixed gap before the percentage and grows leftwards.
    const QString countText = QString::asprintf("%d", m_data->m_count);
    painter.setFont(m_countFont);
    painter.setPen(Qt::black);
    // Measured from the left edge of the percentage text, not of its box: a text 40 wide in a box
    // of 60 moves the count 20 further right than a full box would.
    const int x = m_percentX + HBarHost::SIZE_COUNTPCT_BOX_WIDTH - percentMeasured.width() - HBarHost::MARGIN_POST_COUNT
                  - HBarHost::SIZE_COUNT_BOX_WIDTH;
    const int countWidth =
        painter
            .boundingRect(QRect(x, HBarHost::MARGIN_HTOP, HBarHost::SIZE_COUNT_BOX_WIDTH, boxHeight), align, countText)
            .width();
    // Keeps the right edge in place: a count 50 wide in a box of 40 starts 10 further left and
    // gets a width of 50.
    painter.drawText(QRect(x - std::max(0, countWidth - HBarHost::SIZE_COUNT_BOX_WIDTH), HBarHost::MARGIN_HTOP,
                           std::max(HBarHost::SIZE_COUNT_BOX_WIDTH, countWidth), boxHeight),
                     align, countText);
}

void clsVellBarChartHorizontalBar::paintAnswerKeyControls(QPainter &painter, int indent)
{
    const int y = (height() - HBarHost::SIZE_DELETE_BUTTION_ON_OTHER_HEIGHT) / 2;
    // Laid out from the right: delete ends where the bar area ends less the indent, and edit
    // stands one gap to its left. With delete at x 400, a gap of 10 and an edit width of 24, edit
    // starts at 366.
    const QRect del(m_marginLeft + m_barWidth - indent - HBarHost::SIZE_DELETE_BUTTION_ON_OTHER_WIDTH, y,
                    HBarHost::SIZE_DELETE_BUTTION_ON_OTHER_WIDTH, HBarHost::SIZE_DELETE_BUTTION_ON_OTHER_HEIGHT);
    const QRect edit(del.x() - (HBarHost::MARGIN_POST_EDIT_BUTTON + HBarHost::SIZE_EDIT_BUTTION_ON_OTHER_WIDTH), y,
                     HBarHost::SIZE_EDIT_BUTTION_ON_OTHER_WIDTH, HBarHost::SIZE_EDIT_BUTTION_ON_OTHER_HEIGHT);
    if (m_accessibilityForm) {
        m_deleteButton->setRect(del);
        m_deleteButton->setGeometry(del);
        m_editButton->setRect(edit);
        m_editButton->setGeometry(edit);
        m_deleteButton->show();
        m_editButton->show();
        setupButtonTabOrder();
        return;
    }
    // Kept for event(), which tests mouse releases against the rectangles of the last paint.
    m_deleteRect = del;
    m_editRect = edit;
    m_editRenderer->render(&painter, QRectF(edit));
    m_deleteRenderer->render(&painter, QRectF(del));
}

void clsVellBarChartHorizontalBar::paintStar(QPainter &painter)
{
    const clsVellBarData::PREFERRED_t preferred = m_data->getPreferred();
    if (!m_accessibilityForm) {
        // PREFERRED_NA matches neither branch and leaves the star's place empty; event() ignores
        // clicks on the star in that state as well.
        if (preferred == clsVellBarData::PREFERRED_NOT)
            m_starEmptyRenderer->render(&painter, QRectF(m_bestBadgeRect));
        else if (preferred == clsVellBarData::PREFERRED_YES)
            m_starFilledRenderer->render(&painter, QRectF(m_bestBadgeRect));
        return;
    }
    if (preferred == clsVellBarData::PREFERRED_NA) {
        for (clsSvgActionButton *star : {m_starFilledButton, m_starEmptyButton}) {
            // Hiding a focused widget makes Qt pass the focus on to another, so the row takes it
            // first and the keyboard user stays on this answer.
            if (star->hasFocus())
                setFocus(Qt::TabFocusReason);
            star->hide();
        }
        return;
    }
    clsSvgActionButton *shown = preferred == clsVellBarData::PREFERRED_YES ? m_starFilledButton : m_starEmptyButton;
    clsSvgActionButton *hidden = shown == m_starFilledButton ? m_starEmptyButton : m_starFilledButton;
    shown->setRect(m_bestBadgeRect);
    shown->setGeometry(m_bestBadgeRect);
    // The order matters: the new star is shown before it takes the focus, because a hidden widget
    // cannot receive it yet, and the old star is hidden only after it has given the focus up.
    shown->show();
    if (hidden->hasFocus())
        shown->setFocus(Qt::TabFocusReason);
    hidden->hide();
    setupButtonTabOrder();
}

// Draws the track in full length and the filled part over it, both starting at the same left edge
// below the label.
void clsVellBarChartHorizontalBar::paintTrack(QPainter &painter, int indent, int labelHeight)
{
    // The indent comes off both ends: a bar width of 400 with an indent of 30 leaves 340, of which
    // 25 percent fills 85.
    const int available = m_barWidth - 2 * indent;
    const int fill = clsVellBarChartBarSupport::lengthFor(clsVellBarChartBarSupport::percentOf(m_data), available);
    const int r = HBarHost::BAR_CORNER_RADIUS;
    const int barY = HBarHost::MARGIN_HTOP + labelHeight + HBarHost::MARGIN_SUB_BAR_LEGEND;
    const QBrush track(clsVellBarChartBarSupport::themeColor(QStringLiteral("barchart/horizontal/brush")));
    painter.setPen(clsVellBarChartBarSupport::themeColor(QStringLiteral("barchart/horizontal/pen")));
    painter.setBrush(track);
    painter.drawRoundedRect(QRect(m_marginLeft + indent, barY, available, HBarHost::SIZE_BAR_HEIGHT), r, r);

    // The length comes from the rounded percentage, so bar and number agree: 1 of 300 responses
    // rounds to 0 percent and shows the track alone.
    if (fill <= 0)
        return;
    const QString key = hbarFillKey(m_responseType, m_data->m_selection);
    painter.setPen(Qt::NoPen);
    // An empty key means a response type or selection without a colour of its own; the filled part
    // then looks like the track.
    painter.setBrush(key.isEmpty() ? track : QBrush(clsVellBarChartBarSupport::themeColor(key)));
    painter.drawRoundedRect(QRect(m_marginLeft + indent, barY, fill, HBarHost::SIZE_BAR_HEIGHT), r, r);
}

// ---- Input

bool clsVellBarChartHorizontalBar::event(QEvent *e)
{
    // Hover handling goes first and may consume the event. Its callback reports each newly hovered
    // row through on_hovering.
    if (clsVellBarChartBarSupport::handleHoverEvent(this, e, m_hovered, m_hoverVisible,
                                                    [this] { emit on_hovering(this); }))
        return true;
    switch (e->type()) {
    case QEvent::MouseButtonRelease: {
        // While hovering is switched off the row takes no clicks, and the release goes to QWidget
        // as usual.
        if (!m_hoverVisible)
            break;
        const QPoint pos = static_cast<QMouseEvent *>(e)->position().toPoint();
        // Tested before the row's own click, so that choosing the star does not grade the answer
        // too. In accessibility mode the star is a child button and receives its clicks itself.
        if (!m_accessibilityForm && m_data && m_data->getPreferred() != clsVellBarData::PREFERRED_NA
            && m_bestBadgeRect.contains(pos)) {
            qCDebug(qxCategory) << "event"
                                << "best" << m_data->getLabel();
            emit on_toggleBest(this);
            break;
        }
        // Releases on an "Other" row end here, whether or not they hit a control, so the mouse
        // cannot send on_click for it. m_addButtonShown is asked before the rectangles, since
        // those of the hidden controls may remain from an earlier paint.
        if (m_data && m_data->isOther()) {
            if (m_accessibilityForm) {
                qCDebug(qxCategory) << "globalAccessibility ON : Clicked outside all buttons of other bar. Ignoring";
            } else if (m_addButtonShown && m_addRect.contains(pos)) {
                qCDebug(qxCategory) << "Add correct answer button clicked on other bar";
                emit on_addCorrectAnswerButtonClicked();
            } else if (!m_addButtonShown && m_editRect.contains(pos)) {
                qCDebug(qxCategory) << "Edit correct answer button clicked on other bar";
                emitEditClicked();
            } else if (!m_addButtonShown && m_deleteRect.contains(pos)) {
                qCDebug(qxCategory) << "Delete correct answer button clicked on other bar";
                emit on_deleteCorrectAnswerButtonClicked(this);
            } else {
                qCDebug(qxCategory) << "Clicked outside all buttons of other bar. Ignoring";
            }
            return true;
        }
        emit on_click(this);
        break;
    }
    case QEvent::MouseButtonDblClick:
        if (m_hoverVisible && m_data && m_data->isOther())
            qCDebug(qxCategory) << "other dbl click";
        break;
    default:
        break;
    }
    return QWidget::event(e);
}

// Arrow keys go to the parent, Space and Enter act as a click, and other keys get Qt's usual
// handling.
void clsVellBarChartHorizontalBar::keyPressEvent(QKeyEvent *e)
{
    qCDebug(qxCategory) << "clsVellBarChartHorizontalBar::keyPressEvent key:" << e->key();
    switch (e->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
    case Qt::Key_Right:
    case Qt::Key_Down:
        // The chart moves its highlight.
        if (parentWidget())
            QCoreApplication::sendEvent(parentWidget(), e);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The keyboard clicks an "Other" row only once it is correct; its add, edit and delete
        // buttons are reached with Tab instead.
        if ((!m_data || !m_data->isOther() || m_data->isCorrect()) && m_hoverVisible)
            emit on_click(this);
        // Accepted even when no click was sent, so that the key does not travel on to the chart.
        e->accept();
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}

// Takes effect once per row, from the constructor in accessibility mode or else from the first
// showEvent, and keeps a name that was set earlier. focusInEvent later replaces it with the full
// answer text.
void clsVellBarChartHorizontalBar::nameForScreenReaders()
{
    if (m_accessibleNameGiven)
        return;
    m_accessibleNameGiven = true;
    if (accessibleName().isEmpty())
        setAccessibleName(QStringLiteral("Answer Bar"));
    setAccessibleDescription(QString());
}

// Out of the accessibility mode a row is named as it is first shown: naming
// it tells the screen reader's bridge, which makes the row's accessible
// object, and a lecture's tally makes hundreds of rows that never come on
// screen. A row's accessible object reads "Answer Bar" for an unnamed row
// all the same.
void clsVellBarChartHorizontalBar::showEvent(QShowEvent *e)
{
    nameForScreenReaders();
    QWidget::showEvent(e);
}

bool clsVellBarChartHorizontalBar::isOffViewport() const
{
    // Both limits count as visible: y 0 and 10000 are on screen, -1 and 10001 are not.
    return y() < 0 || y() > kHBarViewportLimitY;
}

// The parent may be a plain widget; then the cast gives null and nothing scrolls.
void clsVellBarChartHorizontalBar::askChartToScroll(const char *logText)
{
    auto *chart = dynamic_cast<IVellBarChartHost *>(parentWidget());
    if (!chart)
        return;
    chart->scrollToBar(this);
    qCDebug(qxCategory) << logText << y() << ")";
}

void clsVellBarChartHorizontalBar::focusInEvent(QFocusEvent *e)
{
    qCDebug(qxCategory).noquote() << "clsVellBarChartHorizontalBar::focusInEvent. Reason: "
                                  << clsVellBarChartBarSupport::focusReasonName(e->reason());
    // Only Tab and Shift+Tab scroll the chart; focus that arrives by mouse or from code leaves the
    // position alone.
    if (isOffViewport() && hbarIsTabReason(e->reason()))
        askChartToScroll("Requested scroll to make bar visible (was at y=");
    // Built anew at each focus, because counts and grading change while the row lives. It has to
    // come before the focus report below, or the screen reader would read the old name. A poll's
    // "Other" row is named without a percentage.
    if (m_data) {
        const QString name = clsVellBarChartBarSupport::accessibleName(m_data, !isPollOther());
        setAccessibleName(name);
        qCDebug(qxCategory).noquote() << "Updated horizontal bar accessible name:" << name;
    }
    QWidget::focusInEvent(e);
    if (clsVellBarChartBarSupport::reportFocusToScreenReader(this))
        qCDebug(qxCategory) << "clsVellBarChartHorizontalBar sent Focus event";
}

void clsVellBarChartHorizontalBar::focusOutEvent(QFocusEvent *e)
{
    qCDebug(qxCategory) << "clsVellBarChartHorizontalBar::focusOutEvent";
    QWidget::focusOutEvent(e);
}

bool clsVellBarChartHorizontalBar::eventFilter(QObject *watched, QEvent *e)
{
    // Focus on a child button does not reach the row's focusInEvent, so the scroll is asked for
    // here. The event is not consumed, and the button still gets its focus.
    if (e->type() == QEvent::FocusIn && globalAccessibility && isOffViewport()
        && hbarIsTabReason(static_cast<QFocusEvent *>(e)->reason())) {
        askChartToScroll("Child button focused - scrolled bar into view (was at y=");
    }
    // The picture's box scrolls only sideways; its frame leaves its hidden
    // vertical bar a few pixels to scroll, which would take the wheel's
    // turns from the chart's rows.
    if (e->type() == QEvent::Wheel && m_latexScrollArea && watched == m_latexScrollArea->viewport()) {
        const QPoint turn = static_cast<QWheelEvent *>(e)->angleDelta();
        // A turn at least as much vertical as sideways, such as (0, 120), is kept from the picture
        // and ignored, so that Qt offers it to the parent widgets. A mostly sideways turn such as
        // (120, 30) scrolls the picture.
        if (std::abs(turn.y()) >= std::abs(turn.x())) {
            e->ignore();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Chains the visible buttons behind the row, for example row, edit, delete, star. Run it after the
// buttons have been shown or hidden, because it goes by isVisible(); painting does so at each
// change.
void clsVellBarChartHorizontalBar::setupButtonTabOrder()
{
    if (!m_accessibilityForm)
        return;
    // The end of the chain so far. Without any answer-key button the star follows the row itself.
    QWidget *last = this;
    if (m_addButtonShown) {
        if (m_addButton->isVisible()) {
            setTabOrder(this, m_addButton);
            last = m_addButton;
        }
    } else if (m_editButton->isVisible() && m_deleteButton->isVisible()) {
        setTabOrder(this, m_editButton);
        setTabOrder(m_editButton, m_deleteButton);
        last = m_deleteButton;
    }
    if (m_starFilledButton->isVisible()) {
        setTabOrder(last, m_starFilledButton);
        qCDebug(qxCategory) << "Tab order: added Best badge (filled star) button after answer editing buttons";
    } else if (m_starEmptyButton->isVisible()) {
        setTabOrder(last, m_starEmptyButton);
    }
}

// ---- Best answer and in-place editing

void clsVellBarChartHorizontalBar::handleBestClicked()
{
    // Only a correct answer can be the preferred one; other rows ignore the call.
    if (!m_data || !m_data->isCorrect())
        return;
    // The choice cannot be taken back on the same row, which keeps the preferred state once it has
    // it.
    if (m_data->getPreferred() == clsVellBarData::PREFERRED_YES) {
        qCWarning(qxCategory) << "handleBestClicked"
                              << "cannot make this item un-preferred";
        return;
    }
    // Changed before the signal, so that listeners already read the new state from the record.
    m_data->setPreferred(clsVellBarData::PREFERRED_YES);
    emit on_preferredChanged(m_data);
    update();
}

// Only hides the editor; the record keeps its old label and no signal is sent.
void clsVellBarChartHorizontalBar::handleInPlaceCancelled()
{
    qCDebug(qxCategory) << "handleInPlaceCancelled";
    if (m_inPlaceEdit)
        m_inPlaceEdit->hide();
}

void clsVellBarChartHorizontalBar::handleInPlaceCompleted()
{
    // Goes through inPlaceEdit(), which makes the editor if there is none, so m_inPlaceEdit is
    // valid for the hide() at the end.
    const QString text = inPlaceEdit()->toPlainText();
    qCDebug(qxCategory) << "handleInPlaceCompleted" << text;
    if (m_data) {
        // The placeholder word typed on the other bar means no answer.
        m_data->m_label = (m_data->isOther() && text == TEXT_OTHER) ? QString() : text;
        // Sent once the record holds the new label, since the signal hands over the record and not
        // the text.
        emit on_editTextChanged(m_data);
        update();
    } else {
        qCCritical(qxCategory) << "handleInPlaceCompleted"
                               << "unexpected null";
    }
    m_inPlaceEdit->hide();
}
