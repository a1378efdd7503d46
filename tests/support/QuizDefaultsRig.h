#pragma once
// A fixture for the windows that ask the cloud for a course's quiz defaults:
// the loopback cloud with a signed-in course session, the toolbar pointed at
// the course, its quiz-defaults route, and the failed replies every such
// window must survive, each reported (or not) the same way.
//
//     class MyDefaults : public QuizDefaultsRig<MyWindow> {
//         std::unique_ptr<MyWindow> makeWindow() override { ... }
//     };

#include "support/GuiCourseSessionRig.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudQuizDefaults.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QString>

#include <memory>

struct QuizDefaultsFailureRow
{
    const char *name;
    bool serverError;
    const char *body;
    const char *failureText; // null: no failure reported
};

inline const QuizDefaultsFailureRow kQuizDefaultsFailureRows[] = {
    {"server error", true, "", "Course quiz default settings request failed due to a network error: "},
    {"empty body", false, "", "Empty reply from course quiz default settings query"},
    {"not JSON", false, "{\"count\": 3", "Invalid data from course quiz count query"},
    {"JSON array", false, "[{\"count\": 3}]", nullptr},
};

template <class Window>
class QuizDefaultsRig : public ::testing::Test
{
protected:
    virtual std::unique_ptr<Window> makeWindow() = 0;

    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.toolbar->m_courseId = rig.courseId;
        defaults.install(rig.cloud);
        window = makeWindow();
    }
    void TearDown() override { window.reset(); }

    // Displays and waits until the window is shown.
    void displayAndWait()
    {
        window->hide();
        window->display();
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
    }

    // Asks for the defaults with the next reply failing as the row says,
    // waits until the window is shown all the same and checks the report.
    void requestFailing(const QuizDefaultsFailureRow &row)
    {
        if (row.serverError)
            rig.cloud.queueFault("GET", testcloud::TestCloudQuizDefaults::DEFAULTS_GET,
                                 testcloud::TestCloudFault::withStatus(500));
        else
            defaults.setDefaults(s(rig.courseId), row.body);
        QSignalSpy failed(window.get(), &Window::on_failedToReceiveQuizCount);

        EXPECT_TRUE(window->handleRequestCourseQuizDefaultSettings(rig.courseId));
        ASSERT_TRUE(waitUntil([&] { return window->isVisible(); }));
        if (row.failureText) {
            ASSERT_EQ(failed.count(), 1);
            EXPECT_TRUE(failed.at(0).at(0).toString().startsWith(QString::fromUtf8(row.failureText)))
                << s(failed.at(0).at(0).toString());
        } else {
            EXPECT_EQ(failed.count(), 0);
        }
    }

    GuiCourseSessionRig rig;
    testcloud::TestCloudQuizDefaults defaults;
    std::unique_ptr<Window> window;
};
