#pragma once
// The demo course's students: a little after a question is created each of
// them answers it (a target question with a click on its image), and the
// live channel tells the application, which then
// fetches the tally. A student who has answered every question of a quiz
// submits it, and the live channel announces the submission with the
// quiz's count. Runs on a thread of its own so the server never waits.
//
//     auto students = std::make_shared<testcloud::TestCloudDemoStudents>(services.activities, services.pusher);
//     services.activities.setQuestionCreatedHook(
//         [students](const auto &question) { students->questionCreated(question); });
//     ...
//     services.activities.setQuestionCreatedHook({}); // a call in flight still holds them

#include "support/testcloud/TestCloudActivities.h"
#include "support/testcloud/TestCloudPusher.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>

namespace testcloud {

class TestCloudDemoStudents
{
public:
    // The demo course's class size unless told another.
    static constexpr std::size_t STUDENTS = 5;
    // How long a student takes to answer.
    static constexpr std::chrono::milliseconds ANSWER_PAUSE_MS{1500};

    // The students answer one after another, answerPause apart.
    TestCloudDemoStudents(TestCloudActivities activities, TestCloudPusher &pusher,
                          std::chrono::microseconds answerPause = ANSWER_PAUSE_MS, std::size_t students = STUDENTS);
    ~TestCloudDemoStudents();
    TestCloudDemoStudents(const TestCloudDemoStudents &) = delete;
    TestCloudDemoStudents &operator=(const TestCloudDemoStudents &) = delete;

    // Any thread; returns at once.
    void questionCreated(const TestCloudActivities::Question &question);

    // The answer the student (0-based) gives to a question of the answer
    // type; empty for a type the students leave alone. Past the first five
    // a big class gives many different numbers, words and formulas.
    static std::string answerFor(const std::string &answerType, std::size_t student);
    // Where the student (0-based) clicks on a target question's image, in
    // the image's units (its longer side runs from 0 to 1).
    static std::pair<double, double> targetClickFor(std::size_t student);
    static std::string userId(std::size_t student);

private:
    struct Pending
    {
        std::string questionId;
        std::string activityId;
        std::string answerType;
    };

    void run();
    // Without the lock: the student's submission once every question of
    // the quiz holds an answer of theirs.
    void submitWhenDone(const Pending &question, const std::string &student);

    TestCloudActivities m_activities;
    TestCloudPusher &m_pusher;
    const std::chrono::microseconds m_answerPause;
    const std::size_t m_students;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Pending> m_pending;
    std::set<std::pair<std::string, std::string>> m_submitted; // activity id, user id; the thread's own
    bool m_stop = false;
    std::thread m_thread;
};

} // namespace testcloud
