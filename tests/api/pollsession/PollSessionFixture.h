#pragma once
// A signed-in class session against the loopback cloud, for the poll
// lifecycle and vote collection: the rig, the GUI layer's retry dialogs, and
// polls made in the cloud as another client would make them.

#include "api/clsVellCourseSession.h"
#include "support/CourseSessionRig.h"
#include "support/QtText.h"
#include "support/RecordingToolbarSink.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudActivities.h"
#include "ui/dialogs/clsRetryDialogForm.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

namespace pollsession {

// The recorder with the pending answer events the toolbar keeps for vote
// collection (thread-safe): the count, the two error flags, the quiz mode and,
// in quiz mode, the queue of answered question ids. getAnswerEventCount
// answers from them unless a result was set for it.
class VoteCountingSink : public RecordingToolbarWidget
{
public:
    void addAnswerEvents(int count)
    {
        QMutexLocker lock(&m_modelMutex);
        m_answerEvents += count;
    }
    void setPollingErrorFlags(bool networkErrorDuringPolling, bool pusherError)
    {
        QMutexLocker lock(&m_modelMutex);
        m_networkErrorDuringPolling = networkErrorDuringPolling;
        m_pusherError = pusherError;
    }
    void setQuizMode(bool quizzing)
    {
        QMutexLocker lock(&m_modelMutex);
        m_quizzing = quizzing;
        m_answeredQuestionIds.clear();
    }
    int pendingAnswerEvents() const
    {
        QMutexLocker lock(&m_modelMutex);
        return m_answerEvents;
    }
    bool networkErrorDuringPollingFlag() const
    {
        QMutexLocker lock(&m_modelMutex);
        return m_networkErrorDuringPolling;
    }
    bool pusherErrorFlag() const
    {
        QMutexLocker lock(&m_modelMutex);
        return m_pusherError;
    }

    void incrementAnswerEventCount(QString questionId) override
    {
        record("incrementAnswerEventCount", {questionId});
        QMutexLocker lock(&m_modelMutex);
        if (m_quizzing) {
            // One pending fetch per answered question.
            if (m_answeredQuestionIds.contains(questionId))
                return;
            m_answeredQuestionIds.append(questionId);
        }
        ++m_answerEvents;
    }
    void decrementAnswerEventCount() override
    {
        record("decrementAnswerEventCount");
        QMutexLocker lock(&m_modelMutex);
        --m_answerEvents;
        if (m_quizzing && !m_answeredQuestionIds.isEmpty())
            m_answeredQuestionIds.removeFirst();
    }
    void resetAnswerEventCount() override
    {
        record("resetAnswerEventCount");
        QMutexLocker lock(&m_modelMutex);
        m_answerEvents = 0;
    }
    int getAnswerEventCount(bool &networkError, bool &pusherError, bool &quizzing, QString &questionId) override
    {
        const QVariant scripted = record("getAnswerEventCount", {networkError, pusherError, quizzing, questionId});
        if (scripted.isValid())
            return scripted.toInt();
        QMutexLocker lock(&m_modelMutex);
        networkError = m_networkErrorDuringPolling;
        pusherError = m_pusherError;
        quizzing = m_quizzing;
        questionId = m_quizzing && !m_answeredQuestionIds.isEmpty() ? m_answeredQuestionIds.first() : QString();
        return m_answerEvents;
    }
    void clearNetworkErrorDuringPolling() override
    {
        setFlag("clearNetworkErrorDuringPolling", m_networkErrorDuringPolling, false);
    }
    void setNetworkErrorDuringPolling() override
    {
        setFlag("setNetworkErrorDuringPolling", m_networkErrorDuringPolling, true);
    }
    void clearPusherError() override { setFlag("clearPusherError", m_pusherError, false); }
    void setPusherError() override { setFlag("setPusherError", m_pusherError, true); }

private:
    void setFlag(const char *name, bool &flag, bool value)
    {
        record(name);
        QMutexLocker lock(&m_modelMutex);
        flag = value;
    }

    mutable QMutex m_modelMutex;
    int m_answerEvents = 0;
    bool m_networkErrorDuringPolling = false;
    bool m_pusherError = false;
    bool m_quizzing = false;
    QStringList m_answeredQuestionIds;
};

constexpr int kPassMs = 50; // vote-collection pass interval in these tests

class PollSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        clsVellCourseSession::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
        ASSERT_TRUE(rig.start()) << rig.lastError();
    }

    void TearDown() override
    {
        for (const QPointer<clsVellCourseSession> &session : m_sessions)
            delete session.data();
        if (rig.toolbar)
            rig.toolbar->setHook(QStringLiteral("getAnswerEventCount"), nullptr);
        clsVellCourseSession::setRetryDialogFactory({});
    }

    clsVellCourseSession *newSession()
    {
        clsVellCourseSession *session = rig.createSession(false, false);
        session->setVoteCollectionPassInterval(kPassMs);
        m_sessions.append(session);
        return session;
    }

    struct Poll
    {
        QString activityId;
        QString questionId;
    };

    // A poll activity with one question in the cloud, as another client made it.
    Poll addPollInCloud(const std::string &answerType = "SINGLE_ANSWER", const std::string &questionId = {})
    {
        testcloud::TestCloudActivities::Activity activity;
        activity.activityType = "POLL";
        activity.courseId = s(rig.courseId);
        activity.started = true;
        const std::string activityId = rig.activities.addActivity(activity);
        testcloud::TestCloudActivities::Question question;
        question.questionId = questionId;
        question.activityId = activityId;
        question.answerType = answerType;
        const std::string id = rig.activities.addQuestion(question);
        return {q(activityId), q(id)};
    }

    // The session adopts the poll as a live event announces it; vote
    // collection starts.
    static void adopt(clsVellCourseSession *session, const Poll &poll, int questionType = 1, int questionNumber = 1)
    {
        session->handlePollStartedOnPusherEvent(QString(), poll.activityId, questionType, questionNumber,
                                                poll.questionId);
    }

    bool waitForLoopEnd(clsVellCourseSession *session) const
    {
        return QTest::qWaitFor([session] { return !session->isCollectingVotes(); }, kWaitMs);
    }

    BasicCourseSessionRig<VoteCountingSink> rig;

private:
    QList<QPointer<clsVellCourseSession>> m_sessions;
};

// Answers the stop-poll dialog once it shows: Retry (the dialog's retry
// handling, result 1) or its button (Close: result 0). Runs from the event
// loop the dialog's wait spins.
class DialogAnswer : public QObject
{
public:
    enum Choice { Retry, Cancel };

    DialogAnswer(QDialog *dialog, Choice choice, std::function<void()> beforeAnswer = {})
        : m_dialog(dialog)
        , m_choice(choice)
        , m_beforeAnswer(std::move(beforeAnswer))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start(10);
    }

    int shown() const { return m_shown; }

private:
    void poll()
    {
        if (!m_dialog || !m_dialog->isVisible())
            return;
        ++m_shown;
        m_timer.stop();
        if (m_beforeAnswer)
            m_beforeAnswer();
        if (!m_dialog)
            return;
        if (m_choice == Retry) {
            QMetaObject::invokeMethod(m_dialog.data(), "on_btnRetryWait_clicked");
        } else if (auto *button = m_dialog->findChild<QPushButton *>(QStringLiteral("btnCancel"))) {
            button->click();
        }
    }

    QPointer<QDialog> m_dialog;
    Choice m_choice;
    std::function<void()> m_beforeAnswer;
    QTimer m_timer;
    int m_shown = 0;
};

} // namespace pollsession
