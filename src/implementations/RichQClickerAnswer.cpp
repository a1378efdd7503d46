/*
 * Keeps one remote's answer together with its counted form, its histogram place and a small list
 * of text properties. The constructor fixes the original text and the number, while the counted
 * form and the bin can be set again later. Property calls share a linear search by key, and the
 * keypad parser is static and touches no record.
 */
#include "implementations/RichQClickerAnswer.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

// A new record has bin -1 and is marked as outside the histogram until setHistogramIndex places
// it.
RichQClickerAnswer::RichQClickerAnswer(QString clickerId, QString originalAnswer, QString usedAnswer,
                                       double numericAnswer)
    : m_clickerId(std::move(clickerId))
    , m_originalAnswer(std::move(originalAnswer))
    , m_usedAnswer(std::move(usedAnswer))
    , m_numericAnswer(numericAnswer)
    , m_histogramIndex(-1)
    , m_inHistogram(false)
{
}

void RichQClickerAnswer::setUsedAnswer(const QString &answer)
{
    // The old text has to be saved before the next line overwrites it. After "A" and then "B", the
    // previous answer is "A" and the used one "B".
    m_prevUsedAnswer = m_usedAnswer;
    m_usedAnswer = answer;
}

void RichQClickerAnswer::setHistogramIndex(int index, bool inHistogram)
{
    m_histogramIndex = index;
    m_inHistogram = inHistogram;
}

RichQClickerAnswer::Properties::const_iterator RichQClickerAnswer::findProperty(const QString &key) const
{
    return std::find_if(m_properties.cbegin(), m_properties.cend(),
                        [&key](const Properties::value_type &property) { return property.first == key; });
}

void RichQClickerAnswer::setProperty(const QString &key, const QString &value)
{
    // An existing key gets its value replaced, so a key occurs at most once and a search may stop
    // at its first hit.
    for (auto &property : m_properties) {
        if (property.first == key) {
            property.second = value;
            return;
        }
    }
    m_properties.emplace_back(key, value);
}

bool RichQClickerAnswer::unsetProperty(const QString &key)
{
    const auto it = findProperty(key);
    if (it == m_properties.cend())
        return false;
    m_properties.erase(it);
    return true;
}

// A missing key doesn't match even an empty value, whereas getProperty returns an empty string
// both for a missing key and for an empty value.
bool RichQClickerAnswer::doesPropertyMatch(const QString &key, const QString &value) const
{
    const auto it = findProperty(key);
    return it != m_properties.cend() && it->second == value;
}

QString RichQClickerAnswer::getProperty(const QString &key) const
{
    const auto it = findProperty(key);
    return it != m_properties.cend() ? it->second : QString();
}

// The flag pointer must not be null, because the power branch writes through it directly. "2^3"
// gives 8, while a text that can't be read gives 0 with the flag false, so callers need the flag
// to tell this from a real 0.
double RichQClickerAnswer::QuorixtoDouble(const QString &text, bool *ok)
{
    if (!text.isEmpty() && text.contains(QLatin1Char('^'))) {
        // Empty parts are skipped, so "2^" yields the single part "2" and is refused below, before
        // parts.at(1) is read.
        const QStringList parts = text.split(QLatin1Char('^'), Qt::SkipEmptyParts);
        if (parts.size() < 2) {
            *ok = false;
            return 0;
        }
        bool baseOk = false;
        bool exponentOk = false;
        const double base = parts.at(0).toDouble(&baseOk);
        const double exponent = parts.at(1).toDouble(&exponentOk);
        *ok = baseOk && exponentOk;
        return *ok ? std::pow(base, exponent) : 0;
    }
    // Text without "^", including empty text, goes to QString's own conversion, which expects a
    // point as the decimal mark whatever the system locale.
    return text.toDouble(ok);
}
