/*
 * Checks the mapping between question type numbers, their text keys and their display texts, and
 * the conversion between group and individual multiple choice. One table of eight types drives the
 * two-way lookups, and the other tests probe what lies outside it: near-miss keys, numbers out of
 * range and repeated setup. The lookups are static and rest on a shared map, which must already be
 * filled when the tests start.
 */
#include <gtest/gtest.h>

#include <QMetaType>
#include <QVariant>

#include "api/clsQuestionTypes.h"

namespace {

using QT = clsQuestionTypes;

struct TypeRow
{
    int type;
    const char *key;
    // Holds an address so that the string is read while the test runs. Copying it into this table
    // could happen before the constant is constructed, because the order of static setup across
    // source files is not fixed.
    const QString *keyConst;
    const char *text;
    const QString *textConst;
};

// Keys are unique but display texts are not: types 1 and 7 both show "Multiple Choice", so a text
// cannot be turned back into a number.
const TypeRow kTypes[] = {
    {1, "multi", &QT::QUESTION_TYPE_KEY_MC, "Multiple Choice", &QT::QUESTION_TYPE_TEXT_MC},
    {2, "numeric", &QT::QUESTION_TYPE_KEY_NUMERIC, "Numeric", &QT::QUESTION_TYPE_TEXT_NUMERIC},
    {3, "short", &QT::QUESTION_TYPE_KEY_SA, "Short Answer", &QT::QUESTION_TYPE_TEXT_SA},
    {4, "long", &QT::QUESTION_TYPE_KEY_LA, "Long Answer", &QT::QUESTION_TYPE_TEXT_LA},
    {5, "target", &QT::QUESTION_TYPE_KEY_TARGET, "Target", &QT::QUESTION_TYPE_TEXT_TARGET},
    {6, "multianswer", &QT::QUESTION_TYPE_KEY_MA, "Multiple Answer", &QT::QUESTION_TYPE_TEXT_MA},
    {7, "groups multiple choice", &QT::QUESTION_TYPE_KEY_GROUP_MC, "Multiple Choice", &QT::QUESTION_TYPE_TEXT_GROUP_MC},
    {8, "stem", &QT::QUESTION_TYPE_KEY_STEM, "Formula/Symbol", &QT::QUESTION_TYPE_TEXT_STEM},
};

TEST(QuestionTypes, KeysTextsAndNumbersAgreeBothWays)
{
    for (const TypeRow &row : kTypes) {
        SCOPED_TRACE(row.type);
        EXPECT_EQ(*row.keyConst, QString::fromUtf8(row.key));
        EXPECT_EQ(*row.textConst, QString::fromUtf8(row.text));
        EXPECT_EQ(QT::keyToPollQuestionType(QString::fromUtf8(row.key)), row.type);
        EXPECT_EQ(QT::pollQuestionTypeToKey(row.type), QString::fromUtf8(row.key));
    }
    EXPECT_EQ(QT::QUESTION_HEADER_KEY_GROUP, QStringLiteral("group questions"));
    EXPECT_EQ(QT::QUESTION_HEADER_TEXT_GROUP, QStringLiteral("Group Questions"));
    EXPECT_EQ(QT::QUESTION_HEADER_KEY_INDIVIDUAL, QStringLiteral("individual questions"));
    EXPECT_EQ(QT::QUESTION_HEADER_TEXT_INDIVIDUAL, QStringLiteral("Individual Questions"));
}

// Lookup does no trimming, case folding or merging of spaces. "group multiple choice" misses the
// real key by one letter and must give unknown as well.
TEST(QuestionTypes, KeysMatchExactlyOrGiveUnknown)
{
    const char *const unknownKeys[] = {
        "", "Multi", "MULTI", " multi", "multi ", "group multiple choice", "groups  multiple choice", "essay"};
    for (const char *key : unknownKeys) {
        SCOPED_TRACE(key);
        EXPECT_EQ(QT::keyToPollQuestionType(QString::fromUtf8(key)), int(QT::POLL_QUESTION_UNKNOWN));
    }
    EXPECT_EQ(QT::keyToPollQuestionType(QString()), 0);
}

TEST(QuestionTypes, NumbersOutsideTheTableHaveNoKey)
{
    // Covers both edges of the range 1 to 8 and values further out; the answer is an empty key.
    for (int type : {0, -1, 9, 100}) {
        SCOPED_TRACE(type);
        EXPECT_TRUE(QT::pollQuestionTypeToKey(type).isEmpty());
    }
}

TEST(QuestionTypes, GroupAndIndividualFormsConvertOnlyMultipleChoice)
{
    // Runs one step past each end of the range, so numbers that are no type at all must also pass
    // through unchanged: 1 becomes 7, 7 becomes 1, and 9 stays 9.
    for (int type = -1; type <= 9; ++type) {
        SCOPED_TRACE(type);
        EXPECT_EQ(QT::normalQuestionTypeToGroupQuestionType(type), type == 1 ? 7 : type);
        EXPECT_EQ(QT::groupQuestionTypeToNormalQuestionType(type), type == 7 ? 1 : type);
        EXPECT_EQ(QT::isGroupQuestion(type), type == 7);
    }
    // Converting twice gives the same as converting once: 7 becomes 1, and 1 stays 1.
    EXPECT_EQ(QT::groupQuestionTypeToNormalQuestionType(QT::groupQuestionTypeToNormalQuestionType(7)), 1);
}

TEST(QuestionTypes, InitIsRepeatable)
{
    // The map is compared with a copy taken beforehand, so a repeated call may neither add entries
    // nor alter existing ones.
    const QMap<QString, int> before = QT::g_keyToEnum;
    ASSERT_EQ(before.size(), 8);
    EXPECT_EQ(QT::_init(), 0);
    EXPECT_EQ(QT::_init(), 0);
    EXPECT_EQ(QT::g_keyToEnum, before);
}

TEST(QuestionTypes, ResponseKindTravelsAsMetaType)
{
    // Pins the numeric values, so reordering the enumerators fails here.
    EXPECT_EQ(int(QT::POLL_RESPONSE_UNGRADED), 0);
    EXPECT_EQ(int(QT::POLL_RESPONSE_ANONYMOUS), 1);
    EXPECT_EQ(int(QT::POLL_RESPONSE_INCORRECT), 2);
    EXPECT_EQ(int(QT::POLL_RESPONSE_CORRECT), 3);
    const QVariant v = QVariant::fromValue(QT::POLL_RESPONSE_CORRECT);
    EXPECT_EQ(v.value<QT::POLL_RESPONSE_t>(), QT::POLL_RESPONSE_CORRECT);
    EXPECT_TRUE(QMetaType::fromName("clsQuestionTypes::POLL_RESPONSE_t").isValid());
}

} // namespace
