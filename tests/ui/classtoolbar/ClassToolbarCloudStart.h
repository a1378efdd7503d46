#pragma once
// The real class toolbar started on a course of the loopback cloud, with its
// live channel and the cloud's meeting and course services, as the main
// window starts a class; the suites add their own services and reads.

#include "api/clsToolbarSinkGate.h"
#include "api/clsVellClassInfo.h"
#include "implementations/screenshot/IScreenshot.h"
#include "ui/dialogs/dlgConfirmResumeClassSession.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include "support/LiveChannelRig.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudMeeting.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPixmap>
#include <QPushButton>

#include <functional>
#include <memory>
#include <string>

// A poll's screenshot: a small picture of one colour.
class ClassToolbarPlainScreenshots : public IScreenshot
{
public:
    explicit ClassToolbarPlainScreenshots(QColor colour = Qt::darkGreen)
        : m_colour(colour)
    {
    }
    bool takeScreenshot(QWidget *, QPixmap &picture) override
    {
        picture = QPixmap(320, 200);
        picture.fill(m_colour);
        return true;
    }
    void takeScreenshotOnStartFromStoredData(QWidget *) override {}
    bool takeScreenShotOfScreen(QScreen *, QPixmap &picture) override { return takeScreenshot(nullptr, picture); }

private:
    QColor m_colour;
};

class CloudClassToolbar : public clsMainToolbarWindow
{
public:
    explicit CloudClassToolbar(IScreenshot *screenshot = nullptr, Controller *controller = nullptr)
        : clsMainToolbarWindow(nullptr, controller, screenshot, nullptr, nullptr)
    {
    }

    using clsMainToolbarWindow::handleActionButton;
    using clsMainToolbarWindow::handleExitActionConfirmed;
    using clsMainToolbarWindow::m_confirmResumeDialog;
    using clsMainToolbarWindow::m_courseSession;
};

template <class Toolbar = CloudClassToolbar>
class ClassToolbarCloudStart : public ::testing::Test
{
protected:
    // Services of a suite's own are installed before, and the screenshot
    // set, before this runs.
    void SetUp() override
    {
        meetings.install(rig.base.cloud.router(), rig.base.cloud.auth());
        course.install(rig.base.cloud.router(), rig.base.cloud.auth());
        ASSERT_TRUE(rig.start()) << rig.lastError();
        toolbar = std::make_unique<Toolbar>(screenshot);
        if (beforeInit)
            beforeInit(*toolbar);
        toolbar->init();
        toolbar->setCourseSessionCleanupDelayMs(50);
        toolbar->onSetUserId(rig.base.userId);
        // The live channel and the class session report to this toolbar;
        // switched as the main window switches it, with the gate closed.
        {
            const clsToolbarSinkGate::Closed closed;
            rig.base.mainWindow.toolbar = toolbar.get();
            rig.base.mainWindow.m_mainToolbar = toolbar.get();
        }
        clsMainToolbarWindowStatics::g_singleton = toolbar.get();
    }

    void TearDown() override
    {
        rig.endLiveChannel();
        {
            const clsToolbarSinkGate::Closed closed;
            rig.base.mainWindow.toolbar = rig.base.toolbar.get();
            rig.base.mainWindow.m_mainToolbar = nullptr;
        }
        clsMainToolbarWindowStatics::g_singleton = nullptr;
        // Retired as the main window retires it: the course session's
        // vote-collection thread, which calls the toolbar, ends before any
        // destructor runs.
        if (toolbar)
            toolbar->CourseDisconnectAndDelete();
        toolbar.reset();
    }

    // The class start as the main window runs it: the toolbar takes the
    // course, then fetches the class status.
    void startClass()
    {
        toolbar->handleStartClass(rig.base.courseId, rig.classInfo.get());
        toolbar->handleContinueStartClass(rig.base.courseId);
    }

    // The class as the instructor first meets it: its meeting made and its
    // toolbar shown, which comes only once the class can run questions.
    bool classShown() const
    {
        return toolbar->isVisible() && toolbar->m_courseSession && !toolbar->m_courseSession->meetingId().isEmpty();
    }

    // The resume prompt, once it shows, answered with Resume; false when no
    // prompt showed.
    bool resumeFromThePrompt()
    {
        if (!waitUntil([&] { return toolbar->m_confirmResumeDialog && toolbar->m_confirmResumeDialog->isVisible(); }))
            return false;
        auto *resume = toolbar->m_confirmResumeDialog->template findChild<QPushButton *>(QStringLiteral("btnResume"));
        if (!resume)
            return false;
        resume->click();
        return true;
    }

    std::string courseId() const { return rig.base.courseId.toStdString(); }

    LiveChannelRig rig;
    testcloud::TestCloudMeeting meetings;
    testcloud::TestCloudCourse course{meetings};
    // What the toolbar takes its poll screenshots with; none by default.
    IScreenshot *screenshot = nullptr;
    // What reaches the new toolbar before its init, set before this runs.
    std::function<void(Toolbar &)> beforeInit;
    std::unique_ptr<Toolbar> toolbar;
};
