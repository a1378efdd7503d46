#include "ui/customcontrols/clsVellBarChart.h"

#include "platforms/AccessibilityHelper.h"
#include "ui/customcontrols/clsVellBarChartBarSupport.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBarNoTopLabel.h"
#include "ui/customcontrols/clsVellBarChartVerticalBar.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <array>

namespace {

// Vertical plot: the grid starts right of the percent labels, the bars 10 px further.
constexpr int kChartGridLeft = clsVellBarChart::MARGIN_LEFT + clsVellBarChart::SIZE_PCT_LABEL_WIDTH
    + clsVellBarChart::MARGIN_POST_PCT_LABEL;
constexpr int kChartBarsLeft = kChartGridLeft + clsVellBarChart::MARGIN_POST_PCT_LINE;
constexpr int kChartVerticalReservedHeight = 120;
constexpr int kChartVerticalCellTop = 9;
constexpr int kChartVerticalCellBottomMargin = 17;
constexpr int kChartMinVerticalBarWidth = 35;
// The plot is at least this wide per bar, less one gap.
constexpr int kChartMinVerticalBarPitch = 40;

// Horizontal bands (heights include their bottom line).
constexpr int kChartMarkCorrectBand = 36;
constexpr int kChartQuizInfoBand = 80;
constexpr int kChartHeaderRow = 36;
constexpr int kChartGradedTextShift = 37;
constexpr int kChartGradedButtonShift = 34;
constexpr int kChartGradedRowShortening = 68;
constexpr int kChartMinRowLength = 60;
constexpr int kChartRowTextInset = 116;
constexpr int kChartMinRowHeight = 77;
constexpr int kChartRowsBottomReserve = 50;
constexpr int kChartOffScreenY = -10000;

// The toolbar's thirteen display-scaled font sizes; the header uses the third.
constexpr int kChartHeaderFontFallback = 13;

struct ChartButtonLook
{
    const char *objectName;
    const char *accessibleName;
    const char *imageStem;
};

constexpr std::array<ChartButtonLook, 3> kChartButtonLooks{{
    {"Sort by value", "Sort By Response, unsorted", "sort-updown"},
    {"Sort Answers by Votes", "Sort By Count, unsorted", "sort-updown"},
    {"Results Overview", "Results Overview", "results-overview"},
}};

// Sort order → states of the value and the votes button.
struct ChartSortStates
{
    clsQuestionGrade::SORT_t order;
    clsSvgActionButton::TRISTATE_t value;
    clsSvgActionButton::TRISTATE_t votes;
};

constexpr std::array<ChartSortStates, 7> kChartSortStates{{
    {clsQuestionGrade::SORT_ARRIVAL_DESCENDING, clsSvgActionButton::TRISTATE_NORMAL, clsSvgActionButton::TRISTATE_NORMAL},
    {clsQuestionGrade::SORT_ARRIVAL_ASCENDING, clsSvgActionButton::TRISTATE_NORMAL, clsSvgActionButton::TRISTATE_NORMAL},
    {clsQuestionGrade::SORT_GRADE_THEN_ARRIVAL, clsSvgActionButton::TRISTATE_NORMAL, clsSvgActionButton::TRISTATE_NORMAL},
    {clsQuestionGrade::SORT_RESPONSE_ASCENDING, clsSvgActionButton::TRISTATE_ACTIVE, clsSvgActionButton::TRISTATE_NORMAL},
    {clsQuestionGrade::SORT_RESPONSE_DESCENDING, clsSvgActionButton::TRISTATE_DISABLED, clsSvgActionButton::TRISTATE_NORMAL},
    {clsQuestionGrade::SORT_COUNT_DESCENDING, clsSvgActionButton::TRISTATE_NORMAL, clsSvgActionButton::TRISTATE_DISABLED},
    {clsQuestionGrade::SORT_COUNT_ASCENDING, clsSvgActionButton::TRISTATE_NORMAL, clsSvgActionButton::TRISTATE_ACTIVE},
}};

clsVellThemeManager *chartActiveThemeManager()
{
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    return toolbar ? toolbar->getThemeManager() : nullptr;
}

QColor chartColor(const char *key)
{
    return clsVellBarChartBarSupport::themeColor(QString::fromLatin1(key));
}

const char *chartBoolText(bool b)
{
    return b ? "true" : "false";
}

template <class Bar>
int chartSumCounts(const QList<Bar *> &bars)
{
    int sum = 0;
    for (Bar *bar : bars) {
        if (bar && bar->data())
            sum += bar->data()->m_count;
    }
    return sum;
}

template <class Bar>
void chartChainTabOrder(QWidget *first, const QList<Bar *> &bars)
{
    QWidget *previous = first;
    for (Bar *bar : bars) {
        if (!bar)
            continue;
        QWidget::setTabOrder(previous, bar);
        previous = bar;
    }
}

// One pass over the rows of a horizontal layout: rows before the first shown
// or from limitY down are left off screen (kept far above in the
// accessibility mode, for screen readers), the others stacked from top.
struct ChartRowPass
{
    int width;
    int top;
    int limitY;
    int textWidth;
    int minHeight;
    int firstShown;
};

template <class Row>
int chartPlaceRows(const QList<Row *> &rows, const ChartRowPass &pass, int &lastShown, bool &leftOff)
{
    int y = pass.top;
    leftOff = false;
    for (int i = 0; i < rows.size(); ++i) {
        Row *row = rows[i];
        if (!row)
            continue;
        if (i < pass.firstShown || y >= pass.limitY) {
            if (globalAccessibility) {
                row->setGeometry(0, kChartOffScreenY, pass.width, row->requiredHeight(pass.textWidth));
                row->show();
            } else {
                row->hide();
            }
            leftOff = true;
            continue;
        }
        const int height = std::max(row->requiredHeight(pass.textWidth), pass.minHeight);
        row->setGeometry(0, y, pass.width, height);
        row->show();
        y += height;
        lastShown = i;
    }
    return y;
}

} // namespace

clsVellBarChart::clsVellBarChart(QWidget *parent, bool boldHeaderLine, bool isQuizChart)
    : QWidget(parent)
    , m_boldHeaderLine(boldHeaderLine)
    , m_isQuizChart(isQuizChart)
    , m_scrollBar(Qt::Vertical, this)
    , m_gridPen(QBrush(Qt::lightGray), 1.0, Qt::SolidLine)
    , m_percentLabelPen(QColor(0x61, 0x63, 0x66))
    , m_percentLabelFont(QStringLiteral("Open Sans"), 11, QFont::Normal)
    , m_bannerFont(QStringLiteral("Open Sans"), 13, QFont::Normal)
{
    m_quizInfoFont.setFamily(QStringLiteral("Open Sans"));
    m_quizInfoFont.setWeight(QFont::Normal);
    m_quizInfoFont.setPixelSize(17);
    qCDebug(qxCategory) << "clsVellBarChart" << chartBoolText(isVisible());

    m_themeManager = chartActiveThemeManager();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scrollBar.hide();
    connect(&m_scrollBar, &QScrollBar::valueChanged, this, &clsVellBarChart::handleScrollValueChanged);
    setupFocusPolicy();
    buildButtons();

    int sizes[13];
    std::fill(std::begin(sizes), std::end(sizes), kChartHeaderFontFallback);
    if (IMainToolbarWindow *toolbar = clsMainToolbarWindowStatics::g_singleton) {
        toolbar->getDisplayScalingFactorAndUpdateFontSize(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5],
                                                          sizes[6], sizes[7], sizes[8], sizes[9], sizes[10],
                                                          sizes[11], sizes[12]);
    }
    m_headerFont = QFont(QStringLiteral("Open Sans"), sizes[2] > 0 ? sizes[2] : kChartHeaderFontFallback, 600);

    const QFontMetrics header(m_headerFont);
    m_countHeaderTextWidth = header.horizontalAdvance(TEXT_HEADER_COUNT);
    m_responseHeaderTextWidth = header.horizontalAdvance(TEXT_HEADER_RESPONSES);
    m_markCorrectTextWidth = QFontMetrics(m_bannerFont).horizontalAdvance(TEXT_HEADER_TO_MARK_CORRECT);
}

clsVellBarChart::~clsVellBarChart()
{
    qCDebug(qxCategory) << "~clsVellBarChart";
}

void clsVellBarChart::buildButtons()
{
    std::array<clsSvgActionButton **, 3> targets{&m_sortByValueButton, &m_sortByVotesButton,
                                                  &m_resultsOverviewButton};
    clsVellTheme *theme = m_themeManager ? m_themeManager->getCurrent() : nullptr;
    auto resource = [theme](const QString &key) {
        return theme ? theme->getResource(key) : clsVellBarChartBarSupport::themeResource(key);
    };
    qCDebug(qxCategory) << "setting tristate sources";
    for (size_t i = 0; i < targets.size(); ++i) {
        const ChartButtonLook &look = kChartButtonLooks[i];
        auto *button = new clsSvgActionButton(this, QString(), nullptr);
        button->setObjectName(QString::fromLatin1(look.objectName));
        button->setAccessibleName(QString::fromLatin1(look.accessibleName));
        const QString stem = QString::fromLatin1(look.imageStem);
        button->setTristateSource(clsSvgActionButton::TRISTATE_NORMAL, resource(QStringLiteral("images/enabled/") + stem));
        button->setTristateSource(clsSvgActionButton::TRISTATE_ACTIVE,
                                  resource(QStringLiteral("images/activated/") + stem));
        button->setTristateSource(clsSvgActionButton::TRISTATE_DISABLED,
                                  resource(QStringLiteral("images/disabled/") + stem));
        button->setTristate(clsSvgActionButton::TRISTATE_NORMAL);
        button->hide();
        *targets[i] = button;
    }
    connect(m_sortByValueButton, &QAbstractButton::clicked, this, &clsVellBarChart::handleSortByValueClick);
    connect(m_sortByVotesButton, &QAbstractButton::clicked, this, &clsVellBarChart::handleSortByVotesClick);
    connect(m_resultsOverviewButton, &QAbstractButton::clicked, this, &clsVellBarChart::handleResultsOverviewClicked);
}

// ---- Structure

void clsVellBarChart::setupFocusPolicy()
{
    if (globalAccessibility) {
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
    } else {
        setFocusPolicy(Qt::WheelFocus);
    }
    for (clsVellBarChartVerticalBar *bar : m_verticalBars) {
        if (bar)
            bar->setupFocusPolicy();
    }
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        if (bar)
            bar->setupFocusPolicy();
    }
    for (clsVellBarChartHorizontalBarNoTopLabel *bar : m_horizontalBarsNoTopLabel) {
        if (bar)
            bar->setupFocusPolicy();
    }
}

bool clsVellBarChart::setChartType(DISPLAY_t type)
{
    if (type == m_displayType)
        return false;
    qCDebug(qxCategory) << "setChartType" << "change from" << m_displayType << "to" << type;
    resetBars();
    m_displayType = type;
    const bool horizontal = type == VellChartKinds::DISPLAY_HORIZONTAL;
    m_scrollBar.setVisible(horizontal);
    m_scrollBar.setRange(0, 0);
    m_sortByValueButton->setVisible(horizontal);
    m_sortByVotesButton->setVisible(horizontal);
    if (horizontal && m_sortOrder != clsQuestionGrade::SORT_ARRIVAL_ASCENDING) {
        m_sortOrder = clsQuestionGrade::SORT_ARRIVAL_ASCENDING;
        deconstructSortValue();
    }
    update();
    return true;
}

void clsVellBarChart::setBackgroundColor(QColor color)
{
    m_backgroundColor = color;
    m_hasBackgroundColor = true;
}

void clsVellBarChart::showToMakeCorrectHeader()
{
    m_showToMakeCorrectHeader = true;
    m_resultsOverviewButton->setVisibility(true);
    update();
}

void clsVellBarChart::hideToMakeCorrectHeader()
{
    m_showToMakeCorrectHeader = false;
    m_resultsOverviewButton->setVisibility(false);
    update();
}

void clsVellBarChart::runLayout(QSize size)
{
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_VERTICAL: recalcSizesVertical(size); break;
    case VellChartKinds::DISPLAY_HORIZONTAL: recalcSizesHorizontal(size, false); break;
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL: recalcSizesHorizontalNoTopLabel(size, false); break;
    default: break;
    }
}

void clsVellBarChart::paintEvent(QPaintEvent *e)
{
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_VERTICAL:
        recalcSizesVertical(size());
        paintVertical(e);
        break;
    case VellChartKinds::DISPLAY_HORIZONTAL:
        recalcSizesHorizontal(size(), false);
        paintHorizontal(e);
        break;
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        recalcSizesHorizontalNoTopLabel(size(), false);
        paintHorizontalNoTopLabel(e);
        break;
    default: qCDebug(qxCategory) << "paintEvent" << "should not get here"; return;
    }
    QWidget::paintEvent(e);
}

void clsVellBarChart::resizeEvent(QResizeEvent *e)
{
    runLayout(e->size());
    QWidget::resizeEvent(e);
}

// ---- Vertical layout

void clsVellBarChart::recalcSizesVertical(QSize size)
{
    const int n = static_cast<int>(m_verticalBars.size());
    m_chartWidth = size.width() - kChartBarsLeft;
    m_barHeight = size.height() - kChartVerticalReservedHeight;
    m_barCount = n;
    m_chartWidth = std::max(m_chartWidth, kChartMinVerticalBarPitch * n - MARGIN_INTER_BAR);
    if (n == 0)
        return;
    m_barWidth = std::max(kChartMinVerticalBarWidth, (m_chartWidth - MARGIN_INTER_BAR * n) / n);
    for (int i = 0; i < n; ++i) {
        if (clsVellBarChartVerticalBar *bar = m_verticalBars[i]) {
            bar->setGeometry(kChartBarsLeft + i * (m_barWidth + MARGIN_INTER_BAR), kChartVerticalCellTop,
                             m_barWidth + MARGIN_INTER_BAR, size.height() - kChartVerticalCellBottomMargin);
        }
    }
}

void clsVellBarChart::paintVertical(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(m_gridPen);
    const std::array<int, 3> lines{MARGIN_TOP, MARGIN_TOP + m_barHeight / 2, MARGIN_TOP + m_barHeight};
    for (int y : lines)
        painter.drawLine(kChartGridLeft, y, kChartGridLeft + m_chartWidth, y);
    painter.setFont(m_percentLabelFont);
    painter.setPen(m_percentLabelPen);
    const std::array<const char *, 3> labels{"100%", "50%", "0"};
    for (size_t i = 0; i < lines.size(); ++i) {
        painter.drawText(QRect(MARGIN_LEFT, lines[i] - 10, SIZE_PCT_LABEL_WIDTH, SIZE_PCT_LABEL_HEIGHT),
                         Qt::AlignRight | Qt::AlignVCenter, QString::fromLatin1(labels[i]));
    }
}

// ---- Horizontal layouts

bool clsVellBarChart::isQuizInfoShown() const
{
    return m_isQuizChart
        && (m_questionType == clsQuestionTypes::POLL_QUESTION_NUMERIC
            || m_questionType == clsQuestionTypes::POLL_QUESTION_SA);
}

// Top of the first row under the bands and the header.
int clsVellBarChart::rowsTop(bool withQuizInfo) const
{
    int top = 0;
    if (m_showToMakeCorrectHeader)
        top = kChartMarkCorrectBand;
    else if (withQuizInfo)
        top = kChartQuizInfoBand;
    return top + (m_showHeader ? kChartHeaderRow + 1 : 1);
}

void clsVellBarChart::placeScrollBar(int width, int height, int top)
{
    const int sbw = m_scrollBar.width();
    m_scrollBar.setGeometry(width - sbw, top, sbw, height - top);
}

void clsVellBarChart::showScrollBar(bool wanted)
{
    if (wanted == m_scrollBar.isHidden())
        m_scrollBar.setVisible(wanted);
}

// False without rows (the scroll bar is hidden then); else the first row shown.
bool clsVellBarChart::beginRowPass(int n)
{
    if (n == 0) {
        if (!m_scrollBar.isHidden())
            m_scrollBar.hide();
        return false;
    }
    const int v = m_scrollBarEnabled ? m_scrollBar.value() : 0;
    m_firstBarShown = (n < 2 || v <= 0) ? 0 : std::min(v, n - 1);
    return true;
}

void clsVellBarChart::recalcSizesHorizontal(QSize size, bool)
{
    const int W = size.width();
    const int H = size.height();
    const int n = static_cast<int>(m_horizontalBars.size());
    if (n != m_barCount) {
        m_barCount = n;
        emit on_barCountUpdated(n);
    }
    const bool sortShown = m_responseType != RESPONSE_CONFIDENCE;
    m_sortByValueButton->setVisibility(sortShown);
    m_sortByVotesButton->setVisibility(sortShown);
    adjustSortControlPositions();

    const int sbw = m_scrollBar.width();
    const int graded = m_responseType == RESPONSE_GRADED ? 1 : 0;
    const bool quizInfo = isQuizInfoShown();
    m_barWidth = std::max(kChartMinRowLength, W - sbw - (MARGIN_HLEFT + MARGIN_HRIGHT) - kChartGradedRowShortening * graded);
    m_barHeight = SIZE_BAR_HEIGHT;
    if (m_scrollBarEnabled)
        placeScrollBar(W, H, (m_showToMakeCorrectHeader ? 22 : quizInfo ? 66 : 0) + 15);
    if (!beginRowPass(n))
        return;

    bool leftOff = false;
    const ChartRowPass pass{W - sbw, rowsTop(quizInfo), H - kChartRowsBottomReserve, m_barWidth - kChartRowTextInset,
                            kChartMinRowHeight, m_firstBarShown};
    const int y = chartPlaceRows(m_horizontalBars, pass, m_lastBarShown, leftOff);
    showScrollBar(m_scrollBarEnabled && (leftOff || y > H));
}

void clsVellBarChart::recalcSizesHorizontalNoTopLabel(QSize size, bool)
{
    const int W = size.width();
    const int H = size.height();
    const int n = static_cast<int>(m_horizontalBarsNoTopLabel.size());
    m_barCount = n;
    m_sortByValueButton->setVisibility(true);
    m_sortByVotesButton->setVisibility(true);
    adjustSortControlPositions();

    const int sbw = m_scrollBar.width();
    m_barWidth = std::max(kChartMinRowLength, W - sbw);
    m_barHeight = SIZE_BAR_HEIGHT_SHORT;
    if (m_scrollBarEnabled)
        placeScrollBar(W, H, kChartHeaderRow + 1);
    if (!beginRowPass(n))
        return;

    bool leftOff = false;
    const ChartRowPass pass{W - sbw, rowsTop(false), H, m_barWidth - kChartRowTextInset,
                            clsVellBarChartHorizontalBarNoTopLabel::ROW_HEIGHT, m_firstBarShown};
    const int y = chartPlaceRows(m_horizontalBarsNoTopLabel, pass, m_lastBarShown, leftOff);
    showScrollBar(m_scrollBarEnabled && (leftOff || y > H));
}

void clsVellBarChart::paintHorizontal(QPaintEvent *)
{
    const int W = width();
    const int sbw = m_scrollBar.width();
    const int graded = m_responseType == RESPONSE_GRADED ? 1 : 0;
    const QColor linePen = chartColor("barchart/horizontal/pen");
    const QColor headerBrush = chartColor("barchart/response/count/header/background");

    QPainter painter(this);
    painter.setFont(m_headerFont);
    painter.setBrush(headerBrush);
    painter.setPen(Qt::NoPen);
    painter.setPen(linePen);
    if (m_showTopLine)
        painter.drawLine(0, 0, W, 0);

    int top = 0;
    if (m_showToMakeCorrectHeader) {
        painter.setFont(m_bannerFont);
        painter.setBrush(chartColor("barchart/horizontal/banner/brush"));
        painter.drawRect(0, 0, W - 1, kChartMarkCorrectBand - 1);
        painter.setPen(linePen);
        painter.drawLine(0, 0, W, 0);
        painter.drawLine(0, kChartMarkCorrectBand, W, kChartMarkCorrectBand);
        painter.setPen(Qt::black);
        painter.drawText(QRect(graded ? 57 : 20, MARGIN_HBAR_HEADER_TOP, m_markCorrectTextWidth,
                               SIZE_HBAR_HEADER_TEXT_HEIGHT),
                         Qt::AlignLeft | Qt::AlignTop, TEXT_HEADER_TO_MARK_CORRECT);
        top = kChartMarkCorrectBand;
    } else if (m_displayType == VellChartKinds::DISPLAY_HORIZONTAL && isQuizInfoShown()) {
        painter.setFont(m_quizInfoFont);
        painter.setPen(linePen);
        painter.drawLine(0, 0, W, 0);
        painter.drawLine(0, kChartQuizInfoBand, W, kChartQuizInfoBand);
        painter.setPen(QColor(0x66, 0x66, 0x66));
        painter.drawText(QRect(20, MARGIN_HBAR_HEADER_TOP, W - 24, SIZE_HBAR_QUIZ_INFO_HEADER_TEXT_HEIGHT),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, TEXT_HEADER_QUIZ_INFO);
        top = kChartQuizInfoBand;
    }

    if (!m_showHeader)
        return;
    painter.setFont(m_headerFont);
    painter.setBrush(headerBrush);
    painter.setPen(Qt::NoPen);
    painter.drawRect(0, top, W - 1, kChartHeaderRow - 1);
    if (m_hasBackgroundColor) {
        painter.setBrush(m_backgroundColor);
        painter.drawRect(0, top + kChartHeaderRow, W, height() - (top + kChartHeaderRow));
    }
    QPen pen(linePen);
    pen.setWidth(m_boldHeaderLine ? 3 : 1);
    painter.setPen(pen);
    painter.drawLine(0, top, W, top);
    pen.setWidth(1);
    painter.setPen(pen);
    painter.drawLine(0, top + kChartHeaderRow, W, top + kChartHeaderRow);
    painter.setPen(Qt::black);
    painter.drawText(QRect(20 + kChartGradedTextShift * graded, top + MARGIN_HBAR_HEADER_TOP,
                           SIZE_HBAR_HEADER_TEXT_RESPONSE_WIDTH, SIZE_HBAR_HEADER_TEXT_HEIGHT),
                     Qt::AlignLeft | Qt::AlignTop, TEXT_HEADER_RESPONSES);
    painter.drawText(QRect(W - sbw - 110 - kChartGradedTextShift * graded, top + MARGIN_HBAR_HEADER_TOP,
                           SIZE_HBAR_HEADER_TEXT_COUNT_WIDTH, SIZE_HBAR_HEADER_TEXT_HEIGHT),
                     Qt::AlignRight | Qt::AlignTop, TEXT_HEADER_COUNT);
}

void clsVellBarChart::paintHorizontalNoTopLabel(QPaintEvent *e)
{
    paintHorizontal(e);
}

void clsVellBarChart::adjustSortControlPositions()
{
    const int g34 = m_responseType == RESPONSE_GRADED ? kChartGradedButtonShift : 0;
    const bool quizInfo = isQuizInfoShown();
    int sortTop = 16;
    if (quizInfo || m_showToMakeCorrectHeader) {
        m_resultsOverviewButton->setGeometry(m_markCorrectTextWidth + 20 + g34, 14, SIZE_RESULTS_OVERVIEW_BTN_WIDTH,
                                             SIZE_RESULTS_OVERVIEW_BTN_HEIGHT);
        sortTop = m_showToMakeCorrectHeader ? 52 : quizInfo ? 96 : 30;
    }
    if (m_showHeader) {
        m_sortByValueButton->setGeometry(m_responseHeaderTextWidth + 32 + g34, sortTop, SIZE_SORT_BTN_WIDTH,
                                         SIZE_SORT_BTN_HEIGHT);
        m_sortByVotesButton->setGeometry(width() - m_scrollBar.width() - 34 - g34, sortTop, SIZE_SORT_BTN_WIDTH,
                                         SIZE_SORT_BTN_HEIGHT);
    }
}

// ---- Bars, values and sums

void clsVellBarChart::bindRecord(clsVellBarData *barData)
{
    barData->m_sum = &m_valueSum;
    barData->m_barCount = &m_barCount;
}

// Gives an existing bar of the label the new record; false when none takes it.
bool clsVellBarChart::replaceBarRecord(clsVellBarData *barData)
{
    const QString label = barData->getLabel();
    if (label.isEmpty() || !m_barDataMap.contains(label) || (barData->isOther() && !barData->m_isQuiz))
        return false;
    const int index = m_barIndexMap[label];
    m_barDataMap[label] = barData;
    bool placed = false;
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        if (index >= 0 && index < m_horizontalBarsNoTopLabel.size() && m_horizontalBarsNoTopLabel[index]) {
            m_horizontalBarsNoTopLabel[index]->setData(barData);
            m_horizontalBarsNoTopLabel[index]->setObjectName(QStringLiteral("HorizontalBarNoLabel_%1").arg(label));
            placed = true;
        }
        break;
    case VellChartKinds::DISPLAY_HORIZONTAL:
        if (index >= 0 && index < m_horizontalBars.size() && m_horizontalBars[index]) {
            m_horizontalBars[index]->setData(barData);
            m_horizontalBars[index]->setObjectName(QStringLiteral("HorizontalBar_%1").arg(label));
            placed = true;
        }
        break;
    case VellChartKinds::DISPLAY_VERTICAL:
        if (index >= 0 && index < m_verticalBars.size() && m_verticalBars[index]) {
            m_verticalBars[index]->setData(barData);
            m_verticalBars[index]->setObjectName(QStringLiteral("VerticalBar_%1").arg(label));
            placed = true;
        }
        break;
    default: break;
    }
    if (!placed)
        qCCritical(qxCategory) << "addBar" << "no bar at index" << index << "for label" << label;
    bindRecord(barData);
    return true;
}

bool clsVellBarChart::addBar(clsVellBarData *barData)
{
    if (!barData) {
        qCCritical(qxCategory) << "addBar" << "null data";
        return false;
    }
    qCDebug(qxCategory) << "addBar" << "adding bar with label: " << barData->getLabel();
    barData->setParent(this);
    if (replaceBarRecord(barData))
        return false;
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_VERTICAL: addVerticalBar(barData); break;
    case VellChartKinds::DISPLAY_HORIZONTAL: addHorizontalBar(barData); break;
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL: addHorizontalBarNoTopLabel(barData); break;
    default:
        qCCritical(qxCategory) << "addBar" << "unexpected display" << m_displayType;
        return false;
    }
    return true;
}

void clsVellBarChart::addVerticalBar(clsVellBarData *barData)
{
    const int k = static_cast<int>(m_verticalBars.size());
    const QString label = barData->getLabel();
    auto *bar = new clsVellBarChartVerticalBar(this);
    bar->setData(barData);
    bar->m_responseType = m_responseType;
    bar->setObjectName(QStringLiteral("VerticalBar_%1").arg(label));
    qCDebug(qxCategory) << "Set vertical bar object name:" << bar->objectName();
    bindRecord(barData);
    connect(bar, &clsVellBarChartVerticalBar::on_click, this, &clsVellBarChart::handleBarClick);
    connect(this, &clsVellBarChart::on_hoverVisibilityChanged, bar, &clsVellBarChartVerticalBar::handleHoverVisibility);
    connect(bar, &clsVellBarChartVerticalBar::on_hovering, this, &clsVellBarChart::handleHoveringOnVerticalBar);
    bar->show();
    m_verticalBars.append(bar);
    m_barCount = k + 1;
    m_barIndexMap[label] = k;
    m_barDataMap[label] = barData;
    setupBarTabOrder();
    recalcSizesVertical(size());
}

void clsVellBarChart::addHorizontalBar(clsVellBarData *barData)
{
    const int k = static_cast<int>(m_horizontalBars.size());
    const QString label = barData->getLabel();
    auto *bar = new clsVellBarChartHorizontalBar(this, barData->m_isLatex);
    bar->setData(barData);
    bar->setResponseType(m_responseType);
    bar->m_showCorrectBadge = m_showCorrectBadge;
    bar->m_isAccordion = m_showAccordion;
    bar->setObjectName(QStringLiteral("HorizontalBar_%1").arg(label));
    qCDebug(qxCategory) << "Set horizontal bar object name:" << bar->objectName();
    bindRecord(barData);
    connect(bar, &clsVellBarChartHorizontalBar::on_click, this, &clsVellBarChart::handleHBarClickFromUser);
    connect(bar, &clsVellBarChartHorizontalBar::on_toggleBest, this, &clsVellBarChart::handleHBarTogglePreferred);
    connect(this, &clsVellBarChart::on_hoverVisibilityChanged, bar,
            &clsVellBarChartHorizontalBar::handleHoverVisibility);
    connect(bar, &clsVellBarChartHorizontalBar::on_editTextChanged, this, &clsVellBarChart::handleEditTextChanged);
    connect(bar, &clsVellBarChartHorizontalBar::on_preferredChanged, this, &clsVellBarChart::handlePreferredChanged);
    connect(bar, &clsVellBarChartHorizontalBar::on_hovering, this, &clsVellBarChart::handleHoveringOnHorizontalBar);
    connect(bar, &clsVellBarChartHorizontalBar::on_addCorrectAnswerButtonClicked, this,
            &clsVellBarChart::handleAddCorrectAnswerClickedOnPollResults);
    connect(bar, &clsVellBarChartHorizontalBar::on_editCorrectAnswerButtonClicked, this,
            &clsVellBarChart::handleEditCorrectAnswerClickedOnPollResults);
    connect(bar, &clsVellBarChartHorizontalBar::on_deleteCorrectAnswerButtonClicked, this,
            &clsVellBarChart::handleDeleteCorrectAnswerClickedOnPollResults);
    bar->show();
    m_horizontalBars.append(bar);
    m_barCount = k + 1;
    m_scrollBar.setRange(0, k == 0 ? 1 : k);
    if (!label.isEmpty() && !barData->isOther()) {
        m_barIndexMap[label] = k;
        m_barDataMap[label] = barData;
    } else {
        qCWarning(qxCategory) << "addBar" << "other - no label";
    }
    setupBarTabOrder();
    recalcSizesHorizontal(size(), false);
}

void clsVellBarChart::addHorizontalBarNoTopLabel(clsVellBarData *barData)
{
    const int k = static_cast<int>(m_horizontalBarsNoTopLabel.size());
    const QString label = barData->getLabel();
    auto *bar = new clsVellBarChartHorizontalBarNoTopLabel(this);
    bar->setData(barData);
    bar->setResponseType(m_responseType);
    bar->m_showCorrectBadge = m_showCorrectBadge;
    bar->m_showAccordion = m_showAccordion;
    bindRecord(barData);
    connect(this, &clsVellBarChart::on_hoverVisibilityChanged, bar,
            &clsVellBarChartHorizontalBarNoTopLabel::handleHoverVisibility);
    connect(bar, &clsVellBarChartHorizontalBarNoTopLabel::on_editTextChanged, this,
            &clsVellBarChart::handleEditTextChanged);
    connect(bar, &clsVellBarChartHorizontalBarNoTopLabel::on_preferredChanged, this,
            &clsVellBarChart::handlePreferredChanged);
    bar->show();
    m_horizontalBarsNoTopLabel.append(bar);
    m_barCount = k + 1;
    m_scrollBar.setRange(0, k + 1 == 2 ? 1 : std::max(0, k - 1));
    if (!label.isEmpty()) {
        m_barIndexMap[label] = k;
        m_barDataMap[label] = barData;
    } else {
        qCWarning(qxCategory) << "addBar" << "other - no label";
    }
    setupBarTabOrder();
    recalcSizesHorizontalNoTopLabel(size(), false);
}

namespace {

template <class Bar>
void chartReleaseBars(QObject *chart, QList<Bar *> &bars)
{
    for (Bar *bar : bars) {
        if (!bar)
            continue;
        if (bar->data())
            bar->data()->deleteLater();
        QObject::disconnect(bar, nullptr, chart, nullptr);
        QObject::disconnect(chart, nullptr, bar, nullptr);
        bar->deleteLater();
    }
    bars.clear();
}

} // namespace

void clsVellBarChart::resetBars()
{
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_VERTICAL: chartReleaseBars(this, m_verticalBars); break;
    case VellChartKinds::DISPLAY_HORIZONTAL: chartReleaseBars(this, m_horizontalBars); break;
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL: chartReleaseBars(this, m_horizontalBarsNoTopLabel); break;
    default: qCCritical(qxCategory) << "resetBars" << "unexpected display" << m_displayType; break;
    }
    m_barDataMap.clear();
    m_barIndexMap.clear();
    m_valueSum = 0;
    m_selectedBarIndex = -1;
    m_barCount = 0;
}

void clsVellBarChart::resetBarValues()
{
    for (clsVellBarChartVerticalBar *bar : m_verticalBars) {
        if (bar && bar->data())
            bar->data()->setCount(0);
    }
}

void clsVellBarChart::setBarValue(QString label, int value)
{
    clsVellBarData *data = m_barDataMap.value(label, nullptr);
    if (!data) {
        qCCritical(qxCategory) << "setBarValue" << "invalid label" << label << "discarding" << value;
        return;
    }
    data->setCount(value);
}

int clsVellBarChart::sumBarCounts()
{
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_VERTICAL: return chartSumCounts(m_verticalBars);
    case VellChartKinds::DISPLAY_HORIZONTAL: return chartSumCounts(m_horizontalBars);
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL: return chartSumCounts(m_horizontalBarsNoTopLabel);
    default: qCCritical(qxCategory) << "sumBarCounts" << "unexpected type" << m_displayType; return 0;
    }
}

void clsVellBarChart::recalc(bool, int valueSum)
{
    m_valueSum = 0;
    if (valueSum > 0 && m_questionType == clsQuestionTypes::POLL_QUESTION_MA)
        m_valueSum = valueSum;
    else
        m_valueSum = sumBarCounts();
    update();
}

void clsVellBarChart::setBarValueSum(int valueSum)
{
    m_valueSum = valueSum;
    update();
}

void clsVellBarChart::setResponseType(RESPONSE_t type)
{
    if (type == m_responseType)
        return;
    qCDebug(qxCategory) << "setResponseType" << "new response" << type << "was" << m_responseType;
    m_responseType = type;
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        for (clsVellBarChartHorizontalBarNoTopLabel *bar : m_horizontalBarsNoTopLabel) {
            if (bar)
                bar->setResponseType(type);
        }
        break;
    case VellChartKinds::DISPLAY_VERTICAL:
        for (clsVellBarChartVerticalBar *bar : m_verticalBars) {
            if (bar)
                bar->m_responseType = type;
        }
        break;
    case VellChartKinds::DISPLAY_HORIZONTAL:
        for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
            if (bar)
                bar->setResponseType(type);
        }
        break;
    default: break;
    }
    adjustSortControlPositions();
    update();
}

void clsVellBarChart::setCaseSensitive(bool caseSensitive)
{
    m_isShortAnswerCaseSensitive = caseSensitive;
    qCDebug(qxCategory) << "setCaseSensitive" << "after update. m_isShortAnswerCaseSensitive: "
                        << chartBoolText(m_isShortAnswerCaseSensitive);
}

void clsVellBarChart::enableGrading()
{
    m_gradingEnabled = true;
    emit on_hoverVisibilityChanged(true);
}

void clsVellBarChart::disableGrading()
{
    m_gradingEnabled = false;
    emit on_hoverVisibilityChanged(false);
}

int clsVellBarChart::getBarCount(bool includeUndefinedOther) const
{
    int count = m_barCount;
    if (includeUndefinedOther)
        return count;
    auto dropUndefined = [&count](auto const &bars) {
        for (auto *bar : bars) {
            if (bar && bar->data() && bar->data()->isUndefinedOther())
                --count;
        }
    };
    if (m_displayType == VellChartKinds::DISPLAY_HORIZONTAL)
        dropUndefined(m_horizontalBars);
    else if (m_displayType == VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL)
        dropUndefined(m_horizontalBarsNoTopLabel);
    return count;
}

int clsVellBarChart::getTotalBarCount() const
{
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_VERTICAL: return static_cast<int>(m_verticalBars.size());
    case VellChartKinds::DISPLAY_HORIZONTAL: return static_cast<int>(m_horizontalBars.size());
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL: return static_cast<int>(m_horizontalBarsNoTopLabel.size());
    default: return 0;
    }
}

bool clsVellBarChart::hasOther() const
{
    if (m_displayType != VellChartKinds::DISPLAY_HORIZONTAL)
        return false;
    return std::any_of(m_horizontalBars.cbegin(), m_horizontalBars.cend(),
                       [](clsVellBarChartHorizontalBar *bar) { return bar && bar->data() && bar->data()->isOther(); });
}

clsVellBarData *clsVellBarChart::getBarData(int index) const
{
    if (index < 0 || index >= m_barCount) {
        qCCritical(qxCategory) << "getBarData" << "out of range:" << index;
        return nullptr;
    }
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_HORIZONTAL:
        return index < m_horizontalBars.size() && m_horizontalBars[index] ? m_horizontalBars[index]->data() : nullptr;
    case VellChartKinds::DISPLAY_VERTICAL:
        return index < m_verticalBars.size() && m_verticalBars[index] ? m_verticalBars[index]->data() : nullptr;
    default: qCCritical(qxCategory) << "getBarData" << "unknown display type" << m_displayType; return nullptr;
    }
}

void clsVellBarChart::handleSetBarBrush(QColor)
{
}

// ---- Scrolling

void clsVellBarChart::wheelEvent(QWheelEvent *e)
{
    const int delta = e->angleDelta().y();
    if (delta != 0 && !m_scrollBar.isHidden()) {
        qCDebug(qxCategory) << "wheelEvent->angleDelta()=" << delta;
        const int v = m_scrollBar.value();
        const int next = delta > 0 ? std::max(v, 1) - 1 : std::min(v + 1, m_scrollBar.maximum());
        if (next != v)
            m_scrollBar.setValue(next);
    }
    e->accept();
}

void clsVellBarChart::handleScrollValueChanged(int scrollValue)
{
    qCDebug(qxCategory) << "handleScrollValueChanged" << scrollValue;
    if (m_displayType != VellChartKinds::DISPLAY_HORIZONTAL)
        return;
    qCDebug(qxCategory) << "handleScrollValueChanged" << "recalc size:" << size() << "framesize:"
                        << frameGeometry().size();
    recalcSizesHorizontal(size(), false);
}

void clsVellBarChart::scrollToBar(clsVellBarChartHorizontalBar *bar)
{
    if (!bar || m_displayType != VellChartKinds::DISPLAY_HORIZONTAL)
        return;
    const int i = static_cast<int>(m_horizontalBars.indexOf(bar));
    if (i < 0) {
        qCWarning(qxCategory) << "scrollToBar: bar not found in chart";
        return;
    }
    const int y = bar->y();
    qCDebug(qxCategory) << "scrollToBar: barIndex=" << i << "m_firstBarShown=" << m_firstBarShown
                        << "m_lastBarShown=" << m_lastBarShown << "bar y=" << y;
    const bool placedOnScreen = y >= 0 && y <= 5000;
    const bool inWindow = i >= m_firstBarShown && i <= m_lastBarShown;
    if (placedOnScreen && inWindow) {
        qCDebug(qxCategory) << "scrollToBar: bar is already visible on screen";
        return;
    }
    if (i > m_lastBarShown) {
        qCDebug(qxCategory) << "scrollToBar: scrolling down to show bar" << i;
    } else if (i < m_firstBarShown) {
        qCDebug(qxCategory) << "scrollToBar: scrolling up to show bar" << i;
    } else {
        qCDebug(qxCategory) << "scrollToBar: bar is off-screen, scrolling to" << i;
    }
    m_scrollBar.setValue(i);
}

// ---- Sorting

void clsVellBarChart::cycleSortButtons(clsSvgActionButton *clicked, clsSvgActionButton *other)
{
    switch (clicked->tristate()) {
    case clsSvgActionButton::TRISTATE_NORMAL: clicked->setTristate(clsSvgActionButton::TRISTATE_DISABLED); break;
    case clsSvgActionButton::TRISTATE_DISABLED: clicked->setTristate(clsSvgActionButton::TRISTATE_ACTIVE); break;
    case clsSvgActionButton::TRISTATE_ACTIVE: clicked->setTristate(clsSvgActionButton::TRISTATE_NORMAL); break;
    default: break;
    }
    other->setTristate(clsSvgActionButton::TRISTATE_NORMAL);
    const clsQuestionGrade::SORT_t order = rebuildSortValue();
    if (order != m_sortOrder) {
        m_sortOrder = order;
        emit on_sortOrderChanged(order);
    }
    updateSortButtonAccessibility();
}

void clsVellBarChart::handleSortByValueClick(bool)
{
    cycleSortButtons(m_sortByValueButton, m_sortByVotesButton);
}

void clsVellBarChart::handleSortByVotesClick(bool)
{
    cycleSortButtons(m_sortByVotesButton, m_sortByValueButton);
}

clsQuestionGrade::SORT_t clsVellBarChart::rebuildSortValue()
{
    const auto votes = m_sortByVotesButton->tristate();
    const auto value = m_sortByValueButton->tristate();
    if (votes == clsSvgActionButton::TRISTATE_ACTIVE)
        return clsQuestionGrade::SORT_COUNT_ASCENDING;
    if (votes == clsSvgActionButton::TRISTATE_DISABLED)
        return clsQuestionGrade::SORT_COUNT_DESCENDING;
    if (value == clsSvgActionButton::TRISTATE_DISABLED)
        return clsQuestionGrade::SORT_RESPONSE_DESCENDING;
    if (value == clsSvgActionButton::TRISTATE_ACTIVE)
        return clsQuestionGrade::SORT_RESPONSE_ASCENDING;
    return clsQuestionGrade::SORT_ARRIVAL_ASCENDING;
}

void clsVellBarChart::deconstructSortValue()
{
    if (m_displayType != VellChartKinds::DISPLAY_HORIZONTAL) {
        m_sortByValueButton->setVisibility(false);
        m_sortByVotesButton->setVisibility(false);
        m_resultsOverviewButton->setVisibility(false);
        return;
    }
    m_sortByValueButton->setVisibility(true);
    m_sortByVotesButton->setVisibility(true);
    for (const ChartSortStates &states : kChartSortStates) {
        if (states.order == m_sortOrder) {
            m_sortByValueButton->setTristate(states.value);
            m_sortByVotesButton->setTristate(states.votes);
        }
    }
    updateSortButtonAccessibility();
}

QString clsVellBarChart::sortStateDescription(clsSvgActionButton::TRISTATE_t state)
{
    switch (state) {
    case clsSvgActionButton::TRISTATE_ACTIVE: return QStringLiteral("sorted ascending");
    case clsSvgActionButton::TRISTATE_DISABLED: return QStringLiteral("sorted descending");
    default: return QStringLiteral("unsorted");
    }
}

void clsVellBarChart::updateSortButtonAccessibility()
{
    m_sortByValueButton->setAccessibleName(
        QStringLiteral("Sort Response column, %1").arg(sortStateDescription(m_sortByValueButton->tristate())));
    m_sortByVotesButton->setAccessibleName(
        QStringLiteral("Sort Count column, %1").arg(sortStateDescription(m_sortByVotesButton->tristate())));
    if (!QAccessible::isActive())
        return;
    for (clsSvgActionButton *button : {m_sortByValueButton, m_sortByVotesButton}) {
        QAccessibleEvent event(button, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void clsVellBarChart::handleResultsOverviewClicked(bool checked)
{
    emit on_resultsOverviewClicked(checked);
}

// ---- Focus chain, keyboard highlight and hover

void clsVellBarChart::setupBarTabOrder()
{
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_VERTICAL: chartChainTabOrder(m_sortByVotesButton, m_verticalBars); break;
    case VellChartKinds::DISPLAY_HORIZONTAL: chartChainTabOrder(m_sortByVotesButton, m_horizontalBars); break;
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        chartChainTabOrder(m_sortByVotesButton, m_horizontalBarsNoTopLabel);
        break;
    default: qCDebug(qxCategory) << "setupBarTabOrder: unsupported display type" << m_displayType; break;
    }
}

void clsVellBarChart::handleHilightNextResponseOnResultsChart()
{
    const int n = m_barCount;
    const int s = m_selectedBarIndex;
    if (n < 1)
        return;
    const int index = (s >= -1 && s + 1 < n) ? s + 1 : 0;
    if (m_displayType == VellChartKinds::DISPLAY_HORIZONTAL && index < m_horizontalBars.size()) {
        m_horizontalBars[index]->setHoverState(true);
    } else if (m_displayType == VellChartKinds::DISPLAY_VERTICAL && index < m_verticalBars.size()) {
        m_verticalBars[index]->setHoverState(true);
    } else {
        qCCritical(qxCategory) << "handleHilightNextResponseOnResultsChart" << "unexpected display" << m_displayType;
    }
}

void clsVellBarChart::handleHilightPreviousResponseOnResultsChart()
{
    const int n = m_barCount;
    const int s = m_selectedBarIndex;
    if (n < 1)
        return;
    const int index = s <= 0 ? n - 1 : std::min(s, n) - 1;
    if (m_displayType == VellChartKinds::DISPLAY_HORIZONTAL && index < m_horizontalBars.size()) {
        m_horizontalBars[index]->setHoverState(true);
    } else if (m_displayType == VellChartKinds::DISPLAY_VERTICAL && index < m_verticalBars.size()) {
        m_verticalBars[index]->setHoverState(true);
    } else {
        qCCritical(qxCategory) << "handleHilightPreviousResponseOnResultsChart" << "unexpected display"
                               << m_displayType;
    }
}

void clsVellBarChart::handleHoveringOnHorizontalBar(clsVellBarChartHorizontalBar *horizontalBar)
{
    if (!horizontalBar)
        return;
    const int i = static_cast<int>(m_horizontalBars.indexOf(horizontalBar));
    if (i == m_selectedBarIndex)
        return;
    if (m_selectedBarIndex >= 0 && m_selectedBarIndex < m_horizontalBars.size() && m_horizontalBars[m_selectedBarIndex])
        m_horizontalBars[m_selectedBarIndex]->setHoverState(false);
    m_selectedBarIndex = i;
}

void clsVellBarChart::handleHoveringOnVerticalBar(clsVellBarChartVerticalBar *verticalBar)
{
    const int i = static_cast<int>(m_verticalBars.indexOf(verticalBar));
    if (i == m_selectedBarIndex)
        return;
    if (m_selectedBarIndex >= 0 && m_selectedBarIndex < m_verticalBars.size() && m_verticalBars[m_selectedBarIndex])
        m_verticalBars[m_selectedBarIndex]->setHoverState(false);
    m_selectedBarIndex = i;
}

void clsVellBarChart::handleSelectNextCorrectAnswer()
{
    if (m_barCount <= 0 || m_selectedBarIndex < 0 || m_selectedBarIndex > m_barCount - 1)
        return;
    if (m_displayType == VellChartKinds::DISPLAY_HORIZONTAL && m_selectedBarIndex < m_horizontalBars.size()) {
        m_horizontalBars[m_selectedBarIndex]->emitOnClick();
    } else if (m_displayType == VellChartKinds::DISPLAY_VERTICAL && m_selectedBarIndex < m_verticalBars.size()) {
        clsVellBarChartVerticalBar *bar = m_verticalBars[m_selectedBarIndex];
        qCDebug(qxCategory) << QStringLiteral("label=%1, m_selectedBarIndex=%2")
                                   .arg(bar->data() ? bar->data()->getLabel() : QString())
                                   .arg(m_selectedBarIndex);
        bar->emitOnClick();
    } else {
        qCCritical(qxCategory) << "handleSelectNextCorrectAnswer" << "unexpected display" << m_displayType;
    }
}

// ---- Label look-ups and removal

bool clsVellBarChart::hasBar(const QString &label) const
{
    return m_barDataMap.contains(label);
}

bool clsVellBarChart::hasBarAnyCase(const QString &label) const
{
    qCDebug(qxCategory) << "hasBarAnyCase" << "barLabel: " << label;
    const QStringList keys = m_barDataMap.keys();
    for (const QString &key : keys) {
        qCDebug(qxCategory) << "key : " << key;
        if (QString::compare(key, label, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

clsVellBarData *clsVellBarChart::getBarData(const QString &label) const
{
    const auto it = m_barDataMap.constFind(label);
    if (it == m_barDataMap.cend()) {
        qCCritical(qxCategory) << "getBarData" << "not found:" << label;
        return nullptr;
    }
    return it.value();
}

clsVellBarData *clsVellBarChart::getBarDataAnyCase(const QString &label) const
{
    const QStringList keys = m_barDataMap.keys();
    for (const QString &key : keys) {
        if (QString::compare(key, label, Qt::CaseInsensitive) == 0)
            return m_barDataMap.value(key);
    }
    qCCritical(qxCategory) << "getBarDataAnyCase" << "not found:" << label;
    return nullptr;
}

clsVellBarChartHorizontalBar *clsVellBarChart::findOtherBar(clsVellBarData *barData) const
{
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        if (bar && bar->data() == barData)
            return bar;
    }
    return nullptr;
}

// Drops every entry of the record; the last key it was found under.
QString clsVellBarChart::removeFromBarDataMap(clsVellBarData *barData)
{
    QString found;
    for (auto it = m_barDataMap.begin(); it != m_barDataMap.end();) {
        if (it.value() == barData) {
            found = it.key();
            qCDebug(qxCategory) << "labelFrombarDataMap: " << found;
            it = m_barDataMap.erase(it);
        } else {
            ++it;
        }
    }
    return found;
}

void clsVellBarChart::updateBarDataMap(clsVellBarData *barData)
{
    if (!barData)
        return;
    for (auto it = m_barDataMap.begin(); it != m_barDataMap.end();) {
        it = it.value() == barData ? m_barDataMap.erase(it) : std::next(it);
    }
    const QString label = barData->getLabel();
    if (label.isEmpty() && barData->isOther() && barData->m_isQuiz)
        return;
    m_barDataMap[label] = barData;
}

void clsVellBarChart::removeHBar(clsVellBarChartHorizontalBar *horizontalBar)
{
    qCDebug(qxCategory) << "removeHBar";
    if (!horizontalBar || !horizontalBar->data())
        return;
    clsVellBarData *data = horizontalBar->data();
    qCDebug(qxCategory) << "removing bar with label: " << data->getLabel();
    const QString key = removeFromBarDataMap(data);

    disconnect(horizontalBar, &clsVellBarChartHorizontalBar::on_click, this, &clsVellBarChart::handleHBarClickFromUser);
    disconnect(horizontalBar, &clsVellBarChartHorizontalBar::on_toggleBest, this,
               &clsVellBarChart::handleHBarTogglePreferred);
    disconnect(horizontalBar, &clsVellBarChartHorizontalBar::on_editTextChanged, this,
               &clsVellBarChart::handleEditTextChanged);
    disconnect(horizontalBar, &clsVellBarChartHorizontalBar::on_preferredChanged, this,
               &clsVellBarChart::handlePreferredChanged);
    disconnect(horizontalBar, &clsVellBarChartHorizontalBar::on_hovering, this,
               &clsVellBarChart::handleHoveringOnHorizontalBar);
    disconnect(this, &clsVellBarChart::on_hoverVisibilityChanged, horizontalBar,
               &clsVellBarChartHorizontalBar::handleHoverVisibility);

    m_horizontalBars.removeAll(horizontalBar);
    m_barIndexMap.remove(key);
    m_barCount = static_cast<int>(m_horizontalBars.size());
    emit on_barCountUpdated(m_barCount);
    data->deleteLater();
    horizontalBar->deleteLater();
}

void clsVellBarChart::clearHorizontalBars()
{
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        if (bar)
            bar->deleteLater();
    }
    for (clsVellBarData *data : m_barDataMap) {
        if (data)
            data->deleteLater();
    }
    m_horizontalBars.clear();
    m_barDataMap.clear();
    m_barCount = 0;
}

// ---- Grading and answer keys

void clsVellBarChart::handleAddCorrectAnswerClickedOnPollResults()
{
    qCDebug(qxCategory) << "handleAddCorrectAnswerClickedOnPollResults";
    emit on_addCorrectAnswerButtonClickedOnPollResults();
}

void clsVellBarChart::handleEditCorrectAnswerClickedOnPollResults(QString &answer)
{
    qCDebug(qxCategory) << "handleEditCorrectAnswerClickedOnPollResults" << answer;
    emit on_editCorrectAnswerButtonClickedOnPollResults(answer);
}

// ---- Grading by clicks

namespace {

// Labels of the chart view's three multiple-answer header charts.
const QString kChartMaCorrectLabel = QStringLiteral("Correct");
const QString kChartMaPartiallyCorrectLabel = QStringLiteral("Partially Correct");
const QString kChartMaIncorrectLabel = QStringLiteral("Incorrect");

void chartAppendOnce(QStringList &list, const QString &label)
{
    if (!list.contains(label))
        list.append(label);
}

// A bar that is not correct becomes incorrect; true when it was re-set.
bool chartMarkIncorrectUnlessCorrect(clsVellBarData *data, QStringList &barsAffected)
{
    if (data->isCorrect())
        return false;
    data->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
    chartAppendOnce(barsAffected, data->getLabel());
    return true;
}

template <class Bar>
void chartSetAllUngraded(const QList<Bar *> &bars, QStringList &barsAffected)
{
    for (Bar *bar : bars) {
        clsVellBarData *data = bar ? bar->data() : nullptr;
        if (!data)
            continue;
        data->setSelection(clsVellBarData::SELECTION_UNGRADED, clsVellBarData::PREFERRED_NA);
        chartAppendOnce(barsAffected, data->getLabel());
    }
}

bool chartSaCaseSensitivityFlag()
{
    return IMainWindow::g_singleton ? IMainWindow::g_singleton->getSaCaseSensitivityFeatureFlag() : true;
}

} // namespace

void clsVellBarChart::emitGradingChange(const GradingChange &c)
{
    emit on_gradingChanged(c.barsAffected, c.totalBars, c.correctBars, c.triggerAnswerList, c.isTriggerCorrectList,
                           c.otherAnswer, c.isOtherCorrect, c.isOther, c.isRevert, c.isDelete);
}

void clsVellBarChart::normaliseToUngraded(QStringList &barsAffected)
{
    setResponseType(RESPONSE_UNGRADED);
    if (m_displayType == VellChartKinds::DISPLAY_VERTICAL)
        chartSetAllUngraded(m_verticalBars, barsAffected);
    else
        chartSetAllUngraded(m_horizontalBars, barsAffected);
}

QString clsVellBarChart::joinedCorrectVerticalLabels() const
{
    QString joined;
    for (clsVellBarChartVerticalBar *bar : m_verticalBars) {
        if (bar && bar->data() && bar->data()->isCorrect())
            joined += bar->data()->getLabel();
    }
    return joined;
}

int clsVellBarChart::countCorrectHBars(int *preferredYes) const
{
    int correct = 0;
    int preferred = 0;
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        clsVellBarData *data = bar ? bar->data() : nullptr;
        if (!data || !data->isCorrect())
            continue;
        ++correct;
        if (data->getPreferred() == clsVellBarData::PREFERRED_YES)
            ++preferred;
    }
    if (preferredYes)
        *preferredYes = preferred;
    return correct;
}

clsVellBarChart::HBarTally
clsVellBarChart::tallyHorizontalBars(const std::function<bool(const clsVellBarData *)> &otherCounts) const
{
    HBarTally tally;
    tally.totalBars = m_barCount;
    for (int i = 0; i < m_horizontalBars.size(); ++i) {
        clsVellBarData *data = m_horizontalBars[i] ? m_horizontalBars[i]->data() : nullptr;
        if (!data)
            continue;
        if (data->isOther() && data->getLabel().isEmpty()) {
            if (!data->isCorrect()) {
                --tally.totalBars;
                continue;
            }
            qCWarning(qxCategory) << "tallyHorizontalBars" << "undefined other marked correct";
        }
        if (!data->isCorrect() || (data->isOther() && !otherCounts(data)))
            continue;
        ++tally.correctBars;
        if (tally.preferredIndex < 0 && data->getPreferred() == clsVellBarData::PREFERRED_YES)
            tally.preferredIndex = i;
    }
    return tally;
}

void clsVellBarChart::announceGradingChange(QWidget *widget, bool isCorrect, int correctCount)
{
    if (!widget || !QAccessible::isActive())
        return;
    const QString &text = isCorrect          ? TEXT_ANNOUNCE_MARKED_CORRECT
                          : correctCount > 0 ? TEXT_ANNOUNCE_MARKED_INCORRECT
                                             : TEXT_ANNOUNCE_MARKED_UNGRADED;
    qCDebug(qxCategory) << "announceGradingChange" << "Announcing:" << text;
    AccessibilityHelper::announceToScreenReader(text);
}

void clsVellBarChart::handleBarSelection(clsVellBarData::GRADESELECTION_t selection)
{
    qCDebug(qxCategory) << "handleBarSelection" << selection;
}

void clsVellBarChart::handleBarClick(clsVellBarChartVerticalBar *verticalBar)
{
    clsVellBarData *data = verticalBar ? verticalBar->data() : nullptr;
    if (!data) {
        qCCritical(qxCategory) << "handleBarClick" << "null data";
        return;
    }
    const QString label = data->getLabel();
    const bool wasCorrect = data->isCorrect();
    const bool isMultipleAnswer = m_questionType == clsQuestionTypes::POLL_QUESTION_MA;
    GradingChange change;
    change.isOther = data->isOther();
    if (data->isOther()) {
        change.otherAnswer = label;
        change.isOtherCorrect = !wasCorrect;
    } else if (isMultipleAnswer) {
        // The combination graded so far stops being the correct one.
        const QString before = joinedCorrectVerticalLabels();
        if (!before.isEmpty()) {
            change.triggerAnswerList << before;
            change.isTriggerCorrectList << false;
        }
    } else {
        change.triggerAnswerList << label;
        change.isTriggerCorrectList << !wasCorrect;
    }
    if (m_responseType == RESPONSE_ANONYMOUS) {
        qCWarning(qxCategory) << "handleBarClick" << "ignoring click, anon";
        return;
    }

    if (wasCorrect) {
        data->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
    } else {
        data->setCorrect();
        data->setPreferred(clsVellBarData::PREFERRED_NA);
    }
    change.barsAffected << label;

    change.correctBars = static_cast<int>(std::count_if(m_verticalBars.cbegin(), m_verticalBars.cend(),
                                                        [](clsVellBarChartVerticalBar *bar) {
                                                            return bar && bar->data() && bar->data()->isCorrect();
                                                        }));
    announceGradingChange(verticalBar, !wasCorrect, change.correctBars);
    if (change.correctBars == 0) {
        normaliseToUngraded(change.barsAffected);
    } else {
        setResponseType(RESPONSE_GRADED);
        for (clsVellBarChartVerticalBar *bar : m_verticalBars) {
            if (bar && bar->data())
                chartMarkIncorrectUnlessCorrect(bar->data(), change.barsAffected);
        }
    }
    update();

    if (isMultipleAnswer) {
        const QString after = joinedCorrectVerticalLabels();
        if (!after.isEmpty()) {
            change.triggerAnswerList << after;
            change.isTriggerCorrectList << true;
        }
    }
    change.totalBars = m_barCount;
    emitGradingChange(change);
}

void clsVellBarChart::handleHBarClickFromUser(clsVellBarChartHorizontalBar *horizontalBar)
{
    handleHBarClick(horizontalBar, true);
}

// A user click on the key of a poll removes the key; true when nothing else is to be done.
bool clsVellBarChart::handleUserClickOnAnswerKey(clsVellBarData *barData)
{
    if (barData->m_isQuiz) {
        if (barData->isOther() && barData->isCorrect())
            emit on_quizOtherBarClicked();
        return false;
    }
    if (!barData->isCorrect())
        return false;
    clsVellBarData *other = getOtherBarData();
    if (!other)
        return false;
    const Qt::CaseSensitivity cs = isAnswerMatchExact() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (QString::compare(barData->getLabel(), other->getLabel(), cs) != 0)
        return false;
    removeOldAnswerKeyForPoll(other->getLabel());
    return true;
}

// Toggles the clicked row; true when a quiz key row nobody chose is to be removed afterwards.
bool clsVellBarChart::toggleClickedHBar(clsVellBarData *barData, GradingChange &change)
{
    bool removeAfter = false;
    if (barData->isCorrect()) {
        barData->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
        if (barData->isOther()) {
            if (!barData->m_isQuiz) {
                qCDebug(qxCategory) << "handleHBarClick" << "blanking other as it is marked incorrect";
                barData->m_label.clear();
            } else if (barData->m_count > 0) {
                barData->m_isOther = false;
            } else {
                removeAfter = true;
            }
        }
    } else {
        int preferredYes = 0;
        const int correct = countCorrectHBars(&preferredYes);
        barData->setCorrect();
        if (correct >= 1 && preferredYes >= 1) {
            barData->setPreferred(clsVellBarData::PREFERRED_NOT);
            emit on_preferredChanged(barData, nullptr);
        } else {
            barData->setPreferred(clsVellBarData::PREFERRED_NA);
        }
    }
    change.barsAffected << barData->getLabel();
    return removeAfter;
}

namespace {

// A correct answer sent again: a student answer not listed yet, else as the instructor answer.
void chartResendCorrect(const clsVellBarData *data, QStringList &triggers, QList<bool> &corrects,
                        QString &otherAnswer, bool &isOther, bool &isOtherCorrect)
{
    if (!data->isOther() && !triggers.contains(data->getLabel())) {
        triggers << data->getLabel();
        corrects << true;
        return;
    }
    otherAnswer = data->getLabel();
    isOther = true;
    isOtherCorrect = true;
}

} // namespace

void clsVellBarChart::walkGradedHBars(const HBarTally &tally, GradingChange &c)
{
    const bool saCaseSensitivity = chartSaCaseSensitivityFlag() && m_questionType == clsQuestionTypes::POLL_QUESTION_SA;
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        clsVellBarData *d = bar ? bar->data() : nullptr;
        if (!d || chartMarkIncorrectUnlessCorrect(d, c.barsAffected))
            continue;
        if (tally.correctBars == 1) {
            if (d->getPreferred() == clsVellBarData::PREFERRED_YES) {
                chartResendCorrect(d, c.triggerAnswerList, c.isTriggerCorrectList, c.otherAnswer, c.isOther,
                                   c.isOtherCorrect);
            } else if (saCaseSensitivity) {
                if (!d->isOther()) {
                    if (!c.triggerAnswerList.contains(d->getLabel())) {
                        c.triggerAnswerList << d->getLabel();
                        c.isTriggerCorrectList << true;
                    }
                } else {
                    c.otherAnswer = d->getLabel();
                    c.isOther = true;
                    c.isOtherCorrect = true;
                }
            }
            d->setPreferred(clsVellBarData::PREFERRED_NA);
        } else if (tally.preferredIndex < 0 && d->getPreferred() == clsVellBarData::PREFERRED_YES) {
            chartResendCorrect(d, c.triggerAnswerList, c.isTriggerCorrectList, c.otherAnswer, c.isOther,
                               c.isOtherCorrect);
        }
    }
}

// The instructor answer travels as otherAnswer, never among the student answers.
void clsVellBarChart::moveInstructorAnswerOutOfTriggers(bool isQuiz, GradingChange &c)
{
    QString key;
    if (!isQuiz) {
        clsVellBarData *other = getOtherBarData();
        if (other)
            key = other->getLabel();
    } else {
        key = m_answerKey;
    }
    const qsizetype index = key.isEmpty() ? -1 : c.triggerAnswerList.indexOf(key);
    if (index < 0)
        return;
    qCDebug(qxCategory) << "handleHBarClick" << "Remove stuAnswerIdx, getOtherBarData()->getLabel()=" << key;
    c.isOtherCorrect = c.isTriggerCorrectList.value(index);
    c.otherAnswer = m_answerKey;
    c.triggerAnswerList.removeAt(index);
    if (index < c.isTriggerCorrectList.size())
        c.isTriggerCorrectList.removeAt(index);
    c.isOther = true;
}

void clsVellBarChart::handleHBarClick(clsVellBarChartHorizontalBar *horizontalBar, bool isFromUser)
{
    if (!horizontalBar) {
        qCDebug(qxCategory) << "handleHBarClick" << "Unexpected NULL horizontalBar";
        return;
    }
    clsVellBarData *data = horizontalBar->data();
    if (!data) {
        qCCritical(qxCategory) << "handleHBarClick" << "null data";
        return;
    }
    if (isFromUser && handleUserClickOnAnswerKey(data))
        return;
    const bool wasCorrect = data->isCorrect();
    qCDebug(qxCategory) << "handleHBarClick" << data->getLabel() << "correct" << chartBoolText(wasCorrect)
                        << "isFromUser" << chartBoolText(isFromUser);
    if (m_responseType == RESPONSE_ANONYMOUS) {
        qCWarning(qxCategory) << "handleHBarClick" << "ignoring click, anon";
        return;
    }
    if (m_questionType == clsQuestionTypes::POLL_QUESTION_MA) {
        handleMAHBarClick(horizontalBar);
        return;
    }

    GradingChange change;
    if (data->isOther()) {
        change.otherAnswer = data->getLabel();
        change.isOtherCorrect = !wasCorrect;
    } else {
        change.triggerAnswerList << data->getLabel();
        change.isTriggerCorrectList << !wasCorrect;
    }
    change.isOther = data->isOther();
    const bool removeAfter = toggleClickedHBar(data, change);

    // An instructor answer equal to a student answer counts once; formula answers compare exactly.
    const bool exact = m_isShortAnswerCaseSensitive || m_questionType == clsQuestionTypes::POLL_QUESTION_STEM;
    const HBarTally tally = tallyHorizontalBars([this, exact](const clsVellBarData *d) {
        return !hasStudentBarFor(d, d->getLabel(), exact);
    });
    announceGradingChange(horizontalBar, !wasCorrect, tally.correctBars);
    if (beginGradedWalk(tally, change)) {
        walkGradedHBars(tally, change);
        moveInstructorAnswerOutOfTriggers(data->m_isQuiz, change);
    }
    update();
    emitGradingChange(change);

    if (removeAfter)
        removeHBar(horizontalBar);
    recalcSizesHorizontal(size(), false);
}

void clsVellBarChart::handleMAHBarClick(clsVellBarChartHorizontalBar *horizontalBar)
{
    clsVellBarData *data = horizontalBar ? horizontalBar->data() : nullptr;
    if (!data) {
        qCCritical(qxCategory) << "handleMAHBarClick" << "null data";
        return;
    }
    const QString label = data->getLabel();
    if (label == kChartMaCorrectLabel) {
        update();
        return;
    }
    if (label != kChartMaPartiallyCorrectLabel && label != kChartMaIncorrectLabel)
        return;
    if (data->m_accordionClosed)
        emit on_accordionOpen();
    else
        emit on_accordionClosed();
    data->m_accordionClosed = !data->m_accordionClosed;
    update();
}

void clsVellBarChart::handleAccordionOpen(clsVellBarChartHorizontalBar *)
{
    emit on_accordionOpen();
}

void clsVellBarChart::handleAccordionClosed(clsVellBarChartHorizontalBar *)
{
    emit on_accordionClosed();
}

void clsVellBarChart::handleHBarTogglePreferred(clsVellBarChartHorizontalBar *horizontalBar)
{
    clsVellBarData *data = horizontalBar ? horizontalBar->data() : nullptr;
    if (!data) {
        qCCritical(qxCategory) << "handleHBarTogglePreferred" << "unexpected null";
        return;
    }
    switch (data->getPreferred()) {
    case clsVellBarData::PREFERRED_NOT: {
        data->setPreferred(clsVellBarData::PREFERRED_YES);
        clsVellBarData *previous = nullptr;
        for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
            clsVellBarData *d = bar ? bar->data() : nullptr;
            if (!d || d == data || d->getPreferred() != clsVellBarData::PREFERRED_YES)
                continue;
            d->setPreferred(clsVellBarData::PREFERRED_NOT);
            previous = d;
        }
        emit on_preferredChanged(data, previous);
        update();
        break;
    }
    case clsVellBarData::PREFERRED_YES:
        qCWarning(qxCategory) << "handleHBarTogglePreferred" << "cannot unselect preferred";
        break;
    default: break;
    }
}

void clsVellBarChart::handlePreferredChanged(clsVellBarData *barData)
{
    emit on_preferredChanged(barData, nullptr);
}

void clsVellBarChart::handleEditTextChanged(clsVellBarData *barData)
{
    if (!barData) {
        qCCritical(qxCategory) << "handleEditTextChanged" << "unexpected null";
        return;
    }
    qCDebug(qxCategory) << "handleEditTextChanged" << "recalculating sizes for" << barData->getLabel();
    recalcSizesHorizontal(size(), false);
    emit on_editTextChanged(barData);
    updateBarDataMap(barData);
    if (barData->getLabel().isEmpty())
        return;
    clsVellBarChartHorizontalBar *bar = findOtherBar(barData);
    if (!bar) {
        qCCritical(qxCategory) << "handleEditTextChanged" << "failed to find" << barData->getLabel();
        return;
    }
    if (!barData->isCorrect())
        handleHBarClick(bar, false);
}

void clsVellBarChart::finishEditing()
{
    if (m_displayType != VellChartKinds::DISPLAY_HORIZONTAL)
        return;
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        if (bar && bar->data() && bar->data()->isOther())
            bar->finishEditing(false);
    }
}

void clsVellBarChart::setCorrectAnswerList(QList<QString> list)
{
    m_correctAnswerList = list;
    clsVellBarData *data = m_horizontalBars.isEmpty() || !m_horizontalBars.first() ? nullptr
                                                                                   : m_horizontalBars.first()->data();
    if (!data || !data->getLabel().contains(kChartMaCorrectLabel))
        return;
    QStringList upper;
    for (const QString &answer : list)
        upper << answer.toUpper();
    data->m_label = kChartMaCorrectLabel + QStringLiteral(" (") + upper.join(QStringLiteral(", ")) + QLatin1Char(')');
    update();
}

namespace {

template <class Bar>
clsVellBarData *chartFirstRecord(const QList<Bar *> &bars)
{
    return bars.isEmpty() || !bars.first() ? nullptr : bars.first()->data();
}

} // namespace

void clsVellBarChart::closeAccordionOnPartiallyCorrectBar()
{
    clsVellBarData *data = chartFirstRecord(m_horizontalBars);
    if (!data || !data->getLabel().contains(kChartMaPartiallyCorrectLabel))
        return;
    data->m_accordionClosed = true;
    update();
}

void clsVellBarChart::closeAccordionOnIncorrectBar()
{
    clsVellBarData *data = chartFirstRecord(m_horizontalBars);
    if (!data || !data->getLabel().contains(kChartMaIncorrectLabel))
        return;
    data->m_accordionClosed = true;
    update();
}

// ---- Answer keys

clsVellBarData *clsVellBarChart::getOtherBarData() const
{
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_HORIZONTAL: {
        const int n = std::min(m_barCount, static_cast<int>(m_horizontalBars.size()));
        for (int i = 0; i < n; ++i) {
            clsVellBarData *data = m_horizontalBars[i] ? m_horizontalBars[i]->data() : nullptr;
            if (data && data->isOther())
                return data;
        }
        qCCritical(qxCategory) << "getOtherBarData" << "no other bar found";
        return nullptr;
    }
    case VellChartKinds::DISPLAY_VERTICAL:
        qCWarning(qxCategory) << "getOtherBarData" << "no other bar for vertical";
        return nullptr;
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        qCWarning(qxCategory) << "getOtherBarData" << "no other bar for horizontal without top label";
        return nullptr;
    default: qCCritical(qxCategory) << "getOtherBarData" << "unexpected display" << m_displayType; return nullptr;
    }
}

// Formula answers, and short answers while their case sensitivity is on, match exactly.
bool clsVellBarChart::isAnswerMatchExact() const
{
    return m_questionType == clsQuestionTypes::POLL_QUESTION_STEM
        || (m_questionType == clsQuestionTypes::POLL_QUESTION_SA && m_isShortAnswerCaseSensitive);
}

bool clsVellBarChart::hasAnswerKeyMatch(const QString &answer) const
{
    return isAnswerMatchExact() ? hasBar(answer) : hasBarAnyCase(answer);
}

// Another record under the answer; the edited key row itself may sit in the map too.
bool clsVellBarChart::hasStudentBarFor(const clsVellBarData *other, const QString &answer, bool exact) const
{
    const Qt::CaseSensitivity cs = exact ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (auto it = m_barDataMap.cbegin(); it != m_barDataMap.cend(); ++it) {
        if (it.value() != other && QString::compare(it.key(), answer, cs) == 0)
            return true;
    }
    return false;
}

clsVellBarData *clsVellBarChart::matchStudentBar(const QString &answer) const
{
    if (!hasAnswerKeyMatch(answer))
        return nullptr;
    return isAnswerMatchExact() ? getBarData(answer) : getBarDataAnyCase(answer);
}

// The student row of the key, else the key row the chart made itself (kept out of the label map).
clsVellBarData *clsVellBarChart::findQuizAnswerKeyData(const QString &answerKey) const
{
    if (hasBarAnyCase(answerKey))
        return getBarDataAnyCase(answerKey);
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        clsVellBarData *data = bar ? bar->data() : nullptr;
        if (data && data->isOther() && QString::compare(data->getLabel(), answerKey, Qt::CaseInsensitive) == 0)
            return data;
    }
    return nullptr;
}

void clsVellBarChart::removeOldAnswerKeyForQuiz(QString oldAnswerKey)
{
    qCDebug(qxCategory) << "removeOldAnswerKeyForQuiz" << "oldAnswerKey: " << oldAnswerKey;
    clsVellBarData *data = oldAnswerKey.isEmpty() ? nullptr : findQuizAnswerKeyData(oldAnswerKey);
    if (data && data->isCorrect()) {
        if (clsVellBarChartHorizontalBar *bar = findOtherBar(data))
            handleHBarClick(bar, false);
        else
            qCDebug(qxCategory) << "removeOldAnswerKeyForQuiz" << " Unexpected NULL bar";
    }
    recalcSizesHorizontal(size(), false);
}

void clsVellBarChart::addNewAnswerKeyForQuiz(QString newAnswerKey)
{
    qCDebug(qxCategory) << "addNewAnswerKeyForQuiz" << "newAnswerKey: " << newAnswerKey;
    if (newAnswerKey.isEmpty()) {
        qCDebug(qxCategory) << "addNewAnswerKeyForQuiz" << "Not adding empty answer key";
        return;
    }
    m_answerKey = newAnswerKey;
    if (hasBarAnyCase(newAnswerKey)) {
        qCDebug(qxCategory) << "addNewAnswerKeyForQuiz" << "Found existing bar which has answer: " << newAnswerKey;
        clsVellBarData *data = getBarDataAnyCase(newAnswerKey);
        if (!data) {
            qCDebug(qxCategory) << "addNewAnswerKeyForQuiz" << " Unexpected NULL barData";
            return;
        }
        clsVellBarChartHorizontalBar *bar = findOtherBar(data);
        if (!bar) {
            qCDebug(qxCategory) << "addNewAnswerKeyForQuiz" << " Unexpected NULL bar";
            return;
        }
        data->m_isOther = true;
        if (data->isCorrect()) {
            GradingChange change;
            change.barsAffected << newAnswerKey;
            change.totalBars = m_barCount;
            change.correctBars = countCorrectHBars(nullptr);
            change.otherAnswer = newAnswerKey;
            change.isOtherCorrect = true;
            change.isOther = true;
            emitGradingChange(change);
        } else {
            handleHBarClick(bar, false);
        }
    } else {
        qCDebug(qxCategory) << "addNewAnswerKeyForQuiz" << "No existing bar with answer: " << newAnswerKey;
        auto *data = new clsVellBarData(true, this);
        data->m_isQuiz = true;
        data->m_label = newAnswerKey;
        if (m_questionType == clsQuestionTypes::POLL_QUESTION_NUMERIC) {
            data->setQuestionType(clsQuestionTypes::POLL_QUESTION_NUMERIC);
            data->setDatatype(clsVellBarData::DATATYPE_FLOAT);
        } else if (m_questionType == clsQuestionTypes::POLL_QUESTION_SA) {
            data->setQuestionType(clsQuestionTypes::POLL_QUESTION_SA);
            data->setDatatype(clsVellBarData::DATATYPE_TEXT);
        }
        addBar(data);
        handleHBarClick(findOtherBar(data), false);
    }
    recalcSizesHorizontal(size(), false);
}

void clsVellBarChart::removeOldAnswerKeyForPoll(QString oldAnswerKey)
{
    qCDebug(qxCategory) << "removeOldAnswerKeyForPoll" << oldAnswerKey;
    if (oldAnswerKey.isEmpty()) {
        qCDebug(qxCategory) << "removeOldAnswerKeyForPoll" << "Old answerkey is empty. Nothing to do.";
        return;
    }
    clsVellBarData *other = getOtherBarData();
    if (!other) {
        qCDebug(qxCategory) << "removeOldAnswerKeyForPoll" << " Unexpected NULL";
        return;
    }
    m_oldAnswerKey = other->getLabel();
    m_answerKey.clear();
    other->m_label.clear();
    handleHBarClickForPollAnswerKeyBeforeSendingApiReq(findOtherBar(other), false, true, false);
}

void clsVellBarChart::addNewAnswerKeyForPoll(QString newAnswerKey, QString oldAnswerKey)
{
    qCDebug(qxCategory) << "addNewAnswerKeyForPoll" << "newAnswerKey: " << newAnswerKey;
    if (newAnswerKey.isEmpty()) {
        qCDebug(qxCategory) << "addNewAnswerKeyForPoll" << "Deleting answer key as new answer key is empty";
        return;
    }
    clsVellBarData *other = getOtherBarData();
    if (!other) {
        qCDebug(qxCategory) << "addNewAnswerKeyForPoll" << " Unexpected NULL";
        return;
    }
    m_answerKey = newAnswerKey;
    m_oldAnswerKey = oldAnswerKey;
    other->m_label = newAnswerKey;
    handleHBarClickForPollAnswerKeyBeforeSendingApiReq(findOtherBar(other), false, false, false);
}

// The poll's key row with its record; false (and a warning) otherwise.
bool clsVellBarChart::isPollAnswerKeyBar(clsVellBarChartHorizontalBar *horizontalBar) const
{
    clsVellBarData *data = horizontalBar->data();
    if (!data) {
        qCWarning(qxCategory) << "isPollAnswerKeyBar" << "null data";
        return false;
    }
    if (!data->isOther()) {
        qCWarning(qxCategory) << "isPollAnswerKeyBar" << "it is not other";
        return false;
    }
    if (data->m_isQuiz) {
        qCWarning(qxCategory) << "isPollAnswerKeyBar" << "it is not poll";
        return false;
    }
    return true;
}

// The key was removed: its row and the student answer it named stop being correct.
void clsVellBarChart::blankAnswerKeyRow(clsVellBarData *other, const QString &studentAnswer)
{
    qCDebug(qxCategory) << "blankAnswerKeyRow" << "blanking other as it is marked incorrect";
    other->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
    if (clsVellBarData *student = matchStudentBar(studentAnswer))
        student->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
}

// Marks the key row and the student answer equal to it correct; whether a best answer was already chosen.
bool clsVellBarChart::markAnswerKeyRowCorrect(clsVellBarData *other, clsVellBarData **student)
{
    int preferredYes = 0;
    const int correct = countCorrectHBars(&preferredYes);
    other->setCorrect();
    *student = matchStudentBar(other->getLabel());
    if (*student)
        (*student)->setCorrect();
    return correct >= 1 && preferredYes >= 1;
}

// Totals of the counting pass; false (after normalising to ungraded) when nothing is correct.
bool clsVellBarChart::beginGradedWalk(const HBarTally &tally, GradingChange &c)
{
    c.totalBars = tally.totalBars;
    c.correctBars = tally.correctBars;
    if (tally.correctBars == 0) {
        normaliseToUngraded(c.barsAffected);
        return false;
    }
    setResponseType(RESPONSE_GRADED);
    if (tally.correctBars > 1 && tally.preferredIndex < 0)
        emit on_preferredCorrectNotSet();
    return true;
}

void clsVellBarChart::handleHBarClickForPollAnswerKeyBeforeSendingApiReq(clsVellBarChartHorizontalBar *horizontalBar,
                                                                         bool, bool isIgnoreApiError, bool isDelete)
{
    if (!horizontalBar) {
        qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyBeforeSendingApiReq" << "Unexpected NULL horizontalBar";
        return;
    }
    m_answerKeyHorizontalBar = isIgnoreApiError ? nullptr : horizontalBar;
    if (!isPollAnswerKeyBar(horizontalBar))
        return;
    clsVellBarData *other = horizontalBar->data();
    const QString label = other->getLabel();
    qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyBeforeSendingApiReq" << label << "correct"
                        << chartBoolText(other->isCorrect());
    if (m_responseType == RESPONSE_ANONYMOUS) {
        qCWarning(qxCategory) << "handleHBarClickForPollAnswerKeyBeforeSendingApiReq" << "ignoring click, anon";
        return;
    }
    if (isDelete)
        m_deletedAnswerKeyHorizontalBar = horizontalBar;

    GradingChange c;
    c.otherAnswer = label;
    c.isOtherCorrect = !label.isEmpty();
    c.isOther = true;
    c.isDelete = isDelete;
    if (label.isEmpty()) {
        blankAnswerKeyRow(other, m_oldAnswerKey);
    } else {
        clsVellBarData *student = nullptr;
        const auto preferred =
            markAnswerKeyRowCorrect(other, &student) ? clsVellBarData::PREFERRED_NOT : clsVellBarData::PREFERRED_NA;
        other->setPreferred(preferred);
        if (student)
            student->setPreferred(preferred);
        if (preferred == clsVellBarData::PREFERRED_NOT)
            emit on_preferredChanged(other, nullptr);
    }
    c.barsAffected << label;

    const HBarTally tally = tallyHorizontalBars([this, &label](const clsVellBarData *d) {
        return !hasStudentBarFor(d, label, isAnswerMatchExact());
    });
    if (beginGradedWalk(tally, c)) {
        const bool saCaseSensitivity =
            chartSaCaseSensitivityFlag() && m_questionType == clsQuestionTypes::POLL_QUESTION_SA;
        for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
            clsVellBarData *d = bar ? bar->data() : nullptr;
            if (!d || chartMarkIncorrectUnlessCorrect(d, c.barsAffected))
                continue;
            const bool isYes = d->getPreferred() == clsVellBarData::PREFERRED_YES;
            if (tally.correctBars == 1) {
                // The remaining student answer goes out as correct, and the deleted key again later.
                if ((isYes || saCaseSensitivity) && isDelete && !d->isOther()
                    && !c.triggerAnswerList.contains(d->getLabel())) {
                    c.triggerAnswerList << d->getLabel();
                    c.isTriggerCorrectList << true;
                    QTimer::singleShot(m_deletePollAnswerKeyDelayMs, this,
                                       &clsVellBarChart::handleDeleteHBarForPollAnswerKey);
                } else {
                    qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyBeforeSendingApiReq" << "single correct"
                                        << d->getLabel();
                }
                d->setPreferred(clsVellBarData::PREFERRED_NA);
            } else if (tally.preferredIndex < 0 && isYes) {
                chartResendCorrect(d, c.triggerAnswerList, c.isTriggerCorrectList, c.otherAnswer, c.isOther,
                                   c.isOtherCorrect);
            }
        }
    }
    update();
    if (c.otherAnswer.isEmpty())
        c.otherAnswer = m_oldAnswerKey;
    emitGradingChange(c);
}

void clsVellBarChart::handleDeleteHBarForPollAnswerKey()
{
    if (!m_deletedAnswerKeyHorizontalBar)
        return;
    qCDebug(qxCategory) << "handleDeleteHBarForPollAnswerKey" << "sending the deleted key again";
    handleHBarClickForPollAnswerKeyBeforeSendingApiReq(m_deletedAnswerKeyHorizontalBar, false, false, false);
}

void clsVellBarChart::handleHBarClickForPollAnswerKeyAfterApiReqConfirmed(int status)
{
    clsVellBarChartHorizontalBar *pending = m_answerKeyHorizontalBar;
    if (!pending) {
        qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyAfterApiReqConfirmed" << "NULL m_answerKeyHorizontalBar";
        return;
    }
    if (!isPollAnswerKeyBar(pending))
        return;
    clsVellBarData *other = pending->data();
    qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyAfterApiReqConfirmed" << other->getLabel() << "correct"
                        << chartBoolText(other->isCorrect()) << "status" << status;
    if (status == 4) {
        m_answerKeyHorizontalBar = nullptr;
        return;
    }
    if (m_responseType == RESPONSE_ANONYMOUS) {
        qCWarning(qxCategory) << "handleHBarClickForPollAnswerKeyAfterApiReqConfirmed" << "ignoring click, anon";
        return;
    }

    // The save was not stored: the previous key goes back on the row.
    other->m_label = m_oldAnswerKey;
    const QString label = other->getLabel();
    GradingChange c;
    c.otherAnswer = label;
    c.isOtherCorrect = !label.isEmpty();
    c.isOther = true;
    c.isRevert = true;
    if (label.isEmpty()) {
        blankAnswerKeyRow(other, m_answerKey);
    } else {
        clsVellBarData *student = nullptr;
        if (markAnswerKeyRowCorrect(other, &student)) {
            other->setPreferred(clsVellBarData::PREFERRED_NOT);
            emit on_preferredChanged(student ? student : other, nullptr);
        } else {
            other->setPreferred(clsVellBarData::PREFERRED_NA);
        }
    }
    c.barsAffected << label;

    const HBarTally tally = tallyHorizontalBars([](const clsVellBarData *) { return true; });
    if (beginGradedWalk(tally, c)) {
        for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
            clsVellBarData *d = bar ? bar->data() : nullptr;
            if (!d || chartMarkIncorrectUnlessCorrect(d, c.barsAffected)
                || d->getPreferred() != clsVellBarData::PREFERRED_YES)
                continue;
            if (tally.correctBars == 1) {
                chartResendCorrect(d, c.triggerAnswerList, c.isTriggerCorrectList, c.otherAnswer, c.isOther,
                                   c.isOtherCorrect);
                d->setPreferred(clsVellBarData::PREFERRED_NA);
            } else if (tally.preferredIndex < 0) {
                c.otherAnswer = d->getLabel();
                c.isOther = true;
                c.isOtherCorrect = true;
            }
        }
    }
    update();
    emitGradingChange(c);
}

void clsVellBarChart::handleDeleteCorrectAnswerClickedOnPollResults(clsVellBarChartHorizontalBar *horizontalBar)
{
    qCDebug(qxCategory) << "handleDeleteCorrectAnswerClickedOnPollResults";
    clsVellBarData *other = getOtherBarData();
    if (!other) {
        qCDebug(qxCategory) << "handleDeleteCorrectAnswerClickedOnPollResults" << " Unexpected NULL";
        return;
    }
    m_oldAnswerKey = other->getLabel();
    m_answerKey.clear();
    other->m_label.clear();
    handleHBarClickForPollAnswerKeyBeforeSendingApiReq(horizontalBar, false, false, true);
    emit on_deleteCorrectAnswerButtonClickedOnPollResults();
}
