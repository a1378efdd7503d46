/*
 * Serves the activity and question routes of the loopback cloud from in-memory state and builds
 * the result reports that clients poll. Most routes come in two forms: a standardized one with a
 * bearer token and an older signed one with other paths or body shapes. A handler checks date and
 * body without the lock, then takes the state's mutex to look up, change and answer. The route
 * handlers and the test-facing methods work on one shared state, so seeded activities, answers and
 * correct answers show up in the next report. Reports ask the activity state first and turn to a
 * fallback handler only for an activity it does not know.
 */
#include "support/testcloud/TestCloudActivities.h"
#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudRequestChecks.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace testcloud {

// Route patterns; a part that begins with a colon is read back by the handlers through param()
// under the same lower-case name. The paths alone do not tell the two forms apart: the question
// creation routes serve both, and the Authorization header decides.
const char *const TestCloudActivities::CREATE_ACTIVITY_STDZN_POST = "/v2/courses/:courseid/activities";
const char *const TestCloudActivities::CREATE_ACTIVITY_POST = "/v2/activities";
const char *const TestCloudActivities::CREATE_QUESTION_POST = "/v2/activities/:activityid/questions";
const char *const TestCloudActivities::CREATE_QUESTION_BATCH_POST = "/v2/activities/:activityid/questions/batch";
const char *const TestCloudActivities::ATTACHMENT_PUT = "/pelvar/v1/attachment/:attachmentid";
const char *const TestCloudActivities::END_QUESTION_POST = "/v2/questions/:questionid/end-question";
const char *const TestCloudActivities::END_QUESTION_PATCH = "/v2/activities/:activityid/questions/:questionid";
const char *const TestCloudActivities::END_ACTIVITY_POST = "/v2/activities/:activityid/end-activity";
const char *const TestCloudActivities::ACTIVITY_PATCH = "/v2/activities/:activityid";
// The same pattern and method as ACTIVITY_PATCH. One route is registered for both, and
// patchActivity tells the end from the start by the key in the body.
const char *const TestCloudActivities::END_ACTIVITY_PATCH = "/v2/activities/:activityid";
const char *const TestCloudActivities::QUESTIONS_VIEW_GET =
    "/v2/reporting/courses/:courseid/activities/:activityid/questions/view";
const char *const TestCloudActivities::CONFIDENCES_GET = "/v2/activities/:activityid/questions/confidence";
const char *const TestCloudActivities::QUESTIONS_GET = "/v2/activities/:activityid/questions";
const char *const TestCloudActivities::QUESTION_RESULTS_GET = "/v2/activities/:activityid/questions/results";
// Sent twice in the refusal of a second end request, as "message" and as the error's
// "description".
const char *const TestCloudActivities::QUESTION_IS_INACTIVE = "Question is inactive.";

namespace {

using Handler = TestCloudRouter::Handler;

// The type given to a quiz created over HTTP, and the one reported when a stored quiz has none.
const char *const QUIZ_TYPE_QUICK_START = "QUICK_START";

std::string queryValue(const TestCloudRequest &request, const char *name)
{
    return decoded(request.queryItem(name));
}

// Tells which of the two forms a request uses. It looks at the prefix only, with this exact case
// and one space; whether the token is accepted is a matter for the route's policy.
bool bearerForm(const TestCloudRequest &request)
{
    return request.header("Authorization").rfind("Bearer ", 0) == 0;
}

// UTC, ISO 8601 with milliseconds: 2024-03-05T14:07:09.123Z.
bool isUtcTime(const QJsonValue &value)
{
    // Exactly three digits of milliseconds and a literal Z are required: "2024-03-05T14:07:09Z"
    // and "2024-03-05T14:07:09.123+00:00" both fail.
    static const QRegularExpression form(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}\\.\\d{3}Z$"));
    if (!value.isString() || !form.match(value.toString()).hasMatch())
        return false;
    // The pattern only counts digits, so "2024-13-05T14:07:09.123Z" matches it; the parse rejects
    // the thirteenth month.
    return QDateTime::fromString(value.toString(), Qt::ISODateWithMs).isValid();
}

std::string nowUtc()
{
    // The form isUtcTime accepts, so times made here look the same as times taken from clients.
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")).toStdString();
}

// The keys a body must hold, each of its JSON type; a description of the first fault.
std::optional<std::string> missingKey(const QJsonObject &object,
                                      const std::vector<std::pair<const char *, QJsonValue::Type>> &keys)
{
    // An absent key reads as Undefined, which equals none of the types asked for, so one
    // comparison covers both a missing key and a wrong type. A JSON null is refused in the same
    // way.
    for (const auto &key : keys) {
        const QJsonValue value = object.value(QLatin1String(key.first));
        if (value.type() != key.second)
            return std::string("\"") + key.first + "\" missing or of another type";
    }
    return std::nullopt;
}

// The counterpart of missingKey: a body with a key outside the set is refused, so a client that
// sends a misspelt or surplus field is noticed instead of having it ignored.
std::optional<std::string> unexpectedKey(const QJsonObject &object, const std::set<QString> &allowed)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!allowed.count(it.key()))
            return "unexpected key \"" + it.key().toStdString() + "\"";
    }
    return std::nullopt;
}

// The comparison is exact, letter case included; any other type refuses the question's creation.
bool knownAnswerType(const QString &type)
{
    static const std::set<QString> types{"SINGLE_ANSWER", "NUMERIC_ANSWER",  "SHORT_ANSWER",
                                         "TARGET_ANSWER", "MULTIPLE_ANSWER", "STEM_ANSWER"};
    return types.count(type) != 0;
}

// Standard base64 without line breaks, of a JPEG; the bytes, or nothing.
std::optional<std::string> jpegAttachment(const QJsonValue &value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    // Without the abort option Qt skips characters outside the alphabet, and an attachment with
    // line breaks would decode as if it were well formed.
    const auto result =
        QByteArray::fromBase64Encoding(value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return std::nullopt;
    const std::string bytes = result.decoded.toStdString();
    // Decoding alone proves only that the text was base64; the bytes must also begin and end as a
    // JPEG does.
    if (!TestCloudActivities::isJpeg(bytes))
        return std::nullopt;
    return bytes;
}

// The question as the creation, end and list routes return it. The image and the answers are not
// part of it; resultsDocument builds the form with tallies.
QJsonObject questionDocument(const TestCloudActivities::Question &question)
{
    QJsonObject object;
    object.insert("questionId", q(question.questionId));
    object.insert("activityId", q(question.activityId));
    object.insert("questionNumber", question.questionNumber);
    object.insert("name", q(question.name));
    object.insert("answerType", q(question.answerType));
    object.insert("anonymous", question.anonymous);
    object.insert("enableConfidenceRating", question.confidenceEnabled);
    object.insert("enableGroups", question.group);
    object.insert("graded", question.graded);
    // A question without a start time, such as a seeded one of a quiz not yet started, reports
    // null here, not an empty string.
    object.insert("started", question.started.empty() ? QJsonValue() : QJsonValue(q(question.started)));
    // A question seeded as ended but without a time gets the current time. It is not stored, so
    // each such document carries a later one.
    object.insert("ended", question.ended ? QJsonValue(q(question.endedAt.empty() ? nowUtc() : question.endedAt))
                                          : QJsonValue());
    return object;
}

QJsonObject activityDocument(const TestCloudActivities::Activity &activity)
{
    QJsonObject object;
    object.insert("activityId", q(activity.activityId));
    object.insert("activityType", q(activity.activityType));
    object.insert("courseId", q(activity.courseId));
    object.insert("meetingId", q(activity.meetingId));
    object.insert("name", q(activity.name));
    object.insert("started", activity.started.empty() ? QJsonValue() : QJsonValue(q(activity.started)));
    object.insert("ended", activity.ended ? QJsonValue(q(activity.endedAt.empty() ? nowUtc() : activity.endedAt))
                                          : QJsonValue());
    object.insert("answerPoints", activity.answerPoints);
    object.insert("correctAnswerPoints", activity.correctAnswerPoints);
    // Only quizzes have a question count and settings; a poll's document leaves the keys out
    // altogether.
    if (activity.activityType == "QUIZ") {
        object.insert("numberOfQuestions", activity.numberOfQuestions);
        QJsonObject settings;
        settings.insert("shareResults", activity.shareResults);
        settings.insert("quizType", q(activity.quizType.empty() ? QUIZ_TYPE_QUICK_START : activity.quizType));
        object.insert("quizSettings", settings);
    }
    return object;
}

// Strips the image from both body shapes, the flat one and the one wrapped in "question", so that
// the stored bodies stay small and readable. It works on its own copy of the object.
QJsonObject withoutAttachment(QJsonObject object)
{
    object.remove("attachment");
    if (object.value("question").isObject()) {
        // toObject() returns a copy, so the stripped inner object has to be inserted again to take
        // effect.
        QJsonObject inner = object.value("question").toObject();
        inner.remove("attachment");
        object.insert("question", inner);
    }
    return object;
}

} // namespace

// Everything the routes and the test-facing methods share. The handlers hold it by shared_ptr, so
// it lives on while a router still has them, even after the TestCloudActivities that made it is
// gone.
struct TestCloudActivities::State
{
    // Not recursive: a method that takes it must not be called from one that already holds it. The
    // lookups and document builders expect it to be held, the route handlers lock it themselves.
    mutable std::mutex mutex;
    // Empty means that any non-empty course id is accepted.
    std::string courseId;
    std::vector<Activity> activities; // in order of creation
    std::vector<Question> questions;  // in order of creation
    // Question id -> answers, at most one for each user, in the order in which they were last
    // given.
    std::map<std::string, std::vector<Answer>> answers;
    std::map<std::string, std::vector<std::string>> quizSubmissions; // activity id -> user ids
    // Question id -> the answers that count as correct.
    std::map<std::string, std::vector<std::string>> correctAnswers;
    std::map<std::string, std::map<std::string, int>> confidences;       // question id -> level -> count
    // Filled on demand by resultId and not cleared, so an answer keeps its id from one report to
    // the next.
    std::map<std::string, std::map<std::string, std::string>> resultIds; // question id -> answer -> id
    // Called with the mutex held, from within the building of a report, so the hook must not call
    // back into a method that locks.
    std::function<void(const IssuedResult &)> resultIssued;
    // Questions that refuse an end request although they have not ended.
    std::set<std::string> inactive;
    // The two creation counts cover the HTTP routes only; activities and questions seeded by a
    // test do not raise them.
    int activityCreations = 0;
    int questionCreations = 0;
    // Counts uploads to the attachment route. An image that comes inside a question's creation
    // sets lastImage but is not counted.
    int imageUploads = 0;
    std::string lastImage;
    // An id for the next creation over HTTP, used once; empty lets a random one be made.
    std::string nextActivityId;
    std::string nextQuestionId;
    // Called without the mutex, unlike the other two hooks; see the wrapper in install().
    std::function<void(const Question &)> questionCreated;
    // Given course id and question id, says whether letter case matters. Unset means it does.
    // Called with the mutex held.
    std::function<bool(const std::string &, const std::string &)> shortAnswerCaseSensitive;

    // ---- Caller holds mutex.
    bool knownCourse(const std::string &id) const { return courseId.empty() ? !id.empty() : id == courseId; }

    // The pointer leads into the vector, so it holds only until an activity is added or the mutex
    // is released. With duplicate ids the first one created is found.
    Activity *findActivity(const std::string &id)
    {
        for (Activity &a : activities) {
            if (a.activityId == id)
                return &a;
        }
        return nullptr;
    }

    Question *findQuestion(const std::string &id)
    {
        for (Question &question : questions) {
            if (question.questionId == id)
                return &question;
        }
        return nullptr;
    }

    // In order of question number, not of creation. The pointers lead into `questions` and must
    // not be kept past the lock or past an added question.
    std::vector<const Question *> questionsOf(const std::string &activityId) const
    {
        std::vector<const Question *> found;
        for (const Question &question : questions) {
            if (question.activityId == activityId)
                found.push_back(&question);
        }
        // Stable, so questions that a test seeded with equal numbers keep their order of creation:
        // numbers 2, 1, 2 come out as 1, first 2, second 2.
        std::stable_sort(found.begin(), found.end(),
                         [](const Question *a, const Question *b) { return a->questionNumber < b->questionNumber; });
        return found;
    }

    // Uses up the preset id. Callers take it after their last check, so a refused creation leaves
    // it for the next one.
    std::string takeActivityId()
    {
        std::string id = nextActivityId.empty() ? TestCloudAuth::newUuid() : nextActivityId;
        nextActivityId.clear();
        return id;
    }

    std::string takeQuestionId()
    {
        std::string id = nextQuestionId.empty() ? TestCloudAuth::newUuid() : nextQuestionId;
        nextQuestionId.clear();
        return id;
    }

    // One above the highest number in the activity, not the count plus one: with questions 1 and 5
    // the next is 6, and an empty activity starts at 1.
    int nextNumber(const std::string &activityId) const
    {
        int highest = 0;
        for (const Question &question : questions) {
            if (question.activityId == activityId)
                highest = std::max(highest, question.questionNumber);
        }
        return highest + 1;
    }

    // The id under which a report lists one answer of one question. It is made the first time the
    // pair is asked for and then reused, so reports read one after the other can be matched by it.
    std::string resultId(const std::string &questionId, const std::string &answer)
    {
        // The lookup inserts an empty string for a new pair; that emptiness marks an id still to
        // be made.
        std::string &id = resultIds[questionId][answer];
        if (id.empty()) {
            id = TestCloudAuth::newUuid();
            // Told once for each id, at its making. An id made while no hook is set is not
            // announced later.
            if (resultIssued) {
                IssuedResult issued{id, {}, questionId, answer};
                for (const Question &question : questions) {
                    if (question.questionId == questionId)
                        issued.activityId = question.activityId;
                }
                resultIssued(issued);
            }
        }
        return id;
    }

    // One line of a tally. It asks for the result id, so the mere building of a report can issue
    // ids and fire the hook.
    QJsonObject bucket(const std::string &questionId, const std::string &answer, const std::vector<std::string> &parts,
                       int count, bool correct)
    {
        QJsonObject entry;
        entry.insert("answer", q(answer));
        QJsonArray partArray;
        for (const std::string &part : parts)
            partArray.append(q(part));
        entry.insert("answers", partArray);
        entry.insert("count", count);
        entry.insert("correct", correct);
        entry.insert("resultId", q(resultId(questionId, answer)));
        return entry;
    }

    // Whether the short answers of the question are tallied without regard
    // to letter case, under the spelling that came first.
    bool foldsShortAnswerCase(const Question &question)
    {
        // With no rule set, spellings are kept apart. Only a rule that returns false turns the
        // folding on.
        if (question.answerType != "SHORT_ANSWER" || !shortAnswerCaseSensitive)
            return false;
        // A question may have been seeded without its activity; the rule then gets an empty course
        // id.
        const Activity *activity = findActivity(question.activityId);
        return !shortAnswerCaseSensitive(activity ? activity->courseId : std::string(), question.questionId);
    }

    // The question object of the questions view, its tallies built from the answers.
    QJsonObject resultsDocument(const Question &question)
    {
        // Multiple-answer strings hold one character for each chosen option, so "AC" means the
        // options A and C.
        const bool multiple = question.answerType == "MULTIPLE_ANSWER";
        const auto answerList =
            answers.count(question.questionId) ? answers.at(question.questionId) : std::vector<Answer>();
        const auto key = correctAnswers.count(question.questionId) ? correctAnswers.at(question.questionId)
                                                                   : std::vector<std::string>();
        // An exact comparison, used for whole answers and single options alike: with the correct
        // answer "AC", the answer "AC" matches and "CA" does not.
        const auto isCorrect = [&key](const std::string &answer) {
            return std::find(key.begin(), key.end(), answer) != key.end();
        };

        std::map<std::string, int> whole;   // answer as given -> count
        std::map<std::string, int> options; // a multiple-answer question's option -> count
        QJsonArray userAnswers;
        const bool foldCase = foldsShortAnswerCase(question);
        std::map<QString, std::string> firstForms; // a folded answer's first spelling, by its lower case
        for (const Answer &answer : answerList) {
            // try_emplace keeps an entry that exists, so the first spelling stays. The answers
            // "Paris", "paris" and "PARIS", folded, are all counted under "Paris", giving 3;
            // without folding they are three entries of 1.
            const std::string &tallied =
                foldCase ? firstForms.try_emplace(q(answer.answer).toLower(), answer.answer).first->second
                         : answer.answer;
            ++whole[tallied];
            // Each option is counted by itself as well. The answers "AC" and "A" give whole {A: 1,
            // AC: 1} and options {A: 2, C: 1}.
            if (multiple) {
                for (char option : answer.answer)
                    ++options[std::string(1, option)];
            }
            // The list by user keeps the answer as it was given, even when the tally folds its
            // case.
            QJsonObject user;
            user.insert("userId", q(answer.userId));
            user.insert("answer", q(answer.answer));
            user.insert("userAnswerCount", 1);
            user.insert("isClicker", answer.isClicker);
            userAnswers.append(user);
        }

        // The overview counts options for a multiple-answer question and whole answers for the
        // others. With the answers "AC" and "A" it shows A with 2 and C with 1, while the buckets
        // below show A and AC with 1 each.
        QJsonArray overview;
        for (const auto &entry : multiple ? options : whole)
            overview.append(bucket(question.questionId, entry.first, {}, entry.second, isCorrect(entry.first)));

        QJsonArray all;
        QJsonArray correct;
        QJsonArray incorrect;
        for (const auto &entry : whole) {
            // The parts spell out a combination: "AC" gets ["A", "C"]. For the other types the
            // answer is its own single part.
            std::vector<std::string> parts;
            if (multiple) {
                for (char option : entry.first)
                    parts.emplace_back(1, option);
            } else {
                parts.push_back(entry.first);
            }
            // Built once and put into two arrays. Its result id is the one the overview has for
            // the same string, since ids go by question and answer text.
            const QJsonObject b = bucket(question.questionId, entry.first, parts, entry.second, isCorrect(entry.first));
            all.append(b);
            (isCorrect(entry.first) ? correct : incorrect).append(b);
        }
        QJsonObject buckets;
        buckets.insert("allAnswers", all);
        buckets.insert("correctAnswers", correct);
        buckets.insert("incorrectAnswers", incorrect);
        if (multiple)
            buckets.insert("partiallyCorrectAnswers", QJsonArray());

        QJsonArray results;
        // The correct answers are listed whether or not anybody gave them. Their ids are thus
        // issued before the first response, and a later bucket for the same answer carries the
        // same id.
        for (const std::string &answer : key) {
            QJsonObject result;
            result.insert("answer", q(answer));
            result.insert("resultId", q(resultId(question.questionId, answer)));
            result.insert("correct", true);
            result.insert("instructorAnswer", true);
            result.insert("best", false);
            results.append(result);
        }

        QJsonObject object;
        if (question.answerType == "TARGET_ANSWER") {
            // Clicks are not tallied by answer: the view lists them all.
            QJsonArray points;
            for (const Answer &answer : answerList) {
                // The points of all users go into one flat list, so a user with three clicks adds
                // three entries while responseCount grows by one.
                for (const auto &point : answer.points)
                    points.append(QJsonObject{{"index", 0}, {"x", point.first}, {"y", point.second}});
            }
            object.insert("user_submitted_coordinates", points);
            object.insert("graded", false);
            // Target answers are stored with an empty answer text, so the tallies above have
            // lumped them together under ""; they are replaced with empty ones here.
            overview = QJsonArray();
            buckets = QJsonObject();
        }
        object.insert("questionId", q(question.questionId));
        object.insert("activityId", q(question.activityId));
        object.insert("questionNumber", question.questionNumber);
        object.insert("name", q(question.name));
        object.insert("answerType", q(question.answerType));
        // The number of users who answered, as addAnswer and addTargetAnswer keep one answer for
        // each user.
        object.insert("responseCount", int(answerList.size()));
        object.insert("answerOverview", overview);
        object.insert("answerBuckets", buckets);
        object.insert("results", results);
        object.insert("userAnswers", userAnswers);
        // When it ended, or null while it runs: clients take any value but
        // null for an ended question.
        object.insert("ended", question.ended ? QJsonValue(q(question.endedAt.empty() ? nowUtc() : question.endedAt))
                                              : QJsonValue(QJsonValue::Null));
        return object;
    }

    // Levels come in the string order of the map. A question for which no confidence was set has
    // an empty summary, not a missing one.
    QJsonObject confidenceDocument(const Question &question) const
    {
        QJsonArray summary;
        const auto found = confidences.find(question.questionId);
        if (found != confidences.end()) {
            for (const auto &level : found->second) {
                QJsonObject entry;
                entry.insert("confidenceRating", q(level.first));
                entry.insert("count", level.second);
                summary.append(entry);
            }
        }
        QJsonObject object;
        object.insert("questionId", q(question.questionId));
        object.insert("confidenceSummary", summary);
        return object;
    }

    // ---- Route handlers (take the mutex themselves).

    TestCloudReply createActivity(const TestCloudRequest &request, bool standardized)
    {
        // Refusals come in a fixed order: date, body, then the lookups under the lock. A faulty
        // body for an unknown course is therefore reported as a faulty body.
        if (auto refusal = checkDate(request))
            return *refusal;
        QJsonObject body;
        if (!parseObject(request.body, body))
            return badBody("body is not a JSON object");
        if (auto fault = missingKey(body, {{"courseId", QJsonValue::String},
                                           {"activityType", QJsonValue::String},
                                           {"answerPoints", QJsonValue::Double},
                                           {"correctAnswerPoints", QJsonValue::Double}}))
            return badBody(*fault);
        if (!isUtcTime(body.value("started")))
            return badBody("\"started\" missing or not UTC ISO 8601 with milliseconds");
        // The standardized form names the class section as the meeting.
        const char *sectionKey = standardized ? "meetingId" : "classSectionId";
        const char *otherKey = standardized ? "classSectionId" : "meetingId";
        // Both halves matter: the right key must hold a non-empty string and the other form's key
        // must be absent, so a client that mixes the two forms gets this message instead of the
        // general one about unexpected keys.
        if (!body.value(sectionKey).isString() || body.value(sectionKey).toString().isEmpty()
            || body.contains(otherKey))
            return badBody(std::string("the class section goes in \"") + sectionKey + "\" only");

        const QString type = body.value("activityType").toString();
        const std::string courseId = body.value("courseId").toString().toStdString();
        // The keys of a poll; the quiz branch widens the set. A poll that sends "name" is refused
        // for it.
        std::set<QString> allowed{"courseId", "activityType", sectionKey,
                                  "started",  "answerPoints", "correctAnswerPoints"};
        Activity activity;
        if (type == "QUIZ") {
            if (auto fault = missingKey(body, {{"name", QJsonValue::String},
                                               {"numberOfQuestions", QJsonValue::Double},
                                               {"quizSettings", QJsonValue::Object}}))
                return badBody(*fault);
            const QJsonObject settings = body.value("quizSettings").toObject();
            // Exactly one key is taken: the quiz type belongs to the reply's settings, and a
            // client that sends it back is refused.
            if (!settings.value("shareResults").isBool() || settings.size() != 1)
                return badBody("\"quizSettings\" holds \"shareResults\" (a bool) only");
            const double count = body.value("numberOfQuestions").toDouble();
            // JSON numbers are doubles, so whole numbers have to be asked for: 3 passes, 2.5
            // becomes 2 by the conversion and differs, and -1 is below zero.
            if (count < 0 || count != int(count))
                return badBody("\"numberOfQuestions\" is not a count");
            allowed.insert({"name", "numberOfQuestions", "quizSettings"});
            activity.name = body.value("name").toString().toStdString();
            activity.numberOfQuestions = int(count);
            activity.shareResults = settings.value("shareResults").toBool();
            activity.quizType = QUIZ_TYPE_QUICK_START;
        } else if (type != "POLL") {
            return badBody("\"activityType\" must be POLL or QUIZ");
        }
        // Comes after the branch on the type, because only then is the set of allowed keys
        // complete.
        if (auto fault = unexpectedKey(body, allowed))
            return badBody(*fault);
        // Only the standardized path names a course to compare with; the older one is just
        // "/v2/activities".
        if (standardized && courseId != param(request, "courseid"))
            return badBody("\"courseId\" differs from the course of the path");

        activity.activityType = type.toStdString();
        activity.courseId = courseId;
        activity.meetingId = body.value(sectionKey).toString().toStdString();
        activity.standardized = standardized;
        // The raw bytes as received, so that a test can inspect what the client really sent.
        activity.body = request.body;
        activity.started = body.value("started").toString().toStdString();
        activity.answerPoints = body.value("answerPoints").toDouble();
        activity.correctAnswerPoints = body.value("correctAnswerPoints").toDouble();

        // Everything before this worked on the request alone. The lock starts where shared state
        // is read and is kept until the reply is built.
        std::lock_guard lock(mutex);
        if (!knownCourse(courseId))
            return refuse(404, "COURSE_NOT_FOUND", "unknown course");
        activity.activityId = takeActivityId();
        // A poll's body may not carry a name, so it gets this one.
        if (activity.name.empty())
            activity.name = "Poll";
        activities.push_back(activity);
        ++activityCreations;
        return TestCloudReply::json(200, compact(activityDocument(activity)));
    }

    // A question object of a creation body; its record, or a description of its fault.
    static std::optional<std::string> readQuestion(const QJsonObject &object, bool standardized, bool batch,
                                                   Question &question, std::string &image)
    {
        // Three sets of keys come out of this. A single question needs the confidence and group
        // flags; a batch element needs "name" and "graded" instead; a standardized batch element
        // also needs "activityId" and the confidence flag. "started" is allowed in each and
        // checked separately for its form.
        std::vector<std::pair<const char *, QJsonValue::Type>> keys{{"answerType", QJsonValue::String},
                                                                    {"anonymous", QJsonValue::Bool}};
        std::set<QString> allowed{"answerType", "anonymous", "started"};
        if (batch) {
            keys.push_back({"name", QJsonValue::String});
            keys.push_back({"graded", QJsonValue::Bool});
            allowed.insert({"name", "graded"});
            if (standardized) {
                keys.push_back({"activityId", QJsonValue::String});
                keys.push_back({"enableConfidenceRating", QJsonValue::Bool});
                allowed.insert({"activityId", "enableConfidenceRating"});
            }
        } else {
            keys.push_back({"enableConfidenceRating", QJsonValue::Bool});
            keys.push_back({"enableGroups", QJsonValue::Bool});
            // The last three are optional at this point. The attachment is demanded below, and
            // createQuestion decides about "graded" and "activityId", which depend on the form and
            // the group flag.
            allowed.insert({"enableConfidenceRating", "enableGroups", "attachment", "graded", "activityId"});
        }
        if (auto fault = missingKey(object, keys))
            return fault;
        if (auto fault = unexpectedKey(object, allowed))
            return fault;
        if (!isUtcTime(object.value("started")))
            return std::string("\"started\" missing or not UTC ISO 8601 with milliseconds");
        const QString type = object.value("answerType").toString();
        if (!knownAnswerType(type))
            return "unknown answer type \"" + type.toStdString() + "\"";
        // A batch element cannot hold an image, since "attachment" is not among its allowed keys;
        // `image` is left untouched then.
        if (!batch) {
            auto jpeg = jpegAttachment(object.value("attachment"));
            if (!jpeg)
                return std::string("\"attachment\" is not base64 of a JPEG");
            image = std::move(*jpeg);
        }
        // Optional for the single question as far as this check goes; when present it must be the
        // bool false, so neither true nor 0 is accepted.
        if (object.contains("graded") && (!object.value("graded").isBool() || object.value("graded").toBool()))
            return std::string("\"graded\" must be false");
        // The record is filled only after the last check has passed. Flags that the form at hand
        // does not have read as false, as enableConfidenceRating does in an older batch.
        question.answerType = type.toStdString();
        question.anonymous = object.value("anonymous").toBool();
        question.confidenceEnabled = object.value("enableConfidenceRating").toBool();
        question.group = object.value("enableGroups").toBool();
        question.started = object.value("started").toString().toStdString();
        question.name = object.value("name").toString().toStdString();
        question.body = compact(withoutAttachment(object));
        question.standardized = standardized;
        return std::nullopt;
    }

    // Adds the stored question to `created`, from which the wrapper in install() feeds the
    // creation hook. On a refusal the list stays empty.
    TestCloudReply createQuestion(const TestCloudRequest &request, std::vector<Question> &created)
    {
        if (auto refusal = checkDate(request))
            return *refusal;
        const bool standardized = bearerForm(request);
        const std::string activityId = param(request, "activityid");
        QJsonObject body;
        if (!parseObject(request.body, body))
            return badBody("body is not a JSON object");

        // Standardized and group questions are flat; the older form wraps it.
        QJsonObject object = body;
        // Looked at before the shape, so that a flat group question that is signed gets the 401
        // about its form rather than a complaint about a missing "question" wrapper.
        if (!standardized && body.value("enableGroups").toBool())
            return refuse(401, "UNAUTHORIZED", "a group question takes the bearer form");
        if (!standardized) {
            if (body.size() != 1 || !body.value("question").isObject())
                return badBody("the older form is {\"question\": {...}}");
            object = body.value("question").toObject();
            // readQuestion lets both keys pass, because the standardized form may have them; the
            // older form has to refuse them here.
            if (object.contains("graded") || object.contains("activityId"))
                return badBody("the older form has neither \"graded\" nor \"activityId\"");
        } else if (!object.contains("graded")) {
            return badBody("\"graded\" missing");
        }
        Question question;
        std::string image;
        if (auto fault = readQuestion(object, standardized, false, question, image))
            return badBody(*fault);
        const bool groupType = question.group;
        // The earlier check sees the top level only. This one catches an older body whose group
        // flag sits inside "question".
        if (groupType && !standardized)
            return refuse(401, "UNAUTHORIZED", "a group question takes the bearer form");
        // The key must be there exactly when the group flag is set: a group question without it
        // and an ordinary one with it are both refused.
        if (groupType != object.contains("activityId"))
            return badBody("\"activityId\" goes with a group question only");
        if (groupType && object.value("activityId").toString().toStdString() != activityId)
            return badBody("\"activityId\" differs from the activity of the path");
        // Replaces the body readQuestion stored, so that the record shows the request as sent,
        // wrapper included, less the image.
        question.body = compact(withoutAttachment(body));

        std::lock_guard lock(mutex);
        Activity *activity = findActivity(activityId);
        if (!activity)
            return refuse(404, "ACTIVITY_NOT_FOUND", "unknown activity");
        if (activity->ended)
            return refuse(400, "ACTIVITY_ENDED", "the activity has ended");
        question.questionId = takeQuestionId();
        question.activityId = activityId;
        // Must be taken before the question is stored, since it looks at the questions already
        // there.
        question.questionNumber = nextNumber(activityId);
        question.name = "Question " + std::to_string(question.questionNumber);
        question.imageReceived = true;
        question.imageBytes = image.size();
        lastImage = image;
        questions.push_back(question);
        ++questionCreations;
        // A copy, as the hook runs after the lock is released, when a reference into `questions`
        // might no longer hold.
        created.push_back(question);

        const QJsonObject document = questionDocument(question);
        // The reply has the shape of the request: flat for the standardized form, wrapped in
        // "question" for the older one.
        if (standardized)
            return TestCloudReply::json(200, compact(document));
        QJsonObject wrapped;
        wrapped.insert("question", document);
        return TestCloudReply::json(200, compact(wrapped));
    }

    // Takes several questions at once, all or none. Each element is read and checked before the
    // lock, so a fault in the last one leaves no earlier one stored.
    TestCloudReply createBatch(const TestCloudRequest &request, std::vector<Question> &created)
    {
        if (auto refusal = checkDate(request))
            return *refusal;
        const bool standardized = bearerForm(request);
        const std::string activityId = param(request, "activityid");
        // Parsed here directly, because the top level may be an array as well as an object.
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
        if (error.error != QJsonParseError::NoError)
            return badBody("body is not JSON");

        // Standardized: a bare array; older: {"questions": [{"question": {...}}, ...]}.
        std::vector<QJsonObject> objects;
        if (standardized) {
            if (!doc.isArray())
                return badBody("the standardized batch is an array of questions");
            for (const QJsonValue &value : doc.array()) {
                if (!value.isObject())
                    return badBody("a batch element is not an object");
                objects.push_back(value.toObject());
            }
        } else {
            const QJsonObject body = doc.object();
            // For a document that is not an object, object() yields an empty one; the isObject()
            // test is what refuses it. An empty list of questions is accepted in both forms.
            if (!doc.isObject() || body.size() != 1 || !body.value("questions").isArray())
                return badBody("the older batch is {\"questions\": [...]}");
            for (const QJsonValue &value : body.value("questions").toArray()) {
                const QJsonObject wrapper = value.toObject();
                if (!value.isObject() || wrapper.size() != 1 || !wrapper.value("question").isObject())
                    return badBody("an older batch element is {\"question\": {...}}");
                objects.push_back(wrapper.value("question").toObject());
            }
        }

        std::vector<Question> batch;
        QString started;
        for (const QJsonObject &object : objects) {
            Question question;
            std::string unused;
            if (auto fault = readQuestion(object, standardized, true, question, unused))
                return badBody(*fault);
            // The older batch element has no "activityId", so only the standardized one can
            // disagree with the path.
            if (standardized && object.value("activityId").toString().toStdString() != activityId)
                return badBody("\"activityId\" differs from the activity of the path");
            // One time for the whole batch.
            if (!started.isEmpty() && object.value("started").toString() != started)
                return badBody("the questions of a batch differ in \"started\"");
            started = object.value("started").toString();
            batch.push_back(question);
        }

        std::lock_guard lock(mutex);
        Activity *activity = findActivity(activityId);
        if (!activity)
            return refuse(404, "ACTIVITY_NOT_FOUND", "unknown activity");
        if (activity->ended)
            return refuse(400, "ACTIVITY_ENDED", "the activity has ended");
        // Sending the questions is what starts a quiz here, so the mark is set even for an empty
        // batch.
        activity->quizStarted = true;
        QJsonArray reply;
        for (Question &question : batch) {
            // A preset id goes to the first question of the batch; the others get random ones.
            question.questionId = takeQuestionId();
            question.activityId = activityId;
            // Earlier questions of the same batch are stored by now and count: after an existing
            // question 2, a batch of three gets 3, 4 and 5. The names stay those the client sent.
            question.questionNumber = nextNumber(activityId);
            questions.push_back(question);
            ++questionCreations;
            created.push_back(question);
            const QJsonObject document = questionDocument(question);
            if (standardized) {
                reply.append(document);
            } else {
                QJsonObject wrapped;
                wrapped.insert("question", document);
                reply.append(wrapped);
            }
        }
        // Both forms answer with a bare array; the older one wraps each element, but not the
        // whole, in an object.
        return TestCloudReply::json(200, compact(reply));
    }

    // The question is named in the query, not in the path. The attachment id of the path is only
    // echoed in the reply, not stored or compared.
    TestCloudReply uploadImage(const TestCloudRequest &request)
    {
        if (auto refusal = checkDate(request))
            return *refusal;
        if (request.header("Content-Transfer-Encoding") != "binary")
            return badBody("Content-Transfer-Encoding must be binary");
        // Only the presence of the header is checked here; which type is expected stands in the
        // route's policy in install().
        if (!request.hasHeader("Content-Type"))
            return refuse(415, "UNSUPPORTED_MEDIA_TYPE", "Content-Type image/jpeg missing");
        const std::string questionId = queryValue(request, "questionId");
        const std::string attachmentId = param(request, "attachmentid");
        if (questionId.empty())
            return badBody("questionId missing");
        if (!isJpeg(request.body))
            return badBody("the body is not a JPEG");
        std::lock_guard lock(mutex);
        Question *question = findQuestion(questionId);
        if (!question)
            return refuse(404, "QUESTION_NOT_FOUND", "unknown question");
        // A second upload replaces the size and the last image of the first. The question need not
        // be running: an ended one takes an image too.
        question->imageReceived = true;
        question->imageBytes = request.body.size();
        lastImage = request.body;
        ++imageUploads;
        QJsonObject reply;
        reply.insert("attachmentId", q(attachmentId));
        reply.insert("questionId", q(questionId));
        reply.insert("size", int(request.body.size()));
        return TestCloudReply::json(200, compact(reply));
    }

    // The body of an older end request: {"ended": UTC time}; the time, or nothing.
    static std::optional<std::string> endedTime(const TestCloudRequest &request)
    {
        QJsonObject body;
        // An absent "ended" reads as a value that is no string, so isUtcTime refuses it and no
        // separate check for the key is needed.
        if (!parseObject(request.body, body) || body.size() != 1 || !isUtcTime(body.value("ended")))
            return std::nullopt;
        return body.value("ended").toString().toStdString();
    }

    static bool emptyObjectBody(const TestCloudRequest &request)
    {
        QJsonObject body;
        return parseObject(request.body, body) && body.isEmpty();
    }

    // Serves both end routes. The standardized one has an empty object as body and names the
    // question alone; the older one brings its own end time and names the activity too.
    TestCloudReply endQuestion(const TestCloudRequest &request, bool standardized)
    {
        if (auto refusal = checkDate(request))
            return *refusal;
        std::optional<std::string> ended;
        if (standardized) {
            if (!emptyObjectBody(request))
                return badBody("the body is {}");
        } else {
            if (bearerForm(request))
                return refuse(401, "UNAUTHORIZED", "the older form is signed");
            ended = endedTime(request);
            if (!ended)
                return badBody("the body is {\"ended\": UTC ISO 8601 with milliseconds}");
        }
        const std::string questionId = param(request, "questionid");
        std::lock_guard lock(mutex);
        Question *question = findQuestion(questionId);
        // On the older path the question must also belong to the activity named; a question of
        // another activity is reported as unknown.
        if (!question || (!standardized && question->activityId != param(request, "activityid")))
            return refuse(404, "QUESTION_NOT_FOUND", "unknown question");
        // Counted before the check for an inactive question, so refused repeats show up in the
        // count. Requests with a bad body or an unknown question do not.
        ++question->endRequests;
        // A question that a test marked inactive answers just like one that has ended, yet stays
        // open in the records.
        if (question->ended || inactive.count(questionId)) {
            QJsonObject reply;
            reply.insert("message", QString::fromLatin1(QUESTION_IS_INACTIVE));
            QJsonObject error;
            error.insert("code", "QUESTION_INACTIVE");
            error.insert("description", QString::fromLatin1(QUESTION_IS_INACTIVE));
            reply.insert("error", error);
            return TestCloudReply::json(400, compact(reply));
        }
        question->ended = true;
        // The client's time in the older form, the cloud's own in the standardized one, whose body
        // has none.
        question->endedAt = ended ? *ended : nowUtc();
        return TestCloudReply::json(200, compact(questionDocument(*question)));
    }

    // Caller holds mutex.
    void endActivity(Activity &activity, const std::string &at)
    {
        // Ends the activity and its open questions at one and the same time. Questions that ended
        // earlier keep the time they have.
        activity.ended = true;
        activity.endedAt = at;
        for (Question &question : questions) {
            if (question.activityId == activity.activityId && !question.ended) {
                question.ended = true;
                question.endedAt = at;
            }
        }
    }

    TestCloudReply endActivityPost(const TestCloudRequest &request)
    {
        if (auto refusal = checkDate(request))
            return *refusal;
        if (!emptyObjectBody(request))
            return badBody("the body is {}");
        std::lock_guard lock(mutex);
        Activity *activity = findActivity(param(request, "activityid"));
        if (!activity)
            return refuse(404, "ACTIVITY_NOT_FOUND", "unknown activity");
        // Ending twice is no error: the second request gets 200 and the document with the first
        // end time. Questions differ, as a repeated end of one is refused.
        if (!activity->ended)
            endActivity(*activity, nowUtc());
        return TestCloudReply::json(200, compact(activityDocument(*activity)));
    }

    // Older end ({"ended"}, signed) or a pre-authored quiz's start ({"started"}, bearer).
    TestCloudReply patchActivity(const TestCloudRequest &request)
    {
        if (auto refusal = checkDate(request))
            return *refusal;
        QJsonObject body;
        if (!parseObject(request.body, body) || body.size() != 1)
            return badBody("the body is {\"ended\": ...} or {\"started\": ...}");
        const bool bearer = bearerForm(request);
        const bool ending = body.contains("ended");
        // Both true or both false is the wrong pairing: "ended" has to be signed, a start has to
        // be bearer. A bearer body with some other single key passes as a start and fails at the
        // time check, where "started" is absent.
        if (ending == bearer)
            return refuse(401, "UNAUTHORIZED",
                          ending ? "the older end is signed" : "a quiz start takes the bearer form");
        const QJsonValue time = body.value(ending ? "ended" : "started");
        if (!isUtcTime(time))
            return badBody("the time is not UTC ISO 8601 with milliseconds");
        std::lock_guard lock(mutex);
        Activity *activity = findActivity(param(request, "activityid"));
        if (!activity)
            return refuse(404, "ACTIVITY_NOT_FOUND", "unknown activity");
        if (ending) {
            // A later end keeps the time of the first, as in endActivityPost.
            if (!activity->ended)
                endActivity(*activity, time.toString().toStdString());
        } else {
            // Polls have no start of this kind. A quiz already started is accepted again, and its
            // questions keep the times they have.
            if (activity->activityType != "QUIZ" || activity->ended)
                return refuse(400, "ACTIVITY_NOT_STARTABLE", "not a quiz waiting to start");
            activity->quizStarted = true;
            for (Question &question : questions) {
                // Only questions without a time are stamped, so one seeded as started earlier is
                // left alone.
                if (question.activityId == activity->activityId && question.started.empty())
                    question.started = time.toString().toStdString();
            }
        }
        return TestCloudReply::json(200, compact(activityDocument(*activity)));
    }

    // Caller holds mutex. Nothing when the activity is unknown; a 404 reply
    // when the question is not one of its.
    std::optional<std::vector<const Question *>> selectQuestions(const std::string &activityId,
                                                                 const std::string &questionId,
                                                                 std::optional<TestCloudReply> &refusal) const
    {
        // An empty question id asks for the whole list, and that list may be empty. Callers look
        // up the activity themselves.
        std::vector<const Question *> list = questionsOf(activityId);
        if (questionId.empty())
            return list;
        const auto found = std::find_if(list.begin(), list.end(),
                                        [&](const Question *question) { return question->questionId == questionId; });
        if (found == list.end()) {
            // Set together with the empty result, so a caller that gets no list can return the
            // refusal as it is.
            refusal = refuse(404, "QUESTION_NOT_FOUND", "no such question in the activity");
            return std::nullopt;
        }
        return std::vector<const Question *>{*found};
    }

    // An empty result means that the activity is not known here, and installReports then asks the
    // fallback. Refusals are returned as replies and end the request.
    std::optional<TestCloudReply> questionsView(const TestCloudRequest &request)
    {
        if (auto refusal = checkDate(request))
            return refusal;
        const std::string activityId = param(request, "activityid");
        // Held until the whole document is built, because the list points into `questions` and the
        // tallies read the answers. The hook for issued results runs under it.
        std::lock_guard lock(mutex);
        const Activity *activity = findActivity(activityId);
        if (!activity)
            return std::nullopt;
        // The activity is known here, so a wrong course is answered with 404 at once and does not
        // reach the fallback.
        if (activity->courseId != param(request, "courseid"))
            return refuse(404, "ACTIVITY_NOT_FOUND", "no such activity in the course");
        std::optional<TestCloudReply> refusal;
        const auto list = selectQuestions(activityId, queryValue(request, "questionId"), refusal);
        if (!list)
            return refusal;
        return TestCloudReply::json(200, viewDocument(*activity, *list));
    }

    // Shared by the route and questionsViewDocument, so a test and a client get the same text. The
    // caller holds the mutex; result ids may be issued on the way.
    std::string viewDocument(const Activity &activity, const std::vector<const Question *> &list)
    {
        QJsonArray array;
        for (const Question *question : list)
            array.append(resultsDocument(*question));
        QJsonObject view;
        view.insert("activityId", q(activity.activityId));
        view.insert("activityType", q(activity.activityType));
        view.insert("questions", array);
        return compact(view);
    }

    // Works as questionsView does, with an empty result for an unknown activity, but its path has
    // no course to compare and its reply is a bare array.
    std::optional<TestCloudReply> confidencesReply(const TestCloudRequest &request)
    {
        if (auto refusal = checkDate(request))
            return refusal;
        const std::string activityId = param(request, "activityid");
        std::lock_guard lock(mutex);
        if (!findActivity(activityId))
            return std::nullopt;
        std::optional<TestCloudReply> refusal;
        const auto list = selectQuestions(activityId, queryValue(request, "questionId"), refusal);
        if (!list)
            return refusal;
        QJsonArray array;
        for (const Question *question : *list)
            array.append(confidenceDocument(*question));
        return TestCloudReply::json(200, compact(array));
    }

    // Lists an activity's questions, with or without tallies, in order of their numbers. There is
    // no fallback on these routes, so an unknown activity is a plain 404.
    TestCloudReply preAuthoredList(const TestCloudRequest &request, bool results)
    {
        if (auto refusal = checkDate(request))
            return *refusal;
        if (!request.body.empty())
            return badBody("a GET has no body");
        const std::string activityId = param(request, "activityid");
        std::lock_guard lock(mutex);
        if (!findActivity(activityId))
            return refuse(404, "ACTIVITY_NOT_FOUND", "unknown activity");
        QJsonArray array;
        for (const Question *question : questionsOf(activityId))
            array.append(results ? resultsDocument(*question) : questionDocument(*question));
        return TestCloudReply::json(200, compact(array));
    }
};

TestCloudActivities::TestCloudActivities(const std::string &courseId)
    : m_state(std::make_shared<State>())
{
    m_state->courseId = courseId;
}

// The routes keep working on this object's state after it is destroyed. Installing on several
// routers makes them share the same activities and answers.
void TestCloudActivities::install(TestCloudRouter &router, TestCloudAuth &auth) const
{
    // The handlers capture this copy instead of `this`, which keeps the state alive as long as any
    // of them.
    const std::shared_ptr<State> state = m_state;
    const std::vector<std::string> json{"application/json"};
    const TestCloudAuth::Policy bearer{TestCloudAuth::Bearer, true, json};
    const TestCloudAuth::Policy older{TestCloudAuth::Signed | TestCloudAuth::ApiKey, true, json};
    // For the routes on which both forms share a path; their handlers tell the forms apart with
    // bearerForm.
    const TestCloudAuth::Policy either{TestCloudAuth::Bearer | TestCloudAuth::Signed | TestCloudAuth::ApiKey, true,
                                       json};

    // Created questions are told after the lock is let go.
    const auto creating = [state](auto create) {
        return [state, create](const TestCloudRequest &request) {
            std::vector<Question> created;
            // The handler locks and unlocks within this call, so the block below can take the
            // mutex again.
            TestCloudReply reply = create(*state, request, created);
            std::function<void(const Question &)> hook;
            {
                std::lock_guard lock(state->mutex);
                // The hook is copied under the lock and called outside it. It may therefore call
                // back into TestCloudActivities, for instance to add answers to the new question,
                // which would deadlock if the lock were held.
                hook = state->questionCreated;
            }
            if (hook) {
                for (const Question &question : created)
                    hook(question);
            }
            return reply;
        };
    };

    router.addRoute(
        "POST", CREATE_ACTIVITY_STDZN_POST,
        [state](const TestCloudRequest &request) { return state->createActivity(request, true); }, bearer);
    router.addRoute(
        "POST", CREATE_ACTIVITY_POST,
        [state](const TestCloudRequest &request) { return state->createActivity(request, false); }, older);
    router.addRoute(
        "POST", CREATE_QUESTION_POST,
        creating([](State &s, const TestCloudRequest &r, std::vector<Question> &c) { return s.createQuestion(r, c); }),
        either);
    router.addRoute(
        "POST", CREATE_QUESTION_BATCH_POST,
        creating([](State &s, const TestCloudRequest &r, std::vector<Question> &c) { return s.createBatch(r, c); }),
        either);
    router.addRoute("PUT", ATTACHMENT_PUT,
                    [state](const TestCloudRequest &request) { return state->uploadImage(request); },
                    {TestCloudAuth::Signed | TestCloudAuth::ApiKey, true, {"image/jpeg"}});
    router.addRoute(
        "POST", END_QUESTION_POST,
        [state](const TestCloudRequest &request) { return state->endQuestion(request, true); }, bearer);
    router.addRoute(
        "PATCH", END_QUESTION_PATCH,
        [state](const TestCloudRequest &request) { return state->endQuestion(request, false); }, older);
    router.addRoute(
        "POST", END_ACTIVITY_POST, [state](const TestCloudRequest &request) { return state->endActivityPost(request); },
        bearer);
    // One route for the older end and the quiz start, hence the policy that admits both forms;
    // patchActivity then insists on the right pairing.
    router.addRoute(
        "PATCH", ACTIVITY_PATCH, [state](const TestCloudRequest &request) { return state->patchActivity(request); },
        either);
    router.addRoute(
        "GET", QUESTIONS_GET,
        [state](const TestCloudRequest &request) { return state->preAuthoredList(request, false); }, bearer);
    router.addRoute(
        "GET", QUESTION_RESULTS_GET,
        [state](const TestCloudRequest &request) { return state->preAuthoredList(request, true); }, bearer);

    (void)auth;
    // Without fallbacks a report on an unknown activity is answered with 404.
    installReports(router, {}, {});
}

// As the other install, but reports on activities unknown here are answered by the meeting
// service.
void TestCloudActivities::install(TestCloudRouter &router, TestCloudAuth &auth, const TestCloudMeeting &meetings) const
{
    install(router, auth);
    // The meeting service's handlers, taken from a table of their own so no
    // script of the cloud's table is used up.
    TestCloudRouter scratch;
    meetings.install(scratch, auth);
    // The letters in the two paths only serve to match the patterns. The handlers are taken as
    // values, outlive the scratch table, and later get the real request with its own ids.
    const Handler view = scratch.take("GET", "/v2/reporting/courses/c/activities/a/questions/view").handler;
    const Handler confidences = scratch.take("GET", "/v2/activities/a/questions/confidence").handler;
    // Registers the two report routes once more, this time with the meeting service's handlers
    // behind them.
    installReports(router, view, confidences);
}

void TestCloudActivities::installReports(TestCloudRouter &router, const TestCloudRouter::Handler &viewFallback,
                                         const TestCloudRouter::Handler &confidencesFallback) const
{
    const std::shared_ptr<State> state = m_state;
    // The list of content types is empty, unlike that of the other bearer routes, as these GET
    // requests have no body to describe.
    const TestCloudAuth::Policy bearer{TestCloudAuth::Bearer, true, {}};
    const auto notFound = [] { return refuse(404, "ACTIVITY_NOT_FOUND", "unknown activity"); };
    router.addRoute(
        "GET", QUESTIONS_VIEW_GET,
        [state, viewFallback, notFound](const TestCloudRequest &request) {
            // The lock is released when questionsView returns, so the fallback runs without it.
            if (auto reply = state->questionsView(request))
                return *reply;
            return viewFallback ? viewFallback(request) : notFound();
        },
        bearer);
    router.addRoute(
        "GET", CONFIDENCES_GET,
        [state, confidencesFallback, notFound](const TestCloudRequest &request) {
            if (auto reply = state->confidencesReply(request))
                return *reply;
            return confidencesFallback ? confidencesFallback(request) : notFound();
        },
        bearer);
}

// Returns a copy taken under the lock; it does not follow later changes, so a test has to ask
// again after a request.
std::optional<TestCloudActivities::Activity> TestCloudActivities::activity(const std::string &activityId) const
{
    std::lock_guard lock(m_state->mutex);
    if (const Activity *found = m_state->findActivity(activityId))
        return *found;
    return std::nullopt;
}

std::optional<TestCloudActivities::Question> TestCloudActivities::question(const std::string &questionId) const
{
    std::lock_guard lock(m_state->mutex);
    if (const Question *found = m_state->findQuestion(questionId))
        return *found;
    return std::nullopt;
}

// In order of creation, seeded activities included.
std::vector<std::string> TestCloudActivities::activityIds() const
{
    std::lock_guard lock(m_state->mutex);
    std::vector<std::string> ids;
    for (const Activity &a : m_state->activities)
        ids.push_back(a.activityId);
    return ids;
}

// Over all activities in order of creation, whereas the overload for one activity goes by question
// number.
std::vector<std::string> TestCloudActivities::questionIds() const
{
    std::lock_guard lock(m_state->mutex);
    std::vector<std::string> ids;
    for (const Question &question : m_state->questions)
        ids.push_back(question.questionId);
    return ids;
}

std::vector<std::string> TestCloudActivities::questionIds(const std::string &activityId) const
{
    std::lock_guard lock(m_state->mutex);
    std::vector<std::string> ids;
    for (const Question *question : m_state->questionsOf(activityId))
        ids.push_back(question->questionId);
    return ids;
}

int TestCloudActivities::activityCreations() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->activityCreations;
}

int TestCloudActivities::questionCreations() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->questionCreations;
}

int TestCloudActivities::imageUploads() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->imageUploads;
}

std::string TestCloudActivities::lastImage() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->lastImage;
}

// Seeds an activity as if it had been there before. The course is not checked, the creation count
// stays as it is, and a preset next id is not used up.
std::string TestCloudActivities::addActivity(Activity activity)
{
    if (activity.activityId.empty())
        activity.activityId = TestCloudAuth::newUuid();
    // Tells a seeded quiz from one created over HTTP, which gets QUICK_START.
    if (activity.activityType == "QUIZ" && activity.quizType.empty())
        activity.quizType = "PRE_CREATED";
    std::lock_guard lock(m_state->mutex);
    m_state->activities.push_back(activity);
    return activity.activityId;
}

// Seeds a question without a request: no count is raised and the creation hook is not called. The
// activity need not exist yet, because questions are tied to it by id only.
std::string TestCloudActivities::addQuestion(Question question)
{
    if (question.questionId.empty())
        question.questionId = TestCloudAuth::newUuid();
    std::lock_guard lock(m_state->mutex);
    // Zero or less means "next in line". It is worked out under the lock, since it depends on the
    // questions stored so far.
    if (question.questionNumber <= 0)
        question.questionNumber = m_state->nextNumber(question.activityId);
    if (question.name.empty())
        question.name = "Question " + std::to_string(question.questionNumber);
    m_state->questions.push_back(question);
    return question.questionId;
}

// Affects end requests only: the question goes on being reported as running.
void TestCloudActivities::setInactiveQuestion(const std::string &questionId, bool inactive)
{
    std::lock_guard lock(m_state->mutex);
    if (inactive)
        m_state->inactive.insert(questionId);
    else
        m_state->inactive.erase(questionId);
}

// Records an answer directly, with no check that the question exists or still runs. A user's new
// answer replaces the old one.
void TestCloudActivities::addAnswer(const std::string &questionId, const std::string &userId, const std::string &answer,
                                    bool isClicker)
{
    std::lock_guard lock(m_state->mutex);
    auto &list = m_state->answers[questionId];
    // The old answer is removed and the new one goes to the end, so the order is that of the
    // latest answers. It decides which spelling comes first when short answers are folded.
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Answer &a) { return a.userId == userId; }),
               list.end());
    list.push_back(Answer{userId, answer, isClicker, {}});
}

void TestCloudActivities::addTargetAnswer(const std::string &questionId, const std::string &userId,
                                          const std::vector<std::pair<double, double>> &points)
{
    std::lock_guard lock(m_state->mutex);
    auto &list = m_state->answers[questionId];
    list.erase(std::remove_if(list.begin(), list.end(), [&](const Answer &a) { return a.userId == userId; }),
               list.end());
    // The answer text stays empty; resultsDocument reports such answers by their points.
    list.push_back(Answer{userId, std::string(), false, points});
}

// Removes the answers only. Correct answers, confidences and result ids stay, so an answer given
// again appears under its old result id.
void TestCloudActivities::clearAnswers(const std::string &questionId)
{
    std::lock_guard lock(m_state->mutex);
    m_state->answers.erase(questionId);
}

std::vector<TestCloudActivities::Answer> TestCloudActivities::answers(const std::string &questionId) const
{
    std::lock_guard lock(m_state->mutex);
    const auto found = m_state->answers.find(questionId);
    return found == m_state->answers.end() ? std::vector<Answer>() : found->second;
}

// Returns how many different users have submitted the quiz so far, or 0 when the id is unknown or
// not a quiz. If a and b submit and then a again, the results are 1, 2 and 2.
int TestCloudActivities::submitQuiz(const std::string &activityId, const std::string &userId)
{
    std::lock_guard lock(m_state->mutex);
    const Activity *quiz = m_state->findActivity(activityId);
    if (!quiz || quiz->activityType != "QUIZ")
        return 0;
    auto &submitted = m_state->quizSubmissions[activityId];
    if (std::find(submitted.begin(), submitted.end(), userId) == submitted.end())
        submitted.push_back(userId);
    return int(submitted.size());
}

std::vector<std::string> TestCloudActivities::quizSubmissions(const std::string &activityId) const
{
    std::lock_guard lock(m_state->mutex);
    const auto found = m_state->quizSubmissions.find(activityId);
    return found == m_state->quizSubmissions.end() ? std::vector<std::string>() : found->second;
}

// Replaces the whole list; an empty one leaves the question without correct answers.
void TestCloudActivities::setCorrectAnswers(const std::string &questionId, const std::vector<std::string> &answers)
{
    std::lock_guard lock(m_state->mutex);
    m_state->correctAnswers[questionId] = answers;
}

// A negative count removes the level from the summary, while 0 keeps it listed with a count of
// zero.
void TestCloudActivities::setConfidence(const std::string &questionId, const std::string &level, int count)
{
    std::lock_guard lock(m_state->mutex);
    if (count < 0)
        m_state->confidences[questionId].erase(level);
    else
        m_state->confidences[questionId][level] = count;
}

// For the next creation over HTTP only; an empty string withdraws an id not yet used.
void TestCloudActivities::setNextActivityId(const std::string &activityId)
{
    std::lock_guard lock(m_state->mutex);
    m_state->nextActivityId = activityId;
}

void TestCloudActivities::setNextQuestionId(const std::string &questionId)
{
    std::lock_guard lock(m_state->mutex);
    m_state->nextQuestionId = questionId;
}

// The hook runs with the state locked, so it should only take note of the result and leave calls
// to this object for later. An empty function switches it off.
void TestCloudActivities::setResultIssuedHook(std::function<void(const IssuedResult &)> hook)
{
    std::lock_guard lock(m_state->mutex);
    m_state->resultIssued = std::move(hook);
}

// The rule is asked each time a short-answer report is built, with the state locked, so it must
// not call back into this object. A change shows in the next report.
void TestCloudActivities::setShortAnswerCaseSensitivity(
    std::function<bool(const std::string &courseId, const std::string &questionId)> rule)
{
    std::lock_guard lock(m_state->mutex);
    m_state->shortAnswerCaseSensitive = std::move(rule);
}

// Called once for each question created over HTTP, on the thread that runs the route handler and
// with the state unlocked.
void TestCloudActivities::setQuestionCreatedHook(std::function<void(const Question &)> hook)
{
    std::lock_guard lock(m_state->mutex);
    m_state->questionCreated = std::move(hook);
}

// The text the view route would send, without the checks of date and course. Reading it issues
// result ids just as a request does. An unknown activity or question gives "{}".
std::string TestCloudActivities::questionsViewDocument(const std::string &activityId,
                                                       const std::string &questionId) const
{
    std::lock_guard lock(m_state->mutex);
    const Activity *activity = m_state->findActivity(activityId);
    if (!activity)
        return "{}";
    std::optional<TestCloudReply> refusal;
    const auto list = m_state->selectQuestions(activityId, questionId, refusal);
    return list ? m_state->viewDocument(*activity, *list) : "{}";
}

// As the confidence route's text, but an unknown activity or question gives an empty array instead
// of a refusal.
std::string TestCloudActivities::confidencesDocument(const std::string &activityId, const std::string &questionId) const
{
    std::lock_guard lock(m_state->mutex);
    std::optional<TestCloudReply> refusal;
    const auto list = m_state->selectQuestions(activityId, questionId, refusal);
    QJsonArray array;
    if (list && m_state->findActivity(activityId)) {
        for (const Question *question : *list)
            array.append(m_state->confidenceDocument(*question));
    }
    return compact(array);
}

// Checks the start marker FF D8 and the end marker FF D9 and nothing between them. Extra bytes
// after the end marker make it fail.
bool TestCloudActivities::isJpeg(const std::string &bytes)
{
    // char may be signed, in which case the byte 0xFF would read as -1 and not equal 0xFF.
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    // The size is tested first: it keeps the indexes from the end within the string and the two
    // markers from overlapping.
    return bytes.size() >= 4 && byte(0) == 0xFF && byte(1) == 0xD8 && byte(bytes.size() - 2) == 0xFF
           && byte(bytes.size() - 1) == 0xD9;
}

} // namespace testcloud
