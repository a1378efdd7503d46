/*
 * Holds the fixed key and display texts of the question types and converts between key text, type
 * number and the group or normal form of a type. The lookups in both directions share one static
 * map, filled once while this file's static objects are built, so the order of the definitions
 * here matters. Apart from that map the conversions keep no state and can be called without an
 * object.
 */
#include "api/clsQuestionTypes.h"

// These texts are the exact, case-sensitive entries of the lookup map; changing one changes what
// keyToPollQuestionType accepts.
const QString clsQuestionTypes::QUESTION_TYPE_KEY_MC = QStringLiteral("multi");
const QString clsQuestionTypes::QUESTION_TYPE_KEY_NUMERIC = QStringLiteral("numeric");
const QString clsQuestionTypes::QUESTION_TYPE_KEY_SA = QStringLiteral("short");
const QString clsQuestionTypes::QUESTION_TYPE_KEY_LA = QStringLiteral("long");
const QString clsQuestionTypes::QUESTION_TYPE_KEY_TARGET = QStringLiteral("target");
const QString clsQuestionTypes::QUESTION_TYPE_KEY_MA = QStringLiteral("multianswer");
const QString clsQuestionTypes::QUESTION_TYPE_KEY_GROUP_MC = QStringLiteral("groups multiple choice");
const QString clsQuestionTypes::QUESTION_TYPE_KEY_STEM = QStringLiteral("stem");

const QString clsQuestionTypes::QUESTION_TYPE_TEXT_MC = QStringLiteral("Multiple Choice");
const QString clsQuestionTypes::QUESTION_TYPE_TEXT_NUMERIC = QStringLiteral("Numeric");
const QString clsQuestionTypes::QUESTION_TYPE_TEXT_SA = QStringLiteral("Short Answer");
const QString clsQuestionTypes::QUESTION_TYPE_TEXT_LA = QStringLiteral("Long Answer");
const QString clsQuestionTypes::QUESTION_TYPE_TEXT_TARGET = QStringLiteral("Target");
const QString clsQuestionTypes::QUESTION_TYPE_TEXT_MA = QStringLiteral("Multiple Answer");
// Same text as QUESTION_TYPE_TEXT_MC, so a display text cannot be turned back into a type; use the
// key or the number.
const QString clsQuestionTypes::QUESTION_TYPE_TEXT_GROUP_MC = QStringLiteral("Multiple Choice");
const QString clsQuestionTypes::QUESTION_TYPE_TEXT_STEM = QStringLiteral("Formula/Symbol");

// The heading keys are not put in the map, so keyToPollQuestionType answers POLL_QUESTION_UNKNOWN
// for them.
const QString clsQuestionTypes::QUESTION_HEADER_KEY_GROUP = QStringLiteral("group questions");
const QString clsQuestionTypes::QUESTION_HEADER_TEXT_GROUP = QStringLiteral("Group Questions");
const QString clsQuestionTypes::QUESTION_HEADER_KEY_INDIVIDUAL = QStringLiteral("individual questions");
const QString clsQuestionTypes::QUESTION_HEADER_TEXT_INDIVIDUAL = QStringLiteral("Individual Questions");

// Defined after the key texts so that the start-up fill below sees them built.
QMap<QString, int> clsQuestionTypes::g_keyToEnum;

namespace {
// The variable exists only to run _init() during static initialisation, after the map above has
// been constructed.
[[maybe_unused]] const int s_keyToEnumFilled = clsQuestionTypes::_init();
[[maybe_unused]] const int s_responseTypeRegistered = qRegisterMetaType<clsQuestionTypes::POLL_RESPONSE_t>();
} // namespace

int clsQuestionTypes::_init()
{
    // A repeated insert replaces the value of the same key, so a second call leaves the same eight
    // entries.
    g_keyToEnum.insert(QUESTION_TYPE_KEY_MC, POLL_QUESTION_MC);
    g_keyToEnum.insert(QUESTION_TYPE_KEY_NUMERIC, POLL_QUESTION_NUMERIC);
    g_keyToEnum.insert(QUESTION_TYPE_KEY_SA, POLL_QUESTION_SA);
    g_keyToEnum.insert(QUESTION_TYPE_KEY_LA, POLL_QUESTION_LA);
    g_keyToEnum.insert(QUESTION_TYPE_KEY_TARGET, POLL_QUESTION_TARGET);
    g_keyToEnum.insert(QUESTION_TYPE_KEY_MA, POLL_QUESTION_MA);
    g_keyToEnum.insert(QUESTION_TYPE_KEY_GROUP_MC, POLL_QUESTION_GROUP_MC);
    g_keyToEnum.insert(QUESTION_TYPE_KEY_STEM, POLL_QUESTION_STEM);
    return 0;
}

int clsQuestionTypes::keyToPollQuestionType(const QString &key)
{
    if (key.isEmpty())
        return POLL_QUESTION_UNKNOWN;
    // An unlisted key gives 0: "multi" yields 1, "Multi" yields 0.
    return g_keyToEnum.value(key, POLL_QUESTION_UNKNOWN);
}

QString clsQuestionTypes::pollQuestionTypeToKey(int type)
{
    if (type == POLL_QUESTION_UNKNOWN)
        return QString();
    // Searches by value; the numbers are unique, so the first hit is the only one. 7 gives "groups
    // multiple choice", while 9 gives a null string.
    for (auto it = g_keyToEnum.cbegin(); it != g_keyToEnum.cend(); ++it) {
        if (it.value() == type)
            return it.key();
    }
    return QString();
}

int clsQuestionTypes::normalQuestionTypeToGroupQuestionType(int type)
{
    // Only multiple choice has a group form: 1 becomes 7, and 3 stays 3.
    return type == POLL_QUESTION_MC ? POLL_QUESTION_GROUP_MC : type;
}

int clsQuestionTypes::groupQuestionTypeToNormalQuestionType(int type)
{
    return type == POLL_QUESTION_GROUP_MC ? POLL_QUESTION_MC : type;
}

bool clsQuestionTypes::isGroupQuestion(int type)
{
    return type == POLL_QUESTION_GROUP_MC;
}
