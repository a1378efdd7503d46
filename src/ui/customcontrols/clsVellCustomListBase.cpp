/*
 * Holds the keys, geometry and input grabs of a popup list and paints its frame, rows and
 * separators, leaving the row content to paintItem. sizeList stores the list rectangle and runs
 * updateRects, which rebuilds hit rectangles and row paths and lets the subclass add its own
 * through appendItemRect. Showing the list grabs mouse and keyboard and installs an
 * application-wide event filter; hiding it releases the grabs. A press outside, or another window
 * opening, ends in dismiss, and the filter then stays until the release of the closing click has
 * been consumed.
 */
#include "ui/customcontrols/clsVellCustomListBase.h"

#include "ui/customcontrols/TranslucentWindowShape.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRectF>
#include <QShowEvent>
#include <QWindow>

#include "platforms/AccessibilityBridge.h"
#include "platforms/FocusFrameManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

namespace {

// Corner rounding of the first and last row paths: the straight edges stop
// this far from the corner and a quadratic curve joins them.
constexpr qreal kListBaseCornerInset = 5.0;
// Distance of the curve's control point from the corner itself; the smaller it is, the closer the
// curve hugs the corner.
constexpr qreal kListBaseCornerControl = 0.15;
constexpr qreal kListBaseFrameRadius = 6.0;

} // namespace

bool clsVellCustomListBase::ScreenReaderOutput::isAssistiveClientActive() const
{
    return QAccessible::isActive();
}

void clsVellCustomListBase::ScreenReaderOutput::postEvent(QWidget *widget, QAccessible::Event type, int child)
{
    QAccessibleEvent event(widget, type);
    event.setChild(child);
    QAccessible::updateAccessibility(&event);
}

void clsVellCustomListBase::ScreenReaderOutput::postFocusChanged(QWidget *widget)
{
    quorix_mac_post_focus_changed_for_widget(widget);
}

void clsVellCustomListBase::ScreenReaderOutput::postAnnouncement(QWidget *widget, const QByteArray &utf8Text)
{
    quorix_mac_post_announcement(widget, utf8Text.constData());
}

std::shared_ptr<clsVellCustomListBase::ScreenReaderOutput> clsVellCustomListBase::defaultScreenReaderOutput()
{
    // One instance, created on first use and shared by all lists that keep the default.
    static const std::shared_ptr<ScreenReaderOutput> output = std::make_shared<ScreenReaderOutput>();
    return output;
}

clsVellCustomListBase::clsVellCustomListBase(QWidget *ownerWidget, QDialog *parent)
    : QDialog(parent)
    , m_ownerWidget(ownerWidget)
    , m_backgroundColor(QStringLiteral("#FFFFFF"))
    , m_frameColor(QStringLiteral("#B6BABF"))
    , m_focusRingColor(QStringLiteral("#0565C0"))
    , m_itemTextColor(QStringLiteral("#030D1A"))
    , m_hoverColor(QStringLiteral("#EEEEEE"))
    , m_rowColor(QStringLiteral("#FFFFFF"))
    , m_itemFont(QStringLiteral("Open Sans"), 13, 400)
    , m_currentItemFont(QStringLiteral("Open Sans"), 13, 400)
{
    // Pens and brush copy the colours at this point, so changing a colour member later has no
    // effect on them until they are rebuilt.
    m_framePen = QPen(m_frameColor, 1);
    m_focusRingPen = QPen(m_focusRingColor, 2);
    m_backgroundBrush = QBrush(m_backgroundColor);

    setAttribute(Qt::WA_MouseTracking, true);
    // Hover events are what bring the HoverLeave that event() uses to drop the highlight.
    setAttribute(Qt::WA_Hover, true);
    setFocusPolicy(globalAccessibility ? Qt::StrongFocus : Qt::ClickFocus);
}

clsVellCustomListBase::~clsVellCustomListBase() = default;

// setWindowFlags hides a visible window, so call this before showing the list. The window shape is
// followed once per list, however often the flag is switched.
void clsVellCustomListBase::setTopmost(bool on)
{
    if (on) {
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    } else {
        setWindowFlags(Qt::WindowFlags());
    }
    setAttribute(Qt::WA_NoSystemBackground, on);
    if (on && !m_shapeFollowed) {
        TranslucentWindowShape::follow(this);
        m_shapeFollowed = true;
    }
}

void clsVellCustomListBase::mousePressEvent(QMouseEvent *event)
{
    if (rect().contains(event->position().toPoint())) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The press that closes the popup is its own, and so is the release that
    // ends it: the widget under the pointer (a chart column, the popup's own
    // button) sees neither.
    event->accept();
    // Must be set before dismiss(): hiding the list leads through releaseInput to
    // stopWatchingUnlessNeeded, which would remove the event filter without this flag, and the
    // release would then reach the widget under the pointer.
    m_swallowNextRelease = true;
    dismiss();
}

void clsVellCustomListBase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Every floating window stays on top in one layer, where a window mapped
    // again keeps its old place: without a window manager to raise it, the
    // popup would open under the toolbar it belongs to (the open results
    // hiding it, the toolbar's bare corners drawn black over it) while its
    // hold on the pointer still takes the clicks.
    if (isWindow() && !event->spontaneous())
        raise();
}

// Runs on each Show event. Qt's own grabs are taken at once, while the window system's grab is
// tried here and, if the window is not exposed yet, again from eventFilter on its Expose event.
void clsVellCustomListBase::holdInput()
{
    grabMouse();
    grabKeyboard();
    m_heldAtWindowSystem = false;
    if (!m_watchingApplication) {
        qApp->installEventFilter(this);
        m_watchingApplication = true;
    }
    holdInputAtWindowSystem();
}

void clsVellCustomListBase::holdInputAtWindowSystem()
{
    // The window system grants a grab only to a window on screen, which the
    // popup is from its first exposure, not yet when it is shown.
    QWindow *window = windowHandle();
    if (m_heldAtWindowSystem || !window || !window->isExposed())
        return;
    // Set before the attempt, so a refused grab is not tried again on later exposures during the
    // same showing. A refusal is just logged, and Qt's own grabs stay in place.
    m_heldAtWindowSystem = true;
    const bool pointer = window->setMouseGrabEnabled(true);
    const bool keyboard = window->setKeyboardGrabEnabled(true);
    if (!pointer || !keyboard)
        qCDebug(qxCategory).noquote() << "popup list" << windowTitle() << "not held by the window system:"
                                      << "pointer" << pointer << "keyboard" << keyboard;
}

void clsVellCustomListBase::releaseInput()
{
    releaseMouse();
    releaseKeyboard();
    m_heldAtWindowSystem = false;
    stopWatchingUnlessNeeded();
}

// The filter is needed while the list is visible, to notice exposure and other windows opening,
// and after closing for as long as a release is still to be consumed. Whoever clears one of these
// conditions has to call this afterwards.
void clsVellCustomListBase::stopWatchingUnlessNeeded()
{
    if (!m_watchingApplication || isVisible() || m_swallowNextRelease)
        return;
    qApp->removeEventFilter(this);
    m_watchingApplication = false;
}

bool clsVellCustomListBase::opensOverPopups(QObject *watched, const QEvent *event)
{
    // The filter sees events of all objects in the application, so the widget test must come
    // before the cast below. Spontaneous shows come from the window system, not from a window
    // being opened.
    if (event->type() != QEvent::Show || event->spontaneous() || !watched->isWidgetType())
        return false;
    const auto *window = static_cast<const QWidget *>(watched);
    if (!window->isWindow())
        return false;
    // Tips and frames drawn over the screen take nothing from the instructor.
    const Qt::WindowType type = window->windowType();
    return type != Qt::ToolTip && type != Qt::Popup && type != Qt::SplashScreen
           && !window->testAttribute(Qt::WA_TransparentForMouseEvents);
}

bool clsVellCustomListBase::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Expose:
        if (isVisible() && watched == windowHandle())
            holdInputAtWindowSystem();
        break;
    case QEvent::Show:
        // The list holds mouse and keyboard, so a newly opened window would get no input while the
        // list stayed open.
        if (isVisible() && watched != this && opensOverPopups(watched, event))
            dismiss();
        break;
    case QEvent::MouseButtonRelease:
        if (m_swallowNextRelease) {
            // Cleared first, since stopWatchingUnlessNeeded keeps the filter as long as the flag
            // is set. Returning true keeps the release from its receiver.
            m_swallowNextRelease = false;
            stopWatchingUnlessNeeded();
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        if (m_swallowNextRelease) {
            // The release went elsewhere; this press is a new click.
            m_swallowNextRelease = false;
            stopWatchingUnlessNeeded();
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void clsVellCustomListBase::dismiss()
{
    // A slot connected to this signal may already hide the list, hence the visibility test after
    // it.
    emit on_lostFocus();
    if (isVisible())
        hide();
}

void clsVellCustomListBase::sizeList(QSize size)
{
    m_listRect = QRect(QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1));
    resize(size);
    updateRects();
}

void clsVellCustomListBase::placeList(QPoint topLeft)
{
    move(topLeft);
}

// Builds the painted shape of one row. Middle rows are plain rectangles; the first row is rounded
// at the top, the last at the bottom. With top = 0 and x1 = 2 the first corner curves from (2, 7)
// to (7, 2), with its control point at (2.15, 2.15).
static QPainterPath clsVellCustomListBaseRowPath(int x1, int x2, int pt, int pb, int top, int bot, bool first,
                                                 bool last)
{
    const qreal X1 = x1;
    const qreal X2 = x2;
    const qreal inset = kListBaseCornerInset;
    const qreal ctl = kListBaseCornerControl;
    QPainterPath path;
    if (!first && !last) {
        path.addRect(QRectF(X1, pt, x2 - x1 + 1, pb - pt + 1));
        return path;
    }
    if (first && !last) {
        path.moveTo(X1, pb);
        path.lineTo(X1, top + 7);
        path.quadTo(X1 + ctl, top + 2 + ctl, X1 + inset, top + 2);
        path.lineTo(X2 - inset, top + 2);
        path.quadTo(X2 - ctl, top + 2 + ctl, X2, top + 7);
        path.lineTo(X2, pb);
        path.lineTo(X1, pb);
        return path;
    }
    if (last && !first) {
        path.moveTo(X1, pt);
        path.lineTo(X2, pt);
        path.lineTo(X2, bot - inset);
        path.quadTo(X2 - ctl, bot - ctl, X2 - inset, bot);
        path.lineTo(X1 + inset, bot);
        path.quadTo(X1, bot - ctl, X1 + ctl, bot - inset);
        path.lineTo(X1, pt);
        return path;
    }
    // The only row: all four corners rounded.
    path.moveTo(X1, top + 7);
    path.quadTo(X1 + ctl, top + 2 + ctl, X1 + inset, top + 2);
    path.lineTo(X2 - inset, top + 2);
    path.quadTo(X2 - ctl, top + 2 + ctl, X2, top + 7);
    path.lineTo(X2, bot - inset);
    path.quadTo(X2 - ctl, bot - ctl, X2 - inset, bot);
    path.lineTo(X1 + inset, bot);
    path.quadTo(X1, bot - ctl, X1 + ctl, bot - inset);
    path.lineTo(X1, top + 7);
    return path;
}

void clsVellCustomListBase::updateRects()
{
    const int n = m_keys.size();
    // Returning here also protects the division by n below.
    if (n == 0) {
        qWarning().noquote() << "customList::updateRects() - empty";
        return;
    }

    m_hitRects.clear();
    resetItemRectList();
    m_rowPaths.clear();

    const int L = m_listRect.left();
    const int T = m_listRect.top();
    const int R = m_listRect.right();
    const int B = m_listRect.bottom();
    // The height minus both margins and the n - 1 one-pixel gaps, shared out among the rows; + 2
    // appears because B - T is one less than the height. For a height of 169, 5 rows and margins
    // adding up to 5, it is (168 - 5 - 5 + 2) / 5 = 32, so rows start 33 pixels apart. A remainder
    // is left below the last row.
    const int h = (B - T - m_topMargin - m_bottomMargin - n + 2) / n;

    const int x1 = L + m_sideMargin;
    const int x2 = R - m_sideMargin;
    for (int i = 0; i < n; ++i) {
        const int y1 = T + m_topMargin + i * (h + 1);
        const int y2 = y1 + h - 1;
        const QRect rowRect(QPoint(x1, y1), QPoint(x2, y2));
        m_hitRects.append(rowRect);
        appendItemRect(rowRect);

        // The painted path may be offset from the hit rectangle. top and bot reach into the
        // margins and matter for the first and last row, whose rounded ends fill the space up to
        // the frame.
        const int pt = y1 + m_pathOffset;
        const int pb = y2 + m_pathOffset - m_pathBottomTrim;
        const int top = pt - m_topMargin;
        const int bot = pb + m_bottomMargin;
        m_rowPaths.append(clsVellCustomListBaseRowPath(x1, x2, pt, pb, top, bot, i == 0, i == n - 1));
    }
}

int clsVellCustomListBase::findHitRect(QPoint p)
{
    // A point in the gap between two rows, or in a margin, belongs to no row and gives -1.
    for (int i = 0; i < m_hitRects.size(); ++i) {
        if (m_hitRects.at(i).contains(p))
            return i;
    }
    return -1;
}

int clsVellCustomListBase::findIndex(QString key) const
{
    const auto it = m_keyIndex.constFind(key.toLower());
    if (it != m_keyIndex.constEnd())
        return it.value();
    // The map is looked up by lower-case text, but a case-insensitive comparison can match letters
    // that toLower keeps apart, such as the two small forms of the Greek sigma. The scan finds
    // those.
    for (int i = 0; i < m_keys.size(); ++i) {
        if (m_keys.at(i).compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool clsVellCustomListBase::addItemKey(QString key)
{
    if (findIndex(key) >= 0) {
        qCDebug(qxCategory).noquote() << "void clsVellCustomListBase::addItemKey(QString)"
                                      << "Item with key " << key << "already exists";
        return false;
    }
    m_keys.append(key);
    // The map holds the lower-case key, m_keys the spelling as given. A subclass has to check the
    // result, so that it adds no row data for a refused key.
    m_keyIndex.insert(key.toLower(), m_keys.size() - 1);
    return true;
}

void clsVellCustomListBase::removeItemKey(QString key)
{
    const int row = findIndex(key);
    if (row < 0 || row >= m_keys.size()) {
        qWarning().noquote() << "removeItemKey"
                             << "failed to find" << key;
        return;
    }
    const QString stored = m_keys.takeAt(row);
    if (row < m_rowPaths.size())
        m_rowPaths.removeAt(row);
    if (row < m_hitRects.size())
        m_hitRects.removeAt(row);
    // Uses the stored spelling, since the key passed in may have matched through the scan in
    // findIndex and have another lower-case form.
    m_keyIndex.remove(stored.toLower());
    // Rows behind the removed one move up: removing row 1 of 4 turns 2 into 1 and 3 into 2. Their
    // rectangles keep the old positions until updateRects runs.
    for (auto it = m_keyIndex.begin(); it != m_keyIndex.end(); ++it) {
        if (it.value() > row)
            it.value() -= 1;
    }
}

void clsVellCustomListBase::clearList()
{
    m_keys.clear();
    m_keyIndex.clear();
    m_rowPaths.clear();
    m_hitRects.clear();
}

bool clsVellCustomListBase::focusRingShown() const
{
    // The ring needs accessibility switched on, navigation by key within this list, and a keyboard
    // action as the last interaction; a mouse move over the list clears the second.
    return globalAccessibility && m_keyboardNavigation && FocusFrameManager::wasLastInteractionKeyboard();
}

void clsVellCustomListBase::hideToolbarFocusFrame()
{
    IMainToolbarWindow *toolbar = qobject_cast<IMainToolbarWindow *>(m_ownerWidget);
    // An owner that is not a toolbar, or no owner, falls back to the active toolbar, provided that
    // a main window exists.
    if (!toolbar && IMainWindow::g_singleton)
        toolbar = IMainToolbarWindow::active();
    if (toolbar)
        toolbar->hideFocusFrame();
}

void clsVellCustomListBase::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(m_backgroundBrush);
    painter.setPen(m_framePen);

    painter.drawRoundedRect(QRectF(0, 0, width() - 1, height() - 1), kListBaseFrameRadius, kListBaseFrameRadius,
                            Qt::AbsoluteSize);

    painter.setFont(m_itemFont);

    const bool ring = focusRingShown();
    // Keys can outnumber paths and rectangles when rows were added after the last layout; just the
    // rows that have all three are painted.
    const int rows = qMin(m_keys.size(), qMin(m_rowPaths.size(), m_hitRects.size()));
    for (int i = 0; i < rows; ++i) {
        QPen pen(Qt::NoPen);
        if (ring && i == m_hoverIndex)
            pen = m_focusRingPen;
        painter.setPen(pen);

        painter.fillPath(m_rowPaths.at(i), i == m_hoverIndex ? m_hoverColor : m_rowColor);

        // Reached for each row while the ring is shown, but rows other than the highlighted one
        // carry a pen that draws nothing. The toolbar's frame is hidden so that two focus marks do
        // not show at once.
        if (ring) {
            hideToolbarFocusFrame();
            painter.strokePath(m_rowPaths.at(i), pen);
        }

        if (i > 0) {
            const QRect &previous = m_hitRects.at(i - 1);
            painter.setPen(QPen(m_frameColor, 1));
            painter.drawLine(previous.left(), previous.bottom(), previous.right(), previous.bottom());
        }

        paintItem(i, painter);
    }
}

bool clsVellCustomListBase::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
        emit on_lostFocus();
        break;
    case QEvent::HoverLeave:
        // The keyboard index is left as it is, so arrow keys continue from the row they last
        // reached.
        m_hoverIndex = -1;
        break;
    case QEvent::Show:
        holdInput();
        break;
    case QEvent::Hide:
        releaseInput();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}
