#pragma once
// What a quiz start worker needs around it in a test: the class session rig
// (loopback cloud, signed-in REST core, recording main window and toolbar),
// the standardized API switched on, the question executor thread with spies
// on what it announces, and quiz activities the cloud knows.
//
//     QuizWorkerRig quiz;
//     ASSERT_TRUE(quiz.start()) << quiz.rig.lastError();
//     const std::string activityId = quiz.quizActivity(meetingId);

#include "api/clsPollingQuestionThread.h"
#include "config/globalStdznApi.h"
#include "support/CourseSessionRig.h"
#include "support/testcloud/TestCloudActivities.h"
#include "util/clsScreenShotQueue.h"

#include <QObject>
#include <QSignalSpy>
#include <QString>

#include <atomic>
#include <memory>
#include <string>

class QuizWorkerRig
{
public:
    QuizWorkerRig() = default;
    ~QuizWorkerRig()
    {
        // The thread object releases the workers still registered with it.
        started.reset();
        status.reset();
        thread.reset();
        if (m_started)
            globalStdznApiReady = m_savedStdzn;
    }
    QuizWorkerRig(const QuizWorkerRig &) = delete;
    QuizWorkerRig &operator=(const QuizWorkerRig &) = delete;

    bool start()
    {
        if (!rig.start())
            return false;
        m_started = true;
        m_savedStdzn = globalStdznApiReady;
        globalStdznApiReady = true;
        thread = std::make_unique<clsPollingQuestionThread>();
        started = std::make_unique<QSignalSpy>(thread.get(), &clsPollingQuestionThread::on_quizStarted);
        status = std::make_unique<QSignalSpy>(thread.get(), &clsPollingQuestionThread::on_taskStatus);
        return true;
    }

    // A quiz activity of the class session meetingId, as the quiz creation
    // (or the author of a pre-authored quiz, with its questions) left it.
    std::string quizActivity(const QString &meetingId, int authoredQuestions = 0)
    {
        testcloud::TestCloudActivities::Activity activity;
        activity.activityType = "QUIZ";
        activity.courseId = rig.courseId.toStdString();
        activity.meetingId = meetingId.toStdString();
        activity.name = "Quiz 1";
        activity.standardized = true;
        const std::string activityId = rig.activities.addActivity(activity);
        for (int i = 1; i <= authoredQuestions; ++i) {
            testcloud::TestCloudActivities::Question question;
            question.activityId = activityId;
            question.name = "Authored " + std::to_string(i);
            rig.activities.addQuestion(question);
        }
        return activityId;
    }

    CourseSessionRig rig;
    clsScreenShotQueue screenShots;
    QObject courseSession;
    std::atomic_int connectionState{1};
    std::unique_ptr<clsPollingQuestionThread> thread;
    std::unique_ptr<QSignalSpy> started; // on_quizStarted of the thread
    std::unique_ptr<QSignalSpy> status;  // on_taskStatus of the thread

private:
    bool m_started = false;
    bool m_savedStdzn = true;
};
