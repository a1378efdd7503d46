#include "support/testcloud/TestCloudDemo.h"

#include "support/testcloud/TestCloudJson.h"

#include <QJsonObject>
#include <QString>

#include <algorithm>
#include <cctype>

namespace testcloud {

namespace {

struct TestCloudDemoQuiz
{
    const char *name;
    std::vector<const char *> answerTypes; // one question each
    double points;
};

const std::vector<TestCloudDemoQuiz> &demoQuizzes()
{
    static const std::vector<TestCloudDemoQuiz> quizzes{
        {"Cell Biology Basics", {"SINGLE_ANSWER", "MULTIPLE_ANSWER", "NUMERIC_ANSWER"}, 3.0},
        {"Weekly Review", {"SINGLE_ANSWER", "SHORT_ANSWER"}, 2.0},
    };
    return quizzes;
}

std::string demoLowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

bool demoContains(const std::vector<std::string> &list, const std::string &item)
{
    return std::find(list.begin(), list.end(), item) != list.end();
}

} // namespace

const std::vector<std::string> &TestCloudDemo::quizNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const TestCloudDemoQuiz &quiz : demoQuizzes())
            list.emplace_back(quiz.name);
        return list;
    }();
    return names;
}

TestCloudDemo::TestCloudDemo(TestCloud &cloud, TestCloudServices &services)
    : TestCloudDemo(cloud, services, Timing())
{
}

TestCloudDemo::Timing TestCloudDemo::classOf(std::size_t students, std::chrono::milliseconds answerSpread)
{
    Timing timing;
    timing.students = students;
    timing.answerPause = students == 0
                             ? std::chrono::microseconds(0)
                             : std::chrono::duration_cast<std::chrono::microseconds>(answerSpread) / long(students);
    return timing;
}

TestCloudDemo::TestCloudDemo(TestCloud &cloud, TestCloudServices &services, Timing timing)
    : m_services(services)
    , m_timing(timing)
{
    // The pictures come from this cloud, never from elsewhere.
    services.reactions.setConfig(TestCloudReactions::servedConfig(cloud.tlsBaseUrl()));
    addQuizzes();

    std::vector<std::string> members;
    for (const TestCloudAttendance::Participant &student : TestCloudAttendance::demoStudents(timing.students))
        members.push_back(student.firstName + " " + student.lastName);
    services.webApp.setGroups(TestCloudWebApp::DEMO_COURSE_ID, {{GROUP_NAME, members}});
    services.courses.setGroupsCount(TestCloudWebApp::DEMO_COURSE_ID, 1);

    services.wordCloud.setQuestionWords([activities = services.activities](const std::string &questionId) {
        return answerWords(activities, questionId);
    });

    // Shared with the hook: a call in flight keeps them when the hook is removed.
    m_students = std::make_shared<TestCloudDemoStudents>(services.activities, services.pusher, timing.answerPause,
                                                         timing.students);
    services.activities.setQuestionCreatedHook([students = m_students](const TestCloudActivities::Question &question) {
        students->questionCreated(question);
    });
    m_thread = std::thread([this] { run(); });
}

TestCloudDemo::~TestCloudDemo()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
    m_services.activities.setQuestionCreatedHook({});
    m_services.wordCloud.setQuestionWords({});
    m_students.reset();
}

void TestCloudDemo::addQuizzes()
{
    for (const TestCloudDemoQuiz &quiz : demoQuizzes()) {
        TestCloudActivities::Activity activity;
        activity.activityType = "QUIZ";
        activity.quizType = "PRE_CREATED";
        activity.courseId = TestCloudWebApp::DEMO_COURSE_ID;
        activity.name = quiz.name;
        activity.numberOfQuestions = int(quiz.answerTypes.size());
        const std::string activityId = m_services.activities.addActivity(activity);
        for (const char *answerType : quiz.answerTypes) {
            TestCloudActivities::Question question;
            question.activityId = activityId;
            question.answerType = answerType;
            m_services.activities.addQuestion(question);
        }
        m_services.preAuthoredQuizzes.addQuiz({TestCloudWebApp::DEMO_COURSE_ID, activityId, quiz.name,
                                               int(quiz.answerTypes.size()), quiz.points, true, ""});
    }
}

TestCloudWordCloud::Words TestCloudDemo::answerWords(const TestCloudActivities &activities,
                                                     const std::string &questionId)
{
    TestCloudWordCloud::Words words;
    std::map<std::string, std::size_t> byLowered;
    for (const TestCloudActivities::Answer &answer : activities.answers(questionId)) {
        if (answer.answer.empty())
            continue;
        const auto [at, added] = byLowered.emplace(demoLowered(answer.answer), words.size());
        if (added)
            words.emplace_back(answer.answer, 0);
        ++words[at->second].second;
    }
    return words;
}

std::string TestCloudDemo::attendanceOf(const std::string &meetingId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_classes.find(meetingId);
    return found == m_classes.end() ? std::string() : found->second.attendanceId;
}

std::map<std::string, int> TestCloudDemo::reactionsSent(const std::string &meetingId) const
{
    std::lock_guard lock(m_mutex);
    const auto found = m_classes.find(meetingId);
    return found == m_classes.end() ? std::map<std::string, int>() : found->second.sent;
}

void TestCloudDemo::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        lock.unlock();
        tick();
        lock.lock();
        m_wake.wait_for(lock, TICK_MS, [this] { return m_stop; });
    }
}

void TestCloudDemo::tick()
{
    const std::vector<std::string> subscribed = m_services.pusher.subscribedChannels();
    for (const TestCloudMeeting::Meeting &meeting : m_services.meetings.meetings()) {
        if (meeting.ended)
            continue;
        ClassState state;
        {
            std::lock_guard lock(m_mutex);
            state = m_classes[meeting.meetingId];
        }
        // The class's attendance opens once the desktop listens on the course's channel.
        if (meeting.courseId == TestCloudWebApp::DEMO_COURSE_ID && state.attendanceId.empty()
            && demoContains(subscribed, "private-" + meeting.courseId))
            openAttendance(meeting, state);
        if (m_timing.checkIns && !state.attendanceId.empty())
            checkInDue(state);
        if (meeting.courseId == TestCloudWebApp::DEMO_EVENT_ID && !state.participantsJoined
            && demoContains(subscribed, "private-" + meeting.courseId))
            joinParticipants(meeting, state);
        // The first reaction comes a pause after reactions were switched on,
        // as a student takes a moment to notice.
        const auto now = std::chrono::steady_clock::now();
        if (!m_services.reactions.isActive(meeting.meetingId))
            state.nextReaction = {};
        else if (state.nextReaction == std::chrono::steady_clock::time_point{})
            state.nextReaction = now + m_timing.reactionPause;
        else if (now >= state.nextReaction && demoContains(subscribed, "private-reactions-" + meeting.meetingId))
            react(meeting.meetingId, state);
        std::lock_guard lock(m_mutex);
        m_classes[meeting.meetingId] = state;
    }
    answerStartedQuizzes();
}

void TestCloudDemo::openAttendance(const TestCloudMeeting::Meeting &meeting, ClassState &state)
{
    TestCloudAttendance::Attendance attendance;
    attendance.attendanceId = "demo-attendance-" + meeting.meetingId;
    attendance.meetingId = meeting.meetingId;
    attendance.roster = TestCloudAttendance::demoStudents(m_timing.students);
    attendance.notCheckedInCount = int(attendance.roster.size());
    m_services.attendance.addAttendance(attendance);
    m_services.attendance.setParticipants(meeting.meetingId, attendance.roster);
    m_services.attendance.setPresentGroupsCount(meeting.meetingId, 1);
    const QJsonObject started{{"attendanceId", q(attendance.attendanceId)}};
    if (m_services.pusher.trigger("private-" + meeting.courseId, ATTENDANCE_STARTED_EVENT, compact(started)) > 0) {
        state.attendanceId = attendance.attendanceId;
        state.attendanceOpened = std::chrono::steady_clock::now();
    }
}

void TestCloudDemo::checkInDue(ClassState &state)
{
    const auto elapsed = std::chrono::steady_clock::now() - state.attendanceOpened;
    const std::size_t pause = std::size_t(std::max<long long>(1, m_timing.checkInPause.count()));
    const std::size_t due =
        std::min(m_timing.students,
                 1 + std::size_t(std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count()) / pause);
    // Counted only once a class session's socket can take them; whether
    // before or after the desktop reads the attendance's roster is left to
    // the run, as in a real class.
    if (due <= state.checkedIn || m_services.sessionSocket.connectedClients() == 0)
        return;
    std::vector<std::string> userIds;
    for (std::size_t student = state.checkedIn; student < due; ++student)
        userIds.push_back(TestCloudDemoStudents::userId(student));
    const std::string checkIns = m_services.attendance.checkIn(state.attendanceId, userIds);
    if (!checkIns.empty()
        && m_services.sessionSocket.pushBinary(
               TestCloudSessionSocket::message({TestCloudAttendance::CHECK_IN_RESOURCE}, checkIns))
               > 0)
        state.checkedIn = due;
}

void TestCloudDemo::joinParticipants(const TestCloudMeeting::Meeting &meeting, ClassState &state)
{
    const std::vector<TestCloudAttendance::Participant> students = TestCloudAttendance::demoStudents(m_timing.students);
    m_services.attendance.setParticipants(meeting.meetingId, students);
    std::size_t reached = 0;
    for (const TestCloudAttendance::Participant &student : students) {
        const QJsonObject joined{{"participantId", q(student.participantId)}, {"enrollmentId", q(student.userId)}};
        reached += m_services.pusher.trigger("private-" + meeting.courseId, PARTICIPANT_JOINED_EVENT, compact(joined));
    }
    state.participantsJoined = reached > 0;
}

void TestCloudDemo::react(const std::string &meetingId, ClassState &state)
{
    const auto &emojis = TestCloudReactions::servedEmojis();
    const TestCloudReactions::ServedEmoji &emoji = emojis[state.reactions % emojis.size()];
    const int count = 1 + int(state.reactions % 3);
    const QJsonObject counts{{q(emoji.code), count}};
    const QJsonObject event{{"emojiCounts", counts}};
    if (m_services.pusher.trigger("private-reactions-" + meetingId, REACTIONS_EVENT, compact(event)) == 0)
        return;
    state.sent[emoji.code] += count;
    ++state.reactions;
    state.nextReaction = std::chrono::steady_clock::now() + m_timing.reactionPause;
}

void TestCloudDemo::answerStartedQuizzes()
{
    const std::vector<TestCloudPreAuthoredQuizzes::Start> starts = m_services.preAuthoredQuizzes.starts();
    for (; m_quizStartsSeen < starts.size(); ++m_quizStartsSeen) {
        for (const std::string &questionId : m_services.activities.questionIds(starts[m_quizStartsSeen].activityId)) {
            if (const auto question = m_services.activities.question(questionId))
                m_students->questionCreated(*question);
        }
    }
}

} // namespace testcloud
