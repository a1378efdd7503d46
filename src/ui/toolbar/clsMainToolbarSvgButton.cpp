/*
 * Draws one SVG toolbar button and turns pointer, keyboard and focus events into hover state, a
 * delayed tooltip and a keyed click signal. Two hover sources run side by side: Qt's hover events
 * drive m_hovered, the mouse moves passed to onMouseMoveEvent drive m_hoverInside, and painting
 * accepts either. A click, or Return in accessibility mode, ends in handleButtonPressed, where the
 * button's own m_enabled flag decides whether the signal goes out. Painting uses m_rect in the
 * widget's coordinates, but hit tests, the separator and the tooltip anchor use m_region in the
 * owner's, so the two must not be mixed.
 */
#include "ui/toolbar/clsMainToolbarSvgButton.h"

#include "ui/animation/clsAnimator.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPoint>
#include <QRectF>
#include <QSvgRenderer>

namespace {
// A renderer may still be in use by a paint in progress: release it through
// the event loop.
void mainSvgButtonRelease(QSvgRenderer *&renderer)
{
    if (renderer)
        renderer->deleteLater();
    // The pointer comes in by reference, so the caller's member is null at once and a later paint
    // skips it while the old renderer waits for deletion.
    renderer = nullptr;
}
} // namespace

clsMainToolbarSvgButton::clsMainToolbarSvgButton(IMainToolbarWindow *toolbar, QString enabledPath, QString disabledPath,
                                                 QRect rect, QRegion region, QString tooltipText)
    : clsMainToolbarSvgButton(toolbar, toolbar, nullptr, enabledPath, disabledPath, rect, region, tooltipText)
{
}

clsMainToolbarSvgButton::clsMainToolbarSvgButton(clsVellSvgButtonToolbar *svgButtonToolbar, QString enabledPath,
                                                 QString disabledPath, QRect rect, QRegion region, QString tooltipText)
    : clsMainToolbarSvgButton(svgButtonToolbar, nullptr, svgButtonToolbar, enabledPath, disabledPath, rect, region,
                              tooltipText)
{
}

// Both public constructors end here with one owner set and the other null; the same owner is also
// the Qt parent. handleShowTooltip later picks its coordinates by which of the two is set.
clsMainToolbarSvgButton::clsMainToolbarSvgButton(QWidget *parent, IMainToolbarWindow *toolbar,
                                                 clsVellSvgButtonToolbar *svgButtonToolbar, const QString &enabledPath,
                                                 const QString &disabledPath, QRect rect, QRegion region,
                                                 QString tooltipText)
    : QAbstractButton(parent)
    , m_toolbar(toolbar)
    , m_svgButtonToolbar(svgButtonToolbar)
    , m_rect(rect)
    , m_region(region)
    , m_tooltipText(tooltipText)
{
    // A stand-in for a button the flags leave out has no image: nothing to read.
    m_enabledRenderer = new QSvgRenderer();
    if (!enabledPath.isEmpty())
        m_enabledRenderer->load(enabledPath);
    // StrongFocus takes focus by Tab and by click alike, so m_keyboardFocused is kept to tell the
    // two apart.
    if (globalAccessibility)
        setFocusPolicy(Qt::StrongFocus);
    // Without this attribute Qt sends no HoverEnter or HoverLeave, and event() would never start
    // the tooltip timer.
    setAttribute(Qt::WA_Hover);
    if (!disabledPath.isEmpty())
        m_disabledRenderer = new QSvgRenderer(disabledPath);
    m_tooltipTimer.setInterval(TOOLTIP_DELAY_MS);
    m_tooltipTimer.setSingleShot(true);
    connect(this, &QAbstractButton::released, this, &clsMainToolbarSvgButton::handleButtonPressed);
    connect(&m_tooltipTimer, &QTimer::timeout, this, &clsMainToolbarSvgButton::handleToolTipTimer);
}

// The renderers have no QObject parent, so deleting the widget would not free them. The tooltip
// window is dismissed and forgotten, not deleted here.
clsMainToolbarSvgButton::~clsMainToolbarSvgButton()
{
    mainSvgButtonRelease(m_disabledRenderer);
    mainSvgButtonRelease(m_enabledRenderer);
    mainSvgButtonRelease(m_rolloverRenderer);
    m_hoverInside = false;
    m_forwardedEntry = false;
    if (m_tooltipWindow) {
        m_tooltipWindow->onTooltipDismissed();
        m_tooltipWindow = nullptr;
    }
}

// ---------------------------------------------------------------------------
// Geometry, images and texts

void clsMainToolbarSvgButton::setRect(QRect rect)
{
    qCDebug(qxCategory) << "setRect(" << rect << ") geom:" << frameGeometry();
    move(rect.topLeft());
    // Only the size is kept, as paintEvent draws from the widget's own origin: a rect at (100, 8)
    // of 40 by 40 moves the widget there and stores (0, 0, 40, 40). m_region stays as constructed.
    m_rect = QRect(QPoint(0, 0), rect.size());
}

QSize clsMainToolbarSvgButton::sizeHint() const
{
    return m_rect.size();
}

bool clsMainToolbarSvgButton::contains(QPoint p) const
{
    return m_region.contains(p);
}

// Hides QWidget::setEnabled, which is not virtual: a call through a QWidget pointer changes Qt's
// state and leaves m_enabled alone. Painting and click handling here read m_enabled only.
void clsMainToolbarSvgButton::setEnabled(bool enabled)
{
    m_enabled = enabled;
    update();
}

// No repaint is requested here or in setDisabledImageSource; the new image appears with the next
// paint.
void clsMainToolbarSvgButton::setEnabledImageSource(QString path)
{
    mainSvgButtonRelease(m_enabledRenderer);
    m_enabledRenderer = new QSvgRenderer(path);
}

void clsMainToolbarSvgButton::setDisabledImageSource(QString path)
{
    mainSvgButtonRelease(m_disabledRenderer);
    m_disabledRenderer = new QSvgRenderer(path);
}

void clsMainToolbarSvgButton::setRolloverCustomImage(QString path)
{
    mainSvgButtonRelease(m_rolloverRenderer);
    // An empty path removes the rollover image, and paintEvent then keeps the enabled one under
    // the pointer.
    if (!path.isEmpty())
        m_rolloverRenderer = new QSvgRenderer(path);
}

void clsMainToolbarSvgButton::setToolTip(QString text)
{
    Q_UNUSED(text)
    m_tooltipText = clsSvgActionButton::TOOLTIP_EMPTY;
    // An open window was built with the earlier text, so it is closed; setCustomTooltip leaves it
    // open.
    handleKillTooltip();
}

void clsMainToolbarSvgButton::setCustomTooltip(QString text)
{
    Q_UNUSED(text)
    m_tooltipText = clsSvgActionButton::TOOLTIP_EMPTY;
}

void clsMainToolbarSvgButton::hiding()
{
    m_hoverInside = false;
    m_forwardedEntry = false;
    handleKillTooltip();
}

// ---------------------------------------------------------------------------
// Painting

void clsMainToolbarSvgButton::paintSeparatorAndAnimator(QPainter &painter)
{
    const QRect bounds = m_region.boundingRect();
    // The line stands one pixel left of the region and starts one pixel below its top. For bounds
    // at (100, 0) of 60 by 60 it runs from (99, 1) to (99, 59), since bottom() is top plus height
    // minus one.
    painter.drawLine(QPoint(bounds.left() - 1, bounds.top() + 1), QPoint(bounds.left() - 1, bounds.bottom()));
    if (m_animator)
        m_animator->drawFrame(painter, m_animationFrameCount, bounds.left(), bounds.top());
}

void clsMainToolbarSvgButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF target(m_rect.left(), m_rect.top(), m_rect.width(), m_rect.height());
    // A disabled button returns before the hover steps, so it shows neither background nor
    // rollover image, and nothing at all without a disabled image.
    if (!m_enabled) {
        if (m_disabledRenderer)
            m_disabledRenderer->render(&painter, target);
        return;
    }
    const bool hovered = m_hoverInside || m_hovered;
    // value() is the largest of red, green and blue and ignores alpha. The default (0, 0, 0, 0)
    // gives 0 and is not filled, nor is opaque black; (0, 0, 40) gives 40 and is.
    if (hovered && m_hoverBackgroundColor.value() != 0) {
        painter.setPen(Qt::NoPen);
        painter.fillRect(QRect(0, 0, width(), height()), m_hoverBackgroundColor);
    }
    QSvgRenderer *image = (hovered && m_rolloverRenderer) ? m_rolloverRenderer : m_enabledRenderer;
    if (image)
        image->render(&painter, target);
}

// ---------------------------------------------------------------------------
// Hover and tooltip

void clsMainToolbarSvgButton::onMouseMoveEvent(QMouseEvent *event)
{
    const bool inside = m_region.contains(event->position().toPoint());
    // Leaving takes two moves. Entering sets both flags, the first move outside clears
    // m_hoverInside, and the second finds only m_forwardedEntry set, logs and clears it. Further
    // moves outside change nothing.
    if (inside) {
        if (!m_hoverInside) {
            m_hoverInside = true;
            m_forwardedEntry = true;
        }
    } else if (m_hoverInside) {
        m_hoverInside = false;
    } else if (m_forwardedEntry) {
        qCDebug(qxCategory).noquote() << "Force mouse release:" << m_tooltipText;
        m_forwardedEntry = false;
    }
}

bool clsMainToolbarSvgButton::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::HoverLeave:
        handleHoverLeave();
        break;
    case QEvent::HoverEnter:
        handleHoverEnter();
        break;
    // Qt's own tooltip request opens the custom window at once. The timer is stopped because its
    // work is done here, and returning true keeps the base class from handling the event as well.
    // Hover events, in contrast, still go on to the base.
    case QEvent::ToolTip:
        m_tooltipTimer.stop();
        qCDebug(qxCategory).noquote() << "btn:" << m_prefix << "tt";
        e->accept();
        if (!m_tooltipText.isEmpty())
            handleShowTooltip();
        return true;
    default:
        break;
    }
    return QAbstractButton::event(e);
}

void clsMainToolbarSvgButton::handleHoverLeave()
{
    qCDebug(qxCategory).noquote() << "hover lv:" << m_prefix;
    // Stopped first, so that a delay still running cannot open a tooltip after the pointer has
    // left.
    m_tooltipTimer.stop();
    if (m_hovered) {
        m_hovered = false;
        update();
    }
    handleKillTooltip();
}

void clsMainToolbarSvgButton::handleHoverEnter()
{
    qCDebug(qxCategory).noquote() << "hover enter:" << m_prefix;
    if (!m_hovered) {
        m_hovered = true;
        update();
    }
    // Starting a running timer restarts it, so a fresh entry waits the full delay, 800 ms unless
    // setTooltipDelay changed it.
    m_tooltipTimer.start();
}

void clsMainToolbarSvgButton::handleToolTipTimer()
{
    if (m_hovered && !m_tooltipText.isEmpty())
        handleShowTooltip();
}

void clsMainToolbarSvgButton::handleShowTooltip()
{
    // One tooltip at a time. The QPointer becomes null when the window is destroyed elsewhere, and
    // the next request then opens a new one.
    if (m_tooltipWindow) {
        qCDebug(qxCategory).noquote() << "Ignoring onShowTooltip (existing)";
        return;
    }
    const QRect bounds = m_region.boundingRect();
    // Centred under the region: bounds with left 120, width 60 and height 60 give (150, 66). The
    // region's top is not added.
    const QPoint anchor(bounds.left() + bounds.width() / 2, bounds.height() + TOOLTIP_GAP_Y);
    // The anchor is in the owning window's coordinates, which the tooltip
    // window adds for a toolbar; a container owner is mapped to the screen here.
    if (m_toolbar) {
        m_tooltipWindow = new clsTopmostCustomTooltipWindow(m_toolbar, anchor, m_tooltipText);
        return;
    }
    const QPoint screenPoint = m_svgButtonToolbar ? m_svgButtonToolbar->mapToGlobal(anchor) : anchor;
    m_tooltipWindow = new clsTopmostCustomTooltipWindow(nullptr, screenPoint, m_tooltipText);
}

// Clears the forwarded hover state along with the tooltip, but not m_hovered, which only the hover
// events change. A button still under the pointer therefore stays highlighted.
void clsMainToolbarSvgButton::handleKillTooltip()
{
    m_forwardedEntry = false;
    if (m_tooltipWindow) {
        m_tooltipWindow->onTooltipDismissed();
        m_tooltipWindow = nullptr;
    }
    m_hoverInside = false;
}

// ---------------------------------------------------------------------------
// Click, keyboard and focus

void clsMainToolbarSvgButton::handleButtonPressed()
{
    // Qt delivers clicks to a disabled button too, as setEnabled never reaches the widget, so this
    // test is what holds them back. A button without a key stays silent.
    if (!m_prefix.isEmpty() && m_enabled)
        emit on_buttonPressed(m_prefix);
}

void clsMainToolbarSvgButton::mousePressEvent(QMouseEvent *e)
{
    // Clicking a button that already has focus brings no new focusInEvent, so the keyboard flag
    // has to be cleared here.
    m_keyboardFocused = false;
    QAbstractButton::mousePressEvent(e);
}

void clsMainToolbarSvgButton::mouseReleaseEvent(QMouseEvent *e)
{
    QAbstractButton::mouseReleaseEvent(e);
}

void clsMainToolbarSvgButton::mouseMoveEvent(QMouseEvent *e)
{
    QAbstractButton::mouseMoveEvent(e);
}

void clsMainToolbarSvgButton::keyPressEvent(QKeyEvent *e)
{
    // Key_Return is the main key and Key_Enter the keypad's. animateClick() emits released like a
    // mouse click, so both ways meet in handleButtonPressed.
    const bool returnKey = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (globalAccessibility && returnKey) {
        if (m_enabled)
            animateClick();
        // A disabled button swallows the key too.
        e->accept();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void clsMainToolbarSvgButton::focusInEvent(QFocusEvent *e)
{
    qCDebug(qxCategory).noquote() << "clsMainToolbarSvgButton::focusInEvent reason:" << e->reason()
                                  << "groupPrefix:" << m_groupPrefix << "prefix:" << m_prefix;
    const Qt::FocusReason reason = e->reason();
    // Switching windows keeps the flag. After Tab sets it, focusOutEvent with this reason leaves
    // it true, and on return it is still true, so the owner is notified again below.
    if (reason == Qt::ActiveWindowFocusReason) {
        qCDebug(qxCategory).noquote() << QStringLiteral("m_keyboardFocused when app activated: ")
                                             + QLatin1String(m_keyboardFocused ? "true" : "false");
    } else {
        m_keyboardFocused =
            reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    }
    QAbstractButton::focusInEvent(e);
    update();
    // Focus is checked again because the base handler and its effects have run in between.
    if (m_keyboardFocused && hasFocus())
        postFocusChangeToParent();
}

void clsMainToolbarSvgButton::focusOutEvent(QFocusEvent *e)
{
    qCDebug(qxCategory).noquote() << "clsMainToolbarSvgButton::focusOutEvent reason:" << e->reason()
                                  << "groupPrefix:" << m_groupPrefix << "prefix:" << m_prefix;
    if (e->reason() != Qt::ActiveWindowFocusReason)
        m_keyboardFocused = false;
    QAbstractButton::focusOutEvent(e);
    update();
    postFocusChangeToParent();
}

// The owner moves its focus frame when it receives this.
void clsMainToolbarSvgButton::postFocusChangeToParent()
{
    // Posted rather than sent, so the owner handles it after the current focus change is over. The
    // event must be on the heap, as Qt's queue takes ownership and deletes it.
    if (parentWidget())
        QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::User));
}

// ---------------------------------------------------------------------------
// Animation overlay, drawn by the owner

void clsMainToolbarSvgButton::handleStartAnimation(clsAnimator *animator)
{
    // The animator is borrowed and must outlive the animation: paintSeparatorAndAnimator uses it
    // until handleStopAnimation clears the pointer.
    m_animator = animator;
    m_animationFrameCount = 0;
}

void clsMainToolbarSvgButton::handleAnimationFrame()
{
    // Ticks without a running animation are not counted. The count survives a stop and returns to
    // 0 with the next start.
    if (m_animator)
        ++m_animationFrameCount;
}

void clsMainToolbarSvgButton::handleStopAnimation()
{
    m_animator = nullptr;
}
