#pragma once
// The latest answer of one remote as the tally keeps it: the text as received,
// the form it is counted under and, for numeric answers, its value and bin.

#include <QMap>
#include <QString>

#include <utility>
#include <vector>

class RichQClickerAnswer
{
public:
    RichQClickerAnswer(QString clickerId, QString originalAnswer, QString usedAnswer, double numericAnswer);
    RichQClickerAnswer(const RichQClickerAnswer &) = delete;
    RichQClickerAnswer &operator=(const RichQClickerAnswer &) = delete;

    QString getClickerID() const { return m_clickerId; }
    QString getOriginalAnswer() const { return m_originalAnswer; }
    QString getUsedAnswer() const { return m_usedAnswer; }
    QString getPrevUsedAnswer() const { return m_prevUsedAnswer; }
    double getNumericAnswer() const { return m_numericAnswer; }
    int getHistogramIndex() const { return m_histogramIndex; }
    bool isInHistogram() const { return m_inHistogram; }

    // The current used answer always becomes the previous one, even when
    // the new text is the same.
    void setUsedAnswer(const QString &answer);
    void setHistogramIndex(int index, bool inHistogram);

    void setProperty(const QString &key, const QString &value);
    bool unsetProperty(const QString &key);
    bool doesPropertyMatch(const QString &key, const QString &value) const;
    QString getProperty(const QString &key) const;

    // Keypad text of a numeric remote to a number; "^" raises to a power.
    // The flag is always written.
    static double QuorixtoDouble(const QString &text, bool *ok);

private:
    using Properties = std::vector<std::pair<QString, QString>>;
    Properties::const_iterator findProperty(const QString &key) const;

    // A record carries a property or two, so a flat list costs one small
    // block where a map would take two per record.
    Properties m_properties;
    QString m_clickerId;
    QString m_originalAnswer;
    QString m_usedAnswer;
    QString m_prevUsedAnswer;
    double m_numericAnswer;
    int m_histogramIndex;
    bool m_inHistogram;
};

// Answer records by clicker ID.
using VoteMap = QMap<QString, RichQClickerAnswer *>;
