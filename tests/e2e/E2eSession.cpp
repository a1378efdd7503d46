/*
 * Builds and takes down the surroundings of a whole-application test case: a test cloud, a
 * simulated base station behind a symbolic link, a display and the application. The application
 * comes last because its deployment and environment are filled in from the other three. Cases then
 * act through the display, the base or the cloud's services, and wait by polling windows, the
 * application's log or the requests the cloud recorded. The name given to step() goes into the
 * failure messages of these helpers, so a failure tells how far the case had got.
 */
#include "E2eSession.h"

#include "support/testcloud/TestCloudFlags.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <chrono>
#include <cstdio>

#ifndef QX_E2E_APP_EXE
#error QX_E2E_APP_EXE must name the built application in its stage folder
#endif
#ifndef QX_E2E_OUTPUT_DIR
#error QX_E2E_OUTPUT_DIR must name the folder the cases leave their evidence in
#endif

namespace {

// Pause between two looks at a condition, in waitFor and repeatUntil alike; a state that comes and
// goes within it can be missed.
const int kSessionPollMs = 250;

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

} // namespace

void E2eSession::SetUp()
{
    // There is no current test when the session is set up outside a running test; the folder is
    // then named after runName.
    const ::testing::TestInfo *info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_folder = info ? QStringLiteral(QX_E2E_OUTPUT_DIR "/%1.%2")
                          .arg(QLatin1String(info->test_suite_name()), QLatin1String(info->name()))
                    : QStringLiteral(QX_E2E_OUTPUT_DIR "/%1").arg(QString::fromStdString(runName));
    // Files of an earlier run under the same name go first, so whatever is found here afterwards
    // belongs to this run.
    QDir(m_folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(m_folder)) << m_folder.toStdString();
    std::printf("e2e: evidence in %s\n", qPrintable(m_folder));

    step("start the test cloud");
    deployment = E2eApplication::Deployment::generate();
    // The cloud has to know the same generated key that the application is staged with further
    // down.
    ASSERT_TRUE(cloud.auth().setApiKey(deployment.apiKey));
    testcloud::TestCloudServices::Options options;
    options.clientId = deployment.clientId;
    options.clickerToken = deployment.clickerToken;
    options.flagKeys.assign(std::begin(deployment.rolloutKeys), std::end(deployment.rolloutKeys));
    // The flags the run script gives.
    options.flags = {{"v1LateAttendance", true}, {"v1RosterAccess", true}, {"v1BLE", false}};
    services = std::make_unique<testcloud::TestCloudServices>(options);
    services->install(cloud);
    ASSERT_TRUE(cloud.start()) << cloud.lastError();
    // Taken only after start(), when the cloud is listening and its address is settled.
    deployment.flagServiceUrl = cloud.baseUrl() + testcloud::TestCloudFlags::SERVICE_PATH;

    step("plug in the simulated base station");
    base = std::make_unique<basesim::BaseSim>(basesim::BaseKind::Ghz24Serial);
    ASSERT_FALSE(base->path().empty()) << "no pseudo-terminal for the simulated base";
    // The deployment file names a link to the pty: a re-plugged base gets a
    // new pty, and the link follows it (plugInBase).
    ASSERT_TRUE(linkBasePath());
    deployment.extraSerialPort = baseLink().toStdString();

    step("start the display");
    ASSERT_TRUE(display.start(m_folder)) << display.error().toStdString();

    step("stage and start the application");
    // Staging takes the cloud's two ports and its CA certificate, so it has to follow
    // cloud.start().
    app = std::make_unique<E2eApplication>(m_folder);
    E2eApplication::Cloud where;
    where.port = cloud.port();
    where.tlsPort = cloud.tlsPort();
    where.caFile = testcloud::TestCloud::caCertificatePath();
    ASSERT_TRUE(app->stage(QStringLiteral(QX_E2E_APP_EXE),
                           QStringLiteral(QX_SOURCE_DIR "/resources/config/quorix-cloud-config.local.json"), where,
                           deployment))
        << app->error().toStdString();
    ASSERT_TRUE(startApplication());
}

bool E2eSession::startApplication()
{
    // extraEnvironment is read at each start and is inserted last, so it wins over the display's
    // own variables, and a change made during a case takes effect the next time the application is
    // started.
    QProcessEnvironment environment = display.environment();
    for (const QString &name : extraEnvironment.keys())
        environment.insert(name, extraEnvironment.value(name));
    if (app->start(environment))
        return true;
    ADD_FAILURE() << "step \"" << m_step << "\": " << app->error().toStdString();
    return false;
}

// GoogleTest calls this also when an ASSERT ended SetUp early, so the application may not exist
// and the display may never have been started.
void E2eSession::TearDown()
{
    // The picture has to be taken while the application and the display are still up, so this
    // comes before both are stopped.
    if (HasFailure()) {
        std::printf("e2e: FAILED in step \"%s\"; screenshot failure.png and the logs are kept in %s\n", m_step.c_str(),
                    qPrintable(m_folder));
        if (!display.name().isEmpty())
            screenshot("failure");
        keepCloudRecord();
    }
    if (app)
        app->stop();
    // After the application has stopped, so that the copied logs hold its last lines, and after
    // keepCloudRecord, whose text file is copied along with them.
    keepEvidence();
    display.stop();
    QFile::remove(baseLink());
}

// What the cloud took, one line a request, by the route that took it (paths,
// queries and bodies can carry ids and tokens), to tell a request that never
// came from one that was never answered.
void E2eSession::keepCloudRecord()
{
    QFile file(m_folder + QStringLiteral("/cloud-requests.txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return;
    for (const testcloud::TestCloudRequest &r : cloud.requests()) {
        const QDateTime at = QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(r.receivedAt.time_since_epoch()).count());
        // A request that no route took is listed by its method alone, for example "GET (no
        // route)", which keeps its path out of the file.
        const std::string route = r.route.empty() ? r.method + " (no route)" : r.route;
        file.write(QStringLiteral("%1 %2 conn %3 %4 -> %5\n")
                       .arg(r.sequence)
                       .arg(at.toString(QStringLiteral("HH:mm:ss.zzz")))
                       .arg(r.connectionId)
                       .arg(qs(route))
                       .arg(r.replyStatus)
                       .toUtf8());
    }
}

void E2eSession::keepEvidence()
{
    // The end-of-suite scan looks for leaked credentials in the logs kept
    // under the evidence folder.
    const QByteArray evidence = qgetenv("QX_TEST_EVIDENCE_DIR");
    // Copies are made only when the variable names a folder and SetUp got as far as creating the
    // application.
    if (evidence.isEmpty() || !app)
        return;
    // A case folder ending in "Suite.Name" becomes "logs-e2e-Suite.Name", so cases do not mix
    // their files. Only logs and text files are copied; the screenshots stay in the case's folder.
    const QString target = QFile::decodeName(evidence) + QStringLiteral("/logs-e2e-") + QFileInfo(m_folder).fileName();
    QDir().mkpath(target);
    for (const QString &name :
         QDir(m_folder).entryList({QStringLiteral("*.log"), QStringLiteral("*.txt")}, QDir::Files))
        QFile::copy(m_folder + QLatin1Char('/') + name, target + QLatin1Char('/') + name);
}

void E2eSession::step(const std::string &name)
{
    m_step = name;
    std::printf("e2e: step: %s\n", name.c_str());
    // Flushed at once, so the last step is on record even if the test process dies in it.
    std::fflush(stdout);
}

QImage E2eSession::screenshot(const std::string &name)
{
    const QImage image = display.screenshot();
    // Light compression: at the default level the saves took about 3 % of a
    // case's CPU, for files that are only kept as evidence.
    const int quality = 80;
    // A missing picture marks the case as failed but does not end it. The image is returned either
    // way, so a caller that reads pixels may get a null one.
    if (image.isNull() || !image.save(m_folder + QLatin1Char('/') + qs(name) + QStringLiteral(".png"), "PNG", quality))
        ADD_FAILURE() << "step \"" << m_step << "\": no screenshot " << name;
    return image;
}

// The basis of the other waits. The condition is looked at before the deadline, so it is tried at
// least once even with a timeout of 0, and a condition that holds on the last look still counts.
// The thread sleeps between looks without running an event loop, so a condition must not depend on
// Qt events being delivered to this thread.
bool E2eSession::waitFor(const std::string &what, const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "step \"" << m_step << "\": timed out waiting for " << what;
            return false;
        }
        // Ends the wait early when the application is gone, instead of letting the timeout run
        // out. It is checked after the condition, so something the application did just before
        // ending is still accepted.
        if (app && !app->running()) {
            ADD_FAILURE() << "step \"" << m_step << "\": the application ended while waiting for " << what;
            return false;
        }
        QThread::msleep(kSessionPollMs);
    }
    return true;
}

// Searches everything logged since the application's start, so a line written before this call
// satisfies it at once. Use waitForLogAfter for a line that can occur more than once.
bool E2eSession::waitForLog(const QString &text, int timeoutMs)
{
    return waitFor(
        "\"" + text.toStdString() + "\" in the application's log", [&] { return app->logSinceStart().contains(text); },
        timeoutMs);
}

bool E2eSession::waitForLogAfter(const QString &after, const QString &text, int timeoutMs)
{
    return waitFor(
        "\"" + text.toStdString() + "\" after \"" + after.toStdString() + "\" in the application's log",
        [&] {
            const QString log = app->logSinceStart();
            // The last occurrence counts: in "ready, saved, ready" a wait for "saved" after
            // "ready" goes on, since the only "saved" stands before the latest "ready". If the
            // marker is logged again, the wait begins anew from there.
            const qsizetype mark = log.lastIndexOf(after);
            return mark >= 0 && log.indexOf(text, mark) > mark;
        },
        timeoutMs);
}

std::optional<QString> E2eSession::waitForWindow(const QString &titlePattern, int timeoutMs)
{
    QString id;
    if (!waitFor(
            "a window titled " + titlePattern.toStdString(),
            [&] {
                const QStringList ids = display.visibleWindows(titlePattern);
                // The list has the top-most window last, so that one is taken when several titles
                // match.
                id = ids.isEmpty() ? QString() : ids.last();
                return !id.isEmpty();
            },
            timeoutMs))
        return std::nullopt;
    return id;
}

// Satisfied at once if the window has not appeared yet, so to see a window close, wait for it to
// appear first.
bool E2eSession::waitForNoWindow(const QString &titlePattern, int timeoutMs)
{
    return waitFor(
        "no window titled " + titlePattern.toStdString(),
        [&] { return display.visibleWindows(titlePattern).isEmpty(); }, timeoutMs);
}

bool E2eSession::clickIn(const QString &windowId, QPoint offset, int button)
{
    // Asked for again on each click, so a window that has moved in the meantime is followed. The
    // offset counts from the corner geometry() gives: with the corner at 300,250 an offset of
    // 20,10 clicks at 320,260.
    const std::optional<QRect> frame = display.geometry(windowId);
    if (!frame) {
        ADD_FAILURE() << "step \"" << m_step << "\": window " << windowId.toStdString() << " has no geometry";
        return false;
    }
    return display.click(frame->topLeft() + offset, button);
}

// Acts, then watches the condition for one round, and acts again if it did not come. A failing act
// ends it at once. It adds no failure of its own; the callers do that with their own wording.
bool E2eSession::repeatUntil(const std::function<bool()> &act, int roundMs, const std::function<bool()> &condition,
                             int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The deadline is checked only between rounds, so a started round is finished. With rounds of
    // 5000 ms and a timeout of 12000 ms the acts come at about 0, 5 and 10 s, and it gives up at
    // about 15 s.
    while (!deadline.hasExpired()) {
        if (!act())
            return false;
        QDeadlineTimer round(roundMs);
        while (!round.hasExpired()) {
            if (condition())
                return true;
            QThread::msleep(kSessionPollMs);
        }
    }
    return false;
}

// The click is repeated every round until the condition holds, so the target has to bear several
// clicks; a toggle that reacts slowly would be switched back.
bool E2eSession::clickUntil(const QString &windowId, QPoint offset, const std::string &what,
                            const std::function<bool()> &condition, int timeoutMs)
{
    const int roundMs = 5000;
    if (repeatUntil([&] { return clickIn(windowId, offset); }, roundMs, condition, timeoutMs))
        return true;
    ADD_FAILURE() << "step \"" << m_step << "\": clicking did not bring " << what;
    return false;
}

bool E2eSession::scrollDownUntil(const QString &windowId, QPoint offset, const std::string &what,
                                 const std::function<bool()> &condition, int timeoutMs)
{
    const int notches = 5;
    const int roundMs = 3000;
    // X reports a wheel notch downwards as a click of button 5, so scrolling goes through clickIn
    // like any other click.
    const int wheelDown = 5;
    const auto turn = [&] {
        for (int i = 0; i < notches; ++i) {
            if (!clickIn(windowId, offset, wheelDown))
                return false;
        }
        return true;
    };
    if (repeatUntil(turn, roundMs, condition, timeoutMs))
        return true;
    ADD_FAILURE() << "step \"" << m_step << "\": scrolling did not bring " << what;
    return false;
}

std::vector<testcloud::TestCloudRequest> E2eSession::requestsTo(const std::string &method,
                                                                const std::string &pattern) const
{
    return cloud.requests(method, pattern);
}

std::optional<testcloud::TestCloudRequest>
E2eSession::waitForRequest(const std::string &method, const std::string &pattern,
                           const std::function<bool(const testcloud::TestCloudRequest &)> &accept, int timeoutMs)
{
    std::optional<testcloud::TestCloudRequest> found;
    // The result is not needed: after a timeout the failure is already recorded and found is still
    // empty.
    waitFor(
        method + " " + pattern,
        [&] {
            // Each pass goes through all recorded requests, including those from before the call.
            // To wait for a new one, the accept function must tell it from the older ones; without
            // that function the first match is taken.
            for (const testcloud::TestCloudRequest &request : requestsTo(method, pattern)) {
                if (!accept || accept(request)) {
                    found = request;
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return found;
}

void E2eSession::phoneAnswer(const std::string &questionId, const std::string &student, const std::string &answer)
{
    // Stored before it is announced, so that a subscriber asking for the answers on hearing the
    // news finds this one among them.
    services->activities.addAnswer(questionId, student, answer);
    const std::size_t told = testcloud::TestCloudServices::announceAnswer(services->pusher, questionId);
    EXPECT_GT(told, 0u) << "step \"" << m_step << "\": no live-channel subscriber heard the answer of " << student;
}

// The application takes only a path under /dev for the base.
QString E2eSession::baseLink() const
{
    // The process id keeps test processes that run side by side from taking each other's link.
    return QStringLiteral("/dev/shm/quorix-e2e-base-%1").arg(QCoreApplication::applicationPid());
}

bool E2eSession::linkBasePath()
{
    // A new link renamed over the old one: the path never dangles between.
    const QString next = baseLink() + QStringLiteral(".next");
    // A leftover from an interrupted run would make QFile::link fail, as it does not replace an
    // existing file.
    QFile::remove(next);
    // std::rename replaces an existing target on Linux, whereas QFile::rename would refuse to.
    return QFile::link(QString::fromStdString(base->path()), next)
           && std::rename(QFile::encodeName(next).constData(), QFile::encodeName(baseLink()).constData()) == 0;
}

bool E2eSession::unplugBase()
{
    base->unplug();
    // A link left behind names the closed pty's number, which the system
    // gives to the next pty opened (another case's simulated base, say):
    // the application would find a base there while this one is unplugged.
    return !base->plugged() && QFile::remove(baseLink());
}

bool E2eSession::plugInBase()
{
    // Plugged in before linking, because linkBasePath reads the base's path and that is the new
    // pty's only from here on.
    base->plugIn();
    return base->plugged() && linkBasePath();
}
