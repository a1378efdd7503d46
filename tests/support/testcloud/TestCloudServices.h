#pragma once
// Every service of the loopback cloud on one TestCloud, installed in the order
// their shared routes need: what quorix-testcloud serves, and what a test of
// the whole application runs against. The services are public so a test can
// script them and read what they took.
//
//     testcloud::TestCloud cloud;
//     testcloud::TestCloudServices services({clientId, clickerToken, flagKeys, flags});
//     services.install(cloud);
//     ASSERT_TRUE(cloud.start());
//     ... services.meetings.meetings(), services.pusher.trigger(...) ...

#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudActivities.h"
#include "support/testcloud/TestCloudAttendance.h"
#include "support/testcloud/TestCloudClicker.h"
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudFlags.h"
#include "support/testcloud/TestCloudLogCollection.h"
#include "support/testcloud/TestCloudMeeting.h"
#include "support/testcloud/TestCloudPreAuthoredQuizzes.h"
#include "support/testcloud/TestCloudPusher.h"
#include "support/testcloud/TestCloudQuestionEdits.h"
#include "support/testcloud/TestCloudQuestionImages.h"
#include "support/testcloud/TestCloudQuizDefaults.h"
#include "support/testcloud/TestCloudQuizShare.h"
#include "support/testcloud/TestCloudReactions.h"
#include "support/testcloud/TestCloudResults.h"
#include "support/testcloud/TestCloudSessionSocket.h"
#include "support/testcloud/TestCloudUpdate.h"
#include "support/testcloud/TestCloudWebApp.h"
#include "support/testcloud/TestCloudWordCloud.h"

#include <map>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudServices
{
public:
    struct Options
    {
        std::string clientId;              // the update check must name it; empty: any
        std::string clickerToken;          // the gateway's upload token; empty: the default one
        std::vector<std::string> flagKeys; // environment keys the flag service knows
        std::map<std::string, bool> flags; // what every known key answers
    };

    explicit TestCloudServices(const Options &options);

    // The remote event of a clicker's answer.
    static constexpr const char *CLICKER_VOTE_EVENT = "BUTTON_INPUT_EVENT";
    // The student a clicker answers as, by the remote's identifier.
    static std::string clickerUserId(const std::string &remoteIdentifier);
    // Tells every subscribed live channel that the question has a new
    // answer, as the cloud does for each answer it takes; how many
    // subscribers heard it.
    static std::size_t announceAnswer(TestCloudPusher &live, const std::string &questionId);
    // Tells every subscribed live channel that the student submitted the
    // running quiz, with the number of students who have submitted it; how
    // many subscribers heard it.
    static std::size_t announceQuizSubmission(TestCloudPusher &live, const std::string &userId, int totalSubmitted);

    // Has the activities tally short answers by the case sensitivity the
    // instructor last gave the question, else by its course's poll setting.
    static void linkShortAnswerCaseSensitivity(TestCloudActivities &activities, const TestCloudCourse &courses,
                                               const TestCloudQuestionEdits &edits);
    // Has the meetings list the running activities the desktop created in
    // each class, as the cloud does for a desktop that resumes the class.
    static void linkClassActivities(TestCloudMeeting &meetings, const TestCloudActivities &activities);
    // Has the results of the answers a tally lists be the results service's
    // to grade.
    static void linkIssuedResults(TestCloudActivities &activities, const TestCloudResults &results);

    // Installs every service; call before cloud.start().
    void install(TestCloud &cloud);

    TestCloudFlags flags;
    TestCloudLogCollection logCollection;
    TestCloudUpdate update;
    TestCloudMeeting meetings;
    TestCloudActivities activities;
    TestCloudResults results;
    TestCloudCourse courses;
    TestCloudAttendance attendance;
    TestCloudSessionSocket sessionSocket;
    TestCloudReactions reactions;
    TestCloudWordCloud wordCloud;
    TestCloudWebApp webApp;
    TestCloudQuizDefaults quizDefaults;
    TestCloudQuestionEdits questionEdits;
    TestCloudPreAuthoredQuizzes preAuthoredQuizzes;
    TestCloudQuestionImages questionImages;
    TestCloudQuizShare quizShare;
    TestCloudClicker clicker;
    TestCloudPusher pusher;
};

} // namespace testcloud
