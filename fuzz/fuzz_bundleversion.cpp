// Feeds arbitrary bytes as a bundle's Info.plist, and its version text to the
// version order. Fails when the order is not one: a version not equal to
// itself, or two versions ordered both ways.
#include "config/BundleVersion.h"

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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const QString version = BundleVersion::shortVersionOf(bytes);
    // The raw bytes as a version text too, against the running one.
    const QString raw = QString::fromUtf8(bytes);
    for (const QString &v : {version, raw}) {
        const auto self = BundleVersion::compare(v, v);
        const auto forward = BundleVersion::compare(v, QStringLiteral("8.1.0"));
        const auto backward = BundleVersion::compare(QStringLiteral("8.1.0"), v);
        check(self.has_value() == forward.has_value() && forward.has_value() == backward.has_value(),
              "a version is either one or not");
        check(!self || *self == 0, "a version equals itself");
        check(!forward || *forward == -*backward, "two versions are ordered one way");
    }
    return 0;
}
