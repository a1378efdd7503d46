// Feeds arbitrary bytes as a downloaded update package, both as they are and
// gzip-compressed (so the tar headers themselves are reached). Fails when a
// reading is not one: a package within a cap that is over a larger one, or a
// declared total past the cap that reads as within it.
#include "util/TarPackageSize.h"

#include <QBuffer>
#include <QByteArray>

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void check(bool ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "invariant broken: %s\n", what);
        abort();
    }
}

QByteArray gzipped(const QByteArray &bytes)
{
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(int(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

TarPackageSize::Reading readingOf(QByteArray bytes, qint64 cap)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return TarPackageSize::declared(buffer, cap);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray raw(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    for (const QByteArray &package : {raw, gzipped(raw)}) {
        using V = TarPackageSize::Verdict;
        const TarPackageSize::Reading small = readingOf(package, 4096);
        const TarPackageSize::Reading large = readingOf(package, qint64(1) << 40);
        check(small.verdict != V::WithinCap || small.declaredBytes <= 4096, "within the cap means within it");
        check(small.verdict != V::OverCap || small.declaredBytes > 4096, "over the cap means over it");
        check(small.verdict != V::WithinCap || large.verdict == V::WithinCap, "within a cap is within a larger one");
        check(large.verdict != V::OverCap || small.verdict == V::OverCap, "over a cap is over a smaller one");
    }
    return 0;
}
