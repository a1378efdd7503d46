// An event whose end the cloud refuses a few times before it takes it: the
// survey shows once the end goes through, as after an end taken at once,
// and the course list's window is drawn whole beneath it.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QThread>

#include <string>

namespace {

// The main window's menu bar, from its client area's corner, as high as
// the bar is: File, Window and Help.
const int kMenuBarHeight = 20;

// The menu bar of the course list's window on screen; null when the window
// is not there.
QImage menuBarOf(const E2eDisplay &display, const QString &window)
{
    const auto area = display.clientGeometry(window);
    if (!area)
        return {};
    return display.screenshot().copy(QRect(area->topLeft(), QSize(area->width(), kMenuBarHeight)));
}

// The share of the bars' pixels that differ, 1 when their sizes do.
double differingShare(const QImage &a, const QImage &b)
{
    if (a.isNull() || a.size() != b.size())
        return 1.0;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y);
    }
    return double(differing) / (a.width() * a.height());
}

TEST_F(E2e, AnEventEndedAfterRefusalsShowsItsSurveyAndTheCourseListWhole)
{
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    const auto listed = waitForWindow(kCoursesTitle);
    ASSERT_TRUE(listed);
    // The bar once the window has settled on the course list's size: its
    // ground from end to end, the same on two looks half a second apart.
    QImage menuBar;
    ASSERT_TRUE(waitFor("the course list's menu bar drawn", [&] {
        const QImage first = menuBarOf(display, *listed);
        QThread::msleep(500);
        menuBar = menuBarOf(display, *listed);
        return !menuBar.isNull() && menuBar == first && menuBar.pixel(1, 2) == menuBar.pixel(menuBar.width() - 2, 2);
    }));
    menuBar.save(caseFolder() + QStringLiteral("/00-menu-bar.png"));
    const QString toolbar = pickAndStartCourse(1, TestCloudWebApp::DEMO_EVENT_ID, "01-event-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    const std::string meetingId = services->meetings.meetings().back().meetingId;

    step("End Event while the cloud answers 503 three times");
    for (int i = 0; i < 3; ++i)
        cloud.queueFault("POST", testcloud::TestCloudMeeting::END_MEETING_POST,
                         testcloud::TestCloudFault::withStatus(503, R"({"error":"unavailable"})"));
    ASSERT_TRUE(clickIn(toolbar, eventbar::kExit));
    const auto confirm = waitForWindow(kEndEventTitle);
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(clickIn(*confirm, kEndEventButton));
    ASSERT_TRUE(waitForRequest("POST", testcloud::TestCloudMeeting::END_MEETING_POST,
                               [](const TestCloudRequest &r) { return r.replyStatus == 503; }));
    screenshot("02-end-refused");

    step("the cloud takes the end: the survey shows");
    ASSERT_TRUE(waitFor("the event ended in the cloud", [&] { return services->meetings.meeting(meetingId)->ended; }));
    const auto survey = waitForWindow(kSurveyTitle);
    screenshot("03-survey");
    ASSERT_TRUE(survey) << "the survey did not come back once the event ended";
    std::size_t refused = 0;
    for (const auto &r : requestsTo("POST", testcloud::TestCloudMeeting::END_MEETING_POST))
        refused += r.replyStatus == 503;
    EXPECT_EQ(refused, 3u);
    EXPECT_TRUE(waitForNoWindow(QStringLiteral("^Event Not Ended$"))) << "the refusal's notice stayed";

    step("Submit: the course list, its menu bar drawn whole");
    ASSERT_TRUE(clickUntil(*survey, kSurveySubmit, "the survey's close",
                           [&] { return app->logSinceStart().contains(QStringLiteral("Skip/Submit Clicked")); }));
    EXPECT_TRUE(waitForNoWindow(kSurveyTitle));
    const auto courses = waitForWindow(kCoursesTitle);
    ASSERT_TRUE(courses);
    // The menu bar as before the event: File, Window and Help, and nothing
    // of the survey.
    QImage shown;
    const bool whole = waitFor("the menu bar as before the event", [&] {
        shown = menuBarOf(display, *courses);
        return differingShare(shown, menuBar) < 0.02;
    });
    screenshot("04-courses");
    shown.save(caseFolder() + QStringLiteral("/04-menu-bar.png"));
    EXPECT_TRUE(whole) << differingShare(shown, menuBar) * 100 << " % of the menu bar's pixels differ";
}

} // namespace
