/*
 * Builds, places and paints a tooltip window that sizes itself to its text and shows itself from
 * its own constructor. A static map from id to pointer holds the window until it is dismissed or
 * destroyed, and killAll works from that map. onTooltipDismissed and selfDestruct share
 * m_dismissed, so deletion is scheduled once even when a receiver of on_selfDestruct dismisses the
 * window during the emit.
 */
#include "ui/clsTopmostCustomTooltipWindow.h"

#include <QDebug>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>

QMap<int, clsTopmostCustomTooltipWindow *> clsTopmostCustomTooltipWindow::s_registry;
int clsTopmostCustomTooltipWindow::s_nextId = 1;

clsTopmostCustomTooltipWindow::clsTopmostCustomTooltipWindow(QWidget *parent, QPoint screenPoint, QString text)
    : QWidget(nullptr,
              Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_id(s_nextId++)
    , m_lines(text.split(QLatin1Char('\n')))
    , m_font(QStringLiteral("Open Sans"))
{
    Q_UNUSED(parent)
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_font.setPointSize(FONT_POINT_SIZE);
    setFont(m_font);

    // An empty text still splits into one empty line, so the window keeps the height of one line.
    const QFontMetrics metrics(m_font);
    int width = 0;
    for (const QString &line : std::as_const(m_lines))
        width = qMax(width, metrics.horizontalAdvance(line));
    const int height = metrics.lineSpacing() * static_cast<int>(m_lines.size());
    resize(width + 2 * TEXT_MARGIN, height + 2 * TEXT_MARGIN);
    // Needs the final size, since it centres and clamps with width() and height().
    placeBelow(screenPoint);

    s_registry.insert(m_id, this);
    show();
}

clsTopmostCustomTooltipWindow::~clsTopmostCustomTooltipWindow()
{
    // Covers a window deleted without being dismissed; after a dismissal the id is already gone
    // and this does nothing.
    s_registry.remove(m_id);
}

void clsTopmostCustomTooltipWindow::placeBelow(QPoint screenPoint)
{
    QPoint topLeft(screenPoint.x() - width() / 2, screenPoint.y());
    QScreen *screen = QGuiApplication::screenAt(screenPoint);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // QRect::right() is the last pixel inside, hence the + 1. On a screen 1920 wide starting
        // at 0, a window 200 wide at x 1800 would end at 2000, so it moves to 1720.
        if (topLeft.x() + width() > area.right() + 1)
            topLeft.setX(area.right() + 1 - width());
        if (topLeft.y() + height() > area.bottom() + 1)
            topLeft.setY(area.bottom() + 1 - height());
        // Left and top are clamped last, so a window larger than the screen area keeps its
        // top-left corner in view.
        topLeft.setX(qMax(topLeft.x(), area.left()));
        topLeft.setY(qMax(topLeft.y(), area.top()));
    }
    move(topLeft);
}

void clsTopmostCustomTooltipWindow::killAll()
{
    // A receiver may dismiss its window while this runs, so walk a copy.
    const QList<clsTopmostCustomTooltipWindow *> windows = s_registry.values();
    for (clsTopmostCustomTooltipWindow *window : windows) {
        if (s_registry.contains(window->m_id))
            window->selfDestruct();
    }
}

void clsTopmostCustomTooltipWindow::selfDestruct()
{
    hide();
    emit on_selfDestruct();
    // Nobody took it back: the window releases itself.
    if (!m_dismissed) {
        m_dismissed = true;
        s_registry.remove(m_id);
        deleteLater();
    }
}

void clsTopmostCustomTooltipWindow::onTooltipDismissed()
{
    if (m_dismissed)
        return;
    m_dismissed = true;
    // Unregistering here makes openWindowCount drop at once, not when the deferred deletion runs.
    s_registry.remove(m_id);
    if (!close())
        qWarning().noquote() << "onTooltipDismissed" << "close failed";
    deleteLater();
}

void clsTopmostCustomTooltipWindow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPalette &pal = palette();
    painter.fillRect(QWidget::rect(), pal.color(QPalette::ToolTipBase));
    painter.setPen(pal.color(QPalette::ToolTipText));
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so the shrink
    // keeps it inside the window.
    painter.drawRect(QWidget::rect().adjusted(0, 0, -1, -1));
    painter.setFont(m_font);
    const QFontMetrics metrics(m_font);
    int y = TEXT_MARGIN;
    for (const QString &line : std::as_const(m_lines)) {
        const QRect lineRect(0, y, width(), metrics.lineSpacing());
        painter.drawText(lineRect, Qt::AlignHCenter | Qt::AlignVCenter, line);
        y += metrics.lineSpacing();
    }
}
