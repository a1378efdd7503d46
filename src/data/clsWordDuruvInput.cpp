/*
 * Splits the answer labels of a short-answer question into words and sums the answer counts for
 * each word. rebuildWords() fills two maps that share the same lower-cased keys, one with counts
 * and one with the spelling to display, and toJson() joins them into a sorted list. The reason
 * code is kept in step with the maps, so a view can explain an empty list through
 * _reasonCodeToText().
 */
#include "data/clsWordDuruvInput.h"

#include "data/clsExcludedWordMap.h"
#include "data/clsQuestionResults.h"
#include "util/qxlog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

const QString clsWordDuruvInput::TEXT_NOT_EMPTY = QStringLiteral("Not empty");
const QString clsWordDuruvInput::TEXT_EMPTY_NO_RESULTS = QStringLiteral("No responses have been received.");
const QString clsWordDuruvInput::TEXT_EMPTY_AS_PARSED = QStringLiteral("Responses consist entirely of punctuation.");
const QString clsWordDuruvInput::TEXT_EMPTY_ALL_FILTERED =
    clsWordDuruvInput::tr("All responses filtered out. To view, turn off filtering.");
const QString clsWordDuruvInput::TEXT_EMPTY_ERROR = QStringLiteral("An error occurred - unable to process results.");

const QString clsWordDuruvInput::JSON_KEY_WORDS = QStringLiteral("words");
const QString clsWordDuruvInput::JSON_KEY_TEXT = QStringLiteral("text");
const QString clsWordDuruvInput::JSON_KEY_SIZE = QStringLiteral("size");

namespace {

// The initialiser runs during static initialisation, so the type is registered by name before any
// object of it is needed.
const bool g_wordInputRegistered = [] {
    qRegisterMetaType<clsWordDuruvInput>("clsWordDuruvInput");
    return true;
}();

} // namespace

clsWordDuruvInput::clsWordDuruvInput(QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(g_wordInputRegistered);
}

// A QObject cannot be copied, so the base is built anew under the same parent; signal connections
// and the object name do not carry over.
clsWordDuruvInput::clsWordDuruvInput(const clsWordDuruvInput &other)
    : QObject(other.parent())
    , m_wordCounts(other.m_wordCounts)
    , m_displayForms(other.m_displayForms)
    , m_emptyReason(other.m_emptyReason)
{
}

clsWordDuruvInput &clsWordDuruvInput::operator=(const clsWordDuruvInput &other)
{
    if (this == &other)
        return *this;
    if (parent() != other.parent())
        setParent(other.parent());
    m_wordCounts = other.m_wordCounts;
    m_displayForms = other.m_displayForms;
    m_emptyReason = other.m_emptyReason;
    return *this;
}

clsWordDuruvInput::~clsWordDuruvInput() = default;

bool clsWordDuruvInput::operator==(const clsWordDuruvInput &other) const
{
    if (m_displayForms != other.m_displayForms || m_wordCounts.size() != other.m_wordCounts.size()
        || m_emptyReason != other.m_emptyReason)
        return false;
    // The sizes are already equal, so finding each key of one map in the other proves that both
    // hold the same keys.
    for (auto it = m_wordCounts.cbegin(); it != m_wordCounts.cend(); ++it) {
        auto found = other.m_wordCounts.constFind(it.key());
        if (found == other.m_wordCounts.cend() || found.value() != it.value())
            return false;
    }
    return true;
}

int clsWordDuruvInput::rebuildWords(clsQuestionResults *question, const clsExcludedWordMap &excluded, bool withFilter)
{
    m_wordCounts.clear();
    m_displayForms.clear();
    // Stays in force for the null and wrong-type returns below; later stages replace it with a
    // more exact reason.
    m_emptyReason = EMPTY_ERROR;

    if (!question) {
        qCCritical(qxCategory) << "rebuildWords"
                               << "unexpected null";
        return 0;
    }
    if (question->getQuestionType() != clsQuestionTypes::POLL_QUESTION_SA) {
        // The results views refresh the word list for every question shown.
        qCDebug(qxCategory) << "rebuildWords"
                            << "called with non-sa type" << question->getQuestionType();
        return 0;
    }

    const AnswerBody *body = question->getAnswerBodyPtr();
    if (!body || body->questionAnswerBuckets.size() < 1) {
        m_emptyReason = EMPTY_NO_RESULTS;
        return 0;
    }

    // A run of separators counts as one, and empty parts are skipped, so a label such as "?!"
    // yields no word and the reason stays EMPTY_AS_PARSED. Apostrophes and hyphens do not
    // separate: "don't" remains one word.
    static const QRegularExpression separators(QStringLiteral("[ \\t\\n\\r.;,?()!]+"));
    m_emptyReason = EMPTY_AS_PARSED;
    int newWords = 0;
    // Each occurrence adds the whole bucket count. A label "Red, red car" with count 3 gives red
    // 6, shown as "Red", and car 3, and adds 2 to the returned number of distinct words.
    for (auto bucket = body->questionAnswerBuckets.cbegin(); bucket != body->questionAnswerBuckets.cend(); ++bucket) {
        const qint64 count = bucket.value().countValue;
        const QStringList parts = bucket.value().bucketLabel.split(separators, Qt::SkipEmptyParts);
        for (const QString &part : parts) {
            const QString word = part.toLower();
            // The lookup uses the lower-cased word, and any value other than 0 excludes it. One
            // excluded word is enough to set the reason, which only matters if no word is left at
            // the end.
            if (withFilter && excluded.getValue(word) != 0) {
                m_emptyReason = EMPTY_ALL_FILTERED;
                continue;
            }
            auto counted = m_wordCounts.find(word);
            if (counted != m_wordCounts.end()) {
                counted.value() += count;
            } else {
                m_wordCounts.insert(word, count);
                m_displayForms.insert(word, part);
                ++newWords;
            }
        }
    }
    if (newWords > 0)
        m_emptyReason = NOT_EMPTY;
    return newWords;
}

QJsonDocument clsWordDuruvInput::toJson() const
{
    // Larger counts first; equal counts by display form in descending code-unit
    // order. Ordering on the numbers keeps counts above five digits in place.
    std::vector<std::pair<qint64, QString>> entries;
    entries.reserve(static_cast<size_t>(m_wordCounts.size()));
    for (auto it = m_wordCounts.cbegin(); it != m_wordCounts.cend(); ++it)
        entries.emplace_back(it.value(), m_displayForms.value(it.key(), it.key()));
    // Counts 9 for "z", 12 for "a" and 12 for "b" come out as b, a, z.
    std::stable_sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first > b.first;
        return b.second < a.second;
    });

    QJsonArray words;
    for (const auto &entry : entries) {
        QJsonObject object;
        object.insert(JSON_KEY_TEXT, entry.second);
        object.insert(JSON_KEY_SIZE, entry.first);
        words.append(object);
    }
    // An empty list still yields the words key, with an empty array.
    QJsonObject root;
    root.insert(JSON_KEY_WORDS, words);
    return QJsonDocument(root);
}

// Restores the state of a newly constructed object, so the reason is EMPTY_NO_RESULTS and not an
// error.
void clsWordDuruvInput::resetResults()
{
    m_wordCounts.clear();
    m_displayForms.clear();
    m_emptyReason = EMPTY_NO_RESULTS;
}

QString clsWordDuruvInput::_reasonCodeToText(EMPTY_REASON_t reason)
{
    switch (reason) {
    case NOT_EMPTY:
        return TEXT_NOT_EMPTY;
    case EMPTY_NO_RESULTS:
        return TEXT_EMPTY_NO_RESULTS;
    case EMPTY_AS_PARSED:
        return TEXT_EMPTY_AS_PARSED;
    case EMPTY_ALL_FILTERED:
        return TEXT_EMPTY_ALL_FILTERED;
    // Covers EMPTY_ERROR and any value outside the enumeration.
    default:
        return TEXT_EMPTY_ERROR;
    }
}
