/*
 * Reads the short version text out of a bundle's XML property list and orders two such texts by
 * number. ofBundle vets the file and passes its bytes to shortVersionOf, where an empty result
 * stands for every kind of failure. compare sends both sides through versionParts and gives no
 * order unless both parse, so an empty version is neither older nor newer than another.
 */
#include "config/BundleVersion.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <vector>

namespace {

// A property list of ours is a few hundred bytes; anything far larger is not one.
constexpr qint64 kMaxInfoPlistBytes = 1024 * 1024;

std::optional<std::vector<int>> versionParts(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    if (parts.size() > BundleVersion::MAX_VERSION_PARTS)
        return std::nullopt;
    std::vector<int> numbers;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > BundleVersion::MAX_PART_DIGITS)
            return std::nullopt;
        // Checking each character keeps out signs and spaces, which toInt() would accept, and the
        // digit limit keeps it from overflowing. "8.2.0" gives 8, 2, 0; "8..2" and "" give
        // nothing.
        for (const QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return std::nullopt;
        }
        numbers.push_back(part.toInt());
    }
    return numbers;
}

} // namespace

QString BundleVersion::shortVersionOf(const QByteArray &infoPlist)
{
    QXmlStreamReader xml(infoPlist);
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("plist"))
        return {};
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("dict"))
        return {};
    // The top dictionary alternates keys and values; nested values are skipped whole.
    while (xml.readNextStartElement()) {
        if (xml.name() != QLatin1String("key"))
            return {};
        const QString key = xml.readElementText();
        // The key's end tag has been consumed here, so the next start element is its value.
        if (xml.hasError() || !xml.readNextStartElement())
            return {};
        if (key != QLatin1String(SHORT_VERSION_KEY)) {
            xml.skipCurrentElement();
            continue;
        }
        if (xml.name() != QLatin1String("string"))
            return {};
        const QString value = xml.readElementText();
        return xml.hasError() ? QString() : value.trimmed();
    }
    return {};
}

QString BundleVersion::ofBundle(const QString &bundlePath)
{
    const QString path = bundlePath + QLatin1Char('/') + QLatin1String(INFO_PLIST_PATH);
    const QFileInfo info(path);
    // A link could name a file the signature never covered.
    if (!info.isFile() || info.isSymLink() || info.size() > kMaxInfoPlistBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The limit applies again, in case the file grew after its size was checked.
    return shortVersionOf(file.read(kMaxInfoPlistBytes));
}

std::optional<int> BundleVersion::compare(const QString &a, const QString &b)
{
    const auto left = versionParts(a);
    const auto right = versionParts(b);
    if (!left || !right)
        return std::nullopt;
    const size_t parts = std::max(left->size(), right->size());
    for (size_t i = 0; i < parts; ++i) {
        // Parts compare as numbers: for 8.10 against 8.9 the second step sees 10 and 9 and returns
        // 1, where text order would say the opposite.
        const int l = i < left->size() ? (*left)[i] : 0;
        const int r = i < right->size() ? (*right)[i] : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}
