#include "util/EncodedPixmap.h"

#include <QBuffer>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>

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

} // namespace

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
    QThreadPool::globalInstance()->start([state = m_state, pixels = image]() mutable {
        QByteArray bytes = encodePng(pixels);
        pixels = QImage();
        if (bytes.isEmpty())
            return;
        QImage released;
        {
            QMutexLocker lock(&state->mutex);
            state->bytes = std::move(bytes);
            std::swap(released, state->pixels);
        }
    });
}

EncodedPixmap EncodedPixmap::fromEncoded(const QByteArray &bytes, const QImage &decoded)
{
    EncodedPixmap picture;
    if (decoded.isNull() || bytes.isEmpty())
        return picture;
    picture.m_state = std::make_shared<State>();
    picture.m_state->bytes = bytes;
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
    if (bytes.isEmpty())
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
