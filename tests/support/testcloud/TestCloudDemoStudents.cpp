#include "support/testcloud/TestCloudDemoStudents.h"
#include "support/testcloud/TestCloudServices.h"

#include <algorithm>
#include <map>
#include <vector>

namespace testcloud {

TestCloudDemoStudents::TestCloudDemoStudents(TestCloudActivities activities, TestCloudPusher &pusher,
                                             std::chrono::microseconds answerPause, std::size_t students)
    : m_activities(std::move(activities))
    , m_pusher(pusher)
    , m_answerPause(answerPause)
    , m_students(students)
    , m_thread([this] { run(); })
{
}

TestCloudDemoStudents::~TestCloudDemoStudents()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void TestCloudDemoStudents::questionCreated(const TestCloudActivities::Question &question)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back({question.questionId, question.activityId, question.answerType});
    }
    m_wake.notify_all();
}

std::string TestCloudDemoStudents::answerFor(const std::string &answerType, std::size_t student)
{
    static const std::map<std::string, std::vector<std::string>> answers{
        {"SINGLE_ANSWER", {"B", "A", "B", "C", "B"}},
        {"MULTIPLE_ANSWER", {"AB", "B", "AC", "AB", "D"}},
        {"NUMERIC_ANSWER", {"42", "41", "42", "7", "42"}},
        {"SHORT_ANSWER", {"Paris", "paris", "Lyon", "Paris", "Nice"}},
        {"STEM_ANSWER", {"x^2", "2x", "x^2", "x^2", "x"}},
    };
    const auto found = answers.find(answerType);
    if (found == answers.end())
        return std::string();
    if (student < found->second.size())
        return found->second[student];
    // A lecture: one in four gives a common answer, the others spread out.
    static const char *const cities[] = {"Paris", "Lyon", "Nice", "Lille", "Nantes", "Brest", "Metz", "Dijon"};
    const std::size_t common = student % 4 == 0 ? 0 : student;
    if (answerType == "SINGLE_ANSWER")
        return std::string(1, "ABCDE"[(student * 7 / 3) % 5]);
    if (answerType == "MULTIPLE_ANSWER")
        return found->second[student % found->second.size()];
    if (answerType == "NUMERIC_ANSWER")
        return common == 0 ? "42" : std::to_string(common * 37 % 100003);
    if (answerType == "SHORT_ANSWER")
        return common == 0 ? "Paris" : std::string(cities[student % 8]) + " " + std::to_string(common);
    return common == 0 ? "x^2" : "x^" + std::to_string(common);
}

std::pair<double, double> TestCloudDemoStudents::targetClickFor(std::size_t student)
{
    // Three near the top left, two elsewhere: a region drawn there grades most of them.
    static const std::pair<double, double> clicks[] = {
        {0.14, 0.12}, {0.20, 0.16}, {0.62, 0.40}, {0.17, 0.10}, {0.45, 0.30}};
    return clicks[student % (sizeof clicks / sizeof clicks[0])];
}

std::string TestCloudDemoStudents::userId(std::size_t student)
{
    return "demo-student-" + std::to_string(student + 1);
}

void TestCloudDemoStudents::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (m_pending.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const Pending question = m_pending.front();
        m_pending.pop_front();
        for (std::size_t student = 0; student < m_students && !m_stop; ++student) {
            // A student takes a moment to answer; a stop cuts the wait short.
            m_wake.wait_for(lock, m_answerPause, [this] { return m_stop; });
            const bool target = question.answerType == "TARGET_ANSWER";
            const std::string answer = answerFor(question.answerType, student);
            if (m_stop || (answer.empty() && !target))
                break;
            lock.unlock();
            if (target)
                m_activities.addTargetAnswer(question.questionId, userId(student), {targetClickFor(student)});
            else
                m_activities.addAnswer(question.questionId, userId(student), answer);
            TestCloudServices::announceAnswer(m_pusher, question.questionId);
            submitWhenDone(question, userId(student));
            lock.lock();
        }
    }
}

void TestCloudDemoStudents::submitWhenDone(const Pending &question, const std::string &student)
{
    const auto activity = m_activities.activity(question.activityId);
    if (!activity || activity->activityType != "QUIZ" || m_submitted.count({question.activityId, student}))
        return;
    for (const std::string &questionId : m_activities.questionIds(question.activityId)) {
        const auto answers = m_activities.answers(questionId);
        if (std::none_of(answers.begin(), answers.end(),
                         [&](const TestCloudActivities::Answer &a) { return a.userId == student; }))
            return;
    }
    m_submitted.insert({question.activityId, student});
    const int total = m_activities.submitQuiz(question.activityId, student);
    TestCloudServices::announceQuizSubmission(m_pusher, student, total);
}

} // namespace testcloud
