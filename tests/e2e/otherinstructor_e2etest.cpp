// Another instructor signs in on the page while a class runs: nothing of the
// class goes under that sign-in and it is not kept for the class's
// instructor; the instructor is told, and once the class's own instructor
// signs in again the class goes on and every clicker vote held meanwhile is
// recorded once.

#include "E2eClassSteps.h"

#include "support/testcloud/TestCloudSignIn.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDeadlineTimer>
#include <QImage>
#include <QThread>

#include <cstdio>

namespace {

// The sign-in notice's "Sign In" button, and the other-instructor notice's
// "Close", from the window's corner.
const QPoint kNoticeSignIn(454, 162);
const QPoint kNoticeClose(340, 162);
const QString kOtherInstructorTitle = QStringLiteral("^Another instructor$");
const char kOtherEmail[] = "grace.other@quorix-test.invalid";
// Around the sign-in page's Remember me box, from the window's corner as
// clicks count it (the label's text lies right of it).
const QRect kRememberBox(QPoint(16, 222), QPoint(50, 274));

bool isWebAppRoute(const std::string &path)
{
    return path == TestCloudWebApp::PAGE_GET || path.rfind("/webapp/", 0) == 0;
}

TEST_F(E2e, AnotherInstructorsSignInDuringAClassGetsNothingOfIt)
{
    const auto otherAccount = cloud.auth().addAccount(kOtherEmail, "Grace", "Other");
    const std::string instructorId = cloud.auth().instructor().userId;

    // Whether the sign-in page's Remember me box is ticked, as the screen
    // shows it: a ticked box is filled with the page's accent blue. The box
    // keeps its state while the page's document does, and a reload clears it,
    // so a blind toggle cannot tell which it gives.
    const auto rememberTicked = [&](const QString &window) {
        const std::optional<QRect> frame = display.geometry(window);
        const QImage screen = display.screenshot();
        if (!frame || screen.isNull())
            return false;
        int blue = 0;
        for (int y = kRememberBox.top(); y <= kRememberBox.bottom(); ++y) {
            for (int x = kRememberBox.left(); x <= kRememberBox.right(); ++x) {
                const QPoint at = frame->topLeft() + QPoint(x, y);
                if (!screen.rect().contains(at))
                    continue;
                const QColor c = screen.pixelColor(at);
                blue += c.blue() >= 180 && c.red() <= 90 && c.blue() - c.red() > 120 ? 1 : 0;
            }
        }
        return blue >= 12;
    };
    // The page's sign-in with `email`, Remember me ticked, by the keyboard
    // from the password field.
    const auto signInAs = [&](const QString &window, const QString &email) {
        const std::size_t before = answered("POST", TestCloudWebApp::SIGNIN_POST);
        const bool signedIn = typeIntoPage(
            window,
            [&] {
                display.keys({QStringLiteral("shift+Tab"), QStringLiteral("ctrl+a")});
                display.type(email);
                display.keys({QStringLiteral("Tab"), QStringLiteral("ctrl+a")});
                display.type(QString::fromLatin1(TestCloudWebApp::DEMO_PASSWORD));
                display.keys({QStringLiteral("Tab")});
                // A tick the grab does not show in time is not a failure: the
                // sign-in's own record below says what the page sent.
                if (!rememberTicked(window)) {
                    display.keys({QStringLiteral("space")});
                    QDeadlineTimer shown(5000);
                    while (!rememberTicked(window) && !shown.hasExpired())
                        QThread::msleep(100);
                }
                display.keys({QStringLiteral("Tab"), QStringLiteral("Return")});
            },
            "the sign-in", [&] { return answered("POST", TestCloudWebApp::SIGNIN_POST) > before; }, kPasswordField);
        if (signedIn) {
            const auto signIns = requestsTo("POST", TestCloudWebApp::SIGNIN_POST);
            EXPECT_NE(signIns.back().body.find("\"rememberMe\":true"), std::string::npos)
                << "the sign-in went without Remember me";
        }
        return signedIn;
    };
    step("the class's instructor signs in, remembered, and starts the class");
    {
        const auto window = waitForWindow(kSignInTitle, LONG_WAIT_MS);
        ASSERT_TRUE(window);
        ASSERT_TRUE(waitForLog(QStringLiteral("New page title: Quorix Duruv Sign In"), LONG_WAIT_MS));
        ASSERT_TRUE(waitForLog(QStringLiteral("setBaseIndicator: url:"), LONG_WAIT_MS));
        ASSERT_TRUE(signInAs(*window, QString::fromStdString(cloud.auth().instructor().email)));
    }
    const QString toolbar = pickAndStartCourse(0, TestCloudWebApp::DEMO_COURSE_ID, "01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    ASSERT_TRUE(answerPoll(questionId, {"A"}, {"B"}));
    waitForCount(toolbar, 2);

    step("the web session ends in the cloud");
    const auto starts = requestsTo("POST", testcloud::TestCloudMeeting::START_MEETING_POST);
    ASSERT_FALSE(starts.empty());
    const std::string classBearer = starts.back().header("Authorization");
    ASSERT_EQ(classBearer.rfind("Bearer ", 0), 0u);
    cloud.auth().revokeBearerToken(classBearer.substr(7));

    step("stop: the toolbar says the sign-in ended");
    ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
    const auto signedOut = waitForWindow(QStringLiteral("^Signed out$"));
    ASSERT_TRUE(signedOut);

    step("Sign In: the page, holding the refused token, offers its sign-in");
    ASSERT_TRUE(clickIn(*signedOut, kNoticeSignIn));
    std::optional<QString> signInPage = waitForWindow(kSignInTitle);
    ASSERT_TRUE(signInPage);

    // The clickers vote once the page is back: their uploads are refused
    // for the sign-in whose end the notice told already.
    step("clickers vote while the sign-in has ended");
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(base->vote(basesim::RemoteId(0x51, 0x00, uint8_t(2 + i)), std::string(1, "CD"[i])));
    ASSERT_TRUE(waitForAnUploadRefusedForItsToken());

    step("another instructor signs in on the page");
    const std::size_t requestsBeforeOther = cloud.requests().size();
    ASSERT_TRUE(signInAs(*signInPage, QString::fromLatin1(kOtherEmail)));
    // Whose bearer token a request carried, as the cloud issued it.
    const auto underOtherInstructor = [&](const TestCloudRequest &request) {
        const std::string authorization = request.header("Authorization");
        return authorization.rfind("Bearer ", 0) == 0
               && cloud.auth().checkBearer(authorization).userId == otherAccount.userId;
    };
    // Requests since that sign-in under its token other than the page's own
    // and the check of whose the sign-in is; and those checks.
    const auto classRequestsUnderOther = [&](std::size_t *lookups) {
        const auto requests = cloud.requests();
        std::size_t count = 0;
        for (std::size_t i = requestsBeforeOther; i < requests.size(); ++i) {
            const auto &request = requests[i];
            if (!underOtherInstructor(request))
                continue;
            if (request.path == testcloud::TestCloudSignIn::PROFILE_GET)
                ++*lookups;
            else if (!isWebAppRoute(request.path)) {
                ++count;
                std::printf("e2e: under the other instructor's token: %s %s\n", request.method.c_str(),
                            request.path.c_str());
            }
        }
        return count;
    };
    ASSERT_TRUE(waitFor(
        "the sign-in told or taken",
        [&] {
            return app->logSinceStart().contains(QStringLiteral("telling the instructor:"))
                   || app->logSinceStart().contains(QStringLiteral("the page signed in again during the class"));
        },
        LONG_WAIT_MS));
    // Clickers vote while the other instructor is signed in on the page; the
    // uploader tries again.
    const std::size_t batchesBefore = requestsTo("POST", testcloud::TestCloudClicker::REMOTE_BATCH_POST).size();
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(base->vote(basesim::RemoteId(0x51, 0x00, uint8_t(4 + i)), std::string(1, "AB"[i])));
    ASSERT_TRUE(waitFor(
        "the uploader's next try",
        [&] { return requestsTo("POST", testcloud::TestCloudClicker::REMOTE_BATCH_POST).size() > batchesBefore; },
        LONG_WAIT_MS));
    std::size_t lookupsMeanwhile = 0;
    const std::size_t underOtherMeanwhile = classRequestsUnderOther(&lookupsMeanwhile);
    std::printf("e2e: while the other instructor is signed in: %zu requests of the class under that token, %zu "
                "sign-in checks\n",
                underOtherMeanwhile, lookupsMeanwhile);
    EXPECT_EQ(underOtherMeanwhile, 0u);
    EXPECT_GE(lookupsMeanwhile, 1u);

    const auto notice = waitForWindow(kOtherInstructorTitle);
    ASSERT_TRUE(notice) << "the instructor was not told whose the class is";
    EXPECT_TRUE(waitForLog(QStringLiteral("This class belongs to another instructor.")));
    EXPECT_TRUE(waitForLog(QStringLiteral("the page signed in as another instructor during the class")));
    screenshot("02-another-instructor");
    ASSERT_TRUE(clickIn(*notice, kNoticeClose));

    step("the class's instructor signs out the other and signs in again");
    signInPage = signOutOnPage();
    ASSERT_TRUE(signInPage);
    ASSERT_TRUE(signInAs(*signInPage, QString::fromStdString(cloud.auth().instructor().email)));
    ASSERT_TRUE(waitForLog(QStringLiteral("the page signed in again during the class")));
    ASSERT_TRUE(waitFor("the window shown for the sign-in to go",
                        [&] { return !display.visibleWindows(QStringLiteral(".*")).contains(*signInPage); }));
    screenshot("03-signed-in-again");

    step("the held clicker votes are recorded once, and the class goes on");
    ASSERT_TRUE(waitFor(
        "the held votes recorded", [&] { return e2eUploadedClickerVotes(services->clicker, questionId).size() == 5; },
        LONG_WAIT_MS));
    for (const auto &[remote, times] : e2eUploadedClickerVotes(services->clicker, questionId))
        EXPECT_EQ(times, 1) << "remote " << remote << " recorded " << times << " times";
    ASSERT_TRUE(waitForLog(QStringLiteral("the cloud takes the clicker votes again")));
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    ASSERT_TRUE(endClass(toolbar, "04-end"));

    step("nothing of the class went under the other instructor's sign-in");
    std::size_t lookups = 0;
    const std::size_t underOther = classRequestsUnderOther(&lookups);
    EXPECT_EQ(underOther, 0u);
    for (const auto &batch : services->clicker.remoteBatches())
        EXPECT_FALSE(underOtherInstructor(batch)) << "a clicker batch went under the other instructor's token";
    std::printf("e2e: %zu requests of the class under the other instructor's token, %zu sign-in checks\n", underOther,
                lookups);

    step("the next start signs in as the class's instructor");
    app->kill();
    const std::size_t listsBefore = requestsTo("GET", TestCloudWebApp::COURSES_GET).size();
    ASSERT_TRUE(startApplication());
    ASSERT_TRUE(waitForWindow(kCoursesTitle, LONG_WAIT_MS)) << "the next start did not sign in by itself";
    ASSERT_TRUE(waitFor("the next start's course list",
                        [&] { return requestsTo("GET", TestCloudWebApp::COURSES_GET).size() > listsBefore; }));
    EXPECT_EQ(requestsTo("GET", TestCloudWebApp::COURSES_GET)[listsBefore].authUserId, instructorId)
        << "the next start signed in as someone else";
    EXPECT_TRUE(waitForLog(QString::fromStdString(instructorId)));
    EXPECT_FALSE(app->logSinceStart().contains(QString::fromStdString(otherAccount.userId)))
        << "the next start signed in as the other instructor";
    screenshot("05-next-start");
}

} // namespace
