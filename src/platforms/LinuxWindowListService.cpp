#include "platforms/LinuxWindowListService.h"

#include "platforms/X11Connection.h"
#include "util/qxlog.h"

#include <QRect>
#include <QStringDecoder>
#include <QSysInfo>
#include <QtEndian>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

const char *const windowListAtomNames[] = {
    "_NET_CLIENT_LIST_STACKING",   "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_STATE",       "_NET_WM_STATE_ABOVE",
};

// Longest property read, in 32-bit units.
constexpr uint32_t WINDOW_LIST_PROPERTY_LENGTH = 4096;

template <typename Reply, typename Cookie, typename Fetch>
X11Connection::Reply<Reply> windowListReply(xcb_connection_t *c, Cookie cookie, Fetch fetch)
{
    xcb_generic_error_t *error = nullptr;
    X11Connection::Reply<Reply> reply(fetch(c, cookie, &error));
    std::free(error);
    return reply;
}

QList<quint32> windowListValues32(const xcb_get_property_reply_t *reply)
{
    QList<quint32> values;
    if (!reply || reply->format != 32)
        return values;
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply));
    const int count = xcb_get_property_value_length(reply) / 4;
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

// The class part of WM_CLASS ("instance\0class\0"); empty when absent.
QString windowListClassName(const xcb_get_property_reply_t *reply)
{
    if (!reply || reply->format != 8)
        return {};
    const char *data = static_cast<const char *>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    const char *instanceEnd = static_cast<const char *>(std::memchr(data, '\0', size_t(length)));
    if (!instanceEnd)
        return {};
    const char *start = instanceEnd + 1;
    const char *end = data + length;
    const char *classEnd = static_cast<const char *>(std::memchr(start, '\0', size_t(end - start)));
    const QByteArray bytes(start, (classEnd ? classEnd : end) - start);
    // Latin-1 by the book, UTF-8 in practice.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

const xcb_visualtype_t *windowListVisual(const xcb_setup_t *setup, xcb_visualid_t id)
{
    for (auto screens = xcb_setup_roots_iterator(setup); screens.rem; xcb_screen_next(&screens)) {
        for (auto depths = xcb_screen_allowed_depths_iterator(screens.data); depths.rem; xcb_depth_next(&depths)) {
            for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem; xcb_visualtype_next(&visuals)) {
                if (visuals.data->visual_id == id)
                    return visuals.data;
            }
        }
    }
    return nullptr;
}

// A ZPixmap of 32 bits per pixel in 8-bit red, green and blue becomes an
// image; other layouts give a null image and the reason.
QImage windowListImage(const xcb_setup_t *setup, const xcb_get_image_reply_t *reply, xcb_visualid_t visualId, int width,
                       int height, QString &why)
{
    int bitsPerPixel = 0;
    int scanlinePad = 0;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem; xcb_format_next(&formats)) {
        if (formats.data->depth == reply->depth) {
            bitsPerPixel = formats.data->bits_per_pixel;
            scanlinePad = formats.data->scanline_pad;
        }
    }
    const xcb_visualtype_t *visual = windowListVisual(setup, visualId);
    if (bitsPerPixel != 32 || scanlinePad == 0 || !visual || visual->red_mask != 0xff0000u
        || visual->green_mask != 0xff00u || visual->blue_mask != 0xffu) {
        why = QStringLiteral("depth %1, %2 bits per pixel").arg(reply->depth).arg(bitsPerPixel);
        return {};
    }
    const qsizetype stride = (qsizetype(width) * bitsPerPixel + scanlinePad - 1) / scanlinePad * scanlinePad / 8;
    if (xcb_get_image_data_length(reply) < stride * height) {
        why = QStringLiteral("short image data");
        return {};
    }
    const bool hostLittle = QSysInfo::ByteOrder == QSysInfo::LittleEndian;
    const bool swap = (setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST) != hostLittle;
    const bool withAlpha = reply->depth == 32;
    QImage image(width, height, withAlpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    const uint8_t *data = xcb_get_image_data(reply);
    for (int y = 0; y < height; ++y) {
        const uint8_t *src = data + y * stride;
        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            quint32 pixel;
            std::memcpy(&pixel, src + 4 * x, 4);
            if (swap)
                pixel = qbswap(pixel);
            dst[x] = withAlpha ? pixel : (pixel | 0xff000000u);
        }
    }
    return image;
}

} // namespace

LinuxWindowListService::LinuxWindowListService(QByteArray displayName)
    : m_displayName(std::move(displayName))
{
}

LinuxWindowListService::~LinuxWindowListService()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

bool LinuxWindowListService::connectDisplay()
{
    if (m_connection && !xcb_connection_has_error(m_connection))
        return true;
    if (m_connection) {
        // The display went away; try it afresh.
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
    if (m_displayName.isEmpty()) {
        reportUnavailable(QStringLiteral("no X display"));
        return false;
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(m_displayName.constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        reportUnavailable(QStringLiteral("cannot connect to X display ") + QString::fromLocal8Bit(m_displayName));
        return false;
    }
    auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);
    if (!screens.rem) {
        xcb_disconnect(connection);
        reportUnavailable(QStringLiteral("no screen %1 on X display ").arg(screenNumber)
                          + QString::fromLocal8Bit(m_displayName));
        return false;
    }
    m_connection = connection;
    m_root = screens.data->root;
    m_screenSize = QSize(screens.data->width_in_pixels, screens.data->height_in_pixels);
    xcb_intern_atom_cookie_t cookies[AtomCount];
    for (int i = 0; i < AtomCount; ++i)
        cookies[i] =
            xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(windowListAtomNames[i])), windowListAtomNames[i]);
    for (int i = 0; i < AtomCount; ++i) {
        const auto reply = windowListReply<xcb_intern_atom_reply_t>(m_connection, cookies[i], xcb_intern_atom_reply);
        m_atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    m_unavailableReported = false;
    return true;
}

bool LinuxWindowListService::stackedClients(QList<quint32> &ids)
{
    const auto reply =
        windowListReply<xcb_get_property_reply_t>(m_connection,
                                                  xcb_get_property(m_connection, 0, m_root, m_atoms[ClientListStacking],
                                                                   XCB_ATOM_WINDOW, 0, WINDOW_LIST_PROPERTY_LENGTH),
                                                  xcb_get_property_reply);
    if (!reply || reply->type != XCB_ATOM_WINDOW)
        return false;
    ids = windowListValues32(reply.get());
    return true;
}

QList<quint32> LinuxWindowListService::shownRootChildren()
{
    QList<quint32> shown;
    const auto tree = windowListReply<xcb_query_tree_reply_t>(m_connection, xcb_query_tree(m_connection, m_root),
                                                              xcb_query_tree_reply);
    if (!tree)
        return shown;
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    QList<xcb_get_window_attributes_cookie_t> cookies;
    for (int i = 0; i < count; ++i)
        cookies.append(xcb_get_window_attributes(m_connection, children[i]));
    for (int i = 0; i < count; ++i) {
        const auto attributes = windowListReply<xcb_get_window_attributes_reply_t>(m_connection, cookies[i],
                                                                                   xcb_get_window_attributes_reply);
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect)
            shown.append(children[i]);
    }
    return shown;
}

QList<IWindowListService::Window> LinuxWindowListService::windowList(quint32 listOptions)
{
    QList<Window> windows;
    if (!connectDisplay())
        return windows;
    QList<quint32> ids;
    if (!stackedClients(ids))
        ids = shownRootChildren();
    std::reverse(ids.begin(), ids.end());

    struct Pending
    {
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t position;
        xcb_get_property_cookie_t wmClass;
        xcb_get_property_cookie_t type;
        xcb_get_property_cookie_t state;
    };
    // All requests first, then the replies: one round trip for the list.
    QList<Pending> pending;
    for (const quint32 id : ids) {
        pending.append(
            {xcb_get_window_attributes(m_connection, id), xcb_get_geometry(m_connection, id),
             xcb_translate_coordinates(m_connection, id, m_root, 0, 0),
             xcb_get_property(m_connection, 0, id, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, WINDOW_LIST_PROPERTY_LENGTH),
             xcb_get_property(m_connection, 0, id, m_atoms[WmWindowType], XCB_ATOM_ATOM, 0,
                              WINDOW_LIST_PROPERTY_LENGTH),
             xcb_get_property(m_connection, 0, id, m_atoms[WmState], XCB_ATOM_ATOM, 0, WINDOW_LIST_PROPERTY_LENGTH)});
    }
    for (int i = 0; i < ids.size(); ++i) {
        const Pending &p = pending.at(i);
        const auto attributes = windowListReply<xcb_get_window_attributes_reply_t>(m_connection, p.attributes,
                                                                                   xcb_get_window_attributes_reply);
        const auto geometry =
            windowListReply<xcb_get_geometry_reply_t>(m_connection, p.geometry, xcb_get_geometry_reply);
        const auto position = windowListReply<xcb_translate_coordinates_reply_t>(m_connection, p.position,
                                                                                 xcb_translate_coordinates_reply);
        const auto wmClass = windowListReply<xcb_get_property_reply_t>(m_connection, p.wmClass, xcb_get_property_reply);
        const auto type = windowListReply<xcb_get_property_reply_t>(m_connection, p.type, xcb_get_property_reply);
        const auto state = windowListReply<xcb_get_property_reply_t>(m_connection, p.state, xcb_get_property_reply);
        if (!attributes || !geometry)
            continue; // gone since the list was read
        if ((listOptions & ListOnScreenOnly) && attributes->map_state != XCB_MAP_STATE_VIEWABLE)
            continue;
        const QList<quint32> types = windowListValues32(type.get());
        int level = NORMAL_LEVEL;
        if (attributes->override_redirect)
            level = POPUP_LEVEL;
        else if (types.contains(m_atoms[WmWindowTypeDesktop]))
            level = DESKTOP_LEVEL;
        else if (types.contains(m_atoms[WmWindowTypeDock]))
            level = DOCK_LEVEL;
        else if (windowListValues32(state.get()).contains(m_atoms[WmStateAbove]))
            level = FLOATING_LEVEL;
        if ((listOptions & ListExcludeDesktopElements) && level == DESKTOP_LEVEL)
            continue;
        Window window;
        window.ownerName = windowListClassName(wmClass.get());
        window.id = ids.at(i);
        window.level = level;
        window.sharingState = SharingReadOnly;
        const int x = position ? position->dst_x : geometry->x;
        const int y = position ? position->dst_y : geometry->y;
        window.bounds = QRectF(x, y, geometry->width, geometry->height);
        windows.append(window);
    }
    return windows;
}

QImage LinuxWindowListService::windowImage(const QRectF &bounds, quint32 listOptions, quint32 windowId,
                                           quint32 imageOptions)
{
    Q_UNUSED(imageOptions) // the window itself never carries its frame here
    if (!(listOptions & ListIncludingWindow) || !(bounds.isNull() || bounds == infiniteBounds())) {
        reportUnsupported(QStringLiteral("only whole single windows can be pictured"));
        return {};
    }
    if (!connectDisplay())
        return {};
    const auto attributesCookie = xcb_get_window_attributes(m_connection, windowId);
    const auto geometryCookie = xcb_get_geometry(m_connection, windowId);
    const auto positionCookie = xcb_translate_coordinates(m_connection, windowId, m_root, 0, 0);
    const auto attributes = windowListReply<xcb_get_window_attributes_reply_t>(m_connection, attributesCookie,
                                                                               xcb_get_window_attributes_reply);
    const auto geometry =
        windowListReply<xcb_get_geometry_reply_t>(m_connection, geometryCookie, xcb_get_geometry_reply);
    const auto position = windowListReply<xcb_translate_coordinates_reply_t>(m_connection, positionCookie,
                                                                             xcb_translate_coordinates_reply);
    if (!attributes || !geometry || !position || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return {};
    // The server gives only what lies on the screen: a window reaching past
    // its edge is pictured as far as it is shown.
    const QRect shown =
        QRect(0, 0, geometry->width, geometry->height)
            .intersected(QRect(-position->dst_x, -position->dst_y, m_screenSize.width(), m_screenSize.height()));
    if (shown.isEmpty())
        return {};
    const auto reply = windowListReply<xcb_get_image_reply_t>(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, windowId, int16_t(shown.x()), int16_t(shown.y()),
                      uint16_t(shown.width()), uint16_t(shown.height()), ~0u),
        xcb_get_image_reply);
    if (!reply)
        return {};
    QString why;
    QImage image = windowListImage(xcb_get_setup(m_connection), reply.get(), attributes->visual, shown.width(),
                                   shown.height(), why);
    if (image.isNull())
        reportUnsupported(QStringLiteral("window picture of ") + why);
    return image;
}

void LinuxWindowListService::reportUnavailable(const QString &why)
{
    if (m_unavailableReported)
        return;
    m_unavailableReported = true;
    qCDebug(qxCategory).noquote() << "No window list is available:" << why;
}

void LinuxWindowListService::reportUnsupported(const QString &what)
{
    if (m_unsupportedReported)
        return;
    m_unsupportedReported = true;
    qCDebug(qxCategory).noquote() << "Window picture not supported:" << what;
}
