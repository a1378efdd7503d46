// A poll worker whose retry or wait dialog no toolbar can show: with nobody
// to answer the dialog, the task ends as failed instead of waiting for good.

#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>

#include <atomic>
#include <memory>

#include "api/clsPollingQuestionThread.h"
#include "api/clsPollingQuestionWorker.h"
#include "api/clsQuestionTypes.h"
#include "config/globalStdznApi.h"
#include "support/CourseSessionRig.h"
#include "support/TestWait.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"

using testcloud::TestCloudActivities;
using testcloud::TestCloudFault;

namespace {

// Question 2 of a class whose toolbar is gone: its poll activity made in the
// cloud, its screenshot queued, and its worker set up as the class session
// sets one up.
struct NoToolbarPollTask
{
    NoToolbarPollTask(CourseSessionRig &rig, int connectionState)
        : state(connectionState)
    {
        QImage image(16, 12, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        queue.enQueue(clsUPixmap(QPixmap::fromImage(image), QStringLiteral("img-1")));
        TestCloudActivities::Activity activity;
        activity.courseId = rig.courseId.toStdString();
        activity.meetingId = section.toStdString();
        activityId = QString::fromStdString(rig.activities.addActivity(activity));
    }

    clsPollingQuestionWorker *makeWorker(CourseSessionRig &rig)
    {
        auto *worker = new clsPollingQuestionWorker;
        worker->setQuestionNumber(2);
        worker->setQuestionType(clsQuestionTypes::POLL_QUESTION_MC);
        worker->setImageId(QStringLiteral("img-1"));
        worker->setPollActivityId(activityId);
        worker->setLatestActivityId(activityId);
        worker->setClassSectionId(section);
        worker->setCourseId(rig.courseId);
        worker->setScreenShotQueue(&queue);
        worker->setConnectionManager(rig.core.get());
        worker->setCourseSession(&session);
        worker->setConnectionState(&state, section);
        return worker;
    }

    const QString section = QStringLiteral("meeting-7");
    clsScreenShotQueue queue;
    QObject session;
    std::atomic_int state;
    QString activityId;
};

} // namespace

TEST(QuestionWorkerWithoutToolbar, AFailedOrTimedOutStepEndsTheTaskAsFailed)
{
    enum class Trouble { ServerError, StalledReply, NoConnection };
    const struct
    {
        const char *name;
        Trouble trouble;
    } cases[] = {
        {"question creation refused", Trouble::ServerError},
        {"question creation times out", Trouble::StalledReply},
        {"the class session never connects", Trouble::NoConnection},
    };
    const bool savedStdzn = globalStdznApiReady;
    globalStdznApiReady = true;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CourseSessionRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.mainWindow.toolbar = nullptr;
        NoToolbarPollTask task(rig, c.trouble == Trouble::NoConnection ? 0 : 1);
        if (c.trouble == Trouble::ServerError)
            rig.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST, TestCloudFault::withStatus(500));
        // The stalled creation made its question; the first look for it fails,
        // so the dialog is asked for and, with nobody to answer it, cancelled.
        if (c.trouble == Trouble::StalledReply) {
            rig.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST, TestCloudFault::stalledBody());
            rig.cloud.queueFault("GET", TestCloudActivities::QUESTIONS_GET, TestCloudFault::withStatus(503));
        }
        const QString activityId = task.activityId;

        auto thread = std::make_unique<clsPollingQuestionThread>();
        auto *worker = task.makeWorker(rig);
        worker->setQuestionCreateTimeoutMs(300);
        worker->setWaitForConnectionIntervalMs(5);
        QSignalSpy status(thread.get(), &clsPollingQuestionThread::on_taskStatus);
        QSignalSpy created(thread.get(), &clsPollingQuestionThread::on_questionCreated);
        thread->startWorker(worker);

        ASSERT_TRUE(waitUntil([&] { return status.count() > 0; }));
        EXPECT_EQ(status.at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
        EXPECT_EQ(created.count(), 0);
        // Nothing of the ended task stays open in the cloud.
        for (const std::string &id : rig.activities.questionIds(activityId.toStdString()))
            EXPECT_TRUE(rig.activities.question(id)->ended) << id;
        thread.reset();
    }
    globalStdznApiReady = savedStdzn;
}

// A cancelled creation whose look-up never answers, with no toolbar to tell
// the instructor: the look-up is made its bounded number of times, then the
// task ends as failed rather than waiting for an answer nobody can give.
TEST(QuestionWorkerWithoutToolbar, ACancelWhoseLookUpKeepsFailingEndsAfterItsAttempts)
{
    const bool savedStdzn = globalStdznApiReady;
    globalStdznApiReady = true;
    CourseSessionRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.mainWindow.toolbar = nullptr;
    NoToolbarPollTask task(rig, 1);
    rig.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST, TestCloudFault::lostAfterActing(504));
    rig.cloud.setFault("GET", TestCloudActivities::QUESTIONS_GET, TestCloudFault::withStatus(500));

    auto thread = std::make_unique<clsPollingQuestionThread>();
    auto *worker = task.makeWorker(rig);
    worker->setLostCreationEndRetryMs(5);
    QSignalSpy status(thread.get(), &clsPollingQuestionThread::on_taskStatus);
    thread->startWorker(worker);

    ASSERT_TRUE(waitUntil([&] { return status.count() > 0; }));
    EXPECT_EQ(status.at(0).at(1).toInt(), clsPollingQuestionWorker::WORKER_STATUS_FAILED);
    // The look-up before the dialog, then the cancel's.
    EXPECT_EQ(rig.cloud.requests("GET", TestCloudActivities::QUESTIONS_GET).size(),
              1u + clsPollingQuestionWorker::LOST_CREATION_END_ATTEMPTS);
    EXPECT_EQ(rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_POST).size(), 1u);
    thread.reset();
    globalStdznApiReady = savedStdzn;
}
