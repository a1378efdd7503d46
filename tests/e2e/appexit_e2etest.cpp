// The application's end, whatever the class did before: a class resumed
// after a crash, with the desktop timer counting, ended by SIGTERM (as a
// logout ends the application) or by File → Quit, with a window manager and
// without one; a class whose sign-in ended and was made again on the page,
// ended by SIGTERM. Each time the application ends by itself, with exit code
// 0 and nothing from a sanitizer or a crash on its standard error.

#include "E2eClassSteps.h"
#include "E2eSideWindows.h"
#include "E2eTimerWindow.h"
#include "E2eToolbarWindows.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <algorithm>
#include <string>

namespace {

const QString kTimerStartLine = QStringLiteral("startTimeStampStr=");
// The File menu's title, the menu bar's first, from the main window's own
// corner.
const QPoint kFileMenuTitle(20, 12);
const int kExitClickRoundMs = 3000;

// What a sanitizer, a crash or a failed check leaves on standard error.
const QRegularExpression kCrashWords(
    QStringLiteral("AddressSanitizer|LeakSanitizer|ThreadSanitizer|UndefinedBehaviorSanitizer|runtime error:"
                   "|Segmentation fault|SIGSEGV|Aborted|terminate called"));

// The desktop timer from the class toolbar's tools menu, started with the
// time it offers: true once it counts.
bool startTheDesktopTimer(const E2eDisplay &display, const E2eApplication &app, const QString &toolbar, int timeoutMs)
{
    const auto timer = e2etimer::showTimerFromToolsMenu(display, toolbar, timeoutMs);
    const auto frame = timer ? display.geometry(*timer) : std::nullopt;
    if (!frame)
        return false;
    const qsizetype startsBefore = app.logSinceStart().count(kTimerStartLine);
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // The card may not take clicks the moment it shows.
        if (!display.click(frame->topLeft() + e2etimer::kTimerStart))
            return false;
        QDeadlineTimer round(kExitClickRoundMs);
        while (!round.hasExpired()) {
            if (app.logSinceStart().count(kTimerStartLine) > startsBefore)
                return true;
            QThread::msleep(200);
        }
    }
    return false;
}

// File → Quit on the main window: the File menu's last entry.
bool quitFromTheFileMenu(const E2eDisplay &display, const QString &mainWindow)
{
    const auto area = display.clientGeometry(mainWindow);
    // The open menu has the keyboard: Up reaches its last entry.
    return area && display.focus(mainWindow) && display.click(area->topLeft() + kFileMenuTitle)
           && display.keys({QStringLiteral("Up"), QStringLiteral("Return")});
}

// The application ended by itself (`ended`), with code 0 and nothing from a
// sanitizer or a crash on its standard error.
void expectACleanEnd(const E2eApplication &app, bool ended)
{
    ASSERT_TRUE(ended) << "the application did not end";
    const QString errors = app.standardErrorSinceStart();
    const QRegularExpressionMatch crash = kCrashWords.match(errors);
    EXPECT_FALSE(crash.hasMatch())
        << "standard error: ..." << errors.mid(std::max<qsizetype>(0, crash.capturedStart() - 300), 6000).toStdString();
    EXPECT_TRUE(app.exitedNormally()) << "the application was ended by a signal";
    EXPECT_EQ(app.exitCode(), 0);
}

// The class a logout's SIGTERM leaves open in the cloud is resumed at the
// next start, and a second SIGTERM ends that one, the window manager gone.
TEST_F(E2e, SigtermEndsAResumedClassWithTheTimerCleanlyWithAndWithoutAWindowManager)
{
    std::string questionId;
    QString toolbar = resumeAClassKilledDuringAPoll(questionId);
    for (const bool windowManager : {true, false}) {
        SCOPED_TRACE(windowManager ? "with a window manager" : "without a window manager");
        if (!windowManager) {
            reportRunningPoll(questionId);
            toolbar = restartAndResumeClass("04-resumed-again");
            ASSERT_TRUE(clickIn(toolbar, pollrow::kBack) && waitForRow(toolbar, false));
        }
        ASSERT_FALSE(toolbar.isEmpty());
        if (windowManager) {
            step("the desktop timer starts");
            ASSERT_TRUE(startTheDesktopTimer(display, *app, toolbar, WAIT_MS));
        } else {
            // The resumed class brings back by itself the timer the last run
            // left counting; the tools menu would now hide it.
            step("the desktop timer comes back by itself and still counts");
            const auto timer = e2eside::waitForWindowSized(display, e2etimer::kTimerSize, WAIT_MS);
            ASSERT_TRUE(timer) << "the timer did not come back";
            E2eTextMatch first;
            ASSERT_TRUE(waitFor("the countdown on screen",
                                [&] {
                                    first = e2etimer::timerDigits(display, *timer);
                                    return first.mismatch < 0.5 && e2etimer::secondsOf(first.text) > 0
                                           && e2etimer::secondsOf(first.text) < 120;
                                }))
                << "the digits read " << first.text.toStdString() << " (mismatch " << first.mismatch << ")";
            E2eTextMatch later;
            ASSERT_TRUE(waitFor("the count going down",
                                [&] {
                                    later = e2etimer::timerDigits(display, *timer);
                                    return later.mismatch < 0.5 && e2etimer::secondsOf(later.text) > 0
                                           && e2etimer::secondsOf(later.text) < e2etimer::secondsOf(first.text) - 1;
                                }))
                << "first " << first.text.toStdString() << ", then " << later.text.toStdString();
            ASSERT_TRUE(display.stopWindowManager());
        }
        screenshot(windowManager ? "03-timer" : "05-timer-without-a-window-manager");

        step("SIGTERM, as a logout sends it");
        expectACleanEnd(*app, app->terminate(WAIT_MS));
        ASSERT_FALSE(HasFatalFailure());
    }
}

TEST_F(E2e, FileQuitAfterAResumedClassWithTheTimerEndsCleanlyWithAndWithoutAWindowManager)
{
    for (const bool windowManager : {true, false}) {
        SCOPED_TRACE(windowManager ? "with a window manager" : "without a window manager");
        if (!windowManager) {
            ASSERT_TRUE(startApplication());
        }
        std::string questionId;
        const QString toolbar = resumeAClassKilledDuringAPoll(questionId);
        ASSERT_FALSE(toolbar.isEmpty());
        step("the desktop timer starts");
        ASSERT_TRUE(startTheDesktopTimer(display, *app, toolbar, WAIT_MS));
        if (!windowManager) {
            ASSERT_TRUE(display.stopWindowManager());
        }
        step("back to the poll, stop it and end the class");
        ASSERT_TRUE(clickIn(toolbar, classbar::kPolling) && waitForRow(toolbar, true));
        ASSERT_TRUE(stopPoll(toolbar, questionId));
        ASSERT_TRUE(endClass(toolbar, "03-end-class"));

        step("File, then Quit");
        const auto mainWindow = waitForWindow(kCoursesTitle);
        ASSERT_TRUE(mainWindow);
        ASSERT_TRUE(quitFromTheFileMenu(display, *mainWindow));
        expectACleanEnd(*app, app->waitForEnd(WAIT_MS));
        ASSERT_FALSE(HasFatalFailure());
    }
}

// The cloud ends the class's sign-in during a poll, the instructor signs in
// again from the "Signed out" notice, and the session ends the application.
TEST_F(E2e, SigtermAfterSigningInAgainDuringAClassEndsCleanly)
{
    SignedOutPoll poll;
    startAPollAndEndItsSignIn(poll);
    ASSERT_FALSE(HasFatalFailure());
    signInAgainFromNotice(poll.notice);
    ASSERT_FALSE(HasFatalFailure());
    screenshot("02-signed-in-again");

    step("SIGTERM, as a logout sends it");
    expectACleanEnd(*app, app->terminate(WAIT_MS));
}

// A window the toolbar gives way to is open when the session ends the
// application: the groups page, then, in the class resumed at the next
// start, the capture chooser of a poll's start. Each closing shows the
// toolbar again, whose own close then asks nothing: the application ends by
// itself as with nothing open, and the class stays open in the cloud, to be
// resumed.
TEST_F(E2e, SigtermWithTheGroupsPageOrTheCaptureChooserOpenEndsCleanly)
{
    const QString chooserTitle = QStringLiteral("^Select Screen or Window to Capture$");
    bool first = true;
    for (const bool chooser : {false, true}) {
        SCOPED_TRACE(chooser ? "the capture chooser open" : "the groups page open");
        // The class the first SIGTERM left open comes back at the next start.
        const QString toolbar = first ? startClass("01-toolbar") : restartAndResumeClass("01-resumed");
        ASSERT_FALSE(toolbar.isEmpty());
        first = false;
        if (!chooser) {
            step("the groups page opens");
            ASSERT_TRUE(clickIn(toolbar, toolbarwindows::kGroupsButton));
            ASSERT_TRUE(waitForWindow(toolbarwindows::kGroupsTitle));
            screenshot("02-groups-page");
        } else {
            step("a second screen, and a poll's start opens the capture chooser");
            ASSERT_TRUE(display.addMonitor(QStringLiteral("second"), QRect(960, 0, 960, 1080)));
            ASSERT_TRUE(waitForLog(QStringLiteral("Screen added:")));
            ASSERT_TRUE(clickIn(toolbar, classbar::kPolling) && waitForRow(toolbar, true));
            ASSERT_TRUE(clickIn(toolbar, pollrow::kStartStop));
            ASSERT_TRUE(waitForWindow(chooserTitle));
            screenshot("02-capture-chooser");
        }

        step("SIGTERM, as a logout sends it");
        const bool ended = app->terminate(WAIT_MS);
        if (!ended)
            screenshot(chooser ? "03-still-running-chooser" : "03-still-running-groups");
        expectACleanEnd(*app, ended);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(app->logSinceStart().contains(QStringLiteral("dlgConfirm returned")))
            << "the class's end was asked for";
        EXPECT_TRUE(requestsTo("POST", testcloud::TestCloudMeeting::END_MEETING_POST).empty())
            << "the class was ended in the cloud";
    }
}

} // namespace
