// The emoji pictures of the reactions view: built-in pictures by code,
// downloaded pictures first, unknown and malformed codes, rendering sizes.

#include "ui/reactions/UnicodeImageProvider.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QSet>

#include <ostream>

namespace {

// A downloaded picture that is one flat colour, so a test sees which SVG was drawn.
QByteArray flatSvg(const char *colour, int width = 25, int height = 30)
{
    // Each arg() call fills every place where its marker stands, so the one width reaches the
    // width attribute, the viewBox and the rectangle. The default 25 by 30 equals the size
    // expected of the built-in pictures, so replacing one of them changes its colour and not its
    // size.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
                          "viewBox=\"0 0 %1 %2\"><rect width=\"%1\" height=\"%2\" fill=\"%3\"/></svg>")
        .arg(width)
        .arg(height)
        .arg(QLatin1String(colour))
        .toUtf8();
}

// Samples a single pixel found by integer halving: a 25 by 30 image is read at (12, 15). For a
// null image pixelColor() gives an invalid colour, so a comparison with a real colour fails.
QColor centreColour(const QImage &image)
{
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// The braces and upper-case hex digits are part of the key. A new built-in picture needs its code
// here and a higher count in the test below, which compares this list with the provider's path
// table as sets, so order does not matter.
const QStringList kBuiltInCodes = {"{1F44D}", "{1F44E}", "{1F600}", "{1F641}", "{1F44F}", "{23F8}", "{2753}"};

TEST(UnicodeImageProvider, EachBuiltInCodeHasItsOwnPicture)
{
    UnicodeImageProvider provider;
    EXPECT_EQ(provider.imageType(), QQmlImageProviderBase::Image);
    // Before the built-in pictures are loaded nothing is served.
    EXPECT_TRUE(provider.requestImage("{1F44D}", nullptr, QSize()).isNull());

    provider.loadBackupEmojiImages();
    // An assertion rather than an expectation, because the pictures requested below exist only if
    // loading worked.
    ASSERT_EQ(provider.backupCount(), 7);
    // The keys are kept in a named list because both iterators must come from the same container;
    // two keys() calls would give two lists.
    const QStringList pathCodes = UnicodeImageProvider::m_unicodeToSvgPath.keys();
    EXPECT_EQ(QSet<QString>(pathCodes.begin(), pathCodes.end()),
              QSet<QString>(kBuiltInCodes.begin(), kBuiltInCodes.end()));
    // Collects the raw pixels of each picture. Equal entries collapse in a set, so two codes
    // sharing a picture would leave six entries instead of seven.
    QSet<QByteArray> distinct;
    for (const QString &code : kBuiltInCodes) {
        QSize size;
        const QImage image = provider.requestImage(code, &size, QSize());
        ASSERT_FALSE(image.isNull()) << code.toStdString();
        EXPECT_EQ(image.size(), QSize(25, 30)) << code.toStdString();
        EXPECT_EQ(size, QSize(25, 30)) << code.toStdString();
        EXPECT_EQ(image.format(), QImage::Format_ARGB32);
        // Transparent ground: the top-left corner is left clear.
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << code.toStdString();
        // This constructor copies the bytes, which is needed because the image they belong to ends
        // with the loop pass.
        distinct.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), int(image.sizeInBytes())));
    }
    EXPECT_EQ(distinct.size(), kBuiltInCodes.size()) << "two codes draw the same picture";

    // Loading again leaves the same seven.
    provider.loadBackupEmojiImages();
    EXPECT_EQ(provider.backupCount(), 7);
}

struct IdCase
{
    // The id as the caller passes it, possibly with percent escapes.
    const char *id;
    bool found;
};

// GoogleTest finds this overload through the argument's type and names a failing case by its id
// instead of dumping the struct's bytes.
void PrintTo(const IdCase &c, std::ostream *os)
{
    *os << c.id;
}

class UnicodeImageProviderIds : public ::testing::TestWithParam<IdCase>
{};

TEST_P(UnicodeImageProviderIds, DecodesPercentEncodingAndComparesExactly)
{
    UnicodeImageProvider provider;
    provider.loadBackupEmojiImages();
    // Found means that a non-null image came back. Only built-in pictures are loaded, so no
    // download can answer for a missing code.
    EXPECT_EQ(!provider.requestImage(QString::fromUtf8(GetParam().id), nullptr, QSize()).isNull(), GetParam().found);
}

// The escapes %7B and %7b both decode to a brace, but the decoded code must match exactly:
// lower-case digits, missing braces and a trailing space all miss. {1F389} is well formed and
// simply has no built-in picture.
INSTANTIATE_TEST_SUITE_P(Ids, UnicodeImageProviderIds,
                         ::testing::Values(IdCase{"{2753}", true}, IdCase{"%7B2753%7D", true},
                                           IdCase{"%7b1F44D%7d", true}, IdCase{"{1f44d}", false},
                                           IdCase{"1F44D", false}, IdCase{"{1F44D} ", false}, IdCase{"{1F389}", false},
                                           IdCase{"", false}));

TEST(UnicodeImageProvider, DownloadedPictureWinsAndEmptyBytesChangeNothing)
{
    UnicodeImageProvider provider;
    provider.loadBackupEmojiImages();
    const QImage builtIn = provider.requestImage("{1F44D}", nullptr, QSize());

    provider.addSvg("{1F44D}", flatSvg("#ff0000"));
    EXPECT_EQ(centreColour(provider.requestImage("{1F44D}", nullptr, QSize())), QColor(Qt::red));

    // Empty bytes neither replace nor remove the stored download, so the picture stays red instead
    // of returning to the built-in one.
    provider.addSvg("{1F44D}", QByteArray());
    EXPECT_EQ(centreColour(provider.requestImage("{1F44D}", nullptr, QSize())), QColor(Qt::red));

    // Non-empty bytes for a known code replace the earlier download.
    provider.addSvg("{1F44D}", flatSvg("#0000ff"));
    EXPECT_EQ(centreColour(provider.requestImage("{1F44D}", nullptr, QSize())), QColor(Qt::blue));
    EXPECT_NE(provider.requestImage("{1F44D}", nullptr, QSize()), builtIn);

    // A downloaded code without a built-in picture is served before the
    // built-in pictures are loaded too.
    UnicodeImageProvider fresh;
    fresh.addSvg("{1F389}", flatSvg("#00ff00"));
    // The escaped id shows that decoding also comes before the lookup among downloads.
    EXPECT_EQ(centreColour(fresh.requestImage("%7B1F389%7D", nullptr, QSize())), QColor(Qt::green));
}

TEST(UnicodeImageProvider, InvalidDownloadFallsBackToTheBuiltInPicture)
{
    UnicodeImageProvider reference;
    reference.loadBackupEmojiImages();
    // Taken from a provider without downloads, so the comparison below has an undisturbed picture
    // to match.
    const QImage smiley = reference.requestImage("{1F600}", nullptr, QSize());

    UnicodeImageProvider provider;
    provider.loadBackupEmojiImages();
    provider.addSvg("{1F600}", QByteArrayLiteral("<svg><not closed"));
    provider.addSvg("{1F389}", QByteArrayLiteral("plain text"));
    // A size no picture can have, so the check below passes only if the request really wrote the
    // size.
    QSize size(-7, -7);
    EXPECT_EQ(provider.requestImage("{1F600}", &size, QSize()), smiley);
    EXPECT_EQ(size, QSize(25, 30));
    // With neither a readable download nor a built-in picture, the result is a null image.
    EXPECT_TRUE(provider.requestImage("{1F389}", nullptr, QSize()).isNull());
}

struct SizeCase
{
    QSize requested;
    QSize rendered;
};

void PrintTo(const SizeCase &c, std::ostream *os)
{
    *os << c.requested.width() << "x" << c.requested.height();
}

class UnicodeImageProviderSizes : public ::testing::TestWithParam<SizeCase>
{};

TEST_P(UnicodeImageProviderSizes, RendersAtTheRequestedSizeOnlyWhenBothSidesArePositive)
{
    UnicodeImageProvider provider;
    // A narrow 10 by 40 picture differs in shape from the requested sizes, which makes stretching
    // visible.
    provider.addSvg("{2753}", flatSvg("#ff0000", 10, 40));
    QSize size;
    const QImage image = provider.requestImage("{2753}", &size, GetParam().requested);
    EXPECT_EQ(size, QSize(10, 40)); // always the picture's own size
    EXPECT_EQ(image.size(), GetParam().rendered);
    // Scaled to the whole image, whatever the aspect ratio.
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    // Two opposite corners must be red. Keeping the proportions of 10 by 40 inside 60 by 20 would
    // leave the sides uncovered.
    EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(Qt::red));
}

// QSize() is -1 by -1. One side that is zero or negative is enough to fall back to the picture's
// own size; the other side is then ignored.
INSTANTIATE_TEST_SUITE_P(Sizes, UnicodeImageProviderSizes,
                         ::testing::Values(SizeCase{QSize(), QSize(10, 40)}, SizeCase{QSize(25, 0), QSize(10, 40)},
                                           SizeCase{QSize(0, 30), QSize(10, 40)},
                                           SizeCase{QSize(-1, 30), QSize(10, 40)},
                                           SizeCase{QSize(50, 60), QSize(50, 60)},
                                           SizeCase{QSize(60, 20), QSize(60, 20)}));

TEST(UnicodeImageProvider, InstanceIsRenewedOnlyAfterItsOwnerDeletedIt)
{
    UnicodeImageProvider *first = UnicodeImageProvider::instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UnicodeImageProvider::instance(), first);
    first->addSvg("{2753}", flatSvg("#ff0000"));
    delete first; // what the engine that owned it does

    UnicodeImageProvider *second = UnicodeImageProvider::instance();
    ASSERT_NE(second, nullptr);
    // Checks the content and not the address, since the allocator may place the second object
    // where the first one was.
    EXPECT_FALSE(second->hasDownloadedSvg("{2753}"));
    EXPECT_EQ(UnicodeImageProvider::instance(), second);
    // Leaves no instance behind for later tests in the same process.
    delete second;
}

} // namespace
