// The grading request bodies and the grade summary: the best-answer rules of
// the create, update and batch bodies, the answer field, target regions and
// the count the builders remember.

#include "api/clsVellCourseSettings.h"
#include "data/clsQuestionGrade.h"
#include "data/clsVellTargetGradingArea.h"
#include "support/LogCapture.h"
#include "util/AnswerBody.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <memory>
#include <vector>

namespace {

using G = clsQuestionGrade;
using QT = clsQuestionTypes;

// The grade fields a case starts from, filled by position in the tables. Swapping two neighbours
// of the same type, such as current and prev, would still compile and silently change what each
// row means.
struct State
{
    int type;
    QStringList correct;
    bool other;
    QStringList otherResponse;
    QStringList best;
    bool bestOther;
    int current;
    int prev;
};

// Writes the fields directly, so the counts are whatever the case says and need not agree with the
// length of the correct list. That lets a row pair any current count with any previous one.
void apply(G &g, const State &s)
{
    g.m_questionType = s.type;
    g.m_correctAnswerData = s.correct;
    g.m_correctAnswerOther = s.other;
    g.m_correctAnswerOtherResponse = s.otherResponse;
    g.m_bestCorrectAnswerResponse = s.best;
    g.m_bestCorrectAnswerOther = s.bestOther;
    g.m_currentCorrectCount = s.current;
    g.m_prevCorrectCount = s.prev;
}

// Goes through the compact text and back, so the tests compare what the serialised body holds. A
// document that is not an object comes back as an empty object.
QJsonObject parse(const QJsonDocument &doc)
{
    return QJsonDocument::fromJson(doc.toJson(QJsonDocument::Compact)).object();
}

// One call of a create or update builder: state is the grade beforehand, answer, correct and
// isOther are the arguments, and the last field is the expected "best" value.
struct BestCase
{
    const char *name;
    State state;
    QString answer;
    bool correct;
    bool isOther;
    bool best;
};

// The letter in a case name is the rule that decides. The best list comes first: with "Paris" as
// best, "Paris" gives true and "paris" false, because the match is exact. Only without a best list
// do the other-answer flag, the correct labels and the counts matter. With one correct answer now
// and one before, "5" is best only if it is itself the correct label; if the previous count was 0
// it is best even beside the label "3".
TEST(GradeBodies, TheCreateBodyDecidesBestInRuleOrder)
{
    // The three types take different paths: short answer uses the best list, numeric falls through
    // to the flag and count rules, and multiple choice gives false in each rule it is tried on,
    // even when its best list holds the answer.
    const int NUM = QT::POLL_QUESTION_NUMERIC;
    const int MC = QT::POLL_QUESTION_MC;
    const int SA = QT::POLL_QUESTION_SA;
    // clang-format off
    const std::vector<BestCase> cases{
        {"a: the best response list holds the answer", {SA, {"Paris", "Lyon"}, false, {}, {"Paris"}, false, 2, 2},
         "Paris", true, false, true},
        {"a: the list compares exactly", {SA, {"Paris", "Lyon"}, false, {}, {"Paris"}, false, 2, 2}, "paris", true,
         false, false},
        {"a: a best other answer fills the list", {SA, {}, true, {"Lyon"}, {}, true, 1, 1}, "Lyon", false, false, true},
        {"a: choice questions have no best list", {MC, {"A", "B"}, false, {}, {"A"}, false, 2, 2}, "A", true, false,
         false},
        {"b: not the other answer", {NUM, {}, false, {}, {}, false, 0, 0}, "5", true, false, false},
        {"c: other answer, no correct labels", {NUM, {}, true, {"5"}, {}, false, 1, 0}, "5", true, true, true},
        {"c: the type rule follows the correct flag", {NUM, {}, false, {}, {}, false, 0, 0}, "5", false, true, false},
        {"c: multiple choice never", {MC, {}, true, {"x"}, {}, false, 1, 0}, "x", true, true, false},
        {"d: one correct, it was already one", {NUM, {"3"}, true, {"5"}, {}, false, 1, 1}, "5", true, true, false},
        {"d: one correct, it was not one before", {NUM, {"3"}, true, {"5"}, {}, false, 1, 0}, "5", true, true, true},
        {"d: one correct, that one is the answer", {NUM, {"5"}, true, {"5"}, {}, false, 1, 1}, "5", true, true, true},
        {"d: multiple choice never", {MC, {"a"}, true, {"x"}, {}, false, 1, 0}, "x", true, true, false},
        {"e: more than one correct", {NUM, {"3"}, true, {"5"}, {}, false, 2, 0}, "5", true, true, false},
    };
    // clang-format on
    for (const BestCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument supplies the answer tallies and the fourth the target areas. The body
        // of a question that is not a target needs neither, so null will do.
        G grade(nullptr, nullptr, nullptr, nullptr);
        apply(grade, c.state);
        const QJsonObject body =
            parse(grade.getGradingOnCreateResult("act", "q", c.answer, c.correct, c.isOther, false));
        EXPECT_EQ(body.value("best").toBool(), c.best);
        EXPECT_EQ(body.value("correct").toBool(), c.correct);
        EXPECT_EQ(body.value("instructorAnswer").toBool(), c.isOther);
        EXPECT_EQ(body.value("answer").toString(), c.answer);
        EXPECT_EQ(body.value("activityId").toString(), QStringLiteral("act"));
        EXPECT_EQ(body.value("questionId").toString(), QStringLiteral("q"));
        // toBool() also gives false for a missing key, so this size check is what proves that a
        // false "best" is really sent: the six keys read above and no others.
        EXPECT_EQ(body.size(), 6);
        // Each rendering remembers the count it rendered with.
        EXPECT_EQ(grade.m_prevCorrectCount, c.state.current);
    }
}

// The update body has no count rule in these cases. A filled best list outranks the correct flag,
// so "b" is best although its flag is false and "a" is not although its flag is true. With an
// empty list the correct flag decides, but only for a type that can have a best answer, which
// multiple choice cannot.
TEST(GradeBodies, TheUpdateBodyDecidesBestFromTheListThenTheType)
{
    // clang-format off
    const std::vector<BestCase> cases{
        {"the list holds the answer", {QT::POLL_QUESTION_SA, {"a", "b"}, false, {}, {"b"}, false, 2, 2}, "b", false,
         false, true},
        {"the list holds another answer", {QT::POLL_QUESTION_SA, {"a", "b"}, false, {}, {"b"}, false, 2, 2}, "a", true,
         false, false},
        {"empty list, best-capable type", {QT::POLL_QUESTION_STEM, {"a"}, false, {}, {}, false, 1, 1}, "a", true, false,
         true},
        {"empty list, correct flag clear", {QT::POLL_QUESTION_STEM, {}, false, {}, {}, false, 0, 0}, "a", false, false,
         false},
        {"multiple choice with a best answer set", {QT::POLL_QUESTION_MC, {"A", "B"}, false, {}, {"A"}, false, 2, 2},
         "A", true, false, false},
    };
    // clang-format on
    for (const BestCase &c : cases) {
        SCOPED_TRACE(c.name);
        G grade(nullptr, nullptr, nullptr, nullptr);
        apply(grade, c.state);
        const QJsonObject body =
            parse(grade.getGradingOnUpdateResult("act", "q", "r1", c.answer, c.correct, c.isOther, false));
        EXPECT_EQ(body.value("best").toBool(), c.best);
        // Comparing the whole object catches extra keys as well as wrong values. instructorAnswer
        // is a plain false because each row above passes isOther as false.
        const QJsonObject expected{{"correct", c.correct}, {"instructorAnswer", false}, {"best", c.best}};
        EXPECT_EQ(body, expected); // no ids and no answer in the body
    }

    G grade(nullptr, nullptr, nullptr, nullptr);
    // The instructor's own answer is the exception: its text is sent along with the update. The
    // previous count starts at 0 and ends at 1, so this builder also stores the current count
    // after rendering.
    apply(grade, {QT::POLL_QUESTION_SA, {}, true, {"Lyon"}, {}, false, 1, 0});
    const QJsonObject other = parse(grade.getGradingOnUpdateResult("act", "q", "r1", "Lyon", true, true, false));
    const QJsonObject expected{{"answer", "Lyon"}, {"correct", true}, {"instructorAnswer", true}, {"best", true}};
    EXPECT_EQ(other, expected);
    EXPECT_EQ(grade.m_prevCorrectCount, 1);
}

TEST(GradeBodies, MultipleAnswerQuestionsSendTheAnswerLetterByLetterOnCreateOnly)
{
    G grade(nullptr, nullptr, nullptr, nullptr);
    grade.m_questionType = QT::POLL_QUESTION_MA;
    // Each character becomes one array element, so "acd" is sent as "a", "c", "d" under "answers",
    // and the single "answer" key has to stay out.
    QJsonObject body = parse(grade.getGradingOnCreateResult("act", "q", "acd", true, false, false));
    EXPECT_EQ(body.value("answers").toArray(), QJsonArray({"a", "c", "d"}));
    EXPECT_FALSE(body.contains("answer"));

    body = parse(grade.getGradingOnCreateResult("act", "q", "", true, false, false));
    // toArray() returns an empty array for a missing key too, so isArray() is needed to show that
    // an empty answer still sends the key.
    EXPECT_TRUE(body.value("answers").isArray());
    EXPECT_TRUE(body.value("answers").toArray().isEmpty());

    // On update the split does not apply: an ordinary answer sends no text under either key, and
    // the instructor's answer goes out whole as "acd" under "answer".
    body = parse(grade.getGradingOnUpdateResult("act", "q", "r", "acd", true, false, false));
    EXPECT_FALSE(body.contains("answer"));
    EXPECT_FALSE(body.contains("answers"));
    body = parse(grade.getGradingOnUpdateResult("act", "q", "r", "acd", true, true, false));
    EXPECT_EQ(body.value("answer").toString(), QStringLiteral("acd"));
    EXPECT_FALSE(body.contains("answers"));

    // The helper fills the object it is handed, and the question type alone picks the key: the
    // same "acd" that was split above stays one string for a short answer.
    QJsonObject object;
    grade.m_questionType = QT::POLL_QUESTION_SA;
    grade.addAnswerOrAnswersToResultsObject(object, "acd");
    EXPECT_EQ(object, QJsonObject({{"answer", "acd"}}));
}

// One row of the three parallel lists the batch builder takes; keeping them together here means
// the lists built from it always have equal length.
struct BatchEntry
{
    QString id;
    QString answer;
    bool correct;
};

// hasOther and otherId are separate inputs because either can add the instructor's entry: the last
// case leaves hasOther false and still gets an entry from the id "o1". The length of bests must
// therefore count that entry whenever one is expected.
struct BatchCase
{
    const char *name;
    State state;
    std::vector<BatchEntry> entries;
    bool hasOther;
    QString otherId;
    bool otherCorrect;
    bool caseSensitive;
    std::vector<bool> bests; // one per answer entry, then the other entry's
};

// A best key decides first, and caseSensitive governs its match: "paris" meets the best key
// "Paris" only when the flag is false. With no best set anywhere, the entry's correct flag and the
// question type decide. A best other answer turns the ordinary entries false. For the other entry,
// a short answer falls back to its correct flag only if no ordinary entry is best, while a numeric
// question looks only at the best-other flag.
TEST(GradeBodies, TheBatchBodyDecidesBestPerEntry)
{
    const int SA = QT::POLL_QUESTION_SA;
    const int NUM = QT::POLL_QUESTION_NUMERIC;
    // clang-format off
    const std::vector<BatchCase> cases{
        {"case-blind match of the best key", {SA, {"Paris"}, false, {}, {"Paris"}, false, 1, 1},
         {{"r1", "paris", true}, {"r2", "nice", false}}, false, "", false, false, {true, false}},
        {"case-sensitive: no match, a best key elsewhere gives false", {SA, {"Paris"}, false, {}, {"Paris"}, false, 1, 1},
         {{"r1", "paris", true}}, false, "", false, true, {false}},
        {"no best anywhere: the type rule", {SA, {"a"}, false, {}, {}, false, 1, 1},
         {{"r1", "a", true}, {"r2", "b", false}}, false, "", false, false, {true, false}},
        {"no best anywhere, multiple choice", {QT::POLL_QUESTION_MC, {"a"}, false, {}, {}, false, 1, 1},
         {{"r1", "a", true}}, false, "", false, false, {false}},
        {"a best other answer makes every entry false", {SA, {"a"}, true, {"Lyon"}, {}, true, 2, 2},
         {{"r1", "a", true}}, true, "o1", true, false, {false, true}},
        {"short answer: an entry already best leaves the other false", {SA, {"a"}, true, {"o"}, {"a"}, false, 2, 2},
         {{"r1", "a", true}}, true, "o1", true, false, {true, false}},
        {"short answer: no best entry, the other follows its correct flag", {SA, {"a"}, true, {"o"}, {}, false, 2, 2},
         {{"r1", "a", false}}, true, "o1", true, false, {false, true}},
        {"numeric: the other entry follows the best-other flag alone", {NUM, {"1"}, true, {"2"}, {}, false, 2, 2},
         {{"r1", "1", true}}, true, "o1", true, false, {true, false}},
        {"an other result id adds the entry without has-other", {SA, {}, true, {"o"}, {}, false, 1, 1}, {}, false, "o1",
         true, false, {true}},
    };
    // clang-format on
    for (const BatchCase &c : cases) {
        SCOPED_TRACE(c.name);
        G grade(nullptr, nullptr, nullptr, nullptr);
        apply(grade, c.state);
        // The builder pairs ids, answers and corrects by index, so each loop step must append to
        // all three.
        QStringList ids, answers;
        QList<bool> corrects;
        for (const BatchEntry &e : c.entries) {
            ids << e.id;
            answers << e.answer;
            corrects << e.correct;
        }
        const QJsonObject body = parse(grade.getGradingOnBatchUpdateResult(
            "act", "q", ids, answers, corrects, c.hasOther, c.otherId, "Other text", c.otherCorrect, c.caseSensitive));
        // The batch body has a single top-level key; the activity and question ids passed in do
        // not appear in it.
        ASSERT_EQ(body.keys(), QStringList{"results"});
        const QJsonArray results = body.value("results").toArray();
        // This has to be an ASSERT: the loop below indexes bests by result position, and a longer
        // result would read past its end.
        ASSERT_EQ(results.size(), static_cast<int>(c.bests.size()));
        for (int i = 0; i < results.size(); ++i) {
            const QJsonObject entry = results.at(i).toObject();
            EXPECT_EQ(entry.value("best").toBool(), c.bests[i]) << "entry " << i;
            // The ordinary entries come first in the order given, so an index at or beyond their
            // number can only be the instructor's entry. With one entry and an other answer, index
            // 0 is ordinary and index 1 is the other.
            if (i < static_cast<int>(c.entries.size())) {
                const QJsonObject expected{{"resultId", c.entries[i].id},
                                           {"correct", c.entries[i].correct},
                                           {"instructorAnswer", false},
                                           {"best", c.bests[i]}};
                EXPECT_EQ(entry, expected); // no answer text
            } else {
                const QJsonObject expected{{"resultId", c.otherId},
                                           {"answer", "Other text"},
                                           {"correct", c.otherCorrect},
                                           {"instructorAnswer", true},
                                           {"best", c.bests[i]}};
                EXPECT_EQ(entry, expected);
            }
        }
        EXPECT_EQ(grade.m_prevCorrectCount, c.state.current);
    }
}

// An entry without a result id gets a warning that names its answer, but it is not dropped: two
// answers in still give two results out, so positions keep matching the input lists.
TEST(GradeBodies, ABatchEntryWithoutResultIdIsLoggedAndKept)
{
    G grade(nullptr, nullptr, nullptr, nullptr);
    grade.m_questionType = QT::POLL_QUESTION_SA;
    LogCapture log(LogCapture::Warnings);
    const QJsonObject body = parse(grade.getGradingOnBatchUpdateResult("act", "q", {"", "r2"}, {"a", "b"},
                                                                       {true, false}, false, "", "", false, false));
    EXPECT_TRUE(log.has("answer has empty result id: a"));
    const QJsonArray results = body.value("results").toArray();
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results.at(0).toObject().value("resultId").toString(), QString());

    // With nothing to grade the "results" key is still sent, holding an empty array.
    const QJsonObject empty =
        parse(grade.getGradingOnBatchUpdateResult("act", "q", {}, {}, {}, false, "", "", false, false));
    EXPECT_EQ(empty, QJsonObject({{"results", QJsonArray()}}));
}

// The grade keeps a pointer to the areas list, so areas added or cleared after construction are
// seen by the next body. The list holds plain pointers and owned holds the objects. grade is
// declared last, so it is built after the list it points to and destroyed before it.
class TargetBodies : public ::testing::Test
{
protected:
    void addArea(QRectF apiRect)
    {
        // Every area gets the same 10 by 10 rectangle in the constructor, so coordinates that
        // differ between areas can only come from the rectangle set through setAPIRect.
        auto *area = new clsVellTargetGradingArea(nullptr, QRect(0, 0, 10, 10));
        area->setAPIRect(apiRect);
        owned.emplace_back(area);
        areas << area;
    }
    // The expected corner order, starting at (x, y) and going along x first, with index 0 on every
    // corner. For 0.25, 0.125, 0.5, 0.25 the points are (0.25, 0.125), (0.75, 0.125), (0.75,
    // 0.375) and (0.25, 0.375).
    static QJsonArray corners(double x, double y, double w, double h)
    {
        auto corner = [](double cx, double cy) { return QJsonObject{{"index", 0}, {"x", cx}, {"y", cy}}; };
        return QJsonArray{corner(x, y), corner(x + w, y), corner(x + w, y + h), corner(x, y + h)};
    }

    std::vector<std::unique_ptr<clsVellTargetGradingArea>> owned;
    QList<clsVellTargetGradingArea *> areas;
    G grade{nullptr, nullptr, nullptr, &areas};
};

TEST_F(TargetBodies, CreateAndUpdateCarryTheFirstAreaAsRegion)
{
    grade.m_questionType = QT::POLL_QUESTION_TARGET;
    // Without areas there is no region key, and "correct" goes out false although true was passed.
    // A target body also leaves out the answer text and "best", as the full comparison shows.
    QJsonObject create = parse(grade.getGradingOnCreateResult("act", "q", "ignored", true, false, false));
    EXPECT_EQ(
        create,
        QJsonObject({{"activityId", "act"}, {"questionId", "q"}, {"correct", false}, {"instructorAnswer", false}}));

    addArea(QRectF(0.25, 0.125, 0.5, 0.25));
    // A second area with other coordinates shows that create and update send only the first, while
    // the summary further down lists both.
    addArea(QRectF(0.5, 0.5, 0.1, 0.1));
    const QJsonObject region{
        {"geometry", QJsonObject{{"shape", "RECTANGLE"}, {"coordinates", corners(0.25, 0.125, 0.5, 0.25)}}}};
    create = parse(grade.getGradingOnCreateResult("act", "q", "ignored", true, false, true));
    EXPECT_EQ(create, QJsonObject({{"activityId", "act"},
                                   {"questionId", "q"},
                                   {"correct", true},
                                   {"instructorAnswer", false},
                                   {"region", region}}));

    const QJsonObject update = parse(grade.getGradingOnUpdateResult("act", "q", "r", "ignored", true, false, true));
    EXPECT_EQ(update, QJsonObject({{"correct", true}, {"instructorAnswer", false}, {"region", region}}));

    // The summary names its shape by "className" where the region uses "shape", and it keeps the
    // areas in list order.
    const QJsonObject summary = parse(grade.getGrading());
    const QJsonArray expected{QJsonObject{{"geometry", QJsonObject{{"className", "VELL_Polygon"},
                                                                   {"coordinates", corners(0.25, 0.125, 0.5, 0.25)}}}},
                              QJsonObject{{"geometry", QJsonObject{{"className", "VELL_Polygon"},
                                                                   {"coordinates", corners(0.5, 0.5, 0.1, 0.1)}}}}};
    EXPECT_EQ(summary, QJsonObject({{"correctLocations", expected}}));

    // This only empties the list of pointers; the objects stay alive in owned until the fixture
    // goes. The key must remain, with an empty array.
    areas.clear();
    EXPECT_EQ(parse(grade.getGrading()), QJsonObject({{"correctLocations", QJsonArray()}}));
}

TEST(GradeBodies, TheSummaryListsTheGradeAndScoresEveryBucket)
{
    // These settings are shared by the whole program and are not restored at the end, so a test
    // whose result depends on them has to set them itself.
    clsVellCourseSettings::g_lastPointsCorrectResponse = 2.0;
    clsVellCourseSettings::g_lastPointsAnyResponse = 0.5;
    clsVellCourseSettings::g_lastQuizPointsPerQuestion = 7.0;
    AnswerBody body;
    // The bucket keys differ from the labels and are inserted in reverse. The scoring below comes
    // out in key order, k1 before k2, yet shows the labels "Lyon" and "Paris" as answerKey.
    body.questionAnswerBuckets.insert("k2", QuestionAnswerBucket{"Paris", 1});
    body.questionAnswerBuckets.insert("k1", QuestionAnswerBucket{"Lyon", 1});
    G grade(&body, nullptr, nullptr, nullptr);
    // "paris" must match the bucket "Paris" without regard to case: it scores 2.0 + 0.5 = 2.5,
    // while "Lyon" gets the 0.5 for any response. The second items "x" and "y" are there to show
    // that only the first other response and the first best response are listed.
    apply(grade, {QT::POLL_QUESTION_SA, {"paris"}, true, {"Nice", "x"}, {"paris", "y"}, false, 1, 0});

    QJsonObject summary = parse(grade.getGrading());
    const QJsonObject expected{
        {"correctAnswerData", QJsonArray{"paris"}},
        {"correctAnswerOther", true},
        {"correctAnswerOtherResponse", QJsonArray{"Nice"}},
        {"bestCorrectAnswerResponse", QJsonArray{"paris"}},
        {"bestCorrectAnswerOther", false},
        {"answerScoring", QJsonArray{QJsonObject{{"answerKey", "Lyon"}, {"answerScore", 0.5}},
                                     QJsonObject{{"answerKey", "Paris"}, {"answerScore", 2.5}}}}};
    EXPECT_EQ(summary, expected);
    EXPECT_EQ(grade.m_prevCorrectCount, 0); // the summary leaves it

    struct Row
    {
        const char *name;
        QStringList correct;
        bool other;
        bool bestOther;
        bool expected;
    };
    // The best-other flag wins when set. Otherwise the value follows the other flag, but only
    // while there are no correct labels: with "a" present it is false, with none it is true.
    const std::vector<Row> rows{{"best other set", {"a"}, false, true, true},
                                {"correct labels present", {"a"}, true, false, false},
                                {"no labels: the other flag", {}, true, false, true},
                                {"nothing", {}, false, false, false}};
    for (const Row &r : rows) {
        grade.m_correctAnswerData = r.correct;
        grade.m_correctAnswerOther = r.other;
        grade.m_bestCorrectAnswerOther = r.bestOther;
        EXPECT_EQ(parse(grade.getGrading()).value("bestCorrectAnswerOther").toBool(), r.expected) << r.name;
    }

    // A quiz uses its own points: a correct answer gets the 7.0 per question and a wrong one 0.0,
    // with nothing added for merely responding. "LYON" matches "Lyon", so case is ignored here
    // too.
    grade.m_isQuiz = true;
    grade.m_correctAnswerData = {"LYON"};
    summary = parse(grade.getGrading());
    EXPECT_EQ(summary.value("answerScoring").toArray(),
              QJsonArray({QJsonObject{{"answerKey", "Lyon"}, {"answerScore", 7.0}},
                          QJsonObject{{"answerKey", "Paris"}, {"answerScore", 0.0}}}));

    // The best list still holds "paris" and "y", so it is the question type that keeps them out of
    // the summary.
    grade.m_questionType = QT::POLL_QUESTION_GROUP_MC;
    EXPECT_TRUE(parse(grade.getGrading()).value("bestCorrectAnswerResponse").toArray().isEmpty());

    // Null tallies give no scoring entries; the builder must check the pointer before it walks the
    // buckets.
    G noTallies(nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(parse(noTallies.getGrading()).value("answerScoring").toArray().isEmpty());
}

} // namespace
