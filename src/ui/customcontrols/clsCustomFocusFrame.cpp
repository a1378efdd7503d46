/*
 * Draws a ring around a target widget in a separate tool window that lets clicks through. Choosing
 * the target installs event filters on it and on its top-level window, and their moves and resizes
 * recompute the ring's geometry. Choosing a target does not show the ring; that takes a separate
 * call, made while the target is visible. Showing and hiding act at once, or through a timer that
 * steps the opacity when animation is on.
 */
#include "ui/customcontrols/clsCustomFocusFrame.h"

#include "platforms/AccessibilityBridge.h"
#include "platforms/PMNotifier.h"
#include "util/qxlog.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QRectF>
#include <QRegion>
#include <QResizeEvent>
#include <QTimer>

const QColor clsCustomFocusFrame::DEFAULT_COLOR = QColor(0x05, 0x65, 0xC0);

namespace {
// Nine steps of 1/9 do not add up to exactly 1 in floating point.
constexpr double kFocusFadeStep = 1.0 / clsCustomFocusFrame::FADE_STEPS;
// Far smaller than one step, so it absorbs rounding without ending a fade a step early.
constexpr double kFocusFadeSlack = 1e-9;
} // namespace

clsCustomFocusFrame::clsCustomFocusFrame(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoChildEventsForParent);
    setAttribute(Qt::WA_TranslucentBackground);
    // The outline never takes the focus from the window it marks: a window
    // manager that activated it would move the focus, and the focus frame
    // would follow the focus away, hide, give the focus back and show again,
    // round and round.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    setAccessibleName(QString());
    setAccessibleDescription(QString());
    setFocusPolicy(Qt::NoFocus);
    hide();
    setupAnimation();
    // Runs once the event loop turns, so the native window is not created inside the constructor.
    QTimer::singleShot(0, this, &clsCustomFocusFrame::hideFromAccessibility);
}

clsCustomFocusFrame::~clsCustomFocusFrame()
{
    setWidget(nullptr);
}

void clsCustomFocusFrame::setupAnimation()
{
    m_animationTimer = new QTimer(this);
    m_animationTimer->setInterval(FADE_INTERVAL_MS);
    m_animationTimer->setSingleShot(false);
    connect(m_animationTimer, &QTimer::timeout, this, &clsCustomFocusFrame::onAnimationTimer);
}

void clsCustomFocusFrame::hideFromAccessibility()
{
    // Asking for the id creates the native window.
    const WId id = winId();
    if (id == 0)
        return;
    hideFromVoiceOver(id);
    qCDebug(qxCategory) << "Focus frame hidden from VoiceOver accessibility";
}

// Safe to call again with the same widget: the old filters come off before new ones go on. A null
// widget hides the frame.
void clsCustomFocusFrame::setWidget(QWidget *widget)
{
    if (m_targetWidget)
        m_targetWidget->removeEventFilter(this);
    // The window filter goes even when the widget itself is gone already.
    removeWindowFilter();

    // Set before installWindowFilter() and updateFrameGeometry(), which both read it.
    m_targetWidget = widget;
    if (widget) {
        widget->installEventFilter(this);
        installWindowFilter();
        updateFrameGeometry();
    } else {
        hideFrame();
    }
}

void clsCustomFocusFrame::showFrame()
{
    // A target that is gone or not visible gets no frame. The geometry is taken afresh below,
    // since the target may have moved while the frame was hidden.
    if (!m_targetWidget || !m_targetWidget->isVisible())
        return;
    updateFrameGeometry();
    if (!m_animationEnabled) {
        m_opacity = 1.0;
        show();
        update();
        PMNotifier::getInstance()->_orderFrontRegardless(winId());
        return;
    }
    startFadeInAnimation();
}

void clsCustomFocusFrame::hideFrame()
{
    if (!m_animationEnabled) {
        m_opacity = 0.0;
        hide();
        return;
    }
    startFadeOutAnimation();
}

// Opacity is not reset here: after a finished fade-out it is already 0, and during one the fade
// continues from the current value.
void clsCustomFocusFrame::startFadeInAnimation()
{
    if (isHidden()) {
        show();
        raise();
    }
    fadeTowards(true);
}

void clsCustomFocusFrame::startFadeOutAnimation()
{
    fadeTowards(false);
}

// Only the direction changes while the timer runs. Turned round at 4/9, a fade-in needs four more
// ticks to reach 0, not nine.
void clsCustomFocusFrame::fadeTowards(bool fadingIn)
{
    m_targetOpacity = fadingIn ? 1.0 : 0.0;
    m_fadingIn = fadingIn;
    if (!m_animationTimer->isActive())
        m_animationTimer->start();
}

bool clsCustomFocusFrame::isFading() const
{
    return m_animationTimer->isActive();
}

void clsCustomFocusFrame::setFrameStyle(const QColor &colour, int width, int radius)
{
    m_color = colour;
    // A width of 0 becomes 1 and a negative radius becomes 0, which paintEvent() draws as square
    // corners.
    m_frameWidth = qMax(width, 1);
    m_cornerRadius = qMax(radius, 0);
    maskToOutline();
    update();
}

void clsCustomFocusFrame::setAnimationEnabled(bool enabled)
{
    m_animationEnabled = enabled;
    if (!enabled && m_animationTimer->isActive()) {
        m_animationTimer->stop();
        // The interrupted fade jumps to its goal, as no further tick will bring it there.
        m_opacity = m_targetOpacity;
        update();
    }
}

// A child widget gets no Move event when its window moves, so the window is watched too. A target
// that is itself a window is already covered by its own filter, and m_targetWindow then stays
// null.
void clsCustomFocusFrame::installWindowFilter()
{
    if (!m_targetWidget)
        return;
    QWidget *window = m_targetWidget->window();
    if (!window || window == m_targetWidget)
        return;
    window->installEventFilter(this);
    m_targetWindow = window;
}

void clsCustomFocusFrame::removeWindowFilter()
{
    if (m_targetWindow)
        m_targetWindow->removeEventFilter(this);
    m_targetWindow = nullptr;
}

void clsCustomFocusFrame::updateFrameGeometry()
{
    if (!m_targetWidget)
        return;
    const QPoint topLeft = m_targetWidget->mapToGlobal(QPoint(0, 0));
    // One pixel more than the line on every side. With width 2, a 100x20 widget at (50, 40) gets a
    // 106x26 frame at (47, 37).
    const int grow = m_frameWidth + 1;
    setGeometry(topLeft.x() - grow, topLeft.y() - grow, m_targetWidget->width() + 2 * grow,
                m_targetWidget->height() + 2 * grow);
    if (isVisible())
        raise();
}

// A full fade takes 9 ticks of 16 ms, about 144 ms. The window is hidden only at the end of a
// fade-out, so the fading stays visible until then.
void clsCustomFocusFrame::onAnimationTimer()
{
    if (m_fadingIn) {
        m_opacity += kFocusFadeStep;
        if (m_opacity >= 1.0 - kFocusFadeSlack) {
            m_opacity = 1.0;
            m_animationTimer->stop();
        }
    } else {
        m_opacity -= kFocusFadeStep;
        if (m_opacity <= kFocusFadeSlack) {
            m_opacity = 0.0;
            m_animationTimer->stop();
            hide();
        }
    }
    update();
}

bool clsCustomFocusFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (m_targetWidget && watched == m_targetWidget.data()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            updateFrameGeometry();
            break;
        case QEvent::Show:
            // A hidden frame can wait, because showFrame() computes the geometry itself.
            if (isVisible())
                updateFrameGeometry();
            break;
        case QEvent::Hide:
            hideFrame();
            break;
        case QEvent::ParentChange:
            // Once the re-parenting is over, the window filter moves to the
            // widget's new window (or goes, with the widget).
            QTimer::singleShot(0, this, [this] { setWidget(m_targetWidget); });
            break;
        default:
            break;
        }
    } else if (m_targetWindow && watched == m_targetWindow.data()) {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            updateFrameGeometry();
    }
    // The frame only observes: the base class lets the event go on to its receiver.
    return QWidget::eventFilter(watched, event);
}

void clsCustomFocusFrame::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    painter.setBrush(Qt::NoBrush);

    // The pen is centred on its path, so the path moves in by half the width to keep the line
    // inside the window. For the 106x26 frame with width 2 the path is (1, 1, 104, 24) and the
    // line covers the outermost 2 pixels.
    const int half = m_frameWidth / 2;
    const QRectF outer(half, half, width() - 2 * half, height() - 2 * half);
    painter.setPen(QPen(QBrush(m_color), m_frameWidth, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    if (m_cornerRadius > 0)
        painter.drawRoundedRect(outer, m_cornerRadius, m_cornerRadius, Qt::AbsoluteSize);
    else
        painter.drawRect(outer);

    // A line one pixel wide has no room for the lighter inner line.
    if (m_frameWidth < 2)
        return;
    const QRectF inner = outer.adjusted(1, 1, -1, -1);
    painter.setPen(QPen(QBrush(m_color.lighter(150)), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    if (m_cornerRadius > 0)
        painter.drawRoundedRect(inner, m_cornerRadius - 1, m_cornerRadius - 1, Qt::AbsoluteSize);
    else
        painter.drawRect(inner);
}

void clsCustomFocusFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The mask is built from the window's size, so each new size needs a new one.
    maskToOutline();
    update();
}

void clsCustomFocusFrame::maskToOutline()
{
    // The window is the outline alone: without a compositor a translucent
    // window's clear pixels show black, over the widget it lies around.
    const int ring = m_frameWidth + 1;
    const QRect whole = rect();
    // The ring is as thick as the growth in updateFrameGeometry(), so the hole matches the widget
    // exactly: 106x26 less 3 on each side leaves 100x20.
    setMask(QRegion(whole).subtracted(QRegion(whole.adjusted(ring, ring, -ring, -ring))));
}
