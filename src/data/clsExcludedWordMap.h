#pragma once

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QObject>
#include <QString>

// The words a word cloud may leave out (offensive and common words), each with
// its category bits. Owned by the class information and handed to readers as
// a const pointer, so every reader sees each refill. GUI thread only.
class clsExcludedWordMap : public QObject
{
    Q_OBJECT

public:
    // Category bits of a word.
    static constexpr int CATEGORY_OFFENSIVE = 1;
    static constexpr int CATEGORY_COMMON = 2;

    explicit clsExcludedWordMap(QObject *parent = nullptr);

    // Refills the map from an excluded-words reply; false, with the previous
    // content kept, when the document is not of that form.
    bool parseFromJson(QByteArray data);
    // The category bits of the word (compared lower-cased); 0 when absent.
    int getValue(QString word) const;
    // Whether the word's bits share one with `categories`.
    bool isExcluded(int categories, QString word) const;

private:
    QMap<QString, qint32> m_map;
};

Q_DECLARE_METATYPE(const clsExcludedWordMap *)
