// The excluded-word map: reading the cloud's word lists, refusing malformed
// ones without losing the words held, and the category lookups.

#include "data/clsExcludedWordMap.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QMetaType>

#include <vector>

namespace {

// "darn" stands in both lists with different capitals, so a lookup has to fold the case and join
// the list bits: 1 from OFFENSIVE and 2 from COMMON give 3. "other" sits beside excludeMap and
// must not become a word.
const char *const kDarnAndThe = R"({"excludeMap":{"OFFENSIVE":["Darn"],"COMMON":["the","darn"]},"other":1})";

TEST(ExcludedWordMap, WordsCarryTheBitsOfTheirListsLowerCased)
{
    clsExcludedWordMap map;
    ASSERT_TRUE(map.parseFromJson(kDarnAndThe));
    struct Case
    {
        const char *word;
        int bits;
    };
    const std::vector<Case> cases{{"darn", 3}, {"DARN", 3}, {"the", 2}, {"The", 2}, {"a", 0}, {"", 0}};
    for (const Case &c : cases)
        EXPECT_EQ(map.getValue(QString::fromUtf8(c.word)), c.bits) << c.word;

    // The category is a mask against the word's bits, so "The", held as 2 by COMMON alone, fails
    // the offensive test and passes the common one.
    EXPECT_FALSE(map.isExcluded(clsExcludedWordMap::CATEGORY_OFFENSIVE, QStringLiteral("The")));
    EXPECT_TRUE(map.isExcluded(clsExcludedWordMap::CATEGORY_COMMON, QStringLiteral("The")));
    EXPECT_TRUE(map.isExcluded(clsExcludedWordMap::CATEGORY_OFFENSIVE, QStringLiteral("dArN")));
    // A zero mask selects no list, so even a word in both lists is not excluded.
    EXPECT_FALSE(map.isExcluded(0, QStringLiteral("darn")));
    EXPECT_FALSE(map.isExcluded(3, QStringLiteral("other")));
}

TEST(ExcludedWordMap, ARefillReplacesTheWordsAndCountsEachOnce)
{
    clsExcludedWordMap map;
    ASSERT_TRUE(map.parseFromJson(kDarnAndThe));
    LogCapture log;
    // The three spellings of "heck" fold into one word, 7 becomes the empty word and "x" is the
    // third, hence the count of 3.
    ASSERT_TRUE(map.parseFromJson(R"({"excludeMap":{"OFFENSIVE":["heck","HECK","heck"],"COMMON":[7,"x"]}})"));
    EXPECT_TRUE(log.has("parseFromJson exclusion map parse completed, count: 3"));
    EXPECT_EQ(map.getValue(QStringLiteral("darn")), 0);
    // Repeats must set the same bit again, not add to it; adding would give 3 here.
    EXPECT_EQ(map.getValue(QStringLiteral("heck")), 1);
    // A number is kept as the empty word.
    EXPECT_EQ(map.getValue(QString()), 2);

    // Two empty arrays are a valid document, so they succeed and empty the map, unlike a missing
    // list, which is refused.
    ASSERT_TRUE(map.parseFromJson(R"({"excludeMap":{"OFFENSIVE":[],"COMMON":[]}})"));
    EXPECT_EQ(map.getValue(QStringLiteral("heck")), 0);
    EXPECT_EQ(map.getValue(QString()), 0);
}

TEST(ExcludedWordMap, MalformedDocumentsKeepTheWordsHeld)
{
    struct Case
    {
        const char *name;
        QByteArray data;
        const char *logged;
    };
    const std::vector<Case> cases{
        {"empty", QByteArray(), "parseFromJson empty data"},
        {"not JSON", "{\"excludeMap\":", "parseFromJson bad json data: "},
        {"no excludeMap", R"({"OFFENSIVE":[],"COMMON":[]})", "parseFromJson excludeMap missing or not an object"},
        {"excludeMap an array", R"({"excludeMap":[]})", "parseFromJson excludeMap missing or not an object"},
        {"document an array", R"([{"excludeMap":{}}])", "parseFromJson excludeMap missing or not an object"},
        {"COMMON missing", R"({"excludeMap":{"OFFENSIVE":["x"]}})",
         "parseFromJson OFFENSIVE or COMMON non-arrays or not defined"},
        {"COMMON a string", R"({"excludeMap":{"OFFENSIVE":["x"],"COMMON":"the"}})",
         "parseFromJson OFFENSIVE or COMMON non-arrays or not defined"},
    };
    clsExcludedWordMap map;
    ASSERT_TRUE(map.parseFromJson(kDarnAndThe));
    // All cases share one filled map, so a refusal that altered it would show at once. "x" comes
    // from a well-formed OFFENSIVE list beside a bad COMMON, so both lists have to be checked
    // before a word is stored.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log(LogCapture::Typed);
        EXPECT_FALSE(map.parseFromJson(c.data));
        const QString expected = QStringLiteral("critical ") + QString::fromUtf8(c.logged);
        ASSERT_EQ(log.lines().size(), 1);
        EXPECT_TRUE(log.lines().first().startsWith(expected)) << log.lines().first().toStdString();
        EXPECT_EQ(map.getValue(QStringLiteral("darn")), 3);
        EXPECT_EQ(map.getValue(QStringLiteral("x")), 0);
    }
}

TEST(ExcludedWordMap, EmptyMapKnowsNoWordAndTravelsAsAConstPointer)
{
    clsExcludedWordMap map;
    EXPECT_EQ(map.getValue(QStringLiteral("the")), 0);
    // With every bit set in the mask, only a word without bits can give false.
    EXPECT_FALSE(map.isExcluded(~0, QStringLiteral("the")));
    EXPECT_EQ(QMetaType::fromName("const clsExcludedWordMap*"), QMetaType::fromType<const clsExcludedWordMap *>());
}

} // namespace
