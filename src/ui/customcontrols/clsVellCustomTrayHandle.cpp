/*
 * Paints a tray handle from three cached paths, a body and two arrows, of which the pulled-out
 * flag picks one arrow. The paths depend on the size alone and are rebuilt in the constructor and
 * on each resize, while the colours are fetched from the theme during painting. State changes
 * arrive through handlePull, which repaints at once unless the caller defers.
 */
#include "ui/customcontrols/clsVellCustomTrayHandle.h"

#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QBrush>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>

clsVellCustomTrayHandle::clsVellCustomTrayHandle(QWidget *parent, int top)
    : QAbstractButton(parent)
    , m_top(top)
{
    rebuildPaths(sizeHint());
}

clsVellCustomTrayHandle::~clsVellCustomTrayHandle() = default;

// Fills the parent from the top offset down: a parent 600 high and an offset of 40 give 14 by 560.
QSize clsVellCustomTrayHandle::sizeHint() const
{
    const QWidget *parent = parentWidget();
    const int parentHeight = parent ? parent->height() : 0;
    return QSize(PULLOUT_HANDLE_WIDTH, parentHeight - m_top);
}

void clsVellCustomTrayHandle::handlePull(bool pulledOut, bool defer)
{
    // A repeated state returns before any painting, even when the caller did not defer.
    if (pulledOut == m_pulledOut) {
        qCDebug(qxCategory) << "handlePull"
                            << "no change:" << pulledOut;
        return;
    }
    m_pulledOut = pulledOut;
    qCDebug(qxCategory) << "handlePull" << pulledOut << "defer:" << defer;
    if (!defer)
        repaint();
}

void clsVellCustomTrayHandle::rebuildPaths(QSize size)
{
    // For 14 by 560, x0 is 4, c about 5.19 and halfHeight about 5.57. The left arrow then has its
    // tip at (4, 280) and its base at x 9.19, from about 274.4 to 285.6.
    const int w = size.width();
    const int h = size.height();

    // Pointer geometry, the float roundings keep the drawn shape stable.
    const int x0 = w / 3;
    const int yM = h / 2;
    const float c = static_cast<float>(w / 2.7);
    const float halfHeight = static_cast<float>(c * 2.15f) * 0.5f;
    const float x1 = static_cast<float>(x0) + c;

    // Pulled out, pointing left.
    QPainterPath left;
    left.moveTo(x0, yM);
    left.lineTo(x1, yM - halfHeight);
    left.lineTo(x1, yM + halfHeight);
    left.lineTo(x0, yM);
    m_arrowLeftPath = left;

    // Pushed in, pointing right.
    QPainterPath right;
    right.moveTo(x0, yM - halfHeight);
    right.lineTo(x1, yM);
    right.lineTo(x0, yM + halfHeight);
    right.lineTo(x0, yM - halfHeight);
    m_arrowRightPath = right;

    // Body with only the bottom-left corner rounded.
    QPainterPath body;
    body.moveTo(0, 0);
    body.lineTo(w - 1, 0);
    // The body's right side lies at w - 1, the same x at which paintEvent draws the frame line.
    body.lineTo(w - 1, h);
    body.lineTo(5, h);
    body.quadTo(0, h - 0.1, 0.1, h - 5);
    body.lineTo(0, 0);
    m_outlinePath = body;
}

void clsVellCustomTrayHandle::initializeColors()
{
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    clsVellThemeManager *themes = toolbar ? toolbar->getThemeManager() : nullptr;
    clsVellTheme *theme = themes ? themes->getCurrent() : nullptr;
    // Leaving the colours transparent makes the next paint try again, so a handle painted before
    // the theme exists picks it up later.
    if (!theme)
        return;
    m_backgroundColor = theme->getColor(QStringLiteral("trayhandle/results/background"));
    m_pointerColor = theme->getColor(QStringLiteral("trayhandle/results/pointer"));
    m_frameColor = theme->getColor(QStringLiteral("trayhandle/results/frame"));
}

void clsVellCustomTrayHandle::keyPressEvent(QKeyEvent *event)
{
    const bool activates = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Return and Enter activate only in accessibility mode. animateClick shows the press and emits
    // clicked() when it releases; a disabled handle ignores the event so that it can reach the
    // parent.
    if (globalAccessibility && activates) {
        if (isEnabled()) {
            animateClick();
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void clsVellCustomTrayHandle::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // Transparent stands for "not loaded yet". Once a theme has supplied another background, the
    // colours are not read again.
    if (m_backgroundColor == QColor(Qt::transparent))
        initializeColors();

    painter.fillPath(m_outlinePath, QBrush(m_backgroundColor, Qt::SolidPattern));
    painter.fillPath(m_pulledOut ? m_arrowLeftPath : m_arrowRightPath, QBrush(m_pointerColor, Qt::SolidPattern));

    painter.setPen(m_frameColor);
    const int w = width();
    const int h = height();
    painter.drawLine(w - 1, 0, w - 1, h - 2);
}

void clsVellCustomTrayHandle::resizeEvent(QResizeEvent *event)
{
    rebuildPaths(event->size());
    QAbstractButton::resizeEvent(event);
}
