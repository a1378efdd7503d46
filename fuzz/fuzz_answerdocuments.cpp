// Feeds arbitrary JSON through every answer-document reader of the session
// message parser: the input as JSON text, and a document built from the input
// bytes out of the keys and values the readers look for, so deep paths are
// reached without a seed corpus. Checks what must hold whatever the input.
#include "api/clsVellSocketJsonParser.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

using P = clsVellSocketJsonParser;

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

namespace {

const char *const kKeys[] = {
    "questionId", "count", "userAnswers", "userId", "userAnswerCount", "isClicker", "questionAnswerBuckets",
    "bucketLabel", "countValue", "targetGradedAnswers", "answerId", "answerGraded", "answerLocations", "index", "x",
    "y", "answerCorrect", "data", "questions", "responseCount", "answerOverview", "answerType", "answer", "answers",
    "correct", "instructorAnswer", "answerBuckets", "results", "region", "graded", "best", "coordinates",
    "user_submitted_coordinates", "allAnswers", "correctAnswers", "incorrectAnswers", "partiallyCorrectAnswers",
    "confidenceSummary", "confidenceRating", "resultId", "remoteEvents", "remoteEventType", "remoteIdentifier",
    "value",
};

const char *const kTexts[] = {
    "SINGLE_ANSWER", "MULTIPLE_ANSWER", "SHORT_ANSWER", "NUMERIC_ANSWER", "TARGET_ANSWER", "STEM_ANSWER",
    "BUTTON_INPUT_EVENT", "TEXT_INPUT_EVENT", "NOT_CONFIDENT", "SOMEWHAT_CONFIDENT", "CONFIDENT", "VERY_CONFIDENT",
    "q1", "q2", "r1", "r2", "A", "B", "AB", " b,a ", "", "\xc3\x84\xc3\x9f", "Paris", "paris",
};

const char *const kAnswerTypes[] = {
    "SINGLE_ANSWER", "MULTIPLE_ANSWER", "SHORT_ANSWER", "NUMERIC_ANSWER", "TARGET_ANSWER", "STEM_ANSWER", "OTHER",
};

template <size_t N>
QString pick(FuzzedDataProvider &in, const char *const (&list)[N])
{
    return QString::fromUtf8(list[in.ConsumeIntegralInRange<size_t>(0, N - 1)]);
}

QJsonValue buildValue(FuzzedDataProvider &in, int depth)
{
    const int kind = in.ConsumeIntegralInRange<int>(0, depth > 4 ? 5 : 7);
    switch (kind) {
    case 0:
        return QJsonValue();
    case 1:
        return in.ConsumeBool();
    case 2:
        return in.ConsumeIntegralInRange<int>(-3, 6);
    case 3:
        return in.ConsumeFloatingPoint<double>();
    case 4:
        return pick(in, kTexts);
    case 5:
        return QString::fromUtf8(in.ConsumeRandomLengthString(16).c_str());
    case 6: {
        QJsonObject object;
        const int members = in.ConsumeIntegralInRange<int>(0, 6);
        for (int i = 0; i < members && in.remaining_bytes() > 0; ++i)
            object.insert(pick(in, kKeys), buildValue(in, depth + 1));
        return object;
    }
    default: {
        QJsonArray array;
        const int elements = in.ConsumeIntegralInRange<int>(0, 6);
        for (int i = 0; i < elements && in.remaining_bytes() > 0; ++i)
            array.append(buildValue(in, depth + 1));
        return array;
    }
    }
}

void check(bool condition)
{
    if (!condition)
        abort();
}

bool hasRepeats(const QStringList &list)
{
    return QSet<QString>(list.cbegin(), list.cend()).size() != list.size();
}

void checkTallies(const AnswerBody &body, const Answers &answers, const Answers &answersSecond)
{
    // Activity-service tallies hold only answers that were given.
    for (const int n : answers)
        check(n >= 1);
    for (const int n : answersSecond)
        check(n >= 1);
    for (const QuestionAnswerBucket &b : body.questionAnswerBuckets)
        check(b.countValue >= 1);
    for (const QuestionAnswerBucket &b : body.answerBuckets)
        check(b.countValue >= 1);
}

void readActivityQuestion(const QJsonObject &question, const RemoteVoteMap &votes)
{
    for (int reader = 0; reader < 4; ++reader) {
        Answers answers;
        Answers answersSecond;
        StringToStringMap resultIdMap;
        QStringList correctAnswerData;
        QStringList correctAnswerOtherResponse;
        bool correctAnswerOther = false;
        QJsonArray correctLocationsArray;
        QStringList bestCorrectAnswerResponse;
        bool bestCorrectAnswerOther = false;
        AnswerBody body;
        switch (reader) {
        case 0:
            body = P::answerBodyForActivityService(question, answers, answersSecond, resultIdMap, correctAnswerData,
                                                   correctAnswerOtherResponse, correctAnswerOther,
                                                   correctLocationsArray, bestCorrectAnswerResponse,
                                                   bestCorrectAnswerOther);
            checkTallies(body, answers, answersSecond);
            break;
        case 1:
            body = P::answerBodyForActivityServiceForRemoteOnlyCourse(
                question, answers, answersSecond, resultIdMap, correctAnswerData, correctAnswerOtherResponse,
                correctAnswerOther, correctLocationsArray, bestCorrectAnswerResponse, bestCorrectAnswerOther, votes);
            checkTallies(body, answers, answersSecond);
            check(body.targetGradedAnswers.isEmpty() && correctLocationsArray.isEmpty());
            if (question.value(P::QuestionIdKey).isString())
                check(body.count == votes.value(body.questionId).size());
            break;
        case 2:
            body = P::answerBodyForPreAuthoredQuiz(question, answers, answersSecond, resultIdMap, correctAnswerData,
                                                   correctAnswerOtherResponse, correctAnswerOther,
                                                   correctLocationsArray);
            check(answers.isEmpty() && answersSecond.isEmpty());
            break;
        default:
            body = P::correctAnswerForActivityService(question, answers, answersSecond, resultIdMap,
                                                      correctAnswerData, correctAnswerOtherResponse,
                                                      correctAnswerOther, correctLocationsArray,
                                                      bestCorrectAnswerResponse, bestCorrectAnswerOther);
            check(correctAnswerOtherResponse.isEmpty() && bestCorrectAnswerResponse.isEmpty());
            check(!correctAnswerOther && !bestCorrectAnswerOther);
            break;
        }
        check(!hasRepeats(correctAnswerData));
        check(!hasRepeats(correctAnswerOtherResponse));
        check(!hasRepeats(bestCorrectAnswerResponse));
        if (!question.value(P::QuestionIdKey).isString())
            check(body == AnswerBody());
    }
}

void readDocument(const QJsonDocument &doc, int questionType, RemoteVoteMap &votes)
{
    const QJsonObject object = doc.object();
    const QJsonArray array = doc.array();

    // Activity-service question objects, under every answer type.
    readActivityQuestion(object, votes);
    for (const char *answerType : kAnswerTypes) {
        QJsonObject typed = object;
        typed.insert(P::JSON_KEY_ANSWER_TYPE, QString::fromUtf8(answerType));
        readActivityQuestion(typed, votes);
    }

    // Question-list buckets and graded target answers.
    Answers answers;
    const AnswerBody buckets = P::answerBody(object, questionType, answers);
    check(buckets.count == buckets.questionAnswerBuckets.size());
    const AnswerBody targets = P::answerBody(array, questionType, answers);
    check(targets.count == targets.targetGradedAnswers.size());

    // Answer events and clicker votes.
    clsVellSocketJsonParser parser;
    Answers answersSecond;
    QString questionId;
    bool found = false;
    int responseCount = 0;
    int second = 1;
    StringToStringMap resultIdMap;
    QString answerType;
    QJsonObject questionsObj;
    AnswerBody event = parser.answerBody(questionType, answers, answersSecond, questionId, found, responseCount,
                                         second, resultIdMap, answerType, questionsObj, doc);
    check(second == 0);
    if (!found)
        check(event == AnswerBody() && answers.isEmpty() && answersSecond.isEmpty() && resultIdMap.isEmpty());
    check(P::getAnswerTypeFromPythonFetchAnswerEvent(doc) == answerType);
    // A reply taken for a tally names its question and a count of answers.
    if (P::isTallyOfQuestion(doc, questionId))
        check(found && !questionId.isEmpty() && responseCount >= 0);
    check(!P::isTallyOfQuestion(doc, QString()));
    (void)P::isUSBAnswerEvent(doc);

    int answerCount = 0;
    event = parser.answerBodyForRemoteOnlyCourse(questionType, answers, answersSecond, questionId, found, answerCount,
                                                 second, resultIdMap, answerType, questionsObj, doc, votes);
    check(second == 0);
    if (!found)
        check(event == AnswerBody());
    check(answerType.isEmpty() == object.value(QStringLiteral("remoteEvents")).toArray().isEmpty());
    for (const auto &questionVotes : votes)
        check(questionVotes.size() >= 1);
    // The class-wide map grows with the class; keep the fuzzer's bounded.
    if (votes.size() > 64)
        votes.clear();

    // Confidence summaries, as given and as the first element of an array.
    ConfidenceRatings ratings;
    for (const QJsonDocument &summaryDoc : {doc, QJsonDocument(QJsonArray{object})}) {
        const ConfidenceRatingSummaryBody summary =
            parser.confidenceRatingSummaryBody(0, ratings, questionId, found, summaryDoc);
        if (found) {
            check(summary.questionId == questionId);
            check(summary.confidenceRatings.size() <= ratings.size());
            for (const quint32 n : summary.confidenceRatings)
                check(summary.totalCount >= n);
        } else {
            check(summary == ConfidenceRatingSummaryBody() && ratings.isEmpty());
        }
    }

    // The document as the body of a session message.
    const QByteArray body = doc.toJson(QJsonDocument::Compact);
    const QByteArray frame = "{\"content-type\":\"text/json\",\"Content-Length\":" + QByteArray::number(body.size())
        + ",\"Content-MD5\":\"" + QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex()
        + "\",\"resource\":[\"sessionQuestionEvent\"]}\n\n" + body;
    if (parser.parse(frame)) {
        const AnswerBody message = parser.answerBody(questionType, answers);
        check(message == parser.currentAnswerBody);
        if (!object.value(P::QuestionIdKey).isString())
            check(message == AnswerBody());
    }
}

void filterVotes(const QString &vote)
{
    for (const char *answerType : kAnswerTypes) {
        const QString filtered = P::trimAndFilterVote(vote, QString::fromUtf8(answerType));
        if (qstrcmp(answerType, "MULTIPLE_ANSWER") == 0) {
            // Letters A to E, each at most once, in order.
            for (int i = 1; i < filtered.size(); ++i)
                check(filtered.at(i - 1) < filtered.at(i));
            for (const QChar c : filtered)
                check(c >= u'A' && c <= u'E');
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    Q_UNUSED(installed)
    static RemoteVoteMap votes;

    const QByteArray input(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    FuzzedDataProvider in(data, size);
    const int questionType = in.ConsumeIntegralInRange<int>(-1, 9);

    // The input as JSON text.
    const QJsonDocument raw = QJsonDocument::fromJson(input);
    if (!raw.isNull())
        readDocument(raw, questionType, votes);

    // A document built from the input bytes.
    const QJsonValue built = buildValue(in, 0);
    if (built.isObject())
        readDocument(QJsonDocument(built.toObject()), questionType, votes);
    else if (built.isArray())
        readDocument(QJsonDocument(built.toArray()), questionType, votes);

    filterVotes(QString::fromUtf8(input));
    return 0;
}
