/*
 * Draws a button from up to four shared SVG renderers and turns hover, mouse, key and focus events
 * into repaints, a tooltip window and signals. The source setters fill the renderer slots, the
 * state setters change flags and call update(), and the choice of image is made at paint time from
 * whatever the flags say then. Hovering starts a single-shot timer whose timeout may open the
 * tooltip; leaving, activating or destroying the button takes it down through handleKillTooltip().
 * Clicks reach listeners through Qt's released() signal, which handleButtonPressed() turns into
 * on_buttonPressed, unless mouse events are being forwarded raw.
 */
#include "ui/customcontrols/clsSvgActionButton.h"

#include "ui/animation/clsAnimator.h"
#include "ui/customcontrols/SvgRendererShare.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"

#include <QApplication>
#include <QScopedValueRollback>
#include <QCoreApplication>
#include <QCursor>
#include <QDebug>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QSvgRenderer>

const QString clsSvgActionButton::TT_COLLAPSE_MAIN = QStringLiteral("Collapse Toolbar");
const QString clsSvgActionButton::TT_EXPAND_MAIN = QStringLiteral("Expand Toolbar");
const QString clsSvgActionButton::TOOLTIP_EMPTY = QString();

namespace {
// The colour members start as Qt::transparent, which is valid but has alpha 0, so an unset colour
// counts as not showing and causes neither a fill nor a hover repaint.
bool svgButtonColourShows(const QColor &colour)
{
    return colour.isValid() && colour.alpha() != 0;
}

// Switches a state-value mode on for good and stores the value; true when
// the button must repaint.
template <class State>
bool svgButtonStoreState(bool &modeOn, State &stored, State value, const char *operation, const char *conversion)
{
    // Switching the mode on needs a repaint even if the value stays the same, because the image is
    // then chosen by another rule. A new button holds TRISTATE_NORMAL, so its first
    // setTristate(TRISTATE_NORMAL) returns true although nothing differs, and a second one returns
    // false.
    const bool wasOn = modeOn;
    if (!wasOn) {
        qDebug().noquote() << operation << conversion;
        modeOn = true;
    }
    const bool changed = stored != value;
    stored = value;
    return !wasOn || changed;
}

void svgButtonUnexpectedSource(const char *operation, int value, const QString &path)
{
    qCritical().noquote() << operation << "unexpected value" << value << "ignoring" << path;
}
} // namespace

clsSvgActionButton::clsSvgActionButton(QWidget *parent, QString normalPath, QWidget *placementWidget)
    : QAbstractButton(parent)
    , m_placementWidget(placementWidget)
{
    // Without this attribute Qt sends no hover events, and event() would start neither the hover
    // look nor the tooltip timer.
    setAttribute(Qt::WA_Hover);
    if (globalAccessibility)
        setFocusPolicy(Qt::StrongFocus);
    // With an empty path the slot stays null and paintImage() draws no normal image until
    // setSource() is called.
    if (!normalPath.isEmpty())
        m_normalRenderer = SvgRendererShare::renderer(normalPath);
    m_tooltipTimer.setSingleShot(true);
    m_tooltipTimer.setInterval(TOOLTIP_DELAY_MS);
    connect(&m_tooltipTimer, &QTimer::timeout, this, &clsSvgActionButton::handleToolTipTimer);
    // Bound to released() and not to a mouse handler, so that key presses and animateClick() end
    // in on_buttonPressed too.
    connect(this, &QAbstractButton::released, this, &clsSvgActionButton::handleButtonPressed);
}

clsSvgActionButton::~clsSvgActionButton()
{
    // A paint may still hold a renderer: the last share of each lets it go
    // through the event loop.
    m_normalRenderer.reset();
    m_hoverRenderer.reset();
    m_activeRenderer.reset();
    m_disabledRenderer.reset();
    // The tooltip window has no parent, so it would not go away with the button; it is dismissed
    // here and its signal disconnected.
    handleKillTooltip();
    m_tooltipTimer.stop();
    // The wait cursor would otherwise outlive the button that set it.
    restoreOverrideCursorIfSet();
}

// ---------------------------------------------------------------------------
// Images

void clsSvgActionButton::replaceRenderer(QSharedPointer<QSvgRenderer> &slot, const QString &path)
{
    slot = SvgRendererShare::renderer(path);
    update();
}

void clsSvgActionButton::setSource(QString path)
{
    replaceRenderer(m_normalRenderer, path);
}

void clsSvgActionButton::setHoverSource(QString path)
{
    // An empty path keeps the present hover image; emptyHoverSource() is the way to remove it.
    if (path.isEmpty())
        return;
    replaceRenderer(m_hoverRenderer, path);
}

void clsSvgActionButton::emptyHoverSource()
{
    if (m_hoverRenderer) {
        m_hoverRenderer.reset();
        update();
    }
}

void clsSvgActionButton::setDisabledSource(QString path)
{
    replaceRenderer(m_disabledRenderer, path);
}

void clsSvgActionButton::setActiveSource(QString path)
{
    replaceRenderer(m_activeRenderer, path);
    if (!m_activeRenderer->isValid())
        qWarning().noquote() << "Failed to load" << path;
}

// Only fills a slot and does not switch the tristate mode on; setTristate() does that. The slots
// are the same ones that setSource(), setActiveSource() and setDisabledSource() fill, so the last
// call for a slot wins.
void clsSvgActionButton::setTristateSource(TRISTATE_t state, QString path)
{
    switch (state) {
    case TRISTATE_ACTIVE:
        setActiveSource(path);
        break;
    case TRISTATE_DISABLED:
        setDisabledSource(path);
        break;
    case TRISTATE_NORMAL:
        setSource(path);
        break;
    default:
        svgButtonUnexpectedSource("setTristateSource", state, path);
        break;
    }
}

void clsSvgActionButton::setDuplexstateSource(DUPLEXSTATE_t state, QString path)
{
    switch (state) {
    case DUPLEXSTATE_ACTIVE:
        setActiveSource(path);
        break;
    case DUPLEXSTATE_DISABLED:
        setDisabledSource(path);
        break;
    default:
        svgButtonUnexpectedSource("setDuplexstateSource", state, path);
        break;
    }
}

// ---------------------------------------------------------------------------
// State

void clsSvgActionButton::setTristate(TRISTATE_t state)
{
    // The value is stored unchecked; one out of range is reported when getStateRender() next looks
    // at it.
    if (svgButtonStoreState(m_isTristate, m_tristate, state, "setTristate", "converted to tristate"))
        update();
}

void clsSvgActionButton::setDuplexstate(DUPLEXSTATE_t state)
{
    if (svgButtonStoreState(m_isDuplexstate, m_duplexstate, state, "setDuplexstate", "converted to duplexstate"))
        update();
}

void clsSvgActionButton::setActive(bool on)
{
    // Without an active image the call is refused in both directions, so setActiveSource() has to
    // come first.
    if (!m_activeRenderer) {
        qWarning().noquote() << "setActive(): no active image";
        return;
    }
    // Done before the early return below, so that a repeated setActive(true) still takes down a
    // tooltip.
    if (on && !m_tooltipWhenActive)
        handleKillTooltip();
    // A button already active but disabled does not stop here when on is true: it goes on to be
    // enabled. Turning off never changes the enabled state.
    if (m_active == on && isEnabled() == on)
        return;
    if (on && !isEnabled()) {
        qWarning().noquote() << "setActive"
                             << "setting disabled active:" << m_prefix;
        setEnabled(true);
    }
    m_active = on;
    update();
}

bool clsSvgActionButton::toggleActive()
{
    if (!m_activeRenderer) {
        qWarning().noquote() << "toggleActive(): no active image";
        return m_active;
    }
    // Unlike setActive(), this does not enable a disabled button, and it dismisses the tooltip in
    // both directions whatever m_tooltipWhenActive says.
    m_active = !m_active;
    handleKillTooltip();
    update();
    return m_active;
}

void clsSvgActionButton::setRect(QRect rect)
{
    // The rectangle is in the parent's coordinates, while painting needs one that starts at the
    // button's own origin, hence the second copy. The widget is moved but not resized; its new
    // size only shows in sizeHint().
    m_rect = rect;
    move(rect.topLeft());
    m_paintRect = QRect(QPoint(0, 0), rect.size());
}

QSize clsSvgActionButton::sizeHint() const
{
    return m_paintRect.size();
}

void clsSvgActionButton::setVisibility(bool visible)
{
    if (visible) {
        if (!isVisible()) {
            show();
            setVisible(true);
            update();
        }
        return;
    }
    // A button never shown nor hidden on purpose is hidden on purpose now.
    // One shown while its window is hidden is hidden too, or it would come
    // up with the window.
    if (!isHidden() || !testAttribute(Qt::WA_WState_ExplicitShowHide))
        hide();
}

void clsSvgActionButton::setCustomTooltip(QString text)
{
    m_customTooltip = (text == TT_COLLAPSE_MAIN || text == TT_EXPAND_MAIN) ? text : TOOLTIP_EMPTY;
}

bool clsSvgActionButton::isPollStartStopButton() const
{
    return (m_groupPrefix == QLatin1String("POLLACT") && m_prefix == QLatin1String("stop"))
           || (m_groupPrefix == QLatin1String("POLLING") && m_prefix == QLatin1String("start"));
}

void clsSvgActionButton::restoreOverrideCursorIfSet()
{
    // Qt keeps override cursors on an application-wide stack, so each one set must be restored
    // exactly once; m_waitCursorSet keeps that pairing. The prefixes are tested again here, so
    // they must not change while the cursor is set.
    if (m_waitCursorSet && isPollStartStopButton()) {
        m_waitCursorSet = false;
        QApplication::restoreOverrideCursor();
    }
}

bool clsSvgActionButton::displayedActive() const
{
    return m_active && m_activeRenderer;
}

QSvgRenderer *clsSvgActionButton::getStateRender()
{
    // With both modes on, the tristate value decides. A null result, from an empty slot or an
    // unexpected value, makes paintImage() draw nothing.
    if (m_isTristate) {
        switch (m_tristate) {
        case TRISTATE_ACTIVE:
            return m_activeRenderer.data();
        case TRISTATE_DISABLED:
            return m_disabledRenderer.data();
        case TRISTATE_NORMAL:
            return m_normalRenderer.data();
        default:
            qCritical().noquote() << "getStateRender"
                                  << "unexpected value" << static_cast<int>(m_tristate);
            return nullptr;
        }
    }
    if (m_isDuplexstate) {
        switch (m_duplexstate) {
        case DUPLEXSTATE_ACTIVE:
            return m_activeRenderer.data();
        case DUPLEXSTATE_DISABLED:
            return m_disabledRenderer.data();
        default:
            qCritical().noquote() << "getStateRender"
                                  << "unexpected value" << static_cast<int>(m_duplexstate);
            return nullptr;
        }
    }
    qCritical().noquote() << "getStateRender"
                          << "not a tristate! and not a duplexstate";
    return nullptr;
}

// ---------------------------------------------------------------------------
// Painting

void clsSvgActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A running animation replaces the image and the background colours completely.
    if (m_animator) {
        m_animator->drawFrame(painter, m_animationFrame, 0, 0);
        return;
    }
    paintImage(painter);
}

void clsSvgActionButton::paintImage(QPainter &painter)
{
    QSvgRenderer *image = nullptr;
    // The order of these branches is the priority. In a state-value mode the hover image beats the
    // state's image, and m_active, the enabled state and both colours are ignored. Otherwise
    // active comes before disabled, and disabled before hover. A branch whose image is missing is
    // passed over, so a disabled button without a disabled image is drawn like an enabled one.
    if (m_isTristate || m_isDuplexstate) {
        image = (m_hovered && m_hoverRenderer) ? m_hoverRenderer.data() : getStateRender();
    } else if (m_active && m_activeRenderer) {
        image = m_activeRenderer.data();
    } else if (!isEnabled() && m_disabledRenderer) {
        image = m_disabledRenderer.data();
    } else if (m_hovered) {
        if (svgButtonColourShows(m_hoverColor))
            painter.fillRect(QWidget::rect(), m_hoverColor);
        image = (m_hoverRenderer ? m_hoverRenderer : m_normalRenderer).data();
    } else {
        if (svgButtonColourShows(m_backgroundColor))
            painter.fillRect(QWidget::rect(), m_backgroundColor);
        image = m_normalRenderer.data();
    }
    if (!image)
        return;
    QRectF target(m_paintRect);
    const QSizeF own = image->viewBoxF().size();
    // An image with an empty view box has no proportions to keep and is stretched. Otherwise the
    // largest fitting size is centred: a 24x24 view box in a 48x32 paint rectangle becomes 32x32,
    // placed at (24 - 16, 16 - 16) = (8, 0).
    if (m_keepImageAspect && !own.isEmpty()) {
        const QSizeF fitted = own.scaled(target.size(), Qt::KeepAspectRatio);
        target = QRectF(target.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted);
    }
    image->render(&painter, target);
}

void clsSvgActionButton::setKeepImageAspect(bool keep)
{
    m_keepImageAspect = keep;
    update();
}

// ---------------------------------------------------------------------------
// Hover, tooltip and click

bool clsSvgActionButton::event(QEvent *e)
{
    switch (e->type()) {
    case QEvent::HoverEnter:
        handleHoverEnter();
        break;
    case QEvent::HoverLeave:
        handleHoverLeave();
        break;
    case QEvent::ToolTip:
        // Qt's own tooltip event can arrive while the hover timer is still running; stopping the
        // timer keeps it from asking for the same tooltip again. Returning true keeps the event
        // from the base class.
        m_tooltipTimer.stop();
        e->accept();
        if (!m_customTooltip.isEmpty() && (isEnabled() || displayedActive()))
            handleShowTooltip();
        return true;
    default:
        break;
    }
    return QAbstractButton::event(e);
}

void clsSvgActionButton::handleHoverEnter()
{
    // Repaints only if hovering changes something visible; the flag is set either way, as the
    // timer handler relies on it.
    if (!m_hovered && (m_hoverRenderer || svgButtonColourShows(m_hoverColor))) {
        m_hovered = true;
        update();
    } else {
        m_hovered = true;
    }
    // The text is not tested here but at the timeout, so one set during the delay still counts.
    if (!(m_active && !m_tooltipWhenActive))
        m_tooltipTimer.start();
    // The cursor is set only on entering, and stays until the pointer leaves, the button is
    // destroyed or restoreOverrideCursorIfSet() is called directly.
    if (!m_waitCursorSet && !isEnabled() && isPollStartStopButton()) {
        m_waitCursorSet = true;
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
}

void clsSvgActionButton::handleHoverLeave()
{
    m_tooltipTimer.stop();
    if (m_hovered) {
        m_hovered = false;
        update();
    }
    handleKillTooltip();
    restoreOverrideCursorIfSet();
}

void clsSvgActionButton::handleToolTipTimer()
{
    if (!m_hovered || m_customTooltip.isEmpty())
        return;
    // A button drawn active shows its tooltip only if m_tooltipWhenActive is set, and then even
    // while disabled. One not drawn active has to be enabled.
    const bool shownActive = displayedActive();
    if ((isEnabled() && !shownActive) || (shownActive && m_tooltipWhenActive))
        handleShowTooltip();
}

void clsSvgActionButton::handleShowTooltip()
{
    if (m_tooltipWindow) {
        qWarning().noquote() << "clsSvgActionButton::handleShowTooltip() - ignoring, already visible";
        return;
    }
    // The middle of the button's lower edge, in the parent's coordinates.
    const QRect frame = geometry();
    // QRect::bottom() is top + height - 1, so 1 is added to reach the edge. A 24x24 button at
    // (100, 10) without offsets gives (100 + 12, 33 + 1) = (112, 34).
    const QPoint anchor(frame.left() + m_tooltipOffset.x() + frame.width() / 2,
                        frame.bottom() + 1 + m_tooltipExtraY + m_tooltipOffset.y());

    QWidget *placement = m_placementWidget;
    if (!placement) {
        qDebug().noquote() << "handleShowTooltip";
        if (IMainWindow::g_singleton)
            placement = IMainToolbarWindow::active();
    }
    QPoint screenPoint;
    // For a top-level window mapToParent() gives screen coordinates, which is what the tooltip
    // needs. Without any placement widget the button's parent does the mapping, and without a
    // parent the button's own position is already on the screen.
    if (placement)
        screenPoint = placement->mapToParent(anchor);
    else if (parentWidget())
        screenPoint = parentWidget()->mapToGlobal(anchor);
    else
        screenPoint = anchor;

    m_tooltipWindow = new clsTopmostCustomTooltipWindow(nullptr, screenPoint, m_customTooltip);
    connect(m_tooltipWindow, &clsTopmostCustomTooltipWindow::on_selfDestruct, this,
            &clsSvgActionButton::handleSelfDestruct);
}

bool clsSvgActionButton::handleKillTooltip()
{
    if (!m_tooltipWindow)
        return false;
    // The member is cleared and the signal disconnected before the window is told, so that nothing
    // it does while being dismissed can come back here for the same window.
    clsTopmostCustomTooltipWindow *window = m_tooltipWindow;
    m_tooltipWindow = nullptr;
    disconnect(window, &clsTopmostCustomTooltipWindow::on_selfDestruct, this, &clsSvgActionButton::handleSelfDestruct);
    window->onTooltipDismissed();
    return true;
}

void clsSvgActionButton::handleSelfDestruct()
{
    qDebug().noquote() << "handleSelfDestruct";
    handleKillTooltip();
}

void clsSvgActionButton::handleButtonPressed()
{
    if (!m_prefix.isEmpty() && isEnabled())
        emit on_buttonPressed(m_prefix);
}

// ---------------------------------------------------------------------------
// Mouse, keyboard and focus

void clsSvgActionButton::mousePressEvent(QMouseEvent *e)
{
    m_keyboardFocus = false;
    // Forwarded events skip the base class, so the mouse then causes no pressed(), released() or
    // clicked(), and no on_buttonPressed. The event is only valid during the emission, so
    // listeners must not keep the pointer.
    if (m_forwardMouseEvents) {
        handleKillTooltip();
        emit on_mousePressEvent(e);
        return;
    }
    QAbstractButton::mousePressEvent(e);
}

void clsSvgActionButton::mouseMoveEvent(QMouseEvent *e)
{
    if (m_forwardMouseEvents) {
        emit on_mouseMoveEvent(e);
        return;
    }
    QAbstractButton::mouseMoveEvent(e);
}

void clsSvgActionButton::mouseReleaseEvent(QMouseEvent *e)
{
    if (m_forwardMouseEvents) {
        handleKillTooltip();
        emit on_mouseReleaseEvent(e);
        return;
    }
    // The release emits released(), which presses the button.
    const QScopedValueRollback<bool> releasing(m_releasingMouse, true);
    QAbstractButton::mouseReleaseEvent(e);
}

void clsSvgActionButton::keyPressEvent(QKeyEvent *e)
{
    const bool returnKey = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (globalAccessibility && returnKey) {
        if (isEnabled()) {
            // animateClick() releases the button after a short delay, so on_buttonPressed follows
            // later and not within this call, with pressedByMouse() false.
            animateClick();
            e->accept();
        }
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void clsSvgActionButton::focusInEvent(QFocusEvent *e)
{
    qDebug().noquote() << "clsSvgActionButton::focusInEvent"
                       << "reason:" << e->reason() << "groupPrefix:" << m_groupPrefix << "prefix:" << m_prefix;
    // Coming back to the window leaves the flag as it was: a button reached by Tab still has
    // keyboard focus after a switch to another window and back. For other reasons it is worked out
    // anew.
    if (e->reason() != Qt::ActiveWindowFocusReason) {
        const Qt::FocusReason reason = e->reason();
        m_keyboardFocus =
            reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    }
    QAbstractButton::focusInEvent(e);
    update();
    // Checked after the base handler, as focus may have moved on by then. The event is posted, not
    // sent, so the parent handles it once this focus change is over; Qt deletes it afterwards.
    if (m_keyboardFocus && hasFocus() && parentWidget())
        QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::User));
}

void clsSvgActionButton::focusOutEvent(QFocusEvent *e)
{
    qDebug().noquote() << "clsSvgActionButton::focusOutEvent"
                       << "reason:" << e->reason() << "groupPrefix:" << m_groupPrefix << "prefix:" << m_prefix;
    if (e->reason() != Qt::ActiveWindowFocusReason)
        m_keyboardFocus = false;
    QAbstractButton::focusOutEvent(e);
    update();
    // The parent is told of each focus loss, not just of a keyboard one as on the way in.
    if (parentWidget())
        QCoreApplication::postEvent(parentWidget(), new QEvent(QEvent::User));
}

// ---------------------------------------------------------------------------
// Animation overlay

void clsSvgActionButton::handleStartAnimation(clsAnimator *animator)
{
    // Only the pointer is kept, so the animator must stay alive until handleStopAnimation() or
    // until another one replaces it.
    m_animator = animator;
    m_animationFrame = 0;
    update();
}

void clsSvgActionButton::handleAnimationFrame()
{
    // Ticks that arrive after the animation was stopped are ignored. The count only grows here and
    // is not wrapped; starting again sets it back to 0.
    if (!m_animator)
        return;
    ++m_animationFrame;
    update();
}

void clsSvgActionButton::handleStopAnimation()
{
    m_animator = nullptr;
    update();
}
