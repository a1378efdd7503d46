#include "ui/customcontrols/clsVellBarChart.h"

#include "latex/LatexPictureRenderer.h"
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

#include <QCoreApplication>
#include <QFontMetrics>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>
#include <array>

namespace {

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

clsVellThemeManager *chartActiveThemeManager()
{
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    return toolbar ? toolbar->getThemeManager() : nullptr;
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
    qCDebug(qxCategory) << "clsVellBarChart" << isVisible();

    m_themeManager = chartActiveThemeManager();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_scrollBar.hide();
    connect(&m_scrollBar, &QScrollBar::valueChanged, this, &clsVellBarChart::handleScrollValueChanged);
    setupFocusPolicy();
    buildButtons();
    connectGrading();

    int sizes[13];
    std::fill(std::begin(sizes), std::end(sizes), kChartHeaderFontFallback);
    if (IMainToolbarWindow *toolbar = clsMainToolbarWindowStatics::g_singleton) {
        toolbar->getDisplayScalingFactorAndUpdateFontSize(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5],
                                                          sizes[6], sizes[7], sizes[8], sizes[9], sizes[10], sizes[11],
                                                          sizes[12]);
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

LatexPictureRenderer *clsVellBarChart::latexPictures()
{
    if (!m_latexPictures)
        m_latexPictures = new LatexPictureRenderer(this);
    return m_latexPictures;
}

void clsVellBarChart::buildButtons()
{
    std::array<clsSvgActionButton **, 3> targets{&m_sortByValueButton, &m_sortByVotesButton, &m_resultsOverviewButton};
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
        button->setTristateSource(clsSvgActionButton::TRISTATE_NORMAL,
                                  resource(QStringLiteral("images/enabled/") + stem));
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
    qCDebug(qxCategory) << "setChartType"
                        << "change from" << m_displayType << "to" << type;
    resetBars();
    finishRefill();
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
    case VellChartKinds::DISPLAY_VERTICAL:
        recalcSizesVertical(size);
        break;
    case VellChartKinds::DISPLAY_HORIZONTAL:
        recalcSizesHorizontal(size, false);
        break;
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        recalcSizesHorizontalNoTopLabel(size, false);
        break;
    default:
        break;
    }
}

void clsVellBarChart::paintEvent(QPaintEvent *e)
{
    finishRefill();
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
    default:
        qCDebug(qxCategory) << "paintEvent"
                            << "should not get here";
        return;
    }
    QWidget::paintEvent(e);
}

void clsVellBarChart::resizeEvent(QResizeEvent *e)
{
    runLayout(e->size());
    QWidget::resizeEvent(e);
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
    if (label.isEmpty() || !hasBar(label) || (barData->isOther() && !barData->m_isQuiz))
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
    default:
        break;
    }
    if (!placed)
        qCCritical(qxCategory) << "addBar"
                               << "no bar at index" << index << "for label" << label;
    bindRecord(barData);
    return true;
}

bool clsVellBarChart::addBar(clsVellBarData *barData)
{
    if (!barData) {
        qCCritical(qxCategory) << "addBar"
                               << "null data";
        return false;
    }
    barData->setParent(this);
    if (replaceBarRecord(barData))
        return false;
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_VERTICAL:
        addVerticalBar(barData);
        break;
    case VellChartKinds::DISPLAY_HORIZONTAL:
        addHorizontalBar(barData);
        break;
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        addHorizontalBarNoTopLabel(barData);
        break;
    default:
        qCCritical(qxCategory) << "addBar"
                               << "unexpected display" << m_displayType;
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

// The row's signals reach the chart again, and it hears the chart's.
void clsVellBarChart::hearChart(clsVellBarChartHorizontalBar *bar)
{
    bar->blockSignals(false);
}

// A row put aside as a spare neither hears the chart (a silenced row leaves
// the chart's hover signal unheard) nor reaches it. Its connections stay, so
// that a refill taking it back does not make them again, row by row.
void clsVellBarChart::deafenToChart(clsVellBarChartHorizontalBar *bar)
{
    bar->blockSignals(true);
}

void clsVellBarChart::connectHorizontalBar(clsVellBarChartHorizontalBar *bar)
{
    connect(bar, &clsVellBarChartHorizontalBar::on_click, this, &clsVellBarChart::handleHBarClickFromUser);
    connect(bar, &clsVellBarChartHorizontalBar::on_toggleBest, this, &clsVellBarChart::handleHBarTogglePreferred);
    // Kept by its handle: disconnecting a signal of the chart from one row
    // otherwise looks through every row's connection.
    m_hoverConnections.insert(bar, connect(this, &clsVellBarChart::on_hoverVisibilityChanged, bar,
                                           &clsVellBarChartHorizontalBar::handleHoverVisibility));
    connect(bar, &clsVellBarChartHorizontalBar::on_editTextChanged, this, &clsVellBarChart::handleEditTextChanged);
    connect(bar, &clsVellBarChartHorizontalBar::on_preferredChanged, this, &clsVellBarChart::handlePreferredChanged);
    connect(bar, &clsVellBarChartHorizontalBar::on_hovering, this, &clsVellBarChart::handleHoveringOnHorizontalBar);
    connect(bar, &clsVellBarChartHorizontalBar::on_addCorrectAnswerButtonClicked, this,
            &clsVellBarChart::handleAddCorrectAnswerClickedOnPollResults);
    connect(bar, &clsVellBarChartHorizontalBar::on_editCorrectAnswerButtonClicked, this,
            &clsVellBarChart::handleEditCorrectAnswerClickedOnPollResults);
    connect(bar, &clsVellBarChartHorizontalBar::on_deleteCorrectAnswerButtonClicked, this,
            &clsVellBarChart::handleDeleteCorrectAnswerClickedOnPollResults);
}

// The place of the last fill's row of an answer, which a refill may still
// take back; -1 when there is none.
int clsVellBarChart::keptRowIndex(const QString &label) const
{
    if (!m_labelMapsStale)
        return -1;
    const auto it = m_barIndexMap.constFind(label);
    if (it == m_barIndexMap.cend() || it.value() < 0 || it.value() >= m_spareRows.size())
        return -1;
    const clsVellBarChartHorizontalBar *bar = m_spareRows[it.value()];
    const clsVellBarData *data = bar ? bar->data() : nullptr;
    return data && !data->isOther() && data->getLabel() == label ? it.value() : -1;
}

// The row a reset released for a record like this one (same label, or
// another "other" row), bound again; null when none fits.
clsVellBarChartHorizontalBar *clsVellBarChart::takeSpareRow(clsVellBarData *barData)
{
    QPointer<clsVellBarChartHorizontalBar> bar;
    if (barData->isOther()) {
        while (!bar && !m_spareOtherRows.isEmpty())
            bar = m_spareOtherRows.takeFirst();
    } else {
        const int from = keptRowIndex(barData->getLabel());
        if (from >= 0 && m_spareRows[from]->isLatexEnabled() == barData->m_isLatex) {
            bar = m_spareRows[from];
            m_spareRows[from] = nullptr;
            countRowInPlace(from);
        }
    }
    if (!bar)
        return nullptr;
    // A row that kept its record waits where it was, as it was: the
    // layout at the fill's end hides or moves it only when it must.
    if (bar->data() && bar->data() != barData) {
        bar->hide();
        if (!barData->isOther() && bar->data()->parent() == this)
            m_released.append(bar->data());
    }
    bar->setData(barData);
    hearChart(bar);
    return bar;
}

clsVellBarData *clsVellBarChart::takeBackRow(const QString &label, bool isLatex)
{
    const int from = keptRowIndex(label);
    if (from < 0)
        return nullptr;
    clsVellBarChartHorizontalBar *bar = m_spareRows[from];
    clsVellBarData *data = bar->data();
    if (data->m_isLatex != isLatex || bar->isLatexEnabled() != isLatex || data->parent() != this)
        return nullptr;
    m_spareRows[from] = nullptr;
    data->renew();
    data->m_label = label;
    hearChart(bar);
    const int k = static_cast<int>(m_horizontalBars.size());
    // The maps keep the label's record; only a row that moved changes its place.
    if (from != k)
        m_barIndexMap[label] = k;
    countRowInPlace(from);
    appendRow(bar, data, true);
    return data;
}

// A row of the last fill, from that place, about to be appended.
void clsVellBarChart::countRowInPlace(int from)
{
    if (from == m_rowsInPlace && from == m_horizontalBars.size())
        ++m_rowsInPlace;
}

// `mapped`: the label maps hold the row under its label.
void clsVellBarChart::appendRow(clsVellBarChartHorizontalBar *bar, clsVellBarData *barData, bool mapped)
{
    bar->setResponseType(m_responseType);
    bar->m_showCorrectBadge = m_showCorrectBadge;
    bar->m_isAccordion = m_showAccordion;
    bindRecord(barData);
    m_horizontalBars.append(bar);
    m_rowMapped.append(mapped);
    m_barCount = static_cast<int>(m_horizontalBars.size());
}

void clsVellBarChart::addHorizontalBar(clsVellBarData *barData)
{
    const int k = static_cast<int>(m_horizontalBars.size());
    const QString label = barData->getLabel();
    clsVellBarChartHorizontalBar *bar = m_refilling ? takeSpareRow(barData) : nullptr;
    // A row taken back for its label keeps the name it had.
    const bool named = bar && !barData->isOther();
    if (!bar) {
        bar = new clsVellBarChartHorizontalBar(this, barData->m_isLatex);
        bar->setData(barData);
        connectHorizontalBar(bar);
    }
    if (!named)
        bar->setObjectName(QStringLiteral("HorizontalBar_%1").arg(label));
    const bool mapped = !label.isEmpty() && !barData->isOther();
    appendRow(bar, barData, mapped);
    if (mapped) {
        m_barIndexMap[label] = k;
        m_barDataMap[label] = barData;
    } else {
        qCWarning(qxCategory) << "addBar"
                              << "other - no label";
    }
    // A refill orders, ranges and lays the rows out once, at its end.
    if (m_refilling)
        return;
    bar->show();
    m_scrollBar.setRange(0, k == 0 ? 1 : k);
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
        qCWarning(qxCategory) << "addBar"
                              << "other - no label";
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
    case VellChartKinds::DISPLAY_VERTICAL:
        chartReleaseBars(this, m_verticalBars);
        break;
    case VellChartKinds::DISPLAY_HORIZONTAL:
        resetHorizontalRows();
        // Spares a fill does not take go by the next turn of the event loop
        // all the same, as when no fill follows the reset.
        QMetaObject::invokeMethod(this, &clsVellBarChart::dropSpareRows, Qt::QueuedConnection);
        m_valueSum = 0;
        m_selectedBarIndex = -1;
        m_barCount = 0;
        return;
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        chartReleaseBars(this, m_horizontalBarsNoTopLabel);
        break;
    default:
        qCCritical(qxCategory) << "resetBars"
                               << "unexpected display" << m_displayType;
        break;
    }
    m_barDataMap.clear();
    m_barIndexMap.clear();
    m_valueSum = 0;
    m_selectedBarIndex = -1;
    m_barCount = 0;
}

// The rows wait as spares for the refill to take them back, each at its
// place, with its record and both label maps as they are; those it leaves go
// at its end. Releasing each to a deferred deletion and taking it back from
// there costs a look through every posted event, and rebuilding the maps
// entry by entry costs more than the rest of a lecture's tally. A row the
// refill takes back is neither hidden nor shown again.
void clsVellBarChart::resetHorizontalRows()
{
    // A second reset before any row came back (the view resets as it picks
    // the chart, then as it fills it) keeps the spares of the first.
    if (m_refilling && m_horizontalBars.isEmpty())
        return;
    if (m_refilling)
        dropSpareRows();
    m_spareRows.clear();
    m_spareRows.reserve(m_horizontalBars.size());
    for (clsVellBarChartHorizontalBar *bar : std::as_const(m_horizontalBars)) {
        clsVellBarData *data = bar ? bar->data() : nullptr;
        const bool kept = data && !data->isOther() && !data->getLabel().isEmpty();
        m_spareRows.append(kept ? bar : nullptr);
        if (!bar)
            continue;
        if (!kept) {
            m_spareOtherRows.append(bar);
            // A quiz's own answer may sit in the maps under its label.
            if (data && !data->getLabel().isEmpty())
                m_labelMapsEdited = true;
            if (data)
                data->deleteLater();
            bar->hide();
            bar->setData(nullptr);
        }
        deafenToChart(bar);
    }
    m_horizontalBars.clear();
    m_rowMapped.clear();
    m_refilling = true;
    m_labelMapsStale = true;
    m_rowsInPlace = 0;
}

// The end of a fill: the rows not taken again go, the others are ordered,
// ranged and laid out once.
void clsVellBarChart::finishRefill()
{
    if (!m_refilling)
        return;
    m_refilling = false;
    const int inPlace = m_rowsInPlace;
    dropSpareRows();
    const int n = static_cast<int>(m_horizontalBars.size());
    if (n > 0)
        m_scrollBar.setRange(0, n == 1 ? 1 : n - 1);
    // The rows at the places they had keep their links of the focus chain.
    linkTabOrderFrom(inPlace);
    recalcSizesHorizontal(size(), false);
}

// Amends the label maps to the rows of the fill: an entry the fill did not
// write goes, and the record map holds each row's record. When every row of
// the last fill came back and nothing else wrote the maps, each entry is the
// fill's already.
void clsVellBarChart::settleLabelMaps(bool everyRowBack)
{
    if (!m_labelMapsStale)
        return;
    m_labelMapsStale = false;
    if (everyRowBack && !m_labelMapsEdited)
        return;
    m_labelMapsEdited = false;
    for (auto it = m_barIndexMap.begin(); it != m_barIndexMap.end();) {
        if (currentRecordAt(it.key(), it.value()))
            ++it;
        else
            it = m_barIndexMap.erase(it);
    }
    auto record = m_barDataMap.begin();
    for (auto it = m_barIndexMap.cbegin(); it != m_barIndexMap.cend(); ++it) {
        while (record != m_barDataMap.end() && record.key() < it.key())
            record = m_barDataMap.erase(record);
        clsVellBarData *data = m_horizontalBars[it.value()]->data();
        if (record != m_barDataMap.end() && record.key() == it.key()) {
            record.value() = data;
            ++record;
        } else {
            m_barDataMap.insert(record, it.key(), data);
        }
    }
    while (record != m_barDataMap.end())
        record = m_barDataMap.erase(record);
}

// The record the fill shows under the label at that place, as the maps
// would give it once settled; null when the entry is not the fill's.
clsVellBarData *clsVellBarChart::currentRecordAt(const QString &label, int index) const
{
    if (index < 0 || index >= m_horizontalBars.size() || index >= m_rowMapped.size() || !m_rowMapped[index]
        || !m_horizontalBars[index])
        return nullptr;
    clsVellBarData *data = m_horizontalBars[index]->data();
    return data && data->getLabel() == label ? data : nullptr;
}

clsVellBarData *clsVellBarChart::currentRecord(const QString &label) const
{
    if (!m_labelMapsStale)
        return m_barDataMap.value(label, nullptr);
    const auto it = m_barIndexMap.constFind(label);
    return it == m_barIndexMap.cend() ? nullptr : currentRecordAt(label, it.value());
}

void clsVellBarChart::dropSpareRows()
{
    // A release already under way takes these along.
    const bool releasing = m_releasing;
    // A row's connections go with it; its handle goes now. The rows go
    // first, their records after them.
    QList<QPointer<QObject>> records;
    bool everyRowBack = true;
    for (const QPointer<clsVellBarChartHorizontalBar> &bar : std::as_const(m_spareRows)) {
        if (!bar)
            continue;
        everyRowBack = false;
        clsVellBarData *data = bar->data();
        bar->hide();
        bar->setData(nullptr);
        m_hoverConnections.remove(bar.data());
        m_released.append(bar.data());
        if (data && data->parent() == this)
            records.append(data);
    }
    for (const QPointer<clsVellBarChartHorizontalBar> &bar : std::as_const(m_spareOtherRows)) {
        m_hoverConnections.remove(bar.data());
        m_released.append(bar.data());
    }
    m_released.append(records);
    m_spareRows.clear();
    m_spareOtherRows.clear();
    settleLabelMaps(everyRowBack);
    if (!releasing && !m_released.isEmpty())
        releaseSome();
}

// What a fill dropped goes a slice at a time, the event loop waiting for
// input in between: the rows of a lecture's last poll, gone at once, would
// hold the GUI thread for a tenth of a second as the next poll starts. The
// first slice goes at a deferred delete, as the fill that dropped it may have
// come from one of its rows; the later ones go in their timer's turn. Each
// pause is counted from a slice's end: a slice (or a fill) longer than the
// pause would otherwise find the next one due and leave the event loop no
// turn to wait.
void clsVellBarChart::releaseSome()
{
    releaseSlice(true);
}

void clsVellBarChart::releaseSlice(bool deferred)
{
    const QList<QPointer<QObject>> slice = m_released.mid(0, RELEASED_PER_TURN);
    m_released.remove(0, slice.size());
    for (const QPointer<QObject> &object : slice) {
        if (deferred && object)
            object->deleteLater();
        else
            delete object.data();
    }
    m_releasing = true;
    const auto pauseThenNext = [this] {
        m_releasing = !m_released.isEmpty();
        if (m_releasing)
            QTimer::singleShot(m_releasePauseMs, this, [this] { releaseSlice(false); });
    };
    // Posted after the deferred deletes, it runs once they are done.
    if (deferred)
        QMetaObject::invokeMethod(this, pauseThenNext, Qt::QueuedConnection);
    else
        pauseThenNext();
}

void clsVellBarChart::startFromTop()
{
    if (m_displayType == VellChartKinds::DISPLAY_HORIZONTAL) {
        resetBars();
        finishRefill();
    }
    m_scrollBar.setValue(0);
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
    clsVellBarData *data = currentRecord(label);
    if (!data) {
        qCCritical(qxCategory) << "setBarValue"
                               << "invalid label" << label << "discarding" << value;
        return;
    }
    data->setCount(value);
}

int clsVellBarChart::sumBarCounts()
{
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_VERTICAL:
        return chartSumCounts(m_verticalBars);
    case VellChartKinds::DISPLAY_HORIZONTAL:
        return chartSumCounts(m_horizontalBars);
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        return chartSumCounts(m_horizontalBarsNoTopLabel);
    default:
        qCCritical(qxCategory) << "sumBarCounts"
                               << "unexpected type" << m_displayType;
        return 0;
    }
}

void clsVellBarChart::recalc(bool, int valueSum)
{
    finishRefill();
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
    qCDebug(qxCategory) << "setResponseType"
                        << "new response" << type << "was" << m_responseType;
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
    default:
        break;
    }
    adjustSortControlPositions();
    update();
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
    case VellChartKinds::DISPLAY_VERTICAL:
        return static_cast<int>(m_verticalBars.size());
    case VellChartKinds::DISPLAY_HORIZONTAL:
        return static_cast<int>(m_horizontalBars.size());
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        return static_cast<int>(m_horizontalBarsNoTopLabel.size());
    default:
        return 0;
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
        qCCritical(qxCategory) << "getBarData"
                               << "out of range:" << index;
        return nullptr;
    }
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_HORIZONTAL:
        return index < m_horizontalBars.size() && m_horizontalBars[index] ? m_horizontalBars[index]->data() : nullptr;
    case VellChartKinds::DISPLAY_VERTICAL:
        return index < m_verticalBars.size() && m_verticalBars[index] ? m_verticalBars[index]->data() : nullptr;
    default:
        qCCritical(qxCategory) << "getBarData"
                               << "unknown display type" << m_displayType;
        return nullptr;
    }
}

void clsVellBarChart::handleSetBarBrush(QColor) {}

// ---- Label look-ups and removal

bool clsVellBarChart::hasBar(const QString &label) const
{
    return m_labelMapsStale ? currentRecord(label) != nullptr : m_barDataMap.contains(label);
}

// The first record in label order whose label matches; while a refill has
// not settled the maps, only among the rows it added.
clsVellBarData *clsVellBarChart::findRecord(const QString &label, Qt::CaseSensitivity cs) const
{
    if (m_labelMapsStale) {
        for (auto it = m_barIndexMap.cbegin(); it != m_barIndexMap.cend(); ++it) {
            if (QString::compare(it.key(), label, cs) != 0)
                continue;
            if (clsVellBarData *data = currentRecordAt(it.key(), it.value()))
                return data;
        }
        return nullptr;
    }
    for (auto it = m_barDataMap.cbegin(); it != m_barDataMap.cend(); ++it) {
        if (QString::compare(it.key(), label, cs) == 0)
            return it.value();
    }
    return nullptr;
}

bool clsVellBarChart::hasBarAnyCase(const QString &label) const
{
    qCDebug(qxCategory) << "hasBarAnyCase"
                        << "barLabel: " << label;
    return findRecord(label, Qt::CaseInsensitive) != nullptr;
}

clsVellBarData *clsVellBarChart::getBarData(const QString &label) const
{
    clsVellBarData *data = currentRecord(label);
    if (!data)
        qCCritical(qxCategory) << "getBarData"
                               << "not found:" << label;
    return data;
}

clsVellBarData *clsVellBarChart::getBarDataAnyCase(const QString &label) const
{
    if (clsVellBarData *data = findRecord(label, Qt::CaseInsensitive))
        return data;
    qCCritical(qxCategory) << "getBarDataAnyCase"
                           << "not found:" << label;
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
    settleLabelMaps();
    m_labelMapsEdited = true;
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
    settleLabelMaps();
    m_labelMapsEdited = true;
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
    disconnect(m_hoverConnections.take(horizontalBar));

    m_horizontalBars.removeAll(horizontalBar);
    m_barIndexMap.remove(key);
    m_barCount = static_cast<int>(m_horizontalBars.size());
    emit on_barCountUpdated(m_barCount);
    data->deleteLater();
    horizontalBar->deleteLater();
}

void clsVellBarChart::clearHorizontalBars()
{
    settleLabelMaps();
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        if (bar)
            bar->deleteLater();
    }
    for (clsVellBarData *data : m_barDataMap) {
        if (data)
            data->deleteLater();
    }
    m_horizontalBars.clear();
    m_rowMapped.clear();
    m_hoverConnections.clear();
    m_barDataMap.clear();
    m_barCount = 0;
}
