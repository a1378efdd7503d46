// Orders of the answer, second-answer and confidence keys for the charts:
// every sort value with its sort key, case rules, numeric labels, grade ranks,
// arrival ties and keys holding a tab.

#include "data/clsPollingResults.h"
#include "data/clsQuestionGrade.h"
#include "support/LogCapture.h"
#include "util/AnswerBody.h"
#include "util/ConfidenceRatingSummaryBody.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

using G = clsQuestionGrade;
using QT = clsQuestionTypes;

// The key is what the sort functions return, while the label is what response sorts compare and
// what the grade lists name. Most cases use the same text for both; {"k10", "10", 1, 1} keeps them
// apart so a mix-up would show.
struct Bucket
{
    QString key;
    QString label;
    int count;
    qint64 arrival; // first-arrival time on the store's clock
};

// A store whose buckets first arrive at the times given: each bucket joins
// the tallies in a save of its own, in order of arrival.
class SortRig
{
public:
    // The clock lambda captures this, so a copied rig would still read the first rig's time; use
    // each rig where it was built.
    explicit SortRig(const std::vector<Bucket> &buckets)
    {
        store.setArrivalClock([this] { return now; });
        std::vector<Bucket> byArrival = buckets;
        // The stable sort keeps buckets with equal arrival times in the order the test listed
        // them.
        std::stable_sort(byArrival.begin(), byArrival.end(),
                         [](const Bucket &a, const Bucket &b) { return a.arrival < b.arrival; });
        // One body grows across the loop, so each save repeats the buckets already sent and adds
        // one new key. A key's first arrival is therefore the clock value of the save that
        // introduced it: for fruit, Banana is saved at 100, Banana and apple at 200, and all three
        // at 300.
        AnswerBody body;
        for (const Bucket &b : byArrival) {
            // The clock must move before saveAnswers, because the store reads it to time the new
            // key.
            now = b.arrival;
            body.questionAnswerBuckets.insert(b.key, QuestionAnswerBucket{b.label, b.count});
            // The total has to follow the buckets, since a body whose count is 0 gives no sorted
            // keys at all.
            body.count += b.count;
            store.saveAnswers(body, {}, {});
        }
    }
    // The grade belongs to the store, so this reference lasts only as long as the rig. Tests set
    // the correct answers and the question type through it before sorting.
    clsQuestionGrade &grade() { return store.m_grade; }

    clsPollingResults store{false};
    // Read by the store's clock lambda. It starts at 0 and afterwards keeps the latest bucket's
    // arrival time.
    qint64 now = 0;
};

// Groups of keys in order; the keys inside one group compare equal, so their
// order among themselves is not defined.
using Groups = std::vector<QStringList>;

::testing::AssertionResult matchesGroups(const QStringList &actual, const Groups &groups)
{
    // Walks the actual keys in slices as long as each group. With groups {"A", "a"} and {"b"},
    // both A, a, b and a, A, b match, but b, A, a does not, because its first two keys are b and
    // A.
    int pos = 0;
    for (const QStringList &group : groups) {
        // When too few keys are left, mid() returns a shorter list, which then differs from the
        // group and fails, so missing keys need no check of their own.
        QStringList got = actual.mid(pos, group.size());
        QStringList want = group;
        // Sorting both copies removes the order inside the group before they are compared;
        // duplicates still count.
        std::sort(got.begin(), got.end());
        std::sort(want.begin(), want.end());
        if (got != want)
            return ::testing::AssertionFailure() << "got " << actual.join(QLatin1Char('|')).toStdString();
        pos += group.size();
    }
    // The loop looks only at as many keys as the groups hold, so surplus keys at the end are
    // caught here.
    if (pos != actual.size())
        return ::testing::AssertionFailure() << "extra keys in " << actual.join(QLatin1Char('|')).toStdString();
    return ::testing::AssertionSuccess();
}

// Puts each key in a group of its own, which makes matchesGroups demand the exact order.
Groups singles(const QStringList &keys)
{
    Groups out;
    for (const QString &k : keys)
        out.push_back({k});
    return out;
}

// Separates the printed sort key from the bucket's key in the strings _rawSortList returns.
const QString TAB = QStringLiteral("\t");

// One row of the order table. The type and sort are plain ints that the loop casts back to their
// enums; correct and best hold labels, while expected holds keys.
struct SortCase
{
    const char *name;
    int type;
    int sort;
    bool caseAware;
    // The order in which buckets are listed matters only where arrival times are equal, since the
    // rig saves them by arrival.
    std::vector<Bucket> buckets;
    QStringList correct;
    QStringList best;
    Groups expected;
};

// Each row gets a fresh rig, so no grade state passes from one row to the next. Rows use singles()
// where the order is fully decided and explicit groups where keys tie. For example, 1.00000001 and
// 1.00000002 tie on a numeric question, so p and q share a group after r.
TEST(GradeSort, AnswerKeysComeBackInTheOrderOfEachSortValue)
{
    // Fruit with counts 3, 3, 5; Banana arrives first, apple second.
    const std::vector<Bucket> fruit{
        {"apple", "apple", 3, 200}, {"Banana", "Banana", 3, 100}, {"cherry", "cherry", 5, 300}};
    // Listed and arriving as b, A, a, which is not the expected order of any response sort below,
    // so leaving the input untouched would fail.
    const std::vector<Bucket> letters{{"b", "b", 1, 10}, {"A", "A", 1, 20}, {"a", "a", 1, 30}};
    // The labels order differently as numbers and as text: 0 for "many", then 9.5, 10, 100 as
    // numbers, but "10", "100", "9.5", "many" as text.
    const std::vector<Bucket> numbers{
        {"k10", "10", 1, 1}, {"k9", "9.5", 1, 2}, {"k100", "100", 1, 3}, {"kx", "many", 1, 4}};
    // By arrival the keys run C, E, B, A, D. Marking D best and A correct lifts the two latest
    // arrivals to the front, so the grade rank visibly outweighs the time.
    const std::vector<Bucket> fiveKeys{
        {"A", "A", 1, 400}, {"B", "B", 1, 300}, {"C", "C", 1, 100}, {"D", "D", 1, 500}, {"E", "E", 1, 200}};
    // The key holds the same character that separates sort key from key in the sort strings, so
    // cutting at the wrong tab would return only "y". As a tab orders below letters, the ascending
    // label order is x, then this key, then xa.
    const QString tabKey = QStringLiteral("x\ty");
    const std::vector<Bucket> tabbed{{tabKey, tabKey, 2, 50}, {"x", "x", 1, 60}, {"xa", "xa", 3, 40}};

    // clang-format off
    const std::vector<SortCase> cases{
        {"0: latest first arrival first", QT::POLL_QUESTION_SA, G::SORT_ARRIVAL_DESCENDING, false, fruit, {}, {},
         singles({"cherry", "apple", "Banana"})},
        {"0: equal arrival, keys in reverse lower-case order", QT::POLL_QUESTION_SA, G::SORT_ARRIVAL_DESCENDING, false,
         {{"b", "b", 1, 7}, {"C", "C", 1, 7}, {"a", "a", 1, 7}}, {}, {}, singles({"C", "b", "a"})},
        {"1: earliest first arrival first", QT::POLL_QUESTION_SA, G::SORT_ARRIVAL_ASCENDING, false, fruit, {}, {},
         singles({"Banana", "apple", "cherry"})},
        {"2: best, then correct, then the rest by arrival", QT::POLL_QUESTION_MC, G::SORT_GRADE_THEN_ARRIVAL, false,
         fiveKeys, {"A", "D"}, {"D"}, singles({"D", "A", "C", "E", "B"})},
        {"2: no correct labels, all by arrival", QT::POLL_QUESTION_MC, G::SORT_GRADE_THEN_ARRIVAL, false, fiveKeys, {},
         {}, singles({"C", "E", "B", "A", "D"})},
        {"2: a correct label no bucket carries plays no part", QT::POLL_QUESTION_MC, G::SORT_GRADE_THEN_ARRIVAL, false,
         fiveKeys, {"Z", "B"}, {}, singles({"B", "C", "E", "A", "D"})},
        {"3: case-blind, A and a tie before b", QT::POLL_QUESTION_SA, G::SORT_RESPONSE_ASCENDING, false, letters, {}, {},
         {{"A", "a"}, {"b"}}},
        {"3: case-aware, upper before lower", QT::POLL_QUESTION_SA, G::SORT_RESPONSE_ASCENDING, true, letters, {}, {},
         singles({"A", "a", "b"})},
        {"4: case-aware, exact reverse", QT::POLL_QUESTION_SA, G::SORT_RESPONSE_DESCENDING, true, letters, {}, {},
         singles({"b", "a", "A"})},
        {"4: case-blind descending", QT::POLL_QUESTION_SA, G::SORT_RESPONSE_DESCENDING, false, letters, {}, {},
         {{"b"}, {"A", "a"}}},
        {"3: numeric values, text as 0", QT::POLL_QUESTION_NUMERIC, G::SORT_RESPONSE_ASCENDING, false, numbers, {}, {},
         singles({"kx", "k9", "k10", "k100"})},
        {"4: numeric values descending", QT::POLL_QUESTION_NUMERIC, G::SORT_RESPONSE_DESCENDING, false, numbers, {}, {},
         singles({"k100", "k10", "k9", "kx"})},
        {"3: the same labels as text on a short-answer question", QT::POLL_QUESTION_SA, G::SORT_RESPONSE_ASCENDING,
         false, numbers, {}, {}, singles({"k10", "k100", "k9", "kx"})},
        {"3: a label reading as nan sorts as 0, infinities at the ends", QT::POLL_QUESTION_NUMERIC,
         G::SORT_RESPONSE_ASCENDING, false,
         {{"k2", "2", 1, 1}, {"kn", "nan", 1, 2}, {"km", "-1", 1, 3}, {"k0", "0", 1, 4}, {"ki", "inf", 1, 5},
          {"kj", "-inf", 1, 6}, {"kx", "x", 1, 7}, {"kN", "NaN", 1, 8}, {"k1", "1", 1, 9}},
         {}, {}, {{"kj"}, {"km"}, {"kn", "k0", "kx", "kN"}, {"k1"}, {"k2"}, {"ki"}}},
        {"4: a label reading as nan sorts as 0, descending", QT::POLL_QUESTION_NUMERIC, G::SORT_RESPONSE_DESCENDING,
         false, {{"k2", "2", 1, 1}, {"kn", "nan", 1, 2}, {"km", "-1", 1, 3}, {"kN", "NaN", 1, 4}},
         {}, {}, {{"k2"}, {"kn", "kN"}, {"km"}}},
        {"3: numbers equal to eight significant digits tie", QT::POLL_QUESTION_NUMERIC, G::SORT_RESPONSE_ASCENDING,
         false, {{"p", "1.00000001", 1, 1}, {"q", "1.00000002", 1, 2}, {"r", "0.5", 1, 3}}, {}, {}, {{"r"}, {"p", "q"}}},
        {"5: largest count first, ties reverse lower-case", QT::POLL_QUESTION_SA, G::SORT_COUNT_DESCENDING, false,
         fruit, {}, {}, singles({"cherry", "Banana", "apple"})},
        {"6: smallest count first, ties by earliest arrival", QT::POLL_QUESTION_SA, G::SORT_COUNT_ASCENDING, false,
         fruit, {}, {}, singles({"Banana", "apple", "cherry"})},
        {"3: a label that prefixes another comes first; tab keys whole", QT::POLL_QUESTION_SA,
         G::SORT_RESPONSE_ASCENDING, true, tabbed, {}, {}, singles({"x", tabKey, "xa"})},
        {"4: tab keys whole, descending", QT::POLL_QUESTION_SA, G::SORT_RESPONSE_DESCENDING, false, tabbed, {}, {},
         singles({"xa", tabKey, "x"})},
        {"5: tab keys whole by count", QT::POLL_QUESTION_SA, G::SORT_COUNT_DESCENDING, false, tabbed, {}, {},
         singles({"xa", tabKey, "x"})},
        {"1: tab keys whole by arrival", QT::POLL_QUESTION_SA, G::SORT_ARRIVAL_ASCENDING, false, tabbed, {}, {},
         singles({"xa", tabKey, "x"})},
    };
    // clang-format on

    for (const SortCase &c : cases) {
        // All rows share one assertion, so the trace is what tells which row failed.
        SCOPED_TRACE(c.name);
        SortRig rig(c.buckets);
        // These are set after the rig's saves and before the sort, because the ranks are worked
        // out while sorting.
        rig.grade().m_correctAnswerData = c.correct;
        rig.grade().m_bestCorrectAnswerResponse = c.best;
        const QStringList keys = rig.grade().getSortedAnswerKeys(static_cast<G::SORT_t>(c.sort), c.caseAware,
                                                                 static_cast<QT::POLL_QUESTION_TYPE>(c.type));
        EXPECT_TRUE(matchesGroups(keys, c.expected));
    }
}

// Students' numeric answers reading as nan must not break the sort's
// ordering (many keys, so the sort partitions rather than inserts).
TEST(GradeSort, ManyNanLabelsSortAsZeroAmongNumbers)
{
    // A nan compares false with every number and so looks equal to all of them, which is not a
    // consistent ordering for a sort. Every third key, 20 of the 60, has such a label; the others
    // run from 29 down to -29.
    std::vector<Bucket> buckets;
    QStringList numbers;
    for (int i = 0; i < 60; ++i) {
        // Two digits keep the key width constant, and the number in the key lets the check below
        // recover the label.
        const QString key = QString::asprintf("k%02d", i);
        const bool nan = i % 3 == 0;
        buckets.push_back({key, nan ? QStringLiteral("nan") : QString::number(30 - i), 1, i});
    }
    SortRig rig(buckets);
    for (int sort : {G::SORT_RESPONSE_ASCENDING, G::SORT_RESPONSE_DESCENDING}) {
        SCOPED_TRACE(sort);
        const QStringList keys =
            rig.grade().getSortedAnswerKeys(static_cast<G::SORT_t>(sort), false, QT::POLL_QUESTION_NUMERIC);
        ASSERT_EQ(keys.size(), 60);
        // A start value beyond the range of the labels lets the first comparison pass in either
        // direction.
        double previous = sort == G::SORT_RESPONSE_ASCENDING ? -1e9 : 1e9;
        for (const QString &key : keys) {
            // Rebuilds the value the sort should have used: k07 gives 7, which is not a multiple
            // of 3, so its value is 30 - 7 = 23, while k09 gives 0. Equal neighbours are allowed
            // because the nan keys all tie.
            const int i = key.mid(1).toInt();
            const double value = i % 3 == 0 ? 0.0 : 30.0 - i;
            if (sort == G::SORT_RESPONSE_ASCENDING)
                EXPECT_LE(previous, value) << key.toStdString();
            else
                EXPECT_GE(previous, value) << key.toStdString();
            previous = value;
        }
    }
}

// Pins the text format that the orders rest on, using one bucket with count 3, arrival 200 and a
// correct label. The correct label gives rank 4. The descending count key prints 0 where the
// ascending one prints the arrival time, which is why equal counts fall back to the key in one and
// to the earliest arrival in the other.
TEST(GradeSort, SortStringsCarryThePrintedSortKeyATabAndTheKey)
{
    SortRig rig({{"k", "9.5", 3, 200}});
    rig.grade().m_correctAnswerData = {QStringLiteral("9.5")};
    G &g = rig.grade();
    // _rawSortList takes no question type and reads this field, so it must be set before the call.
    g.m_questionType = QT::POLL_QUESTION_NUMERIC;
    struct Row
    {
        int sort;
        QString text;
    };
    const std::vector<Row> rows{
        {G::SORT_ARRIVAL_DESCENDING, "000000200\tk"},          {G::SORT_ARRIVAL_ASCENDING, "000000200\tk"},
        {G::SORT_GRADE_THEN_ARRIVAL, "4 000000200\tk"},        {G::SORT_RESPONSE_ASCENDING, "            9.5\tk"},
        {G::SORT_RESPONSE_DESCENDING, "            9.5\tk"},   {G::SORT_COUNT_DESCENDING, "00000003            0\tk"},
        {G::SORT_COUNT_ASCENDING, "00000003          200\tk"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(g._rawSortList(static_cast<G::SORT_t>(r.sort), false, false), QStringList{r.text}) << r.sort;

    // The same label is padded to a fixed width on a numeric question but printed as it stands on
    // a short-answer one.
    g.m_questionType = QT::POLL_QUESTION_SA;
    EXPECT_EQ(g._rawSortList(G::SORT_RESPONSE_ASCENDING, false, false), QStringList{"9.5\tk"});
}

// The printed keys read as printf prints them whatever the numbers: wider
// than their field, negative (a malformed count, a clock before the poll) or
// zero, so the orders they give stay as they were.
TEST(GradeSort, PrintedSortKeysMatchPrintfAtEveryWidthAndSign)
{
    // The expected text is built with printf formats at run time. Padding counts the sign, so
    // arrival -42 prints as -00000042 and count -3 as -0000003, while a value wider than its
    // field, such as 123456789 in eight places, prints in full.
    struct Row
    {
        int count;
        qint64 arrival;
    };
    const std::vector<Row> rows{{5, 0},
                                {3, 7},
                                {12345678, 999999999},
                                {123456789, 1000000000},
                                {-3, -42},
                                {-1234567, -99999999},
                                {2147483647, 123456789012},
                                {-2147483647, 1},
                                {1, -123456789012}};
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.count << " " << r.arrival);
        SortRig rig({{"k", "x", r.count, r.arrival}});
        G &g = rig.grade();
        // The casts match the %lld and %ld formats; a variadic argument of another type would be
        // undefined behaviour.
        const auto arrival = static_cast<long long>(r.arrival);
        const auto count = static_cast<long>(r.count);
        // The rig sets no correct answers, so the grade row expects rank 9, the rank used when
        // nothing is graded.
        const std::vector<std::pair<int, QString>> expected{
            {G::SORT_ARRIVAL_ASCENDING, QString::asprintf("%09lld", arrival)},
            {G::SORT_ARRIVAL_DESCENDING, QString::asprintf("%09lld", arrival)},
            {G::SORT_GRADE_THEN_ARRIVAL, QString::asprintf("%d %09lld", 9, arrival)},
            {G::SORT_COUNT_DESCENDING, QString::asprintf("%08ld", count) + QString::asprintf(" %12lld", 0LL)},
            {G::SORT_COUNT_ASCENDING, QString::asprintf("%08ld", count) + QString::asprintf(" %12lld", arrival)},
        };
        // Each raw list has a single entry, so comparing whole lists also proves that no extra
        // string is produced.
        for (const auto &[sort, key] : expected)
            EXPECT_EQ(g._rawSortList(static_cast<G::SORT_t>(sort), false, false), QStringList{key + TAB + "k"}) << sort;
    }
}

// A store that knows no time for a key yields 3600000, one hour in milliseconds, and having no
// store yields 0. Either way all keys tie on time and the key decides, giving A, b, c.
TEST(GradeSort, KeysThatNeverArrivedSortByKeyUnderTheOneHourTime)
{
    // Tallies the store never saved: no first-arrival time for any key.
    clsPollingResults store(false);
    AnswerBody body;
    body.count = 3;
    for (const char *k : {"b", "A", "c"})
        body.questionAnswerBuckets.insert(k, QuestionAnswerBucket{k, 1});
    // The grade gets pointers to the body and the store, so both are declared before it and
    // outlive it.
    clsQuestionGrade grade(&body, nullptr, &store, nullptr);
    EXPECT_EQ(grade.getSortedAnswerKeys(G::SORT_ARRIVAL_ASCENDING, false, QT::POLL_QUESTION_SA),
              QStringList({"A", "b", "c"}));
    EXPECT_TRUE(grade._rawSortList(G::SORT_ARRIVAL_ASCENDING, false, false).first().startsWith("003600000\t"));

    // Without a store every time reads 0.
    clsQuestionGrade storeless(&body, nullptr, nullptr, nullptr);
    EXPECT_EQ(storeless._rawSortList(G::SORT_ARRIVAL_ASCENDING, false, false).first(), QStringLiteral("000000000\tA"));
}

// The total in the body, not the buckets, decides whether there is anything to sort. Null tallies
// count as empty too, and none of this may log a warning.
TEST(GradeSort, EmptyTalliesGiveEmptyListsSilently)
{
    LogCapture log(LogCapture::Warnings);
    AnswerBody body;
    // The bucket exists while body.count is still 0, so the empty result comes from the total.
    body.questionAnswerBuckets.insert("a", QuestionAnswerBucket{"a", 0});
    clsQuestionGrade grade(&body, nullptr, nullptr, nullptr);
    EXPECT_TRUE(grade.getSortedAnswerKeys(G::SORT_COUNT_DESCENDING, false, QT::POLL_QUESTION_SA).isEmpty());

    // The grade sees this change without being rebuilt. The bucket's own count remains 0, yet its
    // key is now returned.
    body.count = 1;
    EXPECT_EQ(grade.getSortedAnswerKeys(G::SORT_COUNT_DESCENDING, false, QT::POLL_QUESTION_SA), QStringList{"a"});
    // Second answer keys come from answerBuckets only.
    EXPECT_TRUE(grade.getSortedAnswerKeysSecond(G::SORT_COUNT_DESCENDING, QT::POLL_QUESTION_MA).isEmpty());

    clsQuestionGrade noTallies(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(noTallies.getSortedAnswerKeys(G::SORT_COUNT_DESCENDING, false, QT::POLL_QUESTION_SA).isEmpty());
    EXPECT_TRUE(noTallies.getSortedConfidenceRatingKeys(G::SORT_COUNT_DESCENDING, QT::POLL_QUESTION_SA).isEmpty());
    EXPECT_TRUE(log.lines().isEmpty());
}

// Here b and B are separate keys with separate counts, but a response sort treats them as equal. A
// case-aware order would put B before a, which the groups reject. The key ab sits only in
// questionAnswerBuckets and must not appear.
TEST(GradeSort, SecondAnswerKeysUseTheirOwnBucketsAndNeverCompareCaseAware)
{
    AnswerBody body;
    body.count = 4;
    body.questionAnswerBuckets.insert("ab", QuestionAnswerBucket{"ab", 1});
    body.answerBuckets.insert("b", QuestionAnswerBucket{"b", 1});
    body.answerBuckets.insert("B", QuestionAnswerBucket{"B", 5});
    body.answerBuckets.insert("a", QuestionAnswerBucket{"a", 2});
    clsQuestionGrade grade(&body, nullptr, nullptr, nullptr);

    EXPECT_EQ(grade.getSortedAnswerKeysSecond(G::SORT_COUNT_DESCENDING, QT::POLL_QUESTION_MA),
              QStringList({"B", "a", "b"}));
    EXPECT_TRUE(matchesGroups(grade.getSortedAnswerKeysSecond(G::SORT_RESPONSE_ASCENDING, QT::POLL_QUESTION_MA),
                              {{"a"}, {"B", "b"}}));
}

// A confidence rating is both key and label, with the count as the map's value. Ratings have no
// arrival time, so the grade sort prints rank 9 and time 0 for them.
TEST(GradeSort, ConfidenceKeysSortByCountOrLabelWithoutArrivalTimes)
{
    ConfidenceRatingSummaryBody summary;
    summary.totalCount = 10;
    summary.confidenceRatings.insert("Confident", 4);
    summary.confidenceRatings.insert("Not confident", 1);
    summary.confidenceRatings.insert("Very confident", 5);
    // A rating nobody chose stays in the result, last by descending count and first by ascending,
    // as long as totalCount is above 0.
    summary.confidenceRatings.insert("Somewhat confident", 0);
    clsQuestionGrade grade(nullptr, &summary, nullptr, nullptr);

    EXPECT_EQ(grade.getSortedConfidenceRatingKeys(G::SORT_COUNT_DESCENDING, QT::POLL_QUESTION_MC),
              QStringList({"Very confident", "Confident", "Not confident", "Somewhat confident"}));
    EXPECT_EQ(grade.getSortedConfidenceRatingKeys(G::SORT_COUNT_ASCENDING, QT::POLL_QUESTION_MC),
              QStringList({"Somewhat confident", "Not confident", "Confident", "Very confident"}));
    EXPECT_EQ(grade.getSortedConfidenceRatingKeys(G::SORT_RESPONSE_ASCENDING, QT::POLL_QUESTION_MC),
              QStringList({"Confident", "Not confident", "Somewhat confident", "Very confident"}));
    EXPECT_EQ(grade._rawConfidenceRatingSortList(G::SORT_GRADE_THEN_ARRIVAL).first(),
              QStringLiteral("9 000000000\tConfident"));
    // On a numeric question the labels read as 0 and tie.
    EXPECT_EQ(grade.getSortedConfidenceRatingKeys(G::SORT_RESPONSE_DESCENDING, QT::POLL_QUESTION_NUMERIC).size(), 4);

    // The ratings keep their counts, so the empty list follows from the total alone.
    summary.totalCount = 0;
    EXPECT_TRUE(grade.getSortedConfidenceRatingKeys(G::SORT_COUNT_DESCENDING, QT::POLL_QUESTION_MC).isEmpty());
}

// A value outside the enum still returns every key, in plain case-sensitive key order, where C
// comes before a.
TEST(GradeSort, AnUnknownSortValueKeepsKeyOrderAndSaysSo)
{
    SortRig rig({{"b", "b", 1, 2}, {"a", "a", 2, 1}, {"C", "C", 3, 3}});
    LogCapture log(LogCapture::Typed);
    EXPECT_EQ(rig.grade().getSortedAnswerKeys(static_cast<G::SORT_t>(9), false, QT::POLL_QUESTION_SA),
              QStringList({"C", "a", "b"}));
    const QStringList lines = log.lines();
    // Three lines for three buckets show the complaint made while building each sort string; the
    // single line after it belongs to the list as a whole.
    EXPECT_EQ(lines.count(QStringLiteral("critical _rawSortList unknown sort type 9")), 3);
    EXPECT_EQ(lines.count(QStringLiteral("critical _rawSortList unhandled sort type 9")), 1);
}

// A lecture's tally is a list of ten thousand keys: the log tells its size
// and a few of them, each escaped, never the whole list.
TEST(GradeSort, TheKeysOfALecturesTallyAreLoggedAsACountAndAFew)
{
    clsPollingResults store{false};
    AnswerBody body;
    for (int i = 0; i < 10000; ++i) {
        // The keys are zero-padded to five digits, as in k00042. Each label carries a line break
        // followed by text that would look like a log line of its own if written raw.
        body.questionAnswerBuckets.insert(QStringLiteral("k%1").arg(i, 5, 10, QLatin1Char('0')),
                                          QuestionAnswerBucket{QStringLiteral("%1\nDebug: forged").arg(i), 1});
    }
    body.count = 10000;
    store.saveAnswers(body, {}, {});
    // Capturing starts after the save, so only the lines logged by the sort are examined.
    LogCapture log;
    EXPECT_EQ(store.m_grade.getSortedAnswerKeys(G::SORT_RESPONSE_ASCENDING, false, QT::POLL_QUESTION_NUMERIC).size(),
              10000);
    const QStringList lines = log.lines();
    // The pattern wants the item count, some keys and a closing ellipsis, and the key list is
    // logged exactly twice during one sort.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("valueKeyList= 10000 items: .+, \\.\\.\\.$"))).size(), 2)
        << lines.join(QLatin1Char('\n')).left(2000).toStdString();
    // Checks every captured line, not just the two lists, so no other message may carry the whole
    // tally or a raw line break.
    for (const QString &line : lines) {
        EXPECT_LT(line.size(), 1000) << line.left(200).toStdString();
        EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    }
}

// The labels are mapped to their keys to find the graded ones.
TEST(GradeSort, ARequestForAnotherTypeAlignsTheGradeAndRebuildsTheLabelMap)
{
    // k1 and k3 share the label Paris, and the label map can hold one key for it, the later k3. So
    // k3 alone takes the correct rank, and k1 and k2 follow by their arrivals 1 and 2.
    SortRig rig({{"k1", "Paris", 1, 1}, {"k2", "Lyon", 1, 2}, {"k3", "Paris", 1, 3}});
    G &g = rig.grade();
    // Differs from the type requested below, so the call has to change the field itself.
    g.m_questionType = QT::POLL_QUESTION_MC;
    g.m_correctAnswerData = {QStringLiteral("Paris")};
    // The exact comparison of the map at the end fails if this entry survives, which shows that
    // the map is rebuilt rather than added to.
    g.m_labelMap.insert("stale", "x");
    const QStringList keys = g.getSortedAnswerKeys(G::SORT_GRADE_THEN_ARRIVAL, false, QT::POLL_QUESTION_SA);
    EXPECT_EQ(g.m_questionType, QT::POLL_QUESTION_SA);
    // Only the later of the two keys a graded label shares ranks as correct.
    EXPECT_EQ(keys, QStringList({"k3", "k1", "k2"}));
    // The later key wins for a label two buckets share.
    const QMap<QString, QString> expected{{"Paris", "k3"}, {"Lyon", "k2"}};
    EXPECT_EQ(g.m_labelMap, expected);
}

// The lookup of "paris" misses the bucket labelled "Paris". The miss is logged and the sort
// carries on; the bucket gets rank 8, not 9, because a correct answer is set even though it
// matches nothing.
TEST(GradeSort, ACorrectLabelWithoutBucketIsReported)
{
    SortRig rig({{"k1", "Paris", 1, 1}});
    rig.grade().m_correctAnswerData = {QStringLiteral("paris")};
    LogCapture log(LogCapture::Warnings);
    rig.grade()._rawSortList(G::SORT_GRADE_THEN_ARRIVAL, false, false);
    EXPECT_TRUE(log.has("_rawSortList no paris in label-key map"));
    // The label map is case-sensitive, so the bucket keeps rank 8.
    EXPECT_EQ(rig.grade()._rawSortList(G::SORT_GRADE_THEN_ARRIVAL, false, false).first(),
              QStringLiteral("8 000000001\tk1"));
}

} // namespace
