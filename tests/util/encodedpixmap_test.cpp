#include "util/EncodedPixmap.h"

#include "support/TestWait.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPoint>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A desktop spanning several screens: its pixels (8200 x 4200 x 4 bytes)
// are above Qt's default image allocation limit of 128 MB. One colour with a
// few marked pixels, so that its PNG stays small and quick.
struct LargeCapture
{
    static constexpr int WIDTH = 8200;
    static constexpr int HEIGHT = 4200;

    LargeCapture()
        : image(WIDTH, HEIGHT, QImage::Format_RGB32)
    {
        image.fill(QColor(30, 90, 150));
        for (std::size_t i = 0; i < marks.size(); ++i)
            image.setPixel(marks[i], qRgb(200, int(40 * i), 255 - int(40 * i)));
    }

    const std::vector<QPoint> marks{{0, 0},
                                    {WIDTH - 1, 0},
                                    {0, HEIGHT - 1},
                                    {WIDTH - 1, HEIGHT - 1},
                                    {WIDTH / 2, HEIGHT / 2},
                                    {WIDTH - 2, HEIGHT / 3}};
    QImage image;
};

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(EncodedPixmap, ALargeCaptureComesBackWholeOnceItIsEncoded)
{
    const int qtLimitMb = QImageReader::allocationLimit();
    const LargeCapture capture;
    ASSERT_GT(qint64(capture.image.sizeInBytes()), qint64(QImageReader::allocationLimit()) * 1024 * 1024);

    const struct
    {
        const char *name;
        std::function<EncodedPixmap()> make;
    } cases[] = {
        {"a screen capture, encoded in the background",
         [&] { return EncodedPixmap(QPixmap::fromImage(capture.image)); }},
        {"an image file kept as it came",
         [&] { return EncodedPixmap::fromEncoded(pngOf(capture.image), capture.image); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const EncodedPixmap picture = c.make();
        // Its pixels stand in until the bytes are there; the bytes must decode.
        ASSERT_TRUE(waitUntil([&] { return !picture.encoded().isEmpty(); }));
        const QImage decoded = picture.toImage();
        ASSERT_EQ(decoded.size(), capture.image.size());
        for (const QPoint &at : capture.marks) {
            SCOPED_TRACE(::testing::Message() << at.x() << ", " << at.y());
            EXPECT_EQ(decoded.pixel(at), capture.image.pixel(at));
        }
        EXPECT_EQ(decoded.pixel(1, 1), capture.image.pixel(1, 1));
        EXPECT_EQ(picture.toPixmap().size(), capture.image.size());
    }
    // Qt's own limit is left as it was for every other reader.
    EXPECT_EQ(QImageReader::allocationLimit(), qtLimitMb);
}
