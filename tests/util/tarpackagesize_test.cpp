/*
 * Checks the sizes read from gzipped tar packages against packages built on the spot. The fixture
 * writes files into a temporary folder and has the tar program pack them, so the headers under
 * test are real ones; damaged packages are then made by editing those bytes and zipping them
 * again. The bytes go through an in-memory device together with a cap, and come back as a verdict
 * and a byte count. The last test leaves packages aside and measures a folder tree on disk. Both
 * tar and gzip must be runnable.
 */
#include "util/TarPackageSize.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Typed as qint64 so that products such as 8 * 1024 * MiB, 8589934592, are worked out in 64 bits.
constexpr qint64 MiB = 1024 * 1024;

bool writeTarFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Packages made by the system's tar, as the update's packer makes them.
class TarPackageSizeTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString path(const QString &name) const { return dir.filePath(name); }

    // Packs the named files of the folder with the given tar options.
    QByteArray pack(const QStringList &options, const QStringList &names, bool gzip = true) const
    {
        const QString out = path("package.tar.gz");
        // The name is the same for every call, so the previous package goes first and only this
        // call's bytes can be read back.
        QFile::remove(out);
        QStringList arguments = options;
        // The output name must follow the -f option directly, and -C must come before the names so
        // that they are looked up, and stored, relative to the folder.
        arguments << (gzip ? "-czf" : "-cf") << out << "-C" << dir.path() << names;
        // A tar that cannot be started gives a negative number here, so it too ends in the empty
        // array that callers assert against.
        if (QProcess::execute("tar", arguments) != 0)
            return {};
        QFile file(out);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A file of the given size that is one hole: stored as a sparse entry
    // it takes next to nothing in the package.
    bool makeSparse(const QString &name, qint64 size) const
    {
        QFile file(path(name));
        return file.open(QIODevice::WriteOnly) && file.resize(size);
    }

    QTemporaryDir dir;
};

// The first header's checksum made to hold again after an edit.
QByteArray withHeaderChecksum(QByteArray tar)
{
    // The checksum field, 8 bytes at offset 148, counts as spaces while all 512 header bytes are
    // summed.
    tar.replace(148, 8, QByteArray(8, ' '));
    unsigned sum = 0;
    for (int i = 0; i < 512; ++i)
        sum += static_cast<unsigned char>(tar[i]);
    // Six octal digits are enough: 512 bytes of 255 add up to 130560, octal 377000. The length is
    // passed because the NUL would otherwise end the literal.
    tar.replace(148, 8, QByteArray::number(sum, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
    return tar;
}

QByteArray gzipOf(const QByteArray &bytes)
{
    QProcess gzip;
    gzip.start("gzip", {"-c"});
    if (!gzip.waitForStarted())
        return {};
    gzip.write(bytes);
    // Tells gzip that the input has ended; without it gzip would go on waiting for more.
    gzip.closeWriteChannel();
    gzip.waitForFinished();
    return gzip.readAllStandardOutput();
}

TarPackageSize::Reading readingOf(QByteArray package, qint64 cap)
{
    QBuffer buffer(&package);
    buffer.open(QIODevice::ReadOnly);
    return TarPackageSize::declared(buffer, cap);
}

using V = TarPackageSize::Verdict;

} // namespace

TEST_F(TarPackageSizeTest, EntriesDeclareTheirStoredAndExpandedSizesInEveryFormat)
{
    ASSERT_TRUE(writeTarFile(path("one.bin"), QByteArray(int(MiB), '\0')));
    ASSERT_TRUE(writeTarFile(path("two.txt"), QByteArray(1000, 'x')));
    // Longer than the 100 bytes of a header's name field, so gnu and pax have to store the name in
    // a record of its own.
    const QString longName = QString(150, QLatin1Char('n'));
    ASSERT_TRUE(writeTarFile(path(longName), QByteArray(10, 'l')));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder"));
    ASSERT_TRUE(QFile::link("two.txt", path("link")));
    ASSERT_TRUE(makeSparse("hole.bin", 64 * MiB));
    // Past 8 GiB the sparse entry's expanded size is written in base 256.
    ASSERT_TRUE(makeSparse("vast.bin", 8 * 1024 * MiB + MiB));
    const struct
    {
        const char *name;
        QStringList options;
        QStringList files;
        qint64 atLeast; // metadata records (pax) add a few bytes of their own
        qint64 cap;
        V verdict;
    } cases[] = {
        {"ustar files, a folder and a link",
         {"--format=ustar"},
         {"one.bin", "two.txt", "folder", "link"},
         MiB + 1000,
         2 * MiB,
         V::WithinCap},
        {"ustar over the cap", {"--format=ustar"}, {"one.bin", "two.txt"}, MiB, MiB, V::OverCap},
        {"gnu with a long name", {"--format=gnu"}, {longName, "one.bin"}, MiB + 10, 2 * MiB, V::WithinCap},
        {"pax with a long name", {"--format=pax"}, {longName, "one.bin", "two.txt"}, MiB + 1010, 2 * MiB, V::WithinCap},
        {"pax over the cap", {"--format=pax"}, {"one.bin", "two.txt"}, MiB, MiB, V::OverCap},
        {"gnu sparse expands past the cap", {"--format=gnu", "--sparse"}, {"hole.bin"}, 64 * MiB, 8 * MiB, V::OverCap},
        {"gnu sparse within the cap", {"--format=gnu", "--sparse"}, {"hole.bin"}, 64 * MiB, 65 * MiB, V::WithinCap},
        {"pax sparse expands past the cap", {"--format=pax", "--sparse"}, {"hole.bin"}, 64 * MiB, 8 * MiB, V::OverCap},
        {"gnu sparse past 8 GiB",
         {"--format=gnu", "--sparse"},
         {"vast.bin"},
         8 * 1024 * MiB + MiB,
         8 * 1024 * MiB,
         V::OverCap},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray package = pack(c.options, c.files);
        ASSERT_FALSE(package.isEmpty());
        // A package this small that declares megabytes shows that the verdict rests on the
        // declared sizes, not on the package's own length.
        ASSERT_LT(package.size(), 64 * 1024);
        const TarPackageSize::Reading reading = readingOf(package, c.cap);
        EXPECT_EQ(reading.verdict, c.verdict);
        // Over the cap, the count only has to be past it: with a cap of 8 MiB, 8388609 will do
        // although the hole declares 64 MiB.
        EXPECT_GE(reading.declaredBytes, c.verdict == V::OverCap ? c.cap + 1 : c.atLeast);
        if (c.verdict == V::WithinCap) {
            EXPECT_LE(reading.declaredBytes, c.atLeast + 4096);
        }
    }
}

TEST_F(TarPackageSizeTest, APackageThisReaderCannotFollowReadsAsUnreadable)
{
    ASSERT_TRUE(writeTarFile(path("one.bin"), QByteArray(300 * 1024, 'q')));
    const QByteArray package = pack({"--format=ustar"}, {"one.bin"});
    const QByteArray tar = pack({"--format=ustar"}, {"one.bin"}, false);
    ASSERT_FALSE(package.isEmpty());
    ASSERT_GT(tar.size(), 1024);
    QByteArray badChecksum = tar;
    badChecksum[0] = 'X'; // the name, which the checksum covers
    QByteArray badSize = tar;
    badSize.replace(124, 12, "12x456789012"); // not octal
    // The checksum is made to hold again, so the size field is the only thing wrong with this
    // header.
    badSize = withHeaderChecksum(badSize);
    QByteArray sameSize = withHeaderChecksum(tar); // the edit's control: still read
    const struct
    {
        const char *name;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"not gzip", "plain text, no package"},
        {"tar without gzip", tar},
        {"cut short", package.left(package.size() / 2)},
        {"gzip of text that is no tar", gzipOf(QByteArray(2048, 'x'))},
        {"a header whose checksum fails", gzipOf(badChecksum)},
        {"a size that is no number", gzipOf(badSize)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readingOf(c.bytes, 10 * MiB).verdict, V::Unreadable);
    }
    // The whole package, for contrast, and as two gzip members one after another.
    EXPECT_EQ(readingOf(package, 10 * MiB).verdict, V::WithinCap);
    EXPECT_EQ(readingOf(gzipOf(sameSize), 10 * MiB).verdict, V::WithinCap);
    // The cut falls 512 bytes into the file's content, so the second member starts in the middle
    // of an entry.
    const QByteArray twoMembers = gzipOf(tar.left(1024)) + gzipOf(tar.mid(1024));
    const TarPackageSize::Reading whole = readingOf(twoMembers, 10 * MiB);
    EXPECT_EQ(whole.verdict, V::WithinCap);
    // An exact count, since the ustar package holds one file and no metadata records.
    EXPECT_EQ(whole.declaredBytes, 300 * 1024);
}

TEST_F(TarPackageSizeTest, WrittenBytesCountFilesAtAnyDepthAndLinksAsLinks)
{
    ASSERT_TRUE(QDir(dir.path()).mkpath("a/b/.hidden"));
    ASSERT_TRUE(writeTarFile(path("a/top.bin"), QByteArray(100, 'x')));
    ASSERT_TRUE(writeTarFile(path("a/b/.hidden/deep.bin"), QByteArray(2000, 'y')));
    ASSERT_TRUE(writeTarFile(path("outside.bin"), QByteArray(int(MiB), 'z')));
    ASSERT_TRUE(QFile::link(path("outside.bin"), path("a/b/link")));
    // Points back at a folder that contains this link, so following it would lead round in a
    // circle.
    ASSERT_TRUE(QFile::link(dir.path(), path("a/b/loop")));
    // 100 + 2000: the megabyte behind the link is not counted.
    EXPECT_EQ(TarPackageSize::writtenBytes(path("a")), 2100);
    EXPECT_EQ(TarPackageSize::writtenBytes(path("missing")), 0);
}
