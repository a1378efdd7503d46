#pragma once
// A toolbar's polls against the loopback cloud, for the suites of both
// floating toolbars: a course session started on the test cloud with the
// poll signals wired as the course start wires them, and the toolbar's poll
// probe with its capture step done as the toolbar's capture does it (the
// picture queued under a fresh id for the question worker, the running record
// appended, then the second stage of the poll start on a later turn).

#include "api/clsVellCourseSession.h"
#include "support/CourseSessionRig.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudActivities.h"
#include "support/testcloud/TestCloudMeeting.h"
#include "ui/dialogs/clsRetryDialogForm.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QMutexLocker>
#include <QPixmap>
#include <QPointer>
#include <QTimer>

#include <memory>
#include <string>

template <class Probe>
class ToolbarPollingCloudToolbar : public Probe
{
public:
    ToolbarPollingCloudToolbar(QString capturePrefix, QColor picture)
        : m_capturePrefix(std::move(capturePrefix))
        , m_picture(picture)
    {
    }

    QString captureCurrentScreen(bool isQuizzing) override
    {
        Probe::captureCurrentScreen(isQuizzing);
        const QString id = m_capturePrefix + QString::number(this->captures);
        QTimer::singleShot(0, this, [this, id] {
            QPixmap picture(64, 48);
            picture.fill(m_picture);
            queue.enQueue(clsUPixmap(picture, id));
            clsQuestionResults *record =
                this->addRecord(QString(), this->m_currentQuestionNumber, this->m_pollConfidence, id);
            record->m_questionType = this->m_pollQuestionType;
            this->handleContinuePollingByType();
        });
        return id;
    }

    // Under the toolbar's lock, as the toolbar lets a session go: the
    // session's vote-collection thread reads the pointer until the session's
    // deletion joins it.
    void letCourseSessionGo()
    {
        QMutexLocker lock(&this->m_courseSessionMutex);
        this->m_courseSession = nullptr;
    }

    clsScreenShotQueue queue;

private:
    QString m_capturePrefix;
    QColor m_picture;
};

template <class Probe>
class ToolbarPollingCloud : public ::testing::Test
{
protected:
    using CloudToolbar = ToolbarPollingCloudToolbar<Probe>;

    // The capture ids are the prefix and a count; each suite opens its
    // course's meeting under its own id.
    ToolbarPollingCloud(QString capturePrefix, QColor picture, std::string meetingId)
        : m_capturePrefix(std::move(capturePrefix))
        , m_picture(picture)
        , m_meetingId(std::move(meetingId))
    {
    }

    void SetUp() override
    {
        clsVellCourseSession::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
        ASSERT_TRUE(rig.start()) << rig.lastError();
        meetings.install(rig.cloud.router(), rig.cloud.auth());
        rig.activities.install(rig.cloud.router(), rig.cloud.auth(), meetings);

        toolbar = std::make_unique<CloudToolbar>(m_capturePrefix, m_picture);
        session = new clsVellCourseSession(toolbar.get(), rig.userId, rig.courseId, false, false);
        session->setHeartbeatInterval(600000);
        session->setVoteCollectionPassInterval(50);
        session->setScreenShotQueues(&toolbar->queue, &toolbar->queue);
        // The course start's wiring of the poll signals.
        QObject::connect(toolbar.get(), &IMainToolbarWindow::on_StartPolling, session,
                         &clsVellCourseSession::handleStartPollingQuestion);
        QObject::connect(toolbar.get(), &IMainToolbarWindow::on_StopPolling, session,
                         &clsVellCourseSession::handleStopPollingQuestion);
        QObject::connect(session, &clsVellCourseSession::on_pollQuestionConfirm, toolbar.get(),
                         &CloudToolbar::handlePollQuestionStartConfirmation);
        QObject::connect(session, &clsVellCourseSession::on_pollQuestionStopConfirm, toolbar.get(),
                         &CloudToolbar::handlePollQuestionStopConfirmation);
        QObject::connect(session, &clsVellCourseSession::on_pollQuestionSuccessfullyStopped, toolbar.get(),
                         [this](QString questionId) { toolbar->handlePollQuestionStopRequested(questionId); });
        toolbar->m_courseSession = session;

        testcloud::TestCloudMeeting::Meeting next;
        next.meetingId = m_meetingId;
        meetings.setNextMeeting(next);
        session->handleStartCourseSession();
        ASSERT_TRUE(waitUntil([&] { return session->sessionState() == 1 && session->pollingThread(); }))
            << "the course session did not start";
    }

    void TearDown() override
    {
        if (toolbar)
            toolbar->letCourseSessionGo();
        delete session.data();
        toolbar.reset();
        clsVellCourseSession::setRetryDialogFactory({});
    }

    // The poll just started from the toolbar, once the cloud confirmed it
    // and its record holds the cloud's question id; null after a failure.
    clsQuestionResults *confirmedPoll()
    {
        if (!waitUntil([&] {
                return toolbar->m_pollStartConfirmed && !toolbar->m_questions.isEmpty()
                       && !toolbar->m_questions.last()->m_questionUuid.isEmpty();
            })) {
            ADD_FAILURE() << "the poll start was not confirmed";
            return nullptr;
        }
        return toolbar->m_questions.last();
    }

    CourseSessionRig rig;
    testcloud::TestCloudMeeting meetings{rig.courseId.toStdString()};
    std::unique_ptr<CloudToolbar> toolbar;
    QPointer<clsVellCourseSession> session;

private:
    QString m_capturePrefix;
    QColor m_picture;
    std::string m_meetingId;
};
