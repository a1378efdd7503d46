// Readers of the activity service's question objects: tallies, result ids and
// the grading inputs of one question.
#include "api/clsVellSocketJsonParser.h"

#include "api/clsQuestionV8.h"
#include "util/qxlog.h"

#include <QSet>

#include <iterator>

using P = clsVellSocketJsonParser;

namespace {

// Decides which lists are read, how keys are cased and where correct answers go. Single and
// Multiple are the choice kinds; Other takes in whatever matches none of the three named types.
enum class AnswerKind { Single, Multiple, Target, Other };

AnswerKind answerKindOf(const QJsonObject &question)
{
    // A missing or non-text member reads as empty text. The comparisons are exact, so a different
    // letter case gives Other.
    const QString answerType = question.value(P::JSON_KEY_ANSWER_TYPE).toString();
    if (answerType == clsQuestionV8::QUESTION_ANSWER_TYPE_SINGLE_ANSWER)
        return AnswerKind::Single;
    if (answerType == clsQuestionV8::QUESTION_ANSWER_TYPE_MULTIPLE_ANSWER)
        return AnswerKind::Multiple;
    if (answerType == clsQuestionV8::QUESTION_ANSWER_TYPE_TARGET_ANSWER)
        return AnswerKind::Target;
    return AnswerKind::Other;
}

bool isChoice(AnswerKind kind)
{
    return kind == AnswerKind::Single || kind == AnswerKind::Multiple;
}

// An output list that keeps first-met order and never holds a text twice.
class UniqueList
{
public:
    // Construction already empties the caller's list, so it must happen before anything is added.
    // The list has to outlive this object, which holds only a reference to it.
    explicit UniqueList(QStringList &list)
        : m_list(list)
    {
        m_list.clear();
    }
    void add(const QString &text)
    {
        // Compared with case: adding "b", "a", "b" leaves "b", "a", while "B" after "b" is kept as
        // a second entry.
        if (m_seen.contains(text))
            return;
        m_seen.insert(text);
        m_list.append(text);
    }

private:
    QStringList &m_list;
    // Knows only the texts added through this object. A copy would write to the same list with its
    // own set, and duplicates could then get in.
    QSet<QString> m_seen;
};

// Everything one reading of a question object writes to.
struct Outputs
{
    // Outputs is filled by position in readActivityQuestion() and answerBodyForPreAuthoredQuiz(),
    // so a field added or moved here needs the same change in both.
    AnswerKind kind;
    AnswerBody &body;
    Answers &answers;
    // Counts per combination of a multiple-answer question, such as "ac", where answers counts
    // single options, such as "a".
    Answers &answersSecond;
    StringToStringMap &resultIdMap;
    UniqueList correctAnswerData;
    UniqueList correctAnswerOtherResponse;
    bool &correctAnswerOther;
    QJsonArray &correctLocationsArray;
    UniqueList bestCorrectAnswerResponse;
    bool &bestCorrectAnswerOther;
};

// How the entries of one bucket list are keyed and where they land.
enum class BodyBuckets { Question, Combination }; // questionAnswerBuckets / answerBuckets
// Says for which answer kinds the key of the tallies and result ids is lower-cased. The bucket in
// the answer body keeps the text as received.
enum class KeyCase { LowerForSingle, LowerForChoice, Lower };
// What an entry flagged correct adds to correctAnswerData: nothing, its whole key, or each of its
// parts in lower case.
enum class CorrectAdds { Nothing, Key, EachPart };

struct BucketListRule
{
    // A pointer rather than a copy: the key strings are built in another source file, and the
    // order in which static objects of different files are constructed is not fixed. It is
    // followed only when a list is read.
    const QString *listKey;
    bool joinsParts; // "answers" parts replace "answer"
    BodyBuckets buckets;
    KeyCase keyCase;
    bool countsCombinations; // answersSecond instead of answers
    CorrectAdds correct;
};

// The overview lists single options even for a multiple-answer question, so it uses the "answer"
// text alone, fills the option tallies and lower-cases both choice kinds.
const BucketListRule kOverviewRule = {&P::JSON_KEY_ANSWER_OVERVIEW, false, BodyBuckets::Question,
                                      KeyCase::LowerForChoice,      false, CorrectAdds::Key};

// Lists of "answerBuckets", in reading order.
const BucketListRule kAnswerListRules[] = {
    {&P::JSON_KEY_ALL_ANSWERS, true, BodyBuckets::Question, KeyCase::LowerForSingle, false, CorrectAdds::Key},
    {&P::JSON_KEY_CORRECT_ANSWERS, true, BodyBuckets::Question, KeyCase::LowerForSingle, false, CorrectAdds::Nothing},
    {&P::JSON_KEY_INCORRECT_ANSWERS, true, BodyBuckets::Question, KeyCase::LowerForSingle, false, CorrectAdds::Nothing},
};
// "allAnswers" has to stay first in both tables, because a remote-only course reads just the first
// row. It is also the only row here that adds correct answers, so the narrower lists affect only
// counts and result ids.
const BucketListRule kCombinationListRules[] = {
    {&P::JSON_KEY_ALL_ANSWERS, true, BodyBuckets::Combination, KeyCase::Lower, true, CorrectAdds::EachPart},
    {&P::JSON_KEY_CORRECT_ANSWERS, true, BodyBuckets::Combination, KeyCase::Lower, true, CorrectAdds::Nothing},
    {&P::JSON_KEY_INCORRECT_ANSWERS, true, BodyBuckets::Combination, KeyCase::Lower, true, CorrectAdds::Nothing},
    {&P::JSON_KEY_PARTIALLY_CORRECT_ANSWERS, true, BodyBuckets::Combination, KeyCase::Lower, true,
     CorrectAdds::Nothing},
};

bool lowersKey(KeyCase keyCase, AnswerKind kind)
{
    switch (keyCase) {
    case KeyCase::LowerForSingle:
        // Typed answers keep their case, so "Paris" and "paris" remain separate keys.
        return kind == AnswerKind::Single;
    case KeyCase::LowerForChoice:
        return isChoice(kind);
    case KeyCase::Lower:
        return true;
    }
    return false;
}

// For a multiple-answer question, an "allAnswers" entry with parts "A" and "C", count 4 and
// flagged correct gives answerBuckets "AC" = 4, answersSecond "ac" = 4 and the correct answers "a"
// and "c"; its result id is stored under "ac".
void readBucketEntry(const QJsonObject &entry, const BucketListRule &rule, Outputs &out)
{
    // The answer text, or its parts joined.
    QString text = entry.value(P::JSON_KEY_ANSWER).toString();
    // Only a JSON true counts; toBool() turns a number or text into false.
    const bool correct = entry.value(P::JSON_KEY_CORRECT).toBool();
    if (rule.joinsParts) {
        const QJsonArray parts = entry.value(P::JSON_KEY_ANSWERS).toArray();
        // Without parts the "answer" text read above stays in use.
        if (!parts.isEmpty()) {
            QString joined;
            for (const QJsonValue &partValue : parts) {
                const QString part = partValue.toString();
                // Parts are joined in the order received and without a separator, so "A","C" and
                // "C","A" make different keys.
                joined += part;
                if (rule.correct == CorrectAdds::EachPart && correct)
                    out.correctAnswerData.add(part.toLower());
            }
            text = joined;
        }
    }

    // Entries without answers leave no bucket and no count.
    const int count = entry.value(P::JSON_KEY_COUNT).toInt();
    // toInt() gives 0 for an absent count, a non-number or a fraction such as 2.5, and such
    // entries are left out of the tallies.
    if (count >= 1) {
        auto &buckets = rule.buckets == BodyBuckets::Question ? out.body.questionAnswerBuckets : out.body.answerBuckets;
        // insert() replaces, so an answer met again in a later list ends with that list's count
        // and is not added up.
        buckets.insert(text, QuestionAnswerBucket{text, count});
    }
    // Tallies, result ids and whole-key correct answers share this key, so a result id can be
    // looked up by the same text as its count.
    const QString key = lowersKey(rule.keyCase, out.kind) ? text.toLower() : text;
    if (count >= 1)
        (rule.countsCombinations ? out.answersSecond : out.answers).insert(key, count);

    // The correct answer and the result id are kept whatever the count.
    if (rule.correct == CorrectAdds::Key && correct)
        out.correctAnswerData.add(key);
    const QJsonValue resultId = entry.value(clsQuestionV8::JSON_KEY_RESULT_ID);
    // Only an absent member is undefined. A JSON null gets past the test and is stored as empty
    // text.
    if (!resultId.isUndefined())
        out.resultIdMap.insert(key, resultId.toString());
}

// Reads one list when it is an array; returns whether it was.
bool readBucketList(const QJsonValue &list, const BucketListRule &rule, Outputs &out)
{
    if (!list.isArray())
        return false;
    const QJsonArray entries = list.toArray();
    // An element that is not an object reads as an empty one, with count 0, no correct flag and no
    // result id, and so changes nothing.
    for (const QJsonValue &entry : entries)
        readBucketEntry(entry.toObject(), rule, out);
    return true;
}

void logBucketTallies(const char *function, const Outputs &out)
{
    // The logger below is built by hand and bypasses the category check that the qCDebug macro
    // makes, so the check stands here.
    if (!qxCategory().isDebugEnabled())
        return;
    // The function name is passed in so that the line names the public reader and not this helper.
    // Only sizes are logged, no answer texts.
    QMessageLogger(__FILE__, __LINE__, function).debug(qxCategory()).nospace()
        << "answerBuckets: "
        << " answers:" << out.answers.size() << ", answersSecond:" << out.answersSecond.size()
        << ", resultIds:" << out.resultIdMap.size();
}

// The lists of "answerBuckets" (only "allAnswers" for a
// remote-only course), a debug line after each list read.
void readAnswerBuckets(const QJsonObject &question, bool allAnswersOnly, const char *function, Outputs &out)
{
    const QJsonValue bucketsValue = question.value(P::JSON_KEY_ANSWER_BUCKETS);
    if (!bucketsValue.isObject())
        return;
    const QJsonObject buckets = bucketsValue.toObject();
    const bool multiple = out.kind == AnswerKind::Multiple;
    const BucketListRule *rules = multiple ? kCombinationListRules : kAnswerListRules;
    // The pointer chosen above no longer knows its array's length, so the count must be picked by
    // the same condition.
    const size_t ruleCount = multiple ? std::size(kCombinationListRules) : std::size(kAnswerListRules);
    // Reads one list for a remote-only course, otherwise four for a multiple-answer question and
    // three for the other kinds.
    for (size_t i = 0; i < (allAnswersOnly ? 1 : ruleCount); ++i) {
        if (readBucketList(buckets.value(*rules[i].listKey), rules[i], out))
            logBucketTallies(function, out);
    }
}

// Target questions: the regions of the correct results.
void readCorrectRegions(const QJsonObject &question, QJsonArray &correctLocationsArray)
{
    const QJsonValue results = question.value(P::JSON_KEY_RESULTS);
    if (!results.isArray())
        return;
    for (const QJsonValue &resultValue : results.toArray()) {
        const QJsonObject result = resultValue.toObject();
        // Results not flagged correct are passed over, so their regions never reach the caller.
        if (!result.value(P::JSON_KEY_CORRECT).toBool())
            continue;
        const QJsonObject region = result.value(P::JSON_KEY_REGION).toObject();
        // The whole region object is appended, but only if its coordinates are an array. Regions
        // already in the caller's array stay.
        if (region.value(P::JSON_KEY_CORDINATES).isArray())
            correctLocationsArray.append(region);
    }
}

// Target questions: the points students placed, as one graded answer entry.
void readPlacedPoints(const QJsonObject &question, AnswerBody &body)
{
    const QJsonValue points = question.value(P::JSON_KEY_USER_SUBMITTED_COORDINATES);
    if (!points.isArray())
        return;
    // One entry stands for all points of the question. An empty points array still appends an
    // entry, with no locations in it.
    TargetGradedAnswerData entry;
    entry.answerGraded = question.value(P::JSON_KEY_GRADED).toBool();
    for (const QJsonValue &pointValue : points.toArray()) {
        const QJsonObject point = pointValue.toObject();
        TargetAnswerLocation location;
        // A missing or non-numeric index or coordinate becomes 0; the point itself is kept.
        location.index = point.value(P::ANSWER_LOCATION_INDEX_KEY).toInt();
        location.x = point.value(P::ANSWER_LOCATION_X_KEY).toDouble();
        location.y = point.value(P::ANSWER_LOCATION_Y_KEY).toDouble();
        entry.answerLocations.append(location);
    }
    body.targetGradedAnswers.append(entry);
}

// The clicker votes recorded for the question, as option and combination tallies.
void countClickerVotes(const QMap<QString, QString> &votes, Outputs &out)
{
    // For a multiple-answer question the votes "AC", "A" and "AC" give the options A = 3 and C = 2
    // and the combinations AC = 2 and A = 1. The tallies then hold "a" = 3, "c" = 2 in answers and
    // "ac" = 2, "a" = 1 in answersSecond.
    const bool multiple = out.kind == AnswerKind::Multiple;
    QMap<QString, int> options;
    QMap<QString, int> combinations;
    for (const QString &vote : votes) {
        if (multiple) {
            for (const QChar option : vote)
                ++options[QString(option)];
            // The vote is used as stored, so letters in another order would count as another
            // combination.
            ++combinations[vote];
        } else {
            ++options[vote];
        }
    }
    const bool lower = isChoice(out.kind);
    for (auto it = options.cbegin(); it != options.cend(); ++it) {
        // The body's buckets keep the vote's own case for every kind, while answers gets
        // lower-cased keys for choice questions.
        out.body.questionAnswerBuckets.insert(it.key(), QuestionAnswerBucket{it.key(), it.value()});
        out.answers.insert(lower ? it.key().toLower() : it.key(), it.value());
    }
    // Empty unless the question is a multiple-answer one, so answerBuckets and answersSecond stay
    // untouched for the other kinds.
    for (auto it = combinations.cbegin(); it != combinations.cend(); ++it) {
        out.body.answerBuckets.insert(it.key(), QuestionAnswerBucket{it.key(), it.value()});
        out.answersSecond.insert(it.key().toLower(), it.value());
    }
}

// Grading inputs from "results". Without `withBest` only the first
// row (correct instructor answers) applies.
void readResultsForGrading(const QJsonObject &question, bool withBest, Outputs &out)
{
    const QJsonValue results = question.value(P::JSON_KEY_RESULTS);
    if (!results.isArray())
        return;
    const bool choice = isChoice(out.kind);
    for (const QJsonValue &resultValue : results.toArray()) {
        const QJsonObject result = resultValue.toObject();
        const QString answer = result.value(P::JSON_KEY_ANSWER).toString();
        const bool correct = result.value(P::JSON_KEY_CORRECT).toBool();
        const bool instructorAnswer = result.value(P::JSON_KEY_INSTRUCTOR_ANSWER).toBool();
        const bool best = result.value(P::JSON_KEY_BEST).toBool();

        // Both flags are needed: a student's correct answer or an instructor's incorrect one adds
        // no correct answer here.
        if (correct && instructorAnswer) {
            if (choice) {
                // Added as written, whereas the bucket lists add their correct answers under the
                // key, lower-cased for choice questions.
                out.correctAnswerData.add(answer);
                out.correctAnswerOther = false;
            } else {
                out.correctAnswerOtherResponse.add(answer);
                // The kind is the same for every result, so the flag ends true exactly when a
                // question of a non-choice kind has at least one correct instructor answer.
                out.correctAnswerOther = true;
            }
        }
        if (withBest && !choice) {
            // An instructor's best answer only raises the flag; another best answer goes to the
            // list as text. "best" is enough for that, whether or not the result is also flagged
            // correct.
            if (instructorAnswer && best)
                out.bestCorrectAnswerOther = true;
            else if (best)
                out.bestCorrectAnswerResponse.add(answer);
        }

        // Kept for every result that has one, correct or not, under the answer text as written.
        const QJsonValue resultId = result.value(clsQuestionV8::JSON_KEY_RESULT_ID);
        if (!resultId.isUndefined())
            out.resultIdMap.insert(answer, resultId.toString());
    }
}

// One question object; with `votes` as for a remote-only course.
AnswerBody readQuestion(const QJsonObject &question, const RemoteVoteMap *votes, const char *function, Outputs &out)
{
    // Without a question id only the grading inputs are read.
    const QJsonValue questionId = question.value(P::QuestionIdKey);
    // An absent or non-text id skips the tallies, the count and the target data, and the body's
    // question id stays at its default.
    if (questionId.isString()) {
        out.body.questionId = questionId.toString();
        if (votes) {
            const auto questionVotes = votes->constFind(out.body.questionId);
            // A question with no recorded votes keeps the default count and gets no vote tallies,
            // but its bucket lists are still read.
            if (questionVotes != votes->cend()) {
                // The map holds one vote per key, so its size is the number of voters, not of
                // chosen options.
                out.body.count = int(questionVotes->size());
                countClickerVotes(*questionVotes, out);
            }
        } else {
            const QJsonValue responseCount = question.value(P::JSON_KEY_RESPONSE_COUNT);
            // A response count that is not a number leaves the body's default in place.
            if (responseCount.isDouble())
                out.body.count = responseCount.toInt();
        }

        // Regions and placed points belong to target questions and are not read for a remote-only
        // course.
        if (!votes && out.kind == AnswerKind::Target) {
            readCorrectRegions(question, out.correctLocationsArray);
            readPlacedPoints(question, out.body);
        }

        // The overview and "allAnswers" replace vote tallies of the same key.
        readBucketList(question.value(P::JSON_KEY_ANSWER_OVERVIEW), kOverviewRule, out);
        // Comes after the overview, so for a single-answer question "B" with 3 there and 4 in
        // "allAnswers" ends as 4, not 7.
        readAnswerBuckets(question, votes != nullptr, function, out);
    }

    // Stands outside the id check on purpose of the rule above: correct and best answers are
    // filled even when the question has no id.
    readResultsForGrading(question, true, out);
    return out.body;
}

} // namespace

namespace {

// Both activity-service readers: every output starts cleared, then the
// question is read, with the remote votes for a remote-only course.
AnswerBody readActivityQuestion(const QJsonObject &question, const RemoteVoteMap *remoteVotesByQuestion,
                                const char *function, Answers &answers, Answers &answersSecond,
                                StringToStringMap &resultIdMap, QStringList &correctAnswerData,
                                QStringList &correctAnswerOtherResponse, bool &correctAnswerOther,
                                QJsonArray &correctLocationsArray, QStringList &bestCorrectAnswerResponse,
                                bool &bestCorrectAnswerOther)
{
    AnswerBody body;
    // Both flags must be reset by hand, since the grading step sets them only for matching results
    // and never turns the best flag back to false.
    correctAnswerOther = false;
    bestCorrectAnswerOther = false;
    // Building this empties the three text lists through UniqueList. The two tallies, the result
    // ids and the locations array keep what the caller had in them.
    Outputs out{answerKindOf(question),
                body,
                answers,
                answersSecond,
                resultIdMap,
                UniqueList(correctAnswerData),
                UniqueList(correctAnswerOtherResponse),
                correctAnswerOther,
                correctLocationsArray,
                UniqueList(bestCorrectAnswerResponse),
                bestCorrectAnswerOther};
    return readQuestion(question, remoteVotesByQuestion, function, out);
}

} // namespace

AnswerBody clsVellSocketJsonParser::answerBodyForActivityService(
    QJsonObject question, Answers &answers, Answers &answersSecond, StringToStringMap &resultIdMap,
    QStringList &correctAnswerData, QStringList &correctAnswerOtherResponse, bool &correctAnswerOther,
    QJsonArray &correctLocationsArray, QStringList &bestCorrectAnswerResponse, bool &bestCorrectAnswerOther)
{
    // The null pointer selects the service's own response count and tallies instead of clicker
    // votes.
    return readActivityQuestion(question, nullptr, Q_FUNC_INFO, answers, answersSecond, resultIdMap, correctAnswerData,
                                correctAnswerOtherResponse, correctAnswerOther, correctLocationsArray,
                                bestCorrectAnswerResponse, bestCorrectAnswerOther);
}

AnswerBody clsVellSocketJsonParser::answerBodyForActivityServiceForRemoteOnlyCourse(
    QJsonObject question, Answers &answers, Answers &answersSecond, StringToStringMap &resultIdMap,
    QStringList &correctAnswerData, QStringList &correctAnswerOtherResponse, bool &correctAnswerOther,
    QJsonArray &correctLocationsArray, QStringList &bestCorrectAnswerResponse, bool &bestCorrectAnswerOther,
    const RemoteVoteMap &remoteVotesByQuestion)
{
    // Passing a pointer is what marks the course as remote-only. Even an empty vote map does so,
    // and the service's response count is then not read.
    return readActivityQuestion(question, &remoteVotesByQuestion, Q_FUNC_INFO, answers, answersSecond, resultIdMap,
                                correctAnswerData, correctAnswerOtherResponse, correctAnswerOther,
                                correctLocationsArray, bestCorrectAnswerResponse, bestCorrectAnswerOther);
}

// Reads the id, the response count, the target data and the correct instructor answers, but no
// bucket lists, so answers and answersSecond are left as they came.
AnswerBody clsVellSocketJsonParser::answerBodyForPreAuthoredQuiz(QJsonObject question, Answers &answers,
                                                                 Answers &answersSecond, StringToStringMap &resultIdMap,
                                                                 QStringList &correctAnswerData,
                                                                 QStringList &correctAnswerOtherResponse,
                                                                 bool &correctAnswerOther,
                                                                 QJsonArray &correctLocationsArray)
{
    // No best answers here; they go nowhere.
    AnswerBody body;
    correctAnswerOther = false;
    QStringList unusedBest;
    bool unusedBestOther = false;
    Outputs out{answerKindOf(question),
                body,
                answers,
                answersSecond,
                resultIdMap,
                UniqueList(correctAnswerData),
                UniqueList(correctAnswerOtherResponse),
                correctAnswerOther,
                correctLocationsArray,
                UniqueList(unusedBest),
                unusedBestOther};

    // Unlike the live reader, nothing at all without a question id.
    const QJsonValue questionId = question.value(QuestionIdKey);
    // By now the two correct-answer lists are empty and the flag is false, so the caller gets no
    // leftovers of an earlier question.
    if (!questionId.isString())
        return body;

    body.questionId = questionId.toString();
    const QJsonValue responseCount = question.value(JSON_KEY_RESPONSE_COUNT);
    if (responseCount.isDouble())
        body.count = responseCount.toInt();

    if (out.kind == AnswerKind::Target) {
        readCorrectRegions(question, correctLocationsArray);
        readPlacedPoints(question, body);
    }

    readResultsForGrading(question, false, out);
    return body;
}

// Works from the question's top-level "correctAnswers" array, not from "answerBuckets" or
// "results", and leaves both tallies and the locations array alone.
AnswerBody clsVellSocketJsonParser::correctAnswerForActivityService(
    QJsonObject question, Answers &answers, Answers &answersSecond, StringToStringMap &resultIdMap,
    QStringList &correctAnswerData, QStringList &correctAnswerOtherResponse, bool &correctAnswerOther,
    QJsonArray &correctLocationsArray, QStringList &bestCorrectAnswerResponse, bool &bestCorrectAnswerOther)
{
    Q_UNUSED(answers);
    Q_UNUSED(answersSecond);
    Q_UNUSED(correctLocationsArray);

    AnswerBody body;
    // Empties correctAnswerData. Together with the resets below it runs before the early returns,
    // so these outputs are clean on every path.
    UniqueList correct(correctAnswerData);
    correctAnswerOtherResponse.clear();
    bestCorrectAnswerResponse.clear();
    correctAnswerOther = false;
    bestCorrectAnswerOther = false;

    const QString answerType = question.value(JSON_KEY_ANSWER_TYPE).toString();
    qCDebug(qxCategory) << Q_FUNC_INFO << "answerType=" << answerType;

    // Nothing without a question id; only single-answer questions carry
    // correct answers here.
    const QJsonValue questionId = question.value(QuestionIdKey);
    if (!questionId.isString())
        return body;
    body.questionId = questionId.toString();
    // The id is already set, so the caller can still tell which question the event named.
    if (answerType != clsQuestionV8::QUESTION_ANSWER_TYPE_SINGLE_ANSWER)
        return body;

    const QJsonValue correctAnswers = question.value(JSON_KEY_CORRECT_ANSWERS);
    if (correctAnswers.isArray()) {
        for (const QJsonValue &entryValue : correctAnswers.toArray()) {
            const QJsonObject entry = entryValue.toObject();
            const QString answer = entry.value(JSON_KEY_ANSWER).toString();
            // Without this an entry lacking a text could put an empty correct answer in the list
            // and an empty key in the result ids.
            if (answer.isEmpty())
                continue;
            // The raw value is kept because toBool() would turn a numeric flag into false.
            const QJsonValue correctValue = entry.value(JSON_KEY_CORRECT);
            bool isCorrect = false;
            if (correctValue.isBool()) {
                isCorrect = correctValue.toBool();
            } else if (correctValue.isDouble()) {
                // Some pushes send the flag as a number; 1 or more means correct.
                qCDebug(qxCategory) << Q_FUNC_INFO << "correctAnswerObj[JSON_KEY_CORRECT].isBool()=" << false;
                // 1 and 2 count as correct, 0 and 0.5 do not. A flag that is neither a boolean nor
                // a number leaves the answer incorrect.
                isCorrect = correctValue.toDouble() >= 1.0;
            }
            if (isCorrect)
                correct.add(answer);
            const QJsonValue resultId = entry.value(clsQuestionV8::JSON_KEY_RESULT_ID);
            // Stored for incorrect entries too. The key is lower-cased while the correct answer
            // keeps its case: "B" goes into the list as "B" and its id under "b".
            if (!resultId.isUndefined())
                resultIdMap.insert(answer.toLower(), resultId.toString());
        }
    }

    // The result id count includes entries the caller's map already held, since that map is added
    // to and not cleared.
    qCDebug(qxCategory) << Q_FUNC_INFO << "correctAnswerData=" << correctAnswerData
                        << ",resultIds:" << resultIdMap.size();
    return body;
}
