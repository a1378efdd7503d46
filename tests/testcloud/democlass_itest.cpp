// The demo course at a lecture's size: every student of the class answers,
// once each, within the spread, a big class giving many different answers,
// and the roster names each student apart.

#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudAttendance.h"
#include "support/testcloud/TestCloudDemo.h"
#include "support/testcloud/TestCloudDemoStudents.h"
#include "support/testcloud/TestCloudServices.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>

namespace {

using testcloud::TestCloudActivities;
using testcloud::TestCloudAttendance;
using testcloud::TestCloudDemo;
using testcloud::TestCloudDemoStudents;

// Runs the same class of 300 against one set of services, with a new activity and question for
// each answer type, so the counts of one round don't mix with those of another.
TEST(DemoClass, EveryStudentOfABigClassAnswersOnceWithinTheSpread)
{
    testcloud::TestCloudServices services(testcloud::TestCloudServices::Options{});
    // The pause is the spread divided by the class size: 600 ms over 300 students gives 2 ms, or
    // 2000 microseconds. A class of 5 over 7500 ms gets 1500 ms.
    const TestCloudDemo::Timing timing = TestCloudDemo::classOf(300, std::chrono::milliseconds(600));
    EXPECT_EQ(timing.answerPause, std::chrono::microseconds(2000));
    EXPECT_EQ(TestCloudDemo::classOf(5, std::chrono::milliseconds(7500)).answerPause,
              TestCloudDemoStudents::ANSWER_PAUSE_MS)
        << "the five of the run command answer a second and a half apart";

    for (const char *type : {"NUMERIC_ANSWER", "SHORT_ANSWER", "SINGLE_ANSWER"}) {
        SCOPED_TRACE(type);
        TestCloudActivities::Activity activity;
        activity.activityType = "POLL";
        TestCloudActivities::Question question;
        question.activityId = services.activities.addActivity(activity);
        question.answerType = type;
        // The returned id must be stored before the question goes to the students, because the
        // answers are looked up by it below.
        question.questionId = services.activities.addQuestion(question);
        {
            // The inner block destroys the students before the answers are collected for checking.
            TestCloudDemoStudents students(services.activities, services.pusher, timing.answerPause, timing.students);
            students.questionCreated(question);
            ASSERT_TRUE(waitUntil([&] { return services.activities.answers(question.questionId).size() >= 300; }))
                << services.activities.answers(question.questionId).size() << " answered";
        }
        // Sets drop repeats: if 300 answers held one student twice, who would have only 299
        // entries.
        std::set<std::string> who;
        std::set<std::string> given;
        for (const TestCloudActivities::Answer &answer : services.activities.answers(question.questionId)) {
            who.insert(answer.userId);
            given.insert(answer.answer);
        }
        EXPECT_EQ(who.size(), 300u) << "a student answered twice, or not at all";
        EXPECT_TRUE(who.count(TestCloudDemoStudents::userId(299)));
        // Choices come from five letters, and each letter must be picked by somebody; the other
        // two types need at least 151 different texts.
        if (std::string(type) == "SINGLE_ANSWER")
            EXPECT_EQ(given, (std::set<std::string>{"A", "B", "C", "D", "E"}));
        else
            EXPECT_GT(given.size(), 150u) << "a big class gives many different answers";
    }

    const auto roster = TestCloudAttendance::demoStudents(300);
    ASSERT_EQ(roster.size(), 300u);
    EXPECT_EQ(roster[0].firstName, "Nadia");
    std::set<std::string> names;
    std::set<std::string> ids;
    for (const TestCloudAttendance::Participant &student : roster) {
        names.insert(student.firstName + " " + student.lastName);
        ids.insert(student.userId);
    }
    EXPECT_EQ(names.size(), 300u);
    // The roster and the answering students must agree on ids; with counting from zero, 299 is the
    // last of 300.
    EXPECT_TRUE(ids.count(TestCloudDemoStudents::userId(299)));
    EXPECT_EQ(TestCloudAttendance::demoStudents().size(), 5u);
}

} // namespace
