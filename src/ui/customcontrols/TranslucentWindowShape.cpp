#include "ui/customcontrols/TranslucentWindowShape.h"

#include <QBitmap>
#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <memory>

#include "platforms/X11Connection.h"

namespace {

// A window as the display has it, and the window manager's frame around it
// when the window lies at the frame's origin with no border (a frame with no
// decoration, which takes the window's shape).
struct NativeWindow
{
    QSize size;
    xcb_window_t frame = XCB_WINDOW_NONE;
    QSize frameSize;
};

NativeWindow nativeWindow(xcb_connection_t *connection, xcb_window_t window)
{
    NativeWindow native;
    const auto tree = xcb_query_tree(connection, window);
    const auto own = xcb_get_geometry(connection, window);
    const X11Connection::Reply<xcb_query_tree_reply_t> treeReply(xcb_query_tree_reply(connection, tree, nullptr));
    const X11Connection::Reply<xcb_get_geometry_reply_t> ownReply(xcb_get_geometry_reply(connection, own, nullptr));
    if (!ownReply)
        return native;
    native.size = QSize(ownReply->width, ownReply->height);
    if (!treeReply || treeReply->parent == XCB_WINDOW_NONE || treeReply->parent == treeReply->root || ownReply->x != 0
        || ownReply->y != 0 || ownReply->border_width != 0)
        return native;
    const X11Connection::Reply<xcb_get_geometry_reply_t> frame(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, treeReply->parent), nullptr));
    if (frame) {
        native.frame = treeReply->parent;
        native.frameSize = QSize(frame->width, frame->height);
    }
    return native;
}

} // namespace

TranslucentWindowShape::TranslucentWindowShape(QWidget *window, Drawn drawn)
    : QObject(window)
    , m_window(window)
    , m_drawn(std::move(drawn))
{
    window->installEventFilter(this);
    m_settleRetry.setSingleShot(true);
    connect(&m_settleRetry, &QTimer::timeout, this, [this] {
        m_settleWaitedMs += SETTLE_RETRY_MS;
        apply();
    });
}

TranslucentWindowShape *TranslucentWindowShape::follow(QWidget *window, Drawn drawn)
{
    return window ? new TranslucentWindowShape(window, std::move(drawn)) : nullptr;
}

bool TranslucentWindowShape::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Resize)) {
        // Before the window is mapped as well, so that the window manager
        // shapes its frame before it shows it.
        if (event->type() == QEvent::Show) {
            followNativeSize();
            apply();
        }
        // Once the window has drawn at its new size.
        QTimer::singleShot(0, this, &TranslucentWindowShape::apply);
    }
    return QObject::eventFilter(watched, event);
}

QImage TranslucentWindowShape::drawnImage() const
{
    if (m_drawn)
        return m_drawn();
    QImage image(m_window->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Drawn whole, not only inside the shape it has now.
    m_window->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    return image;
}

void TranslucentWindowShape::setBackdrop(const QColor &colour)
{
    m_backdrop = colour;
    if (m_backdrop.isValid())
        m_backdrop.setAlpha(255);
}

void TranslucentWindowShape::fillNative()
{
    xcb_connection_t *connection = X11Connection::qtConnection();
    if (!connection || !m_window->testAttribute(Qt::WA_WState_Created)
        || (!m_backdrop.isValid() && !m_nativeFilled && !m_growsAtTop))
        return;
    const auto window = xcb_window_t(m_window->winId());
    if (m_growsAtTop) {
        const quint32 gravity = XCB_GRAVITY_SOUTH_WEST;
        xcb_change_window_attributes(connection, window, XCB_CW_BIT_GRAVITY, &gravity);
    }
    // The server paints what it uncovers with the background at once, where
    // the window's own pixels come a frame later. Without a backdrop the
    // window has none again, as Qt makes it.
    if (m_backdrop.isValid()) {
        const quint32 pixel = m_backdrop.rgba();
        xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXEL, &pixel);
        m_nativeFilled = true;
    } else if (m_nativeFilled) {
        const quint32 none = XCB_BACK_PIXMAP_NONE;
        xcb_change_window_attributes(connection, window, XCB_CW_BACK_PIXMAP, &none);
        m_nativeFilled = false;
    }
    xcb_flush(connection);
}

void TranslucentWindowShape::followNativeSize()
{
    QWindow *native = m_window->windowHandle();
    if (m_followsNativeSize || !native)
        return;
    m_followsNativeSize = true;
    // The display reports the size the window manager gave the window.
    connect(native, &QWindow::widthChanged, this, &TranslucentWindowShape::apply);
    connect(native, &QWindow::heightChanged, this, &TranslucentWindowShape::apply);
}

void TranslucentWindowShape::narrowFrame(const QRegion &kept)
{
    xcb_connection_t *connection = X11Connection::qtConnection();
    if (!connection || !m_window->testAttribute(Qt::WA_WState_Created))
        return;
    const NativeWindow native = nativeWindow(connection, xcb_window_t(m_window->winId()));
    if (!native.frame || native.frameSize != native.size)
        return;
    // The window manager gives the frame the window's shape only once it
    // hears of it; a frame that still had the pixels the window loses would
    // show them black until then. Taken from the frame first, they show
    // what lies behind at once.
    // Qt's wrapper of a window it did not make leaves the window be when it goes.
    const std::unique_ptr<QWindow> frame(QWindow::fromWinId(native.frame));
    if (frame)
        frame->setMask(kept);
}

bool TranslucentWindowShape::nativeSettled() const
{
    xcb_connection_t *connection = X11Connection::qtConnection();
    if (!connection || !m_window->testAttribute(Qt::WA_WState_Created))
        return true;
    const NativeWindow native = nativeWindow(connection, xcb_window_t(m_window->winId()));
    const qreal ratio = m_window->devicePixelRatioF();
    return native.size == (QSizeF(m_window->size()) * ratio).toSize()
           && (!native.frame || native.frameSize == native.size);
}

void TranslucentWindowShape::apply()
{
    if (!m_window->isVisible())
        return;
    if (X11Connection::compositorRunning(qgetenv("DISPLAY"))) {
        m_window->clearMask();
        if (m_shaped)
            m_shaped(false);
        fillNative();
        return;
    }
    QImage drawn = drawnImage();
    if (drawn.isNull() || !drawn.hasAlphaChannel())
        return;
    if (drawn.size() != m_window->size())
        drawn = drawn.scaled(m_window->size());
    const QBitmap mask = QBitmap::fromImage(drawn.createAlphaMask());
    // A shape that loses pixels waits until the display has the window and
    // its frame at the size it is for (the window manager resizes them on
    // request): cut sooner, a shrinking window would show its new shape at
    // the old top, and the frame would take the old shape again when the
    // window manager resizes it.
    const bool loses = !(m_window->mask() - QRegion(mask)).isEmpty();
    if (loses && m_settleWaitedMs < SETTLE_WAIT_MS && !nativeSettled()) {
        if (!m_settleRetry.isActive())
            m_settleRetry.start(SETTLE_RETRY_MS);
        return;
    }
    m_settleRetry.stop();
    m_settleWaitedMs = 0;
    if (loses)
        narrowFrame(m_window->mask() & QRegion(mask));
    // The backdrop first: the pixels the new shape takes in show it.
    if (m_shaped)
        m_shaped(true);
    fillNative();
    m_window->setMask(mask);
}
