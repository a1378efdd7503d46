// The clickers' votes of a class that asks the cloud for its attendance, with
// the class session's asks reaching the vote uploader as the gateway hands
// them on: however often the class asks again while an ask hangs, a vote
// waits at most the bound from the first ask, and goes with the attendance
// once an answer gives it.

#include "QuorixUSB/gateway/ClickerUploadBody.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "VoteEvents.h"
#include "api/IToolbarEventSink.h"
#include "api/clsVellCourseSession.h"
#include "config/clsDeploymentSettings.h"
#include "support/CourseSessionRig.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudClicker.h"
#include "support/testcloud/TestCloudMeeting.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using testcloud::TestCloudClicker;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;

// Stands in for the 10 s bound; the class asks again far more often.
constexpr int kAttendanceWaitTestMs = 2000;
constexpr int kAskAgainEveryMs = 250;
// The class stops asking again after this many asks, when a test does not
// stop it sooner: several times the bound.
constexpr int kMostAsks = 6 * kAttendanceWaitTestMs / kAskAgainEveryMs;

const QString kWaitMeetingId = QStringLiteral("7d1e5c2a-0000-4000-8000-00000000w001");
const char *const kWaitAttendanceId = "9a7b3c1d-0000-4000-8000-00000000w0a1";

// The remote of vote `index`.
uint32_t attendanceWaitRemote(int index)
{
    return 0x51000000u + uint32_t(index);
}

class AttendanceWait : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.lastError();
        clicker.install(rig.cloud.router(), rig.cloud.auth());
        clsDeploymentSettings::setValues(
            {{clsDeploymentSettings::KEY_CLICKER_UPLOAD_TOKEN, QString::fromStdString(clicker.uploadToken())}});
        session = rig.createSession();
        session->setStartClassOption(IToolbarEventSink::START_CLASS_RESUME, kWaitMeetingId);

        const std::string base = rig.cloud.baseUrl();
        handler = new VoteHandler(2, "S-1", "other", base.c_str(), (base + TestCloudClicker::REMOTE_BATCH_POST).c_str(),
                                  rig.bearerToken.toUtf8().constData(), nullptr, "desktop", "tag", true, true);
        handler->useServices(quorixApplicationUploaderServices(rig.core.get()));
        handler->setAttendanceWait(kAttendanceWaitTestMs);
        handler->setQuestionInfo("C-1", kWaitMeetingId.toUtf8().constData(), "A-1", "", "Q-1", {}, "S-1", true);
        // What the gateway hands on of the class's asks and answers.
        QObject::connect(session, &clsVellCourseSession::on_attendanceIdAsked, session,
                         [this](bool asked) { handler->setAttendanceAsked(asked); });
        QObject::connect(session, &clsVellCourseSession::on_attendanceIdKnown, session,
                         [this](const QString &id) { handler->setAttendanceId(id.toUtf8().constData()); });
        handler->start();
    }

    void TearDown() override
    {
        if (handler) {
            QSignalSpy destroyed(handler, &QObject::destroyed);
            handler->shutdown();
            EXPECT_TRUE(destroyed.wait(kWaitMs)) << "the uploader did not end";
        }
        delete session;
        clsDeploymentSettings::clear();
    }

    void castVote(int index)
    {
        handler->queueStationEvent(voteevents::voteString("B", attendanceWaitRemote(index), voteevents::kTime + index),
                                   1);
        handler->wakeQueue();
    }

    // The class asks, a clicker votes, and the class asks again every
    // kAskAgainEveryMs (as it does each time its live channel comes back)
    // while the ask before may still hang, until `enough` holds or
    // `mostAsks` were made; false when it stopped for the count.
    bool askAgainUntil(const std::function<bool()> &enough, int mostAsks = kMostAsks)
    {
        int asks = 0;
        session->handleRequestAttendanceId();
        ++asks;
        castVote(0);
        while (!enough()) {
            if (asks == mostAsks)
                return false;
            QTest::qWait(kAskAgainEveryMs);
            if (enough())
                break;
            session->handleRequestAttendanceId();
            ++asks;
        }
        return true;
    }

    // The attendance each delivered vote went with, by its remote's index.
    std::map<int, std::vector<std::string>> deliveredAttendances() const
    {
        std::map<int, std::vector<std::string>> delivered;
        for (const TestCloudRequest &batch : clicker.remoteBatches()) {
            const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(batch.body)).object();
            for (const QJsonValue &e : body.value(QStringLiteral("remoteEvents")).toArray()) {
                const QString remote = e.toObject().value(QStringLiteral("remoteIdentifier")).toString();
                for (int i = 0; i < 8; ++i) {
                    if (remote == ClickerUploadBody::remoteIdentifierText(attendanceWaitRemote(i)))
                        delivered[i].push_back(body.value(QStringLiteral("attendanceId")).toString().toStdString());
                }
            }
        }
        return delivered;
    }

    std::chrono::milliseconds firstDeliveryAfterFirstAsk() const
    {
        const auto asks = rig.cloud.requests("GET", testcloud::TestCloudMeeting::ATTENDANCES_GET);
        const auto batches = clicker.remoteBatches();
        if (asks.empty() || batches.empty())
            return std::chrono::milliseconds(-1);
        return std::chrono::duration_cast<std::chrono::milliseconds>(batches.front().receivedSteady
                                                                     - asks.front().receivedSteady);
    }

    void answerEveryAskWithTheAttendance()
    {
        const std::string one = std::string("[{\"attendanceId\":\"") + kWaitAttendanceId + "\"}]";
        rig.cloud.setReply("GET", testcloud::TestCloudMeeting::ATTENDANCES_GET, TestCloudReply::json(200, one));
    }

    CourseSessionRig rig;
    TestCloudClicker clicker;
    clsVellCourseSession *session = nullptr;
    VoteHandler *handler = nullptr;
};

TEST_F(AttendanceWait, AnAskThatNeverAnswersHoldsAVoteForTheBoundFromTheFirstAskHoweverOftenTheClassAsks)
{
    rig.cloud.setFault("GET", testcloud::TestCloudMeeting::ATTENDANCES_GET, TestCloudFault::stalledBody());
    const bool deliveredWhileAsking = askAgainUntil([&] { return !clicker.remoteBatches().empty(); });
    EXPECT_TRUE(deliveredWhileAsking) << "the vote was still held after " << kMostAsks << " asks, "
                                      << kMostAsks * kAskAgainEveryMs / kAttendanceWaitTestMs << " times the bound";
    ASSERT_TRUE(waitUntil([&] { return !clicker.remoteBatches().empty(); }));
    EXPECT_EQ(deliveredAttendances(), (std::map<int, std::vector<std::string>>{{0, {""}}}));
    EXPECT_GE(firstDeliveryAfterFirstAsk(), std::chrono::milliseconds(kAttendanceWaitTestMs / 2))
        << "the vote did not wait for the attendance";
    // Asked again and again while the vote waited, each ask hanging.
    EXPECT_GE(rig.cloud.requests("GET", testcloud::TestCloudMeeting::ATTENDANCES_GET).size(), 3u);
}

// The answer of the last ask gives the attendance after the bound: the vote
// held went without it, the votes after it go with it, each once.
TEST_F(AttendanceWait, AnAnswerAfterTheBoundReachesTheLaterVotesOnly)
{
    answerEveryAskWithTheAttendance();
    rig.cloud.setFault("GET", testcloud::TestCloudMeeting::ATTENDANCES_GET,
                       TestCloudFault::delayed(std::chrono::milliseconds(kAttendanceWaitTestMs + 1000)));
    const bool deliveredWhileAsking = askAgainUntil([&] { return !clicker.remoteBatches().empty(); });
    EXPECT_TRUE(deliveredWhileAsking) << "the vote was still held after " << kMostAsks << " asks";
    ASSERT_TRUE(waitUntil([&] { return session->attendanceId() == QLatin1String(kWaitAttendanceId); }, kWaitMs))
        << "the last ask's answer never came";
    castVote(1);
    ASSERT_TRUE(waitUntil([&] { return deliveredAttendances().count(1) > 0; }));
    EXPECT_EQ(deliveredAttendances(), (std::map<int, std::vector<std::string>>{{0, {""}}, {1, {kWaitAttendanceId}}}));
}

// Asks that replace one another end the ask they replace, and still hold the
// vote for the answer of the last.
TEST_F(AttendanceWait, AnAnswerWithinTheBoundAfterAsksThatReplacedOneAnotherGoesWithTheVote)
{
    answerEveryAskWithTheAttendance();
    rig.cloud.setFault("GET", testcloud::TestCloudMeeting::ATTENDANCES_GET,
                       TestCloudFault::delayed(std::chrono::milliseconds(kAskAgainEveryMs * 2)));
    QList<bool> asked;
    QObject::connect(session, &clsVellCourseSession::on_attendanceIdAsked, session, [&](bool a) { asked.append(a); });
    askAgainUntil([] { return false; }, 3);
    ASSERT_TRUE(waitUntil([&] { return !clicker.remoteBatches().empty(); }));
    EXPECT_EQ(deliveredAttendances(), (std::map<int, std::vector<std::string>>{{0, {kWaitAttendanceId}}}));
    // Each new ask begins before the one it replaces ends; the answer ends
    // the last.
    EXPECT_EQ(asked, (QList<bool>{true, true, false, true, false, false}));
}

} // namespace
