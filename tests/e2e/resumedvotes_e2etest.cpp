// A clicker's answer held through a kill goes with the resumed class: cast
// again after the restart, the cloud keeps the newer answer once the uploads
// come back; refused past the time a vote of an ended class is still tried,
// it arrives once the refusal ends.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudClicker.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudServices.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <string>

namespace {

using testcloud::TestCloudClicker;

// Its hex() form is the key for this clicker throughout: for the user id the cloud files answers
// under, for the remoteIdentifier in posts and for the refusal list.
const basesim::RemoteId kStudentX(0x51, 0x00, 0x02);

// What the cloud holds as the clicker's answer to the question; empty when
// none.
std::string keptClickerAnswer(const testcloud::TestCloudServices &services, const std::string &questionId,
                              const basesim::RemoteId &remote)
{
    // Answers are filed by user id, so the remote's hex form has to be turned into one before the
    // search.
    const std::string userId = testcloud::TestCloudServices::clickerUserId(remote.hex());
    for (const auto &answer : services.activities.answers(questionId)) {
        if (answer.isClicker && answer.userId == userId)
            return answer.answer;
    }
    // An empty string equals neither "C" nor "D", so the waits below simply go on until an answer
    // is recorded.
    return {};
}

// Whether a remote-batch post carried the clicker's answer `value`.
bool carries(const testcloud::TestCloudRequest &post, const basesim::RemoteId &remote, const std::string &value)
{
    // A body that is not JSON, or has no remoteEvents, gives an empty array here, so such a post
    // counts as not carrying the vote.
    const QJsonArray events =
        QJsonDocument::fromJson(QByteArray::fromStdString(post.body)).object().value("remoteEvents").toArray();
    for (const QJsonValue &event : events) {
        // Remote and value must match within one event: a batch with C from another clicker and D
        // from X does not carry X's C.
        const QJsonObject vote = event.toObject();
        if (vote.value("remoteIdentifier").toString().toStdString() == remote.hex()
            && vote.value("value").toString().toStdString() == value)
            return true;
    }
    return false;
}

const char *const kXHeldAndKilled = "the clicker uploads are away; X answers C and the application is killed";

QStringList filesIn(const QString &folder, const QString &pattern)
{
    // Gives bare file names; a folder that does not exist gives an empty list, just like one with
    // no match.
    return QDir(folder).entryList({pattern}, QDir::Files);
}

TEST_F(E2e, AClickersAnswerAfterAKillIsTheOneTheCloudKeeps)
{
    const std::string path = TestCloudClicker::REMOTE_BATCH_POST;
    ResumedWithVotesHeld held;
    resumeAfterAKillWithVotesHeld(
        held, kXHeldAndKilled, testcloud::TestCloudFault::withStatus(503),
        [&] { ASSERT_TRUE(base->vote(kStudentX, "C")); }, 1);
    // A fatal assertion leaves only the function or lambda it stands in, so a failure inside the
    // helper has to be checked for here before `held` is used.
    if (HasFatalFailure())
        return;
    const auto heldFiles = [&] { return filesIn(held.heldFolder, QStringLiteral("held-*.json")); };

    step("X answers D in the resumed class; the uploads come back");
    // D is cast before the scripted 503 is cleared, so it is the newer answer while C may still be
    // waiting. The wait below needs both conditions: D in the cloud with a file left could still
    // be followed by a late post of C.
    ASSERT_TRUE(base->vote(kStudentX, "D"));
    cloud.clearScripts("POST", path);
    // No file left: nothing held is still to be posted.
    EXPECT_TRUE(waitFor(
        "every held vote delivered, X's last answer kept",
        [&] { return heldFiles().isEmpty() && keptClickerAnswer(*services, held.questionId, kStudentX) == "D"; },
        LONG_WAIT_MS))
        << "the cloud keeps " << keptClickerAnswer(*services, held.questionId, kStudentX)
        << "; left on disk: " << heldFiles().join(QLatin1Char(',')).toStdString();
    screenshot("03-resumed");
    ASSERT_TRUE(stopPoll(held.toolbar, held.questionId));
}

TEST_F(E2e, AResumedClassesHeldVoteArrivesOnceItsLongRefusalEnds)
{
    const std::string path = TestCloudClicker::REMOTE_BATCH_POST;
    ResumedWithVotesHeld held;
    resumeAfterAKillWithVotesHeld(
        held, kXHeldAndKilled, testcloud::TestCloudFault::withStatus(503),
        [&] { ASSERT_TRUE(base->vote(kStudentX, "C")); }, 1,
        [&] {
            // The 503 for the whole path gives way to a refusal that names X's remote alone.
            cloud.clearScripts("POST", path);
            services->clicker.setRefusedRemotes({kStudentX.hex()});
        });
    if (HasFatalFailure())
        return;
    const auto files = [&](const QString &pattern) { return filesIn(held.heldFolder, pattern); };

    step("the cloud refuses X's vote for longer than a minute after the sign-in");
    // Only a post carrying X's C more than 65 seconds after the restart counts: one at 64 seconds
    // does not, one at 66 does.
    const auto refusedLate = [&] {
        for (const auto &post : requestsTo("POST", path)) {
            if (post.receivedSteady > held.restartedAt + std::chrono::seconds(65) && carries(post, kStudentX, "C"))
                return true;
        }
        return false;
    };
    // Either outcome ends the wait, so a vote set aside is reported by the next check at once and
    // not after the full timeout.
    EXPECT_TRUE(waitFor(
        "X's vote posted again past a minute, or set aside",
        [&] { return refusedLate() || !files(QStringLiteral("refused-*.json")).isEmpty(); }, LONG_WAIT_MS));
    EXPECT_TRUE(files(QStringLiteral("refused-*.json")).isEmpty()) << "X's vote was set aside";
    // The refusal is lifted only after the late post was seen; lifted sooner, the vote could
    // arrive without having outlasted the minute.
    services->clicker.setRefusedRemotes({});
    EXPECT_TRUE(waitFor(
        "X's vote recorded", [&] { return keptClickerAnswer(*services, held.questionId, kStudentX) == "C"; },
        LONG_WAIT_MS));
    // The wider pattern covers both held-*.json and refused-*.json, so the vote may remain under
    // neither name.
    EXPECT_TRUE(waitFor("the held votes' files gone", [&] { return files(QStringLiteral("*.json")).isEmpty(); }));
    screenshot("03-resumed");
    ASSERT_TRUE(stopPoll(held.toolbar, held.questionId));
}

} // namespace
