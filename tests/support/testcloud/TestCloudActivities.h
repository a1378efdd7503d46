#pragma once
// The activity service as the class's question flow uses it: poll and quiz
// activities are created, started and ended, questions are created in them
// (one with its screenshot as a JPEG, or a quiz's questions in one batch) and
// ended, question images are uploaded, and the tallies and confidence ratings
// of the questions are reported from answers a test adds.
//
//     testcloud::TestCloudActivities activities;
//     activities.install(cloud.router(), cloud.auth());
//     ... the client creates a poll activity and a question ...
//     const std::string question = activities.questionIds().front();
//     activities.addAnswer(question, "student-1", "A");
//     activities.setConfidence(question, "CONFIDENT", 3);
//     ... the client fetches the tally, then ends the question ...
//     EXPECT_TRUE(activities.question(question)->ended);
//
// Checks, as the activity service makes them (every request is signed, so a
// "Date" is required too):
// - the standardized forms take the instructor's bearer token (a token the
//   cloud issued) with the client tag, the older forms the signed form (or the
//   API key) with the client tag; 401 when the credentials or their form are
//   wrong, 400 for a missing or malformed client tag or date.
// - bodies are the JSON the client builds ("application/json", 415 for another
//   type), each key checked: 400 when one is missing, of another type or
//   another form ("started" and "ended" are UTC ISO 8601 with milliseconds).
// - a question's "attachment" must be standard base64 of a JPEG, and the
//   image upload ("image/jpeg", "Content-Transfer-Encoding: binary") a JPEG:
//   400 otherwise.
// - unknown activities, questions and courses: 404.
// Refusals carry {"error": {"code": ..., "description": ...}}. Ending a
// question that has ended (or was made inactive) answers 400 with
// {"message": "Question is inactive."} beside the error object.
//
// Replies:
// - activity creation: the activity document, "activityId" first; a quiz's
//   carries "quizSettings" (the body's, with "quizType" "QUICK_START").
// - question creation: the question document ("questionId", "activityId",
//   "name", "questionNumber", ...), flat for the standardized form and a
//   group question, {"question": {...}} for the older form.
// - quiz batch: an array of question documents, flat (standardized) or
//   {"question": {...}} each (older form).
// - questions view: {"activityId", "activityType", "questions": [...]}, every
//   question of the activity or only "?questionId="'s; a question object holds
//   "questionId", "answerType", "responseCount", "answerOverview",
//   "answerBuckets", "results" (the correct answers, as instructor answers)
//   and "userAnswers".
// - confidences: [{"questionId", "confidenceSummary": [{"confidenceRating",
//   "count"}, ...]}, ...], every question of the activity or only "?questionId="'s.
// - a pre-authored quiz's questions and their results (the questions view's
//   question objects): arrays.
//
// The questions view and confidence routes are also TestCloudMeeting's (same
// patterns, so a fault scripted under either name hits the same route).
// Whichever service is installed last serves them; install this one with the
// meeting service as its fallback to have both: activities this service does
// not know are then answered by the meeting service.
//
// Copies share one state, and the installed routes hold it too. Thread-safe.

#include "support/testcloud/TestCloudAuth.h"
#include "support/testcloud/TestCloudMeeting.h"
#include "support/testcloud/TestCloudReply.h"
#include "support/testcloud/TestCloudRouter.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testcloud {

class TestCloudActivities
{
public:
    // Route patterns (the router's ":name" form), for waitForRequest,
    // requests() and fault injection (cloud.queueFault / setFault).
    // Activity creation, poll or quiz: standardized (bearer) and older (signed).
    static const char *const CREATE_ACTIVITY_STDZN_POST; // "/v2/courses/:courseid/activities"
    static const char *const CREATE_ACTIVITY_POST;       // "/v2/activities"
    // Question creation, every form (bearer or signed), and a quick-start quiz's batch.
    static const char *const CREATE_QUESTION_POST;       // "/v2/activities/:activityid/questions"
    static const char *const CREATE_QUESTION_BATCH_POST; // "/v2/activities/:activityid/questions/batch"
    // Image upload, "?questionId=<question id>", the JPEG as body (signed).
    static const char *const ATTACHMENT_PUT; // "/pelvar/v1/attachment/:attachmentid"
    // Ending a question: standardized (bearer, "{}") and older (signed, {"ended": ...}).
    static const char *const END_QUESTION_POST;  // "/v2/questions/:questionid/end-question"
    static const char *const END_QUESTION_PATCH; // "/v2/activities/:activityid/questions/:questionid"
    // Ending an activity: standardized (bearer, "{}") and older (signed,
    // {"ended": ...}). The PATCH with a bearer token and {"started": ...}
    // starts a pre-authored quiz.
    static const char *const END_ACTIVITY_POST;  // "/v2/activities/:activityid/end-activity"
    static const char *const ACTIVITY_PATCH;     // "/v2/activities/:activityid"
    static const char *const END_ACTIVITY_PATCH; // the same pattern as ACTIVITY_PATCH
    // Reports (bearer): the questions view and the confidence ratings, each
    // with "?questionId=<id>" for one question.
    // "/v2/reporting/courses/:courseid/activities/:activityid/questions/view"
    static const char *const QUESTIONS_VIEW_GET;
    static const char *const CONFIDENCES_GET; // "/v2/activities/:activityid/questions/confidence"
    // A pre-authored quiz's start (bearer): its questions, then their results.
    static const char *const QUESTIONS_GET;        // "/v2/activities/:activityid/questions"
    static const char *const QUESTION_RESULTS_GET; // "/v2/activities/:activityid/questions/results"

    static const char *const QUESTION_IS_INACTIVE; // "Question is inactive."

    struct Activity
    {
        std::string activityId;            // made up when empty
        std::string activityType = "POLL"; // "POLL" or "QUIZ"
        std::string courseId;
        std::string meetingId; // "meetingId" (standardized) or "classSectionId" (older) of the body
        std::string name;
        bool standardized = true; // created through the course route
        std::string body;         // the creation body as received (JSON text); empty when scripted
        std::string started;      // "started" of the body (UTC ISO 8601)
        double answerPoints = 0;
        double correctAnswerPoints = 0;
        int numberOfQuestions = 0; // a quiz's
        std::string quizType;      // a quiz's: "QUICK_START" (created here) or "PRE_CREATED"
        bool shareResults = false; // a quiz's "quizSettings"
        bool quizStarted = false;  // a quiz's questions were started (batch or pre-authored start)
        bool ended = false;
        std::string endedAt; // "ended" of an older end request; empty otherwise
    };

    struct Question
    {
        std::string questionId; // made up when empty
        std::string activityId;
        std::string name;       // the batch's "name", else "Question <n>"
        int questionNumber = 0; // 1 for the activity's first question; 0 when scripted: next in line
        std::string answerType = "SINGLE_ANSWER";
        std::string body;         // the creation body as received, "attachment" left out
        bool standardized = true; // bearer form
        bool anonymous = false;
        bool confidenceEnabled = false; // "enableConfidenceRating"
        bool group = false;             // "enableGroups"
        bool graded = false;
        std::string started;
        bool imageReceived = false; // a JPEG came in the body or through the upload
        std::size_t imageBytes = 0; // size of the last JPEG received for it
        bool ended = false;
        std::string endedAt; // "ended" of an older end request; empty otherwise
        int endRequests = 0; // end requests that reached it, refused ones included
    };

    struct Answer
    {
        std::string userId;
        std::string answer; // a multiple-answer question's: its option letters in order, "AB"
        bool isClicker = false;
        // A target question's: where the student clicked on the image, in
        // the image's units (its longer side runs from 0 to 1).
        std::vector<std::pair<double, double>> points;
    };

    // `courseId` empty: any course id is a known course.
    explicit TestCloudActivities(const std::string &courseId = {});

    void install(TestCloudRouter &router, TestCloudAuth &auth) const;
    // As above; on the questions view and confidence routes, activities this
    // service does not know are answered by `meetings`.
    void install(TestCloudRouter &router, TestCloudAuth &auth, const TestCloudMeeting &meetings) const;

    // ---- State the requests made.
    std::optional<Activity> activity(const std::string &activityId) const;
    std::optional<Question> question(const std::string &questionId) const;
    std::vector<std::string> activityIds() const;                              // in order of creation
    std::vector<std::string> questionIds() const;                              // in order of creation
    std::vector<std::string> questionIds(const std::string &activityId) const; // the activity's, by number
    int activityCreations() const;                                             // activities created by requests
    int questionCreations() const; // questions created by requests, batch ones included
    int imageUploads() const;      // images taken by the upload route
    std::string lastImage() const; // bytes of the last JPEG taken (question body or upload)

    // ---- Scripting.
    // An activity or question as if another client had made it (a
    // pre-authored quiz, say); its id.
    std::string addActivity(Activity activity);
    std::string addQuestion(Question question);
    // The question ended elsewhere: ending it answers "Question is inactive.".
    void setInactiveQuestion(const std::string &questionId, bool inactive = true);
    // An answer of the question; a second answer of the same user replaces the first.
    void addAnswer(const std::string &questionId, const std::string &userId, const std::string &answer,
                   bool isClicker = false);
    // A target answer: the student's clicks on the question's image. The
    // view lists the clicks of every answer under "user_submitted_coordinates".
    void addTargetAnswer(const std::string &questionId, const std::string &userId,
                         const std::vector<std::pair<double, double>> &points);
    void clearAnswers(const std::string &questionId);
    std::vector<Answer> answers(const std::string &questionId) const;
    // A student's phone submitted the quiz; the number of students who have
    // submitted it, each once. 0 (nothing kept) when the activity is no quiz
    // of this service.
    int submitQuiz(const std::string &activityId, const std::string &userId);
    std::vector<std::string> quizSubmissions(const std::string &activityId) const; // in order of submission
    // The answer key: answers marked "correct" in the view, and listed in its
    // "results" as correct instructor answers.
    void setCorrectAnswers(const std::string &questionId, const std::vector<std::string> &answers);
    // Ratings of one level ("NOT_CONFIDENT", "SOMEWHAT_CONFIDENT", "CONFIDENT",
    // "VERY_CONFIDENT"); a count below 0 removes the level.
    void setConfidence(const std::string &questionId, const std::string &level, int count);
    // The id the next created activity or question gets (one-shot; made up otherwise).
    void setNextActivityId(const std::string &activityId);
    void setNextQuestionId(const std::string &questionId);
    // Whether a short-answer question's answers are told apart by letter
    // case, asked with the service's lock held (must not call this service)
    // each time its tally is reported; without a rule they always are.
    // Otherwise answers that differ only in case count as one, under the
    // spelling that came first, as the cloud groups them for a course whose
    // case sensitivity is off.
    void
    setShortAnswerCaseSensitivity(std::function<bool(const std::string &courseId, const std::string &questionId)> rule);
    // Told, on the server thread and without the service's lock, of every
    // question a request created (the quorix-testcloud program's students
    // answer through it). Must not block.
    void setQuestionCreatedHook(std::function<void(const Question &)> hook);

    // The result id a report gave an answer of a question, the first time.
    struct IssuedResult
    {
        std::string resultId;
        std::string activityId;
        std::string questionId;
        std::string answer;
    };
    // Told, on the server thread and with the service's lock held, of each
    // result id a report hands out (the whole cloud's results service then
    // knows the result). Must not block or call this service.
    void setResultIssuedHook(std::function<void(const IssuedResult &)> hook);

    // ---- Reply documents the routes answer with, compact; "{}" / "[]" for an
    // unknown activity or question.
    std::string questionsViewDocument(const std::string &activityId, const std::string &questionId = {}) const;
    std::string confidencesDocument(const std::string &activityId, const std::string &questionId = {}) const;

    // Starts with the JPEG start-of-image marker and ends with its end-of-image marker.
    static bool isJpeg(const std::string &bytes);

private:
    // The questions view and confidence routes; the fallbacks (may be empty)
    // answer for activities this service does not know.
    void installReports(TestCloudRouter &router, const TestCloudRouter::Handler &viewFallback,
                        const TestCloudRouter::Handler &confidencesFallback) const;

    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
