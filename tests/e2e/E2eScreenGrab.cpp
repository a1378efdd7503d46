/*
 * Reads root window pixels over XCB, either once for a caller or over and over on the watch's
 * thread. Both ways go through grabArea, which gives a null image for a screen whose pixel layout
 * QImage could not take as it is. A single grab opens a connection for itself, while the watch
 * keeps one for its whole run. The thread updates its totals without a lock, which holds because
 * they are read only after it has been joined.
 */
#include "E2eScreenGrab.h"

#include "E2eXcb.h"

#include <cstdlib>

namespace {

// Whether the screen's pixels are 0x00RRGGBB words in the machine's order,
// which is QImage::Format_RGB32.
bool holdsRgb32(const xcb_setup_t *setup, const xcb_screen_t *screen)
{
    if (screen->root_depth != 24 || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST)
        return false;
    bool wordPixels = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == 24)
            wordPixels = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    }
    if (!wordPixels)
        return false;
    // The depth alone does not tell the channel order, so the root window's own visual is looked
    // up and its masks must put red in the high byte and blue in the low one.
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual)
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000
                       && v.data->green_mask == 0x00ff00 && v.data->blue_mask == 0x0000ff;
        }
    }
    return false;
}

// The area of the root window (within the screen), or a null image when
// the screen's pixels are not RGB32 words.
QImage grabArea(xcb_connection_t *x, QRect area)
{
    const xcb_setup_t *setup = xcb_get_setup(x);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
    if (!screen || !holdsRgb32(setup, screen))
        return QImage();
    // The server answers a request reaching outside the screen with an error instead of pixels, so
    // the area is cut first: on a 1920x1080 screen, 1900,1000 sized 100x100 becomes 20x80.
    area &= QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    if (area.isEmpty())
        return QImage();
    E2eXcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        x,
        xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, area.x(), area.y(), area.width(), area.height(), ~0u),
        nullptr));
    const qsizetype bytesPerLine = qsizetype(area.width()) * 4;
    if (!reply || xcb_get_image_data_length(reply.get()) < bytesPerLine * area.height())
        return QImage();
    // The image keeps the reply's pixels instead of a copy: a wait grabs
    // the whole screen on every pass.
    xcb_get_image_reply_t *pixels = reply.release();
    // The pixels lie inside the reply's own memory block, so the cleanup frees the reply, once the
    // last QImage sharing the data is gone.
    return QImage(
        xcb_get_image_data(pixels), area.width(), area.height(), bytesPerLine, QImage::Format_RGB32,
        [](void *owned) { std::free(owned); }, pixels);
}

} // namespace

QImage e2eGrabScreen(const QString &display)
{
    // Larger than the screen on purpose; grabArea cuts it to the real size, which is not known
    // before connecting.
    return e2eGrabScreen(display, QRect(0, 0, 1 << 15, 1 << 15));
}

QImage e2eGrabScreen(const QString &display, const QRect &area)
{
    const E2eXcbConnection connection = e2eConnectXcb(display);
    return connection ? grabArea(connection.get(), area) : QImage();
}

// The thread may run before this constructor returns. m_thread is declared last in the class, so
// m_stop and m_seen are already initialised by then; keep that order.
E2eScreenWatch::E2eScreenWatch(const QString &display, const QRect &area, QRgb colour)
    : m_thread([this, display, area, colour] { run(display, area, colour); })
{
}

E2eScreenWatch::~E2eScreenWatch()
{
    finish();
}

E2eScreenWatch::Seen E2eScreenWatch::finish()
{
    // The flag must be set before the join, or the loop would not end. A second call, such as the
    // destructor's after a case has called finish(), finds nothing to join and returns the same
    // result.
    m_stop = true;
    if (m_thread.joinable())
        m_thread.join();
    return m_seen;
}

void E2eScreenWatch::run(const QString &display, QRect area, QRgb colour)
{
    const E2eXcbConnection connection = e2eConnectXcb(display);
    if (!connection)
        return;
    while (!m_stop) {
        const QImage image = grabArea(connection.get(), area);
        if (image.isNull())
            return;
        // Read in place: a grab's count takes about as long as the grab.
        int near = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                near += e2eNearColour(line[x], colour) ? 1 : 0;
            }
        }
        ++m_seen.grabs;
        // Strictly more keeps the earliest grab among equals and leaves the image null while no
        // grab held a near pixel.
        if (near > m_seen.mostPixels) {
            m_seen.mostPixels = near;
            m_seen.most = image;
        }
    }
}
