#include "util/EncodedPixmap.h"

#include "util/TsanAnnotations.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QRunnable>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <utility>

struct EncodedPixmap::State
{
    QMutex mutex;
    // The picture's pixels until its bytes are there.
    QImage pixels;
    QByteArray bytes;
};

namespace {

qint64 nextCacheKey()
{
    static std::atomic<qint64> last{0};
    return ++last;
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG", EncodedPixmap::PNG_FAST_QUALITY))
        return QByteArray();
    buffer.close();
    bytes.squeeze();
    return bytes;
}

// Qt decodes no image whose pixels pass its allocation limit (process-wide,
// 128 MB unless changed: a screen of about 33 million pixels), and a desktop
// spanning several screens is larger. Such a picture could not be read back
// from its bytes, so it keeps its pixels. A decoder gives at least 4 bytes a
// pixel to what was written from 8-bit colour, and more to deeper formats.
bool decodesWithinQtLimit(const QImage &image)
{
    const qint64 limitMb = QImageReader::allocationLimit();
    if (limitMb <= 0)
        return true;
    const qint64 bytesPerPixel = std::max(4, image.depth() / 8);
    return qint64(image.width()) * image.height() * bytesPerPixel <= limitMb * 1024 * 1024;
}

} // namespace

// The pool's task: it holds the state, never the picture object, and swaps
// the pixels for the bytes once they are there. Made on the caller's thread,
// run and deleted on the pool's.
class EncodedPixmap::Encoding : public QRunnable
{
public:
    Encoding(std::shared_ptr<State> state, const QImage &pixels)
        : m_state(std::move(state))
        , m_pixels(pixels)
    {
    }

    void run() override
    {
        // Handed over through the pool's queue, inside Qt.
        TsanAnnotations::acquire(this);
        QByteArray bytes = encodePng(m_pixels);
        const bool readableBack = decodesWithinQtLimit(m_pixels);
        m_pixels = QImage();
        if (bytes.isEmpty())
            return;
        QImage released;
        {
            QMutexLocker lock(&m_state->mutex);
            m_state->bytes = std::move(bytes);
            if (readableBack)
                std::swap(released, m_state->pixels);
        }
    }

private:
    std::shared_ptr<State> m_state;
    QImage m_pixels;
};

EncodedPixmap::EncodedPixmap(const QPixmap &pixmap)
    : EncodedPixmap(pixmap.isNull() ? QImage() : pixmap.toImage())
{
}

EncodedPixmap::EncodedPixmap(const QImage &image)
{
    if (image.isNull())
        return;
    m_state = std::make_shared<State>();
    m_state->pixels = image;
    describe(image);
    auto *encoding = new Encoding(m_state, image);
    TsanAnnotations::release(encoding);
    QThreadPool::globalInstance()->start(encoding);
}

EncodedPixmap EncodedPixmap::fromEncoded(const QByteArray &bytes, const QImage &decoded)
{
    EncodedPixmap picture;
    if (decoded.isNull() || bytes.isEmpty())
        return picture;
    picture.m_state = std::make_shared<State>();
    picture.m_state->bytes = bytes;
    if (!decodesWithinQtLimit(decoded))
        picture.m_state->pixels = decoded;
    picture.describe(decoded);
    return picture;
}

void EncodedPixmap::describe(const QImage &image)
{
    m_size = image.size();
    m_devicePixelRatio = image.devicePixelRatio();
    m_cacheKey = nextCacheKey();
}

QByteArray EncodedPixmap::encoded() const
{
    if (!m_state)
        return QByteArray();
    QMutexLocker lock(&m_state->mutex);
    return m_state->bytes;
}

QImage EncodedPixmap::toImage() const
{
    if (!m_state)
        return QImage();
    QImage pixels;
    QByteArray bytes;
    {
        QMutexLocker lock(&m_state->mutex);
        pixels = m_state->pixels;
        bytes = m_state->bytes;
    }
    if (!pixels.isNull() || bytes.isEmpty())
        return pixels;
    QImage image;
    if (!image.loadFromData(bytes))
        return QImage();
    image.setDevicePixelRatio(m_devicePixelRatio);
    return image;
}

QPixmap EncodedPixmap::toPixmap() const
{
    const QImage image = toImage();
    return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}
