#pragma once
// What a class session needs around it in a test: the loopback cloud, every
// service URL pointed at it (local mode), the REST core signed in as the demo
// instructor, a recording main window with a bearer token the cloud issued,
// and a recording toolbar that owns the sessions it creates: the sink recorder,
// or for a GUI suite that needs the toolbar's base, BasicCourseSessionRig of
// that toolbar.
//
//     CourseSessionRig rig;
//     ASSERT_TRUE(rig.start());
//     clsVellCourseSession *session = rig.createSession();

#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "config/QuorixVariables.h"
#include "support/FakeMainWindow.h"
#include "support/RecordingToolbarSink.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudActivities.h"
#include "support/testcloud/TestCloudResults.h"
#include "support/testcloud/TestCloudSessionSocket.h"

#include <memory>
#include <string>

// All but the toolbar, which start() registers as the main window's.
class CourseSessionCloudRig
{
public:
    static constexpr int kWaitMs = ::kWaitMs;

    CourseSessionCloudRig();
    ~CourseSessionCloudRig();
    CourseSessionCloudRig(const CourseSessionCloudRig &) = delete;
    CourseSessionCloudRig &operator=(const CourseSessionCloudRig &) = delete;

    // Starts the cloud; with tls the services are reached on its TLS port and
    // the cloud's test CA is trusted the way the local-mode configuration
    // trusts it. Then signs the REST core in. False (with a gtest failure
    // message in lastError) when any step fails.
    bool start(IToolbarEventSink *toolbar, bool tls);
    std::string lastError() const { return m_lastError; }

    // The cloud's base URL the services use ("http://..." or "https://...").
    QString serviceBaseUrl() const;

    testcloud::TestCloud cloud;
    // The session web socket, served from start() on.
    testcloud::TestCloudSessionSocket sessionSocket;
    // The activity service (polls, questions, images, tallies, quizzes),
    // installed by start(). A TestCloudMeeting installed afterwards takes the
    // questions view and confidence routes; reinstall this one with it as the
    // fallback to serve both: activities.install(cloud.router(), cloud.auth(), meetings).
    testcloud::TestCloudActivities activities;
    // The results of the questions' answers (grading), installed by start().
    testcloud::TestCloudResults results;
    QuorixVariables variables;
    std::unique_ptr<clsVellConnectionManager> core;
    FakeMainWindow mainWindow;
    QString userId; // the signed-in instructor, as the cloud issued it
    QString bearerToken;
    QString courseId = QStringLiteral("c0ffee00-0000-4000-8000-00000000c001");

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
    bool m_tls = false;
    std::string m_lastError;
};

template <class Toolbar>
class BasicCourseSessionRig : public CourseSessionCloudRig
{
public:
    // Sessions are the toolbar's children and go with it, before the core;
    // they go first, so that their threads end before the toolbar's own
    // members (which those threads report to) are gone.
    ~BasicCourseSessionRig()
    {
        if (toolbar)
            qDeleteAll(toolbar->template findChildren<clsVellCourseSession *>(QString(), Qt::FindDirectChildrenOnly));
        toolbar.reset();
    }

    bool start(bool tls = false)
    {
        toolbar = std::make_unique<Toolbar>();
        return CourseSessionCloudRig::start(toolbar.get(), tls);
    }

    // A session of courseId, owned by the toolbar; the caller may delete it.
    clsVellCourseSession *createSession(bool courseAttendanceEnabled = true, bool isEventCourse = false)
    {
        return new clsVellCourseSession(toolbar.get(), userId, courseId, courseAttendanceEnabled, isEventCourse);
    }

    std::unique_ptr<Toolbar> toolbar;
};

using CourseSessionRig = BasicCourseSessionRig<RecordingToolbarWidget>;
