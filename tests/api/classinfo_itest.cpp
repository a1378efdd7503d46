// The class-info object's course requests against the loopback cloud: what
// reaches the wire (the cloud checks bearer tokens, signatures and the client
// tag), what every reply turns into, the shared time-out, refusals, and the
// object's class-wide state.

#include "api/clsVellClassInfo.h"
#include "api/clsVellClassInfoLiveState.h"
#include "api/clsVellConnectionManager.h"
#include "support/GuiCourseSessionRig.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudMeeting.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using VCM = clsVellConnectionManager;
using testcloud::TestCloudCourse;
using testcloud::TestCloudFault;
using testcloud::TestCloudMeeting;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;
using namespace std::chrono_literals;

// Serves both as the route pattern for scripting the cloud and as the exact target a request must
// have, since the path has no variable part. The same holds for the cluster path below.
const char *const PROFILE_GET = "/pelvar/v4/profile";
const char *const CLUSTER_GET = "/v1/settings/pusher-cluster-primary/value";

// Gives a document one fixed spelling, without white space and with sorted keys, so that a
// signal's argument can be compared as plain text.
QString compact(const QJsonDocument &document)
{
    return QString::fromUtf8(document.toJson(QJsonDocument::Compact));
}

// Each test gets a new class-info object, and its signals are written into one list in the order
// of their arrival. Tests compare that list whole, so a signal that is missing, doubled or out of
// order shows up as a difference.
class ClassInfoRequests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.lastError();
        course.install(rig.cloud.router(), rig.cloud.auth());
        rig.mainWindow.m_mainToolbar = rig.toolbar.get();
        // Fallback values of the main window. They differ from the values in the scripted replies,
        // so a test can tell which source was used.
        rig.mainWindow.pusherKey = QStringLiteral("fallback-key-7c2e");
        rig.mainWindow.pusherCluster = QStringLiteral("fb1");
        info = makeInfo();
    }

    // The caller owns the object. Objects made here all record into the same list, so with two
    // alive the entries do not say which one sent them.
    std::unique_ptr<clsVellClassInfo> makeInfo()
    {
        auto object = std::make_unique<clsVellClassInfo>();
        record(object.get());
        return object;
    }

    // Every outward signal, in order, as "name|argument".
    void record(clsVellClassInfo *object)
    {
        using C = clsVellClassInfo;
        // Builds a slot for signals with a text argument. The name is captured as a pointer, which
        // holds because the callers pass string literals; a temporary string would be gone when
        // the signal arrives.
        const auto text = [this](const char *name) {
            return [this, name](const QString &t) { emitted << QString::fromLatin1(name) + QLatin1Char('|') + t; };
        };
        const auto document = [this](const char *name) {
            return [this, name](const QJsonDocument &d) {
                emitted << QString::fromLatin1(name) + QLatin1Char('|') + compact(d);
            };
        };
        QObject::connect(object, &C::on_receivedUserProfile, document("receivedUserProfile"));
        QObject::connect(object, &C::on_failedToReceiveUserProfile, text("failedToReceiveUserProfile"));
        // The settings signals are recorded by name only, without a bar or an argument. Tests that
        // care about the settings read them from the object.
        QObject::connect(object, &C::on_receivedSettingsPriorClass, [this](const clsVellCourseSettings &) {
            emitted << QStringLiteral("receivedSettingsPriorClass");
        });
        QObject::connect(object, &C::on_receivedSettings,
                         [this](const clsVellCourseSettings &) { emitted << QStringLiteral("receivedSettings"); });
        QObject::connect(object, &C::on_failedToReceiveSettings, text("failedToReceiveSettings"));
        QObject::connect(object, &C::on_receivedClassSessionStatus, document("receivedClassSessionStatus"));
        QObject::connect(object, &C::on_failedToReceiveClassStatus, text("failedToReceiveClassStatus"));
        // A status request that times out has a signal of its own, whereas a profile request that
        // times out uses the ordinary failure signal with another text.
        QObject::connect(object, &C::on_failedToReceiveClassStatusDueToTimeout,
                         text("failedToReceiveClassStatusDueToTimeout"));
        QObject::connect(object, &C::on_failedToReceiveExcludeWords, text("failedToReceiveExcludeWords"));
        QObject::connect(object, &C::on_receivedExcludedWords,
                         [this](const clsExcludedWordMap *) { emitted << QStringLiteral("receivedExcludedWords"); });
    }

    // Counts from the last time the list was cleared and returns as soon as enough entries are
    // there. More than the wanted number also satisfies it, so callers that need an exact number
    // compare the size afterwards.
    bool waitForEmitted(int count)
    {
        return QTest::qWaitFor([&] { return emitted.size() >= count; }, kWaitMs);
    }

    void expectBearer(const TestCloudRequest &request)
    {
        EXPECT_EQ(request.header("Authorization"), "Bearer " + s(rig.bearerToken));
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(request.header("Client-Tag"), s(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
    }

    // The signature differs from request to request, so only its scheme is compared here. That it
    // is valid shows in authUserId, the user the cloud found for the request.
    void expectSigned(const TestCloudRequest &request)
    {
        EXPECT_EQ(request.header("Authorization").rfind("PLVR ", 0), 0u) << request.header("Authorization");
        EXPECT_TRUE(request.hasHeader("Date"));
        EXPECT_EQ(request.header("Accept"), "application/json");
        EXPECT_EQ(request.header("Client-Tag"), s(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
        EXPECT_EQ(request.authUserId, s(rig.userId));
    }

    // Both strings are copied under one lock, so the pair belongs together even if a reply
    // replaces them at the same moment.
    static std::pair<std::string, std::string> clusterKey()
    {
        std::lock_guard<std::mutex> lock(ClassInfoLive::stateMutex());
        return {ClassInfoLive::globalPusherKey, ClassInfoLive::globalPusherCluster};
    }

    // The order of these members matters. The course part is built on the meetings, and the
    // class-info object comes last so that it is destroyed first: its slots write to the list, and
    // its requests go to the rig's cloud.
    GuiCourseSessionRig rig;
    TestCloudMeeting meetings;
    TestCloudCourse course{meetings};
    QStringList emitted;
    std::unique_ptr<clsVellClassInfo> info;
};

// ---- Requests on the wire

struct WireCase
{
    const char *name;
    // The object is passed in when the row runs, so the table can be built before anything is
    // sent.
    std::function<void(clsVellClassInfo &)> send;
    const char *pattern;
    std::string target; // path and query as sent
    bool bearer;
    bool logged; // URL and headers reach the debug log
};

// The rows run in order on one object and depend on each other. The course status row sets the
// course id back from the odd one, and the groups count and the cluster request then work with
// that stored id.
TEST_F(ClassInfoRequests, RequestsCarryTheirUrlAndHeadersAndKeepCredentialsOutOfTheLog)
{
    rig.cloud.setReply("GET", CLUSTER_GET, TestCloudReply::json(200, R"({"key":"k-1","cluster":"c1"})"));
    // Contains characters that would change a URL if they went in as they are. Encoded, the space
    // becomes %20, the slash %2F, the question mark %3F and the equals sign %3D, so the id stays a
    // single path segment and adds no query.
    const QString oddCourse = QStringLiteral("c 1/..?x=1");
    const std::string oddCourseEncoded = "c%201%2F..%3Fx%3D1";
    // Hides the fixture's member of the same name within this test; here it is the id as a
    // standard string.
    const std::string course = s(rig.courseId);
    const std::vector<WireCase> cases{
        {"user profile", [&](clsVellClassInfo &o) { o.handleRequestUserProfile(rig.courseId, rig.userId); },
         PROFILE_GET, "/pelvar/v4/profile", false, true},
        {"course information", [&](clsVellClassInfo &o) { o.handleRequestCourseConfigurations(oddCourse); },
         TestCloudCourse::COURSE_GET, "/v1/courses/" + oddCourseEncoded, true, true},
        {"course status", [&](clsVellClassInfo &o) { o.handleRequestCourseStatus(rig.courseId); },
         TestCloudCourse::MEETINGS_GET, "/v1/courses/" + course + "/meetings?ended=null", true, true},
        // The course of the last request, not the argument.
        {"groups count", [&](clsVellClassInfo &o) { o.handleRequestGroupsCount(QStringLiteral("other")); },
         TestCloudCourse::GROUPS_COUNT_GET, "/v1/courses/" + course + "/groups/count", true, true},
        {"key and cluster", [&](clsVellClassInfo &o) { o.handleRequestPusherCluster(); }, CLUSTER_GET, CLUSTER_GET,
         true, true},
        {"excluded words", [&](clsVellClassInfo &o) { o.handleRequestExcludeList(QStringLiteral("act/1 2")); },
         TestCloudCourse::EXCLUDE_WORDS_GET, "/pelvar/v2/shortanswer/word/exclude/act%2F1%202", false, false},
    };
    for (const WireCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the requests of the row before, so that the wait below cannot pick up an old one
        // and the final count applies to this row.
        rig.cloud.clearRequests();
        LogCapture log;
        c.send(*info);
        const auto seen = rig.cloud.waitForRequest("GET", c.pattern);
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->target, c.target);
        EXPECT_TRUE(seen->body.empty());
        if (c.bearer)
            expectBearer(*seen);
        else
            expectSigned(*seen);
        EXPECT_EQ(seen->replyStatus, 200) << "the cloud refused the request";

        const std::string authorization = seen->header("Authorization");
        // Takes what follows the scheme word: the token for bearer requests, the signature for
        // signed ones. The bearer token is searched for separately as well, since a signed request
        // must not log it either.
        const QString credential = QString::fromStdString(authorization.substr(authorization.find(' ') + 1));
        // Checked in both directions: where logging is expected the path must be in the log, and
        // for the excluded words it must not appear at all.
        EXPECT_EQ(log.anyContains(QString::fromStdString(seen->path)), c.logged);
        EXPECT_FALSE(log.anyContains(credential));
        EXPECT_FALSE(log.anyContains(rig.bearerToken));
        EXPECT_FALSE(log.anyContains(QStringLiteral("Authorization")));
        ASSERT_EQ(rig.cloud.requests("GET", c.pattern).size(), 1u);
    }
}

// ---- Replies

struct ReplyCase
{
    const char *name;
    const char *pattern;
    std::function<void(clsVellClassInfo &, const QString &courseId)> send;
    // Each row sets either a fault or a reply, not both, since one request is answered by one of
    // them.
    std::optional<TestCloudFault> fault;
    std::optional<TestCloudReply> reply;
    // The complete list of signals, not just the final one. A course status row starts with the
    // settings, which are handed over before the request is answered.
    QStringList expected;
    bool lastIsPrefix = false;          // the last entry ends in the network layer's own text
    const char *criticalLine = nullptr; // logged instead of the failure text
};

const auto kProfile = [](clsVellClassInfo &o, const QString &course) {
    o.handleRequestUserProfile(course, QStringLiteral("u-1"));
};
const auto kCourseInfo = [](clsVellClassInfo &o, const QString &course) {
    o.handleRequestCourseConfigurations(course);
};
const auto kStatus = [](clsVellClassInfo &o, const QString &course) { o.handleRequestCourseStatus(course); };
// An activity whose words were already asked for is not asked again, so each call needs a new id.
// The counter is static and gives "act-1", "act-2" and so on for as long as the process runs.
const auto kExclude = [](clsVellClassInfo &o, const QString &) {
    static int n = 0;
    o.handleRequestExcludeList(QStringLiteral("act-%1").arg(++n));
};

// All rows share one object, so each reply must also be handled correctly after the failures
// before it. An empty status object is the odd one: it is reported as a failure and still passed
// on, which makes three signals with the settings, while an empty array is a normal answer.
TEST_F(ClassInfoRequests, EachReplyEndsInItsSignalAndText)
{
    const QString settings = QStringLiteral("receivedSettings");
    const auto json = [](const char *body) { return TestCloudReply::json(200, body); };
    // clang-format off
    const std::vector<ReplyCase> cases{
        {"profile network error", PROFILE_GET, kProfile, TestCloudFault::withStatus(500, "{}"), {},
         {"failedToReceiveUserProfile|User profile request failed due to a network error: "}, true},
        {"profile empty body", PROFILE_GET, kProfile, {}, json(""),
         {"failedToReceiveUserProfile|Empty reply from user profile query"}},
        {"profile invalid JSON", PROFILE_GET, kProfile, {}, json("{\"userid\":"),
         {"failedToReceiveUserProfile|Invalid data from user profile query"}},
        {"profile not an object", PROFILE_GET, kProfile, {}, json("[1]"),
         {"failedToReceiveUserProfile|Server error: no json object data received"}, false,
         "critical handleUserProfileResponse ignoring userProfileResponse: [1]"},
        {"course network error", TestCloudCourse::COURSE_GET, kCourseInfo, TestCloudFault::withStatus(404, "{}"), {},
         {"failedToReceiveSettings|Class info request failed due to a network error: "}, true},
        {"course empty body", TestCloudCourse::COURSE_GET, kCourseInfo, {}, json(""),
         {"failedToReceiveSettings|Empty reply from class settings query"}},
        {"course invalid JSON", TestCloudCourse::COURSE_GET, kCourseInfo, TestCloudFault::malformedBody(), {},
         {"failedToReceiveSettings|Invalid data from class settings query"}},
        {"course not an object", TestCloudCourse::COURSE_GET, kCourseInfo, {}, json("[{\"pollSettings\":{}}]"),
         {"failedToReceiveSettings|Server error: no data received"}, false,
         R"(critical handleCourseInfoResponse ignoring courseInfoResponse, no settings: [{"pollSettings":{}}])"},
        {"status network error", TestCloudCourse::MEETINGS_GET, kStatus, TestCloudFault::withStatus(503, "[]"), {},
         {settings, "failedToReceiveClassStatus|Class status request failed due to network error: "}, true},
        {"status empty body", TestCloudCourse::MEETINGS_GET, kStatus, TestCloudFault::emptyBody(), {},
         {settings, "failedToReceiveClassStatus|Empty reply from class status query"}},
        {"status invalid JSON", TestCloudCourse::MEETINGS_GET, kStatus, {}, json("[{]"),
         {settings, "failedToReceiveClassStatus|Missing or invalid response from meeting/class status query"}},
        {"status empty object", TestCloudCourse::MEETINGS_GET, kStatus, {}, json("{}"),
         {settings, "failedToReceiveClassStatus|Response is not array  from meeting status query",
          "receivedClassSessionStatus|{}"}},
        {"status empty array", TestCloudCourse::MEETINGS_GET, kStatus, {}, json("[]"),
         {settings, "receivedClassSessionStatus|[]"}},
        {"excluded words network error", TestCloudCourse::EXCLUDE_WORDS_GET, kExclude,
         TestCloudFault::withStatus(500, "{}"), {},
         {"failedToReceiveExcludeWords|Word exclusion list request failed due to network error: "}, true},
        // Announced even when the body does not parse: readers keep the old words.
        {"excluded words not JSON", TestCloudCourse::EXCLUDE_WORDS_GET, kExclude, {}, json("nope"),
         {"receivedExcludedWords"}},
    };
    // clang-format on
    for (const ReplyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Drops anything left over from an earlier row, so that the one fault or reply queued
        // below answers the next request.
        rig.cloud.clearScripts("GET", c.pattern);
        if (c.fault)
            rig.cloud.queueFault("GET", c.pattern, *c.fault);
        if (c.reply)
            rig.cloud.queueReply("GET", c.pattern, *c.reply);
        emitted.clear();
        LogCapture log(LogCapture::Typed);
        c.send(*info, rig.courseId);
        ASSERT_TRUE(waitForEmitted(c.expected.size()));
        // The wait ends at the expected number, so this comparison is what notices a surplus
        // signal that arrived along with the last expected one.
        ASSERT_EQ(emitted.size(), c.expected.size()) << s(emitted.join(QStringLiteral(" / ")));
        for (int i = 0; i < c.expected.size(); ++i) {
            // Only the last entry can be a prefix. What follows it comes from the network layer
            // and can vary, so the test asks for the fixed beginning and for at least one more
            // character.
            const bool prefix = c.lastIsPrefix && i == c.expected.size() - 1;
            if (prefix) {
                EXPECT_TRUE(emitted.at(i).startsWith(c.expected.at(i))) << s(emitted.at(i));
                EXPECT_GT(emitted.at(i).size(), c.expected.at(i).size()) << "no error text";
            } else {
                EXPECT_EQ(emitted.at(i), c.expected.at(i));
            }
        }
        // Failures are logged at critical level with their function and text.
        const QString last = c.expected.last().section(QLatin1Char('|'), 1);
        // The text to look for is everything after the first bar: "failedToReceiveSettings|Empty
        // reply from class settings query" gives "Empty reply from class settings query". Rows
        // that end in a received signal are not checked for a critical line.
        if (c.criticalLine) {
            EXPECT_TRUE(log.has(c.criticalLine)) << c.criticalLine;
        } else if (!c.expected.last().startsWith(QStringLiteral("received"))) {
            const QStringList lines = log.lines().filter(last);
            EXPECT_TRUE(!lines.isEmpty() && lines.first().startsWith(QStringLiteral("critical handle"))) << s(last);
        }
    }
}

// The user id in the reply replaces the given one only if it is a string with content. A missing
// id, the number 5 and an empty string all leave "given" in place. The signal carries the whole
// document in each case.
TEST_F(ClassInfoRequests, ProfileReplyTakesANonEmptyUserIdAndIsAnnouncedWhole)
{
    struct Case
    {
        const char *body;
        QString expectedUserId;
    };
    const std::vector<Case> cases{
        {R"({"userid":"u-2","email":"a@b"})", QStringLiteral("u-2")},
        {R"({"email":"a@b"})", QStringLiteral("given")},
        {R"({"userid":5})", QStringLiteral("given")},
        {R"({"userid":""})", QStringLiteral("given")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        rig.cloud.queueReply("GET", PROFILE_GET, TestCloudReply::json(200, c.body));
        emitted.clear();
        // Stores both ids again for every row, so "u-2" from the first reply cannot leak into the
        // rows that expect "given".
        ASSERT_TRUE(info->handleRequestUserProfile(QStringLiteral("c-1"), QStringLiteral("given")));
        ASSERT_TRUE(waitForEmitted(1));
        EXPECT_EQ(emitted,
                  QStringList{QStringLiteral("receivedUserProfile|") + compact(QJsonDocument::fromJson(c.body))});
        EXPECT_EQ(info->userId(), c.expectedUserId);
        EXPECT_EQ(info->courseId(), QStringLiteral("c-1"));
    }
}

// The signal must carry the personal data and the log must not. The e-mail address is first looked
// for in the signal, because its absence from the log would prove nothing if the reply had not
// contained it.
TEST_F(ClassInfoRequests, TheProfileReplyReachesTheLogWithoutTheInstructorsNameOrEmail)
{
    const auto ada = rig.cloud.auth().instructor();
    LogCapture log;
    ASSERT_TRUE(info->handleRequestUserProfile(rig.courseId, rig.userId));
    ASSERT_TRUE(waitForEmitted(1));
    ASSERT_TRUE(emitted.first().contains(QString::fromStdString(ada.email))) << s(emitted.first());

    QStringList profileLines;
    for (const QString &line : log.lines()) {
        if (line.contains(QStringLiteral("user profile:")))
            profileLines << line;
    }
    // Exactly one line, so the checks on the first line below cover everything logged under this
    // label.
    ASSERT_EQ(profileLines.size(), 1);
    EXPECT_TRUE(profileLines.first().contains(QStringLiteral("5 members: "))) << s(profileLines.first());
    // The names are looked for in the profile line only; the e-mail address further down must be
    // absent from the whole log.
    for (const std::string &personal : {ada.firstName, ada.lastName}) {
        EXPECT_FALSE(profileLines.first().contains(QString::fromStdString(personal))) << s(profileLines.first());
    }
    EXPECT_FALSE(log.anyContains(QString::fromStdString(ada.email)));
}

// One reply feeds several readers: the course type EVENT sets the class-wide flag, the frequencies
// "B" and "D" are joined to "BD", and REMOTES_ONLY decides which kind of course the toolbar
// reports.
TEST_F(ClassInfoRequests, CourseInformationFillsTheSettingsAndTheEventFlag)
{
    course.setCourseInformation(s(rig.courseId),
                                R"({"name":"Gala","courseDetails":{"courseType":"EVENT","joinCode":"J7"},)"
                                R"("deviceSettings":{"baseStationFrequency1":"B","baseStationFrequency2":"D",)"
                                R"("deviceTypes":"REMOTES_ONLY"}})");
    ASSERT_TRUE(info->handleRequestCourseConfigurations(rig.courseId));
    ASSERT_TRUE(waitForEmitted(1));
    // A request for course information announces its result with this signal; receivedSettings
    // belongs to the course status request.
    EXPECT_EQ(emitted, QStringList{QStringLiteral("receivedSettingsPriorClass")});
    EXPECT_TRUE(clsVellClassInfo::isCourseTypeEventStatic);
    EXPECT_EQ(info->courseSettings().m_joinCode, QStringLiteral("J7"));
    EXPECT_EQ(info->courseSettings().m_eventName, QStringLiteral("Gala"));
    EXPECT_EQ(info->courseSettings().getBaseFrequency(), QStringLiteral("BD"));

    // The toolbars read the course kind from these settings.
    rig.toolbar->m_classInfo = info.get();
    EXPECT_TRUE(rig.toolbar->isRemoteOnly());
    EXPECT_FALSE(rig.toolbar->isMobileOnly());
    EXPECT_FALSE(rig.toolbar->isAttendanceOnly());
    // The toolbar holds a plain pointer, and the class-info object is destroyed before the rig
    // that owns the toolbar, so the pointer is taken back here.
    rig.toolbar->m_classInfo = nullptr;

    // A refused request still clears the flag.
    rig.cloud.clearRequests();
    LogCapture log;
    EXPECT_FALSE(info->handleRequestCourseConfigurations(QString()));
    EXPECT_TRUE(log.has("handleRequestCourseConfigurations() called with empty courseId"));
    EXPECT_FALSE(clsVellClassInfo::isCourseTypeEventStatic);
    // The empty id is refused without being stored, so requests that use the stored course keep
    // working with the earlier one.
    EXPECT_EQ(info->courseId(), rig.courseId);
    EXPECT_EQ(rig.cloud.requestCount(), 0u);
}

TEST_F(ClassInfoRequests, CourseStatusHandsOverTheSettingsFirstThenTheOpenMeetings)
{
    const std::string running = meetings.startMeeting(s(rig.courseId));
    // A running meeting of another course, which must not appear in the answer; the array below is
    // expected to have one element.
    meetings.startMeeting("another-course");
    // A start value that cannot be mistaken for a result. If the slot never ran, the comparison
    // with 0 would fail with 99.
    std::size_t sentBeforeSettings = 99;
    QObject::connect(info.get(), &clsVellClassInfo::on_receivedSettings, [&](const clsVellCourseSettings &settings) {
        // The signal hands out the object's own settings by reference, not a copy, so a receiver
        // sees later changes and must not keep the reference longer than the object lives.
        EXPECT_EQ(&settings, &info->courseSettings());
        sentBeforeSettings = rig.cloud.requests("GET", TestCloudCourse::MEETINGS_GET).size();
    });
    ASSERT_TRUE(info->handleRequestCourseStatus(rig.courseId));
    ASSERT_TRUE(waitForEmitted(2));
    EXPECT_EQ(sentBeforeSettings, 0u);
    ASSERT_EQ(emitted.size(), 2);
    EXPECT_EQ(emitted.at(0), QStringLiteral("receivedSettings"));
    // section() from field 1 on returns everything after the first bar, so a bar inside the JSON
    // text would not cut it short.
    const QJsonDocument status = QJsonDocument::fromJson(emitted.at(1).section(QLatin1Char('|'), 1).toUtf8());
    ASSERT_TRUE(status.isArray());
    ASSERT_EQ(status.array().size(), 1);
    EXPECT_EQ(status.array().at(0).toObject().value(QStringLiteral("meetingId")).toString(),
              QString::fromStdString(running));

    // An empty id is refused before anything is handed over.
    emitted.clear();
    LogCapture log;
    EXPECT_FALSE(info->handleRequestCourseStatus(QString()));
    EXPECT_TRUE(log.has("handleRequestCourseStatus() called with empty argument"));
    EXPECT_TRUE(emitted.isEmpty());
}

// The whole body has to be a number that is not negative and fits an int. "3x" is not read as 3,
// "-4" is not accepted, and 99999999999 is above 2147483647, so all three give 0. As "abc" comes
// right after "7", it also shows that a bad body sets the count to 0 and does not keep the old
// one.
TEST_F(ClassInfoRequests, GroupsCountBodyIsAPlainDecimalNumber)
{
    struct Case
    {
        const char *body;
        int expected;
    };
    // The groups request takes its course from the object, so a course must have been stored
    // first. Two signals are awaited, the settings and the status, so that neither falls into the
    // loop below.
    info->handleRequestCourseStatus(rig.courseId);
    ASSERT_TRUE(waitForEmitted(2));
    const std::vector<Case> cases{{"7", 7}, {"abc", 0}, {"12", 12}, {"3x", 0}, {"-4", 0}, {"99999999999", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.body);
        rig.cloud.queueReply("GET", TestCloudCourse::GROUPS_COUNT_GET, TestCloudReply::text(200, c.body));
        emitted.clear();
        LogCapture log;
        info->handleRequestGroupsCount(QStringLiteral("ignored"));
        // No signal announces the count, so the log line is what the test waits for. The capture
        // is created anew for each row and cannot contain the line of the row before.
        ASSERT_TRUE(QTest::qWaitFor([&] { return log.anyContains(QStringLiteral("m_groupsCount=")); }, kWaitMs));
        EXPECT_EQ(info->groupsCount(), c.expected);
        EXPECT_TRUE(emitted.isEmpty());
    }
}

struct ClusterCase
{
    const char *name;
    std::optional<TestCloudReply> reply;
    std::optional<TestCloudFault> fault;
    // Tells whether the reply's values are to be used. If not, the main window's pair is expected
    // and the log line gives the reason.
    bool fromReply;
    const char *logLine;
};

// The two values are taken as a pair. If either is missing, empty or malformed, both come from the
// main window, so a good key from the reply is never combined with the fallback cluster.
TEST_F(ClassInfoRequests, KeyAndClusterReplyOrTheMainWindowsFallbackIsHandedOver)
{
    LogCapture refusal;
    EXPECT_FALSE(info->handleRequestPusherCluster());
    EXPECT_TRUE(refusal.has("handleRequestPusherCluster() called with empty courseId"));
    // Sent only to give the object a course id. Until then the cluster request is refused, as
    // shown just above.
    info->handleRequestUserProfile(rig.courseId, rig.userId);
    ASSERT_TRUE(waitForEmitted(1));

    const char *const key = "live-key-9d41";
    // Puts the values into the JSON text without escaping them. The doubled backslashes in the
    // rows therefore arrive as JSON escapes, and parsing turns them into a real line break or NUL
    // character inside the value.
    const auto body = [](const char *k, const char *c) {
        return TestCloudReply::json(200, std::string(R"({"key":")") + k + R"(","cluster":")" + c + R"("})");
    };
    // clang-format off
    const std::vector<ClusterCase> cases{
        {"both values", body(key, "eu7"), {}, true, nullptr},
        {"empty cluster", body(key, ""), {}, false, "either key or cluster is empty"},
        {"missing key", TestCloudReply::json(200, R"({"cluster":"eu7"})"), {}, false,
         "either key or cluster is empty"},
        {"not JSON", TestCloudReply::json(200, "key=x"), {}, false, "either key or cluster is empty"},
        // Both go unescaped into the live channel's handshake.
        {"key with request-target characters", body("k/../x?y=1\\r\\nX-Injected: 1", "eu7"), {}, false,
         "key or cluster is not well-formed"},
        {"cluster with host-name breakers", body(key, "eu7/x:1@evil.example#"), {}, false,
         "key or cluster is not well-formed"},
        {"cluster with a NUL", body(key, "eu7\\u0000x"), {}, false, "key or cluster is not well-formed"},
        {"empty body", TestCloudReply::json(200, ""), {}, false, "Empty reply from Pusher cluster query"},
        {"network error", {}, TestCloudFault::withStatus(500, "{}"), false,
         "Pusher cluster request failed due to network error: "},
    };
    // clang-format on
    for (const ClusterCase &c : cases) {
        SCOPED_TRACE(c.name);
        rig.cloud.clearScripts("GET", CLUSTER_GET);
        if (c.reply)
            rig.cloud.setReply("GET", CLUSTER_GET, *c.reply);
        if (c.fault)
            rig.cloud.setFault("GET", CLUSTER_GET, *c.fault);
        {
            std::lock_guard<std::mutex> lock(ClassInfoLive::stateMutex());
            // Neither the replies nor the fallback contain this value, so finding it afterwards
            // would mean that nothing was handed over.
            ClassInfoLive::globalPusherKey = "stale";
            ClassInfoLive::globalPusherCluster = "stale";
        }
        // Must be false before the request goes out, because the wait below ends when the flag
        // turns true and would otherwise end at once on the row before.
        clsVellClassInfo::m_isPusherClusterReceived = false;
        emitted.clear();
        LogCapture log;
        ASSERT_TRUE(info->handleRequestPusherCluster());
        // The flag is the only sign of completion, as no signal is sent. The strings are read
        // straight after it, so they have to be in place before it is set.
        ASSERT_TRUE(QTest::qWaitFor([] { return clsVellClassInfo::m_isPusherClusterReceived.load(); }, kWaitMs));
        const auto handedOver = clusterKey();
        if (c.fromReply) {
            EXPECT_EQ(handedOver.first, key);
            EXPECT_EQ(handedOver.second, "eu7");
        } else {
            EXPECT_EQ(handedOver.first, s(rig.mainWindow.pusherKey));
            EXPECT_EQ(handedOver.second, s(rig.mainWindow.pusherCluster));
            EXPECT_TRUE(log.anyContains(QString::fromLatin1(c.logLine)));
        }
        // Applies to every row, also to those where the key arrived intact but was turned down
        // because of its cluster.
        EXPECT_FALSE(log.anyContains(QString::fromLatin1(key)));
        EXPECT_FALSE(log.anyContains(rig.mainWindow.pusherKey));
        EXPECT_TRUE(emitted.isEmpty());
    }
    rig.cloud.clearScripts("GET", CLUSTER_GET);
}

// ---- Excluded words

TEST_F(ClassInfoRequests, ExcludedWordsAreAskedOncePerActivityAndEveryReplyCounts)
{
    course.setExcludedWords("act-A", {"Darn"}, {"the"});
    course.setExcludedWords("act-B", {"heck"}, {});
    // The values are read inside the slot, at the moment of the signal, since a later reply
    // replaces the words.
    std::vector<std::pair<int, int>> seenAtEmission; // bits of "darn" and "heck"
    // The map already holds the new words when the signal is sent. "Darn" was set and "DARN" is
    // asked for, so the lookup ignores case.
    QObject::connect(info.get(), &clsVellClassInfo::on_receivedExcludedWords, [&](const clsExcludedWordMap *map) {
        EXPECT_EQ(map, info->excludedWordMap());
        seenAtEmission.emplace_back(map->getValue(QStringLiteral("DARN")), map->getValue(QStringLiteral("heck")));
    });

    LogCapture log(LogCapture::Typed);
    info->handleRequestExcludeList(QStringLiteral("act-A"));
    // Sent without waiting for the first reply. The earlier activity is reported as ignored, but
    // its request is not cancelled, and its reply still replaces the words.
    info->handleRequestExcludeList(QStringLiteral("act-B"));
    ASSERT_TRUE(waitForEmitted(2));
    EXPECT_TRUE(log.has("warning handleRequestExcludeList ignoring previous act-A new act-B"));
    EXPECT_EQ(rig.cloud.requests("GET", TestCloudCourse::EXCLUDE_WORDS_GET).size(), 2u);
    // Each reply replaced the words when it arrived, whichever came first.
    ASSERT_EQ(seenAtEmission.size(), 2u);
    const std::pair<int, int> a{1, 0};
    const std::pair<int, int> b{0, 1};
    // With both requests under way the replies may arrive in either order, so both are accepted. A
    // pair of {1, 1} would mean that the second reply had been added to the first instead of
    // replacing it.
    EXPECT_TRUE((seenAtEmission[0] == a && seenAtEmission[1] == b)
                || (seenAtEmission[0] == b && seenAtEmission[1] == a));
    EXPECT_EQ(std::make_pair(info->excludedWordMap()->getValue(QStringLiteral("darn")),
                             info->excludedWordMap()->getValue(QStringLiteral("heck"))),
              seenAtEmission[1]);
    EXPECT_TRUE(info->isExcludedWordsReceived());

    // The same activity again: nothing sent.
    info->handleRequestExcludeList(QStringLiteral("act-B"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("handleRequestExcludeList no change act-B")));
    info->handleRequestExcludeList(QString());
    EXPECT_TRUE(log.has("critical handleRequestExcludeList empty "));
    info->handleRequestExcludeList(QStringLiteral("act-C"));
    ASSERT_TRUE(waitForEmitted(3));
    const auto requests = rig.cloud.requests("GET", TestCloudCourse::EXCLUDE_WORDS_GET);
    // Three requests in all: one each for act-A, act-B and act-C. The repeated act-B and the empty
    // id added none.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests.back().params.at("sessionid"), "act-C");
}

// An empty body is treated differently from one that does not parse: it sends no signal and leaves
// the received flag alone, whereas an unparsable body is announced.
TEST_F(ClassInfoRequests, EmptyExcludedWordsReplyChangesNothing)
{
    rig.cloud.queueReply("GET", TestCloudCourse::EXCLUDE_WORDS_GET, TestCloudReply::json(200, ""));
    LogCapture log;
    info->handleRequestExcludeList(QStringLiteral("act-E"));
    // With no signal to expect, this log line shows that the reply has been handled; checking
    // earlier would pass merely because nothing had arrived yet.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.has("handleExcludeWordsComplete size= 0"); }, kWaitMs));
    EXPECT_TRUE(emitted.isEmpty());
    EXPECT_FALSE(info->isExcludedWordsReceived());
}

// ---- Refusals

TEST_F(ClassInfoRequests, WithoutTheRestCoreNothingIsSentAndTheIdsAreKept)
{
    // Only the window's pointer is cleared. The cloud keeps running, so a request that was sent
    // after all would be counted.
    rig.mainWindow.m_connectionManager = nullptr;
    struct Case
    {
        const char *name;
        // Empty for the two methods that return nothing, so the check for a refusal is made only
        // where there is a result to check.
        std::function<std::optional<bool>(clsVellClassInfo &)> call;
        // The ids expected after the call. The rows share one object, so they build up: the course
        // goes from c-9 to c-8 to c-7, while u-9 stays from the first row.
        QString courseId;
        QString userId;
        QStringList emitted;
    };
    // clang-format off
    const std::vector<Case> cases{
        {"user profile",
         [](clsVellClassInfo &o) { return o.handleRequestUserProfile(QStringLiteral("c-9"), QStringLiteral("u-9")); },
         QStringLiteral("c-9"), QStringLiteral("u-9"), {}},
        {"course information",
         [](clsVellClassInfo &o) { return o.handleRequestCourseConfigurations(QStringLiteral("c-8")); },
         QStringLiteral("c-8"), QStringLiteral("u-9"), {}},
        {"course status", [](clsVellClassInfo &o) { return o.handleRequestCourseStatus(QStringLiteral("c-7")); },
         QStringLiteral("c-7"), QStringLiteral("u-9"), {QStringLiteral("receivedSettings")}},
        {"groups count",
         [](clsVellClassInfo &o) {
             // The argument c-6 is not stored, which is why this row still expects c-7.
             o.handleRequestGroupsCount(QStringLiteral("c-6"));
             return std::optional<bool>();
         },
         QStringLiteral("c-7"), QStringLiteral("u-9"), {}},
        {"key and cluster", [](clsVellClassInfo &o) { return o.handleRequestPusherCluster(); },
         QStringLiteral("c-7"), QStringLiteral("u-9"), {}},
        {"excluded words",
         [](clsVellClassInfo &o) {
             o.handleRequestExcludeList(QStringLiteral("act-9"));
             return std::optional<bool>();
         },
         QStringLiteral("c-7"), QStringLiteral("u-9"), {}},
    };
    // clang-format on
    rig.cloud.clearRequests();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        emitted.clear();
        LogCapture log(LogCapture::Typed);
        const std::optional<bool> result = c.call(*info);
        if (result) {
            EXPECT_FALSE(*result);
        }
        EXPECT_TRUE(log.anyContains(QStringLiteral("No connection manager")));
        // filter() keeps the lines with the message, and the first of them must be at critical
        // level. The check before it is not fatal, so if no line matched, first() would be called
        // on an empty list.
        EXPECT_TRUE(log.lines()
                        .filter(QStringLiteral("No connection manager"))
                        .first()
                        .startsWith(QStringLiteral("critical ")));
        EXPECT_EQ(info->courseId(), c.courseId);
        EXPECT_EQ(info->userId(), c.userId);
        EXPECT_EQ(emitted, c.emitted);
    }
    // The activity id was kept: the same id is not asked again.
    LogCapture log;
    info->handleRequestExcludeList(QStringLiteral("act-9"));
    EXPECT_TRUE(log.has("handleRequestExcludeList no change act-9"));
    // Covers all rows and the repeated request, because the requests were cleared only once,
    // before the loop.
    EXPECT_EQ(rig.cloud.requestCount(), 0u);
}

// ---- Time-out

struct TimeoutCase
{
    const char *name;
    std::vector<const char *> order; // "status" and "profile", in sending order
    QString timedOut;                // the one time-out signal
};

// The two kinds of request share one timer, and a later request takes it over. With status then
// profile, only the profile time-out is reported, although the status request is waiting as well.
// The time-out does not cancel anything, so both replies are still handled when they come.
TEST_F(ClassInfoRequests, OneTimerGuardsTheLaterTimedRequestAndLateRepliesStillCount)
{
    const QString statusTimeout =
        QStringLiteral("failedToReceiveClassStatusDueToTimeout|Class status request failed due to a network timed out");
    const QString profileTimeout =
        QStringLiteral("failedToReceiveUserProfile|User profile request failed due to a network timed out");
    const std::vector<TimeoutCase> cases{
        {"status alone", {"status"}, statusTimeout},
        {"status then profile", {"status", "profile"}, profileTimeout},
        {"profile then status", {"profile", "status"}, statusTimeout},
    };
    // Far shorter than the 3000 ms by which the replies are held back, so the time-out comes first
    // by a wide margin.
    info->setNetworkTimeout(150);
    for (const TimeoutCase &c : cases) {
        SCOPED_TRACE(c.name);
        emitted.clear();
        // Adds up what must arrive: for status then profile it is 1 for the time-out, 2 for the
        // status and 1 for the profile, so 4 in all.
        int expectedCount = 1; // the time-out
        for (const char *request : c.order) {
            if (std::string(request) == "status") {
                rig.cloud.queueFault("GET", TestCloudCourse::MEETINGS_GET, TestCloudFault::delayed(3000ms));
                info->handleRequestCourseStatus(rig.courseId);
                expectedCount += 2; // settings handed over, then the late status
            } else {
                rig.cloud.queueFault("GET", PROFILE_GET, TestCloudFault::delayed(3000ms));
                info->handleRequestUserProfile(rig.courseId, rig.userId);
                expectedCount += 1; // the late profile
            }
        }
        ASSERT_TRUE(waitForEmitted(expectedCount));
        // Leaves out the entries that are exactly "receivedSettings", which come while the
        // requests are being sent. The first entry that remains must then be the time-out.
        const QStringList afterRequests = emitted.filter(QRegularExpression(QStringLiteral("^(?!receivedSettings$)")));
        EXPECT_EQ(emitted.count(statusTimeout) + emitted.count(profileTimeout), 1) << s(emitted.join(" / "));
        ASSERT_FALSE(afterRequests.isEmpty());
        EXPECT_EQ(afterRequests.first(), c.timedOut) << s(emitted.join(" / "));
        // The late replies were handled after the time-out.
        for (const char *request : c.order) {
            const QString success = std::string(request) == "status" ? QStringLiteral("receivedClassSessionStatus|[]")
                                                                     : QStringLiteral("receivedUserProfile|");
            // Escaping is needed because the bar and the square brackets have a meaning of their
            // own in a regular expression. The profile entry is matched by its beginning only,
            // whatever document follows.
            EXPECT_EQ(
                afterRequests.filter(QRegularExpression(QLatin1Char('^') + QRegularExpression::escape(success))).size(),
                1)
                << s(success);
        }
    }
}

// ---- The object and its class-wide state

TEST_F(ClassInfoRequests, EveryConstructionRefillsTheEventListsAndTakesTheSingleton)
{
    // The order counts, as the lists are compared element by element. The name hides the fixture's
    // course member in this test.
    const QStringList course{QStringLiteral("answer"),
                             QStringLiteral("confidenceSummary"),
                             QStringLiteral("submitQuiz"),
                             QStringLiteral("GROUPS_STATE_UPDATED"),
                             QStringLiteral("PARTICIPANT_JOINED"),
                             QStringLiteral("MEETING_STARTED"),
                             QStringLiteral("MEETING_ENDED"),
                             QStringLiteral("reactionsOn"),
                             QStringLiteral("ATTENDANCE_STARTED"),
                             QStringLiteral("ATTENDANCE_ENDED"),
                             QStringLiteral("question"),
                             QStringLiteral("endQuestion"),
                             QStringLiteral("update"),
                             QStringLiteral("startQuiz"),
                             QStringLiteral("endQuiz"),
                             QStringLiteral("pusher_internal:subscription_succeeded")};
    const QStringList own{QStringLiteral("PARTICIPANT_JOINED"), QStringLiteral("grade")};
    const QStringList reactions{QStringLiteral("reactionsCount"),
                                QStringLiteral("pusher_internal:subscription_succeeded")};

    EXPECT_EQ(clsVellClassInfo::g_singleton, info.get());
    std::unique_ptr<clsVellClassInfo> second = makeInfo();
    EXPECT_EQ(clsVellClassInfo::g_singleton, second.get());
    // Compared after the second construction: had the constructor appended to the lists without
    // emptying them, each entry would be there twice.
    EXPECT_EQ(clsVellClassInfo::m_pusherEventList, course);
    EXPECT_EQ(clsVellClassInfo::m_nonSharedPusherEventList, own);
    EXPECT_EQ(clsVellClassInfo::m_reactionsPusherEventList, reactions);

    // The older object goes: the singleton still names the newer one.
    info.reset();
    // An object that goes away clears the singleton only if it is the one named there; otherwise
    // the newer object would be lost with the older.
    EXPECT_EQ(clsVellClassInfo::g_singleton, second.get());

    // The newer one goes with a request in flight (its reply is aborted with
    // the object): the singleton is cleared.
    rig.cloud.queueFault("GET", TestCloudCourse::MEETINGS_GET, TestCloudFault::delayed(2000ms));
    second->handleRequestCourseStatus(rig.courseId);
    // Waits until the request has arrived, so that the object is destroyed while the reply is
    // really outstanding and not before anything was sent.
    ASSERT_TRUE(rig.cloud.waitForRequest("GET", TestCloudCourse::MEETINGS_GET));
    second.reset();
    EXPECT_EQ(clsVellClassInfo::g_singleton, nullptr);
}

} // namespace
