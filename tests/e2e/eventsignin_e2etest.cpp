// An event's poll while the cloud refuses every request for a while and then
// takes the same token again: the notice speaks of the event, the event goes
// on with its token by itself or through the notice's Sign In, and the count
// and the held clicker votes come back without a new sign-in.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace {

// One flag, read by a fault that covers every cloud request, turns the refusals on and off. Each
// round raises it, lets a phone and a clicker answer, waits for the window of this title and
// lowers the flag again. The window has to be gone before the next round, or the old notice would
// pass for a new one.
const QString kSignedOutTitle = QStringLiteral("^Signed out$");

// Twice: the first time the instructor leaves the notice be, the second
// time Sign In is chosen once the cloud takes the token again.
TEST_F(E2e, AnEventsTokenRefusedForAWhileIsTakenAgainAndTheEventGoesOn)
{
    const QString toolbar = startCourse(1, TestCloudWebApp::DEMO_EVENT_ID, "01-event-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = startPoll(toolbar, eventbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    // One phone and one clicker answer make 2. Each round adds one of both, so the count goes 2,
    // 4, 6 and the clicker votes 1, 2, 3.
    ASSERT_TRUE(answerPoll(questionId, {"A"}, {"B"}));
    waitForCount(toolbar, 2);

    // Read on the cloud's thread.
    const auto refusing = std::make_shared<std::atomic<bool>>(false);
    // Set once for the whole case, since the condition is asked anew while it runs. The lambda
    // holds its own share of the flag, which therefore outlives this body if the fault does.
    cloud.setFaultOnEveryRequest(
        testcloud::TestCloudFault::withStatus(401, R"({"error":{"code":"UNAUTHORIZED"}})").whileTrue([refusing] {
            return refusing->load();
        }));
    const auto refusedFetches = [&] {
        std::size_t refused = 0;
        for (const auto &r : requestsTo("GET", testcloud::TestCloudActivities::QUESTIONS_VIEW_GET))
            refused += r.replyStatus == 401;
        return refused;
    };
    const auto refuseWhileTwoAnswer = [&](int first, const std::string &shot) -> std::optional<QString> {
        step("the cloud answers 401 to every request while a phone and a clicker answer");
        // Both baselines are taken before the flag goes up, so that the second round can't pass on
        // the 401s of the first.
        const std::size_t fetchesBefore = refusedFetches();
        const std::size_t uploadsBefore = requestsTo("POST", testcloud::TestCloudClicker::REMOTE_BATCH_POST).size();
        refusing->store(true);
        // The round's number goes into the student's name and the remote's id, so rounds 2 and 3
        // bring new voters rather than changed answers.
        phoneAnswer(questionId, "phone-student-" + std::to_string(first), "C");
        EXPECT_TRUE(base->vote(basesim::RemoteId(0x51, 0x00, uint8_t(first)), "D"));
        const auto notice = waitForWindow(kSignedOutTitle);
        const bool refused = waitFor("a results fetch and a clicker upload refused", [&] {
            // Kept in a local because the search below needs both iterators from one list. It
            // starts past the uploads counted before, with the offset held within the list.
            const auto uploads = requestsTo("POST", testcloud::TestCloudClicker::REMOTE_BATCH_POST);
            return refusedFetches() > fetchesBefore
                   && std::any_of(uploads.begin() + std::ptrdiff_t(std::min(uploadsBefore, uploads.size())),
                                  uploads.end(), [](const TestCloudRequest &r) { return r.replyStatus == 401; });
        });
        screenshot(shot);
        // An ASSERT can't be used in a lambda that returns a value, so the empty result hands the
        // failure to the caller's ASSERT_TRUE.
        if (!notice || !refused)
            return std::nullopt;
        return notice;
    };

    const auto firstNotice = refuseWhileTwoAnswer(2, "02-signed-out");
    ASSERT_TRUE(firstNotice);
    EXPECT_TRUE(waitForLog(
        QStringLiteral("telling the instructor: The event goes on. Sign in again to stop the poll and end the event.")))
        << "the notice does not speak of the event";
    // Looked for only after the event's wording was awaited, when the notice's text is already in
    // the log.
    EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("The class goes on.")));

    step("the cloud takes the token again: the event goes on by itself");
    refusing->store(false);
    EXPECT_TRUE(waitForNoWindow(kSignedOutTitle)) << "the notice stayed";
    waitForCount(toolbar, 4);
    EXPECT_TRUE(waitFor("the held clicker vote recorded",
                        [&] { return e2eUploadedClickerVotes(services->clicker, questionId).size() == 2; }))
        << e2eUploadedClickerVotes(services->clicker, questionId).size() << " clickers' votes recorded";
    screenshot("03-count-4");

    const auto secondNotice = refuseWhileTwoAnswer(3, "04-signed-out-again");
    ASSERT_TRUE(secondNotice) << "a later refusal was not told";
    step("the cloud takes the token again; Sign In");
    // Lowered before the click, so that Sign In meets a cloud that takes the token.
    refusing->store(false);
    ASSERT_TRUE(clickIn(*secondNotice, kSignInAgain));
    EXPECT_TRUE(waitForNoWindow(kSignedOutTitle)) << "the notice stayed";
    EXPECT_TRUE(waitForNoWindow(kCoursesTitle)) << "the page shown for the sign-in stayed";
    // Compares with the window id from the start: a new toolbar in its place would fail.
    EXPECT_TRUE(waitFor("the event's toolbar on screen",
                        [&] { return display.visibleWindows(kClassToolbarTitle).contains(toolbar); }));
    waitForCount(toolbar, 6);
    EXPECT_TRUE(waitFor("the held clicker votes recorded",
                        [&] { return e2eUploadedClickerVotes(services->clicker, questionId).size() == 3; }))
        << e2eUploadedClickerVotes(services->clicker, questionId).size() << " clickers' votes recorded";
    screenshot("05-count-6");
    EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("the page stored no access token in")));

    // Stopping the poll and ending the event need the cloud's consent, so this comes with the flag
    // down.
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    EXPECT_TRUE(endCourse(toolbar, eventbar::kExit, kEndEventTitle, kEndEventButton, "06-end-event"));
}

} // namespace
