#include "support/testcloud/TestCloudServices.h"
#include "support/testcloud/TestCloudAnalytics.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace testcloud {

namespace {
// The event to every subscribed channel; how many subscribers heard it.
std::size_t announce(TestCloudPusher &live, const std::string &event, const std::string &data)
{
    std::size_t told = 0;
    for (const std::string &channel : live.subscribedChannels())
        told += live.trigger(channel, event, data);
    return told;
}
} // namespace

TestCloudServices::TestCloudServices(const Options &options)
    : update(options.clientId)
    , courses(meetings)
{
    for (const std::string &key : options.flagKeys)
        flags.setFlags(key, options.flags);
    if (!options.clickerToken.empty())
        clicker.setUploadToken(options.clickerToken);
    // A clicker's vote the desktop uploads becomes the question's answer of
    // that remote, as the cloud's tally then counts it beside the phones';
    // the live channel hears of it as of a phone's answer, which is how the
    // desktop learns to fetch the tally again.
    clicker.setRemoteEventHook(
        [answers = activities, live = pusher](const TestCloudClicker::RemoteEvent &event) mutable {
            if (event.remoteEventType != CLICKER_VOTE_EVENT || event.questionId.empty() || event.value.empty())
                return;
            answers.addAnswer(event.questionId, clickerUserId(event.remoteIdentifier), event.value, true);
            announceAnswer(live, event.questionId);
        });
    // Reactions switched on for a meeting are announced on its course's
    // channel, which is how the desktop learns to listen for them.
    reactions.setSwitchHook([live = pusher, classes = meetings](const std::string &meetingId, bool on) mutable {
        const auto meeting = classes.meeting(meetingId);
        if (!on || !meeting)
            return;
        const QJsonObject announced{{"meetingId", QString::fromStdString(meetingId)}};
        live.trigger("private-" + meeting->courseId, "reactionsOn",
                     QJsonDocument(announced).toJson(QJsonDocument::Compact).toStdString());
    });
    linkShortAnswerCaseSensitivity(activities, courses, questionEdits);
    linkClassActivities(meetings, activities);
    linkIssuedResults(activities, results);
}

void TestCloudServices::linkIssuedResults(TestCloudActivities &activities, const TestCloudResults &results)
{
    activities.setResultIssuedHook([graded = results](const TestCloudActivities::IssuedResult &issued) mutable {
        TestCloudResults::Result result;
        result.resultId = issued.resultId;
        result.activityId = issued.activityId;
        result.questionId = issued.questionId;
        result.answer = issued.answer;
        graded.addResult(result);
    });
}

std::string TestCloudServices::clickerUserId(const std::string &remoteIdentifier)
{
    return "clicker-" + remoteIdentifier;
}

std::size_t TestCloudServices::announceAnswer(TestCloudPusher &live, const std::string &questionId)
{
    return announce(live, "answer", R"({"questionId":")" + questionId + R"("})");
}

std::size_t TestCloudServices::announceQuizSubmission(TestCloudPusher &live, const std::string &userId,
                                                      int totalSubmitted)
{
    const QJsonObject submission{{"userId", QString::fromStdString(userId)}, {"totalSubmitted", totalSubmitted}};
    return announce(live, "submitQuiz", QJsonDocument(submission).toJson(QJsonDocument::Compact).toStdString());
}

void TestCloudServices::linkClassActivities(TestCloudMeeting &meetings, const TestCloudActivities &activities)
{
    meetings.setActivityLister([created = activities](const std::string &courseId) {
        std::vector<TestCloudMeeting::HeldActivity> held;
        for (const std::string &id : created.activityIds()) {
            const std::optional<TestCloudActivities::Activity> activity = created.activity(id);
            if (!activity || activity->ended || activity->courseId != courseId)
                continue;
            TestCloudMeeting::Activity listed;
            listed.activityId = activity->activityId;
            listed.activityType = activity->activityType;
            if (!activity->name.empty())
                listed.name = activity->name;
            listed.quizType = activity->quizType;
            if (activity->activityType == "QUIZ")
                listed.numberOfQuestions = activity->numberOfQuestions;
            held.push_back({activity->meetingId, listed});
        }
        return held;
    });
}

void TestCloudServices::linkShortAnswerCaseSensitivity(TestCloudActivities &activities, const TestCloudCourse &courses,
                                                       const TestCloudQuestionEdits &edits)
{
    activities.setShortAnswerCaseSensitivity(
        [courses, edits](const std::string &courseId, const std::string &questionId) {
            return edits.caseSensitivityOf(questionId).value_or(courses.shortAnswerCaseSensitive(courseId));
        });
}

void TestCloudServices::install(TestCloud &cloud)
{
    flags.install(cloud.router(), cloud.auth());
    logCollection.install(cloud.router(), cloud.auth());
    TestCloudAnalytics::install(cloud.router(), cloud.auth());
    update.install(cloud.router(), cloud.auth());
    // A class: its meeting and activities, its attendance and participants,
    // and the session web socket.
    meetings.install(cloud.router(), cloud.auth());
    // Activities it did not create are reported by the meeting service.
    activities.install(cloud.router(), cloud.auth(), meetings);
    results.install(cloud.router(), cloud.auth());
    courses.install(cloud.router(), cloud.auth());
    attendance.install(cloud.router(), cloud.auth());
    sessionSocket.install(cloud);
    reactions.install(cloud);
    wordCloud.install(cloud);
    // The instructor web application the main window shows, at "/".
    webApp.install(cloud);
    quizDefaults.install(cloud);
    questionEdits.install(cloud);
    // After the meeting and activity services, whose two routes it shares.
    preAuthoredQuizzes.install(cloud);
    questionImages.install(cloud);
    quizShare.install(cloud);
    clicker.install(cloud.router(), cloud.auth());
    pusher.install(cloud);
}

} // namespace testcloud
