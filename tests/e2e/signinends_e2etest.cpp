// A sign-in that ends in the middle of a class: the class goes on, the
// toolbar says so when the cloud refuses its token, and after the same
// instructor signs in again on the page the poll counts, stops and the class
// ends.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudPusher.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>

#include <algorithm>

namespace {

// The sign-in notice's "Later" button, from the window's corner.
const QPoint kLater(338, 160);
const QString kLiveChannelNoticeTitle = QStringLiteral("^Live Updates Unavailable$");
// The size of the toolbar's network notice ("Your internet connection is
// down.", a window without a title of its own).
const QSize kNetworkNoticeSize(480, 160);
// How long the network notice tells that the connection is back.
constexpr qint64 kReconnectedNoticeMs = 4000;

std::size_t refusedIn(const std::vector<testcloud::TestCloudRequest> &requests)
{
    return std::size_t(std::count_if(requests.begin(), requests.end(),
                                     [](const testcloud::TestCloudRequest &r) { return r.replyStatus == 401; }));
}

bool e2eNetworkNoticeShown(const E2eDisplay &display)
{
    const QStringList windows = display.visibleWindows(QStringLiteral(".*"));
    return std::any_of(windows.begin(), windows.end(), [&](const QString &window) {
        const auto area = display.clientGeometry(window);
        return area && area->size() == kNetworkNoticeSize;
    });
}

// Two of the class's notices ("Signed out", "Live Updates Unavailable", the
// network notice) showing over each other, named; empty while none do.
std::string e2eNoticesOverEachOther(const E2eDisplay &display)
{
    QList<QPair<QString, QRect>> notices;
    const QStringList titled = display.visibleWindows(QStringLiteral("^(Signed out|Live Updates Unavailable)$"));
    for (const QString &window : display.visibleWindows(QStringLiteral(".*"))) {
        const auto area = display.clientGeometry(window);
        if (!area)
            continue;
        if (titled.contains(window) || area->size() == kNetworkNoticeSize)
            notices.append({window, *area});
    }
    for (int i = 0; i < notices.size(); ++i) {
        for (int j = i + 1; j < notices.size(); ++j) {
            if (notices[i].second.intersects(notices[j].second))
                return (notices[i].first + QStringLiteral(" and ") + notices[j].first).toStdString();
        }
    }
    return {};
}

TEST_F(E2e, ASignInThatEndsDuringAPollLeavesTheClassToEndAfterTheNextSignIn)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A"}, {"B"}));

    step("the web session ends in the cloud");
    endTheSignInInTheCloud();
    ASSERT_FALSE(HasFatalFailure());

    step("stop: the toolbar says the sign-in ended");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
    const auto notice = waitForWindow(QStringLiteral("^Signed out$"));
    ASSERT_TRUE(notice);
    screenshot("02-signed-out");
    const auto ends = [&](int status) {
        std::size_t n = 0;
        for (const auto &r : requestsTo("POST", testcloud::TestCloudActivities::END_QUESTION_POST))
            n += r.replyStatus == status;
        return n;
    };
    EXPECT_EQ(ends(401), 1u);
    EXPECT_EQ(base->state(), basesim::BaseState::Voting) << "the base left voting while the question runs";

    signInAgainFromNotice(*notice);
    ASSERT_FALSE(HasFatalFailure());
    screenshot("03-signed-in-again");

    step("the poll stops and the class ends");
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_EQ(ends(200), 1u);
    ASSERT_TRUE(endClass(toolbar, "04-end"));
    const auto meetingEnds = requestsTo("POST", testcloud::TestCloudMeeting::END_MEETING_POST);
    ASSERT_EQ(meetingEnds.size(), 1u);
    EXPECT_EQ(meetingEnds.front().replyStatus, 200);
}

// The cloud refuses the poll question's creation for the sign-in's token:
// the sign-in notice comes, not the network dialog, and the creation is not
// sent again with the same token.
TEST_F(E2e, AQuestionCreationRefusedForTheTokenBringsTheSignInNotice)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    cloud.queueFault("POST", testcloud::TestCloudActivities::CREATE_QUESTION_POST,
                     testcloud::TestCloudFault::withStatus(401, R"({"error":{"code":"UNAUTHORIZED"}})"));

    step("start a poll over the screen");
    ASSERT_TRUE(clickIn(toolbar, classbar::kPolling));
    ASSERT_TRUE(waitForRow(toolbar, true));
    ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
    const auto notice = waitForWindow(QStringLiteral("^Signed out$"));
    screenshot("02-signed-out");
    ASSERT_TRUE(notice) << "no sign-in notice";
    EXPECT_TRUE(display.visibleWindows(QStringLiteral("^Create question failed$")).isEmpty())
        << "the refusal was told as a network fault";
    EXPECT_EQ(requestsTo("POST", testcloud::TestCloudActivities::CREATE_QUESTION_POST).size(), 1u);

    step("Later: the class goes on with its toolbar");
    ASSERT_TRUE(clickIn(*notice, kLater));
    EXPECT_TRUE(waitForNoWindow(QStringLiteral("^Signed out$")));
    EXPECT_TRUE(waitFor("the toolbar back on screen",
                        [&] { return display.visibleWindows(kClassToolbarTitle).contains(toolbar); }));
    screenshot("03-toolbar-back");
}

// Every answer of a poll comes while the sign-in has ended, so the cloud
// refuses the results fetches: once the instructor has signed in again the
// toolbar counts them all, without a stop to ask.
TEST_F(E2e, AfterSigningInAgainDuringAPollTheCountComesWithoutAStop)
{
    const auto refusedResultsFetches = [&] {
        return refusedIn(requestsTo("GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET));
    };
    SignedOutPoll poll;
    startAPollThenEndItsSignIn(poll, "the web session ends in the cloud, and the students answer");
    ASSERT_FALSE(HasFatalFailure());
    const QString &toolbar = poll.toolbar;
    const std::string &questionId = poll.questionId;
    for (int i = 0; i < 8; ++i)
        phoneAnswer(questionId, "phone-student-" + std::to_string(i + 1), i % 2 ? "B" : "C");
    const auto notice = waitForWindow(QStringLiteral("^Signed out$"));
    ASSERT_TRUE(notice);
    // A refused fetch is made again only for a new sign-in: the answers wait.
    ASSERT_TRUE(waitFor("a results fetch refused and every answer in the cloud", [&] {
        return refusedResultsFetches() >= 1 && services->activities.answers(questionId).size() == 8;
    }));
    screenshot("02-signed-out");

    signInAgainFromNotice(*notice);
    ASSERT_FALSE(HasFatalFailure());
    waitForCount(toolbar, 8);
    screenshot("03-count-8");
    EXPECT_TRUE(requestsTo("POST", testcloud::TestCloudActivities::END_QUESTION_POST).empty())
        << "the count waited for the stop";

    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar, "04-end"));
}

// Every request of the instructor's token refused mid-poll, the session
// socket dropped and its reopening refused, the live channel dropped and its
// set-up refused: one notice tells it, the refused socket is not left told
// as a lost connection, neither the refused results fetch nor the live
// channel's set-up is sent again and again under the same token, the
// toolbar's Stop and End Class answer beside the notice, and once the
// instructor signs in again the live channel is set up with the new token
// and the count shows the cloud's answers.
TEST_F(E2e, EveryRequestOfTheTokenRefusedMidPollIsToldOnceAndTheCountComesBack)
{
    const auto refusedResultsFetches = [&] {
        return refusedIn(requestsTo("GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET));
    };
    const auto refusedLiveChannelSetUps = [&] {
        return refusedIn(requestsTo("GET", testcloud::TestCloudPusher::CLUSTER_PATH))
               + refusedIn(requestsTo("POST", testcloud::TestCloudPusher::MEETING_AUTH_PATH));
    };
    SignedOutPoll poll;
    startAPollThenEndItsSignIn(poll, "the cloud refuses the instructor's token and the session socket, four students "
                                     "answer, and the live channel drops");
    ASSERT_FALSE(HasFatalFailure());
    const QString &toolbar = poll.toolbar;
    const std::string &questionId = poll.questionId;
    services->sessionSocket.refuseHandshakes(true);
    ASSERT_GE(services->sessionSocket.dropClients(), 1u);
    for (int i = 0; i < 4; ++i)
        phoneAnswer(questionId, "phone-student-" + std::to_string(i + 1), i % 2 ? "B" : "C");
    ASSERT_GE(services->pusher.dropClients(), 1u);
    const auto notice = waitForWindow(QStringLiteral("^Signed out$"));
    ASSERT_TRUE(notice);
    ASSERT_TRUE(waitFor("a results fetch and a session socket refused, and every answer in the cloud", [&] {
        return refusedResultsFetches() >= 1 && services->sessionSocket.handshakesRefused() >= 1
               && services->activities.answers(questionId).size() == 4;
    }));
    // The dropped socket is told as a lost connection until the cloud
    // answers its reopening: it answered, by refusing the token, so that
    // notice goes at once, with no "...back up!" beside the sign-in notice
    // (which it would show for kReconnectedNoticeMs).
    EXPECT_TRUE(waitForLog(QStringLiteral("handleNetworkStateChange reconnected")))
        << "the refused session socket was left told as a lost connection";
    EXPECT_TRUE(waitFor(
        "no network notice once the cloud refused the socket", [&] { return !e2eNetworkNoticeShown(display); },
        kReconnectedNoticeMs / 2))
        << "the refused session socket was told as a connection back up";
    EXPECT_TRUE(waitForLog(QStringLiteral("the live channel waits for a new sign-in")))
        << "the live channel's set-up refused for the token did not wait for a new sign-in";
    const std::size_t refusedSetUps = refusedLiveChannelSetUps();
    EXPECT_GE(refusedSetUps, 1u);
    screenshot("02-signed-out");

    step("Stop answers beside the notice");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
    ASSERT_TRUE(waitForRequest("POST", testcloud::TestCloudActivities::END_QUESTION_POST,
                               [](const TestCloudRequest &r) { return r.replyStatus == 401; }));
    EXPECT_EQ(display.visibleWindows(QStringLiteral("^Signed out$")).size(), 1) << "told more than once";
    EXPECT_TRUE(display.visibleWindows(kLiveChannelNoticeTitle).isEmpty());
    EXPECT_FALSE(e2eNetworkNoticeShown(display)) << "the refused token was told as a lost connection";
    const std::size_t refused = refusedResultsFetches();
    EXPECT_LT(refused, 4u) << "a results fetch went out under the refused token for every answer";
    screenshot("03-stop-refused");

    step("End Class answers beside the notice");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kBack));
    ASSERT_TRUE(waitForRow(toolbar, false));
    ASSERT_TRUE(clickIn(toolbar, classbar::kExit));
    const auto confirm = waitForWindow(kEndClassTitle);
    ASSERT_TRUE(confirm) << "End Class did not answer";
    screenshot("04-end-class-asks");
    ASSERT_TRUE(display.keys({QStringLiteral("Escape")}));
    ASSERT_TRUE(waitForNoWindow(kEndClassTitle));
    ASSERT_TRUE(clickIn(toolbar, classbar::kPolling));
    ASSERT_TRUE(waitForRow(toolbar, true));
    EXPECT_EQ(refusedResultsFetches(), refused) << "the results were asked again under the refused token";

    EXPECT_FALSE(e2eNetworkNoticeShown(display)) << "the refused session socket was told as a lost connection";
    EXPECT_EQ(refusedLiveChannelSetUps(), refusedSetUps)
        << "the live channel's set-up was sent again under the refused token";
    EXPECT_TRUE(display.visibleWindows(kLiveChannelNoticeTitle).isEmpty()) << "the ended sign-in was told twice";

    services->sessionSocket.refuseHandshakes(false);
    signInAgainFromNotice(*notice);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(services->pusher.waitForSubscription(std::string("private-") + TestCloudWebApp::DEMO_COURSE_ID))
        << "the live channel was not set up with the new sign-in";
    waitForCount(toolbar, 4);
    EXPECT_TRUE(display.visibleWindows(kLiveChannelNoticeTitle).isEmpty()) << "a live-channel notice was left";
    screenshot("05-count-4");
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endClass(toolbar, "06-end"));
}

// The cloud ends the web session while clickers vote: their refused
// uploads are that ended sign-in, so the "Signed out" notice tells them
// alone, nothing lies over its Sign In, and the held votes are recorded
// after the next sign-in.
TEST_F(E2e, ClickerUploadsRefusedForTheEndedSignInAreToldByTheSignInNoticeAlone)
{
    SignedOutPoll poll;
    startAPollAndEndItsSignIn(poll);
    ASSERT_FALSE(HasFatalFailure());

    step("two clickers vote");
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(base->vote(basesim::RemoteId(0x51, 0x00, uint8_t(2 + i)), std::string(1, "CD"[i])));
    ASSERT_TRUE(waitForAnUploadRefusedForItsToken());
    ASSERT_TRUE(waitForLog(QStringLiteral("the cloud refused the clicker votes' credentials, HTTP 401")));
    screenshot("02-uploads-refused");
    EXPECT_EQ(windowOverSignIn(poll.notice).toStdString(), "") << "Sign In lies under another window";
    EXPECT_FALSE(e2eNetworkNoticeShown(display)) << "the refused token was told as a lost connection";

    signInAgainFromNotice(poll.notice);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(waitFor(
        "the held clicker votes recorded",
        [&] { return e2eUploadedClickerVotes(services->clicker, poll.questionId).size() == 3; }, LONG_WAIT_MS));
    ASSERT_TRUE(stopPoll(poll.toolbar, poll.questionId));
    EXPECT_TRUE(endClass(poll.toolbar, "03-end"));
}

// A real outage while the "Signed out" notice is up, in a bare X session
// (no window manager to keep a notice above a newer window): the network
// notice shows, under the sign-in notice, whose Sign In still shows the
// page's sign-in.
TEST_F(E2e, AnOutageWhileSignedOutLeavesTheSignInNoticeOnTop)
{
    SignedOutPoll poll;
    startAPollAndEndItsSignIn(poll);
    ASSERT_FALSE(HasFatalFailure());

    step("the window manager ends, and the cloud goes away");
    ASSERT_TRUE(display.stopWindowManager());
    cloud.setAway(true);
    ASSERT_TRUE(waitFor("the network notice", [&] { return e2eNetworkNoticeShown(display); }));
    screenshot("02-outage");
    EXPECT_EQ(windowOverSignIn(poll.notice).toStdString(), "") << "Sign In lies under another window";
    EXPECT_EQ(e2eNoticesOverEachOther(display), "") << "notices lie over each other";
    cloud.setAway(false);
    ASSERT_TRUE(waitForLog(QStringLiteral("handleNetworkStateChange reconnected")));
    // The live channel's set-up is refused for the ended sign-in too: that
    // is the sign-in notice's to tell, and the live channel waits for the
    // next sign-in.
    step("the live channel waits for the next sign-in");
    ASSERT_TRUE(waitForLog(QStringLiteral("the live channel waits for a new sign-in")));
    EXPECT_TRUE(waitForNoWindow(kLiveChannelNoticeTitle)) << "the ended sign-in was told twice";
    screenshot("03-live-channel-waits");
    EXPECT_EQ(windowOverSignIn(poll.notice).toStdString(), "") << "the notice lies under another window";
    EXPECT_EQ(e2eNoticesOverEachOther(display), "") << "notices lie over each other";

    step("Sign In shows the page's sign-in");
    ASSERT_TRUE(clickIn(poll.notice, kSignInAgain));
    EXPECT_TRUE(waitForWindow(kSignInTitle)) << "the click did not reach Sign In";
}

} // namespace
