#pragma once
// The real class toolbar started on a course of the loopback cloud that also
// runs the activity service, as the suites that poll and quiz through it use
// it: screenshots of one colour taken without the pause before a capture, and
// the feature flags that build the toolbar's widgets. A suite's own services
// go in before this set-up runs.

#include "ClassToolbarCloudStart.h"

#include "support/TestWait.h"
#include "support/testcloud/TestCloudActivities.h"
#include "util/VellDebugOutput.h"

#include <QApplication>
#include <QColor>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include <string>
#include <utility>
#include <vector>

template <class Toolbar>
class ClassToolbarActivitiesCloud : public ClassToolbarCloudStart<Toolbar>
{
protected:
    explicit ClassToolbarActivitiesCloud(QColor screenshotColour = Qt::darkGreen)
        : screenshots(screenshotColour)
    {
    }

    void SetUp() override
    {
        m_savedCaptureDelay = VellDebugOutput::g_preScreenCaptureDelayMS;
        VellDebugOutput::g_preScreenCaptureDelayMS = 0;
        this->screenshot = &screenshots;
        ClassToolbarCloudStart<Toolbar>::SetUp();
        if (this->HasFatalFailure())
            return;
        // The activity service answers for its own activities, the meeting
        // service for the running activity of a class to resume.
        this->rig.base.activities.install(this->rig.base.cloud.router(), this->rig.base.cloud.auth(), this->meetings);
        // The feature flags reaching a new toolbar build its widgets.
        this->toolbar->handleUpdateButtonImageFeatureFlagChanged(true);
    }

    void TearDown() override
    {
        ClassToolbarCloudStart<Toolbar>::TearDown();
        VellDebugOutput::g_preScreenCaptureDelayMS = m_savedCaptureDelay;
    }

    // A pre-authored quiz of the course with questions of these names; its
    // id, and the questions' ids in `questionIds` when given.
    std::string addQuiz(const std::vector<const char *> &names, std::vector<std::string> *questionIds = nullptr)
    {
        testcloud::TestCloudActivities::Activity quiz;
        quiz.activityType = "QUIZ";
        quiz.quizType = "PRE_CREATED";
        quiz.courseId = this->courseId();
        quiz.name = "Check-up";
        quiz.numberOfQuestions = int(names.size());
        const std::string quizId = this->rig.base.activities.addActivity(quiz);
        for (const char *name : names) {
            testcloud::TestCloudActivities::Question question;
            question.activityId = quizId;
            question.name = name;
            const std::string id = this->rig.base.activities.addQuestion(question);
            if (questionIds)
                questionIds->push_back(id);
        }
        return quizId;
    }

    // The running poll's start, once the cloud has confirmed it.
    bool waitForPollStart()
    {
        return waitUntil([&] {
            return this->toolbar->m_pollStartConfirmed && !this->toolbar->m_questions.isEmpty()
                   && !this->toolbar->m_questions.last()->m_questionUuid.isEmpty();
        });
    }

    ClassToolbarPlainScreenshots screenshots;

private:
    int m_savedCaptureDelay = 0;
};

// Counts the modal retry prompts ("Create quiz failed", …) while it lives and
// answers each with one of its buttons from inside the prompt's own event
// loop, so that a prompt shown does not hold the test.
class ClassToolbarRetryPromptAnswerer : public QObject
{
public:
    // The button pressed: "btnRetryWait" (Retry) or "btnCancel".
    explicit ClassToolbarRetryPromptAnswerer(QString button)
        : m_button(std::move(button))
    {
        qApp->installEventFilter(this);
    }
    ~ClassToolbarRetryPromptAnswerer() override { qApp->removeEventFilter(this); }

    int shows = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() != QEvent::Show || !dialog || dialog->objectName() != QStringLiteral("dlgErrorRetry"))
            return false;
        ++shows;
        QTimer::singleShot(0, dialog, [dialog, button = m_button] {
            if (auto *press = dialog->findChild<QPushButton *>(button))
                press->click();
        });
        return false;
    }

private:
    QString m_button;
};
