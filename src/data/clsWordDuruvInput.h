#pragma once

#include <QJsonDocument>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QtGlobal>

class clsQuestionResults;
class clsExcludedWordMap;

// The word list of one short-answer question for the word cloud: words of the
// answers counted by answer count, optionally filtered, and the reason when
// the list is empty. A value: copies share the maps until written.
class clsWordDuruvInput : public QObject
{
    Q_OBJECT

public:
    enum EMPTY_REASON_t : qint32 {
        NOT_EMPTY = 0,
        EMPTY_NO_RESULTS = 1,
        EMPTY_AS_PARSED = 2,
        EMPTY_ALL_FILTERED = 3,
        EMPTY_ERROR = 4,
    };

    static const QString TEXT_NOT_EMPTY;
    static const QString TEXT_EMPTY_NO_RESULTS;
    static const QString TEXT_EMPTY_AS_PARSED;
    static const QString TEXT_EMPTY_ALL_FILTERED;
    static const QString TEXT_EMPTY_ERROR;

    static const QString JSON_KEY_WORDS;
    static const QString JSON_KEY_TEXT;
    static const QString JSON_KEY_SIZE;

    explicit clsWordDuruvInput(QObject *parent = nullptr);
    clsWordDuruvInput(const clsWordDuruvInput &other);
    clsWordDuruvInput &operator=(const clsWordDuruvInput &other);
    ~clsWordDuruvInput() override;

    bool operator==(const clsWordDuruvInput &other) const;
    bool operator!=(const clsWordDuruvInput &other) const { return !(*this == other); }

    int rebuildWords(clsQuestionResults *question, const clsExcludedWordMap &excluded, bool withFilter);
    QJsonDocument toJson() const;
    void resetResults();

    static QString _reasonCodeToText(EMPTY_REASON_t reason);

    QMap<QString, qint64> m_wordCounts;    // lower-cased word -> count
    QMap<QString, QString> m_displayForms; // lower-cased word -> form as first met
    EMPTY_REASON_t m_emptyReason = EMPTY_NO_RESULTS;
};

Q_DECLARE_METATYPE(clsWordDuruvInput)
