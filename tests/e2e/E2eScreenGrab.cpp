#include "E2eScreenGrab.h"

#include "E2eXcb.h"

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
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual)
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR && v.data->red_mask == 0xff0000
                       && v.data->green_mask == 0x00ff00 && v.data->blue_mask == 0x0000ff;
        }
    }
    return false;
}

} // namespace

QImage e2eGrabScreen(const QString &display)
{
    const E2eXcbConnection connection = e2eConnectXcb(display);
    if (!connection)
        return QImage();
    xcb_connection_t *x = connection.get();
    QImage image;
    const xcb_setup_t *setup = xcb_get_setup(x);
    const xcb_screen_t *screen = xcb_setup_roots_iterator(setup).data;
    if (screen && holdsRgb32(setup, screen)) {
        const int width = screen->width_in_pixels;
        const int height = screen->height_in_pixels;
        E2eXcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
            x, xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, screen->root, 0, 0, width, height, ~0u), nullptr));
        const qsizetype bytesPerLine = qsizetype(width) * 4;
        if (reply && xcb_get_image_data_length(reply.get()) >= bytesPerLine * height) {
            // The image keeps the reply's pixels instead of a copy: a wait
            // grabs the whole screen on every pass.
            xcb_get_image_reply_t *pixels = reply.release();
            image = QImage(
                xcb_get_image_data(pixels), width, height, bytesPerLine, QImage::Format_RGB32,
                [](void *owned) { std::free(owned); }, pixels);
        }
    }
    return image;
}
