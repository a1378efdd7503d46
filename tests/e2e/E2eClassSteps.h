#pragma once
// The steps the end-to-end cases share: signing in through the web page,
// picking a course, finding the toolbar and running a poll from it, reading
// the toolbar's count and the results chart off the screen, and ending the
// class.

#include "E2eChart.h"
#include "E2eClickerUploads.h"
#include "E2eSession.h"
#include "E2eSideWindows.h"
#include "E2eTextMatch.h"

#include "support/testcloud/TestCloudActivities.h"
#include "support/basesim/BaseSim.h"
#include "support/testcloud/TestCloudClicker.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudMeeting.h"
#include "support/testcloud/TestCloudQuizDefaults.h"
#include "support/testcloud/TestCloudReactions.h"
#include "support/testcloud/TestCloudResults.h"
#include "support/testcloud/TestCloudWebApp.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QStyleHints>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using testcloud::TestCloudRequest;
using testcloud::TestCloudWebApp;

const QString kSignInTitle = QStringLiteral("^Quorix Duruv Sign In$");
const QString kCoursesTitle = QStringLiteral("^Courses$");
const QString kClassToolbarTitle = QStringLiteral("^Quorix Duruv Main Toolbar$");
const QString kEndClassTitle = QStringLiteral("^Confirm End Class$");

// Where the toolbars' layout puts their controls, from the toolbar window's
// top-left corner. The polling row is the same in both toolbars; the results
// window opens inside the toolbar's window.
namespace pollrow {
const QPoint kBack(61, 30);                  // back to the main row
const QPoint kStartStop(110, 30);            // start, and stop while a poll runs
const QPoint kResults(375, 30);              // the results window
const QPoint kTypeCombo(212, 30);            // the question-type combo
const QRect kResponseCount(258, 25, 90, 26); // above the toolbar's lower edge
const QRect kChart(90, 190, 400, 168);
const char kChoices[] = "ABCDE";
const int kChoiceCentres[] = {130, 208, 286, 364, 442};
const int kChoiceLabelY = 378;
const int kChoiceSlack = 20;
const int kMinWidth = 400; // the polling row is wider than either main row
} // namespace pollrow
namespace classbar {
const QPoint kPolling(100, 25);
const QPoint kExit(345, 25);
} // namespace classbar
namespace eventbar {
const QPoint kPolling(228, 25);
const QPoint kExit(318, 25);
} // namespace eventbar
// The quick-start quiz: the class toolbar's quizzing button, the set-up's
// number of questions and start button, the end prompt's end button.
namespace quizrow {
const QPoint kQuizzing(150, 25);
const QString kQuickStartTitle = QStringLiteral("^Quorix Duruv - Quick Start Quiz$");
const QPoint kNumberOfQuestions(416, 437);
const QPoint kStartQuiz(460, 668);
const QString kEndQuizTitle = QStringLiteral("^Confirm End Quiz$");
const QPoint kEndQuiz(451, 148);
// The quiz row's "Submitted" count, left of where the polling row shows its
// response count.
const QRect kSubmittedCount(244, 25, 90, 26);
} // namespace quizrow
// The confirmations' end buttons and the survey's Submit, from the window's corner.
const QPoint kEndClassButton(452, 156);
const QString kEndEventTitle = QStringLiteral("^Dialog$");
const QPoint kEndEventButton(450, 137);
const QString kResumeTitle = QStringLiteral("^Dialog$");
const QPoint kResumeButton(456, 228);
const QString kSurveyTitle = QStringLiteral("^Quorix Duruv Events$");
const QPoint kSurveySubmit(136, 112);

// The count label's font, as the toolbar styles it.
const QString kCountFamily = QStringLiteral("Open Sans");
const int kCountWeight = 500;

// A point on the stand-in page's heading, below the main window's menu bar:
// a click there gives the page the keyboard without focusing a field.
const QPoint kPageHeading(40, 90);
// The sign-in page's password field. Clicked rather than reached by Tab:
// whether the first Tab moves the keyboard into the page or along it depends
// on where the window's own focus was, which a reload can change.
const QPoint kPasswordField(120, 208);
// The course list's first button, and the distance to the next.
const QPoint kFirstCourse(150, 154);
const int kCourseStep = 43;

// Votes of the question in the remote batches the cloud took, by remote.
inline std::map<std::string, int> e2eUploadedClickerVotes(const testcloud::TestCloudClicker &clicker,
                                                          const std::string &questionId)
{
    std::map<std::string, int> votes;
    for (const auto &batch : clicker.remoteBatches()) {
        const QJsonArray events =
            QJsonDocument::fromJson(QByteArray::fromStdString(batch.body)).object().value("remoteEvents").toArray();
        for (const QJsonValue &value : events) {
            const QJsonObject event = value.toObject();
            if (event.value("questionId").toString().toStdString() == questionId)
                ++votes[event.value("remoteIdentifier").toString().toStdString()];
        }
    }
    return votes;
}

// One vote of each of `remotes`: what the cloud holds when each was recorded exactly once.
inline std::map<std::string, int> e2eOneVoteEach(const std::vector<std::string> &remotes)
{
    std::map<std::string, int> votes;
    for (const std::string &remote : remotes)
        votes[remote] = 1;
    return votes;
}

// How many of the question's answers the cloud holds came from clickers.
inline std::size_t e2eClickerAnswers(const testcloud::TestCloudActivities &activities, const std::string &questionId)
{
    std::size_t fromClickers = 0;
    for (const auto &answer : activities.answers(questionId))
        fromClickers += answer.isClicker;
    return fromClickers;
}

// The attendance id each remote batch the cloud took named, in order.
inline std::vector<std::string> e2eUploadedAttendanceIds(const testcloud::TestCloudClicker &clicker)
{
    std::vector<std::string> ids;
    for (const auto &batch : clicker.remoteBatches())
        ids.push_back(QJsonDocument::fromJson(QByteArray::fromStdString(batch.body))
                          .object()
                          .value("attendanceId")
                          .toString()
                          .toStdString());
    return ids;
}

// The votes the uploaders' journal files in `folder` hold ("held-<id>.json";
// the uploaders' locks beside them hold none).
inline int e2eVotesOnDisk(const QString &folder)
{
    int votes = 0;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QStringLiteral("held-*.json")}, QDir::Files)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
        for (const QJsonValue &batch : root.value(QStringLiteral("batches")).toArray())
            votes += int(batch.toObject().value(QStringLiteral("events")).toArray().size());
    }
    return votes;
}

class E2e : public E2eSession
{
protected:
    // The cloud reports the demo class's poll on the question as its running
    // activity, as it does for a class the application left without ending.
    void reportRunningPoll(const std::string &questionId)
    {
        const std::string activityId = services->activities.question(questionId)->activityId;
        testcloud::TestCloudMeeting::Activity running;
        running.activityId = activityId;
        running.activityType = "POLL";
        running.questionsJson =
            QJsonDocument(QJsonDocument::fromJson(
                              QByteArray::fromStdString(services->activities.questionsViewDocument(activityId)))
                              .object()
                              .value(QStringLiteral("questions"))
                              .toArray())
                .toJson(QJsonDocument::Compact)
                .toStdString();
        services->meetings.setRunningActivity(TestCloudWebApp::DEMO_COURSE_ID, running);
    }

    // Keys typed into the page after a click at `at` (by default its heading,
    // which gives the page the keyboard without focusing a field), again
    // until `done` holds: a page still settling may lose them. On a loaded
    // machine it lost the first click or keys of about every other sign-in or
    // course pick, for a few seconds only: the next attempt comes after
    // PAGE_INPUT_ATTEMPT_MS, well beyond the slowest reaction seen to input
    // the page took, and the whole wait stays bounded as before.
    static constexpr int PAGE_INPUT_ATTEMPT_MS = 10000;
    static constexpr int PAGE_INPUT_WAIT_MS = 120000;
    bool typeIntoPage(const QString &window, const std::function<void()> &keys, const std::string &what,
                      const std::function<bool()> &done, QPoint at = kPageHeading)
    {
        const int attempts = PAGE_INPUT_WAIT_MS / PAGE_INPUT_ATTEMPT_MS;
        const int attemptMs = PAGE_INPUT_ATTEMPT_MS;
        for (int i = 0; i < attempts; ++i) {
            if (!display.activate(window) || !clickIn(window, at))
                return false;
            keys();
            QDeadlineTimer deadline(attemptMs);
            while (!deadline.hasExpired()) {
                if (done())
                    return true;
                QThread::msleep(250);
            }
        }
        ADD_FAILURE() << "the page did not take the keys for " << what;
        return false;
    }

    // In a poll of the class the five phones answered, eight clickers of the
    // remote group outlast what `release` makes the cloud answer (see
    // eightClickersHeldThenReleased); `check` reads the uploads from the
    // release on, then the poll is stopped and the class ended.
    void eightClickersOutlast(uint8_t remoteGroup, const std::function<void()> &release,
                              const std::function<void(const std::vector<testcloud::TestCloudRequest> &)> &check)
    {
        const QString toolbar = startClass("01-toolbar");
        ASSERT_FALSE(toolbar.isEmpty());
        const std::string questionId = startPoll(toolbar, classbar::kPolling);
        ASSERT_FALSE(questionId.empty());
        ASSERT_TRUE(answerPoll(questionId, {"A", "B", "C", "D", "A"}, {}));
        waitForCount(toolbar, 5);
        const auto posts = eightClickersHeldThenReleased(toolbar, questionId, remoteGroup, release);
        ASSERT_FALSE(HasFailure());
        check(posts);
        ASSERT_TRUE(stopPoll(toolbar, questionId));
        EXPECT_TRUE(endClass(toolbar));
    }

    // Eight clickers of the remote group vote in one upload while the cloud
    // answers 503; once an upload carries all eight, `release` sets what the
    // cloud answers next and the 503 ends. Then every vote is recorded once,
    // the first upload after the release carried all eight and the count
    // reaches the five phones and the eight clickers, with no vote dropped.
    // Returns the uploads from the release on.
    std::vector<testcloud::TestCloudRequest> eightClickersHeldThenReleased(const QString &toolbar,
                                                                           const std::string &questionId,
                                                                           uint8_t remoteGroup,
                                                                           const std::function<void()> &release)
    {
        using testcloud::TestCloudClicker;
        const std::size_t clickers = 8;
        step("eight clickers vote while the cloud is down");
        // Read on the cloud's thread.
        const auto down = std::make_shared<std::atomic<bool>>(true);
        cloud.setFault("POST", TestCloudClicker::REMOTE_BATCH_POST,
                       testcloud::TestCloudFault::withStatus(503).whileTrue([down] { return down->load(); }));
        std::vector<std::string> cast;
        const std::string answers = "BABCDBAB";
        for (std::size_t i = 1; i <= clickers; ++i) {
            const basesim::RemoteId clicker(remoteGroup, 0x00, uint8_t(i));
            cast.push_back(clicker.hex());
            EXPECT_TRUE(base->vote(clicker, std::string(1, answers[i - 1]))) << "clicker " << clicker.hex();
        }
        if (!waitFor("an upload of all eight votes", [&] {
                for (const auto &post : requestsTo("POST", TestCloudClicker::REMOTE_BATCH_POST)) {
                    if (e2ePostedRemotes(post, questionId) == cast)
                        return true;
                }
                return false;
            }))
            return {};

        const std::size_t postsBefore = requestsTo("POST", TestCloudClicker::REMOTE_BATCH_POST).size();
        release();
        down->store(false);
        const bool recorded = waitFor("the eight votes recorded", [&] {
            return e2eUploadedClickerVotes(services->clicker, questionId).size() == clickers;
        });
        screenshot("02-after-the-refusals");
        EXPECT_TRUE(recorded) << "the cloud recorded " << e2eUploadedClickerVotes(services->clicker, questionId).size()
                              << " of the eight votes";
        if (!recorded)
            return {};
        EXPECT_EQ(e2eUploadedClickerVotes(services->clicker, questionId), e2eOneVoteEach(cast));
        EXPECT_EQ(e2eClickerAnswers(services->activities, questionId), clickers);
        auto posts = requestsTo("POST", TestCloudClicker::REMOTE_BATCH_POST);
        EXPECT_GT(posts.size(), postsBefore);
        posts.erase(posts.begin(), posts.begin() + std::ptrdiff_t(std::min(postsBefore, posts.size())));
        if (!posts.empty()) {
            EXPECT_EQ(e2ePostedRemotes(posts.front(), questionId), cast);
        }
        waitForCount(toolbar, 5 + int(clickers));
        screenshot("03-count-13");
        EXPECT_EQ(e2eDroppedVoteWarnings(app->logSinceStart()), 0) << "a vote was dropped";
        return posts;
    }

    // The "Signed out" notice's "Sign In" button, from the window's corner.
    static constexpr QPoint kSignInAgain{454, 162};

    // The web session of the class's sign-in ends in the cloud: the class's
    // requests and its clicker uploads are refused for its token.
    void endTheSignInInTheCloud()
    {
        const auto starts = requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST);
        ASSERT_FALSE(starts.empty());
        const std::string bearer = starts.back().header("Authorization");
        ASSERT_EQ(bearer.rfind("Bearer ", 0), 0u);
        cloud.auth().revokeBearerToken(bearer.substr(7));
        services->clicker.setRefusedBearerToken(bearer.substr(7));
    }

    // A poll of a class whose sign-in the cloud ended, told by the "Signed
    // out" notice once a phone's answer is fetched and refused.
    struct SignedOutPoll
    {
        QString toolbar;
        std::string questionId;
        QString notice;
    };
    void startAPollAndEndItsSignIn(SignedOutPoll &poll)
    {
        poll.toolbar = startClass("01-toolbar");
        ASSERT_FALSE(poll.toolbar.isEmpty());
        poll.questionId = startPoll(poll.toolbar, classbar::kPolling);
        ASSERT_FALSE(poll.questionId.empty());
        ASSERT_TRUE(answerPoll(poll.questionId, {"A"}, {"B"}));
        step("the web session ends in the cloud, and a phone answers");
        endTheSignInInTheCloud();
        ASSERT_FALSE(HasFatalFailure());
        phoneAnswer(poll.questionId, "phone-student-2", "C");
        const auto notice = waitForWindow(QStringLiteral("^Signed out$"));
        ASSERT_TRUE(notice);
        poll.notice = *notice;
    }

    // A class with its poll running whose sign-in the cloud then ends, in
    // the step `ending`, before any answer; the notice is not waited for.
    void startAPollThenEndItsSignIn(SignedOutPoll &poll, const char *ending)
    {
        poll.toolbar = startClass("01-toolbar");
        ASSERT_FALSE(poll.toolbar.isEmpty());
        poll.questionId = startPoll(poll.toolbar, classbar::kPolling);
        ASSERT_FALSE(poll.questionId.empty());
        step(ending);
        endTheSignInInTheCloud();
    }

    // Until the cloud has refused a clicker upload for its token.
    bool waitForAnUploadRefusedForItsToken()
    {
        return waitFor("a clicker upload refused for its token", [&] {
            const auto uploads = requestsTo("POST", testcloud::TestCloudClicker::REMOTE_BATCH_POST);
            return std::any_of(uploads.begin(), uploads.end(),
                               [](const TestCloudRequest &upload) { return upload.replyStatus == 401; });
        });
    }

    // The title and id of a window that lies over the Sign In of the
    // "Signed out" notice `notice`, or of another notice over any of it (the
    // toolbar may lie over its edge); empty while nothing does.
    QString windowOverSignIn(const QString &notice) const
    {
        const auto area = display.clientGeometry(notice);
        if (!area)
            return QStringLiteral("(the notice is not on screen)");
        const QPoint signIn = area->topLeft() + kSignInAgain;
        // The toolbar and the windows inside it (its overlay, its buttons).
        QList<QRect> toolbars;
        for (const QString &toolbar : display.visibleWindows(kClassToolbarTitle)) {
            if (const auto bar = display.clientGeometry(toolbar))
                toolbars << *bar;
        }
        const auto inToolbar = [&](const QRect &window) {
            return std::any_of(toolbars.begin(), toolbars.end(),
                               [&](const QRect &bar) { return bar.contains(window); });
        };
        // Top-most last. The window manager's frame of the notice, a window
        // of the notice's own place, is not another window.
        const QStringList windows = display.visibleWindows(QStringLiteral(".*"));
        for (qsizetype i = windows.size() - 1; i >= 0 && windows[i] != notice; --i) {
            const auto other = display.clientGeometry(windows[i]);
            if (!other || *other == *area)
                continue;
            if (other->contains(signIn) || (other->intersects(*area) && !inToolbar(*other)))
                return QStringLiteral("%1 %2 at %3,%4 %5x%6")
                    .arg(display.title(windows[i]), windows[i])
                    .arg(other->x())
                    .arg(other->y())
                    .arg(other->width())
                    .arg(other->height());
        }
        return QString();
    }

    // From the "Signed out" notice of a class: its Sign In, the page's sign-in
    // by the same instructor (on the screenshot `shot` when given), and the
    // window shown for it gone once the class has the new token.
    void signInAgainFromNotice(const QString &notice, const std::string &shot = {})
    {
        step("Sign In: the page offers its sign-in, and the instructor signs in");
        const auto signInPage = signInPageFromNotice(notice);
        if (!shot.empty())
            screenshot(shot);
        ASSERT_TRUE(signInPage) << "Sign In did not lead to the page's sign-in";
        const QString page = *signInPage;
        ASSERT_TRUE(typePassword(page, answered("POST", TestCloudWebApp::SIGNIN_POST)));
        ASSERT_TRUE(waitForLog(QStringLiteral("the page signed in again during the class")));
        // The window goes once the class has the new token; until then it may
        // still carry the sign-in's title, and a request would go with the old one.
        ASSERT_TRUE(waitFor("the window shown for the sign-in to go", [&] {
            return !display.visibleWindows(QStringLiteral(".*")).contains(page);
        })) << "the window shown for the sign-in stays";
    }

    // The notice's Sign In shows the page, which still holds the refused
    // token and so offers its sign-in: its window, nullopt on failure.
    std::optional<QString> signInPageFromNotice(const QString &notice)
    {
        if (!clickIn(notice, kSignInAgain))
            return std::nullopt;
        return waitForWindow(kSignInTitle);
    }

    // The page on its course list signed out: its sign-in window.
    std::optional<QString> signOutOnPage()
    {
        const auto page = waitForWindow(kCoursesTitle);
        const auto frame = page ? display.geometry(*page) : std::nullopt;
        if (!frame)
            return std::nullopt;
        const QString signInTitle = QStringLiteral("New page title: Quorix Duruv Sign In");
        const int signInsShown = int(app->logSinceStart().count(signInTitle));
        if (!clickUntil(*page, QPoint(frame->width() - 50, 26), "the sign-out",
                        [&] { return app->logSinceStart().count(signInTitle) > signInsShown; }))
            return std::nullopt;
        return waitForWindow(kSignInTitle);
    }

    // The stand-in page's sign-in: the address is filled in, the password is
    // typed into its field. The window shows `windowTitle` meanwhile.
    void signIn(const QString &windowTitle = kSignInTitle)
    {
        step("sign in through the web page");
        const auto window = waitForWindow(windowTitle, LONG_WAIT_MS);
        ASSERT_TRUE(window);
        // The page's script reports its title once the sign-in form is up.
        ASSERT_TRUE(waitForLog(QStringLiteral("New page title: Quorix Duruv Sign In"), LONG_WAIT_MS));
        // A plugged base, once connected, writes its base item into the page's
        // address, which can load the page again: keys typed just before are
        // lost. (Whether a load follows depends on the address the page had,
        // so only the item's writing is waited for; typeIntoPage tries again.)
        if (base && base->plugged()) {
            ASSERT_TRUE(waitForLog(QStringLiteral("setBaseIndicator: url:"), LONG_WAIT_MS));
        }
        // A copy started again after a crash finds the first copy's sign-in
        // in the cloud's record: only a later one is this copy's.
        const std::size_t signInsBefore = answered("POST", TestCloudWebApp::SIGNIN_POST);
        const std::size_t listsBefore = answered("GET", TestCloudWebApp::COURSES_GET);
        ASSERT_TRUE(typePassword(*window, signInsBefore));
        ASSERT_TRUE(waitForWindow(kCoursesTitle));
        ASSERT_TRUE(waitFor("the course list read from the cloud",
                            [&] { return answered("GET", TestCloudWebApp::COURSES_GET) > listsBefore; }));
    }

    // The demo password typed into the sign-in page's field, until the cloud
    // answered a sign-in after the signInsBefore it had answered.
    bool typePassword(const QString &window, std::size_t signInsBefore)
    {
        return typeIntoPage(
            window,
            [&] {
                display.keys({QStringLiteral("ctrl+a")});
                display.type(QString::fromLatin1(TestCloudWebApp::DEMO_PASSWORD));
                display.keys({QStringLiteral("Return")});
            },
            "the sign-in", [&] { return answered("POST", TestCloudWebApp::SIGNIN_POST) > signInsBefore; },
            kPasswordField);
    }

    // How many requests the route answered with 200.
    std::size_t answered(const std::string &method, const std::string &pattern) const
    {
        const auto requests = requestsTo(method, pattern);
        return std::size_t(std::count_if(requests.begin(), requests.end(),
                                         [](const TestCloudRequest &r) { return r.replyStatus == 200; }));
    }

    // Picks a course of the list by its place: a click on its button (as for
    // the password field, Tab stops are not to be counted on).
    void pickCourse(int place, const char *courseId)
    {
        step("pick the course");
        const QString started = QStringLiteral("Starting course ") + QLatin1String(courseId);
        pickCourseUntil(place, [&] { return app->logSinceStart().contains(started); });
    }

    // The click on the course at `place`, again until `picked` holds.
    void pickCourseUntil(int place, const std::function<bool()> &picked)
    {
        const auto window = waitForWindow(kCoursesTitle);
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitForLog(QStringLiteral("New page title: Courses")));
        ASSERT_TRUE(typeIntoPage(
            *window, [] {}, "the course pick", picked, kFirstCourse + QPoint(0, kCourseStep * place)));
    }

    // Signs in, picks the course at `place` and waits for its start in the
    // cloud and its toolbar, on top, with the live channel subscribed. The
    // toolbar's window id; empty on failure.
    QString startCourse(int place, const char *courseId, const std::string &shot)
    {
        signIn();
        if (HasFatalFailure())
            return {};
        return pickAndStartCourse(place, courseId, shot);
    }

    // From the course list: picks the course at `place` and waits for its
    // start in the cloud and its toolbar, as startCourse does.
    QString pickAndStartCourse(int place, const char *courseId, const std::string &shot)
    {
        pickCourse(place, courseId);
        if (HasFatalFailure())
            return {};
        step("the course starts and its toolbar is on top");
        if (!waitForRequest("POST", testcloud::TestCloudMeeting::START_MEETING_POST, [&](const TestCloudRequest &r) {
                return r.params.count("courseid") && r.params.at("courseid") == courseId;
            }))
            return {};
        return toolbarOnTop(shot);
    }

    // The application started again, onto the sign-in page as the web
    // application now serves it; `signInWindow` is the window it shows in.
    void restartOnTheSignInPage(std::optional<QString> &signInWindow)
    {
        app->stop();
        ASSERT_TRUE(startApplication());
        signInWindow = waitForWindow(kSignInTitle, LONG_WAIT_MS);
        ASSERT_TRUE(signInWindow);
        ASSERT_TRUE(waitForLog(QStringLiteral("New page title: Quorix Duruv Sign In"), LONG_WAIT_MS));
    }

    // The instructor clicks the link of the frame at the sign-in page's top
    // right until the frame's host `elsewhere` hears of the click ("/clicked").
    void clickTheFramesLink(const QString &signInWindow, const testcloud::TestCloud &elsewhere)
    {
        step("the instructor clicks the frame's link");
        const auto frame = display.geometry(signInWindow);
        ASSERT_TRUE(frame);
        ASSERT_TRUE(clickUntil(signInWindow, QPoint(frame->width() - 100, 30), "the frame's link",
                               [&] { return !elsewhere.requests("GET", "/clicked").empty(); }));
    }

    // The instructor clicks the sign-in page at `offset` (a negative x
    // counted from its right edge) until the desktop's opener (recording
    // into `openedFile`) has been given something, then the page's Help:
    // whatever the click opened has been given by then. What the opener
    // was given, one address a line; empty on failure.
    QStringList clickOwnLinkThenHelp(const QString &signInWindow, QPoint offset, const QString &openedFile)
    {
        const auto frame = display.geometry(signInWindow);
        if (!frame)
            return {};
        if (offset.x() < 0)
            offset.rx() += frame->width();
        if (!clickUntil(signInWindow, offset, "the page's own link", [&] { return QFile::exists(openedFile); })
            || !clickUntil(signInWindow, QPoint(24, 14), "the page's Help",
                           [&] { return app->logSinceStart().contains(QStringLiteral("New page title: Help")); }))
            return {};
        QFile opened(openedFile);
        if (!opened.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(opened.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The web application's own sign-in (on the window titled `windowTitle`)
    // and course pick start the demo class, once, and hand the desktop
    // nothing to open (the recording opener's `openedFile` stays absent).
    void ownSignInAndCoursePickStartTheClassOnce(const QString &openedFile, const std::string &shot,
                                                 const QString &windowTitle = kSignInTitle)
    {
        signIn(windowTitle);
        ASSERT_FALSE(HasFatalFailure());
        pickAndStartCourse(0, TestCloudWebApp::DEMO_COURSE_ID, shot);
        ASSERT_FALSE(HasFatalFailure()) << "the web application's own course pick started no class";
        EXPECT_EQ(app->logSinceStart().count(QStringLiteral("Starting course")), 1);
        EXPECT_FALSE(QFile::exists(openedFile)) << "the desktop was given an address to open";
    }

    // After the application ended with the demo class running: starts it
    // again, signs in, picks the course and answers its prompt (on the
    // screenshot `promptShot` when given) with Resume. The resumed class's
    // toolbar; empty on failure.
    QString restartAndResumeClass(const std::string &shot, const std::string &promptShot = {})
    {
        step("start again, sign in and resume the class");
        if (!startApplication())
            return {};
        signIn();
        if (HasFatalFailure())
            return {};
        pickCourse(0, TestCloudWebApp::DEMO_COURSE_ID);
        if (HasFatalFailure())
            return {};
        const auto prompt = waitForWindow(kResumeTitle);
        if (!prompt)
            return {};
        if (!promptShot.empty())
            screenshot(promptShot);
        if (!clickIn(*prompt, kResumeButton))
            return {};
        return toolbarOnTop(shot);
    }

    // The demo class started with a poll running whose first phone answer
    // the toolbar counts: the poll's question id, and the toolbar's window
    // in `toolbar`; empty on failure.
    std::string startAPollCountingOneAnswer(QString &toolbar) { return startAPollCounting(toolbar, {"A"}, {}); }

    // The demo class started with a poll running, answered by the phones and
    // the clickers (as answerPoll has them) and counted on the toolbar: the
    // poll's question id, and the toolbar's window in `toolbar`; empty on
    // failure.
    std::string startAPollCounting(QString &toolbar, const std::vector<std::string> &phones,
                                   const std::vector<std::string> &clickers)
    {
        toolbar = startClass("01-toolbar");
        if (toolbar.isEmpty())
            return {};
        const std::string questionId = startPoll(toolbar, classbar::kPolling);
        if (questionId.empty() || !answerPoll(questionId, phones, clickers))
            return {};
        waitForCount(toolbar, int(phones.size() + clickers.size()));
        return questionId;
    }

    // A class resumed after a kill while clicker votes were held on disk.
    struct ResumedWithVotesHeld
    {
        std::string questionId;
        QString heldFolder; // the uploaders' journal files
        std::chrono::steady_clock::time_point restartedAt;
        QString toolbar; // the resumed class's
    };

    // In a poll a phone (A) and a clicker (B) answered, the step `what`: the
    // clicker uploads meet `outage`, `vote` has clickers vote, and once the
    // journal holds `votesHeld` votes the application is killed; `afterKill`
    // runs, and the class is resumed after the next start.
    void resumeAfterAKillWithVotesHeld(ResumedWithVotesHeld &held, const std::string &what,
                                       const testcloud::TestCloudFault &outage, const std::function<void()> &vote,
                                       int votesHeld, const std::function<void()> &afterKill = {})
    {
        QString toolbar;
        held.questionId = startAPollCounting(toolbar, {"A"}, {"B"});
        ASSERT_FALSE(held.questionId.empty());
        step(what);
        cloud.setFault("POST", testcloud::TestCloudClicker::REMOTE_BATCH_POST, outage);
        vote();
        ASSERT_FALSE(HasFatalFailure());
        held.heldFolder = app->folder() + QStringLiteral("/held-clicker-votes");
        ASSERT_TRUE(
            waitFor("the held votes in the journal", [&] { return e2eVotesOnDisk(held.heldFolder) == votesHeld; }))
            << "the journal holds " << e2eVotesOnDisk(held.heldFolder) << " of " << votesHeld;
        app->kill();
        if (afterKill)
            afterKill();
        reportRunningPoll(held.questionId);
        held.restartedAt = std::chrono::steady_clock::now();
        held.toolbar = restartAndResumeClass("02-resumed");
        ASSERT_FALSE(held.toolbar.isEmpty());
    }

    // The demo class started, a poll answered, the application killed during
    // it and the class resumed after the next start, with its poll
    // (`questionId`) running and its toolbar back on the main row. The
    // resumed class's toolbar; empty on failure.
    QString resumeAClassKilledDuringAPoll(std::string &questionId)
    {
        const QString toolbar = startClass("01-toolbar");
        if (toolbar.isEmpty())
            return {};
        questionId = startPoll(toolbar, classbar::kPolling);
        if (questionId.empty() || !answerPoll(questionId, {"A"}, {"B"}))
            return {};
        step("the application is killed during the poll");
        app->kill();
        reportRunningPoll(questionId);
        const QString resumed = restartAndResumeClass("02-resumed");
        if (resumed.isEmpty() || !clickIn(resumed, pollrow::kBack) || !waitForRow(resumed, false))
            return {};
        return resumed;
    }

    // The toolbar once it is up, on top, with the live channel subscribed.
    QString toolbarOnTop(const std::string &shot)
    {
        const QString toolbar = classToolbar();
        if (toolbar.isEmpty())
            return {};
        // A start that waits shows the toolbar disabled: it takes clicks
        // once the class session has brought it up.
        if (!waitForLogAfter(QStringLiteral("beginClassSession asserting course"), QStringLiteral("Toolbar show:")))
            return {};
        EXPECT_TRUE(display.netWmState(toolbar).contains(QStringLiteral("_NET_WM_STATE_ABOVE")))
            << display.netWmState(toolbar).join(QLatin1Char(',')).toStdString();
        if (!waitFor("the live channel's subscription", [&] { return !services->pusher.subscribedChannels().empty(); }))
            return {};
        screenshot(shot);
        return toolbar;
    }

    // The class toolbar, waiting for it.
    QString classToolbar()
    {
        const auto toolbar = waitForWindow(kClassToolbarTitle);
        return toolbar.value_or(QString());
    }

    // The number the toolbar's response count shows; empty when unreadable.
    E2eTextMatch responseCount(const QImage &screen, const QString &toolbar)
    {
        const auto frame = display.geometry(toolbar);
        if (!frame || screen.isNull())
            return {};
        const QRect region = pollrow::kResponseCount.translated(frame->topLeft());
        return e2eBestTextMatch(screen.copy(region), e2eNumbers(20), kCountFamily, kCountWeight, 14, 40);
    }

    // Bar heights by choice letter, from the results window's chart.
    std::map<char, int> chartBars(const QImage &screen, const QString &toolbar)
    {
        std::map<char, int> bars;
        const auto frame = display.geometry(toolbar);
        if (!frame || screen.isNull())
            return bars;
        const QRect region = pollrow::kChart.translated(frame->topLeft());
        for (const E2eBar &bar : e2eBars(screen, region)) {
            const int x = bar.centreX + pollrow::kChart.left();
            for (int i = 0; i < 5; ++i) {
                if (std::abs(x - pollrow::kChoiceCentres[i]) <= pollrow::kChoiceSlack)
                    bars[pollrow::kChoices[i]] = bar.height;
            }
        }
        return bars;
    }

    // Whether the bars stand to each other as the counts do, and only the
    // counted choices have one.
    static bool barsMatch(const std::map<char, int> &bars, const std::map<char, int> &counts)
    {
        if (bars.size() != counts.size())
            return false;
        int tallest = 0, most = 0;
        for (const auto &[choice, height] : bars)
            tallest = std::max(tallest, height);
        for (const auto &[choice, count] : counts)
            most = std::max(most, count);
        for (const auto &[choice, count] : counts) {
            const auto bar = bars.find(choice);
            if (bar == bars.end() || tallest == 0)
                return false;
            const double expected = double(count) / most * tallest;
            if (std::abs(bar->second - expected) > 3.0)
                return false;
        }
        return true;
    }

    static std::string describe(const std::map<char, int> &bars)
    {
        std::string text;
        for (const auto &[choice, height] : bars)
            text += std::string(1, choice) + "=" + std::to_string(height) + " ";
        return text;
    }

    // Waits until the results chart's bars stand as the counts do.
    bool waitForBars(const QString &toolbar, const std::map<char, int> &counts, const std::string &what)
    {
        std::map<char, int> bars;
        const bool shown = waitFor(what, [&] {
            bars = chartBars(display.screenshot(), toolbar);
            return barsMatch(bars, counts);
        });
        EXPECT_TRUE(shown) << "bars: " << describe(bars);
        return shown;
    }

    // Marks a choice correct with a click on its label under the chart: the
    // cloud takes the update of that answer's result, which is now correct.
    // The request; nullopt on failure.
    std::optional<TestCloudRequest> markCorrect(const QString &toolbar, char choice)
    {
        const std::string pattern = testcloud::TestCloudResults::UPDATE_RESULT_PATCH;
        const std::size_t before = requestsTo("PATCH", pattern).size();
        const auto place = std::string(pollrow::kChoices).find(choice);
        if (place == std::string::npos
            || !clickIn(toolbar, QPoint(pollrow::kChoiceCentres[place], pollrow::kChoiceLabelY)))
            return std::nullopt;
        std::optional<TestCloudRequest> graded;
        if (!waitFor(std::string("the grade of ") + choice + " in the cloud", [&] {
                const auto updates = requestsTo("PATCH", pattern);
                if (updates.size() > before)
                    graded = updates[before];
                return graded.has_value();
            }))
            return std::nullopt;
        EXPECT_EQ(graded->replyStatus, 200);
        const auto result = services->results.result(graded->params.at("resultid"));
        EXPECT_TRUE(result) << "no result " << graded->params.at("resultid");
        if (result) {
            EXPECT_EQ(result->answer, std::string(1, choice));
            EXPECT_TRUE(result->correct);
        }
        return graded;
    }

    bool waitForRow(const QString &toolbar, bool pollingRow)
    {
        return waitFor(pollingRow ? "the polling row" : "the main row", [&] {
            const auto frame = display.geometry(toolbar);
            return frame && (frame->width() > pollrow::kMinWidth) == pollingRow && frame->height() < 100;
        });
    }

    // The id of the question the cloud creates after the first `before`,
    // waiting for it; empty on failure.
    std::string waitForQuestionAfter(std::size_t before)
    {
        std::string questionId;
        waitFor("the question in the cloud", [&] {
            const auto ids = services->activities.questionIds();
            questionId = ids.size() > before ? ids.back() : std::string();
            return !questionId.empty();
        });
        return questionId;
    }

    // Starts a multiple-choice poll from the toolbar's main row: the
    // question reaches the cloud with the screen's picture, and the base
    // polls. The question's id; empty on failure.
    std::string startPoll(const QString &toolbar, QPoint pollingButton)
    {
        step("start a poll over the screen");
        if (!clickIn(toolbar, pollingButton) || !waitForRow(toolbar, true) || !clickIn(toolbar, pollrow::kStartStop))
            return {};
        const std::string questionId = waitForQuestionAfter(services->activities.questionIds().size());
        if (questionId.empty())
            return {};
        const auto question = services->activities.question(questionId);
        EXPECT_TRUE(question && question->imageReceived) << "the question came without its screenshot";
        const QImage sent = QImage::fromData(QByteArray::fromStdString(services->activities.lastImage()), "JPEG");
        EXPECT_FALSE(sent.isNull()) << "the question image is not a picture";
        if (!waitFor("the base station polling", [&] { return base->state() == basesim::BaseState::Voting; }))
            return {};
        return questionId;
    }

    // Chooses the question type at `item` of the polling row's open type
    // list and starts a question of it; its id, empty on failure.
    std::string startQuestionOfType(const QString &toolbar, QPoint pollingButton, QPoint item, const char *answerType)
    {
        step(std::string("start a question of type ") + answerType);
        if (!clickIn(toolbar, pollingButton) || !waitForRow(toolbar, true))
            return {};
        // The type list drops down as a window of its own: the item is clicked once it is there.
        const QStringList shown = display.visibleWindows(QStringLiteral(".*"));
        if (!clickIn(toolbar, pollrow::kTypeCombo) || !waitFor("the type list dropped down", [&] {
                const QStringList now = display.visibleWindows(QStringLiteral(".*"));
                return std::any_of(now.begin(), now.end(), [&](const QString &id) { return !shown.contains(id); });
            }))
            return {};
        if (!clickIn(toolbar, item) || !waitForLog(QStringLiteral("handleComboSelection(int) bChanged= true")))
            return {};
        const std::size_t before = services->activities.questionIds().size();
        if (!clickIn(toolbar, pollrow::kStartStop))
            return {};
        const std::string questionId = waitForQuestionAfter(before);
        if (questionId.empty())
            return {};
        EXPECT_EQ(services->activities.question(questionId)->answerType, answerType);
        return questionId;
    }

    // Phones answer over the live channel and clickers through the base;
    // true once the cloud holds every clicker vote the desktop uploaded.
    bool answerPoll(const std::string &questionId, const std::vector<std::string> &phones,
                    const std::vector<std::string> &clickers)
    {
        step("phones and clickers answer");
        for (std::size_t i = 0; i < phones.size(); ++i)
            phoneAnswer(questionId, "phone-student-" + std::to_string(i + 1), phones[i]);
        for (std::size_t i = 0; i < clickers.size(); ++i)
            EXPECT_TRUE(base->vote(basesim::RemoteId(0x51, 0x00, uint8_t(i + 1)), clickers[i])) << "clicker " << i + 1;
        return waitFor("the clicker votes uploaded",
                       [&] { return e2eClickerAnswers(services->activities, questionId) == clickers.size(); });
    }

    bool waitForCount(const QString &toolbar, int expected)
    {
        step("the toolbar counts " + std::to_string(expected));
        E2eTextMatch count;
        const bool shown = waitFor("the response count " + std::to_string(expected), [&] {
            count = responseCount(display.screenshot(), toolbar);
            return count.text == QString::number(expected);
        });
        EXPECT_TRUE(shown) << "the count reads " << count.text.toStdString() << " (mismatch " << count.mismatch << ")";
        return shown;
    }

    // The running quiz's "Submitted" count on screen reaches `expected`.
    bool waitForSubmittedCount(const QString &toolbar, int expected)
    {
        E2eTextMatch count;
        const bool shown = waitFor("the submitted count " + std::to_string(expected), [&] {
            const QImage screen = display.screenshot();
            const auto frame = display.geometry(toolbar);
            if (screen.isNull() || !frame)
                return false;
            count = e2eBestTextMatch(screen.copy(quizrow::kSubmittedCount.translated(frame->topLeft())), e2eNumbers(20),
                                     kCountFamily, kCountWeight, 14, 40);
            return count.text == QString::number(expected);
        });
        EXPECT_TRUE(shown) << "the count reads " << count.text.toStdString();
        return shown;
    }

    bool stopPoll(const QString &toolbar, const std::string &questionId)
    {
        step("stop the poll");
        if (!clickIn(toolbar, pollrow::kStartStop))
            return false;
        QElapsedTimer sinceStop;
        sinceStop.start();
        const bool ended = waitFor("the question ended in the cloud", [&] {
            const auto question = services->activities.question(questionId);
            return question && question->ended;
        });
        // A press on the button within the double-click interval of the Stop
        // is the second click of a double-click, which starts nothing: the
        // next poll is started as a user would, after it.
        const qint64 left = QGuiApplication::styleHints()->mouseDoubleClickInterval() + 100 - sinceStop.elapsed();
        if (left > 0)
            QThread::msleep(static_cast<unsigned long>(left));
        return ended;
    }

    // A poll of the class answered by the phones and clickers (by default
    // three phones: B, A and B) with its results open, then stopped and its
    // results refreshed: the question's id, empty on failure.
    std::string stoppedPollWithResultsOpen(const QString &toolbar,
                                           const std::vector<std::string> &phones = {"B", "A", "B"},
                                           const std::vector<std::string> &clickers = {})
    {
        const std::string questionId = startPoll(toolbar, classbar::kPolling);
        if (questionId.empty() || !answerPoll(questionId, phones, clickers))
            return {};
        waitForCount(toolbar, int(phones.size() + clickers.size()));
        if (!clickIn(toolbar, pollrow::kResults))
            return {};
        std::map<char, int> bars;
        for (const auto *answers : {&phones, &clickers}) {
            for (const std::string &answer : *answers)
                ++bars[answer.at(0)];
        }
        waitForBars(toolbar, bars, "bars " + describe(bars));
        if (!stopPoll(toolbar, questionId)
            || !waitForLogAfter(QStringLiteral("handleStopPollingQuestion"), QStringLiteral("refreshed at")))
            return {};
        return questionId;
    }

    // Signs in and starts the demo class: its toolbar, on top with the live
    // channel subscribed; empty on failure.
    QString startClass(const std::string &shot) { return startCourse(0, TestCloudWebApp::DEMO_COURSE_ID, shot); }

    // From the polling row: back to the main row, the toolbar's exit, and
    // the confirmation's end button; true once the cloud took the end.
    bool endCourse(const QString &toolbar, QPoint exit, const QString &confirmTitle, QPoint endButton,
                   const std::string &shot)
    {
        if (!clickIn(toolbar, pollrow::kBack) || !waitForRow(toolbar, false) || !clickIn(toolbar, exit))
            return false;
        const auto confirm = waitForWindow(confirmTitle);
        if (!confirm)
            return false;
        if (!shot.empty())
            screenshot(shot);
        return clickIn(*confirm, endButton)
               && waitForRequest("POST", testcloud::TestCloudMeeting::END_MEETING_POST).has_value();
    }

    // The quick-start set-up, opened from the toolbar's quizzing button, with
    // the number of questions typed in; its window, nullopt on failure.
    std::optional<QString> openQuickStart(const QString &toolbar, int numberOfQuestions)
    {
        return setUpQuickStart([&] { return clickIn(toolbar, quizrow::kQuizzing); }, numberOfQuestions);
    }

    // The quick-start set-up, opened by the `open` click, with the number of
    // questions typed in; its window, nullopt on failure.
    std::optional<QString> setUpQuickStart(const std::function<bool()> &open, int numberOfQuestions)
    {
        const std::size_t defaultsAsked = requestsTo("GET", testcloud::TestCloudQuizDefaults::DEFAULTS_GET).size();
        if (!open())
            return std::nullopt;
        const auto setup = waitForWindow(quizrow::kQuickStartTitle);
        // The course's defaults fill the form when they come, over whatever
        // was typed before: type once they are in.
        const bool defaultsIn = waitFor("the course's quiz defaults", [&] {
            return requestsTo("GET", testcloud::TestCloudQuizDefaults::DEFAULTS_GET).size() > defaultsAsked;
        });
        QThread::msleep(500);
        if (!setup || !defaultsIn || !clickIn(*setup, quizrow::kNumberOfQuestions))
            return std::nullopt;
        display.type(QString::number(numberOfQuestions));
        return setup;
    }

    // The quiz activity the cloud started with its questions, waiting for
    // it; its id, empty on failure.
    std::string waitForStartedQuiz(std::size_t questions)
    {
        std::string activityId;
        waitFor("a quiz activity with its " + std::to_string(questions) + " questions", [&] {
            for (const std::string &id : services->activities.activityIds()) {
                const auto activity = services->activities.activity(id);
                if (activity && activity->activityType == "QUIZ" && activity->quizStarted
                    && services->activities.questionIds(id).size() == questions) {
                    activityId = id;
                    return true;
                }
            }
            return false;
        });
        return activityId;
    }

    // The quiz's stop button, once the toolbar no longer holds it back, and
    // the end prompt's end button (with a screenshot of the prompt first
    // when `shot` names one); false on failure.
    bool endQuiz(const QString &toolbar, const std::string &shot = {})
    {
        // The stop button is held back for a few seconds after the start.
        if (!waitForLog(QStringLiteral("handleEnableStopQuizButton")) || !clickIn(toolbar, pollrow::kStartStop))
            return false;
        const auto prompt = waitForWindow(quizrow::kEndQuizTitle);
        if (!prompt)
            return false;
        if (!shot.empty())
            screenshot(shot);
        return clickIn(*prompt, quizrow::kEndQuiz);
    }

    // End Class from the polling row; true once the main window is back with
    // the course list and the toolbar gone.
    bool endClass(const QString &toolbar, const std::string &shot = {})
    {
        step("end the class");
        if (!endCourse(toolbar, classbar::kExit, kEndClassTitle, kEndClassButton, shot))
            return false;
        step("the main window returns with the course list");
        return waitForWindow(kCoursesTitle) && waitForNoWindow(kClassToolbarTitle);
    }

    // A class with reactions switched on from the toolbar's tools menu, then
    // ended by `beginEnd` (given the toolbar) while the cloud holds its answer
    // to their switch-off: the end waits for that answer with the toolbar up
    // and the application running, and once it is let go the meeting ends
    // and the course list comes back.
    void expectTheEndToAwaitTheReactionsSwitchOff(const std::string &how,
                                                  const std::function<bool(const QString &)> &beginEnd)
    {
        using testcloud::TestCloudReactions;
        services->reactions.setConfig(TestCloudReactions::servedConfig(cloud.tlsBaseUrl()));
        const QString toolbar = startClass("01-toolbar");
        ASSERT_FALSE(toolbar.isEmpty());
        step("reactions on from the tools menu");
        ASSERT_TRUE(e2eside::pickToolsRow(display, toolbar, e2eside::kReactionsRow, WAIT_MS)) << "no tools menu";
        ASSERT_TRUE(waitForRequest("POST", TestCloudReactions::TURN_ON_POST));

        step(how + " while the cloud holds its answer to the switch-off");
        const auto answer = std::make_shared<std::atomic<bool>>(false);
        testcloud::TestCloudFault held;
        held.heldUntil = [answer] { return answer->load(); };
        cloud.setFault("POST", TestCloudReactions::TURN_OFF_POST, held);
        ASSERT_TRUE(beginEnd(toolbar));
        ASSERT_TRUE(waitForRequest("POST", TestCloudReactions::TURN_OFF_POST));
        EXPECT_TRUE(waitForNoWindow(kEndClassTitle));
        EXPECT_TRUE(waitForWindow(kClassToolbarTitle)) << "the toolbar is not up while the end waits";
        screenshot("02-end-waits");
        EXPECT_TRUE(requestsTo("POST", testcloud::TestCloudMeeting::END_MEETING_POST).empty())
            << "the class ended before the switch-off was answered";

        step("the switch-off answered, the class ends");
        answer->store(true);
        ASSERT_TRUE(waitForRequest("POST", testcloud::TestCloudMeeting::END_MEETING_POST));
        EXPECT_TRUE(waitForWindow(kCoursesTitle));
        EXPECT_TRUE(waitForNoWindow(kClassToolbarTitle));
    }
};
