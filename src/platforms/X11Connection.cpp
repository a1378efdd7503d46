/*
 * Answers single questions about an X display: whether a window manager or a compositor runs
 * there, and what pixels its root window shows. Each such query opens its own connection through
 * connectToRoot, waits for the server's replies and disconnects before it returns, so nothing is
 * kept between calls. Qt's connection is only handed out, never closed here.
 */
#include "platforms/X11Connection.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstring>
#include <memory>

xcb_connection_t *X11Connection::connectToRoot(const QByteArray &displayName, quint32 &root)
{
    if (displayName.isEmpty())
        return nullptr;
    int screen = 0;
    xcb_connection_t *connection = xcb_connect(displayName.constData(), &screen);
    // xcb_connect returns an object even when it fails, so failure has to be asked for, and the
    // failed object still has to be released with xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // rem counts the current screen too, so stopping at 1 keeps the iterator on a real screen:
    // with two screens and number 5 asked for, one step is made and the second screen is used.
    for (int i = 0; i < screen && it.rem > 1; ++i)
        xcb_screen_next(&it);
    root = it.data->root;
    return connection;
}

xcb_connection_t *X11Connection::qtConnection()
{
    auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
    // The cast gives null before an application object exists or when it is a plain
    // QCoreApplication; both end in a null connection.
    auto *x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

quint32 X11Connection::atom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : quint32(XCB_ATOM_NONE);
}

namespace {

// The window that the property of that name on `window` names; 0 without one.
xcb_window_t x11NamedWindow(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t property)
{
    // Offset and length count 32-bit units, so 0 and 1 read at most one window id.
    const X11Connection::Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, property, XCB_ATOM_WINDOW, 0, 1), nullptr));
    // A property that is not set still gets a reply, with type None and no value, so type, format
    // and length must all fit before the value is read.
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32
        || xcb_get_property_value_length(reply.get()) < 4)
        return XCB_WINDOW_NONE;
    return *static_cast<const xcb_window_t *>(xcb_get_property_value(reply.get()));
}

} // namespace

bool X11Connection::windowManagerRunning(const QByteArray &displayName)
{
    quint32 root = 0;
    xcb_connection_t *connection = connectToRoot(displayName, root);
    if (!connection)
        return false;
    const xcb_atom_t check = atom(connection, "_NET_SUPPORTING_WM_CHECK");
    bool running = false;
    if (check != XCB_ATOM_NONE) {
        const xcb_window_t child = x11NamedWindow(connection, root, check);
        // A manager that died leaves the root's property naming a window gone.
        running = child != XCB_WINDOW_NONE && x11NamedWindow(connection, child, check) == child;
    }
    xcb_disconnect(connection);
    return running;
}

bool X11Connection::compositorRunning(const QByteArray &displayName)
{
    quint32 root = 0;
    xcb_connection_t *connection = connectToRoot(displayName, root);
    if (!connection)
        return false;
    int screen = 0;
    // The selection's name carries the screen's number, which is found by counting the screens
    // before the one with this root: the second screen's root gives 1, hence _NET_WM_CM_S1.
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
         it.rem && it.data->root != root; xcb_screen_next(&it))
        ++screen;
    const xcb_atom_t selection = atom(connection, ("_NET_WM_CM_S" + QByteArray::number(screen)).constData());
    bool running = false;
    if (selection != XCB_ATOM_NONE) {
        const Reply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
        running = owner && owner->owner != XCB_WINDOW_NONE;
    }
    xcb_disconnect(connection);
    return running;
}

namespace {

// The screen whose root window is `root`, and the visual and bits per pixel
// of its root window; false unless they are a layout a QImage of 32-bit RGB
// takes as it is.
bool x11RootLayoutIsRgb32(xcb_connection_t *connection, quint32 root, QRect &bounds)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    // grabArea copies rows without converting them, so byte order, pixel size and colour masks
    // must all match the image format.
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    const xcb_screen_t *screen = nullptr;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it))
        if (it.data->root == root)
            screen = it.data;
    if (!screen || screen->root_depth != 24)
        return false;
    bool thirtyTwoBits = false;
    // Depth counts only the colour bits; the pixmap format tells how they are stored. With 32 bits
    // per pixel and 32-bit padding, a row has no filler at its end.
    for (xcb_format_iterator_t it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it))
        if (it.data->depth == 24)
            thirtyTwoBits = it.data->bits_per_pixel == 32 && it.data->scanline_pad == 32;
    if (!thirtyTwoBits)
        return false;
    const xcb_visualtype_t *visual = nullptr;
    for (xcb_depth_iterator_t d = xcb_screen_allowed_depths_iterator(screen); d.rem && !visual; xcb_depth_next(&d))
        for (xcb_visualtype_iterator_t v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen->root_visual)
                visual = v.data;
    if (!visual || visual->_class != XCB_VISUAL_CLASS_TRUE_COLOR || visual->red_mask != 0xff0000
        || visual->green_mask != 0xff00 || visual->blue_mask != 0xff)
        return false;
    bounds = QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    return true;
}

} // namespace

QImage X11Connection::grabArea(const QByteArray &displayName, const QRect &area)
{
    if (area.isEmpty())
        return QImage();
    quint32 root = 0;
    xcb_connection_t *connection = connectToRoot(displayName, root);
    if (!connection)
        return QImage();
    // Disconnects on every return below, including the early ones.
    const std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t *)> closed(connection, xcb_disconnect);
    QRect bounds;
    // The server answers a request reaching outside the root window with an error instead of a
    // clipped image.
    if (!x11RootLayoutIsRgb32(connection, root, bounds) || !bounds.contains(area))
        return QImage();
    const Reply<xcb_get_image_reply_t> reply(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, int16_t(area.x()),
                                          int16_t(area.y()), uint16_t(area.width()), uint16_t(area.height()), ~0u),
                            nullptr));
    // An area of 100 by 50 has rows of 400 bytes, so the reply must hold at least 20000 before the
    // copy loop may read it.
    const qsizetype rowBytes = qsizetype(area.width()) * 4;
    if (!reply || reply->depth != 24 || xcb_get_image_data_length(reply.get()) < rowBytes * area.height())
        return QImage();
    QImage image(area.size(), QImage::Format_RGB32);
    if (image.isNull())
        return QImage();
    const uint8_t *data = xcb_get_image_data(reply.get());
    for (int y = 0; y < area.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        std::memcpy(line, data + y * rowBytes, size_t(rowBytes));
        // The server leaves the byte above the colours unset.
        for (int x = 0; x < area.width(); ++x)
            line[x] |= 0xff000000u;
    }
    return image;
}
