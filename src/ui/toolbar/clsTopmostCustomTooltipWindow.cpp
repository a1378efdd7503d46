#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>

#include <array>

#include "platforms/PMNotifier.h"
#include "ui/toolbar/clsWindowPlacementValidator.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

QMap<long, clsTopmostCustomTooltipWindow *> clsTopmostCustomTooltipWindow::g_idMap;
long clsTopmostCustomTooltipWindow::g_nextId = 1;
const QColor clsTopmostCustomTooltipWindow::BUBBLE_COLOR = QColor(0x00, 0x19, 0x42);

namespace {

// The text size the class toolbar hands out for tooltips; the fixed size while
// no class toolbar exists or it reports no usable size.
int clsTopmostCustomTooltipWindowTextSize()
{
    std::array<int, 13> sizes;
    sizes.fill(clsTopmostCustomTooltipWindow::FONT_POINT_SIZE);
    if (IMainToolbarWindow *toolbar = clsMainToolbarWindowStatics::g_singleton) {
        toolbar->getDisplayScalingFactorAndUpdateFontSize(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5],
                                                          sizes[6], sizes[7], sizes[8], sizes[9], sizes[10], sizes[11],
                                                          sizes[12]);
    }
    const int size = sizes[clsTopmostCustomTooltipWindow::TOOLBAR_FONT_SIZE_INDEX];
    return size > 0 ? size : clsTopmostCustomTooltipWindow::FONT_POINT_SIZE;
}

} // namespace

clsTopmostCustomTooltipWindow::clsTopmostCustomTooltipWindow(QWidget *widget, QPoint point, QString text)
    : QWidget(nullptr, Qt::WindowStaysOnTopHint | Qt::WindowSystemMenuHint | Qt::FramelessWindowHint)
    , m_font(QStringLiteral("Open Sans"), FONT_POINT_SIZE)
{
    m_id = g_nextId;
    addToMap(m_id, this);
    ++g_nextId;

    setAttribute(Qt::WA_NoSystemBackground);
    // A shown top-level window is activated here unless told otherwise, and a
    // tooltip taking the keyboard would close the toolbar's focus-bound menus.
    setAttribute(Qt::WA_ShowWithoutActivating);

    m_lines = text.split(QLatin1Char('\n'), Qt::KeepEmptyParts);
    layOut(widget, point);

    setAttribute(Qt::WA_MouseTracking);
    setGeometry(m_windowRect);
    show();
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);
    setGeometry(m_windowRect);
}

clsTopmostCustomTooltipWindow::~clsTopmostCustomTooltipWindow()
{
    // A refused duplicate registration must not unregister the window that
    // holds the id.
    if (g_idMap.value(m_id, this) == this)
        removeFromMap(m_id);
}

void clsTopmostCustomTooltipWindow::layOut(QWidget *widget, QPoint point)
{
    const int n = static_cast<int>(m_lines.size());
    // The estimate per character is the least; a line wider in the font the
    // bubble paints with widens it.
    m_font = QFont(QStringLiteral("Open Sans"), clsTopmostCustomTooltipWindowTextSize());
    const QFontMetrics metrics(m_font);
    qsizetype longest = 0;
    int widest = 0;
    for (const QString &line : std::as_const(m_lines)) {
        longest = qMax(longest, line.size());
        widest = qMax(widest, metrics.horizontalAdvance(line));
    }
    // A pixel either side keeps the ink off the text area's edges.
    const int c = qMax(static_cast<int>(static_cast<double>(longest) * CHAR_WIDTH_PX), widest > 0 ? widest + 2 : 0);
    const int w = c + 2 * TEXT_INSET_PX;
    const int h = LINE_PITCH_PX * n + 28;
    const int bubbleHeight = LINE_PITCH_PX * n + 20;
    m_textRect = QRect(QPoint(TEXT_INSET_PX, 18), QPoint(c + TEXT_INSET_PX - 1, LINE_PITCH_PX * n + 17));

    const QPoint origin = widget ? widget->pos() : QPoint();
    const QPoint anchor = point + origin;
    const int x = anchor.x() - w / 2;
    const QRect below(QPoint(x, anchor.y()), QPoint(x + w - 1, anchor.y() + h - 1));
    const int screen = clsWindowPlacementValidator::getLikelyScreenIndex(below);
    m_placedAbove =
        clsWindowPlacementValidator::extendsPastScreen(below, screen, clsWindowPlacementValidator::EDGE_BOTTOM);

    const int half = w / 2;
    const int halfArrow = ARROW_WIDTH_PX / 2;
    if (!m_placedAbove) {
        m_windowRect = below;
        m_bubbleRect = QRect(below.topLeft(), QPoint(x + w - 1, anchor.y() + bubbleHeight - 1));
        m_arrow = QPolygon(
            {QPoint(half - halfArrow, ARROW_HEIGHT_PX), QPoint(half, 0), QPoint(half + halfArrow, ARROW_HEIGHT_PX)});
        return;
    }
    // Above the owning window's top edge. Without an owning window there is
    // no such edge (its origin would put the bubble off the top of the
    // screen), so the arrow points at the anchor itself.
    const int edge = widget ? origin.y() : anchor.y();
    m_windowRect = QRect(QPoint(x, edge - h + 2), QPoint(x + w - 1, edge + 1));
    m_bubbleRect = QRect(m_windowRect.topLeft(), QPoint(x + w - 1, edge - 7));
    m_textRect.moveTop(10);
    m_arrow = QPolygon({QPoint(half - halfArrow, bubbleHeight), QPoint(half + halfArrow, bubbleHeight),
                        QPoint(half, bubbleHeight + ARROW_HEIGHT_PX)});
}

void clsTopmostCustomTooltipWindow::addToMap(long id, clsTopmostCustomTooltipWindow *window)
{
    if (g_idMap.contains(id)) {
        qCCritical(qxCategory).noquote() << "addToMap"
                                         << "exists:" << id << g_idMap.value(id) << "cannot add" << window;
    } else {
        g_idMap.insert(id, window);
    }
    // A receiver of on_selfDestruct may delete its window at once, so walk the
    // ids and look each one up afresh.
    const QList<long> ids = g_idMap.keys();
    for (long other : ids) {
        if (other == id)
            continue;
        clsTopmostCustomTooltipWindow *shown = g_idMap.value(other, nullptr);
        if (!shown || !shown->isVisible())
            continue;
        qCDebug(qxCategory).noquote() << "addToMap"
                                      << "hiding" << shown->m_lines;
        shown->hideBySelf();
    }
}

void clsTopmostCustomTooltipWindow::removeFromMap(long id)
{
    if (g_idMap.remove(id) == 0)
        qCCritical(qxCategory).noquote() << "removeFromMap"
                                         << "not found:" << id;
}

int clsTopmostCustomTooltipWindow::killAll()
{
    int count = 0;
    const QList<long> ids = g_idMap.keys();
    for (long id : ids) {
        if (!g_idMap.contains(id))
            continue;
        clsTopmostCustomTooltipWindow *window = g_idMap.value(id);
        if (!window) {
            qCWarning(qxCategory).noquote() << "killAll"
                                            << "unexpected null, id" << id;
            continue;
        }
        window->hideBySelf();
        ++count;
    }
    return count;
}

clsTopmostCustomTooltipWindow *clsTopmostCustomTooltipWindow::registered(long id)
{
    return g_idMap.value(id, nullptr);
}

void clsTopmostCustomTooltipWindow::hideBySelf()
{
    hide();
    emit on_selfDestruct();
}

void clsTopmostCustomTooltipWindow::onTooltipDismissed()
{
    if (!close())
        qCWarning(qxCategory).noquote() << "onTooltipDismissed"
                                        << "close failed";
    deleteLater();
}

QSize clsTopmostCustomTooltipWindow::sizeHint() const
{
    return m_windowRect.size();
}

void clsTopmostCustomTooltipWindow::resizeEvent(QResizeEvent *event)
{
    const QSize size = event->size();
    const QRegion arrow(m_arrow, Qt::OddEvenFill);
    setMask(arrow.united(QRect(0, bubbleTop(), size.width(), size.height() - ARROW_HEIGHT_PX)));
}

void clsTopmostCustomTooltipWindow::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
}

void clsTopmostCustomTooltipWindow::paintEvent(QPaintEvent *event)
{
    if (!isVisible())
        return;
    if (event->region().isEmpty()) {
        qCDebug(qxCategory).noquote() << "null repaint";
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(BUBBLE_COLOR);
    painter.drawRoundedRect(QRectF(0, bubbleTop(), m_bubbleRect.width(), m_bubbleRect.height()), BUBBLE_RADIUS_PX,
                            BUBBLE_RADIUS_PX, Qt::AbsoluteSize);
    painter.drawPolygon(m_arrow);

    painter.setPen(Qt::white);
    painter.setBrush(Qt::NoBrush);
    m_font = QFont(QStringLiteral("Open Sans"), clsTopmostCustomTooltipWindowTextSize());
    painter.setFont(m_font);
    QRect lineRect = m_textRect;
    for (const QString &line : std::as_const(m_lines)) {
        if (!line.isEmpty())
            // A line is taller than the pitch: its descenders reach into
            // the bubble's padding below.
            painter.drawText(lineRect, Qt::AlignHCenter | Qt::TextDontClip, line);
        lineRect.translate(0, LINE_PITCH_PX);
    }
}
