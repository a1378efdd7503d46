#include "config/QuorixVariables.h"
#include "config/clsDeploymentSettings.h"
#include "featureflags/ReadFeatureFlags.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudFlags.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Page loads and round trips may be slow on a loaded machine.
constexpr int kLongWait = 180000;

const QString kKeyA = QStringLiteral("0a1b2c3d-0000-4000-8000-00000000000a");
const QString kKeyB = QStringLiteral("0a1b2c3d-0000-4000-8000-00000000000b");

bool waitFor(const std::function<bool()> &done, int ms = kLongWait)
{
    return QTest::qWaitFor(done, ms);
}

// Returns after the reader's pending time-outs (armed before with `ms`) have
// had their turn: a timer started later with a longer interval fires later.
void waitPastTimeouts(int ms)
{
    QTimer timer;
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer);
    QSignalSpy spy(&timer, &QTimer::timeout);
    timer.start(2 * ms);
    ASSERT_TRUE(spy.wait(kLongWait));
}

// The answer lines ("callbackRead...(key, value)") of the reader's log and
// the page console, in arrival order.
QStringList answersIn(const LogCapture &log)
{
    QStringList out;
    for (const QString &l : log.lines()) {
        if (l.startsWith(QLatin1String("callbackReadFeatureFlag")) || l == QLatin1String("initRolloutDone"))
            out << l;
    }
    return out;
}

using testcloud::TestCloudFlags;

const std::string kStdKeyA = kKeyA.toStdString();
const std::string kStdKeyB = kKeyB.toStdString();

TestCloudFlags::FlagValues flagValues(bool late, bool roster, bool ble)
{
    return {{"v1LateAttendance", late}, {"v1RosterAccess", roster}, {"v1BLE", ble}};
}

QJsonObject bodyOf(const testcloud::TestCloudRequest &request)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

QVariant evaluate(QWebEnginePage *page, const QString &script)
{
    QVariant result;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant &v) {
        result = v;
        done = true;
    });
    EXPECT_TRUE(waitFor([&] { return done; })) << qPrintable(script);
    return result;
}

class FeatureFlagsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test its own profile: the override panel keeps its choices
        // in the profile's storage.
        m_variables.ApplicationName = QStringLiteral("ffTest%1").arg(++s_serial);
        IMainWindow::g_singleton = &m_main;
        useFlagService(QString());
        m_flags.addEnvironment(kStdKeyA);
        m_flags.addEnvironment(kStdKeyB);
        m_flags.install(m_cloud.router(), m_cloud.auth());
        ASSERT_TRUE(m_cloud.start()) << m_cloud.lastError();
    }
    void TearDown() override
    {
        m_reader.reset();
        IMainWindow::g_singleton = nullptr;
        useFlagService(QString());
    }

    // The flag service as start-up configures it: through the deployment settings.
    static void useFlagService(const QString &url)
    {
        QHash<QString, QString> values;
        if (!url.isEmpty())
            values.insert(clsDeploymentSettings::KEY_FLAG_SERVICE_URL, url);
        clsDeploymentSettings::setValues(values);
        ReadFeatureFlags::applyDeploymentSettings();
    }

    QString serviceUrl() const { return QString::fromStdString(m_cloud.baseUrl() + TestCloudFlags::SERVICE_PATH); }

    std::vector<testcloud::TestCloudRequest> flagRequests() const
    {
        return m_cloud.requests("POST", TestCloudFlags::FLAGS_POST);
    }

    ReadFeatureFlags *makeReader(int answerTimeoutMs = kLongWait * 10)
    {
        m_reader = std::make_unique<ReadFeatureFlags>(&m_variables);
        m_reader->setAnswerTimeout(answerTimeoutMs);
        m_main.rolloutKey = kKeyA;
        m_main.annotate = [reader = m_reader.get()] {
            return QStringLiteral("late=%1 roster=%2 ble=%3")
                .arg(reader->m_lateAttendanceFeatureFlag)
                .arg(reader->m_rosterAccessFeatureFlag)
                .arg(reader->m_bleFeatureFlag);
        };
        return m_reader.get();
    }

    // Loads the page against the test cloud's flag service and waits for the
    // first initialisation to answer.
    void startWithService()
    {
        useFlagService(serviceUrl());
        QSignalSpy done(m_reader.get(), &ReadFeatureFlags::on_initRolloutDone);
        m_reader->init(&m_main);
        ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    }

    static int s_serial;
    QuorixVariables m_variables;
    FakeMainWindow m_main;
    std::unique_ptr<ReadFeatureFlags> m_reader;
    TestCloudFlags m_flags;
    testcloud::TestCloud m_cloud;
};
int FeatureFlagsTest::s_serial = 0;

TEST_F(FeatureFlagsTest, FreshReaderHasItsOwnProfileAndAllFlagsOff)
{
    ReadFeatureFlags *reader = makeReader();
    EXPECT_EQ(reader->windowTitle(), QStringLiteral("Feature Flags"));
    reader->setWindowTitle(QStringLiteral("another title"));

    EXPECT_EQ(reader->objectName(), QStringLiteral("ReadFeatureFlags"));
    EXPECT_EQ(reader->webProfile()->storageName(), m_variables.ApplicationName + QStringLiteral("-ReadFeatureFlags"));
    EXPECT_FALSE(reader->webProfile()->isOffTheRecord());
    EXPECT_EQ(reader->webPage()->profile(), reader->webProfile());
    EXPECT_EQ(reader->size(), QSize(500, 700));
    EXPECT_FALSE(reader->m_lateAttendanceFeatureFlag);
    EXPECT_FALSE(reader->m_rosterAccessFeatureFlag);
    EXPECT_FALSE(reader->m_bleFeatureFlag);
    EXPECT_FALSE(reader->isPageLoaded());

    // After the clean-up at shut-down the page and profile are gone and the
    // reader still takes calls until it is destroyed.
    reader->cleanUpWebEngine();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(reader->webPage(), nullptr);
    EXPECT_EQ(reader->webProfile(), nullptr);
    reader->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(&m_main);
    reader->show();
    reader->initRollout();
}

// The flag rule, on every answer method: only the exact key changes the flag,
// only the exact "true" sets it.
TEST_F(FeatureFlagsTest, AnswersFollowTheFlagRule)
{
    using Slot = void (ReadFeatureFlags::*)(const QString &, const QString &);
    using Flag = bool ReadFeatureFlags::*;
    const struct
    {
        Slot slot;
        Flag flag;
        const char *key;
    } answers[] = {
        {&ReadFeatureFlags::callbackReadFeatureFlagLateAttendanceDone, &ReadFeatureFlags::m_lateAttendanceFeatureFlag,
         "v1LateAttendance"},
        {&ReadFeatureFlags::callbackReadFeatureFlagLateAttendanceDoneForStartCourse,
         &ReadFeatureFlags::m_lateAttendanceFeatureFlag, "v1LateAttendance"},
        {&ReadFeatureFlags::callbackReadFeatureFlagRosterAccessDone, &ReadFeatureFlags::m_rosterAccessFeatureFlag,
         "v1RosterAccess"},
        {&ReadFeatureFlags::callbackReadFeatureFlagRosterAccessDoneForStartCourse,
         &ReadFeatureFlags::m_rosterAccessFeatureFlag, "v1RosterAccess"},
        {&ReadFeatureFlags::callbackReadFeatureFlagBLEDone, &ReadFeatureFlags::m_bleFeatureFlag, "v1BLE"},
        {&ReadFeatureFlags::callbackReadFeatureFlagBLEDoneForStartCourse, &ReadFeatureFlags::m_bleFeatureFlag, "v1BLE"},
    };
    const struct
    {
        bool before;
        bool sameKey; // false: the key in another letter case
        const char *value;
        bool after;
    } cases[] = {
        {false, true, "true", true},   {true, true, "false", false}, {true, true, "True", false},
        {true, true, "TRUE", false},   {true, true, "1", false},     {true, true, "", false},
        {false, false, "true", false}, {true, false, "false", true},
    };

    ReadFeatureFlags *reader = makeReader();
    for (const auto &a : answers) {
        for (const auto &c : cases) {
            const QString key = c.sameKey ? QString::fromLatin1(a.key) : QString::fromLatin1(a.key).toLower();
            reader->*a.flag = c.before;
            (reader->*a.slot)(key, QString::fromLatin1(c.value));
            EXPECT_EQ(reader->*a.flag, c.after) << a.key << " key=" << qPrintable(key) << " value=" << c.value;
        }
    }
    // No evaluation was asked for: nothing continues.
    EXPECT_TRUE(m_main.calls.isEmpty()) << qPrintable(m_main.calls.join(QLatin1Char('|')));
}

// Continuations, driven by calling the answers directly (no page is loaded,
// so only these calls answer).
TEST_F(FeatureFlagsTest, EachEvaluationContinuesExactlyOnce)
{
    constexpr int kTimeout = 300;
    ReadFeatureFlags *reader = makeReader(kTimeout);

    // Answered before its time-out: one continuation, and the time-out adds none.
    reader->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(&m_main);
    reader->callbackReadFeatureFlagBLEDoneForStartCourse(QStringLiteral("v1BLE"), QStringLiteral("true"));
    EXPECT_EQ(m_main.calls, QStringList{QStringLiteral("startCourse(1) late=0 roster=0 ble=1")});
    // A key differing in letter case leaves the flag but still continues.
    reader->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(&m_main);
    reader->callbackReadFeatureFlagBLEDoneForStartCourse(QStringLiteral("v1ble"), QStringLiteral("false"));
    EXPECT_EQ(m_main.count(QStringLiteral("startCourse(1)")), 2);
    // Initialisation: the same, through preUpdateInitContinue.
    reader->initRollout();
    reader->callbackReadFeatureFlagBLEDone(QStringLiteral("v1BLE"), QStringLiteral("false"));
    EXPECT_EQ(m_main.count(QStringLiteral("preUpdateInitContinue")), 1);
    // An answer nobody waits for continues nothing.
    reader->callbackReadFeatureFlagBLEDone(QStringLiteral("v1BLE"), QStringLiteral("true"));
    reader->callbackReadFeatureFlagBLEDoneForStartCourse(QStringLiteral("v1BLE"), QStringLiteral("true"));
    EXPECT_EQ(m_main.calls.size(), 3);
    waitPastTimeouts(kTimeout);
    EXPECT_EQ(m_main.calls.size(), 3) << qPrintable(m_main.calls.join(QLatin1Char('|')));

    // Unanswered: the time-out continues with the stored flags; the late
    // answer is stored but continues nothing.
    m_main.calls.clear();
    reader->m_bleFeatureFlag = false;
    reader->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(&m_main);
    reader->initRollout();
    ASSERT_TRUE(waitFor([&] { return m_main.calls.size() == 2; }));
    EXPECT_EQ(m_main.count(QStringLiteral("startCourse(0)")), 1);
    EXPECT_EQ(m_main.count(QStringLiteral("preUpdateInitContinue")), 1);
    reader->callbackReadFeatureFlagBLEDoneForStartCourse(QStringLiteral("v1BLE"), QStringLiteral("true"));
    reader->callbackReadFeatureFlagBLEDone(QStringLiteral("v1BLE"), QStringLiteral("true"));
    EXPECT_TRUE(reader->m_bleFeatureFlag);
    EXPECT_EQ(m_main.calls.size(), 2);

    // Two course starts in flight: two continuations, one per answer.
    m_main.calls.clear();
    reader->setAnswerTimeout(kLongWait * 10);
    reader->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(&m_main);
    reader->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(&m_main);
    reader->callbackReadFeatureFlagBLEDoneForStartCourse(QStringLiteral("v1BLE"), QStringLiteral("false"));
    reader->callbackReadFeatureFlagBLEDoneForStartCourse(QStringLiteral("v1BLE"), QStringLiteral("true"));
    reader->callbackReadFeatureFlagBLEDoneForStartCourse(QStringLiteral("v1BLE"), QStringLiteral("true"));
    EXPECT_EQ(m_main.calls, (QStringList{QStringLiteral("startCourse(0) late=0 roster=0 ble=0"),
                                         QStringLiteral("startCourse(1) late=0 roster=0 ble=1")}));
}

// A main window that is gone is never called back: neither by an answer
// arriving after it went nor by an evaluation's time-out. Forgetting another
// window changes nothing.
TEST_F(FeatureFlagsTest, AForgottenMainWindowIsNotContinued)
{
    constexpr int kTimeout = 300;
    ReadFeatureFlags *reader = makeReader(kTimeout);
    FakeMainWindow other;

    reader->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(&m_main);
    reader->forgetMainWindow(&other);
    reader->callbackReadFeatureFlagBLEDoneForStartCourse(QStringLiteral("v1BLE"), QStringLiteral("true"));
    EXPECT_EQ(m_main.count(QStringLiteral("startCourse(1)")), 1);

    reader->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(&m_main);
    reader->initRollout();
    reader->forgetMainWindow(&m_main);
    reader->callbackReadFeatureFlagBLEDoneForStartCourse(QStringLiteral("v1BLE"), QStringLiteral("false"));
    waitPastTimeouts(kTimeout);
    EXPECT_EQ(m_main.calls.size(), 1) << qPrintable(m_main.calls.join(QLatin1Char('|')));
    EXPECT_TRUE(other.calls.isEmpty());
    // The answer is still stored.
    EXPECT_FALSE(reader->m_bleFeatureFlag);
}

TEST_F(FeatureFlagsTest, InitialisationAnswersInOrderOncePerKey)
{
    m_flags.setFlags(kStdKeyA, flagValues(true, false, true));
    m_flags.setFlags(kStdKeyB, flagValues(false, true, false));
    LogCapture log;
    makeReader();
    ASSERT_NO_FATAL_FAILURE(startWithService());

    const QStringList oneSet{
        QStringLiteral("callbackReadFeatureFlagLateAttendanceDone(v1LateAttendance, true)"),
        QStringLiteral("callbackReadFeatureFlagRosterAccessDone(v1RosterAccess, false)"),
        QStringLiteral("callbackReadFeatureFlagBLEDone(v1BLE, true)"),
    };
    EXPECT_EQ(answersIn(log), oneSet);
    // The BLE answer continues start-up once, after the other two were stored.
    EXPECT_EQ(m_main.calls, QStringList{QStringLiteral("preUpdateInitContinue late=1 roster=0 ble=1")});
    EXPECT_TRUE(m_reader->isInitRolloutDone());
    ASSERT_EQ(flagRequests().size(), 1u);
    const testcloud::TestCloudRequest request = flagRequests().front();
    EXPECT_EQ(request.replyStatus, 200);
    EXPECT_EQ(request.query, "") << "the key travels in the body only";
    EXPECT_EQ(request.header("Content-Type").rfind("text/plain", 0), 0u) << request.header("Content-Type");
    const QJsonObject body = bodyOf(request);
    EXPECT_EQ(body.value(QStringLiteral("key")).toString(), kKeyA);
    EXPECT_EQ(body.value(QStringLiteral("namespaces")).toArray(), QJsonArray{QStringLiteral("quorix_duruv_desktop")});
    EXPECT_TRUE(body.value(QStringLiteral("properties")).toObject().isEmpty());

    // The same key again: the page has nothing to do and nothing continues.
    // Then another server set's key: a second full set of answers, that key's.
    QSignalSpy done(m_reader.get(), &ReadFeatureFlags::on_initRolloutDone);
    m_reader->initRollout();
    m_main.rolloutKey = kKeyB;
    m_reader->initRollout();
    ASSERT_TRUE(waitFor([&] { return done.count() == 1; }));
    const QStringList secondSet{
        QStringLiteral("callbackReadFeatureFlagLateAttendanceDone(v1LateAttendance, false)"),
        QStringLiteral("callbackReadFeatureFlagRosterAccessDone(v1RosterAccess, true)"),
        QStringLiteral("callbackReadFeatureFlagBLEDone(v1BLE, false)"),
    };
    EXPECT_EQ(answersIn(log), oneSet + secondSet);
    ASSERT_EQ(flagRequests().size(), 2u);
    EXPECT_EQ(bodyOf(flagRequests().at(1)).value(QStringLiteral("key")).toString(), kKeyB);
    EXPECT_EQ(m_main.calls, (QStringList{QStringLiteral("preUpdateInitContinue late=1 roster=0 ble=1"),
                                         QStringLiteral("preUpdateInitContinue late=0 roster=1 ble=0")}));

    // A reload starts the page afresh: it initialises again with the same key.
    m_reader->reloadPage();
    ASSERT_TRUE(waitFor([&] { return done.count() == 2; }));
    EXPECT_EQ(flagRequests().size(), 3u);
    EXPECT_EQ(m_main.count(QStringLiteral("preUpdateInitContinue")), 3);

    // Simple requests only: the page never needed a pre-flight.
    EXPECT_EQ(m_cloud.requests().size(), 3u);

    // The key reaches neither the reader's log nor the page's console.
    EXPECT_FALSE(log.anyContains(kKeyA));
    EXPECT_FALSE(log.anyContains(kKeyB));
}

TEST_F(FeatureFlagsTest, CourseStartSendsTheUserAndContinuesOnce)
{
    m_flags.setFlags(kStdKeyA, flagValues(false, false, false));
    makeReader();
    ASSERT_NO_FATAL_FAILURE(startWithService());
    LogCapture log;

    RolloutUser user;
    user.userId = QStringLiteral("u-17");
    user.email = QStringLiteral("a\"b\\c@example.org");
    user.firstName = QStringLiteral("Zoë\"); callback.callbackInitRolloutDone(); (\"");
    user.lastName = QStringLiteral("O'Neil\nline\u2028two");
    user.institutionId = QStringLiteral("inst-\\-9");
    m_reader->setUser(user);
    m_flags.setFlags(kStdKeyA, flagValues(true, true, true));
    QSignalSpy initDone(m_reader.get(), &ReadFeatureFlags::on_initRolloutDone);
    m_reader->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(&m_main);
    ASSERT_TRUE(waitFor([&] { return m_main.count(QStringLiteral("startCourse")) == 1; }));

    EXPECT_EQ(answersIn(log),
              (QStringList{
                  QStringLiteral("callbackReadFeatureFlagLateAttendanceDoneForStartCourse(v1LateAttendance, true)"),
                  QStringLiteral("callbackReadFeatureFlagRosterAccessDoneForStartCourse(v1RosterAccess, true)"),
                  QStringLiteral("callbackReadFeatureFlagBLEDoneForStartCourse(v1BLE, true)"),
              }));
    EXPECT_EQ(m_main.calls, (QStringList{QStringLiteral("preUpdateInitContinue late=0 roster=0 ble=0"),
                                         QStringLiteral("startCourse(1) late=1 roster=1 ble=1")}));
    // The attribute values reached the service unchanged, under the
    // property names, and none of them ran as script.
    ASSERT_EQ(flagRequests().size(), 2u);
    const QJsonObject body = bodyOf(flagRequests().at(1));
    EXPECT_EQ(body.value(QStringLiteral("key")).toString(), kKeyA);
    const QJsonObject properties = body.value(QStringLiteral("properties")).toObject();
    EXPECT_EQ(properties, (QJsonObject{{QStringLiteral("user id"), user.userId},
                                       {QStringLiteral("email"), user.email},
                                       {QStringLiteral("first name"), user.firstName},
                                       {QStringLiteral("last name"), user.lastName},
                                       {QStringLiteral("user institution id"), user.institutionId}}));
    // The instructor's e-mail and name go to the service, never to the log.
    EXPECT_TRUE(log.anyContains(QStringLiteral("userId=u-17, institutionId=") + user.institutionId));
    for (const QString &personal : {user.email, user.firstName, user.lastName})
        EXPECT_FALSE(log.anyContains(personal)) << personal.toStdString();
    EXPECT_EQ(initDone.count(), 0);
}

// No usable service: each evaluation fails and answers with the flags as they
// are (all off at first), and continues exactly once: its time-out, when it
// comes, adds nothing.
TEST_F(FeatureFlagsTest, WithoutAUsableServiceEachEvaluationContinuesOnceWithTheDefaults)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const QString refusedUrl = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    m_flags.setFlags(kStdKeyA, flagValues(true, true, true));
    const QString unknownKey = QStringLiteral("0a1b2c3d-0000-4000-8000-0000000000ff");

    enum class Service { None, Refused, Cloud };
    const struct
    {
        const char *name;
        Service service;
        QString key;
        std::optional<testcloud::TestCloudFault> fault;
        int status; // what the cloud answered the page; 0: no request reached it
    } cases[] = {
        {"no service URL", Service::None, kKeyA, std::nullopt, 0},
        {"connection refused", Service::Refused, kKeyA, std::nullopt, 0},
        {"unknown environment key", Service::Cloud, unknownKey, std::nullopt, 403},
        {"endpoint down", Service::Cloud, kKeyA, testcloud::TestCloudFault::dropConnection(), 0},
        {"server error", Service::Cloud, kKeyA, testcloud::TestCloudFault::withStatus(503), 503},
        {"malformed answer", Service::Cloud, kKeyA, testcloud::TestCloudFault::malformedBody(), 200},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_main.calls.clear();
        m_cloud.clearRequests();
        m_cloud.clearScripts("POST", TestCloudFlags::FLAGS_POST);
        if (c.fault)
            m_cloud.setFault("POST", TestCloudFlags::FLAGS_POST, *c.fault);
        constexpr int kTimeout = 1000;
        makeReader(kTimeout);
        m_main.rolloutKey = c.key;
        useFlagService(c.service == Service::None      ? QString()
                       : c.service == Service::Refused ? refusedUrl
                                                       : serviceUrl());
        QSignalSpy done(m_reader.get(), &ReadFeatureFlags::on_initRolloutDone);
        QSignalSpy loaded(m_reader.get(), &ReadFeatureFlags::loadDone);
        m_reader->init(&m_main);
        ASSERT_TRUE(waitFor([&] { return !m_main.calls.isEmpty(); }));
        EXPECT_EQ(loaded.count(), 1);
        EXPECT_EQ(loaded.value(0).value(0).toBool(), true);

        m_reader->setUser(RolloutUser{QStringLiteral("u1"), QStringLiteral("e@x"), QStringLiteral("F"),
                                      QStringLiteral("L"), QStringLiteral("i1")});
        m_reader->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(&m_main);
        ASSERT_TRUE(waitFor([&] { return m_main.calls.size() == 2; }));
        waitPastTimeouts(kTimeout);
        EXPECT_EQ(m_main.calls, (QStringList{QStringLiteral("preUpdateInitContinue late=0 roster=0 ble=0"),
                                             QStringLiteral("startCourse(0) late=0 roster=0 ble=0")}));
        EXPECT_EQ(done.count(), 0);
        EXPECT_FALSE(m_reader->isInitRolloutDone());
        if (c.service == Service::Cloud) {
            const auto seen = flagRequests();
            ASSERT_FALSE(seen.empty());
            EXPECT_EQ(seen.front().replyStatus, c.status);
        }
        m_reader.reset();
    }
}

// The service stops answering in time after start-up: the course start
// continues on the stored flags, and the late answer only updates them.
TEST_F(FeatureFlagsTest, LateCourseStartAnswerIsStoredWithoutContinuingAgain)
{
    // Far apart, so a busy machine cannot swap the time-out and the answer.
    constexpr int kTimeout = 300;
    constexpr std::chrono::milliseconds kAnswerDelay{5000};

    m_flags.setFlags(kStdKeyA, flagValues(true, true, true));
    makeReader();
    ASSERT_NO_FATAL_FAILURE(startWithService());

    m_flags.setFlags(kStdKeyA, flagValues(false, false, false));
    m_cloud.queueFault("POST", TestCloudFlags::FLAGS_POST, testcloud::TestCloudFault::delayed(kAnswerDelay));
    m_reader->setAnswerTimeout(kTimeout);
    m_reader->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(&m_main);
    ASSERT_TRUE(waitFor([&] { return m_main.calls.size() == 2; }));
    EXPECT_EQ(m_main.calls.at(1), QStringLiteral("startCourse(1) late=1 roster=1 ble=1"));

    ASSERT_TRUE(waitFor([&] { return !m_reader->m_bleFeatureFlag; }));
    EXPECT_FALSE(m_reader->m_lateAttendanceFeatureFlag);
    EXPECT_FALSE(m_reader->m_rosterAccessFeatureFlag);
    EXPECT_EQ(flagRequests().size(), 2u);
    EXPECT_EQ(m_main.calls.size(), 2) << qPrintable(m_main.calls.join(QLatin1Char('|')));
}

// Showing the reader opens the override panel each time; an override wins
// over the service at the next evaluation.
TEST_F(FeatureFlagsTest, OverridePanelOpensOnEveryShowAndOverridesWin)
{
    m_flags.setFlags(kStdKeyA, flagValues(false, false, false));
    makeReader();
    ASSERT_NO_FATAL_FAILURE(startWithService());
    QWebEnginePage *page = m_reader->webPage();
    const QString listed = QStringLiteral("Array.from(document.querySelectorAll('#flagsdk-overrides tr[data-flag]'))"
                                          ".map(function (r) { return r.getAttribute('data-flag'); }).join(',')");
    const QString expected = QStringLiteral(
        "quorix_duruv_desktop.v1LateAttendance,quorix_duruv_desktop.v1RosterAccess,quorix_duruv_desktop.v1BLE");

    for (int shown = 1; shown <= 2; ++shown) {
        SCOPED_TRACE(shown);
        evaluate(page, QStringLiteral("var p = document.getElementById('flagsdk-overrides'); if (p) p.remove();"));
        m_reader->show();
        ASSERT_TRUE(waitFor([&] { return evaluate(page, listed).toString() == expected; }));
        m_reader->hide();
    }

    evaluate(page, QStringLiteral("var row = document.querySelector('tr[data-flag=\"quorix_duruv_desktop.v1BLE\"]');"
                                  "row.querySelector('.flagsdk-override').click();"
                                  "row.querySelector('.flagsdk-value').click();"));
    m_reader->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(&m_main);
    ASSERT_TRUE(waitFor([&] { return m_main.count(QStringLiteral("startCourse")) == 1; }));
    EXPECT_EQ(m_main.calls.last(), QStringLiteral("startCourse(1) late=0 roster=0 ble=1"));
}

} // namespace
