// Readers of answer documents (question-list buckets, graded target answers,
// session message bodies, answer events) and of the clicker votes that the
// cloud relays for remote-only courses.
#include "api/clsVellSocketJsonParser.h"

#include "api/clsQuestionTypes.h"
#include "api/clsQuestionV8.h"
#include "api/clsVellLogScrubber.h"
#include "api/globalLogText.h"
#include "util/qxlog.h"

#include <cmath>
#include <limits>

using P = clsVellSocketJsonParser;

namespace {

const QString kRemoteEventsKey = QStringLiteral("remoteEvents");
const QString kRemoteEventTypeKey = QStringLiteral("remoteEventType");
const QString kRemoteIdentifierKey = QStringLiteral("remoteIdentifier");
const QString kRemoteValueKey = QStringLiteral("value");
const QString kButtonInputEvent = QStringLiteral("BUTTON_INPUT_EVENT");
const QString kTextInputEvent = QStringLiteral("TEXT_INPUT_EVENT");

// One row of the two conversion tables below. The first table is searched by question type and the
// second by answer type, and in both the first matching row wins.
struct TypeAndAnswerType
{
    int questionType;
    // Held by address because the strings are static objects defined elsewhere. The address is
    // valid even before such a string is constructed, so the tables don't depend on static
    // initialisation order. The string itself is read only when a lookup dereferences it.
    const QString *answerType;
};

// Question type to the cloud's answer type; anything else is single-answer.
const TypeAndAnswerType kAnswerTypeOfQuestionType[] = {
    {clsQuestionTypes::POLL_QUESTION_MC, &clsQuestionV8::QUESTION_ANSWER_TYPE_SINGLE_ANSWER},
    {clsQuestionTypes::POLL_QUESTION_NUMERIC, &clsQuestionV8::QUESTION_ANSWER_TYPE_NUMERIC_ANSWER},
    {clsQuestionTypes::POLL_QUESTION_SA, &clsQuestionV8::QUESTION_ANSWER_TYPE_SHORT_ANSWER},
    {clsQuestionTypes::POLL_QUESTION_LA, &clsQuestionV8::QUESTION_ANSWER_TYPE_SINGLE_ANSWER},
    {clsQuestionTypes::POLL_QUESTION_TARGET, &clsQuestionV8::QUESTION_ANSWER_TYPE_TARGET_ANSWER},
    {clsQuestionTypes::POLL_QUESTION_MA, &clsQuestionV8::QUESTION_ANSWER_TYPE_MULTIPLE_ANSWER},
    {clsQuestionTypes::POLL_QUESTION_GROUP_MC, &clsQuestionV8::QUESTION_ANSWER_TYPE_SINGLE_ANSWER},
    {clsQuestionTypes::POLL_QUESTION_STEM, &clsQuestionV8::QUESTION_ANSWER_TYPE_STEM_ANSWER},
};

// The cloud's answer type to question type; anything else is multiple choice.
const TypeAndAnswerType kQuestionTypeOfAnswerType[] = {
    {clsQuestionTypes::POLL_QUESTION_MC, &clsQuestionV8::QUESTION_ANSWER_TYPE_SINGLE_ANSWER},
    {clsQuestionTypes::POLL_QUESTION_MA, &clsQuestionV8::QUESTION_ANSWER_TYPE_MULTIPLE_ANSWER},
    {clsQuestionTypes::POLL_QUESTION_SA, &clsQuestionV8::QUESTION_ANSWER_TYPE_SHORT_ANSWER},
    {clsQuestionTypes::POLL_QUESTION_STEM, &clsQuestionV8::QUESTION_ANSWER_TYPE_STEM_ANSWER},
    {clsQuestionTypes::POLL_QUESTION_NUMERIC, &clsQuestionV8::QUESTION_ANSWER_TYPE_NUMERIC_ANSWER},
    {clsQuestionTypes::POLL_QUESTION_TARGET, &clsQuestionV8::QUESTION_ANSWER_TYPE_TARGET_ANSWER},
};

// Options a clicker remote can send for a multiple-answer question, in order.
const QChar kRemoteOptions[] = {u'A', u'B', u'C', u'D', u'E'};

// Bucket shape: every bucket of "questionAnswerBuckets", in key order.
void readQuestionAnswerBuckets(const QJsonObject &bucketsObject, int questionType, bool countsBuckets, Answers &answers,
                               AnswerBody &body)
{
    // Multiple-choice labels are lower-cased as keys of answers, while the bucket stored in the
    // body keeps its spelling. A bucket labelled "B" with count 3 gives answers "b" = 3 and a
    // bucketLabel of "B". For other question types both use the label as sent.
    const bool lower = questionType == clsQuestionTypes::POLL_QUESTION_MC;
    for (auto it = bucketsObject.constBegin(); it != bucketsObject.constEnd(); ++it) {
        // A bucket that is not an object reads as an empty one, so it still yields an entry with
        // an empty label and count 0.
        const QJsonObject bucketObject = it.value().toObject();
        QuestionAnswerBucket bucket;
        bucket.bucketLabel = bucketObject.value(P::BucketLabelKey).toString();
        bucket.countValue = bucketObject.value(P::CountValueKey).toInt();
        body.questionAnswerBuckets.insert(it.key(), bucket);
        // This counts buckets, not votes: two buckets with counts 5 and 3 add 2 to the body's
        // count. Callers that take the count from the document pass false.
        if (countsBuckets)
            ++body.count;
        answers.insert(lower ? bucket.bucketLabel.toLower() : bucket.bucketLabel, bucket.countValue);
    }
}

// Target shape: one graded answer entry per element, in order.
void readTargetGradedAnswers(const QJsonArray &gradedAnswers, bool countsEntries, AnswerBody &body)
{
    for (const QJsonValue &gradedValue : gradedAnswers) {
        // Missing or mistyped fields fall back to false, an empty string or zero, so each element
        // yields an entry and the body's list keeps the length and order of the array.
        const QJsonObject graded = gradedValue.toObject();
        TargetGradedAnswerData entry;
        entry.answerGraded = graded.value(P::ANSWER_GRADED_KEY).toBool();
        entry.answerId = graded.value(P::ANSWER_ID_KEY).toString();
        entry.userId = graded.value(P::USER_ID_KEY).toString();
        // A missing location list reads as an empty array and leaves the entry without locations.
        for (const QJsonValue &locationValue : graded.value(P::ANSWER_LOCATIONS_KEY).toArray()) {
            const QJsonObject locationObject = locationValue.toObject();
            TargetAnswerLocation location;
            location.answerCorrect = locationObject.value(P::ANSWER_LOCATION_ANSWER_CORRECT_KEY).toBool();
            location.index = locationObject.value(P::ANSWER_LOCATION_INDEX_KEY).toInt();
            location.x = locationObject.value(P::ANSWER_LOCATION_X_KEY).toDouble();
            location.y = locationObject.value(P::ANSWER_LOCATION_Y_KEY).toDouble();
            entry.answerLocations.append(location);
        }
        body.targetGradedAnswers.append(entry);
        if (countsEntries)
            ++body.count;
    }
}

// An answer event's root: its "data" object when it has one.
QJsonObject answerEventRoot(const QJsonDocument &doc)
{
    // A document that holds an array or nothing gives an empty object here, so callers then find
    // no questions instead of failing.
    const QJsonObject top = doc.object();
    const QJsonValue data = top.value(P::JSON_KEY_DATA);
    return data.isObject() ? data.toObject() : top;
}

// The last element of "questions", or false when there is none.
bool lastQuestionOf(const QJsonObject &root, QJsonObject &question)
{
    // A missing or non-array value also reads as empty and returns false, leaving the caller's
    // object untouched.
    const QJsonArray questions = root.value(P::JSON_KEY_QUESTIONS).toArray();
    if (questions.isEmpty())
        return false;
    // If the last element is not an object, the result is an empty object and still true, so
    // callers must check for the keys they need.
    question = questions.last().toObject();
    return true;
}

// JSON from the cloud is logged only in its scrubbed form.
QString loggableQuestion(const QJsonObject &object)
{
    return scrubbedJson(QJsonDocument(object));
}

} // namespace

// Builds a separate body from one question object and leaves currentAnswerBody alone. Bucket
// counts are added to answers without clearing it first, so the caller decides what it holds
// beforehand. Without a bucket object both stay as they were.
AnswerBody clsVellSocketJsonParser::answerBody(const QJsonObject &question, int questionType, Answers &answers)
{
    AnswerBody body;
    const QJsonValue buckets = question.value(QuestionAnswerBuckets);
    if (buckets.isObject())
        readQuestionAnswerBuckets(buckets.toObject(), questionType, true, answers, body);
    return body;
}

AnswerBody clsVellSocketJsonParser::answerBody(const QJsonArray &targetGradedAnswers, int questionType,
                                               Answers &answers)
{
    // Graded target answers carry no bucket labels, so there is nothing to put into answers and no
    // label case to choose. The body's count goes up by one per array element.
    Q_UNUSED(questionType);
    Q_UNUSED(answers);
    AnswerBody body;
    readTargetGradedAnswers(targetGradedAnswers, true, body);
    return body;
}

// Reads the parser's own document rather than an argument and leaves the result in
// currentAnswerBody as well as returning a copy. The question id is the gate: without a string id
// nothing else is read and answers is not touched.
AnswerBody clsVellSocketJsonParser::answerBody(int questionType, Answers &answers)
{
    clearAnswerBody();
    const QJsonObject body = document.object();
    const QJsonValue questionId = body.value(QuestionIdKey);
    if (!questionId.isString())
        return currentAnswerBody;

    currentAnswerBody.questionId = questionId.toString();
    const QJsonValue count = body.value(CountKey);
    // A count sent as text, such as "4", is ignored, while a number with a fraction reads as 0
    // because toInt accepts whole numbers only.
    if (count.isDouble())
        currentAnswerBody.count = count.toInt();

    const QJsonValue graded = body.value(TARGET_GRADED_ANSWERS_KEY);
    // Passes false because the count was already taken from the document. Counting here too would
    // turn a count of 4 with four graded entries into 8. The bucket call below passes false for
    // the same reason.
    if (graded.isArray())
        readTargetGradedAnswers(graded.toArray(), false, currentAnswerBody);

    const QJsonValue userAnswers = body.value(UserAnswersKey);
    if (userAnswers.isArray()) {
        for (const QJsonValue &userValue : userAnswers.toArray()) {
            const QJsonObject userObject = userValue.toObject();
            UserAnswer user;
            user.userId = userObject.value(UserIdKey).toString();
            user.userAnswerCount = userObject.value(UserAnswerCountKey).toInt();
            user.isClicker = userObject.value(IsClickerKey).toBool();
            currentAnswerBody.userAnswers.append(user);
        }
    }

    const QJsonValue buckets = body.value(QuestionAnswerBuckets);
    if (buckets.isObject())
        readQuestionAnswerBuckets(buckets.toObject(), questionType, false, answers, currentAnswerBody);
    return currentAnswerBody;
}

// Reads an answer event passed in as doc. The outputs are reset first, so values from an earlier
// event can't survive when this one has no question. The exception is questionsObj, which is
// written only when a question is present. With found false, the activity-service step is skipped.
AnswerBody clsVellSocketJsonParser::answerBody(int questionType, Answers &answers, Answers &answersSecond,
                                               QString &questionId, bool &found, int &responseCount, int &unused,
                                               StringToStringMap &resultIdMap, QString &answerType,
                                               QJsonObject &questionsObj, QJsonDocument doc)
{
    Q_UNUSED(questionType);

    clearAnswerBody();
    answers.clear();
    answersSecond.clear();
    resultIdMap.clear();
    questionId = QString();
    found = false;
    responseCount = 0;
    unused = 0;

    // Of the event's questions only the last counts.
    QString eventAnswerType;
    QJsonObject question;
    if (lastQuestionOf(answerEventRoot(doc), question)) {
        if (question.contains(JSON_KEY_RESPONSE_COUNT))
            responseCount = question.value(JSON_KEY_RESPONSE_COUNT).toInt();
        // The presence of the key decides found, not the type of its value: a numeric id sets
        // found to true and leaves questionId empty.
        if (question.contains(QuestionIdKey)) {
            questionId = question.value(QuestionIdKey).toString();
            found = true;
        }
        if (question.contains(JSON_KEY_ANSWER_TYPE))
            eventAnswerType = question.value(JSON_KEY_ANSWER_TYPE).toString();
        questionsObj = question;
    }

    // Set before the early return below, so the caller gets the answer type even when the question
    // has no id. With no question at all it is a null string.
    answerType = eventAnswerType;

    // The grading inputs are not wanted here.
    if (!found)
        return currentAnswerBody;
    QStringList correctAnswerData;
    QStringList correctAnswerOtherResponse;
    bool correctAnswerOther = false;
    QJsonArray correctLocationsArray;
    QStringList bestCorrectAnswerResponse;
    bool bestCorrectAnswerOther = false;
    currentAnswerBody = answerBodyForActivityService(
        question, answers, answersSecond, resultIdMap, correctAnswerData, correctAnswerOtherResponse,
        correctAnswerOther, correctLocationsArray, bestCorrectAnswerResponse, bestCorrectAnswerOther);
    return currentAnswerBody;
}

// Picks the question the same way as answerBody does for events, so both report the same answer
// type for one document. No question, or no answer type in it, gives an empty string.
QString clsVellSocketJsonParser::getAnswerTypeFromPythonFetchAnswerEvent(QJsonDocument doc)
{
    QJsonObject question;
    if (!lastQuestionOf(answerEventRoot(doc), question))
        return QString();
    return question.value(JSON_KEY_ANSWER_TYPE).toString();
}

// Tells whether the event's last question has the given id and a usable response count. It changes
// no parser state, so it can be called before answerBody.
bool clsVellSocketJsonParser::isTallyOfQuestion(const QJsonDocument &doc, const QString &questionId)
{
    QJsonObject question;
    // An empty id is refused up front, otherwise it would match a question whose id is an empty
    // string. The lookup comes last in the condition because it also fills question for the checks
    // that follow.
    if (questionId.isEmpty() || !doc.isObject() || !lastQuestionOf(answerEventRoot(doc), question))
        return false;
    const QJsonValue id = question.value(QuestionIdKey);
    if (!id.isString() || id.toString() != questionId)
        return false;
    // An absent count reads as no answers yet; a count that is there must be
    // a whole number.
    const QJsonValue count = question.value(JSON_KEY_RESPONSE_COUNT);
    // Only an absent key counts as no answers yet. An explicit null is not undefined, so it goes
    // on to the number check and is rejected.
    if (count.isUndefined())
        return true;
    if (!count.isDouble())
        return false;
    // Checked as a double because JSON numbers may not fit an int. 0 and 12 pass, while -1, 2.5
    // and 2147483648 are refused; a value that passes can be read with toInt without loss.
    const double n = count.toDouble();
    return n >= 0 && n <= double(std::numeric_limits<int>::max()) && n == std::floor(n);
}

// Looks for the event array at the top level only, not under "data". An empty array also gives
// true, and answerBodyForRemoteOnlyCourse then reports found as false.
bool clsVellSocketJsonParser::isUSBAnswerEvent(QJsonDocument doc)
{
    return doc.object().value(kRemoteEventsKey).isArray();
}

// Several question types share the single-answer type, so the conversion can't always be undone:
// POLL_QUESTION_LA becomes single-answer here, and convertAnswerTypeToQuestionTypeInt turns that
// into POLL_QUESTION_MC.
QString clsVellSocketJsonParser::convertQuestionTypeIntToAnswerType(int questionType)
{
    for (const TypeAndAnswerType &row : kAnswerTypeOfQuestionType) {
        if (row.questionType == questionType)
            return *row.answerType;
    }
    return clsQuestionV8::QUESTION_ANSWER_TYPE_SINGLE_ANSWER;
}

// The comparison is exact and case-sensitive, so an answer type in another spelling falls through
// to multiple choice.
int clsVellSocketJsonParser::convertAnswerTypeToQuestionTypeInt(QString answerType)
{
    for (const TypeAndAnswerType &row : kQuestionTypeOfAnswerType) {
        if (*row.answerType == answerType)
            return row.questionType;
    }
    return clsQuestionTypes::POLL_QUESTION_MC;
}

// Files relayed clicker votes under question and remote, then has the body built from them. Unlike
// the other outputs, remoteVotesByQuestion is not cleared: it belongs to the caller and gathers
// votes over successive calls. Clearing it here would reduce the result to the votes of the latest
// document.
AnswerBody clsVellSocketJsonParser::answerBodyForRemoteOnlyCourse(int questionType, Answers &answers,
                                                                  Answers &answersSecond, QString &questionId,
                                                                  bool &found, int &answerCount, int &unused,
                                                                  StringToStringMap &resultIdMap, QString &answerType,
                                                                  QJsonObject &questionsObj, QJsonDocument doc,
                                                                  RemoteVoteMap &remoteVotesByQuestion)
{
    clearAnswerBody();
    answers.clear();
    answersSecond.clear();
    resultIdMap.clear();
    questionId = QString();
    found = false;
    answerCount = 0;
    unused = 0;
    QString workingAnswerType;

    // A working copy of the document's root. The loop adds the answer type and question id to it,
    // so that the later step finds them in the question object; doc itself stays unchanged.
    QJsonObject question = doc.object();
    const QJsonArray remoteEvents = question.value(kRemoteEventsKey).toArray();
    if (!remoteEvents.isEmpty()) {
        if (question.contains(QuestionIdKey)) {
            questionId = question.value(QuestionIdKey).toString();
            found = true;
        }
        workingAnswerType = convertQuestionTypeIntToAnswerType(questionType);

        for (const QJsonValue &eventValue : remoteEvents) {
            const QJsonObject event = eventValue.toObject();
            // An event without a type is skipped whole, so neither its question id nor its vote is
            // used.
            if (!event.contains(kRemoteEventTypeKey))
                continue;
            const QString eventType = event.value(kRemoteEventTypeKey).toString();
            if (eventType == kButtonInputEvent || eventType == kTextInputEvent)
                question.insert(JSON_KEY_ANSWER_TYPE, workingAnswerType);

            const QString remoteIdentifier = event.value(kRemoteIdentifierKey).toString();
            QString vote;
            // An event without a remote identifier has no key to file a vote under, but its
            // question id is still taken below.
            if (!remoteIdentifier.isEmpty())
                vote = trimAndFilterVote(event.value(kRemoteValueKey).toString(), workingAnswerType);

            // Votes are filed only under the id in the event itself, not under the one at the top
            // level. When events name different questions, the last one sets questionId and the id
            // in the working copy.
            if (event.contains(QuestionIdKey)) {
                const QString eventQuestionId = event.value(QuestionIdKey).toString();
                questionId = eventQuestionId;
                found = true;
                question.insert(QuestionIdKey, eventQuestionId);
                if (!remoteIdentifier.isEmpty()) {
                    // A newer vote of the same remote replaces its older one.
                    QMap<QString, QString> &votes = remoteVotesByQuestion[eventQuestionId];
                    votes.insert(remoteIdentifier, vote);
                    // Counts distinct remotes for this question, including those from earlier
                    // calls. If R1 sends A, R2 sends B and R1 then sends C, the map holds R1 = C
                    // and R2 = B, and the count is 2. It stays 0 when this document stores no
                    // vote.
                    answerCount = int(votes.size());
                }
            }
        }
        // Copied after the loop so that the caller sees the answer type and question id added
        // there.
        questionsObj = question;
    }

    answerType = workingAnswerType;

    if (!found)
        return currentAnswerBody;
    QStringList correctAnswerData;
    QStringList correctAnswerOtherResponse;
    bool correctAnswerOther = false;
    QJsonArray correctLocationsArray;
    QStringList bestCorrectAnswerResponse;
    bool bestCorrectAnswerOther = false;
    currentAnswerBody = answerBodyForActivityServiceForRemoteOnlyCourse(
        question, answers, answersSecond, resultIdMap, correctAnswerData, correctAnswerOtherResponse,
        correctAnswerOther, correctLocationsArray, bestCorrectAnswerResponse, bestCorrectAnswerOther,
        remoteVotesByQuestion);
    // Logs sizes only; the question object in the next message passes through loggableQuestion.
    // Keep votes and raw JSON out of these messages.
    qCDebug(qxCategory) << Q_FUNC_INFO << "answers:" << answers.size() << ", answersSecond:" << answersSecond.size()
                        << ", answerCount=" << answerCount << ", resultIds:" << resultIdMap.size();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "questionType=" << questionType
                                  << ", answerType=" << workingAnswerType
                                  << ", questionsObj=" << loggableQuestion(question);
    return currentAnswerBody;
}

// Normalises a vote according to the answer type. Short and numeric answers lose only their outer
// white space, multiple-answer votes are reduced to option letters, and other types pass through
// unchanged.
QString clsVellSocketJsonParser::trimAndFilterVote(QString vote, QString answerType)
{
    if (answerType == clsQuestionV8::QUESTION_ANSWER_TYPE_SHORT_ANSWER
        || answerType == clsQuestionV8::QUESTION_ANSWER_TYPE_NUMERIC_ANSWER)
        return vote.trimmed();
    if (answerType != clsQuestionV8::QUESTION_ANSWER_TYPE_MULTIPLE_ANSWER)
        return vote;

    // The options pressed, each once, in letter order.
    qCDebug(qxCategory) << Q_FUNC_INFO << "original vote length=" << vote.size();
    // Upper-cased because the options are compared as capitals. A vote of " ca c" becomes "CA C"
    // and then "AC", so the same choice gives the same text whatever the order or repetition of
    // the presses. Characters outside A to E are dropped, and a vote with none of these letters
    // becomes empty.
    const QString pressed = vote.trimmed().toUpper();
    QString filteredVote;
    for (const QChar option : kRemoteOptions) {
        if (pressed.contains(option))
            filteredVote.append(option);
    }
    qCDebug(qxCategory) << Q_FUNC_INFO << "filteredVote options=" << filteredVote.size();
    return filteredVote;
}
