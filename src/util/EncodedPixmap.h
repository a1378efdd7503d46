#pragma once

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QtGlobal>

#include <memory>

// A picture held as the bytes of an image file instead of as pixels. A class
// keeps every question's image to its end, and a screen's raw pixels (33 MB
// at 3840 x 2160) would add up poll after poll; encoded, a slide takes a few
// hundred kilobytes. Size and pixel ratio are known without decoding; the
// pixels come back, decoded afresh, when a window shows them, and go again
// with the copy the window took.
//
// Encoding a screen takes a few hundred milliseconds, so a picture given as
// pixels is encoded as lossless PNG on the global thread pool; until that is
// done its pixels stand in (and stay, should the encoding fail, or should
// the picture be too large for Qt to decode its bytes again). The pool's
// task holds only the shared state, never the object, so a copy may go
// before its encoding ends.
//
// A value type: copies share the state. Call it from one thread at a time,
// as a QPixmap; the state's lock is held only to take or hand over the bytes
// or the pixels, never while encoding or decoding.
class EncodedPixmap
{
public:
    // Qt's PNG writer takes "quality" as the inverse of zlib's level: 80 is
    // the fastest level that still compresses (90 and above store raw).
    static constexpr int PNG_FAST_QUALITY = 80;

    EncodedPixmap() = default;
    // A null picture stays null.
    EncodedPixmap(const QPixmap &pixmap); // NOLINT: stands where a picture was assigned
    explicit EncodedPixmap(const QImage &image);

    // Bytes of an image file kept as they came (a download), with the
    // picture they decoded to: null when they did not decode. A picture too
    // large for Qt to decode again keeps those pixels too.
    static EncodedPixmap fromEncoded(const QByteArray &bytes, const QImage &decoded);

    bool isNull() const { return !m_state; }
    QSize size() const { return m_size; }
    int width() const { return m_size.width(); }
    int height() const { return m_size.height(); }
    qreal devicePixelRatio() const { return m_devicePixelRatio; }
    // The image file kept; empty while the picture is still being encoded.
    QByteArray encoded() const;
    // Tells pictures apart without decoding them: equal keys, equal pictures.
    qint64 cacheKey() const { return m_cacheKey; }

    QImage toImage() const;
    QPixmap toPixmap() const;
    operator QPixmap() const { return toPixmap(); } // NOLINT: read where a picture was read

private:
    struct State;
    class Encoding;

    void describe(const QImage &image);

    std::shared_ptr<State> m_state;
    QSize m_size;
    qreal m_devicePixelRatio = 1.0;
    qint64 m_cacheKey = 0;
};
