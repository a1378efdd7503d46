// What the cloud and the session socket send reaches the log escaped and cut:
// a reason phrase, a reply body or a frame of control bytes forges no line,
// changes no terminal, and a body of a megabyte costs a line of its bound.

#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "support/LiveChannelRig.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudPusher.h"
#include "support/testcloud/TestCloudSessionSocket.h"
#include "util/OutsideText.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <functional>
#include <string>

namespace {

using testcloud::TestCloudPusher;
using testcloud::TestCloudReply;
using testcloud::TestCloudSessionSocket;

// A line holds one piece of outside text at most, with its labels around it.
constexpr qsizetype kLineCap = OutsideText::MAX_LOGGED_CHARS + 1024;

// Three control bytes sit between printable text: ESC, BEL and ESC again. Each hex escape ends at
// a character that is not a hex digit, so the bytes stay separate.
const std::string kHostileReason = "Bad\x1b[31mRED\x07\x1b[2J";
// The doubled backslashes make this plain text: the single byte 0x1b must appear in the log as the
// four characters \x1b.
const QString kShownReason = QStringLiteral("Bad\\x1b[31mRED\\x07\\x1b[2J");

// Control bytes, a forged line and a megabyte behind them.
std::string hostileText()
{
    // Written raw, the CR LF would end the line and let the rest pass for an entry of its own. The
    // megabyte of x is far above kLineCap, so the text also has to be cut.
    return "\x1b[31mRED\a\r\nDebug: 01/01/2030 00:00:00.000 forged line " + std::string(1024 * 1024, 'x');
}

TestCloudReply refusedWithReason(int status)
{
    // The body is valid, empty JSON, which leaves the reason phrase as the only unusual text in
    // the reply.
    TestCloudReply reply = TestCloudReply::json(status, "{}");
    reply.reason = kHostileReason;
    return reply;
}

// The same text as a JSON string's value: JSON carries control bytes escaped.
std::string jsonBodyWith(const std::string &member)
{
    return R"({"auth":"key:forged",")" + member + R"(":"\u001b[31mRED\u0007\r\n)" + std::string(1024 * 1024, 'x')
           + R"("})";
}

// One row of the table. The line that contains awaited must also contain shown; finding the two in
// different lines does not count.
struct LogPlace
{
    const char *name;
    // It returns void because the ASSERT macros need that. A failed one leaves only the lambda, so
    // the loop has to look for the failure itself.
    std::function<void(LiveChannelRig &)> drive;
    const char *awaited; // the place's own line
    QString shown;       // what the line shows of what came
};

bool openSessionSocket(LiveChannelRig &rig)
{
    clsVellCourseSession *session = rig.base.createSession(false, false);
    session->setHeartbeatInterval(600000);
    // The spy is attached before the socket is reopened, so a start signalled during that call is
    // recorded too.
    QSignalSpy startStop(session, &clsVellCourseSession::on_sessionStartStop);
    session->attemptReopenSocket();
    return LiveChannelRig::waitUntil([&] {
        // All recorded signals are searched, not just the newest, so a start (first argument 1)
        // still counts when another signal follows it.
        for (const auto &args : startStop) {
            if (args.at(0).toInt() == 1)
                return true;
        }
        return false;
    });
}

TEST(CloudTextInTheLog, EveryPlaceEscapesWhatCameAndKeepsItsLineWithinTheBound)
{
    // Only the fixed end of the cut mark is compared; the number of characters left out is not
    // pinned here.
    const QString cut = QStringLiteral("characters more)");
    const LogPlace places[] = {
        {"the live channel's authorisation refused with a reason phrase",
         [](LiveChannelRig &rig) {
             // The reply is queued before the request is made, so it is already waiting when the
             // request arrives.
             rig.base.cloud.queueReply("POST", TestCloudPusher::MEETING_AUTH_PATH, refusedWithReason(403));
             rig.classInfo->handleConnectPusher(false, false, QString());
         },
         "PusherChannelAuthRequest request failed", kShownReason},
        {"the live channel's authorisation answered with a megabyte",
         [](LiveChannelRig &rig) {
             rig.base.cloud.queueReply("POST", TestCloudPusher::MEETING_AUTH_PATH,
                                       TestCloudReply::json(200, jsonBodyWith("note")));
             rig.classInfo->handleConnectPusher(false, false, QString());
         },
         "handlePusherChannelAuthComplete {", cut},
        {"a session frame of control bytes without its blank line",
         [](LiveChannelRig &rig) {
             ASSERT_TRUE(openSessionSocket(rig));
             ASSERT_EQ(rig.base.sessionSocket.pushBinary(hostileText()), 1u);
         },
         "Bad separator index", QStringLiteral("\\x1b[31mRED\\x07\\r\\nDebug: 01/01/2030")},
        {"the groups count refused with a reason phrase",
         [](LiveChannelRig &rig) {
             rig.base.cloud.queueReply("GET", testcloud::TestCloudCourse::GROUPS_COUNT_GET, refusedWithReason(500));
             rig.classInfo->handleRequestGroupsCount(QString());
         },
         "Groups Count request failed", kShownReason},
        {"the groups count answered with a megabyte of control bytes",
         [](LiveChannelRig &rig) {
             rig.base.cloud.queueReply("GET", testcloud::TestCloudCourse::GROUPS_COUNT_GET,
                                       TestCloudReply::text(200, hostileText()));
             rig.classInfo->handleRequestGroupsCount(QString());
         },
         "m_groupsCount=", cut},
        {"the key and cluster refused with a reason phrase",
         [](LiveChannelRig &rig) {
             rig.base.cloud.queueReply("GET", TestCloudPusher::CLUSTER_PATH, refusedWithReason(500));
             rig.classInfo->handleRequestPusherCluster();
         },
         "Pusher cluster request failed", kShownReason},
        {"the key and cluster answered with a megabyte of control bytes",
         [](LiveChannelRig &rig) {
             rig.base.cloud.queueReply("GET", TestCloudPusher::CLUSTER_PATH, TestCloudReply::text(200, hostileText()));
             rig.classInfo->handleRequestPusherCluster();
         },
         "handlePusherClusterComplete http", cut},
    };
    for (const LogPlace &place : places) {
        SCOPED_TRACE(place.name);
        // Each row gets its own rig, so neither a queued reply nor an open socket carries over to
        // the next row. The capture starts after rig.start(), which keeps start-up lines out of
        // the checks.
        LiveChannelRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        LogCapture log;
        place.drive(rig);
        // Stops here when an ASSERT inside drive failed; otherwise the test would go on to wait
        // for a line that may never come.
        ASSERT_FALSE(HasFatalFailure());
        const QString awaited = QString::fromLatin1(place.awaited);
        ASSERT_TRUE(LiveChannelRig::waitUntil([&] { return log.anyContains(awaited); }));

        const QStringList lines = log.lines();
        bool shown = false;
        // The bound and the control character check apply to every captured line, not only to the
        // awaited one, so a second place that logs the same text raw fails the row as well.
        for (const QString &line : lines) {
            // The excerpt for the failure message is escaped and shortened too, so a failing test
            // does not print the raw bytes to the terminal.
            const std::string head = OutsideText::forLog(line, 160).toStdString();
            EXPECT_LE(line.size(), kLineCap) << head;
            // The test covers everything below 0x20 and also 0x7f, so a line feed left inside one
            // captured entry fails here.
            EXPECT_FALSE(std::any_of(line.cbegin(), line.cend(),
                                     [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
                << "a control character in: " << head;
            shown = shown || (line.contains(awaited) && line.contains(place.shown));
        }
        EXPECT_TRUE(shown) << "the place's line shows what came: " << place.shown.toStdString();
    }
}

} // namespace
