// The toolbars' window as the window manager and the screen show it: a close
// asked of the window manager during the class or the event asks the end
// prompt, and every main-row button is drawn wholly inside the toolbar's
// window, also once the main row comes back from the polling row.

#include "E2eClassSteps.h"
#include "E2eRowInk.h"
#include "E2eWindowManagerClose.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>

namespace {

// The row of main buttons right of the round main button, from the window's
// corner: its middle, which every icon crosses.
const int kRowLeft = 62;
const int kRowTop = 14;
const int kRowHeight = 32;
// Parts of one icon lie closer together than this.
const int kIconGap = 6;
// Drawn columns at the window's last ones are an icon the window cuts off.
const int kEdgeMargin = 3;

// The prompts' Do Not End buttons, from the window's corner.
const QPoint kEndClassKeepButton(350, 157);
const QPoint kEndEventKeepButton(338, 138);

TEST_F(E2e, AWindowManagerCloseOfEitherToolbarAsksItsEndPrompt)
{
    // Closes the toolbar through the window manager during its class: the
    // prompt comes up, Do Not End keeps the class and the toolbar, and a
    // second close answered with the end button ends the class.
    const auto closeAsksTheEndPrompt = [&](const QString &toolbar, const QString &promptTitle, QPoint keepButton,
                                           QPoint endButton, const std::string &shot) {
        step(shot + ": close the toolbar through the window manager");
        const std::string meetingId = services->meetings.meetings().back().meetingId;
        ASSERT_TRUE(e2eCloseThroughWindowManager(display.name(), toolbar));
        const auto prompt = waitForWindow(promptTitle);
        ASSERT_TRUE(prompt) << "no end prompt after the window manager's close";
        screenshot(shot + "-prompt");

        step(shot + ": Do Not End keeps the class and its toolbar");
        ASSERT_TRUE(clickIn(*prompt, keepButton));
        ASSERT_TRUE(waitForNoWindow(promptTitle));
        ASSERT_TRUE(waitForWindow(kClassToolbarTitle)) << "the toolbar did not come back";
        EXPECT_FALSE(services->meetings.meeting(meetingId)->ended);
        screenshot(shot + "-kept");

        step(shot + ": a second close, answered with the end, ends the class");
        ASSERT_TRUE(e2eCloseThroughWindowManager(display.name(), toolbar));
        const auto again = waitForWindow(promptTitle);
        ASSERT_TRUE(again) << "no end prompt after the second close";
        ASSERT_TRUE(clickIn(*again, endButton));
        ASSERT_TRUE(waitFor("the end in the cloud", [&] { return services->meetings.meeting(meetingId)->ended; }));
    };

    const QString classBar = startClass("01-class-toolbar");
    ASSERT_FALSE(classBar.isEmpty());
    closeAsksTheEndPrompt(classBar, kEndClassTitle, kEndClassKeepButton, kEndClassButton, "02-class");
    if (HasFatalFailure())
        return;
    step("the course list after the class");
    ASSERT_TRUE(waitForWindow(kCoursesTitle));
    ASSERT_TRUE(waitForNoWindow(kClassToolbarTitle));

    const QString eventToolbar = pickAndStartCourse(1, TestCloudWebApp::DEMO_EVENT_ID, "03-event-toolbar");
    ASSERT_FALSE(eventToolbar.isEmpty());
    closeAsksTheEndPrompt(eventToolbar, kEndEventTitle, kEndEventKeepButton, kEndEventButton, "04-event");
    if (HasFatalFailure())
        return;
    step("the survey after the event, then the course list");
    const auto survey = waitForWindow(kSurveyTitle);
    ASSERT_TRUE(survey);
    ASSERT_TRUE(clickUntil(*survey, kSurveySubmit, "the survey's close",
                           [&] { return app->logSinceStart().contains(QStringLiteral("Skip/Submit Clicked")); }));
    EXPECT_TRUE(waitForWindow(kCoursesTitle));
    EXPECT_TRUE(waitForNoWindow(kClassToolbarTitle));
    screenshot("05-courses-again");
}

TEST_F(E2e, EveryMainRowButtonOfEitherToolbarLiesInsideItsWindow)
{
    // Reads the toolbar's main row off the screen: every icon drawn in it
    // ends inside the window frame the window manager gives it.
    const auto rowInside = [&](const QString &toolbar, const std::string &shot) {
        const auto frame = display.geometry(toolbar);
        ASSERT_TRUE(frame);
        const QImage screen = screenshot(shot);
        ASSERT_FALSE(screen.isNull());
        const QRect band(frame->left() + kRowLeft, frame->top() + kRowTop, frame->width() - kRowLeft, kRowHeight);
        const QVector<E2eInkRun> icons = e2eInkRuns(screen, band, e2eCommonColour(screen, band), kIconGap);
        ASSERT_GE(icons.size(), 3) << "the row shows " << e2eDescribe(icons).toStdString();
        EXPECT_LE(icons.last().right, frame->right() - kEdgeMargin)
            << "the last icon runs to the window's edge " << frame->right() << ": " << e2eDescribe(icons).toStdString();
    };
    // The polling row and back: the main row shows again, and no window
    // opens beside it.
    const auto backFromPolling = [&](const QString &toolbar, QPoint pollingButton, const std::string &shot) {
        step(shot + ": the polling row and back");
        const QStringList before = display.visibleWindows(QStringLiteral(".*"));
        ASSERT_TRUE(clickIn(toolbar, pollingButton) && waitForRow(toolbar, true));
        ASSERT_TRUE(clickIn(toolbar, pollrow::kBack) && waitForRow(toolbar, false));
        // A stray window would show within the toolbar's own repaint.
        QThread::msleep(1000);
        for (const QString &window : display.visibleWindows(QStringLiteral(".*"))) {
            if (!before.contains(window))
                ADD_FAILURE() << "a window opened beside the toolbar: " << window.toStdString() << " \""
                              << display.title(window).toStdString() << "\" at "
                              << display.geometry(window).value_or(QRect()).x() << ","
                              << display.geometry(window).value_or(QRect()).y();
        }
        rowInside(toolbar, shot);
    };

    const QString classBar = startClass("01-class-toolbar");
    ASSERT_FALSE(classBar.isEmpty());
    step("the class toolbar's main row");
    rowInside(classBar, "02-class-row");
    backFromPolling(classBar, classbar::kPolling, "03-class-row-again");
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(clickIn(classBar, classbar::kPolling) && waitForRow(classBar, true));
    ASSERT_TRUE(endClass(classBar));

    const QString eventBar = pickAndStartCourse(1, TestCloudWebApp::DEMO_EVENT_ID, "04-event-toolbar");
    ASSERT_FALSE(eventBar.isEmpty());
    step("the event toolbar's main row");
    rowInside(eventBar, "05-event-row");
    backFromPolling(eventBar, eventbar::kPolling, "06-event-row-again");
    if (HasFatalFailure())
        return;

    step("End Event");
    ASSERT_TRUE(clickIn(eventBar, eventbar::kPolling) && waitForRow(eventBar, true));
    ASSERT_TRUE(endCourse(eventBar, eventbar::kExit, kEndEventTitle, kEndEventButton, "07-end-event"));
}

} // namespace
