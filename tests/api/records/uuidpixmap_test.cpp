/*
 * Checks the text form of random ids and a pixmap type that carries an id beside its picture. The
 * pixmap tests follow m_id through construction, copying, assignment and cutting, and check that
 * whole copies share pixel data. A small gradient, in which colour encodes position, serves as the
 * source, so a cut-out can be traced back to where it was taken.
 */
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include "util/clsUPixmap.h"
#include "util/clsUuid.h"

namespace {

TEST(Uuid, RandomLowerCaseWithoutBraces)
{
    // The 4 that opens the third group is the UUID version for random ids, and the 8, 9, a or b
    // that opens the fourth is the variant.
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (int i = 0; i < 50; ++i) {
        const QString id = clsUuid::createUuid();
        EXPECT_EQ(id.size(), 36);
        EXPECT_TRUE(form.match(id).hasMatch()) << id.toStdString();
        EXPECT_FALSE(id.contains(QLatin1Char('{')) || id.contains(QLatin1Char('}')));
        seen.insert(id);
    }
    // The set drops repeats, so 50 entries mean that the 50 calls gave 50 different ids.
    EXPECT_EQ(seen.size(), 50);
}

// A 4x3 picture whose pixel (x, y) has red x*60 and green y*80, so a cut-out
// shows where it came from.
QPixmap gradient()
{
    // The largest values are 3 * 60 = 180 for red and 2 * 80 = 160 for green, so no colour
    // overflows its byte and each position keeps its own pair.
    QImage img(4, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            img.setPixel(x, y, qRgb(x * 60, y * 80, 0));
    return QPixmap::fromImage(img);
}

TEST(UPixmap, ConstructorsAndIds)
{
    EXPECT_TRUE(clsUPixmap().isNull());
    // Without an id the string is null, which is stricter than empty.
    EXPECT_TRUE(clsUPixmap().m_id.isNull());
    EXPECT_EQ(clsUPixmap(5, 7).size(), QSize(5, 7));
    EXPECT_TRUE(clsUPixmap(5, 7).m_id.isNull());
    EXPECT_EQ(clsUPixmap(QSize(2, 9)).size(), QSize(2, 9));

    const QPixmap plain = gradient();
    const clsUPixmap fromPlain(plain);
    EXPECT_TRUE(fromPlain.m_id.isNull());
    EXPECT_EQ(fromPlain.cacheKey(), plain.cacheKey()); // shares the pixel data

    const clsUPixmap tagged(plain, QStringLiteral("img-1"));
    const clsUPixmap once(tagged);
    const clsUPixmap twice(once);
    EXPECT_EQ(twice.m_id, QStringLiteral("img-1"));
    EXPECT_EQ(twice.cacheKey(), plain.cacheKey());

    clsUPixmap assigned;
    assigned = twice;
    EXPECT_EQ(assigned.m_id, QStringLiteral("img-1"));
    EXPECT_EQ(assigned.size(), QSize(4, 3));
}

TEST(UPixmap, LoadsFromFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("shot.png"));
    ASSERT_TRUE(gradient().save(file, "PNG"));
    const clsUPixmap loaded(file, "PNG");
    EXPECT_EQ(loaded.size(), QSize(4, 3));
    EXPECT_TRUE(loaded.m_id.isNull());
    // A file that can't be read shows as a null picture; the constructor has no other way to
    // report it here.
    EXPECT_TRUE(clsUPixmap(dir.filePath(QStringLiteral("missing.png"))).isNull());
}

TEST(UPixmap, CutOutsKeepTheId)
{
    const clsUPixmap source(gradient(), QStringLiteral("shot-7"));
    // Cuts that reach outside are clipped to the 4x3 source. From (2, 1) a 10x10 rectangle keeps 2
    // columns and 2 rows, and its first pixel has red 120 and green 80. A 3x3 cut at (-1, -1)
    // loses its first row and column, so it is 2x2 and starts at source pixel (0, 0).
    const struct
    {
        const char *name;
        clsUPixmap cut;
        QSize size;
        QPoint origin; // source pixel at the cut-out's (0, 0)
    } rows[] = {
        {"rect inside", source.copy(QRect(1, 1, 2, 2)), QSize(2, 2), QPoint(1, 1)},
        {"ints inside", source.copy(2, 0, 2, 3), QSize(2, 3), QPoint(2, 0)},
        {"empty rect is whole", source.copy(QRect()), QSize(4, 3), QPoint(0, 0)},
        {"default is whole", source.copy(), QSize(4, 3), QPoint(0, 0)},
        {"empty ints is whole", source.copy(1, 1, 0, 0), QSize(4, 3), QPoint(0, 0)},
        {"rect partly outside", source.copy(QRect(2, 1, 10, 10)), QSize(2, 2), QPoint(2, 1)},
        {"ints partly outside", source.copy(-1, -1, 3, 3), QSize(2, 2), QPoint(0, 0)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.cut.m_id, QStringLiteral("shot-7"));
        // Fatal, because pixelColor(0, 0) below needs a picture with at least one pixel.
        ASSERT_EQ(row.cut.size(), row.size);
        const QColor c = row.cut.toImage().pixelColor(0, 0);
        EXPECT_EQ(c.red(), row.origin.x() * 60);
        EXPECT_EQ(c.green(), row.origin.y() * 80);
    }
}

} // namespace
