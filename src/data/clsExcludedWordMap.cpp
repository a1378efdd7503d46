/*
 * Turns a JSON reply holding two word lists into one lower-cased lookup from word to category
 * bits, then answers queries against it. A parse checks the whole structure before it touches the
 * map, and both queries read whatever the last successful parse left. Until one succeeds, no word
 * is excluded.
 */
#include "data/clsExcludedWordMap.h"

#include "util/qxlog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

const QString KEY_EXCLUDE_MAP = QStringLiteral("excludeMap");
const QString KEY_OFFENSIVE = QStringLiteral("OFFENSIVE");
const QString KEY_COMMON = QStringLiteral("COMMON");

// Runs during static initialisation, so the pointer type is registered by name before main()
// starts.
const bool g_excludedWordMapRegistered = [] {
    qRegisterMetaType<const clsExcludedWordMap *>("const clsExcludedWordMap*");
    return true;
}();

} // namespace

clsExcludedWordMap::clsExcludedWordMap(QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(g_excludedWordMapRegistered);
}

bool clsExcludedWordMap::parseFromJson(QByteArray data)
{
    if (data.isEmpty()) {
        qCCritical(qxCategory).noquote() << "parseFromJson"
                                         << "empty data";
        return false;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (document.isNull()) {
        qCCritical(qxCategory).noquote() << "parseFromJson"
                                         << "bad json data:" << error.errorString();
        return false;
    }
    // A top-level array also ends up here: object() is then empty, and the lookup yields an
    // undefined value.
    const QJsonValue excludeMap = document.object().value(KEY_EXCLUDE_MAP);
    if (!excludeMap.isObject()) {
        qCCritical(qxCategory).noquote() << "parseFromJson"
                                         << "excludeMap missing or not an object";
        return false;
    }
    const QJsonValue offensive = excludeMap.toObject().value(KEY_OFFENSIVE);
    const QJsonValue common = excludeMap.toObject().value(KEY_COMMON);
    if (!offensive.isArray() || !common.isArray()) {
        qCCritical(qxCategory).noquote() << "parseFromJson"
                                         << "OFFENSIVE or COMMON non-arrays or not defined";
        return false;
    }
    // Clear only below the last check, or a rejected reply would wipe the current words.
    m_map.clear();
    // A new key starts at 0 and bits are OR-ed in, so a word in both lists gets 1 | 2 = 3 and
    // repeats change nothing.
    const auto add = [this](const QJsonArray &words, int category) {
        for (const QJsonValue &word : words)
            m_map[word.toString().toLower()] |= category;
    };
    add(offensive.toArray(), CATEGORY_OFFENSIVE);
    add(common.toArray(), CATEGORY_COMMON);
    qCDebug(qxCategory).noquote() << "parseFromJson"
                                  << "exclusion map parse completed, count:" << m_map.size();
    return true;
}

int clsExcludedWordMap::getValue(QString word) const
{
    if (m_map.isEmpty())
        return 0;
    return m_map.value(word.toLower(), 0);
}

bool clsExcludedWordMap::isExcluded(int categories, QString word) const
{
    // One shared bit is enough: value 3 with categories 2 gives 2, so true; an absent word gives
    // 0, so false.
    return (categories & getValue(word)) != 0;
}
