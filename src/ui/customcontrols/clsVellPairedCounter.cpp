#include "ui/customcontrols/clsVellPairedCounter.h"

#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRect>
#include <QResizeEvent>
#include <QSvgRenderer>

#include <array>
#include <cmath>

const QString clsVellPairedCounter::BUDDY_LABEL_CORRECT = QStringLiteral("Correct");
const QString clsVellPairedCounter::BUDDY_LABEL_INCORRECT = QStringLiteral("Incorrect");
const QString clsVellPairedCounter::BUDDY_LABEL_RESPONSES = QStringLiteral("Responses");

namespace {

// Indexed by response type: ungraded, anonymous, incorrect, correct.
const std::array<const char *, 4> kPairedCounterLegendKeys{
    "images/target-legend-ungraded",
    "images/target-legend-anonymous",
    "images/target-legend-incorrect",
    "images/target-legend-correct",
};

const QString &pairedCounterBuddyText(int type)
{
    static const std::array<const QString *, 4> texts{
        &clsVellPairedCounter::BUDDY_LABEL_RESPONSES,
        &clsVellPairedCounter::BUDDY_LABEL_RESPONSES,
        &clsVellPairedCounter::BUDDY_LABEL_INCORRECT,
        &clsVellPairedCounter::BUDDY_LABEL_CORRECT,
    };
    return *texts[static_cast<size_t>(type)];
}

bool pairedCounterTypeKnown(int type)
{
    return type >= 0 && type < static_cast<int>(kPairedCounterLegendKeys.size());
}

bool pairedCounterGraded(clsQuestionTypes::POLL_RESPONSE_t type)
{
    return type == clsQuestionTypes::POLL_RESPONSE_INCORRECT || type == clsQuestionTypes::POLL_RESPONSE_CORRECT;
}

// The current theme of the active toolbar; null while there is none.
clsVellTheme *pairedCounterTheme()
{
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    clsVellThemeManager *manager = toolbar ? toolbar->getThemeManager() : nullptr;
    return manager ? manager->getCurrent() : nullptr;
}

} // namespace

clsVellPairedCounter::clsVellPairedCounter(QWidget *parent, clsResultContents *owner)
    : QWidget(parent)
    , m_owner(owner)
    , m_countFont(QStringLiteral("Open Sans"), 17, QFont::DemiBold, false)
    , m_percentFont(QStringLiteral("Open Sans"), 17, QFont::Normal, true)
{
    m_minimumWidth = QFontMetrics(m_percentFont).boundingRect(BUDDY_LABEL_RESPONSES).width();
    rebuildText();
}

clsVellPairedCounter::~clsVellPairedCounter()
{
    delete m_legendRenderer;
}

void clsVellPairedCounter::setBuddy(QWidget *buddy, bool writesText)
{
    m_buddy = buddy;
    m_writesBuddyText = writesText;
    if (m_buddy && isVisible()) {
        m_buddy->setMinimumWidth(width());
        m_buddy->updateGeometry();
    }
}

void clsVellPairedCounter::setTwin(clsVellPairedCounter *twin)
{
    if (twin == m_twin)
        return;
    if (m_twin)
        disconnect(m_twin, &clsVellPairedCounter::on_twinCountChanged, this,
                   &clsVellPairedCounter::handleTwinCountChanged);
    m_twin = twin;
    if (m_twin)
        connect(m_twin, &clsVellPairedCounter::on_twinCountChanged, this,
                &clsVellPairedCounter::handleTwinCountChanged);
}

void clsVellPairedCounter::setLeadSpace(int leadSpace)
{
    if (leadSpace == m_leadSpace)
        return;
    m_leadSpace = leadSpace;
    const int newWidth = rebuildText();
    if (newWidth != width()) {
        applyMinimumWidth(newWidth);
        if (isVisible())
            update();
    }
}

void clsVellPairedCounter::applyMinimumWidth(int width)
{
    m_minimumWidth = width;
    updateGeometry();
    if (m_buddy) {
        m_buddy->setMinimumWidth(width);
        m_buddy->updateGeometry();
    }
}

QSize clsVellPairedCounter::sizeHint() const
{
    return m_sizeHint;
}

QString clsVellPairedCounter::legendResourceName(clsQuestionTypes::POLL_RESPONSE_t type)
{
    if (!pairedCounterTypeKnown(type)) {
        qCCritical(qxCategory) << "legendResourceName"
                               << "unexpected response type" << static_cast<int>(type);
        return QString::fromLatin1(kPairedCounterLegendKeys[clsQuestionTypes::POLL_RESPONSE_ANONYMOUS]);
    }
    return QString::fromLatin1(kPairedCounterLegendKeys[static_cast<size_t>(type)]);
}

void clsVellPairedCounter::handleUpdateCount(long count)
{
    m_count = count;
    const int newWidth = rebuildText();
    if (newWidth != width())
        applyMinimumWidth(newWidth);
    update();
    emit on_twinCountChanged(static_cast<int>(count));
}

void clsVellPairedCounter::handleUpdateResponseType(clsQuestionTypes::POLL_RESPONSE_t type)
{
    if (type == m_responseType && m_legendRenderer)
        return;
    m_responseType = type;
    loadLegend();
    if (m_writesBuddyText && m_buddy && pairedCounterTypeKnown(type)) {
        if (auto *label = qobject_cast<QLabel *>(m_buddy))
            label->setText(pairedCounterBuddyText(type));
    }
    if (isVisible())
        update();
}

void clsVellPairedCounter::handleTwinCountChanged(int twinCount)
{
    Q_UNUSED(twinCount);
    applyMinimumWidth(rebuildText());
}

void clsVellPairedCounter::loadLegend()
{
    if (m_legendRenderer) {
        m_legendRenderer->deleteLater();
        m_legendRenderer = nullptr;
    }
    const QString key = legendResourceName(m_responseType);
    clsVellTheme *theme = pairedCounterTheme();
    if (!theme) {
        qCWarning(qxCategory) << "loadLegend"
                              << "no theme for" << key;
        return;
    }
    m_legendRenderer = new QSvgRenderer(theme->getResource(key));
}

bool clsVellPairedCounter::showsPercentage() const
{
    if (!m_twin)
        return false;
    return m_twin->isVisible() || (pairedCounterGraded(m_responseType) && pairedCounterGraded(m_twin->m_responseType));
}

int clsVellPairedCounter::rebuildText()
{
    m_percentText.clear();
    m_percentTextSize = QSize(-1, -1);
    m_sizeHint.setHeight(0);
    int running = m_leadSpace;

    if (showsPercentage()) {
        qint64 denominator = m_count + m_twin->m_count;
        if (denominator == 0)
            denominator = 1;
        const long percent = std::lround(static_cast<double>(m_count) * 100.0 / static_cast<double>(denominator));
        m_percentText = QString::asprintf("(%ld%%)", percent);
        const QFontMetrics metrics(m_percentFont);
        m_percentTextSize = metrics.boundingRect(m_percentText).size();
        m_percentTextSize.setWidth(qMax(m_percentTextSize.width(), metrics.horizontalAdvance(m_percentText)));
        m_sizeHint.setHeight(qMax(m_sizeHint.height(), m_percentTextSize.height()));
        running += m_percentTextSize.width() + MARGIN_POST_COUNT;
    }

    m_countText = QString::asprintf("%lld", static_cast<long long>(m_count));
    m_countTextSize = QFontMetrics(m_countFont).boundingRect(m_countText).size();
    m_sizeHint.setHeight(qMax(m_sizeHint.height(), m_countTextSize.height()));
    running += m_countTextSize.width();

    // The lead space counts twice: once here and once in the running width.
    const int newWidth = qMax(m_minimumWidth, m_leadSpace + running + SIZE_LEGEND_WIDTH + MARGIN_POST_LEGEND);
    m_sizeHint.setWidth(newWidth);
    return newWidth;
}

void clsVellPairedCounter::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    const int w = width();
    const int h = height();

    QPainter painter(this);
    painter.setPen(Qt::black);
    m_countFont = QFont(QStringLiteral("Open Sans"), 17, QFont::DemiBold, true);
    m_percentFont = m_countFont;

    int right = w;
    if (!m_percentText.isEmpty()) {
        const int pw = m_percentTextSize.width();
        painter.setFont(m_percentFont);
        painter.drawText(QRect(QPoint(w - pw - MARGIN_POST_COUNT, 0), QPoint(w - 1, h - 1)),
                         Qt::AlignRight | Qt::AlignVCenter, m_percentText);
        right = w - pw - MARGIN_POST_COUNT;
    }

    const int cw = m_countTextSize.width();
    painter.setFont(m_countFont);
    painter.drawText(QRect(QPoint(right - cw - MARGIN_POST_LEGEND, 0), QPoint(right - 1, h - 1)),
                     Qt::AlignRight | Qt::AlignVCenter, m_countText);

    if (m_legendRenderer)
        m_legendRenderer->render(&painter, QRectF(right - cw - SIZE_LEGEND_WIDTH - MARGIN_POST_LEGEND,
                                                  MARGIN_SUPER_LEGEND, SIZE_LEGEND_WIDTH, SIZE_LEGEND_HEIGHT));
}

void clsVellPairedCounter::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
}

void clsVellPairedCounter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}
