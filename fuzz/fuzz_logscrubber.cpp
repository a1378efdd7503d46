// Feeds arbitrary bytes to the log scrubbing, as text and, when they parse, as
// a JSON document. Fails when scrubbing twice differs from scrubbing once, or
// when a planted credential survives.
#include "api/clsVellLogScrubber.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Only the plants carry this character; it is taken out of the input first.
constexpr char16_t kPlanted = u'\u00A7';

// Calls abort itself rather than using assert, so a broken rule still stops the run in a build
// with NDEBUG.
void check(bool ok, const char *what)
{
    if (!ok) {
        fprintf(stderr, "invariant broken: %s\n", what);
        abort();
    }
}

// One surviving marker is enough, so a credential cut down to part of its three characters still
// counts as kept.
bool hasPlant(const QString &s)
{
    return s.contains(QChar(kPlanted));
}

// Walks objects and arrays to any depth. Only the member's name decides: a credential name with an
// empty or null value still counts.
bool hasCredentialMember(const QJsonValue &value)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (clsVellLogScrubber::isCredentialName(it.key()) || hasCredentialMember(it.value()))
                return true;
        }
    } else if (value.isArray()) {
        for (const QJsonValue &element : value.toArray()) {
            if (hasCredentialMember(element))
                return true;
        }
    }
    return false;
}

QJsonValue rootValue(const QJsonDocument &doc)
{
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

void checkText(const QByteArray &bytes)
{
    QString text = QString::fromUtf8(bytes);
    // Compared before the markers are taken out, so both overloads see the same full input,
    // including bytes that are not valid UTF-8.
    check(clsVellLogScrubber::FilterOutSecurityInfo(bytes) == clsVellLogScrubber::FilterOutSecurityInfo(text),
          "bytes scrub as their text");

    // From here on, a marker in the scrubbed result can only come from a plant.
    text.remove(QChar(kPlanted));
    const QString once = clsVellLogScrubber::FilterOutSecurityInfo(text);
    check(clsVellLogScrubber::FilterOutSecurityInfo(once) == once, "text scrubbed twice as once");

    const QString secret(3, QChar(kPlanted));
    // Three credential forms surround the input: a quoted member before it, then a query parameter
    // and a URL password on lines of their own. For input ab the first line is "token":"§§§"ab, so
    // stray quotes in the input meet the plants on both sides.
    const QString planted = QStringLiteral("\"token\":\"") + secret + QStringLiteral("\"") + text
                            + QStringLiteral("\n?X-Amz-Signature=") + secret
                            + QStringLiteral("\nhttps://u:") + secret + QStringLiteral("@h/");
    check(!hasPlant(clsVellLogScrubber::FilterOutSecurityInfo(planted)), "planted text credential removed");
}

void checkJson(const QByteArray &bytes)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (doc.isNull())
        return;
    const QJsonDocument once = clsVellLogScrubber::FilterOutSecurityInfo(doc);
    check(clsVellLogScrubber::FilterOutSecurityInfo(once) == once, "document scrubbed twice as once");
    check(!hasCredentialMember(rootValue(once)), "no credential member left");

    // The document's own strings may hold the marker through an escape.
    if (hasPlant(QString::fromUtf8(doc.toJson(QJsonDocument::Compact))))
        return;
    const QString secret(3, QChar(kPlanted));
    // One secret sits under a credential name, one in a URL inside an ordinary string, and one in
    // JSON text that lacks its closing brace.
    const QJsonObject plants{{QStringLiteral("seckey"), secret},
                             {QStringLiteral("note"), QStringLiteral("https://m/x?Signature=") + secret},
                             {QStringLiteral("body"), QStringLiteral("{\"password\": \"") + secret + u'"'}};
    QJsonDocument planted = doc;
    if (doc.isArray()) {
        QJsonArray array = doc.array();
        array.append(plants);
        planted.setArray(array);
    } else {
        QJsonObject object = doc.object();
        // insert replaces a member of the same name, so all three plants are present even when the
        // input already has a "note" or "body".
        for (auto it = plants.begin(); it != plants.end(); ++it)
            object.insert(it.key(), it.value());
        planted.setObject(object);
    }
    check(!hasPlant(QString::fromUtf8(clsVellLogScrubber::FilterOutSecurityInfo(planted).toJson())),
          "planted document credentials removed");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    checkText(bytes);
    checkJson(bytes);
    return 0;
}
