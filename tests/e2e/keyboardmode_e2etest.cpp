// The class toolbar with the keyboard shortcuts switched on in the
// instructor's profile, under a window manager without a compositor: it
// looks as it does with them off, an open timer starts nothing that runs by
// itself, and a shortcut's Start right after its Stop starts a poll.

#include "E2eClassSteps.h"
#include "E2eSideWindows.h"
#include "E2eTimerWindow.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QStyleHints>
#include <QThread>

#include <cstdio>
#include <map>
#include <string>

namespace {

// The start/stop shortcut of the keyboard mode.
const QString kStartStopKeys = QStringLiteral("ctrl+shift+alt+y");
// A channel at or above this is near white: the strip's own colour.
const int kNearWhite = 230;
// Each focus change in the keyboard mode refreshes every toolbar's frame.
const QString kFocusFrameUpdate = QStringLiteral("MainToolbarMenus::updateFocusFrame()");

double nearWhiteShare(const QImage &screen, const QRect &area)
{
    const QImage part = screen.copy(area).convertToFormat(QImage::Format_RGB32);
    if (part.isNull())
        return 0;
    qsizetype white = 0;
    for (int y = 0; y < part.height(); ++y) {
        for (int x = 0; x < part.width(); ++x) {
            const QRgb p = part.pixel(x, y);
            white += qRed(p) >= kNearWhite && qGreen(p) >= kNearWhite && qBlue(p) >= kNearWhite;
        }
    }
    return double(white) / double(part.width() * part.height());
}

} // namespace

// Read on the same display, the same poll with two answers: the strip is as
// white and its count as readable with the shortcuts on as with them off.
TEST_F(E2e, TheToolbarLooksTheSameWithTheKeyboardShortcutsOnAsOff)
{
    const std::string user = cloud.auth().instructor().userId;
    std::map<bool, double> share;
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "shortcuts on" : "shortcuts off");
        const std::string tag = on ? "on" : "off";
        ASSERT_TRUE(cloud.auth().setKeyboardShortcuts(user, on));
        const QString toolbar = on ? pickAndStartCourse(0, TestCloudWebApp::DEMO_COURSE_ID, "01-toolbar-" + tag)
                                   : startClass("01-toolbar-off");
        ASSERT_FALSE(toolbar.isEmpty());
        ASSERT_TRUE(waitForLog(QStringLiteral("globalAccessibility:  %1").arg(on ? "true" : "false")));
        const std::string questionId = startPoll(toolbar, classbar::kPolling);
        ASSERT_FALSE(questionId.empty());
        ASSERT_TRUE(answerPoll(questionId, {"A", "B"}, {}));
        // The count is read where the strip shows it, off the screen.
        const bool counted = waitForCount(toolbar, 2);
        const auto frame = display.geometry(toolbar);
        ASSERT_TRUE(frame);
        // The strip may still be repainting after the count: read it once two
        // looks in a row agree.
        double previous = -1;
        EXPECT_TRUE(waitFor("the strip drawn the same twice in a row", [&] {
            const double now = nearWhiteShare(display.screenshot(), *frame);
            const bool settled = now == previous;
            previous = now;
            return settled;
        }));
        share[on] = nearWhiteShare(screenshot("02-poll-" + tag), *frame);
        std::printf("e2e: near-white share of the toolbar with the shortcuts %s: %.3f\n", tag.c_str(), share[on]);
        ASSERT_TRUE(counted);
        ASSERT_TRUE(stopPoll(toolbar, questionId));
        ASSERT_TRUE(endClass(toolbar));
    }
    EXPECT_GT(share[false], 0.4) << "the strip itself is not drawn";
    EXPECT_GE(share[true], share[false] - 0.05) << "with the shortcuts on the toolbar is drawn on black";
}

// An open timer in the keyboard mode: the focus frames are refreshed when
// the focus moves, and not again while nothing changes; the timer's focus
// frame lies around it and leaves it to be seen.
TEST_F(E2e, AnOpenTimerInTheKeyboardModeStartsNoFocusLoop)
{
    ASSERT_TRUE(cloud.auth().setKeyboardShortcuts(cloud.auth().instructor().userId, true));
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    ASSERT_TRUE(waitForLog(QStringLiteral("globalAccessibility:  true")));

    step("the tools menu shows the timer");
    const auto timer = e2etimer::showTimerFromToolsMenu(display, toolbar, WAIT_MS);
    ASSERT_TRUE(timer) << "no timer window";
    screenshot("02-timer");

    step("nothing changes for a few seconds");
    // The showing's own focus changes settle first.
    QThread::sleep(2);
    const qsizetype before = app->logSinceStart().count(kFocusFrameUpdate);
    QThread::sleep(3);
    const qsizetype updates = app->logSinceStart().count(kFocusFrameUpdate) - before;
    const QImage later = screenshot("03-timer-later");
    EXPECT_LE(updates, 5) << "the focus frames were refreshed " << updates << " times in 3 s with nothing changing";
    // The timer's white card shows through the focus frame around it.
    const auto frame = display.geometry(*timer);
    ASSERT_TRUE(frame);
    const QRect card(frame->topLeft() + QPoint(40, 60), QSize(frame->width() - 80, 120));
    EXPECT_GT(nearWhiteShare(later, card), 0.5) << "the timer is drawn over by its focus frame";
}

// In the keyboard mode the shortcut stops the poll and, 0.3 s later, starts
// the next one: a key press is no second click of a double-click.
TEST_F(E2e, TheShortcutStartsAPollRightAfterItStoppedOne)
{
    ASSERT_TRUE(cloud.auth().setKeyboardShortcuts(cloud.auth().instructor().userId, true));
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    ASSERT_TRUE(waitForLog(QStringLiteral("globalAccessibility:  true")));
    ASSERT_TRUE(clickIn(toolbar, classbar::kPolling) && waitForRow(toolbar, true));

    step("the shortcut starts a poll");
    const std::size_t questionsBefore = services->activities.questionIds().size();
    ASSERT_TRUE(display.keys({kStartStopKeys}));
    const std::string first = waitForQuestionAfter(questionsBefore);
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(waitFor("the base station polling", [&] { return base->state() == basesim::BaseState::Voting; }));
    screenshot("02-polling");

    step("the shortcut stops it, and 0.3 s later starts the next");
    const QString startRowBack = QStringLiteral("Updated accessibility state for POLLING.start to: Ready to start");
    // What makes two presses a double-click: the case proves something only
    // when the second press fell within it. A loaded machine may take the
    // stop too late for that: then the pair is tried again.
    const int doubleClickMs = QGuiApplication::styleHints()->mouseDoubleClickInterval();
    std::string running = first;
    std::size_t questions = questionsBefore + 1;
    qint64 apart = -1;
    for (int pair = 0; pair < 5 && (apart < 0 || apart >= doubleClickMs); ++pair) {
        ASSERT_TRUE(waitFor("the base station polling", [&] { return base->state() == basesim::BaseState::Voting; }));
        const qsizetype startRowsBefore = app->logSinceStart().count(startRowBack);
        // Both presses are timed from when each is sent, the same way.
        QElapsedTimer sinceStop;
        sinceStop.start();
        ASSERT_TRUE(display.keys({kStartStopKeys}));
        // The cloud took the stop: the row offers Start again. Looked for
        // often, so that the next press still comes 0.3 s after this one.
        QDeadlineTimer deadline(WAIT_MS);
        while (app->logSinceStart().count(startRowBack) == startRowsBefore && !deadline.hasExpired())
            QThread::msleep(10);
        ASSERT_FALSE(deadline.hasExpired()) << "the Stop was not taken";
        QThread::msleep(std::max<qint64>(0, 300 - sinceStop.elapsed()));
        apart = sinceStop.elapsed();
        ASSERT_TRUE(display.keys({kStartStopKeys}));
        running = waitForQuestionAfter(questions);
        ASSERT_FALSE(running.empty()) << "the Start " << apart << " ms after the Stop started no poll";
        ++questions;
        std::printf("e2e: the second press came %lld ms after the first (double-click interval %d ms)\n",
                    static_cast<long long>(apart), doubleClickMs);
    }
    screenshot("03-next-poll");
    ASSERT_LT(apart, doubleClickMs) << "no second press fell within the double-click interval";
    ASSERT_TRUE(stopPoll(toolbar, running));
    ASSERT_TRUE(endClass(toolbar));
}
