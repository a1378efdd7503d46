/*
 * Runs the update check of the connection manager against a test cloud and compares the result
 * code, the two signals, the stored record, the caller's texts and the requests that arrived. The
 * fixture starts the cloud, aims the client at it and then builds the manager. A check blocks in
 * an event loop until an answer, a time-out or a quit ends the wait. Codes 4, 1 and 5 report a
 * newer release by its support state, 0 means nothing newer, -1 a failed check or unknown state,
 * and -2 an unusable running version.
 */
#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "support/LogCapture.h"
#include "support/LongAnswerCases.h"
#include "support/UpdateCheckAim.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudUpdate.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QSignalSpy>
#include <QTimer>

#include <chrono>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using VCM = clsVellConnectionManager;
using testcloud::TestCloud;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using testcloud::TestCloudUpdate;
using namespace std::chrono_literals;

// Client and cloud share this id, so the request path matches the route. Tests also search logs
// and error texts for it, as it must not appear there.
const std::string kClientId = "3f0c9a52-7d1e-4b6a-9c2d-5e8f1a2b3c4d";
const char kRoute[] = "/v1/clients/:clientid/check-for-update";
// Only guards against a hang; a passing check never waits this long.
constexpr int kGenerousTimeoutMs = 20000;

// Most texts contain the version, so a test can tell which release a stored field came from. The
// web address is the same for all releases.
TestCloudUpdate::Release release(const std::string &version, const std::string &supportState)
{
    TestCloudUpdate::Release r;
    r.version = version;
    r.supportState = supportState;
    r.released = "2026-11-02";
    r.title = "Quorix Duruv " + version;
    r.description = "What is new in " + version;
    r.releaseNotesUrl = "https://notes.example/" + version;
    r.macDownloadUrl = "https://download.example/mac/" + version;
    r.webDownloadUrl = "https://download.example/web";
    r.updateCheckTypes = {"LAUNCH"};
    return r;
}

// Holds one cloud and one manager per test. The aim and the manager are built in SetUp because
// they need the running cloud's address, so neither can be made with the other members.
class UpdateCheck : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The routes go in before the start, so no request can arrive ahead of them.
        update.install(cloud.router(), cloud.auth());
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        aim.emplace(cloud.baseUrl(), kClientId);
        // The running version that the releases in the tests are compared with, unless a test sets
        // another.
        variables.versionString = QStringLiteral("8.1.0");
        manager = std::make_unique<VCM>(&variables);
        manager->setUpdateCheckTimeout(kGenerousTimeoutMs);
    }

    void TearDown() override
    {
        // Googletest also calls this after a failed SetUp, when the manager and the aim may still
        // be empty; resetting them then does nothing. The order reverses SetUp, so the manager
        // goes while the cloud still runs.
        manager.reset();
        cloud.stop();
        aim.reset();
    }

    // Runs one check to its end and returns its code. The caption and description members are
    // handed over for the check to fill, so a test can read afterwards what the caller would show.
    int check(bool isTestUpdate = false, const QString &updateVersion = QString(), bool fromMenu = false)
    {
        return manager->handleRequestUpdateInfo(&variables, nullptr, isTestUpdate, false, updateVersion, caption,
                                                description, fromMenu);
    }

    // The posts that reached the cloud on this route, oldest first, including those answered with
    // a fault.
    std::vector<testcloud::TestCloudRequest> checks() const { return cloud.requests("POST", kRoute); }

    TestCloud cloud;
    std::optional<UpdateCheckAim> aim;
    TestCloudUpdate update{kClientId};
    QuorixVariables variables;
    std::unique_ptr<VCM> manager;
    QString caption = QStringLiteral("caller caption");
    QString description = QStringLiteral("caller description");
};

// The version and support state go into the cloud's reply. updateVersion is passed by the caller
// and counts in place of the reply's version when isTestUpdate is set.
struct ResultCase
{
    const char *version;
    const char *supportState;
    bool isTestUpdate;
    const char *updateVersion;
    int expected;
};

TEST_F(UpdateCheck, ResultFollowsVersionAndSupportState)
{
    // Against 8.1.0, version 8.10.0 is newer by its second part, 10 over 1, and 8.1.1000 by its
    // third. "9" and "9.0" give 0 although 9 is above 8, because a version needs three parts to
    // count as newer. The support state matters just for a newer version and is matched by case,
    // so "supported" gives -1.
    const ResultCase cases[] = {
        {"8.2.0", "SUPPORTED", false, "", 4},
        {"8.2.0", "NOT_SUPPORTED", false, "", 1},
        {"8.2.0", "END_OF_SUPPORT", false, "", 5},
        {"8.2.0", "supported", false, "", -1},
        {"8.2.0", "", false, "", -1},
        {"8.1.0", "NOT_SUPPORTED", false, "", 0},
        {"8.0.9", "SUPPORTED", false, "", 0},
        {"9", "SUPPORTED", false, "", 0},
        {"9.0", "NOT_SUPPORTED", false, "", 0},
        {"8.10.0", "SUPPORTED", false, "", 4},
        {"8.1.1000", "END_OF_SUPPORT", false, "", 5},
        // the test version decides, whatever the reply's own version
        {"8.0.0", "SUPPORTED", true, "99.0.0", 4},
        {"99.0.0", "SUPPORTED", true, "8.1.0", 0},
    };
    for (const ResultCase &c : cases) {
        SCOPED_TRACE(std::string(c.version) + " " + c.supportState);
        update.setRelease(release(c.version, c.supportState));
        // New spies for each row, so the counts below belong to one check.
        QSignalSpy received(manager.get(), &VCM::on_updateResponseReceived);
        QSignalSpy failed(manager.get(), &VCM::on_updateResponseFailed);
        EXPECT_EQ(check(c.isTestUpdate, QString::fromLatin1(c.updateVersion)), c.expected);
        // Holds for the rows that expect -1 too: there the answer arrived but its support state is
        // unknown. The return value alone can't tell this from a failed request; the signals can.
        EXPECT_EQ(received.count(), 1);
        EXPECT_EQ(failed.count(), 0);
        EXPECT_EQ(manager->updateInfo().supportState, QString::fromLatin1(c.supportState));
        EXPECT_EQ(manager->updateInfo().version, QString::fromLatin1(c.version));
    }
    // One post per row, so no check was repeated or answered from an earlier reply.
    EXPECT_EQ(checks().size(), std::size(cases));
}

TEST_F(UpdateCheck, ReplyFieldsReachTheRecordAndTheCaller)
{
    update.setRelease(release("8.2.0", "SUPPORTED"));
    ASSERT_EQ(check(), 4);
    // Refers to the manager's own record, so after the later checks the same name shows the new
    // values.
    const UpdateInfo &info = manager->updateInfo();
    EXPECT_EQ(info.directDownloadURL, QStringLiteral("https://download.example/mac/8.2.0"));
    EXPECT_EQ(info.downloadURL, QStringLiteral("https://download.example/web"));
    EXPECT_EQ(info.notesURL, QStringLiteral("https://notes.example/8.2.0"));
    EXPECT_EQ(info.releasedDate, QStringLiteral("2026-11-02"));
    EXPECT_EQ(info.updateCheckType, QStringLiteral("LAUNCH"));
    EXPECT_EQ(caption, QStringLiteral("Quorix Duruv 8.2.0"));
    EXPECT_EQ(description, QStringLiteral("What is new in 8.2.0"));

    // Absent members keep the earlier values; a member that is not text
    // empties its field; a check-type list without a text first keeps its value.
    caption = QStringLiteral("caller caption");
    description = QStringLiteral("caller description");
    // This document has no address, notes or description. Its release date is the number 17, and
    // its list of check types begins with the number 1, so the "MANUAL" behind it is not used.
    update.queueReply(
        TestCloudReply::json(200, R"({"details":{"version":"8.3.0","supportState":"NOT_SUPPORTED","title":"Required",)"
                                  R"("released":17,"updateCheckTypes":[1,"MANUAL"]}})"));
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(info.version, QStringLiteral("8.3.0"));
    EXPECT_EQ(info.releasedDate, QString());
    EXPECT_EQ(info.updateCheckType, QStringLiteral("LAUNCH"));
    EXPECT_EQ(info.directDownloadURL, QStringLiteral("https://download.example/mac/8.2.0"));
    EXPECT_EQ(info.notesURL, QStringLiteral("https://notes.example/8.2.0"));
    EXPECT_EQ(caption, QStringLiteral("Required"));
    EXPECT_EQ(description, QStringLiteral("caller description"));

    update.queueReply(TestCloudReply::json(200, R"({"details":{"version":"8.3.0","updateCheckTypes":[]}})"));
    // The result is ignored, since the empty list's effect on the record is the point.
    check();
    EXPECT_EQ(info.updateCheckType, QStringLiteral("LAUNCH"));
}

// Nothing outside "details" is read: the cleared version compares as 0.
TEST_F(UpdateCheck, ReplyWithoutDetailsOrNotJsonReadsNothing)
{
    update.setRelease(release("8.2.0", "END_OF_SUPPORT"));
    // Leaves END_OF_SUPPORT in the record, which the checks below rely on.
    ASSERT_EQ(check(), 5);

    update.queueReply(TestCloudReply::json(200, R"({"version":"9.0.0","supportState":"SUPPORTED","title":"x"})"));
    // The version is cleared before a reply is read, but the support state and the caption are
    // kept. An empty version is not above 8.1.0, so the kept state does not count.
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(manager->updateInfo().version, QString());
    EXPECT_EQ(manager->updateInfo().supportState, QStringLiteral("END_OF_SUPPORT"));
    EXPECT_EQ(caption, QStringLiteral("Quorix Duruv 8.2.0"));

    cloud.setFault("POST", kRoute, TestCloudFault::malformedBody("<html>not json</html>"));
    QSignalSpy failed(manager.get(), &VCM::on_updateResponseFailed);
    EXPECT_EQ(check(), 0);
    // with a test version the kept support state decides
    EXPECT_EQ(check(true, QStringLiteral("9.0.0")), 5);
    // A body that is not JSON still counts as an answer; the failure signal is kept for requests
    // that bring none.
    EXPECT_EQ(failed.count(), 0);
}

TEST_F(UpdateCheck, ServerErrorFailsOnceWithTheErrorText)
{
    update.setRelease(release("8.2.0", "SUPPORTED"));
    // With the release set, a check that ignored the status could find a newer version; -1 shows
    // that the status decides.
    cloud.setFault("POST", kRoute, TestCloudFault::withStatus(500));
    QSignalSpy failed(manager.get(), &VCM::on_updateResponseFailed);
    QSignalSpy received(manager.get(), &VCM::on_updateResponseReceived);
    LogCapture log;
    EXPECT_EQ(check(), -1);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(received.count(), 0);
    // The first argument of the one emission, which is the text a user would be shown.
    const QString details = failed.at(0).at(0).toString();
    EXPECT_FALSE(details.isEmpty());
    // Qt's error text names the URL; the client id stays out of it and the log
    EXPECT_FALSE(details.contains(QString::fromStdString(kClientId)));
    EXPECT_FALSE(log.anyContains(QString::fromStdString(kClientId)));
    EXPECT_TRUE(log.anyContains(QStringLiteral("errCode=")));
}

TEST_F(UpdateCheck, TimeOutFailsOnceAndItsLateReplyDecidesNothing)
{
    manager->setUpdateCheckTimeout(300);
    // The first answer would say "required update" if it were read.
    update.queueReply(TestCloudReply::json(200, TestCloudUpdate::detailsDocument(release("8.2.0", "NOT_SUPPORTED"))));
    update.queueReply(TestCloudReply::json(200, TestCloudUpdate::detailsDocument(release("8.1.0", "SUPPORTED"))));
    // The first check gives up after 300 ms, so its answer falls due about 2200 ms into the second
    // wait, well before that check's own at 5000 ms. If the late answer ended the wait, the result
    // would be 1 instead of 0.
    cloud.queueFault("POST", kRoute, TestCloudFault::delayed(2500ms));
    cloud.queueFault("POST", kRoute, TestCloudFault::delayed(5000ms));

    QSignalSpy failed(manager.get(), &VCM::on_updateResponseFailed);
    QSignalSpy received(manager.get(), &VCM::on_updateResponseReceived);
    EXPECT_EQ(check(), -1);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("Network connection timed out"));

    // The second check outlives the first one's delay; only its own answer counts.
    manager->setUpdateCheckTimeout(kGenerousTimeoutMs);
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(failed.count(), 1);
    // Counted over both checks: the late answer raises neither signal.
    EXPECT_EQ(received.count(), 1);
    EXPECT_EQ(manager->updateInfo().supportState, QStringLiteral("SUPPORTED"));
    EXPECT_EQ(checks().size(), 2u);
}

TEST_F(UpdateCheck, ServerThatNeverAnswersTimesOut)
{
    // Kept short because the test has to sit out the whole time-out.
    manager->setUpdateCheckTimeout(200);
    cloud.setFault("POST", kRoute, TestCloudFault::stalledBody());
    QSignalSpy failed(manager.get(), &VCM::on_updateResponseFailed);
    EXPECT_EQ(check(), -1);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("Network connection timed out"));
}

// An answer that never ends, or one longer than a JSON document's bound (its
// padding keeps it a newer release's document), fails the check as a failed
// check is told, memory stays within tens of megabytes of where it was, and
// the next check goes on as usual.
TEST_F(UpdateCheck, AnEndlessOrOversizedAnswerFailsTheCheckAndMemoryStaysBounded)
{
    update.setRelease(release("8.2.0", "SUPPORTED"));
    for (const LongAnswerCase &row : longAnswerCases()) {
        SCOPED_TRACE(row.name);
        // Queued for one request, so the second check of the row gets the normal release again and
        // shows that the manager recovered.
        cloud.queueFault("POST", kRoute, row.fault);
        QSignalSpy failed(manager.get(), &VCM::on_updateResponseFailed);
        QSignalSpy received(manager.get(), &VCM::on_updateResponseReceived);
        // Started before the check, because growth is measured from the level the memory had
        // before the answer.
        const auto memory = watchMemoryDroppingConnectionsOf(cloud);
        EXPECT_EQ(check(), -1);
        EXPECT_LT(reportGrowth("update check", row, *memory), LONG_ANSWER_GROWTH_BOUND_BYTES);
        EXPECT_EQ(failed.count(), 1);
        // The release in the padded answer is newer, so reading it would have given 4 and a
        // received signal.
        EXPECT_EQ(received.count(), 0);

        EXPECT_EQ(check(), 4) << "the next check reads its answer";
    }
}

// A redirect to another origin (another port of the loopback) is not
// followed: the other host gets nothing and the check fails as told.
TEST_F(UpdateCheck, ARedirectToAnotherOriginIsNotFollowed)
{
    TestCloud other;
    // The other cloud knows the same client id and route, so a followed redirect would get a
    // proper answer. The empty request list then proves that the client did not ask, not that the
    // route was missing.
    TestCloudUpdate otherUpdate{kClientId};
    otherUpdate.install(other.router(), other.auth());
    otherUpdate.setReply(TestCloudReply::json(200, "{}"));
    ASSERT_TRUE(other.start()) << other.lastError();
    update.setRelease(release("8.2.0", "SUPPORTED"));
    const std::string path = "/v1/clients/" + kClientId + "/check-for-update";

    // 307 keeps the method, so a followed redirect would read the other's "{}".
    for (const int status : {302, 307}) {
        SCOPED_TRACE(status);
        // Drops the requests of the previous status, so the single post counted below belongs to
        // this one.
        cloud.clearRequests();
        cloud.queueFault("POST", kRoute, TestCloudFault::redirectTo(other.baseUrl() + path, status));
        QSignalSpy failed(manager.get(), &VCM::on_updateResponseFailed);
        QSignalSpy received(manager.get(), &VCM::on_updateResponseReceived);
        // Reading the other cloud's "{}" would give 0, as it holds no version, so -1 also shows
        // that its answer was not used.
        EXPECT_EQ(check(), -1);
        EXPECT_TRUE(other.requests().empty()) << "the other origin was asked";
        EXPECT_EQ(failed.count(), 1);
        EXPECT_EQ(received.count(), 0);
        EXPECT_EQ(checks().size(), 1u);
    }

    EXPECT_TRUE(other.requests().empty());
    other.stop();
}

// A redirect on the same origin is followed once, the post's method and body
// kept (307, 308), and the answer it leads to is read.
TEST_F(UpdateCheck, ARedirectOnTheSameOriginIsFollowedWithThePost)
{
    update.setRelease(release("8.2.0", "SUPPORTED"));
    const std::string path = "/v1/clients/" + kClientId + "/check-for-update";
    for (const int status : {307, 308}) {
        SCOPED_TRACE(status);
        cloud.clearRequests();
        // Queued once, since the redirect leads back to the same route: the second post must find
        // the release there, not another redirect.
        cloud.queueFault("POST", kRoute, TestCloudFault::redirectTo(cloud.baseUrl() + path, status));
        QSignalSpy failed(manager.get(), &VCM::on_updateResponseFailed);
        EXPECT_EQ(check(), 4);
        EXPECT_EQ(failed.count(), 0);
        const auto posts = checks();
        ASSERT_EQ(posts.size(), 2u) << "the redirect and the one post it led to";
        EXPECT_EQ(posts.at(0).replyStatus, status);
        EXPECT_EQ(posts.at(1).replyStatus, 200);
        // The body has to be sent again in full; an empty second post could still get the release
        // from the cloud and go unnoticed.
        EXPECT_EQ(posts.at(1).body, posts.at(0).body);
    }
}

// A finished reply without a body leaves the wait to the time-out.
TEST_F(UpdateCheck, EmptyReplyEndsAsATimeOut)
{
    manager->setUpdateCheckTimeout(300);
    cloud.setFault("POST", kRoute, TestCloudFault::emptyBody());
    QSignalSpy failed(manager.get(), &VCM::on_updateResponseFailed);
    QSignalSpy received(manager.get(), &VCM::on_updateResponseReceived);
    LogCapture log(LogCapture::Warnings);
    EXPECT_EQ(check(), -1);
    // The warning tells an empty reply from a server that stays silent, while the failure signal
    // has the same text for both.
    EXPECT_TRUE(log.has("No response to update info request"));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(failed.at(0).at(0).toString(), QStringLiteral("Network connection timed out"));
    EXPECT_EQ(received.count(), 0);
}

TEST_F(UpdateCheck, SecondCallWhileWaitingFailsWithoutSending)
{
    update.setRelease(release("8.2.0", "SUPPORTED"));
    // Keeps the first request open long enough for the nested call to fall into its wait.
    cloud.queueFault("POST", kRoute, TestCloudFault::delayed(500ms));
    bool nestedRan = false;
    int nested = 99;
    // Fires from the event loop that check() runs while it waits, so the nested call enters the
    // manager before the outer one has returned.
    QTimer::singleShot(0, manager.get(), [&] {
        nestedRan = true;
        // Texts of its own, so the nested call can't touch the ones the outer check fills.
        QString c, d;
        nested = manager->handleRequestUpdateInfo(&variables, nullptr, false, false, QString(), c, d, true);
    });
    QSignalSpy failed(manager.get(), &VCM::on_updateResponseFailed);
    EXPECT_EQ(check(), 4);
    ASSERT_TRUE(nestedRan);
    EXPECT_EQ(nested, -1);
    // The refusal is silent: the nested caller sees -1, and no signal tells listeners that the
    // running check failed.
    EXPECT_EQ(failed.count(), 0);
    EXPECT_EQ(checks().size(), 1u);

    // Idle again afterwards.
    EXPECT_EQ(check(), 4);
    EXPECT_EQ(checks().size(), 2u);
}

// The wait can end without an answer (the application quitting ends every
// running loop): the check fails instead of reading the previous check's body.
TEST_F(UpdateCheck, WaitEndedFromOutsideFailsWithoutReadingTheEarlierBody)
{
    update.setRelease(release("8.2.0", "SUPPORTED"));
    ASSERT_EQ(check(), 4);

    // The wait loop is a child object of the manager and exists between checks, so it can be found
    // before the next wait begins.
    auto *waitLoop = manager->findChild<QEventLoop *>();
    ASSERT_NE(waitLoop, nullptr);
    cloud.queueFault("POST", kRoute, TestCloudFault::delayed(5000ms));
    // Ended once the server holds the request, so the reply is in flight.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, waitLoop, [&] {
        // The first check already left one request, so the second entry is the one now in flight.
        if (checks().size() == 2)
            waitLoop->quit();
    });
    poll.start();
    QSignalSpy failed(manager.get(), &VCM::on_updateResponseFailed);
    EXPECT_EQ(check(), -1);
    poll.stop();
    EXPECT_EQ(failed.count(), 0) << "ended by the quit, not by the time-out";
    EXPECT_EQ(manager->updateInfo().version, QStringLiteral("8.2.0")) << "nothing was read";

    // Idle again, and only the new answer counts.
    update.setRelease(release("8.1.0", "NOT_SUPPORTED"));
    // 8.1.0 is the running version, hence 0; the support state below shows that this answer was
    // the one read.
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(manager->updateInfo().supportState, QStringLiteral("NOT_SUPPORTED"));
}

TEST_F(UpdateCheck, RunningVersionWithFewerThanThreePartsSendsNothing)
{
    LogCapture log(LogCapture::Typed);
    // "8..1" and "8.1." split into three pieces, but one of them is empty and does not count as a
    // part.
    for (const char *version : {"8.1", "8..1", "", "8.1."}) {
        SCOPED_TRACE(version);
        variables.versionString = QString::fromLatin1(version);
        // -2 sets a bad running version apart from a failed request, for which the code is -1.
        EXPECT_EQ(check(), -2);
    }
    EXPECT_TRUE(checks().empty());
    EXPECT_TRUE(
        log.anyContains(QStringLiteral("critical ERROR: cannot request update info, 3 version parts required")));
}

TEST_F(UpdateCheck, RequestOnTheWire)
{
    LogCapture log;
    // No release is set and the result is ignored, because just the outgoing request matters here.
    check();
    ASSERT_EQ(checks().size(), 1u);
    const auto launch = checks().at(0);
    EXPECT_EQ(launch.path, "/v1/clients/" + kClientId + "/check-for-update");
    EXPECT_EQ(launch.header("Content-Type"), "application/json; charset=UTF-8");
    EXPECT_EQ(launch.header("Content-Length"), std::to_string(launch.body.size()));
    // The check goes out unsigned, so none of the headers for signing or keys may appear.
    for (const char *absent : {"Authorization", "Client-Tag", "Date", "apiKey"}) {
        SCOPED_TRACE(absent);
        EXPECT_FALSE(launch.hasHeader(absent));
    }
    // Not signed in: no "userId".
    EXPECT_EQ(launch.body, "{\n"
                           "    \"operatingSystem\": \"MAC_OS\",\n"
                           "    \"updateCheckType\": \"LAUNCH\",\n"
                           "    \"userVersion\": \"8.1.0\"\n"
                           "}\n");
    // The log shows the route with a placeholder where the real path has the client id; the last
    // line of the test makes sure that the id itself stays out.
    EXPECT_TRUE(log.anyContains(QStringLiteral("/v1/clients/:clientid:/check-for-update")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Content-Type: application/json; charset=UTF-8")));
    EXPECT_FALSE(log.anyContains(QString::fromStdString(kClientId)));
}

TEST_F(UpdateCheck, SignedInManualCheckCarriesTheUserId)
{
    const auto account = cloud.auth().instructor();
    manager->advanceToAuthState(QString::fromStdString(account.userId), QString::fromStdString(account.secretKey));
    // The user id has to be set before the check, because it is what adds the "userId" member to
    // the body.
    ASSERT_EQ(manager->userId(), QString::fromStdString(account.userId));

    LogCapture log;
    // The last argument marks a check asked for from the menu, which turns "LAUNCH" into "MANUAL".
    check(false, QString(), true);
    ASSERT_EQ(checks().size(), 1u);
    // Compared byte for byte, so order, indent and the closing newline count. The members stand in
    // key order, which puts "userId" between the check type and the version.
    EXPECT_EQ(checks().at(0).body, "{\n"
                                   "    \"operatingSystem\": \"MAC_OS\",\n"
                                   "    \"updateCheckType\": \"MANUAL\",\n"
                                   "    \"userId\": \""
                                       + account.userId
                                       + "\",\n"
                                         "    \"userVersion\": \"8.1.0\"\n"
                                         "}\n");
    // Signing in changes the body alone; the request still goes out without credentials.
    EXPECT_FALSE(checks().at(0).hasHeader("Authorization"));
    for (const std::string &secret : cloud.auth().issuedSecrets())
        EXPECT_FALSE(log.anyContains(QString::fromStdString(secret)));
}

TEST_F(UpdateCheck, NoClientIdConfiguredSendsNothing)
{
    // A static member, so the change outlives this manager. Each test's SetUp makes a new aim with
    // kClientId.
    VCM::STDZN_DESKTOP_CLIENT_ID.clear();
    // Without an id there is no path to ask, so the check fails at once, with the code of a failed
    // request.
    EXPECT_EQ(check(), -1);
    EXPECT_TRUE(checks().empty());
}

} // namespace
