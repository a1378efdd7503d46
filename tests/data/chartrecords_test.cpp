// The chart records the result data builds on: one answer bar's grading and
// value, and the word list of a short-answer question for the word cloud.

#include "data/clsExcludedWordMap.h"
#include "data/clsQuestionResults.h"
#include "data/clsVellBarData.h"
#include "data/clsWordDuruvInput.h"
#include "support/LogCapture.h"
#include "support/ShortAnswerRecords.h"
#include "util/qxlog.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QVariant>

#include <utility>
#include <vector>

namespace {

using Bar = clsVellBarData;

// ---- Bar data ------------------------------------------------------------

TEST(BarData, ANewRecordIsUngradedUnboundAndOnlyAnOtherBarIsUndefined)
{
    // Nothing has set m_sum or m_barCount on either record yet, and the getters must answer 0 in
    // that state rather than follow an unset pointer.
    Bar plain;
    Bar other(true);
    EXPECT_EQ(plain.getSum(), 0);
    EXPECT_EQ(plain.getBarCount(), 0);
    EXPECT_FALSE(plain.isUndefinedOther());
    EXPECT_TRUE(other.isUndefinedOther());
    EXPECT_EQ(plain.m_selection, Bar::SELECTION_UNGRADED);
    EXPECT_EQ(plain.m_preferred, Bar::PREFERRED_NA);
    // -1 stands for "no stamp". A real stamp counts milliseconds since the epoch, so it can't be
    // confused with this value.
    EXPECT_EQ(plain.m_timeMarkedCorrect, -1);
    EXPECT_EQ(plain.m_datatype, Bar::DATATYPE_COUNT);
    EXPECT_TRUE(plain.m_accordionClosed);
    EXPECT_TRUE(plain.getLabel().isNull());

    // Bound to a chart, the record reads the chart's numbers live.
    int sum = 12;
    int bars = 4;
    // The record keeps the addresses, not the numbers, so sum and bars must stay alive as long as
    // plain is asked for them.
    plain.m_sum = &sum;
    plain.m_barCount = &bars;
    // Changed after the binding on purpose: a record that had copied the value would still answer
    // 12.
    sum = 30;
    EXPECT_EQ(plain.getSum(), 30);
    EXPECT_EQ(plain.getBarCount(), 4);
}

// setSelection takes the grade and the wanted preference together and keeps the preference only
// when the grade is correct. For any other grade tried here it stores PREFERRED_NA, so a caller
// may pass a preference without checking the grade first.
TEST(BarData, PreferredStateExistsOnlyOnCorrectBars)
{
    struct Case
    {
        const char *name;
        Bar::GRADESELECTION_t selection;
        Bar::PREFERRED_t requested;
        Bar::PREFERRED_t expected;
    };
    const std::vector<Case> cases{
        {"incorrect best", Bar::SELECTION_INCORRECT, Bar::PREFERRED_YES, Bar::PREFERRED_NA},
        {"correct best", Bar::SELECTION_CORRECT, Bar::PREFERRED_YES, Bar::PREFERRED_YES},
        {"correct not best", Bar::SELECTION_CORRECT, Bar::PREFERRED_NOT, Bar::PREFERRED_NOT},
        {"neutral", Bar::SELECTION_NEUTRAL, Bar::PREFERRED_NOT, Bar::PREFERRED_NA},
        {"partially correct", Bar::SELECTION_PARTIALLY_CORRECT, Bar::PREFERRED_YES, Bar::PREFERRED_NA},
    };
    for (const Case &c : cases) {
        // A fresh bar for each row, so that no grade or preference carries over from the row
        // before.
        Bar bar;
        bar.setSelection(c.selection, c.requested);
        EXPECT_EQ(bar.m_selection, c.selection) << c.name;
        EXPECT_EQ(bar.getPreferred(), c.expected) << c.name;
        // This holds for the two correct rows as well: a bar graded through setSelection can be
        // correct and still have no stamp. Stamping belongs to setCorrect.
        EXPECT_EQ(bar.m_timeMarkedCorrect, -1) << c.name << ": setSelection never stamps";
    }

    Bar bar;
    // The bar is still ungraded, so the request has no effect. Order matters: grade the bar
    // correct first, then set the preference, as the next calls do.
    bar.setPreferred(Bar::PREFERRED_YES);
    EXPECT_EQ(bar.getPreferred(), Bar::PREFERRED_NA);
    bar.setCorrect();
    bar.setPreferred(Bar::PREFERRED_YES);
    EXPECT_EQ(bar.getPreferred(), Bar::PREFERRED_YES);
    // Leaving correct through setSelection drops the preference too.
    bar.setSelection(Bar::SELECTION_UNGRADED, Bar::PREFERRED_YES);
    EXPECT_EQ(bar.getPreferred(), Bar::PREFERRED_NA);
}

TEST(BarData, TheTimeMarkedCorrectIsStampedOnEntryAndClearedOnLeaving)
{
    Bar bar;
    // Two clock readings, one before and one after setCorrect, bracket the stamp, so the check
    // needs no fixed time.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    bar.setCorrect();
    const qint64 first = bar.m_timeMarkedCorrect;
    EXPECT_GE(first, before);
    EXPECT_LE(first, QDateTime::currentMSecsSinceEpoch());
    EXPECT_TRUE(bar.isCorrect());

    // A second setCorrect keeps the first stamp, whatever the clock says now.
    bar.m_timeMarkedCorrect = 1000;
    // 1000 lies far in the past, so a stamp taken again here would show. Comparing with the first
    // stamp could miss it, because both calls may fall in the same millisecond.
    bar.setCorrect();
    EXPECT_EQ(bar.m_timeMarkedCorrect, 1000);

    bar.setPreferred(Bar::PREFERRED_YES);
    // The argument picks the grade that replaces correct: false gives SELECTION_INCORRECT, true
    // gives SELECTION_UNGRADED. Both ways drop the preference and put the stamp back to -1.
    bar.setIncorrect(false);
    EXPECT_EQ(bar.m_selection, Bar::SELECTION_INCORRECT);
    EXPECT_EQ(bar.getPreferred(), Bar::PREFERRED_NA);
    EXPECT_EQ(bar.m_timeMarkedCorrect, -1);

    bar.setCorrect();
    // Greater or equal, not strictly greater, since the whole sequence can run within one
    // millisecond.
    EXPECT_GE(bar.m_timeMarkedCorrect, first) << "a new stamp after leaving correct";

    bar.setPreferred(Bar::PREFERRED_YES);
    bar.setIncorrect(true);
    EXPECT_EQ(bar.m_selection, Bar::SELECTION_UNGRADED);
    EXPECT_EQ(bar.getPreferred(), Bar::PREFERRED_NA);
    EXPECT_EQ(bar.m_timeMarkedCorrect, -1);

    // setSelection never changes the stamp, in either direction.
    bar.m_timeMarkedCorrect = 77;
    // The stamp stays at 77 although the bar is now incorrect. Code that wants the stamp cleared
    // on leaving correct has to go through setIncorrect.
    bar.setSelection(Bar::SELECTION_INCORRECT, Bar::PREFERRED_NA);
    EXPECT_EQ(bar.m_timeMarkedCorrect, 77);
}

// Three conditions must hold together: the bar is an "other" bar, its label is empty, and it isn't
// graded correct. A null label and an empty one count the same, and each of the last three rows
// breaks exactly one condition.
TEST(BarData, AnOtherBarIsUndefinedOnlyWhileEmptyAndNotCorrect)
{
    struct Case
    {
        const char *name;
        bool other;
        QString label;
        Bar::GRADESELECTION_t selection;
        bool undefined;
    };
    const std::vector<Case> cases{
        {"other, null label", true, QString(), Bar::SELECTION_UNGRADED, true},
        {"other, empty label", true, QStringLiteral(""), Bar::SELECTION_INCORRECT, true},
        {"other, labelled", true, QStringLiteral("42"), Bar::SELECTION_UNGRADED, false},
        {"other, empty but correct", true, QString(), Bar::SELECTION_CORRECT, false},
        {"answer bar, empty", false, QString(), Bar::SELECTION_UNGRADED, false},
    };
    for (const Case &c : cases) {
        Bar bar(c.other);
        bar.m_label = c.label;
        bar.setSelection(c.selection, Bar::PREFERRED_NA);
        EXPECT_EQ(bar.isUndefinedOther(), c.undefined) << c.name;
    }
}

// Count, float and text each have their own member, and m_datatype says which one is current. The
// values of the other kinds stay in place, so a member may hold an old value while another kind is
// current.
TEST(BarData, TheValueKindSwitchesClearOnlyTheNewKindsValue)
{
    LogCapture log(LogCapture::Typed);
    // Debug lines reach the log only when the category has debug enabled, so the check on the
    // debug line compares with this flag instead of expecting true.
    const bool debugOn = qxCategory().isDebugEnabled();

    Bar bar;
    bar.setCount(7);
    // The bar already holds a count, so this call neither clears the 7 nor logs a switch.
    bar.setDatatype(Bar::DATATYPE_COUNT);
    EXPECT_EQ(bar.m_count, 7) << "same kind keeps the value";
    EXPECT_TRUE(log.lines().isEmpty());

    bar.setDatatype(Bar::DATATYPE_FLOAT);
    EXPECT_EQ(bar.m_count, 7) << "only the new kind's value is cleared";
    EXPECT_EQ(log.anyContains(QStringLiteral("debug setDatatype switched datatype, was 0 now 1")), debugOn);
    bar.setDatatype(Bar::DATATYPE_COUNT);
    // The 7 outlived the time as a float and is cleared only now, on the way back to count.
    EXPECT_EQ(bar.m_count, 0);

    // setCount switches back silently and leaves the text alone.
    bar.setText(QStringLiteral("Paris"));
    EXPECT_EQ(bar.m_datatype, Bar::DATATYPE_TEXT);
    EXPECT_TRUE(log.anyContains(QStringLiteral("critical setText value \"Paris\" switched datatype, was 0 now text")));
    // Remembered so that the check after setCount can show that no line was added, whatever was
    // logged before.
    const int linesBefore = log.lines().size();
    bar.setCount(5);
    EXPECT_EQ(bar.m_datatype, Bar::DATATYPE_COUNT);
    EXPECT_EQ(bar.m_count, 5);
    EXPECT_EQ(bar.m_text, QStringLiteral("Paris"));
    EXPECT_EQ(log.lines().size(), linesBefore);
    bar.incrementCount(3);
    EXPECT_EQ(bar.m_count, 8);

    // setFloat keeps the float member it finds and then writes it.
    bar.m_floatValue = 9.5;
    bar.setFloat(2.25);
    EXPECT_EQ(bar.m_datatype, Bar::DATATYPE_FLOAT);
    EXPECT_DOUBLE_EQ(bar.m_floatValue, 2.25);
    // The current kind is float, so m_floatValue goes to 0.0 while m_count keeps the 8 that came
    // from 5 + 3.
    bar.resetValue();
    EXPECT_DOUBLE_EQ(bar.m_floatValue, 0.0);
    EXPECT_EQ(bar.m_count, 8) << "resetValue clears the current kind only";

    // m_text still holds "Paris" from before the count and float steps, so this switch has
    // something to clear.
    bar.setDatatype(Bar::DATATYPE_TEXT);
    EXPECT_TRUE(bar.m_text.isNull()) << "switching to text empties an old text";
    bar.setText(QStringLiteral("x"));
    bar.resetValue();
    EXPECT_TRUE(bar.m_text.isNull());
}

TEST(BarData, QuestionTypeChangesAreLoggedAndResetKeepsTypeFlagsAndStamp)
{
    LogCapture log(LogCapture::Typed);
    // The first argument makes this an "other" bar and the third sets m_isLatex. Both flags are
    // checked again after reset.
    Bar bar(true, nullptr, true);
    bar.setQuestionType(clsQuestionTypes::POLL_QUESTION_SA);
    // Setting the same type again must log nothing, which is why the captured list is compared as
    // a whole with a single line.
    bar.setQuestionType(clsQuestionTypes::POLL_QUESTION_SA);
    if (qxCategory().isDebugEnabled()) {
        EXPECT_EQ(log.lines(), QStringList{QStringLiteral("debug setQuestionType changed from 0 to 3")});
    }

    bar.m_label = QStringLiteral("Paris");
    bar.setText(QStringLiteral("typed"));
    bar.setCorrect();
    bar.setPreferred(Bar::PREFERRED_YES);
    // Saved because reset keeps the stamp, unlike setIncorrect, even though it takes the grade
    // back to ungraded.
    const qint64 stamp = bar.m_timeMarkedCorrect;
    // The bar is in text kind here. Reset returns it to count with the value 0 and drops the
    // label, but leaves the typed text in m_text.
    bar.reset();
    EXPECT_EQ(bar.m_datatype, Bar::DATATYPE_COUNT);
    EXPECT_EQ(bar.m_selection, Bar::SELECTION_UNGRADED);
    EXPECT_EQ(bar.m_preferred, Bar::PREFERRED_NA);
    EXPECT_EQ(bar.m_count, 0);
    EXPECT_TRUE(bar.getLabel().isNull());
    EXPECT_EQ(bar.m_questionType, clsQuestionTypes::POLL_QUESTION_SA);
    EXPECT_TRUE(bar.isOther());
    EXPECT_TRUE(bar.m_isLatex);
    EXPECT_EQ(bar.m_timeMarkedCorrect, stamp);
    EXPECT_EQ(bar.m_text, QStringLiteral("typed"));

    Bar unlabelled;
    unlabelled.reset();
    EXPECT_TRUE(unlabelled.getLabel().isNull());
}

// ---- Word-cloud input -------------------------------------------------------

std::unique_ptr<clsQuestionResults> shortAnswerQuestion(const std::vector<std::pair<QString, int>> &buckets,
                                                        int type = clsQuestionTypes::POLL_QUESTION_SA)
{
    // Each pair is an answer's text and the number of times it was given.
    return shortAnswerRecord(buckets, type);
}

// Words are keyed in lower case and each answer adds its own count, so "blue" and "sky" both reach
// 3 + 2 = 5. The display form comes from the first answer that has the word: "Blue" and "sky", not
// "blue" and "SKY".
TEST(WordDuruvInput, WordsAreCountedByAnswerCountWithTheFormFirstMet)
{
    auto question = shortAnswerQuestion({{QStringLiteral("Blue sky!"), 3}, {QStringLiteral("blue, SKY"), 2}});
    clsExcludedWordMap none;
    clsWordDuruvInput input;
    // The result is the number of distinct words, not the sum of their counts.
    EXPECT_EQ(input.rebuildWords(question.get(), none, false), 2);
    EXPECT_EQ(input.m_emptyReason, clsWordDuruvInput::NOT_EMPTY);
    EXPECT_EQ(input.m_wordCounts.value(QStringLiteral("blue")), 5);
    EXPECT_EQ(input.m_wordCounts.value(QStringLiteral("sky")), 5);
    EXPECT_EQ(input.m_displayForms.value(QStringLiteral("blue")), QStringLiteral("Blue"));
    EXPECT_EQ(input.m_displayForms.value(QStringLiteral("sky")), QStringLiteral("sky"));

    // Equal counts: display forms in descending code-unit order (lower case first).
    EXPECT_EQ(input.toJson().toJson(QJsonDocument::Compact),
              QByteArray(R"({"words":[{"size":5,"text":"sky"},{"size":5,"text":"Blue"}]})"));
}

// The 14 distinct words are "don't-stop:", "now", the eleven letters a to k, and "q" with its
// quotes. The third answer only repeats "now" and adds none.
TEST(WordDuruvInput, SeparatorsSplitWordsAndEverythingElseStaysInside)
{
    auto question = shortAnswerQuestion({{QStringLiteral("don't-stop: now"), 1},
                                         {QStringLiteral("a\tb\nc\rd.e;f,g?h(i)j!k \"q\""), 1},
                                         {QStringLiteral("now now"), 2}});
    clsExcludedWordMap none;
    clsWordDuruvInput input;
    EXPECT_EQ(input.rebuildWords(question.get(), none, false), 14);
    // Apostrophe, hyphen, colon and double quote are not separators, so they remain part of the
    // word.
    EXPECT_TRUE(input.m_wordCounts.contains(QStringLiteral("don't-stop:")));
    EXPECT_TRUE(input.m_wordCounts.contains(QStringLiteral("\"q\"")));
    for (const char *word : {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"})
        EXPECT_EQ(input.m_wordCounts.value(QString::fromLatin1(word)), 1) << word;
    // A word twice in one answer adds that answer's count twice.
    EXPECT_EQ(input.m_wordCounts.value(QStringLiteral("now")), 1 + 2 * 2);
    // "now" has 5 and every other word has 1, so the highest count must come first in the output.
    EXPECT_EQ(input.toJson().object().value(QStringLiteral("words")).toArray().first().toObject(),
              (QJsonObject{{QStringLiteral("size"), 5}, {QStringLiteral("text"), QStringLiteral("now")}}));
}

TEST(WordDuruvInput, TheEmptyReasonTellsWhyNothingWasKept)
{
    // Excluded words are grouped by category, and the filter applies both groups: "The darn" loses
    // one word to each. Matching ignores case, as "The" is dropped by "the".
    const char *excludedJson = R"({"excludeMap":{"OFFENSIVE":["darn"],"COMMON":["the"]}})";
    struct Case
    {
        const char *name;
        std::vector<std::pair<QString, int>> buckets;
        int type;
        bool filter;
        int result;
        // Punctuation-only answers yield no words even before filtering, which gives
        // EMPTY_AS_PARSED. EMPTY_ALL_FILTERED means that words were found and all of them
        // excluded. With the filter off, the same answers keep two words, "the" and "darn".
        clsWordDuruvInput::EMPTY_REASON_t reason;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"punctuation only", {{QStringLiteral("?!..."), 4}}, 3, true, 0, clsWordDuruvInput::EMPTY_AS_PARSED},
        {"all filtered", {{QStringLiteral("The darn"), 1}, {QStringLiteral("the"), 2}}, 3, true, 0,
         clsWordDuruvInput::EMPTY_ALL_FILTERED},
        {"filter off", {{QStringLiteral("The darn"), 1}, {QStringLiteral("the"), 2}}, 3, false, 2,
         clsWordDuruvInput::NOT_EMPTY},
        {"some filtered", {{QStringLiteral("the cat"), 1}}, 3, true, 1, clsWordDuruvInput::NOT_EMPTY},
        {"no buckets", {}, 3, true, 0, clsWordDuruvInput::EMPTY_NO_RESULTS},
        {"multiple choice", {{QStringLiteral("A"), 1}}, 1, true, 0, clsWordDuruvInput::EMPTY_ERROR},
    };
    // clang-format on
    clsExcludedWordMap excluded;
    // ASSERT stops the test here, because without the excluded words the filtered rows would fail
    // for a misleading reason.
    ASSERT_TRUE(excluded.parseFromJson(excludedJson));
    for (const Case &c : cases) {
        auto question = shortAnswerQuestion(c.buckets, c.type);
        clsWordDuruvInput input;
        EXPECT_EQ(input.rebuildWords(question.get(), excluded, c.filter), c.result) << c.name;
        EXPECT_EQ(input.m_emptyReason, c.reason) << c.name;
        EXPECT_EQ(input.m_wordCounts.size(), c.result) << c.name;
    }

    // The table checks only how many words are left, so this part checks which one survives.
    auto someFiltered = shortAnswerQuestion({{QStringLiteral("the cat"), 1}});
    clsWordDuruvInput input;
    input.rebuildWords(someFiltered.get(), excluded, true);
    EXPECT_EQ(input.m_wordCounts.keys(), QStringList{QStringLiteral("cat")});
}

TEST(WordDuruvInput, AMissingOrWrongQuestionLogsAndLeavesAnErrorList)
{
    LogCapture log(LogCapture::Typed);
    clsExcludedWordMap none;
    clsWordDuruvInput input;
    // A leftover word shows that the error path empties the list too, instead of returning early
    // with old words in place.
    input.m_wordCounts.insert(QStringLiteral("old"), 1);
    EXPECT_EQ(input.rebuildWords(nullptr, none, true), 0);
    EXPECT_TRUE(input.m_wordCounts.isEmpty());
    EXPECT_EQ(input.m_emptyReason, clsWordDuruvInput::EMPTY_ERROR);
    EXPECT_TRUE(log.has("critical rebuildWords unexpected null"));

    // A question of another type ends in the same error state as a null one, but is logged at
    // debug level rather than critical.
    auto choice = shortAnswerQuestion({{QStringLiteral("A"), 1}}, clsQuestionTypes::POLL_QUESTION_MC);
    input.rebuildWords(choice.get(), none, true);
    EXPECT_TRUE(log.has("debug rebuildWords called with non-sa type 1"));
    EXPECT_EQ(clsWordDuruvInput::_reasonCodeToText(input.m_emptyReason),
              QStringLiteral("An error occurred - unable to process results."));
}

// The plain numbers tie each text to its stored value, so renumbering the enum would show up here.
// 99 matches no reason and must fall back to the error text.
TEST(WordDuruvInput, ReasonTextsCoverEveryValue)
{
    const std::vector<std::pair<int, const char *>> texts{
        {0, "Not empty"},
        {1, "No responses have been received."},
        {2, "Responses consist entirely of punctuation."},
        {3, "All responses filtered out. To view, turn off filtering."},
        {4, "An error occurred - unable to process results."},
        {99, "An error occurred - unable to process results."},
    };
    for (const auto &t : texts)
        EXPECT_EQ(clsWordDuruvInput::_reasonCodeToText(static_cast<clsWordDuruvInput::EMPTY_REASON_t>(t.first)),
                  QString::fromUtf8(t.second))
            << t.first;
}

TEST(WordDuruvInput, CopiesShareTheWordsAndCompareByCountsFormsAndReason)
{
    auto question = shortAnswerQuestion({{QStringLiteral("Blue sky"), 3}});
    clsExcludedWordMap none;
    clsWordDuruvInput first;
    clsWordDuruvInput second;
    first.rebuildWords(question.get(), none, true);
    second.rebuildWords(question.get(), none, true);
    // The two lists were built separately, so equality has to come from their contents and not
    // from shared data.
    EXPECT_TRUE(first == second);

    clsWordDuruvInput copy(first);
    EXPECT_TRUE(copy == first);
    // Writing through operator[] detaches the copy's map first, so first keeps its 3.
    copy.m_wordCounts[QStringLiteral("sky")] = 4;
    EXPECT_FALSE(copy == first) << "a different count";
    EXPECT_EQ(first.m_wordCounts.value(QStringLiteral("sky")), 3) << "copy on write";

    clsWordDuruvInput form(first);
    form.m_displayForms[QStringLiteral("sky")] = QStringLiteral("Sky");
    EXPECT_FALSE(form == first) << "a different display form";

    clsWordDuruvInput reason(first);
    reason.m_emptyReason = clsWordDuruvInput::EMPTY_ERROR;
    EXPECT_FALSE(reason == first);

    // Same number of words, one of them missing on the other side.
    clsWordDuruvInput swapped(first);
    // Both maps still hold two words, and "sea" has the same count as "sky" had. Comparing sizes
    // or counts alone would call them equal; the words themselves must be looked up.
    swapped.m_wordCounts.remove(QStringLiteral("sky"));
    swapped.m_wordCounts.insert(QStringLiteral("sea"), 3);
    EXPECT_FALSE(first == swapped);

    // Assignment takes the data and the other's parent.
    QObject owner;
    // owner is declared before its children, so they are destroyed first and remove themselves
    // from it. The other way round, owner would try to delete objects on the stack.
    clsWordDuruvInput parented(&owner);
    clsWordDuruvInput assigned;
    assigned = first;
    EXPECT_TRUE(assigned == first);
    // Assigning makes the target a child of owner as well, so an assignment can change who owns an
    // object.
    assigned = parented;
    EXPECT_EQ(assigned.parent(), &owner);
    assigned.setParent(nullptr);

    // A reset list reports that there are no results, not an error, the same reason as for a
    // question without answers.
    assigned.resetResults();
    EXPECT_TRUE(assigned.m_wordCounts.isEmpty());
    EXPECT_EQ(assigned.m_emptyReason, clsWordDuruvInput::EMPTY_NO_RESULTS);
    // The "words" key is written even when there is nothing to list, so a reader finds an empty
    // array.
    EXPECT_EQ(assigned.toJson().toJson(QJsonDocument::Compact), QByteArray(R"({"words":[]})"));

    // Travels by value in signal arguments.
    const QVariant boxed = QVariant::fromValue(first);
    EXPECT_TRUE(boxed.value<clsWordDuruvInput>() == first);
    EXPECT_TRUE(QMetaType::fromType<clsWordDuruvInput>().isEqualityComparable());
    // QMetaType finds operator== by itself. If the type lost that operator, equals would answer
    // false even for identical data.
    EXPECT_TRUE(QMetaType::fromType<clsWordDuruvInput>().equals(boxed.constData(), &first));
}

// Sizes must be ordered as numbers. Compared as text, "99999" would sort above "123456" because 9
// is greater than 1, and padding to five digits would not help with a six-digit count.
TEST(WordDuruvInput, CountsAboveFiveDigitsKeepTheirSizeAndOrder)
{
    auto question = shortAnswerQuestion({{QStringLiteral("big"), 123456}, {QStringLiteral("small"), 99999}});
    clsExcludedWordMap none;
    clsWordDuruvInput input;
    input.rebuildWords(question.get(), none, false);
    EXPECT_EQ(input.toJson().toJson(QJsonDocument::Compact),
              QByteArray(R"({"words":[{"size":123456,"text":"big"},{"size":99999,"text":"small"}]})"));
}

} // namespace
