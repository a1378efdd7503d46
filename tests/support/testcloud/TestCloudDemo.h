#pragma once
// The demo course as the run command shows it, on a started cloud with every
// service installed: the five demo students answer every question (target
// questions with a click on the image) and submit each quiz they answered;
// once the class's live channel is up the cloud opens its attendance with
// the students on the roster and reports their group; while reactions are on
// a student reacts now and then; asked to, the students check in to the
// class's attendance one after another once it opens (`checkIns` of the
// timing); the course holds two pre-authored quizzes
// the students answer once started; the reactions' pictures are served by
// this cloud, and the word cloud is drawn from the question's answers.
//
//     testcloud::TestCloudServices services(options);
//     services.install(cloud);
//     cloud.start();
//     testcloud::TestCloudDemo demo(cloud, services);
//     ... the application runs the demo course ...
//
// The class side runs on a thread of its own, looking at the cloud's state
// each tick; the destructor stops it and the students before the services go.

#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudDemoStudents.h"
#include "support/testcloud/TestCloudServices.h"

#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testcloud {

class TestCloudDemo
{
public:
    // How often the class side looks at the cloud.
    static constexpr std::chrono::milliseconds TICK_MS{500};
    // How long the students leave between two reactions.
    static constexpr std::chrono::milliseconds REACTION_PAUSE_MS{6000};

    struct Timing
    {
        std::chrono::microseconds answerPause = TestCloudDemoStudents::ANSWER_PAUSE_MS;
        std::chrono::milliseconds reactionPause = REACTION_PAUSE_MS;
        // The class size: the roster, the group and the students who answer.
        std::size_t students = TestCloudDemoStudents::STUDENTS;
        // Whether the students check in once the attendance opens, and how
        // long each takes after the one before.
        bool checkIns = false;
        std::chrono::microseconds checkInPause = TestCloudDemoStudents::ANSWER_PAUSE_MS;
    };
    // A class of this size answering each question within the spread.
    static Timing classOf(std::size_t students, std::chrono::milliseconds answerSpread);

    // The quizzes the course holds, by name, in the order they are listed.
    static const std::vector<std::string> &quizNames();
    static constexpr const char *GROUP_NAME = "Group 1";
    static constexpr const char *ATTENDANCE_STARTED_EVENT = "ATTENDANCE_STARTED";
    static constexpr const char *PARTICIPANT_JOINED_EVENT = "PARTICIPANT_JOINED";
    static constexpr const char *REACTIONS_EVENT = "reactionsCount";

    TestCloudDemo(TestCloud &cloud, TestCloudServices &services); // the run command's timing
    TestCloudDemo(TestCloud &cloud, TestCloudServices &services, Timing timing);
    ~TestCloudDemo();
    TestCloudDemo(const TestCloudDemo &) = delete;
    TestCloudDemo &operator=(const TestCloudDemo &) = delete;

    // The attendance the demo opened for the meeting; empty before.
    std::string attendanceOf(const std::string &meetingId) const;
    // Reactions sent so far to the meeting, by emoji code.
    std::map<std::string, int> reactionsSent(const std::string &meetingId) const;

    // The words of a question's answers, letter case aside, under the
    // spelling that came first, with how many gave each.
    static TestCloudWordCloud::Words answerWords(const TestCloudActivities &activities, const std::string &questionId);

private:
    struct ClassState
    {
        std::string attendanceId;
        std::chrono::steady_clock::time_point attendanceOpened{};
        std::size_t checkedIn = 0;       // the demo students checked in, in their order
        bool participantsJoined = false; // the event's students
        std::chrono::steady_clock::time_point nextReaction{};
        std::size_t reactions = 0;
        std::map<std::string, int> sent;
    };

    void addQuizzes();
    void run();
    // Without the lock.
    void tick();
    void openAttendance(const TestCloudMeeting::Meeting &meeting, ClassState &state);
    // The students whose turn has come check in, in one session message.
    void checkInDue(ClassState &state);
    // An event takes no attendance: its students join as participants.
    void joinParticipants(const TestCloudMeeting::Meeting &meeting, ClassState &state);
    void react(const std::string &meetingId, ClassState &state);
    void answerStartedQuizzes();

    TestCloudServices &m_services;
    const Timing m_timing;
    std::shared_ptr<TestCloudDemoStudents> m_students;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::map<std::string, ClassState> m_classes; // meeting id; under m_mutex
    std::size_t m_quizStartsSeen = 0;            // the thread's own
    std::thread m_thread;
};

} // namespace testcloud
