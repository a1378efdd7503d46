#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>

// Numbers, keys and display texts of the question types. The toolbar's
// question-type chooser hands keys; everything else carries the number.
class clsQuestionTypes
{
public:
    clsQuestionTypes() = default;

    enum POLL_QUESTION_TYPE {
        POLL_QUESTION_UNKNOWN = 0,
        POLL_QUESTION_MC = 1,
        POLL_QUESTION_NUMERIC = 2,
        POLL_QUESTION_SA = 3,
        POLL_QUESTION_LA = 4,
        POLL_QUESTION_TARGET = 5,
        POLL_QUESTION_MA = 6,
        POLL_QUESTION_GROUP_MC = 7,
        POLL_QUESTION_STEM = 8,
    };

    // Kind of a single response, for the legend of the result views. Any int
    // is a valid value (fixed underlying type): unknown kinds are handled.
    enum POLL_RESPONSE_t : int {
        POLL_RESPONSE_UNGRADED = 0,
        POLL_RESPONSE_ANONYMOUS = 1,
        POLL_RESPONSE_INCORRECT = 2,
        POLL_RESPONSE_CORRECT = 3,
    };

    static const QString QUESTION_TYPE_KEY_MC;
    static const QString QUESTION_TYPE_KEY_NUMERIC;
    static const QString QUESTION_TYPE_KEY_SA;
    static const QString QUESTION_TYPE_KEY_LA;
    static const QString QUESTION_TYPE_KEY_TARGET;
    static const QString QUESTION_TYPE_KEY_MA;
    static const QString QUESTION_TYPE_KEY_GROUP_MC;
    static const QString QUESTION_TYPE_KEY_STEM;

    static const QString QUESTION_TYPE_TEXT_MC;
    static const QString QUESTION_TYPE_TEXT_NUMERIC;
    static const QString QUESTION_TYPE_TEXT_SA;
    static const QString QUESTION_TYPE_TEXT_LA;
    static const QString QUESTION_TYPE_TEXT_TARGET;
    static const QString QUESTION_TYPE_TEXT_MA;
    static const QString QUESTION_TYPE_TEXT_GROUP_MC;
    static const QString QUESTION_TYPE_TEXT_STEM;

    // Headings of the chooser: the group type is listed under one, the
    // individual types under the other.
    static const QString QUESTION_HEADER_KEY_GROUP;
    static const QString QUESTION_HEADER_TEXT_GROUP;
    static const QString QUESTION_HEADER_KEY_INDIVIDUAL;
    static const QString QUESTION_HEADER_TEXT_INDIVIDUAL;

    // Key text to type number, for types 1 to 8 (type 0 has no key).
    static QMap<QString, int> g_keyToEnum;

    static int keyToPollQuestionType(const QString &key);
    static QString pollQuestionTypeToKey(int type);
    static int normalQuestionTypeToGroupQuestionType(int type);
    static int groupQuestionTypeToNormalQuestionType(int type);
    static bool isGroupQuestion(int type);
    // Fills g_keyToEnum; repeatable, returns 0.
    static int _init();
};

Q_DECLARE_METATYPE(clsQuestionTypes::POLL_RESPONSE_t)
